#include "support/PrintCheck.h"

#include <set>

#include <QFontMetricsF>
#include <QHash>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace PrintCheck {

namespace {

// Boxes touching along a line, or crossing by a hair of a glyph's side
// bearing, are not overprints: a text's box is its advance and its font's
// full height, taller than its ink.
constexpr double kSliverX = 15;        // twips across
constexpr double kSliverYShare = 0.3;  // of the lower text's height
constexpr double kEdge = 1;            // twips past the printable area
constexpr double kSmallest = 7;        // points: no text prints smaller
const QString kSinSitioTexto = QStringLiteral("###");   // a number with no room

// The forms of the data's whole numbers as printouts write them, and the
// shortest start of each that reads as that number cut (shorter ones are
// page numbers and counts).
struct Whole {
    QString text;
    qsizetype shortest;
};
QList<Whole>& Wholes() {
    static QList<Whole> w;
    return w;
}
QSet<QString>& WholeSet() {
    static QSet<QString> s;
    return s;
}

// "-1234567.5" as "-1.234.567,5" (or with the separators the other way).
QString Grouped(const QString& n, QChar thousands, QChar decimal) {
    QString sign, intPart = n, frac;
    if (intPart.startsWith(u'-') || intPart.startsWith(u'+')) {
        sign = intPart.left(1);
        intPart = intPart.mid(1);
    }
    const qsizetype dot = intPart.indexOf(u'.');
    if (dot >= 0) {
        frac = intPart.mid(dot + 1);
        intPart = intPart.left(dot);
    }
    for (qsizetype i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, thousands);
    return sign + intPart + (frac.isEmpty() ? QString() : decimal + frac);
}

// The number a drawn text shows, without a currency sign or "%" at its
// ends; empty when it is no number.
QString DrawnNumber(const QString& text) {
    static const QRegularExpression ends(QStringLiteral("^[\\s\\p{Sc}%]+|[\\s\\p{Sc}%]+$"));
    static const QRegularExpression number(QStringLiteral("^[+-]?[\\d.,]*\\d[\\d.,]*$"));
    QString t = text;
    t.remove(ends);
    return number.match(t).hasMatch() ? t : QString();
}

bool IsHeading(const print::Drawn& d) { return d.text.trimmed().startsWith(QStringLiteral("Garvendo - ")); }

QString Where(const QString& printout, const print::Drawn& d) {
    return QStringLiteral("%1, documento %2, página %3").arg(printout).arg(d.document).arg(d.page);
}

QString Describe(const print::Drawn& d, const QRectF& r) {
    return QStringLiteral("\"%1\" (%2,%3-%4,%5)")
        .arg(d.text)
        .arg(r.left(), 0, 'f', 0)
        .arg(r.top(), 0, 'f', 0)
        .arg(r.right(), 0, 'f', 0)
        .arg(r.bottom(), 0, 'f', 0);
}

}  // namespace

QRectF InkBox(const print::Drawn& d) {
    const QFontMetricsF fm(print::ToQFont(d.font));
    qsizetype lead = 0;
    while (lead < d.text.size() && d.text.at(lead).isSpace()) ++lead;
    qsizetype end = d.text.size();
    while (end > lead && d.text.at(end - 1).isSpace()) --end;
    const double left = d.x1 + fm.horizontalAdvance(d.text.left(lead));
    const double right = d.x1 + fm.horizontalAdvance(d.text.left(end));
    return QRectF(QPointF(left, d.y1), QPointF(std::max(left, right), d.y2));
}

void SetWholeNumbers(const QStringList& numbers) {
    Wholes().clear();
    WholeSet().clear();
    for (const QString& n : numbers) {
        QStringList forms{n, QString(n).replace(u'.', u','), Grouped(n, u'.', u','), Grouped(n, u',', u'.')};
        forms.removeDuplicates();
        for (const QString& f : forms) {
            Wholes().append({f, std::max<qsizetype>(4, (f.size() + 1) / 2)});
            WholeSet().insert(f);
        }
    }
}

