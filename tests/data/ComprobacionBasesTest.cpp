// The start-up check of every database with its rolling copies and the
// restore offer, and the compaction of every database.
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include "data/BaseAno.h"
#include "data/Compactacion.h"
#include "data/Indices.h"
#include "data/PuestaAlDia.h"
#include "data/UpgradeFixtures.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"

namespace {

// Plays program starts and compaction runs against small SQLite files built in the test's own
// folder, then judges them by what is left on disk. Two measures are used: a SHA-1 of a whole file
// proves that not a byte moved, and a row count tells which generation of the data a file holds.
// Dialogs are scripted, so an answer has to be queued before the call that asks the question, and
// the prompts are read back afterwards from the list of shown messages. The fixture shortens the
// database busy timeout, which is shared by the whole process, and puts it back at the end.
QByteArray Hash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// WriteOnly truncates, so whatever stood at the path is replaced entirely. The default 8192 bytes
// of 'x' lack the header SQLite expects, which makes the file unreadable as a database, not just
// empty. A failed ASSERT here leaves only this helper; the calling test goes on.
void Garbage(const QString& path, const QByteArray& bytes = QByteArray(8192, 'x')) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Another workstation holding a database locked for writing.
class Holder {
public:
    explicit Holder(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &h_, SQLITE_OPEN_READWRITE, nullptr);
        // EXCLUSIVE takes the lock at once, without waiting for a first write, so the file is
        // already held when the constructor returns. Tests ask ok() first: without the lock they
        // would prove nothing.
        ok_ = sqlite3_exec(h_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Nothing was written under the transaction, so the rollback only gives up the lock and the
    // file stays as it was. Tests put the holder in an inner block to control when this happens.
    ~Holder() {
        sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(h_);
    }
    bool ok() const { return ok_; }
private:
    sqlite3* h_ = nullptr;
    bool ok_ = false;
};

int CountMessages(const QString& fragment) {
    int n = 0;
    for (const ui::ShownMessage& m : ui::Dialogs::Shown())
        if (m.prompt.contains(fragment)) ++n;
    return n;
}

}  // namespace

class ComprobacionBasesTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        savedTimeout_ = db::Database::BusyTimeout();
        // With a lock held by Holder, the code under test waits this long before it gives up, so a
        // short value keeps the busy cases quick.
        db::Database::SetBusyTimeout(150);
    }
    void TearDown() override {
        db::Database::SetBusyTimeout(savedTimeout_);
        TestEnv::TearDown();
    }
    // Articles are numbered from zero: 3 gives A0, A1 and A2. The table is created each time, so a
    // Ventas.mdb that already exists has to be removed first.
    void MakeVentas(int articles) {
        QStringList sql{"CREATE TABLE Arts (CBarras VARCHAR(50), Concepto VARCHAR(100))"};
        for (int i = 0; i < articles; ++i) sql << QString("INSERT INTO Arts VALUES ('A%1', 'Filtro')").arg(i);
        look::Build(PathOf("Ventas.mdb"), sql);
    }
    // The name comes with its extension, so this also builds copies such as 2023.001 directly.
    // Invoices run from 1 to rows, and 0 leaves the table empty.
    void MakeYear(const QString& name, int rows) {
        QStringList sql{"CREATE TABLE GralFact (Numero LONG, Cliente VARCHAR(100))"};
        for (int i = 1; i <= rows; ++i) sql << QString("INSERT INTO GralFact VALUES (%1, 'Ana')").arg(i);
        look::Build(PathOf(name), sql);
    }
    int savedTimeout_ = 0;
};

