// The front and the focus after a box or window closes, on a real desktop:
// the program's windows under a window manager, keys typed and clicks made
// through the display server as a clerk makes them. Each case closes what
// an editor or a record opened, the agenda being open behind them as at the
// start, and looks at which window the desktop and the program hold active.
//
// Runs only on a display with a window manager (test_shell_escritorio starts
// Xvfb and openbox for it); elsewhere it is skipped.
#include "ArranqueFixture.h"

#include "common/Basico.h"
#include "common/MonedaActiva.h"
#include "data/NuevoAno.h"
#include "documents/Basico_Documento.h"
#include "platform/files/TextFile.h"
#include "documents/frmUniversal.h"
#include "flows/search/frmLoc.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Registro.h"
#include "shell/MDIPrinc.h"
#include "platform/ui/Grid.h"
#include "support/Vigia.h"
#include "usedvehicles/frmVehiculos.h"
#include "workshop/frmAgenda.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace ui;

namespace {

// A key typed through the display server: it lands in whatever window the
// desktop holds active, as a keyboard's does.
void Teclea(const QString& key) { QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), key}); }

// A click of the pointer at the middle of a control, on the screen.
void Pulsa(QWidget* w) {
    const QPoint c = w->mapToGlobal(w->rect().center());
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(c.x()),
                                                  QString::number(c.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// The desktop's active window, as the window manager names it.
WId Activa_Escritorio() {
    QProcess p;
    p.start(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
    p.waitForFinished(5000);
    return WId(p.readAllStandardOutput().trimmed().toULongLong());
}

bool EsCaja() {
    QWidget* w = QApplication::activeModalWidget();
    return qobject_cast<QMessageBox*>(w) && w->isActiveWindow();
}

bool Delante(Form& f) {
    QWidget* frame = f.Frame();
    return frame && frame->window()->isActiveWindow();
}

// Steps run while the program waits in a box or a modal window: each waits
// for its moment (the window or box it is for, active) and then does its
// part, a key or an action. A step whose moment never comes (within eight
// seconds) ends the script and fails the test, naming the step; the box or
// modal window the program waits in is closed then, so that the test goes
// on instead of waiting for keys that never come.
struct Paso {
    std::function<bool()> listo;
    QString tecla;
    std::function<void()> accion = {};
};

void Guion(QList<Paso> pasos) {
    auto quedan = std::make_shared<QList<Paso>>(std::move(pasos));
    auto intentos = std::make_shared<int>(0);
    auto hechos = std::make_shared<int>(0);
    const int total = int(quedan->size());
    auto paso = std::make_shared<std::function<void()>>();
    *paso = [quedan, intentos, hechos, total, weak = std::weak_ptr<std::function<void()>>(paso)] {
        if (quedan->isEmpty()) return;
        if (quedan->first().listo()) {
            const Paso p = quedan->takeFirst();
            ++*hechos;
            Vigia::Paso(QString("script step %1 of %2 (%3)").arg(*hechos).arg(total).arg(p.tecla));
            QTest::qWait(100);   // the window settles as a clerk's eye does
            if (p.accion) p.accion();
            if (!p.tecla.isEmpty()) Teclea(p.tecla);
            *intentos = 0;
        } else if (++*intentos > 400) {
            ADD_FAILURE() << "script step " << *hechos + 1 << " of " << total << " ("
                          << quedan->first().tecla.toStdString() << ") never came";
            quedan->clear();
            // The box or modal window the program waits in is closed.
            for (int vez = 0; vez < 5; ++vez)
                QTimer::singleShot(200 * vez, [] {
                    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
                });
            return;
        }
        if (auto again = weak.lock()) QTimer::singleShot(20, [again] { (*again)(); });
    };
    // The script keeps itself alive until it ends.
    QTimer::singleShot(20, [paso] { (*paso)(); });
    static QList<std::shared_ptr<std::function<void()>>> vivos;
    vivos << paso;
}

// "Pasar a" accepted with F6, then its notice "Los datos ya han sido
// pasados ..." answered with Enter (`avisado` tells that it came).
void Guion_Pasar(Form& pasar, bool& avisado) {
    Guion({
        {[&pasar] { return Delante(pasar); }, QStringLiteral("F6")},
        {[] { return EsCaja() && static_cast<QMessageBox*>(QApplication::activeModalWidget())->text().contains(
                                     QStringLiteral("ya han sido pasados")); },
         QStringLiteral("Return"), [&avisado] { avisado = true; }},
    });
}

}  // namespace

class Escritorio : public Arranque {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs a desktop: test_shell_escritorio runs it under Xvfb and openbox";
        Vigia::Paso("the test", 50);
        Arranque::SetUp();
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        QWidget* main = MDIPrinc().MainWindow();
        main->show();
        QTest::qWait(200);   // the first start's questions, answered by script
        Dialogs::SetScripted(false);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        frmAgenda().Entrar();   // the agenda open behind, as the start opens it
        QTest::qWait(200);
    }
    void TearDown() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
        Dialogs::SetScripted(true);
        for (const VentanaRegistrada& v : Ventanas_Registradas()) {
            if (QLatin1String(v.accessor) == QLatin1String("MDIPrinc")) continue;
            Form& f = v.ventana();
            if (f.IsLoaded()) {
                Dialogs::QueueAnswer(vbYes);
                f.Close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Arranque::TearDown();
        Vigia::Fin();
    }

    // The window `f` is in front and active for the desktop and for the
    // program, with the focus on `control` (any of its controls when none
    // is named).
    static void AlFrente(Form& f, QWidget* control = nullptr) {
        ASSERT_TRUE(f.IsLoaded() && f.IsVisible()) << qPrintable(f.Name());
        QWidget* frame = f.Frame();
        QWidget* top = frame->window();
        const auto delante = [&] { return Activa_Escritorio() == top->winId() && top->isActiveWindow(); };
        QTest::qWaitFor(delante, 3000);
        // What the desktop sends late arrives now: a window just closed may
        // still take the activation away for an instant, and it comes back.
        QTest::qWait(300);
        QTest::qWaitFor(delante, 2000);
        EXPECT_EQ(Activa_Escritorio(), top->winId()) << "the desktop holds another window active";
        EXPECT_TRUE(top->isActiveWindow());
        EXPECT_EQ(Form::Active(), &f) << qPrintable(Form::Active() ? Form::Active()->Name() : QStringLiteral("none"));
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
            QMdiArea* area = sub->mdiArea();
            EXPECT_EQ(area->activeSubWindow(), sub)
                << qPrintable(area->activeSubWindow() ? area->activeSubWindow()->windowTitle() : QStringLiteral("none"));
            EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).last(), sub) << "another child window covers it";
        }
        if (const QString carpeta = qEnvironmentVariable("GARVENDO_CAPTURAS"); !carpeta.isEmpty()) {
            static int n = 0;
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QString("%1/escritorio_%2_%3.png").arg(carpeta).arg(++n, 2, 10, QChar('0')).arg(f.Name()));
        }
        QWidget* focus = QApplication::focusWidget();
        if (control) EXPECT_EQ(focus, control) << qPrintable(focus ? focus->objectName() : QStringLiteral("none"));
        else EXPECT_TRUE(focus && frame->isAncestorOf(focus));
    }

    // A new document of the kind in the editor; the damage box that a repair
    // order opens with is closed with Esc.
    static void Abre_Editor(const char* tipo) {
        if (QLatin1String(tipo) == QLatin1String("Reps")) {
            Guion({{[] { return Delante(frmAveria_()); }, QStringLiteral("Escape")}});
        }
        frmUniversal().Abre_Tipo(QString::fromLatin1(tipo));
        QTest::qWait(300);
    }
    // The order locator open (and in front), and an order opened over it.
    static void Abre_Orden_Desde_Localizador() {
        frmLoc().Abre(QStringLiteral("Reps"), 1, QStringLiteral("Orden de reparación"),
                      QStringLiteral("Localización de órdenes de reparación"), false);
        QTest::qWait(300);
        AlFrente(frmLoc());
        Abre_Editor("Reps");
    }
    static Form& frmLCon_() { return *Ventana_Registrada(QStringLiteral("frmLCon")); }
    static Form& frmInsObra_() { return *Ventana_Registrada(QStringLiteral("frmInsObra")); }
    // Text typed through the display server as fast as a clerk types.
    static void Escribe(const QString& texto) {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                                      QStringLiteral("30"), texto});
    }
    // Should a window wait for keys that never come, it is closed after a
    // while: the test then fails instead of hanging.
    static void Sin_Cuelgue(QObject* guarda, const QList<Form*>& ventanas) {
        QTimer::singleShot(15000, guarda, [ventanas] {
            for (Form* f : ventanas)
                if (f->IsLoaded()) f->Close();
        });
    }
    static QString Texto_LCon() {
        auto* t = frmLCon_().Ctl<QPlainTextEdit>(QStringLiteral("Text1"));
        return t ? t->toPlainText() : QString();
    }
    static Form& frmAveria_() { return *Ventana_Registrada(QStringLiteral("frmAveria")); }
};

