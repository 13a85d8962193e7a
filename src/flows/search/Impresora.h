#pragma once
// The printer chosen in the main window becomes the current printer, for the
// printed lists of the search windows (the main window keeps that choice).

namespace busquedas {

void Fija_Impresora();

}  // namespace busquedas
