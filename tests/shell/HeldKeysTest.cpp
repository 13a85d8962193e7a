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
#include "shell/frmDiseno.h"
#include "shell/frmAcceso.h"
#include "shell/frmVendedores.h"
#include "documents/Banderas_Documento.h"
#include "documents/frmUniversal.h"
#include "parties/frmClientes.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "data/BaseAno.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "support/BoxKeys.h"
#include "support/Vigia.h"
#include "settings/frmSeries.h"
#include "utilities/frmAsistente.h"
#include "workshop/frmAgenda.h"
#include "workshop/frmAparato.h"
#include "workshop/frmLocAparatos.h"
#include "workshop/frmSelImp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QSet>
#include <QLineEdit>
#include <QListWidget>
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
        Vigia::Paso("setting up");
        Arranque::SetUp();
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        BoxKeys::ResetLoops();
        MuestraPrincipal();
    }
    void TearDown() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
        Vigia::Paso("closing the windows");
        Dialogs::SetRealBoxes(false);
        Dialogs::SetScripted(true);
        CierraVentanas();
        Basico::Fin_Programa = false;
        Arranque::TearDown();
        Vigia::Fin();
    }

    // The year's file and the ticket printer (the PDF printer, as graphics)
    // that a sale at the counter needs.
    bool PreparaVentas() {
        Basico::Crea_Base_Ano(QDate::currentDate().year());
        const QStringList conf{"Taller Pérez", "1", "C/ Mayor 1", "N. Ticket: ", "Fecha: ", "Descripción", "Cantidad",
                               "Importe", "TOTAL TICKET: ", "Entregado:", "Devolución:", "1", "1", "GRACIAS", "1",
                               print::kPdfPrinterName, "30", "", "", "", "", "", "0", "0"};
        return files::WriteLines(PathOf("ConfImpTicket.ini"), conf);
    }
    // The tickets stored this year.
    int Tickets() const {
        db::Database base = db::Database::Open(PathOf(yearly::FileName(QDate::currentDate().year())));
        const int n = base.Scalar("SELECT COUNT(*) FROM GralTicket").toInt();
        base.Close();
        return n;
    }
    // One line typed in the document on screen: two filters at 10.00.
    static void LineaEscrita() {
        ui::Grid* g = frmUniversal().Grid();
        g->SetRows(2);
        const QStringList celdas{"1", "F100", "Filtro", "2", "10.00", "", "20.00", "", "21"};
        for (int col = 0; col < celdas.size(); ++col) g->SetTextMatrix(0, col, celdas.at(col));
    }

    // Shows the box that `dispara` asks, for real, and once the box has the
    // keyboard holds `tecla` (an X key name) down for 1.5 s on it; when the
    // box has closed, the window `bajo` that asked it has the keyboard again
    // (brought to the front as the program does when a box closes). Returns
    // how many boxes came up with `aviso`.
    // A box that never gets the keyboard, or that the hold leaves open, is
    // closed after a few seconds: the test fails instead of waiting on it.
    static int Sostiene(const char* tecla, const QString& aviso, QWidget* bajo, const std::function<void()>& dispara) {
        Vigia::Paso(QString("holding %1 on the box \"%2\"").arg(tecla, aviso));
        const QPointer<QWidget> abajo(bajo);   // a window the hold closed is gone
        QProcess mano;
        bool bajada = false;
        bool sinTeclado = false, quedoAbierta = false;
        int intentos = 0;
        QElapsedTimer reloj, suelta;
        reloj.start();
        QTimer vigia;
        QObject::connect(&mano, &QProcess::finished, [&] { suelta.start(); });
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (bajada && !caja && abajo && !abajo->window()->isActiveWindow()) abajo->window()->activateWindow();
            if (caja && bajada && suelta.isValid() && suelta.elapsed() > 2000) {
                quedoAbierta = true;
                caja->reject();
                return;
            }
            if (!bajada && caja && !caja->isActiveWindow()) {
                // The desktop left the box behind: asked for the front again,
                // and given up on after ten seconds.
                if (reloj.elapsed() > 10000) {
                    sinTeclado = true;
                    caja->reject();
                } else if (++intentos % 100 == 0) {
                    caja->activateWindow();
                }
                return;
            }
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
        EXPECT_FALSE(sinTeclado) << "the box was closed unanswered: the desktop never gave it the keyboard";
        EXPECT_FALSE(quedoAbierta) << "the box was closed unanswered: the hold left it open";
        int vistas = 0;
        for (const ShownMessage& m : Dialogs::Shown()) vistas += m.prompt == aviso;
        return vistas;
    }
    // Counts the presses of a key (a key code) that reach the program while
    // it lives, repeats included: a hold of 1.5 s brings some twenty.
    // Counted before any other filter of the program sees the key (one that
    // drops what is typed during a wait included): installed again, in front
    // of the others, every few milliseconds.
    struct Cuenta : QObject {
        explicit Cuenta(int tecla) : key(tecla) {
            qApp->installEventFilter(this);
            QObject::connect(&delante, &QTimer::timeout, this, [this] { qApp->installEventFilter(this); });
            delante.start(5);
        }
        ~Cuenta() override { qApp->removeEventFilter(this); }
        int Presiones() const { return int(vistas.size()); }
        bool eventFilter(QObject*, QEvent* ev) override {
            if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == key)
                vistas.insert(static_cast<QKeyEvent*>(ev)->timestamp());
            return false;
        }
        int key;
        QSet<quint64> vistas;
        QTimer delante;
    };
    // Runs `teclas` (xdotool commands) on the window that has the keyboard.
    static void Empieza(QProcess& mano, const QString& teclas) { mano.start("sh", {"-c", teclas}); }
    // Waits, handling each event as it comes, until the hand has let go and
    // what it typed has arrived.
    static void Espera(QProcess& mano) {
        QEventLoop espera;
        QObject::connect(&mano, &QProcess::finished, &espera, [&espera] {
            QTimer::singleShot(300, &espera, &QEventLoop::quit);
        });
        QTimer::singleShot(8000, &espera, &QEventLoop::quit);
        if (mano.state() != QProcess::NotRunning) espera.exec();
        QTest::qWait(100);
    }
    // Both; returns how many presses of `tecla` arrived.
    static int Teclea(const QString& teclas, int tecla) {
        Vigia::Paso("typing: " + teclas);
        Cuenta cuenta(tecla);
        QProcess mano;
        Empieza(mano, teclas);
        Espera(mano);
        return cuenta.Presiones();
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

// A window inside the main window over another one: Esc held on the front
// one closes it, and its repeats never close the one behind, nor ask there
// whether to drop what was typed in it.
TEST_F(HeldKeys, EscHeldOnAWindowInsideTheMainWindowClosesItAloneNotTheOneBehind) {
    Basico::Crea_Base_Ano(QDate::currentDate().year());
    struct Caso {
        const char* que;
        std::function<Form&()> abre;   // the window behind, on screen and active
    };
    const Caso casos[] = {
        {"repair order", [] () -> Form& {
             // F6 of the main window opens a new repair order.
             Teclea("xdotool key F6", Qt::Key_F6);
             return frmUniversal();
         }},
        {"agenda", [] () -> Form& {
             frmAgenda().Show();
             Activa(frmAgenda());
             return frmAgenda();
         }},
    };
    for (const Caso& c : casos) {
        for (int vez = 1; vez <= 3; ++vez) {
            SCOPED_TRACE(std::string(c.que) + " " + std::to_string(vez));
            Form& detras = c.abre();
            ASSERT_TRUE(detras.IsLoaded() && detras.IsVisible());
            QPointer<QWidget> marco = detras.Frame();
            const bool orden = &detras == &frmUniversal();
            if (orden) {
                ASSERT_EQ(frmUniversal().Nombre_Form, "Reps");
                frmUniversal().Ctl<QComboBox>("cmbClientes")->setEditText("Ana Ruiz");
            }
            // F7, the main window's key for a new client, opens the card over it.
            Teclea("xdotool key F7", Qt::Key_F7);
            ASSERT_TRUE(frmClientes().IsLoaded() && frmClientes().IsVisible()) << "F7 opened no client card";
            Activa(frmClientes());
            Dialogs::ClearShown();
            const int repetidas = Teclea("xdotool keydown Escape; sleep 1.5; xdotool keyup Escape", Qt::Key_Escape);
            EXPECT_GE(repetidas, 5) << "the server's repeats of the held key never arrived";
            EXPECT_FALSE(frmClientes().IsLoaded()) << "the card stays open";
            ASSERT_TRUE(detras.IsLoaded()) << "the held Esc closed the window behind";
            EXPECT_TRUE(detras.IsVisible());
            EXPECT_EQ(detras.Frame(), marco.data());
            EXPECT_TRUE(Dialogs::Shown().isEmpty()) << Dialogs::LastPrompt().toStdString();
            if (orden) {
                EXPECT_EQ(frmUniversal().Ctl<QComboBox>("cmbClientes")->currentText(), "Ana Ruiz");
                frmUniversal().Ctl<QComboBox>("cmbClientes")->setEditText(QString());
            }
            // A new press of Esc acts again, on the window in front.
            Activa(detras);
            Dialogs::QueueAnswer(ui::vbYes);
            Teclea("xdotool key Escape", Qt::Key_Escape);
            EXPECT_FALSE(detras.IsLoaded()) << "a fresh Esc closes the window behind too";
            Dialogs::Reset();
            CierraVentanas();
        }
    }
}

// F6 released in "Finalización de Venta" finishes the sale once: the ticket
// it stores is the only one, and the new empty ticket behind it, which the
// editor shows once it stored the sale, never hears of that F6. Pressed as a
// clerk does, and held on too. While the ticket prints and the printer is
// waited for, what is pressed is dropped: F6 pressed again, Enter and a
// figure, or F6 held on past the wait, reach neither the sale window nor the
// next ticket.
TEST_F(HeldKeys, F6InTheSaleWindowFinishesTheSaleAndNeverReachesTheNextTicket) {
    ASSERT_TRUE(PreparaVentas());
    struct Caso {
        const char* teclas;
        int presiones;   // at least
        int corte;       // seconds waited for the printer
    };
    const Caso casos[] = {
        {"xdotool key F6", 1, 0},
        {"xdotool keydown F6; sleep 1.5; xdotool keyup F6", 5, 0},
        {"xdotool key F6; sleep 1; xdotool key F6; sleep 0.2; xdotool key Return 5 F6", 3, 2},
        {"xdotool key F6; sleep 0.5; xdotool keydown F6; sleep 4; xdotool keyup F6", 20, 2},
    };
    int grabados = 0;
    for (const Caso& c : casos) {
        FrmUniversal::Segundos_Corte = c.corte;
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(std::string(c.teclas) + " " + std::to_string(vez));
            ASSERT_TRUE(frmUniversal().Abre_Tipo("Ticket"));
            Activa(frmUniversal());
            LineaEscrita();
            frmUniversal().Ctl<QComboBox>("cmbClientes")->setEditText("Contado");
            frmUniversal().Ctl<QLineEdit>("txtTotal")->setText("20.00");
            Cuenta cuenta(Qt::Key_F6);
            QProcess mano;
            bool abierta = false;
            Dialogs::QueueModal([&](Form& f) {
                abierta = true;
                Activa(f);
                QCheckBox* imprimir = f.Ctl<QCheckBox>("chImprimir");
                imprimir->setFocus();
                for (int i = 0; i < 500 && !imprimir->hasFocus(); ++i) QTest::qWait(10);
                Empieza(mano, c.teclas);
                // Back to the editor as soon as the sale is finished: the
                // rest of the keys reach it there.
                QElapsedTimer reloj;
                reloj.start();
                while (f.IsLoaded() && reloj.elapsed() < 15000) QTest::qWait(5);
            });
            Dialogs::ClearShown();
            frmUniversal().Finalizar();
            Espera(mano);
            const int presiones = cuenta.Presiones();
            EXPECT_TRUE(abierta);
            EXPECT_GE(presiones, c.presiones) << "the F6 typed never arrived";
            EXPECT_TRUE(frmTicket().boGrabado);
            EXPECT_EQ(Tickets(), ++grabados);
            for (const ShownMessage& m : Dialogs::Shown())
                EXPECT_NE(m.prompt, "Ha de introducirse algún dato antes de Aceptar.");
            ASSERT_TRUE(frmUniversal().IsLoaded());
            EXPECT_EQ(frmUniversal().Ctl<QComboBox>("cmbClientes")->currentText(), "") << "a new ticket follows";
            EXPECT_EQ(frmUniversal().Grid()->Rows(), 1);
            for (const char* caja : {"cmbClientes", "cmbCodigo", "cmbConcepto"})
                EXPECT_EQ(frmUniversal().Ctl<QComboBox>(caja)->currentText(), "") << caja << ": typed during the wait";
            frmUniversal().Close();
        }
    }
    FrmUniversal::Segundos_Corte = 3;
}

