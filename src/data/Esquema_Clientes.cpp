/*
 * Adds the client kinds and the invoiced name to Ventas.mdb, closes it and then, if asked, walks
 * the yearly files with FacturarA_Ano as the step for each.
 */
#include "data/Esquema_Clientes.h"

#include "data/Siembra.h"
#include "data/Upgrade.h"
#include "platform/db/Database.h"

namespace esquema {

void Actualiza_Tipos_Clientes_Y_FacturarA(bool Con_Anos) {
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    db::Err::Clear();
    // The seed row goes in only with a table created now, so a list the user
    // emptied stays empty.
    upgrade::Crea_Con_Filas(ventas, QStringLiteral("CREATE TABLE Tipos_Clientes(Nombre VARCHAR(50))"),
                            {{QStringLiteral("INSERT INTO Tipos_Clientes(Nombre) VALUES ('Aseguradora')"), {}}});
    upgrade::Run(ventas, QStringLiteral("ALTER TABLE Clientes ADD COLUMN TCliente VARCHAR(50)"));
    upgrade::Run(ventas, QStringLiteral("ALTER TABLE Clientes ADD COLUMN FacturarA VARCHAR(100)"));
    ventas.Close();

    if (Con_Anos) {
        const int year = upgrade::CurrentYear();
        // In 2024 the bounds passed are 2034 and 1024, so the span also reaches years ahead of
        // today.
        upgrade::ForEachYear(year + 10, year - 1000, &FacturarA_Ano);
    }
    db::Err::Clear();
}

void FacturarA_Ano(db::Database& base) {
    static const char* const headers[] = {"GralCompras", "GralFact", "GralPres", "GralReps",
                                          "GralAlb", "GralTicket", "GralACompra", "GralPeds"};
    // A missing table or existing column fails only its own statement. The width matches
    // Clientes.FacturarA, so names that fit there fit here.
    for (const char* table : headers)
        upgrade::Run(base, QStringLiteral("ALTER TABLE %1 ADD COLUMN FacturarA VARCHAR(100)").arg(QLatin1String(table)));
}

}  // namespace esquema
