#pragma once
// "Selección de impresiones": which prints of a repair order to make (the
// order itself and the workshop, vehicle and client copies of its drop-off
// receipt) and the client's answer to the quote question, starting from the
// choice last accepted (ConfSelImpReps.ini in the data folder).

#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;

class FrmSelImp : public ui::Form {
public:
    FrmSelImp();

    // Shows the choice modally. Accepted: the four boxes and the answer
    // ("Sí", "No", or "" with no receipt copy ticked). Closed without
    // accepting: four false and the answer last accepted.
    void Devuelve_Impresiones(bool& boFormulario, bool& boRTaller, bool& boRVehiculo, bool& boRCliente,
                              QString& Renuncia);

    // OK (the button, Enter, F6): refused while a receipt copy is ticked and
    // the quote question has no answer.
    void Acepta_Seleccion();

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Graba_Seleccion();

    bool Impresiones[4] = {false, false, false, false};
    bool boCancelado = true;
    QString Respuesta_Renuncia;
    QPointer<QCheckBox> chImp[4];
    QPointer<QComboBox> cmbRenuncia;
};

GARVENDO_FORM(FrmSelImp, frmSelImp)
