#include "documents/frmLCon.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <functional>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

#include "common/Basico_Controles.h"
#include "documents/frmUniversal.h"

GARVENDO_FORM_IMPL(FrmLCon, frmLCon)

namespace {

// Enter in the text accepts (it never adds a line break); the window follows
// its size.
class LConFiltro : public QObject {
public:
    LConFiltro(QObject* parent, FrmLCon* form, std::function<void()> resize)
        : QObject(parent), form_(form), resize_(std::move(resize)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                form_->Acepta_Concepto();
                return true;
            }
        } else if (e->type() == QEvent::Resize) {
            resize_();
        }
        return QObject::eventFilter(o, e);
    }
private:
    FrmLCon* form_;
    std::function<void()> resize_;
};

}  // namespace

FrmLCon::FrmLCon() : ui::Form(QStringLiteral("frmLCon"), false) {}

void FrmLCon::Build(QWidget* top) {
    SetCaption(QStringLiteral("Concepto Largo"));
    Text1 = new QPlainTextEdit(top);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setGeometry(ui::twips(30), 0, ui::twips(5985), ui::twips(2175));
    cmdOk = new QPushButton(QStringLiteral("Aceptar (F6)"), top);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(ui::twips(6105 - 1660), ui::twips(2175), ui::twips(1635), ui::twips(555));
    auto* filtro = new LConFiltro(top, this, [this] { Resize(); });
    Text1->installEventFilter(filtro);
    ui::KeepsNoLineBreaks(Text1);   // a concept of one line: Enter there accepts the window
    top->installEventFilter(filtro);
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Acepta_Concepto(); });
    SetSize(6105, 2850);
}

void FrmLCon::Resize() {
    QWidget* top = Widget();
    if (!top || !Text1 || !cmdOk) return;
    // Client size in twips: the text takes all but a margin and the button
    // row; sizes too small are ignored.
    const int w = top->width() * 15, h = top->height() * 15;
    if (w - 120 > 0 && h - 675 > 0) Text1->resize(ui::twips(w - 120), ui::twips(h - 675));
    cmdOk->move(ui::twips(w - 1660), Text1->y() + Text1->height());
}

bool FrmLCon::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_F6;
}

bool FrmLCon::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta_Concepto(); }, false);
}

bool FrmLCon::Entrar(const QString& texto, int mision) {
    if (IsLoaded()) Close();
    Widget();
    iMision = mision;
    aceptado_ = false;
    Texto_Aceptado.clear();
    Text1->setPlainText(texto);
    Text1->moveCursor(QTextCursor::End);
    Basico::Centra_Formulario(*this);
    ShowModal();
    return aceptado_;
}

void FrmLCon::Acepta_Concepto() {
    if (!Text1) return;
    Texto_Aceptado = Text1->toPlainText();
    aceptado_ = true;
    if (iMision == 1 && frmUniversal().IsLoaded()) {
        // Written while this window is still up, so the box's change
        // handling does not open it again.
        if (auto* c = frmUniversal().Ctl<QComboBox>(QStringLiteral("cmbConcepto"))) {
            c->setEditText(Texto_Aceptado);
            Basico::Quita_Resalte(c);
        }
    }
    Close();
    if (iMision == 1 && frmUniversal().IsLoaded()) {
        if (auto* u = frmUniversal().Ctl<QLineEdit>(QStringLiteral("txtUds"))) u->setFocus();
        QApplication::processEvents();
        if (auto* c = frmUniversal().Ctl<QComboBox>(QStringLiteral("cmbConcepto")))
            if (c->lineEdit()) c->lineEdit()->setCursorPosition(c->currentText().size());
    }
}

// ------------------------------------------------------------------ watching a box

LConVigia::LConVigia(QComboBox* box, int limite, std::function<bool()> puede,
                     std::function<void(const QString&)> abre)
    : QObject(box), box_(box), limite_(limite), puede_(std::move(puede)), abre_(std::move(abre)) {
    // Keys reach the combo or its line box, as the focus lies.
    box->installEventFilter(this);
    if (QLineEdit* e = box->lineEdit()) e->installEventFilter(this);
    QObject::connect(box, &QComboBox::editTextChanged, this, [this](const QString& t) { Cambia(t); });
}

bool LConVigia::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::InputMethod) {
        // What changes the text while the box takes this key is typing (the
        // completion of a list entry included); the flag goes as soon as
        // the key is taken.
        if (!tecla_) {
            tecla_ = true;
            QTimer::singleShot(0, this, [this] { tecla_ = false; });
        }
    }
    return QObject::eventFilter(o, e);
}

void LConVigia::Cambia(const QString& texto) {
    if (tecla_) {
        pendiente_ = texto.size() > limite_;
        return;
    }
    // Written by the program: shown in the editor at once.
    pendiente_ = false;
    if (texto.size() > limite_ && !frmLCon().IsVisible() && puede_()) abre_(texto);
}

bool LConVigia::Al_Salir(Qt::FocusReason reason) {
    // Another window or a list over the box is no leaving of it.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    if (!pendiente_ || !box_ || box_->currentText().size() <= limite_) return false;
    pendiente_ = false;
    QTimer::singleShot(0, this, [this] {
        if (!box_ || frmLCon().IsVisible() || !puede_()) return;
        box_->setFocus();
        abre_(box_->currentText());
    });
    return true;
}
