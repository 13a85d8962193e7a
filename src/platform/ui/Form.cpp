#include "platform/ui/Form.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Estilo.h"
#include "platform/ui/Host.h"
#include "platform/ui/Teclas.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QAbstractButton>
#include <QDialog>
#include <QIcon>
#include <QPixmap>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QSignalBlocker>
#include <QRegularExpression>
#include <QScreen>
#include <QHash>
#include <QSet>
#include <QTimer>

namespace ui {

namespace {

const char* const kFormProperty = "garvendoForm";
Form* g_active = nullptr;

// The windows in the order they were last activated, the latest last.
QList<Form*>& ActivationHistory() {
    static QList<Form*> history;
    return history;
}

// Every window in being: a window that goes names its own opener to those
// it opened, so none keeps pointing at it.
QList<Form*>& LiveForms() {
    static QList<Form*> forms;
    return forms;
}

Form* FormOf(const QObject* o) {
    const QVariant v = o->property(kFormProperty);
    return v.isValid() ? static_cast<Form*>(v.value<void*>()) : nullptr;
}

// The window a widget belongs to: the nearest window frame up its parents.
Form* FormAround(QObject* o) {
    for (QObject* p = o; p; p = p->parent())
        if (Form* f = FormOf(p)) return f;
    return nullptr;
}

// The box (message, question, input, file ...) a widget lies in: the nearest
// window up its parents that is no window frame of the program. Lists and
// other popups belong to the window that opened them. nullptr when the
// widget lies in a window of the program.
QWidget* BoxAround(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (FormOf(p)) return nullptr;
        if (!p->isWindow()) continue;
        const Qt::WindowType kind = p->windowType();
        if (kind == Qt::Popup || kind == Qt::ToolTip) continue;
        return p;
    }
    return nullptr;
}

const char* const kFormNoLineBreaks = "garvendoSinSaltos";

// An editable box of several lines, where Enter starts a new line.
bool TakesEnterAsNewLine(const QWidget* w) {
    if (!w || w->property(kFormNoLineBreaks).toBool()) return false;
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(w)) return !rich->isReadOnly();
    return false;
}

