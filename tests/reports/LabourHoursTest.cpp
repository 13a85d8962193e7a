// The labour-hours statistics: monthly tables of hours or amounts per
// technician, client or labour type, and the detailed hours list.
#include "ReportsFixture.h"

#include "platform/print/Printer.h"
#include "platform/sheet/Sheet.h"
#include "platform/ui/Grid.h"
#include "reports/frmHoras.h"
#include "shell/mdDiseno_Submenus.h"
#include "support/PrintCheck.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Writes documents with labour lines into the yearly data, runs the statistics window over a
// period and compares the whole grid as text. Documento stores the input, Calcula sets the dates
// and type and presses the compute button, and Tabla turns the result into one string per row. The
// tests share one window object, reached through frmHoras(), so filter texts and the document kind
// carry over from one computation to the next until a test changes them. The same grid then feeds
// the printout and the export, which are checked against the figures seen on screen.
class HorasManoObra : public Informes {
protected:
    void SetUp() override {
        Informes::SetUp();
        Cierra_Despues({&frmHoras()});
    }
    // A document of a kind with its labour lines (name, hours, technician, amount).
    struct Linea { QString nombre; QVariant horas; QString tecnico; QVariant total; };
    // The kind is glued onto the table names, so "Reps" writes to GralReps and ObraReps. Header
    // and lines are tied by number and series together, and the date picks the yearly data through
    // Ano. A default QVariant is stored as NULL, which differs from an empty series.
    void Documento(const QString& tipo, const QDate& fecha, int numero, const QVariant& serie, const QString& cliente,
                   const std::vector<Linea>& lineas) {
        const QString f = Ano(fecha);
        Sql(f, "INSERT INTO Gral" + tipo + " (Numero, Serie, Fecha, Cliente) VALUES (?, ?, ?, ?)",
            {numero, serie, fecha, cliente});
        for (const Linea& l : lineas)
            Sql(f, "INSERT INTO Obra" + tipo + " (Numero, Serie, Nombre, Horas, Tecnico, Total) VALUES (?, ?, ?, ?, ?, ?)",
                {numero, serie, l.nombre, l.horas, l.tecnico, l.total});
    }
    // Joins every cell of every row with bars, header included. An empty cell still leaves its
    // bar, so a blank first column shows as a leading "|".
    static QStringList Tabla(FrmHoras& w) {
        QStringList out;
        for (int r = 0; r < w.Grid->Rows(); ++r) {
            QStringList celdas;
            for (int c = 0; c < w.Grid->Cols(); ++c) celdas << w.Grid->TextMatrix(r, c);
            out << celdas.join("|");
        }
        return out;
    }
    static void Calcula(FrmHoras& w, const QString& ini, const QString& fin, const QString& tipo) {
        w.txtFechaIni->setText(ini);
        w.txtFechaFin->setText(fin);
        w.cmbTipo->setCurrentText(tipo);
        // Changing a combo from code does not emit activated, which Qt reserves for a choice by
        // the user. It is emitted by hand so that the window reacts to the new type before
        // computing.
        emit w.cmbTipo->activated(w.cmbTipo->currentIndex());
        w.command1->click();
    }
};

