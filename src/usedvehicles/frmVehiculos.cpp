/*
 * Edits one used vehicle: four tabs of fields, its extras, its photo and its sale state, kept in
 * Ventas.mdb. Entrar sets id_, with -1 for a new vehicle, and Muestra_Vehiculo fills the window
 * from it. The fields of kCampos travel through the mdIDE bindings that Inicializa_Controles
 * registers, while the photo path, sale state, technical codes and extras are read and written by
 * hand. Graba_Vehiculo checks and writes it all in one transaction, then leaves the window on a
 * new vehicle. Controls are found by object name, so the names in the tables must match those
 * given in Build.
 */
#include "usedvehicles/frmVehiculos.h"

#include "catalogue/frmArts.h"
#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/frmFoto.h"
#include "data/Esquema_Vehiculos.h"
#include "data/Numeracion.h"
#include "data/ValoresDefecto.h"
#include "platform/ui/Combo.h"
#include "settings/frmConfGral.h"
#include "usedvehicles/binding/mdIDE.h"
#include "usedvehicles/frmSelImpresion.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

#include "common/PickerLists.h"
#include "platform/db/Database.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/Dialogs.h"

GARVENDO_FORM_IMPL(FrmVehiculos, frmVehiculos)

namespace {
// The picture chooser hands the vehicle's photo back here.
const bool kVehiculosRecibeFoto = [] {
    // Registered while the program's static objects are being set up, before the window need
    // exist. The two functions therefore look their controls up when they are called, and do
    // without a label or box that is not there.
    FrmFoto::Destino destino;
    destino.muestra = [](const QString& path) {
        if (auto* label = frmVehiculos().Ctl<QLabel>(QStringLiteral("lblRuta"))) label->setText(path);
        frmVehiculos().Dibuja_Imagen();
    };
    // Gives the code as it stands in the box, so a vehicle that has not been saved yet has one
    // too.
    destino.referencia = [] {
        auto* box = frmVehiculos().Ctl<QLineEdit>(QStringLiteral("txtReferencia"));
        return box ? box->text() : QString();
    };
    FrmFoto::Pon_Destino(2, std::move(destino));
    return true;
}();
}  // namespace

