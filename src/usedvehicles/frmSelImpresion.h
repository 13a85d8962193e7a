#pragma once
// The vehicle document chooser ("Selección del documento a imprimir"): the
// used-vehicle record's print button shows it modally; on acceptance it
// reads the vehicle from the record window as it stands, closes itself and
// opens the data sheet, the sale contract or the loan documents.

#include "platform/ui/Form.h"

class QRadioButton;
class QPushButton;

class FrmSelImpresion : public ui::Form {
public:
    FrmSelImpresion();

    // Shows the chooser modally over the record window.
    void Muestra();

    // Opens the document of the option chosen.
    void Abre_Documento();

    QRadioButton* OptionSel[3] = {};
    QPushButton* cmdOk = nullptr;
    QPushButton* Command7 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;
};

GARVENDO_FORM(FrmSelImpresion, frmSelImpresion)
