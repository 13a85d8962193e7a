#include "support/TestEnv.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/MDIPrinc.h"

#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QDialog>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A record window: a child of the main window.
class FrmFicha : public ui::Form {
public:
    FrmFicha() : ui::Form("frmFicha", true) {}

    QString Codigo;          // public variable: an input of the window
    bool boNegarCierre = false;
    int cargas = 0, activaciones = 0, descargas = 0;
    int motivoCierre = -1;
    QList<int> teclas;
    bool boConsumeF6 = false;
    bool boF6AlSoltar = false;   // acts on its key at its release only
    int teclaPropia = Qt::Key_F6;
    bool tamanoInterior = false;
    bool sinMaximizar = false;
    int f6Soltadas = 0;

protected:
    void Build(QWidget* top) override {
        SetCaption("Ficha");
        auto* etiqueta = new QLabel("&Nombre:", top);
        etiqueta->setObjectName("lblNombre");
        auto* txt = new QLineEdit(top);
        txt->setObjectName("txtNombre");
        txt->move(80, 0);
        auto* ok = new QPushButton("&Aceptar", top);
        ok->setObjectName("cmdAceptar");
        ok->move(0, 40);
        auto* suelta = new QLabel("&Total:", top);
        suelta->setObjectName("lblSuelta");
        suelta->move(0, 80);
        auto* literal = new QLabel("Pagos && Cobros", top);
        literal->setObjectName("lblLiteral");
        literal->move(0, 100);
        if (tamanoInterior) SetClientSize(4500, 3000);
        else SetSize(4500, 3000);
        if (sinMaximizar) SetMaxButton(false);
    }
    void Load() override { ++cargas; }
    void Activate() override { ++activaciones; }
    bool QueryUnload() override {
        motivoCierre = UnloadMode();
        return !boNegarCierre;
    }
    void Unload() override { ++descargas; }
    bool KeyPress(int key, Qt::KeyboardModifiers) override {
        teclas << key;
        return boConsumeF6 && key == teclaPropia;
    }
    bool KeyUp(int key, Qt::KeyboardModifiers) override {
        if (key != teclaPropia || !boF6AlSoltar) return false;
        ++f6Soltadas;
        return true;
    }
};
GARVENDO_FORM(FrmFicha, frmFicha)
GARVENDO_FORM_IMPL(FrmFicha, frmFicha)

// A modal picker: returns the option the user accepts, "" when left.
class FrmElige : public ui::Form {
public:
    FrmElige() : ui::Form("frmElige", false) {}

    QString Elegido;
    bool boModalDuranteManejo = false;

    QString Devuelve_Opcion() {
        Elegido.clear();
        ShowModal();
        return Elegido;
    }

protected:
    void Build(QWidget* top) override {
        SetCaption("Elegir");
        auto* list = new QListWidget(top);
        list->setObjectName("List1");
        list->addItems({"Uno", "Dos", "Tres"});
        auto* ok = new QPushButton("Aceptar", top);
        ok->setObjectName("cmdOk");
        QObject::connect(ok, &QPushButton::clicked, top, [this, list] {
            if (list->currentItem()) Elegido = list->currentItem()->text();
            Close();   // from the button's own handler
        });
    }
};
GARVENDO_FORM(FrmElige, frmElige)
GARVENDO_FORM_IMPL(FrmElige, frmElige)

// A window that takes Enter and Esc for itself, as most do: Enter accepts
// and Esc closes, at their release.
class FrmLista : public ui::Form {
public:
    FrmLista() : ui::Form("frmLista", true) {}
    int aceptadas = 0;

protected:
    void Build(QWidget* top) override {
        auto* combo = new QComboBox(top);
        combo->setObjectName("cmbLista");
        combo->addItems({"Uno", "Dos", "Tres"});
        SetSize(4500, 3000);
    }
    bool KeyPress(int key, Qt::KeyboardModifiers) override {
        ArmKey(key);
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
    }
    bool KeyUp(int key, Qt::KeyboardModifiers) override {
        return AcceptCancelOnRelease(key, [this] { ++aceptadas; }, true);
    }
};
GARVENDO_FORM(FrmLista, frmLista)
GARVENDO_FORM_IMPL(FrmLista, frmLista)

