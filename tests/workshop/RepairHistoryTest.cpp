// The repairs of a plate across the unbroken run of yearly files, printed and
// handed over to and from the spare-parts history and the vehicle locator.
#include "common/Basico.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "workshop/frmHistorialAp.h"
#include "workshop/frmHistorialRepu.h"
#include "workshop/frmLocAparatos.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// Doc lays down one document in a year's file, Search drives the window as a user would, and Rows
// reads its grid back. The windows are shared instances, so a reference taken once goes on showing
// the result of later searches.
class RepairHistory : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
    }
    // Only loaded windows are closed, before the base environment goes, so that each test starts
    // with none of the three open.
    void TearDown() override {
        for (ui::Form* f : std::initializer_list<ui::Form*>{&frmHistorialAp(), &frmHistorialRepu(), &frmLocAparatos()})
            if (f->IsLoaded()) f->Close();
        TestEnv::TearDown();
    }
    // The search starts from the current year's file, so the test data has to move with the
    // calendar. A fixed year would stop being found.
    const int ano = QDate::currentDate().year();
    // One header; a Null plate or text is given as a null QString.
    void Doc(int year, const QString& kind, int numero, const QString& plate, const QString& averia = "Ruido",
             const QString& reparacion = "Cambio", int mes = 3) {
        // A year's file is created at the first document for it. A year that is never mentioned
        // stays without a file, which is how the tests make a gap.
        if (!QFile::exists(Basico::Ruta_Fichero(yearly::FileName(year)))) Basico::Crea_Base_Ano(year);
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year)));
        ASSERT_TRUE(d.IsOpen());
        // A null QString becomes a database Null while an empty one stays an empty text. The two
        // must remain distinct, because the search treats them differently.
        auto v = [](const QString& s) { return s.isNull() ? QVariant() : QVariant(s); };
        ASSERT_TRUE(d.Execute("INSERT INTO Gral" + kind + " (Numero, Serie, NSerie, Fecha, Averia, Reparacion) "
                              "VALUES (?, '', ?, ?, ?, ?)",
                              {numero, v(plate), QDate(year, mes, 4), v(averia), v(reparacion)}));
        d.Close();
    }
    // The cells are date, fault, repair, number and kind. The grid ends in an empty row, so
    // "||||", five empty cells, is part of every expected result, and alone it means nothing was
    // found.
    static QStringList Rows(FrmHistorialAp& w) {
        QStringList out;
        for (int r = 1; r < w.Grid->Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 5; ++c) cells << w.Grid->TextMatrix(r, c);
            out << cells.join('|');
        }
        return out;
    }
    FrmHistorialAp& Search(const QString& plate) {
        FrmHistorialAp& w = frmHistorialAp();
        w.Show();
        w.txtSerie->setEditText(plate);
        w.Command1->click();
        return w;
    }
    // The events go straight to the widget, without needing focus and without passing through the
    // shortcut system. This tests the window's own key handling.
    static void Key(int key, QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
};

TEST_F(RepairHistory, ListsEveryKindNewestYearFirstUntilAYearIsMissing) {
    // The documents are inserted in a different order from the one expected, so the result shows
    // the order of the search and not that of insertion.
    Doc(ano, "Reps", 15, "1111AAA", "Frenos", "Pastillas");
    Doc(ano, "Fact", 40, "1111AAA", "Frenos", "Facturado");
    Doc(ano, "Pres", 3, "1111AAA", QString(), QString());      // Null texts leave their cells empty
    Doc(ano, "Alb", 8, "9999ZZZ");                               // another vehicle
    Doc(ano, "Ticket", 1, "1111AAA");                            // tickets are not searched
    // The plate is in lower case here and must still be found, so the comparison ignores case.
    Doc(ano - 1, "Alb", 7, "1111aaa", "Aceite", "Cambio de aceite");
    Doc(ano - 3, "Reps", 2, "1111AAA");                          // beyond the missing year

    const QString f = "04/03/" + QString::number(ano), fAnt = "04/03/" + QString::number(ano - 1);
    FrmHistorialAp& w = Search("1111AAA");
    EXPECT_EQ(w.Caption(), "Historial de reparaciones vehículo: 1111AAA");
    EXPECT_EQ(Rows(w), QStringList({f + "|Frenos|Facturado|40|Fact", f + "|Frenos|Pastillas|15|Rep",
                                    f + "|||3|Pres", fAnt + "|Aceite|Cambio de aceite|7|Alb", "||||"}))
        << "invoices, delivery notes, repair orders, quotes; the walk stops at the gap; one empty row last";

    Search("5555EEE");
    EXPECT_EQ(w.Caption(), "Historial de reparaciones vehículo: 5555EEE");
    EXPECT_EQ(Rows(w), QStringList({"||||"})) << "nothing of the earlier search stays";
}

