#pragma once
// The inside of Database and Recordset: one SQLite connection with its
// cache of prepared statements, value binding and reading, error mapping.
//
// Internal to src/platform/db.

#include "platform/db/Database.h"
#include "platform/db/SqlTranslator.h"
#include "platform/files/Stamp.h"

#include <QHash>
#include <QSet>
#include <chrono>
#include <limits>
#include <list>
#include <string>
#include <memory>
#include <type_traits>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// What a column holds, from its declared type.
enum class Kind : uint8_t { Any, Int, Real, Text, Date, Bool, Blob };
Kind KindOfDecl(const char* decl, int* maxLen = nullptr);
// Whether a stored text of `length` characters in a column of that kind is
// read as a date when it parses as one (computed columns, Max(Fecha) ...,
// have no declared type: a stored date there is still a date). Any other
// text reads as itself.
inline bool MayBeDate(Kind kind, qsizetype length) {
    return kind == Kind::Date || (kind == Kind::Any && length == 19);
}

// ---- errors ----------------------------------------------------------------
// Records the failure of an SQLite call as the program's error.
void RaiseSqlite(sqlite3* db, int rc, const QString& sql = QString());
void RaiseSyntax(const QString& detail, const QString& sql = QString());
// Whether damage met on this thread goes unreported now (see QuietDamage).
bool DamageReportsQuiet();
void RaiseNotOpen();

// ---- values ----------------------------------------------------------------
// Binds one value (Null, number, text, date as stored text, bool as -1/0).
int BindValue(sqlite3_stmt* st, int index, const QVariant& v);
// Binds params[offset ...] to every placeholder of st; `used` gets how many.
// With `last` the placeholders must use up the rest of params exactly.
bool BindParams(sqlite3_stmt* st, const QVariantList& params, int offset, bool last, int& used);
// The stored value of a column: Null, qint64, double, QString, QByteArray.
QVariant ReadRaw(sqlite3_stmt* st, int col);
// A stored value as the callers see it: dates as QDateTime, yes/no as bool.
QVariant Present(const QVariant& raw, Kind kind);
// A caller's value made ready to store in a column of that kind; false
// (with the error recorded) when it does not fit.
bool ToStored(const QVariant& in, Kind kind, int maxLen, const QString& field, QVariant& out);

class DatabaseImpl {
public:
    DatabaseImpl() = default;
    ~DatabaseImpl();
    DatabaseImpl(const DatabaseImpl&) = delete;
    DatabaseImpl& operator=(const DatabaseImpl&) = delete;

    bool OpenFile(const QString& file, bool create);
    void Close();
    bool IsOpen() const { return handle != nullptr; }

    // A prepared statement, from the cache when `cache` is set; nullptr
    // (error recorded) when the text does not prepare.
    sqlite3_stmt* Prepare(const QString& sql, bool cache = true);
    // Runs one statement in the windows' dialect; the common single
    // statement is kept prepared under its own text, untranslated.
    bool Execute(const QString& accessSql, const QVariantList& params);
    // Hands a statement back: reset when cached, finalized otherwise.
    void Done(sqlite3_stmt* st, bool cached);
    bool Exec(const QString& sql);

    // Other files named by "IN 'file'". A file written inside a transaction
    // stays attached until the transaction ends (FinishTransaction).
    bool Attach(const std::vector<sql::Attachment>& list);
    void Detach(const std::vector<sql::Attachment>& list);
    void FinishTransaction();
    // The file and every file joined to it still the files they were when
    // opened and joined (none renamed over or made anew since).
    bool SameFiles() const;

    bool Run(const sql::Plan& plan, const QVariantList& params);

    sqlite3* handle = nullptr;
    QString path;
    // Waiting for another workstation's lock: how long, and since when.
    int busyTimeout = 0;
    std::chrono::steady_clock::time_point busySince;
    int transDepth = 0;
    long long affected = 0;
    bool utf8 = true;  // the file stores texts as UTF-8 (SQLite's default)

    // What tells whether a connection may be kept for the next open of its
    // file (see IdleConnections in Connection.cpp).
    using FileStamp = files::Stamp;
    // Prepared statements by text, the least recently used dropped first;
    // finalized when dropped, cleared or destroyed.
    class Cache {
    public:
        Cache() = default;
        ~Cache() { Clear(); }
        Cache(const Cache&) = delete;
        Cache& operator=(const Cache&) = delete;
        sqlite3_stmt* Find(const QString& key);
        void Insert(const QString& key, sqlite3_stmt* st);
        void Clear();
        int Size() const { return int(map_.size()); }
        void Swap(Cache& other) {
            map_.swap(other.map_);
            lru_.swap(other.lru_);
        }
    private:
        struct Entry {
            sqlite3_stmt* stmt;
            std::list<QString>::iterator lru;
        };
        QHash<QString, Entry> map_;
        std::list<QString> lru_;  // most recent first
    };

