// The report of taxes charged and borne: sales and purchase invoices of a
// period, series and party, with base, tax and surcharge; broken down by
// rate when the tax table holds several; printed as two landscape jobs and
// exported as two tables.
#include "ReportsFixture.h"

#include "common/frmFileOpen.h"
#include "data/ValoresDefecto.h"
#include "platform/print/Printer.h"
#include "platform/sheet/Sheet.h"
#include "platform/ui/Grid.h"
#include "reports/frmInfImp.h"
#include "shell/mdDiseno.h"

#include <QElapsedTimer>

#include <cstdio>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// Writes invoices, their lines and their works into yearly files, lists them in the tax window and
// compares both grids, the labels, the printed jobs and the exported files with amounts worked out
// by hand. The rate table decides the layout: with one rate, tax comes from the invoice's own
// percentage and the totals go to labels; with several, it comes from the lines and works, and
// each year closes with a totals row inside the grid. Sales and purchases take the same path into
// two separate grids. Rates and series are set up before the window opens, and a new listing picks
// up later changes to the rates.
class InformeImpuestos : public Informes {
protected:
    // The window is handed to the fixture so that a test that stops halfway still has it closed
    // before the main window goes down.
    void SetUp() override {
        Informes::SetUp();
        Cierra_Despues({&frmInfImp()});
    }
    // Replaces the whole table, with the default rate marked for both sales and purchases. Tasa2
    // is 0 on each row, so the surcharge percentages expected in the headings, such as 5.2 for 21,
    // don't come from that column.
    void Tasas(std::initializer_list<double> tasas, double defecto) {
        Sql("Ventas.mdb", "DELETE FROM Tasas_Imp");
        for (double t : tasas)
            Sql("Ventas.mdb", "INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (?, 0, ?, ?)",
                {t, t == defecto ? 1 : 0, t == defecto ? 1 : 0});
    }
    // Iva and RecEq are percentages, not amounts: 200.00 with 21 gives 42.00 of tax. The party
    // goes into Cliente for purchases too, and the tax number is "B" plus the invoice number,
    // which makes it easy to find in a grid or printout. A null rate is allowed and differs from
    // 0.
    void Factura(const QString& tipo, const QDate& fecha, int numero, const QString& serie, const QString& parte,
                 const QVariant& importe, const QVariant& iva, const QVariant& recargo = 0.0) {
        Sql(Ano(fecha),
            "INSERT INTO Gral" + tipo +
                " (Numero, Serie, Fecha, Cliente, DNI, Importe, Iva, RecEq) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {numero, serie, fecha, parte, "B" + QString::number(numero), importe, iva, recargo});
    }
    // The line's total is passed as text, and the same value goes into both currency columns.
    // Number and series tie the line to its invoice, so both must match those given to Factura,
    // and the year selects the file.
    void Linea(const QString& tipo, int ano, int numero, const QString& serie, const QString& total, const QVariant& tasa) {
        Sql(Ano(QDate(ano, 1, 1)), "INSERT INTO Det" + tipo + " (Numero, Serie, TotalMon1, TotalMon2, Tasa) VALUES (?, ?, ?, ?, ?)",
            {numero, serie, total, total, tasa});
    }
    // Works carry a numeric total and a rate of their own; the listing adds them to the lines of
    // the same rate.
    void Obra(const QString& tipo, int ano, int numero, const QString& serie, double total, const QVariant& tasa) {
        Sql(Ano(QDate(ano, 1, 1)), "INSERT INTO Obra" + tipo + " (Numero, Serie, Total, Tasa) VALUES (?, ?, ?, ?)",
            {numero, serie, total, tasa});
    }
    // Column 0 and the heading row are left out. The default of 7 covers the document columns, and
    // 16 reaches the last one of three rates. An empty row of n cells reads as n - 1 bars, hence
    // "||||||" for 7 cells.
    static QStringList Filas(ui::Grid* g, int hasta = 7) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList c;
            for (int k = 1; k <= hasta && k < g->Cols(); ++k) c << g->TextMatrix(r, k);
            out << c.join("|");
        }
        return out;
    }
    static QString Totales(QLabel* a, QLabel* b, QLabel* c) { return a->text() + "|" + b->text() + "|" + c->text(); }
    static void Periodo(FrmInfImp& w, const QString& ini, const QString& fin) {
        w.txtFechaIni->setText(ini);
        w.txtFechaFin->setText(fin);
    }
};

