#pragma once
// Placement of the document window's controls in twips. Each control keeps
// its rectangle in twips (the window's routines compute in twips, as its
// design does) and is drawn at the nearest pixels.

#include <QRect>
#include <QString>

class QWidget;

namespace frmu {

// The rectangle in twips (design or last set); from the pixels when the
// control was never placed. Null control: an empty rectangle.
QRect Rect(const QWidget* w);
void Pon(QWidget* w, int left, int top, int width, int height);
inline int Left(const QWidget* w) { return Rect(w).x(); }
inline int Top(const QWidget* w) { return Rect(w).y(); }
inline int Width(const QWidget* w) { return Rect(w).width(); }
inline int Height(const QWidget* w) { return Rect(w).height(); }
void SetLeft(QWidget* w, int v);
void SetTop(QWidget* w, int v);
// A negative width or height cannot be set: the control keeps its own.
void SetWidth(QWidget* w, int v);
void SetHeight(QWidget* w, int v);
void SetVisible(QWidget* w, bool on);

// Text of a line edit, combo box, label, button or check box; "" for none.
QString Texto(const QWidget* w);
// Writes a text box or combo text only when it differs (no change event otherwise).
void PonTexto(QWidget* w, const QString& text);
// Back colour as &HBBGGRR.
void PonFondo(QWidget* w, int bgr);

}  // namespace frmu
