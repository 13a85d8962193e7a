/*
 * Shows a free text in a plain box and writes it back whole. Load fills the box through
 * Lee_Anotaciones and Graba_Anotaciones stores it, the two converting line breaks in opposite
 * directions: "\n" in the box, "\r\n" in the file. Entrar only shows the window and sets the
 * focus, and saving closes the window only once the file is written.
 */
#include "utilities/frmLibreta.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QApplication>
#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmLibreta, frmLibreta)

namespace {

QString LibretaFichero() { return Basico::Ruta_Fichero(QStringLiteral("libreta.txt")); }

}  // namespace

FrmLibreta::FrmLibreta() : ui::Form(QStringLiteral("frmLibreta"), true) {}

void FrmLibreta::Entrar() {
    {
        // The inner block ends the hourglass as soon as the window is shown.
        ui::WaitCursor espera;
        Show();
    }
    if (Text1) Text1->setFocus();
}

QString FrmLibreta::Lee_Anotaciones() {
    files::ItemReader lector;
    if (!lector.Open(LibretaFichero())) return QString();
    QString texto = lector.NextText();
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A carriage return without its line feed is dropped, not made a break: "a\r\nb\rc" gives
    // "a\nbc".
    texto.remove(u'\r');
    return texto;
}

bool FrmLibreta::Graba_Anotaciones() {
    // Without the box there is no text to store, so the file stays as it is.
    if (!Text1) return false;
    QString texto = Text1->toPlainText();
    // The box gives bare "\n", so no carriage return is doubled here.
    texto.replace(u'\n', QStringLiteral("\r\n"));
    files::ItemWriter escritor;
    escritor.Quoted(texto);
    if (!escritor.Save(LibretaFichero())) {
        ui::MsgBox(QStringLiteral("No se han podido guardar las anotaciones en libreta.txt; siguen en la ventana."),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return false;
    }
    Close();
    return true;
}

void FrmLibreta::Build(QWidget* top) {
    top->setAutoFillBackground(true);
    QPalette pal = top->palette();
    pal.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(pal);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(9.75);
    top->setFont(verdana);

    Text1 = new QPlainTextEdit(top);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setTabChangesFocus(true);   // Tab goes on to the buttons
    // Both bars, each shown when the notes run past the box that way.
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lines do not wrap, so the end of a long one is reached sideways.
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui::Place(Text1, 120, 120, 6735, 3375);
    auto* ok = new QPushButton(QStringLiteral("✔ Aceptar (F6)"), top);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ui::Place(ok, 3600, 3600, 1590, 510);
    auto* salir = new QPushButton(QStringLiteral("✖ Salir (Esc)"), top);
    salir->setObjectName(QStringLiteral("Command7"));
    ui::Place(salir, 5265, 3600, 1590, 510);
    QObject::connect(ok, &QPushButton::clicked, top, [this] { Graba_Anotaciones(); });
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Close(); });
    QWidget::setTabOrder(Text1, ok);
    QWidget::setTabOrder(ok, salir);
    SetCaption(QStringLiteral("Anotaciones"));
    SetSize(6975, 4200);
}

void FrmLibreta::Load() {
    Basico::Centra_Formulario(*this);
    Text1->setPlainText(Lee_Anotaciones());
}

bool FrmLibreta::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    // Enter is left out, unlike in the one-line window of frmEjecuta: here it has to reach the box
    // as a line break.
    return key == Qt::Key_F6 || key == Qt::Key_Escape;
}

bool FrmLibreta::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Graba_Anotaciones(); }, false);
}
