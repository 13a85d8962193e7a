#pragma once
// The workshop's appointment book ("Agenda"): the appointments of one day
// (morning and afternoon in five-minute rows) or of one week (Monday to
// Sunday in quarter hours), filtered by technician or client; a double click
// opens the appointment drawn in a cell or a new one at its time. Around the
// views: the date with its arrows and picker, the appointment commands, the
// client and vehicle shortcuts, a panel that finds or creates a document of
// any kind for the client of the filter, and whether the agenda opens at
// start. The technician filter, the view, the grids' first rows and that
// choice are kept in frmAgenda.ini.
//
// Also the schema steps of the appointment table in the yearly databases.

#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace db { class Database; }

class FrmAgenda : public ui::Form {
public:
    FrmAgenda();

    // Prepares and shows the window on today (again when it is open).
    void Entrar();
    // Whether the agenda opens at start: frmAgenda.ini missing, or its sixth
    // value 1. Reads only the file.
    static bool Inicia_Agenda();
    // Redraws both views for the date, technician and client of the filter
    // bar. Does nothing while the window is not open or is being prepared.
    void Muestra();

    void Rellena_Tecnicos();
    void Rellena_Clientes();
    void Rellena_Documentos();
    // The clients' list read ahead on a thread of its own (the start begins it
    // as the main window paints, when the agenda opens at start): the next
    // Entrar takes it instead of reading the list again.
    void Adelanta_Clientes();

    // Opens what lies under the current cell of the grid last clicked: the
    // appointment drawn there, or a new one at that time.
    void Abre_Cita();
    // The commands, as their buttons run them.
    void Dar_Cita();
    void Consultar_Cita();
    void Localizar_Documento();
    void Nuevo_Documento();
    // The arrows: one day (day view) or one week (week view) on or back.
    void Mueve_Fecha(int sentido);

    // The grid last clicked (Grid1, Grid2 or Grid3); none until one is.
    ui::Grid* Grid_Activo() const { return Grid_Activo_; }

    // Schema steps over the yearly databases from the oldest year of the
    // unbroken run to twenty years ahead; each yields to the event loop after
    // every file. They run without building the window, any number of times;
    // a call made while one of them is running does nothing.
    void Actualiza_Agenda();                // the table Cita
    void Subsana_Actualizacion_Agenda();    // its reason and note columns
    // The same on one yearly file.
    static void Agenda_Ano(db::Database& base);
    static void Subsana_Agenda_Ano(db::Database& base);

    // Appointment colours (&HBBGGRR), 1 to 3, and the free cell's.
    static constexpr int kColores[4] = {0, 0xFFC0C0, 0x0080FF, 0x80FFFF};
    static constexpr int kLibre = 0xFFFFFF;

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Recorre_Anos(const QStringList& statements);
    bool boActualizando = false;

    // Views.
    void Prepara_Grids();
    void Coloca();
    void Pinta_Cita_Dia(const QString& nombre, const QString& hora, int duracion, long id);
    void Pinta_Cita_Semana(const QString& nombre, const QString& hora, int duracion, long id, int columna);
    void Muestra_Dia_Semana(db::Database& base, const QDate& dia, int columna);
    bool Consulta_Dia(db::Database& base, const QDate& dia, const std::function<void(const QString&, const QString&, int, long)>& pinta);
    bool Fecha(QDate* fecha) const;
    void Elige_Vista(int i);
    void Filtro_Elegido(QComboBox* elegido, QComboBox* otro);
    void Lee_Estado_Agenda();
    void Graba_Estado_Agenda();
    // Fills a filter list with an empty entry then `leidos`, keeping the choice when still there.
    void Rellena_Lista(QComboBox* lista, const QStringList& leidos);
    void Dobleclick_Semana();
    static int Corrector_De(const QString& tipo);
    QString Tipo_Elegido() const;

    bool boPermiteMostrar = false;
    bool boAtiendeFiltros = false;
    int iColor = 1;
    // The week columns' width the names were last cut for (twips).
    int anchoSemana_ = 0;
    QPointer<ui::Grid> Grid_Activo_;

    QPointer<QWidget> Picture1, Picture2, Picture7, Picture8;
    QPointer<QComboBox> cmbCliente, cmbTecnico, cmbVista, cmbDocumento;
    QPointer<QLabel> lblTecnico, lblTruco, Label1, Label3;
    QPointer<QPushButton> Command3, Command4;
    QPointer<QLineEdit> txtFecha;
    QPointer<ui::Grid> Grid1, Grid2, Grid3, Grid4;
    QPointer<QCheckBox> chMostrar;
    // Row of each day-grid time label ("09:05 "), per grid.
    QHash<QString, int> filasManana_, filasTarde_;
};

GARVENDO_FORM(FrmAgenda, frmAgenda)
