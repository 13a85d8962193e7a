// The window fit: a window is never smaller than the box of its visible
// controls (whether the size it asked for was the outer size or the inside),
// and never larger than its area: the main window's inside for a child
// window, the screen's free area for the others. What cannot fit opens at
// the area's size and scrolls. Only the window's own controls are looked at
// (not what they hold), so the fit costs next to nothing per window shown.

#include "platform/ui/Form.h"
#include "platform/ui/Estilo.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QSizeGrip>
#include <QStyle>

namespace ui {

namespace {

// The margin a window leaves on its left and top, taken again on its right
// and bottom, is never more than this many pixels: a lone control far from
// the edge says nothing of the window's margins.
constexpr int kMargenMaximo = 12;

const char* const kScrollName = "qt_garvendo_scroll";

bool EsControl(const QWidget* w) {
    if (w->isWindow() || w->isHidden()) return false;
    if (w->objectName().startsWith(QLatin1String("qt_"))) return false;
    if (qobject_cast<const QSizeGrip*>(w)) return false;
    return !w->geometry().isEmpty();
}

}  // namespace

// Title bar and borders the desktop adds around a top-level window: those
// of a window shown, else those seen last around one, else the style's.
QSize Marco(const QWidget* w) {
    static QSize visto;
    if (w->isVisible()) {
        visto = w->frameGeometry().size() - w->size();
        return visto;
    }
    if (visto.isValid()) return visto;
    const QStyle* style = w->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, w);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
    return QSize(2 * border, title + 2 * border);
}

namespace {

// A window of that size bounded to its room, scrolling: where it scrolls one
// way it takes the scroll bar's breadth the other way, room permitting, so
// that it does not scroll that way too.
QSize ConBarras(const QSize& size, const QSize& room, const QWidget* w) {
    const int barra = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
    QSize out = size.boundedTo(room);
    if (size.width() > room.width()) out.setHeight(std::min(room.height(), size.height() + barra));
    if (size.height() > room.height()) out.setWidth(std::min(room.width(), size.width() + barra));
    return out;
}

// The widget holding a window's controls: its body, or the page a top-level
// window moved them onto to scroll them.
QWidget* Inside(QWidget* body, QWidget* frame) {
    if (body == frame)
        if (auto* scroll = body->findChild<QScrollArea*>(QLatin1String(kScrollName), Qt::FindDirectChildrenOnly))
            return scroll->widget();
    return body;
}

const char* const kAparcaderoName = "qt_garvendo_aparcadas";

}  // namespace

namespace {
QStringList& AjusteParkingErrors() {
    static QStringList errors;
    return errors;
}
}  // namespace

void Form::ParkOutOfView(const QStringList& controlNames) {
    for (const QString& name : controlNames)
        if (!parked_.contains(name)) parked_ << name;
}

QStringList Form::ParkingErrors() { return AjusteParkingErrors(); }

QWidget* Aparcadero(const Form& form) {
    QWidget* frame = form.Frame();
    return frame ? frame->findChild<QWidget*>(QLatin1String(kAparcaderoName)) : nullptr;
}

// The parked controls go, with what they hold, onto a hidden page of the
// window: the window's own code may show or hide them as it likes (a mode
// caption, a button the opener makes visible), and none is ever seen. They
// keep their places, their values and their buddies.
void Form::ParkControls() {
    if (!widget_ || parked_.isEmpty()) return;
    QWidget* holder = widget_->findChild<QWidget*>(QLatin1String(kAparcaderoName), Qt::FindDirectChildrenOnly);
    if (!holder) {
        holder = new QWidget(widget_);
        holder->setObjectName(QLatin1String(kAparcaderoName));
        holder->setAttribute(Qt::WA_DontShowOnScreen);
        holder->hide();
    }
    for (const QString& nombre : parked_) {
        QWidget* w = widget_->findChild<QWidget*>(nombre);
        if (!w) {
            // A misspelt name would leave its control in view: never quietly.
            const QString error = name_ + QStringLiteral(": ") + nombre;
            if (!AjusteParkingErrors().contains(error)) AjusteParkingErrors() << error;
            qCritical("%s parks %s, which is no control of it", qPrintable(name_), qPrintable(nombre));
            Q_ASSERT_X(false, "Form::ParkOutOfView", "a parked name matches no control of the window");
            continue;
        }
        if (w == holder || holder->isAncestorOf(w)) continue;
        const bool oculta = w->isHidden();
        const QRect g = w->geometry();
        w->setParent(holder);
        w->setGeometry(g);
        w->setVisible(!oculta);   // as the window left it, within the hidden page
    }
}

