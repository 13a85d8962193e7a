#include "money/frmErrores.h"

#include "common/Basico_Controles.h"
#include "money/frmRec.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmErrores, frmErrores)

FrmErrores::FrmErrores() : ui::Form(QStringLiteral("frmErrores"), true) {}

void FrmErrores::Build(QWidget* top) {
    SetCaption(QStringLiteral("Errores"));
    auto* l = new QLabel(QStringLiteral("No se pueden elaborar los recibos porque se han producido los siguientes errores"), top);
    l->setObjectName(QStringLiteral("Label1"));
    l->setWordWrap(true);
    ui::Place(l, 120, 120, 7200, 500);
    Text1 = new QPlainTextEdit(top);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    ui::Place(Text1, 120, 720, 7200, 3600);
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), top);
    imprimir->setObjectName(QStringLiteral("Command26"));
    imprimir->setToolTip(QStringLiteral("Imprimir la lista"));
    ui::Place(imprimir, 4080, 4440, 1590, 510);
    auto* salir = new QPushButton(QStringLiteral("Salir"), top);
    salir->setObjectName(QStringLiteral("Command7"));
    salir->setToolTip(QStringLiteral("Salir (Esc)"));
    ui::Place(salir, 5730, 4440, 1590, 510);
    QObject::connect(imprimir, &QPushButton::clicked, top, [this] { Imprime(); });
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(7440, 5070);
}

void FrmErrores::Load() {
    Text1->setPlainText(QString(Lista).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Basico::Centra_Formulario(*this);
}

bool FrmErrores::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool FrmErrores::KeyUp(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Escape && ReleaseArmedKey(key)) {
        Close();
        return true;
    }
    return false;
}

void FrmErrores::Imprime() {
    FrmRec::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    print::Font f;
    f.Name = QStringLiteral("Arial");
    f.Size = 10;
    p.SetFont(f);
    p.Print(Text1 ? Text1->toPlainText() : Lista);
    if (!p.EndDoc() && !p.ErrorText().isEmpty())
        ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}
