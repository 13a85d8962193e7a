// Cash and bank movements, the account balances computed from them, the
// current balances, the movements locator and the daily closing's tables
// and printout.
#include "common/Basico.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "documents/frmUniversal.h"
#include "money/Deudas.h"
#include "settings/MonedaActiva.h"
#include "money/FPago.h"
#include "money/frmArqueo.h"
#include "money/frmCierre2.h"
#include "money/frmFPago.h"
#include "money/frmDeudas.h"
#include "money/frmDiasCobro.h"
#include "money/frmLocMovs.h"
#include "money/frmMovimientos.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "shell/mdDiseno.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

// Shared ground for the cash and bank tests: a sales database with four accounts and three payment
// methods, plus yearly files that the helpers fill with raw rows. Tests store rows through Mov,
// Doc and Cobro, drive a window or call its calculation directly, then read the tables back with
// Valor and Contador. Dates derive from today's date, because which yearly file holds a row
// depends on its year.
class Caja : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        MDIPrinc().Widget();
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 1 ", " 1 ", "2", "2", "2", "2", "E", "$"}));
        Basico::Moneda_Activa = "1";
        // The accounts are replaced whole so that their order and names are known: the balance
        // grids are later compared row by row in this order. "Caja" and "caja" differ in letter
        // case alone and must stay two accounts, and "L'Estalvi" carries an apostrophe that has to
        // survive inside SQL text.
        Ventas("DELETE FROM Bancos");
        Ventas("INSERT INTO Bancos (Nombre) VALUES ('Caja'), ('Banco Norte'), ('caja'), ('L''Estalvi')");
        Ventas("DELETE FROM FPago");
        // Cash has no commission, while card and transfer carry 1.5 and 2 per cent and share the
        // account "Banco Norte". That sharing lets tests show that an account gathers the money of
        // several methods, and that commissions are worked out method by method.
        Ventas("INSERT INTO FPago (Nombre, Banco, Comision) VALUES ('Efectivo', 'Caja', 0), "
               "('Tarjeta', 'Banco Norte', 1.5), ('Transferencia', 'Banco Norte', 2)");
        // The current year's file is created here; files of other years appear when Anual first
        // writes to them or when a test creates them itself.
        Basico::Crea_Base_Ano(ano);
    }
    void TearDown() override {
        // The windows are reached through accessor functions and outlive a single test, so
        // whichever is still loaded is closed before the base class tears down its environment.
        // The document editor is not in this list: tests that open it close it themselves.
        for (ui::Form* f : std::initializer_list<ui::Form*>{&frmMovimientos(), &frmLocMovs(), &frmArqueo(), &frmCierre2(), &frmFPago(), &frmDiasCobro(), &frmDeudas()})
            if (f->IsLoaded()) f->Close();
        TestEnv::TearDown();
    }
    const int ano = QDate::currentDate().year();
    const QString hoy = QDate::currentDate().toString("yyyyMMdd");
    // Eight digits, year first, make text order equal date order, so the SQL and the tests can
    // compare days as strings. Movements, collections, due dates and checkpoints are stored in
    // this form, whereas document headers receive a QDate.
    static QString Dia(const QDate& d) { return d.toString("yyyyMMdd"); }

    // Opens, executes and closes in one go, so no connection of the helper is left open when a
    // window reads the same file. A failed ASSERT leaves just this helper, not the calling test,
    // which is also why it has to return void.
    static void Ventas(const QString& sql, const QVariantList& p = {}) {
        db::Database v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(v.Execute(sql, p)) << sql.toStdString() << db::Err::Description().toStdString();
        v.Close();
    }
    // Creates the yearly file when it is missing, so a row for last year or next year needs no
    // preparation. The year given picks the file and is independent of the dates inside the row,
    // which is how a collection can be stored in the file of an older document.
    static void Anual(int year, const QString& sql, const QVariantList& p = {}) {
        if (!QFile::exists(Basico::Ruta_Fichero(yearly::FileName(year)))) Basico::Crea_Base_Ano(year);
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year)));
        ASSERT_TRUE(d.Execute(sql, p)) << sql.toStdString() << db::Err::Description().toStdString();
        d.Close();
    }
    // A statement the program's SQL does not take (a trigger), run on the file as it is.
    static void EscribeSinSql(int year, const char* sql) {
        // Opens a separate raw SQLite handle on the same yearly file, going round db::Database
        // altogether. The message of a failed statement is read from the handle, so it must be
        // taken before the handle is closed.
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(Basico::Ruta_Fichero(yearly::FileName(year)).toUtf8().constData(), &h), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
        sqlite3_close(h);
    }
    // Returns a single value from one year's file, usually a count or one column of one row.
    // Unlike Anual it does not create a missing file, so the year has to exist already.
    static QVariant Valor(int year, const QString& sql, const QVariantList& p = {}) {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year)));
        const QVariant v = d.Scalar(sql, p);
        d.Close();
        return v;
    }
    // The counter holds the last movement number handed out, not the next one: with 0 stored the
    // window proposes 1, with 5 stored it proposes 6.
    static qint64 Contador() {
        db::Database v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        const QVariant c = v.Scalar("SELECT Contador FROM Contadores WHERE Nombre_Form = 'Movs'");
        v.Close();
        return c.toLongLong();
    }
    // Stores the amount as a positive number and leaves its direction to `entrada`: 0 is money in,
    // 1 is money out. An `id` of 0 means "same as the number"; tests pass a different one when
    // they must tell the row's ID from its visible number.
    static void Mov(const QDate& d, int numero, const QString& banco, double cantidad, int entrada,
                    const QString& concepto = "Varios", int id = 0) {
        Anual(d.year(), "INSERT INTO Movimientos (ID, Numero, Fecha, Concepto, Cantidad, Entrada, Banco) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?)",
              {id ? id : numero, numero, Dia(d), concepto, cantidad, entrada, banco});
    }
    // The first character of `pago` is the paid flag and the rest the method, so "1Tarjeta" is
    // paid by card and "0Efectivo" is pending. An `envio` that begins with "Fact" marks a note or
    // ticket passed on to an invoice. Both currency totals get the same amount.
    static void Doc(const QString& kind, const QDate& d, int numero, double total, const QString& pago,
                    const QVariant& envio = QVariant()) {
        Anual(d.year(), "INSERT INTO Gral" + kind + " (Numero, Serie, Fecha, TotalMon1, TotalMon2, Pago, Envio) "
                        "VALUES (?, '', ?, ?, ?, ?, ?)",
              {numero, d, total, total, pago, envio});
    }
    // A collection of invoice 90, which the tests store no header for.
    static void Cobro(int year, const QDate& d, const QString& banco, double importe, int corrector) {
        // The file's year and the collection's own date are separate arguments, since a collection
        // lives with its document and may be dated in another year. `corrector` multiplies the
        // amount: 1 adds it to the account, -1 takes it off as a payment to a supplier, and 0
        // cancels it.
        Anual(year, "INSERT INTO Cobros (ID, Corrector, Fecha, Banco, Importe, Nombre_Form, Serie) "
                    "VALUES (90, ?, ?, ?, ?, 'Fact', '')",
              {corrector, Dia(d), banco, importe});
    }
    // Adds a printer entry and selects it by taking the last index, so the tests' own entry is
    // chosen whatever the list held before. The main window is shown first, and the order relative
    // to print::UseRecorder() does not matter: tests call the two either way round.
    static void Impresora() {
        MDIPrinc().Muestra();
        auto* impresoras = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
        impresoras->addItem("Impresora de pruebas");
        impresoras->setCurrentIndex(impresoras->count() - 1);
    }
    // sendEvent runs the handlers before it returns, so the effect of the key can be checked on
    // the next line without spinning the event loop. The release is sent as well, for handlers
    // that act on it.
    static void Key(QWidget* w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
    // Selecting the old text first makes the first character replace it. One key press per
    // character, carrying just its text, lets the window's own key handling see the input as
    // typing, which setText would bypass; no Enter is sent, so nothing is accepted yet.
    static void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
    }
};

// ---------------------------------------------------------------- movements

TEST_F(Caja, ANewMovementTakesTheCounterNumberAndIsStoredWithTheFirstID) {
    // An ID of -1 asks for a new movement, while a real ID together with a year opens that row
    // from that year's file. The proposed number is the counter plus one, here 0 + 1.
    frmMovimientos().Entrar(-1, ano);
    FrmMovimientos& w = frmMovimientos();
    EXPECT_EQ(w.txtNumero->text(), "1");
    EXPECT_EQ(w.txtFecha->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(w.cmbBanco->currentText(), "Caja");
    // Command1 is the delete button, which has no meaning until a stored movement is on screen.
    EXPECT_FALSE(w.Command1->isVisible());
    // As the user types it: concept, Enter, amount with a decimal comma, money out, F6 in the date box.
    Type(w.txtConcepto, "Gasolina");
    Key(w.txtConcepto, Qt::Key_Return);
    Type(w.txtImporte, "12,50");
    // The index of the option equals the value stored in Entrada: Option1[0] is money in,
    // Option1[1] is money out.
    w.Option1[1]->setChecked(true);
    w.txtFecha->setFocus();
    Key(w.txtFecha, Qt::Key_F6);
    EXPECT_EQ(ui::Dialogs::Shown().size(), 0) << ui::Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Movimientos").toInt(), 1);
    EXPECT_EQ(Valor(ano, "SELECT ID FROM Movimientos WHERE Numero = 1").toInt(), 1);
    EXPECT_DOUBLE_EQ(Valor(ano, "SELECT Cantidad FROM Movimientos").toDouble(), 12.5);
    EXPECT_EQ(Valor(ano, "SELECT Entrada FROM Movimientos").toInt(), 1);
    EXPECT_EQ(Valor(ano, "SELECT Concepto FROM Movimientos").toString(), "Gasolina");
    // The counter moves when a movement is stored, not when a number is proposed. After this save
    // the window already shows 2 while the counter still says 1, so abandoning the window uses up
    // no number.
    EXPECT_EQ(Contador(), 1);
    EXPECT_EQ(w.txtNumero->text(), "2") << "a fresh movement with the next number";
    EXPECT_EQ(w.txtConcepto->text(), "");
}

// The number on screen is a proposal and has to be settled again at the moment of saving. Here the
// window opened with 1, the other workstation stored number 1 with ID 1 and moved the counter to
// 1, and the save must therefore end with number 2, ID 2 and counter 2.
TEST_F(Caja, TwoWindowsProposingOneNumberNeverStoreItTwice) {
    frmMovimientos().Entrar(-1, ano);
    FrmMovimientos& w = frmMovimientos();
    ASSERT_EQ(w.txtNumero->text(), "1");
    // Another workstation stores number 1 meanwhile.
    Ventas("UPDATE Contadores SET Contador = 1 WHERE Nombre_Form = 'Movs'");
    Mov(QDate::currentDate(), 1, "Caja", 5, 0, "Otro puesto", 1);
    w.txtConcepto->setText("Ingreso");
    w.txtImporte->setText("20");
    w.Option1[0]->setChecked(true);
    ASSERT_TRUE(w.Acepta_Movimiento());
    EXPECT_EQ(Valor(ano, "SELECT Numero FROM Movimientos WHERE Concepto = 'Ingreso'").toInt(), 2);
    EXPECT_EQ(Valor(ano, "SELECT ID FROM Movimientos WHERE Concepto = 'Ingreso'").toInt(), 2);
    EXPECT_EQ(Contador(), 2);
}

TEST_F(Caja, ValidationNamesTheFirstFaultAndStoresNothing) {
    struct Caso { const char* fecha; const char* concepto; const char* importe; int opcion; const char* mensaje; };
    const Caso casos[] = {
        {"31/02/2024", "X", "5", 0, "La fecha no es válida."},
        {"", "X", "5", 0, "La fecha no es válida."},
        {"01/02/2024", "", "5", 0, "Se ha de introducir el concepto"},
        {"01/02/2024", "X", "0", 0, "El importe ha de ser distinto de cero."},
        {"01/02/2024", "X", "", 0, "El importe ha de ser distinto de cero."},
        {"01/02/2024", "X", "5", -1, "Se ha de seleccionar si es una Entrada o una Salida"},
    };
    // Each row of the table breaks one field and leaves the others valid, so the message proves
    // which check fired. The window is entered afresh on every turn; an option button left checked
    // by an earlier case would otherwise hide the last one, where -1 means that neither is chosen.
    for (const Caso& c : casos) {
        frmMovimientos().Entrar(-1, ano);
        FrmMovimientos& w = frmMovimientos();
        w.txtFecha->setText(c.fecha);
        w.txtConcepto->setText(c.concepto);
        w.txtImporte->setText(c.importe);
        if (c.opcion >= 0) w.Option1[c.opcion]->setChecked(true);
        ui::Dialogs::ClearShown();
        EXPECT_FALSE(w.Acepta_Movimiento());
        EXPECT_EQ(ui::Dialogs::LastPrompt(), QString::fromUtf8(c.mensaje)) << c.fecha << c.concepto << c.importe;
    }
    // The movement number is digits alone: "1e3" is no movement 1000.
    for (const char* numero : {"1e3", "7 €", "-3", "1.5", "abc"}) {
        // These texts would partly pass a lenient number conversion, so they have to be refused as
        // text. Besides the message, the focus must land back in the number box, where the user
        // has to correct it.
        frmMovimientos().Entrar(-1, ano);
        FrmMovimientos& w = frmMovimientos();
        w.txtNumero->setText(QString::fromUtf8(numero));
        w.txtConcepto->setText("X");
        w.txtImporte->setText("5");
        w.Option1[0]->setChecked(true);
        ui::Dialogs::ClearShown();
        EXPECT_FALSE(w.Acepta_Movimiento()) << numero;
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "El número de movimiento no es válido.") << numero;
        EXPECT_EQ(w.txtNumero->window()->focusWidget(), w.txtNumero) << numero;
    }
    // After every refusal above, both the table and the counter must be untouched: a rejected save
    // may not use up a number.
    EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Movimientos").toInt(), 0);
    EXPECT_EQ(Contador(), 0);
}