TEST_F(InformeImpuestos, OpensFromTheMenuOnTheCurrentMonthAsWideAsTheMainWindowAndClosingReloadsTheTaxes) {
    const QDate hoy = QDate::currentDate();
    const QDate primero(hoy.year(), hoy.month(), 1);
    // Invoices on the first of the month and on the day before it check the start of the default
    // period whatever day the test runs. In January the second one falls in the previous year's
    // file.
    Factura("Fact", primero, 1, "", "Talleres O'Donnell", 100.0, 21.0, 5.2);
    Factura("Fact", primero.addDays(-1), 2, "", "Mes anterior", 50.0, 21.0);
    Factura("Compras", hoy, 7, "", "Recambios Sur", 200.0, 21.0);
    // The doubled quote is SQL's way of writing one apostrophe, so the client is stored with the
    // same name as the invoice above.
    Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'Talleres O''Donnell'), ('2', NULL)");
    Sql("Ventas.mdb", "INSERT INTO Proveedores (Codigo, Proveedor) VALUES ('1', 'Recambios Sur')");

    // The main window has settled its panels.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    Item("mnuImpRep")->trigger();
    FrmInfImp& w = frmInfImp();
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.Caption(), "Impuestos Repercutidos y Soportados");
    EXPECT_EQ(w.txtFechaIni->text(), "01/" + hoy.toString("MM/yyyy"));
    EXPECT_EQ(w.txtFechaFin->text(), hoy.toString("dd/MM/yyyy"));
    // The width is compared with the area inside the main window, which is why pending events are
    // processed before the window opens.
    EXPECT_EQ(w.Frame()->width(), MDIPrinc().MainWindow()->findChild<QMdiArea*>()->viewport()->width());
    EXPECT_EQ(w.cmbCliente->count(), 1) << "a client without a name is not listed";
    EXPECT_EQ(w.cmbCliente->currentText(), "");
    EXPECT_EQ(w.cmbProveedor->itemText(0), "Recambios Sur");
    EXPECT_TRUE(w.cmbSerie->isHidden()) << "one series only: the list is hidden";
    EXPECT_EQ(w.Grid1->TextMatrix(0, 3), "Cliente");
    EXPECT_EQ(w.Grid2->TextMatrix(0, 3), "Proveedor");
    EXPECT_EQ(w.Grid1->TextMatrix(0, 4), "C.I.F./N.I.F.");
    // Opening already lists the month without pressing any button; the grid ends with an empty row
    // after the invoices.
    EXPECT_EQ(Filas(w.Grid1), QStringList({"1|" + primero.toString("dd/MM/yyyy") + "|Talleres O'Donnell|B1|100.00|21.00|5.20", "||||||"}));
    EXPECT_EQ(Filas(w.Grid2), QStringList({"7|" + hoy.toString("dd/MM/yyyy") + "|Recambios Sur|B7|200.00|42.00|0.00", "||||||"}));
    EXPECT_EQ(Totales(w.lblBaseFact, w.lblIvaFact, w.lblRecFact), "100.00|21.00|5.20");
    EXPECT_EQ(Totales(w.lblBaseCompras, w.lblIvaCompras, w.lblRecCompras), "200.00|42.00|0.00");

    // Opening again brings it forward as it stands.
    w.cmbCliente->setEditText("otro");
    mdDiseno::Ejecuta_Opcion(63);
    EXPECT_EQ(w.cmbCliente->currentText(), "otro");

    // Closing, by any means, loads the default taxes again.
    for (int via = 0; via < 3; ++via) {
        // The first pass uses the window already open; the next two must load it again because the
        // previous pass closed it.
        if (!w.IsLoaded()) mdDiseno::Ejecuta_Opcion(63);
        ASSERT_TRUE(w.IsLoaded());
        // The name is spoiled after the window has opened, so it can be restored just by the
        // closing and not by the opening.
        Basico::Nombres_Impuesto[1] = "cambiado";
        if (via == 0) Tecla(w.cmbCliente, Qt::Key_Escape);
        else if (via == 1) w.command2->click();
        else qobject_cast<QMdiSubWindow*>(w.Frame())->close();
        EXPECT_FALSE(w.IsLoaded()) << via;
        EXPECT_NE(Basico::Nombres_Impuesto[1], "cambiado") << via;
    }
}

