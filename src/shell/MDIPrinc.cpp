#include "shell/MDIPrinc.h"
#include "documents/Banderas_Documento.h"
#include "documents/frmUniversal.h"
#include "shell/frmLogo.h"
#include "shell/Comandos.h"
#include "shell/MDIPrinc_Menus.h"
#include "workshop/frmAgenda.h"
#include "shell/frmLocVendedores.h"
#include "common/Basico_Localizador.h"
#include "workshop/revisions/frmAlertas.h"

#include "catalogue/frmArts.h"
#include "catalogue/frmPeds.h"
#include "common/Basico.h"
#include "common/frmConfPregs.h"
#include "data/NuevoAno.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Sesion.h"
#include "platform/files/TextFile.h"
#include "data/ValoresDefecto.h"
#include "parties/frmClientes.h"
#include "parties/frmLocProveedores.h"
#include "parties/frmProvs.h"
#include "platform/files/Paths.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"
#include "platform/ui/AfterPaint.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Host.h"
#include "platform/ui/Memoria.h"
#include "platform/ui/VbColor.h"
#include "settings/frmConfGral.h"
#include "settings/frmContadores.h"
#include "settings/frmMonedas.h"
#include "settings/frmMonedas2.h"
#include "settings/frmPais.h"
#include "settings/frmSeries.h"
#include "shell/frmDiseno.h"
#include "utilities/frmAsistente.h"
#include "utilities/frmCon.h"
#include "utilities/frmEmail.h"
#include "utilities/frmEjecuta.h"
#include "utilities/frmSQL.h"
#include "shell/frmLocVendedores.h"
#include "usedvehicles/frmVehiculos.h"
#include <QElapsedTimer>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <cmath>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QKeySequence>
#include <QPrinterInfo>
#include <QScreen>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmMDIPrinc, MDIPrinc)

namespace {

// A box painted with one colour, as the classic picture bar's boxes are.
QWidget* ColouredBox(QWidget* parent, const QString& name, int bgr) {
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, ui::VbColor(bgr));
    box->setPalette(palette);
    return box;
}

}  // namespace

FrmMDIPrinc::FrmMDIPrinc() : ui::Form(QStringLiteral("MDIPrinc"), false) {
    // The windows' host: this window, its area and the classic bar above it.
    ui::Host host;
    host.main = this;
    host.area = [this] { return MdiArea(); };
    host.scaleWidth = [this] { return ScaleWidth(); };
    host.scaleHeight = [this] { return ScaleHeight(); };
    host.panel = [this] { return Picture2(); };
    ui::SetHost(std::move(host));
    // The "Envio EMail" output: the composer opens with the PDF attached.
    print::Pon_Destino_Correo(
        [](const QString& pdf) { frmEmail().Entrar(print::Toma_Destinatario_Correo(), QString(), QString(), pdf); });
    // The windows below this layer open the technician locator through this.
    Basico::Localizador_Tecnicos() = [](const QString& orden, int mision) { frmLocVendedores().Entrar(orden, mision); };
    // The print layer reads the output list; not loaded, there is none.
    print::Pon_Lector_Salida([this](int& indice, QString& texto) {
        if (!IsLoaded()) return false;
        auto* list = Ctl<QComboBox>(QStringLiteral("cmbImpresora"));
        if (!list) return false;
        indice = list->currentIndex();
        texto = list->currentText();
        return true;
    });
}

QWidget* FrmMDIPrinc::CreateTopLevel() {
    return new QMainWindow;
}

