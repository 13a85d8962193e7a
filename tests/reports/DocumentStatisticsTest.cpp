// Document statistics: article lines per code or brand, labour per name,
// optionally per party, ordered, totalled, printed and exported.
#include "ReportsFixture.h"

#include "platform/print/Printer.h"
#include "platform/ui/Grid.h"
#include "reports/frmEst.h"
#include "reports/frmReps.h"
#include "shell/mdDiseno_Submenus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Tests write documents straight into the data files with Doc, run the statistics window, and read
// it back through Filas and Totales, so expectations are plain text compared exactly, decimals
// included.
class Estadistica : public Informes {
protected:
    // The base set-up goes first. Several tests end with the window still open, and frmEst() hands
    // the same window to the next caller, so it is handed over here to be closed afterwards.
    void SetUp() override {
        Informes::SetUp();
        Cierra_Despues({&frmEst()});
    }
    // Taken once per test, so documents and expected dates agree within it.
    const QDate hoy = QDate::currentDate();
    // On the first of a month this equals hoy. Tests using both still hold, since either date lies
    // in the current month; the day before dia is the nearest date outside it.
    const QDate dia = QDate(hoy.year(), hoy.month(), 1);
    // A document with its article lines ("code|qty|concept|amount") and its
    // labour lines ("name|hours|amount").
    void Doc(const QString& tipo, const QDate& fecha, int numero, const QString& serie, const QString& cliente,
             const QStringList& arts, const QStringList& obra = {}, const QVariant& envio = QVariant(),
             const QString& tecnico = "Luis") {
        // The date picks the data file that receives the document and its lines, so documents of
        // different years land in different files.
        const QString f = Ano(fecha);
        // The default envio is an invalid QVariant and is stored as Null, while "" is stored as an
        // empty text. The not-invoiced test relies on that difference.
        Sql(f, "INSERT INTO Gral" + tipo + " (Numero, Serie, Fecha, Cliente, Tecnico, Envio) VALUES (?, ?, ?, ?, ?, ?)",
            {numero, serie, fecha, cliente, tecnico, envio});
        for (const QString& l : arts) {
            const QStringList p = l.split('|');
            // An empty code is stored as Null. Quantity and amount are bound as text, so "1,5"
            // reaches the table with its comma, and the one amount fills both TotalMon columns.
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
    // Row 0 holds the column headings and is skipped, so a grid without results gives an empty
    // list. The columns are position, units or hours, text and amount.
    static QStringList Filas(ui::Grid* g) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, 0) + "|" + g->TextMatrix(r, 1) + "|" + g->TextMatrix(r, 2) + "|" +
                       g->TextMatrix(r, 3);
        return out;
    }
    // In order: article units, article amount, hours, labour amount and the sum of both amounts.
    static QStringList Totales(FrmEst& w) {
        return {w.lblUnidades->text(), w.lblMedia->text(), w.Label11->text(), w.Label8->text(), w.lblTotal->text()};
    }
};

