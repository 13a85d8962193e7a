// The menu bar of the classic design driven with a real pointer on a
// desktop: every submenu, at every level, opens beside its item, and the
// pointer moved straight from the item into it finds it still open (a
// submenu opened far from its item closes as the pointer crosses the menus
// on the way).
//
// Runs only on a display with a window manager (test_shell_escritorio starts
// Xvfb and openbox for it); elsewhere it is skipped.
#include "ArranqueFixture.h"
#include "support/Vigia.h"

#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <functional>

using namespace ui;

namespace {

void Puntero(const QPoint& p) {
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
}

// The pointer slid from one point to another in small steps, as a hand
// moves it.
void Desliza(const QPoint& desde, const QPoint& hasta) {
    constexpr int kPasos = 8;
    for (int i = 1; i <= kPasos; ++i) {
        Puntero(desde + (hasta - desde) * i / kPasos);
        QTest::qWait(15);
    }
}

QString Visible(QString t) { return t.remove(QLatin1Char('&')); }

}  // namespace

class SubmenusRaton : public Arranque {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs a desktop: test_shell_escritorio runs it under Xvfb and openbox";
        Vigia::Paso("the test", 50);
        Arranque::SetUp();
        ASSERT_TRUE(files::WriteLines(PathOf("conf_diseno.ini"), {" 0 "}));
        MDIPrinc().Muestra();
        QWidget* main = MDIPrinc().MainWindow();
        main->show();
        QTest::qWait(200);
        Dialogs::SetScripted(false);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
    void TearDown() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
        Dialogs::SetScripted(true);
        Arranque::TearDown();
        Vigia::Fin();
    }
};

TEST_F(SubmenusRaton, ThePointerGoesStraightFromEachItemIntoItsSubmenu) {
    ASSERT_FALSE(MDIPrinc().Diseno_Moderno());
    QMenuBar* barra = MDIPrinc().MainWindow()->menuBar();
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList defectos;
    int abiertos = 0;
    // Hovers every item of `menu` that opens a submenu, slides into it and
    // goes on inside it; back on the item afterwards, for the next one.
    std::function<void(QMenu*, const QString&)> recorre = [&](QMenu* menu, const QString& camino) {
        for (QAction* a : menu->actions()) {
            QMenu* sub = a->menu();
            if (!sub || !a->isVisible() || !a->isEnabled()) continue;
            const QString donde = camino + " > " + Visible(a->text());
            const QRect item(menu->mapToGlobal(menu->actionGeometry(a).topLeft()), menu->actionGeometry(a).size());
            Puntero(item.center());
            if (!QTest::qWaitFor([&] { return sub->isVisible(); }, 2000)) {
                defectos << donde + ": does not open under the pointer";
                continue;
            }
            QTest::qWait(50);
            const QRect g = sub->geometry();
            const bool derecha = std::abs(g.left() - (menu->geometry().right() + 1)) <= 4;
            const bool izquierda = std::abs(g.right() + 1 - menu->geometry().left()) <= 4;
            if (!derecha && !izquierda)
                defectos << QString("%1: opens at x %2 to %3, its menu at %4 to %5")
                                .arg(donde).arg(g.left()).arg(g.right()).arg(menu->geometry().left())
                                .arg(menu->geometry().right());
            if (derecha && !izquierda && g.right() > pantalla.right())
                defectos << donde + ": opens on the right past the screen";
            if (item.center().y() < g.top() || item.center().y() > g.bottom())
                defectos << QString("%1: opens at y %2 to %3, its item at %4").arg(donde).arg(g.top()).arg(g.bottom())
                                .arg(item.center().y());
            // Straight across, at the item's height, into the submenu.
            const QPoint dentro(derecha ? g.left() + 12 : g.right() - 12, item.center().y());
            Desliza(item.center(), dentro);
            QTest::qWait(400);   // longer than the delay a menu waits before it closes a submenu
            if (!sub->isVisible()) {
                defectos << donde + ": closes as the pointer goes into it";
                continue;
            }
            ++abiertos;
            if (const QString carpeta = qEnvironmentVariable("GARVENDO_CAPTURAS"); !carpeta.isEmpty())
                QGuiApplication::primaryScreen()->grabWindow(0).save(
                    QString("%1/submenu_%2.png").arg(carpeta).arg(abiertos, 2, 10, QChar('0')));
            recorre(sub, donde);
            Puntero(item.center());
            QTest::qWait(50);
        }
    };
    for (QAction* a : barra->actions()) {
        QMenu* menu = a->menu();
        if (!menu || !a->isVisible()) continue;
        const QRect titulo(barra->mapToGlobal(barra->actionGeometry(a).topLeft()), barra->actionGeometry(a).size());
        Puntero(titulo.center());
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        if (!QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) {
            defectos << Visible(a->text()) + ": does not open on a click";
            continue;
        }
        recorre(menu, Visible(a->text()));
        for (int i = 0; i < 5 && menu->isVisible(); ++i) {
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
            QTest::qWait(100);
        }
        QTest::qWait(50);
    }
    EXPECT_GT(abiertos, 5) << "the menu bar's submenus were reached";
    EXPECT_TRUE(defectos.isEmpty()) << defectos.join("\n").toStdString();
}
