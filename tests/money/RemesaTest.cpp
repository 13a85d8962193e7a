// The receipt locator of the menus and the bank remittance: the direct-debit
// file position by position against the record tables, the remittance
// window's checks, its error list, the ordering party it remembers, and the
// file written where the user says, read back byte by byte.
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "common/MonedaActiva.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "money/LocRecibos.h"
#include "money/Remesa.h"
#include "money/frmErrores.h"
#include "money/frmGenRecs.h"
#include "money/frmRec.h"
#include "money/frmRuta3.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "shell/mdDiseno.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>

namespace {

// A record built from the Part's table: 162 blanks with each field put at
// its 1-based position.
struct Registro {
    // Each record is compared whole, so a position that no En() call fills is expected to be
    // blank.
    QString t = QString(162, ' ');
    // Positions are 1-based as in the record tables, hence the minus one. The value replaces as
    // many characters as it brings, so the text keeps its 162 as long as the value ends by
    // position 162; a longer one would stretch the record. Returning the record lets the fields be
    // chained.
    Registro& En(int desde, const QString& valor) {
        t.replace(desde - 1, valor.size(), valor);
        return *this;
    }
};

// Calls remesa::Registros directly, with no window or database. Two receipts give six records: two
// headings, one record per receipt and two totals. The second receipt holds the awkward values: an
// overlong NIF, an empty concept and an amount too wide for its text field.
TEST(Remesa, RecordsFieldByFieldAsTheBanksReadThem) {
    remesa::Ordenante o;
    o.Nombre = "Talleres Duero, S.L.";
    o.Cif = "B-4900001";
    o.Cuenta = "21000418450200051332";
    o.Emision = QDate(2024, 3, 5);
    o.Vencimiento = QDate(2024, 4, 10);
    remesa::Adeudo a;
    a.Numero = "123";
    a.Pagador = "Peñalba Ibáñez, María de las Mercedes Concepción";   // more than 40
    // Only letters and digits reach the file: X-12.345.678 becomes X12345678, exactly the nine
    // places of the field.
    a.Nif = "X-12.345.678";
    a.Cuenta = "00491500051234567892";
    // The line break must come out as one blank, since a real one inside a record would split it
    // in two for a reader that goes line by line.
    a.Concepto = "Facturas Nº: 12, 15\nsegunda línea";
    a.Centimos = 1250;
    remesa::Adeudo b;
    b.Numero = "7";
    b.Pagador = "Luis";
    b.Nif = "12345678Z999";   // more than nine letters and digits
    b.Cuenta = "30580990271234567890";
    b.Concepto = "";
    b.Centimos = 10000000;    // 100000.00: its text does not fit in eight characters
    const QStringList r = remesa::Registros(o, {a, b});
    ASSERT_EQ(r.size(), 6);
    for (const QString& l : r) EXPECT_EQ(l.size(), 162) << l.toStdString();

    const QString nif = "B4900001 ";
    // Dates go as day, month and two-digit year, so 5 March 2024 is 050324. This first heading
    // carries just the first two groups of four digits of the account, 2100 and 0418; the second
    // heading carries all twenty.
    EXPECT_EQ(r[0], Registro()
                        .En(1, "5180").En(5, nif).En(17, "050324")
                        .En(29, "Talleres Duero, S.L.                    ")
                        .En(89, "2100").En(93, "0418")
                        .t);
    EXPECT_EQ(r[1], Registro()
                        .En(1, "5380").En(5, nif).En(17, "050324").En(23, "100424")
                        .En(29, "Talleres Duero, S.L.                    ")
                        .En(69, "21000418450200051332").En(97, "01")
                        .t);
    // The amount appears twice: as cents filled with zeros to ten digits at 89, and as text with
    // two decimals, right-aligned in eight places, at 155. The receipt number is filled with zeros
    // to ten as well, and the payer's name is cut at 40 characters.
    EXPECT_EQ(r[2], Registro()
                        .En(1, "5680").En(5, nif).En(17, "X12345678")
                        .En(29, "Peñalba Ibáñez, María de las Mercedes Co")
                        .En(69, "00491500051234567892").En(89, "0000001250")
                        .En(105, "0000000123")
                        .En(115, "Facturas Nº: 12, 15 segunda línea       ")
                        .En(155, "   12.50")
                        .t);
    EXPECT_EQ(r[3], Registro()
                        .En(1, "5680").En(5, nif).En(17, "12345678Z")
                        .En(29, "Luis").En(69, "30580990271234567890").En(89, "0010000000")
                        .En(105, "0000000007")
                        .t)
        << "an amount text longer than eight characters leaves 155-162 blank";
    // Unlike the amounts of the receipts, the total is filled with blanks on the left: 1250 +
    // 10000000 = 10001250, eight digits after two blanks. The 2 at 105 counts the receipts, and
    // the 4 at 115 counts them plus the 5380 and 5880 records.
    EXPECT_EQ(r[4], Registro()
                        .En(1, "5880").En(5, nif).En(89, "  10001250")
                        .En(105, "2         ").En(115, "4         ")
                        .t);
    // The last record repeats the total and the number of receipts, but its record count takes in
    // the whole file, itself included: 2 receipts + 4 = 6.
    EXPECT_EQ(r[5], Registro()
                        .En(1, "5980").En(5, nif).En(69, "1   ").En(89, "  10001250")
                        .En(105, "2         ").En(115, "6         ")
                        .t);

    // No receipt: four records, the total as seven blanks and 000.
    const QStringList v = remesa::Registros(o, {});
    ASSERT_EQ(v.size(), 4);
    // mid() counts from zero, so 88 is position 89 of the tables. A total of zero keeps at least
    // three digits, the units and the two decimals, before the blanks are added.
    EXPECT_EQ(v[2].mid(88, 10), "       000");
    EXPECT_EQ(v[2].mid(104, 20), "0         2         ");
    EXPECT_EQ(v[3].mid(104, 20), "0         4         ");
}

// A field's position is a byte position once the file is written, so every character must end up
// as exactly one byte. These texts have characters that take two units in a QString, accents
// stored apart from their letter, and letters that Windows-1252 lacks.
TEST(Remesa, TextsOutsideTheCodePageKeepEveryFieldInItsBytes) {
    remesa::Ordenante o;
    o.Nombre = QString::fromUtf8("Talleres \xF0\x9F\x98\x80 Pe\xC3\xB1\xC3\xADscola, S.L.");   // an emoji
    o.Cif = "B-4900001";
    o.Cuenta = "21000418450200051332";
    o.Emision = QDate(2024, 3, 5);
    o.Vencimiento = QDate(2024, 4, 10);
    remesa::Adeudo a;
    a.Numero = "1";
    // There are 38 characters before the emoji. As one question mark it takes place 39, the first
    // x takes place 40 and the second is cut. Counting the emoji as the two units it has in a
    // QString would lose both.
    a.Pagador = QString::fromUtf8("Nombre de cuarenta con emoji al final \xF0\x9F\x98\x80xx");  // cut after the emoji
    a.Nif = "X-12.345.678";
    a.Cuenta = "00491500051234567892";
    // 22 emojis are 44 QString units but 22 characters, so all of them fit in the 40 places of the
    // concept. Cutting before the replacement would leave only 20.
    a.Concepto = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(22);
    a.Centimos = 0;
    remesa::Adeudo b;
    b.Numero = "2";
    // The combining accents must be joined to their letters first, or each would take a place of
    // its own. The literal is split before "ez" because e is a hexadecimal digit and would be read
    // as part of the escape.
    b.Pagador = QString::fromUtf8("Jose\xCC\x81 Nu\xCC\x81n\xCC\x83""ez");   // accents typed apart
    b.Nif = "12345678Z";
    b.Cuenta = "30580990271234567890";
    // ü, ñ and the euro sign exist in Windows-1252 and stay; the Polish and the Cyrillic letter do
    // not and become question marks. The tab becomes a blank.
    b.Concepto = QString::fromUtf8("\xC3\xBC \xC3\xB1 \xE2\x82\xAC \xC5\x82 \xD0\x96\tfin");
    // As cents this fills the ten digits exactly. As text it has eleven characters, so 155-162
    // stays blank. The other receipt is of 0 cents so that the total also stays within ten digits.
    b.Centimos = remesa::Centimos_Maximos;   // 99999999.99, the widest amount
    const QStringList r = remesa::Registros(o, {a, b});
    ASSERT_EQ(r.size(), 6);

    const QString nif = "B4900001 ";
    const QString nombre = QString::fromUtf8("Talleres ? Pe\xC3\xB1\xC3\xADscola, S.L.").leftJustified(40);
    // The names are written here already replaced and composed, so the expected side does not lean
    // on the conversion under test.
    const QString esperados[] = {
        Registro().En(1, "5180").En(5, nif).En(17, "050324").En(29, nombre).En(89, "2100").En(93, "0418").t,
        Registro().En(1, "5380").En(5, nif).En(17, "050324").En(23, "100424").En(29, nombre)
            .En(69, "21000418450200051332").En(97, "01").t,
        Registro().En(1, "5680").En(5, nif).En(17, "X12345678").En(29, "Nombre de cuarenta con emoji al final ?x")
            .En(69, "00491500051234567892").En(89, "0000000000").En(105, "0000000001").En(115, QString(22, '?'))
            .En(155, "    0.00").t,
        Registro().En(1, "5680").En(5, nif).En(17, "12345678Z").En(29, QString::fromUtf8("Jos\xC3\xA9 N\xC3\xBA\xC3\xB1""ez"))
            .En(69, "30580990271234567890").En(89, "9999999999").En(105, "0000000002")
            .En(115, QString::fromUtf8("\xC3\xBC \xC3\xB1 \xE2\x82\xAC ? ? fin")).t,
        Registro().En(1, "5880").En(5, nif).En(89, "9999999999").En(105, "2         ").En(115, "4         ").t,
        Registro().En(1, "5980").En(5, nif).En(69, "1   ").En(89, "9999999999").En(105, "2         ")
            .En(115, "6         ").t,
    };
    for (int i = 0; i < 6; ++i) {
        // The comparison is made on the encoded bytes, because 162 characters in a QString do not
        // by themselves prove 162 bytes in the file.
        const QByteArray bytes = files::ToCp1252(r[i]);
        EXPECT_EQ(bytes.size(), 162) << i << ": " << r[i].toStdString();
        EXPECT_EQ(bytes, files::ToCp1252(esperados[i])) << i;
    }
}

// Drives the real windows over databases made for the test. The windows and the dialog queue are
// reached through global functions, so what one test leaves there has to be cleared before the
// next.
class RemesaVentana : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        Basico::Perfil_Actual.clear();
        ui::Dialogs::Reset();
        // The receipts live in a database named after the year, and the locator lists the current
        // month when it opens, so the test data follows today's date instead of a fixed one.
        year_ = QDate::currentDate().year();
        Basico::Crea_Base_Ano(year_);
        Client("Ana Pérez", "12.345.678-Z");
        Client("Luis", "B49000001");
        // A client with a null DNI, for the test that lists the problems.
        Client("Sin NIF", QVariant());
        // ChooseFile() points the chooser at this folder, so it has to exist before any test opens
        // it.
        QDir(Folder()).mkdir("Remesas");
    }
    // The windows are closed from the inside out, the main one last and only if it is loaded,
    // before the base class takes down its own part of the environment.
    void TearDown() override {
        frmGenRecs().Close();
        frmLocRecs().Close();
        frmRec().Close();
        if (MDIPrinc().IsLoaded()) MDIPrinc().Close();
        TestEnv::TearDown();
    }
    // The first three letters of the name serve as the code, so Ana, Lui and Sin differ. A new
    // client should begin with other letters to have a code of its own.
    void Client(const QString& nombre, const QVariant& dni) {
        db::Database d = db::Database::Open(PathOf("Ventas.mdb"));
        ASSERT_TRUE(d.Execute("INSERT INTO Clientes (Codigo, Nombre, DNI) VALUES (?, ?, ?)", {nombre.left(3), nombre, dni}));
        d.Close();
    }
    // A null payer makes a receipt with no client. Without a date the receipt is put on the first
    // of the current month, which is never later than today and falls in the month the locator
    // lists on opening.
    void Receipt(qint64 n, const QVariant& pagador, const QString& cuenta, double importe, const QString& concepto,
                 const QVariant& fecha = QVariant()) {
        db::Database d = db::Database::Open(PathOf(QString::number(year_) + ".mdb"));
        ASSERT_TRUE(d.Execute("INSERT INTO Recibos (Numero, Pagador, Cuenta, Importe, Concepto, Expedicion) "
                              "VALUES (?, ?, ?, ?, ?, ?)",
                              {n, pagador, cuenta, importe, concepto,
                               fecha.isNull() ? QVariant(QDate(year_, QDate::currentDate().month(), 1)) : fecha}));
        d.Close();
    }
    // Goes through the menu item rather than opening the window directly, so the entry must exist
    // and be enabled. An ASSERT that fails here leaves this helper only, not the test that called
    // it.
    void OpenLocator() {
        QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuLocRecs");
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        ASSERT_TRUE(frmLocRecs().IsLoaded());
    }
    // Puts valid values in the four fields of the ordering party and the due date. It leaves the
    // remittance number alone, so a test that changes it must set it back itself. The default
    // account has blanks on purpose: they must not reach the bank file.
    static void Fill(ui::Form& f, const QString& cta = "2100 0418 45 0200051332") {
        f.Ctl<QLineEdit>("txtNombre")->setText("Talleres Duero");
        f.Ctl<QLineEdit>("txtCif")->setText("B49000000");
        f.Ctl<QLineEdit>("txtCta")->setText(cta);
        f.Ctl<QLineEdit>("txtFechaVenc")->setText("10/12/2030");
    }
    // Queues the answer to the next modal window, so it has to be called just before the click
    // that opens the chooser; the cast relies on that window being FrmRuta3. The name is captured
    // by value because the lambda runs after this function has returned.
    void ChooseFile(const QString& name) {
        ui::Dialogs::QueueModal([this, name](ui::Form& f) {
            static_cast<FrmRuta3&>(f).SetCurrentFolder(PathOf("Remesas"));
            f.Ctl<QLineEdit>("Text1")->setText(name);
            f.Ctl<QPushButton>("cmdOk")->click();
        });
    }
    // The record of shown dialogs also holds the modal windows; leaving those out, an empty list
    // means that the user was told nothing.
    static QStringList Prompts() {
        QStringList out;
        for (const ui::ShownMessage& m : ui::Dialogs::Shown())
            if (m.kind != "modal") out << m.prompt;
        return out;
    }
    int year_ = 0;
};

