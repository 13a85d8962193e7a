#pragma once
// The start-up look at one database of the data folder and its two rolling
// safety copies. A file that has not changed since its newer copy was made
// costs a header read; one that changed is opened (header and schema) and,
// when it opens cleanly, copied, and the copy checked page by page before
// it takes the place of a copy: a file damaged inside never replaces a
// sound copy.

#include "platform/db/Maintenance.h"

#include <QString>

namespace comprobacion {

// True when the database is as it was when `copia` (its newer copy) was
// made: the copy is there with the same size and the same modification
// time (a copy takes the time of the database it was made from), and the
// database's header is whole with no crash journal beside it.
bool Sin_Cambios_Desde_Copia(const QString& base, const QString& copia);

// Whether the file opens cleanly (see db::OpensCleanly), and with
// `todasLasPaginas` also passes the quick check, which reads every page;
// the master database and its copies must also let their article table be
// read.
db::Health Salud(const QString& ruta, bool todasLasPaginas = false);

// What became of a rotation.
enum class Rotacion {
    Hecha,     // the copies hold the database now
    Fallida,   // no copy could be made (disk full, a copy in use): the old ones stay
    Ocupada,   // another workstation held the database: the old ones stay
    Danada,    // the database read damaged: the old copies stay, untouched
};

// The newer copy becomes the older one and the database becomes the newer
// copy, which keeps the database's modification time from before the copy.
// The new copy is made whole beside the old ones first, under a name of its
// own, so two workstations starting together never take each other's
// half-made copy; a failure leaves the old copies as they were.
// A first start (or one cut short) leaves the older copy missing: it is
// then made from the database as well. Every copy is checked whole (every
// page read) before it is put in place.
Rotacion Rota_Copias(const QString& base, const QString& nueva, const QString& antigua);

// The copies that a database unchanged since its newer copy lacks: the older
// one is made from the newer, whole under a name of its own and then put in
// place, with the time of the database it holds.
bool Completa_Copias(const QString& base, const QString& nueva, const QString& antigua);

}  // namespace comprobacion
