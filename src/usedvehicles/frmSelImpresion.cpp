/*
 * Offers three kinds of document in a modal window and passes the used vehicle on to the window
 * that prints the chosen one. Muestra opens the chooser, and the Aceptar button or the release of
 * an accepting key leads to Abre_Documento. That method takes the option from the radio buttons
 * and the texts from the record window, closes the chooser and then opens the next window. The
 * control pointers are valid from Build to Unload, so whatever is needed from them must be read
 * before Close.
 */
#include "usedvehicles/frmSelImpresion.h"

#include "common/Basico_Controles.h"
#include "parties/frmClientes.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "usedvehicles/TextosFijos.h"
#include "usedvehicles/frmContrato.h"
#include "usedvehicles/frmContrato2.h"
#include "usedvehicles/frmImpVehiculo.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

GARVENDO_FORM_IMPL(FrmSelImpresion, frmSelImpresion)

FrmSelImpresion::FrmSelImpresion() : ui::Form(QStringLiteral("frmSelImpresion"), false) {}

void FrmSelImpresion::Build(QWidget* top) {
    SetCaption(QStringLiteral("Selección del documento a imprimir"));
    SetClientSize(5400, 2700);
    auto* Label1 = new QLabel(QStringLiteral("&Documento a imprimir:"), top);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont negrita = Label1->font();
    negrita.setBold(true);
    Label1->setFont(negrita);
    ui::Place(Label1, 240, 120, 4900, 285);
    const char* const opciones[3] = {"Presupuesto o ficha del vehículo", "Documento de compra-venta",
                                     "Documento de autorización y responsabilidad por préstamo"};
    for (int i = 0; i < 3; ++i) {
        OptionSel[i] = new QRadioButton(QString::fromUtf8(opciones[i]), top);
        OptionSel[i]->setObjectName(QStringLiteral("OptionSel(%1)").arg(i));
        // The options stand 390 twips apart, with tops at 480, 870 and 1260.
        ui::Place(OptionSel[i], 360, 480 + i * 390, 4900, 330);
    }
    Label1->setBuddy(OptionSel[0]);
    OptionSel[0]->setChecked(true);
    Command7 = new QPushButton(QStringLiteral("Salir (Esc)"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    // Without focus of their own, the buttons leave it on the options when clicked.
    Command7->setFocusPolicy(Qt::NoFocus);
    ui::Place(Command7, 1080, 1920, 1575, 555);
    cmdOk = new QPushButton(QStringLiteral("Aceptar (F6)"), top);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setFocusPolicy(Qt::NoFocus);
    ui::Place(cmdOk, 2760, 1920, 1575, 555);
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Abre_Documento(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
}

void FrmSelImpresion::Load() { Basico::Centra_Formulario(*this); }

// The pointers are dropped with the window; Abre_Documento takes a null cmdOk as the sign that the
// chooser is not open.
void FrmSelImpresion::Unload() {
    for (auto*& o : OptionSel) o = nullptr;
    cmdOk = Command7 = nullptr;
}

void FrmSelImpresion::Muestra() {
    if (IsLoaded()) Close();   // every opening starts afresh
    ShowModal();
}

bool FrmSelImpresion::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

bool FrmSelImpresion::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Abre_Documento(); }, true);
}

void FrmSelImpresion::Abre_Documento() {
    if (!cmdOk) return;
    auto dato = [](const char* control) { return FrmImpVehiculo::Dato_Registro(QLatin1String(control)); };
    const QString vehiculo =
        textos_fijos::Texto_Vehiculo(dato("cmbMarca"), dato("cmbModelo"), dato("txtChasis"), dato("txtMatricula"));
    // The first option is also the fallback when neither of the other two is checked. This must
    // come before Close, after which OptionSel holds null pointers.
    const int opcion = OptionSel[1]->isChecked() ? 1 : OptionSel[2]->isChecked() ? 2 : 0;
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // The chooser closes before the document window opens. The later calls to dato still work,
    // because they read the vehicle record's window and not this one.
    Close();
    if (opcion == 0) {
        frmImpVehiculo().Entrar();
    } else if (opcion == 1) {
        const QString vendedor = dato("cmbVendedor");
        const QString cliente = dato("cmbCliente");
        const QString dniV = FrmContrato::Nif_Vendedor(vendedor);
        // A lookup that fails leaves its value empty; the contract opens all the same.
        const QString dniC = frmClientes().Devuelve_Nif(cliente);
        // Clears what a failed NIF lookup may have left, so the two lookups that follow start
        // without an old error.
        db::Err::Clear();
        const QString ciudad = frmClientes().Devuelve_Ciudad(cliente);
        const QString direccion = frmClientes().Devuelve_Direccion(cliente);
        db::Err::Clear();
        frmContrato().Entrar(hoy, vendedor, dniV, cliente, dniC, ciudad, direccion, vehiculo, dato("txtTotalV"));
    } else {
        // The loan documents receive just the date and the vehicle's description; no buyer or
        // seller is passed.
        frmContrato2().Entrar(hoy, vehiculo);
    }
}
