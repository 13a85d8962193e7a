// Client label layouts (the 17-line files and their editor) and the
// printing of client address labels.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

#include "common/Basico_Perfil.h"
#include "data/Instalacion.h"
#include "parties/ConfEtiquetas.h"
#include "parties/frmConfEtsClientes.h"
#include "parties/frmEtiquetasClientes.h"
#include "parties/frmLocClientes.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

namespace {

// The 17 lines of a layout: rows, columns, margins, width, height, then the
// barcode, price and description settings.
QStringList Layout(const QString& filas, const QString& columnas, const QString& ancho, const QString& alto,
                   const QString& sup = "0", const QString& lat = "0") {
    return {filas, columnas, sup, lat, ancho, alto, " 1 ", "2", "3", "40", "12", " 0 ", "5", "6", " 1 ", "7", "8"};
}

// Call this before printing, since it selects a printer as well as switching the output to a
// recorder. The printer is added to the main window's combo only if that window is loaded. A test
// that prints again calls it again and reads its counts from the recorder returned by that call.
print::Recorder& EtiCliRecorder() {
    if (MDIPrinc().IsLoaded()) {
        auto* list = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
        list->addItem("Impresora de pruebas");
        list->setCurrentIndex(list->count() - 1);
    }
    return print::UseRecorder();
}

}  // namespace

// Shared fixture: a fresh sales database, a three-column grid standing for the client locator, and
// helpers for clients and layout files. A client has to be entered twice to be printed with an
// address: Client() puts it in the table and Listed() puts it in the grid that Open() hands to the
// labels window.
class EtiquetasClientes : public TestEnv {
protected:
    // The base class goes first because the database is prepared in the environment it sets up.
    // The locator starts with one row, which stands for the heading: Listed() appends below it,
    // and the labels window is expected to show three rows for three listed clients.
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        Basico::Perfil_Actual.clear();
        locator_.SetCols(3);
        locator_.SetRows(1);
    }
    // The accessors return shared windows that outlive a test, so both are closed before the base
    // class takes the environment down. Otherwise rows and quantities could carry over into the
    // next test.
    void TearDown() override {
        frmEtiquetasClientes().Close();
        frmConfEtsClientes().Close();
        TestEnv::TearDown();
    }
    void Client(const QString& codigo, const QString& nombre, const QVariant& calle, const QVariant& cp,
                const QVariant& poblacion, const QVariant& provincia) {
        // It opens and closes its own connection, so none is left open when the window under test
        // reads the table. Passing QVariant() stores a null, which is how the tests make a client
        // without a street, postal code or town.
        db::Database d = db::Database::Open(PathOf("Ventas.mdb"));
        ASSERT_TRUE(d.Execute("INSERT INTO Clientes (Codigo, Nombre, Calle, CPostal, Población, Provincia) "
                              "VALUES (?, ?, ?, ?, ?, ?)",
                              {codigo, nombre, calle, cp, poblacion, provincia}));
        d.Close();
    }
    // A row of the locator's grid: code and name.
    void Listed(const QString& codigo, const QString& nombre) {
        // The old row count is the index of the new row, so it is taken before the grid grows.
        // With only the heading present r is 1, and the first client lands in row 1.
        const int r = locator_.Rows();
        locator_.SetRows(r + 1);
        locator_.SetTextMatrix(r, 1, codigo);
        locator_.SetTextMatrix(r, 2, nombre);
    }
    void WriteLayout(const QString& name, const QStringList& lines) { ASSERT_TRUE(files::WriteLines(PathOf(name), lines)); }
    QStringList ReadLayout(const QString& name) {
        QStringList lines;
        // The result of the read is not checked here; a failed read shows up when the caller
        // compares the lines or their number.
        files::ReadLines(PathOf(name), lines);
        return lines;
    }
    // Texts drawn, with their page and corner.
    std::vector<print::Drawn> TextsOf(const print::Recorder& rec) {
        // Blank texts are dropped and the drawing order is kept, which lets the tests take front()
        // as the first line of the first label. The items are copied, so the list stays valid when
        // another recorder is started.
        std::vector<print::Drawn> out;
        for (const print::Drawn& d : rec.Items())
            if (d.kind == print::Drawn::Kind::Text && !d.text.trimmed().isEmpty()) out.push_back(d);
        return out;
    }
    // Fill locator_ before calling this, because Entrar builds the window's list from its rows.
    // The reference is to the shared window, so it stays usable through several print runs.
    FrmEtiquetasClientes& Open() {
        frmEtiquetasClientes().Entrar(locator_);
        return frmEtiquetasClientes();
    }

    ui::Grid locator_;
};

