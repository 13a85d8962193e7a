/*
 * Holds the core of the document window: one form serves sales and purchase documents alike, told
 * apart by the code in Nombre_Form and the sign in Corrector. An opener first lets the open
 * document be abandoned, closes the window, sets the state fields and only then shows it, because
 * the first activation starts a new document from them. Opening a stored document or a workshop
 * entry goes through that same blank start and fills in its own data afterwards. The build makes
 * the header, the entry row with its grid and the totals panel before the handlers are connected,
 * and buttons and keys meet in the same finishing and leaving methods. Flags raised during an
 * opening or a close hold back handlers that would otherwise act on half-set data.
 */
#include "documents/frmUniversal.h"

#include "platform/db/Database.h"
#include "workshop/frmAveria.h"

#include "common/Basico_Sesion.h"
#include "documents/Banderas_Documento.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal_Geometria.h"
#include "parties/frmClientes.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Grid.h"
#include "workshop/frmCitas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmUniversal, frmUniversal)


namespace {

using frmu::Pon;

// One row per document kind. The code is the key that openers and title lookups search by, so it
// has to match the text held in Nombre_Form exactly, capitals included.
struct UniversalTipo {
    const char* codigo;
    int corrector;          // sign the menus open it with
    const char* menu;       // caption the menus give
    const char* titulo;     // caption of the kind (links between documents)
};

// Sales kinds carry 1, the two purchase kinds -1, and orders and quotations 0. The two captions
// differ just for Ticket and Compras: a ticket is "Tickets o Facturas Simplificadas" from the menu
// but "Tickets o F. Simpl." when named by a link.
const UniversalTipo kUniversalTipos[] = {
    {"Reps", 1, "Orden de reparación", "Orden de reparación"},
    {"Alb", 1, "Albaranes", "Albaranes"},
    {"ACompra", -1, "Albaranes de Compra", "Albaranes de Compra"},
    {"Fact", 1, "Facturas", "Facturas"},
    {"Peds", 0, "Pedidos", "Pedidos"},
    {"Pres", 0, "Presupuestos", "Presupuestos"},
    {"Ticket", 1, "Tickets o Facturas Simplificadas", "Tickets o F. Simpl."},
    {"Compras", -1, "Facturas de compra", "Facturas de Compra"},
};

// The result points into the constant table, so it stays valid for the whole run and must not be
// deleted. The comparison is case-sensitive: "Fact" is found, "fact" is not.
const UniversalTipo* UniversalBuscaTipo(const QString& codigo) {
    for (const UniversalTipo& t : kUniversalTipos)
        if (codigo == QLatin1String(t.codigo)) return &t;
    // An unknown or empty code ends here, so callers test for null before they read a field.
    return nullptr;
}

// Runs the number box's focus handlers.
class UniversalFocoNumero : public QObject {
public:
    // The parent owns the filter. Both callbacks are called without a test, so neither may be
    // empty.
    UniversalFocoNumero(QObject* parent, std::function<void()> in, std::function<void(Qt::FocusReason)> out)
        : QObject(parent), in_(std::move(in)), out_(std::move(out)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        // A filter sees the event before the box does, so the handlers run before the box has done
        // its own focus work.
        if (e->type() == QEvent::FocusIn) in_();
        // The reason goes along so that the handler can tell a real leaving from, say, another
        // window coming to the front.
        if (e->type() == QEvent::FocusOut) out_(static_cast<QFocusEvent*>(e)->reason());
        // The event is passed on, not swallowed: without it the box would not show its caret or
        // selection properly.
        return QObject::eventFilter(o, e);
    }
private:
    std::function<void()> in_;
    std::function<void(Qt::FocusReason)> out_;
};

QLabel* UniversalLabel(QWidget* parent, const char* name, const QString& caption, int l, int t, int w, int h) {
    auto* label = new QLabel(caption, parent);
    // The object name is what lookups by name depend on; the long-concept editor, for instance,
    // finds "cmbConcepto" and "txtUds" this way. Renaming a control here breaks such lookups
    // without a compile error.
    label->setObjectName(QLatin1String(name));
    Pon(label, l, t, w, h);
    return label;
}

QLineEdit* UniversalText(QWidget* parent, const char* name, int l, int t, int w, int h) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    Pon(box, l, t, w, h);
    return box;
}

