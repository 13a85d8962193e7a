#include "support/TestEnv.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QHelpEvent>
#include <QToolTip>

using namespace ui;

namespace {

using GridTest = TestEnv;

// A list as the windows build one: a caption row and three columns.
void FillList(Grid& g, int dataRows) {
    g.SetCols(3);
    g.SetFixedCols(0);
    g.SetRows(1);
    g.SetTextMatrix(0, 0, "Código");
    g.SetTextMatrix(0, 1, "Nombre");
    g.SetTextMatrix(0, 2, "Precio");
    for (int i = 1; i <= dataRows; ++i)
        g.AddItem(QString("%1\tArtículo %1\t%2").arg(i).arg(i * 10));
}

// The list above in a window on screen, 300 x 200 pixels.
Grid* ShownList(QWidget& top, int dataRows) {
    auto* g = new Grid(&top);
    g->resize(300, 200);
    FillList(*g, dataRows);
    top.show();
    return g;
}

TEST_F(GridTest, RowsColsAndTextMatrixRoundTrip) {
    Grid g;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);

    g.SetRows(3);
    g.SetCols(4);
    g.SetTextMatrix(2, 3, "último");
    g.SetTextMatrix(0, 1, "Caption");
    g.SetRows(10);   // growing keeps the content
    g.SetCols(6);
    EXPECT_EQ(g.TextMatrix(2, 3), "último");
    EXPECT_EQ(g.TextMatrix(0, 1), "Caption");
    EXPECT_EQ(g.TextMatrix(9, 5), "");

    g.SetRows(2);    // shrinking drops the rows beyond
    EXPECT_EQ(g.Rows(), 2);
    g.SetRows(3);
    EXPECT_EQ(g.TextMatrix(2, 3), "");

    // Outside the grid: reads "" and writes nothing.
    g.SetTextMatrix(7, 0, "fuera");
    g.SetTextMatrix(-1, 0, "fuera");
    EXPECT_EQ(g.TextMatrix(7, 0), "");
    EXPECT_EQ(g.Rows(), 3);

    g.SetRow(1);
    g.SetCol(2);
    g.SetText("actual");
    EXPECT_EQ(g.TextMatrix(1, 2), "actual");
    EXPECT_EQ(g.Text(), "actual");

    g.Clear();
    EXPECT_EQ(g.TextMatrix(1, 2), "");
    EXPECT_EQ(g.TextMatrix(0, 1), "");
    EXPECT_EQ(g.Rows(), 3);
}

TEST_F(GridTest, WidthsAndHeightsInTwips) {
    Grid g;
    g.SetCols(3);
    EXPECT_EQ(g.ColWidth(2), 960);   // default width
    g.SetColWidth(1, 1500);
    EXPECT_EQ(g.ColWidth(1), 1500);
    EXPECT_EQ(g.columnWidth(1), 100);

    g.SetColWidth(2, 0);             // hidden
    EXPECT_EQ(g.ColWidth(2), 0);
    EXPECT_TRUE(g.isColumnHidden(2));
    g.SetColWidth(2, 600);
    EXPECT_FALSE(g.isColumnHidden(2));
    EXPECT_EQ(g.ColWidth(2), 600);
    g.SetColWidth(2, -1);
    EXPECT_EQ(g.ColWidth(2), 960);

    g.SetRowHeight(1, 450);
    EXPECT_EQ(g.RowHeight(1), 450);
    EXPECT_EQ(g.rowHeight(1), 30);
    g.SetRowHeight(1, 0);
    EXPECT_EQ(g.RowHeight(1), 0);
    EXPECT_TRUE(g.isRowHidden(1));

    // Positions follow the widths: column 1 starts after column 0.
    g.SetColWidth(0, 300);
    EXPECT_EQ(g.ColPos(1) - g.ColPos(0), 300);
}