// ------------------------------------------------------------------ layout files

TEST_F(EtiquetasClientes, LayoutLinesReadByTheirNumericValue) {
    // Nine lines are given on purpose: the last one, 2.5, has to fill indexes 8 to 16. The others
    // cover surrounding spaces, a decimal comma, an empty line, a decimal point and a word.
    WriteLayout("confetclis1.dll", {" 8 ", "3", "12,5", "", "70.4", "37", " 1", "abc", "2.5"});
    const auto v = etiquetas::Lee_Valores(etiquetas::Fichero_Clientes(1));
    EXPECT_EQ(v[0], 8);
    EXPECT_EQ(v[2], 12) << "a comma ends the number";
    EXPECT_EQ(v[3], 0) << "an empty line is 0";
    EXPECT_DOUBLE_EQ(v[4], 70.4);
    EXPECT_EQ(v[6], 1);
    EXPECT_EQ(v[7], 0) << "a word is 0";
    for (int i = 8; i < 17; ++i) EXPECT_DOUBLE_EQ(v[i], 2.5) << "a short file repeats its last line, line " << i + 1;
    // Layout 2 has not been written yet at this point, so this reads a file that does not exist.
    const auto cero = etiquetas::Lee_Valores(etiquetas::Fichero_Clientes(2));
    for (double x : cero) EXPECT_EQ(x, 0) << "a missing layout reads as zeros";

    // Written as typed, the flags as printed numbers.
    QStringList textos = Layout("8", "3", "70", "37");
    textos[2] = "12,5";
    textos[3] = "";
    textos[6] = "1";
    textos[11] = "0";
    // Only the flag lines are normalised on writing: "1" at index 6 becomes " 1 " and "0" at index
    // 11 becomes " 0 ". The margins "12,5" and "" have to come back exactly as typed, even though
    // reading them gives 12 and 0.
    ASSERT_TRUE(etiquetas::Graba_Valores(etiquetas::Fichero_Clientes(2), textos));
    const QStringList escritas = ReadLayout("confetclis2.dll");
    ASSERT_EQ(escritas.size(), 17);
    EXPECT_EQ(escritas[2], "12,5");
    EXPECT_EQ(escritas[3], "");
    EXPECT_EQ(escritas[6], " 1 ");
    EXPECT_EQ(escritas[11], " 0 ");
    EXPECT_EQ(escritas[14], " 1 ");
}

