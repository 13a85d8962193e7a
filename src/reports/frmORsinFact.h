#pragma once
// "Órdenes de reparación sin facturar": the repair orders of a period not
// passed on to an invoice, one bold row per client with the hours of their
// labour lines and their amount, the clients by amount from the highest
// down; with "Detallar reparaciones" each client's orders follow its row.

#include "reports/frmInforme.h"

class QCheckBox;
class QPushButton;
class QWidget;
namespace ui { class Grid; }

class FrmORsinFact : public FrmInforme {
public:
    FrmORsinFact();

    // Prepares the table, puts the current month back, shows the window and
    // computes.
    void Entrar();
    void Calcula_Informe();
    void Imprime_Informe();
    void Exporta_Informe();

    QCheckBox* chDetallar = nullptr;
    ui::Grid* Grid = nullptr;
    QPushButton* Command1 = nullptr;    // compute
    QPushButton* Command6 = nullptr;    // export
    QPushButton* Command26 = nullptr;   // print
    QPushButton* Command2 = nullptr;    // close

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    void Calcula() override;

private:
    void Prepara_Grid();
    void Imprime_Criterios();
};

GARVENDO_FORM(FrmORsinFact, frmORsinFact)
