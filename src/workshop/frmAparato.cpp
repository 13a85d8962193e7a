#include "workshop/frmAparato.h"

#include "data/Upgrade.h"

#include <QStringList>

GARVENDO_FORM_IMPL(FrmAparato, frmAparato)

namespace {

// Adds the columns ("Name TYPE") to Aparatos, one statement each; a column
// that exists makes its statement fail and changes nothing.
void AddVehicleColumns(const QStringList& columns) {
    db::Database aparatos = upgrade::OpenData(QStringLiteral("Aparatos.mdb"));
    for (const QString& column : columns)
        upgrade::Run(aparatos, QStringLiteral("ALTER TABLE Aparatos ADD COLUMN ") + column);
    aparatos.Close();
    db::Err::Clear();
}

}  // namespace

FrmAparato::FrmAparato() : ui::Form(QStringLiteral("frmAparato"), false) {}

void FrmAparato::Build(QWidget* top) {
    Q_UNUSED(top);
    SetCaption(QStringLiteral("Vehículos"));
}

void FrmAparato::Actualiza_Fabricacion_Y_Potencia() {
    AddVehicleColumns({QStringLiteral("Fabricacion VARCHAR(50)"), QStringLiteral("Potencia VARCHAR(50)")});
}

void FrmAparato::Actualiza_Fecha_Matriculacion() {
    AddVehicleColumns({QStringLiteral("Matriculacion VARCHAR(50)")});
}

void FrmAparato::Fallo_BD_Aparatos() {
    // An earlier step adds these too; this one catches files that missed them.
    AddVehicleColumns({QStringLiteral("Motor VARCHAR(50)"), QStringLiteral("Chasis VARCHAR(50)")});
}
