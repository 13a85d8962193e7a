/*
 * Builds databases in their old layout and reads back what an upgrade made of them. Writing goes
 * through Build(), which runs its statements in one transaction of the data layer; RawExec() goes
 * round that layer. Reading mostly goes through Rows(), which turns each row into "column=value"
 * texts, and Field() cuts the value out again for the functions that list names and types. No
 * connection is kept between calls, so each look at a file sees what was last committed to it.
 */
#include "data/UpgradeFixtures.h"

#include "platform/db/Database.h"
#include "platform/files/Paths.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

namespace fixtures {

namespace {

// The bracket is left open: each CREATE TABLE adds its own extra columns, if it has them, and then
// closes it. kOldLines and kOldLabour work the same way.
const char* const kOldHeader =
    "(Numero Long, Fecha Date, Cliente VarChar(100), TotalMon1 Single, TotalMon2 Single, Iva Single, "
    "RecEq Single, Importe Single, Pago Memo, Observaciones Memo, Envio VarChar(15), Retencion Single, "
    "Tipo VarChar(50), Marca VarChar(50), Modelo VarChar(50), NSerie VarChar(50), Averia VarChar(255), "
    "Reparacion VarChar(255), DNI VarChar(50), Calle VarChar(150), Población VarChar(50), "
    "Provincia VarChar(50), CPostal VarChar(50), Tfno VarChar(30)";
const char* const kOldLines =
    "(Numero Long, CBarras VarChar(50), Concepto Memo, Cantidad VarChar(15), PVPMon1 VarChar(15), "
    "PVPMon2 VarChar(15), Dto VarChar(10), TotalMon1 VarChar(15), TotalMon2 VarChar(15)";
const char* const kOldLabour =
    "(Numero Long, Nombre VarChar(50), Horas Single, Precio Single, Dto Single, Total Single";

// Runs `work` on a read-only raw connection.
template <class F>
void WithRaw(const QString& path, F work) {
    // Starts as null because sqlite3_close() accepts null, and it is called even after a failed
    // open, which can still leave a handle to release.
    sqlite3* raw = nullptr;
    const QByteArray name = files::FindExisting(path).toUtf8();
    // Without SQLITE_OPEN_CREATE a missing file fails to open instead of appearing as a new empty
    // one; `work` is then skipped.
    if (sqlite3_open_v2(name.constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) work(raw);
    sqlite3_close(raw);
}

// A file that cannot be opened and a query that does not compile both give an empty list, the same
// as a query without results.
QList<QStringList> Rows(const QString& path, const QString& sql) {
    QList<QStringList> rows;
    WithRaw(path, [&](sqlite3* raw) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) return;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                // The marker keeps Null apart from an empty text, which would otherwise look the
                // same in a dump. The text is copied at once, since SQLite's pointer does not
                // outlast the next step.
                const QString value =
                    sqlite3_column_type(st, i) == SQLITE_NULL
                        ? QStringLiteral("<null>")
                        : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                row << QString::fromUtf8(sqlite3_column_name(st, i)) + "=" + value;
            }
            rows << row;
        }
        sqlite3_finalize(st);
    });
    return rows;
}

// Takes everything after the first '=', so a value with one of its own stays whole: "Concepto=a=b"
// gives "a=b". An index past the end gives an empty string.
QString Field(const QStringList& row, int index) {
    return row.value(index).section('=', 1);
}

}  // namespace

void Build(const QString& path, const QStringList& statements) {
    db::Database base = files::Exists(path) ? db::Database::Open(path) : db::Database::Create(path);
    ASSERT_TRUE(base.IsOpen()) << path.toStdString();
    // The commit is reached only when every statement has succeeded. A failed ASSERT leaves this
    // function, but the calling test goes on.
    ASSERT_TRUE(base.BeginTrans());
    for (const QString& sql : statements)
        ASSERT_TRUE(base.Execute(sql)) << sql.toStdString() << ": " << db::Err::Description().toStdString();
    ASSERT_TRUE(base.CommitTrans());
    base.Close();
}

