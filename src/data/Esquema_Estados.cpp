/*
 * Adds the e-mail and SMS notice columns to Estado, one ALTER each, so a column already there does
 * not hold back the rest.
 */
#include "data/Esquema_Estados.h"

#include "data/Upgrade.h"
#include "platform/db/Database.h"

namespace esquema {

void Amplia_Estados() {
    static const char* const columns[] = {
        "Manda_EMail INT",  "Confirma_EMail INT", "Asunto_EMail VARCHAR(255)", "Plantilla_EMail MEMO",
        "Manda_SMS INT",    "Confirma_SMS INT",   "Plantilla_SMS MEMO",
    };
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    db::Err::Clear();
    for (const char* column : columns)
        upgrade::Run(ventas, QStringLiteral("ALTER TABLE Estado ADD COLUMN ") + QLatin1String(column));
    ventas.Close();
    // The failures expected on a repeated run are not left for the caller.
    db::Err::Clear();
}

}  // namespace esquema
