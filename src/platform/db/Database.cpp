/*
 * Opens SQLite files behind a shared DatabaseImpl, runs Access-style SQL on them and reads the
 * results back as recordsets, row callbacks or single values. Reads that take SQL follow one path:
 * sql::Translate gives a plan, its attachments are attached, a statement is prepared, bound and
 * stepped, and then it is released before the attachments are detached. Failures do not throw:
 * they are recorded in the thread's Err state and signalled by false, an invalid value or an empty
 * object. Transactions nest through a depth counter, and a process-wide register of damaged files
 * is consulted before a file is opened or created.
 */
#include "platform/db/Database.h"
#include "platform/db/Maintenance.h"

#include "platform/db/AccessText.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlFunctions.h"
#include "platform/db/SqlTranslator.h"
#include "platform/files/Paths.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <limits>
#include <mutex>
#include <set>

namespace db {

// ---------------------------------------------------------------------------
// Databases left damaged

namespace {
// Guards both sets below. Their accessors hand out plain references without locking, so whoever
// calls them has to hold this mutex for as long as it uses the set.
std::mutex g_unavailableMutex;
std::set<QString>& UnavailableSet() {
    static std::set<QString> s;
    return s;
}
// Those of them with no sound safety copy to restore them from.
std::set<QString>& WithoutCopySet() {
    static std::set<QString> s;
    return s;
}
// Files are found whatever the case of their names: one key per file.
QString UnavailableKey(const QString& path) {
    // The path is made absolute before folding, so a relative name and the full name of one file
    // give the same key while the current directory stays the same.
    return QFileInfo(path).absoluteFilePath().toCaseFolded();
}
}  // namespace

// Keeps the second set a subset of the first: a path enters it only when it is marked unavailable
// without a copy. Marking the file available again, or unavailable with a copy, takes it out, so a
// repeated call with other arguments corrects the earlier state.
void SetUnavailable(const QString& path, bool unavailable, bool withCopy) {
    if (path.isEmpty()) return;
    {
        std::lock_guard<std::mutex> lock(g_unavailableMutex);
        if (unavailable) UnavailableSet().insert(UnavailableKey(path));
        else UnavailableSet().erase(UnavailableKey(path));
        if (unavailable && !withCopy) WithoutCopySet().insert(UnavailableKey(path));
        else WithoutCopySet().erase(UnavailableKey(path));
    }
    // Runs after the block above has released the mutex, which is not recursive: anything reached
    // from here may call IsUnavailable without deadlocking.
    if (unavailable) Database::ReleaseIdle(path);
}

bool IsUnavailable(const QString& path) {
    if (path.isEmpty()) return false;
    std::lock_guard<std::mutex> lock(g_unavailableMutex);
    // With nothing registered, which spares the work of building a key, the answer is immediate.
    if (UnavailableSet().empty()) return false;
    return UnavailableSet().count(UnavailableKey(path)) > 0;
}

bool UnavailableWithoutCopy(const QString& path) {
    if (path.isEmpty()) return false;
    std::lock_guard<std::mutex> lock(g_unavailableMutex);
    return WithoutCopySet().count(UnavailableKey(path)) > 0;
}

// Returns true when the file must not be used, with the error already recorded, so Open and Create
// only have to return an empty Database. The second half of the message depends on whether a
// restore can be offered.
bool RefuseUnavailable(const QString& path) {
    if (!IsUnavailable(path)) return false;
    const QString remedio = UnavailableWithoutCopy(path)
                                ? QStringLiteral("No tiene ninguna copia de seguridad de la que restaurarla.")
                                : QStringLiteral("Al iniciar de nuevo el programa se le ofrecerá restaurarla desde su copia.");
    Err::Raise(errCannotOpen,
               QStringLiteral("La base de datos %1 está deteriorada y no se ha restaurado: no está disponible. ")
                       .arg(QFileInfo(path).fileName()) + remedio);
    return true;
}

// ---------------------------------------------------------------------------
// Err

namespace {
struct ErrState {
    int number = 0;
    QString description;
};
// Each thread has its own (a worker reading a file of its own leaves the
// windows' error alone).
ErrState& State() {
    thread_local ErrState s;
    return s;
}
// In milliseconds. SetBusyTimeout raises a negative value to 0, which in SQLite means not waiting
// for a lock at all.
int g_busyTimeout = 5000;

// The table that a bare name ("Clientes", "[Det Fact]") names; a null text
// when the text is a statement. A bare name is made of ASCII letters, digits
// and "_"; in brackets, of anything but "]".
QString BareTableName(const QString& text) {
    // Null, not merely empty, is the signal for "not a bare name", and Open tests it with isNull.
    // For example "[Det Fact]" gives "Det Fact", while "[]" and "[a]b]" give null and go to the
    // translator as SQL.
    const qsizetype n = text.size();
    if (n == 0) return QString();
    if (text.front() == QLatin1Char('[')) {
        if (n < 3 || text.back() != QLatin1Char(']')) return QString();
        const QStringView inside = QStringView(text).mid(1, n - 2);
        if (inside.contains(QLatin1Char(']'))) return QString();
        return inside.toString();
    }
    // One character outside the set is enough to reject the text: the space in "SELECT 1" does it,
    // and so does an accented letter, in which case the translator decides what the text is.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_')) return QString();
    }
    return text;
}
}  // namespace

