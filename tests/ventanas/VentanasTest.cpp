// Every window of the program opened over the main window, in both menu
// designs, at the screen size the test program runs on (the suite runs it at
// 1024x768 and at 1280x800): no control outside its window or its frame, no
// caption cut, no two controls over each other, no window beyond its area,
// every box that takes typing lit while it has the focus, every amount box
// to the right in the amount format. Every defect is printed with the window, the control and the sizes.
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
#include "money/frmDeudas.h"
#include "money/frmFPago.h"
#include "money/frmLocMovs.h"
#include "money/frmRec.h"
#include "money/LocRecibos.h"
#include "data/YearlyFiles.h"
#include "data/BaseAno.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Host.h"
#include "parties/frmClientes.h"
#include "parties/frmLocClientes.h"
#include "documents/Basico_Documento.h"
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
#include "usedvehicles/frmCertificado.h"
#include "usedvehicles/frmContrato2.h"
#include "usedvehicles/frmContrato.h"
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
#include "common/Basico.h"
#include "data/NuevoAno.h"
#include "platform/db/Database.h"
#include "printlayout/frmFuentes.h"
#include "workshop/frmAparato.h"
#include "workshop/frmPlantrev.h"
#include "workshop/revisions/frmProxRevs.h"

#include "platform/ui/Estilo.h"

#include <QAction>
#include <QAbstractButton>
#include <QRegularExpression>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QApplication>
#include <QLineEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTextStream>
#include <QTest>
#include <functional>
#include <map>

using namespace ui;