QStringList Defects(const print::Recorder& rec, const QString& printout, int limit) {
    struct Item {
        const print::Drawn* d;
        QRectF r;
    };
    std::map<std::pair<int, int>, std::vector<Item>> pages;
    for (const print::Drawn& d : rec.Items()) {
        if (d.kind != print::Drawn::Kind::Text || d.text.trimmed().isEmpty()) continue;
        pages[{d.document, d.page}].push_back({&d, InkBox(d)});
    }
    QStringList out;
    int more = 0;
    auto add = [&](const QString& line) {
        if (out.size() < limit)
            out << line;
        else
            ++more;
    };
    const print::Recorder& backend = rec;
    for (auto& [key, items] : pages) {
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.r.top() < b.r.top(); });
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& a = items[i];
            const QSizeF area = backend.PrintableTwips(a.d->orientation);
            if (a.r.left() < -kEdge || a.r.top() < -kEdge || a.r.right() > area.width() + kEdge ||
                a.r.bottom() > area.height() + kEdge)
                add(Where(printout, *a.d) + QStringLiteral(": fuera del área imprimible (%1 x %2): ")
                                                .arg(area.width(), 0, 'f', 0)
                                                .arg(area.height(), 0, 'f', 0) +
                    Describe(*a.d, a.r));
            for (size_t j = i + 1; j < items.size() && items[j].r.top() < a.r.bottom(); ++j) {
                const Item& b = items[j];
                const QRectF both = a.r.intersected(b.r);
                if (both.isEmpty()) continue;
                const double lower = std::min(a.r.height(), b.r.height());
                if (both.width() <= kSliverX || both.height() <= kSliverYShare * lower) continue;
                add(Where(printout, *a.d) + QStringLiteral(": ") + Describe(*a.d, a.r) +
                    QStringLiteral(" sobre ") + Describe(*b.d, b.r));
            }
        }
    }
    // Numbers cut, heads alone at a foot, headings, small type: page by page.
    std::map<int, std::pair<int, int>> headedPages;   // document: pages, pages with a heading
    for (auto& [key, items] : pages) {
        int headings = 0;
        for (const Item& it : items) {
            const print::Drawn& d = *it.d;
            if (IsHeading(d)) ++headings;
            if (d.font.Size < kSmallest - 1e-6)
                add(Where(printout, d) + QStringLiteral(": letra de %1 puntos: ").arg(d.font.Size) + Describe(d, it.r));
            const QString n = DrawnNumber(d.text);
            if (n.isEmpty() || WholeSet().contains(n)) continue;
            for (const Whole& w : Wholes())
                if (n.size() < w.text.size() && n.size() >= w.shortest && w.text.startsWith(n)) {
                    add(Where(printout, d) + QStringLiteral(": número cortado (de \"%1\"): ").arg(w.text) +
                        Describe(d, it.r));
                    break;
                }
        }
        if (headings > 1)
            add(Where(printout, *items.front().d) + QStringLiteral(": %1 títulos de página en la misma página").arg(headings));
        auto& [count, headed] = headedPages[key.first];
        ++count;
        if (headings > 0) ++headed;
    }
    // A page of a listing holds some of its table: a heading over a few
    // lines and no table is a page a reader turns for nothing.
    std::map<std::pair<int, int>, int> boxesOn;
    for (const print::Drawn& d : rec.Items())
        if (d.kind == print::Drawn::Kind::Box) ++boxesOn[{d.document, d.page}];
    for (const auto& [key, items] : pages) {
        bool heading = false;
        for (const Item& it : items) heading |= IsHeading(*it.d);
        if (heading && boxesOn[key] == 0)
            add(Where(printout, *items.front().d) + QStringLiteral(": página con su título y ninguna tabla"));
    }
    for (const auto& [key, items] : pages) {
        const auto& [count, headed] = headedPages[key.first];
        if (headed == 0 || headed == count) continue;
        bool has = false;
        for (const Item& it : items) has |= IsHeading(*it.d);
        if (!has) add(Where(printout, *items.front().d) + QStringLiteral(": página sin título de página"));
    }
    // Table heads: rows of shaded boxes side by side; each needs a text under it.
    std::map<std::tuple<int, int, long, long>, std::vector<const print::Drawn*>> heads;
    for (const print::Drawn& d : rec.Items())
        if (d.kind == print::Drawn::Kind::Box && d.filled)
            heads[{d.document, d.page, std::lround(d.y1), std::lround(d.y2)}].push_back(&d);
    for (auto& [key, boxes] : heads) {
        std::sort(boxes.begin(), boxes.end(), [](auto* a, auto* b) { return a->x1 < b->x1; });
        int side = 0;
        for (size_t i = 1; i < boxes.size(); ++i)
            if (std::abs(boxes[i]->x1 - boxes[i - 1]->x2) < 2) ++side;
        if (side == 0) continue;
        const double bottom = boxes.front()->y2;
        bool under = false;
        const auto page = pages.find({std::get<0>(key), std::get<1>(key)});
        if (page != pages.end())
            for (const Item& it : page->second) under |= it.r.top() >= bottom - 1 && !IsHeading(*it.d);
        if (!under)
            add(Where(printout, *boxes.front()) +
                QStringLiteral(": cabecera de tabla sin filas debajo al pie de la página (y %1)").arg(bottom, 0, 'f', 0));
    }
    // Body rows of a listing's table (a page with its heading): rows of plain
    // boxes side by side that start where a head of the page starts. Each
    // holds a text, and its boxes end under their last line of text, not a
    // blank line lower. (A document's frames keep the height of its layout.)
    std::set<std::pair<int, int>> headed;
    for (const auto& [key, items] : pages)
        for (const Item& it : items)
            if (IsHeading(*it.d)) headed.insert(key);
    std::map<std::pair<int, int>, std::set<long>> headStarts;
    for (auto& [key, boxes] : heads)
        if (boxes.size() > 1 && headed.count({std::get<0>(key), std::get<1>(key)}))
            headStarts[{std::get<0>(key), std::get<1>(key)}].insert(std::lround(boxes.front()->x1));
    std::map<std::tuple<int, int, long, long>, std::vector<const print::Drawn*>> rows;
    for (const print::Drawn& d : rec.Items())
        if (d.kind == print::Drawn::Kind::Box && !d.filled)
            rows[{d.document, d.page, std::lround(d.y1), std::lround(d.y2)}].push_back(&d);
    for (auto& [key, boxes] : rows) {
        std::sort(boxes.begin(), boxes.end(), [](auto* a, auto* b) { return a->x1 < b->x1; });
        if (boxes.size() < 2 || std::abs(boxes[1]->x1 - boxes[0]->x2) >= 2) continue;
        const auto starts = headStarts.find({std::get<0>(key), std::get<1>(key)});
        if (starts == headStarts.end() || !starts->second.count(std::lround(boxes.front()->x1))) continue;
        const double top = boxes.front()->y1, bottom = boxes.front()->y2;
        const double left = boxes.front()->x1, right = boxes.back()->x2;
        double lowest = -1, line = 0;
        const auto page = pages.find({std::get<0>(key), std::get<1>(key)});
        if (page != pages.end())
            for (const Item& it : page->second) {
                const print::Drawn& t = *it.d;
                if (t.y1 < top - 1 || t.y1 > bottom || t.x1 < left - 1 || t.x1 > right) continue;
                if (t.y2 > lowest) {
                    lowest = t.y2;
                    line = t.y2 - t.y1;
                }
            }
        if (lowest < 0)
            add(Where(printout, *boxes.front()) + QStringLiteral(": fila de tabla vacía (y %1)").arg(top, 0, 'f', 0));
        else if (bottom - lowest > 0.9 * line)
            add(Where(printout, *boxes.front()) +
                QStringLiteral(": fila de tabla con una línea en blanco al pie (y %1 a %2, texto hasta %3)")
                    .arg(top, 0, 'f', 0)
                    .arg(bottom, 0, 'f', 0)
                    .arg(lowest, 0, 'f', 0));
    }
    if (more > 0) out << QStringLiteral("... y %1 más").arg(more);
    return out;
}

