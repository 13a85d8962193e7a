// The used-vehicle record's fields and the keyboard: the buttons beside the
// parties, the photo and the extras; each field lit on arrival and cleaned
// of quotation marks on leaving; Enter walking each tab's chain; the tab
// order.
#include "usedvehicles/frmVehiculos.h"

#include "common/Basico_Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "usedvehicles/binding/mdIDE.h"
#include "usedvehicles/frmExtras.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace frmvehiculos_teclado_cpp {

// Where Enter leads from each field: the next field, "" for a save. Fields
// absent from the table (Text6) do nothing with Enter.
const char* const kCadenas[][2] = {
    // general, then the price below the tabs
    {"txtReferencia", "txtMatricula"}, {"txtMatricula", "txtChasis"}, {"txtChasis", "cmbMarca"},
    {"cmbMarca", "cmbModelo"}, {"cmbModelo", "cmbTipo"}, {"cmbTipo", "cmbEstado"}, {"cmbEstado", "cmbCarroceria"},
    {"cmbCarroceria", "cmbCilindrada"}, {"cmbCilindrada", "cmbPotencia"}, {"cmbPotencia", "cmbCombustible"},
    {"cmbCombustible", "cmbAno"}, {"cmbAno", "txtColor"}, {"txtColor", "txtPrecio"}, {"txtPrecio", ""},
    {"txtKms", "cmbProveedor"},
    // purchase, running on into the sale
    {"cmbProveedor", "txtBaseC"}, {"txtBaseC", "txtPorcIvaC"}, {"txtPorcIvaC", "txtIvaC"}, {"txtIvaC", "txtTotalC"},
    {"txtTotalC", "txtFechaC"}, {"txtFechaC", "txtInspeccion"}, {"txtInspeccion", "txtFicha"},
    {"txtFicha", "txtPCFirmado"}, {"txtPCFirmado", "txtImpCirc"}, {"txtImpCirc", "txtTransferencia"},
    {"txtTransferencia", "txtInforme"}, {"txtInforme", "txtDocumentacion"},
    {"txtDocumentacion", "txtObservaciones"}, {"txtObservaciones", "cmbResponsable"},
    {"cmbResponsable", "cmbCliente"},
    // sale
    {"cmbCliente", "txtRealizaT"}, {"txtRealizaT", "txtImporteDoc"}, {"txtImporteDoc", "txtFPagoT"},
    {"txtFPagoT", "txtFGestoria"}, {"txtFGestoria", "txtFEntregaPrev"}, {"txtFEntregaPrev", "txtFEntregaDef"},
    {"txtFEntregaDef", "txtExpediente"}, {"txtExpediente", "txtFactura"}, {"txtFactura", "txtContrato"},
    {"txtContrato", "txtBaseV"}, {"txtBaseV", "txtPorcIvaV"}, {"txtPorcIvaV", "txtIvaV"}, {"txtIvaV", "txtTotalV"},
    {"txtTotalV", "cmbVendedor"}, {"cmbVendedor", ""},
    // technical codes
    {"Text12", "Text10"}, {"Text10", "Text8"}, {"Text8", "Text7"}, {"Text7", "Text6"},
};

// The window's tab order among its fields.
const char* const kOrdenTab[] = {
    "Text12", "txtReferencia", "txtMatricula", "txtChasis", "cmbMarca", "cmbModelo", "cmbTipo", "cmbEstado",
    "cmbCarroceria", "cmbCilindrada", "cmbPotencia", "cmbCombustible", "cmbAno", "txtColor", "txtKms",
    "cmbProveedor", "txtBaseC", "txtPorcIvaC", "txtIvaC", "txtTotalC", "txtFechaC", "txtInspeccion", "txtFicha",
    "txtPCFirmado", "txtImpCirc", "txtTransferencia", "txtInforme", "txtDocumentacion", "txtObservaciones",
    "cmbResponsable", "cmbCliente", "txtRealizaT", "txtImporteDoc", "txtFPagoT", "txtFGestoria", "txtFEntregaPrev",
    "txtFEntregaDef", "txtExpediente", "txtFactura", "txtContrato", "txtBaseV", "txtPorcIvaV", "txtIvaV",
    "txtTotalV", "cmbVendedor", "cmbVendido", "lstExtras", "txtPrecio", "Text6", "Text7", "Text8", "Text10",
};

