#pragma once
// "Localización de vehículos": finds the used vehicles by code, plate, make,
// model, body, fuel, price range and sale state; opens, deletes and prints
// them, prints their catalogue, and hands the chosen vehicle to the window
// that asked for one (its mode): the document editor's line entry (0, 1, 4),
// the breakdown sheet (2) or the used-vehicle history (3).

#include "common/Localizador.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui { class Grid; }

class FrmLocVehiculos : public Localizador {
public:
    FrmLocVehiculos();

    // The mode of the last opening; it outlives the window.
    int Mision = 0;

    // Mode 2 shows Aceptar, 1 hides it, 0 hides Aceptar and Consultar; the
    // mode is kept and the window shown.
    void Entrar(int iMision_Entrada);

    // Runs the search with the filters and refills the grid.
    void Localiza_Vehiculos();
    void Localizar() override { Localiza_Vehiculos(); }
    // The statement of the search (values as quoted literals); "" when a
    // price text is no number.
    QString Construye_Consulta();
    void Devuelve_Vehiculo();
    void Consulta_Vehiculo();
    void Borra_Vehiculo();
    void Imprime_Listado();
    // One sheet per listed vehicle, four to a page, under the company header.
    void Imprime_Catalogo();

    ui::Grid* Grid() { Widget(); return grid_; }

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Unload() override;
    // Enter searches from any box (it walks none), F6 hands the vehicle
    // over, Esc closes; the keys go on to the boxes as well.
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    void Enter_Suelta() override { Localiza_Vehiculos(); }
    void Aceptar() override { Devuelve_Vehiculo(); }

private:
    void Prepara_Grid();
    void Rellena_Marcas();
    void Rellena_Modelos();
    void Imprime_Criterios();
    void Imprime_Ficha_Vehiculo(qint64 ID, double B, double M, double T);
    void Imprime_Cabecera_Catalogo(const QString& empresa, int pagina);

    QLineEdit* txtReferencia = nullptr;
    QLineEdit* txtMatricula = nullptr;
    QComboBox* cmbMarca = nullptr;
    QComboBox* cmbModelo = nullptr;
    QComboBox* cmbCarroceria = nullptr;
    QComboBox* cmbCombustible = nullptr;
    QLineEdit* txtPrecioIni = nullptr;
    QLineEdit* txtPrecioFin = nullptr;
    QComboBox* cmbEstado = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* Command3 = nullptr;
    // The query button was hidden by a line-entry opening: it stays so.
    bool consultaOculta_ = false;
};

GARVENDO_FORM(FrmLocVehiculos, frmLocVehiculos)