TEST_F(InformeImpuestos, SingleRateListsPeriodSeriesAndPartiesWithTotalsOfTheAmountsShown) {
    // The extra series has to exist before the window opens, as the list's visibility is checked
    // right after.
    Sql("Ventas.mdb", "INSERT INTO Series (Serie, Defecto) VALUES ('B', 0)");
    Factura("Fact", QDate(2023, 12, 15), 1, "", "Ana", 1.59, 21.0);
    Factura("Fact", QDate(2023, 12, 20), 2, "", "Ana", 1.59, 21.0);
    Factura("Fact", QDate(2023, 12, 14), 3, "", "Ana", 1000.0, 21.0);          // a day before
    Factura("Fact", QDate(2024, 1, 15), 4, "", "O'Brien", 1.59, 21.0);         // the last day
    Factura("Fact", QDate(2024, 1, 16), 5, "", "Ana", 1000.0, 21.0);           // a day after
    Factura("Fact", QDate(2024, 1, 10), 6, "B", "Ana", 10.0, 21.0);            // another series
    // Null rates, not zeros: the invoice adds its 10.00 to the base and nothing to the taxes.
    Factura("Fact", QDate(2024, 1, 11), 8, "", "Ana", 10.0, QVariant(), QVariant());   // no rates
    Factura("Compras", QDate(2024, 1, 2), 9, "", "Sur", 200.0, 21.0);
    Factura("Compras", QDate(2024, 1, 3), 10, "", "Norte", 20.0, 10.0);
    frmInfImp().Abre();
    FrmInfImp& w = frmInfImp();
    EXPECT_FALSE(w.cmbSerie->isHidden()) << "two series: the list shows";

    struct Caso {
        const char* que;
        QString cliente, proveedor, serie;
        QStringList numerosVentas, numerosCompras;
        QString totalVentas, totalCompras;
    };
    // In the first case the base is 3 x 1.59 + 10.00 = 14.77. The tax of 1.59 is 0.3339, shown as
    // 0.33, and three of them make 0.99, where the unrounded sum would give 1.00. Invoice 8 comes
    // before 4 because rows follow the date, not the number or the order of insertion. The last
    // empty entry in each list is the grid's closing row.
    const Caso casos[] = {
        {"two years, both ends included; totals add the amounts as shown", "", "", "",
         {"1", "2", "8", "4", ""}, {"9", "10", ""}, "14.77|0.99|0.00", "220.00|44.00|0.00"},
        {"a client with a quote; the supplier filter is the purchases' own", "O'Brien", "Sur", "",
         {"4", ""}, {"9", ""}, "1.59|0.33|0.00", "200.00|42.00|0.00"},
        {"another series", "", "", "B", {"6", ""}, {""}, "10.00|2.10|0.00", "0.00|0.00|0.00"},
    };
    for (const Caso& c : casos) {
        w.cmbCliente->setEditText(c.cliente);
        w.cmbProveedor->setEditText(c.proveedor);
        // The empty text selects the series without a name; it doesn't mean every series, since
        // invoice 6 of series B stays out of the first two cases.
        w.cmbSerie->setCurrentIndex(w.cmbSerie->findText(c.serie));
        Periodo(w, "15/12/2023", "15/01/2024");
        w.Command1->click();
        QStringList v, p;
        for (int r = 1; r < w.Grid1->Rows(); ++r) v << w.Grid1->TextMatrix(r, 1);
        for (int r = 1; r < w.Grid2->Rows(); ++r) p << w.Grid2->TextMatrix(r, 1);
        EXPECT_EQ(v, c.numerosVentas) << c.que;
        EXPECT_EQ(p, c.numerosCompras) << c.que;
        EXPECT_EQ(Totales(w.lblBaseFact, w.lblIvaFact, w.lblRecFact), c.totalVentas) << c.que;
        EXPECT_EQ(Totales(w.lblBaseCompras, w.lblIvaCompras, w.lblRecCompras), c.totalCompras) << c.que;
    }
    // An invoice without rates leaves its tax cells empty.
    w.cmbSerie->setCurrentIndex(w.cmbSerie->findText(""));
    w.cmbCliente->setEditText("");
    Periodo(w, "11/01/2024", "11/01/2024");
    w.Command1->click();
    EXPECT_EQ(Filas(w.Grid1).value(0), "8|11/01/2024|Ana|B8|10.00||");
    EXPECT_EQ(w.Grid1->Cols(), 8) << "one rate: no per-rate columns";
    EXPECT_EQ(w.Grid1->TextMatrix(0, 7), "R.Eq.");

    // Years without a file add nothing; the labels keep what they showed.
    Periodo(w, "01/01/2030", "31/12/2031");
    // Here no yearly file is opened, so the labels still show the 10.00 of invoice 8. That differs
    // from a period whose files exist but hold no match, such as the purchases of series B above,
    // which puts 0.00 in them.
    w.Command1->click();
    EXPECT_EQ(Filas(w.Grid1), QStringList({"||||||"}));
    EXPECT_EQ(w.lblBaseFact->text(), "10.00");
}

