/*
 * Runs the appointment diary window: a filter bar, day and week grids, and a panel that opens or
 * creates documents in other windows. Entrar prepares everything in silence, restores the saved
 * state and then draws through Muestra; from there on the signals connected in Build drive the
 * redraws. Two flags are shared by nearly all of it: boPermiteMostrar lets Muestra draw, and
 * boAtiendeFiltros lets a filter change act, so code that alters the controls lowers them first.
 * Grid_Activo_ remembers the grid last used, which the appointment commands read. The last methods
 * bring the yearly appointment tables up to date and need no window.
 */
#include "workshop/frmAgenda.h"

#include "common/Basico.h"
#include "common/Basico_Localizador.h"
#include "common/Lectura_Aparte.h"
#include "common/Basico_Perfil.h"
#include "common/frmCalendar.h"
#include "data/Esquema_Agenda.h"
#include "data/Upgrade.h"
#include "documents/frmUniversal.h"
#include "flows/search/frmLoc.h"
#include "money/LocRecibos.h"
#include "money/frmRec.h"
#include "parties/frmClientes.h"
#include "parties/frmLocClientes.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Host.h"
#include "utilities/frmAsistente.h"
#include "workshop/frmCitas.h"
#include "workshop/frmLocAparatos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <optional>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>

GARVENDO_FORM_IMPL(FrmAgenda, frmAgenda)

