#include "platform/ui/Combo.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace ui {

namespace {

// Held by a box without completion only while it is made: the line edit
// must bring a completer for the combo not to make its own.
QCompleter* Provisional() {
    static QCompleter* c = new QCompleter(qApp);
    return c;
}

// The completion a box gets, made as the combo makes its default one: over
// its list as it stands (a later list reaches it through the combo).
void Completa(QComboBox* combo) {
    QLineEdit* edit = combo->lineEdit();
    if (!edit || edit->completer()) return;
    auto* completer = new QCompleter(combo->model(), edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setCompletionColumn(combo->modelColumn());
    combo->setCompleter(completer);   // follows the combo: its widget, its choices
}

// Gives a box its completion when it is first given the focus or typed
// into: a window's boxes that are never typed into never make one.
class CompletaAlUsar : public QObject {
public:
    CompletaAlUsar(QComboBox* combo, QLineEdit* edit) : QObject(edit), combo_(combo) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            o->removeEventFilter(this);
            if (combo_ && combo_->lineEdit() == o) Completa(combo_);
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QComboBox> combo_;
};

// Takes back the completion still to come of a box made above.
void QuitaPendiente(QComboBox* combo) {
    if (QLineEdit* edit = combo->lineEdit())
        for (QObject* child : edit->children())
            if (auto* pending = dynamic_cast<CompletaAlUsar*>(child)) {
                edit->removeEventFilter(pending);
                pending->deleteLater();
            }
}

}  // namespace

void HazEditable(QComboBox* combo, bool completa) {
    if (!combo) return;
    if (!combo->isEditable()) {
        auto* edit = new QLineEdit(combo);
        edit->setPalette(combo->palette());
        // A line edit that brings its own completer keeps the combo from
        // making the default one; the box's own is made when it is used.
        edit->setCompleter(Provisional());
        combo->setLineEdit(edit);
        combo->setCompleter(nullptr);
        if (completa) edit->installEventFilter(new CompletaAlUsar(combo, edit));
        return;
    }
    if (!completa) {
        QuitaPendiente(combo);
        combo->setCompleter(nullptr);
    }
}

}  // namespace ui
