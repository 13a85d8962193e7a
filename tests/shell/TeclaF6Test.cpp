// F6 in the windows that accept with F6, opened from the main window's menus
// as the clerk opens them: whatever control holds the focus, F6 stays in the
// window and never opens a repair order (the main window's F6) or any other
// window over it.
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "documents/frmUniversal.h"
#include "platform/files/TextFile.h"
#include "settings/MonedaActiva.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>

using ui::Dialogs;

namespace {

// Drives the real main window through its menus and sends F6 to entry controls one at a time,
// comparing the visible MDI windows before and after the key. The fixture prepares a data folder
// with its configuration, sales base and current year's base, then loads the main window. One test
// walks a table of menu items and the windows they must open, ending with the main window's own F6
// as a control case. The other follows a single F6 through to the row it writes in the yearly
// base. Session values and forms are shared globals, so set-up resets them and tear-down closes
// what was opened.
class TeclaF6Test : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        Basico::Reinicia_Sesion();
        // Written before the main window loads: without ConfIni.ini the first activation runs the
        // country and currency set-up, whose modal windows would get in the way here.
        ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "España"}));
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        Basico::Usuario_Actual = QStringLiteral("Ana");
        Basico::Perfil_Actual.clear();
        Basico::Moneda_Activa = QStringLiteral("1");
        // The movements test reads its row back from this same year's file.
        Basico::Crea_Base_Ano(QDate::currentDate().year());
        MDIPrinc().Muestra();
        Dialogs::ClearShown();
        MDIPrinc().MainWindow()->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override {
        // Child windows go first, then the repair order form and the main window; the environment
        // they were opened in is torn down last.
        for (QMdiSubWindow* sub : MDIPrinc().MdiArea()->subWindowList()) sub->close();
        frmUniversal().Close();
        CierraPrincipal();
        TestEnv::TearDown();
    }
    // Runs a menu item of the main window, as a click on it does.
    static bool Menu(const QString& name) {
        // A missing or disabled item gives false instead of a silent no-op, so a renamed or
        // refused menu fails the caller's assertion.
        QAction* item = MDIPrinc().MainWindow()->findChild<QAction*>(name);
        if (!item || !item->isEnabled()) return false;
        item->trigger();
        QApplication::processEvents();
        return true;
    }
    static QList<QMdiSubWindow*> Shown() {
        QList<QMdiSubWindow*> list;
        for (QMdiSubWindow* sub : MDIPrinc().MdiArea()->subWindowList())
            if (sub->isVisible()) list << sub;
        return list;
    }
    // The controls of a window the clerk can type or choose in.
    static QList<QWidget*> EntryControls(QWidget* body) {
        // The list follows the order of findChildren, so an index taken from one call finds the
        // same control in a later call as long as the window is built and shown alike.
        QList<QWidget*> list;
        for (QWidget* w : body->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) continue;
            if (qobject_cast<QAbstractButton*>(w)) continue;
            const bool entry = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                               qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
                               qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w);
            // The line box inside an editable list is the list's own.
            if (!entry || qobject_cast<QComboBox*>(w->parentWidget())) continue;
            list << w;
        }
        return list;
    }
    static bool MarkedF6(QWidget* body) {
        // F6 must stand alone: "Aceptar (F6)" matches, while "AF6" and "F61" do not. Tooltips
        // count as well as button texts.
        static const QRegularExpression f6(QStringLiteral("(^|[^A-Za-z0-9])F6($|[^0-9])"));
        for (QAbstractButton* b : body->findChildren<QAbstractButton*>())
            if (f6.match(b->text()).hasMatch() || f6.match(b->toolTip()).hasMatch()) return true;
        return false;
    }
};

