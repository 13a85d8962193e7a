/*
 * Builds three top-level menus on the bar it is handed, each filled by one function that ties
 * entries to the window or utility they open. Every entry goes through comandos::Agrega with an
 * object name, a caption, a position number and a handler, while submenus and separators come from
 * two local helpers. The handlers capture nothing and call the window accessors in their bodies,
 * so building the menus opens no window. Entries appear in the order of the calls, and a second
 * call of the same function on one bar would append a second copy of its menu.
 */
#include "shell/MDIPrinc_Menus.h"

#include "common/frmConfPregs.h"
#include "money/frmConfRec.h"
#include "platform/ui/Dialogs.h"
#include "pos/frmConfTicket.h"
#include "settings/frmFijaSerie.h"
#include "utilities/frmConfiguraMail.h"
#include "utilities/frmLocEMails.h"
#include "utilities/frmEmail.h"
#include "settings/ConfiguraImpuestos.h"
#include "settings/frmConfGral.h"
#include "settings/frmContadores.h"
#include "settings/frmMonedas.h"
#include "settings/frmSeries.h"
#include "shell/Comandos.h"
#include "shell/frmDiseno.h"
#include "shell/frmPassword.h"
#include "shell/MDIPrinc.h"
#include "shell/MDIPrinc_Utilidades.h"
#include "shell/frmAcercaDe.h"
#include "shell/frmLogo.h"
#include "utilities/frmAsistente.h"
#include "utilities/frmCon.h"
#include "utilities/frmEjecuta.h"
#include "utilities/frmLibreta.h"
#include "utilities/frmSQL.h"
#include "utilities/frmTelefonos.h"
#include "printlayout/frmConfImp.h"
#include "workshop/frmConfResguardo.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace mdMenus {

namespace {

// A submenu that carries the position of its menu, like its items.
QMenu* MenuConfSubmenu(QMenu* menu, const QString& name, const QString& caption, int posicion) {
    // The parent menu owns the new submenu, so callers fill the returned pointer but must not
    // delete it.
    QMenu* sub = menu->addMenu(caption);
    sub->setObjectName(name);
    // The QMenu and the action that stands for it in the parent are two objects. Both get the same
    // name, so a search by object name succeeds for either type.
    sub->menuAction()->setObjectName(name);
    // The number goes on the action because that is what shows, hides or disables the submenu's
    // line in its parent. As a dynamic property it is found only under this exact spelling.
    sub->menuAction()->setProperty("posicion", posicion);
    return sub;
}

// Appends a separator at the current end of the menu and names it, so it can be found like an
// entry. It gets no "posicion" property: reading one gives an invalid QVariant, which toInt()
// turns into 0. The menu owns the action, so callers may ignore the result.
QAction* MenuConfSeparador(QMenu* menu, const QString& name) {
    QAction* sep = menu->addSeparator();
    sep->setObjectName(name);
    return sep;
}

}  // namespace

