#include "data/ComprobacionBases.h"

#include "platform/db/Database.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace comprobacion {

bool Sin_Cambios_Desde_Copia(const QString& base, const QString& copia) {
    const QFileInfo b(base), c(copia);
    if (!b.isFile() || !c.isFile() || b.size() != c.size() || b.size() == 0) return false;
    if (b.lastModified() != c.lastModified()) return false;
    const QFileInfo journal(base + QStringLiteral("-journal"));
    if (journal.exists() && journal.size() > 0) return false;
    const db::FileHeader header = db::ReadFileHeader(base);
    return header.database && header.consistent;
}

db::Health Salud(const QString& ruta, bool todasLasPaginas) {
    db::Err::Clear();
    const QString nombre = QFileInfo(ruta).fileName();
    const QString probe = nombre.toUpper().contains(QStringLiteral("VENTAS")) ? QStringLiteral("Arts") : QString();
    return todasLasPaginas ? db::CheckDatabase(ruta, probe) : db::OpensCleanly(ruta, probe);
}

namespace {

// A whole copy of `origen` under a temporary name beside `destino`, carrying
// `hora`, read back page by page; empty when it could not be made or is not
// sound, and then `como` says why.
QString CopiaTemporalBase(const QString& origen, const QString& destino, const QDateTime& hora,
                          Rotacion* como = nullptr) {
    const QString hecha = destino + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(12) +
                          QStringLiteral(".nueva");
    auto falla = [&](Rotacion por) {
        QFile::remove(hecha);
        QFile::remove(hecha + QStringLiteral("-journal"));
        db::Err::Clear();
        if (como) *como = por;
        return QString();
    };
    if (!db::BackupDatabase(origen, hecha)) {
        const int n = db::Err::Number();
        if (n == db::errDamaged || n == db::errNotDatabase) return falla(Rotacion::Danada);
        return falla(n == db::errLocked ? Rotacion::Ocupada : Rotacion::Fallida);
    }
    // The copy holds the database's pages as they are: a page damaged in
    // the database is damaged in the copy, and the check of the copy reads
    // exactly what would be kept.
    switch (db::CheckDatabase(hecha)) {
    case db::Health::Sound: break;
    case db::Health::Busy: return falla(Rotacion::Fallida);
    case db::Health::Damaged: return falla(Rotacion::Danada);
    }
    QFile copia(hecha);
    if (copia.open(QIODevice::ReadWrite)) {
        copia.setFileTime(hora, QFileDevice::FileModificationTime);
        copia.close();
    }
    return hecha;
}

// `origen` copied whole to `destino` (replaced when there), carrying `hora`.
bool CopiaEnteraBase(const QString& origen, const QString& destino, const QDateTime& hora) {
    const QString hecha = CopiaTemporalBase(origen, destino, hora);
    if (hecha.isEmpty()) return false;
    const bool ok = db::ReplaceFile(hecha, destino);
    if (!ok) QFile::remove(hecha);
    db::Err::Clear();
    return ok;
}

}  // namespace

Rotacion Rota_Copias(const QString& base, const QString& nueva, const QString& antigua) {
    // Read before the copy: a write made meanwhile leaves the database newer
    // than this time, so the next start copies it again.
    const QDateTime hora = QFileInfo(base).lastModified();
    Rotacion como = Rotacion::Fallida;
    const QString hecha = CopiaTemporalBase(base, nueva, hora, &como);
    if (hecha.isEmpty()) return como;
    if (QFileInfo::exists(nueva)) db::ReplaceFile(nueva, antigua);
    const bool hechaOk = db::ReplaceFile(hecha, nueva);
    if (!hechaOk) QFile::remove(hecha);
    db::Err::Clear();
    if (hechaOk && !QFileInfo::exists(antigua)) CopiaEnteraBase(nueva, antigua, hora);
    return hechaOk ? Rotacion::Hecha : Rotacion::Fallida;
}

bool Completa_Copias(const QString& base, const QString& nueva, const QString& antigua) {
    if (QFileInfo::exists(antigua) || !QFileInfo::exists(nueva)) return true;
    return CopiaEnteraBase(nueva, antigua, QFileInfo(base).lastModified());
}

}  // namespace comprobacion