// A window that parks two controls out of view, one of them misspelt.
class FrmAparca : public ui::Form {
public:
    FrmAparca() : ui::Form("frmAparca", true) {}
protected:
    void Build(QWidget* top) override {
        auto* txt = new QLineEdit(top);
        txt->setObjectName("txtNombre");
        auto* oculto = new QPushButton("&Grabar", top);
        oculto->setObjectName("cmdGrabar");
        oculto->move(0, 900);
        SetSize(3000, 2000);
        ParkOutOfView({"cmdGrabar", "cmdGarbar"});
    }
};
GARVENDO_FORM(FrmAparca, frmAparca)
GARVENDO_FORM_IMPL(FrmAparca, frmAparca)

class FormTest : public TestEnv {
protected:
    // The windows outlive each test, as they outlive their closing.
    void SetUp() override {
        TestEnv::SetUp();
        FrmFicha& f = frmFicha();
        f.cargas = f.activaciones = f.descargas = 0;
        f.motivoCierre = -1;
        f.teclas.clear();
        f.boConsumeF6 = false;
        f.boF6AlSoltar = false;
        f.f6Soltadas = 0;
        f.teclaPropia = Qt::Key_F6;
    }
    void TearDown() override {
        frmFicha().boNegarCierre = false;
        frmFicha().Close();
        frmElige().Close();
        frmLista().Close();
        FlushDeletes();
        TestEnv::TearDown();
    }
};

TEST_F(FormTest, VariablesDoNotBuildAndTouchingAControlBuildsOnce) {
    frmFicha().Codigo = "A1";
    frmFicha().Caption();   // reading the caption builds nothing either
    EXPECT_FALSE(frmFicha().IsLoaded());

    auto* txt = frmFicha().Ctl<QLineEdit>("txtNombre");
    ASSERT_NE(txt, nullptr);
    EXPECT_TRUE(frmFicha().IsLoaded());
    EXPECT_EQ(frmFicha().cargas, 1);
    EXPECT_EQ(frmFicha().Ctl<QLineEdit>("txtNombre"), txt);
    EXPECT_EQ(frmFicha().Ctl<QPushButton>("cmdAceptar")->text(), "&Aceptar");
    EXPECT_EQ(frmFicha().Ctl<QLineEdit>("noExiste"), nullptr);
    EXPECT_EQ(frmFicha().cargas, 1);
    EXPECT_EQ(frmFicha().Caption(), "Ficha");
    // Building does not activate: only showing does.
    EXPECT_EQ(frmFicha().activaciones, 0);
}

TEST_F(FormTest, ChildWindowLivesInTheMainWindowAndIsSizedInTwips) {
    QWidget* body = frmFicha().Widget();
    auto* sub = qobject_cast<QMdiSubWindow*>(frmFicha().Frame());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(MDIPrinc().MdiArea()->subWindowList().contains(sub));
    // The size is the outer one, title bar and borders included.
    EXPECT_EQ(sub->size(), QSize(300, 200));
    EXPECT_EQ(frmFicha().Width(), 4500);
    EXPECT_EQ(frmFicha().Height(), 3000);
    EXPECT_LT(body->height(), 200);
    EXPECT_LE(body->width(), 300);
    EXPECT_EQ(sub->windowTitle(), "Ficha");
    // A child window is visible as soon as it is loaded.
    EXPECT_TRUE(frmFicha().IsVisible());
}

TEST_F(FormTest, CloseDestroysWidgetsKeepsVariablesAndRebuildsFresh) {
    frmFicha().Codigo = "B7";
    frmFicha().Show();
    QPointer<QLineEdit> txt = frmFicha().Ctl<QLineEdit>("txtNombre");
    txt->setText("escrito");
    QPointer<QWidget> sub = frmFicha().Frame();

    EXPECT_TRUE(frmFicha().Close());
    EXPECT_FALSE(frmFicha().IsLoaded());
    EXPECT_FALSE(frmFicha().IsVisible());
    EXPECT_EQ(frmFicha().descargas, 1);
    EXPECT_EQ(frmFicha().motivoCierre, ui::Form::vbFormCode);
    EXPECT_FALSE(MDIPrinc().MdiArea()->subWindowList().contains(static_cast<QMdiSubWindow*>(sub.data())));
    FlushDeletes();
    EXPECT_TRUE(txt.isNull());
    EXPECT_TRUE(sub.isNull());
    EXPECT_EQ(frmFicha().Codigo, "B7");

    EXPECT_EQ(frmFicha().Ctl<QLineEdit>("txtNombre")->text(), "");
    EXPECT_EQ(frmFicha().cargas, 2);
    // Closing a window that is not loaded is harmless.
    frmFicha().Close();
    EXPECT_TRUE(frmFicha().Close());
    EXPECT_EQ(frmFicha().descargas, 2);
}

