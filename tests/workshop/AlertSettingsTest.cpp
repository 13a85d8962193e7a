// The revision and ITV alert settings: their readers with and without
// Avs_Revs.ini, and their window from the fleet menu; the alerts themselves;
// the revisions due list.
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "workshop/AparatoServicios.h"
#include "workshop/frmPlantrev.h"
#include "workshop/revisions/frmAlertas.h"
#include "workshop/revisions/frmRevisiones.h"
#include "parties/frmLocClientes.h"
#include "platform/print/Printer.h"
#include "workshop/revisions/frmConfAvsRevs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QLabel>
#include <QTest>

namespace {

// Fixture for the settings window. It adds a prepared sales database to the test environment, and
// its tests begin with no Avs_Revs.ini, which the first checks of the defaults rely on. A test
// that needs the file writes it itself at the path Ini() gives.
class AlertSettings : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
    }
    // The window is closed before the environment is taken down, so a test that stops halfway with
    // it open does not leave it loaded for the next one.
    void TearDown() override {
        frmConfAvsRevs().Close();
        TestEnv::TearDown();
    }
    QString Ini() { return PathOf("Avs_Revs.ini"); }
    // The box is looked up at each call and not kept in a variable, because the window is closed
    // and entered again within a single test.
    static QLineEdit* E(const char* n) { return frmConfAvsRevs().Ctl<QLineEdit>(n); }
};

TEST_F(AlertSettings, ReadersTakeTheDefaultsWithoutTheFileAndRoundItsValues) {
    FrmConfAvsRevs& c = frmConfAvsRevs();
    EXPECT_EQ(c.Periodo_Revision(), 30);
    EXPECT_EQ(c.Kms_Revision(), 1000);
    EXPECT_TRUE(c.Muestra_Alerta());
    // Without a file, saving the alert flag reports success and writes nothing, so the defaults
    // stay in force.
    EXPECT_TRUE(c.Graba_Muestra_Alerta(0));
    EXPECT_FALSE(QFile::exists(Ini())) << "no file is created";
    // The readers work from the file alone: asking for a setting must not load the window.
    EXPECT_FALSE(c.IsLoaded());

    struct Case { QStringList lines; long dias, kms; bool alerta; };
    const Case cases[] = {
        {{"45", "2000", "0"}, 45, 2000, false},
        {{"7.5", "1000.5", " 1 "}, 8, 1000, true},
        {{"6.5", "1001.5", "2"}, 6, 1002, false},
        {{" 12 ", "abc", ""}, 12, 0, false},
        // A damaged file's huge numbers: the farthest a date or a column can take.
        {{"99999999999999999999999", "1e308", "0"}, 365000, 2147483647, false},
        {{"-2147483649", "-1e308", "0"}, -365000, -2147483647, false},
    };
    // The file is rewritten for each case while the form object stays the same, so the readers
    // must go back to the disk at each call and not remember an earlier value.
    for (const Case& k : cases) {
        ASSERT_TRUE(files::WriteLines(Ini(), k.lines));
        EXPECT_EQ(c.Periodo_Revision(), k.dias) << k.lines.join('|').toStdString();
        // The period has a second reader outside the form. Both must give the same rounded and
        // limited figure, for instance 8 for 7.5.
        EXPECT_EQ(aparatos::Periodo_Revision(), k.dias);
        EXPECT_EQ(c.Kms_Revision(), k.kms) << k.lines.join('|').toStdString();
        EXPECT_EQ(c.Muestra_Alerta(), k.alerta) << k.lines.join('|').toStdString();
    }
    // Line 3 rewritten, lines 1 and 2 kept character for character.
    ASSERT_TRUE(files::WriteLines(Ini(), {" 15 días", "abc", " 1 "}));
    // Only the flag's line changes, and it is written as a 0 between spaces. The first line, which
    // is not a clean number, must come through as it was and not as the value a reader would make
    // of it.
    EXPECT_TRUE(c.Graba_Muestra_Alerta(0));
    QStringList lines;
    ASSERT_TRUE(files::ReadLines(Ini(), lines));
    EXPECT_EQ(lines, QStringList({" 15 días", "abc", " 0 "}));
    EXPECT_FALSE(QFile::exists(PathOf("Avs_Revs2.ini")));
}

