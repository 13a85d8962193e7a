#pragma once
// "Password": sets, changes or removes the program password (pass.bru). A
// password in force is asked first. The change counts from the next start.

#include "platform/ui/Form.h"

#include <QString>

class QLabel;
class QLineEdit;

class FrmPassword : public ui::Form {
public:
    FrmPassword();

    // The old scramble of the program password (each Windows-1252 code plus
    // the offset, the text reversed). Files are no longer written with it;
    // frmPidePassword reads it back once.
    static QString Codifica(const QString& texto);

    // Opens the window ("Pass&word" of the settings menu).
    void Entrar();
    // Accept (Command1, Enter, F6): both boxes equal and empty remove the
    // password, equal and filled store it. True when accepted (the window
    // closes); false when refused or the file could not be written.
    bool Graba_Password();

protected:
    void Build(QWidget* top) override;
    void Activate() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    QLabel* Label0 = nullptr;
    QLineEdit* Text0 = nullptr;   // the password in force
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
};

GARVENDO_FORM(FrmPassword, frmPassword)
