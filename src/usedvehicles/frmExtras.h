#pragma once
// "Extras": the modal picker of a used vehicle's extras. The predefined
// extras the vehicle lacks are listed above, the vehicle's own below; names
// move between the two lists, and accepting hands the lower list back to
// the record (which stores it when the record is saved).

#include "platform/ui/Form.h"

namespace ui { class Grid; }

class FrmExtras : public ui::Form {
public:
    FrmExtras();

    // Fills both lists from the record's extras and Extras_Pred, centres the
    // picker and shows it modally.
    void Entrar();

    // Moves the current extra down into the selection / back up.
    void Anade_Extra();
    void Quita_Extra();
    // The selection becomes the record's extras; the picker closes.
    void Acepta_Extras();

    ui::Grid* Todos() { Widget(); return Grid1; }
    ui::Grid* Elegidos() { Widget(); return Grid2; }

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Prepara_Rejillas();
    void Rellena_Rejillas();

    ui::Grid* Grid1 = nullptr;
    ui::Grid* Grid2 = nullptr;
};

GARVENDO_FORM(FrmExtras, frmExtras)