// Number 7 is stored under ID 3 so that the two cannot be confused: the lookup goes by number, the
// later update by ID. Changing the amount must rewrite that row, keep its number 7 and leave the
// counter at 0, because no new number was handed out.
TEST_F(Caja, TheNumberBoxFindsAStoredMovementAndChangesIt) {
    Mov(QDate::currentDate(), 7, "Banco Norte", 40, 0, "Ingreso", 3);
    frmMovimientos().Entrar(-1, ano);
    FrmMovimientos& w = frmMovimientos();
    Type(w.txtNumero, "7");
    Key(w.txtNumero, Qt::Key_Return);   // Enter moves on; leaving the box looks the number up
    EXPECT_EQ(w.ID_Movimiento(), 3);
    EXPECT_EQ(w.txtConcepto->text(), "Ingreso");
    EXPECT_EQ(w.cmbBanco->currentText(), "Banco Norte");
    EXPECT_EQ(w.txtImporte->text(), "40.00");
    EXPECT_TRUE(w.Option1[0]->isChecked());
    EXPECT_FALSE(w.Command1->isHidden());
    w.txtImporte->setText("45");
    ASSERT_TRUE(w.Acepta_Movimiento());
    EXPECT_DOUBLE_EQ(Valor(ano, "SELECT Cantidad FROM Movimientos WHERE ID = 3").toDouble(), 45);
    EXPECT_EQ(Valor(ano, "SELECT Numero FROM Movimientos WHERE ID = 3").toInt(), 7) << "a stored movement keeps its number";
    EXPECT_EQ(Contador(), 0);

    // A number that does not exist gives a new movement.
    Type(w.txtNumero, "7");
    Key(w.txtNumero, Qt::Key_Return);
    ASSERT_EQ(w.ID_Movimiento(), 3);
    // Number 99 belongs to no movement, so the window drops the stored row it was showing and
    // turns to a new one. The typed 99 is discarded too: the box returns to the counter's
    // proposal, 0 + 1.
    w.txtNumero->setText("99");
    Key(w.txtNumero, Qt::Key_Return);
    EXPECT_EQ(w.ID_Movimiento(), -1);
    EXPECT_EQ(w.txtNumero->text(), "1");
}

// Changing the year means removing the row from one file and inserting it in another. IDs are
// unique just within a file, so the row gets a new one after the highest there: 9 is taken by the
// row stored beforehand, hence 10. The visible number 3 travels with the movement even though the
// ID changes.
TEST_F(Caja, AMovementWhoseDateChangesYearMovesToThatYearsFile) {
    const int antes = ano - 1;
    Mov(QDate(antes, 6, 1), 3, "Caja", 10, 1, "Viejo", 4);
    Mov(QDate::currentDate(), 1, "Caja", 1, 0, "Ya estaba", 9);
    frmMovimientos().Entrar(4, antes);
    FrmMovimientos& w = frmMovimientos();
    ASSERT_EQ(w.txtConcepto->text(), "Viejo");
    w.txtFecha->setText(QDate::currentDate().toString("dd/MM/yyyy"));
    ASSERT_TRUE(w.Acepta_Movimiento());
    EXPECT_EQ(Valor(antes, "SELECT COUNT(*) FROM Movimientos").toInt(), 0);
    EXPECT_EQ(Valor(ano, "SELECT ID FROM Movimientos WHERE Concepto = 'Viejo'").toInt(), 10);
    EXPECT_EQ(Valor(ano, "SELECT Numero FROM Movimientos WHERE Concepto = 'Viejo'").toInt(), 3);
}

TEST_F(Caja, SavingAMovementDeletedElsewhereIsRefusedAndChangesNothing) {
    Mov(QDate::currentDate(), 5, "Caja", 10, 0, "Uno", 2);
    frmMovimientos().Entrar(2, ano);
    FrmMovimientos& w = frmMovimientos();
    ASSERT_EQ(w.txtConcepto->text(), "Uno");
    // The movement on screen disappears behind the window's back, and a different row with ID 3
    // takes its place in the table. Saving must neither bring ID 2 back nor touch the other row,
    // and the user's edited text has to survive the refusal.
    Anual(ano, "DELETE FROM Movimientos");
    Mov(QDate::currentDate(), 6, "Caja", 10, 0, "Otro", 3);
    w.txtConcepto->setText("Cambiado");
    EXPECT_FALSE(w.Acepta_Movimiento());
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("El movimiento ya no existe"));
    EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Movimientos").toInt(), 1);
    EXPECT_EQ(Valor(ano, "SELECT Concepto FROM Movimientos").toString(), "Otro");
    EXPECT_EQ(w.txtConcepto->text(), "Cambiado") << "the movement stays on screen";
}

TEST_F(Caja, DeletingAsksFirstAndLeavesTheCounter) {
    // The counter starts at 5, the number of the row about to be deleted. After the deletion it is
    // still 5 and the window proposes 6, so the number of a deleted movement is not given out
    // again.
    Ventas("UPDATE Contadores SET Contador = 5 WHERE Nombre_Form = 'Movs'");
    Mov(QDate::currentDate(), 5, "Caja", 10, 0, "Uno", 1);
    frmMovimientos().Entrar(1, ano);
    // Answers are queued before the click because the question is asked and answered inside
    // click(). No must leave the row in place, Yes must remove it.
    ui::Dialogs::QueueAnswer(ui::vbNo);
    frmMovimientos().Command1->click();
    EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Movimientos").toInt(), 1);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    frmMovimientos().Command1->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Está seguro de eliminar el movimiento actual?");
    EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Movimientos").toInt(), 0);
    EXPECT_EQ(Contador(), 5);
    EXPECT_EQ(frmMovimientos().txtNumero->text(), "6");
}

TEST_F(Caja, TheCashTakenOutAtTheClosingIsAMovementOfTodayOutOfTheCashBox) {
    // The window is built with Widget() and not entered, so the date is set and the grids are laid
    // out by hand before the withdrawal button is pressed. The old date is deliberate: the
    // closing's day goes into the concept, while the movement itself is dated today.
    frmCierre2().Widget();
    frmCierre2().txtFecha->setText("03/01/2020");
    frmCierre2().Prepara_Grids();
    frmCierre2().command2->click();
    FrmMovimientos& w = frmMovimientos();
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_TRUE(w.Option1[1]->isChecked());
    w.txtImporte->setText("100");
    ASSERT_TRUE(w.Acepta_Movimiento());
    // A movement opened from the closing closes its window once stored, unlike the ordinary entry,
    // which stays open with a fresh movement.
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(Valor(ano, "SELECT Concepto FROM Movimientos").toString(), "Salida de caja al cierre día: 03/01/2020");
    EXPECT_EQ(Valor(ano, "SELECT Fecha FROM Movimientos").toString(), hoy);
    EXPECT_EQ(Valor(ano, "SELECT Banco FROM Movimientos").toString(), "Caja");
    EXPECT_EQ(Valor(ano, "SELECT Entrada FROM Movimientos").toInt(), 1);
}

// ---------------------------------------------------------------- balances

TEST_F(Caja, TheLookupsOfMethodsAndDueDates) {
    // Devuelve_Banco changes its argument: it strips a leading paid flag, "1Efectivo" or
    // "0Efectivo" becoming "Efectivo", and returns the account of that method. A name without the
    // flag is accepted as it is, and an unknown method gives an empty text.
    for (const char* pago : {"1Efectivo", "0Efectivo", "Efectivo"}) {
        QString p = pago;
        EXPECT_EQ(fpago::Devuelve_Banco(p), "Caja") << pago;
        EXPECT_EQ(p, "Efectivo");
    }
    QString nada = "1Cheque";
    EXPECT_EQ(fpago::Devuelve_Banco(nada), "");
    // Card and transfer both pay into this account; the reverse lookup answers with the first
    // stored of the two. An account without a method gives an empty text.
    EXPECT_EQ(fpago::Devuelve_FPago("Banco Norte"), "Tarjeta");
    EXPECT_EQ(fpago::Devuelve_FPago("Nadie"), "");
    // Due dates belong to a number, kind and series together, so a delivery note 4 of series A
    // must not inherit those of invoice 4. The year thirty years back has no file, and the answer
    // is then simply no.
    Anual(ano, "INSERT INTO Vencimientos (ID, Corrector, Fecha, Importe, Nombre_Form, Serie) VALUES (4, 1, '20200101', 5, 'Fact', 'A')");
    EXPECT_TRUE(deudas::Tiene_Vencimientos(ano, "Fact", 4, "A"));
    EXPECT_FALSE(deudas::Tiene_Vencimientos(ano, "Alb", 4, "A"));
    EXPECT_FALSE(deudas::Tiene_Vencimientos(ano - 30, "Fact", 4, "A"));
}

TEST_F(Caja, TheDaysSumCountsPaidDocumentsCollectionsAndMovements) {
    // Takes 11 January once the year is more than twenty days old and 1 January before that.
    const QDate d = QDate(ano, 1, 1).addDays(QDate::currentDate().dayOfYear() > 20 ? 10 : 0);
    Doc("Fact", d, 1, 100, "1Efectivo");                        // counts
    Doc("Fact", d, 2, 30, "0Efectivo");                         // pending
    Doc("Fact", d, 3, 70, "1Efectivo");                         // has due dates
    Anual(ano, "INSERT INTO Vencimientos (ID, Corrector, Fecha, Importe, Nombre_Form, Serie) VALUES (3, 1, ?, 70, 'Fact', '')", {Dia(d)});
    Doc("Alb", d, 1, 50, "1Efectivo", "Fact 9");                // passed on to an invoice
    Doc("Ticket", d, 1, 20, "1Efectivo");                       // counts
    Doc("Fact", d, 4, 500, "1Tarjeta");                         // another account
    Cobro(ano, d, "Caja", 40, 1);
    Cobro(ano - 2, d, "Caja", 15, -1);                          // a supplier paid, an older document's file
    Cobro(ano, d, "Caja", 99, 0);                               // no account
    Cobro(ano, d, "caja", 1000, 1);                             // another account: letter case counts
    Mov(d, 1, "Caja", 50, 0);
    Mov(d, 2, "Caja", 8, 1);
    Mov(d.addDays(1), 3, "Caja", 1000, 0);                      // the next day
    // Cash counts on the day it was taken: a delivery note passed on to an
    // invoice whose cash stayed on its day counts, the invoice made from a
    // paid document counts nothing (nor a commission), and a collection
    // that moved with its document into next year's file counts on its day.
    Doc("Alb", d, 2, 35, "1Efectivo", "Fact6");
    Doc("Fact", d, 6, 35, "1Efectivo");
    Doc("Fact", d, 7, 300, "1Tarjeta");
    // FCobro records the day on which cash was taken. It makes note 2 count its 35 on that day
    // although Envio says it was passed on, and it keeps invoices 6 and 7 from counting the same
    // money a second time.
    Anual(ano, "UPDATE GralAlb SET FCobro = ? WHERE Numero = 2", {Dia(d)});
    Anual(ano, "UPDATE GralFact SET FCobro = ? WHERE Numero IN (6, 7)", {Dia(d)});
    // The collection sits in next year's file but is dated on the day being summed, so a day's sum
    // cannot stop at the file of its own year.
    Cobro(ano + 1, d, "Caja", 12, 1);
    // The terms are invoice 1, ticket 1, the collection, the supplier payment, the two movements,
    // the passed-on note and the collection from next year's file: 100 + 20 + 40 - 15 + 50 - 8 +
    // 35 + 12 = 234.
    EXPECT_DOUBLE_EQ(frmCierre2().Suma_Movimientos_Dia(Dia(d), "Caja"), 100 + 20 + 40 - 15 + 50 - 8 + 35 + 12);
    EXPECT_DOUBLE_EQ(frmCierre2().Suma_Movimientos_Dia(Dia(d), "caja"), 1000);
    // The end day of a span is excluded, so a span from a day to itself is empty and gives 0. Two
    // days further on the span takes in the whole first day, 234, and the 1000 of the second.
    EXPECT_DOUBLE_EQ(frmCierre2().Suma_Movimientos(Dia(d), Dia(d), "Caja"), 0);
    EXPECT_DOUBLE_EQ(frmCierre2().Suma_Movimientos(Dia(d), Dia(d.addDays(2)), "Caja"), 234 + 1000);
    // Commissions: 1.5 % of 500 paid by card; 2 % of 200 by transfer.
    Doc("Fact", d, 5, 200, "1Transferencia");
    // 500 by card gives 7.5 and 200 by transfer gives 4. Invoice 7, 300 by card, would add 4.5,
    // but its FCobro marks money already taken on the original document. The cash account has no
    // commission at all.
    EXPECT_DOUBLE_EQ(frmCierre2().Suma_Comisiones(d, "Banco Norte"), 7.5 + 4);
    EXPECT_DOUBLE_EQ(frmCierre2().Suma_Comisiones(d, "Caja"), 0);
}