// The print choice of a repair order, worked from the keyboard as a clerk
// does: Space ticks, Down moves from choice to choice and then through the
// quote question's answers, held on too; none of it closes the window, and
// Enter accepts what was chosen.
TEST_F(HeldKeys, ThePrintChoiceTakesSpaceAndTheArrowsAndClosesOnlyOnEnter) {
    bool doc = true, taller = true, vehiculo = false, cliente = false;
    QString renuncia;
    bool abierta = false, sigue = false;
    int abajo = 0;
    QString foco, respuesta;
    Dialogs::QueueModal([&](Form& f) {
        abierta = true;
        Activa(f);
        auto* primera = f.Ctl<QCheckBox>("chImp0");
        primera->setFocus();
        for (int i = 0; i < 500 && !primera->hasFocus(); ++i) QTest::qWait(10);
        abajo = Teclea("xdotool key space Down space Down Down Down Down; sleep 0.3; "
                       "xdotool keydown Down; sleep 1.5; xdotool keyup Down",
                       Qt::Key_Down);
        sigue = f.IsLoaded();
        if (!sigue) return;
        foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        respuesta = f.Ctl<QComboBox>("cmbRenuncia")->currentText();
        Teclea("xdotool key Return", Qt::Key_Return);
    });
    frmSelImp().Devuelve_Impresiones(doc, taller, vehiculo, cliente, renuncia);
    ASSERT_TRUE(abierta);
    EXPECT_GE(abajo, 10) << "the held Down never repeated";
    ASSERT_TRUE(sigue) << "a key closed the choice";
    EXPECT_EQ(foco, "cmbRenuncia");
    EXPECT_EQ(respuesta, "No");
    EXPECT_FALSE(frmSelImp().IsLoaded()) << "Enter accepts";
    EXPECT_TRUE(!doc && !taller && vehiculo && cliente);
    EXPECT_EQ(renuncia, "No");
}

