// The documents of a used vehicle: the chooser behind the record's print
// button, the sale contract and the loan documents with their kept texts,
// and the data sheet with its kept ticks.
#include "common/MonedaActiva.h"
#include "data/Instalacion.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "usedvehicles/TextosFijos.h"
#include "usedvehicles/frmContrato.h"
#include "usedvehicles/frmContrato2.h"
#include "usedvehicles/frmImpVehiculo.h"
#include "usedvehicles/frmLocVehiculos.h"
#include "usedvehicles/frmSelImpresion.h"
#include "usedvehicles/frmVehiculos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

namespace {

// Fixture for the vehicle's printed documents. Each test gets a Ventas.mdb with two sellers and
// two clients, a test printer that records what is drawn, and a main window whose printer list
// points at it. The forms are reached through accessor functions and outlive a test, so SetUp
// fills the shared state (currency symbol, printers, dialog scripts) and TearDown closes the forms
// and resets the symbol and printers. Record types a vehicle, Choose goes through the print
// chooser, and Focus moves between boxes so that the forms' enter and leave handling runs.
class VehicleDocuments : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ui::Dialogs::Reset();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        // The vehicle table is made through the form's own routine, so the tests use the columns
        // the program creates rather than a copy kept here.
        frmVehiculos().Crea_Tabla_Vehiculos();
        db::Database v = Ventas();
        // Two rows are special on purpose. The doubled quote stores the name as O'Neil, which a
        // lookup by name must cope with, and the second client has a NULL city, which the contract
        // must not show over the city already there.
        for (const char* sql :
             {"CREATE TABLE Contadores (Nombre_Form VARCHAR(50), Serie VARCHAR(50), Contador LONG)",
              "CREATE TABLE Arts (cbarras VARCHAR(30), Concepto VARCHAR(50))",
              "CREATE TABLE Fotografias (ReferenciaV VARCHAR(30), Ruta VARCHAR(100))",
              "INSERT INTO Vendedores (Codigo, Nombre, Dni) VALUES ('001', 'Pedro Gil', '11111111H')",
              "INSERT INTO Vendedores (Codigo, Nombre, Dni) VALUES ('002', 'Ana O''Neil', '22222222J')",
              "INSERT INTO Clientes (Codigo, Nombre, Dni, Calle, Población) "
              "VALUES ('1', 'Luis Mora', '33333333P', 'C/ Real 5', 'Teruel')",
              "INSERT INTO Clientes (Codigo, Nombre, Dni, Calle, Población) "
              "VALUES ('2', 'Eva Sin Ciudad', '44444444A', 'Plaza 1', NULL)"})
            v.Execute(sql);
        // Errors are dropped here so that one raised by the statements above is not taken for a
        // failure of the code under test.
        db::Err::Clear();
        frmVehiculos().Inicializa_Controles();
        // The amounts expected below, such as "12.000,00 €", carry this symbol. It is global, so
        // TearDown empties it again.
        Basico::Simbolo_Moneda1 = QString::fromUtf8("€");
        // The test printer has to be registered before it is picked in the main window's list on
        // the next line.
        print::UseTestPrinters({"Impresora de pruebas"});
        Impresora("Impresora de pruebas");
    }
    void TearDown() override {
        // Closing only what is loaded lets a test end with any of the windows open or shut. What
        // was typed in one test must not be on screen in the next.
        for (ui::Form* f : std::initializer_list<ui::Form*>{&frmContrato(), &frmContrato2(), &frmImpVehiculo(),
                                                            &frmSelImpresion(), &frmLocVehiculos(), &frmVehiculos()})
            if (f->IsLoaded()) f->Close();
        print::UseTestPrinters({});
        Basico::Simbolo_Moneda1.clear();
        TestEnv::TearDown();
    }

    // Opens the database anew at each call, so a test can run a statement while the forms work
    // through their own connections.
    db::Database Ventas() { return db::Database::Open(PathOf("Ventas.mdb")); }
    QStringList FileLines(const QString& name) {
        QStringList l;
        files::ReadLines(PathOf(name), l);
        return l;
    }
    // The events go straight to the widget and are handled before sendEvent returns, so the caller
    // can check the result at once, whether or not the widget has the focus.
    static void Key(QWidget* target, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
    static print::Recorder& Printer() { return print::TestPrinter("Impresora de pruebas"); }
    // The output chosen in the main window's list: an entry of that name, or
    // the preview (PDF) when none is given.
    static void Impresora(const QString& nombre) {
        MDIPrinc().Muestra();
        auto* impresoras = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
        if (nombre.isEmpty()) {
            impresoras->setCurrentIndex(0);
            return;
        }
        // findText gives -1 for an unknown name. Adding only then keeps repeated calls from piling
        // up equal entries.
        if (impresoras->findText(nombre) < 0) impresoras->addItem(nombre);
        impresoras->setCurrentIndex(impresoras->findText(nombre));
    }
    static void Focus(QWidget* w) {
        // Enter and leave handling depends on real focus changes, and a widget gets the focus only
        // in an active window, so the window is shown and activated first.
        if (!w->window()->isActiveWindow()) {
            w->window()->show();
            w->window()->activateWindow();
            // Focus set in a window not yet active waits for its activation.
            EXPECT_TRUE(QTest::qWaitForWindowActive(w->window()));
        }
        // With the Tab reason a line edit selects its whole text, as when the user tabs into it.
        // Text typed next would therefore replace the content.
        w->setFocus(Qt::TabFocusReason);
        // Lets anything queued by the focus change run before the test looks at the boxes.
        QApplication::processEvents();
    }

    // The record on screen with a vehicle typed in (not saved).
    void Record(const QString& marca, const QString& modelo, const QString& chasis, const QString& matricula) {
        // -1 stands in place of a stored ID; the amounts test passes the ID read from Vehiculos to
        // show a saved vehicle.
        frmVehiculos().Entrar(-1);
        frmVehiculos().Ctl<QComboBox>("cmbMarca")->setEditText(marca);
        frmVehiculos().Ctl<QComboBox>("cmbModelo")->setEditText(modelo);
        frmVehiculos().Ctl<QLineEdit>("txtChasis")->setText(chasis);
        frmVehiculos().Ctl<QLineEdit>("txtMatricula")->setText(matricula);
    }
    // The record's print button, choosing one option and accepting with `key`.
    void Choose(int option, int key = Qt::Key_F6) {
        // The script is queued before the button is pressed because it must be waiting when the
        // chooser opens. The lines after the click already expect the chooser to be gone.
        ui::Dialogs::QueueModal([option, key](ui::Form& f) {
            auto& c = static_cast<FrmSelImpresion&>(f);
            EXPECT_TRUE(c.OptionSel[0]->isChecked()) << "every opening starts on the data sheet";
            QTest::mouseClick(c.OptionSel[option], Qt::LeftButton);
            // The key goes to the option just clicked, so accepting is tried from where the focus
            // would be and not from a button. F6 is the default here; one test passes Return.
            Key(c.OptionSel[option], key);
        });
        frmVehiculos().Ctl<QPushButton>("Command26")->click();
        // Without this check a chooser that never opened would go unnoticed, since the
        // expectations inside the script would simply not run.
        EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
        EXPECT_FALSE(frmSelImpresion().IsLoaded()) << "the chooser closes before the document opens";
    }
};

// ---------------------------------------------------------------- chooser

