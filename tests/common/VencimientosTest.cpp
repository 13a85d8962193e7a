/*
 * Saves a document's payment schedule to the yearly database and reads it back, checking both the
 * stored rows and the lists in memory. Due dates and collections travel in global lists of Basico:
 * a test fills them with SetDueDates and SetCollections, Graba_Vencimientos writes them to the
 * tables Vencimientos and Cobros, and Lee_Vencimientos loads them again. Rows and Exec go to
 * 2026.mdb directly, so that stored data can be checked or prepared without the code under test.
 * The lists outlive a test, so the fixture clears them before and after it, and SetUp must have
 * written money.jpg and both tables before a save can succeed.
 */
#include <QFile>

#include "common/Basico.h"
#include "common/Basico_Vencimientos.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "support/TestEnv.h"

using namespace Basico;

namespace {

// One stored row of either table, in the form the database holds it: the date is yyyymmdd text,
// and banco stays empty for a row of Vencimientos, which has no such column.
struct Stored {
    long id;
    QString serie;
    int corrector;
    QString fecha;
    QString banco;
    double importe;
    QString kind;
};

}  // namespace

class VencimientosTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ClearSchedule();
        // Currency 1 with two article decimals; currency 2 (the active one) with three.
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"),
                                      {"Euros", "Dolares", " 2 ", " 1 ", "2", "3", "2", "3", "E", "$"}));
        // The file name is the year that the tests pass to the save and the read; a test that
        // passes 2025 finds no file.
        db::Database base = db::Database::Create(PathOf("2026.mdb"));
        ASSERT_TRUE(base.IsOpen());
        ASSERT_TRUE(base.Execute("CREATE TABLE Vencimientos (ID LONG, Corrector INT, Fecha VARCHAR(8), "
                                 "Importe SINGLE, Nombre_Form VARCHAR(30), Serie VARCHAR(30))"));
        ASSERT_TRUE(base.Execute("CREATE TABLE Cobros (ID LONG, Corrector INT, Fecha VARCHAR(8), "
                                 "Banco VARCHAR(50), Importe SINGLE, Nombre_Form VARCHAR(30), Serie VARCHAR(30))"));
        // Closed here because the save, the read and the helpers below each work on the file by
        // its path.
        base.Close();
    }
    void TearDown() override {
        ClearSchedule();
        TestEnv::TearDown();
    }

    // Entries count from 1. Element 0 is a filler in both lists, so two entries give lists of
    // three elements and a Num_Vencimientos of 2.
    static void SetDueDates(const QList<QPair<QString, double>>& entries) {
        Fechas_Vencimientos = {QString()};
        Importes_Vencimientos = {0.0};
        for (const auto& e : entries) {
            Fechas_Vencimientos << e.first;
            Importes_Vencimientos << e.second;
        }
        Num_Vencimientos = entries.size();
    }
    // Three parallel lists: the same index gives the date, the bank and the amount of one
    // collection, again with a filler at 0.
    static void SetCollections(const QList<std::tuple<QString, QString, double>>& entries) {
        Fechas_Cobros = {QString()};
        Bancos_Cobros = {QString()};
        Importes_Cobros = {0.0};
        for (const auto& [fecha, banco, importe] : entries) {
            Fechas_Cobros << fecha;
            Bancos_Cobros << banco;
            Importes_Cobros << importe;
        }
        Num_Cobros = entries.size();
    }

    // Reads a whole table in a fixed order, whatever order the rows went in. The dates are
    // yyyymmdd text, so sorting them as text is sorting them by day. A recordset that did not open
    // gives an empty list.
    QList<Stored> Rows(const QString& table) {
        QList<Stored> out;
        db::Database base = db::Database::Open(PathOf("2026.mdb"));
        // Asking a row of Vencimientos for Banco would name a column that its table lacks.
        const bool cobros = table == "Cobros";
        db::Recordset rs = base.OpenRecordset("SELECT * FROM " + table + " ORDER BY Nombre_Form, Serie, ID, Fecha");
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            out << Stored{long(rs.Field("ID").toLongLong()), rs.Field("Serie").toString(),
                          rs.Field("Corrector").toInt(), rs.Field("Fecha").toString(),
                          cobros ? rs.Field("Banco").toString() : QString(), rs.Field("Importe").toDouble(),
                          rs.Field("Nombre_Form").toString()};
        base.Close();
        return out;
    }

    // Runs one statement on a connection of its own. A failed ASSERT here leaves only this helper:
    // the failure is recorded, but the calling test goes on.
    void Exec(const QString& sql) {
        db::Database base = db::Database::Open(PathOf("2026.mdb"));
        ASSERT_TRUE(base.Execute(sql)) << sql.toStdString() << ": " << db::Err::Description().toStdString();
        base.Close();
    }
};