int Err::Number() { return State().number; }
QString Err::Description() { return State().description; }
void Err::Clear() {
    State().number = 0;
    State().description.clear();
}
// Only records the error, replacing the one before it; control returns to the caller, which has to
// report the failure itself. Code that tries something and recovers therefore saves number and
// text first and puts them back through this method.
void Err::Raise(int number, const QString& description) {
    State().number = number;
    State().description = description;
}

// ---------------------------------------------------------------------------
// Database

Database::Database() = default;
Database::~Database() = default;
// Copies share one DatabaseImpl: a transaction begun, or a Close made, through one copy is seen by
// the others.
Database::Database(const Database&) = default;
Database& Database::operator=(const Database&) = default;
Database::Database(std::shared_ptr<DatabaseImpl> impl) : d(std::move(impl)) {}

void Database::SetBusyTimeout(int milliseconds) { g_busyTimeout = std::max(0, milliseconds); }
int Database::BusyTimeout() { return g_busyTimeout; }

// Each refusal returns a Database whose IsOpen is false, with the reason in Err. The register of
// damaged files is asked about the path found on disk, not about the name as the caller wrote it.
Database Database::Open(const QString& name) {
    // Files are found whatever the case of their names.
    const QString path = files::FindExisting(name);
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists()) {
        Err::Raise(errFileNotFound, QStringLiteral("No se encuentra el archivo '%1'.").arg(path));
        return Database();
    }
    if (fi.isDir()) {
        Err::Raise(errCannotOpen, QStringLiteral("No se puede abrir la base de datos '%1': es una carpeta.").arg(path));
        return Database();
    }
    if (RefuseUnavailable(path)) return Database();
    auto impl = std::make_shared<DatabaseImpl>();
    if (!impl->OpenFile(path, false)) return Database();
    return Database(impl);
}

Database Database::Create(const QString& path) {
    if (path.isEmpty()) {
        Err::Raise(errCannotOpen, QStringLiteral("No se ha indicado el nombre de la base de datos."));
        return Database();
    }
    // Asked before the existence test, so a damaged file that is still in place is reported as
    // unavailable and not as a name already taken.
    if (RefuseUnavailable(path)) return Database();
    if (QFileInfo::exists(path)) {
        Err::Raise(errDatabaseExists, QStringLiteral("La base de datos '%1' ya existe.").arg(path));
        return Database();
    }
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) {
        Err::Raise(errCannotOpen, QStringLiteral("No se puede crear la base de datos '%1': la carpeta no existe.").arg(path));
        return Database();
    }
    auto impl = std::make_shared<DatabaseImpl>();
    if (!impl->OpenFile(path, true)) {
        // SQLite may have left a partial file behind. Deleting it relies on the existence test
        // above: a file that was there beforehand never gets this far.
        QFile::remove(path);
        return Database();
    }
    return Database(impl);
}

bool Database::IsOpen() const { return d && d->IsOpen(); }
QString Database::Path() const { return d ? d->path : QString(); }

bool Database::Execute(const QString& sql, const QVariantList& params) {
    if (!IsOpen()) { RaiseNotOpen(); return false; }
    return d->Execute(sql, params);
}

long long Database::RecordsAffected() const { return d ? d->affected : 0; }

Recordset Database::OpenRecordset(const QString& tableOrSql, const QVariantList& params) {
    return Open(tableOrSql, params, false);
}

Recordset Database::OpenSnapshot(const QString& sql, const QVariantList& params) {
    return Open(sql, params, true);
}