// Typing limits of the text boxes that have one.
const QHash<QString, int>& Limites() {
    static const QHash<QString, int> limites = {
        {"txtReferencia", 30}, {"txtMatricula", 30}, {"txtChasis", 50}, {"txtColor", 30}, {"txtFechaC", 20},
        {"txtInspeccion", 50}, {"txtFicha", 50}, {"txtPCFirmado", 50}, {"txtImpCirc", 50}, {"txtInforme", 100},
        {"txtDocumentacion", 100}, {"txtObservaciones", 255}, {"txtFPagoT", 20}, {"txtFGestoria", 20},
        {"txtFEntregaPrev", 20}, {"txtFEntregaDef", 20}, {"txtExpediente", 50}, {"txtFactura", 50},
        {"txtContrato", 50}, {"Text10", 20}, {"Text8", 20}, {"Text7", 50}, {"Text6", 50},
    };
    return limites;
}

class FiltroCampos : public QObject {
public:
    FiltroCampos(QObject* owner, std::function<bool(QObject*, QEvent*)> f) : QObject(owner), f_(std::move(f)) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return f_(watched, event); }
private:
    std::function<bool(QObject*, QEvent*)> f_;
};

}  // namespace frmvehiculos_teclado_cpp

using namespace frmvehiculos_teclado_cpp;

