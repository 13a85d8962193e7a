// Receipts: the receipt window as a user drives it (menu, keys, checks,
// numbers, years, deletion, rights), the receipt service's transaction, the
// printout on the recorder and on PDF, the two lookups, and the printing of
// a number range.
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "data/Instalacion.h"
#include "data/PuestaAlDia.h"
#include "data/Recibos.h"
#include "money/frmConfRec.h"
#include "money/frmIRecSer.h"
#include "money/frmRec.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "shell/mdDiseno.h"
#include "support/OtroPuesto.h"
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
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

namespace {

// Both values are taken from the clock once, before any test runs. kHoy gives the yearly database
// a receipt issued today belongs to, and kHoyTexto is the text expected in the issue date box, so
// the tests hold in whatever year they run.
const int kHoy = QDate::currentDate().year();
const QString kHoyTexto = QDate::currentDate().toString("dd/MM/yyyy");

// Each test drives the shared windows reached through W(), frmIRecSer() and MDIPrinc(), then reads
// the result back from the database files with its own short-lived connections. Ventas.mdb holds
// the clients and the receipt counter, and the receipts sit in one database per year. The windows,
// the dialog recorder and the profile string are shared between tests, so SetUp and TearDown have
// to bring them back to a known state.
class Recibos : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        Basico::Perfil_Actual.clear();
        db::Database v = Ventas();
        // Each entry is a column name followed by its type. The part before the first blank, "CCC"
        // out of "CCC VARCHAR(20)", is looked up in Clientes, and the whole entry goes into the
        // ALTER TABLE only when the column is missing, as adding an existing column would fail.
        for (const char* c : {"CCC VARCHAR(20)", "Banco VARCHAR(50)"}) {
            const QString col = QString(c).section(' ', 0, 0);
            if (!v.FieldExists("Clientes", col)) {
                ASSERT_TRUE(v.Execute(QString("ALTER TABLE Clientes ADD COLUMN ") + c));
            }
        }
        v.Close();
        // The counter row is removed, not set to 0, so every test starts from a shop that has
        // never issued a receipt. Tests that need a counter either let a save create it or update
        // it after storing receipts.
        Ventas_("DELETE FROM Contadores WHERE Nombre_Form = 'Recibos'");
        // The first line is the default place of issue and the other three are the issuer's lines
        // on the printout. The place has quotes and a comma inside them, so code that cut the line
        // at the comma would show "Zamora" instead of "Zamora, Capital".
        ASSERT_TRUE(files::WriteLines(PathOf("ConfImpRec.ini"),
                                      {"\"Zamora, Capital\"", "Talleres Duero S.L.", "Av. Galicia 12", "B49000000"}));
        ui::Dialogs::Reset();
    }
    // Closing a window does not by itself undo what a test put in its public fields. Actualiza and
    // ID_Actual go back to true and -1 here; otherwise a test that switched Actualiza off would
    // leave the next one with typed numbers that load nothing.
    void TearDown() override {
        frmRec().Close();
        frmIRecSer().Close();
        frmRec().Actualiza = true;
        frmRec().ID_Actual = -1;
        if (MDIPrinc().IsLoaded()) MDIPrinc().Close();
        Basico::Perfil_Actual.clear();
        TestEnv::TearDown();
    }

    db::Database Ventas() { return db::Database::Open(PathOf("Ventas.mdb")); }
    // A failed ASSERT leaves only this helper, not the test that called it. The failure is
    // recorded with the statement and the database error, and the test goes on, so a later
    // mismatch may just follow from this one.
    void Ventas_(const QString& sql, const QVariantList& p = {}) {
        db::Database d = Ventas();
        ASSERT_TRUE(d.Execute(sql, p)) << sql.toStdString() << " " << db::Err::Description().toStdString();
        d.Close();
    }
    // The database is opened and closed around every single query. No connection of the test stays
    // open between checks, so none can get in the way of the window's own writes.
    QVariant One(const QString& sql, const QString& file = "Ventas.mdb", const QVariantList& p = {}) {
        db::Database d = db::Database::Open(PathOf(file));
        const QVariant v = d.Scalar(sql, p);
        d.Close();
        return v;
    }
    qint64 Contador() {
        return One("SELECT Contador FROM Contadores WHERE Nombre_Form = 'Recibos'").toLongLong();
    }
    static QString Year(int y) { return QString::number(y) + ".mdb"; }
    // One stored receipt, with the yearly database created as a user would get it.
    void Stored(int year, qint64 numero, const QString& concepto, double importe = 10,
                const QVariant& cuenta = QVariant(), const QVariant& pagador = QVariant()) {
        recibos::Datos d;
        d.Numero = numero;
        d.Concepto = concepto;
        d.Importe = importe;
        // The issue date is 4 March of the given year, which also decides the database the receipt
        // goes to. Tests that load such a receipt expect "04/03/" and the year in the date box.
        d.Expedicion = QDate(year, 3, 4);
        d.Cuenta = cuenta.toString();
        d.Pagador = pagador.toString();
        d.Localidad = "Toro";
        // Graba writes the number it proposes or takes into this last argument. The 0 and -1
        // before it are what these tests pass whenever the receipt is a new one and replaces no
        // stored row.
        qint64 p = 0;
        ASSERT_EQ(recibos::Graba(d, 0, -1, p), recibos::Resultado::Grabado) << db::Err::Description().toStdString();
    }
    // The client's code is the first three letters of the name, so clients of one test should
    // differ within those letters. The address must bring exactly five values, street, town,
    // postal code, province and DNI, to complete the ten placeholders; the default is five nulls.
    void Client(const QString& nombre, const QVariant& fpago, const QVariant& banco, const QVariant& ccc,
                const QVariantList& direccion = QVariantList(5)) {
        Ventas_("INSERT INTO Clientes (Codigo, Nombre, [Datos Bancarios], Banco, CCC, Calle, Población, CPostal, "
                "Provincia, DNI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                QVariantList{nombre.left(3), nombre, fpago, banco, ccc} + direccion);
    }

    static FrmRec& W() { return frmRec(); }
    static QLineEdit* E(const char* n) { return W().Ctl<QLineEdit>(n); }
    static QPlainTextEdit* Concepto() { return W().Ctl<QPlainTextEdit>("txtConcepto"); }
    static QComboBox* Pagador() { return W().Ctl<QComboBox>("cmbNombre"); }
    static void Click(const char* n) { W().Ctl<QPushButton>(n)->click(); }
    // Focus can only be given inside an active window, and showing and activating take effect
    // through events. Processing them here means the calls that follow find the form ready for
    // keys.
    static void Activate(ui::Form& f) {
        QWidget* win = f.Widget()->window();
        win->show();
        win->activateWindow();
        QApplication::processEvents();
    }
    // Much of the window's work is done when a box loses the focus: a number is looked up, an
    // amount formatted, an account filled in. Calling this for another box is therefore how a test
    // leaves the current one, and the events are processed so that work is finished on return.
    static void Focus(QWidget* w) {
        if (!w->window()->isActiveWindow()) {
            w->window()->show();
            w->window()->activateWindow();
        }
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // One full keystroke to whatever has the focus. As on a real keyboard, the release goes to the
    // widget focused after the press, which need not be the one that got the press; the Enter test
    // depends on this, since OK runs on the release.
    static void Key(int key) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        // The press goes through the main window's shortcuts first (F6 is
        // also its key for a new repair order).
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? "\r" : QString());
        QApplication::sendEvent(target, &press);
        QWidget* after = QApplication::focusWidget() ? QApplication::focusWidget() : target;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(after, &release);
    }
    // Sets the texts directly, without typing or moving the focus, so nothing that happens on
    // leaving a box is triggered. The number, dates, account and payment method keep their
    // contents, while leaving out the payer empties that box.
    static void Fill(const QString& importe, const QString& concepto, const QString& pagador = QString()) {
        E("txtImporte")->setText(importe);
        Concepto()->setPlainText(concepto);
        Pagador()->setEditText(pagador);
    }
    // The messages shown since the last Reset or ClearShown, oldest first. Tests that count them
    // or compare the whole list must clear them before the step they are checking.
    static QStringList Prompts() {
        QStringList out;
        for (const ui::ShownMessage& m : ui::Dialogs::Shown()) out << m.prompt;
        return out;
    }
    static void OpenFromMenu() {
        QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuRecs");
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        ASSERT_TRUE(W().IsLoaded());
        Activate(W());
    }
    // The main window's printer choice names no installed printer, so the
    // output the test installs stays.
    static void KeepTestPrinter() {
        // The new entry is added at the end and selected by its index. Each test that uses this
        // calls it before installing its recorder or PDF output, so the change of selection is
        // already over when the test output is put in place.
        auto* list = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
        list->addItem("Impresora de pruebas");
        list->setCurrentIndex(list->count() - 1);
    }
    // The year and the number must both be set before Muestra, which loads what they point to. A
    // number of -1 asks for a new receipt instead, and Actualiza is put back to true so typed
    // numbers load receipts again.
    static void ShowStored(int year, long numero) {
        W().Actualiza = true;
        W().Ano_Actual = year;
        W().ID_Actual = numero;
        W().Muestra();
    }
};