TEST_F(VehicleDocuments, TheVehicleTextHasALineForEachValueGiven) {
    // An empty value drops its whole line, line break included, so "Seat" and "9-X" alone give two
    // lines and not four. Blanks are not empty: three of them still give a MATRICULA line, which
    // ends in four blanks, one after the colon and the three typed.
    struct Case { const char *marca, *modelo, *chasis, *matricula, *texto; };
    const Case cases[] = {
        {"", "", "", "", ""},
        {"Seat", "Ibiza", "VSS123", "1234-BCD",
         "MARCA: Seat\nMODELO: Ibiza\nNº DE BASTIDOR: VSS123\nMATRICULA: 1234-BCD"},
        {"", "Ibiza", "", "", "MODELO: Ibiza"},
        {"", "", "", "   ", "MATRICULA:    "},
        {"Seat", "", "", "9-X", "MARCA: Seat\nMATRICULA: 9-X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(textos_fijos::Texto_Vehiculo(QString::fromUtf8(c.marca), c.modelo, c.chasis, c.matricula),
                  QString::fromUtf8(c.texto));
    }
}

// Goes the whole way from the record to the contract. The vehicle is not saved, so the contract
// can only take it from the boxes, while the parties' numbers and addresses come from looking
// their names up in Ventas.mdb.
TEST_F(VehicleDocuments, ThePrintButtonOpensTheContractFilledFromTheRecordAsItStands) {
    Record("Seat", "Ibiza", "VSS123", "1234-BCD");
    frmVehiculos().Ctl<QComboBox>("cmbVendedor")->setEditText("Ana O'Neil");
    frmVehiculos().Ctl<QComboBox>("cmbCliente")->setEditText("Luis Mora");
    frmVehiculos().Ctl<QLineEdit>("txtTotalV")->setText("12000");
    // This is the one place where the chooser is accepted with Return instead of F6.
    Choose(1, Qt::Key_Return);

    FrmContrato& c = frmContrato();
    ASSERT_TRUE(c.IsVisible());
    EXPECT_EQ(c.txtVariable[0]->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(c.cmbVendedor->currentText(), "Ana O'Neil");
    // Found through the name with the apostrophe: 22222222J belongs to seller 002, so the quote
    // did not break the lookup.
    EXPECT_EQ(c.txtFijo[8]->text(), "22222222J");
    EXPECT_EQ(c.cmbCliente->currentText(), "Luis Mora");
    EXPECT_EQ(c.txtVariable[1]->text(), "33333333P");
    EXPECT_EQ(c.txtVariable[3]->text(), "Teruel");
    EXPECT_EQ(c.txtVariable[4]->text(), "C/ Real 5");
    EXPECT_EQ(c.txtVariableM->toPlainText(),
              QString::fromUtf8("MARCA: Seat\nMODELO: Ibiza\nNº DE BASTIDOR: VSS123\nMATRICULA: 1234-BCD"));
    // The record holds a bare 12000, and the contract shows it with thousands dot, two decimals
    // and symbol.
    EXPECT_EQ(c.txtVariable[5]->text(), QString::fromUtf8("12.000,00 €"));
    EXPECT_EQ(c.txtVariable[2]->text(), QString::fromUtf8("ESPAÑA"));
    // The name lists: technicians and clients, in order.
    QStringList vendedores, clientes;
    for (int i = 0; i < c.cmbVendedor->count(); ++i) vendedores << c.cmbVendedor->itemText(i);
    for (int i = 0; i < c.cmbCliente->count(); ++i) clientes << c.cmbCliente->itemText(i);
    // Pedro was inserted before Ana and Luis before Eva, so these orders show that the lists are
    // sorted by name and not by insertion.
    EXPECT_EQ(vendedores, QStringList({"Ana O'Neil", "Pedro Gil"}));
    EXPECT_EQ(clientes, QStringList({"Eva Sin Ciudad", "Luis Mora"}));
    // Every box filled: open on the first of them, not on the page's title.
    ASSERT_NE(c.Widget()->focusWidget(), nullptr);
    EXPECT_EQ(c.Widget()->focusWidget(), c.txtVariable[0]);
}

// Names and addresses longer than their boxes read from their start, the
// parties' lists included.
TEST_F(VehicleDocuments, TheContractsFilledBoxesShowTheStartOfTheirTexts) {
    // The texts are made long enough to overflow their boxes. Setting the text of a line edit
    // leaves the cursor at its end, which would scroll the beginning out of sight.
    const QString empresa = QString::fromUtf8("Distribuciones y Talleres Mecánicos del Noroeste Peninsular S.L.");
    frmContrato().Entrar("01/02/2026", "Maximiliano Fernández-Villaverde de la Peña", "11111111H", empresa,
                         "B12345678", QString::fromUtf8("San Sebastián de los Reyes del Monte"),
                         QString::fromUtf8("Avenida del Doctor Fernández de la Peña Ochoa 123, 4º izquierda"),
                         "MARCA: Seat", "9000");
    FrmContrato& c = frmContrato();
    ASSERT_TRUE(c.IsVisible());
    for (QComboBox* lista : {c.cmbVendedor, c.cmbCliente}) {
        SCOPED_TRACE(lista->objectName().toStdString());
        EXPECT_FALSE(lista->hasFocus());
        // Cursor position 0 stands for "the start is visible", since a line edit scrolls to keep
        // its cursor in view.
        EXPECT_EQ(lista->lineEdit()->cursorPosition(), 0);
    }
    EXPECT_EQ(c.cmbCliente->currentText(), empresa);
    for (int i : {3, 4}) EXPECT_EQ(c.txtVariable[i]->cursorPosition(), 0) << i;
}

// A name that matches no row is not an error. The contract opens with the looked-up boxes blank,
// and the same holds when the lookup itself fails because the table is gone.
TEST_F(VehicleDocuments, UnknownPartiesOpenTheContractWithTheirLookupsEmpty) {
    Record("", "", "", "");
    frmVehiculos().Ctl<QComboBox>("cmbVendedor")->setEditText("Nadie");
    frmVehiculos().Ctl<QComboBox>("cmbCliente")->setEditText("Desconocido");
    Choose(1);
    FrmContrato& c = frmContrato();
    ASSERT_TRUE(c.IsVisible());
    EXPECT_EQ(c.txtFijo[8]->text(), "");
    EXPECT_EQ(c.txtVariable[1]->text(), "");
    EXPECT_EQ(c.txtVariable[3]->text(), "") << "the default city never survives entry";
    EXPECT_EQ(c.txtVariable[4]->text(), "");
    EXPECT_EQ(c.txtVariableM->toPlainText(), "");
    // Closed so that the next Choose has to open and fill the contract afresh, now without the
    // clients' table.
    c.Close();

    // The clients' table cannot be read: the lookups give nothing and the contract still opens.
    Ventas().Execute("DROP TABLE Clientes");
    Choose(1);
    EXPECT_TRUE(frmContrato().IsVisible());
    EXPECT_EQ(frmContrato().txtVariable[1]->text(), "");
}

// One option opens a single window that holds both loan documents, so dates and vehicle text
// appear twice in it: dates in boxes 0 and 1, vehicle text in boxes 0 and 3.
TEST_F(VehicleDocuments, TheLoanOptionOpensBothDocumentsAndSalirOpensNothing) {
    Record("Seat", "", "", "1234-BCD");
    Choose(2);
    FrmContrato2& p = frmContrato2();
    ASSERT_TRUE(p.IsVisible());
    const QString hoy = QDate::currentDate().toString("dd/MM/yyyy");
    EXPECT_EQ(p.txtVariable[0]->text(), hoy);
    EXPECT_EQ(p.txtVariable[1]->text(), hoy);
    // Model and chassis were left empty, so their lines are absent, as in the vehicle text test.
    EXPECT_EQ(p.txtVariableM[0]->toPlainText(), "MARCA: Seat\nMATRICULA: 1234-BCD");
    EXPECT_EQ(p.txtVariableM[3]->toPlainText(), "MARCA: Seat\nMATRICULA: 1234-BCD");
    ASSERT_NE(p.Widget()->focusWidget(), nullptr);
    EXPECT_EQ(p.Widget()->focusWidget()->objectName(), "txtVariableM(1)") << "the borrower, not the page's title";
    // The window has to be closed here, or the check below that nothing was opened would find it
    // still loaded.
    p.Close();

    // Choose always accepts an option, so leaving through Command7 needs a script of its own.
    ui::Dialogs::QueueModal([](ui::Form& f) { static_cast<FrmSelImpresion&>(f).Command7->click(); });
    frmVehiculos().Ctl<QPushButton>("Command26")->click();
    EXPECT_FALSE(frmContrato().IsLoaded());
    EXPECT_FALSE(frmContrato2().IsLoaded());
    EXPECT_FALSE(frmImpVehiculo().IsLoaded());
}

// ---------------------------------------------------------------- sale contract

TEST_F(VehicleDocuments, TheContractKeepsItsTextsAndReadsThemBack) {
    // Prints once to make the texts file, checks its lines and raw bytes, then reopens the
    // contract with empty arguments, so that whatever appears in the fixed texts can only come
    // from the file.
    frmContrato().Entrar("01/02/2026", "Pedro Gil", "1", "Luis Mora", "2", "Teruel", "C/ Real 5", "MARCA: Seat", "9000");
    FrmContrato& c = frmContrato();
    EXPECT_EQ(c.txtFijo[0]->text(), "CONTRATO DE COMPRA VENTA");
    EXPECT_EQ(c.txtVariable[6]->text(), FrmContrato::kEntregaInicial);
    c.txtFijo[2]->setText("Huesca");
    // The line break inside the paragraph is deliberate: the stored form must fit on one line.
    c.txtFijoM[3]->setPlainText("3º Cláusula\ncon saltos");
    c.Command26->click();

    const QStringList lines = FileLines("ConfCCV.ini");
    // The file has 23 fixed texts, one per line, and then five paragraphs of two lines each, a
    // count line and the text: 23 + 5 × 2 = 33.
    ASSERT_EQ(lines.size(), 33);
    // The count lines stand at 24, 26, 28, 30 and 32, counted from one. Each says 1 because a
    // paragraph is stored as a single line, whatever breaks it had.
    for (int n : {24, 26, 28, 30, 32}) EXPECT_EQ(lines.at(n - 1), " 1 ") << n;
    EXPECT_EQ(lines.at(2), "Huesca");
    EXPECT_EQ(lines.at(8), "1") << "the seller's identity number goes with the fixed texts";
    // Index 30 is the 31st line, the text of the fourth paragraph: 23 fixed lines, three pairs,
    // one count line. The line break typed above has become a blank.
    EXPECT_EQ(lines.at(30), QString::fromUtf8("3º Cláusula con saltos"));
    QFile raw(PathOf("ConfCCV.ini"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // In Windows-1252 the signs º and á are the single bytes BA and E1; in UTF-8 each would take
    // two. Reading raw bytes also shows the line ends, which FileLines hides.
    EXPECT_TRUE(bytes.contains("3\xBA Cl\xE1usula con saltos\r\n")) << "Windows-1252 with CR LF";

    c.Close();
    frmContrato().Entrar("", "", "", "", "", "", "", "", "");
    EXPECT_EQ(frmContrato().txtFijo[2]->text(), "Huesca");
    EXPECT_EQ(frmContrato().txtFijoM[3]->toPlainText(), QString::fromUtf8("3º Cláusula con saltos"));
    EXPECT_EQ(frmContrato().txtFijo[8]->text(), "") << "Entrar overwrites the seller's number";
}

// The reader takes as many lines as each count line announces. Where the file stops too early, the
// box keeps its default text instead of a blank or a part of the paragraph.
TEST_F(VehicleDocuments, AShortOrHandWrittenTextsFileLeavesWhatItDoesNotGive) {
    // A count line of 3 gives three lines; the file ends in the next paragraph.
    QStringList lines;
    for (int i = 0; i < 23; ++i) lines << QString("Fijo %1").arg(i);
    // The first paragraph is complete with its three lines. The second announces two lines and has
    // one, which must count as not given.
    lines << " 3 " << "uno" << "dos" << "tres" << " 2 " << "solo una";
    ASSERT_TRUE(files::WriteLines(PathOf("ConfCCV.ini"), lines));
    frmContrato().Entrar("", "", "", "", "", "", "", "", "");
    FrmContrato& c = frmContrato();
    EXPECT_EQ(c.txtFijo[5]->text(), "Fijo 5");
    EXPECT_EQ(c.txtFijoM[0]->toPlainText(), "uno\ndos\ntres");
    // "solo una" is thrown away: a paragraph cut short is not shown in part.
    EXPECT_TRUE(c.txtFijoM[1]->toPlainText().startsWith(QString::fromUtf8("1º que han convenido")));
    EXPECT_TRUE(c.txtFijoM[4]->toPlainText().startsWith(QString::fromUtf8("4º El comprador")));
    // A print then stores every text, none blank.
    c.Command26->click();
    const QStringList stored = FileLines("ConfCCV.ini");
    ASSERT_EQ(stored.size(), 33);
    // Three lines came in and one goes out: saving joins them with blanks, and the file is back to
    // its 33 lines.
    EXPECT_EQ(stored.at(24), "uno dos tres");
    EXPECT_TRUE(stored.at(26).startsWith(QString::fromUtf8("1º que han convenido")));
    c.Close();

    // A file of 5 lines: the rest keep their defaults.
    ASSERT_TRUE(files::WriteLines(PathOf("ConfCCV.ini"), {"T", "En", "Soria", "a:", "2"}));
    // Five lines cover fixed texts 0 to 4, so text 2 comes from the file and text 5, "REUNIDOS",
    // is the first to keep its default.
    frmContrato().Entrar("", "", "", "", "", "", "", "", "");
    EXPECT_EQ(frmContrato().txtFijo[2]->text(), "Soria");
    EXPECT_EQ(frmContrato().txtFijo[5]->text(), "REUNIDOS");
}

TEST_F(VehicleDocuments, ATextsFileThatCannotBeWrittenIsSaidAndThePrintGoesAhead) {
    ASSERT_TRUE(QDir(Folder()).mkdir("ConfCCV.ini"));   // a folder where the file should go
    frmContrato().Entrar("01/02/2026", "Pedro Gil", "", "Luis Mora", "", "", "", "", "100");
    // txtFijo[4] is the number of copies. Setting it to 1 makes the single finished document below
    // the expected result.
    frmContrato().txtFijo[4]->setText("1");
    frmContrato().Command26->click();
    // The message must name the file, so the user knows which texts were not kept. Failing to
    // store them does not stop the print.
    EXPECT_TRUE(ui::Dialogs::LastPrompt().contains("ConfCCV.ini")) << ui::Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(Printer().EndedDocuments(), 1);
}

TEST_F(VehicleDocuments, TheCopiesBoxGivesOnePrintJobPerCopy) {
    struct Case { const char* copias; int trabajos; };
    // 2.5 gives two copies. Zero, a negative number, an empty box, letters and 100 give none, so
    // an absurd number does not flood the printer.
    const Case cases[] = {{"3", 3}, {"2.5", 2}, {"0", 0}, {"", 0}, {"abc", 0}, {"-2", 0}, {"100", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copias);
        // Removing the file first makes the line count below prove that this very print wrote it,
        // even when it printed no copy.
        QFile::remove(PathOf("ConfCCV.ini"));
        // The recorder keeps adding up until it is cleared, so the jobs of the case before would
        // be counted too.
        Printer().Clear();
        frmContrato().Entrar("01/02/2026", "Pedro Gil", "", "Luis Mora", "", "", "", "", "100");
        frmContrato().txtFijo[4]->setText(c.copias);
        frmContrato().Command26->click();
        EXPECT_EQ(Printer().EndedDocuments(), c.trabajos);
        EXPECT_EQ(FileLines("ConfCCV.ini").size(), 33) << "the texts are stored all the same";
        frmContrato().Close();
    }
}

// Checks the layout through the recorder: font, bold parts, margins, justification and the
// signature line. Positions are compared with the printable width the printer reports, so the test
// does not depend on one paper size.
TEST_F(VehicleDocuments, TheContractPrintsInCourierWithJustifiedParagraphsInsideTheMargins) {
    frmContrato().Entrar("01/02/2026", "Pedro Gil", "11111111H", "Luis Mora", "33333333P", "Teruel", "C/ Real 5",
                         "MARCA: Seat\nMODELO: Ibiza\nNº DE BASTIDOR: VSS123\nMATRICULA: 1234-BCD", "12000");
    FrmContrato& c = frmContrato();
    c.txtFijo[4]->setText("1");
    c.Command26->click();
    const print::Recorder& r = Printer();
    ASSERT_EQ(r.EndedDocuments(), 1);
    const QStringList texts = r.Texts();
    for (const print::Drawn& d : r.Items())
        if (d.kind == print::Drawn::Kind::Text) EXPECT_EQ(d.font.Name, "Courier New");
    const print::Drawn* titulo = r.FindText("CONTRATO DE COMPRA VENTA");
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->font.Size, 14);
    EXPECT_TRUE(titulo->font.Bold);
    // The line is put together from fixed texts and the date box, after five blanks that serve as
    // the left margin.
    EXPECT_TRUE(texts.contains(QString::fromUtf8("     En (ciudad) a: 01/02/2026")));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("     por el precio de: 12.000,00 €")));
    // The vehicle prints one bold line per item.
    const print::Drawn* matricula = nullptr;
    for (const print::Drawn& d : r.Items())
        if (d.text.trimmed() == "MATRICULA: 1234-BCD") matricula = &d;
    // The loop leaves the pointer null when no line matches, so it is checked before it is used.
    ASSERT_NE(matricula, nullptr);
    EXPECT_TRUE(matricula->font.Bold);
    // The placeholders of clause 2 are gone: two blanks where each stood.
    EXPECT_TRUE(texts.join(" ").contains("momento de:"));
    // Printing clears the placeholders in the boxes themselves, not only on paper, so the screen
    // agrees with what was printed.
    EXPECT_EQ(c.txtVariable[6]->text(), "");
    EXPECT_EQ(c.txtVariable[7]->text(), "");
    // Paragraph lines stand inside the five-blank margins; justified lines reach the right one.
    const double paper = print::Printer().GetBackend().PrintableTwips(print::vbPRORPortrait).width();
    int justificadas = 0;
    for (const print::Drawn& d : r.Items()) {
        // Only text that does not start at the very left edge is measured. Blank texts have
        // nothing to show, and boxes or pictures are not lines of a paragraph.
        if (d.kind != print::Drawn::Kind::Text || d.text.trimmed().isEmpty() || d.x1 < 1) continue;
        EXPECT_LE(d.x2, paper) << d.text.toStdString();
        // A line that ends beyond 90% of the width counts as justified. The seller's signature
        // also ends at the right margin and is left out, so that it cannot pass for one.
        if (d.x2 > paper * 0.9 && !d.text.startsWith("CONFORME")) ++justificadas;
    }
    EXPECT_GT(justificadas, 5);
    // The signatures: the buyer's on the left, the seller's ending at the right margin, on one line.
    const print::Drawn* comprador = r.FindText("     CONFORME EL COMPRADOR");
    const print::Drawn* vendedor = r.FindText("CONFORME EL VENDEDOR");
    // Both are dereferenced below, so a missing signature must stop the test here.
    ASSERT_TRUE(comprador && vendedor);
    EXPECT_DOUBLE_EQ(comprador->y1, vendedor->y1);
    EXPECT_GT(vendedor->x1, paper / 2);
}

