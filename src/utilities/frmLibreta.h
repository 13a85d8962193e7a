#pragma once
// "Anotaciones": one free text shared by every workstation of the data
// folder, kept in libreta.txt as one quoted item (a double quote typed in the
// notes is stored doubled and read back as one).

#include "platform/ui/Form.h"

#include <QString>

class QPlainTextEdit;

class FrmLibreta : public ui::Form {
public:
    FrmLibreta();

    // Opener of the menu item and the modern bar: hourglass, then the window.
    void Entrar();
    // Stores the text and closes the window; a file that cannot be written
    // keeps the window open with the text (and says so).
    bool Graba_Anotaciones();
    // The notes stored in libreta.txt ("" when there is none); line breaks
    // come back as "\n".
    static QString Lee_Anotaciones();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    QPlainTextEdit* Text1 = nullptr;
};

GARVENDO_FORM(FrmLibreta, frmLibreta)
