/*
 * Prints the sheet of one vehicle from what the used-vehicle record window shows, limited to the
 * items ticked here. Entrar loads the ticks and shows the window; Imprime saves them, prints
 * through Imprime_Ficha and closes. One index from 0 to 16 ties together the kFicha table, the
 * tick boxes and the lines of the settings file: 0 is the photo, 1 to 15 are rows of label and
 * value, 16 is the extras list. Drawing works in centimetres on a shared printer object, whose
 * font and CurrentY pass from one step to the next.
 */
#include "usedvehicles/frmImpVehiculo.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/Basico_Texto.h"
#include "platform/files/TextFile.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "printlayout/frmConfImp.h"
#include "usedvehicles/TextosFijos.h"
#include "usedvehicles/frmVehiculos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

GARVENDO_FORM_IMPL(FrmImpVehiculo, frmImpVehiculo)

const QString FrmImpVehiculo::kFichero = QStringLiteral("ConfImpVehi.ini");

namespace frmimpvehiculo_cpp {

struct Caracteristica {
    const char* caption;
    const char* etiqueta;   // printed label
    const char* control;    // control of the record window
};
// Order matters: the settings file stores one tick per position, and Imprime_Ficha treats 0 and 16
// apart. An entry put in the middle would shift the ticks already saved.
const Caracteristica kFicha[FrmImpVehiculo::kCaracteristicas] = {
    {"&Fotografía", "", "Image1"},
    {"&Código", "Referencia: ", "txtReferencia"},
    {"&Matrícula", "Matrícula: ", "txtMatricula"},
    {"&Chasis", "Chasis: ", "txtChasis"},
    {"&Marca", "Marca: ", "cmbMarca"},
    {"&Modelo", "Modelo: ", "cmbModelo"},
    {"&Tipo", "Tipo: ", "cmbTipo"},
    {"&Estado", "Estado: ", "cmbEstado"},
    {"&Carrocería", "Carrocería: ", "cmbCarroceria"},
    {"&Cilindrada", "Cilindrada: ", "cmbCilindrada"},
    {"&Potencia", "Potencia: ", "cmbPotencia"},
    {"&Combustible", "Combustible: ", "cmbCombustible"},
    {"&Año", "Año: ", "cmbAno"},
    {"&Color", "Color: ", "txtColor"},
    {"&Kilómetros", "Kilómetros: ", "txtKms"},
    {"&Precio", "Precio: ", "txtPrecio"},
    {"&Extras", "", "lstExtras"},
};

// A tick line: its value to the nearest whole number, halves to the even one.
long ValorMarca(const QString& linea) {
    // "0.5" gives 0, while "1.5" and "2.5" both give 2.
    const double v = std::nearbyint(Basico::Val(linea.trimmed()));
    // A number too large for the cast becomes 1000, which is none of the tick values 0, 1 and 2,
    // so Lee_Caracteristicas leaves that box as it is.
    return std::fabs(v) > 1e9 ? 1000 : static_cast<long>(v);
}

// A text as the lines it takes within `ancho`, wrapped at blanks.
QStringList ImpVehiculoTrozos(const QString& texto, double ancho) {
    // Widths are measured in the printer's current font, so the caller must set size and weight
    // first.
    print::PrinterObject& p = print::Printer();
    QStringList out;
    QString linea;
    for (const QString& palabra : texto.split(QLatin1Char(' '))) {
        const QString junto = linea.isEmpty() ? palabra : linea + QLatin1Char(' ') + palabra;
        if (p.TextWidth(junto) <= ancho) {
            linea = junto;
            continue;
        }
        if (!linea.isEmpty()) out << linea;
        linea = palabra;
        // A word wider than the line is cut by characters, at least one per piece, so the loop
        // ends even when a single character does not fit. With room for ten characters of equal
        // width, "Aire acondicionado" gives "Aire", "acondicion" and "ado".
        while (linea.size() > 1 && p.TextWidth(linea) > ancho) {
            int n = 1;
            while (n < linea.size() && p.TextWidth(linea.left(n + 1)) <= ancho) ++n;
            out << linea.left(n);
            linea.remove(0, n);
        }
    }
    out << linea;
    return out;
}

}  // namespace frmimpvehiculo_cpp

using namespace frmimpvehiculo_cpp;

FrmImpVehiculo::FrmImpVehiculo() : ui::Form(QStringLiteral("frmImpVehiculo"), true) {}