// ------------------------------------------------------------------ the window, as a user drives it

TEST_F(Recibos, MenuOpensANewReceiptAndF6StoresItInItsYear) {
    OpenFromMenu();
    EXPECT_EQ(W().Caption(), "Recibos");
    EXPECT_EQ(E("txtNumero")->text(), "1") << "no counter row: numbering starts at 1, never 0";
    EXPECT_EQ(E("txtExpedicion")->text(), kHoyTexto);
    EXPECT_EQ(E("txtLocalidad")->text(), "Zamora, Capital") << "first item of ConfImpRec.ini, quotes removed";
    // isVisibleTo asks whether the button would be seen if the form were shown, so the result
    // depends on the button's own state and not on the window's. A new receipt offers the button
    // to start afresh but not the one to delete.
    EXPECT_TRUE(W().Ctl<QPushButton>("butRestaurar")->isVisibleTo(W().Widget()));
    EXPECT_FALSE(W().Ctl<QPushButton>("butEliminar")->isVisibleTo(W().Widget()));

    // An amount typed with a third decimal and F6 pressed in its box.
    Fill("12,505", "Reparación de frenos\nmano de obra", "Ana Pérez");
    E("txtVencimiento")->setText("30/06/" + QString::number(kHoy));
    Focus(E("txtImporte"));
    // The answer has to be queued before the key is sent, because the question comes up inside the
    // handling of that key. The same order holds wherever a test expects a question.
    ui::Dialogs::QueueAnswer(ui::vbNo);   // not printed: offered once
    Key(Qt::Key_F6);
    EXPECT_EQ(Prompts(), QStringList{"El recibo no fue impreso, ¿ Desea Imprimirlo ahora ?"});

    EXPECT_EQ(One("SELECT COUNT(*) FROM Recibos", Year(kHoy)).toInt(), 1);
    // The third decimal is a 5, so cutting 12,505 would give 12.50 and rounding gives 12.51. F6
    // was pressed with the focus still in the amount box, so the save must round by itself and not
    // wait for the box to be left.
    EXPECT_DOUBLE_EQ(One("SELECT Importe FROM Recibos WHERE Numero = 1", Year(kHoy)).toDouble(), 12.51)
        << "a decimal comma is read as decimals, stored as leaving the box shows it";
    EXPECT_EQ(One("SELECT Concepto FROM Recibos WHERE Numero = 1", Year(kHoy)).toString(),
              "Reparación de frenos\nmano de obra");
    EXPECT_EQ(One("SELECT Pagador FROM Recibos WHERE Numero = 1", Year(kHoy)).toString(), "Ana Pérez");
    EXPECT_TRUE(One("SELECT Cuenta FROM Recibos WHERE Numero = 1", Year(kHoy)).isNull()) << "empty stays Null";
    EXPECT_EQ(Contador(), 1);
    EXPECT_EQ(E("txtNumero")->text(), "2") << "a new receipt follows";
    EXPECT_TRUE(Concepto()->toPlainText().isEmpty());

    // The menu again while the window is open: brought forward as it is.
    E("txtImporte")->setText("5");
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuRecs");
    item->trigger();
    EXPECT_EQ(E("txtImporte")->text(), "5");
    // Code 27 of the picture bars reaches the same window.
    W().Close();
    EXPECT_TRUE(mdDiseno::Opcion_Disponible(27));
    mdDiseno::Ejecuta_Opcion(27);
    EXPECT_TRUE(W().IsLoaded());
    // Still 2 after closing and opening again. The number shown is only a proposal and the counter
    // stays at 1 until a receipt is saved, so an abandoned window leaves no gap.
    EXPECT_EQ(E("txtNumero")->text(), "2");
}

// The amount is stored, printed and written in words: one that is no amount,
// or too big to keep its cents, is said before anything is asked or stored.
TEST_F(Recibos, AnAmountThatCannotBeStoredIsSaidAndNothingIsStoredOrPrinted) {
    OpenFromMenu();
    KeepTestPrinter();
    print::Recorder& rec = print::UseRecorder();
    // Each text fails in its own way: letters, a currency sign after a good amount, a number a
    // double can hold but not to the cent, and two decimal commas. Reading only the valid
    // beginning would let the second and fourth through as 12.50 and 12.5.
    for (const char* importe : {"abc", "12,50 €", "1e308", "12,5,3"}) {
        SCOPED_TRACE(importe);
        Fill(importe, "Reparación de frenos", "Ana Pérez");
        ui::Dialogs::ClearShown();
        Focus(E("txtImporte"));
        Key(Qt::Key_F6);
        ASSERT_EQ(Prompts().size(), 1) << "no print question";
        EXPECT_TRUE(Prompts()[0].startsWith(QString("El importe: \"%1\" ").arg(QString::fromUtf8(importe))))
            << Prompts()[0].toStdString();
        EXPECT_EQ(QApplication::focusWidget(), E("txtImporte"));
        EXPECT_EQ(E("txtImporte")->text(), QString::fromUtf8(importe)) << "the window keeps what was typed";
        // Printed neither in figures nor in words.
        ui::Dialogs::ClearShown();
        // Printing must refuse the amount just as saving does, with the same message and before a
        // document is begun. Impreso has to stay false, or a later save would take the receipt as
        // already printed and not offer to print it.
        Click("Command26");
        ASSERT_EQ(Prompts().size(), 1);
        EXPECT_TRUE(Prompts()[0].startsWith(QString("El importe: \"%1\" ").arg(QString::fromUtf8(importe))))
            << Prompts()[0].toStdString();
        EXPECT_EQ(rec.EndedDocuments(), 0);
        EXPECT_FALSE(W().Impreso());
    }
    EXPECT_EQ(One("SELECT COUNT(*) FROM Recibos", Year(kHoy)).toInt(), 0);
    EXPECT_EQ(E("txtNumero")->text(), "1");
}

TEST_F(Recibos, TheSixChecksInTheirOrder) {
    struct Case {
        const char* numero; const char* expedicion; const char* vencimiento; const char* concepto;
        const char* message;
    };
    // Each row breaks a single rule and leaves the others satisfied, so exactly one message is
    // due. An empty due date is allowed, as the rows about the number show, but 31 February is
    // not. The last three rows try a letter after a digit, zero, and a number above 2147483647,
    // the highest a Long column holds.
    const Case cases[] = {
        {"5", "01/02/2024", "", "", "El Concepto es obligatorio."},
        {"5", "01/02/2024", "31/02/2024", "x", "La Fecha de vencimiento no es válida."},
        {"5", "", "28/02/2024", "x", "La fecha de expedición es obligatoria."},
        {"5", "32/01/2024", "", "x", "La Fecha de expedición no es válida."},
        {"", "01/02/2024", "28/02/2024", "x", "El número es obligatorio."},
        {"5a", "01/02/2024", "", "x", "El número no es válido."},
        {"0", "01/02/2024", "", "x", "El número no es válido."},
        {"99999999999", "01/02/2024", "", "x", "El número no es válido."},
    };
    OpenFromMenu();
    W().Actualiza = false;   // typed numbers stay
    for (const Case& c : cases) {
        ui::Dialogs::ClearShown();
        E("txtNumero")->setText(c.numero);
        E("txtExpedicion")->setText(c.expedicion);
        E("txtVencimiento")->setText(c.vencimiento);
        Concepto()->setPlainText(c.concepto);
        Focus(E("txtImporte"));
        Click("cmdOk");
        ASSERT_EQ(Prompts().size(), 1) << c.message;
        EXPECT_EQ(Prompts()[0], c.message);
        // The style may carry other flags besides the icon, so only the exclamation bits are
        // compared.
        EXPECT_EQ(ui::Dialogs::Shown()[0].style & ui::vbExclamation, ui::vbExclamation);
        EXPECT_EQ(QApplication::focusWidget(), E("txtNumero")) << c.message;
        EXPECT_EQ(Concepto()->toPlainText(), c.concepto) << "the window keeps what was typed";
    }
    EXPECT_FALSE(QFile::exists(PathOf("2024.mdb"))) << "nothing stored";
}

