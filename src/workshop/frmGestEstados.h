#pragma once
// Repair-order states and their notification settings ("Gestión de
// Estados"): the schema step, the reads of a state's e-mail settings (no
// window built), and the editor of the states, which works on a list of its
// own and replaces the table's rows only when saved.

#include "platform/ui/Form.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

class FrmGestEstados : public ui::Form {
public:
    FrmGestEstados();

    // Schema step: the e-mail and SMS settings of each state.
    // Runs without building the window; any number of times.
    void Amplia_Estados();

    // The e-mail settings of the state of that name (no window is built):
    // entering it sends an e-mail; the e-mail is shown before it goes; its
    // subject and body templates. False or "" without such a state.
    bool Envia_EMail(const QString& Estado);
    bool Confirma_EMail(const QString& Estado);
    QString Asunto_EMail(const QString& Estado);
    QString Texto_EMail(const QString& Estado);

    // Opens the editor on the stored states.
    void Entrar();
    // Stores the entry in the controls into the working list (after the
    // name check); the "Guardar estado" button, Picture3, Enter in the name.
    void Introduce_Estado();
    // A click on a state of the list: asks whether to delete it; No opens it.
    void Elige_Estado(int fila);
    // Saves the working list into the table (one transaction) and closes.
    void Graba_Estados();

    // One state with its settings.
    struct Estado_Reparacion {
        QString Nombre;
        int Manda_EMail = 0, Confirma_EMail = 0;
        QString Asunto_EMail, Plantilla_EMail;
        int Manda_SMS = 0, Confirma_SMS = 0;
        QString Plantilla_SMS;
    };
    QList<Estado_Reparacion> Estados;   // the working list, from 0
    int Indice_Actual = -1;             // 1-based entry being edited; -1 new
    QString Plantilla_Defecto;

private:
    QVariant Lee_Estado(const QString& columna, const QString& Estado);
    bool Lee_Estados();
    void Rellena_Lista_Estados();
    void Muestra_Estado();
    bool Valida_Estado();
    void Guarda_Estado();
    void Muestra_EMail(bool on);
    void Muestra_SMS(bool on);

    bool lecturaOk_ = false;
    bool teclaLista_ = false;   // the list's current row moves by a key pressed in it
    QPointer<QLineEdit> txtEstado, txtAsunto;
    QPointer<QPlainTextEdit> txtEMail, txtSMS;
    QPointer<QListWidget> lstEstados;
    QPointer<QCheckBox> chEmail, chConfirmaEMail, chSMS, chConfirmaSMS;
    QPointer<QLabel> Label2, Label8, Label9, Label3, Label6;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;
};

GARVENDO_FORM(FrmGestEstados, frmGestEstados)
