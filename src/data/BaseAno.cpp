/*
 * Defines the database that holds one year's documents and creates it, or completes it when the
 * file is already there. A single list of statements serves both cases: a missing file is built
 * from it in full, while an existing one has the same list run over it and gains what it lacks.
 * Either way Pone_Al_Dia_Ano runs after the tables, within the same creation or transaction. The
 * indexes are a separate list, applied to a database the caller has already opened.
 */
#include "data/BaseAno.h"

#include "common/Basico.h"
#include "data/Indices.h"
#include "data/PuestaAlDia.h"
#include "data/YearlyFiles.h"
#include "platform/db/Creation.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"

#include <QDate>

namespace Basico {

namespace {

// Shared by the eight Gral tables, so a change here alters all of them, but only where the table
// is created: CREATE TABLE fails on a table that exists and leaves its columns alone. Files
// already in use get a new column through a yearly step.
const char* const kHeaderColumns =
    "(Numero Long, Fecha Date, CodCli VarChar(50), Cliente VarChar(100), TotalMon1 Single, "
    "TotalMon2 Single, Iva Single, RecEq Single, Importe Single, Pago Memo, Observaciones Memo, "
    "Envio VarChar(15), Retencion Single, Tipo VarChar(50), Marca VarChar(50), Modelo VarChar(50), "
    "NSerie VarChar(50), Averia Memo, Reparacion Memo, DNI VarChar(50), Calle VarChar(150), "
    "Población VarChar(50), Provincia VarChar(50), CPostal VarChar(50), Tfno VarChar(30), "
    "EMail VARCHAR(100), Motor VarChar(50), Chasis VarChar(50), Tecnico VARCHAR(100), "
    "CCC VARCHAR(50), Estado VARCHAR(50), CProv VARCHAR(50), Serie VARCHAR(30), Franquicia FLOAT, "
    "Color VARCHAR(20), Dto VARCHAR(20), FEntrega VARCHAR(8), FacturarA VARCHAR(100), "
    "Aseguradora VARCHAR(100), Poliza VARCHAR(100), RefSiniestro VARCHAR(100), "
    "FactAseguradora INT, FCobro VARCHAR(8))";

// Quantities, prices and totals are text here, whereas the labour columns below hold them as
// Single, so code that adds up both kinds has to convert these first. Numero with Serie ties a
// line to its header.
const char* const kLineColumns =
    "(Numero Long, CBarras VarChar(50), Concepto Memo, Cantidad VarChar(15), PVPMon1 VarChar(15), "
    "PVPMon2 VarChar(15), Dto VarChar(10), TotalMon1 VarChar(15), TotalMon2 VarChar(15), "
    "Serie VARCHAR(30), NSerie VARCHAR(50), Tasa SINGLE, iOrden INT)";

const char* const kLabourColumns =
    "(Numero Long, Nombre Memo, Horas Single, Precio Single, Dto Single, Total Single, "
    "Tecnico VARCHAR(50), Serie VARCHAR(30), Tasa SINGLE, iOrden INT)";

QString CreateTable(const char* table, const char* columns) {
    // The column lists are read as UTF-8 because "Población" has an accent; read as Latin-1, that
    // column would get a different name. The table names are plain ASCII.
    return QStringLiteral("Create Table ") + QLatin1String(table) + QString::fromUtf8(columns);
}

}  // namespace

// Gives 32 statements: 8 Gral, 8 Det and 8 Obra tables, Certificados with its index, and the 6
// tables at the end.
QStringList YearlyDatabaseStatements() {
    QStringList sql;
    for (const char* kind : {"Fact", "Alb", "Ticket", "Pres", "Reps", "Compras"})
        sql << CreateTable((QByteArray("Gral") + kind).constData(), kHeaderColumns);
    // The index must follow its table. It lets a number repeat with different plates, but not
    // twice with the same one.
    sql << QStringLiteral("CREATE TABLE Certificados (Numero Int,Fecha VARCHAR(10),Matricula varchar(50))")
        << QStringLiteral("CREATE Unique INDEX indice  ON Certificados(Numero,Matricula)");
    for (const char* kind : {"ACompra", "Peds"})
        sql << CreateTable((QByteArray("Gral") + kind).constData(), kHeaderColumns);
    for (const char* kind : {"Fact", "Alb", "Ticket", "Pres", "Reps", "Compras", "ACompra", "Peds"})
        sql << CreateTable((QByteArray("Det") + kind).constData(), kLineColumns);
    for (const char* kind : {"Fact", "Alb", "Ticket", "Pres", "Reps", "Compras", "ACompra", "Peds"})
        sql << CreateTable((QByteArray("Obra") + kind).constData(), kLabourColumns);
    // Recibos keeps its dates as Date, while the other tables of this group keep theirs as text of
    // eight characters.
    sql << CreateTable("Recibos",
                       "(Numero Long, Localidad VarChar(50), Importe Single, Vencimiento Date, "
                       "Expedicion Date, Concepto VarChar(255), Cuenta VarChar(50), "
                       "Pagador VarChar(255), FPago VARCHAR(50))")
        << QStringLiteral("CREATE TABLE Movimientos(ID LONG, Numero LONG, Fecha VARCHAR(8), "
                          "Concepto VARCHAR(255), Cantidad SINGLE, Entrada INT, Banco VARCHAR(50))")
        << QStringLiteral("CREATE TABLE Saldo(Fecha VARCHAR(8), Saldo SINGLE, Banco VARCHAR(50))")
        << QStringLiteral("CREATE TABLE Vencimientos(ID LONG, Corrector INT, Fecha VARCHAR(8), "
                          "Importe SINGLE, Nombre_Form VARCHAR(30), Serie VARCHAR(30))")
        << QStringLiteral("CREATE TABLE Cobros(ID LONG, Corrector INT, Fecha VARCHAR(8), "
                          "Banco VARCHAR(50), Importe SINGLE, Nombre_Form VARCHAR(30), "
                          "Serie VARCHAR(30))")
        << QStringLiteral("CREATE TABLE Cita(ID LONG, NSerie VARCHAR(50), Tipo VARCHAR(50), "
                          "Marca VARCHAR(50), Modelo VARCHAR(50), Chasis VARCHAR(50), "
                          "Color VARCHAR(20), Motivo MEMO, Reparacion MEMO, Nombre VARCHAR(150), "
                          "CIF VARCHAR(50), Direccion VARCHAR(150), Poblacion VARCHAR(50), "
                          "Provincia VARCHAR(50), CPostal VARCHAR(10), Telefono VARCHAR(50), "
                          "EMail VARCHAR(50), Tecnico VARCHAR(100), Nota MEMO, Fecha VARCHAR(8), "
                          "Hora VARCHAR(4), Duracion LONG)");
    return sql;
}

void Indices_Base_Ano(db::Database& base) {
    // Built on the first call and reused for every later file: 7 indexes for each of 8 kinds, plus
    // 3, makes 59.
    static const QList<Indices::Indice> list = [] {
        QList<Indices::Indice> l;
        for (const char* kind : {"Fact", "Alb", "Ticket", "Pres", "Reps", "Compras", "ACompra", "Peds"}) {
            const QString k = QLatin1String(kind);
            l << Indices::Indice{QStringLiteral("Gral") + k, QStringLiteral("Numero, Serie")}
              << Indices::Indice{QStringLiteral("Gral") + k, QStringLiteral("CodCli")}
              << Indices::Indice{QStringLiteral("Gral") + k, QStringLiteral("NSerie")}
              << Indices::Indice{QStringLiteral("Gral") + k, QStringLiteral("Fecha")}
              << Indices::Indice{QStringLiteral("Gral") + k, QStringLiteral("Envio, Serie")}
              << Indices::Indice{QStringLiteral("Det") + k, QStringLiteral("Numero, Serie")}
              << Indices::Indice{QStringLiteral("Obra") + k, QStringLiteral("Numero, Serie")};
        }
        l << Indices::Indice{QStringLiteral("Vencimientos"), QStringLiteral("ID, Corrector")}
          << Indices::Indice{QStringLiteral("Cobros"), QStringLiteral("ID, Corrector")}
          << Indices::Indice{QStringLiteral("Cobros"), QStringLiteral("Fecha")};
        return l;
    }();
    Indices::Crea(base, list);
}

void Crea_Base_Ano(int ano) {
    const QString path = Ruta_Fichero(yearly::FileName(ano));
    // A new file appears with all its tables at once, or not at all; it has
    // every yearly step, and its header records them all.
    const bool created = !files::Exists(path) && db::CreateComplete(path, [](db::Database& base) {
        // In a new file no table can exist yet, so any failed statement is a real one and ends the
        // creation.
        for (const QString& sql : YearlyDatabaseStatements())
            if (!base.Execute(sql)) return false;
        return Pone_Al_Dia_Ano(base);
    });
    // Creation may also have failed; with no file on disk there is then nothing to complete.
    if (!created && files::Exists(path)) {
        // An existing file (of an earlier version, or left without tables)
        // gets the tables and the yearly steps it lacks, together.
        db::Database base = db::Database::Open(path);
        if (base.IsOpen()) {
            const bool inTransaction = base.BeginTrans();
            // Results are ignored because a statement fails for each table already present, and
            // the rest must still run.
            for (const QString& sql : YearlyDatabaseStatements()) base.Execute(sql);
            Pone_Al_Dia_Ano(base);
            // Without a transaction the changes were made directly, and there is nothing to
            // commit.
            if (inTransaction && !base.CommitTrans()) base.Rollback();
        }
        base.Close();
    }
    // Clears what the expected failures may have left, so that a later check of db::Err does not
    // take them for its own.
    db::Err::Clear();
}

void Crea_Base_Ano_Actual() {
    // The year comes from this computer's clock.
    Crea_Base_Ano(QDate::currentDate().year());
}

}  // namespace Basico