// A window or box that a key opened hears that key only once it was let go.
// Enter held in the empty code box of a ticket with a line: its repeats step
// to the concept box, the empty concept opens "Finalización de Venta", and
// the rest of the hold is dropped there: nothing is stored nor printed until
// the clerk chooses. A fresh Esc then leaves the sale window, the ticket
// still on screen with its line. In both menu designs.
TEST_F(HeldKeys, EnterHeldOnATicketOpensTheSaleWindowAndNeverFinishesTheSale) {
    ASSERT_TRUE(PreparaVentas());
    FrmDiseno::Fija_Ancho_Pantalla(16000);
    for (int vez = 1; vez <= 4; ++vez) {
        // Both menu designs, the main window started anew in each.
        const bool moderno = vez > 2;
        SCOPED_TRACE(std::string(moderno ? "modern design " : "classic design ") + std::to_string(vez));
        Vigia::Paso(QString("Enter held on a ticket, time %1").arg(vez));
        if (vez == 1 || vez == 3) {
            ASSERT_TRUE(files::WriteLines(PathOf("conf_diseno.ini"), {moderno ? " 1 " : " 0 "}));
            CierraVentanas();
            Dialogs::QueueAnswer(ui::vbYes);
            MDIPrinc().Close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Dialogs::Reset();
            BoxKeys::ResetLoops();
            MDIPrinc().Muestra();
            MuestraPrincipal();
            ASSERT_EQ(MDIPrinc().Diseno_Moderno(), moderno);
        }
        ASSERT_TRUE(frmUniversal().Abre_Tipo("Ticket"));
        Activa(frmUniversal());
        LineaEscrita();
        frmUniversal().Ctl<QComboBox>("cmbClientes")->setEditText("Contado");
        frmUniversal().Ctl<QLineEdit>("txtTotal")->setText("20.00");
        auto* codigo = frmUniversal().Ctl<QComboBox>("cmbCodigo");
        codigo->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return codigo->hasFocus(); }, 3000));
        ASSERT_TRUE(codigo->currentText().isEmpty());
        // The sale window shown for real, as the clerk meets it.
        Dialogs::SetScripted(false);
        Dialogs::ClearShown();
        bool abierta = false, abiertaTras = false;
        int guardadosTras = -1;
        QTimer mira;
        QObject::connect(&mira, &QTimer::timeout, [&] { abierta = abierta || frmTicket().IsVisible(); });
        mira.start(5);
        Cuenta cuenta(Qt::Key_Return);
        QProcess mano, suelta;
        // Once the hand let go: what the hold left, then a fresh Esc on it.
        QObject::connect(&mano, &QProcess::finished, [&] {
            QTimer::singleShot(400, [&] {
                abiertaTras = frmTicket().IsLoaded() && frmTicket().IsVisible();
                guardadosTras = Tickets();
                if (abiertaTras) {
                    frmTicket().Frame()->activateWindow();
                    (void)QTest::qWaitForWindowActive(frmTicket().Frame());
                    Empieza(suelta, "xdotool key Escape");
                }
            });
        });
        Empieza(mano, "xdotool keydown Return; sleep 1.5; xdotool keyup Return");
        Espera(mano);
        (void)QTest::qWaitFor([&] { return guardadosTras >= 0 && !frmTicket().IsLoaded(); }, 5000);
        if (frmTicket().IsLoaded()) frmTicket().Close();   // left open: closed so that the test goes on
        mira.stop();
        Dialogs::SetScripted(true);
        EXPECT_GE(cuenta.Presiones(), 5) << "the server's repeats of the held key never arrived";
        EXPECT_TRUE(abierta) << "the repeats never reached the empty concept";
        EXPECT_TRUE(abiertaTras) << "the hold that opened the sale window finished the sale";
        EXPECT_EQ(guardadosTras, 0) << "the sale was stored by the hold";
        EXPECT_EQ(Tickets(), 0) << "the fresh Esc stored the sale";
        ASSERT_TRUE(frmUniversal().IsLoaded());
        EXPECT_EQ(frmUniversal().Grid()->TextMatrix(0, 1), "F100") << "the ticket on screen lost its line";
        EXPECT_EQ(frmUniversal().Ctl<QComboBox>("cmbClientes")->currentText(), "Contado");
        Dialogs::QueueAnswer(ui::vbYes);
        frmUniversal().Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FrmDiseno::Fija_Ancho_Pantalla(0);
}