TEST_F(HorasManoObra, OpensInEachModeFromMenusAndTilesOnTheCurrentMonth) {
    const QDate hoy = QDate::currentDate();
    const QDate primero(hoy.year(), hoy.month(), 1);
    // Built from today's date because the window opens on the current month. On the first of a
    // month both documents fall on the same day and the sums still hold.
    Documento("Reps", primero, 1, "", "Pérez", {{"Chapa", 2.5, "Luis", 100.0}, {"Motor", 1.0, "Ana", 40.0}});
    Documento("Reps", hoy, 2, "", "Gómez", {{"Chapa", 1.0, "Luis", 30.0}});
    Documento("Reps", primero.addDays(-1), 3, "", "Pérez", {{"Chapa", 9.0, "Luis", 900.0}});   // last month
    // These two rows are what the technician box is expected to offer.
    Sql("Ventas.mdb", "INSERT INTO Vendedores (Codigo, Nombre) VALUES (1, 'Luis'), (2, 'Ana')");
    const QString mes = hoy.toString("MM/yyyy");

    Item("mnuEstHorMObra")->trigger();
    FrmHoras& w = frmHoras();
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.Caption(), "Estadística de horas de mano de obra");
    EXPECT_EQ(w.txtFechaIni->text(), "01/" + mes);
    EXPECT_EQ(w.txtFechaFin->text(), hoy.toString("dd/MM/yyyy"));
    EXPECT_EQ(w.cmbTipo->count(), 4);
    EXPECT_EQ(w.cmbTipo->currentText(), "Horas mensuales por técnico");
    EXPECT_FALSE(w.cmbTecnico->isHidden());
    EXPECT_FALSE(w.cmbTecnico->isEnabled());
    EXPECT_EQ(w.cmbTecnico->count(), 2);
    EXPECT_EQ(w.cmbDocumento->currentText(), "O. Reparación");
    EXPECT_TRUE(w.pctTapadera->isHidden());
    EXPECT_FALSE(w.Grid->isHidden());
    // The table is there without pressing compute. Luis adds 2.5 + 1.0 = 3.50, and the 9 hours of
    // the day before the first stay out.
    EXPECT_EQ(Tabla(w), QStringList({"Técnico|" + mes + "|TOTAL", "Luis|3.50|3.50", "Ana|1.00|1.00",
                                     "TOTAL|4.50|4.50"}));
    EXPECT_TRUE(w.Label11->isHidden());

    // The invoicing mode: three types, no technician box, amounts.
    Item("mnuFactMens")->trigger();
    EXPECT_EQ(w.cmbTipo->count(), 3);
    EXPECT_EQ(w.cmbTipo->currentText(), "Facturación mensual por técnico");
    EXPECT_TRUE(w.cmbTecnico->isHidden());
    // The same lines counted by amount: 100 + 30 for Luis and 40 for Ana.
    EXPECT_EQ(Tabla(w), QStringList({"Técnico|" + mes + "|TOTAL", "Luis|130.00|130.00", "Ana|40.00|40.00",
                                     "TOTAL|170.00|170.00"}));

    // The technicians' menu and the two tiles open the same window in their mode.
    w.txtFechaIni->setText("01/01/2000");
    Item("mnuTecEsthr")->trigger();
    EXPECT_EQ(w.cmbTipo->count(), 4);
    EXPECT_EQ(w.txtFechaIni->text(), "01/" + mes) << "opening again restores the period";
    // Each tile is told apart by the number of types it leaves in the box: three for invoicing,
    // four for hours.
    mdDiseno::Ejecuta_Submenu(1050);
    EXPECT_EQ(w.cmbTipo->count(), 3);
    mdDiseno::Ejecuta_Submenu(1052);
    EXPECT_EQ(w.cmbTipo->count(), 4);

    // Esc released closes the window.
    Tecla(w.Grid, Qt::Key_Escape);
    EXPECT_FALSE(w.IsLoaded());
}

