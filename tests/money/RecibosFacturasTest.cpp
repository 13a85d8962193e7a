// A receipt made from a client's pending invoices, and the earlier receipt
// locator: lists, moves, the receipt handed to the receipt window, the
// period across yearly databases, opening and deleting in a row's own year,
// and the printed list.
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/Recibos.h"
#include "money/LocRecibos.h"
#include "money/frmRec.h"
#include "money/frmRecSer.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The pending-invoice window opens with the current year in its year box, so invoices it must list
// without any typing are stored under this year. Fixed years such as 2020 or 2023 are used where a
// test picks the period itself.
const int kHoy = QDate::currentDate().year();

// Each test writes its invoices and receipts straight into the yearly database files, then works
// the windows through their named controls, and reads the result from the grids, from the recorded
// prompts or from the database again. The window functions hand back the same object on every
// call, so what one test sets in a window has to be put back before the next.
class RecibosFacturas : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        // With an empty profile the locator lets a receipt be deleted, while a profile with a zero
        // in position 10 refuses it. A value left by an earlier test would change the outcome
        // here.
        Basico::Perfil_Actual.clear();
        db::Database v = db::Database::Open(PathOf("Ventas.mdb"));
        // The column is added only when it is missing, because adding it twice would fail. The
        // test that fills a receipt stores the client's account number in it.
        if (!v.FieldExists("Clientes", "CCC")) {
            ASSERT_TRUE(v.Execute("ALTER TABLE Clientes ADD COLUMN CCC VARCHAR(20)"));
        }
        v.Close();
        // The first line is the place of issue, which comes back as "Toro" in a new receipt's
        // place box. The issuer's lines follow it.
        ASSERT_TRUE(files::WriteLines(PathOf("ConfImpRec.ini"), {"Toro", "Talleres Duero"}));
        // Some tests compare the whole list of prompts without clearing it first, so it has to
        // start empty.
        ui::Dialogs::Reset();
    }
    // The fields of the receipt window are put back after it closes. Tests point them at a stored
    // receipt, and a receipt made from invoices leaves Actualiza false, so without this the next
    // test would start from that state.
    void TearDown() override {
        frmRecSer().Close();
        frmLocRecsAnt().Close();
        frmRec().Close();
        frmRec().Actualiza = true;
        frmRec().ID_Actual = -1;
        if (MDIPrinc().IsLoaded()) MDIPrinc().Close();
        Basico::Perfil_Actual.clear();
        TestEnv::TearDown();
    }
    // The ASSERT ends only this helper: a failed statement marks the test as failed, with the SQL
    // and the database's message, but the calling test goes on to its next line.
    void Exec(const QString& file, const QString& sql, const QVariantList& p = {}) {
        db::Database d = db::Database::Open(PathOf(file));
        ASSERT_TRUE(d.Execute(sql, p)) << sql.toStdString() << " " << db::Err::Description().toStdString();
        d.Close();
    }
    // Opens the file anew for each question, so the answer is what is stored and not what a window
    // is showing.
    QVariant One(const QString& file, const QString& sql) {
        db::Database d = db::Database::Open(PathOf(file));
        const QVariant v = d.Scalar(sql);
        d.Close();
        return v;
    }
    static QString Year(int y) { return QString::number(y) + ".mdb"; }
    // Left out, envio is stored as NULL, and only that counts as pending: an empty text is already
    // a value and keeps the invoice off the list. The date is 6 May of the year given, shown as
    // 06/05. The year's database is created with its first invoice or receipt, and later ones join
    // it.
    void Invoice(int year, int numero, const QString& cliente, double total, const QVariant& envio = QVariant()) {
        if (!QFile::exists(PathOf(Year(year)))) Basico::Crea_Base_Ano(year);
        Exec(Year(year), "INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, TotalMon1, TotalMon2, Envio) "
                         "VALUES (?, '', ?, ?, ?, 0, ?)",
             {numero, cliente, QDate(year, 5, 6), total, envio});
    }
    // Date and payer are variants so that a test can leave either one NULL, which the locator must
    // still list.
    void Receipt(int year, qint64 numero, const QVariant& expedicion, const QVariant& pagador, double importe) {
        if (!QFile::exists(PathOf(Year(year)))) Basico::Crea_Base_Ano(year);
        Exec(Year(year), "INSERT INTO Recibos (Numero, Expedicion, Pagador, Importe, Concepto) VALUES (?, ?, ?, ?, 'c')",
             {numero, expedicion, pagador, importe});
    }
    // Row 0 holds the headings, so reading starts at 1. Both lists of the pending-invoice window
    // end in an empty row, which shows up here as a final ""; the locator's list has none.
    static QStringList Column(ui::Grid* g, int col) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
        return out;
    }
    // Questions, input requests and plain messages all come back in the order they were shown, so
    // one comparison checks both the texts and their sequence.
    static QStringList Prompts() {
        QStringList out;
        for (const ui::ShownMessage& m : ui::Dialogs::Shown()) out << m.prompt;
        return out;
    }
    // The button's work is done by the time click() returns, dialogs included, so answers must be
    // queued before this is called.
    static void Click(ui::Form& f, const char* n) { f.Ctl<QPushButton>(n)->click(); }
};

