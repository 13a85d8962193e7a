#include "data/Upgrade.h"

#include "common/Basico.h"
#include "data/YearlyFiles.h"
#include "platform/files/Paths.h"

#include <QCoreApplication>
#include <QDate>

namespace upgrade {

namespace {

struct SessionState {
    int depth = 0;
    Trouble first;
    int yielding = 0;
};

SessionState& state() {
    static SessionState s;
    return s;
}

const QString kLockedOrReadOnly =
    QStringLiteral("está bloqueado por otro puesto o no admite cambios");
const QString kUnreadable = QStringLiteral("no se puede abrir o está dañado");
const QString kMissing = QStringLiteral("no se encuentra");

bool Skipping() {
    return state().depth > 0 && !state().first.IsEmpty();
}

// A failure that says the file itself cannot be used now, rather than a
// statement that has nothing to do (a column or table that exists ...).
// (A read-only file refuses writes as "not updatable".)
bool IsFileFailure(int number) {
    return number == db::errLocked || number == db::errNotUpdatable || number == db::errCannotOpen ||
           number == db::errNotDatabase || number == db::errDamaged;
}

QString ReasonOf(int number) {
    return number == db::errLocked || number == db::errNotUpdatable ? kLockedOrReadOnly : kUnreadable;
}

}  // namespace

Session::Session() : outer_(state().first) {
    ++state().depth;
    state().first = Trouble();
}

Session::~Session() {
    --state().depth;
    // An inner session (one yearly file caught up inside a pass) keeps its
    // trouble to itself; the outer one goes on with its own.
    state().first = outer_;
}

Trouble Session::Noted() {
    return state().first;
}

bool Session::Active() {
    return state().depth > 0;
}

namespace {

void NoteNumber(const QString& path, int number) {
    if (state().depth > 0 && state().first.IsEmpty()) state().first = Trouble{path, ReasonOf(number), number};
}

}  // namespace

void NoteFailure(const db::Database& base) {
    if (IsFileFailure(db::Err::Number())) NoteNumber(base.Path(), db::Err::Number());
}

void Note(const QString& path, const QString& reason) {
    if (state().depth > 0 && state().first.IsEmpty()) state().first = Trouble{path, reason};
}

int CurrentYear() {
    return QDate::currentDate().year();
}

db::Database Open(const QString& path) {
    if (Skipping()) return db::Database();
    const QString found = files::FindExisting(path);
    const bool exists = files::Exists(found);
    db::Database base = db::Database::Open(found);
    if (exists && !base.IsOpen()) NoteNumber(found, db::Err::Number());
    return base;
}

db::Database OpenData(const QString& name) {
    return Open(Basico::Ruta_Fichero(name));
}

bool Run(db::Database& base, const QString& sql, const QVariantList& params) {
    if (Skipping() || !base.IsOpen()) {
        // The statement cannot run: record the failure as the layer would.
        if (!base.IsOpen()) db::Err::Raise(db::errCannotOpen, QStringLiteral("Base de datos no abierta"));
        return false;
    }
    if (base.Execute(sql, params)) return true;
    if (IsFileFailure(db::Err::Number())) NoteNumber(base.Path(), db::Err::Number());
    return false;
}

void ForEachYear(int first, int last, const std::function<void(db::Database&)>& work,
                 bool oneTransaction) {
    for (const yearly::File& file : yearly::Existing(first, last)) {
        if (Skipping()) return;
        db::Database base = Open(file.path);
        if (!base.IsOpen()) continue;
        db::Err::Clear();
        const bool inTransaction = oneTransaction && base.BeginTrans();
        if (oneTransaction && !inTransaction && IsFileFailure(db::Err::Number())) {
            // The write lock could not be had: the file is busy elsewhere.
            NoteNumber(base.Path(), db::Err::Number());
            base.Close();
            continue;
        }
        work(base);
        if (inTransaction && base.InTransaction() && !base.CommitTrans()) {
            base.Rollback();
            NoteNumber(base.Path(), db::errLocked);
        }
        base.Close();
    }
}

Trouble CheckFiles(const QStringList& paths, const QStringList& required) {
    for (const QString& name : paths) {
        const QString path = files::FindExisting(name);
        if (!files::Exists(path)) {
            if (required.contains(name)) return Trouble{path, kMissing};
            continue;
        }
        db::Err::Clear();
        db::Database base = db::Database::Open(path);
        if (!base.IsOpen()) return Trouble{path, ReasonOf(db::Err::Number())};
        // Reading the catalogue fails on a file that is not a database.
        base.TableNames();
        if (db::Err::Failed()) {
            const int number = db::Err::Number();
            base.Close();
            return Trouble{path, ReasonOf(number)};
        }
        // A write that is rolled back at once: refused on a file held by
        // another workstation or that cannot be written.
        bool writable = base.BeginTrans();
        if (writable) {
            db::Err::Clear();
            const bool created =
                base.Execute(QStringLiteral("CREATE TABLE Comprobacion_Escritura (Valor INT)"));
            writable = created || db::Err::Number() == db::errTableExists;
            base.Rollback();
        }
        base.Close();
        db::Err::Clear();
        if (!writable) return Trouble{path, kLockedOrReadOnly};
    }
    return Trouble();
}

namespace {

// Rows whose two columns differ in presence, text or length.
bool SameTexts(db::Database& base, const QString& table, const QString& a, const QString& b) {
    const QVariant differing = base.Scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (%2 IS NULL AND %3 IS NOT NULL) OR "
                       "(%2 IS NOT NULL AND %3 IS NULL) OR %2 <> %3 OR Len(%2) <> Len(%3)")
            .arg(table, a, b));
    return differing.isValid() && !differing.isNull() && differing.toLongLong() == 0;
}

}  // namespace

