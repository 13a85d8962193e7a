#pragma once
// Receipt print texts: the nine captions printed over a receipt's cells
// (ConfImpRecR.ini) and the issuer block with the default place of issue
// (ConfImpRec.ini), both in the data folder and read afresh at every use,
// so a change shows on the next receipt.
//
// ConfImpRec.ini:  line 1 the place of issue; lines 2 to the end the
//                  issuer's name and address, one printed line each.
// ConfImpRecR.ini: nine lines, the captions of the number, place of issue,
//                  amount, issue date, due date, concept, account, payer and
//                  issuer, in that order.

#include "platform/ui/Form.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Configuración de Recibos.": edits both files. The place of issue is
// required; OK (command2, Enter or F6 in any box) writes both files whole
// and closes; Esc or Command3 closes without writing.
class FrmConfRec : public ui::Form {
public:
    FrmConfRec();

    // The captions; empty until Carga_Configuraciones has run.
    QString RNumero, RLocalidad, RImporte, RFExp, RFVenc, RConc, RCta, RPagador, RExpedidor;

    // Reads the nine captions from ConfImpRecR.ini, or sets the defaults
    // when the file does not exist. A file of fewer lines gives every later
    // caption the last line read (all "" for an empty file).
    void Carga_Configuraciones();

    // The default place of issue: the first item of line 1 of
    // ConfImpRec.ini (up to its first comma, blanks around it dropped,
    // enclosing double quotes removed); "" without the file.
    static QString Localidad_Defecto();
    // The issuer's lines: lines 2 to the end of ConfImpRec.ini.
    static QStringList Lineas_Expedidor();

    // OK: checks the place of issue, writes both files and closes. False
    // (the window open, a message shown) when nothing could be written.
    bool Acepta_Configuraciones();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Lee_Configuraciones();
    bool Graba_Configuraciones();

    QPointer<QPlainTextEdit> Text1;
    QPointer<QLineEdit> Text2;
    QPointer<QLineEdit> txtR[9];
    QPointer<QPushButton> command2, Command3;
};

GARVENDO_FORM(FrmConfRec, frmConfRec)
