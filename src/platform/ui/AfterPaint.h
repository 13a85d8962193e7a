#pragma once
// Work that a window does not need in order to show: it runs once the
// window has been painted for the first time, at the next turn of the event
// loop, in the order it was queued. It belongs to the window: closed before
// that, its waiting work is dropped.

#include <QWidget>
#include <functional>

namespace ui {

void AfterFirstPaint(QWidget* window, std::function<void()> work);

// Runs now whatever is still waiting for the window's first paint (for a
// caller that needs it done before going on).
void RunAfterFirstPaint(QWidget* window);

}  // namespace ui
