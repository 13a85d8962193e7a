// Profit by cost price: each sales invoice of a period against what its
// articles cost at today's purchase price.
#include "ReportsFixture.h"

#include "platform/print/Printer.h"
#include "platform/sheet/Sheet.h"
#include "platform/ui/Grid.h"
#include "reports/frmBenCoste.h"
#include "shell/mdDiseno_Submenus.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

class BeneficioCoste : public Informes {
protected:
    void SetUp() override {
        Informes::SetUp();
        Cierra_Despues({&frmBenCoste()});
        Sql("Ventas.mdb", "INSERT INTO Arts (CInt, CBarras, Concepto, PUCMon1, PUCMon2) VALUES "
                          "(1, 'FIL', 'Filtro', 6, 60), (2, 'PAS', 'Pastillas', 12.5, 125), (3, 'SIN', 'Sin precio', "
                          "NULL, NULL)");
    }
    // An invoice with its article lines ("code|quantity"; an empty code is
    // Null, a quantity "-" is Null).
    void Factura(const QDate& fecha, int numero, const QString& serie, const QString& cliente, const QVariant& base,
                 const QStringList& lineas = {}) {
        const QString f = Ano(fecha);
        Sql(f, "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, Importe) VALUES (?, ?, ?, ?, ?)",
            {numero, serie, fecha, cliente, base});
        for (const QString& l : lineas) {
            const QStringList p = l.split('|');
            Sql(f, "INSERT INTO DetFact (Numero, Serie, CBarras, Cantidad, Concepto) VALUES (?, ?, ?, ?, 'x')",
                {numero, serie, p[0].isEmpty() ? QVariant() : QVariant(p[0]), p[1] == "-" ? QVariant() : QVariant(p[1])});
        }
    }
    static QStringList Filas(ui::Grid* g) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList c;
            for (int k = 1; k < 8; ++k) c << g->TextMatrix(r, k);
            out << c.join("|");
        }
        return out;
    }
    static QStringList Totales(FrmBenCoste& w) {
        return {w.lblBase->text(), w.lblCoste->text(), w.lblBeneficio->text(), w.lblMargen->text()};
    }
    static void Periodo(FrmBenCoste& w, const QString& a, const QString& b) {
        w.txtFechaIni->setText(a);
        w.txtFechaFin->setText(b);
    }
};

TEST_F(BeneficioCoste, OpensOnTheMonthWithEachInvoicesCostProfitAndMargin) {
    const QDate hoy = QDate::currentDate();
    const QDate dia1(hoy.year(), hoy.month(), 1);
    // 100.00 of base, 2 filters and 2.5 pads: 12 + 31.25 = 43.25 of cost;
    // an unknown code, a line without code and one without quantity cost nothing.
    Factura(dia1, 1, "A", "Talleres Ruiz", 100.0, {"FIL|2", "pas|2.5", "XXX|4", "|3", "FIL|-"});
    // The same number in another series: its own lines only; a return lowers the cost.
    Factura(hoy, 1, "B", "Ana", 50.0, {"FIL|3", "FIL|-1"});
    Factura(hoy, 2, "A", "Luis", 80.0);                  // labour only
    Factura(hoy, 3, "A", "", 0.0, {"PAS|1", "SIN|5"});   // no base
    Factura(hoy, 4, "A", "Sin base", QVariant(), {});
    Factura(dia1.addDays(-1), 9, "A", "Fuera", 999.0, {"FIL|1"});

    Item("mnuBenCoste")->trigger();
    FrmBenCoste& w = frmBenCoste();
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.Caption(), "Beneficios según coste");
    EXPECT_EQ(w.txtFechaIni->text(), "01/" + hoy.toString("MM/yyyy"));
    EXPECT_EQ(w.txtFechaFin->text(), hoy.toString("dd/MM/yyyy"));
    EXPECT_EQ(w.Grid->TextMatrix(0, 4), "Base");
    EXPECT_EQ(w.Grid->TextMatrix(0, 7), "%");
    const QString d1 = dia1.toString("dd/MM/yyyy"), dh = hoy.toString("dd/MM/yyyy");
    const QStringList esperadas = {"1|" + d1 + "|Talleres Ruiz|100.00|43.25|56.75|56.75",
                             "1|" + dh + "|Ana|50.00|12.00|38.00|76.00",
                             "2|" + dh + "|Luis|80.00|0.00|80.00|100.00",
                             "3|" + dh + "||0.00|12.50|-12.50|",
                             "4|" + dh + "|Sin base||0.00|0.00|",
                             "||||||"};
    EXPECT_EQ(Filas(w.Grid), esperadas) << "one empty row closes the list";
    EXPECT_EQ(Totales(w), QStringList({"230.00", "67.75", "162.25", "70.54"}));

    // The price is today's: a new purchase price shows at the next computation.
    Sql("Ventas.mdb", "UPDATE Arts SET PUCMon1 = 10 WHERE CBarras = 'FIL'");
    QTest::keyClick(w.txtFechaFin, Qt::Key_Return);   // Enter computes, the focus stays
    EXPECT_EQ(w.Grid->TextMatrix(2, 5), "20.00");
    EXPECT_EQ(w.lblCoste->text(), "83.75");

    // The modern menu's entry computes again on the default period.
    Periodo(w, "01/01/2000", "02/01/2000");
    mdDiseno::Ejecuta_Submenu(1059);
    EXPECT_EQ(w.txtFechaIni->text(), "01/" + hoy.toString("MM/yyyy"));
    EXPECT_EQ(w.lblBase->text(), "230.00");
    QTest::keyClick(w.txtFechaIni, Qt::Key_Escape);
    EXPECT_FALSE(w.IsLoaded());
}

