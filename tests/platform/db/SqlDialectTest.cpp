// The windows' SQL (Access dialect) run against SQLite: statement in, rows out.
#include "DbTestUtil.h"

#include "platform/db/SqlTranslator.h"

#include <QFile>

using dbtest::Rows;

namespace {

// One table entry: a statement and the whole result it must give, flattened to text so that one
// comparison covers values, column order and row order.
struct Case {
    // Held as UTF-8 and decoded with fromUtf8 before it runs, because many statements carry
    // accented letters.
    const char* sql;
    // Rows are separated by ';' and columns by '|', Null reads NULL and a yes/no column reads True
    // or False. Separators inside values are not escaped: Nz(Notas) & '|' for C2 yields a lone
    // '|', so its case expects "vacío||".
    const char* rows;
};

// Gives the tests their own suite name; Fresh, WithClients and PathOf come from the base fixture.
// GoogleTest builds a new fixture object for each TEST_F, so a test must set up its own database.
class SqlDialect : public dbtest::DbTest {};

// Each case is a plain SELECT, so the cases can share one database and stand in any order. The
// sort case shows the Spanish rules: Núñez precedes Nuño because the accent on the u does not
// decide, ñ equals ñ, and then e comes before o. Ñandú follows both because ñ is a letter of its
// own after n.
TEST_F(SqlDialect, QueriesGiveTheRowsAccessWould) {
    // The expected rows rest on this data: five clients, C1, C2, C3, C4 and C10, with C1 named
    // Álvarez and C2 alvarez. Codigo is text, so C10 sorts between C1 and C2. C2 has Null in Notas
    // and -2 in Saldo, and only C1, C3 and C10 are active. Changing the data changes results in
    // several tests.
    db::Database d = WithClients();
    // In LIKE '%' is an ordinary character, so '0%' misses the memo 00123. #3/5/2024# is read
    // month first, as 5 March. CInt rounds halves to the even neighbour, 2.5 to 2 and 3.5 to 4,
    // while Format turns 2.675 into 2.68 although the nearest double lies just below it. Int(-2.5)
    // goes down to -3 and Fix(-2.5) cuts to -2. 1 + 2 & 'x' is 3x because the sum is taken first.
    // InStr(3, 'abcabc', 'b') searches from the third character but still counts from the first,
    // hence 5.
    const Case cases[] = {
        // Text compares ignoring case but not accents; sorts in Spanish order.
        {"SELECT Codigo FROM Clientes WHERE Nombre = 'ÁLVAREZ'", "C1"},
        {"SELECT Codigo FROM Clientes WHERE Nombre = 'ALVAREZ'", "C2"},
        {"SELECT Codigo FROM Clientes WHERE Nombre <> 'ALVAREZ' AND Nombre < 'b' ", "C1"},
        {"SELECT Nombre FROM Clientes ORDER BY Nombre", "alvarez;Álvarez;Núñez;Nuño;Ñandú"},
        {"SELECT Codigo FROM Clientes ORDER BY Codigo DESC", "C4;C3;C2;C10;C1"},
        // LIKE with Access wildcards.
        {"SELECT Codigo FROM Clientes WHERE Nombre LIKE 'a*'", "C2"},
        {"SELECT Codigo FROM Clientes WHERE Nombre LIKE 'Á*'", "C1"},
        {"SELECT Codigo FROM Clientes WHERE Nombre Like 'n?ñ*' ORDER BY Codigo", "C3;C4"},
        {"SELECT Codigo FROM Clientes WHERE Codigo LIKE 'C#' ORDER BY Codigo", "C1;C2;C3;C4"},
        {"SELECT Codigo FROM Clientes WHERE Codigo LIKE 'C##'", "C10"},
        {"SELECT Codigo FROM Clientes WHERE Nombre LIKE '*[ñ]*' ORDER BY Codigo", "C10;C3;C4"},
        {"SELECT Codigo FROM Clientes WHERE Nombre NOT LIKE '[!n]*' ORDER BY Codigo", "C3;C4"},
        {"SELECT Codigo FROM Clientes WHERE Notas LIKE '0%'", ""},
        // Date literals, also with a time, and dates read back.
        {"SELECT Codigo FROM Clientes WHERE Alta >= #1/1/2024# ORDER BY Alta", "C3;C10;C1"},
        {"SELECT Codigo FROM Clientes WHERE Alta = #12/31/2023 10:30:00#", "C2"},
        {"SELECT Codigo FROM Clientes WHERE Alta BETWEEN #2024-01-01# AND #2/29/2024#", "C3;C10"},
        {"SELECT Alta FROM Clientes WHERE Codigo = 'C1'", "2024-03-05 00:00:00"},
        {"SELECT Year(Alta), Month(Alta), Day(Alta) FROM Clientes WHERE Codigo = 'C2'", "2023|12|31"},
        // TOP, True/False (stored as -1), DISTINCTROW, [names], "!" qualification.
        {"SELECT TOP 2 Codigo FROM Clientes ORDER BY Saldo DESC", "C4;C1"},
        {"SELECT Codigo FROM Clientes WHERE Codigo IN (SELECT TOP 1 Codigo FROM Clientes ORDER BY Visitas DESC)", "C3"},
        {"SELECT Codigo FROM Clientes WHERE Activo = True ORDER BY Codigo", "C1;C10;C3"},
        {"SELECT Activo + 0, Activo FROM Clientes WHERE Codigo = 'C1'", "-1|True"},
        {"SELECT DISTINCTROW Codigo FROM Clientes WHERE Activo = False ORDER BY Codigo", "C2;C4"},
        {"SELECT [Codigo] FROM [Clientes] WHERE [Clientes]![Visitas] = 7", "C3"},
        // Text stays text: a memo holding digits keeps its zeros.
        {"SELECT Notas FROM Clientes WHERE Codigo = 'C1'", "00123"},
        // & joins (Null counts as empty), below + in precedence.
        {"SELECT Codigo & '-' & Nombre FROM Clientes WHERE Codigo = 'C1'", "C1-Álvarez"},
        {"SELECT Nombre & Notas, 1 + 2 & 'x', Saldo & '' FROM Clientes WHERE Codigo = 'C2'", "alvarez|3x|-2"},
        {"SELECT Codigo FROM Clientes WHERE Codigo & Nombre = 'C3Núñez'", "C3"},
        // Functions.
        {"SELECT Val(Notas), Val('12.5abc'), Val(' 1 2 '), Val('') FROM Clientes WHERE Codigo = 'C1'", "123|12.5|12|0"},
        {"SELECT IIf(Saldo > 0, 'pos', IIf(Saldo < 0, 'neg', 'cero')) FROM Clientes ORDER BY Codigo",
         "pos;pos;neg;cero;pos"},
        {"SELECT Mid('abcdef', 2, 3), Mid('abcdef', 4), Left('abc', 2), Right('abc', 2), Len('abcd'), Len(Notas) "
         "FROM Clientes WHERE Codigo = 'C2'", "bcd|def|ab|bc|4|NULL"},
        {"SELECT '[' & Trim('  a  ') & '][' & LTrim(' a ') & '][' & RTrim(' a ') & ']'", "[a][a ][ a]"},
        {"SELECT UCase('ñandú'), LCase('ÑANDÚ'), UCase$(Nombre) FROM Clientes WHERE Codigo = 'C1'",
         "ÑANDÚ|ñandú|ÁLVAREZ"},
        {"SELECT InStr('abcabc', 'C'), InStr(3, 'abcabc', 'b'), InStr('abc', 'z')", "3|5|0"},
        {"SELECT Format(#3/5/2024#, 'dd/mm/yyyy'), Format(#3/5/2024 14:07:09#, 'yyyymmdd hh:nn:ss')",
         "05/03/2024|20240305 14:07:09"},
        {"SELECT Format(Alta, 'mmmm yyyy'), Format(Alta, 'Short Date') FROM Clientes WHERE Codigo = 'C1'",
         "marzo 2024|05/03/2024"},
        {"SELECT Format(1234.5, '0.00'), Format(1234.5, '#,##0.00'), Format(2.675, '0.00'), Format(7, '000'), "
         "Format(0.5, '0%'), Format(-3, '0.0')", "1234.50|1,234.50|2.68|007|50%|-3.0"},
        {"SELECT Nz(Notas, 'vacío'), Nz(Notas) & '|' FROM Clientes WHERE Codigo = 'C2'", "vacío||"},
        {"SELECT CInt(2.5), CInt(3.5), CLng('12'), CDbl('1.5'), CStr(1.5), Str(5), Str(-5), Int(-2.5), Fix(-2.5)",
         "2|4|12|1.5|1.5| 5|-5|-3|-2"},
        {"SELECT Count(*), Sum(Visitas), Max(Nombre) FROM Clientes", "5|13|Ñandú"},
        {"SELECT 7 Mod 3", "1"},
    };
    for (const Case& c : cases) {
        // Adds the statement to any failure message from this pass; without it a failure would
        // show only the two results.
        SCOPED_TRACE(c.sql);
        // EXPECT rather than ASSERT, so one wrong result does not hide the cases after it. Both
        // sides are UTF-8 bytes, so accents and case must match exactly here, unlike in the SQL
        // comparisons.
        EXPECT_EQ(Rows(d, QString::fromUtf8(c.sql)).toStdString(), std::string(c.rows));
    }
}

TEST_F(SqlDialect, DateAndNowAreTheLocalClock) {
    db::Database d = Fresh();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Date() is a date value with its time at midnight, not a bare day, so it reads back with
    // zeros.
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT Date()")), today + QStringLiteral(" 00:00:00"));
    // Only the day is compared, since the time moves on between the two clock readings.
    EXPECT_TRUE(Rows(d, QStringLiteral("SELECT Now()")).startsWith(today));
    // Access writes the month as mm, while in a Qt pattern mm means minutes and the month is MM;
    // the two patterns differ on purpose.
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT Format(Date(), 'yyyymmdd')")),
              QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
}

TEST_F(SqlDialect, ColumnTypesOfCreateAndAlterTable) {
    db::Database d = Fresh();
    // One column for each accepted type name, including synonyms such as Long, Int and Integer.
    // The last name is bracketed and accented, so quoting is covered in a CREATE TABLE too.
    ASSERT_TRUE(d.Execute(QStringLiteral(
        "Create Table Tipos (A Text(5), B VarChar(5), C Char(5), D Memo, E Long, F Int, G Integer, H Short, "
        "I Byte, J Single, K Float, L Double, M Currency, N DateTime, O Date, P YesNo, Q Bit, [Población] VARCHAR(50))")))
        << db::Err::Description().toStdString();
    ASSERT_TRUE(d.Execute(QStringLiteral("ALTER TABLE Tipos ADD COLUMN R COUNTER")) == false);  // a key cannot be added
    db::Err::Clear();
    ASSERT_TRUE(d.Execute(QStringLiteral("ALTER TABLE Tipos ADD S VARCHAR(3)")));  // without the word COLUMN
    // There is no column list, so the 19 values must match the 18 created columns plus S, in that
    // order. This would fail if the refused column R had been added after all. '42' goes into a
    // Long as text and must come back as the number 42.
    ASSERT_TRUE(d.Execute(QStringLiteral(
        "INSERT INTO Tipos VALUES ('00012', '0012', '012', '00123', '42', 3, 3, 4, 5, 1.5, 2.25, 3.125, "
        "9.99, #1/2/2024 03:04:05#, #12/25/2023#, True, False, 'Cádiz', 'abc')")))
        << db::Err::Description().toStdString();
    // Leading zeros survive in the three sized text columns and in the memo, and a date given
    // without a time comes back at midnight.
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT * FROM Tipos")).toStdString(),
              "00012|0012|012|00123|42|3|3|4|5|1.5|2.25|3.125|9.99|2024-01-02 03:04:05|2023-12-25 00:00:00|"
              "True|False|Cádiz|abc");
    // The flattened text cannot tell the number 42 from the text '42', so the types of the values
    // are checked through a recordset.
    db::Recordset rs = d.OpenRecordset(QStringLiteral("Tipos"));
    // A Long is handed over as a 64-bit integer, so callers should not expect QMetaType::Int.
    EXPECT_EQ(rs.Field(QStringLiteral("E")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs.Field(QStringLiteral("L")).typeId(), QMetaType::Double);
    // The memo holds 00123; a numeric type here would lose its zeros.
    EXPECT_EQ(rs.Field(QStringLiteral("D")).typeId(), QMetaType::QString);
    EXPECT_EQ(rs.Field(QStringLiteral("N")).typeId(), QMetaType::QDateTime);
    EXPECT_EQ(rs.Field(QStringLiteral("P")).typeId(), QMetaType::Bool);

    // Declared text sizes hold, as Access enforces them.
    EXPECT_FALSE(d.Execute(QStringLiteral("UPDATE Tipos SET S = 'abcd'")));
    EXPECT_EQ(db::Err::Number(), db::errFieldTooLong);
    // The refused update must leave the old value whole, not a version cut to three characters.
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT S FROM Tipos")), QStringLiteral("abc"));

    // Dropping a column and adding it again as a memo keeps the table usable.
    db::Err::Clear();
    EXPECT_TRUE(d.Execute(QStringLiteral("ALTER TABLE Tipos DROP COLUMN B")));
    EXPECT_TRUE(d.Execute(QStringLiteral("ALTER TABLE Tipos ADD COLUMN B MEMO")));
    // 300 characters are far beyond the 5 that B allowed before it was dropped, so the old size
    // limit must not outlive the column.
    EXPECT_TRUE(d.Execute(QStringLiteral("UPDATE Tipos SET B = ?"), {QString(300, QLatin1Char('x'))}));
    // A still holds 00012, so dropping and adding B left the neighbouring data alone.
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT Len(B), A FROM Tipos")), QStringLiteral("300|00012"));
    EXPECT_FALSE(d.FieldExists(QStringLiteral("Tipos"), QStringLiteral("R")));
    // Asking for a field that does not exist is an ordinary question: FieldExists answers false
    // and records no error.
    EXPECT_EQ(db::Err::Number(), 0);
}

TEST_F(SqlDialect, CounterColumnsNumberTheRows) {
    db::Database d = Fresh();
    // The constraint bears the same name as its column, ID, and this must be accepted.
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE EMails (ID COUNTER CONSTRAINT ID PRIMARY KEY , "
                                         "Destinatario VARCHAR(100), Texto MEMO)")));
    ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO EMails (Destinatario) VALUES ('a@b.es')")));
    // @@IDENTITY gives the number of the row just inserted, and counting starts at 1.
    EXPECT_EQ(d.Scalar(QStringLiteral("SELECT @@IDENTITY")).toLongLong(), 1);
    ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO EMails (Destinatario) VALUES ('c@d.es')")));
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT ID, Destinatario FROM EMails ORDER BY ID")),
              QStringLiteral("1|a@b.es;2|c@d.es"));
    // A counter need not be declared as the primary key to number its rows.
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE Otra (N AUTOINCREMENT, X TEXT(5))")));
    ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO Otra (X) VALUES ('a')")));
    ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO Otra (X) VALUES ('b')")));
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT N, X FROM Otra ORDER BY N")), QStringLiteral("1|a;2|b"));
}

