#include "support/BoxKeys.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace BoxKeys {

namespace {

struct Run {
    QList<int> keys;
    QPointer<QWidget> under;
    QPointer<QDialog> box;
    bool done = false;
    int tries = 0;
    int grace = 0;
};

bool g_answered = false;
bool g_holding = false;
QString g_text;

QDialog* BoxUp() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return nullptr;
    if (qobject_cast<QMessageBox*>(w) || qobject_cast<QInputDialog*>(w) || qobject_cast<QFileDialog*>(w))
        return static_cast<QDialog*>(w);
    return nullptr;
}

// After a box that its keys left open: any box that comes up meanwhile (one
// asked again by a key that reached the window under it) is closed too, so
// that the failing test ends instead of waiting for a user.
void Sweep(int rounds) {
    if (QDialog* box = BoxUp()) box->reject();
    if (rounds > 0) QTimer::singleShot(10, [rounds] { Sweep(rounds - 1); });
}

void Step(const std::shared_ptr<Run>& run) {
    if (run->done) return;
    const auto again = [run](int ms) { QTimer::singleShot(ms, [run] { Step(run); }); };
    if (!run->box) {
        QDialog* box = BoxUp();
        if (!box) {
            if (++run->tries <= 600) again(5);   // else no box came: nothing to answer
            return;
        }
        run->box = box;
        if (auto* m = qobject_cast<QMessageBox*>(box)) g_text = m->text();
        else if (auto* i = qobject_cast<QInputDialog*>(box)) g_text = i->labelText();
        else g_text = box->windowTitle();
        // Answered when it closes with every key typed, not before.
        QObject::connect(box, &QDialog::finished, box, [run] {
            if (run->done) return;
            run->done = true;
            g_answered = run->keys.isEmpty();
        });
    }
    if (run->keys.isEmpty()) {
        // Keys spent and the box still up: give a button's delayed click its
        // time, then close the box unanswered.
        if (++run->grace < 200) {
            again(10);
            return;
        }
        run->done = true;
        g_answered = false;
        run->box->reject();
        Sweep(200);
        return;
    }
    const int key = run->keys.takeFirst();
    QWidget* target = run->box->focusWidget() ? run->box->focusWidget() : run->box.data();
    QPointer<QWidget> pressed(target);
    QTest::keyPress(target, Qt::Key(key));
    if (run->box && run->box->isVisible() && pressed) {
        QTest::keyRelease(pressed, Qt::Key(key));
    } else if (run->under) {
        QTest::keyRelease(run->under, Qt::Key(key));
    }
    if (!run->done) again(10);
}

struct Hold {
    int key = 0;
    int repeats = 0;
    bool marked = false;
    QPointer<QWidget> under;
    QPointer<QDialog> box;
    int tries = 0;
    int sent = 0;             // events sent after the press in the box
    bool swept = false;       // the hold is over: a box still up is closed
    bool pressed = false;     // the key is down
    quint64 moment = 1000000;   // the keyboard's clock, in milliseconds
};

QString TextOf(int key) {
    switch (key) {
    case Qt::Key_Space: return QStringLiteral(" ");
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Return: case Qt::Key_Enter: return QStringLiteral("\r");
    }
    return key >= Qt::Key_A && key <= Qt::Key_Z ? QString(QChar(key)).toLower() : QString();
}

// One key event as the platform hands it over, at the keyboard's moment: a
// press is offered to the shortcuts first, as the toolkit does.
void SendKey(QWidget* target, QEvent::Type type, int key, bool repeat, quint64 moment) {
    if (!target) return;
    const QString text = TextOf(key);
    if (type == QEvent::KeyPress && qt_sendShortcutOverrideEvent(target, ulong(moment), key, Qt::NoModifier, text, repeat))
        return;
    QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
    event.setTimestamp(moment);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
}

// The box held on: a message, input or file box, or a window of the
// program's own that asks (a modal dialog over `under`).
QDialog* HeldBoxUp(const std::shared_ptr<Hold>& hold) {
    if (QDialog* box = BoxUp()) return box;
    auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible() || (hold->under && hold->under->window() == w)) return nullptr;
    return w;
}

QWidget* FocusFor(const std::shared_ptr<Hold>& hold) {
    if (QDialog* box = HeldBoxUp(hold)) return box->focusWidget() ? box->focusWidget() : box;
    if (QWidget* w = QApplication::focusWidget()) return w;
    return hold->under;
}

void HoldStep(const std::shared_ptr<Hold>& hold) {
    const auto again = [hold](int ms) { QTimer::singleShot(ms, [hold] { HoldStep(hold); }); };
    if (!hold->pressed) {
        QDialog* box = HeldBoxUp(hold);
        if (!box) {
            if (++hold->tries <= 600) again(5);
            else g_holding = false;
            return;
        }
        hold->box = box;
        if (auto* m = qobject_cast<QMessageBox*>(box)) g_text = m->text();
        QObject::connect(box, &QDialog::finished, box, [hold] { g_answered = !hold->swept; });
        hold->pressed = true;
        SendKey(FocusFor(hold), QEvent::KeyPress, hold->key, false, hold->moment);
        hold->moment += 660;
        again(2);
        return;
    }
    if (hold->sent < 2 * hold->repeats) {
        // A repeat: the release, then the press at the same moment.
        const bool press = hold->sent % 2 == 1;
        SendKey(FocusFor(hold), press ? QEvent::KeyPress : QEvent::KeyRelease, hold->key, hold->marked, hold->moment);
        if (press) hold->moment += 40;
        ++hold->sent;
        again(1);
        return;
    }
    SendKey(FocusFor(hold), QEvent::KeyRelease, hold->key, false, hold->moment + 7);
    g_holding = false;
    // A box the hold left open is closed so that no test hangs.
    QTimer::singleShot(50, [hold] {
        hold->swept = true;
        Sweep(20);
    });
}

}  // namespace

void Hold(int key, int repeats, bool marked, QWidget* under) {
    g_answered = false;
    g_holding = true;
    g_text.clear();
    auto hold = std::make_shared<struct Hold>();
    hold->key = key;
    hold->repeats = repeats;
    hold->marked = marked;
    hold->under = under;
    QTimer::singleShot(0, [hold] { HoldStep(hold); });
}

void ResetLoops() {
    // The application's own loop clears the pending exit as it starts and ends.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

void Press(const QList<int>& keys, QWidget* under) {
    g_answered = false;
    g_text.clear();
    auto run = std::make_shared<Run>();
    run->keys = keys;
    run->under = under;
    QTimer::singleShot(0, [run] { Step(run); });
}

void WaitForRelease() {
    for (int i = 0; i < 2000 && g_holding; ++i) QTest::qWait(5);
    QTest::qWait(20);
}

bool Answered() { return g_answered; }
QString LastText() { return g_text; }

}  // namespace BoxKeys
