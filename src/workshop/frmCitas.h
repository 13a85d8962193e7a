#pragma once
// The window of one workshop appointment ("Gestión de Citas"): date, start,
// duration and end in five-minute lists kept in step, technician, client,
// vehicle and reason; the check against the technician's other appointments
// of the day; storing into the yearly database of the date, deleting, and
// handing client and vehicle to a new repair order. Leaving the plate, client
// name or phone fields fills the rest from the vehicle and client files.

#include "platform/ui/Form.h"

#include <QString>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
class QDate;

class FrmCitas : public ui::Form {
public:
    FrmCitas();

    // A stored appointment (its ID in the yearly file of Ano_Entrada) or a
    // new one (ID -1). With the refresh flag a save redraws the agenda.
    void Entrar(long ID_Entrada, int Ano_Entrada, bool boRefrescaAgendaEntrada);
    void Entrar2(long ID_Entrada, int Ano_Entrada, const QString& Nombre, const QString& Telefono,
                 const QString& EMail, bool boRefrescaAgendaEntrada);
    void Entrar3(long ID_Entrada, int Ano_Entrada, const QString& Fecha, const QString& Doctor,
                 bool boRefrescaAgendaEntrada);
    // As Entrar, then the date, technician, client and start time given.
    void Entrar4(long ID_Entrada, int Ano_Entrada, const QString& Fecha, const QString& Tecnico,
                 const QString& Cliente, const QString& Hora, bool boRefrescaAgendaEntrada);

    void Muestra();
    void Rellena_Tecnicos();
    void Rellena_Clientes();
    void Rellena_Marcas();
    void Rellena_Matriculas();

    // Duration list texts and minutes.
    static QString Formatea_Duracion(int minutos);
    static long Desformatea_Duracion(const QString& texto);

    // The commands, as the buttons and keys run them.
    void Graba_Cita();
    void Elimina_Cita();
    void Pasar_A_Reparacion();
    void Selecciona_Pestana(int i);

    long ID_Cita = -1;
    int Ano_Cita = 0;

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Muestra_Pagina(int i);
    void Eventos(QWidget* campo, std::function<void()> entra, std::function<void()> sale,
                 std::function<void()> enter);
    void Abre(long id, int ano, bool refresca);
    void Rellena_Horas();
    void Calcula_Hora_Fin();
    void Calcula_Hora_Inicio();
    void Calcula_Duracion();
    bool Comprueba_Solape();
    bool Valida_Cita();
    void Limpia_Cita();
    void Copia_Gemelo(QWidget* desde);
    void Rellena_Datos_Vehiculo();
    void Rellena_Datos_Cliente(QComboBox* campo);
    void Rellena_Vehiculo_Cliente();
    void Elige_Vehiculo_Cliente();
    void Busca_Cliente_Telefono();
    bool Fecha_Valida(QDate* fecha) const;

    bool boRefrescaAgenda = false;
    bool boRecalcula = false;
    QString Cliente_Al_Entrar;

    QLineEdit* txtFecha = nullptr;
    QComboBox* cmbHoraIni = nullptr;
    QComboBox* cmbDuracion = nullptr;
    QComboBox* cmbHoraFin = nullptr;
    QComboBox* cmbTecnico = nullptr;
    QPushButton* Pestana[3] = {nullptr, nullptr, nullptr};
    QStackedWidget* Picture1 = nullptr;
    QComboBox* cmbMatriculaB = nullptr;
    QComboBox* cmbClientesB = nullptr;
    QLineEdit* txtTelefonoB = nullptr;
    QLineEdit* txtMotivo = nullptr;
    QComboBox* cmbMatricula = nullptr;
    QComboBox* cmbMarca = nullptr;
    QLineEdit* txtModelo = nullptr;
    QLineEdit* txtTipo = nullptr;
    QLineEdit* txtMotor = nullptr;
    QLineEdit* txtChasis = nullptr;
    QLineEdit* txtColor = nullptr;
    QComboBox* cmbClientes = nullptr;
    QLineEdit* txtNif = nullptr;
    QLineEdit* txtCalle = nullptr;
    QLineEdit* txtPoblacion = nullptr;
    QLineEdit* txtProvincia = nullptr;
    QLineEdit* txtCPostal = nullptr;
    QLineEdit* txtTfno = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
};

GARVENDO_FORM(FrmCitas, frmCitas)
