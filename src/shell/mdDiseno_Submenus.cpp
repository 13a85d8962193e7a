/*
 * Holds the submenus of the bar as two tables and runs the codes in them: one table gives a
 * submenu code its heading and items, the other gives an item code its profile position and its
 * action. Ejecuta_Submenu looks a code up first among the submenus and then among the actions. A
 * submenu fills the shared list Opciones_Menu, shows it in frmSubM and hands the code chosen to
 * Ejecuta_Opcion, so a nested submenu reuses the same list and popup. Each table is built on first
 * use and not changed here afterwards. A new item needs its text in CreaSubmenus and a row in
 * CreaAcciones.
 */
#include "shell/mdDiseno_Submenus.h"

#include "shell/mdDiseno.h"
#include "shell/MDIPrinc_Utilidades.h"
#include "shell/frmDiseno.h"
#include "shell/frmLocVendedores.h"
#include "shell/frmLogo.h"
#include "shell/frmPassword.h"
#include "shell/frmSubM.h"

#include "catalogue/frmLocArts.h"
#include "catalogue/frmPeds.h"
#include "catalogue/frmPrecios.h"
#include "catalogue/frmSubFam.h"
#include "common/frmConfPregs.h"
#include "printlayout/frmConfImp.h"
#include "workshop/frmConfResguardo.h"
#include "workshop/frmLocMObra.h"
#include "flows/frmFactSer.h"
#include "flows/frmIFacSer.h"
#include "flows/search/frmHistVentas.h"
#include "flows/search/frmMovArt.h"
#include "workshop/frmPlantrev.h"
#include "workshop/revisions/frmAlertas.h"
#include "workshop/revisions/frmConfAvsRevs.h"
#include "workshop/revisions/frmLocPlantRev.h"
#include "workshop/revisions/frmRevisiones.h"
#include "money/frmConfRec.h"
#include "money/frmIRecSer.h"
#include "money/frmRecSer.h"
#include "pos/frmConfTicket.h"
#include "settings/frmFijaSerie.h"
#include "common/frmCor.h"
#include "money/frmDeudas.h"
#include "money/frmDiasCobro.h"
#include "parties/frmLocClientes.h"
#include "parties/frmLocProveedores.h"
#include "platform/ui/Dialogs.h"
#include "reports/frmBen.h"
#include "reports/frmBenCoste.h"
#include "reports/frmEstAp.h"
#include "reports/frmHoras.h"
#include "reports/frmInv.h"
#include "reports/frmORsinFact.h"
#include "reports/frmRentVar.h"
#include "reports/frmVolVentasClis.h"
#include "reports/frmEst.h"
#include "reports/frmEstArts.h"
#include "reports/frmReps.h"
#include "usedvehicles/frmCertificado.h"
#include "usedvehicles/frmLocCertificados.h"
#include "workshop/frmHistorialAp.h"
#include "workshop/frmHistorialRepu.h"
#include "workshop/frmObra.h"
#include "utilities/frmConfiguraMail.h"
#include "utilities/frmEmail.h"
#include "utilities/frmLocEMails.h"

#include <QHash>
#include <QVector>
#include <functional>

