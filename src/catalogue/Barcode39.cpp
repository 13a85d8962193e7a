/*
 * Turns a text into Code 39 bars and paints them on the printer page or into a picture. Each
 * character is looked up as nine wide or narrow elements and rewritten as a short string of bar
 * marks; DrawBarcode walks those strings once and leaves the rectangles and the text's place in
 * the surface. The two painters only scale that stored result, so they give nothing until
 * DrawBarcode has run.
 */
#include "catalogue/Barcode39.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace barcode {

namespace {

// The nine elements of each character, bar space bar ... bar, "1" wide.
struct Barcode39Char {
    char c;
    const char* elements;
};
const Barcode39Char kBarcode39Table[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"},
    {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"},
    {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
    {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
    {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
    {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
    {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'$', "010101000"},
    {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"},
};
// The start and stop character.
const char* const kBarcode39StartStop = "010010100";

// Elements to the drawing notation: each bar "1" or "2" after its white
// unit, a wide space one blank more.
QString Barcode39Notation(const char* elements) {
    // The "0" has elements 000110100 and becomes "11 221": two narrow bars, a wide space, two wide
    // bars and a narrow one. That is five white units, one extra and seven of bar, 13 in all.
    QString s;
    for (int i = 0; i < 9; ++i) {
        const bool wide = elements[i] == '1';
        if (i % 2 == 0)
            s += wide ? QLatin1Char('2') : QLatin1Char('1');
        else if (wide)
            s += QLatin1Char(' ');
    }
    return s;
}

// Size of a text in the surface's font, in surface pixels (96 dpi: one
// pixel is 15 twips, the unit of the printer fonts).
QSizeF Barcode39TextSize(const print::Font& letra, const QString& text) {
    const QFontMetricsF fm(print::ToQFont(letra));
    return QSizeF(fm.horizontalAdvance(text) / 15.0, fm.height() / 15.0);
}

// Twips in one unit of the printer's current scale.
double Barcode39TwipsPerUnit() {
    print::PrinterObject& p = print::Printer();
    switch (p.ScaleMode()) {
    case print::vbPoints: return 20;
    case print::vbPixels: return p.GetBackend().PixelTwips();
    case print::vbInches: return 1440;
    case print::vbMillimeters: return 1440 / 25.4;
    case print::vbCentimeters: return 1440 / 2.54;
    default: return 1;
    }
}

}  // namespace

void Surface::Clear() {
    Bars.clear();
    BarsBottom = 0;
    Text.clear();
    TextX = TextY = TextHeight = 0;
    Drawn = false;
}

// A lower-case letter lies beyond 90 and gets no pattern, which is why DrawBarcode upper-cases the
// text first.
QString Pattern(QChar c) {
    if (c == QChar(1) || c == QChar(2)) return Barcode39Notation(kBarcode39StartStop);
    // The table holds ASCII only; the asterisk is no data character.
    if (c.unicode() > 90) return QString();
    for (const Barcode39Char& e : kBarcode39Table)
        if (QLatin1Char(e.c) == c) return Barcode39Notation(e.elements);
    return QString();
}

int NarrowUnit(double height) {
    const int u = int(std::nearbyint(height / 40.0));   // halves to even
    return u < 1 ? 1 : u;
}

void DrawBarcode(const QString& bc_string, Surface& obj) {
    const QString texto = bc_string.toUpper();
    obj.Clear();
    const double u = NarrowUnit(obj.Height);
    const QSizeF t = Barcode39TextSize(obj.Letra, texto);
    // Room for one and a half text lines is kept under the bars. With a font too tall for the
    // height this is zero or less, and both painters then leave the bars out.
    const double fondo = obj.Height - 1.5 * t.height();
    const QString dibujo = QChar(1) + texto + QChar(2);
    double x = 0;
    for (const QChar c : dibujo) {
        for (const QChar s : Pattern(c)) {
            x += u;   // the white unit before each bar, or a blank's
            if (s == QLatin1Char(' ')) continue;
            const double w = s == QLatin1Char('2') ? 2 * u : u;
            obj.Bars.push_back({x, w});
            x += w;
        }
    }
    x += u;   // the white unit after the stop character
    // For "A" at height 80 the unit is 2: three coded characters take 78 pixels, the closing white
    // unit ends at 80 and one more makes the width 82.
    obj.Width = x + u;
    obj.BarsBottom = fondo;
    obj.Text = texto;
    obj.TextHeight = t.height();
    obj.TextX = (obj.Width - t.width()) / 2;
    obj.TextY = fondo + 0.25 * t.height();
    obj.Drawn = true;
}

void PaintBarcode(const Surface& obj, double x, double y, double w, double h) {
    if (!obj.Drawn || obj.Width <= 0 || obj.Height <= 0 || w <= 0 || h <= 0) return;
    print::PrinterObject& p = print::Printer();
    const double sx = w / obj.Width, sy = h / obj.Height;
    if (obj.BarsBottom > 0)
        for (const Surface::Bar& b : obj.Bars)
            p.FillRect(x + b.x * sx, y, x + (b.x + b.w) * sx, y + obj.BarsBottom * sy, Qt::black);
    if (obj.Text.isEmpty()) return;
    const print::Font antes = p.GetFont();
    const QColor color = p.ForeColor();
    print::Font letra = obj.Letra;
    // A surface pixel stands for 15 twips, so the font follows the twips a pixel covers now. An 80
    // pixel surface painted 1.5 cm high gives about 10.63 twips per pixel: 8 points become about
    // 5.67.
    letra.Size = obj.Letra.Size * sy * Barcode39TwipsPerUnit() / 15.0;
    p.SetFont(letra);
    p.SetForeColor(Qt::black);
    // Centred anew from the printer's own measure: the font follows the height alone, so TextX
    // stretched by the width would be off centre when the two scales differ.
    p.SetCurrentX(x + (w - p.TextWidth(obj.Text)) / 2);
    p.SetCurrentY(y + obj.TextY * sy);
    p.Print(obj.Text);
    p.SetFont(antes);
    p.SetForeColor(color);
}

QImage BarcodeImage(const Surface& obj, double scale) {
    if (!obj.Drawn || obj.Width <= 0 || obj.Height <= 0 || scale <= 0) return QImage();
    QImage img(int(std::ceil(obj.Width * scale)), int(std::ceil(obj.Height * scale)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter g(&img);
    if (obj.BarsBottom > 0)
        for (const Surface::Bar& b : obj.Bars)
            g.fillRect(QRectF(b.x * scale, 0, b.w * scale, obj.BarsBottom * scale), Qt::black);
    QFont f = print::ToQFont(obj.Letra);
    // Points to pixels at 96 dpi: 8 points at scale 1 give 10.67, rounded to 11. Qt takes only
    // sizes above 0, hence the floor of 1.
    f.setPixelSize(std::max(1, int(std::lround(obj.Letra.Size * 96 / 72 * scale))));
    g.setFont(f);
    g.setPen(Qt::black);
    const QFontMetricsF fm(f);
    // drawText places the baseline, so the ascent is added to the text's top edge.
    g.drawText(QPointF((img.width() - fm.horizontalAdvance(obj.Text)) / 2, obj.TextY * scale + fm.ascent()), obj.Text);
    return img;
}

}  // namespace barcode
