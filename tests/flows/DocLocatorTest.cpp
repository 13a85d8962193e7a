// The document locator: how the menus and codes open it for each kind, the
// statement of a year and the search over the years with every filter, the
// labour breakdown and the franchise column, the options kept per kind, a
// search stopped or cut short by closing the window, opening a row in the
// editor, the printed list and the export.
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/PuestaAlDia.h"
#include "data/YearlyFiles.h"
#include "documents/frmUniversal.h"
#include "flows/search/frmLoc.h"
#include "parties/frmLocClientes.h"
#include "parties/frmLocProveedores.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/sheet/Sheet.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"
#include "settings/frmMonedas.h"
#include "shell/MDIPrinc.h"
#include "shell/mdDiseno.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>

namespace {

// Describes one header row for Add. Tests fill it by position and stop at the last field they
// need, so a new field belongs at the end or the existing lists shift. A null pointer is stored as
// Null and "" as an empty string, a difference that the series and link filters depend on.
struct Doc {
    int year;
    long numero;
    const char* serie;    // nullptr: Null
    const char* fecha;    // "MM-dd" of its year
    const char* cliente;
    // The base before tax. The tax column is the total less this value: 36.30 with a base of 30
    // shows 6.30.
    double importe;
    // The total in currency 1; Add stores twice this amount for currency 2, so a test can tell
    // which column was read.
    double total;
    // The first character decides: "0" and "0Efectivo" count as unpaid, "1" and "1Tarjeta" as
    // paid.
    const char* pago;
    // Names the document this one was passed on to. Null and empty text both mean that it has not
    // been passed on.
    const char* envio = nullptr;
    const char* nserie = nullptr;
    const char* cprov = nullptr;
    const char* dto = nullptr;
    // A variant and not a number, because a document without a franchise must be stored as Null
    // and not as zero.
    QVariant franquicia = QVariant();
    const char* tecnico = nullptr;
    const char* estado = nullptr;
};

QVariant DocText(const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); }

// A key pressed and released on a control, as the user types it.
void DocKey(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}
// Sends one press and release per character. The text carried by the event is what an edit box
// inserts; the key code is simply the character's Unicode value, which matches Qt's codes for
// digits and capital letters.
void DocType(QWidget* w, const QString& text) {
    for (QChar c : text) DocKey(w, c.unicode(), QString(c));
}

}  // namespace

// Tests add document headers to the yearly files, search through the shared locator window and
// compare what Listed reads from its grid. Open covers the usual path of opening a kind, setting
// the dates and searching; tests of menus, captions or suppliers call Abre or the menu actions
// themselves. SetUp leaves one default series with an empty name, and TearDown closes the windows
// a test may have opened.
class DocLocator : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        ASSERT_TRUE(monedas::Graba("Euro", "2", "2", "€"));
        MDIPrinc().Widget();   // its load reads the currency settings
        Basico::Moneda_Activa = "1";
        Basico::Perfil_Actual.clear();
        year_ = QDate::currentDate().year();
        // Exactly one series is left, which keeps the series list hidden. A test that needs a
        // choice adds 'B' before it opens the locator.
        Ventas("DELETE FROM Series");
        Ventas("INSERT INTO Series (Serie, Defecto) VALUES ('', 1)");
    }
    void TearDown() override {
        frmLoc().Close();
        frmUniversal().Close();
        frmLocClientes().Close();
        frmLocProveedores().Close();
        // Replaces whatever handler a test left registered under 2 with none, so the client
        // locator does not keep it for the next test.
        frmLocClientes().Registra_Mision(2, nullptr);
        Basico::Moneda_Activa.clear();
        TestEnv::TearDown();
    }

    // Looked up at each use and not stored, since tests close and reopen the locator and its
    // controls may be built anew.
    static FrmLoc& L() { return frmLoc(); }
    template <class T = QWidget>
    static T* C(const char* name) { return L().Ctl<T>(QLatin1String(name)); }
    static ui::Grid* G() { return C<ui::Grid>("Grid"); }
    static QString Label(const char* name) { return C<QLabel>(name)->text(); }
    // The control that has the window's focus (an editable list's own box counts as the list).
    static QWidget* Focused() {
        QWidget* w = L().Widget()->focusWidget();
        if (w && qobject_cast<QComboBox*>(w->parentWidget())) return w->parentWidget();
        return w;
    }

    void Ventas(const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(base.Execute(sql, params)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    // Creates the file of the year it is asked for and of no other, so a year that no test row
    // mentions stays without a file.
    void Ano(int year, const QString& sql, const QVariantList& params = {}) {
        Basico::Crea_Base_Ano(year);
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year)));
        ASSERT_TRUE(base.Execute(sql, params)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    // The time of 10:30 matters: a document of the end day is found only if the search takes in
    // that whole day and does not stop at its midnight. The tax id is 'B1' in all rows.
    void Add(const QString& kind, const Doc& d) {
        Ano(d.year,
            QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, DNI, Cliente, Importe, TotalMon1, TotalMon2, Pago, "
                           "Envio, NSerie, CProv, Dto, Franquicia, Tecnico, Estado) "
                           "VALUES (?, ?, ?, 'B1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(kind),
            {qint64(d.numero), DocText(d.serie), QString("%1-%2 10:30:00").arg(d.year).arg(d.fecha),
             DocText(d.cliente), d.importe, d.total, d.total * 2, DocText(d.pago), DocText(d.envio),
             DocText(d.nserie), DocText(d.cprov), DocText(d.dto), d.franquicia, DocText(d.tecnico),
             DocText(d.estado)});
    }
    // Writes a labour line to the Obra table of the kind. No header is required, so a test can add
    // labour that belongs to no listed document.
    void Labour(const QString& kind, int year, long numero, const QString& serie, double total) {
        Ano(year, QStringLiteral("INSERT INTO Obra%1 (Numero, Serie, Total) VALUES (?, ?, ?)").arg(kind),
            {qint64(numero), serie, total});
    }
    // Opens the locator as the menus do and searches the range given.
    void Open(const QString& kind, const QString& desde, const QString& hasta) {
        // The captions are those of invoices whatever the kind, so caption checks cannot go
        // through this helper.
        L().Abre(kind, 1, "Facturas", "Localización de Facturas");
        ASSERT_TRUE(L().IsLoaded());
        C<QLineEdit>("txtFechaIni")->setText(desde);
        C<QLineEdit>("txtFechaFin")->setText(hasta);
        L().Localizar();
    }
    // Column 1 of the listed rows (the trailing empty row left out).
    static QStringList Listed() {
        QStringList out;
        // With three documents the grid has five rows: headings, 1 to 3, and the blank one. An
        // empty result therefore still has two rows.
        for (int r = 1; r < G()->Rows() - 1; ++r) out << G()->TextMatrix(r, 1);
        return out;
    }
    // Takes day and month as the boxes show them, "30/12", whereas Doc holds month and day,
    // "12-30".
    static QString Y(int year, const char* dm) { return QString(dm) + "/" + QString::number(year); }

    int year_ = 0;
};

