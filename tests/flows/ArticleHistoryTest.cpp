// The two article histories: the price history over invoice or delivery-note
// lines (sales or purchases) and the stock movements in and out, opened from
// their menu items, searched, and printed.
#include "catalogue/frmLocArts.h"
#include "common/Basico.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "flows/search/frmHistVentas.h"
#include "flows/search/frmMovArt.h"
#include "parties/frmLocClientes.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"
#include "settings/frmMonedas.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

namespace {

// Delivers the press and the release straight to the widget, so the handlers have finished when it
// returns and no event loop is needed. The events carry no text, which suits command keys such as
// Return but would type nothing into a box.
void HistKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

}  // namespace

// Tests write document headers and lines straight into the yearly files, open a history window,
// search, and compare its grid with strings built by Rows. Dates are built from y_, the current
// year, and the year before it, so that searches cross from one yearly file to the next. The
// windows are shared instances, closed in TearDown before the base class cleans up.
class ArticleHistory : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        ASSERT_TRUE(monedas::Graba("Euro", "2", "2", "€"));
        MDIPrinc().Muestra();
        // Assigned after the main window is shown, so the tests run with currency 1 whatever
        // showing the window leaves in this global.
        Basico::Moneda_Activa = "1";
        y_ = QDate::currentDate().year();
    }
    void TearDown() override {
        frmHistVentas().Close();
        frmMovArt().Close();
        frmLocClientes().Close();
        frmLocArts().Close();
        Basico::Moneda_Activa.clear();
        TestEnv::TearDown();
    }
    // Creates the year's file if needed before opening it. Tests call this many times for one year
    // and rely on the rows already written staying there.
    void Ano(int year, const QString& sql, const QVariantList& params = {}) {
        Basico::Crea_Base_Ano(year);
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year)));
        ASSERT_TRUE(base.Execute(sql, params)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    // The kind becomes part of the table name, so "Fact" writes to GralFact, while the values are
    // bound. The envio argument names the document made from this one, such as "Fact7"; left out,
    // it is stored as Null. The time is always midnight.
    void Header(int year, const QString& kind, long numero, const QString& serie, const QString& fecha,
                const QString& cliente, double iva = 21, const QVariant& envio = QVariant()) {
        Ano(year, QString("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, Iva, Envio) VALUES (?, ?, ?, ?, ?, ?)").arg(kind),
            {qint64(numero), serie, fecha + " 00:00:00", cliente, iva, envio});
    }
    // Stores the same total for both currencies and does not ask for a matching header, which lets
    // a test write a line that has none.
    void Line(int year, const QString& kind, long numero, const QString& serie, const QString& concepto,
              const QVariant& total, const QString& cantidad = "1") {
        Ano(year, QString("INSERT INTO Det%1 (Numero, Serie, Concepto, Cantidad, TotalMon1, TotalMon2) "
                          "VALUES (?, ?, ?, ?, ?, ?)").arg(kind),
            {qint64(numero), serie, concepto, cantidad, total, total});
    }
    // Joins the columns from and to, both included, with bars. It starts at row 1 to skip the
    // headings, so a grid with nothing found gives an empty list.
    static QStringList Rows(ui::Grid* g, int from, int to) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList cells;
            for (int c = from; c <= to; ++c) cells << g->TextMatrix(r, c);
            out << cells.join('|');
        }
        return out;
    }
    // findChild gives null for an unknown name, and the callers use the result directly, so the
    // name must be that of an existing action.
    static QAction* Menu(const char* name) {
        return MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>(name);
    }
    int y_ = 0;
};

// ------------------------------------------------------------------ price history

