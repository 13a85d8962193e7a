/*
 * Saves real workbooks into the test folder and checks what ends up on disk. Tables of text go
 * through sheet::Workbook::FromTable, which must store texts that read as numbers as number cells
 * and the rest as shared strings. The result is read back from the XML inside the zip with unzip,
 * or with LeeFilasPrimeraHoja. Checks that need unzip skip when it is not installed. The recorded
 * shell requests and the sheet folder outlive a workbook, so the test that uses them resets them.
 */
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/sheet/Lectura.h"
#include "platform/sheet/Sheet.h"
#include "settings/MonedaActiva.h"
#include "platform/shell/Shell.h"
#include "support/TestEnv.h"
#if defined(__unix__)
#include "support/DiscoLleno.h"
#endif

namespace {
// One member of the workbook's zip; "" when unzip is missing or it is absent.
QString ZipMember(const QString& zip, const QString& member) {
    // With -p unzip writes only the member's bytes to standard output, so they can be taken as
    // they come. An empty result would satisfy a check that something is absent, so callers first
    // make sure unzip exists and also look for text that must be there.
    QProcess p;
    p.start("unzip", {"-p", zip, member});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

TEST(SheetNumbers, TypedTextsThatReadAsNumbers) {
    struct Case { const char* text; bool number; double value; };
    // A single point is a decimal point, even before three digits: "1.000" is 1. Two or more
    // points group thousands, as does a point before a decimal comma: "1.234,56" is 1234.56. A
    // group of the wrong length ("1.23,4"), a leading zero as in the code "08001", or twenty
    // digits, more than a double holds exactly, leave the text a text.
    const Case cases[] = {
        {"1.000", true, 1}, {"0.125", true, 0.125}, {"-1.500", true, -1.5}, {"1.234.567", true, 1234567},
        {"1.234.567,5", true, 1234567.5}, {"12.", false, 0}, {"1,2.3", false, 0},
        {"125", true, 125}, {"-3", true, -3}, {"12,5", true, 12.5}, {"1.234,56", true, 1234.56},
        {"12.5", true, 12.5}, {" 7 ", true, 7}, {"0", true, 0}, {"0,75", true, 0.75},
        {"08001", false, 0}, {"12345678901234567890", false, 0}, {"05/01/2013", false, 0},
        {"=1+1", false, 0}, {"12 kg", false, 0}, {"1.23,4", false, 0}, {"", false, 0}, {"1e5", false, 0},
    };
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(sheet::ReadsAsNumber(QString::fromUtf8(c.text), &v), c.number) << c.text;
        if (c.number) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

class SheetTest : public TestEnv {};

TEST_F(SheetTest, WritesValuesNeverFormulas) {
    const QString path = PathOf("hoja.xlsx");
    auto wb = sheet::Workbook::FromTable(
        {{"Código", "Importe", "Nota"}, {"08001", "1.234,56", "=1+1"}, {"", "125", QStringLiteral("Peña, Nº 3 €")}},
        {1500, 0, 3000});
    EXPECT_EQ(wb.CellCount(), 8);   // the empty cell is not written
    QString error;
    ASSERT_TRUE(wb.Save(path, &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path + ".tmp"));

    // A zip starts with these four bytes; the explicit length keeps the comparison to exactly that
    // signature.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(4) == QByteArray("PK\x03\x04", 4));

    // The skip comes only here so that the checks above run even without unzip.
    if (QStandardPaths::findExecutable("unzip").isEmpty()) GTEST_SKIP() << "unzip missing";
    const QString strings = ZipMember(path, "xl/sharedStrings.xml");
    const QString sheet = ZipMember(path, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(strings.contains("<t>=1+1</t>")) << strings.toStdString();
    EXPECT_TRUE(strings.contains("<t>08001</t>"));
    EXPECT_TRUE(strings.contains(QStringLiteral("Peña, Nº 3 €")));
    EXPECT_FALSE(sheet.contains("<f>")) << "no formulas";
    // The heading is row 1, so "1.234,56" lands in B2, stored with a decimal point and no type
    // attribute.
    EXPECT_TRUE(sheet.contains("<c r=\"B2\"><v>1234.56</v></c>")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("<c r=\"B3\"><v>125</v></c>"));
    EXPECT_FALSE(sheet.contains("r=\"A3\""));
    // The width 1500 gives the first column a col element; the 0 for the second must give none.
    EXPECT_TRUE(sheet.contains("<col min=\"1\" max=\"1\""));
    EXPECT_FALSE(sheet.contains("<col min=\"2\""));
}

TEST_F(SheetTest, ReplacesOnlyWithACompleteWorkbook) {
    QString error;
    // Save does not create missing folders: it returns false and fills in the error.
    EXPECT_FALSE(sheet::Workbook().Save(PathOf("no/existe/h.xlsx"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(sheet::Workbook().Save("", &error));

    const QString path = PathOf("h.xlsx");
    // Leaves an empty file in place, so Save has to replace an existing one; the size check below
    // tells the two apart.
    ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
    sheet::Workbook wb;
    wb.SetText(0, 0, "A");
    // A cell at a negative row must not make the save fail.
    wb.SetText(-1, 0, "fuera");
    ASSERT_TRUE(wb.Save(path, &error));
    EXPECT_GT(QFile(path).size(), 100);
}

TEST_F(SheetTest, SaveAndOpenHandsTheFileToItsProgram) {
    shell::ClearRequests();
    sheet::SetFolder(Folder());
    sheet::Workbook wb;
    wb.SetNumber(0, 0, 3.5);
    const QString path = wb.SaveAndOpen();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(Folder()));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(shell::Requests(), QStringList{"open " + path});

    shell::ClearRequests();
    // With false the book is still saved and its path returned, but nothing is asked of the shell.
    EXPECT_FALSE(wb.SaveAndOpen(false).isEmpty());
    EXPECT_TRUE(shell::Requests().isEmpty());
    // Otherwise later tests would inherit this test's folder.
    sheet::SetFolder(QString());
}

// Amounts as the program's three-decimal formatter writes them keep their
// value in the workbook: "1.000" is one, "0.125" is 0.125, never a thousand
// times more nor a text.
TEST_F(SheetTest, ThreeDecimalAmountsKeepTheirValueWhenReadBack) {
    if (QStandardPaths::findExecutable("unzip").isEmpty()) GTEST_SKIP() << "unzip missing";
    // The fixed seed gives the same amounts on each run, so a failure can be repeated. They lie
    // between -1000.000 and 999.999, in steps of 0.001.
    QRandomGenerator rnd(8);
    QList<QStringList> rows;
    QList<double> values;
    const double fixed[] = {1, 0.125, 1000, 0.001, -2.5, 12345.678, 0};
    for (double v : fixed) values << v;
    while (values.size() < 2000) values << (int(rnd.bounded(2000000)) - 1000000) / 1000.0;
    // Four amounts to a row: values[5] becomes row 1, column 1, which is cell B2. The reading loop
    // below undoes the same sum.
    for (int i = 0; i < values.size(); i += 4) {
        QStringList row;
        for (int j = i; j < i + 4 && j < values.size(); ++j) row << monedas::Formatea(values[j], 3);
        rows << row;
    }
    ASSERT_EQ(rows[0][0], "1.000");
    ASSERT_EQ(rows[0][1], "0.125");
    const QString path = PathOf("importes.xlsx");
    QString error;
    ASSERT_TRUE(sheet::Workbook::FromTable(rows).Save(path, &error)) << error.toStdString();

    const QString xml = ZipMember(path, "xl/worksheets/sheet1.xml");
    // Captures the column letters, the row, the type attribute if there is one, and the value. A
    // cell with a type was stored as text and is counted as such.
    static const QRegularExpression cell(QStringLiteral("<c r=\"([A-Z]+)(\\d+)\"( t=\"[a-z]+\")?[^>]*>(?:<v>([^<]*)</v>)?"));
    int numbers = 0, texts = 0, wrong = 0;
    for (auto it = cell.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(3).isEmpty()) { ++texts; continue; }
        // Sheet rows count from 1 and columns are letters; one letter is enough for four columns.
        const int row = m.captured(2).toInt() - 1;
        const int col = m.captured(1).at(0).unicode() - 'A';
        const double expected = values[row * 4 + col];
        if (qAbs(m.captured(4).toDouble() - expected) > 1e-9) ++wrong;
        ++numbers;
    }
    EXPECT_EQ(texts, 0);
    EXPECT_EQ(wrong, 0);
    // Catches cells that were lost, and an empty XML, for which the loop would find nothing wrong.
    EXPECT_EQ(numbers, values.size());
    // A Spanish amount is read the Spanish way.
    const QString spanish = PathOf("espanol.xlsx");
    ASSERT_TRUE(sheet::Workbook::FromTable({{"1.234,56", "1.234.567"}}).Save(spanish, &error));
    const QString xml2 = ZipMember(spanish, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(xml2.contains("<c r=\"A1\"><v>1234.56</v></c>")) << xml2.toStdString();
    EXPECT_TRUE(xml2.contains("<c r=\"B1\"><v>1234567</v></c>")) << xml2.toStdString();
}

#if defined(__unix__)
TEST_F(SheetTest, AWorkbookCutShortByAFullDiskIsNotPutInPlace) {
    sheet::Workbook pequeno;
    pequeno.SetText(0, 0, "viejo");
    ASSERT_TRUE(pequeno.Save(PathOf("h.xlsx")));
    QFile antes(PathOf("h.xlsx"));
    ASSERT_TRUE(antes.open(QIODevice::ReadOnly));
    const QByteArray viejo = antes.readAll();
    antes.close();
    sheet::Workbook grande;
    // Differing numbers and texts over 60000 rows keep the book far above the limit given to
    // DiscoLleno, even when compressed.
    for (int r = 0; r < 60000; ++r) {
        grande.SetNumber(r, 0, r * 1.37);
        grande.SetText(r, 1, QString("texto %1").arg(r));
    }
    QString error;
    bool ok = true;
    {
        // The block ends DiscoLleno's life right after the one Save, before the files are checked.
        DiscoLleno lleno(20 * 1024);
        ok = grande.Save(PathOf("h.xlsx"), &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.contains("espacio en el disco")) << error.toStdString();
    QFile despues(PathOf("h.xlsx"));
    ASSERT_TRUE(despues.open(QIODevice::ReadOnly));
    EXPECT_EQ(despues.readAll(), viejo) << "the workbook that was there stays";
    EXPECT_FALSE(QFile::exists(PathOf("h.xlsx.tmp")));
}
#endif

// Texts come back as they were written, whatever escapes the format uses
// inside (a literal "_x0041_" is no "A", a line feed stays one).
TEST_F(SheetTest, TextsReadBackAsTheyWereWritten) {
    // The first two look like the format's own _xHHHH_ escapes, and character 1 is not allowed in
    // XML as it is, so each needs escaping on the way out and undoing on the way in.
    const QStringList textos = {"_x0041_", "a_x000D_b_x005F_", "línea\nsegunda", QString("ctrl") + QChar(1) + "z",
                                "Peñíscola € \"comillas\""};
    QList<QStringList> filas;
    for (const QString& t : textos) filas << QStringList({t});
    const QString path = PathOf("textos.xlsx");
    QString error;
    ASSERT_TRUE(sheet::Workbook::FromTable(filas).Save(path, &error)) << error.toStdString();
    QList<QStringList> leidas;
    ASSERT_TRUE(sheet::LeeFilasPrimeraHoja(path, 1, leidas, error)) << error.toStdString();
    ASSERT_EQ(leidas.size(), textos.size());
    for (int i = 0; i < textos.size(); ++i) EXPECT_EQ(leidas[i].value(0), textos[i]) << i;
    // Other programs read the book by the format's rule too: the literal
    // "_x0041_" is stored with its underscore escaped.
    if (QStandardPaths::findExecutable("unzip").isEmpty()) GTEST_SKIP() << "unzip missing";
    // 5F is the code of the underscore: a reader turns _x005F_ into "_" and leaves "x0041_" as it
    // stands, which gives back the original text.
    EXPECT_TRUE(ZipMember(path, "xl/sharedStrings.xml").contains("<t>_x005F_x0041_</t>"));
}
