#include "platform/ui/Grid.h"

#include "platform/ui/Dialogs.h"

#include <QHeaderView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <vector>

namespace ui {

namespace {

const int kCellAlignmentRole = Qt::UserRole + 1;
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

// Paints the fixed cells like captions and aligns every cell as its
// column (or the cell itself) asks.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& idx) const override {
        QStyledItemDelegate::initStyleOption(opt, idx);
        opt->displayAlignment = grid_->QtAlignment(idx.row(), idx.column(), opt->text);
        opt->textElideMode = Qt::ElideNone;
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& idx) const override {
        if (!grid_->IsFixed(idx.row(), idx.column())) {
            QStyledItemDelegate::paint(p, option, idx);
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
        p->drawText(r.adjusted(3, 1, -3, -1), static_cast<int>(opt.displayAlignment), opt.text);
        p->restore();
    }

private:
    Grid* grid_;
};

Grid::Grid(QWidget* parent) : QTableWidget(2, 2, parent) {
    setItemDelegate(new GridDelegate(this));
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

    // The fixed rows: a second view of the same cells laid over the top of
    // the grid, which does not scroll vertically.
    fixedView_ = new QTableView(this);
    fixedView_->setModel(model());
    fixedView_->setItemDelegate(itemDelegate());
    for (QHeaderView* header : {fixedView_->horizontalHeader(), fixedView_->verticalHeader()}) {
        header->hide();
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    fixedView_->horizontalHeader()->setDefaultSectionSize(twips(kDefaultColWidthTwips));
    fixedView_->verticalHeader()->setDefaultSectionSize(rowHeight);
    fixedView_->setFocusPolicy(Qt::NoFocus);
    fixedView_->setSelectionMode(NoSelection);
    fixedView_->setEditTriggers(NoEditTriggers);
    fixedView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedView_->setHorizontalScrollMode(ScrollPerPixel);
    fixedView_->setFrameShape(QFrame::NoFrame);
    fixedView_->setWordWrap(false);
    fixedView_->setTextElideMode(Qt::ElideNone);
    fixedView_->viewport()->setMouseTracking(true);
    fixedView_->viewport()->installEventFilter(this);
    viewport()->stackUnder(fixedView_);

    connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
        if (!syncing_) UserMovedTo(r, c);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!syncing_) UserSelected();
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (!isColumnHidden(col)) fixedView_->setColumnWidth(col, size);
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int) {
        if (row < fixedRows_) SyncFixedRows();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, fixedView_->horizontalScrollBar(),
            &QScrollBar::setValue);

    SyncFixedRows();
    ShowCurrent();
}

// ---- size and content ----

void Grid::SetRows(int rows) {
    rows = std::max(0, rows);
    syncing_ = true;
    setRowCount(rows);
    syncing_ = false;
    fixedRows_ = std::min(fixedRows_, rows);
    ClampCurrent();
    SyncFixedRows();
    ShowCurrent();
}

void Grid::SetCols(int cols) {
    cols = std::max(0, cols);
    syncing_ = true;
    setColumnCount(cols);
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
    fixedView_->viewport()->update();
}

QString Grid::TextMatrix(int row, int col) const {
    if (!Valid(row, col)) return QString();
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void Grid::SetTextMatrix(int row, int col, const QString& text) {
    if (!Valid(row, col)) return;
    QTableWidgetItem* it = item(row, col);
    if (!it && text.isEmpty()) return;
    if (!it) {
        it = new QTableWidgetItem(text);
        setItem(row, col, it);
    } else {
        it->setText(text);
    }
}

QTableWidgetItem* Grid::ItemFor(int row, int col) {
    if (!Valid(row, col)) return nullptr;
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
    }
    return it;
}

void Grid::Clear() {
    syncing_ = true;
    clearContents();
    syncing_ = false;
    ShowCurrent();
}

void Grid::AddItem(const QString& text, int index) {
    const int rows = rowCount();
    if (index < 0 || index > rows) index = rows;
    syncing_ = true;
    insertRow(index);
    const QStringList parts = text.split(u'\t');
    for (int c = 0; c < parts.size() && c < columnCount(); ++c)
        if (!parts[c].isEmpty()) setItem(index, c, new QTableWidgetItem(parts[c]));
    syncing_ = false;
    if (index < fixedRows_) SyncFixedRows();
    ShowCurrent();
}

