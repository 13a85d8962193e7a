#pragma once
// "Calcula Precios": recomputes the prices on the article card by one of
// four rules with a percentage (raise the sale price, the purchase price or
// both; or set the sale price as a margin over the purchase price). The last
// rule and percentage are kept in CPrecios.ini. Nothing is stored in the
// database: the card stores its boxes when the article is saved.

#include "platform/ui/Form.h"

class QLineEdit;
class QRadioButton;

class FrmCPrecios : public ui::Form {
public:
    FrmCPrecios();

    // Opens the dialog modally on the rule and percentage last used; returns
    // when it closes.
    void Entrar();

protected:
    void Build(QWidget* top) override;
    void Activate() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Lee_Ultimo_Calculo();
    void Aplica_Calculo();

    QRadioButton* op[4] = {};     // opPVP, opCompra, opPVPCompra, opMargen
    QLineEdit* txt[4] = {};       // txtPVP, txtCompra, txtPVPCompra, txtMargen
    QWidget* cmdOk = nullptr;
};

GARVENDO_FORM(FrmCPrecios, frmCPrecios)
