#pragma once
// "Actualización masiva de precios": raises the sale price, the purchase
// price or both by a percentage, or sets the sale price as a margin over the
// cost, for every article or those of a brand, family and supplier
// (optionally only those without a sale price); then every article's prices
// are rounded to their currency's decimals. The change and its rounding are
// one transaction.

#include "platform/ui/Form.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class FrmPrecios : public ui::Form {
public:
    FrmPrecios();

    // Centres the window, fills the three name lists and shows it (brought
    // forward, with its choices kept, when it is open already).
    void Entrar();
    // The accept action: validates, updates and rounds, reports. True when
    // the prices were changed.
    bool Ejecuta_Actualizacion();
    // The statement for the choices on screen.
    QString Compone_SQL();

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Rellena_Marcas();
    void Rellena_Familias();
    void Rellena_Proveedores();
    bool Valida_Datos();
    int Regla() const;   // 0 opPVP, 1 opCompra, 2 opPVPCompra, 3 opMargen

    bool actualizando_ = false;
    QCheckBox* chMarca = nullptr;
    QCheckBox* chFamilia = nullptr;
    QCheckBox* chProveedor = nullptr;
    QCheckBox* chTodos = nullptr;
    QCheckBox* chNo = nullptr;
    QComboBox* cmbMarca = nullptr;
    QComboBox* cmbFamilia = nullptr;
    QComboBox* cmbProveedor = nullptr;
    QRadioButton* op[4] = {};
    QLineEdit* txt[4] = {};
};

GARVENDO_FORM(FrmPrecios, frmPrecios)
