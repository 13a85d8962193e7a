#pragma once
// Label layouts: the 17-line files shared by the article layouts
// (confet1.dll, confet2.dll) and the client layouts (confetclis1.dll,
// confetclis2.dll). One value a line, in this order: rows per sheet, labels
// per row, top margin, side margin, label width, label height, barcode flag,
// barcode left, top, width and height, price flag, price left and top,
// description flag, description left and top. Lengths in millimetres.
//
// The editors write each value as typed (the three flags as " 1 " or " 0 ")
// and read each line by its numeric value; printing reads the same file into
// Config_Etiqueta and refuses a layout it cannot print.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QLineEdit;
namespace ui { class Grid; }

namespace etiquetas {

constexpr int kLineas = 17;
// Twips per layout millimetre on the labels: the layouts are kept on this scale.
constexpr double kTwipsPorMm = 55.8;
// Lines (from 0) that hold the three flags.
constexpr int kLineaCBarras = 6, kLineaPVP = 11, kLineaConcepto = 14;
inline bool EsLineaMarca(int i) { return i == kLineaCBarras || i == kLineaPVP || i == kLineaConcepto; }

// The file of a layout, in the data folder: "confetclis1.dll" ... for
// clients, "confet1.dll" ... for articles.
QString Fichero_Clientes(int tipo);
QString Fichero_Articulos(int tipo);

// The numeric values of the 17 lines for an editor: a missing file gives
// zeros; a file that ends early repeats its last line read in the rest.
std::array<double, kLineas> Lee_Valores(const QString& path);
// Writes the 17 lines: each text as given, the flag lines as " 1 " / " 0 "
// by their value. The file is replaced whole; false when it cannot be.
bool Graba_Valores(const QString& path, const QStringList& textos);

// What printing uses of a layout.
struct Config_Etiqueta {
    int filas = 0, columnas = 0;
    double sup_margen = 0, lat_margen = 0;
    int ancho_etiqueta = 0, alto_etiqueta = 0;
    int imprimir_cbarras = 0;
    double h_cbarras = 0, v_cbarras = 0, ancho_cbarras = 0, alto_cbarras = 0;
    int imprimir_PVP = 0;
    double h_PVP = 0, v_PVP = 0;
    int imprimir_concepto = 0;
    double h_concepto = 0, v_concepto = 0;
};

// Reads a layout for printing: the whole-number lines rounded, halves to
// even. Returns "" when it can be printed, else the reason in Spanish (the
// caller names the layout): missing file, fewer than 17 lines, a whole
// number outside -32768..32767, or rows, labels per row, width or height
// not above 0.
QString Lee_Para_Imprimir(const QString& path, Config_Etiqueta& c);

// Copies the article layout onto the client layout of the same number when
// no client layout exists under any case of its name. A failed copy leaves
// nothing behind.
void Copia_Si_Falta(int tipo);

// A number of labels typed in a box: a whole 16-bit number once rounded
// (halves to even); a decimal point or comma is taken. False when the text
// is no number or out of range.
bool Lee_Cantidad(const QString& texto, int& cantidad);
// The same from a box of the window; a bad number is said and the focus
// goes back to the box.
bool Pide_Cantidad(QLineEdit* caja, int& cantidad);

// Drops a row of a label list: the texts of the rows below move up one row
// (columns 1 to `ultimaCol`), so each position keeps its stripe.
void Quita_Fila(ui::Grid& lista, int fila, int ultimaCol);
// The same number of labels for every row (in column `col`); the current
// column goes back to the hidden one (`oculta`).
void Cantidad_A_Todas(ui::Grid& lista, int col, int cantidad, int oculta);

// Texts keep this far inside their label, in layout millimetres, so that
// neighbouring labels' texts stand well apart.
constexpr double kMargenInterior = 2;
// Where label (x, y) of the sheet may hold texts, in the printer's twips from
// the printable origin: the label placed from the paper's edge by the
// layout's margins, less kMargenInterior on every side, and never past the
// printable area.
QRectF Caja_Etiqueta(const Config_Etiqueta& c, int x, int y);
// The place of a point given in layout millimetres from the paper's edge,
// in the printer's twips from the printable origin.
QPointF Punto_Papel(double xMm, double yMm);

// Prints the labels of every row of a label list across the sheets of a
// layout, row after row: each row is made current and `imprime(x, y)` draws
// each of its `cuantas(fila)` labels at column x, row y of the sheet; a full
// sheet moves on to a new page.
void Imprime_Hojas(ui::Grid& lista, const Config_Etiqueta& c, const std::function<int(int)>& cuantas,
                   const std::function<void(int, int)>& imprime);

}  // namespace etiquetas