TEST_F(InformeImpuestos, SeveralRatesBreakEveryInvoiceDownByRateAndCloseEachYearWithItsTotals) {
    Tasas({21, 10, 4}, 21);
    // 2023: one sales invoice without surcharge; 2024: one with it.
    Factura("Fact", QDate(2023, 12, 30), 1, "", "Ana", 180.0, 21.0, 0.0);
    Linea("Fact", 2023, 1, "", "100.00", 21.0);
    Linea("Fact", 2023, 1, "", "50.00", 10.0);
    Obra("Fact", 2023, 1, "", 30.0, 21.0);
    // If lines were matched by number alone, these 999.00 would appear in the 4% columns of
    // invoice 1.
    Linea("Fact", 2023, 1, "Z", "999.00", 4.0);   // another series with the same number
    // The same invoice as in 2023 but with a surcharge. The 5.2 switches it on, and each rate then
    // applies its own: 130.00 x 5.2% = 6.76 and 50.00 x 1.4% = 0.70, together 7.46.
    Factura("Fact", QDate(2024, 1, 2), 1, "", "Ana", 180.0, 21.0, 5.2);
    Linea("Fact", 2024, 1, "", "100.00", 21.0);
    Linea("Fact", 2024, 1, "", "50.00", 10.0);
    Obra("Fact", 2024, 1, "", 30.0, 21.0);
    Factura("Fact", QDate(2024, 1, 3), 2, "", "Luis", 12.5, 21.0, 0.0);
    // Just the column is borrowed from the default rate. The tax is still worked out at 16%, so
    // 12.50 gives 2.00 and not the 2.63 of 21%.
    Obra("Fact", 2024, 2, "", 12.5, 16.0);        // a rate the table does not hold: the default's columns
    // An invoice rate of 0 turns the tax off whatever the lines say: the 10.00 goes under the base
    // of 4% with a tax of 0.00.
    Factura("Compras", QDate(2024, 1, 4), 3, "", "Sur", 10.0, 0.0, 0.0);
    Linea("Compras", 2024, 3, "", "10.00", 4.0);

    frmInfImp().Abre();
    FrmInfImp& w = frmInfImp();
    Periodo(w, "01/12/2023", "31/01/2024");
    w.Command1->click();

    // Column 0, four for the document, three for the invoice's sums and three for each of the
    // three rates make 17.
    ASSERT_EQ(w.Grid1->Cols(), 17);
    QStringList h1, h2;
    for (int c = 5; c < 17; ++c) {
        h1 << w.Grid1->TextMatrix(0, c);
        h2 << w.Grid2->TextMatrix(0, c);
    }
    EXPECT_EQ(h1.join(","), "Base,IVA,R.Eq.,Base (21%),IVA(21%),R.Eq.(5.2%),Base (10%),IVA(10%),R.Eq.(1.4%),"
                            "Base (4%),IVA(4%),R.Eq.(0.5%)");
    EXPECT_EQ(h2.join(","), "Base,IVA,,Base (21%),IVA(21%),(5.2%),Base (10%),IVA(10%),(1.4%),Base (4%),IVA(4%),(0.5%)")
        << "the second tax has no name without the defaults file";
    // With several rates the sums are in the TOTALES rows, so the labels below the grid are
    // hidden.
    EXPECT_TRUE(w.lblBaseFact->isHidden());

    const QString vacia(15, '|');
    const QStringList filas = Filas(w.Grid1, 16);
    // An empty row comes before each TOTALES row and another one ends the grid, but none separates
    // a year's totals from the next year's first invoice. In 2023, lines of 100.00 and works of
    // 30.00 share the 21% base of 130.00, with 27.30 of tax; adding 5.00 for the 10% gives 32.30.
    const QStringList esperadas = {
        "1|30/12/2023|Ana|B1|180.00|32.30|0.00|130.00|27.30|0.00|50.00|5.00|0.00|0.00|0.00|0.00",
        vacia,
        "||TOTALES||180.00|32.30|0.00|130.00|27.30|0.00|50.00|5.00|0.00|0.00|0.00|0.00",
        "1|02/01/2024|Ana|B1|180.00|32.30|7.46|130.00|27.30|6.76|50.00|5.00|0.70|0.00|0.00|0.00",
        "2|03/01/2024|Luis|B2|12.50|2.00|0.00|12.50|2.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
        vacia,
        "||TOTALES||192.50|34.30|7.46|142.50|29.30|6.76|50.00|5.00|0.70|0.00|0.00|0.00",
        vacia,
    };
    EXPECT_EQ(filas, esperadas);
    // A purchase without tax shows its base by rate and no tax; an empty year
    // still closes with a totals row.
    EXPECT_EQ(Filas(w.Grid2, 16),
              QStringList({vacia, "||TOTALES||0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
                           "3|04/01/2024|Sur|B3|10.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|10.00|0.00|0.00",
                           vacia,
                           "||TOTALES||10.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|10.00|0.00|0.00",
                           vacia}));
}

