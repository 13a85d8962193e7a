// Article-sales statistics: the article lines of tickets, delivery notes,
// invoices and repair orders per code and concept, and their labour per
// name, filtered by party, technician and the article's own data.
#include "ReportsFixture.h"

#include "catalogue/frmLocArts.h"
#include "platform/print/Printer.h"
#include "platform/sheet/Sheet.h"
#include "platform/ui/Grid.h"
#include "reports/frmEstArts.h"
#include "shell/mdDiseno_Submenus.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <random>

namespace {

// Fixture for the article-sales window. Doc writes documents straight into the yearly databases,
// Mes lays down one known month, and Filas and Totales turn what the window shows into strings
// that compare in one step.
class ArticulosVendidos : public Informes {
protected:
    // The base SetUp has to run first, since the inserts below need its databases. PAS has no
    // brand and BAT no reference, so the tests also meet articles with empty data.
    void SetUp() override {
        Informes::SetUp();
        Cierra_Despues({&frmLocArts(), &frmEstArts()});
        Sql("Ventas.mdb",
            "INSERT INTO Arts (CInt, CBarras, Referencia, Concepto, Marca, Familia, Proveedor) VALUES "
            "(1, 'FIL', 'R-FIL', 'Filtro aceite', 'Bosch', 'Filtros', 'Recambios Sur'), "
            "(2, 'PAS', 'R-PAS', 'Pastillas freno', NULL, 'Frenos', 'Frenos SA'), "
            "(3, 'BAT', NULL, 'Batería', 'VARTA', 'Eléctrico', 'Recambios Sur')");
        // The empty brand, the NULL family and the client without a name are there on purpose: the
        // window's lists must leave them out, and the brands, given here out of order, must come
        // out sorted.
        Sql("Ventas.mdb", "INSERT INTO Marca (Nombre) VALUES ('VARTA'), (''), ('Bosch')");
        Sql("Ventas.mdb", "INSERT INTO Familia (Nombre) VALUES ('Filtros'), (NULL)");
        Sql("Ventas.mdb", "INSERT INTO Proveedores (Proveedor) VALUES ('Recambios Sur'), ('Frenos SA')");
        Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre) VALUES (1, 'Luis'), (2, 'Ana'), (3, NULL)");
        Sql("Ventas.mdb", "INSERT INTO Vendedores (Codigo, Nombre) VALUES (1, 'Pepe'), (2, 'Juan')");
        // Keys go where the focus is, in the active main window.
        MDIPrinc().MainWindow()->activateWindow();
        QApplication::processEvents();
    }
    const QDate hoy = QDate::currentDate();
    const QDate dia1 = QDate(hoy.year(), hoy.month(), 1);
    // A document with its article lines ("code|qty|concept|amount") and its
    // labour lines ("name|hours|amount").
    void Doc(const QString& tipo, const QDate& fecha, int numero, const QString& serie, const QString& cliente,
             const QVariant& envio, const QStringList& arts, const QStringList& obra = {},
             const QString& tecnico = "Pepe") {
        // The date decides which yearly file receives the document, so a test spreads its sales
        // over several years just by passing different dates.
        const QString f = Ano(fecha);
        Sql(f, "INSERT INTO Gral" + tipo + " (Numero, Serie, Fecha, Cliente, Tecnico, Envio) VALUES (?, ?, ?, ?, ?, ?)",
            {numero, serie, fecha, cliente, tecnico, envio});
        // An article line needs its four parts, as p[3] is read without a check. The quantity and
        // amount are bound as text, so "2,5" reaches the table with its comma, and an empty code
        // is stored as NULL. Both currency columns get the same amount, which makes the sums
        // independent of the active currency.
        for (const QString& l : arts) {
            const QStringList p = l.split('|');
            Sql(f, "INSERT INTO Det" + tipo + " (Numero, Serie, CBarras, Cantidad, Concepto, TotalMon1, TotalMon2) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {numero, serie, p[0].isEmpty() ? QVariant() : QVariant(p[0]), p[1], p[2], p[3], p[3]});
        }
        for (const QString& l : obra) {
            const QStringList p = l.split('|');
            Sql(f, "INSERT INTO Obra" + tipo + " (Numero, Serie, Nombre, Horas, Total) VALUES (?, ?, ?, ?, ?)",
                {numero, serie, p[0], p[1].toDouble(), p[2].toDouble()});
        }
    }
    // The month's documents of every kind.
    void Mes() {
        // What counts of this month is 2 + 1 + 1 = 4 units of "Filtro" for 20 + 10 + 10 = 40. The
        // quantities of the passed-on documents, 50 and 100, are large enough to show at once if
        // one of them slipped into a sum.
        Doc("Ticket", dia1, 1, "", "Ana", QVariant(), {"FIL|2|Filtro|20"});
        Doc("Ticket", dia1, 2, "", "Ana", "Fact3", {"FIL|50|Filtro|500"});   // passed on
        Doc("Alb", hoy, 1, "", "Ana", "Fact5", {"FIL|100|Filtro|1000"});     // passed on
        Doc("Alb", hoy, 2, "", "Ana", "", {"BAT|1|Batería 60|90"});
        // Passed on or not, invoices count; the supplier reference gets its
        // article's family and supplier; a line without code counts alone.
        Doc("Fact", hoy, 1, "A", "Luis", "X", {"FIL|1|Filtro|10", "R-PAS|5|Pastillas|50", "|2|Varios|6"},
            {"Cambio aceite|0.5|20"});
        // Same number as the invoice above but in series B, so lines matched to their document by
        // number alone would be counted under the wrong client and technician.
        Doc("Fact", hoy, 1, "B", "Ana", QVariant(), {"FIL|3|Filtro B|30"}, {}, "Juan");
        Doc("Reps", hoy, 1, "", "Ana", "Fact9", {"FIL|1|Filtro|10", "BAT|0|Sin unidades|0"},
            {"Cambio aceite|1|40", "Nada|0|0"});
        // The day before the month starts falls outside the period the window opens with. In
        // January it also goes to the previous year's file.
        Doc("Fact", dia1.addDays(-1), 9, "", "Ana", QVariant(), {"FIL|7|Antes|70"});
    }
    // Row 0 holds the headers, so a grid with nothing listed gives an empty list. Cells are joined
    // with bars in column order, the row number first.
    static QStringList Filas(ui::Grid* g) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList c;
            for (int k = 0; k < g->Cols(); ++k) c << g->TextMatrix(r, k);
            out << c.join("|");
        }
        return out;
    }
    // The order is units, article amount, hours, labour amount and grand total; the expected lists
    // in the tests follow it.
    static QStringList Totales(FrmEstArts& w) {
        return {w.lblUnidades->text(), w.lblMedia->text(), w.Label11->text(), w.Label8->text(), w.lblTotal->text()};
    }
    static QWidget* Foco() { return QApplication::focusWidget(); }
    // An editable combo box hands the focus to the line edit inside it, so a focused descendant
    // counts as the control having the focus.
    static bool Tiene(QWidget* w) { return w && (Foco() == w || w->isAncestorOf(Foco())); }
};

