/*
 * Asks message, question and input boxes with no one at the keyboard and checks both what they
 * return and what is kept of them. Answers queued beforehand feed the boxes in turn, and a box
 * with nothing queued for it falls back to its default button, or to a cancel for an input. The
 * queue and the record are shared by the whole program, so each test counts on starting with both
 * empty.
 */
#include "support/TestEnv.h"

#include "platform/ui/Dialogs.h"

#include <QApplication>

using namespace ui;

namespace {

using DialogsTest = TestEnv;

TEST_F(DialogsTest, EveryBoxIsRecordedWithItsTitleAndStyle) {
    MsgBox("Ha de seleccionar un archivo.", vbExclamation);
    MsgBox("¿Realmente desea salir de la aplicación?", vbQuestion | vbYesNo, "Garvendo");
    InputBox("Nombre de la serie:", "Series", "A");

    const QList<ShownMessage>& shown = Dialogs::Shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].kind, "msgbox");
    EXPECT_EQ(shown[0].prompt, "Ha de seleccionar un archivo.");
    EXPECT_EQ(shown[0].title, "Atención");
    EXPECT_EQ(shown[0].style, vbExclamation);
    EXPECT_EQ(shown[1].title, "Garvendo");
    EXPECT_EQ(shown[1].style, vbQuestion | vbYesNo);
    EXPECT_EQ(shown[2].kind, "input");
    EXPECT_EQ(shown[2].title, "Series");
    // An input box counts as the last prompt too, not only a message box.
    EXPECT_EQ(Dialogs::LastPrompt(), "Nombre de la serie:");

    Dialogs::ClearShown();
    EXPECT_TRUE(Dialogs::Shown().isEmpty());
    EXPECT_EQ(Dialogs::LastPrompt(), "");
}

TEST_F(DialogsTest, UnansweredBoxTakesItsDefaultButton) {
    struct Case { int style; int expected; };
    // The default button is a position among the buttons the style offers, so in Abort, Retry,
    // Ignore the second is Retry. A position past the last button falls back to the first: third
    // of Yes and No gives Yes.
    const Case cases[] = {
        {vbOKOnly, vbOK},
        {vbOKOnly | vbDefaultButton2, vbOK},           // no second button
        {vbOKCancel, vbOK},
        {vbOKCancel | vbDefaultButton2, vbCancel},
        {vbYesNo | vbQuestion, vbYes},
        {vbYesNo | vbQuestion | vbDefaultButton2, vbNo},
        {vbYesNoCancel | vbDefaultButton3, vbCancel},
        {vbYesNo | vbDefaultButton3, vbYes},            // no third button
        {vbAbortRetryIgnore | vbDefaultButton2, vbRetry},
        {vbRetryCancel, vbRetry},
    };
    for (const Case& c : cases) EXPECT_EQ(MsgBox("?", c.style), c.expected) << "style " << c.style;
}

// A question that deletes or replaces: the answer that keeps the data is
// the default whatever the style names; a queued answer still goes to it.
TEST_F(DialogsTest, AQuestionThatDestroysPreselectsTheAnswerThatKeeps) {
    struct Case { int style; int expected; };
    const Case cases[] = {
        {vbYesNo | vbQuestion, vbNo},
        {vbYesNo | vbExclamation | vbDefaultButton2, vbNo},
        {vbYesNoCancel, vbNo},
        {vbYesNoCancel | vbDefaultButton3, vbNo},
        {vbOKCancel, vbCancel},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AskBeforeDestroying("¿Desea borrar la serie seleccionada?", c.style), c.expected) << "style " << c.style;
    // The low three bits of a style hold its button set; the mask drops icon and default button.
    // The last case asked was OK and Cancel, so that set must come back unchanged.
    EXPECT_EQ(Dialogs::Shown().last().style & 7, vbOKCancel) << "the buttons stay as asked";
    Dialogs::QueueAnswer(vbYes);
    EXPECT_EQ(AskBeforeDestroying("¿Desea borrar la serie seleccionada?"), vbYes);
}

TEST_F(DialogsTest, QueuedAnswersGoInOrderToTheBoxesThatOfferThem) {
    Dialogs::QueueAnswer(vbNo);
    Dialogs::QueueAnswer(vbCancel);
    EXPECT_EQ(MsgBox("¿Borrar?", vbYesNo), vbNo);
    // A notice with only "Aceptar" in between leaves the next answer queued.
    EXPECT_EQ(MsgBox("Aviso", vbInformation), vbOK);
    EXPECT_FALSE(Dialogs::ScriptConsumed());
    // The Cancel passed over by the notice is still first in the queue, and this is the first box
    // since then that offers it.
    EXPECT_EQ(MsgBox("¿Guardar?", vbYesNoCancel), vbCancel);
    EXPECT_TRUE(Dialogs::ScriptConsumed());
    // With the queue empty the style decides again: second button, No.
    EXPECT_EQ(MsgBox("¿Otra?", vbYesNo | vbDefaultButton2), vbNo);
}

TEST_F(DialogsTest, InputBoxTakesQueuedTextOrIsCancelled) {
    Dialogs::QueueInput("B");
    Dialogs::QueueInputCancel();
    EXPECT_EQ(InputBox("Serie:", "", "A"), "B");
    // A cancelled input returns empty text, not the "A" it was offered.
    EXPECT_EQ(InputBox("Serie:", "", "A"), "");
    EXPECT_EQ(InputBox("Serie:", "", "A"), "");   // nothing queued: cancelled
    EXPECT_EQ(Dialogs::Shown().size(), 3);
}

TEST_F(DialogsTest, ResetForgetsScriptAndRecord) {
    Dialogs::QueueAnswer(vbNo);
    Dialogs::QueueInput("x");
    Dialogs::QueueModal([](Form&) {});
    // This box has only OK, so the queued No is still waiting when the reset comes.
    MsgBox("uno", vbOKOnly);
    Dialogs::Reset();
    EXPECT_TRUE(Dialogs::ScriptConsumed());
    EXPECT_TRUE(Dialogs::Shown().isEmpty());
    // Yes is the default here; a No that outlived the reset would be returned instead.
    EXPECT_EQ(MsgBox("¿Sí?", vbYesNo), vbYes);
}

TEST_F(DialogsTest, WaitCursorShowsTheHourglassForItsScope) {
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        WaitCursor wait;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            WaitCursor nested;
        }
        // The inner scope takes away only its own cursor; the outer one still holds the hourglass.
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
