#include "shell/mdDiseno.h"
#include "utilities/frmConfiguraMail.h"
#include "shell/MDIPrinc_Utilidades.h"
#include "shell/mdDiseno_Contratos.h"
#include "shell/mdDiseno_Submenus.h"
#include "shell/frmLocVendedores.h"
#include "shell/frmVendedores.h"

#include "catalogue/frmArts.h"
#include "catalogue/frmLocArts.h"
#include "reports/frmDec347.h"
#include "reports/frmInfImp.h"
#include "common/frmCor.h"
#include "flows/frmFactSer.h"
#include "money/LocRecibos.h"
#include "money/frmRec.h"
#include "money/frmCierre2.h"
#include "money/frmFPago.h"
#include "money/frmLocMovs.h"
#include "money/frmMovimientos.h"
#include "parties/frmClientes.h"
#include "parties/frmLocClientes.h"
#include "parties/frmLocProveedores.h"
#include "parties/frmProvs.h"
#include "platform/files/Paths.h"
#include "pos/frmConfTicket.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "settings/ConfiguraImpuestos.h"
#include "settings/frmConfGral.h"
#include "settings/frmContadores.h"
#include "settings/frmMonedas.h"
#include "settings/frmSeries.h"
#include "workshop/frmLocAparatos.h"
#include "shell/Comandos.h"
#include "shell/frmAcercaDe.h"
#include "utilities/frmAsistente.h"
#include "utilities/frmCon.h"
#include "utilities/frmLibreta.h"
#include "utilities/frmTelefonos.h"
#include "workshop/frmAgenda.h"
#include "workshop/frmGestEstados.h"

#include <QDate>
#include <QHash>
#include <functional>

namespace mdDiseno {

namespace {

struct OpcionDiseno {
    int posicion = 0;
    // Empty while the command's window is not part of the program.
    std::function<void()> accion;
    // A document code: available with the document windows.
    bool documento = false;
};

void DisenoManual() {
    // The manual of the program folder, opened with its associated program.
    shell::Open(files::Join(files::ProgramFolder(), QStringLiteral("Manual.pdf")));
}

QHash<int, OpcionDiseno> CreaTablaOpciones() {
    QHash<int, OpcionDiseno> t;
    auto doc = [&t](int codigo, int posicion) {
        OpcionDiseno o;
        o.posicion = posicion;
        o.documento = true;
        o.accion = [codigo] {
            ContratoDocumento c;
            if (Contrato_Opcion(codigo, c)) Ejecuta_Contrato(c);
        };
        t.insert(codigo, o);
    };
    auto cmd = [&t](int codigo, int posicion, std::function<void()> accion) {
        t.insert(codigo, OpcionDiseno{posicion, std::move(accion), false});
    };
    // Codes whose window is still to come: kept with their position so the
    // tile shows where it belongs, disabled.
    auto espera = [&t](std::initializer_list<int> codigos, int posicion) {
        for (int c : codigos) t.insert(c, OpcionDiseno{posicion, {}, false});
    };
    // Codes that open a submenu popup: available while one of its items is.
    auto submenu = [&t](std::initializer_list<int> codigos, int posicion) {
        for (int c : codigos) t.insert(c, OpcionDiseno{posicion, [c] { Ejecuta_Submenu(c); }, false});
    };

    // Sales and repairs (position 1).
    for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26}) doc(c, 1);
    cmd(18, 1, [] { frmGestEstados().Entrar(); });
    cmd(27, 1, [] { frmRec().Nuevo(); });
    cmd(28, 1, [] { frmLocRecs().Show(); });
    submenu({29, 30}, 1);       // "Agrupar en ...", "Impresión en serie de ..."
    // Purchases (position 2).
    for (int c : {31, 32, 33, 34, 35, 36}) doc(c, 2);
    cmd(37, 2, [] { frmFactSer().Entrar(-1); });

    // Articles and suppliers (position 5).
    auto nuevoArticulo = [] {
        ui::WaitCursor wait;
        frmArts().iMision = 1;
        frmArts().Show();
    };
    cmd(9, 5, nuevoArticulo);
    cmd(38, 5, nuevoArticulo);
    auto localizaArticulos = [] { frmLocArts().Entrar(QStringLiteral("Concepto"), 0); };
    cmd(10, 5, localizaArticulos);
    cmd(39, 5, localizaArticulos);
    submenu({40}, 5);           // "Artículos - Otros"
    cmd(47, 5, [] { frmProvs().Nuevo(); });
    cmd(48, 5, [] { frmLocProveedores().Entrar(QStringLiteral("Proveedor"), 0); });
    submenu({49}, 5);           // "Proveedores - Deudas"

