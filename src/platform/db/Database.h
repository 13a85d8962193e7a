#pragma once
// Data access on SQLite with the vocabulary of the rest of the program:
// databases opened per operation, SQL in the dialect the windows write
// (translated here), recordsets read and written by field name.
//
// No exception leaves this layer. A failing call records an error in
// db::Err (number and description) that the caller may test and clear,
// and returns a neutral value (false, an empty or closed recordset, Null).

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QStringList>
#include <functional>
#include <memory>

struct sqlite3_stmt;

namespace db {

// The last error, as the statement-level error suppression expects it.
// One per thread (what a reading apart meets stays on its own thread).
class Err {
public:
    static int Number();
    static QString Description();
    static bool Failed() { return Number() != 0; }
    static void Clear();
    static void Raise(int number, const QString& description);
};

// Error numbers recorded by the layer.
enum ErrorCode {
    errNone = 0,
    errFileNotFound = 3024,      // the database file does not exist
    errCannotOpen = 3051,        // the file could not be opened (permissions, damage)
    errNotDatabase = 3343,       // the file is not a database
    errLocked = 3218,            // locked by another workstation
    errSyntax = 3075,            // the statement could not be prepared
    errNoSuchTable = 3078,       // no such table or query
    errNoSuchField = 3265,       // no field by that name
    errDuplicate = 3022,         // duplicate value in a unique index
    errFieldTooLong = 3163,      // value longer than the declared text size
    errTableExists = 3010,       // table already exists
    errFieldExists = 3380,       // column already exists
    errNoCurrentRecord = 3021,   // EOF/BOF or deleted record
    errUpdateWithoutEdit = 3020, // Update without AddNew or Edit
    errNotUpdatable = 3027,      // recordset cannot be updated
    errExecute = 3146,           // any other failure while running a statement
    errDamaged = 3049,           // the file is a damaged database
    errDatabaseExists = 3204,    // Create or a compaction target: the file exists already
    errIndexExists = 3375,       // an index by that name exists already on the table
    errNoTransaction = 3034,     // CommitTrans or Rollback without BeginTrans
    errTooFewParams = 3061,      // fewer (or more) values than "?" placeholders
    errRequired = 3314,          // Null in a NOT NULL column
    errTypeMismatch = 3464,      // a value that does not fit the column's type
    errNotOpen = 3420,           // the database or recordset is not open
    errRecordDeleted = 3167,     // the row was deleted meanwhile
};

class Recordset;
class DatabaseImpl;

// One row of Database::ForEachRow: every column as Recordset::FieldText
// gives it (a Null as an empty text), which columns are Null, and each
// column's number (NaN where a text is stored: Number() reads the text).
struct RowTexts {
    QStringList texts;
    QList<bool> nulls;
    QList<double> numbers;
    // The column as a number, as Recordset::FieldDouble reads it: the
    // stored number, 0 for a Null, else its text read as a number (0 when
    // it is none).
    double Number(int column) const {
        const double n = numbers[column];
        return n == n ? n : texts[column].toDouble();
    }
};

// One row of Database::ForEachRowRead, each column read only when asked
// and only as asked: for long passes that use a few columns of each row.
// Valid only inside the call that hands it over.
class RowReader {
public:
    bool IsNull(int column) const;
    // The column as Recordset::FieldDouble and FieldText read it.
    double Double(int column) const;
    QString Text(int column) const;
    // The stored UTF-8 bytes of a column holding a text that reads as it is
    // stored (no date): equal bytes are equal Text(). False (and `bytes`
    // empty) for anything else: a Null, a number, a date.
    bool StoredText(int column, QByteArrayView& bytes) const;

private:
    friend class Database;
    RowReader() = default;
    void* st_ = nullptr;
    const void* kinds_ = nullptr;
    bool utf8_ = true;
};

// A database that the start-up check found damaged and that was not
// restored is unavailable while the program runs: nothing opens it, attaches
// it or creates a file in its place, so what is left of it stays as it was
// for the restore offered again at the next start. Open and the other entry
// points fail with errCannotOpen and a message that says so.
// `withCopy` false: the check found no sound safety copy of it, so nothing
// will be offered to restore it, and its notices say so.
void SetUnavailable(const QString& path, bool unavailable, bool withCopy = true);
bool IsUnavailable(const QString& path);
bool UnavailableWithoutCopy(const QString& path);
// Raises errCannotOpen with the message for an unavailable database and
// returns true when `path` is one.
bool RefuseUnavailable(const QString& path);

// A database file. Copies share the same open connection.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&);
    Database& operator=(const Database&);

    // Opens an existing file; a missing file is an error (nothing is created).
    static Database Open(const QString& path);
    // Creates a new file (error if it exists already) and opens it.
    static Database Create(const QString& path);

    bool IsOpen() const;
    QString Path() const;

    // Runs one statement (Access SQL is translated). Values in `params`
    // bind to the "?" placeholders in order. Returns false on error.
    bool Execute(const QString& sql, const QVariantList& params = {});
    // Rows changed by the last Execute.
    long long RecordsAffected() const;

    // A recordset on a table name or on a SELECT statement.
    Recordset OpenRecordset(const QString& tableOrSql, const QVariantList& params = {});
    // A snapshot: every row of a SELECT read at once, in the query's own
    // order, read-only (for lists and sums over many rows of one table,
    // which a recordset would read row id by row id).
    Recordset OpenSnapshot(const QString& sql, const QVariantList& params = {});

    // Every row of a SELECT read straight through in the query's own order,
    // each handed to `row` as it is read; nothing is kept between rows (for
    // lists filled from a query). The file is not changed meanwhile through
    // this connection's statement. False, with the error recorded, when the
    // query does not run to its end.
    bool ForEachRow(const QString& sql, const QVariantList& params, const std::function<void(const RowTexts&)>& row);

