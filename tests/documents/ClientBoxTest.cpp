// The invoice's client box with the real boxes on screen, driven by keys and
// clicks through the main window: a name not on file is asked about once,
// "Datos del Cliente" opens only on Yes, nothing asks while it is open, and
// no box is left open or modal behind another.
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "common/Basico_Vencimientos.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "documents/frmDatosClis.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

using ui::Dialogs;

namespace {

const QString kPregunta = QString::fromUtf8("Dicho cliente no existe, ¿desea darlo de alta ahora?");

// Acts on the real modal boxes as they come up, one step for each, and
// records what came up. A box with no step left is closed and counted as
// unexpected, so a fault shows as a failure and never hangs the run. As a
// window manager does, when the active window goes the one beneath it (the
// box still open, else the main window) is activated.
class Conductor : public QObject {
public:
    using Accion = std::function<void(QWidget* box)>;
    Conductor() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Mira(); });
        timer_.start();
    }
    void Paso(Accion a) { pasos_.append(std::move(a)); }
    QStringList vistos;      // "caption: text" of every box that came up
    int inesperados = 0;
    int maxAnidados = 0;     // most modal boxes open at once
private:
    void Mira() {
        QWidget* box = QApplication::activeModalWidget();
        int abiertos = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal()) ++abiertos;
        maxAnidados = std::max(maxAnidados, abiertos);
        if (!QApplication::activeWindow() && !QApplication::activePopupWidget()) {
            QWidget* debajo = box && box->isVisible() ? box : MDIPrinc().MainWindow();
            if (debajo && debajo->isVisible()) debajo->activateWindow();
        }
        if (!box || !box->isVisible() || box == atendido_) return;
        // The clerk acts on the box once it is up and has the keyboard.
        if (QApplication::activeWindow() != box) {
            box->activateWindow();
            return;
        }
        atendido_ = box;
        QString texto;
        if (auto* l = box->findChild<QLabel*>(QStringLiteral("Label1"))) texto = l->text();
        vistos << box->windowTitle() + QStringLiteral(": ") + texto;
        if (pasos_.isEmpty()) {
            ++inesperados;
            box->close();
            return;
        }
        Accion a = pasos_.takeFirst();
        a(box);
    }
    QTimer timer_;
    QList<Accion> pasos_;
    QPointer<QWidget> atendido_;
};

class ClientBoxTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        Basico::Reinicia_Sesion();
        ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "España"}));
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        Basico::Usuario_Actual = QStringLiteral("Ana");
        Basico::Perfil_Actual.clear();
        Basico::ClearSchedule();
        Basico::Crea_Base_Ano(QDate::currentDate().year());
        Ventas("DELETE FROM Series");
        Ventas("INSERT INTO Clientes (Codigo, Nombre, Calle) VALUES ('000001', 'Talleres Ruiz', 'Mayor 3')");
        MDIPrinc().Muestra();
        MDIPrinc().MainWindow()->activateWindow();
        QApplication::processEvents();
        // The boxes come up for real: the keys and the focus go where they would.
        Dialogs::SetScripted(false);
        qInstallMessageHandler(Avisos);
        avisos().clear();
    }
    void TearDown() override {
        qInstallMessageHandler(nullptr);
        // Whatever box a failure left open goes before the scripted close.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal()) w->close();
        Dialogs::SetScripted(true);
        frmDatosClis().Close();
        frmUniversal().Close();
        frmUniversal().Nombre_Form.clear();
        CierraPrincipal();
        TestEnv::TearDown();
    }
    static QStringList& avisos() {
        static QStringList a;
        return a;
    }
    static void Avisos(QtMsgType t, const QMessageLogContext&, const QString& m) {
        avisos() << m;
        if (t == QtFatalMsg || t == QtCriticalMsg) fprintf(stderr, "%s\n", qPrintable(m));
    }
    void Ventas(const QString& sql) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(base.Execute(sql)) << sql.toStdString();
        base.Close();
    }
    static FrmUniversal& W() { return frmUniversal(); }
    template <class T = QWidget>
    static T* C(const char* name) { return W().Ctl<T>(QLatin1String(name)); }
    static QWidget* Focused() { return QApplication::focusWidget(); }
    // Typed key by key; letters beyond ASCII as the keyboard sends them.
    static void Teclea(const QString& text) {
        for (const QChar ch : text) {
            QWidget* w = Focused();
            if (ch.unicode() < 128) {
                QTest::keyClick(w, char(ch.unicode()));
            } else {
                QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
        }
    }
    static bool Has(QWidget* box) { return box && (Focused() == box || box->isAncestorOf(Focused())); }
    // Lets the timers and posted events run for a while.
    static void Espera(int ms = 100) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    static bool NingunaModal() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal()) return false;
        return QApplication::activeModalWidget() == nullptr;
    }
    // The answers of the question, by the button the clerk clicks.
    static Conductor::Accion Responde(const char* boton) {
        return [boton](QWidget* box) {
            auto* b = box->findChild<QPushButton*>(QLatin1String(boton));
            ASSERT_NE(b, nullptr);
            QTest::mouseClick(b, Qt::LeftButton);
        };
    }
    static Conductor::Accion No() { return Responde("Command1"); }
    static Conductor::Accion Si() { return Responde("Command2"); }
    // Opens a new invoice with F9 and types the client's name, then Enter.
    void Teclea_Cliente(const QString& nombre) {
        QComboBox* party = C<QComboBox>("cmbClientes");
        party->setFocus();
        party->lineEdit()->selectAll();
        Teclea(nombre);
        QTest::keyClick(Focused(), Qt::Key_Return);
        Espera();
    }
    void Nueva_Factura() {
        QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F9);
        ASSERT_TRUE(W().IsLoaded());
        ASSERT_EQ(W().Nombre_Form, "Fact");
        Espera();
    }
    static int Preguntas(const Conductor& c) {
        int n = 0;
        for (const QString& v : c.vistos) n += v.endsWith(kPregunta);
        return n;
    }
    static QPoint Flecha(QComboBox* c) { return QPoint(c->width() - 6, c->height() / 2); }
};

TEST_F(ClientBoxTest, ANameNotOnFileIsAskedOnceAndTheArrowOpensTheList) {
    Nueva_Factura();
    Conductor conductor;
    conductor.Paso(No());
    Teclea_Cliente(QString::fromUtf8("María José"));
    EXPECT_EQ(Preguntas(conductor), 1);
    EXPECT_TRUE(Has(C("cmbCodigo"))) << "Enter goes on to the line's code; focus on "
                                     << (Focused() ? Focused()->objectName().toStdString() : std::string("nothing"))
                                     << ", active window "
                                     << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : std::string("none"));
    EXPECT_TRUE(NingunaModal());

    // The arrow opens the list of clients, and nothing asks.
    QComboBox* party = C<QComboBox>("cmbClientes");
    QTest::mouseClick(party, Qt::LeftButton, {}, Flecha(party));
    Espera();
    EXPECT_TRUE(party->view()->isVisible()) << "the list is open";
    QTest::keyClick(party->view(), Qt::Key_Escape);
    Espera();
    EXPECT_FALSE(party->view()->isVisible());
    // Leaving the box again with the same name: not asked again.
    QTest::keyClick(Focused(), Qt::Key_Tab);
    Espera();
    EXPECT_EQ(Preguntas(conductor), 1) << conductor.vistos.join(" | ").toStdString();
    EXPECT_EQ(conductor.inesperados, 0) << conductor.vistos.join(" | ").toStdString();
    EXPECT_EQ(party->currentText(), QString::fromUtf8("María José"));
    EXPECT_TRUE(NingunaModal());
    EXPECT_FALSE(avisos().join("\n").contains("Recursive")) << avisos().join("\n").toStdString();

    // Another name typed is asked about in its turn.
    conductor.Paso(No());
    Teclea_Cliente(QString::fromUtf8("José María"));
    EXPECT_EQ(Preguntas(conductor), 2);
    EXPECT_TRUE(NingunaModal());
}

