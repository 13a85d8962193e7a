// The repairs-done list: the repair orders of a period, of one technician
// when chosen, years ascending and numbers descending, counted and totalled.
#include "ReportsFixture.h"

#include "platform/print/Printer.h"
#include "platform/ui/Grid.h"
#include "reports/frmReps.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ListaReparaciones : public Informes {
protected:
    void SetUp() override {
        Informes::SetUp();
        Cierra_Despues({&frmReps()});
    }
    void Orden(const QDate& fecha, int numero, const QString& serie, const QString& tecnico, const QVariant& importe,
               const QString& averia = "Ruido", const QString& reparacion = "Cambio") {
        Sql(Ano(fecha),
            "INSERT INTO GralReps (Numero, Serie, Fecha, Tecnico, Averia, Reparacion, TotalMon1, TotalMon2) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {numero, serie, fecha, tecnico, averia, reparacion, importe, importe});
    }
    static QStringList Filas(FrmReps& w) {
        QStringList out;
        for (int r = 1; r < w.Grid->Rows(); ++r)
            out << w.Grid->TextMatrix(r, 1) + "|" + w.Grid->TextMatrix(r, 2) + "|" + w.Grid->TextMatrix(r, 5);
        return out;
    }
    static void Periodo(FrmReps& w, const QString& ini, const QString& fin) {
        w.txtFechaIni->setText(ini);
        w.txtFechaFin->setText(fin);
    }
};

TEST_F(ListaReparaciones, OpensFromTheMenuOnTheCurrentMonthAndListsIt) {
    const QDate hoy = QDate::currentDate();
    const QDate primero(hoy.year(), hoy.month(), 1);
    Orden(primero, 10, "A", "Luis", 100.0);
    Orden(hoy, 12, "", "Ana", 50.5);
    Orden(primero.addDays(-1), 9, "", "Ana", 7.0);   // last month
    Sql("Ventas.mdb", "INSERT INTO Vendedores (Codigo, Nombre) VALUES (1, 'Luis'), (2, 'Ana'), (3, NULL)");

    Item("mnuEstRepsEf")->trigger();
    FrmReps& w = frmReps();
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.Caption(), "Listado de reparaciones efectuadas");
    EXPECT_EQ(w.txtFechaIni->text(), "01/" + hoy.toString("MM/yyyy"));
    EXPECT_EQ(w.txtFechaFin->text(), hoy.toString("dd/MM/yyyy"));
    EXPECT_EQ(w.cmbTecnico->count(), 2) << "technicians by name, no Null";
    EXPECT_EQ(w.cmbTecnico->itemText(0), "Ana");
    EXPECT_EQ(w.cmbTecnico->currentText(), "");
    EXPECT_EQ(Filas(w), QStringList({"12|Ana|50.50", "10|Luis|100.00"})) << "both ends of the period, numbers down";
    EXPECT_EQ(w.Label11->text(), "2");
    EXPECT_EQ(w.Label8->text(), "150.50");
    EXPECT_EQ(w.Grid->TextMatrix(0, 1), "Nº Rep.");
    EXPECT_EQ(w.Grid->TextMatrix(0, 5), "Base Imponible");

    // The technicians' menu opens the same window, prepared again.
    w.cmbTecnico->setEditText("Luis");
    Item("mnuListReps")->trigger();
    EXPECT_EQ(w.cmbTecnico->currentText(), "");
    EXPECT_EQ(w.Label11->text(), "2");
}