// ------------------------------------------------------------------ receipt from invoices

TEST_F(RecibosFacturas, PendingInvoicesOfAYearOfOneClientOrAll) {
    // Of this year's five invoices, 12, 13 and 16 stay pending. The one from 2020 gives a second
    // yearly database, which must stay out of the list until that year is typed.
    Invoice(kHoy, 12, "Ana", 100.5);
    Invoice(kHoy, 13, "Luis", 20);
    Invoice(kHoy, 14, "Ana", 7, "Alb 3");      // passed on
    Invoice(kHoy, 15, "Ana", 8, "");           // its document was deleted: still counts as passed on
    Invoice(kHoy, 16, "O'Neill", 9);
    Invoice(2020, 3, "Ana", 1);
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuAgRec");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    FrmRecSer& w = frmRecSer();
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.Caption(), "Recibos en Serie.");
    EXPECT_EQ(w.Ctl<QLineEdit>("txtAno")->text(), QString::number(kHoy));
    EXPECT_EQ(Column(w.Pendientes(), 1), (QStringList{"12", "13", "16", ""})) << "an empty row ends the list";
    EXPECT_EQ(w.Pendientes()->TextMatrix(1, 4), "100.50");
    EXPECT_EQ(w.Pendientes()->TextMatrix(1, 2), "06/05/" + QString::number(kHoy));

    // One client, by the box (a quote in the name is only text).
    w.Ctl<QComboBox>("cmbClientes")->setEditText("O'Neill");
    w.Carga_Facturas();
    EXPECT_EQ(Column(w.Pendientes(), 1), (QStringList{"16", ""}));
    // A year without database, or not four digits, changes nothing.
    QLineEdit* ano = w.Ctl<QLineEdit>("txtAno");
    // No step creates a 2019 database, and "20" fails on its length. The single row 16 left by the
    // client filter has to survive both attempts.
    ano->setText("2019");
    w.Carga_Facturas();
    ano->setText("20");
    w.Carga_Facturas();
    EXPECT_EQ(Column(w.Pendientes(), 1), (QStringList{"16", ""}));
    // Typing a year with a database reloads at its last digit.
    w.Ctl<QComboBox>("cmbClientes")->setEditText("");
    ano->clear();
    for (QChar c : QString("2020")) {
        // setText does not emit textEdited, so the signal a keystroke would give is sent by hand.
        // The box goes through "2", "20" and "202" before "2020" names a year that has a database.
        ano->setText(ano->text() + c);
        emit ano->textEdited(ano->text());
    }
    EXPECT_EQ(Column(w.Pendientes(), 1), (QStringList{"3", ""}));
}

