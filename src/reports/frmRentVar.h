#pragma once
// The profitability reports of clients, suppliers and technicians: for a
// period, per row the sales of the documents not passed on, the cost of the
// articles sold, the profit and the share of all sales; clients and
// suppliers grouped by town or province on request; rows below a threshold
// folded into "Varios"; listed in the chosen order. It fills the main
// window's client area.

#include "reports/frmInforme.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace ui { class Grid; }

class FrmRentVar : public FrmInforme {
public:
    FrmRentVar();

    // Mode "Clientes", "Proveedores" or "Técnicos", the window's caption and
    // the threshold's caption; current year, order by profit, then computes.
    void Entrar(const QString& Orientacion_Entrada, const QString& Cabecera, const QString& Res_Totaliza);
    // The same for one of the three modes, with its own caption and
    // threshold caption (the menu items and the modern menu's entries).
    void Entrar_Modo(const QString& modo);
    void Calcula_Informe();
    void Imprime_Informe();
    void Exporta_Informe();

    QString Modo() const { return modo_; }

    QWidget* Picture2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* cmbAgrupar = nullptr;
    QComboBox* cmbOrden = nullptr;
    QPushButton* Command1 = nullptr;
    ui::Grid* Grid = nullptr;
    QWidget* Picture3 = nullptr;
    QPushButton* Command8 = nullptr;   // export
    QPushButton* command3 = nullptr;   // print
    QPushButton* Command2 = nullptr;   // close

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    void Calcula() override;

private:
    void Coloca();
    void Prepara_Grid();
    void Imprime_Criterios();

    QString modo_ = QStringLiteral("Clientes");
};

GARVENDO_FORM(FrmRentVar, frmRentVar)
