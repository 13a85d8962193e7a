// Every window of the program opened over the main window, in both menu
// designs, at the screen size the test program runs on (the suite runs it at
// 1024x768 and at 1280x800): no control outside its window or its frame, no
// caption cut, no two controls over each other, no window beyond its area.
// Every defect is printed with the window, the control and the sizes.
//
// The windows come from the registry the window macro fills, so a window
// added later is looked at without a word here; the table below only says
// how to open the few that need a caller or data. Defects still being
// mended are listed in Conocidos.txt (by window, control and kind).
//
// With GARVENDO_CAPTURAS set to a folder, a PNG of every window is written
// there as it is looked at (scripts/screenshots).
#include "Revision.h"

#include "common/Basico_Sesion.h"
#include "data/Instalacion.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Registro.h"
#include "shell/MDIPrinc.h"
#include "shell/frmSubM.h"
#include "catalogue/frmPeds.h"
#include "parties/frmProvs.h"
#include "workshop/revisions/frmAlertas.h"
#include "catalogue/frmCPrecios.h"
#include "catalogue/frmOtrosProv.h"
#include "catalogue/frmPrecios.h"
#include "catalogue/frmSubFam.h"
#include "documents/frmUniversal.h"
#include "flows/search/frmMovArt.h"
#include "money/frmArqueo.h"
#include "money/frmCierre2.h"
#include "money/frmFPago.h"
#include "money/frmLocMovs.h"
#include "money/frmRec.h"
#include "parties/frmClientes.h"
#include "parties/frmProvs.h"
#include "printlayout/frmConfImp.h"
#include "reports/frmBen.h"
#include "reports/frmBenCoste.h"
#include "reports/frmDec347.h"
#include "reports/frmEstAp.h"
#include "reports/frmEstArts.h"
#include "reports/frmInfImp.h"
#include "reports/frmORsinFact.h"
#include "reports/frmReps.h"
#include "reports/frmVolVentasClis.h"
#include "settings/frmAsistImpu.h"
#include "settings/frmImpu.h"
#include "settings/frmImpuestos.h"
#include "settings/frmSeries.h"
#include "usedvehicles/frmExtras.h"
#include "usedvehicles/frmGestModelos.h"
#include "usedvehicles/frmImpVehiculo.h"
#include "usedvehicles/frmLocCertificados.h"
#include "usedvehicles/frmSelImpresion.h"
#include "utilities/frmConfiguraMail.h"
#include "utilities/frmEjecuta.h"
#include "utilities/frmLibreta.h"
#include "utilities/frmLocEMails.h"
#include "utilities/frmSQL.h"
#include "utilities/frmTelefonos.h"
#include "workshop/frmAgenda.h"
#include "workshop/frmCitas.h"
#include "workshop/frmConfResguardo.h"
#include "workshop/frmGestEstados.h"
#include "workshop/frmInsObra.h"
#include "workshop/frmLocMObra.h"
#include "workshop/frmLocMObraUn.h"
#include "workshop/frmObra.h"
#include "workshop/revisions/frmConfAvsRevs.h"
#include "workshop/revisions/frmRevisiones.h"
#include "shell/mdDiseno_Submenus.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSet>
#include <QTextStream>
#include <QTest>
#include <functional>
#include <map>

using namespace ui;