// Esc held on an order with a line typed: the question comes up once and stays up,
// whatever the hold's repeats; a fresh Esc answers it (No), and the order
// stays with what was typed in it.
TEST_F(HeldKeys, EscHeldOnAnEditedOrderAsksOnceAndTheHoldNeverAnswers) {
    Basico::Crea_Base_Ano(QDate::currentDate().year());
    const QString pregunta = QString::fromUtf8("El documento en pantalla no se ha grabado. ¿Desea abandonarlo?");
    for (int vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        Vigia::Paso(QString("Esc held on an edited order, time %1").arg(vez));
        Teclea("xdotool key F6", Qt::Key_F6);   // the main window's new repair order
        ASSERT_TRUE(frmUniversal().IsLoaded() && frmUniversal().IsVisible());
        ASSERT_EQ(frmUniversal().Nombre_Form, "Reps");
        Activa(frmUniversal());
        auto* cliente = frmUniversal().Ctl<QComboBox>("cmbClientes");
        cliente->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return cliente->hasFocus(); }, 3000));
        cliente->setEditText("Ana Ruiz");
        LineaEscrita();
        Dialogs::SetRealBoxes(true);
        Dialogs::ClearShown();
        bool arriba = false, arribaTras = false;
        QTimer mira;
        QObject::connect(&mira, &QTimer::timeout, [&] {
            arriba = arriba || qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        });
        mira.start(5);
        Cuenta cuenta(Qt::Key_Escape);
        QProcess mano, suelta;
        QObject::connect(&mano, &QProcess::finished, [&] {
            QTimer::singleShot(400, [&] {
                auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                arribaTras = caja != nullptr;
                if (caja) {
                    caja->activateWindow();
                    (void)QTest::qWaitForWindowActive(caja);
                    Empieza(suelta, "xdotool key Escape");
                    // Left unanswered by the fresh key: closed so that the test goes on.
                    const QPointer<QMessageBox> esa(caja);
                    QTimer::singleShot(3000, [esa] { if (esa) esa->reject(); });
                }
            });
        });
        Empieza(mano, "xdotool keydown Escape; sleep 1.5; xdotool keyup Escape");
        Espera(mano);
        (void)QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, 5000);
        mira.stop();
        Dialogs::SetRealBoxes(false);
        int preguntas = 0;
        for (const ShownMessage& m : Dialogs::Shown()) preguntas += m.prompt == pregunta;
        EXPECT_GE(cuenta.Presiones(), 5) << "the server's repeats of the held key never arrived";
        EXPECT_TRUE(arriba) << "Esc asked nothing";
        EXPECT_EQ(preguntas, 1);
        EXPECT_TRUE(arribaTras) << "the hold's own repeats answered the question";
        ASSERT_TRUE(frmUniversal().IsLoaded()) << "the order was abandoned";
        EXPECT_TRUE(frmUniversal().IsVisible());
        EXPECT_EQ(cliente->currentText(), "Ana Ruiz");
        Dialogs::QueueAnswer(ui::vbYes);
        frmUniversal().Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Real keys through the display server: Esc closes the start assistant,
