#pragma once
// "Ruta Fichero Electrónico": modal window in which the user names an output
// file (the remittance file among others): a drive list, the folders and the
// files of the current folder, and a name box. Accepting an existing file
// asks before overwriting it.

#include "platform/ui/Form.h"
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

class FrmRuta3 : public ui::Form {
public:
    FrmRuta3();

    // The full path of the output file, or "" when the user cancelled.
    // Loading the window sets it to "".
    QString Private_Ruta;

    // The folder whose files are listed (each load starts at the program folder).
    QString CurrentFolder() const { return folder_; }
    void SetCurrentFolder(const QString& folder);

    // The accept command (cmdOk, F6 and Enter released): an empty name
    // gives up, as Salir does; otherwise Comprueba_Fichero.
    void Acepta();
    // Builds the path from the folder and the name and asks before an
    // existing file is overwritten; an empty name is refused with a message.
    void Comprueba_Fichero();
    // Salir (Command7) and Esc released: no file, and the window closes.
    void Cancel();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void FillDrives();
    void FillLists();
    void DriveChosen(int index);
    void FolderActivated(QListWidgetItem* item);

    QString folder_;
    QComboBox* Drive1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QLabel* lblCarpeta = nullptr;
    QLineEdit* Text1 = nullptr;
};

GARVENDO_FORM(FrmRuta3, frmRuta3)

namespace Basico {
// Asks for the output file in the window "Ruta Fichero Electrónico"; the
// full path, or "" when the user cancelled.
QString Pide_Carpeta();
}  // namespace Basico
