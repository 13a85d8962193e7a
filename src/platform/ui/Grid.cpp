#include "platform/ui/Grid.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Estilo.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QAbstractTableModel>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ui {

namespace {

const int kDefaultColWidthTwips = 960;

// Reads the number a cell shows: "12", "-3,5", "1.234,56", "12.5", "7 €", "15%".
double ParseNumber(QString text, bool* ok) {
    *ok = false;
    text = text.trimmed();
    static const QRegularExpression trim(QStringLiteral("^[\\s€$%]+|[\\s€$%]+$"));
    text.remove(trim);
    if (text.isEmpty()) return 0;
    static const QRegularExpression shape(
        QStringLiteral("^[+-]?(\\d+([.,]\\d+)*|\\d*[.,]\\d+)$"));
    if (!shape.match(text).hasMatch()) return 0;
    const qsizetype comma = text.lastIndexOf(u',');
    const qsizetype dot = text.lastIndexOf(u'.');
    QString plain = text;
    if (comma >= 0 && dot >= 0) {
        // The later mark is the decimal one.
        if (comma > dot) {
            plain.remove(u'.');
            plain.replace(u',', u'.');
        } else {
            plain.remove(u',');
        }
    } else if (comma >= 0) {
        if (text.count(u',') > 1) plain.remove(u',');
        else plain.replace(u',', u'.');
    } else if (dot >= 0) {
        // Spanish thousands: "1.500", "2.000.000".
        static const QRegularExpression thousands(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})+$"));
        if (thousands.match(text).hasMatch()) plain.remove(u'.');
    }
    bool converted = false;
    const double value = QLocale::c().toDouble(plain, &converted);
    *ok = converted;
    return converted ? value : 0;
}

bool LooksNumeric(const QString& text) {
    bool ok = false;
    ParseNumber(text, &ok);
    return ok;
}

