#include "platform/ui/Combo.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

namespace ui {

namespace {

// Held by a box without completion only while it is made: the line edit
// must bring a completer for the combo not to make its own.
QCompleter* Provisional() {
    static QCompleter* c = new QCompleter(qApp);
    return c;
}

}  // namespace

void HazEditable(QComboBox* combo, bool completa) {
    if (!combo) return;
    if (!combo->isEditable()) {
        auto* edit = new QLineEdit(combo);
        edit->setPalette(combo->palette());
        // A line edit that brings its own completer keeps the combo from
        // making the default one; this one is made as the default is.
        QCompleter* completer = nullptr;
        if (completa) {
            completer = new QCompleter(combo->model(), edit);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setCompletionMode(QCompleter::InlineCompletion);
            completer->setCompletionColumn(combo->modelColumn());
        } else {
            completer = Provisional();
        }
        edit->setCompleter(completer);
        combo->setLineEdit(edit);
        if (completa) {
            combo->setCompleter(completer);   // follows the combo: its widget, its choices
            return;
        }
    }
    if (!completa) combo->setCompleter(nullptr);
}

}  // namespace ui
