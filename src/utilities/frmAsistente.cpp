/*
 * Builds a start-up panel from which the user creates or finds documents and opens the cash,
 * catalogue, party, vehicle and tool windows. Entrar consults the workstation's setting, hides
 * what the current profile forbids, fills the document list and then the party list, and shows the
 * panel. The text chosen in cmbDocumento is turned into a short internal kind, which decides the
 * permission position, the stock sign and whether the party is a client or a supplier. Crear,
 * Localizar and Elige_Parte work from that kind and check the profile again when clicked. The
 * check box saves itself to Asistente.ini as soon as it changes.
 */
#include "utilities/frmAsistente.h"

#include "catalogue/frmArts.h"
#include "catalogue/frmLocArts.h"
#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Localizador.h"
#include "common/Basico_Perfil.h"
#include "documents/frmUniversal.h"
#include "flows/search/frmLoc.h"
#include "money/LocRecibos.h"
#include "money/frmCierre2.h"
#include "money/frmLocMovs.h"
#include "money/frmMovimientos.h"
#include "money/frmRec.h"
#include "parties/frmClientes.h"
#include "parties/frmLocClientes.h"
#include "parties/frmLocProveedores.h"
#include "parties/frmProvs.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "usedvehicles/frmLocVehiculos.h"
#include "usedvehicles/frmVehiculos.h"
#include "workshop/frmLocAparatos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

GARVENDO_FORM_IMPL(FrmAsistente, frmAsistente)

