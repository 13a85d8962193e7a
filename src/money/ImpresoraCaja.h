#pragma once
// The printer choice of the cash and bank lists, in one place.

namespace caja {

// Lets the user choose the printer of a list (the main window's choice) and
// sets it up as every cash list prints: twips, Courier New 10 bold.
void Fija_Impresora();

}  // namespace caja
