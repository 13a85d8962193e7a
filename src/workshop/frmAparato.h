#pragma once
// The workshop-vehicle record ("Vehículos"): one row of Aparatos.mdb with its
// revision plan, codes, ITV date and photo. The kilometre services live in
// workshop/AparatoServicios.h; the members below forward to them.

#include "platform/ui/Form.h"
#include "workshop/AparatoServicios.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

class FrmAparato : public ui::Form {
public:
    FrmAparato();

    // Schema steps on Aparatos.mdb. They run without building the window,
    // any number of times; a missing vehicle database is left missing.
    void Actualiza_Fabricacion_Y_Potencia();
    void Actualiza_Fecha_Matriculacion();
    void Fallo_BD_Aparatos();

    // Row id of the vehicle being edited; 0 for a new vehicle. The opener
    // sets it on every opening.
    long long Fila = 0;

    // Empties the identity and revision fields (builds the window first).
    void Restaura();
    // Draws the photo whose path is in lblRuta, fitted to the frame.
    void Dibuja_Imagen();
    void Muestra_Pestana(int index);
    void Muestra_Plan_Revision();
    void Calcula_Revision_Kms();
    // Saves; true when stored (the window is then closed).
    bool Guarda_Vehiculo();

    // Kilometre services (no window needed).
    void Actualiza_Kms_Auto(const QString& m) { aparatos::Actualiza_Kms_Auto(m); }
    void Actualiza_Kilometrajes() { aparatos::Actualiza_Kilometrajes(); }
    long Kms_A_Fecha_Dada(const QString& m, const QString& f) { return aparatos::Kms_A_Fecha_Dada(m, f); }
    QDate Fecha_A_Kms_Dados(long a, long f, long mes) { return aparatos::Fecha_A_Kms_Dados(a, f, mes); }
    void Fuerza_Kms(const QString& m, long k) { aparatos::Fuerza_Kms(m, k); }
    long Devuelve_Kms(const QString& m) { return aparatos::Devuelve_Kms(m); }
    long Devuelve_Kms_Mes(const QString& m) { return aparatos::Devuelve_Kms_Mes(m); }
    QString Devuelve_Tipo_Revision(const QString& m) { return aparatos::Devuelve_Tipo_Revision(m); }

    QComboBox* cmbClientes = nullptr;
    QComboBox* txtmarca = nullptr;
    QComboBox* cmbTRevision = nullptr;
    QLineEdit *txtNSerie = nullptr, *txtTipo = nullptr, *txtModelo = nullptr, *txtMotor = nullptr,
              *txtChasis = nullptr, *txtColor = nullptr, *txtFabricacion = nullptr, *txtMatriculacion = nullptr,
              *txtPotencia = nullptr, *txtKmsReales = nullptr, *txtKmsMes = nullptr, *txtLimiteKms = nullptr,
              *txtLimiteFecha = nullptr, *txtCodRadio = nullptr, *txtCodLLave = nullptr, *txtCodInmov = nullptr,
              *txtFiltro = nullptr, *txtFITV = nullptr;
    QPlainTextEdit* txtOtros = nullptr;
    QLabel *lblRevision = nullptr, *lblRuta = nullptr, *Label5 = nullptr, *Image1 = nullptr;
    QLabel* lblPestana[4] = {};
    QWidget* pctFrame[4] = {};
    QWidget* pctSubFrame[2] = {};
    QWidget* pctFoto = nullptr;
    QPushButton *cmdOk = nullptr, *Command7 = nullptr, *Command1 = nullptr, *Command2 = nullptr,
                *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr, *Command9 = nullptr,
                *Picture1 = nullptr, *Picture6 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Activate() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Rellena_Listas();
    void Elige_Fotografia();
    // Gives the focus to a box, bringing its tab to the front.
    void Enfoca(QWidget* caja);
    // The kilometres of a box as a whole number; false, after the message
    // and with the focus on the box, when they are negative or beyond what
    // the kilometre columns hold.
    bool Kms_De(QLineEdit* caja, const QString& mensaje, long& kms);
    QWidget* SiguienteEnCadena(QWidget* w);
};

GARVENDO_FORM(FrmAparato, frmAparato)