namespace frmvehiculos_cpp {

const QString kVentana = QStringLiteral("frmVehiculos");
const QString kVentas = QStringLiteral("Ventas.mdb");
const QString kAtencion = QStringLiteral("Atención");

// The bound fields: control, column, label in messages, rule, kind, length.
struct Campo {
    const char* control;
    const char* columna;
    const char* etiqueta;
    // The rule and the kind go to mdIDE as they are. In this table amounts, rates and kilometres
    // carry 3 and 3, and dates carry 5 and 4; a new field can copy a row of its own sort.
    int regla;
    int tipo;
    // The greatest length of a text; the numeric and date rows carry 0 here.
    int longitud;
};
// A control's prefix counts: Inicializa_Controles binds names beginning with "cmb" as combos and
// the others as boxes. Its entry in the page tables must say the same, since Coloca creates the
// control from the flag there.
const Campo kCampos[] = {
    {"txtReferencia", "Referencia", "Referencia", 8, 2, 30},
    {"txtMatricula", "Matricula", "Matrícula", 8, 0, 30},
    {"txtChasis", "Chasis", "Chasis", 0, 0, 50},
    {"cmbMarca", "Marca", "Marca", 0, 0, 30},
    {"cmbModelo", "Modelo", "Modelo", 0, 0, 30},
    {"cmbTipo", "Tipo", "Tipo", 0, 0, 30},
    {"cmbEstado", "Estado", "Estado", 0, 0, 30},
    {"cmbCarroceria", "Carroceria", "Carrocería", 0, 0, 50},
    {"cmbCilindrada", "Cilindrada", "Cilindrada", 0, 0, 50},
    {"cmbPotencia", "Potencia", "Potencia", 0, 0, 50},
    {"cmbCombustible", "Combustible", "Combustible", 0, 0, 50},
    {"cmbAno", "Ano", "Año", 0, 0, 10},
    {"txtColor", "Color", "Color", 0, 0, 30},
    {"txtKms", "Kms", "Kilómetros", 3, 3, 0},
    {"txtPrecio", "Precio", "Precio", 3, 3, 0},
    {"cmbProveedor", "Proveedor", "Proveedor", 0, 0, 100},
    {"txtBaseC", "BaseC", "Base de Compra", 3, 3, 0},
    {"txtPorcIvaC", "PorcIvaC", "Porcentaje Iva en Compras", 3, 3, 0},
    {"txtIvaC", "IvaC", "Iva en Compras", 3, 3, 0},
    {"txtTotalC", "TotalC", "Total en Compras", 3, 3, 0},
    {"txtFechaC", "FechaC", "Fecha de Compra", 5, 4, 0},
    {"txtInspeccion", "Inspeccion", "Inspección", 0, 0, 50},
    {"txtFicha", "Ficha", "Ficha", 0, 0, 50},
    {"txtPCFirmado", "PCFirmado", "P.C.Firmado", 0, 0, 50},
    {"txtImpCirc", "ImpCirc", "Impuesto de Circulación", 0, 0, 50},
    {"txtTransferencia", "Transferencia", "Transferencia", 0, 0, 50},
    {"txtInforme", "Informe", "Informe", 0, 0, 100},
    {"txtDocumentacion", "Documentacion", "Documentación", 0, 0, 100},
    {"txtObservaciones", "Observaciones", "Observaciones", 0, 0, 255},
    {"cmbResponsable", "Responsable", "Responsable", 0, 0, 100},
    {"cmbCliente", "Cliente", "Cliente", 0, 0, 100},
    {"txtRealizaT", "RealizaT", "Realiza Transferencia", 0, 0, 100},
    {"txtImporteDoc", "ImporteDoc", "Importe Documentación", 3, 3, 0},
    {"txtFPagoT", "FPagoT", "Fecha Pago Transferencia", 5, 4, 0},
    {"txtFGestoria", "FGestoria", "Fecha Envío Gestoría", 5, 4, 0},
    {"txtFEntregaPrev", "FEntregaPrev", "Fecha Entrega Prevista", 5, 4, 0},
    {"txtFEntregaDef", "FEntregaDef", "Fecha Entrega Definitiva", 5, 4, 0},
    {"txtExpediente", "Expediente", "Expediente", 0, 0, 50},
    {"txtFactura", "Factura", "Factura", 0, 0, 50},
    {"txtContrato", "Contrato", "Contrato", 0, 0, 50},
    {"txtBaseV", "BaseV", "Base de Venta", 3, 3, 0},
    {"txtPorcIvaV", "PorcIvaV", "Porcentaje Iva en Venta", 3, 3, 0},
    {"txtIvaV", "IvaV", "Iva en Venta", 3, 3, 0},
    {"txtTotalV", "TotalV", "Total Venta", 3, 3, 0},
    {"cmbVendedor", "Vendedor", "Vendedor", 0, 0, 100},
};

// Technical codes, saved by the record itself.
struct Codigo {
    const char* control;
    const char* columna;
    const char* caption;
    const char* etiqueta;
};
// The order is part of the save: Graba_Vehiculo adds the five values in this order to an UPDATE
// that names the columns itself. Swapping two rows here alone would store each code in the other's
// column. Loading goes by column name and does not depend on the order.
const Codigo kCodigos[] = {
    {"Text12", "Cod_radio", "&Cód.radio:", "Cód. radio"},
    {"Text10", "Cod_llave", "Cód. llave:", "Cód. llave"},
    {"Text8", "Cod_inmovilizador", "Cód. inmovilizador:", "Cód. inmovilizador"},
    {"Text7", "Filtro_aceite", "Filtro de aceite:", "Filtro de aceite"},
    {"Text6", "Otros", "Otros:", "Otros"},
};

// A field with its caption on a page: (control, caption, combo?).
struct Sitio {
    const char* control;
    const char* caption;
    // True makes Coloca create an editable combo, false a plain box.
    bool combo;
};
// Each page's fields stand in the order Enter and Tab walk them: down the
// first column, then down the second.
const Sitio kGenerales[] = {
    {"txtReferencia", "&Código:", false}, {"txtMatricula", "&Matrícula:", false}, {"txtChasis", "&Chasis:", false},
    {"cmbMarca", "&Marca:", true},        {"cmbModelo", "M&odelo:", true},        {"cmbTipo", "&Tipo:", true},
    {"cmbEstado", "&Estado:", true},      {"cmbCarroceria", "&Carrocería:", true},
    {"cmbCilindrada", "C&ilindrada:", true}, {"cmbPotencia", "&Potencia CV:", true},
    {"cmbCombustible", "Co&mbustible:", true}, {"cmbAno", "&Año:", true}, {"txtColor", "Co&lor:", false},
    {"txtKms", "&Kilómetros:", false},
};
const Sitio kCompra[] = {
    {"cmbProveedor", "&Antiguo Propietario:", true}, {"txtBaseC", "&Base:", false},
    {"txtPorcIvaC", "&Iva( %):", false},             {"txtIvaC", "Iva:", false},
    {"txtTotalC", "&Total:", false},                 {"txtFechaC", "&Fecha compra:", false},
    {"txtInspeccion", "&Insp. técn. vigor hasta:", false}, {"txtFicha", "&Ficha:", false},
    {"txtPCFirmado", "&P.C. Firmado:", false},       {"txtImpCirc", "&Imp. circ. pagado:", false},
    {"txtTransferencia", "&Transf. firmada:", false}, {"txtInforme", "&Informe tráfico:", false},
    {"txtDocumentacion", "D&ocumentación completa:", false}, {"txtObservaciones", "&Observaciones:", false},
    {"cmbResponsable", "&Responsable compra:", true},
};
const Sitio kVenta[] = {
    {"cmbCliente", "&Nuevo propietario", true},      {"txtRealizaT", "&Transf. realizada por:", false},
    {"txtImporteDoc", "&Importe documentos:", false}, {"txtFPagoT", "F. &pago transf.:", false},
    {"txtFGestoria", "F&echa envío gestoría:", false}, {"txtFEntregaPrev", "F. e&ntrega prevista:", false},
    {"txtFEntregaDef", "Fecha ent&rega definitiva:", false}, {"txtExpediente", "E&xpte. tramitado:", false},
    {"txtFactura", "Factura &número:", false},       {"txtContrato", "C&ontrato número:", false},
    {"txtBaseV", "&Base:", false},                   {"txtPorcIvaV", "&Iva( %):", false},
    {"txtIvaV", "Iva:", false},                      {"txtTotalV", "&Total:", false},
    {"cmbVendedor", "&Vendedor:", true},
};

// The boxes that hold amounts: figures to the right, with the currency's
// decimals when a vehicle is shown and once the user leaves them.
const char* const kImportes[] = {"txtPrecio", "txtBaseC", "txtIvaC", "txtTotalC",
                                 "txtImporteDoc", "txtBaseV", "txtIvaV", "txtTotalV"};

// Lays a table out in columns of eight rows, 420 twips apart, the second column 5040 to the right.
// Entry 9 falls in column 1, row 1: its caption starts at 5160 and its field at 7260, with the top
// at 540. A page takes 16 entries at most, as a third column would start at 10200, beyond the
// page's width of 10100.
template <size_t N>
void Coloca(QWidget* page, const Sitio (&sitios)[N]) {
    for (size_t i = 0; i < N; ++i) {
        const int columna = static_cast<int>(i) / 8;
        const int fila = static_cast<int>(i) % 8;
        const int left = 120 + columna * 5040;
        const int topT = 120 + fila * 420;
        auto* caption = new QLabel(QString::fromUtf8(sitios[i].caption), page);
        ui::Place(caption, left, topT + 30, 2040, 315);
        QWidget* campo;
        if (sitios[i].combo) {
            auto* combo = new QComboBox(page);
            ui::HazEditable(combo);
            campo = combo;
        } else {
            campo = new QLineEdit(page);
        }
        campo->setObjectName(QLatin1String(sitios[i].control));
        // The buddy makes the caption's & letter move the focus to the field, so it can be set
        // once the field exists.
        caption->setBuddy(campo);
        ui::Place(campo, left + 2100, topT, 2700, 345);
    }
}

QLineEdit* Caja(ui::Form& f, const char* name) { return f.Ctl<QLineEdit>(QLatin1String(name)); }

}  // namespace frmvehiculos_cpp