TEST_F(SqlDialect, DeleteStarAndStatementsThatChangeRows) {
    db::Database d = WithClients();
    // Access allows a star between DELETE and FROM; SQLite's grammar does not, so it has to be
    // removed. Only C2 has a negative Saldo.
    EXPECT_TRUE(d.Execute(QStringLiteral("DELETE * FROM Clientes WHERE Saldo < 0")));
    EXPECT_EQ(d.RecordsAffected(), 1);
    EXPECT_TRUE(d.Execute(QStringLiteral("UPDATE Clientes SET Visitas = Visitas + 1 WHERE Activo = True")));
    // The count belongs to the latest statement alone: the three active clients, without the row
    // deleted before.
    EXPECT_EQ(d.RecordsAffected(), 3);
    // The star may also be qualified by the table name.
    EXPECT_TRUE(d.Execute(QStringLiteral("DELETE Clientes.* FROM Clientes WHERE Codigo = 'C4'")));
    // C2 and C4 are gone, and the three active clients each gained one visit: C1 from 3 to 4, C10
    // from 2 to 3 and C3 from 7 to 8.
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT Codigo, Visitas FROM Clientes ORDER BY Codigo")),
              QStringLiteral("C1|4;C10|3;C3|8"));
}

TEST_F(SqlDialect, TextNumbersSumByTheirValue) {
    db::Database d = Fresh();
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE DetFact (Numero LONG, Cantidad VARCHAR(15))")));
    // The quantities are bound as text into a text column, so the sum has to convert them.
    for (const char* q : {"1.5", "2", "0.25"})
        ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO DetFact VALUES (1, ?)"), {QString::fromLatin1(q)}));
    // 1.5 + 2 + 0.25 = 3.75. Summing the text directly and summing it through Val must agree.
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT Sum(Cantidad), Sum(Val(Cantidad)) FROM DetFact")),
              QStringLiteral("3.75|3.75"));
}

