// The profit report: sales invoices against purchase invoices of a period.
#include "ReportsFixture.h"

#include "platform/print/Printer.h"
#include "platform/sheet/Sheet.h"
#include "platform/ui/Grid.h"
#include "reports/frmBen.h"
#include "shell/mdDiseno_Submenus.h"

#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>

namespace {

class Beneficios : public Informes {
protected:
    void SetUp() override {
        Informes::SetUp();
        Cierra_Despues({&frmBen()});
    }
    void Factura(const QString& tipo, const QDate& fecha, int numero, const QString& cliente, const QVariant& total) {
        Sql(Ano(fecha), "INSERT INTO Gral" + tipo + " (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2) "
                        "VALUES (?, '', ?, ?, ?, ?)",
            {numero, fecha, cliente, total, total});
    }
    static QStringList Filas(ui::Grid* g) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, 1) + "|" + g->TextMatrix(r, 2) + "|" + g->TextMatrix(r, 3) + "|" +
                       g->TextMatrix(r, 4);
        return out;
    }
    static void Periodo(FrmBen& w, const QString& a, const QString& b) {
        w.txtFechaIni->setText(a);
        w.txtFechaFin->setText(b);
    }
};

TEST_F(Beneficios, OpensOnTheMonthAndSetsSalesAgainstPurchases) {
    const QDate hoy = QDate::currentDate();
    const QDate dia1(hoy.year(), hoy.month(), 1);
    Factura("Fact", dia1, 2, "Ana", 121.0);
    Factura("Fact", dia1, 1, "Luis", 60.5);
    Factura("Compras", hoy, 7, "Recambios Sur", 36.3);
    Factura("Compras", hoy, 8, "Recambios Sur", QVariant());
    Factura("Fact", dia1.addDays(-1), 3, "Fuera", 1000.0);

    Item("mnuBenCompras")->trigger();
    FrmBen& w = frmBen();
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.Caption(), "Informe de Beneficios");
    EXPECT_EQ(w.txtFechaIni->text(), "01/" + hoy.toString("MM/yyyy"));
    const QString d1 = dia1.toString("dd/MM/yyyy"), dh = hoy.toString("dd/MM/yyyy");
    EXPECT_EQ(Filas(w.Grid1), QStringList({"1|" + d1 + "|Luis|60.50", "2|" + d1 + "|Ana|121.00", "|||"}))
        << "by date and number; one empty row last";
    EXPECT_EQ(Filas(w.Grid2), QStringList({"7|" + dh + "|Recambios Sur|36.30", "8|" + dh + "|Recambios Sur|", "|||"}));
    EXPECT_EQ(w.Grid2->TextMatrix(0, 3), "Proveedor");
    EXPECT_EQ(w.lblBaseFact->text(), "181.50");
    EXPECT_EQ(w.lblBaseCompras->text(), "36.30");
    EXPECT_EQ(w.lblBeneficio->text(), "145.20");
    EXPECT_EQ(w.Label3->text(), "Beneficio(181.50 - 36.30):");
    // The modern menu's entry brings the same window forward.
    mdDiseno::Ejecuta_Submenu(1060);
    EXPECT_EQ(w.lblBeneficio->text(), "145.20");

    // Each table shows its amounts in sight, short lists and long ones alike.
    for (int veces : {0, 1}) {
        if (veces) {
            for (int n = 10; n < 60; ++n) Factura("Fact", dia1, n, "Cliente de nombre largo " + QString::number(n), 10.0);
            for (int n = 10; n < 60; ++n) Factura("Compras", hoy, n, "Proveedor " + QString::number(n), 5.0);
            w.Command1->click();
            ASSERT_GT(w.Grid1->Rows(), 50);
        }
        for (ui::Grid* g : {w.Grid1, w.Grid2}) {
            SCOPED_TRACE(g->objectName().toStdString() + (veces ? ", long" : ", short"));
            QCoreApplication::processEvents();
            EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
            EXPECT_LE(g->columnViewportPosition(4) + g->columnWidth(4), g->viewport()->width());
            EXPECT_GE(g->columnWidth(4), g->fontMetrics().horizontalAdvance("000000.00"));
        }
        if (veces) {
            // A client's name too long for its column shows whole in its tool tip.
            ui::Grid* g = w.Grid1;
            int fila = 1;
            while (fila < g->Rows() && !g->TextMatrix(fila, 3).startsWith("Cliente de nombre largo")) ++fila;
            ASSERT_LT(fila, g->Rows());
            g->SetTopRow(fila);
            QCoreApplication::processEvents();
            ASSERT_GT(g->fontMetrics().horizontalAdvance(g->TextMatrix(fila, 3)), g->columnWidth(3))
                << "the fixture's name is wider than its column";
            const QRect celda = g->visualRect(g->model()->index(fila, 3));
            QHelpEvent ayuda(QEvent::ToolTip, celda.center(), g->viewport()->mapToGlobal(celda.center()));
            QApplication::sendEvent(g->viewport(), &ayuda);
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), g->TextMatrix(fila, 3));
            QToolTip::hideText();
        }
    }
    // A picture of it, for looking at it, when a folder is named.
    if (qEnvironmentVariableIsSet("GARVENDO_SCREENSHOTS"))
        w.Widget()->grab().save(QDir(qEnvironmentVariable("GARVENDO_SCREENSHOTS")).filePath("beneficios.png"));
}

