/*
 * Runs the article card: it shows, creates, changes and deletes rows of the Arts table in
 * Ventas.mdb, together with each article's other suppliers in OtrosPC. The card is either in new
 * or in edit mode, and that mode is carried by the captions of hidden buttons, not by a flag.
 * Accepting a new article goes through Valida, then alta, which writes everything in one
 * transaction, and then the card is made ready for the next one. Price boxes work in pairs,
 * without and with taxes, each filling the other through Calcula while boRecalcula_ is on. Opened
 * from a document line (iMision 2), the card also fills in that line and closes.
 */
#include "catalogue/frmArts.h"

#include "catalogue/frmCPrecios.h"
#include "settings/ConfiguraImpuestos.h"

#include "catalogue/frmLocArts.h"
#include "catalogue/frmOtrosProv.h"
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Perfil.h"
#include "data/Numeracion.h"
#include "data/ValoresDefecto.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "common/MonedaActiva.h"
#include "settings/frmConfGral.h"
#include "settings/frmContadores.h"
#include "settings/frmImpuestos.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <limits>

GARVENDO_FORM_IMPL(FrmArts, frmArts)

namespace {

// These captions double as the card's state: ModoNuevo compares cmdAdd's text with kAceptar, and
// ClickRestaurarBorrar compares command2's with kRestaurar. Write them only through the constants,
// or the comparison fails and a new article is taken for an existing one.
const QString kAceptar = QStringLiteral("&Aceptar");
const QString kModificar = QStringLiteral("&Modificar");
const QString kRestaurar = QStringLiteral("&Restaurar");
const QString kBorrar = QStringLiteral("&Borrar");
const QString kAtencion = QStringLiteral("Atención");
// Valida also compares its message with this text to tell a failed read from a refused value, so
// the message must stay the same constant on both sides.
const QString kNoLeido = QStringLiteral("No se ha podido leer el fichero de artículos.");

QString ArtsVentasPath() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// ---- installation flag 2 (read from ConfGen.jpg by the main window's
// load): number the articles that have no internal number
bool ArtsNumeraSinCInt() { return Basico::Conf_General.value(2) == 1; }

// The number written through the mask: zero-padded on the left, never cut.
QString ArtsEnMascara(long numero, const QString& mascara) {
    // Only the length of the mask counts, not its characters: 42 with a five-character mask gives
    // "00042", and 123456 comes out whole. Without a mask there is no proposed code, so the result
    // is empty.
    if (mascara.isEmpty()) return QString();
    return QString::number(numero).rightJustified(mascara.size(), u'0');
}

// A typed amount or quantity (decimal comma taken).
double ArtsValor(const QLineEdit* box) { return Basico::ParseAmount(box->text()); }

// A box a figure may be worked out from: blank (0) or an amount the save takes.
bool ArtsCalculable(const QLineEdit* box) {
    double valor = 0;
    const Basico::Lectura_Importe l = Basico::Lee_Importe(box->text(), valor);
    return l == Basico::Lectura_Importe::Valido || l == Basico::Lectura_Importe::Vacio;
}

// Stricter than ArtsCalculable: a blank box is not a number here.
bool ArtsEsNumero(const QString& text) {
    double valor = 0;
    return Basico::Lee_Importe(text, valor) == Basico::Lectura_Importe::Valido;
}


// Formato_Moneda may give a null text; the amount is then written with two decimals instead. The
// database error state is cleared so that a caller's next check does not meet a failure from the
// formatting.
QString ArtsImporteMoneda1(double amount) {
    QString text = Basico::Formato_Moneda(amount);
    if (text.isNull()) text = monedas::Formatea(amount, 2);
    db::Err::Clear();
    return text;
}

// A rate as the tax lists write it ("21", "5.2").
QString ArtsTasaTexto(double rate) { return QString::number(double(float(rate)), 'g', 7); }

// The rate a tax item stands for: "21 + 5.2" is 26.2.
double ArtsTasaDe(const QString& item) {
    const int plus = item.indexOf(u'+');
    if (plus < 0) return Basico::Val(item.trimmed());
    return Basico::Val(item.left(plus).trimmed()) + Basico::Val(item.mid(plus + 1).trimmed());
}

// A stored number shown in a box: "" for Null, "." decimals, no grouping.
QString ArtsNumero(const QVariant& v) {
    // Null and 0 stay apart on the card: a field never filled in gives an empty box, while a
    // stored 0 goes on to be written as a number.
    if (v.isNull()) return QString();
    return Basico::Numero_Texto(v.toDouble());
}

QString ArtsPrecio(const QVariant& v) {
    if (v.isNull()) return QString();
    return Basico::Texto_Importe(v.toDouble());
}

QString ArtsTexto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Raises the article counter to the stored code inside the caller's
// transaction: the code was proposed from a counter read earlier, and
// another workstation may have moved the counter on since; it never goes
// back.
bool ArtsGrabaContador(db::Database& ventas, qint64 valor) {
    return numeracion::Eleva_Contador(ventas, valor, QStringLiteral("Arts"), QStringLiteral(""));
}

// The buttons take no focus, so the box being typed in keeps it during a click. The save relies on
// this: alta looks for a price box that still has the focus and rounds it before reading the
// figures.
QPushButton* ArtsBoton(QWidget* parent, const QString& name, const QString& text, const QString& tip) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The price boxes: a typed "," becomes ".", Enter moves to the next box,
// pale yellow while the box has the focus (its text is not selected);
// `alDejar` runs as the box is left (Enter or the focus going).
class ArtsCajaPrecio : public QObject {
public:
    // The filter belongs to `owner` and is destroyed with it. `siguiente` is only watched, not
    // owned: the pointer turns null if that widget is destroyed, and Enter then just leaves the
    // focus where it is.
    ArtsCajaPrecio(QObject* owner, QWidget* siguiente, std::function<void()> alDejar = {})
        : QObject(owner), siguiente_(siguiente), alDejar_(std::move(alDejar)) {}
    bool eventFilter(QObject* o, QEvent* ev) override {
        auto* box = qobject_cast<QLineEdit*>(o);
        if (!box) return false;
        switch (ev->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(ev);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // Moving the focus also sends this box a FocusOut, so the action runs a second
                // time. Redondea_Precio allows for that: after the first run the box no longer
                // counts as modified and the call returns.
                if (alDejar_) alDejar_();
                if (siguiente_) siguiente_->setFocus();
                return true;
            }
            // The key is consumed after the decimal sign is written; letting it through would put
            // the comma in the box as well.
            if (k->text() == QStringLiteral(",")) {
                Basico::Escribe_Coma_Decimal(box);
                return true;
            }
            return false;
        }
        // Focus events are only observed: returning false lets the box go on handling them, so its
        // cursor and editing keep working.
        case QEvent::FocusIn: ArtsFondo(box, Basico::kColorResalte); return false;
        case QEvent::FocusOut:
            if (alDejar_) alDejar_();
            ArtsFondo(box, Basico::kColorNormal);
            return false;
        default: return false;
        }
    }
    static void ArtsFondo(QWidget* w, int bgr) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, ui::VbColor(bgr));
        w->setPalette(p);
    }
private:
    QPointer<QWidget> siguiente_;
    std::function<void()> alDejar_;
};

// Enter in the sales tax list moves to the purchase base; a click on a link
// label runs its action.
class ArtsTeclaYClic : public QObject {
public:
    // `enter` picks one of two uses: true reacts to Enter alone, false to a mouse release alone.
    // One filter does not serve both.
    ArtsTeclaYClic(QObject* owner, std::function<void()> action, bool enter)
        : QObject(owner), action_(std::move(action)), enter_(enter) {}
    bool eventFilter(QObject* o, QEvent* ev) override {
        if (enter_ && ev->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(ev);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                action_();
                return true;
            }
        }
        // The release is consumed even when the label is disabled; only the action is held back.
        if (!enter_ && ev->type() == QEvent::MouseButtonRelease) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && w->isEnabled()) action_();
            return true;
        }
        return false;
    }
private:
    std::function<void()> action_;
    bool enter_;
};

