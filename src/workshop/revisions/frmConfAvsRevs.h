#pragma once
// The revision and ITV alert settings ("Configurar avisos de revisiones e
// ITV's"): the warning period in days, the kilometre margin and whether the
// alerts open at start, kept in the three lines of Avs_Revs.ini (30, 1000
// and yes when the file is missing). The readers need no window.

#include "platform/ui/Form.h"

class QCheckBox;
class QLineEdit;

class FrmConfAvsRevs : public ui::Form {
public:
    FrmConfAvsRevs();

    void Entrar();

    // Line 1, whole (the vehicle services' reading); 30 without the file.
    long Periodo_Revision();
    // Line 2, whole; 1000 without the file.
    long Kms_Revision();
    // Line 3 equal to 1; true without the file.
    bool Muestra_Alerta();
    // Rewrites line 3, keeping lines 1 and 2 as they are; creates no file.
    // False when the file could not be rewritten.
    bool Graba_Muestra_Alerta(int valor);

    void Lee_Configuracion();
    bool Valida_Datos();
    // Writes the file whole and closes the window; when it cannot be
    // written the user is told and the window stays open.
    bool Graba_Configuracion();

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    QLineEdit* txtDias = nullptr;
    QLineEdit* txtKms = nullptr;
    QCheckBox* chAviso = nullptr;
};

GARVENDO_FORM(FrmConfAvsRevs, frmConfAvsRevs)