// Every step is a change of focus, because the contract looks a party up when its list is left and
// tidies clause two when its boxes are entered.
TEST_F(VehicleDocuments, LeavingThePartiesLooksThemUpAgainAndEnteringClauseTwoChecksItsValues) {
    frmContrato().Entrar("", "", "", "", "", "Ciudad vieja", "", "", "");
    FrmContrato& c = frmContrato();
    // The seller's list needs the focus first; otherwise moving to the buyer's list would not
    // count as leaving it.
    Focus(c.cmbVendedor);
    c.cmbVendedor->setEditText("Pedro Gil");
    Focus(c.cmbCliente);   // leaves the seller
    EXPECT_EQ(c.txtFijo[8]->text(), "11111111H");
    c.cmbCliente->setEditText("Eva Sin Ciudad");
    Focus(c.txtVariable[6]);   // leaves the buyer; enters the down payment
    EXPECT_EQ(c.txtVariable[1]->text(), "44444444A");
    EXPECT_EQ(c.txtVariable[4]->text(), "Plaza 1");
    // This client's city is NULL. The lookup fills number and street but does not blank the city.
    EXPECT_EQ(c.txtVariable[3]->text(), "Ciudad vieja") << "a client without a city keeps the city shown";
    EXPECT_EQ(c.txtVariable[6]->text(), "") << "the placeholder goes as the field is entered";
    // The box that has the focus shows blue text on light yellow.
    EXPECT_EQ(c.txtVariable[6]->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(c.txtVariable[6]->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x80));

    // A name that is no client changes none of the buyer's fields.
    Focus(c.cmbCliente);
    c.cmbCliente->setEditText("Nadie");
    // Leaving the buyer's list with an unknown name must not clear what the last successful lookup
    // filled in. This differs from opening the contract, where an unknown name leaves the boxes
    // empty.
    Focus(c.txtVariable[7]);
    EXPECT_EQ(c.txtVariable[1]->text(), "44444444A");

    // Entering the fields again takes away only a placeholder: anything typed stays.
    struct Case { QString entrega, limite, entregaQueda, limiteQueda; };
    // The placeholder is recognised by its exact text. The two constants vanish, while the last
    // row's near copies stay, as do amounts, dates and words in whatever form they were typed.
    const Case cases[] = {{"500", "15/03/2026", "500", "15/03/2026"},
                          {"mil", "pronto", "mil", "pronto"},
                          {"3.000,00 € mediante transferencia bancaria", "a la matriculación",
                           "3.000,00 € mediante transferencia bancaria", "a la matriculación"},
                          {"1.234,50", "30", "1.234,50", "30"},
                          {FrmContrato::kEntregaInicial, FrmContrato::kFechaLimite, "", ""},
                          {" (entrega inicial)", "(fecha límite)", " (entrega inicial)", "(fecha límite)"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.entrega.toStdString());
        c.txtVariable[6]->setText(k.entrega);
        c.txtVariable[7]->setText(k.limite);
        // Moves the focus to another box first, so that each of the two that follow is really
        // entered with its new text in place.
        Focus(c.txtVariable[1]);
        Focus(c.txtVariable[7]);
        Focus(c.txtVariable[6]);
        EXPECT_EQ(c.txtVariable[6]->text(), k.entregaQueda);
        EXPECT_EQ(c.txtVariable[7]->text(), k.limiteQueda);
    }
}

