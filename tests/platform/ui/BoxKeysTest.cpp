// Real boxes, shown and answered with real keys through the application: a
// key typed in a message box, a question, an input or a file box belongs to
// the box alone, never to the window under it, and a window closed while one
// of its boxes waits is not freed under the box.
#include "support/BoxKeys.h"
#include "support/TestEnv.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A window that takes keys itself, as the program's windows do: F6 and
// Enter accept at their release, Esc closes at its press (as a locator's
// does) or at its release. It notes every key its key handling sees.
class FrmBajoCaja : public ui::Form {
public:
    explicit FrmBajoCaja(const char* name) : ui::Form(name, false) {}
    bool boCierraAlPulsar = false;
    int aceptadas = 0;
    QList<int> teclas;
    QPointer<QLineEdit> txtDato;
    QPointer<QPlainTextEdit> txtNotas;

protected:
    void Build(QWidget* top) override {
        SetCaption("Bajo la caja");
        txtDato = new QLineEdit(top);
        txtDato->setObjectName("txtDato");
        txtNotas = new QPlainTextEdit(top);
        txtNotas->setObjectName("txtNotas");
        txtNotas->setGeometry(0, 30, 200, 60);
        auto* ok = new QPushButton("Aceptar (F6)", top);
        ok->setObjectName("cmdAceptar");
        ok->setFocusPolicy(Qt::NoFocus);
        ok->move(0, 100);
        QObject::connect(ok, &QPushButton::clicked, top, [this] { ++aceptadas; });
        SetSize(4500, 2400);
    }
    bool KeyPress(int key, Qt::KeyboardModifiers) override {
        teclas << key;
        ArmKey(key);
        if (boCierraAlPulsar && key == Qt::Key_Escape) {
            Close();
            return true;
        }
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
    }
    bool KeyUp(int key, Qt::KeyboardModifiers) override {
        teclas << -key;
        return AcceptCancelOnRelease(key, [this] { ++aceptadas; }, true);
    }
};

FrmBajoCaja& frmSuelta() {
    static auto* f = new FrmBajoCaja("frmSuelta");
    return *f;
}

class BoxKeysTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        BoxKeys::ResetLoops();
        ui::Dialogs::SetScripted(false);
    }
    void TearDown() override {
        if (frmSuelta().IsLoaded()) frmSuelta().Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::Dialogs::SetScripted(true);
        TestEnv::TearDown();
    }
};

struct CasoCaja {
    const char* que;
    int style;
    QList<int> teclas;
    int respuesta;
};

// Every key of a box: Esc, Enter, Space and the letter of a button answer;
// F6 and a letter no button has do nothing there and Esc then answers.
const CasoCaja kCasos[] = {
    {"Esc en un aviso", ui::vbExclamation, {Qt::Key_Escape}, ui::vbOK},
    {"Enter en un aviso", ui::vbExclamation, {Qt::Key_Return}, ui::vbOK},
    {"Espacio en un aviso", ui::vbInformation, {Qt::Key_Space}, ui::vbOK},
    {"F6 y una letra en un aviso, luego Esc", ui::vbOKOnly, {Qt::Key_F6, Qt::Key_X, Qt::Key_Escape}, ui::vbOK},
    {"Esc en una pregunta con Cancelar", ui::vbYesNoCancel, {Qt::Key_Escape}, ui::vbCancel},
    // Every question answers Esc: its cancelling answer, No where none cancels.
    {"Esc en una pregunta de Sí y No", ui::vbYesNo | ui::vbQuestion, {Qt::Key_Escape}, ui::vbNo},
    {"Esc en Aceptar y Cancelar", ui::vbOKCancel, {Qt::Key_Escape}, ui::vbCancel},
    {"Esc en Reintentar y Cancelar", ui::vbRetryCancel, {Qt::Key_Escape}, ui::vbCancel},
    {"Esc en Anular, Reintentar y Omitir", ui::vbAbortRetryIgnore, {Qt::Key_Escape}, ui::vbAbort},
    {"Enter en una pregunta: su botón por defecto", ui::vbYesNo | ui::vbDefaultButton2, {Qt::Key_Return}, ui::vbNo},
    {"Espacio en una pregunta", ui::vbYesNo, {Qt::Key_Space}, ui::vbYes},
    {"la letra de No", ui::vbYesNo | ui::vbQuestion, {Qt::Key_N}, ui::vbNo},
    {"F6 en una pregunta, luego la letra de Sí", ui::vbYesNo, {Qt::Key_F6, Qt::Key_S}, ui::vbYes},
};

