#pragma once
// Spreadsheet workbooks (.xlsx) with one sheet of values: texts and numbers,
// never formulas (a text starting with "=" stays a text).
//
//   sheet::Workbook wb;
//   wb.SetTyped(0, 0, "Código");    // row and column from 0
//   wb.SetTyped(1, 0, "125");       // stored as the number 125
//   wb.SetColumnWidth(0, 1500);     // twips, as the grids measure
//   QString path = wb.SaveAndOpen(); // a new file, opened in its program

#include <QList>
#include <QString>
#include <QStringList>
#include <map>
#include <utility>

namespace sheet {

// True when a cell text reads as a number the way a typed entry does:
// "125", "-3", "12,5", "1.234,56" (Spanish form) or "12.5"; `value` gets it.
// Texts whose digits must stay as typed (a leading 0 as in "08001", more
// than 15 digits as in a bank account) do not read as numbers.
bool ReadsAsNumber(const QString& text, double* value = nullptr);

class Workbook {
public:
    void SetText(int row, int col, const QString& text);   // always a text
    void SetNumber(int row, int col, double value);
    // As typed: a text that reads as a number becomes that number; any
    // other text (formulas included) stays a text. "" leaves the cell empty.
    void SetTyped(int row, int col, const QString& text);
    void SetColumnWidth(int col, double twips);

    // A table of texts typed row by row from cell (0, 0), with column widths
    // in twips (a width not above 0 leaves the column as it is).
    static Workbook FromTable(const QList<QStringList>& rows, const QList<double>& widthsTwips = {});

    // Writes the workbook; an existing file is replaced only by a complete one.
    bool Save(const QString& path, QString* error = nullptr) const;
    // Saves to a new file in Folder() and, when `open` is set, opens it with
    // its associated program. Returns the file's path, "" on failure.
    QString SaveAndOpen(bool open = true, QString* error = nullptr) const;

    int CellCount() const { return static_cast<int>(cells_.size()); }

private:
    struct Cell {
        bool number = false;
        double value = 0;
        QString text;
    };
    std::map<std::pair<int, int>, Cell> cells_;
    std::map<int, double> widths_;
};

// Where SaveAndOpen writes its files (a temporary folder unless set).
void SetFolder(const QString& folder);
QString Folder();

}  // namespace sheet
