/*
 * Shows an editable page with the loan authorisation on the left and the responsibility statement
 * on the right, then prints the ones that are ticked. Build creates the boxes with default
 * wording; Entrar loads the stored texts over it, lays the page out again with Compone and fills
 * in the date and vehicle, which are not stored. The two borrower boxes mirror each other while
 * the user types. Printing first saves the texts, then reads the boxes back by index, so a box's
 * index ties together its default wording, its place on the page and its place in print.
 */
#include "usedvehicles/frmContrato2.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "usedvehicles/TextosFijos.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmContrato2, frmContrato2)

const QString FrmContrato2::kFichero = QStringLiteral("ConfCPrestamo.ini");
const QString FrmContrato2::kDatosCliente = QStringLiteral("(introducir datos cliente)");

namespace frmcontrato2_cpp {

// Colours carry blue in the high byte and red in the low one, so 0xFF0000 is blue here, not red.
constexpr int kAzulPrest = 0xFF0000;
constexpr int kGrisPrest = 0xC0C0C0;
constexpr int kAzulOscuroPrest = 0xC00000;

// Default wording by txtFijo index. Indexes 0 to 6 belong to the authorisation, 7 to 12 to the
// statement, and 13 is the number of copies. Moving an entry means changing the same index in
// Build, Compone and the two print methods.
const char* const kDefectoFijo2[FrmContrato2::kFijos] = {
    "AUTORIZACIÓN DE PRÉSTAMO", "En", "(ciudad)", "a:", "MANIFIESTA LO SIGUIENTE:", "a:", "Fdo.:",
    "RESPONSABILIDAD POR PRÉSTAMO", "En", "(ciudad)", "a:", "MANIFIESTO LO SIGUIENTE:", "Fdo.:", "3",
};

// Paragraphs 0 to 2 belong to the authorisation and 3 to 5 to the statement. The index is not
// checked, so it must stay below kFijosM.
QString DefectoParrafo2(int i) {
    static const char* const parrafos[FrmContrato2::kFijosM] = {
        "LA EMPRESA (nombre de la empresa)\ncon domicilio en ESPAÑA en la ciudad de (ciudad),\n"
        "dirección: (dirección)\nC.I.F.: (C.I.F.)\n",
        "Autoriza el uso y circulación del vehículo:\n",
        "Y para que así conste, a quien pudiera corresponder, firmo el presente documento\n",
        "Por medio de la presente, yo\n",
        "Me responsabilizo desde la fecha aneriormente \nindicada, hasta el día de su entrega, de todos los \n"
        "daños o sanciones que pueda tener el vehículo \nsiguiente:\n",
        "Y para que así conste, a quien pudiera corresponder, firmo el presente documento\n",
    };
    return QString::fromUtf8(parrafos[i]);
}

// The space is added even when b is empty: "a:" with no borrower gives "a: ".
QString Une2(const QString& a, const QString& b) { return a + QLatin1Char(' ') + b; }

}  // namespace frmcontrato2_cpp

using namespace frmcontrato2_cpp;

FrmContrato2::FrmContrato2() : ui::Form(QStringLiteral("frmContrato2"), true) {}

