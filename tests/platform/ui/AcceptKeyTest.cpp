// F6 in a window that accepts with F6: whatever control holds the focus, the
// key stays in the window (its accept button, or nothing) and never runs the
// main window's menu item of the same key.
#include "support/TestEnv.h"

#include "platform/ui/Form.h"
#include "shell/MDIPrinc.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// A record window that leaves F6 to its controls, as a window does whose
// F6 accepts only in one box: its accept button says "Aceptar (F6)".
class FrmConF6 : public ui::Form {
public:
    FrmConF6() : ui::Form("frmConF6", true) {}
    QString rotulo = "Aceptar (F6)";
    bool boTomaF6AlSoltar = false;   // its own key handling acts on F6
    int aceptadas = 0, propias = 0;

protected:
    void Build(QWidget* top) override {
        SetCaption("Con F6");
        auto* txt = new QLineEdit(top);
        txt->setObjectName("txtImporte");
        auto* combo = new QComboBox(top);
        combo->setObjectName("cmbBanco");
        combo->setEditable(true);
        combo->move(0, 30);
        auto* nota = new QPlainTextEdit(top);
        nota->setObjectName("txtNota");
        nota->setGeometry(0, 60, 120, 40);
        auto* ok = new QPushButton(rotulo, top);
        ok->setObjectName("cmdOk");
        ok->setFocusPolicy(Qt::NoFocus);
        ok->move(0, 110);
        QObject::connect(ok, &QPushButton::clicked, top, [this] { ++aceptadas; });
        SetSize(4500, 3000);
    }
    bool KeyPress(int key, Qt::KeyboardModifiers) override {
        ArmKey(key);
        return false;
    }
    bool KeyUp(int key, Qt::KeyboardModifiers) override {
        if (key != Qt::Key_F6 || !boTomaF6AlSoltar || !ReleaseArmedKey(key)) return false;
        ++propias;
        return true;
    }
};
GARVENDO_FORM(FrmConF6, frmConF6)
GARVENDO_FORM_IMPL(FrmConF6, frmConF6)

class AcceptKeyTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        main_ = MDIPrinc().MainWindow();
        main_->show();
        main_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
        // The program's own F6 item steps aside: this test counts one of its own.
        for (QAction* a : main_->findChildren<QAction*>())
            if (a->shortcut() == QKeySequence(Qt::Key_F6)) {
                a->setShortcut(QKeySequence());
                apartados_ << a;
            }
        menu_ = new QAction(main_);
        menu_->setShortcut(QKeySequence(Qt::Key_F6));
        main_->addAction(menu_);
        QObject::connect(menu_, &QAction::triggered, main_, [this] { ++menus_; });
    }
    void TearDown() override {
        delete menu_;
        for (QAction* a : apartados_)
            if (a) a->setShortcut(QKeySequence(Qt::Key_F6));
        frmConF6().Close();
        main_->hide();   // as the other tests of the window layer find it
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestEnv::TearDown();
    }
    QMainWindow* main_ = nullptr;
    QAction* menu_ = nullptr;
    int menus_ = 0;
    QList<QPointer<QAction>> apartados_;
};

TEST_F(AcceptKeyTest, F6InAnyControlRunsTheWindowsAcceptAndNeverTheMenu) {
    struct Case {
        const char* what;
        QString rotulo;
        bool boton;     // the accept button shown
        bool propia;    // the window's own key handling acts on F6
        int aceptadas, propias, menus;
    } cases[] = {
        {"the caption says F6: the button is pressed", "Aceptar (F6)", true, false, 1, 0, 0},
        {"a picture button's two-line caption", "Aceptar\nF6", true, false, 1, 0, 0},
        {"the button hidden (the window busy): nothing", "Aceptar (F6)", false, false, 0, 0, 0},
        {"the window acts on F6 itself: once, no button", "Aceptar (F6)", true, true, 0, 1, 0},
        {"no F6 on the window: the menu item runs", "Aceptar", true, false, 0, 0, 1},
        {"F16 is not F6", "Aceptar (F16)", true, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        for (const char* name : {"txtImporte", "cmbBanco", "txtNota"}) {
            SCOPED_TRACE(std::string(c.what) + " in " + name);
            frmConF6().Close();
            frmConF6().rotulo = c.rotulo;
            frmConF6().boTomaF6AlSoltar = c.propia;
            frmConF6().aceptadas = frmConF6().propias = 0;
            menus_ = 0;
            frmConF6().Show();
            frmConF6().Ctl("cmdOk")->setVisible(c.boton);
            main_->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
            QWidget* box = frmConF6().Ctl(name);
            box->setFocus();
            QApplication::processEvents();
            QWidget* focused = QApplication::focusWidget();
            ASSERT_TRUE(focused == box || box->isAncestorOf(focused));
            QTest::keyClick(focused, Qt::Key_F6);
            EXPECT_EQ(frmConF6().aceptadas, c.aceptadas);
            EXPECT_EQ(frmConF6().propias, c.propias);
            EXPECT_EQ(menus_, c.menus);
        }
    }
}

TEST_F(AcceptKeyTest, TheReleaseOfAnF6PressedElsewhereAcceptsNothing) {
    // The press opened the window (a menu key of the main window); its
    // release reaches the new window's box and must not accept there.
    frmConF6().rotulo = "Aceptar (F6)";
    frmConF6().boTomaF6AlSoltar = false;
    frmConF6().aceptadas = 0;
    frmConF6().Show();
    QWidget* box = frmConF6().Ctl("txtImporte");
    box->setFocus();
    QTest::keyRelease(box, Qt::Key_F6);
    EXPECT_EQ(frmConF6().aceptadas, 0);
    // Shift+F6 is another key: the window leaves it alone.
    QTest::keyClick(box, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(frmConF6().aceptadas, 0);
}

}  // namespace