TEST_F(EtiquetasClientes, PrintingRefusesLayoutsItCannotUse) {
    // Apart from the first two, the cases change a single value of the good layout in the last
    // row, so a refusal can be put down to that value. Sixteen lines are refused here although
    // Lee_Valores would fill in the seventeenth.
    const struct {
        const char* what;
        QStringList lines;   // empty: no file
        bool ok;
    } cases[] = {
        {"missing file", {}, false},
        {"sixteen lines", Layout("8", "3", "70", "37").mid(0, 16), false},
        {"no rows", Layout("0", "3", "70", "37"), false},
        {"negative labels per row", Layout("8", "-3", "70", "37"), false},
        {"width beyond 16 bits", Layout("8", "3", "40000", "37"), false},
        {"height 0.4 rounds to 0", Layout("8", "3", "70", "0.4"), false},
        {"a good layout", Layout("8", "3", "70", "37"), true},
    };
    for (const auto& c : cases) {
        // Removing the file first keeps the layout of one case from being read by another that
        // writes none.
        QFile::remove(PathOf("confetclis1.dll"));
        if (!c.lines.isEmpty()) WriteLayout("confetclis1.dll", c.lines);
        etiquetas::Config_Etiqueta conf;
        // Lee_Para_Imprimir returns an empty string when the layout is usable and a message when
        // it is not, hence the comparison of isEmpty() with ok.
        EXPECT_EQ(etiquetas::Lee_Para_Imprimir(etiquetas::Fichero_Clientes(1), conf).isEmpty(), c.ok) << c.what;
    }
    // Whole numbers round halves to even.
    WriteLayout("confetclis1.dll", Layout("8.5", "3.5", "62.5", "63.5"));
    // The values come in pairs that tell the rounding rules apart: 8.5 gives 8 where rounding up
    // would give 9, and 3.5 gives 4 where cutting off would give 3. Width and height repeat this
    // with 62 and 64.
    etiquetas::Config_Etiqueta conf;
    ASSERT_EQ(etiquetas::Lee_Para_Imprimir(etiquetas::Fichero_Clientes(1), conf), "");
    EXPECT_EQ(conf.filas, 8);
    EXPECT_EQ(conf.columnas, 4);
    EXPECT_EQ(conf.ancho_etiqueta, 62);
    EXPECT_EQ(conf.alto_etiqueta, 64);

    // The window names the layout and prints nothing.
    Client("1", "Ana", "Calle", "1", "A", "B");
    Listed("1", "Ana");
    // Layout 1 is still the usable one written above, so a message naming the second file also
    // proves that the chosen option decides which layout is read. Options count from 0 and layouts
    // from 1: Tipo(1) is layout 2.
    WriteLayout("confetclis2.dll", Layout("8", "0", "70", "37"));
    FrmEtiquetasClientes& w = Open();
    w.Tipo(1)->setChecked(true);
    print::Recorder& rec = EtiCliRecorder();
    w.Imprimir();
    EXPECT_TRUE(ui::Dialogs::LastPrompt().contains("confetclis2.dll")) << ui::Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(rec.Documents(), 0);
}

TEST_F(EtiquetasClientes, MissingClientLayoutStartsAsACopyOfTheArticleLayout) {
    WriteLayout("ConfEt1.dll", Layout("8", "3", "70", "37"));
    WriteLayout("confet2.dll", Layout("10", "2", "105", "29"));
    WriteLayout("confetclis2.dll", Layout("5", "5", "40", "20"));   // edited earlier: stays
    Listed("1", "Ana");
    // Opening the window is enough to make the copies; nothing is printed or edited. The article
    // layouts therefore have to be on disk before this call.
    Open();
    EXPECT_EQ(ReadLayout("ConfEtClis1.dll"), Layout("8", "3", "70", "37"));
    EXPECT_EQ(ReadLayout("confetclis2.dll"), Layout("5", "5", "40", "20"));
    EXPECT_FALSE(QFileInfo::exists(PathOf("ConfEtClis2.dll")) && !QFileInfo::exists(PathOf("confetclis2.dll")));
    // Names are compared without regard to case because, on a file system that tells case apart, a
    // copy could land beside the edited file under another spelling. Both would be counted here.
    int copias = 0;
    for (const QString& f : QDir(Folder()).entryList({"*.dll"}, QDir::Files))
        if (f.compare("confetclis2.dll", Qt::CaseInsensitive) == 0) ++copias;
    EXPECT_EQ(copias, 1) << "no second file beside the edited one";
}

// ------------------------------------------------------------------ editor

