#pragma once
// Extraordinary cash and bank movements ("Movimientos extraordinarios"): a
// deposit, a withdrawal, an expense paid in cash, the cash taken out at the
// daily closing. One movement at a time is entered, found by its number,
// changed or deleted. A movement lives in table Movimientos of the yearly
// file of its own date; its number comes from the counter Movs when it is
// first stored.

#include "platform/ui/Form.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FrmMovimientos : public ui::Form {
public:
    FrmMovimientos();

    // A new movement (ID -1) or the stored one with that ID in the yearly
    // file of that year (a new one when it is not there).
    void Entrar(long ID_Entrada, int Ano_Entrada);
    // The cash taken out at the closing of the day `Fecha` ("dd/mm/yyyy"):
    // a money-out movement of the cash box; saving it recomputes the
    // closing and closes this window.
    void Entrar_Al_Cierre(long ID_Entrada, const QString& Fecha);

    // Validates and saves the movement shown; false when nothing was saved.
    bool Acepta_Movimiento();
    // Asks, then deletes the movement shown.
    void Borra_Movimiento();

    long ID_Movimiento() const { return id_; }
    int Ano_Movimiento() const { return ano_; }

    QLineEdit* txtNumero = nullptr;
    QLineEdit* txtFecha = nullptr;
    QComboBox* cmbBanco = nullptr;
    QLineEdit* txtConcepto = nullptr;
    QLineEdit* txtImporte = nullptr;
    QRadioButton* Option1[2] = {nullptr, nullptr};
    QPushButton* cmdOk = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command7 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Rellena_Bancos();
    void Muestra_Movimiento();
    void Nuevo_Movimiento();
    long Devuelve_Siguiente_Numero();
    void Localiza_Numero();
    bool Valida_Movimiento();
    bool Graba_Movimiento(QString& fechaAnterior);

    long id_ = -1;
    int ano_ = 0;
    bool boAlCierre = false;
    long Siguiente_Numero = -1;
    bool mostrando_ = false;
    QString numeroMostrado_;   // the number box as the movement shown filled it
};

GARVENDO_FORM(FrmMovimientos, frmMovimientos)