// Types a down payment with words after the amount and follows it to paper. A text that is not a
// bare amount must not be turned into money or cut at the number.
TEST_F(VehicleDocuments, ADownPaymentTypedWithItsWordsPrintsAsTyped) {
    frmContrato().Entrar("01/02/2026", "Pedro Gil", "11111111H", "Luis Mora", "33333333P", "Teruel", "C/ Real 5",
                         "MARCA: Seat", "12000");
    FrmContrato& c = frmContrato();
    c.txtFijo[4]->setText("1");
    // Typed key by key; "€" as the keyboard sends it.
    auto teclea = [](QWidget* box, const QString& text) {
        // Each key carries only its character and no key code, so the test does not depend on a
        // keyboard layout having the euro sign or accented letters.
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
            QApplication::sendEvent(box, &release);
        }
    };
    Focus(c.txtVariable[6]);
    // Typing can start at once, because entering the box on the line before took the placeholder
    // away.
    teclea(c.txtVariable[6], QString::fromUtf8("3.000,00 € mediante transferencia bancaria"));
    Focus(c.txtVariable[7]);
    teclea(c.txtVariable[7], QString::fromUtf8("fin de mes"));
    Focus(c.txtVariable[6]);   // entered again: kept
    c.Command26->click();
    ASSERT_EQ(Printer().EndedDocuments(), 1);
    // The sentence is spread over several printed lines, with extra blanks from justifying.
    // Joining the texts and squeezing runs of blanks into one makes it searchable as a whole.
    const QString impreso = Printer().Texts().join(" ").simplified();
    EXPECT_TRUE(impreso.contains(QString::fromUtf8(
        "hace entrega en este momento de: 3.000,00 € mediante transferencia bancaria quedando el vehículo en su "
        "reserva de dominio hasta el día fin de mes fecha")))
        << impreso.toStdString();
}

