// The repair orders not invoiced: per client, the hours of their labour and
// their amount, the clients by amount down, each order beneath on request.
#include "ReportsFixture.h"

#include "platform/print/Printer.h"
#include "platform/ui/Grid.h"
#include "reports/frmORsinFact.h"
#include "shell/mdDiseno.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class OrdenesSinFacturar : public Informes {
protected:
    void SetUp() override {
        Informes::SetUp();
        Cierra_Despues({&frmORsinFact()});
    }
    void Orden(const QDate& fecha, int numero, const QString& serie, const QString& cliente, double importe,
               const QVariant& envio, std::initializer_list<double> horas = {}) {
        Sql(Ano(fecha), "INSERT INTO GralReps (Numero, Serie, Fecha, Cliente, Importe, Envio) VALUES (?, ?, ?, ?, ?, ?)",
            {numero, serie, fecha, cliente, importe, envio});
        for (double h : horas)
            Sql(Ano(fecha), "INSERT INTO ObraReps (Numero, Serie, Horas) VALUES (?, ?, ?)", {numero, serie, h});
    }
    static QStringList Filas(FrmORsinFact& w) {
        QStringList out;
        for (int r = 1; r < w.Grid->Rows(); ++r)
            out << w.Grid->TextMatrix(r, 0) + "|" + w.Grid->TextMatrix(r, 1) + "|" + w.Grid->TextMatrix(r, 2);
        return out;
    }
};

TEST_F(OrdenesSinFacturar, ListsTheOrdersNotPassedOnToAnInvoicePerClientByAmount) {
    const QDate hoy = QDate::currentDate();
    const QDate dia(hoy.year(), hoy.month(), 1);
    Orden(dia, 5, "", "Ana", 100.0, QVariant(), {1.5, 2});
    Orden(dia, 3, "B", "ANA", 50.0, "Alb 7", {0.25});   // other case, passed on to a delivery note
    Orden(dia, 4, "", "O'Brien", 400.0, "fact 9");     // lower case: still listed
    Orden(dia, 6, "", "Luis", 900.0, "Fact 12");       // invoiced
    Orden(dia, 7, "", "Pepe", 20.0, "");
    Orden(dia.addDays(-1), 8, "", "Pepe", 999.0, QVariant());   // before the period

    Item("mnuEstRepSinFact")->trigger();
    FrmORsinFact& w = frmORsinFact();
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.Caption(), "Órdenes de reparación sin facturar");
    EXPECT_EQ(w.txtFechaIni->text(), "01/" + hoy.toString("MM/yyyy"));
    EXPECT_EQ(w.Grid->TextMatrix(0, 0), "Cliente/Reparaciones");
    EXPECT_EQ(Filas(w), QStringList({"O'Brien|0.00|400.00", "Ana|3.75|150.00", "Pepe|0.00|20.00"}));
    w.Grid->SetRow(1);
    w.Grid->SetCol(0);
    EXPECT_TRUE(w.Grid->CellFontBold());

    // Each order beneath its client, by number.
    w.chDetallar->setChecked(true);
    Tecla(w.chDetallar, Qt::Key_Return);
    const QString f = dia.toString("dd/MM/yyyy");
    EXPECT_EQ(Filas(w), QStringList({"O'Brien|0.00|400.00", " 4  - " + f + "|0.00|400.00", "Ana|3.75|150.00",
                                     " 3 B - " + f + "|0.25|50.00", " 5  - " + f + "|3.50|100.00", "Pepe|0.00|20.00",
                                     " 7  - " + f + "|0.00|20.00"}));

    // Printed with the names, the period and its own title.
    Impresora_De_Pruebas();
    print::Recorder& rec = print::UseRecorder();
    w.Command26->click();
    ASSERT_EQ(rec.EndedDocuments(), 1);
    QStringList t;
    for (const QString& x : rec.Texts(1)) t << x.trimmed();
    for (const char* s : {"Fecha inicial:", "Fecha final:", "O'Brien", "Cliente/Reparaciones", "400.00"})
        EXPECT_TRUE(t.contains(s)) << s << " in " << t.join("|").toStdString();

    // Bad dates are said; an empty period lists nothing.
    ui::Dialogs::ClearShown();
    w.txtFechaFin->setText("30/02/2024");
    w.Command1->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Alguna de las fechas no es válida.");
    w.txtFechaIni->setText("01/01/2001");
    w.txtFechaFin->setText("31/12/2001");
    w.Command1->click();
    EXPECT_TRUE(Filas(w).isEmpty());

    mdDiseno::Ejecuta_Opcion(1054);
    EXPECT_EQ(w.txtFechaIni->text(), "01/" + hoy.toString("MM/yyyy"));
    EXPECT_EQ(Filas(w).size(), 7) << "the detail box keeps its tick";
}

}  // namespace
