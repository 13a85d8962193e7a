/*
 * Lists the indexes of two yearly steps and leaves the checks and the creation to Indices::Crea.
 */
#include "data/IndicesCaja.h"

#include "data/Indices.h"

namespace Basico {

// With Banco first, the Saldo index serves a search by account, or by account and day, but hardly
// one by day alone.
void Indices_Caja_Ano(db::Database& base) {
    const QList<Indices::Indice> list = {
        Indices::Indice{QStringLiteral("Movimientos"), QStringLiteral("Fecha")},
        Indices::Indice{QStringLiteral("Saldo"), QStringLiteral("Banco, Fecha")},
    };
    Indices::Crea(base, list);
}

void Indices_Cita_Ano(db::Database& base) {
    const QList<Indices::Indice> list = {
        Indices::Indice{QStringLiteral("Cita"), QStringLiteral("ID")},
        Indices::Indice{QStringLiteral("Cita"), QStringLiteral("Fecha")},
    };
    Indices::Crea(base, list);
}

}  // namespace Basico
