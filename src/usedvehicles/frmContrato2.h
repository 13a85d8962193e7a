#pragma once
// The loan documents of a used vehicle ("Autorización y responsabilidad por
// préstamo"): the loan authorisation and the responsibility statement side
// by side, the borrower typed once for both. Fixed texts and the two ticks
// that choose what prints are kept in ConfCPrestamo.ini at each print.

#include "platform/ui/Form.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FrmContrato2 : public ui::Form {
public:
    FrmContrato2();

    static constexpr int kFijos = 14;
    static constexpr int kFijosM = 6;
    static const QString kFichero;      // "ConfCPrestamo.ini"
    static const QString kDatosCliente; // the borrower's placeholder

    // Reads the texts file, fills both dates and both vehicle boxes,
    // centres the window and shows it.
    void Entrar(const QString& Fecha, const QString& Vehiculo);

    // The print command of the print button.
    void Imprime_Copias();

    QLineEdit* txtFijo[kFijos] = {};
    QPlainTextEdit* txtFijoM[kFijosM] = {};
    QLineEdit* txtVariable[2] = {};
    QPlainTextEdit* txtVariableM[4] = {};
    QCheckBox* chImpresion[2] = {};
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
    void Imprime_Autorizacion();
    void Imprime_Responsabilidad();
    void Copia_Prestatario(int desde);
    void Entra_Prestatario(int i);
    bool copiando_ = false;
};

GARVENDO_FORM(FrmContrato2, frmContrato2)
