// The articles below their minimum stock: which are listed and how, when
// the list opens by itself at start (Minimos.ini), storing that choice, the
// printout, and the time to open it on a big file.
#include "catalogue/frmPeds.h"
#include "common/Basico.h"
#include "data/Indices.h"
#include "data/Instalacion.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/frmConfGral.h"
#include "shell/MDIPrinc.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Each test fills the Arts table through SQL and then opens the form with Entrar, where false is
// the opening at program start and true the one from the menu. Results are read back from the
// form's own grid, check box and buttons. Rows have to be in Ventas.mdb before the form opens,
// because the tests look at the list as it stood at that moment. frmPeds() hands out one shared
// form, so a test that leaves it open relies on the tear-down to close it.
class BelowMinimum : public TestEnv {
protected:
    // Ventas.mdb has to be prepared before a test can insert into Arts. The dialogue record is
    // cleared last, so that a message shown during the preparation does not count in a test that
    // expects none.
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        ui::Dialogs::Reset();
    }
    // The form is closed while the test environment still stands. The check is needed because
    // several tests have already closed it themselves.
    void TearDown() override {
        if (frmPeds().IsLoaded()) frmPeds().Close();
        TestEnv::TearDown();
    }
    QString Ventas() const { return Basico::Ruta_Fichero("Ventas.mdb"); }
    void Sql(const QStringList& statements) { look::Build(Ventas(), statements); }
    // Supplier, stock and minimum go into the statement as raw SQL, so a caller brings its own
    // quotes ('B') or passes NULL. The code is quoted here and used twice: CERO gives the bar code
    // CERO and the description "Art CERO".
    void Articulo(const QString& code, const QString& supplier, const QString& stock, const QString& minimum) {
        Sql({QString("INSERT INTO Arts (CBarras, Concepto, Proveedor, Existencias, E_Minimas) VALUES ('%1', 'Art %1', "
                     "%2, %3, %4)")
                 .arg(code, supplier, stock, minimum)});
    }
    // A failed write marks the test as failed but only leaves this helper, so the calling test
    // runs on.
    void Ini(const QStringList& lines) { ASSERT_TRUE(files::WriteLines(PathOf("Minimos.ini"), lines)); }
    static ui::Grid* G() { return frmPeds().Grid(); }
    static QCheckBox* Check() { return frmPeds().Ctl<QCheckBox>("Check1"); }
    // Row 0 is the header and column 1 the bar code. The codes come back in grid order, so
    // comparing them with a list checks the sorting as well as the selection.
    static QStringList Codes() {
        QStringList all;
        for (int r = 1; r < G()->Rows(); ++r) all << G()->TextMatrix(r, 1);
        return all;
    }
};

