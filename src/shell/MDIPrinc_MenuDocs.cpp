/*
 * Fills the main window's menu bar with three menus: sales and repairs, purchases, and cash and
 * banks. Each of the three functions appends one menu to the bar it is given and adds items from
 * top to bottom, so the order of the calls is the order on screen. Document items carry a
 * contract, which mdDiseno runs on the click; the other items call their window straight from a
 * lambda. The code keeps no state of its own, and the window accessors run at the click, not while
 * the menu is built.
 */
#include "shell/MDIPrinc_Menus.h"

#include "common/frmCor.h"
#include "flows/frmFactSer.h"
#include "flows/frmIFacSer.h"
#include "pos/frmConfTicket.h"
#include "settings/frmSeries.h"
#include "money/LocRecibos.h"
#include "money/frmIRecSer.h"
#include "money/frmRec.h"
#include "money/frmRecSer.h"
#include "platform/ui/Dialogs.h"
#include "money/frmArqueo.h"
#include "money/frmCierre2.h"
#include "money/frmFPago.h"
#include "money/frmLocMovs.h"
#include "money/frmMovimientos.h"
#include "shell/Comandos.h"
#include "shell/mdDiseno.h"
#include "shell/mdDiseno_Contratos.h"

#include <QAction>
#include <QDate>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace mdMenus {

namespace {

using mdDiseno::ContratoDocumento;
using mdDiseno::ContratoLocalizador;
using mdDiseno::ContratoNuevo;

// A document item: runs its contract when its window is part of the
// program; until then it is shown disabled.
QAction* MenuDocItem(QMenu* menu, const QString& name, const QString& caption, int posicion,
                     const ContratoDocumento& contrato, int tecla = 0) {
    // Availability is asked once, while the menu is being built, so an item does not switch
    // between the two forms later. The lambda copies the contract because the callers pass a
    // temporary that is gone when their statement ends; a capture by reference would dangle by the
    // time of the click.
    QAction* item = mdDiseno::Contrato_Disponible(contrato)
                        ? comandos::Agrega(menu, name, caption, posicion,
                                           [contrato] { mdDiseno::Ejecuta_Contrato(contrato); })
                        : comandos::Pendiente(menu, name, caption, posicion);
    // The key is set on both forms of the item, and Qt does not fire the shortcut of a disabled
    // action. Zero, the default, means no shortcut.
    if (tecla) item->setShortcut(QKeySequence(tecla));
    return item;
}

// Qt gives a new separator no object name; naming it lets the line be looked up by name like any
// item.
void MenuDocSeparador(QMenu* menu, const QString& name) {
    QAction* s = menu->addSeparator();
    s->setObjectName(name);
}

}  // namespace

