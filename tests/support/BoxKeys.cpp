#include "support/BoxKeys.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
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

}  // namespace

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

bool Answered() { return g_answered; }
QString LastText() { return g_text; }

}  // namespace BoxKeys
