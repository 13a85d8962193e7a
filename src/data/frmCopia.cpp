/*
 * Asks for a year and passes it to the frmDir form, for a backup (mode 1) or a restore (mode 2).
 * The two concrete forms pass their name, caption and mode to FrmCopiaBase, which builds the
 * window and handles its events. Accepting stores mode, phase and year in the object that frmDir()
 * returns, then shows it.
 */
#include "data/frmCopia.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "data/frmDir.h"

GARVENDO_FORM_IMPL(FrmCopia, frmCopia)
GARVENDO_FORM_IMPL(FrmRestaura, frmRestaura)

FrmCopia::FrmCopia() : FrmCopiaBase(QStringLiteral("frmCopia"), QStringLiteral("Copia Seguridad"), 1) {}
FrmRestaura::FrmRestaura() : FrmCopiaBase(QStringLiteral("frmRestaura"), QStringLiteral("Restaurar Copia"), 2) {}

FrmCopiaBase::FrmCopiaBase(const QString& name, const QString& caption, int modo)
    : ui::Form(name, false), caption_(caption), modo_(modo) {}

void FrmCopiaBase::Build(QWidget* top) {
    SetCaption(caption_);
    SetSize(4200, 1900);
    auto* grid = new QGridLayout(top);
    auto* lblAno = new QLabel(QStringLiteral("Año:"), top);
    Text2 = new QLineEdit(top);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(4);
    auto* lblMes = new QLabel(QStringLiteral("Mes:"), top);
    Text1 = new QLineEdit(top);
    Text1->setObjectName(QStringLiteral("Text1"));
    grid->addWidget(lblAno, 0, 0);
    grid->addWidget(Text2, 0, 1);
    grid->addWidget(lblMes, 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Introduzca el año con cuatro cifras."), top), 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* Command1 = new QPushButton(QStringLiteral("Aceptar"), top);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* Command2 = new QPushButton(QStringLiteral("Salir"), top);
    Command2->setObjectName(QStringLiteral("Command2"));
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // With top as context object, both connections end when top is destroyed; the captured form
    // must live until then.
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Acepta(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Close(); });
}

void FrmCopiaBase::Load() {
    Basico::Centra_Formulario(*this);
    Text2->setText(QDate::currentDate().toString(QStringLiteral("yyyy")));
}

void FrmCopiaBase::Activate() {
    // Takes one cursor off Qt's override stack, with no effect when the stack is empty; mode 2
    // leaves the stack alone.
    if (modo_ == 1) QApplication::restoreOverrideCursor();
}

void FrmCopiaBase::Acepta() {
    // Set before ShowModal, so that frmDir has the values when it appears.
    frmDir().iModo = modo_;
    frmDir().iFase = 2;
    frmDir().iAno = static_cast<int>(Basico::Val(Text2->text()));
    Hide();
    frmDir().ShowModal();
    Close();
}

bool FrmCopiaBase::KeyPress(int key, Qt::KeyboardModifiers) {
    // Escape closes the form as Salir does, leaving frmDir untouched.
    if (key != Qt::Key_Escape) return false;
    Close();
    return true;
}