TEST_F(ListaReparaciones, PeriodTechnicianYearsAndAmountsAsTheUserAsks) {
    Orden(QDate(2023, 12, 30), 5, "", "Luis", 10.004);
    Orden(QDate(2023, 12, 31), 7, "", "O'Brien", 20.0);
    Orden(QDate(2023, 11, 30), 8, "", "Luis", 99.0);   // before the period
    Orden(QDate(2025, 1, 2), 3, "", "Luis", QVariant());   // no amount
    Orden(QDate(2025, 1, 2), 4, "B", "Luis", 1.006);
    // 2024 has no yearly file: the years around it are listed.
    frmReps().Entrar();
    FrmReps& w = frmReps();

    struct Caso {
        const char* que;
        QString ini, fin, tecnico;
        QStringList filas;
        QString cuenta, total;
    };
    const Caso casos[] = {
        {"two years with a gap: earlier year first, each by number down; an order without amount counts",
         "01/12/2023", "31/01/2025", "", {"7|O'Brien|20.00", "5|Luis|10.00", "4|Luis|1.01", "3|Luis|"}, "4", "31.01"},
        {"a technician with a quote is matched as written", "01/12/2023", "31/12/2025", "O'Brien",
         {"7|O'Brien|20.00"}, "1", "20.00"},
        {"one technician only", "1/12/23", "31/12/2023", "Luis", {"5|Luis|10.00"}, "1", "10.00"},
        {"end year before the start year: empty", "01/01/2025", "31/12/2023", "", {}, "0", "0.00"},
        {"start after end in one year: empty", "31/12/2023", "01/12/2023", "", {}, "0", "0.00"},
    };
    for (const Caso& c : casos) {
        Periodo(w, c.ini, c.fin);
        w.cmbTecnico->setEditText(c.tecnico);
        w.Command1->click();
        EXPECT_EQ(Filas(w), c.filas) << c.que;
        EXPECT_EQ(w.Label11->text(), c.cuenta) << c.que;
        EXPECT_EQ(w.Label8->text(), c.total) << c.que;
    }
}

TEST_F(ListaReparaciones, AnInvalidPeriodIsSaidAndListsNothingEnterListsEscCloses) {
    Orden(QDate(2023, 5, 5), 1, "", "Luis", 5.0);
    frmReps().Entrar();
    FrmReps& w = frmReps();
    Periodo(w, "01/05/2023", "31/05/2023");
    w.Command1->click();
    ASSERT_EQ(Filas(w).size(), 1);

    for (const char* malo : {"31/02/2024", "", "ayer"}) {
        ui::Dialogs::ClearShown();
        Periodo(w, "01/05/2023", malo);
        w.Command1->click();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "Alguna de las fechas no es válida.") << malo;
        EXPECT_EQ(Filas(w).size(), 1) << "the previous listing stays: " << malo;
    }

    // Enter released anywhere lists at once; the press alone does nothing.
    Periodo(w, "01/06/2023", "30/06/2023");
    w.cmbTecnico->setFocus();
    Tecla(w.cmbTecnico, Qt::Key_Return);
    EXPECT_TRUE(Filas(w).isEmpty());
    EXPECT_EQ(w.Label11->text(), "0");

    Tecla(w.txtFechaFin, Qt::Key_Escape);
    EXPECT_FALSE(w.IsLoaded());
}

TEST_F(ListaReparaciones, PrintsTitleFiltersTableAndTotals) {
    Orden(QDate(2023, 5, 5), 1, "", "Luis", 5.0);
    Orden(QDate(2023, 5, 6), 2, "", "Luis", 6.0);
    frmReps().Entrar();
    FrmReps& w = frmReps();
    Periodo(w, "01/05/2023", "31/05/2023");
    w.cmbTecnico->setEditText("Luis");
    w.Command1->click();

    Impresora_De_Pruebas();
    print::Recorder& rec = print::UseRecorder();
    w.Command26->click();
    ASSERT_EQ(rec.EndedDocuments(), 1);
    const QStringList t = rec.Texts(1);
    const QString titulo = "Garvendo - Listado de reparaciones efectuadas - " +
                           QDate::currentDate().toString("dd/MM/yyyy") + " - Pág. 1";
    EXPECT_EQ(t.count(titulo), 1) << "one heading on the page";
    for (const char* s : {"Fecha inicial: ", "01/05/2023", "Fecha final: ", "31/05/2023", "Técnico: ", "Luis",
                          "Total reparaciones: 2     Total base: 11.00"})
        EXPECT_TRUE(t.contains(s)) << s;
    const auto* ini = rec.FindText("Fecha inicial: ");
    const auto* tec = rec.FindText("Técnico: ");
    ASSERT_TRUE(ini && tec);
    EXPECT_GT(tec->y1, ini->y1) << "the technician on the line below the period";

    // Without period texts the technician line comes first, on the period's line.
    Periodo(w, "", "");
    rec.Clear();
    w.Command26->click();
    EXPECT_FALSE(rec.Texts(1).contains("Fecha inicial: "));
    EXPECT_TRUE(rec.Texts(1).contains("Técnico: "));
}

}  // namespace
