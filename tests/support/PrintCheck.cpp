#include "support/PrintCheck.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRectF>
#include <algorithm>
#include <map>

namespace PrintCheck {

namespace {

// Boxes touching along a line, or crossing by a hair of a glyph's side
// bearing, are not overprints: a text's box is its advance and its font's
// full height, taller than its ink.
constexpr double kSliverX = 15;        // twips across
constexpr double kSliverYShare = 0.3;  // of the lower text's height
constexpr double kEdge = 1;            // twips past the printable area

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
    if (more > 0) out << QStringLiteral("... y %1 más").arg(more);
    return out;
}

}  // namespace PrintCheck