// F1 adds up 1.5 + 0.5 + 100 = 102 units and 10 + 4 + 1000 = 1014.00, keeping the concept of its
// first line. The two lines without code make 3 units and 6.00 under "Varios", also the first
// concept met.
TEST_F(Estadistica, InvoicesOfTheMonthSummedPerCodeAndLabourPerNameFromTheMenu) {
    Doc("Fact", dia, 1, "A", "Talleres Ruiz",
        {"F1|1,5|Filtro|10", "P2|3|Pastilla|30", "|1|Varios|5", "Z|0|Solo precio|7", "N|0|Nada|0"},
        {"Cambio aceite|0.5|20", "Revisión|1|40"});
    Doc("Fact", hoy, 2, "A", "Talleres Ruiz", {"F1|0.5|Filtro otro|4", "|2|Sin código|1"}, {"Cambio aceite|1|40"});
    // The same number in another series: its lines are its own.
    Doc("Fact", hoy, 1, "B", "Otro", {"F1|100|Serie B|1000"});
    // One day before the period: if it were counted, F1 would show 109 units instead of 102.
    Doc("Fact", dia.addDays(-1), 9, "", "Antes", {"F1|7|Fuera|70"});
    // The client with a Null name must not reach the list, hence two entries below, and Alba comes
    // before Zeta although its code is higher.
    Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre) VALUES (1, 'Zeta'), (2, 'Alba'), (3, NULL)");

    // Opening from the menu already computes the current month. Command1 is not clicked in this
    // test, yet the grids are read right away.
    Item("mnuEstFact")->trigger();
    FrmEst& w = frmEst();
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.Caption(), "Estadística de Facturas");
    EXPECT_EQ(w.Nombre_Form, "Fact");
    EXPECT_EQ(w.Label3->text(), "&Cliente:");
    ASSERT_EQ(w.cmbClientes->count(), 2);
    EXPECT_EQ(w.cmbClientes->itemText(0), "Alba");
    EXPECT_EQ(w.txtFechaIni->text(), "01/" + hoy.toString("MM/yyyy"));
    EXPECT_TRUE(w.optCantidad->isChecked());

    // Varios and Pastilla tie at 3 units; the lines without code were first met after P2, so
    // Varios goes ahead.
    EXPECT_EQ(Filas(w.Grid), QStringList({"1|102|Filtro|1014.00", "2|3|Varios|6.00", "3|3|Pastilla|30.00",
                                          "4|0|Solo precio|7.00"}))
        << "each document's own lines (1,5 reads 1.5); by quantity, ties latest first; a price-only line keeps "
           "its amount; a line with both zero is left out; lines without code share one row";
    EXPECT_EQ(Filas(w.Grid2), QStringList({"1|1.5|Cambio aceite|60.00", "2|1|Revisión|40.00"}));
    // Units 102 + 3 + 3 + 0 = 108; amounts 1014 + 6 + 30 + 7 = 1057; labour 60 + 40 = 100;
    // together 1157.
    EXPECT_EQ(Totales(w), QStringList({"108", "1057.00", "2.5", "100.00", "1157.00"}));

    // Concept order re-lists without reading the files again.
    QFile::remove(Basico::Ruta_Fichero(yearly::FileName(hoy.year())));
    // With the year's file deleted just before, unchanged sums can only come from what the first
    // run kept in memory.
    w.optConcepto->click();
    // The first column is the place in the list, so it is numbered anew after sorting and does not
    // travel with the article.
    EXPECT_EQ(Filas(w.Grid), QStringList({"1|102|Filtro|1014.00", "2|3|Pastilla|30.00", "3|0|Solo precio|7.00",
                                          "4|3|Varios|6.00"}));
    EXPECT_EQ(Filas(w.Grid2), QStringList({"1|1.5|Cambio aceite|60.00", "2|1|Revisión|40.00"}))
        << "the labour keeps its order";
    EXPECT_EQ(Totales(w), QStringList({"108", "1057.00", "2.5", "100.00", "1157.00"}));
}

// A and C tie at 5 units and C was entered later, so "zeta" precedes "Zeta". By concept, the
// character codes decide: Z (0x5A), a (0x61), z (0x7A), Á (0xC1), so capitals go before small
// letters and accented ones last.
TEST_F(Estadistica, OrdersTiesByLatestFirstAndTextsByCharacterCode) {
    // A month of last year keeps the document out of the period computed on opening, so the lists
    // depend on the dates typed below.
    const int y = hoy.year() - 1;
    Doc("Ticket", QDate(y, 3, 1), 1, "", "", {"A|5|Zeta|1", "B|3|abc|1", "C|5|zeta|1", "D|1|Ángulo|1"});
    frmEst().Abre("", "Ticket", "Estadística de Tickets");
    FrmEst& w = frmEst();
    w.txtFechaIni->setText(QString("01/03/%1").arg(y));
    w.txtFechaFin->setText(QString("31/03/%1").arg(y));
    w.Command1->click();
    QStringList conceptos;
    for (int r = 1; r < w.Grid->Rows(); ++r) conceptos << w.Grid->TextMatrix(r, 2);
    EXPECT_EQ(conceptos, QStringList({"zeta", "Zeta", "abc", "Ángulo"}));
    w.optConcepto->click();
    conceptos.clear();
    for (int r = 1; r < w.Grid->Rows(); ++r) conceptos << w.Grid->TextMatrix(r, 2);
    EXPECT_EQ(conceptos, QStringList({"Zeta", "abc", "zeta", "Ángulo"}));
}

