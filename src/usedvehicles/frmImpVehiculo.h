#pragma once
// The data sheet of a used vehicle ("Impresión vehículo"): prints the items
// ticked of the vehicle shown in the used-vehicle record (its photo, data
// rows and extras) as they stand on screen. The ticks are kept in
// ConfImpVehi.ini at each print and read back at each opening.

#include "platform/ui/Form.h"

#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

class FrmImpVehiculo : public ui::Form {
public:
    FrmImpVehiculo();

    static constexpr int kCaracteristicas = 17;
    static const QString kFichero;   // "ConfImpVehi.ini"

    // Loads the ticks, centres the window and shows it.
    void Entrar();
    // The ticks from the file (every box ticked when there is none).
    void Lee_Caracteristicas();
    // The 17 lines of the file from the boxes; false (said in a message)
    // when it could not be written.
    bool Graba_Caracteristicas();
    // The print button: saves the ticks, chooses the printer, prints the
    // sheet and closes the window.
    void Imprime();

    // What a control of the used-vehicle record shows ("" when the record
    // is not open): text boxes and combo boxes by name.
    static QString Dato_Registro(const QString& control);

    QCheckBox* chCaracteristica[kCaracteristicas] = {};
    QPushButton* Command26 = nullptr;
    QPushButton* Command7 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Imprime_Ficha();
    void Imprime_Extras();
    bool Marcada(int i) const;
};

GARVENDO_FORM(FrmImpVehiculo, frmImpVehiculo)
