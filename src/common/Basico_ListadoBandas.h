#pragma once
// Printed lists of the locator windows. The title of every sheet is
// "Garvendo - <caption> - <date> - Pág. <n>".
//
// The list of a locator's rows (clients, technicians, suppliers):
// the user ticks which of a fixed set of columns to print, the choice is kept
// in a small settings file of " 1 " / " 0 " lines, and the rows the grid
// names are read by their codes and printed page by page in bands of
// columns (Imprime_Listado_Ancho), the filters under the first title.

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QCheckBox;
namespace ui { class Grid; }

namespace Basico {

// The sheet title up to its page number.
QString Titulo_Listado(const QString& caption);

// The first page of a listing or report: twips, Courier New 10 bold, the
// document turned landscape when one of the grids it is to print cannot fit
// the page's width in portrait (Orienta_Para_Grid), and the page heading.
// The grids' own tables then print under it without a heading of theirs.
void Empieza_Listado(const QList<const ui::Grid*>& rejillas, const QString& titulo);

// The whole grid as a paged ruled table (Imprime_Grid) in Courier New 10
// bold, under the title; `filtros`, when given, prints its lines under the
// first title. The printer must be chosen; the caller ends the document.
void Imprime_Grid_Titulado(ui::Grid& grid, const QString& caption, const std::function<void()>& filtros = {});

// A column the user may print.
struct Columna_Listado {
    const char* caption;   // text of its box
    const char* titulo;    // heading on paper
    int ancho;             // printed width, in twips
    const char* campo;     // field of the table
    bool ajusta;           // may take several lines
    // The cell's text from the stored value (not Null); the value's own
    // text when not given.
    QString (*formato)(const QVariant& valor) = nullptr;
};

// Ticks the boxes from the settings file, creating it with every column
// ticked when it is missing. A line that is not a number keeps the value of
// the line before it.
void Lee_Seleccion_Listado(const QString& ini, const QList<QCheckBox*>& casillas);
// Writes the boxes to the settings file, one line each.
void Graba_Seleccion_Listado(const QString& ini, const QList<QCheckBox*>& casillas);

// The filter lines (Etiquetas_Filtro / Valores_Filtro 1 to n, at most 5)
// at the current Y, followed by two empty lines.
void Imprime_Filtros_Listado(int numParametros);

// Prints the rows of the grid (column 1 holds the code, row 0 the titles)
// in the grid's order with the ticked columns. Each code is read once from
// `tabla` of Ventas.mdb by its `clave` field, a few hundred at a time through
// the index; rows whose code is not found are skipped. The columns stand in
// bands of the page's width; in each band the columns that wrap share the
// width the others leave, as their texts need it. Each band fills its own
// sheets down to the foot margin (sheets 1.A, 2.A ..., then 1.B ...), the
// code heading every band. The printer must be chosen and in twips; this
// ends the document.
void Imprime_Listado_Bandas(ui::Grid& grid, const QString& tabla, const QString& clave,
                            const QList<Columna_Listado>& columnas, const QList<QCheckBox*>& casillas,
                            const QString& cabecera, int numParametros);

}  // namespace Basico
