#pragma once
// "Localización de Recibos": the receipts issued in a period, of every payer
// or of one, across the yearly databases of the period's years; a receipt of
// the list opens in the receipt window, is deleted, or the list is printed.
// Each row keeps the year of the database it was read from (not shown), and
// opening and deleting use that year.
//
// The two locator windows of receipts share this body; they differ in their
// names, their Enter keys and the remittance button of the later one.

#include "data/Recibos.h"
#include "platform/ui/Form.h"

#include <QPointer>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
#include "platform/ui/Grid.h"

class LocRecibos : public ui::Form {
public:
    LocRecibos(const QString& name);

    // The search with its date checks.
    void Comprueba_Y_Localiza();
    // The search proper: the grid rebuilt from the stored receipts.
    void Busca_Recibos();
    // The current row's receipt in the receipt window.
    void Consulta_Recibo();
    // Deletes the current row's receipt after a question (needs the right to
    // change stored documents), then searches again.
    void Borra_Recibo();
    // Prints the list with its title and filter lines.
    void Imprime_Listado();

    ui::Grid* Rejilla() { return Grid; }
    // The year of the database a listed row was read from (0 for none).
    int Ano_Fila(int fila) const;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

    // The later window's Enter walk and its extra button.
    virtual bool EnterPaso() const { return false; }
    virtual void Botones_Extra(QWidget* top) {}

    QPointer<QComboBox> cmbClientes;
    QPointer<QLineEdit> txtFecha_Inicio, txtFecha_Fin;
    QPointer<ui::Grid> Grid;
    QPointer<QPushButton> Command1, Command2, Command3, Command5, Command6, Picture1, Picture6;

private:
    void Inicializa_Grid();
    // Fills row r (already in the grid) with one receipt in the band colour.
    void Anade_Fila(int r, const recibos::Fila& f);
    void Carga_Clientes();
    void Imprime_Filtros();
    bool blanca_ = true;   // the next row added is white
    int decimales_ = -1;   // of the amounts listed, -1 while unknown
    QList<int> anos_;      // by grid row: the year its receipt was read from
};

// The earlier variant: nothing in the program opens it.
class FrmLocRecsAnt : public LocRecibos {
public:
    FrmLocRecsAnt();
    void Localiza_Recibos() { Busca_Recibos(); }
    void Abre_Recibo() { Consulta_Recibo(); }
    void Elimina_Recibo() { Borra_Recibo(); }
};

GARVENDO_FORM(FrmLocRecsAnt, frmLocRecsAnt)

// The receipt locator of the menus, with the bank remittance of the receipts
// it lists ("Recibos electrónicos").
class FrmLocRecs : public LocRecibos {
public:
    FrmLocRecs();
    // Opens "Generación de Recibos" over this window, for the receipts listed.
    void Abre_Recibos_Electronicos();

protected:
    bool EnterPaso() const override { return true; }
    void Botones_Extra(QWidget* top) override;

private:
    QPointer<QPushButton> Command4;
};

GARVENDO_FORM(FrmLocRecs, frmLocRecs)
