// Installation certificates: numbering per year in the year's database,
// the kept texts and the printout, the vehicle picker, and the certificate
// locator with its period, filters, owners and deletion.
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "shell/mdDiseno.h"
#include "support/TestEnv.h"
#include "usedvehicles/frmCertificado.h"
#include "usedvehicles/frmLocCertificados.h"
#include "workshop/frmLocAparatos.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

namespace {

// Gives each test its own folder with the vehicle file and this year's database, the main window
// shown and a recording printer chosen in it. The windows are reached through functions that the
// whole program shares, so TearDown has to close them and put back the static settings.
class Certificates : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ui::Dialogs::Reset();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        Basico::Crea_Base_Ano(ano);
        Basico::Perfil_Actual.clear();
        // Replaces the empty printer list that TestEnv::SetUp left, so that a printer can be
        // chosen below and its drawing read back through Printer().
        print::UseTestPrinters({"Impresora de pruebas"});
        MDIPrinc().Muestra();
        auto* impresoras = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
        // Added only when missing, so an entry that is already there is not doubled.
        if (impresoras->findText("Impresora de pruebas") < 0) impresoras->addItem("Impresora de pruebas");
        impresoras->setCurrentIndex(impresoras->findText("Impresora de pruebas"));
        // Drops the messages raised while preparing: several tests count the shown ones or expect
        // none, and must see only their own.
        ui::Dialogs::ClearShown();
    }
    void TearDown() override {
        for (ui::Form* f : std::initializer_list<ui::Form*>{&frmCertificado(), &frmLocCertificados(), &frmLocAparatos()})
            if (f->IsLoaded()) f->Close();
        // The vehicle locator is shared between tests, so a destination left here could act in the
        // next one.
        frmLocAparatos().Destino_Certificado = {};
        print::UseTestPrinters({});
        Basico::Perfil_Actual.clear();
        // One test lowers the wait to 200 ms. The setting is static and would carry over, making
        // later tests give up early on a busy database.
        db::Database::SetBusyTimeout(5000);
        TestEnv::TearDown();
    }

    // Taken from the clock because the program stamps certificates with today's date and the
    // expected texts must follow it.
    const int ano = QDate::currentDate().year();
    const QString hoy = QDate::currentDate().toString("dd/MM/yyyy");

    db::Database Year(int y) { return db::Database::Open(PathOf(QString::number(y) + ".mdb")); }
    // Writes the row straight into the file of year y, past the window, as another workstation
    // would. The year of the file and the year in fecha are independent: the locator test puts a
    // date of last year into this year's file.
    void Cert(int y, int numero, const QString& fecha, const QString& matricula) {
        ASSERT_TRUE(Year(y).Execute("INSERT INTO Certificados (Numero, Fecha, Matricula) VALUES (?, ?, ?)",
                                    {numero, fecha, matricula}));
    }
    // One text for each row, such as "5 10/06/2025 AAA". Ordering by plate after the number gives
    // rows that share a number a fixed order, so whole lists can be compared.
    QStringList Stored(int y) {
        QStringList l;
        db::Database d = Year(y);
        for (db::Recordset r = d.OpenRecordset("SELECT Numero, Fecha, Matricula FROM Certificados ORDER BY Numero, Matricula");
             !r.Eof(); r.MoveNext())
            l << r.FieldText(0) + " " + r.FieldText(1) + " " + r.FieldText(2);
        return l;
    }
    // The chassis is derived from the plate: 1234-BCD gets CH-1234-BCD, which the picker test
    // expects back.
    void Vehicle(const QString& cliente, const QString& plate, const QString& marca = "Seat",
                 const QString& modelo = "Ibiza") {
        db::Database d = db::Database::Open(PathOf("Aparatos.mdb"));
        ASSERT_TRUE(d.Execute("INSERT INTO Aparatos (Cliente, NSerie, Marca, Modelo, Chasis) VALUES (?, ?, ?, ?, ?)",
                              {cliente, plate, marca, modelo, "CH-" + plate}));
    }
    static print::Recorder& Printer() { return print::TestPrinter("Impresora de pruebas"); }
    // Joins columns 1 to 4 of the rows under the heading, row 0. The empty last row counts too, as
    // "|||", so three listed certificates give four entries.
    static QStringList Rows(ui::Grid* g) {
        QStringList l;
        for (int r = 1; r < g->Rows(); ++r)
            l << QStringList({g->TextMatrix(r, 1), g->TextMatrix(r, 2), g->TextMatrix(r, 3), g->TextMatrix(r, 4)}).join("|");
        return l;
    }
    // Qt reports an application focus widget only in an active window, so the window is activated
    // first and the pending events are run before the caller goes on.
    static void Focus(QWidget* w) {
        if (!w->window()->isActiveWindow()) {
            w->window()->show();
            w->window()->activateWindow();
        }
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Shows the window at each call, so after a Close it loads again and takes its texts from
    // ConfCertificado.ini as the test has left it.
    FrmCertificado& C() {
        frmCertificado().Show();
        return frmCertificado();
    }
};

