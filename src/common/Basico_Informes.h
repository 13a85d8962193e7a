#pragma once
// Printed lists and reports on the printer: the title line, any grid as a
// paged ruled table, wide lists in vertical bands, and three small routines
// that place single texts. None of them chooses the printer or ends the
// document: the caller does both.
//
// Positions and widths are in twips; the line height h is the printed height
// of "A" in the current font, and table rows are 1.4 h per text line. A new
// page begins when the current Y reaches the page height minus 2250.

#include <QList>
#include <QString>

namespace ui { class Grid; }

namespace Basico {

// Prints the title right-aligned, a rule under it and an empty line. It is
// the page's heading: a grid printed on the same page prints none of its own.
void Imprime_Titulo(const QString& texto);
// True when the page being printed has its heading (Imprime_Titulo) already.
bool Pagina_Con_Titulo();

// Prints the whole grid (row 0 as the title row, column 0 never, hidden
// columns skipped, no empty rows after the last one with a text) as a ruled
// table filling the printable width, under the title line unless the page
// has its heading already, starting a new page with the title line and the
// title row whenever the page is full; a title row never stands at a page's
// foot without a row under it.
// Columns are sized from their texts in the print font: a column of numbers,
// dates or codes is as wide as its widest text and its head, columns of words
// share the rest and wrap inside their boxes; when even so they cannot fit,
// the document turns landscape (nothing on the page yet) or the table prints
// smaller, down to 7 points; at 7 points the columns of numbers keep their
// widest text and the others wrap in what is left. No text passes its box
// and no number is printed cut ("###" where nothing else fits).
// The title gets the page number appended; `pagina` comes back as the last
// page printed. While it prints, the program stays painted but takes no
// input, and a second call while one is running does nothing.
void Imprime_Grid(int& pagina, ui::Grid& grid, const QString& titulo);
// Turns the document to landscape when the grid's columns cannot fit the
// page's width in portrait and nothing is on the page yet; the printer goes
// back to its orientation when the document ends. For callers that print
// lines of their own before the grid.
void Orienta_Para_Grid(const ui::Grid& grid);
// The grid's title row as shaded boxes at the current Y.
void Imprime_Cabecera_Grid(ui::Grid& grid);
// The grid's current row as boxes at the current Y; every box is as high as
// the row's tallest wrapped text.
void Imprime_Fila_Grid(ui::Grid& grid);

// Wide lists: the caller fills these before each call, one page of rows.
struct Fila_Listado {
    QList<QString> Celdas = QList<QString>(16);   // by column number, 0 to 15
    int Lineas = 1;                               // printed lines the row needs
};
inline QList<QString> Titulos_Listado = QList<QString>(16);
inline QList<double> Anchos_Listado = QList<double>(16, 0.0);
inline QList<Fila_Listado> Filas_Listado = QList<Fila_Listado>(1);   // entries 1..Num_Filas_Listado
inline int Num_Filas_Listado = 0;
inline int Num_Columnas_Listado = 0;
// Filter lines a list window prints under its title: caption and value,
// entries 1 to the count its caller gives.
inline QList<QString> Etiquetas_Filtro = QList<QString>(16);
inline QList<QString> Valores_Filtro = QList<QString>(16);

// The bands of columns 1 to 11 (a column of width 0 and no title takes no
// room) that fit `ancho`, in order: the first column, which names the row,
// heads every later band too unless it is wider than half of `ancho`; a
// column wider than `ancho` is a band of its own.
QList<QList<int>> Bandas_Listado(double ancho);
// Prints the buffered rows in the bands of Bandas_Listado for the printable
// width less 800, one page per band, the title with ".A", ".B" ... at the
// top of each. Every band ends with a new page; the title comes back as it
// was passed.
void Imprime_Listado_Ancho(QString& titulo);
// One band of the buffered rows, its columns in order, from the current Y:
// the head row, each row as high as its texts in these columns, the title
// at the top of the page and a new page; the current Y comes back.
void Imprime_Banda_Listado(const QString& titulo, const QList<int>& columnas);
// The printed lines of a buffered row in a band's columns (at most its
// Lineas), and the printed height of a row of that many lines in the
// current font (the head row is one line high: Alto_Fila_Listado(1)).
int Lineas_Fila_Banda(const Fila_Listado& fila, const QList<int>& columnas);
double Alto_Fila_Listado(int lineas);

// The widths of a table's wrapping columns sharing `sitio`: in proportion to
// what their texts need (`quiere`, the width of each one's widest text on
// one line), so that they take alike many lines; none below its least
// (`menos`), none above what it wants while another still wants more.
// `sitio` comes back with what none of them wanted (0 when all took it).
QList<double> Reparte_Ancho(double& sitio, const QList<double>& menos, const QList<double>& quiere);

// The text centred on the page width at the current Y.
void Imprime_Centrado(const QString& texto);
// The label in bold at (x, y) and the value in regular type right after it.
void Imprime_Etiqueta_Valor(const QString& etiqueta, const QString& valor, double x, double y);
// A text of several lines (CR ends a line, LF is skipped), each from x, the
// first at y.
void Imprime_Lineas(double x, double y, const QString& texto);

// True when a cell text reads as a number for printing (right-aligned, never
// cut): the printed texts' own number test (Es_Cifra), a currency symbol or
// "%" included.
bool EsNumero(const QString& texto);

}  // namespace Basico