void RawExec(const QString& path, const QString& sql) {
    sqlite3* raw = nullptr;
    const QByteArray name = files::FindExisting(path).toUtf8();
    ASSERT_EQ(sqlite3_open_v2(name.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, &message);
    // Copied first, because the message belongs to SQLite and is released on the next line. The
    // result is asserted only after the close, so a bad statement does not leave the connection
    // open.
    const std::string error = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(raw);
    ASSERT_EQ(rc, SQLITE_OK) << error;
}

void OldYearlyFile(const QString& path, bool rows) {
    QStringList sql;
    const QString header = QString::fromUtf8(kOldHeader);
    for (const char* kind : {"Fact", "Alb", "Pres", "Reps"})
        sql << QStringLiteral("CREATE TABLE Gral%1 %2)").arg(kind, header);
    // Columns that no upgrade adds to these two were there from the start.
    sql << QStringLiteral("CREATE TABLE GralTicket %1, CodCli VarChar(50), Motor VarChar(50), "
                          "Chasis VarChar(50), Tecnico VARCHAR(100), CCC VARCHAR(50), Estado VARCHAR(50), "
                          "CProv VARCHAR(50))").arg(header)
        << QStringLiteral("CREATE TABLE GralCompras %1, CodCli VarChar(50), Motor VarChar(50), "
                          "Chasis VarChar(50), Tecnico VARCHAR(100))").arg(header);
    for (const char* kind : {"Fact", "Alb", "Pres", "Reps", "Compras"})
        sql << QStringLiteral("CREATE TABLE Det%1 %2)").arg(kind, QString::fromUtf8(kOldLines));
    sql << QStringLiteral("CREATE TABLE DetTicket %1, NSerie VARCHAR(50))").arg(QString::fromUtf8(kOldLines));
    for (const char* kind : {"Fact", "Alb", "Pres", "Reps", "Compras"})
        sql << QStringLiteral("CREATE TABLE Obra%1 %2)").arg(kind, QString::fromUtf8(kOldLabour));
    sql << QStringLiteral("CREATE TABLE ObraTicket %1, Tecnico VARCHAR(50))").arg(QString::fromUtf8(kOldLabour))
        << QStringLiteral("CREATE TABLE Recibos (Numero Long, Localidad VarChar(50), Importe Single, "
                          "Vencimiento Date, Expedicion Date, Concepto VarChar(255), Cuenta VarChar(50), "
                          "Pagador VarChar(255))")
        << QStringLiteral("CREATE TABLE Movimientos (ID LONG, Numero LONG, Fecha VARCHAR(8), "
                          "Concepto VARCHAR(255), Cantidad SINGLE, Entrada INT)")
        << QStringLiteral("CREATE TABLE Vencimientos (ID LONG, Corrector INT, Fecha VARCHAR(8), Importe SINGLE)")
        << QStringLiteral("CREATE TABLE Cobros (ID LONG, Corrector INT, Fecha VARCHAR(8), Banco VARCHAR(50), "
                          "Importe SINGLE)");
    if (rows) {
        // Invoice 7 has a line, labour, a due date and a payment, and repair 3 has labour, so
        // links between tables can be checked after an upgrade. Due date 9 carries Corrector -1:
        // the ladder test expects it to come out marked "Compras".
        sql << QStringLiteral("INSERT INTO GralFact (Numero, Cliente, Averia, Reparacion, TotalMon1) "
                              "VALUES (7, 'Talleres Ruiz', 'Ruido en la dirección', 'Cambiar rótula', 120.5)")
            << QStringLiteral("INSERT INTO GralReps (Numero, Cliente, Averia) VALUES (3, 'Ana', 'No arranca')")
            << QStringLiteral("INSERT INTO DetFact (Numero, CBarras, Concepto, Cantidad) "
                              "VALUES (7, 'R-1', 'Rótula', '2')")
            << QStringLiteral("INSERT INTO ObraFact (Numero, Nombre, Horas) VALUES (7, 'Alineado', 1.5)")
            << QStringLiteral("INSERT INTO ObraReps (Numero, Nombre, Horas) VALUES (3, 'Diagnosis', 0.5)")
            << QStringLiteral("INSERT INTO Vencimientos (ID, Corrector, Fecha, Importe) VALUES (7, 1, '20260110', 120.5)")
            << QStringLiteral("INSERT INTO Vencimientos (ID, Corrector, Fecha, Importe) VALUES (9, -1, '20260111', 40)")
            << QStringLiteral("INSERT INTO Cobros (ID, Corrector, Fecha, Banco, Importe) "
                              "VALUES (7, 1, '20260112', 'Caja', 120.5)");
    }
    Build(path, sql);
}

void OldVehicleFile(const QString& path) {
    Build(path, {QStringLiteral("Create Table Aparatos(NSerie VarChar(50), Marca VarChar(50), Modelo VarChar(50), "
                                "Tipo VarChar(50), Cliente VarChar(150), Chasis VARCHAR(50), Motor VARCHAR(50))"),
                 QStringLiteral("INSERT INTO Aparatos (NSerie, Marca) VALUES ('1234-BCD', 'Seat')")});
}

QStringList Tables(const QString& path) {
    QStringList names;
    for (const QStringList& row :
         Rows(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")))
        names << Field(row, 0);
    return names;
}

// Names come in the table's own column order; a table that does not exist gives an empty list. The
// name is pasted between single quotes, so it must not contain one.
QStringList Columns(const QString& path, const QString& table) {
    QStringList names;
    for (const QStringList& row : Rows(path, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)))
        names << Field(row, 0);
    return names;
}

QString DeclaredType(const QString& path, const QString& table, const QString& column) {
    for (const QStringList& row :
         Rows(path, QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(table)))
        if (Field(row, 0).compare(column, Qt::CaseInsensitive) == 0) return Field(row, 1);
    return QString();
}

QVariant Value(const QString& path, const QString& sql) {
    // Through the data layer: text columns compare with its own collation.
    db::Database base = db::Database::Open(files::FindExisting(path));
    const QVariant value = base.Scalar(sql);
    base.Close();
    // Clears what a failing query may have left, so that later error checks do not see it.
    db::Err::Clear();
    return value.isNull() ? QVariant() : value;
}

QString Dump(const QString& path, const QStringList& skipTables) {
    QString out;
    for (const QString& table : Tables(path)) {
        // The ladder test leaves out Actualizacion this way, because the version stored there
        // moves between passes while the rest must stay the same.
        if (skipTables.contains(table)) continue;
        QStringList columns;
        for (const QStringList& row :
             Rows(path, QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(table)))
            columns << Field(row, 0) + " " + Field(row, 1);
        columns.sort();
        QStringList lines;
        // Taken by value because the row is sorted in place. Each entry carries its column name,
        // so "Numero=3", "Cliente=Ana" becomes "Cliente=Ana|Numero=3" and no value loses its
        // column.
        for (QStringList row : Rows(path, QStringLiteral("SELECT * FROM \"%1\"").arg(table))) {
            row.sort();
            lines << row.join(QStringLiteral("|"));
        }
        // Sorting takes out the order of storage but keeps duplicates, so a row copied twice still
        // changes the dump.
        lines.sort();
        out += table + ": " + columns.join(QStringLiteral(", ")) + "\n  " + lines.join(QStringLiteral("\n  ")) + "\n";
    }
    return out;
}

}  // namespace fixtures
