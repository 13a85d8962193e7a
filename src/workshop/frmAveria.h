#pragma once
// The breakdown and vehicle sheet of a document ("Datos Avería"): the client
// block, the vehicle, the breakdown and the repair to carry out, the insurer,
// the technician in charge, the repair state and the promised delivery date.
// The document window opens it modally over the open document, fills it from
// its own variables (FrmUniversal::Ventana_Averia) and finds the values back
// in them after the acceptance. The sheet reads Aparatos.mdb and never
// writes it; the only row it writes is a new client in Clientes.
//
// Its variables keep their values after the window closes.

#include "platform/ui/Form.h"

#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace db { class Database; }

class FrmAveria : public ui::Form {
public:
    FrmAveria();

    // ---- Contract with the opener and the document window ----
    // Owner of the vehicle the plate lookup found ("" when none), and his
    // client code: both go to the document's party at the acceptance.
    QString Cliente_Prov;
    QString CodCli_Prov;
    // The acceptance asks before registering a client that is not on file.
    bool boConfirmar = true;
    // The sheet edits the open document: repair block shown, values handed back.
    bool boReparacion = false;
    // Set by the acceptance when the repair state changed.
    bool boRevisa_Mail = false;
    // First-activation guard and the texts of the plate and client boxes
    // when they got the focus.
    bool boEntra = false;
    QString Matricula_Anterior, Cliente_Anterior;

    // ---- Schema steps ----
    // Over the yearly databases from the oldest year of the unbroken run to
    // ten years ahead. They run without building the window, any number of times.
    void Actualiza_Aseguradoras();      // insurer, policy, claim, insurer-invoice flag
    void Actualiza_EMail_Documentos();  // e-mail address of the document
    // The same on one yearly file.
    static void Aseguradoras_Ano(db::Database& base);
    static void EMail_Documentos_Ano(db::Database& base);

    // ---- Lists ----
    void Actualiza_Marcas();
    void Rellena_Tecnicos();
    void Rellena_Estados();
    void Rellena_Clientes();      // clients and, among them, the insurers
    void Rellena_Matriculas();

    // ---- Lookups and acceptance ----
    // Proposes the client's vehicle when the plate box is empty: his one
    // vehicle fills in, several open the picker.
    void Rellena_Vehiculos_Cliente();
    void Busca_Vehiculo_Cliente();
    // The vehicle of the plate typed.
    void Muestra_Vehiculo();
    // Checks the client (offering to register him), hands every value back
    // to the document window, records the show-first choice and closes.
    void Acepta_Datos();
    // Adds or removes the document's kind in Averia.ini following chMuestra.
    void Graba_Averia_Primero();

    // ---- Window events (what clicks, keys and focus changes run) ----
    void Pestana_Click(int indice);
    void Limpia_Datos();             // Command6
    void Inserta_Fecha();            // Picture6
    void Caja_GotFocus(QWidget* caja);
    void Caja_LostFocus(QWidget* caja);
    void Caja_Enter(QWidget* caja);  // Enter follows the keyboard path
    void Cliente_LostFocus();
    void NSerie_LostFocus();
    void Postal_LostFocus();

    // ---- Controls ----
    QPointer<QComboBox> cmbTecnico, cmbEstado, txtNSerie, txtMarca, cmbClientes, cmbFacturarA, cmbAseguradora;
    QPointer<QLineEdit> txtFEntrega, txtModelo, txtTipo, txtMotor, txtChasis, txtColor, txtCalle, txtPoblacion,
        txtProvincia, txtPostal, txtNif, txtTfno, txtEMail, txtPoliza, txtRefSiniestro;
    QPointer<QPlainTextEdit> txtDescripcion, txtReparacion;
    QPointer<QCheckBox> chMuestra, chFactAseg;
    QPointer<QPushButton> cmdOk, Command7, Command6, Picture6;
    QPointer<QLabel> Pestana[2];
    QPointer<QFrame> pctFrame[2];
    QPointer<QGroupBox> Frame1, Frame2;
    QPointer<QLabel> lblNif, lblFacturarA, lblTecnico, lblEstado, lblFEntrega;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    bool QueryUnload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    // The box that Enter moves to from `caja` (nullptr: accept).
    QWidget* Siguiente(QWidget* caja) const;
    void Cliente_Nuevo(db::Database& ventas);
    void Devuelve_Valores();

    bool cerrando_ = false;   // accepting or closing: leaving a box looks nothing up
    QWidget* enFoco_ = nullptr;
};

GARVENDO_FORM(FrmAveria, frmAveria)