    // Clients and vehicles (position 6).
    auto nuevoCliente = [] {
        ui::WaitCursor wait;
        frmClientes().codigo.clear();
        frmClientes().Show();
    };
    cmd(11, 6, nuevoCliente);
    cmd(44, 6, nuevoCliente);
    auto localizaClientes = [] { frmLocClientes().Entrar(QStringLiteral("Nombre"), 0); };
    cmd(12, 6, localizaClientes);
    cmd(45, 6, localizaClientes);
    // The vehicle locator, modal.
    cmd(13, 6, [] { frmLocAparatos().Gestiona(); });
    cmd(41, 6, [] { frmLocAparatos().Gestiona(); });
    submenu({43, 46}, 6);       // "Vehículos - Otros", "Clientes - Deudas"
    submenu({42}, 8);           // "Gestión de flotas": fleet maintenance is administration

    // Cash drawer (3) and cash and banks (4).
    for (int c : {14, 53}) cmd(c, 3, [] { frmConfTicket().Abre_Cajon(frmSeries().Serie_Defecto()); });
    cmd(15, 4, [] { frmCierre2().Entrar(); });
    cmd(54, 4, [] { frmCierre2().Entrar(); });
    cmd(55, 4, [] { frmMovimientos().Entrar(-1, QDate::currentDate().year()); });
    cmd(56, 4, [] { frmLocMovs().Entrar(); });
    cmd(58, 4, [] { frmFPago().Entrar(); });
    cmd(57, 4, [] { frmCor().Entrar(QStringLiteral("Bancos"), QStringLiteral("Gestión de Bancos")); });

    // Technicians (position 8).
    cmd(50, 8, [] { frmVendedores().Nuevo(); });
    cmd(51, 8, [] { frmLocVendedores().Entrar(QStringLiteral("Nombre"), 0); });
    submenu({52}, 8);           // "Tipos de mano de obra"

    // Reports (position 7).
    submenu({59, 60, 61, 62}, 7);  // "Listados", "Estadísticas", "Inventarios", "Beneficios"
    cmd(63, 7, [] { frmInfImp().Abre(); });
    cmd(64, 7, [] { frmDec347().Entrar(); });

    // Settings (position 8).
    cmd(65, 8, [] { frmConfGral().Show(); });
    cmd(66, 8, [] { frmSeries().Entrar(); });
    cmd(67, 8, [] { frmContadores().Show(); });
    submenu({68}, 8);           // "Configuración de Impresiones"
    cmd(69, 8, [] { Configura_Impuestos(); });   // rate editor or tax assistant, by country
    cmd(70, 8, [] {
        ui::WaitCursor wait;
        frmMonedas().Show();
    });
    cmd(71, 8, [] { frmConfiguraMail().Entrar(); });
    submenu({73, 74}, 8);       // "Personalizar", "Configuraciones - Otros"

    // Utilities (position 9).
    submenu({75, 78}, 9);       // "E-Mails", "Seguridad"
    cmd(76, 9, [] { frmAgenda().Entrar(); });
    cmd(77, 9, [] {
        // The data-import program, when the program folder holds it.
        if (!shell::ProgramPath(QStringLiteral("Dimeral.exe")).isEmpty())
            shell::StartProgram(QStringLiteral("Dimeral.exe"));
    });
    cmd(79, 9, [] { frmAsistente().Entrar(true); });   // whatever its start-up setting says
    cmd(81, 9, [] { frmLibreta().Entrar(); });
    cmd(82, 9, [] { frmTelefonos().Entrar(); });
    // The desktop's calculator and editor, as their menu items: a missing
    // program is said.
    cmd(80, 9, mdUtilidades::Calculadora);
    cmd(83, 9, mdUtilidades::Bloc_Notas);

    // Help: open to everyone.
    cmd(84, 0, DisenoManual);
    cmd(85, 0, [] { frmCon().Show(); });
    cmd(86, 0, [] { frmAcercaDe().ShowModal(); });
    return t;
}

const QHash<int, OpcionDiseno>& TablaOpciones() {
    static const QHash<int, OpcionDiseno> tabla = CreaTablaOpciones();
    return tabla;
}

}  // namespace

int Posicion_Opcion(int codigo) {
    if (Es_Codigo_Submenu(codigo)) return Posicion_Submenu(codigo);
    const auto it = TablaOpciones().constFind(codigo);
    return it == TablaOpciones().constEnd() ? 0 : it->posicion;
}

bool Opcion_Disponible(int codigo) {
    if (Es_Submenu(codigo) || Es_Codigo_Submenu(codigo)) return Submenu_Disponible(codigo);
    const auto it = TablaOpciones().constFind(codigo);
    if (it == TablaOpciones().constEnd() || !it->accion) return false;
    if (!it->documento) return true;
    ContratoDocumento c;
    return Contrato_Opcion(codigo, c) && Contrato_Disponible(c);
}

void Ejecuta_Opcion(int codigo) {
    if (!Opcion_Disponible(codigo)) return;
    if (Es_Codigo_Submenu(codigo)) {
        comandos::Ejecuta(Posicion_Submenu(codigo), [codigo] { Ejecuta_Submenu(codigo); });
        return;
    }
    const OpcionDiseno& o = TablaOpciones().value(codigo);
    comandos::Ejecuta(o.posicion, o.accion);
}

}  // namespace mdDiseno