// Each rate's tax is rounded as the invoice prints it; the invoice's tax is
// the sum of those, not the rounding of their unrounded sum, and each total
// is the sum of the rows above it.
TEST_F(InformeImpuestos, EachInvoiceShowsTheTaxesItPrintsAndTheTotalsAddTheRowsShown) {
    Tasas({21, 10, 4}, 21);
    // 21.0042 + 5.004: 21.00 + 5.00 printed, where 26.0082 would round to 26.01.
    Factura("Fact", QDate(2023, 3, 1), 1, "", "Ana", 150.06, 17.33173, 0.0);
    Linea("Fact", 2023, 1, "", "100.02", 21.0);
    Linea("Fact", 2023, 1, "", "50.04", 10.0);
    // Surcharges 5.2026 + 0.7042: 5.20 + 0.70 printed, where 5.9068 would give 5.91.
    Factura("Fact", QDate(2023, 3, 2), 2, "", "Luis", 150.35, 17.3196, 3.9287);
    Linea("Fact", 2023, 2, "", "100.05", 21.0);
    Obra("Fact", 2023, 2, "", 50.30, 10.0);

    frmInfImp().Abre();
    FrmInfImp& w = frmInfImp();
    Periodo(w, "01/03/2023", "31/03/2023");
    w.Command1->click();
    const QString vacia(15, '|');
    // The second invoice's tax is 21.01 + 5.03 = 26.04. The totals then add the cells as shown:
    // 26.00 + 26.04 = 52.04 of tax and 5.20 + 0.70 = 5.90 of surcharge.
    EXPECT_EQ(Filas(w.Grid1, 16),
              QStringList({"1|01/03/2023|Ana|B1|150.06|26.00|0.00|100.02|21.00|0.00|50.04|5.00|0.00|0.00|0.00|0.00",
                           "2|02/03/2023|Luis|B2|150.35|26.04|5.90|100.05|21.01|5.20|50.30|5.03|0.70|0.00|0.00|0.00",
                           vacia,
                           "||TOTALES||300.41|52.04|5.90|200.07|42.01|5.20|100.34|10.03|0.70|0.00|0.00|0.00",
                           vacia}));
}

