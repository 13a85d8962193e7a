#pragma once
// The printer choice: the output that the user picked in the main window's
// output list ("Vista Previa-Crear PDF", "Envio EMail" or an installed
// printer) becomes the current printer right before a page printout. The
// main window gives the reader of its list when it is made; windows that
// print call Fija_Impresora.

#include <QString>
#include <functional>

namespace print {

// Reads the list: false when there is none now (main window not loaded),
// else its current index (-1 when nothing is chosen) and that entry's text.
using Lector_Salida = std::function<bool(int& indice, QString& texto)>;
void Pon_Lector_Salida(Lector_Salida lector);

// Makes the printer of the chosen output current: the built-in PDF printer
// for the two PDF outputs (indexes 0 and 1), else the installed printer of
// that name (none of that name: the current printer stays); nothing chosen,
// the system's default printer. Without a list the choice stays as it was.
void Fija_Impresora();

// What the last Fija_Impresora fixed: the entry and its index; "" and -1
// until then (the system's default printer).
QString ImpresoraElegida();
int IndiceImpresora();

// The printer and orientation chooser of one printout (the "Impresora"
// dialog, which registers itself): Selecciona_Impresora shows it and answers
// true when the user accepted, making that printer current; the caller then
// prints, and calls Restaura_Impresora in every case. Without a chooser
// nothing is chosen.
void Pon_Selector_Impresora(std::function<bool()> selecciona, std::function<void()> restaura);
bool Selecciona_Impresora();
void Restaura_Impresora();

}  // namespace print