QComboBox* UniversalCombo(QWidget* parent, const char* name, bool editable, int l, int t, int w, int h) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    if (editable) ui::HazEditable(box);
    // Without this, Enter on a typed text would add it to the list as a new entry.
    box->setInsertPolicy(QComboBox::NoInsert);
    Pon(box, l, t, w, h);
    return box;
}

QPushButton* UniversalButton(QWidget* parent, const char* name, const QString& caption, const QString& tip, int l,
                             int t, int w, int h) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    // A click on such a button leaves the focus in the box being edited, so that box gets no
    // focus-out event from it, and Tab passes the button by. Code run by these buttons cannot
    // count on the last box having been left.
    b->setFocusPolicy(Qt::NoFocus);
    Pon(b, l, t, w, h);
    return b;
}

}  // namespace

FrmUniversal::FrmUniversal() : ui::Form(QStringLiteral("frmUniversal"), true) {
    // The openers give the caption of the document kind.
}

// ------------------------------------------------------------------ kinds

bool FrmUniversal::EsCompra(const QString& tipo) const {
    // Purchase is whatever is not listed here. ACompra and Compras give true, but so do Peds and
    // an unknown or empty code; a new sales kind has to be added to this list as well as to the
    // table.
    static const QStringList ventas = {QStringLiteral("Alb"), QStringLiteral("Pres"), QStringLiteral("Reps"),
                                       QStringLiteral("Fact"), QStringLiteral("Ticket")};
    return !ventas.contains(tipo);
}

QString FrmUniversal::Titulo_Documento(const QString& tipo) {
    const UniversalTipo* t = UniversalBuscaTipo(tipo);
    // Gives the short title, not the menu caption, and an empty string for an unknown code.
    return t ? QString::fromUtf8(t->titulo) : QString();
}

bool FrmUniversal::Tipo_Conocido(const QString& tipo) { return UniversalBuscaTipo(tipo) != nullptr; }

// ------------------------------------------------------------------ openers

bool FrmUniversal::Abre_Nuevo(const QString& nombreForm, int corrector, const QString& caption) {
    // On a refusal nothing below has run: the window and its state fields stay as they are.
    if (!Abandona_Documento()) return false;
    Close();
    // The state is set between the close and the show, since the activation that Show brings
    // starts the new document from it. Set later, the document would start with the previous kind,
    // year or sign.
    ID_Actual = -1;
    Ano_Actual = QDate::currentDate().year();
    Corrector = corrector;
    Nombre_Form = nombreForm;
    Show();   // loads, activates: the first activation shows a new document
    SetCaption(caption);
    if (QWidget* w = Frame()) w->setFocus();
    Mostrando = false;
    return true;
}

bool FrmUniversal::Abre_Tipo(const QString& nombreForm) {
    const UniversalTipo* t = UniversalBuscaTipo(nombreForm);
    // Checked before anything is closed, so a wrong code costs the user nothing.
    if (!t) return false;
    // For example, "Compras" opens with sign -1 and the caption "Facturas de compra".
    return Abre_Nuevo(nombreForm, t->corrector, QString::fromUtf8(t->menu));
}

bool FrmUniversal::Abre_Documento(const QString& nombreForm, int corrector, const QString& caption, int ano,
                                  const QString& serie, long numero) {
    // The stored document is reached in two stages: the window opens on a new document with the
    // flags below raised, then series and number are put in and Muestra shows the document they
    // name.
    if (!Abandona_Documento()) return false;
    Close();
    ID_Actual = -1;
    // These flags go up before the window loads, because loading and the first activation already
    // run handlers that look at them.
    Mostrando = true;
    ImpideMostrarAveria = true;
    boEntra_Muestra = true;
    Nombre_Form = nombreForm;
    Corrector = corrector;
    Ano_Actual = ano;
    SetCaption(caption);   // loads the window
    Show();                // its first activation shows a new document
    // Lets the queued activation events run now, while the flags are still up. Handled later, they
    // could put the blank new document over the one being opened.
    QApplication::processEvents();
    // Down only while series and number are written, so that the half-changed pair is not acted
    // on.
    boActuaSerie = false;
    Impon_Serie(serie);
    frmu::PonTexto(txtNumero, QString::number(numero));
    // Set after the activation, which worked with -1 for a new document; from here the window
    // stands on the requested number.
    ID_Actual = numero;
    ImpideMostrarAveria = false;
    boActuaSerie = true;
    boEntra_Muestra = false;
    // Last, once the series, the number and the ordinary state of the flags are all in place.
    Muestra();
    return true;
}

