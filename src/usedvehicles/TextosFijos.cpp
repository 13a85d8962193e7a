/*
 * Keeps the texts of a document page between uses, dresses and sizes the boxes that show them, and
 * prints the document. Lee and Graba walk a list of Elemento against a plain file of lines; the
 * file holds no names, so both must get the same elements in the same order. The printing
 * functions share one printer object and depend on the font, units and position left by the call
 * before. Cabecera_Documento opens a document with Empieza, and Cuerpo_Documento prints the rest
 * and closes it with Termina.
 */
#include "usedvehicles/TextosFijos.h"

#include "common/Basico.h"
#include "common/Basico_Informes.h"
#include "common/Basico_Texto.h"
#include "common/MonedaActiva.h"
#include "common/frmCalendar.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "settings/frmMonedas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFrame>
#include <QTextDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

namespace textos_fijos {

namespace {

// A count or tick line: its numeric value to the nearest whole number,
// halves to the even one.
long Valor_Linea(const QString& linea) {
    const double v = std::nearbyint(Basico::Val(linea.trimmed()));
    if (v > 1e9) return 1000000000L;
    if (v < -1e9) return -1000000000L;
    return static_cast<long>(v);
}

// A null pointer or another kind of widget gives an empty text, so Lineas still writes a line for
// that element.
QString Texto_De(QWidget* caja) {
    if (auto* e = qobject_cast<QLineEdit*>(caja)) return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(caja)) return p->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(caja)) return c->currentText();
    return QString();
}

void Pon_Texto(QWidget* caja, const QString& texto) {
    if (auto* e = qobject_cast<QLineEdit*>(caja)) e->setText(texto);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(caja)) p->setPlainText(texto);
}

// Colours a box while it has the focus and runs the optional callbacks. The filter is a child of
// the box, so it is deleted with it and caja_ does not outlive its widget. Each callback runs
// before the colour is set, so a background set by the callback is overwritten.
class FiltroFoco : public QObject {
public:
    FiltroFoco(QWidget* caja, std::function<void()> entrar, std::function<void()> salir)
        : QObject(caja), caja_(caja), entrar_(std::move(entrar)), salir_(std::move(salir)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            if (entrar_) entrar_();
            // The colour is written blue, green, red: 0x80FFFF is full red and green with half
            // blue, a light yellow.
            Color_Fondo(caja_, 0x80FFFF);
        } else if (e->type() == QEvent::FocusOut) {
            if (salir_) salir_();
            Color_Fondo(caja_, 0xFFFFFF);
        }
        // false lets the event go on to the box; true would stop it from handling its own change
        // of focus.
        return false;
    }

private:
    QWidget* caja_;
    std::function<void()> entrar_, salir_;
};

print::PrinterObject& Impresora() { return print::Printer(); }

}  // namespace

// Returns false, with the boxes untouched, when the file is missing or cannot be read. A file that
// is too short still gives true: the boxes it reaches are filled and the rest keep their texts.
bool Lee(const QString& fichero, const QList<Elemento>& elementos) {
    const QString ruta = Basico::Ruta_Fichero(fichero);
    if (!QFileInfo(ruta).isFile()) return false;
    QStringList lineas;
    if (!files::ReadLines(ruta, lineas)) return false;
    int i = 0;
    for (const Elemento& e : elementos) {
        if (i >= lineas.size()) break;   // what the file does not give stays
        if (e.tipo == Elemento::Linea) {
            Pon_Texto(e.caja, lineas.at(i++));
        } else if (e.tipo == Elemento::Parrafo) {
            const long n = Valor_Linea(lineas.at(i++));
            // A count larger than the lines left ends the reading, since what follows can no
            // longer be matched to boxes. In a file of 5 lines with a count of 3 on the third, i
            // is 3 and 3 + 3 exceeds 5. A count of 0 or less passes and empties the box.
            if (n > 0 && i + n > lineas.size()) break;
            QStringList partes;
            for (long k = 0; k < n; ++k) partes << lineas.at(i++);
            Pon_Texto(e.caja, partes.join(QLatin1Char('\n')));
        } else {
            const long v = Valor_Linea(lineas.at(i++));
            auto* marca = qobject_cast<QCheckBox*>(e.caja);
            // The line has already been consumed here, so the elements after it stay in step with
            // the file. A value other than 0, 1 or 2 likewise leaves the tick as it was.
            if (!marca) continue;
            if (v == 0) marca->setCheckState(Qt::Unchecked);
            else if (v == 1) marca->setCheckState(Qt::Checked);
            else if (v == 2) {
                marca->setTristate(true);
                marca->setCheckState(Qt::PartiallyChecked);
            }
        }
    }
    return true;
}