    // Connection state that a statement changed beyond the file itself (a
    // setting, a temporary table): such a connection is never kept. Lives on
    // the heap so its address, which SQLite holds, goes with the handle, and
    // so do the statements prepared on it while it is kept.
    struct HandleState {
        bool altered = false;
        Cache statements, accessStatements;
    };

private:
    void TakeHandle();
    bool RunSelectInto(const sql::Plan& plan, const QVariantList& params);
    bool RunOne(sqlite3_stmt* st, const QVariantList& params, const QString& text);
    sqlite3_stmt* PrepareRaw(const QString& sql, bool persistent);

    Cache cache_;        // by SQLite text
    Cache accessCache_;  // by the windows' text (one plain statement)
    // The statement a loop runs again and again: the same shared text needs
    // no lookup (a QString's data cannot change while this copy holds it).
    QString lastSql_;
    sqlite3_stmt* lastStmt_ = nullptr;
    QSet<QString> attached_;
    QSet<QString> pendingDetach_;
    // The file each alias names, as it was when joined.
    QHash<QString, std::pair<QString, FileStamp>> attachedFiles_;
    std::unique_ptr<HandleState> state_;
    // The file as it was when opened; `keepable_` when the name still named
    // the same file after the engine opened it.
    FileStamp openedAs_;
    bool keepable_ = false;
};

class Criteria;

// One stored value of a recordset row. Texts and blobs live as bytes in
// the recordset's arena and become QString/QByteArray only when read.
// `Cell()` is a Null cell; a cell declared without it, or added to a
// CellVector, holds nothing defined until it is written.
struct Cell {
    // Unread: a column left out of a page read on by a loop (see
    // RecordsetImpl::lean); it is read before anything looks at it.
    enum Type : uint8_t { Null, Int, Real, Text, Blob, Unread };
    Type type;
    uint32_t len;  // bytes (Text, Blob)
    union {
        qint64 i;
        double d;
        quint64 off;  // into the arena (Text, Blob)
    };
};
static_assert(std::is_trivially_default_constructible_v<Cell> && Cell::Null == 0);

// The cells of a window grow without being cleared first: ReadRow writes
// every cell of the rows it adds (a page is read again and again in a loop,
// and clearing it each time cost as much as reading it).
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using CellVector = std::vector<Cell, UninitializedAllocator<Cell>>;

class RecordsetImpl {
public:
    RecordsetImpl();
    ~RecordsetImpl();

    struct Column {
        QString name;
        QString qualified;  // table.column when it comes from a table
        QString origin;     // the table column it reads, empty for expressions
        mutable QString collation;  // declared collation of that column, read when first needed
        mutable bool collationRead = false;
        Kind kind = Kind::Any;
        int maxLen = 0;
        bool editable = false;
    };

    // Where the rows come from.
    //  Snapshot: a query over several tables, totals...: every row read at
    //            open, as a report needs it (read-only).
    //  Table:    a whole table, in row-id order: rows are read page by page
    //            as they are reached, found by row id; the rows other
    //            workstations add after the open stay out until Requery.
    //  Keyset:   one table with WHERE/ORDER BY/LIMIT: the row ids are read at
    //            open, the rows page by page as they are reached.
    enum class Source : uint8_t { Snapshot, Table, Keyset };
    static constexpr qint64 kUnknown = std::numeric_limits<qint64>::min();

    bool Load();
    // The declared collation of a column of the recordset's table.
    const QString& CollationOf(int col) const;
    int Index(const QString& name) const;  // -1 when there is no such field
    int Lookup(const QString& name) const;
    // A cell of the rows held in memory (the window), by window row.
    const Cell& At(qint64 row, int col) const { return cells[size_t(row) * cols.size() + size_t(col)]; }
    const char* Bytes(const Cell& c) const { return arena.data() + c.off; }
    // A cell as stored (Null, qint64, double, QString, QByteArray) and as
    // the callers see it (dates as QDateTime, yes/no as bool).
    QVariant Raw(const Cell& c) const;
    QVariant Value(const Cell& c, Kind kind) const;
    void Store(Cell& c, const QVariant& raw);
    int Bind(sqlite3_stmt* st, int index, const Cell& c) const;

    bool HasCurrent() const { return at == On && !currentDeleted; }
    // The stored cell of field `index` in the current row, when it can be
    // read as it is (no edit under way, a current row read in full);
    // nullptr sends the caller through Recordset::Field, which reports why.
    const Cell* Stored(int index) const {
        if (mode != None || pending || at != On || currentDeleted || wcur >= rows) return nullptr;
        wanted[size_t(index)] = 1;
        const Cell& c = At(wcur, index);
        return c.type == Cell::Unread ? nullptr : &c;
    }
    void EndEdit();
    bool RereadRow(qint64 rowid, std::vector<QVariant>& values);

