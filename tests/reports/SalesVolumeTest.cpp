// The sales volume per client: each client's documents of a period not
// passed on, totals or bases, of one payment method when chosen, in the
// client file's order, with the grand total.
#include "ReportsFixture.h"

#include "platform/print/Printer.h"
#include "platform/ui/Grid.h"
#include "reports/frmVolVentasClis.h"
#include "shell/mdDiseno.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Fills yearly files with documents by direct SQL, opens the sales volume window, sets its
// criteria and compares the grid rows and the total label with figures worked out by hand. Amounts
// go through three stages: the rows written, the grid computed from them and the printout recorded
// from the grid. Clients and payment methods are inserted before the window opens, because its
// payment list is checked as soon as it loads. The window stays open from one set of criteria to
// the next, so each step begins with what the previous one left in the boxes.
class VolumenVentas : public Informes {
protected:
    // The window goes on the fixture's closing list after the main window is up; TearDown then
    // closes it, if still loaded, before the main window.
    void SetUp() override {
        Informes::SetUp();
        Cierra_Despues({&frmVolVentasClis()});
    }
    // Each row gets number 1 and an empty series, so documents of one type and year differ just by
    // their other columns. The total goes into both currency columns and the base into Importe,
    // which lets a test tell which one the listing adds. Envio is null unless given, and Pago
    // carries a digit before the method's name.
    void Documento(const QString& tipo, const QDate& fecha, const QString& cliente, double total, double base,
                   const QVariant& envio = QVariant(), const QString& pago = "1Contado") {
        Sql(Ano(fecha),
            "INSERT INTO Gral" + tipo +
                " (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Importe, Envio, Pago) VALUES (1, '', ?, ?, ?, ?, ?, ?, ?)",
            {fecha, cliente, total, total, base, envio, pago});
    }
    // Row 0 holds the headings, so reading starts at 1; columns 2, 3 and 4 are code, name and
    // amount.
    static QStringList Filas(FrmVolVentasClis& w) {
        QStringList out;
        for (int r = 1; r < w.Grid->Rows(); ++r)
            out << w.Grid->TextMatrix(r, 2) + "|" + w.Grid->TextMatrix(r, 3) + "|" + w.Grid->TextMatrix(r, 4);
        return out;
    }
};

