#pragma once
// Repair-order states and their notification settings ("Gestión de
// Estados"). So far only its schema step.

#include "platform/ui/Form.h"

class FrmGestEstados : public ui::Form {
public:
    FrmGestEstados();

    // Schema step: the e-mail and SMS settings of each state.
    // Runs without building the window; any number of times.
    void Amplia_Estados();

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmGestEstados, frmGestEstados)
