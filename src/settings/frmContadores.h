#pragma once
// Document counters: the last number used per counter key and series (table
// Contadores of Ventas.mdb), the services that read and store them, and the
// counters window ("Contadores") that edits the counters of a series.

#include "platform/ui/Form.h"

#include <QString>
#include <QVariant>
#include <QVector>

class QComboBox;
class QLabel;
class QLineEdit;

class FrmContadores : public ui::Form {
public:
    FrmContadores();

    // The last number used for a counter key and series (Recibos and Vales
    // by key alone). A missing row is added with 0. It waits for another
    // workstation's lock as writes do; when the counter still cannot be
    // read it says so and returns -1 with *ok false: the caller stops
    // (never 0, which would restart the numbering at 1).
    // A number that is stored goes through numeracion::Toma_Numero instead.
    int Devuelve_Ultimo(const QString& Nombre_Form, const QString& Serie, bool* ok = nullptr);

    // Stores Valor as the last number used, whatever the stored value was;
    // adds the row when it is missing. Vales, Recibos and Movs are found and
    // updated by key alone. A failure is reported; returns false then.
    bool Actualiza_Contador(qint64 Valor, const QString& Nombre_Form, const QString& Serie);

    // Takes the next number of a counter and stores it as the last one, in
    // one write transaction (numeracion::Toma_Numero), for a caller that
    // stores its record on its own afterwards. A failure is said in a
    // message; returns 0 then and the caller stops.
    qint64 Toma_Numero(const QString& Nombre_Form, const QString& Serie);

    // Fills the counters Clientes, Arts and Proveedores (series "") that are
    // still 0 from the highest numeric codes of their tables.
    void Actualiza_Nuevos();

    // ---- the counters window ----
    // Fills the series list (the default series selected) and shows its counters.
    void Rellena_Series();
    // Shows the counters of the selected series, adding the missing rows with 0.
    void Muestra_Contadores();
    // Stores the boxes the user changed into their existing rows and closes
    // the window. A changed box that is not a whole number is refused with a
    // message and nothing is stored; returns false then, or when the
    // counters could not be stored. A counter changed here that another
    // workstation moved since it was shown stores nothing: the user is told
    // and the counters are shown again as they are now.
    bool Graba_Contadores();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    struct Box {
        QString key;
        QString control;
        QString caption;   // as the user reads it in messages
        QLineEdit* edit = nullptr;
        // As the window was filled: the text shown and the stored value
        // read (leidoOk false when it could not be read).
        QString mostrado;
        QVariant leido;
        bool leidoOk = false;
    };
    Box* BoxOf(const QString& key);
    void SiguienteCaja(QWidget* from);

    QVector<Box> boxes_;
    bool modificado_ = false;
    bool rellenando_ = false;
    QComboBox* cmbSerie = nullptr;
    QLabel* Label8 = nullptr;
};

GARVENDO_FORM(FrmContadores, frmContadores)
