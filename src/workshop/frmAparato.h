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

    // Shows the photo whose path is the caption of lblRuta, fitted into its
    // frame keeping its proportions; an empty path (or no picture there)
    // hides it. The record's txtNSerie holds the vehicle's key for its photos.
    void Dibuja_Imagen();

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmAparato, frmAparato)