using namespace frmvehiculos_cpp;

FrmVehiculos::FrmVehiculos() : ui::Form(QStringLiteral("frmVehiculos"), true) {}

// The pages are created first because Coloca and the blocks after it put their controls inside
// them. The price, sale state and buttons belong to the window itself and stay in view on every
// tab. Construye_Complementos and Prepara_Teclado come last, when the controls made here exist.
void FrmVehiculos::Build(QWidget* top) {
    SetCaption(QStringLiteral("Vehículos"));
    top->setFixedSize(ui::twips(10605), ui::twips(6915));
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xFF));
    top->setPalette(fondo);

    static const char* const pestanas[] = {"Datos generales", "Compra vehículo", "Venta vehículo", "Datos Tecnicos"};
    static const int lefts[] = {120, 2040, 3960, 5880};
    // Each tab label ends before the next one begins.
    static const int widths[] = {1905, 1905, 1905, 1755};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromUtf8(pestanas[i]), top);
        label->setObjectName(QStringLiteral("lblPestana(%1)").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setFrameShape(QFrame::Panel);
        ui::Place(label, lefts[i], 60, widths[i], 315);
        // The index is captured by value, so each label keeps its own tab number after the loop
        // has ended.
        ui::OnClick(label, [this, i] { Muestra_Pestana(i); });
        auto* page = new QFrame(top);
        page->setObjectName(QStringLiteral("pctFrame(%1)").arg(i));
        page->setAutoFillBackground(true);
        QPalette gris = page->palette();
        gris.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        page->setPalette(gris);
        ui::Place(page, 120, 360, 10100, 5800);
    }
    // The pages are found again by the names given in the loop above.
    auto pagina = [&](int i) { return top->findChild<QFrame*>(QStringLiteral("pctFrame(%1)").arg(i)); };

    auto* estado = new QLabel(QStringLiteral("Estado:"), top);
    ui::Place(estado, 7800, 90, 800, 300);
    auto* vendido = new QComboBox(top);
    vendido->setObjectName(QStringLiteral("cmbVendido"));
    // The position in the list is what the Vendido column stores: 0 En stock, 1 Prestado, 2
    // Vendido. Reordering the items would change the meaning of the vehicles already saved, and a
    // fourth state would also need the range check in Muestra_Vehiculo widened.
    vendido->addItems({QStringLiteral("En stock"), QStringLiteral("Prestado"), QStringLiteral("Vendido")});
    estado->setBuddy(vendido);
    ui::Place(vendido, 8640, 30, 1575, 315);

    Coloca(pagina(0), kGenerales);
    Coloca(pagina(1), kCompra);
    Coloca(pagina(2), kVenta);
    // Technical codes.
    for (int i = 0; i < 5; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(kCodigos[i].caption), pagina(3));
        ui::Place(caption, 120, 150 + i * 420, 2040, 315);
        auto* box = new QLineEdit(pagina(3));
        box->setObjectName(QLatin1String(kCodigos[i].control));
        caption->setBuddy(box);
        ui::Place(box, 2220, 120 + i * 420, 4000, 345);
    }

    // Extras and the photo on the first page.
    auto* extras = new QListWidget(pagina(0));
    extras->setObjectName(QStringLiteral("lstExtras"));
    ui::Place(extras, 120, 3600, 4800, 1800);
    auto* fotos = new QLabel(QStringLiteral("Total fotografías:0"), pagina(0));
    fotos->setObjectName(QStringLiteral("Label45"));
    ui::Place(fotos, 5040, 5600 - 200, 3000, 300);
    auto* frame = new QFrame(pagina(0));
    frame->setObjectName(QStringLiteral("pctFoto"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    QPalette blanco = frame->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    frame->setPalette(blanco);
    ui::Place(frame, 5040, 3340, 4815, 2220);
    // A child of the frame, where Dibuja_Imagen looks for it by name; it starts hidden, as there
    // is no photo yet.
    auto* image = new QLabel(frame);
    image->setObjectName(QStringLiteral("Image1"));
    image->setToolTip(QStringLiteral("Doble click sobre la imagen para agrandarla"));
    image->hide();

    // A hidden label serves as the store of the photo's path. The picture chooser and
    // Muestra_Vehiculo write it; Dibuja_Imagen and Graba_Vehiculo read it.
    auto* lblRuta = new QLabel(top);
    lblRuta->setObjectName(QStringLiteral("lblRuta"));
    lblRuta->hide();

    auto* precio = new QLabel(QStringLiteral("&Precio:"), top);
    ui::Place(precio, 120, 6300, 900, 315);
    auto* txtPrecio = new QLineEdit(top);
    txtPrecio->setObjectName(QStringLiteral("txtPrecio"));
    precio->setBuddy(txtPrecio);
    ui::Place(txtPrecio, 1080, 6270, 1800, 345);

    struct Boton { const char* name; const char* text; int left; };
    // The five buttons right of the price, the last one ending where the
    // pages end.
    static const Boton botones[] = {{"command11", "Nuevo", 3140},  {"cmdOk", "Grabar (F6)", 4560},
                                    {"Command10", "Eliminar", 5980}, {"Command26", "Imprimir", 7400},
                                    {"Command8", "Salir (Esc)", 8820}};
    for (const Boton& b : botones) {
        auto* boton = new QPushButton(QString::fromUtf8(b.text), top);
        boton->setObjectName(QLatin1String(b.name));
        // A click leaves the focus in the box being edited, so what normally happens on leaving a
        // box has not happened yet. That is why printing and saving call Completa_Importes
        // themselves.
        boton->setFocusPolicy(Qt::NoFocus);
        ui::Place(boton, b.left, 6240, 1400, 510);
    }
    QObject::connect(top->findChild<QPushButton*>(QStringLiteral("Command26")), &QPushButton::clicked, top,
                     [this] {
                         // The chooser reads the boxes as they stand, so the linked amounts must
                         // be worked out before it opens.
                         Completa_Importes();
                         frmSelImpresion().Muestra();
                     });
    QObject::connect(top->findChild<QPushButton*>(QStringLiteral("command11")), &QPushButton::clicked, top,
                     [this] { Nuevo_Vehiculo(); });
    QObject::connect(top->findChild<QPushButton*>(QStringLiteral("cmdOk")), &QPushButton::clicked, top,
                     [this] { Graba_Vehiculo(); });
    QObject::connect(top->findChild<QPushButton*>(QStringLiteral("Command10")), &QPushButton::clicked, top,
                     [this] { Elimina_Vehiculo(); });
    QObject::connect(top->findChild<QPushButton*>(QStringLiteral("Command8")), &QPushButton::clicked, top,
                     [this] { Close(); });
    // Boxes that are missing are passed over, so the list may name one that this window doesn't
    // build.
    for (const char* importe : kImportes) {
        if (QLineEdit* box = top->findChild<QLineEdit*>(QLatin1String(importe)))
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The tax rates are aligned like the amounts but stay out of kImportes, because they are
    // percentages and must not be given the currency's decimals.
    for (const char* tasa : {"txtPorcIvaC", "txtPorcIvaV"})
        if (QLineEdit* box = top->findChild<QLineEdit*>(QLatin1String(tasa)))
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Construye_Complementos(top);
    Prepara_Teclado(top);
}

// Tells whether a control is one of the amounts in kImportes, by object name. A null pointer gives
// false, and so do the rates and the kilometres.
bool FrmVehiculos::Es_Importe(const QWidget* campo) {
    if (!campo) return false;
    for (const char* importe : kImportes)
        if (campo->objectName() == QLatin1String(importe)) return true;
    return false;
}

// Puts the default tax rate into both the purchase and the sale box; Muestra_Vehiculo does it
// again for each new vehicle. The window is not visible yet, so choosing the tab moves no focus.
void FrmVehiculos::Load() {
    const QString tasa = Basico::Numero_SQL(Basico::Tasas_Impuesto.value(1));
    Caja(*this, "txtPorcIvaC")->setText(tasa);
    Caja(*this, "txtPorcIvaV")->setText(tasa);
    Muestra_Pestana(0);
}

// Redraws the photo from the path held in lblRuta, so the path has to be set before the call. Does
// nothing while the window's controls don't exist.
void FrmVehiculos::Dibuja_Imagen() {
    auto* frame = Ctl<QFrame>(QStringLiteral("pctFoto"));
    auto* lblRuta = Ctl<QLabel>(QStringLiteral("lblRuta"));
    if (!frame || !lblRuta) return;
    ShowFittedPicture(frame->findChild<QLabel*>(QStringLiteral("Image1")), frame->size(), lblRuta->text());
}

void FrmVehiculos::Crea_Tabla_Vehiculos() { esquema::Crea_Tabla_Vehiculos(); }

void FrmVehiculos::Inicializa_Controles() {
    // Old bindings go first, so a second call replaces the fields instead of registering them
    // twice. They are kept under kVentana, the same name the constructor gives the form.
    mdIDE::Olvida_Enlaces(kVentana);
    for (const Campo& c : kCampos) {
        mdIDE::Enlace_Control e;
        e.Formulario = kVentana;
        e.Tipo_Control = QLatin1String(c.control).startsWith(QLatin1String("cmb")) ? 2 : 1;
        e.Control = QLatin1String(c.control);
        e.Regla = c.regla;
        e.Tipo_Dato = c.tipo;
        e.Base_Datos = kVentas;
        e.Tabla = QStringLiteral("Vehiculos");
        e.Campo = QLatin1String(c.columna);
        e.Etiqueta = QString::fromUtf8(c.etiqueta);
        e.Longitud = c.longitud;
        mdIDE::Registra_Control(e);
    }
}

// Opens the window on a vehicle, or on a new one with -1. The tab chosen before Show cannot take
// the focus, since Enfoca_Pestana ignores a window that isn't visible; that is why it is called
// again at the end.
void FrmVehiculos::Entrar(qint64 ID_Entrada) {
    CentreInMain();
    Muestra_Pestana(0);
    id_ = ID_Entrada;
    Rellena_Listas();
    Muestra_Vehiculo();
    Show();
    Enfoca_Pestana(0);
}

void FrmVehiculos::Muestra_Pestana(int n) {
    for (int i = 0; i < 4; ++i) {
        auto* page = Ctl<QFrame>(QStringLiteral("pctFrame(%1)").arg(i));
        auto* label = Ctl<QLabel>(QStringLiteral("lblPestana(%1)").arg(i));
        if (!page || !label) continue;
        // Pages not in front stay shown, shrunk to nothing inside the window,
        // so their fields still take the focus (Enter chains and the Tab key
        // run through them) while nothing of them shows.
        page->setGeometry(ui::twips(120), ui::twips(360), i == n ? ui::twips(10100) : 0, i == n ? ui::twips(5800) : 0);
        if (i == n) page->raise();
        // The front tab takes the grey of its page, so the two look like one piece; the others are
        // lighter, sunken and not bold.
        QPalette p = label->palette();
        p.setColor(QPalette::Window, i == n ? QColor(0xC0, 0xC0, 0xC0) : QColor(0xE0, 0xE0, 0xE0));
        label->setPalette(p);
        QFont f = label->font();
        f.setBold(i == n);
        label->setFont(f);
        label->setFrameShadow(i == n ? QFrame::Raised : QFrame::Sunken);
    }
    Enfoca_Pestana(n);
}

void FrmVehiculos::Enfoca_Pestana(int n) {
    static const char* const primeros[] = {"txtReferencia", "cmbProveedor", "cmbCliente"};
    // The technical codes' tab has no entry in the list, so opening it leaves the focus where it
    // was. The range test also keeps n inside the array.
    if (n < 0 || n > 2 || !IsVisible()) return;
    if (QWidget* w = Ctl<QWidget>(QLatin1String(primeros[n]))) w->setFocus();
}

// Leaves the vehicle shown without saving it: the boxes are refilled as for a new one.
void FrmVehiculos::Nuevo_Vehiculo() {
    id_ = -1;
    Muestra_Vehiculo();
}

// Fills the window from id_ in a fixed order: the bound fields first, then what the bindings don't
// cover, and last the picture, the extras and the photo count, which depend on the path, list and
// code set before them.
void FrmVehiculos::Muestra_Vehiculo() {
    // The technical codes are not bound, so loading the record leaves them alone; without this the
    // previous vehicle's codes would stay in a new one.
    for (const Codigo& c : kCodigos) Caja(*this, c.control)->clear();
    mdIDE::Carga_Registro(*this, id_);
    // After the load, because the formatting works on the text already in the boxes.
    for (const char* importe : kImportes) Basico::Formatea_Caja_Importe(Caja(*this, importe));
    auto* referencia = Caja(*this, "txtReferencia");
    auto* lblRuta = Ctl<QLabel>(QStringLiteral("lblRuta"));
    auto* vendido = Ctl<QComboBox>(QStringLiteral("cmbVendido"));
    Extras_Vehiculo.clear();
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(kVentas));
    if (id_ == -1) {
        const QString mascara = frmConfGral().Formato_Codigo_Articulos();
        // Stays 0 when the database can't be opened, so the code proposed is then at least 1.
        qint64 ultimo = 0;
        if (ventas.IsOpen()) {
            // The transaction ends right here either way, so none stays open while the user fills
            // in the vehicle.
            ventas.BeginTrans();
            if (numeracion::Lee_Contador(ventas, QStringLiteral("Arts"), QString(), false, ultimo)) ventas.CommitTrans();
            else ventas.Rollback();
        }
        qint64 codigo = static_cast<qint64>(mdIDE::Numero_Inicial(referencia->text()));
        // The number in the box is kept if it is past the counter; otherwise the next one is
        // proposed. With the counter at 41, a box reading 12 becomes 42 and one reading 57 stays
        // 57. The code is just a proposal: Graba_Vehiculo checks it and raises the counter.
        if (codigo <= ultimo) codigo = ultimo + 1;
        // Just the mask's length is used: with six characters, 42 becomes "000042". A number
        // longer than the mask is not cut, and without a mask no zeros are added.
        referencia->setText(mascara.isEmpty() ? QString::number(codigo)
                                              : QString::number(codigo).rightJustified(mascara.size(), QLatin1Char('0')));
        const QString tasa = Basico::Numero_SQL(Basico::Tasas_Impuesto.value(1));
        Caja(*this, "txtPorcIvaC")->setText(tasa);
        Caja(*this, "txtPorcIvaV")->setText(tasa);
        lblRuta->clear();
        vendido->setCurrentIndex(0);
        Ctl<QPushButton>(QStringLiteral("command11"))->show();
    } else {
        // Defaults first, so a vehicle whose row can't be read shows no path and the first state,
        // and not those of the vehicle shown before.
        lblRuta->clear();
        vendido->setCurrentIndex(0);
        if (ventas.IsOpen()) {
            // Ordering by rowid follows the order in which Graba_Vehiculo inserted the extras,
            // which is that of the list.
            db::Recordset extras =
                ventas.OpenRecordset(QStringLiteral("SELECT nombre FROM Extras WHERE ID = ? ORDER BY rowid"), {id_});
            for (; extras.IsOpen() && !extras.Eof(); extras.MoveNext())
                if (!extras.FieldIsNull(0)) Extras_Vehiculo << extras.FieldText(0);
            db::Recordset fila = ventas.OpenRecordset(
                QStringLiteral("SELECT Ruta, Vendido, Cod_radio, Cod_llave, Cod_inmovilizador, Filtro_aceite, Otros "
                               "FROM Vehiculos WHERE ID = ?"),
                {id_});
            if (fila.IsOpen() && !fila.Eof()) {
                lblRuta->setText(fila.FieldText(QStringLiteral("Ruta")));
                const int indice = static_cast<int>(fila.FieldLong(QStringLiteral("Vendido")));
                // A stored state outside 0 to 2 is shown as 0: both -1 and 5 become "En stock",
                // and the next save writes that.
                vendido->setCurrentIndex(indice >= 0 && indice <= 2 ? indice : 0);
                for (const Codigo& c : kCodigos)
                    Caja(*this, c.control)->setText(fila.FieldText(QLatin1String(c.columna)));
            }
        }
        // The Nuevo button is hidden while an existing vehicle is shown and returns with a new
        // one.
        Ctl<QPushButton>(QStringLiteral("command11"))->hide();
    }
    Dibuja_Imagen();
    Rellena_Extras();
    qint64 fotos = 0;
    // Photographs are tied to the vehicle's code and not to its ID, so the count waits until the
    // box holds its final code. It stays 0 when the database isn't open.
    if (ventas.IsOpen())
        fotos = ventas.Scalar(QStringLiteral("SELECT COUNT(*) FROM Fotografias WHERE ReferenciaV = ?"),
                              {referencia->text()})
                    .toLongLong();
    Ctl<QLabel>(QStringLiteral("Label45"))->setText(QStringLiteral("Total fotografías:%1").arg(fotos));
    db::Err::Clear();
}

// Extras_Vehiculo is the real list and the widget a copy of it. Saving reads the former, so a
// change must be made there and then shown with this method.
void FrmVehiculos::Rellena_Extras() {
    auto* lista = Ctl<QListWidget>(QStringLiteral("lstExtras"));
    if (!lista) return;
    lista->clear();
    lista->addItems(Extras_Vehiculo);
}

// False also covers a database that can't be opened, so the answer means that no vehicle with the
// code was found.
bool FrmVehiculos::Existe_Codigo_En_Vehiculos(const QString& codigo) {
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(kVentas));
    if (!ventas.IsOpen()) {
        db::Err::Clear();
        return false;
    }
    const bool existe =
        !ventas.Scalar(QStringLiteral("SELECT Referencia FROM Vehiculos WHERE Referencia = ? LIMIT 1"), {codigo}).isNull();
    db::Err::Clear();
    return existe;
}