// Builds six blocks split by named separators: repairs, quotes, delivery notes, tickets, invoices
// and receipts, every item with profile position 1. F6, F11, F12, F8 and F9 are taken here, F2 in
// Caja, F5 and F7 in Ficheros_Generales. A key given to two enabled actions of one window is
// ambiguous in Qt and triggers neither. Run it once per bar, since a second call appends a second
// menu with the same names and keys.
void Ventas(QMenuBar* bar) {
    QMenu* m = bar->addMenu(QStringLiteral("&Ventas y Reparaciones"));
    m->setObjectName(QStringLiteral("mnuVentas"));
    const QString reps = QStringLiteral("Orden de reparación");
    MenuDocItem(m, QStringLiteral("mnuReps"), QStringLiteral("&Órdenes de Reparación"), 1,
                ContratoNuevo(QStringLiteral("Reps"), 1, reps), Qt::Key_F6);
    MenuDocItem(m, QStringLiteral("mnuLocReps"), QStringLiteral("&Localizar Órdenes de reparación"), 1,
                ContratoLocalizador(QStringLiteral("Reps"), 1, reps, QStringLiteral("Localización de órdenes de reparación")));
    // The item mnugesestaoca in the used-vehicles submenu passes the same table and title, so both
    // open the name editor on one shared list.
    comandos::Agrega(m, QStringLiteral("mnuGestEsts"), QStringLiteral("&Gestión de estados de reparación"), 1,
                     [] { frmCor().Entrar(QStringLiteral("Estado"), QStringLiteral("Gestión de Estados")); });
    MenuDocSeparador(m, QStringLiteral("mnuGuiPes"));
    // This contract is given 0 while the locator below is given 1, though both name Pres. The two
    // numbers are set independently, so do not copy one over the other when editing the pair.
    MenuDocItem(m, QStringLiteral("mnuPresups"), QStringLiteral("&Presupuestos"), 1,
                ContratoNuevo(QStringLiteral("Pres"), 0, QStringLiteral("Presupuestos")), Qt::Key_F11);
    MenuDocItem(m, QStringLiteral("mnuLocPres"), QStringLiteral("Lo&calizar Presupuestos"), 1,
                ContratoLocalizador(QStringLiteral("Pres"), 1, QStringLiteral("Presupuestos"),
                                    QStringLiteral("Localización de Presupuestos")));
    MenuDocSeparador(m, QStringLiteral("mnuGuiReps"));
    MenuDocItem(m, QStringLiteral("mnuAlbs"), QStringLiteral("&Albaranes o Notas de Entrega"), 1,
                ContratoNuevo(QStringLiteral("Alb"), 1, QStringLiteral("Albaranes")), Qt::Key_F12);
    MenuDocItem(m, QStringLiteral("mnuLocAlbs"), QStringLiteral("Loca&lizar Albaranes"), 1,
                ContratoLocalizador(QStringLiteral("Alb"), 1, QStringLiteral("Albaranes"),
                                    QStringLiteral("Localización de Albaranes")));
    MenuDocSeparador(m, QStringLiteral("mnugñlasjfd"));
    MenuDocItem(m, QStringLiteral("mnuTickets"), QStringLiteral("&Tickets"), 1,
                ContratoNuevo(QStringLiteral("Ticket"), 1, QStringLiteral("Tickets o Facturas Simplificadas")),
                Qt::Key_F8);
    // The closing false sets the locator contract's optional last argument, which the other
    // locators in these menus leave at its default.
    MenuDocItem(m, QStringLiteral("mnuLocTickets"), QStringLiteral("Lo&calizar Tickets"), 1,
                ContratoLocalizador(QStringLiteral("Ticket"), 1, QStringLiteral("Tickets"),
                                    QStringLiteral("Localización de Tickets o F. Simpl."), false));
    MenuDocSeparador(m, QStringLiteral("mnuguioasndf"));
    MenuDocItem(m, QStringLiteral("mnuFac"), QStringLiteral("&Facturas"), 1,
                ContratoNuevo(QStringLiteral("Fact"), 1, QStringLiteral("Facturas")), Qt::Key_F9);
    MenuDocItem(m, QStringLiteral("mnuLocFact"), QStringLiteral("Locali&zar Facturas"), 1,
                ContratoLocalizador(QStringLiteral("Fact"), 1, QStringLiteral("Facturas"),
                                    QStringLiteral("Localización de Facturas")));
    // Invoicing run (frmFactSer.Entrar with 1) and series printing (frmIFacSer).
    comandos::Agrega(m, QStringLiteral("mnuPasFac"), QStringLiteral("A&grupar en Facturas"), 1,
                     [] { frmFactSer().Entrar(1); });
    comandos::Agrega(m, QStringLiteral("mnuIFacSer"), QStringLiteral("Impresión de documentos en &serie"), 1, [] {
        // A named local lives until the lambda returns, so it spans the Show call. An unnamed
        // temporary would be destroyed at the end of its own statement, before the window opens.
        ui::WaitCursor wait;
        frmIFacSer().Show();
    });
    MenuDocSeparador(m, QStringLiteral("mnuGuiRec"));
    // Receipts: frmRec (Actualiza True, ID_Actual -1), frmLocRecs, frmRecSer, frmIRecSer.
    comandos::Agrega(m, QStringLiteral("mnuRecs"), QStringLiteral("&Recibos"), 1, [] { frmRec().Nuevo(); });
    comandos::Agrega(m, QStringLiteral("mnuLocRecs"), QStringLiteral("Localizar R&ecibos"), 1,
                     [] { frmLocRecs().Show(); });
    comandos::Agrega(m, QStringLiteral("mnuAgRec"), QStringLiteral("Agrupar en Reci&bos"), 1, [] {
        ui::WaitCursor wait;
        frmRecSer().Show();
    });
    comandos::Agrega(m, QStringLiteral("mnuIRecSer"), QStringLiteral("Impresi&ón de recibos en Serie"), 1,
                     [] { frmIRecSer().Show(); });
}