// Serves both OpenRecordset and OpenSnapshot. A plan that is not exactly one plain statement is
// refused, so SELECT INTO and multi-statement texts cannot become recordsets. On failure the
// Recordset returned has no implementation behind it.
Recordset Database::Open(const QString& tableOrSql, const QVariantList& params, bool snapshot) {
    Recordset rs;
    if (!IsOpen()) { RaiseNotOpen(); return rs; }
    const QString text = tableOrSql.trimmed();
    // A bare table name (or [bracketed name]) opens the whole table.
    const QString table = BareTableName(text);
    const auto plan = table.isNull() ? sql::Translate(text) : sql::TablePlan(table);
    if (!plan->error.isEmpty()) { RaiseSyntax(plan->error, tableOrSql); return rs; }
    if (plan->kind != sql::Plan::Statements || plan->statements.size() != 1) {
        Err::Raise(errExecute, QStringLiteral("Sólo se puede abrir un Recordset sobre una tabla o una consulta de selección."));
        return rs;
    }
    auto impl = std::make_unique<RecordsetImpl>();
    impl->db = d;
    impl->params = params;
    impl->attachments = plan->attachments;
    // Editing needs both a caller that did not ask for a snapshot and a plan with an updatable
    // form of the query. Otherwise the plain statement is run and the rows are read-only.
    impl->updatable = !snapshot && !plan->updatableSql.isEmpty();
    impl->sqlText = impl->updatable ? plan->updatableSql : plan->statements.first();
    impl->table = plan->baseTable;
    if (impl->updatable) {
        // A whole table is read in row-id order as it is reached; with a
        // condition, an order or a limit the row ids are read first.
        impl->source = plan->wholeTable ? RecordsetImpl::Source::Table : RecordsetImpl::Source::Keyset;
    }
    if (!d->Attach(impl->attachments)) return rs;
    // Kept because the first Load may fail merely because there is no row id. If the read-only
    // retry then works, the caller must find Err as it was before the call, not holding an error
    // from an attempt that was replaced.
    const int previous = Err::Number();
    const QString previousText = Err::Description();
    bool ok = impl->Load();
    if (!ok && impl->updatable && Err::Number() == errNoSuchField) {
        // A view or a table without row ids: read-only rows.
        Err::Raise(previous, previousText);
        impl->updatable = false;
        impl->source = RecordsetImpl::Source::Snapshot;
        impl->sqlText = plan->statements.first();
        ok = impl->Load();
    }
    // Comes before the test of ok so that the attachments are given back whether loading worked or
    // not.
    d->Detach(impl->attachments);
    if (!ok) return rs;
    rs.d = std::move(impl);
    return rs;
}

namespace {
// A stored UTF-8 text into `out`, as QString::fromUtf8 reads it. A text of
// its own (not shared with a copy the caller kept) keeps its buffer, so a
// row's texts read again and again cost no allocation.
void SetUtf8(QString& out, const char* p, int n, QStringDecoder& decoder) {
    // Capacity is compared with the byte count, which is enough because UTF-8 never needs fewer
    // bytes than UTF-16 needs units. A shared string is replaced instead of written to, so a copy
    // kept from an earlier row does not change.
    if (!out.isDetached() || out.capacity() < n) {
        out = QString::fromUtf8(p, n);
        return;
    }
    // Sized for the worst case and cut at the end. For "año", 4 bytes, the string starts at 4
    // units, the loop copies "a", the decoder appends "ñ" and "o" from index 1, and truncate
    // leaves 3.
    out.resize(n);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    int i = 0;
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80) {
        d[i] = static_cast<unsigned char>(p[i]);
        ++i;
    }
    if (i == n) return;
    // Beyond ASCII: a character never takes more UTF-16 units than bytes.
    const QChar* end = decoder.appendToBuffer(reinterpret_cast<QChar*>(d + i), QByteArrayView(p + i, n - i));
    out.truncate(end - out.constData());
}
}  // namespace