// Saves in three stages: the boxes are completed and cleaned, then checked, then written inside
// one transaction. A failure warns, undoes whatever was written and leaves the boxes and id_ as
// they were, so the user can correct and try again. Success moves on to a new vehicle.
void FrmVehiculos::Graba_Vehiculo() {
    auto* referencia = Caja(*this, "txtReferencia");
    // The message comes first and the focus moves once it is closed; an empty control name leaves
    // the focus alone.
    auto aviso = [this](const QString& mensaje, const QString& control) {
        ui::MsgBox(mensaje, ui::vbOKOnly | ui::vbExclamation, kAtencion);
        if (!control.isEmpty())
            if (QWidget* w = Ctl<QWidget>(control)) w->setFocus();
    };
    // The amounts linked to the box the save was pressed in first, as
    // leaving it works them out; then texts are kept without quotation
    // marks, as leaving a field leaves them.
    Completa_Importes();
    mdIDE::Limpia_Controles(*this);
    for (const Codigo& c : kCodigos) {
        QLineEdit* box = Caja(*this, c.control);
        const QString limpio = mdIDE::Limpia_Comillas(box->text());
        // Written back only if it changed, since setText moves the cursor to the end of the box.
        if (limpio != box->text()) box->setText(limpio);
    }
    const QString enArticulo = QStringLiteral("El código introducido ya existe en un artículo.");
    // Vehicles and articles may not share a code. This first check warns early; it is repeated
    // inside the transaction, because another workstation can take the code in between.
    if (frmArts().Existe_Codigo_En_Articulos(referencia->text())) {
        aviso(enArticulo, QStringLiteral("txtReferencia"));
        return;
    }
    if (!mdIDE::Valida_Controles(*this, id_)) return;
    for (const Codigo& c : kCodigos) {
        // Checked by hand because these boxes have no row in kCampos to carry a length. Fifty
        // characters pass and fifty-one are refused.
        if (Caja(*this, c.control)->text().size() > 50) {
            aviso(QString::fromUtf8(c.etiqueta) + QStringLiteral(" admite como máximo 50 caracteres."),
                  QLatin1String(c.control));
            return;
        }
    }
    const QString ruta = Ctl<QLabel>(QStringLiteral("lblRuta"))->text();
    // The vehicle's own Ruta keeps the path only while its file exists; otherwise an empty one is
    // stored.
    const QString rutaGuardada = ruta.isEmpty() || !QFileInfo::exists(Basico::Ruta_Fichero(ruta)) ? QString() : ruta;

    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(kVentas));
    const QString fallo = QStringLiteral("No se ha podido guardar el vehículo: %1");
    if (!ventas.IsOpen() || !ventas.BeginTrans()) {
        aviso(fallo.arg(db::Err::Description()), QString());
        db::Err::Clear();
        return;
    }
    // Undoes before it warns, so the transaction is not held open while the message waits for the
    // user. The caller builds the text beforehand, so an error description passed in is read
    // before db::Err is cleared.
    auto deshaz = [&](const QString& mensaje, const QString& control) {
        ventas.Rollback();
        db::Err::Clear();
        aviso(mensaje, control);
    };
    // An existing vehicle may have been deleted since it was loaded, from this window or another
    // workstation; without this test the save would go on for a row that is gone.
    if (id_ != -1 && ventas.Scalar(QStringLiteral("SELECT ID FROM Vehiculos WHERE ID = ?"), {id_}).isNull()) {
        deshaz(QStringLiteral("El vehículo ya no existe."), QString());
        return;
    }
    if (!ventas.Scalar(QStringLiteral("SELECT cbarras FROM Arts WHERE cbarras = ? LIMIT 1"), {referencia->text()})
             .isNull()) {
        deshaz(enArticulo, QStringLiteral("txtReferencia"));
        return;
    }
    // From here on, an error description belongs to the writes and not to the checks above.
    db::Err::Clear();
    QString error, control;
    // Writes the bound fields and returns the row's ID, or 0 on failure, with the reason and the
    // control to go to. For a new vehicle id_ is still -1, so the statements below must use the
    // returned id.
    const qint64 id = mdIDE::Graba_Registro(*this, id_, ventas, error, control);
    if (id == 0) {
        deshaz(error.isEmpty() ? fallo.arg(QString()) : error, control);
        return;
    }
    // The stored extras are replaced as a whole, inserted again in the order of the list. Once ok
    // is false, the statements that follow are not run and the save ends in the rollback.
    bool ok = ventas.Execute(QStringLiteral("DELETE FROM Extras WHERE ID = ?"), {id});
    for (const QString& extra : Extras_Vehiculo)
        ok = ok && ventas.Execute(QStringLiteral("INSERT INTO Extras (ID, nombre) VALUES (?, ?)"), {id, extra});
    // The values follow the placeholders of the UPDATE one by one: path, state, the five codes in
    // the order of kCodigos, and last the ID.
    QVariantList valores{rutaGuardada, Ctl<QComboBox>(QStringLiteral("cmbVendido"))->currentIndex()};
    for (const Codigo& c : kCodigos) valores << Caja(*this, c.control)->text();
    valores << id;
    ok = ok && ventas.Execute(QStringLiteral("UPDATE Vehiculos SET Ruta = ?, Vendido = ?, Cod_radio = ?, Cod_llave = ?, "
                                             "Cod_inmovilizador = ?, Filtro_aceite = ?, Otros = ? WHERE ID = ?"),
                              valores);
    // The photo joins the vehicle's album once: saving again with the same code and path adds no
    // second row, so the count shown in the window doesn't grow.
    if (ok && !ruta.isEmpty())
        ok = ventas.Execute(QStringLiteral("INSERT INTO Fotografias (ReferenciaV, Ruta) SELECT ?, ? WHERE NOT EXISTS "
                                           "(SELECT 1 FROM Fotografias WHERE ReferenciaV = ? AND Ruta = ?)"),
                            {referencia->text(), ruta, referencia->text(), ruta});
    // Vehicles and articles draw their codes from one sequence; it is raised
    // to the code stored, never lowered (another workstation may have moved
    // it on since the code was proposed).
    const qint64 valor = static_cast<qint64>(std::nearbyint(mdIDE::Numero_Inicial(referencia->text())));
    ok = ok && numeracion::Eleva_Contador(ventas, valor, QStringLiteral("Arts"), QString());
    // A commit that fails is treated like a failed statement: it is undone and reported, and the
    // vehicle stays in the window.
    if (!ok || !ventas.CommitTrans()) {
        deshaz(fallo.arg(db::Err::Description()), QString());
        return;
    }
    // The next vehicle comes on the same tab, the focus where it was.
    id_ = -1;
    Muestra_Vehiculo();
}