// The whole path: receipts in the database, the locator's grid, the remittance window, the file
// chooser, and then the written file and the remembered ordering party read from disk.
TEST_F(RemesaVentana, TheListedReceiptsBecomeTheDirectDebitFile) {
    // The account mixes letters, hyphens and blanks with its twenty digits; only the digits may
    // reach the record. The 0.3 of the next receipt has no exact binary form and must still give
    // 30 cents.
    Receipt(4, "Ana Pérez", "ES 0049-1500-05 1234567892", 12.5, "Facturas Nº: 12");
    Receipt(9, "Luis", "30580990271234567890", 0.3, "Cambio de aceite");
    ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 1 ", " 1 ", "2", "3", "2", "2", "E", "$"}));
    // Comes after the currency file is written and before the locator opens, since the grid shows
    // its amounts with the decimals of the currency.
    monedas::Olvida();
    OpenLocator();
    EXPECT_EQ(frmLocRecs().Caption(), "Localización de Recibos");
    // Three rows are the heading and two receipts.
    ASSERT_EQ(frmLocRecs().Rejilla()->Rows(), 3) << "the current month is listed on opening";
    // The amounts with the currency's decimals, to the right.
    {
        ui::Grid* g = frmLocRecs().Rejilla();
        QStringList importes;
        for (int r = 1; r <= 2; ++r) {
            importes << g->TextMatrix(r, 2) + "=" + g->TextMatrix(r, 4);
            EXPECT_TRUE(g->DisplayAlignment(r, 4) & Qt::AlignRight) << r;
        }
        // Sorted so that the check does not depend on the order of the rows.
        importes.sort();
        EXPECT_EQ(importes.join(" "), "Ana Pérez=12.50 Luis=0.30");
    }
    EXPECT_TRUE(mdDiseno::Opcion_Disponible(28));

    // Queued before the click on Command4, because that click runs the window modally and does not
    // return until it closes. Whatever has to be checked while it is open goes inside the lambda.
    ui::Dialogs::QueueModal([this](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Generación de Recibos");
        EXPECT_EQ(f.Ctl<QLineEdit>("txtNumero")->text(), "1") << "no Ordenante.ini";
        EXPECT_EQ(f.Ctl<QLineEdit>("txtFechaEmision")->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        EXPECT_EQ(f.Ctl<QComboBox>("cmbFormato")->currentText(), "Electrónico");
        EXPECT_FALSE(f.Ctl<QComboBox>("cmbImpresora")->isEnabled());
        Fill(f);
        ChooseFile("remesa.txt");
        f.Ctl<QPushButton>("cmdOK")->click();
    });
    frmLocRecs().Ctl<QPushButton>("Command4")->click();
    EXPECT_FALSE(frmGenRecs().IsLoaded()) << "the window closes after writing";
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join(" | ").toStdString();

    QFile f(PathOf("Remesas/remesa.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Six line ends split the bytes into seven pieces, and the last must be empty.
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 7) << "six records, each ended by CR LF, nothing after the last";
    EXPECT_TRUE(lines.last().isEmpty());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(lines[i].size(), 163) << i;   // 162 and the CR
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    }
    const QString d1 = files::FromCp1252(lines[2]);
    EXPECT_EQ(d1.mid(0, 4), "5680");
    EXPECT_EQ(d1.mid(16, 9), "12345678Z");
    EXPECT_EQ(d1.mid(28, 40), QString("Ana Pérez").leftJustified(40));
    // In UTF-8 the é would take two bytes and push every later field of the record one place to
    // the right.
    EXPECT_EQ(lines[2].mid(28, 9), QByteArray("Ana P\xE9rez")) << "Windows-1252, one byte a letter";
    EXPECT_EQ(d1.mid(68, 20), "00491500051234567892");
    EXPECT_EQ(d1.mid(88, 10), "0000001250");
    EXPECT_EQ(d1.mid(104, 10), "0000000004");
    EXPECT_EQ(d1.mid(154, 8), "   12.50");
    const QString d2 = files::FromCp1252(lines[3]);
    EXPECT_EQ(d2.mid(88, 10), "0000000030");
    EXPECT_EQ(d2.mid(154, 8), "    0.30");
    const QString t = files::FromCp1252(lines[4]);
    EXPECT_EQ(t.mid(88, 10), "      1280") << "the sum of the cents";
    EXPECT_EQ(files::FromCp1252(lines[1]).mid(68, 20), "21000418450200051332");

    QStringList ord;
    ASSERT_TRUE(files::ReadLines(PathOf("Ordenante.ini"), ord));
    // The account is remembered as it was typed, blanks included, although the file carries it as
    // digits alone. The fourth line is the number of the last remittance.
    EXPECT_EQ(ord, (QStringList{"Talleres Duero", "B49000000", "2100 0418 45 0200051332", "1"}));
}

// Enter works in two halves: the press moves the focus to the next filter and the release runs the
// search. The release therefore arrives at a different control from the one that got the press.
TEST_F(RemesaVentana, EnterWalksTheFiltersAndSearchesOnRelease) {
    Receipt(4, "Luis", "00491500051234567892", 2, "x");
    Receipt(5, "Ana Pérez", "00491500051234567892", 2, "x");
    OpenLocator();
    QWidget* win = frmLocRecs().Widget()->window();
    // The window must be shown and active, and its events processed, before focusWidget() can
    // return one of its controls.
    win->show();
    win->activateWindow();
    QComboBox* cliente = frmLocRecs().Ctl<QComboBox>("cmbClientes");
    cliente->setFocus();
    QApplication::processEvents();
    cliente->setEditText("Luis");
    // Looks up the focused widget on each call, so the release goes to wherever the press has
    // moved the focus, as with a real keyboard.
    auto key = [](QEvent::Type type) {
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        QKeyEvent k(type, Qt::Key_Return, Qt::NoModifier, type == QEvent::KeyPress ? "\r" : QString());
        QApplication::sendEvent(to, &k);
    };
    key(QEvent::KeyPress);
    EXPECT_EQ(QApplication::focusWidget(), frmLocRecs().Ctl<QLineEdit>("txtFecha_Inicio"));
    key(QEvent::KeyRelease);
    // The heading and the one receipt of Luis; the receipt of Ana Pérez is filtered out.
    EXPECT_EQ(frmLocRecs().Rejilla()->Rows(), 2) << "the release searched with the client";
    EXPECT_EQ(frmLocRecs().Rejilla()->TextMatrix(1, 2), "Luis");
    key(QEvent::KeyPress);
    EXPECT_EQ(QApplication::focusWidget(), frmLocRecs().Ctl<QLineEdit>("txtFecha_Fin"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &esc);
    QKeyEvent escUp(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &escUp);
    EXPECT_FALSE(frmLocRecs().IsLoaded());
}

// Each receipt has one thing wrong: an account of 19 digits, a client without a NIF, no client,
// and no account. All must be reported together, not just the first.
TEST_F(RemesaVentana, ProblemsAreListedAndNothingIsWritten) {
    Receipt(4, "Ana Pérez", "0049150005123456789", 12.5, "diecinueve dígitos");
    Receipt(5, "Sin NIF", "00491500051234567892", 1, "sin nif");
    Receipt(6, QVariant(), "00491500051234567892", 1, "sin pagador");
    Receipt(7, "Luis", "", 1, "sin cuenta");
    OpenLocator();
    frmLocRecs().Ctl<QComboBox>("cmbClientes")->setEditText("");
    QString lista;
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        Fill(f);
        // Queued from inside the outer handler, just before the OK that brings up the error list,
        // so that it answers that window and not the remittance one.
        ui::Dialogs::QueueModal([&](ui::Form& e) {
            lista = e.Ctl<QPlainTextEdit>("Text1")->toPlainText();
            EXPECT_EQ(e.Caption(), "Errores");
            // The list prints, one problem a line.
            auto* impresoras = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
            // Adds a printer and selects it, so the test does not depend on those installed in the
            // machine. The recorder then keeps the pages in memory, and has to be in place before
            // the print button is clicked.
            impresoras->addItem("Impresora de pruebas");
            impresoras->setCurrentIndex(impresoras->count() - 1);
            print::Recorder& rec = print::UseRecorder();
            e.Ctl<QPushButton>("Command26")->click();
            EXPECT_EQ(rec.EndedDocuments(), 1);
            EXPECT_TRUE(rec.Texts().contains("No es válido el C.I.F. del Cliente Sin NIF")) << rec.Texts().join("|").toStdString();
            EXPECT_EQ(rec.FindText("No es válido el C.I.F. del Cliente Sin NIF")->font.Name, "Arial");
        });
        f.Ctl<QPushButton>("cmdOK")->click();
        EXPECT_TRUE(f.IsVisible()) << "the remittance window stays open for corrections";
    });
    frmLocRecs().Ctl<QPushButton>("Command4")->click();
    // The problems follow the order of the receipts. Each ends with a line break, which leaves the
    // empty last piece.
    EXPECT_EQ(lista.split('\n'), (QStringList{"No es válida la cuenta corriente del recibo 4",
                                              "No es válido el C.I.F. del Cliente Sin NIF",
                                              "No hay ningún cliente asociado al recibo nº 6",
                                              "No es válida la cuenta corriente del recibo 7", ""}));
    // With problems in the list the ordering party is not remembered either, so the remittance
    // number is not used up.
    EXPECT_FALSE(QFile::exists(PathOf("Ordenante.ini")));
    EXPECT_TRUE(QDir(PathOf("Remesas")).entryList(QDir::Files).isEmpty());
}

