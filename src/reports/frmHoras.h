#pragma once
// "Estadística de horas de mano de obra": the labour lines of the documents
// of one kind over a period, as monthly tables (per technician, client or
// labour type; hours or amounts) or, in hours mode, as a detailed list with
// its total hours and total base. It fills the main window's client area.

#include "reports/frmInforme.h"

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
namespace ui { class Grid; }

class FrmHoras : public FrmInforme {
public:
    FrmHoras();

    // Opens (or prepares again) the window in the invoicing mode (amounts)
    // or the hours mode, on the current month, and computes the first type.
    void Entrar(bool boFacturacion);

    void Calcula_Informe();
    void Imprime_Informe();
    void Exporta_Informe();

    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbTecnico = nullptr;
    QComboBox* cmbDocumento = nullptr;
    QLabel* lblTecnico = nullptr;
    ui::Grid* Grid = nullptr;
    QWidget* pctTapadera = nullptr;
    QLabel* Label12 = nullptr;   // "Total horas:"
    QLabel* Label11 = nullptr;   // total hours of the detailed list
    QLabel* Label10 = nullptr;   // "Total base:"
    QLabel* Label8 = nullptr;    // total amount of the detailed list
    QPushButton* command1 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command26 = nullptr;
    QPushButton* command2 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    void Calcula() override;

private:
    void Ajusta_Ventana();
    void Rellena_Tecnicos();
    void Prepara_Rejilla();
    void Elige_Tipo();
    void Calcula_Tabla_Mensual(bool boPorCliente, bool boPorTecnico, bool boPorTipo, bool boImportes);
    void Lista_Horas_Detalladas();
    void Imprime_Filtros();
    void Muestra_Totales(bool visibles);

    QWidget* pctFrame1 = nullptr;
    QWidget* pctFrame2 = nullptr;
    QLabel* Label1 = nullptr;
};

GARVENDO_FORM(FrmHoras, frmHoras)
