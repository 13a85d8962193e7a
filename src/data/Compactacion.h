#pragma once
// Care of the database files of the data folder: the names of their rolling
// safety copies and the compaction of one database.

#include <QString>
#include <QStringList>

namespace Basico {

// The name of a rolling copy of a database: every "mdb" of the bare name,
// whatever its case, replaced by `suffix` ("Ventas.mdb" and "001" give
// "Ventas.001"; "VENTAS.MDB" gives "VENTAS.001").
QString Nombre_Copia(const QString& nombre, const QString& suffix);

// The bare names of every "*.mdb" file of the data folder (any case), in
// the order the folder lists them, read at once so that files made while
// they are walked do not disturb the walk.
QStringList Bases_Carpeta_Datos();

// Compacts one database of the data folder in place under the engine's
// exclusive lock. A file in use on another workstation, damaged or not
// writable is left exactly as it was; false then (the error says why).
bool Compacta_Base(const QString& nombre);

// Where the "no ha podido ser reconstruida" message sends the user.
QString Direccion_Soporte();

}  // namespace Basico
