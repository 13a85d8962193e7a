/*
 * Asks the user for a file name and gives back its full path, or an empty string when the window
 * closes without accepting. Devuelve_Fichero clears the previous result, shows the window modally
 * and reads aceptado_ and ruta_ once it has closed; Acepta_Fichero is the only place that fills
 * them. The lists live from Build to Unload, which is why SetFolder and Folder test lists_ first.
 */
#include "common/frmFileOpen.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common/Basico_Controles.h"
#include "common/PickerLists.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"

GARVENDO_FORM_IMPL(FrmFileOpen, frmFileOpen)

FrmFileOpen::FrmFileOpen() : ui::Form(QStringLiteral("frmFileOpen"), false) {}
// Defined here, where PickerLists is a complete type: the unique_ptr in the header could not
// delete it there.
FrmFileOpen::~FrmFileOpen() = default;

QString FrmFileOpen::Devuelve_Fichero(const QString& Ruta_Entrada) {
    // isDir also turns down a path that names a file, so that too falls back to the program
    // folder.
    startFolder_ = !Ruta_Entrada.isEmpty() && QFileInfo(Ruta_Entrada).isDir() ? Ruta_Entrada : files::ProgramFolder();
    aceptado_ = false;
    ruta_.clear();
    // A window not yet built takes startFolder_ in Build; one already loaded has to be moved here.
    if (IsLoaded()) lists_->SetFolder(startFolder_);
    Basico::Centra_Formulario(*this);
    ShowModal();
    return aceptado_ ? ruta_ : QString();
}

bool FrmFileOpen::SetFolder(const QString& folder) { return Widget() && lists_ && lists_->SetFolder(folder); }

QString FrmFileOpen::Folder() const { return lists_ ? lists_->Folder() : QString(); }

void FrmFileOpen::Build(QWidget* top) {
    SetCaption(QStringLiteral("Adjuntos"));
    SetSize(6600, 5200);
    auto* grid = new QGridLayout(top);
    lists_ = std::make_unique<PickerLists>(top);
    auto* lblNombre = new QLabel(QStringLiteral("Nombre del fichero:"), top);
    txtFile = new QLineEdit(top);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    lblNombre->setBuddy(txtFile);
    auto* Command1 = new QPushButton(QStringLiteral("Aceptar"), top);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Exportar al fichero indicado (F6)"));
    auto* Command2 = new QPushButton(QStringLiteral("Salir"), top);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral("Salir sin exportar (Esc)"));

    grid->addWidget(lists_->Drive1, 0, 0);
    grid->addWidget(lists_->lblCarpeta, 1, 0, 1, 2);
    grid->addWidget(lists_->Dir1, 2, 0);
    grid->addWidget(lists_->File1, 2, 1);
    grid->addWidget(lblNombre, 3, 0);
    grid->addWidget(txtFile, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    grid->addLayout(buttons, 4, 0, 1, 2);

    // Replaces whatever was typed in the box. txtFile must exist by now, as the SetFolder call
    // below may already run this.
    auto copyName = [this] { txtFile->setText(lists_->SelectedFile()); };
    lists_->onFolderChanged = copyName;
    lists_->onFileClicked = copyName;
    lists_->SetFolder(startFolder_.isEmpty() ? files::ProgramFolder() : startFolder_);
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Acepta_Fichero(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Close(); });
}

void FrmFileOpen::Unload() {
    // The lists' widgets go with the window.
    lists_.reset();
}

void FrmFileOpen::Acepta_Fichero() {
    if (txtFile->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("El nombre del fichero es obligatorio."), ui::vbExclamation, QStringLiteral("Atención"));
        return;
    }
    const QString sep = QDir::separator();
    QString path = lists_->Folder() + sep + txtFile->text();
    path.replace(sep + sep, sep);   // the root of a drive joins cleanly
    // Both fields are set before Close, because Devuelve_Fichero reads them when ShowModal
    // returns.
    ruta_ = path;
    aceptado_ = true;
    Close();
}

bool FrmFileOpen::KeyPress(int key, Qt::KeyboardModifiers) {
    // The press only arms the key and claims it; KeyUp does the work at the release.
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmFileOpen::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta_Fichero(); }, true);
}
