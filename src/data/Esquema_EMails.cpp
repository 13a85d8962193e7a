/*
 * Defines the EMails table in stages: a CREATE statement handed over as text, then steps that add
 * the columns about delivery tries and an index on FEnvio.
 */
#include "data/Esquema_EMails.h"

#include "data/Indices.h"
#include "data/Upgrade.h"
#include "platform/db/Database.h"

namespace esquema {

QString Creacion_EMails() {
    return QStringLiteral(
        "CREATE TABLE EMails (ID COUNTER CONSTRAINT ID PRIMARY KEY , Destinatario VARCHAR(100), "
        "Asunto VARCHAR(100), Texto MEMO, Adjunto MEMO, FEnvio VARCHAR(12))");
}

// Each column has a statement of its own and no result is looked at, so a column already there
// does not hold back the rest.
void Estado_Envio_EMails(db::Database& base) {
    for (const char* sql : {"ALTER TABLE EMails ADD COLUMN Intentos LONG", "ALTER TABLE EMails ADD COLUMN Motivo MEMO",
                            "ALTER TABLE EMails ADD COLUMN FIntento VARCHAR(12)",
                            "ALTER TABLE EMails ADD COLUMN Retenido YESNO"})
        upgrade::Run(base, QLatin1String(sql));
}

void Indices_EMails(db::Database& base) {
    // The sender looks for what waits, the history for a period of dates.
    Indices::Crea(base, {Indices::Indice{QStringLiteral("EMails"), QStringLiteral("FEnvio")}});
}

}  // namespace esquema