// Gives the label the look of a link only; the click comes from the ArtsTeclaYClic filter that
// Build installs. The colour is set for the active and the inactive window, so it stays when the
// window loses the focus.
QLabel* ArtsEnlace(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setCursor(Qt::PointingHandCursor);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::Active, QPalette::WindowText, ui::VbColor(0xC00000));
    p.setColor(QPalette::Inactive, QPalette::WindowText, ui::VbColor(0xC00000));
    l->setPalette(p);
    return l;
}

}  // namespace

FrmArts::FrmArts() : ui::Form(QStringLiteral("frmArts"), true) {}

// ------------------------------------------------------------------ build

void FrmArts::Build(QWidget* top) {
    // Creates the widgets and their wiring; their first values and the lists come in Load. Object
    // names are set one by one because other code finds controls by them, as Rellena_Impuestos
    // does with "Label5".
    SetCaption(QStringLiteral("Artículos"));
    auto* main = new QVBoxLayout(top);

    auto* datos = new QGridLayout();
    int row = 0;
    auto addRow = [&](const QString& caption, QWidget* box, int col = 0, int span = 1) {
        auto* label = new QLabel(caption, top);
        // The buddy makes the caption's "&" letter jump to the box.
        label->setBuddy(box);
        datos->addWidget(label, row, col);
        datos->addWidget(box, row, col + 1, 1, span);
    };
    auto makeEdit = [top](const QString& name, int maxLength) {
        auto* e = new QLineEdit(top);
        e->setObjectName(name);
        // A length of 0 means that no limit is set, not that nothing may be typed.
        if (maxLength > 0) e->setMaxLength(maxLength);
        return e;
    };
    auto makeCombo = [top](const QString& name) {
        auto* c = new QComboBox(top);
        c->setObjectName(name);
        ui::HazEditable(c);
        // Pressing Enter does not add typed text to the list. A new name is kept when the article
        // is saved: alta hands the names to Introduce_Nombres inside its transaction.
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };

    codigo = makeEdit(QStringLiteral("codigo"), 50);
    txtReferencia = makeEdit(QStringLiteral("txtReferencia"), 30);
    addRow(QStringLiteral("Có&digo:"), codigo);
    addRow(QStringLiteral("&Referencia proveedor:"), txtReferencia, 2);
    ++row;
    concepto = makeEdit(QStringLiteral("concepto"), 255);
    addRow(QStringLiteral("C&oncepto:"), concepto, 0, 3);
    ++row;
    marca = makeCombo(QStringLiteral("marca"));
    proveedor = makeCombo(QStringLiteral("proveedor"));
    addRow(QStringLiteral("&Marca:"), marca);
    addRow(QStringLiteral("Pro&veedor:"), proveedor, 2);
    ++row;
    familia = makeCombo(QStringLiteral("familia"));
    subfamilia = makeCombo(QStringLiteral("subfamilia"));
    addRow(QStringLiteral("&Familia:"), familia);
    addRow(QStringLiteral("&Subfamilia:"), subfamilia, 2);
    ++row;
    ubicacion = makeCombo(QStringLiteral("ubicacion"));
    addRow(QStringLiteral("&Ubicación:"), ubicacion);
    ++row;
    observaciones = makeEdit(QStringLiteral("observaciones"), 0);
    addRow(QStringLiteral("&Observaciones:"), observaciones, 0, 3);
    main->addLayout(datos);

    auto* frames = new QHBoxLayout();
    auto* stock = new QGroupBox(QStringLiteral("Existencias"), top);
    stock->setObjectName(QStringLiteral("Frame1"));
    auto* stockLayout = new QGridLayout(stock);
    actuales = makeEdit(QStringLiteral("actuales"), 0);
    minimas = makeEdit(QStringLiteral("minimas"), 0);
    maximas = makeEdit(QStringLiteral("maximas"), 0);
    const std::pair<QString, QLineEdit*> stockBoxes[] = {
        {QStringLiteral("Actua&les:"), actuales}, {QStringLiteral("Mí&nimas:"), minimas},
        {QStringLiteral("Má&ximas:"), maximas}};
    int r = 0;
    for (const auto& [caption, box] : stockBoxes) {
        auto* label = new QLabel(caption, stock);
        label->setBuddy(box);
        stockLayout->addWidget(label, r, 0);
        stockLayout->addWidget(box, r++, 1);
    }
    control = new QCheckBox(QStringLiteral("Control de Almacén"), stock);
    control->setObjectName(QStringLiteral("control"));
    control->setChecked(true);
    stockLayout->addWidget(control, r, 0, 1, 2);
    frames->addWidget(stock);

    // The label and both boxes come in as references to the form's own pointers, so one call
    // builds a frame and also assigns those members. They must be assigned before the connections
    // further down, which use them.
    auto priceFrame = [&](const QString& title, const QString& name, QLabel*& currency, QLineEdit*& base,
                          const QString& baseName, QLineEdit*& withTax, const QString& taxName) {
        auto* frame = new QGroupBox(title, top);
        frame->setObjectName(name);
        auto* layout = new QGridLayout(frame);
        currency = new QLabel(frame);
        layout->addWidget(currency, 0, 0, 1, 2);
        base = makeEdit(baseName, 0);
        withTax = makeEdit(taxName, 0);
        auto* l1 = new QLabel(QStringLiteral("B. Imponible:"), frame);
        auto* l2 = new QLabel(QStringLiteral("B.I.+Impuestos:"), frame);
        layout->addWidget(l1, 1, 0);
        layout->addWidget(base, 1, 1);
        layout->addWidget(l2, 2, 0);
        layout->addWidget(withTax, 2, 1);
        frames->addWidget(frame);
    };
    priceFrame(QStringLiteral("Precios de Venta"), QStringLiteral("Frame2"), Label4, PVP, QStringLiteral("PVP"), pvpImp,
               QStringLiteral("pvpImp"));
    Label4->setObjectName(QStringLiteral("Label4"));
    priceFrame(QStringLiteral("Precios de Compra"), QStringLiteral("Frame3"), Label10, puc, QStringLiteral("puc"), pucimp,
               QStringLiteral("pucimp"));
    Label10->setObjectName(QStringLiteral("Label10"));
    main->addLayout(frames);

    auto* taxes = new QHBoxLayout();
    lblImpVenta = new QLabel(QStringLiteral("I&mpuestos:"), top);
    lblImpVenta->setObjectName(QStringLiteral("lblImpVenta"));
    cmbImpVenta = new QComboBox(top);
    cmbImpVenta->setObjectName(QStringLiteral("cmbImpVenta"));
    lblImpVenta->setBuddy(cmbImpVenta);
    cmbImpCompra = new QComboBox(top);
    cmbImpCompra->setObjectName(QStringLiteral("cmbImpCompra"));
    // Hidden, but still in use: it holds the rate for the purchase prices and is what gets stored
    // as ImpCompra. Elige_Tasa_Venta keeps it on the rate chosen for sales.
    cmbImpCompra->setVisible(false);
    Combo1 = new QComboBox(top);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    ui::HazEditable(Combo1);
    Combo1->setVisible(false);
    auto* label3 = ArtsEnlace(top, QStringLiteral("Label3"), QStringLiteral("Otros precios y proveedores"));
    auto* label5 = ArtsEnlace(top, QStringLiteral("Label5"), QString());
    chEspecifica = new QCheckBox(QStringLiteral("Especificar número de serie en ventas y compras"), top);
    chEspecifica->setObjectName(QStringLiteral("chEspecifica"));
    taxes->addWidget(lblImpVenta);
    taxes->addWidget(cmbImpVenta);
    taxes->addWidget(label5, 1);
    taxes->addWidget(label3);
    main->addLayout(taxes);
    main->addWidget(chEspecifica);

    // The internal number of the article on the card, as text; "-1" while none is shown. Both
    // delete paths read the number from here, so it has to change together with the mode captions.
    codOculto = new QLabel(QStringLiteral("-1"), top);
    codOculto->setObjectName(QStringLiteral("codOculto"));
    codOculto->setVisible(false);

    auto* picture1 = new QWidget(top);
    picture1->setObjectName(QStringLiteral("Picture1"));
    auto* bar = new QHBoxLayout(picture1);
    auto* cmdOK = ArtsBoton(picture1, QStringLiteral("cmdOK"), QStringLiteral("Aceptar"),
                            QStringLiteral("Grabar el artículo (F6)"));
    Command6 = ArtsBoton(picture1, QStringLiteral("Command6"), QStringLiteral("Restaurar"),
                         QStringLiteral("Vaciar la ficha para un artículo nuevo"));
    Command5 = ArtsBoton(picture1, QStringLiteral("Command5"), QStringLiteral("Borrar"),
                         QStringLiteral("Borrar el artículo mostrado"));
    auto* cmd7 = ArtsBoton(picture1, QStringLiteral("Command7"), QStringLiteral("Salir"),
                           QStringLiteral("Salir sin grabar (Esc)"));
    auto* cmd4 = ArtsBoton(picture1, QStringLiteral("Command4"), QStringLiteral("Localizar"),
                           QStringLiteral("Localizar artículos"));
    auto* cmd3 = ArtsBoton(picture1, QStringLiteral("Command3"), QStringLiteral("Calculadora"),
                           QStringLiteral("Calculadora de precios"));
    bar->addWidget(cmdOK);
    bar->addWidget(Command6);
    bar->addWidget(Command5);
    bar->addWidget(cmd4);
    bar->addWidget(cmd3);
    bar->addStretch();
    bar->addWidget(cmd7);
    Command5->setVisible(false);
    main->addWidget(picture1);

    // The mode buttons: out of sight, they carry the card's mode.
    cmdAdd = new QPushButton(kAceptar, top);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setVisible(false);
    auto* cmdClose = new QPushButton(QStringLiteral("&Cancelar"), top);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setVisible(false);
    command2 = new QPushButton(kRestaurar, top);
    command2->setObjectName(QStringLiteral("command2"));
    command2->setVisible(false);

    QObject::connect(cmdOK, &QPushButton::clicked, top, [this] { Acepta_Articulo(); });
    QObject::connect(cmdAdd, &QPushButton::clicked, top, [this] { ClickAdd(); });
    QObject::connect(cmdClose, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(cmd7, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { ClickRestaurarBorrar(); });
    QObject::connect(Command6, &QPushButton::clicked, top, [this] { ClickRestaurarBorrar(); });
    QObject::connect(Command5, &QPushButton::clicked, top, [this] { ClickBorrar(); });
    // textEdited comes from the user's typing only, not from setText, so filling the card does not
    // mark the stock as changed. alta needs that difference to decide whether to write the stock.
    QObject::connect(actuales, &QLineEdit::textEdited, top, [this] { actualesEditado_ = true; });

    // textChanged fires for setText too, so a price set by code also fills its partner. The two
    // boxes of a pair would keep answering each other if Calcula did not switch boRecalcula_ off
    // while it writes.
    QObject::connect(puc, &QLineEdit::textChanged, top, [this] { Calcula(puc, pucimp, cmbImpCompra, true); });
    QObject::connect(pucimp, &QLineEdit::textChanged, top, [this] { Calcula(pucimp, puc, cmbImpCompra, false); });
    QObject::connect(PVP, &QLineEdit::textChanged, top, [this] { Calcula(PVP, pvpImp, cmbImpVenta, true); });
    QObject::connect(pvpImp, &QLineEdit::textChanged, top, [this] { Calcula(pvpImp, PVP, cmbImpVenta, false); });
    // This also runs when code changes the selection, as while the tax list is being filled or an
    // article is shown.
    QObject::connect(cmbImpVenta, &QComboBox::currentIndexChanged, top, [this] { Elige_Tasa_Venta(); });
    QObject::connect(cmd4, &QPushButton::clicked, top, [] { frmLocArts().Entrar(QStringLiteral("Concepto"), 0); });
    QObject::connect(cmd3, &QPushButton::clicked, top, [] { frmCPrecios().Entrar(); });

    // Amounts and quantities read from the right; a price typed shows the
    // currency's decimals once the box is left ("45" becomes "45.00"), its
    // partner box already worked out from the same value.
    for (QLineEdit* box : {actuales, minimas, maximas, PVP, pvpImp, puc, pucimp}) box->setAlignment(Qt::AlignRight);
    const auto conDecimales = [this](QLineEdit* box) { return [this, box] { Redondea_Precio(box); }; };
    // Enter goes from the purchase base to the sales base and on to the stock, and likewise from
    // the purchase price with taxes to the sales price with taxes and on to the stock.
    puc->installEventFilter(new ArtsCajaPrecio(top, PVP, conDecimales(puc)));
    pucimp->installEventFilter(new ArtsCajaPrecio(top, pvpImp, conDecimales(pucimp)));
    PVP->installEventFilter(new ArtsCajaPrecio(top, actuales, conDecimales(PVP)));
    pvpImp->installEventFilter(new ArtsCajaPrecio(top, actuales, conDecimales(pvpImp)));
    cmbImpVenta->installEventFilter(Basico::Filtro_Resalte(top));
    // Qt calls the filter installed last first, so Enter is taken here before the highlighting
    // filter sees it.
    cmbImpVenta->installEventFilter(new ArtsTeclaYClic(top, [this] { puc->setFocus(); }, true));
    label5->installEventFilter(new ArtsTeclaYClic(top, [this] { Configura_Impuestos_Ficha(); }, false));
    // The other suppliers' prices open from the purchase price with taxes,
    // where the focus stays when they close.
    label3->installEventFilter(new ArtsTeclaYClic(top, [this] {
        if (pucimp) pucimp->setFocus();
        // Pending events run before the other window opens, so the box left behind has finished
        // its rounding. One of those events may close the card, hence the IsLoaded check that
        // follows.
        QApplication::processEvents();
        if (IsLoaded()) frmOtrosProv().Entrar();
    }, false));
    Prepara_Teclas(top);

    SetSize(9600, 7600);
    // Below the visible part of the card: the buttons that carry the mode captions.
    ParkOutOfView({QStringLiteral("cmdAdd"), QStringLiteral("cmdClose"), QStringLiteral("command2")});
}

// The order counts. The code format is read before AsignaCodigo uses it, and AsignaCodInt sets the
// internal number before the other suppliers are read for it. Recalculation is switched on before
// the tax lists are filled, and the stock mark is cleared last, so the card starts as untouched.
void FrmArts::Load() {
    Basico::Centra_Formulario(*this);
    formatoCodigo_ = frmConfGral().Formato_Codigo_Articulos();
    Actualiza_Listas();
    Label4->setText(QStringLiteral("&") + Basico::Nombre_Moneda1 + QStringLiteral(":"));
    // An active currency left empty counts as the first one.
    if (Basico::Moneda_Activa == QStringLiteral("1") || Basico::Moneda_Activa.isEmpty())
        Label10->setText(QStringLiteral("&") + Basico::Nombre_Moneda1);
    else
        Label10->setText(QStringLiteral("&") + Basico::Nombre_Moneda2 + QStringLiteral(":"));
    AsignaCodigo();
    AsignaCodInt();
    Lee_Otros_Proveedores(cintActual_);
    Combo1->setEditText(ArtsTasaTexto(Basico::Tasas_Impuesto.value(1)));
    boRecalcula_ = true;
    Rellena_Impuestos();
    actualesEditado_ = false;
}

// After serving a document line, the editor's article and customer lists are filled again so that
// the new article can be chosen there. The customer typed in the document is saved before its list
// is refilled and put back afterwards. iMision then returns to 1, so the next opening is an
// ordinary one unless the caller sets it again.
void FrmArts::Unload() {
    if (iMision == 2) {
        Basico::Carga_Articulos();
        FrmUniversal& editor = frmUniversal();
        if (editor.IsLoaded()) {
            QComboBox* party = editor.cmbClientes();
            const QString kept = party ? party->currentText() : QString();
            editor.Rellena_Articulos();
            editor.Rellena_Clientes();
            if (QComboBox* code = editor.cmbCodigo()) code->setFocus();
            if (party) party->setEditText(kept);
        }
    }
    iMision = 1;
}

// The press only arms the key; accepting or cancelling happens when the key is released, in KeyUp.
// F6 and Escape are reported as handled here, other keys are not.
bool FrmArts::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape;
}