TEST_F(ComprobacionBasesTest, CopyNamesReplaceEveryMdbWhateverItsCase) {
    struct Case { const char* name; const char* copy1; const char* copy2; };
    const Case cases[] = {
        {"Ventas.mdb", "Ventas.001", "Ventas.002"},
        {"VENTAS.MDB", "VENTAS.001", "VENTAS.002"},
        {"2024.Mdb", "2024.001", "2024.002"},
        {"mdbDatos.mdb", "001Datos.001", "002Datos.002"},   // never the database's own name
    };
    for (const Case& c : cases) {
        // The replacement is not confined to the extension: mdbDatos.mdb with "001" becomes
        // 001Datos.001, both matches changed. The rest of the name keeps its case, as VENTAS.001
        // shows.
        EXPECT_EQ(Basico::Nombre_Copia(c.name, "001"), QString(c.copy1)) << c.name;
        EXPECT_EQ(Basico::Nombre_Copia(c.name, "002"), QString(c.copy2)) << c.name;
    }
}

TEST_F(ComprobacionBasesTest, SoundDatabasesGetTwoRollingCopies) {
    MakeVentas(2);
    MakeYear("2024.MDB", 3);
    Garbage(PathOf("Notas.txt"));   // only databases are looked at

    MDIPrinc().Comprueba_Bases();
    EXPECT_EQ(look::Count(PathOf("Ventas.001"), "Arts"), 2);
    EXPECT_EQ(look::Count(PathOf("2024.001"), "GralFact"), 3);
    // The first start makes the older copy too.
    EXPECT_EQ(look::Count(PathOf("Ventas.002"), "Arts"), 2);
    EXPECT_EQ(look::Count(PathOf("2024.002"), "GralFact"), 3);
    EXPECT_FALSE(QFileInfo::exists(PathOf("Notas.001")));
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());

    // Next start: the older copy is the previous newer one.
    look::Build(PathOf("Ventas.mdb"), {"INSERT INTO Arts VALUES ('B1', 'Aceite')"});
    // Taken before the second start, which overwrites the newer copy. The database now has 3
    // articles and this copy 2, so afterwards .001 must count 3 and .002 must be these very bytes.
    const QByteArray previous = Hash(PathOf("Ventas.001"));
    MDIPrinc().Comprueba_Bases();
    EXPECT_EQ(Hash(PathOf("Ventas.002")), previous);
    EXPECT_EQ(look::Count(PathOf("Ventas.001"), "Arts"), 3);
    EXPECT_EQ(look::Count(PathOf("Ventas.002"), "Arts"), 2);

    // No scratch file is left behind.
    const QStringList left = QDir(Folder()).entryList(QDir::Files);
    for (const QString& name : left) EXPECT_FALSE(name.endsWith(".tmp") || name.contains(".nueva")) << name.toStdString();
}

