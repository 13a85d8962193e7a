/*
 * Keeps the SQL of the appointments table Cita and runs it statement by statement on the yearly
 * file passed in.
 */
#include "data/Esquema_Agenda.h"

#include "data/Upgrade.h"
#include "platform/db/Database.h"

namespace esquema {

const QStringList& Creacion_Cita() {
    static const QStringList sql = {QStringLiteral(
        "CREATE TABLE Cita (ID LONG, NSerie VARCHAR(50), Tipo VARCHAR(50), Marca VARCHAR(50), "
        "Modelo VARCHAR(50), Chasis VARCHAR(50), Color VARCHAR(20), Motivo MEMO, "
        "Nombre VARCHAR(150), CIF VARCHAR(50), Direccion VARCHAR(150), Poblacion VARCHAR(50), "
        "Provincia VARCHAR(50), CPostal VARCHAR(10), "
        "Telefono VARCHAR(50), EMail VARCHAR(50), Tecnico VARCHAR(100), Fecha VARCHAR(8), "
        "Hora VARCHAR(4), Duracion LONG)")};
    return sql;
}

const QStringList& Columnas_Cita() {
    // A table from Creacion_Cita has Motivo but not Nota: there the first statement fails and the
    // second adds the missing column.
    static const QStringList sql = {QStringLiteral("ALTER TABLE Cita ADD COLUMN Motivo MEMO"),
                                    QStringLiteral("ALTER TABLE Cita ADD COLUMN Nota MEMO")};
    return sql;
}


void Agenda_Ano(db::Database& base) {
    for (const QString& sql : Creacion_Cita()) upgrade::Run(base, sql);
}

void Subsana_Agenda_Ano(db::Database& base) {
    // The result of Run is ignored, so a refused column does not stop the next.
    for (const QString& sql : Columnas_Cita()) upgrade::Run(base, sql);
}

}  // namespace esquema