TEST_F(BeneficioCoste, PeriodsAcrossYearsInvalidDatesAndAnEmptyPeriod) {
    const int y = QDate::currentDate().year() - 2;
    Factura(QDate(y - 1, 12, 15), 7, "", "Diciembre", 30.0, {"FIL|1"});
    Factura(QDate(y + 1, 1, 15), 8, "", "Enero", 3.0, {"FIL|0.3333"});
    Factura(QDate(y + 1, 1, 16), 9, "", "Fuera", 1000.0);
    frmBenCoste().Entrar();
    FrmBenCoste& w = frmBenCoste();

    // The year between has no file: both ends are read, both bounds count.
    Periodo(w, QString("15/12/%1").arg(y - 1), QString("15/01/%1").arg(y + 1));
    w.Command1->click();
    EXPECT_EQ(w.Grid->Rows(), 4);
    EXPECT_EQ(w.Grid->TextMatrix(1, 3), "Diciembre");
    EXPECT_EQ(w.Grid->TextMatrix(2, 5), "2.00");
    EXPECT_EQ(Totales(w), QStringList({"33.00", "8.00", "25.00", "75.76"}));

    // Nothing to list: zeros, no margin, only the header and the empty row.
    Periodo(w, "01/01/2001", "31/12/2001");
    w.Command1->click();
    EXPECT_EQ(w.Grid->Rows(), 2);
    EXPECT_EQ(Totales(w), QStringList({"0.00", "0.00", "0.00", ""}));

    // A box that holds no date: the message, nothing computed.
    for (const QString& fin : {QString(""), QString("31/02/2024")}) {
        ui::Dialogs::ClearShown();
        Periodo(w, QString("15/12/%1").arg(y - 1), fin);
        w.Command1->click();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "Alguna de las fechas no es válida.") << fin.toStdString();
        EXPECT_EQ(w.Grid->Rows(), 2);
    }
}

TEST_F(BeneficioCoste, PrintsTheListWithItsFourTotalsAndExportsOneTable) {
    const QDate hoy = QDate::currentDate();
    for (int i = 1; i <= 70; ++i) Factura(hoy, i, "", QString("Cliente %1").arg(i), 10.0, {"FIL|1"});
    frmBenCoste().Entrar();
    FrmBenCoste& w = frmBenCoste();
    ASSERT_EQ(w.lblBeneficio->text(), "280.00");

    print::Recorder& rec = print::UseRecorder();
    rec.Clear();
    w.Command3->click();
    ASSERT_EQ(rec.EndedDocuments(), 1);
    ASSERT_GE(rec.Pages(), 2);
    const QString titulo = "Garvendo - Beneficios según coste - " + hoy.toString("dd/MM/yyyy") + " - Pág. ";
    EXPECT_EQ(rec.Texts(1).count(titulo + "1"), 1) << "one heading on the page";
    QStringList ultima;
    for (const QString& t : rec.Texts(rec.Pages())) ultima << t.trimmed();
    EXPECT_TRUE(ultima.contains(titulo + QString::number(rec.Pages())));
    const QStringList totales = {"Base: 700.00", "Coste: 420.00", "Beneficio: 280.00", "Margen: 40.00"};
    ASSERT_GE(ultima.size(), 4);
    EXPECT_EQ(ultima.mid(ultima.size() - 4), totales) << "the four totals close the printout";
    QStringList primera;
    for (const QString& t : rec.Texts(1)) primera << t.trimmed();
    EXPECT_TRUE(primera.contains("Fecha Inicio:"));
    EXPECT_TRUE(primera.contains("Fecha Fin:"));

    // Without a workbook program: the message, then one comma-separated file.
    QFile bloqueo(PathOf("bloqueo"));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    sheet::SetFolder(PathOf("bloqueo"));
    ui::Dialogs::ClearShown();
    ui::Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QLineEdit>("txtFile")->setText("coste.csv");
        f.Ctl<QPushButton>("Command1")->click();
    });
    w.Command8->click();
    ASSERT_FALSE(ui::Dialogs::Shown().isEmpty());
    EXPECT_EQ(ui::Dialogs::Shown().first().prompt, "No se detecta instalado Excel, por lo que se procede a exportar "
                                                   "en formato de texto separado por comas.");
    QFile csv(files::ProgramFolder() + "/coste.csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList filas = QString::fromLatin1(csv.readAll()).split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts);
    ASSERT_GE(filas.size(), 71);
    EXPECT_TRUE(filas[0].contains("Beneficio,")) << filas[0].toStdString();
    EXPECT_TRUE(filas[1].contains("Cliente 1,10.00,6.00,4.00,40.00,")) << filas[1].toStdString();
}

}  // namespace