// The inside the window's controls need: their box with the margin they
// leave on the left added on the right; in height as it is where they lie
// within it (a bar flush with the bottom edge included), else their box with
// the margin they leave on the top added at the bottom.
QSize Form::ControlsBox() const {
    if (!widget_) return QSize();
    QWidget* inside = Inside(widget_, frame_);
    const QSize now = inside->size();
    int left = kMargenMaximo, top = kMargenMaximo, right = 0, bottom = 0;
    bool any = false;
    for (QObject* o : inside->children()) {
        if (!o->isWidgetType()) continue;
        auto* w = static_cast<QWidget*>(o);
        if (!EsControl(w)) continue;
        const QRect g = w->geometry();
        // A control wholly above or left of the inside is not one the window shows.
        if (g.right() < 0 || g.bottom() < 0) continue;
        left = std::min(left, std::max(0, g.left()));
        top = std::min(top, std::max(0, g.top()));
        right = std::max(right, g.right() + 1);
        bottom = std::max(bottom, g.bottom() + 1);
        any = true;
    }
    if (!any) return QSize();
    // On the right the margin of the left is kept too: a control drawn up to
    // the right edge looks cut there (the Parts' widths held the border).
    return QSize(right + left <= now.width() ? now.width() : right + left, bottom <= now.height() ? now.height() : bottom + top);
}

void Form::FitToControls() {
    if (!widget_ || !frame_ || ownTop_) return;
    QWidget* inside = Inside(widget_, frame_);
    // A window that lays its controls out itself needs the layout's least
    // size (in the style's own sizes, which the polish brings): a child
    // window's body, not being a window, is not held to it.
    const QSize before = frame_->size();
    if (QLayout* layout = inside->layout()) {
        inside->ensurePolished();
        layout->activate();
    }
    const QSize box = inside->layout() ? inside->layout()->minimumSize() : ControlsBox();
    if (!box.isValid()) {
        if (frame_->size() != before) Recentra(before);
        return;
    }
    const bool dlgScroll = inside != widget_;
    const QSize now = inside->size();
    if (box.width() <= now.width() && box.height() <= now.height()) {
        if (frame_->size() != before) Recentra(before);
        return;
    }
    // Grown, not held: the user may still make the window smaller.
    const QSize grown = now.expandedTo(box);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame_.data())) {
        if (sub->widget() == widget_) {
            // The child window's title bar and borders stay around the grown inside.
            const QSize delta = grown - widget_->size();
            widget_->resize(grown);
            if (!sub->isMaximized()) sub->resize(sub->size() + delta);
        } else {
            widget_->resize(grown);   // already scrolling: the scroll area shows more
        }
    } else if (!dlgScroll) {
        widget_->resize(grown);
    } else {
        inside->resize(grown);
    }
    if (frame_->size() != before) Recentra(before);
}

// A window centred before the fit changed its size is centred again: by the
// layer (CentreInMain), or about the same centre where the program placed it
// centred itself (the "garvendoCentrada" mark its centring leaves).
void Form::Recentra(const QSize& before) {
    if (!frame_) return;
    if (centred_) {
        CentreInMain();
        return;
    }
    if (!frame_->property("garvendoCentrada").toBool()) return;
    const QSize delta = frame_->size() - before;
    QPoint pos = frame_->pos() - QPoint(delta.width() / 2, delta.height() / 2);
    if (!frame_->isWindow()) pos = QPoint(std::max(0, pos.x()), std::max(0, pos.y()));
    frame_->move(pos);
}

