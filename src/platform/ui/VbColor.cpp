/*
 * Turns colour integers, red in the low byte, into QColor and back, and paints a window's
 * background in a given colour. Integers with the top bit set pick a role from the application
 * palette as it stands at the call, so colours already returned don't follow later palette
 * changes.
 */
#include "platform/ui/VbColor.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace ui {

namespace {

// Fills the exposed area before the window's own paint handling runs, so what the window draws
// lands on top; as the window's child it is deleted with it.
class BackgroundPainter : public QObject {
public:
    BackgroundPainter(QWidget* window, const QColor& colour) : QObject(window), colour_(colour) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o == parent()) {
            QPainter p(static_cast<QWidget*>(o));
            p.fillRect(static_cast<QPaintEvent*>(e)->rect(), colour_);
        }
        // Returning true would swallow the paint event, and the window would draw nothing of its
        // own.
        return false;
    }

private:
    QColor colour_;
};

QColor SystemColour(int index) {
    QPalette palette;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) palette = QGuiApplication::palette();
    switch (index) {
    case 0x05: return palette.color(QPalette::Base);              // window background
    case 0x08: return palette.color(QPalette::Text);              // window text
    case 0x0C: return palette.color(QPalette::Dark);              // application workspace
    case 0x0D: return palette.color(QPalette::Highlight);
    case 0x0E: return palette.color(QPalette::HighlightedText);
    case 0x0F: return palette.color(QPalette::Button);            // button face
    case 0x10: return palette.color(QPalette::Mid);               // button shadow
    case 0x11: return palette.color(QPalette::Disabled, QPalette::Text);   // grey text
    case 0x12: return palette.color(QPalette::ButtonText);
    case 0x14: return palette.color(QPalette::Light);             // 3-D highlight
    case 0x15: return palette.color(QPalette::Shadow);            // 3-D dark shadow
    case 0x17: return palette.color(QPalette::ToolTipText);
    case 0x18: return palette.color(QPalette::ToolTipBase);
    case 0x01: return palette.color(QPalette::Dark);              // desktop
    case 0x04: return palette.color(QPalette::Window);            // menu
    case 0x07: return palette.color(QPalette::WindowText);        // menu text
    }
    // Indexes without a case get the window colour.
    return palette.color(QPalette::Window);
}

}  // namespace

QColor VbColor(int bgr) {
    const quint32 value = static_cast<quint32>(bgr);
    // 0x8000000F has the top bit set, so its low byte 0x0F gives the button colour.
    if (value & 0x80000000u) return SystemColour(static_cast<int>(value & 0xFFu));
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

int ToVbColor(const QColor& colour) {
    // Red 255, green 128, blue 0 give 255 + 32768 = 33023 (0x0080FF); alpha is dropped.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

void OwnBackground(QWidget* window, const QColor& colour) {
    if (!window) return;
    window->installEventFilter(new BackgroundPainter(window, colour));
    window->update();
}

}  // namespace ui