TEST_F(VencimientosTest, SavedScheduleComesBackInDateOrder) {
    // The later date goes in first, so that the order found after the read cannot be the order of
    // entry.
    SetDueDates({{"15/03/2026", 10.257}, {"01/02/2026", 20}});
    SetCollections({{"20/01/2026", "Caja", 5.5}, {"10/01/2026", "Banco O'Neill", 1234567.891}});
    ASSERT_TRUE(Graba_Vencimientos(12, "B", 2026, "Fact"));
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty()) << "no message on success";

    const QList<Stored> due = Rows("Vencimientos");
    ASSERT_EQ(due.size(), 2);
    // Rows sorts by date itself, so these lines check the stored format; the order given by the
    // read is checked further down.
    EXPECT_EQ(due[0].fecha, "20260201");
    EXPECT_EQ(due[1].fecha, "20260315");
    // 10.257 becomes 10.26 with two decimals. With the three of currency 2 it would stay 10.257,
    // well outside the tolerance.
    EXPECT_NEAR(due[1].importe, 10.26, 1e-5) << "currency 1 article decimals, though currency 2 is active";
    for (const Stored& r : due) {
        EXPECT_EQ(r.id, 12);
        EXPECT_EQ(r.serie, "B");
        EXPECT_EQ(r.corrector, 1);
        EXPECT_EQ(r.kind, "Fact");
    }
    const QList<Stored> paid = Rows("Cobros");
    ASSERT_EQ(paid.size(), 2);
    // The apostrophe must reach the table as it was typed, neither ending the SQL text early nor
    // doubled.
    EXPECT_EQ(paid[0].banco, "Banco O'Neill");
    EXPECT_EQ(paid[1].banco, "Caja");

    // The lists are left as they were by the save.
    EXPECT_EQ(Num_Vencimientos, 2);
    EXPECT_EQ(Fechas_Vencimientos[1], "15/03/2026");

    // Emptied first, so that what is found afterwards can only have come from the file.
    ClearSchedule();
    Lee_Vencimientos(12, "B", 2026, "Fact");
    ASSERT_EQ(Num_Vencimientos, 2);
    EXPECT_EQ(Fechas_Vencimientos[1], "01/02/2026");
    EXPECT_EQ(Fechas_Vencimientos[2], "15/03/2026");
    EXPECT_NEAR(Importes_Vencimientos[1], 20, 1e-9);
    EXPECT_NEAR(Importes_Vencimientos[2], 10.26, 1e-5);
    ASSERT_EQ(Num_Cobros, 2);
    EXPECT_EQ(Fechas_Cobros[1], "10/01/2026");
    EXPECT_EQ(Bancos_Cobros[1], "Banco O'Neill");
    // Single precision moves in steps of 0.125 at this size, so the tolerance is 0.2 instead of
    // the tighter ones used for small amounts.
    EXPECT_NEAR(Importes_Cobros[1], 1234567.89, 0.2);
    EXPECT_EQ(Fechas_Cobros[2], "20/01/2026");
    EXPECT_EQ(Bancos_Cobros[2], "Caja");
    EXPECT_NEAR(Importes_Cobros[2], 5.5, 1e-9);
    EXPECT_EQ(Fechas_Vencimientos.size(), 3) << "element 0 plus the entries";
}

