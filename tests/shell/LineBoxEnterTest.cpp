// Enter in every box of several lines of the program, in every window and
// in each way a window shows its boxes: typed as a clerk types (a line,
// Enter, another line), the box keeps both lines and the focus, and nothing
// else of the window changes (no box moved on to gets the next letters, no
// acceptance, no question).
#include "ArranqueFixture.h"

#include "common/Basico.h"
#include "data/BaseAno.h"
#include "data/NuevoAno.h"
#include "documents/frmUniversal.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Registro.h"
#include "platform/ui/Teclas.h"
#include "shell/MDIPrinc.h"
#include "workshop/frmAparato.h"
#include "workshop/frmAveria.h"
#include "workshop/frmGestEstados.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <functional>

using namespace ui;

namespace {

QString TextoDe(QWidget* w) {
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    return QString();
}

void Vacia(QWidget* w) {
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->clear();
    if (auto* t = qobject_cast<QTextEdit*>(w)) t->clear();
}

// The boxes of several lines of a loaded window where Enter starts a line,
// its parked controls aside.
QList<QWidget*> CajasDeLineas(Form& f) {
    QList<QWidget*> out;
    QWidget* body = f.Widget();
    QWidget* aparcadas = Aparcadero(f);
    for (QWidget* w : body->findChildren<QWidget*>()) {
        if (!qobject_cast<QPlainTextEdit*>(w) && !qobject_cast<QTextEdit*>(w)) continue;
        if (!StartsNewLineOnEnter(w) || (aparcadas && aparcadas->isAncestorOf(w))) continue;
        out << w;
    }
    return out;
}

// What a key reaching another control would change, control by control
// (by name and place), `salvo` left out.
QMap<QString, QString> Estado(Form& f, QWidget* salvo) {
    QMap<QString, QString> out;
    int i = 0;
    const auto pon = [&out, &i](QObject* o, const QString& valor) {
        out.insert(QStringLiteral("%1#%2").arg(o->objectName()).arg(i++), valor);
    };
    for (QWidget* w : f.Frame()->findChildren<QWidget*>()) {
        if (w == salvo) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !qobject_cast<QComboBox*>(e->parentWidget())) pon(e, e->text());
        else if (auto* c = qobject_cast<QComboBox*>(w)) pon(c, c->currentText());
        else if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) pon(w, TextoDe(w));
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) pon(b, b->isChecked() ? "+" : "-");
    }
    return out;
}

// The controls that changed from `antes`, a copy of `texto` aside (a window
// may copy a box into another as it is typed: the borrower's data of the
// loan contract go to both its pages).
QStringList Cambiados(const QMap<QString, QString>& antes, const QMap<QString, QString>& despues, const QString& texto) {
    QStringList out;
    for (auto it = despues.begin(); it != despues.end(); ++it)
        if (antes.value(it.key()) != it.value() && it.value() != texto)
            out << it.key() + ": \"" + antes.value(it.key()) + "\" -> \"" + it.value() + "\"";
    return out;
}

// Keys as the clerk types them, each into whatever holds the focus then.
void Escribe(const QList<int>& teclas) {
    for (int tecla : teclas) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, Qt::Key(tecla));
    }
}

class LineBoxEnter : public Arranque {
protected:
    void SetUp() override {
        Arranque::SetUp();
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        Basico::Crea_Base_Ano(QDate::currentDate().year());
        MuestraPrincipal();
    }
    void TearDown() override {
        CierraVentanas();
        Arranque::TearDown();
    }

