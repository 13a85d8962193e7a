// A key held down on a box, on a real X server with a window manager: the
// server repeats a held key (after 660 ms, 25 times a second) as pairs of a
// release and a press, which reach the window that comes back once the box
// has closed. The box answers once; the window under it, and the windows
// under that one, stay open with what was typed in them.
//
// Runs on the xcb platform only (its own ctest entry starts the X server,
// the window manager and the keyboard's repeat); elsewhere it is skipped.
#include "ArranqueFixture.h"

#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "data/NuevoAno.h"
#include "documents/frmVencimientos.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "shell/frmAcceso.h"
#include "shell/frmVendedores.h"
#include "support/BoxKeys.h"
#include "workshop/frmAgenda.h"
#include "workshop/frmAparato.h"
#include "workshop/frmLocAparatos.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QEventLoop>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace ui;

namespace {

class HeldKeys : public Arranque {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: run by its own entry of the suite";
        ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool holds the keys";
        Arranque::SetUp();
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        BoxKeys::ResetLoops();
        MuestraPrincipal();
    }
    void TearDown() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
        Dialogs::SetRealBoxes(false);
        CierraVentanas();
        Basico::Fin_Programa = false;
        Arranque::TearDown();
    }

    // Shows the box that `dispara` asks, for real, and once the box has the
    // keyboard holds `tecla` (an X key name) down for 1.5 s on it; when the
    // box has closed, the window `bajo` that asked it has the keyboard again
    // (brought to the front as the program does when a box closes). Returns
    // how many boxes came up with `aviso`.
    static int Sostiene(const char* tecla, const QString& aviso, QWidget* bajo, const std::function<void()>& dispara) {
        const QPointer<QWidget> abajo(bajo);   // a window the hold closed is gone
        QProcess mano;
        bool bajada = false;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (bajada && !caja && abajo && !abajo->window()->isActiveWindow()) abajo->window()->activateWindow();
            if (bajada || !caja || !caja->isActiveWindow()) return;
            bajada = true;
            const QString t = QString::fromLatin1(tecla);
            mano.start("sh", {"-c", "xdotool keydown " + t + "; sleep 1.5; xdotool keyup " + t});
        });
        vigia.start(10);
        Dialogs::ClearShown();
        Dialogs::SetRealBoxes(true);
        dispara();
        // The rest of the hold reaches whatever has the keyboard now, waited
        // for in an event loop as the program waits (each event handled as
        // it comes); a box that comes up meanwhile is left to the keys, then
        // closed.
        QEventLoop espera;
        QObject::connect(&mano, &QProcess::finished, &espera, [&espera] {
            QTimer::singleShot(300, &espera, &QEventLoop::quit);
        });
        QTimer::singleShot(8000, &espera, &QEventLoop::quit);
        if (bajada && mano.state() != QProcess::NotRunning) espera.exec();
        vigia.stop();
        Dialogs::SetRealBoxes(false);
        while (QWidget* otra = QApplication::activeModalWidget()) {
            if (!qobject_cast<QMessageBox*>(otra)) break;
            static_cast<QMessageBox*>(otra)->reject();
            QTest::qWait(50);
        }
        EXPECT_TRUE(bajada) << "the box never had the keyboard";
        int vistas = 0;
        for (const ShownMessage& m : Dialogs::Shown()) vistas += m.prompt == aviso;
        return vistas;
    }
    static void Activa(Form& f) {
        QWidget* w = f.Frame()->window();
        w->activateWindow();
        QTest::qWaitForWindowActive(w);
    }
};

