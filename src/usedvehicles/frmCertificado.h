#pragma once
// The installation certificate ("Certificado de instalación"): a page of
// boxes laid out like the printed certificate, its fixed texts kept in
// ConfCertificado.ini at each print. "Ok" issues the next number of the
// current year in that year's database (table Certificados); "Imprimir"
// prints the certificate with the number last issued in this run.

#include "platform/ui/Form.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FrmCertificado : public ui::Form {
public:
    FrmCertificado();

    static const QString kFichero;       // "ConfCertificado.ini"
    static const QString kDatosCliente;  // the client's placeholder

    // Puts the date and the vehicle paragraph, centres the window, shows it
    // and gives it the focus.
    void Entrar(const QString& Fecha, const QString& Vehiculo);

    // Issues a certificate: the next number of the current year, stored
    // with today's date and the plate in one write transaction. False (said
    // in a message) when it could not be stored; the current number then
    // stays as it was.
    bool Numera_Certificado();
    // The print command of "Imprimir".
    void Imprime();
    // The vehicle locator as a plate picker for this window.
    void Selecciona_Vehiculo();

    // The number last issued in this run (0 before the first issue).
    int Numero_Certificado() const { return numero_; }

    // The vehicle paragraph from the four vehicle boxes.
    QString Parrafo_Vehiculo() const;

    QLineEdit* txtFijo[14] = {};   // 0-6 and 13
    QPlainTextEdit* txtFijoM[3] = {};
    QLineEdit* txtVariable[1] = {};
    QPlainTextEdit* txtVariableM0 = nullptr;   // the vehicle paragraph, txtVariableM(0)
    QLineEdit* txtVariableM1 = nullptr;        // the client, txtVariableM(1)
    QLineEdit *txtmarca = nullptr, *txtmodelo = nullptr, *txtbastidor = nullptr, *txtmatricula = nullptr;
    QCheckBox* chImpresion0 = nullptr;
    QPushButton *Command1 = nullptr, *Command26 = nullptr, *cmdOK = nullptr, *Command7 = nullptr;

protected:
    void Build(QWidget* top) override;
    // Esc closes the window, as its way-out button does.
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;
    void Load() override;
    void Unload() override;

private:
    void Compone();
    void Lee_Textos();
    bool Graba_Textos();
    void Graba_E_Imprime();
    void Imprime_Certificado();
    int numero_ = 0;
};

GARVENDO_FORM(FrmCertificado, frmCertificado)
