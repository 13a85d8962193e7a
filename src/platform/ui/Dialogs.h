#pragma once
// Message boxes, questions and input boxes go through here, so that a test
// can script the answers (queued in advance) and read back every message.
// In scripted mode nothing ever blocks: a box with no queued answer takes
// its default button, an input box with none is cancelled, a modal window
// with no queued handler is closed as cancelled.
//
// A queued answer goes to the next message box that has that answer among
// its buttons: an "Aceptar"-only notice shown in between takes its default
// and leaves a queued vbYes for the question that follows it.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace ui {

class Form;

// Buttons and answers, with the values of the message-box constants that
// the windows test against.
enum MsgStyle {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3,
    vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum MsgAnswer { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Title "Atención" unless another is given.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
// A question whose Sí (or Aceptar) deletes or replaces stored data: the
// answer that keeps the data, No (else Cancelar), is preselected whatever
// default `style` names, so Enter keeps it; Esc answers No as in every
// question. A scripted box with no answer queued takes it too.
int AskBeforeDestroying(const QString& prompt, int style = vbYesNo | vbQuestion, const QString& title = QString());
// Returns the text typed, or "" when cancelled (as the windows expect).
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());

// The open-file dialog with several files allowed: the full paths chosen,
// none when cancelled. `filters` as the toolkit takes them ("Todos (*.*);;...").
QStringList OpenFiles(const QString& title, const QString& filters);

struct ShownMessage {
    QString kind;    // "msgbox", "input", "modal"
    QString prompt;
    QString title;
    int style = 0;
};

class Dialogs {
public:
    // Scripted mode: on in tests (and whenever the platform is "offscreen").
    static void SetScripted(bool on);
    static bool Scripted();
    // Boxes (message, question, input, file) shown for real and waiting for
    // the user's keys even while scripted; modal windows stay scripted. For
    // tests that type into the boxes themselves.
    static void SetRealBoxes(bool on);

    static void QueueAnswer(int answer);              // for the next MsgBox offering it
    static void QueueInput(const QString& text);      // for the next InputBox
    static void QueueInputCancel();
    static void QueueFiles(const QStringList& files); // for the next OpenFiles; none = cancelled
    // For the next modal window: the handler runs with the window loaded and
    // shown, as the user would act on it (fill controls, click OK ...).
    static void QueueModal(std::function<void(Form&)> handler);

    static const QList<ShownMessage>& Shown();
    static QString LastPrompt();
    static void ClearShown();
    static void Reset();   // clears queues and the record
    // True when every queued answer, text and modal handler has been used.
    static bool ScriptConsumed();

    // Whether a box (message, question, input, file) is waiting for the user.
    static bool BoxOpen();
    // Deletes `window` later (deleteLater), but only once no box is open over
    // it: a window closed while one of its boxes waits (Esc reaching it, a
    // timer, another window's call) goes away when the last such box ends.
    static void DeleteWhenBoxesEnd(QWidget* window);

    // Used by Form::ShowModal.
    static bool TakeModalHandler(std::function<void(Form&)>& out);
    static void RecordModal(const QString& formName);
};

// Hourglass pointer for the span of a scope.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
private:
    bool active_ = false;
};

// Twips to pixels at 15 twips per pixel (96 dpi), and back.
constexpr int twips(int t) { return t / 15; }
// Places a control by a geometry given in twips.
inline void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}
constexpr int toTwips(int px) { return px * 15; }

}  // namespace ui