// Shown and active, as a window is when the clerk types in it: the boxes it
// asks are its own.
void EsperaVisible(QWidget* w) {
    for (int i = 0; i < 100 && !w->isVisible(); ++i) QTest::qWait(5);
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

// Each case over the window, asked through `sobre` (which shows the window
// as it must be): the box's own answer, the window open, its key handling
// unaware of every key, nothing accepted.
void CompruebaCasos(FrmBajoCaja& f, const std::function<void(const std::function<void()>&)>& sobre) {
    for (const CasoCaja& c : kCasos) {
        SCOPED_TRACE(c.que);
        f.teclas.clear();
        f.aceptadas = 0;
        sobre([&] {
            ASSERT_TRUE(f.IsLoaded());
            f.txtDato->setFocus();
            BoxKeys::Press(c.teclas, f.txtDato);
            EXPECT_EQ(ui::MsgBox("El campo del cliente es obligatorio.", c.style), c.respuesta);
            EXPECT_TRUE(BoxKeys::Answered()) << "la caja no contestó a sus teclas";
            QCoreApplication::processEvents();
            ASSERT_TRUE(f.IsLoaded()) << "la ventana bajo la caja se cerró";
            EXPECT_TRUE(f.IsVisible());
            EXPECT_TRUE(f.teclas.isEmpty()) << "la ventana vio " << f.teclas.size() << " teclas de la caja";
            EXPECT_EQ(f.aceptadas, 0);
        });
    }
}

TEST_F(BoxKeysTest, KeysOfABoxOverATopLevelWindowStayInTheBox) {
    FrmBajoCaja& f = frmSuelta();
    for (bool alPulsar : {false, true}) {
        SCOPED_TRACE(alPulsar ? "Esc cierra al pulsar" : "Esc cierra al soltar");
        f.boCierraAlPulsar = alPulsar;
        f.Show();
        EsperaVisible(f.Frame());
        CompruebaCasos(f, [](const std::function<void()>& pregunta) { pregunta(); });
    }
}

TEST_F(BoxKeysTest, KeysOfABoxOverAModalWindowStayInTheBox) {
    static FrmBajoCaja modal("frmModalBajoCaja");
    CompruebaCasos(modal, [](const std::function<void()>& pregunta) {
        // The box is asked from inside the window's own wait, as a window's
        // handler asks it; the window is closed from the test afterwards.
        bool preguntado = false;
        QTimer::singleShot(0, [&] {
            EsperaVisible(modal.Frame());
            pregunta();
            preguntado = true;
            if (modal.IsLoaded()) modal.Close();
        });
        modal.ShowModal();
        EXPECT_TRUE(preguntado);
        EXPECT_FALSE(modal.IsLoaded());
    });
}

TEST_F(BoxKeysTest, InputBoxKeepsItsKeys) {
    FrmBajoCaja& f = frmSuelta();
    f.Show();
    EsperaVisible(f.Frame());
    struct Caso { const char* que; QList<int> teclas; QString texto; };
    const Caso casos[] = {
        {"Enter acepta el texto escrito", {Qt::Key_End, Qt::Key_7, Qt::Key_Return}, "A7"},
        {"Esc cancela", {Qt::Key_End, Qt::Key_7, Qt::Key_Escape}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        f.teclas.clear();
        BoxKeys::Press(c.teclas, f.txtDato);
        const QString texto = ui::InputBox("Serie:", "Series", "A");
        EXPECT_EQ(texto, c.texto);
        EXPECT_TRUE(BoxKeys::Answered());
        ASSERT_TRUE(f.IsLoaded());
        EXPECT_TRUE(f.teclas.isEmpty());
        EXPECT_EQ(f.aceptadas, 0);
    }
}

TEST_F(BoxKeysTest, FileBoxKeepsItsKeys) {
    FrmBajoCaja& f = frmSuelta();
    f.Show();
    EsperaVisible(f.Frame());
    for (int tecla : {Qt::Key_Escape, Qt::Key_F6}) {
        SCOPED_TRACE(tecla == Qt::Key_Escape ? "Esc" : "F6, luego Esc");
        f.teclas.clear();
        BoxKeys::Press(tecla == Qt::Key_Escape ? QList<int>{Qt::Key_Escape} : QList<int>{Qt::Key_F6, Qt::Key_Escape},
                       f.txtDato);
        EXPECT_TRUE(ui::OpenFiles("Adjuntar ficheros", "Todos (*.*)").isEmpty());
        EXPECT_TRUE(BoxKeys::Answered());
        ASSERT_TRUE(f.IsLoaded());
        EXPECT_TRUE(f.teclas.isEmpty());
        EXPECT_EQ(f.aceptadas, 0);
    }
}

// A key held down on a box: the box answers at the press (or, for the space
// bar on a button, at the first release), and the rest of the hold (the
// repeats of the keyboard, marked as such by the toolkit or not, and the
// release) never reaches the window that comes back. Once let go, the key
// reaches the window again.
TEST_F(BoxKeysTest, AKeyHeldOnABoxNeverReachesTheWindowUnderIt) {
    struct Caso {
        const char* que;
        int tecla;
        int style;
        bool marcadas;
        int respuesta;
    };
    const Caso casos[] = {
        {"Esc en un aviso, repeticiones sin marcar", Qt::Key_Escape, ui::vbExclamation, false, ui::vbOK},
        {"Esc en un aviso, repeticiones marcadas", Qt::Key_Escape, ui::vbExclamation, true, ui::vbOK},
        {"Enter en un aviso", Qt::Key_Return, ui::vbExclamation, false, ui::vbOK},
        {"Espacio en un aviso: contesta al soltar", Qt::Key_Space, ui::vbExclamation, false, ui::vbOK},
        {"Espacio en una pregunta", Qt::Key_Space, ui::vbYesNo | ui::vbQuestion, false, ui::vbYes},
        {"Esc en una pregunta con Cancelar", Qt::Key_Escape, ui::vbYesNoCancel, false, ui::vbCancel},
    };
    FrmBajoCaja& f = frmSuelta();
    for (bool alPulsar : {false, true})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.que) + (alPulsar ? ", Esc cierra la ventana al pulsar" : ""));
            f.boCierraAlPulsar = alPulsar;
            f.Show();
            EsperaVisible(f.Frame());
            f.txtDato->clear();
            f.txtDato->setFocus();
            f.teclas.clear();
            f.aceptadas = 0;
            BoxKeys::Hold(c.tecla, 21, c.marcadas, f.txtDato);
            EXPECT_EQ(ui::MsgBox("El password no es válido.", c.style), c.respuesta);
            BoxKeys::WaitForRelease();
            EXPECT_TRUE(BoxKeys::Answered());
            ASSERT_TRUE(f.IsLoaded()) << "la tecla mantenida cerró la ventana";
            EXPECT_TRUE(f.teclas.isEmpty()) << "la ventana vio " << f.teclas.size() << " teclas";
            EXPECT_EQ(f.aceptadas, 0);
            EXPECT_EQ(f.txtDato->text(), "") << "la tecla escribió en la ventana";
            // Let go, the key is the window's again.
            QTest::keyClick(f.txtDato, Qt::Key(c.tecla));
            EXPECT_EQ(f.teclas.value(0), c.tecla);
        }
}