// The price and the down payment typed as bare amounts print as money; the
// price the record hands over does too, in whatever form it was typed.
TEST_F(VehicleDocuments, ThePriceAndTheDownPaymentPrintAsMoney) {
    struct Case { const char* precio; const char* entrega; const char* precioImpreso; const char* entregaImpresa; };
    // A bare amount is completed and grouped: 3000 becomes 3.000,00 € and 1.234,5 becomes 1.234,50
    // €. "mil euros" and "-" are no amounts and print as typed. The price is rounded to two
    // decimals, 1234567,891 to 1.234.567,89 €.
    const Case cases[] = {
        {"12.000,00", "3000", "por el precio de: 12.000,00 €", "hace entrega en este momento de: 3.000,00 € quedando"},
        {"16950", "1.234,5", "por el precio de: 16.950,00 €", "hace entrega en este momento de: 1.234,50 € quedando"},
        {"999,9", "mil euros", "por el precio de: 999,90 €", "hace entrega en este momento de: mil euros quedando"},
        {"1234567,891", "-", "por el precio de: 1.234.567,89 €", "hace entrega en este momento de: - quedando"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.precio);
        frmContrato().Entrar("01/02/2026", "Pedro Gil", "11111111H", "Luis Mora", "33333333P", "Teruel", "C/ Real 5",
                             "MARCA: Seat", k.precio);
        FrmContrato& c = frmContrato();
        c.txtFijo[4]->setText("1");
        // The price is already in money form when the contract opens, unlike the down payment,
        // which is formatted only for the print.
        EXPECT_EQ("por el precio de: " + c.txtVariable[5]->text(), QString::fromUtf8(k.precioImpreso));
        Focus(c.txtVariable[6]);
        c.txtVariable[6]->setText(QString::fromUtf8(k.entrega));
        // Leaves the box before looking at it, so a format applied on leaving would show up in the
        // next check.
        Focus(c.txtVariable[7]);
        EXPECT_EQ(c.txtVariable[6]->text(), QString::fromUtf8(k.entrega)) << "the box keeps what was typed";
        Printer().Clear();
        c.Command26->click();
        ASSERT_EQ(Printer().EndedDocuments(), 1);
        const QString impreso = Printer().Texts().join(" ").simplified();
        EXPECT_TRUE(impreso.contains(QString::fromUtf8(k.precioImpreso))) << impreso.toStdString();
        EXPECT_TRUE(impreso.contains(QString::fromUtf8(k.entregaImpresa))) << impreso.toStdString();
        c.Close();
    }
}

