// Recordsets: fields, moving, editing in place, finding rows.
#include "DbTestUtil.h"

#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <thread>

#include "platform/db/AccessText.h"

using dbtest::Rows;
using dbtest::Show;

namespace {

// Exercises recordsets from opening to closing, over the five Clientes rows, small tables made on
// the spot and tables of several thousand rows. A test fills its tables through Execute, moves or
// searches, edits with Edit or AddNew followed by SetField and Update, and often reads the table
// again with a separate query, so that the recordset's own copy of a row cannot hide a failed
// write. db::Err carries the outcome of calls from one step to the next within a thread, so it is
// cleared where an earlier error could pass for the expected one. Rows handed over by ForEachRow
// and ForEachRowRead are in places compared with a recordset over the same query.
class RecordsetRows : public dbtest::DbTest {};

// Starts from the first row, so the position on entry does not matter, and leaves the recordset at
// Eof: a caller that reads on has to move first. With no rows, MoveFirst raises errNoCurrentRecord
// and the list comes back empty.
QStringList Codes(db::Recordset& rs) {
    QStringList out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) out << rs.Field(QStringLiteral("Codigo")).toString();
    return out;
}

TEST_F(RecordsetRows, FieldsByNameWithTheirTypes) {
    db::Database d = WithClients();
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Clientes WHERE Codigo = 'C2'"));
    ASSERT_TRUE(rs.IsOpen());
    EXPECT_EQ(rs.FieldCount(), 7);
    // Field positions count from 0, so 1 is the second column.
    EXPECT_EQ(rs.FieldName(1), QStringLiteral("Nombre"));
    // Names are matched without regard to case, here and for visitas below.
    EXPECT_EQ(rs[QStringLiteral("NOMBRE")].toString(), QStringLiteral("alvarez"));
    EXPECT_EQ(rs.Field(QStringLiteral("visitas")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs.Field(QStringLiteral("Saldo")).toDouble(), -2.0);
    // A Null raises nothing, as the check for 0 below confirms. The unknown name Apellidos gives a
    // null variant too, so errNoSuchField is what tells the two apart.
    EXPECT_TRUE(rs.Field(QStringLiteral("Notas")).isNull());
    EXPECT_EQ(rs.Field(QStringLiteral("Alta")).toDateTime(), QDateTime(QDate(2023, 12, 31), QTime(10, 30)));
    EXPECT_EQ(rs.Field(QStringLiteral("Activo")), QVariant(false));
    EXPECT_EQ(db::Err::Number(), 0);
    EXPECT_TRUE(rs.Field(QStringLiteral("Apellidos")).isNull());
    EXPECT_EQ(db::Err::Number(), db::errNoSuchField);

    // A computed column over dates is still a date.
    EXPECT_EQ(d.Scalar(QStringLiteral("SELECT Max(Alta) FROM Clientes")), QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
    // SQLite reports no declared type for an expression such as Min(Alta), so the column's
    // declaration cannot be what makes this a date. The typeId check below tells a real QDateTime
    // from a text that merely converts to one.
    db::Recordset m = d.OpenRecordset(QStringLiteral("SELECT Min(Alta) AS Primera FROM Clientes"));
    EXPECT_EQ(m.Field(QStringLiteral("Primera")).toDateTime(), QDateTime(QDate(2023, 12, 31), QTime(10, 30)));
    EXPECT_EQ(m.Field(QStringLiteral("Primera")).typeId(), QMetaType::QDateTime);

    // Columns of a join can be named with their table.
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE Tipos (Codigo VARCHAR(10), Nombre VARCHAR(20))")));
    ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO Tipos VALUES ('C2', 'Taller')")));
    db::Recordset j = d.OpenRecordset(QStringLiteral(
        "SELECT Clientes.Nombre, Tipos.Nombre FROM Clientes INNER JOIN Tipos ON Clientes.Codigo = Tipos.Codigo"));
    // Both columns are called Nombre, so the table prefix is what chooses between Taller and
    // alvarez. The prefix ignores case as well.
    EXPECT_EQ(j.Field(QStringLiteral("Tipos.Nombre")).toString(), QStringLiteral("Taller"));
    EXPECT_EQ(j.Field(QStringLiteral("clientes.nombre")).toString(), QStringLiteral("alvarez"));
}

TEST_F(RecordsetRows, OnlyQueriesOpenRecordsets) {
    db::Database d = WithClients();
    db::Recordset info = d.OpenRecordset(QStringLiteral("PRAGMA table_info(Clientes)"));
    EXPECT_EQ(info.RecordCount(), 7);
    // The last text begins with SELECT but would create the table X, so the first word is not
    // enough to tell a query from a statement that writes.
    for (const char* sql : {"DELETE FROM Clientes", "UPDATE Clientes SET Saldo = 0", "SELECT Codigo INTO X FROM Clientes"}) {
        SCOPED_TRACE(sql);
        db::Err::Clear();
        EXPECT_FALSE(d.OpenRecordset(QString::fromUtf8(sql)).IsOpen());
        EXPECT_EQ(db::Err::Number(), db::errExecute);
    }
    // 10.5 - 2 + 3.25 + 0 + 100 is 111.75. The count would be 0 after the DELETE and the sum 0
    // after the UPDATE.
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT Count(*), Sum(Saldo) FROM Clientes")), QStringLiteral("5|111.75"));
    EXPECT_FALSE(d.TableExists(QStringLiteral("X")));
}

TEST_F(RecordsetRows, TextsOfAFileStoredAsUtf16) {
    // WithClients() would not do here: SQLite fixes the encoding of a file once it has a table.
    db::Database d = Fresh();
    ASSERT_TRUE(d.Execute(QStringLiteral("PRAGMA encoding = 'UTF-16'")));  // before the first table
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE T (Nombre VARCHAR(20))")));
    ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO T VALUES ('Ñandú')")));
    const QString path = d.Path();
    // The file is closed and opened again so that the encoding comes from the file itself and not
    // from the connection that set it.
    d.Close();
    db::Database again = db::Database::Open(path);
    // SQLite takes 'UTF-16' as the machine's own byte order, so the expected UTF-16le holds on a
    // little-endian machine.
    EXPECT_EQ(again.Scalar(QStringLiteral("PRAGMA encoding")).toString(), QStringLiteral("UTF-16le"));
    // Case is ignored for Ñ and Ú too, not just for the ASCII letters.
    EXPECT_EQ(Rows(again, QStringLiteral("SELECT Nombre FROM T WHERE Nombre = 'ñANDÚ'")), QStringLiteral("Ñandú"));
    // Read straight through, a row's text after another's.
    ASSERT_TRUE(again.Execute(QStringLiteral("INSERT INTO T VALUES ('Peñíscola Álamos'), ('Ñu')")));
    QStringList seen;
    // The texts have 5, 16 and 2 characters. A buffer carried over from one row to the next would
    // show here, as leftovers of the long text after Ñu or as a cut in the long one.
    ASSERT_TRUE(again.ForEachRow(QStringLiteral("SELECT Nombre FROM T"), {},
                                 [&](const db::RowTexts& r) { seen << r.texts[0]; }));
    EXPECT_EQ(seen, QStringList({QStringLiteral("Ñandú"), QStringLiteral("Peñíscola Álamos"), QStringLiteral("Ñu")}));
}

TEST_F(RecordsetRows, MovingThroughTheRows) {
    db::Database d = WithClients();
    // Codigo sorts as text, so the rows run C1, C10, C2, C3, C4 at positions 0 to 4.
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Codigo FROM Clientes ORDER BY Codigo"));
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    rs.MoveLast();
    EXPECT_EQ(rs.Field(0).toString(), QStringLiteral("C4"));
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // Past the end there is no current row, hence -1, but the way back is kept: MovePrevious
    // returns to C4 at 4, and Move(-2) then lands on C2 at 2.
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    rs.MovePrevious();
    rs.Move(-2);
    EXPECT_EQ(rs.Field(0).toString(), QStringLiteral("C2"));
    rs.SetAbsolutePosition(1);
    EXPECT_EQ(rs.Field(0).toString(), QStringLiteral("C10"));
    rs.MoveFirst();
    // Stepping before the first row sets Bof and raises nothing. The error comes with the first
    // field read there.
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(db::Err::Number(), 0);
    EXPECT_TRUE(rs.Field(0).isNull());
    EXPECT_EQ(db::Err::Number(), db::errNoCurrentRecord);

    db::Err::Clear();
    db::Recordset none = d.OpenRecordset(QStringLiteral("SELECT * FROM Clientes WHERE Saldo > 1000"));
    ASSERT_TRUE(none.IsOpen());
    // With no rows the recordset is at both ends at once. Moving past an end is no error, as seen
    // above, but MoveFirst with no row to go to is.
    EXPECT_TRUE(none.Eof());
    EXPECT_TRUE(none.Bof());
    EXPECT_EQ(none.RecordCount(), 0);
    none.MoveFirst();
    EXPECT_EQ(db::Err::Number(), db::errNoCurrentRecord);
}

TEST_F(RecordsetRows, AddNewAppendsAndKeepsThePosition) {
    db::Database d = Fresh();
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE Cita (ID COUNTER, Fecha DATETIME, Nota VARCHAR(5), "
                                         "Hecha YESNO, Horas SINGLE)")));
    // A bare table name opens the whole table, which can then be edited.
    db::Recordset rs = d.OpenRecordset(QStringLiteral("Cita"));
    ASSERT_TRUE(rs.Updatable());
    rs.AddNew();
    // Texts are converted to the type of the column: 05/03/2024 is read day first, as 5 March, and
    // the 1,5 given to Horas with a decimal comma becomes 1.5. The query at the end of the test
    // shows both as stored.
    rs.SetField(QStringLiteral("Fecha"), QStringLiteral("05/03/2024 10:15"));
    rs.SetField(QStringLiteral("Nota"), QStringLiteral("uno"));
    rs.SetField(QStringLiteral("Hecha"), true);
    rs.SetField(QStringLiteral("Horas"), QStringLiteral("1,5"));
    EXPECT_EQ(rs.Field(QStringLiteral("Nota")).toString(), QStringLiteral("uno"));  // the edit buffer
    ASSERT_TRUE(rs.Update()) << db::Err::Description().toStdString();
    // Saving a new row does not move to it. The recordset was empty and at Eof, and it stays there
    // although RecordCount is now 1; LastModified gives the position of the new row.
    EXPECT_TRUE(rs.Eof());  // still where it was
    EXPECT_EQ(rs.RecordCount(), 1);
    rs.SetAbsolutePosition(rs.LastModified());
    EXPECT_EQ(rs.Field(QStringLiteral("ID")).toLongLong(), 1);  // the counter, read back
    rs.AddNew();
    rs.SetField(QStringLiteral("Nota"), QStringLiteral("dos"));
    ASSERT_TRUE(rs.Update());
    // The second row is appended behind the current one, so the first row is still what Field
    // reads.
    EXPECT_EQ(rs.Field(QStringLiteral("Nota")).toString(), QStringLiteral("uno"));
    // Adding 0 brings out the number behind the YESNO column, which is -1 for true. Fields never
    // set in the second row are stored as NULL, while the counter goes on to 2.
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT ID, Fecha, Nota, Hecha + 0, Horas FROM Cita ORDER BY ID")),
              QStringLiteral("1|2024-03-05 10:15:00|uno|-1|1.5;2|NULL|dos|NULL|NULL"));
}