TEST_F(ComprobacionBasesTest, ADamagedDatabaseIsOfferedItsNewestSoundCopy) {
    struct Case {
        const char* what;
        bool newerSound;
        bool olderSound;
        const char* offered;   // "001", "002" or "" (none)
    };
    const Case cases[] = {
        {"newer copy sound", true, true, "001"},
        {"newer copy damaged too", false, true, "002"},
        {"no sound copy", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages of the previous case would otherwise still be listed, and the check for exactly
        // one prompt below would fail.
        ui::Dialogs::Reset();
        for (const char* f : {"2023.mdb", "2023.001", "2023.002"}) QFile::remove(PathOf(f));
        // The newer copy has one row and the older one two, so the row count of the restored
        // database tells which of them it came from.
        MakeYear("2023.001", 1);
        MakeYear("2023.002", 2);
        if (!c.newerSound) Garbage(PathOf("2023.001"));
        if (!c.olderSound) Garbage(PathOf("2023.002"));
        // Three days apart, the two copies give different dates in the prompt, so a prompt quoting
        // the wrong copy's date is caught. ReadWrite opens the file for the time change without
        // truncating it.
        const QDateTime older = QDateTime::currentDateTime().addDays(-3);
        QFile f(PathOf("2023.002"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(older, QFileDevice::FileModificationTime);
        f.close();
        Garbage(PathOf("2023.mdb"));
        const QByteArray newer = Hash(PathOf("2023.001")), older2 = Hash(PathOf("2023.002"));

        ui::Dialogs::QueueAnswer(ui::vbYes);
        MDIPrinc().Comprueba_Bases();

        const QString offered = c.offered;
        if (offered.isEmpty()) {
            EXPECT_EQ(CountMessages("Se ha detectado deteriorada la base de datos: 2023.mdb. Dicha base de datos no ha "
                                    "podido ser reconstruida."), 1);
            EXPECT_EQ(ui::Dialogs::Shown().value(0).style, ui::vbCritical);
            // What follows concerns an offered copy; with none there is only the critical notice
            // to check.
            continue;
        }
        const QString copy = PathOf("2023." + offered);
        const QString date = QFileInfo(copy).lastModified().toString("dd/MM/yyyy HH:mm:ss");
        ASSERT_EQ(ui::Dialogs::Shown().size(), 1);
        EXPECT_EQ(ui::Dialogs::Shown()[0].prompt,
                  "Se ha detectado deteriorada la base de datos: 2023.mdb. Dicha base de datos puede ser restaurada a "
                  "una copia de la misma que se guarda con fecha: " + date +
                  ". Perderá algunos datos posteriores a dicha fecha. Si no se restaura el programa funcionará "
                  "indebidamente. ¿ Desea restaurarla ?");
        EXPECT_EQ(ui::Dialogs::Shown()[0].style, ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2);   // No preselected
        // Restored from that copy (and brought up to date, so counted through
        // the data layer, whose collation its indexes use); the copies are not
        // rotated at this start.
        EXPECT_EQ(fixtures::Value(PathOf("2023.mdb"), "SELECT COUNT(*) FROM GralFact").toInt(), offered == "001" ? 1 : 2);
        EXPECT_EQ(Hash(PathOf("2023.001")), newer);
        EXPECT_EQ(Hash(PathOf("2023.002")), older2);
    }
}

TEST_F(ComprobacionBasesTest, ARestoredYearlyFileGetsTheYearlyStepsItsCopyLacks) {
    // A copy made before the line-order step and the ones after it.
    Basico::Crea_Base_Ano(2018);
    // The column and the version number go back together. If only the version were lowered, iOrden
    // would still be there at the end and its check would pass without the step having run.
    fixtures::Build(PathOf("2018.mdb"), {"ALTER TABLE DetFact DROP COLUMN iOrden"});
    fixtures::RawExec(PathOf("2018.mdb"), QStringLiteral("PRAGMA user_version = %1").arg(YearlyVersionBefore("Ordenes_Lineas")));
    // Renaming turns the aged file into the newer copy and frees the name 2018.mdb for the damaged
    // file.
    ASSERT_TRUE(QFile::rename(PathOf("2018.mdb"), PathOf("2018.001")));
    const QByteArray copy = Hash(PathOf("2018.001"));
    Garbage(PathOf("2018.mdb"));

    ui::Dialogs::QueueAnswer(ui::vbYes);
    MDIPrinc().Comprueba_Bases();
    EXPECT_EQ(fixtures::Value(PathOf("2018.mdb"), "PRAGMA user_version").toInt(), Version_Anual());
    EXPECT_TRUE(fixtures::Columns(PathOf("2018.mdb"), "DetFact").contains("iOrden"));
    EXPECT_EQ(Hash(PathOf("2018.001")), copy) << "the copy itself is left as it was";
}

TEST_F(ComprobacionBasesTest, RefusingTheRestoreKeepsTheFileAndWarns) {
    MakeYear("2022.001", 1);
    Garbage(PathOf("2022.mdb"));
    const QByteArray damaged = Hash(PathOf("2022.mdb"));
    ui::Dialogs::QueueAnswer(ui::vbNo);
    MDIPrinc().Comprueba_Bases();
    EXPECT_EQ(Hash(PathOf("2022.mdb")), damaged);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El programa puede funcionar indebidamente.");
    EXPECT_FALSE(QFileInfo::exists(PathOf("2022.002"))) << "a damaged file is never rotated";

    // Until it is restored nothing opens, creates or compacts it, and the
    // refusal says why.
    db::Err::Clear();
    // The error state was cleared just before, so the number and text read next belong to this
    // open and not to the earlier check.
    EXPECT_FALSE(db::Database::Open(PathOf("2022.mdb")).IsOpen());
    EXPECT_EQ(db::Err::Number(), db::errCannotOpen);
    EXPECT_EQ(db::Err::Description(),
              "La base de datos 2022.mdb está deteriorada y no se ha restaurado: no está disponible. Al iniciar de "
              "nuevo el programa se le ofrecerá restaurarla desde su copia.");
    db::Err::Clear();
    // The file of that year exists but is damaged. Neither creating the year nor compacting may
    // replace it, and one hash after both calls covers the two.
    Basico::Crea_Base_Ano(2022);
    MDIPrinc().Compacta_Bases();
    EXPECT_EQ(Hash(PathOf("2022.mdb")), damaged);
    {
        // A sound database is opened to reach the damaged one by another route, the IN clause of a
        // query. The inner block closes this connection before the later check restores from the
        // same 2022.001.
        db::Database otra = db::Database::Open(PathOf("2022.001"));
        ASSERT_TRUE(otra.IsOpen());
        EXPECT_FALSE(otra.Execute("SELECT * FROM GralFact IN '" + PathOf("2022.mdb") + "'"));
        EXPECT_EQ(db::Err::Number(), db::errCannotOpen);
    }
    EXPECT_EQ(Hash(PathOf("2022.mdb")), damaged);

    // Restored at a later check: usable again.
    ui::Dialogs::QueueAnswer(ui::vbYes);
    MDIPrinc().Comprueba_Bases();
    EXPECT_EQ(fixtures::Value(PathOf("2022.mdb"), "SELECT COUNT(*) FROM GralFact").toInt(), 1);
}

TEST_F(ComprobacionBasesTest, WhatCountsAsDamaged) {
    struct Case { const char* what; std::function<void()> make; const char* name; bool damaged; };
    // The cases run in order in one folder, which is why the sound master removes the Ventas.mdb
    // left by the case before it. Lacking the Arts table condemns Ventas.mdb but not 2021.mdb. The
    // empty file needs its own case because SQLite itself accepts a zero-length file as a new
    // database.
    const Case cases[] = {
        {"an empty file", [this] { Garbage(PathOf("Vacia.mdb"), QByteArray()); }, "Vacia.mdb", true},
        {"not a database", [this] { Garbage(PathOf("Texto.mdb"), "hola\r\n"); }, "Texto.mdb", true},
        {"a master database without articles",
         [this] { look::Build(PathOf("Ventas.mdb"), {"CREATE TABLE Clientes (Nombre VARCHAR(50))"}); },
         "Ventas.mdb", true},
        {"a sound master database", [this] { QFile::remove(PathOf("Ventas.mdb")); MakeVentas(1); }, "Ventas.mdb", false},
        {"a yearly database without articles", [this] { MakeYear("2021.mdb", 1); }, "2021.mdb", false},
    };
    for (const Case& c : cases) {
        c.make();
        EXPECT_EQ(MDIPrinc().Prueba_Base(c.name), !c.damaged) << c.what;
    }
}

// The start builds the masters' indexes before it checks the files: an
// empty vehicles' or revisions' file is left empty for the check to find.
TEST_F(ComprobacionBasesTest, AnEmptyMasterFileIsStillFoundDamagedAfterTheIndexes) {
    for (const char* f : {"Aparatos.mdb", "Revisiones.mdb"}) Garbage(PathOf(f), QByteArray());
    // An index written into a zero-length file would turn it into a valid database and hide the
    // loss, hence the check below that the size is still 0.
    Indices::Indices_Maestros();
    for (const char* f : {"Aparatos.mdb", "Revisiones.mdb"}) {
        EXPECT_EQ(QFileInfo(PathOf(f)).size(), 0) << f;
        EXPECT_FALSE(MDIPrinc().Prueba_Base(f)) << f;
    }
}

TEST_F(ComprobacionBasesTest, ADatabaseBusyElsewhereIsNeitherCopiedNorOffered) {
    MakeYear("2020.mdb", 2);
    // One row here against two in the database, so a rotation would change this file's hash.
    MakeYear("2020.001", 1);
    const QByteArray copy = Hash(PathOf("2020.001"));
    {
        Holder other(PathOf("2020.mdb"));
        ASSERT_TRUE(other.ok());
        // Yes is queued on purpose: if a restore were wrongly offered it would be accepted, and
        // the final count would be 1 instead of 2.
        ui::Dialogs::QueueAnswer(ui::vbYes);
        MDIPrinc().Comprueba_Bases();
    }
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
    EXPECT_EQ(Hash(PathOf("2020.001")), copy);
    EXPECT_FALSE(QFileInfo::exists(PathOf("2020.002")));
    EXPECT_EQ(look::Count(PathOf("2020.mdb"), "GralFact"), 2);
}

TEST_F(ComprobacionBasesTest, CompactionKeepsTheDataAndReportsSuccessOnlyWhenEveryFileWasCompacted) {
    // Nothing to compact still reports success.
    MDIPrinc().Compacta_Bases();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "La compactación se realizó con éxito");

    MakeYear("2019.mdb", 0);
    {
        db::Database base = db::Database::Open(PathOf("2019.mdb"));
        // One transaction for all 2000 rows avoids a commit, with its disk sync, for each insert.
        ASSERT_TRUE(base.BeginTrans());
        for (int i = 1; i <= 2000; ++i)
            ASSERT_TRUE(base.Execute("INSERT INTO GralFact VALUES (?, ?)", {i, QString(90, QChar('a' + i % 26))}));
        ASSERT_TRUE(base.CommitTrans());
        ASSERT_TRUE(base.Execute("DELETE FROM GralFact WHERE Numero > 10"));
    }
    MakeVentas(3);
    // Measured after the delete: SQLite by default keeps freed pages inside the file, so it still
    // has the size of 2000 rows while holding 10. Only rebuilding it makes it smaller.
    const qint64 before = QFileInfo(PathOf("2019.mdb")).size();
    ui::Dialogs::Reset();
    MDIPrinc().Compacta_Bases();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "La compactación se realizó con éxito");
    EXPECT_EQ(ui::Dialogs::Shown().value(0).style, ui::vbInformation);
    EXPECT_LT(QFileInfo(PathOf("2019.mdb")).size(), before);
    EXPECT_EQ(look::Count(PathOf("2019.mdb"), "GralFact"), 10);
    EXPECT_EQ(look::Count(PathOf("Ventas.mdb"), "Arts"), 3);
    // The intermediate file must not outlive the run, or it would sit in the folder as one more
    // .mdb.
    EXPECT_FALSE(QFileInfo::exists(PathOf("Puente.mdb")));

    // One file held by another workstation and one damaged: both stay as they were and are named.
    Garbage(PathOf("Roto.mdb"));
    const QByteArray broken = Hash(PathOf("Roto.mdb"));
    ui::Dialogs::Reset();
    {
        Holder other(PathOf("2019.mdb"));
        ASSERT_TRUE(other.ok());
        const QByteArray held = Hash(PathOf("2019.mdb"));
        MDIPrinc().Compacta_Bases();
        EXPECT_EQ(Hash(PathOf("2019.mdb")), held);
    }
    // A single message covers the whole run. It names the held and the damaged file, while
    // Ventas.mdb, compacted in the same run, must not appear in it.
    ASSERT_EQ(ui::Dialogs::Shown().size(), 1);
    const QString prompt = ui::Dialogs::LastPrompt();
    EXPECT_FALSE(prompt.contains("con éxito"));
    EXPECT_TRUE(prompt.contains("2019.mdb")) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains("Roto.mdb")) << prompt.toStdString();
    EXPECT_FALSE(prompt.contains("Ventas.mdb")) << prompt.toStdString();
    EXPECT_EQ(Hash(PathOf("Roto.mdb")), broken);
    EXPECT_EQ(look::Count(PathOf("2019.mdb"), "GralFact"), 10);
}
