// Document series: the default-series and print-flag services, the series
// editor and the series chooser.
#include "support/TestEnv.h"
#include "support/BoxKeys.h"

#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmFijaSerie.h"
#include "settings/frmSeries.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <sqlite3.h>

namespace {

// Tests three users of one Series table: the lookups Serie_Defecto and Imprime_Serie, the editor
// frmSeries and the chooser frmFijaSerie. SetUp creates the table empty, Insert fills it from Row
// values, whose QVariants can also hold a null, and Table reads back what is stored. The editor
// works on a list in memory: Entrar loads it, Store and Choose change it through the controls, and
// the table changes only when the window is saved. So Entries and Shown tell the state of the
// window, and Table that of the file. Chooser tests queue their modal handler before calling
// Devuelve_Serie, which runs it.
struct Row {
    QVariant serie, defecto, imprimir;
};

class SeriesTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        db::Database base = db::Database::Create(PathOf("Ventas.mdb"));
        ASSERT_TRUE(base.IsOpen());
        ASSERT_TRUE(base.Execute("CREATE TABLE Series(Serie VARCHAR(30), Defecto INT, Imprimir INT)"));
        base.Close();
    }
    void TearDown() override {
        // Both forms are shared objects, so a window that a failed test left open is closed here
        // and does not reach the next one.
        frmSeries().Close();
        frmFijaSerie().Close();
        TestEnv::TearDown();
    }

    // The values are bound, not pasted into the SQL, so a name like O'Neil and a null arrive
    // unchanged. Rows go in in the order given, which the tests about the first matching row count
    // on.
    void Insert(const QList<Row>& rows) {
        db::Database base = db::Database::Open(PathOf("Ventas.mdb"));
        for (const Row& r : rows)
            ASSERT_TRUE(base.Execute("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES (?, ?, ?)",
                                     {r.serie, r.defecto, r.imprimir}));
        base.Close();
    }
    // The table as "name/defecto/imprimir" in stored order.
    QStringList Table() {
        // toInt() turns a null flag into 0, so only the name shows a null: a row of three nulls
        // reads "<null>/0/0".
        QStringList out;
        db::Database base = db::Database::Open(PathOf("Ventas.mdb"));
        db::Recordset rs = base.OpenRecordset("SELECT * FROM Series");
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            out << QString("%1/%2/%3")
                       .arg(rs.Field("Serie").isNull() ? QString("<null>") : rs.Field("Serie").toString())
                       .arg(rs.Field("Defecto").toInt())
                       .arg(rs.Field("Imprimir").toInt());
        base.Close();
        return out;
    }
    // Raw SQL on the file, for what the data layer does not offer (triggers).
    void RawSql(const char* sql) {
        sqlite3* h = nullptr;
        // sqlite3_open takes its path in UTF-8. The handle is closed again below, so no second
        // connection is left when the form saves.
        ASSERT_EQ(sqlite3_open(PathOf("Ventas.mdb").toUtf8().constData(), &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
        sqlite3_close(h);
    }

    // Editor helpers.
    QListWidget* List() { return frmSeries().Ctl<QListWidget>("lstSeries"); }
    QStringList Shown() {
        QStringList out;
        for (int i = 0; i < List()->count(); ++i) out << List()->item(i)->text();
        return out;
    }
    // Sets all three controls before the click, so flags left over from an entry taken for a
    // change are overwritten: a call with only a name unticks both boxes. Picture3 is the control
    // that stores the entry.
    void Store(const QString& name, bool defecto = false, bool imprimir = false) {
        frmSeries().Ctl<QLineEdit>("txtSerie")->setText(name);
        frmSeries().Ctl<QCheckBox>("chDefecto")->setChecked(defecto);
        frmSeries().Ctl<QCheckBox>("chImprimir")->setChecked(imprimir);
        frmSeries().Ctl<QPushButton>("Picture3")->click();
    }
    // Clicks entry `row` (0-based) of the list, answering the delete question.
    void Choose(int row, int answer) {
        // The answer is queued first because the change of row raises the question, and it is
        // answered before setCurrentRow returns. vbYes deletes the entry, vbNo loads it into the
        // controls for a change.
        ui::Dialogs::QueueAnswer(answer);
        List()->setCurrentRow(row);
    }
    // sendEvent delivers at once, so whatever the form does on either half of the key is done when
    // this returns.
    void Key(QWidget* w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    // Reads the editor's own list, not the widget. Entries start at index 1, so element 0 is
    // skipped; each one reads name/default/print, for example "A/1/0".
    QStringList Entries() {
        QStringList out;
        const auto& l = frmSeries().Lista();
        for (int i = 1; i < l.size(); ++i) out << QString("%1/%2/%3").arg(l[i].Nombre).arg(l[i].Defecto).arg(l[i].Imprimir);
        return out;
    }
};

// ---------------------------------------------------------------- services

TEST_F(SeriesTest, SerieDefectoTakesTheFirstDefaultRow) {
    EXPECT_EQ(frmSeries().Serie_Defecto(), "");   // empty table
    Insert({{"A", 0, 1}, {"B", 1, 0}, {"C", 1, 1}});
    // B and C are both marked as default; the row stored first wins, and A is passed over because
    // its flag is 0.
    EXPECT_EQ(frmSeries().Serie_Defecto(), "B");
}

TEST_F(SeriesTest, SerieDefectoIsEmptyForANullNameOrNoDatabase) {
    Insert({{QVariant(), 1, 1}, {"B", 1, 0}});
    // The first default row decides even though its name is null; the search does not go on to B,
    // which is marked as well.
    EXPECT_EQ(frmSeries().Serie_Defecto(), "");
    QFile::remove(PathOf("Ventas.mdb"));
    EXPECT_EQ(frmSeries().Serie_Defecto(), "");
    // SQLite by default creates a missing file when it opens it, so this checks that a mere
    // question leaves no empty database behind.
    EXPECT_FALSE(QFile::exists(PathOf("Ventas.mdb")));
}

TEST_F(SeriesTest, ImprimeSerieAnswersForTheFirstRowOfTheName) {
    // An Imprimir of 0 and a null both count as no. The unnamed row holds 2 and is expected not to
    // print, and neither is NINGUNA, which has no row.
    Insert({{"UNO", 0, 1}, {"DOS", 0, 0}, {"TRES", 0, QVariant()}, {"O'Neil", 0, 1}, {"", 1, 2}});
    const struct { const char* serie; bool expected; } cases[] = {
        {"UNO", true}, {"DOS", false}, {"TRES", false}, {"O'Neil", true}, {"", false}, {"NINGUNA", false},
    };
    for (const auto& c : cases) EXPECT_EQ(frmSeries().Imprime_Serie(c.serie), c.expected) << c.serie;
}

TEST_F(SeriesTest, ImprimeSeriePrintsWhenTheTableCannotBeRead) {
    // Two ways of being unreadable are tried: no file, then a file without a Series table. Both
    // answer true, whereas a name that is merely absent from a readable table answers false.
    QFile::remove(PathOf("Ventas.mdb"));
    EXPECT_TRUE(frmSeries().Imprime_Serie("A"));
    db::Database base = db::Database::Create(PathOf("Ventas.mdb"));
    base.Close();
    EXPECT_TRUE(frmSeries().Imprime_Serie("A"));
}

// ---------------------------------------------------------------- editor

TEST_F(SeriesTest, EntrarLoadsTheListSortedWithNullNamesAsEmpty) {
    // The rows go in as B, A, null, so the order expected below can come only from sorting. The
    // null name sorts first, as an empty string.
    Insert({{"B", 0, 1}, {"A", 1, 0}, {QVariant(), QVariant(), QVariant()}});
    frmSeries().Entrar();
    EXPECT_EQ(frmSeries().Caption(), "Series de facturación");
    EXPECT_EQ(Entries(), QStringList({"/0/0", "A/1/0", "B/0/1"}));
    EXPECT_EQ(Shown(), QStringList({"", "A", "B"}));
    // The limit equals the width of the Serie column, VARCHAR(30).
    EXPECT_EQ(frmSeries().Ctl<QLineEdit>("txtSerie")->maxLength(), 30);
}

TEST_F(SeriesTest, NewNamesGoBeforeTheFirstGreaterNameAndCaseCounts) {
    Insert({{"A", 1, 1}, {"C", 0, 0}});
    frmSeries().Entrar();
    Store("B");
    Store("a");
    Store("0");
    // Names compare by character code: 0 is 48, A is 65, C is 67 and a is 97. So "a" goes last,
    // and it is no duplicate of "A".
    EXPECT_EQ(Shown(), QStringList({"0", "A", "B", "C", "a"}));
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
}

TEST_F(SeriesTest, DuplicateNameIsRefusedAndTheFieldsEmptied) {
    Insert({{"A", 1, 1}});
    frmSeries().Entrar();
    // Both boxes are ticked on purpose, so that finding chDefecto unticked below is the work of
    // the refusal.
    Store("A", true, true);
    ASSERT_EQ(ui::Dialogs::Shown().size(), 1);
    EXPECT_EQ(ui::Dialogs::Shown()[0].prompt, "Ya existe dicha serie.");
    EXPECT_EQ(ui::Dialogs::Shown()[0].style, ui::vbExclamation);
    EXPECT_EQ(Entries(), QStringList({"A/1/1"}));
    EXPECT_EQ(frmSeries().Ctl<QLineEdit>("txtSerie")->text(), "");
    EXPECT_FALSE(frmSeries().Ctl<QCheckBox>("chDefecto")->isChecked());
}

TEST_F(SeriesTest, NamesWithPathCharactersAreRefused) {
    frmSeries().Entrar();
    for (const char* bad : {"A/B", "..", ".X", "C:", "a\\b", "x*", "q?", "\"z\"", "<", ">", "a|b"}) {
        // Each name has to give one message of its own; without clearing, the count would already
        // be 2 at the second name.
        ui::Dialogs::ClearShown();
        Store(bad);
        EXPECT_EQ(ui::Dialogs::Shown().size(), 1) << bad;
        EXPECT_EQ(frmSeries().Num_Series(), 0) << bad;
    }
    // A space inside a name is allowed, and storing still works after the eleven refusals.
    Store("TALLER 2");
    EXPECT_EQ(Shown(), QStringList({"TALLER 2"}));
}

TEST_F(SeriesTest, TickingDefaultLeavesOnlyThatEntryDefault) {
    Insert({{"A", 1, 0}, {"B", 0, 0}});
    frmSeries().Entrar();
    Store("C", true, true);
    // C takes the default away from A, since one entry at most may have it. The print flag belongs
    // to each entry alone, so A and B keep their 0.
    EXPECT_EQ(Entries(), QStringList({"A/0/0", "B/0/0", "C/1/1"}));
}

TEST_F(SeriesTest, EditingKeepsOrRenamesTheEntry) {
    Insert({{"A", 1, 0}, {"B", 0, 0}, {"C", 0, 0}});
    frmSeries().Entrar();

    // Stored under its own name: allowed, flags replaced.
    Choose(0, ui::vbNo);
    EXPECT_EQ(frmSeries().Ctl<QLineEdit>("txtSerie")->text(), "A");
    EXPECT_TRUE(frmSeries().Ctl<QCheckBox>("chDefecto")->isChecked());
    Store("A", true, true);
    EXPECT_EQ(Entries(), QStringList({"A/1/1", "B/0/0", "C/0/0"}));

    // Renamed: it moves to where the new name sorts.
    Choose(0, ui::vbNo);
    Store("D", true, true);
    EXPECT_EQ(Entries(), QStringList({"B/0/0", "C/0/0", "D/1/1"}));

    // Renamed onto another entry's name: refused, the edited entry unchanged.
    Choose(0, ui::vbNo);
    Store("C");
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ya existe dicha serie.");
    EXPECT_EQ(Entries(), QStringList({"B/0/0", "C/0/0", "D/1/1"}));
    // ... and the next store is a new entry again.
    Store("E");
    EXPECT_EQ(Shown(), QStringList({"B", "C", "D", "E"}));
}

TEST_F(SeriesTest, AnsweringYesDeletesExactlyTheSelectedEntry) {
    Insert({{"A", 1, 0}, {"B", 0, 0}, {"C", 0, 0}, {"D", 0, 0}});
    frmSeries().Entrar();
    Choose(1, ui::vbYes);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "¿Desea borrar la serie seleccionada?");
    EXPECT_EQ(Shown(), QStringList({"A", "C", "D"}));
    // Every deletion moves the later rows up. The list is A, C, D here and C, D after it, so row 1
    // of the last call is D. An index off by one would remove a neighbour.
    Choose(0, ui::vbYes);
    EXPECT_EQ(Shown(), QStringList({"C", "D"}));
    Choose(1, ui::vbYes);
    EXPECT_EQ(Shown(), QStringList({"C"}));
}

// The delete question preselects No: Enter on the real box, as a clerk
// presses it after the click, keeps the series; so does Esc.
TEST_F(SeriesTest, EnterOrEscOnTheDeleteQuestionKeepsTheSeries) {
    Insert({{"A", 1, 0}, {"B", 0, 0}});
    frmSeries().Entrar();
    BoxKeys::ResetLoops();
    // Real message boxes take the place of queued answers, so the box's own default button decides
    // what Enter does.
    ui::Dialogs::SetRealBoxes(true);
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        // The key is arranged before the row is selected, because the selection opens the box and
        // does not return until it is answered.
        BoxKeys::Press({key}, List());
        List()->setCurrentRow(1);
        EXPECT_TRUE(BoxKeys::Answered());
        EXPECT_EQ(BoxKeys::LastText(), "¿Desea borrar la serie seleccionada?");
        EXPECT_EQ(Shown(), QStringList({"A", "B"}));
        EXPECT_EQ(frmSeries().Ctl<QLineEdit>("txtSerie")->text(), "B") << "No: the series is taken for a change";
        // Row 1 has to be left before the next round: QListWidget reports the current row only
        // when it changes, so selecting 1 again would raise no question.
        List()->setCurrentRow(-1);
    }
    // The switch is static; left on, later tests would face real boxes instead of their queued
    // answers.
    ui::Dialogs::SetRealBoxes(false);
}

