// The profitability reports: sales, cost, profit and share per client,
// supplier or technician, grouped on request, small rows folded into
// "Varios", in the chosen order.
#include "ReportsFixture.h"

#include "data/ValoresDefecto.h"
#include "platform/print/Printer.h"
#include "platform/ui/Grid.h"
#include "reports/frmRentVar.h"
#include "shell/mdDiseno.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class Rentabilidad : public Informes {
protected:
    void SetUp() override {
        Informes::SetUp();
        Cierra_Despues({&frmRentVar()});
        Basico::Tasas_Impuesto = {0, 21, 0};
        Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre, DNI, [Población], Provincia) VALUES "
                          "('1', 'Ana', 'A1', 'Getafe', 'Madrid'), ('2', 'Luis', 'L2', 'Mataró', 'Barcelona')");
        Sql("Ventas.mdb", "INSERT INTO Proveedores (Codigo, Proveedor, Cif, [Población], Provincia) VALUES "
                          "('1', 'Recambios Sur', 'R1', 'Sevilla', 'Sevilla')");
        Sql("Ventas.mdb", "INSERT INTO Arts (CBarras, Concepto, proveedor, PUCMon1, PUCMon2) VALUES "
                          "('F1', 'Filtro', 'Recambios Sur', 10, 10)");
    }
    void Documento(const QString& tipo, const QDate& fecha, int numero, const QString& cliente, const QString& tecnico,
                   const QString& codigo, const QString& cantidad, const QString& total, const QVariant& envio = QVariant()) {
        Sql(Ano(fecha), "INSERT INTO Gral" + tipo + " (Numero, Serie, Fecha, Cliente, Tecnico, Envio) VALUES (?, '', ?, ?, ?, ?)",
            {numero, fecha, cliente, tecnico, envio});
        Sql(Ano(fecha), "INSERT INTO Det" + tipo + " (Numero, Serie, CBarras, Cantidad, TotalMon1, TotalMon2) VALUES (?, '', ?, ?, ?, ?)",
            {numero, codigo, cantidad, total, total});
    }
    static QStringList Filas(FrmRentVar& w) {
        QStringList out;
        for (int r = 1; r < w.Grid->Rows(); ++r) {
            QStringList c;
            for (int k : {1, 5, 6, 7, 8}) c << w.Grid->TextMatrix(r, k);
            out << c.join("|");
        }
        return out;
    }
};

