/*
 * Runs a movable, updatable cursor over an SQLite query and keeps only a window of its rows in
 * memory. Load describes the columns and picks a way of reading: a Snapshot holds the whole
 * result, a Keyset holds the list of row ids, and a Table is paged by row id. ReadRow packs each
 * row into cells whose texts lie in one shared arena, and Value turns a cell into a QVariant when
 * a field is read. Moves and searches replace the window and must keep wfirst, wAtStart, wAtEnd,
 * wcur, pos and key in agreement. Edits gather in a buffer that Update writes by row id, then
 * mirrors into the window. The public Recordset methods check that there is something open, settle
 * a postponed first page and hand over to RecordsetImpl.
 */
#include "platform/db/Database.h"

#include "platform/db/Connection.h"
#include "platform/db/AccessText.h"
#include "platform/db/Criteria.h"
#include "platform/db/SqlTranslator.h"

#include <sqlite3.h>

#include <QSet>
#include <algorithm>
#include <cstring>

namespace db {

namespace {
void NoCurrent() { Err::Raise(errNoCurrentRecord, QStringLiteral("No hay un registro activo.")); }
void NotUpdatable() {
    Err::Raise(errNotUpdatable, QStringLiteral("No se puede actualizar: el Recordset es de sólo lectura."));
}
void NoSuchField(const QString& name) {
    Err::Raise(errNoSuchField, QStringLiteral("No se encuentra el campo '%1' en el Recordset.").arg(name));
}
void NotOpenRecordset() { Err::Raise(errNotOpen, QStringLiteral("El Recordset no está abierto.")); }
}  // namespace

// ---------------------------------------------------------------------------
// RecordsetImpl

namespace {
// Pages: the first few rows, then pages that grow while a loop reads on, up
// to a size whose cells stay in the processor's cache while they are read.
constexpr qint64 kFirstPage = 64;
// The page size left behind by a search that lands outside the window. NextPage doubles it to 32
// and then raises it to kFirstPage, so the first move after such a search reads 64 rows.
constexpr qint64 kFindPage = 16;
// Also the number of keys FindSql tests in one query when too many rows match.
constexpr qint64 kMaxPage = 1024;
// A criterion's matching row ids read at once (more: tested a page at a time).
constexpr qint64 kMatchSet = 4096;

}  // namespace

namespace {
// A text in a QVariant without copying it there (a copy of a QString costs
// two atomic reference counts, per field of every row a loop reads).
inline QVariant RecordsetTextVariant(QString&& text) {
    const QString empty;  // copied without a reference count: it holds nothing
    // Built with a string already inside, so that setValue finds the type in place and can move
    // the text in.
    QVariant v(QMetaType::fromType<QString>(), &empty);
    v.setValue(std::move(text));
    return v;
}
}  // namespace

RecordsetImpl::RecordsetImpl() = default;

// Everything a recordset holds goes with it: nothing is kept for the next.
RecordsetImpl::~RecordsetImpl() = default;

// The value as stored, with no regard to the column's kind: a yes/no stays a number and a date
// stays text. Edit fills its buffer with these, so fields that are not assigned keep their stored
// form.
QVariant RecordsetImpl::Raw(const Cell& c) const {
    switch (c.type) {
    case Cell::Int: return QVariant(c.i);
    case Cell::Real: return QVariant(c.d);
    case Cell::Text: return RecordsetTextVariant(QString::fromUtf8(Bytes(c), int(c.len)));
    case Cell::Blob: return QVariant(QByteArray(Bytes(c), int(c.len)));
    default: return QVariant();
    }
}

// The value as callers see it. In a Bool column any nonzero number reads as true, so both 1 and -1
// do. A text that may be a date but does not parse as one is returned as plain text.
QVariant RecordsetImpl::Value(const Cell& c, Kind kind) const {
    switch (c.type) {
    case Cell::Int: return kind == Kind::Bool ? QVariant(c.i != 0) : QVariant(c.i);
    case Cell::Real: return kind == Kind::Bool ? QVariant(c.d != 0) : QVariant(c.d);
    case Cell::Text:
        if (MayBeDate(kind, c.len)) {
            text::DateParts p;
            if (text::ParseIso(Bytes(c), int(c.len), p)) return QVariant(p.toDateTime());
        }
        return RecordsetTextVariant(QString::fromUtf8(Bytes(c), int(c.len)));
    case Cell::Blob: return QVariant(QByteArray(Bytes(c), int(c.len)));
    default: return QVariant();
    }
}

// The reverse of Raw. Texts and blobs are added at the end of the arena, so overwriting a cell
// leaves its old bytes there until ClearWindow. The cell is reset first, which is what makes a
// null value end as an empty cell.
void RecordsetImpl::Store(Cell& c, const QVariant& raw) {
    c = Cell();
    if (!raw.isValid() || raw.isNull()) return;
    switch (raw.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
        c.type = Cell::Int;
        c.i = raw.toLongLong();
        return;
    case QMetaType::Bool:
        c.type = Cell::Int;
        // True is written as -1, which Value reads back as true because it only tests for nonzero.
        c.i = raw.toBool() ? -1 : 0;
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        c.type = Cell::Real;
        c.d = raw.toDouble();
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = raw.toByteArray();
        c.type = Cell::Blob;
        // An offset and not a pointer, because the arena may move when it grows.
        c.off = arena.size();
        c.len = uint32_t(b.size());
        arena.append(b.constData(), size_t(b.size()));
        return;
    }
    // Whatever is not a listed number, a yes/no or a blob is kept as its text; that includes an
    // unsigned 64-bit number.
    default: {
        const QByteArray u = raw.toString().toUtf8();
        c.type = Cell::Text;
        c.off = arena.size();
        c.len = uint32_t(u.size());
        arena.append(u.constData(), size_t(u.size()));
        return;
    }
    }
}

// SQLITE_STATIC makes SQLite use the arena's bytes without copying them, so the arena must not
// grow or be cleared until the statement has run.
int RecordsetImpl::Bind(sqlite3_stmt* st, int index, const Cell& c) const {
    switch (c.type) {
    case Cell::Int: return sqlite3_bind_int64(st, index, c.i);
    case Cell::Real: return sqlite3_bind_double(st, index, c.d);
    case Cell::Text: return sqlite3_bind_text(st, index, Bytes(c), int(c.len), SQLITE_STATIC);
    case Cell::Blob: return sqlite3_bind_blob(st, index, Bytes(c), int(c.len), SQLITE_STATIC);
    default: return sqlite3_bind_null(st, index);
    }
}

namespace {
// The query's own parameters take the indexes from 1 up. Page bounds are named ?901 and ?902 to
// stay clear of them, which holds while a query has no more than 900 parameters.
void BindUser(sqlite3_stmt* st, const QVariantList& params) {
    for (int i = 0; i < int(params.size()); ++i) BindValue(st, i + 1, params[i]);
}
}  // namespace

bool RecordsetImpl::ReadRow(sqlite3_stmt* st, int visible) {
    // The row's cells are written in place: one size change per row, no
    // value objects, texts copied once into the arena.
    // The cells grow by doubling; the callers trim them to the rows read.
    // In a lean page the cells of the columns left out are made Unread as
    // they are added, and only the statement's columns are visited.
    const size_t base = size_t(rows) * size_t(visible);
    // With 5 columns, the third row needs 15 cells: the 10 there are doubled to 20, so 5 are
    // spare. This is why the callers cut the vector back to rows times columns.
    if (cells.size() < base + size_t(visible)) cells.resize(std::max(base + size_t(visible), cells.size() * 2));
    Cell* const row = cells.data() + base;
    // Maps a column of the statement to its column in the window. If only columns 0 and 3 are
    // wanted, leanCols is {0, 3} and statement column 1 is written to row[3].
    const int* const pick = lean ? leanCols.data() : nullptr;
    const int n = lean ? int(leanCols.size()) : visible;
    if (lean) {
        for (const int c : leanSkip) row[c] = Cell{Cell::Unread, 0, {0}};
        // Tells CompleteWindow that the window now has cells that were not read.
        if (!leanSkip.empty()) partial = true;
    }
    for (int k = 0; k < n; ++k) {
        Cell* const cell = row + (pick ? pick[k] : k);
        sqlite3_value* v = sqlite3_column_value(st, k);
        const int type = sqlite3_value_type(v);
        switch (type) {
        case SQLITE_INTEGER:
            cell->type = Cell::Int;
            cell->len = 0;
            cell->i = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            cell->type = Cell::Real;
            cell->len = 0;
            cell->d = sqlite3_value_double(v);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const bool isText = type == SQLITE_TEXT;
            // In a UTF-8 file a text's bytes are taken as they are stored,
            // without the copy that a terminating nul needs.
            const char* p = !isText || db->utf8 ? static_cast<const char*>(sqlite3_value_blob(v))
                                                : reinterpret_cast<const char*>(sqlite3_value_text(v));
            cell->type = isText ? Cell::Text : Cell::Blob;
            // Asked after the text or blob call, since that call may convert the value and the
            // length has to be that of the converted bytes.
            cell->len = uint32_t(sqlite3_value_bytes(v));
            cell->off = arena.size();
            // SQLite gives a null pointer for an empty blob; the cell then keeps length 0 and the
            // arena is not touched.
            if (p && cell->len) arena.append(p, cell->len);
            else cell->len = 0;
            break;
        }
        default:
            *cell = Cell();
            break;
        }
    }
    // An updatable query carries the row id right after its last column: at index `visible` in a
    // full read, at the number of wanted columns in a lean one. It keeps rowids exactly as long as
    // the window, which the window's users index by the same row number.
    if (updatable) rowids.push_back(sqlite3_column_int64(st, n));
    ++rows;
    return true;
}