TEST_F(RemesaVentana, AmountsTheFileCannotHoldAreListedAndNothingIsWritten) {
    // The amount fields take ten digits without a sign: 99999999.99 at most,
    // for each receipt and for the total.
    Receipt(4, "Ana Pérez", "00491500051234567892", -12.5, "abono");
    // 123456789.12 is 12345678912 cents, eleven digits for a field of ten.
    Receipt(5, "Luis", "00491500051234567892", 123456789.12, "enorme");
    Receipt(6, "Ana Pérez", "00491500051234567892", 60000000, "grande");
    // This receipt and the one before fit by themselves, but not their sum: 60000000 + 50000000 =
    // 110000000.
    Receipt(7, "Luis", "00491500051234567892", 50000000, "grande");
    OpenLocator();
    frmLocRecs().Ctl<QComboBox>("cmbClientes")->setEditText("");
    ASSERT_EQ(frmLocRecs().Rejilla()->Rows(), 5);
    QString lista;
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        Fill(f);
        ui::Dialogs::QueueModal([&](ui::Form& e) {
            ASSERT_EQ(e.Caption(), "Errores");
            lista = e.Ctl<QPlainTextEdit>("Text1")->toPlainText();
        });
        f.Ctl<QPushButton>("cmdOK")->click();
        EXPECT_TRUE(f.IsVisible()) << "the remittance window stays open for corrections";
    });
    frmLocRecs().Ctl<QPushButton>("Command4")->click();
    // The total in the third message is that of receipts 6 and 7 alone; those already refused, 4
    // and 5, are not added to it.
    EXPECT_EQ(lista.split('\n'), (QStringList{"El recibo nº 4 tiene un importe negativo",
                                              "El recibo nº 5 tiene un importe demasiado grande",
                                              "El importe total de la remesa (110000000.00) es demasiado grande", ""}));
    EXPECT_FALSE(QFile::exists(PathOf("Ordenante.ini")));
    EXPECT_TRUE(QDir(PathOf("Remesas")).entryList(QDir::Files).isEmpty());
}