// ------------------------------------------------------------------ the statement

TEST_F(DocLocator, StatementBindsEveryTypedValueAndRefusesWhatCannotBeSearched) {
    // Sentencia_Ano is static and turns the filters into SQL text and parameters, so this test
    // needs neither the window nor a database.
    FrmLoc::Filtros f;
    f.tipo = "Fact";
    f.desde = QDate(2024, 1, 31);
    f.hasta = QDate(2024, 3, 31);
    // "Todas" stands for no series filter, which is why the parameters checked below are just the
    // two dates.
    f.serie = "Todas";
    QString sql;
    QVariantList params;
    ASSERT_TRUE(FrmLoc::Sentencia_Ano(f, sql, params));
    EXPECT_TRUE(sql.startsWith("SELECT Numero, Serie, Fecha, DNI, Cliente, Dto, TotalMon1, TotalMon2, Importe, Pago, "
                               "Franquicia FROM GralFact WHERE Fecha >= ? AND Fecha < ?"));
    EXPECT_TRUE(sql.endsWith(" ORDER BY Numero DESC"));
    EXPECT_EQ(params, QVariantList({QDate(2024, 1, 31), QDate(2024, 4, 1)}));   // the end day whole

    // Hostile text only ever travels as a bound value.
    f.serie = "B'; DROP TABLE GralFact; --";
    f.cliente = "O'Brien";
    f.tecnico = "Luis'";
    f.estado = "x' OR '1'='1";
    f.matricula = "12'34";
    f.numero = "77";
    ASSERT_TRUE(FrmLoc::Sentencia_Ano(f, sql, params));
    EXPECT_FALSE(sql.contains("'B") || sql.contains("Brien") || sql.contains("Luis") || sql.contains("12'34"));
    // The party is matched on part of the name, so the asterisks are added to the bound value and
    // not to the SQL text.
    EXPECT_TRUE(params.contains(QVariant(QString("*O'Brien*"))));
    EXPECT_TRUE(params.contains(QVariant(qint64(77))));
    // The number is bound twice, as an integer for the document's own number and as text for the
    // supplier's number.
    EXPECT_TRUE(params.contains(QVariant(QString("77"))));

    struct Case { const char* tipo; const char* numero; bool ok; const char* what; };
    const Case cases[] = {
        {"Fact", "12a", false, "a number with a letter lists nothing"},
        {"Fact", "-", false, "a dash alone is no number"},
        {"GralFact; --", "", false, "only the eight kinds name tables"},
        {"Compras", " 15 ", true, "blanks around a number are fine"},
    };
    for (const Case& c : cases) {
        // The quoted texts set above stay in the other filters; just the kind and the number
        // decide whether the statement is refused.
        f.tipo = c.tipo;
        f.numero = c.numero;
        EXPECT_EQ(FrmLoc::Sentencia_Ano(f, sql, params), c.ok) << c.what;
    }
}

TEST_F(DocLocator, YearlyFilesGetTheSupplierNumberIndexAndOlderOnesCatchUp) {
    Basico::Crea_Base_Ano(2019);
    const QString path = Basico::Ruta_Fichero(yearly::FileName(2019));
    // Opens the file anew for each count and closes it again, so the result shows what is really
    // stored and no handle is left open while the file is brought up to date.
    auto indexes = [&] {
        db::Database base = db::Database::Open(path);
        const int n = base.Scalar("SELECT Count(*) FROM sqlite_master WHERE type = 'index' AND name Like '*ix_CProv'").toInt();
        base.Close();
        return n;
    };
    EXPECT_EQ(indexes(), 8);
    {
        db::Database base = db::Database::Open(path);
        for (const char* kind : {"Fact", "Alb", "Ticket", "Pres", "Reps", "Compras", "ACompra", "Peds"})
            ASSERT_TRUE(base.Execute(QString("DROP INDEX Gral%1__ix_CProv").arg(kind))) << db::Err::Description().toStdString();
        ASSERT_TRUE(base.Execute(QString("PRAGMA user_version = %1").arg(YearlyVersionBefore("Indices_Numero_Proveedor"))));
        base.Close();
    }
    // The connection above was closed first, so the update works on a file that nobody else holds.
    EXPECT_EQ(CatchUpYearlyFile(path), PuestaAlDia::Actualizado);
    EXPECT_EQ(indexes(), 8);
}

// ------------------------------------------------------------------ searching over the years

