#pragma once
// Lookup indexes kept on the tables that grow with the years. Each is
// created only when missing, so a file that has them pays one look at its
// schema; a table or a column that a file lacks is skipped.

#include <QList>
#include <QString>

namespace db { class Database; }

namespace Indices {

struct Indice {
    QString tabla;
    QString campos;  // "Numero, Serie"
};

// The name the index of `campos` gets on its table ("ix_Numero_Serie").
QString Nombre(const Indice& i);

// Creates the missing indexes of `list` on `base`, all in one transaction
// (none when the file is busy: the next pass creates them). Returns how
// many were created.
int Crea(db::Database& base, const QList<Indice>& list);

// The client, article and vehicle lookups of Ventas.mdb and Aparatos.mdb and
// the revision lookups of Revisiones.mdb (by plate and by ID),
// created at start when missing.
void Indices_Maestros();

}  // namespace Indices