// The record's linked amounts (price, sale base, tax and total; purchase
// base, tax and total) are worked out from the box the save or the print
// button is pressed in, as leaving that box works them out: what is stored,
// listed by the locator and printed on the contract and the data sheet is
// what the screen then shows, never the figures of the last box left.
TEST_F(VehicleDocuments, TheAmountsOfTheBoxASaveOrPrintIsPressedInAreWorkedOutFirst) {
    // Despite its extension this is a text file of currency settings, written line by line, and it
    // must exist before the record works with amounts.
    ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 1 ", " 1 ", "2", "2", "2", "2", "E", "$"}));
    Basico::Moneda_Activa = "1";
    // Every column a save writes (the table may have been made once for the
    // whole run); a column already there stays as it is.
    for (const char* sql : {"ALTER TABLE Contadores ADD COLUMN Serie VARCHAR(50)",
                            "ALTER TABLE Vehiculos ADD COLUMN Ruta VARCHAR(100)",
                            "ALTER TABLE Vehiculos ADD COLUMN Cod_radio VARCHAR(50)",
                            "ALTER TABLE Vehiculos ADD COLUMN Cod_llave VARCHAR(50)",
                            "ALTER TABLE Vehiculos ADD COLUMN Cod_inmovilizador VARCHAR(50)",
                            "ALTER TABLE Vehiculos ADD COLUMN Filtro_aceite VARCHAR(50)",
                            "ALTER TABLE Vehiculos ADD COLUMN Otros VARCHAR(50)"})
        Ventas().Execute(sql);
    // Adding a column that is already there fails, which is expected here, so the errors are
    // cleared before the real steps begin.
    db::Err::Clear();
    struct Tecleo { const char* caja; const char* texto; };
    struct Caso {
        const char* como;      // what is shown
        Tecleo antes;          // typed and left first (no box when caja is nullptr)
        Tecleo ultimo;         // typed last, the focus left in it
        double precio, base, iva, total;   // the sale amounts stored
        double baseC, ivaC, totalC;        // the purchase amounts stored
        const char* contrato;  // the contract's price and the data sheet's, "E" the symbol
        const char* ficha;
    };
    // With the rate at 21, a total of 14520 splits into 14520 / 1.21 = 12000 and a tax of 2520.
    // The price 12,505 is first rounded to 12.51; 12.51 / 1.21 gives 10.34, and the tax takes the
    // remaining 2.17. Where two boxes are typed, the second decides: 12000 at a rate of 10 gives
    // 1200 tax and 13200 in total. The purchase amounts follow the same sums and leave the sale at
    // zero.
    const Caso casos[] = {
        {"only the total typed", {nullptr, nullptr}, {"txtTotalV", "14520"}, 14520, 12000, 2520, 14520, 0, 0, 0,
         "14.520,00 E", "14.520,00 E"},
        {"only the price typed", {nullptr, nullptr}, {"txtPrecio", "14.520,00"}, 14520, 12000, 2520, 14520, 0, 0, 0,
         "14.520,00 E", "14.520,00 E"},
        {"a price with a third decimal", {nullptr, nullptr}, {"txtPrecio", "12,505"}, 12.51, 10.34, 2.17, 12.51, 0, 0,
         0, "12,51 E", "12,51 E"},
        {"a total left, then another typed", {"txtTotalV", "14520"}, {"txtTotalV", "12,50"}, 12.5, 10.33, 2.17, 12.5,
         0, 0, 0, "12,50 E", "12,50 E"},
        {"a price left, then a base typed", {"txtPrecio", "9000"}, {"txtBaseV", "12000"}, 14520, 12000, 2520, 14520, 0,
         0, 0, "14.520,00 E", "14.520,00 E"},
        {"a base left, then the rate typed", {"txtBaseV", "12000"}, {"txtPorcIvaV", "10"}, 13200, 12000, 1200, 13200,
         0, 0, 0, "13.200,00 E", "13.200,00 E"},
        {"the purchase total typed", {"txtBaseC", "500"}, {"txtTotalC", "1210"}, 0, 0, 0, 0, 1000, 210, 1210,
         "0,00 E", "0,00 E"},
        {"the purchase base typed", {"txtTotalC", "605"}, {"txtBaseC", "2000"}, 0, 0, 0, 0, 2000, 420, 2420,
         "0,00 E", "0,00 E"},
    };
    // Puts the focus in the plate's box, where the loop below types the plate into whatever widget
    // has the focus.
    auto entra = [](qint64 id) {
        frmVehiculos().Entrar(id);
        Focus(frmVehiculos().Ctl<QLineEdit>("txtMatricula"));
    };
    // Uses real keystrokes in a focused box and leaves the focus there. Setting the text directly
    // would skip the typing and leaving that this test is about. Old content is selected and
    // deleted first, so that the new text does not mix with it.
    auto teclea = [](const Tecleo& t) {
        QLineEdit* caja = frmVehiculos().Ctl<QLineEdit>(t.caja);
        Focus(caja);
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Delete);
        QTest::keyClicks(caja, QString::fromUtf8(t.texto));
        return caja;
    };
    // The table writes the symbol as "E"; this swaps in the symbol in force when the check runs,
    // so 14.520,00 E is compared as 14.520,00 €, for example.
    auto precioImpreso = [](const char* texto) {
        return QString::fromUtf8(texto).replace(" E", " " + Basico::Simbolo_Moneda1);
    };
    // The contract and the data sheet of the record on screen, from its print button.
    auto imprime = [&](const Caso& c) {
        // The documents take the focus away from the record. It is remembered and given back after
        // each one, because the second print and the save must again start from the box typed in
        // last.
        QWidget* foco = QApplication::focusWidget();
        Choose(1);
        ASSERT_TRUE(frmContrato().IsLoaded());
        EXPECT_EQ(frmContrato().txtVariable[5]->text(), precioImpreso(c.contrato)) << "the contract";
        frmContrato().Close();
        if (foco) Focus(foco);
        Choose(0);
        ASSERT_TRUE(frmImpVehiculo().IsVisible());
        // Drops what was recorded before, so the one finished document below is the data sheet.
        Printer().Clear();
        frmImpVehiculo().Command26->click();
        ASSERT_EQ(Printer().EndedDocuments(), 1);
        const QStringList texts = Printer().Texts();
        // Label and value are drawn as two texts, one after the other, so the amount is the entry
        // right after "Precio: ".
        const qsizetype precio = texts.indexOf("Precio: ");
        ASSERT_GE(precio, 0);
        ASSERT_LT(precio + 1, texts.size());
        EXPECT_EQ(texts.at(precio + 1), precioImpreso(c.ficha)) << "the data sheet";
        if (foco) Focus(foco);
    };
    // 0: F6 in the box; 1: a click on "Grabar (F6)"; 2: the print button.
    for (int modo = 0; modo < 3; ++modo) {
        // Eight cases in three ways give 24 rounds, each with a new vehicle typed from scratch.
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.como) + (modo == 0 ? ", F6" : modo == 1 ? ", Grabar" : ", Imprimir"));
            // With the table emptied, the first row read below is this round's vehicle and the
            // locator can list only that one.
            Ventas().Execute("DELETE FROM Vehiculos");
            entra(-1);
            QTest::keyClicks(QApplication::focusWidget(), "1234-BCD");
            // Both rates are typed before any amount, so the splits have 21 to work with. The case
            // that types 10 replaces the sale rate later.
            for (const char* tasa : {"txtPorcIvaC", "txtPorcIvaV"}) teclea({tasa, "21"});
            if (c.antes.caja) {
                // Tab leaves the box the way a user does, so its amounts are worked out before the
                // last box is typed.
                QTest::keyClick(teclea(c.antes), Qt::Key_Tab);
                ASSERT_NE(QApplication::focusWidget(), frmVehiculos().Ctl<QLineEdit>(c.antes.caja)) << "left";
            }
            QLineEdit* caja = teclea(c.ultimo);
            // The heart of the test: the last box has not been left, so its figures are still
            // pending when the save or print begins.
            ASSERT_EQ(QApplication::focusWidget(), caja);
            // Here both documents are printed before anything is stored, so their amounts come
            // from the screen. The vehicle is then saved with F6, as in the first way.
            if (modo == 2) imprime(c);
            ui::Dialogs::ClearShown();
            // click() called from code does not move the focus, so the save itself has to settle
            // the pending box. No leave event does it beforehand.
            if (modo == 1) frmVehiculos().Ctl<QPushButton>("cmdOk")->click();
            else QTest::keyClick(caja, Qt::Key_F6);
            EXPECT_TRUE(ui::Dialogs::Shown().isEmpty()) << ui::Dialogs::LastPrompt().toStdString();

            db::Database v = Ventas();
            db::Recordset r = v.OpenRecordset("SELECT ID, Precio, BaseV, IvaV, TotalV, BaseC, IvaC, TotalC FROM Vehiculos");
            ASSERT_TRUE(r.IsOpen() && !r.Eof()) << "stored";
            const qint64 id = r.FieldLong(0);
            const double esperado[] = {c.precio, c.base, c.iva, c.total, c.baseC, c.ivaC, c.totalC};
            // Field 0 is the ID, hence the shift by one. The tolerance is well below a cent and
            // only absorbs floating-point noise.
            for (int i = 0; i < 7; ++i) EXPECT_NEAR(r.FieldDouble(i + 1), esperado[i], 0.001) << r.FieldName(i + 1).toStdString();
            r.Close();

            // The locator lists the sale total under "Precio".
            frmLocVehiculos().Entrar(1);
            ui::Grid* g = frmLocVehiculos().Grid();
            // Two rows are the heading and the one vehicle.
            ASSERT_EQ(g->Rows(), 2);
            EXPECT_EQ(g->TextMatrix(1, 3), "1234-BCD");
            EXPECT_EQ(g->TextMatrix(1, 9), Basico::Formato_Moneda(c.total));
            frmLocVehiculos().Close();

            // Printed from the stored vehicle shown again.
            if (modo == 0) {
                // Only the F6 way goes on to reopen the vehicle by its ID, which shows that the
                // documents give the same amounts from stored data as from freshly typed data.
                entra(id);
                imprime(c);
            }
            // The record is closed so that the next round does not inherit its amounts or its
            // focus.
            frmVehiculos().Close();
        }
    }
}