namespace {

// Asistente.ini belongs to the workstation: the program folder.
QString AsisFichero() { return files::Join(files::ProgramFolder(), QStringLiteral("Asistente.ini")); }

// An ordinary list entry, so the user can select it; Devuelve_Nombre_Interno has no kind for it
// and returns an empty string.
const char* const kAsisSeparador = "--------------";

bool AsisEsCompra(const QString& tipo) {
    return tipo == QLatin1String("Peds") || tipo == QLatin1String("ACompra") || tipo == QLatin1String("Compras");
}

// The stock sign a kind opens with.
int AsisCorrector(const QString& tipo) {
    // Peds counts as a purchase in AsisEsCompra but has sign 0 here, so the two functions cannot
    // be merged. "Factura de compra", for example, becomes Compras and gives -1, while "Factura"
    // becomes Fact and falls through to 1.
    if (tipo == QLatin1String("Pres") || tipo == QLatin1String("Peds")) return 0;
    if (tipo == QLatin1String("ACompra") || tipo == QLatin1String("Compras")) return -1;
    return 1;
}

// Zero or below means that no permission is needed; otherwise the current profile is consulted on
// each call.
bool AsisPermite(int posicion) { return posicion <= 0 || Basico::Perfil_Permite(Basico::Perfil_Actual, posicion); }

// Position of the menu items that create or find documents of the kind.
int AsisPosicionTipo(const QString& tipo) { return AsisEsCompra(tipo) ? 2 : 1; }

// Runs a button's action when the profile allows its position.
void AsisEjecuta(int posicion, const std::function<void()>& accion) {
    // A refused click ends silently, which is why Aplica_Permisos hides the buttons beforehand.
    if (AsisPermite(posicion) && accion) accion();
}

// A frame of the panel: a caption on the light-blue background.
QFrame* AsisMarco(QWidget* top, const char* nombre, const QString& caption, int l, int t, int w, int h) {
    auto* marco = new QFrame(top);
    // Aplica_Permisos looks the frames up by this name. The caption label has a name of its own
    // and is a child of the frame, so it disappears along with it.
    marco->setObjectName(QString::fromLatin1(nombre));
    marco->setFrameShape(QFrame::Box);
    // Without this the frame would not paint the Window colour set on its palette.
    marco->setAutoFillBackground(true);
    QPalette p = marco->palette();
    p.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    marco->setPalette(p);
    ui::Place(marco, l, t, w, h);
    auto* titulo = new QLabel(caption, marco);
    titulo->setObjectName(QString::fromLatin1(nombre) + QStringLiteral("_caption"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9);
    f.setBold(true);
    titulo->setFont(f);
    titulo->move(ui::twips(90), 0);
    // Called after the font is set, so that the label is measured with the bold text and the
    // caption is not cut off.
    titulo->adjustSize();
    return marco;
}

}  // namespace

FrmAsistente::FrmAsistente() : ui::Form(QStringLiteral("frmAsistente"), true) {}

QString FrmAsistente::Devuelve_Nombre_Interno(const QString& Documento) {
    // The keys must match, letter for letter, the texts Rellena_Documentos puts in the list. Any
    // other text, the separator or an empty box included, gives an empty string, which the callers
    // treat as nothing chosen.
    static const QHash<QString, QString> tipos{
        {QStringLiteral("Orden de reparación"), QStringLiteral("Reps")},
        {QStringLiteral("Presupuesto"), QStringLiteral("Pres")},
        {QStringLiteral("Albarán o nota de entrega"), QStringLiteral("Alb")},
        {QStringLiteral("Factura"), QStringLiteral("Fact")},
        {QStringLiteral("Ticket"), QStringLiteral("Ticket")},
        {QStringLiteral("Recibo"), QStringLiteral("Rec")},
        {QStringLiteral("Pedido"), QStringLiteral("Peds")},
        {QStringLiteral("Albarán de compra"), QStringLiteral("ACompra")},
        {QStringLiteral("Factura de compra"), QStringLiteral("Compras")},
    };
    return tipos.value(Documento);
}

// With no Asistente.ini the panel shows. With one, it shows when the file opens and its first
// number is 1; a file that cannot be opened, or that holds another number, keeps it closed.
bool FrmAsistente::Muestra_Al_Inicio() {
    bool mostrar = true;
    const QString fichero = AsisFichero();
    if (files::Exists(fichero)) {
        files::ItemReader lector;
        mostrar = lector.Open(files::FindExisting(fichero)) && lector.NextNumber() == 1.0;
    }
    if (mostrar) {
        Widget();
        // Ticking a box that was clear emits toggled, so Graba_Muestra runs from here and writes a
        // 1 to the file; on a first start this is what creates it.
        if (Check1) Check1->setChecked(true);
    }
    return mostrar;
}

void FrmAsistente::Graba_Muestra() {
    files::ItemWriter w;
    w.Number(Check1 && Check1->isChecked() ? 1 : 0);
    // Not written: the setting is simply not kept.
    w.Save(AsisFichero());
}

// boFuerza opens the panel even when the setting says no. The documents are filled before the
// parties because the selected kind decides which party list is prepared.
void FrmAsistente::Entrar(bool boFuerza) {
    const bool mostrar = Muestra_Al_Inicio();
    if (!mostrar && !boFuerza) return;
    Widget();
    Aplica_Permisos();
    Rellena_Documentos();
    Rellena_Clientes();
    Basico::Centra_Formulario(*this);
    Show();
    // The focus lands on the first control shown of the tab order.
    for (QWidget* w = Command1.data(); w; w = w->nextInFocusChain()) {
        // isVisibleTo also rejects a control whose frame is hidden. When Frame1 is hidden, for
        // example, Command1 is passed over and the focus goes to Check1, the next in the order set
        // by Build.
        if (w->isVisibleTo(Widget()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus();
            break;
        }
        // The focus chain is a ring: the walk stops after one full turn instead of circling for
        // ever when nothing can take the focus.
        if (w->nextInFocusChain() == Command1) break;
    }
}

QString FrmAsistente::Tipo_Elegido() const {
    return cmbDocumento ? Devuelve_Nombre_Interno(cmbDocumento->currentText()) : QString();
}

// Creates the controls, wires them and sets the tab order. Positions and sizes are in twips,
// relative to the parent widget. Several object names are used again by Aplica_Permisos, so a name
// changed here has to be changed there as well.
void FrmAsistente::Build(QWidget* top) {
    top->setAutoFillBackground(true);
    QPalette pal = top->palette();
    pal.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(pal);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9.75);
    top->setFont(tahoma);

    Frame1 = AsisMarco(top, "Frame1", QStringLiteral("Nuevo documento:"), 120, 0, 5415, 2500);
    Frame2 = AsisMarco(top, "Frame2", QStringLiteral("Caja y bancos:"), 120, 2520, 5415, 1215);
    Frame4 = AsisMarco(top, "Frame4", QStringLiteral("Ficheros generales:"), 5640, 0, 3615, 3735);
    // "Compra-Venta:" at the top right, "Utilidades:" under it: each button
    // the Tab key reaches is in sight.
    Frame3 = AsisMarco(top, "Frame3", QStringLiteral("Utilidades:"), 9360, 2400, 1935, 2295);
    Frame5 = AsisMarco(top, "Frame5", QStringLiteral("Compra-Venta:"), 9360, 0, 1935, 2295);

    // The document and the party.
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(9.75);
    QFont verdanaNegrita(QStringLiteral("Verdana"));
    verdanaNegrita.setPointSizeF(9);
    verdanaNegrita.setBold(true);
    auto* lblDocumento = new QLabel(QStringLiteral("&Documento:"), Frame1);
    lblDocumento->setObjectName(QStringLiteral("Label1"));
    lblDocumento->setFont(verdanaNegrita);
    ui::Place(lblDocumento, 180, 400, 1260, 300);
    cmbDocumento = new QComboBox(Frame1);
    cmbDocumento->setObjectName(QStringLiteral("cmbDocumento"));
    ui::Place(cmbDocumento, 1440, 360, 3855, 360);
    // Kept as a member because Rellena_Clientes changes its text between client and supplier.
    lblParte = new QLabel(QStringLiteral("&Cliente:"), Frame1);
    lblParte->setObjectName(QStringLiteral("Label2"));
    lblParte->setFont(verdanaNegrita);
    ui::Place(lblParte, 180, 1000, 1260, 300);
    cmbClientes = new QComboBox(Frame1);
    cmbClientes->setObjectName(QStringLiteral("cmbClientes"));
    ui::HazEditable(cmbClientes);
    // A typed name is used as it stands; pressing Enter must not add it to the list.
    cmbClientes->setInsertPolicy(QComboBox::NoInsert);
    ui::Place(cmbClientes, 1440, 960, 3495, 360);
    // The buddy makes the letter marked with & move the focus to the combo box. The second label's
    // letter changes with its text, from C to P for purchases.
    lblDocumento->setBuddy(cmbDocumento);
    lblParte->setBuddy(cmbClientes);
    for (QComboBox* c : {cmbDocumento.data(), cmbClientes.data()}) {
        c->setFont(verdana);
        QPalette p = c->palette();
        p.setColor(QPalette::Text, ui::VbColor(0xFF0000));
        p.setColor(QPalette::ButtonText, ui::VbColor(0xFF0000));
        c->setPalette(p);
    }
    auto* command17 = new QPushButton(QStringLiteral("…"), Frame1);
    command17->setObjectName(QStringLiteral("Command17"));
    command17->setToolTip(QStringLiteral("Localizar Clientes"));
    ui::Place(command17, 4920, 960, 375, 375);

    auto boton = [](QWidget* padre, const char* nombre, const QString& caption, const QString& tip, int l, int t,
                    int w = 1500, int h = 735) {
        auto* b = new QPushButton(caption, padre);
        b->setObjectName(QString::fromLatin1(nombre));
        if (!tip.isEmpty()) b->setToolTip(tip);
        ui::Place(b, l, t, w, h);
        return b;
    };
    command10 = boton(Frame1, "command10", QStringLiteral("Localizar"), QString(), 1680, 1800, 1740, 615);
    Command1 = boton(Frame1, "Command1", QStringLiteral("Crear"), QString(), 3560, 1800, 1740, 600);

    auto* command2 = boton(Frame2, "command2", QStringLiteral("Alta de\nmovimientos"), QStringLiteral("Alta de movimientos"), 240, 360);
    auto* command3 = boton(Frame2, "Command3", QStringLiteral("Localizar\nmovimientos"),
                           QStringLiteral("Localización de movimientos"), 2040, 360);
    auto* command4 = boton(Frame2, "Command4", QStringLiteral("Cierre de caja"), QStringLiteral("Cierre de caja"), 3720, 360);

    auto* command8 = boton(Frame4, "Command8", QStringLiteral("Alta de\nartículos"), QStringLiteral("Alta de artículos"), 240, 360);
    auto* command9 = boton(Frame4, "Command9", QStringLiteral("Localizar\nartículos"), QStringLiteral("Localiación de artículos"), 1920, 360);
    auto* command6 = boton(Frame4, "Command6", QStringLiteral("Alta de\nclientes"), QStringLiteral("Alta de clientes"), 240, 1200);
    auto* command11 = boton(Frame4, "Command11", QStringLiteral("Localizar\nclientes"), QStringLiteral("Localización de clientes"), 1920, 1200);
    auto* command12 = boton(Frame4, "Command12", QStringLiteral("Alta de\nproveedores"), QStringLiteral("Alta de proveedores"), 240, 2040);
    auto* command13 = boton(Frame4, "Command13", QStringLiteral("Localizar\nproveedores"),
                            QStringLiteral("Localización de proveedores"), 1920, 2040);
    // The lower-case c matters: Aplica_Permisos spells this name the same way.
    auto* command15 = boton(Frame4, "command15", QStringLiteral("Gestión de vehículos"), QString(), 240, 2880, 3180);

    auto* command7 = boton(Frame3, "Command7", QStringLiteral("Bloc de notas"), QStringLiteral("Bloc de notas"), 240, 360);
    auto* command5 = boton(Frame3, "Command5", QStringLiteral("Calculadora"), QStringLiteral("Calculadora"), 240, 1320);
    auto* command14 = boton(Frame5, "Command14", QStringLiteral("Alta\nvehículos CV"), QString(), 240, 360);
    auto* command16 = boton(Frame5, "Command16", QStringLiteral("Localizar\nvehículos CV"), QString(), 240, 1320);
    for (QPushButton* b : {command14, command16}) {
        QPalette p = b->palette();
        p.setColor(QPalette::Button, QColor(255, 170, 60));
        b->setPalette(p);
        b->setAutoFillBackground(true);
    }

    Check1 = new QCheckBox(QStringLiteral("Mostrar el asistente al iniciar Garvendo"), top);
    Check1->setObjectName(QStringLiteral("Check1"));
    QFont negrita(QStringLiteral("Tahoma"));
    negrita.setPointSizeF(9);
    negrita.setBold(true);
    Check1->setFont(negrita);
    ui::Place(Check1, 2880, 4200, 4695, 255);

    // The actions, each under the position of the menu item that opens the
    // same window.
    auto al = [top](QPushButton* b, int posicion, std::function<void()> accion) {
        // The position passed must agree with the one Aplica_Permisos hides the button by, as 5
        // does for command8; otherwise a visible button would do nothing. With top as the context,
        // the connection ends when the window is destroyed.
        QObject::connect(b, &QPushButton::clicked, top, [posicion, accion] { AsisEjecuta(posicion, accion); });
    };
    // These three are connected directly, since the position they need depends on the document
    // kind chosen at the time of the click, and they check it themselves.
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Crear(); });
    QObject::connect(command10, &QPushButton::clicked, top, [this] { Localizar(); });
    QObject::connect(command17, &QPushButton::clicked, top, [this] { Elige_Parte(); });
    al(command8, 5, [] {
        ui::WaitCursor espera;
        frmArts().iMision = 1;
        frmArts().Show();
    });
    al(command9, 5, [] { frmLocArts().Entrar(QStringLiteral("Concepto"), 0); });
    al(command6, 6, [] {
        ui::WaitCursor espera;
        frmClientes().codigo.clear();
        frmClientes().Show();
    });
    // Opened with 0 for plain browsing; Elige_Parte passes 6 instead, the mission whose choice is
    // written back to this panel.
    al(command11, 6, [] { frmLocClientes().Entrar(QStringLiteral("Nombre"), 0); });
    al(command12, 5, [] { frmProvs().Nuevo(); });
    al(command13, 5, [] { frmLocProveedores().Entrar(QStringLiteral("Proveedor"), 0); });
    al(command15, 6, [] { frmLocAparatos().Gestiona(); });
    al(command7, 9, [] {
        ui::WaitCursor espera;
        shell::StartSystemProgram(QStringLiteral("Notepad.Exe"));
    });
    al(command5, 9, [] {
        ui::WaitCursor espera;
        shell::StartSystemProgram(QStringLiteral("Calc.Exe"));
    });
    al(command2, 4, [] { frmMovimientos().Entrar(-1, QDate::currentDate().year()); });
    al(command3, 4, [] { frmLocMovs().Entrar(); });
    al(command4, 4, [] { frmCierre2().Entrar(); });
    // Position 0 skips the profile check, in line with Aplica_Permisos, which leaves Frame5 alone.
    al(command14, 0, [] { frmVehiculos().Entrar(-1); });
    al(command16, 0, [] { frmLocVehiculos().Entrar(1); });

    QObject::connect(Check1, &QCheckBox::toggled, top, [this] { Graba_Muestra(); });
    // Rellena_Documentos raises rellenando_ while it rebuilds the list; without that test each
    // index change on the way would prepare the parties again.
    QObject::connect(cmbDocumento, &QComboBox::currentIndexChanged, top, [this] {
        if (!rellenando_) Rellena_Clientes();
    });

    // The client locator's mission 6 writes the chosen client here.
    frmLocClientes().Registra_Mision(6, [this](const FrmLocClientes::Elegido& c) {
        // The callback is held by the locator and may run after this panel has been closed, when
        // there is no box to write to.
        if (!IsLoaded() || !cmbClientes) return;
        cmbClientes->setEditText(c.nombre);
        Show();
        cmbClientes->setFocus();
    });

    // Tab order.
    QWidget* orden[] = {Command1.data(), Check1.data(),   command2,  command3,  command4,     command5,  command7,
                        command8, command9, command10, command6,  command11,    command12, command13,
                        command15, cmbDocumento.data(), cmbClientes.data(), command17, command14, command16};
    // Each call places one control right after the one before it, so the pairs must run from first
    // to last. Command1 heads the list because Entrar starts its focus search there.
    for (size_t i = 1; i < sizeof(orden) / sizeof(orden[0]); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);

    SetCaption(QStringLiteral("Asistente de Garvendo"));
    // The right-hand frames end at 9360 + 1935 = 11295 and the lowest, Frame3, at 2400 + 2295 =
    // 4695, so both limits leave a narrow margin.
    SetClientSize(11340, 4815);   // the inside, as the frames are placed in it
}