TEST_F(RecibosFacturas, InvoicesMoveOneByOneOrAllAtOnce) {
    for (int n : {1, 2, 3, 4}) Invoice(kHoy, n, "Ana", n);
    frmRecSer().Show();
    FrmRecSer& w = frmRecSer();
    ui::Grid* arriba = w.Pendientes();
    ui::Grid* abajo = w.Elegidas();
    // Row 2 is invoice 2, as the headings take row 0. Picture2 passes the current row down and
    // Picture1 passes it back up; Command4 and Command3 do the same for the whole list.
    arriba->SetRow(2);
    Click(w, "Picture2");
    EXPECT_EQ(Column(arriba, 1), (QStringList{"1", "3", "4", ""}));
    EXPECT_EQ(Column(abajo, 1), (QStringList{"2", ""}));
    // The caption row and the empty last row never move.
    arriba->SetRow(arriba->Rows() - 1);
    Click(w, "Picture2");
    EXPECT_EQ(Prompts(), QStringList{"Ha de seleccionar una línea a pasar."});
    EXPECT_EQ(Column(abajo, 1), (QStringList{"2", ""}));
    Click(w, "Command4");
    EXPECT_EQ(Column(arriba, 1), (QStringList{""}));
    EXPECT_EQ(Column(abajo, 1), (QStringList{"2", "1", "3", "4", ""})) << "after the ones already chosen, in order";
    // Row 1 below is invoice 2, the first one chosen. It goes up alone into an empty list, so when
    // the rest follow they line up behind it as 2, 1, 3, 4.
    abajo->SetRow(1);
    Click(w, "Picture1");
    EXPECT_EQ(Column(arriba, 1), (QStringList{"2", ""}));
    Click(w, "Command3");
    EXPECT_EQ(Column(arriba, 1), (QStringList{"2", "1", "3", "4", ""}));
    EXPECT_EQ(Column(abajo, 1), (QStringList{""}));
    // A reload empties the chosen list.
    Click(w, "Command4");
    w.Carga_Facturas();
    EXPECT_EQ(Column(abajo, 1), (QStringList{""}));
}

TEST_F(RecibosFacturas, ReciboFillsANewReceiptThatTheUserSaves) {
    // Only Luis has an account and payment terms on file. His invoice is the last row chosen, so
    // the receipt must take its payer, account and terms from him although the other two invoices
    // are Ana's.
    Exec("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre, CCC, [Datos Bancarios]) VALUES "
                       "('001', 'Luis', '12345678901234567890', 'Domiciliación')");
    // The three amounts add up to 1234568.19. A sum kept in single precision, or written with six
    // significant digits, would lose the cents.
    Invoice(kHoy, 12, "Ana", 1234567.89);
    Invoice(kHoy, 15, "Ana", 0.1);
    Invoice(kHoy, 18, "Luis", 0.2);
    // A stored receipt open in the receipt window is never filled over.
    recibos::Datos d;
    d.Numero = 1;
    d.Concepto = "guardado";
    d.Expedicion = QDate(kHoy, 1, 1);
    qint64 p = 0;
    ASSERT_EQ(recibos::Graba(d, 0, -1, p), recibos::Resultado::Grabado);
    // Year and ID are set before Muestra so that the window comes up on the stored receipt, as
    // Guardado confirms. The invoices must then go into a new receipt, numbered 2 because 1 is
    // taken.
    frmRec().Actualiza = true;
    frmRec().Ano_Actual = kHoy;
    frmRec().ID_Actual = 1;
    frmRec().Muestra();
    ASSERT_TRUE(frmRec().Guardado());

    frmRecSer().Show();
    FrmRecSer& w = frmRecSer();
    Click(w, "Command4");
    // The yes goes to the confirmation and the date to the request for a due date. The third
    // prompt only informs and needs no answer.
    ui::Dialogs::QueueAnswer(ui::vbYes);
    ui::Dialogs::QueueInput("30/06/" + QString::number(kHoy));
    Click(w, "Command1");
    EXPECT_EQ(Prompts(), (QStringList{"Esta acción no tendrá vuelta atrás. ¿ Está Seguro ?",
                                      "Introduzca la Fecha de Vencimiento del Recibo.",
                                      "Los datos ya han sido pasados. No se olvide de pulsar OK para guardar el Recibo."}));
    EXPECT_FALSE(w.IsLoaded()) << "the window closes";
    FrmRec& r = frmRec();
    EXPECT_FALSE(r.Guardado());
    EXPECT_FALSE(r.Actualiza);
    EXPECT_EQ(r.Ctl<QLineEdit>("txtNumero")->text(), "2");
    EXPECT_EQ(r.Ctl<QPlainTextEdit>("txtConcepto")->toPlainText(), "Facturas Nº: 12, 15, 18");
    EXPECT_EQ(r.Ctl<QLineEdit>("txtImporte")->text(), "1234568.19") << "every cent of the sum";
    EXPECT_EQ(r.Ctl<QComboBox>("cmbNombre")->currentText(), "Luis") << "the client of the last row";
    EXPECT_EQ(r.Ctl<QLineEdit>("txtCuenta")->text(), "12345678901234567890");
    EXPECT_EQ(r.Ctl<QLineEdit>("txtFPago")->text(), "Domiciliación");
    EXPECT_EQ(r.Ctl<QLineEdit>("txtLocalidad")->text(), "Toro");
    EXPECT_EQ(r.Ctl<QLineEdit>("txtVencimiento")->text(), "30/06/" + QString::number(kHoy));
    // Passing the invoices on only fills the boxes. The receipt reaches the database with cmdOk,
    // and until then the table holds just the earlier one.
    EXPECT_EQ(One(Year(kHoy), "SELECT COUNT(*) FROM Recibos").toInt(), 1) << "nothing stored yet";
    EXPECT_EQ(One(Year(kHoy), "SELECT Envio FROM GralFact WHERE Numero = 12").isNull(), true) << "invoices unmarked";

    ui::Dialogs::QueueAnswer(ui::vbNo);
    r.Ctl<QPushButton>("cmdOk")->click();
    EXPECT_EQ(One(Year(kHoy), "SELECT Concepto FROM Recibos WHERE Numero = 2").toString(), "Facturas Nº: 12, 15, 18");
    EXPECT_NEAR(One(Year(kHoy), "SELECT Importe FROM Recibos WHERE Numero = 2").toDouble(), 1234568.19, 1e-6);
    // Receipt 1 still has its own concept, so saving added a row and did not write over the
    // receipt that was open before.
    EXPECT_EQ(One(Year(kHoy), "SELECT Concepto FROM Recibos WHERE Numero = 1").toString(), "guardado");
}

