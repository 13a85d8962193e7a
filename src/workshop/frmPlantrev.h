#pragma once
// Revision templates ("Plantilla de revisión"). So far only its schema
// step: the revision database and the revision columns of the vehicles.

#include "platform/ui/Form.h"

class FrmPlantrev : public ui::Form {
public:
    FrmPlantrev();

    // Creates Revisiones.mdb with its six tables when the file is missing
    // (an existing file is not touched), then adds the next-revision columns
    // to Aparatos. Runs without building the window; any number of times.
    void Actualiza_Plantilla_Revisiones();

    // The ID of the template of that name (the first one stored); -1 when no
    // template has it or the file cannot be read. Builds nothing.
    long Devuelve_ID(const QString& Nombre);

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmPlantrev, frmPlantrev)
