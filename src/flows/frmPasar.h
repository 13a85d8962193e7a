#pragma once
// "Pasar a": turns the document open in the editor into one of another kind
// (a new number, saved at once by the editor's own save) or fills a new
// receipt from it. The document is passed on as stored: one never saved or
// changed on screen is saved first by the editor's save, as its own kind,
// and a failed save passes nothing. The source's link (Envio) and payment
// method (Pago) are written, and its due dates and collections move to the
// new document, in the same write transaction as the new document's save: a
// failed save leaves the source as it was, and a source passed on or deleted
// meanwhile from another workstation refuses the save (nothing is stored).
// A delivery note or ticket paid at once keeps its cash on its own day
// (FCobro on both): the invoice made from it is stored paid and counts none.

#include "platform/ui/Form.h"

#include <QPointer>
#include <QStringList>

class QComboBox;
class QPushButton;

class FrmPasar : public ui::Form {
public:
    FrmPasar();

    // The targets offered for a kind, in order, and the one preselected.
    static QStringList Destinos(const QString& tipo, QString& preseleccion);

    // OK, Enter, F6: checks, then passes the document on. One opening of the
    // window passes at most once: an OK once the pass has run (or with the
    // window closed) does nothing.
    void Acepta_Paso();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Rellena_Destinos();
    // Saves the document on screen when it was never saved or has changed
    // since it was shown; false when that save failed (or the editor closed).
    bool Graba_Origen();
    void Pasa_Documento();
    void Pasa_A_Recibo();
    static void Quita_Impuestos_Lineas();

    bool pasado_ = false;   // this opening has passed the document on
    QPointer<QComboBox> cmbPasar;
    QPointer<QPushButton> cmdOK, Command7;
};

GARVENDO_FORM(FrmPasar, frmPasar)
