// Database files: create, open, close, errors, transactions, locks.
#include "DbTestUtil.h"

#include <sqlite3.h>

#include <QFile>
#include <chrono>
#include <future>
#include <thread>

using dbtest::Rows;

namespace {

// Adds nothing to DbTest; it only gives these tests a suite name. Each test still starts with no
// recorded error and a 5000 ms busy timeout, so one that shortens the wait doesn't affect the
// next.
class DatabaseFile : public dbtest::DbTest {};

TEST_F(DatabaseFile, CreateOpenAndClose) {
    const QString path = PathOf(QStringLiteral("Ventas.mdb"));
    {
        db::Database d = db::Database::Create(path);
        ASSERT_TRUE(d.IsOpen());
        EXPECT_EQ(d.Path(), path);
        ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE Series(Serie VARCHAR(30), Defecto INT, Imprimir INT)")));
        // The empty Serie is deliberate: it prints as nothing before the first separator, so the
        // row reads back as "|1|1" below.
        ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('', 1, 1)")));
        // The rollback journal, not WAL: shared folders have no shared memory.
        EXPECT_EQ(d.Scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
        d.Close();
        EXPECT_FALSE(d.IsOpen());
        // A closed object refuses work with an error code instead of throwing.
        EXPECT_FALSE(d.Execute(QStringLiteral("DELETE FROM Series")));
        EXPECT_EQ(db::Err::Number(), db::errNotOpen);
    }
    // Drops the errNotOpen left by the closed object, since a recorded error stays until it is
    // cleared.
    db::Err::Clear();
    db::Database d = db::Database::Open(PathOf(QStringLiteral("VENTAS.MDB")));  // any case of the name
    ASSERT_TRUE(d.IsOpen());
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT * FROM Series WHERE Defecto = 1")), QStringLiteral("|1|1"));
    EXPECT_EQ(db::Err::Number(), 0);

    // Creating over an existing file is refused and leaves it alone.
    db::Database again = db::Database::Create(path);
    EXPECT_FALSE(again.IsOpen());
    EXPECT_EQ(db::Err::Number(), db::errDatabaseExists);
    // Read last because Rows clears the recorded error, which would wipe the errDatabaseExists
    // checked just above. The count of 1 shows the refused Create left the row in place.
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT Count(*) FROM Series")), QStringLiteral("1"));
}

TEST_F(DatabaseFile, OpeningWhatIsNotADatabaseFails) {
    const QString missing = PathOf(QStringLiteral("2031.mdb"));
    db::Database d = db::Database::Open(missing);
    EXPECT_FALSE(d.IsOpen());
    EXPECT_EQ(db::Err::Number(), db::errFileNotFound);
    EXPECT_TRUE(db::Err::Description().contains(QStringLiteral("2031.mdb")));
    // Open must not leave a new empty file behind when the name is wrong.
    EXPECT_FALSE(QFile::exists(missing));

    const QString text = PathOf(QStringLiteral("Texto.mdb"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Longer than the 100-byte header of an SQLite file, so the open is refused for what the bytes
    // say and not for a short file.
    f.write(QByteArray("Esto no es una base de datos, sino un texto bastante largo para ocupar una cabecera entera."
                       "........................................................................................"));
    // Closing writes out what QFile still buffers. Without it the open could meet a file of zero
    // bytes, which SQLite accepts as an empty database.
    f.close();
    db::Err::Clear();
    EXPECT_FALSE(db::Database::Open(text).IsOpen());
    EXPECT_EQ(db::Err::Number(), db::errNotDatabase);

    db::Err::Clear();
    // A folder does exist, so the error is errCannotOpen and not errFileNotFound. Creating a file
    // below folders that don't exist gives the same code.
    EXPECT_FALSE(db::Database::Open(Folder()).IsOpen());
    EXPECT_EQ(db::Err::Number(), db::errCannotOpen);
    db::Err::Clear();
    EXPECT_FALSE(db::Database::Create(PathOf(QStringLiteral("no/hay/carpeta.mdb"))).IsOpen());
    EXPECT_EQ(db::Err::Number(), db::errCannotOpen);
}

TEST_F(DatabaseFile, ErrorsStayUntilClearedAndNothingThrows) {
    db::Database d = WithClients();
    EXPECT_FALSE(d.Execute(QStringLiteral("UPDATE Nada SET x = 1")));
    const int number = db::Err::Number();
    EXPECT_EQ(number, db::errNoSuchTable);
    EXPECT_TRUE(db::Err::Failed());
    // Later successful calls leave the recorded error in place.
    EXPECT_TRUE(d.Execute(QStringLiteral("UPDATE Clientes SET Visitas = 1")));
    EXPECT_FALSE(d.OpenRecordset(QStringLiteral("Clientes")).Eof());
    // Nothing since the failed UPDATE has called Clear. Rows can't be used for the reads above,
    // because it clears the error first.
    EXPECT_EQ(db::Err::Number(), number);
    // Neutral values from failing calls.
    EXPECT_FALSE(d.Scalar(QStringLiteral("SELECT x FROM Nada")).isValid());
    EXPECT_FALSE(d.OpenRecordset(QStringLiteral("Nada")).IsOpen());
    EXPECT_EQ(db::Err::Number(), db::errNoSuchTable);
    db::Err::Clear();
    EXPECT_FALSE(db::Err::Failed());
    EXPECT_TRUE(db::Err::Description().isEmpty());
    // A default database is closed, not broken.
    db::Database none;
    EXPECT_FALSE(none.Execute(QStringLiteral("SELECT 1")));
    EXPECT_EQ(db::Err::Number(), db::errNotOpen);
}

TEST_F(DatabaseFile, ParametersRoundTrip) {
    db::Database d = Fresh();
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE T (Texto MEMO, Importe DOUBLE, Num LONG, Fecha DATETIME, "
                                         "Hecho YESNO, Hora DATETIME)")));
    // The quote and the DROP TABLE must travel as plain data; the TableExists check at the end
    // shows the table survived them.
    const QVariantList values = {QStringLiteral("O'Donnell; DROP TABLE T"), 1234.56, 42,
                                 QDate(2024, 2, 29), true, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))};
    ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?, ?, ?)"), values));
    // The text matches in lower case although it was stored in mixed case, and the bare date
    // matches the stored value, which reads back as midnight of that day. In the next query True
    // counts as -1, so Hecho + 0 gives -1.
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT * FROM T WHERE Texto = ? AND Fecha = ?"),
                   {QStringLiteral("o'donnell; drop table t"), QDate(2024, 2, 29)}),
              QStringLiteral("O'Donnell; DROP TABLE T|1234.56|42|2024-02-29 00:00:00|True|2024-01-02 03:04:05"));
    // Numbers go into SQL text with a "." whatever the locale.
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT Hecho + 0, Importe * 2 FROM T")), QStringLiteral("-1|2469.12"));
    // One placeholder and two values: a surplus value is refused too, under the same code as a
    // missing one.
    EXPECT_FALSE(d.Execute(QStringLiteral("DELETE FROM T WHERE Num = ?"), {1, 2}));
    EXPECT_EQ(db::Err::Number(), db::errTooFewParams);
    EXPECT_TRUE(d.TableExists(QStringLiteral("t")));
}