TEST_F(RecordsetRows, EditUpdatesTheRowInPlace) {
    db::Database d = WithClients();
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Codigo, Nombre, Saldo FROM Clientes WHERE Saldo > 0 "
                                                      "ORDER BY Codigo"));
    ASSERT_TRUE(rs.Updatable());
    ASSERT_TRUE(rs.FindFirst(QStringLiteral("Codigo = 'C10'")));
    rs.Edit();
    rs.SetField(QStringLiteral("Saldo"), 4.75);
    rs.SetField(QStringLiteral("Nombre"), QStringLiteral("Ñandú Pérez"));
    ASSERT_TRUE(rs.Update());
    // The recordset has to show the new value without a Requery; the separate query after it
    // proves that the table has it too.
    EXPECT_EQ(rs.Field(QStringLiteral("Saldo")).toDouble(), 4.75);
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT Nombre, Saldo FROM Clientes WHERE Codigo = 'C10'")),
              QStringLiteral("Ñandú Pérez|4.75"));

    // A cancelled edit and a rejected value leave the row alone.
    rs.Edit();
    rs.SetField(QStringLiteral("Saldo"), 0);
    rs.CancelUpdate();
    EXPECT_EQ(rs.Field(QStringLiteral("Saldo")).toDouble(), 4.75);
    // A value that cannot be set fails the Update, which writes nothing of
    // the row, even when the caller cleared the error in between.
    struct Refused {
        const char* field;
        // A QVariant, so that one list can hold a text that is too long, a text that is no number
        // and a plain double.
        QVariant value;
        // Expected from SetField and then, after a Clear, once more from Update.
        int error;
    } refused[] = {{"Codigo", QStringLiteral("C1234567890"), db::errFieldTooLong},
                   {"Saldo", QStringLiteral("mucho"), db::errTypeMismatch},
                   // A damaged or older file without the column: the row is not
                   // written without the value.
                   {"TotalMon1", 12.5, db::errNoSuchField}};
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.field);
        rs.Edit();
        // A valid change goes in first, so a row written in part would show up as Otro in the
        // query below.
        rs.SetField(QStringLiteral("Nombre"), QStringLiteral("Otro"));
        rs.SetField(QString::fromLatin1(r.field), r.value);
        EXPECT_EQ(db::Err::Number(), r.error);
        // With the error cleared, Update can no longer learn of the refusal from db::Err. The edit
        // itself has to remember it and raise the same error again.
        db::Err::Clear();
        EXPECT_FALSE(rs.Update());
        EXPECT_EQ(db::Err::Number(), r.error);
        db::Err::Clear();
        // Drops the refused edit together with what it remembers, so that AddNew below starts
        // afresh.
        rs.CancelUpdate();
        EXPECT_EQ(Rows(d, QStringLiteral("SELECT Codigo, Nombre, Saldo FROM Clientes WHERE Codigo = 'C10'")),
                  QStringLiteral("C10|Ñandú Pérez|4.75"));
        // A new row is not added either.
        rs.AddNew();
        rs.SetField(QStringLiteral("Nombre"), QStringLiteral("Nuevo"));
        rs.SetField(QString::fromLatin1(r.field), r.value);
        EXPECT_FALSE(rs.Update());
        // AddNew never left the C10 row, so the Edit of the next round works on C10 again, as the
        // query by that code expects.
        rs.CancelUpdate();
        db::Err::Clear();
        EXPECT_EQ(Rows(d, QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Nombre = 'Nuevo'")), QStringLiteral("0"));
    }
    // A fresh edit after the refusal writes again.
    rs.Edit();
    rs.SetField(QStringLiteral("Saldo"), 5);
    ASSERT_TRUE(rs.Update());
    rs.Edit();
    rs.SetField(QStringLiteral("Saldo"), 4.75);
    ASSERT_TRUE(rs.Update());

    db::Err::Clear();
    // The last Update ended the edit, so there is nothing to write. SetField below fails for the
    // same reason: both need an Edit or AddNew before them.
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(db::Err::Number(), db::errUpdateWithoutEdit);
    db::Err::Clear();
    rs.SetField(QStringLiteral("Saldo"), 1);
    EXPECT_EQ(db::Err::Number(), db::errUpdateWithoutEdit);
}