Qt::Alignment FlexToQt(int alignment, const QString& text) {
    switch (alignment) {
    case flexAlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case flexAlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case flexAlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case flexAlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case flexAlignCenterCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case flexAlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case flexAlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case flexAlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case flexAlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    }
    return (LooksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace


// ---- the cells ----

// The look of one cell, kept only for the cells that set one.
struct GridCellLook {
    QBrush back;
    QBrush fore;
    std::optional<QFont> font;
    int alignment = -1;
    bool Plain() const {
        return back.style() == Qt::NoBrush && fore.style() == Qt::NoBrush && !font && alignment < 0;
    }
};

// Views of a row's cells, every one empty to begin with.
using GridCellViews = QVarLengthArray<QStringView, 16>;
inline GridCellViews GridEmptyViews(qsizetype n) {
    GridCellViews views;
    views.resize(n);
    for (QStringView& v : views) v = QStringView();
    return views;
}

// Row texts are kept in blocks of memory. The rows filled together (a list
// read at once) share blocks taken from a filler, so that filling 50,000 rows
// costs a few hundred allocations and emptying them as many frees, without
// touching each row's text again; a row changed cell by cell gets a block of
// its own. A block lives while a row (or its filler) still uses it. The rows
// of one block stay together, in one grid or one GridFilas at a time, so the
// count is a plain one.
struct GridTextBlock {
    int uses;
    qsizetype used;   // characters handed out
    qsizetype size;   // characters after the header
    char16_t* Data() { return reinterpret_cast<char16_t*>(this + 1); }
    static GridTextBlock* Make(qsizetype size, qsizetype used) {
        void* p = ::operator new(sizeof(GridTextBlock) + size_t(size) * sizeof(char16_t));
        return new (p) GridTextBlock{1, used, size};
    }
    static void Release(GridTextBlock* b) {
        if (b && --b->uses == 0) ::operator delete(b);
    }
};
static_assert(alignof(GridTextBlock) >= alignof(char16_t));

// Hands out room for row texts from one block after another: small ones
// first, larger as the rows keep coming.
class GridTextFiller {
public:
    GridTextFiller() = default;
    GridTextFiller(const GridTextFiller&) = delete;
    GridTextFiller& operator=(const GridTextFiller&) = delete;
    ~GridTextFiller() { GridTextBlock::Release(current_); }

    // Room for `n` characters, counted as one more use of `block`.
    char16_t* Take(qsizetype n, GridTextBlock*& block) {
        // A block that nothing else uses any more is filled again from the start.
        if (current_ && current_->uses == 1) current_->used = 0;
        if (!current_ || current_->size - current_->used < n) {
            if (n > kLargest / 4) {
                block = GridTextBlock::Make(n, n);
                return block->Data();
            }
            const qsizetype size = current_ ? std::min(kLargest, 2 * current_->size) : kFirst;
            GridTextBlock::Release(current_);
            current_ = GridTextBlock::Make(std::max(size, n), 0);   // the filler's own use
        }
        char16_t* p = current_->Data() + current_->used;
        current_->used += n;
        ++current_->uses;
        block = current_;
        return p;
    }

private:
    static constexpr qsizetype kFirst = 512;
    static constexpr qsizetype kLargest = 16384;   // 32 KB, under the allocator's own mapping size
    GridTextBlock* current_ = nullptr;
};

// The texts of one row: the number of cells n, then the end of each cell's
// text, two characters each, then the texts one after another. Cells past the
// last non-empty one are not kept; a row of empty cells keeps nothing.
class GridRowTexts {
public:
    GridRowTexts() = default;
    GridRowTexts(const GridRowTexts&) = delete;
    GridRowTexts& operator=(const GridRowTexts&) = delete;
    GridRowTexts(GridRowTexts&& o) noexcept
        : block_(std::exchange(o.block_, nullptr)), d_(std::exchange(o.d_, nullptr)) {}
    GridRowTexts& operator=(GridRowTexts&& o) noexcept {
        if (this != &o) {
            GridTextBlock::Release(block_);
            block_ = std::exchange(o.block_, nullptr);
            d_ = std::exchange(o.d_, nullptr);
        }
        return *this;
    }
    ~GridRowTexts() { GridTextBlock::Release(block_); }

    int Count() const { return d_ ? int(Get(0)) : 0; }
    QStringView At(int c) const {
        const int n = Count();
        if (c < 0 || c >= n) return QStringView();
        const quint32 start = c == 0 ? 0 : Get(2 + 2 * qsizetype(c - 1));
        const quint32 end = Get(2 + 2 * qsizetype(c));
        return QStringView(d_ + 2 + 2 * qsizetype(n) + start, qsizetype(end) - start);
    }
    // Sets every cell at once (nothing past the last non-empty one), in room
    // from `filler` when given, else in a block of the row's own. The views
    // may be of this row's own texts.
    template <class Views>
    void Assign(const Views& views, GridTextFiller* filler = nullptr) {
        qsizetype n = views.size();
        while (n > 0 && views[n - 1].isEmpty()) --n;
        if (n == 0) {
            Clear();
            return;
        }
        qsizetype total = 0;
        for (qsizetype i = 0; i < n; ++i) total += views[i].size();
        const qsizetype length = 2 + 2 * n + total;
        GridTextBlock* block = nullptr;
        char16_t* d = nullptr;
        if (filler) {
            d = filler->Take(length, block);
        } else {
            block = GridTextBlock::Make(length, length);
            d = block->Data();
        }
        Put(d, quint32(n));
        char16_t* text = d + 2 + 2 * n;
        quint32 end = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const QStringView v = views[i];
            std::copy(v.utf16(), v.utf16() + v.size(), text + end);
            end += quint32(v.size());
            Put(d + 2 + 2 * i, end);
        }
        GridTextBlock::Release(block_);   // only now: the views may have been of it
        block_ = block;
        d_ = d;
    }
    // Changes one cell (the others are copied into the new block).
    void Set(int c, QStringView text) {
        const int n = Count();
        if (c >= n && text.isEmpty()) return;
        GridCellViews views = GridEmptyViews(std::max(n, c + 1));
        for (int i = 0; i < n; ++i) views[i] = At(i);
        views[c] = text;
        Assign(views);
    }
    void Truncate(int cells) {
        if (Count() <= cells) return;
        GridCellViews views = GridEmptyViews(cells);
        for (int i = 0; i < cells; ++i) views[i] = At(i);
        Assign(views);
    }
    void Clear() {
        GridTextBlock::Release(block_);
        block_ = nullptr;
        d_ = nullptr;
    }

private:
    quint32 Get(qsizetype at) const { return (quint32(d_[at]) << 16) | quint32(d_[at + 1]); }
    static void Put(char16_t* d, quint32 v) {
        d[0] = char16_t(v >> 16);
        d[1] = char16_t(v & 0xFFFF);
    }
    GridTextBlock* block_ = nullptr;
    const char16_t* d_ = nullptr;
};

// One row: its texts, its number, and the looks of the few cells that have one.
struct GridRow {
    GridRowTexts texts;
    qint64 data = 0;
    std::unique_ptr<QHash<int, GridCellLook>> looks;
    // A colour for the row's cells from column `backFrom` on (list stripes),
    // under any colour of a cell's own: one brush a colour, shared by every
    // row striped with it, so that a row moves as plain memory.
    const QBrush* back = nullptr;
    int backFrom = 0;
};
static_assert(std::is_nothrow_move_constructible_v<GridRow>);

namespace {
// The brush of a row colour, kept for the life of the program.
const QBrush* RowBrush(int backColor) {
    if (backColor == 0) return nullptr;
    static std::unordered_map<int, QBrush> brushes;   // its elements never move
    auto it = brushes.find(backColor);
    if (it == brushes.end()) it = brushes.emplace(backColor, QBrush(VbColor(backColor))).first;
    return &it->second;
}
}  // namespace

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject* parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : cols_; }
    Qt::ItemFlags flags(const QModelIndex& idx) const override {
        return idx.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    QVariant data(const QModelIndex& idx, int role) const override {
        if (!idx.isValid()) return QVariant();
        const int r = idx.row(), c = idx.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            const QString t = Text(r, c);
            return t.isEmpty() ? QVariant() : QVariant(t);
        }
        case Qt::BackgroundRole: {
            const QBrush b = Back(r, c);
            return b.style() != Qt::NoBrush ? QVariant(b) : QVariant();
        }
        case Qt::ForegroundRole:
            if (const GridCellLook* l = Look(r, c); l && l->fore.style() != Qt::NoBrush) return l->fore;
            return QVariant();
        case Qt::FontRole:
            // A cell's own font shows in the grids' one face and size: its
            // weight and slant alone stay (the cell still reads back as set).
            if (const GridCellLook* l = Look(r, c); l && l->font) {
                QFont una = Grid::Letra();
                una.setBold(l->font->bold());
                una.setItalic(l->font->italic());
                return una;
            }
            return QVariant();
        default:
            return QVariant();
        }
    }

    QString Text(int r, int c) const { return rows_[size_t(r)].texts.At(c).toString(); }
    QStringView TextView(int r, int c) const { return rows_[size_t(r)].texts.At(c); }
    bool Empty(int r, int c) const { return rows_[size_t(r)].texts.At(c).isEmpty(); }
    void SetText(int r, int c, const QString& text) { rows_[size_t(r)].texts.Set(c, text); }
    template <class Texts>
    void SetTexts(int r, const Texts& texts, int firstCol) {
        GridRowTexts& row = rows_[size_t(r)].texts;
        const int last = std::min(cols_, firstCol + int(texts.size()));
        const int n = std::max(row.Count(), last);
        GridCellViews views = GridEmptyViews(n);
        for (int c = 0; c < n; ++c)
            views[c] = c >= firstCol && c < last ? QStringView(texts[c - firstCol]) : row.At(c);
        row.Assign(views, &filler_);
    }

    // The cell's own colour, else its row's.
    QBrush Back(int r, int c) const {
        if (const GridCellLook* l = Look(r, c); l && l->back.style() != Qt::NoBrush) return l->back;
        const GridRow& row = rows_[size_t(r)];
        return c >= row.backFrom && row.back ? *row.back : QBrush();
    }
    void SetRowBack(int r, const QBrush* back, int from) {
        rows_[size_t(r)].back = back;
        rows_[size_t(r)].backFrom = from;
    }

    const GridCellLook* Look(int r, int c) const {
        const auto& looks = rows_[size_t(r)].looks;
        if (!looks) return nullptr;
        auto it = looks->constFind(c);
        return it == looks->constEnd() ? nullptr : &it.value();
    }
    GridCellLook& MakeLook(int r, int c) {
        auto& looks = rows_[size_t(r)].looks;
        if (!looks) looks = std::make_unique<QHash<int, GridCellLook>>();
        return (*looks)[c];
    }
    // Forgets a look that says nothing any more.
    void Tidy(int r, int c) {
        auto& looks = rows_[size_t(r)].looks;
        if (!looks) return;
        auto it = looks->find(c);
        if (it != looks->end() && it->Plain()) looks->erase(it);
        if (looks->isEmpty()) looks.reset();
    }

    qint64 RowData(int r) const { return rows_[size_t(r)].data; }
    void SetRowData(int r, qint64 v) { rows_[size_t(r)].data = v; }

    void SetRowCount(int n) {
        const int now = int(rows_.size());
        if (n > now) {
            beginInsertRows(QModelIndex(), now, n - 1);
            rows_.resize(size_t(n));
            endInsertRows();
        } else if (n < now) {
            beginRemoveRows(QModelIndex(), n, now - 1);
            rows_.resize(size_t(n));
            endRemoveRows();
        }
    }
    void SetColCount(int n) {
        if (n > cols_) {
            beginInsertColumns(QModelIndex(), cols_, n - 1);
            cols_ = n;
            endInsertColumns();
        } else if (n < cols_) {
            beginRemoveColumns(QModelIndex(), n, cols_ - 1);
            cols_ = n;
            for (GridRow& row : rows_) {
                row.texts.Truncate(n);
                if (row.looks) {
                    row.looks->removeIf([n](const auto& it) { return it.key() >= n; });
                    if (row.looks->isEmpty()) row.looks.reset();
                }
            }
            endRemoveColumns();
        }
    }
    // Rows made apart, added after the last one.
    void AppendRows(std::vector<GridRow>&& rows) {
        if (rows.empty()) return;
        const int now = int(rows_.size());
        beginInsertRows(QModelIndex(), now, now + int(rows.size()) - 1);
        rows_.reserve(rows_.size() + rows.size());
        for (GridRow& row : rows) {
            row.texts.Truncate(cols_);
            rows_.push_back(std::move(row));
        }
        endInsertRows();
    }
    void InsertRow(int at, const QStringList& texts) {
        beginInsertRows(QModelIndex(), at, at);
        GridRow row;
        const int n = std::min(cols_, int(texts.size()));
        GridCellViews views = GridEmptyViews(n);
        for (int c = 0; c < n; ++c) views[c] = texts[c];
        row.texts.Assign(views);
        rows_.insert(rows_.begin() + at, std::move(row));
        endInsertRows();
    }
    void RemoveRow(int at) {
        beginRemoveRows(QModelIndex(), at, at);
        rows_.erase(rows_.begin() + at);
        endRemoveRows();
    }
    // Texts and looks go; rows, columns and row numbers stay.
    void ClearCells() {
        for (GridRow& row : rows_) {
            row.texts.Clear();
            row.looks.reset();
            row.back = nullptr;
        }
        Refresh();
    }
    // Orders the rows from `first` on by the texts of columns keyFirst..keyLast.
    void Sort(int first, int keyFirst, int keyLast, const std::function<int(QStringView, QStringView)>& compare,
              bool descending) {
        const int count = int(rows_.size()) - first;
        std::vector<int> order(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) order[size_t(i)] = first + i;
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
            for (int c = keyFirst; c <= keyLast; ++c) {
                const int k = compare(TextView(x, c), TextView(y, c));
                if (k != 0) return descending ? k > 0 : k < 0;
            }
            return false;
        });
        emit layoutAboutToBeChanged();
        std::vector<GridRow> sorted;
        sorted.reserve(size_t(count));
        for (int i : order) sorted.push_back(std::move(rows_[size_t(i)]));
        for (int i = 0; i < count; ++i) rows_[size_t(first + i)] = std::move(sorted[size_t(i)]);
        emit layoutChanged();
    }

    void Refresh() {
        if (!rows_.empty() && cols_ > 0) emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, cols_ - 1));
    }

