#pragma once
// "Adjuntos": the modal window in which the user names the comma-separated
// file an export writes: a drive list, the folders and files of the folder,
// and the file name box (a click on a file copies its name there).

#include "platform/ui/Form.h"
#include <QString>
#include <memory>

class PickerLists;
class QLineEdit;

class FrmFileOpen : public ui::Form {
public:
    FrmFileOpen();
    ~FrmFileOpen() override;

    // Shows the window on the folder `Ruta_Entrada` (the program folder when
    // it is empty or missing); the full path of the file named, or "" when
    // the window was closed without accepting.
    QString Devuelve_Fichero(const QString& Ruta_Entrada);

    // The folder the lists show; false when it does not exist.
    bool SetFolder(const QString& folder);
    QString Folder() const;

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    // Command1, F6 and Enter.
    void Acepta_Fichero();

    std::unique_ptr<PickerLists> lists_;
    QLineEdit* txtFile = nullptr;
    QString startFolder_;
    QString ruta_;
    bool aceptado_ = false;
};

GARVENDO_FORM(FrmFileOpen, frmFileOpen)