void Grid::RemoveItem(int index) {
    if (index < fixedRows_ || index >= rowCount()) return;
    syncing_ = true;
    removeRow(index);
    syncing_ = false;
    ClampCurrent();
    ShowCurrent();
}

qint64 Grid::RowData(int row) const {
    if (row < 0 || row >= rowCount()) return 0;
    const QTableWidgetItem* header = verticalHeaderItem(row);
    return header ? header->data(Qt::UserRole).toLongLong() : 0;
}

void Grid::SetRowData(int row, qint64 value) {
    if (row < 0 || row >= rowCount()) return;
    QTableWidgetItem* header = verticalHeaderItem(row);
    if (!header) {
        header = new QTableWidgetItem;
        setVerticalHeaderItem(row, header);
    }
    header->setData(Qt::UserRole, value);
}

void Grid::Sort(int how) {
    if (how <= flexSortNone || how > flexSortStringDescending) return;
    const int first = fixedRows_;
    const int count = rowCount() - first;
    const int cols = columnCount();
    if (count < 2 || cols == 0) return;
    const int keyFirst = std::clamp(std::min(col_, colSel_), 0, cols - 1);
    const int keyLast = std::clamp(std::max(col_, colSel_), 0, cols - 1);

    struct Line {
        std::vector<QTableWidgetItem*> cells;
        QTableWidgetItem* header;
        QStringList keys;
    };
    syncing_ = true;
    std::vector<Line> lines(count);
    for (int i = 0; i < count; ++i) {
        Line& line = lines[i];
        line.cells.resize(cols);
        for (int c = 0; c < cols; ++c) line.cells[c] = takeItem(first + i, c);
        line.header = takeVerticalHeaderItem(first + i);
        for (int c = keyFirst; c <= keyLast; ++c)
            line.keys << (line.cells[c] ? line.cells[c]->text() : QString());
    }

    const bool descending = how % 2 == 0;
    auto compareKey = [how](const QString& a, const QString& b) -> int {
        switch (how) {
        case flexSortNumericAscending: case flexSortNumericDescending: {
            bool oka = false, okb = false;
            const double x = ParseNumber(a, &oka), y = ParseNumber(b, &okb);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case flexSortGenericAscending: case flexSortGenericDescending: {
            bool oka = false, okb = false;
            const double x = ParseNumber(a, &oka), y = ParseNumber(b, &okb);
            if (oka && okb) return x < y ? -1 : (x > y ? 1 : 0);
            return a.compare(b, Qt::CaseInsensitive);
        }
        case flexSortStringNoCaseAscending: case flexSortStringNoCaseDescending:
            return a.compare(b, Qt::CaseInsensitive);
        default:
            return a.compare(b, Qt::CaseSensitive);
        }
    };
    std::stable_sort(lines.begin(), lines.end(), [&](const Line& x, const Line& y) {
        for (qsizetype k = 0; k < x.keys.size(); ++k) {
            const int c = compareKey(x.keys[k], y.keys[k]);
            if (c != 0) return descending ? c > 0 : c < 0;
        }
        return false;
    });

    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < cols; ++c)
            if (lines[i].cells[c]) setItem(first + i, c, lines[i].cells[c]);
        if (lines[i].header) setVerticalHeaderItem(first + i, lines[i].header);
    }
    syncing_ = false;
    ShowCurrent();
}

// ---- sizes ----

int Grid::ColWidth(int col) const {
    if (col < 0 || col >= columnCount() || isColumnHidden(col)) return 0;
    return toTwips(columnWidth(col));
}

void Grid::SetColWidth(int col, int widthTwips) {
    if (col < 0 || col >= columnCount()) return;
    if (widthTwips == 0) {
        setColumnHidden(col, true);
        fixedView_->setColumnHidden(col, true);
        return;
    }
    const int px = widthTwips < 0 ? horizontalHeader()->defaultSectionSize() : std::max(1, twips(widthTwips));
    setColumnHidden(col, false);
    fixedView_->setColumnHidden(col, false);
    setColumnWidth(col, px);
    fixedView_->setColumnWidth(col, px);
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
    if (!fixedView_) return;   // still being built
    const int cols = columnCount();
    for (int c = 0; c < cols; ++c) {
        const bool hidden = isColumnHidden(c);
        fixedView_->setColumnHidden(c, hidden);
        if (!hidden) fixedView_->setColumnWidth(c, columnWidth(c));
    }
    const int rows = std::min(fixedRows_, rowCount());
    for (int r = 0; r < rows; ++r) {
        const bool hidden = isRowHidden(r);
        fixedView_->setRowHidden(r, hidden);
        if (!hidden) fixedView_->setRowHeight(r, rowHeight(r));
    }
    PlaceFixedRows();
}