TEST_F(RecordsetRows, DeleteMovesOnToTheNextRow) {
    db::Database d = WithClients();
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Clientes ORDER BY Codigo"));
    // Delete every other row while walking.
    bool drop = true;
    // Delete keeps the position on the deleted row, and MoveNext goes from there to the row after
    // it, so no row is skipped. Over C1, C10, C2, C3, C4 the loop drops C1, C2 and C4.
    while (!rs.Eof()) {
        if (drop) {
            ASSERT_TRUE(rs.Delete());
        }
        drop = !drop;
        rs.MoveNext();
    }
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(Codes(rs), QStringList({QStringLiteral("C10"), QStringLiteral("C3")}));
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT Codigo FROM Clientes ORDER BY Codigo")), QStringLiteral("C10;C3"));

    rs.MoveFirst();
    ASSERT_TRUE(rs.Delete());
    // Until the next move the deleted row stays current, and reading it raises an error instead of
    // giving the values of the row that follows.
    EXPECT_TRUE(rs.Field(QStringLiteral("Codigo")).isNull());
    EXPECT_EQ(db::Err::Number(), db::errRecordDeleted);
}

TEST_F(RecordsetRows, SnapshotsReadEveryRowAtOnceInTheQueryOrderAndStayReadOnly) {
    db::Database d = WithClients();
    // The value 0 is bound to the question mark and leaves out just C2, whose Saldo is -2.
    db::Recordset rs = d.OpenSnapshot(QStringLiteral("SELECT Codigo, Saldo FROM Clientes WHERE Saldo >= ? ORDER BY Saldo DESC"),
                                      {0});
    ASSERT_TRUE(rs.IsOpen());
    EXPECT_EQ(rs.RecordCount(), 4);   // known at once: every row is read on opening
    EXPECT_FALSE(rs.Updatable());
    // Rows changed afterwards do not show: the rows were read when it opened.
    ASSERT_TRUE(d.Execute(QStringLiteral("UPDATE Clientes SET Saldo = 1000 WHERE Codigo = 'C3'")));
    // C3 is still last, with the 0 it had when the snapshot opened; its new 1000 would have put it
    // first.
    EXPECT_EQ(Codes(rs), QStringList({QStringLiteral("C4"), QStringLiteral("C1"), QStringLiteral("C10"), QStringLiteral("C3")}));
    rs.MoveFirst();
    EXPECT_EQ(rs.FieldDouble(1), 100.0);
    rs.Edit();
    EXPECT_EQ(db::Err::Number(), db::errNotUpdatable);
    db::Err::Clear();
    // A bare table name reads the whole table; a bad statement opens nothing.
    EXPECT_EQ(d.OpenSnapshot(QStringLiteral("Clientes")).RecordCount(), 5);
    // Nada is not a column of Clientes. The failure shows both in IsOpen and in db::Err.
    EXPECT_FALSE(d.OpenSnapshot(QStringLiteral("SELECT Nada FROM Clientes")).IsOpen());
    EXPECT_NE(db::Err::Number(), 0);
}

TEST_F(RecordsetRows, RowsReadStraightThroughInTheQueryOrder) {
    db::Database d = WithClients();
    QStringList seen;
    // Another statement, the same text among them, may run while a row is handed over.
    const QString sql = QStringLiteral("SELECT Codigo, Saldo FROM Clientes WHERE Saldo >= ? ORDER BY Saldo DESC");
    ASSERT_TRUE(d.ForEachRow(sql, {0}, [&](const db::RowTexts& r) {
        seen << r.texts.join(QLatin1Char('='));
        if (seen.size() == 1) {
            // The inner read runs the same SQL text while the outer one is still on its first row.
            // If the two shared one running statement, the inner read would move or reset it and
            // the outer list would lose or repeat rows.
            int inner = 0;
            EXPECT_TRUE(d.ForEachRow(sql, {0}, [&](const db::RowTexts&) { ++inner; }));
            EXPECT_EQ(inner, 4);
        }
    }));
    EXPECT_EQ(seen, QStringList({QStringLiteral("C4=100"), QStringLiteral("C1=10.5"), QStringLiteral("C10=3.25"),
                                 QStringLiteral("C3=0")}));
    // Only queries run, and a bad one says so.
    int calls = 0;
    // Two of these would write and one names an unknown column. All have to fail before the first
    // callback, which the counter of calls checks.
    for (const char* bad : {"DELETE FROM Clientes", "SELECT Nada FROM Clientes", "UPDATE Clientes SET Saldo = 0"}) {
        SCOPED_TRACE(bad);
        db::Err::Clear();
        EXPECT_FALSE(d.ForEachRow(QString::fromUtf8(bad), {}, [&](const db::RowTexts&) { ++calls; }));
        EXPECT_NE(db::Err::Number(), 0);
    }
    EXPECT_EQ(calls, 0);
    // C3 is the one row with a Saldo of 0. Had the UPDATE run, all five would have it.
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT Count(*) FROM Clientes WHERE Saldo = 0")), QStringLiteral("1"));
}

TEST_F(RecordsetRows, EachThreadHasItsOwnError) {
    db::Err::Clear();
    db::Err::Raise(db::errLocked, QStringLiteral("aquí"));
    // Starts at a value that is not the expected error, so the check cannot pass unless the thread
    // has stored its own.
    int otro = -1;
    // The thread fails on a path that does not exist and reads the error in its own context.
    // join() comes before otro is read, so the two threads never touch it at the same time.
    std::thread t([&] {
        db::Database d = db::Database::Open(QStringLiteral("/no/existe/en/ninguna/parte.mdb"));
        otro = db::Err::Number();
    });
    t.join();
    EXPECT_EQ(otro, db::errFileNotFound);
    // The failure in the other thread must leave both the number and the text raised here as they
    // were.
    EXPECT_EQ(db::Err::Number(), db::errLocked);
    EXPECT_EQ(db::Err::Description(), QStringLiteral("aquí"));
    db::Err::Clear();
}