TEST_F(GridTest, AlignmentPlacesTextAsTheColumnSays) {
    Grid g;
    g.SetRows(3);
    g.SetCols(3);
    g.SetTextMatrix(1, 1, "12,50");
    g.SetTextMatrix(2, 1, "Tornillo");
    g.SetTextMatrix(1, 2, "1.234,56 €");

    // General alignment: numbers to the right, text to the left.
    EXPECT_EQ(g.ColAlignment(1), flexAlignGeneral);
    EXPECT_EQ(g.DisplayAlignment(1, 1), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(g.DisplayAlignment(2, 1), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(g.DisplayAlignment(1, 2), Qt::AlignRight | Qt::AlignVCenter);

    struct Case { int flex; Qt::Alignment qt; };
    const Case cases[] = {
        {flexAlignLeftCenter, Qt::AlignLeft | Qt::AlignVCenter},
        {flexAlignCenterCenter, Qt::AlignHCenter | Qt::AlignVCenter},
        {flexAlignRightCenter, Qt::AlignRight | Qt::AlignVCenter},
        {flexAlignLeftTop, Qt::AlignLeft | Qt::AlignTop},
        {flexAlignRightBottom, Qt::AlignRight | Qt::AlignBottom},
    };
    for (const Case& c : cases) {
        g.SetColAlignment(1, c.flex);
        EXPECT_EQ(g.ColAlignment(1), c.flex);
        EXPECT_EQ(g.DisplayAlignment(2, 1), c.qt) << "alignment " << c.flex;
        EXPECT_EQ(g.DisplayAlignment(0, 1), c.qt) << "fixed cell follows the column";
    }
    g.SetColAlignment(1, flexAlignRightCenter);
    g.SetFixedAlignment(1, flexAlignCenterCenter);
    EXPECT_EQ(g.DisplayAlignment(0, 1), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(g.DisplayAlignment(1, 1), Qt::AlignRight | Qt::AlignVCenter);

    // One cell aligned on its own.
    g.SetRow(2);
    g.SetCol(1);
    g.SetCellAlignment(flexAlignLeftCenter);
    EXPECT_EQ(g.CellAlignment(), flexAlignLeftCenter);
    EXPECT_EQ(g.DisplayAlignment(2, 1), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(g.DisplayAlignment(1, 1), Qt::AlignRight | Qt::AlignVCenter);
}

TEST_F(GridTest, CellFormatActsOnTheCurrentCellOnly) {
    Grid g;
    g.SetRows(3);
    g.SetCols(3);
    g.SetRow(1);
    g.SetCol(2);
    g.SetCellBackColor(0x80FFFF);
    g.SetCellForeColor(0xFF0000);
    g.SetCellFontBold(true);
    g.SetCellFontSize(14);
    g.SetCellFontName("DejaVu Serif");

    ASSERT_NE(g.item(1, 2), nullptr);
    EXPECT_EQ(g.item(1, 2)->background().color(), QColor(0xFF, 0xFF, 0x80));
    EXPECT_EQ(g.item(1, 2)->foreground().color(), QColor(0, 0, 0xFF));
    EXPECT_EQ(g.CellBackColor(), 0x80FFFF);
    EXPECT_EQ(g.CellForeColor(), 0xFF0000);
    EXPECT_TRUE(g.CellFontBold());
    EXPECT_DOUBLE_EQ(g.CellFontSize(), 14);
    EXPECT_EQ(g.CellFontName(), "DejaVu Serif");

    g.SetCol(1);   // a neighbour keeps the grid's own look
    EXPECT_EQ(g.CellBackColor(), 0);
    EXPECT_FALSE(g.CellFontBold());

    // A caption cell can be formatted too.
    g.SetRow(0);
    g.SetCellFontBold(true);
    EXPECT_TRUE(g.item(0, 1)->font().bold());

    // 0 gives the default colour back; 1 is black.
    g.SetRow(1);
    g.SetCol(2);
    g.SetCellBackColor(0);
    EXPECT_EQ(g.CellBackColor(), 0);
    EXPECT_EQ(g.item(1, 2)->background().style(), Qt::NoBrush);
    g.SetCellBackColor(1);
    EXPECT_EQ(g.CellBackColor(), 1);
}

TEST_F(GridTest, AddItemAndRemoveItemMoveRowsAndTheirData) {
    Grid g;
    FillList(g, 3);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(2, 1), "Artículo 2");
    EXPECT_EQ(g.TextMatrix(3, 2), "30");

    g.SetRowData(2, 42);
    g.AddItem("X\tInsertado", 1);
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(1, 0), "X");
    EXPECT_EQ(g.TextMatrix(1, 1), "Insertado");
    EXPECT_EQ(g.TextMatrix(1, 2), "");
    EXPECT_EQ(g.TextMatrix(3, 1), "Artículo 2");
    EXPECT_EQ(g.RowData(3), 42);

    g.AddItem("a\tb\tc\td\te");   // extra texts beyond the columns are dropped
    EXPECT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.TextMatrix(5, 2), "c");

    g.RemoveItem(1);
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(1, 1), "Artículo 1");
    EXPECT_EQ(g.RowData(2), 42);

    g.RemoveItem(0);   // the caption row stays
    g.RemoveItem(99);
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(0, 1), "Nombre");
}

