#include "common/Basico_Informes.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <numeric>

#include "common/Basico_Texto.h"
#include "platform/print/Printer.h"
#include "platform/ui/Grid.h"

namespace Basico {

namespace {

print::PrinterObject& InfPrinter() { return print::Printer(); }

constexpr double kInfMargenInferior = 2250;   // a new page begins below page height - this
constexpr double kInfAlto = 1.4;              // a table row per text line, in line heights
// A box of n text lines: the lines and the margins of one, no blank line under
// its last text.
constexpr double InfAltoLineas(double h, int n) { return h * (n + kInfAlto - 1); }
constexpr double kInfSangria = 75;            // text inside its box

double InfLineHeight() { return InfPrinter().TextHeight(QStringLiteral("A")); }

QColor InfButtonFace() { return QApplication::palette().color(QPalette::Button); }
// The shade of a group's heading row on paper.
const QColor kInfSombra(0xC0, 0xC0, 0xC0);

// The right-aligned number or the wrapped text of one cell; the lines used.
int InfPrintCell(const QString& text, double x, double w, double textWidth, double y) {
    // Below the box's top rule, as the heads stand.
    InfPrinter().SetCurrentY(y + 0.2 * InfLineHeight());
    if (EsNumero(text)) {
        // Never wider than its box and never cut: smaller, else "###".
        const double size = InfPrinter().FontSize();
        const QString t = Ajusta_A_Ancho(text.trimmed(), w - 2 * kInfSangria);
        InfPrinter().SetCurrentX(x + w - kInfSangria - InfPrinter().TextWidth(t));
        InfPrinter().Print(t);
        InfPrinter().SetFontSize(size);
        return 1;
    }
    // Wrapped inside its box at blanks; a word wider than the box breaks
    // where it reaches its edge.
    const QStringList lineas = Parte_En_Lineas(text, textWidth, true);
    for (const QString& l : lineas) {
        InfPrinter().SetCurrentX(x + kInfSangria);
        InfPrinter().Print(l);
    }
    return int(lineas.size());
}

// ---- The paged grid: columns sized from what they print ----------------

// One box of the table: its column, left edge and width, and whether its
// texts wrap (words) or stand on one line (numbers, dates, codes).
struct InfBox {
    int col;
    double x;
    double w;
    bool wraps;
    int tier = 0;   // the line of the row it stands on, when the row wraps
};

// The lines of boxes a row takes: 1 unless its columns cannot stand side by
// side even at the smallest size.
int InfTiers(const QList<InfBox>& boxes) { return boxes.isEmpty() ? 1 : boxes.last().tier + 1; }

// The table's geometry for one print: its boxes and the font size they
// were measured for.
struct InfLayout {
    QList<InfBox> boxes;
    double size = 0;
    bool valid = false;
    bool newPage = false;   // the table begins a page of its own (turned landscape)
};

InfLayout& InfActiveLayout() {
    static InfLayout layout;
    return layout;
}

constexpr double kInfMinimaLetra = kLetraMinima;   // the smallest print size for a table
constexpr double kInfMinimoTexto = 900;       // a wrapping column is never narrower
constexpr int kInfMaxPalabra = 24;            // a longer single word makes a text column

// What a column prints, measured once in the table's font.
struct InfColumn {
    int col = 0;
    double screen = 0;       // on-screen width, the share of the room left
    bool wraps = false;      // some text of it has blanks or is long
    bool numeric = true;     // every text of it is a number
    QString head;
    QString widest;          // the widest one-line text of the column
    QString widestWord;      // of a wrapping column: its widest word
    double headW = 0, widestW = 0, wordW = 0;
};

bool InfOneToken(const QString& t) {
    if (EsNumero(t)) return true;
    if (t.size() > kInfMaxPalabra) return false;
    for (const QChar ch : t)
        if (ch.isSpace()) return false;
    return true;
}

// The visible columns and their widest texts, read once from the grid. The
// widths come from one font metrics object and every distinct text of a
// column is measured once.
QList<InfColumn> InfReadColumns(const ui::Grid& grid, const QFontMetricsF& fm) {
    QList<InfColumn> out;
    for (int c = 1; c < grid.Cols(); ++c) {
        if (grid.ColWidth(c) <= 0) continue;
        InfColumn col;
        col.col = c;
        col.screen = grid.ColWidth(c);
        col.head = grid.TextMatrix(0, c);
        col.headW = fm.horizontalAdvance(col.head);
        QSet<QString> seen;
        // Words of the texts that wrap, each measured once: the widest word
        // of any row sets how narrow the column may get before a word is
        // broken, not only the words of its widest text.
        QSet<QString> words;
        QStringList texts;
        for (int r = 1; r < grid.Rows(); ++r) {
            const QString t = grid.TextMatrix(r, c);
            if (t.isEmpty() || seen.contains(t)) continue;
            if (seen.size() < 20000) seen.insert(t);
            const bool number = EsNumero(t);
            if (!number) col.numeric = false;
            if (!InfOneToken(t)) col.wraps = true;
            if (!number && texts.size() < 20000) texts << t;
            const double w = fm.horizontalAdvance(t);
            if (w > col.widestW) {
                col.widestW = w;
                col.widest = t;
            }
        }
        if (col.widest.isEmpty()) col.numeric = false;
        for (const QString& t : texts) {
            qsizetype i = 0;
            const qsizetype n = t.size();
            while (i < n) {
                while (i < n && t.at(i).isSpace()) ++i;
                qsizetype j = i;
                while (j < n && !t.at(j).isSpace()) ++j;
                if (j > i) {
                    const QString w = t.mid(i, j - i);
                    if (!words.contains(w)) {
                        words.insert(w);
                        const double ww = fm.horizontalAdvance(w);
                        if (ww > col.wordW) {
                            col.wordW = ww;
                            col.widestWord = w;
                        }
                    }
                }
                i = j;
            }
        }
        out.append(col);
    }
    return out;
}

// The columns at a size, measured again from their widest texts: the boxes
// from x 400 filling the printable width, or no boxes when the one-line
// columns and the heads cannot fit it.
QList<InfBox> InfFit(const QList<InfColumn>& cols, const QFontMetricsF& fm, double printable, bool force) {
    const double pad = 2 * kInfSangria + 30;
    QList<double> minW, wantW, wordW;
    double fixedSum = 0;
    for (const InfColumn& c : cols) {
        const double head = fm.horizontalAdvance(c.head) + pad;
        const double widest = fm.horizontalAdvance(c.widest) + pad;
        if (c.wraps) {
            const double lo = std::max(head, std::min(widest, kInfMinimoTexto));
            minW << lo;
            wantW << std::max(lo, widest);
            wordW << fm.horizontalAdvance(c.widestWord) + pad;
        } else {
            const double w = std::max(head, widest);
            minW << w;
            wantW << w;
            wordW << 0;
            fixedSum += w;
        }
    }
    // A wrapping column takes at least its widest word: a table whose words
    // do not fit turns or prints smaller before a word is broken, which
    // happens only to a word wider than the page.
    double minSum = 0;
    for (qsizetype i = 0; i < cols.size(); ++i) {
        if (!cols[i].wraps) continue;
        minW[i] = std::max(minW[i], std::min(wordW[i], printable));
        wantW[i] = std::max(wantW[i], minW[i]);
        minSum += minW[i];
    }
    QList<double> w(cols.size(), 0);
    QList<bool> wraps(cols.size(), false);
    for (qsizetype i = 0; i < cols.size(); ++i) wraps[i] = cols[i].wraps;
    if (fixedSum + minSum > printable + 0.5) {
        if (!force) return {};
        // Even the smallest size cannot hold them. The columns of numbers keep
        // their widest text; every other column wraps in a share of the rest,
        // none narrower than its widest word, by the rule the wrapping
        // columns share their room. When the numbers and those words leave
        // no room, the row wraps onto several lines of boxes.
        double numbers = 0, leastSum = 0;
        const double floor = 2 * pad;
        QList<qsizetype> open;
        QList<double> least, want;
        for (qsizetype i = 0; i < cols.size(); ++i) {
            if (cols[i].numeric) {
                numbers += minW[i];
            } else {
                open << i;
                least << std::max(floor, cols[i].wraps ? std::min(wordW[i], printable) : minW[i]);
                want << std::max(least.last(), wantW[i]);
                leastSum += least.last();
            }
        }
        if (numbers + leastSum <= printable + 0.5) {
            double room = printable - numbers;
            const QList<double> shared = Reparte_Ancho(room, least, want);
            for (qsizetype i = 0; i < cols.size(); ++i)
                if (cols[i].numeric) w[i] = minW[i];
            for (qsizetype k = 0; k < open.size(); ++k) {
                w[open[k]] = shared[k];
                wraps[open[k]] = true;
            }
            // What none wanted widens the columns of words alike.
            if (room > 0.5 && !open.isEmpty())
                for (const qsizetype i : open) w[i] += room / double(open.size());
        } else {
            // The row wraps: its columns, each as wide as it needs, stand
            // on as many lines of boxes as it takes, every line filling the
            // width. A column wider than the page alone takes the page.
            QList<int> tier(cols.size(), 0);
            double used = 0;
            int t = 0;
            for (qsizetype i = 0; i < cols.size(); ++i) {
                const double need =
                    std::min(cols[i].numeric ? minW[i] : std::max({minW[i], floor, wordW[i]}), printable);
                if (used > 0 && used + need > printable + 0.5) {
                    ++t;
                    used = 0;
                }
                tier[i] = t;
                w[i] = need;
                used += need;
                wraps[i] = !cols[i].numeric;
            }
            // As many columns on each line as the lines allow alike, when
            // they fit so: no last line of one box across the page.
            if (t > 0) {
                const qsizetype each = (cols.size() + t) / (t + 1);
                QList<int> even(cols.size(), 0);
                bool fits = true;
                for (int k = 0; k <= t && fits; ++k) {
                    double sum = 0;
                    for (qsizetype i = k * each; i < std::min(cols.size(), (k + 1) * each); ++i) {
                        even[i] = k;
                        sum += w[i];
                    }
                    fits = sum <= printable + 0.5;
                }
                if (fits && (t + 1) * each >= cols.size()) tier = even;
            }
            for (int k = 0; k <= t; ++k) {
                // The room a line of boxes leaves goes first to its columns
                // that wrap, by what their texts need; what they do not
                // want widens every box of the line alike.
                double room = printable;
                QList<qsizetype> open;
                QList<double> least, want;
                for (qsizetype i = 0; i < cols.size(); ++i) {
                    if (tier[i] != k) continue;
                    if (wraps[i]) {
                        open << i;
                        least << w[i];
                        want << std::max(w[i], wantW[i]);
                    } else {
                        room -= w[i];
                    }
                }
                double sitio = room;
                for (const double l : least) sitio -= l;
                if (!open.isEmpty() && sitio > 0) {
                    const QList<double> shared = Reparte_Ancho(room, least, want);
                    for (qsizetype j = 0; j < open.size(); ++j) w[open[j]] = shared[j];
                }
                double sum = 0;
                for (qsizetype i = 0; i < cols.size(); ++i)
                    if (tier[i] == k) sum += w[i];
                const double grow = sum > 0 ? printable / sum : 1;
                for (qsizetype i = 0; i < cols.size(); ++i)
                    if (tier[i] == k) w[i] *= grow;
            }
            QList<InfBox> boxes;
            double x = 400;
            for (qsizetype i = 0; i < cols.size(); ++i) {
                if (i > 0 && tier[i] != tier[i - 1]) x = 400;
                boxes.append({cols[i].col, x, w[i], wraps[i], tier[i]});
                x += w[i];
            }
            return boxes;
        }
    } else {
        // One-line columns take what they need; the wrapping ones share the
        // rest by what their texts need.
        double room = printable - fixedSum;
        QList<qsizetype> open;
        QList<double> least, want;
        for (qsizetype i = 0; i < cols.size(); ++i) {
            if (cols[i].wraps) {
                open << i;
                least << minW[i];
                want << wantW[i];
            } else {
                w[i] = minW[i];
            }
        }
        const QList<double> shared = Reparte_Ancho(room, least, want);
        for (qsizetype k = 0; k < open.size(); ++k) w[open[k]] = shared[k];
        // Room left over widens every column in proportion to its screen
        // width, so the table still spans the printable width.
        if (room > 0.5) {
            double weight = 0;
            for (const InfColumn& c : cols) weight += std::max(1.0, c.screen);
            for (qsizetype i = 0; i < cols.size(); ++i) w[i] += room * std::max(1.0, cols[i].screen) / weight;
        }
    }
    QList<InfBox> boxes;
    double x = 400;
    for (qsizetype i = 0; i < cols.size(); ++i) {
        boxes.append({cols[i].col, x, w[i], wraps[i]});
        x += w[i];
    }
    return boxes;
}

QFontMetricsF InfMetrics(double size) {
    print::Font f = InfPrinter().GetFont();
    f.Bold = true;
    f.Size = size;
    return QFontMetricsF(print::ToQFont(f));
}

// Sizes the table for the current printer and font: first as it stands, then
// landscape (when `mayTurn` and nothing is on the page yet), then smaller
// sizes down to 7 points.
InfLayout InfMakeLayout(const ui::Grid& grid, bool mayTurn) {
    InfLayout layout;
    const double size0 = InfPrinter().FontSize();
    const QList<InfColumn> cols = InfReadColumns(grid, InfMetrics(size0));
    auto printable = [] { return InfPrinter().ScaleWidth() - 800; };
    layout.size = size0;
    layout.valid = true;
    if (cols.isEmpty()) return layout;
    layout.boxes = InfFit(cols, InfMetrics(size0), printable(), false);
    if (layout.boxes.isEmpty() && mayTurn && InfPrinter().Orientation() == print::vbPRORPortrait &&
        InfPrinter().PageBlank()) {
        InfPrinter().SetDocumentOrientation(print::vbPRORLandscape);
        layout.boxes = InfFit(cols, InfMetrics(size0), printable(), false);
    }
    // Smaller by half points to the floor, as every printed text; at the
    // floor, `force` lays the table out whatever it takes.
    auto smaller = [&](bool force) {
        if (!layout.boxes.isEmpty()) return;
        InfPrinter().SetFontSize(size0);
        const bool fits = Reduce_Hasta_Que_Quepa([&] {
            layout.boxes = InfFit(cols, InfMetrics(InfPrinter().FontSize()), printable(), false);
            return !layout.boxes.isEmpty();
        }, kInfMinimaLetra);
        layout.size = InfPrinter().FontSize();
        if (!fits && force) layout.boxes = InfFit(cols, InfMetrics(layout.size), printable(), true);
        InfPrinter().SetFontSize(size0);
    };
    smaller(!mayTurn || InfPrinter().Orientation() == print::vbPRORLandscape);
    if (layout.boxes.isEmpty()) {
        // Not even at the smallest size under the lines already printed: the
        // table goes on a landscape page of its own rather than cut numbers.
        InfPrinter().SetDocumentOrientation(print::vbPRORLandscape);
        layout.newPage = true;
        layout.size = size0;
        layout.boxes = InfFit(cols, InfMetrics(size0), printable(), false);
        smaller(true);
    }
    return layout;
}

// The layout of the print running, else one made for this call.
InfLayout InfCurrent(const ui::Grid& grid) {
    if (InfActiveLayout().valid) return InfActiveLayout();
    return InfMakeLayout(grid, false);
}

// Widths in the font a table was measured in.
Medida InfMeasure(const QFontMetricsF& fm) {
    return [&fm](const QString& t) { return fm.horizontalAdvance(t); };
}

// Grids being printed: a second print of any of them waits for none, it is
// simply not started.
int& InfPrintsRunning() {
    static int running = 0;
    return running;
}

}  // namespace

bool EsNumero(const QString& texto) { return Es_Cifra(texto); }

QList<double> Reparte_Ancho(double& sitio, const QList<double>& menos, const QList<double>& quiere) {
    const qsizetype n = menos.size();
    QList<double> anchos(menos);
    QList<qsizetype> abiertas;
    for (qsizetype i = 0; i < n; ++i) abiertas << i;
    auto tope = [&](qsizetype i) { return std::max(menos[i], quiere[i]); };
    // Each first takes its least. What is left is shared alike among the
    // columns still open; a column whose texts fit in its share takes them
    // whole, and the shares of the others grow by what it did not take.
    double usado = 0;
    for (qsizetype i = 0; i < n; ++i) usado += menos[i];
    for (bool cerrada = true; cerrada && !abiertas.isEmpty();) {
        cerrada = false;
        const double parte = (sitio - usado) / double(abiertas.size());
        if (parte <= 0) break;
        for (qsizetype k = 0; k < abiertas.size();) {
            const qsizetype i = abiertas[k];
            if (tope(i) - menos[i] <= parte + 1e-9) {
                anchos[i] = tope(i);
                usado += tope(i) - menos[i];
                abiertas.removeAt(k);
                cerrada = true;
            } else {
                ++k;
            }
        }
    }
    for (qsizetype i = 0; i < n; ++i)
        if (!abiertas.contains(i)) sitio -= anchos[i];
    // The long ones share the rest in proportion to what their texts need,
    // so that they take alike many lines: none below its least.
    auto peso = [&](qsizetype i) { return std::max(1.0, quiere[i]); };
    while (!abiertas.isEmpty()) {
        double total = 0;
        for (qsizetype i : abiertas) total += peso(i);
        bool fijada = false;
        for (qsizetype k = 0; k < abiertas.size(); ++k) {
            const qsizetype i = abiertas[k];
            const double parte = sitio * peso(i) / total;
            if (parte < menos[i] || parte > tope(i)) {
                anchos[i] = parte < menos[i] ? menos[i] : tope(i);
                sitio -= anchos[i];
                abiertas.removeAt(k);
                fijada = true;
                break;
            }
        }
        if (fijada) continue;
        for (qsizetype i : abiertas) anchos[i] = sitio * peso(i) / total;
        sitio = 0;
        abiertas.clear();
    }
    return anchos;
}

namespace {

// The sheet that has its page heading: a second table on it prints none.
struct InfSheet {
    const void* backend = nullptr;
    int document = 0;
    int page = 0;
    bool operator==(const InfSheet&) const = default;
};
InfSheet& InfTitledSheet() {
    static InfSheet sheet;
    return sheet;
}
InfSheet InfCurrentSheet() {
    return {&InfPrinter().GetBackend(), InfPrinter().Document(), InfPrinter().Page()};
}

}  // namespace

bool Pagina_Con_Titulo() {
    return InfPrinter().InDocument() && !InfPrinter().PageBlank() && InfTitledSheet() == InfCurrentSheet();
}

void Imprime_Titulo(const QString& texto) {
    InfPrinter().SetCurrentX(InfPrinter().ScaleWidth() - InfPrinter().TextWidth(texto) - 500);
    InfPrinter().SetCurrentY(InfPrinter().CurrentY() + 300);
    InfPrinter().Print(texto);
    InfTitledSheet() = InfCurrentSheet();
    const double y = InfPrinter().CurrentY();
    InfPrinter().Line(300, y, InfPrinter().ScaleWidth() - 300, y, InfPrinter().ForeColor());
    InfPrinter().Print();
}

void Orienta_Para_Grid(const ui::Grid& grid) {
    if (InfActiveLayout().valid || !InfPrinter().PageBlank()) return;
    const double size = InfPrinter().FontSize();
    InfPrinter().SetScaleMode(print::vbTwips);
    InfMakeLayout(grid, true);
    InfPrinter().SetFontSize(size);
}

namespace {

// One body row made ready: each box's lines, and the lines of the row.
struct InfRow {
    QList<QStringList> cells;
    QList<bool> right;
    QList<int> tierLines;   // lines of each line of boxes
    int n = 1;              // lines of the whole row
};

InfRow InfBuildRow(const ui::Grid& grid, int row, const QList<InfBox>& boxes, const QFontMetricsF& fm) {
    InfRow out;
    for (const InfBox& b : boxes) {
        const QString text = grid.TextMatrix(row, b.col);
        const double inner = b.w - 2 * kInfSangria;
        const bool number = EsNumero(text);
        QStringList lines;
        if (number || !b.wraps)
            // A number is never cut: where its box cannot hold it, "###".
            lines << Ajusta_Sin_Reducir(number ? text.trimmed() : text, inner, InfMeasure(fm));
        else
            lines = Parte_En_Lineas(text, inner, InfMeasure(fm), true);
        if (out.tierLines.size() <= b.tier) out.tierLines.resize(b.tier + 1, 1);
        out.tierLines[b.tier] = std::max(out.tierLines[b.tier], int(lines.size()));
        out.cells << lines;
        out.right << number;
    }
    out.n = std::max(1, std::accumulate(out.tierLines.begin(), out.tierLines.end(), 0));
    return out;
}

// The printed height of the whole row, its lines of boxes one under another.
double InfAltoFila(const InfRow& row, double h) {
    double alto = 0;
    for (const int n : row.tierLines) alto += InfAltoLineas(h, n);
    return std::max(alto, InfAltoLineas(h, 1));
}

// Draws the row at y0, `maxLines` lines at most in all; returns the lines drawn.
int InfDrawRow(const InfRow& row, const QList<InfBox>& boxes, double y0, double h, int maxLines,
               const QFontMetricsF& fm, bool marked = false) {
    // Each line of boxes as high as its tallest text, the last ones cut to
    // what is left of `maxLines`.
    QList<int> lines(row.tierLines.size(), 1);
    QList<double> top(row.tierLines.size(), y0);
    int left = std::max(1, maxLines), drawn = 0;
    double y = y0;
    for (qsizetype t = 0; t < row.tierLines.size(); ++t) {
        lines[t] = std::max(1, std::min(row.tierLines[t], left - int(row.tierLines.size() - 1 - t)));
        top[t] = y;
        y += InfAltoLineas(h, lines[t]);
        drawn += lines[t];
        left -= lines[t];
    }
    // A row the screen marks (a heading of its group, in bold on the face
    // colour) prints shaded, in the grey every printout shades with: the
    // screen's face colour is too light to show on paper.
    if (marked)
        for (const InfBox& b : boxes)
            InfPrinter().BoxFilled(b.x, top[b.tier], b.x + b.w, top[b.tier] + InfAltoLineas(h, lines[b.tier]),
                                   kInfSombra);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const InfBox& b = boxes[i];
        const QStringList& cell = row.cells[i];
        for (qsizetype l = 0; l < cell.size() && l < lines[b.tier]; ++l) {
            if (cell[l].isEmpty()) continue;
            InfPrinter().SetCurrentY(top[b.tier] + 0.2 * h + l * h);
            InfPrinter().SetCurrentX(row.right[i] ? b.x + b.w - kInfSangria - fm.horizontalAdvance(cell[l])
                                                  : b.x + kInfSangria);
            InfPrinter().Print(cell[l]);
        }
    }
    for (const InfBox& b : boxes)
        InfPrinter().Box(b.x, top[b.tier], b.x + b.w, top[b.tier] + InfAltoLineas(h, lines[b.tier]),
                         InfPrinter().ForeColor());
    InfPrinter().SetCurrentY(y);
    return drawn;
}

QFontMetricsF InfPrinterMetrics() { return QFontMetricsF(print::ToQFont(InfPrinter().GetFont())); }

}  // namespace

