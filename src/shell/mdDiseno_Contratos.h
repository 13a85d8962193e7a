#pragma once
// The two ways into the document windows, as data: which kind, which stock
// sign and which captions each document command uses. The dispatcher's
// codes and the document menus both go through Ejecuta_Contrato.

#include <QString>

namespace mdDiseno {

struct ContratoDocumento {
    bool nuevo = true;          // a new document in the editor, else the locator
    QString tipo;               // kind code: "Reps", "Fact", "Pres", "Ticket", "Alb", "Compras", "ACompra", "Peds"
    int corrector = 1;          // stock sign
    QString titulo;             // caption of the window opened
    QString futuroTitulo;       // locator only: the editor's caption for a found document
    bool cierraAntes = true;    // locator only: an open locator is closed first
};

// A contract that opens a new document in the editor.
ContratoDocumento ContratoNuevo(const QString& tipo, int corrector, const QString& titulo);

// A contract that opens the locator of a kind; `futuro` is the editor's
// caption for a document found there.
ContratoDocumento ContratoLocalizador(const QString& tipo, int corrector, const QString& futuro,
                                      const QString& titulo, bool cierraAntes = true);

// The contract of a document code of the bars; false for any other code.
bool Contrato_Opcion(int codigo, ContratoDocumento& contrato);

// Runs the contract: Nuevo_Documento or Localiza_Documentos.
void Ejecuta_Contrato(const ContratoDocumento& contrato);

}  // namespace mdDiseno