// Fills the settings menu, including one submenu for sales and repair printouts and one for
// purchase printouts. The top-level menu itself gets only an object name; the position number sits
// on its entries and submenus.
void Configuraciones(QMenuBar* bar) {
    // Shared by every entry and both submenus here, nested entries included, so code that filters
    // by position can treat them as one group. A new entry needs it too.
    constexpr int kAdministracion = 8;
    QMenu* conf = bar->addMenu(QStringLiteral("&Configuraciones"));
    conf->setObjectName(QStringLiteral("mnuConfiguraciones"));
    comandos::Agrega(conf, QStringLiteral("mnuConfGral"), QStringLiteral("Configuraciones &Generales"),
                     kAdministracion, [] { frmConfGral().Show(); });
    comandos::Agrega(conf, QStringLiteral("mnuIvas"), QStringLiteral("&Configurar Impuestos"), kAdministracion,
                     [] { Configura_Impuestos(); });
    comandos::Agrega(conf, QStringLiteral("mnuEuro"), QStringLiteral("&Monedas"), kAdministracion, [] {
        // A named local lives until the handler ends, so it spans the Show call; an unnamed
        // temporary would be destroyed before the window was opened.
        ui::WaitCursor wait;
        frmMonedas().Show();
    });
    // Object names are compared case-sensitively, so this one must be looked up as "mnuserie",
    // with a small s.
    comandos::Agrega(conf, QStringLiteral("mnuserie"), QStringLiteral("Series"), kAdministracion,
                     [] { frmSeries().Entrar(); });
    comandos::Agrega(conf, QStringLiteral("mnuContadores"), QStringLiteral("C&ontadores"), kAdministracion,
                     [] { frmContadores().Show(); });
    MenuConfSeparador(conf, QStringLiteral("mnuasldf"));

    // The page layouts, the drop-off receipt, the tickets and the receipts
    // open their settings windows once those are part of the program.
    QMenu* ventas = MenuConfSubmenu(conf, QStringLiteral("mnuconfimpvent"),
                                    QStringLiteral("Configurar impresiones de &ventas y reparaciones"), kAdministracion);
    // Seven entries across the two submenus open the same layout window and differ only in the key
    // given to Abre_Tipo, here "Pres". The key is independent of the caption, so rewording a
    // caption leaves the chosen layout alone.
    comandos::Agrega(ventas, QStringLiteral("mnuConfImpPres"), QStringLiteral("Configurar &impresiones de presupuestos"),
                     kAdministracion,
                     [] { frmConfImp().Abre_Tipo(QStringLiteral("Pres")); });
    comandos::Agrega(ventas, QStringLiteral("mnuConfImpReps"), QStringLiteral("Configurar impresiones de &reparaciones"),
                     kAdministracion,
                     [] { frmConfImp().Abre_Tipo(QStringLiteral("Reps")); });
    // Repair receipts have a window of their own, so no layout key is passed here.
    comandos::Agrega(ventas, QStringLiteral("mnuConfImpReg"),
                     QStringLiteral("Configurar impresiones de r&esguardos de reparación"), kAdministracion,
                     [] { frmConfResguardo().Entrar(); });
    comandos::Agrega(ventas, QStringLiteral("mnuConfImpAlb"), QStringLiteral("Configurar impresiones de &albaranes"),
                     kAdministracion,
                     [] { frmConfImp().Abre_Tipo(QStringLiteral("Alb")); });
    comandos::Agrega(ventas, QStringLiteral("mnuConfImpFact"), QStringLiteral("Configurar impresiones de &facturas"),
                     kAdministracion,
                     [] { frmConfImp().Abre_Tipo(QStringLiteral("Fact")); });
    comandos::Agrega(ventas, QStringLiteral("mnuConfImpTickets"), QStringLiteral("Configurar impresiones de &tickets"),
                     kAdministracion, [] {
                         // An open window is closed before its series changes.
                         if (frmConfTicket().IsLoaded()) frmConfTicket().Close();
                         // The series is asked for first and stored before Show, so the window
                         // already holds it when it opens. With the window open on series A and B
                         // chosen, the steps are close, store B, show. SerieT survives between the
                         // calls because the accessor hands back the same window each time.
                         frmConfTicket().SerieT = frmFijaSerie().Devuelve_Serie();
                         frmConfTicket().Show();
                     });
    comandos::Agrega(ventas, QStringLiteral("mnuConfImpRecs"), QStringLiteral("Configurar impresiones de re&cibos"),
                     kAdministracion, [] { frmConfRec().Show(); });
    // The submenu takes its place in the parent at this call, right after the sales one; entries
    // added to it later do not move it.
    QMenu* compras = MenuConfSubmenu(conf, QStringLiteral("mnuGuiConfAlbCom"),
                                     QStringLiteral("Configurar impresiones de &compras"), kAdministracion);
    comandos::Agrega(compras, QStringLiteral("mnuConfImpPeds"), QStringLiteral("Configurar impresiones de pedidos"),
                     kAdministracion,
                     [] { frmConfImp().Abre_Tipo(QStringLiteral("Peds")); });
    // The key for purchase delivery notes is "ACompra"; plain "Alb" selects the sales ones.
    comandos::Agrega(compras, QStringLiteral("mnuConfImpAlbCompra"),
                        QStringLiteral("Configurar impresiones de albaranes &de compras"), kAdministracion,
                     [] { frmConfImp().Abre_Tipo(QStringLiteral("ACompra")); });
    comandos::Agrega(compras, QStringLiteral("mnuConfImpCom"),
                        QStringLiteral("Configurar impresiones de facturas de &compra"), kAdministracion,
                     [] { frmConfImp().Abre_Tipo(QStringLiteral("Compras")); });

    comandos::Agrega(conf, QStringLiteral("mnuPantalla"), QStringLiteral("&Fondo de pantalla"), kAdministracion,
                     [] { frmLogo().Elige_Fondo(); });
    // The menu-design chooser (frmDiseno.Elige_Diseno) comes with the command bars.
    comandos::Agrega(conf, QStringLiteral("mnuPersMenus"), QStringLiteral("P&ersonalización de menús"),
                     kAdministracion, [] { frmDiseno().Elige_Diseno(); });
    comandos::Agrega(conf, QStringLiteral("mnuPregsAlerts"), QStringLiteral("&Preguntas y alertas"), kAdministracion,
                     [] { frmConfPregs().ShowModal(); });
    comandos::Agrega(conf, QStringLiteral("mnuPass"), QStringLiteral("Pass&word"), kAdministracion,
                     [] { frmPassword().Entrar(); });
}

