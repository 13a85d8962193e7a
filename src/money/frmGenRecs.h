#pragma once
// "Generación de Recibos": turns the receipts listed in the receipt locator
// into a bank remittance. Proposes the ordering party and the next
// remittance number (Ordenante.ini), checks its values and every listed
// receipt (the problems go to "Errores"), stores the ordering party and the
// number, and writes the banks' direct-debit file where the user says.

#include "money/Remesa.h"
#include "platform/ui/Form.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmGenRecs : public ui::Form {
public:
    FrmGenRecs();

    // The last remittance number stored in Ordenante.ini (0 when none).
    qint64 Ultima_Remesa = 0;

    // OK: the checks, the receipts' error list, then the ordering party
    // stored and the file written.
    void Genera_Remesa();
    bool Comprueba_Datos();
    bool Comprueba_Errores();
    void Graba_Ordenante();
    void Lee_Ordenante();
    // Asks the path and writes the file; false when the user gave up or the
    // file could not be written (said).
    bool Genera_Fichero_Adeudos();
    // The amount of a stored receipt; 0 when there is none.
    double Importe_Total(int iAno, long iID);

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    // One listed receipt with what the file needs of it.
    struct Linea {
        QString numero, pagador, fecha;
        int ano = 0;
        bool guardado = false;
        bool conImporte = false;
        double importe = 0;
        QString cuenta, concepto, nif;
    };
    QList<Linea> Lee_Recibos();
    void Rellena_Impresoras();

    bool generando_ = false;
    bool fallo_ = false;       // the last file could not be written
    QList<Linea> lineas_;
    QPointer<QLineEdit> txtNombre, txtCif, txtCta, txtNumero, txtFechaEmision, txtFechaVenc;
    QPointer<QComboBox> cmbFormato, cmbImpresora;
    QPointer<QCheckBox> chNoCobrados, chMarcar, chMismoBanco;
    QPointer<QLabel> lblEntidad;
    QPointer<QPushButton> cmdOK, Command7, Picture1, Picture2;
};

GARVENDO_FORM(FrmGenRecs, frmGenRecs)