// ---------------------------------------------------------------- loan documents

TEST_F(VehicleDocuments, TheBorrowerIsTypedOnceForBothLoanDocuments) {
    frmContrato2().Entrar("01/02/2026", "MARCA: Seat");
    FrmContrato2& p = frmContrato2();
    const QString placeholder = FrmContrato2::kDatosCliente + "\n";
    // It opens on the borrower, whose prompt goes as the box takes the focus.
    EXPECT_EQ(p.Widget()->focusWidget(), p.txtVariableM[1]);
    // Moves away from the borrower and puts the prompt back in both boxes, so that entering the
    // second box is a real entry that finds it.
    Focus(p.txtVariableM[0]);
    for (QPlainTextEdit* caja : {p.txtVariableM[1], p.txtVariableM[2]}) caja->setPlainText(placeholder);
    Focus(p.txtVariableM[2]);
    EXPECT_EQ(p.txtVariableM[1]->toPlainText(), "") << "entering one box empties both";
    EXPECT_EQ(p.txtVariableM[1]->palette().color(QPalette::Text), QColor(0, 0, 255));
    // The two borrower boxes mirror each other while typing; this is tried first from the second
    // box and then from the first.
    QTest::keyClicks(p.txtVariableM[2], "Juan Ruiz");
    EXPECT_EQ(p.txtVariableM[1]->toPlainText(), "Juan Ruiz");
    Focus(p.txtVariableM[1]);
    // The cursor goes to the end so that the addition follows the name. Entering a box that holds
    // a real text has not emptied it.
    p.txtVariableM[1]->moveCursor(QTextCursor::End);
    QTest::keyClicks(p.txtVariableM[1], " DNI 5");
    EXPECT_EQ(p.txtVariableM[2]->toPlainText(), "Juan Ruiz DNI 5");
    EXPECT_EQ(p.txtVariableM[0]->toPlainText(), "MARCA: Seat") << "the vehicle boxes stay independent";
}

TEST_F(VehicleDocuments, TheLoanDocumentsPrintAsTickedAndKeepTheTicks) {
    struct Case { const char* copias; bool autorizacion, responsabilidad; QStringList titulos; };
    const QString A = QString::fromUtf8("AUTORIZACIÓN DE PRÉSTAMO"), R = QString::fromUtf8("RESPONSABILIDAD POR PRÉSTAMO");
    // Copies come out as whole sets: two copies of both documents print A, R, A, R. Halves round
    // to the even number, so 2.5 gives two and 3.5 gives four. No copies or no ticks print
    // nothing.
    const Case cases[] = {
        {"2", true, true, {A, R, A, R}},
        {"3", false, true, {R, R, R}},
        {"2.5", true, false, {A, A}},
        {"3.5", true, false, {A, A, A, A}},
        {"0", true, true, {}},
        {"3", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copias);
        Printer().Clear();
        frmContrato2().Entrar("01/02/2026", "MARCA: Seat");
        FrmContrato2& p = frmContrato2();
        p.txtFijo[13]->setText(c.copias);
        p.chImpresion[0]->setChecked(c.autorizacion);
        p.chImpresion[1]->setChecked(c.responsabilidad);
        p.Command26->click();
        QStringList titulos;
        for (const print::Drawn& d : Printer().Items())
            if (d.text == A || d.text == R) titulos << d.text;
        EXPECT_EQ(titulos, c.titulos);
        // Each title is a print job of its own, so the number of jobs equals the number of titles.
        EXPECT_EQ(Printer().EndedDocuments(), c.titulos.size());
        const QStringList lines = FileLines("ConfCPrestamo.ini");
        ASSERT_EQ(lines.size(), 28);
        // The last two of the 28 lines hold the ticks, the authorisation first. They are stored
        // even when nothing was printed.
        EXPECT_EQ(lines.at(26), c.autorizacion ? " 1 " : " 0 ");
        EXPECT_EQ(lines.at(27), c.responsabilidad ? " 1 " : " 0 ");
        p.Close();
        // Opened again with empty arguments, so the ticks can only come from the file just
        // written.
        frmContrato2().Entrar("", "");
        EXPECT_EQ(frmContrato2().chImpresion[0]->isChecked(), c.autorizacion) << "ticks come back";
        EXPECT_EQ(frmContrato2().chImpresion[1]->isChecked(), c.responsabilidad);
        frmContrato2().Close();
    }
}

// The prompt in the borrower's boxes is help for the screen and must not reach paper, where the
// signature captions should stand alone.
TEST_F(VehicleDocuments, AnUntouchedBorrowerPrintsNothingAfterItsCaption) {
    frmContrato2().Entrar("01/02/2026", "MARCA: Seat");
    FrmContrato2& p = frmContrato2();
    p.txtFijo[13]->setText("1");
    p.txtFijo[12]->setText("Firmado: el prestatario");
    p.Command26->click();
    const QStringList texts = Printer().Texts();
    EXPECT_FALSE(texts.join(" ").contains("introducir")) << texts.join("|").toStdString();
    // contains() on a list wants a whole entry, so this also shows that nothing was printed behind
    // the caption in the same text.
    EXPECT_TRUE(texts.contains("     Firmado: el prestatario"));
    QStringList todos;   // both documents
    for (const print::Drawn& d : Printer().Items()) todos << d.text;
    EXPECT_TRUE(todos.contains("     Fdo.:"));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("     En (ciudad) a: 01/02/2026")));
}

// ---------------------------------------------------------------- data sheet

TEST_F(VehicleDocuments, TheDataSheetTicksComeFromTheirFile) {
    struct Case { QStringList file; bool exists; QString states; };   // "1" ticked, "0" clear, "2" greyed
    // Without a file all 17 boxes are ticked. A short file passes its last value on to the boxes
    // it does not reach: after " 0 " they are clear, after " 1.5 " greyed, and an empty file
    // clears all. Halves round to even (0.5 to 0, 1.5 to 2), 7 counts as ticked and the letter x
    // as 0.
    const Case cases[] = {
        {{}, false, "11111111111111111"},
        {{" 0 ", " 1 ", " 0 ", " 1 ", " 1 ", " 1 ", " 1 ", " 0 "}, true, "01011110000000000"},
        {{}, true, "00000000000000000"},
        {{" 2 ", " 7 ", "x", " 0.5 ", " 1.5 "}, true, "21002222222222222"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.states.toStdString());
        // The first case needs the file to be absent, and the others must not read the one before.
        QFile::remove(PathOf("ConfImpVehi.ini"));
        if (c.exists) ASSERT_TRUE(files::WriteLines(PathOf("ConfImpVehi.ini"), c.file));
        frmImpVehiculo().Entrar();
        QString states;
        for (QCheckBox* b : frmImpVehiculo().chCaracteristica)
            states += b->checkState() == Qt::Checked ? "1" : b->checkState() == Qt::PartiallyChecked ? "2" : "0";
        EXPECT_EQ(states, c.states);
        frmImpVehiculo().Close();
    }
}