TEST_F(Caja, TheOpeningBalanceServiceRollsTheStartRowForwardAndBack) {
    // The start row lies in December so that the balances asked for cross into the next yearly
    // file. Its amount is the balance at the opening of that day, before the day's own movements.
    const QDate s(ano - 1, 12, 20);
    Ventas("DELETE FROM Saldo");
    Ventas("INSERT INTO Saldo (Banco, Fecha, Saldo) VALUES ('Caja', ?, 100)", {Dia(s)});
    Mov(QDate(ano - 1, 12, 22), 1, "Caja", 30, 0);
    Mov(QDate(ano - 1, 12, 28), 2, "Caja", 10, 1);
    Mov(QDate(ano - 1, 12, 28), 3, "caja", 999, 0);              // another account
    Mov(QDate(ano, 1, 3), 4, "Caja", 5, 0);
    Doc("Ticket", QDate(ano - 1, 12, 30), 1, 20, "1Efectivo");  // paid with the account's method
    Doc("Ticket", QDate(ano - 1, 12, 30), 2, 50, "0Efectivo");  // not paid
    Doc("Ticket", QDate(ano - 1, 12, 30), 3, 70, "1Tarjeta");   // another account's method
    struct Case { QDate dia; double saldo; const char* why; };
    const Case adelante[] = {
        {s, 100, "the start row's own day"},
        {QDate(ano - 1, 12, 23), 130, "one incoming movement"},
        {QDate(ano, 1, 3), 140, "across the year end; that day's movement not yet"},
        {QDate(ano, 1, 4), 145, "the day after it"},
    };
    // Going forward the balance adds what lies from the start day up to, not including, the day
    // asked for: 100 + 30 = 130 on the 23rd, then - 10 + 20 = 140 on 3 January, and + 5 = 145 a
    // day later. The "caja" movement, the unpaid ticket and the card ticket must not enter.
    for (const Case& c : adelante)
        EXPECT_DOUBLE_EQ(frmFPago().Devuelve_Saldo_Inicio(Dia(c.dia), "Caja"), c.saldo) << c.why;
    EXPECT_FALSE(frmFPago().IsLoaded()) << "a service: the window is not built";

    // The closing keeps the start row at a later day: a past day is rolled back.
    Ventas("UPDATE Saldo SET Fecha = ?, Saldo = 200 WHERE Banco = 'Caja'", {Dia(QDate(ano, 1, 5))});
    // Going back undoes what happened from the requested day up to the start day: the 10 paid out
    // is added again, the ticket of 20 and the 5 paid in are taken off, leaving 185.
    EXPECT_DOUBLE_EQ(frmFPago().Devuelve_Saldo_Inicio(Dia(QDate(ano - 1, 12, 25)), "Caja"), 200 + 10 - 20 - 5);
    EXPECT_DOUBLE_EQ(frmFPago().Devuelve_Saldo_Inicio(Dia(QDate(ano, 1, 3)), "Caja"), 200 - 5)
        << "the movement of the day itself is rolled back, the start day's is not";

    // No start row: 0 from 1 January of the oldest yearly database.
    Mov(QDate(ano - 1, 3, 1), 5, "Banco Norte", 40, 0);
    Doc("Ticket", QDate(ano - 1, 3, 2), 4, 12.5, "1Tarjeta");
    Doc("Ticket", QDate(ano - 1, 3, 2), 5, 7.5, "1Transferencia");  // the account's second method
    // Without a start row the count begins at zero: the movement of 40 and the two tickets of 12.5
    // and 7.5, paid with different methods of the same account, make 60. The December card ticket
    // is later than the day asked for. An unknown account gives 0, not an error.
    EXPECT_DOUBLE_EQ(frmFPago().Devuelve_Saldo_Inicio(Dia(QDate(ano - 1, 6, 1)), "Banco Norte"), 60);
    EXPECT_DOUBLE_EQ(frmFPago().Devuelve_Saldo_Inicio(Dia(QDate(ano - 1, 6, 1)), "Nadie"), 0);
}

TEST_F(Caja, OpeningBalancesStoreTheirCheckpointAndAgreeDayToDay) {
    const int antes = ano - 1;
    Basico::Crea_Base_Ano(antes);
    // The amount has a third decimal on purpose, to tell a freshly computed balance from one read
    // back from its checkpoint. By 2 January the account holds 100.004 + 10 - 5 = 105.004, while
    // the stored checkpoint is rounded to 105.00.
    Mov(QDate(antes, 12, 20), 1, "L'Estalvi", 100.004, 0);
    Cobro(antes, QDate(antes, 12, 28), "L'Estalvi", 10, 1);
    Mov(QDate(ano, 1, 1), 2, "L'Estalvi", 5, 1);
    const QString dia = QString::number(ano) + "0102";
    // From nothing, from 1 January of the first year of the run.
    EXPECT_NEAR(frmCierre2().Saldo_Inicial(dia, "L'Estalvi"), 105.004, 1e-4);
    EXPECT_DOUBLE_EQ(Valor(ano, "SELECT Saldo FROM Saldo WHERE Banco = ? AND Fecha = ?", {"L'Estalvi", dia}).toDouble(), 105.0);
    // The second request reads the stored, rounded value and stores nothing.
    EXPECT_DOUBLE_EQ(frmCierre2().Saldo_Inicial(dia, "L'Estalvi"), 105.0);
    EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Saldo").toInt(), 1);
    // The first day of the run is 0, stores nothing.
    EXPECT_DOUBLE_EQ(frmCierre2().Saldo_Inicial(QString::number(antes) + "0101", "L'Estalvi"), 0);
    EXPECT_EQ(Valor(antes, "SELECT COUNT(*) FROM Saldo").toInt(), 0);
    // A past day's opening plus its sum is the next day's opening.
    const QString d20 = QString::number(antes) + "1220", d21 = QString::number(antes) + "1221";
    // The chain that the closing depends on: opening plus the day's sum equals the next opening.
    // The tolerance of a cent is needed because either opening may come from a checkpoint rounded
    // to cents.
    EXPECT_NEAR(frmCierre2().Saldo_Inicial(d20, "L'Estalvi") + frmCierre2().Suma_Movimientos_Dia(d20, "L'Estalvi"),
                frmCierre2().Saldo_Inicial(d21, "L'Estalvi"), 0.01);
}

TEST_F(Caja, AMovementSavedBeforeACheckpointIsCountedAgain) {
    const QDate ayer = QDate::currentDate().addDays(-1);
    // The test needs yesterday and today in the same yearly file, which is not so on 1 January.
    if (ayer.year() != ano) GTEST_SKIP() << "the first day of a year";
    // This call is not just a check: it stores a checkpoint of 0 for today. The movement of 30
    // saved for yesterday must drop it, or the second call would read the stored 0 instead of 30.
    EXPECT_DOUBLE_EQ(frmCierre2().Saldo_Inicial(hoy, "Caja"), 0);
    frmMovimientos().Entrar(-1, ano);
    FrmMovimientos& w = frmMovimientos();
    w.txtFecha->setText(ayer.toString("dd/MM/yyyy"));
    w.txtConcepto->setText("Olvidado");
    w.txtImporte->setText("30");
    w.Option1[0]->setChecked(true);
    ASSERT_TRUE(w.Acepta_Movimiento());
    EXPECT_DOUBLE_EQ(frmCierre2().Saldo_Inicial(hoy, "Caja"), 30);
}

TEST_F(Caja, DeletingAPastPaidDocumentForgetsTheCheckpointsItWeighedOn) {
    const int antes = ano - 1;
    Doc("Fact", QDate(antes, 2, 3), 20, 100, "1Efectivo");
    // Stores a checkpoint of 100 for today in this year's file, although the money comes from an
    // invoice in last year's. Deleting that invoice must therefore clear checkpoints in later
    // files too, not just in its own.
    EXPECT_DOUBLE_EQ(frmCierre2().Saldo_Inicial(hoy, "Caja"), 100);
    frmUniversal().Abre_Documento("Fact", 1, FrmUniversal::Titulo_Documento("Fact"), antes, "", 20);
    // Confirms that the editor really holds invoice 20 before the deletion, so the empty Saldo
    // table further down is due to deleting the right document.
    ASSERT_EQ(frmUniversal().ID_Actual, 20);
    ASSERT_TRUE(frmUniversal().Elimina_Documento());
    frmUniversal().Close();
    EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Saldo").toInt(), 0);
    EXPECT_DOUBLE_EQ(frmCierre2().Saldo_Inicial(hoy, "Caja"), 0);
}

// ---------------------------------------------------------------- current balances

TEST_F(Caja, CurrentBalancesListTheCashBoxFirstAndPrint) {
    // Both movements are of today: the current balance includes the day in progress, while the
    // checkpoints written along the way hold today's opening balances, one per account.
    Mov(QDate::currentDate(), 1, "Caja", 50, 1);
    Mov(QDate::currentDate(), 2, "Banco Norte", 20, 0);
    Impresora();
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuSalAct");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    FrmArqueo& w = frmArqueo();
    ASSERT_TRUE(w.IsLoaded());
    QStringList filas;
    for (int r = 1; r < w.Grid->Rows(); ++r) filas << w.Grid->TextMatrix(r, 1) + "=" + w.Grid->TextMatrix(r, 2);
    EXPECT_EQ(filas, QStringList({"Caja=-50.00", "Banco Norte=20.00", "caja=0.00", "L'Estalvi=0.00"}));
    EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Saldo WHERE Fecha = ?", {hoy}).toInt(), 4);
    // Entering a second time has to reuse the checkpoints of the day; writing them again would
    // leave eight rows instead of four.
    w.Entrar();
    EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Saldo WHERE Fecha = ?", {hoy}).toInt(), 4) << "once a day";

    print::Recorder& rec = print::UseRecorder();
    w.Command26->click();
    const QString titulo = "Garvendo - Saldos actuales - " + QDate::currentDate().toString("dd/MM/yyyy") + " - Pág. 1";
    // The count has to be exactly one: a title missing from the page and a title printed twice
    // both fail.
    EXPECT_EQ(rec.Texts(1).count(titulo), 1);
    EXPECT_TRUE(rec.Texts(1).contains("-50.00"));
    EXPECT_EQ(rec.EndedDocuments(), 1);
}

// ---------------------------------------------------------------- locator

TEST_F(Caja, TheLocatorListsSignedAmountsOverYearsFiltersOpensAndPrints) {
    const int antes = ano - 1;
    // The rows are spread over two yearly files, and ID 1 exists in both. The locator must
    // therefore remember the year of a row as well as its ID when it opens one.
    Mov(QDate(antes, 12, 20), 1, "Caja", 10, 0, "Depósito d'ahir", 1);
    Mov(QDate(ano, 1, 1), 2, "Banco Norte", 4, 1, "Comisión", 1);
    Mov(QDate(ano, 1, 1), 3, "Caja", 1, 0, "Cambio", 2);
    Impresora();
    ASSERT_TRUE(mdDiseno::Opcion_Disponible(56));
    mdDiseno::Ejecuta_Opcion(56);
    FrmLocMovs& w = frmLocMovs();
    ASSERT_TRUE(w.IsVisible());
    struct Caso { const char* banco; const char* concepto; int opcion; QStringList filas; const char* total; };
    const Caso casos[] = {
        {"", "", 0, {"1|10.00", "2|-4.00", "3|1.00"}, "7.00"},
        {"", "", 1, {"1|10.00", "3|1.00"}, "11.00"},
        {"", "", 2, {"2|-4.00"}, "-4.00"},
        {"Caja", "", 0, {"1|10.00", "3|1.00"}, "11.00"},
        {"", "d'ah", 0, {"1|10.00"}, "10.00"},
        {"Nadie", "", 0, {}, "0.00"},
    };
    // Column 1 is the movement number and column 5 the signed amount, so the total is a plain sum:
    // 10 - 4 + 1 = 7. The option index picks both directions, money in or money out. The concept
    // is matched as a fragment, and "d'ah" also shows that an apostrophe does not break the query.
    for (const Caso& c : casos) {
        w.txtFechaIni->setText(QString("15/12/%1").arg(antes));
        // An end date that does not exist is replaced by today and the box rewritten, which is
        // checked at the end of each turn. The start date gets no such default: further down an
        // empty one is refused.
        w.txtFechaFin->setText("31/02/2001");   // no date: today
        w.cmbBanco->setEditText(c.banco);
        w.txtConcepto->setText(c.concepto);
        w.Option1[c.opcion]->setChecked(true);
        Key(w.txtConcepto, Qt::Key_Return);
        QStringList filas;
        for (int r = 1; r < w.Grid->Rows(); ++r) filas << w.Grid->TextMatrix(r, 1) + "|" + w.Grid->TextMatrix(r, 5);
        EXPECT_EQ(filas, c.filas) << c.banco << c.concepto << c.opcion;
        EXPECT_EQ(w.lblTotal->text(), c.total) << c.banco << c.concepto << c.opcion;
        EXPECT_EQ(w.txtFechaFin->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    }
    // The open button opens the last movement listed, from its own year's file.
    w.cmbBanco->setEditText("");
    // The filter leaves the one movement of last year in the list, so the open button has to go to
    // last year's file, where the same ID means a different movement than in this year's.
    w.txtConcepto->setText("d'ah");
    w.Option1[0]->setChecked(true);
    w.Command1->click();
    w.Command3->click();
    ASSERT_TRUE(frmMovimientos().IsLoaded());
    EXPECT_EQ(frmMovimientos().txtConcepto->text(), "Depósito d'ahir");
    EXPECT_EQ(frmMovimientos().Ano_Movimiento(), antes);

    print::Recorder& rec = print::UseRecorder();
    w.Command6->click();
    const QStringList textos = rec.Texts(1);
    const QString titulo = "Garvendo - Localización de movimientos - " + QDate::currentDate().toString("dd/MM/yyyy") + " - Pág. 1";
    EXPECT_EQ(textos.count(titulo), 1);
    EXPECT_TRUE(textos.contains("Concepto: "));
    EXPECT_TRUE(textos.contains("Mostrar tanto Entradas como Salidas"));
    EXPECT_TRUE(textos.join("|").contains("|Depósito d'ahir")) << textos.join("|").toStdString();

    // Nothing found: the open button asks for a row.
    w.txtConcepto->setText("zzz");
    w.Command1->click();
    w.Command3->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ha de seleccionar el movimiento a consultar.");
    // A start date that is not one.
    w.txtFechaIni->setText("");
    w.Command1->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "La fecha inicial es obligatoria.");
}

// The window must be reachable both from its menu item and from the option code used by the bars.
// It is closed in between, so the second check cannot pass on the window left open by the first.
TEST_F(Caja, TheMenuAndTheBarsReachTheMovementWindow) {
    MDIPrinc().Muestra();
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuMovimientos");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    EXPECT_TRUE(frmMovimientos().IsVisible());
    frmMovimientos().Close();
    ASSERT_TRUE(mdDiseno::Opcion_Disponible(55));
    mdDiseno::Ejecuta_Opcion(55);
    EXPECT_TRUE(frmMovimientos().IsVisible());
    QAction* loc = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuLocMovs");
    ASSERT_TRUE(loc && loc->isEnabled());
}

// ---------------------------------------------------------------- closing