TEST_F(SqlDialect, UniqueIndexesAreNamedPerTable) {
    db::Database d = Fresh();
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE Certificados (Numero Int,Fecha VARCHAR(10),Matricula varchar(50))")));
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE Fotografias(ReferenciaV VARCHAR(30),Ruta VARCHAR(100))")));
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE Unique INDEX indice  ON Certificados(Numero,Matricula)")));
    // In SQLite index names are shared by the whole database, so a second indice would collide if
    // the name were passed through as written.
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE Unique INDEX indice  ON Fotografias(ReferenciaV,Ruta)")));
    // Within one table the name is still taken, so repeating the statement must fail.
    EXPECT_FALSE(d.Execute(QStringLiteral("CREATE Unique INDEX indice  ON Certificados(Numero,Matricula)")));
    EXPECT_EQ(db::Err::Number(), db::errIndexExists);
    db::Err::Clear();
    ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO Certificados VALUES (1, '', '1234ABC')")));
    // Numero repeats but Matricula differs: uniqueness applies to the pair, not to each column.
    ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO Certificados VALUES (1, '', '5678DEF')")));
    // The same plate written in other case is the same value.
    EXPECT_FALSE(d.Execute(QStringLiteral("INSERT INTO Certificados VALUES (1, '', '1234abc')")));
    EXPECT_EQ(db::Err::Number(), db::errDuplicate);
    // The refused duplicate left no row behind.
    EXPECT_EQ(d.Scalar(QStringLiteral("SELECT Count(*) FROM Certificados")).toInt(), 2);
    db::Err::Clear();
    // The table after ON says which indice is meant. The insert refused above then passes, which
    // shows the rule went with the index.
    EXPECT_TRUE(d.Execute(QStringLiteral("DROP INDEX indice ON Certificados")));
    EXPECT_TRUE(d.Execute(QStringLiteral("INSERT INTO Certificados VALUES (1, '', '1234abc')")));
}

