/*
 * Makes a plain widget act on a click: an event filter owned by the widget watches its mouse
 * releases and calls the stored action.
 */
#include "platform/ui/Clickable.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace ui {

namespace {

class ClickFilter : public QObject {
public:
    ClickFilter(QWidget* widget, std::function<void()> action) : QObject(widget), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            auto* widget = static_cast<QWidget*>(watched);
            // The position is in the widget's own coordinates, so a button pressed here but
            // released outside does nothing.
            if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint())) {
                // The action may close the window that owns the widget.
                const auto action = action_;
                // The local copy keeps the function alive should the filter, and action_ with it,
                // be freed during the call.
                action();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

}  // namespace

void OnClick(QWidget* widget, std::function<void()> action) {
    if (!widget) return;
    widget->installEventFilter(new ClickFilter(widget, std::move(action)));
    widget->setCursor(Qt::PointingHandCursor);
}

}  // namespace ui
