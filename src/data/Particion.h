#pragma once
// A data-folder file cut into numbered volumes ("1.par", "2.par" ...) of a
// fixed size, and joined back. A file of S bytes gives S div V full volumes
// and one last volume of S mod V bytes, always present even when empty.
// The volumes lie in the data folder and carry nothing but their bytes.

#include <QString>

namespace Particion {

// Size of a backup volume, one per diskette.
inline constexpr long kTamanoVolumen = 1000000;

// Writes the volumes of the data-folder file `fichero`; returns their
// number, or 0 when the file could not be read or a volume written (the
// reason in `error`).
long Divide_Fichero(const QString& fichero, long tamano, QString* error = nullptr);

// Rebuilds the data-folder file `fichero` from the volumes 1 to `partes` of
// the data folder. The file is built under a temporary name and replaces the
// old one only when every volume was joined; a database in use by another
// workstation is not replaced. False, with the reason, on failure: the old
// file is then untouched.
bool Une_Fichero(const QString& fichero, long partes, long tamano, QString* error = nullptr);

// "<n>.par".
QString Nombre_Volumen(long n);

}  // namespace Particion
