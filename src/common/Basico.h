#pragma once
// Shared value helpers of the module Basico: data-file names in the data
// folder, stored and shown forms of dates and times, number text for SQL,
// padding and character filters, the bank-account shape check, the largest
// value of a column and the oldest yearly database.
//
// Basico is a namespace spread over several headers; each holds the helpers
// and the little shared state of one area (Basico_Vencimientos.h for the
// payment schedule of the open document, Basico_Controles.h for grids,
// lists, focus colours and the article caches ...).

#include <QDate>
#include <QString>
#include <QVariantList>

class QWidget;

namespace db { class Database; }

namespace Basico {

// The data folder in force. Empty when the program starts; Ruta_Servidor
// sets it (program folder with a trailing separator), the general settings
// window sets it to the folder the user gave. Read through Ruta_Servidor.
extern QString Ruta_Datos;
// The data folder. The first call of a run (or the first after the folder
// was set to "") makes the program folder current and stores it, with a
// trailing separator, in Ruta_Datos; later calls only return Ruta_Datos.
QString Ruta_Servidor();

// Data-file name -> full path in the data folder. A name holding ":\" comes
// back unchanged; a name starting "/" is a full path too (looked up ignoring
// case). Any other name is joined to the data folder with one separator: one
// trailing separator of the folder and one leading "\" of the name are
// dropped, "\" inside the name becomes the platform separator, and an
// existing file is found whatever the case of its name.
QString Ruta_Fichero(const QString& name);

// "yyyymmdd" -> "dd/mm/yyyy"; "" when that is no valid date.
QString Formatea_Fecha(const QString& stored);
// The same, written into `shown` (over its own room when it has it: for a
// text filled row after row).
void Formatea_Fecha_En(const QString& stored, QString& shown);
// A date as "dd/mm/yyyy" (as QDate::toString("dd/MM/yyyy") writes it);
// "" for an invalid date.
QString Fecha_Texto(const QDate& fecha);
// "hhmm" -> "hh:mm", without any check ("930" gives "93:0").
QString Formatea_Hora(const QString& stored);
// "hh:mm" -> "hhmm"; "0000" without ":", out-of-range parts become "00".
QString Desformatea_Hora(const QString& shown);

// The placeholders "?, ?, ?" of an IN (...) list for the `n` values of
// `valores` from `desde` on, which are added to `params` (long lists are
// asked for a few hundred values per query).
template <class Valores>
QString Marcas_Lote(const Valores& valores, qsizetype desde, qsizetype n, QVariantList& params) {
    QString marcas;
    marcas.reserve(3 * n);
    for (qsizetype k = 0; k < n; ++k) {
        if (k > 0) marcas += QLatin1String(", ");
        marcas += QLatin1Char('?');
        params << valores[desde + k];
    }
    return marcas;
}

// A number as text for an SQL statement: "." as decimal separator, no
// thousands separator, the shortest text that reads back as the value.
QString Numero_SQL(double value);
// A number as shown to a person where no fixed decimals apply: "." as
// decimal separator, rounded to 15 significant digits, so the binary digits
// of a sum never show (0.1 + 0.2 shows "0.3").
QString Numero_Texto(double value);

// Adds `fill` (length - text length) times before (left != 0) or after the
// text; never cuts. The padded text is also left in `text`.
QString Rellena_Texto(QString& text, const QString& fill, int length, int left);

QString Quita_Espacios(const QString& text);          // drops U+0020 only
QString Deja_Solo_Digitos(const QString& text);       // keeps 0-9
QString Deja_Solo_Alfanumericos(const QString& text); // keeps 0-9, a-z, A-Z

// Shape of a Spanish bank account code: "" passes; otherwise at least 20
// characters whose four groups (1-4, 5-8, 9-10, 11-20) are all digits.
bool Comprueba_CCC(const QString& account);

// SELECT MAX(column) of a table on an open database (left open); 0 when the
// table is empty, the value is not a number or the query fails.
long Devuelve_Maximo(const QString& column, const QString& table, db::Database& base);

// The oldest year of the unbroken run of yearly databases ending at the
// current year; the current year plus one when this year's file is missing.
int Devuelve_Primer_Ano();

// Sum of the collected amounts of the open document (Basico::Importes_Cobros
// 1..Num_Cobros, see Basico_Vencimientos.h), in double.
double Suma_Importes();

// Hooks kept for the windows that call them; they do nothing.
void Atiende_Combo(QWidget* control);
void No_Hace_Nada();

// ---- Number reading shared by the windows ----

// The numeric value of the leading numeric characters of a text, as the
// settings and windows read numbers: blanks skipped, optional sign, digits,
// "." decimals and an exponent; 0 when there is none ("12abc" gives 12).
double Val(const QString& text);
double Val(QStringView text);

// A typed amount, price, rate or quantity: like Val, but a decimal comma is
// taken as the decimal separator ("12,50" reads 12.5). When the text holds
// both "." and ",", the last of them is the decimal separator and the other
// groups thousands ("1.234,50" and "1,234.50" read 1234.5).
double ParseAmount(const QString& text);
// The same reading, checked: true with the value when the whole text
// (blanks aside) spells one finite number: an optional sign, digits with at
// most one decimal separator ("." or ","; a lone mark is the decimal one, so
// "1.234" is one point two three four), the other mark grouping thousands
// only between groups of three ("1.234,56", "1,234.56"; a mark that repeats
// groups thousands: "1.234.567"), and an optional exponent. False for an
// empty text or anything else ("abc", "12abc", "1/2/2026", "12,5,3", "1.2.3",
// "1.23,45", "12.345.6", "1.234.5").
bool ParseAmount(const QString& text, double& value);

// The size below which a typed amount is stored: a line, total or stock
// under it keeps its cents in the money columns.
inline constexpr double kImporteMaximo = 1e12;

// What a typed amount box holds, as it is to be stored: Valido with the
// value (checked ParseAmount) when its whole text is one number smaller in
// size than kImporteMaximo; Vacio for a blank box (value 0); NoNumero for a
// text that spells no number ("abc", "12abc", two decimal separators,
// thousands marks not between groups of three: "14520.0012.000,00");
// Excesivo for one too big to keep its cents ("1e308").
enum class Lectura_Importe { Valido, Vacio, NoNumero, Excesivo };
Lectura_Importe Lee_Importe(const QString& text, double& value);
// What a message says of a box's text that is not stored (NoNumero,
// Excesivo, or Vacio where a value is needed); `nombre` names the box ("El
// precio").
QString Aviso_Importe(Lectura_Importe lectura, const QString& nombre, const QString& text);

// A vehicle's kilometres as typed: a whole number, with or without the
// Spanish thousands points ("12.500" and "12500" are twelve thousand five
// hundred), an optional sign, blanks around it ignored. False, with `value`
// 0, for anything else ("", "abc", "12x", "12,5", "12.50", "1e308") or a
// number beyond what the kilometre columns hold (2.147.483.647).
bool Lee_Kilometros(const QString& text, qint64& value);

// A count or a number typed in a box (a document, certificate or movement
// number, days): true when the text, blanks round it aside, is digits 0-9
// alone, at most 18 of them (so it reads into a 64-bit whole number with
// toLongLong). False for anything else: "", "7 €", "30 %", "1.5", "-3",
// "1e3", "12a".
bool Son_Digitos(const QString& text);

// A number read from a box (Val, ParseAmount ...) taken as a whole number of
// minimo .. maximo, with no conversion that could overflow: true with its
// whole part (the decimals dropped, as a cast does) in `valor` when that part
// lies in the range; false when it is no finite number or leaves the range,
// and then `valor` holds the nearest end of the range (a NaN gives 0, kept
// inside the range). A window that counts such a number as a text that is no
// number takes 0 on false; one that bounds a range takes the end.
bool Entero_Valido(double numero, qint64 minimo, qint64 maximo, qint64& valor);

// Reads a date typed or stored as "d/m/yyyy" (also with "-" or "."; two-digit
// years 00-29 are 20xx, 30-99 19xx). Returns false when it is no valid date.
bool ParseDate(const QString& text, int& year, int& month, int& day);

}  // namespace Basico
