#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <deque>
#include <vector>

namespace ui {

namespace {

struct Script {
    int scripted = -1;   // -1: decided by the platform
    std::deque<int> answers;
    struct Input {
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
    switch (style & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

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

QMessageBox::ButtonRole RoleOf(int answer) {
    switch (answer) {
    case vbOK: case vbYes: return QMessageBox::YesRole;
    case vbNo: return QMessageBox::NoRole;
    case vbCancel: case vbAbort: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
    }
}

QMessageBox::Icon IconOf(int style) {
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QWidget* DialogParent() {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

// While a box waits for the user the pointer is the normal arrow, even
// inside a span that shows the hourglass.
class ArrowWhileAsking {
public:
    ArrowWhileAsking() : active_(QApplication::overrideCursor() != nullptr) {
        if (active_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileAsking() {
        if (active_) QApplication::restoreOverrideCursor();
    }
private:
    bool active_;
};

int AskUser(const QString& prompt, int style, const QString& title) {
    QMessageBox box(IconOf(style), title, prompt, QMessageBox::NoButton, DialogParent());
    const std::vector<int> answers = ButtonsOf(style);
    std::vector<QAbstractButton*> buttons;
    for (int a : answers) buttons.push_back(box.addButton(ButtonText(a), RoleOf(a)));
    const int def = DefaultAnswer(style);
    for (size_t i = 0; i < answers.size(); ++i) {
        if (answers[i] == def) box.setDefaultButton(qobject_cast<QPushButton*>(buttons[i]));
        if (answers[i] == vbCancel || (answers.size() == 1))
            box.setEscapeButton(buttons[i]);
    }
    ArrowWhileAsking arrow;
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (size_t i = 0; i < answers.size(); ++i)
        if (buttons[i] == clicked) return answers[i];
    // Closed without a button: the cancelling answer when there is one.
    for (int a : answers)
        if (a == vbCancel) return a;
    return answers.size() == 1 ? answers.front() : def;
}

}  // namespace

int MsgBox(const QString& prompt, int style, const QString& title) {
    Script& s = script();
    const QString shownTitle = title.isEmpty() ? kDefaultTitle : title;
    s.shown.append(ShownMessage{QStringLiteral("msgbox"), prompt, shownTitle, style});
    if (!Dialogs::Scripted()) return AskUser(prompt, style, shownTitle);

    const std::vector<int> offered = ButtonsOf(style);
    if (!s.answers.empty()) {
        const int next = s.answers.front();
        if (std::find(offered.begin(), offered.end(), next) != offered.end()) {
            s.answers.pop_front();
            return next;
        }
    }
    return DefaultAnswer(style);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    Script& s = script();
    const QString shownTitle = title.isEmpty() ? kProgramTitle : title;
    s.shown.append(ShownMessage{QStringLiteral("input"), prompt, shownTitle, 0});
    if (!Dialogs::Scripted()) {
        QInputDialog dlg(DialogParent());
        dlg.setWindowTitle(shownTitle);
        dlg.setLabelText(prompt);
        dlg.setTextValue(defaultText);
        dlg.setOkButtonText(QStringLiteral("Aceptar"));
        dlg.setCancelButtonText(QStringLiteral("Cancelar"));
        ArrowWhileAsking arrow;
        if (dlg.exec() != QDialog::Accepted) return QString();
        return dlg.textValue();
    }
    if (s.inputs.empty()) return QString();
    const Script::Input next = s.inputs.front();
    s.inputs.pop_front();
    return next.cancel ? QString() : next.text;
}

QStringList OpenFiles(const QString& title, const QString& filters) {
    Script& s = script();
    s.shown.append(ShownMessage{QStringLiteral("files"), title, title, 0});
    if (!Dialogs::Scripted()) {
        ArrowWhileAsking arrow;
        return QFileDialog::getOpenFileNames(DialogParent(), title, QString(), filters);
    }
    if (s.files.empty()) return {};
    const QStringList next = s.files.front();
    s.files.pop_front();
    return next;
}

void Dialogs::SetScripted(bool on) { script().scripted = on ? 1 : 0; }

bool Dialogs::Scripted() {
    const int state = script().scripted;
    if (state >= 0) return state == 1;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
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
    out = std::move(s.modals.front());
    s.modals.pop_front();
    return true;
}

void Dialogs::RecordModal(const QString& formName) {
    script().shown.append(ShownMessage{QStringLiteral("modal"), formName, QString(), 0});
}

WaitCursor::WaitCursor()
    : active_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (active_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    if (active_) QGuiApplication::restoreOverrideCursor();
}

}  // namespace ui