bool FrmArts::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta_Articulo(); }, false);
}

// ------------------------------------------------------------------ modes

bool FrmArts::ModoNuevo() const { return cmdAdd && cmdAdd->text() == kAceptar; }

// Puts the captions, the hidden number and the visible buttons into the new state together.
// Changing one alone would let the card save as new while the delete path still points at the old
// article.
void FrmArts::PonModoNuevo() {
    command2->setText(kRestaurar);
    cmdAdd->setText(kAceptar);
    codOculto->setText(QStringLiteral("-1"));
    Command6->setVisible(true);
    Command5->setVisible(false);
}

// AsignaCodigo and AsignaCodInt come first because Restaura writes the code from numeroCodigo_ and
// reads the other suppliers for cintActual_. The mode is changed at the end, so this also takes
// the card out of edit mode after a save or a deletion.
void FrmArts::Prepara_Nuevo() {
    AsignaCodigo();
    AsignaCodInt();
    Restaura();
    proveedor->setEditText(QString());
    ubicacion->setEditText(QString());
    actuales->clear();
    minimas->clear();
    maximas->clear();
    actualesEditado_ = false;
    PonModoNuevo();
}

// One right of the profile covers creating, changing and deleting: alta and Borrar both ask here.
bool FrmArts::Permitido() {
    return Basico::Perfil_Permite(Basico::Perfil_Actual, 5);
}