// Each document has a different power of two as its quantity, so the total tells exactly which
// ones were counted: 28 = 4 + 8 + 16. The lower-case "fact3" is left out like "Fact12", so the
// link is compared without regard to case.
TEST_F(Estadistica, NotInvoicedLeavesOutDocumentsPassedOnToAnInvoiceAcrossTwoYears) {
    const int y = hoy.year() - 1;
    Doc("Alb", QDate(y - 1, 12, 31), 1, "", "Ana", {"A|1|Uno|1"}, {}, "Fact12");
    Doc("Alb", QDate(y - 1, 12, 30), 2, "", "Ana", {"A|2|Uno|1"}, {}, "fact3");
    Doc("Alb", QDate(y - 1, 12, 29), 3, "", "Ana", {"A|4|Uno|1"}, {}, "Alb7");
    Doc("Alb", QDate(y, 1, 1), 4, "", "Ana", {"A|8|Uno|1"}, {}, "");
    Doc("Alb", QDate(y, 1, 2), 5, "", "Ana", {"A|16|Uno|1"});
    // Another client, left out by the name typed below; counting it would give 60.
    Doc("Alb", QDate(y, 1, 3), 6, "", "Pepe", {"A|32|Uno|1"});
    frmEst().Abre("F", "Alb", "Estadística de Albaranes sin Facturar");
    FrmEst& w = frmEst();
    // The period crosses New Year, so a single run has to add up lines from two yearly files.
    w.txtFechaIni->setText(QString("01/12/%1").arg(y - 1));
    w.txtFechaFin->setText(QString("31/01/%1").arg(y));
    w.cmbClientes->setEditText("Ana");
    w.Command1->click();
    EXPECT_EQ(w.lblUnidades->text(), "28") << "Alb7, empty and Null links count; F links do not";

    // The same menu entry for every document: the window is prepared again.
    frmEst().Abre("", "Alb", "Estadística de Todos los Albaranes");
    EXPECT_EQ(w.Caption(), "Estadística de Todos los Albaranes");
    // The "Ana" typed earlier is gone even though the window was never closed in between.
    EXPECT_EQ(w.cmbClientes->currentText(), "");
}