TEST_F(RecordsetRows, JoinsAndTotalsAreReadOnly) {
    db::Database d = WithClients();
    // In these results a row cannot be tied to one stored row of one table: a total or a group
    // stands for many rows, DISTINCT merges equal ones, a join pairs two, and a UNION mixes two
    // queries.
    const char* const readOnly[] = {
        "SELECT Count(*) AS N FROM Clientes",
        "SELECT DISTINCT Activo FROM Clientes",
        "SELECT Activo, Sum(Saldo) FROM Clientes GROUP BY Activo",
        "SELECT a.Codigo FROM Clientes AS a, Clientes AS b WHERE a.Codigo = b.Codigo",
        "SELECT Codigo FROM Clientes UNION SELECT Nombre FROM Clientes",
    };
    for (const char* sql : readOnly) {
        SCOPED_TRACE(sql);
        db::Err::Clear();
        db::Recordset rs = d.OpenRecordset(QString::fromUtf8(sql));
        ASSERT_TRUE(rs.IsOpen());
        EXPECT_FALSE(rs.Updatable());
        rs.Edit();
        EXPECT_EQ(db::Err::Number(), db::errNotUpdatable);
        db::Err::Clear();
        EXPECT_FALSE(rs.Delete());
        EXPECT_EQ(db::Err::Number(), db::errNotUpdatable);
    }
    // A single table with an alias and a computed column: the table columns edit.
    db::Err::Clear();
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT c.Codigo, c.Saldo * 2 AS Doble FROM Clientes c "
                                                      "WHERE c.Codigo = 'C1'"));
    ASSERT_TRUE(rs.Updatable());
    rs.Edit();
    // A computed column has no place in the table to write to, so setting it is refused. Unlike
    // the refusals in EditUpdatesTheRowInPlace, this one does not make the Update fail: the change
    // to Codigo made after it is saved.
    rs.SetField(QStringLiteral("Doble"), 1);
    EXPECT_EQ(db::Err::Number(), db::errNotUpdatable);
    rs.SetField(QStringLiteral("Codigo"), QStringLiteral("C9"));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT Count(*) FROM Clientes WHERE Codigo = 'C9'")), QStringLiteral("1"));
}

TEST_F(RecordsetRows, FindWalksTheMatchingRows) {
    db::Database d = WithClients();
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Clientes ORDER BY Codigo"));
    // found lists the matching codes in the order of the rows, which is C1, C10, C2, C3, C4, and
    // is empty when nothing matches. Case is ignored but accents count: 'ÁLVAREZ' finds C1 and not
    // the alvarez of C2, and 'N*' does not find C10, whose name begins with Ñ.
    const struct {
        const char* criteria;
        const char* found;
    } cases[] = {
        {"Nombre = 'ÁLVAREZ'", "C1"},
        {"Nombre Like 'N*'", "C3,C4"},
        {"Alta >= #1/1/2024# And Activo = True", "C1,C10,C3"},
        {"Saldo > 5 Or Visitas = 0", "C1,C2,C4"},
        {"Notas Is Null", "C2"},
        {"Alta Is Not Null And Not Activo", "C2"},
        {"Codigo In ('C3', 'c10')", "C10,C3"},
        {"Saldo Between 0 And 10", "C10,C3"},
        {"[Clientes].[Visitas] = '7'", "C3"},
        {"Visitas = 7.0", "C3"},
        {"Activo", "C1,C10,C3"},
        {"Nombre > 'nuñez'", "C10,C3,C4"},
        {"Saldo < -1 And (Nombre = 'x' Or Visitas < 1)", "C2"},
        {"Left(Codigo, 2) = 'C1'", "C1,C10"},
        {"Nombre & '' = 'NUÑO'", "C4"},
        {"Year(Alta) = 2024 And Month(Alta) < 3", "C10,C3"},
        {"Codigo = 'C99'", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.criteria);
        const QString criteria = QString::fromUtf8(c.criteria);
        // FindNext searches from the row after the current one, so each match is visited once. The
        // loop ends with NoMatch set, also for 'C99', where FindFirst already fails.
        QStringList found;
        for (bool ok = rs.FindFirst(criteria); ok; ok = rs.FindNext(criteria))
            found << rs.Field(QStringLiteral("Codigo")).toString();
        EXPECT_TRUE(rs.NoMatch());
        EXPECT_EQ(found.join(QLatin1Char(',')).toStdString(), std::string(c.found));
        // The same criteria evaluated by SQLite (an arithmetic term forces it) agree.
        const QString viaSql = QLatin1Char('(') + criteria + QStringLiteral(") And 1 + 0 = 1");
        // Both ways of evaluating have to agree on case, accents, Nulls and the comparison of the
        // number 7 with the text '7'. Otherwise the rows found would depend on how a criterion
        // happens to be written.
        QStringList again;
        for (bool ok = rs.FindFirst(viaSql); ok; ok = rs.FindNext(viaSql))
            again << rs.Field(QStringLiteral("Codigo")).toString();
        EXPECT_EQ(again, found);
        EXPECT_EQ(db::Err::Number(), 0) << db::Err::Description().toStdString();
    }
    // Backwards, and a failed search leaves the position as it was.
    ASSERT_TRUE(rs.FindLast(QStringLiteral("Activo = True")));
    EXPECT_EQ(rs.Field(QStringLiteral("Codigo")).toString(), QStringLiteral("C3"));
    // Activo holds for C1, C10 and C3, so the step back from C3 passes over C2 and lands on C10.
    ASSERT_TRUE(rs.FindPrevious(QStringLiteral("Activo = True")));
    EXPECT_EQ(rs.Field(QStringLiteral("Codigo")).toString(), QStringLiteral("C10"));
    EXPECT_FALSE(rs.FindFirst(QStringLiteral("Saldo > 1000")));
    EXPECT_EQ(rs.Field(QStringLiteral("Codigo")).toString(), QStringLiteral("C10"));

    // A criterion that cannot be evaluated returns false like one without a match; db::Err is what
    // separates them. Here the column is unknown, and below a text is never closed.
    EXPECT_FALSE(rs.FindFirst(QStringLiteral("Apellido = 'x'")));
    EXPECT_EQ(db::Err::Number(), db::errNoSuchField);
    db::Err::Clear();
    EXPECT_FALSE(rs.FindFirst(QStringLiteral("Codigo = 'abc")));
    EXPECT_EQ(db::Err::Number(), db::errSyntax);
}

TEST_F(RecordsetRows, RequeryAndLifeAfterTheDatabaseCloses) {
    db::Database d = WithClients();
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Codigo FROM Clientes WHERE Saldo > ? ORDER BY Codigo"),
                                       {5});
    EXPECT_EQ(Codes(rs), QStringList({QStringLiteral("C1"), QStringLiteral("C4")}));
    ASSERT_TRUE(d.Execute(QStringLiteral("UPDATE Clientes SET Saldo = 50 WHERE Codigo = 'C3'")));
    // Runs the query again with the value 5 given at opening. C3, now at 50, comes in between C1
    // and C4.
    rs.Requery();
    EXPECT_EQ(Codes(rs), QStringList({QStringLiteral("C1"), QStringLiteral("C3"), QStringLiteral("C4")}));

    d.Close();
    rs.MoveFirst();
    EXPECT_EQ(rs.Field(QStringLiteral("Codigo")).toString(), QStringLiteral("C1"));  // rows stay readable
    rs.Edit();
    rs.SetField(QStringLiteral("Codigo"), QStringLiteral("C5"));
    // Update is the step that needs the database, and it reports errNotOpen instead of dropping
    // the change in silence.
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(db::Err::Number(), db::errNotOpen);
    rs.Close();
    EXPECT_FALSE(rs.IsOpen());
    // A closed recordset counts as being at Eof, so a loop on !Eof() simply does not start.
    EXPECT_TRUE(rs.Eof());
}

