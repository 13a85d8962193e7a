// The series window opened from its menu item and worked with the keyboard
// alone: the name typed, Tab to "Guardar" and Enter stores it in the list;
// Enter on "Aceptar" stores the list, Enter on "Salir" leaves without
// storing.
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "data/Instalacion.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "settings/frmSeries.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {

// Focus can only be followed in an active window, so the fixture prepares the sales database and
// waits for the main window to be active before the test begins. The test runs a table of cases,
// each pairing a closing button with one of the two Enter keys, sends keys to whichever control
// has the focus, and then reads the Series table back. The cases share one database and one series
// window, so each has to start with the table empty and end with the window unloaded.
class EnterOnButtons : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        Basico::Reinicia_Sesion();
        ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "España"}));
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        Basico::Perfil_Actual.clear();
        MDIPrinc().Muestra();
        // Boxes recorded during start-up are dropped here, so the later check that none was shown
        // covers the test's own steps only.
        ui::Dialogs::ClearShown();
        MDIPrinc().MainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(MDIPrinc().MainWindow()));
    }
    void TearDown() override {
        frmSeries().Close();
        CierraPrincipal();
        TestEnv::TearDown();
    }
    // Reads the table through its own connection, so the result is what was stored and not what
    // the window's list shows. A recordset that does not open gives an empty list.
    QStringList Guardadas() {
        QStringList out;
        db::Database base = db::Database::Open(PathOf("Ventas.mdb"));
        db::Recordset rs = base.OpenRecordset("SELECT Serie FROM Series WHERE Serie IS NOT NULL ORDER BY Serie");
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) out << rs.Field("Serie").toString();
        base.Close();
        return out;
    }
    // Types into the control that holds the focus, as the keyboard does.
    static void Teclea(int key) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr) << "no control holds the focus";
        QTest::keyClick(w, Qt::Key(key));
    }
};

TEST_F(EnterOnButtons, TheSeriesWindowIsFinishedWithTheKeyboard) {
    struct Caso {
        const char* boton;   // where Enter ends the window
        int tecla;
        QStringList guardadas;
    } casos[] = {
        {"cmdOk", Qt::Key_Return, {"A2", "B7"}},
        {"cmdOk", Qt::Key_Enter, {"A2", "B7"}},
        {"command7", Qt::Key_Return, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.boton) + " " + std::to_string(c.tecla));
        {
            db::Database base = db::Database::Open(PathOf("Ventas.mdb"));
            // Without this the rows A2 and B7 stored by one case would still be there for the
            // command7 case, which expects none.
            ASSERT_TRUE(base.Execute("DELETE FROM Series"));
            base.Close();
        }
        QAction* item = MDIPrinc().MainWindow()->findChild<QAction*>("mnuserie");
        ASSERT_NE(item, nullptr);
        item->trigger();
        ASSERT_TRUE(frmSeries().IsVisible());
        ASSERT_NE(qobject_cast<QMdiSubWindow*>(frmSeries().Frame()), nullptr) << "a window inside the main one";
        frmSeries().SetFocus();
        auto* serie = frmSeries().Ctl<QLineEdit>("txtSerie");
        serie->setFocus();
        // Typed in reverse order, so the expected A2, B7 also shows that the list is sorted. The
        // box must be empty again after each name, or the second entry would read B7A2.
        for (const char* nombre : {"B7", "A2"}) {
            ASSERT_EQ(QApplication::focusWidget(), serie);
            QTest::keyClicks(serie, nombre);
            Teclea(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), frmSeries().Ctl("Picture3")) << "Tab does not reach Guardar";
            Teclea(c.tecla);
            serie->setFocus();
        }
        QStringList lista;
        for (int i = 0; i < frmSeries().Ctl<QListWidget>("lstSeries")->count(); ++i)
            lista << frmSeries().Ctl<QListWidget>("lstSeries")->item(i)->text();
        EXPECT_EQ(lista, QStringList({"A2", "B7"})) << "Enter on Guardar stores nothing in the list";
        EXPECT_TRUE(ui::Dialogs::Shown().isEmpty()) << ui::Dialogs::LastPrompt().toStdString();
        frmSeries().Ctl(c.boton)->setFocus();
        Teclea(c.tecla);
        EXPECT_FALSE(frmSeries().IsLoaded()) << "Enter on the button left the window open";
        EXPECT_EQ(Guardadas(), c.guardadas);
        // The expectations above do not stop the loop, so a window left open is closed before the
        // next case triggers the menu item.
        if (frmSeries().IsLoaded()) frmSeries().Close();
    }
}

}  // namespace
