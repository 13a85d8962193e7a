// Database files appear complete or not at all: a program killed between
// creation steps leaves only a scratch file, which the next start removes
// before it builds the file again; a damaged master database is never
// upgraded nor stamped with a version.
#include "common/Basico.h"
#include "data/BaseAno.h"
#include "data/Indices.h"
#include "data/Instalacion.h"
#include "data/Siembra.h"
#include "platform/db/Creation.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmConfGral.h"
#include "shell/MDIPrinc.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"
#include "workshop/frmConfResguardo.h"
#include "workshop/frmPlantrev.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <sqlite3.h>
#include <unistd.h>

namespace {

class Creacion : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        Instalacion::Olvida_Avisos();
        QFile::remove(Ventas());
    }
    void TearDown() override {
        Instalacion::Olvida_Avisos();
        db::Database::SetBusyTimeout(5000);
        TestEnv::TearDown();
    }
    QString Ventas() const { return PathOf("Ventas.mdb"); }
    QStringList Files() const { return QDir(Folder()).entryList(QDir::Files, QDir::Name); }
    QStringList Scratch() const {
        QStringList out;
        for (const QString& f : Files())
            if (db::IsScratchName(f) && !f.endsWith("-journal")) out << f;
        return out;
    }
    QStringList Messages() const {
        QStringList out;
        for (const auto& m : ui::Dialogs::Shown()) out << m.prompt;
        return out;
    }
    // Runs the creation of `file` in a child process that is killed after
    // `steps` of its tables (the transaction never commits).
    void KilledCreation(const QString& file, int steps) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("GARVENDO_CREA_FICHERO", PathOf(file));
        env.insert("GARVENDO_CREA_PASOS", QString::number(steps));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(Folder());
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=CreacionCortada.DISABLED_Crea"});
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(child.exitCode(), 9) << child.readAllStandardOutput().toStdString();
    }
};

// The child of KilledCreation: builds the master database's tables one by
// one and dies after the given number of them.
TEST(CreacionCortada, DISABLED_Crea) {
    const QString file = qEnvironmentVariable("GARVENDO_CREA_FICHERO");
    if (file.isEmpty()) GTEST_SKIP() << "only as a child process";
    const int steps = qEnvironmentVariableIntValue("GARVENDO_CREA_PASOS");
    db::CreateComplete(file, [steps](db::Database& base) {
        int done = 0;
        for (const auto& t : Instalacion::Tablas_Ventas()) {
            if (done == steps) _exit(9);
            base.Execute(t.crear);
            ++done;
        }
        _exit(9);
        return true;
    });
    _exit(1);   // never reached: the creation did not stop
}

TEST_F(Creacion, AKilledCreationLeavesNoFileAndTheNextStartBuildsIt) {
    for (int steps : {0, 1, 6, int(Instalacion::Tablas_Ventas().size())}) {
        QFile::remove(Ventas());
        KilledCreation("Ventas.mdb", steps);
        EXPECT_FALSE(QFile::exists(Ventas())) << steps;
        ASSERT_EQ(Scratch().size(), 1) << steps;
        EXPECT_TRUE(Scratch()[0].startsWith("Ventas.mdb.")) << Scratch()[0].toStdString();

        // The next start: the scratch goes, the master database is built whole.
        EXPECT_GE(Instalacion::Limpia_Temporales(), 1);
        EXPECT_TRUE(Files().isEmpty()) << Files().join(' ').toStdString();   // journal included
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        for (const auto& t : Instalacion::Tablas_Ventas()) EXPECT_TRUE(look::HasTable(Ventas(), t.tabla)) << steps;
        EXPECT_EQ(look::Texts(Ventas(), "SELECT Version FROM Actualizacion"), QStringList{"0"});
        EXPECT_EQ(Files(), QStringList{"Ventas.mdb"});
    }
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
}

