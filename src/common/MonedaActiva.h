#pragma once
// The currency state kept in memory, and the helpers that the two currency
// windows (frmMonedas, frmMonedas2) share to read and write money.jpg.
//
// money.jpg (data folder), ten lines, Windows-1252, CR LF:
//   1 name of currency 1          6 article decimals, currency 2
//   2 name of currency 2          7 total decimals, currency 1
//   3 active currency (" 2 ")     8 total decimals, currency 2
//   4 conversion factor (" 1 ")   9 symbol of currency 1
//   5 article decimals, curr. 1  10 symbol of currency 2
// A name or symbol holding a comma or a double quote is written quoted, so
// the item readers and the windows' line readers both get it back whole.

#include <QString>
#include <QStringList>

namespace Basico {

// Loaded by frmMonedas().Establece_Valores(); empty (0) until then. Kept
// up to date with money.jpg by the formatters (see monedas::Al_Dia).
extern QString Nombre_Moneda1;
extern QString Nombre_Moneda2;
// "1" or "2": the digit after PVPMon, TotalMon and the other money columns.
extern QString Moneda_Activa;
// Conversion factor between the two money columns of a pair.
extern double Cambio_Monedas;
extern QString Simbolo_Moneda1;
extern QString Simbolo_Moneda2;

// The amount as article-amount text of currency 1, whichever currency is
// active, as the currency window formats article amounts. On failure
// (no money.jpg) the error is recorded in db::Err and a null text returned.
QString Formato_Moneda(double Cantidad);

}  // namespace Basico

namespace monedas {

// Full path of money.jpg in the data folder (the existing file whatever the
// case of its name).
QString Fichero();

// Cantidad with `decimales` digits after ".", no thousands separator,
// rounded half away from zero (on the amount's 15 significant digits, so
// 1.005 gives 1.01). A rounded zero carries no sign.
QString Formatea(double Cantidad, int decimales);

// The number of decimals a decimals item stands for: 0 for "", for text that
// is not a number and for negative values; at most 30.
int Decimales(const QString& item);

// money.jpg is read once and kept while its stamp stays the same (looked at
// before each use, see files::KeptStamp): a change made here, at another
// workstation or by a restored copy is used at the next amount formatted.
// Olvida drops the copy at once (the file was just written here).
void Olvida();

// The copy brought up to date with the file; when it was read again on the
// window thread, the currency state above is refreshed from it (once
// Establece_Estado has loaded it). False, with the error recorded, when the
// file cannot be read.
bool Al_Dia();

// Loads the currency state above from money.jpg: names, active currency
// (anything but "1" or "2" is "1"), conversion factor (when it reads as a
// number) and symbols; items the file lacks leave their values as they
// were. False when the file cannot be read (nothing changes).
bool Establece_Estado();

// Reads the decimals item of a formatter: item 5/6 (article amounts) or 7/8
// (document totals), the first of each pair when Tipo_Moneda is numerically
// 1. Returns false, with the error recorded in db::Err, when the file is
// missing or holds fewer items.
bool Lee_Decimales(const QString& Tipo_Moneda, bool totales, QString& decimales);

// The file's lines as the windows read them: whole lines, a quoted line
// taken without its quotes; missing lines are empty. Always `count` lines.
QStringList Lee_Lineas(int count = 10);

// Writes the one-currency layout both windows keep: name, name, " 2 ",
// " 1 ", article decimals twice, total decimals twice, symbol twice.
// Written whole and renamed into place; false when it could not be written.
bool Graba(const QString& nombre, const QString& decArticulos,
           const QString& decTotales, const QString& simbolo);

}  // namespace monedas