private:
    std::vector<GridRow> rows_;
    int cols_ = 0;
    GridTextFiller filler_;   // for the rows filled whole
};

// Paints the fixed cells like captions and aligns every cell as its
// column (or the cell itself) asks.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& idx) const override {
        QStyledItemDelegate::initStyleOption(opt, idx);
        if (!grid_->IsFixed(idx.row(), idx.column())) opt->text = Grid::Texto_Visible(opt->text);
        opt->displayAlignment = grid_->QtAlignment(idx.row(), idx.column(), opt->text);
        opt->textElideMode = Qt::ElideNone;
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& idx) const override {
        if (!grid_->IsFixed(idx.row(), idx.column())) {
            PaintCell(p, option, idx);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, idx);
        const QRect r = opt.rect;
        p->save();
        p->setClipRect(r);
        const QVariant back = idx.data(Qt::BackgroundRole);
        p->fillRect(r, back.isValid() ? back.value<QBrush>() : opt.palette.brush(QPalette::Button));
        p->setPen(opt.palette.color(QPalette::Light));
        p->drawLine(r.topLeft(), r.topRight());
        p->drawLine(r.topLeft(), r.bottomLeft());
        p->setPen(opt.palette.color(QPalette::Mid));
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->drawLine(r.topRight(), r.bottomRight());
        const QVariant fore = idx.data(Qt::ForegroundRole);
        p->setPen(fore.isValid() ? fore.value<QBrush>().color() : opt.palette.color(QPalette::ButtonText));
        p->setFont(opt.font);
        const QRect caja = r.adjusted(3, 1, -3, -1);
        Dibuja_Texto(p, caja, static_cast<int>(opt.displayAlignment), HeadingLines(opt.text, QFontMetrics(opt.font), caja.width()));
        p->restore();
    }

private:
    // A cell as the style draws an item of a view (its panel, then its text,
    // then the focus frame), with the text laid out once: cells hold plain
    // text only, never cut short nor wrapped.
    void PaintCell(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& idx) const {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, idx);
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        // The focus colour marks the control that has the focus: a grid
        // without it shows its selection in the colour of one.
        if ((opt.state & QStyle::State_Selected) && !grid_->hasFocus())
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
                if (opt.palette.color(g, QPalette::Highlight) == Color_Foco()) {
                    opt.palette.setColor(g, QPalette::Highlight, Color_Seleccion_Sin_Foco());
                    opt.palette.setColor(g, QPalette::HighlightedText, opt.palette.color(g, QPalette::Text));
                }
        p->save();
        p->setClipRect(opt.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, p, w);
        QPalette::ColorGroup cg = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (cg == QPalette::Normal && !(opt.state & QStyle::State_Active)) cg = QPalette::Inactive;
        if (!opt.text.isEmpty()) {
            p->setPen(opt.palette.color(cg, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
            p->setFont(opt.font);
            const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
            QString text = opt.text;
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            const QRect box = TextBox(opt, style, w).adjusted(margin, 0, -margin, 0);
            if (grid_->markCut_) {
                const QFontMetrics fm(opt.font);
                text = CutText(text, fm, box.width(), std::max(1, opt.rect.height() / std::max(1, fm.lineSpacing())));
            }
            Dibuja_Texto(p, box, int(QStyle::visualAlignment(opt.direction, opt.displayAlignment)), text);
        }
        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(opt);
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, w);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor = opt.palette.color(cg, opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, w);
        }
        p->restore();
    }

    // Where the style puts a cell's text. It measures the text to place it:
    // a line of text set to the left or to the right lands where a box of
    // the cell's width and one line's height, placed as the text is, puts
    // it. The line's height is the style's, measured once for a font. A
    // style is taken at its word on its first such cell; other texts, and a
    // style that places them otherwise, ask the style.
    static QRect TextBox(const QStyleOptionViewItem& opt, const QStyle* style, const QWidget* w) {
        const Qt::Alignment across = opt.displayAlignment & Qt::AlignHorizontal_Mask;
        const bool oneLine = !opt.text.contains(QLatin1Char('\n')) && !opt.text.contains(QChar::LineSeparator);
        if (!oneLine || opt.direction != Qt::LeftToRight || (across != Qt::AlignLeft && across != Qt::AlignRight) ||
            (opt.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration)))
            return style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
        static const QStyle* lineStyle = nullptr;
        static QFont lineFont;
        static int lineHeight = 0;
        if (style != lineStyle || !(opt.font == lineFont)) {
            QStyleOptionViewItem probe = opt;
            probe.text = QStringLiteral("Ág");
            probe.rect.setHeight(1000);
            probe.displayAlignment = Qt::AlignLeft | Qt::AlignTop;
            lineHeight = style->subElementRect(QStyle::SE_ItemViewItemText, &probe, w).height();
            lineStyle = style;
            lineFont = opt.font;
        }
        const QRect box = QStyle::alignedRect(opt.direction, (opt.displayAlignment & Qt::AlignVertical_Mask) | Qt::AlignLeft,
                                              QSize(opt.rect.width(), std::min(lineHeight, opt.rect.height())), opt.rect);
        static std::unordered_map<const QStyle*, bool> agrees;
        auto it = agrees.find(style);
        if (it == agrees.end()) {
            const QRect asked = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
            const bool same = asked.top() == box.top() && asked.height() == box.height() &&
                              (across == Qt::AlignLeft ? asked.left() == box.left() : asked.right() == box.right());
            it = agrees.emplace(style, same).first;
        }
        return it->second ? box : style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
    }

    Grid* grid_;
};

namespace {
// One style for every grid's scroll bars, owned by the application.
QStyle* FlatScrollBarStyle() {
    static QPointer<QStyle> style;
    if (!style && qApp) {
        style = QStyleFactory::create(QStringLiteral("Windows"));
        if (style) style->setParent(qApp);
    }
    return style;
}
}  // namespace

void FlatScrollBars(QAbstractScrollArea* area) {
    QStyle* plano = FlatScrollBarStyle();
    if (!area || !plano) return;
    area->verticalScrollBar()->setStyle(plano);
    area->horizontalScrollBar()->setStyle(plano);
}

// The fixed rows' own surface: the grid paints them on it and reads the
// mouse on it.
class GridFixedRows : public QWidget {
public:
    explicit GridFixedRows(Grid* grid) : QWidget(grid), grid_(grid) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        installEventFilter(grid);
        hide();
    }

protected:
    void paintEvent(QPaintEvent* e) override { grid_->PaintFixedRows(this, e->rect()); }

private:
    Grid* grid_;
};

Grid::Grid(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    model_->SetRowCount(2);
    model_->SetColCount(2);
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    // A column or row given a new size lays the grid out at once (see
    // SectionsResized), where the table view would do it from a timer after
    // the next paint, painting the cells a second time.
    disconnect(horizontalHeader(), SIGNAL(sectionResized(int,int,int)), this, SLOT(columnResized(int,int,int)));
    disconnect(verticalHeader(), SIGNAL(sectionResized(int,int,int)), this, SLOT(rowResized(int,int,int)));
    setFont(Letra());
    const int rowHeight = std::max(16, fontMetrics().height() + 4);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->hide();
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    horizontalHeader()->setDefaultSectionSize(twips(kDefaultColWidthTwips));
    verticalHeader()->setDefaultSectionSize(rowHeight);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    setSelectionMode(ContiguousSelection);
    setMouseTracking(true);
    // Flat scroll bars, as grids have always had: they are repainted whenever
    // the rows change, and the shaded ones cost more than the cells.
    FlatScrollBars(this);

    // The fixed rows: painted over the top of the cells, they do not scroll
    // vertically and follow the columns across.
    fixedRowsView_ = new GridFixedRows(this);
    viewport()->stackUnder(fixedRowsView_);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
        if (!syncing_ && now.isValid()) UserMovedTo(now.row(), now.column());
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!syncing_) UserSelected();
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { SectionsResized(); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int) {
        if (row < fixedRows_) SyncFixedRows();
        SectionsResized();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, fixedRowsView_, qOverload<>(&QWidget::update));

    SyncFixedRows();
    ShowCurrent();
}

