#include "platform/db/Maintenance.h"

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/SqlFunctions.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUuid>
#include <cstdio>
#include <mutex>
#include <set>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace db {

namespace {

// One raw connection, closed when it goes out of scope.
class RawHandle {
public:
    ~RawHandle() { Close(); }
    int Open(const QString& path, int flags) {
        Close();
        int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(h_, 1);
            sqlite3_busy_timeout(h_, Database::BusyTimeout());
            // The collation and functions that indexes and checks may name.
            rc = functions::Register(h_);
        }
        return rc;
    }
    void Close() {
        if (h_) sqlite3_close_v2(h_);
        h_ = nullptr;
    }
    sqlite3* get() const { return h_; }
    // Runs a statement to its end; the first row's first column goes to `first`.
    int Run(const char* sql, QByteArray* first = nullptr) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(h_, sql, -1, &st, nullptr);
        bool firstRow = true;
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW && firstRow && first) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                *first = text ? QByteArray(text) : QByteArray();
            }
            if (rc == SQLITE_ROW) firstRow = false;
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

private:
    sqlite3* h_ = nullptr;
};

bool IsBusyCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

QString BackupScratchBeside(const QString& target) {
    return target + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
}

void RemoveBackupScratch(const QString& scratch) {
    QFile::remove(scratch);
    QFile::remove(scratch + QStringLiteral("-journal"));
}

}  // namespace

// ---------------------------------------------------------------------------
// Damaged files met while reading

namespace {

thread_local int t_quietDamage = 0;

struct DamageState {
    std::mutex mutex;
    std::function<void(const QString&)> reporter;
    std::set<QString> reported;   // by DamageKey
};

DamageState& Damage() {
    static auto* state = new DamageState;   // kept to the end: workers may still report
    return *state;
}

// Files are found whatever the case of their names: one key per file.
QString DamageKey(const QString& path) {
    return QFileInfo(path).absoluteFilePath().toCaseFolded();
}

bool DamageAlreadyReported(const QString& path) {
    DamageState& d = Damage();
    const std::lock_guard<std::mutex> lock(d.mutex);
    return d.reported.count(DamageKey(path)) > 0;
}

}  // namespace

QuietDamage::QuietDamage() { ++t_quietDamage; }
QuietDamage::~QuietDamage() { --t_quietDamage; }

bool DamageReportsQuiet() { return t_quietDamage > 0; }

void SetDamageReporter(std::function<void(const QString& path)> reporter) {
    DamageState& d = Damage();
    const std::lock_guard<std::mutex> lock(d.mutex);
    d.reporter = std::move(reporter);
}

void NoteDamageReported(const QString& path) {
    if (path.isEmpty()) return;
    DamageState& d = Damage();
    const std::lock_guard<std::mutex> lock(d.mutex);
    d.reported.insert(DamageKey(path));
}

void ForgetDamaged(const QString& path) {
    if (path.isEmpty()) return;
    DamageState& d = Damage();
    const std::lock_guard<std::mutex> lock(d.mutex);
    d.reported.erase(DamageKey(path));
}

void ReportDamage(const QStringList& files, const std::function<bool(int index)>& damaged) {
    if (t_quietDamage > 0 || files.isEmpty()) return;
    DamageState& d = Damage();
    {
        const std::lock_guard<std::mutex> lock(d.mutex);
        if (!d.reporter) return;
    }
    QString file = files.first();
    if (files.size() > 1) {
        // The engine does not say which of the joined files it met: the
        // first one that fails a check. One named already is taken to be
        // the one met again; none failing names none.
        const QuietDamage quiet;
        file.clear();
        for (int i = 0; i < files.size() && file.isEmpty(); ++i)
            if (DamageAlreadyReported(files.at(i)) || damaged(i)) file = files.at(i);
        if (file.isEmpty()) return;
    }
    std::function<void(const QString&)> reporter;
    {
        const std::lock_guard<std::mutex> lock(d.mutex);
        if (!d.reported.insert(DamageKey(file)).second) return;
        reporter = d.reporter;
    }
    if (reporter) reporter(QFileInfo(file).absoluteFilePath());
}

// ---------------------------------------------------------------------------

