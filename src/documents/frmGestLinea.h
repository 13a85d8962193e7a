#pragma once
// "Gestión de líneas": what to do with the line just clicked in a line grid.
// The caller carries the chosen action out on its own grid.

#include "platform/ui/Form.h"

namespace ui { class Grid; }

class FrmGestLinea : public ui::Form {
public:
    FrmGestLinea();
    // 1 delete, 2 change, 3 up, 4 down, 5 insert above, 6 insert below,
    // 7 duplicate; -1 when closed without choosing. Up is offered only below
    // the first line, down only above the last (the grid's final row is the
    // empty row of new entries).
    int Devuelve_Accion(ui::Grid& grid);

protected:
    void Build(QWidget* top) override;
    // Esc closes the window, as its way-out button does.
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;
    void Activate() override;

private:
    int iAccion = -1;
};

GARVENDO_FORM(FrmGestLinea, frmGestLinea)
