/*
 * Drives the application's main window, reached through MDIPrinc(), with scripted dialog answers
 * and checks its menus, output list, start-up, exit and measurements. A test queues a reply with
 * Dialogs::QueueAnswer, triggers the action that asks, then reads what was asked from
 * Dialogs::Shown(). The window, the answer queue and the record of shown dialogs are shared state,
 * so a reply must be queued before its question, and the record is cleared where earlier dialogs
 * would blur a check. Files under PathOf() decide which start-up path runs.
 */
#include "support/TestEnv.h"

#include "platform/ui/Dialogs.h"
#include "platform/db/Database.h"
#include "settings/frmConfGral.h"
#include "shell/MDIPrinc.h"

#include <QAction>
#include <QDate>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QFile>
#include <QRegularExpression>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

using namespace ui;

namespace {

class MainWindowTest : public TestEnv {
protected:
    // Closing asks the exit question, so a yes is queued first. A test that has already ended the
    // program skips this, which leaves no unused answer in the queue.
    void TearDown() override {
        if (MDIPrinc().IsLoaded()) {
            Dialogs::QueueAnswer(vbYes);
            MDIPrinc().Close();
        }
        // Objects released with deleteLater() normally wait for an event loop. None runs here, so
        // their deletion is forced before the base class tears down the environment.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestEnv::TearDown();
    }

    // Finds the exit entry by object name, so its caption and mnemonic do not matter. Returns null
    // when there is no such entry.
    static QAction* Salir() {
        for (QAction* a : MDIPrinc().MainWindow()->menuBar()->actions())
            if (a->objectName() == "mnuSalir") return a;
        return nullptr;
    }
};

TEST_F(MainWindowTest, BareMainWindowOffersExitAndTheOutputList) {
    QMainWindow* w = MDIPrinc().MainWindow();
    EXPECT_EQ(MDIPrinc().Caption(), "Garvendo");
    EXPECT_EQ(w->windowTitle(), "Garvendo");
    ASSERT_NE(MDIPrinc().MdiArea(), nullptr);
    EXPECT_EQ(w->centralWidget()->findChild<QMdiArea*>(), MDIPrinc().MdiArea());

    // The document menus first, then the general files and the settings; "&Salir" last.
    const QList<QAction*> menus = w->menuBar()->actions();
    QStringList captions;
    for (QAction* a : menus) captions << a->text();
    // Fatal on failure, because menus[3] is indexed below. Entry i of captions is the text of
    // entry i of menus.
    ASSERT_GE(captions.size(), 6);
    EXPECT_EQ(captions.mid(0, 6), QStringList({"&Ventas y Reparaciones", "&Compras", "C&aja y bancos",
                                               "&Ficheros generales", "&Informes", "&Configuraciones"}));
    EXPECT_TRUE(captions.contains("&Configuraciones"));
    EXPECT_EQ(menus.back()->text(), "&Salir");
    // Exit has no submenu: choosing it in the bar triggers the action itself.
    EXPECT_EQ(menus.back()->menu(), nullptr);
    QAction* fichGen = menus[3];
    ASSERT_NE(fichGen->menu(), nullptr);
    QStringList submenus;
    for (QAction* a : fichGen->menu()->actions()) submenus << a->text();
    EXPECT_EQ(submenus, QStringList({"&Artículos y repuestos", "Clie&ntes", "&Proveedores", "&Vehículos",
                                     "&Vehículos de ocasión", "&Mantenimiento de flotas", "&Técnicos",
                                     "&Tipos de mano de obra"}));
    QAction* conf = menus[captions.indexOf("&Configuraciones")];
    ASSERT_NE(conf->menu(), nullptr);
    QStringList items;
    // Joins name and caption so that one comparison covers identity, text and order. An entry
    // without text leaves only the name and the equals sign, as in "mnuasldf=".
    for (QAction* a : conf->menu()->actions()) items << a->objectName() + "=" + a->text();
    EXPECT_EQ(items, QStringList({"mnuConfGral=Configuraciones &Generales", "mnuIvas=&Configurar Impuestos",
                                  "mnuEuro=&Monedas", "mnuserie=Series", "mnuContadores=C&ontadores", "mnuasldf=",
                                  "mnuconfimpvent=Configurar impresiones de &ventas y reparaciones",
                                  "mnuGuiConfAlbCom=Configurar impresiones de &compras",
                                  "mnuPantalla=&Fondo de pantalla", "mnuPersMenus=P&ersonalización de menús",
                                  "mnuPregsAlerts=&Preguntas y alertas", "mnuPass=Pass&word"}));
    const int iConf = captions.indexOf("&Configuraciones");
    // value() yields an empty string past the end, so a missing menu fails the comparison instead
    // of reading out of range. With the settings at index 5, these are entries 6 and 7.
    EXPECT_EQ(captions.value(iConf + 1), "&Utilidades");
    EXPECT_EQ(captions.value(iConf + 2), "&Ayuda");

    QWidget* bar = MDIPrinc().Picture2();
    ASSERT_NE(bar, nullptr);
    auto* list = bar->findChild<QComboBox*>("cmbImpresora");
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count(), 2);
    EXPECT_EQ(list->itemText(0), "Vista Previa-Crear PDF");
    EXPECT_EQ(list->itemText(1), "Envio EMail");
    EXPECT_FALSE(list->isEditable());
    // An index of -1 would mean that nothing is selected.
    EXPECT_GE(list->currentIndex(), 0);
}