TEST_F(GridTest, CurrentCellSelectsAndReportsChanges) {
    Grid g;
    FillList(g, 5);
    int moved = 0, entered = 0;
    QObject::connect(&g, &Grid::RowColChange, [&] { ++moved; });
    QObject::connect(&g, &Grid::EnterCell, [&] { ++entered; });

    g.SetRow(3);
    g.SetCol(0);
    g.SetCol(1);
    EXPECT_EQ(moved, 3);
    EXPECT_EQ(entered, 3);
    g.SetRow(3);   // same cell: nothing happens
    EXPECT_EQ(moved, 3);
    EXPECT_EQ(g.currentRow(), 3);
    EXPECT_EQ(g.currentColumn(), 1);
    EXPECT_EQ(g.RowSel(), 3);
    EXPECT_EQ(g.ColSel(), 1);
    EXPECT_TRUE(g.item(3, 1)->isSelected());

    g.SetRowSel(5);
    g.SetColSel(2);
    ASSERT_EQ(g.selectedRanges().size(), 1);
    EXPECT_EQ(g.selectedRanges().first().topRow(), 3);
    EXPECT_EQ(g.selectedRanges().first().bottomRow(), 5);
    EXPECT_EQ(g.selectedRanges().first().leftColumn(), 1);
    EXPECT_EQ(g.selectedRanges().first().rightColumn(), 2);

    // Whole rows selected in row mode; moving collapses the selection.
    g.SetSelectionMode(flexSelectionByRow);
    g.SetRow(2);
    EXPECT_TRUE(g.item(2, 0)->isSelected());
    EXPECT_TRUE(g.item(2, 2)->isSelected());
    EXPECT_FALSE(g.item(3, 1)->isSelected());

    // The caption row can be current (for its formats) but is never selected.
    g.SetRow(0);
    EXPECT_EQ(g.Row(), 0);
    EXPECT_TRUE(g.selectedItems().isEmpty());

    // Rows removed under the current cell bring it back inside the grid.
    g.SetRow(5);
    g.SetRows(3);
    EXPECT_EQ(g.Row(), 2);
}

// SelChange answers the clerk: a click, a key that moves, a drag. What the
// program sets raises none, whatever it moves; a key's SelChange comes once
// the current cell is where the key took it.
TEST_F(GridTest, SelChangeIsTheClerksSelectionAlone) {
    QWidget top;
    Grid* g = ShownList(top, 6);
    QList<QPair<int, int>> seen;   // Row and RowSel at each SelChange
    QObject::connect(g, &Grid::SelChange, [&] { seen.append({g->Row(), g->RowSel()}); });

    g->SetRow(3);
    g->SetCol(2);
    g->SetRowSel(5);
    g->SetColSel(1);
    g->SetRedraw(false);
    g->SetRow(4);
    g->SetRedraw(true);
    g->SetRows(5);
    g->Clear();
    FillList(*g, 6);
    g->Sort(flexSortGenericDescending);
    QApplication::processEvents();
    EXPECT_TRUE(seen.isEmpty());

    auto click = [g](int row) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 1)).center());
    };
    click(2);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.last(), qMakePair(2, 2));
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Down);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.last(), qMakePair(3, 3));
    QTest::keyClick(g, Qt::Key_Down, Qt::ShiftModifier);   // the selection grows over two rows
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.last(), qMakePair(g->Row(), g->RowSel()));
    EXPECT_EQ(std::minmax(g->Row(), g->RowSel()), std::minmax(3, 4));
    g->SetRow(1);
    EXPECT_EQ(seen.size(), 3);
}