TEST_F(DocLocator, ListsNewestYearFirstHighestNumberFirstWithinTheDatesAndTotals) {
    const int y0 = year_ - 2, y2 = year_;
    // The year between them has no file.
    Add("Fact", {y0, 5, "", "12-30", "Ana", 100, 121, "0"});
    Add("Fact", {y0, 6, "", "12-31", "Ana", 200, 242, "0"});
    Add("Fact", {y0, 4, "", "12-29", "Ana", 1, 1, "0"});       // the day before the start
    Add("Fact", {y2, 1, "B", "01-01", "Luis", 10, 12.1, "1"});
    Add("Fact", {y2, 3, "", "01-02", "Luis", 20, 24.2, "0"});
    Add("Fact", {y2, 5, "", "01-03", "Luis", 30, 36.3, "0"});  // the same number as in the older year
    Add("Fact", {y2, 9, "", "01-04", "Luis", 1, 1, "0"});      // the day after the end
    // Guards the premise of the test: the search has to step over a year whose file does not
    // exist, not over an empty one.
    ASSERT_FALSE(QFile::exists(Basico::Ruta_Fichero(yearly::FileName(year_ - 1))));
    Open("Fact", Y(y0, "30/12"), Y(y2, "03/01"));
    // The three of this year come first, 5, 3 and 1, then 6 and 5 of the older year. A series is
    // added after a dash, as in "1-B"; the empty series adds nothing.
    EXPECT_EQ(Listed(), QStringList({"5", "3", "1-B", "6", "5"}));
    EXPECT_EQ(G()->TextMatrix(1, 2), Y(y2, "03/01"));
    EXPECT_EQ(G()->TextMatrix(5, 2), Y(y0, "30/12"));
    EXPECT_EQ(G()->TextMatrix(1, 4), "Luis");
    EXPECT_EQ(G()->TextMatrix(1, 6), "30.00");
    EXPECT_EQ(G()->TextMatrix(1, 8), "6.30");
    EXPECT_EQ(G()->TextMatrix(1, 9), "36.30");
    // The totals cover both years: bases 30 + 20 + 10 + 200 + 100 give 360, and the taxes 6.30 +
    // 4.20 + 2.10 + 42 + 21 give 75.60.
    EXPECT_EQ(Label("lblTotBase"), "360.00");
    EXPECT_EQ(Label("lblTotImp"), "75.60");
    EXPECT_EQ(Label("lblTotal"), "435.60");
    EXPECT_EQ(G()->Row(), 1);   // the first document highlighted

    // Currency 2 takes its own total column.
    Basico::Moneda_Activa = "2";
    L().Localizar();
    // The second currency's column holds twice 36.30.
    EXPECT_EQ(G()->TextMatrix(1, 9), "72.60");
    EXPECT_EQ(Label("lblTotal"), "871.20");

    // A start in a later year than the end walks no year; nothing found shows zeros.
    C<QLineEdit>("txtFechaIni")->setText(Y(y2, "01/01"));
    C<QLineEdit>("txtFechaFin")->setText(Y(y0, "31/12"));
    L().Localizar();
    EXPECT_TRUE(Listed().isEmpty());
    // The headings and the blank last row are all that remains.
    EXPECT_EQ(G()->Rows(), 2);
    EXPECT_EQ(Label("lblTotal"), "0.00");
}

TEST_F(DocLocator, EachFilterNarrowsTheList) {
    const int y = year_;
    Add("Reps", {y, 1, "", "01-10", "Talleres O'Brien", 10, 12, "0", nullptr, "1234ABC", nullptr, nullptr, {}, "Luis",
                 "En taller"});
    // Its supplier's number is 15, the same as the own number of another order, so searching for
    // 15 must find both.
    Add("Reps", {y, 2, "B", "01-11", "Ana Pérez", 10, 12, "0Efectivo", "Fact 7", "9999ZZZ", "15", nullptr, {}, "Ana",
                 "Terminada"});
    // An empty link here and Null links in orders 1 and 4 must both pass the "not passed on"
    // filter, which leaves out just the order with "Fact 7".
    Add("Reps", {y, 15, "", "01-12", "Pérez e hijos", 10, 12, "1", "", nullptr, nullptr, nullptr, {}, "Luis",
                 "En taller"});
    // The series is Null. With all series it is listed as a plain 4, yet the filter on the default
    // series finds just 15 and 1, whose series is an empty string.
    Add("Reps", {y, 4, nullptr, "01-13", "Ruiz", 10, 12, "1Tarjeta", nullptr});
    // Inserted before the window opens, because the series list must already hold B when it is
    // checked and used below.
    Ventas("INSERT INTO Series (Serie, Defecto) VALUES ('B', 0)");
    Open("Reps", Y(y, "01/01"), Y(y, "31/01"));
    ASSERT_EQ(Listed(), QStringList({"15", "4", "2-B", "1"}));
    auto* serie = C<QComboBox>("cmbSerie");
    EXPECT_FALSE(serie->isHidden());
    EXPECT_EQ(serie->count(), 3);   // "Todas", the default series and B

    struct Case {
        const char* what;
        std::function<void()> set;
        QStringList listed;
    };
    // Builds a step to run later, so it captures by value. A typed lookup that finds no edit box
    // of that name gives null, and the control is then handled as an editable list.
    auto text = [](const char* name, const QString& v) {
        return [=] {
            if (auto* e = C<QLineEdit>(name)) e->setText(v);
            else C<QComboBox>(name)->setEditText(v);
        };
    };
    auto tick = [](const char* name) { return [=] { C<QCheckBox>(name)->setChecked(true); }; };
    const Case cases[] = {
        {"number", text("txtNumero", "2"), {"2-B"}},
        {"or the supplier's number", text("txtNumero", "15"), {"15", "2-B"}},
        {"a number with a letter", text("txtNumero", "1x"), {}},
        {"part of the party's name", text("cmbClientes", "pérez"), {"15", "2-B"}},
        {"a name with an apostrophe", text("cmbClientes", "O'Brien"), {"1"}},
        {"technician", text("cmbTecnico", "Luis"), {"15", "1"}},
        {"state", text("cmbEstado", "Terminada"), {"2-B"}},
        {"plate, whole", text("txtMatricula", "1234ABC"), {"1"}},
        {"unpaid", tick("chCobro"), {"2-B", "1"}},
        {"not passed on", tick("chFactura"), {"15", "4", "1"}},
        {"series", [=] { serie->setCurrentIndex(serie->findText("B")); }, {"2-B"}},
        {"the default series", [=] { serie->setCurrentIndex(1); }, {"15", "1"}},
    };
    // Filters stay in the window between searches, so all of them are cleared before the one under
    // test is set. The dates from Open remain.
    for (const Case& c : cases) {
        for (const char* e : {"txtNumero", "txtMatricula"}) C<QLineEdit>(e)->clear();
        for (const char* b : {"cmbClientes", "cmbTecnico", "cmbEstado"}) C<QComboBox>(b)->setEditText("");
        for (const char* k : {"chCobro", "chFactura"}) C<QCheckBox>(k)->setChecked(false);
        serie->setCurrentIndex(0);
        c.set();
        L().Localizar();
        EXPECT_EQ(Listed(), c.listed) << c.what;
    }
}