// A loop reading on through a big table reads only the fields it asks for;
// any other field, an edit or a search midway still sees the whole row.
TEST_F(RecordsetRows, LoopsReadingOnSeeWholeRows) {
    db::Database d = Fresh();
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE Lin (Numero LONG, Serie VARCHAR(5), Nombre VARCHAR(20), Precio DOUBLE)")));
    // One transaction around the inserts spares SQLite a commit for each of the 5000 rows.
    ASSERT_TRUE(d.BeginTrans());
    for (int i = 0; i < 5000; ++i)
        d.Execute(QStringLiteral("INSERT INTO Lin VALUES (?, ?, ?, ?)"),
                  {i, i % 2 ? QStringLiteral("B") : QStringLiteral("A"), QStringLiteral("N%1").arg(i), i * 0.5});
    ASSERT_TRUE(d.CommitTrans());

    db::Recordset rs = d.OpenRecordset(QStringLiteral("Lin"));
    // n keeps step with the position: row n holds Numero n, the name N followed by n, and a Precio
    // of n * 0.5. The loop stops at 3000, on a row from which it has read nothing yet.
    int n = 0;
    for (; !rs.Eof() && n < 3000; rs.MoveNext(), ++n)
        ASSERT_EQ(rs.Field(QStringLiteral("Nombre")).toString(), QStringLiteral("N%1").arg(n));
    // Fields the loop had not read yet, on this row and the next ones.
    EXPECT_EQ(rs.Field(QStringLiteral("Numero")).toLongLong(), 3000);
    // 3000 * 0.5. The loop has asked for Nombre alone up to here, so this column has to be fetched
    // on demand.
    EXPECT_EQ(rs.Field(QStringLiteral("Precio")).toDouble(), 1500.0);
    // On to row 3001, which is odd and so has Serie B.
    rs.MoveNext();
    EXPECT_EQ(rs.Field(QStringLiteral("Serie")).toString(), QStringLiteral("B"));
    EXPECT_EQ(db::Err::Number(), 0);

    // Read on with one field, then edit: the row is saved whole.
    for (n = 3001; !rs.Eof() && n < 4500; rs.MoveNext(), ++n)
        ASSERT_EQ(rs.Field(QStringLiteral("Numero")).toLongLong(), n);
    // Row 4500 is current, and the loop asked just for Numero. Saving must not blank the columns
    // it did not read: 4500 is even, so Serie is A, and the name stays N4500.
    rs.Edit();
    rs.SetField(QStringLiteral("Precio"), 7.25);
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT Numero, Serie, Nombre, Precio FROM Lin WHERE Numero = 4500")),
              QStringLiteral("4500|A|N4500|7.25"));
    EXPECT_EQ(rs.Field(QStringLiteral("Nombre")).toString(), QStringLiteral("N4500"));

    // A search from a row of such a page, in both directions.
    for (int k = 0; k < 200; ++k) rs.MoveNext();
    // The 200 steps lead to row 4700, so the next name beginning with N480 is N4800, with 4800 *
    // 0.5 = 2400 as its Precio. Row 480 matches as well but lies behind.
    ASSERT_TRUE(rs.FindNext(QStringLiteral("Left(Nombre, 4) = 'N480'")));
    EXPECT_EQ(rs.Field(QStringLiteral("Precio")).toDouble(), 2400.0);
    // Going back from 4800, row 4799 is odd, so it has Serie B, and its Precio of 2399.5 is above
    // 2000.
    ASSERT_TRUE(rs.FindPrevious(QStringLiteral("Serie = 'B' And Precio > 2000")));
    EXPECT_EQ(rs.Field(QStringLiteral("Nombre")).toString(), QStringLiteral("N4799"));
    EXPECT_EQ(rs.AbsolutePosition(), 4799);
}

// Dates read straight through, repeated over rows that follow one another
// or changing from one row to the next, give each row's own text.
TEST_F(RecordsetRows, RepeatedDatesReadStraightThroughKeepEachRowsText) {
    db::Database d = WithClients();
    // Libre is declared without a type, so it can hold the same characters as a date column
    // without being one.
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE Dias (N LONG, Dia DATETIME, Libre)")));
    const QDateTime tarde(QDate(2024, 3, 9), QTime(17, 30, 5));
    // A date repeats, changes, comes back later and follows a Null. A text kept from an earlier
    // row and reused at the wrong moment would show in at least one of these steps.
    const QVariant dias[] = {QDate(2024, 3, 8), QDate(2024, 3, 8), tarde, QDate(2024, 3, 8), QVariant(),
                                 QVariant(), QDate(2024, 3, 8), tarde, tarde};
    // Texts shaped like dates, one of them with the impossible month 13 and day 45, stand next to
    // real dates in Dia. Their text must not be mixed up with that of the date column in the same
    // row.
    const QVariant libres[] = {QStringLiteral("2024-03-08 00:00:00"), QStringLiteral("2024-03-08 00:00:00"),
                                   QStringLiteral("2024-13-45 99:99:99"), QStringLiteral("2024-13-45 99:99:99"),
                                   QStringLiteral("2024-03-08 00:00:00"), QVariant(), QStringLiteral("otra cosa"),
                                   QStringLiteral("2024-03-09 17:30:05"), QStringLiteral("2024-03-09 17:30:05")};
    for (int i = 0; i < int(std::size(dias)); ++i)
        ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO Dias VALUES (?, ?, ?)"), {i, dias[i], libres[i]}));
    const QString sql = QStringLiteral("SELECT Dia, Libre, N FROM Dias ORDER BY N");
    // The snapshot runs the same ordered SQL as the read below, so one MoveNext for each callback
    // keeps both on the same row.
    db::Recordset rs = d.OpenSnapshot(sql);
    ASSERT_TRUE(rs.IsOpen());
    int n = 0;
    ASSERT_TRUE(d.ForEachRow(sql, {}, [&](const db::RowTexts& r) {
        // An ASSERT inside the callback leaves the callback and not the test. n is not raised in
        // that case, so the count after the read fails too.
        ASSERT_FALSE(rs.Eof());
        // N, the third column, serves just to fix the order.
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(r.texts[c], rs.FieldText(c)) << "row " << n << " column " << c;
            EXPECT_EQ(r.nulls[c], rs.FieldIsNull(c)) << "row " << n << " column " << c;
        }
        rs.MoveNext();
        ++n;
    }));
    EXPECT_EQ(n, int(std::size(dias)));
}

