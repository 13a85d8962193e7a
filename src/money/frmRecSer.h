#pragma once
// "Recibos en Serie.": one receipt out of several sales invoices. Lists the
// invoices of a year never passed on to another document, of one client or
// of all; the user moves the ones to collect into the lower list, and
// "Recibo" fills a new receipt in the receipt window with their total, their
// numbers, the client and the client's bank data. Nothing is stored here:
// the user checks the receipt and saves it in the receipt window.

#include "platform/ui/Form.h"

#include <QHash>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;
#include "platform/ui/Grid.h"

class FrmRecSer : public ui::Form {
public:
    FrmRecSer();

    // Fills a new receipt in the receipt window (not stored).
    void Pasa_A_Recibo(const QString& Cliente, double Importe, const QString& Vencimiento, const QString& concepto,
                       const QString& Cuenta, const QString& FPago);

    // Reloads the pending list from the year typed (nothing when that year
    // has no database).
    void Carga_Facturas();
    // Moves the selected row of the upper list down / of the lower list up.
    void Pasa_Abajo();
    void Pasa_Arriba();
    void Todos_Abajo();
    void Todos_Arriba();
    // The "Recibo" button.
    void Genera_Recibo();

    // The receipt already stored for an invoice of the lists (number
    // and client as listed); 0 when none is known.
    qint64 Recibo_De(const QString& numero, const QString& cliente) const;

    ui::Grid* Pendientes() { return Grid1; }
    ui::Grid* Elegidas() { return Grid2; }

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Inicializa_Rejillas();
    void Carga_Clientes();
    void Mueve(ui::Grid* origen, ui::Grid* destino);
    void Lee_Recibidas(int ano, const QString& cliente);
    void Marca_Fila(ui::Grid* g, int fila);

    // Invoices already receipted: number + client -> the receipt's number.
    QHash<QString, qint64> recibidas_;

    bool cargando_ = false;
    QPointer<QComboBox> cmbClientes;
    QPointer<QLineEdit> txtAno;
    QPointer<ui::Grid> Grid1, Grid2;
    QPointer<QPushButton> Command1, Command3, Command4, Command7, Picture1, Picture2;
};

GARVENDO_FORM(FrmRecSer, frmRecSer)