// Writes what Lee reads, in the same order. A line "A", a paragraph "B" over "C" and a ticked box
// give four lines: A, the count 1, "B C" and the number 1. Each text is flattened with Una_Linea,
// since a break inside it would push every later element out of place.
QStringList Lineas(const QList<Elemento>& elementos) {
    QStringList lineas;
    for (const Elemento& e : elementos) {
        if (e.tipo == Elemento::Linea) {
            lineas << Una_Linea(Texto_De(e.caja));
        } else if (e.tipo == Elemento::Parrafo) {
            // A paragraph is saved as a count of 1 and a single line. Lee accepts larger counts,
            // but a paragraph read from three lines goes back as one.
            lineas << files::NumberItem(1) << Una_Linea(Texto_De(e.caja));
        } else {
            auto* marca = qobject_cast<QCheckBox*>(e.caja);
            const int estado = !marca ? 0 : marca->checkState() == Qt::Checked ? 1
                                        : marca->checkState() == Qt::PartiallyChecked ? 2 : 0;
            lineas << files::NumberItem(estado);
        }
    }
    return lineas;
}

// On failure it warns and returns false. The message tells the user that the document is printed
// all the same, so a caller should not give up the printing on false.
bool Graba(const QString& fichero, const QList<Elemento>& elementos) {
    if (files::WriteLines(Basico::Ruta_Fichero(fichero), Lineas(elementos))) return true;
    ui::MsgBox(QStringLiteral("No se han podido guardar los textos del documento en ") + fichero +
                   QStringLiteral(". El documento se imprime igualmente."),
               ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atención"));
    return false;
}

QString Una_Linea(const QString& texto) {
    QString t = texto;
    // The pair goes first: replaced one by one, its two characters would leave two spaces where
    // there was one break.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return t;
}

// Joins the lines with nothing between them, unlike Una_Linea: "A", break, "B" becomes "AB" here
// and "A B" there.
QString Sin_Saltos(const QString& texto) {
    QString t = texto;
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

// Leaves out the line of an empty value and adds no break at the end; four empty values give an
// empty text. The breaks matter later: Cuerpo_Documento prints this text with conSaltos set.
QString Texto_Vehiculo(const QString& marca, const QString& modelo, const QString& bastidor,
                       const QString& matricula) {
    QStringList lineas;
    if (!marca.isEmpty()) lineas << QStringLiteral("MARCA: ") + marca;
    if (!modelo.isEmpty()) lineas << QStringLiteral("MODELO: ") + modelo;
    if (!bastidor.isEmpty()) lineas << QStringLiteral("Nº DE BASTIDOR: ") + bastidor;
    if (!matricula.isEmpty()) lineas << QStringLiteral("MATRICULA: ") + matricula;
    return lineas.join(QLatin1Char('\n'));
}

// Each call adds a filter and replaces none. Caja and Caja_Parrafo already install one without
// callbacks, so a later call with callbacks leaves two filters on the box, both setting the same
// colours.
void Colorea_Foco(QWidget* caja, std::function<void()> alEntrar, std::function<void()> alSalir) {
    if (!caja) return;
    caja->installEventFilter(new FiltroFoco(caja, std::move(alEntrar), std::move(alSalir)));
}

QLineEdit* Caja(QWidget* padre, const QString& nombre, int left, int top, int width, int height,
               const QString& texto, int color, bool centrado, double puntos) {
    auto* caja = new QLineEdit(texto, padre);
    caja->setObjectName(nombre);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(puntos);
    f.setBold(true);
    caja->setFont(f);
    caja->setFrame(false);
    // A new line edit has its cursor at the end, so a text longer than the box would show its
    // tail; this brings its beginning into view.
    caja->setCursorPosition(0);
    if (centrado) caja->setAlignment(Qt::AlignCenter);
    Color_Texto(caja, color);
    Color_Fondo(caja, 0xFFFFFF);
    Colorea_Foco(caja);
    ui::Place(caja, left, top, width, height);
    return caja;
}

QPlainTextEdit* Caja_Parrafo(QWidget* padre, const QString& nombre, int left, int top, int width, int height,
                             const QString& texto, int color) {
    auto* caja = new QPlainTextEdit(texto, padre);
    caja->setObjectName(nombre);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    caja->setFont(f);
    // The bar shows only when the text runs past the box.
    caja->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    caja->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves to the next box instead of writing a tab character in the text.
    caja->setTabChangesFocus(true);
    Color_Texto(caja, color);
    Color_Fondo(caja, 0xFFFFFF);
    Colorea_Foco(caja);
    ui::Place(caja, left, top, width, height);
    // As many whole lines as the box holds, never a part of one at its foot.
    Alto_Lineas(caja, std::max(1, int((caja->height() - Borde_Parrafo(caja)) / QFontMetricsF(caja->font()).lineSpacing())));
    return caja;
}

// What the box spends on both sides around its text: two frame widths plus two document margins,
// rounded up. A frame of 1 and a margin of 4 give 10. It serves for the height and, in
// Lineas_Texto, for the width.
int Borde_Parrafo(const QPlainTextEdit* caja) {
    return 2 * caja->frameWidth() + int(std::ceil(2 * caja->document()->documentMargin()));
}

void Alto_Lineas(QPlainTextEdit* caja, int lineas) {
    // The lines follow the document's margin, one line spacing apart.
    const qreal linea = QFontMetricsF(caja->font()).lineSpacing();
    caja->resize(caja->width(), Borde_Parrafo(caja) + int(std::ceil(std::max(1, lineas) * linea)) + 1);
}

// Counts the lines the text takes once wrapped to the present width of the box, so the width must
// be set first. The trailing breaks are taken off, counted apart and added at the end: "A"
// followed by two breaks gives 1 + 2 = 3. An empty text is measured as a space and counts as one
// line.
int Lineas_Texto(const QPlainTextEdit* caja) {
    // A text ending in a line break has an empty line after it.
    QString texto = caja->toPlainText();
    int vacias = 0;
    for (; texto.endsWith(QLatin1Char('\n')); ++vacias) texto.chop(1);
    const int ancho = caja->width() - Borde_Parrafo(caja) - 2;
    const QFontMetricsF fm(caja->font());
    const QRectF r = fm.boundingRect(QRectF(0, 0, ancho, 1e6), Qt::TextWordWrap, texto.isEmpty() ? QStringLiteral(" ") : texto);
    return std::max(1, int(std::lround(r.height() / fm.lineSpacing()))) + vacias;
}

// Fits the box to its text without going under the minimum. Nothing here repeats it when the text
// or width changes, so it has to be called again then.
void Alto_Texto(QPlainTextEdit* caja, int minimo) {
    Alto_Lineas(caja, std::max(minimo, Lineas_Texto(caja)));
}

// Places a row and returns the y for the next one. With y 10, heights 20 and 30 and a gap of 5,
// the first control moves to 15, the second to 10, and 45 is returned. Null controls are skipped
// and the x of each is kept.
int Fila(int y, std::initializer_list<QWidget*> controles, int hueco) {
    // Each control centred on the row, so that texts and boxes read on one line.
    int alto = 0;
    for (QWidget* c : controles)
        if (c) alto = std::max(alto, c->height());
    for (QWidget* c : controles)
        if (c) c->move(c->x(), y + (alto - c->height()) / 2);
    return y + alto + hueco;
}

void Como_Dato(QWidget* caja) {
    // QLineEdit has its own frame switch because it is not a QFrame; QPlainTextEdit is one and
    // falls to the second branch.
    if (auto* e = qobject_cast<QLineEdit*>(caja)) e->setFrame(true);
    else if (auto* p = qobject_cast<QFrame*>(caja)) p->setFrameShape(QFrame::StyledPanel);
}

void Como_Texto(QPlainTextEdit* caja) {
    caja->setFrameShape(QFrame::NoFrame);
}

QWidget* Boton_Fecha(QWidget* padre, const QString& nombre, int left, int top, QLineEdit* fecha) {
    auto* boton = new QPushButton(QStringLiteral("..."), padre);
    boton->setObjectName(nombre);
    boton->setToolTip(QStringLiteral("Insertar Fecha"));
    // Keeps the button out of the Tab order, and a click on it does not take the focus from the
    // box being filled.
    boton->setFocusPolicy(Qt::NoFocus);
    ui::Place(boton, left, top, 300, 315);
    // The connection ends with the parent, but the date box is held by a bare pointer tested only
    // for null, so it must live as long as the button can be clicked.
    QObject::connect(boton, &QPushButton::clicked, padre, [fecha] {
        if (fecha) fecha->setText(frmCalendar().Devuelve_Fecha(fecha->text()));
    });
    return boton;
}

void Color_Texto(QWidget* caja, int bgr) {
    if (!caja) return;
    QPalette p = caja->palette();
    p.setColor(QPalette::Text, ui::VbColor(bgr));
    caja->setPalette(p);
}

void Pagina_Blanca(QWidget* superficie) {
    // Without this a child widget does not paint its own Window colour, and the white set below
    // would not show.
    superficie->setAutoFillBackground(true);
    QPalette fondo = superficie->palette();
    fondo.setColor(QPalette::Window, Qt::white);
    superficie->setPalette(fondo);
}

void Color_Fondo(QWidget* caja, int bgr) {
    if (!caja) return;
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, ui::VbColor(bgr));
    caja->setPalette(p);
}

// Turns the typed text into a number of copies, 0 meaning print nothing. With redondea 2.5 gives 2
// and 3.5 gives 4; without it 2.9 gives 2. The limit is tested on the double, before the cast to
// int, so a huge number cannot overflow. Going over the limit warns, while less than 1 returns 0
// silently.
int Copias(const QString& texto, bool redondea) {
    const double v = Basico::Val(texto);
    const double n = redondea ? std::nearbyint(v) : std::floor(v);
    if (!(n >= 1)) return 0;
    if (n > kMaxCopias) {
        ui::MsgBox(QStringLiteral("El número de impresiones no puede pasar de %1.").arg(kMaxCopias),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atención"));
        return 0;
    }
    return static_cast<int>(n);
}

QString Importe(const QString& texto) {
    const QString simbolo = QLatin1Char(' ') + Basico::Simbolo_Moneda1;
    double valor = 0;
    // Three outcomes: an empty amount stays empty, without the currency sign; a valid one is
    // rewritten by frmMonedas; anything else is kept as typed, trimmed, with the sign added.
    switch (Basico::Lee_Importe(texto, valor)) {
    case Basico::Lectura_Importe::Vacio: return QString();
    case Basico::Lectura_Importe::Valido: break;
    default: return texto.trimmed() + simbolo;
    }
    return frmMonedas().Importe_Escrito(valor) + simbolo;
}

// ---- The printout ----

void Empieza() {
    Impresora().SetScaleMode(print::vbCentimeters);
    Impresora().SetFontName(QStringLiteral("Courier New"));
    Impresora().SetFontItalic(false);
    Impresora().SetFontUnderline(false);
    Impresora().SetFontStrikethru(false);
}

void Fuente(double puntos, bool negrita) {
    Impresora().SetFontName(QStringLiteral("Courier New"));
    Impresora().SetFontSize(puntos);
    Impresora().SetFontBold(negrita);
}

// Prints lines holding one space, so the gap follows the font in force: the three lines above a
// title are 16 point lines because Fuente(16, true) comes first.
void Blancas(int n) {
    for (int i = 0; i < n; ++i) {
        Impresora().SetCurrentX(0);
        Impresora().Print(QStringLiteral(" "));
    }
}

// The margin is five characters of the current font and changes with its size. In Courier New at
// 12 points, ten characters to the inch, it is half an inch, 1.27 cm.
double Margen() { return Impresora().TextWidth(QStringLiteral("     ")); }

// Indents with the same five spaces that Margen measures, so a line printed here starts level with
// the paragraphs in the same font.
void Sangrado(const QString& texto) {
    Impresora().SetCurrentX(0);
    // One line inside the page: smaller, or cut at its edge.
    Basico::Imprime_Ajustado(QStringLiteral("     ") + texto, Impresora().ScaleWidth());
}

void Centrado(const QString& texto) { Basico::Imprime_Centrado(texto); }

// Prints justified text with the margin taken off both sides. Fuente must come first, as margin
// and width are measured in the current font. With conSaltos the line breaks are kept; without it
// they become spaces and the text runs on as one paragraph.
void Parrafo(const QString& texto, bool conSaltos) {
    const double x = Margen();
    const double ancho = Impresora().ScaleWidth() - 2 * x;
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), conSaltos ? QStringLiteral("\n") : QStringLiteral(" "));
    if (!conSaltos) t = Una_Linea(t);
    int lineas = 0;
    Basico::Imprime_Memo_Justificado(t, ancho, x, lineas);
    Impresora().SetCurrentX(0);
}