// The columns a lean page left out, read for the whole window at once; a
// row deleted meanwhile by another workstation shows them empty.
bool RecordsetImpl::CompleteWindow() {
    if (!partial) return true;
    // Cleared before the read, so the window is completed once at most; every way out below blanks
    // what is still Unread.
    partial = false;
    // One column missed suggests others will be, so later lean pages of this recordset ask for
    // every column and need no second read. Load sets the marks back to zero.
    std::fill(wanted.begin(), wanted.end(), char(1));
    const size_t n = cols.size();
    auto blank = [&] {
        for (Cell& c : cells)
            if (c.type == Cell::Unread) c = Cell();
    };
    if (rows == 0 || !db || !db->IsOpen()) {
        blank();
        if (rows > 0) { RaiseNotOpen(); return false; }
        return true;
    }
    // Only Table recordsets have lean pages, so the window's row ids ascend and its first and last
    // bound everything it holds.
    const QString q = QStringLiteral("SELECT * FROM (") + sqlText +
                      QStringLiteral(") WHERE rowid >= ?901 AND rowid <= ?902 ORDER BY rowid");
    sqlite3_stmt* st = db->Prepare(q);
    if (!st) { blank(); return false; }
    BindUser(st, params);
    sqlite3_bind_int64(st, 901, rowids.front());
    sqlite3_bind_int64(st, 902, rowids.back());
    const int visible = int(n);
    // Each row read in place of a scratch row at the end, then its missing
    // cells moved to the window row with the same row id.
    const qint64 keep = rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const qint64 id = sqlite3_column_int64(st, visible);
        const qint64 w = WindowIndexOf(id);
        // A row id inside the range that the window does not hold, such as one inserted since the
        // page was read, is passed over.
        if (w < 0 || w >= keep) continue;
        // Reads a whole row because lean is off here: GoNext sets it only around its own fetch.
        // With a window of 64 rows the scratch row is number 64, just past the last.
        ReadRow(st, visible);
        // Both pointers are taken after ReadRow, which may have moved the cells when it made room.
        Cell* from = cells.data() + size_t(rows - 1) * n;
        Cell* to = cells.data() + size_t(w) * n;
        for (size_t c = 0; c < n; ++c)
            if (to[c].type == Cell::Unread) to[c] = from[c];
        // Drops the scratch row but not its bytes in the arena, because the cells just moved still
        // point to them.
        cells.resize(size_t(keep) * n);
        rowids.resize(size_t(keep));
        rows = keep;
    }
    db->Done(st, true);
    blank();
    if (rc != SQLITE_DONE) { RaiseSqlite(db->handle, rc, q); return false; }
    return true;
}

// Empties the rows only. wfirst, wAtStart, wAtEnd and the current row keep their old values, so
// the caller has to set them to match what it reads next.
void RecordsetImpl::ClearWindow() {
    partial = false;
    cells.clear();
    arena.clear();
    rowids.clear();
    rows = 0;
}

// Reads every row of a statement into the window (in reverse for a
// descending read, so that the window keeps the recordset's order).
bool RecordsetImpl::FillWindow(sqlite3_stmt* st, bool reversed) {
    ClearWindow();
    const int visible = int(cols.size());
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) ReadRow(st, visible);
    // Removes the spare cells left by the doubling; AppendToWindow and the row copies rely on the
    // size being exactly rows times columns.
    cells.resize(size_t(rows) * size_t(visible));
    if (rc != SQLITE_DONE) {
        RaiseSqlite(db->handle, rc, sqlText);
        ClearWindow();
        return false;
    }
    if (reversed && rows > 1) {
        const size_t n = cols.size();
        // A descending read that gave ids 90, 89, 88 becomes 88, 89, 90. The binary searches in
        // WindowIndexOf and PositionOf need that order. The arena stays as it is, since the cells
        // carry their offsets with them.
        for (qint64 i = 0, j = rows - 1; i < j; ++i, --j) {
            std::swap_ranges(cells.begin() + long(size_t(i) * n), cells.begin() + long(size_t(i + 1) * n),
                             cells.begin() + long(size_t(j) * n));
            std::swap(rowids[size_t(i)], rowids[size_t(j)]);
        }
    }
    return true;
}


// The condition that says which rows belong to a Table recordset: those present at the open plus
// those added through it. With maxRowid 500 and rows 501 and 507 added here, it gives (rowid <=
// 500 OR rowid IN (501,507)). The parentheses matter because callers append more conditions with
// AND.
QString RecordsetImpl::Membership() const {
    QString m = QStringLiteral("rowid <= %1").arg(maxRowid);
    if (!added.empty()) {
        QStringList ids;
        for (qint64 id : added) ids << QString::number(id);
        m = QLatin1Char('(') + m + QStringLiteral(" OR rowid IN (") + ids.join(QLatin1Char(',')) + QStringLiteral("))");
    }
    return m;
}

// A page of a Table recordset: the rows after (step 1) or before (step -1)
// row id `from` (kUnknown: from the start or the end), or the rows from
// position `offset`. Returns how many, -1 on an error.
int RecordsetImpl::FetchTable(qint64 from, int step, qint64 limit, qint64 offset) {
    if (!db || !db->IsOpen()) { RaiseNotOpen(); return -1; }
    // A lean page selects only the columns asked for: the others are not
    // even decoded from the stored rows.
    QString q = QStringLiteral("SELECT ");
    // The two lists are rebuilt for each page, since a field read for the first time during the
    // last page has been marked in `wanted` meanwhile.
    if (lean) {
        leanCols.clear();
        leanSkip.clear();
        for (size_t c = 0; c < cols.size(); ++c)
            if (wanted[c]) {
                q += sql::QuoteIdent(cols[c].name) + QStringLiteral(", ");
                leanCols.push_back(int(c));
            } else {
                leanSkip.push_back(int(c));
            }
        // The row id goes last, where ReadRow looks for it after the wanted columns.
        q += QStringLiteral("rowid");
    } else {
        q += QLatin1Char('*');
    }
    q += QStringLiteral(" FROM (") + sqlText + QStringLiteral(") WHERE ") + Membership();
    if (from != kUnknown) q += step > 0 ? QStringLiteral(" AND rowid > ?901") : QStringLiteral(" AND rowid < ?901");
    q += step > 0 ? QStringLiteral(" ORDER BY rowid") : QStringLiteral(" ORDER BY rowid DESC");
    // The limit is part of the text, so each page size makes its own statement. The doubling keeps
    // them few: 64, 128, 256, 512 and 1024.
    q += QStringLiteral(" LIMIT %1").arg(limit);
    if (offset > 0) q += QStringLiteral(" OFFSET %1").arg(offset);
    // Added row ids and offsets make the text different from one call to the next, so such a
    // statement is not worth keeping.
    const bool cache = added.empty() && offset <= 0;
    sqlite3_stmt* st = db->Prepare(q, cache);
    if (!st) return -1;
    BindUser(st, params);
    if (from != kUnknown) sqlite3_bind_int64(st, 901, from);
    // Only the rows are set here; where the page lies in the recordset is for the caller to record
    // in wfirst, wAtStart and wAtEnd.
    const bool ok = FillWindow(st, step < 0);
    db->Done(st, cache);
    if (!ok) return -1;
    // A forward scan bounded above by row id ends quietly where it meets a
    // damaged page, as if the table ended there: an apparent end is
    // confirmed by one seek past the last row, which meets the damage.
    if (step > 0 && rows < limit && !ConfirmTableEnd(rows > 0 ? rowids.back() : from)) {
        ClearWindow();
        return -1;
    }
    return int(rows);
}

// Decides whether a short page really reached the end of the table. `last` is the last row id
// read, or kUnknown to ask for the table's first row. Returns false, with the error raised, if a
// query fails or the row found cannot belong to a sound table.
bool RecordsetImpl::ConfirmTableEnd(qint64 last) {
    QString q = QStringLiteral("SELECT rowid FROM ") + sql::QuoteIdent(table);
    if (last != kUnknown) q += QStringLiteral(" WHERE rowid > ?");
    q += QStringLiteral(" ORDER BY rowid LIMIT 1");
    sqlite3_stmt* st = db->Prepare(q, true);
    if (!st) return false;
    if (last != kUnknown) sqlite3_bind_int64(st, 1, last);
    int rc = sqlite3_step(st);
    const qint64 found = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    db->Done(st, true);
    if (rc == SQLITE_DONE) return true;
    if (rc != SQLITE_ROW) {
        RaiseSqlite(db->handle, rc, q);
        return false;
    }
    // A row the query filtered out, or one another workstation added since
    // the open; a page overwritten in part gives row ids past the table's
    // last one, which is how the scan above was stopped.
    if (found <= maxRowid) return true;
    const QString m = QStringLiteral("SELECT max(rowid) FROM ") + sql::QuoteIdent(table);
    st = db->Prepare(m, true);
    if (!st) return false;
    rc = sqlite3_step(st);
    const qint64 maxNow = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    db->Done(st, true);
    if (rc != SQLITE_ROW) {
        RaiseSqlite(db->handle, rc, m);
        return false;
    }
    // Say the scan stopped at 120 and maxRowid is 500. A next row of 130 was accepted above. A
    // next row of 510 is accepted here if the largest is now 512, but 9000 against a largest of
    // 512 is reported as damage.
    if (found <= maxNow) return true;
    RaiseSqlite(db->handle, SQLITE_CORRUPT, q);
    return false;
}