TEST_F(Escritorio, EscInTheLabelsWindowGivesTheFrontBackToTheEditor) {
    Abre_Editor("Fact");
    auto* obs = frmUniversal().Ctl<QLineEdit>(QStringLiteral("txtObservaciones"));
    ASSERT_NE(obs, nullptr);
    obs->setFocus();
    frmUniversal().Ctl<QPushButton>(QStringLiteral("Command12"))->click();
    Form& etiquetas = *Ventana_Registrada(QStringLiteral("frmEtiquetas"));
    AlFrente(etiquetas);
    Teclea(QStringLiteral("Escape"));
    QTest::qWaitFor([&] { return !etiquetas.IsLoaded(); }, 3000);
    ASSERT_FALSE(etiquetas.IsLoaded());
    AlFrente(frmUniversal(), obs);
}

TEST_F(Escritorio, ModalWindowsOfTheOrderHandTheFrontBackToIt) {
    // The order opened over the order locator: the damage box (Esc) and the
    // payments window (Esc) close into the order, not into the locator.
    Abre_Orden_Desde_Localizador();
    AlFrente(frmUniversal());

    Form& vencimientos = *Ventana_Registrada(QStringLiteral("frmVencimientos"));
    Guion({{[&] { return Delante(vencimientos); }, QStringLiteral("Escape")}});
    QWidget* antes = QApplication::focusWidget();
    ASSERT_TRUE(antes && frmUniversal().Frame()->isAncestorOf(antes));
    Pulsa(frmUniversal().Ctl<QPushButton>(QStringLiteral("Command11")));
    QTest::qWaitFor([&] { return !vencimientos.IsLoaded(); }, 5000);
    ASSERT_FALSE(vencimientos.IsLoaded());
    AlFrente(frmUniversal(), antes);
}

