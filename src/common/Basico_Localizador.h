#pragma once
// Small pieces the locator windows share: combo lists from a query, the
// filter lines of their printed lists, Enter moving through the search
// boxes, the grid export and a grid filled with banded rows.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;
namespace db { class Database; }
namespace ui { class Grid; }

namespace Basico {

// Search boxes of a locator, not yet placed: an editable combo that inserts
// nothing typed, a text box and the caption naming its box. With a filter
// (Filtro_Resalte) the box is lit while it has the focus.
QComboBox* Combo_Busqueda(QWidget* padre, const QString& nombre, QObject* resalte);
QLineEdit* Casilla_Busqueda(QWidget* padre, const QString& nombre, QObject* resalte);
QLabel* Etiqueta_Busqueda(QWidget* padre, const QString& texto, QWidget* casilla, const QFont& letra);

// The first field of every row the query returns from the data file (a name
// under the data folder), nulls left out and, with sinVacios, empty texts
// too. Nothing when the file or the query fails.
QStringList Lista_Consulta(const QString& fichero, const QString& sql, bool sinVacios = false);

// Replaces the whole list of a combo in one step (tens of thousands of
// codes, names or plates): one list model instead of one item at a time;
// an editable box keeps its completion over the new list. The box is left
// empty.
void Carga_Lista(QComboBox* combo, const QStringList& items);

// Gives a combo its list (read by `lee`) when the box is first used: a key
// in it, a click or the wheel; the window opens without reading a long list
// nobody may drop down. The box keeps its text, selection and cursor.
void Carga_Lista_Al_Usarla(QComboBox* combo, std::function<QStringList()> lee);

// Refills an editable combo with the query's list (Ventas.mdb) and leaves
// its text empty.
void Rellena_Combo_Consulta(QComboBox* combo, const QString& sql);

// Puts the filters that have a value in Etiquetas_Filtro / Valores_Filtro
// from entry 1, in order, and returns how many there are.
int Fija_Filtros_Listado(const QList<QPair<QString, QString>>& filtros);

// Enter in a search box: the focus moves to the box paired with the one that
// has it (or holds it). False when the focus is in none of the first boxes.
bool Salta_Casilla(QWidget* desde, const QList<QPair<QWidget*, QWidget*>>& pasos);

// The grid to the spreadsheet program when it can take it; otherwise as
// comma-separated text into a file the user names (a cancelled choice
// writes nothing).
void Exporta_Grid(ui::Grid& grid);

// Ends the transaction of a deletion: commits it when `ok`, else rolls it
// back, closes the file and, when anything failed, says that `que` ("el
// cliente") could not be deleted, with the data layer's reason. Returns
// whether the deletion was committed.
bool Termina_Borrado(db::Database& base, bool ok, const QString& que);

// Fills columns 1 to `columnas` of the grid, from row 1, with the query's
// rows on Ventas.mdb, white and grey by turns. When the query cannot be
// run the grid stays as it was and false comes back (a file that fails part
// way through leaves the rows read before it failed).
bool Llena_Grid_Rayado(ui::Grid& grid, const QString& sql, const QVariantList& params, int columnas);

// How the technician locator opens (sort column, mission). It belongs to
// the main window's layer, which registers it here when it is made, so the
// windows below it can open it; unset, nothing opens.
std::function<void(const QString& orden, int mision)>& Localizador_Tecnicos();

}  // namespace Basico
