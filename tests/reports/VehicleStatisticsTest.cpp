// The vehicle statistics: the repair orders of a period, of a technician and
// a client when named, newest first with the kilometres and the model,
// counted and totalled; the client taken from the client locator.
#include "ReportsFixture.h"

#include "parties/frmLocClientes.h"
#include "platform/print/Printer.h"
#include "platform/ui/Grid.h"
#include "reports/frmEstAp.h"
#include "shell/mdDiseno.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Seeds repair orders into the yearly files, opens the statistics window and compares its grid,
// counters and printout with the expected text. Orden writes the rows before the window lists
// them, and Filas flattens the grid so a whole listing is checked in one comparison. The window is
// reached through frmEstAp(), so a test can open it by menu, by option code or by Entrar and still
// hold the same object.
class EstadisticaVehiculos : public Informes {
protected:
    void SetUp() override {
        Informes::SetUp();
        Cierra_Despues({&frmEstAp(), &frmLocClientes()});
    }
    void Orden(const QDate& fecha, int numero, const QString& tecnico, const QString& cliente, const QVariant& importe,
               const QVariant& kms = "12000", const QVariant& modelo = "Ibiza") {
        // The order's own date picks the yearly file, so an order of 31 December goes to a
        // different database from one of 1 January. The kms argument is stored in the column Tipo.
        Sql(Ano(fecha),
            "INSERT INTO GralReps (Numero, Serie, Fecha, Tecnico, Cliente, Importe, Tipo, Modelo, Reparacion) "
            "VALUES (?, '', ?, ?, ?, ?, ?, ?, 'Frenos')",
            {numero, fecha, tecnico, cliente, importe, kms, modelo});
    }
    static QStringList Filas(FrmEstAp& w) {
        QStringList out;
        // Row 0 holds the headings. Columns 1 to 5 are number, date, repair, kilometres / model
        // and amount.
        for (int r = 1; r < w.Grid->Rows(); ++r) {
            QStringList c;
            for (int k = 1; k <= 5; ++k) c << w.Grid->TextMatrix(r, k);
            out << c.join("|");
        }
        return out;
    }
};

TEST_F(EstadisticaVehiculos, ListsTheOrdersNewestFirstWithTheirVehicleAndTotals) {
    const QDate hoy = QDate::currentDate();
    const QDate dia(hoy.year(), hoy.month(), 1);
    Orden(dia, 3, "Luis", "Ana", 100.0);
    // Null kilometres and model still leave the separator, so the fourth column reads " / ".
    Orden(dia, 5, "Luis", "O'Brien", 50.5, QVariant(), QVariant());
    // A null amount shows as an empty cell: the order counts among the 3 but adds nothing, 100.00
    // + 50.50 = 150.50.
    Orden(hoy, 1, "Pepe", "Ana", QVariant(), "8000", QVariant());
    Orden(dia.addDays(-1), 9, "Luis", "Ana", 7.0);   // before the period
    const QString d = dia.toString("dd/MM/yyyy");
    const QString h = hoy.toString("dd/MM/yyyy");

    Item("mnuEstVehi")->trigger();
    FrmEstAp& w = frmEstAp();
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.Caption(), "Estadística de vehículos");
    EXPECT_EQ(w.txtFechaIni->text(), "01/" + hoy.toString("MM/yyyy"));
    EXPECT_EQ(w.Grid->TextMatrix(0, 4), "Fam/Modelo");
    QStringList todas = {"1|" + h + "|Frenos|8000 / |", "5|" + d + "|Frenos| / |50.50", "3|" + d + "|Frenos|12000 / Ibiza|100.00"};
    // On the first of the month the three orders share one date, and the higher number comes
    // first: 5, 3, 1. On other days order 1, dated today, leads.
    if (dia == hoy) todas = {"5|" + d + "|Frenos| / |50.50", "3|" + d + "|Frenos|12000 / Ibiza|100.00", "1|" + h + "|Frenos|8000 / |"};
    EXPECT_EQ(Filas(w), todas);
    EXPECT_EQ(w.lblCantidad->text(), "3");
    EXPECT_EQ(w.lblTotBase->text(), "150.50");

    // A technician and a client with a quote, by Enter.
    w.cmbTecnico->setEditText("Luis");
    w.cmbClientes->setEditText("O'Brien");
    Tecla(w.cmbClientes, Qt::Key_Return);
    EXPECT_EQ(Filas(w), QStringList({"5|" + d + "|Frenos| / |50.50"}));
    EXPECT_EQ(w.lblCantidad->text(), "1");

    // Printed with its criteria and its totals lines.
    Impresora_De_Pruebas();
    print::Recorder& rec = print::UseRecorder();
    w.Command26->click();
    ASSERT_EQ(rec.EndedDocuments(), 1);
    QStringList t;
    // Trimmed so that padding around a printed text does not decide the match.
    for (const QString& x : rec.Texts(1)) t << x.trimmed();
    for (const char* s : {"Técnico:", "Luis", "Fecha Inicial:", "Fecha Final:", "Cliente:", "O'Brien",
                          "Total vehículos: 1", "Total Base: 50.50"})
        EXPECT_TRUE(t.contains(s)) << s << " in " << t.join("|").toStdString();

    // The submenu code opens it again on the current month, the names kept.
    w.txtFechaIni->setText("01/01/2001");
    mdDiseno::Ejecuta_Opcion(1039);
    EXPECT_EQ(w.txtFechaIni->text(), "01/" + hoy.toString("MM/yyyy"));
    EXPECT_EQ(w.cmbTecnico->currentText(), "Luis");
}

TEST_F(EstadisticaVehiculos, TheClientComesFromTheLocatorAndOpenDatesReachEveryYear) {
    Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'Talleres Ruiz')");
    // 1 January of this year is not later than today whatever day the test runs, so the order
    // falls inside the open period.
    Orden(QDate(QDate::currentDate().year(), 1, 1), 2, "Luis", "Talleres Ruiz", 10.0);
    frmEstAp().Entrar();
    FrmEstAp& w = frmEstAp();
    w.Command4->click();
    FrmLocClientes& l = frmLocClientes();
    ASSERT_TRUE(l.IsLoaded());
    // The locator carries the mission of the window that called it; accepting then fills that
    // window's client box and returns the focus there.
    EXPECT_EQ(l.iMision, FrmEstAp::kMisionClientes);
    ui::Grid* g = l.Grid();
    bool fila = false;
    // Looks in every column, so the test does not depend on where the locator puts the name; both
    // loops stop at the first match.
    for (int r = 1; r < g->Rows() && !fila; ++r)
        for (int c = 0; c < g->Cols() && !fila; ++c)
            if (g->TextMatrix(r, c) == "Talleres Ruiz") {
                g->SetRow(r);
                fila = true;
            }
    ASSERT_TRUE(fila);
    l.Acepta_Cliente();
    EXPECT_FALSE(l.IsLoaded());
    EXPECT_EQ(w.cmbClientes->currentText(), "Talleres Ruiz");
    EXPECT_TRUE(w.cmbClientes->hasFocus());

    // Boxes without dates: from the oldest yearly file up to today.
    w.txtFechaIni->clear();
    // A text that is no date counts as an open bound, just like the empty box.
    w.txtFechaFin->setText("no");
    w.Command1->click();
    EXPECT_EQ(w.lblCantidad->text(), "1");
    Tecla(w.cmbClientes, Qt::Key_Escape);
    EXPECT_FALSE(w.IsLoaded());
}

}  // namespace
