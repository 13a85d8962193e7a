#pragma once
// Labels and panels that act on a click, as the windows' picture boxes and
// clickable labels do.

#include <QObject>
#include <functional>

class QWidget;

namespace ui {

// Runs `action` when the left mouse button is released over `widget`
// (the action lives as long as the widget). Shows the pointing hand.
void OnClick(QWidget* widget, std::function<void()> action);

}  // namespace ui