TEST_F(DocLocator, LabourBreakdownSplitsEachDocumentByItsOwnSeries) {
    // With these settings the plain base shows three decimals, 200.000, while the two split
    // columns show two, 150.00, so the checks can tell the two formats apart.
    ASSERT_TRUE(monedas::Graba("Euro", "3", "2", "€"));
    const int y = year_;
    // The two orders share number and date and differ in series alone, so labour added up by
    // number alone would give both the same wrong sum.
    Add("Reps", {y, 1, "B", "01-10", "Ana", 200, 242, "0"});
    Add("Reps", {y, 1, "", "01-10", "Luis", 80, 96.8, "0"});
    Labour("Reps", y, 1, "B", 20);
    Labour("Reps", y, 1, "B", 30);
    Labour("Reps", y, 1, "", 5);   // another series' labour stays with its own document
    // Labour without an order: it must neither add a row nor change a total.
    Labour("Reps", y, 7, "B", 99);
    Open("Reps", Y(y, "01/01"), Y(y, "31/01"));
    EXPECT_EQ(G()->TextMatrix(0, 6), "Base");
    EXPECT_EQ(G()->ColWidth(7), 0);
    EXPECT_EQ(G()->TextMatrix(1, 6), "200.000");

    C<QCheckBox>("Check2")->click();   // ticking it searches again
    ASSERT_EQ(Listed(), QStringList({"1-B", "1"}));
    EXPECT_EQ(G()->TextMatrix(0, 6), "Repuestos");
    EXPECT_EQ(G()->TextMatrix(0, 7), "M.Obra");
    EXPECT_GT(G()->ColWidth(7), 900);
    // Parts are the base less the labour of the same number and series: 200 - (20 + 30) = 150, and
    // 80 - 5 = 75 for the other order.
    EXPECT_EQ(G()->TextMatrix(1, 6), "150.00");
    EXPECT_EQ(G()->TextMatrix(1, 7), "50.00");
    EXPECT_EQ(G()->TextMatrix(2, 6), "75.00");
    EXPECT_EQ(G()->TextMatrix(2, 7), "5.00");
    // The base total stays at 200 + 80 when the split is shown; it does not shrink to the parts.
    EXPECT_EQ(Label("lblTotBase"), "280.000");

    // A document without labour lines: zero labour, the whole base as parts.
    Add("Reps", {y, 3, "", "01-12", "Ruiz", 40, 48.4, "0"});
    L().Localizar();
    EXPECT_EQ(G()->TextMatrix(1, 6), "40.00");
    EXPECT_EQ(G()->TextMatrix(1, 7), "0.00");
}

TEST_F(DocLocator, DiscountAndFranchiseColumnsFollowTheOptionAndTheLayout) {
    const int y = year_;
    Add("Fact", {y, 1, "", "01-10", "Ana", 100, 121, "0", nullptr, nullptr, nullptr, "10", 50.0});
    Add("Fact", {y, 2, "", "01-11", "Ana", 100, 121, "0", nullptr, nullptr, nullptr, "no", QVariant()});
    Open("Fact", Y(y, "01/01"), Y(y, "31/01"));
    EXPECT_EQ(G()->ColWidth(5), 0);
    EXPECT_TRUE(C("Text1")->isHidden());
    EXPECT_EQ(G()->ColWidth(10), 0);   // no side file
    EXPECT_TRUE(C("lblTotalF")->isHidden());
    // Higher numbers come first, so row 2 is invoice 1, the one with a discount of 10. The cells
    // and totals are filled even while their column is hidden, which lets the option show them
    // without another search.
    EXPECT_EQ(G()->TextMatrix(2, 5), "10.00");
    EXPECT_EQ(G()->TextMatrix(1, 5), "");   // a discount that is no number
    EXPECT_EQ(C<QLineEdit>("Text1")->text(), "10.00");
    EXPECT_EQ(Label("lblTotalF"), "50.00");

    C<QCheckBox>("Check1")->click();   // shown at once, without a search
    EXPECT_GT(G()->ColWidth(5), 900);
    EXPECT_FALSE(C("Text1")->isHidden());

    // The default series reads the side file of ConfImpFact.ini; "Todas" names none.
    const QString fran = files::ProgramFolder() + "/ConfImpFact.fran";
    // The blanks around the 1 must be ignored. With a single series the list still stands on
    // "Todas", so this search reads no side file and the column stays hidden.
    ASSERT_TRUE(files::WriteLines(fran, {" 1 "}));
    L().Localizar();
    EXPECT_EQ(G()->ColWidth(10), 0);
    Ventas("INSERT INTO Series (Serie, Defecto) VALUES ('B', 0)");
    // The locator is closed so that opening it again fills the series list with the new B. Index 0
    // is "Todas" and index 1 the default series.
    L().Close();
    Open("Fact", Y(y, "01/01"), Y(y, "31/01"));
    C<QComboBox>("cmbSerie")->setCurrentIndex(1);
    L().Localizar();
    EXPECT_GT(G()->ColWidth(10), 900);
    EXPECT_FALSE(C("lblTotalF")->isHidden());
    // Changing the file and searching again is enough, so the setting has to be read at each
    // search and not just when the window opens.
    ASSERT_TRUE(files::WriteLines(fran, {"0"}));
    L().Localizar();
    EXPECT_EQ(G()->ColWidth(10), 0);
    QFile::remove(fran);
}

