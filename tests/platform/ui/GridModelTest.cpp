// The grid over a big list: rows filled whole, stripes and sorting on the
// model, and the work a window leaves for after its first paint.
#include "support/TestEnv.h"

#include "platform/ui/AfterPaint.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <algorithm>
#include <thread>

using namespace ui;

namespace {

using GridModelTest = TestEnv;

TEST_F(GridModelTest, FiftyThousandRowsFillStripeAndSortOnTheModel) {
    Grid g;
    g.SetCols(7);
    g.SetFixedCols(1);
    g.SetRows(1);
    g.SetTextMatrix(0, 1, "Nombre");
    const int n = 50000;
    QElapsedTimer t;
    t.start();
    g.SetRedraw(false);
    g.SetRows(1 + n);
    for (int r = 1; r <= n; ++r) {
        const int k = (r * 7919) % n;
        g.SetRowTexts(r, {QString("Cliente %1").arg(k, 5, 10, QChar('0')), "Calle", "Pueblo", "", "", QString::number(k)},
                      1, r % 2 == 0 ? 0xE0E0E0 : 0);
        g.SetRowData(r, k);
    }
    g.SetRedraw(true);
    g.SetCol(1);
    g.SetColSel(1);
    g.Sort(flexSortStringAscending);
    const qint64 ms = t.elapsed();

    ASSERT_EQ(g.Rows(), n + 1);
    EXPECT_EQ(g.TextMatrix(0, 1), "Nombre") << "the caption row stays";
    for (int r : {1, 2, 777, n}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g.TextMatrix(r, 1), QString("Cliente %1").arg(r - 1, 5, 10, QChar('0')));
        EXPECT_EQ(g.RowData(r), r - 1) << "the row's number goes with it";
        EXPECT_EQ(g.TextMatrix(r, 6), QString::number(r - 1));
        EXPECT_EQ(g.TextMatrix(r, 4), "") << "an empty text stays empty";
    }
    // The stripe went with its row: rows that were even keep the grey.
    int grey = 0;
    for (int r = 1; r <= n; ++r)
        if (g.item(r, 1)->background().style() != Qt::NoBrush) ++grey;
    EXPECT_EQ(grey, n / 2);
    int white = 1;
    while (g.item(white, 1)->background().style() != Qt::NoBrush) ++white;
    EXPECT_EQ(g.item(white, 4), nullptr) << "an empty cell of a white row keeps nothing";
    int striped = 1;
    while (g.item(striped, 1)->background().style() == Qt::NoBrush) ++striped;
    g.SetRow(striped);
    g.SetCol(1);
    EXPECT_EQ(g.CellBackColor(), 0xE0E0E0);
    EXPECT_LT(ms, Budget(3000)) << "well under half a second on a quiet machine";
    std::cout << "[ figure ] 50,000 rows of six cells filled, striped and sorted in " << ms << " ms\n";
}

TEST_F(GridModelTest, RowsMadeOnAnotherThreadAreHandedOverAsTheyWouldBeFilled) {
    // Each row made apart on a thread of its own, and the same row filled in place.
    struct Row {
        QStringList texts;
        int firstCol, color;
    };
    const std::vector<Row> rows = {{{"", "A1", "25300", "", "Simple"}, 1, 0x80C0FF},
                                   {{"B2", "", "x"}, 2, 0},
                                   {{"C3", "100", "7", "extra", "past", "the end"}, 1, 0x8080FF},
                                   {{}, 0, 0x8080FF},
                                   {{"D4"}, 0, 0}};
    GridFilas filas;
    std::thread([&] {
        for (const Row& r : rows) {
            QList<QStringView> views;
            for (const QString& t : r.texts) views << t;
            filas.Add(views, r.firstCol, r.color);
        }
    }).join();
    EXPECT_EQ(filas.Count(), int(rows.size()));

    Grid made, filled;
    for (Grid* g : {&made, &filled}) {
        g->SetCols(6);
        g->SetRows(2);
        g->SetTextMatrix(0, 1, "Matrícula");
        g->SetTextMatrix(1, 1, "antes");
    }
    made.AddRows(std::move(filas));
    EXPECT_EQ(filas.Count(), 0) << "handed over, not copied";
    filled.SetRows(2 + int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        QList<QStringView> views;
        for (const QString& t : rows[i].texts) views << t;
        filled.SetRowTextViews(2 + int(i), views, rows[i].firstCol, rows[i].color);
    }
    ASSERT_EQ(made.Rows(), filled.Rows());
    EXPECT_EQ(made.TextMatrix(1, 1), "antes") << "the rows go after those there";
    EXPECT_EQ(made.TextMatrix(4, 5), "past") << "cells within the columns kept";
    for (int r = 0; r < made.Rows(); ++r)
        for (int c = 0; c < 6; ++c) {
            SCOPED_TRACE(QString("row %1 col %2").arg(r).arg(c).toStdString());
            EXPECT_EQ(made.TextMatrix(r, c), filled.TextMatrix(r, c));
            made.SetRow(r), made.SetCol(c), filled.SetRow(r), filled.SetCol(c);
            EXPECT_EQ(made.CellBackColor(), filled.CellBackColor());
        }
    // Columns added later show no text left past the old last one.
    made.SetCols(8);
    EXPECT_EQ(made.TextMatrix(4, 6), "");
    // An empty set of rows changes nothing.
    made.AddRows(GridFilas());
    EXPECT_EQ(made.Rows(), filled.Rows());
}