bool RebuildAsMemo(db::Database& base, const QString& table, const QStringList& columns,
                   const QString& bridge) {
    if (Skipping() || !base.IsOpen() || !base.TableExists(table)) return true;
    // Nothing to do when every column is a long text already and no scratch
    // column was left behind: the table is not touched at all.
    bool done = !base.FieldExists(table, bridge);
    for (const QString& column : columns)
        done = done && IsLongText(base, table, column);
    db::Err::Clear();
    if (done) return true;
    if (!base.BeginTrans()) {
        if (IsFileFailure(db::Err::Number())) NoteNumber(base.Path(), db::Err::Number());
        return false;
    }
    bool ok = true;
    auto run = [&](const QString& sql) {
        if (ok && !Run(base, sql)) ok = false;
    };
    auto check = [&](const QString& a, const QString& b) {
        if (ok && !SameTexts(base, table, a, b)) ok = false;
    };
    const QString alter = QStringLiteral("ALTER TABLE ") + table;

    if (base.FieldExists(table, bridge)) {
        QStringList gone;
        for (const QString& column : columns)
            if (!base.FieldExists(table, column)) gone << column;
        // Only when one column is gone can we tell whose text the scratch
        // column holds; it then becomes that column again.
        if (gone.size() == 1) {
            run(alter + " ADD COLUMN " + gone[0] + " MEMO");
            run(QStringLiteral("UPDATE %1 SET %2=%3").arg(table, gone[0], bridge));
            check(gone[0], bridge);
        }
        run(alter + " DROP COLUMN " + bridge);
    }

    for (const QString& column : columns) {
        if (!ok) break;
        if (!base.FieldExists(table, column)) {
            run(alter + " ADD COLUMN " + column + " MEMO");
            continue;
        }
        if (IsLongText(base, table, column)) continue;
        run(alter + " ADD COLUMN " + bridge + " MEMO");
        run(QStringLiteral("UPDATE %1 SET %2=%3").arg(table, bridge, column));
        check(bridge, column);
        run(alter + " DROP COLUMN " + column);
        run(alter + " ADD COLUMN " + column + " MEMO");
        run(QStringLiteral("UPDATE %1 SET %2=%3").arg(table, column, bridge));
        check(column, bridge);
        run(alter + " DROP COLUMN " + bridge);
    }

    if (ok && !base.CommitTrans()) {
        ok = false;
        NoteNumber(base.Path(), db::errLocked);
    }
    if (!ok) base.Rollback();
    return ok;
}

YieldScope::YieldScope() { ++state().yielding; }
YieldScope::~YieldScope() { --state().yielding; }

void Yield() {
    if (state().yielding > 0 && QCoreApplication::instance()) QCoreApplication::processEvents();
}

bool IsLongText(db::Database& base, const QString& table, const QString& column) {
    const QVariant type = base.Scalar(
        QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"), {table, column});
    db::Err::Clear();
    return type.isValid() && !type.isNull() && type.toString().compare(QLatin1String("LONGTEXT"), Qt::CaseInsensitive) == 0;
}

}  // namespace upgrade