bool IsEnterKeyCode(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Child windows carry no toolkit logo in their title bar.
QIcon BlankIcon() {
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

// Holds the window's controls inside a child window; its size hint is the
// size the window asked for, so the child window fits around it.
class FormBody : public QWidget {
public:
    QSize hint;
    QSize sizeHint() const override { return hint.isValid() ? hint : QWidget::sizeHint(); }
};

// A top-level window. Esc and Enter reach the window's own key handling
// instead of closing the dialog or pressing a default button.
class FormDialog : public QDialog {
public:
    using QDialog::QDialog;
protected:
    void keyPressEvent(QKeyEvent* e) override { QWidget::keyPressEvent(e); }
};

}  // namespace

// Closing and activation of the window frames, and key preview for the
// whole application.
class FormEventFilter : public QObject {
public:
    explicit FormEventFilter(bool keys) : keys_(keys) {}

    bool eventFilter(QObject* obj, QEvent* ev) override {
        return keys_ ? KeyEvent(obj, ev) : FrameEvent(obj, ev);
    }

private:
    bool FrameEvent(QObject* obj, QEvent* ev) {
        if (ev->type() == QEvent::Close) {
            Form* f = FormOf(obj);
            if (!f || f->frame_ != obj || f->closing_) return false;
            if (f->CloseFor(Form::vbFormControlMenu)) {
                ev->accept();
            } else {
                ev->ignore();
            }
            return true;
        }
        if (ev->type() == QEvent::WindowActivate && !Dialogs::Scripted()) {
            Form* f = FormOf(obj);
            if (!f || f->frame_ != obj || f->loading_) return false;
            // The desktop activates top-level windows only: the event a window
            // passes on to its children reaches every child window, the ones
            // behind too, whose activation is the area's to tell.
            if (!static_cast<QWidget*>(obj)->isWindow()) return false;
            // The main window hands its activation to its active child.
            Form* target = f;
            if (auto* area = static_cast<QWidget*>(obj)->findChild<QMdiArea*>())
                if (QMdiSubWindow* sub = area->activeSubWindow())
                    if (Form* child = FormOf(sub)) target = child;
            Form::Activated(target);
        }
        return false;
    }

    // A drop-down list (or another popup) open over the window takes the keys
    // typed in it: Enter chooses, Esc closes it.
    static bool InOpenList(const QWidget* w) {
        const QWidget* popup = QApplication::activePopupWidget();
        return popup && (w == popup || popup->isAncestorOf(w));
    }

    bool KeyEvent(QObject* obj, QEvent* ev) {
        const QEvent::Type type = ev->type();
        if (type == QEvent::Show) {
            NoteShown(obj);
            return false;
        }
        if (type == QEvent::ShortcutOverride) return ShortcutOverride(obj, ev);
        if (type == QEvent::Shortcut) {
            lastOverride_ = nullptr;
            return HoldMenuKey(obj);
        }
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
        lastOverride_ = nullptr;
        if (!obj->isWidgetType()) return false;
        auto* key = static_cast<QKeyEvent*>(ev);
        auto* receiver = static_cast<QWidget*>(obj);

        // A key the focused control left unused travels up to its parents;
        // the window sees it once, before the first of them.
        const bool propagated = ev == last_ && type == lastType_ && key->key() == lastKey_ &&
                                key->timestamp() == lastTime_ && lastReceiver_ &&
                                receiver != lastReceiver_ && receiver->isAncestorOf(lastReceiver_);
        last_ = ev;
        lastType_ = type;
        lastKey_ = key->key();
        lastTime_ = key->timestamp();
        lastReceiver_ = receiver;
        if (propagated) return false;

        if (type == QEvent::KeyPress && asked_.key) {
            // The window already answered for this press before the shortcuts.
            const Asked asked = asked_;
            asked_ = Asked();
            if (asked.key == key->key() && asked.mods == key->modifiers())
                return asked.taken || EnterDownOnButton(receiver, key);
        }
        NoteClosedByKey(receiver);
        if (FromBox(key)) return true;
        NoteTyped(receiver, key);
        if (QWidget* box = BoxAround(receiver)) return BoxKey(box, key);
        Form* f = FormAround(receiver);
        if (IsEnterKeyCode(key->key()) && TakesEnterAsNewLine(receiver)) {
            // Enter in a box of several lines starts a new line there: the
            // window's own Enter acts in its other controls.
            if (f) f->armedKey_ = 0;
            return false;
        }
        const bool listKey = type == QEvent::KeyPress && listKey_ == key->key();
        if (type == QEvent::KeyPress) listKey_ = 0;
        if (listKey || InOpenList(receiver)) {
            // The list's own keys (Enter and Esc close it before their press
            // comes): the window has no say, and the release of a key that
            // chose in the list finds nothing armed.
            if (f) f->armedKey_ = 0;
            return false;
        }
        if (type == QEvent::KeyRelease && held_.key == key->key()) {
            // A menu key held back while the window had its say on the press.
            const Held held = held_;
            held_ = Held();
            const bool taken = f && f->KeyUp(key->key(), key->modifiers());
            if (!taken && held.action && held.action->isEnabled()) held.action->trigger();
            return true;
        }
        if (!f) return false;
        if (type == QEvent::KeyRelease && ReleaseTakenF6(f, key)) return true;
        if (type == QEvent::KeyPress)
            return f->KeyPress(key->key(), key->modifiers()) || EnterDownOnButton(receiver, key);
        if (type == QEvent::KeyRelease && enterButton_ && IsEnterKeyCode(key->key()))
            return EnterUpOnButton(f, receiver, key);
        return f->KeyUp(key->key(), key->modifiers());
    }

    // Enter on a focused button presses it, as the space bar does: down at
    // the press, clicked at the release once the window had its say (a
    // window that gives Enter a use of its own, accepting it say, keeps it).
    // Buttons the toolkit already presses with Enter (those of a dialog) are
    // left to it; the repeats of a held Enter never press it again.
    bool EnterDownOnButton(QWidget* receiver, const QKeyEvent* key) {
        if (key->type() != QEvent::KeyPress || !IsEnterKeyCode(key->key()) || key->isAutoRepeat()) return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto* button = qobject_cast<QPushButton*>(receiver);
        if (!button || button->autoDefault() || button->isDefault() || !button->isEnabled()) return false;
        if (!FormAround(button) || BoxAround(button)) return false;
        enterButton_ = button;
        button->setDown(true);
        return true;
    }

    bool EnterUpOnButton(Form* f, QWidget* receiver, const QKeyEvent* key) {
        const QPointer<QPushButton> button = enterButton_;
        enterButton_ = nullptr;
        if (button) button->setDown(false);
        if (f->KeyUp(key->key(), key->modifiers())) return true;
        if (!button || receiver != button || !button->isEnabled() || !button->isVisible()) return true;
        NoteActedByKey();
        button->click();
        return true;
    }

    // A window or box coming up: one that the last key delivered opened
    // (while its press or release was handled) hears that key only after
    // it was released.
    void NoteShown(QObject* obj) {
        if (!obj->isWidgetType() || !typed_.key) return;
        auto* w = static_cast<QWidget*>(obj);
        if (!w->isWindow() && !qobject_cast<QMdiSubWindow*>(w)) return;
        const Qt::WindowType kind = w->windowType();
        if (w->isWindow() && (kind == Qt::Popup || kind == Qt::ToolTip)) return;
        typed_.opened.removeAll(nullptr);
        if (typed_.opened.size() >= 32) typed_.opened.removeFirst();
        typed_.opened.append(QPointer<QWidget>(w));
    }

    // A key typed in a box (message, question, input, file ...) belongs to the
    // box alone: the window under it neither sees its press nor its release,
    // and a key it had armed before the box came up is disarmed.
    bool BoxKey(QWidget* box, const QKeyEvent*) {
        for (QWidget* under = box->parentWidget(); under; under = under->parentWidget())
            if (Form* f = FormAround(under)) {
                f->armedKey_ = 0;
                break;
            }
        return false;
    }

    // The box or window of its own (a question, the login ...) that the key
    // being delivered was typed in. Lists and other popups close with their
    // own keys and are left out.
    // A window inside the main window is its own child window, not the main
    // window around it.
    void NoteTyped(QWidget* receiver, const QKeyEvent* key) {
        QWidget* window = receiver->window();
        const Qt::WindowType kind = window->windowType();
        if (kind == Qt::Popup || kind == Qt::ToolTip) {
            typed_ = Typed();
            return;
        }
        if (!BoxAround(receiver))
            if (Form* f = FormAround(receiver))
                if (f->frame_ && !f->ownTop_) window = f->frame_;
        typed_ = Typed{key->key(), key->type(), key->isAutoRepeat(), key->timestamp(), window};
    }

public:
    // The key being delivered accepted or cancelled its window, which stays
    // on screen (a document saved shows the next one): the rest of its hold
    // is dropped as for a window it closed.
    void NoteActedByKey() {
        if (typed_.key) typed_.acted = true;
    }

    void DropUntilReleased(int key, quint64 releasedAt) {
        if (key) closedKeys_.insert(key, releasedAt);
    }

private:

    // Looked at as the next key comes: a box or window closed by the key
    // typed in it, at its press or at its release, leaves that key to be
    // dropped until the hand lets go of it (FromBox). So does a window or
    // box the key opened, when the next key lands there: the repeats of the
    // hold that opened it never act in it.
    void NoteClosedByKey(QWidget* receiver) {
        const Typed typed = typed_;
        typed_ = Typed();
        if (!typed.key || closedKeys_.contains(typed.key)) return;
        const bool closed = typed.acted || !typed.window || !typed.window->isVisible();
        if (!closed && !OpenedBy(typed.opened, typed.window, receiver)) return;
        if (typed.type == QEvent::KeyPress || typed.repeat) closedKeys_.insert(typed.key, 0);
        else if (typed.time != 0) closedKeys_.insert(typed.key, typed.time);
    }

    // Whether the key about to reach `receiver` lands in a window or box
    // that the key delivered before opened: one shown since, other than the
    // window that key was typed in, holding the receiver.
    static bool OpenedBy(const QList<QPointer<QWidget>>& opened, const QWidget* typedIn, const QWidget* receiver) {
        if (opened.isEmpty() || !receiver) return false;
        for (const QPointer<QWidget>& w : opened)
            if (w && w != typedIn && w->isVisible() && (w == receiver || w->isAncestorOf(receiver)))
                return true;
        return false;
    }

    // Whether a press belongs to the hold of a key that closed its box. The
    // X server repeats a held key as a release and a press at one moment,
    // which the toolkit often fails to mark as repeats: a press at the very
    // moment of the key's last release is one of them.
    bool HeldPress(const QKeyEvent* key) const {
        const auto it = closedKeys_.constFind(key->key());
        if (it == closedKeys_.constEnd()) return false;
        return key->isAutoRepeat() || (it.value() != 0 && key->timestamp() == it.value());
    }

    // The rest of a key that closed its box (or a window of its own) while
    // held: its release and its repeats land in the window that comes back,
    // or in the next box, and are dropped there (Enter on "Aceptar" never
    // accepts the window again, Esc never closes it, the space bar types no
    // blanks). A release that no repeat follows ends the hold: the next press
    // of the key starts afresh.
    bool FromBox(const QKeyEvent* key) {
        const auto it = closedKeys_.find(key->key());
        if (it == closedKeys_.end()) return false;
        if (key->type() == QEvent::KeyRelease) {
            if (key->isAutoRepeat()) it.value() = 0;
            else if (key->timestamp() != 0) it.value() = key->timestamp();
            else closedKeys_.erase(it);
            return true;
        }
        if (HeldPress(key)) {
            it.value() = 0;
            return true;
        }
        closedKeys_.erase(it);
        return false;
    }

    // The main window's menu keys (F6 opens a repair order ...) are shortcuts,
    // which the toolkit tries before the focused control sees the press. The
    // window holding the focus has the first say: a key its key handling
    // takes never reaches the menus; a menu key it does not take at the press
    // waits for the release, where the window may still act on it, and only
    // then runs the menu item. A modal window keeps the menus away.
    bool ShortcutOverride(QObject* obj, QEvent* ev) {
        if (!obj->isWidgetType()) return false;
        auto* receiver = static_cast<QWidget*>(obj);
        // Unused, the event travels up to the parents: answered once.
        if (ev == lastOverride_ && lastOverrideReceiver_ && receiver != lastOverrideReceiver_ &&
            receiver->isAncestorOf(lastOverrideReceiver_))
            return false;
        lastOverride_ = ev;
        lastOverrideReceiver_ = receiver;
        last_ = nullptr;   // a new press: no key event of before travels now
        asked_ = Asked();
        held_ = Held();
        f6Frame_ = nullptr;
        pressForm_ = nullptr;
        pressBox_ = nullptr;
        auto* key = static_cast<QKeyEvent*>(ev);
        // A key held on after its box closed repeats into the window or the
        // next box: the press that follows is dropped, no shortcut runs.
        NoteClosedByKey(receiver);
        if (HeldPress(key)) {
            ev->accept();
            return true;
        }
        closedKeys_.remove(key->key());
        NoteTyped(receiver, key);
        listKey_ = InOpenList(receiver) ? key->key() : 0;
        if (!listKey_) {
            // In a box the key is the box's: no window nor menu answers it.
            if (QWidget* box = BoxAround(receiver)) {
                pressBox_ = box;
                return false;
            }
        }
        Form* f = FormAround(obj);
        if (f && IsEnterKeyCode(key->key()) && TakesEnterAsNewLine(receiver)) return false;
        if (!f || f->ownTop_ || listKey_) return false;
        if (key->key() == 0 || key->key() == Qt::Key_unknown) return false;
        asked_.key = key->key();
        asked_.mods = key->modifiers();
        asked_.taken = f->KeyPress(key->key(), key->modifiers());
        if (!asked_.taken) asked_.taken = TakeF6(f, key);
        // A child window's access keys come before the main window's menus,
        // as on the desktop: Alt with a letter the window marks acts there.
        if (!asked_.taken && key->modifiers() == Qt::AltModifier && f->BuiltAsChild())
            asked_.taken = f->UseAccessKey(key->key());
        pressForm_ = f->frame_;
        pressModal_ = f->modal_;
        if (!asked_.taken) return false;
        ev->accept();
        return true;
    }

    bool HoldMenuKey(QObject* obj) {
        auto* action = qobject_cast<QAction*>(obj);
        if (action && pressBox_) {
            // Only the box's own shortcuts act on a key typed in it.
            auto* owner = qobject_cast<QWidget*>(action->parent());
            for (QWidget* w = owner; w; w = w->parentWidget())
                if (w == pressBox_) return false;
            return true;
        }
        if (!action || !asked_.key || asked_.taken || !pressForm_) return false;
        // The window's own shortcuts are its own: only the menus wait.
        if (auto* owner = qobject_cast<QWidget*>(action->parent()))
            if (owner == pressForm_ || pressForm_->isAncestorOf(owner)) return false;
        const Asked asked = asked_;
        asked_ = Asked();
        if (pressModal_) return true;
        held_.key = asked.key;
        held_.action = action;
        return true;
    }

    // F6 in a window that accepts with F6: the window keeps the press from
    // the menus even where its own key handling leaves F6 alone.
    bool TakeF6(Form* f, const QKeyEvent* key) {
        if (key->key() != Qt::Key_F6 || key->modifiers() != Qt::NoModifier || !f->AcceptsWithF6()) return false;
        f6Frame_ = f->frame_;
        return true;
    }

    // The release of an F6 taken so: the window has its say first, then its
    // accept button is pressed (nothing happens when it is not available).
    bool ReleaseTakenF6(Form* f, const QKeyEvent* key) {
        if (key->key() != Qt::Key_F6 || !f6Frame_) return false;
        const QPointer<QWidget> frame = f6Frame_;
        f6Frame_ = nullptr;
        if (f->frame_ != frame) return false;
        if (!f->KeyUp(key->key(), key->modifiers()) && f->IsLoaded()) {
            NoteActedByKey();
            f->RunF6Accept();
        }
        return true;
    }

    struct Asked {
        int key = 0;
        Qt::KeyboardModifiers mods;
        bool taken = false;
    };
    struct Held {
        int key = 0;
        QPointer<QAction> action;
    };

    bool keys_;
    const QEvent* lastOverride_ = nullptr;
    QPointer<QWidget> lastOverrideReceiver_;
    Asked asked_;
    Held held_;
    QPointer<QWidget> pressForm_;
    QPointer<QWidget> pressBox_;   // the box the key being pressed was typed in
    struct Typed {
        int key = 0;
        QEvent::Type type = QEvent::None;
        bool repeat = false;
        quint64 time = 0;
        QPointer<QWidget> window;
        bool acted = false;
        QList<QPointer<QWidget>> opened;   // windows and boxes shown since it was delivered
    };
    Typed typed_;   // the last key delivered and the box or window it was typed in
    // Keys that closed their box and are still held, with the moment of the
    // last release seen (0 while none), which a repeat press may share.
    QHash<int, quint64> closedKeys_;
    QPointer<QWidget> f6Frame_;   // the window that took the F6 being pressed
    QPointer<QPushButton> enterButton_;   // the button Enter went down on
    bool pressModal_ = false;
    int listKey_ = 0;   // the press to come was typed in an open list
    const QEvent* last_ = nullptr;
    QEvent::Type lastType_ = QEvent::None;
    int lastKey_ = 0;
    quint64 lastTime_ = 0;
    QPointer<QWidget> lastReceiver_;
};

namespace {

FormEventFilter* g_keyFilter = nullptr;

FormEventFilter* FrameFilter() {
    static FormEventFilter* filter = new FormEventFilter(false);
    return filter;
}

void EnsureKeyPreview() {
    static QPointer<QCoreApplication> installedOn;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installedOn == app) return;
    static FormEventFilter* filter = new FormEventFilter(true);
    g_keyFilter = filter;
    app->installEventFilter(filter);
    installedOn = app;
}

// The key being delivered accepted or cancelled the window it was typed in.
void NoteActedByKey() {
    if (g_keyFilter) g_keyFilter->NoteActedByKey();
}

// The active child window, other than `next`, made inactive before `next`
// comes up. Left to the area, it would be brought to the front as it turns
// inactive (the area raises a child whose state changes to a normal one,
// an inactive one too) and so be repainted whole before `next` covers it
// again; made inactive here, only its title bar changes.
void DeactivateOthers(QMdiSubWindow* next) {
    QMdiArea* area = next->mdiArea();
    QMdiSubWindow* current = area ? area->activeSubWindow() : nullptr;
    if (!current || current == next) return;
    const QSignalBlocker quiet(current);
    area->setActiveSubWindow(nullptr);
}

}  // namespace