QStringList PageNumberDefects(const print::Recorder& rec, const QString& printout) {
    static const QRegularExpression numbered(
        QStringLiteral("P[áa]g(ina|\\.)?\\s*\\d+|Hoja\\s*\\d+|^\\s*\\d+\\s*(/|de)\\s*\\d+\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    std::map<int, int> lastPage;
    std::map<std::pair<int, int>, bool> shown;
    for (const print::Drawn& d : rec.Items()) {
        lastPage[d.document] = std::max(lastPage[d.document], d.page);
        bool& s = shown[{d.document, d.page}];
        if (d.kind == print::Drawn::Kind::Text && numbered.match(d.text).hasMatch()) s = true;
    }
    QStringList out;
    for (const auto& [key, s] : shown)
        if (!s && lastPage[key.first] > 1)
            out << QStringLiteral("%1, documento %2, página %3 de %4: sin número de página")
                       .arg(printout)
                       .arg(key.first)
                       .arg(key.second)
                       .arg(lastPage[key.first]);
    return out;
}

// ---- Words, justified lines and the header's rows ------------------------

namespace {

// A text with its blanks (line breaks included) run together into one.
QString OneBlank(const QString& t) { return t.simplified(); }

// The texts drawn, page by page, with what they show.
std::vector<const print::Drawn*> DrawnTexts(const print::Recorder& rec) {
    std::vector<const print::Drawn*> out;
    for (const print::Drawn& d : rec.Items())
        if (d.kind == print::Drawn::Kind::Text && !d.text.trimmed().isEmpty()) out.push_back(&d);
    return out;
}

// Where `piece` stands in `whole` on word boundaries: true when some
// occurrence starts and ends at a blank or an end of the text; `found` when
// it occurs at all.
bool OnWordBoundaries(const QString& whole, const QString& piece, bool& found) {
    found = false;
    for (qsizetype at = whole.indexOf(piece); at >= 0; at = whole.indexOf(piece, at + 1)) {
        found = true;
        const qsizetype end = at + piece.size();
        if ((at == 0 || whole.at(at - 1) == u' ') && (end == whole.size() || whole.at(end) == u' ')) return true;
    }
    return false;
}

}  // namespace

QStringList BrokenWords(const print::Recorder& rec, const QString& printout, const QStringList& texts) {
    QStringList wholes;
    for (const QString& t : texts) wholes << OneBlank(t);
    QStringList out;
    for (const print::Drawn* d : DrawnTexts(rec)) {
        const QString piece = OneBlank(d->text);
        // A number or a short word may stand inside any text by chance.
        static const QRegularExpression letter(QStringLiteral("\\p{L}"));
        if (piece.size() < 4 || !piece.contains(letter)) continue;
        bool anywhere = false, whole = false;
        for (const QString& w : wholes) {
            bool found = false;
            if (OnWordBoundaries(w, piece, found)) whole = true;
            anywhere |= found;
        }
        if (anywhere && !whole)
            out << Where(printout, *d) + QStringLiteral(": palabra partida: \"%1\"").arg(d->text);
    }
    return out;
}

QStringList StretchedLines(const print::Recorder& rec, const QString& printout, const QStringList& texts) {
    // Paragraphs of the data, with their blanks as they stand and run together.
    QStringList paragraphs;
    for (const QString& t : texts)
        for (const QString& p : QString(t).remove(u'\r').split(u'\n'))
            if (!p.trimmed().isEmpty()) paragraphs << p;
    static const QRegularExpression gap(QStringLiteral("\\S( {2,})(?=\\S)"));
    QStringList out;
    for (const print::Drawn* d : DrawnTexts(rec)) {
        const QString line = d->text.trimmed();
        const QString single = OneBlank(line);
        if (single == line) continue;   // not spread
        for (const QString& p : paragraphs) {
            bool found = false;
            const QString joined = OneBlank(p);
            if (p.contains(line) || !OnWordBoundaries(joined, single, found)) continue;
            int widest = 0;
            for (auto m = gap.globalMatch(line); m.hasNext();) widest = std::max(widest, int(m.next().capturedLength(1)));
            if (joined.endsWith(single))
                out << Where(printout, *d) + QStringLiteral(": última línea o línea sola estirada: \"%1\"").arg(d->text);
            else if (widest > 3)
                out << Where(printout, *d) + QStringLiteral(": huecos de %1 blancos: \"%2\"").arg(widest).arg(d->text);
            break;
        }
    }
    return out;
}

QStringList HeaderOnBlockRows(const print::Recorder& rec, const QString& printout, const QStringList& header,
                              const QStringList& block) {
    QStringList lines;
    for (const QString& h : header) lines << OneBlank(h);
    QSet<QString> captions;
    for (const QString& b : block) captions.insert(b.trimmed());
    std::vector<const print::Drawn*> up, down;
    for (const print::Drawn* d : DrawnTexts(rec)) {
        const QString t = OneBlank(d->text);
        if (captions.contains(t)) {
            down.push_back(d);
            continue;
        }
        for (const QString& l : lines) {
            bool found = false;
            if (OnWordBoundaries(l, t, found)) {
                up.push_back(d);
                break;
            }
        }
    }
    QStringList out;
    for (const print::Drawn* a : up)
        for (const print::Drawn* b : down) {
            if (a->document != b->document || a->page != b->page) continue;
            const double shared = std::min(a->y2, b->y2) - std::max(a->y1, b->y1);
            if (shared > kSliverYShare * std::min(a->y2 - a->y1, b->y2 - b->y1))
                out << Where(printout, *a) + QStringLiteral(": la cabecera %1 en la fila de %2")
                                                 .arg(Describe(*a, InkBox(*a)), Describe(*b, InkBox(*b)));
        }
    return out;
}

// ---- Listings that fill their pages and name their rows ----------------

namespace {

constexpr double kListingFoot = 2250;   // twips over the printable foot

using PageKey = std::pair<int, int>;

// One page of a listing's table: its head's texts, its body rows (top,
// bottom, left, right) and how low anything on it reaches.
struct ListingPage {
    bool heading = false;
    int orientation = 0;
    QStringList head;
    std::vector<QRectF> rows;
    std::vector<std::pair<double, double>> headBands;   // shaded rows of boxes: top, bottom
    double lowest = 0;
};

// The rows of the page's first table: its rows from the top while each
// stands right under the one before (or under shaded rows between them, the
// headings of groups); a row further down belongs to another table.
size_t FirstTableRows(const ListingPage& pg) {
    if (pg.rows.empty()) return 0;
    auto touch = [](double a, double b) { return std::abs(a - b) < 2; };
    size_t n = 1;
    double edge = pg.rows.front().bottom();
    for (size_t i = 1; i < pg.rows.size(); ++i) {
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& [top, bottom] : pg.headBands)
                if (touch(top, edge) && bottom > edge + 1) {
                    edge = bottom;
                    moved = true;
                }
        }
        if (!touch(pg.rows[i].top(), edge)) break;
        ++n;
        edge = pg.rows[i].bottom();
    }
    return n;
}

std::map<PageKey, ListingPage> ListingPages(const print::Recorder& rec) {
    std::map<PageKey, ListingPage> pages;
    std::set<std::tuple<int, int, long, long, long, long>> shaded;
    for (const print::Drawn& d : rec.Items())
        if (d.kind == print::Drawn::Kind::Box && d.filled)
            shaded.insert({d.document, d.page, std::lround(d.x1), std::lround(d.y1), std::lround(d.x2), std::lround(d.y2)});
    std::map<std::tuple<int, int, long, long>, QRectF> rows;
    std::vector<const print::Drawn*> heads;
    for (const print::Drawn& d : rec.Items()) {
        ListingPage& pg = pages[{d.document, d.page}];
        pg.orientation = d.orientation;
        if (d.kind == print::Drawn::Kind::Text && !d.text.trimmed().isEmpty()) {
            pg.heading |= IsHeading(d);
            pg.lowest = std::max(pg.lowest, d.y2);
        } else if (d.kind == print::Drawn::Kind::Box) {
            pg.lowest = std::max(pg.lowest, d.y2);
            const bool head = d.filled || shaded.count({d.document, d.page, std::lround(d.x1), std::lround(d.y1),
                                                        std::lround(d.x2), std::lround(d.y2)});
            if (d.filled) heads.push_back(&d);
            if (head) continue;
            QRectF& r = rows[{d.document, d.page, std::lround(d.y1), std::lround(d.y2)}];
            const QRectF box(QPointF(d.x1, d.y1), QPointF(d.x2, d.y2));
            r = r.isNull() ? box : r.united(box);
        }
    }
    for (const auto& [key, r] : rows) pages[{std::get<0>(key), std::get<1>(key)}].rows.push_back(r);
    // A table too wide for the page stands each row on several lines of boxes,
    // as many as its head has: those lines make one row.
    std::map<PageKey, std::vector<std::pair<double, int>>> headTiers;   // bottom of a head, its lines
    {
        std::map<PageKey, std::set<std::pair<long, long>>> bands;
        for (const print::Drawn* h : heads) bands[{h->document, h->page}].insert({std::lround(h->y1), std::lround(h->y2)});
        for (const auto& [key, set] : bands) {
            std::vector<std::pair<long, long>> v(set.begin(), set.end());
            for (const auto& [top, bottom] : v) pages[key].headBands.push_back({double(top), double(bottom)});
            for (size_t i = 0; i < v.size();) {
                size_t j = i + 1;
                while (j < v.size() && std::abs(v[j].first - v[j - 1].second) < 2) ++j;
                headTiers[key].push_back({double(v[j - 1].second), int(j - i)});
                i = j;
            }
        }
    }
    for (auto& [key, pg] : pages) {
        std::sort(pg.rows.begin(), pg.rows.end(), [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
        std::vector<QRectF> merged;
        int tiers = 1, taken = 0;
        size_t head = 0;
        const auto& hs = headTiers[key];
        for (const QRectF& r : pg.rows) {
            bool newHead = false;
            while (head < hs.size() && hs[head].first <= r.top() + 1) {
                tiers = hs[head++].second;
                newHead = true;
            }
            if (newHead || taken == 0 || taken >= tiers) {
                merged.push_back(r);
                taken = 1;
            } else {
                merged.back() = merged.back().united(r);
                ++taken;
            }
        }
        pg.rows = merged;
    }
    // The head's texts: those inside the shaded boxes of the page's first
    // head (shaded rows lower down are headings of groups).
    for (const print::Drawn& t : rec.Items()) {
        if (t.kind != print::Drawn::Kind::Text || t.text.trimmed().isEmpty()) continue;
        const auto& hs = headTiers[{t.document, t.page}];
        if (hs.empty()) continue;
        for (const print::Drawn* h : heads)
            if (h->document == t.document && h->page == t.page && h->y2 <= hs.front().first + 1 &&
                t.x1 >= h->x1 - 1 && t.x1 <= h->x2 &&
                t.y1 >= h->y1 - 1 && t.y1 <= h->y2) {
                pages[{t.document, t.page}].head << t.text.trimmed();
                break;
            }
    }
    return pages;
}

}  // namespace

QStringList ShortPages(const print::Recorder& rec, const QString& printout) {
    QStringList out;
    const std::map<PageKey, ListingPage> pages = ListingPages(rec);
    for (auto it = pages.begin(); it != pages.end(); ++it) {
        const ListingPage& a = it->second;
        if (!a.heading || a.rows.empty() || a.head.isEmpty()) continue;
        // The table goes on on the next page with the same head: the next
        // page, or the next of its band when the bands of a wide list take
        // turns page by page.
        auto next = std::next(it);
        while (next != pages.end() && next->first.first == it->first.first &&
               (next->second.head != a.head || next->second.orientation != a.orientation))
            ++next;
        if (next == pages.end() || next->first.first != it->first.first) continue;
        const ListingPage& b = next->second;
        if (!b.heading || b.rows.empty()) continue;
        // The table's last page keeps two rows rather than one alone: the
        // page before it may give up its last row.
        auto later = std::next(next);
        while (later != pages.end() && later->first.first == it->first.first &&
               (later->second.head != a.head || later->second.orientation != a.orientation))
            ++later;
        const bool last = later == pages.end() || later->first.first != it->first.first;
        if (last && FirstTableRows(b) == 2) continue;
        const double foot = rec.PrintableTwips(a.orientation).height();
        const QRectF& first = b.rows.front();
        if (a.lowest < foot - kListingFoot && a.lowest + first.height() <= foot)
            out << QStringLiteral("%1, documento %2, página %3: la página acaba en y %4 (%5 % de %6) y la primera "
                                  "fila de la página siguiente (alto %7) cabía debajo")
                       .arg(printout)
                       .arg(it->first.first)
                       .arg(it->first.second)
                       .arg(a.lowest, 0, 'f', 0)
                       .arg(100 * a.lowest / foot, 0, 'f', 0)
                       .arg(foot, 0, 'f', 0)
                       .arg(first.height(), 0, 'f', 0);
    }
    return out;
}

QStringList LoneLastRows(const print::Recorder& rec, const QString& printout) {
    QStringList out;
    const std::map<PageKey, ListingPage> pages = ListingPages(rec);
    // The next page of the same table: same head and orientation.
    auto following = [&](std::map<PageKey, ListingPage>::const_iterator it) {
        auto next = std::next(it);
        while (next != pages.end() && next->first.first == it->first.first &&
               (next->second.head != it->second.head || next->second.orientation != it->second.orientation))
            ++next;
        return next != pages.end() && next->first.first == it->first.first ? next : pages.end();
    };
    for (auto it = pages.begin(); it != pages.end(); ++it) {
        const ListingPage& a = it->second;
        if (!a.heading || a.head.isEmpty() || a.rows.size() < 3) continue;
        const auto next = following(it);
        if (next == pages.end() || !next->second.heading || FirstTableRows(next->second) != 1) continue;
        if (following(next) != pages.end()) continue;
        out << QStringLiteral("%1, documento %2, página %3: una fila sola en la última página de su tabla, tras "
                              "una página de %4 filas")
                   .arg(printout)
                   .arg(next->first.first)
                   .arg(next->first.second)
                   .arg(a.rows.size());
    }
    return out;
}

QStringList UnnamedRows(const print::Recorder& rec, const QString& printout) {
    QStringList out;
    const std::map<PageKey, ListingPage> pages = ListingPages(rec);
    std::map<PageKey, std::vector<const print::Drawn*>> texts;
    for (const print::Drawn& d : rec.Items())
        if (d.kind == print::Drawn::Kind::Text && !d.text.trimmed().isEmpty()) texts[{d.document, d.page}].push_back(&d);
    for (const auto& [key, pg] : pages) {
        if (!pg.heading || pg.head.isEmpty()) continue;
        for (const QRectF& row : pg.rows) {
            QStringList inside;
            bool named = false;
            for (const print::Drawn* t : texts[key]) {
                if (t->y1 < row.top() - 1 || t->y1 > row.bottom() || t->x1 < row.left() - 1 || t->x1 > row.right())
                    continue;
                inside << t->text.trimmed();
                // A whole number (a document's number, a code) names its row;
                // an amount, hours or "###" does not.
                const QString n = DrawnNumber(t->text);
                named |= n.isEmpty() ? t->text.trimmed() != kSinSitioTexto : !n.contains(u'.') && !n.contains(u',');
            }
            if (!inside.isEmpty() && !named)
                out << QStringLiteral("%1, documento %2, página %3: fila sin nombre (y %4): %5")
                           .arg(printout)
                           .arg(key.first)
                           .arg(key.second)
                           .arg(row.top(), 0, 'f', 0)
                           .arg(inside.join(QStringLiteral(" | ")));
        }
    }
    return out;
}

}  // namespace PrintCheck
