#pragma once
// Editor of the default-taxes file asat.ini: names and rates of the two
// taxes and the withholding percentage.

#include "platform/ui/Form.h"

class QLineEdit;

class FrmImpu : public ui::Form {
public:
    FrmImpu();

    // Shows the window modally.
    void Entrar();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Aceptar();

    QLineEdit* txtNombreImp1 = nullptr;
    QLineEdit* txtTasaImp1 = nullptr;
    QLineEdit* txtNombreImp2 = nullptr;
    QLineEdit* txtTasaImp2 = nullptr;
    QLineEdit* txtRet = nullptr;
};

GARVENDO_FORM(FrmImpu, frmImpu)
