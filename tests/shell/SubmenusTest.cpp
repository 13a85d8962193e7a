// The submenus of the modern bar: the popup with its bands, the tiles that
// open it, nested submenus, the item codes with their positions, and what is
// live and what waits for its window.
#include "ArranqueFixture.h"

#include "catalogue/frmLocArts.h"
#include "catalogue/frmSubFam.h"
#include "common/Basico_Perfil.h"
#include "common/frmCor.h"
#include "common/frmRuta.h"
#include "data/frmDir.h"
#include "parties/frmLocClientes.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "shell/MDIPrinc.h"
#include "shell/frmDiseno.h"
#include "shell/frmPassword.h"
#include "shell/frmSubM.h"
#include "shell/mdDiseno.h"
#include "shell/mdDiseno_Submenus.h"
#include "workshop/frmHistorialRepu.h"
#include "workshop/frmObra.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using namespace ui;

namespace {

class Submenus : public Arranque {
protected:
    void SetUp() override {
        Arranque::SetUp();
        MDIPrinc().Muestra();
        Dialogs::ClearShown();
    }
    void TearDown() override {
        Basico::Perfil_Actual.clear();
        shell::ClearRequests();
        for (Form* f : {static_cast<Form*>(&frmCor()), static_cast<Form*>(&frmSubFam()),
                        static_cast<Form*>(&frmObra()), static_cast<Form*>(&frmLocArts()),
                        static_cast<Form*>(&frmLocClientes()), static_cast<Form*>(&frmHistorialRepu()),
                        static_cast<Form*>(&frmPassword()), static_cast<Form*>(&frmSubM())})
            if (f->IsLoaded()) f->Close();
        Arranque::TearDown();
    }
    static void Pulsa(QWidget* w, QEvent::Type type) {
        QMouseEvent e(type, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void Clic(QWidget* w) {
        Pulsa(w, QEvent::MouseButtonPress);
        Pulsa(w, QEvent::MouseButtonRelease);
    }
    // The next popup: checks its heading and clicks the band (or its text)
    // of the item with that text.
    static void Elige(const QString& encabezado, const QString& item, const char* parte = "lblMenu") {
        Dialogs::QueueModal([=](Form& f) {
            EXPECT_EQ(f.Name(), "frmSubM");
            EXPECT_EQ(f.Caption(), encabezado);
            for (int i = 1; i <= mdDiseno::Num_Opciones_Menu; ++i) {
                if (mdDiseno::Opciones_Menu[i].Texto != item) continue;
                QLabel* w = f.Ctl<QLabel>(QString("%1_%2").arg(parte).arg(i));
                ASSERT_NE(w, nullptr);
                Clic(w);
                return;
            }
            ADD_FAILURE() << "no item " << item.toStdString() << " in " << encabezado.toStdString();
        });
    }
    // The texts of the bands of the next popup, disabled ones marked "~";
    // the popup is closed without a choice.
    static void Lee_Bandas(QStringList& bandas) {
        Dialogs::QueueModal([&bandas](Form& f) {
            for (int i = 1; QLabel* t = f.Ctl<QLabel>(QString("lblMenu_%1").arg(i)); ++i)
                bandas << t->text() + (t->isEnabled() ? "" : "~");
        });
    }
    static QLabel* Boton(int codigo) { return MDIPrinc().Ctl<QLabel>(QString("pctBoton_%1").arg(codigo)); }
    static QStringList Modales() {
        QStringList out;
        for (const ShownMessage& m : Dialogs::Shown())
            if (m.kind == "modal") out << m.prompt;
        return out;
    }
};

QColor FondoDe(QWidget* w) { return w->palette().color(QPalette::Window); }

// A picture of the popup for looking at it, when a folder is named.
void FotoSubM(Form& f, const char* nombre) {
    const QImage imagen = f.Widget()->window()->grab().toImage();
    EXPECT_FALSE(imagen.isNull());
    if (qEnvironmentVariableIsSet("GARVENDO_SCREENSHOTS"))
        imagen.save(QDir(qEnvironmentVariable("GARVENDO_SCREENSHOTS")).filePath(nombre));
}

TEST_F(Submenus, PopupShowsOneBandPerItemInAlternateColoursAndReturnsTheCodeClicked) {
    frmSubM().Encabezado = "Prueba";
    mdDiseno::Borra_Opciones();
    mdDiseno::Anade_Opcion("Marcas", 1006);
    mdDiseno::Anade_Opcion("Sin orden", 1018);   // a code with no command
    mdDiseno::Anade_Opcion("Marcas de vehículos", 1015);
    ASSERT_EQ(mdDiseno::Num_Opciones_Menu, 3);
    Dialogs::QueueModal([](Form& f) {
        EXPECT_EQ(f.Caption(), "Prueba");
        FotoSubM(f, "submenu.png");
        const int colores[] = {0xFFC0C0, 0xE0E0E0, 0xFFC0C0};
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i);
            QLabel* banda = f.Ctl<QLabel>(QString("pctMenu_%1").arg(i));
            QLabel* texto = f.Ctl<QLabel>(QString("lblMenu_%1").arg(i));
            QLabel* hoja = f.Ctl<QLabel>(QString("pctHoja_%1").arg(i));
            ASSERT_TRUE(banda && texto && hoja);
            EXPECT_EQ(FondoDe(banda), VbColor(colores[i - 1]));
            EXPECT_EQ(FondoDe(texto), VbColor(colores[i - 1]));
            EXPECT_EQ(banda->geometry(), QRect(twips(120), twips(120 + 1035 * (i - 1)), twips(6855), twips(975)));
            EXPECT_EQ(texto->y(), banda->y() + twips(240));
            EXPECT_EQ(hoja->y(), banda->y() + twips(120));
            EXPECT_FALSE(hoja->pixmap().isNull());
            const QString codigo = QString::number(mdDiseno::Opciones_Menu[i].Codigo);
            EXPECT_EQ(banda->property("Tag").toString(), codigo);
            EXPECT_EQ(texto->property("Tag").toString(), codigo);
        }
        EXPECT_EQ(f.Ctl<QLabel>("lblMenu_2")->text(), "Sin orden");
        EXPECT_EQ(f.Ctl<QLabel>("pctMenu_4"), nullptr);
        EXPECT_EQ(f.Ctl<QLabel>("Picture1")->height(), twips(120 + 3 * 1035 + 50));
        // The band of an item that cannot run is greyed and not chosen.
        EXPECT_FALSE(f.Ctl<QLabel>("pctMenu_2")->isEnabled());
        frmSubM().Elige(2);
        EXPECT_TRUE(f.IsVisible());
        Clic(f.Ctl<QLabel>("pctHoja_3"));   // the sheet picture chooses as the band does
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(mdDiseno::Elige_Opcion(), 1015);

    // Closed without a choice: -1, even after a choice; one item makes one pale blue band.
    frmSubM().Encabezado = "Configuraciones - Otros";
    mdDiseno::Borra_Opciones();
    EXPECT_EQ(frmSubM().iSeleccion, -1);
    mdDiseno::Anade_Opcion("Password general", 1092);
    Dialogs::QueueModal([](Form& f) {
        EXPECT_EQ(FondoDe(f.Ctl<QLabel>("pctMenu_1")), VbColor(0xFFC0C0));
        EXPECT_EQ(f.Ctl<QLabel>("Picture1")->height(), twips(120 + 1035 + 50));
    });
    EXPECT_EQ(mdDiseno::Elige_Opcion(), -1);
    EXPECT_FALSE(frmPassword().IsLoaded());
}

TEST_F(Submenus, ATileOpensItsSubmenuAndTheItemChosenActs) {
    // Through the modern bar, as a user presses the tiles.
    MDIPrinc().Muestra_Seccion(4);
    Elige("Artículos - Otros", "Familias y subfamilias");
    Clic(Boton(40));
    EXPECT_TRUE(frmSubFam().IsVisible());

    Elige("Vehículos - Otros", "Marcas de vehículos", "pctMenu");
    Clic(Boton(43));
    ASSERT_TRUE(frmCor().IsVisible());
    EXPECT_EQ(frmCor().Nom_Field, "MarcaV");
    EXPECT_EQ(frmCor().Caption(), "Gestión de marcas de vehículos");

    Elige("Tipos de mano de obra", "Alta");
    Clic(Boton(52));
    ASSERT_TRUE(frmObra().IsVisible());
    EXPECT_EQ(frmObra().ID_Actual, -1);

    // The classic picture of code 40 opens the same submenu.
    frmCor().Close();
    Elige("Artículos - Otros", "Ubicaciones");
    Clic(MDIPrinc().Picture2()->findChild<QLabel*>("pctMenuP_22"));
    ASSERT_TRUE(frmCor().IsVisible());
    EXPECT_EQ(frmCor().Nom_Field, "Ubicacion");
    EXPECT_EQ(frmCor().Caption(), "Gestión de Ubicaciones");
    EXPECT_TRUE(Dialogs::ScriptConsumed());
}

TEST_F(Submenus, NestedSubmenusEndInTheInnermostItemAndClosingOneEndsTheChain) {
    Elige("Listados", "Listado Artículos");
    Elige("Artículos - Listados", "Orden por códigos");
    mdDiseno::Ejecuta_Opcion(59);
    ASSERT_TRUE(frmLocArts().IsVisible());
    EXPECT_EQ(frmLocArts().Orden, "CBarras");
    EXPECT_EQ(frmLocArts().iMision, 0);
    EXPECT_TRUE(frmLocArts().Ctl<QPushButton>("Command3")->isHidden());

    Elige("Vehículos - Otros", "Historiales de vehículos");
    Elige("Vehículos - Historiales", "Historial de repuestos");
    mdDiseno::Ejecuta_Opcion(43);
    EXPECT_TRUE(frmHistorialRepu().IsVisible());

    Elige("Listados", "Listado Clientes");
    QStringList bandas;
    Lee_Bandas(bandas);   // the inner popup closed without a choice
    mdDiseno::Ejecuta_Opcion(59);
    EXPECT_EQ(bandas, QStringList({"Orden por nombres", "Orden por población", "Orden por provincia"}));
    EXPECT_FALSE(frmLocClientes().IsLoaded());
    EXPECT_EQ(Modales(), QStringList({"frmSubM", "frmSubM", "frmSubM", "frmSubM", "frmSubM", "frmSubM"}));
}

TEST_F(Submenus, ItemsWaitingForTheirWindowsAreGreyedAndTilesWithNothingLiveStayDisabled) {
    struct Case { int codigo; bool disponible; };
    const Case tiles[] = {
        {40, true},   {43, true},   {52, true},   {59, true},  {60, true},  {62, true},  {73, true},
        {74, true},   {78, true},   {29, true},   {30, true},  {42, true},  {68, true},  {46, true},
        {49, true},   {61, true},   {75, true},
    };
    for (const Case& c : tiles) {
        EXPECT_EQ(mdDiseno::Opcion_Disponible(c.codigo), c.disponible) << c.codigo;
        ASSERT_NE(Boton(c.codigo), nullptr) << c.codigo;
        EXPECT_EQ(Boton(c.codigo)->isEnabled(), c.disponible) << c.codigo;
    }
    // A nested submenu with nothing live is greyed in its parent.
    QStringList bandas;
    Lee_Bandas(bandas);
    mdDiseno::Ejecuta_Opcion(40);
    EXPECT_EQ(bandas, QStringList({"Familias y subfamilias", "Marcas", "Ubicaciones", "Artículos bajo mínimos",
                                   "Actualización de precios", "Historiales"}));
    bandas.clear();
    Lee_Bandas(bandas);
    mdDiseno::Ejecuta_Opcion(73);
    EXPECT_EQ(bandas, QStringList({"Fondo de escritorio", "Preguntas y alertas", "Diseño de menús"}));

    // Codes without an action, and codes whose window is still to come, do nothing.
    Dialogs::ClearShown();
    for (int codigo : {1000, 1018, 1095, 1096, 1097, 1098, 1099, 1103, 2000}) {
        EXPECT_FALSE(mdDiseno::Opcion_Disponible(codigo)) << codigo;
        mdDiseno::Ejecuta_Opcion(codigo);
    }
    EXPECT_TRUE(Dialogs::Shown().isEmpty()) << Mensajes().join(" | ").toStdString();
}

TEST_F(Submenus, ItemCodesAreCheckedUnderThePositionOfTheirMenuItems) {
    struct Case { std::initializer_list<int> codigos; int posicion; const char* what; };
    const Case cases[] = {
        {{1001, 1002, 1003, 1004}, 1, "invoicing and receipt runs"},
        {{1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1085, 1086}, 5, "articles and suppliers"},
        {{1014, 1015, 1016, 1017, 1087, 1088, 1089, 1090, 1083, 1084}, 6, "clients and vehicles"},
        {{1019, 1023, 1033, 1034, 1040, 1055, 1046, 1054, 1056, 1058, 1059, 1060, 1091, 1094}, 7, "reports"},
        {{1061, 1062, 1063, 1072, 1073, 1076, 1077, 1078, 1081, 1082, 1092, 1093}, 8, "administration"},
        {{1079, 1080, 1100, 1101, 1102}, 9, "utilities"},
        {{1018, 1095, 1103}, 0, "no command"},
    };
    for (const Case& c : cases)
        for (int codigo : c.codigos) EXPECT_EQ(mdDiseno::Posicion_Opcion(codigo), c.posicion) << c.what << " " << codigo;

    // Reports refused: neither the tile's popup nor an item code reached another way acts.
    Basico::Perfil_Actual = "1111110111";
    mdDiseno::Ejecuta_Opcion(59);
    mdDiseno::Ejecuta_Opcion(1023);
    EXPECT_TRUE(Dialogs::Shown().isEmpty());
    EXPECT_FALSE(frmLocArts().IsLoaded());
    // Administration refused: the design chooser and the password stay shut.
    Basico::Perfil_Actual = "1111111011";
    mdDiseno::Ejecuta_Opcion(1093);
    mdDiseno::Ejecuta_Opcion(1092);
    EXPECT_TRUE(Dialogs::Shown().isEmpty());
    EXPECT_FALSE(frmPassword().IsLoaded());
    // Allowed again: the same codes act.
    Basico::Perfil_Actual = "1111111111";
    mdDiseno::Ejecuta_Opcion(1092);
    EXPECT_TRUE(frmPassword().IsVisible());
}

TEST_F(Submenus, SettingsAndSecurityItemsRunTheMenusOwnEntries) {
    // The design chooser: its choice is stored for the next start.
    ASSERT_FALSE(QFile::exists(PathOf("conf_diseno.ini")));
    Elige("Personalizar", "Diseño de menús");
    Dialogs::QueueModal([](Form& f) {
        EXPECT_EQ(f.Name(), "frmDiseno");
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    mdDiseno::Ejecuta_Opcion(73);
    EXPECT_TRUE(QFile::exists(PathOf("conf_diseno.ini")));
    EXPECT_EQ(FrmDiseno::Lee_Diseno(), 1);

    Dialogs::ClearShown();
    mdDiseno::Ejecuta_Opcion(1082);   // remembered questions, modal
    mdDiseno::Ejecuta_Opcion(1081);   // the picture chooser, cancelled
    EXPECT_EQ(Modales(), QStringList({"frmConfPregs", "frmRuta2"}));
    EXPECT_FALSE(QFile::exists(PathOf("Fondo.ini")));

    // Backup and restore with the folder choice cancelled: nothing written or started.
    for (int codigo : {1079, 1080}) {
        Dialogs::QueueModal([](Form&) { frmDir().Cancel(); });
        mdDiseno::Ejecuta_Opcion(codigo);
    }
    EXPECT_FALSE(QFile::exists(PathOf("CopSec.ini")));
    EXPECT_TRUE(shell::Requests().isEmpty());
    EXPECT_TRUE(Dialogs::ScriptConsumed());
}

}  // namespace
