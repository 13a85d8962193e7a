// The yearly database: its name, its tables and columns, the certificates
// index, and creating it over an existing file.

#include "data/BaseAno.h"
#include "data/PuestaAlDia.h"
#include "data/UpgradeFixtures.h"
#include "platform/db/Database.h"
#include "support/TestEnv.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace {

class YearlyDatabaseTest : public TestEnv {};

// Cuts at every single space, so a doubled one would give an empty name. In the literals below
// that span several lines, each piece but the last must end in a space, or two column names would
// run together. Decoding as UTF-8 keeps the accent of Población.
QStringList Split(const char* names) {
    return QString::fromUtf8(names).split(' ');
}

TEST_F(YearlyDatabaseTest, NewFileHasEveryTableWithItsColumnsInOrder) {
    Basico::Crea_Base_Ano(2024);
    const QString path = PathOf("2024.mdb");
    ASSERT_TRUE(QFile::exists(path));

    QStringList expectedTables;
    for (const char* group : {"Gral", "Det", "Obra"})
        for (const char* kind : {"Fact", "Alb", "Ticket", "Pres", "Reps", "Compras", "ACompra", "Peds"})
            expectedTables << QString::fromUtf8(group) + kind;
    // With the three groups of eight kinds above, these seven make 31 tables. The comparison is of
    // whole lists, so an extra table fails it as much as a missing one.
    expectedTables << "Certificados" << "Recibos" << "Movimientos" << "Saldo" << "Vencimientos" << "Cobros" << "Cita";
    // Built group by group, so it is sorted to match the order in which the tables are compared.
    expectedTables.sort();
    EXPECT_EQ(fixtures::Tables(path), expectedTables);

    // Lists are compared position by position, so a column that moved fails as one that is missing
    // does. A column added to the headers has to be added here in its place.
    const QStringList header = Split(
        "Numero Fecha CodCli Cliente TotalMon1 TotalMon2 Iva RecEq Importe Pago Observaciones Envio "
        "Retencion Tipo Marca Modelo NSerie Averia Reparacion DNI Calle Población Provincia CPostal Tfno "
        "EMail Motor Chasis Tecnico CCC Estado CProv Serie Franquicia Color Dto FEntrega FacturarA "
        "Aseguradora Poliza RefSiniestro FactAseguradora FCobro");
    const QStringList lines = Split(
        "Numero CBarras Concepto Cantidad PVPMon1 PVPMon2 Dto TotalMon1 TotalMon2 Serie NSerie Tasa iOrden");
    const QStringList labour = Split("Numero Nombre Horas Precio Dto Total Tecnico Serie Tasa iOrden");
    for (const char* kind : {"Fact", "Alb", "Ticket", "Pres", "Reps", "Compras", "ACompra", "Peds"}) {
        EXPECT_EQ(fixtures::Columns(path, QStringLiteral("Gral") + kind), header) << kind;
        EXPECT_EQ(fixtures::Columns(path, QStringLiteral("Det") + kind), lines) << kind;
        EXPECT_EQ(fixtures::Columns(path, QStringLiteral("Obra") + kind), labour) << kind;
    }
    const struct { const char* table; const char* columns; } others[] = {
        {"Recibos", "Numero Localidad Importe Vencimiento Expedicion Concepto Cuenta Pagador FPago"},
        {"Movimientos", "ID Numero Fecha Concepto Cantidad Entrada Banco"},
        {"Saldo", "Fecha Saldo Banco"},
        {"Vencimientos", "ID Corrector Fecha Importe Nombre_Form Serie"},
        {"Cobros", "ID Corrector Fecha Banco Importe Nombre_Form Serie"},
        {"Certificados", "Numero Fecha Matricula"},
        {"Cita", "ID NSerie Tipo Marca Modelo Chasis Color Motivo Reparacion Nombre CIF Direccion Poblacion "
                 "Provincia CPostal Telefono EMail Tecnico Nota Fecha Hora Duracion"},
    };
    for (const auto& t : others)
        EXPECT_EQ(fixtures::Columns(path, QString::fromUtf8(t.table)), Split(t.columns)) << t.table;

    // Long texts where the documents keep free text.
    EXPECT_EQ(fixtures::DeclaredType(path, "GralFact", "Averia"), fixtures::DeclaredType(path, "ObraFact", "Nombre"));
    // The two comparisons work together: Averia shares its type with the labour text, and that
    // type is not the one of a short field such as Tipo. Without this line, one type for all the
    // columns would pass.
    EXPECT_NE(fixtures::DeclaredType(path, "GralFact", "Averia"), fixtures::DeclaredType(path, "GralFact", "Tipo"));
}