TEST_F(RemesaVentana, TheWindowsChecksAndTheRememberedNumber) {
    // The saved number is 7, so the window must propose 8, and the CIF must be shown without its
    // punctuation.
    ASSERT_TRUE(files::WriteLines(PathOf("Ordenante.ini"), {"Talleres Duero", "B-49.000.000", "21000418450200051332", "7"}));
    OpenLocator();
    struct Case { const char* campo; const char* valor; const char* mensaje; };
    // Each case spoils one field of a valid form and names the message it must give. The last two
    // accounts have 19 and 21 digits, one on either side of the twenty required.
    const Case cases[] = {
        {"txtNumero", "x", "El número introducido no es válido."},
        {"txtFechaVenc", "", "La fecha introducida no es válida."},
        {"txtNombre", "", "Ha de introducirse el nombre."},
        {"txtCif", "", "Ha de introducirse el NIF o CIF."},
        {"txtCta", "", "La cuenta bancaria introducida no es válida."},
        {"txtCta", "2100041845020005133", "La cuenta bancaria introducida no es válida."},
        {"txtCta", "210004184502000513321", "La cuenta bancaria introducida no es válida."},
    };
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        EXPECT_EQ(f.Ctl<QLineEdit>("txtNumero")->text(), "8");
        EXPECT_EQ(f.Ctl<QLineEdit>("txtCif")->text(), "B49000000");
        for (const Case& c : cases) {
            // Fills the form again because the case before left one field wrong. The number is set
            // apart, as Fill() does not touch it.
            Fill(f, "21000418450200051332");
            f.Ctl<QLineEdit>("txtNumero")->setText("8");
            f.Ctl<QLineEdit>(c.campo)->setText(c.valor);
            // The shown messages pile up, so they are cleared to leave only those of the next
            // click; exactly one is expected.
            ui::Dialogs::ClearShown();
            f.Ctl<QPushButton>("cmdOK")->click();
            EXPECT_EQ(Prompts(), QStringList{c.mensaje}) << c.campo << " " << c.valor;
        }
        // Remittance 5 after 7: 7 stays the last; the chooser given up: no file, closed.
        Fill(f, "21000418450200051332");
        f.Ctl<QLineEdit>("txtNumero")->setText("5");
        // Command7 gives up the file chooser, which must still close the remittance window.
        ui::Dialogs::QueueModal([](ui::Form& r) { r.Ctl<QPushButton>("Command7")->click(); });
        f.Ctl<QPushButton>("cmdOK")->click();
    });
    frmLocRecs().Ctl<QPushButton>("Command4")->click();
    QStringList ord;
    ASSERT_TRUE(files::ReadLines(PathOf("Ordenante.ini"), ord));
    // The higher of the two numbers is kept: had 5 been saved, the next remittance would be
    // proposed as 6, a number already passed.
    EXPECT_EQ(ord.value(3), "7");
    EXPECT_FALSE(frmGenRecs().IsLoaded());
    EXPECT_TRUE(QDir(PathOf("Remesas")).entryList(QDir::Files).isEmpty());
}