TEST_F(MainWindowTest, FijaImpresoraKeepsTheChosenOutput) {
    auto* list = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
    list->setCurrentIndex(1);
    MDIPrinc().Fija_Impresora();
    EXPECT_EQ(MDIPrinc().ImpresoraElegida(), "Envio EMail");
    EXPECT_EQ(MDIPrinc().IndiceImpresora(), 1);

    // Changing the list alone does not change the printout's output.
    list->setCurrentIndex(0);
    EXPECT_EQ(MDIPrinc().IndiceImpresora(), 1);
    MDIPrinc().Fija_Impresora();
    EXPECT_EQ(MDIPrinc().ImpresoraElegida(), "Vista Previa-Crear PDF");
}

TEST_F(MainWindowTest, FirstActivationRunsTheFirstRunSetUpOnlyWithoutConfIni) {
    MDIPrinc().Show();
    QStringList shown;
    // Twenty characters are enough for the searches below: "Recuerde: tan s" takes 15. For a modal
    // window the prompt holds the form's name.
    for (const ShownMessage& m : Dialogs::Shown()) shown << m.kind + ":" + m.prompt.left(20);
    EXPECT_TRUE(shown.contains("modal:frmPais")) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains("modal:frmMonedas2")) << shown.join(" | ").toStdString();
    EXPECT_TRUE(!shown.filter(QRegularExpression("^msgbox:Recuerde: tan s")).isEmpty()) << shown.join(" | ").toStdString();

    // A later activation, or a new start with the country chosen, asks nothing.
    Dialogs::QueueAnswer(vbYes);
    MDIPrinc().Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Drops the first start's dialogs, so the final loop sees only those of the second.
    Dialogs::ClearShown();
    QFile conf(PathOf("ConfIni.ini"));
    if (!conf.exists()) {
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        // The literal is split because a hex escape takes every hex digit that follows: unsplit,
        // the "a" would become part of \xf1. That byte is the single-byte Latin-1 form of "ñ".
        conf.write("\r\nEspa\xf1" "a\r\n");
        conf.close();
    }
    MDIPrinc().Show();
    // Only modal windows are ruled out; a message box would still pass.
    for (const ShownMessage& m : Dialogs::Shown()) EXPECT_NE(m.kind, "modal") << m.prompt.toStdString();
}

TEST_F(MainWindowTest, AnsweringNoKeepsTheProgramOpen) {
    MDIPrinc().Show();
    Dialogs::ClearShown();   // the first-run set-up of a new data folder
    Dialogs::QueueAnswer(vbNo);
    QAction* salir = Salir();
    ASSERT_NE(salir, nullptr);
    salir->trigger();

    EXPECT_TRUE(MDIPrinc().IsLoaded());
    EXPECT_TRUE(MDIPrinc().IsVisible());
    // Fatal on failure, since element 0 is read next.
    ASSERT_EQ(Dialogs::Shown().size(), 1);
    const ShownMessage& asked = Dialogs::Shown()[0];
    EXPECT_EQ(asked.prompt, "¿Realmente desea salir de la aplicación?");
    EXPECT_EQ(asked.title, "Garvendo");
    EXPECT_EQ(asked.style, vbQuestion | vbYesNo);

    // The close box asks the same.
    Dialogs::QueueAnswer(vbNo);
    // close() returns false when the window refuses the close event.
    EXPECT_FALSE(MDIPrinc().MainWindow()->close());
    EXPECT_TRUE(MDIPrinc().IsVisible());
    // The record was not cleared in between, so it holds the menu's question plus this one.
    EXPECT_EQ(Dialogs::Shown().size(), 2);
}

