// TO RETARGET: the page printout of the document on screen is being built
// on another branch. When it is merged, this function's body becomes the
// one call
//     frmUniversal().Imprimir();
// (which, while boImprimiendo is set, ends each document with a page break
// instead of ending the job). Until then it prints nothing: it only records
// which document it was asked to print.

#include "flows/frmIFacSer.h"

#include "documents/frmUniversal.h"

#include <QLineEdit>
#include <QStringList>

QStringList& IFacSer_Pedidos_Impresion() {
    static QStringList pedidos;
    return pedidos;
}

void FrmIFacSer::Imprime_Documento_Editor() {
    FrmUniversal& ed = frmUniversal();
    const auto* numero = ed.Ctl<QLineEdit>(QStringLiteral("txtNumero"));
    IFacSer_Pedidos_Impresion() << ed.Nombre_Form + QLatin1Char(' ') + ed.Serie() + QLatin1Char(' ') +
                                       (numero ? numero->text() : QString());
}
