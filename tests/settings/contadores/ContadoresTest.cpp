// Document counters: the services that read and store the last numbers and
// the counters window.
#include "support/TestEnv.h"
#include "support/OtroPuesto.h"

#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmContadores.h"
#include "settings/frmContadoresAnt.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>

namespace {

// The fields are QVariant so that a test can store a null, or a text such as "0057", in the
// numeric column.
struct Row {
    QVariant key, serie, value;
};

class ContadoresTest : public TestEnv {
protected:
    // The base class runs first because PathOf needs the test's folder. The database is closed
    // again so that each service and window opens it by itself.
    void SetUp() override {
        TestEnv::SetUp();
        db::Database base = db::Database::Create(PathOf("Ventas.mdb"));
        ASSERT_TRUE(base.IsOpen());
        ASSERT_TRUE(base.Execute("CREATE TABLE Contadores (Nombre_Form VARCHAR(50), Contador LONG, Serie VARCHAR(30))"));
        ASSERT_TRUE(base.Execute("CREATE TABLE Series(Serie VARCHAR(30), Defecto INT, Imprimir INT)"));
        base.Close();
    }
    // Both forms are shared objects that outlive a test, so they are closed here before the base
    // class tears down, whether or not the test used them.
    void TearDown() override {
        frmContadores().Close();
        frmContadoresAnt().Close();
        TestEnv::TearDown();
    }