TEST_F(HorasManoObra, MonthlyTablesAcrossYearsKeysSeriesAndTechnician) {
    // Dated on the first day of the period, as another document is on its last, so both ends must
    // count. The neighbours one day outside would add 1 hour to November and 8 to February.
    Documento("Fact", QDate(2023, 11, 15), 1, "A", "Pérez", {{"Chapa", 2.0, "Luis", 50.0}});
    Documento("Fact", QDate(2023, 11, 14), 2, "", "pérez", {{"Motor", 1.0, "Ana", 10.0}});   // before the period
    // Same number in two series: each takes only its own lines.
    Documento("Fact", QDate(2023, 12, 1), 5, "A", "O'Brien", {{"chapa", 1.5, "luis", 20.0}});
    // Shares number 5 with the document before it, but with a NULL series. Matching by number
    // alone would give this client the other's 1.5 hours in December.
    Documento("Fact", QDate(2023, 12, 2), 5, QVariant(), "PÉREZ", {{"Motor", 0.0, "Ana", QVariant()}});
    Documento("Fact", QDate(2024, 2, 15), 1, "", "Gómez", {{"Chapa", 3.0, "Luis", 70.0}});
    Documento("Fact", QDate(2024, 2, 16), 2, "", "Gómez", {{"Chapa", 8.0, "Luis", 70.0}});   // after
    // A document without lines adds no client row. January keeps its column all the same, because
    // the columns come from the period and not from the data.
    Documento("Fact", QDate(2024, 1, 10), 3, "", "Sin líneas", {});
    Documento("Reps", QDate(2024, 1, 10), 3, "", "Orden", {{"Chapa", 99.0, "Luis", 99.0}});   // other kind

    frmHoras().Entrar(false);
    FrmHoras& w = frmHoras();
    w.cmbDocumento->setEditText("Facturas");
    Calcula(w, "15/11/2023", "15/02/2024", "Horas mensuales por cliente");
    // Rows run from the largest total to the smallest: 3.00, 2.00, 1.50. The TOTAL row adds each
    // month, and 2.00 + 1.50 + 0.00 + 3.00 = 6.50 closes both ways.
    EXPECT_EQ(Tabla(w), QStringList({"Cliente|11/2023|12/2023|01/2024|02/2024|TOTAL",
                                     "Gómez|0.00|0.00|0.00|3.00|3.00", "Pérez|2.00|0.00|0.00|0.00|2.00",
                                     "O'Brien|0.00|1.50|0.00|0.00|1.50", "TOTAL|2.00|1.50|0.00|3.00|6.50"}))
        << "client names in other case share the first one's row; a zero-hour line still makes its row";

    // TOTAL stands next to the months it adds up: the names take the spare width.
    const QRect mes = w.Grid->visualRect(w.Grid->model()->index(1, 4));
    const QRect total = w.Grid->visualRect(w.Grid->model()->index(1, 5));
    EXPECT_NEAR(total.left(), mes.right(), 3);
    EXPECT_LE(total.width(), ui::twips(1300) + 40) << "TOTAL is " << total.width() << " px wide";
    // The name column must be wider than a month column, which shows where the spare width went.
    EXPECT_GT(w.Grid->visualRect(w.Grid->model()->index(1, 0)).width(), mes.width());

    Calcula(w, "15/11/2023", "15/02/2024", "Horas mensuales por tipo de mano de obra");
    EXPECT_EQ(Tabla(w).value(0), "Tipo M.O.|11/2023|12/2023|01/2024|02/2024|TOTAL");
    // "chapa" and "Chapa" are added together: 2.00 + 1.50 + 3.00 = 6.50.
    EXPECT_EQ(Tabla(w).value(1), "Chapa|2.00|1.50|0.00|3.00|6.50");
    // The only Motor line inside the period has zero hours, and its type is still listed.
    EXPECT_EQ(Tabla(w).value(2), "Motor|0.00|0.00|0.00|0.00|0.00");

    // The technician filter is exact: "luis" is not Luis.
    w.cmbTecnico->setEditText("Luis");
    Calcula(w, "15/11/2023", "15/02/2024", "Horas mensuales por técnico");
    // Grouping ignores case but this filter does not, so the 1.5 hours of "luis" in December are
    // missing and the total is 5.00.
    EXPECT_EQ(Tabla(w), QStringList({"Técnico|11/2023|12/2023|01/2024|02/2024|TOTAL",
                                     "Luis|2.00|0.00|0.00|3.00|5.00", "TOTAL|2.00|0.00|0.00|3.00|5.00"}));

    // A period whose end comes before its start: only the TOTAL row.
    w.cmbTecnico->setEditText("");
    Calcula(w, "15/03/2024", "15/02/2024", "Horas mensuales por técnico");
    // With the dates reversed there are no months, so the header goes straight from the name to
    // TOTAL.
    EXPECT_EQ(Tabla(w), QStringList({"Técnico|TOTAL", "TOTAL|0.00"}));
    // A document box naming no kind finds nothing.
    w.cmbDocumento->setEditText("Otra cosa");
    Calcula(w, "01/11/2023", "30/11/2023", "Horas mensuales por técnico");
    // November has its column although nothing is found, unlike the reversed period above.
    EXPECT_EQ(Tabla(w), QStringList({"Técnico|11/2023|TOTAL", "TOTAL|0.00|0.00"}));
    // An invalid date computes nothing and says so.
    ui::Dialogs::ClearShown();
    // February has no 31st. The messages shown so far were cleared just before, so any one found
    // now comes from this computation.
    Calcula(w, "31/02/2024", "15/03/2024", "Horas mensuales por técnico");
    EXPECT_FALSE(ui::Dialogs::Shown().isEmpty());
}

