#include "documents/frmVencimientos.h"

#include "data/Upgrade.h"

GARVENDO_FORM_IMPL(FrmVencimientos, frmVencimientos)

FrmVencimientos::FrmVencimientos() : ui::Form(QStringLiteral("frmVencimientos"), false) {}

void FrmVencimientos::Build(QWidget* top) {
    Q_UNUSED(top);
    SetCaption(QStringLiteral("Cobros y Vencimientos"));
}

void FrmVencimientos::Serie_Ano(db::Database& base) {
    // Each table is judged apart: the fill runs only where the column is new,
    // so series already stored are kept.
    for (const char* table : {"Vencimientos", "Cobros"}) {
        db::Err::Clear();
        const QString name = QLatin1String(table);
        if (upgrade::Run(base, QStringLiteral("ALTER TABLE %1 ADD COLUMN Serie VARCHAR(30)").arg(name)) &&
            !db::Err::Failed())
            upgrade::Run(base, QStringLiteral("UPDATE %1 SET Serie=''").arg(name));
    }
}

void FrmVencimientos::Actualiza_Serie() {
    upgrade::ForEachYear(0, upgrade::CurrentYear() + 10, &Serie_Ano);
    db::Err::Clear();
}
