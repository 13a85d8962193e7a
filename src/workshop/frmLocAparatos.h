#pragma once
// The vehicle locator ("Localización y gestión de vehículos"): finds the
// clients' vehicles of Aparatos.mdb by client, plate, make, model and colour,
// lists, prints and exports them, and acts on the chosen one: open it in the
// vehicle record, create one, delete it, correct its kilometres in the list,
// or hand it to the window that opened the locator as a picker.
//
// Every opener shows it modally. The certificate and appointment pickers set
// iMision ("1", "2") first; closing sets it back to "".

#include "common/Localizador.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace ui { class Grid; }

class FrmLocAparatos : public Localizador {
public:
    FrmLocAparatos();

    // Grid columns beyond the vehicle's own: the row key of Aparatos, hidden,
    // neither printed nor exported.
    static constexpr int kColumnas = 24;
    // The least size (twips): the window takes the main window's width.
    static constexpr int kAncho = 11850;
    static constexpr int kAlto = 5745;
    static constexpr int kColClave = 23;

    // What the opening is for, read by its numeric value: 1 certificate,
    // 2 appointment, anything else the repair order's breakdown sheet (or
    // plain management when no picker was set up).
    QString iMision;

    // The fields of the picker's opener that a pick writes into (text boxes
    // or editable combo boxes). Each opener sets its own once; a field left
    // empty is skipped.
    struct Campos_Vehiculo {
        QPointer<QWidget> Cliente, Matricula, Kms, Marca, Modelo, Motor, Chasis;
    };
    Campos_Vehiculo Destino_Averia;        // plate, kms, make, model, engine, chassis
    Campos_Vehiculo Destino_Cita;          // the same
    Campos_Vehiculo Destino_Certificado;   // client, plate, make, model, chassis

    // Opens the locator to manage vehicles (menu, bar, dispatcher, assistant,
    // agenda, repair history).
    void Gestiona();
    // The client record's "Vehículos": the locator on that client's vehicles.
    void Vehiculos_Cliente(const QString& cliente);
    // Picker set-ups, shown modally; the pick writes into the Destino fields.
    // Certificate: every vehicle, "Aceptar" where "Exportar" stands.
    void Selecciona_Certificado();
    // Repair order ("") or appointment ("2"): that client's vehicles under
    // the message panel, only "Imprimir" and "Aceptar" left.
    void Selecciona_Cliente(const QString& cliente, const QString& mision);

    // The search with the current filters; closes an open kilometre box.
    void Localizar() override;
    void Localizar_Silencioso();
    // The owner of the vehicle with that plate; "" when none.
    QString Devuelve_Cliente_Segun_Serie(const QString& Serie);

    // Actions on the chosen vehicle.
    void Modifica_Vehiculo();
    void Nuevo_Vehiculo();
    void Elimina_Vehiculo();
    void Acepta_Vehiculo();
    void Pasa_Vehiculo_Averia();
    void Pasa_Vehiculo_Cita();
    void Pasa_Vehiculo_Certificado();
    void Imprime_Vehiculos();
    void Exporta_Vehiculos();

    // The kilometre box over the "Kms." cell of the current row.
    void Situa_Caja_Kms(bool copia);
    // Stores what the box holds for the row it was opened over; Enter (0),
    // up arrow (-1) or down arrow (+1) afterwards.
    void Graba_Kms(int mover);
    bool Editando_Kms() const { return boEditaKms; }

    // The numeric value of a typed kilometre text made a whole number (halves
    // to the even neighbour); false when it does not fit 32 bits.
    static bool Kms_Tecleados(const QString& texto, long& kms);

    ui::Grid* Grid = nullptr;
    QComboBox *cmbClientes = nullptr, *txtSerie = nullptr, *txtmarca = nullptr;
    QLineEdit *txtModelo = nullptr, *txtColor = nullptr, *txtKms = nullptr;
    QWidget* Picture1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton *Command1 = nullptr, *butEliminar = nullptr, *Command5 = nullptr, *Command4 = nullptr,
                *Command26 = nullptr, *Command8 = nullptr, *cmdOK = nullptr, *Command3 = nullptr,
                *command2 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Pasa_Vehiculo_A(const Campos_Vehiculo& d);
    void Formatea_Grid();
    // What the longest client name listed takes in its column (twips).
    int Ancho_Nombres() const;
    void Carga_Clientes();
    void Carga_Marcas();
    void Carga_Matriculas();
    void Busca(bool silencioso);
    void Imprime_Filtros();
    void Cierra_Caja_Kms();
    bool Hay_Vehiculo() const;
    // The repair history of the chosen vehicle, in its own window.
    void Historial_Vehiculo();
    bool Permite_Gestion(const QString& accion);

    bool boEditaKms = false;
    int filaKms = -1;       // the row the kilometre box belongs to
    bool moviendoKms = false;
};

GARVENDO_FORM(FrmLocAparatos, frmLocAparatos)
