#include "common/Basico_Texto.h"

#include <algorithm>

#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>

#include "common/Basico_Controles.h"
#include "platform/print/Printer.h"

namespace Basico {

namespace {

print::PrinterObject& TxtPrinter() { return print::Printer(); }

double TxtPrinterWidth(const QString& t) { return TxtPrinter().TextWidth(t); }

// One printed line of a wrapped text, and whether a paragraph ends with it
// (a line feed or the end of the text): such a line is never spread.
struct TxtLine {
    QString text;
    bool paragraphEnd = false;
};

// The one line-breaking rule of every printed text: a line takes words
// while it is not wider than the width; a paragraph that fits stands as it
// was typed, its blanks kept. A word wider than the width stands on a line
// of its own, or with `breakWords` is broken where it reaches the width.
// CR is dropped. With `trimEnd` the blanks and line feeds after the last
// word make no line of their own.
QList<TxtLine> TxtSplit(const QString& texto, double ancho, const Medida& mide, bool breakWords, bool trimEnd) {
    QList<TxtLine> out;
    QString t = texto;
    t.remove(u'\r');
    if (trimEnd)
        while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    for (const QString& parrafo : t.split(u'\n')) {
        if (mide(parrafo) <= ancho) {
            out.append({parrafo, true});
            continue;
        }
        QString linea;
        for (QString palabra : parrafo.split(u' ', Qt::SkipEmptyParts)) {
            const QString probada = linea.isEmpty() ? palabra : linea + u' ' + palabra;
            if (!linea.isEmpty() && mide(probada) <= ancho) {
                linea = probada;
                continue;
            }
            if (!linea.isEmpty()) out.append({linea, false});
            while (breakWords && palabra.size() > 1 && mide(palabra) > ancho) {
                qsizetype n = palabra.size() - 1;
                while (n > 1 && mide(palabra.left(n)) > ancho) --n;
                out.append({palabra.left(n), false});
                palabra = palabra.mid(n);
            }
            linea = palabra;
        }
        out.append({linea, true});
    }
    return out;
}

// The printers of long texts: every line from x, one under another, no
// more than `maximo` of them when that is above 0.
void TxtPrintWrapped(const QString& texto, double ancho, double x, int& lineas, bool justified,
                     bool breakWords = false, int maximo = 0) {
    QList<TxtLine> lines = TxtSplit(texto, ancho, TxtPrinterWidth, breakWords, false);
    if (maximo > 0 && lines.size() > maximo) lines.resize(maximo);
    lineas = int(lines.size());
    for (const TxtLine& l : lines) {
        TxtPrinter().SetCurrentX(x);
        if (justified && !l.paragraphEnd)
            Imprime_Linea_Justificada(l.text, ancho);
        else
            TxtPrinter().Print(l.text);
    }
    TxtPrinter().SetCurrentX(x);
}

}  // namespace

void Imprime_Memo(const QString& texto, double ancho, double x, int& lineas) {
    TxtPrintWrapped(texto, ancho, x, lineas, false);
}

void Imprime_Memo_Justificado(const QString& texto, double ancho, double x, int& lineas) {
    TxtPrintWrapped(texto, ancho, x, lineas, true);
}

void Imprime_Memo_Justificado(const QString& texto, double ancho, double x, int& lineas, int maximo) {
    TxtPrintWrapped(texto, ancho, x, lineas, true, true, maximo);
}

void Imprime_Linea_Justificada(const QString& linea, double ancho) {
    const QStringList words = linea.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        TxtPrinter().Print(QString());
        return;
    }
    if (words.size() == 1) {
        TxtPrinter().Print(words.first());
        return;
    }
    const int gaps = int(words.size()) - 1;
    // A line that would open gaps of more than three blanks stays as it is.
    if (ancho - TxtPrinter().TextWidth(words.join(u' ')) > 2 * gaps * TxtPrinter().TextWidth(QStringLiteral(" "))) {
        TxtPrinter().Print(words.join(u' '));
        return;
    }
    auto build = [&](int narrow, int wide) {
        QString out = words.first();
        for (int g = 0; g < gaps; ++g) {
            out += QString(g < wide ? narrow + 1 : narrow, u' ');
            out += words.at(g + 1);
        }
        return out;
    };
    // Candidates widen one gap more each time, from the left; once every gap
    // is wide, the wide size becomes the narrow one and widening starts over.
    // A gap as wide as the whole width ends the search (also when a blank
    // has no width at all, through the cap on the gap size).
    // The widest candidate that still fits is printed: a line never reaches
    // past its width into what stands beside it.
    int narrow = 1, wide = 0;
    QString candidate = build(narrow, wide);
    constexpr int kMaxGap = 2000;
    while (TxtPrinter().TextWidth(candidate) < ancho) {
        if (TxtPrinter().TextWidth(QString(narrow + 1, u' ')) >= ancho || narrow >= kMaxGap) break;
        int n = narrow, w = wide;
        if (++w > gaps) {
            ++n;
            w = 1;
        }
        const QString next = build(n, w);
        if (TxtPrinter().TextWidth(next) > ancho) break;
        narrow = n;
        wide = w;
        candidate = next;
    }
    TxtPrinter().Print(candidate);
}