TEST_F(Recibos, EnterWalksTheFieldsAndRunsOkOnRelease) {
    OpenFromMenu();
    Focus(E("txtNumero"));
    // Enter in the number field moves on, and its release runs OK: the
    // concept is still empty.
    Key(Qt::Key_Return);
    EXPECT_EQ(Prompts(), QStringList{"El Concepto es obligatorio."});
    EXPECT_EQ(QApplication::focusWidget(), E("txtNumero"));
    // The walk, one press at a time.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    const char* walk[] = {"txtLocalidad", "txtImporte", "txtExpedicion", "txtVencimiento"};
    QApplication::sendEvent(E("txtNumero"), &press);
    for (const char* n : walk) {
        EXPECT_EQ(QApplication::focusWidget(), E(n));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    EXPECT_EQ(QApplication::focusWidget(), Concepto());
    // Enter in the account field stores the receipt after the checks.
    Fill("30", "Cambio de aceite", "Luis");
    Focus(E("txtCuenta"));
    E("txtCuenta")->setText("ES12");
    ui::Dialogs::ClearShown();
    ui::Dialogs::QueueAnswer(ui::vbNo);
    // The press saves and a new, empty receipt takes the window, so the release arrives there. If
    // that release ran OK as well, the message about the missing concept would follow the print
    // question in the list compared below.
    Key(Qt::Key_Return);
    EXPECT_EQ(One("SELECT Cuenta FROM Recibos WHERE Numero = 1", Year(kHoy)).toString(), "ES12");
    EXPECT_EQ(Prompts(), QStringList{"El recibo no fue impreso, ¿ Desea Imprimirlo ahora ?"})
        << "one save, no second OK on the new receipt";
    // Esc closes without saving.
    Fill("1", "sin grabar");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(W().IsLoaded());
    EXPECT_EQ(One("SELECT COUNT(*) FROM Recibos", Year(kHoy)).toInt(), 1);
}

// The amount typed shows the currency's decimals, to the right, once the
// clerk leaves it with Tab, and so does a stored receipt shown again; Tab
// walks on to the payment method, lit like every box; after the question
// of the printout the next receipt has only its focused box lit.
TEST_F(Recibos, TabFormatsTheAmountAndReachesThePaymentMethodLitAlone) {
    // Lists the edit boxes whose background is the highlight colour. The payer's edit is a child
    // of the combo box, so it is reported under the combo's name, and the list is sorted so the
    // order of the child widgets does not matter.
    const auto lit = [] {
        QStringList out;
        for (QWidget* w : W().Widget()->findChildren<QWidget*>())
            if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) &&
                w->palette().color(QPalette::Base) == QColor(0xFF, 0xFF, 0x80))
                out << (w->parentWidget() == Pagador() ? QString("cmbNombre") : w->objectName());
        out.sort();
        return out;
    };
    OpenFromMenu();
    E("txtImporte")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // The amount is typed key by key and left with a real Tab, as the formatting belongs to
    // leaving the box. In "1.234,5" the point groups thousands and the comma marks decimals, so
    // the box must end up with 1234.50 and not 1.23.
    QTest::keyClicks(E("txtImporte"), "1.234,5");
    QTest::keyClick(E("txtImporte"), Qt::Key_Tab);
    EXPECT_EQ(E("txtImporte")->text(), "1234.50");
    EXPECT_TRUE(E("txtImporte")->alignment() & Qt::AlignRight);
    // From the payer on: the account, then the payment method.
    Pagador()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QStringList walk;
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(walk, QStringList({"txtCuenta", "txtFPago"}));
    EXPECT_EQ(lit(), QStringList{"txtFPago"});
    // Stored from the payer box, answering the printout question.
    Concepto()->setPlainText("Cambio de aceite");
    // The save starts from the payer box because the question takes the focus away and gives it
    // back. The highlight must not remain on that box once the new receipt has put the focus in
    // the number.
    Pagador()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ui::Dialogs::QueueAnswer(ui::vbNo);
    Key(Qt::Key_F6);
    QApplication::processEvents();
    ASSERT_EQ(One("SELECT Importe FROM Recibos WHERE Numero = 1", Year(kHoy)).toDouble(), 1234.5);
    EXPECT_EQ(QApplication::focusWidget(), E("txtNumero"));
    EXPECT_EQ(lit(), QStringList{"txtNumero"}) << "the payer box left for the question is not lit";
    ShowStored(kHoy, 1);
    EXPECT_EQ(E("txtImporte")->text(), "1234.50");
}

// A stored receipt shows its long place, payer and account from their start.
TEST_F(Recibos, AStoredReceiptShowsItsTextsFromTheirStart) {
    recibos::Datos d;
    d.Numero = 7;
    d.Concepto = "Revisión";
    d.Importe = 10;
    d.Expedicion = QDate(kHoy, 3, 4);
    d.Localidad = QString::fromUtf8("San Sebastián de los Reyes del Monte Alto");
    d.Pagador = QString::fromUtf8("Distribuciones y Talleres Mecánicos del Noroeste Peninsular S.L.");
    d.Cuenta = "Banco Pequeña Empresa:  ES12 3456 78 9012345678";
    d.FPago = "Recibo domiciliado a noventa días fecha factura";
    qint64 p = 0;
    ASSERT_EQ(recibos::Graba(d, 0, -1, p), recibos::Resultado::Grabado) << db::Err::Description().toStdString();
    OpenFromMenu();
    ShowStored(kHoy, 7);
    ASSERT_EQ(E("txtLocalidad")->text(), d.Localidad);
    // A QLineEdit scrolls to keep its cursor in view, and setText leaves the cursor at the end, so
    // a long text would show only its tail. The cursor at 0 is what brings the beginning into
    // sight.
    for (QLineEdit* e : {E("txtLocalidad"), E("txtCuenta"), E("txtFPago"), Pagador()->lineEdit()})
        EXPECT_EQ(e->cursorPosition(), 0) << e->text().toStdString();
}

