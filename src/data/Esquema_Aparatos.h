#pragma once
// Schema steps of the workshop's vehicles (Aparatos.mdb) and of their
// revisions (Revisiones.mdb). Each runs any number of times.

namespace esquema {

// Year of manufacture and power of a vehicle.
void Actualiza_Fabricacion_Y_Potencia();
// First registration date of a vehicle.
void Actualiza_Fecha_Matriculacion();
// Engine and chassis, for files that missed the earlier step adding them.
void Fallo_BD_Aparatos();
// Revisiones.mdb with its six tables (created whole or not at all; an empty
// file left by an older version gets them), and the revision columns of
// the vehicles.
void Actualiza_Plantilla_Revisiones();

}  // namespace esquema