TEST_F(RepairHistory, ThePlateGoesInAsTypedQuotesAndEmptyTextIncluded) {
    // The apostrophe would end a text pasted into the SQL, so finding this plate shows it arrives
    // intact. Empty text is a real search value: it finds document 2, stored with an empty plate,
    // but not document 3, as a Null equals nothing in SQL.
    Doc(ano, "Reps", 1, "O'NEIL-1");
    Doc(ano, "Reps", 2, "");
    Doc(ano, "Reps", 3, QString());
    const QString f = "04/03/" + QString::number(ano);
    EXPECT_EQ(Rows(Search("O'NEIL-1")), QStringList({f + "|Ruido|Cambio|1|Rep", "||||"}));
    EXPECT_EQ(Rows(Search("")), QStringList({f + "|Ruido|Cambio|2|Rep", "||||"})) << "a Null plate never matches";
}

TEST_F(RepairHistory, NothingWithoutThisYearsFileAndAYearWithoutATableGivesTheOthers) {
    Doc(ano - 1, "Reps", 1, "1111AAA");
    // Last year has a match, but the walk begins at this year's file and stops at the first one
    // missing, so it never gets there.
    EXPECT_EQ(Rows(Search("1111AAA")), QStringList({"||||"}));

    Doc(ano, "Fact", 9, "1111AAA");
    db::Database d = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(ano)));
    // A missing table is not a missing year: this year's other kinds are still listed and the walk
    // goes on to the year before.
    ASSERT_TRUE(d.Execute("DROP TABLE GralReps"));
    d.Close();
    const QString f = "04/03/", y = QString::number(ano), y1 = QString::number(ano - 1);
    EXPECT_EQ(Rows(Search("1111AAA")), QStringList({f + y + "|Ruido|Cambio|9|Fact", f + y1 + "|Ruido|Cambio|1|Rep", "||||"}));
}