// Runs a SELECT of one statement straight through: `start` once it is
// prepared and bound, then `row` for each row stepped to.
bool Database::EachSelectRow(const QString& sql, const QVariantList& params,
                             const std::function<void(sqlite3_stmt*)>& start, const std::function<void()>& row) {
    // Returns false also when an error interrupts the reading halfway, so `row` may already have
    // been called for some rows. `row` has no way to stop the loop early.
    if (!IsOpen()) { RaiseNotOpen(); return false; }
    const auto plan = sql::Translate(sql);
    if (!plan->error.isEmpty()) { RaiseSyntax(plan->error, sql); return false; }
    if (plan->kind != sql::Plan::Statements || plan->statements.size() != 1) {
        Err::Raise(errExecute, QStringLiteral("Se esperaba una consulta de selección."));
        return false;
    }
    if (!d->Attach(plan->attachments)) return false;
    // Prepared afresh: `row` may run other statements on this connection,
    // the same text among them, while this one is half read.
    sqlite3_stmt* st = d->Prepare(plan->statements.first(), false);
    bool ok = st != nullptr;
    // Both tests are needed: a statement without columns yields no rows, and one that has columns
    // may still write, as INSERT with RETURNING does.
    if (ok && (sqlite3_column_count(st) == 0 || !sqlite3_stmt_readonly(st))) {
        Err::Raise(errExecute, QStringLiteral("Se esperaba una consulta de selección."));
        ok = false;
    }
    int used = 0;
    if (ok) ok = BindParams(st, params, 0, true, used);
    if (ok) {
        // Called before the first step, when column count and declared types are already known, so
        // the callers can size their buffers once and not per row.
        start(st);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) row();
        if (rc != SQLITE_DONE) {
            RaiseSqlite(d->handle, rc, plan->statements.first());
            ok = false;
        }
    }
    // Once the attachments are made, every way through the code above comes here. The statement
    // goes first, since SQLite refuses to detach a database that a statement is still reading. The
    // false matches the flag given to Prepare.
    d->Done(st, false);
    d->Detach(plan->attachments);
    return ok;
}

bool Database::ForEachRow(const QString& sql, const QVariantList& params,
                          const std::function<void(const RowTexts&)>& row) {
    // Filled in by `start` and read by the row callback below, which EachSelectRow does not call
    // until `start` has run.
    sqlite3_stmt* st = nullptr;
    int n = 0;
    std::vector<Kind> kinds;
    struct DateText {
        bool valid = false;
        QByteArray stored;
        QString text;
    };
    std::vector<DateText> lastDates;
    // One object serves the whole result and is overwritten row by row, so its buffers are reused.
    // A callback that needs a value later has to copy it.
    RowTexts texts;
    bool utf8 = false;
    // Stateless, so each value is decoded on its own: a sequence cut short at the end of one text
    // does not spill into the next.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const auto start = [&](sqlite3_stmt* prepared) {
        st = prepared;
        n = sqlite3_column_count(st);
        kinds.resize(size_t(n));
        for (int c = 0; c < n; ++c) kinds[size_t(c)] = KindOfDecl(sqlite3_column_decltype(st, c));
        lastDates.resize(size_t(n));
        texts.texts.resize(n);
        texts.nulls.resize(n);
        texts.numbers.resize(n);
        utf8 = d->utf8;
    };
    return EachSelectRow(sql, params, start, [&] {
        for (int c = 0; c < n; ++c) {
            const Kind kind = kinds[size_t(c)];
            const int type = sqlite3_column_type(st, c);
            QString& text = texts.texts[c];
            texts.nulls[c] = type == SQLITE_NULL;
            double& number = texts.numbers[c];
            // Null counts as 0, and `nulls` tells it from a real zero; text and blobs give NaN.
            // Integers beyond 2^53 are rounded here, 9007199254740993 becoming 9007199254740992,
            // but their text is made from the 64-bit value.
            number = type == SQLITE_INTEGER ? double(sqlite3_column_int64(st, c))
                     : type == SQLITE_FLOAT ? sqlite3_column_double(st, c)
                     : type == SQLITE_NULL  ? 0.0
                                            : std::numeric_limits<double>::quiet_NaN();
            // The same text as Recordset::FieldText.
            if (type == SQLITE_TEXT) {
                // In a UTF-8 database the blob call yields the stored bytes with no conversion;
                // with another encoding the text call converts them to UTF-8. The length is asked
                // for afterwards, because a conversion changes it.
                const char* p = utf8 ? static_cast<const char*>(sqlite3_column_blob(st, c))
                                     : reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                const int bytes = sqlite3_column_bytes(st, c);
                if (!MayBeDate(kind, bytes)) {
                    SetUtf8(text, p, bytes, decoder);
                    continue;
                }
                // A date column repeats its value over rows that follow
                // one another (the lines of one document): the same
                // stored text gives the same text as the row before.
                DateText& last = lastDates[size_t(c)];
                const QByteArrayView stored(p, bytes);
                if (last.valid && last.stored == stored) {
                    text = last.text;
                    continue;
                }
                // Reached only when the stored text differs from the column's previous date
                // candidate. With three consecutive rows holding the same date, the first is
                // formatted here and the other two take the cached text.
                text = Present(ReadRaw(st, c), kind).toString();
                // A deep copy, because the bytes that `stored` views belong to SQLite and are gone
                // after the next step.
                last.stored = stored.toByteArray();
                last.text = text;
                last.valid = true;
                continue;
            }
            // Numbers are written straight into the existing string. Bool columns are kept out of
            // both shortcuts because their text comes from Present, as does that of blobs.
            if (type == SQLITE_INTEGER && kind != Kind::Bool) text::SetIntegerText(text, sqlite3_column_int64(st, c));
            else if (type == SQLITE_FLOAT && kind != Kind::Bool) text::SetShortestText(text, number);
            else if (type == SQLITE_NULL) text.resize(0);
            else {
                const QVariant v = Present(ReadRaw(st, c), kind);
                text = v.toString();
                // Replaces the raw stored number with that of the presented value, so that number
                // and text of a Bool column agree.
                if (kind == Kind::Bool) number = v.toDouble();
            }
        }
        row(texts);
    });
}