// ------------------------------------------------------------------ show

void FrmArts::Muestra(const long& codigoPrivado) {
    // Fills the card from the stored row. A failed read leaves the boxes untouched after a
    // message, while a row that no longer exists turns the card into one for a new article.
    // Abre_Articulo has already set the edit captions by then.
    Widget();
    db::Err::Clear();
    db::Database ventas = db::Database::Open(ArtsVentasPath());
    db::Recordset rs;
    if (ventas.IsOpen()) rs = ventas.OpenRecordset(QStringLiteral("SELECT * FROM Arts WHERE CInt = ?"), {qint64(codigoPrivado)});
    if (!rs.IsOpen() || db::Err::Failed()) {
        rs.Close();
        ventas.Close();
        db::Err::Clear();
        ui::MsgBox(kNoLeido, ui::vbExclamation, kAtencion);
        return;
    }
    if (rs.Eof()) {
        rs.Close();
        ventas.Close();
        db::Err::Clear();
        ui::MsgBox(QStringLiteral("El artículo ya no existe."), ui::vbExclamation, kAtencion);
        Prepara_Nuevo();
        return;
    }
    concepto->setText(ArtsTexto(rs.Field(QStringLiteral("Concepto"))));
    codigo->setText(ArtsTexto(rs.Field(QStringLiteral("CBarras"))));
    txtReferencia->setText(ArtsTexto(rs.Field(QStringLiteral("Referencia"))));
    marca->setEditText(ArtsTexto(rs.Field(QStringLiteral("Marca"))));
    familia->setEditText(ArtsTexto(rs.Field(QStringLiteral("Familia"))));
    // Held back until the family is in its box and Rellena_Subfamilias has filled the list for it;
    // only then is the stored text put in, so the refill cannot replace it.
    const QString subfamiliaGuardada = ArtsTexto(rs.Field(QStringLiteral("Subfamilia")));
    proveedor->setEditText(ArtsTexto(rs.Field(QStringLiteral("Proveedor"))));
    ubicacion->setEditText(ArtsTexto(rs.Field(QStringLiteral("Ubicacion"))));
    observaciones->setText(ArtsTexto(rs.Field(QStringLiteral("Observaciones"))));
    actuales->setText(ArtsNumero(rs.Field(QStringLiteral("Existencias"))));
    minimas->setText(ArtsNumero(rs.Field(QStringLiteral("E_Minimas"))));
    maximas->setText(ArtsNumero(rs.Field(QStringLiteral("E_Maximas"))));
    Basico::Selecciona_Elemento(cmbImpCompra, ArtsTexto(rs.Field(QStringLiteral("ImpCompra"))));
    // The rate is selected before the sales price is written, because writing PVP makes Calcula
    // work out the price with taxes from the selected rate. The other way round, it would first
    // use the previous article's rate.
    Basico::Selecciona_Elemento(cmbImpVenta, ArtsTexto(rs.Field(QStringLiteral("ImpVenta"))));
    // Anything but "2" means the first currency. The digit completes the column names: with "2"
    // the boxes show PVPMon2, PUCMon2 and PUCMon2Iva.
    const QString m = Basico::Moneda_Activa == QStringLiteral("2") ? QStringLiteral("2") : QStringLiteral("1");
    PVP->setText(ArtsPrecio(rs.Field(QStringLiteral("PVPMon") + m)));
    const QString iva = ArtsTexto(rs.Field(QStringLiteral("Iva")));
    Combo1->setEditText(iva.isEmpty() ? QStringLiteral("0") : iva);
    puc->setText(ArtsPrecio(rs.Field(QStringLiteral("PUCMon") + m)));
    // Writing the base has already filled this box through Calcula. The stored price with taxes
    // goes in second, and when its text differs, the base is worked out again from it.
    pucimp->setText(ArtsPrecio(rs.Field(QStringLiteral("PUCMon") + m + QStringLiteral("Iva"))));
    const QVariant almacen = rs.Field(QStringLiteral("CAlmacen"));
    control->setChecked(!almacen.isNull() && almacen.toBool());
    const QVariant especifica = rs.Field(QStringLiteral("Especifica"));
    chEspecifica->setChecked(!especifica.isNull() && especifica.toDouble() == 1);
    rs.Close();
    ventas.Close();
    db::Err::Clear();
    Rellena_Subfamilias();
    subfamilia->setEditText(subfamiliaGuardada);

    PVP->setFocus();
    puc->setFocus();
    codigo->setFocus();
    // From here on, alta updates this row and the other suppliers are those of this number.
    cintActual_ = codigoPrivado;
    actualesEditado_ = false;
    Command6->setVisible(false);
    Command5->setVisible(true);
    Lee_Otros_Proveedores(cintActual_);
}

// ------------------------------------------------------------------ validation

QString FrmArts::Valida() {
    // Gives the first reason against saving, or an empty text when there is none. It suits a new
    // article only: for an existing one, the search for the same code would find the article
    // itself. alta checks the code and concept again under its lock, since another workstation may
    // take them in between.
    Widget();
    db::Err::Clear();
    db::Database ventas = db::Database::Open(ArtsVentasPath());
    if (!ventas.IsOpen()) {
        db::Err::Clear();
        return kNoLeido;
    }
    QString mensaje;
    // A failed count must not pass for "not found", so the failure comes back apart in `fallo`.
    // The caller's condition calls this first and looks at `fallo` afterwards; that order is
    // needed because the call sets it.
    auto existe = [&](const QString& columna, const QString& valor, bool& fallo) {
        const QVariant n = ventas.Scalar(QStringLiteral("SELECT COUNT(*) FROM Arts WHERE %1 = ?").arg(columna), {valor});
        fallo = db::Err::Failed() || n.isNull();
        return !fallo && n.toLongLong() > 0;
    };
    bool fallo = false;
    if (codigo->text().isEmpty()) {
        mensaje = QStringLiteral("El código es obligatorio.");
    } else if (existe(QStringLiteral("CBarras"), codigo->text(), fallo) || fallo) {
        mensaje = fallo ? kNoLeido : QStringLiteral("Ya existe un artículo con dicho código.");
    } else if (concepto->text().isEmpty()) {
        mensaje = QStringLiteral("El concepto es obligatorio.");
    } else {
        if (!frmConfGral().boRepite_Conceptos_Articulos()) {
            if (existe(QStringLiteral("Concepto"), concepto->text(), fallo))
                mensaje = QStringLiteral("Ya existe un artículo con dicho concepto.");
            else if (fallo)
                mensaje = kNoLeido;
        }
        // A bad price replaces the message about a repeated concept, but not the one about a
        // failed read.
        if (mensaje != kNoLeido && !PVP->text().isEmpty() && !ArtsEsNumero(PVP->text()))
            mensaje = QStringLiteral("Alguno de los precios no es válido.");
    }
    ventas.Close();
    db::Err::Clear();
    return mensaje;
}

// ------------------------------------------------------------------ save