TEST_F(SqlDialect, SelectIntoCopiesRowsAndColumnTypes) {
    db::Database d = WithClients();
    // Saldo > 5 picks C1 and C4. The computed column takes its alias as its name, and for C1 it
    // holds 10.5 * 2 = 21.
    ASSERT_TRUE(d.Execute(QStringLiteral("SELECT Codigo, Nombre, Alta, Saldo * 2 AS Doble INTO Copia "
                                         "FROM Clientes WHERE Saldo > 5")))
        << db::Err::Description().toStdString();
    EXPECT_EQ(d.RecordsAffected(), 2);
    // Collation, size and date type come along with the columns.
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT Codigo, Alta, Doble FROM Copia WHERE Nombre = 'ÁLVAREZ'")),
              QStringLiteral("C1|2024-03-05 00:00:00|21"));
    // Eleven characters exceed the size of Codigo, which Copia took over from Clientes;
    // FailuresAreRecordedAndChangeNothing has Clientes refuse the same value.
    EXPECT_FALSE(d.Execute(QStringLiteral("INSERT INTO Copia (Codigo) VALUES ('12345678901')")));
    EXPECT_EQ(db::Err::Number(), db::errFieldTooLong);
    // The target must be new.
    db::Err::Clear();
    EXPECT_FALSE(d.Execute(QStringLiteral("SELECT * INTO Copia FROM Clientes")));
    EXPECT_EQ(db::Err::Number(), db::errTableExists);
    // Still the two copied rows: neither the refused insert nor the refused SELECT INTO touched
    // the table.
    EXPECT_EQ(d.Scalar(QStringLiteral("SELECT Count(*) FROM Copia")).toInt(), 2);
}