namespace {
QStringList& MadeForms() {
    static QStringList names;
    return names;
}
}  // namespace

Form::Form(const QString& name, bool mdiChild) : name_(name), mdiChild_(mdiChild) {
    MadeForms().append(name);
    LiveForms().append(this);
}

QStringList Form::Constructed() { return MadeForms(); }

Form::~Form() {
    if (g_active == this) g_active = nullptr;
    ActivationHistory().removeAll(this);
    LiveForms().removeAll(this);
    for (Form* f : LiveForms())
        if (f->opener_ == this) f->opener_ = opener_ != f ? opener_ : nullptr;
    if (QWidget* frame = frame_) {
        frame->removeEventFilter(FrameFilter());
        frame->setProperty(kFormProperty, QVariant());
        if (widget_) widget_->setProperty(kFormProperty, QVariant());
        delete frame;
    }
}

QWidget* Form::Widget() {
    if (!widget_ && !loading_) Load_();
    return widget_;
}

void Form::DropUntilReleased(int key, quint64 releasedAt) {
    EnsureKeyPreview();
    if (g_keyFilter) g_keyFilter->DropUntilReleased(key, releasedAt);
}

bool Form::BuiltAsChild() const { return qobject_cast<QMdiSubWindow*>(frame_.data()) != nullptr; }

