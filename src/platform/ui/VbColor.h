#pragma once
// Colour values as the windows write them: &HBBGGRR integers (red in the
// low byte), and the system colours &H800000nn (nn = the system colour
// index, e.g. &H8000000F the face of buttons).

#include <QColor>

namespace ui {

QColor VbColor(int bgr);
// Back to &HBBGGRR (alpha is dropped).
int ToVbColor(const QColor& colour);

}  // namespace ui