void FrmVehiculos::Construye_Complementos(QWidget* top) {
    auto* general = top->findChild<QFrame*>(QStringLiteral("pctFrame(0)"));
    QFont negrita(QStringLiteral("Tahoma"));
    negrita.setPointSizeF(9.75);
    negrita.setBold(true);

    // Extras: the button that opens the picker above the list.
    auto* extras = new QPushButton(QStringLiteral("Añadir-Modificar &Extras:"), general);
    extras->setObjectName(QStringLiteral("Command1"));
    extras->setFont(negrita);
    extras->setFocusPolicy(Qt::NoFocus);
    ui::Place(extras, 120, 3480, 4800, 345);
    auto* lista = general->findChild<QListWidget*>(QStringLiteral("lstExtras"));
    ui::Place(lista, 120, 3840, 4800, 1800);
    lista->setFont(negrita);
    QPalette azul = lista->palette();
    azul.setColor(QPalette::Text, ui::VbColor(0xFF0000));
    lista->setPalette(azul);
    QObject::connect(extras, &QPushButton::clicked, top, [] { frmExtras().Entrar(); });

    // Photos: the chooser, the two browse buttons, the count under the frame.
    auto* frame = general->findChild<QFrame*>(QStringLiteral("pctFoto"));
    ui::Place(frame, 5040, 3480, 4500, 1920);
    auto* elegir = new QPushButton(QStringLiteral("Añadir-Modificar fotografía"), general);
    elegir->setObjectName(QStringLiteral("Command9"));
    elegir->setFont(negrita);
    elegir->setFocusPolicy(Qt::NoFocus);
    ui::Place(elegir, 5040, 3060, 4815, 375);
    QObject::connect(elegir, &QPushButton::clicked, top, [this] { Elige_Fotografia(); });
    auto* avanza = new QPushButton(QStringLiteral("▲"), general);
    avanza->setObjectName(QStringLiteral("cmdTicketp"));
    avanza->setToolTip(QStringLiteral("Avanzar ticket"));
    ui::Place(avanza, 9600, 3480, 375, 375);
    auto* retrocede = new QPushButton(QStringLiteral("▼"), general);
    retrocede->setObjectName(QStringLiteral("cmdTicketa"));
    retrocede->setToolTip(QStringLiteral("Retroceder ticket"));
    ui::Place(retrocede, 9600, 5025, 375, 375);
    for (QPushButton* b : {avanza, retrocede}) b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(avanza, &QPushButton::clicked, top, [this] { Pasa_Fotografia(1); });
    QObject::connect(retrocede, &QPushButton::clicked, top, [this] { Pasa_Fotografia(-1); });
    if (auto* cuenta = general->findChild<QLabel*>(QStringLiteral("Label45"))) {
        cuenta->setAutoFillBackground(true);
        QPalette gris = cuenta->palette();
        gris.setColor(QPalette::Window, ui::VbColor(0xC0C0C0));
        cuenta->setPalette(gris);
        ui::Place(cuenta, 5760, 5430, 2400, 300);
    }

    // Choosing a make from its list offers its models.
    QObject::connect(top->findChild<QComboBox*>(QStringLiteral("cmbMarca")), &QComboBox::activated, top,
                     [this] { Rellena_Modelos(); });

    // The parties: a button in place of the caption of the two owners, and a
    // small locator button right of each party combo.
    struct Parte { const char* combo; const char* etiqueta; const char* locator; };
    static const Parte partes[] = {{"cmbProveedor", "Command2", "Command4"},
                                   {"cmbResponsable", nullptr, "Command7"},
                                   {"cmbCliente", "Command3", "Command5"},
                                   {"cmbVendedor", nullptr, "Command6"}};
    for (const Parte& p : partes) {
        auto* combo = top->findChild<QComboBox*>(QLatin1String(p.combo));
        QWidget* page = combo->parentWidget();
        QRect g = combo->geometry();
        combo->resize(g.width() - ui::twips(420), g.height());
        auto* lupa = new QPushButton(QStringLiteral("…"), page);
        lupa->setObjectName(QLatin1String(p.locator));
        lupa->setToolTip(QStringLiteral("Localizar"));
        lupa->setFocusPolicy(Qt::NoFocus);
        lupa->setGeometry(g.right() - ui::twips(375) + 1, g.top(), ui::twips(375), ui::twips(375));
        const QString nombre = QLatin1String(p.locator);
        QObject::connect(lupa, &QPushButton::clicked, top, [this, nombre] { Localiza_Parte(nombre); });
        if (!p.etiqueta) continue;
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (label->buddy() != combo) continue;
            auto* boton = new QPushButton(label->text(), page);
            boton->setObjectName(QLatin1String(p.etiqueta));
            boton->setFocusPolicy(Qt::NoFocus);
            boton->setGeometry(label->geometry().adjusted(0, -2, 0, 2));
            delete label;
            if (nombre == QLatin1String("Command5"))
                QObject::connect(boton, &QPushButton::clicked, top, [this] { Nuevo_Propietario(); });
            break;
        }
    }
}

void FrmVehiculos::Prepara_Teclado(QWidget* top) {
    auto* filtro = new FiltroCampos(top, [this](QObject* o, QEvent* e) { return Evento_Campo(o, e); });
    QWidget* anterior = nullptr;
    for (const char* nombre : kOrdenTab) {
        QWidget* w = top->findChild<QWidget*>(QLatin1String(nombre));
        if (!w) continue;
        if (anterior) QWidget::setTabOrder(anterior, w);
        anterior = w;
        if (qobject_cast<QListWidget*>(w) || w->objectName() == QLatin1String("cmbVendido")) continue;
        w->installEventFilter(filtro);
        if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setInsertPolicy(QComboBox::NoInsert);
        if (auto* box = qobject_cast<QLineEdit*>(w); box && Limites().contains(w->objectName()))
            box->setMaxLength(Limites().value(w->objectName()));
    }
    // The sale total looks lit as the window opens, until the focus is in
    // another box (only the focused box stays lit).
    Basico::Resalta_Control(top->findChild<QLineEdit*>(QStringLiteral("txtTotalV")));
    // The photo opens on a double click; the extras list opens the picker on
    // any button.
    if (auto* frame = top->findChild<QFrame*>(QStringLiteral("pctFoto"))) {
        frame->installEventFilter(filtro);
        if (auto* image = frame->findChild<QLabel*>(QStringLiteral("Image1"))) image->installEventFilter(filtro);
    }
    if (auto* lista = top->findChild<QListWidget*>(QStringLiteral("lstExtras"))) lista->viewport()->installEventFilter(filtro);
}

