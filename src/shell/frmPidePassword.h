#pragma once
// The program password: one salted hash on the one line of pass.bru in the
// data folder (no file, no program password). frmPidePassword asks it while
// the main window loads; a wrong or missing answer ends the program. A file
// still holding the old scramble is accepted once and rewritten as a hash.

#include "platform/ui/Form.h"

#include <QPointer>
#include <QString>

class QLineEdit;

class FrmPidePassword : public ui::Form {
public:
    FrmPidePassword();

    // The constant offset of the old scramble.
    static constexpr int kDesplazamiento = 7;

    // The old scramble undone: each Windows-1252 code minus the offset, the
    // text reversed. `valido` is false when a code lies below the offset.
    static QString DeCodifica(const QString& texto, bool* valido = nullptr);

    // pass.bru of the data folder.
    static QString Fichero();
    // True when `escrito` is the stored program password. A missing,
    // unreadable or damaged file never passes. An old-form file that passes
    // is rewritten as a hash.
    static bool Comprueba(const QString& escrito);
    // Stores the password as a hash (written whole, then renamed into
    // place). False when it could not be written; the old file stays.
    static bool Graba(const QString& password);

    // Asks the password (modal) and returns Basico::Acceso_Permitido, which
    // it sets: True only for the right password.
    bool Pide();
    // Accept (Command1, Enter, F6): checks Text1, says "Password Incorrecto"
    // when wrong, and closes.
    void Lee_Password();

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    QPointer<QLineEdit> Text1;   // gone with the window once it closes
};

GARVENDO_FORM(FrmPidePassword, frmPidePassword)

// The gate of the main window's load: asks the program password.
bool Pide_Password_Programa();
