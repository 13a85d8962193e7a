/*
 * Asks the user through message, input and file boxes, or answers in their place from queues
 * filled beforehand. MsgBox, InputBox and OpenFiles first record what they show in the one Script,
 * then either run a toolkit box through DialogsRun or take the next queued reply, falling back to
 * a default or a cancel. DialogsRun also keeps the list of open boxes, and a window closed under
 * one of them waits in a second list until it ends. All this state is static and unlocked, shared
 * by the whole process.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/Form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <deque>
#include <vector>

namespace ui {

namespace {

struct Script {
    // 0 is off and 1 is on, as SetScripted leaves it; Reset does not touch this field or
    // realBoxes.
    int scripted = -1;   // -1: decided by the platform
    bool realBoxes = false;
    std::deque<int> answers;
    struct Input {
        // Kept apart from the text, so that a queued cancel differs from a queued empty text,
        // though InputBox returns an empty string for both.
        bool cancel;
        QString text;
    };
    std::deque<Input> inputs;
    std::deque<std::function<void(Form&)>> modals;
    std::deque<QStringList> files;
    QList<ShownMessage> shown;
};

Script& script() {
    static Script s;
    return s;
}

const QString kDefaultTitle = QStringLiteral("Atención");
const QString kProgramTitle = QStringLiteral("Garvendo");

// The answers a box offers, in button order.
std::vector<int> ButtonsOf(int style) {
    // The low three bits name the button set and the rest is ignored: vbYesNo | vbQuestion is 36,
    // and 36 & 7 gives 4, vbYesNo. Values 6 and 7 fall to a lone OK.
    switch (style & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

// A default button the box does not have falls back to the first: vbYesNo with vbDefaultButton3
// gives index 2 of two buttons, so 0, vbYes.
int DefaultAnswer(int style) {
    const std::vector<int> buttons = ButtonsOf(style);
    size_t index = 0;
    if (style & vbDefaultButton3) index = 2;
    else if (style & vbDefaultButton2) index = 1;
    if (index >= buttons.size()) index = 0;
    return buttons[index];
}

QString ButtonText(int answer) {
    switch (answer) {
    case vbOK: return QStringLiteral("Aceptar");
    case vbCancel: return QStringLiteral("Cancelar");
    case vbAbort: return QStringLiteral("&Anular");
    case vbRetry: return QStringLiteral("&Reintentar");
    case vbIgnore: return QStringLiteral("&Omitir");
    case vbYes: return QStringLiteral("&Sí");
    case vbNo: return QStringLiteral("&No");
    }
    return QString();
}

// The roles also decide Esc where AskUser sets no escape button: the toolkit then takes the only
// button with the reject or no role, so Abort or No.
QMessageBox::ButtonRole RoleOf(int answer) {
    switch (answer) {
    case vbOK: case vbYes: return QMessageBox::YesRole;
    case vbNo: return QMessageBox::NoRole;
    case vbCancel: case vbAbort: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
    }
}

QMessageBox::Icon IconOf(int style) {
    // Compared as a whole field, not bit by bit, since vbExclamation (48) is vbCritical and
    // vbQuestion together (16 + 32).
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// A modal window comes first, so that the box lies over it. With no active window the result is
// null: the box has no owner and holds back no window's deletion.
QWidget* DialogParent() {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

// While a box waits for the user the pointer is the normal arrow, even
// inside a span that shows the hourglass.
class ArrowWhileAsking {
public:
    // Override cursors form a stack, so the arrow is pushed only over one already set, and the
    // destructor pops just what was pushed here.
    ArrowWhileAsking() : active_(QApplication::overrideCursor() != nullptr) {
        if (active_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileAsking() {
        if (active_) QApplication::restoreOverrideCursor();
    }
private:
    bool active_;
};

// The boxes waiting for the user, innermost last, and the windows closed
// meanwhile under one of them, whose deletion waits for it.
std::vector<QPointer<QWidget>>& DialogsOpenBoxes() {
    static std::vector<QPointer<QWidget>> boxes;
    return boxes;
}

std::vector<QPointer<QWidget>>& DialogsHeldWindows() {
    static std::vector<QPointer<QWidget>> held;
    return held;
}

// Whether `box` lies over `window`: its owner, or an owner of its owner.
bool DialogsBoxOver(const QWidget* box, const QWidget* window) {
    // Starts at the parent, so a box never counts as lying over itself; a null box gives false.
    for (const QWidget* w = box ? box->parentWidget() : nullptr; w; w = w->parentWidget())
        if (w == window) return true;
    return false;
}

bool DialogsHeldByBox(const QWidget* window) {
    for (const QPointer<QWidget>& box : DialogsOpenBoxes())
        if (box && DialogsBoxOver(box, window)) return true;
    return false;
}

// The window the box was asked from gets the front back when the box ends,
// should another have taken it meanwhile (the toolkit gives the focus back
// to the control of that window that had it).
void DialogsGiveBack(Form* under, const QPointer<QWidget>& underFrame) {
    // Nothing is done if the form is gone, hidden or has another frame by now. While an outer box
    // is still open it is left alone too, and that box's own end does this.
    if (!under || !underFrame || under->Frame() != underFrame || !under->IsVisible() || Dialogs::BoxOpen()) return;
    bool front = Form::Active() == under;
    // A window inside an MDI area must also be its area's active one to count as being in front.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(underFrame.data()))
        front = front && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
    if (!front) under->BringBack();
}

// Runs a box on the heap, owned by `parent`: should the parent go meanwhile
// the box goes with it and exec returns, never a box freed on the stack.
// The windows closed while it waited are deleted once no box holds them.
// Returns the box's result, or -1 when the box was deleted while it waited.
template <class Box, class Read>
int DialogsRun(Box* box, Read read) {
    QPointer<QWidget> guard(box);
    // Noted before exec, because the active form may have changed by the time the box ends.
    Form* under = Form::Active();
    const QPointer<QWidget> underFrame = under ? under->Frame() : nullptr;
    DialogsOpenBoxes().push_back(guard);
    ArrowWhileAsking arrow;
    const int result = box->exec();
    std::vector<QPointer<QWidget>>& open = DialogsOpenBoxes();
    // Drops this box and also the entries whose box was deleted with its parent, which read as
    // null.
    open.erase(std::remove_if(open.begin(), open.end(),
                              [&](const QPointer<QWidget>& b) { return b.isNull() || b == guard; }),
               open.end());
    int answer = -1;
    if (guard) {
        // The result is read while the box still exists, as the callers' functions look into the
        // box itself.
        answer = read(result);
        box->hide();
        delete box;
    }
    std::vector<QPointer<QWidget>>& held = DialogsHeldWindows();
    // Runs after this box has left the open list, or it would still hold its own windows. A window
    // under another open box stays for that one's end, and one already deleted is just dropped.
    for (auto it = held.begin(); it != held.end();) {
        if (it->isNull()) {
            it = held.erase(it);
        } else if (!DialogsHeldByBox(*it)) {
            (*it)->deleteLater();
            it = held.erase(it);
        } else {
            ++it;
        }
    }
    DialogsGiveBack(under, underFrame);
    return answer;
}

int AskUser(const QString& prompt, int style, const QString& title) {
    auto* box = new QMessageBox(IconOf(style), title, prompt, QMessageBox::NoButton, DialogParent());
    const std::vector<int> answers = ButtonsOf(style);
    // Runs parallel to `answers`: buttons[i] gives answers[i], which is how the clicked button is
    // turned back into an answer.
    std::vector<QAbstractButton*> buttons;
    for (int a : answers) buttons.push_back(box->addButton(ButtonText(a), RoleOf(a)));
    const int def = DefaultAnswer(style);
    for (size_t i = 0; i < answers.size(); ++i) {
        if (answers[i] == def) box->setDefaultButton(qobject_cast<QPushButton*>(buttons[i]));
        // Esc picks Cancel where there is one, or the only button of a plain notice.
        if (answers[i] == vbCancel || (answers.size() == 1))
            box->setEscapeButton(buttons[i]);
    }
    // The function given returns an index, not an answer, so that -1 can stand both for no button
    // clicked and for a box deleted while it waited.
    const int clicked = DialogsRun(box, [&](int) {
        for (size_t i = 0; i < answers.size(); ++i)
            if (buttons[i] == box->clickedButton()) return int(i);
        return -1;
    });
    if (clicked >= 0) return answers[size_t(clicked)];
    // Closed without a button: the cancelling answer when there is one.
    for (int a : answers)
        if (a == vbCancel) return a;
    // With no Cancel, a lone button is the answer, and otherwise the default button's.
    return answers.size() == 1 ? answers.front() : def;
}

}  // namespace

int MsgBox(const QString& prompt, int style, const QString& title) {
    Script& s = script();
    const QString shownTitle = title.isEmpty() ? kDefaultTitle : title;
    // Recorded before the mode is looked at, so Shown() lists real boxes as well as scripted ones.
    s.shown.append(ShownMessage{QStringLiteral("msgbox"), prompt, shownTitle, style});
    if (!Dialogs::Scripted() || s.realBoxes) return AskUser(prompt, style, shownTitle);

    const std::vector<int> offered = ButtonsOf(style);
    if (!s.answers.empty()) {
        const int next = s.answers.front();
        // Only the front of the queue is looked at: with vbYes and then vbOK queued, a notice with
        // just OK takes its default and both stay.
        if (std::find(offered.begin(), offered.end(), next) != offered.end()) {
            s.answers.pop_front();
            return next;
        }
    }
    return DefaultAnswer(style);
}

int AskBeforeDestroying(const QString& prompt, int style, const QString& title) {
    const std::vector<int> buttons = ButtonsOf(style);
    // For vbYesNo | vbQuestion (36), No is at index 1, so vbDefaultButton2 is added: 36 | 256 =
    // 292. With neither No nor Cancel the index is 0 and the first button is preselected.
    auto keeps = std::find(buttons.begin(), buttons.end(), int(vbNo));
    if (keeps == buttons.end()) keeps = std::find(buttons.begin(), buttons.end(), int(vbCancel));
    const auto index = keeps == buttons.end() ? 0 : keeps - buttons.begin();
    const int preselect = index == 2 ? vbDefaultButton3 : index == 1 ? vbDefaultButton2 : 0;
    return MsgBox(prompt, (style & ~(vbDefaultButton2 | vbDefaultButton3)) | preselect, title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    Script& s = script();
    const QString shownTitle = title.isEmpty() ? kProgramTitle : title;
    s.shown.append(ShownMessage{QStringLiteral("input"), prompt, shownTitle, 0});
    if (!Dialogs::Scripted() || s.realBoxes) {
        auto* dlg = new QInputDialog(DialogParent());
        dlg->setWindowTitle(shownTitle);
        dlg->setLabelText(prompt);
        dlg->setTextValue(defaultText);
        dlg->setOkButtonText(QStringLiteral("Aceptar"));
        dlg->setCancelButtonText(QStringLiteral("Cancelar"));
        QString text;
        // The text is copied out before DialogsRun deletes the dialog. It stays empty on a cancel
        // or if the dialog went with its parent; the 0 returned is not used.
        DialogsRun(dlg, [&](int result) {
            if (result == QDialog::Accepted) text = dlg->textValue();
            return 0;
        });
        return text;
    }
    if (s.inputs.empty()) return QString();
    const Script::Input next = s.inputs.front();
    s.inputs.pop_front();
    return next.cancel ? QString() : next.text;
}

QStringList OpenFiles(const QString& title, const QString& filters) {
    Script& s = script();
    s.shown.append(ShownMessage{QStringLiteral("files"), title, title, 0});
    if (!Dialogs::Scripted() || s.realBoxes) {
        auto* dlg = new QFileDialog(DialogParent(), title, QString(), filters);
        dlg->setFileMode(QFileDialog::ExistingFiles);
        dlg->setAcceptMode(QFileDialog::AcceptOpen);
        QStringList chosen;
        DialogsRun(dlg, [&](int result) {
            if (result == QDialog::Accepted) chosen = dlg->selectedFiles();
            return 0;
        });
        return chosen;
    }
    if (s.files.empty()) return {};
    const QStringList next = s.files.front();
    s.files.pop_front();
    return next;
}

void Dialogs::SetScripted(bool on) { script().scripted = on ? 1 : 0; }
void Dialogs::SetRealBoxes(bool on) { script().realBoxes = on; }

// A mode set by SetScripted wins. Otherwise it is scripted when there is no GUI application, which
// could show no box, or when the platform draws to no screen.
bool Dialogs::Scripted() {
    const int state = script().scripted;
    if (state >= 0) return state == 1;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

bool Dialogs::BoxOpen() {
    // A null entry is a box already deleted whose DialogsRun has not yet cleaned the list, so it
    // does not count as open.
    for (const QPointer<QWidget>& box : DialogsOpenBoxes())
        if (box) return true;
    return false;
}

void Dialogs::DeleteWhenBoxesEnd(QWidget* window) {
    if (!window) return;
    // DialogsRun goes through this list when a box ends; the entries are guarded pointers, so the
    // window may also be deleted by other means before then.
    if (DialogsHeldByBox(window)) DialogsHeldWindows().push_back(window);
    else window->deleteLater();
}

void Dialogs::QueueAnswer(int answer) { script().answers.push_back(answer); }
void Dialogs::QueueInput(const QString& text) { script().inputs.push_back({false, text}); }
void Dialogs::QueueInputCancel() { script().inputs.push_back({true, QString()}); }
void Dialogs::QueueFiles(const QStringList& files) { script().files.push_back(files); }
void Dialogs::QueueModal(std::function<void(Form&)> handler) {
    script().modals.push_back(std::move(handler));
}

const QList<ShownMessage>& Dialogs::Shown() { return script().shown; }

QString Dialogs::LastPrompt() {
    const QList<ShownMessage>& shown = script().shown;
    // Goes back from the newest, passing over modal windows and file dialogs, whose entries hold a
    // form name or a title. The signed index ends the loop at once on an empty list.
    for (qsizetype i = shown.size() - 1; i >= 0; --i)
        if (shown[i].kind != QLatin1String("modal") && shown[i].kind != QLatin1String("files")) return shown[i].prompt;
    return QString();
}

void Dialogs::ClearShown() { script().shown.clear(); }

void Dialogs::Reset() {
    Script& s = script();
    s.answers.clear();
    s.inputs.clear();
    s.modals.clear();
    s.files.clear();
    s.shown.clear();
}

bool Dialogs::ScriptConsumed() {
    const Script& s = script();
    return s.answers.empty() && s.inputs.empty() && s.modals.empty() && s.files.empty();
}

bool Dialogs::TakeModalHandler(std::function<void(Form&)>& out) {
    Script& s = script();
    if (s.modals.empty()) return false;
    // Moved out and taken off the queue before the caller can run it, so a modal window opened by
    // the handler gets the next one.
    out = std::move(s.modals.front());
    s.modals.pop_front();
    return true;
}

void Dialogs::RecordModal(const QString& formName) {
    script().shown.append(ShownMessage{QStringLiteral("modal"), formName, QString(), 0});
}

// Without a GUI application there is no cursor to set; active_ remembers this, so that the
// destructor restores only what was set here and nested spans stay paired.
WaitCursor::WaitCursor()
    : active_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (active_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    if (active_) QGuiApplication::restoreOverrideCursor();
}

}  // namespace ui
