#pragma once
// "Configuración Impresora Ticket": the modal dialog of the ticket settings
// window that chooses the ticket printer (installed, or on a port), its
// initialisation and paper-cut sequences, characters per line, margin,
// blank lines and graphic printing, the cash drawer's port and sequence and
// the customer display. It works on frmConfTicket's public variables: it
// shows them when it loads and writes them back when accepted. It also
// sends texts to the customer display of the default series.

#include "platform/ui/Form.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class FrmConfImpTicket : public ui::Form {
public:
    FrmConfImpTicket();

    // cmdOk, Enter, F6: checks the characters and the margin, writes the
    // values into frmConfTicket and closes.
    void Acepta_Configuracion();
    void Cierra_Sin_Cambios();

    // Sends the text to the customer display of the default series, fitted
    // to its width (blanks before it when Derecha is not 0); Texto becomes
    // the fitted text. Nothing is said when there is no display or it fails.
    void Imprime_Visor(QString& Texto, int Derecha);
    // The characters per line of a series' display (20 unless its setting
    // says); a missing configuration is not created.
    int Caracteres_Visor(const QString& Serie);

    // The preset lists, in their order.
    static QStringList Puertos();
    static QStringList Inicios();
    static QStringList Cortes();
    static QStringList Aperturas();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    QPointer<QRadioButton> Option1, Option2;
    QPointer<QComboBox> cmbPrinter, cmbPuerto, cmbInicio, cmbCorte, cmbApertura, cmbPuertoCajon, cmbVisor;
    QPointer<QLineEdit> txtCaracteres, txtMargen, txtLin, txtCarVisor;
    QPointer<QCheckBox> chGrafica;
    QPointer<QLabel> Label6;
};

GARVENDO_FORM(FrmConfImpTicket, frmConfImpTicket)
