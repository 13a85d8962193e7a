#pragma once
// The start of the program and the technicians' login ("Acceso a
// Garvendo"): the program folder made current, every database brought to the
// current schema, then a technician chosen from the list and the password
// checked. A good login records the technician and profile in Basico and
// shows the main window; with no named technician the main window opens at
// once with every right.

#include "platform/ui/Form.h"

#include <QString>

class QLineEdit;
class QListWidget;

class FrmAcceso : public ui::Form {
public:
    FrmAcceso();

    // The start of the program.
    void Entrar();

protected:
    void Build(QWidget* top) override;
    void Activate() override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    // Fills the list with the technicians' names; opens the main window at
    // once when there are none. The program ends, with a message, when the
    // technicians cannot be read: nobody gets in unchecked.
    void Lista_Tecnicos();
    // Checks the selected technician's password and, when it matches, logs in.
    void Valida_Acceso();
    // While no technician has a full profile, whoever logs in gets every right.
    void Comprueba_Permisos_Totales();
    // Shows the main window; false when its load ended the program.
    static bool Muestra_Principal();

    bool entrado_ = false;   // a technician logged in
    QListWidget* List1 = nullptr;
    QLineEdit* txtPassword = nullptr;
};

GARVENDO_FORM(FrmAcceso, frmAcceso)