// ---------------------------------------------------------------- issuing

TEST_F(Certificates, EachIssueTakesTheNextNumberOfTheYearFromItsDatabase) {
    FrmCertificado& c = C();
    c.txtmatricula->setText("1234-BCD");
    c.cmdOK->click();
    EXPECT_EQ(c.Numero_Certificado(), 1);
    c.cmdOK->click();   // the same vehicle again: its own number
    EXPECT_EQ(c.Numero_Certificado(), 2);
    EXPECT_EQ(Stored(ano), QStringList({"1 " + hoy + " 1234-BCD", "2 " + hoy + " 1234-BCD"}));
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());

    // Another workstation stored up to 7 meanwhile: the next issue gets 8,
    // also with gaps left by deletions.
    Cert(ano, 7, hoy, "X");
    Year(ano).Execute("DELETE FROM Certificados WHERE Numero = 2");
    c.txtmatricula->clear();   // an empty plate is issued as it stands
    c.cmdOK->click();
    // Rows 1 and 7 are left, so the highest plus one gives 8. Filling the gap would give 2 and
    // counting the rows would give 3.
    EXPECT_EQ(c.Numero_Certificado(), 8);
    // Stored puts a blank before the plate, so a row with an empty plate ends in that blank.
    EXPECT_TRUE(Stored(ano).contains("8 " + hoy + " "));
}

// Three obstacles in turn: a locked database, a missing file and a profile without the right. In
// the first two the number shown must not move; in the third no row may be stored.
TEST_F(Certificates, AnIssueThatCannotBeStoredIsSaidAndKeepsTheCurrentNumber) {
    FrmCertificado& c = C();
    c.txtmatricula->setText("1234-BCD");
    c.cmdOK->click();
    ASSERT_EQ(c.Numero_Certificado(), 1);

    // Another workstation holds the year's database for writing.
    db::Database::SetBusyTimeout(200);
    db::Database otro = Year(ano);
    ASSERT_TRUE(otro.BeginTrans());
    ASSERT_TRUE(otro.Execute("INSERT INTO Certificados (Numero, Fecha, Matricula) VALUES (2, ?, 'OTRO')", {hoy}));
    // The open transaction of otro still holds the write lock, so this issue waits out the 200 ms
    // and fails.
    c.cmdOK->click();
    EXPECT_EQ(c.Numero_Certificado(), 1);
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se ha podido emitir el certificado"))
        << ui::Dialogs::LastPrompt().toStdString();
    ASSERT_TRUE(otro.CommitTrans());
    // Closed here because on Windows an open connection would keep the file from being removed
    // further down.
    otro.Close();
    c.cmdOK->click();
    // The other workstation's 2 is committed by now, so the highest plus one is 3, although the
    // last number of this window was 1.
    EXPECT_EQ(c.Numero_Certificado(), 3) << "never the number the other workstation took";

    // The year's database missing.
    ui::Dialogs::ClearShown();
    ASSERT_TRUE(QFile::remove(PathOf(QString::number(ano) + ".mdb")));
    c.cmdOK->click();
    EXPECT_EQ(c.Numero_Certificado(), 3);
    EXPECT_EQ(ui::Dialogs::Shown().size(), 1);

    // A profile without clients and vehicles issues nothing.
    Basico::Crea_Base_Ano(ano);
    Basico::Perfil_Actual = "1111101111";
    c.cmdOK->click();
    // The file was made anew after its removal, so a row in it could only come from this click.
    EXPECT_TRUE(Stored(ano).isEmpty());
}

