/*
 * Lists one index per document kind, on the headers or on the article lines, and lets
 * Indices::Crea add the missing ones.
 */
#include "data/IndicesDocumentos.h"

#include "data/Indices.h"
#include "platform/db/Database.h"

namespace Basico {

// The table name is put together from prefix and kind: "Fact" gives GralFact here and DetFact in
// the step below.
void Indices_Numero_Proveedor_Ano(db::Database& base) {
    QList<Indices::Indice> list;
    for (const char* kind : {"Fact", "Alb", "Ticket", "Pres", "Reps", "Compras", "ACompra", "Peds"})
        list << Indices::Indice{QStringLiteral("Gral") + QLatin1String(kind), QStringLiteral("CProv")};
    Indices::Crea(base, list);
}

void Indices_Concepto_Lineas_Ano(db::Database& base) {
    QList<Indices::Indice> list;
    for (const char* kind : {"Fact", "Alb", "Ticket", "Pres", "Reps", "Compras", "ACompra", "Peds"})
        list << Indices::Indice{QStringLiteral("Det") + QLatin1String(kind), QStringLiteral("Concepto")};
    Indices::Crea(base, list);
}

}  // namespace Basico
