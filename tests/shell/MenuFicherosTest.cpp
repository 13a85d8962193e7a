// The general-files and reports menus: every item in its place with its
// profile position, the items whose windows exist open them with their
// contracts, the others are shown disabled.
#include "ArranqueFixture.h"

#include "common/Basico_Sesion.h"
#include "common/frmCor.h"
#include "catalogue/frmLocArts.h"
#include "parties/frmLocClientes.h"
#include "parties/frmLocProveedores.h"
#include "platform/ui/Dialogs.h"
#include "shell/Comandos.h"
#include "shell/MDIPrinc_Menus.h"
#include "shell/frmLocVendedores.h"
#include "shell/frmVendedores.h"
#include "usedvehicles/frmGestModelos.h"
#include "usedvehicles/frmHistorialVehiculos.h"
#include "usedvehicles/frmLocVehiculos.h"
#include "usedvehicles/frmVehiculos.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <memory>

using namespace ui;

namespace {

// Builds the general-files and reports menus on a bare menu bar, without the main window, and
// works them through their actions. Item finds an action by its object name, trigger runs it as a
// click would, and the test then reads the order, mission, caption or buttons of the shared window
// that it opened. Those windows stay open between triggers unless a test closes them, so several
// tests also check that an item changes a window already showing. The profile, a global, decides
// whether the technicians' items open anything.
class MenuFicheros : public Arranque {
protected:
    void SetUp() override {
        Arranque::SetUp();
        // A new bar for each test; the general files are added before the reports, which sets the
        // order of the two top menus.
        bar_ = std::make_unique<QMenuBar>();
        mdMenus::Ficheros_Generales(bar_.get());
        mdMenus::Informes(bar_.get());
    }
    void TearDown() override {
        // The used-vehicle locator, history and model windows are not in this list: the test that
        // opens them closes each one itself.
        for (ui::Form* f : std::initializer_list<ui::Form*>{&frmCor(), &frmVendedores(), &frmLocVendedores(),
                                                            &frmLocProveedores(), &frmLocClientes(), &frmLocArts(),
                                                            &frmVehiculos()})
            if (f->IsLoaded()) f->Close();
        bar_.reset();
        Basico::Perfil_Actual.clear();
        Arranque::TearDown();
    }
    // A missing name is reported and comes back as null. The table loop skips it; the other
    // callers use the result at once, so the name they give must exist.
    QAction* Item(const char* name) {
        QAction* a = bar_->findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Owns the menus and the actions beneath them, so a pointer from Item is good only until
    // TearDown resets it.
    std::unique_ptr<QMenuBar> bar_;
};

TEST_F(MenuFicheros, ItemsCarryTheirCaptionsPositionsAndState) {
    struct Case { const char* name; const char* caption; int posicion; bool activo; };
    // Captions are compared whole, with the & that marks the keyboard letter and the double space
    // in the certificates' item. The object name is the key because captions repeat: mnuListReps
    // and mnuEstRepsEf read the same but have positions 8 and 7. Only mnuEstRepsSinCoste is
    // expected disabled.
    const Case cases[] = {
        {"mnuFichGen", "&Ficheros generales", 0, true},
        {"mnuAltaArts", "Al&ta de Artículos", 5, true},
        {"mnuLocArts", "&Localización de Artículos", 5, true},
        {"mnuGestMarc", "Gestión de &Marcas", 5, true},
        {"mnuAltCli", "&Alta de Clientes", 6, true},
        {"mnuTiposC", "&Gestión de Tipos de clientes", 6, true},
        {"mnuAltaProvs", "&Alta de Proveedores", 5, true},
        {"mnuDeudProvs", "&Deudas a proveedores", 5, true},
        {"mnuGestAp", "&Localización y Gestión de Vehículos", 6, true},
        {"mnuHistorialApa", "&Historial de reparaciones", 6, true},
        {"mnucerti", "&Certificados", 6, true},
        {"mnuloccerti", "&Localización de  Certificados", 6, true},
        {"mnualtavehioca", "A&lta de Vehículos", 0, true},
        {"mnulocvehioca", "Localización de Vehículos", 0, true},
        {"mnuhistoveoca", "Historial de Vehículos", 0, true},
        {"mnugesmo", "Gestión de Modelos", 0, true},
        {"mnucombu", "Gestión de combustibles", 0, true},
        {"mnuRevsAvis", "&Ver avisos de revisiones e ITV's", 8, true},
        {"mnuAltTecn", "&Alta de Técnicos", 8, true},
        {"mnuLocTecn", "Localización de &Técnicos", 8, true},
        {"mnuMObra", "&Alta de tipos de mano de &Obra", 8, true},
        {"mnuListados", "&Informes", 7, true},
        {"mnuClisNombs", "Orden por &Nombres", 7, true},
        {"mnuListaOrdNoms", "Orden por &Nombres", 7, true},
        {"mnuListTecOrdProv", "Orden por &Provincia", 7, true},
        {"mnuEstComProv", "&Estadísticas de Facturas de compras", 7, true},
        {"mnuListReps", "Estadísticas de &reparaciones efectuadas", 8, true},
        {"mnuEstRepsEf", "Estadísticas de &reparaciones efectuadas", 7, true},
        {"mnuBenCompras", "Según las &compras realizadas", 7, true},
        {"mnuBenCoste", "Según los &precios de coste", 7, true},
        {"mnuEstArtsVends", "Estadísticas de &artículos vendidos", 7, true},
        {"mnuTecEsthr", "&Estadísticas de horas de mano de obra realizadas", 8, true},
        {"mnuFactMens", "&Mano de obra mensual", 7, true},
        {"mnuEstHorMObra", "Estadísticas de &horas de mano de obra", 7, true},
        {"mnuEstRepsSinCoste", "Estadísticas de reparaciones sin &coste", 7, false},
        {"mnuOrdVal", "Orden por &Valor Total", 7, true},
        {"mnuActPrecs", "&Actualización automática de precios", 5, true},
        {"mnudecla", "Declaración de operaciones con terceros (347)", 7, true},
        {"mnuImpRep", "Impuestos Repercutidos y Soportados", 7, true},
    };
    for (const Case& c : cases) {
        QAction* a = Item(c.name);
        if (!a) continue;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(comandos::Posicion(a), c.posicion) << c.name;
        EXPECT_EQ(a->isEnabled(), c.activo) << c.name;
    }
    EXPECT_EQ(Item("mnuAltaArts")->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(Item("mnuAltCli")->shortcut(), QKeySequence(Qt::Key_F7));
    // The menus in the bar's order, and the size of the long submenus.
    EXPECT_EQ(bar_->actions().size(), 2);
    // Counts direct entries: a separator counts as one, and so does a submenu whatever it holds.
    // Adding or removing a separator therefore changes these numbers too.
    auto entradas = [&](const char* name) { return bar_->findChild<QMenu*>(name)->actions().size(); };
    EXPECT_EQ(entradas("mnuArticulos"), 10);   // 13 with the histories
    EXPECT_EQ(entradas("mnuAparatos"), 7);     // 9 with the histories
    EXPECT_EQ(entradas("mnuvehiculosocasion"), 15);
    EXPECT_EQ(entradas("mnuLists"), 4);
    EXPECT_EQ(entradas("mnuEstArts"), 11);
    EXPECT_EQ(entradas("mnuEstadisticas"), 6);
}

TEST_F(MenuFicheros, NameTableItemsOpenTheEditorOnTheirTable) {
    struct Case { const char* item; const char* tabla; const char* titulo; };
    const Case cases[] = {
        {"mnuGestUbi", "Ubicacion", "Gestión de Ubicaciones"},
        {"mnuGestMar", "MarcaV", "Gestión de marcas de vehículos"},
        {"mnumarcasveoca", "MarcaV", "Gestión de marcas de vehículos"},
        {"mnugesestaoca", "Estado", "Gestión de Estados"},
        {"mnuextras", "Extras_Pred", "Gestión de Extras"},
        {"mnucarro", "Carroceria", "Gestión de Carrocerías"},
    };
    // The editor is one shared window and is not closed between cases, so each item must switch it
    // to its own table and title even when another table is showing. Two items lead to MarcaV, one
    // for the workshop's vehicles and one among the used ones, and both must give the same title.
    for (const Case& c : cases) {
        Item(c.item)->trigger();
        EXPECT_EQ(frmCor().Nom_Field, c.tabla) << c.item;
        EXPECT_EQ(frmCor().Caption(), QString::fromUtf8(c.titulo)) << c.item;
        EXPECT_TRUE(frmCor().IsVisible());
    }
}

TEST_F(MenuFicheros, TheNewUsedVehicleItemOpensTheRecordOnANewVehicle) {
    Item("mnualtavehioca")->trigger();
    ASSERT_TRUE(frmVehiculos().IsVisible());
    // -1 is the number of a vehicle that has no record yet, while its reference is already filled
    // in on opening.
    EXPECT_EQ(frmVehiculos().ID_Vehiculo(), -1);
    EXPECT_FALSE(frmVehiculos().Ctl<QLineEdit>("txtReferencia")->text().isEmpty());
}

TEST_F(MenuFicheros, TheUsedVehicleItemsOpenTheLocatorTheHistoryAndTheModels) {
    Item("mnulocvehioca")->trigger();
    ASSERT_TRUE(frmLocVehiculos().IsVisible());
    // The menu opens this locator with mission 1, whereas the technicians', customers', suppliers'
    // and articles' locators get 0 from theirs.
    EXPECT_EQ(frmLocVehiculos().Mision, 1);
    EXPECT_TRUE(frmLocVehiculos().Ctl<QWidget>("cmdOK")->isHidden());
    // Closed here because TearDown does not cover this window; the same goes for the next two.
    frmLocVehiculos().Close();
    Item("mnuhistoveoca")->trigger();
    EXPECT_TRUE(frmHistorialVehiculos().IsVisible());
    frmHistorialVehiculos().Close();
    Item("mnugesmo")->trigger();
    EXPECT_TRUE(frmGestModelos().IsVisible());
    frmGestModelos().Close();
}

TEST_F(MenuFicheros, TechniciansItemsOpenTheRecordAndTheLocator) {
    // The only technician is 004, so the next code offered for a new one must be 005.
    Ejecuta("INSERT INTO Vendedores (Codigo, Nombre) VALUES ('004', 'Luis')");
    // The eighth digit is 0, and 8 is also the profile position of both items triggered below.
    Basico::Perfil_Actual = "1111111011";   // no administration: nothing opens
    Item("mnuAltTecn")->trigger();
    Item("mnuLocTecn")->trigger();
    EXPECT_FALSE(frmVendedores().IsLoaded());
    EXPECT_FALSE(frmLocVendedores().IsLoaded());
    Basico::Perfil_Actual.clear();

    Item("mnuAltTecn")->trigger();
    ASSERT_TRUE(frmVendedores().IsVisible());
    EXPECT_FALSE(frmVendedores().Modo_Modificar());
    // The highest code plus one, written with three digits: 004 gives 005.
    EXPECT_EQ(frmVendedores().Texto(0), "005");

    // From change mode, the item empties the window in place in new mode.
    frmVendedores().Abre("004", false);
    // Must hold before going on: otherwise finding new mode after the trigger would prove nothing.
    ASSERT_TRUE(frmVendedores().Modo_Modificar());
    Item("mnuAltTecn")->trigger();
    EXPECT_FALSE(frmVendedores().Modo_Modificar());
    EXPECT_EQ(frmVendedores().Texto(2), "");
    // Command6 must be showing once the window is back in new mode.
    EXPECT_FALSE(frmVendedores().Ctl<QPushButton>("Command6")->isHidden());

    Item("mnuLocTecn")->trigger();
    EXPECT_EQ(frmLocVendedores().Orden, "Nombre");
    EXPECT_EQ(frmLocVendedores().iMision, 0);
    EXPECT_TRUE(frmLocVendedores().IsVisible());
    // The reports' list by province: the same locator, its buttons kept.
    Item("mnuListTecOrdProv")->trigger();
    EXPECT_EQ(frmLocVendedores().Orden, "Provincia");
    EXPECT_FALSE(frmLocVendedores().Ctl<QPushButton>("command2")->isHidden());
    EXPECT_FALSE(frmLocVendedores().Ctl<QPushButton>("Command3")->isHidden());
}

TEST_F(MenuFicheros, ReportListsOpenTheLocatorsSortedWithoutDeleteAndOpen) {
    // A report list uses mission 0 like the plain locator, so the order and the hidden buttons are
    // what set it apart.
    Item("mnuCliOrdPob")->trigger();
    EXPECT_TRUE(frmLocClientes().IsVisible());
    EXPECT_EQ(frmLocClientes().Orden, "Población");
    EXPECT_EQ(frmLocClientes().iMision, 0);
    EXPECT_TRUE(frmLocClientes().Ctl<QPushButton>("Command2")->isHidden());
    Item("mnuOrdCods")->trigger();
    EXPECT_TRUE(frmLocArts().IsVisible());
    EXPECT_EQ(frmLocArts().Orden, "CBarras");
    EXPECT_EQ(frmLocArts().iMision, 0);
    // The customers' locator is still open, sorted by Población; the item of the files menu must
    // put it back to Nombre.
    Item("mnuLocCli")->trigger();
    EXPECT_EQ(frmLocClientes().Orden, "Nombre");
}

TEST_F(MenuFicheros, SupplierListsHideDeleteAndOpen) {
    // Opened first from the files menu, where delete is showing, so that the report item after it
    // has to hide the button on a window already open.
    Item("mnuLocProvs")->trigger();
    EXPECT_FALSE(frmLocProveedores().Ctl<QPushButton>("command2")->isHidden());
    Item("mnuProvOrdPob")->trigger();
    EXPECT_EQ(frmLocProveedores().Orden, "Población");
    EXPECT_EQ(frmLocProveedores().iMision, 0);
    EXPECT_TRUE(frmLocProveedores().Ctl<QPushButton>("command2")->isHidden());
    EXPECT_TRUE(frmLocProveedores().Ctl<QPushButton>("Command3")->isHidden());
    // Whatever its object name suggests, this item works on the suppliers' locator, whose order by
    // name is called Proveedor.
    Item("mnuClisNombs")->trigger();
    EXPECT_EQ(frmLocProveedores().Orden, "Proveedor");
}

}  // namespace