// An invoice already receipted (its number in a receipt's concept, the
// receipt to its client) is shown so, and a second receipt is asked first.
TEST_F(RecibosFacturas, InvoicesWithAReceiptAreShownAndASecondOneIsAskedFirst) {
    Invoice(kHoy, 12, "Ana", 10);
    Invoice(kHoy, 15, "Ana", 20);
    Invoice(kHoy, 18, "Luis", 30);
    Invoice(kHoy, 21, "Ana", 40);
    // Receipt 7 names two invoices of Ana's. Receipt 8 names 18 but was made out to "Otro", while
    // that invoice is Luis's, so it does not count. Receipt 9 is to "ana" in small letters and
    // still matches Ana. Both wordings, "Facturas Nº:" and "Factura Nº:", are recognised.
    Exec(Year(kHoy), "INSERT INTO Recibos (Numero, Expedicion, Pagador, Importe, Concepto) VALUES "
                     "(7, ?, 'Ana', 30, 'Facturas Nº: 12, 15'), (8, ?, 'Otro', 30, 'Factura Nº: 18'), "
                     "(9, ?, 'ana', 40, 'Factura Nº: 21')",
         {QDate(kHoy, 6, 1), QDate(kHoy, 6, 1), QDate(kHoy, 6, 1)});
    frmRecSer().Show();
    FrmRecSer& w = frmRecSer();
    ui::Grid* arriba = w.Pendientes();
    EXPECT_EQ(Column(arriba, 1), (QStringList{"12", "15", "18", "21", ""}));
    EXPECT_EQ(Column(arriba, 0), (QStringList{"R", "R", "", "R", ""})) << "18's receipt is another payer's";
    // 15 stands second in the concept "Facturas Nº: 12, 15", so the search has to look past the
    // first number.
    EXPECT_EQ(w.Recibo_De("15", "Ana"), 7);
    Click(w, "Command4");
    EXPECT_EQ(Column(w.Elegidas(), 0), (QStringList{"R", "R", "", "R", ""})) << "the mark moves with its row";

    // One answer is enough: a no to the question about second receipts ends the action before the
    // usual confirmation is reached.
    ui::Dialogs::QueueAnswer(ui::vbNo);
    Click(w, "Command1");
    ASSERT_EQ(Prompts().size(), 1);
    EXPECT_EQ(Prompts()[0].toStdString(),
              "Ya tienen recibo las facturas: 12 (recibo 7), 15 (recibo 7), 21 (recibo 9). Un segundo recibo las "
              "cobraría dos veces. ¿ Desea hacer otro recibo de ellas ?");
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_FALSE(frmRec().IsLoaded()) << "nothing was passed on";

    // Without the receipted ones, no such question.
    for (int i = 0; i < 3; ++i) {
        // Sends back all but 18. The list starts as 12, 15, 18, 21: the first two passes move row
        // 1, which is 12 and then 15; by the third, 18 has come up to row 1, so row 2, invoice 21,
        // is moved instead.
        w.Elegidas()->SetRow(w.Elegidas()->TextMatrix(1, 1) == "18" ? 2 : 1);
        Click(w, "Picture1");
    }
    EXPECT_EQ(Column(w.Elegidas(), 1), (QStringList{"18", ""}));
    ui::Dialogs::ClearShown();
    ui::Dialogs::QueueAnswer(ui::vbYes);
    ui::Dialogs::QueueInput("");
    Click(w, "Command1");
    EXPECT_EQ(Prompts().first(), "Esta acción no tendrá vuelta atrás. ¿ Está Seguro ?");
    // The plural prefix is used even for a single invoice.
    EXPECT_EQ(frmRec().Ctl<QPlainTextEdit>("txtConcepto")->toPlainText(), "Facturas Nº: 18");
}

