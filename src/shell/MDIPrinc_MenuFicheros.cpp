// The general-files and reports menus of the main window's menu bar. Each
// item opens its window with the window's opening contract; an item whose
// window is not part of the program yet is shown disabled.

#include "shell/MDIPrinc_Menus.h"

#include "catalogue/frmArts.h"
#include "catalogue/frmPeds.h"
#include "catalogue/frmPrecios.h"
#include "catalogue/frmSubFam.h"
#include "workshop/frmLocMObra.h"
#include "workshop/frmObra.h"
#include "workshop/frmPlantrev.h"
#include "workshop/revisions/frmAlertas.h"
#include "workshop/revisions/frmConfAvsRevs.h"
#include "workshop/revisions/frmLocPlantRev.h"
#include "workshop/revisions/frmRevisiones.h"
#include "catalogue/frmLocArts.h"
#include "common/frmCor.h"
#include "flows/search/frmHistVentas.h"
#include "flows/search/frmMovArt.h"
#include "money/frmDeudas.h"
#include "money/frmDiasCobro.h"
#include "parties/frmClientes.h"
#include "parties/frmLocClientes.h"
#include "parties/frmLocProveedores.h"
#include "parties/frmProvs.h"
#include "platform/ui/Dialogs.h"
#include "reports/frmBen.h"
#include "reports/frmBenCoste.h"
#include "reports/frmHoras.h"
#include "reports/frmDec347.h"
#include "reports/frmEstAp.h"
#include "reports/frmInfImp.h"
#include "reports/frmInv.h"
#include "reports/frmORsinFact.h"
#include "reports/frmRentVar.h"
#include "reports/frmVolVentasClis.h"
#include "reports/frmEst.h"
#include "reports/frmEstArts.h"
#include "reports/frmReps.h"
#include "shell/Comandos.h"
#include "shell/frmLocVendedores.h"
#include "shell/frmVendedores.h"
#include "workshop/frmHistorialAp.h"
#include "workshop/frmHistorialRepu.h"
#include "workshop/frmLocAparatos.h"
#include "usedvehicles/frmCertificado.h"
#include "usedvehicles/frmLocCertificados.h"
#include "usedvehicles/frmGestModelos.h"
#include "usedvehicles/frmHistorialVehiculos.h"
#include "usedvehicles/frmLocVehiculos.h"
#include "usedvehicles/frmVehiculos.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// A submenu that carries the profile position of its items.
QMenu* FichSubmenu(QMenu* parent, const QString& name, const QString& caption, int posicion) {
    // Qt makes two objects here: the menu, and the action that represents it inside the parent.
    // Both get the same object name, so a search by name works for either type, but a search for
    // plain QObject can match both. The parent menu owns the new one, so callers use the returned
    // pointer without deleting it.
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    // The position goes on the action because a submenu is hidden or disabled in its parent
    // through that action. It is a dynamic property looked up by this exact text; reading it under
    // another spelling gives an invalid value, not a compile error.
    menu->menuAction()->setProperty("posicion", posicion);
    return menu;
}

// An item of the one-column name-table editor.
QAction* FichNombres(QMenu* menu, const QString& name, const QString& caption, int posicion, const QString& tabla,
                     const QString& titulo) {
    // Table and title are copied into the lambda. Both parameters are references, and callers pass
    // temporaries that end with the calling statement, long before a click can happen.
    return comandos::Agrega(menu, name, caption, posicion, [tabla, titulo] { frmCor().Entrar(tabla, titulo); });
}

}  // namespace