void Imprime_Cabecera_Grid(ui::Grid& grid) {
    const double size = InfPrinter().FontSize();
    const InfLayout layout = InfCurrent(grid);
    InfPrinter().SetFontSize(layout.size);
    InfPrinter().SetFontBold(true);
    const QFontMetricsF fm = InfPrinterMetrics();
    const double h = InfLineHeight();
    const double y0 = InfPrinter().CurrentY();
    const QColor face = InfButtonFace();
    for (const InfBox& b : layout.boxes) {
        const double y = y0 + kInfAlto * h * b.tier;
        InfPrinter().BoxFilled(b.x, y, b.x + b.w, y + kInfAlto * h, face);
        InfPrinter().Box(b.x, y, b.x + b.w, y + kInfAlto * h, InfPrinter().ForeColor());
        QString head = grid.TextMatrix(0, b.col);
        Recorta_Texto(head, b.w - 2 * kInfSangria, InfMeasure(fm));
        if (head.isEmpty()) continue;
        InfPrinter().SetCurrentX(b.x + kInfSangria);
        InfPrinter().SetCurrentY(y + 0.2 * h);
        InfPrinter().Print(head);
    }
    InfPrinter().SetCurrentY(y0 + kInfAlto * h * InfTiers(layout.boxes));
    if (!InfActiveLayout().valid) InfPrinter().SetFontSize(size);
}