TEST_F(Beneficios, PeriodsYearsChecksAndANegativeProfit) {
    Factura("Fact", QDate(2022, 12, 31), 1, "Ana", 10.0);
    Factura("Compras", QDate(2024, 1, 1), 1, "Sur", 30.004);
    Factura("Compras", QDate(2024, 1, 2), 2, "Sur", 30.004);
    frmBen().Entrar();
    FrmBen& w = frmBen();

    // 2023 has no file: the years around it are read.
    Periodo(w, "31/12/2022", "01/01/2024");
    w.Command1->click();
    EXPECT_EQ(Filas(w.Grid1).size(), 2);
    EXPECT_EQ(Filas(w.Grid2).size(), 2);
    EXPECT_EQ(w.lblBaseCompras->text(), "30.00");
    EXPECT_EQ(w.lblBeneficio->text(), "-20.00");
    EXPECT_EQ(w.Label3->text(), "Beneficio(10.00 - 30.00):");
    Periodo(w, "31/12/2022", "02/01/2024");
    w.Command1->click();
    EXPECT_EQ(w.lblBaseCompras->text(), "60.01") << "purchases summed as stored, rounded once";

    // A period without yearly files shows zeros, not the last run's figures.
    Periodo(w, "01/01/2010", "31/12/2011");
    w.Command1->click();
    EXPECT_EQ(w.lblBaseFact->text(), "0.00");
    EXPECT_EQ(w.lblBeneficio->text(), "0.00");
    EXPECT_EQ(w.Label3->text(), "Beneficio(0.00 - 0.00):");

    struct Caso { const char* ini; const char* fin; const char* mensaje; const char* foco; };
    const Caso casos[] = {
        {"01/01/2024", "", "Han de rellenarse las dos fechas.", "txtFechaIni"},
        {"31/02/2024", "01/03/2024", "La fecha de inicio no es válida.", "txtFechaIni"},
        {"01/01/2024", "32/01/2024", "La fecha de fin no es válida.", "txtFechaFin"},
    };
    for (const Caso& c : casos) {
        for (int via = 0; via < 2; ++via) {   // the button, then Enter released on the window
            ui::Dialogs::ClearShown();
            Periodo(w, c.ini, c.fin);
            if (via == 0) w.Command1->click();
            else Tecla(w.Command26, Qt::Key_Return);
            EXPECT_EQ(ui::Dialogs::LastPrompt(), c.mensaje) << c.ini << " " << c.fin << " " << via;
            EXPECT_EQ(w.Label3->text(), "Beneficio(0.00 - 0.00):") << "nothing computed";
        }
    }
}

TEST_F(Beneficios, PrintsBothTablesWithTheProfitAndExportsTwoFiles) {
    const QDate hoy = QDate::currentDate();
    for (int i = 1; i <= 60; ++i) Factura("Fact", hoy, i, QString("Cliente %1").arg(i), 10.0);
    Factura("Compras", hoy, 1, "Sur", 100.0);
    frmBen().Entrar();
    FrmBen& w = frmBen();
    ASSERT_EQ(w.lblBeneficio->text(), "500.00");

    Impresora_De_Pruebas();
    print::Recorder& rec = print::UseRecorder();
    w.Command26->click();
    ASSERT_EQ(rec.EndedDocuments(), 1);
    ASSERT_GE(rec.Pages(), 2);
    QStringList todo;
    for (int p = 1; p <= rec.Pages(); ++p)
        for (const QString& t : rec.Texts(p)) todo << t.trimmed();
    const QString titulo = "Garvendo - Informe de Beneficios - " + hoy.toString("dd/MM/yyyy") + " - Pág. ";
    EXPECT_EQ(rec.Texts(1).count(titulo + "1"), 1);
    for (const QString& s : {QString("Fecha Inicio:"), QString("Fecha Fin:"), QString("Facturas emitidas"),
                             QString("Base: 600.00"), QString("Compras realizadas"), titulo + "2",
                             QString("Beneficio(600.00 - 100.00):500.00")})
        EXPECT_TRUE(todo.contains(s)) << s.toStdString();

    // Without a workbook program: the message, then one file per table.
    QFile bloqueo(PathOf("bloqueo"));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    sheet::SetFolder(PathOf("bloqueo"));   // a file where the folder should be
    ui::Dialogs::ClearShown();
    int tabla = 0;
    for (int i = 0; i < 2; ++i)
        ui::Dialogs::QueueModal([&](ui::Form& f) {
            ++tabla;
            f.Ctl<QLineEdit>("txtFile")->setText(QString("tabla%1.csv").arg(tabla));
            f.Ctl<QPushButton>("Command1")->click();
        });
    w.Command8->click();
    QStringList mensajes;
    for (const ui::ShownMessage& m : ui::Dialogs::Shown()) mensajes << m.prompt;
    ASSERT_GE(mensajes.size(), 3);
    EXPECT_EQ(mensajes[0], "No se detecta instalado Excel, por lo que se procede a exportar en formato de texto "
                           "separado por comas.");
    EXPECT_EQ(mensajes[1], "Indique a continuación la ruta donde se grabará la exportación de la TABLA 1");
    EXPECT_TRUE(mensajes.contains("Indique a continuación la ruta donde se grabará la exportación de la TABLA 2"));
    EXPECT_TRUE(QFile::exists(files::ProgramFolder() + "/tabla1.csv")) << mensajes.join("\n").toStdString();
    EXPECT_TRUE(QFile::exists(files::ProgramFolder() + "/tabla2.csv"));
}

}  // namespace
