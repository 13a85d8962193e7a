#pragma once
// The supplier locator ("Localización de Proveedores"): lists the suppliers
// filtered by name, town, province, phone and tax id in the order the opener
// asks, opens one on the supplier record, deletes one, or hands the chosen
// name to the window that asked for it (missions 1 to 6).

#include "common/Localizador.h"

#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui { class Grid; }

class FrmLocProveedores : public Localizador {
public:
    FrmLocProveedores();

    // Text after " Order by " in the search: "Proveedor", "Población" or
    // "Provincia".
    QString Orden = QStringLiteral("Proveedor");
    // 0 opens the chosen supplier on the record; 1 to 6 hand its name on.
    int iMision = 0;

    // Opens the locator with an order and a mission; the reports lists also
    // hide the delete and open buttons.
    void Entrar(const QString& orden, int mision, bool desdeInformes = false);

    // Runs the search with the filters and refills the grid.
    void Localizar() override;
    void Busca_Proveedores();
    void Abre_Proveedor();
    void Acepta_Proveedor();
    void Borra_Proveedor();
    // Exportar: a workbook, or comma-separated text when that cannot be used.
    void Exporta_Proveedores();
    // Imprimir: the list printer on the suppliers found.
    void Imprime_Proveedores();

    ui::Grid* Grid() { Widget(); return grid_; }
    QComboBox* Nombre() { Widget(); return cmbNombre; }
    QComboBox* Poblacion() { Widget(); return cmbPoblacion; }
    QComboBox* Provincia() { Widget(); return cmbProvincia; }
    QLineEdit* Telefono() { Widget(); return txtTelefono; }
    QLineEdit* Cif() { Widget(); return txtCif; }

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    void Unload() override;

private:
    void Prepara_Grid_Proveedores();
    // The mission's target: its window (by name) and its combo (by control name).
    void Entrega(const QString& nombre);

    QComboBox* cmbNombre = nullptr;
    QComboBox* cmbPoblacion = nullptr;
    QComboBox* cmbProvincia = nullptr;
    QLineEdit* txtTelefono = nullptr;
    QLineEdit* txtCif = nullptr;
    QLabel* label2 = nullptr;
    QPushButton* command2 = nullptr;   // Borrar
    QPushButton* command3 = nullptr;   // Consultar
    QPushButton* command4 = nullptr;   // Aceptar
    QPushButton* command6 = nullptr;   // Imprimir
    QPushButton* command8 = nullptr;   // Exportar
};

GARVENDO_FORM(FrmLocProveedores, frmLocProveedores)
