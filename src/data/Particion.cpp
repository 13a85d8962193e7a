/*
 * Cuts a data-folder file into numbered volumes and joins them again. Divide_Fichero reads the
 * source in order and has ParWriteVolume store each piece; Une_Fichero appends the pieces to a
 * temporary file and swaps it in at the end. Both rely on the names from Nombre_Volumen and must
 * be given the same tamano, since the volumes do not record it. Reasons for failure go to the
 * optional error text through ParSetError.
 */
#include "data/Particion.h"
#include "platform/files/FileError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "common/Basico.h"
#include "platform/db/Database.h"

namespace Particion {

namespace {

void ParSetError(QString* error, const QString& text) {
    if (error) *error = text;
}

// Writes one volume whole, under a temporary name first.
bool ParWriteVolume(long n, const QByteArray& bytes, QString* error) {
    // An empty volume works as well: writing 0 bytes returns 0, which equals the size, and commit
    // leaves an empty file.
    QSaveFile out(Basico::Ruta_Fichero(Nombre_Volumen(n)));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        ParSetError(error, QStringLiteral("No se pudo escribir el volumen %1: %2").arg(Nombre_Volumen(n), files::DescribeError(out)));
        return false;
    }
    return true;
}

}  // namespace

QString Nombre_Volumen(long n) { return QString::number(n) + QStringLiteral(".par"); }

long Divide_Fichero(const QString& fichero, long tamano, QString* error) {
    if (tamano <= 0) {
        ParSetError(error, QStringLiteral("Tamaño de volumen no válido."));
        return 0;
    }
    QFile in(Basico::Ruta_Fichero(fichero));
    if (!QFileInfo(in.fileName()).isFile() || !in.open(QIODevice::ReadOnly)) {
        ParSetError(error, QStringLiteral("No se puede leer el fichero %1: %2").arg(fichero, files::DescribeError(in)));
        return 0;
    }
    const qint64 size = in.size();
    // With tamano 1000000, a file of 2500000 bytes has 2 full volumes and a third of 500000; one
    // of 2000000 bytes has 2 full volumes and an empty third.
    const long full = static_cast<long>(size / tamano);
    for (long n = 1; n <= full + 1; ++n) {
        const qint64 want = n <= full ? tamano : size % tamano;
        const QByteArray bytes = in.read(want);
        if (bytes.size() != want) {
            ParSetError(error, QStringLiteral("No se puede leer el fichero %1: %2").arg(fichero, files::DescribeError(in)));
            return 0;
        }
        // Volumes written before a failure stay on disk; only the returned 0 tells that the set is
        // incomplete.
        if (!ParWriteVolume(n, bytes, error)) return 0;
    }
    return full + 1;
}

bool Une_Fichero(const QString& fichero, long partes, long tamano, QString* error) {
    if (partes < 1) {
        ParSetError(error, QStringLiteral("No hay volúmenes que unir."));
        return false;
    }
    const QString target = Basico::Ruta_Fichero(fichero);
    QSaveFile out(target);
    // With the fallback off, open() fails where no temporary file can be made, instead of writing
    // straight over the old file.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        ParSetError(error, QStringLiteral("No se puede crear el fichero %1: %2").arg(fichero, files::DescribeError(out)));
        return false;
    }
    for (long n = 1; n <= partes; ++n) {
        QFile volume(Basico::Ruta_Fichero(Nombre_Volumen(n)));
        if (!QFileInfo(volume.fileName()).isFile() || !volume.open(QIODevice::ReadOnly)) {
            ParSetError(error, QStringLiteral("No se puede leer el volumen %1.").arg(Nombre_Volumen(n)));
            out.cancelWriting();
            return false;
        }
        // Every volume but the last is taken at its full size.
        const QByteArray bytes = n < partes ? volume.read(tamano) : volume.readAll();
        // A short volume in the middle would shift the bytes after it, so it is refused: volume 2
        // of 3 with 999999 bytes fails for a tamano of 1000000. The last volume may have any
        // length.
        if ((n < partes && bytes.size() != tamano) || out.write(bytes) != bytes.size()) {
            ParSetError(error, n < partes && bytes.size() != tamano
                                ? QStringLiteral("El volumen %1 está incompleto.").arg(Nombre_Volumen(n))
                                : QStringLiteral("No se puede escribir el fichero %1: %2").arg(fichero, files::DescribeError(out)));
            // Drops the part joined so far; the target keeps its old bytes.
            out.cancelWriting();
            return false;
        }
    }
    // A database is replaced only while nobody writes to it: its write lock
    // is held across the replacement (a locked database is busy, and stays).
    db::Database base;
    if (QFileInfo(target).isFile() && fichero.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) {
        db::Err::Clear();
        base = db::Database::Open(target);
        // BeginTrans takes the write lock. Only errLocked refuses the replacement; when the old
        // file cannot be opened, or fails in another way, the joined file still takes its place.
        if (base.IsOpen() && !base.BeginTrans()) {
            // The error number has to be read before Clear wipes it.
            const bool locked = db::Err::Number() == db::errLocked;
            base.Close();
            db::Err::Clear();
            if (locked) {
                ParSetError(error, QStringLiteral("La base de datos %1 está en uso en otro puesto; inténtelo más tarde.").arg(fichero));
                out.cancelWriting();
                return false;
            }
        }
        db::Err::Clear();
    }
    const bool done = out.commit();
    if (base.IsOpen()) {
        // The transaction changed nothing and served only as a lock, so it is rolled back, and
        // only after the commit has been tried.
        base.Rollback();
        base.Close();
        db::Err::Clear();
    }
    if (!done) {
        ParSetError(error, QStringLiteral("No se puede escribir el fichero %1: %2").arg(fichero, files::DescribeError(out)));
        return false;
    }
    return true;
}

}  // namespace Particion
