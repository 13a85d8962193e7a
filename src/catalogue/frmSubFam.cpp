#include "catalogue/frmSubFam.h"

#include "data/Upgrade.h"

GARVENDO_FORM_IMPL(FrmSubFam, frmSubFam)

FrmSubFam::FrmSubFam() : ui::Form(QStringLiteral("frmSubFam"), true) {}

void FrmSubFam::Build(QWidget* top) {
    Q_UNUSED(top);
    SetCaption(QStringLiteral("Familias y subfamilias"));
}

void FrmSubFam::Actualiza_Subfamilias() {
    // A table or column that exists already makes its statement fail, which
    // changes nothing.
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    upgrade::Run(ventas, QStringLiteral("CREATE TABLE SubFamilias (Familia VARCHAR(50), Subfamilia VARCHAR(50))"));
    upgrade::Run(ventas, QStringLiteral("ALTER TABLE Arts ADD COLUMN Subfamilia VARCHAR(50)"));
    ventas.Close();
    db::Err::Clear();
}
