#pragma once
// "Listín Telefónico": finds, over clients and suppliers, who owns a phone or
// fax number, or the numbers of a name. It only reads Ventas.mdb.

#include "platform/ui/Form.h"

class QLineEdit;
namespace ui { class Grid; }

class FrmTelefonos : public ui::Form {
public:
    FrmTelefonos();

    // Opener of the menu item and the modern bar.
    void Entrar();
    // The search with the two boxes: one row per number found, clients first.
    void Localizar();

    QLineEdit *txtNombre = nullptr, *txtTelefono = nullptr;
    ui::Grid* Grid = nullptr;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Prepara_Grid();
};

GARVENDO_FORM(FrmTelefonos, frmTelefonos)
