/*
 * Holds the twips rectangle of each placed control in one table and draws the control at the
 * matching pixels. The setters for a single side take the rectangle from Rect, change one value
 * and pass it to Aplica, which stores it and moves the widget. Reading a control back so gives the
 * value last set, without pixel rounding adding up. The text and colour helpers do not touch the
 * table.
 */
#include "documents/frmUniversal_Geometria.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace frmu {

namespace {

// Where each control was placed in twips (a pixel holds fifteen, and the
// window's arithmetic is done in twips), kept until the control goes. Kept
// for the whole run: controls can go as the program ends.
QHash<const QObject*, QRect>& Colocados() {
    static auto* colocados = new QHash<const QObject*, QRect>;
    return *colocados;
}

void Aplica(QWidget* w, const QRect& r) {
    // Each edge to its nearest pixel, so boxes placed edge to edge in twips
    // meet on screen as well.
    const int x0 = (r.x() * 2 + (r.x() >= 0 ? 15 : -15)) / 30;
    // Integer division cuts toward zero, so the half added takes the sign of the value: 23 gives
    // 61 / 30 = 2, and -23 gives -2.
    const int y0 = (r.y() * 2 + (r.y() >= 0 ? 15 : -15)) / 30;
    // The far edge is rounded, not the width: left 10 and width 20 end at 75 / 30 = 2, where a box
    // placed at 30 starts.
    const int x1 = ((r.x() + r.width()) * 2 + 15) / 30;
    const int y1 = ((r.y() + r.height()) * 2 + 15) / 30;
    QHash<const QObject*, QRect>& colocados = Colocados();
    auto it = colocados.find(w);
    if (it == colocados.end()) {
        it = colocados.insert(w, r);
        // Connected on the first placement only, so a control has one handler; without it a later
        // widget at the same address would inherit this rectangle.
        QObject::connect(w, &QObject::destroyed, [](QObject* o) { Colocados().remove(o); });
    } else {
        *it = r;
    }
    w->setGeometry(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}
}  // namespace

QRect Rect(const QWidget* w) {
    if (!w) return {};
    const auto it = Colocados().constFind(w);
    if (it != Colocados().cend()) return *it;
    // The pixel values are not stored here, but the first single-side setter called on such a
    // control stores all four.
    const QRect g = w->geometry();
    return {ui::toTwips(g.x()), ui::toTwips(g.y()), ui::toTwips(g.width()), ui::toTwips(g.height())};
}

void Pon(QWidget* w, int left, int top, int width, int height) {
    if (w) Aplica(w, QRect(left, top, width, height));
}

void SetLeft(QWidget* w, int v) {
    if (!w) return;
    QRect r = Rect(w);
    // moveLeft keeps the width; QRect::setLeft would keep the right edge and resize the control.
    r.moveLeft(v);
    Aplica(w, r);
}

void SetTop(QWidget* w, int v) {
    if (!w) return;
    QRect r = Rect(w);
    r.moveTop(v);
    Aplica(w, r);
}

void SetWidth(QWidget* w, int v) {
    if (!w || v < 0) return;
    QRect r = Rect(w);
    r.setWidth(v);
    Aplica(w, r);
}

void SetHeight(QWidget* w, int v) {
    if (!w || v < 0) return;
    QRect r = Rect(w);
    r.setHeight(v);
    Aplica(w, r);
}

void SetVisible(QWidget* w, bool on) {
    if (w) w->setVisible(on);
}

QString Texto(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    return {};
}

void PonTexto(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text() != text) e->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->currentText() == text) return;
        // A list that is not editable can only select: for a text it lacks, findText gives -1 and
        // nothing stays selected.
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(text);
    }
}

void PonFondo(QWidget* w, int bgr) {
    if (!w) return;
    QPalette p = w->palette();
    const QColor c = ui::VbColor(bgr);
    // Labels, text boxes and buttons paint their background from different palette roles, so all
    // three get the colour.
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace frmu