namespace {

// How a window opens when a plain show is not how the program opens it.
QString VehiculoDePrueba() {
    return "MARCA: MERCEDES-BENZ\r\nMODELO: CLASE E 220 CDI AVANTGARDE\r\nNº DE BASTIDOR: WDB2110061A123456\r\n"
           "MATRICULA: 1234-BCD";
}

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

// Data a few windows need to show what a clerk sees in them: the alerts
// window opens only with vehicles due, the next revisions list a vehicle's
// plan under their column heads, the vehicle record of a vehicle with its
// own plan shows its red note over the revision buttons, the articles below
// minimum list their rows.
void Ejecuta(const char* base, const QString& sql, const QVariantList& p = {}) {
    db::Database d = db::Database::Open(Basico::Ruta_Fichero(QString::fromLatin1(base)));
    EXPECT_TRUE(d.Execute(sql, p)) << sql.toStdString() << " " << db::Err::Description().toStdString();
    d.Close();
}

QString Dentro_De(int dias) { return QDate::currentDate().addDays(dias).toString("yyyyMMdd"); }

constexpr const char* kMatricula = "1234BCD";
constexpr const char* kPlantilla = "Mantenimiento de flota";

void Prepara_Vehiculos() {
    static QString hecho;   // once per data folder (each test has its own)
    if (hecho == Basico::Ruta_Fichero("Aparatos.mdb")) return;
    hecho = Basico::Ruta_Fichero("Aparatos.mdb");
    ASSERT_TRUE(Basico::Crea_Base_Aparatos());
    frmPlantrev().Actualiza_Plantilla_Revisiones();
    Ejecuta("Revisiones.mdb", "INSERT INTO Plantillas (ID, Nombre) VALUES (1, ?)", {QString(kPlantilla)});
    int n = 0;
    for (const char* op : {"Cambio de aceite y filtro de aceite del motor", "Filtro de aire", "Líquido de frenos",
                           "Correa de distribución y bomba de agua"})
        Ejecuta("Revisiones.mdb", "INSERT INTO Det_Plantillas (ID, Descripcion, Kms) VALUES (1, ?, ?)",
                {QString::fromUtf8(op), 15000.0 * ++n});
    Ejecuta("Revisiones.mdb", "INSERT INTO Personalizacion (ID, Matricula, ID_Plantilla) VALUES (1, ?, 1)", {QString(kMatricula)});
    Ejecuta("Aparatos.mdb",
            "INSERT INTO Aparatos (NSerie, Cliente, Marca, Modelo, Tipo, Kms_Prox_Rev, F_Prox_Rev, FITV, KmsMes, "
            "TRevision, F_Puntero) VALUES (?, 'Talleres Hermanos Fernández de la Vega', 'Renault', 'Mégane Grand Tour', "
            "'58300', 60000, ?, ?, 1500, ?, ?)",
            {QString(kMatricula), Dentro_De(12), Dentro_De(5), QString(kPlantilla), Dentro_De(-40)});
    Ejecuta("Aparatos.mdb",
            "INSERT INTO Aparatos (NSerie, Cliente, Tipo, Kms_Prox_Rev, F_Prox_Rev, FITV, KmsMes, TRevision, F_Puntero) "
            "VALUES ('9876ZXC', 'Ana', '25300', 26000, ?, ?, 600, ?, ?)",
            {Dentro_De(-3), Dentro_De(0), QString(kPlantilla), Dentro_De(-40)});
}

// A workshop's lists long enough to scroll, with texts as long as their
// columns take: the locators' and the labour window's grids are looked at
// with their vertical scroll bar and their widest texts.
void Prepara_Listas() {
    static QString hecho;
    if (hecho == Basico::Ruta_Fichero("Ventas.mdb")) return;
    hecho = Basico::Ruta_Fichero("Ventas.mdb");
    Prepara_Vehiculos();
    for (int i = 1; i <= 24; ++i) {
        const QString n = QString::number(i);
        Ejecuta("Aparatos.mdb",
                "INSERT INTO Aparatos (NSerie, Cliente, Marca, Modelo, Motor, Chasis, Tipo, Color) "
                "VALUES (?, ?, 'Mercedes-Benz', 'Sprinter 316 CDI Furgón', 'OM651 2.1 CDI', ?, '184500', 'Blanco ártico')",
                {QString("%1 KLM").arg(1000 + i), "Transportes y Mudanzas Hermanos Fernández " + n,
                 QString("WDB9066331S%1").arg(100000 + i)});
        Ejecuta("Ventas.mdb",
                "INSERT INTO Clientes (Codigo, Nombre, Dni, Calle, Población, Provincia, CPostal, Tfno1, EMail) "
                "VALUES (?, ?, 'B12345678', 'Avenida de la Constitución 125, 3º izquierda', 'San Sebastián de los Reyes', "
                "'Madrid', '28700', '916 543 210', 'administracion@hermanosfernandez.es')",
                {n, "Transportes y Mudanzas Hermanos Fernández " + n});
    }
    Basico::Vacia_Lineas_Obra();
    const double horas[] = {1.5, 2, 0.25};
    for (double h : horas) {
        Basico::Linea_Obra l;
        l.Nombre = "Sustitución del embrague y del volante bimasa con desmontaje de la caja de cambios";
        l.Tecnico = "Administrador";
        l.Horas = h;
        l.Precio = 45;
        l.Total = h * 45;
        l.Tasa = "21";
        Basico::Lineas_Obra.push_back(l);
        ++Basico::Num_Lineas_Obra;
    }
}

void Prepara_Minimos() {
    Ejecuta("Ventas.mdb",
            "INSERT INTO Arts (CBarras, Concepto, Proveedor, Existencias, E_Minimas) VALUES "
            "('8412345678905', 'Pastillas de freno delanteras cerámicas', 'Recambios y Accesorios del Norte', 1, 4), "
            "('8412345678912', 'Filtro de aceite', 'Recambios del Norte', 0, 10)");
}

// A step on a window as it shows, before it is looked at: what the clerk
// chooses in it that changes its layout.
const std::map<QString, std::function<void(Form&)>>& Toques() {
    static const std::map<QString, std::function<void(Form&)>> toques = {
        // The font window after choosing bold 12: a wide sample beside the
        // element list.
        {"frmFuentes", [](Form& f) {
             if (auto* t = f.Ctl<QLineEdit>("txtTamano")) t->setText("12");
             if (auto* b = f.Ctl<QCheckBox>("chNegrita")) b->setChecked(true);
             QCoreApplication::processEvents();
         }},
    };
    return toques;
}

// The windows the menus open through an entry of their own (which sizes,
// fills or places them), and those that need a caller's data.
const Apertura kAperturas[] = {
    {"frmSubM", AbreSubM},
    {"frmProvs", [](Form&) { frmProvs().Nuevo(); }},
    {"frmPeds", [](Form&) { Prepara_Minimos(); frmPeds().Entrar(true); }},
    {"frmAlertas", [](Form&) { Prepara_Vehiculos(); frmAlertas().Entro = false; frmAlertas().Entrar(false); }},
    {"frmProxRevs", [](Form&) { Prepara_Vehiculos(); frmProxRevs().Entrar("9876ZXC", 25300, 600, kPlantilla); }},
    {"frmAparato", [](Form& f) {
         Prepara_Vehiculos();
         FrmAparato& v = frmAparato();
         v.Restaura();
         v.txtNSerie->setText(kMatricula);
         v.cmbTRevision->setCurrentText(kPlantilla);
         v.Muestra_Plan_Revision();
         f.Show();
         // As the window comes active under the clerk's pointer.
         QEvent activa(QEvent::WindowActivate);
         QCoreApplication::sendEvent(f.Frame(), &activa);
     }},
    {"frmFuentes", [](Form&) { frmFuentes().Entrar("Facturas"); }},
    {"frmCPrecios", [](Form&) { frmCPrecios().Entrar(); }},
    {"frmOtrosProv", [](Form&) { frmOtrosProv().Entrar(); }},
    {"frmPrecios", [](Form&) { frmPrecios().Entrar(); }},
    {"frmSubFam", [](Form&) { frmSubFam().Entrar(); }},
    {"frmUniversal", [](Form&) { frmUniversal().Abre_Tipo("Reps"); }},
    {"frmMovArt", [](Form&) { frmMovArt().Entrar(); }},
    {"frmArqueo", [](Form&) { frmArqueo().Entrar(); }},
    {"frmCierre2", [](Form&) { frmCierre2().Entrar(); }},
    {"frmDeudas", [](Form&) { frmDeudas().Entrar(1); }},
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
    // The page documents as the document chooser opens them, with a vehicle
    // of four lines and the parties filled in.
    {"frmContrato", [](Form&) {
         frmContrato().Entrar("27/12/2026", "Vendedor de prueba con nombre largo", "12345678Z",
                              "Cliente de prueba con nombre largo", "87654321X", "Villanueva de la Cañada",
                              "Avenida de los Descubrimientos 144, 3º B", VehiculoDePrueba(), "12.345,67");
     }},
    {"frmContrato2", [](Form&) { frmContrato2().Entrar("27/12/2026", VehiculoDePrueba()); }},
    {"frmCertificado", [](Form&) { frmCertificado().Entrar("27/12/2026", VehiculoDePrueba()); }},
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
    {"frmInsObra", [](Form&) { Prepara_Listas(); frmInsObra().Entrar(); }},
    {"frmLocAparatos", [](Form& f) { Prepara_Listas(); f.Show(); }},
    {"frmLocClientes", [](Form&) { Prepara_Listas(); frmLocClientes().Entrar("Nombre", 0); frmLocClientes().Localizar(); }},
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

// A caption as it shows: the access-key marks out.
QString Visible(QString texto) {
    texto.replace(QLatin1String("&&"), QLatin1String("\x01"));
    texto.remove(QLatin1Char('&'));
    texto.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return texto;
}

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
        if (const auto t = Toques().find(nombre); t != Toques().end()) t->second(f);
        if (!carpeta.isEmpty()) Captura(carpeta, diseno + "_" + tamano + "_" + nombre, f);
        QList<Defecto> defectos = Revisa_Ventana(nombre, f);
        // The amount boxes as the window opens, then every box that takes
        // typing given the focus in turn.
        if (f.IsLoaded()) defectos += Revisa_Importes(nombre, f);
        if (f.IsLoaded()) defectos += Revisa_Luz(nombre, f);
        for (const Defecto& d : defectos) {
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
    // Every window is looked at: those that need data are given it above.
    EXPECT_TRUE(sinAbrir.isEmpty()) << sinAbrir.join(", ").toStdString();
    EXPECT_TRUE(nuevos.isEmpty()) << nuevos.join("\n").toStdString();
    EXPECT_TRUE(Form::ParkingErrors().isEmpty()) << Form::ParkingErrors().join("\n").toStdString();
}

// Every window that offers a way out ("Salir", "Cerrar", "Cancelar", or a
// close button) closes on Esc, as the others do: the key pressed where the
// window puts the focus as it opens, modal windows from inside their wait.
TEST_P(Ventanas, EveryWindowWithACloseButtonClosesOnEsc) {
    static const QRegularExpression salida(QStringLiteral("^(Salir|Cerrar|Cancelar)( \\(Esc\\))?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    std::map<QString, std::function<void(Form&)>> aperturas;
    for (const Apertura& a : kAperturas) aperturas[QString::fromLatin1(a.ventana)] = a.abre;
    QStringList siguen, probadas;
    QSet<QString> vistas;
    const auto prueba = [&](Form& f) {
        const QString nombre = f.Name();
        if (vistas.contains(nombre) || !f.IsLoaded() || !f.IsVisible()) return;
        vistas << nombre;
        QCoreApplication::processEvents();
        if (!f.IsLoaded()) return;
        QAbstractButton* boton = nullptr;
        for (QAbstractButton* b : f.Widget()->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(f.Widget()) && b->isEnabled() && salida.match(Visible(b->text()).trimmed()).hasMatch())
                boton = b;
        // A dialog of its own offers its title bar's close box.
        QWidget* marco = f.Frame();
        const bool cierre = marco && marco->isWindow() && (marco->windowFlags() & Qt::WindowCloseButtonHint) &&
                            nombre != QLatin1String("frmPais");   // the country is chosen before anything else
        if (!boton && !cierre) return;
        probadas << nombre;
        QWidget* foco = QApplication::focusWidget();
        if (!foco || !f.Widget()->isAncestorOf(foco)) foco = f.Widget();
        QTest::keyClick(foco, Qt::Key_Escape);
        QCoreApplication::processEvents();
        if (f.IsLoaded() && f.IsVisible())
            siguen << QString("%1 (\"%2\", the focus on %3)")
                          .arg(nombre, boton ? Visible(boton->text()) : QStringLiteral("close box"), foco->objectName());
    };
    for (const VentanaRegistrada& v : Ventanas_Registradas()) {
        const QString nombre = QString::fromLatin1(v.accessor);
        if (kNoSeAbren.contains(nombre)) continue;
        Form& f = v.ventana();
        if (vistas.contains(f.Name())) continue;
        Dialogs::Reset();
        for (int i = 0; i < 4; ++i) Dialogs::QueueModal(prueba);
        const auto it = aperturas.find(nombre);
        (it != aperturas.end() ? it->second : Muestra)(f);
        QCoreApplication::processEvents();
        prueba(f);
        Dialogs::Reset();
        CierraTodo();
    }
    for (const char* n : {"frmCertificado", "frmLocCertificados", "frmAsistImpu", "frmLocEMails", "frmConfImp"})
        EXPECT_TRUE(probadas.contains(QLatin1String(n))) << n << " offers a way out";
    EXPECT_TRUE(siguen.isEmpty()) << "stay open on Esc:\n" << siguen.join("\n").toStdString();
}

// The main window as the clerk first meets it: in the modern design every tab
// of its bar shown in turn (its groups and tiles, the output box and
// "Salir"), in the classic one its menu bar and picture strip; and every
// menu of the menu bar whole on the screen.
TEST_P(Ventanas, TheMainWindowShowsItsBarsAndMenusWhole) {
    QMainWindow* ventana = MDIPrinc().MainWindow();
    ASSERT_NE(ventana, nullptr);
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList defectos;
    QSet<QString> claves;
    const auto revisa = [&](const QString& donde) {
        QCoreApplication::processEvents();
        for (const Defecto& d : Revisa_Ventana(QStringLiteral("MDIPrinc"), MDIPrinc())) {
            if (claves.contains(d.Clave())) continue;
            claves << d.Clave();
            defectos << donde + ": " + d.Texto();
        }
    };
    if (GetParam()) {
        auto* barra = ventana->findChild<QWidget*>(QStringLiteral("contMenus"));
        ASSERT_NE(barra, nullptr);
        ASSERT_TRUE(barra->isVisible());
        auto* salir = ventana->findChild<QLabel*>(QStringLiteral("pctSalir"));
        ASSERT_NE(salir, nullptr);
        EXPECT_TRUE(salir->isVisible()) << "\"Salir\" gives way to the tabs";
        int secciones = 0;
        for (int s = 1;; ++s) {
            auto* tab = ventana->findChild<QLabel*>(QStringLiteral("lblMenu_%1").arg(s));
            if (!tab) break;
            ++secciones;
            if (tab->isHidden()) continue;
            QTest::mouseClick(tab, Qt::LeftButton);
            EXPECT_TRUE(ventana->findChild<QWidget*>(QStringLiteral("pctMenu_%1").arg(s))->isVisible());
            const QString caption = tab->text().trimmed();
            revisa("tab \"" + caption + "\"");
            if (const QString carpeta = qEnvironmentVariable("GARVENDO_CAPTURAS"); !carpeta.isEmpty())
                ventana->grab().save(QDir(carpeta).filePath(QString("moderno_%1x%2_MDIPrinc_%3.png")
                                                                .arg(pantalla.width()).arg(pantalla.height()).arg(s)));
            if (tab->x() + tab->width() > barra->width())
                defectos << QString("tab \"%1\" ends at %2, the bar at %3").arg(caption).arg(tab->x() + tab->width()).arg(barra->width());
            // Every caption (the selected one in bold) clear of its tab's
            // edges, so that the selected tab's border touches no caption.
            for (int t = 1;; ++t) {
                auto* otra = ventana->findChild<QLabel*>(QStringLiteral("lblMenu_%1").arg(t));
                if (!otra) break;
                if (otra->isHidden()) continue;
                const QString texto = otra->text().section(QLatin1Char('\r'), 0, 0);
                const QString palabras = texto.trimmed();
                const QFontMetrics fm(otra->font());
                const int desde = otra->contentsRect().x() + std::max(0, otra->indent()) + fm.horizontalAdvance(texto.left(texto.indexOf(palabras)));
                const int hasta = desde + fm.horizontalAdvance(palabras);
                if (desde < 3 || hasta > otra->width() - 3)
                    defectos << QString("tab \"%1\" selected: caption \"%2\" at %3 to %4 of its %5 px")
                                    .arg(caption, palabras).arg(desde).arg(hasta).arg(otra->width());
            }
        }
        EXPECT_EQ(secciones, 9);
    } else {
        revisa("classic");
        QMenuBar* menus = ventana->menuBar();
        ASSERT_TRUE(menus->isVisible());
        for (QAction* a : menus->actions()) {
            if (!a->isVisible()) continue;
            const QRect r = menus->actionGeometry(a);
            if (r.isEmpty() || !menus->rect().contains(r))
                defectos << QString("menu \"%1\" at %2,%3 %4x%5 outside the menu bar (%6 wide)")
                                .arg(Visible(a->text())).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(menus->width());
        }
        // Each submenu, opened from the keyboard as a clerk opens it, stands
        // beside its own item as desktop menus do: against the right edge of
        // its menu, or its left edge where the right has no room; level with
        // its item and over no part of its menu.
        std::function<void(QMenu*, const QString&)> abre = [&](QMenu* padre, const QString& camino) {
            for (QAction* a : padre->actions()) {
                QMenu* sub = a->menu();
                if (!sub || !a->isVisible() || !a->isEnabled()) continue;
                padre->setActiveAction(a);
                QTest::keyClick(padre, Qt::Key_Right);
                QCoreApplication::processEvents();
                const QString donde = camino + " > " + Visible(a->text());
                if (!sub->isVisible()) {
                    defectos << QString("submenu \"%1\" does not open").arg(donde);
                    continue;
                }
                const QRect g = sub->geometry(), de = padre->geometry();
                const bool derecha = std::abs(g.left() - (de.right() + 1)) <= 4;
                const bool izquierda = std::abs(g.right() + 1 - de.left()) <= 4;
                const int item = padre->mapToGlobal(padre->actionGeometry(a).center()).y();
                if ((!derecha && !izquierda) || (izquierda && !derecha && de.right() + g.width() <= pantalla.right()) ||
                    item < g.top() || item > g.bottom() || !pantalla.contains(g))
                    defectos << QString("submenu \"%1\" at %2,%3 %4x%5 is not beside its item at %6 of \"%7\" at %8 to %9")
                                    .arg(donde).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).arg(item)
                                    .arg(Visible(padre->title())).arg(de.left()).arg(de.right());
                abre(sub, donde);
                sub->hide();
            }
        };
        for (QAction* a : menus->actions()) {
            QMenu* menu = a->menu();
            if (!menu || !a->isVisible()) continue;
            menu->popup(menus->mapToGlobal(menus->actionGeometry(a).bottomLeft()));
            QCoreApplication::processEvents();
            abre(menu, Visible(a->text()));
            menu->hide();
        }
    }
    // Every menu and submenu fits on the screen without scrolling.
    for (QMenu* menu : ventana->menuBar()->findChildren<QMenu*>()) {
        const QSize t = menu->sizeHint();
        if (t.width() > pantalla.width() || t.height() > pantalla.height())
            defectos << QString("menu \"%1\" is %2x%3, the screen %4x%5")
                            .arg(Visible(menu->title())).arg(t.width()).arg(t.height()).arg(pantalla.width()).arg(pantalla.height());
    }
    EXPECT_TRUE(defectos.isEmpty()) << defectos.join("\n").toStdString();
}

// The controls the windows keep out of view on purpose: every window built,
// those that park controls from their build are shown, and their parked
// controls are never seen whatever the window does with them, nor met by the
// window's checks; the window keeps the size it asks for instead of growing
// to show them. A parked name that matches no control of its window is an
// error of the window layer's record.
TEST_P(Ventanas, ParkedControlsAreNeverShown) {
    QStringList aparcan;
    for (const VentanaRegistrada& v : Ventanas_Registradas()) {
        const QString nombre = QString::fromLatin1(v.accessor);
        if (kNoSeAbren.contains(nombre) || nombre == QLatin1String("MDIPrinc")) continue;
        SCOPED_TRACE(nombre.toStdString());
        Form& f = v.ventana();
        Dialogs::Reset();
        if (!f.Widget() || !Aparcadero(f)) {
            CierraTodo();
            continue;
        }
        aparcan << nombre;
        f.Show();
        QCoreApplication::processEvents();
        QStringList aparcadas;
        for (QWidget* w : Aparcadero(f)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            aparcadas << w->objectName();
            w->setVisible(true);   // as the window's own code may do
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        }
        EXPECT_FALSE(aparcadas.isEmpty());
        QCoreApplication::processEvents();
        for (const Defecto& d : Revisa_Ventana(nombre, f))
            EXPECT_FALSE(aparcadas.contains(d.control)) << d.Texto().toStdString();
        Dialogs::Reset();
        CierraTodo();
    }
    std::printf("windows that park controls: %s\n", qPrintable(aparcan.join(", ")));
    EXPECT_TRUE(Form::ParkingErrors().isEmpty()) << Form::ParkingErrors().join("\n").toStdString();
    // The supplier card and the tax window at the sizes they ask for: the
    // card's outer size, the tax window's inside.
    frmProvs().Nuevo();
    EXPECT_EQ(frmProvs().Frame()->size(), QSize(twips(9435), twips(5730)));
    frmProvs().Close();
    frmImpuestos().Show();
    EXPECT_EQ(frmImpuestos().Widget()->size(), QSize(twips(3990), twips(4950)));
    frmImpuestos().Close();
}

// The supplier card as the clerk keys it: Alt with the letter of a captioned
// button out of view presses it. "&Aceptar" stores the supplier typed,
// "&Salir" closes the card.
TEST_P(Ventanas, TheSupplierCardsButtonsOutOfViewAnswerTheirKeys) {
    frmProvs().Nuevo();
    ASSERT_TRUE(frmProvs().IsVisible());
    auto* nombre = frmProvs().Ctl<QLineEdit>("txtFields_1");
    nombre->setFocus();
    QTest::keyClicks(nombre, "Recambios del Sur");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(frmProvs().Existe_Proveedor("Recambios del Sur"));
    ASSERT_TRUE(frmProvs().IsLoaded());
    EXPECT_EQ(nombre->text(), "") << "the card is ready for the next supplier";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(frmProvs().IsLoaded());
}

// The vehicle card as the clerk keys a new vehicle, opened from the main
// window's menu through the vehicle locator's "Nuevo": Tab walks the
// vehicle's fields in the order they stand (the make after the
// kilometres), and each field is lit in the focus colour while it has the
// focus, it alone.
TEST_P(Ventanas, TheVehicleCardWalksItsFieldsWithTabLightingTheFocusedOneAlone) {
    Prepara_Listas();
    const QRgb amarillo = ui::Color_Foco().rgb();
    // Points of the focus colour inside a control, as it shows in its window.
    const auto puntos = [&](QWidget* dentro, QWidget* w) {
        const QImage foto = dentro->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect r = QRect(w->mapTo(dentro, QPoint(0, 0)), w->size()).intersected(foto.rect());
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += (foto.pixel(x, y) | 0xFF000000u) == (amarillo | 0xFF000000u);
        return n;
    };
    QStringList recorrido, apagados, otros;
    bool ficha = false, localizador = false;
    int aperturas = 0;
    Dialogs::QueueModal([&](Form& loc) {
        localizador = loc.Name() == "frmLocAparatos";
        Dialogs::QueueModal([&](Form& f) {
            if (++aperturas > 1) return;   // the card opened again from within itself
            ficha = f.Name() == "frmAparato";
            if (!ficha) {
                f.Close();
                return;
            }
            auto& v = static_cast<FrmAparato&>(f);
            QApplication::setActiveWindow(f.Frame());
            QCoreApplication::processEvents();
            // The card opens on the plate.
            EXPECT_EQ(QApplication::focusWidget(), v.txtNSerie);
            for (int i = 0; i < 4 && QApplication::focusWidget(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCoreApplication::processEvents();
                QWidget* foco = QApplication::focusWidget();
                if (!foco || !f.IsLoaded()) break;
                recorrido << foco->objectName();
                if (puntos(f.Widget(), foco) < 200) apagados << foco->objectName();
                for (const Defecto& d : Revisa_Amarillo("frmAparato", f)) otros << foco->objectName() + ": " + d.Texto();
            }
            f.Close();
        });
        if (auto* nuevo = loc.Ctl<QPushButton>("Command4")) nuevo->click();
        loc.Close();
    });
    QAction* menu = MDIPrinc().MainWindow()->findChild<QAction*>("mnuGestAp");
    ASSERT_NE(menu, nullptr);
    menu->trigger();
    ASSERT_TRUE(localizador);
    ASSERT_TRUE(ficha) << "\"Nuevo\" opens the vehicle card";
    EXPECT_EQ(aperturas, 1);
    EXPECT_EQ(recorrido.join(' ').toStdString(), "txtTipo txtmarca txtModelo txtMotor");
    EXPECT_TRUE(apagados.isEmpty()) << "not lit while focused: " << apagados.join(", ").toStdString();
    EXPECT_TRUE(otros.isEmpty()) << otros.join("\n").toStdString();
}

// The vehicle and receipt locators and both profit reports take the main
// window's width, as the client locator does, and give what they have beyond
// their columns to the names: a long client's name reads whole in each (its
// text within its column; at 1024 px the client locator's name column holds
// it too), and no column is cut at the grid's edge. The vehicle locator opens from the menu, as modal as the
// clerk meets it.
TEST_P(Ventanas, TheLocatorsAndProfitReportsTakeTheWidthAndShowNamesWhole) {
    Prepara_Listas();
    const QString nombre = QString::fromUtf8("María de los Ángeles Fernández-Villaverde");
    const QDate hoy = QDate::currentDate();
    Basico::Crea_Base_Ano(hoy.year());
    const QString ano = yearly::FileName(hoy.year());
    Ejecuta("Aparatos.mdb", "INSERT INTO Aparatos (NSerie, Cliente, Marca, Modelo) VALUES ('0001 AAA', ?, 'Seat', 'León')",
            {nombre});
    Ejecuta(ano.toLatin1().constData(),
            "INSERT INTO Recibos (Numero, Expedicion, Pagador, Importe) VALUES (1, ?, ?, 1234.5)", {hoy, nombre});
    Ejecuta(ano.toLatin1().constData(),
            "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, Importe, TotalMon1, TotalMon2) "
            "VALUES (1, '', ?, ?, 1000, 1210, 1210)",
            {hoy, nombre});
    const QString carpeta = qEnvironmentVariable("GARVENDO_CAPTURAS");
    const QSize pantalla = QGuiApplication::primaryScreen()->size();
    const QString sufijo = QString("%1_%2x%3").arg(GetParam() ? "moderno" : "clasico").arg(pantalla.width()).arg(pantalla.height());
    // The window as wide as the main window's area (less the client
    // locator's margin of 120 twips), the name whole in its column.
    const auto mira = [&](Form& f, ui::Grid* grid, int columna) {
        SCOPED_TRACE(f.Name().toStdString());
        ASSERT_TRUE(f.IsVisible());
        QCoreApplication::processEvents();
        if (!carpeta.isEmpty()) Captura(carpeta, "anchura_" + sufijo + "_" + f.Name(), f);
        // A window of its own keeps its borders on the screen as well.
        int area = int(ui::ScaleWidth() / 15) - 8;
        if (f.Frame()->isWindow())
            area = std::min(area, QGuiApplication::primaryScreen()->availableGeometry().width() - 24);
        EXPECT_GE(f.Frame()->width(), area - 2) << "the room is " << area << " px";
        // A child window stays within the main window's area: it shows no
        // scroll bar there, and its right border is in view.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(f.Frame()); sub && sub->mdiArea())
            EXPECT_LE(sub->geometry().right() + 1, sub->mdiArea()->viewport()->width())
                << "it runs past the main window's area of " << sub->mdiArea()->viewport()->width() << " px";
        // All of it in view: the window does not scroll its inside.
        auto* desplaza = f.Widget()->findChild<QScrollArea*>(QStringLiteral("qt_garvendo_scroll"));
        EXPECT_TRUE(!desplaza || !desplaza->horizontalScrollBar()->isVisible()) << "the window scrolls sideways";
        int fila = 0;
        for (int r = 1; r < grid->Rows() && !fila; ++r)
            if (grid->TextMatrix(r, columna) == nombre) fila = r;
        ASSERT_GT(fila, 0) << "the long name is listed";
        const int necesita = QFontMetrics(grid->font()).horizontalAdvance(nombre) + 6;
        EXPECT_GE(grid->columnWidth(columna), necesita) << "\"" << nombre.toStdString() << "\" is cut";
        QStringList defectos;
        for (const Defecto& d : Revisa_Ventana(f.Name(), f)) defectos << d.Texto();
        EXPECT_TRUE(defectos.isEmpty()) << defectos.join("\n").toStdString();
    };
    bool localizador = false;
    Dialogs::QueueModal([&](Form& f) {
        localizador = f.Name() == "frmLocAparatos";
        if (localizador) mira(f, f.Ctl<ui::Grid>("Grid"), 1);
        f.Close();
    });
    QAction* menu = MDIPrinc().MainWindow()->findChild<QAction*>("mnuGestAp");
    ASSERT_NE(menu, nullptr);
    menu->trigger();
    EXPECT_TRUE(localizador);
    frmLocRecs().Show();
    mira(frmLocRecs(), frmLocRecs().Rejilla(), 2);
    frmLocRecs().Close();
    frmBen().Entrar();
    mira(frmBen(), frmBen().Ctl<ui::Grid>("Grid1"), 3);
    frmBen().Close();
    frmBenCoste().Entrar();
    mira(frmBenCoste(), frmBenCoste().Ctl<ui::Grid>("Grid"), 3);
    frmBenCoste().Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The document editor in every kind of document, as each opens from its
// menu: whole like every window, and its labels button in line with the
// buttons beside it (the payments button, or in a ticket, which has no
// remarks row, the row of buttons that moves up into its place).
TEST_P(Ventanas, TheDocumentEditorIsWholeInEveryKind) {
    for (const char* tipo : {"Reps", "Fact", "Alb", "Pres", "Ticket", "Peds", "ACompra", "Compras"}) {
        SCOPED_TRACE(tipo);
        frmUniversal().Abre_Tipo(tipo);
        ASSERT_TRUE(frmUniversal().IsVisible());
        QCoreApplication::processEvents();
        QStringList defectos;
        for (const Defecto& d : Revisa_Ventana("frmUniversal", frmUniversal())) defectos << d.Texto();
        EXPECT_TRUE(defectos.isEmpty()) << defectos.join("\n").toStdString();
        auto* etiquetas = frmUniversal().Ctl<QWidget>("Command12");
        auto* pagos = frmUniversal().Ctl<QWidget>("Command11");
        auto* restaurar = frmUniversal().Ctl<QWidget>("butRestaurar");
        ASSERT_TRUE(etiquetas && pagos && restaurar);
        // The labels button stands in its row as high as the row's buttons.
        if (etiquetas->isVisible()) {
            QWidget* fila = QLatin1String(tipo) == QLatin1String("Ticket") ? restaurar : pagos;
            EXPECT_EQ(etiquetas->y(), fila->y());
            EXPECT_EQ(etiquetas->height(), fila->height());
        }
        frmUniversal().Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A child window of many controls placed in twips, one of them a panel
// holding as many labels as asked: what a control holds.
class VentanaLlena : public ui::Form {
public:
    explicit VentanaLlena(int dentro) : ui::Form(QStringLiteral("frmPruebaLlena"), true), dentro_(dentro) {}

protected:
    void Build(QWidget* top) override {
        for (int i = 0; i < 120; ++i) {
            auto* caja = new QLineEdit(top);
            caja->setGeometry(8 + (i % 6) * 100, 8 + (i / 6) * 24, 90, 20);
        }
        auto* panel = new QWidget(top);
        panel->setObjectName(QStringLiteral("pctLlena"));
        panel->setGeometry(8, 500, 600, 60);
        for (int i = 0; i < dentro_; ++i) new QLabel(QStringLiteral("x"), panel);
        SetSize(9600, 9000);
    }

private:
    int dentro_;
};

// The best of several rounds of showing the window again, in ms a show.
double MejorMuestra(ui::Form& f) {
    constexpr int kVeces = 50;
    double mejor = 1e9;
    for (int ronda = 0; ronda < 7; ++ronda) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kVeces; ++i) f.Show();
        mejor = std::min(mejor, t.nsecsElapsed() / 1e6 / kVeces);
    }
    return mejor;
}

// Showing a window fits it to its own controls, never to what they hold: a
// window whose panel holds thousands of labels shows again as fast as the
// same window with the panel empty. A fit that walked every widget of the
// window would take many times longer there.
TEST_P(Ventanas, FittingAWindowLooksAtItsOwnControlsOnly) {
    VentanaLlena vacia(0), llena(5000);
    vacia.Show();
    llena.Show();
    ASSERT_TRUE(vacia.IsVisible() && llena.IsVisible());
    ASSERT_EQ(llena.Ctl<QWidget>("pctLlena")->children().size(), 5000);
    const double ms0 = MejorMuestra(vacia);
    const double ms1 = MejorMuestra(llena);
    std::printf("showing again a window of 120 boxes: %.4f ms; with 5000 labels in a panel: %.4f ms\n", ms0, ms1);
    // Twice the time, and 20 µs for the timer's and a busy machine's noise
    // on a show of some 10 µs: a walk of the 5000 labels takes milliseconds.
    EXPECT_LT(ms1, 2 * ms0 + 0.02) << "the fit walks what the controls hold";
    vacia.Close();
    llena.Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_TEST_SUITE_P(BothDesigns, Ventanas, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Moderno" : "Clasico"; });

}  // namespace