TEST_F(Rentabilidad, ClientsByProfitWithTaxesBasesAndTheThreshold) {
    const int ano = QDate::currentDate().year();
    Documento("Ticket", QDate(ano, 1, 1), 1, "Ana", "Pepe", "F1", "2", "121");   // ticket: taxes included
    Documento("Fact", QDate(ano, 1, 2), 1, "Luis", "Pepe", "F1", "1", "100");
    Documento("Alb", QDate(ano, 1, 2), 1, "Luis", "", "F1", "1", "500", "Fact 1");   // passed on
    Documento("Fact", QDate(ano, 1, 3), 2, "De paso", "", "X9", "1", "50");          // not a client

    Item("mnuRentClis")->trigger();
    FrmRentVar& w = frmRentVar();
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.Caption(), "Informe de rentabilidad de clientes");
    EXPECT_EQ(w.txtFechaIni->text(), QString("01/01/%1").arg(ano));
    EXPECT_EQ(w.cmbOrden->currentText(), "Beneficios");
    EXPECT_EQ(w.Grid->TextMatrix(0, 1), "Cliente");
    // With taxes: ticket 121 as is, invoice 100 × 1.21; costs 2 × 10 × 1.21 and 10 × 1.21.
    EXPECT_EQ(Filas(w), QStringList({"Luis|121.00|12.10|108.90|40.00", "Ana|121.00|24.20|96.80|40.00",
                                     "Varios|60.50|0.00|60.50|20.00"}));

    // On bases, by name; the threshold folds sales and costs into "Varios".
    w.Check1->setChecked(true);
    w.cmbOrden->setCurrentIndex(w.cmbOrden->findText("Nombre"));
    w.Text1->setText("100,5");
    Tecla(w.Text1, Qt::Key_Return);
    EXPECT_EQ(Filas(w), QStringList({"Varios|250.00|30.00|220.00|100.00"}));
    w.Text1->setText("100");
    w.Command1->click();
    EXPECT_EQ(Filas(w), QStringList({"Ana|100.00|20.00|80.00|40.00", "Luis|100.00|10.00|90.00|40.00",
                                     "Varios|50.00|0.00|50.00|20.00"}))
        << "a row equal to the threshold stays";
    // A threshold that is no amount is said and the listing stays.
    ui::Dialogs::ClearShown();
    w.Text1->setText("cien");
    w.Command1->click();
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("El importe mínimo: \"cien\" no es una cifra válida."))
        << ui::Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(Filas(w).size(), 3);

    // Grouped by province.
    w.Text1->clear();
    w.cmbAgrupar->setCurrentIndex(w.cmbAgrupar->findText("Provincia"));
    w.Command1->click();
    EXPECT_EQ(w.Grid->TextMatrix(0, 1), "Provincia");
    EXPECT_EQ(w.Grid->ColWidth(4), 0);
    EXPECT_EQ(Filas(w), QStringList({"Barcelona|100.00|10.00|90.00|40.00", "Madrid|100.00|20.00|80.00|40.00",
                                     "Varios|50.00|0.00|50.00|20.00"}));
}

TEST_F(Rentabilidad, SuppliersAndTechniciansSwitchTheSameWindow) {
    const int ano = QDate::currentDate().year();
    Documento("Fact", QDate(ano, 1, 2), 1, "Luis", "Pepe", "F1", "1", "100");
    Documento("Reps", QDate(ano, 1, 2), 1, "Ana", "", "X9", "1", "40");

    Item("mnuRentProvs")->trigger();
    FrmRentVar& w = frmRentVar();
    w.Check1->setChecked(true);
    w.Command1->click();
    EXPECT_EQ(w.Caption(), "Informe de rentabilidad de proveedores");
    EXPECT_EQ(w.Grid->TextMatrix(0, 8), "% Compras");
    EXPECT_EQ(Filas(w), QStringList({"Recambios Sur|100.00|10.00|90.00|71.42", "Varios|40.00|0.00|40.00|28.57"}));
    EXPECT_EQ(w.Grid->TextMatrix(1, 2), "R1");

    mdDiseno::Ejecuta_Opcion(1051);
    EXPECT_EQ(w.Caption(), "Informe de rentabilidad de técnicos");
    EXPECT_TRUE(w.cmbAgrupar->isHidden());
    EXPECT_EQ(w.Grid->ColWidth(2), 0);
    EXPECT_EQ(w.Grid->TextMatrix(0, 1), "Nombre");
    EXPECT_EQ(Filas(w), QStringList({"Pepe|100.00|10.00|90.00|71.42", "Varios|40.00|0.00|40.00|28.57"}));

    // Printed landscape; the orientation comes back.
    Impresora_De_Pruebas();
    print::Recorder& rec = print::UseRecorder();
    print::Printer().SetOrientation(print::vbPRORPortrait);
    w.command3->click();
    ASSERT_EQ(rec.EndedDocuments(), 1);
    QStringList t;
    for (const print::Drawn& d : rec.Items()) t << d.text.trimmed();
    EXPECT_TRUE(t.contains("Pepe"));
    EXPECT_TRUE(t.contains("Fecha inicial:"));
    EXPECT_EQ(rec.Items().front().orientation, print::vbPRORLandscape);
    EXPECT_EQ(print::Printer().Orientation(), print::vbPRORPortrait);
}

}  // namespace