TEST_F(Caja, TheClosingPrintsThreeSectionsUnderTheTitleOfItsDay) {
    // The day lies in last year's file and its one movement takes 25 out of the cash box, so the
    // same -25.00 has to show up in the movements, in their total, in the closing balance and in
    // the printed total.
    const QDate d(ano - 1, 3, 9);
    Mov(d, 4, "Caja", 25, 1, "Sobre");
    FrmCierre2& c = frmCierre2();
    c.Widget();
    c.txtFecha->setText(d.toString("dd/MM/yyyy"));
    c.Prepara_Grids();
    EXPECT_EQ(c.Grid1->Cols(), 6);
    EXPECT_EQ(c.Grid2->Cols(), 6);
    EXPECT_EQ(c.Grid3->Cols(), 7);
    // The seventh column of the balances grid has no width: it exists for the code and is not
    // shown to the user.
    EXPECT_EQ(c.Grid3->ColWidth(6), 0);
    c.Cierre();
    // Two rows are the heading and the single movement; the grids keep their heading in row 0, so
    // data starts at row 1.
    ASSERT_EQ(c.Grid2->Rows(), 2);
    EXPECT_EQ(c.Grid2->TextMatrix(1, 4), "-25.00");
    EXPECT_EQ(c.Label4->text(), "-25.00");
    EXPECT_EQ(c.Grid3->TextMatrix(1, 1), "Caja");
    EXPECT_EQ(c.Grid3->TextMatrix(1, 5), "-25.00");

    print::Recorder& rec = print::UseRecorder();
    Impresora();
    c.Command26->click();
    const QStringList textos = rec.Texts(1);
    const QString titulo = "Garvendo - Cierre día: " + d.toString("dd/MM/yyyy") + " - Pág. 1";
    EXPECT_EQ(textos.count(titulo), 1);
    for (const char* t : {"Cobros de facturas", "Movimientos caja y bancos", "Saldos al cierre", "Total.....: -25.00"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(rec.EndedDocuments(), 1);
}

}  // namespace

// ---------------------------------------------------------------- the daily closing

namespace {

// Adds what the daily closing needs to Caja: reading a grid as lines of text, and storing document
// headers with a series and a party, which the closing lists.
class Cierre : public Caja {
protected:
    // Turns a grid into one "a|b|c" text per row so that a whole grid is compared in one
    // assertion. Row 0, the heading, and column 0 are skipped; `cols` is the last column read.
    static QStringList Filas(ui::Grid& g, int cols) {
        QStringList out;
        for (int r = 1; r < g.Rows(); ++r) {
            QStringList celdas;
            for (int c = 1; c <= cols; ++c) celdas << g.TextMatrix(r, c);
            out << celdas.join('|');
        }
        return out;
    }
    // Like Doc, but with a series and a party named after the number: document 7 belongs to
    // "Cliente 7". That name lets a test see that a collection's row found the header of its own
    // document.
    static void Cabecera(const QString& kind, const QDate& d, int numero, const QString& serie, double total,
                         const QVariant& pago, const QVariant& envio = QVariant()) {
        Anual(d.year(), "INSERT INTO Gral" + kind + " (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Pago, Envio) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
              {numero, serie, d, "Cliente " + QString::number(numero), total, total, pago, envio});
    }
};

TEST_F(Cierre, TheClosingOfTodayListsDocumentsCollectionsMovementsAndBalances) {
    const QDate hoyD = QDate::currentDate();
    Cabecera("Fact", hoyD, 1, "A", 121, "1Efectivo");            // listed
    Cabecera("Fact", hoyD, 2, "A", 50, "0Efectivo");             // pending: not listed
    Cabecera("Fact", hoyD, 3, "A", 70, "1Efectivo");             // due dates: not listed
    Anual(ano, "INSERT INTO Vencimientos (ID, Corrector, Fecha, Importe, Nombre_Form, Serie) VALUES (3, 1, ?, 70, 'Fact', 'A')", {hoy});
    Cabecera("Alb", hoyD, 4, "", 30, "1Tarjeta");                // listed
    Cabecera("Alb", hoyD, 5, "", 40, "1Efectivo", "Fact 1");     // passed on: not listed
    Cabecera("Ticket", hoyD, 6, "", 9, "0Efectivo");             // unpaid: neither listed nor counted
    Cabecera("Ticket", hoyD, 7, "", 9, "1Efectivo");             // listed
    // The purchase is of last year and pending, so it is not listed itself. Its header is needed
    // because the payment made today, stored in last year's file, takes the party's name from it.
    Cabecera("Compras", QDate(ano - 1, 5, 5), 8, "", 300, "0Efectivo");
    Anual(ano, "INSERT INTO Cobros (ID, Corrector, Fecha, Banco, Importe, Nombre_Form, Serie) VALUES (3, 1, ?, 'Caja', 20, 'Fact', 'A')", {hoy});
    Anual(ano - 1, "INSERT INTO Cobros (ID, Corrector, Fecha, Banco, Importe, Nombre_Form, Serie) VALUES (8, -1, ?, 'Caja', 100, 'Compras', '')", {hoy});
    Mov(hoyD, 1, "Caja", 50, 1, "Sobre");
    Mov(hoyD, 2, "Banco Norte", 10, 0, "Ingreso");

    MDIPrinc().Muestra();
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuCierre");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    FrmCierre2& c = frmCierre2();
    ASSERT_TRUE(c.IsVisible());
    EXPECT_EQ(c.txtFecha->text(), hoyD.toString("dd/MM/yyyy"));
    // Paid documents come first, by kind, then the payments and collections of the day. Invoice 3
    // is absent as a document because of its due dates, yet its collection of 20 is listed. The
    // total is 121 + 30 + 9 - 100 + 20 = 80.
    EXPECT_EQ(Filas(*c.Grid1, 4), QStringList({"Factura nº: 1A|Cliente 1|Efectivo|121.00",
                                                "Albarán nº: 4|Cliente 4|Tarjeta|30.00",
                                                "Ticket nº: 7|Cliente 7|Efectivo|9.00",
                                                "Pago parcial fact.8|Cliente 8|Efectivo|-100.00",
                                                "Cobro parcial fact.3A|Cliente 3|Efectivo|20.00"}));
    EXPECT_EQ(c.lblTotFact->text(), "80.00");
    EXPECT_EQ(Filas(*c.Grid2, 4), QStringList({"1|Sobre|Caja|-50.00", "2|Ingreso|Banco Norte|10.00"}));
    EXPECT_EQ(c.Label4->text(), "-40.00");
    // Caja: 121 paid at once + 9 by ticket + 20 collected - 100 paid - 50 out.
    // Banco Norte: 30 by card + 10 in; a delivery note carries no commission.
    EXPECT_EQ(Filas(*c.Grid3, 5), QStringList({"Caja|0.00|0.00||0.00", "Banco Norte|0.00|40.00||40.00",
                                               "caja|0.00|0.00||0.00", "L'Estalvi|0.00|0.00||0.00"}));
    EXPECT_EQ(c.Label7->text(), "40.00");
    EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Saldo WHERE Fecha = ?", {hoy}).toInt(), 4);

    // The withdrawal at the closing recomputes it.
    c.command2->click();
    ASSERT_TRUE(frmMovimientos().IsLoaded());
    frmMovimientos().txtImporte->setText("5");
    ASSERT_TRUE(frmMovimientos().Acepta_Movimiento());
    EXPECT_EQ(c.Grid2->Rows(), 4);
    EXPECT_EQ(c.Grid3->TextMatrix(1, 5), "-5.00");

    // A text that is no date changes nothing.
    c.txtFecha->setText("31/02/2024");
    ui::Dialogs::ClearShown();
    c.Cierre();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "La fecha no es válida.");
    EXPECT_EQ(c.Grid2->Rows(), 4);
    // Codes 15 and 54 put today back.
    for (int codigo : {15, 54}) {
        // The old date is put in the box first, so finding today there afterwards proves that the
        // option code reset it.
        c.txtFecha->setText("01/01/2001");
        ASSERT_TRUE(mdDiseno::Opcion_Disponible(codigo));
        mdDiseno::Ejecuta_Opcion(codigo);
        EXPECT_EQ(c.txtFecha->text(), hoyD.toString("dd/MM/yyyy")) << codigo;
    }
}

TEST_F(Cierre, ThePurgeRemovesTheCheckpointsFromItsDayOn) {
    const int antes = ano - 1;
    Basico::Crea_Base_Ano(antes);
    // One checkpoint before the purge day, one after it in the same file, and one in the next
    // file, so that both the cut inside a file and the walk over later files are tested.
    for (const QString& f : {QString::number(antes) + "0301", QString::number(antes) + "0601", hoy})
        Anual(f.left(4).toInt(), "INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES (?, 1, 'Caja')", {f});
    // A checkpoint is the balance at the opening of its day, so a change on that same day does not
    // make it wrong. Purging from today therefore keeps today's checkpoint; purging from 15 April
    // keeps March and removes June and today.
    frmCierre2().Depura_Cierres(QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Saldo").toInt(), 1) << "today's own stay";
    frmCierre2().Depura_Cierres("15/04/" + QString::number(antes));
    EXPECT_EQ(Valor(antes, "SELECT COUNT(*) FROM Saldo").toInt(), 1);
    EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Saldo").toInt(), 0);
}

// Another workstation stores a movement of last year while a checkpoint of
// today is computed, and then clears the checkpoints from the movement's day
// on. The clean-up of this year's file is run on a connection that was
// already writing this file when the computation began, so it comes in
// before the checkpoint's own write could: the checkpoint either counts the
// movement or is cleared with the rest, never kept without it.
TEST_F(Cierre, ACheckpointComputedWhileAnEarlierMovementIsStoredElsewhereIsNeverKeptWrong) {
    const int antes = ano - 1;
    Basico::Crea_Base_Ano(antes);
    const QString dia = QString::number(antes) + "0601";
    db::Database esteAno = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(ano)));
    db::Database anoPasado = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(antes)));
    // Both files are held in open transactions from the start. The movement is written but not
    // committed, so the computation in the other thread begins while neither the movement nor the
    // clean-up can be seen.
    ASSERT_TRUE(esteAno.BeginTrans());
    ASSERT_TRUE(anoPasado.BeginTrans());
    ASSERT_TRUE(anoPasado.Execute("INSERT INTO Movimientos (ID, Numero, Fecha, Concepto, Cantidad, Entrada, Banco) "
                                  "VALUES (1, 1, ?, 'Olvidado', 30, 0, 'Caja')",
                                  {dia}));
    double saldo = -1;
    // `saldo` is written by this thread and read by the test after join(), so the two do not touch
    // it at once. It starts at -1, a value the computation cannot give here, so an unfinished run
    // would show.
    std::thread cierre([&saldo, this] { saldo = frmCierre2().Saldo_Inicial(hoy, "Caja"); });
    // Gives the computation time to start and meet the open transactions before they are
    // committed. The commits follow in the order a real save uses: first the movement, then the
    // clearing of the checkpoints.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(anoPasado.CommitTrans());
    EXPECT_TRUE(esteAno.Execute("DELETE FROM Saldo WHERE Fecha >= ?", {dia}));
    EXPECT_TRUE(esteAno.CommitTrans());
    cierre.join();
    anoPasado.Close();
    esteAno.Close();
    EXPECT_DOUBLE_EQ(saldo, 30);
    EXPECT_DOUBLE_EQ(frmCierre2().Saldo_Inicial(hoy, "Caja"), 30) << "no checkpoint without the movement";
    // Either outcome is right, since it depends on which side came first: no checkpoint because it
    // was cleared, or one that already holds the 30. A stored 0 would be the error.
    const QVariant guardado = Valor(ano, "SELECT Saldo FROM Saldo WHERE Fecha = ? AND Banco = 'Caja'", {hoy});
    EXPECT_TRUE(guardado.isNull() || guardado.toDouble() == 30) << guardado.toDouble();
}

// A file kept busy by another workstation past the wait: its checkpoints
// cannot be deleted, and the user is told so; the other files are cleared.
TEST_F(Cierre, AClearingThatCannotDeleteSaysWhereAndWhy) {
    const int antes = ano - 1;
    Anual(antes, "INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES (?, 1, 'Caja')", {QString::number(antes) + "0601"});
    Anual(ano, "INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES (?, 1, 'Caja')", {hoy});
    // Shortens the wait for a busy file while it is in scope and puts the old value back on
    // leaving, even when an ASSERT returns early. The member initialiser runs before the
    // constructor's body, so it saves the wait as it was before the change.
    struct Espera {
        const int antes = db::Database::BusyTimeout();
        Espera() { db::Database::SetBusyTimeout(100); }
        ~Espera() { db::Database::SetBusyTimeout(antes); }
    };
    // Starts as true so that the false expected below can come from nowhere but the call.
    bool hecho = true;
    {
        const Espera corta;
        db::Database otro = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(ano)));
        // The open transaction keeps this year's file locked against other writers until the
        // Rollback, well past the shortened wait of 100 milliseconds.
        ASSERT_TRUE(otro.BeginTrans());
        ui::Dialogs::ClearShown();
        hecho = frmCierre2().Depura_Cierres(QString::number(antes) + "0301");
        otro.Rollback();
        otro.Close();
    }
    EXPECT_FALSE(hecho);
    const QString aviso = ui::Dialogs::LastPrompt();
    EXPECT_TRUE(aviso.startsWith("No se han podido borrar los saldos guardados a partir del 01/03/" +
                                 QString::number(antes)))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(yearly::FileName(ano))) << aviso.toStdString();
    // The clearing goes file by file and is not undone as a whole: last year's checkpoint is gone
    // although this year's could not be deleted. Once the lock is released, repeating the same
    // call finishes the work, and without a message.
    EXPECT_EQ(Valor(antes, "SELECT COUNT(*) FROM Saldo").toInt(), 0);
    EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Saldo").toInt(), 1);
    ui::Dialogs::ClearShown();
    EXPECT_TRUE(frmCierre2().Depura_Cierres(QString::number(antes) + "0301"));
    EXPECT_EQ(ui::Dialogs::Shown().size(), 0);
    EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Saldo").toInt(), 0);
}

