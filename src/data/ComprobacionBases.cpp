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

db::Health Salud(const QString& ruta) {
    db::Err::Clear();
    const QString nombre = QFileInfo(ruta).fileName();
    const QString probe = nombre.toUpper().contains(QStringLiteral("VENTAS")) ? QStringLiteral("Arts") : QString();
    return db::OpensCleanly(ruta, probe);
}

namespace {

// A whole copy of `origen` under a temporary name beside `destino`, carrying
// `hora`; empty when it could not be made.
QString CopiaTemporalBase(const QString& origen, const QString& destino, const QDateTime& hora) {
    const QString hecha = destino + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(12) +
                          QStringLiteral(".nueva");
    if (!db::BackupDatabase(origen, hecha)) {
        QFile::remove(hecha);
        db::Err::Clear();
        return QString();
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

bool Rota_Copias(const QString& base, const QString& nueva, const QString& antigua) {
    // Read before the copy: a write made meanwhile leaves the database newer
    // than this time, so the next start copies it again.
    const QDateTime hora = QFileInfo(base).lastModified();
    const QString hecha = CopiaTemporalBase(base, nueva, hora);
    if (hecha.isEmpty()) return false;
    if (QFileInfo::exists(nueva)) db::ReplaceFile(nueva, antigua);
    const bool hechaOk = db::ReplaceFile(hecha, nueva);
    if (!hechaOk) QFile::remove(hecha);
    db::Err::Clear();
    if (hechaOk && !QFileInfo::exists(antigua)) CopiaEnteraBase(nueva, antigua, hora);
    return hechaOk;
}

bool Completa_Copias(const QString& base, const QString& nueva, const QString& antigua) {
    if (QFileInfo::exists(antigua) || !QFileInfo::exists(nueva)) return true;
    return CopiaEnteraBase(nueva, antigua, QFileInfo(base).lastModified());
}

}  // namespace comprobacion