TEST_F(RecibosFacturas, ReciboWithNothingChosenOrTooManyInvoices) {
    // Four-digit numbers make the concept too long: 13 characters of prefix, 45 times 4 digits and
    // 44 separators of 2 come to 281. The refusal comes before any question, so no answer is
    // queued for it.
    for (int n = 1000; n < 1045; ++n) Invoice(kHoy, n, "Ana", 1);
    frmRecSer().Show();
    FrmRecSer& w = frmRecSer();
    Click(w, "Command4");
    Click(w, "Command1");
    ASSERT_EQ(Prompts().size(), 1);
    EXPECT_TRUE(Prompts()[0].contains("no caben en el concepto")) << "45 numbers pass 255 characters";
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_FALSE(frmRec().IsLoaded());

    // Nothing chosen: both questions, then an empty receipt with the prefix alone.
    Click(w, "Command3");
    ui::Dialogs::ClearShown();
    ui::Dialogs::QueueAnswer(ui::vbYes);
    // Cancelling the request for a due date does not stop the action: the third prompt still
    // appears and the receipt is still filled.
    ui::Dialogs::QueueInputCancel();
    Click(w, "Command1");
    EXPECT_EQ(Prompts().size(), 3);
    EXPECT_EQ(frmRec().Ctl<QPlainTextEdit>("txtConcepto")->toPlainText(), "Facturas Nº: ");
    EXPECT_EQ(frmRec().Ctl<QLineEdit>("txtImporte")->text(), "0");
    // No to the question: nothing handed over.
    frmRec().Close();
    // The window closed itself after passing its data on, so it is shown again. The receipt window
    // was closed first, so that finding it unloaded afterwards proves the no was obeyed.
    frmRecSer().Show();
    ui::Dialogs::QueueAnswer(ui::vbNo);
    Click(frmRecSer(), "Command1");
    EXPECT_FALSE(frmRec().IsLoaded());
    EXPECT_TRUE(frmRecSer().IsLoaded());
}

// ------------------------------------------------------------------ the earlier locator