namespace {
// RowReader holds its statement and its kinds as void pointers. These casts are right only while
// ForEachRowRead stores a sqlite3_stmt* and the address of a std::vector<Kind> in them.
sqlite3_stmt* StmtOf(void* st) { return static_cast<sqlite3_stmt*>(st); }
// A column out of range reads as a Null (as SQLite reads it).
Kind KindOf(const void* kinds, int column) {
    const auto& k = *static_cast<const std::vector<Kind>*>(kinds);
    return column >= 0 && size_t(column) < k.size() ? k[size_t(column)] : Kind::Any;
}
}  // namespace

bool RowReader::IsNull(int column) const { return sqlite3_column_type(StmtOf(st_), column) == SQLITE_NULL; }

// Gives a view of the text without copying it. It returns false, with the view empty, for anything
// that is not text and for text that may be a date, since a date has to go through Present. The
// bytes belong to SQLite and last only until the statement moves on, so a caller that keeps them
// must copy them.
bool RowReader::StoredText(int column, QByteArrayView& bytes) const {
    sqlite3_stmt* st = StmtOf(st_);
    bytes = QByteArrayView();
    if (sqlite3_column_type(st, column) != SQLITE_TEXT) return false;
    const char* p = utf8_ ? static_cast<const char*>(sqlite3_column_blob(st, column))
                          : reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    const int n = sqlite3_column_bytes(st, column);
    if (MayBeDate(KindOf(kinds_, column), n)) return false;
    bytes = QByteArrayView(p, n);
    return true;
}

// The same texts as ForEachRow's.
QString RowReader::Text(int column) const {
    sqlite3_stmt* st = StmtOf(st_);
    const Kind kind = KindOf(kinds_, column);
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_NULL: return QString();
    case SQLITE_INTEGER:
        if (kind != Kind::Bool) {
            QString t;
            text::SetIntegerText(t, sqlite3_column_int64(st, column));
            return t;
        }
        break;
    case SQLITE_FLOAT:
        if (kind != Kind::Bool) {
            QString t;
            text::SetShortestText(t, sqlite3_column_double(st, column));
            return t;
        }
        break;
    case SQLITE_TEXT: {
        QByteArrayView bytes;
        // A false result here means a possible date, as the type is already known to be text; it
        // falls through to Present below.
        if (StoredText(column, bytes)) return QString::fromUtf8(bytes);
        break;
    }
    default: break;
    }
    return Present(ReadRaw(st, column), kind).toString();
}

double RowReader::Double(int column) const {
    sqlite3_stmt* st = StmtOf(st_);
    const Kind kind = KindOf(kinds_, column);
    const int type = sqlite3_column_type(st, column);
    // Checked before the storage type, so a Bool column gives the number of its presented value
    // and not the one stored. Null is left to the switch, which gives 0.
    if (kind == Kind::Bool && type != SQLITE_NULL) return Present(ReadRaw(st, column), kind).toDouble();
    switch (type) {
    case SQLITE_NULL: return 0.0;
    case SQLITE_INTEGER: return double(sqlite3_column_int64(st, column));
    case SQLITE_FLOAT: return sqlite3_column_double(st, column);
    // Text that is not a number reads as 0, where ForEachRow gives NaN. The conversion expects a
    // decimal point: "1.5" gives 1.5, "1,5" gives 0.
    default: return Text(column).toDouble();
    }
}

