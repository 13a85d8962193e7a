#pragma once
// "Fotografías": the modal picture chooser with a preview. Its mode (Tipo),
// set by the opener, says where the chosen picture goes:
//   0 logo of the page-layout editor (frmConfImp.lblRuta, then its preview
//     is redrawn), 2 photo of a used vehicle (frmVehiculos), 3 photo of a
//     workshop vehicle (frmAparato), 4 ticket logo (frmLogoTicket.lblRuta).
// Each of those windows registers, per mode, what it does with the picture
// (Pon_Destino); the chooser hands the path back through it. For vehicles
// the picture's own path is also recorded in Fotografias of Ventas.mdb; no
// file is copied.

#include "platform/ui/Form.h"
#include <QString>
#include <functional>
#include <memory>

class PickerLists;
class QFrame;
class QLabel;

class FrmFoto : public ui::Form {
public:
    FrmFoto();
    ~FrmFoto() override;

    // What a window does with the picture of its mode.
    struct Destino {
        // Shows the accepted path ("" for no picture).
        std::function<void(const QString& path)> muestra;
        // The vehicle whose photo is recorded in Fotografias (vehicle modes).
        std::function<QString()> referencia;
        // Runs when the chooser closes in this mode.
        std::function<void()> al_cerrar;
    };
    static void Pon_Destino(unsigned char tipo, Destino destino);

    unsigned char Tipo = 0;

    // Opener's settings before showing: the folder shown, the pattern, the
    // selected file.
    bool SetFolder(const QString& folder);
    void SetPattern(const QString& pattern);
    bool SelectFile(const QString& name);

    // Shows the selected file in the preview, fitted into the frame keeping
    // its proportions; hides the preview when there is no such file.
    void BuscaFoto();

    // Command3, a double click on a file, F6 and Enter.
    void Acepta_Foto();
    // Command1: accept for the page-layout editor.
    void Acepta_Logo();
    // Command4: no picture.
    void Sin_Foto();

protected:
    void Build(QWidget* top) override;
    void Activate() override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    // Records the vehicle's photo in Fotografias (once per vehicle and path).
    void Graba_Fotografia(const QString& referencia, const QString& ruta);

    std::unique_ptr<PickerLists> lists_;
    QFrame* Picture1 = nullptr;
    QLabel* Image1 = nullptr;
};

GARVENDO_FORM(FrmFoto, frmFoto)
