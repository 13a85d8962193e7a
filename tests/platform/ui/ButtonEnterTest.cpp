// Enter on a focused button presses it, as the space bar does, in every
// window that gives Enter no use of its own; and a window that a key opened
// never hears the rest of that key's hold.
#include "support/TestEnv.h"

#include "platform/ui/Form.h"
#include "shell/MDIPrinc.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

namespace {

// A window inside the main window with a box and two buttons. What it does
// with Enter itself is set per case.
class FrmBotones : public ui::Form {
public:
    FrmBotones() : ui::Form("frmBotones", true) {}
    enum Enter { Ninguno, AlPulsar, AlSoltar } enter = Ninguno;
    int guardadas = 0, aceptadas = 0, propias = 0;

protected:
    void Build(QWidget* top) override {
        SetCaption("Botones");
        auto* txt = new QLineEdit(top);
        txt->setObjectName("txtSerie");
        auto* guardar = new QPushButton("Guardar", top);
        guardar->setObjectName("cmdGuardar");
        guardar->move(0, 30);
        auto* ok = new QPushButton("Aceptar", top);
        ok->setObjectName("cmdOk");
        ok->move(0, 60);
        QObject::connect(guardar, &QPushButton::clicked, top, [this] { ++guardadas; });
        QObject::connect(ok, &QPushButton::clicked, top, [this] { ++aceptadas; });
        SetSize(4500, 3000);
    }
    bool KeyPress(int key, Qt::KeyboardModifiers) override {
        ArmKey(key);
        const bool enterKey = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enterKey && enter == AlPulsar) {
            ++propias;
            return true;
        }
        return key == Qt::Key_Escape;
    }
    bool KeyUp(int key, Qt::KeyboardModifiers) override {
        if (enter == AlSoltar) return AcceptCancelOnRelease(key, [this] { ++propias; }, true);
        return AcceptCancelOnRelease(key, {}, false);
    }
};
GARVENDO_FORM(FrmBotones, frmBotones)
GARVENDO_FORM_IMPL(FrmBotones, frmBotones)

// A second window, opened by a button of the first one.
class FrmAbierta : public ui::Form {
public:
    FrmAbierta() : ui::Form("frmAbierta", true) {}
    int enters = 0;

protected:
    void Build(QWidget* top) override {
        SetCaption("Abierta");
        auto* ok = new QPushButton("Aceptar", top);
        ok->setObjectName("cmdOk");
        QObject::connect(ok, &QPushButton::clicked, top, [this] { ++enters; });
        SetSize(3000, 2000);
    }
};
GARVENDO_FORM(FrmAbierta, frmAbierta)
GARVENDO_FORM_IMPL(FrmAbierta, frmAbierta)

class ButtonEnter : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        main_ = MDIPrinc().MainWindow();
        main_->show();
        main_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    }
    void TearDown() override {
        frmAbierta().Close();
        frmBotones().Close();
        main_->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestEnv::TearDown();
    }
    // One key event as the keyboard sends it, at its moment.
    static void Envia(QWidget* w, QEvent::Type type, int key, bool repeat, quint64 moment) {
        QKeyEvent e(type, key, Qt::NoModifier, key == Qt::Key_Return ? "\r" : "", repeat);
        e.setTimestamp(moment);
        QApplication::sendEvent(w, &e);
    }
    QMainWindow* main_ = nullptr;
};