bool FrmUniversal::Entrada_Taller(const QString& ClienteE, const QString& NIFE, const QString& CalleE,
                                  const QString& PoblacionE, const QString& ProvinciaE, const QString& CPostalE,
                                  const QString& TfnoE, const QString& MatriculaE, const QString& MotorE,
                                  const QString& MarcaE, const QString& ModeloE, const QString& TipoE,
                                  const QString& ChasisE, const QString& ColorE) {
    // Opens a new repair order as Abre_Nuevo would for "Reps" with sign 1, but keeps
    // ImpideMostrarAveria up until the end, because the breakdown sheet is opened here by hand
    // once the data is in.
    if (!Abandona_Documento()) return false;
    Close();
    ID_Actual = -1;
    Ano_Actual = QDate::currentDate().year();
    Corrector = 1;
    Nombre_Form = QStringLiteral("Reps");
    ImpideMostrarAveria = true;
    Show();
    SetCaption(QStringLiteral("Orden de reparación"));
    if (QWidget* w = Frame()) w->setFocus();
    Mostrando = false;
    // The events left by the opening are handled before the fields are filled, so that the start
    // of the blank order cannot wipe the values that follow.
    QApplication::processEvents();
    Nombre = ClienteE;
    DNI = NIFE;
    Calle = CalleE;
    Poblacion = PoblacionE;
    Provincia = ProvinciaE;
    CPostal = CPostalE;
    Tfno = TfnoE;
    NSerie = MatriculaE;
    Motor = MotorE;
    marca = MarcaE;
    Modelo = ModeloE;
    Tipo = TipoE;
    Chasis = ChasisE;
    Color = ColorE;
    // The mail is not among the arguments, so it is looked up in the client file by the client's
    // name.
    EMail = frmClientes().Devuelve_EMail(ClienteE);
    // Written after the fields, so that whatever reacts to the name already finds the party and
    // vehicle data in them.
    frmu::PonTexto(cmbClientes_, ClienteE);
    // The appointment goes before the breakdown sheet opens over the order.
    if (frmCitas().IsLoaded()) frmCitas().Close();
    Ventana_Averia(true);
    // Lowered after the sheet has been opened above, so it is not brought up a second time on the
    // way.
    ImpideMostrarAveria = false;
    return true;
}

// ------------------------------------------------------------------ controls

ui::Grid* FrmUniversal::Grid() {
    // Widget() loads the window if need be; without it the pointer would still be null before the
    // first showing. The two accessors below do the same.
    Widget();
    return Grid_;
}
QComboBox* FrmUniversal::cmbCodigo() {
    Widget();
    return cmbCodigo_;
}
QComboBox* FrmUniversal::cmbClientes() {
    Widget();
    return cmbClientes_;
}

// Unlike the accessors above, this does not load the window: with no combo built it answers an
// empty series.
QString FrmUniversal::Serie() const { return cmbSerie ? cmbSerie->currentText() : QString(); }

void FrmUniversal::Build(QWidget* top) {
    // The connecting steps come last because they need the controls to exist. The order of
    // creation also sets Qt's default Tab order, and a later control is stacked above an earlier
    // one in the same place.
    Build_Cabecera(top);
    Build_Entrada(top);
    Build_Totales(top);
    Conecta_Lineas(top);
    Conecta_Edicion(top);
}