TEST_F(SeriesTest, SavingRewritesTheTableInListOrderAndCloses) {
    Insert({{"B", 0, 0}, {"A", 1, 1}});
    frmSeries().Entrar();
    Store("C", true, false);
    Store("D");
    // Text in the name box is no entry until it is stored, so saving has to leave it out.
    frmSeries().Ctl<QLineEdit>("txtSerie")->setText("typed, not stored");
    frmSeries().Ctl<QPushButton>("cmdOk")->click();
    EXPECT_FALSE(frmSeries().IsLoaded());
    // The rows were inserted as B, A but are written back as A, B, C, D, and A has lost its
    // default to C while keeping its print flag.
    EXPECT_EQ(Table(), QStringList({"A/0/1", "B/0/0", "C/1/0", "D/0/0"}));
    EXPECT_EQ(frmSeries().Serie_Defecto(), "C");
}

TEST_F(SeriesTest, SavingAnEmptyListLeavesTheUnnamedDefaultSeries) {
    Insert({{"A", 1, 1}});
    frmSeries().Entrar();
    Choose(0, ui::vbYes);
    Key(frmSeries().Ctl<QLineEdit>("txtSerie"), Qt::Key_F6);
    EXPECT_FALSE(frmSeries().IsLoaded());
    // An empty list is saved as one row with an empty name and both flags set, so the table is not
    // left without a default.
    EXPECT_EQ(Table(), QStringList({"/1/1"}));
}

