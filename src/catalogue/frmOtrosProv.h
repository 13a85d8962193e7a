#pragma once
// Other suppliers and purchase prices of an article ("Otros precios y
// proveedores"). So far only its schema step.

#include "platform/ui/Form.h"

class FrmOtrosProv : public ui::Form {
public:
    FrmOtrosProv();

    // Schema step: the table of other suppliers and prices (OtrosPC).
    // Runs without building the window; any number of times.
    void Actualiza_Otros_Proveedores();

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmOtrosProv, frmOtrosProv)