void FrmUniversal::Build_Cabecera(QWidget* top) {
    Label1 = UniversalLabel(top, "Label1", QStringLiteral("&Número:"), 120, 75, 855, 285);
    txtNumero = UniversalText(top, "txtNumero", 975, 30, 1035, 360);
    Label1->setBuddy(txtNumero);
    // The header is laid edge to edge: the number box starts at 975 and is 1035 wide, so this
    // button starts at 2010 and the next, after 300, at 2310. Widening one means moving those to
    // its right.
    Picture4 = UniversalButton(top, "Picture4", QStringLiteral("<"), QStringLiteral("Documento anterior"), 2010, 30,
                               300, 360);
    Picture5 = UniversalButton(top, "Picture5", QStringLiteral(">"), QStringLiteral("Documento siguiente"), 2310, 30,
                               300, 360);
    // Not editable, so a series can only be picked from the list, while the client and article
    // boxes also take typed text.
    cmbSerie = UniversalCombo(top, "cmbSerie", false, 2670, 30, 900, 360);
    Label2 = UniversalLabel(top, "Label2", QStringLiteral("&Fecha:"), 3660, 75, 600, 285);
    txtFecha = UniversalText(top, "txtFecha", 4260, 30, 1230, 360);
    Label2->setBuddy(txtFecha);
    Picture6 = UniversalButton(top, "Picture6", QStringLiteral("..."), QStringLiteral("Elegir la fecha"), 5490, 30,
                               375, 360);
    lblCProv = UniversalLabel(top, "lblCProv", QStringLiteral("Núm. documento del proveedor:"), 5940, 75, 3000, 285);
    txtCProv = UniversalText(top, "txtCProv", 8940, 30, 1230, 360);
    // The supplier's document number starts hidden.
    lblCProv->hide();
    txtCProv->hide();

    // The party row: the label lies under the vehicle button, which the
    // purchase kinds hide.
    Label3 = UniversalLabel(top, "Label3", QStringLiteral("C&liente:"), 120, 510, 1095, 285);
    Command1 = UniversalButton(top, "Command1", QStringLiteral("C&liente:"),
                               QStringLiteral("Datos del vehículo y de la avería"), 120, 450, 1095, 435);
    txtCodCli = UniversalText(top, "txtCodCli", 1200, 480, 1455, 360);
    txtCodCli->setToolTip(QStringLiteral("Código del cliente"));
    cmbClientes_ = UniversalCombo(top, "cmbClientes", true, 2640, 480, 2895, 360);
    Label3->setBuddy(cmbClientes_);
    Command4 = UniversalButton(top, "Command4", QStringLiteral("?"), QStringLiteral("Localizar"), 5520, 480, 375, 375);
    Command6 = UniversalButton(top, "Command6", QStringLiteral("Datos avería Cliente"),
                               QStringLiteral("Datos del vehículo y de la avería"), 7560, 60, 2850, 930);
    // Both open the breakdown sheet on the document.
    QObject::connect(Command1, &QPushButton::clicked, top, [this] {
        Ventana_Averia(true);
        if (cmbCodigo_) cmbCodigo_->setFocus();
    });
    QObject::connect(Command6, &QPushButton::clicked, top, [this] {
        Ventana_Averia(true);
        // When the sheet ends with boRevisa_Mail set, the focus is left where it is instead of
        // going to the code box.
        if (!frmAveria().boRevisa_Mail && cmbCodigo_) cmbCodigo_->setFocus();
    });
    // Owned by the window's widget, so the filter and its callbacks into this form go when the
    // widget does.
    auto* foco = new UniversalFocoNumero(top, [this] { Numero_GotFocus(); },
                                           [this](Qt::FocusReason r) { Numero_LostFocus(r); });
    txtNumero->installEventFilter(foco);
    // Enter just moves the focus to the date; the number is then dealt with by Numero_LostFocus,
    // the same path as Tab or a click elsewhere.
    QObject::connect(txtNumero, &QLineEdit::returnPressed, top, [this] {
        if (txtFecha) txtFecha->setFocus();
    });
    // The activated signal comes from the user's choice and not from a change made by code, so
    // setting the series while opening a document does not end up here.
    QObject::connect(cmbSerie, qOverload<int>(&QComboBox::activated), top, [this](int) { Serie_Elegida(); });
}

