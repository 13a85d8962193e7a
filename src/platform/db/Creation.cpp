/*
 * Builds a new SQLite database under a temporary name beside its target, lets the caller's
 * function fill it in a single transaction, and gives it its real name once it is committed and
 * closed. A failed attempt takes its own scratch file and journal with it. A separate sweep clears
 * a folder of what killed programs left there, finding the files by name and probing each database
 * for a lock before deleting it. The two halves depend on the name: the one CreateComplete
 * composes must match ScratchPattern.
 */
#include "platform/db/Creation.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace db {

namespace {

const QRegularExpression& ScratchPattern() {
    // A database made under a scratch name ("Ventas.mdb.<id>.tmp"), a rolling
    // copy made beside the old ones ("Ventas.001.<id>.nueva") and the copy's
    // own scratch inside it ("Ventas.001.<id>.nueva.<id>.tmp").
    static const QRegularExpression re(QStringLiteral("^.+\\.[0-9a-f]{12}\\.(tmp|nueva)(-journal)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

void RemoveWithJournal(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Whether another program holds the scratch database open in a transaction
// (it is being filled): the exclusive lock cannot be had at once then.
bool BeingFilled(const QString& path) {
    sqlite3* h = nullptr;
    // Without SQLITE_OPEN_CREATE, a file that vanished since the folder was listed is not made
    // anew by this probe.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(h);
        return false;   // not even a database to open: nobody is filling it
    }
    sqlite3_busy_timeout(h, 0);
    const int rc = sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    // The low byte holds the primary code, so extended forms count too: 517 & 0xff is 5,
    // SQLITE_BUSY.
    const bool busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
    if (rc == SQLITE_OK) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(h);
    return busy;
}

}  // namespace

bool IsScratchName(const QString& fileName) {
    return ScratchPattern().match(fileName).hasMatch();
}

bool CreateComplete(const QString& path, const std::function<bool(Database&)>& fill) {
    if (path.isEmpty()) {
        Err::Raise(errCannotOpen, QStringLiteral("No se ha indicado el nombre de la base de datos."));
        return false;
    }
    if (RefuseUnavailable(path)) return false;
    if (QFileInfo::exists(path)) {
        Err::Raise(errDatabaseExists, QStringLiteral("La base de datos '%1' ya existe.").arg(path));
        return false;
    }
    // Twelve hex digits, as many as ScratchPattern asks for; with another length
    // RemoveStaleScratch would not recognise the file.
    const QString scratch = path + QLatin1Char('.') +
                            QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
    bool ok = false;
    {
        Database base = Database::Create(scratch);
        if (!base.IsOpen()) {
            const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
            if (QFileInfo(folder).isDir())
                Err::Raise(errCannotOpen, QStringLiteral("No se puede crear la base de datos '%1': la carpeta %2 "
                                                         "no admite escritura.")
                                              .arg(QFileInfo(path).fileName(), folder));
            RemoveWithJournal(scratch);
            return false;
        }
        ok = base.BeginTrans();
        if (ok) ok = fill(base);
        if (ok) {
            ok = base.CommitTrans();
        } else if (base.InTransaction()) {
            // The error is copied before Rollback and raised again after it, so the caller still
            // learns why the fill failed.
            const int number = Err::Number();
            const QString description = Err::Description();
            base.Rollback();
            if (number != errNone) Err::Raise(number, description);
        }
        base.Close();
    }
    // QFile::rename refuses an existing target, so a file placed there since the check at the top
    // survives and becomes errDatabaseExists.
    if (ok && !QFile::rename(scratch, path)) {
        ok = false;
        if (QFileInfo::exists(path))
            Err::Raise(errDatabaseExists, QStringLiteral("La base de datos '%1' ya existe.").arg(path));
        else
            Err::Raise(errCannotOpen, QStringLiteral("No se puede dar su nombre a la base de datos '%1'.").arg(path));
    }
    if (!ok) {
        // A fill that returned false without recording an error still gives the caller one.
        if (Err::Number() == errNone)
            Err::Raise(errExecute, QStringLiteral("No se pudo completar la base de datos '%1'.").arg(path));
        RemoveWithJournal(scratch);
    }
    return ok;
}

int RemoveStaleScratch(const QString& folder) {
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) return 0;
    int removed = 0;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        // Journals wait for the second pass: one may belong to a database that is still being
        // filled.
        if (!IsScratchName(name) || name.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive)) continue;
        const QString path = dir.filePath(name);
        if (BeingFilled(path)) continue;
        if (QFile::remove(path)) ++removed;
        if (QFile::remove(path + QStringLiteral("-journal"))) ++removed;
    }
    // Journals whose scratch database is gone.
    for (const QString& name : names) {
        if (!IsScratchName(name) || !name.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive)) continue;
        const QString path = dir.filePath(name);
        // Cutting the 8 characters of "-journal" gives the database's name; while that file exists
        // its journal stays.
        if (!QFileInfo::exists(path.left(path.size() - int(strlen("-journal")))) && QFile::remove(path)) ++removed;
    }
    return removed;
}

}  // namespace db
