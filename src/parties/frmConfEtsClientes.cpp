// The client label layout editor: its fields in five frames, the preview,
// and the reading and writing of the layout file.

#include "parties/frmConfEtsClientes.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "parties/ConfEtiquetas.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <cmath>

// Shows a label layout in text boxes and check boxes, draws a scaled preview of it and writes it
// back to its file. The line number in the file ties everything together: valores_ holds the text
// box of each line, and Marca gives the check box of the flag lines, where valores_ stays nullptr.
// Lee fills the controls, remembers the layout in tipo_ and shows the window modally; accepting
// sends the same lines back through Graba and closes. While the user types, each change that
// affects the label goes through Redibuja_Etiqueta. The derived class supplies only the file and
// the title.
GARVENDO_FORM_IMPL(FrmConfEtsClientes, frmConfEtsClientes)

namespace {


// The sample barcode of the preview: bars of varying width.
QPixmap ConfEtsMuestraBarras() {
    QPixmap pm(190, 60);
    pm.fill(Qt::white);
    QPainter p(&pm);
    // Widths in units of 2 pixels, bars and gaps in turn, starting with a bar.
    const int anchos[] = {2, 1, 3, 1, 1, 2, 2, 1, 3, 2, 1, 1, 2, 3, 1, 2, 1, 1, 3, 1, 2, 2, 1, 1, 3, 1, 2, 1, 2, 3,
                          1, 1, 2, 1, 3, 2, 1, 2, 1, 1, 2, 3, 1, 2, 1, 1, 2, 1, 3, 2, 1, 2};
    int x = 4;
    bool barra = true;
    for (int a : anchos) {
        // Keeps a margin at the right edge. The present widths add up to 88, so drawing ends at x
        // = 4 + 176 = 180 and the limit is not reached; it matters if the table grows.
        if (x + 2 * a > 186) break;
        if (barra) p.fillRect(x, 2, 2 * a, 46, Qt::black);
        x += 2 * a;
        barra = !barra;
    }
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(10);
    p.setFont(f);
    // The digits take the last 12 of the 60 pixels, just under the bars, which end at 2 + 46 = 48.
    p.drawText(QRect(0, 48, 190, 12), Qt::AlignCenter, QStringLiteral("8412345678905"));
    return pm;
}

}  // namespace

FrmConfEtsBase::FrmConfEtsBase(const QString& name) : ui::Form(name, false) {}

FrmConfEtsClientes::FrmConfEtsClientes() : FrmConfEtsBase(QStringLiteral("frmConfEtsClientes")) {}

QString FrmConfEtsClientes::Fichero(int tipo) const { return etiquetas::Fichero_Clientes(tipo); }

// Used as the window caption and, with its first letter in lower case, inside the message of a
// failed write.
QString FrmConfEtsClientes::Titulo(int tipo) const {
    return QStringLiteral("Configuración de etiquetas de clientes %1").arg(tipo);
}

// Returns nullptr for a line that is not a flag. Lee and Graba rely on that to choose between the
// check box and the text box of each line.
QCheckBox* FrmConfEtsBase::Marca(int linea) {
    Widget();
    if (linea == etiquetas::kLineaCBarras) return check1;
    if (linea == etiquetas::kLineaPVP) return check2;
    if (linea == etiquetas::kLineaConcepto) return check3;
    return nullptr;
}