TEST_F(Recibos, TypingOrSteppingANumberLoadsThatReceipt) {
    Stored(kHoy, 1, "uno", 10, "ES00 1111", "Ana");
    Stored(kHoy, 2, "dos", 20.5);
    Ventas_("UPDATE Contadores SET Contador = 2 WHERE Nombre_Form = 'Recibos'");
    OpenFromMenu();
    EXPECT_EQ(E("txtNumero")->text(), "3");
    Focus(E("txtNumero"));
    // Setting the text loads nothing yet. The receipt is looked up when the focus leaves the
    // number box, on the next line.
    E("txtNumero")->setText("1");
    Focus(E("txtLocalidad"));
    EXPECT_EQ(Concepto()->toPlainText(), "uno");
    EXPECT_EQ(Pagador()->currentText(), "Ana");
    EXPECT_EQ(E("txtCuenta")->text(), "ES00 1111");
    EXPECT_EQ(E("txtExpedicion")->text(), "04/03/" + QString::number(kHoy));
    EXPECT_TRUE(W().Guardado());
    EXPECT_TRUE(W().Ctl<QPushButton>("butEliminar")->isVisibleTo(W().Widget()));

    // The stepper: down from 1 goes to 0 (none) and a new receipt; up steps on.
    QScrollBar* s = W().Ctl<QScrollBar>("VScroll1");
    s->setValue(1);   // up arrow
    EXPECT_EQ(Concepto()->toPlainText(), "dos");
    EXPECT_EQ(s->value(), 2);
    s->setValue(1);
    EXPECT_FALSE(W().Guardado()) << "past the highest: a fresh new receipt";
    EXPECT_EQ(E("txtNumero")->text(), "3");
    s->setValue(3);   // down arrow
    EXPECT_EQ(Concepto()->toPlainText(), "dos");

    // A number that has no receipt: the next number, everything emptied.
    Focus(E("txtNumero"));
    // 77 is not kept as the number of a new receipt. With Actualiza on, a number without a receipt
    // gives a fresh one with the next number, 3, and clears the fields loaded before.
    E("txtNumero")->setText("77");
    Focus(E("txtLocalidad"));
    EXPECT_EQ(E("txtNumero")->text(), "3");
    EXPECT_TRUE(Concepto()->toPlainText().isEmpty());
    EXPECT_FALSE(W().Guardado());
}

