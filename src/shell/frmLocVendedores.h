#pragma once
// The technician locator ("Localización de Técnicos"): finds technicians by
// name, street, town, province, phone and tax id, lists them in the order
// the opener asks, opens one on the technicians' record, deletes one, or
// hands the chosen name to the window that asked for a technician
// (missions 1 to 4: the used-vehicle seller and person in charge, the
// agenda, the appointment).

#include "common/Localizador.h"

#include <QString>
#include <QVariant>

class QComboBox;
class QLineEdit;
class QPushButton;
namespace ui { class Grid; }

class FrmLocVendedores : public Localizador {
public:
    FrmLocVendedores();

    // Text after " Order by ": "Nombre", "Población" or "Provincia".
    QString Orden = QStringLiteral("Nombre");
    // 0 opens the chosen technician on the record; 1 to 4 hand its name on.
    int iMision = 0;

    // Sets the order and the mission, shows the locator and gives it the focus.
    void Entrar(const QString& orden, int mision);

    // Runs the search with the filled fields into the grid.
    void Localizar() override;
    // The "Localizar" button: the search, one empty row when nothing is found.
    void Busca_Tecnicos();
    // Accept (Aceptar, F6, double click while Aceptar shows) and consult
    // (Consultar, double click while it is hidden) the current row.
    void Acepta_Tecnico();
    void Consulta_Tecnico();
    // Borrar: asks, then deletes the technician of the current row.
    void Borra_Tecnico();
    // Imprimir: the filter lines into Basico::Etiquetas_Filtro /
    // Valores_Filtro (name, town, province, phone, tax id; the street is not
    // listed). Returns the number of filter lines.
    int Prepara_Filtros();
    // The list printer "Impresión de Clientes" on the technicians found,
    // whose details it reads from Vendedores.
    void Imprime_Tecnicos();

    ui::Grid* Grid() { Widget(); return grid_; }
    QComboBox* Nombre() { Widget(); return cmbNombre; }
    QLineEdit* Calle() { Widget(); return txtCalle; }
    QComboBox* Poblacion() { Widget(); return cmbPoblacion; }
    QComboBox* Provincia() { Widget(); return cmbProvincia; }
    QLineEdit* Telefono() { Widget(); return txtTelefono; }
    QLineEdit* Cif() { Widget(); return txtCif; }

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    // Enter on its release searches without the empty row of the button.
    void Enter_Suelta() override { Localizar(); }
    void Aceptar() override { Acepta_Tecnico(); }

private:
    void Prepara_Grid();
    void Rellena_Nombres();
    void Rellena_Poblaciones();
    void Rellena_Provincias();
    QString Codigo_Actual() const;
    bool Abre_Ficha(bool cerrarAntes);
    void Entrega(const QString& nombre);


    QString ultimaConsulta_;
    QVariantList ultimosParametros_;
    QComboBox* cmbNombre = nullptr;
    QLineEdit* txtCalle = nullptr;
    QComboBox* cmbPoblacion = nullptr;
    QComboBox* cmbProvincia = nullptr;
    QLineEdit* txtTelefono = nullptr;
    QLineEdit* txtCif = nullptr;
    QPushButton* command2 = nullptr;   // Borrar
    QPushButton* command3 = nullptr;   // Consultar
    QPushButton* command4 = nullptr;   // Aceptar
    QPushButton* command6 = nullptr;   // Imprimir
};

GARVENDO_FORM(FrmLocVendedores, frmLocVendedores)
