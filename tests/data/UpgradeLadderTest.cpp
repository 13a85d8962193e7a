// The schema-upgrade ladder as a whole: where the version lives, which
// steps run for a stored version, a full climb over an installed master
// database with old files, and the stop on a file that cannot be used.

#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/UpgradeFixtures.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

namespace {

const int kYear = QDate::currentDate().year();

class UpgradeLadderTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
    }
    QString Ventas() const { return PathOf("Ventas.mdb"); }
    QString Year(int year) const { return PathOf(QString::number(year) + ".mdb"); }
    void Store(const QStringList& sql) { fixtures::Build(Ventas(), sql); }
    int Pass() {
        MDIPrinc().Actualiza_Mod();
        return MDIPrinc().Lee_Version_Actualizacion();
    }
};

TEST_F(UpgradeLadderTest, VersionIsReadAndWrittenWhateverTheTableHolds) {
    const struct {
        const char* name;
        QStringList setup;
        int read;
        int rowsAfterWrite;
    } cases[] = {
        {"no table", {"DROP TABLE Actualizacion"}, 0, 1},
        {"table without row", {"DELETE FROM Actualizacion"}, 0, 1},
        {"Null version", {"UPDATE Actualizacion SET Version = Null"}, 0, 1},
        {"two rows", {"UPDATE Actualizacion SET Version = 12", "INSERT INTO Actualizacion VALUES (30)"}, 12, 2},
    };
    for (const auto& c : cases) {
        QFile::remove(Ventas());
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        Store(c.setup);
        EXPECT_EQ(MDIPrinc().Lee_Version_Actualizacion(), c.read) << c.name;
        EXPECT_TRUE(MDIPrinc().Graba_Version_Actualizacion(17)) << c.name;
        EXPECT_EQ(MDIPrinc().Lee_Version_Actualizacion(), 17) << c.name;
        EXPECT_EQ(fixtures::Value(Ventas(), "SELECT COUNT(*) FROM Actualizacion WHERE Version = 17").toInt(),
                  c.rowsAfterWrite) << c.name;
    }
}

