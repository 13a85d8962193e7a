// The document on screen and its unsaved changes: before an opening drops
// a document the user has changed since it was shown or stored, and before
// Esc, "Salir", the close box or the end of the program close it, the editor
// asks whether to leave it. The question preselects No: Enter or Esc keeps
// the document.
#include "documents/frmUniversal.h"

#include "common/Basico_Vencimientos.h"
#include "documents/Basico_Documento.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// One value of the fingerprint; the separators keep "a|b" apart from "a", "b".
void AbandonaPon(QString& h, const QString& v) {
    h += QString::number(v.size());
    h += QLatin1Char(':');
    h += v;
}

void AbandonaPon(QString& h, double v) { AbandonaPon(h, QString::number(v, 'g', 17)); }

}  // namespace

QString FrmUniversal::Huella_Documento() {
    QString h;
    QWidget* body = Widget();
    if (!body) return h;
    // Every box of the window in the order they were made, the totals panel
    // included. The entry row counts once a line is typed in it (a code, a
    // concept or a price): leaving its empty boxes fills in their defaults
    // ("0.00"), which is no change of the document.
    const QList<QWidget*> entrada = {cmbCodigo_, cmbConcepto, txtUds, txtPrecio, txtDto, txtTotal_Linea, txtSerie, cmbTasa};
    const bool lineaTecleada = (cmbCodigo_ && !cmbCodigo_->currentText().trimmed().isEmpty()) ||
                               (cmbConcepto && !cmbConcepto->currentText().trimmed().isEmpty()) ||
                               (txtPrecio && !txtPrecio->text().trimmed().isEmpty());
    for (QWidget* w : body->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(w->parentWidget())) continue;   // the combo's own line box
        // The number and the series name the document rather than hold it:
        // a number typed to show another one is no work of the document's.
        if (w == txtNumero || w == cmbSerie) continue;
        if (!lineaTecleada && entrada.contains(w)) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) AbandonaPon(h, e->text());
        else if (auto* c = qobject_cast<QComboBox*>(w)) AbandonaPon(h, c->currentText());
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) AbandonaPon(h, p->toPlainText());
        else if (auto* t = qobject_cast<QTextEdit*>(w)) AbandonaPon(h, t->toPlainText());
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
            AbandonaPon(h, b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (ui::Grid* g = Grid_) {
        AbandonaPon(h, QString::number(g->Rows()));
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c) AbandonaPon(h, g->TextMatrix(r, c));
    }
    // The party, vehicle and breakdown data the dialogs write.
    for (const QString* v : {&Nombre, &DNI, &Calle, &Poblacion, &Provincia, &CPostal, &Tfno, &EMail, &FacturarA,
                             &NSerie, &Tipo, &marca, &Modelo, &Motor, &Chasis, &Color, &Descripcion, &Reparacion,
                             &Tecnico, &Estado, &FEntrega, &Aseguradora, &Poliza, &RefSiniestro, &FactAseguradora})
        AbandonaPon(h, *v);
    AbandonaPon(h, QString::number(Basico::Num_Lineas_Obra));
    for (long i = 1; i <= Basico::Num_Lineas_Obra && i < Basico::Lineas_Obra.size(); ++i) {
        const Basico::Linea_Obra& l = Basico::Lineas_Obra.at(i);
        AbandonaPon(h, l.Nombre);
        AbandonaPon(h, l.Tecnico);
        AbandonaPon(h, l.Horas);
        AbandonaPon(h, l.Precio);
        AbandonaPon(h, l.Dto);
        AbandonaPon(h, l.Total);
        AbandonaPon(h, l.Tasa);
    }
    AbandonaPon(h, QString::number(Basico::Num_Vencimientos));
    for (long i = 1; i <= Basico::Num_Vencimientos && i < Basico::Fechas_Vencimientos.size(); ++i) {
        AbandonaPon(h, Basico::Fechas_Vencimientos.at(i));
        if (i < Basico::Importes_Vencimientos.size()) AbandonaPon(h, Basico::Importes_Vencimientos.at(i));
    }
    AbandonaPon(h, QString::number(Basico::Num_Cobros));
    for (long i = 1; i <= Basico::Num_Cobros && i < Basico::Fechas_Cobros.size(); ++i) {
        AbandonaPon(h, Basico::Fechas_Cobros.at(i));
        if (i < Basico::Bancos_Cobros.size()) AbandonaPon(h, Basico::Bancos_Cobros.at(i));
        if (i < Basico::Importes_Cobros.size()) AbandonaPon(h, Basico::Importes_Cobros.at(i));
    }
    return h;
}

void FrmUniversal::Toma_Huella() {
    if (!IsLoaded()) return;
    huella_ = Huella_Documento();
    huellaDe_ = Widget();
}

bool FrmUniversal::Documento_Sin_Grabar() {
    // Not on screen, or never shown whole: nothing to lose.
    if (!IsLoaded() || !IsVisible() || !huellaDe_ || huellaDe_ != Widget()) return false;
    return Huella_Documento() != huella_;
}

namespace {

bool AbandonaPregunta() {
    return ui::AskBeforeDestroying(QStringLiteral("El documento en pantalla no se ha grabado. ¿Desea abandonarlo?"),
                                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención")) == ui::vbYes;
}

}  // namespace

bool FrmUniversal::Abandona_Documento() { return Pregunta_Abandono(Documento_Sin_Grabar()); }

bool FrmUniversal::Abandona_Trabajo() { return Pregunta_Abandono(Cierre_Pierde_Cambios()); }

bool FrmUniversal::Pregunta_Abandono(bool cambiado) {
    if (!cambiado) return true;
    if (!AbandonaPregunta()) {
        // Kept: the focus goes back to the box it was in. A click on one of
        // the window's buttons that take no focus (the arrows, a link)
        // leaves it on the scrolling frame around the window, which the main
        // window would give it back to once the question is gone.
        QWidget* body = Widget();
        QWidget* foco = body ? body->window()->focusWidget() : nullptr;
        if (body && foco && foco != body && foco->isAncestorOf(body))
            if (QWidget* caja = body->focusWidget(); caja && caja->isVisible() && caja->isEnabled())
                caja->setFocus(Qt::OtherFocusReason);
        return false;
    }
    huellaDe_ = nullptr;   // given up: what follows asks no more
    return true;
}

bool FrmUniversal::Cierre_Pierde_Cambios() {
    if (!Documento_Sin_Grabar()) return false;
    // A stored document that differs from what is stored.
    if (ID_Actual >= 0) return true;
    // A new one counts once it holds lines or labour (a line typed in the
    // entry row included).
    if (Grid_ && Grid_->Rows() > 1) return true;
    if (Basico::Num_Lineas_Obra > 0) return true;
    return (cmbCodigo_ && !cmbCodigo_->currentText().trimmed().isEmpty()) ||
           (cmbConcepto && !cmbConcepto->currentText().trimmed().isEmpty());
}

bool FrmUniversal::Puede_Cerrarse() {
    if (!Cierre_Pierde_Cambios()) return true;
    return AbandonaPregunta();
}

void FrmUniversal::Salir() {
    if (!IsLoaded()) return;
    if (!Puede_Cerrarse()) return;   // No: the document and its focus stay
    Close();
}