TEST_F(ArticleHistory, PriceHistoryListsEachChangeOfTheLineTotalYearByYear) {
    const int old = y_ - 1;
    Header(old, "Fact", 1, "", QString("%1-03-01").arg(old), "Ana");
    Header(old, "Fact", 2, "B", QString("%1-04-01").arg(old), "Luis");
    Line(old, "Fact", 1, "", "Filtro d'aceite", "10");
    Line(old, "Fact", 1, "", "Filtro d'aceite", "12");
    Line(old, "Fact", 2, "B", "Filtro d'aceite", "12");
    Line(old, "Fact", 2, "B", "Filtro d'aceite", "10");
    Line(old, "Fact", 2, "B", "Filtro d'aceite largo", "99");   // begins with the text only
    Header(y_, "Fact", 1, "", QString("%1-01-10").arg(y_), "Ana");
    // Two invoices of this year share the number 1. The line written below belongs to series B, so
    // its row must show 20/01 and Ruiz, not 10/01 and Ana.
    Header(y_, "Fact", 1, "B", QString("%1-01-20").arg(y_), "Ruiz");
    Line(y_, "Fact", 1, "B", "Filtro d'aceite", "15");
    Line(y_, "Fact", 9, "", "Filtro d'aceite", "16");   // no header
    // A delivery-note line among the invoices: it must stay out of the first search and appear
    // once the document type is changed.
    Line(y_, "Alb", 4, "", "Filtro d'aceite", "7");

    ASSERT_TRUE(Menu("mnuHistVent")->isEnabled());
    Menu("mnuHistVent")->trigger();
    FrmHistVentas& h = frmHistVentas();
    ASSERT_TRUE(h.IsVisible());
    EXPECT_EQ(h.Caption(), "Historial de ventas");
    EXPECT_EQ(h.Ctl<QLabel>("Label2")->text(), "&Cliente:");
    auto* concepto = h.Ctl<QComboBox>("cmbConcepto");
    ui::Grid* g = h.Ctl<ui::Grid>("Grid");

    // Nothing to search for.
    HistKey(concepto, Qt::Key_Return);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El concepto del artículo es necesario.");

    h.Ctl<QLineEdit>("txtFechaIni")->setText(QString("15/06/%1").arg(old));   // only the year counts
    concepto->setEditText("Filtro d'aceite");
    HistKey(concepto, Qt::Key_Return);
    const QString now = QDateTime::currentDateTime().toString("dd/MM/yyyy");
    QStringList rows = Rows(g, 1, 4);
    // The older year comes first, with the highest number first inside each year, and a line whose
    // total equals the one before it is dropped. Invoice 2 gives 10 and 12, the 12 of invoice 1
    // repeats and is left out, and its 10 is listed again.
    ASSERT_EQ(rows.size(), 5) << rows.join(" / ").toStdString();
    EXPECT_EQ(rows[0], QString("01/04/%1|2|Luis|10").arg(old));
    EXPECT_EQ(rows[1], QString("01/04/%1|2|Luis|12").arg(old));
    EXPECT_EQ(rows[2], QString("01/03/%1|1|Ana|10").arg(old));
    EXPECT_TRUE(rows[3].startsWith(now)) << "a line without its header shows the moment";
    // The party between the bars is empty because there is no header to supply it.
    EXPECT_TRUE(rows[3].endsWith("|9||16"));
    EXPECT_EQ(rows[4], QString("20/01/%1|1|Ruiz|15").arg(y_)) << "the date of the line's own series";

    // The party narrows the list; delivery notes are their own tables.
    h.Ctl<QComboBox>("cmbCliente")->setEditText("Luis");
    h.Localizar();
    EXPECT_EQ(Rows(g, 2, 4), QStringList({"2|Luis|10", "2|Luis|12"}));
    h.Ctl<QComboBox>("cmbCliente")->setEditText("");
    h.Ctl<QComboBox>("cmbDocumento")->setCurrentIndex(1);
    h.Localizar();
    EXPECT_EQ(Rows(g, 2, 4), QStringList({"4||7"}));

    // A start year after the end year lists nothing.
    h.Ctl<QLineEdit>("txtFechaFin")->setText(QString("01/01/%1").arg(old - 1));
    h.Localizar();
    EXPECT_EQ(g->Rows(), 1);

    // The purchase mode on the open window.
    Menu("mnuHistCompras")->trigger();
    EXPECT_EQ(h.Caption(), "Historial de compras");
    EXPECT_EQ(h.Ctl<QLabel>("Label2")->text(), "&Proveedor:");
    // The document type had been left on delivery notes, so changing the mode must also put it
    // back to the first entry.
    EXPECT_EQ(h.Ctl<QComboBox>("cmbDocumento")->currentText(), "Factura");
    EXPECT_EQ(g->Rows(), 1);
}

