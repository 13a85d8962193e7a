#pragma once
// "Informe de Beneficios": the sales invoices of a period against the
// purchase invoices of the same period, one table each, their totals and
// the profit; printed and exported on the report frame.

#include "reports/frmInforme.h"

class QLabel;
class QPushButton;
namespace ui { class Grid; }

class FrmBen : public FrmInforme {
public:
    FrmBen();

    // Shows the window; the first showing computes the current month.
    void Entrar();

    void Prepara_Tablas();
    void Calcula_Beneficio();
    void Imprime_Informe();
    void Exporta_Tablas();

    ui::Grid* Grid1 = nullptr;   // sales
    ui::Grid* Grid2 = nullptr;   // purchases
    QLabel* lblBaseFact = nullptr;
    QLabel* lblBaseCompras = nullptr;
    QLabel* lblBeneficio = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command26 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* command2 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Unload() override;
    void Calcula() override;

private:
    void Imprime_Periodo();
};

GARVENDO_FORM(FrmBen, frmBen)
