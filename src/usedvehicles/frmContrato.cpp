/*
 * Shows a vehicle sales contract as an editable page in two columns and prints the copies asked
 * for. Entrar has the window built, loads the stored texts, lays the page out again and only then
 * fills in the sale's data. Leaving the seller's or the buyer's list looks up that person's
 * details, and printing reads everything back from the boxes. A box's index is the thread through
 * the code: the same number picks its default text, its place on the page and its turn in the
 * printout.
 */
#include "usedvehicles/frmContrato.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/Basico_Localizador.h"
#include "common/MonedaActiva.h"
#include "parties/frmClientes.h"
#include "platform/db/Database.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "usedvehicles/TextosFijos.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmContrato, frmContrato)

const QString FrmContrato::kFichero = QStringLiteral("ConfCCV.ini");
// The leading blanks are part of the placeholder: Comprueba_Valores compares the whole text, so a
// box that differs by one blank counts as filled in by the clerk.
const QString FrmContrato::kEntregaInicial = QStringLiteral("   (entrega inicial)");
const QString FrmContrato::kFechaLimite = QStringLiteral("  (fecha límite)");

namespace frmcontrato_cpp {

constexpr int kAzulCcv = 0xFF0000;
constexpr int kGrisCcv = 0xC0C0C0;
constexpr int kAzulOscuroCcv = 0xC00000;

// The position in this table is the index of the box in txtFijo, so an entry added in the middle
// shifts all those after it, in Build, Compone and the printout alike. Two entries are data and
// not wording: 4 is the number of copies, "3" to begin with, and 8 the seller's DNI, which starts
// empty.
const char* const kDefectoFijo[FrmContrato::kFijos] = {
    "CONTRATO DE COMPRA VENTA",
    "En",
    "(ciudad)",
    "a:",
    "3",
    "REUNIDOS",
    "De una parte",
    "con DNI:",
    "",
    "EN CALIDAD DE VENDEDOR Y PROPIETARIOS.",
    "Y de otra parte",
    "con DNI:",
    "EN REPRESENTACIÓN DE ÉL MISMO",
    "con domicilio en",
    "en la ciudad de",
    "y dirección:",
    "EN CALIDAD DE COMPRADOR.",
    "MANIFIESTAN",
    "por el precio de:",
    "2º por lo que el comprador hace entrega en este momento de:",
    "quedando el vehículo en su reserva de dominio hasta el día",
    "CONFORME EL COMPRADOR",
    "CONFORME EL VENDEDOR",
};

// A clause's default as one paragraph that flows across its box: its lines
// each end with their blank, and are stored and printed as one line.
QString Lineas(std::initializer_list<const char*> lineas) {
    QString t;
    for (const char* l : lineas) t += QString::fromUtf8(l);
    return t;
}

// Paragraph 0 describes the seller's company, 1 leads to the vehicle's data and 2 to 4 are
// clauses. Number 2 begins in mid-sentence because the printout joins it to the boxes before it.
// An index other than 0 to 3 gets the text of clause 4.
QString DefectoParrafo(int i) {
    switch (i) {
    case 0:
        return Lineas({"EN REPRESENTACIÓN DE EMPRESA (nombre de la empresa) con domicilio en ESPAÑA en la ciudad de "
                       "(ciudad) , dirección: (dirección) . C.I.F.: (C.I.F.)"});
    case 1:
        return Lineas({"1º que han convenido por el presente ", "documento formalizar el contrato de ",
                       "compra y venta del vehículo automóvil ", "cuyas características son las siguientes:"});
    case 2:
        return Lineas({"fecha límite en que abonará la diferencia ", "existente, para la matriculación. El ",
                       "vehículo será entregado al cliente en el ", "plazo máximo de cuatro días, vehículo, ",
                       "llaves y documento acreditativo de ", "transmisión de la documentación en la ",
                       "dirección general de tráfico a su nombre ", "(justificante provisional). Los gastos que ",
                       "se generen como consecuencia de la ", "transferencia irán por cuenta de la parte ",
                       "compradora."});
    case 3:
        return Lineas({"3º El vendedor manifiesta que el vehículo ", "es de su propiedad y se encuentra libre de ",
                       "cargas y gravámenes, ", "responsabilizándose de cuanto pudiera ",
                       "acontecer por causa del mismo hasta el ", "día de la fecha y que serán ",
                       "responsabilidad del comprador a partir de ", "la misma."});
    default:
        return Lineas({"4º El comprador manifiesta que el vehículo ", "es de su entera conformidad como ",
                       "resultado de las pruebas efectuadas para ", "determinar las condiciones del estado y ",
                       "funcionamiento del mismo. Así, estando ", "ambos de acuerdo comprador y vendedor ",
                       "firman este contrato en el lugar y fecha ", "arriba indicados."});
    }
}

// NoInsert keeps a name typed by hand from being added to the list when Enter is pressed, so the
// list shows only the names loaded from the database.
QComboBox* ComboParte(QWidget* top, const QString& nombre, int left, int t, int width) {
    auto* combo = new QComboBox(top);
    combo->setObjectName(nombre);
    ui::HazEditable(combo);
    combo->setInsertPolicy(QComboBox::NoInsert);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    combo->setFont(f);
    textos_fijos::Color_Texto(combo, kAzulCcv);
    textos_fijos::Color_Fondo(combo, 0xFFFFFF);
    ui::Place(combo, left, t, width, 315);
    return combo;
}

// The texts of a box joined with blanks, as the printout joins elements.
QString Une(std::initializer_list<QString> partes) {
    // An empty part still brings its separator: "con DNI:", an empty box and "y" give two blanks
    // between the words. Callers therefore need not add blanks of their own.
    QStringList l;
    for (const QString& p : partes) l << p;
    return l.join(QLatin1Char(' '));
}

}  // namespace frmcontrato_cpp

