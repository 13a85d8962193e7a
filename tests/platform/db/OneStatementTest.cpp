// Execute and OpenRecordset run exactly one statement, and a FindFirst
// criterion is one complete expression: text after it is a syntax error and
// nothing runs.
#include "DbTestUtil.h"

namespace {

// Checks that a text holding a second statement, or a criterion with something after its end, is
// refused whole with errSyntax. Both tests start from WithClients(), and the first also queries
// the tables afterwards, because an error alone would not show whether part of the text had
// already run.
class OneStatement : public dbtest::DbTest {};

TEST_F(OneStatement, StackedStatementsAreASyntaxErrorAndNothingRuns) {
    db::Database d = WithClients();
    ASSERT_TRUE(d.Execute("CREATE TABLE Otra (x LONG)"));
    struct Case { const char* sql; const char* why; };
    const Case cases[] = {
        {"UPDATE Clientes SET Visitas = 99 ; DROP TABLE Otra", "update then drop"},
        {"UPDATE Clientes SET Visitas = 99;DROP TABLE Otra;", "trailing semicolon after the second"},
        {"DELETE FROM Clientes WHERE Codigo = 'C1'; DELETE FROM Otra", "two deletes"},
        {"INSERT INTO Otra (x) VALUES (1); INSERT INTO Otra (x) VALUES (2)", "two inserts"},
        {"CREATE TABLE Nueva (y LONG); DROP TABLE Otra", "create then drop"},
    };
    for (const Case& c : cases) {
        // Without this, errSyntax left over from an earlier case could satisfy the check for this
        // one.
        db::Err::Clear();
        EXPECT_FALSE(d.Execute(c.sql)) << c.why;
        EXPECT_EQ(db::Err::Number(), db::errSyntax) << c.why;
    }
    EXPECT_TRUE(d.TableExists("Otra"));
    EXPECT_FALSE(d.TableExists("Nueva"));
    // No row with 99 shows that the UPDATE before the semicolon did not run either; the two counts
    // below do the same for the DELETE and the INSERT.
    EXPECT_EQ(dbtest::Rows(d, "SELECT COUNT(*) FROM Clientes WHERE Visitas = 99"), "0");
    EXPECT_EQ(dbtest::Rows(d, "SELECT COUNT(*) FROM Clientes"), "5");
    EXPECT_EQ(dbtest::Rows(d, "SELECT COUNT(*) FROM Otra"), "0");

    // A query with a statement after it opens nothing and runs nothing.
    db::Err::Clear();
    db::Recordset rs = d.OpenRecordset("SELECT * FROM Clientes; DROP TABLE Otra");
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_EQ(db::Err::Number(), db::errSyntax);
    EXPECT_TRUE(d.TableExists("Otra"));
    // The SELECT alone would give 0 for the empty Otra, so a null result shows that the pair was
    // refused and not cut at the semicolon.
    EXPECT_TRUE(d.Scalar("SELECT COUNT(*) FROM Otra; DELETE FROM Clientes").isNull());
    EXPECT_EQ(dbtest::Rows(d, "SELECT COUNT(*) FROM Clientes"), "5");

    // One statement ended by ";" (or a ";" inside a text) is fine.
    db::Err::Clear();
    EXPECT_TRUE(d.Execute("UPDATE Clientes SET Notas = 'a; b' WHERE Codigo = 'C3';"));
    EXPECT_EQ(dbtest::Rows(d, "SELECT Notas FROM Clientes WHERE Codigo = 'C3' ;"), "a; b");
    d.Close();
}

TEST_F(OneStatement, ACriterionWithTextAfterItIsASyntaxError) {
    db::Database d = WithClients();
    db::Recordset rs = d.OpenRecordset("SELECT * FROM Clientes");
    ASSERT_TRUE(rs.IsOpen());
    const char* const bad[] = {
        "Codigo = 'C3' 'C4'",
        "Codigo = 'C3' Nombre",
        "Codigo = 'C3' ; Codigo = 'C4'",
        "Codigo = 'C3' 5",
        "Visitas = 7 Or Codigo = 'C1' x",
        "(Codigo = 'C3') Saldo > 1",
        "Codigo = 'C3' & 'x' Nombre",
    };
    for (const char* c : bad) {
        db::Err::Clear();
        rs.MoveFirst();
        // A parser that stopped at the end of the first expression would take "Codigo = 'C3' 5" as
        // Codigo = 'C3' and find a row.
        EXPECT_FALSE(rs.FindFirst(c)) << c;
        EXPECT_EQ(db::Err::Number(), db::errSyntax) << c << " " << db::Err::Description().toStdString();
    }
    // Complete criteria, simple and through the general translation, still find.
    const std::pair<const char*, const char*> good[] = {
        {"Codigo = 'C3'", "C3"},
        {"Codigo = 'C' & '3'", "C3"},
        {"Visitas = 3 + 4", "C3"},
        {"Nombre Like 'Ñ*' And Saldo > 3", "C10"},
    };
    for (const auto& [c, code] : good) {
        db::Err::Clear();
        // 'C' & '3' joins to C3, and 3 + 4 is 7, the Visitas of C3.
        EXPECT_TRUE(rs.FindFirst(c)) << c << " " << db::Err::Description().toStdString();
        EXPECT_EQ(rs.Field("Codigo").toString(), code) << c;
    }
    rs.Close();
    d.Close();
}

}  // namespace
