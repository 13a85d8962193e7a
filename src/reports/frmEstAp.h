#pragma once
// "Estadística de vehículos": the repair orders of a period, of one
// technician and one client when they are named, newest first, with the
// vehicle's kilometre reading and model and the order's base; below, how many
// were listed and the sum of their bases. It fills the main window's client
// area; the client can be taken from the client locator.

#include "reports/frmInforme.h"

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
namespace ui { class Grid; }

class FrmEstAp : public FrmInforme {
public:
    FrmEstAp();

    // Default period, layout, empty table, then the computation; the
    // technician and client texts stay as they are.
    void Entrar();
    void Calcula_Informe();
    void Imprime_Informe();
    void Exporta_Informe();
    // The client locator's button: a chosen client's name comes back into
    // the client box.
    void Localiza_Cliente();

    QWidget* Picture2 = nullptr;   // criteria panel
    QComboBox* cmbTecnico = nullptr;
    QComboBox* cmbClientes = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command1 = nullptr;
    ui::Grid* Grid = nullptr;
    QWidget* Picture3 = nullptr;   // totals panel
    QLabel* lblCantidad = nullptr;
    QLabel* lblTotBase = nullptr;
    QPushButton* Command2 = nullptr;    // export
    QPushButton* Command26 = nullptr;   // print
    QPushButton* Command3 = nullptr;    // close

    // The client locator's mission that writes into the client box.
    static constexpr int kMisionClientes = 14;

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    void Calcula() override;

private:
    void Coloca();
    void Prepara_Grid();
    void Imprime_Criterios();
};

GARVENDO_FORM(FrmEstAp, frmEstAp)