// Leaves the font at 12 points, not bold, for whatever the caller prints between the title and
// Cuerpo_Documento.
void Cabecera_Documento(const QString& titulo) {
    Empieza();
    Fuente(16, true);
    Blancas(3);
    Centrado(titulo);
    Fuente(12, false);
}

QString Lugar_Fecha(const QString& en, const QString& ciudad, const QString& a, const QString& fecha) {
    return en + QLatin1Char(' ') + ciudad + QLatin1Char(' ') + a + QLatin1Char(' ') + fecha;
}

// Needs the units and font set by Cabecera_Documento. The order of Fuente and Blancas matters,
// since each gap takes the height of the font then in force. It ends the print job itself, so
// anything else for the same document must be printed before this call.
void Cuerpo_Documento(const QString& encabezado, const QString& introduccion, const QString& vehiculo,
                      const QStringList& parrafos, const QString& firma) {
    Blancas();
    Fuente(14, true);
    Centrado(encabezado);
    Blancas();
    Fuente(12, false);
    Parrafo(introduccion);
    Blancas();
    Fuente(12, true);
    Parrafo(vehiculo, true);
    Blancas();
    Fuente(12, false);
    for (int i = 0; i < parrafos.size(); ++i) {
        // Gaps go between paragraphs only; the space before the signature is added after the loop,
        // so an empty list still keeps it.
        if (i > 0) Blancas();
        Parrafo(parrafos.at(i));
    }
    Blancas(3);
    Sangrado(firma);
    Termina();
}