// Grouping uses the brand from Arts, not the concept on the line. Breaking down by supplier starts
// from the Proveedores table, so a document whose supplier is not there contributes nothing.
TEST_F(Estadistica, PurchasesBreakDownBySupplierAndGroupByBrand) {
    Sql("Ventas.mdb", "INSERT INTO Proveedores (Codigo, Proveedor) VALUES (1, 'Recambios Sur'), (2, 'Aceites Norte'), "
                      "(3, 'Sin compras')");
    // F1 and F2 share a brand and must merge into one row; X has none and goes to a row with an
    // empty text.
    Sql("Ventas.mdb", "INSERT INTO Arts (CBarras, Concepto, Marca) VALUES ('F1', 'Filtro', 'Bosch'), "
                      "('F2', 'Filtro 2', 'Bosch'), ('X', 'Otro', NULL)");
    Doc("Compras", hoy, 1, "", "Recambios Sur", {"F1|2|Filtro|10", "F2|1|Filtro 2|5", "X|1|Otro|3"});
    // The sale and the "Abono" cancel out in money but not in units, giving 2 units for 0.00.
    // "Portes" likewise has an hour without an amount and still gets its row.
    Doc("Compras", hoy, 2, "", "Aceites Norte", {"F1|1|Filtro|4", "F1|1|Abono|-4"}, {"Portes|1|0"});
    Doc("Compras", hoy, 3, "", "Desconocido", {"F1|50|Filtro|500"});

    Item("mnuEstComProv")->trigger();
    FrmEst& w = frmEst();
    EXPECT_EQ(w.Caption(), "Estadísticas de Compras");
    EXPECT_EQ(w.Label3->text(), "&Proveedor:");
    EXPECT_EQ(w.Label7->text(), "Unidades Compradas: ");
    EXPECT_EQ(w.chDesglose->text(), "&Desglosar por proveedores:");
    EXPECT_EQ(w.cmbClientes->itemText(0), "Aceites Norte");

    w.chDesglose->setChecked(true);
    w.chAgrupa->setChecked(true);
    w.Command1->click();
    // A heading row has no position and carries its party's sums; positions restart at 1 below it.
    // For Recambios Sur, Bosch is 2 + 1 = 3 units and 10 + 5 = 15.00, and X adds 1 unit and 3.00,
    // so the heading shows 4 and 18.00.
    EXPECT_EQ(Filas(w.Grid), QStringList({"|2|Aceites Norte|0.00", "1|2|Bosch|0.00", "|4|Recambios Sur|18.00",
                                          "1|3|Bosch|15.00", "2|1||3.00"}))
        << "a party adding up to 0 keeps its heading; one without documents has none; unknown parties are out";
    // Recambios Sur has no labour, so it gets no heading in this table although it has one among
    // the articles.
    EXPECT_EQ(Filas(w.Grid2), QStringList({"|1|Aceites Norte|0.00", "1|1|Portes|0.00"}));
    // Units are 2 + 4 = 6: heading rows repeat their block's sums and must not be added again.
    EXPECT_EQ(Totales(w), QStringList({"6", "18.00", "1", "0.00", "18.00"}));

    // Reordering a broken-down result keeps every party's block.
    w.optConcepto->click();
    // Only the rows inside a block move. Sorting goes by the brand shown, and the empty one comes
    // before "Bosch".
    EXPECT_EQ(Filas(w.Grid), QStringList({"|2|Aceites Norte|0.00", "1|2|Bosch|0.00", "|4|Recambios Sur|18.00",
                                          "1|1||3.00", "2|3|Bosch|15.00"}));
}

// Broken down by client, each client's heading row prints shaded, as the
// screen paints it, and the article rows under it stay plain; a heading
// never stands alone at a page's foot.
TEST_F(Estadistica, ClientHeadingsPrintShadedAsOnScreenAndKeepTheirFirstRow) {
    QStringList muchas;
    // Forty lines per client make the print long enough for headings to fall at different heights.
    for (int i = 0; i < 40; ++i) muchas << QString("C%1|1|Artículo %1|2").arg(i);
    int numero = 0;
    for (const char* c : {"Ana", "Berta", "Carmen"}) Doc("Fact", hoy, ++numero, "", c, muchas);
    Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre) VALUES (1, 'Ana'), (2, 'Berta'), (3, 'Carmen')");
    frmEst().Abre("", "Fact", "Estadística de Facturas");
    FrmEst& w = frmEst();
    w.chDesglose->setChecked(true);
    w.Command1->click();
    // One row of column headings, then 3 blocks of a client heading and 40 articles: 1 + 3 × 41 =
    // 124.
    ASSERT_EQ(w.Grid->Rows(), 1 + 3 * 41);

    Impresora_De_Pruebas();
    // The recorder has to be in place before the print button is clicked, as the checks read what
    // was drawn from it.
    print::Recorder& rec = print::UseRecorder();
    w.Command26->click();
    ASSERT_EQ(rec.EndedDocuments(), 1);
    int encabezados = 0;
    for (const char* c : {"Ana", "Berta", "Carmen"}) {
        const print::Drawn* t = rec.FindText(c);
        ASSERT_NE(t, nullptr) << c;
        bool sombreada = false;
        // A heading counts as shaded when a filled box on its page encloses the text on its four
        // sides; a box that merely touches it does not.
        for (const print::Drawn& d : rec.Items())
            sombreada |= d.kind == print::Drawn::Kind::Box && d.filled && d.page == t->page && d.y1 <= t->y1 &&
                         d.y2 >= t->y2 && d.x1 <= t->x1 && d.x2 >= t->x2;
        EXPECT_TRUE(sombreada) << c << " prints as a heading";
        encabezados += sombreada;
        // The first article of the client stands on the same page.
        bool debajo = false;
        // Vertical positions grow down the page, so a y1 beyond the heading's y2 means below it.
        for (const print::Drawn& d : rec.Items())
            debajo |= d.kind == print::Drawn::Kind::Text && d.page == t->page && d.y1 > t->y2 &&
                      d.text.startsWith("Artículo");
        EXPECT_TRUE(debajo) << c;
    }
    EXPECT_EQ(encabezados, 3);
    const print::Drawn* articulo = rec.FindText("Artículo 7");
    ASSERT_NE(articulo, nullptr);
    // Only the vertical extent is compared here, so a filled box over just part of the row's width
    // fails as well.
    for (const print::Drawn& d : rec.Items())
        EXPECT_FALSE(d.kind == print::Drawn::Kind::Box && d.filled && d.page == articulo->page &&
                     d.y1 <= articulo->y1 && d.y2 >= articulo->y2)
            << "an article row stays plain";
}

