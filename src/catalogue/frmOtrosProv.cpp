#include "catalogue/frmOtrosProv.h"

#include "data/Upgrade.h"

GARVENDO_FORM_IMPL(FrmOtrosProv, frmOtrosProv)

FrmOtrosProv::FrmOtrosProv() : ui::Form(QStringLiteral("frmOtrosProv"), false) {}

void FrmOtrosProv::Build(QWidget* top) {
    Q_UNUSED(top);
    SetCaption(QStringLiteral("Otros precios y proveedores"));
}

void FrmOtrosProv::Actualiza_Otros_Proveedores() {
    // ID is the article's internal number (Arts.CInt).
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    upgrade::Run(ventas, QStringLiteral(
        "CREATE TABLE OtrosPC (ID LONG, Proveedor VARCHAR(50), Base FLOAT, BaseImp FLOAT)"));
    ventas.Close();
    db::Err::Clear();
}