TEST_F(Escritorio, AfterPassingTheOrderOnTheNewInvoiceTakesTheNextClick) {
    Abre_Orden_Desde_Localizador();
    Form& pasar = *Ventana_Registrada(QStringLiteral("frmPasar"));
    bool avisado = false;
    // The new order is saved first, then passed on: no question.
    Guion_Pasar(pasar, avisado);
    frmUniversal().Ctl<QPushButton>(QStringLiteral("command2"))->click();
    QTest::qWaitFor([&] { return !pasar.IsLoaded(); }, 8000);
    ASSERT_FALSE(pasar.IsLoaded());
    EXPECT_TRUE(avisado) << qPrintable(Mensajes().join('\n'));
    EXPECT_EQ(frmUniversal().Nombre_Form, QStringLiteral("Fact"));
    AlFrente(frmUniversal());

    // The click meant for "Pagos y Vencimientos" opens it.
    Form& vencimientos = *Ventana_Registrada(QStringLiteral("frmVencimientos"));
    bool abierta = false;
    Guion({{[&] { return Delante(vencimientos); }, QStringLiteral("Escape"), [&] { abierta = true; }}});
    Pulsa(frmUniversal().Ctl<QPushButton>(QStringLiteral("Command11")));
    QTest::qWaitFor([&] { return abierta && !vencimientos.IsLoaded(); }, 5000);
    EXPECT_TRUE(abierta) << "the click landed elsewhere";
    AlFrente(frmUniversal());
}

