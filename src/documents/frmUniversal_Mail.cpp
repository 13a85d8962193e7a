// The e-mail of a repair state: prepared when the breakdown sheet changes
// the document's state, never by saving.

#include "documents/frmUniversal.h"

#include "parties/frmClientes.h"
#include "utilities/frmEmail.h"
#include "workshop/frmGestEstados.h"

#include <QComboBox>

// Prepares the message that belongs to the current repair state and hands it to the mail window,
// either for the clerk to look over or to go out directly. Placeholders match only in capitals,
// and an empty field simply removes its placeholder from the text.
QString FrmUniversal::Rellena_Plantilla(const QString& plantilla) const {
    QString t = plantilla;
    t.replace(QStringLiteral("[MARCA]"), marca, Qt::CaseSensitive);
    t.replace(QStringLiteral("[MODELO]"), Modelo, Qt::CaseSensitive);
    t.replace(QStringLiteral("[MATRICULA]"), NSerie, Qt::CaseSensitive);
    return t;
}

void FrmUniversal::Revisa_Mail() {
    FrmGestEstados& estados = frmGestEstados();
    if (!estados.Envia_EMail(Estado)) return;
    const QString asunto = Rellena_Plantilla(estados.Asunto_EMail(Estado));
    const QString texto = Rellena_Plantilla(estados.Texto_EMail(Estado));
    QString destinatario = EMail;
    // The document's own address comes first. The client record is asked, by the name on screen,
    // only when the document has none.
    if (destinatario.isEmpty() && cmbClientes_) destinatario = frmClientes().Devuelve_EMail(cmbClientes_->currentText());
    if (estados.Confirma_EMail(Estado))
        frmEmail().Entrar(destinatario, asunto, texto, QString());
    else
        frmEmail().Manda_Mail(destinatario, asunto, texto, QString());
}