TEST_F(AlertSettings, TheWindowChecksAndSavesTheThreeSettings) {
    MDIPrinc().Muestra();
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuConfAvsRevs");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    FrmConfAvsRevs& c = frmConfAvsRevs();
    ASSERT_TRUE(c.IsVisible());
    EXPECT_EQ(E("txtDias")->text(), "30");
    EXPECT_EQ(E("txtKms")->text(), "1000");
    EXPECT_TRUE(c.Ctl<QCheckBox>("chAviso")->isChecked());

    // Each case gives the two texts, the message expected and the box that must receive the focus.
    // Days must be a plain whole number above zero, so 1.5 and 1e2 are refused although both read
    // as numbers. The days cases keep valid kilometres, and the kilometres cases valid days, so
    // that only one box can be at fault.
    struct Case { const char* dias; const char* kms; const char* message; const char* focus; };
    const Case cases[] = {
        {"", "1000", "Los días introducidos no son válidos.", "txtDias"},
        {"0", "1000", "Los días introducidos no son válidos.", "txtDias"},
        {"abc", "1000", "Los días introducidos no son válidos.", "txtDias"},
        {"30 %", "1000", "Los días introducidos no son válidos.", "txtDias"},
        {"15 €", "1000", "Los días introducidos no son válidos.", "txtDias"},
        {"1.5", "1000", "Los días introducidos no son válidos.", "txtDias"},
        {"1e2", "1000", "Los días introducidos no son válidos.", "txtDias"},
        {"15", "12x", "Los kilómetros introducidos no son válidos.", "txtKms"},
        {"15", "0.5", "Los kilómetros introducidos no son válidos.", "txtKms"},
        {"15", "1e308", "Los kilómetros introducidos no son válidos.", "txtKms"},
    };
    for (const Case& k : cases) {
        E("txtDias")->setText(QString::fromUtf8(k.dias));
        E("txtKms")->setText(k.kms);
        c.Ctl<QPushButton>("cmdOk")->click();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), QString::fromUtf8(k.message)) << k.dias << " " << k.kms;
        // The window's own focus widget is asked, not the application's, so the check does not
        // depend on the test window being the active one.
        EXPECT_EQ(c.Widget()->focusWidget(), E(k.focus)) << k.dias << " " << k.kms;
        // A refused entry leaves the disk untouched: the file must not appear until both figures
        // have been accepted.
        EXPECT_FALSE(QFile::exists(Ini()));
    }
    E("txtDias")->setText("45");
    E("txtKms")->setText("2.000");   // its thousands point: stored as the number
    c.Ctl<QCheckBox>("chAviso")->setChecked(false);
    // F6 saves from inside a text box, as the button does. The press and the release are both
    // sent, as a real keystroke would; the window then has to be closed and the file written.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    QApplication::sendEvent(E("txtKms"), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F6, Qt::NoModifier);
    QApplication::sendEvent(E("txtKms"), &release);
    EXPECT_FALSE(c.IsLoaded());
    QStringList lines;
    ASSERT_TRUE(files::ReadLines(Ini(), lines));
    EXPECT_EQ(lines, QStringList({"45", "2000", " 0 "}));
    EXPECT_FALSE(c.Muestra_Alerta());

    // Reopened, it shows the file's values; a file that cannot be written keeps the window open.
    ASSERT_TRUE(files::WriteLines(Ini(), {"030", "x", "1"}));
    c.Entrar();
    // The boxes show the values read and not the file's text: 030 appears as 30, and x appears as
    // 0.
    EXPECT_EQ(E("txtDias")->text(), "30");
    EXPECT_EQ(E("txtKms")->text(), "0");
    EXPECT_TRUE(c.Ctl<QCheckBox>("chAviso")->isChecked());
    // Kilometres that pass the check, so that the click gets as far as writing the file and the
    // message comes from that failure.
    E("txtKms")->setText("500");
    QFile::remove(Ini());
    ASSERT_TRUE(QDir().mkdir(Ini()));   // a folder where the file should be
    c.Ctl<QPushButton>("cmdOk")->click();
    EXPECT_TRUE(c.IsLoaded());
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se ha podido grabar la configuración"));
}

}  // namespace

