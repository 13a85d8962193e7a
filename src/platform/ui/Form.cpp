#include "platform/ui/Form.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QIcon>
#include <QPixmap>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace ui {

namespace {

const char* const kFormProperty = "garvendoForm";
Form* g_active = nullptr;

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
            // The main window hands its activation to its active child.
            Form* target = f;
            if (auto* area = static_cast<QWidget*>(obj)->findChild<QMdiArea*>())
                if (QMdiSubWindow* sub = area->activeSubWindow())
                    if (Form* child = FormOf(sub)) target = child;
            Form::Activated(target);
        }
        return false;
    }

    bool KeyEvent(QObject* obj, QEvent* ev) {
        const QEvent::Type type = ev->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
        if (!obj->isWidgetType()) return false;
        auto* key = static_cast<QKeyEvent*>(ev);
        auto* receiver = static_cast<QWidget*>(obj);

        // A key the focused control left unused travels up to its parents;
        // the window sees it once, before the first of them.
        const bool propagated = ev == last_ && type == lastType_ && key->key() == lastKey_ &&
                                key->timestamp() == lastTime_ && lastReceiver_ &&
                                receiver->isAncestorOf(lastReceiver_);
        last_ = ev;
        lastType_ = type;
        lastKey_ = key->key();
        lastTime_ = key->timestamp();
        lastReceiver_ = receiver;
        if (propagated) return false;

        Form* f = FormAround(receiver);
        if (!f) return false;
        if (type == QEvent::KeyPress) return f->KeyPress(key->key(), key->modifiers());
        return f->KeyUp(key->key(), key->modifiers());
    }

    bool keys_;
    const QEvent* last_ = nullptr;
    QEvent::Type lastType_ = QEvent::None;
    int lastKey_ = 0;
    quint64 lastTime_ = 0;
    QPointer<QWidget> lastReceiver_;
};

namespace {

FormEventFilter* FrameFilter() {
    static FormEventFilter* filter = new FormEventFilter(false);
    return filter;
}

void EnsureKeyPreview() {
    static QPointer<QCoreApplication> installedOn;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installedOn == app) return;
    static FormEventFilter* filter = new FormEventFilter(true);
    app->installEventFilter(filter);
    installedOn = app;
}

}  // namespace

namespace {
QStringList& MadeForms() {
    static QStringList names;
    return names;
}
}  // namespace

Form::Form(const QString& name, bool mdiChild) : name_(name), mdiChild_(mdiChild) { MadeForms().append(name); }

QStringList Form::Constructed() { return MadeForms(); }

Form::~Form() {
    if (g_active == this) g_active = nullptr;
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

bool Form::BuiltAsChild() const { return qobject_cast<QMdiSubWindow*>(frame_.data()) != nullptr; }

void Form::Load_() {
    loading_ = true;
    QMdiSubWindow* sub = nullptr;
    if (QWidget* top = CreateTopLevel()) {
        widget_ = top;
        frame_ = top;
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

    Build(widget_);
    if (widget_) {
        ApplySize();
        Load();
    }
    loading_ = false;
    // A child window shows itself once loaded.
    if (sub && frame_ == sub) sub->show();
}

void Form::ApplySize() {
    if (!widget_ || widthTwips_ <= 0 || heightTwips_ <= 0) return;
    const QSize size(twips(widthTwips_), twips(heightTwips_));
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame_.data())) {
        static_cast<FormBody*>(widget_.data())->hint = size;
        widget_->resize(size);
        sub->resize(sub->sizeHint());
    } else {
        widget_->resize(size);
    }
}

void Form::SetSize(int widthTwips, int heightTwips) {
    widthTwips_ = widthTwips;
    heightTwips_ = heightTwips;
    ApplySize();
}

void Form::Activated(Form* form) {
    if (!form || !form->IsLoaded() || g_active == form) return;
    g_active = form;
    form->Activate();
}

Form* Form::Active() {
    return g_active && g_active->IsLoaded() ? g_active : nullptr;
}

void Form::Show() {
    Widget();
    if (!frame_) return;
    const bool scripted = Dialogs::Scripted();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame_.data())) {
        sub->show();
        sub->raise();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    } else {
        frame_->show();
        if (!scripted) {
            frame_->raise();
            frame_->activateWindow();
        }
    }
    if (frame_) Activated(this);
}

void Form::ShowModal() {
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

    if (Dialogs::Scripted()) {
        Dialogs::RecordModal(name_);
        modal_ = true;
        frame_->show();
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
    Activated(this);
    if (guard && IsLoaded() && IsVisible()) dlg->exec();
    modal_ = false;
    if (guard) dlg->setWindowModality(Qt::NonModal);
}

void Form::Hide() {
    if (!frame_) return;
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
    // Deleted later: the close may come from a handler of one of its controls.
    frame->deleteLater();
}

QString Form::Caption() const { return caption_; }

void Form::SetCaption(const QString& caption) {
    // A caption set before the window is built (from a constructor, say) is
    // kept and applied when it is built; setting it never builds the window.
    caption_ = caption;
    if (frame_) frame_->setWindowTitle(caption);
}

void Form::CentreInMain() {
    Widget();
    if (!frame_) return;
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
    if (frame_) frame_->move(twips(leftTwips), twips(topTwips));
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

bool ui::Form::AcceptCancelOnRelease(int key, const std::function<void()>& accept, bool acceptOnEnter) {
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_F6 || (acceptOnEnter && (key == Qt::Key_Return || key == Qt::Key_Enter))) {
        accept();
        return true;
    }
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    return false;
}
