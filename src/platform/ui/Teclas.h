#pragma once
// Keys of the window layer that a window may adjust control by control.

class QWidget;

namespace ui {

// In a box of several lines Enter starts a new line and never reaches the
// window. A box shown on several lines only to wrap a text that never holds
// a line break (a caption) gives Enter to the window instead, as a one-line
// box does.
void KeepsNoLineBreaks(QWidget* box);

// Whether Enter starts a new line in `box` (an editable box of several lines
// that holds line breaks): a window's own Enter (moving on, accepting) leaves
// such a box alone.
bool StartsNewLineOnEnter(const QWidget* box);

}  // namespace ui
