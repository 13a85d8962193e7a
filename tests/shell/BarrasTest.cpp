// The main window's command surface: the dispatcher's codes with their
// profile positions and document contracts, the modern and classic bars,
// what a profile hides, the menu design and the output choice.
#include "ArranqueFixture.h"

#include "common/Basico_Perfil.h"
#include "common/Basico_Sesion.h"
#include "common/frmCor.h"
#include "catalogue/frmLocArts.h"
#include "parties/frmClientes.h"
#include "parties/frmLocClientes.h"
#include "parties/frmLocProveedores.h"
#include "workshop/frmLocAparatos.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/shell/Shell.h"
#include "platform/ui/AfterPaint.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmConfGral.h"
#include "settings/frmMonedas.h"
#include "settings/frmSeries.h"
#include "shell/MDIPrinc.h"
#include "shell/frmAcceso.h"
#include "shell/frmDiseno.h"
#include "shell/frmSelImpresora.h"
#include "shell/mdDibujos.h"
#include "shell/mdDiseno.h"
#include "shell/mdDiseno_Contratos.h"
#include "usedvehicles/frmLocVehiculos.h"
#include "usedvehicles/frmVehiculos.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetricsF>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

using namespace ui;

namespace {

// Adds to the start fixture a controlled search path for desktop programs, a way to reopen the
// main window under another profile, and short cuts to the controls of both bars. The forms are
// program-wide objects, so whatever a test opens has to be closed here or the next test would find
// it loaded.
class Barras : public Arranque {
protected:
    void SetUp() override {
        Arranque::SetUp();
        // Saved before Programas_Escritorio changes the variable; that helper also builds its
        // longer path from this copy.
        camino_ = qgetenv("PATH");
        Programas_Escritorio(true);
    }
    void TearDown() override {
        qputenv("PATH", camino_);
        // Closing the main window here means that the base TearDown finds it unloaded and queues
        // no second answer.
        Cierra();
        // The fixed width and the current profile are static state and would otherwise carry over
        // into the next test.
        FrmDiseno::Fija_Ancho_Pantalla(0);
        Basico::Perfil_Actual.clear();
        shell::ClearRequests();
        // The casts give the list one element type, since each accessor returns a different form
        // class.
        for (Form* f : {static_cast<Form*>(&frmCor()), static_cast<Form*>(&frmConfGral()),
                        static_cast<Form*>(&frmSeries()), static_cast<Form*>(&frmMonedas()),
                        static_cast<Form*>(&frmLocProveedores()), static_cast<Form*>(&frmLocArts()),
                        static_cast<Form*>(&frmLocClientes()), static_cast<Form*>(&frmLocAparatos())})
            if (f->IsLoaded()) f->Close();
        Arranque::TearDown();
    }
    void Cierra() {
        // Leaves before queueing anything: an answer that no dialog takes would wait for the next
        // question of the test.
        if (!MDIPrinc().IsLoaded()) return;
        Dialogs::QueueAnswer(vbYes);
        MDIPrinc().Close();
        // The closed window's deferred deletions run now, so that a following Muestra does not
        // meet the old widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Starts the main window with a profile, as the login does.
    void Abre(const QString& perfil) {
        // The order matters. The old window goes first, so a test can call this several times; the
        // session is reset before the profile is set, so the reset cannot undo it; and the profile
        // is in place before the window is built and its options are shown.
        Cierra();
        Basico::Reinicia_Sesion();
        Basico::Perfil_Actual = perfil;
        MDIPrinc().Muestra();
        MDIPrinc().Muestra_Opciones();
    }
    // The desktop's calculator and editor as stand-ins on a search path of
    // their own, or a search path without them.
    void Programas_Escritorio(bool presentes) {
        // The second folder is created but left empty, and becomes the whole search path, so that
        // a desktop really having these programs gives the same result as one without them.
        const QString carpeta = PathOf(presentes ? "escritorio" : "vacio");
        QDir().mkpath(carpeta);
        if (presentes) {
            for (const char* nombre : {"gnome-calculator", "gedit"}) {
                QFile f(carpeta + "/" + nombre);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("#!/bin/sh\nexit 0\n");
                f.close();
                // A search of the path passes over files that are not executable, so the owner's
                // execute bit is what makes these two count as installed.
                f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
        }
        // Found first when present; alone when they must be missing.
        qputenv("PATH", presentes ? carpeta.toLocal8Bit() + ":" + camino_ : carpeta.toLocal8Bit());
    }
    // The PATH the test began with, kept as raw bytes so that it is put back exactly.
    QByteArray camino_;
    // Modern buttons carry their command code in the name: code 57 is pctBoton_57. A code without
    // a button gives null, which the test of the whole bar relies on for 72 and 87.
    static QLabel* Boton(int codigo) { return MDIPrinc().Ctl<QLabel>(QString("pctBoton_%1").arg(codigo)); }
    static QLabel* Control(const QString& name) { return MDIPrinc().Ctl<QLabel>(name); }
    // Searches the classic bar alone, whose container is Picture2; Control looks through the main
    // window's controls by name instead.
    static QWidget* Caja(const char* name) { return MDIPrinc().Picture2()->findChild<QWidget*>(name); }
    // A menu is tried first, then a single item. For a menu the visibility of its menuAction
    // counts, because the popup widget itself is hidden whenever it is not dropped down. An
    // unknown name records a failure, so a misspelt name cannot pass under EXPECT_FALSE.
    static bool Oculta(const char* name) {
        QMenuBar* bar = MDIPrinc().MainWindow()->menuBar();
        if (auto* m = bar->findChild<QMenu*>(name)) return !m->menuAction()->isVisible();
        if (auto* a = bar->findChild<QAction*>(name)) return !a->isVisible();
        ADD_FAILURE() << "no menu item " << name;
        return false;
    }
    // Sends the event straight to the widget and returns when it has been handled, so the effect
    // can be checked on the next line. It also reaches widgets that are not on screen. A press
    // reports the left button as held; a release names it as the button that changed, with none
    // held any more.
    static void Pulsa(QWidget* w, QEvent::Type type) {
        QMouseEvent e(type, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // A picture of the window for looking at it, when a folder is named.
    static void Foto(Form& f, const char* nombre) {
        const QImage imagen = f.Widget()->window()->grab().toImage();
        EXPECT_FALSE(imagen.isNull());
        if (qEnvironmentVariableIsSet("GARVENDO_SCREENSHOTS"))
            imagen.save(QDir(qEnvironmentVariable("GARVENDO_SCREENSHOTS")).filePath(nombre));
    }
    // Both halves are needed: the press changes the picture, and the release runs the command.
    static void Clic(QWidget* w) {
        Pulsa(w, QEvent::MouseButtonPress);
        Pulsa(w, QEvent::MouseButtonRelease);
    }
};

// ---- Dispatcher ----

TEST_F(Barras, EveryCodeCarriesItsProfilePosition) {
    // The position is the 1-based place in the profile text whose digit allows or refuses the
    // command; 0 means that no digit is consulted. With "1110111101", code 57 looks at position 4,
    // finds "0" and is refused, while code 65 looks at position 8 and is allowed.
    struct Case { std::initializer_list<int> codigos; int posicion; const char* what; };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}, 1, "sales"},
        {{31, 32, 33, 34, 35, 36, 37}, 2, "purchases"},
        {{14, 53}, 3, "the cash drawer"},
        {{15, 54, 55, 56, 57, 58}, 4, "cash and banks"},
        {{9, 10, 38, 39, 40}, 5, "articles"},
        {{47, 48, 49}, 5, "suppliers follow the articles"},
        {{11, 12, 13, 41, 43, 44, 45, 46}, 6, "clients and vehicles"},
        {{42}, 8, "fleet maintenance is administration"},
        {{59, 60, 61, 62, 63, 64}, 7, "reports"},
        {{50, 51, 52, 65, 66, 67, 68, 69, 70, 71, 73, 74}, 8, "administration"},
        {{75, 76, 77, 78, 79, 80, 81, 82, 83}, 9, "utilities"},
        {{84, 85, 86}, 0, "help is open to everyone"},
    };
    // The lists hold 85 codes between them, 1 to 86 without 72, each of them once. A new code has
    // to be added to one of them to be covered.
    for (const Case& c : cases)
        for (int codigo : c.codigos) EXPECT_EQ(mdDiseno::Posicion_Opcion(codigo), c.posicion) << c.what << " " << codigo;
}

// Checks that a document command is described by data: whether it starts a new document or opens
// the locator, for which type, under which titles, and whether something is closed beforehand.
// Codes that reach the same document from two places must give the same description.
TEST_F(Barras, DocumentCodesGoThroughOneContractEachPairAlike) {
    struct Case { int codigo; bool nuevo; const char* tipo; int corrector; const char* titulo; const char* futuro; bool cierra; };
    const Case cases[] = {
        {1, true, "Reps", 1, "Orden de reparación", "", true},
        {2, false, "Reps", 1, "Localización de órdenes de reparación", "Orden de reparación", true},
        {3, true, "Fact", 1, "Facturas", "", true},
        {4, false, "Fact", 1, "Localización de Facturas", "Facturas", true},
        {5, true, "Pres", 0, "Presupuestos", "", true},
        {6, false, "Pres", 1, "Localización de Presupuestos", "Presupuestos", true},
        {7, true, "Ticket", 1, "Tickets o F. Simpl.", "", true},
        {8, false, "Ticket", 1, "Localización de Tickets", "Tickets o F. Simpl.", false},
        {21, true, "Alb", 1, "Albaranes", "", true},
        {22, false, "Alb", 1, "Localización de Albaranes", "Albaranes", true},
        {31, true, "Compras", -1, "Facturas de compra", "", true},
        {32, false, "Compras", -1, "Localización de Compras", "Compras", true},
        {33, true, "ACompra", -1, "Albaranes de Compra", "", true},
        {34, false, "ACompra", -1, "Localización de albaranes de compra", "Albaranes de compra", true},
        {35, true, "Peds", 0, "Pedidos", "", true},
        {36, false, "Peds", -1, "Localización de pedidos", "Pedidos", true},
    };
    // Maps a code to its partner, so 1 and 16 are both held against the row of code 1. A code
    // missing from the map, such as 21, falls back to itself and is merely checked twice.
    const QMap<int, int> pares{{1, 16}, {2, 17}, {3, 19}, {4, 20}, {5, 23}, {6, 24}, {7, 25}, {8, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codigo);
        for (int codigo : {c.codigo, pares.value(c.codigo, c.codigo)}) {
            // Declared anew for each code, so that a field left over from the previous call cannot
            // make a comparison pass.
            mdDiseno::ContratoDocumento k;
            ASSERT_TRUE(mdDiseno::Contrato_Opcion(codigo, k));
            EXPECT_EQ(k.nuevo, c.nuevo);
            EXPECT_EQ(k.tipo, c.tipo);
            EXPECT_EQ(k.corrector, c.corrector);
            EXPECT_EQ(k.titulo, QString::fromUtf8(c.titulo));
            if (!c.nuevo) EXPECT_EQ(k.futuroTitulo, QString::fromUtf8(c.futuro));
            EXPECT_EQ(k.cierraAntes, c.cierra);
        }
    }
    mdDiseno::ContratoDocumento k;
    // Having a command is not the same as having a contract: 57 opens the banks table and 37 is an
    // available command, yet neither is a document code. 0 and 72 have no command at all.
    for (int otro : {0, 9, 18, 27, 37, 57, 72}) EXPECT_FALSE(mdDiseno::Contrato_Opcion(otro, k)) << otro;
    // New documents open in the editor, the listed ones in the document locator.
    for (int nuevo : {1, 3, 5, 7, 16, 19, 21, 23, 25, 31, 33, 35}) EXPECT_TRUE(mdDiseno::Opcion_Disponible(nuevo)) << nuevo;
    // With the list above this makes 24 codes, the same ones as in the contract test's table: its
    // 16 rows and the 8 partners.
    for (int lista : {2, 4, 6, 8, 17, 20, 22, 24, 26, 32, 34, 36}) EXPECT_TRUE(mdDiseno::Opcion_Disponible(lista)) << lista;
    EXPECT_TRUE(mdDiseno::Opcion_Disponible(37));   // the purchase invoicing run
}

TEST_F(Barras, CodesOpenTheirWindowsOnlyWhenTheProfileAllows) {
    // No profile is assigned yet, so nothing is refused until Perfil_Actual is set further down.
    MDIPrinc().Muestra();
    // Codes without a command do nothing.
    for (int codigo : {0, -1, 72, 87, 88, 1000, 1018}) {
        // Ejecuta_Opcion is called even so, because codes outside the range must be tolerated and
        // not just reported as unavailable.
        EXPECT_FALSE(mdDiseno::Opcion_Disponible(codigo)) << codigo;
        mdDiseno::Ejecuta_Opcion(codigo);
    }
    EXPECT_FALSE(frmCor().IsLoaded());

    mdDiseno::Ejecuta_Opcion(57);
    // frmCor serves several simple tables; Nom_Field tells which one the command asked for. It is
    // closed again below so that a later refusal can be seen by its staying unloaded.
    ASSERT_TRUE(frmCor().IsVisible());
    EXPECT_EQ(frmCor().Caption(), "Gestión de Bancos");
    EXPECT_EQ(frmCor().Nom_Field, "Bancos");
    frmCor().Close();
    mdDiseno::Ejecuta_Opcion(65);
    EXPECT_TRUE(frmConfGral().IsVisible());
    mdDiseno::Ejecuta_Opcion(66);
    EXPECT_TRUE(frmSeries().IsVisible());
    mdDiseno::Ejecuta_Opcion(70);
    EXPECT_TRUE(frmMonedas().IsVisible());
    mdDiseno::Ejecuta_Opcion(48);
    EXPECT_TRUE(frmLocProveedores().IsVisible());
    mdDiseno::Ejecuta_Opcion(39);
    ASSERT_TRUE(frmLocArts().IsVisible());
    // The order and the purpose are set by the command, not by the form, so they show that the
    // dispatcher prepared the locator as well as opening it.
    EXPECT_EQ(frmLocArts().Orden, "Concepto");
    EXPECT_EQ(frmLocArts().iMision, 0);
    mdDiseno::Ejecuta_Opcion(12);
    ASSERT_TRUE(frmLocClientes().IsVisible());
    EXPECT_EQ(frmLocClientes().Orden, "Nombre");
    // Modal windows: the vehicle locator, the about box, the tax settings
    // (the tax assistant for Spain).
    for (auto [codigo, ventana] : {std::pair{41, "frmLocAparatos"}, std::pair{86, "frmAcercaDe"},
                                   std::pair{69, "frmAsistImpu"}}) {
        // Cleared on each round so that entry 0 belongs to this code. A modal window is recorded
        // with its form name as the prompt, and value(0) yields an empty entry when nothing was
        // shown, so the test fails with a message and does not read past the end. Code 69 depends
        // on the country that SetUp wrote to ConfIni.ini.
        Dialogs::ClearShown();
        mdDiseno::Ejecuta_Opcion(codigo);
        EXPECT_EQ(Dialogs::Shown().value(0).prompt, ventana) << codigo << " " << Mensajes().join(" | ").toStdString();
    }

    shell::ClearRequests();
    mdDiseno::Ejecuta_Opcion(77);   // no Dimeral.exe: nothing
    EXPECT_TRUE(shell::Requests().isEmpty()) << shell::Requests().join(" | ").toStdString();
    mdDiseno::Ejecuta_Opcion(80);
    mdDiseno::Ejecuta_Opcion(83);
    mdDiseno::Ejecuta_Opcion(84);   // no manual: nothing opened
    QStringList pedidos = shell::Requests();
    // Four commands have run since the list was cleared, but 77 and 84 lack their files and add
    // nothing, so the two entries are 80 and 83 in that order.
    ASSERT_EQ(pedidos.size(), 2) << pedidos.join(" | ").toStdString();
    EXPECT_TRUE(pedidos[0].startsWith("start")) << pedidos[0].toStdString();
    EXPECT_TRUE(pedidos[1].startsWith("start")) << pedidos[1].toStdString();
    EXPECT_TRUE(pedidos[0].contains("gnome-calculator")) << pedidos[0].toStdString();
    EXPECT_TRUE(pedidos[1].contains("gedit")) << pedidos[1].toStdString();
    // Without them each says so in Spanish, as the menu items do.
    Programas_Escritorio(false);
    // The main window stays open across this change: the programs are looked up when the command
    // runs, not once at the start.
    shell::ClearRequests();
    Dialogs::ClearShown();
    mdDiseno::Ejecuta_Opcion(80);
    mdDiseno::Ejecuta_Opcion(83);
    EXPECT_TRUE(shell::Requests().isEmpty());
    ASSERT_EQ(Dialogs::Shown().size(), 2);
    EXPECT_EQ(Dialogs::Shown()[0].prompt, "No se encuentra la calculadora del escritorio.");
    EXPECT_EQ(Dialogs::Shown()[1].prompt, "No se encuentra el editor de textos (bloc de notas) del escritorio.");
    // An empty file is enough, since the command needs the manual to exist before it asks the
    // desktop to open it. The request then begins with "open", where programs are requested with
    // "start".
    QFile manual(PathOf("Manual.pdf"));
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.close();
    shell::ClearRequests();
    mdDiseno::Ejecuta_Opcion(84);
    ASSERT_EQ(shell::Requests().size(), 1);
    EXPECT_TRUE(shell::Requests()[0].startsWith("open")) << shell::Requests()[0].toStdString();
    EXPECT_TRUE(shell::Requests()[0].endsWith("Manual.pdf"));

    // A refused position: the command does nothing, whatever reached it.
    frmCor().Close();
    // Closed so that finding it visible further down proves that code 65 opened it again under the
    // new profile.
    frmConfGral().Close();
    // The profile is read at each command, so assigning it takes effect without rebuilding the
    // window. Position 4 is "0" here and position 8 is "1".
    Basico::Perfil_Actual = "1110111101";
    mdDiseno::Ejecuta_Opcion(57);   // cash and banks refused
    mdDiseno::Ejecuta_Opcion(65);   // administration allowed
    EXPECT_FALSE(frmCor().IsLoaded());
    EXPECT_TRUE(frmConfGral().IsVisible());
    shell::ClearRequests();
    // Position 9 is "0", which stops the calculator although it is missing from the path anyway;
    // the single request counted below is the manual, whose position 0 is not looked up in the
    // profile.
    Basico::Perfil_Actual = "1111111100";
    mdDiseno::Ejecuta_Opcion(80);   // utilities refused
    mdDiseno::Ejecuta_Opcion(84);   // help allowed
    EXPECT_EQ(shell::Requests().size(), 1);
}

// ---- Modern bar ----

TEST_F(Barras, ModernBarHasNineSectionsAnd85ButtonsNumberedByCode) {
    // Both bars are built whichever design is shown, so the modern buttons can be examined here
    // although the narrow test screen selects the classic design.
    MDIPrinc().Muestra();
    int botones = 0;
    // Runs one past the last code, 86, to show that numbering stops there. Of the 87 numbers
    // tried, 72 and 87 have no button, which leaves 85.
    for (int codigo = 1; codigo <= 87; ++codigo) {
        QLabel* b = Boton(codigo);
        if (codigo == 72 || codigo == 87) {
            EXPECT_EQ(b, nullptr) << codigo;
            continue;
        }
        ASSERT_NE(b, nullptr) << codigo;
        ++botones;
        // Tag: group-picture; the button is enabled exactly when its command can run.
        const QString tag = b->property("Tag").toString();
        EXPECT_FALSE(FrmMDIPrinc::Devuelve_Campo(tag, 1).isEmpty());
        EXPECT_FALSE(FrmMDIPrinc::Devuelve_Campo(tag, 2).isEmpty());
        EXPECT_EQ(b->isEnabled(), mdDiseno::Opcion_Disponible(codigo)) << codigo;
    }
    EXPECT_EQ(botones, 85);
    EXPECT_EQ(Boton(1)->property("Tag").toString(), "1-0");
    EXPECT_EQ(Boton(86)->property("Tag").toString(), "29-62");
    EXPECT_EQ(Boton(73)->property("Tag").toString(), "27-50");
    EXPECT_TRUE(Boton(57)->isEnabled());
    EXPECT_TRUE(Boton(1)->isEnabled());
    EXPECT_TRUE(Boton(2)->isEnabled());
    for (int s = 1; s <= 9; ++s) {
        QLabel* tab = Control(QString("lblMenu_%1").arg(s));
        ASSERT_NE(tab, nullptr);
        // A width of zero is how the bar removes a section, so a positive width stands for a
        // section that is present.
        EXPECT_GT(tab->width(), 0) << s;
    }
    // The section's caption with its blanks, narrowed on a screen too
    // narrow for all nine tabs (this one is 800 px wide).
    EXPECT_TRUE(Control("lblMenu_1")->text().contains("  Inicio  ")) << Control("lblMenu_1")->text().toStdString();
    EXPECT_TRUE(Control("lblMenu_1")->text().endsWith("\r\n"));
    // Section 1 selected: its groups and buttons show, the others' do not.
    EXPECT_TRUE(Boton(1)->isVisibleTo(MDIPrinc().MainWindow()) || !MDIPrinc().Diseno_Moderno());
    // isHidden looks at the widget's own flag and not at its parents, so it tells the selected
    // section apart even while the whole modern bar is hidden.
    EXPECT_FALSE(Boton(1)->isHidden());
    EXPECT_TRUE(Boton(16)->isHidden());
    // Codes 1 and 16 are partners for the same document in different sections, so exactly one of
    // the two buttons is showing before and after the change.
    MDIPrinc().Muestra_Seccion(2);
    EXPECT_TRUE(Boton(1)->isHidden());
    EXPECT_FALSE(Boton(16)->isHidden());
    EXPECT_FALSE(Control("lblFrame_8")->isHidden());
    EXPECT_TRUE(Control("lblFrame_1")->isHidden());
    EXPECT_TRUE(Control("pctMenu_1")->isHidden());
    EXPECT_FALSE(Control("pctMenu_2")->isHidden());
}

// Fields are counted from 1 and an empty one still counts: in "a--b" the second is empty and the
// third is "b". Number 0, or one past the last field, gives an empty text, so callers need not
// check the length.
TEST_F(Barras, FieldsOfADashedText) {
    struct Case { const char* texto; int n; const char* campo; };
    const Case cases[] = {
        {"7-15", 1, "7"}, {"7-15", 2, "15"}, {"7-15", 3, ""}, {"7", 1, "7"}, {"7", 2, ""},
        {"", 1, ""}, {"a--b", 2, ""}, {"a--b", 3, "b"}, {"7-15", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FrmMDIPrinc::Devuelve_Campo(c.texto, c.n), c.campo) << c.texto << " " << c.n;
}

TEST_F(Barras, AProfileTakesItsGroupsOutAndTheRestCloseUp) {
    Abre("0011111111");   // sales and purchases refused
    // A refused section keeps its tab but with no width. The next tab then begins where the first
    // one ends, because the two between them add nothing.
    EXPECT_EQ(Control("lblMenu_2")->width(), 0);
    EXPECT_EQ(Control("lblMenu_3")->width(), 0);
    EXPECT_EQ(Control("lblMenu_4")->x(), Control("lblMenu_1")->x() + Control("lblMenu_1")->width());
    // In "Inicio" the first group left is "Repuestos", at the first place.
    QLabel* repuestos = Control("lblFrame_5");
    // Positions are laid out in twips and compared in pixels, hence the conversion. 15 twips, one
    // pixel at 96 dpi, is both the left margin and the gap between groups.
    EXPECT_EQ(repuestos->x(), twips(15));
    EXPECT_FALSE(repuestos->isHidden());
    EXPECT_TRUE(Control("lblFrame_1")->isHidden());
    QLabel* clientes = Control("lblFrame_6");
    // The second group left follows the first one's right edge plus the gap, so no hole remains
    // where refused groups stood.
    EXPECT_EQ(clientes->x(), repuestos->x() + repuestos->width() + twips(15));
    for (int codigo : {1, 2, 3, 8}) EXPECT_TRUE(Boton(codigo)->isHidden()) << codigo;

    // Cash drawer refused, cash allowed: "Caja" holds the closing alone, at
    // the first place; the phone book leaves the utilities.
    Abre("1101111111");
    // Position 3 is "0" and position 4 is "1", so of the two buttons 14 goes and 15 stays. The
    // frame shrinks to that one button with 20 twips on either side.
    QLabel* caja = Control("lblFrame_7");
    EXPECT_TRUE(Boton(14)->isHidden());
    EXPECT_FALSE(Boton(15)->isHidden());
    EXPECT_EQ(Boton(15)->x(), caja->x() + twips(20));
    EXPECT_EQ(caja->width(), Boton(15)->width() + 2 * twips(20));
    MDIPrinc().Muestra_Seccion(8);
    // Posicion_Opcion gives code 82 position 9, which this profile allows, yet its button goes
    // along with the refused cash drawer. The bar therefore has a rule of its own here, and 83
    // moves up to follow 81.
    EXPECT_TRUE(Boton(82)->isHidden());
    EXPECT_FALSE(Boton(83)->isHidden());
    EXPECT_EQ(Boton(83)->x(), Boton(81)->x() + Boton(81)->width() + twips(20));
    // Suppliers go with the articles; fleet maintenance with administration.
    Abre("1111011011");
    // This profile has "0" at positions 5 and 8. Codes 41 and 42 sit in the same section but
    // depend on positions 6 and 8, so one stays while the other goes.
    MDIPrinc().Muestra_Seccion(4);
    EXPECT_TRUE(Control("lblFrame_19")->isHidden());
    EXPECT_TRUE(Control("lblFrame_22")->isHidden());
    EXPECT_TRUE(Control("lblFrame_23")->isHidden());   // technicians
    EXPECT_FALSE(Control("lblFrame_20")->isHidden());
    EXPECT_FALSE(Boton(41)->isHidden());
    EXPECT_TRUE(Boton(42)->isHidden());
    // Frame 19 is gone, so frame 20 takes over the left margin.
    EXPECT_EQ(Control("lblFrame_20")->x(), twips(15));
}

// A tile acts on the release, as a push button does. The press must change nothing but the
// picture.
TEST_F(Barras, PressingATileShowsItPressedAndTheReleaseRunsItsCommand) {
    MDIPrinc().Muestra();
    MDIPrinc().Muestra_Seccion(5);
    QLabel* bancos = Boton(57);
    ASSERT_NE(bancos, nullptr);
    // The cache key identifies the pixmap's contents. Getting the same key back after the release
    // means that the resting picture itself was restored; one painted afresh would look alike but
    // carry another key.
    const qint64 reposo = bancos->pixmap().cacheKey();
    Pulsa(bancos, QEvent::MouseButtonPress);
    EXPECT_NE(bancos->pixmap().cacheKey(), reposo);
    // Checked between press and release, the one moment that can show a command running too early.
    EXPECT_FALSE(frmCor().IsLoaded());
    Pulsa(bancos, QEvent::MouseButtonRelease);
    EXPECT_EQ(bancos->pixmap().cacheKey(), reposo);
    EXPECT_TRUE(frmCor().IsVisible());
    EXPECT_EQ(frmCor().Nom_Field, "Bancos");
}

// Every tile prints its caption in one size, whole, on one or two lines
// that each fit the tile; letters narrow rather than shrink.
TEST_F(Barras, TilesPrintTheirCaptionsInOneSizeOnTwoLinesAtMost) {
    // Of the 66 numbers from 0 to 65, four have no caption and are skipped; the count of 62 below
    // catches a caption that goes missing.
    int mosaicos = 0;
    QSet<int> tamanos;
    for (int i = 0; i <= 65; ++i) {
        const QString caption = mdDibujos::Texto_Mosaico(i);
        if (caption.isEmpty()) continue;
        ++mosaicos;
        const mdDibujos::Pie pie = mdDibujos::Pie_Mosaico(i);
        SCOPED_TRACE(caption.toStdString());
        // The set keeps distinct sizes, so one element at the end means one common size. pixelSize
        // returns -1 for a font set in points, so the lower limit at the end also requires sizes
        // given in pixels.
        tamanos << pie.fuente.pixelSize();
        ASSERT_GE(pie.lineas.size(), 1);
        EXPECT_LE(pie.lineas.size(), 2);
        // Joining the lines with a blank must give back the caption with its spaces tidied, so
        // wrapping may break between words but not cut, hyphenate or drop letters.
        EXPECT_EQ(pie.lineas.join(' '), caption.simplified());
        const QFontMetricsF fm(pie.fuente);
        // A line may take 53 pixels: the 57 used as the tile's width less 4 kept free.
        for (const QString& linea : pie.lineas) EXPECT_LE(fm.horizontalAdvance(linea), 57 - 4) << linea.toStdString();
    }
    EXPECT_EQ(mosaicos, 62);
    EXPECT_EQ(tamanos.size(), 1);
    // Read at a glance: not below the size of a narrowed table's text.
    for (int px : tamanos) EXPECT_GE(px, 10);
}

TEST_F(Barras, BothBarsAreBuiltQuickly) {
    MDIPrinc().Muestra();
    // The window reports the time itself, and the figure is printed even when the test passes, so
    // that a slow drift can be seen in the log before the limit is reached.
    const qint64 ms = MDIPrinc().Tiempo_Barras();
    std::printf("[ figures ] modern bar (85 tiles) and classic bar built in %lld ms\n", static_cast<long long>(ms));
    // Well under a second on a workstation; the margin is for a busy build machine.
    EXPECT_LT(ms, 1500);
}

// ---- Classic bar and the menus ----

TEST_F(Barras, ClassicPicturesHandTheirCodesToTheDispatcher) {
    // The index is the picture's number on the classic bar and the value is its command code:
    // picture 4 runs 21 and picture 27 runs 80. The two numberings differ, so a picture cannot be
    // matched to a command by its number.
    const int codigos[30] = {1, 2, 3, 4, 21, 22, 5, 6, 7, 8, 31, 32, 33, 34, 35,
                             36, 55, 56, 15, 14, 9, 10, 40, 11, 12, 13, 83, 80, 79, 76};
    for (int i = 0; i < 30; ++i) EXPECT_EQ(FrmMDIPrinc::Codigo_Boton_Clasico(i), codigos[i]) << i;
    // Numbers outside 0 to 29 give 0, a code that the dispatcher ignores.
    EXPECT_EQ(FrmMDIPrinc::Codigo_Boton_Clasico(-1), 0);
    EXPECT_EQ(FrmMDIPrinc::Codigo_Boton_Clasico(30), 0);

    MDIPrinc().Muestra();
    for (int i = 0; i < 30; ++i) {
        auto* b = MDIPrinc().Picture2()->findChild<QLabel*>(QString("pctMenuP_%1").arg(i));
        ASSERT_NE(b, nullptr) << i;
        // Picture and dispatcher must agree on what can run, as the modern buttons do.
        EXPECT_EQ(b->isEnabled(), mdDiseno::Opcion_Disponible(codigos[i])) << i;
    }
    EXPECT_EQ(MDIPrinc().Picture2()->findChild<QLabel*>("pctMenuP_4")->toolTip(), "Albaranes");
    EXPECT_TRUE(MDIPrinc().Picture2()->findChild<QLabel*>("pctMenuP_25")->toolTip().isEmpty());
    // The calculator picture runs code 80.
    shell::ClearRequests();
    // This pointer stays valid for the second click, since changing the search path does not
    // rebuild the bar.
    auto* calc = MDIPrinc().Picture2()->findChild<QLabel*>("pctMenuP_27");
    Clic(calc);
    ASSERT_EQ(shell::Requests().size(), 1);
    EXPECT_TRUE(shell::Requests()[0].startsWith("start"));
    EXPECT_TRUE(shell::Requests()[0].contains("gnome-calculator"));
    // Without a calculator the picture says so.
    Programas_Escritorio(false);
    // Emptied after the first click, so that the empty list below speaks for the second one.
    shell::ClearRequests();
    Dialogs::ClearShown();
    Clic(calc);
    EXPECT_TRUE(shell::Requests().isEmpty());
    EXPECT_EQ(Dialogs::LastPrompt(), "No se encuentra la calculadora del escritorio.");
}

TEST_F(Barras, TheUsedVehicleGroupOpensANewVehicleAndTheLocator) {
    MDIPrinc().Muestra();
    // A disabled widget drops mouse events, so the state is asserted first; otherwise a failure
    // would appear as a window that did not open.
    ASSERT_TRUE(Caja("Command5")->isEnabled());
    Clic(Caja("Command5"));
    ASSERT_TRUE(frmLocVehiculos().IsVisible());
    // The locator keeps its purpose in Mision, which the button has to set before the window is
    // used.
    EXPECT_EQ(frmLocVehiculos().Mision, 1);
    frmLocVehiculos().Close();
    ASSERT_TRUE(Caja("Command6")->isEnabled());
    Clic(Caja("Command6"));
    ASSERT_TRUE(frmVehiculos().IsVisible());
    // The id -1 marks a vehicle that is not stored yet, which tells the new entry from an existing
    // one being opened.
    EXPECT_EQ(frmVehiculos().ID_Vehiculo(), -1);
    frmVehiculos().Close();
}

TEST_F(Barras, TheClassicBarIsFittedToANarrowWindow) {
    MDIPrinc().Muestra();
    // The login's call for the used vehicle group is repeated here because it must respect the
    // fitting already done for the window's width.
    MDIPrinc().Muestra_Compraventa();
    QWidget* salida = Caja("Picture5");
    const int interior = twips(static_cast<int>(MDIPrinc().ScaleWidth()));
    // The whole test rests on there being too little room. The two figures add up to 15120 twips,
    // 1008 pixels at 96 dpi; on a wider window the groups would stay and the checks below would
    // not apply, so an ASSERT stops here.
    ASSERT_LT(interior, twips(11220 + 3900));   // the test screen is 800 pixels wide
    EXPECT_LE(salida->x() + salida->width(), interior);
    EXPECT_TRUE(Caja("pctUtils")->isHidden());
    EXPECT_TRUE(Caja("pctCV")->isHidden());   // no room: the login does not bring it back
    EXPECT_TRUE(Caja("pctBancos")->isHidden());
    // With the banks group hidden, the next box moves left by that group's width from its usual
    // place at 7200 twips, which closes the gap.
    EXPECT_EQ(Caja("pctFGen")->x(), twips(7200) - Caja("pctBancos")->width());
    EXPECT_FALSE(Caja("pctVentas")->isHidden());
}

TEST_F(Barras, DocumentMenusOfferEveryKindAndWaitForTheirWindows) {
    MDIPrinc().Muestra();
    QMenuBar* bar = MDIPrinc().MainWindow()->menuBar();
    // Turns a menu into a list that can be compared at once: "-" for a separator, and a "~" after
    // the text of a disabled item. As the expected lists contain no "~", they also state that each
    // item is enabled. The ampersands are part of the text and mark the access keys.
    auto items = [bar](const char* menu) {
        QStringList out;
        for (QAction* a : bar->findChild<QMenu*>(menu)->actions())
            out << (a->isSeparator() ? QString("-") : a->text() + (a->isEnabled() ? "" : "~"));
        return out;
    };
    EXPECT_EQ(items("mnuVentas"),
              QStringList({"&Órdenes de Reparación", "&Localizar Órdenes de reparación",
                           "&Gestión de estados de reparación", "-", "&Presupuestos", "Lo&calizar Presupuestos", "-",
                           "&Albaranes o Notas de Entrega", "Loca&lizar Albaranes", "-", "&Tickets",
                           "Lo&calizar Tickets", "-", "&Facturas", "Locali&zar Facturas", "A&grupar en Facturas",
                           "Impresión de documentos en &serie", "-", "&Recibos", "Localizar R&ecibos",
                           "Agrupar en Reci&bos", "Impresi&ón de recibos en Serie"}));
    EXPECT_EQ(items("mnuCompras"),
              QStringList({"&Pedidos", "Localización de p&edidos", "-", "&Albaranes de compra",
                           "L&ocalización de albaranes de compras", "-", "Facturas de Co&mpra",
                           "&Localización de facturas de compra", "Agrupar en &Facturas de compra"}));
    EXPECT_EQ(items("mnuCajaBan"),
              QStringList({"&Abrir cajón", "&Cierre caja", "-", "&Movimientos", "&Localización de movimientos", "-",
                           "&Gestión de bancos", "&Saldos actuales", "Gestión de &formas de pago"}));
    struct Tecla { const char* item; const char* tecla; };
    for (const Tecla& t : {Tecla{"mnuReps", "F6"}, Tecla{"mnuPresups", "F11"}, Tecla{"mnuAlbs", "F12"},
                           Tecla{"mnuTickets", "F8"}, Tecla{"mnuFac", "F9"}, Tecla{"mnuAbrCajon", "F2"}})
        EXPECT_EQ(bar->findChild<QAction*>(t.item)->shortcut().toString(), t.tecla) << t.item;

    // Triggering the action needs no open menu. The same form is reused without closing it in
    // between, so the second command must switch it from the states table to the banks.
    bar->findChild<QAction*>("mnuGestEsts")->trigger();
    EXPECT_EQ(frmCor().Nom_Field, "Estado");
    EXPECT_EQ(frmCor().Caption(), "Gestión de Estados");
    bar->findChild<QAction*>("mnuGestBan")->trigger();
    EXPECT_EQ(frmCor().Tabla_Mostrada(), "Bancos");
    EXPECT_EQ(frmCor().Caption(), "Gestión de Bancos");
}

TEST_F(Barras, AProfileHidesItsMenusAndPictures) {
    // With all ten positions refused, what is still visible is what does not depend on the
    // profile.
    Abre("0000000000");
    for (const char* n : {"mnuVentas", "mnuCompras", "mnuConfiguraciones", "mnuAbrCajon", "mnuCierre",
                          "mnuMovimientos", "mnuLocMovs", "mnuGestBan", "mnuSalAct", "mnuGestFPago", "mnuArticulos",
                          "mnuClientes", "mnuGuiFCompra"})
        EXPECT_TRUE(Oculta(n)) << n;
    // The cash menu itself stays, with only its separators.
    EXPECT_FALSE(Oculta("mnuCajaBan"));
    EXPECT_FALSE(Oculta("mnuFichGen"));
    for (const char* n : {"pctVentas", "pctCompras", "pctBancos", "pctUtils"}) EXPECT_TRUE(Caja(n)->isHidden()) << n;
    // These seven pictures carry codes 14, 9, 10, 40, 11, 12 and 13, that is the cash drawer, the
    // articles and the clients. They are hidden one by one, unlike the boxes above that go as a
    // whole.
    for (int i : {19, 20, 21, 22, 23, 24, 25})
        EXPECT_TRUE(MDIPrinc().Picture2()->findChild<QWidget*>(QString("pctMenuP_%1").arg(i))->isHidden()) << i;
    // The modern bar: only the sections everyone has.
    for (int s : {2, 3, 5, 6, 7, 8}) EXPECT_EQ(Control(QString("lblMenu_%1").arg(s))->width(), 0) << s;
    // Section 9 holds the help, whose codes have position 0, so it survives any profile.
    for (int s : {1, 4, 9}) EXPECT_GT(Control(QString("lblMenu_%1").arg(s))->width(), 0) << s;

    // A short profile allows what lies beyond its end; "0" at 10 hides nothing here.
    Abre("01");
    // Position 1 is "0" and position 2 is "1"; the banks ask for position 4, which this text does
    // not have, and a missing digit counts as allowed.
    EXPECT_TRUE(Oculta("mnuVentas"));
    EXPECT_FALSE(Oculta("mnuCompras"));
    EXPECT_FALSE(Oculta("mnuGestBan"));
    Abre("1111111110");
    for (const char* n : {"mnuVentas", "mnuCompras", "mnuAbrCajon", "mnuGestBan", "mnuGuiFCompra", "mnuConfiguraciones"})
        EXPECT_FALSE(Oculta(n)) << n;
}

TEST_F(Barras, TheLoginHidesWhatTheProfileForbids) {
    Tecnico("Ana", QVariant(), "1011111111");
    // As this technician may do everything, the purchases hidden below can come from the profile
    // of the first row alone.
    Tecnico("Jefe", QVariant(), "1111111111");
    Basico::Reinicia_Sesion();
    frmAcceso().Entrar();
    // The password is Null in the table, and an empty box matches it. Here the profile reaches the
    // window through the login itself and not through Abre.
    Entra(0, "");
    ASSERT_TRUE(MDIPrinc().IsLoaded());
    EXPECT_TRUE(Oculta("mnuCompras"));
    EXPECT_FALSE(Oculta("mnuVentas"));
    EXPECT_TRUE(Caja("pctCompras")->isHidden());
}

// ---- Menu design ----

TEST_F(Barras, TheDesignFileDecidesOnAWideScreen) {
    // The first line is read as a number and the design is modern when that comes to 1: 1.4 does,
    // while 0.5 counts as 0 and not as a rounded-up 1. A 2, an empty line or plain text all mean
    // classic.
    struct Case { const char* contenido; bool moderno; };
    const Case cases[] = {
        {" 1 \r\n", true}, {"1\r\n", true}, {"2\r\n", false}, {" 0 \r\n", false},
        {"\r\n", false}, {"abc\r\n", false}, {"0.5\r\n", false}, {"1.4\r\n", true},
    };
    // The lowest width at which the file is consulted, 1024 pixels of 15 twips each; the end of
    // the test goes one twip below it.
    FrmDiseno::Fija_Ancho_Pantalla(15360);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contenido);
        QFile f(PathOf("conf_diseno.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written as raw bytes so that blanks and line ends reach the reader exactly as listed.
        f.write(c.contenido);
        f.close();
        Dialogs::ClearShown();
        EXPECT_EQ(frmDiseno().Diseno_Moderno(), c.moderno);
        // An unreadable value does not bring the chooser up; the file's being there is enough to
        // keep it away.
        EXPECT_TRUE(Dialogs::Shown().isEmpty());
    }
    // A narrower screen is classic, whatever the file says, and asks nothing.
    FrmDiseno::Fija_Ancho_Pantalla(15359);
    // On a wide screen a missing file would raise the question, so removing it shows that the
    // width is tested first.
    QFile::remove(PathOf("conf_diseno.ini"));
    EXPECT_FALSE(frmDiseno().Diseno_Moderno());
    EXPECT_TRUE(Dialogs::Shown().isEmpty());
    EXPECT_FALSE(QFile::exists(PathOf("conf_diseno.ini")));
}

TEST_F(Barras, TheChooserIsAskedOnceAndWritesOnlyWhenAccepted) {
    FrmDiseno::Fija_Ancho_Pantalla(16000);
    // Esc: nothing written, the modern design for this start.
    bool preseleccion = false;
    // The handler runs when the next modal form opens, inside the call below, which is why it is
    // queued beforehand and its finding kept in a variable. Returning without clicking OK leaves
    // the dialog cancelled.
    Dialogs::QueueModal([&](Form& f) {
        preseleccion = f.Ctl<QRadioButton>("Option1_0")->isChecked();
        Foto(f, "tipo_menus.png");
    });
    EXPECT_TRUE(frmDiseno().Diseno_Moderno());
    EXPECT_TRUE(preseleccion);
    EXPECT_FALSE(QFile::exists(PathOf("conf_diseno.ini")));
    // The classic design chosen and accepted.
    Dialogs::QueueModal([](Form& f) {
        f.Ctl<QRadioButton>("Option1_1")->setChecked(true);
        // Choosing the option is not enough; the file is written when OK accepts it.
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    EXPECT_FALSE(frmDiseno().Diseno_Moderno());
    QStringList lines;
    ASSERT_TRUE(files::ReadLines(PathOf("conf_diseno.ini"), lines));
    // The stored form has a blank on either side of the digit, " 0 " for classic and " 1 " for
    // modern.
    EXPECT_EQ(lines, QStringList({" 0 "}));
    // From the menu: it starts from the stored choice; cancelling keeps it.
    Dialogs::QueueModal([&](Form& f) {
        // The variable is reused with the opposite meaning: true now says that the classic option
        // was preselected. The other option is then marked but not accepted, so the file must
        // still hold " 0 ".
        preseleccion = f.Ctl<QRadioButton>("Option1_1")->isChecked();
        f.Ctl<QRadioButton>("Option1_0")->setChecked(true);
    });
    EXPECT_FALSE(frmDiseno().Elige_Diseno());
    EXPECT_TRUE(preseleccion);
    ASSERT_TRUE(files::ReadLines(PathOf("conf_diseno.ini"), lines));
    EXPECT_EQ(lines, QStringList({" 0 "}));
}

TEST_F(Barras, TheModernDesignShowsOnlyTheTabbedBar) {
    FrmDiseno::Fija_Ancho_Pantalla(16000);
    // The file has to be there before Muestra, because the design is settled while the window
    // loads.
    files::WriteLines(PathOf("conf_diseno.ini"), {" 1 "});
    MDIPrinc().Muestra();
    EXPECT_TRUE(MDIPrinc().Diseno_Moderno());
    EXPECT_TRUE(MDIPrinc().Picture2()->isHidden());
    EXPECT_FALSE(MDIPrinc().Ctl<QWidget>("contMenus")->isHidden());
    // The menu bar's entries are hidden one by one, so each is checked and a failure names the
    // entry left visible.
    for (QAction* a : MDIPrinc().MainWindow()->menuBar()->actions()) EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
    EXPECT_EQ(Control("lblImpresora")->text(), print::Printer().DeviceName());
    const QImage imagen = MDIPrinc().MainWindow()->grab().toImage();
    ASSERT_FALSE(imagen.isNull());
    // The selected tab is painted in the bar's blue.
    const QPoint tab = Control("lblMenu_1")->mapTo(MDIPrinc().MainWindow(), QPoint(3, 3));
    EXPECT_EQ(imagen.pixelColor(tab), QColor(0x80, 0x80, 0xFF));
    if (qEnvironmentVariableIsSet("GARVENDO_SCREENSHOTS"))
        imagen.save(QDir(qEnvironmentVariable("GARVENDO_SCREENSHOTS")).filePath("principal_moderno.png"));

    // The window must be closed before the other design can show; an open one keeps the design it
    // was loaded with.
    Cierra();
    files::WriteLines(PathOf("conf_diseno.ini"), {" 0 "});
    MDIPrinc().Muestra();
    EXPECT_FALSE(MDIPrinc().Diseno_Moderno());
    EXPECT_TRUE(MDIPrinc().Ctl<QWidget>("contMenus")->isHidden());
    EXPECT_FALSE(MDIPrinc().Picture2()->isHidden());
    const QImage clasica = MDIPrinc().MainWindow()->grab().toImage();
    ASSERT_FALSE(clasica.isNull());
    if (qEnvironmentVariableIsSet("GARVENDO_SCREENSHOTS"))
        clasica.save(QDir(qEnvironmentVariable("GARVENDO_SCREENSHOTS")).filePath("principal_clasico.png"));
}

TEST_F(Barras, TheMenuKeysWorkInTheModernDesignTooUnlessTheProfileHidesTheirItems) {
    FrmDiseno::Fija_Ancho_Pantalla(16000);
    files::WriteLines(PathOf("conf_diseno.ini"), {" 1 "});
    // The second profile has "0" at position 6, the one for clients. Abre closes the previous
    // window, so each round builds the menus under its own profile.
    for (const auto& [perfil, abre] : {std::pair{"1111111111", true}, std::pair{"1111101111", false}}) {
        SCOPED_TRACE(perfil);
        Abre(perfil);
        ASSERT_TRUE(MDIPrinc().Diseno_Moderno());
        QMainWindow* main = MDIPrinc().MainWindow();
        main->activateWindow();
        // Qt passes shortcuts to the active window alone, so without this wait the key could be
        // lost and the refusing round would pass for the wrong reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main, Qt::Key_F7);   // a new client
        EXPECT_EQ(frmClientes().IsVisible(), abre);
        // Closed so that the next round cannot find the form still open from this one.
        if (frmClientes().IsLoaded()) frmClientes().Close();
    }
}

// ---- Output choice ----

TEST_F(Barras, ThePdfOutputsPrintOnTheBuiltInPdfPrinter) {
    MDIPrinc().Muestra();
    // The installed printers join the list once the window has painted.
    ui::RunAfterFirstPaint(MDIPrinc().MainWindow());
    auto* lista = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
    const QStringList impresoras = print::InstalledPrinters();
    // Two fixed entries, the preview and the e-mail, come before the installed printers, and the
    // built-in PDF printer closes the list.
    ASSERT_EQ(lista->count(), 2 + impresoras.size());
    EXPECT_EQ(lista->itemText(lista->count() - 1), print::kPdfPrinterName);
    // Both fixed entries end on the same device, so the device name cannot tell them apart;
    // IndiceImpresora has to keep which one was chosen.
    for (int i : {0, 1}) {
        lista->setCurrentIndex(i);
        MDIPrinc().Fija_Impresora();
        EXPECT_EQ(print::Printer().DeviceName(), print::kPdfPrinterName);
        EXPECT_EQ(MDIPrinc().IndiceImpresora(), i);
    }
    // Nothing asked about a missing PDF printer.
    EXPECT_TRUE(Dialogs::Shown().isEmpty()) << Mensajes().join(" | ").toStdString();
}

TEST_F(Barras, TheSelectorChangesTheChoiceOnlyByAnEntrysName) {
    MDIPrinc().Muestra();
    auto* lista = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
    lista->setCurrentIndex(0);
    // A click on the name of "Envio EMail".
    QString rojo;
    // The checks inside run while Selecciona_Impresora is waiting on the dialog. Labels are
    // numbered from 1 and list entries from 0, so lblMenu_2 is list entry 1, and the last printer
    // has the label 2 plus the number installed.
    Dialogs::QueueModal([&](Form& f) {
        EXPECT_EQ(f.Caption(), "Selección de impresora");
        auto* primero = f.Ctl<QLabel>("lblMenu_1");
        EXPECT_EQ(primero->text(), "Vista Previa-Crear PDF");
        rojo = primero->palette().color(QPalette::WindowText).name();
        EXPECT_EQ(f.Ctl<QLabel>(QString("lblMenu_%1").arg(2 + print::InstalledPrinters().size()))->text(),
                  print::kPdfPrinterName);
        Foto(f, "seleccion_impresora.png");
        Clic(f.Ctl<QLabel>("lblMenu_2"));
    });
    // The argument is the current choice, which the dialog marks; the result is the text to use
    // from then on, the old one when nothing was picked.
    EXPECT_EQ(frmSelImpresora().Selecciona_Impresora("Vista Previa-Crear PDF"), "Envio EMail");
    EXPECT_EQ(rojo, "#ff0000");   // the current choice in red
    EXPECT_EQ(lista->currentIndex(), 1);
    EXPECT_EQ(Control("lblImpresora")->text(), "Envio EMail");
    // A click on a band keeps the choice.
    Dialogs::QueueModal([&](Form& f) { Clic(f.Ctl<QLabel>("pctMenu_1")); });
    EXPECT_EQ(frmSelImpresora().Selecciona_Impresora("Envio EMail"), "Envio EMail");
    EXPECT_EQ(lista->currentIndex(), 1);
    // A text that is no entry of the list leaves its selection.
    MDIPrinc().Pon_Impresora_Elegida("Impresora nueva");
    // The label shows the unknown text while the list keeps its entry, so the two may differ and
    // the index must not be taken from the label.
    EXPECT_EQ(lista->currentIndex(), 1);
    EXPECT_EQ(Control("lblImpresora")->text(), "Impresora nueva");
}

}  // namespace
