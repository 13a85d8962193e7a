/*
 * Runs a CREATE TABLE and its seed rows in one transaction and hands the error of a failed step
 * back through db::Err.
 */
#include "data/Siembra.h"

#include "data/Upgrade.h"

namespace upgrade {

bool Crea_Con_Filas(db::Database& base, const QString& crear, const QList<Fila_Semilla>& filas) {
    if (!base.IsOpen()) return false;
    db::Err::Clear();
    if (!base.BeginTrans()) {
        // Without the write lock nothing here can be written.
        NoteFailure(base);
        return false;
    }
    db::Err::Clear();
    const bool created = Run(base, crear);
    bool ok = created;
    for (const Fila_Semilla& f : filas)
        if (ok) ok = Run(base, f.sql, f.valores);
    if (ok && base.CommitTrans()) return true;
    // Read before the rollback, which may change the error state.
    const int number = db::Err::Number();
    const QString description = db::Err::Description();
    if (base.InTransaction()) base.Rollback();
    // Both flags still true means only the commit was refused, which Run never sees.
    if (created && ok) Note(base.Path(), QStringLiteral("está bloqueado por otro puesto o no admite cambios"));
    db::Err::Raise(number, description);
    return false;
}

}  // namespace upgrade