void FrmMDIPrinc::Build(QWidget* top) {
    auto* window = static_cast<QMainWindow*>(top);

    // The menu bar, in the order the user meets it.
    QMenuBar* bar0 = window->menuBar();
    mdMenus::Ventas(bar0);
    mdMenus::Compras(bar0);
    mdMenus::Caja(bar0);
    mdMenus::Ficheros_Generales(bar0);
    mdMenus::Informes(bar0);
    mdMenus::Configuraciones(bar0);
    mdMenus::Utilidades(bar0);
    mdMenus::Ayuda(bar0);
    mdMenus::Submenus_Al_Lado(bar0);

    QAction* salir = window->menuBar()->addAction(QStringLiteral("&Salir"));
    salir->setObjectName(QStringLiteral("mnuSalir"));
    QObject::connect(salir, &QAction::triggered, window, [this] { Close(); });

    auto* central = new QWidget(window);
    central->setObjectName(QStringLiteral("Cliente"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The modern bar (its tiles come at the first activation), then the
    // classic picture bar with the output list.
    layout->addWidget(Crea_Contenedor_Moderno(central));
    QWidget* bar = ColouredBox(central, QStringLiteral("Picture2"), 0xC0C0C0);
    bar->setFixedHeight(ui::twips(615));
    QWidget* output = ColouredBox(bar, QStringLiteral("Picture5"), 0xFF8080);
    output->setGeometry(ui::twips(11220), 0, ui::twips(3900), ui::twips(580));
    auto* label = new QLabel(QStringLiteral("Imprimir por:"), output);
    label->setObjectName(QStringLiteral("lblImprimir"));
    QPalette labelPalette = label->palette();
    labelPalette.setColor(QPalette::WindowText, ui::VbColor(0xFFFFFF));
    label->setPalette(labelPalette);
    auto* printers = new QComboBox(output);
    printers->setObjectName(QStringLiteral("cmbImpresora"));
    printers->setEditable(false);
    const int margin = ui::twips(60);
    const int labelWidth = label->sizeHint().width();
    label->setGeometry(margin, 0, labelWidth, ui::twips(580));
    const int comboLeft = margin + labelWidth + margin;
    printers->setGeometry(comboLeft, (ui::twips(580) - printers->sizeHint().height()) / 2,
                          ui::twips(3900) - comboLeft - margin, printers->sizeHint().height());
    layout->addWidget(bar);

    auto* area = new QMdiArea(central);
    area->setObjectName(QStringLiteral("MdiArea"));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui::FlatScrollBars(area);
    layout->addWidget(area, 1);
    area_ = area;

    window->setCentralWidget(central);
    // Maximised; sized to the screen as well, for desktops without a window
    // manager to do it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->resize(screen->availableGeometry().size());
    window->setWindowState(Qt::WindowMaximized);
}

void FrmMDIPrinc::Load() {
    // Every step ignores its own failure; the next one runs.
    // Nothing runs a program or changes data before the program password.
    if (!Comprueba_Acceso()) return;

    // Menu design: the modern bar alone, or the menu bar with the classic
    // picture bar. The choice (asked once) is kept until the window closes.
    moderno_ = frmDiseno().Diseno_Moderno();
    if (moderno_) {
        if (QWidget* clasica = Picture2()) clasica->hide();
        for (QAction* menu : MainWindow()->menuBar()->actions()) menu->setVisible(false);
        // The menus' keys (F6 a repair order, F7 a client ...) stay: a hidden
        // menu takes its items' keys with it, so the items with a key belong
        // to the window too. An item the profile hides stays without its key.
        for (QMenu* menu : MainWindow()->menuBar()->findChildren<QMenu*>())
            for (QAction* item : menu->actions())
                if (!item->menu() && !item->shortcut().isEmpty()) MainWindow()->addAction(item);
        if (auto* impresora = Ctl<QLabel>(QStringLiteral("lblImpresora")))
            impresora->setText(print::Printer().DeviceName());
    } else if (auto* moderna = Ctl<QWidget>(QStringLiteral("contMenus"))) {
        moderna->hide();
    }
    // The program named in Ejecuta.ini.
    frmEjecuta().Ejecuta();

    primeraActivacion_ = true;
    SetCaption(QStringLiteral("Garvendo"));
    Comprueba_Bases_Inicio();
    frmUniversal().boTicket = false;
    frmTicket().boImprimir = true;
    Comprueba_Nuevo_Ano_Inicio();
    Basico::Carga_Valores_Defecto();
    Carga_Conf_General();
    Comprueba_Resolucion();
    frmMonedas().Establece_Valores();
    // What the start-up windows show is read on threads of its own while the
    // window is built and painted and the windows before them open: the
    // agenda's clients, the articles below minimum, the vehicles' kilometres
    // and the alerts.
    agendaAlInicio_ = startupWindows && frmAgenda().Inicia_Agenda();
    if (agendaAlInicio_) frmAgenda().Adelanta_Clientes();
    FrmPeds::Adelanta_Lista();
    frmAlertas().Adelanta_Inicio();
    // What the window does not need to show runs once it has been painted,
    // in this order: the installed printers, the first activation's own (see
    // Activate), then the article caches, read meanwhile on a thread of their
    // own (whatever reads them before takes them then).
    Rellena_Impresoras();
    ui::AfterFirstPaint(MainWindow(), [] { Basico::Carga_Articulos_Aparte(); });
    ui::AfterFirstPaint(MainWindow(), [this] { Anade_Impresoras_Instaladas(); });
    ui::AfterFirstPaint(MainWindow(), [this] {
        // Queued again: behind the first activation's work, queued by then,
        // which takes them itself (this, for a window painted without it).
        ui::AfterFirstPaint(MainWindow(), [] { Basico::Espera_Articulos(); });
    });
    // The used-vehicle record binds its controls to their columns.
    frmVehiculos().Inicializa_Controles();
}

void FrmMDIPrinc::Muestra() {
    Widget();
    if (Basico::Fin_Programa) return;
    Show();
}

void FrmMDIPrinc::Conecta_Servidor() {
    QDir::setCurrent(files::ProgramFolder());
}

bool FrmMDIPrinc::Comprueba_Acceso() {
    // The program password (frmPidePassword, modal) sets Acceso_Permitido.
    extern bool Pide_Password_Programa();
    Basico::Acceso_Permitido = false;
    if (!files::Exists(Basico::Ruta_Fichero(QStringLiteral("pass.bru"))))
        Basico::Acceso_Permitido = true;
    else
        Pide_Password_Programa();
    if (Basico::Acceso_Permitido) return true;
    Basico::Termina_Programa();
    return false;
}

void FrmMDIPrinc::Comprueba_Bases_Inicio() {
    if (startupChecks) Comprueba_Bases();
    // From here a read that meets a damaged file names it (the check has
    // just offered the copies of those it found).
    bases::Vigila_Bases_Deterioradas();
}

void FrmMDIPrinc::Comprueba_Nuevo_Ano_Inicio() {
    if (startupChecks) Basico::Comprueba_Nuevo_Ano();
}

void FrmMDIPrinc::Carga_Conf_General() {
    // Five numbers, on one line separated by commas or one per line; a value
    // that is no byte ends the reading, the rest keep 0.
    files::ItemReader lector;
    if (!lector.Open(Basico::Ruta_Fichero(QStringLiteral("ConfGen.jpg")))) return;
    for (int i = 1; i <= 5 && !lector.AtEnd(); ++i) {
        const double valor = std::round(lector.NextNumber());
        if (valor < 0 || valor > 255) break;
        Basico::Conf_General[i] = static_cast<unsigned char>(valor);
    }
}

void FrmMDIPrinc::Comprueba_Resolucion() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    if (screen->geometry().width() < 800)
        ui::MsgBox(QStringLiteral("Se recomienda una resolución mínima de 800x600"), ui::vbExclamation,
                   QStringLiteral("Atención"));
}

void FrmMDIPrinc::Activate() {
    if (!primeraActivacion_ || Basico::Fin_Programa) return;
    // Both command bars are built now, whichever design is in use.
    QElapsedTimer reloj;
    reloj.start();
    Crea_Menu_Moderno();
    Muestra_Seccion(1);
    Crea_Barra_Clasica();
    tiempoBarras_ = reloj.elapsed();
    frmLogo().Muestra_Fondo_Guardado();
    primeraActivacion_ = false;

    // First run on this data folder: country, currency and the basic taxes.
    if (!files::Exists(Basico::Ruta_Fichero(QStringLiteral("ConfIni.ini")))) {
        Graba_Pais_Inicial();
        Configura_Monedas_Inicial();
        Configura_Impuestos();
        ui::MsgBox(QStringLiteral("Recuerde: tan sólo se han configurado los parámetros básicos.\r\n"
                                  "Más tarde deberá configurar otros parámetros como impresiones, etc. "
                                  "desde la sección de configuraciones."),
                   ui::vbInformation, QStringLiteral("Atención"));
        // The country may have reset the tax tables since the load read them.
        Basico::Carga_Valores_Defecto();
    }
    Ajusta_Barra_Clasica();
    ui::AfterFirstPaint(MainWindow(), [this] { Tras_Primera_Activacion(); });
}

void FrmMDIPrinc::Tras_Primera_Activacion() {
    Actualiza_Mod();
    // Then the start-up windows that their settings ask for: today's agenda,
    // the start assistant, the articles below minimum, the vehicles'
    // estimated kilometres, the revision and ITV alerts, the tips and the
    // automatic SQL script. The vehicles' estimated kilometres are brought up
    // to date at every start, with no setting of their own.
    if (agendaAlInicio_) frmAgenda().Entrar();
    if (startupWindows) frmAsistente().Entrar(false);
    frmPeds().Entrar(false);
    // The vehicles' estimated kilometres, then the revision and ITV alerts
    // when their setting asks for them.
    frmAlertas().Entrar_Inicio();
    // The tips (their files come with the installation, written when missing).
    FrmCon::Instala_Consejos();
    if (startupWindows && FrmCon::Muestra_Al_Inicio()) frmCon().Show();
    // The start-up script, last.
    frmSQL().Auto_Actualiza();
    // The article caches read meanwhile; then what the start read and
    // dropped (the lists, the checks) goes back to the system.
    Basico::Espera_Articulos();
    ui::Devuelve_Memoria_Libre();
}

void FrmMDIPrinc::Graba_Pais_Inicial() {
    const QString pais = frmPais().Devuelve_Pais();
    const QString conf = Basico::Ruta_Fichero(QStringLiteral("ConfIni.ini"));
    if (!files::Exists(conf)) files::WriteLines(conf, {QStringLiteral("0"), pais});
}

void FrmMDIPrinc::Configura_Monedas_Inicial() {
    frmMonedas2().ShowModal();
}

bool FrmMDIPrinc::QueryUnload() {
    // A document with typed changes is not dropped with the program unasked.
    if (!frmUniversal().Puede_Cerrarse()) return false;
    const int answer = ui::MsgBox(QStringLiteral("¿Realmente desea salir de la aplicación?"),
                                  ui::vbQuestion | ui::vbYesNo, Caption());
    if (answer != ui::vbYes) return false;
    QCoreApplication::quit();
    return true;
}

QMainWindow* FrmMDIPrinc::MainWindow() {
    return static_cast<QMainWindow*>(Widget());
}

QMdiArea* FrmMDIPrinc::MdiArea() {
    Widget();
    return area_;
}

QWidget* FrmMDIPrinc::Picture2() {
    return Ctl<QWidget>(QStringLiteral("Picture2"));
}

double FrmMDIPrinc::ScaleWidth() {
    QMdiArea* area = MdiArea();
    if (!area) return 0;
    if (!area->isVisible()) MainWindow()->layout()->activate();
    return ui::toTwips(area->viewport()->width());
}

double FrmMDIPrinc::ScaleHeight() {
    QMdiArea* area = MdiArea();
    if (!area) return 0;
    if (!area->isVisible()) MainWindow()->layout()->activate();
    return ui::toTwips(area->viewport()->height());
}

void FrmMDIPrinc::Rellena_Impresoras() {
    auto* list = Ctl<QComboBox>(QStringLiteral("cmbImpresora"));
    if (!list) return;
    list->clear();
    list->addItem(QStringLiteral("Vista Previa-Crear PDF"));
    list->addItem(QStringLiteral("Envio EMail"));
    list->setCurrentIndex(0);
}

void FrmMDIPrinc::Anade_Impresoras_Instaladas() {
    auto* list = Ctl<QComboBox>(QStringLiteral("cmbImpresora"));
    if (!list || list->count() != 2) return;
    // A choice made meanwhile stays.
    const bool elegida = list->currentIndex() != 0;
    // The installed printers, the built-in PDF printer last; the current
    // printer is chosen, and when that is the built-in PDF printer (no other
    // printer installed) the preview is.
    const QString current = print::Printer().DeviceName();
    int chosen = 0;
    for (const QString& name : print::InstalledPrinters()) {
        list->addItem(name);
        if (!current.isEmpty() && name == current && name != print::kPdfPrinterName) chosen = list->count() - 1;
    }
    if (!elegida) list->setCurrentIndex(chosen);
}

void FrmMDIPrinc::Fija_Impresora() { print::Fija_Impresora(); }