// Unlike ForEachRow, nothing is converted until the callback asks for a column, which pays off
// when it uses only some of them. The reader points at the running statement and at the local
// `kinds`, so it must not be kept after the callback returns.
bool Database::ForEachRowRead(const QString& sql, const QVariantList& params,
                              const std::function<void(const RowReader&)>& row) {
    std::vector<Kind> kinds;
    RowReader reader;
    const auto start = [&](sqlite3_stmt* st) {
        const int n = sqlite3_column_count(st);
        kinds.resize(size_t(n));
        for (int c = 0; c < n; ++c) kinds[size_t(c)] = KindOfDecl(sqlite3_column_decltype(st, c));
        reader.st_ = st;
        reader.kinds_ = &kinds;
        reader.utf8_ = d->utf8;
    };
    return EachSelectRow(sql, params, start, [&] { row(reader); });
}

// Takes the first column of the first row and ignores the rest. A query without rows and a failed
// one both return an invalid QVariant, so a caller that must tell them apart has to look at Err,
// cleared beforehand.
QVariant Database::Scalar(const QString& sql, const QVariantList& params) {
    if (!IsOpen()) { RaiseNotOpen(); return QVariant(); }
    const auto plan = sql::Translate(sql);
    if (!plan->error.isEmpty()) { RaiseSyntax(plan->error, sql); return QVariant(); }
    if (plan->kind != sql::Plan::Statements || plan->statements.size() != 1) {
        Err::Raise(errExecute, QStringLiteral("Se esperaba una consulta de selección."));
        return QVariant();
    }
    if (!d->Attach(plan->attachments)) return QVariant();
    // A statement that names an attached file is not cached, as it would outlive the alias it
    // refers to. Prepare and Done have to be given the same answer.
    const bool cacheable = plan->attachments.empty();
    QVariant result;
    if (sqlite3_stmt* st = d->Prepare(plan->statements.first(), cacheable)) {
        int used = 0;
        if (BindParams(st, params, 0, true, used)) {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW && sqlite3_column_count(st) > 0)
                result = Present(ReadRaw(st, 0), KindOfDecl(sqlite3_column_decltype(st, 0)));
            else if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                RaiseSqlite(d->handle, rc, plan->statements.first());
        }
        d->Done(st, cacheable);
    }
    d->Detach(plan->attachments);
    return result;
}

// Views count as tables here. The unqualified sqlite_master is that of the main file, so tables of
// attached files are not found.
bool Database::TableExists(const QString& table) {
    if (!IsOpen()) { RaiseNotOpen(); return false; }
    sqlite3_stmt* st = d->Prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') "
                                                 "AND name = ? COLLATE ") + QLatin1String(sql::kCollation));
    if (!st) return false;
    BindValue(st, 1, table);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    d->Done(st, true);
    return found;
}

bool Database::FieldExists(const QString& table, const QString& field) {
    if (!IsOpen()) { RaiseNotOpen(); return false; }
    sqlite3_stmt* st = d->Prepare(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE ") +
                                  QLatin1String(sql::kCollation));
    if (!st) return false;
    BindValue(st, 1, table);
    BindValue(st, 2, field);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    d->Done(st, true);
    return found;
}

QStringList Database::TableNames() {
    QStringList names;
    if (!IsOpen()) { RaiseNotOpen(); return names; }
    // Views are left out, although TableExists accepts them. The prefix is compared with substr
    // because in a LIKE pattern the "_" would match any character and hide a table named, say,
    // "sqliteX".
    sqlite3_stmt* st = d->Prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                 "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name COLLATE ") +
                                  QLatin1String(sql::kCollation));
    if (!st) return names;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) names << ReadRaw(st, 0).toString();
    // The names read before the error are still returned, so a short list can be told from a
    // complete one only through Err.
    if (rc != SQLITE_DONE) RaiseSqlite(d->handle, rc);
    d->Done(st, true);
    return names;
}