void FrmConfEtsBase::Build(QWidget* top) {
    SetCaption(QStringLiteral("Configuración de Etiquetas 1"));
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);
    QFont negrita(QStringLiteral("Tahoma"));
    negrita.setPointSizeF(8.25);
    negrita.setBold(true);
    auto* focus = Basico::Filtro_Resalte(top);

    // Sized and filled with nullptr before the boxes are made, because valor stores each one by
    // index. The flag lines are never assigned and keep the nullptr.
    valores_ = QList<QLineEdit*>(etiquetas::kLineas, nullptr);
    auto frame = [&](const QString& caption, int left, int topT, int width, int height) {
        auto* g = new QGroupBox(caption, top);
        g->setFont(negrita);
        ui::Place(g, left, topT, width, height);
        return g;
    };
    // One value: caption, box and, for lengths, "mm.".
    auto valor = [&](QWidget* parent, int linea, const QString& name, const QString& caption, int left, int topT,
                     int labelWidth, bool mm, int boxWidth = 800) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        e->installEventFilter(focus);
        auto* l = new QLabel(caption, parent);
        // The buddy makes the letter marked with & in the caption move the focus to the box.
        l->setBuddy(e);
        ui::Place(l, left, topT + 30, labelWidth, 285);
        ui::Place(e, left + labelWidth, topT, boxWidth, 315);
        if (mm) {
            auto* u = new QLabel(QStringLiteral("mm."), parent);
            ui::Place(u, left + labelWidth + boxWidth + 60, topT + 30, 450, 285);
        }
        // linea is the position in the layout file, not the order on screen, so a wrong number
        // here would swap values when reading and saving.
        valores_[linea] = e;
        return e;
    };
    auto marca = [&](QWidget* parent, const QString& name, int left, int topT) {
        auto* c = new QCheckBox(QStringLiteral("Imprimir"), parent);
        c->setObjectName(name);
        ui::Place(c, left, topT, 1300, 285);
        return c;
    };

    // The preview, at its largest 3735 x 3015 twips.
    auto* marco = new QWidget(top);
    marco->setAutoFillBackground(true);
    QPalette gris = marco->palette();
    gris.setColor(QPalette::Window, ui::VbColor(0xE0E0E0));
    marco->setPalette(gris);
    ui::Place(marco, 120, 120, 3735, 3015);
    // The white label lies inside the grey frame, which shows through wherever Redibuja_Etiqueta
    // makes the label smaller than the full area.
    picture1 = new QWidget(marco);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setAutoFillBackground(true);
    QPalette blanco = picture1->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    picture1->setPalette(blanco);
    ui::Place(picture1, 0, 0, 3735, 3015);
    cbarras = new QLabel(picture1);
    cbarras->setObjectName(QStringLiteral("cbarras"));
    cbarras->setPixmap(ConfEtsMuestraBarras());
    // Lets the sample stretch to whatever size the preview gives the label, so the bars follow the
    // width and height typed.
    cbarras->setScaledContents(true);
    // Starting position only; Redibuja_Etiqueta replaces it as soon as the label has a size.
    ui::Place(cbarras, 120, 120, 1800, 600);
    pvp = new QLabel(QStringLiteral("P.V.P.:"), picture1);
    pvp->setObjectName(QStringLiteral("PVP"));
    pvp->setFont(negrita);
    ui::Place(pvp, 120, 900, 900, 255);
    concepto = new QLabel(QStringLiteral("Concepto:"), picture1);
    concepto->setObjectName(QStringLiteral("concepto"));
    concepto->setFont(negrita);
    ui::Place(concepto, 120, 1260, 1100, 255);

    auto* dimensiones = frame(QStringLiteral("Dimensiones de la Etiqueta:"), 120, 3240, 3735, 1020);
    valor(dimensiones, 4, QStringLiteral("ancho_etiqueta"), QStringLiteral("A&ncho de Etiqueta:"), 120, 270, 1800, true);
    valor(dimensiones, 5, QStringLiteral("alto_etiqueta"), QStringLiteral("A&lto de Etiqueta:"), 120, 630, 1800, true);

    auto* papel = frame(QStringLiteral("Configuración papel:"), 120, 4380, 3735, 1860);
    auto* numero = new QLabel(QStringLiteral("&Nº etiquetas por hoja de papel:"), papel);
    ui::Place(numero, 120, 270, 3400, 285);
    valor(papel, 0, QStringLiteral("filas"), QStringLiteral("&Nº filas:"), 120, 570, 900, false, 700);
    valor(papel, 1, QStringLiteral("columnas"), QStringLiteral("Nº c&olumnas:"), 1740, 570, 1260, false, 700);
    // Set only now, because the box it points to is created by the valor call above.
    numero->setBuddy(valores_[0]);
    auto* margenes = new QLabel(QStringLiteral("&Márgenes hoja de papel:"), papel);
    ui::Place(margenes, 120, 1020, 3400, 285);
    valor(papel, 2, QStringLiteral("sup_margen"), QStringLiteral("&Superior:"), 120, 1320, 900, false, 700);
    valor(papel, 3, QStringLiteral("lat_margen"), QStringLiteral("&Lateral:"), 1740, 1320, 1260, false, 700);
    margenes->setBuddy(valores_[2]);

    auto* barras = frame(QStringLiteral("Dimensiones Código de Barras:"), 4020, 120, 3600, 2100);
    check1 = marca(barras, QStringLiteral("Check1"), 120, 270);
    valor(barras, 7, QStringLiteral("h_cbarras"), QStringLiteral("Inicio &Horizontal:"), 120, 600, 1700, true);
    valor(barras, 8, QStringLiteral("v_cbarras"), QStringLiteral("Inicio &Vertical:"), 120, 960, 1700, true);
    valor(barras, 9, QStringLiteral("ancho_cbarras"), QStringLiteral("A&ncho C.Barras:"), 120, 1320, 1700, true);
    valor(barras, 10, QStringLiteral("alto_cbarras"), QStringLiteral("A&lto C.Barras:"), 120, 1650, 1700, true);

    auto* posPvp = frame(QStringLiteral("Posición PVP:"), 4020, 2340, 3600, 1260);
    check2 = marca(posPvp, QStringLiteral("Check2"), 120, 270);
    valor(posPvp, 12, QStringLiteral("h_PVP"), QStringLiteral("Inicio &Horizontal:"), 120, 570, 1700, true);
    valor(posPvp, 13, QStringLiteral("v_PVP"), QStringLiteral("Inicio &Vertical:"), 120, 900, 1700, true);

    auto* posConcepto = frame(QStringLiteral("Posición Concepto:"), 4020, 3720, 3600, 1260);
    check3 = marca(posConcepto, QStringLiteral("Check3"), 120, 270);
    valor(posConcepto, 15, QStringLiteral("h_concepto"), QStringLiteral("Inicio &Horizontal:"), 120, 570, 1700, true);
    valor(posConcepto, 16, QStringLiteral("v_concepto"), QStringLiteral("Inicio &Vertical:"), 120, 900, 1700, true);

    auto* command1 = new QPushButton(QStringLiteral("Aceptar\nF6"), top);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setFont(negrita);
    ui::Place(command1, 4320, 5280, 1500, 780);
    auto* command2 = new QPushButton(QStringLiteral("Salir\nEsc"), top);
    command2->setObjectName(QStringLiteral("Command2"));
    command2->setFont(negrita);
    ui::Place(command2, 6000, 5280, 1500, 780);
    // With top as the context object, Qt drops the connection when top is destroyed, so the lambda
    // does not outlive the controls.
    QObject::connect(command1, &QPushButton::clicked, top, [this] { Acepta_Configuracion(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Cancela_Configuracion(); });

    // The preview follows the label's and the elements' values.
    for (int linea : {4, 5, 7, 8, 9, 10, 12, 13, 15, 16})
        QObject::connect(valores_[linea], &QLineEdit::textChanged, top, [this] { Redibuja_Etiqueta(); });
    // clicked comes from the user and not from setChecked, so flags set by code need an explicit
    // redraw, as Lee does at its end.
    for (QCheckBox* c : {check1, check2, check3})
        QObject::connect(c, &QCheckBox::clicked, top, [this] { Redibuja_Etiqueta(); });

    // Tab follows this list rather than the order of creation: label size first, then the sheet,
    // then each element with its flag ahead of its values.
    const QList<QWidget*> orden = {valores_[4], valores_[5], valores_[0], valores_[1], valores_[2], valores_[3],
                                   check1, valores_[7], valores_[8], valores_[9], valores_[10], check2,
                                   valores_[12], valores_[13], check3, valores_[15], valores_[16], command1, command2};
    for (int i = 0; i + 1 < orden.size(); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);
    SetSize(7740, 6360);
}

