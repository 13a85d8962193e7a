#pragma once
// The drive, folder and file lists that the file and picture pickers share
// (Drive1, Dir1, File1), with a label showing the folder. Choosing a drive
// moves the folder list to it; a double click on a folder (or "..") enters
// it; the file list shows the folder's files that match the pattern.

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QImage;
class QLabel;
class QListWidget;
class QWidget;

class PickerLists {
public:
    explicit PickerLists(QWidget* parent);

    QComboBox* Drive1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QLabel* lblCarpeta = nullptr;

    // The folder the file list shows (platform separators, no trailing one
    // except for the root).
    QString Folder() const { return folder_; }
    // Moves the lists to an existing folder; false, and no change, otherwise.
    bool SetFolder(const QString& folder);
    // File patterns separated by ";" ("*.bmp;*.jpg;*.jpeg;"); "" shows all files.
    void SetPattern(const QString& pattern);
    // The selected file's name, "" when none is selected.
    QString SelectedFile() const;
    // Selects the file of that name (case ignored); false when it is not listed.
    bool SelectFile(const QString& name);
    // The folder, one separator, and the selected file's name.
    QString SelectedPath() const;

    // Called after the folder changed, after a click on a file, and after a
    // double click on a file.
    std::function<void()> onFolderChanged;
    std::function<void()> onFileClicked;
    std::function<void()> onFileDoubleClicked;

private:
    void Fill();
    QString folder_;
    QStringList patterns_;
    // The lists' signals reach this object only while it lives: a window
    // that lets it go before its widgets are deleted gets no calls into it.
    QObject vivo_;
};

// The size a picture takes when fitted into a frame keeping its
// proportions: enlarged or reduced until one side fills the frame.
QSize FitPicture(const QSize& picture, const QSize& frame);

// Shows the picture of `path` in `image`, fitted into `frame` and centred in
// it; hides `image` when the path is empty or no such picture can be loaded
// (returns false then).
bool ShowFittedPicture(QLabel* image, const QSize& frame, const QString& path);
