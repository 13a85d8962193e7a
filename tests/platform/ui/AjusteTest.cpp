// The window fit: a window grows to hold its visible controls whatever its
// size says, a window larger than the screen opens at the screen's size and
// scrolls, a centred window stays centred as it grows, and every window
// speaks in the one dialog font while a control's own font stays.
#include "support/TestEnv.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Host.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

namespace {

// A record window whose size, as its layout gives it, is short of its
// bottom buttons; a hidden box lies far beyond them.
class FrmCorta : public ui::Form {
public:
    FrmCorta() : ui::Form("frmCorta", true) {}
    bool interior = false;

protected:
    void Build(QWidget* top) override {
        auto* nombre = new QLabel("Nombre:", top);
        nombre->setObjectName("lblNombre");
        nombre->setGeometry(8, 8, 60, 16);
        auto* ok = new QPushButton("Aceptar", top);
        ok->setObjectName("cmdAceptar");
        ok->setGeometry(8, 150, 80, 24);
        auto* salir = new QPushButton("Salir", top);
        salir->setObjectName("cmdSalir");
        salir->setGeometry(260, 150, 80, 24);
        auto* oculta = new QPushButton("Oculta", top);
        oculta->setObjectName("cmdOculto");
        oculta->setGeometry(900, 900, 80, 24);
        oculta->hide();
        if (interior) SetClientSize(3000, 1500);
        else SetSize(3000, 1500);
    }
};
GARVENDO_FORM(FrmCorta, frmCorta)
GARVENDO_FORM_IMPL(FrmCorta, frmCorta)

// A dialog with a control beyond the screen of the tests (800 px wide),
// centred by the window itself.
class FrmEnorme : public ui::Form {
public:
    FrmEnorme() : ui::Form("frmEnorme", false) {}
    int pulsado = 0;

protected:
    void Build(QWidget* top) override {
        auto* lejos = new QPushButton("Lejos", top);
        lejos->setObjectName("cmdLejos");
        lejos->setGeometry(760, 650, 80, 24);
        QObject::connect(lejos, &QPushButton::clicked, top, [this] { ++pulsado; });
        auto* letra = new QLabel("Grande", top);
        letra->setObjectName("lblGrande");
        letra->setFont(QFont("Verdana", 12));
        letra->setGeometry(8, 8, 100, 24);
        SetSize(6000, 4500);
    }
    void Load() override { CentreInMain(); }
};
GARVENDO_FORM(FrmEnorme, frmEnorme)
GARVENDO_FORM_IMPL(FrmEnorme, frmEnorme)

// A dialog a little short of its controls, centred by the window itself.
class FrmCentrada : public ui::Form {
public:
    FrmCentrada() : ui::Form("frmCentrada", false) {}

protected:
    void Build(QWidget* top) override {
        auto* ok = new QPushButton("Aceptar", top);
        ok->setObjectName("cmdAceptar");
        ok->setGeometry(12, 300, 80, 24);
        SetClientSize(3000, 1500);
    }
    void Load() override { CentreInMain(); }
};
GARVENDO_FORM(FrmCentrada, frmCentrada)
GARVENDO_FORM_IMPL(FrmCentrada, frmCentrada)

class Ajuste : public TestEnv {
protected:
    void TearDown() override {
        for (ui::Form* f : {static_cast<ui::Form*>(&frmCorta()), static_cast<ui::Form*>(&frmEnorme()),
                            static_cast<ui::Form*>(&frmCentrada())})
            f->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestEnv::TearDown();
    }
};

TEST_F(Ajuste, AWindowGrowsToHoldItsVisibleControlsWhateverItsSizeMeans) {
    for (bool interior : {false, true}) {
        SCOPED_TRACE(interior ? "client size" : "outer size");
        frmCorta().interior = interior;
        frmCorta().Show();
        QWidget* body = frmCorta().Widget();
        ASSERT_NE(body, nullptr);
        // The buttons and the margin of 8 px they leave on the left and top,
        // again on the right and bottom; the hidden box does not count.
        EXPECT_GE(body->width(), 340 + 8);
        EXPECT_GE(body->height(), 174 + 8);
        EXPECT_LT(body->width(), 900);
        EXPECT_LT(body->height(), 900);
        for (const char* name : {"cmdAceptar", "cmdSalir"}) {
            auto* b = frmCorta().Ctl<QPushButton>(name);
            EXPECT_TRUE(body->rect().contains(b->geometry())) << name;
        }
        auto* sub = qobject_cast<QMdiSubWindow*>(frmCorta().Frame());
        if (sub) EXPECT_TRUE(sub->geometry().contains(body->mapTo(sub, QPoint(body->width() - 1, body->height() - 1))));
        frmCorta().Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Ajuste, AWindowLargerThanTheScreenOpensAtItsSizeAndScrolls) {
    frmEnorme().Show();
    QWidget* frame = frmEnorme().Frame();
    ASSERT_NE(frame, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frame->frameGeometry())) << frame->frameGeometry().width() << "x"
                                                          << frame->frameGeometry().height();
    auto* scroll = frame->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The controls are the window's still: found by name, working, whole.
    auto* lejos = frmEnorme().Ctl<QPushButton>("cmdLejos");
    ASSERT_NE(lejos, nullptr);
    EXPECT_TRUE(scroll->widget()->isAncestorOf(lejos));
    EXPECT_GE(scroll->widget()->width(), 840);
    EXPECT_GE(scroll->widget()->height(), 674);
    lejos->click();
    EXPECT_EQ(frmEnorme().pulsado, 1);
    // The window stays centred on the screen.
    if (ui::MainForm() && ui::MainForm()->IsVisible()) return;   // then in the main window
    EXPECT_NEAR(frame->frameGeometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(frame->frameGeometry().center().y(), screen.center().y(), 2);
}

TEST_F(Ajuste, ACentredWindowIsCentredAgainAfterGrowing) {
    frmCentrada().Show();
    QWidget* frame = frmCentrada().Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_GE(frame->height(), 324 + 12);
    if (ui::MainForm() && ui::MainForm()->IsVisible()) return;   // centred in the main window then
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_NEAR(frame->frameGeometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(frame->frameGeometry().center().y(), screen.center().y(), 2);
}

TEST_F(Ajuste, WindowsSpeakInTheDialogFontAndAControlKeepsItsOwn) {
    frmEnorme().Widget();
    if (!QFontDatabase::hasFamily("Liberation Sans")) GTEST_SKIP() << "Liberation Sans is not installed";
    EXPECT_EQ(QApplication::font().family(), "Liberation Sans");
    EXPECT_EQ(QApplication::font().pointSize(), 8);
    EXPECT_EQ(frmEnorme().Ctl<QPushButton>("cmdLejos")->font().family(), "Liberation Sans");
    EXPECT_EQ(frmEnorme().Ctl<QLabel>("lblGrande")->font().pointSize(), 12);
    // A font of the desktop the system lacks is drawn in the dialog font.
    if (!QFontDatabase::hasFamily("Tahoma")) EXPECT_EQ(QFontInfo(QFont("Tahoma", 8)).family(), "Liberation Sans");
}

}  // namespace