// ------------------------------------------------------------------ options per kind

TEST_F(DocLocator, OptionsAreKeptPerKindInTheirTabFile) {
    const QString tab = PathOf("Reps.tab");
    // A single day in a year without documents: these tests need the window open, not any rows.
    Open("Reps", "01/01/2000", "01/01/2000");
    EXPECT_FALSE(C<QCheckBox>("Check1")->isChecked());
    EXPECT_FALSE(C<QCheckBox>("Check2")->isChecked());
    C<QCheckBox>("Check1")->click();
    L().Close();
    QStringList lines;
    ASSERT_TRUE(files::ReadLines(tab, lines));
    // Check1 is the first line and Check2 the second, each number with a blank on either side.
    EXPECT_EQ(lines, QStringList({" 1 ", " 0 "}));

    Open("Reps", "01/01/2000", "01/01/2000");
    EXPECT_TRUE(C<QCheckBox>("Check1")->isChecked());
    EXPECT_GT(G()->ColWidth(5), 900);
    Open("Fact", "01/01/2000", "01/01/2000");   // another kind keeps its own
    EXPECT_FALSE(C<QCheckBox>("Check1")->isChecked());

    struct Case { QStringList file; bool check1, check2; };
    // The lines are compared as numbers with 1: blanks are ignored and "1.0" ticks the box, while
    // "2", "0" and an empty line leave it clear.
    const Case cases[] = {{{"1", "  1  "}, true, true}, {{"2", "0"}, false, false}, {{"", "1.0"}, false, true}};
    for (const Case& c : cases) {
        // The window goes before the file is written, so the options of the next Open come from
        // this file and nothing held by the old window can replace it.
        L().Close();
        ASSERT_TRUE(files::WriteLines(tab, c.file));
        Open("Reps", "01/01/2000", "01/01/2000");
        EXPECT_EQ(C<QCheckBox>("Check1")->isChecked(), c.check1) << c.file.join('|').toStdString();
        EXPECT_EQ(C<QCheckBox>("Check2")->isChecked(), c.check2) << c.file.join('|').toStdString();
    }
}

// ------------------------------------------------------------------ opening from the menus and codes

TEST_F(DocLocator, MenusAndCodesOpenTheLocatorOfTheirKind) {
    MDIPrinc().Muestra();
    Basico::Moneda_Activa = "1";
    // One supplier and one client with different names show which table filled the party list.
    Ventas("INSERT INTO Proveedores (Proveedor) VALUES ('Recambios Sur')");
    Ventas("INSERT INTO Clientes (Nombre) VALUES ('Ana')");
    // A corrector of 1 goes with client documents and -1 with supplier documents. The last field
    // says whether the "not passed on" box is offered, which holds for repair orders and both
    // sorts of delivery note.
    struct Case { const char* item; int codigo; const char* kind; int corrector; const char* caption; const char* party; bool facturar; };
    const Case cases[] = {
        {"mnuLocReps", 2, "Reps", 1, "Localización de órdenes de reparación", "Cliente: ", true},
        {"mnuLocPres", 6, "Pres", 1, "Localización de Presupuestos", "Cliente: ", false},
        {"mnuLocAlbs", 22, "Alb", 1, "Localización de Albaranes", "Cliente: ", true},
        {"mnuLocTickets", 8, "Ticket", 1, "Localización de Tickets o F. Simpl.", "Cliente: ", false},
        {"mnuLocFact", 4, "Fact", 1, "Localización de Facturas", "Cliente: ", false},
        {"mnuLocPeds", 36, "Peds", -1, "Localización de pedidos", "Proveedor: ", false},
        {"mnuLocAlbsCompras", 34, "ACompra", -1, "Localización de albaranes de compra", "Proveedor: ", true},
        {"mnuLocCompras", 32, "Compras", -1, "Localización de Compras", "Proveedor: ", false},
    };
    QMenuBar* bar = MDIPrinc().MainWindow()->menuBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* item = bar->findChild<QAction*>(c.item);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        ASSERT_TRUE(L().IsVisible());
        EXPECT_EQ(L().Nombre_Form, c.kind);
        EXPECT_EQ(L().Corrector, c.corrector);
        EXPECT_EQ(L().Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(Label("Label5"), c.party);
        // The list heads its party and tax id as the party's card does.
        auto* grid = C<ui::Grid>("Grid");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->TextMatrix(0, 4), c.corrector < 0 ? "Proveedor" : "Cliente");
        EXPECT_EQ(grid->TextMatrix(0, 3), "NIF/CIF");
        EXPECT_EQ(C<QComboBox>("cmbClientes")->itemText(0), c.corrector < 0 ? "Recambios Sur" : "Ana");
        EXPECT_EQ(C("chFactura")->isHidden(), !c.facturar);
        EXPECT_TRUE(C("cmbSerie")->isHidden());   // only the default series
        EXPECT_EQ(C<QLineEdit>("txtFechaFin")->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        EXPECT_EQ(C<QLineEdit>("txtFechaIni")->text(), QDate::currentDate().addMonths(-1).toString("dd/MM/yyyy"));
        ASSERT_TRUE(mdDiseno::Opcion_Disponible(c.codigo));
        // The same kind is asked for again by its numeric code while its window is already open
        // from the menu.
        mdDiseno::Ejecuta_Opcion(c.codigo);
        EXPECT_EQ(L().Nombre_Form, c.kind);
        EXPECT_TRUE(L().IsVisible());
    }
    // The tickets code keeps an open tickets locator, and builds it afresh for another kind.
    mdDiseno::Ejecuta_Opcion(8);
    // The typed number is a marker: if it is still there afterwards the window was kept, and if it
    // is gone the window was built again.
    C<QLineEdit>("txtNumero")->setText("44");
    mdDiseno::Ejecuta_Opcion(8);
    EXPECT_EQ(C<QLineEdit>("txtNumero")->text(), "44");
    // The code gives a shorter caption than the tickets menu item, which ends in "o F. Simpl.".
    EXPECT_EQ(L().Caption(), "Localización de Tickets");
    mdDiseno::Ejecuta_Opcion(4);
    EXPECT_EQ(C<QLineEdit>("txtNumero")->text(), "");
    mdDiseno::Ejecuta_Opcion(8);
    EXPECT_EQ(L().Nombre_Form, "Ticket");
    EXPECT_EQ(C<QLineEdit>("txtNumero")->text(), "");
}