// and in the series window Enter presses the focused "Guardar" (the name
// goes to the list) and "Aceptar" (the list is stored), held on too.
TEST_F(HeldKeys, TheKeyboardFinishesTheAssistantAndTheSeriesWindow) {
    Vigia::Paso("Esc in the assistant");
    frmAsistente().Entrar(true);
    ASSERT_TRUE(frmAsistente().IsVisible());
    Activa(frmAsistente());
    EXPECT_GE(Teclea("xdotool key Escape", Qt::Key_Escape), 1);
    EXPECT_FALSE(frmAsistente().IsLoaded()) << "Esc left the assistant open";

    Vigia::Paso("Enter in the series window");
    Ejecuta("DELETE FROM Series");
    frmSeries().Entrar();
    ASSERT_TRUE(frmSeries().IsVisible());
    Activa(frmSeries());
    auto* serie = frmSeries().Ctl<QLineEdit>("txtSerie");
    serie->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return serie->hasFocus(); }, 3000));
    Teclea("xdotool type B7; xdotool key Tab", Qt::Key_Tab);
    ASSERT_TRUE(frmSeries().Ctl("Picture3")->hasFocus()) << "Tab does not reach Guardar";
    EXPECT_EQ(Teclea("xdotool key Return", Qt::Key_Return), 1);
    auto* lista = frmSeries().Ctl<QListWidget>("lstSeries");
    ASSERT_EQ(lista->count(), 1) << "Enter on Guardar stored nothing in the list";
    EXPECT_EQ(lista->item(0)->text(), "B7");
    Dialogs::ClearShown();
    frmSeries().Ctl("cmdOk")->setFocus();
    EXPECT_GE(Teclea("xdotool keydown Return; sleep 1.5; xdotool keyup Return", Qt::Key_Return), 5)
        << "the server's repeats of the held key never arrived";
    EXPECT_FALSE(frmSeries().IsLoaded()) << "Enter on Aceptar left the window open";
    EXPECT_EQ(Valor("SELECT group_concat(Serie) FROM Series").toString(), "B7");
    EXPECT_TRUE(Dialogs::Shown().isEmpty()) << Dialogs::LastPrompt().toStdString();
}

}  // namespace