// A row read column by column as asked gives the recordset's texts, numbers
// and Nulls whatever the column holds; its stored bytes are offered only for
// a text that reads as it is stored.
TEST_F(RecordsetRows, RowsReadAsAskedGiveTheRecordsetsValues) {
    db::Database d = WithClients();
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE Mezcla (N LONG, Dia DATETIME, Libre, Texto TEXT(20), Importe DOUBLE, "
                                         "Si YESNO)")));
    // The second row is Null in every column but N. The others put a number into the untyped
    // Libre, a text of digits into Texto, and 1e-5 into Importe, whose text is written with an
    // exponent.
    const QVariantList filas[] = {
        {1, QDate(2024, 3, 8), QStringLiteral("2024-03-08 00:00:00"), QStringLiteral("Ñandú 1,5"), 2.5, true},
        {2, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {3, QDate(2024, 3, 9), 7, QStringLiteral("12"), 1e-5, false},
        {4, QVariant(), QStringLiteral("otra cosa"), QStringLiteral("x"), -0.125, true},
    };
    for (const QVariantList& f : filas)
        ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO Mezcla VALUES (?, ?, ?, ?, ?, ?)"), f));
    const QString sql = QStringLiteral("SELECT N, Dia, Libre, Texto, Importe, Si FROM Mezcla ORDER BY N");
    db::Recordset rs = d.OpenSnapshot(sql);
    ASSERT_TRUE(rs.IsOpen());
    int n = 0;
    ASSERT_TRUE(d.ForEachRowRead(sql, {}, [&](const db::RowReader& r) {
        ASSERT_FALSE(rs.Eof());
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(r.Text(c), rs.FieldText(c)) << "row " << n << " column " << c;
            EXPECT_EQ(r.IsNull(c), rs.FieldIsNull(c)) << "row " << n << " column " << c;
            EXPECT_EQ(r.Double(c), rs.FieldDouble(c)) << "row " << n << " column " << c;
            // Empty again for each column, so a refusal that still filled the view would be caught
            // by the else branch.
            QByteArrayView bytes;
            if (r.StoredText(c, bytes)) EXPECT_EQ(QString::fromUtf8(bytes), rs.FieldText(c)) << "row " << n;
            else EXPECT_TRUE(bytes.isEmpty());
        }
        QByteArrayView bytes;
        EXPECT_FALSE(r.StoredText(1, bytes)) << "a date is no stored text";
        // Texto holds a text in every row but the second, where n is 1 and the value is Null:
        // there are no stored bytes to offer then.
        EXPECT_EQ(r.StoredText(3, bytes), n != 1) << "row " << n;
        EXPECT_TRUE(r.IsNull(9)) << "a column out of range is a Null";
        rs.MoveNext();
        ++n;
    }));
    EXPECT_EQ(n, 4);
    int llamadas = 0;
    // The refused DELETE must neither call back nor remove any of the 4 rows.
    EXPECT_FALSE(d.ForEachRowRead(QStringLiteral("DELETE FROM Mezcla"), {}, [&](const db::RowReader&) { ++llamadas; }));
    EXPECT_EQ(llamadas, 0);
    EXPECT_EQ(d.Scalar(QStringLiteral("SELECT COUNT(*) FROM Mezcla")).toInt(), 4);
}