// The rows of Mes by falling quantity. The supplier reference R-PAS brings the family and supplier
// of PAS, "Varios" has no code and so no article data, and the repair order's BAT line, zero in
// quantity and amount, is absent.
const QStringList kTodas = {"1|5|Pastillas||Frenos|Frenos SA|50.00", "2|4|Filtro|Bosch|Filtros|Recambios Sur|40.00",
                            "3|3|Filtro B|Bosch|Filtros|Recambios Sur|30.00", "4|2|Varios||||6.00",
                            "5|1|Batería 60|VARTA|Eléctrico|Recambios Sur|90.00"};

// The steps build on one another: the rows from opening are the reference for the reopening, and
// the order options then work on that same computation while "algo" stays in the concept box.
TEST_F(ArticulosVendidos, OpensOnTheMonthWithItsListsAndEveryKindSummed) {
    Mes();
    Item("mnuEstArtsVends")->trigger();
    FrmEstArts& w = frmEstArts();
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.Caption(), "Estadística de artículos vendidos");
    EXPECT_EQ(w.Label3->text(), "&Cliente:");
    auto items = [](QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    };
    // These are the lists after sorting, with the empty and NULL names inserted by SetUp gone. The
    // technician's order matters beyond this test: Juan is index 0 and Pepe index 1 wherever a
    // test picks one by index.
    EXPECT_EQ(items(w.cmbClientes), QStringList({"Ana", "Luis"}));
    EXPECT_EQ(items(w.marca), QStringList({"Bosch", "VARTA"}));
    EXPECT_EQ(items(w.familia), QStringList({"Filtros"}));
    EXPECT_EQ(items(w.proveedor), QStringList({"Frenos SA", "Recambios Sur"}));
    EXPECT_EQ(items(w.cmbDependiente), QStringList({"Juan", "Pepe"}));
    for (QComboBox* c : {w.cmbClientes, w.marca, w.familia, w.proveedor, w.cmbDependiente})
        EXPECT_TRUE(c->currentText().isEmpty()) << c->objectName().toStdString();
    EXPECT_TRUE(w.concepto->text().isEmpty());
    EXPECT_EQ(w.txtFechaIni->text(), "01/" + hoy.toString("MM/yyyy"));
    EXPECT_TRUE(w.optCantidad->isChecked());

    EXPECT_EQ(w.Grid->TextMatrix(0, 6), "Tot. B.Imp.");
    EXPECT_NEAR(w.Grid->ColWidth(3), 1205, 15);
    EXPECT_EQ(Filas(w.Grid), kTodas) << "by quantity; a line whose quantity and amount are zero makes no row";
    EXPECT_EQ(Filas(w.Grid2), QStringList({"1|1.5|Cambio aceite|60.00"}));
    // 5 + 4 + 3 + 2 + 1 = 15 units and 50 + 40 + 30 + 6 + 90 = 216.00 of articles; 0.5 + 1 = 1.5
    // hours and 20 + 40 = 60.00 of labour; together 276.00.
    EXPECT_EQ(Totales(w), QStringList({"15", "216.00", "1.5", "60.00", "276.00"}));

    // The modern menu's entry brings the open window forward unchanged.
    w.concepto->setText("algo");
    mdDiseno::Ejecuta_Submenu(1040);
    EXPECT_EQ(w.concepto->text(), "algo");
    // No article's concept contains "algo", so a new computation would have emptied the grid. The
    // same five rows show that none was run.
    EXPECT_EQ(Filas(w.Grid), kTodas);

    // Concept order re-lists the last computation without reading again;
    // the labour keeps its order, and the stripes run on from the last row.
    QFile::remove(Basico::Ruta_Fichero(yearly::FileName(hoy.year())));
    w.optConcepto->click();
    QStringList conceptos;
    for (int r = 1; r < w.Grid->Rows(); ++r) conceptos << w.Grid->TextMatrix(r, 2);
    EXPECT_EQ(conceptos, QStringList({"Batería 60", "Filtro", "Filtro B", "Pastillas", "Varios"}));
    // The stripes count painted rows across listings: the first five ended on white, so row 1 of
    // this one is the sixth and gets the grey.
    EXPECT_EQ(w.Grid->item(1, 1)->background().color(), QColor(0xE0, 0xE0, 0xE0)) << "five rows were painted before";
    EXPECT_TRUE(Tiene(w.txtFechaIni));
    // With a period box empty the order option says nothing and changes nothing.
    w.txtFechaFin->clear();
    ui::Dialogs::ClearShown();
    // The grid must keep the concept order. By quantity the first row would be "Pastillas", not
    // "Batería 60".
    w.optCantidad->click();
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
    EXPECT_EQ(w.Grid->TextMatrix(1, 2), "Batería 60");
}

