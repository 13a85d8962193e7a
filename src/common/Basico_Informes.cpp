#include "common/Basico_Informes.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QRegularExpression>

#include "common/Basico_Texto.h"
#include "platform/print/Printer.h"
#include "platform/ui/Grid.h"

namespace Basico {

namespace {

print::PrinterObject& P() { return print::Printer(); }

constexpr double kMargenInferior = 2250;   // a new page begins below page height - this
constexpr double kAlto = 1.4;              // a table row per text line, in line heights
constexpr double kSangria = 75;            // text inside its box

double LineHeight() { return P().TextHeight(QStringLiteral("A")); }

QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

// One box of the table: its column, left edge and width.
struct Box {
    int col;
    double x;
    double w;
};

// Columns 1 to the last that have width, scaled to fill the printable width.
QList<Box> GridBoxes(const ui::Grid& grid) {
    const double printable = P().ScaleWidth() - 800;
    double sum = 0;
    for (int c = 1; c < grid.Cols(); ++c)
        if (grid.ColWidth(c) > 0) sum += grid.ColWidth(c);
    const double factor = sum > 0 ? printable / sum : 1;
    QList<Box> boxes;
    double x = 400;
    for (int c = 1; c < grid.Cols(); ++c) {
        if (grid.ColWidth(c) <= 0) continue;
        const double w = grid.ColWidth(c) * factor;
        boxes.append({c, x, w});
        x += w;
    }
    return boxes;
}

// The right-aligned number or the wrapped text of one cell; the lines used.
int PrintCell(const QString& text, double x, double w, double textWidth, double y) {
    P().SetCurrentY(y);
    if (EsNumero(text)) {
        P().SetCurrentX(x + w - kSangria - P().TextWidth(text));
        P().Print(text);
        return 1;
    }
    int lineas = 1;
    Imprime_Memo(text, textWidth, x + kSangria, lineas);
    return lineas;
}

// Grids being printed: a second print of any of them waits for none, it is
// simply not started.
int& PrintsRunning() {
    static int running = 0;
    return running;
}

}  // namespace

bool EsNumero(const QString& texto) {
    static const QRegularExpression re(
        QStringLiteral("^[+-]?(\\d[\\d.,]*|[.,]\\d+)([eE][+-]?\\d+)?$"));
    const QString t = texto.trimmed();
    return !t.isEmpty() && re.match(t).hasMatch();
}

void Imprime_Titulo(const QString& texto) {
    P().SetCurrentX(P().ScaleWidth() - P().TextWidth(texto) - 500);
    P().SetCurrentY(P().CurrentY() + 300);
    P().Print(texto);
    const double y = P().CurrentY();
    P().Line(300, y, P().ScaleWidth() - 300, y, P().ForeColor());
    P().Print();
}

void Imprime_Cabecera_Grid(ui::Grid& grid) {
    P().SetFontBold(true);
    const double h = LineHeight();
    const double y0 = P().CurrentY();
    const QColor face = ButtonFace();
    for (const Box& b : GridBoxes(grid)) {
        P().BoxFilled(b.x, y0, b.x + b.w, y0 + kAlto * h, face);
        P().Box(b.x, y0, b.x + b.w, y0 + kAlto * h, P().ForeColor());
        P().SetCurrentX(b.x + kSangria);
        P().SetCurrentY(y0 + 0.2 * h);
        P().Print(grid.TextMatrix(0, b.col));
    }
    P().SetCurrentY(y0 + kAlto * h);
}

void Imprime_Fila_Grid(ui::Grid& grid) {
    P().SetFontBold(true);
    const double h = LineHeight();
    const double y0 = P().CurrentY();
    const int row = grid.Row();
    const QList<Box> boxes = GridBoxes(grid);
    int n = 1;
    for (const Box& b : boxes)
        n = std::max(n, PrintCell(grid.TextMatrix(row, b.col), b.x, b.w, b.w, y0 + 0.2 * h));
    for (const Box& b : boxes) P().Box(b.x, y0, b.x + b.w, y0 + kAlto * h * n, P().ForeColor());
    P().SetCurrentY(y0 + kAlto * h * n);
}

void Imprime_Grid(int& pagina, ui::Grid& grid, const QString& titulo) {
    if (PrintsRunning() > 0) return;
    ++PrintsRunning();
    struct Done {
        ~Done() { --PrintsRunning(); }
    } done;

    QPointer<ui::Grid> alive(&grid);
    P().SetScaleMode(print::vbTwips);
    Imprime_Titulo(titulo + QString::number(pagina));
    Imprime_Cabecera_Grid(grid);
    bool freshPage = false;
    for (int r = 1; r < grid.Rows();) {
        if (P().CurrentY() < P().ScaleHeight() - kMargenInferior || freshPage) {
            // A row too tall for an empty page is printed all the same, so
            // that the report always ends.
            grid.SetRow(r);
            Imprime_Fila_Grid(grid);
            freshPage = false;
            ++r;
            // Let the windows repaint; no input reaches them meanwhile.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!alive) return;   // the grid's window went away
            continue;
        }
        ++pagina;
        P().NewPage();
        Imprime_Titulo(titulo + QString::number(pagina));
        P().Print();
        P().Print();
        Imprime_Cabecera_Grid(grid);
        freshPage = true;
    }
    // The current cell ends on the last cell printed.
    const QList<Box> boxes = GridBoxes(grid);
    if (!boxes.isEmpty()) grid.SetCol(boxes.last().col);
}

void Imprime_Listado_Ancho(QString& titulo) {
    const double printable = P().ScaleWidth() - 800;
    const double y0 = P().CurrentY();
    const double h = LineHeight();
    const QColor face = ButtonFace();
    auto width = [](int c) { return c < Anchos_Listado.size() ? Anchos_Listado.at(c) : 0.0; };
    auto title = [](int c) { return c < Titulos_Listado.size() ? Titulos_Listado.at(c) : QString(); };
    int first = 1;
    for (int band = 1;; ++band) {
        // The band's columns: as many as fit, at least one.
        int end = first;
        double total = 0;
        bool last = true;
        while (end <= 11) {
            if (total + width(end) > printable && end > first) {
                last = false;
                break;
            }
            total += width(end);
            ++end;
            if (total > printable) {   // one column wider than the page
                last = end > 11;
                break;
            }
        }
        const QString letter = band <= 6 ? QStringLiteral(".") + QChar(u'A' + band - 1) : QString();
        titulo += letter;

        double x = 400;
        for (int c = first; c < end; ++c) {
            const double w = width(c);
            P().SetFontBold(true);
            P().BoxFilled(x, y0, x + w, y0 + kAlto * h, face);
            P().Box(x, y0, x + w, y0 + kAlto * h, P().ForeColor());
            P().SetCurrentX(x + kSangria);
            P().SetCurrentY(y0 + 0.2 * h);
            P().Print(title(c));
            P().SetFontBold(false);
            double y = y0 + kAlto * h;
            for (int r = 1; r <= Num_Filas_Listado && r < Filas_Listado.size(); ++r) {
                const Fila_Listado& fila = Filas_Listado.at(r);
                const int lineas = std::max(1, fila.Lineas);
                P().Box(x, y, x + w, y + kAlto * h * lineas, P().ForeColor());
                const QString text = c < fila.Celdas.size() ? fila.Celdas.at(c) : QString();
                PrintCell(text, x, w, w - 150, y);
                y += kAlto * h * lineas;
            }
            x += w;
        }

        P().SetFontBold(true);
        P().SetCurrentY(300);
        P().SetCurrentX(P().ScaleWidth() - P().TextWidth(titulo) - 400);
        P().Print(titulo);
        titulo.chop(letter.size());
        const double ty = P().CurrentY();
        P().Line(400, ty, P().ScaleWidth() - 400, ty, P().ForeColor());
        P().NewPage();
        P().SetCurrentY(y0);
        if (last) break;
        first = end;
    }
}

void Imprime_Centrado(const QString& texto) {
    P().SetCurrentX((P().ScaleWidth() - P().TextWidth(texto)) / 2);
    P().Print(texto);
}

void Imprime_Etiqueta_Valor(const QString& etiqueta, const QString& valor, double x, double y) {
    P().SetCurrentX(x);
    P().SetCurrentY(y);
    P().SetFontBold(true);
    P().Print(etiqueta);
    P().SetCurrentY(y);
    P().SetCurrentX(x + P().TextWidth(etiqueta));
    P().SetFontBold(false);
    P().Print(valor);
}

void Imprime_Lineas(double x, double y, const QString& texto) {
    P().SetCurrentX(x);
    P().SetCurrentY(y);
    if (texto.isEmpty()) return;
    QString line;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar ch = texto.at(i);
        if (i == texto.size() - 1) {
            if (ch != u'\r' && ch != u'\n') line += ch;
            P().SetCurrentX(x);
            P().Print(line);
        } else if (ch == u'\r') {
            P().SetCurrentX(x);
            P().Print(line);
            line.clear();
        } else if (ch != u'\n') {
            line += ch;
        }
    }
}

}  // namespace Basico