// The window of a Keyset recordset: keys[first .. first + count).
bool RecordsetImpl::FetchKeys(qint64 first, qint64 count) {
    ClearWindow();
    // An empty range leaves an empty window that still knows whether it lies at the start or the
    // end of the keys. For other ranges first + count must not pass keys.size(); the callers clamp
    // it.
    if (count <= 0) {
        wfirst = first;
        wAtStart = first <= 0;
        wAtEnd = first >= qint64(keys.size());
        return true;
    }
    if (!db || !db->IsOpen()) { RaiseNotOpen(); return false; }
    QStringList ids;
    // From row id to its place in this page, because a query with IN returns the rows in no
    // promised order.
    QHash<qint64, qint64> slot;
    for (qint64 k = first; k < first + count; ++k) {
        ids << QString::number(keys[size_t(k)]);
        slot.insert(keys[size_t(k)], k - first);
    }
    const QString q = QStringLiteral("SELECT * FROM (") + sqlText + QStringLiteral(") WHERE rowid IN (") +
                      ids.join(QLatin1Char(',')) + QLatin1Char(')');
    // Not kept for reuse: the list of ids is different for every page.
    sqlite3_stmt* st = db->Prepare(q, false);
    if (!st) return false;
    BindUser(st, params);
    const bool ok = FillWindow(st, false);
    db->Done(st, false);
    if (!ok) return false;
    // Put the rows in the order of the keys; a row that no longer meets the
    // query's condition (changed here) is read from the table itself, one
    // deleted meanwhile shows empty.
    const size_t n = cols.size();
    // The cells are copied with their arena offsets, which stay valid because the arena is only
    // added to from here on.
    CellVector ordered(size_t(count) * n);
    std::vector<char> have(size_t(count), 0);
    for (qint64 r = 0; r < rows; ++r) {
        const auto it = slot.constFind(rowids[size_t(r)]);
        if (it == slot.constEnd() || have[size_t(*it)]) continue;
        have[size_t(*it)] = 1;
        std::copy(cells.begin() + long(size_t(r) * n), cells.begin() + long(size_t(r + 1) * n),
                  ordered.begin() + long(size_t(*it) * n));
    }
    for (qint64 k = 0; k < count; ++k) {
        if (have[size_t(k)]) continue;
        // Starts as nulls, which RereadRow leaves untouched when the row is gone; that is how a
        // deleted row ends up showing empty.
        std::vector<QVariant> values(n);
        RereadRow(keys[size_t(first + k)], values);
        for (size_t c = 0; c < n; ++c) Store(ordered[size_t(k) * n + c], values[c]);
    }
    cells.swap(ordered);
    // Taken from the keys and not from the query's result, so window row k stands for keys[first +
    // k] even if that row was deleted.
    rowids.assign(keys.begin() + long(first), keys.begin() + long(first + count));
    rows = count;
    wfirst = first;
    wAtStart = first == 0;
    wAtEnd = first + count >= qint64(keys.size());
    return true;
}

// Expects one value per column, in column order, and a window already cut to its exact size: the
// new cells become the last row simply by being added at the end.
void RecordsetImpl::AppendToWindow(qint64 rowid, const std::vector<QVariant>& values) {
    for (const QVariant& v : values) Store(cells.emplace_back(), v);
    rowids.push_back(rowid);
    ++rows;
}

// Returns -1 when the window does not hold the row. A Table window ascends by row id and can be
// searched by halves; a Keyset window follows the query's order and has to be walked.
qint64 RecordsetImpl::WindowIndexOf(qint64 rowid) const {
    if (source == Source::Table) {
        const auto it = std::lower_bound(rowids.begin(), rowids.end(), rowid);
        return it != rowids.end() && *it == rowid ? qint64(it - rowids.begin()) : -1;
    }
    const auto it = std::find(rowids.begin(), rowids.end(), rowid);
    return it != rowids.end() ? qint64(it - rowids.begin()) : -1;
}

// Starting at 64, four calls reach 1024 and later ones stay there. A move that jumps elsewhere
// starts again at 64, so short visits stay cheap and long loops get large pages.
qint64 RecordsetImpl::NextPage() {
    page = std::clamp<qint64>(page * 2, kFirstPage, kMaxPage);
    return page;
}

// Opens the recordset or, through Requery, opens it again. The columns and all cursor state are
// rebuilt from nothing, and then the rows are read in the way `source` asks for. On false the
// error is already raised.
bool RecordsetImpl::Load() {
    if (!db || !db->IsOpen()) { RaiseNotOpen(); return false; }
    // Requery detaches the attached files right after Load, so a statement that names them is not
    // kept.
    const bool cacheable = attachments.empty();
    sqlite3_stmt* st = db->Prepare(sqlText, cacheable);
    if (!st) return false;
    const int n = sqlite3_column_count(st);
    if (n == 0 || !sqlite3_stmt_readonly(st)) {  // never run a change to open a recordset
        db->Done(st, cacheable);
        Err::Raise(errExecute, QStringLiteral("Sólo se puede abrir un Recordset sobre una tabla o una consulta de selección."));
        return false;
    }
    int used = 0;
    if (!BindParams(st, params, 0, true, used)) { db->Done(st, cacheable); return false; }
    // An updatable query has the row id as an extra last column that callers do not see: 6 columns
    // in the statement make 5 visible ones.
    const int visible = updatable ? n - 1 : n;
    cols.assign(size_t(visible), Column());
    for (int c = 0; c < visible; ++c) {
        Column& col = cols[size_t(c)];
        col.name = QString::fromUtf8(sqlite3_column_name(st, c));
        col.kind = KindOfDecl(sqlite3_column_decltype(st, c), &col.maxLen);
        // SQLite gives no table or origin name for an expression, so a computed column gets no
        // qualified name and cannot be edited. Neither can a column of a joined table, whose name
        // differs from `table`.
        const char* tab = sqlite3_column_table_name(st, c);
        const char* origin = sqlite3_column_origin_name(st, c);
        if (origin) col.origin = QString::fromUtf8(origin);
        if (tab && origin) col.qualified = QString::fromUtf8(tab) + QLatin1Char('.') + col.origin;
        col.editable = updatable && origin && tab &&
                       QString::fromUtf8(tab).compare(table, Qt::CaseInsensitive) == 0;
    }
    // The name lookups, the read-order guesses and rereadMap all hold column numbers, so they have
    // to go whenever the columns are rebuilt.
    names.clear();
    lastIndex = -1;
    // One slot more than there are columns: slot 0 is for the field read when none was read
    // before.
    follows.assign(size_t(visible) + 1, -1);
    wanted.assign(size_t(visible), 0);
    lean = false;
    // Lean pages name the columns: only when every name is its own.
    leanable = source == Source::Table;
    for (int c = 0; c < visible && leanable; ++c) {
        // A lean page selects the real row id by the name rowid, which a visible column of that
        // name would hide.
        if (cols[size_t(c)].name.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0) leanable = false;
        for (int k = 0; k < c && leanable; ++k)
            if (cols[size_t(k)].name.compare(cols[size_t(c)].name, Qt::CaseInsensitive) == 0) leanable = false;
    }
    rereadMap.clear();
    added.clear();
    keys.clear();
    total = kUnknown;
    mode = None;
    currentDeleted = false;
    noMatch = false;
    hasLastModified = false;
    page = kFirstPage;
    ClearWindow();
    wfirst = 0;
    wAtStart = wAtEnd = true;
    pos = 0;
    // Provisional: the branches below put the cursor on the first row, or at After when there is
    // none.
    at = On;
    wcur = 0;

    if (source == Source::Snapshot) {
        // The window holds everything and both end flags stay true, so no later move of a Snapshot
        // needs to fetch.
        const bool ok = FillWindow(st, false);
        db->Done(st, cacheable);
        if (!ok) return false;
        total = rows;
        if (rows > 0) SetOn(0);
        else at = After;
        return true;
    }
    // Keyset: every row id now, the first rows with them; the others are
    // read as they are reached.
    if (source == Source::Keyset) {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            // A result of 1000 rows gives 1000 keys but only 64 rows in the window. Keeping the
            // ids fixes both the order and the membership until Requery.
            if (rows < kFirstPage) ReadRow(st, visible);
            keys.push_back(sqlite3_column_int64(st, visible));
        }
        cells.resize(size_t(rows) * size_t(visible));
        db->Done(st, cacheable);
        if (rc != SQLITE_DONE) {
            RaiseSqlite(db->handle, rc, sqlText);
            keys.clear();
            ClearWindow();
            return false;
        }
        total = qint64(keys.size());
        wAtEnd = rows >= total;
        if (rows > 0) SetOn(0);
        else at = After;
        return true;
    }
    // For a Table the statement served only to describe the columns; its rows are read page by
    // page through FetchTable.
    db->Done(st, cacheable);

    // Table: rows other workstations add later stay out until Requery, as
    // they would with every row read now.
    sqlite3_stmt* mx = db->Prepare(QStringLiteral("SELECT max(rowid) FROM ") + sql::QuoteIdent(table));
    if (!mx) return false;
    const int rc = sqlite3_step(mx);
    // max() over an empty table still returns one row, with a null in it, so the type tells an
    // empty table from one whose largest id is 0.
    const bool none = rc == SQLITE_ROW && sqlite3_column_type(mx, 0) == SQLITE_NULL;
    maxRowid = rc == SQLITE_ROW ? sqlite3_column_int64(mx, 0) : 0;
    db->Done(mx, true);
    if (rc != SQLITE_ROW) { RaiseSqlite(db->handle, rc); return false; }
    if (none) {
        // A bound below any ordinary row id: rows that others add to the empty table stay out,
        // while rows added here still enter through `added`.
        maxRowid = std::numeric_limits<qint64>::min() + 1;
        total = 0;
        at = After;
        return true;
    }
    // The first page: a small table is read whole; on a big one the rows
    // wait until a move or a search reaches them.
    if (maxRowid <= kFirstPage) {
        const int got = FetchTable(kUnknown, 1, kFirstPage);
        if (got < 0) return false;
        // A table of exactly 64 rows fills the page, so the end is not known yet; the move past
        // row 63 fetches an empty page and finds it.
        wAtEnd = got < kFirstPage;
        if (wAtEnd) total = got;
        if (got > 0) SetOn(0);
        else at = After;
    } else {
        // No row has been read. Both end flags are false, so MoveLast on a large table goes
        // straight to the last page without reading the first.
        pending = true;
        wAtStart = wAtEnd = false;
    }
    return true;
}

