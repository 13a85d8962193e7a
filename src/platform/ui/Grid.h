#pragma once
// The grid of lists, locators, document lines and reports: rows and
// columns of text, with fixed (caption) rows and columns at the top and
// left, addressed by index from 0 as TextMatrix(row, col). Fixed rows are
// ordinary rows drawn like captions that stay in place while the other rows
// scroll. Sizes are in twips, colours in &HBBGGRR values. The current cell
// (Row, Col) selects; the Cell* properties act on it. Cells are not edited
// in place: windows place their own entry boxes over the grid.

#include "platform/ui/VbColor.h"

#include <QTableView>
#include <memory>
#include <QTableWidget>   // QTableWidgetSelectionRange

class QAbstractScrollArea;
class QFontMetrics;

namespace ui {

enum FlexAlignment {
    flexAlignLeftTop = 0, flexAlignLeftCenter = 1, flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3, flexAlignCenterCenter = 4, flexAlignCenterBottom = 5,
    flexAlignRightTop = 6, flexAlignRightCenter = 7, flexAlignRightBottom = 8,
    flexAlignGeneral = 9,   // text to the left, numbers to the right
};

enum FlexSelectionMode { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2 };

enum FlexSort {
    flexSortNone = 0,
    flexSortGenericAscending = 1, flexSortGenericDescending = 2,
    flexSortNumericAscending = 3, flexSortNumericDescending = 4,
    flexSortStringNoCaseAscending = 5, flexSortStringNoCaseDescending = 6,
    flexSortStringAscending = 7, flexSortStringDescending = 8,
};

class Grid;
class GridModel;

// Rows made apart from any grid, on any thread (a list read while the
// window is built), then handed to a grid at once (Grid::AddRows): each row
// is kept as the grid keeps it, so handing them over copies no text.
class GridFilas {
public:
    GridFilas();
    ~GridFilas();
    GridFilas(GridFilas&&) noexcept;
    GridFilas& operator=(GridFilas&&) noexcept;

    // A row with `texts` from column `firstCol` on (the cells before it
    // empty) and those cells given one background colour (0: the grid's own),
    // as Grid::SetRowTextViews fills one.
    void Add(const QList<QStringView>& texts, int firstCol = 0, int backColor = 0);
    // The same with the colour from column `backFrom` on (a list's stripes
    // beside its row numbers), as Grid::SetRowTexts paints a row whose
    // first cells were set apart.
    void Add(const QList<QStringView>& texts, int firstCol, int backColor, int backFrom);
    int Count() const;

private:
    friend class Grid;
    struct Datos;
    std::unique_ptr<Datos> d_;
};

// A look at one cell as item views show it (for checks and callers that
// read a cell's look): its text, brushes, font and whether it is selected.
class GridItem {
public:
    QString text() const;
    QBrush background() const;
    QBrush foreground() const;
    QFont font() const;
    bool isSelected() const;

private:
    friend class Grid;
    const Grid* grid_ = nullptr;
    int row_ = 0;
    int col_ = 0;
};

class Grid : public QTableView {
    Q_OBJECT
public:
    // 2 rows and 2 columns, one of each fixed.
    explicit Grid(QWidget* parent = nullptr);