TEST_F(DocLocator, KeysAndChecksAsTheUserDrivesIt) {
    MDIPrinc().Muestra();
    Basico::Moneda_Activa = "1";
    const QDate hoy = QDate::currentDate();
    // Dated today so that the search run on opening, which covers the last month, finds it. The
    // date text is a temporary, valid until the whole Add call ends, so its pointer may be passed
    // here but not kept.
    Add("Fact", {hoy.year(), 8, "", hoy.toString("MM-dd").toLatin1().constData(), "Ana", 10, 12.1, "0"});
    Add("Fact", {hoy.year(), 9, "", hoy.toString("MM-dd").toLatin1().constData(), "Luis", 10, 12.1, "0"});
    MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuLocFact")->trigger();
    ASSERT_EQ(Listed(), QStringList({"9", "8"}));   // the opening search: the last month
    EXPECT_EQ(Focused(), C("cmbClientes"));

    // Typing a number and Enter searches at once.
    auto* numero = C<QLineEdit>("txtNumero");
    numero->setFocus();
    DocType(numero, "8");
    DocKey(numero, Qt::Key_Return, "\r");
    EXPECT_EQ(Listed(), QStringList({"8"}));

    struct Case { const char* ini; const char* fin; const char* numero; const char* message; const char* focus; };
    // The number must consist of digits alone: "8.0" and "8e0" would pass as numbers in a general
    // conversion and are still refused. A start date that does not exist sends the focus to the
    // end date box.
    const Case cases[] = {
        {"", "01/01/2024", "", "Han de rellenarse todas las fechas.", "txtFechaIni"},
        {"31/02/2024", "01/03/2024", "", "Alguna de las fechas no es válida.", "txtFechaFin"},
        {"01/01/2024", "01/03/2024", "8b", "El número no es válido.", "txtNumero"},
        {"01/01/2024", "01/03/2024", "8 €", "El número no es válido.", "txtNumero"},
        {"01/01/2024", "01/03/2024", "8.0", "El número no es válido.", "txtNumero"},
        {"01/01/2024", "01/03/2024", "8e0", "El número no es válido.", "txtNumero"},
    };
    for (const Case& c : cases) {
        ui::Dialogs::ClearShown();
        C<QLineEdit>("txtFechaIni")->setText(c.ini);
        C<QLineEdit>("txtFechaFin")->setText(c.fin);
        numero->setText(QString::fromUtf8(c.numero));
        // The button runs the checks before searching, unlike Enter in the number box. The list
        // must keep the 8 found earlier, which shows that the search did not start.
        C<QPushButton>("Command1")->click();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), QString::fromUtf8(c.message));
        EXPECT_EQ(Focused(), C(c.focus)) << c.message;
        EXPECT_EQ(Listed(), QStringList({"8"})) << "no search after " << c.message;
    }
    // Enter skips the checks: the search shows the bad date itself and lists nothing.
    ui::Dialogs::ClearShown();
    C<QLineEdit>("txtFechaIni")->setText("31/02/2024");
    numero->clear();
    numero->setFocus();
    DocKey(numero, Qt::Key_Return, "\r");
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "31/02/2024");
    EXPECT_TRUE(Listed().isEmpty());

    // Esc closes the window.
    DocKey(numero, Qt::Key_Escape);
    EXPECT_FALSE(L().IsLoaded());
}

// ------------------------------------------------------------------ stopping