void Grid::PlaceFixedRows() {
    if (!fixedView_) return;   // still being built
    const int height = FixedHeight();
    const QRect area = viewport()->geometry();
    if (height <= 0 || area.isEmpty()) {
        fixedView_->hide();
        return;
    }
    fixedView_->setGeometry(area.x(), area.y(), area.width(), std::min(height, area.height()));
    fixedView_->verticalScrollBar()->setValue(0);
    fixedView_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    fixedView_->show();
}

void Grid::updateGeometries() {
    QTableWidget::updateGeometries();
    PlaceFixedRows();
    if (pendingTopRow_ >= 0 && isVisible()) SetTopRow(pendingTopRow_);
}

void Grid::resizeEvent(QResizeEvent* e) {
    QTableWidget::resizeEvent(e);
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
    fixedView_->viewport()->update();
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
    fixedView_->viewport()->update();
}

Qt::Alignment Grid::DisplayAlignment(int row, int col) const {
    return QtAlignment(row, col, TextMatrix(row, col));
}

Qt::Alignment Grid::QtAlignment(int row, int col, const QString& text) const {
    if (const QTableWidgetItem* it = item(row, col)) {
        const QVariant own = it->data(kCellAlignmentRole);
        if (own.isValid()) return FlexToQt(own.toInt(), text);
    }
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

void Grid::ShowCurrent() {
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

void Grid::SetRowSel(int row) {
    if (row < 0 || row >= rowCount()) return;
    rowSel_ = row;
    ShowCurrent();
    emit SelChange();
}

void Grid::SetColSel(int col) {
    if (col < 0 || col >= columnCount()) return;
    colSel_ = col;
    ShowCurrent();
    emit SelChange();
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
    if (on) viewport()->update();
}

// ---- current cell formatting ----

int Grid::CellBackColor() const {
    const QTableWidgetItem* it = Valid(row_, col_) ? item(row_, col_) : nullptr;
    if (!it || it->background().style() == Qt::NoBrush) return 0;
    return ToVbColor(it->background().color());
}

void Grid::SetCellBackColor(int bgr) {
    if (!Valid(row_, col_)) return;
    if (bgr == 0) {
        if (QTableWidgetItem* it = item(row_, col_)) it->setData(Qt::BackgroundRole, QVariant());
        return;
    }
    ItemFor(row_, col_)->setBackground(VbColor(bgr));
}

int Grid::CellForeColor() const {
    const QTableWidgetItem* it = Valid(row_, col_) ? item(row_, col_) : nullptr;
    if (!it || it->foreground().style() == Qt::NoBrush) return 0;
    return ToVbColor(it->foreground().color());
}

void Grid::SetCellForeColor(int bgr) {
    if (!Valid(row_, col_)) return;
    if (bgr == 0) {
        if (QTableWidgetItem* it = item(row_, col_)) it->setData(Qt::ForegroundRole, QVariant());
        return;
    }
    ItemFor(row_, col_)->setForeground(VbColor(bgr));
}

namespace {
QFont EffectiveFont(const QTableWidgetItem* it, const QFont& gridFont) {
    return it && it->data(Qt::FontRole).isValid() ? it->font() : gridFont;
}
}  // namespace

bool Grid::CellFontBold() const {
    return EffectiveFont(Valid(row_, col_) ? item(row_, col_) : nullptr, font()).bold();
}

void Grid::SetCellFontBold(bool bold) {
    QTableWidgetItem* it = ItemFor(row_, col_);
    if (!it) return;
    QFont f = EffectiveFont(it, font());
    f.setBold(bold);
    it->setFont(f);
}

QString Grid::CellFontName() const {
    return EffectiveFont(Valid(row_, col_) ? item(row_, col_) : nullptr, font()).family();
}

void Grid::SetCellFontName(const QString& name) {
    QTableWidgetItem* it = ItemFor(row_, col_);
    if (!it) return;
    QFont f = EffectiveFont(it, font());
    f.setFamily(name);
    it->setFont(f);
}

double Grid::CellFontSize() const {
    return EffectiveFont(Valid(row_, col_) ? item(row_, col_) : nullptr, font()).pointSizeF();
}

void Grid::SetCellFontSize(double points) {
    QTableWidgetItem* it = ItemFor(row_, col_);
    if (!it || points <= 0) return;
    QFont f = EffectiveFont(it, font());
    f.setPointSizeF(points);
    it->setFont(f);
}

int Grid::CellAlignment() const {
    const QTableWidgetItem* it = Valid(row_, col_) ? item(row_, col_) : nullptr;
    const QVariant own = it ? it->data(kCellAlignmentRole) : QVariant();
    return own.isValid() ? own.toInt() : -1;
}

void Grid::SetCellAlignment(int alignment) {
    QTableWidgetItem* it = ItemFor(row_, col_);
    if (!it) return;
    it->setData(kCellAlignmentRole, alignment < 0 ? QVariant() : QVariant(alignment));
}

// ---- user input ----

QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers mods) {
    const QModelIndex next = QTableWidget::moveCursor(action, mods);
    if (!next.isValid()) return next;
    const int row = std::max(next.row(), fixedRows_);
    const int col = std::max(next.column(), fixedCols_);
    if (!Valid(row, col)) return currentIndex();
    return model()->index(row, col);
}

void Grid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.row() < fixedRows_) return;
    QTableWidget::scrollTo(index, hint);
    // A row scrolled under the fixed rows comes back into view.
    const int cover = FixedHeight();
    QScrollBar* bar = verticalScrollBar();
    while (cover > 0 && bar->value() > 0 && rowViewportPosition(index.row()) < cover)
        bar->setValue(bar->value() - 1);
}

