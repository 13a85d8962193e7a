#pragma once
// The master database of a new installation. Ventas.mdb is created with the
// base tables that no schema step creates and a stored schema version of 0;
// the upgrade ladder then brings it to the current schema (creating the
// later tables with their first rows and adding the later columns).
//
// A master database that holds none of its base tables (a file of zero
// bytes, a file cut short while it was made by an earlier version, a file
// that is no database) is damaged: it is never upgraded nor stamped with a
// version. Where a rolling copy of it exists the start-up checks offer to
// restore it; otherwise the installation sets the damaged file aside and
// builds the master database again.

#include <QList>
#include <QString>

namespace Instalacion {

struct Tabla_Base {
    QString tabla;   // table name
    QString crear;   // its CREATE TABLE statement (Access SQL)
};

// The base tables of the installed Ventas.mdb, in creation order
// (the schema version table Actualizacion last).
const QList<Tabla_Base>& Tablas_Ventas();

// What a master database file is like.
enum class Estado {
    Falta,      // there is no such file
    Correcta,   // a database with (some of) its base tables
    Ocupada,    // locked by another workstation just now: busy, not damaged
    Ilegible,   // cannot be opened (permissions ...); not known to be damaged
    Danada,     // zero bytes, no database, or none of its base tables
};
Estado Examina(const QString& path);

// The newest rolling copy of a database that exists ("Ventas.001", else
// "Ventas.002"); "" when there is none.
QString Copia_Rodante(const QString& path);

// Makes sure the data folder holds a usable Ventas.mdb, at start:
// - missing: built under a temporary name and renamed into place, so a
//   failure never leaves a half-made master database and two workstations
//   starting together cannot both write it;
// - damaged without a rolling copy: set aside (a file of zero bytes is
//   removed) and built again, saying so;
// - damaged with a rolling copy: left for the start-up checks' restore.
// An existing sound file is left untouched. Every problem is named once per
// start (a folder that cannot be written as such). True when the data
// folder holds a usable Ventas.mdb afterwards.
bool Prepara_Ventas();

// Removes, at start, the scratch files of database creations that were cut
// short (the program killed halfway) in the data folder and the program
// folder. Returns how many files went.
int Limpia_Temporales();

// Whether the upgrade ladder may work on Ventas.mdb now: false for a missing
// or damaged master database (named in a message, once per start); true for
// a sound one and for one that is only busy (the ladder's own checks report
// that).
bool Ventas_Utilizable();

// Forgets which problems were already named (a new start; tests).
void Olvida_Avisos();

}  // namespace Instalacion
