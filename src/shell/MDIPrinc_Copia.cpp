// The main window's diskette backup and restore of the master database:
// the same as the folder picker's, with no failure or success messages, and
// diskette prompts that carry no title of their own.

#include "shell/MDIPrinc.h"

#include "data/frmDir_Copia.h"
#include "platform/ui/Dialogs.h"

namespace {

copia::Miembro CopiaVentas() {
    copia::Miembro m;
    m.fichero = QStringLiteral("Ventas.mdb");
    m.marca = QStringLiteral("Gral");
    m.tituloDiskette = QStringLiteral("Garvendo");
    m.estiloError = ui::vbOKOnly;
    m.tituloError = QStringLiteral("Garvendo");
    return m;
}

}  // namespace

void FrmMDIPrinc::GrabaBase() { copia::Graba(CopiaVentas()); }

void FrmMDIPrinc::RestauraBase() {
    copia::Miembro m = CopiaVentas();
    m.tituloDiskette = QStringLiteral("Atención");
    copia::Restaura(m);
}