TEST_F(InformeImpuestos, EnterWalksTheBoxesAndComputesDatesAreCheckedWithTheirMessages) {
    Factura("Fact", QDate(2023, 5, 5), 1, "", "Ana", 10.0, 21.0);
    frmInfImp().Abre();
    FrmInfImp& w = frmInfImp();
    EXPECT_TRUE(w.Picture6 && w.Ctl<QPushButton>("Picture2")) << "a calendar button beside each date";
    Periodo(w, "01/05/2023", "31/05/2023");

    // Enter in the client box: the supplier box on the press, the listing and
    // the client box again on the release.
    w.cmbCliente->setFocus();
    // Press and release are sent apart, because the press moves the focus and the release then
    // reaches the supplier box, as it would from a keyboard. Tecla would deliver both to the
    // client box.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.cmbCliente, &press);
    EXPECT_TRUE(w.cmbProveedor->hasFocus());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.cmbProveedor, &release);
    EXPECT_EQ(w.Grid1->TextMatrix(1, 1), "1");
    EXPECT_TRUE(w.cmbCliente->hasFocus());

    struct Caso {
        const char* que;
        QString ini, fin, mensaje;
        QLineEdit* foco;
    };
    // A missing date is reported before any check of its validity, so one empty box gets the same
    // message as two. 31/02/2023 has the right shape but is no day of the calendar.
    const Caso casos[] = {
        {"both empty", "", "", "Han de rellenarse las dos fechas.", w.txtFechaIni},
        {"one empty", "01/05/2023", "", "Han de rellenarse las dos fechas.", w.txtFechaIni},
        {"a bad start", "31/02/2023", "31/05/2023", "La fecha de inicio no es válida.", w.txtFechaIni},
        {"letters at the end", "01/05/2023", "ayer", "La fecha de fin no es válida.", w.txtFechaFin},
    };
    for (const Caso& c : casos) {
        ui::Dialogs::ClearShown();
        Periodo(w, c.ini, c.fin);
        // The focus starts on the end box, so in the first three cases it's the check that must
        // bring it back to the start box.
        w.txtFechaFin->setFocus();
        Tecla(w.txtFechaFin, Qt::Key_Return);
        EXPECT_EQ(ui::Dialogs::LastPrompt(), c.mensaje) << c.que;
        EXPECT_TRUE(c.foco->hasFocus()) << c.que;
        // Invoice 1 is still there from the listing above, which shows that a rejected date stops
        // before the grids are cleared.
        EXPECT_EQ(w.Grid1->TextMatrix(1, 1), "1") << "the tables stay: " << c.que;
    }
    // A start after the end passes the check and lists nothing.
    ui::Dialogs::ClearShown();
    Periodo(w, "31/05/2023", "01/05/2023");
    w.Command1->click();
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
    EXPECT_EQ(w.Grid1->TextMatrix(1, 1), "");

    // Enter in the start box moves to the end box on the press.
    w.txtFechaIni->setFocus();
    QKeyEvent pressIni(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.txtFechaIni, &pressIni);
    EXPECT_TRUE(w.txtFechaFin->hasFocus());
}

TEST_F(InformeImpuestos, PrintsTheReportAndTheBreakdownAsTwoLandscapeJobsAndGivesTheColumnsBack) {
    Tasas({21, 10}, 21);
    Factura("Fact", QDate(2023, 5, 5), 1, "", "Ana", 100.0, 21.0);
    Linea("Fact", 2023, 1, "", "100.00", 21.0);
    Factura("Compras", QDate(2023, 5, 6), 2, "", "Sur", 50.0, 10.0);
    Linea("Compras", 2023, 2, "", "50.00", 10.0);
    frmInfImp().Abre();
    FrmInfImp& w = frmInfImp();
    Periodo(w, "01/05/2023", "31/05/2023");
    w.cmbCliente->setEditText("Ana");
    w.Command1->click();
    // Column 8 is the first of the breakdown and column 3 the party's name. Each is hidden in one
    // of the two jobs, so their widths are noted now and compared after printing.
    const int ancho8 = w.Grid1->ColWidth(8);
    const int ancho3 = w.Grid1->ColWidth(3);

    // The printer is chosen before the recorder is put in place and before the print button is
    // pressed, so that both jobs are captured.
    Impresora_De_Pruebas();
    print::Recorder& rec = print::UseRecorder();
    print::Printer().SetOrientation(print::vbPRORPortrait);
    w.Command3->click();
    ASSERT_EQ(rec.EndedDocuments(), 2);
    const QString hoy = QDate::currentDate().toString("dd/MM/yyyy");
    QStringList doc1, doc2;
    for (const print::Drawn& d : rec.Items()) {
        // Only text is collected, so lines and other drawings take no part in the comparisons or
        // in the orientation check.
        if (d.kind != print::Drawn::Kind::Text) continue;
        (d.document == 1 ? doc1 : doc2) << d.text.trimmed();
        EXPECT_EQ(d.orientation, print::vbPRORLandscape) << d.text.toStdString();
    }
    // The heading is counted instead of merely searched for, since a repeat for the second table
    // would still satisfy a search.
    EXPECT_EQ(doc1.count("Garvendo - Impuestos Repercutidos y Soportados - " + hoy + " - Pág. 1"), 1)
        << "one heading on the page, however many tables";
    for (const char* s : {"Cliente:", "Ana", "Fecha Inicio:", "Fecha Fin:", "Facturas emitidas", "Compras realizadas",
                          "Base", "100.00", "B1"})
        EXPECT_TRUE(doc1.contains(s)) << s << " in " << doc1.join("|").toStdString();
    EXPECT_FALSE(doc1.contains("Proveedor:")) << "an empty supplier prints no line";
    EXPECT_FALSE(doc1.contains("Base (21%)")) << "the report shows the document columns";
    EXPECT_TRUE(doc2.contains("Garvendo - Desglose de Ivas - " + hoy + " - Pág. 1"));
    EXPECT_TRUE(doc2.contains("Base (21%)"));
    EXPECT_FALSE(doc2.contains("B1")) << "the breakdown hides the document columns";
    EXPECT_EQ(print::Printer().Orientation(), print::vbPRORPortrait);
    EXPECT_EQ(w.Grid1->ColWidth(8), ancho8);
    EXPECT_EQ(w.Grid1->ColWidth(3), ancho3);

    // One rate: the totals line carries the labels.
    Tasas({21}, 21);
    w.Command1->click();
    // Without this, the text of the first two jobs would still be in the recorder, and a job of
    // the new printing could not be told by its number.
    rec.Clear();
    w.Command3->click();
    bool linea = false;
    // The surcharge has no name here, so its colon follows the spaces directly. The amounts are
    // those of the one sales invoice: 100.00 and 21.00.
    for (const print::Drawn& d : rec.Items())
        linea = linea || (d.document == 1 && d.text.trimmed() == "Base: 100.00     IVA: 21.00     : 0.00");
    EXPECT_TRUE(linea);
}

