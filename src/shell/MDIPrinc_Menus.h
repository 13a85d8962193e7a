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

namespace mdMenus {

// "&Ventas y Reparaciones": sales documents and repair orders, new or
// listed, invoicing and receipt runs, receipts.
void Ventas(QMenuBar* bar);
// "&Compras": purchase orders, delivery notes and invoices, new or listed.
void Compras(QMenuBar* bar);
// "C&aja y bancos": the cash drawer, the cash closing, movements, banks,
// balances and payment methods.
void Caja(QMenuBar* bar);

}  // namespace mdMenus

namespace mdMenus {

// Every submenu of the bar opens beside its own item: on the right of its
// menu when it fits on the screen, else against its menu's left edge.
void Submenus_Al_Lado(QMenuBar* bar);

}  // namespace mdMenus