// A window fills a grid with its drawing off, moving the current cell to
// each cell it colours: the view catches up once, and whatever looks at it
// (drawing back on, the selection, a key, the focus) finds the grid's cell.
TEST_F(GridTest, CurrentCellMovedWithDrawingOffIsTheViewsWhenLookedAt) {
    QWidget top;
    Grid* g = ShownList(top, 6);
    int userMoves = 0;
    QObject::connect(g, &Grid::RowColChange, [&] { ++userMoves; });

    g->SetRedraw(false);
    g->SetRow(4);
    g->SetCol(2);
    EXPECT_EQ(userMoves, 2);   // reported as they happen
    EXPECT_EQ(g->currentRow(), 4);
    EXPECT_EQ(g->currentColumn(), 2);
    g->SetRow(2);
    ASSERT_EQ(g->selectedRanges().size(), 1);
    EXPECT_EQ(g->selectedRanges().first().topRow(), 2);
    g->SetRow(5);
    EXPECT_TRUE(g->item(5, 2)->isSelected());
    EXPECT_FALSE(g->item(2, 2)->isSelected());
    g->SetRow(3);
    g->SetRedraw(true);
    EXPECT_EQ(g->currentIndex(), g->model()->index(3, 2));

    // Focus and keys while the drawing is off start from the grid's cell.
    g->SetRedraw(false);
    g->SetRow(1);
    g->SetCol(1);
    userMoves = 0;
    g->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(userMoves, 1);
    g->SetRedraw(true);
}

// A list refilled with its drawing off has the scroll bars it needs as soon
// as the drawing is back on, before anything is painted (else it is painted
// once without them and again with them).
TEST_F(GridTest, ScrollBarsFollowARefilledListWhenDrawingIsBackOn) {
    QWidget top;
    Grid* g = ShownList(top, 2);
    g->SetLastColFits(false);   // its columns as set: it scrolls sideways
    QApplication::processEvents();
    ASSERT_FALSE(g->verticalScrollBar()->isVisible());
    const QSize alone = g->viewport()->size();

    g->SetRedraw(false);
    g->SetColWidth(1, 8000);
    for (int i = 3; i <= 60; ++i) g->AddItem(QString("%1\tArtículo %1\t%2").arg(i).arg(i * 10));
    g->SetRedraw(true);
    EXPECT_TRUE(g->verticalScrollBar()->isVisible());
    EXPECT_TRUE(g->horizontalScrollBar()->isVisible());
    EXPECT_LT(g->viewport()->width(), alone.width());
    EXPECT_GT(g->verticalScrollBar()->maximum(), 0);

    g->SetRedraw(false);
    g->SetRows(3);
    g->SetColWidth(1, 1000);
    g->SetRedraw(true);
    EXPECT_FALSE(g->verticalScrollBar()->isVisible());
    EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
    EXPECT_EQ(g->viewport()->size(), alone);
}

// Counts the paints a widget gets.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(GridTest, ColumnsSizedAreLaidOutBeforeTheNextPaint) {
    // On screen: the scroll bars take a wider column at once.
    {
        QWidget top;
        Grid* g = ShownList(top, 2);
        g->SetLastColFits(false);
        QApplication::processEvents();
        ASSERT_EQ(g->horizontalScrollBar()->maximum(), 0);
        g->SetColWidth(1, 8000);
        EXPECT_GT(g->horizontalScrollBar()->maximum(), 0);
        g->SetColWidth(1, 1000);
        EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
    }
    // A window that sizes its grid's columns and rows as it opens, inside
    // the main window on screen, has the cells painted once.
    QWidget top;
    top.resize(400, 300);
    top.show();
    QApplication::processEvents();
    auto* g = new Grid(&top);
    g->SetLastColFits(false);
    g->resize(300, 200);
    FillList(*g, 40);
    for (int c = 0; c < 3; ++c) g->SetColWidth(c, 2400);
    g->SetRowHeight(2, 600);
    PaintCounter counter;
    g->viewport()->installEventFilter(&counter);
    g->show();
    // Painted as the event loop paints, then what follows handled.
    QCoreApplication::sendPostedEvents();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    EXPECT_GT(g->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(g->ColWidth(1), 2400);
    EXPECT_EQ(g->RowHeight(2), 600);
}