// The number takes digits alone: anything else typed is said when the box is
// left, the focus goes back to it, nothing is loaded over what was written,
// and OK refuses it; digits load the receipt as before.
TEST_F(Recibos, ANumberThatIsNoDigitsAloneIsRefusedWithTheFocusBack) {
    Stored(kHoy, 1, "uno");
    Ventas_("UPDATE Contadores SET Contador = 1 WHERE Nombre_Form = 'Recibos'");
    OpenFromMenu();
    Fill("15", "escrito a mano");
    // Several of these would pass a looser reading: "1 €" and "+1" as 1, "1e3" as 1000, "1,5" as
    // one and a half. Receipt 1 exists, so taking any of them for 1 would load "uno" over the text
    // written by hand, which the checks below would notice.
    for (const char* t : {"7 €", "30 %", "1,5", "1.5", "-3", "1e3", "+1", "1 €"}) {
        SCOPED_TRACE(t);
        Focus(E("txtNumero"));
        E("txtNumero")->selectAll();
        // Keys as the keyboard sends them ("€" has no key of its own here).
        for (const QChar c : QString::fromUtf8(t))
            QTest::sendKeyEvent(QTest::Click, E("txtNumero"), Qt::Key_unknown, QString(c), Qt::NoModifier);
        ui::Dialogs::ClearShown();
        QTest::keyClick(E("txtNumero"), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(Prompts(), QStringList{"El número no es válido."});
        EXPECT_EQ(QApplication::focusWidget(), E("txtNumero"));
        EXPECT_EQ(E("txtNumero")->text(), QString::fromUtf8(t));
        EXPECT_EQ(Concepto()->toPlainText(), "escrito a mano") << "nothing loaded over it";
        ui::Dialogs::ClearShown();
        // The save makes the same check by itself, so a refused number cannot get stored by
        // pressing F6 instead of leaving the box.
        Key(Qt::Key_F6);
        EXPECT_EQ(Prompts(), QStringList{"El número no es válido."});
        EXPECT_EQ(QApplication::focusWidget(), E("txtNumero"));
    }
    EXPECT_EQ(One("SELECT COUNT(*) FROM Recibos", Year(kHoy)).toInt(), 1) << "nothing stored";
    E("txtNumero")->selectAll();
    QTest::keyClicks(E("txtNumero"), "1");
    ui::Dialogs::ClearShown();
    QTest::keyClick(E("txtNumero"), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(Prompts().isEmpty());
    EXPECT_EQ(Concepto()->toPlainText(), "uno");
}

// A number the Numero column (Long) cannot hold steps from 0, as a text that
// is no number: up loads receipt 1, down gives -1, no receipt, a new one.
TEST_F(Recibos, SteppingANumberTheColumnCannotHoldStartsFromZero) {
    Stored(kHoy, 1, "uno");
    Stored(kHoy, 2, "dos");
    Ventas_("UPDATE Contadores SET Contador = 2 WHERE Nombre_Form = 'Recibos'");
    OpenFromMenu();
    QScrollBar* s = W().Ctl<QScrollBar>("VScroll1");
    // The box holds ten characters.
    for (const char* t : {"1e308", "-1e308", "1e19", "-1e19", "-9e18", "9999999999", "2147483648"}) {
        for (const int flecha : {1, 3}) {   // up, down
            SCOPED_TRACE(std::string(t) + (flecha == 1 ? " up" : " down"));
            // Every round begins from a fresh receipt offering 3. Up then goes from 0 to 1 and
            // loads "uno"; down goes from 0 to -1, finds no receipt and offers 3 again with an
            // empty concept.
            ShowStored(kHoy, -1);
            ASSERT_EQ(E("txtNumero")->text(), "3");
            Focus(E("txtNumero"));
            E("txtNumero")->selectAll();
            QTest::keyClicks(E("txtNumero"), QString::fromLatin1(t));
            ASSERT_EQ(E("txtNumero")->text(), t);
            s->setValue(flecha);
            EXPECT_EQ(s->value(), 2);
            EXPECT_EQ(E("txtNumero")->text(), flecha == 1 ? "1" : "3");
            EXPECT_EQ(Concepto()->toPlainText(), flecha == 1 ? "uno" : "");
            EXPECT_EQ(W().Guardado(), flecha == 1);
        }
    }
}

TEST_F(Recibos, ANumberAlreadyStoredIsRefusedAndTheNextFreeOneProposed) {
    Stored(kHoy, 1, "uno");
    Stored(kHoy, 2, "dos");
    Ventas_("UPDATE Contadores SET Contador = 0 WHERE Nombre_Form = 'Recibos'");   // counter behind the table
    // A caller fills a new receipt: Actualiza False, the number it shows stays.
    W().ID_Actual = -1;
    W().Muestra();
    // With Actualiza off, the 2 typed below is kept as the number of the new receipt. Otherwise it
    // would be a request to load receipt 2.
    W().Actualiza = false;
    EXPECT_EQ(E("txtNumero")->text(), "3") << "the offered number is free in this year";
    E("txtNumero")->setText("2");
    Fill("15", "rellenado por otra ventana", "Luis");
    ui::Dialogs::QueueAnswer(ui::vbNo);
    Click("cmdOk");
    // The print question comes first and the refusal second, so the clash is found only during the
    // save, after the user has answered. The window then changes just the number, from 2 to 3, and
    // keeps the rest for another OK.
    ASSERT_EQ(Prompts().size(), 2);
    EXPECT_TRUE(Prompts()[1].contains("Ya existe un recibo con el número 2")) << Prompts()[1].toStdString();
    EXPECT_EQ(E("txtNumero")->text(), "3");
    EXPECT_EQ(One("SELECT Concepto FROM Recibos WHERE Numero = 2", Year(kHoy)).toString(), "dos") << "not replaced";
    EXPECT_EQ(Concepto()->toPlainText(), "rellenado por otra ventana");
    Click("cmdOk");
    EXPECT_EQ(One("SELECT Concepto FROM Recibos WHERE Numero = 3", Year(kHoy)).toString(), "rellenado por otra ventana");
    EXPECT_EQ(Contador(), 3);
    EXPECT_TRUE(W().Actualiza) << "after a save typed numbers load receipts again";
}

TEST_F(Recibos, StoredReceiptKeepsEmptiedValuesAndMovesWithItsYear) {
    Stored(2023, 7, "siete", 70, "ES77", "Ana");
    ShowStored(2023, 7);
    // Emptying the account or the payer of a stored receipt does not erase them: the save leaves
    // the stored values where the box is empty. The concept and the amount, which do have new
    // contents, are replaced.
    E("txtCuenta")->clear();
    Pagador()->setEditText("");
    Concepto()->setPlainText("siete cambiado");
    E("txtImporte")->setText("71");
    Click("cmdOk");
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty()) << "a stored receipt is not offered printing";
    EXPECT_EQ(One("SELECT COUNT(*) FROM Recibos", "2023.mdb").toInt(), 1);
    EXPECT_EQ(One("SELECT Cuenta FROM Recibos WHERE Numero = 7", "2023.mdb").toString(), "ES77");
    EXPECT_EQ(One("SELECT Pagador FROM Recibos WHERE Numero = 7", "2023.mdb").toString(), "Ana");
    EXPECT_EQ(One("SELECT Concepto FROM Recibos WHERE Numero = 7", "2023.mdb").toString(), "siete cambiado");

    // Another issue year: moved, in one piece, to a year that had no database.
    ShowStored(2023, 7);
    // The issue year decides the database, so changing the date means moving the row from one file
    // to another. The number stays 7, the new year's file is created at the current schema
    // version, and the old row must be gone afterwards, or the receipt would exist twice.
    E("txtExpedicion")->setText("15/01/2019");
    Click("cmdOk");
    ASSERT_TRUE(QFile::exists(PathOf("2019.mdb"))) << "the year's database is created";
    EXPECT_EQ(One("SELECT COUNT(*) FROM Recibos", "2023.mdb").toInt(), 0);
    EXPECT_EQ(One("SELECT Cuenta FROM Recibos WHERE Numero = 7", "2019.mdb").toString(), "ES77");
    EXPECT_EQ(One("SELECT Importe FROM Recibos WHERE Numero = 7", "2019.mdb").toDouble(), 71);
    EXPECT_EQ(One("PRAGMA user_version", "2019.mdb").toInt(), Version_Anual());

    // Moving onto a number the other year holds is refused: nothing moves.
    Stored(2023, 7, "otro siete");
    ShowStored(2019, 7);
    E("txtExpedicion")->setText("01/01/2023");
    Click("cmdOk");
    EXPECT_TRUE(Prompts().last().contains("Ya existe un recibo con el número 7 en el año 2023"));
    EXPECT_EQ(One("SELECT COUNT(*) FROM Recibos", "2019.mdb").toInt(), 1);
    EXPECT_EQ(One("SELECT Concepto FROM Recibos WHERE Numero = 7", "2023.mdb").toString(), "otro siete");
}

TEST_F(Recibos, DeletingAsksAndNeedsTheRightToChangeStoredDocuments) {
    Stored(kHoy, 4, "cuatro");
    Stored(kHoy, 5, "cinco");
    ShowStored(kHoy, 4);
    ui::Dialogs::QueueAnswer(ui::vbNo);
    Click("butEliminar");
    EXPECT_EQ(Prompts(), QStringList{"¿Está seguro de eliminar el presente recibo?"});
    EXPECT_EQ(One("SELECT COUNT(*) FROM Recibos", Year(kHoy)).toInt(), 2);
    EXPECT_EQ(Concepto()->toPlainText(), "cuatro");

    // Without position 10: neither deleted nor changed.
    Basico::Perfil_Actual = "1111111110";
    ui::Dialogs::ClearShown();
    // Yes is queued so that the lack of the right is the only thing left to stop the deletion.
    ui::Dialogs::QueueAnswer(ui::vbYes);
    Click("butEliminar");
    EXPECT_TRUE(Prompts().last().contains("No tiene permiso"));
    Concepto()->setPlainText("cambiado sin permiso");
    Click("cmdOk");
    EXPECT_TRUE(Prompts().last().contains("No tiene permiso"));
    EXPECT_EQ(One("SELECT Concepto FROM Recibos WHERE Numero = 4", Year(kHoy)).toString(), "cuatro");
    // A new receipt needs no such right.
    Click("butRestaurar");
    Fill("1", "nuevo");
    ui::Dialogs::QueueAnswer(ui::vbNo);
    Click("cmdOk");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Recibos", Year(kHoy)).toInt(), 3);

    Basico::Perfil_Actual.clear();
    ShowStored(kHoy, 4);
    // Read just before deleting, because the new receipt saved above has already moved the
    // counter. A deleted number must not be handed out again by lowering it.
    const qint64 contador = Contador();
    ui::Dialogs::QueueAnswer(ui::vbYes);
    Click("butEliminar");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Recibos WHERE Numero = 4", Year(kHoy)).toInt(), 0);
    EXPECT_EQ(One("SELECT COUNT(*) FROM Recibos WHERE Numero = 5", Year(kHoy)).toInt(), 1);
    EXPECT_FALSE(W().Guardado());
    EXPECT_EQ(Contador(), contador) << "deleting leaves the counter";
}

TEST_F(Recibos, LeavingThePayerFillsTheAccountFromTheClientsBankData) {
    struct Case { const char* nombre; QVariant fpago, banco, ccc; const char* cuenta; };
    // The twenty digits are split 4-4-2-10. A missing bank drops the dash and the colon, a missing
    // payment method leaves the dash at the start, and a missing account number ends the text
    // after the colon. D'Angelo carries an apostrophe that would break a query with the name
    // pasted in, and Nadie is not a client.
    const Case cases[] = {
        {"Ana", "Recibo", "Banco Sol", "12345678901234567890", "Recibo - Banco Sol:  1234 5678 90 1234567890"},
        {"Berta", "Recibo", QVariant(), "12345678901234567890", "Recibo 1234 5678 90 1234567890"},
        {"Carlos", QVariant(), "Banco Sol", "12345678901234567890", " - Banco Sol:  1234 5678 90 1234567890"},
        {"D'Angelo", "Giro", "Caja", QVariant(), "Giro - Caja: "},
        {"Nadie", QVariant(), QVariant(), QVariant(), ""},
    };
    for (const Case& c : cases)
        if (QString(c.nombre) != "Nadie") Client(c.nombre, c.fpago, c.banco, c.ccc);
    OpenFromMenu();
    EXPECT_EQ(Pagador()->count(), 4) << "the payer list holds the clients";
    for (const Case& c : cases) {
        // The box gets some text before each case, so the result is seen to replace it. For Nadie
        // this shows that a payer who is no client empties the account.
        E("txtCuenta")->setText("escrito a mano");
        Focus(Pagador());
        Pagador()->setEditText(c.nombre);
        Focus(E("txtCuenta"));
        EXPECT_EQ(E("txtCuenta")->text().toStdString(), c.cuenta) << c.nombre;
    }
    EXPECT_TRUE(E("txtFPago")->text().isEmpty()) << "the payment method box is not touched";
}

// ------------------------------------------------------------------ the service

TEST_F(Recibos, TheCounterIsTakenInTheSaveAndAFailureStoresNothing) {
    recibos::Datos d;
    d.Concepto = "x";
    d.Expedicion = QDate(kHoy, 1, 2);
    qint64 p = 0;
    // The proposed number is taken from the counter; a higher one raises it.
    d.Numero = recibos::Numero_Propuesto(kHoy);
    EXPECT_EQ(d.Numero, 1);
    EXPECT_EQ(recibos::Graba(d, 0, -1, p), recibos::Resultado::Grabado);
    EXPECT_EQ(Contador(), 1);
    // A number chosen above the counter pulls the counter up to it, here from 1 to 15. Without
    // that, the counter would later reach numbers already in use.
    d.Numero = 15;
    EXPECT_EQ(recibos::Graba(d, 0, -1, p), recibos::Resultado::Grabado);
    EXPECT_EQ(Contador(), 15);
    d.Numero = 3;
    EXPECT_EQ(recibos::Graba(d, 0, -1, p), recibos::Resultado::Grabado);
    EXPECT_EQ(Contador(), 15) << "a lower number leaves the counter";
    // Another workstation stored 16 meanwhile: 16 is refused, 17 offered.
    d.Numero = 16;
    EXPECT_EQ(recibos::Graba(d, 0, -1, p), recibos::Resultado::Grabado);
    // Setting the counter back to 15 while row 16 exists imitates a number taken elsewhere. The
    // save must find the clash in the receipt table itself and propose a number that is free
    // there, 17, not just the counter plus one.
    Ventas_("UPDATE Contadores SET Contador = 15 WHERE Nombre_Form = 'Recibos'");
    EXPECT_EQ(recibos::Graba(d, 0, -1, p), recibos::Resultado::NumeroOcupado);
    EXPECT_EQ(p, 17);
    EXPECT_EQ(recibos::Numero_Propuesto(kHoy), 17);

    // The counter cannot be written (the table is gone): the row is not stored either.
    Ventas_("ALTER TABLE Contadores RENAME TO ContadoresX");
    d.Numero = 40;
    EXPECT_EQ(recibos::Graba(d, 0, -1, p), recibos::Resultado::Error);
    EXPECT_EQ(One("SELECT COUNT(*) FROM Recibos WHERE Numero = 40", Year(kHoy)).toInt(), 0);
    Ventas_("ALTER TABLE ContadoresX RENAME TO Contadores");

    // The receipt table is served by its index.
    db::Database y = db::Database::Open(PathOf(Year(kHoy)));
    // SQLite describes how it would run the query in the fourth column, index 3. A search through
    // an index names it there, while a plain scan of the table does not. Every save and every step
    // through the numbers looks receipts up this way.
    db::Recordset rs = y.OpenRecordset("EXPLAIN QUERY PLAN SELECT * FROM Recibos WHERE Numero = 3");
    QString plan;
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) plan += rs.FieldText(3);
    rs.Close();
    y.Close();
    EXPECT_TRUE(plan.contains("INDEX")) << plan.toStdString();
}