bool FrmArts::alta() {
    // Stores the card, new or changed, and tells whether it was stored. On false, motivo_ holds
    // the reason when there is one to tell; it stays empty after a plain database failure, and the
    // callers then show only their general message.
    Widget();
    motivo_.clear();
    // The price box the save was pressed in, as leaving it would leave it.
    if (QWidget* top = Widget(); top && top->window()->focusWidget())
        for (QLineEdit* box : {puc, pucimp, PVP, pvpImp})
            if (box && box == top->window()->focusWidget()) Redondea_Precio(box);
    // Creating the article of a document line needs only the document's right.
    if (iMision != 2 && !Permitido()) {
        motivo_ = QStringLiteral("Su perfil no le permite dar de alta ni modificar artículos.");
        return false;
    }
    const bool nuevo = ModoNuevo();
    // Prices and stock are stored as typed, or not at all.
    const std::pair<const QLineEdit*, const char*> cifras[] = {
        {actuales, "Las existencias"}, {minimas, "Las existencias mínimas"}, {maximas, "Las existencias máximas"},
        {PVP, "El precio de venta"},   {pvpImp, "El precio con impuestos"}, {puc, "El precio de compra"},
        {pucimp, "El precio de compra con impuestos"}};
    // The check runs before the database is opened, so a refused figure leaves no transaction to
    // undo. A blank box passes. The first figure that cannot be read ends the save and is named in
    // the message.
    for (const auto& [caja, nombre] : cifras) {
        double v = 0;
        const Basico::Lectura_Importe l = Basico::Lee_Importe(caja->text(), v);
        if (l == Basico::Lectura_Importe::Valido || l == Basico::Lectura_Importe::Vacio) continue;
        motivo_ = Basico::Aviso_Importe(l, QString::fromUtf8(nombre), caja->text());
        return false;
    }
    const bool conceptoUnico = nuevo && !frmConfGral().boRepite_Conceptos_Articulos();
    db::Err::Clear();
    db::Database ventas = db::Database::Open(ArtsVentasPath());
    // From here `ok` carries the result from step to step: each step runs only while it is true,
    // and the end either commits or rolls back everything.
    bool ok = ventas.IsOpen() && ventas.BeginTrans();
    long cint = cintActual_;
    db::Recordset rs;
    if (ok && nuevo) {
        // The code (and the concept, when it may not repeat) checked free
        // again and the number taken, under the write lock.
        const auto libre = [&](const QString& columna, const QString& valor, const QString& motivo) {
            // A failed count gives false without a reason; a value already taken gives false with
            // `motivo` as the reason. The column name is joined into the SQL and comes from
            // constants here, while the value typed by the user is bound.
            const QVariant n =
                ventas.Scalar(QStringLiteral("SELECT COUNT(*) FROM Arts WHERE ") + columna + QStringLiteral(" = ?"), {valor});
            if (db::Err::Failed() || n.isNull()) return false;
            if (n.toLongLong() > 0) motivo_ = motivo;
            return n.toLongLong() == 0;
        };
        ok = libre(QStringLiteral("CBarras"), codigo->text(), QStringLiteral("Ya existe un artículo con dicho código."));
        if (ok && conceptoUnico)
            ok = libre(QStringLiteral("Concepto"), concepto->text(), QStringLiteral("Ya existe un artículo con dicho concepto."));
        // The number proposed by AsignaCodInt may have been used since, so it is taken again here:
        // 41 as the highest gives 42, and an empty table gives 1. Past 2147483647 the save is
        // given up.
        const QVariant maximo = ok ? ventas.Scalar(QStringLiteral("SELECT MAX(CInt) FROM Arts")) : QVariant();
        ok = ok && !db::Err::Failed();
        if (ok) {
            const qint64 siguiente = maximo.isNull() ? 1 : maximo.toLongLong() + 1;
            ok = siguiente <= std::numeric_limits<qint32>::max();
            cint = long(siguiente);
        }
        // No row has this number yet, so the recordset opens empty and serves only to add the new
        // one.
        if (ok) rs = ventas.OpenRecordset(QStringLiteral("SELECT * FROM Arts WHERE CInt = ?"), {qint64(cint)});
        ok = ok && rs.IsOpen();
        if (ok) {
            rs.AddNew();
            rs.SetField(QStringLiteral("CInt"), qint64(cint));
            // The code is written only when the article is created; the branch for an existing
            // article leaves CBarras as it is.
            rs.SetField(QStringLiteral("CBarras"), codigo->text());
        }
    } else if (ok) {
        rs = ventas.OpenRecordset(QStringLiteral("SELECT * FROM Arts WHERE CInt = ?"), {qint64(cint)});
        ok = rs.IsOpen() && !db::Err::Failed();
        // The article was deleted while its card was open. Saving stops here rather than creating
        // it again.
        if (ok && rs.Eof()) {
            motivo_ = QStringLiteral("El artículo ya no existe.");
            ok = false;
        }
        if (ok) rs.Edit();
    }
    if (ok) {
        // An empty text is not written, so the stored one remains. The reference and the concept
        // do not go through here and are written even when empty.
        auto setText = [&rs](const char* field, const QString& text) {
            if (!text.isEmpty()) rs.SetField(QLatin1String(field), text);
        };
        // Blank means "leave the field alone", not 0: a new article keeps a Null there, and an
        // existing one keeps its figure.
        auto setNumber = [&rs](const QString& field, const QLineEdit* box) {
            if (!box->text().isEmpty()) rs.SetField(field, ArtsValor(box));
        };
        rs.SetField(QStringLiteral("Referencia"), txtReferencia->text());
        rs.SetField(QStringLiteral("Concepto"), concepto->text());
        setText("Marca", marca->currentText());
        setText("Familia", familia->currentText());
        setText("Subfamilia", subfamilia->currentText());
        setText("Proveedor", proveedor->currentText());
        setText("Ubicacion", ubicacion->currentText());
        setText("Observaciones", observaciones->text());
        // Stock moved by documents meanwhile is kept unless the user typed a new one.
        if (nuevo || actualesEditado_) setNumber(QStringLiteral("Existencias"), actuales);
        setNumber(QStringLiteral("E_Minimas"), minimas);
        setNumber(QStringLiteral("E_Maximas"), maximas);
        const bool moneda1 = Basico::Moneda_Activa != QStringLiteral("2");
        // The sales price is stored in the active currency only; the purchase prices below are
        // written in both.
        setNumber(moneda1 ? QStringLiteral("PVPMon1") : QStringLiteral("PVPMon2"), PVP);
        const double k = Basico::Cambio_Monedas;
        // The amount goes to the active currency's column and, converted, to the other's. With an
        // exchange figure of 2, a purchase price of 10 in the first currency is stored as 5 in the
        // second, and 5 in the second as 10 in the first. An exchange figure of 0 cannot divide,
        // so the other column is then left as it is.
        auto compra = [&](const QLineEdit* box, const QString& suffix) {
            if (box->text().isEmpty()) return;
            const double v = ArtsValor(box);
            rs.SetField((moneda1 ? QStringLiteral("PUCMon1") : QStringLiteral("PUCMon2")) + suffix, v);
            if (k != 0)
                rs.SetField((moneda1 ? QStringLiteral("PUCMon2") : QStringLiteral("PUCMon1")) + suffix,
                            moneda1 ? v / k : v * k);
        };
        compra(puc, QString());
        compra(pucimp, QStringLiteral("Iva"));
        rs.SetField(QStringLiteral("CAlmacen"), control->isChecked());
        rs.SetField(QStringLiteral("Especifica"), chEspecifica->isChecked() ? 1 : 0);
        rs.SetField(QStringLiteral("ImpVenta"), cmbImpVenta->currentText());
        rs.SetField(QStringLiteral("ImpCompra"), cmbImpCompra->currentText());
        ok = rs.Update();
    }
    rs.Close();
    if (ok && nuevo) {
        // The counter is raised to the stored code's leading number (0 when
        // it has none), never lowered; a number beyond the counter's range
        // leaves it as it is.
        const double n = std::nearbyint(Basico::Val(codigo->text()));
        if (std::fabs(n) <= double(std::numeric_limits<qint32>::max())) ok = ArtsGrabaContador(ventas, qint64(n));
    }
    // The names new to their tables go in with the article.
    if (ok) ok = Introduce_Nombres(ventas);
    // The suppliers are written under `cint`, the number just taken, which may differ from the one
    // the card proposed.
    if (ok) ok = Graba_Otros_Proveedores(ventas, cint);
    if (ok) ok = ventas.CommitTrans();
    // The transaction may never have begun, if the database did not open or lock; there is then
    // nothing to roll back.
    if (!ok && ventas.InTransaction()) ventas.Rollback();
    ventas.Close();
    db::Err::Clear();
    if (!ok) return false;

    // The form takes over the number only after the commit, so a failed save leaves it on the
    // number it had.
    cintActual_ = cint;
    bool numerico = false;
    // The whole code has to read as a number here: "00042" counts as 42, "42A" does not count.
    const long n = codigo->text().toLong(&numerico);
    if (numerico && n > numeroCodigo_) numeroCodigo_ = n + 1;
    return true;
}