// ---- size and content ----

int Grid::rowCount() const { return model_ ? model_->rowCount() : 0; }
int Grid::columnCount() const { return model_ ? model_->columnCount() : 0; }

void Grid::SetRows(int rows) {
    rows = std::max(0, rows);
    syncing_ = true;
    model_->SetRowCount(rows);
    syncing_ = false;
    fixedRows_ = std::min(fixedRows_, rows);
    ClampCurrent();
    SyncFixedRows();
    ShowCurrent();
}

void Grid::SetCols(int cols) {
    cols = std::max(0, cols);
    syncing_ = true;
    model_->SetColCount(cols);
    syncing_ = false;
    fixedCols_ = std::min(fixedCols_, cols);
    ClampCurrent();
    SyncFixedRows();
    ShowCurrent();
}

void Grid::SetFixedRows(int rows) {
    fixedRows_ = std::clamp(rows, 0, rowCount());
    if (row_ < fixedRows_ && fixedRows_ < rowCount()) row_ = rowSel_ = fixedRows_;
    SyncFixedRows();
    ShowCurrent();
    viewport()->update();
}

void Grid::SetFixedCols(int cols) {
    fixedCols_ = std::clamp(cols, 0, columnCount());
    if (col_ < fixedCols_ && fixedCols_ < columnCount()) col_ = colSel_ = fixedCols_;
    ShowCurrent();
    viewport()->update();
    fixedRowsView_->update();
}

QString Grid::TextMatrix(int row, int col) const {
    if (!Valid(row, col)) return QString();
    return model_->Text(row, col);
}

void Grid::SetTextMatrix(int row, int col, const QString& text) {
    if (!Valid(row, col)) return;
    model_->SetText(row, col, text);
    CellsChanged();
}

void Grid::SetRowTexts(int row, const QStringList& texts, int firstCol, int backColor) {
    if (!Valid(row, std::max(0, firstCol))) return;
    model_->SetTexts(row, texts, firstCol);
    SetRowBack(row, firstCol, backColor);
}

void Grid::SetRowTextViews(int row, const QList<QStringView>& texts, int firstCol, int backColor) {
    if (!Valid(row, std::max(0, firstCol))) return;
    model_->SetTexts(row, texts, firstCol);
    SetRowBack(row, firstCol, backColor);
}

struct GridFilas::Datos {
    GridTextFiller filler;
    std::vector<GridRow> rows;
    std::vector<int> colors;   // each row's colour, turned into the grid's brush when handed over
};

GridFilas::GridFilas() : d_(std::make_unique<Datos>()) {}
GridFilas::~GridFilas() = default;
GridFilas::GridFilas(GridFilas&& other) noexcept : d_(std::move(other.d_)) {}
GridFilas& GridFilas::operator=(GridFilas&& other) noexcept {
    d_ = std::move(other.d_);
    return *this;
}

void GridFilas::Add(const QList<QStringView>& texts, int firstCol, int backColor) {
    if (!d_) d_ = std::make_unique<Datos>();
    firstCol = std::max(0, firstCol);
    GridCellViews views = GridEmptyViews(firstCol + texts.size());
    for (qsizetype c = 0; c < texts.size(); ++c) views[firstCol + c] = texts[c];
    GridRow row;
    row.texts.Assign(views, &d_->filler);
    row.backFrom = firstCol;
    d_->rows.push_back(std::move(row));
    d_->colors.push_back(backColor);
}

void GridFilas::Add(const QList<QStringView>& texts, int firstCol, int backColor, int backFrom) {
    Add(texts, firstCol, backColor);
    d_->rows.back().backFrom = std::max(0, backFrom);
}

int GridFilas::Count() const { return d_ ? int(d_->rows.size()) : 0; }

void Grid::AddRows(GridFilas&& filas) {
    if (!filas.d_ || filas.d_->rows.empty()) return;
    GridFilas::Datos& d = *filas.d_;
    // The brushes are the grid's own (kept on this thread): one lookup a run of rows of one colour.
    int color = 0;
    const QBrush* brush = nullptr;
    for (size_t i = 0; i < d.rows.size(); ++i) {
        if (d.colors[i] != color) {
            color = d.colors[i];
            brush = RowBrush(color);
        }
        d.rows[i].back = color == 0 ? nullptr : brush;
    }
    syncing_ = true;
    model_->AppendRows(std::move(d.rows));
    syncing_ = false;
    filas.d_.reset();
    ClampCurrent();
    SyncFixedRows();
    ShowCurrent();
    CellsChanged();
}

void Grid::MakeRoomFor(int row) {
    if (row >= rowCount()) SetRows(std::max(row + 64, 2 * rowCount()));
}

void Grid::SetRowBack(int row, int firstCol, int backColor) {
    model_->SetRowBack(row, RowBrush(backColor), std::max(0, firstCol));
    CellsChanged();
}

void Grid::Clear() {
    syncing_ = true;
    model_->ClearCells();
    syncing_ = false;
    ShowCurrent();
}

void Grid::AddItem(const QString& text, int index) {
    const int rows = rowCount();
    if (index < 0 || index > rows) index = rows;
    syncing_ = true;
    model_->InsertRow(index, text.split(u'\t'));
    syncing_ = false;
    if (index < fixedRows_) SyncFixedRows();
    ShowCurrent();
}

void Grid::RemoveItem(int index) {
    if (index < fixedRows_ || index >= rowCount()) return;
    syncing_ = true;
    model_->RemoveRow(index);
    syncing_ = false;
    ClampCurrent();
    ShowCurrent();
}

qint64 Grid::RowData(int row) const {
    if (row < 0 || row >= rowCount()) return 0;
    return model_->RowData(row);
}

void Grid::SetRowData(int row, qint64 value) {
    if (row < 0 || row >= rowCount()) return;
    model_->SetRowData(row, value);
}

