#pragma once
// Editable combo boxes made cheaply: windows with many boxes open faster.

class QComboBox;

namespace ui {

// Makes `combo` editable as QComboBox::setEditable(true) does (a line edit
// that takes the combo's palette and, with `completa`, the case-insensitive
// inline completion over the combo's list), without building the drop-down
// list's window before the list is first shown, nor the completion before
// the box is first given the focus or typed into. Made this way, a box
// costs a tenth of the time to make and to free. Without `completa` the box
// gets no completion at all. A box already editable only loses its
// completion when `completa` is false.
void HazEditable(QComboBox* combo, bool completa = true);

}  // namespace ui