TEST_F(ArticleHistory, PriceHistoryTakesThePartyFromTheClientLocatorAndPrints) {
    db::Database v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
    // The doubled apostrophe is SQL quoting. The stored name has a single one and so matches the
    // name on the invoice header below.
    ASSERT_TRUE(v.Execute("INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'Talleres O''Neill')"));
    v.Close();
    Header(y_, "Fact", 3, "", QString("%1-01-10").arg(y_), "Talleres O'Neill");
    Line(y_, "Fact", 3, "", "Pastillas", "40");
    frmHistVentas().Entrar(1);
    FrmHistVentas& h = frmHistVentas();
    h.Ctl<QPushButton>("Command1")->click();
    ASSERT_TRUE(frmLocClientes().IsLoaded());
    // Row 0 holds the headings, so row 1 is the one client just inserted. Accepting it writes the
    // name back into the history window.
    frmLocClientes().Grid()->SetRow(1);
    frmLocClientes().Acepta_Cliente();
    EXPECT_EQ(h.Ctl<QComboBox>("cmbCliente")->currentText(), "Talleres O'Neill");
    h.Ctl<QComboBox>("cmbConcepto")->setEditText("Pastillas");
    h.Localizar();
    EXPECT_EQ(Rows(h.Ctl<ui::Grid>("Grid"), 2, 4), QStringList({"3|Talleres O'Neill|40"}));

    auto* impresoras = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
    impresoras->addItem("Impresora de pruebas");
    impresoras->setCurrentIndex(impresoras->count() - 1);
    print::Recorder& rec = print::UseRecorder();
    rec.Clear();
    h.Ctl<QPushButton>("Command26")->click();
    EXPECT_EQ(rec.EndedDocuments(), 1);
    // The texts are trimmed so that the comparisons do not depend on padding inside the printed
    // cells.
    QStringList t;
    for (const QString& s : rec.Texts()) t << s.trimmed();
    EXPECT_TRUE(t.contains("Garvendo - Historial de ventas - " + QDate::currentDate().toString("dd/MM/yyyy") + " - Pág. 1"));
    EXPECT_TRUE(t.contains("PVP"));
    EXPECT_TRUE(t.contains("Talleres O'Neill"));
}

// ------------------------------------------------------------------ stock movements