// The labour table under the articles, per client: wherever it starts on
// the page, a client's heading never stands at a page's foot without its
// first row, and headings are shaded dark enough to print.
TEST_F(Estadistica, TheLabourTableKeepsEachClientHeadingWithItsFirstRowInAShadeThatPrints) {
    Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre) VALUES (1, 'Ana'), (2, 'Berta')");
    Impresora_De_Pruebas();
    frmEst().Abre("", "Fact", "Estadística de Facturas");
    FrmEst& w = frmEst();
    w.chDesglose->setChecked(true);
    // More articles each time: the labour table starts a little lower on
    // the page, down past its foot.
    int numero = 0;
    QStringList solas;
    // Each pass adds one invoice with a new article, so the article table grows by a row while the
    // labour stays as the first pass left it. Forty starting heights are tried, one print each.
    for (int articulos = 1; articulos <= 40; ++articulos) {
        Doc("Fact", hoy, ++numero, "", "Ana", {QString("A%1|1|Artículo %1|2").arg(articulos)},
            articulos == 1 ? QStringList{"Obra de Ana|1|30"} : QStringList{});
        // Berta has labour but no article lines, so her labour block follows Ana's without adding
        // article rows.
        if (articulos == 1) Doc("Fact", hoy, ++numero, "", "Berta", {}, {"Obra de Berta|2|60"});
        w.Command1->click();
        // A fresh recorder for each pass keeps earlier prints out of the searches and lets the
        // count of ended documents be 1 each time.
        print::Recorder& rec = print::UseRecorder();
        w.Command26->click();
        ASSERT_EQ(rec.EndedDocuments(), 1);
        for (const char* c : {"Ana", "Berta"}) {
            // The client's labour heading: the last shaded row holding its name.
            const print::Drawn* cabecera = nullptr;
            // A client's name can also head a block of the article table, which is printed first,
            // so the last exact match is the one in the labour table. "Obra de Ana" does not
            // match, as the whole text is compared.
            for (const print::Drawn& d : rec.Items())
                if (d.kind == print::Drawn::Kind::Text && d.text == c) cabecera = &d;
            ASSERT_NE(cabecera, nullptr) << c;
            const QString obra = QString("Obra de ") + c;
            const print::Drawn* fila = rec.FindText(obra);
            ASSERT_NE(fila, nullptr) << obra.toStdString();
            // Collected instead of asserted, so a failure lists the article counts at which a
            // heading was parted from its row.
            if (fila->page != cabecera->page)
                solas << QString("%1 artículos: %2 en la página %3, su fila en la %4")
                             .arg(articulos).arg(c).arg(cabecera->page).arg(fila->page);
            // 0 is black and 255 white in qGray, so the limit 0xD0 (208) demands a shade at least
            // that dark.
            for (const print::Drawn& d : rec.Items())
                if (d.kind == print::Drawn::Kind::Box && d.filled && d.page == cabecera->page &&
                    d.y1 <= cabecera->y1 && d.y2 >= cabecera->y2 && d.x1 <= cabecera->x1 && d.x2 >= cabecera->x2)
                    EXPECT_LE(qGray(d.fillColor.rgb()), 0xD0) << c << " shaded too faintly to print";
        }
    }
    EXPECT_TRUE(solas.isEmpty()) << solas.join("\n").toStdString();
}