void Form::Load_() {
    if (g_active != this) NoteOpener();
    loading_ = true;
    centred_ = false;
    Instala_Letra_Dialogos();
    QMdiSubWindow* sub = nullptr;
    if (QWidget* top = CreateTopLevel()) {
        widget_ = top;
        frame_ = top;
        ownTop_ = true;
    } else if (QMdiArea* area = mdiChild_ && !buildForModal_ ? MdiArea() : nullptr) {
        auto* body = new FormBody;
        sub = new QMdiSubWindow;
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->setWindowIcon(BlankIcon());
        sub->setWidget(body);
        area->addSubWindow(sub);
        if (!area->property("garvendoActivation").toBool()) {
            area->setProperty("garvendoActivation", true);
            QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* s) {
                if (!s || Dialogs::Scripted()) return;
                Form* f = FormOf(s);
                if (f && !f->loading_ && f->frame_ == s) Activated(f);
            });
        }
        widget_ = body;
        frame_ = sub;
    } else {
        QWidget* parent = nullptr;
        Form* main = MainForm();
        if (main && main != this && main->IsLoaded()) parent = main->Frame();
        auto* dlg = new FormDialog(parent);
        widget_ = dlg;
        frame_ = dlg;
    }
    const QVariant self = QVariant::fromValue(static_cast<void*>(this));
    widget_->setObjectName(name_);
    widget_->setProperty(kFormProperty, self);
    frame_->setProperty(kFormProperty, self);
    frame_->installEventFilter(FrameFilter());
    frame_->setWindowTitle(caption_);
    EnsureKeyPreview();
    TrackFocus();

    parked_.clear();
    Build(widget_);
    if (widget_) {
        ApplySize();
        ApplyMaxButton();
        Load();
        if (widthTwips_ <= 0 || heightTwips_ <= 0) ApplySize();   // content filled by the load
        ParkControls();
        FitToControls();
        GiveAccessKeys();
    }
    loading_ = false;
    // A child window shows itself once loaded.
    if (sub && frame_ == sub) {
        DeactivateOthers(sub);
        sub->show();
    }
}