TEST_F(SqlDialect, StatementsOnAnotherFile) {
    db::Database d = WithClients();
    db::Database other = Fresh(QStringLiteral("Otra.mdb"));
    ASSERT_TRUE(other.Execute(QStringLiteral("CREATE TABLE Deudas (Cliente VARCHAR(150), Importe SINGLE)")));
    // From here the file is reached through the IN clause of statements run on d, until it is
    // opened again below.
    other.Close();
    const QString file = PathOf(QStringLiteral("Otra.mdb"));

    ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO Deudas IN '%1' SELECT Nombre, Saldo FROM Clientes WHERE Saldo < 0")
                              .arg(file)))
        << db::Err::Description().toStdString();
    ASSERT_TRUE(d.Execute(QStringLiteral("SELECT Codigo, Nombre INTO Activos IN '%1' FROM Clientes WHERE Activo = True")
                              .arg(file)))
        << db::Err::Description().toStdString();
    // IN sends the new table to the other file, so it must not appear in this one.
    EXPECT_FALSE(d.TableExists(QStringLiteral("Activos")));
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT Cliente, Importe FROM Deudas IN '%1'").arg(file)),
              QStringLiteral("alvarez|-2"));

    db::Database again = db::Database::Open(file);
    // A separate connection sees what d wrote. The order is by name, Álvarez, Núñez, Ñandú, so the
    // Spanish sorting came along with the column; plain Codigo order would give C1;C10;C3.
    EXPECT_EQ(Rows(again, QStringLiteral("SELECT Codigo FROM Activos ORDER BY Nombre")), QStringLiteral("C1;C3;C10"));

    // Inside a transaction the other file commits or undoes with this one.
    const QString insert = QStringLiteral("INSERT INTO Deudas IN '%1' VALUES (?, ?)").arg(file);
    ASSERT_TRUE(d.BeginTrans());
    ASSERT_TRUE(d.Execute(insert, {QStringLiteral("uno"), 1}));
    // A second statement on the same file within one transaction must work as the first did.
    ASSERT_TRUE(d.Execute(insert, {QStringLiteral("dos"), 2}));
    // Both rows, uno and dos, must vanish from the other file.
    ASSERT_TRUE(d.Rollback());
    // A new transaction must be able to reach the same file again after the rollback.
    ASSERT_TRUE(d.BeginTrans());
    ASSERT_TRUE(d.Execute(insert, {QStringLiteral("tres"), 3})) << db::Err::Description().toStdString();
    ASSERT_TRUE(d.CommitTrans());
    // Read through the other connection, so tres was really committed; alvarez, with -2, comes
    // from the first insert.
    EXPECT_EQ(Rows(again, QStringLiteral("SELECT Cliente FROM Deudas ORDER BY Importe")), QStringLiteral("alvarez;tres"));
    EXPECT_EQ(d.Scalar(QStringLiteral("SELECT Count(*) FROM pragma_database_list")).toInt(), 1);

    EXPECT_FALSE(d.Execute(QStringLiteral("INSERT INTO Deudas IN '%1' SELECT Nombre, Saldo FROM Clientes")
                               .arg(PathOf(QStringLiteral("NoEsta.mdb")))));
    EXPECT_EQ(db::Err::Number(), db::errFileNotFound);
    // SQLite normally creates a missing file when it attaches one, so a mistyped path could leave
    // an empty database behind; this checks that none appears.
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("NoEsta.mdb"))));
}

