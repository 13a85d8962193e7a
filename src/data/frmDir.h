#pragma once
// "Selección de Directorio": the modal window in which the user picks a
// folder: a drive list and the folder list of the current folder. It also
// carries the diskette backup members (FrmDirCopia, frmDir_Copia.h).

#include "data/frmDir_Copia.h"
#include "platform/ui/Form.h"
#include <QString>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

class FrmDir : public ui::Form, public FrmDirCopia {
public:
    FrmDir();

    // The folder chosen; callers read it after the window closes. An accept
    // sets it; a cancel leaves it as it was.
    QString Ruta;
    // Set by some callers before showing the window (1 backup, 2 restore,
    // 3 data folder; phase 1 or 2). The picker itself does not act on them.
    unsigned char iModo = 0;
    unsigned char iFase = 0;
    // Whether the last showing of the window ended with an accept.
    bool Aceptado = false;

    // Sets Ruta to the program folder, shows the window modally and returns
    // Ruta: the folder chosen, or the program folder when the user cancelled.
    // `aceptado`, when given, tells which of the two happened.
    QString Selecciona_Ruta(bool* aceptado = nullptr);

    // The folder the folder list shows (and an accept would choose).
    QString CurrentFolder() const { return folder_; }
    void SetCurrentFolder(const QString& folder);
    // Chooses a drive of the drive list by its text, as a click would.
    void SetDrive(const QString& drive);

    void Accept();   // cmdOk, F6, Enter
    void Cancel();   // Command7, Esc

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void FillDrives();
    void FillFolders();
    void DriveChosen(int index);
    void FolderActivated(QListWidgetItem* item);

    QString folder_;
    QComboBox* Drive1 = nullptr;
    QLabel* lblCarpeta = nullptr;
    QListWidget* Dir1 = nullptr;
};

GARVENDO_FORM(FrmDir, frmDir)