// The typed readers give what Field(...).toString(), .toLongLong(),
// .toDouble() and .isNull() give, whatever the column holds, while editing
// and on errors too.
// A stored number reads as the text the variant gives, written faster: the
// same for amounts, whole numbers, the smallest and largest, and any bits.
TEST(NumberTexts, ShortestTextIsTheVariantsText) {
    // Picked by hand: both zeros, values around the change from plain digits to an exponent, the
    // smallest subnormal and the largest finite double, 0.1 + 0.2, which needs 17 digits, and then
    // NaN and both infinities.
    std::vector<double> values = {0.0, -0.0, 1, -1, 0.1, 0.5, 1e-4, 1e-5, 1.5e-5, 0.00012, 123456, 1234567, 1e10,
                                  99999999999.99, 1e11, 1e15, 1e16, 1e21, 1e100, 1e-100, 5e-324,
                                  1.7976931348623157e308, 0.1 + 0.2, 4.35, 12.5, 99.99, -0.125, 2.5e10,
                                  std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    // 40001 whole numbers at six scales, about 240000 values shaped like amounts. Scaling by 0.01
    // also brings in results that are not the nearest double to the short decimal and so have long
    // texts.
    for (int i = -20000; i <= 20000; ++i)
        for (double scale : {1.0, 0.01, 0.001, 0.0001, 1000.0, 1e7}) values.push_back(i * scale);
    // The low end reaches into the subnormals. At the top 3 * 1e308 already overflows to infinity,
    // which is compared like the rest.
    for (int e = -320; e <= 308; ++e)
        for (int m : {1, 3, 25, 99}) values.push_back(m * std::pow(10.0, e));
    // The fixed seed gives the same 200000 patterns in every run, so a mismatch can be repeated.
    std::mt19937_64 bits(7);
    for (int i = 0; i < 200000; ++i) {
        const quint64 b = bits();
        double v;
        // Copies the 64 bits as they are, where a cast would convert the integer's value. Patterns
        // that mean NaN or infinity are welcome here.
        std::memcpy(&v, &b, sizeof v);
        values.push_back(v);
    }
    int wrong = 0;
    // One string serves for all values and starts with a text in it, so characters left from the
    // previous content would show as a mismatch.
    QString reused = QStringLiteral("un texto anterior más largo");
    for (double v : values) {
        const QString expected = QVariant(v).toString();
        db::text::SetShortestText(reused, v);
        // Every mismatch is counted but just the first ten are printed, with 17 digits, enough to
        // identify the exact double. The check after the loop still fails on the full count.
        if (reused != expected && ++wrong <= 10)
            ADD_FAILURE() << std::setprecision(17) << v << ": " << reused.toStdString() << " != " << expected.toStdString();
    }
    EXPECT_EQ(wrong, 0);

    // 9007199254740993 is 2^53 + 1, which no double can hold, and the smallest qint64 has no
    // positive counterpart in the type. A conversion that went through double, or that simply
    // changed the sign first, would go wrong on these.
    for (qint64 v : {qint64(0), qint64(7), qint64(-7), qint64(10), qint64(-1000), qint64(9007199254740993LL),
                     std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}) {
        db::text::SetIntegerText(reused, v);
        EXPECT_EQ(reused, QString::number(v)) << v;
    }
}

TEST_F(RecordsetRows, TypedReadersGiveWhatTheVariantGives) {
    db::Database d = WithClients();
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE Tipos (Id LONG, Importe DOUBLE, Texto VARCHAR(30), "
                                         "Nota MEMO, Dato LONGBINARY, Dia DATETIME, Si YESNO, Libre)")));
    // The blob literal is in two pieces because a and b are hex digits and would otherwise be read
    // into the \x00 escape. Its length is given because the zero byte would end it early.
    const QVariantList rows[] = {
        {1, 2.5, QStringLiteral("Hola"), QStringLiteral("12"), QByteArray("\x01\x00" "ab", 4), QDate(2024, 2, 29), true, 7},
        {-7, -0.125, QStringLiteral("  42 "), QStringLiteral("3,5"), QByteArray("12"), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)), false, 2.75},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {0, 1e300, QStringLiteral("Ñandú"), QStringLiteral("-12.75"), QByteArray(), QDate(1899, 12, 30), true,
         QStringLiteral("2024-01-02 03:04:05")},
        {9007199254740993LL, 3.0, QString(), QStringLiteral("1e3"), QByteArray("x"), QDate(2024, 1, 1), false, QStringLiteral("abc")},
    };
    for (const QVariantList& r : rows)
        ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO Tipos VALUES (?, ?, ?, ?, ?, ?, ?, ?)"), r)) << db::Err::Description().toStdString();

    // Takes the variant from Field as the reference and holds the typed readers to it, some by
    // position and some by name so that both ways of calling are covered. db::Err has to be 0 on
    // entry, since reading must leave it there.
    auto same = [](db::Recordset& rs, const char* where) {
        for (int i = 0; i < rs.FieldCount(); ++i) {
            SCOPED_TRACE(std::string(where) + " " + rs.FieldName(i).toStdString());
            const QVariant v = rs.Field(i);
            const QString name = rs.FieldName(i);
            EXPECT_EQ(rs.FieldText(i), v.toString());
            // A null QString and an empty one compare equal, so the check of the text above cannot
            // tell them apart and this one does.
            EXPECT_EQ(rs.FieldText(name).isNull(), v.toString().isNull());
            EXPECT_EQ(rs.FieldLong(name), v.toLongLong());
            // For the text 3,5 the variant gives 0, because QVariant converts with a decimal
            // point. The typed reader has to give that 0 as well, and not 3.5.
            EXPECT_EQ(rs.FieldDouble(i), v.toDouble());
            EXPECT_EQ(rs.FieldIsNull(name), v.isNull());
            EXPECT_EQ(db::Err::Number(), 0);
        }
    };
    // All three give five rows. No Id is 5, and Id Is Null brings back the row for which the
    // comparison yields Null; in the grouped query every Id is different, so each row forms its
    // own group.
    for (const char* sql : {"Tipos", "SELECT * FROM Tipos WHERE Id <> 5 OR Id Is Null ORDER BY Texto",
                            "SELECT Max(Dia) AS Ultimo, Texto & '!' AS Grito, Id * 2 FROM Tipos GROUP BY Texto, Id"}) {
        db::Recordset rs = d.OpenRecordset(QString::fromUtf8(sql));
        ASSERT_TRUE(rs.IsOpen()) << sql;
        int n = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++n) same(rs, sql);
        EXPECT_EQ(n, 5);
        // Rows read straight through give the same texts, in the same order.
        if (QString::fromUtf8(sql).startsWith(QLatin1String("SELECT"))) {
            // The rows are kept and compared after the read has ended, so the copies must not
            // depend on the statement still being on their row.
            std::vector<db::RowTexts> read;
            ASSERT_TRUE(d.ForEachRow(QString::fromUtf8(sql), {}, [&](const db::RowTexts& r) { read.push_back(r); }));
            ASSERT_EQ(read.size(), 5u);
            rs.MoveFirst();
            for (const db::RowTexts& r : read) {
                // Stops before the loop below could index past the texts of a row that came back
                // too short.
                ASSERT_EQ(r.texts.size(), rs.FieldCount());
                for (int i = 0; i < rs.FieldCount(); ++i) {
                    SCOPED_TRACE(std::string(sql) + " seguido " + rs.FieldName(i).toStdString());
                    EXPECT_EQ(r.texts[i], rs.FieldText(i));
                    EXPECT_EQ(r.nulls[i], rs.FieldIsNull(i));
                    EXPECT_EQ(r.Number(i), rs.FieldDouble(i));
                }
                rs.MoveNext();
            }
        }
    }

    // While editing, the edit buffer is what both read.
    db::Recordset rs = d.OpenRecordset(QStringLiteral("Tipos"));
    rs.Edit();
    rs.SetField(QStringLiteral("Texto"), QStringLiteral("Cambiado"));
    // An empty variant sets the field to Null, as the check with FieldIsNull confirms.
    rs.SetField(QStringLiteral("Importe"), QVariant());
    rs.SetField(QStringLiteral("Dia"), QDate(2030, 5, 6));
    // Three fields now come from the edit and the others from the stored row. Field and the typed
    // readers have to combine them in the same way.
    same(rs, "editando");
    EXPECT_EQ(rs.FieldText(QStringLiteral("Texto")), QStringLiteral("Cambiado"));
    EXPECT_TRUE(rs.FieldIsNull(QStringLiteral("Importe")));
    rs.CancelUpdate();

    // Errors: the same error and a neutral value.
    db::Err::Clear();
    EXPECT_TRUE(rs.FieldText(QStringLiteral("NoExiste")).isEmpty());
    EXPECT_EQ(db::Err::Number(), db::errNoSuchField);
    db::Err::Clear();
    // A position beyond the last field raises the same error as an unknown name, with 0 as the
    // value.
    EXPECT_EQ(rs.FieldLong(99), 0);
    EXPECT_EQ(db::Err::Number(), db::errNoSuchField);
    rs.MoveLast();
    rs.MoveNext();
    db::Err::Clear();
    // The recordset stands past its last row. The name exists, so the error is about the missing
    // row and not about the field.
    EXPECT_EQ(rs.FieldDouble(QStringLiteral("Importe")), 0.0);
    EXPECT_EQ(db::Err::Number(), db::errNoCurrentRecord);
    // Never opened, so asking for field 0 reports errNotOpen and not an unknown field.
    db::Recordset closed;
    db::Err::Clear();
    EXPECT_TRUE(closed.FieldIsNull(0));
    EXPECT_EQ(db::Err::Number(), db::errNotOpen);
}

// Typed readers in a loop over pages read only what they ask for, and any
// other field midway is still there.
TEST_F(RecordsetRows, TypedReadersInALoopOverPages) {
    db::Database d = Fresh();
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE Lin (Numero LONG, Serie VARCHAR(5), Nombre VARCHAR(20), Precio DOUBLE)")));
    ASSERT_TRUE(d.BeginTrans());
    // Every seventh row, beginning with row 0, gets a Null in Nombre.
    for (int i = 0; i < 3000; ++i)
        d.Execute(QStringLiteral("INSERT INTO Lin VALUES (?, ?, ?, ?)"),
                  {i, i % 2 ? QStringLiteral("B") : QStringLiteral("A"), i % 7 ? QVariant(QStringLiteral("N%1").arg(i)) : QVariant(),
                   i * 0.5});
    ASSERT_TRUE(d.CommitTrans());
    db::Recordset rs = d.OpenRecordset(QStringLiteral("Lin"));
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++n) {
        ASSERT_EQ(rs.FieldLong(QStringLiteral("Numero")), n);
        // A Null reads as an empty text, so rows 0, 7, 14 and so on compare equal to QString().
        ASSERT_EQ(rs.FieldText(QStringLiteral("Nombre")), n % 7 ? QStringLiteral("N%1").arg(n) : QString());
        // Serie and Precio have not been asked for until here. 2500 is even, so Serie is A, and
        // 2500 * 0.5 is 1250.
        if (n == 2500) {
            EXPECT_EQ(rs.FieldText(QStringLiteral("Serie")), QStringLiteral("A"));
            EXPECT_EQ(rs.FieldDouble(QStringLiteral("Precio")), 1250.0);
        }
    }
    EXPECT_EQ(n, 3000);
    EXPECT_EQ(db::Err::Number(), 0);
}

