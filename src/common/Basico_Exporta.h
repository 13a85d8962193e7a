#pragma once
// Export of what a grid shows (its header row included, hidden columns
// skipped): a spreadsheet workbook opened in the desktop's program for it,
// or a comma-separated text file.
//
// Calling pattern of the exporting windows:
//   if (!Basico::Exporta_Excel(*grid)) {
//       const QString f = frmFileOpen().Devuelve_Fichero(files::ProgramFolder());
//       if (!f.isEmpty()) Basico::Exporta_Texto("", *grid, f);
//   }

#include <QString>

namespace ui { class Grid; }

namespace Basico {

// Writes the grid into a new .xlsx workbook (grid row r, column c to sheet
// row r + 1, column c + 1; numbers as numbers, dates and formulas as text)
// and opens it. False, with nothing left behind, when the workbook cannot be
// written or opened.
bool Exporta_Excel(ui::Grid& grid);

// Writes the grid as comma-separated text (Windows-1252, CR LF, every field
// followed by ","), after the header line when it is not "". A bare file
// name lands in the data folder. Tells the user how it went.
void Exporta_Texto(const QString& cabecera, ui::Grid& grid, const QString& fichero);

// One field of the text export, without its ",".
QString Campo_Texto(const QString& celda);

}  // namespace Basico