const QString& RecordsetImpl::CollationOf(int c) const {
    const Column& col = cols[size_t(c)];
    if (!col.collationRead && col.editable && db && db->IsOpen()) {
        // Marked before asking, so a column whose collation cannot be read is not asked again.
        col.collationRead = true;
        const char* collation = nullptr;
        if (sqlite3_table_column_metadata(db->handle, "main", table.toUtf8().constData(), col.origin.toUtf8().constData(),
                                          nullptr, &collation, nullptr, nullptr, nullptr) == SQLITE_OK && collation)
            col.collation = QString::fromUtf8(collation);
    }
    return col.collation;
}

// Reads the first page that Load postponed. It must run before the current row is used or a
// relative move is made; MoveFirst, MoveLast and SetAbsolutePosition just clear `pending`, because
// they fetch their own page.
bool RecordsetImpl::Settle() {
    if (!pending) return true;
    pending = false;
    page = kFirstPage;
    const int got = FetchTable(kUnknown, 1, page);
    if (got < 0) return false;
    wfirst = 0;
    wAtStart = true;
    wAtEnd = got < page;
    if (wAtEnd) total = got;
    if (got > 0) SetOn(0);
    else at = After;
    return true;
}

// Makes window row w the current one. The row id is saved in `key` because the next page is asked
// for relative to it, and it has to outlive the window. After a search or a jump to the end wfirst
// may be unknown, and then so is pos.
void RecordsetImpl::SetOn(qint64 w) {
    at = On;
    wcur = w;
    currentDeleted = false;
    if (updatable && w >= 0 && w < rows) key = rowids[size_t(w)];
    pos = wfirst == kUnknown ? kUnknown : wfirst + w;
}

// True only once the count is known to be zero. An unknown total counts as not empty, so no
// counting query is run for this test.
bool RecordsetImpl::Empty() { return total == 0; }

qint64 RecordsetImpl::Total() {
    if (total != kUnknown) return total;
    if (source != Source::Table) return rows;
    // The window covers the whole table, so its row count is the answer.
    if (wAtStart && wAtEnd && wfirst == 0) return total = rows;
    if (!db || !db->IsOpen()) { RaiseNotOpen(); return rows; }
    // Every row, less those added after the open by others: counting the
    // whole table takes its smallest index.
    qint64 all = 0, beyond = 0;
    // Two counts instead of one with a condition: 1000 rows in the table, of which 3 were added by
    // others, give 997. The result is kept in `total`, which Update and Delete adjust. If either
    // query fails, `total` stays unknown and the window's row count is returned.
    sqlite3_stmt* st = db->Prepare(QStringLiteral("SELECT count(*) FROM ") + sql::QuoteIdent(table));
    if (!st) return rows;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) all = sqlite3_column_int64(st, 0);
    db->Done(st, true);
    if (rc != SQLITE_ROW) { RaiseSqlite(db->handle, rc); return rows; }
    st = db->Prepare(QStringLiteral("SELECT count(*) FROM ") + sql::QuoteIdent(table) + QStringLiteral(" WHERE NOT (") +
                         Membership() + QLatin1Char(')'),
                     added.empty());
    if (!st) return rows;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) beyond = sqlite3_column_int64(st, 0);
    db->Done(st, added.empty());
    if (rc != SQLITE_ROW) { RaiseSqlite(db->handle, rc); return rows; }
    return total = all - beyond;
}

// The zero-based position of a row id, or -1 if it is not found, a query fails or the recordset is
// a Snapshot. For a Table it is the number of member rows with a smaller id, so outside the window
// it costs a count.
qint64 RecordsetImpl::PositionOf(qint64 rowid) {
    if (source == Source::Keyset) {
        const auto it = std::find(keys.begin(), keys.end(), rowid);
        return it != keys.end() ? qint64(it - keys.begin()) : -1;
    }
    if (source != Source::Table) return -1;
    // With wfirst 64 and window ids 70, 75 and 80, row 75 is at 65. No query is needed.
    if (wfirst != kUnknown && rows > 0 && rowid >= rowids.front() && rowid <= rowids.back()) {
        const auto it = std::lower_bound(rowids.begin(), rowids.end(), rowid);
        return wfirst + qint64(it - rowids.begin());
    }
    if (!db || !db->IsOpen()) { RaiseNotOpen(); return -1; }
    sqlite3_stmt* st = db->Prepare(QStringLiteral("SELECT count(*) FROM ") + sql::QuoteIdent(table) +
                                       QStringLiteral(" WHERE ") + Membership() + QStringLiteral(" AND rowid < ?"),
                                   added.empty());
    if (!st) return -1;
    sqlite3_bind_int64(st, 1, rowid);
    const int rc = sqlite3_step(st);
    const qint64 n = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    db->Done(st, added.empty());
    if (rc != SQLITE_ROW) RaiseSqlite(db->handle, rc);
    return n;
}

qint64 RecordsetImpl::CurrentPosition() {
    if (at == Before) return -1;
    if (at == After) return Total();
    if (pos == kUnknown) {
        pos = PositionOf(key);
        // Now that one position is known, the whole window can be placed: position 500 at window
        // row 3 puts its first row at 497, and later moves need no count.
        if (pos >= 0) wfirst = pos - wcur;
    }
    return pos;
}

// Returns false both for an empty recordset and for a failed read; MoveFirst tells them apart
// through Err.
bool RecordsetImpl::GoFirst() {
    if (Empty()) return false;
    if (wAtStart && wfirst == 0 && rows > 0) { SetOn(0); return true; }
    if (source == Source::Keyset) {
        page = kFirstPage;
        if (!FetchKeys(0, std::min<qint64>(page, qint64(keys.size())))) return false;
    } else if (source == Source::Table) {
        page = kFirstPage;
        const int got = FetchTable(kUnknown, 1, page);
        if (got < 0) return false;
        wfirst = 0;
        wAtStart = true;
        wAtEnd = got < page;
        if (wAtEnd) total = got;
    }
    if (rows == 0) { total = 0; return false; }
    SetOn(0);
    return true;
}

bool RecordsetImpl::GoLast() {
    if (Empty()) return false;
    if (wAtEnd && rows > 0) { SetOn(rows - 1); return true; }
    if (source == Source::Keyset) {
        page = kFirstPage;
        const qint64 n = std::min<qint64>(page, qint64(keys.size()));
        if (!FetchKeys(qint64(keys.size()) - n, n)) return false;
    } else if (source == Source::Table) {
        page = kFirstPage;
        // Reads backwards from the end, so the cost does not depend on how many rows come before.
        const int got = FetchTable(kUnknown, -1, page);
        if (got < 0) return false;
        wAtEnd = true;
        wAtStart = got < page;
        // A short page reached the start, so it begins at 0. Otherwise a known total places it:
        // 1000 rows less a page of 64 gives 936. With neither, the position stays unknown until
        // someone asks for it.
        wfirst = wAtStart ? 0 : total != kUnknown ? total - got : kUnknown;
        if (wAtStart) total = got;
    }
    if (rows == 0) { total = 0; return false; }
    SetOn(rows - 1);
    return true;
}

void RecordsetImpl::GoNext() {
    // Delete has already moved the following rows up, so after a deletion the next row sits at the
    // current index and position.
    const qint64 next = currentDeleted ? wcur : wcur + 1;
    const qint64 nextPos = pos == kUnknown ? kUnknown : currentDeleted ? pos : pos + 1;
    if (next < rows) { SetOn(next); return; }
    if (!wAtEnd) {
        if (source == Source::Keyset) {
            const qint64 n = std::min<qint64>(NextPage(), qint64(keys.size()) - nextPos);
            if (!FetchKeys(nextPos, n)) return;
        } else {
            const qint64 limit = NextPage();
            // Only this forward step reads lean pages: a loop has by now shown which fields it
            // uses. The flag is cleared right after the fetch so that no other read leaves columns
            // out.
            lean = leanable;
            // Goes on from the row id and not from a position, so rows that others delete
            // meanwhile cause no skip or repeat. It works after a deletion too, since Delete
            // leaves the deleted id in `key`.
            const int got = FetchTable(key, 1, limit);
            lean = false;
            if (got < 0) return;
            wfirst = nextPos;
            wAtStart = false;
            wAtEnd = got < limit;
        }
        if (rows > 0) { SetOn(0); return; }
    }
    at = After;
    currentDeleted = false;
    pos = kUnknown;
    // Having walked off the end reveals the count: if the last row was at 199, nextPos is 200,
    // which is also the total.
    if (nextPos != kUnknown && total == kUnknown) total = nextPos;
}

