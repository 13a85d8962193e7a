// The spare parts fitted to a plate, across the unbroken run of yearly files.
#include "common/Basico.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "workshop/frmHistorialRepu.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the spare parts history window against yearly databases built for each test. Doc writes a
// document and its lines into one year's file, Search fills in the plate and the kind and clicks
// the button, and Rows reads the grid back as joined text to compare. The window is one shared
// instance reached through frmHistorialRepu(), so a reference taken from the first Search still
// serves after later ones, and TearDown has to close it before the environment goes.
class SparePartsHistory : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
    }
    void TearDown() override {
        if (frmHistorialRepu().IsLoaded()) frmHistorialRepu().Close();
        TestEnv::TearDown();
    }
    // Taken from the real clock, because the walk through the files starts at the current year.
    // Test data is placed relative to it, so fixed years would stop matching.
    const int ano = QDate::currentDate().year();
    // One document of the kind with its lines ("code|concept|qty"; an empty
    // code is stored Null).
    void Doc(int year, const QString& kind, int numero, const QString& serie, const QString& plate,
             const QStringList& lines) {
        // The file is created by the first document of its year and reused by later ones. A year
        // for which Doc is not called gets no file here, which is how the tests make a gap.
        if (!QFile::exists(Basico::Ruta_Fichero(yearly::FileName(year)))) Basico::Crea_Base_Ano(year);
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year)));
        // A failed assertion returns from Doc alone. The calling test carries on, though it is
        // marked as failed.
        ASSERT_TRUE(d.IsOpen());
        // A table name cannot be a bound parameter, so the kind is joined into it: "Reps" gives
        // GralReps here and DetReps below. The fixed 4 March is what the tests expect back as
        // "04/03/".
        ASSERT_TRUE(d.Execute("INSERT INTO Gral" + kind + " (Numero, Serie, NSerie, Fecha) VALUES (?, ?, ?, ?)",
                              {numero, serie, plate, QDate(year, 3, 4)}));
        for (const QString& l : lines) {
            // Empty parts are kept, so "|Mano de obra varia|1.5" still gives three fields with an
            // empty code first. Each line needs both separators, since p[1] and p[2] are read
            // unchecked.
            const QStringList p = l.split('|');
            ASSERT_TRUE(d.Execute("INSERT INTO Det" + kind + " (Numero, Serie, CBarras, Concepto, Cantidad) VALUES (?, ?, ?, ?, ?)",
                                  {numero, serie, p[0].isEmpty() ? QVariant() : QVariant(p[0]), p[1], p[2]}));
        }
        d.Close();
    }
    static QStringList Rows(FrmHistorialRepu& w) {
        QStringList out;
        // Row 0 holds the titles and is skipped, as is column 0. A blank row comes out as "||||",
        // five empty cells joined.
        for (int r = 1; r < w.Grid->Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 5; ++c) cells << w.Grid->TextMatrix(r, c);
            out << cells.join('|');
        }
        return out;
    }
    FrmHistorialRepu& Search(const QString& plate, const QString& kind = "Reparaciones") {
        FrmHistorialRepu& w = frmHistorialRepu();
        w.Show();
        w.txtSerie->setEditText(plate);
        w.cmbDoc->setCurrentText(kind);
        w.Command1->click();
        return w;
    }
};