// Saving or deleting a past movement or document clears the checkpoints of
// its own yearly file in the same transaction: when they cannot be deleted
// nothing is stored, so no program stopped halfway leaves a change with the
// checkpoints it made wrong.
TEST_F(Cierre, SavesAndDeletionsClearTheirOwnFilesCheckpointsOrChangeNothing) {
    const int antes = ano - 1;
    // Each case carries an action that reports whether the change went through, and a query that
    // counts the row in its old state: 1 while nothing has changed, 0 once the change is stored.
    // One loop can then run the four kinds of change through the same two steps.
    struct Caso {
        const char* que;
        std::function<bool()> hace;
        const char* consulta;   // the row the change would alter, as it was
    };
    const Caso casos[] = {
        {"movement saved",
         [] {
             // The lambdas capture nothing and are run twice, first refused and then accepted, so
             // they work out the year again and reopen the movement from the file on every run.
             frmMovimientos().Entrar(4, QDate::currentDate().year() - 1);
             frmMovimientos().txtImporte->setText("45");
             return frmMovimientos().Acepta_Movimiento();
         },
         "SELECT COUNT(*) FROM Movimientos WHERE ID = 4 AND Cantidad = 30"},
        {"movement deleted",
         [] {
             frmMovimientos().Entrar(4, QDate::currentDate().year() - 1);
             ui::Dialogs::QueueAnswer(ui::vbYes);
             frmMovimientos().Command1->click();
             // A deletion through the button returns no result; the window going back to a new
             // movement, ID -1, is the sign that it took place.
             return frmMovimientos().ID_Movimiento() == -1;
         },
         "SELECT COUNT(*) FROM Movimientos WHERE ID = 4"},
        {"document saved",
         [] {
             const int y = QDate::currentDate().year() - 1;
             frmUniversal().Abre_Documento("Fact", 1, FrmUniversal::Titulo_Documento("Fact"), y, "", 20);
             // Moves the invoice from 3 to 4 February. Its amount stays the same, so the query
             // looks at the day to tell whether the change was stored.
             frmUniversal().Ctl<QLineEdit>("txtFecha")->setText(QString("04/02/%1").arg(y));
             const bool ok = frmUniversal().Aceptar(false);
             frmUniversal().Close();
             return ok;
         },
         "SELECT COUNT(*) FROM GralFact WHERE Numero = 20 AND Day(Fecha) = 3"},
        {"document deleted",
         [] {
             const int y = QDate::currentDate().year() - 1;
             frmUniversal().Abre_Documento("Fact", 1, FrmUniversal::Titulo_Documento("Fact"), y, "", 20);
             const bool ok = frmUniversal().Elimina_Documento();
             frmUniversal().Close();
             return ok;
         },
         "SELECT COUNT(*) FROM GralFact WHERE Numero = 20"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Anual(antes, "DELETE FROM Movimientos");
        Anual(antes, "DELETE FROM GralFact");
        Anual(antes, "DELETE FROM Saldo");
        Mov(QDate(antes, 6, 1), 3, "Caja", 30, 0, "Viejo", 4);
        Doc("Fact", QDate(antes, 2, 3), 20, 100, "1Efectivo");
        // The checkpoint of 31 December, 30 + 100 = 130, is later than both the movement and the
        // invoice, so each of the four changes makes it wrong and has to delete it.
        Anual(antes, "INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES (?, 130, 'Caja')", {QString::number(antes) + "1231"});
        // Makes a deletion from Saldo fail inside SQLite itself. The save or deletion has to give
        // up its own change along with it, which the count of 1 in the old state confirms.
        EscribeSinSql(antes, "CREATE TRIGGER guarda BEFORE DELETE ON Saldo BEGIN SELECT RAISE(ABORT, 'protegido'); END;");
        ui::Dialogs::ClearShown();
        EXPECT_FALSE(c.hace());
        EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se ha podido")) << ui::Dialogs::LastPrompt().toStdString();
        EXPECT_EQ(Valor(antes, c.consulta).toInt(), 1) << "the change is not stored";
        EXPECT_EQ(Valor(antes, "SELECT COUNT(*) FROM Saldo").toInt(), 1);

        EscribeSinSql(antes, "DROP TRIGGER guarda;");
        ui::Dialogs::ClearShown();
        // With the trigger gone the very same action must succeed, which shows that the refusal
        // came from the checkpoints and not from the action or its data.
        EXPECT_TRUE(c.hace()) << ui::Dialogs::LastPrompt().toStdString();
        EXPECT_EQ(Valor(antes, c.consulta).toInt(), 0) << "the change is stored";
        EXPECT_EQ(Valor(antes, "SELECT COUNT(*) FROM Saldo").toInt(), 0);
        if (frmMovimientos().IsLoaded()) frmMovimientos().Close();
    }
}

// A date typed in the box, accepted with Enter or by leaving the box, is
// the day computed; the printout is titled with the day it prints.
TEST_F(Cierre, ATypedDateIsComputedWhenAcceptedAndThePrintoutSaysIt) {
    const QDate d(ano - 1, 3, 9), e(ano - 1, 3, 10);
    Mov(d, 4, "Caja", 25, 1, "Sobre");
    Mov(e, 5, "Caja", 7, 0, "Vuelta");
    MDIPrinc().Muestra();
    frmCierre2().Entrar();
    FrmCierre2& c = frmCierre2();
    // Leaving the box is noticed through a focus event, and Qt delivers those to widgets of the
    // active window, so the window is activated and pending events are processed before any
    // typing.
    c.Widget()->window()->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(c.Grid2->Rows(), 1);
    Type(c.txtFecha, d.toString("dd/MM/yyyy"));
    EXPECT_EQ(c.Grid2->Rows(), 1) << "nothing until the date is accepted";
    QTest::keyClick(c.txtFecha, Qt::Key_Return);
    ASSERT_EQ(c.Grid2->Rows(), 2);
    EXPECT_EQ(c.Grid2->TextMatrix(1, 2), "Sobre");
    EXPECT_EQ(c.Grid3->TextMatrix(1, 5), "-25.00");
    // Leaving the box accepts it too.
    Type(c.txtFecha, e.toString("dd/MM/yyyy"));
    // Moving the focus to a grid stands for the user leaving the box with Tab. The new day opens
    // with the -25.00 the day before closed with and, after the 7 paid in, closes at -18.00.
    c.Grid1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(c.Grid2->Rows(), 2);
    EXPECT_EQ(c.Grid2->TextMatrix(1, 2), "Vuelta");
    EXPECT_EQ(c.Grid3->TextMatrix(1, 2), "-25.00");
    EXPECT_EQ(c.Grid3->TextMatrix(1, 5), "-18.00");

    // Typed and not accepted, or no date: the printout says the day shown.
    print::Recorder& rec = print::UseRecorder();
    Impresora();
    // The click is made by code and does not take the focus from the box, so the typed date
    // remains unaccepted. The grids still hold the earlier day, and the title must name that one.
    Type(c.txtFecha, d.toString("dd/MM/yyyy"));
    c.Command26->click();
    const QString titulo = "Garvendo - Cierre día: " + e.toString("dd/MM/yyyy") + " - Pág. 1";
    EXPECT_EQ(rec.Texts(1).count(titulo), 1) << rec.Texts(1).join("|").toStdString();
    ui::Dialogs::ClearShown();
    Type(c.txtFecha, "31/02/2020");
    QTest::keyClick(c.txtFecha, Qt::Key_Return);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "La fecha no es válida.");
    EXPECT_EQ(c.txtFecha->text(), e.toString("dd/MM/yyyy")) << "the box shows the day shown again";
    EXPECT_EQ(c.Grid2->TextMatrix(1, 2), "Vuelta");
}

// A yearly file that the start-up check kept out of use (damaged, its
// restore declined) hides what it holds: the closing says so, shows and
// prints no balance or total that lacks it, and keeps no checkpoint; once the
// file is back the balances are whole.
TEST_F(Cierre, AYearFileKeptOutOfUseIsSaidAndNoBalanceIsShownOrPrinted) {
    const QDate hoyD = QDate::currentDate();
    // The opening money lies in last year's file and the withdrawal in this year's, so taking
    // either file away leaves a balance that would be wrong: without the first the cash box would
    // show -20 instead of 480.
    Mov(QDate(ano - 1, 6, 1), 1, "Caja", 500, 0, "Apertura");
    Mov(hoyD, 2, "Caja", 20, 1, "Sobre");
    struct Caso {
        int fuera;
        const char* totalCobros;
        const char* totalMovimientos;
        QStringList movimientos;
    };
    // With last year's file missing, the day's movements are still known in full and are listed
    // with their total. The collections are not, because a collection made today may be stored in
    // the file of an older document.
    const Caso casos[] = {
        {ano - 1, "No disponible", "-20.00", {"2|Sobre|Caja|-20.00"}},   // the opening lives there
        {ano, "No disponible", "No disponible", {}},                        // the day's own file
    };
    Impresora();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fuera);
        const QString ruta = Basico::Ruta_Fichero(yearly::FileName(c.fuera));
        db::SetUnavailable(ruta, true);
        ui::Dialogs::ClearShown();
        frmCierre2().Entrar();
        FrmCierre2& w = frmCierre2();
        EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith(
            QString("El fichero del año %1 (%1.mdb) no está disponible").arg(c.fuera)))
            << ui::Dialogs::LastPrompt().toStdString();
        EXPECT_EQ(Filas(*w.Grid2, 4), c.movimientos);
        // The accounts are still named, but opening, sum, commission and closing stay blank, so
        // that no partial figure can be mistaken for a balance.
        EXPECT_EQ(Filas(*w.Grid3, 5), QStringList({"Caja||||", "Banco Norte||||", "caja||||", "L'Estalvi||||"}));
        EXPECT_EQ(w.lblTotFact->text(), c.totalCobros);
        EXPECT_EQ(w.Label4->text(), c.totalMovimientos);
        EXPECT_EQ(w.Label7->text(), "No disponible");
        print::Recorder& rec = print::UseRecorder();
        w.Command26->click();
        ASSERT_EQ(rec.EndedDocuments(), 1);
        const QStringList t = rec.Texts(1);
        EXPECT_TRUE(t.contains("Total.....: No disponible")) << t.join("|").toStdString();
        // The list is searched for whole texts, so the legitimate "-20.00" does not match "0.00".
        // The three amounts are those that a balance computed without one of the files, or with
        // both, would print.
        EXPECT_FALSE(t.contains("0.00") || t.contains("480.00") || t.contains("500.00")) << t.join("|").toStdString();
        // The file is put back before the checkpoints are counted, because in the second case the
        // count reads from that very file.
        db::SetUnavailable(ruta, false);
        EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Saldo").toInt(), 0) << "no checkpoint lacks the file";
    }
    ui::Dialogs::ClearShown();
    frmCierre2().Cierre();
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
    // With both files readable, 500 - 20 = 480, and recomputing brings no further message.
    EXPECT_EQ(frmCierre2().Grid3->TextMatrix(1, 5), "480.00");
    EXPECT_EQ(frmCierre2().Label7->text(), "480.00");
}

// The current balances likewise: with a yearly file kept out of use they
// list the accounts, say the file is not available and show "No disponible";
// once it is back they are whole again.
TEST_F(Cierre, CurrentBalancesSayAYearFileKeptOutOfUseAndShowNoBalance) {
    Mov(QDate(ano - 1, 6, 1), 1, "Caja", 500, 0, "Apertura");
    Mov(QDate::currentDate(), 2, "Caja", 20, 1, "Sobre");
    const QString ruta = Basico::Ruta_Fichero(yearly::FileName(ano - 1));
    // Reads the account and balance columns as "name=balance", skipping the heading. The grid is
    // looked up on every call, so the same lambda serves before and after the window is entered
    // again.
    auto filas = [] {
        QStringList out;
        for (int r = 1; r < frmArqueo().Grid->Rows(); ++r)
            out << frmArqueo().Grid->TextMatrix(r, 1) + "=" + frmArqueo().Grid->TextMatrix(r, 2);
        return out;
    };
    db::SetUnavailable(ruta, true);
    ui::Dialogs::ClearShown();
    frmArqueo().Entrar();
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith(
        QString("El fichero del año %1 (%1.mdb) no está disponible").arg(ano - 1)))
        << ui::Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(filas(), QStringList({"Caja=No disponible", "Banco Norte=No disponible", "caja=No disponible",
                                     "L'Estalvi=No disponible"}));
    db::SetUnavailable(ruta, false);
    ui::Dialogs::ClearShown();
    frmArqueo().Entrar();
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty()) << ui::Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(filas(), QStringList({"Caja=480.00", "Banco Norte=0.00", "caja=0.00", "L'Estalvi=0.00"}));
}

// A closing computed for tomorrow stores tomorrow's checkpoints; a movement
// then stored for today is counted in tomorrow's opening.
TEST_F(Cierre, ACheckpointOfALaterDayIsForgottenByAMovementOfToday) {
    const QDate manana = QDate::currentDate().addDays(1);
    // Today and tomorrow have to share a yearly file, which fails on 31 December.
    if (manana.year() != ano) GTEST_SKIP() << "the last day of a year";
    const QString m8 = Dia(manana);
    EXPECT_DOUBLE_EQ(frmCierre2().Saldo_Inicial(m8, "Caja"), 0);
    // Makes sure the checkpoint for tomorrow really exists; without it the later result of 10
    // would prove nothing about clearing.
    ASSERT_EQ(Valor(ano, "SELECT COUNT(*) FROM Saldo WHERE Fecha = ?", {m8}).toInt(), 1);
    frmMovimientos().Entrar(-1, ano);
    FrmMovimientos& w = frmMovimientos();
    w.txtFecha->setText(QDate::currentDate().toString("dd/MM/yyyy"));
    w.txtConcepto->setText("Ingreso de hoy");
    w.txtImporte->setText("10");
    w.Option1[0]->setChecked(true);
    ASSERT_TRUE(w.Acepta_Movimiento());
    EXPECT_DOUBLE_EQ(frmCierre2().Saldo_Inicial(m8, "Caja"), 10);
    // Today's movement raises tomorrow's opening to 10 but not today's own, since an opening
    // balance counts the days before it and leaves out its own.
    EXPECT_DOUBLE_EQ(frmCierre2().Saldo_Inicial(hoy, "Caja"), 0) << "today's own opening is before it";
    // A paid invoice of today stored through the editor does the same.
    Doc("Fact", QDate::currentDate(), 30, 5, "0Efectivo");
    frmUniversal().Abre_Documento("Fact", 1, FrmUniversal::Titulo_Documento("Fact"), ano, "", 30);
    ASSERT_EQ(frmUniversal().ID_Actual, 30);
    ASSERT_TRUE(frmUniversal().Elimina_Documento());
    frmUniversal().Close();
    // This row goes straight into the file and clears nothing by itself, so the empty count that
    // follows is due to the deletion in the editor. The opening is then computed anew as 10 + 5 =
    // 15.
    Doc("Fact", QDate::currentDate(), 31, 5, "1Efectivo");
    EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Saldo WHERE Fecha = ?", {m8}).toInt(), 0);
    EXPECT_DOUBLE_EQ(frmCierre2().Saldo_Inicial(m8, "Caja"), 15);
}

