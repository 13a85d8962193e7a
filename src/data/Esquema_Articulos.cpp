#include "data/Esquema_Articulos.h"

#include "data/Upgrade.h"
#include "platform/db/Database.h"

namespace esquema {

void Actualiza_Subfamilias() {
    // A table or column that exists already makes its statement fail, which
    // changes nothing.
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    upgrade::Run(ventas, QStringLiteral("CREATE TABLE SubFamilias (Familia VARCHAR(50), Subfamilia VARCHAR(50))"));
    upgrade::Run(ventas, QStringLiteral("ALTER TABLE Arts ADD COLUMN Subfamilia VARCHAR(50)"));
    ventas.Close();
    db::Err::Clear();
}

void Actualiza_Otros_Proveedores() {
    // ID is the article's internal number (Arts.CInt).
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    upgrade::Run(ventas, QStringLiteral(
        "CREATE TABLE OtrosPC (ID LONG, Proveedor VARCHAR(50), Base FLOAT, BaseImp FLOAT)"));
    ventas.Close();
    db::Err::Clear();
}

void Actualiza_NSerie(bool Con_Anos) {
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    upgrade::Run(ventas, QStringLiteral("ALTER TABLE Arts ADD COLUMN Especifica INT"));
    ventas.Close();

    if (Con_Anos) {
        const int year = upgrade::CurrentYear();
        upgrade::ForEachYear(year, year - 100, &NSerie_Ano);
    }
    db::Err::Clear();
}

void NSerie_Ano(db::Database& base) {
    // Ticket lines get the column too: yearly files made today have it there,
    // and the ticket lines of an older file could not hold a serial number.
    static const char* const lineTables[] = {"DetPres", "DetAlb", "DetReps", "DetFact",
                                             "DetPeds", "DetACompra", "DetCompras", "DetTicket"};
    for (const char* table : lineTables)
        upgrade::Run(base, QStringLiteral("ALTER TABLE %1 ADD COLUMN NSerie VARCHAR(50)").arg(QLatin1String(table)));
}

}  // namespace esquema
