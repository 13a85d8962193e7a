// The master database of a new installation.
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "shell/MDIPrinc.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

// Runs Instalacion::Prepara_Ventas in the test's data folder and inspects the Ventas.mdb it
// leaves, mostly through the look helpers. A test calls StartEmpty first, because preparation
// behaves differently once a master database is there. The tests pin down a split of work:
// preparation creates the base tables with version 0, and the upgrade ladder adds the later tables
// and columns. The last test joins both halves by running MDIPrinc().Actualiza_Mod() on a freshly
// prepared file that already holds rows.
class InstalacionTest : public TestEnv {
protected:
    QString Ventas() const { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }
    // A data folder without a master database, whatever the fixture left.
    void StartEmpty() {
        // The result of remove is ignored because it is also false when there was no file; the
        // assertion that follows decides whether the folder is ready.
        QFile::remove(Ventas());
        ASSERT_FALSE(QFileInfo::exists(Ventas()));
    }
    // Gives the SHA-256 of the whole file, or an empty array when it cannot be opened. Two failed
    // reads would compare equal, so a caller must check that the first hash is not empty before
    // comparing.
    QByteArray Hash(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

TEST_F(InstalacionTest, CreatesTheBaseTablesWithTheColumnsTheWindowsRead) {
    StartEmpty();
    ASSERT_TRUE(Instalacion::Prepara_Ventas());
    ASSERT_TRUE(QFileInfo::exists(Ventas()));

    // QStringList equality depends on order, so a column that is missing, extra or moved fails, as
    // does a name whose accent or space differs.
    const struct {
        const char* table;
        QStringList columns;
    } expected[] = {
        {"Arts", {"CInt", "CBarras", "Concepto", "Marca", "Familia", "Proveedor", "Observaciones", "Existencias",
                  "E_Minimas", "PVPMon1", "PVPMon2", "PUCMon1", "PUCMon2", "PUCMon1Iva", "PUCMon2Iva", "CAlmacen",
                  "Iva"}},
        {"Clientes", {"Codigo", "Nombre", "Dni", "Calle", "CPostal", "Población", "Provincia", "Tfno1", "Tfno2",
                      "Movil", "Fax", "EMail", "Datos Bancarios", "Observaciones", "Dto", "UCPtas", "UCEuros",
                      "UCFecha", "DeudaPtas", "DeudaEuros", "DeudaFecha"}},
        {"Proveedores", {"Población", "Proveedor", "Provincia", "PContacto", "Cif", "Calle", "CPostal", "Tfno1",
                         "Tfno2", "Movil", "Fax", "EMail", "Datos Bancarios", "Observaciones", "UCPtas", "UCEuros",
                         "UCFecha", "Albaran", "Codigo"}},
        {"Vendedores", {"Codigo", "Dni", "Nombre", "Calle", "CPostal", "Población", "Provincia", "Tfno1", "Tfno2",
                        "Movil", "Fax", "EMail", "Datos Bancarios", "Observaciones", "Dto", "UCPtas", "UCEuros",
                        "UCFecha", "DeudaPtas", "DeudaEuros", "DeudaFecha"}},
        {"MObra", {"ID", "Nombre", "PVP1Hora", "PVP1HoraIva", "PVP2Hora", "PVP2HoraIva"}},
        {"Contadores", {"Nombre_Form", "Contador"}},
        {"Familia", {"Nombre"}},
        {"Marca", {"Nombre"}},
        {"Saldo", {"Banco", "Fecha", "Saldo"}},
        {"Actualizacion", {"Version"}},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports each
    // table that differs, by name.
    for (const auto& t : expected)
        EXPECT_EQ(look::Columns(Ventas(), t.table), t.columns) << t.table;

    // One version row, 0, so the ladder starts from its first step.
    EXPECT_EQ(look::Texts(Ventas(), "SELECT Version FROM Actualizacion"), QStringList{"0"});
    // Nothing but the master database is left in the folder.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{"Ventas.mdb"});
}

TEST_F(InstalacionTest, ThroughTheDataLayerTheAccentedAndSpacedColumnsWork) {
    StartEmpty();
    ASSERT_TRUE(Instalacion::Prepara_Ventas());
    db::Database base = db::Database::Open(Ventas());
    // The brackets are needed in SQL because the column name contains a space; the accented name
    // works without them.
    ASSERT_TRUE(base.Execute("INSERT INTO Clientes (Codigo, Nombre, [Datos Bancarios], Población) "
                             "VALUES ('001', 'Ana', 'Efectivo', 'Soria')"));
    db::Recordset rs = base.OpenRecordset("SELECT [Datos Bancarios], Población FROM Clientes WHERE Codigo='001'");
    ASSERT_FALSE(rs.Eof());
    // Field takes the bare column name, without the brackets the SQL text needs.
    EXPECT_EQ(rs.Field("Datos Bancarios").toString(), "Efectivo");
    EXPECT_EQ(rs.Field("Población").toString(), "Soria");
    rs.Close();
    base.Close();
}

// Guards the border between the base schema and the ladder. A table or column moved into
// Prepara_Ventas, or added there by mistake, fails here even if the ladder would have coped with
// it.
TEST_F(InstalacionTest, LeavesToTheLadderWhatItsStepsCreate) {
    StartEmpty();
    ASSERT_TRUE(Instalacion::Prepara_Ventas());
    // Tables a step creates (several with their first rows).
    for (const char* table : {"Series", "FPago", "Bancos", "Estado", "Ubicacion", "MarcaV", "Modelos", "Variables",
                              "Impuestos", "Fotografias", "Vehiculos", "Tipos_Clientes", "OtrosPC", "SubFamilias",
                              "Conf_Resguardos", "Nombres_Imp", "Tasas_Imp"})
        EXPECT_FALSE(look::HasTable(Ventas(), table)) << table;
    // Columns a step adds (and fills, where it does).
    const struct {
        const char* table;
        QStringList columns;
    } added[] = {
        {"Arts", {"Referencia", "Subfamilia", "Ubicacion", "E_Maximas", "Especifica", "ImpVenta", "ImpCompra"}},
        {"Clientes", {"CCC", "Banco", "CodProv", "REq", "TCliente", "FacturarA"}},
        {"Proveedores", {"REq"}},
        {"Vendedores", {"Perfil", "Password"}},
        {"MObra", {"ImpVenta"}},
        {"Contadores", {"Serie"}},
    };
    // The six tables named here are all among those the preparation creates, so what is checked is
    // that the column is absent from a table that exists.
    for (const auto& t : added)
        for (const QString& column : t.columns)
            EXPECT_FALSE(look::HasColumn(Ventas(), t.table, column)) << t.table << "." << column.toStdString();
}

TEST_F(InstalacionTest, AnExistingMasterDatabaseIsLeftUntouched) {
    StartEmpty();
    // A two-column Arts is far from the installed schema, so a preparation that completed or
    // replaced it would change the file.
    look::Build(Ventas(), {"CREATE TABLE Arts (CInt LONG, CBarras VARCHAR(50))",
                           "INSERT INTO Arts (CInt, CBarras) VALUES (7, 'A7')"});
    // Hashing the bytes catches writes that a comparison of rows would miss, such as a new empty
    // table.
    const QByteArray before = Hash(Ventas());
    ASSERT_FALSE(before.isEmpty());

    EXPECT_TRUE(Instalacion::Prepara_Ventas());
    EXPECT_EQ(Hash(Ventas()), before);
    EXPECT_FALSE(look::HasTable(Ventas(), "Clientes"));

    // A second preparation of a freshly installed file leaves it as well.
    StartEmpty();
    ASSERT_TRUE(Instalacion::Prepara_Ventas());
    // A fresh file holds version 0. Setting 54 makes it differ from a new installation, so
    // preparing it again from scratch would put back 0 and change the hash.
    look::Build(Ventas(), {"UPDATE Actualizacion SET Version = 54"});
    const QByteArray installed = Hash(Ventas());
    EXPECT_TRUE(Instalacion::Prepara_Ventas());
    EXPECT_EQ(Hash(Ventas()), installed);
}

// Where file names are case-sensitive, a lookup by exact name would miss VENTAS.MDB and create
// Ventas.mdb beside it. The folder listing must therefore still show the one file, under its own
// spelling.
TEST_F(InstalacionTest, AFileNamedInOtherCaseCountsAsTheMasterDatabase) {
    StartEmpty();
    look::Build(PathOf("VENTAS.MDB"), {"CREATE TABLE Marca (Nombre VARCHAR(100))"});
    EXPECT_TRUE(Instalacion::Prepara_Ventas());
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{"VENTAS.MDB"});
}

TEST_F(InstalacionTest, TheLadderBringsTheInstalledFileToTheCurrentSchema) {
    StartEmpty();
    ASSERT_TRUE(Instalacion::Prepara_Ventas());
    // The rows go in before the ladder runs, so the columns it adds have existing rows to fill.
    // Neither insert names REq, which does not exist yet, so the "0" read further down can only
    // come from the upgrade.
    look::Build(Ventas(), {"INSERT INTO Clientes (Codigo, Nombre) VALUES ('001', 'Ana')",
                           "INSERT INTO Proveedores (Proveedor) VALUES ('Recambios Sur')"});

    MDIPrinc().Actualiza_Mod();

    // No yearly database: the last step reports success and the first pass
    // ends after every step.
    EXPECT_EQ(look::Value(Ventas(), "SELECT Version FROM Actualizacion").toInt(), 44);
    // Seed rows of the tables the steps create.
    EXPECT_EQ(look::Texts(Ventas(), "SELECT Nombre FROM Bancos"), QStringList{"Caja"});
    // Joining the two columns with a slash lets one comparison check both values and also that the
    // table has exactly one row.
    EXPECT_EQ(look::Texts(Ventas(), "SELECT Nombre || '/' || Banco FROM FPago"), QStringList{"Efectivo/Caja"});
    EXPECT_EQ(look::Texts(Ventas(), "SELECT Serie || '/' || Defecto FROM Series"), QStringList{"/1"});
    EXPECT_EQ(look::Texts(Ventas(), "SELECT Nombre FROM Tipos_Clientes"), QStringList{"Aseguradora"});
    EXPECT_EQ(look::Count(Ventas(), "Conf_Resguardos"), 26);
    // Columns added and filled for the rows that were there.
    EXPECT_EQ(look::Texts(Ventas(), "SELECT REq FROM Clientes"), QStringList{"0"});
    EXPECT_EQ(look::Texts(Ventas(), "SELECT REq FROM Proveedores"), QStringList{"0"});
    // Only the presence of these columns is checked, not their contents; Arts has no rows in this
    // test.
    for (const char* column : {"Referencia", "Subfamilia", "Especifica", "ImpVenta", "ImpCompra"})
        EXPECT_TRUE(look::HasColumn(Ventas(), "Arts", column)) << column;
    for (const char* column : {"Perfil", "Password"})
        EXPECT_TRUE(look::HasColumn(Ventas(), "Vendedores", column)) << column;
    EXPECT_TRUE(look::HasColumn(Ventas(), "Contadores", "Serie"));
    EXPECT_TRUE(look::HasColumn(Ventas(), "Estado", "Plantilla_EMail"));
}

}  // namespace
