#pragma once
// Debts of clients or to suppliers ("Deudas de clientes" / "Deudas de
// proveedores"): the debtors from the largest debt down with the grand
// total, the due dates before today not yet covered by their document's
// collections, and the unpaid invoices and delivery notes without due
// dates; for every party or the one in the party box; printed on one
// report. Everything is computed in memory on each fill: nothing is shared
// with other workstations.

#include "platform/ui/Form.h"

#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
namespace ui { class Grid; }

class FrmDeudas : public ui::Form {
public:
    FrmDeudas();

    // 1: debts of clients; -1: debts to suppliers. Shows and fills.
    void Entrar(int Corrector_Entrada);
    void Rellena();
    void Imprime();

    int Corrector = 1;
    QComboBox* cmbNombre = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *lblTotal = nullptr;
    ui::Grid *Grid1 = nullptr, *Grid2 = nullptr, *Grid3 = nullptr;
    QPushButton *Command1 = nullptr, *Command26 = nullptr, *cmdOk = nullptr, *Command7 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Prepara_Grids();
    void Rellena_Partes();

    bool rellenando_ = false;
};

GARVENDO_FORM(FrmDeudas, frmDeudas)