// Half a surrogate pair typed or pasted in a box never joins the character
// after it: that character stays, the half goes in as U+FFFD; whole pairs
// (an emoji) go in as they are.
TEST_F(DatabaseFile, HalfASurrogatePairKeepsTheTextAfterIt) {
    db::Database d = Fresh();
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE T (Texto TEXT(50))")));
    const QChar alta(0xD83D), baja(0xDC78);
    // The lone half is tried before a character, between two characters and at the very end, where
    // nothing follows it. The last case has a whole pair, which must come back unchanged.
    const struct { QString escrito, leido; } casos[] = {
        {QString(alta) + "x", QString(QChar::ReplacementCharacter) + "x"},
        {QString("a") + baja + "b", QString("a") + QChar(QChar::ReplacementCharacter) + "b"},
        {QString("fin") + alta, QString("fin") + QChar(QChar::ReplacementCharacter)},
        {QString::fromUtf8("coche 🚗 ñ"), QString::fromUtf8("coche 🚗 ñ")},
    };
    for (const auto& c : casos) {
        // Leaves a single row in the table, so Scalar can only read the text of this case.
        ASSERT_TRUE(d.Execute(QStringLiteral("DELETE FROM T")));
        ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO T VALUES (?)"), {c.escrito}));
        EXPECT_EQ(d.Scalar(QStringLiteral("SELECT Texto FROM T")).toString(), c.leido);
    }
}

