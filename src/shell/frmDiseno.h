#pragma once
// The choice between the two menu designs ("Tipo de menús"): the modern
// tabbed bar or the classic menu bar with its picture strip. The choice is
// kept in conf_diseno.ini (data folder), one line " 1 " (modern) or " 0 "
// (classic); the main window reads it when it loads.

#include "platform/ui/Form.h"

class QRadioButton;

class FrmDiseno : public ui::Form {
public:
    FrmDiseno();

    // The design shown and chosen: 1 modern, anything else classic.
    int iDiseno = 1;

    // True when the main window is to use the modern design: never on a
    // screen narrower than 15360 twips; asks once (Elige_Diseno) while
    // conf_diseno.ini is missing; otherwise its first line decides.
    bool Diseno_Moderno();
    // Shows the chooser modally, starting from the stored choice (modern when
    // none); true when the modern design is the choice after it closes.
    bool Elige_Diseno();
    // Stores the option selected and closes the window (OK, F6, Enter).
    void Graba_Diseno();

    // Width of the screen in twips; a test may fix it (0 = the real screen).
    int Ancho_Pantalla() const;
    static void Fija_Ancho_Pantalla(int twips);

    // The design stored in the file: its first line, trimmed, as a number
    // (a half to the even neighbour); 0 when empty or not a number; -1 when
    // there is no file.
    static int Lee_Diseno();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    QRadioButton* Option1_0 = nullptr;
    QRadioButton* Option1_1 = nullptr;
};

GARVENDO_FORM(FrmDiseno, frmDiseno)
