/*
 * Checks the export of a grid to a delimited text file and to a workbook, reading back what was
 * written and not only the return value. Both routes start from the visible columns of the grid.
 * Text export reports its result in a dialog, whereas a workbook that fails says nothing and
 * returns false so that the caller can choose another way. Dialogs and shell requests are recorded
 * by the test support, so tests clear those records before counting them.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "common/Basico_Exporta.h"
#include "platform/files/TextFile.h"
#include "platform/sheet/Sheet.h"
#include "platform/shell/Shell.h"
#include <QProcess>
#include <QStandardPaths>
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "support/TestEnv.h"
#if defined(__unix__)
#include "support/DiscoLleno.h"
#endif

using namespace Basico;

namespace {

// A file that cannot be opened gives an empty array, so a missing export fails the comparison with
// the expected text.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Header row and two rows; column 2 hidden.
void Fill(ui::Grid& g) {
    g.SetCols(4);
    g.SetRows(3);
    const char* cells[3][4] = {
        {"Código", "Nombre", "Oculta", "Importe"},
        {"1", "Ruiz, Juan", "x", "125"},
        {"2", "Taller \"El Pino\"", "y", ""},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) g.SetTextMatrix(r, c, QString::fromUtf8(cells[r][c]));
    // A width of 0 is what hides a column; neither export may write its heading or its cells.
    g.SetColWidth(2, 0);
}

}  // namespace

class ExportaTest : public TestEnv {};

TEST_F(ExportaTest, TextExportWritesOneFieldPerVisibleColumn) {
    ui::Grid g;
    Fill(g);
    g.SetTextMatrix(2, 1, "dos\r\nlíneas, y \"comillas\"");
    Exporta_Texto("", g, "export.csv");
    // The file is compared byte by byte in code page 1252. Every line ends with a comma after its
    // last field, and an empty cell is written as a quoted blank.
    const QByteArray expected = files::ToCp1252(
        "Código,Nombre,Importe,\r\n"
        "1,\"Ruiz, Juan\",125,\r\n"
        "2,\"dos líneas, y \"\"comillas\"\"\",\" \",\r\n");
    EXPECT_EQ(ReadAll(PathOf("export.csv")), expected);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "La exportación concluyó con éxito.");
}

TEST_F(ExportaTest, FieldsAreQuotedOnlyWhenNeeded) {
    struct Case { const char* cell; const char* field; };
    // The line break is replaced before quoting is decided, so uno, CRLF, dos becomes uno dos
    // without quotes. A lone carriage return is kept. Commas or quotes cause quoting, with inner
    // quotes doubled.
    const Case cases[] = {
        {"", "\" \""},
        {"Ruiz, Juan", "\"Ruiz, Juan\""},
        {"15\" pulgadas", "\"15\"\" pulgadas\""},
        {"a,\"b\"", "\"a,\"\"b\"\"\""},
        {"uno\r\ndos", "uno dos"},
        {"uno\ndos", "uno dos"},
        {"uno\rdos", "uno\rdos"},
        {"normal", "normal"},
    };
    for (const Case& c : cases) EXPECT_EQ(Campo_Texto(c.cell), QString(c.field)) << c.cell;
}

TEST_F(ExportaTest, HeaderLineAndFailures) {
    ui::Grid g;
    Fill(g);
    Exporta_Texto("Listado de clientes", g, PathOf("con_cabecera.csv"));
    // The C after the line break is the first letter of Código: the title has a line of its own
    // and the column headings follow it.
    EXPECT_TRUE(ReadAll(PathOf("con_cabecera.csv")).startsWith("Listado de clientes\r\nC"));

    // An existing file is replaced whole; a folder that does not exist fails
    // with a message and no success is claimed.
    ui::Dialogs::ClearShown();
    Exporta_Texto("", g, PathOf("no/existe/x.csv"));
    ASSERT_EQ(ui::Dialogs::Shown().size(), 1);
    EXPECT_NE(ui::Dialogs::LastPrompt(), "La exportación concluyó con éxito.");
    EXPECT_EQ(ui::Dialogs::Shown()[0].title, "Garvendo");
    ui::Dialogs::ClearShown();
    Exporta_Texto("", g, "");
    EXPECT_NE(ui::Dialogs::LastPrompt(), "La exportación concluyó con éxito.");
}

TEST_F(ExportaTest, WorkbookExportOpensANewWorkbook) {
    ui::Grid g;
    Fill(g);
    g.SetTextMatrix(2, 3, "05/01/2013");
    g.SetTextMatrix(1, 2, "=A1");
    shell::ClearRequests();
    ASSERT_TRUE(Exporta_Excel(g));
    ASSERT_EQ(shell::Requests().size(), 1);
    // The recorded request has five characters in front of the path, which are dropped here.
    const QString path = shell::Requests()[0].mid(5);
    EXPECT_TRUE(path.endsWith(".xlsx"));
    EXPECT_GT(QFileInfo(path).size(), 0);
    // The workbook's cells (the sheet XML inside the zip is compressed, so
    // the shared strings are checked through unzip when it is there).
    if (!QStandardPaths::findExecutable("unzip").isEmpty()) {
        // With -p, unzip sends the named members to standard output, so nothing has to be
        // extracted to disk.
        QProcess unzip;
        unzip.start("unzip", {"-p", path, "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"});
        ASSERT_TRUE(unzip.waitForFinished(10000));
        const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
        EXPECT_TRUE(xml.contains(" 05/01/2013")) << "a date stays text, with a space in front";
        EXPECT_TRUE(xml.contains("<v>125</v>")) << "a number is a number";
        EXPECT_FALSE(xml.contains("<f>")) << "never a formula";
        EXPECT_FALSE(xml.contains("=A1")) << "hidden columns are not written";
        EXPECT_FALSE(xml.contains(">Oculta<"));
    }
}

TEST_F(ExportaTest, AWorkbookThatCannotBeWrittenFallsBack) {
    ui::Grid g;
    Fill(g);
    QFile blocker(PathOf("bloqueo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // No folder can be made where a plain file already has the name, so saving the workbook is
    // bound to fail.
    sheet::SetFolder(PathOf("bloqueo"));   // a file where the folder should be
    shell::ClearRequests();
    EXPECT_FALSE(Exporta_Excel(g));
    EXPECT_TRUE(shell::Requests().isEmpty());
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty()) << "nothing is shown";
}

TEST_F(ExportaTest, TenThousandRowsExportInSeconds) {
    ui::Grid g;
    g.SetCols(6);
    g.SetRows(10001);
    // The even columns hold texts such as 5,2, whose comma makes the text export quote them, so
    // the slower path is timed as well.
    for (int r = 0; r <= 10000; ++r)
        for (int c = 0; c < 6; ++c)
            g.SetTextMatrix(r, c, r == 0 ? QStringLiteral("Col %1").arg(c)
                                         : c % 2 ? QStringLiteral("Texto %1-%2").arg(r).arg(c)
                                                 : QStringLiteral("%1,%2").arg(r).arg(c));
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(Exporta_Excel(g));
    // restart() returns the time so far and starts again from zero, which keeps the two
    // measurements apart.
    const qint64 xlsx = t.restart();
    Exporta_Texto("", g, "grande.csv");
    const qint64 csv = t.elapsed();
    EXPECT_LT(xlsx, Budget(10000));
    EXPECT_LT(csv, Budget(10000));
    std::printf("10000 rows: workbook %lld ms, text %lld ms\n", static_cast<long long>(xlsx),
                static_cast<long long>(csv));
}

#if defined(__unix__)
TEST_F(ExportaTest, AFullDiskKeepsTheFileThatWasThereAndSaysSo) {
    ASSERT_TRUE(files::WriteText(PathOf("e.csv"), "viejo"));
    ui::Grid g;
    g.SetCols(2);
    // Each line takes 35 bytes besides its row number, about 789,000 bytes in all, well beyond the
    // 204,800 allowed below, so the write fails part way.
    g.SetRows(20000);
    g.SetColWidth(0, 500);
    g.SetColWidth(1, 500);
    for (int r = 0; r < 20000; ++r) {
        g.SetTextMatrix(r, 0, QString::number(r));
        g.SetTextMatrix(r, 1, "texto de relleno bastante largo");
    }
    ui::Dialogs::ClearShown();
    {
        // The limit lasts only for this block and is lifted before the file is read back.
        DiscoLleno lleno(200 * 1024);
        Exporta_Texto("", g, PathOf("e.csv"));
    }
    EXPECT_EQ(ReadAll(PathOf("e.csv")), "viejo");
    ASSERT_EQ(ui::Dialogs::Shown().size(), 1);
    EXPECT_TRUE(ui::Dialogs::LastPrompt().contains("espacio en el disco")) << ui::Dialogs::LastPrompt().toStdString();
    // The pattern also finds hidden files whose names begin with e.csv, so a partial copy left
    // beside the old file would show up here.
    EXPECT_EQ(QDir(Folder()).entryList({"e.csv*"}, QDir::Files | QDir::Hidden), QStringList({"e.csv"}));
}
#endif
