#include "data/Instalacion.h"

#include "common/Basico.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace Instalacion {

namespace {

void RemoveScratch(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Builds the base tables and the version row in a new file at `path`.
bool Build(const QString& path) {
    db::Database base = db::Database::Create(path);
    if (!base.IsOpen()) return false;
    bool ok = base.BeginTrans();
    for (const Tabla_Base& t : Tablas_Ventas()) {
        if (!ok) break;
        ok = base.Execute(t.crear);
    }
    // Version 0: the ladder runs every step, from the first.
    ok = ok && base.Execute(QStringLiteral("INSERT INTO Actualizacion(Version) VALUES (0)"));
    if (ok)
        ok = base.CommitTrans();
    else if (base.InTransaction())
        base.Rollback();
    base.Close();
    return ok;
}

}  // namespace

bool Prepara_Ventas() {
    const QString target = Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb"));
    if (files::Exists(target)) return true;

    // Built beside the target under a name of its own, then renamed into
    // place; the rename does not replace a file another workstation made meanwhile.
    const QString scratch = target + QStringLiteral(".") +
                            QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
    const bool built = Build(scratch);
    const bool placed = built && QFile::rename(scratch, target);
    if (!placed) RemoveScratch(scratch);
    if (!files::Exists(target)) return false;   // the recorded error says why
    db::Err::Clear();
    return true;
}

}  // namespace Instalacion