TEST_F(EtiquetasClientes, EditorShowsPreviewAndWritesOnlyItsLayout) {
    WriteLayout("confetclis2.dll", {"8", "3", "0", "0", "100", "50", "1", "2,5", "3", "40", "12", " 0 ", "5", "6",
                                    " 1 ", "7", "8"});
    // The callback is queued first because LeeEtiqueta2 below opens a modal window and does not
    // return until it closes. The checks run inside that call, and the callback must end by
    // closing the window.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& e = static_cast<FrmConfEtsClientes&>(f);
        EXPECT_EQ(f.Caption(), "Configuración de etiquetas de clientes 2");
        EXPECT_EQ(e.Valor(7)->text(), "2") << "a comma ends the number";
        EXPECT_EQ(e.Valor(4)->text(), "100");
        EXPECT_TRUE(e.Marca(6)->isChecked());
        EXPECT_FALSE(e.Marca(11)->isChecked());
        // 100 x 50 mm: the whole width and half the height of the preview.
        EXPECT_EQ(e.Vista()->width(), ui::twips(3735));
        // The longer side takes its full extent of the preview and the other is scaled against its
        // own maximum: 3015 * 50 / 100 is about 1507 twips. One pixel is allowed for rounding.
        // Swapping the sizes further down gives full height and 3735 * 50 / 100, about 1867 twips,
        // of width.
        EXPECT_NEAR(e.Vista()->height(), ui::twips(3015 / 2), 1);
        auto* barras = e.Vista()->findChild<QLabel*>("cbarras");
        auto* pvp = e.Vista()->findChild<QLabel*>("PVP");
        ASSERT_TRUE(barras && pvp);
        // isHidden() reads the label's own flag, whereas isVisible() would also depend on whether
        // its parent windows are showing.
        EXPECT_FALSE(barras->isHidden());
        EXPECT_TRUE(pvp->isHidden());
        e.Marca(6)->click();
        EXPECT_TRUE(barras->isHidden()) << "unticking hides the barcode at once";
        e.Valor(4)->setText("50");
        e.Valor(5)->setText("100");
        EXPECT_NEAR(e.Vista()->width(), ui::twips(3735 / 2), 1);
        EXPECT_EQ(e.Vista()->height(), ui::twips(3015));
        e.Valor(2)->setText("12,5");
        if (qEnvironmentVariableIsSet("ETICLIS_SHOTS"))
            (f.Frame() ? f.Frame() : f.Widget())->grab().save(qEnvironmentVariable("ETICLIS_SHOTS") + "/confets.png");
        // This button saves and ends the modal window, which lets LeeEtiqueta2 return so that the
        // file can be read.
        f.Ctl<QPushButton>("Command1")->click();
    });
    frmConfEtsClientes().LeeEtiqueta2();
    const QStringList lines = ReadLayout("confetclis2.dll");
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[2], "12,5") << "saved as typed";
    EXPECT_EQ(lines[4], "50");
    EXPECT_EQ(lines[5], "100");
    EXPECT_EQ(lines[6], " 0 ");
    EXPECT_EQ(lines[14], " 1 ");
    EXPECT_FALSE(QFileInfo::exists(PathOf("confetclis1.dll")));

    // Esc leaves the file as it was; a missing layout opens on zeros and
    // Enter creates it.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        // The change to 99 is what would show in the file if Esc saved. Both key press and release
        // are sent, so the test holds whichever of them the window acts on.
        static_cast<FrmConfEtsClientes&>(f).Valor(0)->setText("99");
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(f.Widget(), &press);
        QApplication::sendEvent(f.Widget(), &release);
    });
    frmConfEtsClientes().LeeEtiqueta2();
    EXPECT_EQ(ReadLayout("confetclis2.dll"), lines);
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& e = static_cast<FrmConfEtsClientes&>(f);
        EXPECT_EQ(f.Caption(), "Configuración de etiquetas de clientes 1");
        // Marca() is null for lines that are not flags, so the loop checks just the lines edited
        // as text.
        for (int i = 0; i < 17; ++i)
            if (!e.Marca(i)) EXPECT_EQ(e.Valor(i)->text(), "0") << i;
        QLineEdit* box = e.Valor(4);
        box->setFocus();
        // Enter goes to the focused text box rather than to the window, as it would when a user
        // types there.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    });
    frmConfEtsClientes().LeeEtiqueta1();
    EXPECT_EQ(ReadLayout("confetclis1.dll").size(), 17);
}

// ------------------------------------------------------------------ the list