// Prints the sheet from an unsaved record with photo and extras, after two ticks are removed, then
// checks the stored ticks, the texts and where the pieces stand on the page.
TEST_F(VehicleDocuments, TheDataSheetPrintsTheTickedItemsOfTheRecordOnScreen) {
    QImage foto(200, 100, QImage::Format_RGB32);
    // The photo is twice as wide as high; the proportion check below relies on this 2 to 1 shape.
    foto.fill(Qt::red);
    ASSERT_TRUE(foto.save(PathOf("coche.png")));
    Record("Seat", "Ibiza", "VSS123", "1234-BCD");
    frmVehiculos().Ctl<QLineEdit>("txtKms")->setText("85000");
    frmVehiculos().Ctl<QLabel>("lblRuta")->setText(PathOf("coche.png"));
    // The path has to be in the label before the picture is drawn from it.
    frmVehiculos().Dibuja_Imagen();
    // Five extras, an odd number, so that the last row of the two-column list has only its left
    // half filled.
    frmVehiculos().Extras_Vehiculo = QStringList{"Aire", "Radio", "Llantas", "Techo", "Navegador"};
    frmVehiculos().Rellena_Extras();
    Choose(0);

    FrmImpVehiculo& s = frmImpVehiculo();
    ASSERT_TRUE(s.IsVisible());
    s.chCaracteristica[3]->setChecked(false);    // chassis
    s.chCaracteristica[13]->setChecked(false);   // colour
    s.Command26->click();
    EXPECT_FALSE(s.IsLoaded()) << "the window closes after printing";
    // The file has one line per box in the order of the ticks, so boxes 3 and 13 appear as the
    // fourth and fourteenth lines.
    ASSERT_EQ(FileLines("ConfImpVehi.ini"), QStringList({" 1 ", " 1 ", " 1 ", " 0 ", " 1 ", " 1 ", " 1 ", " 1 ", " 1 ",
                                                         " 1 ", " 1 ", " 1 ", " 1 ", " 0 ", " 1 ", " 1 ", " 1 "}));
    const print::Recorder& r = Printer();
    ASSERT_EQ(r.EndedDocuments(), 1);
    QStringList texts = r.Texts();
    for (const char* t : {"Referencia: ", "Matrícula: ", "1234-BCD", "Marca: ", "Seat", "Kilómetros: ", "85000",
                          "Precio: ", "EXTRAS:"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // An item without its tick loses its label as well as its value.
    EXPECT_FALSE(texts.contains("Chasis: "));
    EXPECT_FALSE(texts.contains("Color: "));
    // Data rows in the right half; the first level with the photo's top.
    const double half = print::Printer().GetBackend().PrintableTwips(print::vbPRORPortrait).width() / 2;
    const print::Drawn* referencia = r.FindText("Referencia: ");
    ASSERT_NE(referencia, nullptr);
    EXPECT_TRUE(referencia->font.Bold);
    // The data start 567 twips, about a centimetre, to the right of the middle. The photo below
    // must end the same distance to its left.
    EXPECT_NEAR(referencia->x1, half + 567, 2);
    const print::Drawn* valor = r.FindText("Seat");
    ASSERT_NE(valor, nullptr);
    EXPECT_FALSE(valor->font.Bold);
    int fotos = 0, marcos = 0;
    for (const print::Drawn& d : r.Items()) {
        if (d.kind == print::Drawn::Kind::Picture) {
            ++fotos;
            EXPECT_NEAR(d.y1, referencia->y1, 2);
            // Width over height must stay near 2.0, so the photo is scaled and not stretched to
            // fill its space.
            EXPECT_NEAR((d.x2 - d.x1) / (d.y2 - d.y1), 2.0, 0.05) << "the photo keeps its proportions";
            EXPECT_LT(d.x2, half - 567 + 2);
        }
        if (d.kind == print::Drawn::Kind::Box) ++marcos;
    }
    EXPECT_EQ(fotos, 1);
    EXPECT_EQ(marcos, 1);
    // Extras in two columns, row by row; the fifth alone on the left.
    const print::Drawn* aire = r.FindText("Aire");
    const print::Drawn* radio = r.FindText("Radio");
    const print::Drawn* llantas = r.FindText("Llantas");
    const print::Drawn* navegador = r.FindText("Navegador");
    ASSERT_TRUE(aire && radio && llantas && navegador);
    // Filled row by row, the first row is Aire and Radio, the second Llantas and Techo, and the
    // third Navegador under Aire.
    EXPECT_DOUBLE_EQ(aire->y1, radio->y1);
    EXPECT_GT(radio->x1, half);
    EXPECT_GT(llantas->y1, aire->y1);
    EXPECT_DOUBLE_EQ(navegador->x1, aire->x1);
    EXPECT_GT(navegador->y1, llantas->y1);
}

// Ticks are stored by printing and not by closing: Esc leaves no file behind, while a print with
// no tick at all stores its 17 lines though it draws nothing.
TEST_F(VehicleDocuments, EscClosesTheDataSheetWithoutKeepingTheTicksAndNothingTickedPrintsNothing) {
    frmImpVehiculo().Entrar();
    frmImpVehiculo().chCaracteristica[2]->setChecked(false);
    Key(frmImpVehiculo().chCaracteristica[2], Qt::Key_Escape);
    EXPECT_FALSE(frmImpVehiculo().IsLoaded());
    EXPECT_FALSE(QFile::exists(PathOf("ConfImpVehi.ini")));

    frmImpVehiculo().Entrar();
    // With no file left by the first part, the sheet opened with everything ticked, so each box
    // has to be cleared here.
    for (QCheckBox* b : frmImpVehiculo().chCaracteristica) b->setChecked(false);
    frmImpVehiculo().Command26->click();
    EXPECT_EQ(Printer().Items().size(), 0u);
    EXPECT_EQ(FileLines("ConfImpVehi.ini").size(), 17);
}

// The contract read back from a PDF by another program.
TEST_F(VehicleDocuments, TheContractAsPdfReadsBackWithItsTexts) {
    // The check needs an outside program, so where that is not installed the test is skipped and
    // not failed.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext not installed";
    // PDFs go to the test's own folder and not to the user's.
    print::SetPdfFolder(Folder());
    Impresora("");   // "Vista Previa-Crear PDF"
    frmContrato().Entrar("01/02/2026", "Pedro Gil", "11111111H", "Luis Mora", "33333333P", "Teruel", "C/ Real 5",
                         "MARCA: Seat\nMATRICULA: 1234-BCD", "12000");
    frmContrato().txtFijo[4]->setText("1");
    frmContrato().Command26->click();
    const QString pdf = print::LastPdfPath();
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    QProcess p;
    // -layout keeps the texts placed as on the page, and the final dash sends them to standard
    // output, where they are read as UTF-8.
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // A sample from all over the page: title, heading, both parties, city, vehicle, the formatted
    // price with its euro sign, and the signature at the end.
    for (const char* t : {"CONTRATO DE COMPRA VENTA", "REUNIDOS", "Pedro Gil", "11111111H", "Luis Mora", "Teruel",
                          "MATRICULA: 1234-BCD", "12.000,00 €", "CONFORME EL VENDEDOR"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
}

}  // namespace