// Replaces the article's whole set: the stored rows go and the list in memory is written in their
// place, so an empty list just removes them. It runs inside alta's transaction, and false makes
// alta roll back the deletion too.
bool FrmArts::Graba_Otros_Proveedores(db::Database& ventas, long CInt) {
    if (!ventas.Execute(QStringLiteral("DELETE FROM OtrosPC WHERE ID = ?"), {qint64(CInt)})) return false;
    for (const OtroProveedor& o : otros_)
        if (!ventas.Execute(QStringLiteral("INSERT INTO OtrosPC (ID, Proveedor, Base, BaseImp) VALUES (?, ?, ?, ?)"),
                            {qint64(CInt), o.Proveedor, o.Base, o.BaseImp}))
            return false;
    return true;
}

// Fills the list that alta later stores under the article's number, so it has to be read again
// whenever cintActual_ moves to another article. A number without rows gives an empty list, the
// usual case for a new article.
void FrmArts::Lee_Otros_Proveedores(long CInt) {
    otros_.clear();
    db::Database ventas = db::Database::Open(ArtsVentasPath());
    if (ventas.IsOpen()) {
        db::Recordset rs =
            ventas.OpenRecordset(QStringLiteral("SELECT * FROM OtrosPC WHERE ID = ?"), {qint64(CInt)});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            otros_.append({ArtsTexto(rs.Field(QStringLiteral("Proveedor"))), rs.Field(QStringLiteral("Base")).toDouble(),
                           rs.Field(QStringLiteral("BaseImp")).toDouble()});
        rs.Close();
    }
    ventas.Close();
    db::Err::Clear();
}

// ------------------------------------------------------------------ accept

void FrmArts::Completa_Linea() {
    // Writes the new article into the document line the card was opened from. Nothing is done when
    // the line is a heading or no longer exists in the grid.
    FrmUniversal& editor = frmUniversal();
    ui::Grid* grid = editor.Grid();
    if (!grid || iPos < grid->FixedRows() || iPos >= grid->Rows()) return;
    // A purchase document takes the purchase base, a ticket the sales price with taxes, and the
    // others the sales base.
    double p = 0;
    if (editor.EsCompra(editor.Nombre_Form))
        p = ArtsValor(puc);
    else if (editor.Nombre_Form == QStringLiteral("Ticket"))
        p = ArtsValor(pvpImp);
    else
        p = ArtsValor(PVP);
    grid->SetTextMatrix(int(iPos), 1, codigo->text());
    grid->SetTextMatrix(int(iPos), 4, ArtsImporteMoneda1(p));
    const double q = Basico::ParseAmount(grid->TextMatrix(int(iPos), 3));
    const double d = Basico::ParseAmount(grid->TextMatrix(int(iPos), 5));
    // Quantity times price less the discount in per cent: 3 at 10 with 5 % off gives 28.5. The
    // price as typed is used, not the formatted text of its cell. The document's totals are worked
    // out afterwards, from the finished line.
    grid->SetTextMatrix(int(iPos), 6, ArtsImporteMoneda1(q * p * (1 - d * 0.01)));
    editor.Actualiza_Final();
}

// Accepts the card, from the button or F6. A new article is checked first; an existing one goes
// straight to alta. A new article refused by the check closes the card when it serves a document
// line, while a failed save keeps it open in either case.
void FrmArts::Acepta_Articulo() {
    Widget();
    const bool nuevo = ModoNuevo();
    if (nuevo) {
        const QString mensaje = Valida();
        if (!mensaje.isEmpty()) {
            ui::MsgBox(mensaje, ui::vbExclamation, kAtencion);
            Command6->setVisible(true);
            Command5->setVisible(false);
            if (iMision == 2) Close();
            return;
        }
    }
    if (!alta()) {
        // The card keeps what the user typed: nothing was stored.
        QString texto = QStringLiteral("No se ha podido guardar el artículo.");
        if (!motivo_.isEmpty()) texto += QStringLiteral("\n") + motivo_;
        ui::MsgBox(texto, ui::vbExclamation, kAtencion);
        return;
    }
    // This has to come before Prepara_Nuevo, which empties the boxes the line is filled from.
    if (nuevo && iMision == 2) Completa_Linea();
    ++numeroCodigo_;
    Actualiza_Listas();
    Prepara_Nuevo();
    // Closing runs Unload, which refreshes the lists of the document editor.
    if (iMision == 2) Close();
}

// The same save from the mode button, with another ending. An existing article is stored and the
// card closes. After a new one it stays open, cleared for the next, with the following code
// counted on from numeroCodigo_ rather than read again from the counter.
void FrmArts::ClickAdd() {
    if (!ModoNuevo()) {
        if (!alta()) {
            ui::MsgBox(QStringLiteral("No se ha podido guardar el artículo.") +
                           (motivo_.isEmpty() ? QString() : QStringLiteral("\n") + motivo_),
                       ui::vbExclamation, kAtencion);
            return;
        }
        Close();
        return;
    }
    const QString mensaje = Valida();
    if (!mensaje.isEmpty()) {
        ui::MsgBox(mensaje, ui::vbExclamation, kAtencion);
        return;
    }
    if (!alta()) {
        ui::MsgBox(QStringLiteral("No se ha podido guardar el artículo.") +
                       (motivo_.isEmpty() ? QString() : QStringLiteral("\n") + motivo_),
                   ui::vbExclamation, kAtencion);
        return;
    }
    ++numeroCodigo_;
    AsignaCodInt();
    Restaura();
    codOculto->setText(QStringLiteral("-1"));
}

// ------------------------------------------------------------------ codes, clear, delete

void FrmArts::AsignaCodigo() {
    // Proposes the next code: a counter at 41 with a five-character mask gives "00042". The
    // counter is not raised here but in alta, when the article is stored. Without a format the
    // code stays blank for the user to type.
    Widget();
    numeroCodigo_ = 0;
    if (!formatoCodigo_.isEmpty()) {
        numeroCodigo_ = frmContadores().Devuelve_Ultimo(QStringLiteral("Arts"), QString()) + 1;
        codigo->setText(ArtsEnMascara(numeroCodigo_, formatoCodigo_));
    } else {
        codigo->clear();
    }
}

// Sets the internal number for a new article, one above the highest, or 1 when there is none or it
// cannot be read. It is a proposal, since alta takes the final number under its lock. When the
// installation asks for it, articles that have no number get theirs here first.
void FrmArts::AsignaCodInt() {
    db::Err::Clear();
    long siguiente = 1;
    db::Database ventas = db::Database::Open(ArtsVentasPath());
    if (ventas.IsOpen()) {
        const bool numera = ArtsNumeraSinCInt();
        // The transaction starts before the highest number is read, so the numbers given out below
        // follow from a value that belongs to the same transaction.
        bool ok = !numera || ventas.BeginTrans();
        const QVariant maximo = ventas.Scalar(QStringLiteral("SELECT MAX(CInt) FROM Arts"));
        if (!db::Err::Failed() && !maximo.isNull()) siguiente = long(maximo.toLongLong() + 1);
        if (ok && numera) {
            // With 10 as the highest and three articles without a number, they get 11, 12 and 13,
            // and the new article is proposed 14.
            db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT * FROM Arts WHERE CInt IS NULL"));
            for (; ok && rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                rs.Edit();
                rs.SetField(QStringLiteral("CInt"), qint64(siguiente));
                ok = rs.Update();
                ++siguiente;
            }
            rs.Close();
            ok = ok && ventas.CommitTrans();
            // After a rollback the numbers counted in the loop were not kept, so the highest is
            // read again to bring the proposal back.
            if (!ok) {
                if (ventas.InTransaction()) ventas.Rollback();
                db::Err::Clear();
                const QVariant again = ventas.Scalar(QStringLiteral("SELECT MAX(CInt) FROM Arts"));
                siguiente = again.isNull() ? 1 : long(again.toLongLong() + 1);
            }
        }
    }
    ventas.Close();
    db::Err::Clear();
    cintActual_ = siguiente;
}