// ------------------------------------------------------------------ the alerts


namespace {

// Fixture for the alerts window. It adds an empty vehicles' database to the settings fixture, with
// helpers to insert a vehicle and to read both lists back as text and colours.
class Alerts : public AlertSettings {
protected:
    void SetUp() override {
        AlertSettings::SetUp();
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        frmPlantrev().Actualiza_Plantilla_Revisiones();
        // The form object outlives a single test, and Entro makes a later start call show nothing.
        // Left set by an earlier test, it would silence the window here.
        frmAlertas().Entro = false;
        frmAlertas().iLista_Activa = 0;
    }
    void TearDown() override {
        frmAlertas().Close();
        frmAlertas().Entro = false;
        AlertSettings::TearDown();
    }
    // Inserts a vehicle whose current kilometres go in Tipo, as text. KmsMes is the monthly
    // distance used for estimates, and F_Puntero, 40 days back, is the date from which they run.
    // An empty QVariant is stored as NULL, so a vehicle can have a revision without an ITV or the
    // reverse.
    void Vehicle(const QString& plate, const QString& tipo, const QVariant& kmsProx, const QVariant& fProx,
                 const QVariant& itv, const QVariant& mes = 600) {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
        ASSERT_TRUE(d.Execute("INSERT INTO Aparatos (NSerie, Tipo, Kms_Prox_Rev, F_Prox_Rev, FITV, KmsMes, TRevision, F_Puntero) "
                              "VALUES (?, ?, ?, ?, ?, ?, 'Simple', ?)",
                              {plate, tipo, kmsProx, fProx, itv, mes, Ymd(-40)}))
            << db::Err::Description().toStdString();
        d.Close();
    }
    // The database keeps dates as yyyyMMdd text and the lists show them as dd/MM/yyyy, hence two
    // helpers for the same offset from today. Relative days keep the tests independent of the date
    // they are run on.
    static QString Ymd(int days) { return QDate::currentDate().addDays(days).toString("yyyyMMdd"); }
    static QString Dmy(int days) { return QDate::currentDate().addDays(days).toString("dd/MM/yyyy"); }
    struct Lists {
        QStringList revisiones, itv;
        QList<int> colRev, colItv;
    };
    // Turns each list row into its cells joined by bars, plus the colour of its first data cell.
    // The revisions list is read from column 2 to 6 and the ITV list from 2 to 4; row 0 holds the
    // headings and is skipped.
    static Lists Read(ui::Form& f) {
        Lists out;
        for (auto [name, rows, cols, last] : {std::tuple{"Grid", &out.revisiones, &out.colRev, 6},
                                              std::tuple{"Grid2", &out.itv, &out.colItv, 4}}) {
            ui::Grid* g = f.Ctl<ui::Grid>(name);
            for (int r = 1; r < g->Rows(); ++r) {
                QStringList cells;
                for (int c = 2; c <= last; ++c) cells << g->TextMatrix(r, c);
                *rows << cells.join('|');
                // CellBackColor answers for the current cell, so the row and column have to be set
                // first. Reading therefore moves the grid's position, which matters to a test that
                // looks at where the lists stand when they open.
                g->SetRow(r);
                g->SetCol(2);
                *cols << g->CellBackColor();
            }
        }
        return out;
    }
};

// With the default 30 days and 1000 km, either limit is enough. A1 is 4700 km away but due in 20
// days; A2 is 200 days away but has only 700 km left; A3, with 1700 km and 200 days, stays out.
TEST_F(Alerts, DueVehiclesAreListedByTheirNextRevisionAndTheirItv) {
    Vehicle("A1", "25300", 30000, Ymd(20), QVariant());                 // date within 30 days
    Vehicle("A2", "25300", 26000, Ymd(200), QVariant());                // kilometres within the margin
    Vehicle("A3", "25300", 27000, Ymd(200), QVariant());                // neither: not listed
    Vehicle("A4", "500", 0, Ymd(15), QVariant());                       // no kilometres: estimated, not overdue by them
    Vehicle("A5", "25300", 0, Ymd(-3), QVariant());                     // overdue by date
    Vehicle("A6", "25300", 24000, "", QVariant());                      // no next revision: not listed
    Vehicle("I1", "1000", QVariant(), QVariant(), Ymd(0));              // ITV today
    Vehicle("I2", "1000", QVariant(), QVariant(), Ymd(-1));             // ITV passed
    Vehicle("I3", "1000", QVariant(), QVariant(), Ymd(30));             // 30 days ahead: not listed
    Lists seen;
    // The window is modal, so what is done inside it is queued before Entrar is called. The
    // results are copied into seen, which is checked once the call has returned.
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Avisos de revisiones e ITV's");
        seen = Read(f);
        EXPECT_TRUE(f.Ctl<QCheckBox>("Check1")->isChecked());
        f.Ctl<QCheckBox>("Check1")->setChecked(false);
    });
    frmAlertas().Entrar(true);
    // A4 has no kilometres for its next revision, so they are estimated: 500 now plus 600 a month
    // for 15 days makes 800. A5's date has already passed, and a question mark stands in their
    // place.
    EXPECT_EQ(seen.revisiones,
              QStringList({"A1|25300|30000|" + Dmy(20) + "|Simple", "A2|25300|26000|" + Dmy(200) + "|Simple",
                           "A4|500|800|" + Dmy(15) + "|Simple", "A5|25300|?|" + Dmy(-3) + "|Simple"}));
    // 0x80C0FF marks a revision still to come and 0x8080FF one that is overdue, here only A5.
    EXPECT_EQ(seen.colRev, QList<int>({0x80C0FF, 0x80C0FF, 0x80C0FF, 0x8080FF}));
    QStringList itv = seen.itv;
    // The order of the ITV rows is not part of what is tested, so rows and colours are sorted
    // before they are compared.
    itv.sort();
    EXPECT_EQ(itv, QStringList({"I1|1000|" + Dmy(0), "I2|1000|" + Dmy(-1)}));
    QList<int> colItv = seen.colItv;
    std::sort(colItv.begin(), colItv.end());
    EXPECT_EQ(colItv, QList<int>({0x8080FF, 0x80C0FF}));
    EXPECT_TRUE(frmAlertas().Entro);

    // Without Avs_Revs.ini the box changes nothing; a second start call shows nothing.
    EXPECT_FALSE(QFile::exists(Ini()));
    ui::Dialogs::ClearShown();
    frmAlertas().Entrar(true);
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());

    // Shown again with nothing changed, the vehicles' file is not written;
    // kilometres changed since are read again.
    const auto changeCounter = [] {
        QFile f(Basico::Ruta_Fichero("Aparatos.mdb"));
        return f.open(QIODevice::ReadOnly) ? f.read(28).mid(24) : QByteArray();
    };
    frmAlertas().Close();
    frmAlertas().Entro = false;
    const QByteArray before = changeCounter();
    ui::Dialogs::QueueModal([&](ui::Form& f) { seen = Read(f); });
    frmAlertas().Entrar(false);
    EXPECT_EQ(changeCounter(), before);
    EXPECT_EQ(seen.revisiones.size(), 4);
    db::Database d = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
    // With 26500 km, A3 has 500 left before 27000, inside the 1000 km margin, so it joins the list
    // although its date is still 200 days away.
    ASSERT_TRUE(d.Execute("UPDATE Aparatos SET Tipo = '26500' WHERE NSerie = 'A3'"));
    d.Close();
    frmAlertas().Close();
    frmAlertas().Entro = false;
    ui::Dialogs::QueueModal([&](ui::Form& f) { seen = Read(f); });
    frmAlertas().Entrar(false);
    EXPECT_TRUE(seen.revisiones.contains("A3|26500|27000|" + Dmy(200) + "|Simple")) << seen.revisiones.join(", ").toStdString();
}