TEST_F(HorasManoObra, DetailedHoursWithTotalsPrintedAndHiddenAgain) {
    // Number 7 exists in series A and B. One line has NULL hours and another a NULL amount, to see
    // how blanks are listed and added.
    Documento("Reps", QDate(2024, 3, 1), 7, "A", "Pérez", {{"Chapa", 2.5, "Luis", 100.0}, {"Motor", QVariant(), "Ana", 5.0}});
    Documento("Reps", QDate(2024, 3, 2), 7, "B", "Gómez", {{"Aceite", 0.5, "Luis", QVariant()}});
    Documento("Reps", QDate(2024, 3, 3), 9, "", "Gómez", {{"Frenos", 1.25, "Luis", 60.0}});
    Documento("Reps", QDate(2024, 4, 3), 10, "", "Gómez", {{"Fuera", 4.0, "Luis", 60.0}});   // after the period

    frmHoras().Entrar(false);
    FrmHoras& w = frmHoras();
    // A monthly table comes first on purpose: the detailed list must then replace its header and
    // enable the technician box.
    Calcula(w, "01/03/2024", "31/03/2024", "Horas mensuales por técnico");
    EXPECT_FALSE(w.cmbTecnico->isEnabled());
    Calcula(w, "01/03/2024", "31/03/2024", "Horas detalladas");
    EXPECT_TRUE(w.cmbTecnico->isEnabled());
    const QStringList todas = Tabla(w);
    // The header and four lines. The detailed list has no TOTAL row, since its sums go to labels,
    // and the April document is out of the period.
    ASSERT_EQ(todas.size(), 5) << todas.join("\n").toStdString();
    EXPECT_EQ(todas[0], "|Horas|Nº Rep.|Concepto|Técnico|Base Imponible") << "no header left from the monthly table";
    EXPECT_EQ(todas[1], "|1.25|9|Frenos|Luis|60.00") << "numbers descending";
    // Two lines of series A and one of B. Joining on the number alone would pair both documents
    // with all three lines and list six.
    EXPECT_EQ(QStringList(todas.mid(2)).filter("|7|").size(), 3) << "each series with its own lines, once";
    // NULL hours leave the cell blank rather than 0.
    EXPECT_TRUE(todas.contains("||7|Motor|Ana|5.00"));
    EXPECT_TRUE(todas.contains("|0.5|7|Aceite|Luis|"));
    EXPECT_FALSE(w.Label11->isHidden());
    // 2.5 + 0.5 + 1.25 hours, with the NULL counted as nothing; the amounts beside it are 100 + 5
    // + 60 = 165.00.
    EXPECT_EQ(w.Label11->text(), "4.25");
    EXPECT_EQ(w.Label8->text(), "165.00");

    // One technician, by F6.
    w.cmbTecnico->setEditText("Luis");
    Tecla(w.Grid, Qt::Key_F6);
    EXPECT_EQ(Tabla(w).size(), 4);
    // Ana's line has no hours, so only the amount falls, by her 5.00.
    EXPECT_EQ(w.Label11->text(), "4.25");
    EXPECT_EQ(w.Label8->text(), "160.00");

    Impresora_De_Pruebas();
    // Installed before the click, so that the printed texts are captured for the checks.
    print::Recorder& rec = print::UseRecorder();
    w.Command26->click();
    ASSERT_EQ(rec.EndedDocuments(), 1);
    QStringList t;
    // Trimmed here, so labels are compared without the space that follows them. The second
    // printout is read untrimmed.
    for (const QString& x : rec.Texts(1)) t << x.trimmed();
    EXPECT_TRUE(t.contains("Garvendo - Estadística de horas de mano de obra - Pág. 1"));
    for (const char* s : {"Fecha inicial:", "01/03/2024", "Fecha final:", "31/03/2024", "Luis",
                          "Frenos", "Total horas: 4.25     Total base: 160.00", "Técnico:"})
        EXPECT_TRUE(t.contains(s)) << s;

    // A monthly computation hides the totals and the printout drops them. The
    // technician still filters (its box disabled), and the paper says so: a
    // reader sees whose hours the table counts, and each row's name.
    Calcula(w, "01/03/2024", "31/03/2024", "Horas mensuales por técnico");
    EXPECT_TRUE(w.Label11->isHidden());
    EXPECT_EQ(Tabla(w).value(1), "Luis|4.25|4.25") << "the technician still filters the monthly tables";
    // Drops the detailed printout; otherwise its "Total horas" line would still be found below.
    rec.Clear();
    w.Command26->click();
    t = rec.Texts(1);
    EXPECT_TRUE(t.contains("Técnico: "));
    EXPECT_TRUE(t.contains("Fecha inicial: "));
    EXPECT_TRUE(t.filter("Total horas").isEmpty());
    // "Luis" as the filter and as the row's name; "TOTAL" heads a column and names the last row.
    for (const auto& [s, n] : {std::pair{"Técnico", 1}, {"Luis", 2}, {"TOTAL", 2}}) EXPECT_EQ(t.count(s), n) << s;

    // The grid goes to a workbook; without one, the message and a
    // comma-separated file of the user's choice.
    w.Command6->click();
    EXPECT_FALSE(QDir(Folder()).entryList({"*.xlsx"}).isEmpty());
    // An ordinary file is created under the name that is then given as the workbook folder, so no
    // workbook can be written there and the text export takes over.
    QFile bloqueo(PathOf("bloqueo"));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    sheet::SetFolder(PathOf("bloqueo"));   // a file where the folder should be
    ui::Dialogs::ClearShown();
    // Queued before the click because the file dialog is modal: the handler types the name and
    // accepts while the click is still running.
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        f.Ctl<QLineEdit>("txtFile")->setText("horas.csv");
        f.Ctl<QPushButton>("Command1")->click();
    });
    w.Command6->click();
    // Must stop the test when no message was shown, as the next check reads the first one.
    ASSERT_FALSE(ui::Dialogs::Shown().isEmpty());
    EXPECT_EQ(ui::Dialogs::Shown()[0].prompt, "No se detecta instalado Excel, por lo que se procede a exportar en "
                                              "formato de texto separado por comas.");
    QStringList csv;
    // The name typed had no folder, and the file is expected in the program folder.
    ASSERT_TRUE(files::ReadLines(files::ProgramFolder() + "/horas.csv", csv));
    EXPECT_TRUE(csv.join("\n").contains("Luis")) << csv.join("\n").toStdString();
}