TEST_F(Creacion, AScratchFileStillBeingFilledIsLeftAlone) {
    const QString scratch = PathOf("2031.mdb.0123456789ab.tmp");
    db::Database filling = db::Database::Create(scratch);
    ASSERT_TRUE(filling.BeginTrans());
    ASSERT_TRUE(filling.Execute("CREATE TABLE GralFact (Numero LONG)"));
    EXPECT_EQ(db::RemoveStaleScratch(Folder()), 0);
    EXPECT_TRUE(QFile::exists(scratch));
    ASSERT_TRUE(filling.Rollback());
    filling.Close();
    // Names that are not the program's scratch files are never touched.
    for (const char* other : {"notas.tmp", "Ventas.mdb.tmp", "Ventas.001"}) {
        QFile f(PathOf(other));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(db::RemoveStaleScratch(Folder()), 1);
    EXPECT_FALSE(QFile::exists(scratch));
    EXPECT_EQ(Files(), QStringList({"Ventas.001", "Ventas.mdb.tmp", "notas.tmp"}));
}

// A kill while the start makes its rolling copies leaves the copy's scratch
// files; the next start's clean-up takes them.
TEST_F(Creacion, ScratchOfARollingCopyGoesAtTheNextStart) {
    const QStringList restos = {"Ventas.001.0123456789ab.nueva", "Ventas.001.0123456789ab.nueva.ba9876543210.tmp",
                                "Ventas.001.0123456789ab.nueva.ba9876543210.tmp-journal",
                                "2031.002.aaaaaaaaaaaa.nueva"};
    for (const QString& n : restos) {
        QFile f(PathOf(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    QFile copia(PathOf("Ventas.001"));
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
    copia.close();
    // (The engine may take a journal itself when it looks at its file.)
    EXPECT_GE(db::RemoveStaleScratch(Folder()), restos.size() - 1);
    EXPECT_EQ(Files(), QStringList{"Ventas.001"}) << "the rolling copy itself stays";
}

TEST_F(Creacion, CreationFailsWholeAndNeverReplacesAFile) {
    // A fill that fails leaves nothing.
    EXPECT_FALSE(db::CreateComplete(PathOf("Aparatos.mdb"), [](db::Database& base) {
        return base.Execute("CREATE TABLE Aparatos (ID LONG)") && base.Execute("CREATE TABLE mal (");
    }));
    EXPECT_EQ(db::Err::Number(), db::errSyntax);
    EXPECT_FALSE(QFile::exists(PathOf("Aparatos.mdb")));
    EXPECT_TRUE(Scratch().isEmpty());
    // A file that is there is never replaced.
    look::Build(PathOf("CPostal.mdb"), {"CREATE TABLE CPostal (CP VARCHAR(5))"});
    EXPECT_FALSE(db::CreateComplete(PathOf("CPostal.mdb"), [](db::Database&) { return true; }));
    EXPECT_EQ(db::Err::Number(), db::errDatabaseExists);
    EXPECT_TRUE(look::HasTable(PathOf("CPostal.mdb"), "CPostal"));
    // A folder that does not exist.
    EXPECT_FALSE(db::CreateComplete(PathOf("no/hay/x.mdb"), [](db::Database&) { return true; }));
}

TEST_F(Creacion, YearlyAndRevisionFilesAppearWholeAndLeftOversAreCompleted) {
    Basico::Crea_Base_Ano(2031);
    EXPECT_EQ(look::Tables(PathOf("2031.mdb")).size(), Basico::YearlyDatabaseStatements().size() - 1);   // one index
    EXPECT_TRUE(Scratch().isEmpty());

    // A zero-length file an earlier version left gets its tables.
    for (const char* name : {"2032.mdb", "Revisiones.mdb"}) {
        QFile f(PathOf(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Basico::Crea_Base_Ano(2032);
    EXPECT_TRUE(look::HasTable(PathOf("2032.mdb"), "GralFact"));
    EXPECT_TRUE(look::HasTable(PathOf("2032.mdb"), "Cita"));
    frmPlantrev().Actualiza_Plantilla_Revisiones();
    EXPECT_EQ(look::Tables(PathOf("Revisiones.mdb")).size(), 6);

    QFile::remove(PathOf("Revisiones.mdb"));
    frmPlantrev().Actualiza_Plantilla_Revisiones();
    EXPECT_EQ(look::Tables(PathOf("Revisiones.mdb")).size(), 6);
    EXPECT_TRUE(Scratch().isEmpty());
}

TEST_F(Creacion, ATableAndItsSeedRowsGoInTogether) {
    ASSERT_TRUE(Instalacion::Prepara_Ventas());
    // A seed row that fails undoes the table too.
    {
        db::Database base = db::Database::Open(Ventas());
        EXPECT_FALSE(upgrade::Crea_Con_Filas(base, "CREATE TABLE Semilla (Nombre VARCHAR(5))",
                                             {{"INSERT INTO Semilla VALUES ('uno')", {}},
                                              {"INSERT INTO Semilla VALUES ('demasiado largo')", {}}}));
        base.Close();
    }
    EXPECT_FALSE(look::HasTable(Ventas(), "Semilla"));

    // The drop-off receipt lines: while another workstation holds the file
    // the step writes nothing; the next run creates the table with its rows.
    db::Database::SetBusyTimeout(200);
    db::Database otro = db::Database::Open(Ventas());
    ASSERT_TRUE(otro.BeginTrans());
    frmConfResguardo().Actualiza_Resguardos();
    ASSERT_TRUE(otro.Rollback());
    otro.Close();
    EXPECT_FALSE(look::HasTable(Ventas(), "Conf_Resguardos"));
    frmConfResguardo().Actualiza_Resguardos();
    EXPECT_EQ(look::Count(Ventas(), "Conf_Resguardos"), 26);
    // A table that is there keeps its rows.
    look::Build(Ventas(), {"DELETE FROM Conf_Resguardos WHERE Datos = 'Kms'"});
    frmConfResguardo().Actualiza_Resguardos();
    EXPECT_EQ(look::Count(Ventas(), "Conf_Resguardos"), 25);
}

TEST_F(Creacion, AZeroLengthMasterIsNamedAsDamagedAndNeverStamped) {
    // With a rolling copy: left for the restore, named once, never upgraded.
    { QFile f(Ventas()); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }
    look::Build(PathOf("Ventas.001"), {"CREATE TABLE Arts (CInt LONG)"});
    EXPECT_EQ(Instalacion::Examina(Ventas()), Instalacion::Estado::Danada);
    EXPECT_FALSE(Instalacion::Prepara_Ventas());
    MDIPrinc().Actualiza_Mod();
    MDIPrinc().Actualiza_Mod();
    EXPECT_EQ(QFileInfo(Ventas()).size(), 0);
    ASSERT_EQ(Messages().size(), 1) << Messages().join('\n').toStdString();
    EXPECT_TRUE(Messages()[0].contains("está dañada")) << Messages()[0].toStdString();
    EXPECT_TRUE(Messages()[0].contains("Ventas.001")) << Messages()[0].toStdString();

    // Without a copy: the installation builds it again, saying so.
    QFile::remove(PathOf("Ventas.001"));
    Instalacion::Olvida_Avisos();
    ui::Dialogs::ClearShown();
    ASSERT_TRUE(Instalacion::Prepara_Ventas());
    EXPECT_EQ(Instalacion::Examina(Ventas()), Instalacion::Estado::Correcta);
    for (const auto& t : Instalacion::Tablas_Ventas()) EXPECT_TRUE(look::HasTable(Ventas(), t.tabla)) << t.tabla.toStdString();
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].contains("se ha creado de nuevo")) << Messages()[0].toStdString();
    EXPECT_EQ(Files(), QStringList{"Ventas.mdb"});   // nothing to keep of zero bytes
}

TEST_F(Creacion, ADamagedMasterWithARollingCopyMeetsTheRestoreOfferAtStart) {
    // A working installation whose last start made the rolling copy.
    ASSERT_TRUE(Instalacion::Prepara_Ventas());
    MDIPrinc().Actualiza_Mod();
    look::Build(Ventas(), {"INSERT INTO Clientes (Codigo, Nombre) VALUES ('001', 'Ana')"});
    MDIPrinc().Comprueba_Bases();
    ASSERT_TRUE(QFileInfo::exists(PathOf("Ventas.001")));

    const struct { const char* what; QByteArray bytes; } cases[] = {
        {"zero bytes", QByteArray()},
        {"no database", QByteArray(4096, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile f(Ventas());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        Instalacion::Olvida_Avisos();
        ui::Dialogs::Reset();
        // The start in the program's order: installation, ladder, indexes,
        // then the main window's load with its database check.
        Instalacion::Limpia_Temporales();
        EXPECT_FALSE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        Indices::Indices_Maestros();
        EXPECT_EQ(Instalacion::Examina(Ventas()), Instalacion::Estado::Danada) << "left for the restore";
        ui::Dialogs::QueueAnswer(ui::vbYes);
        MDIPrinc().Comprueba_Bases();

        int offers = 0;
        for (const QString& m : Messages()) offers += m.contains("¿ Desea restaurarla ?") ? 1 : 0;
        EXPECT_EQ(offers, 1) << Messages().join('\n').toStdString();
        EXPECT_EQ(Instalacion::Examina(Ventas()), Instalacion::Estado::Correcta);
        EXPECT_EQ(look::Count(Ventas(), "Clientes"), 1);
    }
}

TEST_F(Creacion, AMasterWithNoneOfItsTablesOrNoDatabaseIsKeptAsideAndRebuilt) {
    // A database without any of the base tables, as a kill used to leave it.
    look::Build(Ventas(), {"CREATE TABLE Otra (x LONG)"});
    EXPECT_EQ(Instalacion::Examina(Ventas()), Instalacion::Estado::Danada);
    MDIPrinc().Actualiza_Mod();   // the ladder neither runs nor stamps it
    EXPECT_FALSE(look::HasTable(Ventas(), "Actualizacion"));
    ASSERT_EQ(Messages().size(), 1);
    ASSERT_TRUE(Instalacion::Prepara_Ventas());
    EXPECT_TRUE(look::HasTable(Ventas(), "Arts"));
    QStringList aside;
    for (const QString& f : Files())
        if (f.endsWith(".danada")) aside << f;
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(look::HasTable(PathOf(aside[0]), "Otra"));   // kept for whoever can use it

    // Text that is no database at all.
    QFile::remove(Ventas());
    { QFile f(Ventas()); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); f.write(QByteArray(4096, 'x')); }
    EXPECT_EQ(Instalacion::Examina(Ventas()), Instalacion::Estado::Danada);

    // A file another workstation has locked is busy, not damaged.
    QFile::remove(Ventas());
    ASSERT_TRUE(Instalacion::Prepara_Ventas());
    db::Database::SetBusyTimeout(100);
    db::Database otro = db::Database::Open(Ventas());
    auto* raw = static_cast<sqlite3*>(otro.RawHandle());
    ASSERT_EQ(sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(Instalacion::Examina(Ventas()), Instalacion::Estado::Ocupada);
    EXPECT_TRUE(Instalacion::Prepara_Ventas());
    ASSERT_EQ(sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(Instalacion::Examina(Ventas()), Instalacion::Estado::Correcta);
    otro.Close();
}

TEST_F(Creacion, AMissingMasterNamesAFolderThatCannotBeWritten) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes in any folder";
    const QString folder = PathOf("solo_lectura");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    files::SetProgramFolder(folder);
    EXPECT_FALSE(Instalacion::Prepara_Ventas());
    MDIPrinc().Actualiza_Mod();
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].contains("no admite escritura")) << Messages()[0].toStdString();
    EXPECT_FALSE(Messages()[0].contains("no se encuentra"));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    files::SetProgramFolder(Folder());
}

}  // namespace