// The next revisions button needs a vehicle even when no row has been clicked. It takes the one on
// the current row of the ITV list, and that list opens standing on its last row.
TEST_F(Alerts, NextRevisionsBeforeAnyClickTakeTheLastItvRow) {
    Vehicle("A1", "25300", 30000, Ymd(20), QVariant());
    Vehicle("A2", "25300", 26000, Ymd(200), QVariant());
    Vehicle("I1", "1000", QVariant(), QVariant(), Ymd(0));
    Vehicle("I2", "1000", QVariant(), QVariant(), Ymd(-1));
    QStringList opened;
    // Queues the handler for the second window, which opens on top of the first. It has to be
    // called just before the click, from inside the first window's handler, and it closes the
    // second window so that the click can return.
    const auto readNext = [&opened] {
        ui::Dialogs::QueueModal([&opened](ui::Form& p) {
            EXPECT_EQ(p.Caption(), "Próximas revisiones");
            opened << p.Ctl<QLabel>("lblMatricula")->text();
            p.Close();
        });
    };
    QString lastItv;
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        ui::Grid* rev = f.Ctl<ui::Grid>("Grid");
        ui::Grid* itv = f.Ctl<ui::Grid>("Grid2");
        // Each list has its heading row and two vehicles. A failed ASSERT here leaves only the
        // handler, not the test, so the number of windows opened is checked again after Entrar.
        ASSERT_EQ(rev->Rows(), 3);
        ASSERT_EQ(itv->Rows(), 3);
        // Both lists stand on their last rows, in the first column after the mark.
        EXPECT_EQ(rev->Row(), 2);
        EXPECT_EQ(itv->Row(), 2);
        EXPECT_EQ(itv->Col(), 1);
        lastItv = itv->TextMatrix(2, 2);
        auto* next = f.Ctl<QPushButton>("Command2");
        readNext();
        QTest::mouseClick(next, Qt::LeftButton);
        f.Close();
    });
    frmAlertas().Entrar(false);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], lastItv);
    EXPECT_FALSE(lastItv.isEmpty());
}

