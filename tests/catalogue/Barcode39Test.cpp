#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include "catalogue/Barcode39.h"
#include "platform/print/Printer.h"
#include "support/TestEnv.h"

namespace {

// The bars as the widths of their runs, in narrow units, black first
// ("211 12" -> runs), to compare two drawings.
std::vector<std::pair<double, double>> Runs(const barcode::Surface& s) {
    std::vector<std::pair<double, double>> r;
    for (const auto& b : s.Bars) r.push_back({b.x, b.w});
    return r;
}

// The text that zbarimg reads on a picture file; "" when it reads none.
QString Decode(const QString& png) {
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace

class Barcode39Test : public TestEnv {};

TEST_F(Barcode39Test, PatternsOfTheStartCharacterAndOfData) {
    // Start and stop: narrow, wide space, narrow, narrow, wide, wide, narrow.
    EXPECT_EQ(barcode::Pattern(QChar(1)), "1 1221");
    EXPECT_EQ(barcode::Pattern(QChar(2)), "1 1221");
    // "A": wide bar, narrow space, narrow bar, narrow space, narrow bar, wide
    // space, narrow bar, narrow space, wide bar; never the start pattern.
    EXPECT_EQ(barcode::Pattern(QLatin1Char('A')), "211 12");
    EXPECT_EQ(barcode::Pattern(QLatin1Char('0')), "11 221");
    // No pattern: the asterisk, the number sign, the at sign, the comma, Ñ, lower case.
    for (const QChar c : QStringLiteral("*#@,Ña\u00f1"))
        EXPECT_EQ(barcode::Pattern(c), "") << QString(c).toStdString();
    // Every data character takes 13 units: 5 white units before its bars,
    // 5 + 2 x (wide bars) black units, and one more white per wide space.
    for (const QChar c : QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%")) {
        int units = 0;
        for (const QChar s : barcode::Pattern(c)) units += s == u' ' ? 1 : s == u'1' ? 2 : 3;
        EXPECT_EQ(units, 13) << QString(c).toStdString();
    }
}

TEST_F(Barcode39Test, NarrowUnitRoundsHalvesToEven) {
    struct Case { double height; int unit; };
    for (const Case& c : {Case{56, 1}, Case{60, 2}, Case{100, 2}, Case{140, 4}, Case{19, 1}, Case{0, 1}})
        EXPECT_EQ(barcode::NarrowUnit(c.height), c.unit) << c.height;
}

TEST_F(Barcode39Test, WidthTextAndSkippedCharacters) {
    struct Case { const char* text; const char* printed; int coded; };
    const Case cases[] = {
        {"abc-12", "ABC-12", 6},
        {"", "", 0},              // start and stop only: 28 units
        {"A*B", "A*B", 2},        // the asterisk adds no bars and no gap
        {"x#y@z,", "X#Y@Z,", 3},
    };
    for (const Case& c : cases) {
        barcode::Surface s;
        s.Height = 60;   // u = 2
        barcode::DrawBarcode(QString::fromUtf8(c.text), s);
        EXPECT_EQ(s.Width, (13 * (c.coded + 2) + 2) * 2) << c.text;
        EXPECT_EQ(s.Text, QString::fromUtf8(c.printed));
        EXPECT_GT(s.BarsBottom, 0);
        EXPECT_NEAR(s.TextY, s.BarsBottom + 0.25 * s.TextHeight, 1e-9);
        EXPECT_NEAR(s.BarsBottom, 60 - 1.5 * s.TextHeight, 1e-9);
        // The first bar follows the start character's one-unit gap.
        ASSERT_FALSE(s.Bars.empty());
        EXPECT_EQ(s.Bars.front().x, 2);
    }
    barcode::Surface ab, astb;
    barcode::DrawBarcode("AB", ab);
    barcode::DrawBarcode("A*B", astb);
    EXPECT_EQ(Runs(ab), Runs(astb));
    EXPECT_NE(ab.Text, astb.Text);
}

TEST_F(Barcode39Test, BarsPaintExactlyTheirWidthAndLeaveTheClipboardAlone) {
    QGuiApplication::clipboard()->setText(QStringLiteral("lo que copió el usuario"));
    print::Recorder& rec = print::UseRecorder();
    print::Printer().SetScaleMode(print::vbCentimeters);
    barcode::Surface s;
    barcode::DrawBarcode("F-7", s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "lo que copió el usuario");
    barcode::PaintBarcode(s, 10, 2, 6, 1.5);
    print::Printer().EndDoc();
    const double tw = 1440 / 2.54;   // twips per centimetre
    size_t bars = 0;
    for (const print::Drawn& d : rec.Items()) {
        if (d.kind != print::Drawn::Kind::Box) continue;
        ASSERT_FALSE(d.outline) << "an outline pen would widen the bar";
        const auto& b = s.Bars.at(bars++);
        EXPECT_NEAR(d.x1, (10 + b.x * 6 / s.Width) * tw, 1e-6);
        EXPECT_NEAR(d.x2 - d.x1, b.w * 6 / s.Width * tw, 1e-6);
        EXPECT_NEAR(d.y1, 2 * tw, 1e-6);
    }
    EXPECT_EQ(bars, s.Bars.size());
    const print::Drawn* t = rec.FindText("F-7");
    ASSERT_NE(t, nullptr);
    EXPECT_GT(t->y1, 2 * tw);
    EXPECT_LT(t->y2, 3.6 * tw);
    EXPECT_NEAR((t->x1 + t->x2) / 2, 13 * tw, 0.05 * tw) << "centred under the bars";
}

TEST_F(Barcode39Test, PrintedCodeScansAsItsText) {
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    const QString toppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (zbar.isEmpty() || toppm.isEmpty()) GTEST_SKIP() << "zbarimg or pdftoppm missing (scripts/setup installs them)";
    for (const QString& texto : {QStringLiteral("F-1024"), QStringLiteral("a7 $/+%."), QStringLiteral("123456789")}) {
        const QString pdf = PathOf("codigo.pdf");
        print::UsePdf(pdf);
        print::Printer().SetScaleMode(print::vbCentimeters);
        barcode::Surface s;
        barcode::DrawBarcode(texto, s);
        barcode::PaintBarcode(s, 3, 3, 7, 1.6);
        ASSERT_TRUE(print::Printer().EndDoc());
        QProcess::execute(toppm, {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                  QStringLiteral("-singlefile"), pdf, PathOf("codigo")});
        ASSERT_TRUE(QFile::exists(PathOf("codigo.png")));
        EXPECT_EQ(Decode(PathOf("codigo.png")), "CODE-39:" + texto.toUpper()) << texto.toStdString();
        QFile::remove(pdf);
        QFile::remove(PathOf("codigo.png"));
    }
    // The picture form scans too.
    barcode::Surface s;
    barcode::DrawBarcode("REP-88", s);
    ASSERT_TRUE(barcode::BarcodeImage(s, 3).save(PathOf("imagen.png")));
    EXPECT_EQ(Decode(PathOf("imagen.png")), "CODE-39:REP-88");
}