// The last column of a list that fits takes what the others leave, with and
// without the vertical scroll bar: never a side scroll of a few pixels, and
// never narrower than its heading.
TEST_F(GridTest, TheLastColumnThatFitsShowsWholeWhateverTheRows) {
    const struct {
        int filas;
        int precio;   // the last column's width as set, twips
    } casos[] = {{2, 1500}, {60, 1500}, {60, 1800}, {2, 600}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.filas << " rows, " << c.precio);
        QWidget top;
        Grid* g = ShownList(top, c.filas);
        g->SetLastColFits(true);
        g->SetColWidth(0, 900);
        g->SetColWidth(1, 2100);
        g->SetColWidth(2, c.precio);
        QApplication::processEvents();
        EXPECT_EQ(g->verticalScrollBar()->isVisible(), c.filas > 20);
        EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
        EXPECT_EQ(g->columnWidth(0) + g->columnWidth(1) + g->columnWidth(2), g->viewport()->width());
        EXPECT_GE(g->columnWidth(2), g->fontMetrics().horizontalAdvance("Precio"));
    }
    // Columns wider than the grid together give up width, the last first,
    // none narrower than its heading: the whole list shows without a side
    // scroll. Headings wider than the grid together: the list scrolls
    // sideways. A grid that keeps its widths as set scrolls too.
    const struct {
        int ancho;            // column 1's width as set, twips
        const char* cabeza;   // its heading
        bool fits;
        bool scrolls;
    } anchos[] = {{4500, "Nombre", true, false},
                  {4500, "Nombre del artículo tal como figura en el catálogo del proveedor", true, true},
                  {4500, "Nombre", false, true}};
    for (const auto& c : anchos) {
        SCOPED_TRACE(c.cabeza);
        QWidget top;
        Grid* g = ShownList(top, 2);
        g->SetLastColFits(c.fits);
        g->SetFixedCols(1);
        g->SetColWidth(0, 900);
        g->SetTextMatrix(0, 1, QString::fromUtf8(c.cabeza));
        g->SetColWidth(1, c.ancho);
        g->SetColWidth(2, 1500);
        QApplication::processEvents();
        EXPECT_EQ(g->horizontalScrollBar()->isVisible(), c.scrolls);
        EXPECT_EQ(g->ColWidth(1), c.ancho) << "ColWidth gives the width as set";
        if (!c.fits) continue;
        EXPECT_GE(g->columnWidth(1), std::min(ui::twips(c.ancho), g->fontMetrics().horizontalAdvance(QString::fromUtf8(c.cabeza))));
        EXPECT_GE(g->columnWidth(2), g->fontMetrics().horizontalAdvance("Precio"));
        EXPECT_EQ(g->columnWidth(0), ui::twips(900)) << "the first column keeps its width";
        if (!c.scrolls)
            EXPECT_EQ(g->columnWidth(0) + g->columnWidth(1) + g->columnWidth(2), g->viewport()->width());
    }
}

// Columns hidden and sized while the list is on screen, as a locator lays
// its list out: a hidden column takes no room, and the columns shown fill
// the grid's width.
TEST_F(GridTest, ColumnsHiddenOnScreenTakeNoRoom) {
    QWidget top;
    Grid* g = ShownList(top, 30);
    g->SetFixedCols(1);
    g->SetCols(6);
    QApplication::processEvents();
    for (int c = 0; c < 6; ++c) {
        g->SetTextMatrix(0, c, QString("Col %1").arg(c));
        g->SetColWidth(c, c == 1 || c == 5 ? 0 : 1500);
    }
    QApplication::processEvents();
    EXPECT_TRUE(g->isColumnHidden(1));
    EXPECT_EQ(g->columnViewportPosition(2), g->columnWidth(0));
    int shown = 0;
    for (int c = 0; c < 6; ++c) shown += g->isColumnHidden(c) ? 0 : g->columnWidth(c);
    EXPECT_EQ(shown, g->viewport()->width());
}