// Depth 0 means no transaction. A first call runs BEGIN IMMEDIATE and sets depth 1, a second runs
// SAVEPOINT trans1 and sets depth 2; CommitTrans then undoes this in reverse with RELEASE trans1
// and COMMIT. The depth changes only after the statement has worked, so it keeps matching the
// connection.
bool Database::BeginTrans() {
    if (!IsOpen()) { RaiseNotOpen(); return false; }
    // IMMEDIATE takes the write lock at once (waiting for it as long as the
    // busy timeout allows), so a save never fails halfway on a lock.
    const QString sql = d->transDepth == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                                           : QStringLiteral("SAVEPOINT trans%1").arg(d->transDepth);
    if (!d->Exec(sql)) return false;
    ++d->transDepth;
    return true;
}

bool Database::CommitTrans() {
    if (!IsOpen()) { RaiseNotOpen(); return false; }
    if (d->transDepth == 0) {
        Err::Raise(errNoTransaction, QStringLiteral("Se intentó confirmar una transacción sin haberla iniciado."));
        return false;
    }
    const QString sql = d->transDepth == 1 ? QStringLiteral("COMMIT")
                                           : QStringLiteral("RELEASE trans%1").arg(d->transDepth - 1);
    // A COMMIT that fails, for instance on a lock, leaves the depth alone: the transaction is
    // still open and can be committed again or rolled back.
    if (!d->Exec(sql)) return false;
    // After an inner commit the changes are still pending: a rollback of the outer level undoes
    // them too.
    --d->transDepth;
    d->FinishTransaction();
    return true;
}

// Undoes the innermost level only. It is typically called after something has failed, so the error
// found on entry is put back when the ROLLBACK fails merely because SQLite had already ended the
// transaction, which a non-zero sqlite3_get_autocommit shows.
bool Database::Rollback() {
    if (!IsOpen()) { RaiseNotOpen(); return false; }
    if (d->transDepth == 0) {
        Err::Raise(errNoTransaction, QStringLiteral("Se intentó deshacer una transacción sin haberla iniciado."));
        return false;
    }
    bool ok;
    if (d->transDepth == 1) {
        const int previous = Err::Number();
        const QString previousText = Err::Description();
        ok = d->Exec(QStringLiteral("ROLLBACK"));
        // SQLite may have ended the transaction itself after an error.
        if (!ok && sqlite3_get_autocommit(d->handle)) {
            ok = true;
            Err::Raise(previous, previousText);
        }
    } else {
        const int previous = Err::Number();
        const QString previousText = Err::Description();
        const QString name = QStringLiteral("trans%1").arg(d->transDepth - 1);
        // ROLLBACK TO undoes the changes but leaves the savepoint in place; the RELEASE removes
        // it. At depth 3 the name is trans2, the savepoint that the third BeginTrans set.
        ok = d->Exec(QStringLiteral("ROLLBACK TO ") + name) && d->Exec(QStringLiteral("RELEASE ") + name);
        // After some failures (a full disk, an I/O error) the engine rolls
        // the whole transaction back itself: nothing of it is left open.
        if (!ok && sqlite3_get_autocommit(d->handle)) {
            // No outer level survives either. Setting 1 lets the common decrement below reach 0:
            // from depth 3 the count goes to 1 and then 0, and a further Rollback by an outer
            // caller reports that there is no transaction.
            d->transDepth = 1;
            ok = true;
            Err::Raise(previous, previousText);
        }
    }
    if (ok) --d->transDepth;
    d->FinishTransaction();
    return ok;
}

bool Database::Attach(const QString& alias, const QString& path) {
    if (!IsOpen()) { RaiseNotOpen(); return false; }
    return d->Attach({sql::Attachment{alias, path}});
}

void Database::Detach(const QString& alias) {
    // Does nothing on a closed database and records no error, unlike Attach, so it can be used in
    // cleanup without disturbing an earlier error.
    if (!IsOpen()) return;
    d->Detach({sql::Attachment{alias, QString()}});
}

bool Database::SameFiles() const { return d && d->IsOpen() && d->SameFiles(); }

bool Database::InTransaction() const { return d && d->IsOpen() && d->transDepth > 0; }

void Database::Close() {
    if (d) d->Close();
}

// The handle still belongs to the DatabaseImpl: the caller must not close it, nor use it after
// Close.
void* Database::RawHandle() const { return d ? d->handle : nullptr; }

// ---------------------------------------------------------------------------
// Free functions

