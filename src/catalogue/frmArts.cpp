#include "catalogue/frmArts.h"

#include "data/Upgrade.h"

GARVENDO_FORM_IMPL(FrmArts, frmArts)

FrmArts::FrmArts() : ui::Form(QStringLiteral("frmArts"), true) {}

void FrmArts::Build(QWidget* top) {
    Q_UNUSED(top);
    SetCaption(QStringLiteral("Artículos"));
}

void FrmArts::Actualiza_NSerie(bool Con_Anos) {
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    upgrade::Run(ventas, QStringLiteral("ALTER TABLE Arts ADD COLUMN Especifica INT"));
    ventas.Close();

    if (Con_Anos) {
        const int year = upgrade::CurrentYear();
        upgrade::ForEachYear(year, year - 100, &NSerie_Ano);
    }
    db::Err::Clear();
}

void FrmArts::NSerie_Ano(db::Database& base) {
    // Ticket lines get the column too: yearly files made today have it there,
    // and the ticket lines of an older file could not hold a serial number.
    static const char* const lineTables[] = {"DetPres", "DetAlb", "DetReps", "DetFact",
                                             "DetPeds", "DetACompra", "DetCompras", "DetTicket"};
    for (const char* table : lineTables)
        upgrade::Run(base, QStringLiteral("ALTER TABLE %1 ADD COLUMN NSerie VARCHAR(50)").arg(QLatin1String(table)));
}
