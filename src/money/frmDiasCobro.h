#pragma once
// The calendar of collections or payments ("Calendario de cobros" /
// "Calendario de pagos"): every due date of one side in a period, in date
// order, with what was collected or paid against it and what remains, for
// every party or one; printed as a paged list. It writes nothing.

#include "platform/ui/Form.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui { class Grid; }

class FrmDiasCobro : public ui::Form {
public:
    FrmDiasCobro();

    // 1: collections from clients; -1: payments to suppliers.
    void Entrar(int Corrector_Entrada);
    void Rellena_Calendario();
    void Imprime_Calendario();

    int Corrector = 1;
    QLineEdit* txtFechaIni = nullptr;
    QLineEdit* txtFechaFin = nullptr;
    QComboBox* cmbCliente = nullptr;
    QLabel* Label5 = nullptr;
    ui::Grid* Grid = nullptr;
    QLabel *lblTotal = nullptr, *lblCobro = nullptr, *lblResto = nullptr;
    QPushButton *Command1 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command26 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Prepara_Grid();
    void Rellena_Clientes();
    void Comprueba_Periodo();
    void Localiza_Partes();

    bool rellenando_ = false;
};

GARVENDO_FORM(FrmDiasCobro, frmDiasCobro)
