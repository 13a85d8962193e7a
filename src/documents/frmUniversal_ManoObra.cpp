// The document's labour lines in the labour-line window.

#include "documents/frmUniversal.h"

#include "documents/frmUniversal_Formato.h"
#include "workshop/frmInsObra.h"

#include <QLabel>

bool FrmUniversal::Abre_Mano_Obra() {
    Widget();
    if (!frmInsObra().Entrar()) return false;   // Esc changes nothing
    const double total = frmInsObra().Total_Mano_Obra;
    if (lblMObra) lblMObra->setText(total == 0 ? QString() : frmu::Formato().Final(total));
    Actualiza_Final();
    return true;
}