void Form::ApplySize() {
    if (!widget_) return;
    if (widthTwips_ <= 0 || heightTwips_ <= 0) {
        // A window without a size of its own fits its content.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame_.data()))
            sub->resize(sub->sizeHint().expandedTo(sub->minimumSizeHint()));
        return;
    }
    const QSize size(twips(widthTwips_), twips(heightTwips_));
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame_.data())) {
        auto* body = static_cast<FormBody*>(widget_.data());
        QSize inside = size;
        if (outerSize_) {
            // The child window's own title bar and borders come off the size.
            body->hint = size;
            const QSize around = sub->sizeHint() - size;
            inside = (size - around).expandedTo(QSize(1, 1));
        }
        body->hint = inside;
        widget_->resize(inside);
        sub->resize(sub->sizeHint());
    } else if (outerSize_ && widget_ == frame_ && widget_->isWindow() && !ownTop_) {
        // A top-level window: the desktop draws its title bar and borders.
        const QStyle* style = widget_->style();
        const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, widget_);
        const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, widget_);
        widget_->resize((size - QSize(2 * border, title + 2 * border)).expandedTo(QSize(1, 1)));
    } else {
        widget_->resize(size);
    }
}

void Form::SetSize(int widthTwips, int heightTwips) {
    widthTwips_ = widthTwips;
    heightTwips_ = heightTwips;
    outerSize_ = true;
    ApplySize();
}

void Form::SetClientSize(int widthTwips, int heightTwips) {
    widthTwips_ = widthTwips;
    heightTwips_ = heightTwips;
    outerSize_ = false;
    ApplySize();
}

void Form::SetMaxButton(bool on) {
    maxButton_ = on;
    ApplyMaxButton();
}

void Form::ApplyMaxButton() {
    if (!frame_ || ownTop_) return;
    Qt::WindowFlags flags = frame_->windowFlags();
    const bool custom = flags & Qt::CustomizeWindowHint;
    if (maxButton_ ? !custom : custom && !(flags & Qt::WindowMaximizeButtonHint)) return;
    const bool shown = frame_->isVisible();
    if (maxButton_) {
        flags |= Qt::WindowMaximizeButtonHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint;
        if (qobject_cast<QMdiSubWindow*>(frame_.data())) flags |= Qt::WindowMinimizeButtonHint;
        flags &= ~Qt::WindowMaximizeButtonHint;
    }
    frame_->setWindowFlags(flags);
    if (shown) frame_->show();
}

namespace {
// The letter a caption marks as its access key ("&Fecha:" F), upper case;
// none for a caption without one ("&&" is a plain "&").
QChar AccessKeyOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return QChar();
}
}  // namespace

// A label's "&" marks its access key, as on every window of the desktop: the
// letter shows underlined and Alt with it takes the focus to the control
// that follows the label. A label with no control of its own gets the next
// one in the window's focus order.
void Form::GiveAccessKeys() {
    if (!widget_) return;
    const QList<QLabel*> labels = widget_->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->buddy() || label->textFormat() == Qt::RichText) continue;
        if (AccessKeyOf(label->text()).isNull()) continue;
        QWidget* next = label->nextInFocusChain();
        QWidget* buddy = nullptr;
        for (int guard = 0; next && next != label && guard < 1000; ++guard, next = next->nextInFocusChain()) {
            if (!widget_->isAncestorOf(next) || next->isHidden()) continue;
            if (!(next->focusPolicy() & Qt::TabFocus)) continue;
            if (qobject_cast<QLabel*>(next)) continue;
            buddy = next;
            break;
        }
        // Without a control to take the focus the letter is still shown as
        // an access key, never as a plain "&".
        label->setBuddy(buddy ? buddy : label);
    }
}