namespace mdMenus {

// Adds eight submenus, and each item repeats the position of the submenu it sits in: 5 for
// articles and suppliers, 6 for clients and their vehicles, 0 for used vehicles, 8 for fleets,
// technicians and labour types. Keep item and submenu in step when moving an entry. As the numbers
// differ, there is no single one for the whole menu, and its top-level action gets no posicion
// property, unlike the one in Informes.
void Ficheros_Generales(QMenuBar* bar) {
    QMenu* fichGen = bar->addMenu(QStringLiteral("&Ficheros generales"));
    fichGen->setObjectName(QStringLiteral("mnuFichGen"));
    fichGen->menuAction()->setObjectName(QStringLiteral("mnuFichGen"));

    // Articles and spare parts.
    QMenu* arts = FichSubmenu(fichGen, QStringLiteral("mnuArticulos"), QStringLiteral("&Artículos y repuestos"), 5);
    // The returned action is kept only to attach the key further down; the menu holds on to the
    // item itself.
    QAction* altaArts = comandos::Agrega(arts, QStringLiteral("mnuAltaArts"), QStringLiteral("Al&ta de Artículos"), 5, [] {
        ui::WaitCursor wait;
        // The field is set before Show so that it is already in place when the window opens. This
        // relies on both accessor calls reaching the same window object.
        frmArts().iMision = 1;
        frmArts().Show();
    });
    altaArts->setShortcut(QKeySequence(Qt::Key_F5));
    // Opens the article locator on the column Concepto. The list items in Informes open the same
    // window with a third argument, true, which is left out here.
    comandos::Agrega(arts, QStringLiteral("mnuLocArts"), QStringLiteral("&Localización de Artículos"), 5,
                     [] { frmLocArts().Entrar(QStringLiteral("Concepto"), 0); });
    arts->addSeparator();
    QMenu* hist = FichSubmenu(arts, QStringLiteral("mnuHistorial"), QStringLiteral("&Historiales"), 5);
    // Sales and purchase history are one window: 1 opens it for sales and -1 for purchases. The
    // debts and due-date items below use the same two values for clients and suppliers.
    comandos::Agrega(hist, QStringLiteral("mnuHistVent"), QStringLiteral("Historial de &Ventas"), 5,
                     [] { frmHistVentas().Entrar(1); });
    comandos::Agrega(hist, QStringLiteral("mnuHistCompras"), QStringLiteral("Historial de &Compras"), 5,
                     [] { frmHistVentas().Entrar(-1); });
    comandos::Agrega(hist, QStringLiteral("mnuHistArtsEntSal"), QStringLiteral("Historial de &Entradas-Salidas"), 5,
                     [] { frmMovArt().Entrar(); });
    comandos::Agrega(arts, QStringLiteral("mnuActPrecs"), QStringLiteral("&Actualización automática de precios"), 5,
                     [] { frmPrecios().Entrar(); });
    // Calls frmPeds directly with true. The orders item of the purchases menu goes another way,
    // through the contract for Peds, so a change to one call does not carry over to the other.
    comandos::Agrega(arts, QStringLiteral("mnuConAlm"), QStringLiteral("A&rtículos y repuestos bajo mínimos"), 5,
                     [] { frmPeds().Entrar(true); });
    arts->addSeparator();
    comandos::Agrega(arts, QStringLiteral("mnuGestFam"), QStringLiteral("Gestión de &Familias y Subfamilias"), 5,
                     [] { frmSubFam().Entrar(); });
    // The table name alone decides which list is edited; the title is separate text and is not
    // checked against it here. Marca holds the article brands, while the vehicle items further
    // down pass MarcaV, so mixing up the two opens the wrong list under a plausible title.
    FichNombres(arts, QStringLiteral("mnuGestMarc"), QStringLiteral("Gestión de &Marcas"), 5, QStringLiteral("Marca"),
                QStringLiteral("Gestión de Marcas"));
    FichNombres(arts, QStringLiteral("mnuGestUbi"), QStringLiteral("Gestión de &Ubicaciones"), 5,
                QStringLiteral("Ubicacion"), QStringLiteral("Gestión de Ubicaciones"));

    // Clients.
    QMenu* clis = FichSubmenu(fichGen, QStringLiteral("mnuClientes"), QStringLiteral("Clie&ntes"), 6);
    QAction* altaCli = comandos::Agrega(clis, QStringLiteral("mnuAltCli"), QStringLiteral("&Alta de Clientes"), 6, [] {
        ui::WaitCursor wait;
        // Emptying codigo before Show makes the window open without a client code, whatever the
        // field held from earlier use. With the two lines swapped, the window would be shown while
        // the old code was still in the field.
        frmClientes().codigo.clear();
        frmClientes().Show();
    });
    altaCli->setShortcut(QKeySequence(Qt::Key_F7));
    comandos::Agrega(clis, QStringLiteral("mnuLocCli"), QStringLiteral("&Localización de Clientes"), 6,
                     [] { frmLocClientes().Entrar(QStringLiteral("Nombre"), 0); });
    // The argument selects the side: 1 for what clients owe, -1 in the suppliers' submenu for what
    // is owed to suppliers. The calendar of due dates below follows the same rule.
    comandos::Agrega(clis, QStringLiteral("mnuDudaClis"), QStringLiteral("&Deudas de clientes"), 6,
                     [] { frmDeudas().Entrar(1); });
    comandos::Agrega(clis, QStringLiteral("mnuCalVencClis"), QStringLiteral("&Calendario de vencimientos de clientes"), 6,
                     [] { frmDiasCobro().Entrar(1); });
    FichNombres(clis, QStringLiteral("mnuTiposC"), QStringLiteral("&Gestión de Tipos de clientes"), 6,
                QStringLiteral("Tipos_Clientes"), QStringLiteral("Gestión de Tipos de Clientes"));

    // Suppliers.
    QMenu* provs = FichSubmenu(fichGen, QStringLiteral("mnuGuiFCompra"), QStringLiteral("&Proveedores"), 5);
    comandos::Agrega(provs, QStringLiteral("mnuAltaProvs"), QStringLiteral("&Alta de Proveedores"), 5,
                     [] { frmProvs().Nuevo(); });
    comandos::Agrega(provs, QStringLiteral("mnuLocProvs"), QStringLiteral("&Localización de Proveedores"), 5,
                     [] { frmLocProveedores().Entrar(QStringLiteral("Proveedor"), 0); });
    // The counterpart of the clients' debts item: same window, opposite sign. A change inside
    // frmDeudas therefore reaches both submenus.
    comandos::Agrega(provs, QStringLiteral("mnuDeudProvs"), QStringLiteral("&Deudas a proveedores"), 5,
                     [] { frmDeudas().Entrar(-1); });
    comandos::Agrega(provs, QStringLiteral("mnuVencProvs"), QStringLiteral("&Calendario de vencimientos a proveedores"), 5,
                     [] { frmDiasCobro().Entrar(-1); });

    // The clients' vehicles.
    QMenu* aps = FichSubmenu(fichGen, QStringLiteral("mnuAparatos"), QStringLiteral("&Vehículos"), 6);
    comandos::Agrega(aps, QStringLiteral("mnuGestAp"), QStringLiteral("&Localización y Gestión de Vehículos"), 6,
                     [] { frmLocAparatos().Gestiona(); });
    QMenu* histAp = FichSubmenu(aps, QStringLiteral("mnuHistoriales"), QStringLiteral("&Historiales"), 6);
    comandos::Agrega(histAp, QStringLiteral("mnuHistorialApa"), QStringLiteral("&Historial de reparaciones"), 6,
                     [] { frmHistorialAp().Show(); });
    comandos::Agrega(histAp, QStringLiteral("mnuHistReps"), QStringLiteral("Historial &de repuestos"), 6,
                     [] { frmHistorialRepu().Show(); });
    comandos::Agrega(aps, QStringLiteral("mnuRevisiones"), QStringLiteral("&Revisiones"), 6,
                     [] { frmRevisiones().Entrar(); });
    // The same table and title appear again under used vehicles as mnumarcasveoca. Both items edit
    // one list of brands, so renaming the table means changing both calls.
    FichNombres(aps, QStringLiteral("mnuGestMar"), QStringLiteral("&Gestión de marcas de vehículos"), 6,
                QStringLiteral("MarcaV"), QStringLiteral("Gestión de marcas de vehículos"));
    aps->addSeparator();
    comandos::Agrega(aps, QStringLiteral("mnucerti"), QStringLiteral("&Certificados"), 6,
                     [] { frmCertificado().Show(); });
    comandos::Agrega(aps, QStringLiteral("mnuloccerti"), QStringLiteral("&Localización de  Certificados"), 6,
                     [] { frmLocCertificados().Entrar(); });

    // Used vehicles for sale, with the value lists of their record.
    QMenu* oca = FichSubmenu(fichGen, QStringLiteral("mnuvehiculosocasion"), QStringLiteral("&Vehículos de ocasión"), 0);
    // Here -1 goes with the item for a new vehicle, and the locator below passes 1. These numbers
    // do not mark clients and suppliers as they do in the debts items.
    comandos::Agrega(oca, QStringLiteral("mnualtavehioca"), QStringLiteral("A&lta de Vehículos"), 0,
                     [] { frmVehiculos().Entrar(-1); });
    comandos::Agrega(oca, QStringLiteral("mnulocvehioca"), QStringLiteral("Localización de Vehículos"), 0,
                     [] { frmLocVehiculos().Entrar(1); });
    comandos::Agrega(oca, QStringLiteral("mnuhistoveoca"), QStringLiteral("Historial de Vehículos"), 0,
                     [] { frmHistorialVehiculos().Show(); });
    oca->addSeparator();
    FichNombres(oca, QStringLiteral("mnuextras"), QStringLiteral("Gestión de extras"), 0, QStringLiteral("Extras_Pred"),
                QStringLiteral("Gestión de Extras"));
    oca->addSeparator();
    FichNombres(oca, QStringLiteral("mnumarcasveoca"), QStringLiteral("Gestión de marcas de vehículos"), 0,
                QStringLiteral("MarcaV"), QStringLiteral("Gestión de marcas de vehículos"));
    comandos::Agrega(oca, QStringLiteral("mnugesmo"), QStringLiteral("Gestión de Modelos"), 0,
                     [] { frmGestModelos().Entrar(); });
    oca->addSeparator();
    // One row per value list: object name, caption, table name and window title, in that order.
    // All four fields are plain text, so the compiler does not notice two of them swapped. The
    // order of the rows is the order in the menu, and a new list needs only a new row.
    struct Lista { const char* name; const char* caption; const char* tabla; const char* titulo; };
    static const Lista listas[] = {
        {"mnutiposoca", "Gestión de &tipos", "Tipo", "Gestión de Tipos"},
        {"mnugesestaoca", "Gestión de &estados", "Estado", "Gestión de Estados"},
        {"mnucarro", "Gestión de &carrocerías", "Carroceria", "Gestión de Carrocerías"},
        {"mnucili", "Gestión de c&ilindradas", "Cilindrada", "Gestión de Cilindradas"},
        {"mnupot", "Gestión de &potencias", "Potencia", "Gestión de Potencias"},
        {"mnucombu", "Gestión de combustibles", "Combustible", "Gestión de Combustibles"},
    };
    // The fields hold UTF-8 text with accents, so they go through fromUtf8; QStringLiteral takes
    // only a literal, not a variable. Each row becomes one item at position 0. The row mnucili,
    // for example, gives the caption Gestión de c&ilindradas, and its click calls frmCor().Entrar
    // with Cilindrada and Gestión de Cilindradas. The strings made here end with the statement,
    // which is why FichNombres has to keep copies.
    for (const Lista& l : listas)
        FichNombres(oca, QString::fromUtf8(l.name), QString::fromUtf8(l.caption), 0, QString::fromUtf8(l.tabla),
                    QString::fromUtf8(l.titulo));

    // Fleet maintenance.
    QMenu* revs = FichSubmenu(fichGen, QStringLiteral("mnuRevs"), QStringLiteral("&Mantenimiento de flotas"), 8);
    comandos::Agrega(revs, QStringLiteral("mnuRevsAvis"), QStringLiteral("&Ver avisos de revisiones e ITV's"), 8,
                     [] { frmAlertas().Entrar(false); });
    // As with used vehicles, the item for a new record passes -1 and the locator below it passes
    // 1.
    comandos::Agrega(revs, QStringLiteral("mnuPlanRev"), QStringLiteral("&Alta de plantilla de revisiones"), 8,
                     [] { frmPlantrev().Entrar(-1); });
    comandos::Agrega(revs, QStringLiteral("mnuLocPlantRev"), QStringLiteral("&Localización de plantilla de revisiones"), 8,
                     [] { frmLocPlantRev().Entrar(1); });
    comandos::Agrega(revs, QStringLiteral("mnuConfAvsRevs"), QStringLiteral("&Configurar avisos de revisiones e ITV's"), 8,
                     [] { frmConfAvsRevs().Entrar(); });

    // Technicians.
    QMenu* tecs = FichSubmenu(fichGen, QStringLiteral("mnuguiasdf"), QStringLiteral("&Técnicos"), 8);
    comandos::Agrega(tecs, QStringLiteral("mnuAltTecn"), QStringLiteral("&Alta de Técnicos"), 8,
                     [] { frmVendedores().Nuevo(); });
    // Takes only a column and 0. The technicians' list by name in Informes makes exactly this
    // call, so the two items open the locator in the same way.
    comandos::Agrega(tecs, QStringLiteral("mnuLocTecn"), QStringLiteral("Localización de &Técnicos"), 8,
                     [] { frmLocVendedores().Entrar(QStringLiteral("Nombre"), 0); });
    // The reports menu offers the same call, with false, as mnuEstHorMObra under the repair
    // statistics; the monthly labour item there passes true. The item after this one is repeated
    // in the same way, as mnuEstRepsEf, so a change to either call has to be made in both menus.
    comandos::Agrega(tecs, QStringLiteral("mnuTecEsthr"),
                     QStringLiteral("&Estadísticas de horas de mano de obra realizadas"), 8,
                     [] { frmHoras().Entrar(false); });
    comandos::Agrega(tecs, QStringLiteral("mnuListReps"), QStringLiteral("Estadísticas de &reparaciones efectuadas"), 8,
                     [] { frmReps().Entrar(); });

    // Labour types.
    QMenu* obra = FichSubmenu(fichGen, QStringLiteral("mnuGuiEst"), QStringLiteral("&Tipos de mano de obra"), 8);
    comandos::Agrega(obra, QStringLiteral("mnuMObra"), QStringLiteral("&Alta de tipos de mano de &Obra"), 8,
                     [] { frmObra().Entrar(); });
    comandos::Agrega(obra, QStringLiteral("mnuLocMObra"), QStringLiteral("L&ocalizar tipos de mano de Obra"), 8,
                     [] { frmLocMObra().Entrar(); });
}

// Adds the lists, statistics, inventory and profit submenus, followed by two tax items placed
// directly in the menu. Everything in it has profile position 7. Several items reopen windows that
// Ficheros_Generales also uses, with other arguments, so changing what such a window accepts means
// checking the calls in both functions.
void Informes(QMenuBar* bar) {
    QMenu* informes = bar->addMenu(QStringLiteral("&Informes"));
    informes->setObjectName(QStringLiteral("mnuListados"));
    informes->menuAction()->setObjectName(QStringLiteral("mnuListados"));
    // Set by hand because this menu comes from the menu bar and not from FichSubmenu, which would
    // have set the property.
    informes->menuAction()->setProperty("posicion", 7);

    // Lists: the locators sorted by a column.
    QMenu* listas = FichSubmenu(informes, QStringLiteral("mnuLists"), QStringLiteral("&Listados"), 7);
    QMenu* arts = FichSubmenu(listas, QStringLiteral("mnuListaArts"), QStringLiteral("&Artículos"), 7);
    // Order by code means the column CBarras, the name the locator is given, not the word in the
    // caption. The third argument, true, is what sets the list items apart from the plain locator
    // items in Ficheros_Generales.
    comandos::Agrega(arts, QStringLiteral("mnuOrdCods"), QStringLiteral("&Orden por Códigos"), 7,
                     [] { frmLocArts().Entrar(QStringLiteral("CBarras"), 0, true); });
    comandos::Agrega(arts, QStringLiteral("mnuOrdConcs"), QStringLiteral("Orden por &Conceptos"), 7,
                     [] { frmLocArts().Entrar(QStringLiteral("Concepto"), 0, true); });
    // The three submenus are created empty, in the order they are to appear, and the loop below
    // then fills them side by side.
    QMenu* provs = FichSubmenu(listas, QStringLiteral("mnuListaProvs"), QStringLiteral("&Proveedores"), 7);
    QMenu* clis = FichSubmenu(listas, QStringLiteral("mnuListaClis"), QStringLiteral("&Clientes"), 7);
    QMenu* tecs = FichSubmenu(listas, QStringLiteral("mnuListTec"), QStringLiteral("&Técnicos"), 7);
    // The first three fields are the object names of one ordering in the suppliers', clients' and
    // technicians' submenus; caption and column are shared by all three. Go by the field and not
    // by the name it holds: mnuClisNombs and mnuClisProv stand in the first field and so name
    // supplier items.
    struct Orden { const char* provs; const char* clis; const char* tecs; const char* caption; const char* columna; };
    static const Orden ordenes[] = {
        {"mnuClisNombs", "mnuListaOrdNoms", "mnuListTecNomb", "Orden por &Nombres", "Nombre"},
        {"mnuProvOrdPob", "mnuCliOrdPob", "mnuListTecPob", "Orden por P&oblación", "Población"},
        {"mnuClisProv", "mnuOrdProv", "mnuListTecOrdProv", "Orden por &Provincia", "Provincia"},
    };
    // Each pass adds one item to each submenu, nine in all. The first row sorts clients and
    // technicians by Nombre but suppliers by Proveedor; the second and third rows use Población
    // and Provincia for all three. The column names are passed on with their accents, so the text
    // must match the locator's column exactly.
    for (const Orden& o : ordenes) {
        const QString caption = QString::fromUtf8(o.caption);
        const QString columna = QString::fromUtf8(o.columna);
        // The suppliers' list sorts its names by the column Proveedor.
        const QString columnaProvs = columna == QStringLiteral("Nombre") ? QStringLiteral("Proveedor") : columna;
        // The column is captured by value because the loop's strings are destroyed at the end of
        // each pass. A reference would be dangling by the time of the click.
        comandos::Agrega(provs, QString::fromUtf8(o.provs), caption, 7,
                         [columnaProvs] { frmLocProveedores().Entrar(columnaProvs, 0, true); });
        comandos::Agrega(clis, QString::fromUtf8(o.clis), caption, 7,
                         [columna] { frmLocClientes().Entrar(columna, 0, true); });
        // Passes no third argument, unlike the supplier and client items above. For the first row
        // the call is the same as that of mnuLocTecn.
        comandos::Agrega(tecs, QString::fromUtf8(o.tecs), caption, 7,
                         [columna] { frmLocVendedores().Entrar(columna, 0); });
    }

    // Statistics.
    QMenu* est = FichSubmenu(informes, QStringLiteral("mnuEstadisticas"), QStringLiteral("&Estadísticas"), 7);
    QMenu* estArts = FichSubmenu(est, QStringLiteral("mnuEstArts"), QStringLiteral("Estadísticas de &artículos"), 7);
    comandos::Agrega(estArts, QStringLiteral("mnuEstArtsVends"), QStringLiteral("Estadísticas de &artículos vendidos"), 7,
                     [] { frmEstArts().Abre(); });
    estArts->addSeparator();
    // The second argument is the document key, spelled as in the document menus: Ticket, Fact,
    // Alb, Reps or Compras. The third is the title, which has to be kept in line with the key by
    // hand.
    comandos::Agrega(estArts, QStringLiteral("mnuEstTicks"), QStringLiteral("Estadísticas de &Tickets"), 7,
                     [] { frmEst().Abre(QStringLiteral(""), QStringLiteral("Ticket"), QStringLiteral("Estadística de Tickets")); });
    comandos::Agrega(estArts, QStringLiteral("mnuEstFact"), QStringLiteral("Estadísticas de &Facturas"), 7,
                     [] { frmEst().Abre(QStringLiteral(""), QStringLiteral("Fact"), QStringLiteral("Estadística de Facturas")); });
    estArts->addSeparator();
    comandos::Agrega(estArts, QStringLiteral("mnuEstTotAlb"), QStringLiteral("Estadísticas de Todos los &Albaranes"), 7,
                     [] { frmEst().Abre(QStringLiteral(""), QStringLiteral("Alb"), QStringLiteral("Estadística de Todos los Albaranes")); });
    // The F in the first argument goes with the two items for documents not yet invoiced, this one
    // and mnuEstRepsFact. Together with the key Alb it sets this item apart from the one above, so
    // a copied line needs both arguments looked at.
    comandos::Agrega(estArts, QStringLiteral("mnuComCli"), QStringLiteral("Estadísticas &de Albaranes sin Facturar"), 7,
                     [] { frmEst().Abre(QStringLiteral("F"), QStringLiteral("Alb"), QStringLiteral("Estadística de Albaranes sin Facturar")); });
    estArts->addSeparator();
    comandos::Agrega(estArts, QStringLiteral("mnuEstTotRep"), QStringLiteral("Estadísticas de Todas las Re&paraciones"), 7,
                     [] { frmEst().Abre(QStringLiteral(""), QStringLiteral("Reps"), QStringLiteral("Estadística de Todas las Reparaciones")); });
    comandos::Agrega(estArts, QStringLiteral("mnuEstRepsFact"), QStringLiteral("Estadísticas de &Reparaciones sin Facturar"), 7,
                     [] { frmEst().Abre(QStringLiteral("F"), QStringLiteral("Reps"), QStringLiteral("Estadística de Reparaciones sin Facturar")); });
    comandos::Agrega(estArts, QStringLiteral("mnuEstComProv"), QStringLiteral("&Estadísticas de Facturas de compras"), 7,
                     [] { frmEst().Abre(QStringLiteral(""), QStringLiteral("Compras"), QStringLiteral("Estadísticas de Compras")); });
    QMenu* estClis = FichSubmenu(est, QStringLiteral("mnuEstClis"), QStringLiteral("Estadísticas de &clientes"), 7);
    comandos::Agrega(estClis, QStringLiteral("mnuVolVentClis"), QStringLiteral("&Volumen de ventas a cliente"), 7,
                     [] { frmVolVentasClis().Entrar(); });
    // One window serves clients, suppliers and technicians, and the text passed picks the mode.
    // The match is on plain text, accent included in Técnicos, so a misspelling compiles without
    // complaint.
    comandos::Agrega(estClis, QStringLiteral("mnuRentClis"), QStringLiteral("&Rentabilidad y volumen de ventas por cliente"), 7,
                     [] { frmRentVar().Entrar_Modo(QStringLiteral("Clientes")); });
    QMenu* estProvs = FichSubmenu(est, QStringLiteral("mnuEstProvs"), QStringLiteral("Estadísticas de &proveedores"), 7);
    comandos::Agrega(estProvs, QStringLiteral("mnuRentProvs"),
                     QStringLiteral("&Rentabilidad y volumen de compras por proveedor"), 7,
                     [] { frmRentVar().Entrar_Modo(QStringLiteral("Proveedores")); });
    QMenu* estTec = FichSubmenu(est, QStringLiteral("mnuEstFacturacion"), QStringLiteral("Estadísticas de &técnicos"), 7);
    // True here and false in mnuEstHorMObra: the same window opened in two ways, told apart only
    // by this flag.
    comandos::Agrega(estTec, QStringLiteral("mnuFactMens"), QStringLiteral("&Mano de obra mensual"), 7,
                     [] { frmHoras().Entrar(true); });
    comandos::Agrega(estTec, QStringLiteral("mnuEstRentVend"), QStringLiteral("&Rentabilidad por técnico"), 7,
                     [] { frmRentVar().Entrar_Modo(QStringLiteral("Técnicos")); });
    QMenu* estReps = FichSubmenu(est, QStringLiteral("mnuEstTecnVend"), QStringLiteral("Estadísticas de &reparaciones"), 7);
    comandos::Agrega(estReps, QStringLiteral("mnuEstHorMObra"), QStringLiteral("Estadísticas de &horas de mano de obra"), 7,
                     [] { frmHoras().Entrar(false); });
    comandos::Agrega(estReps, QStringLiteral("mnuEstRepsEf"), QStringLiteral("Estadísticas de &reparaciones efectuadas"), 7,
                     [] { frmReps().Entrar(); });
    comandos::Agrega(estReps, QStringLiteral("mnuEstRepSinFact"), QStringLiteral("Estadísticas de reparaciones sin &facturar"), 7,
                     [] { frmORsinFact().Entrar(); });
    // Unavailable for good: it has no window behind it.
    comandos::Pendiente(estReps, QStringLiteral("mnuEstRepsSinCoste"), QStringLiteral("Estadísticas de reparaciones sin &coste"), 7);
    // Added to the statistics menu itself and not to one of its submenus, so it comes last, after
    // the four groups.
    comandos::Agrega(est, QStringLiteral("mnuEstVehi"), QStringLiteral("Estadísticas de &vehículos"), 7,
                     [] { frmEstAp().Entrar(); });

    // Inventory: each item asks whether articles without stock are listed.
    QMenu* inv = FichSubmenu(informes, QStringLiteral("mnuInvent"), QStringLiteral("&Inventario"), 7);
    // The five items differ only in the text that names the order. That text is an argument and
    // not a caption: the last item is labelled Valor Total but passes Valor, so rewording a
    // caption must leave the argument alone.
    comandos::Agrega(inv, QStringLiteral("mnuInvCods"), QStringLiteral("Orden por &Códigos"), 7,
                     [] { frmInv().Abre(QStringLiteral("Códigos")); });
    comandos::Agrega(inv, QStringLiteral("mnuInvConc"), QStringLiteral("Orden por C&onceptos"), 7,
                     [] { frmInv().Abre(QStringLiteral("Conceptos")); });
    comandos::Agrega(inv, QStringLiteral("mnuInvExt"), QStringLiteral("Orden por &Existencias"), 7,
                     [] { frmInv().Abre(QStringLiteral("Existencias")); });
    comandos::Agrega(inv, QStringLiteral("mnuInvPrecio"), QStringLiteral("Orden por &Precio"), 7,
                     [] { frmInv().Abre(QStringLiteral("Precio")); });
    comandos::Agrega(inv, QStringLiteral("mnuOrdVal"), QStringLiteral("Orden por &Valor Total"), 7,
                     [] { frmInv().Abre(QStringLiteral("Valor")); });

    // Profit and taxes.
    QMenu* ben = FichSubmenu(informes, QStringLiteral("mnuBenef"), QStringLiteral("&Beneficios"), 7);
    // The two profit items open different windows, frmBenCoste for cost prices and frmBen for
    // purchases made, so a change to one calculation does not reach the other.
    comandos::Agrega(ben, QStringLiteral("mnuBenCoste"), QStringLiteral("Según los &precios de coste"), 7,
                     [] { frmBenCoste().Entrar(); });
    comandos::Agrega(ben, QStringLiteral("mnuBenCompras"), QStringLiteral("Según las &compras realizadas"), 7,
                     [] { frmBen().Entrar(); });
    // This item and the next go straight into the reports menu, so they follow the profit submenu
    // instead of sitting inside it.
    comandos::Agrega(informes, QStringLiteral("mnuImpRep"), QStringLiteral("Impuestos Repercutidos y Soportados"), 7,
                     [] { frmInfImp().Abre(); });
    comandos::Agrega(informes, QStringLiteral("mnudecla"), QStringLiteral("Declaración de operaciones con terceros (347)"), 7,
                     [] { frmDec347().Entrar(); });
}

}  // namespace mdMenus