// Empties the boxes and leaves the mode and the proposed numbers alone; the code goes back to the
// one in numeroCodigo_.
void FrmArts::Restaura() {
    Widget();
    // A blank price counts as 0 in Calcula, so clearing one box with this on would write a zero
    // amount into its partner instead of leaving the pair empty.
    boRecalcula_ = false;
    codigo->setText(ArtsEnMascara(numeroCodigo_, formatoCodigo_));
    concepto->clear();
    txtReferencia->clear();
    observaciones->clear();
    PVP->clear();
    pvpImp->clear();
    puc->clear();
    pucimp->clear();
    control->setChecked(true);
    codigo->setFocus();
    for (QComboBox* c : {familia, subfamilia, marca, proveedor, ubicacion}) c->setEditText(QString());
    actuales->clear();
    minimas->clear();
    maximas->clear();
    actualesEditado_ = false;
    chEspecifica->setChecked(false);
    // Both lists go to the default rate while recalculation is still off, so the choice puts
    // nothing into the empty price boxes.
    const QString defecto = ArtsTasaTexto(frmImpuestos().Devuelve_Tasa_Defecto());
    Basico::Selecciona_Elemento(cmbImpVenta, defecto);
    Basico::Selecciona_Elemento(cmbImpCompra, defecto);
    Lee_Otros_Proveedores(cintActual_);
    boRecalcula_ = true;
}

// Deletes the article and its other suppliers, both or neither. It shows its own messages, so
// callers only look at the result. An article that is already gone counts as deleted, and its
// suppliers' rows are still removed.
bool FrmArts::Borrar(long codigoPrivado) {
    if (!Permitido()) {
        ui::MsgBox(QStringLiteral("Su perfil no le permite borrar artículos."), ui::vbExclamation, kAtencion);
        return false;
    }
    db::Err::Clear();
    db::Database ventas = db::Database::Open(ArtsVentasPath());
    bool ok = ventas.IsOpen() && ventas.BeginTrans();
    if (ok) {
        db::Recordset rs =
            ventas.OpenRecordset(QStringLiteral("SELECT * FROM Arts WHERE CInt = ?"), {qint64(codigoPrivado)});
        ok = rs.IsOpen() && !db::Err::Failed();
        if (ok && !rs.Eof()) ok = rs.Delete();
        rs.Close();
    }
    // Its other suppliers go with it, so a later article never inherits them.
    if (ok) ok = ventas.Execute(QStringLiteral("DELETE FROM OtrosPC WHERE ID = ?"), {qint64(codigoPrivado)});
    if (ok) ok = ventas.CommitTrans();
    if (!ok && ventas.InTransaction()) ventas.Rollback();
    ventas.Close();
    db::Err::Clear();
    if (!ok)
        ui::MsgBox(QStringLiteral("No se ha podido borrar el artículo; queda como estaba."), ui::vbExclamation,
                   kAtencion);
    return ok;
}

// Serves both command2 and Command6, and command2's caption decides: "Restaurar" only clears the
// card, otherwise it asks and deletes the article whose number is in codOculto.
void FrmArts::ClickRestaurarBorrar() {
    if (command2->text() == kRestaurar) {
        Restaura();
        return;
    }
    if (ui::AskBeforeDestroying(QStringLiteral("¿ Está seguro de borrar el presente artículo ?"), ui::vbYesNo, kAtencion) ==
        ui::vbYes)
        Borrar(codOculto->text().toLong());
    Actualiza_Listas();
    Prepara_Nuevo();
}

// A "no" or a failed deletion leaves the article on the card; only a finished deletion moves on to
// a new one.
void FrmArts::ClickBorrar() {
    if (ui::AskBeforeDestroying(QStringLiteral("¿ Está seguro de borrar el presente artículo ?"), ui::vbYesNo, kAtencion) !=
        ui::vbYes)
        return;
    if (!Borrar(codOculto->text().toLong())) return;
    Actualiza_Listas();
    Prepara_Nuevo();
    codigo->setFocus();
}

// Finds the highest number among the stored codes, skipping those longer than the mask. With a
// five-character mask, "00120", "98" and "1234567" give 120. Without a mask, or with no number
// above 0, the result is 0. The call also sets numeroCodigo_ to 0, so the proposed number is lost.
long FrmArts::Devuelve_Maximo_Codigo() {
    const QString mascara = frmConfGral().Formato_Codigo_Articulos();
    numeroCodigo_ = 0;
    if (mascara.isEmpty()) return 0;
    double maximo = 0;
    db::Database ventas = db::Database::Open(ArtsVentasPath());
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT CBarras FROM Arts"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const QString c = ArtsTexto(rs.Field(0));
            if (c.size() > mascara.size()) continue;
            const double v = Basico::Val(c);
            if (v > maximo) maximo = std::nearbyint(v);
        }
        rs.Close();
    }
    ventas.Close();
    db::Err::Clear();
    return long(maximo);
}

// ------------------------------------------------------------------ taxes and prices

void FrmArts::Rellena_Impuestos() {
    // Fills both tax lists from the table and selects the default rates. It is run again after the
    // tax settings change, so it empties the lists first.
    Widget();
    lblImpVenta->setText(frmImpuestos().Devuelve_Nombre_Impuesto1() + QStringLiteral(":"));
    cmbImpCompra->clear();
    cmbImpVenta->clear();
    db::Database ventas = db::Database::Open(ArtsVentasPath());
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT * FROM Tasas_Imp"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const double t1 = rs.Field(QStringLiteral("Tasa1")).toDouble();
            const double t2 = rs.Field(QStringLiteral("Tasa2")).toDouble();
            // The item is also the data: ArtsTasaDe reads the rate back from this text, and the
            // save stores it. Rates 21 and 5.2 give "21 + 5.2"; a second rate of 0 gives just
            // "21".
            const QString item = t2 == 0 ? ArtsTasaTexto(t1) : ArtsTasaTexto(t1) + QStringLiteral(" + ") + ArtsTasaTexto(t2);
            cmbImpCompra->addItem(item);
            cmbImpVenta->addItem(item);
            // If several rows are marked as the default, the last one read is selected.
            if (rs.Field(QStringLiteral("PVentas")).toDouble() == 1) cmbImpVenta->setCurrentIndex(cmbImpVenta->count() - 1);
            if (rs.Field(QStringLiteral("PCompras")).toDouble() == 1)
                cmbImpCompra->setCurrentIndex(cmbImpCompra->count() - 1);
        }
        rs.Close();
    }
    ventas.Close();
    db::Err::Clear();
    // A list with rates is not left without a choice, since an empty choice would be worked out as
    // a rate of 0.
    if (cmbImpVenta->count() > 0 && cmbImpVenta->currentIndex() < 0) cmbImpVenta->setCurrentIndex(0);
    if (cmbImpCompra->count() > 0 && cmbImpCompra->currentIndex() < 0) cmbImpCompra->setCurrentIndex(0);
    const bool varias = frmImpuestos().Numero_Impuestos().toDouble() > 1;
    db::Err::Clear();
    // With a single tax the choice is hidden, yet the list keeps its selected rate and Calcula
    // goes on using it.
    cmbImpVenta->setVisible(varias);
    lblImpVenta->setVisible(varias);
    if (auto* label5 = Ctl<QLabel>(QStringLiteral("Label5")))
        label5->setText(varias ? QStringLiteral("Pulse aquí para configurar los impuestos.")
                               : QStringLiteral("Pulse aquí para configurar distintos impuestos según artículo."));
}