TEST_F(RecibosFacturas, EarlierLocatorListsAPeriodAcrossYears) {
    // Number 9 is stored before 2, and 4 before 3, so the order expected below cannot come from
    // the order of insertion. Receipt 2 falls on the first day of the period and 4 on the last,
    // which tests both ends.
    Receipt(2023, 9, QDate(2023, 12, 20), "Ana", 12.5);
    Receipt(2023, 2, QDate(2023, 12, 15), "O'Neill", 100);
    Receipt(2023, 1, QDate(2023, 11, 30), "Ana", 5);            // before the period
    Receipt(2024, 4, QDate(2024, 1, 15), "Ana", 7.25);          // last day included
    Receipt(2024, 3, QVariant(), QVariant(), 3);                 // no date, no payer: listed
    Receipt(2024, 8, QDate(2024, 1, 16), "Ana", 1);
    FrmLocRecsAnt& l = frmLocRecsAnt();
    l.Show();
    EXPECT_EQ(l.Caption(), "Localización de Recibos");
    l.Ctl<QLineEdit>("txtFecha_Inicio")->setText("15/12/2023");
    l.Ctl<QLineEdit>("txtFecha_Fin")->setText("15/01/2024");
    Click(l, "Command1");
    ui::Grid* g = l.Rejilla();
    EXPECT_EQ(Column(g, 1), (QStringList{"2", "9", "3", "4"})) << "year after year, each in number order";
    EXPECT_EQ(Column(g, 2), (QStringList{"O'Neill", "Ana", "", "Ana"}));
    EXPECT_EQ(Column(g, 3), (QStringList{"15/12/2023", "20/12/2023", "", "15/01/2024"}));
    EXPECT_EQ(Column(g, 4), (QStringList{"100", "12.5", "3", "7.25"}));
    // Row 3 is the receipt without a date, so its year can only come from the database it was read
    // from.
    EXPECT_EQ(l.Ano_Fila(3), 2024) << "the row keeps the year it was read from";
    EXPECT_EQ(g->Row(), 4) << "the last row listed is current";
    // Bands alternate and carry on into the next search.
    g->SetRow(1); g->SetCol(1);
    // The colour is read from the current cell, so row and column have to be set before each
    // reading.
    const int primera = g->CellBackColor();
    g->SetRow(2);
    EXPECT_NE(g->CellBackColor(), primera);

    // Naming a client also drops receipt 3, which has no payer and was listed only while the
    // client box was empty. The new result replaces the old rows.
    l.Ctl<QComboBox>("cmbClientes")->setEditText("O'Neill");
    Click(l, "Command1");
    EXPECT_EQ(Column(g, 1), (QStringList{"2"}));

    // The date checks.
    struct Case { const char* inicio; const char* fin; const char* message; };
    // Each row spoils one date and leaves the other valid, so the message can only be about that
    // box. 31/2/2024 is written like a date, but February has no such day.
    const Case cases[] = {{"", "1/1/2024", "La Fecha Inicial es obligatoria."},
                          {"1/1/2024", "", "La Fecha Final es obligatoria."},
                          {"31/2/2024", "1/3/2024", "La Fecha Inicial es incorrecta."},
                          {"1/1/2024", "x", "La Fecha Final es incorrecta."}};
    for (const Case& c : cases) {
        ui::Dialogs::ClearShown();
        l.Ctl<QLineEdit>("txtFecha_Inicio")->setText(c.inicio);
        l.Ctl<QLineEdit>("txtFecha_Fin")->setText(c.fin);
        Click(l, "Command1");
        EXPECT_EQ(Prompts(), QStringList{c.message});
    }
}