// The document is ended first, and then the unit goes back from the centimetres of Empieza to
// twips, so later users of the shared printer do not inherit them.
void Termina() {
    Impresora().EndDoc();
    Impresora().SetScaleMode(print::vbTwips);
}

// Gives the focus to the first box that is blank or still shows the notice, or else to the first
// that can be filled; with neither, the focus stays where it is. The walk follows the Tab order
// and stops at the first blank box or on coming round to the page.
void Foco_Primera_A_Rellenar(QWidget* pagina, const QString& aviso) {
    if (!pagina) return;
    QWidget* primera = nullptr;
    QWidget* vacia = nullptr;
    for (QWidget* w = pagina->nextInFocusChain(); w && w != pagina && !vacia; w = w->nextInFocusChain()) {
        // The focus chain runs through the whole window, so widgets outside the page must be
        // filtered out. isVisibleTo asks whether the box would show once the page does, which also
        // works before the page is on screen.
        if (!pagina->isAncestorOf(w) || !w->isVisibleTo(pagina) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // Boxes are left out by the start of their object name, so the name given when a box is
        // created decides whether it can receive this focus.
        if (w->objectName().startsWith(QLatin1String("txtFijo"))) continue;
        QString texto;
        if (auto* e = qobject_cast<QLineEdit*>(w)) texto = e->text();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) texto = m->toPlainText();
        else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) texto = c->currentText();
        else continue;
        if (!primera) primera = w;
        // Line breaks are removed before comparing, so a notice split over several lines in its
        // box still matches.
        if (texto.trimmed().isEmpty() || Sin_Saltos(texto).trimmed() == aviso) vacia = w;
    }
    if (QWidget* w = vacia ? vacia : primera) w->setFocus(Qt::OtherFocusReason);
}

}  // namespace textos_fijos
