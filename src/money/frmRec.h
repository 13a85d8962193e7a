#pragma once
// "Recibos": creates, shows, changes, prints and deletes one receipt at a
// time. A receipt is stored in the yearly database of its issue date; a new
// one takes the next number of the receipt counter.
//
// Other windows open it through its public variables: a new empty receipt
// (Actualiza True, ID_Actual -1, then Show), a new receipt they fill
// (ID_Actual -1 and Muestra first, so a stored receipt shown is never filled
// over; Actualiza False), or a stored receipt (Actualiza True, ID_Actual
// its number, Ano_Actual its year, then Muestra).

#include "data/Recibos.h"
#include "platform/ui/Form.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

class FrmRec : public ui::Form {
public:
    FrmRec();

    // -1 asks for a new receipt; any other value is the number to show.
    long ID_Actual = -1;
    // The year whose database holds the receipt shown.
    long Ano_Actual = 0;
    // True: leaving the number field loads the receipt of that number.
    bool Actualiza = true;

    // The menus' opening: Actualiza True, ID_Actual -1, then shown (an open
    // window comes to the front as it is).
    void Nuevo();
    // Writes a payer's name into the name box of the receipt on screen (the
    // start assistant's party for a new receipt).
    void Pon_Nombre(const QString& nombre);
    // Prepares the window from ID_Actual and Ano_Actual (builds it first
    // when it is not open; an open window changes in place).
    void Muestra();
    // The number offered to a new receipt of the current year.
    long Asigna_Numero();
    // Deletes that receipt from the year Ano_Actual (needs the right to
    // change stored documents).
    void Eliminar(long numero);
    // Prints the receipt shown with its top edge at Act_Y twips, on the
    // current page of the current print job.
    void Imprimir(double Act_Y);
    // The print button: the chosen printer, one receipt, end of the job.
    void Imprime_Uno();
    // Makes the printer chosen in the main window the printer of the next
    // printout (for the receipt windows).
    static void Fija_Impresora();

    // Bank account of a stored receipt, digits only; "" when there is none.
    // A yearly database that cannot be read leaves its error in db::Err.
    QString Devuelve_Cta_Recibo(int iAno, long Numero);
    // Concept of a stored receipt as stored; "" when there is none.
    QString Devuelve_Concepto_Recibo(int iAno, long Numero);

    // The OK command (checks, then the save).
    void Aceptar();
    // The payer's bank data into the account field (run when the payer box
    // is left).
    void Rellena_Datos_Bancarios();

    // True while a stored receipt is shown (the delete button shows).
    bool Guardado() const { return guardado_; }
    bool Impreso() const { return boImpreso; }

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Graba_Recibo();
    long Existe_Recibo(const QString& texto);
    void Rellena_Clientes();
    void Sale_Numero();
    void Paso_Numero(int valor);
    void Borra();
    void Restaura();
    void Pide_Fecha(QLineEdit* caja);
    void Imprime_Recibo(double y, long numero, const QString& localidad, double importe, const QString& expedicion,
                        const QString& vencimiento, const QString& concepto, const QString& cuenta,
                        const QString& pagador);
    void Pon_Botones();

    bool boImpreso = false;
    bool guardado_ = false;     // the receipt shown is stored
    long anoGuardado_ = 0;      // ... in that year under that number
    long numeroGuardado_ = -1;
    bool scrollGuard_ = false;
    bool cerrando_ = false;
    bool grabando_ = false;
    QString numeroAlEntrar_;   // the number field's text when it got the focus
    // A new receipt's number as the window proposed it; while the field
    // shows it untouched, the number is taken from the counter at the save
    // and leaving the field looks nothing up.
    QString numeroPropuesto_;
    bool numeroElegido_ = false;   // typed or stepped by the user
    bool NumeroPropuesto() const;
    // The stored receipt shown, as it was read.
    recibos::Recibo original_;

    QPointer<QLineEdit> txtNumero, txtLocalidad, txtImporte, txtExpedicion, txtVencimiento, txtCuenta, txtFPago;
    QPointer<QPlainTextEdit> txtConcepto;
    QPointer<QComboBox> cmbNombre;
    QPointer<QScrollBar> VScroll1;
    QPointer<QPushButton> Picture6, Picture1, butRestaurar, butEliminar, Command26, cmdOk, Command7;
};

GARVENDO_FORM(FrmRec, frmRec)