TEST_F(Certificates, TwoWorkstationsIssuingInTurnNeverShareANumber) {
    // Two connections to the same file stand for two workstations: each
    // issue reads and stores inside one write transaction.
    FrmCertificado& c = C();
    c.txtmatricula->setText("AAA");
    for (int i = 0; i < 5; ++i) {
        c.cmdOK->click();
        db::Database otro = Year(ano);
        ASSERT_TRUE(otro.BeginTrans());
        const int n = otro.Scalar("SELECT MAX(Numero) FROM Certificados").toInt() + 1;
        // Without a column list the values go by the order of the table: number, date, plate.
        ASSERT_TRUE(otro.Execute("INSERT INTO Certificados VALUES (?, ?, 'BBB')", {n, hoy}));
        ASSERT_TRUE(otro.CommitTrans());
    }
    // The window takes 1, 3, 5, 7 and 9 and the other connection 2, 4, 6, 8 and 10: ten different
    // numbers, the window's last being 9. A number used twice would lower the distinct count.
    EXPECT_EQ(Year(ano).Scalar("SELECT COUNT(DISTINCT Numero) FROM Certificados").toInt(), 10);
    EXPECT_EQ(c.Numero_Certificado(), 9);
}

// ---------------------------------------------------------------- texts and printout

TEST_F(Certificates, PrintingNeedsAPlateThenStoresTheTextsAndPrintsTheLastNumber) {
    FrmCertificado& c = C();
    // With the plate still empty the click must end at the message, before the texts file is
    // written or a document is begun.
    c.Command26->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), QString::fromUtf8("Tiene que introducir un Vehículo"));
    EXPECT_FALSE(QFile::exists(PathOf("ConfCertificado.ini")));
    EXPECT_EQ(Printer().Documents(), 0);

    c.txtmarca->setText("Seat");
    c.txtmatricula->setText("1234-BCD");
    // An old date on purpose, so that its replacement by today's can be seen after the print.
    c.txtVariable[0]->setText("01/01/2000");
    c.txtFijo[2]->setText("Teruel");
    c.txtFijoM[1]->setPlainText("Que ha instalado\nlas láminas:");
    // Before an issue in this test: the number last issued (0 at the start of a run).
    const int antes = c.Numero_Certificado();
    c.Command26->click();
    EXPECT_TRUE(Printer().Texts().contains(QString(28, ' ') + QString::fromUtf8("Nº Certificado: ") +
                                           QString::number(antes)));
    EXPECT_EQ(c.txtVariable[0]->text(), hoy) << "the print dates the certificate today";
    // The block is put together from the vehicle boxes; one left empty, as the model here, adds no
    // line.
    EXPECT_EQ(c.txtVariableM0->toPlainText(), "MARCA: Seat\nMATRICULA: 1234-BCD");

    c.cmdOK->click();
    c.cmdOK->click();
    // Forgets the first printout, so that the texts and the count of one ended document below
    // belong to the second alone.
    Printer().Clear();
    c.Command26->click();
    const QStringList texts = Printer().Texts();
    EXPECT_TRUE(texts.contains(QString(28, ' ') + QString::fromUtf8("Nº Certificado: 2")));
    EXPECT_TRUE(texts.contains("     En Teruel a: " + hoy));
    const print::Drawn* marca = Printer().FindText("MARCA: Seat");
    ASSERT_NE(marca, nullptr);
    EXPECT_TRUE(marca->font.Bold);
    EXPECT_EQ(marca->font.Name, "Courier New");
    QStringList lineas;   // paragraph lines end in blanks
    for (const QString& t : texts) lineas << t.trimmed();
    EXPECT_TRUE(lineas.contains("MATRICULA: 1234-BCD"));
    EXPECT_EQ(Printer().EndedDocuments(), 1);

    const QStringList lines = [&] { QStringList l; files::ReadLines(PathOf("ConfCertificado.ini"), l); return l; }();
    // Seven fixed texts, one line more, three pairs of a count and a paragraph, and the print
    // flag: 7 + 1 + 6 + 1 = 15.
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines.at(2), "Teruel");
    EXPECT_EQ(lines.at(7), "1");
    for (int n : {9, 11, 13, 15}) EXPECT_EQ(lines.at(n - 1), " 1 ") << n;
    EXPECT_EQ(lines.at(11), QString::fromUtf8("Que ha instalado las láminas:"));

    // Closed and opened again: the stored texts, the paragraph as one line.
    c.Close();
    FrmCertificado& d = C();
    EXPECT_EQ(d.txtFijo[2]->text(), "Teruel");
    EXPECT_EQ(d.txtFijoM[1]->toPlainText(), QString::fromUtf8("Que ha instalado las láminas:"));
    EXPECT_EQ(d.Numero_Certificado(), 2) << "the number outlives the window";
}