// Alt with the letter a caption marks ("&Fecha:", "&Aceptar"): the control
// after the label takes the focus, a button is pressed. Several captions
// marked with one letter take the focus in turn, pressing nothing. False
// when no control shown answers to the letter.
bool Form::UseAccessKey(int key) {
    if (!widget_ || key < Qt::Key_0 || key > Qt::Key_Z || (key > Qt::Key_9 && key < Qt::Key_A)) return false;
    const QChar letra = QChar(key).toUpper();
    const auto disponible = [this](QWidget* w) { return w && w->isVisible() && w->isEnabled() && widget_->isAncestorOf(w); };
    // A button parked out of view answers its letter while the window shows
    // and the window's code has not hidden or disabled it.
    QWidget* aparcadas = Aparcadero(*this);
    const auto aparcada = [&](QAbstractButton* b) {
        return aparcadas && aparcadas->isAncestorOf(b) && b->isVisibleTo(aparcadas) && b->isEnabled() && widget_->isVisible();
    };
    QList<QWidget*> destinos;
    for (QWidget* w : widget_->findChildren<QWidget*>()) {
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && aparcada(b) && AccessKeyOf(b->text()) == letra) {
            destinos << b;
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            QWidget* buddy = label->buddy();
            if (buddy && buddy != label && label->isVisible() && disponible(buddy) && AccessKeyOf(label->text()) == letra)
                destinos << buddy;
        } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && disponible(b) && AccessKeyOf(b->text()) == letra) {
            destinos << b;
        }
    }
    if (destinos.isEmpty()) return false;
    if (destinos.size() == 1) {
        destinos.first()->setFocus(Qt::ShortcutFocusReason);
        // A button marked so is pressed; a control after a label takes the focus only.
        auto* boton = qobject_cast<QAbstractButton*>(destinos.first());
        if (boton && AccessKeyOf(boton->text()) == letra) boton->click();
        return true;
    }
    const qsizetype actual = destinos.indexOf(widget_->focusWidget());
    destinos.at((actual + 1) % destinos.size())->setFocus(Qt::ShortcutFocusReason);
    return true;
}

void Form::KeepInsideMain() {
    if (!frame_ || ownTop_) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame_.data())) {
        QMdiArea* area = sub->mdiArea();
        if (!area || sub->isMaximized()) return;
        const QSize client = area->viewport()->size();
        const int x = std::max(0, std::min(sub->x(), client.width() - sub->width()));
        const int y = std::max(0, std::min(sub->y(), client.height() - sub->height()));
        if (QPoint(x, y) != sub->pos()) sub->move(x, y);
        return;
    }
    if (!frame_->isWindow()) return;
    if (!frame_->testAttribute(Qt::WA_Resized)) frame_->adjustSize();
    QRect inside;
    Form* main = MainForm();
    if (main && main != this && main->IsLoaded() && main->IsVisible()) {
        if (QMdiArea* area = MdiArea()) {
            QWidget* client = area->viewport();
            inside = QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
        }
    }
    if (QScreen* screen = frame_->screen() ? frame_->screen() : QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        inside = inside.isValid() ? inside.intersected(desk) : desk;
    }
    if (!inside.isValid()) return;
    const QRect outer = frame_->frameGeometry();
    // A window larger than the main window's inside stays on the screen.
    if (QScreen* screen = frame_->screen() ? frame_->screen() : QGuiApplication::primaryScreen())
        if (outer.width() > inside.width() || outer.height() > inside.height()) inside = screen->availableGeometry();
    const int x = std::max(inside.left(), std::min(outer.x(), inside.right() + 1 - outer.width()));
    const int y = std::max(inside.top(), std::min(outer.y(), inside.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != outer.topLeft()) frame_->move(x, y);
}

void Form::Activated(Form* form) {
    if (!form || !form->IsLoaded() || g_active == form) return;
    g_active = form;
    QList<Form*>& history = ActivationHistory();
    history.removeAll(form);
    history.append(form);
    form->Activate();
}

// ---- Front and focus ----
// The window a box or window was opened from gets the front back when that
// one closes or hides: the toolkit alone would hand it to whichever window
// its own order names (the multiple-document area takes the next child in
// the order they were made, the desktop the main window), so a closed box
// would leave the agenda in front of the editor that opened it.

void Form::NoteOpener() {
    Form* before = Active();
    if (before != this) opener_ = before;
}

// Whether the window, about to go away, holds the front: the active one,
// a modal one, the active child of the area, or the desktop's active window.
bool Form::InFront() const {
    if (!frame_ || frame_->isHidden() || ownTop_) return false;
    if (g_active == this || modal_) return true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame_.data()))
        return sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
    return frame_->isActiveWindow();
}

Form* Form::HandBackTarget() const {
    const auto onScreen = [this](const Form* f) {
        return f && f != this && f->IsLoaded() && f->IsVisible() && !f->closing_ && !f->frame_->isMinimized();
    };
    int guard = 0;
    for (Form* f = opener_; f && guard < 64; f = f->opener_, ++guard)
        if (onScreen(f)) return f;
    const QList<Form*>& history = ActivationHistory();
    for (qsizetype i = history.size() - 1; i >= 0; --i)
        if (onScreen(history.at(i))) return history.at(i);
    return nullptr;
}

// Called as the window goes away (closed or hidden) while still on screen.
// A child window hands the front over before it leaves the area (which
// would otherwise activate a child of its own choosing); a top-level window
// after it is hidden (while shown, the desktop keeps it in front).
void Form::HandBack() {
    if (!InFront() || QCoreApplication::closingDown()) return;
    if (Form* main = MainForm(); main && main->closing_) return;
    Form* target = HandBackTarget();
    if (!target) return;
    if (BuiltAsChild()) {
        target->BringBack();
        return;
    }
    frame_->hide();
    if (g_active == this) g_active = nullptr;
    if (!target->IsVisible()) return;
    target->BringBack();
    if (Dialogs::Scripted()) return;
    // The desktop may still be busy with the window just hidden and drop the
    // request: asked again once it settled, unless another window of the
    // program took the front meanwhile.
    const QPointer<QWidget> top = target->frame_->window();
    QTimer::singleShot(150, top, [top] {
        if (top && top->isVisible() && !top->isActiveWindow() && !QApplication::activeWindow() &&
            !QApplication::activeModalWidget())
            top->activateWindow();
    });
}

