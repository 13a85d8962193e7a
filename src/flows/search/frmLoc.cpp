// The document locator: the window, its lists and options, the checks
// before a search and the opening of the chosen document in the editor.

#include "flows/search/frmLoc.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Localizador.h"
#include "common/frmCalendar.h"
#include "documents/frmUniversal.h"
#include "parties/frmLocClientes.h"
#include "parties/frmLocProveedores.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

// Finds stored documents of one kind by filters and opens the chosen one in the editor. Abre sets
// the kind and captions and has the window built; Load fills the lists, sets default dates, reads
// two saved options and starts the first search. Later searches come from the button, through
// Valida_Filtros, or straight from Enter, the labour option or a party chosen in a locator.
// boLocalizando marks a running search and, when cleared, tells it to stop; boOcupado blocks the
// button, the party locator and the opening of a document. Closing saves the options for that
// kind.
GARVENDO_FORM_IMPL(FrmLoc, frmLoc)

namespace {

// Keeps the bottom panel and the grid in place when the window is resized,
// and makes a click on the free area of the filter panel open the end
// date's picker (a click on one of its controls stays with that control).
class FrmLocEventos : public QObject {
public:
    // The owner becomes the Qt parent, so the filter is deleted together with the window it
    // watches, and the callbacks do not outlive it.
    FrmLocEventos(QObject* owner, QWidget* panel, std::function<void()> redimensiona, std::function<void()> clicPanel)
        : QObject(owner), panel_(panel), redimensiona_(std::move(redimensiona)), clicPanel_(std::move(clicPanel)) {}

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        // The filter is installed on both the window and the filter panel: a resize counts only
        // from the window, a click only from the panel. A resize is passed on, so the widget still
        // handles it itself.
        if (ev->type() == QEvent::Resize && obj != panel_) redimensiona_();
        if (obj == panel_ && ev->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(ev);
            // Qt hands a click that a label ignores on to the panel, so the event alone does not
            // prove that the free area was hit. childAt settles it: it finds the visible child at
            // that point, labels included. The position is relative to the panel, as childAt
            // expects.
            if (me->button() == Qt::LeftButton && !panel_->childAt(me->position().toPoint())) {
                clicPanel_();
                return true;
            }
        }
        return false;
    }

private:
    QWidget* panel_;
    std::function<void()> redimensiona_;
    std::function<void()> clicPanel_;
};

// A stored document opened from a row: its number and series.
struct FrmLocDocumento {
    long numero = 0;
    QString serie;
};

// The first cell of a row: the number alone (default series), or the
// number, a dash and the series; the first dash splits.
FrmLocDocumento FrmLocPartes(const QString& celda) {
    FrmLocDocumento d;
    // "1234-B" gives 1234 and "B"; "1234" gives 1234 and an empty series; "1234-B-2" gives 1234
    // and "B-2", since only the first dash splits.
    const qsizetype p = celda.indexOf(QLatin1Char('-'));
    const QString numero = p >= 0 ? celda.left(p) : celda;
    d.serie = p >= 0 ? celda.mid(p + 1) : QString();
    d.numero = long(Basico::Val(numero));
    return d;
}

}  // namespace

FrmLoc::FrmLoc() : ui::Form(QStringLiteral("frmLoc"), true) {}

// ------------------------------------------------------------------ opening

void FrmLoc::Abre(const QString& tipo, int corrector, const QString& futuroCaption, const QString& caption,
                  bool cierraAntes) {
    // A locator open for another kind is always built afresh.
    if (IsLoaded() && (cierraAntes || Nombre_Form != tipo) && !Close()) return;
    // Set only after the old window has closed, because closing saves its options under the old
    // Nombre_Form, and before Widget(), because Load reads the kind for the party list, the label
    // and the options file. If the close is refused, the open locator keeps its own kind and
    // nothing changes.
    Nombre_Form = tipo;
    Corrector = corrector;
    Futuro_Caption = futuroCaption;
    SetCaption(caption);
    Widget();   // builds the window: its load ends with the first search
    // Load lets pending events run, so the window can be closed again before it is ever shown.
    if (!IsLoaded()) return;
    Show();
    if (!IsLoaded()) return;
    Widget()->setFocus();
    if (cmbClientes) cmbClientes->setFocus();
}

