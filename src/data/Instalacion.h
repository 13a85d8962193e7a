#pragma once
// The master database of a new installation. Ventas.mdb is created with the
// base tables that no schema step creates and a stored schema version of 0;
// the upgrade ladder then brings it to the current schema (creating the
// later tables with their first rows and adding the later columns).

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

// Creates Ventas.mdb in the data folder when it is missing; an existing file
// is left untouched. The file is built under a temporary name and renamed
// into place, so a failure never leaves a half-made master database and two
// workstations starting together cannot both write it. True when the data
// folder holds a Ventas.mdb afterwards.
bool Prepara_Ventas();

}  // namespace Instalacion