// Unlike GoNext it needs no special case for a deleted row: the one before it has kept its index
// and position.
void RecordsetImpl::GoPrevious() {
    const qint64 prev = wcur - 1;
    const qint64 prevPos = pos == kUnknown ? kUnknown : pos - 1;
    if (prev >= 0 && prev < rows) { SetOn(prev); return; }
    if (!wAtStart) {
        if (source == Source::Keyset) {
            // From position 500 with a page of 128, prevPos is 499 and the keys 372 to 499 are
            // read, so the wanted row is the last of the window.
            const qint64 n = std::min<qint64>(NextPage(), prevPos + 1);
            if (!FetchKeys(prevPos - n + 1, n)) return;
        } else {
            const qint64 limit = NextPage();
            const int got = FetchTable(key, -1, limit);
            if (got < 0) return;
            wAtEnd = false;
            wAtStart = got < limit;
            wfirst = prevPos != kUnknown ? prevPos - got + 1 : wAtStart ? 0 : kUnknown;
        }
        if (rows > 0) { SetOn(rows - 1); return; }
    }
    at = Before;
    currentDeleted = false;
    pos = -1;
}

// Expects p between 0 and the number of rows; the callers check or clamp it. Outside the window a
// Table is read with an offset, which SQLite reaches by stepping over the rows before it, so far
// positions cost more.
bool RecordsetImpl::GoPosition(qint64 p) {
    if (wfirst != kUnknown && p >= wfirst && p < wfirst + rows) { SetOn(p - wfirst); return true; }
    page = kFirstPage;
    if (source == Source::Keyset) {
        if (!FetchKeys(p, std::min<qint64>(page, qint64(keys.size()) - p))) return false;
    } else if (source == Source::Table) {
        const int got = FetchTable(kUnknown, 1, page, p);
        if (got < 0) return false;
        wfirst = p;
        wAtStart = p == 0;
        wAtEnd = got < page;
    }
    // Fewer rows are left than the position asked for, as when others have deleted some: the
    // cursor goes to the end.
    if (rows == 0) { at = After; return false; }
    SetOn(0);
    return true;
}

namespace {
inline bool SameName(const QString& a, const QString& b) {
    return a.size() == b.size() && std::memcmp(a.constData(), b.constData(), size_t(b.size()) * sizeof(QChar)) == 0;
}
}  // namespace

int RecordsetImpl::Index(const QString& name) const {
    // The field that followed the last one read the last time, then the
    // names as written (a few columns: cheaper than hashing), then any case.
    const size_t slot = size_t(lastIndex + 1);
    if (slot < follows.size()) {
        const int guess = follows[slot];
        if (guess >= 0 && SameName(cols[size_t(guess)].name, name)) return lastIndex = guess;
    }
    int found = -1;
    for (size_t i = 0; i < cols.size() && found < 0; ++i)
        if (SameName(cols[i].name, name)) found = int(i);
    if (found < 0) found = Lookup(name);
    if (found < 0) return -1;
    if (slot < follows.size()) follows[slot] = found;
    return lastIndex = found;
}

// Ignores case and tries plain names before table.column ones; with equal names the first column
// wins. The answer is remembered under the spelling used, but a name that is not found is looked
// for again each time.
int RecordsetImpl::Lookup(const QString& name) const {
    const auto it = names.constFind(name);
    if (it != names.constEnd()) return it.value();
    int found = -1;
    for (size_t i = 0; i < cols.size() && found < 0; ++i)
        if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0) found = int(i);
    for (size_t i = 0; i < cols.size() && found < 0; ++i)
        if (!cols[i].qualified.isEmpty() && cols[i].qualified.compare(name, Qt::CaseInsensitive) == 0) found = int(i);
    if (found >= 0) names.insert(name, found);
    return found;
}

// Drops the edit with its unsaved values and any refused assignment. The moves and Find call it,
// so leaving a row without Update loses the changes.
void RecordsetImpl::EndEdit() {
    mode = None;
    buffer.clear();
    dirty.clear();
    refusedNumber = 0;
    refusedText.clear();
}

// Reads one row straight from the table, whatever the query's condition. Values of columns that
// are not the table's own are left as passed in, and so is everything when the row no longer
// exists, which still returns true.
bool RecordsetImpl::RereadRow(qint64 rowid, std::vector<QVariant>& values) {
    sqlite3_stmt* st = db->Prepare(QStringLiteral("SELECT * FROM ") + sql::QuoteIdent(table) +
                                   QStringLiteral(" WHERE rowid = ?"));
    if (!st) return false;
    // The query may pick, reorder or rename columns, so each editable one is matched by its origin
    // name to the table's own order. Built once and kept until Load.
    if (rereadMap.empty()) {
        const int n = sqlite3_column_count(st);
        rereadMap.assign(cols.size(), -1);
        for (size_t c = 0; c < cols.size(); ++c) {
            if (!cols[c].editable) continue;
            for (int k = 0; k < n; ++k)
                if (cols[c].origin.compare(QString::fromUtf8(sqlite3_column_name(st, k)), Qt::CaseInsensitive) == 0) {
                    rereadMap[c] = k;
                    break;
                }
        }
    }
    sqlite3_bind_int64(st, 1, rowid);
    const int rc = sqlite3_step(st);
    bool ok = true;
    if (rc == SQLITE_ROW) {
        for (size_t c = 0; c < cols.size(); ++c)
            if (rereadMap[c] >= 0) values[c] = ReadRaw(st, rereadMap[c]);
    } else if (rc != SQLITE_DONE) {
        RaiseSqlite(db->handle, rc);
        ok = false;
    }
    db->Done(st, true);
    return ok;
}

bool RecordsetImpl::Find(const QString& text, FindFrom from, int step) {
    if (mode != None) EndEdit();
    // The search below may test any column of the window's rows, so the ones left out have to be
    // there.
    if (!CompleteWindow()) { noMatch = true; return false; }
    if (from == FromCurrent) Settle();
    // A loop of FindNext with the same text compiles it once.
    if (!criteria || text != criteriaText) {
        criteria = Criteria::Compile(text, *this);
        criteriaText = criteria ? text : QString();
        if (!criteria) {
            noMatch = true;
            return false;
        }
    }
    if (source != Source::Snapshot) {
        QString where;
        QVariantList binds;
        // The table is searched in SQL where the criterion can be put that way; otherwise the rows
        // are fetched and tested here.
        if (criteria->ToSql(where, binds)) return FindSql(where, binds, from, step);
        return FindRows(from, step);
    }
    qint64 start;
    if (from == FromStart) start = 0;
    else if (from == FromEnd) start = rows - 1;
    else if (at == Before) start = step > 0 ? 0 : -1;
    else if (at == After) start = step > 0 ? rows : rows - 1;
    else start = step > 0 ? (currentDeleted ? wcur : wcur + 1) : wcur - 1;
    // Matches has no other way to say that it failed, so a change of Err during the loop is taken
    // as the sign.
    const int errBefore = Err::Number();
    for (qint64 r = start; r >= 0 && r < rows; r += step) {
        if (criteria->Matches(r)) {
            SetOn(r);
            noMatch = false;
            return true;
        }
        if (Err::Number() != errBefore && Err::Number() != 0) break;  // the evaluation failed
    }
    noMatch = true;
    return false;
}