TEST_F(SeriesTest, SavingWithoutADefaultMarksTheFirstSeries) {
    Insert({{"A", 1, 0}, {"B", 0, 0}});
    frmSeries().Entrar();
    Choose(0, ui::vbYes);   // the default one goes
    Store("C");
    frmSeries().Ctl<QPushButton>("cmdOk")->click();
    // B becomes the default as the first entry of the list, and its print flag stays 0.
    EXPECT_EQ(Table(), QStringList({"B/1/0", "C/0/0"}));
}

TEST_F(SeriesTest, EnterInTheNameBoxStoresAndEscClosesWithoutSaving) {
    Insert({{"A", 1, 1}});
    frmSeries().Entrar();
    auto* box = frmSeries().Ctl<QLineEdit>("txtSerie");
    box->setText("B");
    Key(box, Qt::Key_Return);
    EXPECT_EQ(Shown(), QStringList({"A", "B"}));
    Choose(0, ui::vbYes);
    Key(box, Qt::Key_Escape);
    EXPECT_FALSE(frmSeries().IsLoaded());
    // B was added and A deleted only in the window's list, so the table still holds its one
    // original row.
    EXPECT_EQ(Table(), QStringList({"A/1/1"}));
}

TEST_F(SeriesTest, AFailedSaveLeavesTableAndWindowAsTheyWere) {
    Insert({{"A", 1, 1}, {"B", 0, 0}});
    // Rows are saved in list order, A, B, C, Z, so the trigger strikes after three have gone in.
    // ABORT undoes just the failing statement; bringing back the old table is up to the save
    // itself.
    RawSql("CREATE TRIGGER refuse BEFORE INSERT ON Series WHEN NEW.Serie = 'Z' "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    frmSeries().Entrar();
    Store("C");
    Store("Z");
    frmSeries().Ctl<QPushButton>("cmdOk")->click();
    // The window stays open, so the entries typed so far are still there for another attempt.
    EXPECT_TRUE(frmSeries().IsLoaded());
    EXPECT_EQ(ui::Dialogs::Shown().last().style, ui::vbCritical);
    EXPECT_EQ(Table(), QStringList({"A/1/1", "B/0/0"}));
    EXPECT_EQ(Shown(), QStringList({"A", "B", "C", "Z"}));
}

TEST_F(SeriesTest, EntrarReloadsTheTableEachTime) {
    Insert({{"A", 1, 1}});
    frmSeries().Entrar();
    Store("B");
    // B now exists only in the window and X only in the table. The second Entrar, on a form that
    // was not closed, must drop the one and show the other.
    Insert({{"X", 0, 0}});
    frmSeries().Entrar();
    EXPECT_EQ(Shown(), QStringList({"A", "X"}));
}

// ---------------------------------------------------------------- chooser

TEST_F(SeriesTest, ChooserIsNotShownForOneSeriesOrNone) {
    EXPECT_EQ(frmFijaSerie().Devuelve_Serie(), "");
    Insert({{"TALLER", 1, 1}});
    // A lone series is not returned by its name: the answer is empty, just as for an empty table.
    EXPECT_EQ(frmFijaSerie().Devuelve_Serie(), "");
    QFile::remove(PathOf("Ventas.mdb"));
    EXPECT_EQ(frmFijaSerie().Devuelve_Serie(), "");
    // Messages of other kinds are let through here; only a modal window would mean that the
    // chooser was shown.
    for (const auto& m : ui::Dialogs::Shown()) EXPECT_NE(m.kind, "modal");
}

TEST_F(SeriesTest, ChooserShowsTheSeriesWithTheDefaultSelected) {
    // The null name is left out of the chooser, so four rows give three items, while the editor
    // lists such a row as an empty name.
    Insert({{"B", 1, 1}, {"A", 0, 0}, {QVariant(), 0, 0}, {"C", 0, 0}});
    QStringList items;
    QString selected;
    // Locals can be captured by reference because the handler runs inside Devuelve_Serie, while
    // they are still alive.
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        auto* cmb = f.Ctl<QComboBox>("cmbSerie");
        for (int i = 0; i < cmb->count(); ++i) items << cmb->itemText(i);
        selected = cmb->currentText();
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    EXPECT_EQ(frmFijaSerie().Devuelve_Serie(), "B");
    EXPECT_EQ(items, QStringList({"A", "B", "C"}));
    EXPECT_EQ(selected, "B");
    EXPECT_EQ(frmFijaSerie().Caption(), "Seleccione la serie");
}

TEST_F(SeriesTest, ChooserReturnsTheChosenSeriesOnlyWhenAccepted) {
    Insert({{"A", 1, 1}, {"B", 0, 0}});
    ui::Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QComboBox>("cmbSerie")->setCurrentIndex(1);
        // Both halves of the key are sent, as a release without its press does not accept the
        // window.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(f.Ctl<QComboBox>("cmbSerie"), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(f.Ctl<QComboBox>("cmbSerie"), &release);
    });
    EXPECT_EQ(frmFijaSerie().Devuelve_Serie(), "B");

    ui::Dialogs::QueueModal([](ui::Form& f) {
        // B is selected again so that the empty answer is due to Esc. The B returned by the call
        // before must not come back either.
        f.Ctl<QComboBox>("cmbSerie")->setCurrentIndex(1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(f.Ctl<QComboBox>("cmbSerie"), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(f.Ctl<QComboBox>("cmbSerie"), &release);
    });
    EXPECT_EQ(frmFijaSerie().Devuelve_Serie(), "");
    EXPECT_EQ(frmFijaSerie().Devuelve_Serie(), "");   // no handler: closed unaccepted
}

TEST_F(SeriesTest, ChooserIgnoresTheReleaseOfTheKeyThatOpenedIt) {
    Insert({{"A", 1, 1}, {"B", 0, 0}});
    bool open = false;
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        // Only the release is sent, as happens when Enter goes down in the window before and comes
        // up in this one.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(f.Ctl<QComboBox>("cmbSerie"), &release);
        // Read inside the handler, because the window is closed by the time Devuelve_Serie
        // returns.
        open = f.IsLoaded();
    });
    EXPECT_EQ(frmFijaSerie().Devuelve_Serie(), "");
    EXPECT_TRUE(open);
}

TEST_F(SeriesTest, ChooserWithoutADefaultSelectsNothing) {
    Insert({{"A", 0, 1}, {"B", 0, 0}});
    // 99 is no index of this list, so the check also fails if the handler did not run at all.
    int index = 99;
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        index = f.Ctl<QComboBox>("cmbSerie")->currentIndex();
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    EXPECT_EQ(frmFijaSerie().Devuelve_Serie(), "");
    EXPECT_EQ(index, -1);
}

}  // namespace
