#pragma once
// Code 39 bar codes with the text in plain characters under the bars, as the
// article labels and the printed documents carry them.
//
// A bar code is drawn onto a surface of the caller's (its height in pixels
// and its font), which keeps the drawing: the bars as rectangles and the
// text with its place, all in pixels of the surface. The surface is then
// painted onto the printer page, stretched into a rectangle of the page,
// with every bar drawn sharp at the printer's own resolution.
//
//   barcode::Surface s;                 // 80 pixels high, Arial 8
//   barcode::DrawBarcode("F-1024", s);
//   barcode::PaintBarcode(s, 12.5, 1.2, 5, 1.5);   // printer units
//
// Nothing goes to the system clipboard: printing never replaces what the
// user copied.

#include "platform/print/Printer.h"

#include <QImage>
#include <QString>
#include <vector>

namespace barcode {

// The drawing surface: a picture box drawn in pixels.
struct Surface {
    // Inner height, and width (set by the drawing to the end of the code).
    double Height = 80;
    double Width = 0;
    // The font of the text under the bars.
    print::Font Letra{QStringLiteral("Arial"), 8};

    // What the last drawing left: the black bars (left edge and width; all
    // run from the top down to BarsBottom), and the text and its top-left
    // corner. Empty until something is drawn.
    struct Bar {
        double x = 0;
        double w = 0;
    };
    std::vector<Bar> Bars;
    double BarsBottom = 0;
    QString Text;
    double TextX = 0;
    double TextY = 0;
    double TextHeight = 0;   // of one line in the font, pixels
    bool Drawn = false;
    // Forgets the drawing.
    void Clear();
};

// The bar/space pattern of a character ("1" narrow bar, "2" wide bar, each
// after one white unit; a blank is one more white unit). Characters 1 and 2
// are the start and stop marker; a character without a pattern gives "".
QString Pattern(QChar c);
// The narrow unit for an inner height: height / 40 rounded half to even, at least 1.
int NarrowUnit(double height);

// Draws the text as a Code 39 bar code onto the surface: upper-cased,
// between the start and stop markers; characters without a pattern add no
// bars but stay in the text printed under them. The surface's width becomes
// the end of the code: (13 x (coded characters + 2) + 2) narrow units.
void DrawBarcode(const QString& bc_string, Surface& obj);

// Paints the surface's drawing onto the current printer page, stretched
// into the rectangle (printer units) from (x, y) w wide and h high: bars as
// filled rectangles of exactly their width, the text centred under them in
// the surface's font scaled to the height. Nothing is drawn for a surface
// without a drawing or an empty rectangle.
void PaintBarcode(const Surface& obj, double x, double y, double w, double h);

// The drawing as a picture of `scale` device pixels per surface pixel
// (white background), for a screen or a label preview.
QImage BarcodeImage(const Surface& obj, double scale = 1);

}  // namespace barcode