TEST_F(DocLocator, StoppingLeavesWholeRowsAndMatchingTotalsAndClosingEndsQuietly) {
    // Enough rows for the search to be interrupted part of the way, so that a partial list can be
    // told from a full one.
    for (int n = 1; n <= 30; ++n) Add("Fact", {year_, n, "", "01-05", "Ana", 10, 12, "0"});
    Open("Fact", Y(year_, "01/01"), Y(year_, "31/01"));
    ASSERT_EQ(Listed().size(), 30);

    // A click on the search picture during the search stops it.
    int calls = 0;
    // A zero timer fires the next time events are handled, and here that is inside Localizar. The
    // counter checked afterwards proves that the search does handle events while it runs.
    QTimer::singleShot(0, [&] {
        ++calls;
        EXPECT_TRUE(L().Buscando());
        L().Localizar();   // a second search asked meanwhile does nothing
        L().Imprime();     // nor does a print
        // The same button that starts a search asks a running one to stop.
        C<QPushButton>("Command1")->click();
    });
    L().Localizar();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(L().Buscando());
    // How far the search gets is not fixed, so the checks are written in terms of n. With 7 rows
    // the totals would have to be 84.00 and 70.00.
    const int n = int(Listed().size());
    EXPECT_GE(n, 1);
    EXPECT_LT(n, 30);
    EXPECT_EQ(Label("lblTotal"), QString::number(12 * n) + ".00");
    EXPECT_EQ(Label("lblTotBase"), QString::number(10 * n) + ".00");
    EXPECT_EQ(C<QPushButton>("Command1")->text(), "&Localizar");
    // Column 9 is the document's total; a blank one would mean that the stop fell in the middle of
    // writing a row.
    for (int r = 1; r <= n; ++r) EXPECT_FALSE(G()->TextMatrix(r, 9).isEmpty()) << r;

    // Closing the window during a search ends it without building the window again.
    QTimer::singleShot(0, [] { C<QPushButton>("Command3")->click(); });
    L().Localizar();
    EXPECT_FALSE(L().IsLoaded());
    // Gives events still waiting from the stopped search a chance to run, since one of them could
    // load the window again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(L().IsLoaded());

    // Closed and opened again for another kind during a search: the old one leaves the new window alone.
    Add("Alb", {year_, 77, "", "01-05", "Luis", 10, 12, "0"});
    Open("Fact", Y(year_, "01/01"), Y(year_, "31/01"));
    // All of this runs nested inside the invoice search. The delivery-note search finishes first,
    // and then the outer one resumes and must see that its window is gone, or it would add
    // invoices to the new grid.
    QTimer::singleShot(0, [&] {
        L().Close();
        L().Abre("Alb", 1, "Albaranes", "Localización de Albaranes");
        C<QLineEdit>("txtFechaIni")->setText(Y(year_, "01/01"));
        L().Localizar();
    });
    L().Localizar();
    ASSERT_TRUE(L().IsLoaded());
    EXPECT_EQ(L().Nombre_Form, "Alb");
    EXPECT_EQ(Listed(), QStringList({"77"}));
}

// ------------------------------------------------------------------ opening a document

TEST_F(DocLocator, ARowOpensItsDocumentSplittingTheSeriesAtTheFirstDash) {
    Ventas("INSERT INTO Series (Serie, Defecto) VALUES ('A-1', 0)");
    // The series itself contains a dash. "12-A-1" must give number 12 and series "A-1"; a split at
    // the last dash would give "12-A" and "1".
    Add("Fact", {year_ - 1, 12, "A-1", "06-01", "Ana", 10, 12, "0"});
    Add("Fact", {year_ - 1, 7, "", "06-02", "Luis", 20, 24, "0"});
    Open("Fact", Y(year_ - 1, "01/01"), Y(year_ - 1, "31/12"));
    ASSERT_EQ(Listed(), QStringList({"12-A-1", "7"}));

    struct Case { int row; long numero; const char* serie; const char* cliente; };
    for (const Case& c : {Case{1, 12, "A-1", "Ana"}, Case{2, 7, "", "Luis"}}) {
        G()->SetRow(c.row);
        C<QPushButton>("Command2")->click();
        FrmUniversal& u = frmUniversal();
        ASSERT_TRUE(u.IsLoaded()) << c.row;
        EXPECT_EQ(u.Nombre_Form, "Fact");
        // The documents are from last year, so the editor must take the year from the row and not
        // from the current date.
        EXPECT_EQ(u.Ano_Actual, year_ - 1);
        EXPECT_EQ(u.ID_Actual, c.numero);
        EXPECT_EQ(u.Serie(), c.serie);
        EXPECT_EQ(u.Caption(), "Facturas");
        EXPECT_EQ(u.Ctl<QComboBox>("cmbClientes")->currentText(), c.cliente);
        EXPECT_FALSE(u.Mostrando);
        EXPECT_EQ(G()->Row(), c.row);   // the row stays highlighted
        EXPECT_EQ(G()->ColSel(), 1);
    }

    // The header row asks for a document.
    ui::Dialogs::ClearShown();
    // Row 0 holds the headings. The locator asks for a document and moves the highlight to the
    // first one.
    G()->SetRow(0);
    C<QPushButton>("Command2")->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ha de seleccionar una factura para mostrar");
    EXPECT_EQ(G()->Row(), 1);
}

TEST_F(DocLocator, PartyLocatorsWriteTheNameAndSearch) {
    MDIPrinc().Muestra();
    Basico::Moneda_Activa = "1";
    Ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'Ana Gómez')");
    Ventas("INSERT INTO Proveedores (Proveedor) VALUES ('Recambios Sur')");
    Add("Fact", {year_, 1, "", "01-05", "Ana Gómez", 10, 12, "0"});
    Add("Fact", {year_, 2, "", "01-05", "Luis", 10, 12, "0"});
    Add("Compras", {year_, 3, "", "01-05", "Recambios Sur", 10, 12, "0"});
    Add("Compras", {year_, 4, "", "01-05", "Otro", 10, 12, "0"});

    Open("Fact", Y(year_, "01/01"), Y(year_, "31/01"));
    // One button serves both parties: it opens the client locator for invoices and, further down,
    // the supplier locator for purchases.
    C<QPushButton>("Command4")->click();
    ASSERT_TRUE(frmLocClientes().IsLoaded());
    frmLocClientes().Grid()->SetRow(1);
    frmLocClientes().Acepta_Cliente();
    EXPECT_FALSE(frmLocClientes().IsLoaded());
    EXPECT_EQ(C<QComboBox>("cmbClientes")->currentText(), "Ana Gómez");
    EXPECT_EQ(Listed(), QStringList({"1"}));

    L().Abre("Compras", -1, "Compras", "Localización de Compras");
    // Carries out pending deleteLater calls now, so that the lookups by name below cannot meet a
    // control of the previous window that is still waiting to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    C<QLineEdit>("txtFechaIni")->setText(Y(year_, "01/01"));
    C<QPushButton>("Command4")->click();
    ASSERT_TRUE(frmLocProveedores().IsLoaded());
    ui::Grid* g = frmLocProveedores().Ctl<ui::Grid>("Grid");
    g->SetRow(1);
    frmLocProveedores().Acepta_Proveedor();
    EXPECT_EQ(C<QComboBox>("cmbClientes")->currentText(), "Recambios Sur");
    // Accepting the supplier both wrote the name and searched, since no call to Localizar stands
    // in between; the purchase from "Otro" is filtered out.
    EXPECT_EQ(Listed(), QStringList({"3"}));
}