TEST_F(Escritorio, LeavingTheSaleContractGivesTheFrontBackToTheVehicle) {
    frmVehiculos().Entrar(-1);
    QTest::qWait(300);
    AlFrente(frmVehiculos());
    Form& seleccion = *Ventana_Registrada(QStringLiteral("frmSelImpresion"));
    Guion({{[&] { return Delante(seleccion); }, QStringLiteral("F6"),
            [&] { seleccion.Ctl<QRadioButton>(QStringLiteral("OptionSel(1)"))->setChecked(true); }}});
    frmVehiculos().Ctl<QPushButton>(QStringLiteral("Command26"))->click();
    Form& contrato = *Ventana_Registrada(QStringLiteral("frmContrato"));
    QTest::qWaitFor([&] { return contrato.IsLoaded() && contrato.IsVisible(); }, 5000);
    ASSERT_TRUE(contrato.IsLoaded());
    AlFrente(contrato);
    Pulsa(contrato.Ctl<QPushButton>(QStringLiteral("Command7")));   // Salir
    QTest::qWaitFor([&] { return !contrato.IsLoaded(); }, 3000);
    ASSERT_FALSE(contrato.IsLoaded());
    AlFrente(frmVehiculos());
}

TEST_F(Escritorio, TheOrdersMenuRaisesTheOrderItAsksAbout) {
    Abre_Editor("Reps");
    auto* obs = frmUniversal().Ctl<QLineEdit>(QStringLiteral("txtObservaciones"));
    obs->setFocus();
    QTest::keyClicks(obs, QStringLiteral("Cambiar las pastillas"));
    frmAgenda().SetFocus();   // the agenda brought over the order
    AlFrente(frmAgenda());

    QAction* ordenes = MDIPrinc().MainWindow()->findChild<QAction*>(QStringLiteral("mnuReps"));
    ASSERT_NE(ordenes, nullptr);
    bool visto = false;
    auto* sub = qobject_cast<QMdiSubWindow*>(frmUniversal().Frame());
    Guion({{[&] { return EsCaja(); }, QStringLiteral("Escape"), [&] {
                // The question is asked over the order it speaks of.
                QMdiArea* area = sub->mdiArea();
                visto = area->subWindowList(QMdiArea::StackingOrder).last() == sub && area->activeSubWindow() == sub;
            }}});
    ordenes->trigger();
    QTest::qWait(300);
    EXPECT_TRUE(visto) << "the question was asked over another window";
    EXPECT_EQ(obs->text(), QStringLiteral("Cambiar las pastillas"));   // No: the order stays
    AlFrente(frmUniversal(), obs);
}

