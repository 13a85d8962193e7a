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

// The rows of the first sheet from row 1 down to the row before the first
// one whose column-1 cell, trimmed, is empty; each row holds the texts of
// columns 1 to `columns`. False, with `error` set, when the file cannot be
// opened or read as a workbook.
bool LeeFilasPrimeraHoja(const QString& path, int columns, QList<QStringList>& rows, QString& error);

}  // namespace sheet
