#pragma once
// "Estadísticas de volumen de ventas por cliente": for a period, each
// client's volume over its tickets, invoices, delivery notes and repair
// orders not passed on to another document (document totals, or bases),
// of one payment method when one is chosen, in the order of the client file
// by name or by code, with the grand total.

#include "reports/frmInforme.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
namespace ui { class Grid; }

class FrmVolVentasClis : public FrmInforme {
public:
    FrmVolVentasClis();

    // No payment method, order by name, current month; shows and computes.
    void Entrar();
    // The compute button and Enter: the date check, then the computation.
    void Calcula_Informe();
    void Imprime_Informe();
    void Exporta_Informe();

    QComboBox* cmbPago = nullptr;
    QComboBox* cmbOrden = nullptr;
    QCheckBox* chBase = nullptr;
    ui::Grid* Grid = nullptr;
    QLabel* lblMedia = nullptr;
    QPushButton* Command1 = nullptr;    // compute
    QPushButton* Command3 = nullptr;    // export
    QPushButton* Command26 = nullptr;   // print
    QPushButton* Command2 = nullptr;    // close

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    void Calcula() override;

private:
    bool Comprueba_Fechas();
    void Prepara_Grid();
    void Rellena_Formas_Pago();
    void Imprime_Criterios();
};

GARVENDO_FORM(FrmVolVentasClis, frmVolVentasClis)