// Follows the pattern of Ventas with position 2 on every item and no shortcuts. The invoicing run
// at the end shares frmFactSer with the sales menu; only the argument, -1 here and 1 there, tells
// the two items apart.
void Compras(QMenuBar* bar) {
    QMenu* m = bar->addMenu(QStringLiteral("&Compras"));
    m->setObjectName(QStringLiteral("mnuCompras"));
    MenuDocItem(m, QStringLiteral("mnuPeds"), QStringLiteral("&Pedidos"), 2,
                ContratoNuevo(QStringLiteral("Peds"), 0, QStringLiteral("Pedidos")));
    MenuDocItem(m, QStringLiteral("mnuLocPeds"), QStringLiteral("Localización de p&edidos"), 2,
                ContratoLocalizador(QStringLiteral("Peds"), -1, QStringLiteral("Pedidos"),
                                    QStringLiteral("Localización de pedidos")));
    MenuDocSeparador(m, QStringLiteral("mnuGuiPeds"));
    MenuDocItem(m, QStringLiteral("mnuAlbsCompra"), QStringLiteral("&Albaranes de compra"), 2,
                ContratoNuevo(QStringLiteral("ACompra"), -1, QStringLiteral("Albaranes de Compra")));
    MenuDocItem(m, QStringLiteral("mnuLocAlbsCompras"), QStringLiteral("L&ocalización de albaranes de compras"), 2,
                ContratoLocalizador(QStringLiteral("ACompra"), -1, QStringLiteral("Albaranes de compra"),
                                    QStringLiteral("Localización de albaranes de compra")));
    MenuDocSeparador(m, QStringLiteral("mnuGuiFactCom"));
    MenuDocItem(m, QStringLiteral("mnuControlAbars"), QStringLiteral("Facturas de Co&mpra"), 2,
                ContratoNuevo(QStringLiteral("Compras"), -1, QStringLiteral("Facturas de compra")));
    MenuDocItem(m, QStringLiteral("mnuLocCompras"), QStringLiteral("&Localización de facturas de compra"), 2,
                ContratoLocalizador(QStringLiteral("Compras"), -1, QStringLiteral("Compras"),
                                    QStringLiteral("Localización de Compras")));
    // Purchase invoicing run: frmFactSer.Entrar with -1.
    comandos::Agrega(m, QStringLiteral("mnuAgFacCom"), QStringLiteral("Agrupar en &Facturas de compra"), 2,
                     [] { frmFactSer().Entrar(-1); });
}

// Uses no contracts: each item calls its window directly. The cash drawer item has profile
// position 3 and the others 4, so a new item has to choose between the two.
void Caja(QMenuBar* bar) {
    QMenu* m = bar->addMenu(QStringLiteral("C&aja y bancos"));
    m->setObjectName(QStringLiteral("mnuCajaBan"));
    // The default series is read inside the lambda, at each click, so the drawer call gets the
    // series in force then and not the one at start-up.
    QAction* cajon = comandos::Agrega(m, QStringLiteral("mnuAbrCajon"), QStringLiteral("&Abrir cajón"), 3,
                                      [] { frmConfTicket().Abre_Cajon(frmSeries().Serie_Defecto()); });
    cajon->setShortcut(QKeySequence(Qt::Key_F2));
    comandos::Agrega(m, QStringLiteral("mnuCierre"), QStringLiteral("&Cierre caja"), 4, [] { frmCierre2().Entrar(); });
    MenuDocSeparador(m, QStringLiteral("mnuGuiCierre"));
    // The year is also worked out at the click. A program started in December 2024 and still
    // running on 2 January 2025 passes 2025; a value computed while building the menu would still
    // be 2024.
    comandos::Agrega(m, QStringLiteral("mnuMovimientos"), QStringLiteral("&Movimientos"), 4,
                     [] { frmMovimientos().Entrar(-1, QDate::currentDate().year()); });
    comandos::Agrega(m, QStringLiteral("mnuLocMovs"), QStringLiteral("&Localización de movimientos"), 4,
                     [] { frmLocMovs().Entrar(); });
    MenuDocSeparador(m, QStringLiteral("mnuGuiGesBan"));
    comandos::Agrega(m, QStringLiteral("mnuGestBan"), QStringLiteral("&Gestión de bancos"), 4,
                     [] { frmCor().Entrar(QStringLiteral("Bancos"), QStringLiteral("Gestión de Bancos")); });
    comandos::Agrega(m, QStringLiteral("mnuSalAct"), QStringLiteral("&Saldos actuales"), 4,
                     [] { frmArqueo().Entrar(); });
    comandos::Agrega(m, QStringLiteral("mnuGestFPago"), QStringLiteral("Gestión de &formas de pago"), 4,
                     [] { frmFPago().Entrar(); });
}

}  // namespace mdMenus