// A long concept typed fast, past the length of its box: every key lands in
// the box, and leaving it with Enter shows all of it in "Concepto Largo",
// whose Enter writes it back and goes on to the units.
TEST_F(Escritorio, ALongConceptTypedFastIsKeptWhole) {
    Abre_Editor("Fact");
    auto* concepto = frmUniversal().Ctl<QComboBox>(QStringLiteral("cmbConcepto"));
    Pulsa(concepto);
    QTest::qWaitFor([&] { return concepto->hasFocus(); }, 2000);
    const QString texto = QStringLiteral("Sustitucion de la correa de distribucion y de la bomba de agua del motor");
    QObject guarda;
    Sin_Cuelgue(&guarda, {&frmLCon_()});
    Escribe(texto);
    QTest::qWait(200);
    EXPECT_FALSE(frmLCon_().IsLoaded()) << "the window opened while the clerk typed";
    EXPECT_EQ(concepto->currentText().toStdString(), texto.toStdString());
    QString visto;
    Guion({{[&] { return Delante(frmLCon_()); }, QStringLiteral("Return"), [&] { visto = Texto_LCon(); }}});
    Teclea(QStringLiteral("Return"));
    QTest::qWaitFor([&] { return !visto.isEmpty() && !frmLCon_().IsLoaded(); }, 5000);
    EXPECT_EQ(visto.toStdString(), texto.toStdString());
    EXPECT_EQ(concepto->currentText().toStdString(), texto.toStdString());
    AlFrente(frmUniversal(), frmUniversal().Ctl<QLineEdit>(QStringLiteral("txtUds")));
}

// The same for a labour line's name in the labour window.
TEST_F(Escritorio, ALongLabourNameTypedFastIsKeptWhole) {
    Abre_Editor("Fact");
    const QString nombre = QStringLiteral("Desmontaje y montaje de la caja de cambios");
    QString visto, enCaja;
    QObject guarda;
    Sin_Cuelgue(&guarda, {&frmLCon_(), &frmInsObra_()});
    Guion({
        {[&] { return Delante(frmInsObra_()); }, QString(), [] { Escribe(QStringLiteral("Desmontaje y montaje de la caja de cambios")); }},
        {[&] { return Delante(frmInsObra_()); }, QStringLiteral("Return"), [&] {
             enCaja = frmInsObra_().Ctl<QComboBox>(QStringLiteral("cmbNombre"))->currentText();
             EXPECT_FALSE(frmLCon_().IsLoaded()) << "the window opened while the clerk typed";
         }},
        {[&] { return Delante(frmLCon_()); }, QStringLiteral("Return"), [&] { visto = Texto_LCon(); }},
        {[&] { return Delante(frmInsObra_()) && !frmLCon_().IsLoaded(); }, QString(), [&] {
             EXPECT_EQ(frmInsObra_().Ctl<QComboBox>(QStringLiteral("cmbNombre"))->currentText().toStdString(), nombre.toStdString());
             EXPECT_EQ(QApplication::focusWidget(), frmInsObra_().Ctl<QLineEdit>(QStringLiteral("txtUds")));
         }, },
        {[&] { return Delante(frmInsObra_()); }, QStringLiteral("Escape")},
    });
    frmUniversal().Ctl<QPushButton>(QStringLiteral("Command3"))->click();   // returns once it closes
    EXPECT_FALSE(frmInsObra_().IsLoaded());
    EXPECT_EQ(enCaja.toStdString(), nombre.toStdString());
    EXPECT_EQ(visto.toStdString(), nombre.toStdString());
}