// Each window is opened from its menu and its controls are taken by index, because an F6 that
// accepts may close, empty or rebuild the window and leave old widget pointers useless.
TEST_F(TeclaF6Test, F6InEveryControlOfAnF6WindowOpensNoOtherWindow) {
    struct Case {
        const char* menu;
        const char* window;
    } cases[] = {
        {"mnuMovimientos", "frmMovimientos"},   {"mnuGestFPago", "frmFPago"},
        {"mnuRecs", "frmRec"},                  {"mnuConfImpRecs", "frmConfRec"},
        {"mnuEjecuta", "frmEjecuta"},           {"mnuNotas", "frmLibreta"},
        {"mnuConfEMails", "frmConfiguraMail"},  {"mnuAltCli", "frmClientes"},
        {"mnuLocCli", "frmLocClientes"},        {"mnuAltaProvs", "frmProvs"},
        {"mnuAltTecn", "frmVendedores"},        {"mnuLocTecn", "frmLocVendedores"},
        {"mnuMObra", "frmObra"},                {"mnuEuro", "frmMonedas"},
        {"mnuConfImpReg", "frmConfResguardo"},  {"mnuConfAvsRevs", "frmConfAvsRevs"},
        {"mnuConfGral", "frmConfGral"},         {"mnuContadores", "frmContadores"},
        {"mnuserie", "frmSeries"},             {"mnualtavehioca", "frmVehiculos"},
        {"mnulocvehioca", "frmLocVehiculos"},   {"mnuEstHorMObra", "frmHoras"},
        {"mnuAltaArts", "frmArts"},             {"mnuActPrecs", "frmPrecios"},
        {"mnuLocArts", "frmLocArts"},           {"mnuGestFam", "frmSubFam"},
        {"mnuPass", "frmPassword"},
    };
    int probadas = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        for (QMdiSubWindow* sub : MDIPrinc().MdiArea()->subWindowList()) sub->close();
        // processEvents alone does not carry out deferred deletions, so they are forced here,
        // before the next window opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(Menu(QString::fromLatin1(c.menu))) << c.menu;
        ui::Form* f = ui::Form::Active();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->Name(), QString::fromLatin1(c.window));
        ASSERT_TRUE(MarkedF6(f->Widget())) << "the window accepts with F6";
        // Counted once on the freshly opened window; this fixes how many turns the loop tries.
        const int controls = int(EntryControls(f->Widget()).size());
        EXPECT_GT(controls, 0);
        for (int i = 0; i < controls; ++i) {
            // Accepting may have closed or emptied the window: it opens again
            // as the clerk would open it.
            if (!f->IsLoaded() || !f->IsVisible()) {
                ASSERT_TRUE(Menu(QString::fromLatin1(c.menu)));
                ASSERT_TRUE(f->IsLoaded());
            }
            // Qt reports a focus widget only while one of the application's windows is active, so
            // activation comes before the focus checks.
            MDIPrinc().MainWindow()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(MDIPrinc().MainWindow()));
            f->SetFocus();
            const QList<QWidget*> entry = EntryControls(f->Widget());
            // The window may now show fewer controls than at first; the remaining indexes are then
            // dropped, not failed.
            if (i >= entry.size()) break;
            QWidget* box = entry.at(i);
            SCOPED_TRACE(box->objectName().toStdString() + " (" + box->metaObject()->className() + ")");
            box->setFocus();
            QApplication::processEvents();
            QWidget* focused = QApplication::focusWidget();
            // A compound control may hand the focus to a child, so either is accepted and the key
            // goes to the one that really has it.
            ASSERT_TRUE(focused && (focused == box || box->isAncestorOf(focused))) << "the box takes the focus";
            // Taken just before the key: a window that F6 closes is allowed, one that appears is
            // not.
            const QList<QMdiSubWindow*> before = Shown();
            QTest::keyClick(focused, Qt::Key_F6);
            QApplication::processEvents();
            EXPECT_FALSE(frmUniversal().IsLoaded()) << "F6 opened a repair order";
            for (QMdiSubWindow* sub : Shown())
                EXPECT_TRUE(before.contains(sub)) << "F6 opened " << sub->windowTitle().toStdString();
            // Closed even after a failure, so that one stray repair order is not reported again
            // for the next control.
            frmUniversal().Close();
            ++probadas;
        }
    }
    // Guards against loops that end early and check nothing: with 27 windows in the table, more
    // than 60 means over two controls per window on average.
    EXPECT_GT(probadas, 60) << "controls pressed";
    // Outside those windows the main window's F6 opens a repair order, as ever.
    for (QMdiSubWindow* sub : MDIPrinc().MdiArea()->subWindowList()) sub->close();
    // Without this control case the test would also pass if F6 did nothing anywhere.
    QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F6);
    EXPECT_TRUE(frmUniversal().IsLoaded());
    EXPECT_EQ(frmUniversal().Nombre_Form, "Reps");
}

// Shows that F6 is not merely swallowed: it accepts the form, stores the row and leaves the
// concept box empty.
TEST_F(TeclaF6Test, F6InTheMovementsAmountBoxStoresTheMovement) {
    ASSERT_TRUE(Menu(QStringLiteral("mnuMovimientos")));
    ui::Form& f = *ui::Form::Active();
    ASSERT_EQ(f.Name(), "frmMovimientos");
    auto* concepto = f.Ctl<QLineEdit>("txtConcepto");
    concepto->setFocus();
    QTest::keyClicks(concepto, "Salida de caja");
    // Return has to move the focus on to the amount box, which the assertion below checks before
    // typing there.
    QTest::keyClick(concepto, Qt::Key_Return);
    QWidget* importe = f.Ctl<QLineEdit>("txtImporte");
    ASSERT_EQ(QApplication::focusWidget(), importe);
    QTest::keyClicks(importe, "25.50");
    f.Ctl<QAbstractButton>("Option1_1")->setChecked(true);
    // Puts the focus back in the amount box, whatever choosing the option did to it.
    importe->setFocus();
    QTest::keyClick(importe, Qt::Key_F6);
    EXPECT_FALSE(frmUniversal().IsLoaded());
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(QDate::currentDate().year())));
    // The three columns are joined so that one comparison covers the row; the typed "25.50" comes
    // back as 25.5. On a mismatch the last prompt shown is printed, since it may say why the form
    // refused.
    EXPECT_EQ(base.Scalar("SELECT Concepto || '|' || Cantidad || '|' || Entrada FROM Movimientos").toString(),
              "Salida de caja|25.5|1")
        << Dialogs::LastPrompt().toStdString();
    base.Close();
    EXPECT_TRUE(f.Ctl<QLineEdit>("txtConcepto")->text().isEmpty()) << "a new movement follows";
}

}  // namespace
