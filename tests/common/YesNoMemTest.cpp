// Questions with a remembered answer, and forgetting them.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "common/frmConfPregs.h"
#include "common/frmYesNoMem.h"
#include "platform/ui/Dialogs.h"
#include "support/TestEnv.h"

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The user's answer in the question window: the box ticked or not, then a button.
void Answer(bool remember, bool yes) {
    ui::Dialogs::QueueModal([remember, yes](ui::Form& f) {
        EXPECT_FALSE(f.Ctl<QCheckBox>("Check1")->isChecked()) << "the box starts unticked";
        f.Ctl<QCheckBox>("Check1")->setChecked(remember);
        f.Ctl<QPushButton>(yes ? "Command2" : "Command1")->click();
    });
}

int Modals() {
    int n = 0;
    for (const ui::ShownMessage& m : ui::Dialogs::Shown()) n += m.kind == "modal";
    return n;
}

const QString kQ = QString::fromUtf8("Dicho cliente no existe, ¿desea darlo de alta ahora?");
const QString kT = QString::fromUtf8("Atención");

}  // namespace

class YesNoMemTest : public TestEnv {
protected:
    void Write(const QByteArray& bytes) {
        QFile f(PathOf("pregs.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(YesNoMemTest, ARememberedAnswerIsGivenWithoutAsking) {
    Answer(true, true);
    EXPECT_EQ(frmYesNoMem().Pregunta(kQ, kT, 1), 1);
    EXPECT_EQ(Bytes(PathOf("pregs.ini")), "Dicho cliente no existe, \xBF" "desea darlo de alta ahora?\r\nAtenci\xF3n\r\n1\r\n");
    ui::Dialogs::ClearShown();
    EXPECT_EQ(frmYesNoMem().Pregunta(kQ, kT, 2), 1);
    EXPECT_EQ(Modals(), 0);

    // The same text with another title is another question; "no" is remembered as 2.
    Answer(true, false);
    EXPECT_EQ(frmYesNoMem().Pregunta(kQ, "Aviso", 1), 2);
    EXPECT_EQ(frmYesNoMem().Preguntado(kQ, "Aviso"), 2);
    EXPECT_EQ(Modals(), 1);
}

TEST_F(YesNoMemTest, AnUntickedAnswerIsNotStoredAndTheDefaultAnswersAClosedWindow) {
    Answer(false, true);
    EXPECT_EQ(frmYesNoMem().Pregunta(kQ, kT, 2), 1);
    EXPECT_FALSE(QFile::exists(PathOf("pregs.ini")));
    // Closed without a button: the default.
    EXPECT_EQ(frmYesNoMem().Pregunta(kQ, kT, 2), 2);
    EXPECT_EQ(frmYesNoMem().Pregunta(kQ, kT, 7), 1);
    EXPECT_FALSE(QFile::exists(PathOf("pregs.ini")));
}

TEST_F(YesNoMemTest, StoredValuesAsTheyAreRead) {
    struct Case { const char* third; short expected; };
    for (const Case& c : {Case{"3", 3}, Case{" 2 ", 2}, Case{"sí", 0}, Case{"", 0}}) {
        Write(QByteArray("otra\r\nAtenci\xF3n\r\n1\r\n") + kQ.toLatin1() + "\r\nAtenci\xF3n\r\n" + c.third + "\r\n");
        EXPECT_EQ(frmYesNoMem().Preguntado(kQ, kT), c.expected) << c.third;
    }
    // The first matching record counts.
    Write(kQ.toLatin1() + "\r\nAtenci\xF3n\r\n2\r\n" + kQ.toLatin1() + "\r\nAtenci\xF3n\r\n1\r\n");
    EXPECT_EQ(frmYesNoMem().Preguntado(kQ, kT), 2);
    // A record whose last line lost its line end is not joined by the next one.
    Write("a\r\nb\r\n1");
    frmYesNoMem().Graba_Respuesta("c", "d", 2);
    EXPECT_EQ(Bytes(PathOf("pregs.ini")), "a\r\nb\r\n1\r\nc\r\nd\r\n2\r\n");
}

TEST_F(YesNoMemTest, ForgettingRemovesEveryRecordOfTheQuestionAndKeepsTheRest) {
    FrmYesNoMem& q = frmYesNoMem();
    q.Graba_Respuesta("uno", "Atención", 1);
    q.Graba_Respuesta(kQ, kT, 1);
    q.Graba_Respuesta("dos", "Atención", 2);
    q.Graba_Respuesta(kQ, kT, 2);
    q.Graba_Respuesta(kQ, "Aviso", 1);
    q.Elimina_Grabacion_Respuesta(kQ, kT);
    EXPECT_EQ(Bytes(PathOf("pregs.ini")),
              QByteArray("uno\r\nAtenci\xF3n\r\n1\r\ndos\r\nAtenci\xF3n\r\n2\r\n") + kQ.toLatin1() + "\r\nAviso\r\n1\r\n");
    EXPECT_EQ(q.Preguntado(kQ, kT), 0);

    QFile::remove(PathOf("pregs.ini"));
    q.Elimina_Grabacion_Respuesta(kQ, kT);
    EXPECT_EQ(Bytes(PathOf("pregs.ini")), "");
}

TEST_F(YesNoMemTest, TheListForgetsAQuestionAndAsksItAgain) {
    const QString question = FrmConfPregs::Pregunta(1);
    EXPECT_EQ(question, kQ);
    frmYesNoMem().Graba_Respuesta(question, kT, 2);
    frmYesNoMem().Graba_Respuesta(FrmConfPregs::Pregunta(0), kT, 1);

    frmConfPregs().Widget();
    EXPECT_EQ(frmConfPregs().Ctl<QLabel>("Label1(1)")->text(), "Alta automática de clientes");
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        EXPECT_EQ(f.Name(), "frmYesNoMem");
        EXPECT_EQ(f.Ctl<QLabel>("Label1")->text(), question);
        EXPECT_EQ(f.Caption(), kT);
        f.Ctl<QPushButton>("Command2")->click();   // answered without ticking
    });
    frmConfPregs().Olvida_Pregunta(1);
    EXPECT_EQ(frmYesNoMem().Preguntado(question, kT), 0) << "still forgotten";
    EXPECT_EQ(frmYesNoMem().Preguntado(FrmConfPregs::Pregunta(0), kT), 1);
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
    frmConfPregs().Close();
}

// The keys of the question window, typed as the clerk types them: Esc
// answers No and stores nothing, whatever the default and the box; the
// letters of the answers give them; the box has an access key of its own,
// so Alt+N is the No button's alone and Alt+V ticks the box.
TEST_F(YesNoMemTest, KeysAnswerTheQuestion) {
    struct Caso {
        const char* que;
        QList<QPair<int, Qt::KeyboardModifiers>> teclas;
        bool marcada;   // the box ticked before the keys
        short defecto;
        short respuesta;
        const char* guardada;   // the stored answer, "" when none
    };
    const Qt::KeyboardModifiers nada = Qt::NoModifier, alt = Qt::AltModifier;
    const Caso casos[] = {
        {"Esc con Sí por defecto", {{Qt::Key_Escape, nada}}, false, 1, 2, ""},
        {"Esc con la casilla marcada: nada se guarda", {{Qt::Key_Escape, nada}}, true, 1, 2, ""},
        {"la letra N", {{Qt::Key_N, nada}}, false, 1, 2, ""},
        {"la letra S, con la casilla marcada", {{Qt::Key_S, nada}}, true, 2, 1, "1"},
        {"Alt+N es el botón No", {{Qt::Key_N, alt}}, true, 1, 2, "2"},
        {"Alt+V marca la casilla, luego Alt+S", {{Qt::Key_V, alt}, {Qt::Key_S, alt}}, false, 2, 1, "1"},
        {"Intro da la respuesta con el foco", {{Qt::Key_Right, nada}, {Qt::Key_Return, nada}}, false, 1, 2, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        QFile::remove(PathOf("pregs.ini"));
        bool abierta = false;
        ui::Dialogs::QueueModal([&](ui::Form& f) {
            abierta = true;
            f.Frame()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f.Frame()));
            f.Ctl<QCheckBox>("Check1")->setChecked(c.marcada);
            for (const auto& [tecla, mods] : c.teclas) {
                ASSERT_TRUE(f.IsLoaded()) << "closed before its keys were typed";
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla), mods);
                QTest::qWait(150);   // a button pressed by its access key clicks a moment later
            }
            EXPECT_FALSE(f.IsLoaded()) << "the keys left the question open";
        });
        EXPECT_EQ(frmYesNoMem().Pregunta(kQ, kT, c.defecto), c.respuesta);
        EXPECT_TRUE(abierta);
        EXPECT_EQ(frmYesNoMem().Preguntado(kQ, kT), QByteArray(c.guardada).isEmpty() ? 0 : QByteArray(c.guardada).toShort());
    }
}