// Rows filled whole share their memory; whatever happens to some of them
// (a cell changed, sorted, cut, the list filled again) leaves the texts of
// the others as they were.
TEST_F(GridModelTest, RowsFilledTogetherKeepTheirTextsWhateverBecomesOfTheOthers) {
    const int cols = 4;
    Grid g;
    g.SetCols(cols);
    g.SetFixedCols(0);
    g.SetRows(1);
    std::vector<QStringList> want{{"Código", "Nombre", "", "Notas"}};
    for (int c = 0; c < cols; ++c) g.SetTextMatrix(0, c, want[0][c]);
    // Row k's texts: short ones, an empty cell, now and then one of thousands of characters.
    const auto texts = [](int k, int round) {
        return QStringList{QString("%1-%2").arg(round).arg(k, 5, 10, QChar('0')), QString("Cliente %1 Núñez").arg(k),
                           k % 3 ? QString() : QString("Calle %1").arg(k),
                           k % 997 == 5 ? QString(5000, QChar(u'a' + k % 26)) : QString("n%1").arg(k * 31)};
    };
    const auto fill = [&](int from, int to, int round) {
        g.SetRows(to + 1);
        want.resize(size_t(to + 1));
        for (int r = from; r <= to; ++r) {
            const QStringList t = texts(r, round);
            g.SetRowTextViews(r, {t[0], t[1], t[2], t[3]}, 0, r % 2 ? 0xE0E0E0 : 0);
            want[size_t(r)] = t;
        }
    };
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(g.Rows(), int(want.size()));
        int wrong = 0;
        for (int r = 0; r < g.Rows(); ++r)
            for (int c = 0; c < cols; ++c)
                if (g.TextMatrix(r, c) != want[size_t(r)][c] && ++wrong <= 3)
                    ADD_FAILURE() << "row " << r << " col " << c << ": " << g.TextMatrix(r, c).left(40).toStdString();
        EXPECT_EQ(wrong, 0);
    };

    fill(1, 3000, 1);
    check("filled");
    // Cells changed one at a time, in rows here and there.
    for (int r : {1, 2, 1500, 2999, 3000}) {
        g.SetTextMatrix(r, 2, QString("cambiada %1").arg(r));
        want[size_t(r)][2] = QString("cambiada %1").arg(r);
    }
    g.SetTextMatrix(7, 3, QString());
    want[7][3] = QString();
    check("cells changed");
    // The last rows filled sorted first; the others cut; the list filled on.
    g.SetCol(0);
    g.SetColSel(0);
    g.Sort(flexSortStringDescending);
    std::sort(want.begin() + 1, want.end(), [](const QStringList& a, const QStringList& b) { return a[0] > b[0]; });
    check("sorted");
    g.SetRows(11);
    want.resize(11);
    fill(11, 2500, 2);
    check("cut and filled on");
    // Emptied and filled again, as a search does, with rows handed over whole after it.
    g.SetRows(1);
    want.resize(1);
    fill(1, 40, 3);
    GridFilas filas;
    for (int k = 0; k < 2000; ++k) {
        const QStringList t = texts(k, 4);
        filas.Add({t[0], t[1], t[2], t[3]});
        want.push_back(t);
    }
    g.AddRows(std::move(filas));
    g.RemoveItem(20);
    want.erase(want.begin() + 20);
    check("emptied, filled and handed rows");
}

TEST_F(GridModelTest, ShrinkingColumnsDropsTheirTextsAndLooks) {
    Grid g;
    g.SetCols(4);
    g.SetRows(3);
    g.SetTextMatrix(1, 3, "x");
    g.SetRow(1);
    g.SetCol(3);
    g.SetCellBackColor(0x00FF00);
    g.SetCols(3);
    g.SetCols(4);
    EXPECT_EQ(g.TextMatrix(1, 3), "");
    g.SetRow(1);
    g.SetCol(3);
    EXPECT_EQ(g.CellBackColor(), 0);
}

TEST_F(GridModelTest, WorkAfterTheFirstPaintRunsInOrderOnceAndGoesWithItsWindow) {
    QStringList ran;
    auto* w = new QMainWindow;
    w->resize(200, 100);
    AfterFirstPaint(w, [&] { ran << "impresoras"; });
    AfterFirstPaint(w, [&] {
        ran << "articulos";
        AfterFirstPaint(w, [&] { ran << "añadido"; });
    });
    AfterFirstPaint(w, [&] {
        // A window opened here lets events run: the work after this waits for it.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        ran << "kilometrajes";
    });
    AfterFirstPaint(w, [&] { ran << "alertas"; });
    QApplication::processEvents();
    EXPECT_TRUE(ran.isEmpty()) << "nothing before the window is painted";
    w->show();
    for (int i = 0; i < 50 && ran.size() < 5; ++i) {
        w->repaint();
        QApplication::processEvents();
    }
    EXPECT_EQ(ran, QStringList({"impresoras", "articulos", "kilometrajes", "alertas", "añadido"}));
    w->repaint();
    QApplication::processEvents();
    EXPECT_EQ(ran.size(), 5) << "each runs once";

    // A window closed before its first paint drops what waited for it.
    QStringList dropped;
    QPointer<QMainWindow> other = new QMainWindow;
    AfterFirstPaint(other, [&] { dropped << "x"; });
    delete other;
    QApplication::processEvents();
    EXPECT_TRUE(dropped.isEmpty());
    delete w;
}

}  // namespace