TEST_F(Alerts, AtTheStartTheKilometresAreBroughtUpToDateBeforeTheListsAreRead) {
    // Kilometres last set 40 days ago, 600 a month: the start estimates them again.
    Vehicle("A1", "25300", 30000, Ymd(20), QVariant());
    Vehicle("A2", "25300", 26000, Ymd(200), QVariant());
    Vehicle("I1", "1000", QVariant(), QVariant(), Ymd(-1));
    Lists atStart, later;
    ui::Dialogs::QueueModal([&](ui::Form& f) { atStart = Read(f); });
    // The start goes in two steps: Adelanta_Inicio begins the work ahead of time and Entrar_Inicio
    // shows the result. The last part of this test calls the second alone, which must then do
    // everything.
    frmAlertas().Adelanta_Inicio();
    frmAlertas().Entrar_Inicio();
    ASSERT_EQ(atStart.revisiones.size(), 2);
    EXPECT_FALSE(atStart.revisiones.first().startsWith("A1|25300|")) << "the kilometres were estimated first";
    // The kilometres shown must be the ones stored. This also proves that the first row is A1 and
    // that the estimate was saved, not just worked out for the list.
    EXPECT_EQ(aparatos::Devuelve_Kms("A1"), atStart.revisiones.first().section('|', 1, 1).toLong());
    // Read again through the menu, the lists and colours are the same.
    frmAlertas().Close();
    ui::Dialogs::QueueModal([&](ui::Form& f) { later = Read(f); });
    frmAlertas().Entrar(false);
    // A1 and A2 would show other kilometres if opening from the menu estimated them a second time,
    // so equal lists mean the figures were left alone.
    EXPECT_EQ(atStart.revisiones, later.revisiones);
    EXPECT_EQ(atStart.itv, later.itv);
    EXPECT_EQ(atStart.colRev, later.colRev);
    EXPECT_EQ(atStart.colItv, later.colItv);
    EXPECT_TRUE(frmAlertas().Entro);

    // With the alerts turned off the start shows nothing and still estimates
    // the kilometres; nothing begun, the start does both itself.
    frmAlertas().Close();
    frmAlertas().Entro = false;
    ASSERT_TRUE(files::WriteLines(Ini(), {"30", "1000", "0"}));
    db::Database d = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
    // Puts the kilometres and their date back to 40 days ago. The start has already brought them
    // up to date, and without this there would be nothing left to estimate.
    ASSERT_TRUE(d.Execute("UPDATE Aparatos SET Tipo = '25300', F_Puntero = ?", {Ymd(-40)}));
    d.Close();
    ui::Dialogs::ClearShown();
    frmAlertas().Entrar_Inicio();
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
    EXPECT_FALSE(frmAlertas().IsLoaded());
    EXPECT_GT(aparatos::Devuelve_Kms("A1"), 25300);
}