TEST_F(DatabaseFile, TablesAndFieldsAreFoundIgnoringCase) {
    db::Database d = WithClients();
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE Arts (CBarras VARCHAR(50))")));
    EXPECT_TRUE(d.TableExists(QStringLiteral("CLIENTES")));
    EXPECT_FALSE(d.TableExists(QStringLiteral("Proveedores")));
    EXPECT_TRUE(d.FieldExists(QStringLiteral("clientes"), QStringLiteral("ALTA")));
    EXPECT_FALSE(d.FieldExists(QStringLiteral("Clientes"), QStringLiteral("Baja")));
    EXPECT_FALSE(d.FieldExists(QStringLiteral("Nada"), QStringLiteral("Alta")));
    // Arts comes first although it was created after Clientes, so the list doesn't follow the
    // order of creation.
    EXPECT_EQ(d.TableNames(), QStringList({QStringLiteral("Arts"), QStringLiteral("Clientes")}));
}

TEST_F(DatabaseFile, TransactionsCommitOrUndoTogether) {
    db::Database d = WithClients();
    // A second connection sees only what was committed to the file, so the checks through it don't
    // depend on what d itself remembers.
    db::Database other = db::Database::Open(d.Path());
    ASSERT_TRUE(other.IsOpen());

    ASSERT_TRUE(d.BeginTrans());
    EXPECT_TRUE(d.InTransaction());
    d.Execute(QStringLiteral("DELETE FROM Clientes WHERE Codigo = 'C1'"));
    d.Execute(QStringLiteral("UPDATE Clientes SET Saldo = 0"));
    ASSERT_TRUE(d.Rollback());
    EXPECT_FALSE(d.InTransaction());
    // All five balances are back: 10.5 - 2 + 0 + 100 + 3.25 = 111.75.
    EXPECT_EQ(Rows(other, QStringLiteral("SELECT Count(*), Sum(Saldo) FROM Clientes")), QStringLiteral("5|111.75"));

    // Nested: the inner level undoes alone, the outer commits.
    ASSERT_TRUE(d.BeginTrans());
    d.Execute(QStringLiteral("DELETE FROM Clientes WHERE Codigo = 'C1'"));
    ASSERT_TRUE(d.BeginTrans());
    d.Execute(QStringLiteral("DELETE FROM Clientes WHERE Codigo = 'C2'"));
    ASSERT_TRUE(d.Rollback());
    ASSERT_TRUE(d.CommitTrans());
    // C1 went with the outer level, while C2 came back with the inner rollback. C10 sorts before
    // C2 because codes compare as text.
    EXPECT_EQ(Rows(other, QStringLiteral("SELECT Codigo FROM Clientes ORDER BY Codigo")), QStringLiteral("C10;C2;C3;C4"));

    // The outer commit closed the last level, so neither a commit nor a rollback has anything left
    // to end.
    EXPECT_FALSE(d.CommitTrans());
    EXPECT_EQ(db::Err::Number(), db::errNoTransaction);
    db::Err::Clear();
    EXPECT_FALSE(d.Rollback());
    EXPECT_EQ(db::Err::Number(), db::errNoTransaction);

    // Closing with a transaction open undoes it.
    db::Err::Clear();
    ASSERT_TRUE(d.BeginTrans());
    d.Execute(QStringLiteral("DELETE FROM Clientes"));
    d.Close();
    // Four and not five: C1 was removed by the commit above, and only the uncommitted DELETE is
    // undone.
    EXPECT_EQ(Rows(other, QStringLiteral("SELECT Count(*) FROM Clientes")), QStringLiteral("4"));
}

TEST_F(DatabaseFile, SeveralObjectsOnOneFileAndSharedCopies) {
    db::Database a = WithClients();
    db::Database b = db::Database::Open(a.Path());
    ASSERT_TRUE(b.Execute(QStringLiteral("UPDATE Clientes SET Nombre = 'Pérez' WHERE Codigo = 'C4'")));
    EXPECT_EQ(Rows(a, QStringLiteral("SELECT Nombre FROM Clientes WHERE Codigo = 'C4'")), QStringLiteral("Pérez"));
    // Opening the same path twice gives two separate SQLite connections; only copying the object
    // shares one.
    EXPECT_NE(a.RawHandle(), b.RawHandle());

    db::Database copy = a;  // copies share the connection
    EXPECT_EQ(copy.RawHandle(), a.RawHandle());
    // Closing one copy closes the connection for every copy of it, while b keeps its own.
    copy.Close();
    EXPECT_FALSE(a.IsOpen());
    EXPECT_TRUE(b.IsOpen());
}

