#pragma once
// "Beneficios según coste": the sales invoices of a period, each with its
// taxable base, what its articles cost at their last purchase price, the
// profit and the margin, with the totals of the period; printed on the
// printer last chosen and exported, on the report frame.

#include "reports/frmInforme.h"

#include <QString>

class QLabel;
class QPushButton;
namespace ui { class Grid; }

class FrmBenCoste : public FrmInforme {
public:
    FrmBenCoste();

    // Shows the window (built when it is not), prepares the table, writes
    // the current month and computes it; on an open window it does all of
    // that again.
    void Entrar();

    void Prepara_Tabla();
    void Calcula_Beneficio();
    void Imprime_Informe();
    void Exporta_Tabla();

    ui::Grid* Grid = nullptr;
    QLabel* lblBase = nullptr;
    QLabel* lblCoste = nullptr;
    QLabel* lblBeneficio = nullptr;
    QLabel* lblMargen = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* command2 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    void Calcula() override;

private:
    void Imprime_Periodo();
};

GARVENDO_FORM(FrmBenCoste, frmBenCoste)