void Imprime_Fila_Grid(ui::Grid& grid) {
    const double size = InfPrinter().FontSize();
    const InfLayout layout = InfCurrent(grid);
    InfPrinter().SetFontSize(layout.size);
    InfPrinter().SetFontBold(true);
    const QFontMetricsF fm = InfPrinterMetrics();
    const InfRow row = InfBuildRow(grid, grid.Row(), layout.boxes, fm);
    InfDrawRow(row, layout.boxes, InfPrinter().CurrentY(), InfLineHeight(), row.n, fm);
    if (!InfActiveLayout().valid) InfPrinter().SetFontSize(size);
}

void Imprime_Grid(int& pagina, ui::Grid& grid, const QString& titulo) {
    if (InfPrintsRunning() > 0) return;
    ++InfPrintsRunning();
    const double size = InfPrinter().FontSize();
    struct Done {
        double size;
        ~Done() {
            --InfPrintsRunning();
            InfActiveLayout() = InfLayout();
            InfPrinter().SetFontSize(size);
        }
    } done{size};

    QPointer<ui::Grid> alive(&grid);
    InfPrinter().SetScaleMode(print::vbTwips);
    // The columns are measured once for the whole print.
    InfActiveLayout() = InfMakeLayout(grid, true);
    const InfLayout layout = InfActiveLayout();
    auto title = [&] {
        InfPrinter().SetFontSize(size);
        Imprime_Titulo(titulo + QString::number(pagina));
    };
    auto tableFont = [&] {
        InfPrinter().SetFontSize(layout.size);
        InfPrinter().SetFontBold(true);
    };
    tableFont();
    const double h = InfLineHeight();
    const double bottom = InfPrinter().ScaleHeight();
    // Rows with nothing to print after the last one that has: no empty row
    // closes the table.
    int last = grid.Rows() - 1;
    auto blank = [&](int r) {
        for (const InfBox& b : layout.boxes)
            if (!grid.TextMatrix(r, b.col).trimmed().isEmpty()) return false;
        return true;
    };
    while (last >= 1 && blank(last)) --last;
    // A table that would start at the page's foot starts on the next page:
    // its title line (when the page has none yet), its head and its first
    // row stand together; a first row that heads a group, with the group's
    // first row.
    const bool plainGrid = !grid.font().bold();
    auto heading = [&](int r) {
        if (layout.boxes.isEmpty() || !plainGrid) return false;
        grid.SetRow(r);
        grid.SetCol(layout.boxes.first().col);
        return grid.CellFontBold();
    };
    double firstRow = last >= 1 ? InfAltoFila(InfBuildRow(grid, 1, layout.boxes, InfPrinterMetrics()), h)
                                : InfAltoLineas(h, 1);
    // (the heading's height, for the group's first row must start above the
    // page's foot).
    double headingRow = 0;
    if (last >= 2 && heading(1)) {
        headingRow = firstRow;
        firstRow += InfAltoFila(InfBuildRow(grid, 2, layout.boxes, InfPrinterMetrics()), h);
    }
    InfPrinter().SetFontSize(size);
    const bool titled = Pagina_Con_Titulo();
    const double titleH = titled ? 0 : 300 + 2 * InfLineHeight();
    const double y = InfPrinter().CurrentY();
    // On a page of its own the first row prints even when taller than it.
    bool freshPage = InfPrinter().PageBlank();
    const double headH = kInfAlto * h * InfTiers(layout.boxes);
    if (!InfPrinter().PageBlank() &&
        (layout.newPage || y + titleH + headH + headingRow >= bottom - kInfMargenInferior ||
         y + titleH + headH + firstRow > bottom)) {
        ++pagina;
        InfPrinter().NewPage();
        freshPage = true;
        title();
    } else if (!titled) {
        title();
    }
    Imprime_Cabecera_Grid(grid);
    // Rows in bold on a grid of plain type are the headings of their groups.
    if (!layout.boxes.isEmpty()) grid.SetCol(layout.boxes.first().col);
    // Where a later page's rows start (known once one began), and the rows
    // printed on this page.
    InfPrinter().SetFontSize(size);
    double pageTop = 300 + 4 * InfLineHeight() + headH + 300;
    int rowsOnPage = 0;
    for (int r = 1; r <= last;) {
        grid.SetRow(r);
        const bool marked = plainGrid && grid.CellFontBold();
        tableFont();
        const QFontMetricsF fm = InfPrinterMetrics();
        const InfRow row = InfBuildRow(grid, r, layout.boxes, fm);
        const double y0 = InfPrinter().CurrentY();
        // A row starts above the page's foot and ends on the page; on an empty
        // page a row too tall for it is cut to the page, so the report ends.
        // A group's heading stands with the group's first row.
        const double below = marked && r < last ? InfAltoFila(InfBuildRow(grid, r + 1, layout.boxes, fm), h) : 0;
        // (the group's first row starting above the foot, as every row).
        bool fits = y0 < bottom - kInfMargenInferior && y0 + InfAltoFila(row, h) + below <= bottom &&
                    (!marked || r >= last || y0 + InfAltoFila(row, h) < bottom - kInfMargenInferior);
        // The last row never stands alone on the last page while this one
        // can spare the row before it and keep two: both go over together.
        if (fits && !freshPage && r == last - 1 && rowsOnPage >= 2) {
            const double alto = InfAltoFila(row, h);
            const double ultima = InfAltoFila(InfBuildRow(grid, last, layout.boxes, fm), h);
            const double y1 = y0 + alto;
            const bool cabe = y1 < bottom - kInfMargenInferior && y1 + ultima <= bottom;
            if (!cabe && pageTop + alto < bottom - kInfMargenInferior && pageTop + alto + ultima <= bottom)
                fits = false;
        }
        if (fits || freshPage) {
            const int room = std::max(1, int((bottom - y0) / h - (kInfAlto - 1)));
            InfDrawRow(row, layout.boxes, y0, h, room, fm, marked);
            freshPage = false;
            ++rowsOnPage;
            ++r;
            // Let the windows repaint; no input reaches them meanwhile.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!alive) return;   // the grid's window went away
            continue;
        }
        ++pagina;
        InfPrinter().NewPage();
        title();
        InfPrinter().Print();
        InfPrinter().Print();
        Imprime_Cabecera_Grid(grid);
        pageTop = InfPrinter().CurrentY();
        rowsOnPage = 0;
        freshPage = true;
    }
    // The current cell ends on the last cell printed.
    if (!layout.boxes.isEmpty()) grid.SetCol(layout.boxes.last().col);
}