// The criterion runs in SQL on the table, through its indexes.
bool RecordsetImpl::FindSql(const QString& where, const QVariantList& binds, FindFrom from, int step) {
    // Set first, so that every early return below counts as not found.
    noMatch = true;
    if (!db || !db->IsOpen()) { RaiseNotOpen(); return false; }
    if (from == FromCurrent && ((at == Before && step < 0) || (at == After && step > 0))) return false;
    // Only a search from a current row is limited by its row id. From Before or After it covers
    // the whole recordset, like a search from the start or the end.
    const bool bounded = from == FromCurrent && at == On;
    const QString tableName = sql::QuoteIdent(table);
    // The condition is appended directly to sqlText, so a Table's query must not have a WHERE of
    // its own.
    if (source == Source::Table) {
        // The first matching row, read whole in the same statement.
        QString q = sqlText + QStringLiteral(" WHERE ") + Membership() + QStringLiteral(" AND ") + where;
        if (bounded) q += step > 0 ? QStringLiteral(" AND rowid > ?") : QStringLiteral(" AND rowid < ?");
        q += step > 0 ? QStringLiteral(" ORDER BY rowid LIMIT 1") : QStringLiteral(" ORDER BY rowid DESC LIMIT 1");
        const bool cache = added.empty();
        sqlite3_stmt* st = db->Prepare(q, cache);
        if (!st) return false;
        BindUser(st, params);
        // The plain ? marks continue the numbering of the query's parameters: with 2 of those and
        // 1 value in the criterion, the value is number 3 and the row id bound number 4.
        int i = int(params.size()) + 1;
        for (const QVariant& v : binds) BindValue(st, i++, v);
        if (bounded) sqlite3_bind_int64(st, i, key);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW) {
            if (rc != SQLITE_DONE) RaiseSqlite(db->handle, rc, q);
            db->Done(st, cache);
            return false;
        }
        const int visible = int(cols.size());
        const qint64 found = sqlite3_column_int64(st, visible);
        const qint64 w = WindowIndexOf(found);
        if (w >= 0 && !pending) {
            SetOn(w);
        } else {
            // The match becomes a window of one row. Its position is not counted, and both end
            // flags are false so that a move in either direction fetches.
            pending = false;
            ClearWindow();
            ReadRow(st, visible);
            cells.resize(size_t(visible));
            page = kFindPage;
            wfirst = kUnknown;
            wAtStart = wAtEnd = false;
            SetOn(0);
        }
        // Only now, because ReadRow takes its values from the statement's current row.
        db->Done(st, cache);
        noMatch = false;
        return true;
    }

    // Keyset: the matching row ids, then the first of them in the keys'
    // order; when too many match, the keys are tested a page at a time.
    const qint64 n = qint64(keys.size());
    qint64 start;
    if (from == FromStart) start = 0;
    else if (from == FromEnd) start = n - 1;
    else if (at == Before) start = 0;
    else if (at == After) start = n - 1;
    else start = step > 0 ? (currentDeleted ? pos : pos + 1) : pos - 1;
    // Asks the table without the recordset's own condition. That is enough, since only ids that
    // are also in `keys` are accepted.
    auto matching = [&](const QString& q, QSet<qint64>& out) {
        sqlite3_stmt* st = db->Prepare(q, false);
        if (!st) return false;
        int i = 1;
        for (const QVariant& v : binds) BindValue(st, i++, v);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) out.insert(sqlite3_column_int64(st, 0));
        db->Done(st, false);
        if (rc != SQLITE_DONE) { RaiseSqlite(db->handle, rc, q); return false; }
        return true;
    };
    qint64 found = -1;
    QSet<qint64> set;
    // One more than the limit is requested: 4097 ids mean that more than 4096 rows match and the
    // set is incomplete.
    if (!matching(QStringLiteral("SELECT rowid FROM ") + tableName + QStringLiteral(" WHERE ") + where +
                      QStringLiteral(" LIMIT %1").arg(kMatchSet + 1),
                  set))
        return false;
    if (qint64(set.size()) <= kMatchSet) {
        for (qint64 k = start; k >= 0 && k < n && found < 0; k += step)
            if (set.contains(keys[size_t(k)])) found = k;
    } else {
        for (qint64 k = start; k >= 0 && k < n && found < 0;) {
            // From key 3000 forwards this covers 3000 to 4023; backwards it covers 1977 to 3000,
            // and the next round starts at 1976.
            const qint64 lo = step > 0 ? k : std::max<qint64>(0, k - kMaxPage + 1);
            const qint64 hi = step > 0 ? std::min<qint64>(n, k + kMaxPage) : k + 1;
            QStringList ids;
            for (qint64 j = lo; j < hi; ++j) ids << QString::number(keys[size_t(j)]);
            QSet<qint64> part;
            if (!matching(QStringLiteral("SELECT rowid FROM ") + tableName + QStringLiteral(" WHERE rowid IN (") +
                              ids.join(QLatin1Char(',')) + QStringLiteral(") AND ") + where,
                          part))
                return false;
            for (qint64 j = k; j >= lo && j < hi && found < 0; j += step)
                if (part.contains(keys[size_t(j)])) found = j;
            k = step > 0 ? hi : lo - 1;
        }
    }
    if (found < 0) return false;
    if (!GoPosition(found)) return false;
    noMatch = false;
    return true;
}