void Form::FitToArea() {
    if (!widget_ || !frame_ || ownTop_) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame_.data())) {
        QMdiArea* area = sub->mdiArea();
        if (!area || sub->isMaximized() || !area->isVisible()) return;
        const QSize room = area->viewport()->size();
        if (room.isEmpty() || (sub->width() <= room.width() && sub->height() <= room.height())) return;
        if (!ScrollInside(widget_->size())) return;
        sub->resize(ConBarras(sub->size(), room, sub));
        return;
    }
    if (!frame_->isWindow()) return;
    QScreen* screen = frame_->screen() ? frame_->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QSize room = screen->availableGeometry().size() - Marco(frame_);
    if (room.isEmpty() || (frame_->width() <= room.width() && frame_->height() <= room.height())) return;
    const QSize before = frame_->size();
    if (!ScrollInside(frame_->size())) return;
    frame_->setMinimumSize(QSize(0, 0));
    frame_->resize(ConBarras(frame_->size(), room, frame_));
    Recentra(before);
}

void Form::AfterShowFit() {
    if (!frame_ || ownTop_ || !frame_->isWindow() || !frame_->isVisible()) return;
    QScreen* screen = frame_->screen() ? frame_->screen() : QGuiApplication::primaryScreen();
    if (!screen || screen->availableGeometry().contains(frame_->frameGeometry())) return;
    FitToArea();
    KeepInsideMain();
}

// Puts the window's inside (of that size) in a scroll area filling the
// window; false when the window cannot scroll (it lays its controls out
// itself). Done once: a window already scrolling stays so.
bool Form::ScrollInside(const QSize& inside) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame_.data())) {
        if (sub->widget() != widget_) return true;
        // The body keeps its size, which the window's own code may change
        // (a window that lays its controls out for its width).
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QLatin1String(kScrollName));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(false);
        widget_->resize(widget_->size().expandedTo(inside));
        scroll->setWidget(widget_);
        sub->setWidget(scroll);
        return true;
    }
    if (widget_ != frame_ || widget_->layout()) return false;
    if (widget_->findChild<QScrollArea*>(QLatin1String(kScrollName), Qt::FindDirectChildrenOnly)) return true;
    // A top-level window holds its controls itself: they move, in their
    // order, onto a page inside a scroll area that fills the window.
    auto* page = new QWidget;
    page->setObjectName(QLatin1String("qt_garvendo_page"));
    QWidget* focus = widget_->focusWidget();
    const QObjectList children = widget_->children();
    for (QObject* o : children) {
        if (!o->isWidgetType()) continue;
        auto* w = static_cast<QWidget*>(o);
        if (w->isWindow() || qobject_cast<QSizeGrip*>(w)) continue;
        const QRect g = w->geometry();
        const bool hidden = w->isHidden();
        w->setParent(page);
        w->setGeometry(g);
        if (!hidden) w->show();
    }
    page->setMinimumSize(inside);
    page->resize(inside);
    auto* scroll = new QScrollArea(widget_);
    scroll->setObjectName(QLatin1String(kScrollName));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    if (focus) focus->setFocus();
    return true;
}

// One dialog font for every window: Liberation Sans 8 pt, of the metrics
// the windows' twips were laid out for, where it is installed; else the
// system's own dialog font stays. Fonts a window gives a control stay.
void Instala_Letra_Dialogos() {
    static bool hecho = false;
    if (hecho || !qApp) return;
    hecho = true;
    QFont letra(QStringLiteral("Liberation Sans"), 8);
    letra.setStyleHint(QFont::SansSerif);
    if (QFontInfo(letra).family() != QLatin1String("Liberation Sans")) return;
    QApplication::setFont(letra);
    // The desktop fonts the windows name for some captions, where they are
    // not installed, are drawn in the dialog font, of their metrics, rather
    // than in the wider font the system would take for them.
    for (const char* nombre : {"Tahoma", "MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2"}) {
        const QString familia = QString::fromLatin1(nombre);
        if (!QFontDatabase::hasFamily(familia)) QFont::insertSubstitution(familia, letra.family());
    }
}

}  // namespace ui