void FrmUniversal::Build_Entrada(QWidget* top) {
    Label4 = UniversalLabel(top, "Label4", QStringLiteral("&Código"), 60, 1200, 2055, 285);
    Label7 = UniversalLabel(top, "Label7", QStringLiteral("C&oncepto"), 2100, 1200, 4230, 285);
    Label8 = UniversalLabel(top, "Label8", QStringLiteral("&Uds."), 6315, 1200, 615, 285);
    Label9 = UniversalLabel(top, "Label9", QStringLiteral("&Prec. Unit."), 6915, 1200, 1425, 285);
    Label11 = UniversalLabel(top, "Label11", QStringLiteral("%Dto"), 8340, 1200, 615, 285);
    Label12 = UniversalLabel(top, "Label12", QStringLiteral("&Total"), 8940, 1200, 1215, 285);
    Label27 = UniversalLabel(top, "Label27", QStringLiteral("%Iva"), 10140, 1200, 615, 285);
    cmbCodigo_ = UniversalCombo(top, "cmbCodigo", true, 60, 1485, 2055, 360);
    cmbConcepto = UniversalCombo(top, "cmbConcepto", true, 2100, 1485, 3855, 360);
    Command5 = UniversalButton(top, "Command5", QStringLiteral("?"), QStringLiteral("Localizar artículo"), 5960, 1485,
                               375, 375);
    // Neighbouring boxes overlap by 15 so that their borders coincide: this one ends at 6315 + 615
    // = 6930 and the price box starts at 6915.
    txtUds = UniversalText(top, "txtUds", 6315, 1485, 615, 360);
    txtPrecio = UniversalText(top, "txtPrecio", 6915, 1485, 1050, 360);
    Command8 = UniversalButton(top, "Command8", QStringLiteral("-%"), QStringLiteral("Quitar los impuestos del precio"),
                               7965, 1485, 375, 375);
    txtDto = UniversalText(top, "txtDto", 8340, 1485, 615, 360);
    txtTotal_Linea = UniversalText(top, "txtTotal_Linea", 8940, 1485, 1215, 360);
    cmbTasa = UniversalCombo(top, "cmbTasa", true, 10140, 1485, 645, 360);
    Picture3 = UniversalButton(top, "Picture3", QStringLiteral("+"), QStringLiteral("Introducir la línea"), 10760, 1515,
                               255, 300);
    lblSerie = UniversalLabel(top, "lblSerie", QStringLiteral("&NºSerie:"), 75, 1845, 1000, 285);
    txtSerie = UniversalText(top, "txtSerie", 2110, 1850, 4815, 360);
    Label4->setBuddy(cmbCodigo_);
    Label7->setBuddy(cmbConcepto);
    Label8->setBuddy(txtUds);
    Label9->setBuddy(txtPrecio);
    Label12->setBuddy(txtTotal_Linea);
    lblSerie->setBuddy(txtSerie);
    // A line starts with one unit. It is set before Conecta_Lineas and Conecta_Edicion run, so
    // nothing they connect reacts to it.
    txtUds->setText(QStringLiteral("1"));
    for (QLineEdit* box : {txtUds.data(), txtPrecio.data(), txtDto.data(), txtTotal_Linea.data()})
        box->setAlignment(Qt::AlignRight);

    auto* grid = new ui::Grid(top);
    grid->setObjectName(QStringLiteral("Grid"));
    grid->SetCols(9);
    // There is no heading row, since the captions of the entry row stand above the columns. Row 0
    // is therefore already a line, which is how the line-action window takes it when it disables
    // moving up there.
    grid->SetFixedRows(0);
    grid->SetFixedCols(1);
    grid->SetRows(1);
    grid->SetSelectionMode(ui::flexSelectionByRow);
    Pon(grid, 60, 2205, 10815, 540);
    Grid_ = grid;

    // Hidden picture holders that printing draws into.
    Picture1 = new QWidget(top);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->hide();
    pctBarras = new QWidget(top);
    pctBarras->setObjectName(QStringLiteral("pctBarras"));
    pctBarras->hide();
}