void Form::BringBack() {
    if (!IsVisible()) return;
    const bool scripted = Dialogs::Scripted();
    QWidget* top = frame_->window();
    // A modal window still open over it keeps the desktop's front.
    QWidget* modal = QApplication::activeModalWidget();
    const bool blocked = modal && modal != top;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame_.data())) {
        sub->raise();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    } else if (ownTop_) {
        // The main window itself was in front: none of its children was active.
        if (auto* area = frame_->findChild<QMdiArea*>()) area->setActiveSubWindow(nullptr);
    }
    if (!scripted && !blocked) {
        top->raise();
        top->activateWindow();
    }
    if (QWidget* control = FocusControl()) control->setFocus(Qt::ActiveWindowFocusReason);
    if (!blocked || modal == top) Activated(this);
}

// The control that takes the focus when the window comes back: the window's
// own focus widget (the last control given the focus there, by a click or by
// the window's code), else the last one seen with the focus, else the first
// control of its order. None for the main window beyond those (its children
// keep theirs).
QWidget* Form::FocusControl() const {
    QWidget* body = widget_;
    if (!body) return nullptr;
    const auto usable = [body](QWidget* w) {
        return w && w != body && body->isAncestorOf(w) && w->isVisibleTo(body) && w->isEnabled() &&
               w->focusPolicy() != Qt::NoFocus && FormAround(w) == FormAround(body);
    };
    if (QWidget* control = body->focusWidget(); usable(control)) return control;
    if (usable(lastFocus_)) return lastFocus_;
    if (ownTop_) return nullptr;
    QWidget* next = body->nextInFocusChain();
    for (int guard = 0; next && next != body && guard < 10000; ++guard, next = next->nextInFocusChain())
        if (usable(next) && (next->focusPolicy() & Qt::TabFocus)) return next;
    return nullptr;
}

void Form::NoteFocus(QWidget* now) {
    if (!now) return;
    Form* f = FormAround(now);
    if (f && f->widget_ && f->widget_->isAncestorOf(now)) f->lastFocus_ = now;
}

void Form::TrackFocus() {
    static QPointer<QApplication> trackedOn;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || trackedOn == app) return;
    trackedOn = app;
    QObject::connect(app, &QApplication::focusChanged, app, [](QWidget*, QWidget* now) { NoteFocus(now); });
}

Form* Form::Active() {
    return g_active && g_active->IsLoaded() ? g_active : nullptr;
}

void Form::Show() {
    if (g_active != this) NoteOpener();
    Widget();
    if (!frame_) return;
    const bool scripted = Dialogs::Scripted();
    FitToControls();
    FitToArea();
    CentreIfUnplaced();
    KeepInsideMain();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame_.data())) {
        DeactivateOthers(sub);
        sub->show();
        sub->raise();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    } else {
        frame_->show();
        AfterShowFit();
        if (!scripted) {
            frame_->raise();
            frame_->activateWindow();
        }
    }
    if (frame_) Activated(this);
}

void Form::SetFocus() {
    if (!IsLoaded()) return;
    Show();
    QWidget* body = widget_;
    if (!body) return;
    if (QWidget* control = FocusControl()) control->setFocus(Qt::OtherFocusReason);
    else body->setFocus(Qt::OtherFocusReason);
}

void Form::ShowModal() {
    if (g_active != this) NoteOpener();
    if (IsLoaded() && BuiltAsChild()) {
        // Already open as a child window: it cannot turn modal.
        Show();
        return;
    }
    if (!IsLoaded()) {
        buildForModal_ = true;
        Widget();
        buildForModal_ = false;
    }
    if (!frame_) return;
    auto* dlg = qobject_cast<QDialog*>(frame_.data());

    FitToControls();
    FitToArea();
    CentreIfUnplaced();
    KeepInsideMain();
    if (Dialogs::Scripted()) {
        Dialogs::RecordModal(name_);
        modal_ = true;
        frame_->show();
        AfterShowFit();
        Activated(this);
        if (IsLoaded() && IsVisible()) {
            std::function<void(Form&)> handler;
            if (Dialogs::TakeModalHandler(handler)) handler(*this);
        }
        modal_ = false;
        if (IsLoaded() && IsVisible() && !CloseFor(vbFormCode)) Hide();
        return;
    }

    if (!dlg) {
        Show();
        return;
    }
    modal_ = true;
    QPointer<QDialog> guard(dlg);
    if (!dlg->isModal()) {
        dlg->hide();
        dlg->setWindowModality(Qt::ApplicationModal);
    }
    dlg->show();
    AfterShowFit();
    Activated(this);
    if (guard && IsLoaded() && IsVisible()) dlg->exec();
    modal_ = false;
    if (guard) dlg->setWindowModality(Qt::NonModal);
}

void Form::Hide() {
    if (!frame_) return;
    HandBack();
    frame_->hide();
    if (g_active == this) g_active = nullptr;
}

bool Form::IsVisible() const { return frame_ && !frame_->isHidden(); }

bool Form::Close() { return CloseFor(vbFormCode); }

bool Form::CloseFor(int reason) {
    if (!IsLoaded() || closing_) return true;
    closing_ = true;
    unloadMode_ = reason;
    const bool ok = QueryUnload();
    if (ok) {
        Unload();
        DestroyWidgets();
    }
    closing_ = false;
    unloadMode_ = vbFormCode;
    return ok;
}

