// The line-action chooser and the long-concept editor.
#include "documents/frmGestLinea.h"
#include "documents/frmLCon.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "support/TestEnv.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>

class LineActionsTest : public TestEnv {};

TEST_F(LineActionsTest, ChooserOffersUpAndDownOnlyWhereTheyFitAndReturnsTheButton) {
    ui::Grid grid;
    struct Case {
        int rows;      // with the final empty row
        int row;
        bool up, down;
    };
    const Case cases[] = {{4, 0, false, true}, {4, 1, true, true}, {4, 2, true, false}, {2, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        grid.SetRows(c.rows);
        grid.SetCols(3);
        grid.SetRow(c.row);
        bool up = false, down = false;
        ui::Dialogs::QueueModal([&](ui::Form& f) {
            up = f.Ctl<QPushButton>("cmdAccion3")->isEnabled();
            down = f.Ctl<QPushButton>("cmdAccion4")->isEnabled();
            f.Ctl<QPushButton>("cmdAccion7")->click();
        });
        EXPECT_EQ(frmGestLinea().Devuelve_Accion(grid), 7);
        EXPECT_EQ(up, c.up);
        EXPECT_EQ(down, c.down);
    }
    // Closed without a choice; the buttons stand top to bottom one even gap apart.
    QList<int> huecos;
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        const int orden[] = {2, 1, 3, 4, 5, 6, 7};
        for (int i = 1; i < 7; ++i) {
            auto* arriba = f.Ctl<QPushButton>(QString("cmdAccion%1").arg(orden[i - 1]));
            auto* abajo = f.Ctl<QPushButton>(QString("cmdAccion%1").arg(orden[i]));
            huecos << abajo->y() - (arriba->y() + arriba->height());
        }
        f.Close();
    });
    EXPECT_EQ(frmGestLinea().Devuelve_Accion(grid), -1);
    ASSERT_EQ(huecos.size(), 6);
    for (int hueco : huecos) {
        EXPECT_EQ(hueco, huecos.first());
        EXPECT_GT(hueco, 0);
    }
}

TEST_F(LineActionsTest, LongConceptAcceptsOnEnterWithoutALineBreakAndEscapeKeepsNothing) {
    const QString largo = QString(51, QChar('a'));
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        auto* t = f.Ctl<QPlainTextEdit>("Text1");
        EXPECT_EQ(t->toPlainText(), largo);
        EXPECT_EQ(t->textCursor().position(), 51) << "caret at the end";
        t->insertPlainText("b");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(t, &enter);
    });
    EXPECT_TRUE(frmLCon().Entrar(largo, 1));
    EXPECT_EQ(frmLCon().Texto_Aceptado, largo + "b");

    ui::Dialogs::QueueModal([](ui::Form& f) { f.Close(); });
    EXPECT_FALSE(frmLCon().Entrar(largo, 1));
}