TEST_F(ArticulosVendidos, FiltersOnPartyTechnicianAndTheArticlesOwnData) {
    Mes();
    Item("mnuEstArtsVends")->trigger();
    FrmEstArts& w = frmEstArts();
    auto calcula = [&w] { w.Command1->click(); };
    auto conceptos = [&w] {
        QStringList out;
        for (int r = 1; r < w.Grid->Rows(); ++r) out << w.Grid->TextMatrix(r, 2);
        return out;
    };
    // tecnico is an index in the technician's list, with -1 for none. filas holds the expected
    // concepts in quantity order, and horas the expected text of the hours total, which is empty
    // rather than "0" when no labour is found.
    struct Caso {
        const char* cliente; int tecnico; const char* concepto; const char* marca; const char* familia;
        const char* proveedor; QStringList filas; const char* horas;
    };
    // Supplier "Frenos" gives no rows although pads were sold: they were sold under R-PAS, a
    // reference, and the article filters match by code only. Hours stay at 1.5 under the article
    // filters, because labour has no article, and change only with the party or the technician:
    // 0.5 for Luis, none for Juan.
    const Caso casos[] = {
        // The brand box holds part of the brand, in other case; codes that are
        // no article, lines without code and articles without brand drop out.
        {"", -1, "", "bos", "", "", {"Filtro", "Filtro B"}, "1.5"},
        // The concept filter looks at the article's concept, not the line's.
        {"", -1, "ACEITE", "", "", "sur", {"Filtro", "Filtro B"}, "1.5"},
        {"", -1, "", "", "eléc", "", {"Batería 60"}, "1.5"},
        {"", -1, "", "", "", "Frenos", {}, "1.5"},
        {"Luis", -1, "", "", "", "", {"Pastillas", "Varios", "Filtro"}, "0.5"},
        {"", 0, "", "", "", "", {"Filtro B"}, ""},   // Juan
    };
    for (const Caso& c : casos) {
        // Each case sets all six filters, the empty ones included; the window keeps what its boxes
        // hold, so a skipped one would carry over from the case before.
        w.cmbClientes->setEditText(c.cliente);
        w.cmbDependiente->setCurrentIndex(c.tecnico);
        w.concepto->setText(c.concepto);
        w.marca->setEditText(c.marca);
        w.familia->setEditText(c.familia);
        w.proveedor->setEditText(c.proveedor);
        calcula();
        EXPECT_EQ(conceptos(), c.filas) << c.cliente << c.concepto << c.marca << c.familia << c.proveedor;
        EXPECT_EQ(w.Label11->text(), c.horas) << c.cliente;
    }
    // Nothing sold: only the headers, zero units, no article total.
    w.cmbDependiente->setCurrentIndex(-1);
    w.cmbClientes->setEditText("");
    w.concepto->setText("nada de esto");
    w.marca->setEditText("");
    w.familia->setEditText("");
    w.proveedor->setEditText("");
    calcula();
    EXPECT_EQ(w.Grid->Rows(), 1);
    // Labour ignores the concept filter, so its 1.5 hours and 60.00 remain and make up the whole
    // total. With zero units the article amount is left blank instead of showing 0.00.
    EXPECT_EQ(Totales(w), QStringList({"0", "", "1.5", "60.00", "60.00"}));
}

// A month that sells most of a big article file reads the file whole, once:
// each line still gets its own article's data, a supplier reference its
// article's, and a later kind's new codes are answered from what was read.
TEST_F(ArticulosVendidos, AMonthThatSellsMostArticlesGivesEachLineItsArticle) {
    // Article i has code Ai and concept "Art i", with brand, family and supplier numbered i % 3.
    // Its sales line writes the code in lower case, so each lookup must also ignore case. Numbers
    // start at 10 to stay clear of the three articles that SetUp inserted.
    const int n = 2100;
    QString arts, lineas;
    for (int i = 0; i < n; ++i) {
        arts += QString("%1(%2, 'A%3', 'Art %3', 'M%4', 'F%4', 'P%4')").arg(i ? ", " : "").arg(i + 10).arg(i).arg(i % 3);
        lineas += QString("%1(1, '', 'a%2', '1', 'Art %2', '2', '2')").arg(i ? ", " : "").arg(i);
    }
    Sql("Ventas.mdb", "INSERT INTO Arts (CInt, CBarras, Concepto, Marca, Familia, Proveedor) VALUES " + arts);
    // One ticket carries the 2100 lines. Each line has its own concept, so each makes its own row.
    Sql(Ano(hoy), "INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, Tecnico) VALUES (1, '', ?, 'Ana', 'Pepe')", {hoy});
    Sql(Ano(hoy), "INSERT INTO DetTicket (Numero, Serie, CBarras, Cantidad, Concepto, TotalMon1, TotalMon2) VALUES " +
                      lineas);
    // Invoices are read after tickets, so these codes are first met once the article data has been
    // read: one in another case, one that is a supplier reference, and one that no article has.
    Doc("Fact", hoy, 1, "", "Ana", QVariant(), {"bat|3|Batería|90", "R-PAS|2|Pastillas|40", "NADA|1|Otra|5"});
    Item("mnuEstArtsVends")->trigger();
    FrmEstArts& w = frmEstArts();
    // A concept that appeared in two rows would be stored once, so the size check below also shows
    // that the n + 3 concepts are all different.
    QHash<QString, QString> porConcepto;
    for (int r = 1; r < w.Grid->Rows(); ++r)
        porConcepto.insert(w.Grid->TextMatrix(r, 2), w.Grid->TextMatrix(r, 3) + "|" + w.Grid->TextMatrix(r, 4) + "|" +
                                                          w.Grid->TextMatrix(r, 5));
    EXPECT_EQ(porConcepto.size(), n + 3);
    EXPECT_EQ(porConcepto.value("Art 0"), "M0|F0|P0");
    EXPECT_EQ(porConcepto.value("Art 2099"), "M2|F2|P2");
    // 1234 % 3 is 1, 2099 % 3 is 2 and 0 % 3 is 0, so the three samples cover the three groups.
    EXPECT_EQ(porConcepto.value("Art 1234"), "M1|F1|P1");
    EXPECT_EQ(porConcepto.value("Batería"), "VARTA|Eléctrico|Recambios Sur") << "a code first met in a later kind";
    EXPECT_EQ(porConcepto.value("Pastillas"), "|Frenos|Frenos SA") << "a supplier reference";
    EXPECT_EQ(porConcepto.value("Otra"), "||") << "a code that is no article";
    // The article filters look at the same data.
    w.marca->setEditText("m2");
    w.Command1->click();
    // 2100 / 3 = 700 articles have the brand M2. The box says "m2", so the match ignores case, and
    // none of the three invoice lines has such a brand.
    EXPECT_EQ(w.Grid->Rows() - 1, n / 3);
}