bool ReplaceFile(const QString& source, const QString& target) {
    // A connection kept open on the old file would keep it, or block the rename.
    Database::ReleaseIdle(target);
#ifdef Q_OS_WIN
    const bool ok = MoveFileExW(reinterpret_cast<const wchar_t*>(source.utf16()),
                                reinterpret_cast<const wchar_t*>(target.utf16()),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    const bool ok = std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
#endif
    if (!ok)
        Err::Raise(errCannotOpen, QStringLiteral("No se puede reemplazar el archivo '%1'; puede estar en uso.").arg(target));
    return ok;
}

namespace {

// The checks shared by the quick look and the whole-file check.
Health MaintenanceCheckFile(const QString& path, const QString& probeTable, bool everyPage) {
    const QuietDamage quiet;   // the caller says what it found
    const QFileInfo fi(path);
    if (!fi.exists() || fi.isDir()) {
        Err::Raise(errFileNotFound, QStringLiteral("No se encuentra el archivo '%1'.").arg(path));
        return Health::Damaged;
    }
    // Nothing creates an empty database file: one is what a failed write left.
    if (fi.size() == 0) {
        Err::Raise(errNotDatabase, QStringLiteral("El archivo '%1' está vacío: no es una base de datos.").arg(path));
        return Health::Damaged;
    }
    // A file cut short keeps a sound first page: only its size tells. A hot
    // journal beside it may give its pages back, so the engine decides then.
    const QFileInfo journal(path + QStringLiteral("-journal"));
    if (!(journal.exists() && journal.size() > 0)) {
        const FileHeader header = ReadFileHeader(path);
        if (header.database && !header.consistent) {
            Err::Raise(errDamaged, QStringLiteral("La base de datos '%1' está dañada (archivo incompleto).").arg(path));
            return Health::Damaged;
        }
    }
    RawHandle h;
    int rc = h.Open(path, SQLITE_OPEN_READWRITE);
    if ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_PERM)
        rc = h.Open(path, SQLITE_OPEN_READONLY);   // a read-only file can still be checked
    if (rc == SQLITE_OK) rc = h.Run("SELECT count(*) FROM sqlite_master");
    QByteArray verdict = "ok";
    if (rc == SQLITE_OK && everyPage) rc = h.Run("PRAGMA quick_check", &verdict);
    if (rc == SQLITE_OK && verdict != "ok") {
        Err::Raise(errDamaged, QStringLiteral("La base de datos '%1' está dañada (%2).")
                                   .arg(path, QString::fromUtf8(verdict)));
        return Health::Damaged;
    }
    if (rc == SQLITE_OK && !probeTable.isEmpty()) {
        const QByteArray sql = "SELECT * FROM \"" + probeTable.toUtf8().replace('"', "\"\"") + "\" LIMIT 1";
        rc = h.Run(sql.constData());
    }
    if (rc == SQLITE_OK) return Health::Sound;
    RaiseSqlite(h.get(), rc);
    if (IsBusyCode(rc)) return Health::Busy;
    Err::Raise(Err::Number(), Err::Description() + QStringLiteral(" (%1)").arg(path));
    return Health::Damaged;
}

quint32 MaintenanceBigEndian32(const unsigned char* p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

}  // namespace

FileHeader ReadFileHeader(const QString& path) {
    FileHeader out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    out.fileSize = f.size();
    const QByteArray bytes = f.read(100);
    if (bytes.size() < 100 || !bytes.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return out;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const int raw = (b[16] << 8) | b[17];
    out.pageSize = raw == 1 ? 65536 : raw;
    if (out.pageSize < 512 || (out.pageSize & (out.pageSize - 1)) != 0) return out;
    out.database = true;
    out.changeCounter = MaintenanceBigEndian32(b + 24);
    // The size in pages is valid when written by the same change as the counter.
    if (MaintenanceBigEndian32(b + 92) == out.changeCounter) out.pages = MaintenanceBigEndian32(b + 28);
    out.consistent = out.fileSize >= qint64(out.pages) * out.pageSize;
    return out;
}

Health CheckDatabase(const QString& path, const QString& probeTable) {
    return MaintenanceCheckFile(path, probeTable, true);
}

Health OpensCleanly(const QString& path, const QString& probeTable) {
    return MaintenanceCheckFile(path, probeTable, false);
}

bool BackupDatabase(const QString& source, const QString& target) {
    const QuietDamage quiet;
    if (!QFileInfo(source).isFile()) {
        Err::Raise(errFileNotFound, QStringLiteral("No se encuentra el archivo '%1'.").arg(source));
        return false;
    }
    const QString scratch = BackupScratchBeside(target);
    bool ok = false;
    {
        RawHandle src, dst;
        int rc = src.Open(source, SQLITE_OPEN_READWRITE);
        if ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_PERM)
            rc = src.Open(source, SQLITE_OPEN_READONLY);
        if (rc != SQLITE_OK) {
            RaiseSqlite(src.get(), rc);
        } else if ((rc = dst.Open(scratch, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) != SQLITE_OK) {
            RaiseSqlite(dst.get(), rc);
        } else if (sqlite3_backup* b = sqlite3_backup_init(dst.get(), "main", src.get(), "main")) {
            // One step: the source's read lock is held for the whole copy,
            // so the copy is one consistent state of the file.
            rc = sqlite3_backup_step(b, -1);
            const int finish = sqlite3_backup_finish(b);
            if (rc == SQLITE_DONE && finish == SQLITE_OK) ok = true;
            else RaiseSqlite(src.get(), rc == SQLITE_DONE ? finish : rc);
        } else {
            RaiseSqlite(dst.get(), sqlite3_errcode(dst.get()));
        }
    }
    if (ok) ok = ReplaceFile(scratch, target);
    if (!ok) RemoveBackupScratch(scratch);
    QFile::remove(scratch + QStringLiteral("-journal"));
    return ok;
}

bool RestoreDatabase(const QString& source, const QString& target) {
    // A journal of the damaged file would be played back onto the copy.
    const QString journal = target + QStringLiteral("-journal");
    if (QFileInfo::exists(journal) && !QFile::remove(journal)) {
        Err::Raise(errCannotOpen, QStringLiteral("No se puede quitar el diario de '%1'; puede estar en uso.").arg(target));
        return false;
    }
    return BackupDatabase(source, target);
}

bool CompactInPlace(const QString& path) {
    const QuietDamage quiet;
    const QFileInfo fi(path);
    if (!fi.isFile()) {
        Err::Raise(errFileNotFound, QStringLiteral("No se encuentra el archivo '%1'.").arg(path));
        return false;
    }
    if (fi.size() == 0) {
        Err::Raise(errNotDatabase, QStringLiteral("El archivo '%1' está vacío: no es una base de datos.").arg(path));
        return false;
    }
    if (RefuseUnavailable(path)) return false;
    RawHandle h;
    int rc = h.Open(path, SQLITE_OPEN_READWRITE);
    if (rc == SQLITE_OK) rc = h.Run("SELECT count(*) FROM sqlite_master");
    // VACUUM rewrites the file through the rollback journal: a kill midway
    // leaves the old content, which the next open restores.
    if (rc == SQLITE_OK) rc = h.Run("VACUUM");
    if (rc == SQLITE_OK) return true;
    RaiseSqlite(h.get(), rc);
    return false;
}

}  // namespace db