using namespace frmcontrato_cpp;

FrmContrato::FrmContrato() : ui::Form(QStringLiteral("frmContrato"), true) {}

// Tops and most heights given here are provisional, since Compone stacks the rows again by their
// real heights. The left positions and widths mostly stay, so a change across the page is made
// here and a change down the page in Compone.
void FrmContrato::Build(QWidget* top) {
    SetCaption(QStringLiteral("Contrato de compra-venta"));
    // Two columns laid out like the page; the right one is wide enough for
    // the two long openings of clause 2, each on a line of its own above
    // its value.
    SetClientSize(13395, 6990);
    textos_fijos::Pagina_Blanca(top);

    auto fijo = [&](int i, int l, int t, int w, int color = 0, bool centrado = false, double puntos = 9.75) {
        txtFijo[i] = textos_fijos::Caja(top, QStringLiteral("txtFijo(%1)").arg(i), l, t, w, 285,
                                        QString::fromUtf8(kDefectoFijo[i]), color, centrado, puntos);
    };
    auto variable = [&](int i, int l, int t, int w, const QString& texto = QString(), int color = kAzulCcv) {
        txtVariable[i] = textos_fijos::Caja(top, QStringLiteral("txtVariable(%1)").arg(i), l, t, w, 285, texto, color);
    };
    // The top comes before the left here, the reverse of fijo and variable: parrafo(0, 1980, L,
    // ...) puts the box at left 120 and top 1980.
    auto parrafo = [&](int i, int t, int l, int w, int h, int color = 0) {
        txtFijoM[i] = textos_fijos::Caja_Parrafo(top, QStringLiteral("txtFijoM(%1)").arg(i), l, t, w, h,
                                                 DefectoParrafo(i), color);
    };

    // Left column: the date and the parties.
    constexpr int L = 120, LW = 5900;
    fijo(0, L, 120, LW, 0, true, 12);
    txtFijo[0]->setFixedHeight(ui::twips(375));
    fijo(1, L, 540, 375);
    fijo(2, 510, 540, 1800, kAzulOscuroCcv);
    fijo(3, 2325, 540, 375);
    variable(0, 2715, 540, 1500);
    auto* Picture6 = textos_fijos::Boton_Fecha(top, QStringLiteral("Picture6"), 4230, 525, txtVariable[0]);
    fijo(5, L, 900, LW, 0, true);
    fijo(6, L, 1260, 1800);
    cmbVendedor = ComboParte(top, QStringLiteral("cmbVendedor"), 1935, 1245, 4085);
    fijo(7, L, 1620, 1200);
    fijo(8, 1335, 1620, 2400, kAzulCcv);
    parrafo(0, 1980, L, LW, 1000, kAzulCcv);
    fijo(9, L, 3030, LW);
    fijo(10, L, 3390, 1800);
    cmbCliente = ComboParte(top, QStringLiteral("cmbCliente"), 1935, 3375, 4085);
    fijo(11, L, 3750, 1200);
    variable(1, 1335, 3750, 2400);
    fijo(12, L, 4110, LW);
    fijo(13, L, 4470, 1950);
    variable(2, 2085, 4470, 1000, QStringLiteral("ESPAÑA"));
    fijo(14, 3100, 4470, 1800);
    variable(3, 4915, 4470, 1105, QStringLiteral("MADRID"));
    fijo(15, L, 4830, 1500);
    variable(4, 1635, 4830, 4385, QStringLiteral("(dirección comprador)"));
    fijo(16, L, 5190, LW);

    // Right column: the statements and the clauses.
    constexpr int R = 6270, RW = 7005;
    fijo(17, R, 120, RW, 0, true);
    parrafo(1, 450, R, RW, 720);
    txtVariableM = textos_fijos::Caja_Parrafo(top, QStringLiteral("txtVariableM"), R, 1190, RW, 720, QString(), kAzulCcv);
    fijo(18, R, 1940, 2000);
    variable(5, R + 2015, 1940, RW - 2015);
    fijo(19, R, 2260, RW);
    // Set against the right edge of the column: 6270 + 7005 - 2200 = 11075, and with its width of
    // 2200 the box ends at 13275, which leaves a margin of 120 in a window 13395 wide.
    variable(6, R + RW - 2200, 2580, 2200, kEntregaInicial, kGrisCcv);
    fijo(20, R, 2900, RW);
    // Narrower than the box above to make room for the date button: it runs from 11060 to 12960,
    // and the button starts at 12975.
    variable(7, R + RW - 2215, 3220, 1900, kFechaLimite, kGrisCcv);
    auto* Picture1 = textos_fijos::Boton_Fecha(top, QStringLiteral("Picture1"), R + RW - 300, 3205, txtVariable[7]);
    parrafo(2, 3540, R, RW, 850);
    parrafo(3, 4410, R, RW, 650);
    parrafo(4, 5080, R, RW, 650);
    fijo(21, R, 5750, RW, 0, true);
    fijo(22, R, 6040, RW, 0, true);

    // Bottom row.
    Command26 = new QPushButton(QStringLiteral("Imprimir"), top);
    Command26->setObjectName(QStringLiteral("Command26"));
    ui::Place(Command26, R + RW - 3360, 6420, 1620, 450);
    Command7 = new QPushButton(QStringLiteral("Salir"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    ui::Place(Command7, R + RW - 1620, 6420, 1620, 450);
    auto* Label1 = new QLabel(QStringLiteral("Número de impresiones:"), top);
    Label1->setObjectName(QStringLiteral("Label1"));
    ui::Place(Label1, L, 6500, 2000, 285);
    fijo(4, 2180, 6500, 600, kAzulOscuroCcv);
    Label1->setBuddy(txtFijo[4]);
    (void)Picture6;
    (void)Picture1;
    // Has to come after the last control is created, because Compone uses the buttons, the copies
    // box and Label1 from the bottom row as well as the two date buttons, which it finds by name.
    Compone();

    // The placeholders go as the user enters their field.
    for (int i : {6, 7}) {
        // Comprueba_Valores looks at both boxes, so entering one also empties the other if it
        // still holds its placeholder. The colour changes only in the box that was entered.
        QLineEdit* caja = txtVariable[i];
        textos_fijos::Colorea_Foco(caja, [this, caja] {
            Comprueba_Valores();
            textos_fijos::Color_Texto(caja, kAzulCcv);
        });
    }
    // The first callback is left empty because nothing happens on entry; the lookup waits until
    // the user leaves the list with a complete name.
    textos_fijos::Colorea_Foco(cmbVendedor, {}, [this] { Sale_Vendedor(); });
    textos_fijos::Colorea_Foco(cmbCliente, {}, [this] { Sale_Cliente(); });

    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Copias(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
}

// The page in two columns read down: the date and the parties, then what
// both state and the vehicle; on the right the price and the clauses. Each
// clause as high as its text, the data to fill in framed, the two columns
// ending on the buttons' row.
void FrmContrato::Compone() {
    using namespace textos_fijos;
    constexpr int kHueco = 4;
    const int L = ui::twips(120), LW = ui::twips(5900);
    for (QPlainTextEdit* p : txtFijoM) {
        Como_Texto(p);
        Alto_Texto(p);
    }
    Como_Dato(txtVariableM);
    for (QLineEdit* v : txtVariable) {
        Como_Dato(v);
        v->resize(v->width(), v->sizeHint().height());
    }
    // These two sit among the fixed texts but hold data, the number of copies and the seller's
    // DNI, so they are framed like the boxes to fill in.
    for (int i : {4, 8}) {
        Como_Dato(txtFijo[i]);
        txtFijo[i]->resize(txtFijo[i]->width(), txtFijo[i]->sizeHint().height());
    }
    // What both state and the vehicle close the left column.
    for (QWidget* w : {static_cast<QWidget*>(txtFijo[17]), static_cast<QWidget*>(txtFijoM[1]),
                       static_cast<QWidget*>(txtVariableM)})
        w->setGeometry(L, w->y(), LW, w->height());
    // Measured a second time because the paragraph has just been narrowed from the right column's
    // 7005 twips to the left one's 5900, and the same text may now need more lines.
    Alto_Texto(txtFijoM[1]);
    Alto_Lineas(txtVariableM, 4);
    auto* Picture6 = Ctl<QWidget>(QStringLiteral("Picture6"));
    auto* Picture1 = Ctl<QWidget>(QStringLiteral("Picture1"));

    int y = Fila(ui::twips(120), {txtFijo[0]}, kHueco);
    y = Fila(y, {txtFijo[1], txtFijo[2], txtFijo[3], txtVariable[0], Picture6}, kHueco);
    y = Fila(y, {txtFijo[5]}, kHueco);
    y = Fila(y, {txtFijo[6], cmbVendedor}, kHueco);
    y = Fila(y, {txtFijo[7], txtFijo[8]}, kHueco);
    y = Fila(y, {txtFijoM[0]}, kHueco);
    y = Fila(y, {txtFijo[9]}, kHueco);
    y = Fila(y, {txtFijo[10], cmbCliente}, kHueco);
    y = Fila(y, {txtFijo[11], txtVariable[1]}, kHueco);
    y = Fila(y, {txtFijo[12]}, kHueco);
    y = Fila(y, {txtFijo[13], txtVariable[2], txtFijo[14], txtVariable[3]}, kHueco);
    y = Fila(y, {txtFijo[15], txtVariable[4]}, kHueco);
    y = Fila(y, {txtFijo[16]}, 2 * kHueco);
    y = Fila(y, {txtFijo[17]}, kHueco);
    y = Fila(y, {txtFijoM[1]}, kHueco);
    const int izquierda = Fila(y, {txtVariableM}, kHueco);

    int d = Fila(ui::twips(120), {txtFijo[18], txtVariable[5]}, kHueco);
    d = Fila(d, {txtFijo[19]}, kHueco);
    d = Fila(d, {txtVariable[6]}, kHueco);
    d = Fila(d, {txtFijo[20]}, kHueco);
    d = Fila(d, {txtVariable[7], Picture1}, kHueco);
    for (int i : {2, 3, 4}) d = Fila(d, {txtFijoM[i]}, kHueco);
    d = Fila(d, {txtFijo[21]}, 0);
    const int derecha = Fila(d, {txtFijo[22]}, 2 * kHueco);
    // The boxes and their buttons level with each other.
    for (auto [caja, boton] : {std::pair{txtVariable[0], Picture6}, std::pair{txtVariable[7], Picture1}})
        boton->setGeometry(boton->x(), caja->y(), boton->width(), caja->height());

    // The buttons' row starts below the longer column, so neither column can run into it,
    // whichever texts have been stored.
    const int botones = std::max(izquierda, derecha);
    Fila(botones, {Command26, Command7}, 0);
    auto* Label1 = Ctl<QWidget>(QStringLiteral("Label1"));
    // Centres the label and the copies box on the buttons: with a button 30 pixels high and a
    // label of 19, the label goes (30 - 19) / 2 = 5 pixels below the top of the row.
    for (QWidget* w : {Label1, static_cast<QWidget*>(txtFijo[4])})
        w->move(w->x(), botones + (Command26->height() - w->height()) / 2);
    SetClientSize(13395, (botones + Command26->height() + ui::twips(120)) * 15);
}

// Sale_Vendedor, Sale_Cliente, Comprueba_Valores and Imprime_Copias return at once on a null
// pointer, so a call that comes when the window is gone does not touch deleted boxes.
void FrmContrato::Unload() {
    for (auto*& c : txtFijo) c = nullptr;
    for (auto*& c : txtFijoM) c = nullptr;
    for (auto*& c : txtVariable) c = nullptr;
    txtVariableM = nullptr;
    cmbVendedor = cmbCliente = nullptr;
    Command26 = Command7 = nullptr;
}

void FrmContrato::Entrar(const QString& Fecha, const QString& Vendedor, const QString& DNIV, const QString& Cliente,
                         const QString& DNIC, const QString& CiudadC, const QString& DireccionC,
                         const QString& Vehiculo, const QString& PrecioV) {
    Widget();
    Lee_Textos();
    Compone();   // the stored texts may take other heights
    txtVariable[0]->setText(Fecha);
    cmbVendedor->setEditText(Vendedor);
    // Has to follow Lee_Textos: box 8 is in the texts file, so reading the file later would
    // replace this seller's DNI with the one saved at the last print.
    txtFijo[8]->setText(DNIV);
    cmbCliente->setEditText(Cliente);
    txtVariable[1]->setText(DNIC);
    txtVariable[3]->setText(CiudadC);
    txtVariable[4]->setText(DireccionC);
    txtVariableM->setPlainText(Vehiculo);
    // The price as money ("16.950,00 €"), whatever form it was typed in.
    txtVariable[5]->setText(textos_fijos::Importe(PrecioV));
    // Every box shows the start of its text, the parties' lists included
    // (a long company name reads "Distribuciones y…", not its last words).
    for (QLineEdit* c : Widget()->findChildren<QLineEdit*>()) c->setCursorPosition(0);
    Basico::Centra_Formulario(*this);
    Show();
    if (QWidget* w = Widget()) {
        w->activateWindow();
        // On the first box to fill, not on the page's title.
        textos_fijos::Foco_Primera_A_Rellenar(w, QStringLiteral("(introducir datos cliente)"));
    }
}

// The name goes through db::Quote because it is typed freely and becomes part of the SQL. With
// several sellers of the same name the first row counts. The error is cleared, so a lookup that
// fails looks to the caller like one that finds nothing: an empty string.
QString FrmContrato::Nif_Vendedor(const QString& Vendedor) {
    const QStringList dni = Basico::Lista_Consulta(
        QStringLiteral("Ventas.mdb"), QStringLiteral("SELECT Dni FROM Vendedores WHERE Nombre = ") + db::Quote(Vendedor));
    db::Err::Clear();
    return dni.isEmpty() ? QString() : dni.first();
}

void FrmContrato::Rellena_Vendedores() {
    // Widget() is called only when the list does not exist yet, to have the window built, so the
    // list can be refilled from outside before the window has been opened. Rellena_Clientes does
    // the same.
    if (!cmbVendedor && !Widget()) return;
    Basico::Carga_Lista(cmbVendedor, Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                            QStringLiteral("SELECT DISTINCT Nombre FROM Vendedores "
                                                                           "WHERE Nombre IS NOT NULL ORDER BY Nombre")));
    db::Err::Clear();
}

void FrmContrato::Rellena_Clientes() {
    if (!cmbCliente && !Widget()) return;
    Basico::Carga_Lista(cmbCliente, Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                           QStringLiteral("SELECT DISTINCT Nombre FROM Clientes "
                                                                          "WHERE Nombre IS NOT NULL ORDER BY Nombre")));
    db::Err::Clear();
}

// ------------------------------------------------------------------ texts file

namespace frmcontrato_cpp {
// Takes in every slot of txtFijo, so Build must have created a box for each index. The number of
// copies and the seller's DNI are therefore saved with the wording, while the boxes of txtVariable
// are not.
QList<textos_fijos::Elemento> Elementos(FrmContrato& f) {
    QList<textos_fijos::Elemento> e;
    for (QLineEdit* c : f.txtFijo) e.append({textos_fijos::Elemento::Linea, c});
    for (QPlainTextEdit* c : f.txtFijoM) e.append({textos_fijos::Elemento::Parrafo, c});
    return e;
}
}  // namespace frmcontrato_cpp

void FrmContrato::Lee_Textos() {
    textos_fijos::Lee(kFichero, Elementos(*this));
    // The lists keep what was typed in the boxes.
    const QString vendedor = cmbVendedor->currentText();
    const QString cliente = cmbCliente->currentText();
    Rellena_Vendedores();
    Rellena_Clientes();
    cmbVendedor->setEditText(vendedor);
    cmbCliente->setEditText(cliente);
}

bool FrmContrato::Graba_Textos() { return textos_fijos::Graba(kFichero, Elementos(*this)); }

// ------------------------------------------------------------------ lookups and checks

void FrmContrato::Sale_Vendedor() {
    // A seller who is not in the table leaves the DNI box as it is, so a number typed by hand for
    // an unknown name is kept.
    if (!cmbVendedor) return;
    const QString dni = Nif_Vendedor(cmbVendedor->currentText());
    if (!dni.isEmpty()) txtFijo[8]->setText(dni);
}

// Each detail is copied only if it was found, so a client with no stored address still gets the
// DNI and keeps the address on the page. Mind the indices: the address goes in box 4 and the city
// in box 3.
void FrmContrato::Sale_Cliente() {
    if (!cmbCliente) return;
    const QString nombre = cmbCliente->currentText();
    const QString dni = frmClientes().Devuelve_Nif(nombre);
    db::Err::Clear();
    const QString direccion = frmClientes().Devuelve_Direccion(nombre);
    const QString ciudad = frmClientes().Devuelve_Ciudad(nombre);
    if (!dni.isEmpty()) txtVariable[1]->setText(dni);
    if (!direccion.isEmpty()) txtVariable[4]->setText(direccion);
    if (!ciudad.isEmpty()) txtVariable[3]->setText(ciudad);
}

void FrmContrato::Comprueba_Valores() {
    // Only the grey placeholders go: what the clerk typed in either field
    // ("3.000,00 € mediante transferencia", "a la matriculación") is printed
    // as typed, amount or not.
    QLineEdit* entrega = txtVariable[6];
    QLineEdit* limite = txtVariable[7];
    if (!entrega || !limite) return;
    if (entrega->text() == kEntregaInicial) entrega->clear();
    if (limite->text() == kFechaLimite) limite->clear();
}

// ------------------------------------------------------------------ printing

void FrmContrato::Imprime_Copias() {
    if (!Command26) return;
    // The placeholders go first so that they cannot reach the paper. The texts are saved next, the
    // number of copies among them, and the printer is chosen once, before the loop, for all the
    // copies.
    Comprueba_Valores();
    Graba_Textos();
    print::Fija_Impresora();
    // The loop prints nothing for a count below 1.
    const int copias = textos_fijos::Copias(txtFijo[4]->text(), false);
    for (int i = 1; i <= copias; ++i) Imprime_Contrato();
}

void FrmContrato::Imprime_Contrato() {
    using namespace textos_fijos;
    auto F = [this](int i) { return txtFijo[i]->text(); };
    auto V = [this](int i) { return txtVariable[i]->text(); };
    auto M = [this](int i) { return txtFijoM[i]->toPlainText(); };
    // The price and the down payment, when the box holds a bare amount
    // ("3000"), print as money ("3.000,00 €"); words typed with them print
    // as typed.
    auto D = [this](int i) {
        const QString t = txtVariable[i]->text();
        double v = 0;
        return Basico::Lee_Importe(t, v) == Basico::Lectura_Importe::Valido ? textos_fijos::Importe(t) : t;
    };
    print::PrinterObject& p = print::Printer();

    Empieza();
    Fuente(14, true);
    // A font set with Fuente holds until the next call, so the size and weight are switched around
    // each heading and back to 10 points for the running text. A block moved elsewhere takes on
    // the font of its new neighbours unless its Fuente call moves too.
    Blancas(3);
    Centrado(F(0));
    Fuente(10, false);
    Blancas();
    Sangrado(Une({F(1), F(2), F(3), V(0)}));
    Blancas();
    Fuente(12, true);
    Centrado(F(5));
    Blancas();
    Fuente(10, false);
    Parrafo(Une({F(6), cmbVendedor->currentText(), F(7), F(8)}));
    Parrafo(M(0));
    Fuente(10, true);
    Sangrado(F(9));
    Blancas(2);
    Fuente(10, false);
    Parrafo(Une({F(10), cmbCliente->currentText(), F(11), V(1)}));
    Parrafo(Une({F(12), F(13), V(2), F(14), V(3), F(15), V(4)}));
    Fuente(10, true);
    Sangrado(F(16));
    Blancas();
    Fuente(12, true);
    Centrado(F(17));
    Blancas();
    Fuente(10, false);
    Parrafo(M(1));
    Blancas();
    // The bold set here covers the vehicle and also the price line after it, up to the next Fuente
    // call.
    Fuente(10, true);
    Parrafo(txtVariableM->toPlainText(), true);
    Blancas();
    Sangrado(Una_Linea(Une({F(18), D(5)})));
    Blancas();
    Fuente(10, false);
    // Clause 2 is five boxes on screen and a single paragraph on paper. With "3000" as down
    // payment it reads "... en este momento de: 3.000,00 € quedando el vehículo ... hasta el día",
    // then the deadline box, then "fecha límite en que abonará ...", so the wording of these boxes
    // has to read on from one to the next.
    Parrafo(Une({F(19), D(6), F(20), V(7), M(2)}));
    Blancas();
    Parrafo(M(3));
    Blancas();
    Parrafo(M(4));
    Blancas(3);
    Fuente(12, true);
    // Kept because printing the buyer's line moves the position down; going back to this y puts
    // both signatures on the same line.
    const double y = p.CurrentY();
    Sangrado(F(21));
    p.SetCurrentY(y);
    // Ends the seller's text at the right margin: on a page 200 units wide with a margin of 20, a
    // text of 50 starts at 130. The width is measured in the current font, so the 12-point bold
    // must already be set.
    p.SetCurrentX(p.ScaleWidth() - Margen() - p.TextWidth(F(22)));
    p.Print(F(22));
    Termina();
}

// Press and release are both passed on, and the modifiers are ignored in the two methods, so Esc
// is handled the same with Shift or Ctrl held down.
bool FrmContrato::KeyPress(int key, Qt::KeyboardModifiers) {
    return EscPress(key);
}

bool FrmContrato::KeyUp(int key, Qt::KeyboardModifiers) {
    return EscCloses(key);
}
