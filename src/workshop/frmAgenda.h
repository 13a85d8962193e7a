#pragma once
// The workshop's appointment book ("Agenda"). So far only its schema steps
// on the appointment table of the yearly databases.

#include "platform/ui/Form.h"

namespace db { class Database; }

class FrmAgenda : public ui::Form {
public:
    FrmAgenda();

    // Schema steps over the yearly databases from the oldest year of the
    // unbroken run to twenty years ahead; each yields to the event loop after
    // every file. They run without building the window, any number of times;
    // a call made while one of them is running does nothing.
    void Actualiza_Agenda();                // the table Cita
    void Subsana_Actualizacion_Agenda();    // its reason and note columns
    // The same on one yearly file.
    static void Agenda_Ano(db::Database& base);
    static void Subsana_Agenda_Ano(db::Database& base);

protected:
    void Build(QWidget* top) override;

private:
    void Recorre_Anos(const QStringList& statements);
    bool boActualizando = false;
};

GARVENDO_FORM(FrmAgenda, frmAgenda)