    int Rows() const { return rowCount(); }
    int rowCount() const;
    int columnCount() const;
    void SetRows(int rows);                 // growing keeps the content
    int Cols() const { return columnCount(); }
    void SetCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int cols);
    bool IsFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }

    // Out-of-range cells read "" and ignore writes.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);

    // Twips; 0 hides the column or row, -1 gives back the default size.
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);
    // The columns fit the grid's width, the vertical scroll bar's room
    // left out, so no column shows cut at the grid's edge or needs a side
    // scroll of a few pixels: the last column on view takes the width the
    // others leave; when they need more than the grid has, the columns
    // after the fixed ones give up width in proportion to what they can
    // spare, none narrower than its heading (past that, the grid scrolls
    // sideways). ColWidth gives the width a column was set to. On
    // for every grid; a grid whose columns must keep the widths they are
    // set to (lined up with boxes over or under it) turns it off.
    void SetLastColFits(bool on);
    bool LastColFits() const { return lastColFits_; }
    // A text wider than its cell ends in "…" after its last whole word that
    // fits (a cut word when none does), in place of being cut at the cell's
    // edge. The whole text shows in the cell's tool tip. On for every grid.
    void SetMarkCutTexts(bool on);
    bool MarkCutTexts() const { return markCut_; }
    // Every grid shows its cells in one font, the program's dialog font: a
    // font given to a grid (or to the window around it) keeps only its
    // weight and slant. Cells may still be bold.
    static QFont Letra();
    // One decimal mark in every grid: a cell holding a plain number with a
    // decimal comma ("1,5", "150,00") shows it with the point the amount
    // formats write ("1.5", "150.00"); the cell keeps its text.
    static QString Texto_Visible(const QString& text);
    // A selection given the focus colour (ui::Color_Foco) as its highlight
    // shows it only while the grid has the focus; without it, in the grey
    // of a selection without the focus.
    // Left/top of a column/row inside the grid, in twips.
    int ColPos(int col) const;
    int RowPos(int row) const;

    // flexAlign* values; ColAlignment for the column's cells, FixedAlignment
    // for its fixed cells (following ColAlignment until set).
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    int FixedAlignment(int col) const;
    void SetFixedAlignment(int col, int alignment);
    // How a cell's text is placed on screen (also for printing the grid).
    Qt::Alignment DisplayAlignment(int row, int col) const;

    // The current cell. Setting it selects it (RowSel/ColSel follow) and,
    // when it changes, raises LeaveCell, RowColChange and EnterCell.
    int Row() const { return row_; }
    void SetRow(int row);
    int Col() const { return col_; }
    void SetCol(int col);
    // The other corner of the selection.
    int RowSel() const { return rowSel_; }
    void SetRowSel(int row);
    int ColSel() const { return colSel_; }
    void SetColSel(int col);
    // The first non-fixed row on view (set before the grid is on screen, it
    // applies when the grid shows).
    int TopRow() const;
    void SetTopRow(int row);

    // The current cell.
    QString Text() const { return TextMatrix(row_, col_); }
    void SetText(const QString& text) { SetTextMatrix(row_, col_, text); }
    // Colours of the current cell; 0 means the grid's own colour (to paint
    // a cell black use 1, as 0 gives the default back).
    int CellBackColor() const;
    void SetCellBackColor(int bgr);
    int CellForeColor() const;
    void SetCellForeColor(int bgr);
    // The text colour of any cell, leaving the current cell where it is.
    void SetForeColorAt(int row, int col, int bgr);
    // The same for the background colour.
    void SetBackColorAt(int row, int col, int bgr);
    bool CellFontBold() const;
    void SetCellFontBold(bool bold);
    QString CellFontName() const;
    void SetCellFontName(const QString& name);
    double CellFontSize() const;
    void SetCellFontSize(double points);
    // Alignment of the current cell alone (flexAlign*), -1 when it follows its column.
    int CellAlignment() const;
    void SetCellAlignment(int alignment);
    // Position and size of the current cell, in twips.
    int CellLeft() const { return ColPos(col_); }
    int CellTop() const { return RowPos(row_); }
    int CellWidth() const { return ColWidth(col_); }
    int CellHeight() const { return RowHeight(row_); }

    // Empties every cell (text, colours and fonts); rows and columns stay.
    void Clear();
    // Adds a row at `index` (the end when -1) with the tab-separated texts
    // from column 0 on.
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);

    // Fills a whole row from column `firstCol` on and gives those cells one
    // background colour (0: the grid's own), kept once for the row (a cell's
    // own colour shows over it); faster than cell by cell.
    void SetRowTexts(int row, const QStringList& texts, int firstCol = 0, int backColor = 0);
    void SetRowTextViews(int row, const QList<QStringView>& texts, int firstCol = 0, int backColor = 0);
    // Makes row `row` exist for a fill that adds rows at the end: the grid
    // grows in steps (one insertion for the view a step, not a row); the
    // caller cuts it to the rows it filled with SetRows.
    void MakeRoomFor(int row);
    // Adds the rows made apart after the last row, in one step (a cell past
    // the grid's columns is not kept); `filas` is left empty.
    void AddRows(GridFilas&& filas);

    // Number kept with a row (moves with the row when rows are added,
    // removed or sorted).
    qint64 RowData(int row) const;
    void SetRowData(int row, qint64 value);

    // Sorts the non-fixed rows on the columns Col to ColSel.
    void Sort(int how);

    // Merging of a column: its equal neighbouring cells, as they stand when
    // merging is switched on, show as one cell (labels over several rows).
    void SetMergeCol(int col, bool merge);

    int SelectionMode() const { return selectionMode_; }
    void SetSelectionMode(int mode);
    // Off while filling many cells; on again repaints.
    void SetRedraw(bool on);

    // The cell under the mouse at the last mouse event (-1 outside the cells).
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

    // As item views name them: the current cell (-1 when none), the selected
    // ranges and cells, and a look at one cell (null outside the grid or for
    // a cell with neither text nor look of its own).
    int currentRow() const { return ViewCurrent().row(); }
    int currentColumn() const { return ViewCurrent().column(); }
    QList<QTableWidgetSelectionRange> selectedRanges() const;
    QModelIndexList selectedItems() const {
        SyncCurrent();
        return selectedIndexes();
    }
    const GridItem* item(int row, int col) const;

