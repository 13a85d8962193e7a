#pragma once
// "Inventario": the stock valued at cost in the active currency, narrowed by
// concept, code, brand, family and supplier, in the order its menu item
// chose, with the total units and value; printed and exported.

#include "platform/ui/Form.h"

#include <QString>

class QComboBox;
class QLabel;
class QWidget;
namespace ui { class Grid; }

class FrmInv : public ui::Form {
public:
    FrmInv();

    // The sort clause: "CBarras", "Concepto", "Existencias Desc",
    // "PVPMon<n> Desc" or "PVPMon<n>*Existencias Desc".
    QString Orden = QStringLiteral("CBarras");
    // True: every article; False: only those with stock above 0.
    bool boTodos = false;

    // The menu items' opener: asks whether articles without stock are
    // listed, sets the order ("Códigos", "Conceptos", "Existencias",
    // "Precio" or "Valor") for the active currency and shows the window.
    void Abre(const QString& orden);

    void ActualizaMarcas();
    void ActualizaFamilias();
    void ActualizaProveedores();
    // Runs the query from scratch; the focus ends in the concept box.
    void Actualiza_Inventario();
    void Exporta_Inventario();
    void Imprime_Inventario();

    ui::Grid* Grid() { Widget(); return grid_; }

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Dimensiona_Formulario();
    void Prepara_Grid();
    void Carga_Codigos_Conceptos();
    void Rellena_Grid();
    void Imprime_Filtros();

    ui::Grid* grid_ = nullptr;
    QWidget* Picture1 = nullptr;
    QWidget* Picture2 = nullptr;
    QComboBox* cmbConcepto = nullptr;
    QComboBox* cmbCodigo = nullptr;
    QComboBox* cmbMarca = nullptr;
    QComboBox* cmbFamilia = nullptr;
    QComboBox* cmbProveedor = nullptr;
    QLabel* lblUnidades = nullptr;
    QLabel* lblTotal = nullptr;
};

GARVENDO_FORM(FrmInv, frmInv)
