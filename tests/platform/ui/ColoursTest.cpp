#include "support/TestEnv.h"

#include "platform/ui/Combo.h"
#include "platform/ui/VbColor.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

namespace {

using ColoursTest = TestEnv;

TEST_F(ColoursTest, WindowsColoursReadAndWrittenAsIntegers) {
    EXPECT_EQ(ui::VbColor(0xFFC0C0), QColor(0xC0, 0xC0, 0xFF));   // red in the low byte
    EXPECT_EQ(ui::ToVbColor(QColor(0xC0, 0xC0, 0xFF)), 0xFFC0C0);
    EXPECT_EQ(ui::VbColor(int(0x8000000F)), QApplication::palette().color(QPalette::Button));
}

// A window's own background shows around and behind its plain controls;
// the controls keep their own colours (a panel its usual face, a box or a
// typed-in list the colour given to it, as the focus colouring does).
TEST_F(ColoursTest, OwnBackgroundPaintsTheWindowNotItsControls) {
    QWidget window;
    window.resize(200, 120);
    auto* label = new QLabel(QStringLiteral("Texto"), &window);
    label->setGeometry(10, 10, 80, 20);
    auto* panel = new QFrame(&window);
    panel->setAutoFillBackground(true);
    panel->setGeometry(100, 10, 80, 40);
    auto* box = new QLineEdit(&window);
    box->setGeometry(10, 60, 120, 24);
    QPalette lit = box->palette();
    lit.setColor(QPalette::Base, QColor(255, 255, 128));
    box->setPalette(lit);
    auto* list = new QComboBox(&window);
    ui::HazEditable(list);
    list->setGeometry(10, 90, 120, 24);
    const QColor lilac(0xC0, 0xC0, 0xFF);
    ui::OwnBackground(&window, lilac);
    window.show();
    QApplication::processEvents();

    const QImage shown = window.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(195, 115)), lilac);   // the window itself
    EXPECT_EQ(QColor(shown.pixel(85, 25)), lilac);     // behind the label, past its text
    EXPECT_EQ(QColor(shown.pixel(140, 30)), QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(QColor(shown.pixel(100, 72)), QColor(255, 255, 128));

    // Coloured once on screen, as the focus colouring does.
    QPalette listLit = list->palette();
    listLit.setColor(QPalette::Base, QColor(255, 255, 128));
    list->setPalette(listLit);
    QApplication::processEvents();
    EXPECT_EQ(QColor(window.grab().toImage().pixel(60, 102)), QColor(255, 255, 128));
}

}  // namespace
