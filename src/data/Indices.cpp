/*
 * Brings lookup indexes up to date by comparing the wanted ones with those the file already has.
 * Crea reads the index names from the schema, works out through Nombre which are missing, and
 * creates those. Indices_Maestros opens the master files in turn and passes each with its list to
 * Crea. An index is recognised by its name alone, so the name must keep following from the table
 * and the columns.
 */
#include "data/Indices.h"

#include <QFileInfo>

#include "common/Basico.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"

#include <QSet>

namespace Indices {

// "Banco, Fecha" gives "ix_Banco_Fecha"; the blanks around a column are trimmed, so "Banco,Fecha"
// gives the same name. The order of the columns counts. With another naming rule the indexes
// already stored would look missing, and a second set would be created beside them.
QString Nombre(const Indice& i) {
    QString name = QStringLiteral("ix");
    for (const QString& campo : i.campos.split(QLatin1Char(','))) name += QLatin1Char('_') + campo.trimmed();
    return name;
}

int Crea(db::Database& base, const QList<Indice>& list) {
    if (!base.IsOpen()) return 0;
    // The queries below can change the shared error state, so the caller's is kept here and put
    // back at the end.
    const int errNumber = db::Err::Number();
    const QString errText = db::Err::Description();
    // The names the layer stores: "<table>__<index>".
    QSet<QString> present;
    db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    // Both sides are compared in lower case: for Saldo with "Banco, Fecha" the name looked up is
    // "saldo__ix_banco_fecha". The table is part of it because two tables can each have an index
    // on a column of the same name.
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) present.insert(rs.Field(0).toString().toLower());
    rs.Close();
    QList<Indice> missing;
    for (const Indice& i : list)
        if (!present.contains((i.tabla + QStringLiteral("__") + Nombre(i)).toLower())) missing << i;
    int created = 0;
    if (!missing.isEmpty()) {
        // When the caller has a transaction open the indexes join it, and keeping them is then up
        // to the caller's commit; only a transaction begun here is committed or rolled back here.
        const bool own = !base.InTransaction() && base.BeginTrans();
        for (const Indice& i : missing) {
            if (!base.TableExists(i.tabla)) continue;
            // An index needs all its columns: with "Banco, Fecha" on a table without Fecha,
            // nothing is created.
            bool columns = true;
            for (const QString& campo : i.campos.split(QLatin1Char(',')))
                columns = columns && base.FieldExists(i.tabla, campo.trimmed());
            if (!columns) continue;
            // A failed statement is not counted, and the loop goes on to the next index.
            if (base.Execute(QStringLiteral("CREATE INDEX %1 ON [%2] (%3)").arg(Nombre(i), i.tabla, i.campos))) ++created;
        }
        // Without the commit none of the new indexes stays, so the count goes back to 0.
        if (own && !base.CommitTrans()) {
            base.Rollback();
            created = 0;
        }
    }
    // Nothing here is the caller's error.
    if (errNumber != 0) db::Err::Raise(errNumber, errText);
    else db::Err::Clear();
    return created;
}

namespace {

// An empty file is left for the start's check of the databases, which offers
// its copy: opened here it would turn into a sound database without tables.
bool Con_Datos(const QString& path) { return files::Exists(path) && QFileInfo(path).size() > 0; }

}  // namespace

// Each file is handled apart from the others: one that is missing or empty is passed over and the
// next still gets its indexes. Unlike Crea, this clears the error state at the end instead of
// putting the caller's back.
void Indices_Maestros() {
    const QString ventasPath = files::FindExisting(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (Con_Datos(ventasPath)) {
        db::Database ventas = db::Database::Open(ventasPath);
        Crea(ventas, {{QStringLiteral("Clientes"), QStringLiteral("Codigo")},
                      {QStringLiteral("Clientes"), QStringLiteral("Nombre")},
                      {QStringLiteral("Clientes"), QStringLiteral("EMail")},
                      {QStringLiteral("Clientes"), QStringLiteral("CPostal")},
                      {QStringLiteral("Proveedores"), QStringLiteral("Proveedor")},
                      {QStringLiteral("Proveedores"), QStringLiteral("Cif")},
                      {QStringLiteral("Proveedores"), QStringLiteral("EMail")},
                      {QStringLiteral("Arts"), QStringLiteral("CBarras")},
                      {QStringLiteral("Arts"), QStringLiteral("CInt")},
                      {QStringLiteral("Arts"), QStringLiteral("Concepto")},
                      {QStringLiteral("Arts"), QStringLiteral("Referencia")},
                      {QStringLiteral("Vehiculos"), QStringLiteral("ID")},
                      {QStringLiteral("Vehiculos"), QStringLiteral("Referencia")}});
        ventas.Close();
    }
    const QString aparatosPath = files::FindExisting(Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb")));
    if (Con_Datos(aparatosPath)) {
        db::Database aparatos = db::Database::Open(aparatosPath);
        Crea(aparatos, {{QStringLiteral("Aparatos"), QStringLiteral("NSerie")},
                        {QStringLiteral("Aparatos"), QStringLiteral("Cliente")},
                        {QStringLiteral("Aparatos"), QStringLiteral("CodCli")}});
        aparatos.Close();
    }
    // The revisions and plans of a vehicle by its plate, and the details by their header.
    const QString revisionesPath = files::FindExisting(Basico::Ruta_Fichero(QStringLiteral("Revisiones.mdb")));
    if (Con_Datos(revisionesPath)) {
        db::Database revisiones = db::Database::Open(revisionesPath);
        Crea(revisiones, {{QStringLiteral("Revisiones"), QStringLiteral("Matricula")},
                          {QStringLiteral("Revisiones"), QStringLiteral("ID")},
                          {QStringLiteral("Det_Revisiones"), QStringLiteral("ID")},
                          {QStringLiteral("Personalizacion"), QStringLiteral("Matricula")},
                          {QStringLiteral("Personalizacion"), QStringLiteral("ID")},
                          {QStringLiteral("Det_Personalizacion"), QStringLiteral("ID")},
                          {QStringLiteral("Plantillas"), QStringLiteral("Nombre")},
                          {QStringLiteral("Plantillas"), QStringLiteral("ID")},
                          {QStringLiteral("Det_Plantillas"), QStringLiteral("ID")}});
        revisiones.Close();
    }
    db::Err::Clear();
}

}  // namespace Indices
