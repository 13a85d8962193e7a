#pragma once
// Binding of a window's text boxes and combo boxes to the columns of one row
// of one table. A window registers its bindings once; then the row is loaded
// into the controls, the controls are checked, and the controls are written
// back into the row. Controls are kept by name and looked up in the window
// that is open at the moment of each call, so a window closed and built
// again keeps working.

#include "platform/db/Database.h"

#include <QString>
#include <QVector>

namespace ui {
class Form;
}

namespace mdIDE {

// Validation rules.
enum Regla : int {
    Sin_Regla = 0,
    Obligatorio = 1,
    Entero = 2,
    Numerico = 3,
    Unico = 4,
    Fecha = 5,
    Obligatorio_Entero = 6,
    Obligatorio_Numerico = 7,
    Obligatorio_Unico = 8,
    Obligatorio_Fecha = 9,
};

// How a value goes between the column and the control.
enum Tipo_Dato : int {
    Texto = 0,
    Numero = 1,
    Contador = 2,
    Decimal = 3,
    FechaTexto = 4,
    Importe = 5,
};

struct Enlace_Control {
    QString Formulario;
    int Tipo_Control = 1;   // 1 text box, 2 combo box
    QString Control;        // objectName of the control in the window
    int Regla = 0;
    int Tipo_Dato = 0;
    QString Base_Datos;
    QString Tabla;
    QString Campo;
    QString Etiqueta;
    int Longitud = 0;       // longest text the column takes; 0 for no limit
};

void Registra_Control(const Enlace_Control& enlace);
// The bindings of a window, in registration order.
QVector<Enlace_Control> Enlaces(const QString& formulario);
// Drops the bindings of a window (used when they are registered again).
void Olvida_Enlaces(const QString& formulario);

// "ALTER TABLE <tabla> ADD COLUMN <columna> <tipo>" on the caller's database;
// a column that exists already is left as it is.
void Anade_Columna(db::Database& base, const QString& tabla, const QString& columna, const QString& tipo);

// A field's text as it is kept: each apostrophe becomes "´" and each double
// quotation mark "``".
QString Limpia_Comillas(const QString& texto);
// Cleans the text of every bound control of the window in place.
void Limpia_Controles(ui::Form& ventana);

// Number at the start of the text ("." decimal separator); 0 when none.
double Numero_Inicial(const QString& texto);
// A typed date (day/month/year) as "yyyymmdd"; "" when it is no date.
QString Fecha_Guardada(const QString& texto);

// Fills the window's bound controls from the row with that ID; -1 (or a row
// that is not there) shows a new row: empty fields, the counter's next number.
void Carga_Registro(ui::Form& ventana, qint64 id);

// True when no row other than `id` holds `valor` in the column.
bool Es_Valor_Unico(db::Database& base, const QString& tabla, const QString& campo, const QString& valor, qint64 id);
bool Es_Valor_Unico(const QString& baseDatos, const QString& tabla, const QString& campo, const QString& valor,
                    qint64 id);

// Checks the bound controls in registration order; at the first failure
// shows its message, focuses the control and returns false.
bool Valida_Controles(ui::Form& ventana, qint64 id);

// Writes the bound controls into the row inside the caller's write
// transaction on `base` (adding the row, with the largest ID + 1, when `id`
// is -1), checks the unique fields again, and stores the counter of the
// counter field. Returns the row's ID, or 0 when nothing could be written;
// then `error` holds the message and `control` the field it is about (may
// be empty). A stored row that is no longer there is never written.
qint64 Graba_Registro(ui::Form& ventana, qint64 id, db::Database& base, QString& error, QString& control);

}  // namespace mdIDE