namespace frmagenda_impl {

// Entrar, Inicia_Agenda and the two state methods all take the path from here, so they agree on
// the file.
QString Fichero_Estado() { return Basico::Ruta_Fichero(QStringLiteral("frmAgenda.ini")); }

// The document panel's entries: text, kind code, sign, side (1 sales,
// 2 purchases).
struct Documento {
    // Text shown in the list, in UTF-8 because of its accents; it must be read with fromUtf8.
    const char* texto;
    const char* tipo;
    // Handed to the locator and the editor by way of Corrector_De.
    int corrector;
    // Decides which permission the entry needs in Rellena_Documentos.
    int lado;
};
// Sales entries must stay ahead of purchase ones: Rellena_Documentos puts the separator before the
// first purchase entry it meets.
const Documento kDocumentos[] = {
    {"Orden de reparación", "Reps", 1, 1},   {"Factura", "Fact", 1, 1},
    {"Recibo", "Rec", 0, 1},                 {"Ticket o Fact.Simp.", "Ticket", 1, 1},
    {"Albarán o nota de entrega", "Alb", 1, 1}, {"Presupuesto", "Pres", 0, 1},
    {"Pedido", "Peds", 0, 2},                {"Albarán de compra", "ACompra", -1, 2},
    {"Factura de compra", "Compras", -1, 2},
};
// An ordinary list entry. Finding it in the list is also how Rellena_Documentos knows it has been
// added already.
const char* const kSeparador = "--------------";

// Re-lays the window out when its size changes.
class Redimension : public QObject {
public:
    // The parent owns the filter, so it is destroyed together with the widget it watches.
    Redimension(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        // The callback runs before the widget handles the event itself; the base result lets the
        // event carry on to it.
        if (e->type() == QEvent::Resize) f_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> f_;
};

}  // namespace frmagenda_impl

namespace agw = frmagenda_impl;

FrmAgenda::FrmAgenda() : ui::Form(QStringLiteral("frmAgenda"), true) {}

// ------------------------------------------------------------------ window

void FrmAgenda::Build(QWidget* top) {
    SetCaption(QStringLiteral("Agenda"));
    top->setObjectName(QStringLiteral("frmAgenda"));
    // Without this a plain child widget would not paint the Window colour set in the palette
    // below.
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFE0D0));
    top->setPalette(fondo);
    QFont negrita = top->font();
    negrita.setBold(true);

    auto boton = [](QWidget* padre, const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, padre);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setFocusPolicy(Qt::NoFocus);   // picture buttons take no focus
        return b;
    };
    auto lista = [](QWidget* padre, const char* nombre) {
        auto* c = new QComboBox(padre);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setEditable(false);
        return c;
    };
    // The buddy makes the letter after "&" in the text move the focus to the control beside the
    // label.
    auto rotulo = [&negrita](QWidget* padre, const QString& texto, QWidget* buddy) {
        auto* l = new QLabel(texto, padre);
        l->setBuddy(buddy);
        l->setFont(negrita);
        return l;
    };

    // Filter bar: client and technician, view and date.
    Picture2 = new QWidget(top);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    auto* barra = new QGridLayout(Picture2);
    barra->setContentsMargins(0, 0, 0, 0);
    cmbCliente = lista(Picture2, "cmbCliente");
    cmbCliente->setMinimumContentsLength(28);
    // The width follows the 28 characters asked for and not the longest name, so filling the list
    // does not stretch the bar.
    cmbCliente->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Command3 = boton(Picture2, "Command3", QStringLiteral("..."));
    Command3->setToolTip(QStringLiteral("Localizar clientes"));
    cmbTecnico = lista(Picture2, "cmbTecnico");
    cmbTecnico->setMinimumContentsLength(18);
    cmbTecnico->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Command4 = boton(Picture2, "Command4", QStringLiteral("..."));
    Command4->setToolTip(QStringLiteral("Localizar técnicos"));
    cmbVista = lista(Picture2, "cmbVista");
    cmbVista->addItems({QStringLiteral("Diaria"), QStringLiteral("Semanal")});
    // addItems selects the first entry of an empty list. Clearing it leaves no view chosen until
    // Entrar sets one, and that change then runs Elige_Vista.
    cmbVista->setCurrentIndex(-1);
    txtFecha = new QLineEdit(Picture2);
    txtFecha->setObjectName(QStringLiteral("txtFecha"));
    txtFecha->setMaxLength(10);
    txtFecha->setFixedWidth(ui::twips(1400));
    auto* Picture5 = new QToolButton(Picture2);
    Picture5->setObjectName(QStringLiteral("Picture5"));
    Picture5->setArrowType(Qt::UpArrow);
    Picture5->setToolTip(QStringLiteral("Adelante"));
    auto* Picture4 = new QToolButton(Picture2);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    Picture4->setArrowType(Qt::DownArrow);
    Picture4->setToolTip(QStringLiteral("Atrás"));
    auto* Picture6 = new QToolButton(Picture2);
    Picture6->setObjectName(QStringLiteral("Picture6"));
    Picture6->setText(QStringLiteral("..."));
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    for (QToolButton* b : {Picture5, Picture4, Picture6}) b->setFocusPolicy(Qt::NoFocus);
    for (QPushButton* b : {Command3.data(), Command4.data()}) b->setFixedWidth(ui::twips(450));
    lblTecnico = rotulo(Picture2, QStringLiteral("&Técnico:"), cmbTecnico);
    lblTecnico->setObjectName(QStringLiteral("lblTecnico"));
    barra->addWidget(rotulo(Picture2, QStringLiteral("&Cliente:"), cmbCliente), 0, 0);
    barra->addWidget(cmbCliente, 0, 1);
    barra->addWidget(Command3, 0, 2);
    barra->addWidget(lblTecnico, 0, 3);
    // Spans columns 4 to 6, which in the row below hold the date box and its two arrows, so both
    // rows end with their picker button in column 7.
    barra->addWidget(cmbTecnico, 0, 4, 1, 3);
    barra->addWidget(Command4, 0, 7);
    barra->addWidget(rotulo(Picture2, QStringLiteral("&Vista:"), cmbVista), 1, 0);
    auto* fechas = new QHBoxLayout();
    fechas->addWidget(cmbVista);
    fechas->addStretch();
    barra->addLayout(fechas, 1, 1);
    barra->addWidget(rotulo(Picture2, QStringLiteral("&Fecha:"), txtFecha), 1, 3);
    barra->addWidget(txtFecha, 1, 4);
    barra->addWidget(Picture5, 1, 5);
    barra->addWidget(Picture4, 1, 6);
    barra->addWidget(Picture6, 1, 7);
    // Column 8 is empty and takes the spare width, which keeps the controls packed to the left.
    barra->setColumnStretch(8, 1);
    lblTruco = new QLabel(Picture2);
    lblTruco->setObjectName(QStringLiteral("lblTruco"));
    lblTruco->hide();

    // Document panel.
    Picture8 = new QWidget(top);
    Picture8->setObjectName(QStringLiteral("Picture8"));
    auto* panel = new QGridLayout(Picture8);
    panel->setContentsMargins(0, 0, 0, 0);
    cmbDocumento = lista(Picture8, "cmbDocumento");
    cmbDocumento->setMinimumContentsLength(22);
    auto* command10 = boton(Picture8, "command10", QStringLiteral("Localizar"));
    auto* command6 = boton(Picture8, "command6", QStringLiteral("Nuevo"));
    panel->addWidget(rotulo(Picture8, QStringLiteral("&Documento:"), cmbDocumento), 0, 0);
    panel->addWidget(cmbDocumento, 0, 1, 1, 2);
    panel->addWidget(command10, 1, 1);
    panel->addWidget(command6, 1, 2);

    // The grids, in the views' font.
    QFont letra(QStringLiteral("Verdana"));
    letra.setPointSizeF(9.75);
    // Grids are created hidden; Elige_Vista shows Grid1 and Grid2, or Grid3, according to the
    // view.
    auto rejilla = [top, &letra](const char* nombre) {
        auto* g = new ui::Grid(top);
        g->setObjectName(QString::fromLatin1(nombre));
        g->setFont(letra);
        g->hide();
        return g;
    };
    Grid1 = rejilla("Grid1");
    Grid2 = rejilla("Grid2");
    Grid3 = rejilla("Grid3");
    Grid4 = rejilla("Grid4");
    lblTruco->setFont(letra);

    // Button rows at the bottom right.
    Picture7 = new QWidget(top);
    Picture7->setObjectName(QStringLiteral("Picture7"));
    auto* fila7 = new QHBoxLayout(Picture7);
    fila7->setContentsMargins(0, 0, 0, 0);
    auto* Picture3 = boton(Picture7, "Picture3", QStringLiteral("Localizar clientes"));
    auto* Command9 = boton(Picture7, "Command9", QStringLiteral("Alta de clientes"));
    auto* Command1 = boton(Picture7, "Command1", QStringLiteral("Consultar cita"));
    auto* Command8 = boton(Picture7, "Command8", QStringLiteral("Dar cita"));
    for (QPushButton* b : {Picture3, Command9, Command1, Command8}) {
        b->setMinimumSize(ui::twips(1700), ui::twips(480));
        fila7->addWidget(b);
    }
    Picture1 = new QWidget(top);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* fila1 = new QHBoxLayout(Picture1);
    fila1->setContentsMargins(0, 0, 0, 0);
    auto* command15 = boton(Picture1, "command15", QStringLiteral("Gestión de vehículos"));
    // No printout of the agenda is defined: the button stays out of sight.
    auto* command2 = boton(Picture1, "command2", QStringLiteral("Imprimir"));
    command2->hide();
    auto* Command7 = boton(Picture1, "Command7", QStringLiteral("Salir"));
    command15->setMinimumSize(ui::twips(2600), ui::twips(480));
    Command7->setMinimumSize(ui::twips(1700), ui::twips(480));
    fila1->addWidget(command15);
    fila1->addWidget(Command7);
    // The window has no layout of its own, so nothing else would give these panels the size their
    // contents ask for.
    Picture7->adjustSize();
    Picture1->adjustSize();
    Picture2->adjustSize();
    Picture8->adjustSize();
    Picture2->move(ui::twips(120), ui::twips(90));

    // Help texts and the start-up choice at the bottom left.
    Label1 = new QLabel(QStringLiteral("- Para DAR UNA CITA haga doble click sobre la franja de la agenda donde desea "
                                       "asignarla, o pulse el botón 'Dar cita'."),
                        top);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label3 = new QLabel(QStringLiteral("- Para CONSULTAR UNA CITA, modificarla o eliminarla, haga doble click sobre la "
                                       "misma, o selecciónela y luego pulse el botón 'Consultar cita'."),
                        top);
    Label3->setObjectName(QStringLiteral("Label3"));
    for (QLabel* l : {Label1.data(), Label3.data()}) l->setWordWrap(true);
    chMostrar = new QCheckBox(QStringLiteral("&Mostrar la agenda al iniciar el programa"), top);
    chMostrar->setObjectName(QStringLiteral("chMostrar"));
    chMostrar->setFont(negrita);

    // Events.
    QObject::connect(cmbCliente, &QComboBox::currentIndexChanged, top,
                     [this] { Filtro_Elegido(cmbCliente, cmbTecnico); });
    QObject::connect(cmbTecnico, &QComboBox::currentIndexChanged, top,
                     [this] { Filtro_Elegido(cmbTecnico, cmbCliente); });
    // Connected this late on purpose: filling the list above changed its index before the grids
    // existed, and Elige_Vista uses them without a check.
    QObject::connect(cmbVista, &QComboBox::currentIndexChanged, top, [this](int i) { Elige_Vista(i); });
    // Fires on every keystroke and on setText too, so Mueve_Fecha needs no redraw of its own.
    // Muestra is therefore also called with half-typed dates.
    QObject::connect(txtFecha, &QLineEdit::textChanged, top, [this] { Muestra(); });
    QObject::connect(Picture5, &QToolButton::clicked, top, [this] { Mueve_Fecha(1); });
    QObject::connect(Picture4, &QToolButton::clicked, top, [this] { Mueve_Fecha(-1); });
    // textChanged stays silent when the date picked equals the one in the box; the explicit
    // Muestra redraws in that case as well.
    QObject::connect(Picture6, &QToolButton::clicked, top, [this] {
        txtFecha->setText(frmCalendar().Devuelve_Fecha(txtFecha->text()));
        Muestra();
    });
    for (ui::Grid* g : {Grid1.data(), Grid2.data(), Grid3.data()}) {
        // A single click just records the grid, for Consultar_Cita and Dar_Cita to read its
        // current cell later.
        QObject::connect(g, &ui::Grid::Click, top, [this, g] { Grid_Activo_ = g; });
        // In the week grid the column decides the day, so the date box must be set before the
        // appointment opens; the day grids can open it directly.
        if (g == Grid3)
            QObject::connect(g, &ui::Grid::DblClick, top, [this] { Dobleclick_Semana(); });
        else
            QObject::connect(g, &ui::Grid::DblClick, top, [this, g] {
                Grid_Activo_ = g;
                Abre_Cita();
            });
        // Enter on a cell opens it as a double click does.
        QObject::connect(g, &ui::Grid::KeyPress, top, [this, g](int tecla) {
            if (tecla != 13) return;
            Grid_Activo_ = g;
            if (g == Grid3) Dobleclick_Semana();
            else Abre_Cita();
        });
    }
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Consultar_Cita(); });
    QObject::connect(Command8, &QPushButton::clicked, top, [this] { Dar_Cita(); });
    QObject::connect(command10, &QPushButton::clicked, top, [this] { Localizar_Documento(); });
    QObject::connect(command6, &QPushButton::clicked, top, [this] { Nuevo_Documento(); });
    QObject::connect(Picture3, &QPushButton::clicked, top,
                     [] { frmLocClientes().Entrar(QStringLiteral("Nombre"), 0); });
    QObject::connect(Command9, &QPushButton::clicked, top, [] {
        ui::WaitCursor espera;
        frmClientes().codigo.clear();
        frmClientes().Show();
    });
    QObject::connect(Command3, &QPushButton::clicked, top, [] {
        QCoreApplication::processEvents();
        // Mission 12 is the one registered at the end of Build, so the client picked comes back to
        // the filter. The "Localizar clientes" button opens the same locator with mission 0.
        frmLocClientes().Entrar(QStringLiteral("Nombre"), 12);
        QCoreApplication::processEvents();
    });
    QObject::connect(Command4, &QPushButton::clicked, top, [] {
        // The locator is a replaceable function. While none has been set the button does nothing.
        if (auto& abre = Basico::Localizador_Tecnicos()) abre(QStringLiteral("Nombre"), 3);
    });
    QObject::connect(command15, &QPushButton::clicked, top, [] { frmLocAparatos().Gestiona(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    top->installEventFilter(new agw::Redimension(top, [this] { Coloca(); }));

    // The client locator's mission 12 chooses the client of the filter.
    frmLocClientes().Registra_Mision(12, [this](const FrmLocClientes::Elegido& c) {
        // The locator keeps this callback after the agenda has closed, so the window and its list
        // are checked before use.
        if (!IsLoaded() || !cmbCliente) return;
        const int i = cmbCliente->findText(c.nombre);
        // Changing the index runs Filtro_Elegido, which clears the technician and redraws. A name
        // missing from the list leaves the filter as it was.
        if (i >= 0) cmbCliente->setCurrentIndex(i);
        Show();
        cmbCliente->setFocus();
    });
}

// Escape works in two halves: the press is armed here and KeyUp closes the window once
// ReleaseArmedKey accepts the release. Other keys are armed too but not reported as handled.
bool FrmAgenda::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool FrmAgenda::KeyUp(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Escape || !ReleaseArmedKey(key)) return false;
    Close();
    return true;
}

void FrmAgenda::Unload() {
    // Saved first, while the lists and grids it reads still exist.
    Graba_Estado_Agenda();
    // Forgetting the grid makes the next opening start with no slot chosen; the lowered flags keep
    // late signals from drawing or filtering.
    Grid_Activo_ = nullptr;
    boPermiteMostrar = false;
    boAtiendeFiltros = false;
}

// ------------------------------------------------------------------ opening

namespace {

// Shared by the read-ahead and by Rellena_Clientes, so the list is the same whichever way it was
// obtained.
const QString kAgendaSqlClientes = QStringLiteral("Select Distinct Nombre From Clientes Order by Nombre");

// The clients read ahead, taken by the next Entrar (and by nothing later).
Basico::Lectura_Aparte<QStringList> g_clientesAdelantados;

}  // namespace

// Starts the client query ahead of the opening, and Entrar collects the result. The function
// passed captures nothing and touches no control, so it does not depend on the window existing.
void FrmAgenda::Adelanta_Clientes() {
    g_clientesAdelantados.Empieza(
        [] { return Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"), kAgendaSqlClientes); });
}

void FrmAgenda::Entrar() {
    // The clients read ahead serve this opening only, whatever happens below.
    std::optional<QStringList> clientes;
    // The optional tells "not read ahead" from "read and empty": an empty result is still used as
    // the list, while no value sends the opening to Rellena_Clientes.
    if (g_clientesAdelantados.Pendiente()) clientes = g_clientesAdelantados.Toma();
    // Lowered before the window is built and filled, since the index and text changes below would
    // otherwise each filter or redraw.
    boPermiteMostrar = false;
    boAtiendeFiltros = false;
    Widget();
    if (!IsLoaded()) return;
    // At the top left of the main window's area, as big as the area but never
    // smaller than 12675 x 6735 twips.
    const int ancho = std::max(12675, static_cast<int>(ui::ScaleWidth()));
    // Each side is limited on its own: an area of 15000 by 6000 twips gives a window of 15000 by
    // 6735.
    const int alto = std::max(6735, static_cast<int>(ui::ScaleHeight()));
    SetSize(ancho, alto);
    Move(0, 0);
    Widget()->resize(Widget()->size());   // the layout follows the new size
    // A default; Lee_Estado_Agenda replaces it when the saved view is found in the list.
    cmbVista->setCurrentIndex(1);          // "Semanal"
    // Must come before Lee_Estado_Agenda, which sets the top rows of these grids.
    Prepara_Grids();
    Rellena_Tecnicos();
    if (clientes) Rellena_Lista(cmbCliente, *clientes);
    else Rellena_Clientes();
    Rellena_Documentos();
    // Entry 0 is the blank one. Rellena_Lista keeps an earlier choice when the window is opened
    // again, and these two lines drop it so that the agenda starts unfiltered.
    if (cmbTecnico->count() > 0) cmbTecnico->setCurrentIndex(0);
    if (cmbCliente->count() > 0) cmbCliente->setCurrentIndex(0);
    txtFecha->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Needs the lists already filled, because saved values are looked up by their text. It may put
    // a technician back; the client is not saved.
    Lee_Estado_Agenda();
    // Order matters: drawing is allowed first, a single Muestra shows the finished state, and
    // filter changes are attended to only after that.
    boPermiteMostrar = true;
    Muestra();
    boAtiendeFiltros = true;
    // Without a saved file the box starts ticked, in step with Inicia_Agenda, which answers true
    // in that case.
    if (!files::Exists(agw::Fichero_Estado())) chMostrar->setChecked(true);
    // Laid out at its size before it shows, and once more on screen (the
    // frame may fit it to the area); then painted whole, every label, arrow
    // and picker included, whatever part the moves repainted.
    Coloca();
    Show();
    Coloca();
    Widget()->update();
}

// Tells whether the agenda is to open with the program, without building the window. No state file
// means yes; a file that cannot be opened means no.
bool FrmAgenda::Inicia_Agenda() {
    const QString fichero = agw::Fichero_Estado();
    if (!files::Exists(fichero)) return true;
    files::ItemReader lector;
    if (!lector.Open(files::FindExisting(fichero))) return false;
    // Skips the technician, the view and three top rows, in the order Graba_Estado_Agenda writes
    // them. With the items "Ana", "Semanal", 1, 1, 33, 1 the sixth gives true; a blank or
    // non-numeric one reads 0 and gives false.
    for (int i = 0; i < 5; ++i) lector.NextText();
    return lector.NextText().trimmed().toDouble() == 1.0;
}

// ------------------------------------------------------------------ lists

void FrmAgenda::Rellena_Lista(QComboBox* lista, const QStringList& leidos) {
    // Remembered and put back, not simply raised at the end: Entrar calls this with both flags
    // down and they must stay down.
    const bool permite = boPermiteMostrar, atiende = boAtiendeFiltros;
    boPermiteMostrar = boAtiendeFiltros = false;
    const QString antes = lista->currentText();
    // The blank first entry means "no filter"; other methods rely on it being at index 0.
    QStringList nombres{QString()};
    nombres << leidos;
    Basico::Carga_Lista(lista, nombres);
    // Keeps the name chosen before the refill if it is still listed, else falls back to the blank
    // entry.
    const int i = lista->findText(antes);
    lista->setCurrentIndex(i >= 0 ? i : 0);
    boPermiteMostrar = permite;
    boAtiendeFiltros = atiende;
}

void FrmAgenda::Rellena_Tecnicos() {
    Widget();
    Rellena_Lista(cmbTecnico, Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                     QStringLiteral("Select Distinct Nombre From Vendedores Order by Nombre")));
    // Without technicians there is nothing to filter by.
    const bool hay = cmbTecnico->count() > 1;
    // The blank entry counts as one, so a count of 1 means that no technician was read.
    cmbTecnico->setVisible(hay);
    lblTecnico->setVisible(hay);
    Command4->setVisible(hay);
}

void FrmAgenda::Rellena_Clientes() {
    Widget();
    Rellena_Lista(cmbCliente, Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"), kAgendaSqlClientes));
}

void FrmAgenda::Rellena_Documentos() {
    Widget();
    const bool ventas = Basico::Tiene_Permiso(1);
    const bool compras = Basico::Tiene_Permiso(2);
    cmbDocumento->clear();
    for (const agw::Documento& d : agw::kDocumentos)
        if ((d.lado == 1 && ventas) || (d.lado == 2 && compras)) {
            // Added once, and only for a user who sees both sides. With both permissions the list
            // has six sales entries, the separator and three purchase entries; with purchases
            // alone it has just the three.
            if (d.lado == 2 && ventas && cmbDocumento->findText(QString::fromUtf8(agw::kSeparador)) < 0)
                cmbDocumento->addItem(QString::fromUtf8(agw::kSeparador));
            cmbDocumento->addItem(QString::fromUtf8(d.texto));
        }
    // Sales users start on the repair order even when they also have purchases; with neither
    // permission nothing is selected.
    cmbDocumento->setCurrentIndex(ventas    ? cmbDocumento->findText(QStringLiteral("Orden de reparación"))
                                  : compras ? cmbDocumento->findText(QStringLiteral("Factura de compra"))
                                            : -1);
}

// ------------------------------------------------------------------ filters, view, date

void FrmAgenda::Filtro_Elegido(QComboBox* elegido, QComboBox* otro) {
    Q_UNUSED(elegido);
    // Client and technician exclude each other. Resetting the other list emits its own change,
    // which comes back here; the lowered flag stops that nested call from clearing the list just
    // chosen and from drawing twice.
    if (!boAtiendeFiltros) return;
    boAtiendeFiltros = false;
    if (otro->count() > 0) otro->setCurrentIndex(0);
    Muestra();
    boAtiendeFiltros = true;
}

// Index 0 shows the two day grids, 1 the week grid, and -1 hides all three. Grid_Activo_ is left
// alone, which is why Dar_Cita checks that its grid is visible.
void FrmAgenda::Elige_Vista(int i) {
    const bool semanal = i == 1;
    Grid1->setVisible(!semanal && i == 0);
    Grid2->setVisible(!semanal && i == 0);
    Grid3->setVisible(semanal);
    if (semanal) Grid3->raise();
}

void FrmAgenda::Mueve_Fecha(int sentido) {
    QDate fecha;
    // A date that cannot be read leaves the box untouched.
    if (!Fecha(&fecha)) return;
    // The arrows step by what the view shows: from 28/02/2025 one step forward gives 07/03/2025 in
    // the week view and 01/03/2025 in the day view.
    const int dias = cmbVista->currentIndex() == 1 ? 7 : 1;
    txtFecha->setText(fecha.addDays(sentido * dias).toString(QStringLiteral("dd/MM/yyyy")));
}

void FrmAgenda::Dobleclick_Semana() {
    Grid_Activo_ = Grid3;
    // The column's day into the date box, without a redraw.
    const QString cabecera = Grid3->TextMatrix(0, Grid3->Col());
    // The day follows the first hyphen of the column header: one ending in "-03/03/2025" puts
    // 03/03/2025 in the box. With no hyphen the date stays as it was.
    const int guion = cabecera.indexOf(QLatin1Char('-'));
    if (guion >= 0) {
        // setText still emits textChanged and so reaches Muestra; the lowered flag is what holds
        // back the drawing. Its earlier value is restored, as it may already have been down.
        const bool permite = boPermiteMostrar;
        boPermiteMostrar = false;
        txtFecha->setText(cabecera.mid(guion + 1));
        boPermiteMostrar = permite;
    }
    Abre_Cita();
}

// ------------------------------------------------------------------ commands

void FrmAgenda::Consultar_Cita() {
    Widget();
    // A cell's background colour carries its state: kLibre marks a free slot. This command refuses
    // those, whereas a double click goes on to Abre_Cita for free and taken slots alike.
    if (!Grid_Activo_ || Grid_Activo_->CellBackColor() == kLibre) {
        ui::MsgBox(QStringLiteral("Seleccione previamente, pinchando sobre la agenda, la cita a consultar."),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return;
    }
    Abre_Cita();
}

void FrmAgenda::Dar_Cita() {
    Widget();
    QDate fecha;
    // Checked before anything else, because the year handed to the appointment window comes from
    // this date.
    if (!Fecha(&fecha)) {
        ui::MsgBox(QStringLiteral("La fecha no es válida."), ui::vbExclamation, QStringLiteral("Atención"));
        txtFecha->setFocus();
        return;
    }
    // The slot the clerk clicked gives the start, and in the week view its
    // column gives the day; with no slot clicked the appointment starts at
    // the present hour.
    QString texto = txtFecha->text();
    QString hora;
    ui::Grid* g = Grid_Activo_.data();
    // Row 0 holds the headers, so it is no slot. A grid remembered from the other view is hidden
    // and is ignored too.
    if (g && g->isVisible() && g->Row() >= 1 && g->Row() < g->Rows()) {
        // In the day grids column 0 of the row already holds the time as text.
        if (g == Grid1 || g == Grid2) {
            hora = g->TextMatrix(g->Row(), 0).trimmed();
        } else if (g == Grid3 && g->Col() >= 1) {
            // Rows of the week grid are quarters of an hour from midnight: row 1 is 00:00, row 38
            // gives 37 / 4 = 9 and 37 % 4 = 1, so 09:15, and row 96 is 23:45.
            const int r = g->Row();
            hora = QStringLiteral("%1:%2").arg((r - 1) / 4, 2, 10, QLatin1Char('0')).arg(((r - 1) % 4) * 15, 2, 10,
                                                                                       QLatin1Char('0'));
            const QString cabecera = g->TextMatrix(0, g->Col());
            const QString dia = cabecera.mid(cabecera.indexOf(QLatin1Char('-')) + 1);
            const QDate d = QDate::fromString(dia, QStringLiteral("dd/MM/yyyy"));
            // Text and date change together because the year is passed separately: with 30/12/2025
            // in the box and the column of 02/01/2026 clicked, the year must become 2026. An
            // unreadable header keeps the date typed.
            if (d.isValid()) {
                texto = dia;
                fecha = d;
            }
        }
    }
    frmCitas().Entrar4(-1, fecha.year(), texto, cmbTecnico->currentText(), cmbCliente->currentText(), hora, true);
    Muestra();
}

QString FrmAgenda::Tipo_Elegido() const {
    if (!cmbDocumento) return QString();
    const QString texto = cmbDocumento->currentText();
    // The panel's wording for tickets is translated here; the other texts go to the assistant's
    // name lookup.
    if (texto == QLatin1String("Ticket o Fact.Simp.")) return QStringLiteral("Ticket");
    return FrmAsistente::Devuelve_Nombre_Interno(texto);
}

// Examples: "Alb" gives 1, "Compras" -1 and "Peds" 0. An unknown kind also gives 0.
int FrmAgenda::Corrector_De(const QString& tipo) {
    for (const agw::Documento& d : agw::kDocumentos)
        if (tipo == QLatin1String(d.tipo)) return d.corrector;
    return 0;
}

void FrmAgenda::Localizar_Documento() {
    Widget();
    const QString tipo = Tipo_Elegido();
    if (tipo.isEmpty()) {
        ui::MsgBox(QStringLiteral("Seleccione el documento a localizar."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    // Receipts have a locator of their own, which is opened without the client of the filter.
    if (tipo == QLatin1String("Rec")) {
        frmLocRecs().Show();
        return;
    }
    const QString texto = cmbDocumento->currentText();
    const QString cliente = cmbCliente->currentText();
    frmLoc().Abre(tipo, Corrector_De(tipo), texto, QStringLiteral("Localización de ") + texto);
    if (!frmLoc().IsLoaded()) return;
    if (auto* partes = frmLoc().Ctl<QComboBox>(QStringLiteral("cmbClientes"))) {
        partes->setEditText(cliente);
        // The search starts by itself only when the filter names a client; otherwise the locator
        // waits with the focus on its client list.
        if (!cliente.isEmpty()) frmLoc().Localizar();
        partes->setFocus();
    }
}

void FrmAgenda::Nuevo_Documento() {
    Widget();
    const QString tipo = Tipo_Elegido();
    if (tipo.isEmpty()) {
        ui::MsgBox(QStringLiteral("Seleccione el documento a crear."), ui::vbExclamation, QStringLiteral("Atención"));
        return;
    }
    const QString cliente = cmbCliente->currentText();
    if (tipo == QLatin1String("Rec")) {
        // A new receipt: prepared before the payer is filled, so a stored
        // receipt open in the window is never written over.
        FrmRec& rec = frmRec();
        rec.Actualiza = true;
        rec.ID_Actual = -1;
        rec.Show();
        rec.Muestra();
        QCoreApplication::processEvents();
        if (auto* pagador = rec.Ctl<QComboBox>(QStringLiteral("cmbNombre"))) pagador->setEditText(cliente);
        return;
    }
    // Tickets are titled differently in the editor than in the panel's list; other kinds keep the
    // list's text.
    const QString caption =
        tipo == QLatin1String("Ticket") ? QStringLiteral("Tickets o F. Simpl.") : cmbDocumento->currentText();
    FrmUniversal& editor = frmUniversal();
    if (!editor.Abre_Nuevo(tipo, Corrector_De(tipo), caption)) return;   // the document on screen kept
    QCoreApplication::processEvents();
    // Events handled just above may have closed the editor, so its state is read again before its
    // client list is touched.
    QComboBox* parte = editor.IsLoaded() ? editor.cmbClientes() : nullptr;
    if (!parte) return;
    parte->setFocus();
    QCoreApplication::processEvents();
    // Purchase kinds get no party from the agenda; nor does a document whose
    // breakdown sheet, shown as it opened, already named the client.
    if (!editor.EsCompra(tipo) && parte->currentText().isEmpty()) parte->setEditText(cliente);
    QCoreApplication::processEvents();
}

// ------------------------------------------------------------------ saved state

void FrmAgenda::Lee_Estado_Agenda() {
    const QString fichero = agw::Fichero_Estado();
    if (!files::Exists(fichero)) return;
    files::ItemReader lector;
    if (!lector.Open(files::FindExisting(fichero))) return;
    const QString tecnico = lector.NextText();
    const QString vista = lector.NextText();
    // A braced list is evaluated from left to right, so the three rows are read in file order; as
    // arguments of a function call that order would not be guaranteed.
    const int filas[3] = {lector.NextInt(), lector.NextInt(), lector.NextInt()};
    const double mostrar = lector.NextText().trimmed().toDouble();
    // A value that cannot be applied leaves what the opening set.
    if (const int i = cmbTecnico->findText(tecnico); i >= 0) cmbTecnico->setCurrentIndex(i);
    // A change of view here runs Elige_Vista at once, while the drawing waits for the end of
    // Entrar.
    if (const int i = cmbVista->findText(vista); i >= 0) cmbVista->setCurrentIndex(i);
    ui::Grid* grids[3] = {Grid1, Grid2, Grid3};
    // The week grid has one row per quarter of an hour, 96 a day. A saved 0 or 97 leaves the grid
    // where it was.
    for (int k = 0; k < 3; ++k)
        if (filas[k] >= 1 && filas[k] <= 96) grids[k]->SetTopRow(filas[k]);
    // The same test as in Inicia_Agenda, so the box shows what the next start will do.
    chMostrar->setChecked(mostrar == 1.0);
}

void FrmAgenda::Graba_Estado_Agenda() {
    // If the window was never built there is nothing to save, and the stored file stays as it is.
    if (!cmbTecnico) return;
    // Technician, view, three top rows and start-up mark: Lee_Estado_Agenda and Inicia_Agenda read
    // by position, so a change of order or number must be made in all three.
    files::ItemWriter w;
    w.Text(cmbTecnico->currentText());
    w.Text(cmbVista->currentText());
    for (ui::Grid* g : {Grid1.data(), Grid2.data(), Grid3.data()}) w.Line(QString::number(g->TopRow()));
    w.Line(chMostrar->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // A failed save is only reported; the window goes on closing.
    if (!w.Save(agw::Fichero_Estado()))
        ui::MsgBox(QStringLiteral("No se ha podido guardar la configuración de la agenda (frmAgenda.ini)."),
                   ui::vbExclamation, QStringLiteral("Atención"));
}

// ------------------------------------------------------------------ schema steps

void FrmAgenda::Recorre_Anos(const QStringList& statements) {
    // The walk yields, so a second walk could start from an event meanwhile.
    if (boActualizando) return;
    // A request that arrives during a walk is dropped, not queued. The flag must come down again
    // at the end, or no later walk would start.
    boActualizando = true;
    upgrade::YieldScope yielding;   // guarded above against a second walk
    // Years ahead are covered too: in 2025 the last year passed is 2045.
    const int last = upgrade::CurrentYear() + 20;
    upgrade::ForEachYear(
        Basico::Devuelve_Primer_Ano(), last,
        [&statements](db::Database& base) {
            // The same statements run in turn on each year's database, with a yield after each one
            // so that the program keeps responding during a long walk.
            for (const QString& sql : statements) upgrade::Run(base, sql);
            upgrade::Yield();
        },
        false);
    // Clears any error the walk left behind, so that a later check does not take it for its own.
    db::Err::Clear();
    boActualizando = false;
}

// Runs the statements that create the appointment table over the whole range of years.
void FrmAgenda::Actualiza_Agenda() {
    Recorre_Anos(esquema::Creacion_Cita());
}

// The same walk with the column statements, for appointment tables that already exist.
void FrmAgenda::Subsana_Actualizacion_Agenda() {
    Recorre_Anos(esquema::Columnas_Cita());
}

// Works on one open year database, for a caller that already has it in hand. It does not look at
// boActualizando, so a walk in progress does not block it.
void FrmAgenda::Agenda_Ano(db::Database& base) { esquema::Agenda_Ano(base); }

void FrmAgenda::Subsana_Agenda_Ano(db::Database& base) { esquema::Subsana_Agenda_Ano(base); }
