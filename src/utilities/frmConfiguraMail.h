#pragma once
// The mail account with which queued e-mail is sent ("Configuración de
// E-Mail"): server, user, password, sender address and sender name, kept as
// the five lines of ConfMail.ini in the data folder.

#include "platform/ui/Form.h"

#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class FrmConfiguraMail : public ui::Form {
public:
    FrmConfiguraMail();

    // Centres the window in the main window and shows it (not modal).
    void Entrar();

    QPointer<QLineEdit> txtServidor, txtUsuario, txtClave, txtEMail, txtRemitente;
    QPointer<QLabel> Label5;
    QPointer<QPushButton> cmdOK, Command7;

    // What the link to the repair states opens; unset, the states window.
    std::function<void()> AbreEstados;

    // True when the text can name the server: "host" or "host:port".
    static bool Servidor_Valido(const QString& texto);

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Lee_Configuracion();
    bool Valida_Datos();
    bool Graba_Configuracion();
    void Acepta_Configuracion();
};

GARVENDO_FORM(FrmConfiguraMail, frmConfiguraMail)