TEST_F(MainWindowTest, AnsweringYesEndsTheProgram) {
    MDIPrinc().Show();
    Dialogs::QueueAnswer(vbYes);
    // Deferred until exec() is running, because a request to quit made before the loop starts
    // would have no effect.
    QTimer::singleShot(0, [] { Salir()->trigger(); });
    // Should the answer not end the loop, give up after a while.
    QTimer guard;
    guard.setSingleShot(true);
    // Code 99 tells a timeout from the normal exit code 0 checked below.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    const int code = QCoreApplication::exec();

    EXPECT_EQ(code, 0);
    EXPECT_FALSE(MDIPrinc().IsLoaded());
    EXPECT_EQ(Dialogs::LastPrompt(), "¿Realmente desea salir de la aplicación?");
}

TEST_F(MainWindowTest, ClientAreaIsMeasuredInTwips) {
    MDIPrinc().Show();
    // Lets pending layout and resize events finish before sizes are read.
    QApplication::processEvents();
    QWidget* client = MDIPrinc().MdiArea()->viewport();
    EXPECT_GT(client->width(), 0);
    // At 1440 twips per inch and 96 pixels per inch, a pixel is 15 twips: a width of 800 gives
    // 12000.
    EXPECT_EQ(MDIPrinc().ScaleWidth(), client->width() * 15);
    EXPECT_EQ(MDIPrinc().ScaleHeight(), client->height() * 15);
    // The client area lies below the bar.
    EXPECT_LT(MDIPrinc().ScaleHeight(), toTwips(MDIPrinc().MainWindow()->height()));
}

TEST_F(MainWindowTest, LoadChecksTheDatabasesAndTheNewYearAndTheSettingsMenuReachesItsWindows) {
    // A master database with a counter in use: the load copies it, creates
    // this year's database and the side databases, and asks about the counters.
    {
        // The enclosing block ends this object's life before Show() works on the same file.
        db::Database base = db::Database::Create(PathOf("Ventas.mdb"));
        ASSERT_TRUE(base.Execute("CREATE TABLE Arts (CBarras VARCHAR(50))"));
        ASSERT_TRUE(base.Execute("CREATE TABLE Contadores (Nombre_Form VARCHAR(50), Contador LONG)"));
        ASSERT_TRUE(base.Execute("INSERT INTO Contadores VALUES ('Fact', 9)"));
    }
    QFile conf(PathOf("ConfIni.ini"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // Opening for writing and closing leaves an empty file. Its presence keeps the first-run
    // windows from coming before the counter question, which is expected as the first dialog.
    conf.close();
    // Set before Show(), since loading the window is what runs the checks.
    MDIPrinc().startupChecks = true;
    Dialogs::QueueAnswer(vbNo);
    MDIPrinc().Show();
    EXPECT_TRUE(QFile::exists(PathOf("Ventas.001")));
    EXPECT_TRUE(QFile::exists(PathOf(QString("%1.mdb").arg(QDate::currentDate().year()))));
    EXPECT_TRUE(QFile::exists(PathOf("Aparatos.mdb")));
    EXPECT_TRUE(QFile::exists(PathOf("CPostal.mdb")));
    EXPECT_EQ(Dialogs::Shown().value(0).prompt,
              "Se ha detectado el comienzo de un nuevo año. ¿Desea inicializar los contadores a cero?");

    QMenu* conf2 = MDIPrinc().MainWindow()->menuBar()->findChild<QMenu*>("mnuConfiguraciones");
    ASSERT_NE(conf2, nullptr);
    auto item = [conf2](const char* name) {
        for (QAction* a : conf2->actions())
            if (a->objectName() == name) return a;
        // The cast is needed because both returns of the lambda must deduce the same type.
        return static_cast<QAction*>(nullptr);
    };
    item("mnuConfGral")->trigger();
    EXPECT_TRUE(frmConfGral().IsVisible());
    frmConfGral().Close();
    // Clears the record so that entry 0 below is the window opened by the next menu item.
    Dialogs::ClearShown();
    item("mnuPregsAlerts")->trigger();
    EXPECT_EQ(Dialogs::Shown().value(0).prompt, "frmConfPregs");
}

}  // namespace