// The closing takes the payment methods' commissions off an account, and
// so do the next day's opening balance and the current balances: each day
// opens with the balance the day before closed with.
TEST_F(Cierre, EachDayOpensWithTheBalanceTheDayBeforeClosedWith) {
    // Two past days and today are needed within one year, so that each closing can be compared
    // with the opening of the day after it.
    const QDate d1 = QDate::currentDate().addDays(-2), d2 = QDate::currentDate().addDays(-1);
    if (d1.year() != ano) GTEST_SKIP() << "the first days of a year";
    Cabecera("Fact", d1, 1, "", 121, "1Tarjeta");
    Cabecera("Fact", d2, 2, "", 200, "1Transferencia");
    Cabecera("Fact", d2, 3, "", 50, "1Tarjeta");
    Anual(ano, "INSERT INTO Vencimientos (ID, Corrector, Fecha, Importe, Nombre_Form, Serie) VALUES (3, 1, ?, 50, 'Fact', '')",
          {Dia(d2)});
    Cabecera("Fact", QDate::currentDate(), 4, "", 10, "1Tarjeta");
    MDIPrinc().Muestra();
    FrmCierre2& c = frmCierre2();
    c.Entrar();
    // Computes the closing of one day and returns the row of "Banco Norte" as opening, sum,
    // commission and closing. The row is found by name, and an empty list comes back when the
    // account is not in the grid.
    auto fila = [&c](const QDate& d) {
        c.txtFecha->setText(d.toString("dd/MM/yyyy"));
        c.Cierre();
        for (int r = 1; r < c.Grid3->Rows(); ++r)
            if (c.Grid3->TextMatrix(r, 1) == "Banco Norte")
                return QStringList{c.Grid3->TextMatrix(r, 2), c.Grid3->TextMatrix(r, 3), c.Grid3->TextMatrix(r, 4),
                                   c.Grid3->TextMatrix(r, 5)};
        return QStringList();
    };
    // 121.00 by card at 1.5 %.
    EXPECT_EQ(fila(d1), QStringList({"0.00", "121.00", "1.82", "119.19"}));
    // 200 by transfer at 2 % and 50 by card with due dates (commission, not money).
    EXPECT_EQ(fila(d2), QStringList({"119.19", "200.00", "4.75", "314.44"}));
    EXPECT_EQ(fila(QDate::currentDate()), QStringList({"314.44", "10.00", "0.15", "324.29"}));
    // The current balance is worked out by another window but has to match the closing of today:
    // 314.44 + 10 - 0.15 = 324.29.
    EXPECT_EQ(Basico::Formato_Moneda(frmArqueo().Devuelve_Saldo_Actual("Banco Norte")), "324.29");
    // Computed afresh, without the checkpoints, the same.
    Anual(ano, "DELETE FROM Saldo");
    EXPECT_EQ(Basico::Formato_Moneda(frmCierre2().Saldo_Inicial(hoy, "Banco Norte")), "314.44");
    EXPECT_EQ(Basico::Formato_Moneda(frmCierre2().Saldo_Inicial(Dia(d2), "Banco Norte")), "119.19");
}

// A whole year of a file and a shorter span count the same documents: paid
// at once, without due dates; the commissions on every paid invoice.
TEST_F(Cierre, AWholeYearAndAShorterSpanCountTheSameDocuments) {
    const int antes = ano - 1;
    Basico::Crea_Base_Ano(antes);
    Cabecera("Fact", QDate(antes, 5, 5), 9, "B", 1000, "1Tarjeta");     // due dates: only its commission
    Anual(antes, "INSERT INTO Vencimientos (ID, Corrector, Fecha, Importe, Nombre_Form, Serie) VALUES (9, 1, ?, 1000, 'Fact', 'B')",
          {QString::number(antes) + "0605"});
    Cabecera("Fact", QDate(antes, 5, 6), 9, "", 100, "1tarjeta");       // same number, other series
    Cabecera("Ticket", QDate(antes, 5, 7), 9, "B", 5, "1Tarjeta");      // the invoice's due dates are not the ticket's
    Cabecera("Alb", QDate(antes, 5, 8), 4, "", 50, "1Tarjeta");
    Anual(antes, "INSERT INTO Vencimientos (ID, Corrector, Fecha, Importe, Nombre_Form, Serie) VALUES (4, 1, ?, 50, 'Alb', '')",
          {QString::number(antes) + "0608"});
    // Invoice 9 without series and the ticket bring in 105; invoice 9 of series B and note 4 have
    // due dates and bring in no money. The commission is taken on both invoices, 1100 x 0.015 =
    // 16.5, which leaves 88.5. The lower-case "1tarjeta" still counts as the card.
    const double esperado = 100 + 5 - (1000 + 100) * 0.015;
    EXPECT_NEAR(frmCierre2().Suma_Movimientos(QString::number(antes) + "0101", QString::number(antes) + "1231", "Banco Norte"),
                esperado, 1e-9);
    // The opening of 1 January covers the same documents as the whole-year span, so both ways of
    // summing have to agree.
    EXPECT_NEAR(frmCierre2().Saldo_Inicial(QString::number(ano) + "0101", "Banco Norte"), esperado, 1e-9);
}

// The balances summed over many yearly files, read side by side, agree to
// the cent with the rules applied row by row: paid documents without due
// dates or collections into the account of their method (the method's name in any case),
// delivery notes and tickets passed on to an invoice left out, the
// collections and payments of every file, the movements in and out, and the
// commissions on every invoice paid at once with a method that carries one.
class CierreAnos : public Cierre {
protected:
    // The expected result, with money and commissions kept apart so that a test can check the
    // commissions alone. An account that received nothing is missing from the hash, and value()
    // then gives 0.
    struct Esperado {
        QHash<QString, double> neto, comisiones;
        double Saldo(const QString& banco) const { return neto.value(banco) - comisiones.value(banco); }
    };
    // Several years of documents of every kind, due dates, collections and movements.
    void Rellena(int primero) {
        // The first method gives "caja" a commission of its own, so commissions are tested on more
        // than one account; the second gives the account with the apostrophe a method without
        // commission.
        Ventas("INSERT INTO FPago (Nombre, Banco, Comision) VALUES ('Bizum', 'caja', 0.75), ('Giro', 'L''Estalvi', 0)");
        // The methods mix paid and pending, other letter cases, a method that does not exist and
        // an empty text, which is stored as Null. The shipping texts below do the same: "FACT7"
        // and "fact" mean passed on to an invoice, while "Fáctura 2" and "Fac" just look like it.
        const QStringList pagos{"1Efectivo", "1tarjeta", "0Efectivo", "1Transferencia", "1BIZUM", "1Giro", "1Desconocido", "", "1Tarjeta"};
        const QStringList envios{"", "Fact 3", "FACT7", "Fáctura 2", "Fac", "fact", "Albarán"};
        const QStringList series{"", "A", "b"};
        const QStringList bancos{"Caja", "Banco Norte", "caja", "L'Estalvi", "Otro"};
        quint32 semilla = 12345;
        // A small generator with a fixed seed, so the draws do not change from run to run. The
        // unsigned product wraps round by definition, and the upper bits are used because the
        // lower ones repeat quickly. It yields at most 65535 before the remainder, so totals drawn
        // below stay at or under 655.36.
        auto azar = [&semilla](int n) {
            semilla = semilla * 1103515245u + 12345u;
            return int((semilla >> 16) % quint32(n));
        };
        const QDate hoyD = QDate::currentDate();
        for (int y = primero; y <= ano; ++y) {
            if (!QFile::exists(Basico::Ruta_Fichero(yearly::FileName(y)))) Basico::Crea_Base_Ano(y);
            db::Database d = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(y)));
            // The year's rows go in as one transaction, which spares a commit for each of the many
            // inserts.
            ASSERT_TRUE(d.BeginTrans());
            for (int i = 1; i <= 60; ++i) {
                const char* kinds[] = {"Fact", "Alb", "Ticket"};
                const QString kind = QString::fromLatin1(kinds[i % 3]);
                QDate fecha(y, 1 + azar(12), 1 + azar(28));
                // Dates drawn for today or later are folded back, odd rows to today and even rows
                // to 1 January. The rows of today are valuable: they must be left out of today's
                // opening balance.
                if (fecha >= hoyD) fecha = i % 2 ? hoyD : QDate(y, 1, 1);
                if (fecha > hoyD) continue;
                const double total = (azar(100000) + 1) / 100.0;
                const QString serie = series[azar(series.size())];
                const QString pago = pagos[azar(pagos.size())];
                const QString envio = envios[azar(envios.size())];
                // The second currency's total is three times the first, so a sum that read the
                // wrong column would be far off instead of passing unnoticed.
                ASSERT_TRUE(d.Execute("INSERT INTO Gral" + kind + " (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Pago, Envio) "
                                      "VALUES (?, ?, ?, 'X', ?, ?, ?, ?)",
                                      {i, serie, fecha, total, total * 3, pago.isEmpty() ? QVariant() : QVariant(pago),
                                       envio.isEmpty() ? QVariant() : QVariant(envio)}));
                // Due dates on a third of them, under the series in another case now and then.
                if (azar(3) == 0) {
                    ASSERT_TRUE(d.Execute("INSERT INTO Vencimientos (ID, Corrector, Fecha, Importe, Nombre_Form, Serie) VALUES (?, 1, ?, ?, ?, ?)",
                                          {i, Dia(fecha), total, kind, azar(2) ? serie.toUpper() : serie}));
                }
                // Collections dated in the document's year or later.
                if (azar(2) == 0) {
                    // The collection may fall up to 499 days after its document but stays in the
                    // document's file, so a balance has to look for it in files older than its
                    // date. It is capped at today.
                    QDate dia = fecha.addDays(azar(500));
                    if (dia > hoyD) dia = hoyD;
                    ASSERT_TRUE(d.Execute("INSERT INTO Cobros (ID, Corrector, Fecha, Banco, Importe, Nombre_Form, Serie) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)",
                                          {i, azar(4) ? 1 : -1, Dia(dia), bancos[azar(bancos.size())], (azar(5000) + 1) / 100.0,
                                           azar(4) ? kind : QString("Compras"), serie}));
                }
                if (i % 7 == 0) {
                    // Entrada is drawn from 0, 1 and 2. The value 2 is neither in nor out, and the
                    // rules applied in Suma leave such a row aside.
                    ASSERT_TRUE(d.Execute("INSERT INTO Movimientos (ID, Numero, Fecha, Concepto, Cantidad, Entrada, Banco) "
                                          "VALUES (?, ?, ?, 'Varios', ?, ?, ?)",
                                          {i, i, Dia(fecha), (azar(30000) + 1) / 100.0, azar(3), bancos[azar(bancos.size())]}));
                }
            }
            ASSERT_TRUE(d.CommitTrans());
            d.Close();
        }
    }
    // The rules, row by row, over [desde, hasta) of the files from `primero` on.
    static Esperado Suma(int primero, const QDate& desde, const QDate& hasta) {
        // Recomputes the expected figures straight from the tables with plain loops and no
        // grouping in SQL, so it shares none of the summing code of the closing that it is
        // compared with.
        Esperado e;
        struct Metodo { QString nombre, banco; double tasa; };
        QList<Metodo> metodos;
        db::Database v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        for (db::Recordset rs = v.OpenRecordset("SELECT Nombre, Banco, Comision FROM FPago"); !rs.Eof(); rs.MoveNext())
            metodos.append({rs.FieldText(0), rs.FieldText(1), rs.FieldDouble(2)});
        v.Close();
        // Drops the paid flag and finds the account of the method whatever its letter case. An
        // unknown method gives an empty text, and its money then goes to no account.
        auto cuenta = [&metodos](const QString& pago) {
            for (const Metodo& m : metodos)
                if (pago.mid(1).compare(m.nombre, Qt::CaseInsensitive) == 0) return m.banco;
            return QString();
        };
        const QString d8 = Dia(desde), h8 = Dia(hasta);
        // Runs up to the current year whatever the span asked for, because a file also holds
        // collections dated in later years than its own.
        for (int y = primero; y <= QDate::currentDate().year(); ++y) {
            db::Database d = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(y)));
            // Due dates and collections: the money of a document that has
            // them counts through its collections.
            QList<QStringList> vencimientos;
            // Collections are gathered together with due dates: a document that has either is not
            // counted by its total, as its money comes in through the collections and would be
            // counted twice.
            for (const char* tabla : {"Vencimientos", "Cobros"})
                for (db::Recordset rs = d.OpenRecordset(QString("SELECT ID, Nombre_Form, Serie FROM ") + tabla); !rs.Eof();
                     rs.MoveNext())
                    vencimientos.append({rs.FieldText(0), rs.FieldText(1), rs.FieldText(2)});
            for (const char* kind : {"Fact", "Alb", "Ticket"}) {
                db::Recordset rs = d.OpenRecordset(QString("SELECT Numero, Serie, Fecha, TotalMon1, Pago, Envio FROM Gral") + kind);
                for (; !rs.Eof(); rs.MoveNext()) {
                    const QDate f = rs.Field(2).toDateTime().date();
                    const QString pago = rs.FieldText(4);
                    // The span includes its first day and excludes its last, and a document
                    // without the leading "1" in its payment is pending and weighs nothing.
                    if (f < desde || f >= hasta || !pago.startsWith('1')) continue;
                    const double total = rs.FieldDouble(3);
                    // The commission is added before the exclusions below, since an invoice pays
                    // it even when its money arrives by due dates. Notes and tickets carry none.
                    // An invoice of 200 at 2 per cent adds 200 x 2 x 0.01 = 4.
                    if (QLatin1String(kind) == QLatin1String("Fact"))
                        for (const Metodo& m : metodos)
                            if (m.tasa != 0 && pago.compare("1" + m.nombre, Qt::CaseInsensitive) == 0)
                                e.comisiones[m.banco] += total * m.tasa * 0.01;
                    // A note or ticket whose shipping text starts with "fact" in any letter case
                    // was passed on to an invoice, which already carries the money. Invoices
                    // themselves are not put to this test.
                    if (QLatin1String(kind) != QLatin1String("Fact") && rs.FieldText(5).left(4).compare("fact", Qt::CaseInsensitive) == 0)
                        continue;
                    bool conVencimientos = false;
                    // Number and kind must match exactly and the series in any letter case,
                    // because Rellena stores some due dates under the series in capitals.
                    for (const QStringList& vto : vencimientos)
                        conVencimientos = conVencimientos || (vto[0] == rs.FieldText(0) && vto[1] == QLatin1String(kind) &&
                                                              vto[2].compare(rs.FieldText(1), Qt::CaseInsensitive) == 0);
                    if (!conVencimientos && !cuenta(pago).isEmpty()) e.neto[cuenta(pago)] += total;
                }
            }
            for (db::Recordset rs = d.OpenRecordset("SELECT Fecha, Banco, Importe, Corrector FROM Cobros"); !rs.Eof(); rs.MoveNext())
                if (rs.FieldText(0) >= d8 && rs.FieldText(0) < h8) e.neto[rs.FieldText(1)] += rs.FieldDouble(2) * rs.FieldDouble(3);
            for (db::Recordset rs = d.OpenRecordset("SELECT Fecha, Banco, Cantidad, Entrada FROM Movimientos"); !rs.Eof(); rs.MoveNext())
                if (rs.FieldText(0) >= d8 && rs.FieldText(0) < h8 && rs.FieldLong(3) <= 1)
                    e.neto[rs.FieldText(1)] += rs.FieldLong(3) == 0 ? rs.FieldDouble(2) : -rs.FieldDouble(2);
            d.Close();
        }
        return e;
    }
    // The accounts compared. Rellena also writes collections and movements for "Otro", which is
    // not among them and must not leak into their balances.
    const QStringList cuentas{"Caja", "Banco Norte", "caja", "L'Estalvi"};
};

