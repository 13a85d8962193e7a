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

print::PrinterObject& InfPrinter() { return print::Printer(); }

constexpr double kInfMargenInferior = 2250;   // a new page begins below page height - this
constexpr double kInfAlto = 1.4;              // a table row per text line, in line heights
constexpr double kInfSangria = 75;            // text inside its box

double InfLineHeight() { return InfPrinter().TextHeight(QStringLiteral("A")); }

QColor InfButtonFace() { return QApplication::palette().color(QPalette::Button); }

// One box of the table: its column, left edge and width.
struct InfBox {
    int col;
    double x;
    double w;
};

// Columns 1 to the last that have width, scaled to fill the printable width.
QList<InfBox> InfGridBoxes(const ui::Grid& grid) {
    const double printable = InfPrinter().ScaleWidth() - 800;
    double sum = 0;
    for (int c = 1; c < grid.Cols(); ++c)
        if (grid.ColWidth(c) > 0) sum += grid.ColWidth(c);
    const double factor = sum > 0 ? printable / sum : 1;
    QList<InfBox> boxes;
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
int InfPrintCell(const QString& text, double x, double w, double textWidth, double y) {
    InfPrinter().SetCurrentY(y);
    if (EsNumero(text)) {
        InfPrinter().SetCurrentX(x + w - kInfSangria - InfPrinter().TextWidth(text));
        InfPrinter().Print(text);
        return 1;
    }
    int lineas = 1;
    Imprime_Memo(text, textWidth, x + kInfSangria, lineas);
    return lineas;
}

// Grids being printed: a second print of any of them waits for none, it is
// simply not started.
int& InfPrintsRunning() {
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
    InfPrinter().SetCurrentX(InfPrinter().ScaleWidth() - InfPrinter().TextWidth(texto) - 500);
    InfPrinter().SetCurrentY(InfPrinter().CurrentY() + 300);
    InfPrinter().Print(texto);
    const double y = InfPrinter().CurrentY();
    InfPrinter().Line(300, y, InfPrinter().ScaleWidth() - 300, y, InfPrinter().ForeColor());
    InfPrinter().Print();
}

void Imprime_Cabecera_Grid(ui::Grid& grid) {
    InfPrinter().SetFontBold(true);
    const double h = InfLineHeight();
    const double y0 = InfPrinter().CurrentY();
    const QColor face = InfButtonFace();
    for (const InfBox& b : InfGridBoxes(grid)) {
        InfPrinter().BoxFilled(b.x, y0, b.x + b.w, y0 + kInfAlto * h, face);
        InfPrinter().Box(b.x, y0, b.x + b.w, y0 + kInfAlto * h, InfPrinter().ForeColor());
        InfPrinter().SetCurrentX(b.x + kInfSangria);
        InfPrinter().SetCurrentY(y0 + 0.2 * h);
        InfPrinter().Print(grid.TextMatrix(0, b.col));
    }
    InfPrinter().SetCurrentY(y0 + kInfAlto * h);
}

void Imprime_Fila_Grid(ui::Grid& grid) {
    InfPrinter().SetFontBold(true);
    const double h = InfLineHeight();
    const double y0 = InfPrinter().CurrentY();
    const int row = grid.Row();
    const QList<InfBox> boxes = InfGridBoxes(grid);
    int n = 1;
    for (const InfBox& b : boxes)
        n = std::max(n, InfPrintCell(grid.TextMatrix(row, b.col), b.x, b.w, b.w, y0 + 0.2 * h));
    for (const InfBox& b : boxes) InfPrinter().Box(b.x, y0, b.x + b.w, y0 + kInfAlto * h * n, InfPrinter().ForeColor());
    InfPrinter().SetCurrentY(y0 + kInfAlto * h * n);
}

void Imprime_Grid(int& pagina, ui::Grid& grid, const QString& titulo) {
    if (InfPrintsRunning() > 0) return;
    ++InfPrintsRunning();
    struct Done {
        ~Done() { --InfPrintsRunning(); }
    } done;

    QPointer<ui::Grid> alive(&grid);
    InfPrinter().SetScaleMode(print::vbTwips);
    Imprime_Titulo(titulo + QString::number(pagina));
    Imprime_Cabecera_Grid(grid);
    bool freshPage = false;
    for (int r = 1; r < grid.Rows();) {
        if (InfPrinter().CurrentY() < InfPrinter().ScaleHeight() - kInfMargenInferior || freshPage) {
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
        InfPrinter().NewPage();
        Imprime_Titulo(titulo + QString::number(pagina));
        InfPrinter().Print();
        InfPrinter().Print();
        Imprime_Cabecera_Grid(grid);
        freshPage = true;
    }
    // The current cell ends on the last cell printed.
    const QList<InfBox> boxes = InfGridBoxes(grid);
    if (!boxes.isEmpty()) grid.SetCol(boxes.last().col);
}

void Imprime_Listado_Ancho(QString& titulo) {
    const double printable = InfPrinter().ScaleWidth() - 800;
    const double y0 = InfPrinter().CurrentY();
    const double h = InfLineHeight();
    const QColor face = InfButtonFace();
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
            InfPrinter().SetFontBold(true);
            InfPrinter().BoxFilled(x, y0, x + w, y0 + kInfAlto * h, face);
            InfPrinter().Box(x, y0, x + w, y0 + kInfAlto * h, InfPrinter().ForeColor());
            InfPrinter().SetCurrentX(x + kInfSangria);
            InfPrinter().SetCurrentY(y0 + 0.2 * h);
            InfPrinter().Print(title(c));
            InfPrinter().SetFontBold(false);
            double y = y0 + kInfAlto * h;
            for (int r = 1; r <= Num_Filas_Listado && r < Filas_Listado.size(); ++r) {
                const Fila_Listado& fila = Filas_Listado.at(r);
                const int lineas = std::max(1, fila.Lineas);
                InfPrinter().Box(x, y, x + w, y + kInfAlto * h * lineas, InfPrinter().ForeColor());
                const QString text = c < fila.Celdas.size() ? fila.Celdas.at(c) : QString();
                InfPrintCell(text, x, w, w - 150, y);
                y += kInfAlto * h * lineas;
            }
            x += w;
        }

        InfPrinter().SetFontBold(true);
        InfPrinter().SetCurrentY(300);
        InfPrinter().SetCurrentX(InfPrinter().ScaleWidth() - InfPrinter().TextWidth(titulo) - 400);
        InfPrinter().Print(titulo);
        titulo.chop(letter.size());
        const double ty = InfPrinter().CurrentY();
        InfPrinter().Line(400, ty, InfPrinter().ScaleWidth() - 400, ty, InfPrinter().ForeColor());
        InfPrinter().NewPage();
        InfPrinter().SetCurrentY(y0);
        if (last) break;
        first = end;
    }
}

