#pragma once
// "Selección de Archivo": the modal windows in which the user picks an
// existing file in a drive list, a folder list and a file list.
//   frmRuta  - the workbook to import, handed to the window that takes it
//              (the article import window registers for it; nothing in the
//              program opens it);
//   frmRuta2 - the picture for the main window's background, kept in Ruta.

#include "platform/ui/Form.h"
#include <QString>
#include <functional>
#include <memory>

class PickerLists;

class FrmRutaBase : public ui::Form {
public:
    explicit FrmRutaBase(const QString& name);
    ~FrmRutaBase() override;

    // Opener's settings before showing: the folder shown, the file pattern
    // ("*.bmp;*.jpg;*.jpeg;"; "" shows all files), the selected file.
    bool SetFolder(const QString& folder);
    void SetPattern(const QString& pattern);
    bool SelectFile(const QString& name);

    // cmdOK, a double click on a file, F6 and Enter.
    void Acepta_Archivo();

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;
    // What the accepted path is for.
    virtual void Entrega(const QString& path) = 0;

    std::unique_ptr<PickerLists> lists_;
};

class FrmRuta : public FrmRutaBase {
public:
    FrmRuta();
    // Who takes the accepted file: set once by the window that receives it.
    static std::function<void(const QString& path)>& Destino();
protected:
    void Entrega(const QString& path) override;
};

class FrmRuta2 : public FrmRutaBase {
public:
    FrmRuta2();
    // The accepted picture's path; written only when a file is accepted.
    QString Ruta;
protected:
    void Entrega(const QString& path) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
};

GARVENDO_FORM(FrmRuta, frmRuta)
GARVENDO_FORM(FrmRuta2, frmRuta2)