// A question of the program's own, a modal window that answers No to Esc at
// its release: held on it, Esc answers it once and never reaches the window
// that asked.
class FrmPreguntaPropia : public ui::Form {
public:
    FrmPreguntaPropia() : ui::Form("frmPreguntaPropia", false) {}
    int respuesta = 0;
protected:
    void Build(QWidget* top) override {
        SetCaption("Pregunta");
        auto* no = new QPushButton("&No", top);
        no->setObjectName("Command1");
        QObject::connect(no, &QPushButton::clicked, top, [this] { respuesta = 2; Close(); });
        SetSize(3000, 1200);
    }
    bool KeyPress(int key, Qt::KeyboardModifiers) override {
        ArmKey(key);
        return key == Qt::Key_Escape;
    }
    bool KeyUp(int key, Qt::KeyboardModifiers) override {
        if (key != Qt::Key_Escape || !ReleaseArmedKey(key)) return false;
        respuesta = 2;
        Close();
        return true;
    }
};

TEST_F(BoxKeysTest, EscHeldOnAQuestionWindowNeverReachesTheWindowThatAsked) {
    FrmBajoCaja& f = frmSuelta();
    static FrmPreguntaPropia pregunta;
    for (bool alPulsar : {false, true}) {
        SCOPED_TRACE(alPulsar ? "la ventana cierra al pulsar Esc" : "la ventana cierra al soltar Esc");
        f.boCierraAlPulsar = alPulsar;
        f.Show();
        EsperaVisible(f.Frame());
        f.txtDato->setFocus();
        f.teclas.clear();
        pregunta.respuesta = 0;
        BoxKeys::Hold(Qt::Key_Escape, 21, false, f.txtDato);
        pregunta.ShowModal();
        BoxKeys::WaitForRelease();
        EXPECT_EQ(pregunta.respuesta, 2);
        EXPECT_FALSE(pregunta.IsLoaded());
        ASSERT_TRUE(f.IsLoaded()) << "el Esc mantenido cerró la ventana que preguntó";
        EXPECT_TRUE(f.teclas.isEmpty()) << "la ventana vio " << f.teclas.size() << " teclas";
    }
}

