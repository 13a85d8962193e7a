#pragma once
// The client locator ("Localización de Clientes"): lists the clients
// filtered by name, address, town, province, telephone, tax id, client type
// or the plate of one of their vehicles, in the order the opener asks. It
// opens the chosen client on the client record, deletes it, prints, exports
// or labels the list, or hands the chosen client to the window that asked
// for one (its mission).
//
// Openers call Entrar: the client menu, the agenda's side panel and the
// start assistant with ("Nombre", 0); the three report lists with
// ("Nombre" | "Población" | "Provincia", 0, true), which hides Borrar and
// Consultar; a picker with its mission.

#include "common/Localizador.h"

#include <QHash>
#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui { class Grid; }

class FrmLocClientes : public Localizador {
public:
    FrmLocClientes();

    // Column the list is sorted by: "Nombre", "Población" or "Provincia".
    QString Orden = QStringLiteral("Nombre");
    // What Aceptar does with the chosen client: 0 opens its record; 11 writes
    // its name into the record's "Facturar a:"; the other missions are those
    // registered by the windows that pick clients (Registra_Mision).
    int iMision = 0;

    // Opening contract: order and mission set, the window shown and focused;
    // the report lists also hide Borrar and Consultar.
    void Entrar(const QString& orden, int mision, bool desdeInformes = false);

    // The client handed to a mission. The row's other fields are read from
    // Clientes by the code (mission 1 only): `enFichero` tells whether the
    // code was still on file.
    struct Elegido {
        QString codigo, nombre, email;
        bool enFichero = false;
        QString calle, dni, poblacion, provincia, cpostal, tfno, facturarA;
    };
    using Entrega = std::function<void(const Elegido&)>;
    // A window that picks clients registers what its mission writes where; a
    // mission nobody registered does nothing and leaves the locator open.
    void Registra_Mision(int mision, Entrega entrega);

    // Runs the search with the current filters and Orden and fills the grid.
    void Localizar() override;
    // The search button (also Enter): the search, a blank row when nothing
    // was found, the focus back to the name box.
    void Busca_Clientes();
    void Acepta_Cliente();
    void Consulta_Cliente();
    void Borra_Cliente();
    void Exporta_Clientes();
    void Imprime_Clientes();
    void Etiquetas_Clientes();


    ui::Grid* Grid() { Widget(); return grid_; }
    QComboBox* Nombre() { Widget(); return cmbNombre; }
    QLineEdit* Calle() { Widget(); return txtCalle; }
    QComboBox* Poblacion() { Widget(); return cmbPoblacion; }
    QComboBox* Provincia() { Widget(); return cmbProvincia; }
    QLineEdit* Telefono() { Widget(); return txtTelefono; }
    QLineEdit* Cif() { Widget(); return txtCif; }
    QLineEdit* Serie() { Widget(); return txtSerie; }
    QComboBox* Tipo() { Widget(); return cmbTipo; }
    QLabel* Aviso_Repetido() { Widget(); return label2; }

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    void Unload() override;
    // Enter on the last box only moves on its release, to the search.
    void Enter_En_Ultima() override {}
    void Aceptar() override { Acepta_Cliente(); }

private:
    void Carga_Clientes();
    void Carga_Poblaciones();
    void Carga_Provincias();
    void Carga_Tipos_Clientes();
    void Formatea_Grid();
    bool Permiso_Clientes(const QString& accion);
    // Code, name and e-mail of the current row; false when no data row is current.
    bool Fila_Elegida(QString& codigo, QString& nombre, QString& email) const;
    void Abre_Ficha(const QString& codigo);

    bool boEntrando = false;
    QHash<int, Entrega> misiones_;

    QComboBox* cmbNombre = nullptr;
    QLineEdit* txtCalle = nullptr;
    QComboBox* cmbPoblacion = nullptr;
    QComboBox* cmbProvincia = nullptr;
    QLineEdit* txtTelefono = nullptr;
    QLineEdit* txtCif = nullptr;
    QLineEdit* txtSerie = nullptr;
    QComboBox* cmbTipo = nullptr;
    QLabel* label2 = nullptr;
    QWidget* picture1 = nullptr;
    QPushButton* command2 = nullptr;   // Borrar
    QPushButton* command3 = nullptr;   // Consultar
    QPushButton* command4 = nullptr;   // Aceptar
    QPushButton* command7 = nullptr;   // Etiquetas
};

GARVENDO_FORM(FrmLocClientes, frmLocClientes)