namespace {

// How a window opens when a plain show is not how the program opens it.
struct Apertura {
    const char* ventana;
    std::function<void(Form&)> abre;   // leaves the window shown
};

void Muestra(Form& f) { f.Show(); }

// The submenu popup as a tile of the modern bar fills it: a heading and the
// items of a submenu list.
void AbreSubM(Form& f) {
    mdDiseno::Opciones_Menu.resize(1);
    for (int i = 1; i <= 6; ++i) {
        mdDiseno::Opcion_Menu o;
        o.Texto = QString("Opción del submenú número %1").arg(i);
        o.Codigo = 100 + i;
        mdDiseno::Opciones_Menu.push_back(o);
    }
    mdDiseno::Num_Opciones_Menu = 6;
    static_cast<FrmSubM&>(f).Encabezado = "Ficheros";
    f.Show();
}

// The windows the menus open through an entry of their own (which sizes,
// fills or places them), and those that need a caller's data.
const Apertura kAperturas[] = {
    {"frmSubM", AbreSubM},
    {"frmProvs", [](Form&) { frmProvs().Nuevo(); }},
    {"frmPeds", [](Form&) { frmPeds().Entrar(true); }},
    {"frmAlertas", [](Form&) { frmAlertas().Entrar(false); }},
    {"frmCPrecios", [](Form&) { frmCPrecios().Entrar(); }},
    {"frmOtrosProv", [](Form&) { frmOtrosProv().Entrar(); }},
    {"frmPrecios", [](Form&) { frmPrecios().Entrar(); }},
    {"frmSubFam", [](Form&) { frmSubFam().Entrar(); }},
    {"frmUniversal", [](Form&) { frmUniversal().Abre_Tipo("Reps"); }},
    {"frmMovArt", [](Form&) { frmMovArt().Entrar(); }},
    {"frmArqueo", [](Form&) { frmArqueo().Entrar(); }},
    {"frmCierre2", [](Form&) { frmCierre2().Entrar(); }},
    {"frmFPago", [](Form&) { frmFPago().Entrar(); }},
    {"frmLocMovs", [](Form&) { frmLocMovs().Entrar(); }},
    {"frmRec", [](Form&) { frmRec().Muestra(); }},
    {"frmClientes", [](Form& f) { f.Show(); frmClientes().Muestra(); }},
    {"frmConfImp", [](Form&) { frmConfImp().Entrar(); }},
    {"frmBen", [](Form&) { frmBen().Entrar(); }},
    {"frmBenCoste", [](Form&) { frmBenCoste().Entrar(); }},
    {"frmDec347", [](Form&) { frmDec347().Entrar(); }},
    {"frmEstAp", [](Form&) { frmEstAp().Entrar(); }},
    {"frmEstArts", [](Form&) { frmEstArts().Abre(); }},
    {"frmInfImp", [](Form&) { frmInfImp().Abre(); }},
    {"frmORsinFact", [](Form&) { frmORsinFact().Entrar(); }},
    {"frmReps", [](Form&) { frmReps().Entrar(); }},
    {"frmVolVentasClis", [](Form&) { frmVolVentasClis().Entrar(); }},
    {"frmAsistImpu", [](Form&) { frmAsistImpu().Entrar(); }},
    {"frmImpu", [](Form&) { frmImpu().Entrar(); }},
    {"frmImpuestos", [](Form&) { frmImpuestos().Entrar(); }},
    {"frmSeries", [](Form&) { frmSeries().Entrar(); }},
    {"frmExtras", [](Form&) { frmExtras().Entrar(); }},
    {"frmGestModelos", [](Form&) { frmGestModelos().Entrar(); }},
    {"frmImpVehiculo", [](Form&) { frmImpVehiculo().Entrar(); }},
    {"frmLocCertificados", [](Form&) { frmLocCertificados().Entrar(); }},
    {"frmSelImpresion", [](Form&) { frmSelImpresion().Muestra(); }},
    {"frmConfiguraMail", [](Form&) { frmConfiguraMail().Entrar(); }},
    {"frmEjecuta", [](Form&) { frmEjecuta().Entrar(); }},
    {"frmLibreta", [](Form&) { frmLibreta().Entrar(); }},
    {"frmLocEMails", [](Form&) { frmLocEMails().Entrar(); }},
    {"frmSQL", [](Form&) { frmSQL().Entrar(); }},
    {"frmTelefonos", [](Form&) { frmTelefonos().Entrar(); }},
    {"frmAgenda", [](Form&) { frmAgenda().Entrar(); }},
    {"frmConfResguardo", [](Form&) { frmConfResguardo().Entrar(); }},
    {"frmGestEstados", [](Form&) { frmGestEstados().Entrar(); }},
    {"frmInsObra", [](Form&) { frmInsObra().Entrar(); }},
    {"frmLocMObra", [](Form&) { frmLocMObra().Entrar(); }},
    {"frmLocMObraUn", [](Form&) { frmLocMObraUn().Entrar(); }},
    {"frmObra", [](Form&) { frmObra().Entrar(); }},
    {"frmConfAvsRevs", [](Form&) { frmConfAvsRevs().Entrar(); }},
    {"frmRevisiones", [](Form&) { frmRevisiones().Entrar(); }},
};

// Windows that are not opened on their own: the main window holds all of
// them (its size is the screen's), and the windows named here open only
// from within another one that hands them what they show.
const QSet<QString> kNoSeAbren = {
    QStringLiteral("MDIPrinc"),
};

QSet<QString> Conocidos() {
    QSet<QString> claves;
    QFile f(qEnvironmentVariable("GARVENDO_TESTS_SOURCE", QStringLiteral(GARVENDO_TESTS_DIR)) + "/ventanas/Conocidos.txt");
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return claves;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString linea = in.readLine().trimmed();
        if (!linea.isEmpty() && !linea.startsWith('#')) claves << linea;
    }
    return claves;
}

void CierraTodo() {
    for (const VentanaRegistrada& v : Ventanas_Registradas()) {
        if (QLatin1String(v.accessor) == QLatin1String("MDIPrinc")) continue;
        Form& f = v.ventana();
        if (f.IsLoaded()) f.Close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Captura(const QString& carpeta, const QString& nombre, Form& f) {
    QWidget* marco = f.Frame();
    if (!marco) return;
    // A child window in the main window, as the clerk sees it.
    QWidget* foto = qobject_cast<QMdiSubWindow*>(marco) ? static_cast<QWidget*>(MDIPrinc().MainWindow()) : marco;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // On a display: the whole screen, window manager frames included.
        QTest::qWait(250);
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(carpeta).filePath(nombre + ".png"));
        return;
    }
    foto->grab().save(QDir(carpeta).filePath(nombre + ".png"));
}

