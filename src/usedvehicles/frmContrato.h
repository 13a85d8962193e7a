#pragma once
// The sale/purchase contract of a used vehicle ("Contrato de compra-venta"):
// a page of boxes laid out like the printed contract. Its fixed texts are
// rewritten by the user and kept in ConfCCV.ini at each print; the date,
// parties, vehicle and price come from the document chooser and are never
// kept. Prints its number of copies in Courier New.

#include "platform/ui/Form.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FrmContrato : public ui::Form {
public:
    FrmContrato();

    static constexpr int kFijos = 23;
    static constexpr int kFijosM = 5;
    static constexpr int kVariables = 8;
    static const QString kFichero;   // "ConfCCV.ini"
    static const QString kEntregaInicial;
    static const QString kFechaLimite;

    // Reads the texts file and fills the two name lists, fills the date,
    // parties, vehicle and price, centres the window and shows it.
    void Entrar(const QString& Fecha, const QString& Vendedor, const QString& DNIV, const QString& Cliente,
                const QString& DNIC, const QString& CiudadC, const QString& DireccionC, const QString& Vehiculo,
                const QString& PrecioV);

    // The sellers' list (technicians) and the buyers' list (clients).
    void Rellena_Vendedores();
    void Rellena_Clientes();

    // The identity number of a technician by name; "" when none.
    static QString Nif_Vendedor(const QString& Vendedor);

    // The print command of the print button: saves the texts, chooses the
    // printer and prints the copies.
    void Imprime_Copias();

    QLineEdit* txtFijo[kFijos] = {};
    QPlainTextEdit* txtFijoM[kFijosM] = {};
    QLineEdit* txtVariable[kVariables] = {};
    QPlainTextEdit* txtVariableM = nullptr;
    QComboBox* cmbVendedor = nullptr;
    QComboBox* cmbCliente = nullptr;
    QPushButton* Command26 = nullptr;
    QPushButton* Command7 = nullptr;

protected:
    void Build(QWidget* top) override;
    // Esc closes the window, as its way-out button does.
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;
    void Unload() override;

private:
    void Compone();
    void Lee_Textos();
    bool Graba_Textos();
    void Imprime_Contrato();
    void Comprueba_Valores();
    void Sale_Vendedor();
    void Sale_Cliente();
};

GARVENDO_FORM(FrmContrato, frmContrato)
