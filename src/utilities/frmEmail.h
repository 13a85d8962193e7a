#pragma once
// The e-mail composer ("Envío de email") and the queue of outgoing e-mail:
// each message is a row of the table EMails of EMails.mdb in the data
// folder, which the sender program Corvinel.exe sends and marks.

#include "platform/ui/Form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FrmEmail : public ui::Form {
public:
    FrmEmail();

    // Opens the composer (or brings it forward) with its four boxes filled;
    // the focus goes to the subject when there is a recipient.
    void Entrar(const QString& EMail, const QString& Asunto, const QString& Texto, const QString& Adjunto);
    // Queues one message and starts the sender; nothing is shown and no
    // window is built. An empty recipient queues nothing. A subject longer
    // than its column's 100 characters is cut (between whole characters),
    // never dropped; a longer recipient is refused, saying so.
    // False, after saying so, when the message could not be queued.
    bool Manda_Mail(const QString& EMail, const QString& Asunto, const QString& Texto, const QString& Adjunto);
    // Creates EMails.mdb with its table when the file is missing; an
    // existing file only gets the schema steps it lacks.
    void Revisa_BD_EMails();
    // Queues again a message that has not gone (one the server refused for
    // good included) and starts the sender. False when the message has gone
    // meanwhile, is being sent now or cannot be changed.
    bool Vuelve_A_Enviar(qint64 ID);
    // Starts the sender program, when it is there.
    static void Arranca_Enviador();
    // The folder of the data folder where attachments from the temporary
    // folder wait with the queue until their message went.
    static QString Carpeta_Adjuntos();

    QLineEdit *txtDestinatario = nullptr, *txtAsunto = nullptr, *txtAttach = nullptr;
    QPlainTextEdit* txtTexto = nullptr;
    QPushButton *command2 = nullptr, *Command7 = nullptr;
    // The link to the mail settings, shown while they are incomplete.
    QLabel* Label6 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    // Checks that every attached file is there and keeps those of the
    // temporary folder with the queue: `Cola` gets the attachments as the
    // queue stores them, `Copias` the folder of the copies made (empty when
    // none). False, after saying so, when a file is missing or cannot be kept.
    static bool Guarda_Adjuntos(const QString& Adjunto, QString& Cola, QString& Copias);
    bool Valida_Datos();
    // "Adjunto": files chosen in the open dialog are added to the list.
    void Adjunta();
    bool Comprueba_Configuracion();
    void Envia_Correo();
};

GARVENDO_FORM(FrmEmail, frmEmail)
