#pragma once
// The menus of the main window's menu bar, each built by its own function
// in the order the bar shows them.

class QMenuBar;

namespace mdMenus {

// "&Ficheros generales": articles, clients, suppliers and the other master files.
void Ficheros_Generales(QMenuBar* bar);
// "&Informes": lists and statistics.
void Informes(QMenuBar* bar);
// "&Configuraciones": settings of the program.
void Configuraciones(QMenuBar* bar);
// "&Utilidades".
void Utilidades(QMenuBar* bar);
// "&Ayuda".
void Ayuda(QMenuBar* bar);

}  // namespace mdMenus
