/*
 * Lets the user pick a printer and an orientation for one printout, and gives the earlier ones
 * back afterwards. The printing layer reaches the form through two callbacks registered at program
 * start, one to choose and one to restore. Load notes the printer and orientation in force,
 * Aplica_Seleccion changes them, and Restaura_Impresora returns to the noted values, so a restore
 * is only meaningful after a showing. Aceptado carries the answer out of the modal window.
 */
#include "shell/frmImpresora.h"

#include "common/Basico_Controles.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmImpresora, frmImpresora)

namespace {
// The windows below the shell reach the chooser through the printing layer.
const bool kImpresoraRegistrada = [] {
    // This runs during static initialisation, before main. The lambdas only call frmImpresora()
    // when a printout asks for it, so no window is needed at that early point.
    print::Pon_Selector_Impresora([] { return frmImpresora().Selecciona_Impresora(); },
                                  [] { frmImpresora().Restaura_Impresora(); });
    return true;
}();
}  // namespace

namespace {

// Makes the installed printer of that name current; the current one stays
// when it already is that printer (its state is kept) or none matches.
void ImpresoraHazActual(const QString& nombre) {
    if (nombre.isEmpty() || print::Printer().DeviceName() == nombre) return;
    if (print::InstalledPrinters().contains(nombre)) print::SelectPrinter(nombre);
}

}  // namespace

FrmImpresora::FrmImpresora() : ui::Form(QStringLiteral("frmImpresora"), false) {}

void FrmImpresora::Build(QWidget* top) {
    SetCaption(QStringLiteral("Impresora"));
    auto* grid = new QGridLayout(top);
    auto* label1 = new QLabel(QStringLiteral("&Impresora:"), top);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* impresoras = new QComboBox(top);
    impresoras->setObjectName(QStringLiteral("cmbImpresora"));
    impresoras->setEditable(false);
    label1->setBuddy(impresoras);
    auto* label2 = new QLabel(QStringLiteral("Orientación:"), top);
    label2->setObjectName(QStringLiteral("Label2"));
    auto* orientacion = new QComboBox(top);
    orientacion->setObjectName(QStringLiteral("cmbOrientacion"));
    orientacion->setEditable(false);
    orientacion->addItems({QStringLiteral("Horizontal"), QStringLiteral("Vertical")});
    label2->setBuddy(orientacion);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(impresoras, 0, 1);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(orientacion, 1, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), top);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setToolTip(QStringLiteral("Imprimir con esta impresora (F6)"));
    auto* salir = new QPushButton(QStringLiteral("Salir"), top);
    salir->setObjectName(QStringLiteral("Command2"));
    salir->setToolTip(QStringLiteral("Salir sin imprimir (Esc)"));
    botones->addWidget(ok);
    botones->addWidget(salir);
    grid->addLayout(botones, 2, 0, 1, 2);
    QObject::connect(ok, &QPushButton::clicked, top, [this] { Aplica_Seleccion(); });
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(5200, 1900);
}

// Clears the answer, so closing the window without accepting leaves Aceptado false. When the
// current printer is not in the list, findText gives -1 and the box stays without a choice;
// accepting then passes an empty name, which keeps the current printer.
void FrmImpresora::Load() {
    Aceptado = false;
    auto* lista = Ctl<QComboBox>(QStringLiteral("cmbImpresora"));
    lista->clear();
    lista->addItems(print::InstalledPrinters());
    Impresora_Anterior = print::Printer().DeviceName();
    lista->setCurrentIndex(lista->findText(Impresora_Anterior));
    Orientacion_Anterior = print::Printer().Orientation();
    // Vertical is proposed whatever the printer is set to now.
    Ctl<QComboBox>(QStringLiteral("cmbOrientacion"))->setCurrentIndex(1);
    Basico::Centra_Formulario(*this);
}

void FrmImpresora::Activate() {
    if (auto* ok = Ctl<QPushButton>(QStringLiteral("cmdOk"))) ok->setFocus();
}

bool FrmImpresora::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The accept action is handed over on the release of the key; KeyPress only arms the key and
// claims it.
bool FrmImpresora::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Aplica_Seleccion(); }, true);
}

bool FrmImpresora::Selecciona_Impresora() {
    // Each showing records the printer current at that moment.
    if (IsLoaded()) Close();
    ShowModal();
    return Aceptado;
}

// The printer is switched before the orientation is set, because SetOrientation acts on whichever
// printer is current at that moment. Aceptado must be set before Close, since Selecciona_Impresora
// reads it as soon as the modal showing ends.
void FrmImpresora::Aplica_Seleccion() {
    if (!IsLoaded()) return;
    Aceptado = true;
    ImpresoraHazActual(Ctl<QComboBox>(QStringLiteral("cmbImpresora"))->currentText());
    QCoreApplication::processEvents();
    const QString orientacion = Ctl<QComboBox>(QStringLiteral("cmbOrientacion"))->currentText();
    if (orientacion == QStringLiteral("Horizontal"))
        print::Printer().SetOrientation(print::vbPRORLandscape);
    else if (orientacion == QStringLiteral("Vertical"))
        print::Printer().SetOrientation(print::vbPRORPortrait);
    Close();
}

// Same order as in Aplica_Seleccion: first the printer, then its orientation. If the noted printer
// is no longer installed, the current one stays and receives the noted orientation.
void FrmImpresora::Restaura_Impresora() {
    ImpresoraHazActual(Impresora_Anterior);
    print::Printer().SetOrientation(Orientacion_Anterior);
}