TEST_F(ButtonEnter, EnterOnAFocusedButtonPressesItUnlessTheWindowUsesEnter) {
    struct Caso {
        const char* what;
        FrmBotones::Enter enter;
        const char* foco;
        int key;
        int guardadas, aceptadas, propias;
    } casos[] = {
        {"Enter on Guardar presses it", FrmBotones::Ninguno, "cmdGuardar", Qt::Key_Return, 1, 0, 0},
        {"the keypad's Enter on Aceptar", FrmBotones::Ninguno, "cmdOk", Qt::Key_Enter, 0, 1, 0},
        {"the space bar, as before", FrmBotones::Ninguno, "cmdOk", Qt::Key_Space, 0, 1, 0},
        {"Enter in a box presses nothing", FrmBotones::Ninguno, "txtSerie", Qt::Key_Return, 0, 0, 0},
        {"the window takes Enter's press", FrmBotones::AlPulsar, "cmdGuardar", Qt::Key_Return, 0, 0, 1},
        {"the window accepts at Enter's release", FrmBotones::AlSoltar, "cmdGuardar", Qt::Key_Return, 0, 0, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        frmBotones().Close();
        frmBotones().enter = c.enter;
        frmBotones().guardadas = frmBotones().aceptadas = frmBotones().propias = 0;
        frmBotones().Show();
        QWidget* foco = frmBotones().Ctl(c.foco);
        foco->setFocus();
        QTest::keyClick(foco, Qt::Key(c.key));
        EXPECT_EQ(frmBotones().guardadas, c.guardadas);
        EXPECT_EQ(frmBotones().aceptadas, c.aceptadas);
        EXPECT_EQ(frmBotones().propias, c.propias);
        EXPECT_FALSE(frmBotones().Ctl<QPushButton>("cmdGuardar")->isDown()) << "a button left pressed";
    }
}

TEST_F(ButtonEnter, AHeldEnterPressesTheButtonOnce) {
    frmBotones().enter = FrmBotones::Ninguno;
    frmBotones().guardadas = 0;
    frmBotones().Show();
    auto* guardar = frmBotones().Ctl<QPushButton>("cmdGuardar");
    guardar->setFocus();
    // The press, then the server's repeats as a release and a press at one
    // moment (not marked as repeats), then the release.
    quint64 t = 5000;
    Envia(guardar, QEvent::KeyPress, Qt::Key_Return, false, t);
    for (int i = 0; i < 8; ++i) {
        t += 40;
        Envia(guardar, QEvent::KeyRelease, Qt::Key_Return, false, t);
        Envia(guardar, QEvent::KeyPress, Qt::Key_Return, false, t);
    }
    Envia(guardar, QEvent::KeyRelease, Qt::Key_Return, false, t + 7);
    EXPECT_EQ(frmBotones().guardadas, 1);
    // A new press is a new click.
    QTest::keyClick(guardar, Qt::Key_Return);
    EXPECT_EQ(frmBotones().guardadas, 2);
}

// A key whose press opens a window: the rest of its hold (repeats and the
// release) lands in the new window and is dropped there; once released,
// the same key acts in the new window again.
TEST_F(ButtonEnter, TheHoldOfAKeyThatOpenedAWindowIsDroppedThere) {
    frmBotones().Show();
    frmAbierta().enters = 0;
    auto* box = frmBotones().Ctl<QLineEdit>("txtSerie");
    QObject::connect(box, &QLineEdit::returnPressed, box, [] {
        frmAbierta().Show();
        frmAbierta().Ctl("cmdOk")->setFocus();
    });
    box->setFocus();
    for (bool marcadas : {true, false}) {
        SCOPED_TRACE(marcadas ? "repeats marked" : "repeats unmarked");
        frmAbierta().Close();
        frmAbierta().enters = 0;
        quint64 t = marcadas ? 10000 : 20000;
        Envia(box, QEvent::KeyPress, Qt::Key_Return, false, t);
        ASSERT_TRUE(frmAbierta().IsVisible()) << "Enter opened no window";
        QWidget* ok = frmAbierta().Ctl("cmdOk");
        for (int i = 0; i < 8; ++i) {
            t += 40;
            Envia(ok, QEvent::KeyRelease, Qt::Key_Return, marcadas, t);
            Envia(ok, QEvent::KeyPress, Qt::Key_Return, marcadas, t);
        }
        Envia(ok, QEvent::KeyRelease, Qt::Key_Return, false, t + 7);
        EXPECT_EQ(frmAbierta().enters, 0) << "the hold that opened the window pressed its button";
        Envia(ok, QEvent::KeyPress, Qt::Key_Return, false, t + 300);
        Envia(ok, QEvent::KeyRelease, Qt::Key_Return, false, t + 380);
        EXPECT_EQ(frmAbierta().enters, 1) << "a fresh Enter is heard";
        frmBotones().SetFocus();
        box->setFocus();
    }
}

}  // namespace