// Every printed row of a monthly table names what it counts, lines without
// a technician, client or labour name included.
TEST_F(HorasManoObra, EveryPrintedRowOfAMonthlyTableNamesWhatItCounts) {
    // The second line lacks both labour name and technician, and the next document lacks its
    // client, so each of the three groupings has exactly one unnamed row.
    Documento("Fact", QDate(2024, 5, 2), 1, "", "Pérez", {{"Chapa", 6.75, "Luis", 100.0}, {"", 3.0, "", 40.0}});
    Documento("Fact", QDate(2024, 5, 3), 2, "", "", {{"Motor", 1.0, "Luis", 10.0}});
    frmHoras().Entrar(false);
    FrmHoras& w = frmHoras();
    w.cmbDocumento->setEditText("Facturas");
    Impresora_De_Pruebas();
    struct Case { const char* tipo; QStringList nombres; };
    // Names stand in grid order, largest hours first. By type that is Chapa 6.75, the unnamed one
    // 3.00 and Motor 1.00, which is why the placeholder comes before Motor.
    const Case cases[] = {
        {"Horas mensuales por técnico", {"Técnico", "Luis", "(sin técnico)", "TOTAL"}},
        {"Horas mensuales por cliente", {"Cliente", "Pérez", "(sin cliente)", "TOTAL"}},
        {"Horas mensuales por tipo de mano de obra", {"Tipo M.O.", "Chapa", "(sin tipo)", "Motor", "TOTAL"}},
    };
    for (const Case& c : cases) {
        Calcula(w, "01/05/2024", "31/05/2024", c.tipo);
        QStringList enPantalla;
        // Keeps only the first cell of each row, the name.
        for (const QString& fila : Tabla(w)) enPantalla << fila.section('|', 0, 0);
        EXPECT_EQ(enPantalla, c.nombres) << c.tipo;
        // 6.75 + 3.00 + 1.00 = 10.75 whatever the grouping: lines without a name are counted, not
        // dropped.
        EXPECT_EQ(Tabla(w).last(), "TOTAL|10.75|10.75");
        // Taken anew for each type, and the check for one ended document relies on the count
        // starting again at zero.
        print::Recorder& rec = print::UseRecorder();
        w.Command26->click();
        ASSERT_EQ(rec.EndedDocuments(), 1);
        const QStringList t = rec.Texts(1);
        // The paper must carry the same names as the screen, placeholders included. The next check
        // looks from the other side, for printed rows with no name at all.
        for (const QString& n : c.nombres) EXPECT_TRUE(t.contains(n)) << c.tipo << ": " << n.toStdString();
        EXPECT_TRUE(PrintCheck::UnnamedRows(rec, c.tipo).isEmpty()) << PrintCheck::UnnamedRows(rec, c.tipo).join("\n").toStdString();
    }
}

}  // namespace
