/*
 * Shows a text box with one button to print its text and another to close the window. Build leaves
 * the box empty and editable, and Imprime prints what it holds at that moment.
 */
#include "common/frmMensaje.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/print/Printer.h"
#include "platform/print/Eleccion.h"

GARVENDO_FORM_IMPL(FrmMensaje, frmMensaje)

FrmMensaje::FrmMensaje() : ui::Form(QStringLiteral("frmMensaje"), false) {}

void FrmMensaje::Build(QWidget* top) {
    SetCaption(QStringLiteral("Error"));
    SetSize(7200, 4800);
    auto* main = new QVBoxLayout(top);
    auto* txtMensaje = new QPlainTextEdit(top);
    txtMensaje->setObjectName(QStringLiteral("txtMensaje"));
    main->addWidget(txtMensaje, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* Command26 = new QPushButton(QStringLiteral("Imprimir"), top);
    Command26->setObjectName(QStringLiteral("Command26"));
    auto* cmdOK = new QPushButton(QStringLiteral("Salir"), top);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    buttons->addWidget(Command26);
    buttons->addWidget(cmdOK);
    main->addLayout(buttons);
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime(); });
    QObject::connect(cmdOK, &QPushButton::clicked, top, [this] { Close(); });
}

void FrmMensaje::Imprime() {
    // Selects the printer before anything is sent to it.
    print::Fija_Impresora();
    // Build keeps no pointer to the box, so it is found by its object name; a different name there
    // would make this print an empty text.
    auto* txtMensaje = Ctl<QPlainTextEdit>(QStringLiteral("txtMensaje"));
    print::Printer().Print(txtMensaje ? txtMensaje->toPlainText() : QString());
    print::Printer().EndDoc();
}

bool FrmMensaje::KeyPress(int key, Qt::KeyboardModifiers) {
    // Esc closes at the press; other keys are reported as not handled.
    if (key != Qt::Key_Escape) return false;
    Close();
    return true;
}