void FrmImpVehiculo::Build(QWidget* top) {
    SetCaption(QStringLiteral("Impresión vehículo"));
    SetClientSize(5400, 4800);
    auto* Label1 = new QLabel(QStringLiteral("Selección de las características a imprimir:"), top);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont negrita = Label1->font();
    negrita.setBold(true);
    Label1->setFont(negrita);
    ui::Place(Label1, 240, 120, 5000, 285);
    for (int i = 0; i < kCaracteristicas; ++i) {
        chCaracteristica[i] = new QCheckBox(QString::fromUtf8(kFicha[i].caption), top);
        chCaracteristica[i]->setObjectName(QStringLiteral("chCaracteristica(%1)").arg(i));
        chCaracteristica[i]->setChecked(true);
        // Nine boxes on the left and eight on the right: i = 9 goes to column 1, row 0, at 2880,
        // 480.
        const int columna = i < 9 ? 0 : 1;
        const int fila = i < 9 ? i : i - 9;
        ui::Place(chCaracteristica[i], 360 + columna * 2520, 480 + fila * 330, 2400, 300);
    }
    Command26 = new QPushButton(QStringLiteral("Imprimir"), top);
    Command26->setObjectName(QStringLiteral("Command26"));
    Command26->setFocusPolicy(Qt::NoFocus);
    ui::Place(Command26, 1080, 3960, 1575, 555);
    Command7 = new QPushButton(QStringLiteral("Salir (Esc)"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setFocusPolicy(Qt::NoFocus);
    ui::Place(Command7, 2760, 3960, 1575, 555);
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
}

void FrmImpVehiculo::Unload() {
    // The reference is needed to null the array's own slots. Marcada tests these pointers, and
    // Imprime tests Command26, before using the window.
    for (auto*& c : chCaracteristica) c = nullptr;
    Command26 = Command7 = nullptr;
}

bool FrmImpVehiculo::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool FrmImpVehiculo::KeyUp(int key, Qt::KeyboardModifiers) {
    // Unlike the press, which is recorded for every key, the release is looked up for Esc alone.
    if (key != Qt::Key_Escape || !ReleaseArmedKey(key)) return false;
    Close();
    return true;
}

void FrmImpVehiculo::Entrar() {
    Widget();
    Lee_Caracteristicas();
    Basico::Centra_Formulario(*this);
    Show();
}

// All boxes are ticked first, so an unreadable file or a value other than 0, 1 and 2 leaves them
// ticked. A file with just the lines "1" and "0" ticks the photo and clears the other sixteen,
// because its last line is reused.
void FrmImpVehiculo::Lee_Caracteristicas() {
    if (!Widget()) return;
    for (QCheckBox* c : chCaracteristica) {
        // Drops a third state left by an earlier reading, so clicks go between ticked and clear
        // again.
        c->setTristate(false);
        c->setChecked(true);
    }
    const QString ruta = Basico::Ruta_Fichero(kFichero);
    QStringList lineas;
    if (!QFileInfo(ruta).isFile() || !files::ReadLines(ruta, lineas)) return;
    // Past the end of the file the last line read goes on counting (none:
    // every box clear).
    QString linea;
    for (int i = 0; i < kCaracteristicas; ++i) {
        if (i < lineas.size()) linea = lineas.at(i);
        const long v = ValorMarca(linea);
        if (v == 0) chCaracteristica[i]->setCheckState(Qt::Unchecked);
        else if (v == 1) chCaracteristica[i]->setCheckState(Qt::Checked);
        else if (v == 2) {
            chCaracteristica[i]->setTristate(true);
            chCaracteristica[i]->setCheckState(Qt::PartiallyChecked);
        }
    }
}

// Writes 1 for ticked, 2 for half ticked and 0 for clear, in index order, the same codes
// Lee_Caracteristicas reads. Imprime does not use the result, so a failed save does not stop the
// sheet.
bool FrmImpVehiculo::Graba_Caracteristicas() {
    QStringList lineas;
    for (QCheckBox* c : chCaracteristica)
        lineas << files::NumberItem(c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? 2 : 0);
    if (files::WriteLines(Basico::Ruta_Fichero(kFichero), lineas)) return true;
    ui::MsgBox(QStringLiteral("No se han podido guardar las características elegidas en ") + kFichero +
                   QStringLiteral(". La ficha se imprime igualmente."),
               ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atención"));
    return false;
}

// The text comes from the screen, so edits not yet saved are printed too. A control of another
// kind gives "", as qobject_cast returns null for it.
QString FrmImpVehiculo::Dato_Registro(const QString& control) {
    if (!frmVehiculos().IsLoaded()) return QString();
    QWidget* w = frmVehiculos().Ctl<QWidget>(control);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    return QString();
}

// A half-ticked box counts as not ticked: its 2 is kept in the file, but the item is not printed.
bool FrmImpVehiculo::Marcada(int i) const {
    return chCaracteristica[i] && chCaracteristica[i]->checkState() == Qt::Checked;
}

void FrmImpVehiculo::Imprime() {
    if (!Command26) return;
    Graba_Caracteristicas();
    print::Fija_Impresora();
    {
        // The inner block ends the wait cursor before the window closes.
        ui::WaitCursor espera;
        Imprime_Ficha();
    }
    Close();
}

void FrmImpVehiculo::Imprime_Ficha() {
    print::PrinterObject& p = print::Printer();
    p.SetFontName(QStringLiteral("Arial"));
    p.SetFontSize(10);
    p.SetFontBold(false);
    p.SetFontItalic(false);
    p.SetScaleMode(print::vbCentimeters);
    p.SetCurrentX(0);
    p.SetCurrentY(0);

    // Heading: the workshop (its name bold, then its address lines) on the
    // left, the sheet's title on the right, a rule under both; a sheet with
    // nothing ticked stays blank.
    bool alguna = false;
    for (int i = 0; i < kCaracteristicas; ++i) alguna = alguna || Marcada(i);
    if (alguna) {
        const QString titulo = QStringLiteral("Ficha del vehículo");
        p.SetFontSize(16);
        p.SetFontBold(true);
        const double anchoTitulo = p.TextWidth(titulo);
        const double hTitulo = p.TextHeight(titulo);
        p.SetCurrentX(std::max(0.0, p.ScaleWidth() - 0.8 - anchoTitulo));
        p.SetCurrentY(0);
        p.Print(titulo);
        // The workshop gets the width left of the title, less a gap. On a 21 cm page with a 6 cm
        // title, the title starts at 14.2 and 12.6 remains here; from 0.8 the lines end by 13.4.
        // The minimum of 2 leaves room to wrap on narrow paper.
        const double anchoEmpresa = std::max(2.0, p.ScaleWidth() - 0.8 - anchoTitulo - 1.6);
        p.SetCurrentY(0);
        bool primera = true;
        for (const QString& linea : frmConfImp().Lineas_Empresa(QStringLiteral("Fact"))) {
            if (linea.trimmed().isEmpty()) continue;
            p.SetFontSize(primera ? 12 : 9);
            p.SetFontBold(primera);
            for (const QString& t : ImpVehiculoTrozos(linea.trimmed(), anchoEmpresa)) {
                p.SetCurrentX(0.8);
                p.Print(t);
            }
            // Cleared just after a line that was printed, so blank lines at the start do not use
            // up the bold style of the name.
            primera = false;
        }
        // The rule goes under whichever reaches lower, the last workshop line or the title.
        const double bajo = std::max(p.CurrentY(), hTitulo) + 0.3;
        p.Line(0.8, bajo, p.ScaleWidth() - 0.8, bajo);
        p.SetFontSize(10);
        p.SetFontBold(false);
        p.SetCurrentX(0);
        p.SetCurrentY(bajo + 0.2);
    }

    // The photo as the record shows it: the picture of its file, in the
    // proportions of its box on screen.
    QImage foto;
    double anchoFoto = 0, altoFoto = 0;
    if (frmVehiculos().IsLoaded()) {
        auto* marco = frmVehiculos().Ctl<QFrame>(QStringLiteral("pctFoto"));
        auto* imagen = frmVehiculos().Ctl<QLabel>(QStringLiteral("Image1"));
        auto* ruta = frmVehiculos().Ctl<QLabel>(QStringLiteral("lblRuta"));
        // isHidden looks at the label's own state; isVisible would also be false when just the
        // window around it is out of sight.
        if (imagen && !imagen->isHidden()) {
            anchoFoto = imagen->width();
            altoFoto = imagen->height();
            // The file comes first, turned as its orientation data says; the pixmap on screen
            // serves when the file cannot be read.
            QImageReader lector(Basico::Ruta_Fichero(ruta ? ruta->text() : QString()));
            lector.setAutoTransform(true);
            foto = lector.read();
            if (foto.isNull()) foto = imagen->pixmap().toImage();
        } else if (marco) {
            anchoFoto = marco->width();
            altoFoto = marco->height();
        }
    }
    const double w = (p.ScaleWidth() - 4) / 2;
    const double h = p.ScaleHeight() / 4;
    const double y0 = p.CurrentY();
    // The smaller ratio fits the box inside w by h and keeps its proportions. On a 21 by 29.7 page
    // w is 8.5 and h is 7.425; a box of 200 by 150 gives s = 0.0425, so the photo takes 8.5 by
    // 6.375.
    double s = anchoFoto > 0 ? w / anchoFoto : 0;
    if (altoFoto > 0 && h / altoFoto < s) s = h / altoFoto;
    const double pw = s * anchoFoto, ph = s * altoFoto;
    double bajoFoto = y0;
    // No picture, no frame: an empty box says nothing on the sheet.
    if (Marcada(0) && !foto.isNull()) {
        p.Box(0.8, y0 + 0.8, 1.4 + pw, y0 + 1.4 + ph);
        p.SetCurrentY(y0 + 1);
        if (!foto.isNull() && pw > 0 && ph > 0) p.PaintPicture(foto, 1, y0 + 1, pw, ph);
        // Back to the photo's top, so the data rows start level with it.
        p.SetCurrentY(y0 + 1);
        bajoFoto = y0 + 1.4 + ph;
    }

    // Beside the photo, or from the left when there is none.
    const double x = !foto.isNull() && Marcada(0) ? w + 3 : 1;
    // Entries 0 and 16 are left out: the photo is already drawn and the extras follow below the
    // rows.
    for (int i = 1; i <= 15; ++i)
        if (Marcada(i)) {
            QString valor = Dato_Registro(QLatin1String(kFicha[i].control));
            // The price as every printed amount shows it ("12.000,00 €", as
            // the contract prints it).
            double importe = 0;
            // Lee_Importe only decides whether the text is a valid amount; if not, the price is
            // printed as it stands in the record.
            if (QLatin1String(kFicha[i].control) == QLatin1String("txtPrecio") &&
                Basico::Lee_Importe(valor, importe) == Basico::Lectura_Importe::Valido)
                valor = textos_fijos::Importe(valor);
            Basico::Imprime_Etiqueta_Valor(QString::fromUtf8(kFicha[i].etiqueta), valor, x, p.CurrentY());
        }

    if (Marcada(16)) {
        // The extras begin below the photo's frame when it reaches lower.
        if (p.CurrentY() < bajoFoto) p.SetCurrentY(bajoFoto);
        Imprime_Extras();
    }
    p.EndDoc();
    // Printer() hands out a shared object, so the mode must not stay in centimetres for whatever
    // prints next.
    p.SetScaleMode(print::vbTwips);
}

void FrmImpVehiculo::Imprime_Extras() {
    print::PrinterObject& p = print::Printer();
    QStringList extras;
    // With the record closed the list stays empty, and the heading is printed alone.
    if (frmVehiculos().IsLoaded())
        if (auto* lista = frmVehiculos().Ctl<QListWidget>(QStringLiteral("lstExtras")))
            for (int i = 0; i < lista->count(); ++i) extras << lista->item(i)->text();
    p.SetCurrentX(0);
    p.Print();
    p.SetFontBold(true);
    p.SetCurrentX(1);
    p.Print(QStringLiteral("EXTRAS:"));
    p.Print();
    p.SetFontBold(false);
    // Two columns; each extra whole, wrapped at blanks inside its column,
    // and the next pair below the longer of the two.
    double yPar = p.CurrentY(), bajoPar = p.CurrentY();
    for (int i = 0; i < extras.size(); ++i) {
        double x = 0, ancho = 0;
        // On a 21 cm page the left column runs from 1 to 10 and the right one from 11.5 to 20.
        if (i % 2 == 0) {
            yPar = bajoPar;
            x = 1;
            ancho = p.ScaleWidth() / 2 - 1.5;   // half a centimetre before the second column
        } else {
            x = p.ScaleWidth() / 2 + 1;
            ancho = p.ScaleWidth() / 2 - 2;
        }
        const QStringList lineas = ImpVehiculoTrozos(extras.at(i), ancho);
        // A pair that does not fit goes to a new page, two columns as before.
        if (i % 2 == 0 && yPar + lineas.size() * p.TextHeight() > p.ScaleHeight() && yPar > 0) {
            // Tested at the left extra alone, so no new page is started between the two of a pair.
            // The yPar > 0 condition avoids a blank page: an extra taller than the page gains
            // nothing by moving when it is already at the top.
            p.NewPage();
            yPar = bajoPar = 0;
        }
        // Set for both extras, so the right one starts level with the left one.
        p.SetCurrentY(yPar);
        for (const QString& l : lineas) {
            p.SetCurrentX(x);
            p.Print(l);
        }
        bajoPar = std::max(bajoPar, p.CurrentY());
    }
    p.SetCurrentY(bajoPar);
}