TEST_F(Certificates, TheHiddenPrintFlagAndHandWrittenCountsComeFromTheTextsFile) {
    // The count " 3 " claims the three lines after it, so reading goes on at " 1 " and "marca".
    // Taking one line for each paragraph would shift all that follows. The closing " 0 " is the
    // flag that turns printing off.
    QStringList lines = {"TITULO", "En", "Soria", "a:", "CERTIFICA:", "a:", "Fdo.:", "1",
                         " 1 ", "instalador", " 3 ", "uno", "dos", "tres", " 1 ", "marca", " 0 "};
    ASSERT_TRUE(files::WriteLines(PathOf("ConfCertificado.ini"), lines));
    FrmCertificado& c = C();
    EXPECT_EQ(c.txtFijo[0]->text(), "TITULO");
    EXPECT_EQ(c.txtFijoM[1]->toPlainText(), "uno\ndos\ntres");
    EXPECT_EQ(c.txtFijoM[2]->toPlainText(), "marca");
    EXPECT_FALSE(c.chImpresion0->isChecked());
    // With a plate filled in, the click gets past the plate check, so only the flag can be what
    // stops the printout.
    c.txtmatricula->setText("1");
    c.Command26->click();
    EXPECT_EQ(Printer().Documents(), 0) << "nothing prints while the hidden flag is clear";
    c.Close();

    // A short file keeps the defaults of what it does not give.
    ASSERT_TRUE(files::WriteLines(PathOf("ConfCertificado.ini"), {"SOLO TITULO", "En"}));
    // The file gives only the first two fixed texts; the others, the paragraphs and the print flag
    // must keep their defaults.
    FrmCertificado& d = C();
    EXPECT_EQ(d.txtFijo[0]->text(), "SOLO TITULO");
    EXPECT_EQ(d.txtFijo[4]->text(), "CERTIFICA:");
    EXPECT_TRUE(d.txtFijoM[1]->toPlainText().startsWith("Que ha instalado"));
    EXPECT_TRUE(d.chImpresion0->isChecked());
}

// ---------------------------------------------------------------- vehicle picker