void Grid::keyPressEvent(QKeyEvent* e) {
    emit KeyDown(e->key(), e->modifiers());
    int ascii = 0;
    const QString text = e->text();
    if (!text.isEmpty()) ascii = text.at(0).unicode();
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ascii = 13;
    else if (e->key() == Qt::Key_Escape) ascii = 27;
    else if (e->key() == Qt::Key_Backspace) ascii = 8;
    if (ascii != 0) emit KeyPress(ascii);
    QTableWidget::keyPressEvent(e);
}

void Grid::TrackMouse(const QPoint& pos, const QTableView* view) {
    mouseRow_ = view->rowAt(pos.y());
    mouseCol_ = view->columnAt(pos.x());
}

void Grid::mousePressEvent(QMouseEvent* e) {
    TrackMouse(e->position().toPoint(), this);
    const QModelIndex at = indexAt(e->position().toPoint());
    if (at.isValid() && IsFixed(at.row(), at.column())) {
        setFocus(Qt::MouseFocusReason);
        e->accept();
        return;
    }
    QTableWidget::mousePressEvent(e);
}

void Grid::mouseReleaseEvent(QMouseEvent* e) {
    TrackMouse(e->position().toPoint(), this);
    QTableWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton) return;
    if (skipClick_) {
        skipClick_ = false;
        return;
    }
    emit Click();
}

void Grid::mouseDoubleClickEvent(QMouseEvent* e) {
    TrackMouse(e->position().toPoint(), this);
    const QModelIndex at = indexAt(e->position().toPoint());
    if (!at.isValid() || !IsFixed(at.row(), at.column())) QTableWidget::mouseDoubleClickEvent(e);
    if (e->button() != Qt::LeftButton) return;
    skipClick_ = true;
    emit DblClick();
}

void Grid::mouseMoveEvent(QMouseEvent* e) {
    TrackMouse(e->position().toPoint(), this);
    QTableWidget::mouseMoveEvent(e);
}

bool Grid::eventFilter(QObject* obj, QEvent* ev) {
    if (fixedView_ && obj == fixedView_->viewport()) {
        switch (ev->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(ev);
            TrackMouse(me->position().toPoint(), fixedView_);
            setFocus(Qt::MouseFocusReason);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(ev);
            TrackMouse(me->position().toPoint(), fixedView_);
            if (me->button() == Qt::LeftButton) {
                if (skipClick_) skipClick_ = false;
                else emit Click();
            }
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(ev);
            TrackMouse(me->position().toPoint(), fixedView_);
            if (me->button() == Qt::LeftButton) {
                skipClick_ = true;
                emit DblClick();
            }
            return true;
        }
        case QEvent::MouseMove:
            TrackMouse(static_cast<QMouseEvent*>(ev)->position().toPoint(), fixedView_);
            return false;
        case QEvent::Wheel:
            QCoreApplication::sendEvent(viewport(), ev);
            return true;
        default:
            break;
        }
    }
    return QTableWidget::eventFilter(obj, ev);
}

}  // namespace ui