void Form::DestroyWidgets() {
    HandBack();
    QWidget* frame = frame_;
    if (widget_) widget_->setProperty(kFormProperty, QVariant());
    widget_ = nullptr;
    frame_ = nullptr;
    if (g_active == this) g_active = nullptr;
    if (!frame) return;
    frame->removeEventFilter(FrameFilter());
    frame->setProperty(kFormProperty, QVariant());
    frame->hide();   // also ends a modal loop running on it
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
        if (QMdiArea* area = sub->mdiArea()) area->removeSubWindow(sub);
    // Deleted later: the close may come from a handler of one of its controls,
    // and not before the boxes open over it are answered (a box asked from
    // the window would be freed under its own wait).
    Dialogs::DeleteWhenBoxesEnd(frame);
}

QString Form::Caption() const { return caption_; }

void Form::SetCaption(const QString& caption) {
    // A caption set before the window is built (from a constructor, say) is
    // kept and applied when it is built; setting it never builds the window.
    caption_ = caption;
    if (frame_) frame_->setWindowTitle(caption);
}

// A dialog its window's code never placed opens centred like the others,
// whatever the desktop would do with it (some put a window without an owner,
// such as those of the first start, at the screen's top-left corner).
void Form::CentreIfUnplaced() {
    if (!frame_ || ownTop_ || !frame_->isWindow() || frame_->isVisible()) return;
    if (frame_->testAttribute(Qt::WA_Moved)) return;
    CentreInMain();

}

void Form::CentreInMain() {
    Widget();
    if (!frame_) return;
    centred_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame_.data())) {
        QMdiArea* area = sub->mdiArea();
        if (!area) return;
        const QSize client = area->viewport()->size();
        sub->move(std::max(0, (client.width() - sub->width()) / 2),
                  std::max(0, (client.height() - sub->height()) / 2));
        return;
    }
    QRect target;
    Form* main = MainForm();
    if (main && main != this && main->IsLoaded() && main->IsVisible()) {
        QWidget* client = MdiArea()->viewport();
        target = QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
    } else if (QScreen* screen = frame_->screen() ? frame_->screen() : QGuiApplication::primaryScreen()) {
        target = screen->availableGeometry();
    }
    if (!target.isValid()) return;
    const QSize size = frame_->frameGeometry().size();
    frame_->move(target.x() + (target.width() - size.width()) / 2,
                 target.y() + (target.height() - size.height()) / 2);
}

int Form::Width() const {
    if (!frame_) return 0;
    return toTwips(frame_->isWindow() ? frame_->frameGeometry().width() : frame_->width());
}

int Form::Height() const {
    if (!frame_) return 0;
    return toTwips(frame_->isWindow() ? frame_->frameGeometry().height() : frame_->height());
}

int Form::Left() const {
    if (!frame_) return 0;
    return toTwips(frame_->isWindow() ? frame_->frameGeometry().x() : frame_->x());
}

int Form::Top() const {
    if (!frame_) return 0;
    return toTwips(frame_->isWindow() ? frame_->frameGeometry().y() : frame_->y());
}

void Form::Move(int leftTwips, int topTwips) {
    Widget();
    if (!frame_) return;
    centred_ = false;
    frame_->setProperty("garvendoCentrada", QVariant());
    frame_->move(twips(leftTwips), twips(topTwips));
}

}  // namespace ui

void ui::Form::ArmKey(int key) {
    armedKey_ = QApplication::activePopupWidget() ? 0 : key;
}

bool ui::Form::ReleaseArmedKey(int key) {
    if (key == 0 || key != armedKey_) return false;
    armedKey_ = 0;
    return true;
}

namespace {
// The accept button of a window as its caption or tool tip marks it with
// F6 ("Aceptar (F6)", "Aceptar\nF6", "Grabar el cliente (F6)"); with
// `usable`, only one shown and enabled.
QAbstractButton* FormF6Button(QWidget* body, bool usable) {
    if (!body) return nullptr;
    static const QRegularExpression f6(QStringLiteral("(^|[^A-Za-z0-9])F6($|[^0-9])"));
    for (QAbstractButton* b : body->findChildren<QAbstractButton*>()) {
        if (!f6.match(b->text()).hasMatch() && !f6.match(b->toolTip()).hasMatch()) continue;
        if (!usable || (b->isVisibleTo(body) && b->isEnabled())) return b;
    }
    return nullptr;
}
}  // namespace

bool ui::Form::AcceptsWithF6() const { return FormF6Button(widget_, false) != nullptr; }

bool ui::Form::RunF6Accept() {
    QAbstractButton* b = FormF6Button(widget_, true);
    if (!b) return false;
    b->click();
    return true;
}

bool ui::Form::AcceptCancelOnRelease(int key, const std::function<void()>& accept, bool acceptOnEnter) {
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_F6 || (acceptOnEnter && (key == Qt::Key_Return || key == Qt::Key_Enter))) {
        // Noted before the window acts: the events it lets run meanwhile
        // (a wait, a box) already drop the rest of the hold.
        NoteActedByKey();
        accept();
        return true;
    }
    if (key == Qt::Key_Escape) {
        NoteActedByKey();
        Close();
        return true;
    }
    return false;
}

bool ui::Form::EscPress(int key) {
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool ui::Form::EscCloses(int key) {
    if (key != Qt::Key_Escape) return false;
    AcceptCancelOnRelease(key, {}, false);
    return true;
}

void ui::KeepsNoLineBreaks(QWidget* box) {
    if (box) box->setProperty(kFormNoLineBreaks, true);
}

bool ui::StartsNewLineOnEnter(const QWidget* box) { return TakesEnterAsNewLine(box); }