TEST_F(Certificates, TheVehiclePickerFillsTheVehicleAndTheClient) {
    Vehicle("Ana Gil", "1234-BCD", "Seat", "Ibiza");
    FrmCertificado& c = C();
    Focus(c.txtVariableM1);
    // The picker is modal, so the click below does not return until it closes. What the user would
    // do in it is queued beforehand and runs once it is open.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        // The cast holds only because the vehicle picker is the next modal window to open.
        auto& loc = static_cast<FrmLocAparatos&>(f);
        EXPECT_EQ(loc.iMision, "1");
        loc.Localizar();
        loc.Grid->SetRow(1);
        loc.cmdOK->click();
    });
    QTest::mouseClick(c.Command1, Qt::LeftButton);
    // A script left over would mean that the picker never opened and that the checks inside it
    // never ran.
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
    EXPECT_EQ(c.txtVariableM1->text(), "Ana Gil");
    EXPECT_EQ(c.txtmatricula->text(), "1234-BCD");
    EXPECT_EQ(c.txtmarca->text(), "Seat");
    EXPECT_EQ(c.txtmodelo->text(), "Ibiza");
    EXPECT_EQ(c.txtbastidor->text(), "CH-1234-BCD");
    EXPECT_TRUE(c.IsVisible());
}

// ---------------------------------------------------------------- locator

TEST_F(Certificates, TheLocatorOpensOnThisMonthAndListsYearByYear) {
    Vehicle("Ana Gil", "1234-BCD");
    // A name of 120 letters, to see the list cut it at 100.
    Vehicle(QString(120, 'L'), "LARGO");
    // On the first of a month this is the same date as hoy, which the day() == 1 cases below allow
    // for.
    const QString primero = "01/" + QDate::currentDate().toString("MM/yyyy");
    Cert(ano, 1, primero, "1234-BCD");
    Cert(ano, 2, hoy, "LARGO");
    Cert(ano, 3, hoy, "SIN-DUENO");
    Cert(ano, 4, "31/12/" + QString::number(ano - 1), "1234-BCD");   // outside this month

    frmLocCertificados().Entrar();
    FrmLocCertificados& l = frmLocCertificados();
    EXPECT_EQ(l.txtFechaIni->text(), primero);
    EXPECT_EQ(l.txtFechaFin->text(), hoy);
    // Highest number first. Certificate 3 has no vehicle on file, so its client stays empty; 4 is
    // left out by its date, though it lies in this year's file.
    EXPECT_EQ(Rows(l.Grid), QStringList({"3|" + hoy + "|SIN-DUENO|", "2|" + hoy + "|LARGO|" + QString(100, 'L'),
                                         "1|" + primero + "|1234-BCD|Ana Gil", "|||"}));
    EXPECT_EQ(l.Grid->Row(), l.Grid->Rows() - 1) << "the empty last row is current";
    // CellBackColor speaks of the current cell, so each row is made current before its shade is
    // read. Odd rows are white and even ones grey, the empty row included.
    l.Grid->SetRow(1);
    l.Grid->SetCol(1);
    EXPECT_EQ(l.Grid->CellBackColor(), 0xFFFFFF);
    l.Grid->SetRow(2);
    EXPECT_EQ(l.Grid->CellBackColor(), 0xE0E0E0);
    l.Grid->SetRow(4);
    EXPECT_EQ(l.Grid->CellBackColor(), 0xE0E0E0);
    // The plate list: every plate of the vehicle file, in order.
    QStringList plates;
    for (int i = 0; i < l.cmbEstado->count(); ++i) plates << l.cmbEstado->itemText(i);
    // SIN-DUENO has a certificate but no vehicle, so it is not offered.
    EXPECT_EQ(plates, QStringList({"1234-BCD", "LARGO"}));

    // Across the turn of the year: the earlier year's file first, highest number first; ends included.
    Basico::Crea_Base_Ano(ano - 1);
    Cert(ano - 1, 8, "15/12/" + QString::number(ano - 1), "1234-BCD");
    Cert(ano - 1, 9, "31/12/" + QString::number(ano - 1), "O'BRIEN");
    // One day before the period searched below, so 7 must stay out, while 8 falls on its first day
    // and must be listed.
    Cert(ano - 1, 7, "14/12/" + QString::number(ano - 1), "1234-BCD");
    l.txtFechaIni->setText("15/12/" + QString::number(ano - 1));
    l.txtFechaFin->setText(primero);
    l.Command1->click();
    QStringList numeros;
    for (int r = 1; r < l.Grid->Rows() - 1; ++r) numeros << l.Grid->TextMatrix(r, 1);
    // The certificate numbered 4 lies in this year's file with last year's date, inside the period.
    EXPECT_EQ(numeros, QDate::currentDate().day() == 1 ? QStringList({"9", "8", "4", "3", "2", "1"})
                                                       : QStringList({"9", "8", "4", "1"}));

    // Number and plate together; a plate with an apostrophe.
    l.cmbEstado->setEditText("O'BRIEN");
    l.Command1->click();
    // An apostrophe ends a text in SQL, so finding this row shows that the plate reached the query
    // whole. No vehicle has this plate, hence the empty client.
    EXPECT_EQ(Rows(l.Grid), QStringList({"9|31/12/" + QString::number(ano - 1) + "|O'BRIEN|", "|||"}));
    l.txtNumero->setText("8");
    l.Command1->click();
    // Number 8 exists, but for the plate 1234-BCD. Both filters must hold, so nothing is left.
    EXPECT_EQ(Rows(l.Grid), QStringList({"|||"}));

    // Years without a file, and a start after the end, list nothing.
    l.txtNumero->clear();
    l.cmbEstado->setEditText("");
    l.txtFechaIni->setText("01/01/1990");
    l.txtFechaFin->setText("31/12/1991");
    l.Command1->click();
    EXPECT_EQ(Rows(l.Grid), QStringList({"|||"}));
    l.txtFechaIni->setText(hoy);
    l.txtFechaFin->setText(primero);
    l.Command1->click();
    // On the first of the month the start and the end are the same day, and certificates 1, 2 and
    // 3 with the empty row make 4.
    EXPECT_EQ(Rows(l.Grid).size(), QDate::currentDate().day() == 1 ? 4 : 1);
}