bool FrmVehiculos::Evento_Campo(QObject* o, QEvent* e) {
    // Nothing runs while the window is being taken down.
    if (!IsLoaded()) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (w->parentWidget() && w->parentWidget()->objectName() == QLatin1String("lstExtras")) {
            frmExtras().Entrar();
            return true;
        }
        return false;
    case QEvent::MouseButtonDblClick:
        if (w->objectName() == QLatin1String("pctFoto") || w->objectName() == QLatin1String("Image1")) {
            Abre_Fotografia();
            return true;
        }
        return false;
    case QEvent::FocusIn: {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        // Back from a list or from another window to the field that was lit.
        if (r == Qt::PopupFocusReason || (r == Qt::ActiveWindowFocusReason && w == lit_)) return false;
        // The focus moved while the window was not the active one (a message,
        // the locator reopening the record): the field it left saw no leaving
        // and keeps no highlight.
        if (lit_ && lit_ != w) Basico::Quita_Resalte(lit_);
        lit_ = w;
        const QString n = w->objectName();
        if (n == QLatin1String("txtReferencia")) Muestra_Pestana(0);
        else if (n == QLatin1String("cmbProveedor")) Muestra_Pestana(1);
        else if (n == QLatin1String("cmbCliente")) Muestra_Pestana(2);
        Recibe_Enfoque(w);
        return false;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason || !IsVisible()) return false;
        Trabajo_Salida(w);
        if (IsLoaded()) Pierde_Enfoque(w);
        if (lit_ == w) lit_ = nullptr;
        return false;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        // An open list of a combo takes its own Enter.
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->view() && combo->view()->isVisible())
            return false;
        const QString n = w->objectName();
        for (const auto& paso : kCadenas) {
            if (n != QLatin1String(paso[0])) continue;
            if (*paso[1] == '\0') Graba_Vehiculo();
            else Ir_A(Ctl<QWidget>(QLatin1String(paso[1])));
            // The multi-line box takes no line break from the Enter that left it.
            return n == QLatin1String("txtObservaciones");
        }
        return false;
    }
    default:
        return false;
    }
}

void FrmVehiculos::Ir_A(QWidget* campo) {
    if (campo) campo->setFocus(Qt::OtherFocusReason);
}

void FrmVehiculos::Recibe_Enfoque(QWidget* control) {
    // A limit raised by a cleaning that lengthened the text comes back once
    // the text fits again.
    if (auto* box = qobject_cast<QLineEdit*>(control); box && Limites().contains(box->objectName())) {
        const int limite = Limites().value(box->objectName());
        if (box->text().size() <= limite) box->setMaxLength(limite);
    }
    Basico::Resalta_Control(control);
}

void FrmVehiculos::Pierde_Enfoque(QWidget* control) {
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        const QString limpio = mdIDE::Limpia_Comillas(box->text());
        if (limpio != box->text()) {
            // The typing limit binds typing only: the cleaned text is kept whole.
            if (limpio.size() > box->maxLength()) box->setMaxLength(int(limpio.size()));
            box->setText(limpio);
        }
        if (Es_Importe(box)) Basico::Formatea_Caja_Importe(box);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const QString limpio = mdIDE::Limpia_Comillas(combo->currentText());
        if (limpio != combo->currentText()) combo->setEditText(limpio);
    }
    Basico::Quita_Resalte(control);
}
