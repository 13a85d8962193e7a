/*
 * Two windows for picking an existing file, built on one base class. FrmRutaBase holds the lists,
 * buttons and keys, and Acepta_Archivo passes the selected path to the virtual Entrega, then
 * closes. FrmRuta forwards the path to a registered function, while FrmRuta2 stores it in Ruta for
 * the opener to read.
 */
#include "common/frmRuta.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common/PickerLists.h"
#include "platform/ui/Dialogs.h"

GARVENDO_FORM_IMPL(FrmRuta, frmRuta)
GARVENDO_FORM_IMPL(FrmRuta2, frmRuta2)

FrmRutaBase::FrmRutaBase(const QString& name) : ui::Form(name, false) {}
// Kept out of the header because deleting the lists needs the complete PickerLists type.
FrmRutaBase::~FrmRutaBase() = default;

FrmRuta::FrmRuta() : FrmRutaBase(QStringLiteral("frmRuta")) {}
FrmRuta2::FrmRuta2() : FrmRutaBase(QStringLiteral("frmRuta2")) {}

bool FrmRutaBase::SetFolder(const QString& folder) { return Widget() && lists_ && lists_->SetFolder(folder); }

void FrmRutaBase::SetPattern(const QString& pattern) {
    if (Widget() && lists_) lists_->SetPattern(pattern);
}

bool FrmRutaBase::SelectFile(const QString& name) { return Widget() && lists_ && lists_->SelectFile(name); }

void FrmRutaBase::Build(QWidget* top) {
    SetCaption(QStringLiteral("Selección de Archivo"));
    SetSize(6600, 5000);
    auto* grid = new QGridLayout(top);
    lists_ = std::make_unique<PickerLists>(top);
    auto* cmdOK = new QPushButton(QStringLiteral("Aceptar"), top);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Aceptar el archivo seleccionado (F6)"));
    auto* Command7 = new QPushButton(QStringLiteral("Salir"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setToolTip(QStringLiteral("Salir sin elegir (Esc)"));
    grid->addWidget(lists_->Drive1, 0, 0);
    grid->addWidget(lists_->lblCarpeta, 1, 0, 1, 2);
    grid->addWidget(lists_->Dir1, 2, 0);
    grid->addWidget(lists_->File1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(Command7);
    grid->addLayout(buttons, 3, 0, 1, 2);
    lists_->onFileDoubleClicked = [this] { Acepta_Archivo(); };
    QObject::connect(cmdOK, &QPushButton::clicked, top, [this] { Acepta_Archivo(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
}

// From here on lists_ is null, and the opener's settings have no effect until Build runs again.
void FrmRutaBase::Unload() { lists_.reset(); }

void FrmRutaBase::Acepta_Archivo() {
    if (!lists_ || lists_->SelectedFile().isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar un archivo."), ui::vbOKOnly, QStringLiteral("Garvendo"));
        return;
    }
    // Delivered before Close, since unloading destroys the lists the path is read from.
    Entrega(lists_->SelectedPath());
    Close();
}

bool FrmRutaBase::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmRutaBase::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta_Archivo(); }, true);
}

// Returned by reference so that the receiver can assign its function; it is empty until then.
std::function<void(const QString&)>& FrmRuta::Destino() {
    static std::function<void(const QString&)> destino;
    return destino;
}

void FrmRuta::Entrega(const QString& path) {
    // With no receiver the path is dropped, and the window closes all the same.
    if (Destino()) Destino()(path);
}

// Closing without accepting leaves the earlier path here, so an opener that must tell the two
// apart has to clear Ruta first.
void FrmRuta2::Entrega(const QString& path) { Ruta = path; }

// Esc closes at its press already; F6 and Enter accept at their release,
// as in the other pickers.
bool FrmRuta2::KeyPress(int key, Qt::KeyboardModifiers mods) {
    // Esc is taken before the base class sees it, so it is never armed for the release.
    if (key != Qt::Key_Escape) return FrmRutaBase::KeyPress(key, mods);
    if (IsLoaded()) Close();
    return true;
}