// The first cases break the later rules as well, so the message that comes shows the order of the
// checks: a missing date, then an impossible one such as 31/02, then the number.
TEST_F(Certificates, TheFilterCheckSaysWhatIsWrongInOrder) {
    frmLocCertificados().Entrar();
    FrmLocCertificados& l = frmLocCertificados();
    // Starts the focus away from the boxes, so that the first case shows the check moving it.
    Focus(l.Grid);
    struct Case { const char *ini, *fin, *numero, *mensaje, *foco; };
    const Case cases[] = {
        {"", "x", "x", "Han de rellenarse todas las fechas.", "txtFechaIni"},
        {"31/02/2026", "01/01/2026", "x", "Alguna de las fechas no es válida.", "txtFechaFin"},
        {"01/01/2026", "02/01/2026", "x1", "El número no es válido.", "txtNumero"},
        // A certificate number is digits alone: "7 €" is no certificate 7.
        {"01/01/2026", "02/01/2026", "7 €", "El número no es válido.", "txtNumero"},
        {"01/01/2026", "02/01/2026", "30 %", "El número no es válido.", "txtNumero"},
        {"01/01/2026", "02/01/2026", "1,5", "El número no es válido.", "txtNumero"},
        {"01/01/2026", "02/01/2026", "-3", "El número no es válido.", "txtNumero"},
        {"01/01/2026", "02/01/2026", "1e3", "El número no es válido.", "txtNumero"},
    };
    for (const Case& c : cases) {
        // Several cases expect the same text; without this, one that raised no message would pass
        // on the message of the case before.
        ui::Dialogs::ClearShown();
        l.txtFechaIni->setText(c.ini);
        l.txtFechaFin->setText(c.fin);
        l.txtNumero->setText(QString::fromUtf8(c.numero));
        l.Command1->click();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), QString::fromUtf8(c.mensaje));
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), c.foco);
    }
}

