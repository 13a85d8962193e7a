#include "common/Basico_Espera.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>

namespace Basico {

namespace {

// One filter for the program, over every window, installed while a wait
// runs. The keys seen meanwhile are handed to the window layer as it ends,
// which drops those still held until they are released.
class FiltroEspera : public QObject {
public:
    int profundidad = 0;

    void Empieza() {
        if (profundidad++ > 0) return;
        qApp->installEventFilter(this);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    void Termina() {
        if (profundidad <= 0 || --profundidad > 0) return;
        QGuiApplication::restoreOverrideCursor();
        qApp->removeEventFilter(this);
        for (auto it = vistas_.cbegin(); it != vistas_.cend(); ++it) ui::Form::DropUntilReleased(it.key(), it.value());
        vistas_.clear();
    }

    bool eventFilter(QObject*, QEvent* ev) override {
        // A box that comes up during the wait (a file that cannot be written)
        // waits for the clerk: it hears the keys and the mouse.
        if (ui::Dialogs::BoxOpen()) return false;
        switch (ev->type()) {
        case QEvent::ShortcutOverride:
            ev->accept();   // no menu shortcut runs either
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            Anota(static_cast<QKeyEvent*>(ev));
            return true;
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
            return true;
        default:
            return false;
        }
    }

private:
    // Each key's last press or release: 0 while it is down (a repeat's
    // release says so too), else the moment of its release, which the X
    // server's repeat press shares when the toolkit does not mark it.
    void Anota(const QKeyEvent* k) {
        const bool suelta = k->type() == QEvent::KeyRelease && !k->isAutoRepeat();
        vistas_[k->key()] = suelta ? k->timestamp() : 0;
    }

    QHash<int, quint64> vistas_;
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

}  // namespace Basico
