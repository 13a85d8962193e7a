#pragma once
// "Datos del Cliente": completes a client typed in a document but not in the
// client file, registers it with the next code and hands the data back to
// the document. Opened only through frmUniversal.Ventana_Datos_Cliente.

#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmDatosClis : public ui::Form {
public:
    FrmDatosClis();

    // True: the accept asks before registering a missing client.
    bool boConfirmar = false;
    // Registration allowed (the technician's profile); without it nothing
    // is asked or stored and the values still go back.
    bool boPermiteAlta = true;
    // The party name of the open document: leaving the name box with it
    // keeps the boxes as they are.
    QString Nombre_Documento;

    // The party data, filled by the opener before showing and read back
    // after an accept (Aceptado true).
    struct Datos {
        QString Nombre, DNI, Calle, Poblacion, Provincia, CPostal, Tfno, FacturarA;
    };
    // Fills the boxes (FacturarA "" shows "él mismo").
    void Pon_Datos(const Datos& d);
    Datos Datos_Devueltos;
    bool Aceptado = false;

    // Fills the name list and the bill-to for the editor's client name.
    void Prepara(const QString& clienteEditor);

    void Acepta_Datos();
    void Restaurar();
    void Busca_Nombre();
    void Busca_Postal();

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Rellena_Clientes();
    QPointer<QComboBox> cmbClientes, cmbFacturarA;
    QPointer<QLineEdit> txtNif, txtCalle, txtPostal, txtPoblacion, txtProvincia, txtTfno;
    QPointer<QLabel> lblNif, lblFacturarA;
    QPointer<QPushButton> cmdOK, Command7, Command6;
};

GARVENDO_FORM(FrmDatosClis, frmDatosClis)
