#include "shell/MDIPrinc_Menus.h"

#include "catalogue/frmArts.h"
#include "parties/frmClientes.h"
#include "parties/frmLocProveedores.h"
#include "parties/frmProvs.h"
#include "platform/ui/Dialogs.h"
#include "shell/Comandos.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace mdMenus {

void Ficheros_Generales(QMenuBar* bar) {
    // General files: for now the articles and clients submenus with their first items.
    QMenu* fichGen = bar->addMenu(QStringLiteral("&Ficheros generales"));
    fichGen->setObjectName(QStringLiteral("mnuFichGen"));
    QMenu* articulos = fichGen->addMenu(QStringLiteral("&Artículos y repuestos"));
    articulos->setObjectName(QStringLiteral("mnuArticulos"));
    comandos::Agrega(articulos, QStringLiteral("mnuAltaArts"), QStringLiteral("Al&ta de Artículos"), 5, [] {
        ui::WaitCursor wait;
        frmArts().iMision = 1;
        frmArts().Show();
    });
    if (QAction* alta = articulos->findChild<QAction*>(QStringLiteral("mnuAltaArts")))
        alta->setShortcut(QKeySequence(Qt::Key_F5));

    QMenu* clientes = fichGen->addMenu(QStringLiteral("Clie&ntes"));
    clientes->setObjectName(QStringLiteral("mnuClientes"));
    QAction* alta = comandos::Agrega(clientes, QStringLiteral("mnuAltCli"), QStringLiteral("&Alta de Clientes"), 6, [] {
        ui::WaitCursor wait;
        frmClientes().codigo.clear();
        frmClientes().Show();
    });
    alta->setShortcut(QKeySequence(Qt::Key_F7));

    QMenu* proveedores = fichGen->addMenu(QStringLiteral("&Proveedores"));
    proveedores->setObjectName(QStringLiteral("mnuProveedores"));
    comandos::Agrega(proveedores, QStringLiteral("mnuAltProv"), QStringLiteral("&Alta de Proveedores"), 5,
            [] { frmProvs().Nuevo(); });
    comandos::Agrega(proveedores, QStringLiteral("mnuLocProv"), QStringLiteral("&Localización de Proveedores"), 5,
            [] { frmLocProveedores().Entrar(QStringLiteral("Proveedor"), 0); });
}

void Informes(QMenuBar*) {
    // Lists and statistics: their windows are not part of the program yet.
}

}  // namespace mdMenus