TEST_F(FormTest, RefusedCloseKeepsTheWindowWhateverClosesIt) {
    frmFicha().Show();
    frmFicha().boNegarCierre = true;
    EXPECT_FALSE(frmFicha().Close());
    EXPECT_TRUE(frmFicha().IsLoaded());

    // The close box of the child window goes through the same question.
    EXPECT_FALSE(frmFicha().Frame()->close());
    EXPECT_EQ(frmFicha().motivoCierre, ui::Form::vbFormControlMenu);
    EXPECT_TRUE(frmFicha().IsVisible());
    EXPECT_EQ(frmFicha().descargas, 0);

    frmFicha().boNegarCierre = false;
    EXPECT_TRUE(frmFicha().Frame()->close());
    EXPECT_FALSE(frmFicha().IsLoaded());
    EXPECT_EQ(frmFicha().descargas, 1);
}

// A note window: another child of the main window, placed clear of the
// record window's controls.
class FrmNota : public ui::Form {
public:
    FrmNota() : ui::Form("frmNota", true) {}
protected:
    void Build(QWidget* top) override {
        SetCaption("Nota");
        new QLabel("Nota", top);
        SetSize(3000, 2000);
        Move(6000, 3000);
    }
};
GARVENDO_FORM(FrmNota, frmNota)
GARVENDO_FORM_IMPL(FrmNota, frmNota)

// Paint events reaching a widget.
class PaintsSeen : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A window opened over another leaves it where it is, inactive, with its
// controls not painted again (only its title bar changes): the other window
// is not brought to the front and repainted before the new one covers it.
TEST_F(FormTest, AWindowOpenedOverAnotherLeavesItBeneathUnpainted) {
    MDIPrinc().MainWindow()->resize(900, 700);
    MDIPrinc().MainWindow()->show();
    frmFicha().Show();
    frmFicha().Move(0, 0);
    QApplication::processEvents();
    auto* ficha = qobject_cast<QMdiSubWindow*>(frmFicha().Frame());
    ASSERT_NE(ficha, nullptr);
    PaintsSeen seen;   // (the control with the focus repaints as it loses it)
    for (const char* name : {"cmdAceptar", "lblNombre", "lblLiteral"})
        frmFicha().Widget()->findChild<QWidget*>(name)->installEventFilter(&seen);

    frmNota().Show();
    QApplication::processEvents();
    auto* nota = qobject_cast<QMdiSubWindow*>(frmNota().Frame());
    ASSERT_NE(nota, nullptr);
    ASSERT_FALSE(nota->geometry().intersects(ficha->geometry()));
    EXPECT_EQ(seen.paints, 0);
    EXPECT_EQ(ui::Form::Active(), &frmNota());
    EXPECT_EQ(MDIPrinc().MdiArea()->activeSubWindow(), nota);
    EXPECT_FALSE(ficha->windowState() & Qt::WindowActive);
    const QList<QMdiSubWindow*> stacked = MDIPrinc().MdiArea()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_LT(stacked.indexOf(ficha), stacked.indexOf(nota));

    // Shown again, the first window is the active one and in front.
    const int activaciones = frmFicha().activaciones;
    frmFicha().Show();
    QApplication::processEvents();
    EXPECT_EQ(frmFicha().activaciones, activaciones + 1);
    EXPECT_EQ(MDIPrinc().MdiArea()->activeSubWindow(), ficha);
    EXPECT_TRUE(ficha->windowState() & Qt::WindowActive);
    EXPECT_FALSE(nota->windowState() & Qt::WindowActive);
    EXPECT_EQ(MDIPrinc().MdiArea()->subWindowList(QMdiArea::StackingOrder).last(), ficha);
    frmNota().Close();
    frmFicha().Close();
    FlushDeletes();
}

TEST_F(FormTest, ActivateRunsWhenTheWindowBecomesActive) {
    frmFicha().Show();
    EXPECT_EQ(frmFicha().activaciones, 1);
    EXPECT_EQ(ui::Form::Active(), &frmFicha());
    frmFicha().Show();   // already the active window
    EXPECT_EQ(frmFicha().activaciones, 1);

    frmElige().Show();   // another window takes the activation
    EXPECT_EQ(ui::Form::Active(), &frmElige());
    frmFicha().Show();
    EXPECT_EQ(frmFicha().activaciones, 2);

    frmFicha().Close();   // handed back to the window it was opened from
    EXPECT_EQ(ui::Form::Active(), &frmElige());
    frmElige().Close();
    EXPECT_EQ(ui::Form::Active(), nullptr);
}

