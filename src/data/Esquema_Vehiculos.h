#pragma once
// Schema step of the used vehicles (Ventas.mdb): the vehicles, their extras
// and the lists their boxes offer. Runs any number of times.

namespace esquema {

void Crea_Tabla_Vehiculos();

}  // namespace esquema