TEST_F(EtiquetasClientes, ListTakesTheLocatorRowsAndQuantitiesAreEdited) {
    Listed("1", "Ana");
    Listed("2", "Bea");
    Listed("3", "Carla");
    FrmEtiquetasClientes& w = Open();
    ui::Grid* g = w.Grid();
    // Three rows, with no heading row among them. Column 1 holds the name, 2 the quantity and 3
    // the client's code, which is what tells two clients with the same name apart when printing.
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(w.Caption(), "Impresión de etiquetas");
    EXPECT_TRUE(w.Tipo(0)->isChecked());
    EXPECT_EQ(w.Defecto()->text(), "1");
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(g->TextMatrix(r, 2), "1");
        // CellBackColor() answers for the current cell, so row and column have to be set before it
        // is read.
        g->SetRow(r);
        g->SetCol(1);
        EXPECT_EQ(g->CellBackColor(), r == 1 ? 0xE0E0E0 : 0xFFFFFF) << r;
    }
    EXPECT_EQ(g->TextMatrix(1, 3), "2") << "the code kept in the hidden column";
    EXPECT_EQ(g->ColWidth(3), 0);

    // A click, "No": the row's quantity to edit.
    const struct { const char* typed; const char* stored; } cantidades[] = {
        {"2.5", "2"}, {"3.5", "4"}, {"2,5", "2"}, {" 7 ", "7"}, {"-1", "-1"}, {"32767", "32767"}};
    for (const auto& c : cantidades) {
        g->SetRow(1);
        // The answer is queued before the click because the question is asked while the click is
        // being handled. "No" leaves the row selected for editing, and storing the quantity sets
        // the selection back to -1.
        ui::Dialogs::QueueAnswer(ui::vbNo);
        emit g->Click();
        EXPECT_EQ(w.Fila_Seleccionada(), 1);
        EXPECT_EQ(w.Ctl<QLabel>("txtConcepto")->text(), "Bea");
        w.Cantidad()->setText(c.typed);
        w.Ctl<QPushButton>("Picture2")->click();
        EXPECT_EQ(g->TextMatrix(1, 2), c.stored) << c.typed;
        EXPECT_EQ(w.Fila_Seleccionada(), -1);
    }
    // 40000 and -32769 fall outside the 16-bit range, and 1e3 is refused although it could be read
    // as a number. Row 0 is used because the loop above edited row 1, so its quantity must still
    // be the initial 1.
    for (const char* bad : {"abc", "", "40000", "-32769", "1e3"}) {
        g->SetRow(0);
        ui::Dialogs::QueueAnswer(ui::vbNo);
        emit g->Click();
        w.Cantidad()->setText(bad);
        // Clearing drops the question asked by the click, so the prompt read next can only come
        // from storing the quantity.
        ui::Dialogs::ClearShown();
        w.Ctl<QPushButton>("Picture2")->click();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "La cantidad introducida no es válida.") << bad;
        EXPECT_EQ(g->TextMatrix(0, 2), "1") << bad;
    }

    // "&Asignar": every row, or the message and nothing changed.
    w.Defecto()->setText("3");
    w.Ctl<QPushButton>("Command4")->click();
    for (int r = 0; r < 3; ++r) EXPECT_EQ(g->TextMatrix(r, 2), "3");
    w.Defecto()->setText("tres");
    w.Ctl<QPushButton>("Command4")->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "La cantidad introducida no es válida.");
    EXPECT_EQ(g->TextMatrix(2, 2), "3");

    // A click, "Yes": the row is dropped, the colours stay by position.
    g->SetRow(0);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    emit g->Click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "¿Desea no imprimir la etiqueta seleccionada?");
    ASSERT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(0, 1), "Bea");
    EXPECT_EQ(g->TextMatrix(0, 3), "2");
    g->SetRow(0);
    g->SetCol(1);
    EXPECT_EQ(g->CellBackColor(), 0xFFFFFF);
    // Row 0 is dropped twice because the remaining row moves up after the first removal.
    for (int i = 0; i < 2; ++i) {
        g->SetRow(0);
        ui::Dialogs::QueueAnswer(ui::vbYes);
        emit g->Click();
    }
    EXPECT_EQ(g->Rows(), 0);
    print::Recorder& rec = EtiCliRecorder();
    // A usable layout is written so that the absence of pages comes from the empty list and not
    // from a refused layout.
    WriteLayout("confetclis1.dll", Layout("8", "3", "70", "37"));
    w.Imprimir();
    EXPECT_EQ(rec.Pages(), 0) << "an empty list prints nothing";
}

