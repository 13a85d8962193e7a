#include "utilities/CopiaCarpeta.h"

#include "platform/files/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace copsec {

namespace {

bool CopiaCabe1252(const QString& texto) { return files::FromCp1252(files::ToCp1252(texto)) == texto; }

QString CopiaLimpia(const QString& carpeta) { return QDir::cleanPath(QDir(carpeta).absolutePath()); }

bool CopiaDentroDe(const QString& ruta, const QString& carpeta) {
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    if (ruta.compare(carpeta, cs) == 0) return true;
    const QString base = carpeta.endsWith(u'/') ? carpeta : carpeta + u'/';
    return ruta.startsWith(base, cs);
}

bool CopiaEsBase(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

bool CopiaSeSalta(const QString& nombre) {
    return nombre.endsWith(QLatin1String(kTemporal)) || nombre.endsWith(QLatin1String("-journal")) ||
           nombre.endsWith(QLatin1String("-wal")) || nombre.endsWith(QLatin1String("-shm"));
}

// Opens the source database for reading; read-write first, so that a
// transaction cut short on it is rolled back before it is read.
sqlite3* CopiaAbreOrigen(const QString& origen) {
    sqlite3* src = nullptr;
    if (sqlite3_open_v2(origen.toUtf8().constData(), &src, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) return src;
    sqlite3_close(src);
    src = nullptr;
    if (sqlite3_open_v2(origen.toUtf8().constData(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) return src;
    sqlite3_close(src);
    return nullptr;
}

// A consistent copy of a database through the engine. `ocupada` tells a
// database that another program kept locked from one that is no database.
bool CopiaBase(const QString& origen, const QString& temporal, bool& ocupada) {
    ocupada = false;
    sqlite3* src = CopiaAbreOrigen(origen);
    if (!src) return false;
    sqlite3_busy_timeout(src, 15000);
    sqlite3* dst = nullptr;
    int rc = sqlite3_open_v2(temporal.toUtf8().constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool ok = false;
    if (rc == SQLITE_OK) {
        if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main")) {
            rc = sqlite3_backup_step(b, -1);
            // A lock held past the wait: try a few more times.
            for (int intento = 0; (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && intento < 20; ++intento) {
                sqlite3_sleep(500);
                rc = sqlite3_backup_step(b, -1);
            }
            ocupada = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
            ok = rc == SQLITE_DONE;
            if (sqlite3_backup_finish(b) != SQLITE_OK) ok = false;
        }
    }
    sqlite3_close(dst);
    sqlite3_close(src);
    return ok;
}

enum class CopiaSobre { Hecha, Ocupada, NoSirve };

// A database that exists at the destination is replaced through the engine,
// inside one of its transactions: a workstation that has it open waits for
// the lock and then reads the restored content, and a copy cut short is
// rolled back, never left half-written. NoSirve when either side is no
// sound database: the caller then writes the file whole instead.
CopiaSobre CopiaSobreBase(const QString& origen, const QString& destino) {
    sqlite3* src = CopiaAbreOrigen(origen);
    if (!src) return CopiaSobre::NoSirve;
    sqlite3* dst = nullptr;
    CopiaSobre r = CopiaSobre::NoSirve;
    if (sqlite3_open_v2(destino.toUtf8().constData(), &dst, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(src, 15000);
        sqlite3_busy_timeout(dst, 15000);
        auto ocupada = [](int rc) { return rc == SQLITE_BUSY || rc == SQLITE_LOCKED; };
        // The destination must be a readable database to be written through.
        if (sqlite3_exec(dst, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
            if (ocupada(sqlite3_errcode(dst))) r = CopiaSobre::Ocupada;
        } else if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main")) {
            int rc = sqlite3_backup_step(b, -1);
            for (int intento = 0; ocupada(rc) && intento < 20; ++intento) {
                sqlite3_sleep(500);
                rc = sqlite3_backup_step(b, -1);
            }
            const bool fin = sqlite3_backup_finish(b) == SQLITE_OK;
            if (rc == SQLITE_DONE && fin) r = CopiaSobre::Hecha;
            else if (ocupada(rc)) r = CopiaSobre::Ocupada;
        }
    }
    sqlite3_close(dst);
    sqlite3_close(src);
    return r;
}

bool CopiaBytes(const QString& origen, const QString& temporal) {
    QFile in(origen);
    QFile out(temporal);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray bloque;
    while (!(bloque = in.read(1 << 20)).isEmpty())
        if (out.write(bloque) != bloque.size()) return false;
    if (in.error() != QFile::NoError) return false;
    return out.flush();
}

bool CopiaFichero(const QString& origen, const QString& destino) {
    const QString temporal =
        destino + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid()) + QLatin1String(kTemporal);
    QFile::remove(temporal);
    bool ok = false;
    const bool base = CopiaEsBase(origen);
    if (base && CopiaEsBase(destino)) {
        const CopiaSobre r = CopiaSobreBase(origen, destino);
        if (r == CopiaSobre::Hecha) return true;
        // Busy on another workstation: left as it was.
        if (r == CopiaSobre::Ocupada) return false;
    }
    if (base) {
        bool ocupada = false;
        ok = CopiaBase(origen, temporal, ocupada);
        // A file that only looks like a database is copied as it is.
        if (!ok && !ocupada) ok = CopiaBytes(origen, temporal);
    } else {
        ok = CopiaBytes(origen, temporal);
    }
    if (ok) {
        const QFileInfo info(origen);
        QFile::setPermissions(temporal, info.permissions());
        QFile t(temporal);
        if (t.open(QIODevice::ReadWrite)) t.setFileTime(info.lastModified(), QFileDevice::FileModificationTime);
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(temporal.toStdU16String()),
                                std::filesystem::path(destino.toStdU16String()), ec);
        ok = !ec;
    }
    if (!ok) QFile::remove(temporal);
    return ok;
}

}  // namespace

bool Escribe_Instrucciones(const QString& fichero, const QString& origen, const QString& destino) {
    if (!CopiaCabe1252(origen) || !CopiaCabe1252(destino)) return false;
    return files::WriteLines(fichero, {origen, destino});
}

bool Lee_Instrucciones(const QString& fichero, QString& origen, QString& destino) {
    QStringList lineas;
    if (!files::ReadLines(fichero, lineas) || lineas.size() < 2) return false;
    origen = lineas.at(0).trimmed();
    destino = lineas.at(1).trimmed();
    return !origen.isEmpty() && !destino.isEmpty();
}

Resultado Copia_Arbol(const QString& origenDado, const QString& destinoDado) {
    Resultado r;
    QString o = origenDado, d = destinoDado;
    o.replace(u'\\', u'/');
    d.replace(u'\\', u'/');
    const QString origen = CopiaLimpia(o);
    const QString destino = CopiaLimpia(d);
    if (!QFileInfo(origen).isDir()) {
        r.error = QStringLiteral("No existe la carpeta de origen: ") + QDir::toNativeSeparators(origen);
        return r;
    }
    if (QFileInfo(origen) == QFileInfo(destino)) {
        r.error = QStringLiteral("El origen y el destino de la copia son la misma carpeta: ") +
                  QDir::toNativeSeparators(destino);
        return r;
    }
    if (!QDir().mkpath(destino)) {
        r.error = QStringLiteral("No se puede crear la carpeta de destino: ") + QDir::toNativeSeparators(destino);
        return r;
    }
    const bool destinoDentro = CopiaDentroDe(destino, origen);

    // The list is taken whole before anything is written.
    QStringList relativos;
    QDirIterator it(origen, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir raiz(origen);
    while (it.hasNext()) {
        const QString path = it.next();
        if (destinoDentro && CopiaDentroDe(path, destino)) continue;
        if (CopiaSeSalta(it.fileName())) continue;
        relativos << raiz.relativeFilePath(path);
    }

    const QDir salida(destino);
    for (const QString& rel : relativos) {
        const QString desde = raiz.filePath(rel);
        const QString hasta = salida.filePath(rel);
        if (!QDir().mkpath(QFileInfo(hasta).absolutePath()) || !CopiaFichero(desde, hasta))
            r.fallidos << rel;
        else
            ++r.copiados;
    }
    r.ok = r.fallidos.isEmpty();
    return r;
}

}  // namespace copsec
