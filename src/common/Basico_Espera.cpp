#include "common/Basico_Espera.h"

#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace Basico {

namespace {

// One filter for the program, over every window, installed while a wait runs
// and while a key pressed during one is still held.
class FiltroEspera : public QObject {
public:
    int profundidad = 0;

    void Empieza() {
        if (profundidad++ == 0) {
            if (!instalado_) qApp->installEventFilter(this);
            instalado_ = true;
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    void Termina() {
        if (profundidad <= 0 || --profundidad > 0) return;
        QGuiApplication::restoreOverrideCursor();
        Retira();
    }

    bool eventFilter(QObject*, QEvent* ev) override {
        // A box that comes up during the wait (a file that cannot be written)
        // waits for the clerk: it hears the keys and the mouse.
        if (profundidad > 0 && ui::Dialogs::BoxOpen()) return false;
        switch (ev->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return Tecla(ev, static_cast<QKeyEvent*>(ev));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return profundidad > 0;
        default:
            return false;
        }
    }

private:
    // A press or a release of a key, dropped during the wait; after it, the
    // keys pressed during it are dropped while they are held. The X server
    // repeats a held key as a release and a press at one moment, which the
    // toolkit does not always mark as repeats: a press at the moment of the
    // key's last release is one of them.
    bool Tecla(QEvent* ev, const QKeyEvent* k) {
        const int key = k->key();
        const bool liberacion = ev->type() == QEvent::KeyRelease;
        auto it = sostenidas_.find(key);
        if (profundidad == 0) {
            if (it == sostenidas_.end()) return false;
            const Sostenida s = it.value();
            const bool repetida = k->isAutoRepeat() || (s.time != 0 && k->timestamp() == s.time);
            if (!liberacion && !repetida) {
                // A new press: the key acts again.
                sostenidas_.erase(it);
                Retira();
                return false;
            }
        }
        if (liberacion) {
            if (k->isAutoRepeat()) sostenidas_[key] = {true, k->timestamp()};
            else if (k->timestamp() != 0) sostenidas_[key] = {false, k->timestamp()};
            else sostenidas_.remove(key);
        } else {
            sostenidas_[key] = {true, k->timestamp()};
        }
        if (ev->type() == QEvent::ShortcutOverride) ev->accept();   // no menu shortcut runs either
        if (profundidad == 0) Retira();
        return true;
    }

    // Out of the way once no wait runs and no key of one is held: a key let
    // go is kept a moment for the repeat press that may share its release's
    // moment.
    void Retira() {
        if (profundidad > 0 || !instalado_) return;
        for (const Sostenida& s : std::as_const(sostenidas_))
            if (s.abajo) return;
        if (sostenidas_.isEmpty()) {
            qApp->removeEventFilter(this);
            instalado_ = false;
            return;
        }
        QTimer::singleShot(150, this, [this] {
            if (profundidad > 0 || !instalado_) return;
            for (const Sostenida& s : std::as_const(sostenidas_))
                if (s.abajo) return;
            sostenidas_.clear();
            qApp->removeEventFilter(this);
            instalado_ = false;
        });
    }

    bool instalado_ = false;
    // Keys pressed during a wait: whether still down, and the moment of the
    // last press or release seen (a press's ShortcutOverride and KeyPress
    // share it, as a repeat's release and press do).
    struct Sostenida {
        bool abajo = false;
        quint64 time = 0;
    };
    QHash<int, Sostenida> sostenidas_;
};

FiltroEspera& Filtro() {
    static FiltroEspera* filtro = new FiltroEspera;
    return *filtro;
}

}  // namespace

Espera_Sin_Entrada::Espera_Sin_Entrada() { Filtro().Empieza(); }

Espera_Sin_Entrada::~Espera_Sin_Entrada() {
    Vacia();
    Filtro().Termina();
}

void Espera_Sin_Entrada::Vacia() {
    if (Filtro().profundidad <= 0) return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool Espera_Sin_Entrada::Activa() { return Filtro().profundidad > 0; }

}  // namespace Basico
