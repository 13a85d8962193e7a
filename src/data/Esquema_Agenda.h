#pragma once
// Schema steps of the appointments (Cita) of the yearly databases.

#include <QStringList>

namespace db { class Database; }

namespace esquema {

// The statements that create the appointments table.
const QStringList& Creacion_Cita();
// The statements that add the reason and the note to an older table.
const QStringList& Columnas_Cita();
// Each on one yearly file.
void Agenda_Ano(db::Database& base);
void Subsana_Agenda_Ano(db::Database& base);

}  // namespace esquema
