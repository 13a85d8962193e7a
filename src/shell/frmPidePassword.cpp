// The program password asked at start, and its file pass.bru.

#include "shell/frmPidePassword.h"

#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "common/PasswordHash.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmPidePassword, frmPidePassword)

namespace {


}  // namespace

bool Pide_Password_Programa() { return frmPidePassword().Pide(); }

FrmPidePassword::FrmPidePassword() : ui::Form(QStringLiteral("frmPidePassword"), false) {}

void FrmPidePassword::Build(QWidget* top) {
    SetCaption(QStringLiteral("Password"));
    QFont captionFont(QStringLiteral("Tahoma"));
    captionFont.setPointSizeF(9);
    captionFont.setBold(true);
    Text1 = new QLineEdit(top);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    ui::Place(Text1, 1440, 240, 2775, 360);
    auto* label1 = new QLabel(QStringLiteral("&Password:"), top);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(captionFont);
    // The buddy links the & in the caption to the box, so Alt+P puts the cursor in Text1.
    label1->setBuddy(Text1);
    ui::Place(label1, 120, 270, 1300, 300);
    auto* command1 = new QPushButton(QStringLiteral("Aceptar\nF6"), top);
    command1->setObjectName(QStringLiteral("Command1"));
    ui::Place(command1, 840, 840, 1440, 510);
    auto* command2 = new QPushButton(QStringLiteral("Salir\nEsc"), top);
    command2->setObjectName(QStringLiteral("Command2"));
    ui::Place(command2, 2520, 840, 1440, 510);
    QObject::connect(command1, &QPushButton::clicked, top, [this] { Lee_Password(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] {
        // The refusal is set before Close, because Pide reads the flag once ShowModal returns.
        Basico::Acceso_Permitido = false;
        Close();
    });
    SetSize(4440, 1560);
}

bool FrmPidePassword::Pide() {
    // Refusal is the starting value, so a window closed without an accepted answer makes this
    // return false.
    Basico::Acceso_Permitido = false;
    // Text1 is null before the first build and again once the window is gone.
    if (Text1) Text1->clear();
    ShowModal();
    return Basico::Acceso_Permitido;
}

void FrmPidePassword::Lee_Password() {
    Widget();
    const bool correcto = Comprueba(Text1->text());
    Text1->clear();
    if (!correcto) ui::MsgBox(QStringLiteral("Password Incorrecto"), ui::vbOKOnly, QStringLiteral("Garvendo"));
    // Set after the message and before Close, so that Pide finds the verdict when the modal call
    // ends.
    Basico::Acceso_Permitido = correcto;
    Close();
}

bool FrmPidePassword::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    // Returning true marks these four keys as handled here; other keys go on to the text box. The
    // action itself waits for the release in KeyUp.
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_F6;
}

bool FrmPidePassword::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Lee_Password(); }, true);
}

// ------------------------------------------------------------------ the file

QString FrmPidePassword::Fichero() { return Basico::Ruta_Fichero(QStringLiteral("pass.bru")); }

// Works on bytes, so the offset applies to Windows-1252 codes and not to Unicode ones. Example:
// "jih" gives 106-7, 105-7 and 104-7, which is "cba", and reversed "abc". One code below 7 makes
// the whole text invalid and the result empty.
QString FrmPidePassword::DeCodifica(const QString& texto, bool* valido) {
    if (valido) *valido = true;
    QByteArray bytes = files::ToCp1252(texto);
    for (char& b : bytes) {
        // The cast to unsigned char matters for codes from 128 up: where char is signed, 241 would
        // be read as -15 and rejected.
        const int code = static_cast<unsigned char>(b) - kDesplazamiento;
        if (code < 0) {
            if (valido) *valido = false;
            return QString();
        }
        b = static_cast<char>(code);
    }
    std::reverse(bytes.begin(), bytes.end());
    return files::FromCp1252(bytes);
}

bool FrmPidePassword::Comprueba(const QString& escrito) {
    QStringList lineas;
    if (!files::ReadLines(Fichero(), lineas)) return false;   // unreadable: never passes
    const QString guardado = lineas.isEmpty() ? QString() : lineas.first();
    // The hash form is tested first; other text is taken as the old scramble.
    if (passwords::IsHash(guardado)) return passwords::Verify(guardado, escrito);
    bool valido = false;
    const QString viejo = DeCodifica(guardado, &valido);
    if (!valido || viejo != escrito) return false;
    // The result of the rewrite is not used: if it fails, the right password still passes and the
    // old form is converted at a later attempt.
    Graba(escrito);   // the old scramble gives way to a hash
    return true;
}

bool FrmPidePassword::Graba(const QString& password) {
    return files::WriteLines(Fichero(), {passwords::Hash(password)});
}