// A rejected period must give a single message and leave the figures alone, whereas a reversed one
// is accepted and simply yields empty tables.
TEST_F(Estadistica, PeriodChecksAndKeysAsTheUserMeetsThem) {
    frmEst().Abre("", "Reps", "Estadística de Todas las Reparaciones");
    FrmEst& w = frmEst();
    // Added after the window opened, so the opening run did not see it and the units still read 0
    // until a valid period is computed.
    Doc("Reps", hoy, 1, "", "Ana", {"A|1|Uno|1"});

    struct Caso { const char* ini; const char* fin; const char* mensaje; };
    // A missing date has its own message. A day that is not in the calendar, such as 31 February,
    // gets the same one as text that is no date.
    const Caso casos[] = {
        {"01/01/2024", "", "Han de rellenarse las dos fechas."},
        {"31/02/2024", "01/03/2024", "Alguna de las fechas no es válida."},
        {"01/01/2024", "ayer", "Alguna de las fechas no es válida."},
    };
    for (const Caso& c : casos) {
        // Cleared for each case, so the last prompt and the count of one belong to this Enter
        // alone.
        ui::Dialogs::ClearShown();
        w.txtFechaIni->setText(c.ini);
        w.txtFechaFin->setText(c.fin);
        w.txtFechaFin->setFocus();
        Tecla(w.txtFechaFin, Qt::Key_Return);
        EXPECT_EQ(ui::Dialogs::LastPrompt(), c.mensaje) << c.ini << " " << c.fin;
        EXPECT_EQ(ui::Dialogs::Shown().size(), 1u) << "one message per Enter";
        EXPECT_EQ(w.lblUnidades->text(), "0") << "nothing computed";
    }

    // Enter in the start box moves on to the end box and computes.
    ui::Dialogs::ClearShown();
    w.txtFechaIni->setText("01/" + hoy.toString("MM/yyyy"));
    w.txtFechaFin->setText(hoy.toString("dd/MM/yyyy"));
    w.txtFechaIni->setFocus();
    Tecla(w.txtFechaIni, Qt::Key_Return);
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
    EXPECT_EQ(w.lblUnidades->text(), "1");

    // A start after the end passes the check and finds nothing.
    w.txtFechaIni->setText(hoy.toString("dd/MM/yyyy"));
    w.txtFechaFin->setText(hoy.addDays(-1).toString("dd/MM/yyyy"));
    w.Command1->click();
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
    // The run before this one found a unit, so an empty grid also shows that old rows are removed.
    EXPECT_EQ(Filas(w.Grid), QStringList());
    // Without labour its two labels are blank, while the article and grand totals show zeros.
    EXPECT_EQ(Totales(w), QStringList({"0", "0.00", "", "", "0.00"}));

    // Escape is sent to the technician box, not the window itself, and still closes the window.
    Tecla(w.cmbTecnico, Qt::Key_Escape);
    EXPECT_FALSE(w.IsLoaded());
}

