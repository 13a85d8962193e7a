/*
 * Asks in a modal window which of four prints to make and whether the client wants a quote, and
 * hands both back through reference parameters. Devuelve_Impresiones loads the saved ticks, shows
 * the window and, once it closes, reads boCancelado to tell acceptance from any other way out.
 * Acepta_Seleccion clears that flag after it has checked and saved the choice. One index links
 * each box to its line in the settings file, its entry in Impresiones and its output parameter, so
 * the four must stay in the same order.
 */
#include "workshop/frmSelImp.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

GARVENDO_FORM_IMPL(FrmSelImp, frmSelImp)

namespace {
QString SelImpFichero() { return Basico::Ruta_Fichero(QStringLiteral("ConfSelImpReps.ini")); }
}  // namespace

FrmSelImp::FrmSelImp() : ui::Form(QStringLiteral("frmSelImp"), false) {}

void FrmSelImp::Build(QWidget* top) {
    SetCaption(QStringLiteral("Selección de impresiones"));
    auto* main = new QVBoxLayout(top);
    auto* label1 = new QLabel(QStringLiteral("Seleccione los impresos que desea imprimir:"), top);
    label1->setObjectName(QStringLiteral("Label1"));
    main->addWidget(label1);
    const char* const textos[] = {"Formulario de reparación", "Resguardo para el taller", "Resguardo para el vehículo",
                                  "Resguardo para el cliente"};
    // The position of a text here fixes its meaning everywhere else: index 0 is the order form and
    // 1 to 3 are the receipt copies that make the quote question compulsory.
    for (int i = 0; i < 4; ++i) {
        chImp[i] = new QCheckBox(QString::fromUtf8(textos[i]), top);
        chImp[i]->setObjectName(QStringLiteral("chImp%1").arg(i));
        main->addWidget(chImp[i]);
        // Only a full tick counts as a print to make; a half-ticked box gives false.
        QObject::connect(chImp[i], &QCheckBox::stateChanged, top, [this, i](int estado) {
            Impresiones[i] = estado == Qt::Checked;
        });
    }
    auto* linea = new QFrame(top);
    linea->setFrameShape(QFrame::HLine);
    main->addWidget(linea);
    auto* label2 = new QLabel(QStringLiteral("¿El cliente solicita presupuesto?"), top);
    label2->setObjectName(QStringLiteral("Label2"));
    cmbRenuncia = new QComboBox(top);
    cmbRenuncia->setObjectName(QStringLiteral("cmbRenuncia"));
    cmbRenuncia->addItems({QStringLiteral("Sí"), QStringLiteral("No")});
    // Adding items to an empty combo box selects the first one, so the selection is removed
    // afterwards. The empty text that results is how Acepta_Seleccion recognises an unanswered
    // question.
    cmbRenuncia->setCurrentIndex(-1);
    auto* pregunta = new QHBoxLayout;
    pregunta->addWidget(label2);
    pregunta->addWidget(cmbRenuncia);
    main->addLayout(pregunta);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    auto* cmdOk = new QPushButton(QStringLiteral("Aceptar"), top);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setToolTip(QStringLiteral("Imprimir lo elegido (F6)"));
    auto* Command7 = new QPushButton(QStringLiteral("Salir"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setToolTip(QStringLiteral("Salir sin imprimir (Esc)"));
    botones->addWidget(cmdOk);
    botones->addWidget(Command7);
    main->addLayout(botones);
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Acepta_Seleccion(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(4560, 3360);
}

void FrmSelImp::Devuelve_Impresiones(bool& boFormulario, bool& boRTaller, bool& boRVehiculo, bool& boRCliente,
                                     QString& Renuncia) {
    // Set before the window is shown, so closing it by any route other than Acepta_Seleccion
    // counts as a cancellation.
    boCancelado = true;
    if (IsLoaded()) Close();
    Widget();
    QStringList lineas;
    const bool hay = files::Exists(SelImpFichero());
    if (hay) files::ReadLines(files::FindExisting(SelImpFichero()), lineas);
    for (int i = 0; i < 4; ++i) {
        // With no settings file all four boxes start ticked.
        int v = 1;
        if (hay) {
            // A short file gives the boxes after its end the last line's value.
            const int linea = std::min(i, int(lineas.size()) - 1);
            // An empty file gives index -1 and so an unticked box. With the two lines "1" and "0",
            // boxes 0 and 1 take their own values and boxes 2 and 3 repeat the 0.
            v = linea < 0 ? 0 : int(std::lround(Basico::Val(lineas.at(linea).trimmed())));
        }
        // The third state is offered only to a box saved as 2; the others switch between ticked
        // and unticked.
        chImp[i]->setTristate(v == 2);
        chImp[i]->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        // Copied by hand because stateChanged is not emitted when the state stays the same, and a
        // value from an earlier showing would otherwise remain.
        Impresiones[i] = chImp[i]->checkState() == Qt::Checked;
    }
    Basico::Centra_Formulario(*this);
    ShowModal();
    if (boCancelado) {
        boFormulario = boRTaller = boRVehiculo = boRCliente = false;
    } else {
        boFormulario = Impresiones[0];
        boRTaller = Impresiones[1];
        boRVehiculo = Impresiones[2];
        boRCliente = Impresiones[3];
    }
    Renuncia = Respuesta_Renuncia;
}

void FrmSelImp::Acepta_Seleccion() {
    if (!cmbRenuncia) return;
    // The order form is left out of the test: printed alone, it can be accepted without an answer.
    const bool resguardo = chImp[1]->isChecked() || chImp[2]->isChecked() || chImp[3]->isChecked();
    if (cmbRenuncia->currentText().isEmpty() && resguardo) {
        ui::MsgBox(QStringLiteral("Se ha de indicar si el cliente solicita presupuesto"), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    // The boxes and the answer are read while the window still exists, so saving and copying come
    // before Close.
    Graba_Seleccion();
    Respuesta_Renuncia = cmbRenuncia->currentText();
    boCancelado = false;
    Close();
}

// Writes one number per line in box order, with the same codes Devuelve_Impresiones reads back: 0
// unticked, 1 ticked, 2 half ticked.
void FrmSelImp::Graba_Seleccion() {
    QStringList lineas;
    for (int i = 0; i < 4; ++i) {
        const int v = chImp[i]->checkState() == Qt::Checked ? 1 : chImp[i]->checkState() == Qt::PartiallyChecked ? 2 : 0;
        lineas << files::NumberItem(v);
    }
    files::WriteLines(SelImpFichero(), lineas);
}

bool FrmSelImp::KeyPress(int key, Qt::KeyboardModifiers mods) {
    ArmKey(key);
    // Enter and F6 accept and Esc cancels, at their release, wherever the
    // focus is. Every other key is the focused control's: Space ticks a
    // box or presses a button, Tab moves on, the arrows move from choice to
    // choice and, in the question, from answer to answer.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F6 || key == Qt::Key_Escape) return true;
    if ((key != Qt::Key_Up && key != Qt::Key_Down) || mods != Qt::NoModifier) return false;
    QWidget* foco = QApplication::focusWidget();
    for (int i = 0; i < 4; ++i) {
        if (foco != chImp[i]) continue;
        // Up on the first box has no target, but the key is still consumed and the focus stays.
        // Down on the last box leads to the quote question.
        QWidget* siguiente = key == Qt::Key_Up ? (i > 0 ? static_cast<QWidget*>(chImp[i - 1]) : nullptr)
                                               : (i < 3 ? static_cast<QWidget*>(chImp[i + 1]) : cmbRenuncia.data());
        if (siguiente) siguiente->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Up on the question's first answer goes back to the last choice.
    if (foco == cmbRenuncia && key == Qt::Key_Up && cmbRenuncia->currentIndex() <= 0) {
        chImp[3]->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

bool FrmSelImp::KeyUp(int key, Qt::KeyboardModifiers) {
    // The keys run the same method as the OK button, so they meet the same refusal when the answer
    // is missing.
    return AcceptCancelOnRelease(key, [this] { Acepta_Seleccion(); }, true);
}