TEST_F(UpgradeLadderTest, StepsDueFollowTheStoredVersion) {
    // No yearly database: the last step reports success.
    const struct { int stored; int after; } cases[] = {
        {0, 44}, {10, 46}, {20, 49}, {25, 52}, {30, 54}, {43, 54}, {44, 54}, {53, 54}, {54, 54}, {60, 60},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(MDIPrinc().Graba_Version_Actualizacion(c.stored));
        EXPECT_EQ(Pass(), c.after) << "stored " << c.stored;
    }
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(UpgradeLadderTest, LastStepThatFailsKeepsTheVersionBelowIt) {
    Basico::Crea_Base_Ano(kYear);   // its lines have the order column already
    EXPECT_EQ(Pass(), 43);
    EXPECT_EQ(Pass(), 53);
    EXPECT_EQ(Pass(), 53);
}

TEST_F(UpgradeLadderTest, FullClimbBringsOldFilesToTheCurrentSchema) {
    fixtures::OldYearlyFile(Year(kYear));
    fixtures::OldVehicleFile(PathOf("Aparatos.mdb"));
    // A new file for comparison, beyond the years any step walks.
    Basico::Crea_Base_Ano(kYear + 500);
    const QString reference = Year(kYear + 500);

    EXPECT_EQ(Pass(), 44);
    const QString afterFirst = fixtures::Dump(Year(kYear));
    const QString ventasAfterFirst = fixtures::Dump(Ventas(), {"Actualizacion"});
    const QString vehiclesAfterFirst = fixtures::Dump(PathOf("Aparatos.mdb"));

    // Every table and column of a new yearly file, but the unused repair
    // column of the appointments, which upgraded files never had.
    for (const QString& table : fixtures::Tables(reference)) {
        QStringList expected = fixtures::Columns(reference, table);
        if (table == "Cita") expected.removeAll("Reparacion");
        QStringList actual = fixtures::Columns(Year(kYear), table);
        expected.sort();
        actual.sort();
        EXPECT_EQ(actual, expected) << table.toStdString();
    }
    EXPECT_EQ(fixtures::Tables(Year(kYear)), fixtures::Tables(reference));
    // The documents came through.
    const QString path = Year(kYear);
    EXPECT_EQ(fixtures::Value(path, "SELECT Reparacion FROM GralFact WHERE Numero = 7").toString(), "Cambiar rótula");
    EXPECT_EQ(fixtures::Value(path, "SELECT Nombre FROM ObraFact WHERE Numero = 7").toString(), "Alineado");
    EXPECT_EQ(fixtures::Value(path, "SELECT COUNT(*) FROM DetFact WHERE Numero = 7 AND Serie = '' AND iOrden = 1").toInt(), 1);
    EXPECT_EQ(fixtures::Value(path, "SELECT Nombre_Form FROM Vencimientos WHERE ID = 9").toString(), "Compras");

    // The master database.
    const struct { const char* table; const char* columns; } master[] = {
        {"Arts", "e_maximas ubicacion Referencia Subfamilia Especifica ImpVenta ImpCompra"},
        {"Clientes", "CCC Banco CodProv REq TCliente FacturarA"},
        {"Proveedores", "REq"},
        {"Vendedores", "Perfil Password"},
        {"Contadores", "Serie"},
        {"FPago", "Nombre Banco Comision"},
        {"Impuestos", "Tipo1C Tipo2C"},
        {"Vehiculos", "Referencia Vendido Ruta Cod_radio Cod_llave Cod_inmovilizador Filtro_aceite Otros"},
        {"Fotografias", "ReferenciaV Ruta"},
        {"Modelos", "nombre Marca"},
        {"Estado", "nombre Manda_EMail Plantilla_SMS"},
    };
    for (const auto& t : master)
        for (const QString& column : QString(t.columns).split(' '))
            EXPECT_TRUE(fixtures::Columns(Ventas(), t.table).contains(column)) << t.table << "." << column.toStdString();
    EXPECT_EQ(fixtures::Value(Ventas(), "SELECT Nombre FROM Bancos").toString(), "Caja");
    EXPECT_EQ(fixtures::Value(Ventas(), "SELECT COUNT(*) FROM Series WHERE Serie = '' AND Defecto = 1").toInt(), 1);
    EXPECT_EQ(fixtures::Value(Ventas(), "SELECT COUNT(*) FROM Contadores WHERE Nombre_Form IN ('ACompra', 'Movs') "
                                        "AND Serie = ''").toInt(), 2);
    EXPECT_TRUE(QDir(PathOf("imagenes")).exists());

    // The vehicle database.
    for (const char* column : {"CodCli", "LimiteKms", "Revision", "CodRadio", "Otros", "TRevision", "Kms_Prox_Rev",
                               "Color", "Fabricacion", "Potencia", "Matriculacion"})
        EXPECT_TRUE(fixtures::Columns(PathOf("Aparatos.mdb"), "Aparatos").contains(column)) << column;
    EXPECT_EQ(fixtures::Value(PathOf("Aparatos.mdb"), "SELECT Cliente FROM Aparatos").toString(), " ");
    EXPECT_EQ(fixtures::Value(PathOf("Aparatos.mdb"), "SELECT NSerie FROM Aparatos").toString(), "1234-BCD");

    // The second pass runs the steps from 44 again and changes nothing; the
    // last step now finds its column and keeps the version at 53 for good.
    EXPECT_EQ(Pass(), 53);
    EXPECT_EQ(fixtures::Dump(Year(kYear)), afterFirst);
    EXPECT_EQ(fixtures::Dump(Ventas(), {"Actualizacion"}), ventasAfterFirst);
    EXPECT_EQ(fixtures::Dump(PathOf("Aparatos.mdb")), vehiclesAfterFirst);
    EXPECT_EQ(Pass(), 53);
    EXPECT_EQ(fixtures::Dump(Year(kYear)), afterFirst);
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
}

TEST_F(UpgradeLadderTest, UnusableFileStopsThePassAndIsNamed) {
    fixtures::OldYearlyFile(Year(kYear));
    {
        QFile bad(Year(2010));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(4096, 'x'));
    }
    EXPECT_EQ(Pass(), 0);
    ASSERT_EQ(ui::Dialogs::Shown().size(), 1);
    EXPECT_TRUE(ui::Dialogs::LastPrompt().contains("2010.mdb"));
    EXPECT_FALSE(fixtures::Columns(Year(kYear), "Movimientos").contains("Banco"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Once the file is usable again the next start climbs the whole ladder.
    QFile::remove(Year(2010));
    ui::Dialogs::ClearShown();
    EXPECT_EQ(Pass(), 44);
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
    EXPECT_TRUE(fixtures::Columns(Year(kYear), "Movimientos").contains("Banco"));
}

TEST_F(UpgradeLadderTest, LockedFileStopsThePassWithoutCountingTheStep) {
    ASSERT_TRUE(MDIPrinc().Graba_Version_Actualizacion(17));
    fixtures::OldVehicleFile(PathOf("Aparatos.mdb"));
    // Another workstation writing to the vehicle database meanwhile.
    db::Database other = db::Database::Open(PathOf("Aparatos.mdb"));
    ASSERT_TRUE(other.BeginTrans());
    ASSERT_TRUE(other.Execute("UPDATE Aparatos SET Marca = 'Seat'"));
    const int timeout = db::Database::BusyTimeout();
    db::Database::SetBusyTimeout(200);

    EXPECT_EQ(Pass(), 17);
    EXPECT_TRUE(ui::Dialogs::LastPrompt().contains("Aparatos.mdb"));
    EXPECT_FALSE(fixtures::Columns(PathOf("Aparatos.mdb"), "Aparatos").contains("CodRadio"));
    db::Database::SetBusyTimeout(timeout);

    other.Rollback();
    other.Close();
    EXPECT_EQ(Pass(), 49);
    EXPECT_TRUE(fixtures::Columns(PathOf("Aparatos.mdb"), "Aparatos").contains("CodRadio"));
}

TEST_F(UpgradeLadderTest, MissingMasterDatabaseRunsNothing) {
    QFile::remove(Ventas());
    fixtures::OldYearlyFile(Year(kYear));
    const QString before = fixtures::Dump(Year(kYear));
    MDIPrinc().Actualiza_Mod();
    EXPECT_TRUE(ui::Dialogs::LastPrompt().contains("Ventas.mdb"));
    EXPECT_EQ(fixtures::Dump(Year(kYear)), before);
}

}  // namespace