TEST_F(SparePartsHistory, ListsTheLinesOfEachYearWhileTheFilesRunUnbroken) {
    Doc(ano, "Reps", 15, "A", "1111AAA", {"F01|Filtro de aceite|1", "|Mano de obra varia|1.5"});
    // Same number 15 as the document above but in series B and for another plate. Matching lines
    // to documents by number alone would bring this part into the list.
    Doc(ano, "Reps", 15, "B", "9999ZZZ", {"X|De otro coche en otra serie|2"});
    // The plate is in lower case and the series empty, and the row is still expected, so the plate
    // comparison must ignore case.
    Doc(ano - 1, "Reps", 7, "", "1111aaa", {"P02|Pastillas de freno|2"});
    Doc(ano - 3, "Reps", 3, "", "1111AAA", {"OLD|Tras el hueco|1"});   // the year before is missing
    Doc(ano, "Fact", 40, "A", "1111AAA", {"F01|Filtro facturado|1"});

    const QString fecha = "04/03/" + QString::number(ano);
    const QString fechaAnt = "04/03/" + QString::number(ano - 1);
    FrmHistorialRepu& w = Search("1111AAA");
    EXPECT_EQ(w.Caption(), "Historial de repuestos vehículo: 1111AAA");
    EXPECT_EQ(w.Grid->TextMatrix(0, 2), "Num.Reps");
    EXPECT_EQ(Rows(w), QStringList({fecha + "|15|F01|Filtro de aceite|1", fecha + "|15||Mano de obra varia|1.5",
                                    fechaAnt + "|7|P02|Pastillas de freno|2", "||||"}))
        << "number and series together; Null code empty; the walk stops at the gap; one empty row last";
    EXPECT_EQ(w.Grid->Row(), w.Grid->Rows() - 1);

    // Reuses the open window, so title row and data must both be replaced: the repair rows have to
    // go and the invoice line alone remain.
    Search("1111AAA", "Facturas");
    EXPECT_EQ(w.Grid->TextMatrix(0, 2), "Num.Fact");
    EXPECT_EQ(Rows(w), QStringList({fecha + "|40|F01|Filtro facturado|1", "||||"}));

    Search("5555EEE", "Albaranes");
    EXPECT_EQ(w.Caption(), "Historial de repuestos vehículo: 5555EEE");
    EXPECT_EQ(w.Grid->TextMatrix(0, 2), "Num.Alb");
    EXPECT_EQ(Rows(w), QStringList({"||||"})) << "a previous search's rows are gone";
}

TEST_F(SparePartsHistory, NothingWithoutThisYearsFileAndThePlateIsRequired) {
    // Last year's file does hold a line for this plate, but the walk begins at the current year
    // and ends at once when that file is absent.
    Doc(ano - 1, "Reps", 1, "", "1111AAA", {"A|Pieza|1"});
    FrmHistorialRepu& w = Search("1111AAA");
    EXPECT_EQ(Rows(w), QStringList({"||||"}));

    ui::Dialogs::ClearShown();
    Search("");
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "La matrícula es obligatoria.");
    EXPECT_EQ(w.Caption(), "Historial de repuestos vehículo: 1111AAA");   // no search ran
}

TEST_F(SparePartsHistory, OpensOnAPlateAndPrintsPageByPage) {
    QStringList many;
    // Both %1 markers take the same number, so i = 7 gives "R7|Repuesto número 7|1". The 120 lines
    // are there to overflow one printed page.
    for (int i = 0; i < 120; ++i) many << QString("R%1|Repuesto número %1|1").arg(i);
    Doc(ano, "Reps", 1, "", "1111AAA", many);
    frmHistorialRepu().Muestra_Matricula("1111AAA");
    FrmHistorialRepu& w = frmHistorialRepu();
    EXPECT_EQ(w.cmbDoc->currentText(), "Reparaciones");
    // The title row, 120 parts and the closing empty row make 122.
    EXPECT_EQ(w.Grid->Rows(), 122);
    // No vehicle recorded: the plate list, read at the first key in the box, is empty.
    QTest::keyClick(w.txtSerie->lineEdit(), Qt::Key_End);
    // Filling the list must leave the typed plate alone, hence an empty list with the text still
    // in the box.
    EXPECT_EQ(w.txtSerie->count(), 0);
    EXPECT_EQ(w.txtSerie->currentText(), "1111AAA");

    // The main window's printer list names a printer that is not installed,
    // so the printout stays on the recorder.
    ASSERT_TRUE(MDIPrinc().IsLoaded());
    auto* list = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
    list->addItem("Impresora de pruebas");
    list->setCurrentIndex(list->count() - 1);
    // The recorder has to be in place before the click, because the printing happens inside it.
    print::Recorder& rec = print::UseRecorder();
    w.Command26->click();
    const QString title = "Garvendo - Historial de repuestos vehículo: 1111AAA - " +
                          QDate::currentDate().toString("dd/MM/yyyy") + " - Pág. ";
    ASSERT_GE(rec.Pages(), 2);
    // Counts whole texts equal to the title with its page number, so a title missing, repeated or
    // wrongly numbered on a page fails.
    EXPECT_EQ(rec.Texts(1).count(title + "1"), 1);
    EXPECT_EQ(rec.Texts(2).count(title + "2"), 1);
    EXPECT_EQ(rec.EndedDocuments(), 1);
}

}  // namespace