QList<QList<int>> Bandas_Listado(double ancho) {
    auto width = [](int c) { return c < Anchos_Listado.size() ? Anchos_Listado.at(c) : 0.0; };
    QList<int> usadas;
    for (int c = 1; c <= 11; ++c)
        if (width(c) > 0 || (c < Titulos_Listado.size() && !Titulos_Listado.at(c).isEmpty())) usadas << c;
    QList<QList<int>> bands;
    if (usadas.isEmpty()) return {QList<int>{}};
    // The first column names the row (the code): it heads every later band
    // too, unless it would take half the page.
    const int key = usadas.first();
    const bool repeat = width(key) <= ancho / 2;
    qsizetype next = 0;
    while (next < usadas.size()) {
        QList<int> band;
        double total = 0;
        if (!bands.isEmpty() && repeat) {
            band << key;
            total = width(key);
        }
        const qsizetype own = band.size();
        while (next < usadas.size()) {
            const double w = width(usadas[next]);
            if (band.size() > own && total + w > ancho) break;
            if (band.size() == own && own > 0 && total + w > ancho) {
                // Too wide beside the code: on a band of its own.
                band.clear();
                total = 0;
            }
            band << usadas[next];
            total += w;
            ++next;
            if (total > ancho) break;   // one column wider than the page
        }
        bands << band;
    }
    return bands;
}

