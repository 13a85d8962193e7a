#pragma once
// "Historial de Vehículos": the invoices, delivery notes, repair orders and
// quotes whose header names a plate, from the current year's file back
// while the yearly files follow one another; printable as a list.

#include "platform/ui/Form.h"

class QLineEdit;
namespace ui { class Grid; }

class FrmHistorialVehiculos : public ui::Form {
public:
    FrmHistorialVehiculos();

    // Searches the plate of cmbClientes and fills the grid.
    void Localizar();
    void Imprime_Historial();

    ui::Grid* Grid() { Widget(); return Grid_; }
    QLineEdit* Matricula() { Widget(); return cmbClientes; }

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Prepara_Grid();
    void Imprime_Matricula();

    QLineEdit* cmbClientes = nullptr;
    ui::Grid* Grid_ = nullptr;
};

GARVENDO_FORM(FrmHistorialVehiculos, frmHistorialVehiculos)
