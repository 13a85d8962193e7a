#pragma once
// Reading the cells of a workbook's first sheet without a spreadsheet
// program: .xlsx (and .xlsm) through its zip and XML parts, .xls through
// FreeXL. Each cell comes back as the text of its value: a text as it is,
// a number in its shortest form with "." as the decimal point ("12.5",
// "8"), a true/false cell as "VERDADERO" / "FALSO", an error cell empty.
//
// A workbook from outside may be damaged or hostile: parts that unpack
// beyond a sane size, references beyond the sheet's limits, XML with a DTD,
// string indexes that point nowhere. Any of these makes the whole reading
// fail with a Spanish reason; nothing half-read is handed back.

#include <QList>
#include <QString>
#include <QStringList>

namespace sheet {

// What a cell holds, for a reader that must tell a number from anything
// else: a date is a number to the workbook but not to a price column, and a
// formula saved without its result has no value at all.
enum class TipoCelda { Vacia, Texto, Numero, Fecha, Logico, Error, SinValor };

struct Celda {
    QString texto;   // as LeeFilasPrimeraHoja gives it
    TipoCelda tipo = TipoCelda::Vacia;
    // A date cell's date as a person reads it: "dd/mm/yyyy", with " hh:mm"
    // (and ":ss") after it when it holds a time, "hh:mm" for a time alone.
    QString fecha;
};

// As LeeFilasPrimeraHoja, with each cell's kind. A code cell that holds an
// error or a formula without its result does not end the walk: its row is
// read, for the caller to refuse. A formula saved without its result (some
// libraries write workbooks so) that is plain arithmetic on numbers
// ("=2*3", "=(10+2)/4") is worked out and read as its number; any other
// is a cell without value.
bool LeeCeldasPrimeraHoja(const QString& path, int columns, QList<QList<Celda>>& rows, QString& error);

// The rows of the first sheet from row 1 down to the row before the first
// one whose column-1 cell, trimmed, is empty; each row holds the texts of
// columns 1 to `columns`. False, with `error` set, when the file cannot be
// opened or read as a workbook.
bool LeeFilasPrimeraHoja(const QString& path, int columns, QList<QStringList>& rows, QString& error);

}  // namespace sheet
