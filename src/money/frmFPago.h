#pragma once
// Payment methods ("Formas de pago"): the table FPago of Ventas.mdb edited
// as a working copy in a grid (name, account, commission in percent) and
// written back whole on accept. The lookups other windows use without
// showing it are in money/FPago.h.

#include "platform/ui/Form.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
namespace ui { class Grid; }

class FrmFPago : public ui::Form {
public:
    FrmFPago();

    // Opens the window on the stored table (reloads it when it is open).
    void Entrar();
    // Adds the fields as a row in name order, or puts back the row chosen
    // for change.
    void Introduce_Linea();
    // A click on a grid row: asks whether to delete it; No chooses it for
    // change.
    void Elige_Fila(int fila);
    // Writes the grid to the table in one transaction and closes; a failure
    // is reported and the window stays.
    bool Graba_Formas_Pago();

    // The method no one may change or delete (the schema keeps it).
    static bool Es_Fija(const QString& nombre);

    // The balance of an account at the start of a day ("yyyymmdd"); touches
    // no control (fpago::Devuelve_Saldo_Inicio).
    static double Devuelve_Saldo_Inicio(const QString& Fecha, const QString& Banco);

    int iFila_Edicion = -1;
    QLineEdit* txtNombre = nullptr;
    QComboBox* cmbBanco = nullptr;
    QLineEdit* txtComision = nullptr;
    ui::Grid* Grid = nullptr;
    QPushButton *Picture3 = nullptr, *cmdOk = nullptr, *Command7 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Prepara_Grid();
    void Rellena_Grid();
    void Rellena_Bancos();
    bool Valida_Campos();
    void Limpia_Campos();
};

GARVENDO_FORM(FrmFPago, frmFPago)