TEST_F(ClientBoxTest, ThePartyWindowOpensOnYesAndNothingAsksWhileItIsOpen) {
    Nueva_Factura();
    Conductor conductor;
    bool vioDatos = false;
    conductor.Paso(Si());
    conductor.Paso([&](QWidget* box) {
        vioDatos = box->windowTitle() == "Datos del Cliente";
        // The window as the clerk meets it: keys go to its boxes, and its
        // "Salir (Esc)" closes it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    Teclea_Cliente(QString::fromUtf8("María José"));
    Espera(200);
    EXPECT_TRUE(vioDatos) << conductor.vistos.join(" | ").toStdString();
    EXPECT_EQ(Preguntas(conductor), 1) << conductor.vistos.join(" | ").toStdString();
    EXPECT_EQ(conductor.inesperados, 0) << conductor.vistos.join(" | ").toStdString();
    EXPECT_EQ(conductor.maxAnidados, 1) << "one box at a time";
    EXPECT_FALSE(frmDatosClis().IsLoaded());
    EXPECT_TRUE(NingunaModal());
    EXPECT_FALSE(avisos().join("\n").contains("Recursive")) << avisos().join("\n").toStdString();

    // The program still takes keys: the line's code box is where Enter went.
    QTest::keyClicks(Focused(), "X1");
    EXPECT_EQ(C<QComboBox>("cmbCodigo")->currentText(), "X1");
    C<QComboBox>("cmbCodigo")->setEditText("");

    // Accepted with F6, the client is registered; leaving the name box later
    // finds it (its code comes in) and asks nothing.
    conductor.Paso(Si());
    conductor.Paso([](QWidget* box) {
        ASSERT_EQ(box->windowTitle(), "Datos del Cliente");
        box->findChild<QLineEdit*>("txtCalle")->setFocus();
        Teclea("Real 7");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    });
    Teclea_Cliente("Ana Gil");
    Espera(200);
    EXPECT_EQ(Preguntas(conductor), 2) << conductor.vistos.join(" | ").toStdString();
    EXPECT_FALSE(frmDatosClis().IsLoaded());
    EXPECT_EQ(W().Calle, "Real 7");
    EXPECT_EQ(C<QComboBox>("cmbClientes")->currentText(), "Ana Gil");
    EXPECT_EQ(C<QLineEdit>("txtCodCli")->text(), "");
    C<QComboBox>("cmbClientes")->setFocus();
    QTest::keyClick(Focused(), Qt::Key_Return);
    Espera();
    EXPECT_EQ(Preguntas(conductor), 2) << conductor.vistos.join(" | ").toStdString();
    EXPECT_FALSE(C<QLineEdit>("txtCodCli")->text().isEmpty()) << "the registered client is found";
    EXPECT_EQ(conductor.inesperados, 0) << conductor.vistos.join(" | ").toStdString();
    EXPECT_TRUE(NingunaModal());
}

// The main window losing the focus to another window while the name box
// has it (a box of another window, the window manager) is no leaving.
TEST_F(ClientBoxTest, AnotherWindowTakingTheFocusAsksNothing) {
    Nueva_Factura();
    Conductor conductor;
    QComboBox* party = C<QComboBox>("cmbClientes");
    party->setFocus();
    Teclea(QString::fromUtf8("María José"));
    QWidget otra;
    otra.resize(100, 100);
    otra.show();
    QApplication::setActiveWindow(&otra);
    Espera();
    EXPECT_EQ(Preguntas(conductor), 0) << conductor.vistos.join(" | ").toStdString();
    otra.close();
    W().Widget()->window()->activateWindow();
    QApplication::setActiveWindow(W().Widget()->window());
    Espera();
    // Leaving it for real asks.
    conductor.Paso(No());
    party->setFocus();
    QTest::keyClick(Focused(), Qt::Key_Return);
    Espera();
    EXPECT_EQ(Preguntas(conductor), 1) << conductor.vistos.join(" | ").toStdString();
    EXPECT_TRUE(NingunaModal());
}

}  // namespace
