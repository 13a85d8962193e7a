/*
 * Drives the shared printer object as a report does, with position, font and drawing calls and
 * then EndDoc, and checks what comes out. PrinterTest puts a Recorder behind that object before
 * each test, which keeps the drawn items with their coordinates in twips, their font and their
 * page. Some tests then switch the same object to PDF files or named test printers, or put small
 * scripts on PATH in place of system commands. A document opens with its first drawing and ends
 * with EndDoc or KillDoc. The chosen printer, the PDF folder and PATH belong to the process, so
 * changes to them reach beyond the line that makes them.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/print/Printer.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "support/TestEnv.h"
#if defined(__unix__)
#include "support/DiscoLleno.h"
#endif

using print::Drawn;

namespace {

// Runs pdftotext with the options given; "" when it is not installed.
QString PdfText(const QStringList& options, const QString& pdf) {
    QProcess p;
    // The "-" sends the text to standard output instead of a file beside the PDF.
    p.start(QStringLiteral("pdftotext"), options + QStringList{pdf, QStringLiteral("-")});
    // A command that never started also fails the wait, so a missing tool, one too slow and an
    // error exit all give the empty text.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Left edge and top of a word in the PDF, in twips from the paper's corner.
QPointF WordPlace(const QString& bbox, const QString& word) {
    // The pattern asks for the whole word and takes its first occurrence; the word is escaped so
    // that its signs are not read as pattern signs.
    const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">%1</word>")
                                    .arg(QRegularExpression::escape(word)));
    const auto m = re.match(bbox);
    // No drawn text is expected at a negative place, so the comparisons of the caller fail when
    // the word is missing.
    if (!m.hasMatch()) return QPointF(-1, -1);
    // The tool gives points, and a point is 20 twips: an xMin of 32 becomes 640.
    return QPointF(m.captured(1).toDouble() * 20, m.captured(2).toDouble() * 20);
}

// The same two-page document on whatever back end is current.
void DrawSampleDocument() {
    // Leaves the document open on page 2. The caller has to call EndDoc, and may look at the page
    // and position before it.
    auto& p = print::Printer();
    p.SetScaleMode(print::vbTwips);
    p.SetFontName("Arial");
    p.SetFontSize(12);
    p.SetCurrentX(400);
    p.SetCurrentY(300);
    p.Print(QStringLiteral("IZQUIERDA Primera página 125,50 €"));
    p.SetCurrentX(8000);
    p.SetCurrentY(6000);
    p.Print("DERECHA");
    p.Line(300, 7000, 9000, 7000);
    p.NewPage();
    p.SetCurrentX(1000);
    p.SetCurrentY(2000);
    p.Print(QStringLiteral("SEGUNDA Señor García Nº 5"));
}

}  // namespace

class PrinterTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        // Comes after the base set-up, so that the recorder is the current printer when the test
        // body starts. The pointer is only borrowed.
        rec_ = &print::UseRecorder();
    }
    print::Recorder* rec_ = nullptr;
    // Bound before SetUp runs, and still good after every change of printer: what changes is the
    // output behind this one object.
    print::PrinterObject& p = print::Printer();
};

TEST_F(PrinterTest, PrintMovesDownALineAndBackToTheLeftEdge) {
    p.SetCurrentX(500);
    p.SetCurrentY(1000);
    // Line heights depend on the fonts of the machine, so places are worked out from the measured
    // height and not from fixed numbers.
    const double h = p.TextHeight("A");
    ASSERT_GT(h, 150);   // a 10 pt line is over 200 twips high
    p.Print("Hola");
    EXPECT_DOUBLE_EQ(p.CurrentY(), 1000 + h);
    EXPECT_DOUBLE_EQ(p.CurrentX(), 0);

    const Drawn* hola = rec_->FindText("Hola");
    ASSERT_NE(hola, nullptr);
    EXPECT_DOUBLE_EQ(hola->x1, 500);
    EXPECT_DOUBLE_EQ(hola->y1, 1000);   // the top of the line
    EXPECT_NEAR(hola->x2 - hola->x1, p.TextWidth("Hola"), 0.01);

    // Printing on: the position stays after the text.
    p.SetCurrentX(200);
    p.PrintInline("Total: ");
    // PrintInline leaves the position right after its text on the same line, so the next Print
    // begins at 200 plus the measured width.
    const double after = 200 + p.TextWidth("Total: ");
    EXPECT_NEAR(p.CurrentX(), after, 0.01);
    p.Print("12");
    EXPECT_NEAR(rec_->FindText("12")->x1, after, 0.01);
    EXPECT_DOUBLE_EQ(rec_->FindText("12")->y1, rec_->FindText("Total: ")->y1);

    // Line breaks start new lines at the left edge; "" is an empty line.
    p.SetCurrentX(700);
    // Only the first line starts at 700. The two lines of the address and the empty Print take one
    // height each, which gives y0 + 3 * h at the end.
    const double y0 = p.CurrentY();
    p.Print("Calle Mayor 1\r\n28001 Madrid");
    EXPECT_DOUBLE_EQ(rec_->FindText("28001 Madrid")->x1, 0);
    EXPECT_DOUBLE_EQ(rec_->FindText("28001 Madrid")->y1, y0 + h);
    p.Print();
    EXPECT_DOUBLE_EQ(p.CurrentY(), y0 + 3 * h);
}

TEST_F(PrinterTest, TextMeasuresFollowTheFont) {
    const QString t = QStringLiteral("Factura Nº 2026/15");
    const double regular = p.TextWidth(t);
    p.SetFontBold(true);
    const double bold = p.TextWidth(t);
    p.SetFontBold(false);
    p.SetFontSize(20);
    const double big = p.TextWidth(t);
    EXPECT_GT(bold, regular);
    // Doubling the size from 10 to 20 points should about double the width; 1.8 leaves room for
    // glyph widths that do not grow evenly.
    EXPECT_GT(big, regular * 1.8);
    // Height counts the lines, width is that of the longest one, and both CR LF and a lone LF part
    // lines.
    EXPECT_NEAR(p.TextHeight("A\r\nB\r\nC"), 3 * p.TextHeight("A"), 0.01);
    EXPECT_NEAR(p.TextWidth("corto\nmucho más largo"), p.TextWidth("mucho más largo"), 0.01);
    EXPECT_EQ(p.TextWidth(""), 0);
}

TEST_F(PrinterTest, CentimetreScaleConvertsEveryMeasure) {
    const double widthTwips = p.ScaleWidth();
    p.SetScaleMode(print::vbCentimeters);
    // An inch is 1440 twips or 2.54 cm, so a centimetre is about 566.93 twips and the 2 cm below
    // are recorded at about 1133.86.
    EXPECT_NEAR(p.ScaleWidth(), widthTwips * 2.54 / 1440, 1e-9);
    p.SetCurrentX(2);
    p.SetCurrentY(3);
    p.Print("cm");
    EXPECT_NEAR(rec_->FindText("cm")->x1, 2 * 1440 / 2.54, 1e-6);
    EXPECT_NEAR(rec_->FindText("cm")->y1, 3 * 1440 / 2.54, 1e-6);
    p.Line(1, 1, 4, 1);
    EXPECT_NEAR(rec_->Items().back().x2, 4 * 1440 / 2.54, 1e-6);
    // A line leaves the position at its end point. Changing the scale afterwards keeps the place
    // on paper and only gives it in the new unit: 4 cm read as about 2267.72 twips.
    EXPECT_NEAR(p.CurrentX(), 4, 1e-9);
    p.SetScaleMode(print::vbTwips);
    EXPECT_NEAR(p.CurrentX(), 4 * 1440 / 2.54, 1e-6);
}

TEST_F(PrinterTest, LinesBoxesAndFills) {
    p.SetForeColor(Qt::blue);
    p.Line(100, 200, 300, 400);
    EXPECT_DOUBLE_EQ(p.CurrentX(), 300);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 400);
    p.Box(0, 0, 1000, 500);                                   // outline only
    p.BoxFilled(0, 0, 1000, 500, QColor(240, 240, 240));
    // A plain Box follows the fill style and fill colour set here; BoxFilled above carried its own
    // colour and needed neither.
    p.SetFillStyle(print::vbFSSolid);
    p.SetFillColor(Qt::yellow);
    // The colour given in the call is that of the outline and wins over the blue set as fore
    // colour.
    p.Box(10, 10, 20, 20, Qt::red);
    p.SetDrawWidth(3);
    p.Circle(500, 500, 100);

    const auto& items = rec_->Items();
    // One item for each of the five calls, in the order drawn. It is an ASSERT because the indexes
    // below depend on it.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].kind, Drawn::Kind::Line);
    EXPECT_EQ(items[0].color, QColor(Qt::blue));
    EXPECT_FALSE(items[1].filled);
    EXPECT_TRUE(items[2].filled);
    EXPECT_EQ(items[2].fillColor, QColor(240, 240, 240));
    EXPECT_EQ(items[3].color, QColor(Qt::red));
    EXPECT_EQ(items[3].fillColor, QColor(Qt::yellow));
    EXPECT_EQ(items[4].kind, Drawn::Kind::Ellipse);
    // A circle is kept as the box around it: centre 500 and radius 100 give 400 to 600.
    EXPECT_DOUBLE_EQ(items[4].x1, 400);
    EXPECT_DOUBLE_EQ(items[4].y2, 600);
    EXPECT_EQ(items[4].drawWidth, 3);
}

TEST_F(PrinterTest, PicturesKeepTheirPlaceAndSize) {
    QImage img(96, 48, QImage::Format_RGB32);
    img.fill(Qt::green);
    // Qt keeps the resolution in whole dots per metre: 96 per inch is 3779.5, rounded to 3780. The
    // picture then measures about 1439.8 twips instead of 1440, hence the tolerance of 0.5 below.
    img.setDotsPerMeterX(qRound(96 / 0.0254));
    img.setDotsPerMeterY(qRound(96 / 0.0254));
    p.PaintPicture(img, 100, 200, 3000, 1500);
    p.PaintPicture(img, 0, 0);                      // own size: one inch by half
    p.PaintPicture(QImage(), 0, 0, 10, 10);         // nothing to draw
    ASSERT_EQ(rec_->Items().size(), 2u);
    // The last two arguments are width and height, not a corner: 100 + 3000 and 200 + 1500.
    EXPECT_DOUBLE_EQ(rec_->Items()[0].x2, 3100);
    EXPECT_DOUBLE_EQ(rec_->Items()[0].y2, 1700);
    EXPECT_NEAR(rec_->Items()[1].x2, 1440, 0.5);
    EXPECT_NEAR(rec_->Items()[1].y2, 720, 0.5);
}

TEST_F(PrinterTest, ADocumentNeverEndsOnAnEmptySheet) {
    // Reports start a new page after each band: the last one stays unprinted,
    // while a blank page asked for between two others is kept.
    p.Print("uno");
    p.NewPage();
    ASSERT_TRUE(p.EndDoc());
    EXPECT_EQ(rec_->Pages(), 1);

    p.Print("uno");
    p.NewPage();
    p.NewPage();
    p.Print("tres");
    ASSERT_TRUE(p.EndDoc());
    // The count is that of the latest document alone: "uno", the blank page and "tres". The page
    // of the document before is not added.
    EXPECT_EQ(rec_->Pages(), 3);
    EXPECT_EQ(rec_->Texts(3), QStringList{"tres"});
}

TEST_F(PrinterTest, PagesAndDocuments) {
    EXPECT_EQ(p.Page(), 1);
    DrawSampleDocument();
    EXPECT_EQ(p.Page(), 2);
    EXPECT_DOUBLE_EQ(p.CurrentX(), 0);   // the new page started at its corner, then one line
    ASSERT_TRUE(p.EndDoc());
    EXPECT_EQ(p.Page(), 1);
    // The printer is back at page 1, but the recorder still holds the finished document, so its
    // pages can be read after EndDoc.
    EXPECT_EQ(rec_->Pages(), 2);
    EXPECT_EQ(rec_->EndedDocuments(), 1);
    EXPECT_EQ(rec_->Texts(1), (QStringList{QStringLiteral("IZQUIERDA Primera página 125,50 €"), "DERECHA"}));
    EXPECT_EQ(rec_->Texts(2), QStringList{QStringLiteral("SEGUNDA Señor García Nº 5")});
    EXPECT_EQ(rec_->FindText("DERECHA")->font.Size, 12);

    // Ending with nothing drawn outputs nothing; a killed document is dropped.
    ASSERT_TRUE(p.EndDoc());
    // An EndDoc with nothing drawn succeeds without opening a document, so the count stays at 1.
    EXPECT_EQ(rec_->Documents(), 1);
    p.Print("borrador");
    p.KillDoc();
    EXPECT_EQ(rec_->AbortedDocuments(), 1);
    EXPECT_FALSE(p.InDocument());
}

TEST_F(PrinterTest, CountingPagesDrawsNothingAndLeavesTheDocumentAsItWas) {
    // In the middle of an open document (a batch prints several), on page 2.
    p.Print("antes");
    p.NewPage();
    p.SetScaleMode(print::vbCentimeters);
    p.SetFontSize(14);
    p.SetCurrentX(3);
    p.SetCurrentY(4);
    // The count follows the rule of real output: a blank page between two others counts, one at
    // the end does not, and drawing nothing gives 0 and not 1.
    const struct {
        const char* what;
        int pages;
        std::function<void()> draw;
    } cases[] = {
        {"nothing drawn", 0, [] {}},
        {"one page", 1, [this] { p.Print("uno"); }},
        {"four pages, a blank one between others", 4,
         [this] {
             p.Print("uno");
             p.NewPage();
             p.Print("dos");
             p.NewPage();
             p.NewPage();
             p.Print("cuatro");
         }},
        {"a page asked for and left blank at the end", 1,
         [this] {
             p.Print("uno");
             p.NewPage();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The drawing spoils the font size and the position on purpose. The checks after it fail
        // if CountPages does not put back everything it found.
        EXPECT_EQ(p.CountPages([&] {
            p.SetFontSize(8);
            p.SetCurrentY(20);
            c.draw();
        }), c.pages);
        EXPECT_EQ(p.Page(), 2);
        EXPECT_TRUE(p.InDocument());
        EXPECT_EQ(p.ScaleMode(), print::vbCentimeters);
        EXPECT_EQ(p.FontSize(), 14);
        EXPECT_NEAR(p.CurrentX(), 3, 1e-9);
        EXPECT_NEAR(p.CurrentY(), 4, 1e-9);
    }
    p.Print("despues");
    ASSERT_TRUE(p.EndDoc());
    EXPECT_EQ(rec_->Documents(), 1);
    // The two pages hold just the texts printed outside CountPages, so none of the counted
    // drawings reached the recorder.
    EXPECT_EQ(rec_->Texts(1), QStringList{"antes"});
    EXPECT_EQ(rec_->Texts(2), QStringList{"despues"});
}

TEST_F(PrinterTest, MeasuringWhatADrawingTakesDrawsNothingAndLeavesTheDocumentAsItWas) {
    p.Print("antes");
    p.SetScaleMode(print::vbCentimeters);
    p.SetCurrentX(3);
    p.SetCurrentY(4);
    // Measured after the change of scale, so that it is in centimetres like the expected boxes.
    const double h = p.TextHeight("A");
    const struct {
        const char* what;
        QRectF box;
        std::function<void()> draw;
    } cases[] = {
        {"nothing drawn", QRectF(), [] {}},
        {"blanks alone take no room", QRectF(), [this] {
             p.SetCurrentY(10);
             p.Print("   ");
         }},
        {"a text and a box", QRectF(QPointF(1, 10), QPointF(15, 12 + h)), [this] {
             // The text starts at (2, 12) and the box spans (1, 10) to (15, 11). Together they
             // reach from (1, 10) to 15 across and to 12 + h down, as the text ends lower than the
             // box.
             p.SetCurrentX(2);
             p.SetCurrentY(12);
             p.Print("uno");
             p.Box(1, 10, 15, 11);
         }},
        {"only the first page counts", QRectF(QPointF(2, 5), QPointF(2 + p.TextWidth("dos"), 5 + h)), [this] {
             p.SetCurrentX(2);
             p.SetCurrentY(5);
             p.Print("dos");
             p.NewPage();
             // Larger than the text on all sides, so the result would change plainly if the second
             // page were counted.
             p.Box(0, 0, 20, 28);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRectF box = p.Extent(c.draw);
        // A null rectangle means that nothing was drawn; the edges are compared only when there
        // are some.
        EXPECT_EQ(box.isNull(), c.box.isNull());
        if (!c.box.isNull()) {
            EXPECT_NEAR(box.left(), c.box.left(), 1e-6);
            EXPECT_NEAR(box.top(), c.box.top(), 1e-6);
            EXPECT_NEAR(box.right(), c.box.right(), 1e-6);
            EXPECT_NEAR(box.bottom(), c.box.bottom(), 1e-6);
        }
        EXPECT_EQ(p.Page(), 1);
        EXPECT_NEAR(p.CurrentX(), 3, 1e-9);
        EXPECT_NEAR(p.CurrentY(), 4, 1e-9);
    }
    ASSERT_TRUE(p.EndDoc());
    EXPECT_EQ(rec_->Texts(), QStringList{"antes"});
}

TEST_F(PrinterTest, LandscapeSwapsThePrintableArea) {
    const double w = p.ScaleWidth(), h = p.ScaleHeight();
    EXPECT_GT(h, w);
    // A4 is 210 mm wide, about 11906 twips, which leaves a little over 900 for both margins
    // together.
    EXPECT_GT(w, 11000);   // A4 less small margins
    p.SetOrientation(print::vbPRORLandscape);
    EXPECT_EQ(p.Orientation(), print::vbPRORLandscape);
    EXPECT_DOUBLE_EQ(p.ScaleWidth(), h);
    EXPECT_DOUBLE_EQ(p.ScaleHeight(), w);
    p.Print("x");
    // The orientation is kept with each item, not only as the printer's present setting.
    EXPECT_EQ(rec_->Items().back().orientation, print::vbPRORLandscape);
}

TEST_F(PrinterTest, PrinterChoice) {
    const QStringList names = print::InstalledPrinters();
    ASSERT_FALSE(names.isEmpty());
    // The built-in PDF printer closes the list, after the ones installed.
    EXPECT_EQ(names.last(), print::kPdfPrinterName);

    EXPECT_FALSE(print::SelectPrinter("Impresora que no existe"));
    // A name that is not found leaves the current printer in place, here still the recorder.
    EXPECT_EQ(p.DeviceName(), "Grabadora");   // unchanged

    // The built-in PDF printer writes a file and hands it to the viewer,
    // which the desktop names (a stand-in of its query on a path of its own).
    const QByteArray camino = qgetenv("PATH");
    QDir().mkpath(PathOf("bin"));
    QFile consulta(PathOf("bin/xdg-mime"));
    ASSERT_TRUE(consulta.open(QIODevice::WriteOnly));
    consulta.write("#!/bin/sh\necho visor.desktop\n");
    // Closed before it is run: Linux refuses to start a file that is still open for writing.
    consulta.close();
    consulta.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // PATH is replaced, not extended, so that no real desktop tool can answer. The script still
    // works, as it names its shell in full and echo is built into it.
    qputenv("PATH", PathOf("bin").toLocal8Bit());
    // Requests and messages are kept in lists shared by the process; cleared here, they show only
    // what this document causes.
    shell::ClearRequests();
    ui::Dialogs::ClearShown();
    print::SetPdfFolder(Folder());
    ASSERT_TRUE(print::SelectPrinter(print::kPdfPrinterName));
    EXPECT_EQ(p.DeviceName(), print::kPdfPrinterName);
    p.Print("Vista previa");
    ASSERT_TRUE(p.EndDoc());
    const QString pdf = print::LastPdfPath();
    EXPECT_TRUE(pdf.startsWith(Folder()));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(shell::Requests(), QStringList{"open " + pdf});
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());

    // No viewer: the user is told where the file was written.
    qputenv("PATH", Folder().toLocal8Bit());
    shell::ClearRequests();
    p.Print("Sin visor");
    ASSERT_TRUE(p.EndDoc());
    // Put back as soon as the document has ended, before the checks that could leave the test
    // early.
    qputenv("PATH", camino);
    const QString otro = print::LastPdfPath();
    EXPECT_TRUE(QFile::exists(otro));
    EXPECT_TRUE(shell::Requests().isEmpty());
    // Must hold before the first message is read below.
    ASSERT_EQ(ui::Dialogs::Shown().size(), 1);
    EXPECT_EQ(ui::Dialogs::Shown()[0].prompt,
              "No hay en este equipo un programa para ver ficheros PDF. El documento se ha guardado en:\n" +
                  QDir::toNativeSeparators(otro));
    // Takes back the folder set above, which would otherwise outlast the test.
    print::SetPdfFolder(QString());
}

TEST_F(PrinterTest, PdfHoldsTheTextsOnTheirPagesAndPlaces) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext missing";
    const QString pdf = PathOf("doc.pdf");
    print::UsePdf(pdf);
    DrawSampleDocument();
    ASSERT_TRUE(p.EndDoc()) << p.ErrorText().toStdString();
    EXPECT_EQ(print::LastPdfPath(), pdf);

    // The tool puts a form feed after each page, the last one too, so two pages can split into
    // three pieces; hence "at least 2".
    const QStringList pages = PdfText({"-layout"}, pdf).split(u'\f');
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("IZQUIERDA Primera página 125,50 €"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("DERECHA"));
    EXPECT_FALSE(pages[0].contains("SEGUNDA"));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("SEGUNDA Señor García Nº 5"))) << pages[1].toStdString();
    // DERECHA lies below and to the right of the first line.
    const QStringList lines = pages[0].split(u'\n');
    // -1 marks a word not found. The two ASSERTs below rule it out before the numbers are used as
    // indexes.
    int first = -1, right = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains("IZQUIERDA")) first = i;
        if (lines[i].contains("DERECHA")) right = i;
    }
    ASSERT_GE(first, 0);
    ASSERT_GT(right, first);
    // With -layout the tool turns places into columns, and the words start 7600 twips apart; 20
    // columns is a cautious share of that.
    EXPECT_GT(lines[right].indexOf("DERECHA"), lines[first].indexOf("IZQUIERDA") + 20);

    // Exact places: drawn coordinates plus the printable origin (240 twips).
    const QString bbox = PdfText({"-bbox"}, pdf);
    const QPointF left = WordPlace(bbox, "IZQUIERDA");
    const QPointF derecha = WordPlace(bbox, "DERECHA");
    // 240 + 400 is 640 twips, or 32 points, and the tolerance of 20 is one point. The height below
    // gets 60, because the tool's word box need not begin exactly at the top of the line.
    EXPECT_NEAR(left.x(), 240 + 400, 20);
    EXPECT_NEAR(derecha.x(), 240 + 8000, 20);
    EXPECT_NEAR(derecha.y(), 240 + 6000, 60);
}

TEST_F(PrinterTest, FailedPdfIsReportedNotPrinted) {
    print::UsePdf(PathOf("no/existe/doc.pdf"));
    p.Print("nada");
    // The first drawing tries to open the file. When that fails no document is begun, and the
    // reason is kept in ErrorText.
    EXPECT_FALSE(p.InDocument());
    EXPECT_FALSE(p.ErrorText().isEmpty());
    // Unlike an EndDoc with nothing drawn, which succeeds, this one must fail, or a lost document
    // would pass for an empty one.
    EXPECT_FALSE(p.EndDoc());
    // The next document tries again.
    print::UsePdf(PathOf("bien.pdf"));
    p.Print("algo");
    EXPECT_TRUE(p.EndDoc());
    EXPECT_TRUE(QFile::exists(PathOf("bien.pdf")));
}

TEST_F(PrinterTest, KilledPdfLeavesNoFile) {
    print::UsePdf(PathOf("k.pdf"));
    p.Print("borrador");
    p.KillDoc();
    EXPECT_FALSE(QFile::exists(PathOf("k.pdf")));
}

TEST_F(PrinterTest, RawJobsReachThePrinterUnchanged) {
    // Test printers keep their raw jobs; nothing is drawn on them.
    print::UseTestPrinters({"Ticketera"});
    // The length is given because the third byte is zero; the seven bytes include the line end.
    const QByteArray bytes("\x1Bp\x00\x19\xFA\r\n", 7);
    QString error;
    ASSERT_TRUE(print::SendRaw("Ticketera", bytes, &error)) << error.toStdString();
    EXPECT_EQ(print::RawJobs("Ticketera"), QList<QByteArray>{bytes});
    // Raw bytes go past the drawing side altogether, so the printer shows a job but no items.
    EXPECT_TRUE(print::TestPrinter("Ticketera").Items().empty());
    EXPECT_FALSE(print::SendRaw("No instalada", bytes, &error));
    EXPECT_TRUE(error.contains("no está instalada")) << error.toStdString();

    // The spooler gets the bytes on its input with the raw option; a stand-in
    // on a PATH of the test's own records what it was given.
    const QByteArray path = qgetenv("PATH");
    QDir().mkpath(PathOf("bin"));
    QFile lp(PathOf("bin/lp"));
    ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
    // The script writes its arguments to one file and copies its standard input to another, so
    // options and data can be checked apart.
    lp.write(QString("#!/bin/sh\necho \"$@\" > '%1'\ncat > '%2'\n").arg(PathOf("args"), PathOf("job")).toUtf8());
    lp.close();
    lp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The test folder goes in front of the old PATH and does not replace it, because the script
    // needs the system's cat.
    qputenv("PATH", PathOf("bin").toLocal8Bit() + ":" + path);
    // SpoolRaw is called directly, as SendRaw would keep the job in the test printer's own list.
    const bool spooled = print::SpoolRaw("Ticketera", bytes, &error);
    // Put back before the ASSERT, so that a failure does not leave the changed PATH to later
    // tests.
    qputenv("PATH", path);
    ASSERT_TRUE(spooled) << error.toStdString();
    QFile args(PathOf("args")), job(PathOf("job"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), "-d Ticketera -o raw\n");
    EXPECT_EQ(job.readAll(), bytes);
}

// The test support sets a list for every test: a machine's own printers
// (a print queue installed, its location) never reach what a test sees.
TEST_F(PrinterTest, TheTestListStandsForTheMachinesPrintersEvenEmpty) {
    struct Case { QStringList names; QString def; };
    // The first name given is the default. With an empty list there is no default name, and
    // SelectDefaultPrinter falls back on the built-in PDF printer.
    const Case cases[] = {{{}, ""}, {{"Oficina", "Ticketera"}, "Oficina"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(",").toStdString());
        print::UseTestPrinters(c.names);
        EXPECT_EQ(print::InstalledPrinters(), c.names + QStringList{print::kPdfPrinterName});
        EXPECT_EQ(print::DefaultPrinterName(), c.def);
        print::SelectDefaultPrinter();
        EXPECT_EQ(p.DeviceName(), c.def.isEmpty() ? print::kPdfPrinterName : c.def);
        for (const QString& n : c.names) EXPECT_EQ(print::PrinterLocation(n), "");
        EXPECT_FALSE(print::SelectPrinter("Impresora de la máquina"));
    }
    print::UseTestPrinters({});
}

TEST_F(PrinterTest, APrinterSwitchAlwaysGivesThePreviousPrinterBack) {
    print::UseTestPrinters({"Oficina", "Ticketera"});
    ASSERT_TRUE(print::SelectPrinter("Oficina"));
    {
        // The switch lasts as long as s. Leaving the block without EndDoc must drop the open
        // document and give "Oficina" back, also when a job stops halfway.
        print::PrinterSwitch s("Ticketera");
        EXPECT_TRUE(s.Switched());
        EXPECT_EQ(p.DeviceName(), "Ticketera");
        p.Print("a medias");   // the job fails before its end
    }
    EXPECT_EQ(p.DeviceName(), "Oficina");
    EXPECT_EQ(print::TestPrinter("Ticketera").AbortedDocuments(), 1);
    {
        print::PrinterSwitch s("No instalada");
        // A switch that did not happen leaves the printer alone, both while s lives and when it
        // goes.
        EXPECT_FALSE(s.Switched());
        EXPECT_EQ(p.DeviceName(), "Oficina");
    }
    EXPECT_EQ(p.DeviceName(), "Oficina");
}

#if defined(__unix__)
TEST_F(PrinterTest, APdfCutShortByAFullDiskIsReportedAndLeavesNoFile) {
    print::UsePdf(PathOf("lleno.pdf"));
    // Declared outside the block, so that the result outlives the limit on writing and is checked
    // once there is room again.
    bool ok = true;
    {
        DiscoLleno lleno(64 * 1024);
        // 200 pages of 50 lines make 10,000 lines, all different, to go well past the 64 KB given.
        for (int pagina = 0; pagina < 200; ++pagina) {
            for (int i = 0; i < 50; ++i) p.Print(QString("Página %1 línea %2 con bastante texto para ocupar sitio").arg(pagina).arg(i));
            p.NewPage();
        }
        // Ended inside the block, so that output written only at the end meets the limit too.
        ok = p.EndDoc();
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(p.ErrorText().contains("espacio en el disco")) << p.ErrorText().toStdString();
    // The asterisk also catches a working file named after the PDF with something added.
    EXPECT_EQ(QDir(Folder()).entryList({"lleno.pdf*"}, QDir::Files), QStringList());
    // The next document is written whole.
    print::UsePdf(PathOf("bien.pdf"));
    p.Print("algo");
    EXPECT_TRUE(p.EndDoc());
    QFile f(PathOf("bien.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF closes with this mark, so finding it last shows that the file was written to its end.
    EXPECT_TRUE(f.readAll().trimmed().endsWith("%%EOF"));
}
#endif