TEST_F(Recibos, AnotherWorkstationsLockIsWaitedForThenSaidAndNothingIsStored) {
    Stored(kHoy, 1, "uno");
    // A short wait keeps the expected failure quick. The setting is not tied to one connection, so
    // it is set again at the end for the tests that follow.
    db::Database::SetBusyTimeout(200);
    db::Database otro = db::Database::Open(PathOf(Year(kHoy)));
    ASSERT_TRUE(otro.BeginTrans());
    // The uncommitted insert makes this connection hold the write lock on the yearly database, so
    // the window's save cannot write until the commit further down.
    ASSERT_TRUE(otro.Execute("INSERT INTO Recibos (Numero, Concepto) VALUES (50, 'del otro puesto')"));
    W().ID_Actual = -1;
    W().Muestra();
    Fill("3", "mientras el otro graba");
    ui::Dialogs::QueueAnswer(ui::vbNo);
    Click("cmdOk");
    EXPECT_TRUE(Prompts().last().startsWith("No se ha podido grabar el recibo.")) << Prompts().last().toStdString();
    EXPECT_EQ(Concepto()->toPlainText(), "mientras el otro graba") << "the window keeps what was typed";
    ASSERT_TRUE(otro.CommitTrans());
    otro.Close();
    EXPECT_EQ(Contador(), 1) << "the counter was not raised";
    // The lock gone, the same OK stores it.
    Click("cmdOk");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Recibos WHERE Concepto = 'mientras el otro graba'", Year(kHoy)).toInt(), 1);
    db::Database::SetBusyTimeout(5000);
}

// Another workstation stores receipts while this one writes its own: the
// number this window only proposed is no receipt to edit, the save takes the
// next free number, and nothing the other stored is replaced.
TEST_F(Recibos, TwoStationsIssuingReceiptsInterleavedReplaceNone) {
    // The other station's save: what its window does, through the service.
    auto otro = [this](const QString& concepto) {
        recibos::Datos d;
        d.Concepto = concepto;
        d.Expedicion = QDate::currentDate();
        // The service is asked to pick the number itself within the save, and returns it in n.
        // Numero is left unset, as nothing was proposed beforehand.
        d.Toma_Numero = true;
        qint64 n = 0;
        EXPECT_EQ(recibos::Graba(d, 0, -1, n), recibos::Resultado::Grabado) << db::Err::Description().toStdString();
        return n;
    };
    OpenFromMenu();
    QStringList nuestros, suyos;
    for (int i = 0; i < 6; ++i) {
        const QString propuesto = E("txtNumero")->text();
        // The other station saves between this window's proposal and its save, in every round. In
        // the first, 1 is offered here, the other takes 1, and this save ends as 2; the next round
        // starts at 3. Six rounds leave twelve receipts with twelve different numbers.
        const qint64 suyo = otro(QString("otro puesto %1").arg(i));
        suyos << QString("otro puesto %1").arg(i);
        EXPECT_EQ(QString::number(suyo), propuesto) << "the other took the number offered here";
        // The focus leaves the number box (where the last F6 left it): nothing is loaded.
        ASSERT_EQ(QApplication::focusWidget(), E("txtNumero"));
        // By now a receipt does exist under the number shown, but the user did not type it.
        // Leaving the box must not load it, or the next save would edit the other station's
        // receipt.
        Focus(E("txtLocalidad"));
        EXPECT_FALSE(W().Guardado());
        EXPECT_TRUE(Concepto()->toPlainText().isEmpty()) << "the other station's receipt is not shown";
        EXPECT_EQ(E("txtNumero")->text(), propuesto);
        Fill("5", QString("este puesto %1").arg(i));
        nuestros << QString("este puesto %1").arg(i);
        ui::Dialogs::QueueAnswer(ui::vbNo);   // not printed
        // The save starts from the number box so the focus is there again at the top of the next
        // round, where it is checked.
        Focus(E("txtNumero"));
        Key(Qt::Key_F6);
        ASSERT_FALSE(W().Guardado());
        EXPECT_EQ(One("SELECT Numero FROM Recibos WHERE Concepto = ?", Year(kHoy), {nuestros.last()}).toLongLong(),
                  suyo + 1);
    }
    db::Database y = db::Database::Open(PathOf(Year(kHoy)));
    EXPECT_EQ(y.Scalar("SELECT COUNT(*) FROM Recibos").toInt(), nuestros.size() + suyos.size());
    EXPECT_EQ(y.Scalar("SELECT COUNT(DISTINCT Numero) FROM Recibos").toInt(), nuestros.size() + suyos.size());
    for (const QString& c : nuestros + suyos)
        EXPECT_EQ(y.Scalar("SELECT COUNT(*) FROM Recibos WHERE Concepto = ?", {c}).toInt(), 1) << c.toStdString();
    EXPECT_EQ(qint64(y.Scalar("SELECT MAX(Numero) FROM Recibos").toLongLong()), Contador());
    y.Close();
    EXPECT_EQ(Prompts().filter("ya lo ha tomado otro puesto").size(), 6) << Prompts().join("|").toStdString();

    // The other station holds its lock while it stores the number offered
    // here: this save waits for it and takes the next one.
    const QString propuesto = E("txtNumero")->text();
    OtroPuesto b(PathOf(Year(kHoy)));
    ASSERT_TRUE(b.Escribe("INSERT INTO Recibos (Numero, Concepto) VALUES (?, 'bajo bloqueo')", {propuesto.toLongLong()}));
    // The commit has to be arranged before OK is clicked, because the click returns only when the
    // save has ended, and the save is waiting for that very commit.
    b.ConfirmaEn(300);
    Fill("7", "esperando al otro");
    ui::Dialogs::QueueAnswer(ui::vbNo);
    Click("cmdOk");
    ASSERT_TRUE(b.Confirmado());
    EXPECT_EQ(One("SELECT Concepto FROM Recibos WHERE Numero = ?", Year(kHoy), {propuesto.toLongLong()}).toString(),
              "bajo bloqueo");
    EXPECT_EQ(One("SELECT Numero FROM Recibos WHERE Concepto = 'esperando al otro'", Year(kHoy)).toLongLong(),
              propuesto.toLongLong() + 1);
}