void FrmAsistente::Aplica_Permisos() {
    // Only hides: nothing hidden here is shown again.
    auto oculta = [this](std::initializer_list<const char*> nombres) {
        for (const char* n : nombres)
            if (QWidget* w = Ctl<QWidget>(QString::fromLatin1(n))) w->setVisible(false);
    };
    // Frame1 stays when either sales or purchases are allowed; Rellena_Documentos then offers just
    // the permitted kinds.
    if (!AsisPermite(1) && !AsisPermite(2)) oculta({"Frame1"});
    if (!AsisPermite(4)) oculta({"Frame2"});
    // Suppliers go with the articles under position 5, while clients and vehicle management go
    // under 6. Frame4 itself stays even when its buttons are all hidden.
    if (!AsisPermite(5)) oculta({"Command8", "Command9", "Command12", "Command13"});
    if (!AsisPermite(6)) oculta({"Command6", "Command11", "command15"});
    if (!AsisPermite(9)) oculta({"Frame3"});
}

// With both permissions the list has ten entries: six for sales, the separator at index 6 and
// three for purchases from index 7. With neither it stays empty and Tipo_Elegido returns an empty
// string.
void FrmAsistente::Rellena_Documentos() {
    rellenando_ = true;
    cmbDocumento->clear();
    const bool ventas = AsisPermite(1), compras = AsisPermite(2);
    if (ventas) {
        cmbDocumento->addItems({QStringLiteral("Orden de reparación"), QStringLiteral("Presupuesto"),
                                QStringLiteral("Albarán o nota de entrega"), QStringLiteral("Factura"),
                                QStringLiteral("Ticket")});
        cmbDocumento->setCurrentIndex(0);
        cmbDocumento->addItem(QStringLiteral("Recibo"));
        if (compras) cmbDocumento->addItem(QString::fromLatin1(kAsisSeparador));
    }
    if (compras) {
        cmbDocumento->addItems({QStringLiteral("Pedido"), QStringLiteral("Albarán de compra"),
                                QStringLiteral("Factura de compra")});
        // With purchases alone, index 2 is "Factura de compra"; when sales are listed too, the
        // first entry selected above stands.
        if (!ventas) cmbDocumento->setCurrentIndex(2);
    }
    rellenando_ = false;
}

