// Upgrade steps on the yearly databases: the tables and columns that
// yearly files made by earlier versions lack. The work on one file is the
// function ending in _Ano, which the yearly catch-up
// (PuestaAlDia.cpp) runs on every file that lacks it; the step of the same
// name walks its own range of years with it. A statement that fails is
// skipped (a column or table already there changes nothing).

#include "data/Actualizacion.h"

#include "common/Basico.h"
#include "data/Upgrade.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"

using upgrade::Run;

// ObraPeds is not in the list because Tablas_Pedidos_Ano already creates it with a Memo Nombre.
// ObraACompra is, since Bancos_Y_Compras_Ano creates its Nombre with 50 characters.
void actualizacion::Amplia_Texto_Mano_Obra_Ano(db::Database& base) {
    for (const char* table : {"ObraPres", "ObraReps", "ObraAlb", "ObraFact", "ObraACompra", "ObraCompras"}) {
        upgrade::RebuildAsMemo(base, QLatin1String(table), {QStringLiteral("Nombre")}, QStringLiteral("Puente"));
        upgrade::Yield();
    }
}

void actualizacion::Amplia_Texto_Mano_Obra() {
    upgrade::ForEachYear(2000, upgrade::CurrentYear(), &Amplia_Texto_Mano_Obra_Ano, false);
    // Skipped statements may leave an error behind; it is cleared so that the caller does not take
    // it for a failure of its own.
    db::Err::Clear();
}

// Receipts stored before the column existed have Null in FPago, not an empty text.
void actualizacion::Forma_Pago_Recibos_Ano(db::Database& base) {
    Run(base, QStringLiteral("ALTER TABLE Recibos ADD COLUMN FPago VARCHAR(50)"));
}

// The range starts at the first year given by Basico, not at a fixed year as in some other steps.
void actualizacion::Introduce_Forma_Pago_Recibos() {
    upgrade::ForEachYear(Basico::Devuelve_Primer_Ano(), upgrade::CurrentYear(), &Forma_Pago_Recibos_Ano);
    db::Err::Clear();
}

// The columns have to be added before the updates, which both read and write Nombre_Form. A second
// run finds the columns there and changes only rows whose Nombre_Form is still Null.
void actualizacion::Tipo_Vencimientos_Ano(db::Database& base) {
    Run(base, QStringLiteral("ALTER TABLE Vencimientos ADD COLUMN Nombre_Form VARCHAR(30)"));
    Run(base, QStringLiteral("ALTER TABLE Cobros ADD COLUMN Nombre_Form VARCHAR(30)"));
    // Only rows that do not name their kind yet take it from their sign.
    for (const char* table : {"Vencimientos", "Cobros"}) {
        // A row with Corrector 1 becomes 'Fact' and one with -1 becomes 'Compras'. A row already
        // marked 'ACompra' keeps its mark although its sign is -1 too, and a row with another
        // Corrector stays Null.
        Run(base, QStringLiteral("UPDATE %1 SET Nombre_Form = 'Fact' WHERE Corrector = 1 AND Nombre_Form IS NULL")
                      .arg(QLatin1String(table)));
        Run(base, QStringLiteral("UPDATE %1 SET Nombre_Form = 'Compras' WHERE Corrector = -1 AND Nombre_Form IS NULL")
                      .arg(QLatin1String(table)));
    }
}

void actualizacion::Introduce_Tipo_Vencimientos() {
    const int year = upgrade::CurrentYear();
    // The range reaches five years ahead: in 2024 it runs from 1924 to 2029.
    upgrade::ForEachYear(year - 100, year + 5, &Tipo_Vencimientos_Ano);
    db::Err::Clear();
}

// Works the other way round from Tipo_Vencimientos_Ano: here the kind decides the sign. It
// therefore needs the Nombre_Form column, and has to come after that step. A 'Compras' row with
// Corrector 1 ends with -1, while rows of another kind or none keep their sign. Cobros is not
// touched. The values are fixed, so repeating the step gives the same result.
void actualizacion::Corrige_Signo_Vencimientos_Ano(db::Database& base) {
    Run(base, QStringLiteral("UPDATE Vencimientos SET Corrector = 1 WHERE Nombre_Form = 'Fact'"));
    Run(base, QStringLiteral("UPDATE Vencimientos SET Corrector = 1 WHERE Nombre_Form = 'Alb'"));
    Run(base, QStringLiteral("UPDATE Vencimientos SET Corrector = -1 WHERE Nombre_Form = 'ACompra'"));
    Run(base, QStringLiteral("UPDATE Vencimientos SET Corrector = -1 WHERE Nombre_Form = 'Compras'"));
}