class Ventanas : public TestEnv, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        Basico::Reinicia_Sesion();
        Instalacion::Olvida_Avisos();
        ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "España"}));
        ASSERT_TRUE(files::WriteLines(PathOf("conf_diseno.ini"), {GetParam() ? " 1 " : " 0 "}));
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        MDIPrinc().Muestra();
        ASSERT_TRUE(MDIPrinc().IsLoaded());
        ASSERT_EQ(MDIPrinc().Diseno_Moderno(), GetParam());
        QCoreApplication::processEvents();
        Dialogs::ClearShown();
    }
    void TearDown() override {
        CierraTodo();
        if (MDIPrinc().IsLoaded()) {
            Dialogs::QueueAnswer(vbYes);
            MDIPrinc().Close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Basico::Reinicia_Sesion();
        TestEnv::TearDown();
    }
};

TEST_P(Ventanas, EveryWindowShowsAllItsControlsWhole) {
    const QSize pantalla = QGuiApplication::primaryScreen()->size();
    const QString tamano = QString("%1x%2").arg(pantalla.width()).arg(pantalla.height());
    const QString diseno = GetParam() ? "moderno" : "clasico";
    const QString carpeta = qEnvironmentVariable("GARVENDO_CAPTURAS");
    if (!carpeta.isEmpty()) QDir().mkpath(carpeta);
    std::map<QString, std::function<void(Form&)>> aperturas;
    for (const Apertura& a : kAperturas) aperturas[QString::fromLatin1(a.ventana)] = a.abre;
    const QSet<QString> conocidos = Conocidos();

    QStringList nuevos, vistos, sinAbrir;
    QSet<QString> revisadas, claves;
    // Looks at a window once per run: shown on its own, or modally while
    // the window that opened it waits (a modal window is looked at from the
    // dialog script, before it closes again).
    const auto revisa = [&](Form& f) {
        const QString nombre = f.Name();
        if (revisadas.contains(nombre) || !f.IsLoaded() || !f.IsVisible()) return;
        revisadas << nombre;
        QCoreApplication::processEvents();
        if (!f.IsLoaded()) return;
        if (!carpeta.isEmpty()) Captura(carpeta, diseno + "_" + tamano + "_" + nombre, f);
        for (const Defecto& d : Revisa_Ventana(nombre, f)) {
            (conocidos.contains(d.Clave()) ? vistos : nuevos) << d.Texto() + "  [" + d.Clave() + "]";
            claves << d.Clave();
        }
    };
    for (const VentanaRegistrada& v : Ventanas_Registradas()) {
        const QString nombre = QString::fromLatin1(v.accessor);
        if (kNoSeAbren.contains(nombre)) continue;
        Form& f = v.ventana();
        if (revisadas.contains(f.Name())) continue;
        Dialogs::Reset();
        for (int i = 0; i < 4; ++i) Dialogs::QueueModal(revisa);
        const auto it = aperturas.find(nombre);
        (it != aperturas.end() ? it->second : Muestra)(f);
        QCoreApplication::processEvents();
        revisa(f);
        if (!revisadas.contains(f.Name())) sinAbrir << nombre;
        Dialogs::Reset();
        CierraTodo();
    }
    const int ventanas = int(revisadas.size());
    std::printf("%s design at %s: %d windows looked at, %lld known defects, %lld new\n", qPrintable(diseno),
                qPrintable(tamano), ventanas, static_cast<long long>(vistos.size()), static_cast<long long>(nuevos.size()));
    for (const QString& d : vistos) std::printf("  known: %s\n", qPrintable(d));
    // A known defect no run finds any more is mended: its line can go (it may
    // still show at the other screen size or in the other design).
    QStringList mendados;
    for (const QString& k : conocidos)
        if (!claves.contains(k)) mendados << k;
    mendados.sort();
    for (const QString& k : mendados) std::printf("  not found here: %s\n", qPrintable(k));
    if (!sinAbrir.isEmpty()) std::printf("  not opened on their own: %s\n", qPrintable(sinAbrir.join(", ")));
    EXPECT_GT(ventanas, 100);
    EXPECT_TRUE(nuevos.isEmpty()) << nuevos.join("\n").toStdString();
}

// The fit looks at a window's own controls only: showing a big window again
// (the document editor, over a hundred controls) stays far below a frame.
TEST_P(Ventanas, FittingAWindowAsItShowsCostsNextToNothing) {
    frmUniversal().Abre_Tipo("Reps");
    ASSERT_TRUE(frmUniversal().IsVisible());
    QElapsedTimer t;
    t.start();
    constexpr int kVeces = 200;
    for (int i = 0; i < kVeces; ++i) frmUniversal().Show();
    const double ms = t.nsecsElapsed() / 1e6 / kVeces;
    std::printf("showing the open document editor again: %.3f ms\n", ms);
    EXPECT_LT(ms, Budget(1.0));
}

INSTANTIATE_TEST_SUITE_P(BothDesigns, Ventanas, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Moderno" : "Clasico"; });

}  // namespace