TEST_F(VencimientosTest, TheStoredSignDependsOnTheKindAlone) {
    struct Case { const char* kind; int sign; };
    // The last case differs from the first only in its capital letter: kinds are compared exactly,
    // and an unlisted spelling gets 0.
    const Case cases[] = {
        {"Fact", 1}, {"Alb", 1}, {"ACompra", -1}, {"Compras", -1},
        {"Reps", 0}, {"Pres", 0}, {"Ticket", 0}, {"Peds", 0}, {"fact", 0},
    };
    // Document numbers run from 1 in the order of the cases, so a stored ID leads back to its
    // case: ID 3 is cases[2], ACompra, with sign -1.
    long number = 1;
    for (const Case& c : cases) {
        // Date and amount are the same for every case, leaving the kind as the only thing that can
        // change the sign.
        SetDueDates({{"01/01/2026", 1}});
        SetCollections({{"01/01/2026", "Caja", 1}});
        ASSERT_TRUE(Graba_Vencimientos(number, "", 2026, c.kind));
        EXPECT_EQ(ScheduleSign(c.kind), c.sign) << c.kind;
        ++number;
    }
    for (const QString table : {"Vencimientos", "Cobros"}) {
        const QList<Stored> rows = Rows(table);
        ASSERT_EQ(rows.size(), int(std::size(cases)));
        for (const Stored& r : rows) {
            const Case& c = cases[r.id - 1];
            EXPECT_EQ(r.kind, QString(c.kind));
            EXPECT_EQ(r.corrector, c.sign) << table.toStdString() << " " << c.kind;
        }
    }
}

TEST_F(VencimientosTest, SavingReplacesOnlyTheDocumentsOwnRows) {
    // Three due dates share number 5 and differ in series or kind, since number, series and kind
    // together identify a document. Their amounts 1, 2 and 3 tell them apart later.
    Exec("INSERT INTO Vencimientos (ID, Serie, Corrector, Fecha, Importe, Nombre_Form) VALUES (5, '', 0, '20260101', 1, 'Reps')");
    Exec("INSERT INTO Vencimientos (ID, Serie, Corrector, Fecha, Importe, Nombre_Form) VALUES (5, 'A', 1, '20260101', 2, 'Fact')");
    Exec("INSERT INTO Vencimientos (ID, Serie, Corrector, Fecha, Importe, Nombre_Form) VALUES (5, '', 1, '20260101', 3, 'Fact')");
    Exec("INSERT INTO Cobros (ID, Serie, Corrector, Fecha, Banco, Importe, Nombre_Form) VALUES (5, '', 1, '20260101', 'Caja', 3, 'Fact')");
    Exec("INSERT INTO Cobros (ID, Serie, Corrector, Fecha, Banco, Importe, Nombre_Form) VALUES (6, '', 1, '20260101', 'Caja', 4, 'Fact')");

    // Empty lists: the document's stored schedule goes, nothing else.
    ASSERT_TRUE(Graba_Vencimientos(5, "", 2026, "Fact"));
    QList<Stored> due = Rows("Vencimientos");
    ASSERT_EQ(due.size(), 2);
    // Rows sorts by kind first, so Fact comes before Reps.
    EXPECT_EQ(due[0].kind, "Fact");
    EXPECT_EQ(due[0].serie, "A");
    EXPECT_EQ(due[1].kind, "Reps");
    const QList<Stored> paid = Rows("Cobros");
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(paid[0].id, 6);

    // Two kinds and two series with the same number keep separate schedules.
    SetDueDates({{"02/02/2026", 7}});
    // Replaces the 2 inserted above for series A with 7; the Reps document keeps its 1.
    ASSERT_TRUE(Graba_Vencimientos(5, "A", 2026, "Fact"));
    Lee_Vencimientos(5, "", 2026, "Reps");
    ASSERT_EQ(Num_Vencimientos, 1);
    EXPECT_NEAR(Importes_Vencimientos[1], 1, 1e-9);
    Lee_Vencimientos(5, "A", 2026, "Fact");
    ASSERT_EQ(Num_Vencimientos, 1);
    EXPECT_NEAR(Importes_Vencimientos[1], 7, 1e-9);
    // The schedule removed above reads as empty, and the entry loaded by the previous read does
    // not linger.
    Lee_Vencimientos(5, "", 2026, "Fact");
    EXPECT_EQ(Num_Vencimientos, 0);
    EXPECT_EQ(Num_Cobros, 0);
}