    // The same pass, each row handed as a RowReader: its columns are read
    // only as the caller asks for them.
    bool ForEachRowRead(const QString& sql, const QVariantList& params, const std::function<void(const RowReader&)>& row);

    // First column of the first row of a query, Null when none or on error.
    QVariant Scalar(const QString& sql, const QVariantList& params = {});

    bool TableExists(const QString& table);
    bool FieldExists(const QString& table, const QString& field);
    QStringList TableNames();

    bool BeginTrans();
    bool CommitTrans();
    bool Rollback();
    bool InTransaction() const;

    // Joins another existing database file to this connection under `alias`
    // (its tables are then reached by their own names when this file has no
    // table of that name), so that one transaction writes to every file and
    // commits them together. Not inside a transaction. False, with the error
    // recorded, when the file is missing or cannot be joined.
    bool Attach(const QString& alias, const QString& path);
    // Separates a joined file (at the end of the transaction when one runs).
    void Detach(const QString& alias);
    // The file and every file joined to it still the files they were when
    // opened and joined: a connection kept from one save to the next is
    // used again only then.
    bool SameFiles() const;

    void Close();

    // Raw handle for the benchmark and the compactor only.
    void* RawHandle() const;

    // How long a statement waits for another workstation's lock before it
    // fails with errLocked (milliseconds; 5000 unless changed). Applies to
    // databases opened afterwards.
    static void SetBusyTimeout(int milliseconds);
    static int BusyTimeout();

    // A window that opens a file a dozen times (each list, each total) would
    // read its schema a dozen times: the closed connection of a file opened
    // again within a short while (milliseconds; 2000 unless changed, 0 keeps
    // none) is kept until the event loop is next idle, at most that while,
    // and the next Open of the same file takes it if the file has not changed
    // meanwhile. A kept connection holds no lock and no transaction.
    static void SetKeepIdle(int milliseconds);
    // Closes the kept connections of `path` (of every file when empty):
    // before a file is renamed, replaced or removed.
    static void ReleaseIdle(const QString& path = QString());

    // While one lives, a run that opens the same files over and over (a
    // batch of documents saved one by one) keeps every connection it closes
    // for its next open of that file, whatever the while and the event loop
    // do, and takes it again although its own saves changed the file since
    // (the engine itself reads again what changed). A file renamed over or
    // made anew is still opened afresh. On the windows' thread; nests.
    class HoldOpen {
    public:
        HoldOpen();
        ~HoldOpen();
        HoldOpen(const HoldOpen&) = delete;
        HoldOpen& operator=(const HoldOpen&) = delete;
    };

private:
    explicit Database(std::shared_ptr<DatabaseImpl> impl);
    bool EachSelectRow(const QString& sql, const QVariantList& params,
                       const std::function<void(sqlite3_stmt*)>& start, const std::function<void()>& row);
    Recordset Open(const QString& tableOrSql, const QVariantList& params, bool snapshot);
    std::shared_ptr<DatabaseImpl> d;
    friend class Recordset;
};

class RecordsetImpl;

// A dynaset: rows of a table or of a SELECT, read by field name, and
// (when they come from one table) edited in place. Rows are read in pages as
// they are reached (no lock stays on the file between calls); rows that
// other objects add meanwhile show after Requery.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool IsOpen() const;

    // Field value of the current row: Null (invalid QVariant or null),
    // qint64, double, QString, QDateTime (date columns), bool (yes/no columns).
    QVariant Field(const QString& name) const;
    QVariant Field(int index) const;
    QVariant operator[](const QString& name) const { return Field(name); }
    // The same values as Field(...).toString(), .toLongLong(), .toDouble()
    // and .isNull(), read from the stored row without a QVariant between:
    // for loops over many rows.
    QString FieldText(const QString& name) const;
    QString FieldText(int index) const;
    qint64 FieldLong(const QString& name) const;
    qint64 FieldLong(int index) const;
    double FieldDouble(const QString& name) const;
    double FieldDouble(int index) const;
    bool FieldIsNull(const QString& name) const;
    bool FieldIsNull(int index) const;
    // Sets a value in the edit buffer (after AddNew or Edit).
    void SetField(const QString& name, const QVariant& value);

    int FieldCount() const;
    QString FieldName(int index) const;

    void AddNew();
    void Edit();
    bool Update();
    void CancelUpdate();
    bool Delete();

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int rows);
    bool Eof() const;   // past the last row (EOF is a C macro)
    bool Bof() const;
    long long RecordCount() const;
    // Zero-based position in the rows read, -1 when none.
    long long AbsolutePosition() const;
    void SetAbsolutePosition(long long pos);

    // Criteria in the dialect of a WHERE clause ("Codigo = 'A1'").
    bool FindFirst(const QString& criteria);
    bool FindNext(const QString& criteria);
    bool FindLast(const QString& criteria);
    bool FindPrevious(const QString& criteria);
    bool NoMatch() const;

    // True when the rows come from one table and can be edited in place.
    bool Updatable() const;
    // Position of the row last added or changed by Update, -1 when none
    // (after AddNew and Update the current row stays where it was; the new
    // row is appended at the end).
    long long LastModified() const;

    void Requery();
    void Close();

private:
    friend class Database;
    std::unique_ptr<RecordsetImpl> d;
};

// Copies `source` into a new compacted file `target`. The target must not
// exist. Returns false (and records an error) when the copy is incomplete;
// the source is never touched.
bool CompactDatabase(const QString& source, const QString& target);

// The translation of one Access statement into SQLite; exposed for the SQL
// console and for tests.
QString TranslateSql(const QString& accessSql);

// Quotes a text as an SQL literal, doubling embedded quotes.
QString Quote(const QString& text);

}  // namespace db
