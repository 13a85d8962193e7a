#pragma once
// The command dispatcher of the main window's two picture bars: every tile
// of the modern bar and every picture of the classic bar hands a command
// code (1 to 86; 72 unused) to Ejecuta_Opcion, which opens the window of the
// code, or the submenu popup whose chosen item (1001 to 1102, see
// mdDiseno_Submenus.h) comes back to it. One table gives each code its profile position and its action; the
// position is tested when the command runs, so a code the profile forbids
// does nothing however it arrives.
//
// The two document contracts (a new document in the editor, the documents
// of one kind in the locator) are the only way in to those windows, for the
// codes and for the menu items alike.

#include <QString>

namespace mdDiseno {

// Runs the command of the code. A code without a command (0, 72, 87 to
// 1000, 1018, 1095 to 1099, above 1102, negative ones), a command whose
// window is not part of the program yet, and a command the logged-in
// profile forbids do nothing.
void Ejecuta_Opcion(int codigo);

// The profile position that governs the code (0 when none does).
int Posicion_Opcion(int codigo);

// True when the code has a command the program can run today (a submenu:
// when one of its items has); a tile, picture or submenu band whose code is
// not available is shown disabled.
bool Opcion_Disponible(int codigo);

// ---- Document contracts ----

struct ContratoDocumento;
// True when the window the contract opens is part of the program (the
// editor for new documents; the document locator for listed ones). Items,
// tiles and codes of a contract that is not available stay disabled.
bool Contrato_Disponible(const ContratoDocumento& contrato);

// A new document of the kind in the editor: the editor is closed (what it
// held unsaved is discarded), then ID_Actual -1, Ano_Actual the current
// year, Corrector the sign, Nombre_Form the kind; shown, captioned, focused;
// Mostrando False.
void Nuevo_Documento(const QString& tipo, int corrector, const QString& titulo);

// The documents of the kind in the locator: closed first unless
// `cierraAntes` is false (the tickets locator), then Nombre_Form, Corrector
// and Futuro_Caption set, captioned, shown and focused.
void Localiza_Documentos(const QString& tipo, int corrector, const QString& futuroTitulo,
                         const QString& titulo, bool cierraAntes = true);

}  // namespace mdDiseno