// A stored receipt opened here and changed (or deleted) at another station
// before this one saves it is not replaced: the typed receipt is offered
// the next free number.
TEST_F(Recibos, AStoredReceiptChangedElsewhereSinceOpenedIsNotReplaced) {
    Stored(kHoy, 1, "uno");
    Stored(kHoy, 2, "dos");
    Ventas_("UPDATE Contadores SET Contador = 2 WHERE Nombre_Form = 'Recibos'");
    OpenFromMenu();
    Focus(E("txtNumero"));
    QTest::keyClicks(E("txtNumero"), "");
    E("txtNumero")->selectAll();
    QTest::keyClicks(E("txtNumero"), "2");
    Focus(E("txtLocalidad"));
    ASSERT_TRUE(W().Guardado());
    ASSERT_EQ(Concepto()->toPlainText(), "dos");
    {
        // The row changes behind the window's back, between loading it and saving it. Its number
        // still exists, so the save has to compare what it loaded with what is stored now; looking
        // for the number alone would miss the change.
        db::Database y = db::Database::Open(PathOf(Year(kHoy)));
        ASSERT_TRUE(y.Execute("UPDATE Recibos SET Concepto = 'cambiado en otro puesto' WHERE Numero = 2"));
        y.Close();
    }
    Concepto()->setPlainText("dos, corregido aquí");
    Click("cmdOk");
    ASSERT_FALSE(Prompts().isEmpty());
    EXPECT_TRUE(Prompts().last().contains("modificado o eliminado en otro puesto")) << Prompts().last().toStdString();
    EXPECT_EQ(One("SELECT Concepto FROM Recibos WHERE Numero = 2", Year(kHoy)).toString(), "cambiado en otro puesto");
    EXPECT_EQ(E("txtNumero")->text(), "3");
    EXPECT_FALSE(W().Guardado());
    EXPECT_EQ(Concepto()->toPlainText(), "dos, corregido aquí") << "what was typed stays";
    // After the refusal the window holds a new receipt with the number 3 and the text still typed
    // in, so the same button now adds a row and leaves the other station's change alone.
    Click("cmdOk");
    EXPECT_EQ(One("SELECT Concepto FROM Recibos WHERE Numero = 3", Year(kHoy)).toString(), "dos, corregido aquí");

    // Unchanged since opened: the save replaces it, as before.
    ShowStored(kHoy, 1);
    Concepto()->setPlainText("uno, corregido");
    Click("cmdOk");
    EXPECT_EQ(One("SELECT Concepto FROM Recibos WHERE Numero = 1", Year(kHoy)).toString(), "uno, corregido");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Recibos WHERE Numero = 1", Year(kHoy)).toInt(), 1);
    // Deleted elsewhere since opened: not stored back under its number unasked.
    ShowStored(kHoy, 1);
    // Deleted directly through the service, so the window still believes receipt 1 is stored. The
    // save must find the row missing and not put it back under its old number.
    ASSERT_TRUE(recibos::Elimina(kHoy, 1));
    Concepto()->setPlainText("uno, otra vez");
    Click("cmdOk");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Recibos WHERE Numero = 1", Year(kHoy)).toInt(), 0);
    EXPECT_TRUE(Prompts().last().contains("modificado o eliminado en otro puesto"));
}

TEST_F(Recibos, CaptionsComeFromTheirFileOrTheDefaults) {
    FrmConfRec& c = frmConfRec();
    c.Carga_Configuraciones();
    EXPECT_EQ(c.RNumero, "Número");
    EXPECT_EQ(c.RConc, "C O N C E P T O");
    EXPECT_EQ(c.RExpedidor, "Nombre, Domicilio y N.I.F. del Expedidor");
    // Three lines for more than three captions: the first ones are taken in order, and the
    // captions after the amount all get "Euros", the last line read.
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpRecR.ini"), {"Nº", "Lugar", "Euros"}));
    c.Carga_Configuraciones();
    EXPECT_EQ(c.RNumero, "Nº");
    EXPECT_EQ(c.RImporte, "Euros");
    EXPECT_EQ(c.RFExp, "Euros") << "a short file repeats its last line";
    EXPECT_EQ(c.RExpedidor, "Euros");
    EXPECT_EQ(FrmConfRec::Lineas_Expedidor(), (QStringList{"Talleres Duero S.L.", "Av. Galicia 12", "B49000000"}));
    // With the file gone the place comes back empty, so it is read from the file when asked for
    // and not kept from the earlier call.
    QFile::remove(PathOf("ConfImpRec.ini"));
    EXPECT_EQ(FrmConfRec::Localidad_Defecto(), "");
}

// ------------------------------------------------------------------ printing

TEST_F(Recibos, ThePrintoutShowsTheCellsThePayerAndTheIssuer) {
    // The apostrophe in the name tests the lookup of the payer's address at printing time. The
    // postal code is null on purpose, to see how the town line copes with a missing part.
    Client("O'Brien Motor", "Recibo", "Banco Sol", "12345678901234567890",
           {"Calle Mayor 3", "Toro", QVariant(), "Zamora", "B12345678"});
    W().ID_Actual = -1;
    W().Muestra();
    KeepTestPrinter();
    print::Recorder& rec = print::UseRecorder();
    E("txtNumero")->setText("12");
    Fill("1234.5", "Reparación del vehículo matrícula 1234-ABC con cambio de pastillas y discos delanteros, "
                   "revisión de niveles y prueba en carretera", "O'Brien Motor");
    E("txtFPago")->setText("Recibo");
    E("txtCuenta")->setText("ES12 3456");
    EXPECT_FALSE(W().Impreso());
    Click("Command26");
    EXPECT_TRUE(W().Impreso());
    EXPECT_EQ(rec.EndedDocuments(), 1);
    // The texts are trimmed before comparing, so each expected string has to match a whole printed
    // line and not merely a piece of one.
    QStringList t;   // word-wrapped texts end with a blank
    for (const QString& x : rec.Texts()) t << x.trimmed();
    for (const char* s : {"Número", "12", "Localidad de expedición", "Zamora, Capital", "Importe", "Fecha de expedición",
                          "Fecha de vencimiento", "C O N C E P T O", "Cuenta", "Recibo ES12 3456",
                          "Nombre, Domicilio y N.I.F. del Pagador", "O'Brien Motor", "Calle Mayor 3",
                          "Nombre, Domicilio y N.I.F. del Expedidor", "Talleres Duero S.L.", "Av. Galicia 12",
                          "B49000000", "N.I.F.: B12345678"})
        EXPECT_TRUE(t.contains(s)) << s;
    EXPECT_TRUE(t.contains("Toro -  Zamora")) << "Null postal code: two blanks in a row";
    EXPECT_TRUE(t.contains(kHoyTexto)) << "the issue date is printed";
    // Two decimals, thousands points and the symbol of the currency (none
    // until the currency settings are loaded).
    EXPECT_FALSE(t.filter(QRegularExpression("^1\\.234,50( \\S+)?$")).isEmpty())
        << "the amount in figures, as money: " << t.join(" | ").toStdString();
    // The caption band is grey and the values are in the fixed font.
    const print::Drawn* numero = rec.FindText("12");
    ASSERT_NE(numero, nullptr);
    EXPECT_EQ(numero->font.Name, "Courier New");
    EXPECT_EQ(rec.FindText("Número")->font.Name, "Arial");
    EXPECT_TRUE(rec.FindText("Número")->font.Bold);
    bool gris = false;
    for (const print::Drawn& d : rec.Items())
        if (d.kind == print::Drawn::Kind::Box && d.filled && d.fillColor == QColor(0xC0, 0xC0, 0xC0)) gris = true;
    EXPECT_TRUE(gris);
    // The number's caption sits in the first band, just under the top edge.
    const print::Drawn* caption = rec.FindText("Número");
    EXPECT_GT(caption->y1, 500);
    EXPECT_LT(caption->y1, 600);
    EXPECT_GT(caption->x1, 500);

    // Number 0, a negative amount and a payer who is no client.
    rec.Clear();
    E("txtNumero")->setText("0");
    E("txtImporte")->setText("-3");
    Pagador()->setEditText("Cliente de paso");
    W().Imprimir(500);
    print::Printer().EndDoc();
    QStringList u;
    for (const QString& x : rec.Texts()) u << x.trimmed();
    // A number of 0 and an amount below zero leave their cells blank, while a payer who is not in
    // Clientes is still printed by name.
    EXPECT_FALSE(u.contains("0"));
    EXPECT_FALSE(u.contains("-3.00"));
    EXPECT_TRUE(u.contains("Cliente de paso"));
}