// ------------------------------------------------------------------ print and export

TEST_F(DocLocator, PrintedListCarriesTitleFiltersTableAndTotals) {
    MDIPrinc().Muestra();
    Basico::Moneda_Activa = "1";
    auto* impresoras = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
    impresoras->addItem("Impresora de pruebas");
    impresoras->setCurrentIndex(impresoras->count() - 1);
    print::Recorder& rec = print::UseRecorder();
    Add("Compras", {year_, 3, "", "01-05", "Recambios Sur", 10, 12.1, "0", nullptr, nullptr, nullptr, "5"});
    L().Abre("Compras", -1, "Compras", "Localización de Compras");
    C<QLineEdit>("txtFechaIni")->setText(Y(year_, "01/01"));
    // Part of the name is enough to find the purchase. It also lets the filter's text, "Sur", be
    // told from the name in the printed table, because the list is checked for whole texts.
    C<QComboBox>("cmbClientes")->setEditText("Sur");
    L().Localizar();
    ASSERT_EQ(Listed(), QStringList({"3"}));

    for (bool dto : {false, true}) {
        SCOPED_TRACE(dto);
        // A click toggles the box, so it is made just when the state differs from the one wanted.
        if (C<QCheckBox>("Check1")->isChecked() != dto) C<QCheckBox>("Check1")->click();
        // Emptied at each pass, so that one ended document means one from this print.
        rec.Clear();
        C<QPushButton>("command26")->click();
        ASSERT_EQ(rec.EndedDocuments(), 1);
        QStringList t;
        for (const QString& s : rec.Texts()) t << s.trimmed();
        const QString titulo = "Garvendo - Localización de Compras - " +
                               QDate::currentDate().toString("dd/MM/yyyy") + " - Pág. 1";
        EXPECT_EQ(t.count(titulo), 1) << "one heading on the page";
        EXPECT_FALSE(t.contains("Número:"));   // no number filter
        EXPECT_TRUE(t.contains("Fecha Inicial:"));
        EXPECT_TRUE(t.contains(Y(year_, "01/01")));
        EXPECT_TRUE(t.contains("Proveedor:"));
        EXPECT_TRUE(t.contains("Sur"));
        EXPECT_TRUE(t.contains("Recambios Sur"));
        EXPECT_EQ(t.contains("Dto"), dto);
        QStringList totales;
        // The colon separates the totals lines from the column heading, which also begins with
        // "Total".
        for (const QString& s : t)
            if (s.startsWith("Total") && s.contains(':')) totales << s;
        // Showing the discount adds one line; the base, tax and total printed stay the same.
        EXPECT_EQ(totales, dto ? QStringList({"Total Base: 10.00", "Total Dto: 5.00", "Total Impuestos: 2.10",
                                              "Total: 12.10"})
                               : QStringList({"Total Base: 10.00", "Total Impuestos: 2.10", "Total: 12.10"}));
    }
}

TEST_F(DocLocator, ExportGoesToAWorkbookOrToCommaSeparatedText) {
    // The comma in the name is there for the text export, where such a value has to be quoted.
    Add("Fact", {year_, 3, "", "01-05", "Ruiz, Hnos", 10, 12.1, "0"});
    Open("Fact", Y(year_, "01/01"), Y(year_, "31/01"));
    shell::ClearRequests();
    C<QPushButton>("Command6")->click();
    ASSERT_EQ(shell::Requests().size(), 1);
    EXPECT_TRUE(shell::Requests()[0].endsWith(".xlsx"));

    // No workbook: the warning, then the file chooser, then the text file.
    QFile blocker(PathOf("bloqueo"));
    // An ordinary file now has the name that is given as the workbook folder, so no workbook can
    // be created inside it and the export has to take its other path.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    sheet::SetFolder(PathOf("bloqueo"));
    ui::Dialogs::ClearShown();
    // Queued before the click, because the file chooser is modal and has to be answered while the
    // export waits. The bare name ends up in the program folder, where the file is read back
    // below.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QLineEdit>("txtFile")->setText("docs.csv");
        f.Ctl<QPushButton>("Command1")->click();
    });
    C<QPushButton>("Command6")->click();
    // Reset before the assertions, since a failing ASSERT would leave the test with the blocked
    // folder still set.
    sheet::SetFolder(QString());
    // The warning, the file chooser and the final message make three.
    ASSERT_GE(ui::Dialogs::Shown().size(), 3);
    EXPECT_TRUE(ui::Dialogs::Shown()[0].prompt.startsWith("No se detecta instalado Excel"));
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "La exportación concluyó con éxito.");
    QStringList lines;
    ASSERT_TRUE(files::ReadLines(files::ProgramFolder() + "/docs.csv", lines));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "\" \",Número,Fecha,NIF/CIF,Cliente,Base,Iva,Total,");   // visible columns only
    // The first column is a quoted blank, the name is quoted for its comma, and the line ends with
    // a separator just as the heading line does.
    EXPECT_EQ(lines[1], "\" \",3," + Y(year_, "05/01") + ",B1,\"Ruiz, Hnos\",10.00,2.10,12.10,");
}