int Cuenta_Lineas_Memo(const QString& texto, double ancho, double x) {
    TxtPrinter().SetCurrentX(x);
    return int(TxtSplit(texto, ancho, TxtPrinterWidth, false, false).size());
}

QString Inicio_En_Lineas(const QString& texto, double ancho, int lineas) {
    if (lineas < 1) return QString();
    if (Cuenta_Lineas_Memo(texto, ancho, TxtPrinter().CurrentX()) <= lineas) return texto;
    // The count grows with the length of the start: the longest start that
    // still fits is found by halving.
    const double x = TxtPrinter().CurrentX();
    qsizetype bajo = 0, alto = texto.size();
    while (bajo < alto) {
        const qsizetype medio = (bajo + alto + 1) / 2;
        if (Cuenta_Lineas_Memo(texto.left(medio), ancho, x) <= lineas)
            bajo = medio;
        else
            alto = medio - 1;
    }
    // Ends after a whole word: a word is cut only when it is the first.
    if (bajo < texto.size() && !texto.at(bajo).isSpace()) {
        qsizetype blanco = bajo;
        while (blanco > 0 && !texto.at(blanco - 1).isSpace()) --blanco;
        if (blanco > 0) bajo = blanco;
    }
    return texto.left(bajo);
}

bool Es_Cifra(const QString& texto) {
    static const QRegularExpression re(QStringLiteral(
        "^[\\p{Sc}%]?\\s?[+-]?(\\d[\\d.,]*|[.,]\\d+)([eE][+-]?\\d+)?\\s?[\\p{Sc}%]?$"));
    const QString t = texto.trimmed();
    return !t.isEmpty() && re.match(t).hasMatch();
}

bool Reduce_Hasta_Que_Quepa(const std::function<bool()>& cabe, double minimo) {
    print::PrinterObject& p = TxtPrinter();
    while (!cabe()) {
        if (p.FontSize() <= minimo) return false;
        p.SetFontSize(std::max(minimo, p.FontSize() - 0.5));
    }
    return true;
}

QString Ajusta_Sin_Reducir(const QString& texto, double ancho, const Medida& mide) {
    if (mide(texto) <= ancho) return texto;
    if (Es_Cifra(texto)) return kSinSitio;
    QString t = texto;
    return Recorta_Texto(t, std::max(0.0, ancho), mide);
}

QString Ajusta_A_Ancho(const QString& texto, double ancho, double minimo) {
    print::PrinterObject& p = TxtPrinter();
    if (Reduce_Hasta_Que_Quepa([&] { return p.TextWidth(texto) <= ancho; }, minimo)) return texto;
    return Ajusta_Sin_Reducir(texto, ancho, TxtPrinterWidth);
}

QStringList Parte_En_Lineas(const QString& texto, double ancho, bool partirPalabras) {
    return Parte_En_Lineas(texto, ancho, TxtPrinterWidth, partirPalabras);
}

QStringList Parte_En_Lineas(const QString& texto, double ancho, const Medida& mide, bool partirPalabras) {
    QStringList lineas;
    for (const TxtLine& l : TxtSplit(texto, ancho, mide, partirPalabras, true)) lineas << l.text;
    return lineas;
}

void Imprime_Ajustado(const QString& texto, double ancho) {
    print::PrinterObject& p = TxtPrinter();
    if (p.TextWidth(texto) <= ancho) {
        p.Print(texto);
        return;
    }
    const double antes = p.FontSize();
    const double y = p.CurrentY();
    const double alto = p.TextHeight(QStringLiteral("A"));
    p.Print(Ajusta_A_Ancho(texto, ancho));
    p.SetFontSize(antes);
    p.SetCurrentY(y + alto);
}

QString Recorta_Texto(QString& texto, double ancho) { return Recorta_Texto(texto, ancho, TxtPrinterWidth); }

QString Recorta_Texto(QString& texto, double ancho, const Medida& mide) {
    while (!texto.isEmpty() && mide(texto) > ancho) texto.chop(1);
    return texto;
}

QString Ajusta_Texto(QString& texto, double ancho, int izquierda) {
    if (TxtPrinter().TextWidth(texto) > ancho) return Recorta_Texto(texto, ancho);
    double width = TxtPrinter().TextWidth(texto);
    while (width < ancho) {
        if (izquierda != 0)
            texto.prepend(u' ');
        else
            texto.append(u' ');
        const double wider = TxtPrinter().TextWidth(texto);
        if (wider <= width) break;   // a blank that takes no room: stop
        width = wider;
    }
    return texto;
}

void Fija_Fuente_Impresora(const Fuente& fuente) {
    TxtPrinter().SetFontBold(fuente.Negrita);
    TxtPrinter().SetFontItalic(fuente.Cursiva);
    TxtPrinter().SetFontName(fuente.Nombre);
    TxtPrinter().SetFontSize(fuente.Tamano);
    TxtPrinter().SetFontUnderline(fuente.Subrayada);
}

void Selecciona_Fuente(QComboBox* lista, const Fuente& fuente) {
    if (!lista) return;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->itemText(i) == fuente.Nombre) lista->setCurrentIndex(i);
}

int Agrega_Fuente_Enumerada(QComboBox* lista, const QString& nombre) {
    if (lista) lista->addItem(nombre);
    return 1;
}

}  // namespace Basico