TEST_F(Recibos, AReceiptRendersToPdf) {
    const QString pdf = PathOf("recibo.pdf");
    W().ID_Actual = -1;
    W().Muestra();
    KeepTestPrinter();
    print::UsePdf(pdf);
    Fill("99,95", "Sustitución de la correa de distribución", "Cliente de paso");
    Click("Command26");
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_GT(QFile(pdf).size(), 1000);
    // Setting this variable keeps a copy of the PDF to look at. QFile::copy does not overwrite, so
    // an earlier copy at that path stays as it was.
    if (qEnvironmentVariableIsSet("RECIBOS_PDF")) QFile::copy(pdf, qEnvironmentVariable("RECIBOS_PDF"));
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // Only reading the text needs the external tool. The checks that the file exists and has some
    // size have already run by now, so they count even when the rest is skipped.
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    p.start(pdftotext, {pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Sustitución de la correa")) << text.toStdString();
    EXPECT_TRUE(text.contains("99,95"));
}

TEST_F(Recibos, LookupsByYearAndNumber) {
    Stored(2022, 3, "Facturas Nº: 1, 2\nsegunda línea", 10, "ES91 2100-0418 45 0200051332");
    Stored(2022, 4, "sin cuenta");
    // Only the digits of the account are returned: the country letters, the blanks and the hyphen
    // are dropped.
    EXPECT_EQ(W().Devuelve_Cta_Recibo(2022, 3), "9121000418450200051332");
    EXPECT_EQ(W().Devuelve_Concepto_Recibo(2022, 3), "Facturas Nº: 1, 2\nsegunda línea");
    EXPECT_EQ(W().Devuelve_Cta_Recibo(2022, 4), "");
    EXPECT_EQ(W().Devuelve_Cta_Recibo(2022, 5), "");
    EXPECT_EQ(W().Devuelve_Concepto_Recibo(2022, 5), "");
    EXPECT_FALSE(W().IsLoaded()) << "the lookups build no window";
    // The text returned for a missing year is the same empty one as for a missing receipt or a
    // receipt without account. Only the error state tells them apart, so a caller that cares must
    // check it; it is cleared here to keep it out of later tests.
    EXPECT_EQ(W().Devuelve_Cta_Recibo(2001, 3), "");
    EXPECT_TRUE(db::Err::Failed()) << "a missing year reaches the caller as an error";
    db::Err::Clear();
}

TEST_F(Recibos, RangePrintingSkipsMissingNumbersThreeToAPageInOneJob) {
    // The range asked for below is 4 to 9, with 4 and 8 missing. Places on the page go to the
    // receipts found, not to the numbers: 5, 6 and 7 fill the first page and 9 opens the second,
    // four receipts in one document.
    for (qint64 n : {5, 6, 7, 9}) Stored(2024, n, QString("recibo %1").arg(n));
    MDIPrinc().MainWindow();
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuIRecSer");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    FrmIRecSer& r = frmIRecSer();
    ASSERT_TRUE(r.IsLoaded());
    EXPECT_EQ(r.Caption(), "Impresión de Recibos en Serie");
    EXPECT_EQ(r.Ctl<QLineEdit>("Text3")->text(), QString::number(kHoy));
    EXPECT_EQ(r.Ctl<QLineEdit>("Text2")->text(), "0") << "no receipt this year";
    r.Ctl<QLineEdit>("Text1")->setText("4");
    r.Ctl<QLineEdit>("Text2")->setText("9");
    r.Ctl<QLineEdit>("Text3")->setText("2024");
    KeepTestPrinter();
    print::Recorder& rec = print::UseRecorder();
    r.Ctl<QPushButton>("Command1")->click();
    EXPECT_EQ(rec.Documents(), 1);
    EXPECT_EQ(rec.EndedDocuments(), 1);
    EXPECT_EQ(rec.Pages(), 2);
    EXPECT_EQ(r.Impresos(), 4);
    QStringList p1, p2;
    for (const QString& x : rec.Texts(1)) p1 << x.trimmed();
    for (const QString& x : rec.Texts(2)) p2 << x.trimmed();
    for (const char* s : {"recibo 5", "recibo 6", "recibo 7"}) EXPECT_TRUE(p1.contains(s)) << s;
    EXPECT_TRUE(p2.contains("recibo 9"));
    EXPECT_FALSE(p1.contains("8") || p2.contains("8")) << "no receipt 8: skipped";
    // The three receipts of a page stand a third of the page apart.
    const double paso = (print::Printer().ScaleHeight() - 1000) / 3;
    double y5 = 0, y6 = 0, y9 = 0;
    for (const print::Drawn& d : rec.Items())
        if (d.kind == print::Drawn::Kind::Box && d.filled) {
            if (d.page == 1 && y5 == 0) y5 = d.y1;
            if (d.page == 1 && d.y1 > y5 + 1 && y6 == 0 && d.y1 > 500 + paso - 1) y6 = d.y1;
            if (d.page == 2 && y9 == 0) y9 = d.y1;
        }
    EXPECT_DOUBLE_EQ(y5, 500);
    EXPECT_NEAR(y6, 500 + paso, 1);
    EXPECT_DOUBLE_EQ(y9, 500);
    EXPECT_FALSE(r.IsLoaded()) << "the window closes after the run";
    EXPECT_FALSE(W().IsLoaded());

    // A range without receipts prints nothing and says so; Esc closes.
    item->trigger();
    frmIRecSer().Ctl<QLineEdit>("Text1")->setText("100");
    // This is above what the number column can hold, so the range is refused with the limits
    // before any receipt is looked for. The window stays open, and the next try only has to
    // correct this box.
    frmIRecSer().Ctl<QLineEdit>("Text2")->setText("4000000000");
    rec.Clear();
    frmIRecSer().Ctl<QPushButton>("Command1")->click();
    EXPECT_TRUE(Prompts().last().contains("entre 0 y 2147483647"));
    frmIRecSer().Ctl<QLineEdit>("Text2")->setText("200");
    frmIRecSer().Ctl<QPushButton>("Command1")->click();
    EXPECT_TRUE(Prompts().last().startsWith("No hay recibos"));
    // No document may be begun until a receipt has been found, or an empty range would send a
    // blank page to the printer.
    EXPECT_EQ(rec.Documents(), 0);
    Focus(frmIRecSer().Ctl<QLineEdit>("Text1"));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(frmIRecSer().IsLoaded());
}

// The year box as typed: a year no int holds finds no database, and the
// message shows the typed year as it is, "%" signs and all.
TEST_F(Recibos, RangePrintingSaysTheTypedYearAsTyped) {
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuIRecSer");
    ASSERT_NE(item, nullptr);
    struct Caso { const char* tecleado; const char* ano; };
    // The year box takes four characters, so "%1 %2" arrives as "%1 %". The percent signs would be
    // taken as placeholders if the message were filled in one value after another: a typed "%1"
    // would then be replaced by the first number of the range.
    const Caso casos[] = {{"%1 %2", "%1 %"}, {"%3", "%3"}, {"%2%1", "%2%1"}, {"1e30", "1e30"},
                          {"-9e9", "-9e9"}, {"9e99", "9e99"}, {"abc", "abc"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        item->trigger();
        FrmIRecSer& r = frmIRecSer();
        ASSERT_TRUE(r.IsLoaded());
        r.Ctl<QLineEdit>("Text1")->setText("1");
        r.Ctl<QLineEdit>("Text2")->setText("5");
        QLineEdit* ano = r.Ctl<QLineEdit>("Text3");
        Focus(ano);
        ano->selectAll();
        // Typed as keys, so the box applies its own limit on length, just as it does for a user.
        QTest::keyClicks(ano, QString::fromLatin1(c.tecleado));
        ui::Dialogs::ClearShown();
        QTest::mouseClick(r.Ctl<QPushButton>("Command1"), Qt::LeftButton);
        ASSERT_EQ(Prompts().size(), 1);
        EXPECT_EQ(Prompts().last(),
                  QStringLiteral("No hay recibos del año %1 entre los números 1 y 5.").arg(QString::fromLatin1(c.ano)));
        EXPECT_EQ(r.Impresos(), 0);
        // A range with no receipts leaves the window open, so it is closed here and the next round
        // starts from a newly opened one.
        r.Close();
    }
}

}  // namespace
