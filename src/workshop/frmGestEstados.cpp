#include "workshop/frmGestEstados.h"

#include "data/Upgrade.h"

GARVENDO_FORM_IMPL(FrmGestEstados, frmGestEstados)

FrmGestEstados::FrmGestEstados() : ui::Form(QStringLiteral("frmGestEstados"), true) {}

void FrmGestEstados::Build(QWidget* top) {
    Q_UNUSED(top);
    SetCaption(QStringLiteral("Gestión de Estados"));
}

void FrmGestEstados::Amplia_Estados() {
    static const char* const columns[] = {
        "Manda_EMail INT",  "Confirma_EMail INT", "Asunto_EMail VARCHAR(255)", "Plantilla_EMail MEMO",
        "Manda_SMS INT",    "Confirma_SMS INT",   "Plantilla_SMS MEMO",
    };
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    db::Err::Clear();
    for (const char* column : columns)
        upgrade::Run(ventas, QStringLiteral("ALTER TABLE Estado ADD COLUMN ") + QLatin1String(column));
    ventas.Close();
    db::Err::Clear();
}
