#pragma once
// The used-vehicle record ("Vehículos"): one row of Vehiculos with its
// extras, its photo path, its sale state and its technical codes, on four
// tabs. Most fields are bound to their columns (usedvehicles/binding).

#include "platform/ui/Form.h"

#include <QStringList>

class FrmVehiculos : public ui::Form {
public:
    FrmVehiculos();

    // Creates Vehiculos (adding only the columns it lacks), Extras_Pred,
    // Extras and the name lists Tipo, Estado, Carroceria, Cilindrada,
    // Potencia and Combustible; what exists keeps its data. Runs without
    // building the window; any number of times.
    void Crea_Tabla_Vehiculos();

    // Shows the photo whose path is the caption of lblRuta, fitted into its
    // frame keeping its proportions; an empty path (or no picture there)
    // hides it. The record's txtReferencia holds the vehicle's key for its photos.
    void Dibuja_Imagen();

    // Registers the bindings of the record's fields to their columns (once
    // per run; a second call replaces the first).
    void Inicializa_Controles();

    // Opens the record on the vehicle with that ID, or on a new one (-1).
    void Entrar(qint64 ID_Entrada);

    // True when a vehicle has that code.
    bool Existe_Codigo_En_Vehiculos(const QString& codigo);

    // Shows the extras being edited in lstExtras.
    void Rellena_Extras();

    // The vehicle shown: its ID, -1 for a new one.
    qint64 ID_Vehiculo() const { return id_; }
    // The extras of the vehicle being edited, in list order.
    QStringList Extras_Vehiculo;

    // The record's commands, as its buttons run them.
    void Graba_Vehiculo();
    void Elimina_Vehiculo();
    void Nuevo_Vehiculo();
    void Muestra_Pestana(int n);

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Muestra_Vehiculo();
    void Enfoca_Pestana(int n);
    qint64 id_ = -1;
};

GARVENDO_FORM(FrmVehiculos, frmVehiculos)
