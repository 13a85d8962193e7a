// The line-action chooser and the long-concept editor.
#include "common/Basico_Vencimientos.h"
#include "data/BaseAno.h"
#include "documents/Basico_Documento.h"
#include "settings/MonedaActiva.h"
#include "documents/EditorFixture.h"
#include "documents/frmGestLinea.h"
#include "documents/frmLCon.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "support/TestEnv.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>
#include <QComboBox>
#include <QTest>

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

// A click on a line of the document opens "Gestión de líneas" with the focus
// on its first button, "Modificarla": Enter or Space takes the line back
// into the entry row and no single key deletes it; deleting takes a choice
// of "Borrarla" (Tab, then Enter).
class LineChooserKeysTest : public EditorFixture {
protected:
    LineChooserKeysTest() : EditorFixture("Filtro", 10) {}
    void SetUp() override {
        EditorFixture::SetUp();
        FrmUniversal::Elige_Accion_Linea = nullptr;   // the real window asks
    }
};

TEST_F(LineChooserKeysTest, NoSingleKeyDeletesTheClickedLine) {
    struct Caso {
        const char* what;
        QList<int> keys;
        int rows;          // grid rows after the keys (two lines and the entry row before)
        const char* code;  // the entry row's code afterwards
    };
    const Caso casos[] = {
        {"Enter", {Qt::Key_Return}, 3, "00001"},
        {"Space", {Qt::Key_Space}, 3, "00001"},
        {"Tab to Borrarla, then Enter", {Qt::Key_Tab, Qt::Key_Return}, 2, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        W().Close();
        Activa();
        QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F9);
        ASSERT_TRUE(W().IsLoaded());
        for (int i = 0; i < 2; ++i) {
            C<QComboBox>("cmbCodigo")->setFocus();
            Type("00001");
            for (int k = 0; k < 5; ++k) Press(Qt::Key_Return);
        }
        ui::Grid* g = W().Grid();
        ASSERT_EQ(g->Rows(), 3);
        QString enfocado;
        ui::Dialogs::QueueModal([&](ui::Form& f) {
            ASSERT_EQ(f.Caption(), "Gestión de líneas");
            // Keys go to the window's focus, as the desktop sends them once
            // the window is in front.
            QWidget* foco = f.Frame()->focusWidget();
            enfocado = foco ? foco->objectName() : QString();
            for (int key : c.keys) {
                ASSERT_TRUE(f.IsLoaded()) << "closed before its keys were spent";
                QTest::keyClick(f.Frame()->focusWidget(), Qt::Key(key));
            }
        });
        QApplication::processEvents();
        const QRect celda = g->visualRect(g->model()->index(0, 2));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celda.center());
        QApplication::processEvents();
        EXPECT_TRUE(ui::Dialogs::ScriptConsumed()) << "the window opened";
        EXPECT_EQ(enfocado, "cmdAccion2") << "the focus starts on Modificarla";
        EXPECT_FALSE(frmGestLinea().IsLoaded() && frmGestLinea().IsVisible());
        EXPECT_EQ(g->Rows(), c.rows);
        EXPECT_EQ(C<QComboBox>("cmbCodigo")->currentText(), c.code);
    }
}
