#pragma once
// The used-vehicle record ("Vehículos"): one row of Vehiculos with its
// extras, its photo path, its sale state and its technical codes, on four
// tabs. Most fields are bound to their columns (usedvehicles/binding).

#include "platform/ui/Form.h"

#include <QPointer>
#include <QStringList>
#include <functional>

class QEvent;
class QObject;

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
    // The amounts linked to the amount box that has the focus, worked out as
    // leaving it works them out, and the box's own amount shown with the
    // currency's decimals: a save or a printout pressed in that box takes
    // the figures the screen then shows, never those of the last box left.
    void Completa_Importes();
    void Elimina_Vehiculo();
    void Nuevo_Vehiculo();
    void Muestra_Pestana(int n);

    // Lists of the record, refilled each time it is entered.
    void Rellena_Clientes();
    void Rellena_Proveedores();
    void Rellena_Vendedores();

    // A field gets the focus: whole text selected, pale yellow.
    void Recibe_Enfoque(QWidget* control);
    // A field loses it: quotation marks replaced, white again.
    void Pierde_Enfoque(QWidget* control);

    // Photo area: browse one photo forward (+1) or back (-1); the chooser;
    // opening the photo on show with the desktop's viewer.
    void Pasa_Fotografia(int paso);
    void Elige_Fotografia();
    void Abre_Fotografia();
    int Cuenta_Fotografias(const QString& referencia);

    // Buttons beside the party combos (Command4, Command5, Command6,
    // Command7) and "Nuevo propietario" (Command3).
    void Localiza_Parte(const QString& boton);
    void Nuevo_Propietario();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    // Lists, parties and amounts.
    void Rellena_Listas();
    void Rellena_Marcas();
    void Rellena_Modelos();
    void Comprueba_Propietario();
    void Calcula_Compra_Desde_Base();
    void Calcula_Compra_Desde_Total();
    void Calcula_Venta_Desde_Base();
    void Calcula_Venta_Desde_Total();
    void Calcula_Venta_Desde_Precio();
    // Controls of the photo area, the extras and the party buttons; the
    // focus, Enter chains and tab order of the fields.
    void Construye_Complementos(QWidget* top);
    void Prepara_Teclado(QWidget* top);
    bool Evento_Campo(QObject* watched, QEvent* event);
    void Trabajo_Salida(QWidget* campo);
    // One of the boxes that hold an amount.
    static bool Es_Importe(const QWidget* campo);
    void Ir_A(QWidget* campo);

    void Muestra_Vehiculo();
    void Enfoca_Pestana(int n);
    qint64 id_ = -1;
    // The field lit by its arrival, until it leaves.
    QPointer<QWidget> lit_;
};

GARVENDO_FORM(FrmVehiculos, frmVehiculos)