void FrmUniversal::Build_Totales(QWidget* top) {
    // The kind banner, left of the totals panel.
    auto* banner = new QFrame(top);
    banner->setObjectName(QStringLiteral("Picture7"));
    Picture7 = banner;
    Pon(banner, 60, 4000, 3000, 3255);
    banner->hide();
    // A child of the banner, so it shows and hides together with it.
    Label28 = UniversalLabel(banner, "Label28", QString(), 40, 800, 2800, 420);
    Label28->setAlignment(Qt::AlignCenter);

    auto* p = new QFrame(top);
    p->setObjectName(QStringLiteral("Picture2"));
    Picture2 = p;
    // Panel and banner share the corner 60, 4000, and the panel, created later, lies on top; as
    // placed here it would cover the banner. The controls made on the panel are placed relative to
    // its corner and move with it.
    Pon(p, 60, 4000, 12135, 3255);
    frmu::PonFondo(p, 0xE0E0E0);

    Command3 = UniversalButton(p, "Command3", QStringLiteral("Mano de obra"), QStringLiteral("Líneas de mano de obra"),
                               480, 0, 1530, 555);
    lblMObra = UniversalLabel(p, "lblMObra", QString(), 480, 525, 1515, 510);
    lblMObra->setAlignment(Qt::AlignCenter);
    // The unit count (600 to 1935) falls inside the place of the labour button and its figure (480
    // to 2010), so the two pairs cannot be shown together.
    Label23 = UniversalLabel(p, "Label23", QStringLiteral("Total Unidades:"), 600, 165, 1335, 240);   // one line, above its figure
    lblUds = UniversalLabel(p, "lblUds", QString(), 600, 405, 1335, 375);
    Label19 = UniversalLabel(p, "Label19", QStringLiteral("&Suma Importes"), 1995, 0, 1335, 540);
    txtBase = UniversalText(p, "txtBase", 1995, 525, 1332, 510);
    Label18 = UniversalLabel(p, "Label18", QStringLiteral("&I.V.A."), 3315, 0, 1680, 300);
    Label21 = UniversalLabel(p, "Label21", QStringLiteral("%"), 3315, 285, 360, 285);
    Label20 = UniversalLabel(p, "Label20", QStringLiteral("Importe"), 3660, 285, 1335, 285);
    txtPorcIva = UniversalText(p, "txtPorcIva", 3300, 525, 375, 510);
    txtImpIva = UniversalText(p, "txtImpIva", 3660, 525, 1332, 510);
    Label15 = UniversalLabel(p, "Label15", QStringLiteral("&Rec. Eq."), 4980, 0, 1575, 300);
    Label17 = UniversalLabel(p, "Label17", QStringLiteral("%"), 4980, 285, 360, 285);
    Label16 = UniversalLabel(p, "Label16", QStringLiteral("Importe"), 5325, 285, 1230, 285);
    txtPorcRec = UniversalText(p, "txtPorcRec", 4980, 525, 375, 510);
    txtImpRec = UniversalText(p, "txtImpRec", 5325, 525, 1212, 510);
    Label10 = UniversalLabel(p, "Label10", QStringLiteral("R&etención"), 6540, 0, 1575, 300);
    Label14 = UniversalLabel(p, "Label14", QStringLiteral("%"), 6540, 285, 360, 285);
    Label13 = UniversalLabel(p, "Label13", QStringLiteral("Importe"), 6885, 285, 1230, 285);
    txtPorcRet = UniversalText(p, "txtPorcRet", 6525, 525, 375, 510);
    txtImpRet = UniversalText(p, "txtImpRet", 6885, 525, 1230, 510);
    Label22 = UniversalLabel(p, "Label22", QStringLiteral("&T O T A L"), 8100, 0, 1365, 540);
    txtTotal = UniversalText(p, "txtTotal", 8100, 525, 1365, 510);
    Label25 = UniversalLabel(p, "Label25", QStringLiteral("&FRANQUICIA"), 9440, 0, 1335, 540);
    txtFranquicia = UniversalText(p, "txtFranquicia", 9440, 525, 1335, 510);
    Label26 = UniversalLabel(p, "Label26", QStringLiteral("&TOTAL A PAGAR"), 10760, 0, 1335, 540);
    txtTotPagar = UniversalText(p, "txtTotPagar", 10760, 525, 1335, 510);
    txtDtoTotal = UniversalText(p, "txtDtoTotal", 0, 0, 0, 0);
    txtDtoTotal->hide();
    // The captions' accelerators lead to their boxes.
    Label19->setBuddy(txtBase);
    // The tax and retention captions lead to the percentage boxes, which can be typed in; the
    // amounts beside them are made read-only below.
    Label18->setBuddy(txtPorcIva);
    Label15->setBuddy(txtPorcRec);
    Label10->setBuddy(txtPorcRet);
    Label22->setBuddy(txtTotal);
    Label25->setBuddy(txtFranquicia);
    Label26->setBuddy(txtTotPagar);
    for (QLabel* l : {Label19.data(), Label22.data(), Label25.data(), Label26.data()})
        l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    for (QLabel* l : {Label18.data(), Label15.data(), Label10.data()}) l->setAlignment(Qt::AlignHCenter);
    for (QLineEdit* box : {txtBase.data(), txtImpIva.data(), txtImpRec.data(), txtImpRet.data(), txtTotal.data(),
                           txtTotPagar.data(), txtFranquicia.data(), txtPorcIva.data(), txtPorcRec.data(),
                           txtPorcRet.data()}) {
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
    }
    // These six show results and refuse typing, though their text can still be selected and
    // copied. The percentages and txtFranquicia stay open to input.
    for (QLineEdit* box : {txtBase.data(), txtImpIva.data(), txtImpRec.data(), txtImpRet.data(), txtTotal.data(),
                           txtTotPagar.data()})
        box->setReadOnly(true);
    // The last two amounts and their captions start hidden, so that txtTotal is the final figure
    // unless they are shown.
    Label25->hide();
    txtFranquicia->hide();
    Label26->hide();
    txtTotPagar->hide();
    lstBase = new QListWidget(p);
    lstBase->setObjectName(QStringLiteral("lstBase"));
    Pon(lstBase, 3360, 960, 1815, 510);
    lstBase->hide();

    Label5 = UniversalLabel(p, "Label5", QStringLiteral("O&bservaciones:"), 4440, 1335, 1365, 285);
    txtObservaciones = UniversalText(p, "txtObservaciones", 6240, 1320, 5775, 360);
    Label5->setBuddy(txtObservaciones);
    Label6 = UniversalLabel(p, "Label6", QStringLiteral("&Forma de Pago:"), 4440, 1740, 1425, 285);
    // Editable, so a payment method missing from the list can still be entered.
    txtFPago = UniversalCombo(p, "txtFPago", true, 6240, 1695, 4215, 360);
    Label6->setBuddy(txtFPago);
    Label24 = UniversalLabel(p, "Label24", QStringLiteral("Cta. bancaria:"), 4440, 2160, 1260, 285);
    txtCCC = UniversalText(p, "txtCCC", 6240, 2115, 4215, 390);
    chCobro = new QCheckBox(QStringLiteral("Cobrado"), p);
    chCobro->setObjectName(QStringLiteral("chCobro"));
    Pon(chCobro, 10680, 2220, 1455, 270);
    chCobro->hide();

    lblPaso = UniversalLabel(p, "lblPaso", QStringLiteral("Paso a ..."), 3000, 1245, 1335, 540);
    lblNumPaso = UniversalLabel(p, "lblNumPaso", QString(), 3000, 1725, 1335, 375);
    // The step labels and the two link buttons take up the same area of the panel, and both groups
    // start hidden.
    lblPaso->hide();
    lblNumPaso->hide();
    cmdDestino = UniversalButton(p, "cmdDestino", QString(), QString(), 3120, 1200, 615, 495);
    cmdOrigen = UniversalButton(p, "cmdOrigen", QString(), QString(), 3120, 1800, 615, 495);
    for (QPushButton* b : {cmdDestino.data(), cmdOrigen.data()}) {
        QFont f = b->font();
        f.setPointSizeF(f.pointSizeF() * 0.8);
        b->setFont(f);
        b->hide();
    }

    Command11 = UniversalButton(p, "Command11", QStringLiteral("Pagos y Vencimientos"),
                                QStringLiteral("Pagos y vencimientos del documento"), 120, 1560, 1800, 360);
    QObject::connect(Command11, &QPushButton::clicked, p, [this] { Ventana_Vencimientos(); });
    Command12 = UniversalButton(p, "Command12", QStringLiteral("Etiquetas"),
                                QStringLiteral("Etiquetas de los artículos del documento"), 1980, 1560, 960, 360);
    // Has neither size nor caption and is hidden at once, so it takes no room in the panel.
    Command9 = UniversalButton(p, "Command9", QString(), QString(), 0, 0, 0, 0);
    Command9->hide();

    // The button row.
    butRestaurar = UniversalButton(p, "butRestaurar", QStringLiteral("Restaurar"),
                                   QStringLiteral("Volver a mostrar el documento sin los cambios"), 3000, 2640, 1335,
                                   555);
    butEliminar = UniversalButton(p, "butEliminar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar el documento"),
                                  4440, 2640, 1335, 555);
    cmdOK = UniversalButton(p, "cmdOK", QStringLiteral("Aceptar"), QStringLiteral("Grabar el documento (F6)"), 6240,
                            2640, 1335, 555);
    Command26 = UniversalButton(p, "Command26", QStringLiteral("Imprimir"), QStringLiteral("Imprimir el documento"),
                                7620, 2640, 1335, 555);
    command2 = UniversalButton(p, "command2", QStringLiteral("Pasar a ..."),
                               QStringLiteral("Pasar el documento a otro tipo de documento"), 9000, 2640, 1335, 555);
    Command7 = UniversalButton(p, "Command7", QStringLiteral("Salir"), QStringLiteral("Cerrar sin grabar (Esc)"),
                               10380, 2640, 1335, 555);
    butEliminar->hide();
    // The button and the Esc key both end in Salir, as the accept button and F6 both end in
    // Finalizar, so a change made there covers mouse and keyboard.
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Salir(); });
    QObject::connect(cmdOK, &QPushButton::clicked, top, [this] { Finalizar(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Orden_Imprimir(); });
    QObject::connect(cmdOrigen, &QPushButton::clicked, top, [this] { Abre_Origen(); });
    QObject::connect(cmdDestino, &QPushButton::clicked, top, [this] { Abre_Destino(); });
    QObject::connect(butEliminar, &QPushButton::clicked, top, [this] { Borra_Documento(); });
    QObject::connect(butRestaurar, &QPushButton::clicked, top, [this] { Restaura_Documento(); });
}

