/*
 * Sets units and font after the printer choice, on the shared printer object that the list then
 * prints to.
 */
#include "money/ImpresoraCaja.h"

#include "platform/print/Printer.h"
#include "platform/print/Eleccion.h"

namespace caja {

void Fija_Impresora() {
    print::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    p.SetScaleMode(print::vbTwips);
    p.SetFontName(QStringLiteral("Courier New"));
    p.SetFontBold(true);
    p.SetFontSize(10);
}

}  // namespace caja