void actualizacion::Corrige_Signo_Vencimientos() {
    const int year = upgrade::CurrentYear();
    upgrade::ForEachYear(year - 100, year + 5, &Corrige_Signo_Vencimientos_Ano);
    db::Err::Clear();
}

// The three tables are created by separate statements, so one that already exists does not keep
// the others from being made. An existing table keeps the columns it has. CProv, Franquicia,
// FEntrega and Serie are not part of GralPeds here; Documento_Proveedor_Ano, Franquicia_Ano,
// Fecha_Entrega_Ano and Series_Ano add them and so have to run later.
void actualizacion::Tablas_Pedidos_Ano(db::Database& base) {
    Run(base, QStringLiteral(
        "Create Table GralPeds(Numero Long, Fecha Date, CodCli VarChar(50), Cliente VarChar(100), "
        "TotalMon1 Single, TotalMon2 Single, Iva Single, RecEq Single, Importe Single, Pago Memo, "
        "Observaciones Memo, Envio VarChar(15), Retencion Single, Tipo VarChar(50), Marca VarChar(50), "
        "Modelo VarChar(50), NSerie VarChar(50), Averia Memo, Reparacion Memo, DNI VarChar(50), "
        "Calle VarChar(150), Población VarChar(50), Provincia VarChar(50), CPostal VarChar(50), "
        "Tfno VarChar(30), Motor VarChar(50), Chasis VarChar(50), Tecnico VARCHAR(100), "
        "CCC VARCHAR(50), Estado VARCHAR(50))"));
    // Quantities, prices and totals of the lines are texts here, while the totals in GralPeds are
    // Single; code that compares the two has to convert.
    Run(base, QStringLiteral(
        "Create Table DetPeds(Numero Long, CBarras VarChar(50), Concepto Memo, Cantidad VarChar(15), "
        "PVPMon1 VarChar(15), PVPMon2 VarChar(15), Dto VarChar(10), TotalMon1 VarChar(15), "
        "TotalMon2 VarChar(15))"));
    Run(base, QStringLiteral(
        "Create Table ObraPeds(Numero Long, Nombre Memo, Horas Single, Precio Single, Dto Single, "
        "Total Single)"));
}

void actualizacion::Crea_Tablas_Pedidos() {
    upgrade::ForEachYear(1900, upgrade::CurrentYear(), &Tablas_Pedidos_Ano);
    db::Err::Clear();
}

// GralPeds must exist by now to get its column. GralACompra as made by Bancos_Y_Compras_Ano
// already has CProv, so its statement fails and the loop goes on to GralCompras.
void actualizacion::Documento_Proveedor_Ano(db::Database& base) {
    for (const char* table : {"GralPres", "GralAlb", "GralReps", "GralFact", "GralPeds", "GralACompra", "GralCompras"})
        Run(base, QStringLiteral("ALTER TABLE %1 ADD COLUMN CProv VARCHAR(50)").arg(QLatin1String(table)));
}

void actualizacion::Introduce_Documento_Proveedor() {
    upgrade::ForEachYear(1900, upgrade::CurrentYear(), &Documento_Proveedor_Ano);
    db::Err::Clear();
}

// The order of the tables matters because of the early return: without ObraPeds, the tables
// ObraACompra and ObraCompras after it get no column. Tablas_Pedidos_Ano, which creates ObraPeds,
// therefore has to come first.
bool actualizacion::Tecnico_Mano_Obra_Ano(db::Database& base) {
    // Stops at its first failing statement; false then.
    for (const char* table : {"ObraPres", "ObraAlb", "ObraReps", "ObraFact", "ObraPeds", "ObraACompra", "ObraCompras"})
        if (!Run(base, QStringLiteral("ALTER TABLE %1 ADD COLUMN Tecnico VARCHAR(50)").arg(QLatin1String(table))))
            return false;
    // Reached only when the column was added to all seven tables in this run.
    return true;
}

void actualizacion::Introduce_Tecnico_Mano_Obra() {
    // This step stops at its first failing statement: no later statement of
    // the file and no later file is touched.
    for (const yearly::File& file : yearly::Existing(1900, upgrade::CurrentYear())) {
        db::Database base = upgrade::Open(file.path);
        // A file that cannot be opened ends the walk just as a failing statement does, so later
        // years are left for another run.
        if (!base.IsOpen()) return;
        const bool ok = Tecnico_Mano_Obra_Ano(base);
        // Closed before the result is tested, so the file does not stay open when the step stops.
        base.Close();
        if (!ok) return;
    }
}

