#include "platform/print/Eleccion.h"

#include "platform/print/Printer.h"

#include <utility>

namespace print {

namespace {
struct EleccionEstado {
    Lector_Salida lector;
    QString elegida;
    int indice = -1;
};
EleccionEstado& Eleccion() {
    static EleccionEstado estado;
    return estado;
}
}  // namespace

void Pon_Lector_Salida(Lector_Salida lector) { Eleccion().lector = std::move(lector); }

void Fija_Impresora() {
    EleccionEstado& e = Eleccion();
    int indice = -1;
    QString texto;
    if (!e.lector || !e.lector(indice, texto)) return;
    e.indice = indice;
    e.elegida = indice >= 0 ? texto : QString();
    if (e.indice < 0) {
        SelectDefaultPrinter();
    } else if (e.indice == 0) {
        // The preview and the e-mail print on the built-in PDF printer, which
        // is always there: no printer to install, nothing to ask.
        SelectPrinter(kPdfPrinterName);
    } else if (e.indice == 1) {
        UsePdfForMail();   // the file goes on to the mail composer
    } else {
        // A printer gone since the list was filled: the current one stays.
        SelectPrinter(e.elegida);
    }
}

QString ImpresoraElegida() { return Eleccion().elegida; }

int IndiceImpresora() { return Eleccion().indice; }

namespace {
struct SelectorImpresora {
    std::function<bool()> selecciona;
    std::function<void()> restaura;
};
SelectorImpresora& Selector() {
    static SelectorImpresora s;
    return s;
}
}  // namespace

void Pon_Selector_Impresora(std::function<bool()> selecciona, std::function<void()> restaura) {
    Selector() = {std::move(selecciona), std::move(restaura)};
}

bool Selecciona_Impresora() { return Selector().selecciona ? Selector().selecciona() : false; }

void Restaura_Impresora() {
    if (Selector().restaura) Selector().restaura();
}

}  // namespace print