TEST_F(Estadistica, PrintsBothTablesUnderOnePageCountAndExportsTheArticles) {
    QStringList muchas;
    // Seventy articles of 1 unit at 2 each give 70 units and 140.00; with the 50 of labour the
    // grand total is 190.00. That many rows also force a second page.
    for (int i = 0; i < 70; ++i) muchas << QString("C%1|1|Artículo %1|2").arg(i);
    Doc("Fact", hoy, 1, "", "Ana", muchas, {"Revisión|2|50"});
    Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre) VALUES (1, 'Ana')");
    frmEst().Abre("", "Fact", "Estadística de Facturas");
    FrmEst& w = frmEst();
    w.cmbClientes->setEditText("Ana");
    w.Command1->click();
    ASSERT_EQ(w.Grid->Rows(), 71);

    Impresora_De_Pruebas();
    print::Recorder& rec = print::UseRecorder();
    w.Command26->click();
    ASSERT_EQ(rec.EndedDocuments(), 1);
    ASSERT_GE(rec.Pages(), 2);
    const QString titulo = "Garvendo - Estadística de Facturas - Pág. ";
    EXPECT_EQ(rec.Texts(1).count(titulo + "1"), 1) << "no date in this title";
    // Texts are gathered from the whole print because the totals and the labour table may fall on
    // any page; trimming drops the padding around them.
    QStringList todo;
    for (int p = 1; p <= rec.Pages(); ++p)
        for (const QString& t : rec.Texts(p)) todo << t.trimmed();
    EXPECT_TRUE(todo.contains(titulo + "2"));
    // Whole texts are compared, so the spacing after each colon is part of what is expected.
    for (const char* s : {"Fecha Inicial:", "Fecha Final:", "Cliente:", "Ana", "Unidades Vendidas:70",
                          "Total Artículos: 140.00", "Horas trabajadas: 2", "Total Mano Obra:50.00",
                          "T O T A L :190.00", "Revisión"})
        EXPECT_TRUE(todo.contains(s)) << s;

    // The article table goes to a workbook; the labour table never does.
    w.Command3->click();
    EXPECT_FALSE(QDir(Folder()).entryList({"*.xlsx"}).isEmpty());
}

}  // namespace

namespace {

TEST_F(Estadistica, OneRunAtATimeAndClosingDuringARunEndsIt) {
    Doc("Fact", hoy, 1, "", "Ana", {"A|1|Uno|1"});
    frmEst().Abre("", "Fact", "Estadística de Facturas");
    FrmEst& w = frmEst();
    // A second click while the run lets events through is refused.
    int corridas = 0;
    // A zero timer fires only when events are processed, so this code runs inside the click below,
    // in the middle of the run. The nested click has to return without starting another.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(frmEst().Calculando());
        frmEst().Command1->click();
        ++corridas;
    });
    w.Command1->click();
    // Would be 0 if the run never let events through, and the checks inside the timer would then
    // have been skipped unnoticed.
    EXPECT_EQ(corridas, 1);
    // The running mark must be cleared at the end, or later clicks would be refused too.
    EXPECT_FALSE(w.Calculando());
    EXPECT_EQ(w.lblUnidades->text(), "1");

    // Closed while it runs: the run stops and the window is gone.
    QTimer::singleShot(0, [] { frmEst().Close(); });
    w.Command1->click();
    // The reference is still usable after closing; only the loaded state changes.
    EXPECT_FALSE(w.IsLoaded());
    frmEst().Abre("", "Fact", "Estadística de Facturas");
    EXPECT_EQ(w.lblUnidades->text(), "1") << "a new opening runs again";
}

TEST_F(Estadistica, TheModernMenuItemsOpenTheirKindAndTheRepairsList) {
    // The last menu item opens this second window, so it needs closing as well.
    Cierra_Despues({&frmReps()});
    struct Caso { int codigo; const char* tipo; const char* envio; const char* caption; };
    const Caso casos[] = {
        {1055, "Ticket", "", "Estadística de Tickets"},
        {1041, "Fact", "", "Estadística de Facturas"},
        {1043, "Alb", "F", "Estadística de Albaranes sin Facturar"},
        {1045, "Reps", "F", "Estadística de Reparaciones sin Facturar"},
        {1046, "Compras", "", "Estadísticas de Compras"},
    };
    // The window stays open from one code to the next, so each pass also checks that an open
    // window takes on the new type, link filter and caption.
    for (const Caso& c : casos) {
        EXPECT_TRUE(mdDiseno::Submenu_Disponible(c.codigo)) << c.codigo;
        mdDiseno::Ejecuta_Submenu(c.codigo);
        ASSERT_TRUE(frmEst().IsLoaded()) << c.codigo;
        EXPECT_EQ(frmEst().Nombre_Form, c.tipo);
        EXPECT_EQ(frmEst().Tipo_Envio, c.envio);
        EXPECT_EQ(frmEst().Caption(), c.caption);
    }
    mdDiseno::Ejecuta_Submenu(1053);
    EXPECT_TRUE(frmReps().IsLoaded());
}

}  // namespace