// ------------------------------------------------------------------ building

void FrmLoc::Build(QWidget* top) {
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSizeF(8.25);
    letra.setBold(true);
    auto* resalte = Basico::Filtro_Resalte(top);

    Picture1 = new QWidget(top);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // The filters below are placed relative to this panel; the grid and the bottom panel are
    // placed relative to the window.
    ui::Place(Picture1, 120, 60, 11520, 2040);

    // The 30 twips added to the top let a box and its label be given the same row: both get 120 in
    // the first band, and the label lands at 150.
    auto etiqueta = [&](const QString& texto, QWidget* caja, int left, int topT, int width) {
        auto* l = Basico::Etiqueta_Busqueda(Picture1, texto, caja, letra);
        ui::Place(l, left, topT + 30, width, 300);
        return l;
    };
    auto caja = [&](const QString& nombre, int left, int topT, int width) {
        auto* e = Basico::Casilla_Busqueda(Picture1, nombre, resalte);
        ui::Place(e, left, topT, width, 315);
        return e;
    };
    auto combo = [&](const QString& nombre, int left, int topT, int width) {
        auto* c = Basico::Combo_Busqueda(Picture1, nombre, resalte);
        c->setMaxVisibleItems(20);
        ui::Place(c, left, topT, width, 315);
        return c;
    };
    // A framed label stands in for a button, so its click is connected through ui::OnClick.
    auto fecha = [&](const QString& nombre, int left, int topT) {
        auto* p = new QLabel(QStringLiteral("..."), Picture1);
        p->setObjectName(nombre);
        p->setToolTip(QStringLiteral("Insertar Fecha"));
        p->setAlignment(Qt::AlignCenter);
        p->setFrameShape(QFrame::StyledPanel);
        ui::Place(p, left, topT, 330, 315);
        return p;
    };

    // Band 1: number, series, the two dates with their pickers.
    txtNumero = caja(QStringLiteral("txtNumero"), 1200, 120, 1200);
    etiqueta(QStringLiteral("&Número:"), txtNumero, 120, 120, 1060);
    cmbSerie = new QComboBox(Picture1);
    cmbSerie->setObjectName(QStringLiteral("cmbSerie"));
    ui::Place(cmbSerie, 2520, 120, 1260, 315);
    txtFechaIni = caja(QStringLiteral("txtFechaIni"), 5100, 120, 1260);
    etiqueta(QStringLiteral("Fecha Inicial:"), txtFechaIni, 3840, 120, 1245);
    auto* Picture6 = fecha(QStringLiteral("Picture6"), 6390, 120);
    txtFechaFin = caja(QStringLiteral("txtFechaFin"), 8040, 120, 1260);
    etiqueta(QStringLiteral("Fecha Final:"), txtFechaFin, 6780, 120, 1245);
    auto* Picture3 = fecha(QStringLiteral("Picture3"), 9330, 120);

    // Band 2: party with its locator button, plate.
    cmbClientes = combo(QStringLiteral("cmbClientes"), 1200, 540, 4560);
    // Kept as a member because Load changes its text to the supplier's for purchase kinds.
    Label5 = etiqueta(QStringLiteral("Cliente: "), cmbClientes, 105, 540, 1080);   // room for "Proveedor: "
    Label5->setObjectName(QStringLiteral("Label5"));
    auto* Command4 = new QPushButton(QStringLiteral("..."), Picture1);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setToolTip(QStringLiteral("Localizar Clientes"));
    // The button takes no focus, so the cursor stays in the box where the user was working.
    Command4->setFocusPolicy(Qt::NoFocus);
    ui::Place(Command4, 5790, 540, 420, 315);
    txtMatricula = caja(QStringLiteral("txtMatricula"), 7440, 540, 1860);
    etiqueta(QStringLiteral("&Matrícula:"), txtMatricula, 6360, 540, 1060);

    // Band 3: state, technician.
    cmbEstado = combo(QStringLiteral("cmbEstado"), 1200, 960, 2700);
    etiqueta(QStringLiteral("&Estado:"), cmbEstado, 120, 960, 1060);
    cmbTecnico = combo(QStringLiteral("cmbTecnico"), 5280, 960, 4020);
    etiqueta(QStringLiteral("&Responsable:"), cmbTecnico, 3990, 960, 1275);

    // Band 4: the four options in two rows.
    auto casilla = [&](const QString& nombre, const QString& texto, int left, int topT) {
        auto* c = new QCheckBox(texto, Picture1);
        c->setObjectName(nombre);
        c->setFont(letra);
        ui::Place(c, left, topT, 2700, 285);
        return c;
    };
    auto* otros = new QLabel(QStringLiteral("&Otros:"), Picture1);
    otros->setFont(letra);
    ui::Place(otros, 120, 1410, 1060, 300);
    Check1 = casilla(QStringLiteral("Check1"), QStringLiteral("&Mostrar descuento"), 1200, 1380);
    chCobro = casilla(QStringLiteral("chCobro"), QStringLiteral("&Pendientes de pago"), 4020, 1380);
    Check2 = casilla(QStringLiteral("Check2"), QStringLiteral("&Desglosar mano de obra"), 1200, 1680);
    chFactura = casilla(QStringLiteral("chFactura"), QStringLiteral("&Pendientes de facturar"), 4020, 1680);
    // A label takes no focus of its own, so its Alt key is passed to the first of the four
    // options.
    otros->setBuddy(Check1);

    // The search picture and the two images it takes.
    pctLocalizar = new QLabel(QStringLiteral("&Localizar"), Picture1);
    pctLocalizar->setObjectName(QStringLiteral("pctLocalizar"));
    pctLocalizar->hide();
    pctDetener = new QLabel(QStringLiteral("&Detener"), Picture1);
    pctDetener->setObjectName(QStringLiteral("pctDetener"));
    pctDetener->hide();
    // The two hidden labels only hold the button's two texts; it starts with the one for
    // searching.
    Command1 = new QPushButton(pctLocalizar->text(), Picture1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(letra);
    Command1->setToolTip(QStringLiteral("Localizar los documentos (Intro); durante la búsqueda, la detiene"));
    ui::Place(Command1, 9600, 1020, 1800, 900);

    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetSelectionMode(ui::flexSelectionByRow);
    ui::Place(Grid, 120, 2160, 11520, 3600);

    // Bottom panel: the pictures, then the totals.
    Picture2 = new QWidget(top);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    ui::Place(Picture2, 120, 5820, 11520, 1080);
    // Buttons are 1110 wide with a gap of 60, hence the lefts 0, 1170, 2340 and 3510. The last one
    // ends at 4620, before the first column of totals begins at 4680.
    auto boton = [&](const QString& nombre, const QString& texto, const QString& ayuda, int left) {
        auto* b = new QPushButton(texto, Picture2);
        b->setObjectName(nombre);
        b->setFont(letra);
        b->setToolTip(ayuda);
        ui::Place(b, left, 90, 1110, 840);
        return b;
    };
    auto* command26 = boton(QStringLiteral("command26"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir la lista"), 0);
    auto* Command6 = boton(QStringLiteral("Command6"), QStringLiteral("Exportar"), QStringLiteral("Exportar la lista"), 1170);
    auto* Command2 = boton(QStringLiteral("Command2"), QStringLiteral("Abrir"),
                           QStringLiteral("Abrir el documento elegido"), 2340);
    auto* Command3 = boton(QStringLiteral("Command3"), QStringLiteral("Salir\nEsc"), QStringLiteral("Cerrar"), 3510);

    // Gives back the label and its value box as a pair. With left at 4740 the label covers 4680 to
    // 6240 and the value 6270 to 7470, just short of the second column, whose labels begin at
    // 7500. A wider value box would run into them.
    auto total = [&](const QString& nombreEtiqueta, const QString& texto, const QString& nombreValor, int left,
                     int topT) {
        auto* l = new QLabel(texto, Picture2);
        l->setObjectName(nombreEtiqueta);
        l->setFont(letra);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::Place(l, left - 60, topT, 1560, 300);   // right-aligned: it grows to the left
        auto* v = new QLabel(Picture2);
        v->setObjectName(nombreValor);
        v->setFont(letra);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setFrameShape(QFrame::Panel);
        v->setFrameShadow(QFrame::Sunken);
        ui::Place(v, left + 1530, topT, 1200, 300);
        return std::make_pair(l, v);
    };
    Label8 = new QLabel(QStringLiteral("Total Dto:"), Picture2);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setFont(letra);
    Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::Place(Label8, 4740, 180, 1500, 300);
    // The discount total is for reading only and stays out of the focus chain. Pon_Descuento shows
    // and hides it together with Label8 and the discount column.
    Text1 = new QLineEdit(Picture2);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setAlignment(Qt::AlignRight);
    Text1->setFocusPolicy(Qt::NoFocus);
    ui::Place(Text1, 6270, 180, 1200, 300);
    // Both the label and the value are kept for this total; for the next three only the value is.
    std::tie(Label10, lblTotalF) =
        total(QStringLiteral("Label10"), QStringLiteral("Total Franquicia:"), QStringLiteral("lblTotalF"), 7560, 180);
    lblTotBase = total(QStringLiteral("Label9"), QStringLiteral("Total Base:"), QStringLiteral("lblTotBase"), 4740, 600).second;
    lblTotImp = total(QStringLiteral("Label7"), QStringLiteral("Total Impuestos:"), QStringLiteral("lblTotImp"), 7560, 600).second;
    lblTotal = total(QStringLiteral("Label6"), QStringLiteral("Total:"), QStringLiteral("lblTotal"), 7560, 1000).second;
    // The last total reaches down to 1000 + 300 = 1300 twips, more than the 1080 the panel was
    // first given, so it is placed again with 1380. It then ends at 5820 + 1380 = 7200, inside the
    // window's 7260.
    Picture2->setMinimumHeight(ui::twips(1380));
    ui::Place(Picture2, 120, 5820, 11520, 1380);

    // Events.
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Valida_Filtros(); });
    QObject::connect(Command4, &QPushButton::clicked, top, [this] { Localiza_Partes(); });
    ui::OnClick(Picture6, [this] { txtFechaIni->setText(frmCalendar().Devuelve_Fecha(txtFechaIni->text())); });
    ui::OnClick(Picture3, [this] { txtFechaFin->setText(frmCalendar().Devuelve_Fecha(txtFechaFin->text())); });
    // clicked fires when the box is clicked and not on setChecked, which lets Lee_Opciones set
    // both boxes without starting a search. The discount only needs its column shown or hidden;
    // the labour option needs the documents searched again.
    QObject::connect(Check1, &QCheckBox::clicked, top, [this] { Pon_Descuento(Check1->isChecked()); });
    QObject::connect(Check2, &QCheckBox::clicked, top, [this] { Localizar(); });
    QObject::connect(command26, &QPushButton::clicked, top, [this] { Imprime(); });
    QObject::connect(Command6, &QPushButton::clicked, top, [this] { Exporta_Lista(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Muestra_Documento(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] {
        // A running search is told to stop before the window closes; Esc does the same in KeyUp.
        boLocalizando = false;
        Close();
    });
    QObject::connect(Grid, &ui::Grid::DblClick, top, [this] { Muestra_Documento(); });
    // A click on the free area of the filter panel has the same effect as the end date's own
    // picker.
    auto* eventos = new FrmLocEventos(top, Picture1, [this] { Coloca_Paneles(); }, [this] {
        txtFechaFin->setText(frmCalendar().Devuelve_Fecha(txtFechaFin->text()));
    });
    top->installEventFilter(eventos);
    Picture1->installEventFilter(eventos);

    // Only widgets that take the focus are listed, so the party locator button, the date pickers
    // and Text1 are left out. A new filter has to be added here at its place on screen to be
    // reached in order with Tab.
    const QList<QWidget*> orden = {txtNumero,   cmbSerie,  txtFechaIni, txtFechaFin, cmbClientes, txtMatricula,
                                   cmbEstado,   cmbTecnico, Check1,     chCobro,     Check2,      chFactura,
                                   Command1,    Grid,       command26,  Command6,    Command2,    Command3};
    for (int i = 0; i + 1 < orden.size(); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);
    SetSize(11760, 7260);
}

// ------------------------------------------------------------------ load, activation, close

void FrmLoc::Load() {
    ui::WaitCursor espera;
    // Changes on each load and each unload, so a value noted earlier no longer matches once the
    // window has been closed or built again.
    ++carga_;
    boLocalizando = false;
    boOcupado = false;
    iColor_Fila = 1;
    factorAncho_ = 1;
    Basico::Centra_Formulario(*this);
    Rellena_Clientes();
    Rellena_Estados();
    Rellena_Tecnicos();
    Rellena_Series();
    const QDate hoy = QDate::currentDate();
    // Without a change by the user the search covers the last month. addMonths keeps to the days
    // the month has: on 31/03/2023 the range runs from 28/02/2023 to 31/03/2023.
    txtFechaIni->setText(hoy.addMonths(-1).toString(QStringLiteral("dd/MM/yyyy")));
    txtFechaFin->setText(hoy.toString(QStringLiteral("dd/MM/yyyy")));
    Label5->setText(frmUniversal().EsCompra(Nombre_Form) ? QStringLiteral("Proveedor: ") : QStringLiteral("Cliente: "));
    // Read before the search at the end, so the first list already follows the saved options.
    Lee_Opciones();
    // Pending events are handled before the search begins. One of them may close the window, so
    // its controls are used again only after the test.
    QCoreApplication::processEvents();
    if (!IsLoaded()) return;
    Prepara_Columnas(true);
    // The filter for documents still to be invoiced is shown for these three kinds alone.
    chFactura->setVisible(Nombre_Form == QLatin1String("Alb") || Nombre_Form == QLatin1String("Reps") ||
                          Nombre_Form == QLatin1String("ACompra"));
    Localizar();
}

void FrmLoc::Activate() {
    // There is no combo until Build has run, hence the test.
    if (cmbClientes) cmbClientes->setFocus();
}

void FrmLoc::Unload() {
    // A running search ends at its next row without touching the window.
    boLocalizando = false;
    ++carga_;
    // Saved while the boxes still exist and Nombre_Form is still the kind of this window.
    Graba_Opciones();
}

// ------------------------------------------------------------------ lists

void FrmLoc::Rellena_Clientes() {
    // Purchase kinds list suppliers, the others clients. The same test sets the label in Load and
    // picks the locator in Localiza_Partes; the three have to agree.
    Basico::Rellena_Combo_Consulta(cmbClientes, frmUniversal().EsCompra(Nombre_Form)
                                                    ? QStringLiteral("Select Proveedor From Proveedores Order by Proveedor")
                                                    : QStringLiteral("Select Nombre From Clientes Order by Nombre"));
}

void FrmLoc::Rellena_Estados() {
    Basico::Rellena_Combo_Consulta(cmbEstado, QStringLiteral("SELECT nombre FROM Estado"));
}

void FrmLoc::Rellena_Tecnicos() {
    Basico::Rellena_Combo_Consulta(cmbTecnico, QStringLiteral("Select Nombre From Vendedores order by Nombre"));
}

void FrmLoc::Rellena_Series() {
    cmbSerie->clear();
    // This entry counts in the test below: one series makes two entries and hides the list, two
    // series make three and show it. While hidden, the list stays on "Todas".
    cmbSerie->addItem(QStringLiteral("Todas"));
    cmbSerie->addItems(Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"), QStringLiteral("SELECT Serie FROM Series ORDER BY Serie")));
    cmbSerie->setCurrentIndex(0);
    // Only the default series: every document is searched, the list hidden.
    cmbSerie->setVisible(cmbSerie->count() > 2);
}

// ------------------------------------------------------------------ options of the kind

QString FrmLoc::Fichero_Opciones() const {
    // Each kind has its own file, such as Alb.tab for Alb. The kind becomes part of a path, so it
    // must be a known one and fit for a file name. Otherwise the result is empty, which makes
    // Lee_Opciones leave both options off and Graba_Opciones write nothing.
    const QString nombre = Nombre_Form + QStringLiteral(".tab");
    if (!FrmUniversal::Tipo_Conocido(Nombre_Form) || !files::IsSafeFileNamePart(nombre)) return QString();
    return Basico::Ruta_Fichero(nombre);
}

void FrmLoc::Lee_Opciones() {
    QStringList lineas;
    const QString fichero = Fichero_Opciones();
    // A missing or unreadable file counts as no lines at all, so both options start unmarked.
    if (fichero.isEmpty() || !files::ReadLines(files::FindExisting(fichero), lineas)) lineas.clear();
    // The first line holds the discount option and the second the labour option, in the order
    // Graba_Opciones writes them. Values are stored with blanks around them, as " 1 ", hence the
    // trim; a line that is not there reads as unmarked.
    auto marcada = [&](int i) { return i < lineas.size() && Basico::Val(lineas[i].trimmed()) == 1; };
    // Set without their click handlers: the load's own search follows.
    Check1->setChecked(marcada(0));
    Check2->setChecked(marcada(1));
    // setChecked does not fire clicked, so the discount column and its total are matched to the
    // box by hand.
    Pon_Descuento(Check1->isChecked());
}

void FrmLoc::Graba_Opciones() {
    const QString fichero = Fichero_Opciones();
    // Without a file name, or without the boxes that Build creates, nothing is written.
    if (fichero.isEmpty() || !Check1 || !Check2) return;
    auto valor = [](QCheckBox* c) { return c->isChecked() ? QStringLiteral(" 1 ") : QStringLiteral(" 0 "); };
    // A data folder that cannot be written keeps the old options; the window closes anyway.
    files::WriteLines(fichero, {valor(Check1), valor(Check2)});
}

void FrmLoc::Pon_Descuento(bool visible) {
    Label8->setVisible(visible);
    Text1->setVisible(visible);
    // The column gets no width instead of being removed, so the numbers of the other columns stay
    // as they are. The grid must already exist when this runs.
    Grid->SetColWidth(5, visible ? 1000 : 0);
}

// ------------------------------------------------------------------ party locators

void FrmLoc::Filtra_Parte(const QString& parte) {
    // An empty party clears the combo without a search; any other text is searched for at once,
    // together with the filters already set.
    if (!IsLoaded() || !cmbClientes) return;
    cmbClientes->setEditText(parte);
    if (!parte.isEmpty()) Localizar();
}

void FrmLoc::Localiza_Partes() {
    // No locator opens while a search runs or the window is busy, because the client chosen in it
    // starts a search of its own.
    if (boLocalizando || boOcupado) return;
    if (frmUniversal().EsCompra(Nombre_Form)) {
        frmLocProveedores().Entrar(QStringLiteral("Proveedor"), 2);
    } else {
        // Registered before the locator opens, since the chosen client comes back through this
        // function. It asks for the window at that moment, and a choice made after the window was
        // closed is dropped.
        frmLocClientes().Registra_Mision(2, [](const FrmLocClientes::Elegido& c) {
            FrmLoc& loc = frmLoc();
            if (!loc.IsLoaded()) return;
            loc.cmbClientes->setEditText(c.nombre);
            loc.cmbClientes->setFocus();
            if (QWidget* w = loc.Frame()) w->activateWindow();
            loc.Localizar();
        });
        frmLocClientes().Entrar(QStringLiteral("Nombre"), 2);
    }
}

// ------------------------------------------------------------------ checks before a search

void FrmLoc::Valida_Filtros() {
    Widget();
    if (!IsLoaded()) return;
    txtNumero->setFocus();
    // The same button starts and stops the search. This test comes before the checks, so a running
    // search can be stopped whatever the boxes hold, and no new search follows.
    if (boLocalizando) {
        boLocalizando = false;   // the running search stops at its next row
        return;
    }
    if (boOcupado) return;
    int y, m, d;
    // Both dates are required; the number may stay empty.
    if (txtFechaIni->text().isEmpty() || txtFechaFin->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Han de rellenarse todas las fechas."), ui::vbExclamation, QStringLiteral("Atención"));
        if (IsLoaded()) txtFechaIni->setFocus();
        return;
    }
    // The second call writes over the parts left by the first. Only the two results matter here,
    // not the values in y, m and d.
    if (!Basico::ParseDate(txtFechaIni->text(), y, m, d) || !Basico::ParseDate(txtFechaFin->text(), y, m, d)) {
        ui::MsgBox(QStringLiteral("Alguna de las fechas no es válida."), ui::vbExclamation, QStringLiteral("Atención"));
        if (IsLoaded()) txtFechaFin->setFocus();
        return;
    }
    // A document number: digits alone.
    if (!txtNumero->text().isEmpty() && !Basico::Son_Digitos(txtNumero->text())) {
        // A document listed as "1234-B" is not found by typing that text: the number goes here and
        // the series is chosen in its own list.
        ui::MsgBox(QStringLiteral("El número no es válido."), ui::vbExclamation, QStringLiteral("Atención"));
        if (IsLoaded()) txtNumero->setFocus();
        return;
    }
    Localizar();
}

// ------------------------------------------------------------------ opening the chosen document

void FrmLoc::Muestra_Documento() {
    Widget();
    if (!IsLoaded() || boOcupado) return;
    const int fila = Grid->Row();
    const QString celda = Grid->TextMatrix(fila, 1);
    // Row 0 holds the titles, and a row with nothing in column 1 names no document to open.
    if (fila < 1 || celda.isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar una factura para mostrar"), ui::vbExclamation,
                   QStringLiteral("Atención"));
        if (!IsLoaded()) return;
        // The first result becomes the current row, so the next try has something to open; the
        // whole row is then marked below.
        if (Grid->Rows() > 1) Grid->SetRow(1);
        txtFechaIni->setFocus();
        Selecciona_Fila_Actual();
        return;
    }
    int ano = 0, mes = 0, dia = 0;
    // The year of the document's date tells the editor where to look: 15/03/2022 gives 2022. If
    // the date cannot be read, the current year is used.
    if (!Basico::ParseDate(Grid->TextMatrix(fila, 2), ano, mes, dia)) ano = QDate::currentDate().year();
    const FrmLocDocumento doc = FrmLocPartes(celda);
    Selecciona_Fila_Actual();
    // When the document is not opened, the locator stays as it is with the row still marked, and
    // the editor's code box is left alone.
    if (!frmUniversal().Abre_Documento(Nombre_Form, Corrector, Futuro_Caption, ano, doc.serie, doc.numero)) return;
    FrmUniversal& editor = frmUniversal();
    // The editor may be closed again by now, and its code box is looked up by object name, so both
    // are tested before the focus moves there.
    if (editor.IsLoaded())
        if (auto* codigo = editor.Ctl<QWidget>(QStringLiteral("cmbCodigo"))) codigo->setFocus();
}

void FrmLoc::Selecciona_Fila_Actual() {
    // With only the title row there is nothing to mark. Otherwise the selection runs from the last
    // column back to column 1, which marks the current row and leaves out column 0.
    if (!Grid || Grid->Rows() < 2) return;
    Grid->SetCol(Grid->Cols() - 1);
    Grid->SetColSel(1);
}

// ------------------------------------------------------------------ keys

bool FrmLoc::KeyPress(int key, Qt::KeyboardModifiers) {
    // The press is only noted, and Esc and Enter are reported as handled; KeyUp does the work.
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmLoc::KeyUp(int key, Qt::KeyboardModifiers) {
    // Only a key pressed in this window acts on release. An Enter pressed in a dialog and released
    // here would otherwise start a search.
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        // Cleared before Close so that a running search ends instead of going on behind a closing
        // window.
        boLocalizando = false;
        Close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Localizar();
        return true;
    }
    return false;
}