void FrmConfEtsBase::Activate() { Basico::Centra_Formulario(*this); }

// ------------------------------------------------------------------ reading and writing

void FrmConfEtsBase::Lee(int tipo) {
    // Anything other than 1 counts as layout 2. The value is kept because Acepta_Configuracion
    // saves to the layout that was read.
    tipo_ = tipo == 1 ? 1 : 2;
    Widget();
    if (!IsLoaded()) return;
    SetCaption(Titulo(tipo_));
    const auto v = etiquetas::Lee_Valores(Fichero(tipo_));
    for (int i = 0; i < etiquetas::kLineas; ++i) {
        // The stored number is rounded before the test, so 0.9 ticks the box, while 0 and 2 leave
        // it clear.
        if (QCheckBox* c = Marca(i)) c->setChecked(std::nearbyint(v[i]) == 1);
        else valores_[i]->setText(Basico::Numero_SQL(v[i]));
    }
    // Needed after the loop: until then the preview may mix old and new values, and the check
    // boxes have not triggered a redraw.
    Redibuja_Etiqueta();
    ShowModal();
}

void FrmConfEtsBase::LeeEtiqueta1() { Lee(1); }
void FrmConfEtsBase::LeeEtiqueta2() { Lee(2); }

void FrmConfEtsBase::Graba(int tipo) {
    Widget();
    if (!IsLoaded()) return;
    QStringList textos;
    // The texts are gathered in line order, which is the order of the file. Flags are written as
    // "1" or "0" and the boxes exactly as typed.
    for (int i = 0; i < etiquetas::kLineas; ++i) {
        if (QCheckBox* c = Marca(i)) textos << (c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        else textos << valores_[i]->text();
    }
    // The title follows "la" in the sentence, so its first letter is lowered: "No se ha podido
    // grabar la configuración de etiquetas de clientes 1."
    if (!etiquetas::Graba_Valores(Fichero(tipo), textos))
        ui::MsgBox(QStringLiteral("No se ha podido grabar la %1.").arg(Titulo(tipo).left(1).toLower() + Titulo(tipo).mid(1)),
                   ui::vbExclamation, QStringLiteral("Atención"));
}

void FrmConfEtsBase::GrabaEtiqueta1() { Graba(1); }
void FrmConfEtsBase::GrabaEtiqueta2() { Graba(2); }

void FrmConfEtsBase::Acepta_Configuracion() {
    Graba(tipo_);
    Close();
}

void FrmConfEtsBase::Cancela_Configuracion() { Close(); }

// ------------------------------------------------------------------ preview

double FrmConfEtsBase::Milimetros(int linea) const {
    // A line out of range, or a flag line with no text box, gives 0 instead of a failure.
    const QLineEdit* e = linea >= 0 && linea < valores_.size() ? valores_[linea] : nullptr;
    // The detour through float rounds the value to single precision before the preview uses it.
    return e ? double(float(Basico::Val(e->text()))) : 0.0;
}

void FrmConfEtsBase::Redibuja_Etiqueta() {
    // The controls do not exist until Build has run, so there is nothing to draw before that.
    if (!picture1) return;
    // Visibility is set before the size is looked at, so ticking a flag takes effect even while
    // the label has no dimensions.
    cbarras->setVisible(check1->isChecked());
    pvp->setVisible(check2->isChecked());
    concepto->setVisible(check3->isChecked());
    auto mm = [&](int linea) { return Milimetros(linea); };
    const double ancho = mm(4), alto = mm(5);
    const double mayor = std::max(ancho, alto);
    if (!(mayor > 0)) return;   // no scale: the preview stays as it was
    // The longer side sets the scale, so both sides fit. The two factors differ because the area
    // is 3735 by 3015: a label of 100 x 40 mm gives h = 37.35 and v = 30.15 twips per mm and is
    // drawn 3735 x 1206, and a square label fills the whole area.
    const double h = 3735.0 / mayor, v = 3015.0 / mayor;
    // Rounds to whole twips first and then converts to pixels, the same way for each edge.
    auto lugar = [&](QWidget* w, double left, double top, double width, double height) {
        w->setGeometry(ui::twips(int(std::lround(left))), ui::twips(int(std::lround(top))),
                       ui::twips(int(std::lround(width))), ui::twips(int(std::lround(height))));
    };
    lugar(picture1, 0, 0, ancho * h, alto * v);
    // Positions are measured from the corner of the label, as the barcode is a child of picture1,
    // and use the same factors as the label itself.
    lugar(cbarras, mm(7) * h, mm(8) * v, mm(9) * h, mm(10) * v);
    // The two texts are only moved: they have a position in the layout but no size, so they keep
    // the one given in Build.
    pvp->move(ui::twips(int(std::lround(mm(12) * h))), ui::twips(int(std::lround(mm(13) * v))));
    concepto->move(ui::twips(int(std::lround(mm(15) * h))), ui::twips(int(std::lround(mm(16) * v))));
}

// ------------------------------------------------------------------ keys

bool FrmConfEtsBase::KeyPress(int key, Qt::KeyboardModifiers) {
    // The press only arms the key and reports it as handled; saving waits for the release in
    // KeyUp.
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmConfEtsBase::KeyUp(int key, Qt::KeyboardModifiers) {
    // Passes the save action along with Intro_Acepta, through which a derived editor decides
    // whether Enter saves as F6 does.
    return AcceptCancelOnRelease(key, [this] { Acepta_Configuracion(); }, Intro_Acepta());
}