TEST_F(DatabaseFile, ManyDistinctStatementsOnOneConnection) {
    db::Database d = Fresh();
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE N (V LONG)")));
    // More statements than the cache holds; each still runs right.
    ASSERT_TRUE(d.BeginTrans());
    // The number is written into the SQL instead of being bound, so each pass makes a different
    // statement text.
    for (int i = 0; i < 150; ++i)
        ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO N VALUES (%1)").arg(i)));
    ASSERT_TRUE(d.CommitTrans());
    // V holds 0 to 149, so the rows from i upwards number 150 - i; for i = 7 that is 143.
    for (int i = 0; i < 150; i += 7)
        ASSERT_EQ(d.Scalar(QStringLiteral("SELECT Count(*) FROM N WHERE V >= %1").arg(i)).toInt(), 150 - i);
}

// Another workstation: a raw connection that holds a lock for a while.
struct Holder {
    std::thread thread;
    std::promise<void> locked;
    // Returns only once the other thread has run its BEGIN and UPDATE, so a test can count on
    // meeting the lock. The path is copied into the thread, but begin is kept as a pointer and
    // must outlive it, as a string literal does.
    Holder(const QString& path, const char* begin, int holdMs) {
        const std::string file = QFile::encodeName(path).toStdString();
        std::future<void> ready = locked.get_future();
        thread = std::thread([this, file, begin, holdMs] {
            sqlite3* h = nullptr;
            sqlite3_open(file.c_str(), &h);
            // Like any workstation, it waits for a lock the other side holds
            // for an instant (its commit must not fail while ours retries).
            sqlite3_busy_timeout(h, 5000);
            sqlite3_exec(h, begin, nullptr, nullptr, nullptr);
            // Numbers only: a raw connection has no text collation.
            sqlite3_exec(h, "UPDATE Clientes SET Visitas = 99 WHERE Visitas = 3", nullptr, nullptr, nullptr);
            // Signalled after the UPDATE and before the sleep, so holdMs starts when the test is
            // let go.
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(h);
        });
        ready.wait();
    }
    // Waits for the COMMIT and the close. After the block that declares a Holder, its change is in
    // the file and its lock is gone; the join also keeps the members alive while the thread uses
    // them.
    ~Holder() { thread.join(); }
};

TEST_F(DatabaseFile, AWorkstationWaitsForAnothersLock) {
    db::Database d = WithClients();
    const QString path = d.Path();
    d.Close();
    db::Database::SetBusyTimeout(3000);
    db::Database mine = db::Database::Open(path);
    {
        // BEGIN IMMEDIATE takes the write lock at once. It is held for 200 ms, well inside the
        // 3000 ms this side is ready to wait.
        Holder other(path, "BEGIN IMMEDIATE", 200);
        EXPECT_TRUE(mine.Execute(QStringLiteral("UPDATE Clientes SET Visitas = 5 WHERE Codigo = 'C2'")))
            << db::Err::Description().toStdString();
    }
    // Both writes must be there: the holder turned C1 from 3 to 99, and the UPDATE that waited set
    // C2 to 5.
    EXPECT_EQ(Rows(mine, QStringLiteral("SELECT Visitas FROM Clientes WHERE Codigo IN ('C1', 'C2') ORDER BY Codigo")),
              QStringLiteral("99;5"));
}

TEST_F(DatabaseFile, ALockHeldTooLongIsBusyNotDamaged) {
    db::Database d = WithClients();
    const QString path = d.Path();
    d.Close();
    // Far shorter than the 800 ms hold, so both attempts in the next block give up while the lock
    // is still held.
    db::Database::SetBusyTimeout(100);
    db::Database mine = db::Database::Open(path);
    {
        Holder other(path, "BEGIN IMMEDIATE", 800);
        EXPECT_FALSE(mine.Execute(QStringLiteral("UPDATE Clientes SET Visitas = 5")));
        EXPECT_EQ(db::Err::Number(), db::errLocked);
        db::Err::Clear();
        // BeginTrans itself fails on the lock, and the failed start must not count as an open
        // level.
        EXPECT_FALSE(mine.BeginTrans());
        EXPECT_EQ(db::Err::Number(), db::errLocked);
        EXPECT_FALSE(mine.InTransaction());
    }
    {
        // An exclusive lock keeps readers out as well, so even opening the file fails. No row has
        // 3 visits any more after the first holder, so the lock comes from the BEGIN alone.
        Holder other(path, "BEGIN EXCLUSIVE", 800);
        db::Err::Clear();
        EXPECT_FALSE(db::Database::Open(path).IsOpen());
        EXPECT_EQ(db::Err::Number(), db::errLocked);
    }
    db::Err::Clear();
    // The connection that was refused earlier works again once the holder is gone, without being
    // reopened.
    EXPECT_TRUE(mine.Execute(QStringLiteral("UPDATE Clientes SET Visitas = 5")));
}

}  // namespace