// Esc on an invoice with a line: the question comes up with No preselected.
// Esc on the question answers it and closes nothing else, Enter takes the
// No: the invoice is in front again with its focus. Sí closes it.
TEST_F(Escritorio, EscOnAnEditedDocumentAsksAndNoKeepsItInFront) {
    Abre_Editor("Fact");
    frmUniversal().Grid()->SetRows(2);
    frmUniversal().Grid()->SetTextMatrix(0, 1, QStringLiteral("00001"));
    auto* obs = frmUniversal().Ctl<QLineEdit>(QStringLiteral("txtObservaciones"));
    Pulsa(obs);
    AlFrente(frmUniversal(), obs);
    auto pregunta = [] {
        return EsCaja() && static_cast<QMessageBox*>(QApplication::activeModalWidget())->text().contains(
                               QStringLiteral("¿Desea abandonarlo?"));
    };
    for (const QString& tecla : {QStringLiteral("Escape"), QStringLiteral("Return")}) {
        SCOPED_TRACE(qPrintable(tecla));
        QString preseleccion;
        bool contestada = false;
        Guion({{pregunta, tecla, [&] {
                    auto* box = static_cast<QMessageBox*>(QApplication::activeModalWidget());
                    preseleccion = box->defaultButton() ? box->defaultButton()->text().remove('&') : QString();
                    contestada = true;
                }}});
        Teclea(QStringLiteral("Escape"));
        QTest::qWaitFor([&] { return contestada && !QApplication::activeModalWidget(); }, 5000);
        QTest::qWait(300);
        EXPECT_EQ(preseleccion, QStringLiteral("No"));
        ASSERT_TRUE(frmUniversal().IsLoaded());
        AlFrente(frmUniversal(), obs);
    }
    Guion({{pregunta, QString(), [] {
                auto* box = static_cast<QMessageBox*>(QApplication::activeModalWidget());
                for (QAbstractButton* b : box->buttons())
                    if (b->text().remove('&') == QStringLiteral("Sí")) Pulsa(b);
            }}});
    Teclea(QStringLiteral("Escape"));
    QTest::qWaitFor([&] { return !frmUniversal().IsLoaded(); }, 5000);
    EXPECT_FALSE(frmUniversal().IsLoaded());
}