int Lineas_Fila_Banda(const Fila_Listado& fila, const QList<int>& columnas) {
    auto width = [](int c) { return c < Anchos_Listado.size() ? Anchos_Listado.at(c) : 0.0; };
    int n = 1;
    for (const int c : columnas) {
        const QString text = c < fila.Celdas.size() ? fila.Celdas.at(c) : QString();
        if (!text.isEmpty() && !EsNumero(text))
            n = std::max(n, int(Parte_En_Lineas(text, width(c) - 150, true).size()));
    }
    return std::clamp(n, 1, std::max(1, fila.Lineas));
}

double Alto_Fila_Listado(int lineas) { return InfAltoLineas(InfLineHeight(), std::max(1, lineas)); }

void Imprime_Banda_Listado(const QString& titulo, const QList<int>& columnas) {
    const double y0 = InfPrinter().CurrentY();
    const double h = InfLineHeight();
    const QColor face = InfButtonFace();
    auto width = [](int c) { return c < Anchos_Listado.size() ? Anchos_Listado.at(c) : 0.0; };
    auto title = [](int c) { return c < Titulos_Listado.size() ? Titulos_Listado.at(c) : QString(); };
    // Each row as high as its texts in this band: a row that wraps in
    // another band ends here under its last line.
    InfPrinter().SetFontBold(false);
    QList<int> rowLines(Num_Filas_Listado + 1, 1);
    for (int r = 1; r <= Num_Filas_Listado && r < Filas_Listado.size(); ++r)
        rowLines[r] = Lineas_Fila_Banda(Filas_Listado.at(r), columnas);
    double x = 400;
    for (const int c : columnas) {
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
            const int lineas = rowLines.at(r);
            InfPrinter().Box(x, y, x + w, y + InfAltoLineas(h, lineas), InfPrinter().ForeColor());
            const QString text = c < fila.Celdas.size() ? fila.Celdas.at(c) : QString();
            InfPrinter().SetFontBold(false);
            InfPrinter().SetCurrentY(y);
            InfPrintCell(text, x, w, w - 150, y);
            y += InfAltoLineas(h, lineas);
        }
        x += w;
    }

    InfPrinter().SetFontBold(true);
    InfPrinter().SetCurrentY(300);
    InfPrinter().SetCurrentX(InfPrinter().ScaleWidth() - InfPrinter().TextWidth(titulo) - 400);
    InfPrinter().Print(titulo);
    const double ty = InfPrinter().CurrentY();
    InfPrinter().Line(400, ty, InfPrinter().ScaleWidth() - 400, ty, InfPrinter().ForeColor());
    InfPrinter().NewPage();
    InfPrinter().SetCurrentY(y0);
}

void Imprime_Listado_Ancho(QString& titulo) {
    const double printable = InfPrinter().ScaleWidth() - 800;
    const QList<QList<int>> bands = Bandas_Listado(printable);
    for (qsizetype band = 0; band < bands.size(); ++band) {
        const QString letter = band < 6 ? QStringLiteral(".") + QChar(u'A' + int(band)) : QString();
        Imprime_Banda_Listado(titulo + letter, bands[band]);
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
    // The value stays inside the page: smaller, or cut at its edge.
    Imprime_Ajustado(valor, InfPrinter().ScaleWidth() - InfPrinter().CurrentX());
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