    // ---- moving (the window is fetched as needed) ----
    enum Where : uint8_t { Before, On, After };
    enum FindFrom : uint8_t { FromStart, FromCurrent, FromEnd };
    bool Find(const QString& criteria, FindFrom from, int step);
    void SetOn(qint64 w);             // current = window row w
    bool GoFirst();                   // false when there are no rows
    bool GoLast();
    void GoNext();                    // past the last row: After
    void GoPrevious();                // before the first: Before
    bool GoPosition(qint64 p);        // p within 0..Total()-1
    qint64 Total();                   // kUnknown only on an error
    qint64 PositionOf(qint64 rowid);  // -1 when not a row of the recordset
    qint64 CurrentPosition();         // of the current row (or gap), -1 Before, Total() After
    bool Empty();
    // Reads the first page of a big table when a row is first needed.
    bool Settle();

    // Row ids and rows in pages.
    int FetchTable(qint64 key, int step, qint64 limit, qint64 offset = -1);
    // Whether the table truly has no row after `last` that a forward page
    // did not reach (kUnknown: from the start); false, with the error
    // recorded, when the seek meets a damaged page.
    bool ConfirmTableEnd(qint64 last);
    bool FetchKeys(qint64 first, qint64 count);
    bool FillWindow(sqlite3_stmt* st, bool reversed);
    bool ReadRow(sqlite3_stmt* st, int visible);
    // Reads the columns that a lean page left out, for every window row.
    bool CompleteWindow();
    QString Membership() const;  // the rows of a Table recordset, as SQL
    void ClearWindow();
    void AppendToWindow(qint64 rowid, const std::vector<QVariant>& values);
    qint64 WindowIndexOf(qint64 rowid) const;
    qint64 NextPage();
    bool FindSql(const QString& where, const QVariantList& binds, FindFrom from, int step);
    bool FindRows(FindFrom from, int step);

    std::shared_ptr<DatabaseImpl> db;
    QString sqlText;  // the SELECT, with the row id as last column when updatable
    QVariantList params;
    std::vector<sql::Attachment> attachments;
    QString table;    // the one table, when updatable
    bool updatable = false;
    Source source = Source::Snapshot;

    std::vector<Column> cols;
    // The window: rows held in memory, consecutive in the recordset's order.
    CellVector cells;  // row after row
    std::string arena;
    std::vector<qint64> rowids;  // row ids of the window rows (updatable)
    qint64 rows = 0;             // rows in the window
    qint64 wfirst = 0;           // position of the first window row, kUnknown when not known
    bool wAtStart = true;        // nothing before the window
    bool wAtEnd = true;          // nothing after it
    qint64 page = 0;             // size of the next page (grows while reading on)
    // A loop reading on through a table reads only the columns it has asked
    // for so far: `wanted` marks them, `lean` is set while such a page is
    // read, `partial` while the window holds Unread cells.
    mutable std::vector<char> wanted;
    std::vector<int> leanCols;  // the columns of a lean page, in the statement's order
    std::vector<int> leanSkip;  // and those it leaves Unread
    bool lean = false;
    bool leanable = false;  // a Table recordset whose column names are all distinct
    bool partial = false;

    // Table: rows with row id <= maxRowid, and those added here (greater).
    qint64 maxRowid = 0;
    std::vector<qint64> added;
    // Keyset: every row id, in order.
    std::vector<qint64> keys;
    qint64 total = kUnknown;  // rows in the recordset, when known
    bool pending = false;     // the first row is current but not read yet

    Where at = Before;
    qint64 wcur = 0;           // window row of the current row (or of the row after a deleted one)
    qint64 pos = kUnknown;     // position of the current row, kUnknown when not known
    qint64 key = 0;            // row id of the current row
    enum Mode { None, Adding, Editing } mode = None;
    std::vector<QVariant> buffer;  // the edit buffer, stored forms
    std::vector<char> dirty;
    // A value of the edit that could not be set: Update writes nothing.
    int refusedNumber = 0;
    QString refusedText;
    bool currentDeleted = false;
    bool noMatch = false;
    qint64 lastModifiedKey = 0;
    bool hasLastModified = false;

    mutable QHash<QString, int> names;
    mutable int lastIndex = -1;
    // Loops read the same fields in the same order: follows[f + 1] is the
    // field read after field f last time (follows[0]: after none), -1 unknown.
    mutable std::vector<int> follows;
    std::vector<int> rereadMap;  // recordset column -> column of SELECT * on the table

    QString criteriaText;
    std::unique_ptr<Criteria> criteria;
};

}  // namespace db