void FrmAsistente::Rellena_Clientes() {
    if (!cmbClientes) return;
    const QString tipo = Tipo_Elegido();
    const QString texto = cmbClientes->currentText();
    QCoreApplication::processEvents();
    // processEvents may have run a handler that closed the panel, so the box is tested again.
    if (!cmbClientes) return;
    // Thousands of names, read when the box is first used (the assistant
    // shows at every start); the text typed stays.
    QString sql;
    if (AsisEsCompra(tipo)) {
        lblParte->setText(QStringLiteral("&Proveedor:"));
        sql = QStringLiteral("SELECT Proveedor FROM Proveedores ORDER BY Proveedor");
    } else {
        lblParte->setText(QStringLiteral("&Cliente:"));
        sql = QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre");
    }
    // The query is captured by value because it runs later, after this function has returned.
    Basico::Carga_Lista_Al_Usarla(cmbClientes, [sql] { return Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"), sql); });
    // Put back last, so a name already typed survives a change of kind, even from clients to
    // suppliers.
    cmbClientes->setEditText(texto);
}

void FrmAsistente::Crear() {
    Widget();
    const QString texto = cmbDocumento->currentText();
    const QString tipo = Devuelve_Nombre_Interno(texto);
    if (tipo.isEmpty()) {
        ui::MsgBox(QStringLiteral("Seleccione el documento a crear."), ui::vbExclamation, QStringLiteral("Atención"));
        return;
    }
    // Checked by kind: position 2 for the three purchase kinds, 1 for the others, receipts
    // included.
    if (!AsisPermite(AsisPosicionTipo(tipo))) return;
    const QString parte = cmbClientes->currentText();
    if (tipo == QLatin1String("Rec")) {
        // A new receipt, as the receipts command opens it, for the party.
        frmRec().Nuevo();
        QCoreApplication::processEvents();
        frmRec().Pon_Nombre(parte);
        return;
    }
    if (!frmUniversal().Abre_Nuevo(tipo, AsisCorrector(tipo), texto)) return;   // the document on screen kept
    QCoreApplication::processEvents();
    QComboBox* caja = frmUniversal().IsLoaded() ? frmUniversal().cmbClientes() : nullptr;
    if (!caja) return;
    // The order imitates a user at the keyboard: enter the party box, write the name, leave it.
    // Pending events run between the steps so that work queued by one is done before the next.
    caja->setFocus();
    QCoreApplication::processEvents();
    caja->setEditText(parte);
    QCoreApplication::processEvents();
    // Leaving the party box makes the editor look the party up by name.
    auto* codigo = frmUniversal().Ctl<QLineEdit>(QStringLiteral("txtCodCli"));
    // A code box hidden in the editor cannot take the focus, so it is tested first.
    if (codigo && codigo->isVisibleTo(frmUniversal().Widget())) codigo->setFocus();
    QCoreApplication::processEvents();
}

void FrmAsistente::Localizar() {
    Widget();
    const QString tipo = Tipo_Elegido();
    if (tipo.isEmpty()) {
        ui::MsgBox(QStringLiteral("Seleccione el documento a localizar."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    if (!AsisPermite(AsisPosicionTipo(tipo))) return;
    if (tipo == QLatin1String("Rec")) {
        frmLocRecs().Show();   // the party is not passed
        return;
    }
    // The document locator built afresh for the kind, the party as its
    // client filter, searched at once when there is one.
    const QString texto = cmbDocumento->currentText();
    const QString parte = cmbClientes->currentText();
    // For "Factura" this passes Fact, sign 1 and the title "Localización de Factura". The filter
    // comes afterwards, as it applies to the locator this call has just built.
    frmLoc().Abre(tipo, AsisCorrector(tipo), texto, QStringLiteral("Localización de ") + texto, true);
    frmLoc().Filtra_Parte(parte);
}

void FrmAsistente::Elige_Parte() {
    Widget();
    // The positions match those of the two locator buttons in Frame4. With no kind chosen the
    // client locator opens, just as Rellena_Clientes falls back to clients.
    if (AsisEsCompra(Tipo_Elegido()))
        AsisEjecuta(5, [] { frmLocProveedores().Entrar(QStringLiteral("Proveedor"), 5); });
    else
        AsisEjecuta(6, [] { frmLocClientes().Entrar(QStringLiteral("Nombre"), 6); });
}
