#pragma once
// What the labour windows need of the main window: its inner size, for the
// labour-line window's default size, and the printer choice before a list
// is printed. Kept in one place.

namespace manoobra {

// Inner width and height of the main window, in twips (0 when it is not open).
double Ancho_Principal();
double Alto_Principal();
// The printer chosen in the main window's output list.
void Fija_Impresora();

}  // namespace manoobra