// A window that goes away in front hands the front, the activation and the
// focus back to the window it was opened from (the area alone would take its
// first child, the "agenda" opened before both); when that one is gone, to
// the window that had opened it in turn.
TEST_F(FormTest, AWindowThatGoesAwayHandsTheFrontBackToItsOpener) {
    MDIPrinc().MainWindow()->resize(900, 700);
    MDIPrinc().MainWindow()->show();
    struct Caso {
        const char* what;
        bool modal;            // the window in front is a modal picker, not a child window
        bool hide;             // hidden rather than closed
        bool openerCloses;     // the opener closes first, behind it
    } casos[] = {
        {"a child window closed", false, false, false},
        {"a child window hidden", false, true, false},
        {"a modal window closed", true, false, false},
        {"a child window whose opener closed meanwhile", false, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        frmNota().Show();   // made first, as the agenda is at the start
        frmFicha().Show();
        QMdiArea* area = MDIPrinc().MdiArea();
        auto* ficha = qobject_cast<QMdiSubWindow*>(frmFicha().Frame());
        auto* aceptar = frmFicha().Ctl<QPushButton>("cmdAceptar");
        aceptar->setFocus();   // not the first control: the one last used
        QApplication::processEvents();
        const int activaciones = frmFicha().activaciones;
        if (c.modal) {
            ui::Dialogs::QueueModal([](ui::Form& f) { f.Close(); });
            frmElige().ShowModal();
        } else {
            frmLista().Show();
            ASSERT_EQ(frmLista().Opener(), &frmFicha());
            ASSERT_EQ(ui::Form::Active(), &frmLista());
            if (c.openerCloses) frmFicha().Close();
            if (c.hide) frmLista().Hide();
            else frmLista().Close();
        }
        QApplication::processEvents();
        if (c.openerCloses) {
            EXPECT_EQ(ui::Form::Active(), &frmNota());
            EXPECT_EQ(area->activeSubWindow(), frmNota().Frame());
        } else {
            EXPECT_EQ(ui::Form::Active(), &frmFicha());
            EXPECT_EQ(area->activeSubWindow(), ficha);
            EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).last(), ficha);
            EXPECT_EQ(MDIPrinc().MainWindow()->focusWidget(), aceptar);
            EXPECT_EQ(frmFicha().activaciones, activaciones + 1);
        }
        frmLista().Close();
        frmFicha().Close();
        frmNota().Close();
        FlushDeletes();
    }
}

// A window object that goes away (one made for a while, as a test or a
// helper makes them) leaves the windows it opened its own opener: none keeps
// pointing at it, and the one in front still hands the front back.
TEST_F(FormTest, AWindowThatIsDestroyedLeavesItsOpenedOnesItsOpener) {
    MDIPrinc().MainWindow()->resize(900, 700);
    MDIPrinc().MainWindow()->show();
    frmFicha().Show();
    {
        FrmNota pasajera;
        pasajera.Show();
        ASSERT_EQ(pasajera.Opener(), &frmFicha());
        frmLista().Show();
        ASSERT_EQ(frmLista().Opener(), &pasajera);
    }
    EXPECT_EQ(frmLista().Opener(), &frmFicha());
    frmLista().Close();
    QApplication::processEvents();
    EXPECT_EQ(ui::Form::Active(), &frmFicha());
    frmFicha().Close();
    FlushDeletes();
}

// A window parks its own controls from its build; a name that matches none
// of its controls is never skipped quietly: it stops a debug build, and is
// recorded for the window sweep in any other.
TEST_F(FormTest, AParkedNameThatMatchesNoControlIsRecorded) {
#ifndef QT_NO_DEBUG
    GTEST_SKIP() << "a debug build stops at the misspelt name";
#endif
    ASSERT_NE(frmAparca().Widget(), nullptr);
    EXPECT_TRUE(ui::Form::ParkingErrors().contains("frmAparca: cmdGarbar")) << ui::Form::ParkingErrors().join(", ").toStdString();
    EXPECT_FALSE(ui::Form::ParkingErrors().contains("frmAparca: cmdGrabar"));
    QWidget* holder = ui::Aparcadero(frmAparca());
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->isAncestorOf(frmAparca().Ctl<QWidget>("cmdGrabar")));
    EXPECT_FALSE(holder->isAncestorOf(frmAparca().Ctl<QWidget>("txtNombre")));
    frmAparca().Close();
}

