/*
 * Lets the user walk drives and folders in a modal window and hands back the folder chosen. The
 * lists share one state, folder_: Load starts it from Ruta, DriveChosen and FolderActivated move
 * it, and FillFolders draws the label and the list from it. Moving about does not touch Ruta;
 * Accept copies folder_ there, so a cancel leaves what Ruta held when the window opened. A caller
 * that wants another starting folder sets Ruta before the window loads.
 */
#include "data/frmDir.h"

#include "common/Basico_Controles.h"
#include "platform/files/Paths.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmDir, frmDir)

namespace {

const QString kDirParentFolder = QStringLiteral("..");

// The diskette drive: choosing it hides the folder list.
bool IsDisketteDrive(const QString& drive) {
    return drive.toUpper() == QStringLiteral("A:");
}

}  // namespace

FrmDir::FrmDir() : ui::Form(QStringLiteral("frmDir"), false) {}

// ------------------------------------------------------------------ services

QString FrmDir::Selecciona_Ruta(bool* aceptado) {
    // Set first because it serves twice: Load starts the list there, and it is what returns after
    // a cancel.
    Ruta = QDir::cleanPath(files::ProgramFolder());
    Widget();
    Basico::Centra_Formulario(*this);
    ShowModal();
    if (aceptado) *aceptado = Aceptado;
    return Ruta;
}

void FrmDir::SetCurrentFolder(const QString& folder) {
    folder_ = QDir::cleanPath(folder);
    // Before loading there are no lists to refill, and Load then takes folder_ from Ruta again, so
    // a folder given that early does not last.
    if (IsLoaded()) {
        FillDrives();
        FillFolders();
    }
}

void FrmDir::SetDrive(const QString& drive) {
    Widget();
    int index = Drive1->findText(drive, Qt::MatchFixedString);
    // A drive missing from the list is appended; with three drives listed, the new one gets index
    // 3.
    if (index < 0) {
        Drive1->addItem(drive);
        index = Drive1->count() - 1;
    }
    // setCurrentIndex does not emit activated, so DriveChosen must be called by hand to do what a
    // click does.
    Drive1->setCurrentIndex(index);
    DriveChosen(index);
}

void FrmDir::Accept() {
    // With the diskette drive chosen this is the folder the hidden list kept.
    Ruta = folder_;
    Aceptado = true;
    Close();
}

void FrmDir::Cancel() {
    Close();
}

// ------------------------------------------------------------------ window

void FrmDir::Build(QWidget* top) {
    SetCaption(QStringLiteral("Selección de Directorio"));
    SetSize(4800, 4600);

    auto* grid = new QGridLayout(top);
    Drive1 = new QComboBox(top);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setToolTip(QStringLiteral("Unidad"));
    lblCarpeta = new QLabel(top);
    lblCarpeta->setObjectName(QStringLiteral("lblCarpeta"));
    lblCarpeta->setWordWrap(true);
    Dir1 = new QListWidget(top);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setToolTip(QStringLiteral("Doble clic para entrar en una carpeta; \"..\" sube un nivel"));
    auto* cmdOk = new QPushButton(QStringLiteral("&Aceptar"), top);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setToolTip(QStringLiteral("Elegir la carpeta mostrada (F6)"));
    auto* Command7 = new QPushButton(QStringLiteral("&Cancelar"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setToolTip(QStringLiteral("Salir sin elegir (Esc)"));

    grid->addWidget(Drive1, 0, 0);
    grid->addWidget(lblCarpeta, 1, 0);
    grid->addWidget(Dir1, 2, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(Command7);
    grid->addLayout(buttons, 3, 0);

    QObject::connect(Drive1, &QComboBox::activated, top, [this](int index) { DriveChosen(index); });
    QObject::connect(Dir1, &QListWidget::itemDoubleClicked, top,
                     [this](QListWidgetItem* item) { FolderActivated(item); });
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Accept(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Cancel(); });
}

void FrmDir::Load() {
    // Accept sets this again, so a closing by another way reads as a cancel.
    Aceptado = false;
    // The list starts on the folder given last, else on the program folder.
    const QString start = !Ruta.isEmpty() && QFileInfo(Ruta).isDir() ? Ruta : files::ProgramFolder();
    folder_ = QDir::cleanPath(start);
    FillDrives();
    FillFolders();
}

bool FrmDir::KeyPress(int key, Qt::KeyboardModifiers) {
    // The press is claimed here, but the accept or cancel waits for the release in KeyUp.
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmDir::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Accept(); }, true);
}

void FrmDir::FillDrives() { Basico::Rellena_Unidades(Drive1, folder_); }

void FrmDir::FillFolders() {
    // Undoes the hiding done when the diskette drive was chosen.
    Dir1->setVisible(true);
    lblCarpeta->setText(QDir::toNativeSeparators(folder_));
    Dir1->clear();
    const QDir dir(folder_);
    // A root has no parent to go up to. The entries below leave out "." and "..", so this row is
    // the one way up.
    if (!dir.isRoot()) Dir1->addItem(kDirParentFolder);
    Dir1->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

void FrmDir::DriveChosen(int index) {
    if (index < 0) return;
    const QString drive = Drive1->itemText(index);
    if (IsDisketteDrive(drive)) {
        // The hidden list keeps the folder it showed.
        Dir1->setVisible(false);
        return;
    }
    // The list keeps its folder when it lies on that drive, else shows the drive's root.
    if (!folder_.startsWith(drive, Qt::CaseInsensitive)) folder_ = QDir::cleanPath(drive);
    // Needed even when the folder stayed the same: an earlier choice of A: may have hidden the
    // list, and this shows it again.
    FillFolders();
}

void FrmDir::FolderActivated(QListWidgetItem* item) {
    if (!item) return;
    QDir dir(folder_);
    // Both calls return false and leave dir alone when the folder is gone or cannot be entered, so
    // the window stays where it was. From C:/Datos/2024 the ".." row leads to C:/Datos.
    if (item->text() == kDirParentFolder ? dir.cdUp() : dir.cd(item->text())) {
        folder_ = QDir::cleanPath(dir.path());
        // Refilling clears Dir1 and so deletes item; it must not be used after this call.
        FillFolders();
    }
}
