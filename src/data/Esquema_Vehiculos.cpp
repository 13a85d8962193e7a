/*
 * Builds the used-vehicle tables in Ventas.mdb one statement at a time. Vehiculos starts with its
 * ID alone and takes its other columns from a list of name and type pairs; two tables for extras
 * and six one-column lists follow. No result is checked, so a repeated run passes over what exists
 * and adds what is lacking.
 */
#include "data/Esquema_Vehiculos.h"

#include "data/Upgrade.h"
#include "platform/db/Database.h"

namespace esquema {

namespace {

// The used-vehicle columns after ID, in the order they are added.
const char* const kVehicleColumns[][2] = {
    {"Referencia", "VARCHAR(30)"},    {"Matricula", "VARCHAR(30)"},    {"Chasis", "VARCHAR(50)"},
    {"Marca", "VARCHAR(30)"},         {"Modelo", "VARCHAR(30)"},       {"Tipo", "VARCHAR(30)"},
    {"Estado", "VARCHAR(30)"},        {"Carroceria", "VARCHAR(50)"},   {"Cilindrada", "VARCHAR(50)"},
    {"Potencia", "VARCHAR(50)"},      {"Combustible", "VARCHAR(50)"},  {"Ano", "VARCHAR(10)"},
    {"Color", "VARCHAR(30)"},         {"Kms", "SINGLE"},               {"Precio", "SINGLE"},
    {"Proveedor", "VARCHAR(100)"},    {"BaseC", "SINGLE"},             {"PorcIvaC", "SINGLE"},
    {"IvaC", "SINGLE"},               {"TotalC", "SINGLE"},            {"FechaC", "VARCHAR(20)"},
    {"Inspeccion", "VARCHAR(50)"},    {"Ficha", "VARCHAR(50)"},        {"PCFirmado", "VARCHAR(50)"},
    {"ImpCirc", "VARCHAR(50)"},       {"Transferencia", "VARCHAR(50)"}, {"Informe", "VARCHAR(100)"},
    {"Documentacion", "VARCHAR(100)"}, {"Observaciones", "VARCHAR(255)"}, {"Responsable", "VARCHAR(100)"},
    {"Cliente", "VARCHAR(100)"},      {"RealizaT", "VARCHAR(100)"},    {"ImporteDoc", "SINGLE"},
    {"FPagoT", "VARCHAR(20)"},        {"FGestoria", "VARCHAR(20)"},    {"FEntregaPrev", "VARCHAR(20)"},
    {"FEntregaDef", "VARCHAR(20)"},   {"Expediente", "VARCHAR(50)"},   {"Factura", "VARCHAR(50)"},
    {"Contrato", "VARCHAR(50)"},      {"BaseV", "SINGLE"},             {"PorcIvaV", "SINGLE"},
    {"IvaV", "SINGLE"},               {"TotalV", "SINGLE"},            {"Vendedor", "VARCHAR(100)"},
    {"Vendido", "INT"},
};

}  // namespace

void Crea_Tabla_Vehiculos() {
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    // On a file that has the table this fails and the loop below still runs, so a table with fewer
    // columns is completed. ID is a plain number with no key and no counter: nothing in this
    // statement numbers the vehicles or keeps an ID from repeating.
    upgrade::Run(ventas, QStringLiteral("CREATE TABLE Vehiculos (ID Long)"));
    // The first pair gives "ALTER TABLE Vehiculos ADD COLUMN Referencia VARCHAR(30)". A column
    // already there keeps its type, even when the list names another.
    for (const auto& column : kVehicleColumns)
        upgrade::Run(ventas, QStringLiteral("ALTER TABLE Vehiculos ADD COLUMN %1 %2")
                           .arg(QLatin1String(column[0]), QLatin1String(column[1])));
    upgrade::Run(ventas, QStringLiteral("CREATE TABLE Extras_Pred (nombre VARCHAR(50))"));
    upgrade::Run(ventas, QStringLiteral("CREATE TABLE Extras(ID LONG, nombre VARCHAR(50))"));
    ventas.Close();

    // Estado is normally there already as the repair-order states (with a
    // wider name); its statement then fails and changes nothing.
    ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    for (const char* list : {"Tipo", "Estado", "Carroceria", "Cilindrada", "Potencia", "Combustible"})
        upgrade::Run(ventas, QStringLiteral("CREATE TABLE %1 (nombre VARCHAR(30))").arg(QLatin1String(list)));
    ventas.Close();
    // A repeated run leaves the errors of the statements that failed; they are cleared here, along
    // with any the caller had pending.
    db::Err::Clear();
}

}  // namespace esquema
