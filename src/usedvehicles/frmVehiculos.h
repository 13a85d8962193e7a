#pragma once
// The used-vehicle record ("Vehículos"). So far only its schema step: the
// used-vehicle table, its extras and its name lists.

#include "platform/ui/Form.h"

class FrmVehiculos : public ui::Form {
public:
    FrmVehiculos();

    // Creates Vehiculos (adding only the columns it lacks), Extras_Pred,
    // Extras and the name lists Tipo, Estado, Carroceria, Cilindrada,
    // Potencia and Combustible; what exists keeps its data. Runs without
    // building the window; any number of times.
    void Crea_Tabla_Vehiculos();

    // Shows the photo whose path is the caption of lblRuta, fitted into its
    // frame keeping its proportions; an empty path (or no picture there)
    // hides it. The record's txtReferencia holds the vehicle's key for its photos.
    void Dibuja_Imagen();

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmVehiculos, frmVehiculos)
