#pragma once
// The tips of the day: one tip (title and text) of consejos.txt at a time,
// stepped with "Siguiente"; confcon.txt (data folder) says whether the tips
// show at start, which tip comes next and how many there are.

#include "platform/ui/Form.h"

#include <QString>

class QCheckBox;
class QLabel;

class FrmCon : public ui::Form {
public:
    FrmCon();

    // Number of the tip shown, and of tips in consejos.txt (bytes).
    int Consejo_Actual = 0;
    int Total_Consejos = 0;

    // True when confcon.txt asks for the tips at start (its first value is 1).
    static bool Muestra_Al_Inicio();
    // What the installation supplies, written when missing: the tips
    // consejos.txt, the settings confcon.txt (tips on, tip 1, their count)
    // and the hand pointer Mano.ico.
    static void Instala_Consejos();
    // Shows tip n in the window (n = 0 empties it; past the end of the file,
    // the last tip).
    void Muestra_Consejo(int n);
    // "Siguiente": the next tip, after the last one the first.
    void Siguiente();
    // "Aceptar": the next tip is stored with the choice of the box; closes.
    void Aceptar();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Avanza();
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QCheckBox* Check1 = nullptr;
};

GARVENDO_FORM(FrmCon, frmCon)