TEST_F(VencimientosTest, AnEntryWithoutAValidDateIsNotStored) {
    // February has no day 31 and the second date is empty. Both entries are left out, yet the save
    // succeeds and stores the third.
    SetDueDates({{"31/02/2026", 1}, {"", 2}, {"03/03/2026", 3}});
    ASSERT_TRUE(Graba_Vencimientos(1, "", 2026, "Alb"));
    const QList<Stored> due = Rows("Vencimientos");
    ASSERT_EQ(due.size(), 1);
    EXPECT_EQ(due[0].fecha, "20260303");
}

TEST_F(VencimientosTest, AFailedSaveKeepsTheStoredScheduleAndSaysSo) {
    SetDueDates({{"01/01/2026", 100}});
    SetCollections({{"01/01/2026", "Caja", 40}});
    ASSERT_TRUE(Graba_Vencimientos(9, "", 2026, "Fact"));

    // The collections table is gone: the due dates were already replaced
    // when the collections failed, and both must come back as they were.
    Exec("DROP TABLE Cobros");
    // Two entries with other dates, so a replacement that was not undone would show in both the
    // row count and the date.
    SetDueDates({{"05/05/2026", 1}, {"06/06/2026", 2}});
    // Messages accumulate, so they are cleared to count those of the next save alone.
    ui::Dialogs::ClearShown();
    EXPECT_FALSE(Graba_Vencimientos(9, "", 2026, "Fact"));
    ASSERT_EQ(ui::Dialogs::Shown().size(), 1);
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se han podido grabar los vencimientos"));
    const QList<Stored> due = Rows("Vencimientos");
    ASSERT_EQ(due.size(), 1);
    EXPECT_EQ(due[0].fecha, "20260101");
    EXPECT_EQ(Num_Vencimientos, 2) << "the lists are untouched";

    // Without the amount format nothing is touched either.
    QFile::remove(PathOf("money.jpg"));
    ui::Dialogs::ClearShown();
    EXPECT_FALSE(Graba_Vencimientos(9, "", 2026, "Fact"));
    EXPECT_EQ(ui::Dialogs::Shown().size(), 1);
    EXPECT_EQ(Rows("Vencimientos").size(), 1);
}

TEST_F(VencimientosTest, AMissingYearlyDatabaseIsReportedOnSaveAndReadsEmpty) {
    // SetUp makes only 2026.mdb, so the year 2025 has no file.
    SetDueDates({{"01/01/2025", 1}});
    EXPECT_FALSE(Graba_Vencimientos(1, "", 2025, "Fact"));
    EXPECT_TRUE(ui::Dialogs::LastPrompt().contains("2025"));
    EXPECT_FALSE(QFile::exists(PathOf("2025.mdb"))) << "nothing is created";

    Lee_Vencimientos(1, "", 2025, "Fact");
    EXPECT_EQ(Num_Vencimientos, 0);
    EXPECT_EQ(Num_Cobros, 0);
    // Only element 0 is left: the read empties the list that was filled for the save, even with no
    // file to read.
    EXPECT_EQ(Fechas_Vencimientos.size(), 1);
}

TEST_F(VencimientosTest, ReadingToleratesNullFieldsAndAMissingTable) {
    // A row with neither date nor amount still counts as an entry: it reads as an empty date and
    // 0, ahead of the dated one.
    Exec("INSERT INTO Vencimientos (ID, Serie, Nombre_Form, Fecha, Importe) VALUES (3, '', 'Pres', NULL, NULL)");
    Exec("INSERT INTO Vencimientos (ID, Serie, Nombre_Form, Fecha, Importe) VALUES (3, '', 'Pres', '20260410', 8)");
    Exec("DROP TABLE Cobros");
    SetCollections({{"01/01/2026", "Caja", 1}});  // replaced by the read

    Lee_Vencimientos(3, "", 2026, "Pres");
    ASSERT_EQ(Num_Vencimientos, 2);
    EXPECT_EQ(Fechas_Vencimientos[1], "");
    EXPECT_EQ(Importes_Vencimientos[1], 0.0);
    EXPECT_EQ(Fechas_Vencimientos[2], "10/04/2026");
    EXPECT_EQ(Num_Cobros, 0);
    // Zero, although a due date of 8 was just read and a collection of 1 was in the lists before
    // the read.
    EXPECT_EQ(Suma_Importes(), 0.0);
}
