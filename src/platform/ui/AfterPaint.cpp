#include "platform/ui/AfterPaint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <deque>

namespace ui {

namespace {

// Waits on the window for its first paint, then runs its queue once.
class AfterPaintQueue : public QObject {
public:
    explicit AfterPaintQueue(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QStringLiteral("AfterFirstPaint"));
        window->installEventFilter(this);
        WatchExposure();
    }
    void Add(std::function<void()> work) {
        pending_.push_back(std::move(work));
        if (painted_) Schedule();
    }
    void RunAll() {
        // Once at a time: a piece of work that lets events run (a window it
        // opens) does not run the pieces after it; this turn runs them once
        // it is over, in their order.
        if (running_) return;
        running_ = true;
        // Work queued while running runs too, in its turn.
        while (!pending_.empty()) {
            std::function<void()> work = std::move(pending_.front());
            pending_.pop_front();
            QPointer<AfterPaintQueue> alive(this);
            work();
            if (!alive) return;
        }
        running_ = false;
    }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (painted_) return false;
        if (obj == window_ && ev->type() == QEvent::Paint) {
            Painted();
        } else if (obj == window_ && ev->type() == QEvent::Show) {
            WatchExposure();
        } else if (obj != window_ && ev->type() == QEvent::Expose) {
            // The platform shows the window: its widgets paint it while this
            // event is handled, so the work runs after that, when idle.
            if (window_->windowHandle() == obj && window_->windowHandle()->isExposed()) Painted();
        }
        return false;
    }

private:
    void Painted() {
        painted_ = true;
        if (watched_) watched_->removeEventFilter(this);
        Schedule();
    }
    // A top-level window's exposure on screen counts as its first paint.
    void WatchExposure() {
        if (painted_ || !window_->isWindow()) return;
        QWindow* handle = window_->windowHandle();
        if (!handle || handle == watched_) return;
        if (watched_) watched_->removeEventFilter(this);
        watched_ = handle;
        handle->installEventFilter(this);
        if (handle->isExposed() && window_->isVisible()) Painted();
    }
    void Schedule() {
        if (scheduled_) return;
        scheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            scheduled_ = false;
            RunAll();
        });
    }
    QWidget* window_;
    QPointer<QWindow> watched_;
    std::deque<std::function<void()>> pending_;
    bool painted_ = false;
    bool scheduled_ = false;
    bool running_ = false;
};

AfterPaintQueue* QueueOf(QWidget* window, bool create) {
    if (!window) return nullptr;
    auto* queue = window->findChild<AfterPaintQueue*>(QStringLiteral("AfterFirstPaint"), Qt::FindDirectChildrenOnly);
    if (!queue && create) queue = new AfterPaintQueue(window);
    return queue;
}

}  // namespace

void AfterFirstPaint(QWidget* window, std::function<void()> work) {
    if (AfterPaintQueue* queue = QueueOf(window, true)) queue->Add(std::move(work));
    else work();
}

void RunAfterFirstPaint(QWidget* window) {
    if (AfterPaintQueue* queue = QueueOf(window, false)) queue->RunAll();
}

}  // namespace ui
