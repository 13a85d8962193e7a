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

enum class TxtWrap { Plain, Justified };

// The wrapping shared by the two printers: a word goes to the next line when
// it would reach the width.
void TxtPrintWrapped(const QString& texto, double ancho, double x, int& lineas, TxtWrap mode) {
    const QString t = texto + u' ';
    lineas = 1;
    QString word, line;
    double used = 0;
    TxtPrinter().SetCurrentX(x);
    for (const QChar ch : t) {
        if (ch == u'\n') {
            line += word;
            TxtPrinter().SetCurrentX(x);
            TxtPrinter().Print(line);   // a paragraph's last line is never spread
            line.clear();
            word.clear();
            ++lineas;
            used = 0;
        } else if (ch == u' ') {
            if (!word.isEmpty() && TxtPrinter().TextWidth(word) + used >= ancho) {
                TxtPrinter().SetCurrentX(x);
                if (mode == TxtWrap::Justified)
                    Imprime_Linea_Justificada(line, ancho);
                else
                    TxtPrinter().Print(line);
                line.clear();
                ++lineas;
                used = 0;
            }
            line += word + u' ';
            used += TxtPrinter().TextWidth(word + u' ');
            word.clear();
        } else if (ch != u'\r') {
            word += ch;
        }
    }
    TxtPrinter().SetCurrentX(x);
    TxtPrinter().Print(line);
}

}  // namespace

void Imprime_Memo(const QString& texto, double ancho, double x, int& lineas) {
    TxtPrintWrapped(texto, ancho, x, lineas, TxtWrap::Plain);
}

void Imprime_Memo_Justificado(const QString& texto, double ancho, double x, int& lineas) {
    TxtPrintWrapped(texto, ancho, x, lineas, TxtWrap::Justified);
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
    const QString t = texto + u' ';
    int lineas = 1;
    QString word;
    double used = 0;
    TxtPrinter().SetCurrentX(x);
    for (const QChar ch : t) {
        if (ch == u'\n') {
            word.clear();
            ++lineas;
            used = 0;
        } else if (ch == u' ') {
            const double w = TxtPrinter().TextWidth(word + u' ');
            if (w + used >= ancho) {
                ++lineas;
                used = 0;
            }
            used += w;
            word.clear();
        } else {
            word += ch;   // CR too: it is measured with the word
        }
    }
    return lineas;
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

QString Ajusta_A_Ancho(const QString& texto, double ancho, double minimo) {
    print::PrinterObject& p = TxtPrinter();
    if (Reduce_Hasta_Que_Quepa([&] { return p.TextWidth(texto) <= ancho; }, minimo)) return texto;
    if (Es_Cifra(texto)) return kSinSitio;
    QString t = texto;
    return Recorta_Texto(t, std::max(0.0, ancho));
}

QStringList Parte_En_Lineas(const QString& texto, double ancho, bool partirPalabras) {
    QStringList lineas;
    QString t = texto;
    t.remove(u'\r');
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    for (const QString& parrafo : t.split(u'\n')) {
        QString linea;
        for (QString palabra : parrafo.split(u' ', Qt::SkipEmptyParts)) {
            const QString probada = linea.isEmpty() ? palabra : linea + u' ' + palabra;
            if (!linea.isEmpty() && TxtPrinter().TextWidth(probada) <= ancho) {
                linea = probada;
                continue;
            }
            if (!linea.isEmpty()) lineas << linea;
            while (partirPalabras && palabra.size() > 1 && TxtPrinter().TextWidth(palabra) > ancho) {
                qsizetype n = palabra.size() - 1;
                while (n > 1 && TxtPrinter().TextWidth(palabra.left(n)) > ancho) --n;
                lineas << palabra.left(n);
                palabra = palabra.mid(n);
            }
            linea = palabra;
        }
        lineas << linea;
    }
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

QString Recorta_Texto(QString& texto, double ancho) {
    while (!texto.isEmpty() && TxtPrinter().TextWidth(texto) > ancho) texto.chop(1);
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
