#pragma once
// "Historial de Vehículos": the invoices, delivery notes, repair orders and
// quotes whose header names a plate, from the current year's file back
// while the yearly files follow one another; printable as a list.

#include "common/Localizador.h"

class QLineEdit;
namespace ui { class Grid; }

class FrmHistorialVehiculos : public Localizador {
public:
    FrmHistorialVehiculos();

    // Searches the plate of cmbClientes and fills the grid.
    void Localizar() override;
    void Imprime_Historial();

    ui::Grid* Grid() { Widget(); return grid_; }
    QLineEdit* Matricula() { Widget(); return cmbClientes; }

protected:
    void Build(QWidget* top) override;
    // Opens centred in the main window, as the other windows do.
    void Load() override;
    void Unload() override;
    // Enter searches and Esc closes; the keys go on to the plate box too.
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    void Enter_Suelta() override { Localizar(); }

private:
    void Prepara_Grid();
    void Imprime_Matricula();

    QLineEdit* cmbClientes = nullptr;
};

GARVENDO_FORM(FrmHistorialVehiculos, frmHistorialVehiculos)