// Works out one box of a pair from the other. At "21 + 5.2" the factor is 1.262, so a base of 100
// gives 126.2, and 126.2 with taxes gives 100 back.
void FrmArts::Calcula(QLineEdit* from, QLineEdit* to, QComboBox* rate, bool withTax) {
    if (!boRecalcula_) return;
    // Writing to the partner fires its own textChanged, which comes back here the other way round
    // and must return at once. Otherwise the box being typed in would be rewritten from a rounded
    // figure.
    boRecalcula_ = false;
    const double factor = 1 + ArtsTasaDe(rate->currentText()) * 0.01;
    // A price the save will refuse gives no other price: its partner shows
    // nothing rather than a figure read out of a typo.
    if (ArtsCalculable(from)) {
        const double v = ArtsValor(from);
        to->setText(Basico::Texto_Importe(withTax ? v * factor : v / factor));
    } else {
        to->clear();
    }
    boRecalcula_ = true;
}

void FrmArts::Redondea_Precio(QLineEdit* box) {
    // Only a price the user typed is rewritten: setText clears Qt's modified mark, so worked-out
    // figures and a second call pass by. A blank or unreadable text stays as typed, for the save
    // to judge.
    if (!box || !box->isModified() || !ArtsEsNumero(box->text())) return;
    box->setModified(false);
    // The partner was worked out from the value as typed. Recalculation is off while the rounded
    // text goes in, so the partner is not worked out again from the rounded price, and the earlier
    // setting is then put back.
    const bool recalcula = boRecalcula_;
    boRecalcula_ = false;
    box->setText(Basico::Texto_Importe(ArtsValor(box)));
    boRecalcula_ = recalcula;
}

// The sales price is worked out first, then the purchase list follows the sales rate. A change of
// the purchase list is not connected to anything, so its price has to be worked out here
// explicitly, after the new rate is in place.
void FrmArts::Elige_Tasa_Venta() {
    Calcula(PVP, pvpImp, cmbImpVenta, true);
    Basico::Selecciona_Elemento(cmbImpCompra, cmbImpVenta->currentText());
    Calcula(puc, pucimp, cmbImpCompra, true);
}

// The link to the tax settings: the tax lists are filled again afterwards.
void FrmArts::Configura_Impuestos_Ficha() {
    Configura_Impuestos();
    Rellena_Impuestos();
}

// Raises or lowers the prices on the card by a percentage; nothing is stored until the card is
// saved. Corrector 1 changes the sales prices, from themselves with Opcion 1 or from the purchase
// prices with Opcion 0. Corrector -1 with Opcion 1 changes the purchase prices, and Corrector 0
// changes both pairs. Other combinations do nothing.
void FrmArts::ActualizaPrecios(int Corrector, int Opcion, double Porcentaje) {
    Widget();
    // 30 gives a factor of 1.3 and -10 one of 0.9. With Corrector 1 and Opcion 0, purchase prices
    // of 100 and 121 at 30 % become sales prices of 130 and 157.3.
    const double F = 1 + Porcentaje * 0.01;
    // Both sources are read before either box of the pair is written; each
    // write then runs that box's own rule on its partner.
    auto par = [&](QLineEdit* base, QLineEdit* conImpuestos, const QLineEdit* desdeBase, const QLineEdit* desdeImp) {
        // A source the save will refuse gives no new prices: the pair stays
        // as typed, for the save to say what is wrong.
        if (!ArtsCalculable(desdeBase) || !ArtsCalculable(desdeImp)) return;
        const double nuevaBase = ArtsValor(desdeBase) * F;
        const double nuevaConImp = ArtsValor(desdeImp) * F;
        base->setText(ArtsImporteMoneda1(nuevaBase));
        conImpuestos->setText(ArtsImporteMoneda1(nuevaConImp));
    };
    if (Corrector == 1 && Opcion == 1) {
        par(PVP, pvpImp, PVP, pvpImp);
    } else if (Corrector == 1 && Opcion == 0) {
        par(PVP, pvpImp, puc, pucimp);
    } else if (Corrector == -1 && Opcion == 1) {
        par(puc, pucimp, puc, pucimp);
    } else if (Corrector == 0) {
        par(PVP, pvpImp, PVP, pvpImp);
        par(puc, pucimp, puc, pucimp);
    }
}

// For callers without an open database; the work is done in the other overload.
bool FrmArts::Revisa_Precios() {
    db::Database ventas = db::Database::Open(ArtsVentasPath());
    const bool ok = ventas.IsOpen() && Revisa_Precios(ventas);
    ventas.Close();
    db::Err::Clear();
    return ok;
}

// Rounds the stored prices of every article to the decimals set for each currency, in one
// transaction. It gives false when neither currency's decimals can be read or when a step fails,
// and then no price is changed.
bool FrmArts::Revisa_Precios(db::Database& ventas) {
    // Each currency's columns with that currency's article decimals (as the
    // settings file stands now: the review rewrites stored prices); a
    // currency whose decimals cannot be read keeps its prices.
    monedas::Olvida();
    int decimales[2] = {-1, -1};
    for (int m = 0; m < 2; ++m) {
        QString item;
        if (monedas::Lee_Decimales(QString::number(m + 1), false, item)) decimales[m] = monedas::Decimales(item);
    }
    db::Err::Clear();
    if (decimales[0] < 0 && decimales[1] < 0) return false;
    // The order here, in the SELECT and in Cambio has to stay the same: the index divided by 2
    // gives the currency, 0 and 1 for the first and 2 and 3 for the second. In the recordset each
    // column is one place further on, after rowid.
    static const char* const columnas[4] = {"PUCMon1", "PVPMon1", "PUCMon2", "PVPMon2"};
    bool ok = ventas.IsOpen() && ventas.BeginTrans();
    const bool empezada = ok;
    // Holds the four prices, changed or not, because the update writes all of them; a price that
    // stays, Null included, is written back as it was read.
    struct Cambio { qint64 fila; QVariant v[4]; };
    QVector<Cambio> cambios;
    if (ok) {
        db::Recordset rs = ventas.OpenRecordset(
            QStringLiteral("SELECT rowid, PUCMon1, PVPMon1, PUCMon2, PVPMon2 FROM Arts"));
        ok = rs.IsOpen() && !db::Err::Failed();
        for (; ok && !rs.Eof(); rs.MoveNext()) {
            Cambio c{rs.Field(0).toLongLong(), {}};
            bool cambia = false;
            for (int i = 0; i < 4; ++i) {
                const QVariant v = rs.Field(i + 1);
                c.v[i] = v;
                const int d = decimales[i / 2];
                if (v.isNull() || d < 0) continue;
                // With two decimals, 12.346 becomes 12.35 and the row is noted for the update. A
                // price already at its decimals compares equal, so a row with no other change is
                // not written at all.
                const double redondeado = monedas::Formatea(v.toDouble(), d).toDouble();
                if (redondeado != v.toDouble()) {
                    c.v[i] = redondeado;
                    cambia = true;
                }
            }
            if (cambia) cambios.append(c);
        }
        ok = ok && !db::Err::Failed();
        // The reading is finished and closed before the first update, so no row is changed while
        // the same table is still being read.
        rs.Close();
    }
    const QString update = QStringLiteral("UPDATE Arts SET %1 = ?, %2 = ?, %3 = ?, %4 = ? WHERE rowid = ?")
                               .arg(QLatin1String(columnas[0]), QLatin1String(columnas[1]), QLatin1String(columnas[2]),
                                    QLatin1String(columnas[3]));
    for (int i = 0; ok && i < cambios.size(); ++i) {
        const Cambio& c = cambios[i];
        ok = ventas.Execute(update, {c.v[0], c.v[1], c.v[2], c.v[3], c.fila});
    }
    if (ok) ok = ventas.CommitTrans();
    // Rolled back only when the transaction really began here.
    if (!ok && empezada) ventas.Rollback();
    db::Err::Clear();
    return ok;
}

// Opens the card on a stored article. The edit captions and the number are set before Muestra,
// because Muestra switches back to new mode when the article is gone; set afterwards, they would
// leave an empty card that claims to edit a row that does not exist.
void FrmArts::Abre_Articulo(long CInt) {
    Widget();
    cmdAdd->setText(kModificar);
    command2->setText(kBorrar);
    codOculto->setText(QString::number(CInt));
    Muestra(CInt);
    Show();
    // A number that is gone leaves the card for a new article.
    if (!ModoNuevo()) Command6->setVisible(false);
}