// Esc released in a box pressed while the window closes at its press: the
// box is not freed with the window (this crashed), and the window closes
// only once the box has answered.
TEST_F(BoxKeysTest, WindowClosedWhileItsBoxWaitsGoesAfterTheBox) {
    FrmBajoCaja& f = frmSuelta();
    f.Show();
    EsperaVisible(f.Frame());
    QPointer<QWidget> marco = f.Frame();
    QPointer<QWidget> caja;
    bool vivaAlCerrar = false;
    // The window is closed by the program while the box waits (a timer, an
    // other window's call), and the box is answered afterwards.
    // Once the box is up, however long a loaded machine takes to show it.
    QTimer espera;
    espera.setInterval(5);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!m || !m->isVisible() || m->text() != QStringLiteral("Fecha no válida.")) return;
        espera.stop();
        caja = m;
        f.Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vivaAlCerrar = caja && marco && caja->isVisible();
        BoxKeys::Press({Qt::Key_Return}, nullptr);
    });
    espera.start();
    EXPECT_EQ(ui::MsgBox("Fecha no válida.", ui::vbExclamation), ui::vbOK);
    espera.stop();
    EXPECT_TRUE(vivaAlCerrar) << "la ventana se borró con su caja abierta";
    EXPECT_FALSE(f.IsLoaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(marco.isNull()) << "la ventana cerrada no se borró tras su caja";
    EXPECT_TRUE(caja.isNull());
    EXPECT_FALSE(ui::Dialogs::BoxOpen());
}

// Enter in a box of several lines starts a new line, in a window that
// accepts with Enter: the window neither accepts nor closes.
TEST_F(BoxKeysTest, EnterInAMultiLineBoxStartsANewLine) {
    FrmBajoCaja& f = frmSuelta();
    f.Show();
    EsperaVisible(f.Frame());
    f.txtNotas->setFocus();
    QTest::keyClicks(f.txtNotas, "Calle Mayor 1");
    QTest::keyClick(f.txtNotas, Qt::Key_Return);
    QTest::keyClicks(f.txtNotas, "Tfno. 900");
    EXPECT_EQ(f.txtNotas->toPlainText(), "Calle Mayor 1\nTfno. 900");
    EXPECT_EQ(f.aceptadas, 0);
    ASSERT_TRUE(f.IsLoaded());
    // Elsewhere Enter still accepts, and F6 accepts from the box of lines.
    f.txtDato->setFocus();
    QTest::keyClick(f.txtDato, Qt::Key_Return);
    EXPECT_EQ(f.aceptadas, 1);
    f.txtNotas->setFocus();
    QTest::keyClick(f.txtNotas, Qt::Key_F6);
    EXPECT_EQ(f.aceptadas, 2);
}

}  // namespace