TEST_F(InformeImpuestos, ExportsBothTablesToWorkbooksOrAsksForTwoFiles) {
    Factura("Fact", QDate(2023, 5, 5), 1, "", "Ana", 10.0, 21.0);
    Factura("Compras", QDate(2023, 5, 6), 2, "", "Sur", 20.0, 21.0);
    frmInfImp().Abre();
    FrmInfImp& w = frmInfImp();
    Periodo(w, "01/05/2023", "31/05/2023");
    w.Command1->click();

    w.Command8->click();
    EXPECT_EQ(QDir(Folder()).entryList({"*.xlsx"}).size(), 2);

    QFile bloqueo(PathOf("bloqueo"));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    // The path given as the folder is an ordinary file, so creating a workbook under it fails and
    // the export falls back to asking for file names.
    sheet::SetFolder(PathOf("bloqueo"));   // no workbook can be written
    ui::Dialogs::ClearShown();
    // The answers are queued before the click because the file window is modal and would otherwise
    // wait within it. They are used in order, sales first and purchases second.
    for (const char* f : {"ventas.csv", "compras.csv"})
        ui::Dialogs::QueueModal([f](ui::Form& form) {
            form.Ctl<QLineEdit>("txtFile")->setText(f);
            form.Ctl<QPushButton>("Command1")->click();
        });
    w.Command8->click();
    QStringList avisos;
    for (const auto& m : ui::Dialogs::Shown())
        if (m.kind == "msgbox") avisos << m.prompt;
    // An assertion that stops the test, as the lines below read the first two messages by index.
    ASSERT_GE(avisos.size(), 3);
    EXPECT_TRUE(avisos[0].startsWith("No se detecta instalado Excel"));
    EXPECT_EQ(avisos[1], "Indique a continuación la ruta donde se grabará la exportación de la TABLA 1");
    // Searched for in the whole list, since its position depends on what is shown after the first
    // table is saved.
    EXPECT_TRUE(avisos.contains("Indique a continuación la ruta donde se grabará la exportación de la TABLA 2"));
    QStringList ventas, compras;
    ASSERT_TRUE(files::ReadLines(files::ProgramFolder() + "/ventas.csv", ventas));
    ASSERT_TRUE(files::ReadLines(files::ProgramFolder() + "/compras.csv", compras));
    EXPECT_TRUE(ventas.join("\n").contains("Ana"));
    EXPECT_TRUE(compras.join("\n").contains("Sur"));
    // Each file holds just its own table: the sales client must not turn up among the purchases.
    EXPECT_FALSE(compras.join("\n").contains("Ana"));
}

