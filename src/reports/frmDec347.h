#pragma once
// "Declaración de operaciones con terceros": the yearly listing of the
// clients (sales invoices) or suppliers (purchase invoices) whose invoiced
// total, tax included, for a year of the period lies above a minimum and up
// to a maximum: one row per party and year with its code, its name and its
// total. Printed bare and exported through the report frame.

#include "reports/frmInforme.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace ui { class Grid; }

class FrmDec347 : public FrmInforme {
public:
    FrmDec347();

    // Puts the default criteria back (this year, minimum 3005.06, sales),
    // computes and shows the window.
    void Entrar();
    // The compute button and Enter.
    void Calcula_Informe();
    void Imprime_Informe();
    void Exporta_Informe();

    QLabel* Label5 = nullptr;
    QLineEdit* txtImpMin = nullptr;
    QLineEdit* txtImpMax = nullptr;
    QComboBox* cmbTipo = nullptr;
    ui::Grid* Grid = nullptr;
    QPushButton* Picture2 = nullptr;    // compute
    QPushButton* Command26 = nullptr;   // print
    QPushButton* Command6 = nullptr;    // export
    QPushButton* Command3 = nullptr;    // close

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    void Calcula() override;

private:
    void Inicializa_Criterios();
    void Prepara_Grid();
};

GARVENDO_FORM(FrmDec347, frmDec347)