// The comparison is strict: 3 against 3 stays out, while -2 against 0 is listed. A NULL stock or a
// NULL minimum keeps the article out, but a NULL supplier does not, and it sorts ahead of A, B and
// C. CERO is inserted before NEGATIVO, so the expected order can't come from the order of
// insertion.
TEST_F(BelowMinimum, OnlyStockUnderTheMinimumIsListedBySupplier) {
    Articulo("IGUAL", "'B'", "3", "3");
    Articulo("CERO", "'B'", "0", "1");
    Articulo("NEGATIVO", "'A'", "-2", "0");
    Articulo("SINPROV", "NULL", "1", "5");
    Articulo("SINSTOCK", "'A'", "NULL", "5");
    Articulo("SINMIN", "'A'", "1", "NULL");
    Articulo("DECIMAL", "'C'", "2.5", "4");
    frmPeds().Entrar(true);
    ASSERT_TRUE(frmPeds().IsLoaded());
    EXPECT_EQ(frmPeds().Caption(), "Pedidos");
    EXPECT_EQ(Codes(), QStringList({"SINPROV", "NEGATIVO", "CERO", "DECIMAL"}));
    const QStringList header = {"", "CBarras", "Concepto", "Proveedor", "Existencias", "Mínimas"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(G()->TextMatrix(0, c), header[c]);
    EXPECT_EQ(G()->TextMatrix(2, 2), "Art NEGATIVO");
    EXPECT_EQ(G()->TextMatrix(2, 3), "A");
    EXPECT_EQ(G()->TextMatrix(2, 4), "-2");
    EXPECT_EQ(G()->TextMatrix(4, 4), "2.5");
    EXPECT_EQ(G()->TextMatrix(4, 5), "4");
    // The -1 marks the Concepto column, whose width is not compared.
    const int widths[] = {300, 1800, -1, 2500, 1150, 1150};
    for (int c = 0; c < 6; ++c)
        if (widths[c] >= 0) EXPECT_NEAR(G()->ColWidth(c), widths[c], 15) << c;   // whole pixels
    // The cell font is read from the current cell, so row and column are both set before asking
    // for it.
    G()->SetRow(0);
    G()->SetCol(1);
    EXPECT_TRUE(G()->CellFontBold());
    EXPECT_EQ(G()->CellFontName(), "Tahoma");
}

TEST_F(BelowMinimum, TheListReadAheadServesTheStartsOpeningOnly) {
    Articulo("CERO", "'B'", "0", "1");
    Articulo("NEGATIVO", "'A'", "-2", "0");
    FrmPeds::Adelanta_Lista();
    frmPeds().Entrar(false);
    ASSERT_TRUE(frmPeds().IsLoaded());
    EXPECT_EQ(Codes(), QStringList({"NEGATIVO", "CERO"}));
    EXPECT_EQ(G()->TextMatrix(1, 4), "-2");
    // Opened again, the list is read again.
    Articulo("DECIMAL", "'C'", "2.5", "4");
    // DECIMAL went in after the list was read ahead and while the form was still open. Only a
    // fresh read at the second opening can show it, in third place because its supplier is C.
    frmPeds().Close();
    frmPeds().Entrar(true);
    EXPECT_EQ(Codes(), QStringList({"NEGATIVO", "CERO", "DECIMAL"}));
}

TEST_F(BelowMinimum, MinimosIniDecidesTheStart) {
    // One article below its minimum is enough for the list to have something to show, so a form
    // that stays closed in the loop is due to the file's content alone.
    Articulo("A1", "'P'", "0", "2");
    struct Case {
        const char* content;   // nullptr: no file
        bool muestra;
    };
    // A missing file counts as yes, and so does a 1 with blanks around it. Other content means no,
    // including a different number, a word or an empty line.
    const Case cases[] = {{nullptr, true}, {"1", true}, {" 1 ", true}, {"0", false},
                          {"2", false},    {"abc", false}, {"", false}};
    for (const Case& c : cases) {
        // The file of the previous case is removed first; otherwise the case without a file would
        // find an old one.
        QFile::remove(PathOf("Minimos.ini"));
        if (c.content) Ini({QString::fromLatin1(c.content)});
        const QString what = c.content ? QString("\"%1\"").arg(c.content) : QString("no file");
        EXPECT_EQ(frmPeds().Muestra_Al_Inicio(), c.muestra) << what.toStdString();
        // The form must be closed here, so that IsLoaded below tells only what Entrar(false) did.
        if (frmPeds().IsLoaded()) frmPeds().Close();

        // At start: shown only when the file asks, with the box ticked.
        frmPeds().Entrar(false);
        EXPECT_EQ(frmPeds().IsLoaded(), c.muestra) << what.toStdString();
        if (frmPeds().IsLoaded()) {
            EXPECT_TRUE(Check()->isChecked());
            frmPeds().Close();
        }
        // From the menu: always shown; the box tells what the file says.
        frmPeds().Entrar(true);
        ASSERT_TRUE(frmPeds().IsLoaded());
        EXPECT_EQ(Check()->isChecked(), c.muestra) << what.toStdString();
        EXPECT_EQ(Codes(), QStringList({"A1"}));
        frmPeds().Close();
    }
}

TEST_F(BelowMinimum, NothingBelowMinimumShowsNothingAtStartAndAnEmptyListFromTheMenu) {
    Articulo("OK", "'P'", "5", "2");
    frmPeds().Entrar(false);
    EXPECT_FALSE(frmPeds().IsLoaded());
    frmPeds().Entrar(true);
    ASSERT_TRUE(frmPeds().IsLoaded());
    EXPECT_EQ(G()->Rows(), 1) << "the header row alone";
}

TEST_F(BelowMinimum, TheFirst199DataRowsAreStriped) {
    {
        // The rows are added in one transaction on a separate connection, which is closed before
        // the form opens the same file.
        db::Database d = db::Database::Open(Ventas());
        ASSERT_TRUE(d.BeginTrans());
        for (int i = 1; i <= 250; ++i)
            ASSERT_TRUE(d.Execute("INSERT INTO Arts (CBarras, Proveedor, Existencias, E_Minimas) VALUES (?, ?, 0, 1)",
                                  {QString("C%1").arg(i), QString("P%1").arg(i, 3, 10, QChar('0'))}));
        ASSERT_TRUE(d.CommitTrans());
        d.Close();
    }
    frmPeds().Entrar(true);
    ASSERT_EQ(G()->Rows(), 251);
    for (int r : {1, 2, 3, 198, 199, 200, 201, 250}) {
        G()->SetRow(r);
        for (int c : {0, 3, 5}) {
            G()->SetCol(c);
            // Odd rows are grey up to 199. Row 200 is plain for being even, but 201 is odd and
            // still plain, which shows that the striping stops.
            const bool gris = r <= 199 && r % 2 == 1;
            EXPECT_EQ(G()->CellBackColor(), gris ? 0xE0E0E0 : 0) << r << "," << c;
        }
    }
}

TEST_F(BelowMinimum, OnlyTheCloseButtonStoresTheChoiceInTheProgramFolder) {
    Articulo("A1", "'P'", "0", "2");
    // The data folder elsewhere and another current folder: the file stays in the program folder.
    QTemporaryDir datos, actual;
    frmConfGral().RutaDef = datos.path();
    // The data folder has just moved, so the database is copied there with A1 already in it; the
    // form then finds an article to list.
    ASSERT_TRUE(QFile::copy(PathOf("Ventas.mdb"), datos.path() + "/Ventas.mdb"));
    const QString antes = QDir::currentPath();
    QDir::setCurrent(actual.path());

    Ini({"1"});
    frmPeds().Entrar(false);
    ASSERT_TRUE(frmPeds().IsLoaded());
    // The box now differs from the stored 1, so a form that saved on Esc would leave a 0 in the
    // file.
    Check()->setChecked(false);
    QWidget* w = frmPeds().Widget();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
    EXPECT_FALSE(frmPeds().IsLoaded()) << "Esc closes";
    QStringList lines;
    ASSERT_TRUE(files::ReadLines(PathOf("Minimos.ini"), lines));
    EXPECT_EQ(lines, QStringList({"1"})) << "Esc stores nothing";

    frmPeds().Entrar(true);
    Check()->setChecked(false);
    frmPeds().Ctl<QPushButton>("Command1")->click();
    EXPECT_FALSE(frmPeds().IsLoaded());
    ASSERT_TRUE(files::ReadLines(PathOf("Minimos.ini"), lines));
    EXPECT_EQ(lines, QStringList({"0"}));
    EXPECT_FALSE(QFile::exists(actual.path() + "/Minimos.ini"));
    EXPECT_FALSE(QFile::exists(datos.path() + "/Minimos.ini"));

    // A1 is still below its minimum, so the form stays closed only because of the 0 just stored.
    frmPeds().Entrar(false);
    EXPECT_FALSE(frmPeds().IsLoaded());
    // The current folder and RutaDef outlive the test. Both are put back so that later tests work
    // in their own folder and not in a temporary one that is deleted on return.
    QDir::setCurrent(antes);
    frmConfGral().RutaDef.clear();
}

// Refuses a document at Begin and leaves the reason in error_, so a printout fails before anything
// is drawn.
class FailingPrinter : public print::Backend {
public:
    QString DeviceName() const override { return "Averiada"; }
    bool Begin(int) override {
        error_ = "La impresora no responde.";
        return false;
    }
    void NewPage(int) override {}
    void Draw(const print::Drawn&, const QImage&) override {}
    bool End() override { return false; }
    void Abort() override {}
};

TEST_F(BelowMinimum, TheListPrintsWithItsTitleAndAFailedPrintoutSaysSo) {
    Articulo("A1", "'Frenos Norte'", "0", "2");
    Articulo("A2", "'Recambios Sur'", "1", "3");
    frmPeds().Entrar(true);
    if (MDIPrinc().IsLoaded()) {   // a printer that is not installed keeps the back end in place
        auto* list = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
        list->addItem("Impresora de pruebas");
        list->setCurrentIndex(list->count() - 1);
    }
    print::Recorder& rec = print::UseRecorder();
    frmPeds().Ctl<QPushButton>("Command6")->click();
    EXPECT_EQ(rec.EndedDocuments(), 1);
    const QString titulo =
        "Garvendo - Pedidos - " + QDate::currentDate().toString("dd/MM/yyyy") + " - Pág. 1";
    QStringList texts;
    for (const QString& t : rec.Texts(1)) texts << t.trimmed();
    EXPECT_EQ(texts.count(titulo), 1) << texts.join(" | ").toStdString();
    for (const char* t : {"CBarras", "Concepto", "Mínimas", "A1", "Art A2", "Recambios Sur"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // This has to be checked before the failing printer comes in, as that one does raise a
    // message.
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());

    print::Printer().SetBackend(std::make_unique<FailingPrinter>());
    frmPeds().Imprime_Lista();
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se ha podido imprimir la lista de artículos bajo mínimos."))
        << ui::Dialogs::LastPrompt().toStdString();
    // Puts a recorder back in place of the failing printer, which would otherwise stay set after
    // this test.
    print::UseRecorder();
}

TEST_F(BelowMinimum, OpensAtStartOn50000ArticlesInWellUnderASecond) {
    {
        db::Database d = db::Database::Open(Ventas());
        ASSERT_TRUE(d.BeginTrans());
        // Stock runs from 0 to 9 and the minimum is 0 except for each 50th article. Article 60 has
        // 0 against 0 and 51 has 1 against 0, so neither is listed; article 100 has 0 against 2
        // and is.
        for (int i = 1; i <= 50000; ++i)
            ASSERT_TRUE(d.Execute("INSERT INTO Arts (CInt, CBarras, Concepto, Proveedor, Existencias, E_Minimas) "
                                  "VALUES (?, ?, ?, ?, ?, ?)",
                                  {i, QString("C%1").arg(i, 5, 10, QChar('0')), QString("Articulo %1").arg(i),
                                   QString("Proveedor %1").arg(i % 300), i % 10, i % 50 == 0 ? 2 : 0}));
        ASSERT_TRUE(d.CommitTrans());
        d.Close();
    }
    Indices::Indices_Maestros();
    QElapsedTimer t;
    // The clock starts after the inserts and the index building, so the figure covers the opening
    // alone.
    t.start();
    frmPeds().Entrar(false);
    const qint64 abrir = t.elapsed();
    ASSERT_TRUE(frmPeds().IsLoaded());
    // Every 50th article has minimum 2 and stock 0.
    const long esperados = 1000;
    EXPECT_EQ(G()->Rows() - 1, esperados);
    EXPECT_LT(abrir, Budget(1500));   // generous: test programs run side by side
    std::printf("[ figures ] below-minimum list on 50000 articles (%ld listed): %lld ms\n", esperados,
                (long long)abrir);
}

}  // namespace