void FrmVehiculos::Elimina_Vehiculo() {
    // Asked before the database is opened; with an answer other than Yes, nothing is touched.
    if (ui::AskBeforeDestroying(QStringLiteral("¿Está seguro de eliminar el presente vehículo?"), ui::vbYesNo | ui::vbQuestion,
                   kAtencion) != ui::vbYes)
        return;
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(kVentas));
    if (!ventas.IsOpen() || !ventas.Execute(QStringLiteral("DELETE FROM Vehiculos WHERE ID = ?"), {id_}))
        ui::MsgBox(QStringLiteral("No se ha podido eliminar el vehículo: %1").arg(db::Err::Description()),
                   ui::vbOKOnly | ui::vbExclamation, kAtencion);
    db::Err::Clear();
}

bool FrmVehiculos::KeyPress(int key, Qt::KeyboardModifiers) {
    // Notes the key on the way down; the action waits for KeyUp. Returning false lets the key go
    // on to the focused box, so typing works as usual.
    ArmKey(key);
    return false;
}

bool FrmVehiculos::KeyUp(int key, Qt::KeyboardModifiers) {
    // Accepting by keyboard runs the same Graba_Vehiculo as the button, with the same checks and
    // messages.
    return AcceptCancelOnRelease(key, [this] { Graba_Vehiculo(); }, false);
}