TEST_F(RepairHistory, PlateListKeysAndPrint) {
    db::Database a = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
    ASSERT_TRUE(a.Execute("INSERT INTO Aparatos (Cliente, NSerie) VALUES ('Ana', '2222BBB'), ('Luis', '1111AAA')"));
    a.Close();
    Doc(ano, "Reps", 1, "1111AAA");

    FrmHistorialAp& w = frmHistorialAp();
    w.Show();
    EXPECT_EQ(w.Caption(), "Historial de reparaciones");
    EXPECT_EQ(w.txtSerie->currentText(), "");
    EXPECT_EQ(Rows(w), QStringList({"||||"}));
    // The plates are read when the box is first used: a key typed in it
    // finds the list there, in order, and goes into the box as typed.
    EXPECT_EQ(w.txtSerie->count(), 0);
    w.txtSerie->setEditText("22");
    w.txtSerie->lineEdit()->selectAll();
    // The key replaces the selected "22" and also triggers the reading of the list, which must not
    // wipe it out. Only the beginning of the text is checked, since the box may complete it from
    // the list.
    QTest::keyClick(w.txtSerie->lineEdit(), Qt::Key_2);
    ASSERT_EQ(w.txtSerie->count(), 2);
    EXPECT_EQ(w.txtSerie->itemText(0), "1111AAA");
    EXPECT_EQ(w.txtSerie->itemText(1), "2222BBB");
    EXPECT_TRUE(w.txtSerie->currentText().startsWith("2")) << w.txtSerie->currentText().toStdString();
    QTest::keyClick(w.txtSerie->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(w.txtSerie->count(), 2);   // read once

    // F6 belongs to the search alone: the main window's shortcut never sees it.
    w.txtSerie->setEditText("1111AAA");
    QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_F6, Qt::NoModifier);
    // Qt events start out accepted, so the flag is cleared first; otherwise the check would pass
    // even if nobody handled it. Accepting a ShortcutOverride tells Qt to deliver the key to the
    // widget instead of running a shortcut.
    over.ignore();
    QApplication::sendEvent(w.txtSerie->lineEdit(), &over);
    EXPECT_TRUE(over.isAccepted());
    // F6 is sent to the grid to show that the search does not depend on the focus being in the
    // plate box. The three rows are the header, one repair and the empty last row.
    Key(Qt::Key_F6, w.Grid);
    EXPECT_EQ(w.Caption(), "Historial de reparaciones vehículo: 1111AAA");
    EXPECT_EQ(w.Grid->Rows(), 3);
    w.txtSerie->setEditText("2222BBB");
    Key(Qt::Key_Return, w.txtSerie->lineEdit());
    EXPECT_EQ(w.Caption(), "Historial de reparaciones vehículo: 2222BBB");
    EXPECT_EQ(Rows(w), QStringList({"||||"}));

    ASSERT_TRUE(MDIPrinc().IsLoaded());
    auto* list = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
    // A printer has to be chosen in the main window's list before printing. The recorder takes the
    // place of the real output, so it must be set up before the button is pressed.
    list->addItem("Impresora de pruebas");
    list->setCurrentIndex(list->count() - 1);
    print::Recorder& rec = print::UseRecorder();
    w.Command26->click();
    const QString title = "Garvendo - Historial de reparaciones vehículo: 2222BBB - " +
                          QDate::currentDate().toString("dd/MM/yyyy") + " - Pág. ";
    ASSERT_EQ(rec.Pages(), 1);
    EXPECT_EQ(rec.Texts(1).count(title + "1"), 1) << "one heading on the page";
    EXPECT_TRUE(rec.Texts(1).contains("Reparación"));
    EXPECT_EQ(rec.EndedDocuments(), 1);

    Key(Qt::Key_Escape, w.Grid);
    EXPECT_FALSE(w.IsLoaded());
}

// As a clerk works: the menu item of the main window, the plate typed over
// the box's selected text (the plate list comes in at the first key), Enter
// to search, Esc to leave.
TEST_F(RepairHistory, FromTheMenuTypedOverTheBoxAndEnter) {
    db::Database a = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
    ASSERT_TRUE(a.Execute("INSERT INTO Aparatos (Cliente, NSerie) VALUES ('Ana', '2222BBB'), ('Luis', '1111AAA')"));
    a.Close();
    Doc(ano, "Reps", 7, "1111AAA");
    ASSERT_TRUE(MDIPrinc().IsLoaded());
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuHistorialApa");
    ASSERT_NE(item, nullptr);
    item->trigger();
    FrmHistorialAp& w = frmHistorialAp();
    ASSERT_TRUE(w.IsVisible());
    QApplication::processEvents();
    w.txtSerie->setEditText("9999ZZZ");
    w.txtSerie->setFocus();
    w.txtSerie->lineEdit()->selectAll();   // as the box's focus leaves it
    EXPECT_EQ(w.txtSerie->count(), 0);
    // The first key replaces the selected plate and brings in the list; the other six must then
    // follow it. If filling the list reset the text or the selection, the box would not end up
    // with the full plate.
    QTest::keyClicks(w.txtSerie->lineEdit(), "1111AAA");
    EXPECT_EQ(w.txtSerie->count(), 2);
    EXPECT_EQ(w.txtSerie->currentText(), "1111AAA") << "typed over the selected text";
    Key(Qt::Key_Return, w.txtSerie->lineEdit());
    EXPECT_EQ(w.Caption(), "Historial de reparaciones vehículo: 1111AAA");
    EXPECT_EQ(Rows(w), QStringList({"04/03/" + QString::number(ano) + "|Ruido|Cambio|7|Rep", "||||"}));
    Key(Qt::Key_Escape, w.Grid);
    EXPECT_FALSE(w.IsLoaded());
}