TEST_F(VolumenVentas, SumsTheDocumentsNotPassedOnPerClientWithTheGrandTotal) {
    // Two records share a name except for its case, and documents carry the client's name, not the
    // code. Both records are expected with the same amount and under the first one's code, B2.
    Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre) VALUES ('B2', 'Ana'), ('A1', 'Luis'), ('C3', 'ana'), "
                      "('D4', 'Sin ventas')");
    Sql("Ventas.mdb", "INSERT INTO FPago (Nombre) VALUES ('Tarjeta'), (NULL)");
    Documento("Ticket", QDate(2023, 12, 15), "Ana", 121.0, 100.0);
    Documento("Fact", QDate(2024, 1, 15), "ANA", 242.0, 200.0, QVariant(), "0Tarjeta");
    Documento("Alb", QDate(2024, 1, 10), "Ana", 999.0, 999.0, "Fact 1");   // passed on to an invoice
    // An empty Envio counts as not passed on, just like a null one, so this repair's -50.00 is
    // subtracted.
    Documento("Reps", QDate(2024, 1, 10), "Luis", -50.0, -40.0, "");
    Documento("Fact", QDate(2024, 1, 16), "Luis", 999.0, 999.0);            // after the period
    Documento("Ticket", QDate(2024, 1, 10), "De paso", 10.0, 8.0);          // no client of that name

    Item("mnuVolVentClis")->trigger();
    FrmVolVentasClis& w = frmVolVentasClis();
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.Caption(), "Estadísticas de volumen de ventas por cliente");
    EXPECT_EQ(w.cmbPago->itemText(0), "") << "an empty item first";
    EXPECT_GE(w.cmbPago->findText("Tarjeta"), 1);
    EXPECT_EQ(w.cmbPago->findText(""), 0) << "a method without a name is left out";
    EXPECT_EQ(w.cmbOrden->currentText(), "Nombre");

    struct Caso {
        const char* que;
        QString pago, orden;
        bool base;
        QStringList filas;
        QString total;
    };
    // Ana has 121 + 242 = 363 on both of her rows, yet the total is 363 - 50 = 313. The 10.00 of a
    // name outside the client file enters neither the rows nor the total. The last case finds
    // "0Tarjeta" under "Tarjeta", so the leading digit plays no part in the match.
    const Caso casos[] = {
        {"totals by name: a shared name on each of its records, counted once in the total", "", "Nombre", false,
         {"B2|Ana|363.00", "B2|ana|363.00", "A1|Luis|-50.00"}, "313.00"},
        {"bases by code", "", "Código", true, {"A1|Luis|-40.00", "B2|Ana|300.00", "B2|ana|300.00"}, "260.00"},
        {"one payment method, paid or pending", "Tarjeta", "Nombre", false, {"B2|Ana|242.00", "B2|ana|242.00"}, "242.00"},
    };
    for (const Caso& c : casos) {
        w.cmbPago->setCurrentIndex(w.cmbPago->findText(c.pago));
        w.cmbOrden->setCurrentIndex(w.cmbOrden->findText(c.orden));
        w.chBase->setChecked(c.base);
        // Both limits fall on a document's date, the ticket in the 2023 file and the invoice in
        // the 2024 one, so the period includes its ends and crosses two files.
        w.txtFechaIni->setText("15/12/2023");
        w.txtFechaFin->setText("15/01/2024");
        Tecla(w.txtFechaFin, Qt::Key_Return);
        EXPECT_EQ(Filas(w), c.filas) << c.que;
        EXPECT_EQ(w.lblMedia->text(), c.total) << c.que;
    }
    EXPECT_TRUE(QDir(Folder()).entryList({"Temp_*"}).isEmpty()) << "nothing written beside the yearly files";

    // Checks with their own messages; a start after the end lists nothing.
    for (auto [ini, fin, mensaje] : {std::tuple{"", "15/01/2024", "La fecha inicial no es válida."},
                                     std::tuple{"15/12/2023", "32/01/2024", "La fecha final no es válida."}}) {
        // Cleared on each pass, so the prompt read below can't be left over from the previous
        // date.
        ui::Dialogs::ClearShown();
        w.txtFechaIni->setText(ini);
        w.txtFechaFin->setText(fin);
        w.Command1->click();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), mensaje);
    }
    w.txtFechaIni->setText("16/01/2024");
    w.txtFechaFin->setText("15/01/2024");
    w.Command1->click();
    EXPECT_TRUE(Filas(w).isEmpty());
    EXPECT_EQ(w.lblMedia->text(), "0.00");

    // Printed landscape with its criteria; the orientation comes back.
    w.txtFechaIni->setText("15/12/2023");
    // The end date is still 15/01/2024 and the base box is still unticked from the steps above,
    // which gives the 242.00 looked for in the printout.
    w.cmbPago->setCurrentIndex(w.cmbPago->findText("Tarjeta"));
    w.Command1->click();
    Impresora_De_Pruebas();
    print::Recorder& rec = print::UseRecorder();
    // Portrait is set first so that a change to landscape and the way back can both be seen.
    print::Printer().SetOrientation(print::vbPRORPortrait);
    w.Command26->click();
    ASSERT_EQ(rec.EndedDocuments(), 1);
    QStringList t;
    for (const print::Drawn& d : rec.Items()) {
        t << d.text.trimmed();
        EXPECT_EQ(d.orientation, print::vbPRORLandscape);
    }
    for (const char* s : {"Forma de pago:", "Tarjeta", "Fecha inicial:", "Fecha final:", "242.00"})
        EXPECT_TRUE(t.contains(s)) << s;
    EXPECT_EQ(print::Printer().Orientation(), print::vbPRORPortrait);

    // Run with "Tarjeta" still chosen, the option leaves the payment box on its empty item.
    mdDiseno::Ejecuta_Opcion(1047);
    EXPECT_EQ(w.cmbPago->currentText(), "");
}

// Each document counts with its own amount to the cent, as it prints it:
// three totals of 33.333333 are 99.99, not 100.00; two of 0.125 are 0.26;
// the grand total is the sum of the rows shown.
TEST_F(VolumenVentas, EachDocumentCountsWithItsOwnCents) {
    Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre) VALUES ('E1', 'Eva'), ('P1', 'Pau')");
    // Each base rounds to 27.55, and three make 82.65, where the unrounded sum of 82.6425 would
    // show 82.64.
    for (int i = 0; i < 3; ++i) Documento("Fact", QDate(2024, 1, 10), "Eva", 33.333333, 27.5475);
    // Halves round away from zero on both sides: 0.125 counts as 0.13 and -0.125 as -0.13, so the
    // two documents give 0.26 and -0.26 instead of 0.25 and -0.25.
    Documento("Ticket", QDate(2024, 1, 11), "Pau", 0.125, -0.125);
    Documento("Reps", QDate(2024, 1, 12), "Pau", 0.125, -0.125);
    Item("mnuVolVentClis")->trigger();
    FrmVolVentasClis& w = frmVolVentasClis();
    ASSERT_TRUE(w.IsLoaded());
    const struct {
        bool base;
        QStringList filas;
        const char* total;
    } casos[] = {
        {false, {"E1|Eva|99.99", "P1|Pau|0.26"}, "100.25"},
        {true, {"E1|Eva|82.65", "P1|Pau|-0.26"}, "82.39"},
    };
    for (const auto& c : casos) {
        w.chBase->setChecked(c.base);
        w.txtFechaIni->setText("01/01/2024");
        w.txtFechaFin->setText("31/01/2024");
        Tecla(w.txtFechaFin, Qt::Key_Return);
        EXPECT_EQ(Filas(w), c.filas) << c.base;
        EXPECT_EQ(w.lblMedia->text(), c.total) << c.base;
    }
}

}  // namespace
