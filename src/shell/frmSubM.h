#pragma once
// The submenu popup of the modern bar: one coloured band per item of the
// dispatcher's submenu list (mdDiseno::Opciones_Menu), under a heading, pale
// blue and light grey in turn. A click on a band closes the popup and leaves
// the item's code in iSeleccion; closing it any other way leaves -1.

#include "platform/ui/Form.h"

#include <QString>

class FrmSubM : public ui::Form {
public:
    FrmSubM();

    // The heading, shown as the caption.
    QString Encabezado;
    // The code chosen; -1 while none has been.
    int iSeleccion = -1;

    // Builds the popup from the current list and shows it modally.
    void Muestra();
    // Chooses the band of item i (1-based) as a click would: its code goes to
    // iSeleccion and the popup closes. A band whose command cannot run is
    // not chosen.
    void Elige(int i);

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;
};

GARVENDO_FORM(FrmSubM, frmSubM)