    // Every call opens and closes its own connection. Run while a window is open, it therefore
    // acts like another workstation writing to the same database.
    void Exec(const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(PathOf("Ventas.mdb"));
        ASSERT_TRUE(base.Execute(sql, params)) << sql.toStdString();
        base.Close();
    }
    void Counters(const QList<Row>& rows) {
        for (const Row& r : rows)
            Exec("INSERT INTO Contadores (Nombre_Form, Serie, Contador) VALUES (?, ?, ?)", {r.key, r.serie, r.value});
    }
    // The series named in defecto gets Defecto 1 and the rest 0. Series({""}, "") therefore means
    // a single series with an empty name that is also the default.
    void Series(const QStringList& names, const QString& defecto) {
        for (const QString& n : names)
            Exec("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES (?, ?, 1)", {n, n == defecto ? 1 : 0});
    }
    // The table as "key/series/value" in stored order.
    QStringList Table() {
        // A null series is written as <null> to tell it from an empty one: "Vales/<null>/0" and
        // "Fact//7" are different kinds of row. The query has no ORDER BY, so the expected lists
        // follow the order in which rows were added.
        QStringList out;
        db::Database base = db::Database::Open(PathOf("Ventas.mdb"));
        db::Recordset rs = base.OpenRecordset("SELECT * FROM Contadores");
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            out << QString("%1/%2/%3")
                       .arg(rs.Field("Nombre_Form").toString(),
                            rs.Field("Serie").isNull() ? QString("<null>") : rs.Field("Serie").toString(),
                            rs.Field("Contador").toString());
        base.Close();
        return out;
    }
    QLineEdit* Box(const char* name) { return frmContadores().Ctl<QLineEdit>(name); }
    // A key typed where the focus is, as the user types it.
    static void KeyAtFocus(ui::Form& f, int key) {
        // The focus is read and not set, so the test also fails when the window puts it in the
        // wrong box. The release goes to the widget that got the press, even if that key moved the
        // focus or closed the window.
        QWidget* w = f.Widget()->focusWidget();
        ASSERT_NE(w, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    void Key(QWidget* w, int key) {
        // Unlike KeyAtFocus, this puts the focus on the given box first, for tests that are not
        // about where the focus stands.
        w->setFocus();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
};

// ---------------------------------------------------------------- services

TEST_F(ContadoresTest, DevuelveUltimoAddsAMissingRowOnce) {
    Counters({{"Fact", "", 7}});
    EXPECT_EQ(frmContadores().Devuelve_Ultimo("Fact", ""), 7);
    // The first question for series B adds its row with 0 and the second finds that row, so the
    // table ends with two rows and not three.
    EXPECT_EQ(frmContadores().Devuelve_Ultimo("Fact", "B"), 0);
    EXPECT_EQ(frmContadores().Devuelve_Ultimo("Fact", "B"), 0);
    EXPECT_EQ(Table(), QStringList({"Fact//7", "Fact/B/0"}));
}

TEST_F(ContadoresTest, DevuelveUltimoComparesKeyAndSeriesExactly) {
    Counters({{"Fact", "A", 5}});
    // A difference in case alone makes another counter. Each of these two questions adds its own
    // row with 0 and leaves the 5 of "Fact/A" alone.
    EXPECT_EQ(frmContadores().Devuelve_Ultimo("Fact", "a"), 0);
    EXPECT_EQ(frmContadores().Devuelve_Ultimo("fact", "A"), 0);
    EXPECT_EQ(frmContadores().Devuelve_Ultimo("Fact", "A"), 5);
    EXPECT_EQ(Table(), QStringList({"Fact/A/5", "Fact/a/0", "fact/A/0"}));
}

TEST_F(ContadoresTest, ReceiptsAndVouchersAreFoundByKeyAlone) {
    Counters({{"Recibos", "X", 12}, {"Recibos", "A", 30}});
    // The series is ignored for this key, so the first stored row wins: 12 from series X, although
    // a row for series A holds 30. A missing row of this kind is added with a null series, as the
    // one for Vales shows.
    EXPECT_EQ(frmContadores().Devuelve_Ultimo("Recibos", "A"), 12);
    EXPECT_EQ(frmContadores().Devuelve_Ultimo("Vales", "A"), 0);
    EXPECT_EQ(Table(), QStringList({"Recibos/X/12", "Recibos/A/30", "Vales/<null>/0"}));
}

TEST_F(ContadoresTest, ActualizaContadorStoresWhateverItIsGiven) {
    Counters({{"Fact", "", 50}, {"Fact", "A", 9}});
    // No check against going backwards is made, so 20 replaces 50. The next call finds no row for
    // series B and adds one with 41.
    frmContadores().Actualiza_Contador(20, "Fact", "");
    frmContadores().Actualiza_Contador(41, "Fact", "B");
    EXPECT_EQ(Table(), QStringList({"Fact//20", "Fact/A/9", "Fact/B/41"}));
    // The table holds the last number used, so the caller adds one to get the next: 41 gives 42.
    EXPECT_EQ(frmContadores().Devuelve_Ultimo("Fact", "B") + 1, 42);
}

TEST_F(ContadoresTest, ActualizaContadorFindsAndUpdatesKeyAloneCountersWhateverTheSeries) {
    Counters({{"Movs", "", 3}});
    // The row has an empty series and the call names A, yet that row is updated and no "Movs/A"
    // appears.
    frmContadores().Actualiza_Contador(8, "Movs", "A");
    EXPECT_EQ(Table(), QStringList({"Movs//8"}));
}

TEST_F(ContadoresTest, ValuesBeyondThirtyTwoBitsAreStoredButNotReturned) {
    // The number is far above 2147483647, the largest signed 32-bit value. The column keeps it
    // whole, while reading it back answers 0 instead of a truncated number.
    frmContadores().Actualiza_Contador(8412345678901LL, "Arts", "");
    EXPECT_EQ(Table(), QStringList({"Arts//8412345678901"}));
    EXPECT_EQ(frmContadores().Devuelve_Ultimo("Arts", ""), 0);
}

TEST_F(ContadoresTest, ServicesSayTheDatabaseIsMissingAndCreateNothing) {
    QFile::remove(PathOf("Ventas.mdb"));
    bool ok = true;
    // A new counter legitimately answers 0, so failure needs its own value, -1, and the ok flag.
    EXPECT_EQ(frmContadores().Devuelve_Ultimo("Fact", "", &ok), -1);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(frmContadores().Actualiza_Contador(5, "Fact", ""));
    frmContadores().Actualiza_Nuevos();
    EXPECT_FALSE(QFile::exists(PathOf("Ventas.mdb")));
    EXPECT_FALSE(db::Err::Failed());
    // Only the first two messages are checked. How many Actualiza_Nuevos shows is left open, hence
    // "at least".
    ASSERT_GE(ui::Dialogs::Shown().size(), 2);
    EXPECT_TRUE(ui::Dialogs::Shown()[0].prompt.startsWith("No se ha podido leer el contador de Fact"));
    EXPECT_TRUE(ui::Dialogs::Shown()[1].prompt.startsWith("No se ha podido guardar el contador de Fact (5)"));
}

TEST_F(ContadoresTest, ActualizaNuevosFillsOnlyCountersStillAtZero) {
    Exec("CREATE TABLE Clientes (Codigo VARCHAR(20))");
    Exec("CREATE TABLE Arts (CBarras VARCHAR(25))");
    Exec("CREATE TABLE Proveedores (Codigo VARCHAR(20))");
    // The codes are texts, but the highest is chosen by number: 12 wins, where text order would
    // put 9 last. The code "abc" is passed over.
    for (const char* c : {"7", "12", "abc", "9"}) Exec("INSERT INTO Clientes (Codigo) VALUES (?)", {c});
    Exec("INSERT INTO Arts (CBarras) VALUES ('500')");
    // This counter is no longer zero, so it stays at 40 although an article has the code 500. The
    // empty suppliers table gives its counter a row with 0.
    Counters({{"Arts", "", 40}});
    frmContadores().Actualiza_Nuevos();
    EXPECT_EQ(Table(), QStringList({"Arts//40", "Clientes//12", "Proveedores//0"}));
}

// ---------------------------------------------------------------- window

TEST_F(ContadoresTest, WithOneSeriesTheListIsHiddenAndTheCountersOfThatSeriesShown) {
    Series({""}, "");
    // The text "0057" ends up as a number in the column, so the box shows 57 without the zeros.
    Counters({{"Fact", "", 120}, {"Pres", "", 4}, {"Arts", "", "0057"}});
    frmContadores().Show();
    EXPECT_EQ(frmContadores().Caption(), "Contadores");
    EXPECT_TRUE(frmContadores().Ctl<QComboBox>("cmbSerie")->isHidden());
    EXPECT_TRUE(frmContadores().Ctl<QLabel>("Label8")->isHidden());
    EXPECT_TRUE(Box("txtNumVales")->isHidden());
    EXPECT_EQ(Box("txtNumFact")->text(), "120");
    EXPECT_EQ(Box("txtNumPres")->text(), "4");
    EXPECT_EQ(Box("txtNumArts")->text(), "57");
    EXPECT_EQ(Box("txtNumTicket")->text(), "0");
    // The boxes of the three groups stand in one column, as wide as each other.
    QWidget* ventana = frmContadores().Widget();
    // Layouts normally settle when events are processed. Here they are activated by hand, the
    // window's first and then those of the groups, whose space depends on it.
    ventana->resize(ventana->sizeHint());
    ventana->layout()->activate();
    for (QGroupBox* grupo : ventana->findChildren<QGroupBox*>()) grupo->layout()->activate();
    // The boxes sit in different groups, and each position is relative to its own parent. mapTo
    // brings them to window coordinates so that the edges can be compared.
    const QRect primera(Box("txtNumPres")->mapTo(ventana, QPoint(0, 0)), Box("txtNumPres")->size());
    for (const char* caja : {"txtNumRep", "txtNumPeds", "txtNumCompras", "txtNumArts", "txtNumProvs", "txtNumMovs"}) {
        const QRect r(Box(caja)->mapTo(ventana, QPoint(0, 0)), Box(caja)->size());
        EXPECT_EQ(r.left(), primera.left()) << caja;
        EXPECT_EQ(r.right(), primera.right()) << caja;
    }
}

TEST_F(ContadoresTest, ShowingOverAnEmptyTableAddsFourteenRowsOfTheSelectedSeries) {
    Series({"A", "B"}, "B");
    frmContadores().Show();
    EXPECT_FALSE(frmContadores().Ctl<QComboBox>("cmbSerie")->isHidden());
    EXPECT_EQ(frmContadores().Ctl<QComboBox>("cmbSerie")->currentText(), "B");
    const QStringList rows = Table();
    EXPECT_EQ(rows.size(), 14);
    // Rows added by the window all carry the selected series, also for counters looked up by key
    // alone. Devuelve_Ultimo differs here, as it leaves the series null for those.
    for (const QString& r : rows) EXPECT_TRUE(r.endsWith("/B/0")) << r.toStdString();
    frmContadores().Show();   // showing again adds nothing
    EXPECT_EQ(Table().size(), 14);
}

TEST_F(ContadoresTest, ChangingTheSeriesShowsItsCounters) {
    Series({"A", "B"}, "A");
    Counters({{"Fact", "A", 10}, {"Fact", "B", 20}, {"Peds", "A", 3}, {"Peds", "B", 6},
              {"Recibos", "A", 77}, {"Clientes", "", 15}});
    frmContadores().Show();
    EXPECT_EQ(Box("txtNumFact")->text(), "10");
    EXPECT_EQ(Box("txtNumPeds")->text(), "3");
    // Fact and Peds have a row for each series and change with the list. Recibos and Clientes keep
    // their values, because their rows are found whatever the series.
    frmContadores().Ctl<QComboBox>("cmbSerie")->setCurrentIndex(1);
    EXPECT_EQ(Box("txtNumFact")->text(), "20");
    EXPECT_EQ(Box("txtNumPeds")->text(), "6");     // purchase orders run per series
    EXPECT_EQ(Box("txtNumRecs")->text(), "77");    // receipts by key alone
    EXPECT_EQ(Box("txtNumClis")->text(), "15");
}

TEST_F(ContadoresTest, SavingWritesEveryBoxIntoItsExistingRowAndCloses) {
    Series({"A", "B"}, "B");
    frmContadores().Show();
    Box("txtNumFact")->setText("12");
    // Blanks around the number are accepted, and 8 is what gets stored.
    Box("txtNumPeds")->setText(" 8 ");
    Box("txtNumMovs")->setText("31");
    // The row disappears after the window has read it. Saving only updates rows that exist, so the
    // 99 typed for it goes nowhere and 13 of the 14 rows remain.
    Exec("DELETE FROM Contadores WHERE Nombre_Form = 'Ticket'");
    Box("txtNumTicket")->setText("99");
    frmContadores().Ctl<QPushButton>("cmdOK")->click();
    EXPECT_FALSE(frmContadores().IsLoaded());
    const QStringList rows = Table();
    EXPECT_EQ(rows.size(), 13);   // the deleted row is not written back
    EXPECT_TRUE(rows.contains("Fact/B/12"));
    EXPECT_TRUE(rows.contains("Peds/B/8"));
    EXPECT_TRUE(rows.contains("Movs/B/31"));
    EXPECT_TRUE(rows.contains("Pres/B/0"));
}

TEST_F(ContadoresTest, SavingWritesOnlyTheChangedBoxesSoWhatAnotherWorkstationStoredStays) {
    Series({""}, "");
    // The null counter covers a box loaded from no value at all: left untouched, it must not count
    // as changed and overwrite the 40 stored meanwhile.
    Counters({{"Fact", "", 5}, {"Alb", "", 6}, {"Vales", "", 3}, {"Arts", "", QVariant()}});
    frmContadores().Show();
    // Another workstation stores documents while the window is open.
    Exec("UPDATE Contadores SET Contador = 40 WHERE Nombre_Form <> 'Fact'");
    // This counter is the one the other workstation left alone, so its stored value is still the 5
    // that was read and the save meets no conflict.
    Box("txtNumFact")->setText("12");
    EXPECT_TRUE(frmContadores().Graba_Contadores());
    EXPECT_FALSE(frmContadores().IsLoaded());
    EXPECT_EQ(ui::Dialogs::Shown().size(), 0);
    const QStringList rows = Table();
    for (const char* r : {"Fact//12", "Alb//40", "Vales//40", "Arts//40"})
        EXPECT_TRUE(rows.contains(r)) << r << " in " << rows.join(" ").toStdString();
}

TEST_F(ContadoresTest, ACounterTypedHereThatAnotherWorkstationMovedStoresNothingAndAllAreShownAgain) {
    Series({""}, "");
    Counters({{"Fact", "", 5}, {"Proveedores", "", 8}});
    frmContadores().Show();
    Box("txtNumFact")->setText("12");
    Box("txtNumProvs")->setText("20");
    // The other workstation holds the write lock with the suppliers counter
    // moved, and commits while this save waits for the lock.
    OtroPuesto otro(PathOf("Ventas.mdb"));
    ASSERT_TRUE(otro.Escribe("UPDATE Contadores SET Contador = 9 WHERE Nombre_Form = 'Proveedores'"));
    otro.ConfirmaEn(300);
    // The result is kept in a variable so that the other workstation's commit can be confirmed
    // before the refusal is judged. Without that commit the refusal would prove nothing about the
    // moved counter.
    const bool grabado = frmContadores().Graba_Contadores();
    ASSERT_TRUE(otro.Confirmado());
    EXPECT_FALSE(grabado);
    EXPECT_TRUE(frmContadores().IsLoaded());
    ASSERT_EQ(ui::Dialogs::Shown().size(), 1);
    EXPECT_TRUE(ui::Dialogs::Shown()[0].prompt.startsWith("Otro puesto ha cambiado los contadores"));
    // All or nothing: the invoices counter, written first, went back too.
    EXPECT_TRUE(Table().contains("Fact//5"));
    EXPECT_TRUE(Table().contains("Proveedores//9"));
    // The refused save reloads every box, so the 12 typed here is dropped along with the 20, and
    // both boxes show what is stored.
    EXPECT_EQ(Box("txtNumFact")->text(), "5");
    EXPECT_EQ(Box("txtNumProvs")->text(), "9");

    // Typed again over what is shown now, it is stored.
    Box("txtNumProvs")->setText("20");
    // The comparison now starts from the 9 just shown, which is still what the table holds, so the
    // same 20 is accepted. Fact was not typed again and stays at 5.
    EXPECT_TRUE(frmContadores().Graba_Contadores());
    EXPECT_TRUE(Table().contains("Proveedores//20"));
    EXPECT_TRUE(Table().contains("Fact//5"));
}

TEST_F(ContadoresTest, BoxesThatAreNotWholeNumbersAreRefused) {
    Series({""}, "");
    Counters({{"Fact", "", 5}});
    frmContadores().Show();
    // The last value is one more than the largest signed 32-bit number. The others cover trailing
    // letters, no digits, an empty box, a sign and a decimal part.
    for (const char* bad : {"12abc", "abc", "", "-3", "1.5", "2147483648"}) {
        // Emptied in each round so that the count of one message belongs to this value alone.
        ui::Dialogs::ClearShown();
        Box("txtNumFact")->setText(bad);
        EXPECT_FALSE(frmContadores().Graba_Contadores()) << bad;
        ASSERT_EQ(ui::Dialogs::Shown().size(), 1) << bad;
        EXPECT_TRUE(ui::Dialogs::Shown()[0].prompt.contains("Facturas de venta")) << bad;
        EXPECT_TRUE(frmContadores().IsLoaded());
    }
    EXPECT_TRUE(Table().contains("Fact//5"));
}

TEST_F(ContadoresTest, EnterSavesAndEscClosesWithoutWriting) {
    Series({""}, "");
    frmContadores().Show();
    Box("txtNumRecs")->setText("44");
    Key(Box("txtNumRecs"), Qt::Key_Escape);
    EXPECT_FALSE(frmContadores().IsLoaded());
    // The row exists because showing the window added it with 0; the 44 typed before Esc is not in
    // it.
    EXPECT_TRUE(Table().contains("Recibos//0"));

    frmContadores().Show();
    Box("txtNumRecs")->setText("44");
    Key(Box("txtNumRecs"), Qt::Key_Return);
    EXPECT_FALSE(frmContadores().IsLoaded());
    EXPECT_TRUE(Table().contains("Recibos//44"));
}

// Another child window, to switch away from the counters window and back.
class OtherWindow : public ui::Form {
public:
    OtherWindow() : ui::Form("frmOtra", true) {}
protected:
    // Nothing needs building: the form is there only to be shown in front of the counters window.
    void Build(QWidget*) override {}
};

TEST_F(ContadoresTest, ComingBackToTheWindowRefreshesItUnlessSomethingWasTyped) {
    OtherWindow other;
    Series({""}, "");
    Counters({{"Fact", "", 5}, {"Alb", "", 6}});
    frmContadores().Show();

    Exec("UPDATE Contadores SET Contador = 9");
    // Showing the other form takes the counters window out of the front, and showing that one
    // again is what makes it read the table.
    other.Show();
    frmContadores().Show();
    EXPECT_EQ(Box("txtNumAlb")->text(), "9");

    Box("txtNumFact")->setText("77");
    // QLineEdit emits textEdited only for the user's typing and not for setText, so the signal is
    // sent by hand to make the window treat the box as typed in.
    emit Box("txtNumFact")->textEdited("77");   // as typed by the user
    Exec("UPDATE Contadores SET Contador = 11");
    other.Show();
    frmContadores().Show();
    EXPECT_EQ(Box("txtNumFact")->text(), "77");
    // Alb was not typed in and still shows 9 instead of 11: one edited box holds back the refresh
    // of the whole window, not just its own.
    EXPECT_EQ(Box("txtNumAlb")->text(), "9");
    other.Close();
}

}  // namespace

TEST_F(ContadoresTest, TheFirstBoxHasTheFocusSoKeysActAtOnce) {
    // With the series list hidden (one series) and shown (several).
    const struct { QStringList series; const char* serie; } cases[] = {{{""}, ""}, {{"A", "B"}, "B"}};
    for (const auto& c : cases) {
        // The series of the previous round are removed, or the second round would start with
        // three.
        Exec("DELETE FROM Series");
        Series(c.series, c.serie);
        frmContadores().Show();
        EXPECT_EQ(frmContadores().Widget()->focusWidget(), Box("txtNumPres")) << c.serie;
        Box("txtNumPres")->setText("31");
        // F6 saves and closes wherever the focus is, so the 31 just typed must be in the row of
        // the default series.
        KeyAtFocus(frmContadores(), Qt::Key_F6);
        EXPECT_FALSE(frmContadores().IsLoaded()) << c.serie;
        EXPECT_TRUE(Table().contains(QString("Pres/%1/31").arg(c.serie))) << c.serie;

        frmContadores().Show();
        KeyAtFocus(frmContadores(), Qt::Key_Escape);
        EXPECT_FALSE(frmContadores().IsLoaded()) << c.serie;
    }
}

// ---------------------------------------------------------------- older window

TEST_F(ContadoresTest, OlderWindowShowsEveryCounterByKeyAloneAndAddsOnlyTheTicketRow) {
    Counters({{"Fact", "B", 120}, {"Fact", "", 7}, {"Movs", "", 3}});
    FrmContadoresAnt& w = frmContadoresAnt();
    w.Show();
    EXPECT_EQ(w.Caption(), "Contadores");
    const struct { const char* box; const char* text; } shown[] = {
        {"txtNumFact", "120"}, {"txtNumMovs", "3"}, {"txtNumPres", "0"}, {"txtNumTicket", "0"}, {"txtNumPeds", "0"},
    };
    // The lookup ignores the series and takes the first stored row, so Fact shows the 120 of
    // series B and not the 7 of the empty one. Counters with no row show 0.
    for (const auto& e : shown) EXPECT_EQ(w.Ctl<QLineEdit>(e.box)->text(), e.text) << e.box;
    EXPECT_EQ(Table(), QStringList({"Fact/B/120", "Fact//7", "Movs//3", "Ticket/<null>/0"}));
    EXPECT_EQ(w.Widget()->focusWidget(), w.Ctl<QLineEdit>("txtNumPres"));

    // Esc closes without writing.
    w.Ctl<QLineEdit>("txtNumFact")->setText("500");
    KeyAtFocus(w, Qt::Key_Escape);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(Table(), QStringList({"Fact/B/120", "Fact//7", "Movs//3", "Ticket/<null>/0"}));
}

TEST_F(ContadoresTest, OlderWindowEnterWalksTheChainAndAcceptsInTheLastBox) {
    Counters({{"Fact", "", 7}, {"Pres", "", 1}, {"Movs", "", 3}});
    FrmContadoresAnt& w = frmContadoresAnt();
    w.Show();
    const char* const chain[] = {"txtNumPres", "txtNumRep", "txtNumAlb", "txtNumTicket", "txtNumFact",
                                 "txtNumCompras", "txtNumRecs", "txtNumPeds", "txtNumMovs"};
    // The loop stops before the last box because Enter there accepts the window instead of moving
    // on.
    for (size_t i = 0; i + 1 < std::size(chain); ++i) {
        w.Ctl<QLineEdit>(chain[i])->setFocus();
        KeyAtFocus(w, Qt::Key_Return);
        ASSERT_TRUE(w.IsLoaded()) << chain[i];
        EXPECT_EQ(w.Widget()->focusWidget(), w.Ctl<QLineEdit>(chain[i + 1])) << chain[i];
    }
    // A box that is no whole number is refused and nothing is written.
    w.Ctl<QLineEdit>("txtNumFact")->setText("8a");
    // The loop left the focus in the last box, so this Enter tries to accept. The refusal moves
    // the focus back to the box at fault, several steps earlier in the chain.
    KeyAtFocus(w, Qt::Key_Return);
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_TRUE(ui::Dialogs::LastPrompt().contains("Facturas"));
    EXPECT_EQ(w.Widget()->focusWidget(), w.Ctl<QLineEdit>("txtNumFact"));

    w.Ctl<QLineEdit>("txtNumFact")->setText("8");
    w.Ctl<QLineEdit>("txtNumPres")->setText("2");
    // This box is not in the Enter chain, yet its value is saved with the rest.
    w.Ctl<QLineEdit>("txtNumACompra")->setText("5");
    w.Ctl<QLineEdit>("txtNumMovs")->setFocus();
    KeyAtFocus(w, Qt::Key_Return);
    EXPECT_FALSE(w.IsLoaded());
    // Existing rows take their box; of the missing ones only the purchase
    // kinds are added.
    EXPECT_EQ(Table(), QStringList({"Fact//8", "Pres//2", "Movs//3", "Ticket/<null>/0", "ACompra//5", "Compras//0",
                                    "Peds//0"}));
}