TEST_F(RepairHistory, HandsOverToAndFromTheSparePartsHistoryAndTheLocator) {
    db::Database a = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
    // The second vehicle has a single space as its plate, which the locator has to treat as no
    // plate at all.
    ASSERT_TRUE(a.Execute("INSERT INTO Aparatos (Cliente, NSerie, Marca, Modelo) VALUES ('Ana', '1111AAA', 'Seat', 'Ibiza'), "
                          "('Pepe', ' ', 'Fiat', 'Uno')"));
    a.Close();
    Doc(ano, "Reps", 5, "1111AAA");

    ui::Dialogs::ClearShown();
    FrmHistorialAp& w = Search("");
    w.Command3->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "La matrícula es obligatoria.");
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_FALSE(frmHistorialRepu().IsLoaded());

    // No new search is made: the button takes the plate from the box as it stands, not the one
    // last searched for.
    w.txtSerie->setEditText("1111AAA");
    w.Command3->click();
    EXPECT_FALSE(w.IsLoaded());
    ASSERT_TRUE(frmHistorialRepu().IsLoaded());
    EXPECT_EQ(frmHistorialRepu().Caption(), "Historial de repuestos vehículo: 1111AAA");

    // And back: the spare-parts history's button lists the repairs.
    ASSERT_TRUE(frmHistorialRepu().Command3->isEnabled());
    frmHistorialRepu().Command3->click();
    EXPECT_FALSE(frmHistorialRepu().IsLoaded());
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.Caption(), "Historial de reparaciones vehículo: 1111AAA");
    // Coming back, the search has already been run for the plate handed over: the first row holds
    // document 5.
    EXPECT_EQ(w.Grid->TextMatrix(1, 4), "5");
    w.Close();

    // The locator's history button needs a vehicle with a plate.
    FrmLocAparatos& loc = frmLocAparatos();
    loc.Widget();
    ASSERT_TRUE(loc.Command3->isEnabled());
    loc.Localizar();
    // The plate is in column 2. Row 0 is the header, so 0 serves as "not found", and the checks
    // for more than 0 keep the test from selecting the header by mistake.
    auto filaDe = [&](const QString& plate) {
        for (int r = 1; r < loc.Grid->Rows(); ++r)
            if (loc.Grid->TextMatrix(r, 2) == plate) return r;
        return 0;
    };
    ASSERT_GT(filaDe(" "), 0);
    loc.Grid->SetRow(filaDe(" "));
    ui::Dialogs::ClearShown();
    loc.Command3->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ha de seleccionar un vehículo con Matrícula.");
    // A refusal leaves the locator open, so another vehicle can be chosen. A successful handover
    // closes it and opens the history with the search already done.
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_TRUE(loc.IsLoaded());
    ASSERT_GT(filaDe("1111AAA"), 0);
    loc.Grid->SetRow(filaDe("1111AAA"));
    loc.Command3->click();
    EXPECT_FALSE(loc.IsLoaded());
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.Caption(), "Historial de reparaciones vehículo: 1111AAA");
    EXPECT_EQ(Rows(w).size(), 2);
}

}  // namespace