// ------------------------------------------------------------------ printing

TEST_F(EtiquetasClientes, LabelsFillSheetsRowByRowWithEachClientsAddress) {
    // Clients 1 and 2 share a name but not an address, 3 has no street, and 4 has neither postal
    // code nor town. Code 9 is listed below without being in the table.
    Client("1", "Ana Ruiz", "Calle Mayor 1", "28001", "Madrid", "Madrid");
    Client("2", "Ana Ruiz", "Avenida Sur 2", "28901", "Getafe", "Madrid");
    Client("3", "Bea Gil", QVariant(), "28002", "madrid", "Madrid");
    Client("4", "Carla", "Plaza 4", QVariant(), QVariant(), "Soria");
    Listed("1", "Ana Ruiz");
    Listed("2", "Ana Ruiz");
    Listed("3", "Bea Gil");
    Listed("9", "Borrada Sin Ficha");
    Listed("4", "Carla");
    WriteLayout("confetclis1.dll", Layout("8", "3", "70", "37"));
    FrmEtiquetasClientes& w = Open();
    ui::Grid* g = w.Grid();
    // A sheet holds 8 * 3 = 24 labels, so 25 puts one label of this client on page 2. With 0, 1, 1
    // and 1 for the others that makes 28 labels on two pages.
    g->SetTextMatrix(0, 2, "25");   // a full sheet and one more
    g->SetTextMatrix(1, 2, "0");    // takes no place
    print::Recorder& rec = EtiCliRecorder();
    w.Imprimir();
    ASSERT_EQ(rec.EndedDocuments(), 1);
    EXPECT_EQ(rec.Pages(), 2);

    const auto texts = TextsOf(rec);
    // The x must match within half a twip, but y may differ by up to 800 because the same corner
    // is used for the name and for the address lines under it. A label is 37 * 55.8, about 2065
    // twips high, so the row below is not matched by mistake.
    auto find = [&](const QString& t, int page, double x, double y) {
        for (const print::Drawn& d : texts)
            if (d.text.trimmed() == t && d.page == page && std::abs(d.x1 - x) < 0.5 && std::abs(d.y1 - y) < 800)
                return true;
        return false;
    };
    // Twips per millimetre as used for placing labels: a 70 mm label is 3906 twips wide.
    const double F = 55.8;
    // Labels are placed from the paper's edge (the recorder's printable area
    // starts 240 twips in) and their texts keep 2 mm inside them.
    auto X = [&](int col) { return std::max(0.0, (col * 70 + 2) * F - 240); };
    auto Y = [&](int row) { return std::max(0.0, (row * 37 + 2) * F - 240); };
    // Page 1: 24 labels of the first client; the second has quantity 0.
    int nombres1 = 0, nombres2 = 0;
    for (const print::Drawn& d : texts) {
        if (d.text.trimmed() == "Ana Ruiz" && d.page == 1) ++nombres1;
        if (d.text.trimmed() == "Ana Ruiz" && d.page == 2) ++nombres2;
    }
    EXPECT_EQ(nombres1, 24);
    EXPECT_EQ(nombres2, 1);
    EXPECT_TRUE(find("28001 - Madrid", 1, X(0), Y(0))) << "town equal to province: one name";
    EXPECT_TRUE(find("Calle Mayor 1", 1, X(2), Y(1))) << "column 2, row 1";
    // The same corner as X(2), Y(1), written out as numbers so that the check does not rest on the
    // formulas above.
    EXPECT_TRUE(find("Ana Ruiz", 1, 7683.6, 1936.2));
    // Page 2: the 25th at column 0, row 0; then the next clients beside it.
    EXPECT_TRUE(find("Ana Ruiz", 2, X(0), Y(0)));
    EXPECT_TRUE(find("Bea Gil", 2, X(1), Y(0)));
    EXPECT_TRUE(find("28002 - madrid - Madrid", 2, X(1), Y(0))) << "case counts";
    EXPECT_TRUE(find("Borrada Sin Ficha", 2, X(2), Y(0))) << "a client gone keeps its listed name";
    EXPECT_TRUE(find("Carla", 2, X(0), Y(1)));
    // Null postal code and town leave their separators in place. find() trims the drawn text, so
    // it is compared as "-  - Soria".
    EXPECT_TRUE(find(" -  - Soria", 2, X(0), Y(1)) || find("-  - Soria", 2, X(0), Y(1)));
    bool getafe = false, otraDireccion = false;
    for (const print::Drawn& d : texts) {
        if (d.text.contains("Getafe")) getafe = true;
        // These bounds cut out the label at column 2, row 0 of page 2, the one of the client that
        // is no longer in the table. It may carry a name but no address.
        if (d.page == 2 && d.x1 > X(2) - 1 && d.y1 < Y(1) && d.text.contains("Madrid")) otraDireccion = true;
    }
    EXPECT_FALSE(getafe) << "the namesake with quantity 0 prints nothing";
    EXPECT_FALSE(otraDireccion) << "no other client's address on the label of a client gone";
    // The street-less label: the postal line right under the name.
    double yNombre = -1, yPostal = -1;
    for (const print::Drawn& d : texts) {
        if (d.page != 2) continue;
        if (d.text.trimmed() == "Bea Gil") yNombre = d.y1;
        if (d.text.trimmed() == "28002 - madrid - Madrid") yPostal = d.y1;
    }
    // The -1 start value would otherwise let a missing name pass into the subtraction. The height
    // of the first text drawn serves as the line height.
    ASSERT_GE(yNombre, 0);
    EXPECT_NEAR(yPostal - yNombre, (texts.front().y2 - texts.front().y1), 5) << "one line below the name";

    // Exactly 24 labels: one sheet, no blank second one. Two namesakes get
    // their own addresses.
    g->SetTextMatrix(0, 2, "12");
    g->SetTextMatrix(1, 2, "12");
    for (int r = 2; r < g->Rows(); ++r) g->SetTextMatrix(r, 2, "0");
    print::Recorder& rec2 = EtiCliRecorder();
    w.Imprimir();
    EXPECT_EQ(rec2.Pages(), 1);
    bool mayor = false, sur = false;
    for (const print::Drawn& d : TextsOf(rec2)) {
        mayor = mayor || d.text.trimmed() == "Calle Mayor 1";
        sur = sur || d.text.trimmed() == "Avenida Sur 2";
    }
    EXPECT_TRUE(mayor && sur);

    // The layout's margins move every label.
    WriteLayout("confetclis1.dll", Layout("8", "3", "70", "37", "10", "5"));
    print::Recorder& rec3 = EtiCliRecorder();
    w.Imprimir();
    const auto t3 = TextsOf(rec3);
    ASSERT_FALSE(t3.empty());
    EXPECT_NEAR(t3.front().x1, (5 + 2) * F - 240, 0.5);
    EXPECT_NEAR(t3.front().y1, (10 + 2) * F - 240, 0.5);
}