TEST_F(SqlDialect, FailuresAreRecordedAndChangeNothing) {
    db::Database d = WithClients();
    // Each entry pairs a statement with the error number it must record. Table and field names
    // clash regardless of case, so clientes and nombre are refused like Clientes and Nombre.
    // 13/45/2024 is no date in either order of day and month.
    const struct {
        const char* sql;
        int error;
    } cases[] = {
        {"SELECT * FROM Nada", db::errNoSuchTable},
        {"SELECT Nada FROM Clientes", db::errNoSuchField},
        {"SELEC * FROM Clientes", db::errSyntax},
        {"SELECT * FROM Clientes WHERE Alta = #13/45/2024#", db::errSyntax},
        {"SELECT * FROM Clientes WHERE Nombre = 'abc", db::errSyntax},
        {"CREATE TABLE Clientes (X LONG)", db::errTableExists},
        {"CREATE TABLE clientes (X LONG)", db::errTableExists},
        {"ALTER TABLE Clientes ADD COLUMN Nombre TEXT(10)", db::errFieldExists},
        {"ALTER TABLE Clientes ADD COLUMN nombre MEMO", db::errFieldExists},
        {"INSERT INTO Clientes (Codigo) VALUES ('12345678901')", db::errFieldTooLong},
        {"INSERT INTO Clientes (Codigo) VALUES (?)", db::errTooFewParams},
        {"SELECT Codigo INTO Clientes FROM Clientes", db::errTableExists},
        {"UPDATE Clientes SET Nombre = 'X' WHERE IIf(Saldo > 0, 1)", db::errSyntax},
        {"INSERT INTO Clientes (Nada) VALUES (1)", db::errNoSuchField},
        {"SELECT * FROM Clientes WHERE (Codigo = '1'", db::errSyntax},
        {"SELECT NoExiste(Codigo) FROM Clientes", db::errSyntax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Cleared before each statement, so that a number left by the previous case cannot pass
        // for this one's.
        db::Err::Clear();
        // Execute is given SELECT statements as well, and must return false for these too.
        EXPECT_FALSE(d.Execute(QString::fromUtf8(c.sql)));
        EXPECT_EQ(db::Err::Number(), c.error) << db::Err::Description().toStdString();
        EXPECT_FALSE(db::Err::Description().isEmpty());
        // The user reads Spanish: none of the database's own English words.
        for (const char* ingles : {"no column named", "incomplete input", "syntax error", "no such function", "near \""})
            EXPECT_FALSE(db::Err::Description().contains(QLatin1String(ingles))) << db::Err::Description().toStdString();
    }
    // Nothing of the failed statements stayed behind.
    EXPECT_EQ(Rows(d, QStringLiteral("SELECT Count(*) FROM Clientes")), QStringLiteral("5"));
    db::Recordset rs = d.OpenRecordset(QStringLiteral("Clientes"));
    // The seven original columns; a failed ADD COLUMN that took effect would raise the count.
    EXPECT_EQ(rs.FieldCount(), 7);
}

TEST_F(SqlDialect, TranslationIsVisibleForTheConsole) {
    // TOP 3 moves to the end as LIMIT 3, the bracketed name gets double quotes, and the
    // month-first date literal becomes ISO text with a midnight time, so 1/2/2024 is 2 January.
    EXPECT_EQ(db::TranslateSql(QStringLiteral("SELECT TOP 3 * FROM [Mi Tabla] WHERE F = #1/2/2024#")),
              QStringLiteral("SELECT * FROM \"Mi Tabla\" WHERE F = '2024-01-02 00:00:00' LIMIT 3"));
    EXPECT_EQ(db::TranslateSql(QStringLiteral("DELETE * FROM Deudas")), QStringLiteral("DELETE FROM Deudas"));
    db::Err::Clear();
    // A statement that cannot be translated gives empty text, and the reason is found in db::Err.
    EXPECT_TRUE(db::TranslateSql(QStringLiteral("SELECT #99/99/2024#")).isEmpty());
    EXPECT_EQ(db::Err::Number(), db::errSyntax);
    // Quote adds the outer quotes itself and doubles the apostrophe inside, so callers must not
    // add quotes around its result.
    EXPECT_EQ(db::Quote(QStringLiteral("O'Donnell")), QStringLiteral("'O''Donnell'"));
}

// A table opened by its name skips the translator: its plan must be the one
// the translator gives for "SELECT * FROM [name]", and a name that is not
// bare still goes through it.
TEST_F(SqlDialect, ATableOpenedByNameHasTheTranslatorsPlan) {
    // Names with a space, a double quote, an apostrophe and an accent, where quoting in the two
    // paths could drift apart. Only plans are compared, so none of these tables has to exist yet.
    for (const char* name : {"DetFact", "Mi Tabla", "a\"b", "O'Donnell", "Año_2024"}) {
        SCOPED_TRACE(name);
        const QString table = QString::fromUtf8(name);
        const db::sql::Plan full = db::sql::TranslateUncached(QStringLiteral("SELECT * FROM [%1]").arg(table));
        const auto direct = db::sql::TablePlan(table);
        // When a change to the translator alters what it gives for a whole table, TablePlan has to
        // follow, or these comparisons fail.
        EXPECT_EQ(direct->statements, full.statements);
        EXPECT_EQ(direct->updatableSql, full.updatableSql);
        EXPECT_EQ(direct->baseTable, full.baseTable);
        EXPECT_EQ(direct->wholeTable, full.wholeTable);
        EXPECT_EQ(direct->isSelect, full.isSelect);
        EXPECT_TRUE(direct->attachments.empty() && full.attachments.empty() && full.error.isEmpty());
    }
    db::Database d = WithClients();
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE [Mi Tabla] (Codigo VARCHAR(10))")));
    ASSERT_TRUE(d.Execute(QStringLiteral("INSERT INTO [Mi Tabla] VALUES ('X1')")));
    // Surrounding spaces and letter case do not matter, and brackets are accepted. Mi Tabla
    // without brackets fails although the table exists, because the space ends the name. A
    // condition after the name, a stray bracket or empty brackets fail as well.
    const struct {
        const char* text;
        const char* rows;
    } cases[] = {
        {"Clientes", "5"},          {"  clientes  ", "5"},      {"[Mi Tabla]", "1"},
        {"[Clientes]", "5"},        {"Mi Tabla", "ERROR"},      {"[Mi]Tabla]", "ERROR"},
        {"Clientes WHERE 1", "ERROR"}, {"[]", "ERROR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        db::Err::Clear();
        db::Recordset rs = d.OpenRecordset(QString::fromUtf8(c.text));
        // The row count shows which table was opened, 5 for Clientes and 1 for Mi Tabla, and ERROR
        // stands for a recordset that did not open.
        EXPECT_EQ(rs.IsOpen() ? QString::number(rs.RecordCount()) : QStringLiteral("ERROR"), QString::fromUtf8(c.rows));
        if (rs.IsOpen()) {
            // Whichever way the name was written, a whole table opened by name must accept edits.
            EXPECT_TRUE(rs.Updatable());
        }
    }
}

}  // namespace