// A criterion SQL cannot run as the rows compare: tested row by row, over
// pages of rows. A failed search leaves the current row where it was.
bool RecordsetImpl::FindRows(FindFrom from, int step) {
    noMatch = true;
    // The window is replaced while searching, so what identifies the current row is kept aside to
    // find it again.
    const Where savedAt = at;
    const qint64 savedKey = key, savedPos = pos, savedW = wcur;
    const bool savedDeleted = currentDeleted;
    if (from == FromCurrent && ((at == Before && step < 0) || (at == After && step > 0))) return false;
    bool moved = false;
    qint64 r;  // window row to test first
    if (from == FromStart || (from == FromCurrent && at == Before)) {
        // A window that already begins at the first row is tested as it is.
        if (!(wAtStart && wfirst == 0)) {
            moved = true;
            page = kMaxPage;
            if (source == Source::Keyset) {
                if (!FetchKeys(0, std::min<qint64>(page, qint64(keys.size())))) return false;
            } else {
                const int got = FetchTable(kUnknown, 1, page);
                if (got < 0) return false;
                wfirst = 0;
                wAtStart = true;
                wAtEnd = got < page;
            }
        }
        r = 0;
    } else if (from == FromEnd || (from == FromCurrent && at == After)) {
        if (!wAtEnd) {
            moved = true;
            page = kMaxPage;
            if (source == Source::Keyset) {
                const qint64 n = std::min<qint64>(page, qint64(keys.size()));
                if (!FetchKeys(qint64(keys.size()) - n, n)) return false;
            } else {
                const int got = FetchTable(kUnknown, -1, page);
                if (got < 0) return false;
                wAtEnd = true;
                wAtStart = got < page;
                wfirst = wAtStart ? 0 : total != kUnknown ? total - got : kUnknown;
            }
        }
        r = rows - 1;
    } else {
        r = step > 0 ? (currentDeleted ? wcur : wcur + 1) : wcur - 1;
    }
    const int errBefore = Err::Number();
    bool found = false, failed = false;
    for (;;) {
        for (; r >= 0 && r < rows; r += step) {
            if (criteria->Matches(r)) { found = true; break; }
            if (Err::Number() != errBefore && Err::Number() != 0) { failed = true; break; }
        }
        if (found || failed) break;
        if (step > 0 ? wAtEnd : wAtStart) break;
        // The next page in the direction of the search.
        const qint64 edgeKey = rows > 0 ? (step > 0 ? rowids.back() : rowids.front()) : key;
        // The position of the next row to test: after a window of 1024 rows that begins at 0, it
        // is 1024 forwards. Backwards it is the one just before the window.
        const qint64 edgePos = wfirst == kUnknown ? kUnknown : step > 0 ? wfirst + rows : wfirst - 1;
        moved = true;
        // A search that has left its window is likely to go on, so it takes the largest page at
        // once.
        page = kMaxPage;
        if (source == Source::Keyset) {
            const qint64 lo = step > 0 ? edgePos : std::max<qint64>(0, edgePos - page + 1);
            const qint64 hi = step > 0 ? std::min<qint64>(qint64(keys.size()), edgePos + page) : edgePos + 1;
            if (!FetchKeys(lo, hi - lo)) { failed = true; break; }
        } else {
            const int got = FetchTable(edgeKey, step, page);
            if (got < 0) { failed = true; break; }
            if (step > 0) {
                wfirst = edgePos;
                wAtStart = false;
                wAtEnd = got < page;
            } else {
                wAtEnd = false;
                wAtStart = got < page;
                wfirst = edgePos != kUnknown ? edgePos - got + 1 : wAtStart ? 0 : kUnknown;
            }
        }
        if (rows == 0) break;
        r = step > 0 ? 0 : rows - 1;
    }
    if (found) {
        pending = false;
        SetOn(r);
        noMatch = false;
        return true;
    }
    if (moved) {
        // Back to the row that was current.
        const int errNumber = Err::Number();
        // Kept because reading the old rows back may raise something else; the search's own error
        // is raised again at the end.
        const QString errText = Err::Description();
        if (savedAt == On && !pending) {
            page = kFindPage;
            if (source == Source::Keyset) {
                const qint64 p = savedPos;
                FetchKeys(p, std::min<qint64>(page, qint64(keys.size()) - p));
            } else {
                // The rows after savedKey - 1 begin with the saved row itself: for 42, those above
                // 41. If it was deleted, the page begins with the row after it, which is where
                // window row 0 has to be for GoNext to continue properly.
                const int got = FetchTable(savedDeleted ? savedKey : savedKey - 1, 1, page);
                wfirst = savedPos;
                wAtStart = savedPos == 0;
                wAtEnd = got >= 0 && got < page;
            }
            at = On;
            wcur = 0;
            pos = savedPos;
            key = savedKey;
            currentDeleted = savedDeleted;
        } else {
            // There is no row to go back to. The empty window with both flags false makes the next
            // move read its page anew.
            ClearWindow();
            wfirst = 0;
            wAtStart = wAtEnd = false;
            if (savedAt == On) pending = true;  // re-read on the next move
            else { at = savedAt; pos = savedPos; }
            (void)savedW;
        }
        if (errNumber != 0) Err::Raise(errNumber, errText);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Recordset

Recordset::Recordset() = default;
// Defaulted here, where RecordsetImpl is complete, as its unique_ptr needs in order to delete it.
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

// Says that a result is held, not that the database is still open: rows in the window can be read
// after the connection closes, while fetching others raises an error.
bool Recordset::IsOpen() const { return d != nullptr; }

QVariant Recordset::Field(const QString& name) const {
    if (!d) { NotOpenRecordset(); return QVariant(); }
    const int i = d->Index(name);
    if (i < 0) { NoSuchField(name); return QVariant(); }
    return Field(i);
}

QVariant Recordset::Field(int index) const {
    if (!d) { NotOpenRecordset(); return QVariant(); }
    if (index < 0 || index >= int(d->cols.size())) { NoSuchField(QString::number(index)); return QVariant(); }
    const Kind kind = d->cols[size_t(index)].kind;
    if (const Cell* c = d->Stored(index)) return d->Value(*c, kind);
    // During AddNew or Edit a field shows what was assigned so far, not what the file holds.
    if (d->mode != RecordsetImpl::None) return Present(d->buffer[size_t(index)], kind);
    if (d->pending && !d->Settle()) return QVariant();
    if (!d->HasCurrent() || d->wcur >= d->rows) {
        if (d->currentDeleted) Err::Raise(errRecordDeleted, QStringLiteral("El registro ha sido eliminado."));
        else NoCurrent();
        return QVariant();
    }
    // Puts the column into the next lean page.
    d->wanted[size_t(index)] = 1;
    // The current page left this column out: the rest of the window is read now, in one query for
    // all its rows.
    if (d->At(d->wcur, index).type == Cell::Unread && !d->CompleteWindow()) return QVariant();
    return d->Value(d->At(d->wcur, index), kind);
}

// The typed readers take the stored value when it converts as plainly as
// the QVariant would; anything else (dates, yes/no, texts read as numbers,
// an edit under way, errors) goes through Field, so the results are the same.
namespace {
inline int FieldIndexOf(const std::unique_ptr<RecordsetImpl>& d, const QString& name) {
    if (!d) { NotOpenRecordset(); return -1; }
    const int i = d->Index(name);
    if (i < 0) NoSuchField(name);
    return i;
}
// Null sends the typed readers to Field, which handles the remaining cases and raises the errors.
inline const Cell* StoredCell(const std::unique_ptr<RecordsetImpl>& d, int index) {
    return d && index >= 0 && index < int(d->cols.size()) ? d->Stored(index) : nullptr;
}
}  // namespace

QString Recordset::FieldText(int index) const {
    if (const Cell* c = StoredCell(d, index)) {
        const Kind kind = d->cols[size_t(index)].kind;
        if (c->type == Cell::Text && !MayBeDate(kind, c->len))
            return QString::fromUtf8(d->Bytes(*c), qsizetype(c->len));
        // A yes/no is left to Field, which gives the text of a bool and not the digits.
        if (c->type == Cell::Int && kind != Kind::Bool) return QString::number(c->i);
        if (c->type == Cell::Real && kind != Kind::Bool) return text::ShortestText(c->d);
        if (c->type == Cell::Null) return QString();
    }
    return Field(index).toString();
}

qint64 Recordset::FieldLong(int index) const {
    if (const Cell* c = StoredCell(d, index)) {
        const Kind kind = d->cols[size_t(index)].kind;
        if (c->type == Cell::Int && kind != Kind::Bool) return c->i;
        if (c->type == Cell::Null) return 0;
    }
    return Field(index).toLongLong();
}

double Recordset::FieldDouble(int index) const {
    if (const Cell* c = StoredCell(d, index)) {
        const Kind kind = d->cols[size_t(index)].kind;
        if (kind != Kind::Bool) {
            if (c->type == Cell::Real) return c->d;
            if (c->type == Cell::Int) return double(c->i);
        }
        if (c->type == Cell::Null) return 0;
    }
    return Field(index).toDouble();
}

bool Recordset::FieldIsNull(int index) const {
    // Needs only the cell's type, so no text or date is built. In the slow path an error also
    // reads as null, since Field then returns an invalid QVariant.
    if (const Cell* c = StoredCell(d, index)) return c->type == Cell::Null;
    return Field(index).isNull();
}

QString Recordset::FieldText(const QString& name) const {
    const int i = FieldIndexOf(d, name);
    return i < 0 ? QString() : FieldText(i);
}
qint64 Recordset::FieldLong(const QString& name) const {
    const int i = FieldIndexOf(d, name);
    return i < 0 ? 0 : FieldLong(i);
}
double Recordset::FieldDouble(const QString& name) const {
    const int i = FieldIndexOf(d, name);
    return i < 0 ? 0 : FieldDouble(i);
}
bool Recordset::FieldIsNull(const QString& name) const {
    const int i = FieldIndexOf(d, name);
    return i < 0 ? true : FieldIsNull(i);
}

void Recordset::SetField(const QString& name, const QVariant& value) {
    if (!d) { NotOpenRecordset(); return; }
    if (d->mode == RecordsetImpl::None) {
        Err::Raise(errUpdateWithoutEdit, QStringLiteral("No se puede asignar un campo sin AddNew ni Edit."));
        return;
    }
    // A value that cannot be stored (no such field in the file, a value that
    // does not fit) keeps the whole row from being written: the row would
    // lose it silently. A computed column is only not written.
    const auto refuse = [this] {
        // Only the first refusal is kept; it is the one Update reports. A good value assigned
        // afterwards does not clear it: CancelUpdate or a new AddNew or Edit does.
        if (!d->refusedNumber) {
            d->refusedNumber = Err::Number();
            d->refusedText = Err::Description();
        }
    };
    const int i = d->Index(name);
    if (i < 0) {
        NoSuchField(name);
        refuse();
        return;
    }
    const RecordsetImpl::Column& col = d->cols[size_t(i)];
    if (!col.editable) {
        Err::Raise(errNotUpdatable, QStringLiteral("El campo '%1' no se puede actualizar.").arg(col.name));
        return;
    }
    QVariant stored;
    if (!ToStored(value, col.kind, col.maxLen, col.name, stored)) {
        refuse();
        return;
    }
    // Holds the value in its stored form, already converted by ToStored, so Update can bind it as
    // it is. The mark in `dirty` is what gets the column written.
    d->buffer[size_t(i)] = stored;
    d->dirty[size_t(i)] = 1;
}

int Recordset::FieldCount() const { return d ? int(d->cols.size()) : 0; }

QString Recordset::FieldName(int index) const {
    if (!d || index < 0 || index >= int(d->cols.size())) return QString();
    return d->cols[size_t(index)].name;
}

// Needs no current row and leaves the cursor alone. Only assigned fields will be named in the
// INSERT, so the table's defaults apply to the rest.
void Recordset::AddNew() {
    if (!d) { NotOpenRecordset(); return; }
    if (!d->updatable) { NotUpdatable(); return; }
    d->mode = RecordsetImpl::Adding;
    d->buffer.assign(d->cols.size(), QVariant());
    d->dirty.assign(d->cols.size(), 0);
    d->refusedNumber = 0;
    d->refusedText.clear();
}

void Recordset::Edit() {
    if (!d) { NotOpenRecordset(); return; }
    if (!d->updatable) { NotUpdatable(); return; }
    if (d->pending && !d->Settle()) return;
    if (!d->HasCurrent() || d->wcur >= d->rows) { NoCurrent(); return; }
    // The whole row is copied into the buffer, so the columns a lean page left out are needed too.
    if (!d->CompleteWindow()) return;
    d->mode = RecordsetImpl::Editing;
    d->refusedNumber = 0;
    d->refusedText.clear();
    d->buffer.resize(d->cols.size());
    for (size_t c = 0; c < d->cols.size(); ++c) d->buffer[c] = d->Raw(d->At(d->wcur, int(c)));
    d->dirty.assign(d->cols.size(), 0);
}

bool Recordset::Update() {
    if (!d) { NotOpenRecordset(); return false; }
    if (d->mode == RecordsetImpl::None) {
        Err::Raise(errUpdateWithoutEdit, QStringLiteral("Update sin AddNew ni Edit."));
        return false;
    }
    if (!d->db || !d->db->IsOpen()) { RaiseNotOpen(); return false; }
    // The edit stays open after this error, and so does the refusal, so Update fails again until
    // the edit is dropped or restarted.
    if (d->refusedNumber) {
        // A value that did not fit its field: the row is not written at all
        // (neither with a Null in its place nor with its old value).
        Err::Raise(d->refusedNumber, d->refusedText);
        return false;
    }
    const size_t ncols = d->cols.size();
    QStringList assigned;
    std::vector<size_t> which;
    for (size_t c = 0; c < ncols; ++c)
        if (d->dirty[c]) {
            assigned << sql::QuoteIdent(d->cols[c].origin);
            which.push_back(c);
        }
    const QString table = sql::QuoteIdent(d->table);
    // Nothing was assigned, so there is nothing to write and the file is not locked for it.
    if (d->mode == RecordsetImpl::Editing && which.empty()) {
        d->EndEdit();
        return true;
    }
    QString text;
    if (d->mode == RecordsetImpl::Adding) {
        if (which.empty()) {
            // SQLite does not accept an empty column list, so a row made only of defaults has its
            // own form.
            text = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks;
            for (size_t k = 0; k < which.size(); ++k) marks << QStringLiteral("?");
            text = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + assigned.join(QLatin1Char(',')) +
                   QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
    } else {
        QStringList sets;
        for (const QString& a : assigned) sets << a + QStringLiteral(" = ?");
        text = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
               QStringLiteral(" WHERE rowid = ?");
    }
    sqlite3_stmt* st = d->db->Prepare(text);
    if (!st) return false;
    for (size_t k = 0; k < which.size(); ++k) BindValue(st, int(k) + 1, d->buffer[which[k]]);
    // Still the row that Edit copied, because any move or search would have ended the edit.
    const qint64 rowid = d->mode == RecordsetImpl::Editing ? d->rowids[size_t(d->wcur)] : 0;
    // The row id is the last mark: after two assigned columns it is number 3.
    if (d->mode == RecordsetImpl::Editing) sqlite3_bind_int64(st, int(which.size()) + 1, rowid);
    const int rc = sqlite3_step(st);
    d->db->Done(st, true);
    // The buffer and the mode are kept, so the same Update can be tried again, for instance after
    // a lock is released.
    if (rc != SQLITE_DONE) {
        RaiseSqlite(d->db->handle, rc, text);
        return false;
    }
    std::vector<QVariant> values = d->buffer;
    if (d->mode == RecordsetImpl::Adding) {
        // The new row goes at the end; the current row stays.
        const qint64 newId = sqlite3_last_insert_rowid(d->db->handle);
        // Read back from the table because defaults and triggers may have filled fields that the
        // buffer holds as null.
        d->RereadRow(newId, values);
        // Makes the new row a member: at the end of the keys, or in the list that Membership lets
        // past maxRowid.
        if (d->source == RecordsetImpl::Source::Keyset) d->keys.push_back(newId);
        else d->added.push_back(newId);
        if (d->total != RecordsetImpl::kUnknown) ++d->total;
        // If the window does not reach the end, the row is met later when its page is fetched.
        if (d->wAtEnd && !d->pending) d->AppendToWindow(newId, values);
        if (d->at == RecordsetImpl::After) d->pos = RecordsetImpl::kUnknown;
        d->lastModifiedKey = newId;
    } else {
        // No row had that id any more, so nothing was written.
        if (sqlite3_changes(d->db->handle) == 0) {
            Err::Raise(errRecordDeleted, QStringLiteral("El registro ha sido eliminado por otro usuario."));
            d->EndEdit();
            return false;
        }
        // Brings the window in line with the file without reading the row again.
        for (size_t c = 0; c < ncols; ++c) d->Store(d->cells[size_t(d->wcur) * ncols + c], values[c]);
        d->lastModifiedKey = rowid;
    }
    d->hasLastModified = true;
    d->EndEdit();
    return true;
}

void Recordset::CancelUpdate() {
    if (d) d->EndEdit();
}

bool Recordset::Delete() {
    if (!d) { NotOpenRecordset(); return false; }
    if (!d->updatable) { NotUpdatable(); return false; }
    if (d->pending && !d->Settle()) return false;
    if (!d->HasCurrent() || d->wcur >= d->rows) { NoCurrent(); return false; }
    if (!d->db || !d->db->IsOpen()) { RaiseNotOpen(); return false; }
    d->EndEdit();
    const QString text = QStringLiteral("DELETE FROM ") + sql::QuoteIdent(d->table) + QStringLiteral(" WHERE rowid = ?");
    sqlite3_stmt* st = d->db->Prepare(text);
    if (!st) return false;
    const qint64 rowid = d->rowids[size_t(d->wcur)];
    sqlite3_bind_int64(st, 1, rowid);
    const int rc = sqlite3_step(st);
    d->db->Done(st, true);
    if (rc != SQLITE_DONE) {
        RaiseSqlite(d->db->handle, rc, text);
        return false;
    }
    const qint64 ncols = qint64(d->cols.size());
    // With window ids 10, 20, 30 and row 20 deleted at index 1, the window becomes 10, 30 and
    // index 1 is now the following row. wcur is left as it is, and currentDeleted tells the moves
    // about it.
    d->cells.erase(d->cells.begin() + d->wcur * ncols, d->cells.begin() + (d->wcur + 1) * ncols);
    d->rowids.erase(d->rowids.begin() + d->wcur);
    --d->rows;
    if (d->source == RecordsetImpl::Source::Keyset) {
        // In a Keyset pos is also the index into the keys, so the entry goes without a search.
        d->keys.erase(d->keys.begin() + d->pos);
    } else {
        const auto it = std::find(d->added.begin(), d->added.end(), rowid);
        if (it != d->added.end()) d->added.erase(it);
    }
    if (d->total != RecordsetImpl::kUnknown) --d->total;
    if (d->hasLastModified && d->lastModifiedKey == rowid) d->hasLastModified = false;
    // Kept so that fetching the next or previous page can start from where the deleted row was.
    d->key = rowid;
    d->currentDeleted = true;
    return true;
}

void Recordset::MoveFirst() {
    if (!d) { NotOpenRecordset(); return; }
    d->EndEdit();
    d->pending = false;
    const int before = Err::Number();
    // No row can mean an empty recordset or a read that failed. The missing-record error is held
    // back only when Err went from zero to a number during the move, so that the read's own error
    // is the one seen.
    if (!d->GoFirst() && (Err::Number() == before || before != 0)) NoCurrent();
}

void Recordset::MoveLast() {
    if (!d) { NotOpenRecordset(); return; }
    d->EndEdit();
    d->pending = false;
    const int before = Err::Number();
    if (!d->GoLast() && (Err::Number() == before || before != 0)) NoCurrent();
}

void Recordset::MoveNext() {
    if (!d) { NotOpenRecordset(); return; }
    d->EndEdit();
    if (d->pending && !d->Settle()) return;
    if (d->currentDeleted) {  // the rows after the deleted one moved up
        d->GoNext();
        return;
    }
    if (d->at == RecordsetImpl::After || d->Empty()) {
        // Stepping forward from Before in an empty recordset reaches the end without an error;
        // trying to go past the end raises one.
        if (d->Empty() && d->at == RecordsetImpl::Before) d->at = RecordsetImpl::After;
        else NoCurrent();
        return;
    }
    if (d->at == RecordsetImpl::Before) {
        if (!d->GoFirst()) d->at = RecordsetImpl::After;
        return;
    }
    d->GoNext();
}

void Recordset::MovePrevious() {
    if (!d) { NotOpenRecordset(); return; }
    d->EndEdit();
    if (d->pending && !d->Settle()) return;
    if (d->currentDeleted) {
        d->GoPrevious();
        return;
    }
    if (d->at == RecordsetImpl::Before || d->Empty()) { NoCurrent(); return; }
    if (d->at == RecordsetImpl::After) {
        if (!d->GoLast()) NoCurrent();
        return;
    }
    d->GoPrevious();
}

void Recordset::Move(int n) {
    if (!d) { NotOpenRecordset(); return; }
    d->EndEdit();
    if (d->pending && !d->Settle()) return;
    if (d->Empty()) { NoCurrent(); return; }
    qint64 p = d->CurrentPosition() + n;
    // The row after a deleted one has taken its position. With row 5 deleted, Move(1) computes 6
    // and goes to 5.
    if (d->currentDeleted && n > 0) --p;
    const qint64 total = d->Total();
    // The two limits stand for Before (-1) and After (the total), so a move too far stops there
    // without an error.
    p = std::clamp<qint64>(p, -1, total);
    if (p < 0) {
        d->at = RecordsetImpl::Before;
        d->currentDeleted = false;
        d->pos = -1;
    } else if (p >= total) {
        d->at = RecordsetImpl::After;
        d->currentDeleted = false;
        d->pos = RecordsetImpl::kUnknown;
    } else {
        d->GoPosition(p);
    }
}

bool Recordset::Eof() const {
    if (!d || d->Empty() || d->at == RecordsetImpl::After) return true;
    // The last row was deleted and nothing follows it, so a loop of Delete and Eof ends even
    // before MoveNext is called.
    return d->currentDeleted && d->wcur >= d->rows && d->wAtEnd;
}
bool Recordset::Bof() const { return !d || d->Empty() || d->at == RecordsetImpl::Before; }
// The full count, not just the rows visited so far; on a Table the first call may run the two
// counting queries of Total.
long long Recordset::RecordCount() const { return d ? d->Total() : 0; }

long long Recordset::AbsolutePosition() const {
    if (!d) return -1;
    // A postponed first page means the cursor is on the first row, so the answer needs no read.
    if (d->pending) return 0;
    return d->HasCurrent() ? d->CurrentPosition() : -1;
}

void Recordset::SetAbsolutePosition(long long p) {
    if (!d) { NotOpenRecordset(); return; }
    d->EndEdit();
    if (p < 0 || p >= d->Total()) { NoCurrent(); return; }
    d->pending = false;
    d->GoPosition(p);
}

bool Recordset::FindFirst(const QString& criteria) {
    if (!d) { NotOpenRecordset(); return false; }
    return d->Find(criteria, RecordsetImpl::FromStart, 1);
}

bool Recordset::FindNext(const QString& criteria) {
    if (!d) { NotOpenRecordset(); return false; }
    return d->Find(criteria, RecordsetImpl::FromCurrent, 1);
}

bool Recordset::FindLast(const QString& criteria) {
    if (!d) { NotOpenRecordset(); return false; }
    return d->Find(criteria, RecordsetImpl::FromEnd, -1);
}

bool Recordset::FindPrevious(const QString& criteria) {
    if (!d) { NotOpenRecordset(); return false; }
    return d->Find(criteria, RecordsetImpl::FromCurrent, -1);
}

bool Recordset::NoMatch() const { return !d || d->noMatch; }
bool Recordset::Updatable() const { return d && d->updatable; }

// The position of the row last added or edited here, or -1 if there is none or it was deleted
// through this recordset. On a Table it may cost a count.
long long Recordset::LastModified() const {
    if (!d || !d->hasLastModified) return -1;
    return d->PositionOf(d->lastModifiedKey);
}

void Recordset::Requery() {
    if (!d) { NotOpenRecordset(); return; }
    // The compiled criterion was made against the old columns, which Load is about to rebuild.
    d->criteria.reset();
    d->criteriaText.clear();
    if (!d->db || !d->db->IsOpen()) { RaiseNotOpen(); return; }
    if (!d->db->Attach(d->attachments)) return;
    d->pending = false;
    d->Load();
    // Reached whether or not Load succeeded, so the attached files are let go in both cases.
    d->db->Detach(d->attachments);
}

// Frees the window, the keys and any edit under way. Closing twice does no harm, and later calls
// find the recordset not open.
void Recordset::Close() { d.reset(); }

}  // namespace db
