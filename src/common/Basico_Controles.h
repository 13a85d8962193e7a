#pragma once

#include <functional>

class QComboBox;
// Helpers that the windows apply to their controls: centring a window in
// the main window, inserting, deleting and numbering grid rows, aligning a
// grid's columns, filling a list from a name table and selecting an item by
// its text, the focus colours of text boxes, the article caches behind the
// article code and concept lists, the output-file question and the town and
// province of a postal code.

#include <QPoint>
#include <QList>
#include <QString>

class QWidget;
class QLineEdit;

namespace ui {
class Form;
class Grid;
}  // namespace ui

namespace Basico {

// ---- Windows ----

// Places the window in the main window's client area: centred, above the
// classic menu panel (Picture2's height is taken off the height), never at
// a negative position. All sizes in twips.
void Centra_Formulario(ui::Form& form);
// The top-left corner (twips) the centring gives: (left, top).
QPoint CentredPosition(double scaleWidth, double scaleHeight, double panelHeight,
                       double width, double height);

// ---- Grid rows (row 0 is the header row where the grid has one) ----

// Removes a row: the rows below move up one and the grid loses its last
// row. The current cell ends on the last cell written. The three names are
// kept for the windows that call them; they behave alike.
void Borra_Fila(ui::Grid& grid, long fila);
void Borra_Fila_Grid(ui::Grid& grid, long fila);
void Elimina_Fila_Grid(ui::Grid& grid, int fila);

// Inserts an empty row at `fila` (the rows from it on move down one; the
// row count is a valid position and appends). The row becomes current.
void Inserta_Fila(ui::Grid& grid, long fila);
void Inserta_Fila_Debajo(ui::Grid& grid, long fila);

// Writes row numbers into column 0 from `primera` to the last row: the row
// index itself, or index + 1 when numbering starts at row 0.
void Numera_Filas(ui::Grid& grid, long primera);

// Every column aligned left and top.
void Alinea_Columnas(ui::Grid& grid);

// ---- Lists and boxes (QComboBox or QListWidget; text boxes QLineEdit or
// editable QComboBox) ----

// Fills the box with the `nombre` column of a name table of a data file, in
// order, skipping Null names. When the file or table cannot be read the box
// is left as it was.
void Rellena_Lista_Nombres(const QString& fichero, const QString& tabla, QWidget* box);

// Selects the first item whose text equals `texto` exactly (case counts);
// without a match the selection stays as it was.
void Selecciona_Elemento(QWidget* box, const QString& texto);

// Limits what can be typed into a text box or an editable combo box to the
// width of the column it is stored in, so a text too long is refused where
// it is typed instead of failing the save.
void Limita_Longitud(QWidget* box, int caracteres);

// A "," typed into an amount box: the decimal point, unless the box already
// holds a "." (then the user writes the Spanish form "1.234,56", which the
// amount reader takes as 1234.56) and the comma stays.
void Escribe_Coma_Decimal(QLineEdit* box);

// An amount box read before what it holds is stored (Basico::Lee_Importe):
// true with the value when it holds an amount that can be stored, or is blank
// and `vacioValido` (blank reads 0). Otherwise a message says what is wrong
// with the box, called `nombre` in it ("El precio"), the focus goes back to
// the box with its text selected, and false: nothing is to be stored.
bool Importe_Caja(QLineEdit* box, const QString& nombre, double& valor, bool vacioValido = true);

// An amount as every amount box shows it: the article decimals of the active
// currency after a ".", no thousands points ("1234.50"); two decimals when
// the currency settings cannot be read.
QString Texto_Importe(double cantidad);
// Writes the box's amount again as Texto_Importe shows it ("10.000,00" and
// "10000" become "10000.00"). A blank box stays blank and a text that spells
// no amount stays as typed, for the save to refuse with its message. True
// when the box holds an amount.
bool Formatea_Caja_Importe(QLineEdit* box);
// An amount box as the windows keep it: its figures to the right, and its
// amount shown with the currency's decimals once the focus leaves it.
void Prepara_Caja_Importe(QLineEdit* box);

// A box just left with a text it refuses (a number that is no digits alone):
// once the focus has settled elsewhere in `ventana`, `mensaje` says so and
// the box takes the focus back with its text selected. Nothing is said when
// `sigue` is false by then (the text mended, the window closing or saving),
// when the box has the focus again, or when the focus went out of the window
// (another window, a message), which leaves the text for the save to refuse.
void Rechaza_Caja_Al_Salir(QLineEdit* box, QWidget* ventana, const QString& mensaje, std::function<bool()> sigue);

// Focus colours: pale yellow with the whole text selected while the box has
// the focus, white when it loses it.
void Resalta_Control(QWidget* box);
void Quita_Resalte(QWidget* box);
// An event filter, owned by `owner`, that colours a box while it has the
// focus (Resalta_Control / Quita_Resalte); install it on each box.
QObject* Filtro_Resalte(QObject* owner);
// Fills a drive list with the system's drive roots and selects the one that
// holds `folder` (the longest root it starts with; the first otherwise).
void Rellena_Unidades(QComboBox* lista, const QString& folder);
// The two colours as &HBBGGRR values (ui::VbColor turns them into QColor).
inline constexpr int kColorResalte = 0x80FFFF;
inline constexpr int kColorNormal = 0xFFFFFF;

// ---- Article caches ----

// Elements 1..Num_Articulos (element 0 unused, empty): every concept of Arts
// in concept order (Null as ""), and every article code in code order, cut
// to 25 characters and without trailing blanks (what its readers show: the
// fixed 25-character text with its filling removed). The two lists are
// sorted independently. Kept unpadded so that the lists the windows build
// from them share these texts instead of holding copies.
inline QList<QString> Conceptos_Articulos{QString()};
inline QList<QString> Codigos_Barras{QString()};
inline long Num_Articulos = 0;

// An article code as the code cache keeps it (see above).
QString Codigo_Cache(const QString& codigo);

// Reloads both caches from Arts of Ventas.mdb. A failure stops the reload
// where it happens; what was loaded until then stays.
void Carga_Articulos();
// The same reload read on a thread of its own (the start begins it while the
// main window is built): the caches change only when it is taken, on this
// thread, by Espera_Articulos, which whoever reads them calls first. A reload
// begun while another is pending takes the place of the older one.
void Carga_Articulos_Aparte();
void Espera_Articulos();

// ---- Other questions ----

// Fills the empty town and province boxes from the first client with that
// postal code; boxes that hold text are never overwritten.
void Busca_Codigo_Postal(const QString& codigoPostal, QWidget* poblacion, QWidget* provincia);

}  // namespace Basico
