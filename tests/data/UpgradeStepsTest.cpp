// Upgrade steps one by one: which yearly files each visits, what it moves,
// and the seed rows and data of the master database.

#include "data/BaseAno.h"
#include "data/UpgradeFixtures.h"
#include "platform/db/Database.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QDate>
#include <QFile>
#include <functional>

namespace {

// Runs single upgrade steps of the main window on database files built in the test folder and
// checks what they leave behind. A test lays down yearly files or Ventas.mdb in an old layout,
// calls the steps directly on MDIPrinc(), and then reads columns, declared types, values or whole
// dumps back through the fixtures helpers. Snapshots must be taken before the step, since the step
// changes the files in place. Several tests run a step twice to show that a repeat neither
// duplicates nor overwrites. The current year is read once at start-up, so file names and
// expectations agree even if midnight passes during the run.
const int kYear = QDate::currentDate().year();

class UpgradeStepsTest : public TestEnv {
protected:
    // Year(2003) gives the path of 2003.mdb in the test folder; the file need not exist yet.
    QString Year(int year) const { return PathOf(QString::number(year) + ".mdb"); }
};

// Table-driven: for one step at a time, the years whose file shows the change are collected and
// compared with the expected list. A year visited wrongly therefore fails just as a year left out
// does.
TEST_F(UpgradeStepsTest, EachStepWalksItsOwnYears) {
    // Gaps before the current year: the unbroken run is the current year alone.
    const QList<int> years = {2003, 2005, kYear, kYear + 1};
    // Gaps do not end this walk: 2004 is missing, yet 2003 still counts. Only the file of the year
    // ahead is left out.
    const QList<int> upToNow = {2003, 2005, kYear};
    const QList<int> all = years;
    const QList<int> run = {kYear};
    // Starts from the same unbroken run but also takes the file of next year, while 2003 and 2005
    // stay out.
    const QList<int> runAndAhead = {kYear, kYear + 1};

    // The inner lambda copies the two pointers, not the texts. That holds because the callers pass
    // string literals, which outlive the lambdas; a pointer into a temporary string would dangle
    // by the time the check runs.
    auto has = [](const char* table, const char* column) {
        return [=](const QString& path) { return fixtures::Columns(path, table).contains(column); };
    };
    // For steps that rebuild a column under its old name, presence proves nothing. The rebuilt
    // column is added again and so ends up last, which is what this looks for. The table must
    // exist in the file, because last() may not be called on an empty list.
    auto last = [](const char* table, const char* column) {
        return [=](const QString& path) { return fixtures::Columns(path, table).last() == column; };
    };
    // One row per step: how to call it, how to tell from a file that it was there, and which years
    // it should reach. The default for the last field lets most rows leave out the extra
    // statements.
    struct Case {
        const char* name;
        std::function<void(FrmMDIPrinc&)> step;
        std::function<bool(const QString&)> changed;
        QList<int> visited;
        QStringList before = {};   // on every file first
    };
    const QList<Case> cases = {
        {"Introduce_Bancos_Y_Compras", [](FrmMDIPrinc& m) { m.Introduce_Bancos_Y_Compras(); }, has("Movimientos", "Banco"), upToNow},
        {"Amplia_Texto_Mano_Obra", [](FrmMDIPrinc& m) { m.Amplia_Texto_Mano_Obra(); }, last("ObraPres", "Nombre"), upToNow},
        {"Introduce_Cuentas_Bancarias", [](FrmMDIPrinc& m) { m.Introduce_Cuentas_Bancarias(); }, has("GralPres", "CCC"), run},
        {"Introduce_Forma_Pago_Recibos", [](FrmMDIPrinc& m) { m.Introduce_Forma_Pago_Recibos(); }, has("Recibos", "FPago"), run},
        {"Introduce_Tipo_Vencimientos", [](FrmMDIPrinc& m) { m.Introduce_Tipo_Vencimientos(); }, has("Cobros", "Nombre_Form"), all},
        {"Crea_Tablas_Pedidos", [](FrmMDIPrinc& m) { m.Crea_Tablas_Pedidos(); }, has("ObraPeds", "Nombre"), upToNow},
        {"Introduce_Documento_Proveedor", [](FrmMDIPrinc& m) { m.Introduce_Documento_Proveedor(); }, has("GralFact", "CProv"), upToNow},
        // This one stops at a missing table: give the files the purchase tables
        // that the steps before it in the ladder create.
        {"Introduce_Tecnico_Mano_Obra", [](FrmMDIPrinc& m) { m.Introduce_Tecnico_Mano_Obra(); }, has("ObraCompras", "Tecnico"), upToNow,
         {"CREATE TABLE ObraPeds (Numero Long, Nombre Memo)", "CREATE TABLE ObraACompra (Numero Long, Nombre Memo)"}},
        {"Crea_Tabla_Certificados", [](FrmMDIPrinc& m) { m.Crea_Tabla_Certificados(); }, has("Certificados", "Numero"), run},
        {"Introduce_Franquicia", [](FrmMDIPrinc& m) { m.Introduce_Franquicia(); }, has("GralTicket", "Franquicia"), all},
        {"Introduce_Fecha_Entrega", [](FrmMDIPrinc& m) { m.Introduce_Fecha_Entrega(); }, has("GralCompras", "FEntrega"), all},
        {"Amplia_Texto_Averia_Reparaciones", [](FrmMDIPrinc& m) { m.Amplia_Texto_Averia_Reparaciones(); }, last("GralAlb", "Reparacion"), runAndAhead},
        {"Introduce_Series", [](FrmMDIPrinc& m) { m.Introduce_Series(); }, has("ObraAlb", "Serie"), upToNow},
    };
    for (const Case& c : cases) {
        for (int year : years) {
            // Starts again from old files for each case. Otherwise a change made by an earlier
            // step could still be there and be counted as a visit of this one.
            QFile::remove(Year(year));
            fixtures::OldYearlyFile(Year(year), false);
            if (!c.before.isEmpty()) fixtures::Build(Year(year), c.before);
        }
        c.step(MDIPrinc());
        // Filled in the order of the years list, so it can be compared directly with the expected
        // lists, which are written in ascending order too.
        QList<int> visited;
        for (int year : years)
            if (c.changed(Year(year))) visited << year;
        // The step's name goes into the message because all cases share one test; a failure does
        // not stop the later cases.
        EXPECT_EQ(visited, c.visited) << c.name;
    }
}

TEST_F(UpgradeStepsTest, RebuiltTextColumnsKeepEveryTextAndBecomeLongTexts) {
    fixtures::OldYearlyFile(Year(kYear));
    const QString path = Year(kYear);
    // 300 characters outside ASCII take 600 bytes in UTF-8, so both a cut text and a wrong
    // re-encoding would show in the comparison further down.
    const QString longText(300, QChar(u'ñ'));
    Basico::Crea_Base_Ano(kYear - 1);   // a reference for the long-text type
    const QString memo = fixtures::DeclaredType(Year(kYear - 1), "ObraFact", "Nombre");
    // The reference file has served once its type is read. Left in place, it would be one more
    // yearly file for the steps to visit.
    QFile::remove(Year(kYear - 1));

    MDIPrinc().Amplia_Texto_Mano_Obra();
    EXPECT_EQ(fixtures::DeclaredType(path, "ObraFact", "Nombre"), memo);
    EXPECT_EQ(fixtures::Columns(path, "ObraFact").last(), "Nombre");
    EXPECT_FALSE(fixtures::Columns(path, "ObraFact").contains("Puente"));
    EXPECT_EQ(fixtures::Value(path, "SELECT Nombre FROM ObraFact WHERE Numero = 7").toString(), "Alineado");
    // Running again keeps a long text as it is.
    fixtures::Build(path, {"UPDATE ObraFact SET Nombre = '" + longText + "'"});
    MDIPrinc().Amplia_Texto_Mano_Obra();
    EXPECT_EQ(fixtures::Value(path, "SELECT Nombre FROM ObraFact WHERE Numero = 7").toString(), longText);

    MDIPrinc().Amplia_Texto_Averia_Reparaciones();
    const QStringList columns = fixtures::Columns(path, "GralFact");
    // Both columns are rebuilt, the fault first and the repair second, so they must be the last
    // two in that order.
    EXPECT_EQ(columns.mid(columns.size() - 2), QStringList({"Averia", "Reparacion"}));
    EXPECT_FALSE(columns.contains("Prov"));
    EXPECT_EQ(fixtures::DeclaredType(path, "GralFact", "Reparacion"), memo);
    EXPECT_EQ(fixtures::Value(path, "SELECT Averia FROM GralFact WHERE Numero = 7").toString(), "Ruido en la dirección");
    EXPECT_EQ(fixtures::Value(path, "SELECT Reparacion FROM GralFact WHERE Numero = 7").toString(), "Cambiar rótula");
    // An empty string would be a valid QVariant, so this fails if the rebuild turns a missing
    // repair text into an empty one.
    EXPECT_FALSE(fixtures::Value(path, "SELECT Reparacion FROM GralReps WHERE Numero = 3").isValid());
}

// In SQLite, RAISE(ABORT) undoes only the failing statement and keeps earlier changes of the same
// transaction. Adding a column does not fire an UPDATE trigger, so the scratch column gets in
// first, and the step itself must take it back.
TEST_F(UpgradeStepsTest, RebuildThatFailsHalfwayLeavesTheTableAsItWas) {
    const QString path = Year(kYear);
    fixtures::OldYearlyFile(path);
    // Rows that refuse every change: the copy into the scratch column fails
    // after it was added, before the old column would have been dropped.
    for (const char* table : {"ObraReps", "GralFact"})
        fixtures::RawExec(path, QStringLiteral("CREATE TRIGGER Sin_Cambios_%1 BEFORE UPDATE ON %1 "
                                               "BEGIN SELECT RAISE(ABORT, 'bloqueada'); END").arg(table));
    // The lists keep column order, so the later comparison catches a leftover scratch column as
    // well as an old column that was dropped and added again at the end.
    const QStringList labour = fixtures::Columns(path, "ObraReps");
    const QStringList header = fixtures::Columns(path, "GralFact");

    MDIPrinc().Amplia_Texto_Mano_Obra();
    MDIPrinc().Amplia_Texto_Averia_Reparaciones();
    EXPECT_EQ(fixtures::Columns(path, "ObraReps"), labour);
    EXPECT_EQ(fixtures::Value(path, "SELECT Nombre FROM ObraReps WHERE Numero = 3").toString(), "Diagnosis");
    EXPECT_EQ(fixtures::Columns(path, "GralFact"), header);
    EXPECT_EQ(fixtures::Value(path, "SELECT Averia FROM GralFact WHERE Numero = 7").toString(), "Ruido en la dirección");
    EXPECT_EQ(fixtures::Value(path, "SELECT Reparacion FROM GralFact WHERE Numero = 7").toString(), "Cambiar rótula");
    // The other tables of the file went ahead.
    EXPECT_EQ(fixtures::Columns(path, "ObraFact").last(), "Nombre");
    // GralReps has no trigger, so its rebuild succeeds although GralFact failed: a failure is
    // confined to its own table.
    EXPECT_EQ(fixtures::Columns(path, "GralReps").last(), "Reparacion");
}

TEST_F(UpgradeStepsTest, ScratchColumnLeftBehindGivesItsTextBack) {
    // An interrupted rebuild left the repair text only in the scratch column.
    const QString path = Year(kYear);
    fixtures::OldYearlyFile(path);
    // Recreates the state between dropping the old column and adding it again: Prov holds the only
    // copy of the text and Reparacion is gone. A step that discarded Prov as rubbish would lose
    // the text for good.
    fixtures::Build(path, {"ALTER TABLE GralFact ADD COLUMN Prov MEMO",
                           "UPDATE GralFact SET Prov = Reparacion",
                           "ALTER TABLE GralFact DROP COLUMN Reparacion"});
    MDIPrinc().Amplia_Texto_Averia_Reparaciones();
    EXPECT_EQ(fixtures::Value(path, "SELECT Reparacion FROM GralFact WHERE Numero = 7").toString(), "Cambiar rótula");
    // Averia is rebuilt in the same table and must keep its own text, not receive the repair text
    // waiting in Prov.
    EXPECT_EQ(fixtures::Value(path, "SELECT Averia FROM GralFact WHERE Numero = 7").toString(), "Ruido en la dirección");
    EXPECT_FALSE(fixtures::Columns(path, "GralFact").contains("Prov"));
}

// Two steps work in opposite directions. The first names a missing kind from the sign: 1 becomes
// Fact, -1 becomes Compras, and 0 stays unnamed. The second sets the sign from the kind, so it
// must run after the kinds are in place.
TEST_F(UpgradeStepsTest, DueDatesTakeTheirKindFromTheSignAndTheSignFromTheKind) {
    const QString path = Year(kYear);
    fixtures::OldYearlyFile(path, false);
    fixtures::Build(path, {"INSERT INTO Vencimientos (ID, Corrector) VALUES (1, 1)",
                           "INSERT INTO Vencimientos (ID, Corrector) VALUES (2, -1)",
                           "INSERT INTO Vencimientos (ID, Corrector) VALUES (3, 0)"});
    MDIPrinc().Introduce_Tipo_Vencimientos();
    // These rows can only go in now, because the first run added Nombre_Form. Rows 5 and 6 carry
    // signs that do not fit their kinds.
    fixtures::Build(path, {"INSERT INTO Vencimientos (ID, Corrector, Nombre_Form) VALUES (4, 1, 'Alb')",
                           "INSERT INTO Vencimientos (ID, Corrector, Nombre_Form) VALUES (5, 0, 'Alb')",
                           "INSERT INTO Vencimientos (ID, Corrector, Nombre_Form) VALUES (6, 1, 'ACompra')"});
    MDIPrinc().Introduce_Tipo_Vencimientos();   // a second run changes no kind already named
    // Row 5 goes from 0 to 1 and row 6 from 1 to -1. Row 3 has no kind to go by and keeps its 0.
    MDIPrinc().Corrige_Signo_Vencimientos();

    // A null kind means that the column is expected to hold no value; the loop then checks
    // validity instead of comparing texts.
    const struct { int id; const char* kind; const char* sign; } expected[] = {
        {1, "Fact", "1"}, {2, "Compras", "-1"}, {3, nullptr, "0"}, {4, "Alb", "1"}, {5, "Alb", "1"}, {6, "ACompra", "-1"},
    };
    for (const auto& e : expected) {
        const QString where = QStringLiteral(" FROM Vencimientos WHERE ID = %1").arg(e.id);
        const QVariant kind = fixtures::Value(path, "SELECT Nombre_Form" + where);
        if (e.kind) EXPECT_EQ(kind.toString(), e.kind) << e.id;
        else EXPECT_FALSE(kind.isValid()) << e.id;
        EXPECT_EQ(fixtures::Value(path, "SELECT Corrector" + where).toString(), e.sign) << e.id;
    }
}

TEST_F(UpgradeStepsTest, LabourTechnicianStopsAtTheFirstFailure) {
    fixtures::OldYearlyFile(Year(2003), false);
    fixtures::OldYearlyFile(Year(kYear), false);
    // SQLite refuses to add a column that already exists, so 2003, the oldest file, cannot take
    // the step. The dumps are taken after this line, so the extra column belongs to the expected
    // state.
    fixtures::Build(Year(2003), {"ALTER TABLE ObraPres ADD COLUMN Tecnico VARCHAR(50)"});
    const QString oldest = fixtures::Dump(Year(2003));
    const QString current = fixtures::Dump(Year(kYear));

    MDIPrinc().Introduce_Tecnico_Mano_Obra();
    EXPECT_EQ(fixtures::Dump(Year(2003)), oldest);
    // The current year has no such column, yet it must stay unchanged too: the failure in 2003
    // ends the whole walk instead of skipping one file.
    EXPECT_EQ(fixtures::Dump(Year(kYear)), current);
}

// No yearly file is built here on purpose. A plain SQLite open creates a missing file, so the step
// must not leave one behind merely by looking for it.
TEST_F(UpgradeStepsTest, CertificatesNeverCreateTheCurrentYearsFile) {
    MDIPrinc().Crea_Tabla_Certificados();
    EXPECT_FALSE(QFile::exists(Year(kYear)));
}

TEST_F(UpgradeStepsTest, BanksAndPaymentMethodsAreSeededOnlyWhenMissing) {
    const QString ventas = PathOf("Ventas.mdb");
    fixtures::Build(ventas, {"CREATE TABLE Contadores (Nombre_Form VARCHAR(50), Contador LONG)",
                             "INSERT INTO Contadores VALUES ('ACompra', 12)",
                             "CREATE TABLE Arts (CInt LONG)",
                             "CREATE TABLE Bancos (Nombre VARCHAR(50))",
                             "CREATE TABLE FPago (Nombre VARCHAR(50))",
                             "INSERT INTO FPago VALUES ('Contado')",
                             "INSERT INTO FPago VALUES ('Talón')"});
    // A second pass that seeded again would turn the counts of 1 below into 2.
    for (int pass = 0; pass < 2; ++pass) MDIPrinc().Introduce_Bancos_Y_Compras();

    // The Bancos table was there but empty, and it stays empty: an existing table gets no seed
    // rows.
    EXPECT_EQ(fixtures::Value(ventas, "SELECT COUNT(*) FROM Bancos").toInt(), 0);
    // FPago began with two rows and no Banco or Comision column. It ends with the single Efectivo
    // row, so the old rows are not carried over.
    EXPECT_EQ(fixtures::Value(ventas, "SELECT COUNT(*) FROM FPago").toInt(), 1);
    EXPECT_EQ(fixtures::Value(ventas, "SELECT COUNT(*) FROM FPago "
                                      "WHERE Nombre = 'Efectivo' AND Banco = 'Caja' AND Comision = 0").toInt(), 1);
    EXPECT_EQ(fixtures::Value(ventas, "SELECT COUNT(*) FROM Contadores WHERE Nombre_Form = 'ACompra'").toInt(), 1);
    // The count alone would not show a counter that was reset; the stored 12 must survive as well.
    EXPECT_EQ(fixtures::Value(ventas, "SELECT Contador FROM Contadores WHERE Nombre_Form = 'ACompra'").toInt(), 12);
    EXPECT_EQ(fixtures::Value(ventas, "SELECT COUNT(*) FROM Contadores WHERE Nombre_Form = 'Movs'").toInt(), 1);
    for (const char* column : {"e_maximas", "ubicacion"})
        EXPECT_TRUE(fixtures::Columns(ventas, "Arts").contains(column)) << column;
}

TEST_F(UpgradeStepsTest, BankAccountsStartAtTheUnbrokenRun) {
    // This file has the table the step changes, so only the gap at 1991 can explain why it is
    // passed over. Walking back from the current year, the run ends at 1992.
    fixtures::Build(Year(1990), {"CREATE TABLE GralPres (Numero Long)"});
    for (int year = 1992; year <= kYear; ++year) fixtures::Build(Year(year), {"CREATE TABLE GralPres (Numero Long)"});

    MDIPrinc().Introduce_Cuentas_Bancarias();
    EXPECT_FALSE(fixtures::Columns(Year(1990), "GralPres").contains("CCC"));
    for (int year = 1992; year <= kYear; ++year)
        EXPECT_TRUE(fixtures::Columns(Year(year), "GralPres").contains("CCC")) << year;
}

TEST_F(UpgradeStepsTest, SeriesGoToStoredDocumentsFrom2000On) {
    fixtures::OldYearlyFile(Year(1999));
    fixtures::OldYearlyFile(Year(kYear));
    const QString ventas = PathOf("Ventas.mdb");
    fixtures::Build(ventas, {"CREATE TABLE Contadores (Nombre_Form VARCHAR(50), Contador LONG)",
                             "INSERT INTO Contadores VALUES ('Fact', 4)"});
    const QString untouched = fixtures::Dump(Year(1999));

    MDIPrinc().Introduce_Series();
    // In SQL a comparison with = is not true for Null, so a count of 1 proves that the stored row
    // was filled, not just that the column was added.
    for (const char* table : {"GralFact", "DetFact", "ObraFact"})
        EXPECT_EQ(fixtures::Value(Year(kYear), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Numero = 7 AND Serie = ''")
                                                   .arg(table)).toInt(), 1) << table;
    EXPECT_EQ(fixtures::Dump(Year(1999)), untouched);
    EXPECT_EQ(fixtures::Value(ventas, "SELECT COUNT(*) FROM Series WHERE Serie = '' AND Defecto = 1 AND Imprimir = 1")
                  .toInt(), 1);
    EXPECT_EQ(fixtures::Value(ventas, "SELECT COUNT(*) FROM Contadores WHERE Serie = ''").toInt(), 1);
    EXPECT_EQ(fixtures::Value(ventas, "SELECT Variable FROM Variables WHERE Valor = 0").toString(), "MostrarConcepto");

    // A later run fills only what is still Null and seeds nothing twice.
    fixtures::Build(Year(kYear), {"INSERT INTO GralFact (Numero, Serie) VALUES (8, 'B')",
                                  "INSERT INTO GralFact (Numero) VALUES (9)"});
    // Document 8 already has a series and keeps it; document 9 was inserted without one and is
    // filled by this run.
    MDIPrinc().Introduce_Series();
    EXPECT_EQ(fixtures::Value(Year(kYear), "SELECT Serie FROM GralFact WHERE Numero = 8").toString(), "B");
    EXPECT_TRUE(fixtures::Value(Year(kYear), "SELECT Serie FROM GralFact WHERE Numero = 9").isValid());
    EXPECT_EQ(fixtures::Value(ventas, "SELECT COUNT(*) FROM Series").toInt(), 1);
    EXPECT_EQ(fixtures::Value(ventas, "SELECT COUNT(*) FROM Variables").toInt(), 1);
}

TEST_F(UpgradeStepsTest, SurchargeFlagIsZeroedOnlyWhenAdded) {
    const QString ventas = PathOf("Ventas.mdb");
    fixtures::Build(ventas, {"CREATE TABLE Clientes (Codigo VARCHAR(50))", "INSERT INTO Clientes VALUES ('C1')",
                             "CREATE TABLE Proveedores (Codigo VARCHAR(50))", "INSERT INTO Proveedores VALUES ('P1')"});
    MDIPrinc().Introduce_Recargo_Equivalencia();
    // Compared as text on purpose: a Null read with toInt() would also give 0 and hide a column
    // that was added but not filled.
    EXPECT_EQ(fixtures::Value(ventas, "SELECT REq FROM Clientes").toString(), "0");
    EXPECT_EQ(fixtures::Value(ventas, "SELECT REq FROM Proveedores").toString(), "0");

    fixtures::Build(ventas, {"UPDATE Clientes SET REq = 1", "INSERT INTO Proveedores (Codigo) VALUES ('P2')"});
    MDIPrinc().Introduce_Recargo_Equivalencia();
    EXPECT_EQ(fixtures::Value(ventas, "SELECT REq FROM Clientes").toString(), "1");
    // P2 came in after the column existed, so the second run leaves its flag Null. Zeroing on each
    // run would also have put the customer's 1 back to 0.
    EXPECT_FALSE(fixtures::Value(ventas, "SELECT REq FROM Proveedores WHERE Codigo = 'P2'").isValid());
}

}  // namespace
