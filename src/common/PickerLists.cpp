/*
 * Keeps a drive box, a folder list and a file list in step with one current folder, and shows
 * pictures scaled to a frame. Moves from the drive box or the folder list go through SetFolder,
 * which checks the folder, stores it in folder_, picks its drive and has Fill rebuild both lists
 * before onFolderChanged is called. The picture functions stand apart from the class:
 * ShowFittedPicture loads and places an image at the size FitPicture works out.
 */
#include "common/PickerLists.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

#include "common/Basico.h"
#include "platform/files/Paths.h"

namespace {
const QString kPickerParent = QStringLiteral("..");
}

PickerLists::PickerLists(QWidget* parent) {
    Drive1 = new QComboBox(parent);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    lblCarpeta = new QLabel(parent);
    lblCarpeta->setObjectName(QStringLiteral("lblCarpeta"));
    Dir1 = new QListWidget(parent);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1 = new QListWidget(parent);
    File1->setObjectName(QStringLiteral("File1"));
    for (const QFileInfo& drive : QDir::drives()) Drive1->addItem(QDir::toNativeSeparators(drive.absoluteFilePath()));

    // QComboBox::activated comes from the user's choice and not from setCurrentIndex, so the index
    // SetFolder sets does not lead back here.
    QObject::connect(Drive1, &QComboBox::activated, &vivo_, [this](int index) {
        if (index >= 0) SetFolder(Drive1->itemText(index));
    });
    QObject::connect(Dir1, &QListWidget::itemActivated, &vivo_, [this](QListWidgetItem* item) {
        if (!item) return;
        QDir dir(folder_);
        // SetFolder refills Dir1, which deletes item, so item must not be used after this call.
        if (item->text() == kPickerParent ? dir.cdUp() : dir.cd(item->text())) SetFolder(dir.path());
    });
    QObject::connect(File1, &QListWidget::itemClicked, &vivo_, [this](QListWidgetItem*) {
        if (onFileClicked) onFileClicked();
    });
    QObject::connect(File1, &QListWidget::itemDoubleClicked, &vivo_, [this](QListWidgetItem*) {
        if (onFileDoubleClicked) onFileDoubleClicked();
    });
    // The callbacks are still unset here, so the owner gets no onFolderChanged for this first
    // folder.
    SetFolder(files::ProgramFolder());
}

bool PickerLists::SetFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (folder.trimmed().isEmpty() || !info.isDir()) return false;
    folder_ = QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
    // The drive holding the folder (the longest root that starts it).
    int current = -1, longest = -1;
    for (int i = 0; i < Drive1->count(); ++i) {
        const QString root = Drive1->itemText(i);
        if (folder_.startsWith(root, Qt::CaseInsensitive) && root.size() > longest) {
            current = i;
            longest = int(root.size());
        }
    }
    if (current >= 0) Drive1->setCurrentIndex(current);
    Fill();
    if (onFolderChanged) onFolderChanged();
    return true;
}

void PickerLists::SetPattern(const QString& pattern) {
    // "*.bmp; ;*.jpg;" becomes "*.bmp" and "*.jpg": the split drops the empty end, and a part made
    // of blanks is empty once trimmed and goes with removeAll.
    patterns_ = pattern.split(u';', Qt::SkipEmptyParts);
    for (QString& p : patterns_) p = p.trimmed();
    patterns_.removeAll(QString());
    Fill();
}

void PickerLists::Fill() {
    lblCarpeta->setText(folder_);
    Dir1->clear();
    File1->clear();
    QDir dir(folder_);
    if (!dir.isRoot()) Dir1->addItem(kPickerParent);
    Dir1->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    if (!patterns_.isEmpty()) dir.setNameFilters(patterns_);   // matched ignoring case
    File1->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    File1->setCurrentRow(-1);
}

QString PickerLists::SelectedFile() const {
    const QList<QListWidgetItem*> items = File1->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

bool PickerLists::SelectFile(const QString& name) {
    for (int i = 0; i < File1->count(); ++i) {
        if (File1->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
            File1->setCurrentRow(i);
            // SelectedFile reads the selection, not the current row, so the row is selected
            // explicitly.
            File1->item(i)->setSelected(true);
            return true;
        }
    }
    return false;
}

QString PickerLists::SelectedPath() const {
    QString path = folder_;
    // A root such as "C:\" already ends in a separator. With no file selected the result is the
    // folder with its separator.
    if (!path.endsWith(QDir::separator())) path += QDir::separator();
    return path + SelectedFile();
}

QSize FitPicture(const QSize& picture, const QSize& frame) {
    if (picture.width() <= 0 || picture.height() <= 0) return QSize();
    // The smaller factor wins so that both sides fit: 400x200 in a 100x100 frame gives 0.25 and
    // 0.5, so 100x50. A side that would round to 0 is kept at 1.
    double factor = double(frame.width()) / picture.width();
    const double tall = double(frame.height()) / picture.height();
    if (tall < factor) factor = tall;
    return QSize(std::max(1, int(picture.width() * factor + 0.5)), std::max(1, int(picture.height() * factor + 0.5)));
}

bool ShowFittedPicture(QLabel* image, const QSize& frame, const QString& path) {
    if (!image) return false;
    const QString file = path.isEmpty() ? QString() : Basico::Ruta_Fichero(path);
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QImage picture = file.isEmpty() || !QFileInfo(file).isFile() ? QImage() : reader.read();
    if (picture.isNull()) {
        image->hide();
        return false;
    }
    const QSize size = FitPicture(picture.size(), frame);
    image->setPixmap(QPixmap::fromImage(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // The position counts from the parent's corner: a 200x200 result in a 300x200 frame goes to
    // (50, 0).
    image->setGeometry((frame.width() - size.width()) / 2, (frame.height() - size.height()) / 2, size.width(),
                       size.height());
    image->show();
    return true;
}
