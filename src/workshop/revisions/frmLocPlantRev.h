#pragma once
// The revision template locator ("Localización de plantilla de revision"):
// the templates whose name contains a text, by name; the chosen one opens in
// the template editor (mission 1).

#include "platform/ui/Form.h"

class QLineEdit;
namespace ui { class Grid; }

class FrmLocPlantRev : public ui::Form {
public:
    FrmLocPlantRev();

    // Keeps the mission, shows the window and lists the templates.
    void Entrar(long iMision_Entrada);
    void Busca_Plantillas();
    void Selecciona_Plantilla();

    long Mision = 1;

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Cabecera_Grid();

    QLineEdit* txtNombre = nullptr;
    ui::Grid* Grid = nullptr;
};

GARVENDO_FORM(FrmLocPlantRev, frmLocPlantRev)
