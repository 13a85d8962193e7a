#pragma once
// Whole-file care of the database files: telling a sound file from a busy or
// a damaged one, consistent copies while other workstations write, and
// compaction in place.
//
// Like the rest of the layer, nothing here throws; failures are recorded in
// db::Err.

#include <QString>
#include <QtGlobal>

#include <functional>

namespace db {

enum class Health {
    Sound,    // opens, is a database and passes the quick check
    Busy,     // another workstation holds it locked: not damaged, just not readable now
    Damaged,  // does not open, is not a database (an empty file included) or fails the check
};

// Opens the file (a crash's hot journal is rolled back as any open does) and
// runs SQLite's quick check, which reads the whole file once. With
// `probeTable`, that table must also be readable.
Health CheckDatabase(const QString& path, const QString& probeTable = QString());

// What a database file's first hundred bytes say, read straight from the
// file (no lock, no open): whether it is an SQLite 3 file, its page size,
// its change counter and, when the header holds a valid one, its size in
// pages. `consistent` is false when the header is not a database's or the
// file is shorter than the pages the header names (cut short).
struct FileHeader {
    bool database = false;
    bool consistent = false;
    int pageSize = 0;
    quint32 changeCounter = 0;
    quint32 pages = 0;   // 0 when the header holds no valid size
    qint64 fileSize = 0;
};
FileHeader ReadFileHeader(const QString& path);

// Whether the file opens cleanly: a consistent header, the engine opens it
// (rolling back a crash's hot journal as any open does), its schema reads
// and, with `probeTable`, that table can be read. No pass over every page:
// the cost does not grow with the file.
Health OpensCleanly(const QString& path, const QString& probeTable = QString());

// Copies a database with SQLite's backup into a new file beside `target`
// and renames it into place over any older `target`, so the copy is
// consistent even while other workstations write, and a failure leaves the
// old target as it was. The source is only read.
bool BackupDatabase(const QString& source, const QString& target);

// Puts `source` (a copy) in place of `target`: copied whole under a new name,
// then renamed over `target`; a journal left beside `target` by its damaged
// state is removed first, so it can never be rolled back onto the copy.
bool RestoreDatabase(const QString& source, const QString& target);

// Rebuilds the file in place (VACUUM) under the engine's exclusive lock: a
// write of another workstation is waited for (busy timeout), never lost. A
// file that stays in use elsewhere is left as it was and false is returned,
// as for any other failure.
bool CompactInPlace(const QString& path);

// A read that meets a damaged page, or a file that is no database, names
// the file to the reporter the program installs, once per file while the
// program runs (the reporter may be called on any thread). The checks and
// copies of this file report nothing: their callers say what they found.
void SetDamageReporter(std::function<void(const QString& path)> reporter);
// The file is known to be damaged (the caller told the user already) or it
// was restored: it is reported again only after ForgetDamaged.
void NoteDamageReported(const QString& path);
void ForgetDamaged(const QString& path);
// Called by the layer where an engine call failed as damaged or no
// database: `files` are the files the connection had open, the first its
// own. Checks each of several to name the damaged one.
void ReportDamage(const QStringList& files, const std::function<bool(int index)>& damaged);

// While one lives on a thread, nothing met on it is reported (the checks
// above, and callers that say themselves what they found).
class QuietDamage {
public:
    QuietDamage();
    ~QuietDamage();
    QuietDamage(const QuietDamage&) = delete;
    QuietDamage& operator=(const QuietDamage&) = delete;
};

// Replaces `target` by `source` with one rename (a file of `target` is
// replaced as a whole or not at all).
bool ReplaceFile(const QString& source, const QString& target);

}  // namespace db