TEST_F(FormTest, ScriptedModalPickerReturnsWhatTheHandlerChose) {
    int handled = 0;
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        ++handled;
        frmElige().boModalDuranteManejo = f.IsModal() && f.IsVisible();
        auto* list = f.Ctl<QListWidget>("List1");
        list->setCurrentRow(1);
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    EXPECT_EQ(frmElige().Devuelve_Opcion(), "Dos");
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(frmElige().boModalDuranteManejo);
    EXPECT_FALSE(frmElige().IsLoaded());
    EXPECT_FALSE(frmElige().IsModal());
    ASSERT_FALSE(ui::Dialogs::Shown().isEmpty());
    EXPECT_EQ(ui::Dialogs::Shown().last().kind, "modal");
    EXPECT_EQ(ui::Dialogs::Shown().last().prompt, "frmElige");
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
}

TEST_F(FormTest, ModalWithoutHandlerIsClosedAsCancelled) {
    EXPECT_EQ(frmElige().Devuelve_Opcion(), "");
    EXPECT_FALSE(frmElige().IsLoaded());
    EXPECT_EQ(ui::Dialogs::Shown().size(), 1);

    // A handler that only hides the window leaves it loaded for the caller.
    ui::Dialogs::QueueModal([](ui::Form& f) { f.Hide(); });
    frmElige().ShowModal();
    EXPECT_TRUE(frmElige().IsLoaded());
    EXPECT_FALSE(frmElige().IsVisible());
}

TEST_F(FormTest, ModalWindowIsATopLevelDialog) {
    frmElige().Widget();
    EXPECT_NE(qobject_cast<QDialog*>(frmElige().Frame()), nullptr);
    EXPECT_TRUE(frmElige().Frame()->isWindow());
}

TEST_F(FormTest, KeyPreviewSeesKeysOnceBeforeTheControls) {
    frmFicha().Show();
    auto* txt = frmFicha().Ctl<QLineEdit>("txtNombre");

    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(txt, &letter);
    EXPECT_EQ(txt->text(), "a");

    // F6 is not used by the text box: it travels up to the window's body,
    // and the window still sees it only once.
    frmFicha().boConsumeF6 = false;
    QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    QApplication::sendEvent(txt, &f6);
    EXPECT_EQ(frmFicha().teclas, (QList<int>{Qt::Key_A, Qt::Key_F6}));

    // A consumed key never reaches the control.
    frmFicha().boConsumeF6 = true;
    frmFicha().teclas.clear();
    QKeyEvent f6b(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier, "x");
    QApplication::sendEvent(txt, &f6b);
    EXPECT_EQ(txt->text(), "a");
    EXPECT_EQ(frmFicha().teclas, QList<int>{Qt::Key_F6});
}

