#pragma once
// "Gestión de modelos": the models of each vehicle make. A make is chosen
// from the makes list; a model typed and confirmed with Enter is added to
// it; the selected model is deleted with Borrar.

#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

class FrmGestModelos : public ui::Form {
public:
    FrmGestModelos();

    // The model controls disabled until a make is chosen, the makes listed,
    // the window centred and shown.
    void Entrar();

    // Enter in the model box: checked, then stored.
    void Introduce_Modelo();
    // Borrar: asks, then deletes the selected model of the make.
    void Borra_Modelo();
    // A make chosen from the list.
    void Elige_Marca();

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Rellena_Marcas();
    void Rellena_Modelos();
    bool Valida_Modelo();
    void Anade_Modelo();
    void Elimina_Modelo();

    QComboBox* cmbMarca = nullptr;
    QLineEdit* txtModelo = nullptr;
    QListWidget* List = nullptr;
    QLabel* Label2 = nullptr;
};

GARVENDO_FORM(FrmGestModelos, frmGestModelos)