void Grid::Sort(int how) {
    if (how <= flexSortNone || how > flexSortStringDescending) return;
    const int first = fixedRows_;
    const int count = rowCount() - first;
    const int cols = columnCount();
    if (count < 2 || cols == 0) return;
    const int keyFirst = std::clamp(std::min(col_, colSel_), 0, cols - 1);
    const int keyLast = std::clamp(std::max(col_, colSel_), 0, cols - 1);

    const bool descending = how % 2 == 0;
    auto compareKey = [how](QStringView a, QStringView b) -> int {
        switch (how) {
        case flexSortNumericAscending: case flexSortNumericDescending: {
            bool oka = false, okb = false;
            const double x = ParseNumber(a.toString(), &oka), y = ParseNumber(b.toString(), &okb);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case flexSortGenericAscending: case flexSortGenericDescending: {
            bool oka = false, okb = false;
            const double x = ParseNumber(a.toString(), &oka), y = ParseNumber(b.toString(), &okb);
            if (oka && okb) return x < y ? -1 : (x > y ? 1 : 0);
            return a.compare(b, Qt::CaseInsensitive);
        }
        case flexSortStringNoCaseAscending: case flexSortStringNoCaseDescending:
            return a.compare(b, Qt::CaseInsensitive);
        default:
            return a.compare(b, Qt::CaseSensitive);
        }
    };
    syncing_ = true;
    model_->Sort(first, keyFirst, keyLast, compareKey, descending);
    syncing_ = false;
    ShowCurrent();
}

// ---- sizes ----

int Grid::ColWidth(int col) const {
    if (col < 0 || col >= columnCount() || isColumnHidden(col)) return 0;
    // Columns that fit the grid give the width they were set to: what
    // callers lay the other columns out with, and what a printout takes.
    if (lastColFits_)
        return toTwips(col < setWidths_.size() && setWidths_[col] > 0 ? setWidths_[col]
                                                                     : horizontalHeader()->defaultSectionSize());
    return toTwips(columnWidth(col));
}

void Grid::SetColWidth(int col, int widthTwips) {
    if (col < 0 || col >= columnCount()) return;
    // The header reports the change while it makes it (a column being
    // hidden still counts as shown): the columns fit once it is made.
    fitting_ = true;
    if (widthTwips == 0) {
        setColumnHidden(col, true);
    } else {
        const int px = widthTwips < 0 ? horizontalHeader()->defaultSectionSize() : std::max(1, twips(widthTwips));
        while (setWidths_.size() <= col) setWidths_.append(-1);
        setWidths_[col] = px;
        setColumnHidden(col, false);
        setColumnWidth(col, px);
    }
    fitting_ = false;
    // A column shown again at the width it had, or hidden, changes what the
    // others have to fit in without a word from the header.
    if (lastColFits_) SectionsResized();
}

QString CutText(const QString& text, const QFontMetrics& fm, int width) {
    if (text.contains(QChar::LineSeparator) || text.contains(QLatin1Char('\n')) || fm.horizontalAdvance(text) <= width)
        return text;
    const QString mas = QStringLiteral("…");
    for (qsizetype i = text.lastIndexOf(u' '); i > 0; i = text.lastIndexOf(u' ', i - 1)) {
        const QString parte = text.left(i).trimmed();
        if (!parte.isEmpty() && fm.horizontalAdvance(parte + mas) <= width) return parte + mas;
    }
    return fm.elidedText(text, Qt::ElideRight, width);
}

QString CutText(const QString& text, const QFontMetrics& fm, int width, int lines) {
    QString uno = text;
    uno.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QStringList partes = uno.split(QChar::LineSeparator);
    if (partes.size() == 1) return CutText(text, fm, width);
    if (partes.size() > std::max(1, lines)) {
        for (QString& p : partes) p = p.trimmed();
        partes.removeAll(QString());
        return CutText(partes.join(QLatin1Char(' ')), fm, width);
    }
    for (QString& p : partes) p = CutText(p, fm, width);
    return partes.join(QChar::LineSeparator);
}

QString HeadingLines(const QString& text, const QFontMetrics& fm, int width) {
    if (text.contains(QChar::LineSeparator) || text.contains(QLatin1Char('\n')) || fm.horizontalAdvance(text) <= width)
        return text;
    for (qsizetype i = text.size() - 2; i > 0; --i) {
        const QChar c = text.at(i);
        if (c != u'-' && c != u' ') continue;
        const QString primera = c == u' ' ? text.left(i) : text.left(i + 1);
        if (fm.horizontalAdvance(primera) <= width) return primera + QLatin1Char('\n') + text.mid(i + 1);
    }
    return text;
}

void Grid::SetMarkCutTexts(bool on) {
    markCut_ = on;
    viewport()->update();
}

void Grid::SetLastColFits(bool on) {
    if (lastColFits_ == on) return;
    lastColFits_ = on;
    if (on) {
        SectionsResized();
        return;
    }
    // Every column back to the width it was set to.
    fitting_ = true;
    for (int c = 0; c < std::min(columnCount(), horizontalHeader()->count()); ++c)
        if (!isColumnHidden(c))
            setColumnWidth(c, c < setWidths_.size() && setWidths_[c] > 0 ? setWidths_[c]
                                                                       : horizontalHeader()->defaultSectionSize());
    fitting_ = false;
}

void Grid::FitLastCol() {
    if (!lastColFits_ || fitting_) return;
    // Off screen the grid has no width of its own yet: it fits when it shows.
    if (!isVisible()) {
        sectionsPending_ = true;
        return;
    }
    // The columns the header holds (the model's while they change).
    const int cols = std::min(columnCount(), horizontalHeader()->count());
    if (cols <= 0) return;
    QVarLengthArray<int, 32> want(cols), least(cols);
    int last = -1, total = 0;
    const QFontMetrics fm(font());
    for (int c = 0; c < cols; ++c) {
        want[c] = isColumnHidden(c) ? 0 : c < setWidths_.size() && setWidths_[c] > 0 ? setWidths_[c]
                                                                                     : horizontalHeader()->defaultSectionSize();
        least[c] = want[c];
        if (want[c] <= 0) continue;
        last = c;
        total += want[c];
        // A column gives up width down to its heading's (the fixed columns none).
        if (c >= fixedCols_) {
            int heading = 0;
            if (fixedRows_ > 0) {
                const QVariant f = model_->index(0, c).data(Qt::FontRole);
                heading = (f.isValid() ? QFontMetrics(f.value<QFont>()) : fm).horizontalAdvance(TextMatrix(0, c)) + 10;
            }
            least[c] = std::min(want[c], std::max(heading, 24));
        }
    }
    if (last < 0) return;
    const int room = viewport()->width();
    if (total <= room) {
        want[last] += room - total;
    } else {
        const int over = total - room;
        int spare = 0;
        for (int c = fixedCols_; c <= last; ++c) spare += want[c] - least[c];
        if (spare > 0) {
            const double share = std::min(1.0, double(over) / spare);
            int given = 0;
            for (int c = fixedCols_; c <= last; ++c) {
                const int g = int(std::floor((want[c] - least[c]) * share));
                want[c] -= g;
                given += g;
            }
            for (int c = fixedCols_; c <= last && given < over; ++c)
                if (want[c] > least[c]) {
                    --want[c];
                    ++given;
                }
        }
    }
    fitting_ = true;
    for (int c = 0; c < cols; ++c)
        if (want[c] > 0 && columnWidth(c) != want[c]) setColumnWidth(c, want[c]);
    fitting_ = false;
}

int Grid::RowHeight(int row) const {
    if (row < 0 || row >= rowCount() || isRowHidden(row)) return 0;
    return toTwips(rowHeight(row));
}

void Grid::SetRowHeight(int row, int heightTwips) {
    if (row < 0 || row >= rowCount()) return;
    if (heightTwips == 0) {
        setRowHidden(row, true);
    } else {
        setRowHidden(row, false);
        setRowHeight(row, heightTwips < 0 ? verticalHeader()->defaultSectionSize()
                                          : std::max(1, twips(heightTwips)));
    }
    if (row < fixedRows_) SyncFixedRows();
}

int Grid::ColPos(int col) const {
    if (col < 0 || col >= columnCount()) return 0;
    return toTwips(viewport()->x() + columnViewportPosition(col));
}

int Grid::RowPos(int row) const {
    if (row < 0 || row >= rowCount()) return 0;
    if (row < fixedRows_) {
        int y = 0;
        for (int r = 0; r < row; ++r)
            if (!isRowHidden(r)) y += rowHeight(r);
        return toTwips(viewport()->y() + y);
    }
    return toTwips(viewport()->y() + rowViewportPosition(row));
}

int Grid::FixedHeight() const {
    int height = 0;
    const int rows = std::min(fixedRows_, rowCount());
    for (int r = 0; r < rows; ++r)
        if (!isRowHidden(r)) height += rowHeight(r);
    return height;
}

void Grid::SyncFixedRows() {
    PlaceFixedRows();
    if (fixedRowsView_) fixedRowsView_->update();
}

void Grid::PlaceFixedRows() {
    if (!fixedRowsView_) return;   // still being built
    const int height = FixedHeight();
    const QRect area = viewport()->geometry();
    if (height <= 0 || area.isEmpty()) {
        fixedRowsView_->hide();
        return;
    }
    fixedRowsView_->setGeometry(area.x(), area.y(), area.width(), std::min(height, area.height()));
    fixedRowsView_->show();
}

// The fixed rows as the view paints its cells (a caption look given by the
// delegate, the grid's lines), at the view's column positions; the room
// right of the last column in the cells' background.
void Grid::PaintFixedRows(QWidget* on, const QRect& dirty) {
    QPainter p(on);
    p.fillRect(dirty, palette().brush(QPalette::Base));
    const int rows = std::min(fixedRows_, rowCount());
    const int cols = columnCount();
    if (rows <= 0 || cols <= 0) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (option.state & QStyle::State_Enabled) option.palette.setCurrentColorGroup(QPalette::Normal);
    const int gridSize = showGrid() ? 1 : 0;
    int left = columnAt(dirty.left());
    int right = columnAt(dirty.right());
    if (left < 0) left = 0;
    if (right < 0) right = cols - 1;
    QAbstractItemDelegate* delegate = itemDelegate();
    int y = 0;
    for (int r = 0; r < rows && y <= dirty.bottom(); ++r) {
        if (isRowHidden(r)) continue;
        const int h = rowHeight(r);
        if (y + h > dirty.top())
            for (int c = left; c <= right; ++c) {
                if (isColumnHidden(c)) continue;
                option.rect = QRect(columnViewportPosition(c), y, columnWidth(c) - gridSize, h - gridSize);
                delegate->paint(&p, option, model_->index(r, c));
            }
        y += h;
    }
    if (!gridSize) return;
    const int hint = style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this);
    p.setPen(QPen(QColor::fromRgba(static_cast<QRgb>(hint)), 1, gridStyle()));
    const int lastX = horizontalHeader()->length() - horizontalHeader()->offset() - 1;
    const int lineRight = std::min(dirty.right(), lastX);
    y = 0;
    for (int r = 0; r < rows; ++r) {
        if (isRowHidden(r)) continue;
        y += rowHeight(r);
        if (y - 1 >= dirty.top() && y - 1 <= dirty.bottom())
            p.drawLine(QLineF(dirty.left(), y - 1, lineRight, y - 1).translated(0.5, 0.5));
    }
    for (int c = left; c <= right; ++c) {
        if (isColumnHidden(c)) continue;
        const int x = columnViewportPosition(c) + columnWidth(c) - 1;
        p.drawLine(QLineF(x, dirty.top(), x, dirty.bottom()).translated(0.5, 0.5));
    }
}

