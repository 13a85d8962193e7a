// A closed connection kept for the next open of its file: taken only while
// the file is the very one it holds and unchanged, handed on with nothing
// of the last user's, and let go in time.
#include "DbTestUtil.h"

#include "platform/db/Maintenance.h"
#include "platform/db/Trace.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using dbtest::Rows;

namespace {

// How many times the layer read a file's schema to open it (each physical
// open checks its journal mode first).
std::atomic<int> g_schemaReads{0};
void CountOpens(const void*, const QString&, const char* sql) {
    if (sql && qstrncmp(sql, "PRAGMA journal_mode", 19) == 0) ++g_schemaReads;
}

class KeptConnection : public dbtest::DbTest {
public:
    void SetUp() override {
        DbTest::SetUp();
        db::Database::ReleaseIdle();   // what earlier tests left kept
        db::Database::SetKeepIdle(2000);
        g_schemaReads = 0;
    }
    void TearDown() override {
        db::SetTrace(nullptr);
        db::Database::ReleaseIdle();
        db::Database::SetKeepIdle(2000);
        DbTest::TearDown();
    }

    // A file with one table holding `value`, made the way the program makes
    // files and then closed.
    QString Made(const QString& name, int value) {
        const QString path = PathOf(name);
        db::Database d = db::Database::Create(path);
        EXPECT_TRUE(d.Execute(QStringLiteral("CREATE TABLE T (V LONG)")));
        EXPECT_TRUE(d.Execute(QStringLiteral("INSERT INTO T (V) VALUES (?)"), {value}));
        d.Close();
        return path;
    }

    // Opens and reads the file once (from the second time on within the
    // keeping time its connection is kept).
    static QString ReadOnce(const QString& path) {
        db::Err::Clear();
        db::Database d = db::Database::Open(path);
        if (!d.IsOpen()) return QStringLiteral("ERROR %1").arg(db::Err::Number());
        const QString rows = Rows(d, QStringLiteral("SELECT V FROM T"));
        d.Close();
        return rows;
    }

#ifdef Q_OS_LINUX
    // Whether this process has the file open.
    static bool HeldOpen(const QString& path) {
        const QString target = QFileInfo(path).canonicalFilePath();
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
            if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target) return true;
        return false;
    }
#endif
};

TEST_F(KeptConnection, AFileOpenedAgainAndAgainReadsItsSchemaOnce) {
    const QString path = Made(QStringLiteral("Ventas.mdb"), 1);
    db::SetTrace(&CountOpens);
    // Opened once, nothing is kept; opened again, its connection is.
    EXPECT_EQ(ReadOnce(path), QStringLiteral("1"));
    EXPECT_EQ(g_schemaReads, 1);
    EXPECT_EQ(ReadOnce(path), QStringLiteral("1"));
    EXPECT_EQ(g_schemaReads, 2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ReadOnce(path), QStringLiteral("1"));
    EXPECT_EQ(g_schemaReads, 2);

    // Two open at once (a window that opens the file while it has it open)
    // are both kept.
    {
        db::Database a = db::Database::Open(path), b = db::Database::Open(path);
        ASSERT_TRUE(a.IsOpen() && b.IsOpen());
        EXPECT_EQ(Rows(b, QStringLiteral("SELECT V FROM T")), QStringLiteral("1"));
    }
    EXPECT_EQ(g_schemaReads, 3);
    {
        db::Database a = db::Database::Open(path), b = db::Database::Open(path);
        EXPECT_EQ(Rows(a, QStringLiteral("SELECT V FROM T")), QStringLiteral("1"));
    }
    EXPECT_EQ(g_schemaReads, 3);

    // Kept none: every open reads the schema, as before.
    db::Database::SetKeepIdle(0);
    EXPECT_EQ(ReadOnce(path), QStringLiteral("1"));
    EXPECT_EQ(ReadOnce(path), QStringLiteral("1"));
    EXPECT_EQ(g_schemaReads, 5);
}