    // Types a line, Enter and another line in each box of several lines the
    // window shows (each page of its tabs looked at), and notes the boxes
    // typed in as "window.box".
    void Prueba(Form& f, const QString& modo, QSet<QString>& probadas) {
        SCOPED_TRACE((f.Name() + " " + modo).toStdString());
        ASSERT_TRUE(f.IsLoaded() && f.IsVisible());
        for (QWidget* caja : CajasDeLineas(f)) {
            // A box on a page of tabs not showing: that page is chosen.
            for (QWidget* p = caja->parentWidget(); p && p != f.Widget(); p = p->parentWidget())
                if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                    if (tabs->indexOf(p) >= 0) tabs->setCurrentWidget(p);
            if (!caja->isVisible() || !caja->isEnabled()) continue;
            const QString nombre = f.Name() + "." + caja->objectName();
            SCOPED_TRACE(nombre.toStdString());
            QWidget* ventana = f.Frame()->window();
            if (!ventana->isActiveWindow()) {
                ventana->activateWindow();
                QTest::qWaitForWindowActive(ventana);
            }
            Vacia(caja);
            caja->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), caja);
            const QMap<QString, QString> antes = Estado(f, caja);
            Dialogs::ClearShown();
            Escribe({Qt::Key_U, Qt::Key_N, Qt::Key_O, Qt::Key_Return, Qt::Key_D, Qt::Key_O, Qt::Key_S});
            ASSERT_TRUE(f.IsLoaded() && f.IsVisible()) << "Enter closed the window";
            EXPECT_EQ(QApplication::focusWidget(), caja) << "Enter moved the focus on";
            EXPECT_EQ(TextoDe(caja).toStdString(), "uno\ndos");
            EXPECT_EQ(Cambiados(antes, Estado(f, caja), TextoDe(caja)).join("; ").toStdString(), "")
                << "another control changed";
            EXPECT_TRUE(Dialogs::Shown().isEmpty()) << Dialogs::LastPrompt().toStdString();
            probadas.insert(nombre);
        }
    }
};

TEST_F(LineBoxEnter, EnterStartsALineInEveryBoxOfSeveralLinesAndNothingMovesOn) {
    // Windows that show boxes of several lines only when opened in a way of
    // their own: opened so, the test runs inside while they are shown.
    struct Modo {
        const char* que;
        std::function<void(const std::function<void(Form&)>&)> abre;
    };
    const auto muestra = [](Form& f, const std::function<void()>& prepara, const std::function<void(Form&)>& prueba) {
        f.Show();
        prepara();
        prueba(f);
        f.Close();
    };
    const Modo modos[] = {
        {"ficha del vehículo en su página \"Otros\"",
         [&](const std::function<void(Form&)>& prueba) {
             muestra(frmAparato(), [] { frmAparato().Muestra_Pestana(2); }, prueba);
         }},
        {"estado que manda e-mail y SMS",
         [&](const std::function<void(Form&)>& prueba) {
             muestra(frmGestEstados(), [] {
                 for (const char* caja : {"chEmail", "chSMS"}) frmGestEstados().Ctl<QCheckBox>(caja)->click();
             }, prueba);
         }},
        {"hoja de avería abierta desde una orden de reparación",
         [](const std::function<void(Form&)>& prueba) {
             ASSERT_TRUE(frmUniversal().Abre_Tipo("Reps"));
             Dialogs::QueueModal(prueba);
             frmUniversal().Ventana_Averia(true);
             frmUniversal().Close();
         }},
    };
    QSet<QString> vistas, probadas;
    const auto anota = [&vistas](Form& f) {
        for (QWidget* c : CajasDeLineas(f)) vistas.insert(f.Name() + "." + c->objectName());
    };
    for (const VentanaRegistrada& v : Ventanas_Registradas()) {
        if (QLatin1String(v.accessor) == QLatin1String("MDIPrinc")) continue;
        Form& f = v.ventana();
        f.Widget();
        if (f.IsLoaded() && !CajasDeLineas(f).isEmpty()) {
            anota(f);
            f.Show();
            QTest::qWait(30);   // what the window does once shown (its timers)
            if (f.IsLoaded() && f.IsVisible()) Prueba(f, QStringLiteral("abierta"), probadas);
        }
        if (f.IsLoaded()) f.Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (const Modo& m : modos)
        m.abre([&](Form& f) {
            anota(f);
            Prueba(f, QString::fromUtf8(m.que), probadas);
        });
    // The layout's conformity text is read and written by the layout editor
    // but never shown for typing.
    const QSet<QString> ocultas = {QStringLiteral("frmConfImp.txtConformidad")};
    QStringList sinProbar;
    for (const QString& caja : vistas)
        if (!probadas.contains(caja) && !ocultas.contains(caja)) sinProbar << caja;
    sinProbar.sort();
    EXPECT_TRUE(sinProbar.isEmpty()) << "boxes no way of opening showed: " << sinProbar.join(", ").toStdString();
    EXPECT_TRUE(probadas.contains("frmAveria.txtDescripcion") && probadas.contains("frmAveria.txtReparacion"));
}

}  // namespace
