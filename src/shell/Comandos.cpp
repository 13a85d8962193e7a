/*
 * Ties menu items to the profile check. Agrega connects an item to Ejecuta, which asks Permitido
 * at each trigger and not when the menu is built.
 */
#include "shell/Comandos.h"

#include "common/Basico_Perfil.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace comandos {

bool Permitido(int posicion) { return Basico::Tiene_Permiso(posicion); }

void Ejecuta(int posicion, const std::function<void()>& accion) {
    // An empty std::function would throw when called, so it is refused first.
    if (!accion || !Permitido(posicion)) return;
    accion();
}

QAction* Agrega(QMenu* menu, const QString& name, const QString& caption, int posicion,
                std::function<void()> accion) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setProperty("posicion", posicion);
    // With the menu as context the connection ends when the menu is destroyed.
    QObject::connect(item, &QAction::triggered, menu,
                     [posicion, accion = std::move(accion)] { Ejecuta(posicion, accion); });
    return item;
}

QAction* Pendiente(QMenu* menu, const QString& name, const QString& caption, int posicion) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setProperty("posicion", posicion);
    item->setEnabled(false);
    return item;
}

int Posicion(const QAction* item) {
    return item ? item->property("posicion").toInt() : 0;
}

}  // namespace comandos