// Whatever happens to the file after the close, the next open sees the file
// that is there now: never the old one through the kept connection.
TEST_F(KeptConnection, TheNextOpenSeesTheFileAsItIsNow) {
    struct Case {
        const char* what;
        std::function<void(KeptConnection&, const QString&)> change;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"another file renamed over it",
         [](KeptConnection& t, const QString& path) {
             const QString other = t.Made(QStringLiteral("Otra.mdb"), 2);
             ASSERT_TRUE(db::ReplaceFile(other, path));
         },
         "2"},
#ifndef Q_OS_WIN   // there a file that is open cannot be renamed over or removed
        {"another file renamed over it behind the program's back",
         [](KeptConnection& t, const QString& path) {
             const QString other = t.Made(QStringLiteral("Otra.mdb"), 3);
             ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
         },
         "3"},
        {"removed and made anew",
         [](KeptConnection& t, const QString& path) {
             ASSERT_TRUE(QFile::remove(path));
             t.Made(QFileInfo(path).fileName(), 4);
         },
         "4"},
#endif
        {"written by another workstation",
         [](KeptConnection&, const QString& path) {
             sqlite3* h = nullptr;
             ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(h, "UPDATE T SET V = 5", nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(h);
         },
         "5"},
        {"overwritten with what is not a database",
         [](KeptConnection&, const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(QByteArray(100, 'x'));
         },
         "ERROR 3343"},
#ifndef Q_OS_WIN
        {"removed",
         [](KeptConnection&, const QString& path) { ASSERT_TRUE(QFile::remove(path)); },
         "ERROR 3024"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Made(QStringLiteral("Ventas.mdb"), 1);
        ASSERT_EQ(ReadOnce(path), QStringLiteral("1"));
        ASSERT_EQ(ReadOnce(path), QStringLiteral("1"));
        c.change(*this, path);
        EXPECT_EQ(ReadOnce(path), QString::fromLatin1(c.expected));
        QFile::remove(path);
        QFile::remove(PathOf(QStringLiteral("Otra.mdb")));
        db::Database::ReleaseIdle();
    }
}

// The next user gets the connection as a fresh open gives it.
TEST_F(KeptConnection, NothingOfTheLastUserIsHandedOn) {
    const QString path = Made(QStringLiteral("Ventas.mdb"), 1);
    const QString joined = Made(QStringLiteral("Otra.mdb"), 2);
    ASSERT_EQ(ReadOnce(path), QStringLiteral("1"));   // opened before: what is closed now would be kept
    {
        db::Database d = db::Database::Open(path);
        ASSERT_TRUE(d.Execute(QStringLiteral("PRAGMA foreign_keys = ON")));
        ASSERT_TRUE(d.Execute(QStringLiteral("PRAGMA case_sensitive_like = ON")));
        ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TEMP TABLE Borrador (V LONG)")));
    }
    {
        db::Database d = db::Database::Open(path);
        EXPECT_EQ(d.Scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 0);
        EXPECT_FALSE(d.TableExists(QStringLiteral("Borrador")));
        // A transaction left open at the close is undone, not carried on.
        ASSERT_TRUE(d.BeginTrans());
        ASSERT_TRUE(d.Execute(QStringLiteral("UPDATE T SET V = 9")));
        d.Close();
    }
    {
        db::Database d = db::Database::Open(path);
        EXPECT_FALSE(d.InTransaction());
        EXPECT_EQ(Rows(d, QStringLiteral("SELECT V FROM T")), QStringLiteral("1"));
        ASSERT_TRUE(d.Attach(QStringLiteral("otra"), joined));
    }
    {
        db::Database d = db::Database::Open(path);
        EXPECT_TRUE(Rows(d, QStringLiteral("SELECT V FROM otra.T")).startsWith(QStringLiteral("ERROR")));
        // A change it made itself is there.
        ASSERT_TRUE(d.Execute(QStringLiteral("UPDATE T SET V = 7")));
    }
    EXPECT_EQ(ReadOnce(path), QStringLiteral("7"));
}

// The connection waits for another workstation's lock for its new owner,
// with the busy time set now, and reports the file busy.
TEST_F(KeptConnection, ATakenConnectionWaitsForLocksAsItsNewOwner) {
    const QString path = Made(QStringLiteral("Ventas.mdb"), 1);
    ASSERT_EQ(ReadOnce(path), QStringLiteral("1"));
    ASSERT_EQ(ReadOnce(path), QStringLiteral("1"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    db::Database::SetBusyTimeout(150);
    db::SetTrace(&CountOpens);
    {
        db::Database d = db::Database::Open(path);
        QElapsedTimer t;
        t.start();
        db::Err::Clear();
        EXPECT_FALSE(d.Scalar(QStringLiteral("SELECT V FROM T")).isValid());
        EXPECT_EQ(db::Err::Number(), db::errLocked);
        EXPECT_GE(t.elapsed(), 120);
    }
    EXPECT_EQ(g_schemaReads, 0);   // it was the kept connection
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    db::Database::SetBusyTimeout(5000);
    EXPECT_EQ(ReadOnce(path), QStringLiteral("1"));
}

// Readers on the windows' thread (which keeps what it closes) and on threads
// of their own (which take what it kept) while another thread writes: each
// sees every committed write, in order.
TEST_F(KeptConnection, ThreadsOpeningAndClosingSeeEveryCommit) {
    const QString path = Made(QStringLiteral("Ventas.mdb"), 0);
    std::atomic<bool> done{false};
    std::atomic<int> faults{0};
    const auto read = [&](int& last) {
        db::Database d = db::Database::Open(path);
        const QVariant v = d.Scalar(QStringLiteral("SELECT V FROM T"));
        if (!v.isValid() || v.toInt() < last) ++faults;
        else last = v.toInt();
    };
    std::thread writer([&] {
        for (int i = 1; i <= 150; ++i) {
            db::Database d = db::Database::Open(path);
            if (!d.Execute(QStringLiteral("UPDATE T SET V = ?"), {i})) ++faults;
        }
        done = true;
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r)
        readers.emplace_back([&] {
            int last = 0;
            while (!done) read(last);
        });
    int last = 0;
    while (!done) read(last);
    writer.join();
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(ReadOnce(path), QStringLiteral("150"));
}

#ifdef Q_OS_LINUX
// A kept connection does not hold the file beyond the step that opened it:
// the event loop idle lets it go, its time runs out without one, and the
// program lets it go before touching the file.
TEST_F(KeptConnection, TheFileIsLetGoInTime) {
    const QString path = Made(QStringLiteral("Ventas.mdb"), 1);
    ASSERT_EQ(ReadOnce(path), QStringLiteral("1"));
    EXPECT_FALSE(HeldOpen(path));   // opened once: nothing kept
    ASSERT_EQ(ReadOnce(path), QStringLiteral("1"));
    EXPECT_TRUE(HeldOpen(path));
    db::Database::ReleaseIdle(PathOf(QStringLiteral("VENTAS.MDB")));
    EXPECT_FALSE(HeldOpen(path));

    ASSERT_EQ(ReadOnce(path), QStringLiteral("1"));
    EXPECT_TRUE(HeldOpen(path));
    QCoreApplication::processEvents();
    EXPECT_FALSE(HeldOpen(path));

    // No event loop: the next open or close past the keeping time closes it.
    db::Database::SetKeepIdle(100);
    ASSERT_EQ(ReadOnce(path), QStringLiteral("1"));
    ASSERT_EQ(ReadOnce(path), QStringLiteral("1"));
    EXPECT_TRUE(HeldOpen(path));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const QString other = Made(QStringLiteral("Otra.mdb"), 2);
    EXPECT_EQ(ReadOnce(other), QStringLiteral("2"));
    EXPECT_FALSE(HeldOpen(path));
}
#endif

// A connection held from one save to the next with files joined: an alias
// joined again to another file names that file from then on, never the old
// one, and a file renamed over since it was joined shows as no longer the same.
TEST_F(KeptConnection, AHeldConnectionKnowsWhichFilesItHasJoined) {
    const QString path = Made(QStringLiteral("2026.mdb"), 1);
    const QString a = Made(QStringLiteral("2024.mdb"), 24);
    const QString b = Made(QStringLiteral("2025.mdb"), 25);
    db::Database d = db::Database::Open(path);
    ASSERT_TRUE(d.Attach(QStringLiteral("anexo1"), a));
    EXPECT_TRUE(d.SameFiles());
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT V FROM anexo1.T")), QStringLiteral("24"));
    // The same file again: nothing changes.
    ASSERT_TRUE(d.Attach(QStringLiteral("anexo1"), a));
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT V FROM anexo1.T")), QStringLiteral("24"));
    // Another file under the alias: joined anew, and a write goes there.
    ASSERT_TRUE(d.Attach(QStringLiteral("anexo1"), b));
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT V FROM anexo1.T")), QStringLiteral("25"));
    ASSERT_TRUE(d.BeginTrans());
    ASSERT_TRUE(d.Execute(QStringLiteral("UPDATE anexo1.T SET V = 250")));
    // Inside a transaction an alias cannot change its file.
    db::Err::Clear();
    EXPECT_FALSE(d.Attach(QStringLiteral("anexo1"), a));
    EXPECT_TRUE(db::Err::Failed());
    ASSERT_TRUE(d.CommitTrans());
    db::Err::Clear();
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT V FROM anexo1.T")), QStringLiteral("250"));
    EXPECT_TRUE(d.SameFiles());
    d.Close();
    EXPECT_EQ(ReadOnce(a), QStringLiteral("24"));
    EXPECT_EQ(ReadOnce(b), QStringLiteral("250"));

    // A joined file replaced by another (a restore) makes it not the same.
    db::Database e = db::Database::Open(path);
    ASSERT_TRUE(e.Attach(QStringLiteral("anexo1"), a));
    EXPECT_TRUE(e.SameFiles());
    db::Database::ReleaseIdle();
    const QString copia = Made(QStringLiteral("copia.mdb"), 99);
    ASSERT_TRUE(QFile::remove(a));
    ASSERT_TRUE(QFile::rename(copia, a));
    EXPECT_FALSE(e.SameFiles());
    e.Close();
    EXPECT_FALSE(e.SameFiles());
}

}  // namespace
