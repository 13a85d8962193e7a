/*
 * Turns command codes into document contracts and carries those contracts out. A contract is a
 * plain value holding the kind, sign and captions, so a caller can test with Contrato_Disponible
 * whether it can run before anything opens. Contrato_Opcion copies the contract of a code out of a
 * table built once, and Ejecuta_Contrato then passes its fields to the editor or to the document
 * locator, as its `nuevo` flag says.
 */
#include "shell/mdDiseno_Contratos.h"
#include "shell/mdDiseno.h"

#include "documents/frmUniversal.h"
#include "flows/search/frmLoc.h"

#include <QHash>

namespace mdDiseno {

// Leaves futuroTitulo and cierraAntes as the struct initialises them; Ejecuta_Contrato reads
// neither when `nuevo` is true.
ContratoDocumento ContratoNuevo(const QString& tipo, int corrector, const QString& titulo) {
    ContratoDocumento c;
    c.nuevo = true;
    c.tipo = tipo;
    c.corrector = corrector;
    c.titulo = titulo;
    return c;
}

ContratoDocumento ContratoLocalizador(const QString& tipo, int corrector, const QString& futuro,
                                      const QString& titulo, bool cierraAntes) {
    ContratoDocumento c;
    c.nuevo = false;
    c.tipo = tipo;
    c.corrector = corrector;
    c.futuroTitulo = futuro;
    c.titulo = titulo;
    c.cierraAntes = cierraAntes;
    return c;
}

namespace {

// A code listed here also needs its doc() entry in CreaTablaOpciones: Opcion_Disponible looks
// there first, and refuses a code that lacks either one. Inserting a code twice would silently
// keep the later contract.
QHash<int, ContratoDocumento> CreaContratos() {
    QHash<int, ContratoDocumento> t;
    // Codes in one list get equal copies of the contract, so 1 and 16 both start a new "Reps"
    // document with sign 1.
    auto par = [&t](std::initializer_list<int> codigos, const ContratoDocumento& c) {
        for (int codigo : codigos) t.insert(codigo, c);
    };
    const QString reps = QStringLiteral("Orden de reparación");
    par({1, 16}, ContratoNuevo(QStringLiteral("Reps"), 1, reps));
    par({2, 17}, ContratoLocalizador(QStringLiteral("Reps"), 1, reps,
                                     QStringLiteral("Localización de órdenes de reparación")));
    par({3, 19}, ContratoNuevo(QStringLiteral("Fact"), 1, QStringLiteral("Facturas")));
    par({4, 20}, ContratoLocalizador(QStringLiteral("Fact"), 1, QStringLiteral("Facturas"),
                                     QStringLiteral("Localización de Facturas")));
    // The sign belongs to the contract, not to the kind: "Pres" goes with 0 to the editor (5, 23)
    // but with 1 to the locator (6, 24).
    par({5, 23}, ContratoNuevo(QStringLiteral("Pres"), 0, QStringLiteral("Presupuestos")));
    par({6, 24}, ContratoLocalizador(QStringLiteral("Pres"), 1, QStringLiteral("Presupuestos"),
                                     QStringLiteral("Localización de Presupuestos")));
    par({7, 25}, ContratoNuevo(QStringLiteral("Ticket"), 1, QStringLiteral("Tickets o F. Simpl.")));
    par({8, 26}, ContratoLocalizador(QStringLiteral("Ticket"), 1, QStringLiteral("Tickets o F. Simpl."),
                                     QStringLiteral("Localización de Tickets"), false));
    par({21}, ContratoNuevo(QStringLiteral("Alb"), 1, QStringLiteral("Albaranes")));
    par({22}, ContratoLocalizador(QStringLiteral("Alb"), 1, QStringLiteral("Albaranes"),
                                  QStringLiteral("Localización de Albaranes")));
    par({31}, ContratoNuevo(QStringLiteral("Compras"), -1, QStringLiteral("Facturas de compra")));
    par({32}, ContratoLocalizador(QStringLiteral("Compras"), -1, QStringLiteral("Compras"),
                                  QStringLiteral("Localización de Compras")));
    par({33}, ContratoNuevo(QStringLiteral("ACompra"), -1, QStringLiteral("Albaranes de Compra")));
    par({34}, ContratoLocalizador(QStringLiteral("ACompra"), -1, QStringLiteral("Albaranes de compra"),
                                  QStringLiteral("Localización de albaranes de compra")));
    par({35}, ContratoNuevo(QStringLiteral("Peds"), 0, QStringLiteral("Pedidos")));
    par({36}, ContratoLocalizador(QStringLiteral("Peds"), -1, QStringLiteral("Pedidos"),
                                  QStringLiteral("Localización de pedidos")));
    return t;
}

}  // namespace

// Code 17 fills `contrato` with the "Reps" locator and returns true; code 18 has no contract, so
// the result is false and `contrato` keeps what it held.
bool Contrato_Opcion(int codigo, ContratoDocumento& contrato) {
    static const QHash<int, ContratoDocumento> contratos = CreaContratos();
    const auto it = contratos.constFind(codigo);
    if (it == contratos.constEnd()) return false;
    contrato = *it;
    return true;
}

// Does not test availability itself; Ejecuta_Opcion has done so through Opcion_Disponible before
// the action runs.
void Ejecuta_Contrato(const ContratoDocumento& c) {
    // A document already on screen comes to the front first: what is asked
    // about it (its changes not saved) is asked over it, and kept, it stays there.
    if (c.nuevo && frmUniversal().IsLoaded() && frmUniversal().IsVisible()) frmUniversal().BringBack();
    if (c.nuevo)
        Nuevo_Documento(c.tipo, c.corrector, c.titulo);
    else
        Localiza_Documentos(c.tipo, c.corrector, c.futuroTitulo, c.titulo, c.cierraAntes);
}

// ---- The document windows ----
// New documents open in the editor, stored ones are found in the document
// locator (frmLoc).

bool Contrato_Disponible(const ContratoDocumento& contrato) {
    // The editor's own list of kinds decides for the locator too: code 32 is available only if
    // FrmUniversal knows "Compras".
    return contrato.nuevo || FrmUniversal::Tipo_Conocido(contrato.tipo);
}

void Nuevo_Documento(const QString& tipo, int corrector, const QString& titulo) {
    frmUniversal().Abre_Nuevo(tipo, corrector, titulo);
}

void Localiza_Documentos(const QString& tipo, int corrector, const QString& futuroTitulo,
                         const QString& titulo, bool cierraAntes) {
    // Both captions are QStrings, so swapping them would still compile; code 32 passes "Compras"
    // first, then "Localización de Compras".
    frmLoc().Abre(tipo, corrector, futuroTitulo, titulo, cierraAntes);
}

}  // namespace mdDiseno