// ------------------------------------------------------------------ keys

bool FrmUniversal::QueryUnload() {
    // A printout in progress reads the window to its end.
    if (Imprimiendo()) return false;
    // The close box asks before it drops typed changes; the program's own
    // closes (an opening, a run) have asked already.
    if (UnloadMode() == vbFormControlMenu && !Puede_Cerrarse()) return false;
    // Raised only after both refusals above: a close that is turned down must leave the window
    // working as before.
    cerrando_ = true;   // focus leaving the boxes now opens nothing
    // The saves of a batch in course are stored as they stand.
    Cierra_Lote();
    // From here the close goes ahead, with the batch already closed.
    return true;
}

bool FrmUniversal::KeyPress(int key, Qt::KeyboardModifiers) {
    // The press is only noted; the action waits for the release. Esc is kept from the focused
    // control, while other keys, F6 included, go on to it.
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool FrmUniversal::KeyUp(int key, Qt::KeyboardModifiers) {
    // A release counts only if its press was armed in this window, so the Esc that closed a window
    // on top does not also leave the document.
    if (key == Qt::Key_Escape && ReleaseArmedKey(key)) {
        // Pending events are worked off first, so that Salir judges the document with them already
        // applied.
        QApplication::processEvents();
        Salir();
        QApplication::processEvents();
        return true;
    }
    // The final false leaves Enter out of accepting, unlike the ticket window, which passes true:
    // here Enter moves on between boxes, as from the number to the date.
    if (key == Qt::Key_F6) return AcceptCancelOnRelease(key, [this] { Finalizar(); }, false);
    return false;
}