// Off screen or with its drawing off, the grid is laid out when it next
// shows or draws (its resize at showing, or SetRedraw).
void Grid::SectionsResized() {
    if (!isVisible() || !updatesEnabled()) {
        sectionsPending_ = true;
        return;
    }
    updateGeometries();
    viewport()->update();
    fixedRowsView_->update();
}

void Grid::showEvent(QShowEvent* e) {
    QTableView::showEvent(e);
    if (sectionsPending_) updateGeometries();
}

void Grid::updateGeometries() {
    sectionsPending_ = false;
    FitLastCol();
    QTableView::updateGeometries();
    PlaceFixedRows();
    if (pendingTopRow_ >= 0 && isVisible()) SetTopRow(pendingTopRow_);
}

void Grid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    PlaceFixedRows();
}

// ---- alignment ----

int Grid::ColAlignment(int col) const {
    return col >= 0 && col < colAlignment_.size() ? colAlignment_[col] : flexAlignGeneral;
}

void Grid::SetColAlignment(int col, int alignment) {
    if (col < 0 || col >= columnCount()) return;
    while (colAlignment_.size() <= col) colAlignment_.append(flexAlignGeneral);
    colAlignment_[col] = alignment;
    viewport()->update();
    fixedRowsView_->update();
}

int Grid::FixedAlignment(int col) const {
    if (col >= 0 && col < fixedAlignment_.size() && fixedAlignment_[col] >= 0) return fixedAlignment_[col];
    return ColAlignment(col);
}

void Grid::SetFixedAlignment(int col, int alignment) {
    if (col < 0 || col >= columnCount()) return;
    while (fixedAlignment_.size() <= col) fixedAlignment_.append(-1);
    fixedAlignment_[col] = alignment;
    viewport()->update();
    fixedRowsView_->update();
}

Qt::Alignment Grid::DisplayAlignment(int row, int col) const {
    return QtAlignment(row, col, TextMatrix(row, col));
}

Qt::Alignment Grid::QtAlignment(int row, int col, const QString& text) const {
    if (Valid(row, col))
        if (const GridCellLook* look = model_->Look(row, col); look && look->alignment >= 0)
            return FlexToQt(look->alignment, text);
    return FlexToQt(IsFixed(row, col) ? FixedAlignment(col) : ColAlignment(col), text);
}

// ---- current cell and selection ----

void Grid::ClampCurrent() {
    const int lastRow = std::max(0, rowCount() - 1);
    const int lastCol = std::max(0, columnCount() - 1);
    row_ = std::clamp(row_, 0, lastRow);
    col_ = std::clamp(col_, 0, lastCol);
    rowSel_ = std::clamp(rowSel_, 0, lastRow);
    colSel_ = std::clamp(colSel_, 0, lastCol);
}

// The view's current cell and selection follow the grid's. While the grid's
// drawing is off (a window filling it cell by cell, moving the current cell
// to each), the view is brought up to date once, when anything looks at it:
// drawing back on, a paint, a key, a click, the focus, the selection read.
void Grid::ShowCurrent() {
    if (!updatesEnabled()) {
        currentPending_ = true;
        return;
    }
    ApplyCurrent();
}

void Grid::ApplyCurrent() {
    currentPending_ = false;
    syncing_ = true;
    const bool autoScrolls = hasAutoScroll();
    setAutoScroll(false);
    QItemSelectionModel* sm = selectionModel();
    if (Valid(row_, col_) && !IsFixed(row_, col_)) {
        sm->setCurrentIndex(model()->index(row_, col_), QItemSelectionModel::NoUpdate);
        const int rs = std::clamp(rowSel_, fixedRows_, rowCount() - 1);
        const int cs = std::clamp(colSel_, fixedCols_, columnCount() - 1);
        const QItemSelection range(model()->index(std::min(row_, rs), std::min(col_, cs)),
                                   model()->index(std::max(row_, rs), std::max(col_, cs)));
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (selectionMode_ == flexSelectionByRow) flags |= QItemSelectionModel::Rows;
        if (selectionMode_ == flexSelectionByColumn) flags |= QItemSelectionModel::Columns;
        sm->select(range, flags);
    } else {
        sm->clearSelection();
        sm->clearCurrentIndex();
    }
    setAutoScroll(autoScrolls);
    syncing_ = false;
}

// Reading the view brings it up to date: a look from outside changes
// nothing the grid says, only catches the view up with it.
void Grid::SyncCurrent() const {
    if (currentPending_) const_cast<Grid*>(this)->ApplyCurrent();
}

void Grid::MoveCurrent(int row, int col) {
    if (!Valid(row, col)) return;
    const bool changed = row != row_ || col != col_;
    if (changed) emit LeaveCell();
    row_ = rowSel_ = row;
    col_ = colSel_ = col;
    ShowCurrent();
    if (changed) {
        emit RowColChange();
        emit EnterCell();
    }
}

void Grid::SetRow(int row) { MoveCurrent(row, col_); }
void Grid::SetCol(int col) { MoveCurrent(row_, col); }

// A selection the program sets is no clerk's: SelChange answers the clerk's
// clicks and keys alone (its handlers move the focus, ask which action ...),
// so a window that recomputes while a box is typed in keeps the focus there.
void Grid::SetRowSel(int row) {
    if (row < 0 || row >= rowCount()) return;
    rowSel_ = row;
    ShowCurrent();
}

void Grid::SetColSel(int col) {
    if (col < 0 || col >= columnCount()) return;
    colSel_ = col;
    ShowCurrent();
}

