#pragma once
// Work that a window does not need in order to show: it runs once the
// window is on screen and painted for the first time, when the event loop is
// next idle, in the order it was queued. "Painted" is the window's own first
// paint or, for a top-level window, its first exposure on screen, whatever
// widgets paint it then (a panel that covers the whole window included). It
// belongs to the window: closed before that, its waiting work is dropped.

#include <QWidget>
#include <functional>

namespace ui {

void AfterFirstPaint(QWidget* window, std::function<void()> work);

// Runs now whatever is still waiting for the window's first paint (for a
// caller that needs it done before going on).
void RunAfterFirstPaint(QWidget* window);

}  // namespace ui