// A row is a code and a concept as written, letter case included; codes
// that differ only in case still find one article. A pair whose first line
// is all zero gets its row from its first line that is not, in a later kind.
TEST_F(ArticulosVendidos, GroupsByCodeAndConceptAsWrittenEachWithItsArticle) {
    // Five lines but four rows: "FIL|0|Cero|0" makes none yet. The invoice below then adds 3 to
    // fil/Filtro, 1 + 3 = 4, and gives Cero its row with 2,5 units, written with a decimal comma.
    Doc("Ticket", hoy, 1, "", "Ana", QVariant(),
        {"fil|1|Filtro|10", "FIL|2|Filtro|20", "FIL|0|Cero|0", "FIL|1|filtro|5", "|1|Filtro|1"});
    Doc("Fact", hoy, 1, "", "Ana", QVariant(), {"fil|3|Filtro|30", "FIL|2,5|Cero|7,5", "Fil|1|Filtro|2"});
    Item("mnuEstArtsVends")->trigger();
    FrmEstArts& w = frmEstArts();
    ASSERT_TRUE(w.IsLoaded());
    const QString art = "|Bosch|Filtros|Recambios Sur|";
    // The three rows of one unit come in the reverse of the order they were created: Fil/Filtro
    // from the invoice, then the line without code, then FIL/filtro. The row without code has the
    // same concept as others but no article data.
    EXPECT_EQ(Filas(w.Grid), QStringList({"1|4|Filtro" + art + "40.00", "2|2.5|Cero" + art + "7.50",
                                          "3|2|Filtro" + art + "20.00", "4|1|Filtro" + art + "2.00",
                                          "5|1|Filtro||||1.00", "6|1|filtro" + art + "5.00"}));
    QStringList codigos;
    for (const FrmEstArts::Articulo_Vendido& a : w.Articulos()) codigos << a.CBarras + "/" + a.Concepto;
    EXPECT_EQ(codigos, QStringList({"fil/Filtro", "FIL/Filtro", "FIL/filtro", "/Filtro", "FIL/Cero", "Fil/Filtro"}))
        << "rows in the order they were created";
    // 4 + 2.5 + 2 + 1 + 1 + 1 = 11.5.
    EXPECT_EQ(Totales(w)[0], "11.5");
    // The brand filter looks at the one article of every case of the code.
    w.marca->setEditText("BOSCH");
    w.Command1->click();
    EXPECT_EQ(w.Grid->Rows() - 1, 5) << "only the line without code drops out";
}