// The argument of Entrar tells a start call from one made through the menu. The start obeys the
// setting and stays silent, leaving Entro false; the menu opens the window regardless, or says
// that nothing is due.
TEST_F(Alerts, TheMenuOpensThemTheBoxIsKeptAndNothingDueIsSaid) {
    ASSERT_TRUE(files::WriteLines(Ini(), {"30", "1000", " 0 "}));
    frmAlertas().Entrar(true);   // the setting says no
    EXPECT_FALSE(frmAlertas().Entro);
    frmAlertas().Entrar(false);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "No existen vehículos con alertas de revisiones o ITV's");

    Vehicle("B1", "25300", 30000, Ymd(5), Ymd(10));
    MDIPrinc().Muestra();   // its first activation: the setting still says no
    // Queued after the main window is shown, so that this handler is there for the menu's window
    // and not for anything opened at the start.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        ASSERT_NE(f.Ctl<QCheckBox>("Check1"), nullptr);
        EXPECT_FALSE(f.Ctl<QCheckBox>("Check1")->isChecked());
        f.Ctl<QCheckBox>("Check1")->setChecked(true);
    });
    MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuRevsAvis")->trigger();
    QStringList lines;
    ASSERT_TRUE(files::ReadLines(Ini(), lines));
    // The box is saved through the third line alone; the days and kilometres already in the file
    // stay as they were.
    EXPECT_EQ(lines, QStringList({"30", "1000", " 1 "}));
}

}  // namespace

// ------------------------------------------------------------------ the revisions due list