TEST_F(YearlyDatabaseTest, NameHasFourDigitsAndTodayGivesTheCurrentYear) {
    // A year below 1000 is padded with zeros, so 999 gives 0999.mdb.
    Basico::Crea_Base_Ano(999);
    EXPECT_TRUE(QFile::exists(PathOf("0999.mdb")));
    EXPECT_FALSE(QFile::exists(PathOf("999.mdb")));

    Basico::Crea_Base_Ano_Actual();
    EXPECT_TRUE(QFile::exists(PathOf(QString::number(QDate::currentDate().year()) + ".mdb")));
}

TEST_F(YearlyDatabaseTest, SameCertificateNumberOnlyOncePerPlate) {
    Basico::Crea_Base_Ano(2025);
    db::Database base = db::Database::Open(PathOf("2025.mdb"));
    ASSERT_TRUE(base.IsOpen());
    const QString insert = "INSERT INTO Certificados (Numero, Fecha, Matricula) VALUES (?, '01/02/2025', ?)";
    // One statement run with different values, so the three results differ only by number and
    // plate.
    EXPECT_TRUE(base.Execute(insert, {1, "1234-BCD"}));
    // The same number with the same plate is refused by the index.
    EXPECT_FALSE(base.Execute(insert, {1, "1234-BCD"}));
    // The same number with another plate is accepted, so the index covers the pair and not the
    // number alone.
    EXPECT_TRUE(base.Execute(insert, {1, "5678-FGH"}));
    base.Close();
}

TEST_F(YearlyDatabaseTest, OverAnExistingFileCreatesOnlyWhatIsMissing) {
    Basico::Crea_Base_Ano(2023);
    const QString path = PathOf("2023.mdb");
    // Changes the finished file in two ways: a row that must survive the next run, and a missing
    // table that the run must put back.
    fixtures::Build(path, {"INSERT INTO GralFact (Numero, Cliente) VALUES (5, 'Luis')", "DROP TABLE Cita"});
    const QString before = fixtures::Dump(path);

    Basico::Crea_Base_Ano(2023);
    EXPECT_TRUE(fixtures::Tables(path).contains("Cita"));
    // The 22 columns listed for Cita in the first test: the table comes back whole, not just by
    // name.
    EXPECT_EQ(fixtures::Columns(path, "Cita").size(), 22);
    EXPECT_EQ(fixtures::Value(path, "SELECT Cliente FROM GralFact WHERE Numero = 5").toString(), "Luis");

    // A complete file: nothing changes at all.
    const QString complete = fixtures::Dump(path);
    // Shows that the dump notices a table being added, which gives the equality below its meaning.
    EXPECT_NE(complete, before);
    Basico::Crea_Base_Ano(2023);
    EXPECT_EQ(fixtures::Dump(path), complete);
}

// A file made before the headers had their cash day gets it on every kind,
// its documents kept.
TEST_F(YearlyDatabaseTest, AFileWithoutTheCashDayGetsIt) {
    Basico::Crea_Base_Ano(2021);
    const QString path = PathOf("2021.mdb");
    // Makes the file pass for an older one: the column goes from all eight headers, and
    // user_version goes back to the number before the Cobro_Documentos step. With the current
    // number left in place, the file would claim to have had that step already.
    QStringList sql;
    for (const char* kind : {"Fact", "Alb", "Ticket", "Pres", "Reps", "Compras", "ACompra", "Peds"})
        sql << QStringLiteral("ALTER TABLE Gral%1 DROP COLUMN FCobro").arg(QLatin1String(kind));
    sql << "INSERT INTO GralTicket (Numero, Pago) VALUES (3, '1Efectivo')"
        << QStringLiteral("PRAGMA user_version = %1").arg(YearlyVersionBefore("Cobro_Documentos"));
    fixtures::Build(path, sql);
    // Confirms that the column really went; otherwise the checks below could pass without the
    // upgrade doing anything.
    ASSERT_FALSE(fixtures::Columns(path, "GralTicket").contains("FCobro"));

    Basico::Crea_Base_Ano(2021);
    for (const char* kind : {"Fact", "Alb", "Ticket", "Pres", "Reps", "Compras", "ACompra", "Peds"})
        EXPECT_TRUE(fixtures::Columns(path, QStringLiteral("Gral") + kind).contains("FCobro")) << kind;
    EXPECT_EQ(fixtures::Value(path, "SELECT Pago FROM GralTicket WHERE Numero = 3").toString(), "1Efectivo");
    // The upgrade also records the current version in the file, besides adding the column.
    EXPECT_EQ(fixtures::Value(path, "PRAGMA user_version").toInt(), Version_Anual());
}

TEST_F(YearlyDatabaseTest, MissingDataFolderCreatesNothing) {
    // Kept in a variable because the path is needed again after the folder is gone, to look for
    // the file and to make the folder anew.
    const QString folder = Folder();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // Must neither make the folder again nor leave a file at that path.
    Basico::Crea_Base_Ano(2024);
    EXPECT_FALSE(QFile::exists(folder + "/2024.mdb"));
    QDir().mkpath(folder);   // for the fixture's own clean-up
}

}  // namespace