TEST_F(Certificates, DeletingRemovesOnlyTheChosenCertificateOfItsYear) {
    Basico::Crea_Base_Ano(ano - 1);
    // Number 5 is stored three times: for two plates this year, and last year for one of the same
    // plates. A deletion by number alone, or across years, would take too much.
    Cert(ano, 5, hoy, "AAA");
    Cert(ano, 5, hoy, "BBB");
    Cert(ano - 1, 5, "10/06/" + QString::number(ano - 1), "AAA");
    frmLocCertificados().Entrar();
    FrmLocCertificados& l = frmLocCertificados();
    // Only the start moves back; the end stays on today, as Entrar set it. The period holds all
    // three certificates, which with the empty row make 4.
    l.txtFechaIni->setText("01/01/" + QString::number(ano - 1));
    l.Command1->click();
    ASSERT_EQ(Rows(l.Grid).size(), 4);

    // Right after a search the empty row is current: the question, then nothing.
    l.Command10->click();
    // The empty row has no number, so the question ends after the blank; with a certificate chosen
    // the number follows, as in "? 5" below.
    EXPECT_EQ(ui::Dialogs::LastPrompt(), QString::fromUtf8("¿Está seguro de eliminar el  certificado   número: ? "));
    // No: nothing goes, the list is searched again.
    int fila = 0;
    // All the certificates carry number 5, so the row is found by plate and date.
    for (int r = 1; r < l.Grid->Rows(); ++r)
        if (l.Grid->TextMatrix(r, 3) == "AAA" && l.Grid->TextMatrix(r, 2) == hoy) fila = r;
    ASSERT_GT(fila, 0);
    l.Grid->SetRow(fila);
    ui::Dialogs::QueueAnswer(ui::vbNo);
    l.Command10->click();
    EXPECT_EQ(Rows(l.Grid).size(), 4);
    EXPECT_EQ(l.Grid->Row(), l.Grid->Rows() - 1);
    // Yes: that number and plate in this year only.
    l.Grid->SetRow(fila);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    l.Command10->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), QString::fromUtf8("¿Está seguro de eliminar el  certificado   número: ? 5"));
    EXPECT_EQ(Stored(ano), QStringList({"5 " + hoy + " BBB"}));
    EXPECT_EQ(Stored(ano - 1).size(), 1);
    EXPECT_EQ(Rows(l.Grid).size(), 3);
}

TEST_F(Certificates, ConsultTakesTheListedVehicleIntoTheCertificateWindow) {
    Vehicle("Ana Gil", "1234-BCD", "Seat", "Ibiza");
    Cert(ano, 1, hoy, "1234-BCD");
    frmCertificado().Show();
    // Typed by hand and unlike the CH-1234-BCD on file, to show that consulting leaves this box
    // alone.
    frmCertificado().txtbastidor->setText("se queda");
    // Number 1 is already stored, so this issue takes 2 and heads the list, which puts 1234-BCD on
    // row 2.
    frmCertificado().cmdOK->click();
    frmLocCertificados().Entrar();
    FrmLocCertificados& l = frmLocCertificados();
    ASSERT_EQ(l.Grid->TextMatrix(2, 3), "1234-BCD");   // after the one just issued, without a plate
    l.Grid->SetRow(2);
    // The signal stands for the user's double click and acts on the current row, so the row is set
    // first.
    emit l.Grid->DblClick();
    FrmCertificado& c = frmCertificado();
    EXPECT_EQ(c.txtmarca->text(), "Seat");
    EXPECT_EQ(c.txtmodelo->text(), "Ibiza");
    EXPECT_EQ(c.txtVariableM1->text(), "Ana Gil");
    EXPECT_EQ(c.txtmatricula->text(), "1234-BCD");
    EXPECT_EQ(c.txtbastidor->text(), "se queda");
    // Certificate 1 was consulted, but only its vehicle is taken over: the number stays that of
    // the last issue.
    EXPECT_EQ(c.Numero_Certificado(), 2);
    EXPECT_TRUE(l.IsLoaded()) << "the locator stays open behind";
}