// The main window's menu keys act only on keys the active window leaves.
TEST_F(FormTest, MenuKeysWaitForTheActiveWindow) {
    QMainWindow* main = MDIPrinc().MainWindow();
    main->show();
    // A key of its own, so no menu item of the program shares it.
    const Qt::Key tecla = Qt::Key_F4;
    frmFicha().teclaPropia = tecla;
    int menu = 0;
    auto* item = new QAction(main);
    item->setShortcut(QKeySequence(tecla));
    main->addAction(item);
    QObject::connect(item, &QAction::triggered, main, [&menu] { ++menu; });

    frmFicha().Show();
    auto* txt = frmFicha().Ctl<QLineEdit>("txtNombre");
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    txt->setFocus();
    struct Case {
        bool consume, atRelease;
        int menu, released;
        const char* what;
    } cases[] = {
        {true, false, 0, 0, "taken at the press"},
        {false, true, 0, 1, "taken at the release"},
        {false, false, 1, 0, "left to the menu, which runs once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu = 0;
        frmFicha().f6Soltadas = 0;
        frmFicha().boConsumeF6 = c.consume;
        frmFicha().boF6AlSoltar = c.atRelease;
        frmFicha().teclas.clear();
        QTest::keyClick(txt, tecla);
        EXPECT_EQ(menu, c.menu);
        EXPECT_EQ(frmFicha().f6Soltadas, c.released);
        EXPECT_EQ(frmFicha().teclas, QList<int>{tecla}) << "the window sees the press once";
    }
    // From the main window itself the key goes straight to the menu.
    frmFicha().Close();
    menu = 0;
    QTest::keyClick(main, tecla);
    EXPECT_EQ(menu, 1);
    delete item;
}

// A window measuring its own content gives its inside; one may drop the
// maximise button; labels show their access keys; a child window is placed
// inside the main area.
TEST_F(FormTest, InsideSizeMaximiseButtonAccessKeysAndPlacement) {
    frmFicha().tamanoInterior = true;
    frmFicha().sinMaximizar = true;
    QWidget* body = frmFicha().Widget();
    auto* sub = qobject_cast<QMdiSubWindow*>(frmFicha().Frame());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(body->size(), QSize(300, 200));
    EXPECT_GT(sub->height(), 200);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowCloseButtonHint);

    // "&Nombre:" takes the focus to the box that follows it; a label with no
    // control after it still shows its letter as an access key.
    auto* etiqueta = frmFicha().Ctl<QLabel>("lblNombre");
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_EQ(etiqueta->buddy(), frmFicha().Ctl<QLineEdit>("txtNombre"));
    EXPECT_NE(frmFicha().Ctl<QLabel>("lblSuelta")->buddy(), nullptr);
    EXPECT_EQ(frmFicha().Ctl<QLabel>("lblLiteral")->buddy(), nullptr) << "a doubled && is a plain &";

    // Shown beyond the area's edge, it comes back inside.
    MDIPrinc().MainWindow()->resize(800, 600);
    MDIPrinc().MainWindow()->show();
    frmFicha().Move(ui::toTwips(5000), ui::toTwips(5000));
    frmFicha().Show();
    const QSize area = MDIPrinc().MdiArea()->viewport()->size();
    EXPECT_LE(sub->x() + sub->width(), area.width());
    EXPECT_LE(sub->y() + sub->height(), area.height());
    EXPECT_GE(sub->x(), 0);
    EXPECT_GE(sub->y(), 0);
    frmFicha().tamanoInterior = false;
    frmFicha().sinMaximizar = false;
}

// Keys typed in an open drop-down list are the list's: Enter chooses and
// Esc closes it; the window neither takes the press nor acts at the release.
TEST_F(FormTest, AnOpenListTakesItsOwnEnterAndEsc) {
    MDIPrinc().MainWindow()->show();
    frmLista().Show();
    frmLista().aceptadas = 0;
    auto* combo = frmLista().Ctl<QComboBox>("cmbLista");
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    for (const int tecla : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(tecla);
        combo->setCurrentIndex(0);
        combo->showPopup();
        QWidget* lista = combo->view();
        ASSERT_TRUE(lista->isVisible());
        QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, static_cast<Qt::Key>(tecla));
        EXPECT_FALSE(lista->isVisible());
        EXPECT_EQ(combo->currentIndex(), tecla == Qt::Key_Return ? 1 : 0);
        EXPECT_TRUE(frmLista().IsLoaded());
        EXPECT_EQ(frmLista().aceptadas, 0);
    }
    // Outside a list the window has its keys again.
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(frmLista().aceptadas, 1);
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_FALSE(frmLista().IsLoaded());
}

// A child window's access keys come before the main window's menu titles
// marked with the same letter.
TEST_F(FormTest, AChildWindowsAccessKeysComeBeforeTheMenus) {
    QMainWindow* main = MDIPrinc().MainWindow();
    QMenu* menu = main->menuBar()->addMenu("&Archivo");   // Alt+A, as "&Aceptar"
    menu->addAction("Uno");
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    frmFicha().Show();
    int pulsado = 0;
    QObject::connect(frmFicha().Ctl<QPushButton>("cmdAceptar"), &QPushButton::clicked, [&pulsado] { ++pulsado; });
    auto* nombre = frmFicha().Ctl<QLineEdit>("txtNombre");
    nombre->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(pulsado, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu stays shut";
    EXPECT_TRUE(frmFicha().Ctl<QPushButton>("cmdAceptar")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);   // "&Nombre:"
    EXPECT_TRUE(nombre->hasFocus());
    EXPECT_EQ(pulsado, 1);
    delete menu;
}

TEST_F(FormTest, EscapeDoesNotCloseADialogByItself) {
    frmElige().Show();
    QWidget* list = frmElige().Ctl<QListWidget>("List1");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(list, &esc);
    EXPECT_TRUE(frmElige().IsVisible());
    EXPECT_TRUE(frmElige().IsLoaded());
}

}  // namespace