TEST_F(RemesaVentana, EscClosesWithoutWritingAndThePaperFormatCannotBeChosen) {
    OpenLocator();
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        Fill(f);
        auto* formato = f.Ctl<QComboBox>("cmbFormato");
        auto* modelo = qobject_cast<QStandardItemModel*>(formato->model());
        // Single entries of a combo box are disabled through its item model; the cast gives null
        // if the combo uses another kind of model.
        ASSERT_NE(modelo, nullptr);
        EXPECT_EQ(modelo->item(1)->text(), "Papel");
        EXPECT_FALSE(modelo->item(1)->isEnabled());
        for (const char* c : {"chNoCobrados", "chMarcar", "chMismoBanco"})
            EXPECT_FALSE(f.Ctl<QWidget>(c)->isEnabled()) << c;
        QLineEdit* nombre = f.Ctl<QLineEdit>("txtNombre");
        // Press and release are both sent, as a real key would do, and the window is checked only
        // after the release.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(nombre, &esc);
        QKeyEvent escUp(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(nombre, &escUp);
        EXPECT_FALSE(f.IsLoaded());
    });
    frmLocRecs().Ctl<QPushButton>("Command4")->click();
    EXPECT_FALSE(QFile::exists(PathOf("Ordenante.ini")));
    EXPECT_TRUE(frmLocRecs().IsLoaded()) << "the locator stays open behind";
}