void actualizacion::Certificados_Ano(db::Database& base) {
    Run(base, QStringLiteral("CREATE TABLE Certificados (Numero Int,Fecha VARCHAR(10),Matricula varchar(50))"));
    // The pair is unique, not the number alone: Numero 5 may stand with two different values of
    // Matricula, but not twice with the same one. The table has to exist first, and rows that
    // already repeat a pair would make the index fail.
    Run(base, QStringLiteral("CREATE Unique INDEX indice  ON Certificados(Numero,Matricula)"));
}

void actualizacion::Crea_Tabla_Certificados() {
    // The current year's file only, and never created here.
    db::Database base = upgrade::OpenData(yearly::FileName(upgrade::CurrentYear()));
    // Calls the per-file work directly instead of through ForEachYear, since a single file is
    // concerned.
    Certificados_Ano(base);
    base.Close();
    db::Err::Clear();
}

// Unlike CProv, this column also goes to GralTicket. Each table has a statement of its own, so a
// missing table costs only its own column. Documents already stored have Null in Franquicia, which
// readers must tell from 0.
void actualizacion::Franquicia_Ano(db::Database& base) {
    db::Err::Clear();
    Run(base, QStringLiteral("ALTER TABLE GralFact ADD COLUMN Franquicia FLOAT"));
    Run(base, QStringLiteral("ALTER TABLE GralACompra ADD COLUMN Franquicia FLOAT"));
    Run(base, QStringLiteral("ALTER TABLE GralAlb ADD COLUMN  Franquicia FLOAT"));
    Run(base, QStringLiteral("ALTER TABLE GralPeds ADD COLUMN Franquicia FLOAT"));
    Run(base, QStringLiteral("ALTER TABLE GralPres ADD COLUMN Franquicia FLOAT"));
    Run(base, QStringLiteral("ALTER TABLE GralReps ADD COLUMN Franquicia FLOAT"));
    Run(base, QStringLiteral("ALTER TABLE GralTicket ADD COLUMN Franquicia FLOAT"));
    Run(base, QStringLiteral("ALTER TABLE GralCompras ADD COLUMN Franquicia FLOAT"));
}

void actualizacion::Introduce_Franquicia() {
    const int year = upgrade::CurrentYear();
    upgrade::ForEachYear(year + 100, year - 100, &Franquicia_Ano);
    db::Err::Clear();
}

// The kinds complete the table names: "Ticket" gives GralTicket. FEntrega is a text of 8
// characters, unlike Fecha in GralPeds, which is a Date, so the two cannot be compared directly.
void actualizacion::Fecha_Entrega_Ano(db::Database& base) {
    for (const char* kind : {"Ticket", "Alb", "Fact", "Reps", "Pres", "Peds", "ACompra", "Compras"})
        Run(base, QStringLiteral("ALTER TABLE Gral%1 ADD COLUMN FEntrega VARCHAR(8)").arg(QLatin1String(kind)));
}

void actualizacion::Introduce_Fecha_Entrega() {
    const int year = upgrade::CurrentYear();
    // A hundred years each way: in 2024 the range is 1924 to 2124, so files dated ahead are
    // covered too.
    upgrade::ForEachYear(year - 100, year + 100, &Fecha_Entrega_Ano);
    db::Err::Clear();
}

void actualizacion::Averia_Reparaciones_Ano(db::Database& base) {
    for (const char* kind : {"Pres", "Alb", "Reps", "Fact", "Peds", "ACompra", "Compras", "Ticket"}) {
        // Both columns are handed over in one call, so a table goes through a single rebuild for
        // the two.
        upgrade::RebuildAsMemo(base, QStringLiteral("Gral") + QLatin1String(kind),
                               {QStringLiteral("Averia"), QStringLiteral("Reparacion")}, QStringLiteral("Prov"));
        upgrade::Yield();
    }
}

void actualizacion::Amplia_Texto_Averia_Reparaciones() {
    // Goes ten years past the current one, unlike Amplia_Texto_Mano_Obra, which ends at the
    // current year.
    upgrade::ForEachYear(Basico::Devuelve_Primer_Ano(), upgrade::CurrentYear() + 10, &Averia_Reparaciones_Ano,
                         false);
    db::Err::Clear();
}