// Recordsets over more rows than one page: rows read as they are reached,
// finds run through SQL (or row by row), positions and edits as always.
TEST_F(RecordsetRows, BigTablesReadInPages) {
    db::Database d = Fresh();
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE Lin (Numero LONG, Serie VARCHAR(5), Nombre VARCHAR(20))")));
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE INDEX ix ON Lin (Numero, Serie)")));
    ASSERT_TRUE(d.BeginTrans());
    // Each Numero comes twice, first with Serie A and then with b: row 2401 has Numero 1200 and b.
    // The name carries the row number padded to four digits, so a row can be recognised by it.
    for (int i = 0; i < 3000; ++i)
        d.Execute(QStringLiteral("INSERT INTO Lin VALUES (?, ?, ?)"),
                  {i / 2, i % 2 ? QStringLiteral("b") : QStringLiteral("A"), QStringLiteral("N%1").arg(i, 4, 10, QLatin1Char('0'))});
    ASSERT_TRUE(d.CommitTrans());

    db::Recordset rs = d.OpenRecordset(QStringLiteral("Lin"));
    ASSERT_TRUE(rs.Updatable());
    // Another workstation's row, added after the open, waits for Requery.
    ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO Lin VALUES (9999, 'A', 'otro')")));
    EXPECT_EQ(rs.RecordCount(), 3000);
    // n counts the rows up to the first wrong name, so the check for 3000 covers order and
    // content, and a failure tells where it broke.
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++n)
        if (rs.Field(QStringLiteral("Nombre")).toString() != QStringLiteral("N%1").arg(n, 4, 10, QLatin1Char('0'))) break;
    EXPECT_EQ(n, 3000);
    rs.MoveLast();
    // Counts back from the last row; MovePrevious on the first row sets Bof and ends the loop.
    for (n = 0; !rs.Bof(); rs.MovePrevious()) ++n;
    EXPECT_EQ(n, 3000);

    // The third search shows both conditions at work: N1999 ends in 99 too, but its Numero is 999,
    // while N2099 has 1049.
    const struct {
        const char* criteria;
        const char* first;
        // Counted from 0, and so the same as the number in the name.
        long long position;
    } finds[] = {
        {"Numero = 1200 And Serie = 'B'", "N2401", 2401},   // through the index, any case
        {"Left(Nombre, 5) = 'N2777'", "N2777", 2777},      // row by row
        {"Nombre Like '*99' And Numero > 1000", "N2099", 2099},
    };
    for (const auto& f : finds) {
        SCOPED_TRACE(f.criteria);
        const QString c = QString::fromUtf8(f.criteria);
        ASSERT_TRUE(rs.FindFirst(c));
        EXPECT_EQ(rs.Field(QStringLiteral("Nombre")).toString(), QString::fromUtf8(f.first));
        EXPECT_EQ(rs.AbsolutePosition(), f.position);
    }
    // Rows 0, 2 and 4 have Serie A with Numero 0, 1 and 2, so the search from the end gives N0004
    // and the one before it is N0002.
    ASSERT_TRUE(rs.FindLast(QStringLiteral("Serie = 'A' And Numero < 3")));
    EXPECT_EQ(rs.Field(QStringLiteral("Nombre")).toString(), QStringLiteral("N0004"));
    ASSERT_TRUE(rs.FindPrevious(QStringLiteral("Serie = 'A' And Numero < 3")));
    EXPECT_EQ(rs.Field(QStringLiteral("Nombre")).toString(), QStringLiteral("N0002"));
    EXPECT_FALSE(rs.FindNext(QStringLiteral("Left(Nombre, 1) = 'X'")));  // a failed search stays put
    EXPECT_EQ(rs.Field(QStringLiteral("Nombre")).toString(), QStringLiteral("N0002"));
    rs.MoveNext();
    EXPECT_EQ(rs.Field(QStringLiteral("Nombre")).toString(), QStringLiteral("N0003"));

    // Edit, delete and add in the middle of a big table.
    ASSERT_TRUE(rs.FindFirst(QStringLiteral("Numero = 1500 And Serie = 'A'")) || rs.FindFirst(QStringLiteral("Nombre = 'N1500'")));
    // Numero reaches just 1499 in the rows open here, so the first search in the condition above
    // finds nothing and the second one leads to N1500.
    rs.Edit();
    rs.SetField(QStringLiteral("Nombre"), QStringLiteral("cambiado"));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT Count(*) FROM Lin WHERE Nombre = 'cambiado'")), QStringLiteral("1"));
    ASSERT_TRUE(rs.Delete());
    rs.MoveNext();
    EXPECT_EQ(rs.Field(QStringLiteral("Nombre")).toString(), QStringLiteral("N1501"));
    // The deleted row no longer counts in the positions, so N1501 has moved up from 1501 to 1500.
    EXPECT_EQ(rs.AbsolutePosition(), 1500);
    EXPECT_EQ(rs.RecordCount(), 2999);
    rs.AddNew();
    rs.SetField(QStringLiteral("Nombre"), QStringLiteral("nuevo"));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(rs.RecordCount(), 3000);
    // The new row goes to the end, and the last of 3000 rows counted from 0 is 2999. Moving back
    // 2998 from there gives position 1, N0001.
    EXPECT_EQ(rs.LastModified(), 2999);
    rs.SetAbsolutePosition(rs.LastModified());
    EXPECT_EQ(rs.Field(QStringLiteral("Nombre")).toString(), QStringLiteral("nuevo"));
    rs.Move(-2998);
    EXPECT_EQ(rs.Field(QStringLiteral("Nombre")).toString(), QStringLiteral("N0001"));
    rs.Requery();
    // 3000 rows less the deleted one, plus nuevo and the row named otro, which the recordset sees
    // for the first time.
    EXPECT_EQ(rs.RecordCount(), 3001);

    // With a condition and an order: the row ids first, the rows in pages.
    db::Recordset ks = d.OpenRecordset(QStringLiteral("SELECT Nombre, Numero FROM Lin WHERE Serie = 'A' ORDER BY Numero DESC"));
    // The new row nuevo has no Serie and so stays out.
    EXPECT_EQ(ks.RecordCount(), 1500);  // the other workstation's row in, the deleted one out
    QStringList seen;
    for (; !ks.Eof(); ks.MoveNext()) seen << ks.Field(0).toString();
    EXPECT_EQ(seen.size(), 1500);
    // otro, with Numero 9999, comes first in descending order, so Numero 1499 with the name N2998
    // is at 1.
    EXPECT_EQ(seen.value(1), QStringLiteral("N2998"));
    EXPECT_EQ(seen.last(), QStringLiteral("N0000"));
    ASSERT_TRUE(ks.FindFirst(QStringLiteral("Numero <= 100")));
    EXPECT_EQ(ks.Field(0).toString(), QStringLiteral("N0200"));
    // otro takes position 0, and Numero 750 is missing since N1500 was deleted. Below that gap the
    // position is 1499 - Numero, which gives 1399 for 100.
    EXPECT_EQ(ks.AbsolutePosition(), 1399);
    ks.SetAbsolutePosition(700);
    // Above the gap the position is 1500 - Numero, so 700 holds 800.
    EXPECT_EQ(ks.Field(QStringLiteral("Numero")).toLongLong(), 800);
    EXPECT_EQ(db::Err::Number(), 0) << db::Err::Description().toStdString();
}

}  // namespace