TEST_F(HeldKeys, EscHeldOnTheVehicleCardsBoxLeavesTheCardTheLocatorAndTheAgendaOpen) {
    const QString aviso = QString::fromUtf8("El campo del cliente es obligatorio.");
    // Whether the toolkit marks the server's repeats as such depends on the
    // moment each one is read: ten holds, as a clerk's day brings them.
    for (int vez = 1; vez <= 10; ++vez) {
        SCOPED_TRACE(vez);
        frmAgenda().Show();
        frmLocAparatos().Show();
        FrmAparato& ficha = frmAparato();
        ficha.Restaura();
        ficha.Show();
        Activa(ficha);
        ficha.txtNSerie->setText("1234BCD");
        ficha.txtNSerie->setFocus();
        QWidget* foco = ficha.txtNSerie;
        EXPECT_EQ(Sostiene("Escape", aviso, foco, [&] { QTest::keyClick(foco, Qt::Key_F6); }), 1);
        for (Form* f : std::initializer_list<Form*>{&frmAparato(), &frmLocAparatos(), &frmAgenda()}) {
            ASSERT_TRUE(f->IsLoaded()) << f->Name().toStdString() << " closed by the held Esc";
            EXPECT_TRUE(f->IsVisible()) << f->Name().toStdString();
        }
        EXPECT_EQ(ficha.txtNSerie->text(), "1234BCD");
    }
}

TEST_F(HeldKeys, EscHeldOnABadDueDateKeepsTheDueDatesWindow) {
    const QString aviso = QString::fromUtf8("La fecha de vencimiento introducida no es válida.");
    bool abierta = false;
    Dialogs::QueueModal([&](Form& f) {
        abierta = true;
        auto* fecha = f.Ctl<QLineEdit>("txtFVenc");
        auto* importe = f.Ctl<QLineEdit>("txtImpVenc");
        Activa(f);
        fecha->setText(QDate::currentDate().toString("dd/MM/yyyy"));
        importe->setText("40");
        importe->setFocus();
        QTest::keyClick(importe, Qt::Key_Return);
        const ui::Grid* vencimientos = f.Ctl<ui::Grid>("Grid1");
        ASSERT_NE(vencimientos, nullptr);
        const int filas = vencimientos->Rows();
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            fecha->setText("31/02/2026");
            importe->setText("60");
            importe->setFocus();
            EXPECT_EQ(Sostiene("Escape", aviso, importe, [&] { QTest::keyClick(importe, Qt::Key_Return); }), 1);
            ASSERT_TRUE(f.IsLoaded()) << "the held Esc closed the window";
            EXPECT_TRUE(f.IsVisible());
            EXPECT_EQ(vencimientos->Rows(), filas) << "the due date typed is kept";
        }
        f.Close();
    });
    frmVencimientos().Entrar("Cobros", "100.00");
    EXPECT_TRUE(abierta);
}

TEST_F(HeldKeys, EscOrSpaceHeldOnTheLoginsBoxKeepsTheLoginAndThePassword) {
    Tecnico("Ana", FrmVendedores::StoredPassword("Secreto"), "1111111111");
    const QString aviso = QString::fromUtf8("El password no es válido.");
    for (const char* tecla : {"Escape", "Escape", "Escape", "space", "space", "space"}) {
        SCOPED_TRACE(tecla);
        frmAcceso().Entrar();
        Activa(frmAcceso());
        auto* password = frmAcceso().Ctl<QLineEdit>("txtPassword");
        password->setText("otro");
        password->setFocus();
        EXPECT_EQ(Sostiene(tecla, aviso, password, [&] { QTest::keyClick(password, Qt::Key_Return); }), 1);
        ASSERT_TRUE(frmAcceso().IsLoaded()) << "the held key closed the login";
        EXPECT_TRUE(frmAcceso().IsVisible());
        EXPECT_FALSE(Basico::Fin_Programa) << "the held key ended the program";
        EXPECT_FALSE(password->text().contains(' ')) << "the held space bar typed blanks: \""
                                                    << password->text().toStdString() << "\"";
        frmAcceso().Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The login closed by the test ends the program: the next boxes wait again.
        Basico::Fin_Programa = false;
        BoxKeys::ResetLoops();
    }
}

}  // namespace
