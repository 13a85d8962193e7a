#pragma once

class QColor;
class QPainter;
class QRect;
class QString;
class QStyle;

namespace ui {

// The program's style, set once at the start before any window is built.
//
// Where the platform's style is Qt's own cross-platform one (Linux), the
// frames of the edit boxes, the faces of the buttons and the list boxes are
// drawn from pieces painted once and kept: each is painted at a narrow width
// and stretched across the control by repeating its middle, which is the
// same from end to end (the style's rounded, smoothed outlines cost as much
// as the rest of a window's paint together, once per control). The pieces
// are kept by height, state and colours, so every box of a window and of the
// windows after it is drawn from the same few. The look is the style's own,
// to the pixel. Elsewhere (the native styles of Windows) nothing changes.
// Whatever the style, every box that takes typing is lit in the focus colour
// while it has the focus (Color_Foco), the windows that light their boxes
// themselves or not.
void Instala_Estilo();

// The program's dialog font (Liberation Sans 8 pt where installed, else the
// system's dialog font), set once for the whole application: Instala_Estilo
// sets it, and so does the first window built.
void Instala_Letra_Dialogos();

// A style drawing as `Instala_Estilo` sets it up, over `base` (taken over):
// over any other style than the cross-platform one it draws as `base` does.
QStyle* Estilo_Con_Piezas(QStyle* base);

// Draws `text` in `rect` as `QPainter::drawText(rect, flags, text)` does,
// from the layout kept for the same text, font and flags (laid out, that is
// shaped with its font, only the first time): for the texts a window paints
// again and again, such as a list's cells.
void Dibuja_Texto(QPainter* p, const QRect& rect, int flags, const QString& text);

// The pale yellow of the control that has the focus (&H80FFFF): no other
// control of a window shows it. A list without the focus shows its
// selection in the light grey of a selection without the focus.
QColor Color_Foco();
QColor Color_Seleccion_Sin_Foco();

}  // namespace ui