TEST_F(EtiquetasClientes, LocatorLabelsButtonOpensTheListAndLabelsPrintToPdf) {
    const char* nombres[] = {"Talleres Hermanos Fernández de la Vega y Asociados", "Ana Ruiz", "Bea Gil"};
    Client("1", nombres[0], "Avenida de la Constitución Española 123, nave 4", "49001", "Zamora", "Zamora");
    Client("2", nombres[1], "Calle Mayor 1", "28901", "Getafe", "Madrid");
    Client("3", nombres[2], QVariant(), "28002", "Madrid", "Madrid");
    WriteLayout("confetclis1.dll", Layout("8", "3", "70", "37"));
    // Here the real locator window supplies the rows instead of locator_. The clients were
    // inserted with the longest name first, yet Ana Ruiz is expected in row 0, as the list comes
    // ordered by name.
    frmLocClientes().Entrar("Nombre", 0);
    frmLocClientes().Ctl<QPushButton>("Command7")->click();
    FrmEtiquetasClientes& w = frmEtiquetasClientes();
    ASSERT_TRUE(w.IsLoaded());
    ASSERT_EQ(w.Grid()->Rows(), 3);
    EXPECT_EQ(w.Grid()->TextMatrix(0, 1), "Ana Ruiz");
    // The locator is closed before printing to show that the labels window no longer needs it.
    frmLocClientes().Close();
    w.Defecto()->setText("2");
    w.Ctl<QPushButton>("Command4")->click();
    if (qEnvironmentVariableIsSet("ETICLIS_SHOTS"))
        (w.Frame() ? w.Frame() : w.Widget())->grab().save(qEnvironmentVariable("ETICLIS_SHOTS") + "/etiquetas.png");
    // Called for the printer it selects; its recorder is not used, as the next call sends the
    // output to a PDF.
    EtiCliRecorder();
    const QString pdf = qEnvironmentVariableIsSet("ETICLIS_SHOTS") ? qEnvironmentVariable("ETICLIS_SHOTS") + "/etiquetas.pdf"
                                                                  : PathOf("etiquetas.pdf");
    print::UsePdf(pdf);
    w.Ctl<QPushButton>("Command26")->click();
    ASSERT_GT(QFileInfo(pdf).size(), 0);
    // Skipping comes after the size check, so the printing itself is still tested on machines
    // without the tool.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no pdftotext to read the file back";
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_EQ(out.count("28002 - Madrid"), 2);
    EXPECT_EQ(out.count("28901 - Getafe - Madrid"), 2);
    // Just the first word is looked for, so the check does not depend on how the long name is
    // fitted into a 70 mm label.
    EXPECT_TRUE(out.contains("Talleres")) << out.toStdString();
}

