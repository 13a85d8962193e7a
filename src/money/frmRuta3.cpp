/*
 * Lets the user browse to a folder, then pick or type a file name, and hands the joined path back
 * through Private_Ruta. folder_ is the state behind the drive box, the label and both lists:
 * choosing a drive or double-clicking a folder goes through SetCurrentFolder, which refills them
 * all. The window closes itself from two places, Comprueba_Fichero with a path and Cancel with an
 * empty one. Pide_Carpeta shows the window modally and reads the result once it has closed.
 */
#include "money/frmRuta3.h"

#include "common/Basico_Controles.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmRuta3, frmRuta3)

namespace {
// Added by hand in FillLists, whose filter drops the dot entries, and recognised by its text in
// FolderActivated; both must use the same string.
const QString kParentFolder = QStringLiteral("..");
}

FrmRuta3::FrmRuta3() : ui::Form(QStringLiteral("frmRuta3"), false) {}

void FrmRuta3::Build(QWidget* top) {
    SetCaption(QStringLiteral("Ruta Fichero Electrónico"));
    SetSize(6600, 5200);

    auto* grid = new QGridLayout(top);
    Drive1 = new QComboBox(top);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    lblCarpeta = new QLabel(top);
    lblCarpeta->setObjectName(QStringLiteral("lblCarpeta"));
    Dir1 = new QListWidget(top);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1 = new QListWidget(top);
    File1->setObjectName(QStringLiteral("File1"));
    auto* lblNombre = new QLabel(QStringLiteral("&Nombre Fichero:"), top);
    lblNombre->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(top);
    Text1->setObjectName(QStringLiteral("Text1"));
    lblNombre->setBuddy(Text1);
    auto* cmdOk = new QPushButton(QStringLiteral("Aceptar (F6)"), top);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    auto* Command7 = new QPushButton(QStringLiteral("Salir (Esc)"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    for (QPushButton* b : {cmdOk, Command7}) {
        b->setAutoDefault(false);   // Enter is the window's own key
        b->setDefault(false);
    }

    grid->addWidget(Drive1, 0, 0);
    grid->addWidget(lblCarpeta, 1, 0, 1, 2);
    grid->addWidget(Dir1, 2, 0);
    grid->addWidget(File1, 2, 1);
    grid->addWidget(lblNombre, 3, 0);
    grid->addWidget(Text1, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(Command7);
    grid->addLayout(buttons, 4, 0, 1, 2);

    // activated fires only on a choice by the user, so the refill of Drive1 that follows from
    // SetCurrentFolder does not come back here.
    QObject::connect(Drive1, &QComboBox::activated, top, [this](int index) { DriveChosen(index); });
    QObject::connect(Dir1, &QListWidget::itemDoubleClicked, top,
                     [this](QListWidgetItem* item) { FolderActivated(item); });
    QObject::connect(File1, &QListWidget::itemClicked, top,
                     [this](QListWidgetItem* item) { Text1->setText(item->text()); });
    QObject::connect(File1, &QListWidget::itemDoubleClicked, top, [this](QListWidgetItem* item) {
        Text1->setText(item->text());
        Comprueba_Fichero();
    });
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Acepta(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Cancel(); });
}

void FrmRuta3::Load() {
    Private_Ruta.clear();
    Basico::Centra_Formulario(*this);
    // Must be set before the two fills, which read folder_.
    folder_ = QDir::cleanPath(files::ProgramFolder());
    FillDrives();
    FillLists();
}

// The widgets exist only after Build, so before loading just folder_ is stored, and Load then
// replaces it with the program folder.
void FrmRuta3::SetCurrentFolder(const QString& folder) {
    folder_ = QDir::cleanPath(folder);
    if (IsLoaded()) {
        FillDrives();
        FillLists();
    }
}

void FrmRuta3::FillDrives() { Basico::Rellena_Unidades(Drive1, folder_); }

void FrmRuta3::FillLists() {
    lblCarpeta->setText(QDir::toNativeSeparators(folder_));
    Dir1->clear();
    File1->clear();
    const QDir dir(folder_);
    // A root has no parent, so it gets no ".." entry.
    if (!dir.isRoot()) Dir1->addItem(kParentFolder);
    Dir1->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    File1->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void FrmRuta3::DriveChosen(int index) {
    if (index < 0) return;
    SetCurrentFolder(Drive1->itemText(index));
}

void FrmRuta3::FolderActivated(QListWidgetItem* item) {
    if (!item) return;
    QDir dir(folder_);
    // cdUp and cd return false when the target folder is not there, for instance deleted since it
    // was listed; the window then stays where it was. From "/data/out", ".." leads to "/data".
    if (item->text() == kParentFolder ? dir.cdUp() : dir.cd(item->text())) SetCurrentFolder(dir.path());
}

void FrmRuta3::Acepta() {
    if (Text1->text().isEmpty()) {
        Cancel();
        return;
    }
    Comprueba_Fichero();
}

void FrmRuta3::Comprueba_Fichero() {
    const QString name = Text1->text();
    if (name.isEmpty()) {
        ui::MsgBox(QStringLiteral("Se ha de escribir el nombre del fichero"), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    QString path = folder_;
    // cleanPath leaves a trailing slash only on a root, so "/data" needs one added before the name
    // while "/" must not get a second.
    if (!path.endsWith(u'/')) path += u'/';
    path += name;
    if (files::Exists(path)) {
        const int answer = ui::AskBeforeDestroying(QStringLiteral("Ya existe dicho Fichero. ¿ Desea Sobreescribirlo ?"),
                                      ui::vbYesNo + ui::vbExclamation, QStringLiteral("Atención"));
        // The window stays open for another name. The result is emptied so that closing the window
        // by other means still counts as giving up.
        if (answer != ui::vbYes) {
            Private_Ruta.clear();
            return;
        }
    }
    // Stored before Close, since Pide_Carpeta reads it as soon as the modal window ends.
    Private_Ruta = path;
    Close();
}

void FrmRuta3::Cancel() {
    Private_Ruta.clear();
    Close();
}

bool FrmRuta3::KeyPress(int key, Qt::KeyboardModifiers) {
    // The keys act when released.
    ArmKey(key);
    // The keys claimed here have to match the cases in KeyUp, where their action takes place.
    return key == Qt::Key_Escape || key == Qt::Key_F6 || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmRuta3::KeyUp(int key, Qt::KeyboardModifiers) {
    // A release without a press armed in this window is ignored, so a key pressed in another
    // window and let go here neither accepts nor cancels.
    if (!ReleaseArmedKey(key)) return false;
    switch (key) {
    case Qt::Key_Escape:
        Cancel();
        return true;
    case Qt::Key_F6:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Acepta();
        return true;
    default:
        return false;
    }
}

namespace Basico {

QString Pide_Carpeta() {
    frmRuta3().ShowModal();
    return frmRuta3().Private_Ruta;
}

}  // namespace Basico