TEST_F(RecibosFacturas, EarlierLocatorOpensAndDeletesInTheRowsYear) {
    // The same number 5 exists in both years, so a number alone does not identify a receipt.
    // Opening or deleting by number in the wrong database would bring up or remove the other
    // client's.
    Receipt(2023, 5, QDate(2023, 12, 20), "Ana", 1);
    Receipt(2024, 5, QDate(2024, 1, 2), "Luis", 2);
    Receipt(2024, 6, QVariant(), "Sin fecha", 3);
    FrmLocRecsAnt& l = frmLocRecsAnt();
    l.Show();
    l.Ctl<QLineEdit>("txtFecha_Inicio")->setText("1/12/2023");
    l.Ctl<QLineEdit>("txtFecha_Fin")->setText("31/1/2024");
    Click(l, "Command1");
    ui::Grid* g = l.Rejilla();
    ASSERT_EQ(Column(g, 1), (QStringList{"5", "5", "6"}));

    // A receipt without issue date opens from the year it was read from.
    g->SetRow(3);
    Click(l, "Command3");
    ASSERT_TRUE(frmRec().IsLoaded());
    EXPECT_TRUE(frmRec().Guardado());
    EXPECT_EQ(frmRec().Ctl<QComboBox>("cmbNombre")->currentText(), "Sin fecha");
    g->SetRow(2);
    Click(l, "Command3");
    EXPECT_EQ(frmRec().Ctl<QComboBox>("cmbNombre")->currentText(), "Luis");
    // Enter on a button presses it.
    frmRec().Close();
    // The receipt window was closed just before, so finding it loaded after the key press shows
    // that Enter opened it.
    g->SetRow(3);
    auto* consultar = l.Ctl<QPushButton>("Command3");
    consultar->setFocus();
    QTest::keyClick(consultar, Qt::Key_Return);
    ASSERT_TRUE(frmRec().IsLoaded());
    EXPECT_EQ(frmRec().Ctl<QComboBox>("cmbNombre")->currentText(), "Sin fecha");

    // Deleting: refused without position 10, asked, done in the row's year only.
    Basico::Perfil_Actual = "1111111110";
    // The tenth and last character of the profile is the zero. The refusal comes before the
    // question, so no answer is queued.
    g->SetRow(1);
    Click(l, "Command2");
    EXPECT_TRUE(Prompts().last().contains("No tiene permiso"));
    Basico::Perfil_Actual.clear();
    g->SetRow(1);
    ui::Dialogs::QueueAnswer(ui::vbNo);
    Click(l, "Command2");
    EXPECT_EQ(Prompts().last(), "¿Está seguro de eliminar el recibo seleccionado?");
    EXPECT_EQ(One("2023.mdb", "SELECT COUNT(*) FROM Recibos").toInt(), 1);
    g->SetRow(1);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    Click(l, "Command2");
    EXPECT_EQ(One("2023.mdb", "SELECT COUNT(*) FROM Recibos").toInt(), 0);
    // The other receipt 5, from 2024, must still be there: the deletion went by the row's year as
    // well as its number.
    EXPECT_EQ(One("2024.mdb", "SELECT COUNT(*) FROM Recibos WHERE Numero = 5").toInt(), 1);
    EXPECT_EQ(Column(g, 1), (QStringList{"5", "6"})) << "searched again";
    // The heading row: nothing to open or delete.
    g->SetRows(1);
    ui::Dialogs::ClearShown();
    Click(l, "Command2");
    Click(l, "Command3");
    EXPECT_EQ(Prompts(), (QStringList{"Ha de seleccionar el recibo a eliminar.",
                                      "Ha de seleccionar el recibo a consultar o modificar."}));
}

TEST_F(RecibosFacturas, EarlierLocatorPrintsTitleFiltersAndList) {
    Receipt(2024, 5, QDate(2024, 1, 2), "Luis", 2);
    FrmLocRecsAnt& l = frmLocRecsAnt();
    l.Show();
    l.Ctl<QComboBox>("cmbClientes")->setEditText("Luis");
    l.Ctl<QLineEdit>("txtFecha_Inicio")->setText("1/1/2024");
    l.Ctl<QLineEdit>("txtFecha_Fin")->setText("31/1/2024");
    Click(l, "Command1");
    auto* list = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
    list->addItem("Impresora de pruebas");
    list->setCurrentIndex(list->count() - 1);
    // The recorder is put in place before the print button is pressed, so that it receives the
    // document and its texts can be read back.
    print::Recorder& rec = print::UseRecorder();
    Click(l, "Command6");
    EXPECT_EQ(rec.EndedDocuments(), 1);
    QStringList t;
    // The checks below look for whole entries of the list, not parts of them, so padding around a
    // printed text would make them miss.
    for (const QString& x : rec.Texts()) t << x.trimmed();
    const QString titulo = "Garvendo - Localización de Recibos - " + QDate::currentDate().toString("dd/MM/yyyy") +
                           " - Pág. 1";
    EXPECT_TRUE(t.contains(titulo)) << t.join(" | ").toStdString();
    // The filter dates are printed as they were typed, 1/1/2024, while the receipt's own date is
    // printed in full as 02/01/2024.
    for (const char* s : {"Cliente:", "Luis", "Fecha Inicio de Emisión:", "1/1/2024", "Fecha Final de Emisión:",
                          "31/1/2024", "Num.", "Pagador", "02/01/2024"})
        EXPECT_TRUE(t.contains(s)) << s;
    EXPECT_EQ(l.Rejilla()->Row(), 1) << "the selection stays";
}

}  // namespace