// A year of many documents of every kind and series, read side by side in
// stretches of the period: every row, its order, its stripes and the totals
// are what the counted documents' lines sum to by the window's rules,
// computed here line by line; a month of it, answered by lookups in the
// article file, likewise.
TEST_F(ArticulosVendidos, AYearReadSideBySideSumsWhatItsDocumentsSay) {
    // Last year is complete whatever day the test runs, and keeps these documents apart from the
    // current month the window opens on.
    const int y = hoy.year() - 1;
    Sql("Ventas.mdb", "INSERT INTO Arts (CInt, CBarras, Referencia, Concepto, Marca, Familia, Proveedor) VALUES "
                      "(10, '8400000000017', NULL, 'Aceite 5W30', 'Repsol', 'Aceites', 'Lubricantes Norte'), "
                      "(11, '8400000000024', 'REF-24', 'Bujía', NULL, 'Encendido', 'Recambios Sur'), "
                      "(12, '0084', NULL, 'Tornillo', 'Würth', 'Tornillería', NULL)");
    // The articles as this test knows them: code (any case) or reference.
    struct Art {
        QString codigo, referencia, concepto, marca, familia, proveedor;
    };
    // This must mirror the articles in the database, the three of SetUp and the three inserted
    // above, with NULL written as an empty string. An article added to one side only makes the
    // expected rows wrong.
    const QList<Art> arts = {{"FIL", "R-FIL", "Filtro aceite", "Bosch", "Filtros", "Recambios Sur"},
                             {"PAS", "R-PAS", "Pastillas freno", "", "Frenos", "Frenos SA"},
                             {"BAT", "", "Batería", "VARTA", "Eléctrico", "Recambios Sur"},
                             {"8400000000017", "", "Aceite 5W30", "Repsol", "Aceites", "Lubricantes Norte"},
                             {"8400000000024", "REF-24", "Bujía", "", "Encendido", "Recambios Sur"},
                             {"0084", "", "Tornillo", "Würth", "Tornillería", ""}};
    // The filters look at the article a code names (not at a reference).
    auto pasa = [&arts](const QString& codigo, const QString& concepto, const QString& familia) {
        if (concepto.isEmpty() && familia.isEmpty()) return true;
        for (const Art& a : arts)
            if (!codigo.isEmpty() && a.codigo.compare(codigo, Qt::CaseInsensitive) == 0)
                return a.concepto.contains(concepto, Qt::CaseInsensitive) && a.familia.contains(familia, Qt::CaseInsensitive);
        return false;
    };
    // Codes are tried over the whole list before references, so a code wins over an equal
    // reference. "84" finds nothing: it is not "0084", because codes compare as text and leading
    // zeros count.
    auto articulo = [&arts](const QString& codigo) -> QStringList {
        for (const Art& a : arts)
            if (!codigo.isEmpty() && a.codigo.compare(codigo, Qt::CaseInsensitive) == 0)
                return {a.marca, a.familia, a.proveedor};
        for (const Art& a : arts)
            if (!codigo.isEmpty() && a.referencia.compare(codigo, Qt::CaseInsensitive) == 0)
                return {a.marca, a.familia, a.proveedor};
        return {"", "", ""};
    };
    // Codes and the concepts written with them: cases apart, digits with
    // and without leading zeros, a reference, no article, no code.
    const QList<QPair<QString, QStringList>> ventas = {
        {"FIL", {"Filtro", "Filtro aceite"}}, {"fil", {"Filtro"}}, {"PAS", {"Pastillas"}},
        {"R-PAS", {"Pastillas"}}, {"BAT", {"Batería 60", "Batería 70"}}, {"8400000000017", {"Aceite"}},
        {"8400000000024", {"Bujía"}}, {"REF-24", {"Bujía"}}, {"0084", {"Tornillo"}}, {"84", {"Tornillo"}},
        {"NADA", {"Otra cosa"}}, {"", {"Varios", "Portes"}}};
    // Zeros, a negative, a decimal point and a decimal comma are mixed in, so sums can fall as
    // well as rise and some lines may add an amount with no units.
    const QStringList cantidades = {"1", "2", "0", "3", "1.5", "2,5", "-1", "4", "0"};
    const QStringList manos = {"Cambio aceite", "Revisión", "Diagnosis", "Frenos"};
    const QStringList horas = {"1", "0.5", "2", "0", "1.5"};

    struct Linea {
        QString codigo, concepto, cantidad;
        double importe;
    };
    struct Obra {
        QString nombre;
        double horas, total;
    };
    struct Documento {
        QString tipo;
        QDate fecha;
        int numero;
        QString serie;
        QVariant envio;
        QList<Linea> lineas;
        QList<Obra> obras;
    };
    // Each kind's documents in date order (the date index gives them so),
    // some of a day sharing their number in two series; delivery notes and
    // tickets counted only when not passed on.
    std::mt19937 azar(97);
    auto elige = [&azar](int n) { return int(azar() % unsigned(n)); };
    QList<Documento> docs;
    for (const QString tipo : {"Ticket", "Alb", "Fact", "Reps"}) {
        QDate dia(y, 1, 1);
        int mesMarcado = 0;
        // The next document is 1 to 4 days later, and the loop ends when the date leaves the year.
        // The number goes up with each date, not with each series.
        for (int n = 1; dia.year() == y; ++n, dia = dia.addDays(1 + elige(4))) {
            for (const QString serie : {QString(""), QString("B")}) {
                // Series B appears on about one date in three and reuses the number of the
                // document without series.
                if (serie == "B" && elige(3) != 0) continue;
                Documento d{tipo, dia, n, serie, QVariant(), {}, {}};
                // True for about one document in four. Inside this loop the name hides the filter
                // function pasa declared above.
                const bool pasa = elige(4) == 0;
                if (tipo == "Ticket" || tipo == "Alb") {
                    // Tickets and delivery notes of series B are always passed on, while the one
                    // with the same number and no series may count. Joining lines by number alone
                    // would add lines that must stay out.
                    if (serie == "B" || pasa) d.envio = QString("F%1").arg(n);   // passed on
                } else if (pasa) {
                    d.envio = QString("X%1").arg(n);   // counted all the same
                }
                // One to four lines each. Amounts are whole cents below 200, so writing them with
                // two decimals loses nothing.
                for (int k = 1 + elige(4); k > 0; --k) {
                    const auto& v = ventas[elige(int(ventas.size()))];
                    d.lineas << Linea{v.first, v.second[elige(int(v.second.size()))], cantidades[elige(int(cantidades.size()))],
                                      double(elige(20000)) / 100};
                }
                for (int k = elige(3); k > 0; --k)
                    d.obras << Obra{manos[elige(int(manos.size()))], horas[elige(int(horas.size()))].toDouble(),
                                    double(elige(9000)) / 100};
                // A row of each month of each kind, all of one quantity and
                // one number of hours: they list in the order they were made.
                const bool cuenta = tipo == "Fact" || tipo == "Reps" || d.envio.isNull();
                // The first counted document of a month gets the marked lines; mesMarcado starts
                // again at 0 for each kind. The rows tie at 5 units and 3 hours, so only the rule
                // for equals decides their order.
                if (cuenta && tipo != "Ticket" && dia.month() != mesMarcado) {
                    mesMarcado = dia.month();
                    const QString mes = tipo + QString::number(mesMarcado);
                    d.lineas << Linea{"M" + mes, "Mes " + mes, "5", 1};
                    d.obras << Obra{"Mano " + mes, 3, 10};
                }
                docs << d;
            }
        }
    }
    // A delivery note not passed on, of an empty passing-on, with one row of its own.
    docs << Documento{"Alb", QDate(y, 6, 1), 9000, "", QString(""), {{"SOLO", "Sólo aquí", "1000", 5}}, {}};
    {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(Ano(QDate(y, 1, 1))));
        // One transaction holds all the inserts, which avoids a commit for each statement. The
        // asserts inside leave the test at the first failure, before anything is committed.
        ASSERT_TRUE(base.BeginTrans());
        for (const Documento& d : docs) {
            ASSERT_TRUE(base.Execute("INSERT INTO Gral" + d.tipo + " (Numero, Serie, Fecha, Cliente, Tecnico, Envio) "
                                     "VALUES (?, ?, ?, 'Ana', 'Pepe', ?)",
                                     {d.numero, d.serie, d.fecha, d.envio}));
            // The second currency column holds twice the first. The expected sums use the first,
            // so a window reading the wrong column would show doubled amounts.
            for (const Linea& l : d.lineas)
                ASSERT_TRUE(base.Execute("INSERT INTO Det" + d.tipo + " (Numero, Serie, CBarras, Cantidad, Concepto, "
                                         "TotalMon1, TotalMon2) VALUES (?, ?, ?, ?, ?, ?, ?)",
                                         {d.numero, d.serie, l.codigo.isEmpty() ? QVariant() : QVariant(l.codigo),
                                          l.cantidad, l.concepto, QString::number(l.importe, 'f', 2),
                                          QString::number(l.importe * 2, 'f', 2)}));
            for (const Obra& o : d.obras)
                ASSERT_TRUE(base.Execute("INSERT INTO Obra" + d.tipo + " (Numero, Serie, Nombre, Horas, Total) "
                                         "VALUES (?, ?, ?, ?, ?)",
                                         {d.numero, d.serie, o.nombre, o.horas, o.total}));
        }
        ASSERT_TRUE(base.CommitTrans());
        base.Close();
    }

    // What the window must show for a period, computed from the documents.
    auto esperado = [&](const QDate& desde, const QDate& hasta, const QString& concepto, const QString& familia,
                        QStringList& filas, QStringList& obras, QStringList& creadas, QStringList& totales) {
        struct Fila {
            QString codigo, concepto;
            double cantidad = 0, importe = 0;
        };
        QList<Fila> art;
        QList<Obra> mano;
        // The kinds go in this order because the order in which rows are created depends on it,
        // and that order is checked directly and also settles ties.
        for (const QString tipo : {"Ticket", "Alb", "Fact", "Reps"}) {
            for (const Documento& d : docs) {
                // Both ends of the period are included.
                if (d.tipo != tipo || d.fecha < desde || d.fecha > hasta) continue;
                // A null passing-on and an empty one both convert to an empty text, so both mean
                // the document still counts.
                if ((tipo == "Ticket" || tipo == "Alb") && !d.envio.toString().isEmpty()) continue;
                for (const Linea& l : d.lineas) {
                    if (!pasa(l.codigo, concepto, familia)) continue;
                    const double q = QString(l.cantidad).replace(',', '.').toDouble();
                    auto it = std::find_if(art.begin(), art.end(), [&l](const Fila& f) {
                        return f.codigo == l.codigo && f.concepto == l.concepto;
                    });
                    // An existing row takes any line, zeros included. A new row needs a quantity
                    // or an amount: 0 units for 3.50 makes one, 0 for 0 does not.
                    if (it != art.end()) {
                        it->cantidad += q;
                        it->importe += l.importe;
                    } else if (q != 0 || l.importe != 0) {
                        art << Fila{l.codigo, l.concepto, q, l.importe};
                    }
                }
                // Labour is not passed through pasa: the concept and family filters leave it
                // whole.
                for (const Obra& o : d.obras) {
                    auto it = std::find_if(mano.begin(), mano.end(), [&o](const Obra& m) { return m.nombre == o.nombre; });
                    if (it != mano.end()) {
                        it->horas += o.horas;
                        it->total += o.total;
                    } else if (o.horas != 0 || o.total != 0) {
                        mano << o;
                    }
                }
            }
        }
        creadas.clear();
        for (const Fila& f : art) creadas << f.codigo + "/" + f.concepto;
        // By quantity, the later-made first among equals.
        QList<int> orden;
        // The indexes start reversed and the sort is stable, so equals stay reversed. Rows created
        // with 5, 7 and 5 units list as the second, the third, then the first.
        for (int i = int(art.size()) - 1; i >= 0; --i) orden << i;
        std::stable_sort(orden.begin(), orden.end(), [&art](int a, int b) { return art[a].cantidad > art[b].cantidad; });
        // Twelve significant digits drop the trailing zeros, 2.50 giving "2.5", and hide the small
        // binary error that sums of decimals gather.
        auto numero = [](double v) { return QString::number(v, 'g', 12); };
        filas.clear();
        double unidades = 0, importes = 0;
        for (int k = 0; k < orden.size(); ++k) {
            const Fila& f = art[orden[k]];
            filas << QStringList{QString::number(k + 1), numero(f.cantidad), f.concepto, articulo(f.codigo).join("|"),
                                 QString::number(f.importe, 'f', 2)}
                         .join("|");
        }
        for (const Fila& f : art) {
            unidades += f.cantidad;
            importes += f.importe;
        }
        QList<int> ordenObra;
        for (int i = int(mano.size()) - 1; i >= 0; --i) ordenObra << i;
        std::stable_sort(ordenObra.begin(), ordenObra.end(), [&mano](int a, int b) { return mano[a].horas > mano[b].horas; });
        obras.clear();
        double h = 0, manoObra = 0;
        for (int k = 0; k < ordenObra.size(); ++k) {
            const Obra& o = mano[ordenObra[k]];
            obras << QStringList{QString::number(k + 1), numero(o.horas), o.nombre, QString::number(o.total, 'f', 2)}.join("|");
            h += o.horas;
            manoObra += o.total;
        }
        // Zero units blank the article amount and zero hours blank both labour boxes, yet the
        // grand total still adds the amounts behind them.
        totales = QStringList{numero(unidades), unidades == 0 ? "" : QString::number(importes, 'f', 2),
                              h == 0 ? "" : numero(h), h == 0 ? "" : QString::number(manoObra, 'f', 2),
                              QString::number(importes + manoObra, 'f', 2)};
    };

    Item("mnuEstArtsVends")->trigger();
    FrmEstArts& w = frmEstArts();
    ASSERT_TRUE(w.IsLoaded());
    struct Periodo {
        QDate desde, hasta;
        QString concepto, familia;
        // A minimum number of expected rows, so that a period cannot pass by comparing two empty
        // lists.
        int filas;   // at least
    };
    // Read before the first computation of the loop, because the listing made on opening already
    // moved the stripes on.
    int pintadas = w.Grid->Rows() - 1;   // the stripes run on from the rows painted before
    for (const Periodo& p : {Periodo{QDate(y, 2, 10), QDate(y, 11, 20), "", "", 30},
                             Periodo{QDate(y, 1, 1), QDate(y, 12, 31), "", "", 30},
                             Periodo{QDate(y, 1, 1), QDate(y, 12, 31), "ACEITE", "", 3},
                             Periodo{QDate(y, 3, 1), QDate(y, 9, 30), "aceite", "filt", 2},
                             Periodo{QDate(y, 5, 3), QDate(y, 5, 28), "", "", 10},
                             Periodo{QDate(y, 5, 3), QDate(y, 5, 28), "", "ACEITES", 1}}) {
        w.txtFechaIni->setText(p.desde.toString("dd/MM/yyyy"));
        w.txtFechaFin->setText(p.hasta.toString("dd/MM/yyyy"));
        w.concepto->setText(p.concepto);
        w.familia->setEditText(p.familia);
        w.Command1->click();
        QStringList filas, obras, creadas, totales;
        // The same period and filters that were typed go to the expected side; its technician and
        // party are left out because all these documents belong to Ana and Pepe and those boxes
        // stay empty.
        esperado(p.desde, p.hasta, p.concepto, p.familia, filas, obras, creadas, totales);
        const std::string periodo = (w.txtFechaIni->text() + " - " + w.txtFechaFin->text() + " " + p.concepto + "/" +
                                     p.familia).toStdString();
        ASSERT_GE(filas.size(), p.filas) << periodo;
        EXPECT_EQ(Filas(w.Grid), filas) << periodo;
        EXPECT_EQ(Filas(w.Grid2), obras) << periodo;
        EXPECT_EQ(Totales(w), totales) << periodo;
        QStringList hechas;
        for (const FrmEstArts::Articulo_Vendido& a : w.Articulos()) hechas << a.CBarras + "/" + a.Concepto;
        EXPECT_EQ(hechas, creadas) << periodo << ": rows in the order they were made";
        for (int r = 1; r < w.Grid->Rows(); ++r) {
            // Counting on from earlier listings, odd rows are white and even ones grey: with 5
            // painted before, row 1 is the sixth, so grey.
            const QColor fondo = (pintadas + r) % 2 == 1 ? QColor(Qt::white) : QColor(0xE0, 0xE0, 0xE0);
            ASSERT_EQ(w.Grid->item(r, 3)->background().color(), fondo) << periodo << " row " << r;
            ASSERT_EQ(w.Grid->item(r, 0)->background().style(), Qt::NoBrush) << "the row numbers are not painted";
        }
        // Added only after the check above, which needs the count as it stood before this listing.
        pintadas += w.Grid->Rows() - 1;
    }
}