// An invoice passed on to a receipt: after the notice the receipt is in
// front with the focus on its first box to fill, and what the clerk types
// next lands there, not in the invoice behind.
TEST_F(Escritorio, AReceiptMadeFromAnInvoiceTakesTheKeysTypedAfterTheNotice) {
    Abre_Editor("Fact");
    AlFrente(frmUniversal());
    Form& pasar = *Ventana_Registrada(QStringLiteral("frmPasar"));
    Form& recibo = *Ventana_Registrada(QStringLiteral("frmRec"));
    bool avisado = false;
    Guion_Pasar(pasar, avisado);
    QObject guarda;
    Sin_Cuelgue(&guarda, {&pasar});
    frmUniversal().Ctl<QPushButton>(QStringLiteral("command2"))->click();
    QTest::qWaitFor([&] { return !pasar.IsLoaded(); }, 8000);
    ASSERT_FALSE(pasar.IsLoaded());
    ASSERT_TRUE(avisado) << qPrintable(Mensajes().join('\n'));
    ASSERT_TRUE(recibo.IsLoaded());
    auto* localidad = recibo.Ctl<QLineEdit>(QStringLiteral("txtLocalidad"));
    AlFrente(recibo, localidad);
    Escribe(QStringLiteral("Soria"));
    QTest::qWait(300);
    EXPECT_EQ(localidad->text(), QStringLiteral("Soria"));
    for (auto* caja : frmUniversal().Widget()->findChildren<QLineEdit*>())
        EXPECT_FALSE(caja->text().contains(QStringLiteral("Soria"))) << "the typing reached the invoice's "
                                                                      << qPrintable(caja->objectName());
    if (const QString carpeta = qEnvironmentVariable("GARVENDO_CAPTURAS"); !carpeta.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(carpeta + "/escritorio_recibo.png");
}

// A click of the pointer on "<" over an invoice with a line asks first; No
// (Enter) keeps the invoice, its line and the box the clerk was in.
TEST_F(Escritorio, ThePreviousArrowClickedOnAnEditedDocumentAsksAndNoKeepsIt) {
    Abre_Editor("Fact");
    frmUniversal().Grid()->SetRows(2);
    frmUniversal().Grid()->SetTextMatrix(0, 1, QStringLiteral("00001"));
    auto* obs = frmUniversal().Ctl<QLineEdit>(QStringLiteral("txtObservaciones"));
    Pulsa(obs);
    Escribe(QStringLiteral("Revisar"));
    AlFrente(frmUniversal(), obs);
    const QString numero = frmUniversal().Ctl<QLineEdit>(QStringLiteral("txtNumero"))->text();
    bool preguntada = false;
    Guion({{[] { return EsCaja() && static_cast<QMessageBox*>(QApplication::activeModalWidget())->text().contains(
                                         QStringLiteral("¿Desea abandonarlo?")); },
            QStringLiteral("Return"), [&] { preguntada = true; }}});
    Pulsa(frmUniversal().Ctl<QPushButton>(QStringLiteral("Picture4")));
    QTest::qWaitFor([&] { return preguntada && !QApplication::activeModalWidget(); }, 8000);
    QTest::qWait(300);
    EXPECT_TRUE(preguntada);
    ASSERT_TRUE(frmUniversal().IsLoaded());
    EXPECT_EQ(frmUniversal().Ctl<QLineEdit>(QStringLiteral("txtNumero"))->text(), numero);
    EXPECT_EQ(frmUniversal().Grid()->TextMatrix(0, 1), QStringLiteral("00001"));
    EXPECT_EQ(obs->text(), QStringLiteral("Revisar"));
    AlFrente(frmUniversal(), obs);
}

// F6 in the labour window with a line typed and not added: the question
// comes up in front, Enter takes its Sí, the line goes in with the hours
// typed, and the invoice is in front again with the labour total.
TEST_F(Escritorio, F6InTheLabourWindowWithALineTypedAsksAndEnterAddsIt) {
    ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 1 ", " 1 ", "2", "2", "2", "2", "E", "$"}));
    const QString moneda = Basico::Moneda_Activa;
    Basico::Moneda_Activa = "1";
    struct Vuelve {
        QString m;
        ~Vuelve() { Basico::Moneda_Activa = m; }
    } vuelve{moneda};
    Abre_Editor("Fact");
    bool preguntada = false;
    QObject guarda;
    Sin_Cuelgue(&guarda, {&frmInsObra_()});
    Guion({
        {[&] { return Delante(frmInsObra_()); }, QString(), [] { Escribe(QStringLiteral("Revision frenos")); }},
        {[&] { return Delante(frmInsObra_()); }, QStringLiteral("Return")},
        {[&] { return QApplication::focusWidget() == frmInsObra_().Ctl<QLineEdit>(QStringLiteral("txtUds")); },
         QStringLiteral("2"), [] { frmInsObra_().Ctl<QLineEdit>(QStringLiteral("txtUds"))->selectAll(); }},
        {[&] { return Delante(frmInsObra_()) &&
                      frmInsObra_().Ctl<QLineEdit>(QStringLiteral("txtUds"))->text() == QStringLiteral("2"); },
         QStringLiteral("Return")},
        {[&] { return QApplication::focusWidget() == frmInsObra_().Ctl<QLineEdit>(QStringLiteral("txtPrecio")); },
         QString(), [] { Escribe(QStringLiteral("30")); }},
        {[&] { return frmInsObra_().Ctl<QLineEdit>(QStringLiteral("txtPrecio"))->text() == QStringLiteral("30"); },
         QStringLiteral("F6")},
        {[&] { return EsCaja() && static_cast<QMessageBox*>(QApplication::activeModalWidget())->text().contains(
                                    QStringLiteral("concepto no introducido")); },
         QStringLiteral("Return"), [&] { preguntada = true; }},
    });
    frmUniversal().Ctl<QPushButton>(QStringLiteral("Command3"))->click();   // returns once it closes
    EXPECT_TRUE(preguntada);
    EXPECT_FALSE(frmInsObra_().IsLoaded());
    ASSERT_EQ(Basico::Num_Lineas_Obra, 1);
    EXPECT_EQ(Basico::Lineas_Obra[1].Nombre, QStringLiteral("Revision frenos"));
    EXPECT_EQ(Basico::Lineas_Obra[1].Horas, 2);
    EXPECT_EQ(Basico::Lineas_Obra[1].Total, 60);
    AlFrente(frmUniversal());
}
