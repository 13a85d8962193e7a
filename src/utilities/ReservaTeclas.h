#pragma once
// The main window's menu keys (F6 a new repair order ...) are shortcuts that
// the toolkit runs before the window with the focus sees the key. A window
// that gives one of them a meaning of its own (F6 accepts) reserves it for
// its controls, so the key reaches its key handlers instead.

#include <initializer_list>

class QWidget;

namespace reservateclas {

// Every control inside `top` (now and later) keeps these keys from the
// shortcuts while it has the focus.
void Reserva(QWidget* top, std::initializer_list<int> teclas);

}  // namespace reservateclas