namespace {

// Adds nothing to the alerts fixture; it gives the due list tests a group name of their own over
// the same databases.
class DueList : public Alerts {};

// A vehicle counts by the earlier of LimiteFecha and Revision, or by the only one it has, and that
// date is the last column. V2 has 1 July and 15 June, so it falls in June; V4 has 1 August and 1
// September, so it does not.
TEST_F(DueList, VehiclesWhoseSimpleRevisionFallsInThePeriodByClientAndPlate) {
    db::Database d = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
    ASSERT_TRUE(d.Execute("INSERT INTO Aparatos (NSerie, Cliente, Marca, Modelo, LimiteFecha, Revision) VALUES "
                          "('V1', 'Ana', 'Seat', 'Ibiza', '20250610', '20250605'), "
                          "('V2', 'Luis', NULL, NULL, '20250701', '20250615'), "
                          "('V3', 'Ana', 'Ford', NULL, '20250620', NULL), "
                          "('V4', 'Ana', NULL, NULL, '20250801', '20250901')"));
    // A vehicle with no plate and no limit date, due on the last day of the period: it must be
    // listed, so the end date is included. Its client is not in the clients table either, and that
    // does not keep it out.
    ASSERT_TRUE(d.Execute("INSERT INTO Aparatos (NSerie, Cliente, Marca, Modelo, LimiteFecha, Revision) VALUES (?, ?, ?, ?, ?, ?)",
                          {QVariant(), "Ruiz", "Opel", "Astra", QVariant(), "20250630"}));
    d.Close();
    db::Database v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
    ASSERT_TRUE(v.Execute("INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'Ana'), ('2', 'Luis')"));
    v.Close();
    MDIPrinc().Muestra();
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuRevisiones");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    FrmRevisiones& r = frmRevisiones();
    ASSERT_TRUE(r.IsVisible());
    // Opened with empty boxes: today to the last day of this month.
    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(r.Ctl<QLineEdit>("txtFechaIni")->text(), hoy.toString("dd/MM/yyyy"));
    EXPECT_EQ(r.Ctl<QLineEdit>("txtFechaFin")->text(), QDate(hoy.year(), hoy.month(), hoy.daysInMonth()).toString("dd/MM/yyyy"));

    // Joins columns 1 to 5 of each row and sorts the result, so the checks depend on which
    // vehicles are listed and not on the order of the grid.
    auto rows = [&r] {
        QStringList out;
        ui::Grid* g = r.Ctl<ui::Grid>("Grid");
        for (int i = 1; i < g->Rows(); ++i) {
            QStringList cells;
            for (int c = 1; c <= 5; ++c) cells << g->TextMatrix(i, c);
            out << cells.join('|');
        }
        out.sort();
        return out;
    };
    r.Ctl<QLineEdit>("txtFechaIni")->setText("01/06/2025");
    r.Ctl<QLineEdit>("txtFechaFin")->setText("30/06/2025");
    r.Ctl<QPushButton>("Command1")->click();
    // The vehicle's description joins plate, make and model with two spaces and skips the missing
    // ones with their separator: V3 has no model and gives V3  Ford, and the one without a plate
    // begins at its make.
    EXPECT_EQ(rows(), QStringList({"Ana|V1  Seat  Ibiza|10/06/2025|05/06/2025|05/06/2025", "Ana|V3  Ford|20/06/2025||20/06/2025",
                                   "Luis|V2|01/07/2025|15/06/2025|15/06/2025", "Ruiz|Opel  Astra||30/06/2025|30/06/2025"}));

    // The client from its locator (no search by itself), then the plate.
    r.Ctl<QPushButton>("Command4")->click();
    ASSERT_TRUE(frmLocClientes().IsLoaded());
    // Row 0 is the heading, so row 1 is the first client. Acepta_Cliente takes the client of the
    // current row.
    frmLocClientes().Grid()->SetRow(1);
    frmLocClientes().Acepta_Cliente();
    EXPECT_EQ(r.Ctl<QComboBox>("cmbClientes")->currentText(), "Ana");
    // Still the four rows of the earlier search: choosing a client fills the box but leaves the
    // list alone until a search is asked for.
    EXPECT_EQ(rows().size(), 4);
    // Enter in the plate box starts the search. The box is empty here, so only the client narrows
    // the list, and Ana's V4 stays out because of its dates.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(r.Ctl<QLineEdit>("txtMatricula"), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(r.Ctl<QLineEdit>("txtMatricula"), &release);
    EXPECT_EQ(rows(), QStringList({"Ana|V1  Seat  Ibiza|10/06/2025|05/06/2025|05/06/2025", "Ana|V3  Ford|20/06/2025||20/06/2025"}));
    r.Ctl<QLineEdit>("txtMatricula")->setText("V1");
    r.Busca_Revisiones();
    EXPECT_EQ(rows().size(), 1);

    // Printed with the client line under the dates.
    auto* impresoras = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
    impresoras->addItem("Impresora de pruebas");
    impresoras->setCurrentIndex(impresoras->count() - 1);
    print::Recorder& rec = print::UseRecorder();
    rec.Clear();
    r.Ctl<QPushButton>("Command26")->click();
    EXPECT_EQ(rec.EndedDocuments(), 1);
    QStringList t;
    // Texts are trimmed because they may carry padding for their position on the page, and the
    // checks look for exact matches.
    for (const QString& s : rec.Texts()) t << s.trimmed();
    EXPECT_TRUE(t.contains("Cliente:"));
    EXPECT_TRUE(t.contains("V1  Seat  Ibiza"));
    EXPECT_EQ(t.count("Garvendo - Revisiones - " + hoy.toString("dd/MM/yyyy") + " - Pág. 1"), 1);
    // Closed here because the fixtures above close only the settings and alerts windows.
    frmRevisiones().Close();
}

}  // namespace