TEST_F(InformeImpuestos, RendersToPdf) {
    Tasas({21, 10, 4}, 21);
    Factura("Fact", QDate(2023, 5, 5), 1, "", "Talleres Ruiz", 150.0, 21.0, 5.2);
    Linea("Fact", 2023, 1, "", "100.00", 21.0);
    Linea("Fact", 2023, 1, "", "50.00", 10.0);
    Factura("Compras", QDate(2023, 5, 6), 2, "", "Recambios Sur", 40.0, 21.0);
    // The line is at 4% although the invoice says 21, so the breakdown places the 40.00 under the
    // 4% base.
    Linea("Compras", 2023, 2, "", "40.00", 4.0);
    frmInfImp().Abre();
    FrmInfImp& w = frmInfImp();
    Periodo(w, "01/05/2023", "31/05/2023");
    w.Command1->click();
    const QString pdf = PathOf("impuestos.pdf");
    Impresora_De_Pruebas();
    print::UsePdf(pdf);
    w.Command3->click();
    ASSERT_TRUE(QFile::exists(pdf));
    // An optional copy for looking at the result by eye. It's made before the search for
    // pdftotext, so it's available where that tool is missing. QFile::copy doesn't overwrite, so
    // an existing target stays as it was.
    if (qEnvironmentVariableIsSet("IMPUESTOS_PDF")) QFile::copy(pdf, qEnvironmentVariable("IMPUESTOS_PDF"));
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // The existence of the file has been checked by now; the skip affects just the reading of its
    // text.
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    // The final dash sends the text to standard output, where it's read without a temporary file,
    // and -layout keeps the columns side by side.
    p.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The file holds the last job: the breakdown by rate.
    EXPECT_TRUE(text.contains("Desglose de Ivas")) << text.toStdString();
    EXPECT_TRUE(text.contains("Base (21%)"));
    EXPECT_TRUE(text.contains("40.00"));
}

TEST_F(InformeImpuestos, TenThousandInvoicesOfAYearBrokenDownByRateInAboutASecond) {
    Tasas({21, 10, 4}, 21);
    const QString ano = Ano(QDate(2023, 1, 1));
    {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(ano));
        // One transaction for the 32000 inserts; committing each one separately would make the
        // preparation far slower.
        ASSERT_TRUE(d.BeginTrans());
        for (int i = 1; i <= 8000; ++i) {
            const QString tipo = i <= 5000 ? "Fact" : "Compras";
            // The remainder runs from 0 to 364, so the dates cover 2023 from 1 January to 31
            // December without leaving the year's file.
            const QDate f = QDate(2023, 1, 1).addDays(i % 365);
            d.Execute("INSERT INTO Gral" + tipo + " (Numero, Serie, Fecha, Cliente, Importe, Iva, RecEq) VALUES (?, '', ?, 'Cliente', 100, 21, 0)",
                      {i, f});
            // Lines of 60.00 at 21% and 20.00 at 10%, plus works of 20 at 21%, add up to the
            // invoice's 100, with 80 of it under the 21% base.
            d.Execute("INSERT INTO Det" + tipo + " (Numero, Serie, TotalMon1, Tasa) VALUES (?, '', '60.00', 21)", {i});
            d.Execute("INSERT INTO Det" + tipo + " (Numero, Serie, TotalMon1, Tasa) VALUES (?, '', '20.00', 10)", {i});
            d.Execute("INSERT INTO Obra" + tipo + " (Numero, Serie, Total, Tasa) VALUES (?, '', 20, 21)", {i});
        }
        ASSERT_TRUE(d.CommitTrans());
        d.Close();
    }
    frmInfImp().Abre();
    FrmInfImp& w = frmInfImp();
    Periodo(w, "01/01/2023", "31/12/2023");
    QElapsedTimer t;
    // The clock starts once the window is open and the dates are set, so it measures the listing
    // alone and not the inserts or the opening.
    t.start();
    w.Command1->click();
    const qint64 ms = t.elapsed();
    // The heading, 5000 invoices, an empty row, the totals and the closing empty row make 5004,
    // which puts the totals in row 5002. Purchases follow the same count with 3000.
    EXPECT_EQ(w.Grid1->Rows(), 5004);
    EXPECT_EQ(w.Grid2->Rows(), 3004);
    EXPECT_EQ(w.Grid1->TextMatrix(5002, 5), "500000.00");
    // Column 8 is the 21% base: 3000 purchases x 80.00 = 240000.00.
    EXPECT_EQ(w.Grid2->TextMatrix(3002, 8), "240000.00");
    EXPECT_LT(ms, Budget(1500)) << ms << " ms";
    std::printf("[ informe de impuestos: 8000 facturas desglosadas en %lld ms ]\n", static_cast<long long>(ms));
}

}  // namespace