namespace mdDiseno {

// The list starts with one blank element, as Borra_Opciones also leaves it, so that the first item
// added lands at index 1 and Num_Opciones_Menu is both the count and the index of the last item.
QList<Opcion_Menu> Opciones_Menu{Opcion_Menu{}};
int Num_Opciones_Menu = 0;

namespace {

// A submenu: its heading and its items in the order shown.
struct SubmenuDiseno {
    QString encabezado;
    QVector<Opcion_Menu> items;
};

// The action of an item code and the profile position that governs it (the
// position of the menu item that opens the same window). No action: the
// item's window is not part of the program yet.
struct AccionSubmenu {
    // 0 stands for no position, the same value Posicion_Submenu gives for a code without a row.
    int posicion = 0;
    // May be empty: Submenu_Disponible then reports the item as not available and Ejecuta_Submenu
    // does nothing for it.
    std::function<void()> accion;
};

// Builds the table of submenus. Items appear in the order written here, not by code: 1055 stands
// between 1040 and 1041 in submenu 1034. An item code needs either its own entry here, when it
// opens another submenu, or a row in CreaAcciones; with neither it counts as not available.
QHash<int, SubmenuDiseno> CreaSubmenus() {
    QHash<int, SubmenuDiseno> t;
    // Adds one submenu. The literals are read as UTF-8, which the accented headings need. An
    // insert with a code already present replaces the earlier submenu without warning, so each
    // code must be used once.
    auto sub = [&t](int codigo, const char* encabezado, std::initializer_list<std::pair<const char*, int>> items) {
        SubmenuDiseno s;
        s.encabezado = QString::fromUtf8(encabezado);
        for (const auto& [texto, c] : items) s.items.append(Opcion_Menu{QString::fromUtf8(texto), c});
        t.insert(codigo, s);
    };
    // The tiles of the modern bar (and the classic pictures with their codes).
    sub(29, "Agrupar en ...", {{"Facturas", 1001}, {"Recibos", 1002}});
    sub(30, "Impresión en serie de ...", {{"Documentos", 1003}, {"Recibos", 1004}});
    // The last item, 1010, is itself a submenu defined further down. Choosing 40, then 1010, then
    // 1012 ends in frmHistVentas().Entrar(-1).
    sub(40, "Artículos - Otros",
        {{"Familias y subfamilias", 1005}, {"Marcas", 1006}, {"Ubicaciones", 1007},
         {"Artículos bajo mínimos", 1008}, {"Actualización de precios", 1009}, {"Historiales", 1010}});
    sub(42, "Gestión de flotas",
        {{"Avisos de revisiones e itv's", 1073}, {"Alta plantilla revisiones", 1074},
         {"Localización plantilla revisiones", 1075}, {"Configurar avisos", 1076}});
    sub(43, "Vehículos - Otros",
        {{"Revisiones", 1014}, {"Marcas de vehículos", 1015}, {"Historiales de vehículos", 1016},
         {"Certificados", 1017}});
    sub(46, "Clientes - Deudas", {{"Deudas de clientes", 1083}, {"Calendario vencimientos", 1084}});
    sub(49, "Proveedores - Deudas", {{"Deudas de proveedores", 1085}, {"Calendario vencimientos", 1086}});
    sub(52, "Tipos de mano de obra", {{"Alta", 1077}, {"Localización", 1078}});
    // These four items open nested submenus and no window of their own, so tile 59 is live just as
    // long as one of the items below 1019 to 1022 has an action.
    sub(59, "Listados",
        {{"Listado Artículos", 1019}, {"Listado Clientes", 1020}, {"Listado Proveedores", 1021},
         {"Listado Técnicos", 1022}});
    // 1034 to 1038 open nested submenus, while 1039 goes straight to its window, so both sorts of
    // item can share a submenu.
    sub(60, "Estadísticas",
        {{"Estadísticas Artículos", 1034}, {"Estadísticas Clientes", 1035}, {"Estadísticas Proveedores", 1036},
         {"Estadísticas Técnicos", 1037}, {"Estadísticas Reparaciones", 1038}, {"Estadísticas Vehículos", 1039}});
    sub(61, "Inventarios",
        {{"Orden por Códigos", 1091}, {"Orden por Conceptos", 1094}, {"Orden por Existencias", 1056},
         {"Orden por Precio", 1057}, {"Orden por Valor Total", 1058}});
    sub(62, "Beneficios", {{"Según precios de coste", 1059}, {"Según las compras realizadas", 1060}});
    sub(68, "Configuración de Impresiones", {{"De ventas y reparaciones", 1061}, {"De compras", 1062}});
    sub(73, "Personalizar", {{"Fondo de escritorio", 1081}, {"Preguntas y alertas", 1082}, {"Diseño de menús", 1093}});
    sub(74, "Configuraciones - Otros", {{"Password general", 1092}});
    sub(75, "E-Mails", {{"Enviar e-mail", 1100}, {"E-mails enviados", 1101}, {"Configuración de e-mails", 1102}});
    sub(78, "Seguridad", {{"Realizar copia seguridad", 1079}, {"Restaurar copia seguridad", 1080}});

    // Submenus opened from a submenu.
    sub(1010, "Artículos - Historiales",
        {{"Historial de ventas", 1011}, {"Historial de compras", 1012}, {"Entradas-salidas", 1013}});
    sub(1016, "Vehículos - Historiales", {{"Historial de reparaciones", 1087}, {"Historial de repuestos", 1088}});
    sub(1017, "Vehículos - Certificados", {{"Alta de certificados", 1089}, {"Localización de certificados", 1090}});
    sub(1019, "Artículos - Listados", {{"Orden por códigos", 1023}, {"Orden por conceptos", 1024}});
    sub(1020, "Clientes - Listados",
        {{"Orden por nombres", 1025}, {"Orden por población", 1026}, {"Orden por provincia", 1027}});
    sub(1021, "Proveedores - Listados",
        {{"Orden por nombres", 1028}, {"Orden por población", 1029}, {"Orden por provincia", 1030}});
    sub(1022, "Técnicos - Listados",
        {{"Orden por nombres", 1031}, {"Orden por población", 1032}, {"Orden por provincia", 1033}});
    sub(1034, "Artículos - Estadísticas",
        {{"Est. Artículos vendidos", 1040}, {"Est. Tickets", 1055}, {"Est. Facturas", 1041},
         {"Est. Albaranes", 1042}, {"Est. Albs. sin facturar", 1043}, {"Est. Reparaciones", 1044},
         {"Est. Reps. sin facturar", 1045}, {"Est. Facts. compras", 1046}});
    sub(1035, "Clientes - Estadísticas", {{"Volumen de ventas", 1047}, {"Rentabilidad", 1048}});
    sub(1036, "Proveedores- Estadísticas", {{"Rentabilidad", 1049}});
    sub(1037, "Técnicos - Estadísticas", {{"Mano de obra mensual", 1050}, {"Rentabilidad", 1051}});
    sub(1038, "Reparaciones - Estadísticas",
        {{"Mano de obra", 1052}, {"Reparaciones efectuadas", 1053}, {"Reparaciones sin facturar", 1054}});
    sub(1061, "Conf. Impresiones Ventas",
        {{"Presupuestos", 1063}, {"Reparaciones", 1064}, {"Resguardos reparación", 1065}, {"Albaranes", 1066},
         {"Facturas", 1067}, {"Tickets o F. Simp.", 1068}, {"Recibos", 1069}});
    sub(1062, "Conf. Impresiones Compras",
        {{"Pedidos", 1070}, {"Albaranes de compra", 1071}, {"Facturas de compra", 1072}});
    return t;
}

// The table is a local static, built on the first call and kept until the program ends. Each call
// returns the same object, which is what lets callers compare an iterator from one call with the
// constEnd() of another.
const QHash<int, SubmenuDiseno>& Submenus() {
    static const QHash<int, SubmenuDiseno> t = CreaSubmenus();
    return t;
}

// The party locators as the "&Listados" items open them: sorted by the
// column, without their delete and open buttons.
std::function<void()> SubListaArticulos(const char* orden) {
    const QString o = QString::fromUtf8(orden);
    return [o] { frmLocArts().Entrar(o, 0, true); };
}
std::function<void()> SubListaClientes(const char* orden) {
    const QString o = QString::fromUtf8(orden);
    return [o] { frmLocClientes().Entrar(o, 0, true); };
}
std::function<void()> SubListaProveedores(const char* orden) {
    const QString o = QString::fromUtf8(orden);
    return [o] { frmLocProveedores().Entrar(o, 0, true); };
}
// Unlike the three above, this call gives the locator the order and 0 with no third argument.
std::function<void()> SubListaTecnicos(const char* orden) {
    const QString o = QString::fromUtf8(orden);
    return [o] { frmLocVendedores().Entrar(o, 0); };
}
// One window, frmCor, serves rows 1006, 1007 and 1015. The first text tells them apart ("Marca",
// "Ubicacion", "MarcaV") and the second goes with it as the heading. Both are captured by value,
// as in the locator actions.
std::function<void()> SubNombres(const char* tabla, const char* titulo) {
    const QString t = QString::fromUtf8(tabla);
    const QString c = QString::fromUtf8(titulo);
    return [t, c] { frmCor().Entrar(t, c); };
}

// The item codes. To wire a window that lands later, give its row the action.
QHash<int, AccionSubmenu> CreaAcciones() {
    QHash<int, AccionSubmenu> t;
    // Adds one row. As with the submenus, a second row for a code replaces the first, its position
    // included.
    auto fila = [&t](int codigo, int posicion, std::function<void()> accion) {
        t.insert(codigo, AccionSubmenu{posicion, std::move(accion)});
    };
    // The positions come back through Posicion_Submenu, so moving a row to another constant
    // changes which part of the user's profile governs it, not where it is shown.
    constexpr int kVentas = 1, kArticulos = 5, kClientes = 6, kInformes = 7, kAdministracion = 8,
                  kUtilidades = 9;

    // Invoicing and receipt runs, printing in series.
    fila(1001, kVentas, [] { frmFactSer().Entrar(1); });
    // The wait object lives until the action ends, so the whole of Show runs inside its scope; it
    // must stay a named local, since a temporary would be gone before the next line.
    fila(1002, kVentas, [] {
        ui::WaitCursor wait;
        frmRecSer().Show();
    });
    fila(1003, kVentas, [] {
        ui::WaitCursor wait;
        frmIFacSer().Show();
    });
    fila(1004, kVentas, [] { frmIRecSer().Show(); });

    // Articles.
    fila(1005, kArticulos, [] { frmSubFam().Entrar(); });
    fila(1006, kArticulos, SubNombres("Marca", "Gestión de Marcas"));
    fila(1007, kArticulos, SubNombres("Ubicacion", "Gestión de Ubicaciones"));
    fila(1008, kArticulos, [] { frmPeds().Entrar(true); });   // shown even with nothing below minimum
    fila(1009, kArticulos, [] { frmPrecios().Entrar(); });
    // The same window serves both histories: 1 for sales in this row, -1 for purchases in the
    // next.
    fila(1011, kArticulos, [] { frmHistVentas().Entrar(1); });
    fila(1012, kArticulos, [] { frmHistVentas().Entrar(-1); });
    fila(1013, kArticulos, [] { frmMovArt().Entrar(); });

    // Clients' vehicles.
    fila(1014, kClientes, [] { frmRevisiones().Entrar(); });
    fila(1015, kClientes, SubNombres("MarcaV", "Gestión de marcas de vehículos"));
    fila(1087, kClientes, [] { frmHistorialAp().Show(); });
    fila(1088, kClientes, [] { frmHistorialRepu().Show(); });
    fila(1089, kClientes, [] { frmCertificado().Show(); });
    fila(1090, kClientes, [] { frmLocCertificados().Entrar(); });

    // Lists.
    fila(1023, kInformes, SubListaArticulos("CBarras"));
    fila(1024, kInformes, SubListaArticulos("Concepto"));
    fila(1025, kInformes, SubListaClientes("Nombre"));
    fila(1026, kInformes, SubListaClientes("Población"));
    fila(1027, kInformes, SubListaClientes("Provincia"));
    // The supplier list orders names by "Proveedor", where clients and technicians use "Nombre";
    // the text cannot be copied from one group to the other.
    fila(1028, kInformes, SubListaProveedores("Proveedor"));
    fila(1029, kInformes, SubListaProveedores("Población"));
    fila(1030, kInformes, SubListaProveedores("Provincia"));
    fila(1031, kInformes, SubListaTecnicos("Nombre"));
    fila(1032, kInformes, SubListaTecnicos("Población"));
    fila(1033, kInformes, SubListaTecnicos("Provincia"));

    // Statistics: frmEst with its filter ("" every document, "F" those not
    // invoiced), kind and caption; frmEstArts; the report windows.
    fila(1039, kInformes, [] { frmEstAp().Entrar(); });
    fila(1040, kInformes, [] { frmEstArts().Abre(); });
    fila(1055, kInformes, [] { frmEst().Abre(QStringLiteral(""), QStringLiteral("Ticket"), QStringLiteral("Estadística de Tickets")); });
    fila(1041, kInformes, [] { frmEst().Abre(QStringLiteral(""), QStringLiteral("Fact"), QStringLiteral("Estadística de Facturas")); });
    fila(1042, kInformes, [] { frmEst().Abre(QStringLiteral(""), QStringLiteral("Alb"), QStringLiteral("Estadística de Todos los Albaranes")); });
    fila(1043, kInformes, [] { frmEst().Abre(QStringLiteral("F"), QStringLiteral("Alb"), QStringLiteral("Estadística de Albaranes sin Facturar")); });
    fila(1044, kInformes, [] { frmEst().Abre(QStringLiteral(""), QStringLiteral("Reps"), QStringLiteral("Estadística de Todas las Reparaciones")); });
    fila(1045, kInformes, [] { frmEst().Abre(QStringLiteral("F"), QStringLiteral("Reps"), QStringLiteral("Estadística de Reparaciones sin Facturar")); });
    fila(1046, kInformes, [] { frmEst().Abre(QStringLiteral(""), QStringLiteral("Compras"), QStringLiteral("Estadísticas de Compras")); });
    fila(1047, kInformes, [] { frmVolVentasClis().Entrar(); });
    // frmRentVar is shared by rows 1048, 1049 and 1051, and the text passed selects clients,
    // suppliers or technicians. The accent in "Técnicos" is part of that value.
    fila(1048, kInformes, [] { frmRentVar().Entrar_Modo(QStringLiteral("Clientes")); });
    fila(1049, kInformes, [] { frmRentVar().Entrar_Modo(QStringLiteral("Proveedores")); });
    // true goes with the monthly labour item and false with the plain labour item of 1052; both
    // use the same window.
    fila(1050, kInformes, [] { frmHoras().Entrar(true); });
    fila(1051, kInformes, [] { frmRentVar().Entrar_Modo(QStringLiteral("Técnicos")); });
    fila(1052, kInformes, [] { frmHoras().Entrar(false); });
    fila(1053, kInformes, [] { frmReps().Entrar(); });
    fila(1054, kInformes, [] { frmORsinFact().Entrar(); });

    // Stock valuation: the inventory menu items' opener (the question on
    // articles without stock, then frmInv) with the order.
    fila(1091, kInformes, [] { frmInv().Abre(QStringLiteral("Códigos")); });
    fila(1094, kInformes, [] { frmInv().Abre(QStringLiteral("Conceptos")); });
    fila(1056, kInformes, [] { frmInv().Abre(QStringLiteral("Existencias")); });
    fila(1057, kInformes, [] { frmInv().Abre(QStringLiteral("Precio")); });
    fila(1058, kInformes, [] { frmInv().Abre(QStringLiteral("Valor")); });

    // Profit.
    fila(1059, kInformes, [] { frmBenCoste().Entrar(); });
    fila(1060, kInformes, [] { frmBen().Entrar(); });

    // Print layouts: the series asked (frmFijaSerie), then the layout editor
    // frmConfImp on the series' file, as the settings menu items open it.
    fila(1063, kAdministracion, [] { frmConfImp().Abre_Tipo(QStringLiteral("Pres")); });
    fila(1064, kAdministracion, [] { frmConfImp().Abre_Tipo(QStringLiteral("Reps")); });
    fila(1065, kAdministracion, [] { frmConfResguardo().Entrar(); });
    fila(1066, kAdministracion, [] { frmConfImp().Abre_Tipo(QStringLiteral("Alb")); });
    fila(1067, kAdministracion, [] { frmConfImp().Abre_Tipo(QStringLiteral("Fact")); });
    fila(1068, kAdministracion, [] {
        // An open window is closed before its series changes.
        if (frmConfTicket().IsLoaded()) frmConfTicket().Close();
        // The series is handed over through this field and not as an argument of Show, so it has
        // to be set before the window is shown.
        frmConfTicket().SerieT = frmFijaSerie().Devuelve_Serie();
        frmConfTicket().Show();
    });
    fila(1069, kAdministracion, [] { frmConfRec().Show(); });
    fila(1070, kAdministracion, [] { frmConfImp().Abre_Tipo(QStringLiteral("Peds")); });
    fila(1071, kAdministracion, [] { frmConfImp().Abre_Tipo(QStringLiteral("ACompra")); });
    fila(1072, kAdministracion, [] { frmConfImp().Abre_Tipo(QStringLiteral("Compras")); });

    // Fleet maintenance.
    fila(1073, kAdministracion, [] { frmAlertas().Entrar(false); });
    fila(1074, kAdministracion, [] { frmPlantrev().Entrar(-1); });
    fila(1075, kAdministracion, [] { frmLocPlantRev().Entrar(1); });
    fila(1076, kAdministracion, [] { frmConfAvsRevs().Entrar(); });

    // Labour types.
    fila(1077, kAdministracion, [] { frmObra().Entrar(); });
    fila(1078, kAdministracion, [] { frmLocMObra().Entrar(); });

    // Backup and restore through the copier.
    fila(1079, kUtilidades, [] { mdUtilidades::Copia_Seguridad(); });
    fila(1080, kUtilidades, [] { mdUtilidades::Restaura_Copia(); });

    // Personal settings.
    fila(1081, kAdministracion, [] { frmLogo().Elige_Fondo(); });
    fila(1082, kAdministracion, [] { frmConfPregs().ShowModal(); });
    fila(1092, kAdministracion, [] { frmPassword().Entrar(); });
    // The design chosen applies from the next start.
    fila(1093, kAdministracion, [] { frmDiseno().Elige_Diseno(); });

    // Debts and collection calendars.
    fila(1083, kClientes, [] { frmDeudas().Entrar(1); });
    fila(1084, kClientes, [] { frmDiasCobro().Entrar(1); });
    fila(1085, kArticulos, [] { frmDeudas().Entrar(-1); });
    fila(1086, kArticulos, [] { frmDiasCobro().Entrar(-1); });

    // E-mail.
    fila(1100, kUtilidades, [] { frmEmail().Entrar(QString(), QString(), QString(), QString()); });
    fila(1101, kUtilidades, [] { frmLocEMails().Entrar(); });
    fila(1102, kUtilidades, [] { frmConfiguraMail().Entrar(); });

    // The submenus opened from a submenu, under the position of their items.
    const std::pair<int, int> anidados[] = {
        {1010, kArticulos}, {1016, kClientes}, {1017, kClientes}, {1019, kInformes}, {1020, kInformes},
        {1021, kInformes},  {1022, kInformes}, {1034, kInformes}, {1035, kInformes}, {1036, kInformes},
        {1037, kInformes},  {1038, kInformes}, {1061, kAdministracion}, {1062, kAdministracion},
    };
    // Gives each nested submenu a row, without which Es_Codigo_Submenu would be false and
    // Posicion_Submenu 0 for it. The code is captured by value because the array is gone when this
    // function returns. Every code listed must also be in CreaSubmenus: Ejecuta_Submenu finds it
    // there first, and without that entry it would run this action, which calls Ejecuta_Submenu
    // again without end.
    for (const auto& [codigo, posicion] : anidados) fila(codigo, posicion, [codigo] { Ejecuta_Submenu(codigo); });
    return t;
}

// Built once on the first call, like Submenus(), and returned by reference, so iterators from
// separate calls belong to the same table.
const QHash<int, AccionSubmenu>& Acciones() {
    static const QHash<int, AccionSubmenu> t = CreaAcciones();
    return t;
}

// Shows the submenu of the code and carries out the item chosen.
void AbreSubmenu(const SubmenuDiseno& s) {
    frmSubM().Encabezado = s.encabezado;
    // The clearing must come before the items are added, or those of the submenu shown before
    // would still stand in front of them.
    Borra_Opciones();
    for (const Opcion_Menu& o : s.items) Anade_Opcion(o.Texto, o.Codigo);
    // The choice is kept in a local because running it may open another submenu, which resets
    // iSeleccion and the list.
    const int elegido = Elige_Opcion();
    // Closed without a choice: -1, which does nothing.
    Ejecuta_Opcion(elegido);
}

}  // namespace

// Resets the three pieces of shared state together: selection, count and list. With iSeleccion at
// -1 beforehand, a popup closed without a choice leaves -1 for Elige_Opcion to return, and not the
// code chosen last time.
void Borra_Opciones() {
    frmSubM().iSeleccion = -1;
    Num_Opciones_Menu = 0;
    Opciones_Menu = {Opcion_Menu{}};
}

// Count and list grow together, which keeps the numbering from 1. After Borra_Opciones, adding
// 1077 and 1078 puts them at indexes 1 and 2, with a count of 2 and a list of 3 elements.
void Anade_Opcion(const QString& texto, int codigo) {
    ++Num_Opciones_Menu;
    Opciones_Menu.append(Opcion_Menu{texto, codigo});
}

// The selection is read as soon as Muestra returns, so Muestra has to hold the caller until the
// popup is closed. Borra_Opciones must have been called for this showing, or an old selection
// could be returned.
int Elige_Opcion() {
    frmSubM().Muestra();
    return frmSubM().iSeleccion;
}

// Covers the tiles, such as 29, and the nested codes, such as 1010, since both kinds are keys of
// the same table.
bool Es_Submenu(int codigo) {
    return Submenus().contains(codigo);
}

// Needs a row in the table of actions as well as the range: 1018 lies inside the range but has no
// row, so it gives false. Tile codes such as 40 give false too. A row whose action is still empty
// gives true; Submenu_Disponible is the test for that.
bool Es_Codigo_Submenu(int codigo) {
    return codigo >= 1001 && codigo <= 1102 && Acciones().contains(codigo);
}

// Reads the table of actions only, so a nested submenu has a position through its row there, while
// a tile code such as 29 gives 0.
int Posicion_Submenu(int codigo) {
    const auto it = Acciones().constFind(codigo);
    return it == Acciones().constEnd() ? 0 : it->posicion;
}

// Walks down the submenus until it meets one live item: 59 leads to 1019, then to 1023, which has
// an action, so 59 is available. Submenus are looked up before actions because a nested code has
// an action in its row even if none of its items has one. No submenu may contain itself, directly
// or further down, or the recursion might not end. An unknown code gives false.
bool Submenu_Disponible(int codigo) {
    const auto sub = Submenus().constFind(codigo);
    if (sub != Submenus().constEnd()) {
        for (const Opcion_Menu& o : sub->items)
            if (Submenu_Disponible(o.Codigo)) return true;
        return false;
    }
    const auto it = Acciones().constFind(codigo);
    // The cast asks whether the function object holds an action; it does not run it.
    return it != Acciones().constEnd() && static_cast<bool>(it->accion);
}

// Uses the same lookup order as Submenu_Disponible, submenus first, so a nested code opens its
// popup directly. A code in neither table, or a row without an action, does nothing and reports
// nothing.
void Ejecuta_Submenu(int codigo) {
    const auto sub = Submenus().constFind(codigo);
    if (sub != Submenus().constEnd()) {
        AbreSubmenu(*sub);
        return;
    }
    const auto it = Acciones().constFind(codigo);
    if (it != Acciones().constEnd() && it->accion) it->accion();
}

}  // namespace mdDiseno