void Grid::UserMovedTo(int row, int col) {
    if (!Valid(row, col) || (row == row_ && col == col_)) return;
    emit LeaveCell();
    row_ = rowSel_ = row;
    col_ = colSel_ = col;
    emit RowColChange();
    emit EnterCell();
}

void Grid::UserSelected() {
    if (inKey_) {
        keySelected_ = true;
        return;
    }
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) return;
    int top = rowCount(), bottom = -1, left = columnCount(), right = -1;
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
        left = std::min(left, range.left());
        right = std::max(right, range.right());
    }
    rowSel_ = row_ == top ? bottom : top;
    colSel_ = col_ == left ? right : left;
    emit SelChange();
}

void Grid::SetSelectionMode(int mode) {
    selectionMode_ = mode;
    setSelectionBehavior(mode == flexSelectionByRow      ? SelectRows
                         : mode == flexSelectionByColumn ? SelectColumns
                                                         : SelectItems);
    ShowCurrent();
}

int Grid::TopRow() const {
    if (pendingTopRow_ >= 0) return pendingTopRow_;   // asked for while off screen
    const int row = rowAt(FixedHeight());
    if (row < 0) return std::min(fixedRows_, std::max(0, rowCount() - 1));
    return std::max(row, fixedRows_);
}

void Grid::SetTopRow(int row) {
    if (row < fixedRows_ || row >= rowCount()) return;
    if (!isVisible()) {
        pendingTopRow_ = row;
        return;
    }
    pendingTopRow_ = -1;
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(std::clamp(row - fixedRows_, 0, bar->maximum()));
    while (TopRow() < row && bar->value() < bar->maximum()) bar->setValue(bar->value() + 1);
    while (TopRow() > row && bar->value() > 0) bar->setValue(bar->value() - 1);
}

void Grid::SetRedraw(bool on) {
    setUpdatesEnabled(on);
    if (on) {
        SyncCurrent();
        // The rows' layout and the scroll bars settled now, not after the
        // next paint: a list that changed is painted once. (The view shows or
        // hides its scroll bars for their new ranges only from the event
        // loop; laying out its margins again does it at once.)
        if (isVisible()) {
            executeDelayedItemsLayout();
            if (sectionsPending_) updateGeometries();
            setViewportMargins(viewportMargins());
        }
        viewport()->update();
        fixedRowsView_->update();
    }
}

// The views read the cells when they paint: a change only asks for a
// repaint, which the window system gathers into one (a grid off screen or
// with its drawing off paints the new cells when it next shows).
void Grid::CellsChanged() {
    if (!isVisible() || !updatesEnabled()) return;
    viewport()->update();
    if (fixedRowsView_->isVisible()) fixedRowsView_->update();
}

// ---- current cell formatting ----

namespace {
QFont GridEffectiveFont(const GridCellLook* look, const QFont& gridFont) {
    return look && look->font ? *look->font : gridFont;
}
}  // namespace

int Grid::CellBackColor() const {
    if (!Valid(row_, col_)) return 0;
    const QBrush back = model_->Back(row_, col_);
    return back.style() == Qt::NoBrush ? 0 : ToVbColor(back.color());
}

void Grid::SetCellBackColor(int bgr) {
    if (!Valid(row_, col_)) return;
    if (bgr == 0) {
        if (model_->Look(row_, col_)) {
            model_->MakeLook(row_, col_).back = QBrush();
            model_->Tidy(row_, col_);
        }
    } else {
        model_->MakeLook(row_, col_).back = QBrush(VbColor(bgr));
    }
    CellsChanged();
}

int Grid::CellForeColor() const {
    const GridCellLook* look = Valid(row_, col_) ? model_->Look(row_, col_) : nullptr;
    if (!look || look->fore.style() == Qt::NoBrush) return 0;
    return ToVbColor(look->fore.color());
}

void Grid::SetCellForeColor(int bgr) { SetForeColorAt(row_, col_, bgr); }

void Grid::SetForeColorAt(int row, int col, int bgr) {
    if (!Valid(row, col)) return;
    if (bgr == 0) {
        if (model_->Look(row, col)) {
            model_->MakeLook(row, col).fore = QBrush();
            model_->Tidy(row, col);
        }
    } else {
        model_->MakeLook(row, col).fore = QBrush(VbColor(bgr));
    }
    CellsChanged();
}

void Grid::SetBackColorAt(int row, int col, int bgr) {
    if (!Valid(row, col)) return;
    if (bgr == 0) {
        if (model_->Look(row, col)) {
            model_->MakeLook(row, col).back = QBrush();
            model_->Tidy(row, col);
        }
    } else {
        model_->MakeLook(row, col).back = QBrush(VbColor(bgr));
    }
    CellsChanged();
}

void Grid::SetMergeCol(int col, bool merge) {
    if (col < 0 || col >= columnCount()) return;
    // Spans of this column only; those of other columns stay.
    for (int r = 0; r < rowCount(); ++r)
        if (rowSpan(r, col) > 1) setSpan(r, col, 1, 1);
    if (!merge) return;
    int r = 0;
    while (r < rowCount()) {
        const QString text = TextMatrix(r, col);
        int end = r + 1;
        // fixed rows never merge with the others
        while (end < rowCount() && TextMatrix(end, col) == text && (end < fixedRows_) == (r < fixedRows_))
            ++end;
        if (end - r > 1 && !text.isEmpty()) setSpan(r, col, end - r, 1);
        r = end;
    }
}

bool Grid::CellFontBold() const {
    return GridEffectiveFont(Valid(row_, col_) ? model_->Look(row_, col_) : nullptr, font()).bold();
}

void Grid::SetCellFontBold(bool bold) {
    if (!Valid(row_, col_)) return;
    QFont f = GridEffectiveFont(model_->Look(row_, col_), font());
    f.setBold(bold);
    model_->MakeLook(row_, col_).font = f;
    CellsChanged();
}

QString Grid::CellFontName() const {
    return GridEffectiveFont(Valid(row_, col_) ? model_->Look(row_, col_) : nullptr, font()).family();
}

void Grid::SetCellFontName(const QString& name) {
    if (!Valid(row_, col_)) return;
    QFont f = GridEffectiveFont(model_->Look(row_, col_), font());
    f.setFamily(name);
    model_->MakeLook(row_, col_).font = f;
    CellsChanged();
}

double Grid::CellFontSize() const {
    return GridEffectiveFont(Valid(row_, col_) ? model_->Look(row_, col_) : nullptr, font()).pointSizeF();
}

void Grid::SetCellFontSize(double points) {
    if (!Valid(row_, col_) || points <= 0) return;
    QFont f = GridEffectiveFont(model_->Look(row_, col_), font());
    f.setPointSizeF(points);
    model_->MakeLook(row_, col_).font = f;
    CellsChanged();
}

int Grid::CellAlignment() const {
    const GridCellLook* look = Valid(row_, col_) ? model_->Look(row_, col_) : nullptr;
    return look ? look->alignment : -1;
}

void Grid::SetCellAlignment(int alignment) {
    if (!Valid(row_, col_)) return;
    if (alignment < 0 && !model_->Look(row_, col_)) return;
    model_->MakeLook(row_, col_).alignment = alignment < 0 ? -1 : alignment;
    model_->Tidy(row_, col_);
    CellsChanged();
}

// ---- as item views name them ----

QList<QTableWidgetSelectionRange> Grid::selectedRanges() const {
    SyncCurrent();
    QList<QTableWidgetSelectionRange> out;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        out << QTableWidgetSelectionRange(r.top(), r.left(), r.bottom(), r.right());
    return out;
}

const GridItem* Grid::item(int row, int col) const {
    if (!Valid(row, col)) return nullptr;
    if (model_->Empty(row, col) && !model_->Look(row, col) &&
        model_->Back(row, col).style() == Qt::NoBrush)
        return nullptr;
    GridItem& it = items_[nextItem_];
    nextItem_ = (nextItem_ + 1) % int(std::size(items_));
    it.grid_ = this;
    it.row_ = row;
    it.col_ = col;
    return &it;
}

