#pragma once
// The workshop-vehicle record ("Vehículos"). So far only its schema steps on
// the vehicle database; the record and its services come with the vehicle
// windows.

#include "platform/ui/Form.h"

class FrmAparato : public ui::Form {
public:
    FrmAparato();

    // Schema steps on Aparatos.mdb. They run without building the window,
    // any number of times; a missing vehicle database is left missing.
    void Actualiza_Fabricacion_Y_Potencia();
    void Actualiza_Fecha_Matriculacion();
    void Fallo_BD_Aparatos();

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmAparato, frmAparato)
