#pragma once
// Colour values as the windows write them: &HBBGGRR integers (red in the
// low byte), and the system colours &H800000nn (nn = the system colour
// index, e.g. &H8000000F the face of buttons).

#include <QColor>

class QWidget;

namespace ui {

QColor VbColor(int bgr);
// Back to &HBBGGRR (alpha is dropped).
int ToVbColor(const QColor& colour);

// A window's own background colour, painted under its controls; the
// controls keep their usual colours (the colour is not handed down to them,
// as it would be through the window's palette, nor does the window go
// through a style sheet, which would also paint every control it holds).
void OwnBackground(QWidget* window, const QColor& colour);

}  // namespace ui
