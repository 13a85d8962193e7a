/*
 * Puts one event filter on a window and the widgets under it; accepting ShortcutOverride for the
 * listed keys makes Qt send them as ordinary key presses instead of firing their shortcuts.
 */
#include "utilities/ReservaTeclas.h"

#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QWidget>

namespace reservateclas {

namespace {

class ReservaFiltro : public QObject {
public:
    // The window is the filter's parent, so Qt deletes the filter with it.
    ReservaFiltro(QWidget* top, QList<int> teclas) : QObject(top), top_(top), teclas_(std::move(teclas)) {}

    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::ShortcutOverride && teclas_.contains(static_cast<QKeyEvent*>(ev)->key())) {
            ev->accept();   // the key goes on as a key press to the control
            return true;
        }
        // A child added later gets the filter too, with its descendants; the event itself still
        // goes on.
        if (ev->type() == QEvent::ChildAdded) {
            if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(ev)->child())) Instala(w);
        }
        return false;
    }
    void Instala(QWidget* w) {
        w->installEventFilter(this);
        for (QWidget* hijo : w->findChildren<QWidget*>()) hijo->installEventFilter(this);
    }

private:
    QWidget* top_;
    QList<int> teclas_;
};

}  // namespace

void Reserva(QWidget* top, std::initializer_list<int> teclas) {
    if (!top) return;
    auto* filtro = new ReservaFiltro(top, QList<int>(teclas));
    filtro->Instala(top);
}

}  // namespace reservateclas