// Fills the utilities menu. Some handlers open a window, others call mdUtilidades functions
// directly, and compacting goes through the main window.
void Utilidades(QMenuBar* bar) {
    // Plays the same part as the constant in Configuraciones, with a different value, so the two
    // menus can be told apart by position. The e-mail submenu and its three entries carry it as
    // well.
    constexpr int kUtilidades = 9;
    QMenu* util = bar->addMenu(QStringLiteral("&Utilidades"));
    util->setObjectName(QStringLiteral("mnuUtilidades"));
    comandos::Agrega(util, QStringLiteral("mnuCopSeg"), QStringLiteral("&Copia de Seguridad"), kUtilidades,
                     [] { mdUtilidades::Copia_Seguridad(); });
    QMenu* mails = MenuConfSubmenu(util, QStringLiteral("mnuEmails"), QStringLiteral("&Emails"), kUtilidades);
    // Started from the menu there is nothing to hand over, so all four arguments are null strings.
    comandos::Agrega(mails, QStringLiteral("mnuEnviaMail"), QStringLiteral("&Enviar e-mail"), kUtilidades,
                     [] { frmEmail().Entrar(QString(), QString(), QString(), QString()); });
    comandos::Agrega(mails, QStringLiteral("mnuEmailsEnv"), QStringLiteral("&E-mails enviados"), kUtilidades,
                     [] { frmLocEMails().Entrar(); });
    comandos::Agrega(mails, QStringLiteral("mnuConfEMails"), QStringLiteral("&Configuración de e-mails"), kUtilidades,
                     [] { frmConfiguraMail().Entrar(); });
    comandos::Agrega(util, QStringLiteral("mnuPRemotos"), QStringLiteral("&Puestos remotos"), kUtilidades,
                     [] { mdUtilidades::Puestos_Remotos(); });
    comandos::Agrega(util, QStringLiteral("mnuImporta"), QStringLiteral("&Importar datos y tablas desde ficheros excel"),
                     kUtilidades, [] { mdUtilidades::Importa_Datos(); });
    comandos::Agrega(util, QStringLiteral("mnuRestaura"), QStringLiteral("&Restaurar Copia de Seguridad"), kUtilidades,
                     [] { mdUtilidades::Restaura_Copia(); });
    comandos::Agrega(util, QStringLiteral("mnuCompacta"), QStringLiteral("Compactación de &bases de datos"),
                     kUtilidades, [] { MDIPrinc().Compacta_Bases(); });
    comandos::Agrega(util, QStringLiteral("mnuProgSql"), QStringLiteral("&Programación SQL"), kUtilidades,
                     [] { frmSQL().Entrar(); });
    comandos::Agrega(util, QStringLiteral("mnuAsist"), QStringLiteral("&Asistente de Garvendo"), kUtilidades,
                     [] { frmAsistente().Entrar(true); });
    comandos::Agrega(util, QStringLiteral("mnuEjecuta"), QStringLiteral("&Ejecutar al inicio"), kUtilidades,
                     [] { frmEjecuta().Entrar(); });
    // Divides the entries above from the phone list, notes and small tools below.
    MenuConfSeparador(util, QStringLiteral("mnuGuiAsist"));
    comandos::Agrega(util, QStringLiteral("mnuListTel"), QStringLiteral("Listín Telefónico"), kUtilidades,
                     [] { frmTelefonos().Entrar(); });
    comandos::Agrega(util, QStringLiteral("mnuNotas"), QStringLiteral("&Anotaciones"), kUtilidades,
                     [] { frmLibreta().Entrar(); });
    comandos::Agrega(util, QStringLiteral("mnuBloc"), QStringLiteral("&Bloc de Notas"), kUtilidades,
                     [] { mdUtilidades::Bloc_Notas(); });
    comandos::Agrega(util, QStringLiteral("mnuCalc"), QStringLiteral("&Calculadora"), kUtilidades,
                     [] { mdUtilidades::Calculadora(); });
}

// Fills the help menu. Its entries pass position 0, which neither of the other menus uses, and
// that keeps them out of both groups.
void Ayuda(QMenuBar* bar) {
    // Never hidden, whatever the profile.
    QMenu* ayuda = bar->addMenu(QStringLiteral("&Ayuda"));
    ayuda->setObjectName(QStringLiteral("mnuAyuda"));
    comandos::Agrega(ayuda, QStringLiteral("mnuCont"), QStringLiteral("&Contenido"), 0,
                     [] { mdUtilidades::Contenido(); });
    // Names and captions cross over here: "mnuContenido" is the tips entry, while the one
    // captioned Contenido is "mnuCont". Code that looks up an entry by name must follow the name,
    // not the caption.
    comandos::Agrega(ayuda, QStringLiteral("mnuContenido"), QStringLiteral("C&onsejos"), 0, [] { frmCon().Show(); });
    comandos::Agrega(ayuda, QStringLiteral("mnuAcercaDe"), QStringLiteral("A&cerca De"), 0,
                     [] { frmAcercaDe().ShowModal(); });
}

}  // namespace mdMenus
