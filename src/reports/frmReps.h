#pragma once
// "Listado de reparaciones efectuadas": the repair orders dated within a
// period, of one technician when one is chosen, with their count and their
// total; printed on the report frame. It fills the main window's client area.

#include "reports/frmInforme.h"

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
namespace ui { class Grid; }

class FrmReps : public FrmInforme {
public:
    FrmReps();

    // Opens (or prepares again) the window on the current month and lists.
    void Entrar();
    // Gathers the list and its totals (the compute button and Enter).
    void Lista_Reparaciones();
    void Imprime_Informe();

    QComboBox* cmbTecnico = nullptr;
    ui::Grid* Grid = nullptr;
    QLabel* Label11 = nullptr;   // number of orders listed
    QLabel* Label8 = nullptr;    // their total
    QPushButton* Command1 = nullptr;
    QPushButton* Command26 = nullptr;
    QPushButton* command2 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    void Calcula() override;

private:
    void Ajusta_Ventana();
    void Prepara_Rejilla();
    void Rellena_Tecnicos();
    void Imprime_Filtros();

    QWidget* Picture23 = nullptr;
    QWidget* Picture2 = nullptr;
};

GARVENDO_FORM(FrmReps, frmReps)