TEST_F(CierreAnos, BalancesOverManyYearsAgreeWithTheRulesRowByRow) {
    const int primero = ano - 7;
    Rellena(primero);
    const Esperado todo = Suma(primero, QDate(primero, 1, 1), QDate::currentDate());
    // Without commissions in the generated rows the comparison would say nothing about them, so
    // their presence on two accounts is demanded first.
    ASSERT_NE(todo.comisiones.value("Banco Norte"), 0);
    ASSERT_NE(todo.comisiones.value("caja"), 0);
    // Asks for the accounts in one call; the results come back in the order of the list, and the
    // call leaves one checkpoint per account for today.
    const QList<double> saldos = frmCierre2().Saldos_Iniciales(hoy, cuentas);
    for (int i = 0; i < cuentas.size(); ++i) {
        EXPECT_NEAR(saldos[i], todo.Saldo(cuentas[i]), 1e-6) << cuentas[i].toStdString();
        EXPECT_EQ(Basico::Formato_Moneda(saldos[i]), Basico::Formato_Moneda(todo.Saldo(cuentas[i]))) << cuentas[i].toStdString();
    }
    EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Saldo WHERE Fecha = ?", {hoy}).toInt(), cuentas.size());
    // A span that starts and ends inside years, and one account at a time.
    const QDate desde(ano - 5, 3, 15), hasta(ano - 2, 6, 10);
    const Esperado tramo = Suma(primero, desde, hasta);
    for (const QString& c : cuentas)
        EXPECT_NEAR(frmCierre2().Suma_Movimientos(Dia(desde), Dia(hasta), c), tramo.Saldo(c), 1e-6) << c.toStdString();
    // The commissions of an account on one day of a past year.
    const QDate dia(ano - 3, 1, 1);
    const Esperado delDia = Suma(primero, dia, dia.addDays(1));
    for (const QString& c : cuentas)
        EXPECT_NEAR(frmCierre2().Suma_Comisiones(dia, c), delDia.comisiones.value(c), 1e-9) << c.toStdString();
}

// A yearly file that cannot be read (kept out by the start-up check, or
// not a database at all) leaves its sums out of the balances shown, as
// ever, and no checkpoint keeps that balance for the days after; once it
// reads again the balances are whole and stored.
TEST_F(CierreAnos, AFileThatCannotBeReadLeavesNoCheckpoint) {
    const int primero = ano - 4;
    Rellena(primero);
    const QString ruta = Basico::Ruta_Fichero(yearly::FileName(ano - 2));
    const Esperado todo = Suma(primero, QDate(primero, 1, 1), QDate::currentDate());
    // The first turn marks the file as unavailable, the second really overwrites it, since the two
    // failures come to light at different points: one before opening the file, the other when its
    // content is read.
    for (const bool danado : {false, true}) {
        SCOPED_TRACE(danado ? "not a database" : "kept out");
        const QString copia = ruta + ".copia";
        if (danado) {
            // Idle connections are released before the file is swapped, and again before it is put
            // back, so that none goes on holding the earlier content.
            db::Database::ReleaseIdle();
            ASSERT_TRUE(QFile::copy(ruta, copia));
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Plain letters lack the header that an SQLite file starts with, so the file exists
            // and opens for reading bytes but is no database.
            f.write(QByteArray(8192, 'x'));
            f.close();
        } else {
            db::SetUnavailable(ruta, true);
        }
        // The call still returns balances, merely without the sums of that file. The empty Saldo
        // table shows that such a result was not kept; otherwise it would be served again after
        // the file is back.
        const QList<double> sin = frmCierre2().Saldos_Iniciales(hoy, cuentas);
        EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Saldo").toInt(), 0);
        if (danado) {
            db::Database::ReleaseIdle();
            ASSERT_TRUE(QFile::remove(ruta));
            ASSERT_TRUE(QFile::rename(copia, ruta));
        } else {
            db::SetUnavailable(ruta, false);
        }
        // Had the partial result been stored, this second call would repeat it. It has to differ,
        // and this time its checkpoints are kept.
        EXPECT_NE(sin, frmCierre2().Saldos_Iniciales(hoy, cuentas));
        EXPECT_EQ(Valor(ano, "SELECT COUNT(*) FROM Saldo").toInt(), cuentas.size());
        // Read back from the checkpoints, as shown.
        for (int i = 0; i < cuentas.size(); ++i)
            EXPECT_EQ(Basico::Formato_Moneda(frmCierre2().Saldo_Inicial(hoy, cuentas[i])),
                      Basico::Formato_Moneda(todo.Saldo(cuentas[i])))
                << cuentas[i].toStdString();
        // The second turn must start without checkpoints, or its balances would be read from those
        // of the first and the damaged file would not be needed.
        Anual(ano, "DELETE FROM Saldo");
    }
}

// ---------------------------------------------------------------- payment methods

class FormasPago : public Caja {
protected:
    // Reads from row 0, because this grid has no heading row, unlike those of the closing and the
    // balances. The columns are name, account and commission.
    static QStringList Filas() {
        QStringList out;
        ui::Grid& g = *frmFPago().Grid;
        for (int r = 0; r < g.Rows(); ++r) out << g.TextMatrix(r, 1) + "|" + g.TextMatrix(r, 2) + "|" + g.TextMatrix(r, 3);
        return out;
    }
    // Reads what is really stored, in table order and without sorting, so it also shows the order
    // in which the window wrote the rows back.
    static QStringList Tabla() {
        QStringList out;
        db::Database v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        db::Recordset rs = v.OpenRecordset("SELECT Nombre, Banco, Comision FROM FPago");
        for (; !rs.Eof(); rs.MoveNext()) out << rs.FieldText(0) + "|" + rs.FieldText(1) + "|" + Basico::Numero_SQL(rs.FieldDouble(2));
        return out;
    }
    // Fills the entry boxes as the user would and accepts the line with Enter in the commission
    // box. If a row was chosen for change beforehand, the line stands for that row.
    static void Linea(const QString& nombre, const QString& banco, const QString& comision) {
        FrmFPago& w = frmFPago();
        w.txtNombre->setText(nombre);
        w.cmbBanco->setEditText(banco);
        w.txtComision->setText(comision);
        Key(w.txtComision, Qt::Key_Return);
    }
};

TEST_F(FormasPago, MethodsAreKeptInNameOrderAndWrittenBackWhole) {
    MDIPrinc().Muestra();
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuGestFPago");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    FrmFPago& w = frmFPago();
    ASSERT_TRUE(w.IsVisible());
    // A commission of 0 loaded from the table shows blank, while a line entered with an empty
    // commission shows "0", as "Cheque" does below.
    EXPECT_EQ(Filas(), QStringList({"Efectivo|Caja|", "Tarjeta|Banco Norte|1.5", "Transferencia|Banco Norte|2"}));
    EXPECT_EQ(w.cmbBanco->count(), 4);

    // The comma is taken as a decimal sign and shown as a point. The new lines go to their place
    // by name, ahead of "Efectivo", not to the end.
    Linea("Bizum", "Banco Norte", "2,5");
    Linea("Cheque", "Caja", "");
    EXPECT_EQ(Filas(), QStringList({"Bizum|Banco Norte|2.5", "Cheque|Caja|0", "Efectivo|Caja|",
                                    "Tarjeta|Banco Norte|1.5", "Transferencia|Banco Norte|2"}));
    // Refused: duplicate, no name, a commission that is no number.
    struct Caso { const char* nombre; const char* comision; const char* mensaje; };
    for (const Caso& c : {Caso{"Tarjeta", "", "Ya existe una forma de pago similar."},
                          Caso{"", "", "El nombre de la tarjeta de pago es obligatorio."},
                          Caso{"Pagaré", "dos", "La comisión introducida no es válida."}}) {
        ui::Dialogs::ClearShown();
        Linea(c.nombre, "Caja", c.comision);
        EXPECT_EQ(ui::Dialogs::LastPrompt(), QString::fromUtf8(c.mensaje)) << c.nombre;
    }
    EXPECT_EQ(Filas().size(), 5);
    // The fixed method is refused; No chooses a row for change, Yes deletes.
    w.Elige_Fila(2);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "La forma seleccionada no puede ser modificada ni eliminada.");
    ui::Dialogs::QueueAnswer(ui::vbNo);
    w.Elige_Fila(0);
    EXPECT_EQ(w.txtNombre->text(), "Bizum");
    w.txtNombre->setText("Vale");
    Key(w.txtComision, Qt::Key_Return);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    w.Elige_Fila(0);
    EXPECT_EQ(Filas(), QStringList({"Efectivo|Caja|", "Tarjeta|Banco Norte|1.5", "Transferencia|Banco Norte|2",
                                    "Vale|Banco Norte|2.5"}));
    // Esc discards; F6 writes the grid whole.
    Key(w.txtNombre, Qt::Key_Escape);
    EXPECT_FALSE(w.IsLoaded());
    // The changes so far lived in the grid alone, so after Esc the table still has its three
    // original methods.
    EXPECT_EQ(Tabla().size(), 3);
    ASSERT_TRUE(mdDiseno::Opcion_Disponible(58));
    mdDiseno::Ejecuta_Opcion(58);
    Linea("Vale", "Banco Norte", "2,5");
    Key(w.txtNombre, Qt::Key_F6);
    EXPECT_FALSE(w.IsLoaded());
    // F6 replaces the table with the rows of the grid: the blank commission of "Efectivo" is
    // stored as 0, and the typed "2,5" as 2.5.
    EXPECT_EQ(Tabla(), QStringList({"Efectivo|Caja|0", "Tarjeta|Banco Norte|1.5", "Transferencia|Banco Norte|2",
                                    "Vale|Banco Norte|2.5"}));
}

// ---------------------------------------------------------------- calendar of due dates

class Calendario : public Caja {
protected:
    // A document of `year` with its header (party) and due dates; its
    // collections or payments go in the same file.
    static void Documento(int year, const QString& kind, int numero, const QString& serie, const QString& parte,
                          int corrector, const QList<QPair<QDate, double>>& vencimientos, double cobrado) {
        // The header carries no total, so amounts come from the due dates alone. It is dated 1
        // December of the file's year, which lets a document of one year fall due in the next.
        Anual(year, "INSERT INTO Gral" + kind + " (Numero, Serie, Fecha, Cliente) VALUES (?, ?, ?, ?)",
              {numero, serie, QDate(year, 12, 1), parte});
        for (const auto& v : vencimientos)
            Anual(year, "INSERT INTO Vencimientos (ID, Corrector, Fecha, Importe, Nombre_Form, Serie) VALUES (?, ?, ?, ?, ?, ?)",
                  {numero, corrector, Dia(v.first), v.second, kind, serie});
        // The whole collected amount is one row dated on the first due date, so a call with an
        // amount needs at least one due date. An amount of 0 writes no collection.
        if (cobrado != 0)
            Anual(year, "INSERT INTO Cobros (ID, Corrector, Fecha, Banco, Importe, Nombre_Form, Serie) VALUES (?, ?, ?, 'Caja', ?, ?, ?)",
                  {numero, corrector, Dia(vencimientos.first().first), cobrado, kind, serie});
    }
    // The columns are date, document, party, amount due, amount covered and remainder, with the
    // heading row left out.
    static QStringList Lineas() {
        QStringList out;
        ui::Grid& g = *frmDiasCobro().Grid;
        for (int r = 1; r < g.Rows(); ++r) {
            QStringList celdas;
            for (int c = 1; c <= 6; ++c) celdas << g.TextMatrix(r, c);
            out << celdas.join('|');
        }
        return out;
    }
    static QString Totales() {
        FrmDiasCobro& w = frmDiasCobro();
        return w.lblTotal->text() + "|" + w.lblCobro->text() + "|" + w.lblResto->text();
    }
    // Sets the period and party and accepts them with Enter in the start date, which makes the
    // window list again. An empty party means no filter.
    static void Periodo(const QString& ini, const QString& fin, const QString& parte = "") {
        FrmDiasCobro& w = frmDiasCobro();
        w.txtFechaIni->setText(ini);
        w.txtFechaFin->setText(fin);
        w.cmbCliente->setEditText(parte);
        Key(w.txtFechaIni, Qt::Key_Return);
    }
};