QString TranslateSql(const QString& accessSql) {
    // Only produces text and runs nothing; on a syntax error it returns a null string.
    const auto plan = sql::Translate(accessSql);
    if (!plan->error.isEmpty()) {
        RaiseSyntax(plan->error, accessSql);
        return QString();
    }
    // SELECT INTO has no SQLite counterpart and is written as CREATE TABLE ... AS. "SELECT * INTO
    // Copia FROM Clientes" becomes a CREATE TABLE for Copia followed by the translated SELECT.
    if (plan->kind == sql::Plan::SelectInto) {
        const QString target = (plan->intoSchema.isEmpty() ? QString() : plan->intoSchema + QLatin1Char('.')) +
                               sql::QuoteIdent(plan->intoTable);
        return QStringLiteral("CREATE TABLE ") + target + QStringLiteral(" AS ") + plan->selectSql;
    }
    return plan->statements.join(QStringLiteral(";\n"));
}

QString Quote(const QString& text) { return sql::QuoteLiteral(text); }

bool CompactDatabase(const QString& sourceName, const QString& target) {
    const QuietDamage quiet;   // the caller reports a compaction that failed
    const QString source = files::FindExisting(sourceName);
    if (!QFileInfo::exists(source) || QFileInfo(source).isDir()) {
        Err::Raise(errFileNotFound, QStringLiteral("No se encuentra el archivo '%1'.").arg(source));
        return false;
    }
    // VACUUM INTO will not write over a file with content. This test also means that removeTarget
    // deletes only what this call has produced.
    if (QFileInfo::exists(target)) {
        Err::Raise(errDatabaseExists, QStringLiteral("La base de datos '%1' ya existe.").arg(target));
        return false;
    }
    const auto removeTarget = [&] {
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-journal"));
    };
    // Read-only: the source is never written. A hot journal left by a
    // crashed writer needs a read-write open to be rolled back first.
    auto open = [&](const QString& file, int flags, sqlite3*& h) {
        h = nullptr;
        // SQLite usually hands back a handle even when opening fails, so the callers close it on
        // failure as well; closing a null handle does nothing.
        int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &h, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(h, 1);
            sqlite3_busy_timeout(h, Database::BusyTimeout());
            rc = functions::Register(h);
        }
        // Opening alone reads nothing from the file. This first query makes a file that is not a
        // database, or a journal that needs rolling back, show up here instead of in the middle of
        // the copy.
        if (rc == SQLITE_OK) rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        return rc;
    };
    sqlite3* src = nullptr;
    int rc = open(source, SQLITE_OPEN_READONLY, src);
    // Extended result codes are on, so the low byte is compared: SQLITE_READONLY_ROLLBACK is 776,
    // and 776 & 0xff is 8, SQLITE_READONLY.
    if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_CANTOPEN) {
        sqlite3_close_v2(src);
        rc = open(source, SQLITE_OPEN_READWRITE, src);
    }
    if (rc != SQLITE_OK) {
        RaiseSqlite(src, rc);
        sqlite3_close_v2(src);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(src, "VACUUM INTO ?", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray t = target.toUtf8();
        // Bound as a value, so a quote in the path needs no escaping.
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        // Turned into SQLITE_OK so that the single test below covers failures of both the prepare
        // and the step.
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        // Raised before the handle is closed, since the error details are read from it.
        RaiseSqlite(src, rc);
        sqlite3_finalize(st);
        sqlite3_close_v2(src);
        removeTarget();
        return false;
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(src);

    // The copy must be whole before anyone relies on it.
    sqlite3* dst = nullptr;
    rc = open(target, SQLITE_OPEN_READONLY, dst);
    bool ok = rc == SQLITE_OK;
    if (ok) {
        // Starts again from false: only a check that prepares, steps and answers "ok" in its first
        // row sets it. If the copy has problems, that row describes one of them instead.
        ok = false;
        sqlite3_stmt* chk = nullptr;
        if (sqlite3_prepare_v2(dst, "PRAGMA quick_check", -1, &chk, nullptr) == SQLITE_OK &&
            sqlite3_step(chk) == SQLITE_ROW)
            ok = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(chk, 0)), "ok") == 0;
        sqlite3_finalize(chk);
    }
    // Closed before the copy may be deleted, because Windows does not normally delete a file that
    // is still open.
    sqlite3_close_v2(dst);
    if (!ok) {
        removeTarget();
        Err::Raise(errDamaged, QStringLiteral("La copia compactada de '%1' no quedó completa.").arg(source));
        return false;
    }
    return true;
}

}  // namespace db
