#pragma once
// Reads back what a printout drew on the recording printer and finds what a
// reader would stumble on: texts that print over each other or outside the
// printable area, numbers printed cut, a page heading printed twice on a
// page, a table head left alone at a page's foot, texts under 7 points and,
// for documents, pages of a multi-page document without their number.
//
//   const QStringList defects = PrintCheck::Defects(recorder, "Factura");
//   EXPECT_TRUE(defects.isEmpty()) << defects.join("\n").toStdString();

#include <QString>
#include <QStringList>

#include "platform/print/Printer.h"

namespace PrintCheck {

// The ink box of a text: its advance without the blanks at its ends.
QRectF InkBox(const print::Drawn& d);

// The whole texts of the numbers that the data being printed holds (as the
// data holds them; the usual printed forms, with thousands separators or a
// decimal comma, are derived). A drawn number that is not one of them but a
// start of one of them was printed cut. Empty until set; kept until set again.
void SetWholeNumbers(const QStringList& numbers);

// Every defect of the recorded documents, one line each naming the printout,
// the document and page and the texts:
// - two texts whose ink boxes overlap by more than a sliver;
// - a text reaching past the printable area of its page;
// - a number drawn that is a cut whole number (SetWholeNumbers);
// - more than one page heading ("Garvendo - ...") on a page, or a page
//   without one in a document whose other pages have it;
// - a table head (a row of shaded boxes side by side) with no text under it
//   on its page, and a page with a heading and no table at all;
// - on a page with its heading, a body row of a table with no text, or
//   ending a blank line under its last text;
// - a text under 7 points.
// At most `limit` lines (then a count of the rest).
QStringList Defects(const print::Recorder& rec, const QString& printout, int limit = 25);

// The pages of the recorded documents of more than one page that show no
// page number ("Pág. 2", "Página 2", "2 de 3", "2/3"), one line each.
QStringList PageNumberDefects(const print::Recorder& rec, const QString& printout);

// ---- Words, justified lines and the header's rows ------------------------
// Each takes the texts the data being printed holds (a name, a concept, the
// workshop's lines) and finds how a drawn line stands against them.

// Drawn lines that are a piece of one of `texts` starting or ending inside
// one of its words ("Hermanos Rodr" over "íguez"), one line each.
QStringList BrokenWords(const print::Recorder& rec, const QString& printout, const QStringList& texts);

// Drawn lines of one of `texts` spread with blanks it does not hold: the
// last line of a paragraph or a line alone spread, or any line whose gaps
// are more than three blanks wide; one line each.
QStringList StretchedLines(const print::Recorder& rec, const QString& printout, const QStringList& texts);

// Lines of the header (pieces of the `header` lines) that share a row of
// the page with a text of the block below it (the `block` captions), one
// line each.
QStringList HeaderOnBlockRows(const print::Recorder& rec, const QString& printout, const QStringList& header,
                              const QStringList& block);

// ---- Listings that fill their pages and name their rows ----------------
// Tables of listings and reports: a page with its heading ("Garvendo - ..."),
// its table's rows drawn as plain boxes side by side, its head as shaded
// ones.

// The pages of a listing that stop short, one line each: a page followed by
// a later page of the same table (the next with the same head and
// orientation: a wide list's bands may take turns page by page) whose last
// row ends above the foot margin (2250 twips over the printable area's foot,
// where a new page begins) while the next page's first row would have ended
// on the page under it. The page before a table's last page may end a row
// short when that last page holds two rows: its row keeps the last one
// company.
QStringList ShortPages(const print::Recorder& rec, const QString& printout);

// The tables whose last page holds one row alone while the page before it
// holds three or more (one of them could have kept it company), one line
// each.
QStringList LoneLastRows(const print::Recorder& rec, const QString& printout);

// The body rows of a listing's table that nothing names, one line each: a
// row whose texts are all amounts (a name, a date, "TOTAL" or a whole number
// such as a document's number or a code names a row). A row that wraps onto
// several lines of boxes, as its head does, is one row.
QStringList UnnamedRows(const print::Recorder& rec, const QString& printout);

}  // namespace PrintCheck