TEST_F(Calendario, DueDatesInDateOrderTakeTheirOwnDocumentsCollections) {
    const int y = ano - 1, n = ano;   // documents of December last year, due this year
    const QString Y = QString::number(n);
    Documento(y, "Fact", 125, "", "Ana", 1, {{QDate(n, 3, 10), 100}, {QDate(n, 4, 10), 100}}, 150);
    Documento(y, "Alb", 125, "", "Ana", 1, {{QDate(n, 3, 20), 40}}, 0);                // own pool: nothing collected
    Documento(y, "Fact", 125, "B", "Luis", 1, {{QDate(n, 3, 15), 60}}, 60);            // same text, own pool
    Documento(y, "Compras", 7, "", "Recambios Sur", -1, {{QDate(n, 3, 12), 80}}, 30);  // the other side

    MDIPrinc().Muestra();
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuCalVencClis");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    FrmDiasCobro& w = frmDiasCobro();
    ASSERT_TRUE(w.IsVisible());
    EXPECT_EQ(w.Caption(), "Calendario de cobros");
    // On opening, the window has just its heading and blank totals; nothing is listed until a
    // period is accepted. A search without results shows "0.00" instead, so the two states can be
    // told apart.
    EXPECT_EQ(w.Grid->Rows(), 1);
    EXPECT_EQ(w.lblTotal->text(), "");
    EXPECT_EQ(w.txtFechaIni->text(), QDate::currentDate().toString("dd/MM/yyyy"));

    Periodo("01/01/" + Y, "31/12/" + Y);
    // The 150 collected on invoice 125 is spent in date order: 100 covers March, and the remaining
    // 50 covers half of April. The same number as a note or in series B has its own collections,
    // so the note of 40 stays uncovered. The totals are 300 due, 210 covered and 90 left.
    EXPECT_EQ(Lineas(), QStringList({"10/03/" + Y + "|125 Fact|Ana|100.00|100.00|0.00",
                                     "15/03/" + Y + "|125 Fact|Luis|60.00|60.00|0.00",
                                     "20/03/" + Y + "|125 Alb|Ana|40.00||40.00",
                                     "10/04/" + Y + "|125 Fact|Ana|100.00|50.00|50.00"}));
    EXPECT_EQ(Totales(), "300.00|210.00|90.00");
    // From April the March collection is set against April; one party only, exactly as named.
    Periodo("01/04/" + Y, "31/12/" + Y);
    EXPECT_EQ(Lineas(), QStringList({"10/04/" + Y + "|125 Fact|Ana|100.00|100.00|0.00"}));
    Periodo("01/01/" + Y, "31/12/" + Y, "Luis");
    EXPECT_EQ(Lineas(), QStringList({"15/03/" + Y + "|125 Fact|Luis|60.00|60.00|0.00"}));
    // Here letter case counts: "luis" finds nothing, and the totals become zero.
    Periodo("01/01/" + Y, "31/12/" + Y, "luis");
    EXPECT_EQ(Lineas(), QStringList());
    EXPECT_EQ(Totales(), "0.00|0.00|0.00");
    // An end date that is no date becomes the default one; a start after the end lists nothing.
    Periodo("01/01/" + Y, "31/02/" + Y);
    // The default end is 31 December of this year, or of the next when the current month is
    // December, so that the period does not shrink to a few days.
    EXPECT_EQ(w.txtFechaFin->text(), QString("31/12/%1").arg(QDate::currentDate().year() + (QDate::currentDate().month() == 12 ? 1 : 0)));
    Periodo("01/06/" + Y, "01/01/" + Y);
    EXPECT_EQ(Lineas(), QStringList());

    print::Recorder& rec = print::UseRecorder();
    Impresora();
    Periodo("01/01/" + Y, "31/12/" + Y);
    w.Command26->click();
    const QString titulo = "Garvendo - Calendario de cobros - " + QDate::currentDate().toString("dd/MM/yyyy") + " - Pág. 1";
    EXPECT_EQ(rec.Texts(1).count(titulo), 1);
    EXPECT_TRUE(rec.Texts(1).join("|").contains("125 Alb"));

    // The suppliers' side, from its submenu code.
    ASSERT_TRUE(mdDiseno::Opcion_Disponible(1086));
    mdDiseno::Ejecuta_Opcion(1086);
    EXPECT_EQ(w.Caption(), "Calendario de pagos");
    EXPECT_EQ(w.Grid->TextMatrix(0, 3), "Proveedor");
    Periodo("01/01/" + Y, "31/12/" + Y);
    // A purchase is labelled "Fact" in the list although its kind is "Compras". Its 30 paid is
    // taken off the 80 due just as collections are on the customers' side.
    EXPECT_EQ(Lineas(), QStringList({"12/03/" + Y + "|7 Fact|Recambios Sur|80.00|30.00|50.00"}));
}

// ---------------------------------------------------------------- debts

class DeudasVentana : public Calendario {
protected:
    // A reader like the one in Cierre, repeated here because this class descends from Calendario
    // and does not have that one.
    static QStringList Filas(ui::Grid& g, int cols) {
        QStringList out;
        for (int r = 1; r < g.Rows(); ++r) {
            QStringList celdas;
            for (int c = 1; c <= cols; ++c) celdas << g.TextMatrix(r, c);
            out << celdas.join('|');
        }
        return out;
    }
    static void Pendiente(const QString& kind, int numero, const QString& parte, double total, const QString& pago,
                          const QVariant& envio, double cobrado) {
        // Stores a document without due dates, dated 1 January of this year, whose debt is its
        // total less what was collected. It feeds the grid of unpaid documents, whereas Documento
        // feeds that of past due dates.
        const int y = QDate::currentDate().year();
        Anual(y, "INSERT INTO Gral" + kind + " (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Pago, Envio) "
                 "VALUES (?, '', ?, ?, ?, ?, ?, ?)",
              {numero, QDate(y, 1, 1), parte, total, total, pago, envio});
        if (cobrado != 0)
            Anual(y, "INSERT INTO Cobros (ID, Corrector, Fecha, Banco, Importe, Nombre_Form, Serie) VALUES (?, 1, ?, 'Caja', ?, ?, '')",
                  {numero, Dia(QDate(y, 1, 1)), cobrado, kind});
    }
};

TEST_F(DeudasVentana, PastDueDatesAndUnpaidDocumentsMakeTheDebtorsList) {
    const int y = ano;
    const QDate d = QDate::currentDate();
    auto dia = [&](int n) { return d.addDays(-n); };
    const QString f1 = QDate(y, 12, 1).toString("dd/MM/yyyy");
    // The collected 60 goes against the oldest due date: 40 of the 100 is left, and the later 50
    // stays whole.
    Documento(y, "Fact", 1, "", "Ana", 1, {{dia(20), 100}, {dia(10), 50}}, 60);
    Documento(y, "Alb", 1, "", "Ana", 1, {{dia(5), 30}}, 0);                        // its own debt
    // Here 150 covers the first two due dates exactly, so the third is the one listed, and it
    // keeps its position number 3.
    Documento(y, "Fact", 2, "", "Luis", 1, {{dia(30), 100}, {dia(20), 50}, {dia(10), 30}}, 150);
    Documento(y, "Fact", 3, "", "Ana", 1, {{d, 70}}, 0);                             // due today: not yet
    Pendiente("Fact", 4, "Luis", 200, "0Efectivo", QVariant(), 50);
    Pendiente("Alb", 5, "Pepe", 40, "0Efectivo", "Fact12", 0);                        // passed on
    Pendiente("Alb", 6, "Pepe", 20, "0Efectivo", QVariant(), 0);                      // Envio Null: not passed on
    Pendiente("Fact", 7, "Pepe", 99, "1Efectivo", QVariant(), 0);                     // paid
    Documento(y, "Compras", 8, "", "Recambios Sur", -1, {{dia(3), 80}}, 30);

    MDIPrinc().Muestra();
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuDudaClis");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    FrmDeudas& w = frmDeudas();
    ASSERT_TRUE(w.IsVisible());
    EXPECT_EQ(w.Caption(), "Deudas de clientes");
    auto venc = [&](int n) { return Basico::Formatea_Fecha(Dia(dia(n))); };
    EXPECT_EQ(Filas(*w.Grid2, 6), QStringList({"1-Alb|" + f1 + "|Ana|1|" + venc(5) + "|30.00",
                                               "1-Fact|" + f1 + "|Ana|1|" + venc(20) + "|40.00",
                                               "1-Fact|" + f1 + "|Ana|2|" + venc(10) + "|50.00",
                                               "2-Fact|" + f1 + "|Luis|3|" + venc(10) + "|30.00"}));
    const QString enero = QDate(y, 1, 1).toString("dd/MM/yyyy");
    EXPECT_EQ(Filas(*w.Grid3, 4), QStringList({"4-Fact|" + enero + "|Luis|150.00", "6-Alb|" + enero + "|Pepe|20.00"}));
    // The summary joins both grids by party, largest debt first: Luis owes 30 + 150, Ana 30 + 40 +
    // 50, and Pepe 20, which makes 320 in all.
    EXPECT_EQ(Filas(*w.Grid1, 2), QStringList({"Luis|180.00", "Ana|120.00", "Pepe|20.00"}));
    EXPECT_EQ(w.lblTotal->text(), "320.00");
    // Every amount stands to the right, in the three grids alike.
    for (const auto& [g, col] : {std::pair{w.Grid1, 2}, std::pair{w.Grid2, 6}, std::pair{w.Grid3, 4}})
        EXPECT_TRUE(g->DisplayAlignment(1, col) & Qt::AlignRight) << g->objectName().toStdString();
    // A picture of it, for looking at it, when a folder is named.
    if (qEnvironmentVariableIsSet("GARVENDO_SCREENSHOTS"))
        w.Widget()->grab().save(QDir(qEnvironmentVariable("GARVENDO_SCREENSHOTS")).filePath("deudas.png"));

    // One party: only its rows.
    w.cmbNombre->setEditText("Luis");
    Key(w.cmbNombre->lineEdit(), Qt::Key_Return);
    // The filter has to reach the three grids: Luis keeps one past due date and one unpaid
    // document, each under its heading, and the total to print falls to 180.
    EXPECT_EQ(Filas(*w.Grid1, 2), QStringList({"Luis|180.00"}));
    EXPECT_EQ(w.Grid2->Rows(), 2);
    EXPECT_EQ(w.Grid3->Rows(), 2);

    print::Recorder& rec = print::UseRecorder();
    Impresora();
    w.Command26->click();
    const QStringList textos = rec.Texts(1);
    EXPECT_EQ(textos.count("Garvendo - Deudas de clientes - Pág. 1"), 1);
    EXPECT_TRUE(textos.contains("TOTAL DEUDAS: 180.00"));
    EXPECT_TRUE(textos.contains("Cliente: "));

    // The suppliers' side, from its submenu code.
    ASSERT_TRUE(mdDiseno::Opcion_Disponible(1085));
    mdDiseno::Ejecuta_Opcion(1085);
    EXPECT_EQ(w.Caption(), "Deudas de proveedores");
    EXPECT_EQ(Filas(*w.Grid2, 6), QStringList({"8-Fact|" + f1 + "|Recambios Sur|1|" + venc(3) + "|50.00"}));
    // On the suppliers' side the purchase owes 80 - 30 = 50, and the filter left from the
    // customers' list must not hide it.
    EXPECT_EQ(Filas(*w.Grid1, 2), QStringList({"Recambios Sur|50.00"}));
}

TEST_F(DeudasVentana, EveryYearIsReadAndCollectionsMatchTheirDocumentWhateverTheCase) {
    const int y = ano;
    const QDate d = QDate::currentDate();
    auto dia = [&](int n) { return d.addDays(-n); };
    const QDate diciembre(y - 1, 12, 20);
    // Last year's invoice, collected under its kind and series written in other case.
    Documento(y - 1, "Fact", 3, "A", "Ana", 1, {{diciembre, 80}}, 0);
    // Kind and series are written in another letter case than in the header, and the collection
    // must still be found: 80 - 30 = 50. It also must not reach invoice 3A of this year, which
    // lies in another file and stays at 25.
    Anual(y - 1, "INSERT INTO Cobros (ID, Corrector, Fecha, Banco, Importe, Nombre_Form, Serie) VALUES (3, 1, ?, 'Caja', 30, 'FACT', 'a')",
          {Dia(diciembre)});
    // The same number this year is a debt of its own; two due dates of one day are covered in the order saved.
    Documento(y, "Fact", 3, "A", "Luis", 1, {{dia(4), 25}}, 0);
    // Two due dates fall on the same day, so the date cannot decide which is covered first. The 10
    // collected pays the one saved first, and the list keeps number 2 with its 15.
    Documento(y, "Alb", 9, "", "Pepe", 1, {{dia(9), 10}, {dia(9), 15}}, 10);
    Documento(y, "Alb", 2, "", "Pepe", 1, {{dia(2), 5}}, 5);   // covered

    MDIPrinc().Muestra();
    mdDiseno::Ejecuta_Opcion(1083);
    FrmDeudas& w = frmDeudas();
    ASSERT_TRUE(w.IsVisible());
    auto venc = [&](const QDate& x) { return x.toString("dd/MM/yyyy"); };
    EXPECT_EQ(Filas(*w.Grid2, 6),
              QStringList({"3A-Fact|" + venc(QDate(y - 1, 12, 1)) + "|Ana|1|" + venc(diciembre) + "|50.00",
                           "3A-Fact|" + venc(QDate(y, 12, 1)) + "|Luis|1|" + venc(dia(4)) + "|25.00",
                           "9-Alb|" + venc(QDate(y, 12, 1)) + "|Pepe|2|" + venc(dia(9)) + "|15.00"}));
    EXPECT_EQ(Filas(*w.Grid1, 2), QStringList({"Ana|50.00", "Luis|25.00", "Pepe|15.00"}));
    // The sum of what is left, 50 + 25 + 15; note 2, collected in full, appears in no grid.
    EXPECT_EQ(w.lblTotal->text(), "90.00");
}

}  // namespace
