#pragma once
// Menu items and commands that carry the profile position guarding them.
// Every item records its position in the property "posicion" (0: open to
// everyone), so the main window can hide what the logged-in profile
// forbids; the handler itself runs only when the profile allows it, so a
// command reached another way (shortcut, bar, code) is refused as well.

#include <QString>
#include <functional>

class QAction;
class QMenu;

namespace comandos {

// True when the logged-in profile allows the position (0 always does).
bool Permitido(int posicion);

// Runs the action when the profile allows the position; a denied command
// does nothing.
void Ejecuta(int posicion, const std::function<void()>& accion);

// Adds an item named `name` to `menu` that runs `accion` through Ejecuta.
QAction* Agrega(QMenu* menu, const QString& name, const QString& caption, int posicion,
                std::function<void()> accion);

// Adds an item whose window is not part of the program yet: shown, disabled.
QAction* Pendiente(QMenu* menu, const QString& name, const QString& caption, int posicion);

// The position an item carries (0 when it carries none).
int Posicion(const QAction* item);

}  // namespace comandos