signals:
    void Click();
    void DblClick();
    void KeyPress(int keyAscii);                       // typed characters, Enter 13, Esc 27
    void KeyDown(int key, Qt::KeyboardModifiers mods); // every key (Qt::Key)
    // The current cell changed, by the clerk or the program (Row, Col).
    void RowColChange();
    void EnterCell();
    void LeaveCell();
    // The clerk changed the selection (a click, a drag, a key that moves the
    // current cell); what the program sets (Row, Col, RowSel, ColSel, a
    // refill) never raises it.
    void SelChange();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void keyboardSearch(const QString&) override {}
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers mods) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    friend class GridDelegate;
    friend class GridItem;
    friend class GridFixedRows;
    bool Valid(int row, int col) const {
        return row >= 0 && col >= 0 && row < rowCount() && col < columnCount();
    }
    Qt::Alignment QtAlignment(int row, int col, const QString& text) const;
    int FixedHeight() const;
    void SyncFixedRows();
    void PlaceFixedRows();
    void ShowCurrent();
    void ApplyCurrent();
    void SyncCurrent() const;
    QModelIndex ViewCurrent() const {
        SyncCurrent();
        return currentIndex();
    }
    void ClampCurrent();
    void MoveCurrent(int row, int col);
    void UserMovedTo(int row, int col);
    void UserSelected();
    void TrackMouse(const QPoint& viewportPos);
    void TrackFixedMouse(const QPoint& pos);
    void PaintFixedRows(QWidget* on, const QRect& dirty);
    void CellsChanged();
    void SectionsResized();
    void SetRowBack(int row, int firstCol, int backColor);
    void FitLastCol();

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int rowSel_ = 1;
    int colSel_ = 1;
    int mouseRow_ = -1;
    int mouseCol_ = -1;
    int selectionMode_ = flexSelectionFree;
    bool syncing_ = false;
    bool currentPending_ = false;   // the view shows an older current cell
    bool skipClick_ = false;
    bool inKey_ = false;        // a key is moving the current cell
    bool keySelected_ = false;  // and has changed the selection
    int pendingTopRow_ = -1;   // asked for before the grid was on screen
    bool sectionsPending_ = false;   // sizes changed while off screen or not drawing
    bool lastColFits_ = true;
    bool markCut_ = true;
    bool fixingFont_ = false;
    bool fitting_ = false;
    QList<int> setWidths_;   // px as set, for the columns that fit
    QList<int> colAlignment_;
    QList<int> fixedAlignment_;
    QWidget* fixedRowsView_ = nullptr;   // the fixed rows, over the top of the cells
    GridModel* model_ = nullptr;
    mutable GridItem items_[8];
    mutable int nextItem_ = 0;
};

// A one-line text as a cell `width` pixels wide shows it with the grid's
// SetMarkCutTexts: as it is when it fits, else its whole words that fit and
// "…" (the start of its first word and "…" when not even that fits).
QString CutText(const QString& text, const QFontMetrics& fm, int width);
// The same for a text of several lines in a cell `lines` lines high: each
// line cut as above when they all fit the cell; else the lines run on in one,
// parted by spaces, and that is cut (the cell's tool tip shows them whole).
QString CutText(const QString& text, const QFontMetrics& fm, int width, int lines);

// A one-line heading as a fixed cell `width` pixels wide shows it: as it is
// when it fits, else broken in two lines after its last space or hyphen
// that leaves a first line within the cell ("Lun-" over "15/03/2027").
// The row must be high enough for the second line.
QString HeadingLines(const QString& text, const QFontMetrics& fm, int width);

// Flat scroll bars on a scrolling area (grids have them; so has the
// windows' area): the shaded ones are slow to repaint.
void FlatScrollBars(QAbstractScrollArea* area);

}  // namespace ui