TEST_F(Certificates, TheMenusAndTheModernItemsOpenBothWindows) {
    MDIPrinc().Actualiza_Mod();
    MDIPrinc().Muestra();
    QMenuBar* bar = MDIPrinc().MainWindow()->menuBar();
    for (const char* name : {"mnucerti", "mnuloccerti"}) {
        QAction* item = bar->findChild<QAction*>(name);
        ASSERT_TRUE(item && item->isEnabled()) << name;
        item->trigger();
        if (QLatin1String(name) == QLatin1String("mnucerti")) {
            // On the first box to fill (the date, opened from the menu), not on the page's title.
            ASSERT_NE(frmCertificado().Widget()->focusWidget(), nullptr);
            EXPECT_EQ(frmCertificado().Widget()->focusWidget()->objectName(), "txtVariable(0)");
        }
    }
    EXPECT_TRUE(frmCertificado().IsVisible());
    EXPECT_TRUE(frmLocCertificados().IsVisible());
    // Given the date and the vehicle, it opens on the client.
    frmCertificado().Entrar("27/12/2026", "MARCA: Seat");
    // The window's own focusWidget answers even when the window is not the active one, unlike
    // QApplication::focusWidget.
    EXPECT_EQ(frmCertificado().Widget()->focusWidget()->objectName(), "txtVariableM(1)");
    // Both windows are closed here, so that seeing them at the end can only be the work of the two
    // options.
    frmCertificado().Close();
    frmLocCertificados().Close();
    EXPECT_TRUE(mdDiseno::Opcion_Disponible(1089));
    EXPECT_TRUE(mdDiseno::Opcion_Disponible(1090));
    mdDiseno::Ejecuta_Opcion(1089);
    mdDiseno::Ejecuta_Opcion(1090);
    EXPECT_TRUE(frmCertificado().IsVisible());
    EXPECT_TRUE(frmLocCertificados().IsVisible());
}

TEST_F(Certificates, TenYearsOfCertificatesListWithTheirOwnersAtOnce) {
    {
        db::Database a = db::Database::Open(PathOf("Aparatos.mdb"));
        // One transaction for the 5000 rows; otherwise SQLite would commit each insert by itself,
        // which is far slower.
        a.BeginTrans();
        for (int v = 0; v < 5000; ++v)
            a.Execute("INSERT INTO Aparatos (Cliente, NSerie) VALUES (?, ?)", {QString("Cliente %1").arg(v), QString("P%1").arg(v)});
        a.CommitTrans();
    }
    for (int y = ano - 9; y <= ano; ++y) {
        // SetUp has already made this year's file.
        if (y != ano) Basico::Crea_Base_Ano(y);
        db::Database d = Year(y);
        d.BeginTrans();
        // The remainder keeps each plate within P0 to P4999, so each certificate has an owner to
        // look up. In 2025, n = 500 gives 3500 + 2025 = 5525, hence P525.
        for (int n = 1; n <= 500; ++n)
            d.Execute("INSERT INTO Certificados VALUES (?, ?, ?)", {n, QString("01/01/%1").arg(y), QString("P%1").arg((n * 7 + y) % 5000)});
        d.CommitTrans();
    }
    frmLocCertificados().Entrar();
    FrmLocCertificados& l = frmLocCertificados();
    l.txtFechaIni->setText("01/01/" + QString::number(ano - 9));
    l.txtFechaFin->setText("31/12/" + QString::number(ano));
    QElapsedTimer t;
    // Started once the data and the dates are in place, so only the search is timed.
    t.start();
    l.Command1->click();
    const qint64 ms = t.elapsed();
    // Ten years of 500 certificates, the heading row and the empty last row.
    ASSERT_EQ(l.Grid->Rows(), 5002);
    EXPECT_TRUE(l.Grid->TextMatrix(1, 4).startsWith("Cliente "));
    // 3000 ms unless GARVENDO_TEST_SLACK gives another factor.
    EXPECT_LT(ms, Budget(1000)) << ms << " ms";
    std::printf("[ figures ] ten years, 5000 certificates with owners: %lld ms\n", static_cast<long long>(ms));
}

}  // namespace
