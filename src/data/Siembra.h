#pragma once
// A table created together with its first rows: one write transaction runs
// the CREATE TABLE and, only when that created the table, the seed rows. A
// failure (or the program killed halfway) undoes the creation too, so the
// next run creates and seeds the table again; a table that exists already
// is left as it is, rows included.

#include "platform/db/Database.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace upgrade {

struct Fila_Semilla {
    QString sql;          // an INSERT (or any statement that fills the new table)
    QVariantList valores; // its bound values
};

// True when the table was created and seeded now. Statements go through
// upgrade::Run, so a locked or unreadable file is noted for the ladder.
bool Crea_Con_Filas(db::Database& base, const QString& crear, const QList<Fila_Semilla>& filas);

}  // namespace upgrade