// Two attempts in the same open window: the first cannot be written and must leave the window
// ready for another, the second replaces an existing file.
TEST_F(RemesaVentana, AFileThatCannotBeWrittenIsSaidAndAnOldOneStays) {
    Receipt(4, "Luis", "00491500051234567892", 2, "x");
    ASSERT_TRUE(files::WriteLines(PathOf("Remesas/vieja.txt"), {"contenido anterior"}));
    OpenLocator();
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        Fill(f);
        // A name inside a folder that does not exist.
        ChooseFile("no/existe/remesa.txt");
        f.Ctl<QPushButton>("cmdOK")->click();
        EXPECT_TRUE(Prompts().last().startsWith("No se ha podido escribir el fichero")) << Prompts().join("|").toStdString();
        EXPECT_TRUE(f.IsVisible());
        // Replacing an existing file: asked by the chooser, then written whole.
        ui::Dialogs::QueueAnswer(ui::vbYes);
        // The yes is queued before the click because the chooser asks about replacing the file
        // while that click is still running.
        ChooseFile("vieja.txt");
        f.Ctl<QPushButton>("cmdOK")->click();
    });
    frmLocRecs().Ctl<QPushButton>("Command4")->click();
    QFile v(PathOf("Remesas/vieja.txt"));
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    // The new content starts at the first byte, so it has taken the place of the old text and was
    // not added after it.
    EXPECT_TRUE(v.readAll().startsWith("5180"));
    EXPECT_EQ(QDir(PathOf("Remesas")).entryList(QDir::Files), QStringList{"vieja.txt"}) << "no temporary file left";
}

}  // namespace