// One decimal mark in every grid: a plain number typed with a decimal comma
// shows with the point the amount formats write; any other text as it is.
TEST_F(GridTest, ANumberWithADecimalCommaShowsWithThePoint) {
    const struct {
        const char* celda;
        const char* visto;
    } casos[] = {{"1,5", "1.5"},         {"150,00", "150.00"}, {"-3,25", "-3.25"},   {"150.00", "150.00"},
                 {"1.234,56", "1.234,56"}, {"3,4,5", "3,4,5"},   {",5", ",5"},         {"5,", "5,"},
                 {"Calle 3, 2º", "Calle 3, 2º"}, {"12", "12"},   {"", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(Grid::Texto_Visible(QString::fromUtf8(c.celda)).toStdString(), std::string(c.visto)) << c.celda;
    // The cell keeps its text, which a reader of the grid takes as typed.
    Grid g;
    g.SetTextMatrix(1, 1, "1,5");
    EXPECT_EQ(g.TextMatrix(1, 1), "1,5");
}

// A text wider than its cell ends at its last whole word with "…" (a word
// wider than the cell is cut with it); a text that fits stays as it is.
TEST_F(GridTest, ACutTextEndsAtAWholeWordWithAMark) {
    const QFontMetrics fm(QApplication::font());
    auto ancho = [&fm](const char* t) { return fm.horizontalAdvance(QString::fromUtf8(t)); };
    const struct {
        const char* texto;
        int ancho;
        const char* visto;
    } casos[] = {
        {"Cambio de pastillas de freno", ancho("Cambio de pastillas de freno"), "Cambio de pastillas de freno"},
        {"Cambio de pastillas de freno", ancho("Cambio de pastillas de…"), "Cambio de pastillas de…"},
        {"Cambio de pastillas de freno", ancho("Cambio de pastillas de"), "Cambio de pastillas…"},
        {"Cambio de pastillas de freno", ancho("Cambio…"), "Cambio…"},
        {"Línea uno\nLínea dos", 5, "Línea uno\nLínea dos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(CutText(QString::fromUtf8(c.texto), fm, c.ancho).toStdString(), std::string(c.visto));
    }
    // A first word wider than the cell: its start and the mark, within the cell.
    const QString largo = CutText("Supercalifragilisticoespialidoso", fm, ancho("Supercali"));
    EXPECT_TRUE(largo.endsWith(QStringLiteral("…"))) << largo.toStdString();
    EXPECT_TRUE(QString("Supercalifragilisticoespialidoso").startsWith(largo.chopped(1))) << largo.toStdString();
    EXPECT_LE(fm.horizontalAdvance(largo), ancho("Supercali"));

    // Several lines: in a cell of one line they run on and are cut as one;
    // in a cell that holds them, each is cut by itself.
    const QString lineas = QStringLiteral("Ruido en frenos\nCambio de pastillas");
    const struct {
        int ancho, lineas;
        const char* visto;
    } varias[] = {
        {ancho("Ruido en frenos Cambio de pastillas"), 1, "Ruido en frenos Cambio de pastillas"},
        {ancho("Ruido en frenos Cambio…"), 1, "Ruido en frenos Cambio…"},
        {ancho("Ruido en frenos"), 2, "Ruido en frenos\u2028Cambio de…"},
        {ancho("Ruido en frenos"), 0, "Ruido en…"},
    };
    for (const auto& c : varias) {
        SCOPED_TRACE(c.visto);
        EXPECT_EQ(CutText(lineas, fm, c.ancho, c.lineas).toStdString(), std::string(c.visto));
    }
}

// A heading wider than its fixed cell breaks after its last space or hyphen
// that leaves a first line within the cell; one that fits, or that has no
// such place, stays as it is.
TEST_F(GridTest, AWideHeadingBreaksInTwoLinesAtItsLastSpaceOrHyphenThatFits) {
    const QFontMetrics fm(QApplication::font());
    auto ancho = [&fm](const char* t) { return fm.horizontalAdvance(QString::fromUtf8(t)); };
    const struct {
        const char* texto;
        int ancho;
        const char* visto;
    } casos[] = {
        {"Lun-15/03/2027", ancho("Lun-15/03/2027"), "Lun-15/03/2027"},
        {"Lun-15/03/2027", ancho("Lun-15/03/202"), "Lun-\n15/03/2027"},
        {"Sáb-20/03/2027", ancho("Sáb-"), "Sáb-\n20/03/2027"},
        {"Fecha de cobro", ancho("Fecha de co"), "Fecha de\ncobro"},
        {"Fecha de cobro", ancho("Fecha"), "Fecha\nde cobro"},
        {"Importe", ancho("Imp"), "Importe"},
        {"Uno\nDos", 2, "Uno\nDos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(HeadingLines(QString::fromUtf8(c.texto), fm, c.ancho).toStdString(), std::string(c.visto));
    }
}

// A cell whose text does not fit shows it whole in its tool tip; one that
// fits has none.
TEST_F(GridTest, ACutTextShowsWholeInTheCellsToolTip) {
    QWidget top;
    Grid* g = ShownList(top, 2);
    g->SetMarkCutTexts(true);
    g->SetColWidth(1, 1500);   // 100 px
    g->SetTextMatrix(1, 1, "Cambio de pastillas y discos de freno delanteros");
    g->SetTextMatrix(2, 1, "Corto");
    QApplication::processEvents();
    auto pide = [g](int r) {
        const QRect celda = g->visualRect(g->model()->index(r, 1));
        QHelpEvent ayuda(QEvent::ToolTip, celda.center(), g->viewport()->mapToGlobal(celda.center()));
        QApplication::sendEvent(g->viewport(), &ayuda);
    };
    pide(2);
    EXPECT_FALSE(QToolTip::isVisible() && !QToolTip::text().isEmpty()) << QToolTip::text().toStdString();
    pide(1);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), g->TextMatrix(1, 1));
    QToolTip::hideText();
}

TEST_F(GridTest, SortOrdersTheRowsUnderTheCaptions) {
    struct Case { int how; QStringList expected; };
    const QStringList values = {"10", "9", "b", "B", "100", "a"};
    const Case cases[] = {
        {flexSortNumericAscending, {"b", "B", "a", "9", "10", "100"}},   // texts count as 0
        {flexSortNumericDescending, {"100", "10", "9", "b", "B", "a"}},
        {flexSortStringAscending, {"10", "100", "9", "B", "a", "b"}},
        {flexSortStringNoCaseAscending, {"10", "100", "9", "a", "b", "B"}},
        {flexSortGenericAscending, {"9", "10", "100", "a", "b", "B"}},
    };
    for (const Case& c : cases) {
        Grid g;
        g.SetCols(2);
        g.SetFixedCols(0);
        g.SetRows(1);
        g.SetTextMatrix(0, 0, "Valor");
        for (int i = 0; i < values.size(); ++i) {
            g.AddItem(values[i] + "\t" + QString::number(i));
            g.SetRowData(g.Rows() - 1, i);
        }
        g.SetCol(0);
        g.Sort(c.how);
        QStringList got;
        for (int r = 1; r < g.Rows(); ++r) {
            got << g.TextMatrix(r, 0);
            // The rest of the row and its number go along.
            EXPECT_EQ(values[g.TextMatrix(r, 1).toInt()], g.TextMatrix(r, 0));
            EXPECT_EQ(g.RowData(r), g.TextMatrix(r, 1).toInt());
        }
        EXPECT_EQ(got, c.expected) << "sort " << c.how;
        EXPECT_EQ(g.TextMatrix(0, 0), "Valor");
    }

    // Numbers written the Spanish way sort by value.
    Grid g;
    g.SetCols(1);
    g.SetFixedCols(0);
    g.SetRows(1);
    for (const char* v : {"1.234,50", "99,9", "1.000"}) g.AddItem(v);
    g.SetCol(0);
    g.Sort(flexSortGenericAscending);
    EXPECT_EQ(g.TextMatrix(1, 0), "99,9");
    EXPECT_EQ(g.TextMatrix(2, 0), "1.000");
    EXPECT_EQ(g.TextMatrix(3, 0), "1.234,50");
}

TEST_F(GridTest, CaptionRowsStayOnViewWhileTheRestScrolls) {
    Grid g;
    FillList(g, 100);
    g.resize(400, 200);
    g.SetTopRow(30);   // asked before the grid is on screen: kept, and read back
    EXPECT_EQ(g.TopRow(), 30);
    g.show();
    QApplication::processEvents();

    EXPECT_EQ(g.TopRow(), 30);
    g.SetTopRow(50);
    EXPECT_EQ(g.TopRow(), 50);

    // A click on the caption area reaches row 0, not the row scrolled under it.
    int clicks = 0;
    QObject::connect(&g, &Grid::Click, [&] { ++clicks; });
    const QPoint onCaption(g.viewport()->x() + 120, g.viewport()->y() + 3);
    QWidget* target = g.childAt(onCaption);
    ASSERT_NE(target, nullptr);
    const QPoint local = target->mapFrom(&g, onCaption);
    QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, target->mapToGlobal(local), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    EXPECT_EQ(g.MouseRow(), 0);
    EXPECT_EQ(g.MouseCol(), 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(g.Row(), 1);   // a caption click does not move the current cell

    // A double click on a row: one Click, then DblClick, and the row is current.
    int doubles = 0;
    QObject::connect(&g, &Grid::DblClick, [&] { ++doubles; });
    const QPoint cell(g.columnViewportPosition(1) + 5, g.rowViewportPosition(55) + 5);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, cell, g.viewport()->mapToGlobal(cell), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g.viewport(), &e);
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(g.MouseRow(), 55);
    EXPECT_EQ(g.Row(), 55);
    EXPECT_EQ(g.Col(), 1);

    // Moving to a row scrolled under the captions brings it back into view.
    g.setFocus();
    g.SetRow(50);
    g.SetCol(1);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&g, &up);
    EXPECT_EQ(g.Row(), 49);
    EXPECT_EQ(g.TopRow(), 49);
}

// The caption band as it shows: scrolled down or across, the fixed row is
// painted over the rows beneath exactly as the list itself paints it
// unscrolled (its own surface, grabbed without what lies over it).
TEST_F(GridTest, CaptionRowsPaintAsTheListDoes) {
    QWidget top;
    Grid* g = ShownList(top, 100);
    g->SetLastColFits(false);
    g->SetColWidth(1, 4000);   // wider than the window: the list scrolls across
    g->SetTextMatrix(0, 1, "Nombre del artículo");
    QApplication::processEvents();
    const int band = g->rowHeight(0);
    const QSize size(g->viewport()->width(), band);
    const auto shown = [&] {
        QApplication::processEvents();
        return g->grab(QRect(g->viewport()->pos(), size)).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto listOwn = [&] {
        QApplication::processEvents();
        return g->viewport()->grab(QRect(QPoint(0, 0), size)).toImage().convertToFormat(QImage::Format_RGB32);
    };
    g->SetTopRow(1);
    const QImage unscrolled = listOwn();
    // Text, lines and the caption's face: not one plain colour.
    QSet<QRgb> colours;
    for (int x = 0; x < unscrolled.width(); ++x)
        for (int y = 0; y < unscrolled.height(); ++y) colours.insert(unscrolled.pixel(x, y));
    EXPECT_GT(colours.size(), 3);

    g->SetTopRow(60);
    ASSERT_EQ(g->TopRow(), 60);
    EXPECT_EQ(shown(), unscrolled);

    g->horizontalScrollBar()->setValue(40);
    const QImage across = shown();
    EXPECT_NE(across, unscrolled);
    g->SetTopRow(1);
    EXPECT_EQ(listOwn(), across);

    // A caption cell changed or a column resized shows at once over a scrolled list.
    g->SetTopRow(60);
    g->SetTextMatrix(0, 2, "PVP");
    g->SetColWidth(0, 300);
    g->horizontalScrollBar()->setValue(0);
    const QImage changed = shown();
    EXPECT_NE(changed, unscrolled);
    g->SetTopRow(1);
    EXPECT_EQ(listOwn(), changed);
}

TEST_F(GridTest, KeysAreReported) {
    Grid g;
    FillList(g, 3);
    QList<int> typed;
    QObject::connect(&g, &Grid::KeyPress, [&](int ascii) { typed << ascii; });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    for (QKeyEvent* e : {&enter, &letter, &escape}) QApplication::sendEvent(&g, e);
    EXPECT_EQ(typed, (QList<int>{13, 'a', 27}));
}

TEST(VbColorTest, ColourValuesAreBlueGreenRed) {
    struct Case { int bgr; QColor colour; };
    const Case cases[] = {
        {0x80FFFF, QColor(0xFF, 0xFF, 0x80)},
        {0x0000FF, QColor(0xFF, 0, 0)},
        {0xFF0000, QColor(0, 0, 0xFF)},
        {0xC0C0C0, QColor(0xC0, 0xC0, 0xC0)},
        {0xFFFFFF, QColor(0xFF, 0xFF, 0xFF)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VbColor(c.bgr), c.colour) << std::hex << c.bgr;
        EXPECT_EQ(ToVbColor(c.colour), c.bgr);
    }
    // System colours come from the palette.
    EXPECT_EQ(VbColor(static_cast<int>(0x8000000F)), QGuiApplication::palette().color(QPalette::Button));
}

}  // namespace