void FrmContrato2::Build(QWidget* top) {
    SetCaption(QStringLiteral("Autorización y responsabilidad por préstamo"));
    SetClientSize(10920, 6105);
    textos_fijos::Pagina_Blanca(top);

    auto fijo = [&](int i, int l, int t, int w, int color = 0, bool centrado = false, double puntos = 9.75) {
        txtFijo[i] = textos_fijos::Caja(top, QStringLiteral("txtFijo(%1)").arg(i), l, t, w, 285,
                                        QString::fromUtf8(kDefectoFijo2[i]), color, centrado, puntos);
    };
    auto parrafo = [&](int i, int l, int t, int h, int color = 0) {
        txtFijoM[i] = textos_fijos::Caja_Parrafo(top, QStringLiteral("txtFijoM(%1)").arg(i), l, t, 5295, h,
                                                 DefectoParrafo2(i), color);
    };
    auto variableM = [&](int i, int l, int t, int w, int h, const QString& texto, int color) {
        txtVariableM[i] = textos_fijos::Caja_Parrafo(top, QStringLiteral("txtVariableM(%1)").arg(i), l, t, w, h,
                                                     texto, color);
    };
    // Builds one place-and-date row from three consecutive fixed boxes, a date box and its button.
    // lineaFecha(8, 1, R, ...) makes txtFijo 8, 9 and 10 and txtVariable 1, with the date box at
    // 5520 + 2495 = 8015 twips. The button is given the date box, so that box must be created
    // first.
    auto lineaFecha = [&](int primero, int variable, int l, const QString& boton) {
        fijo(primero, l, 540, 375);
        fijo(primero + 1, l + 390, 540, 1700, kAzulOscuroPrest);
        fijo(primero + 2, l + 2105, 540, 375);
        txtVariable[variable] = textos_fijos::Caja(top, QStringLiteral("txtVariable(%1)").arg(variable), l + 2495,
                                                   540, 1500, 285, QString(), kAzulPrest);
        textos_fijos::Boton_Fecha(top, boton, l + 4010, 525, txtVariable[variable]);
    };
    // The box text ends in a line break that kDatosCliente lacks, which is why comparisons with
    // the constant pass the text through Sin_Saltos first.
    const QString placeholder = kDatosCliente + QLatin1Char('\n');

    // The authorisation, on the left.
    constexpr int L = 120, R = 5520, W = 5295;
    fijo(0, L, 120, W, 0, true, 12);
    // The title is set in 12 points instead of 9.75, so it needs more than the 285 twips that fijo
    // gives a box.
    txtFijo[0]->setFixedHeight(ui::twips(375));
    lineaFecha(1, 0, L, QStringLiteral("Picture6"));
    parrafo(0, L, 900, 1000, kAzulPrest);
    fijo(4, L, 1960, W, 0, true);
    parrafo(1, L, 2300, 500);
    variableM(0, L, 2840, W, 800, QString(), 0);
    fijo(5, L, 3680, 375);
    variableM(1, L + 390, 3680, W - 390, 600, placeholder, kGrisPrest);
    parrafo(2, L, 4320, 600);
    fijo(6, L, 4960, W);

    // The responsibility statement, on the right.
    fijo(7, R, 120, W, 0, true, 12);
    txtFijo[7]->setFixedHeight(ui::twips(375));
    lineaFecha(8, 1, R, QStringLiteral("Picture1"));
    parrafo(3, R, 900, 500);
    variableM(2, R, 1440, W, 600, placeholder, kGrisPrest);
    fijo(11, R, 2080, W, 0, true);
    parrafo(4, R, 2420, 900);
    variableM(3, R, 3360, W, 800, QString(), 0);
    parrafo(5, R, 4200, 600);
    fijo(12, R, 4840, W);

    // Bottom row.
    Command26 = new QPushButton(QStringLiteral("Imprimir"), top);
    Command26->setObjectName(QStringLiteral("Command26"));
    ui::Place(Command26, 7300, 5520, 1620, 450);
    Command7 = new QPushButton(QStringLiteral("Salir"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    ui::Place(Command7, 9060, 5520, 1620, 450);
    const char* const marcas[2] = {"Imprimir autorización de préstamo.", "Imprimir responsabilidad por préstamo"};
    for (int i = 0; i < 2; ++i) {
        chImpresion[i] = new QCheckBox(QString::fromUtf8(marcas[i]), top);
        chImpresion[i]->setObjectName(QStringLiteral("chImpresion(%1)").arg(i));
        // Both documents start ticked; Lee_Textos runs later and works on these ticks too, as they
        // are among the stored elements.
        chImpresion[i]->setChecked(true);
        ui::Place(chImpresion[i], L, 5380 + i * 330, 3700, 300);
    }
    auto* Label1 = new QLabel(QStringLiteral("Número de impresiones:"), top);
    Label1->setObjectName(QStringLiteral("Label1"));
    ui::Place(Label1, 3900, 5560, 2100, 285);
    // The number of copies is an ordinary fixed text, so it is saved and read back with the
    // others.
    fijo(13, 6050, 5560, 600, kAzulOscuroPrest);
    Label1->setBuddy(txtFijo[13]);
    // Compone looks up the date buttons and Label1 by object name, so it has to run after they
    // have been created and named.
    Compone();
    // The borrower is typed once for both documents.
    for (int i = 1; i <= 2; ++i) {
        // Typing in either box runs the copy towards the other one.
        QObject::connect(txtVariableM[i], &QPlainTextEdit::textChanged, top, [this, i] { Copia_Prestatario(i); });
        textos_fijos::Colorea_Foco(txtVariableM[i], [this, i] { Entra_Prestatario(i); });
    }
    // Clearing box 1 fires its textChanged, which empties box 2 as well, so the second turn
    // normally finds nothing left to clear. This happens here and not in Imprime_Copias, so a
    // direct call to that method prints the placeholder as it stands.
    QObject::connect(Command26, &QPushButton::clicked, top, [this] {
        // An untouched placeholder prints nothing.
        for (int i = 1; i <= 2; ++i)
            if (textos_fijos::Sin_Saltos(txtVariableM[i]->toPlainText()) == kDatosCliente) txtVariableM[i]->clear();
        Imprime_Copias();
    });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
}

// The two documents side by side, row against row: each paragraph as high
// as its text, the data boxes framed, and where one side's block is shorter
// its last data box takes the room, so both columns end together.
void FrmContrato2::Compone() {
    using namespace textos_fijos;
    // Heights are settled before anything is stacked, because the rows below are placed from them.
    for (QPlainTextEdit* p : txtFijoM) {
        Como_Texto(p);
        Alto_Texto(p);
    }
    for (QPlainTextEdit* v : txtVariableM) Como_Dato(v);
    for (QLineEdit* v : txtVariable) Como_Dato(v);
    Como_Dato(txtFijo[13]);
    // Setting these heights afresh on each run also undoes the stretching done further down by an
    // earlier run; otherwise the boxes would grow with every layout.
    Alto_Lineas(txtVariableM[0], 4);
    Alto_Lineas(txtVariableM[3], 4);
    Alto_Lineas(txtVariableM[1], 2);
    Alto_Lineas(txtVariableM[2], 2);
    for (QLineEdit* v : txtVariable) v->resize(v->width(), v->sizeHint().height());
    // In pixels, like the other measures in this method, while Build gives its positions in twips.
    constexpr int kHueco = 6;
    // Stacks a column's boxes from y; returns where it ends.
    const auto columna = [](int y, std::initializer_list<QWidget*> cajas) {
        for (QWidget* c : cajas) y = Fila(y, {c}, kHueco);
        return y;
    };
    // Stretches a column's data box by the missing height: a column ending at 300 beside one
    // ending at 340 makes its box 40 pixels higher. A column that is level or longer is left
    // alone.
    const auto iguala = [](QPlainTextEdit* corta, int fin, int otro) {
        if (fin < otro) corta->resize(corta->width(), corta->height() + otro - fin);
    };
    int y = Fila(ui::twips(120), {txtFijo[0], txtFijo[7]}, kHueco);
    y = Fila(y, {txtFijo[1], txtFijo[2], txtFijo[3], txtVariable[0], Ctl<QWidget>(QStringLiteral("Picture6")),
                 txtFijo[8], txtFijo[9], txtFijo[10], txtVariable[1], Ctl<QWidget>(QStringLiteral("Picture1"))},
             kHueco);
    // The parties.
    int izquierda = columna(y, {txtFijoM[0]});
    int derecha = columna(y, {txtFijoM[3], txtVariableM[2]});
    // Just the right column can stretch here, since the left one holds no data box. If the left is
    // shorter, the space stays empty and the next row starts below the longer side.
    iguala(txtVariableM[2], derecha, izquierda);
    y = std::max(izquierda, derecha);
    y = Fila(y, {txtFijo[4], txtFijo[11]}, kHueco);
    // What each states, the vehicle and the borrower.
    izquierda = columna(y, {txtFijoM[1], txtVariableM[0]});
    // The "a:" label and the borrower box share one row, so they are placed together instead of
    // through columna.
    izquierda = Fila(izquierda, {txtFijo[5], txtVariableM[1]}, kHueco);
    derecha = columna(y, {txtFijoM[4], txtVariableM[3]});
    // At most one of these two calls changes a box, as just one column can be the shorter. Both
    // ends were measured before stretching, so the order of the calls does not matter.
    iguala(txtVariableM[1], izquierda, derecha);
    iguala(txtVariableM[3], derecha, izquierda);
    y = std::max(izquierda, derecha);
    // Both closing paragraphs take the height of the taller one, so heights of 36 and 54 both
    // become 54.
    const int cierre = std::max(txtFijoM[2]->height(), txtFijoM[5]->height());
    txtFijoM[2]->resize(txtFijoM[2]->width(), cierre);
    txtFijoM[5]->resize(txtFijoM[5]->width(), cierre);
    y = Fila(y, {txtFijoM[2], txtFijoM[5]}, kHueco);
    y = Fila(y, {txtFijo[6], txtFijo[12]}, 2 * kHueco);
    // The ticks under each other on the left, the copies and the buttons on
    // the first tick's row.
    Fila(y, {chImpresion[0], Ctl<QWidget>(QStringLiteral("Label1")), txtFijo[13], Command26, Command7}, kHueco);
    // Centres the label and the copies box on the button's height: an 18 pixel label beside a 30
    // pixel button goes to y + 6.
    for (QWidget* w : {Ctl<QWidget>(QStringLiteral("Label1")), static_cast<QWidget*>(txtFijo[13])})
        w->move(w->x(), y + (Command26->height() - w->height()) / 2);
    chImpresion[0]->move(chImpresion[0]->x(), y);
    const int fin = Fila(y + chImpresion[0]->height() + 2, {chImpresion[1]}, 0);
    // The window ends 120 twips below the second tick or the buttons, whichever reach lower. The
    // sum is in pixels and SetClientSize takes twips, hence the 15: with an end at 500, (500 + 8)
    // * 15 = 7620.
    SetClientSize(10920, (std::max(fin, y + Command26->height()) + ui::twips(120)) * 15);
}

// The form object can outlive its widgets. Null pointers let the checks in Imprime_Copias,
// Copia_Prestatario and Entra_Prestatario detect that the page is gone.
void FrmContrato2::Unload() {
    for (auto*& c : txtFijo) c = nullptr;
    for (auto*& c : txtFijoM) c = nullptr;
    for (auto*& c : txtVariable) c = nullptr;
    for (auto*& c : txtVariableM) c = nullptr;
    for (auto*& c : chImpresion) c = nullptr;
    Command26 = Command7 = nullptr;
}

// Takes 1 or 2, the index of the borrower box that changed. Writing to the other box fires its own
// textChanged, and copiando_ makes that nested call return at once. Equal texts are left alone
// because setPlainText would reset the cursor and the undo history.
void FrmContrato2::Copia_Prestatario(int desde) {
    if (copiando_) return;
    QPlainTextEdit* otro = txtVariableM[desde == 1 ? 2 : 1];
    if (!otro || !txtVariableM[desde]) return;
    const QString texto = txtVariableM[desde]->toPlainText();
    if (otro->toPlainText() == texto) return;
    copiando_ = true;
    otro->setPlainText(texto);
    copiando_ = false;
}

// Text already typed is kept; just the placeholder is removed, and clearing it empties the other
// box through Copia_Prestatario. Both boxes turn from grey to blue because both now hold real
// data.
void FrmContrato2::Entra_Prestatario(int i) {
    // The colour changes first (the filter), then the placeholder goes.
    QPlainTextEdit* caja = txtVariableM[i];
    if (!caja) return;
    if (textos_fijos::Sin_Saltos(caja->toPlainText()) == kDatosCliente) caja->clear();
    textos_fijos::Color_Texto(txtVariableM[1], kAzulPrest);
    textos_fijos::Color_Texto(txtVariableM[2], kAzulPrest);
}

// Widget() comes first so that the boxes exist before Lee_Textos works on them. Date and vehicle
// are set on every call, since the texts file does not hold them.
void FrmContrato2::Entrar(const QString& Fecha, const QString& Vehiculo) {
    Widget();
    Lee_Textos();
    Compone();   // the stored texts may take other heights
    txtVariable[0]->setText(Fecha);
    txtVariable[1]->setText(Fecha);
    txtVariableM[0]->setPlainText(Vehiculo);
    txtVariableM[3]->setPlainText(Vehiculo);
    Basico::Centra_Formulario(*this);
    Show();
    if (QWidget* w = Widget()) {
        w->activateWindow();
        // On the first box to fill, not on the page's title.
        textos_fijos::Foco_Primera_A_Rellenar(w, kDatosCliente);
    }
}

namespace frmcontrato2_cpp {
// Reading and saving share this list, so both see the same 22 elements in the same order: 14
// lines, 6 paragraphs and 2 ticks. Dates, vehicle and borrower are left out and so never reach the
// file. The widgets must already be built.
QList<textos_fijos::Elemento> Elementos2(FrmContrato2& f) {
    QList<textos_fijos::Elemento> e;
    for (QLineEdit* c : f.txtFijo) e.append({textos_fijos::Elemento::Linea, c});
    for (QPlainTextEdit* c : f.txtFijoM) e.append({textos_fijos::Elemento::Parrafo, c});
    for (QCheckBox* c : f.chImpresion) e.append({textos_fijos::Elemento::Marca, c});
    return e;
}
}  // namespace frmcontrato2_cpp

void FrmContrato2::Lee_Textos() { textos_fijos::Lee(kFichero, Elementos2(*this)); }

bool FrmContrato2::Graba_Textos() { return textos_fijos::Graba(kFichero, Elementos2(*this)); }

// Does nothing when the page is not built. The texts are saved even if neither document is ticked,
// and printing goes ahead whatever Graba_Textos returns.
void FrmContrato2::Imprime_Copias() {
    if (!Command26) return;
    Graba_Textos();
    print::Fija_Impresora();
    const int pasadas = textos_fijos::Copias(txtFijo[13]->text(), true);
    // Copies come out in sets: with both ticks and 3 passes the order is authorisation, statement,
    // and so on three times, not three of one and then three of the other.
    for (int i = 1; i <= pasadas; ++i) {
        if (chImpresion[0]->checkState() == Qt::Checked) Imprime_Autorizacion();
        if (chImpresion[1]->checkState() == Qt::Checked) Imprime_Responsabilidad();
    }
}

// The calls follow the page from top to bottom, so their order is the printed order. The borrower
// goes in the body, on the same line as the "a:" label.
void FrmContrato2::Imprime_Autorizacion() {
    using namespace textos_fijos;
    auto F = [this](int i) { return txtFijo[i]->text(); };
    Cabecera_Documento(F(0));
    Blancas();
    Sangrado(Lugar_Fecha(F(1), F(2), F(3), txtVariable[0]->text()));
    Blancas();
    Parrafo(txtFijoM[0]->toPlainText());
    Cuerpo_Documento(F(4), txtFijoM[1]->toPlainText(), txtVariableM[0]->toPlainText(),
                     {Une2(F(5), txtVariableM[1]->toPlainText()), txtFijoM[2]->toPlainText()}, F(6));
}

// Here the borrower is the one making the statement, so the name follows the opening paragraph,
// above the heading, and the body carries just the vehicle and the closing text.
void FrmContrato2::Imprime_Responsabilidad() {
    using namespace textos_fijos;
    auto F = [this](int i) { return txtFijo[i]->text(); };
    Cabecera_Documento(F(7));
    Blancas();
    Sangrado(Lugar_Fecha(F(8), F(9), F(10), txtVariable[1]->text()));
    Blancas();
    Parrafo(Une2(txtFijoM[3]->toPlainText(), txtVariableM[2]->toPlainText()));
    Cuerpo_Documento(F(11), txtFijoM[4]->toPlainText(), txtVariableM[3]->toPlainText(), {txtFijoM[5]->toPlainText()},
                     F(12));
}

// Esc is handled in two halves: the press goes to EscPress and the release, in KeyUp, to
// EscCloses.
bool FrmContrato2::KeyPress(int key, Qt::KeyboardModifiers) {
    return EscPress(key);
}

bool FrmContrato2::KeyUp(int key, Qt::KeyboardModifiers) {
    return EscCloses(key);
}