QString GridItem::text() const { return grid_->TextMatrix(row_, col_); }

QBrush GridItem::background() const {
    return grid_->Valid(row_, col_) ? grid_->model_->Back(row_, col_) : QBrush();
}

QBrush GridItem::foreground() const {
    const GridCellLook* look = grid_->Valid(row_, col_) ? grid_->model_->Look(row_, col_) : nullptr;
    return look ? look->fore : QBrush();
}

QFont GridItem::font() const {
    const GridCellLook* look = grid_->Valid(row_, col_) ? grid_->model_->Look(row_, col_) : nullptr;
    return look && look->font ? *look->font : QFont();
}

bool GridItem::isSelected() const {
    grid_->SyncCurrent();
    return grid_->Valid(row_, col_) && grid_->selectionModel()->isSelected(grid_->model_->index(row_, col_));
}

// ---- user input ----

QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers mods) {
    const QModelIndex next = QTableView::moveCursor(action, mods);
    if (!next.isValid()) return next;
    const int row = std::max(next.row(), fixedRows_);
    const int col = std::max(next.column(), fixedCols_);
    if (!Valid(row, col)) return currentIndex();
    return model()->index(row, col);
}

void Grid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.row() < fixedRows_) return;
    QTableView::scrollTo(index, hint);
    // A row scrolled under the fixed rows comes back into view.
    const int cover = FixedHeight();
    QScrollBar* bar = verticalScrollBar();
    while (cover > 0 && bar->value() > 0 && rowViewportPosition(index.row()) < cover)
        bar->setValue(bar->value() - 1);
}

void Grid::keyPressEvent(QKeyEvent* e) {
    SyncCurrent();
    emit KeyDown(e->key(), e->modifiers());
    int ascii = 0;
    const QString text = e->text();
    if (!text.isEmpty()) ascii = text.at(0).unicode();
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ascii = 13;
    else if (e->key() == Qt::Key_Escape) ascii = 27;
    else if (e->key() == Qt::Key_Backspace) ascii = 8;
    if (ascii != 0) emit KeyPress(ascii);
    // A key selects before it moves the current cell: SelChange waits for
    // the move, so its handlers read the cell the key went to.
    const bool outer = !inKey_;
    inKey_ = true;
    QTableView::keyPressEvent(e);
    if (!outer) return;
    inKey_ = false;
    if (keySelected_) {
        keySelected_ = false;
        UserSelected();
    }
}

void Grid::TrackMouse(const QPoint& pos) {
    mouseRow_ = rowAt(pos.y());
    mouseCol_ = columnAt(pos.x());
}

void Grid::TrackFixedMouse(const QPoint& pos) {
    mouseRow_ = -1;
    const int rows = std::min(fixedRows_, rowCount());
    for (int r = 0, y = 0; r < rows; ++r) {
        if (isRowHidden(r)) continue;
        y += rowHeight(r);
        if (pos.y() >= 0 && pos.y() < y) {
            mouseRow_ = r;
            break;
        }
    }
    mouseCol_ = columnAt(pos.x());
}

void Grid::mousePressEvent(QMouseEvent* e) {
    SyncCurrent();
    TrackMouse(e->position().toPoint());
    const QModelIndex at = indexAt(e->position().toPoint());
    if (at.isValid() && IsFixed(at.row(), at.column())) {
        setFocus(Qt::MouseFocusReason);
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
}

void Grid::mouseReleaseEvent(QMouseEvent* e) {
    TrackMouse(e->position().toPoint());
    QTableView::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton) return;
    if (skipClick_) {
        skipClick_ = false;
        return;
    }
    emit Click();
}

void Grid::mouseDoubleClickEvent(QMouseEvent* e) {
    SyncCurrent();
    TrackMouse(e->position().toPoint());
    const QModelIndex at = indexAt(e->position().toPoint());
    if (!at.isValid() || !IsFixed(at.row(), at.column())) QTableView::mouseDoubleClickEvent(e);
    if (e->button() != Qt::LeftButton) return;
    skipClick_ = true;
    emit DblClick();
}

void Grid::focusInEvent(QFocusEvent* e) {
    SyncCurrent();   // the view picks a current cell on focus when it has none
    QTableView::focusInEvent(e);
    // A selection in the focus colour shows it only while the grid has the focus.
    if (palette().color(QPalette::Active, QPalette::Highlight) == Color_Foco()) viewport()->update();
}

void Grid::focusOutEvent(QFocusEvent* e) {
    QTableView::focusOutEvent(e);
    if (palette().color(QPalette::Active, QPalette::Highlight) == Color_Foco()) viewport()->update();
}

QFont Grid::Letra() { return QApplication::font(); }

void Grid::changeEvent(QEvent* e) {
    // A font given to the grid keeps only its weight and slant.
    if (e->type() == QEvent::FontChange && !fixingFont_) {
        QFont una = Letra();
        una.setBold(font().bold());
        una.setItalic(font().italic());
        if (una.family() != font().family() || una.pointSizeF() != font().pointSizeF()) {
            fixingFont_ = true;
            setFont(una);
            fixingFont_ = false;
        }
    }
    QTableView::changeEvent(e);
}

QString Grid::Texto_Visible(const QString& text) {
    const qsizetype coma = text.indexOf(u',');
    if (coma <= 0 || coma + 1 >= text.size()) return text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (i == coma || ch.isDigit() || (i == 0 && (ch == u'-' || ch == u'+'))) continue;
        return text;
    }
    if (!text.at(coma - 1).isDigit()) return text;
    QString punto = text;
    punto[coma] = u'.';
    return punto;
}

bool Grid::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::Paint) SyncCurrent();
    // The room the columns fit changes with the scroll bars.
    if (e->type() == QEvent::Resize && lastColFits_ && !fitting_) FitLastCol();
    // A text wider than its cell shows whole in a tool tip.
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const QModelIndex idx = indexAt(he->pos());
        if (idx.isValid()) {
            const QString text = IsFixed(idx.row(), idx.column()) ? TextMatrix(idx.row(), idx.column())
                                                                  : Texto_Visible(TextMatrix(idx.row(), idx.column()));
            const QRect r = visualRect(idx);
            const QVariant f = idx.data(Qt::FontRole);
            const QFontMetrics fm(f.isValid() ? f.value<QFont>() : font());
            if (!text.isEmpty() && (text.contains(QLatin1Char('\n')) || fm.horizontalAdvance(text) > r.width() - 6)) {
                QToolTip::showText(he->globalPos(), text, viewport(), r);
                return true;
            }
        }
        if (toolTip().isEmpty()) {
            QToolTip::hideText();
            e->ignore();
            return true;
        }
    }
    return QTableView::viewportEvent(e);
}

void Grid::mouseMoveEvent(QMouseEvent* e) {
    TrackMouse(e->position().toPoint());
    QTableView::mouseMoveEvent(e);
}

bool Grid::eventFilter(QObject* obj, QEvent* ev) {
    if (fixedRowsView_ && obj == fixedRowsView_) {
        switch (ev->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(ev);
            TrackFixedMouse(me->position().toPoint());
            setFocus(Qt::MouseFocusReason);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(ev);
            TrackFixedMouse(me->position().toPoint());
            if (me->button() == Qt::LeftButton) {
                if (skipClick_) skipClick_ = false;
                else emit Click();
            }
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(ev);
            TrackFixedMouse(me->position().toPoint());
            if (me->button() == Qt::LeftButton) {
                skipClick_ = true;
                emit DblClick();
            }
            return true;
        }
        case QEvent::MouseMove:
            TrackFixedMouse(static_cast<QMouseEvent*>(ev)->position().toPoint());
            return false;
        case QEvent::Wheel:
            QCoreApplication::sendEvent(viewport(), ev);
            return true;
        default:
            break;
        }
    }
    return QTableView::eventFilter(obj, ev);
}

}  // namespace ui
