#include "workshop/frmPlantrev.h"

#include "common/Basico.h"
#include "data/Esquema_Aparatos.h"

GARVENDO_FORM_IMPL(FrmPlantrev, frmPlantrev)

FrmPlantrev::FrmPlantrev() : ui::Form(QStringLiteral("frmPlantrev"), true) {}

void FrmPlantrev::Build(QWidget* top) {
    Q_UNUSED(top);
    SetCaption(QStringLiteral("Plantilla de revisión"));
}

void FrmPlantrev::Actualiza_Plantilla_Revisiones() { esquema::Actualiza_Plantilla_Revisiones(); }
