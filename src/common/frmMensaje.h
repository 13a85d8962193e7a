#pragma once
// "Error": a window showing an error text, which can be printed. Nothing in
// the program opens it.

#include "platform/ui/Form.h"

class FrmMensaje : public ui::Form {
public:
    FrmMensaje();
    // Command26: prints the text on the printer chosen in the main window.
    void Imprime();
protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
};

GARVENDO_FORM(FrmMensaje, frmMensaje)