TEST_F(EtiquetasClientes, FiveThousandLabelsPrintQuickly) {
    {
        db::Database d = db::Database::Open(PathOf("Ventas.mdb"));
        // One transaction for the thousand inserts avoids a commit per row. The enclosing block
        // closes the database before the window is opened.
        ASSERT_TRUE(d.BeginTrans());
        for (int i = 0; i < 1000; ++i)
            ASSERT_TRUE(d.Execute("INSERT INTO Clientes (Codigo, Nombre, Calle, CPostal, Población, Provincia) "
                                  "VALUES (?, ?, 'Calle Larga de los Talleres 12', '49001', 'Zamora', 'Zamora')",
                                  {QString::number(i), QStringLiteral("Cliente número %1 de pruebas").arg(i)}));
        ASSERT_TRUE(d.CommitTrans());
        d.Close();
    }
    for (int i = 0; i < 1000; ++i) Listed(QString::number(i), QStringLiteral("Cliente número %1 de pruebas").arg(i));
    WriteLayout("confetclis1.dll", Layout("8", "3", "70", "37"));
    FrmEtiquetasClientes& w = Open();
    // 1000 clients at 5 each make 5000 labels, which at 24 to a sheet take 209 pages.
    w.Defecto()->setText("5");
    w.Ctl<QPushButton>("Command4")->click();
    EtiCliRecorder();
    print::UsePdf(PathOf("muchas.pdf"));
    QElapsedTimer t;
    // The clock covers printing alone; inserting the clients and filling the list are left out.
    t.start();
    w.Imprimir();
    const qint64 ms = t.elapsed();
    std::printf("5000 labels to PDF in %lld ms\n", (long long)ms);
    EXPECT_GT(QFileInfo(PathOf("muchas.pdf")).size(), 0);
    EXPECT_LT(ms, Budget(20000));
}
