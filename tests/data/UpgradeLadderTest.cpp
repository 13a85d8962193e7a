// The schema-upgrade ladder as a whole: where the version lives, which
// steps run for a stored version, a full climb over an installed master
// database with old files, the stop on a master file that cannot be used,
// and the yearly files that catch up on their own: damaged, held by another
// workstation, copied in, or already current.

#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/PuestaAlDia.h"
#include "data/UpgradeFixtures.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>

#include <algorithm>
#include <iostream>
#include <vector>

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
    // The yearly steps a file records (its user_version).
    static int YearlyVersion(const QString& path) {
        return fixtures::Value(path, "PRAGMA user_version").toInt();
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

TEST_F(UpgradeLadderTest, YearlyFilesThatHaveTheOrderColumnDoNotHoldTheVersionBack) {
    Basico::Crea_Base_Ano(kYear);   // its lines have the order column already
    EXPECT_EQ(Pass(), 44);
    EXPECT_EQ(Pass(), 54);
    EXPECT_EQ(Pass(), 54);
    EXPECT_EQ(FrmMDIPrinc::Version_Actual(), 54);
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

    EXPECT_EQ(YearlyVersion(Year(kYear)), Version_Anual());

    // The second pass runs the steps from 44 again, changes nothing and
    // reaches the top; the one after it runs nothing at all.
    EXPECT_EQ(Pass(), 54);
    EXPECT_EQ(fixtures::Dump(Year(kYear)), afterFirst);
    EXPECT_EQ(fixtures::Dump(Ventas(), {"Actualizacion"}), ventasAfterFirst);
    EXPECT_EQ(fixtures::Dump(PathOf("Aparatos.mdb")), vehiclesAfterFirst);
    EXPECT_EQ(Pass(), 54);
    EXPECT_EQ(fixtures::Dump(Year(kYear)), afterFirst);
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
}

TEST_F(UpgradeLadderTest, DamagedYearlyFileIsNamedOnceAndPassedOver) {
    fixtures::OldYearlyFile(Year(kYear));
    {
        QFile bad(Year(2010));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(4096, 'x'));
    }
    EXPECT_EQ(Pass(), 44);
    ASSERT_EQ(ui::Dialogs::Shown().size(), 1);
    EXPECT_TRUE(ui::Dialogs::LastPrompt().contains("2010.mdb"));
    EXPECT_TRUE(ui::Dialogs::LastPrompt().contains(QString::fromUtf8("dañado")));
    // The other files and the master database went ahead.
    EXPECT_TRUE(fixtures::Columns(Year(kYear), "Movimientos").contains("Banco"));
    EXPECT_TRUE(fixtures::Tables(Ventas()).contains("Series"));
    EXPECT_TRUE(fixtures::Tables(Ventas()).contains("Tasas_Imp"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The second pass of the same start names it no more.
    EXPECT_EQ(Pass(), 54);
    EXPECT_EQ(ui::Dialogs::Shown().size(), 1);

    // Once a good copy is put back, the next start brings it up to date.
    QFile::remove(Year(2010));
    fixtures::OldYearlyFile(Year(2010), false);
    EXPECT_EQ(Pass(), 54);
    EXPECT_TRUE(fixtures::Columns(Year(2010), "DetFact").contains("iOrden"));
    EXPECT_EQ(YearlyVersion(Year(2010)), Version_Anual());
    EXPECT_EQ(ui::Dialogs::Shown().size(), 1);
}

TEST_F(UpgradeLadderTest, YearlyFileHeldByAnotherWorkstationNeverMakesTheStartWait) {
    fixtures::OldYearlyFile(Year(kYear));
    fixtures::OldYearlyFile(Year(kYear - 1));
    // Another workstation in the middle of a save on last year's file; the
    // usual five-second wait for a lock stays in force.
    db::Database other = db::Database::Open(Year(kYear - 1));
    ASSERT_TRUE(other.BeginTrans());
    ASSERT_TRUE(other.Execute("INSERT INTO GralFact (Numero, Cliente) VALUES (99, 'Ana')"));
    const QString held = fixtures::Dump(Year(kYear - 1));

    EXPECT_EQ(Pass(), 44);
    EXPECT_EQ(Pass(), 54);
    // A start with the master database at the top tries the held file again,
    // and gives up at once rather than wait for its lock.
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Pass(), 54);
    EXPECT_LT(clock.elapsed(), 1000) << "no wait on the held file";
    EXPECT_EQ(CatchUpYearlyFile(Year(kYear - 1)), PuestaAlDia::Ocupado);
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
    EXPECT_EQ(YearlyVersion(Year(kYear)), Version_Anual());
    EXPECT_EQ(YearlyVersion(Year(kYear - 1)), 0);
    EXPECT_EQ(fixtures::Dump(Year(kYear - 1)), held);

    // Released: the next start catches it up, its own save kept.
    ASSERT_TRUE(other.CommitTrans());
    other.Close();
    EXPECT_EQ(Pass(), 54);
    EXPECT_EQ(YearlyVersion(Year(kYear - 1)), Version_Anual());
    EXPECT_TRUE(fixtures::Columns(Year(kYear - 1), "GralFact").contains("Franquicia"));
    EXPECT_EQ(fixtures::Value(Year(kYear - 1), "SELECT Serie FROM GralFact WHERE Numero = 99").toString(), "");
}

TEST_F(UpgradeLadderTest, YearlyFileCopiedInFromAnOldInstallationCatchesUp) {
    ASSERT_TRUE(MDIPrinc().Graba_Version_Actualizacion(54));
    Basico::Crea_Base_Ano(kYear + 500);
    const QString reference = Year(kYear + 500);
    fixtures::OldYearlyFile(Year(2005));

    EXPECT_EQ(Pass(), 54);
    EXPECT_EQ(YearlyVersion(Year(2005)), Version_Anual());
    for (const QString& table : fixtures::Tables(reference)) {
        QStringList expected = fixtures::Columns(reference, table);
        if (table == "Cita") expected.removeAll("Reparacion");
        QStringList actual = fixtures::Columns(Year(2005), table);
        expected.sort();
        actual.sort();
        EXPECT_EQ(actual, expected) << table.toStdString();
    }
    EXPECT_EQ(fixtures::Value(Year(2005), "SELECT Reparacion FROM GralFact WHERE Numero = 7").toString(),
              "Cambiar rótula");
    EXPECT_EQ(fixtures::Value(Year(2005), "SELECT COUNT(*) FROM DetFact WHERE iOrden = 1 AND Serie = ''").toInt(), 1);
}

TEST_F(UpgradeLadderTest, FileBehindGetsOnlyTheStepsItLacks) {
    Basico::Crea_Base_Ano(2020);
    const QString path = Year(2020);
    // It had every step before the line order, and has since
    // lost its appointments.
    fixtures::Build(path, {"DROP TABLE Cita", "ALTER TABLE DetFact DROP COLUMN iOrden"});
    fixtures::RawExec(path, QStringLiteral("PRAGMA user_version = %1").arg(YearlyVersionBefore("Ordenes_Lineas")));
    EXPECT_EQ(CatchUpYearlyFile(path), PuestaAlDia::Actualizado);
    EXPECT_TRUE(fixtures::Columns(path, "DetFact").contains("iOrden"));
    EXPECT_FALSE(fixtures::Tables(path).contains("Cita")) << "the appointments step is not run again";
    EXPECT_EQ(CatchUpYearlyFile(path), PuestaAlDia::AlDia);
    EXPECT_EQ(CatchUpYearlyFile(Year(1999)), PuestaAlDia::NoExiste);
}

TEST_F(UpgradeLadderTest, StartAfterTheFirstWritesNoYearlyFileAndIsQuick) {
    // Ten years of files, brought to the top by a first start.
    for (int year = kYear - 9; year <= kYear; ++year) fixtures::OldYearlyFile(Year(year));
    EXPECT_EQ(Pass(), 44);
    EXPECT_EQ(Pass(), 54);

    QMap<QString, QByteArray> bytes;
    QMap<QString, QDateTime> times;
    for (int year = kYear - 9; year <= kYear; ++year) {
        QFile f(Year(year));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes[Year(year)] = f.readAll();
        times[Year(year)] = QFileInfo(Year(year)).lastModified();
    }
    // Another workstation writing to one of them meanwhile changes nothing.
    db::Database other = db::Database::Open(Year(kYear));
    ASSERT_TRUE(other.BeginTrans());
    ASSERT_TRUE(other.Execute("INSERT INTO Saldo (Fecha, Saldo) VALUES ('20240101', 1)"));

    std::vector<double> ms;
    for (int run = 0; run < 25; ++run) {
        QElapsedTimer clock;
        clock.start();
        MDIPrinc().Actualiza_Mod();
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    other.Rollback();
    other.Close();
    std::sort(ms.begin(), ms.end());
    std::cout << "[ figure ] ladder with ten current yearly files: median " << ms[ms.size() / 2] << " ms, best "
              << ms.front() << " ms" << std::endl;
    EXPECT_LT(ms[ms.size() / 2], Budget(25.0));   // 5 ms on an idle machine; room for a loaded one

    for (int year = kYear - 9; year <= kYear; ++year) {
        QFile f(Year(year));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes[Year(year)]) << year;
        EXPECT_EQ(QFileInfo(Year(year)).lastModified(), times[Year(year)]) << year;
    }
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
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