TEST_F(ArticulosVendidos, KeysTheConceptLocatorAndAPeriodOverTwoYears) {
    // Sales lie in the first and third of three past years, with none in the middle. The period
    // typed below runs from the last day of one to the first day of the other, so it takes 1 + 2 =
    // 3 units for 80 + 160 = 240.00. Ana's invoice, one day later, stays out.
    const int y = hoy.year() - 3;
    Doc("Fact", QDate(y, 12, 31), 4, "", "Luis", QVariant(), {"BAT|1|Batería|80"});
    Doc("Fact", QDate(y + 2, 1, 1), 4, "", "Luis", QVariant(), {"BAT|2|Batería|160"});
    Doc("Fact", QDate(y + 2, 1, 2), 5, "", "Ana", QVariant(), {"BAT|4|Batería|320"});
    Item("mnuEstArtsVends")->trigger();
    FrmEstArts& w = frmEstArts();
    ASSERT_TRUE(Tiene(w.txtFechaIni)) << "the computation leaves the focus in the start box; "
                                      << (Foco() ? Foco()->objectName().toStdString() : "none");

    // The client typed, Enter walks to the start box (and computes, as Enter
    // released does anywhere); the period typed, Enter in the end box computes.
    w.cmbClientes->setFocus();
    QTest::keyClicks(Foco(), "Luis");
    QTest::keyClick(Foco(), Qt::Key_Return);
    ASSERT_TRUE(Tiene(w.txtFechaIni));
    // Selecting everything first makes the typed date replace the one in the box instead of being
    // added to it.
    QTest::keyClick(Foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Foco(), QString("31/12/%1").arg(y));
    QTest::keyClick(Foco(), Qt::Key_Tab);
    ASSERT_TRUE(Tiene(w.txtFechaFin));
    QTest::keyClick(Foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Foco(), QString("01/01/%1").arg(y + 2));
    QTest::keyClick(Foco(), Qt::Key_Return);
    EXPECT_EQ(Filas(w.Grid), QStringList({"1|3|Batería|VARTA|Eléctrico|Recambios Sur|240.00"}))
        << "the year between has no file";

    // An empty box: the message, the focus to the start box, nothing computed.
    w.txtFechaFin->clear();
    ui::Dialogs::ClearShown();
    QTest::keyClick(w.txtFechaFin, Qt::Key_Return);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Han de rellenarse las dos fechas.");
    EXPECT_TRUE(Tiene(w.txtFechaIni));
    // February has no 31st: both boxes are filled, so this gets past the first message and reaches
    // the second.
    w.txtFechaFin->setText("31/02/2024");
    w.Command1->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Alguna de las fechas no es válida.");
    // The header and the one row from before: a refused period leaves the last result in place.
    EXPECT_EQ(w.Grid->Rows(), 2);

    // The concept from the article locator, ordered by concept; the grids stay.
    w.Command5->click();
    FrmLocArts& loc = frmLocArts();
    ASSERT_TRUE(loc.IsLoaded());
    EXPECT_EQ(loc.Orden, "Concepto");
    EXPECT_EQ(loc.iMision, 4);
    // The row is looked up by its text because its position depends on the locator's ordering; -1
    // means it was not found, and the assert stops the test before selecting it.
    int fila = -1;
    for (int r = 1; r < loc.Grid()->Rows(); ++r)
        if (loc.Grid()->TextMatrix(r, 3) == "Filtro aceite") fila = r;
    ASSERT_GT(fila, 0);
    loc.Grid()->SetRow(fila);
    loc.Acepta_Articulo();
    EXPECT_FALSE(loc.IsLoaded());
    EXPECT_EQ(w.concepto->text(), "Filtro aceite");
    EXPECT_TRUE(Tiene(w.concepto));
    // The rows left are battery sales. Had the chosen concept been applied at once they would have
    // dropped out, so choosing an article only fills the box.
    EXPECT_EQ(w.Grid->Rows(), 2);

    QTest::keyClick(w.concepto, Qt::Key_Escape);
    EXPECT_FALSE(w.IsLoaded());
}

