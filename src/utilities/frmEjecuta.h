#pragma once
// "Ejecución al inicio": the command line this workstation starts at every
// start of the program, kept as the one line of Ejecuta.ini in the program
// folder.

#include "platform/ui/Form.h"

#include <QString>

class QLineEdit;

class FrmEjecuta : public ui::Form {
public:
    FrmEjecuta();

    // Starts the stored command line (program and arguments, quoted parts
    // kept whole, never through a shell) without waiting for it; nothing is
    // said when there is none or it cannot start. Builds no window.
    void Ejecuta();
    // Opener of the menu item: the window with the stored command line.
    void Entrar();
    // The stored command line; "" without Ejecuta.ini.
    static QString Lee_Ejecucion();
    // Stores the box's text as the command line and closes the window.
    void Graba_Ejecucion();

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    QLineEdit* Text1 = nullptr;
};

GARVENDO_FORM(FrmEjecuta, frmEjecuta)