void Imprime_Centrado(const QString& texto) {
    InfPrinter().SetCurrentX((InfPrinter().ScaleWidth() - InfPrinter().TextWidth(texto)) / 2);
    InfPrinter().Print(texto);
}

void Imprime_Etiqueta_Valor(const QString& etiqueta, const QString& valor, double x, double y) {
    InfPrinter().SetCurrentX(x);
    InfPrinter().SetCurrentY(y);
    InfPrinter().SetFontBold(true);
    InfPrinter().Print(etiqueta);
    InfPrinter().SetCurrentY(y);
    InfPrinter().SetCurrentX(x + InfPrinter().TextWidth(etiqueta));
    InfPrinter().SetFontBold(false);
    InfPrinter().Print(valor);
}

void Imprime_Lineas(double x, double y, const QString& texto) {
    InfPrinter().SetCurrentX(x);
    InfPrinter().SetCurrentY(y);
    if (texto.isEmpty()) return;
    QString line;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar ch = texto.at(i);
        if (i == texto.size() - 1) {
            if (ch != u'\r' && ch != u'\n') line += ch;
            InfPrinter().SetCurrentX(x);
            InfPrinter().Print(line);
        } else if (ch == u'\r') {
            InfPrinter().SetCurrentX(x);
            InfPrinter().Print(line);
            line.clear();
        } else if (ch != u'\n') {
            line += ch;
        }
    }
}

}  // namespace Basico
