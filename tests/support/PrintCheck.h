#pragma once
// Reads back what a printout drew on the recording printer and finds the
// texts that print over each other or outside the printable area.
//
//   const QStringList defects = PrintCheck::Defects(recorder, "Factura");
//   EXPECT_TRUE(defects.isEmpty()) << defects.join("\n").toStdString();

#include <QString>
#include <QStringList>

#include "platform/print/Printer.h"

namespace PrintCheck {

// The ink box of a text: its advance without the blanks at its ends.
QRectF InkBox(const print::Drawn& d);

// Every defect of the recorded documents, one line each naming the printout,
// the document and page and the texts: two texts whose ink boxes overlap by
// more than a sliver, and a text reaching past the printable area of its
// page. At most `limit` lines (then a count of the rest).
QStringList Defects(const print::Recorder& rec, const QString& printout, int limit = 25);

}  // namespace PrintCheck