TEST_F(ArticulosVendidos, PrintsItsFiltersAndTotalsAndExportsTheArticlesOnly) {
    Mes();
    Item("mnuEstArtsVends")->trigger();
    FrmEstArts& w = frmEstArts();
    w.cmbClientes->setEditText("Luis");
    w.Command1->click();
    // The header and Luis's three rows: 5 pads, 2 of "Varios" and 1 filter.
    ASSERT_EQ(w.Grid->Rows(), 4);
    // Filters changed after computing are printed as they stand; the
    // technician never is.
    w.marca->setEditText("Bosch");
    w.cmbDependiente->setCurrentIndex(1);

    Impresora_De_Pruebas();
    // The recorder is installed after the test printer is chosen and before the print button is
    // pressed, so that the listing is drawn on it.
    print::Recorder& rec = print::UseRecorder();
    rec.Clear();
    w.Command26->click();
    ASSERT_EQ(rec.EndedDocuments(), 1);
    QStringList t;
    for (const QString& s : rec.Texts()) t << s.trimmed();
    const QString titulo = "Garvendo - Estadística de artículos vendidos - Pág. 1";
    EXPECT_EQ(t.count(titulo), 1);
    const int ini = t.indexOf("Fecha Inicial:");
    ASSERT_GE(ini, 0);
    // Each filter prints as a caption followed by its value, in this order. "Bosch" appears
    // although the listed rows were computed without it.
    EXPECT_EQ(t.mid(ini, 8), QStringList({"Fecha Inicial:", w.txtFechaIni->text(), "Fecha Final:",
                                          w.txtFechaFin->text(), "Cliente:", "Luis", "Marca:", "Bosch"}));
    EXPECT_FALSE(t.contains("Pepe"));
    EXPECT_FALSE(t.contains("Cambio aceite")) << "the labour table is not printed";
    ASSERT_GE(t.size(), 3);
    // 5 + 2 + 1 = 8 units and 50 + 6 + 10 = 66.00 of articles. The last total adds the 20.00 of
    // labour, 86.00, even though the labour table itself is not printed.
    EXPECT_EQ(t.mid(t.size() - 3), QStringList({"Unidades Vendidas:8", "Total Artículos: 66.00", "Total: 86.00"}));
    const print::Drawn* total = rec.FindText("Total: 86.00");
    const print::Drawn* unidades = rec.FindText("Unidades Vendidas:8");
    ASSERT_TRUE(total && unidades);
    EXPECT_EQ(total->y1, unidades->y1) << "one line";

    // Without a workbook program: no message of its own, the articles only.
    QFile bloqueo(PathOf("bloqueo"));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    sheet::SetFolder(PathOf("bloqueo"));
    ui::Dialogs::ClearShown();
    // The answer is queued before the button is pressed because the dialog is modal: the click
    // below does not return until the dialog has been dealt with.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QLineEdit>("txtFile")->setText("arts.csv");
        f.Ctl<QPushButton>("Command1")->click();
    });
    w.Command3->click();
    QStringList mensajes;
    for (const ui::ShownMessage& m : ui::Dialogs::Shown()) mensajes << m.prompt;
    EXPECT_EQ(mensajes.filter("Excel").size(), 0) << mensajes.join(" | ").toStdString();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "La exportación concluyó con éxito.");
    // The dialog was given a bare name, so the file is expected in the program's folder.
    QFile csv(files::ProgramFolder() + "/arts.csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList filas = QString::fromUtf8(csv.readAll()).split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts);
    ASSERT_EQ(filas.size(), 4);
    EXPECT_TRUE(filas[0].contains("Cantidad,Concepto,Marca,Familia,Proveedor,Tot. B.Imp.,")) << filas[0].toStdString();
    // These are two cells, row number 1 and quantity 5, not the number 1.5 with a comma.
    EXPECT_TRUE(filas[1].startsWith("1,5,Pastillas,")) << filas[1].toStdString();
}

}  // namespace
