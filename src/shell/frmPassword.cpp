// "Password": the program password set, changed or removed.

#include "shell/frmPassword.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Perfil.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/frmPidePassword.h"

#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

GARVENDO_FORM_IMPL(FrmPassword, frmPassword)

namespace {


void PassAviso(const QString& text) { ui::MsgBox(text, ui::vbOKOnly, QStringLiteral("Garvendo")); }

}  // namespace

FrmPassword::FrmPassword() : ui::Form(QStringLiteral("frmPassword"), true) {}

// Adds the offset to each byte and then reverses the text: with an offset of 1, "ABC" would become
// "DCB". The cast to unsigned char is needed because char may be signed, and the mask makes sums
// above 255 wrap round, so the result always fits one byte.
QString FrmPassword::Codifica(const QString& texto) {
    QByteArray bytes = files::ToCp1252(texto);
    for (char& b : bytes) b = static_cast<char>((static_cast<unsigned char>(b) + FrmPidePassword::kDesplazamiento) & 0xFF);
    std::reverse(bytes.begin(), bytes.end());
    return files::FromCp1252(bytes);
}

void FrmPassword::Build(QWidget* top) {
    SetCaption(QStringLiteral("Password"));
    QFont captionFont(QStringLiteral("Tahoma"));
    captionFont.setPointSizeF(9);
    captionFont.setBold(true);
    auto box = [&](const QString& name, int topT) {
        auto* e = new QLineEdit(top);
        e->setObjectName(name);
        e->setEchoMode(QLineEdit::Password);
        ui::Place(e, 3000, topT, 2535, 360);
        return e;
    };
    // Takes the box as buddy, so each box has to be created before its label; the Alt key of the
    // label then leads to that box. The label starts 30 twips lower than the box, at 270 for a box
    // at 240.
    auto label = [&](const QString& name, const QString& text, QWidget* buddy, int topT) {
        auto* l = new QLabel(text, top);
        l->setObjectName(name);
        l->setFont(captionFont);
        l->setBuddy(buddy);
        ui::Place(l, 120, topT + 30, 2850, 300);
        return l;
    };
    Text0 = box(QStringLiteral("Text0"), 240);
    Label0 = label(QStringLiteral("Label0"), QStringLiteral("Password &actual:"), Text0, 240);
    Text1 = box(QStringLiteral("Text1"), 720);
    label(QStringLiteral("Label1"), QStringLiteral("&Password:"), Text1, 720);
    Text2 = box(QStringLiteral("Text2"), 1200);
    label(QStringLiteral("Label2"), QStringLiteral("&Reintroduzca el Password:"), Text2, 1200);
    auto* command1 = new QPushButton(QStringLiteral("Aceptar\nF6"), top);
    command1->setObjectName(QStringLiteral("Command1"));
    ui::Place(command1, 1440, 1800, 1440, 510);
    auto* command2 = new QPushButton(QStringLiteral("Salir\nEsc"), top);
    command2->setObjectName(QStringLiteral("Command2"));
    ui::Place(command2, 3240, 1800, 1440, 510);
    QObject::connect(command1, &QPushButton::clicked, top, [this] { Graba_Password(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Close(); });
    QWidget::setTabOrder(Text0, Text1);
    QWidget::setTabOrder(Text1, Text2);
    SetSize(5760, 2520);
}

void FrmPassword::Entrar() {
    ui::WaitCursor wait;
    Widget();
    Basico::Centra_Formulario(*this);
    Show();
}

// Without a password file the first box is hidden and cannot take the focus, so the focus goes to
// the new password instead.
void FrmPassword::Activate() {
    // The password in force is asked only while there is one.
    const bool hay = files::Exists(FrmPidePassword::Fichero());
    Label0->setVisible(hay);
    Text0->setVisible(hay);
    (hay ? Text0 : Text1)->setFocus();
}

// The checks run in a fixed order: permission, password in force, equality of the two new entries.
// Each refusal returns before the file is touched and leaves the window open for another try.
bool FrmPassword::Graba_Password() {
    Widget();
    if (!Basico::Perfil_Permite(Basico::Perfil_Actual, 8)) {
        ui::MsgBox(QStringLiteral("El técnico actual no tiene permiso para cambiar el password del programa."),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return false;
    }
    const QString fichero = FrmPidePassword::Fichero();
    // The file is looked for again here, not remembered from Activate, since it may have appeared
    // or gone while the window was open. That is also why a wrong password makes Text0 and its
    // label visible again.
    const bool hay = files::Exists(fichero);
    if (hay && !FrmPidePassword::Comprueba(Text0->text())) {
        PassAviso(QStringLiteral("El password actual no es correcto."));
        Text0->clear();
        Text0->setVisible(true);
        Label0->setVisible(true);
        Text0->setFocus();
        return false;
    }
    // Compared before the test for empty text, so a password is only removed when both boxes are
    // empty; filling just one of them is refused as a mismatch.
    if (Text1->text() != Text2->text()) {
        PassAviso(QStringLiteral("Los password no coinciden. Introdúzcalos de nuevo."));
        Text1->clear();
        Text2->clear();
        Text1->setFocus();
        return false;
    }
    bool ok = true;
    if (Text1->text().isEmpty()) {
        // With no file there is nothing to remove: ok stays true and the window closes as
        // accepted.
        if (hay) ok = QFile::remove(fichero);
    } else {
        ok = FrmPidePassword::Graba(Text1->text());
    }
    // The window stays open with the typed text, so the user can try again after a failed write or
    // removal.
    if (!ok) {
        PassAviso(QStringLiteral("No se ha podido guardar el password; queda como estaba."));
        return false;
    }
    Close();
    return true;
}

bool FrmPassword::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_F6;
}

// Accepting waits for the release of the key that KeyPress armed. The result of Graba_Password is
// not needed here, because it closes the window itself on success.
bool FrmPassword::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Graba_Password(); }, true);
}