TEST_F(ArticleHistory, StockMovementsCountEachExitAndEntryOnceInDateOrder) {
    const int a = y_ - 1;
    const QString art = "Batería 60Ah";
    // Exits.
    Header(a, "Alb", 1, "", QString("%1-12-04").arg(a), "Ana", 21, QString("Fact7"));
    Line(a, "Alb", 1, "", art, "100", "2");
    // The 10 is this order's own tax rate: its base of 50 must give 5.00 and 55.00, while
    // documents with the default 21 are reckoned at that rate.
    Header(a, "Reps", 5, "", QString("%1-01-05").arg(a), "Luis", 10, QString("Fact8"));
    Line(a, "Reps", 5, "", art, "50");
    // Its date lies inside the period, so its absence from the list is due to the link alone:
    // delivery note 1 names "Fact7" and already counts these two units.
    Header(y_, "Fact", 7, "", QString("%1-01-02").arg(y_), "Ana");    // made from delivery note 1 of last year
    Line(y_, "Fact", 7, "", art, "100", "2");
    Header(y_, "Fact", 8, "", QString("%1-01-02").arg(y_), "Luis");   // made from repair order 5
    Line(y_, "Fact", 8, "", art, "50");
    Header(y_, "Fact", 9, "", QString("%1-01-03").arg(y_), "O'Brien");
    Line(y_, "Fact", 9, "", art, "20");
    // If lines were matched to headers by number alone, the 999 could be listed under invoice 9 of
    // 3 January.
    Header(y_, "Fact", 9, "B", QString("%1-09-03").arg(y_), "Fuera");   // same number, its own series: out of the period
    Line(y_, "Fact", 9, "B", art, "999");
    Line(y_, "Fact", 9, "", "Otra cosa", "5");
    // Entries.
    Header(a, "ACompra", 3, "", QString("%1-06-01").arg(a), "Recambios Sur", 21, QString("Compras4"));
    Line(a, "ACompra", 3, "", art, "60", "3");
    // Delivery note 3 names "Compras4", so these three units are counted there and this invoice is
    // left out.
    Header(y_, "Compras", 4, "", QString("%1-01-01").arg(y_), "Recambios Sur");
    Line(y_, "Compras", 4, "", art, "60", "3");
    Header(y_, "Compras", 5, "", QString("%1-01-04").arg(y_), "Recambios Norte");
    Line(y_, "Compras", 5, "", art, "30");
    // The link names a purchase invoice but sits on a repair order. It must not hide purchase
    // invoice 5 from the entries, and the order itself still counts as an exit.
    Header(y_, "Reps", 4, "", QString("%1-01-04").arg(y_), "Ruiz", 21, QString("Compras5"));   // not a purchase link
    Line(y_, "Reps", 4, "", art, "10");

    ASSERT_TRUE(Menu("mnuHistArtsEntSal")->isEnabled());
    Menu("mnuHistArtsEntSal")->trigger();
    FrmMovArt& m = frmMovArt();
    ASSERT_TRUE(m.IsVisible());
    EXPECT_EQ(m.Caption(), "Movimientos de artículos");
    // Qt copies the digits of the format as they are, so this gives the first day of the current
    // month.
    EXPECT_EQ(m.Ctl<QLineEdit>("txtFechaIni")->text(), QDate::currentDate().toString("01/MM/yyyy"));
    auto* concepto = m.Ctl<QComboBox>("cmbConcepto");
    HistKey(concepto, Qt::Key_Return);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Se ha de seleccionar un artículo.");

    m.Ctl<QLineEdit>("txtFechaIni")->setText(QString("01/01/%1").arg(a));
    m.Ctl<QLineEdit>("txtFechaFin")->setText(QString("31/01/%1").arg(y_));
    concepto->setEditText(art);
    HistKey(concepto, Qt::Key_Return);
    // The columns are kind, number, date, party, quantity, base, tax and total. All kinds are
    // merged into one list by ascending date, across the two yearly files.
    EXPECT_EQ(Rows(m.Ctl<ui::Grid>("Grid"), 1, 8),
              QStringList({QString("Reparación|5|05/01/%1|Luis|1|50.00|5.00|55.00").arg(a),
                           QString("Albarán|1|04/12/%1|Ana|2|100.00|21.00|121.00").arg(a),
                           QString("Factura|9|03/01/%1|O'Brien|1|20.00|4.20|24.20").arg(y_),
                           QString("Reparación|4|04/01/%1|Ruiz|1|10.00|2.10|12.10").arg(y_)}));
    EXPECT_EQ(Rows(m.Ctl<ui::Grid>("Grid2"), 1, 8),
              QStringList({QString("Albarán|3|01/06/%1|Recambios Sur|3|60.00|12.60|72.60").arg(a),
                           QString("Factura|5|04/01/%1|Recambios Norte|1|30.00|6.30|36.30").arg(y_)}));
    // Suffix 0 is the exits and 1 the entries. The exits add up to 1 + 2 + 1 + 1 = 5 units and
    // 55.00 + 121.00 + 24.20 + 12.10 = 212.30.
    EXPECT_EQ(m.Ctl<QLabel>("lblTCantidad_0")->text(), "5");
    EXPECT_EQ(m.Ctl<QLabel>("lblTImporte_0")->text(), "212.30");
    EXPECT_EQ(m.Ctl<QLabel>("lblTBase_1")->text(), "90.00");
    EXPECT_EQ(m.Ctl<QLabel>("lblTIva_1")->text(), "18.90");

    // Printed: both sections with their totals lines.
    auto* impresoras = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
    impresoras->addItem("Impresora de pruebas");
    impresoras->setCurrentIndex(impresoras->count() - 1);
    print::Recorder& rec = print::UseRecorder();
    rec.Clear();
    m.Ctl<QPushButton>("Command6")->click();
    EXPECT_EQ(rec.EndedDocuments(), 1);
    QStringList t;
    for (const QString& s : rec.Texts()) t << s.trimmed();
    // One heading on the page, however many tables print on it.
    EXPECT_EQ(t.count("Garvendo - Movimientos de artículos - Pág. 1"), 1);
    EXPECT_TRUE(t.contains("Total unidades: 5"));
    // This is the entries' total, 72.60 + 36.30; the exits' total was checked on screen above.
    EXPECT_TRUE(t.contains("Total importes: 108.90"));
    EXPECT_TRUE(t.contains("Batería 60Ah"));

    // Nothing in a period: empty grids and totals; bad dates fall back to this month.
    m.Ctl<QLineEdit>("txtFechaIni")->setText("no");
    // This one has the form of a date but names a day that does not exist, unlike the plain word
    // in the start box.
    m.Ctl<QLineEdit>("txtFechaFin")->setText("31/02/2020");
    m.Busca_Movimientos();
    EXPECT_EQ(m.Ctl<QLineEdit>("txtFechaIni")->text(), QDate::currentDate().toString("01/MM/yyyy"));
    EXPECT_EQ(m.Ctl<ui::Grid>("Grid")->Rows(), 1);
    // With no movements the label is blank and does not show a zero.
    EXPECT_EQ(m.Ctl<QLabel>("lblTCantidad_0")->text(), "");
}

TEST_F(ArticleHistory, YearlyFilesGetTheLineConceptIndex) {
    Basico::Crea_Base_Ano(2019);
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(2019)));
    // Eight is one index for the lines table of each document kind. The asterisk serves as the
    // wildcard, as in Access queries, although sqlite_master is SQLite's own catalogue.
    EXPECT_EQ(base.Scalar("SELECT Count(*) FROM sqlite_master WHERE type = 'index' AND name Like 'Det*__ix_Concepto'").toInt(), 8);
    base.Close();
}
