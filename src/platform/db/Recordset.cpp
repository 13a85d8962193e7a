#include "platform/db/Database.h"

#include "platform/db/Connection.h"
#include "platform/db/AccessText.h"
#include "platform/db/Criteria.h"
#include "platform/db/SqlTranslator.h"

#include <sqlite3.h>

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
// The buffers of the last recordset closed, kept for the next one: reading
// into memory already in use avoids growing (and faulting in) fresh pages
// for every recordset of a loop.
struct Spare {
    std::vector<Cell> cells;
    std::string arena;
    std::vector<qint64> rowids;
};
Spare& TheSpare() {
    thread_local Spare spare;
    return spare;
}
}  // namespace

RecordsetImpl::RecordsetImpl() = default;

RecordsetImpl::~RecordsetImpl() {
    criteria.reset();
    Spare& spare = TheSpare();
    if (cells.capacity() > spare.cells.capacity()) {
        cells.clear();
        spare.cells.swap(cells);
    }
    if (arena.capacity() > spare.arena.capacity()) {
        arena.clear();
        spare.arena.swap(arena);
    }
    if (rowids.capacity() > spare.rowids.capacity()) {
        rowids.clear();
        spare.rowids.swap(rowids);
    }
}

QVariant RecordsetImpl::Raw(const Cell& c) const {
    switch (c.type) {
    case Cell::Int: return QVariant(c.i);
    case Cell::Real: return QVariant(c.d);
    case Cell::Text: return QVariant(QString::fromUtf8(Bytes(c), int(c.len)));
    case Cell::Blob: return QVariant(QByteArray(Bytes(c), int(c.len)));
    default: return QVariant();
    }
}

QVariant RecordsetImpl::Value(const Cell& c, Kind kind) const {
    switch (c.type) {
    case Cell::Int: return kind == Kind::Bool ? QVariant(c.i != 0) : QVariant(c.i);
    case Cell::Real: return kind == Kind::Bool ? QVariant(c.d != 0) : QVariant(c.d);
    case Cell::Text:
        // Computed columns (Max(Fecha) ...) have no declared type: a stored
        // date there is still a date.
        if (kind == Kind::Date || (kind == Kind::Any && c.len == 19)) {
            text::DateParts p;
            if (text::ParseIso(Bytes(c), int(c.len), p)) return QVariant(p.toDateTime());
        }
        return QVariant(QString::fromUtf8(Bytes(c), int(c.len)));
    case Cell::Blob: return QVariant(QByteArray(Bytes(c), int(c.len)));
    default: return QVariant();
    }
}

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
        c.off = arena.size();
        c.len = uint32_t(b.size());
        arena.append(b.constData(), size_t(b.size()));
        return;
    }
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

int RecordsetImpl::Bind(sqlite3_stmt* st, int index, const Cell& c) const {
    switch (c.type) {
    case Cell::Int: return sqlite3_bind_int64(st, index, c.i);
    case Cell::Real: return sqlite3_bind_double(st, index, c.d);
    case Cell::Text: return sqlite3_bind_text(st, index, Bytes(c), int(c.len), SQLITE_STATIC);
    case Cell::Blob: return sqlite3_bind_blob(st, index, Bytes(c), int(c.len), SQLITE_STATIC);
    default: return sqlite3_bind_null(st, index);
    }
}

bool RecordsetImpl::Load() {
    if (!db || !db->IsOpen()) { RaiseNotOpen(); return false; }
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
    const int visible = updatable ? n - 1 : n;
    cols.assign(size_t(visible), Column());
    for (int c = 0; c < visible; ++c) {
        Column& col = cols[size_t(c)];
        col.name = QString::fromUtf8(sqlite3_column_name(st, c));
        col.kind = KindOfDecl(sqlite3_column_decltype(st, c), &col.maxLen);
        const char* tab = sqlite3_column_table_name(st, c);
        const char* origin = sqlite3_column_origin_name(st, c);
        if (origin) col.origin = QString::fromUtf8(origin);
        if (tab && origin) col.qualified = QString::fromUtf8(tab) + QLatin1Char('.') + col.origin;
        col.editable = updatable && origin && tab &&
                       QString::fromUtf8(tab).compare(table, Qt::CaseInsensitive) == 0;
    }
    names.clear();
    lastIndex = -1;
    rereadMap.clear();
    Spare& spare = TheSpare();
    if (cells.capacity() < spare.cells.capacity()) cells.swap(spare.cells);
    if (arena.capacity() < spare.arena.capacity()) arena.swap(spare.arena);
    if (rowids.capacity() < spare.rowids.capacity()) rowids.swap(spare.rowids);
    cells.clear();
    arena.clear();
    rowids.clear();
    rows = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < visible; ++c) {
            Cell& cell = cells.emplace_back();
            sqlite3_value* v = sqlite3_column_value(st, c);
            const int type = sqlite3_value_type(v);
            switch (type) {
            case SQLITE_INTEGER:
                cell.type = Cell::Int;
                cell.i = sqlite3_value_int64(v);
                break;
            case SQLITE_FLOAT:
                cell.type = Cell::Real;
                cell.d = sqlite3_value_double(v);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const bool isText = type == SQLITE_TEXT;
                // In a UTF-8 file a text's bytes are taken as they are stored,
                // without the copy that a terminating nul needs.
                const char* p = !isText || db->utf8 ? static_cast<const char*>(sqlite3_value_blob(v))
                                                    : reinterpret_cast<const char*>(sqlite3_value_text(v));
                cell.type = isText ? Cell::Text : Cell::Blob;
                cell.len = uint32_t(sqlite3_value_bytes(v));
                cell.off = arena.size();
                arena.append(p ? p : "", cell.len);
                break;
            }
            default: break;
            }
        }
        if (updatable) rowids.push_back(sqlite3_column_int64(st, visible));
        ++rows;
    }
    if (rc != SQLITE_DONE) {
        RaiseSqlite(db->handle, rc, sqlText);
        db->Done(st, cacheable);
        cells.clear();
        arena.clear();
        rowids.clear();
        rows = 0;
        return false;
    }
    db->Done(st, cacheable);
    pos = 0;
    mode = None;
    currentDeleted = false;
    noMatch = false;
    lastModified = -1;
    return true;
}

int RecordsetImpl::Index(const QString& name) const {
    // Loops read the fields in their order: try the one after the last.
    const int next = lastIndex + 1 < int(cols.size()) ? lastIndex + 1 : 0;
    if (next < int(cols.size())) {
        const QString& candidate = cols[size_t(next)].name;
        if (candidate.size() == name.size() &&
            std::memcmp(candidate.constData(), name.constData(), size_t(name.size()) * sizeof(QChar)) == 0)
            return lastIndex = next;
    }
    const auto it = names.constFind(name);
    if (it != names.constEnd()) return lastIndex = it.value();
    return lastIndex = Lookup(name);
}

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

void RecordsetImpl::EndEdit() {
    mode = None;
    buffer.clear();
    dirty.clear();
}

bool RecordsetImpl::RereadRow(qint64 rowid, std::vector<QVariant>& values) {
    sqlite3_stmt* st = db->Prepare(QStringLiteral("SELECT * FROM ") + sql::QuoteIdent(table) +
                                   QStringLiteral(" WHERE rowid = ?"));
    if (!st) return false;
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

bool RecordsetImpl::Find(const QString& text, qint64 from, int step) {
    if (mode != None) EndEdit();
    if (!criteria || text != criteriaText) {
        criteria = Criteria::Compile(text, *this);
        criteriaText = criteria ? text : QString();
        if (!criteria) {
            noMatch = true;
            return false;
        }
    }
    const int errBefore = Err::Number();
    for (qint64 r = from; r >= 0 && r < rows; r += step) {
        if (criteria->Matches(r)) {
            pos = r;
            currentDeleted = false;
            noMatch = false;
            return true;
        }
        if (Err::Number() != errBefore && Err::Number() != 0) break;  // the evaluation failed
    }
    noMatch = true;
    return false;
}

// ---------------------------------------------------------------------------
// Recordset

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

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
    if (d->mode != RecordsetImpl::None) return Present(d->buffer[size_t(index)], kind);
    if (!d->HasCurrent()) {
        if (d->currentDeleted) Err::Raise(errRecordDeleted, QStringLiteral("El registro ha sido eliminado."));
        else NoCurrent();
        return QVariant();
    }
    return d->Value(d->At(d->pos, index), kind);
}

void Recordset::SetField(const QString& name, const QVariant& value) {
    if (!d) { NotOpenRecordset(); return; }
    if (d->mode == RecordsetImpl::None) {
        Err::Raise(errUpdateWithoutEdit, QStringLiteral("No se puede asignar un campo sin AddNew ni Edit."));
        return;
    }
    const int i = d->Index(name);
    if (i < 0) { NoSuchField(name); return; }
    const RecordsetImpl::Column& col = d->cols[size_t(i)];
    if (!col.editable) {
        Err::Raise(errNotUpdatable, QStringLiteral("El campo '%1' no se puede actualizar.").arg(col.name));
        return;
    }
    QVariant stored;
    if (!ToStored(value, col.kind, col.maxLen, col.name, stored)) return;
    d->buffer[size_t(i)] = stored;
    d->dirty[size_t(i)] = 1;
}

int Recordset::FieldCount() const { return d ? int(d->cols.size()) : 0; }

QString Recordset::FieldName(int index) const {
    if (!d || index < 0 || index >= int(d->cols.size())) return QString();
    return d->cols[size_t(index)].name;
}

void Recordset::AddNew() {
    if (!d) { NotOpenRecordset(); return; }
    if (!d->updatable) { NotUpdatable(); return; }
    d->mode = RecordsetImpl::Adding;
    d->buffer.assign(d->cols.size(), QVariant());
    d->dirty.assign(d->cols.size(), 0);
}

void Recordset::Edit() {
    if (!d) { NotOpenRecordset(); return; }
    if (!d->updatable) { NotUpdatable(); return; }
    if (!d->HasCurrent()) { NoCurrent(); return; }
    d->mode = RecordsetImpl::Editing;
    d->buffer.resize(d->cols.size());
    for (size_t c = 0; c < d->cols.size(); ++c) d->buffer[c] = d->Raw(d->At(d->pos, int(c)));
    d->dirty.assign(d->cols.size(), 0);
}

bool Recordset::Update() {
    if (!d) { NotOpenRecordset(); return false; }
    if (d->mode == RecordsetImpl::None) {
        Err::Raise(errUpdateWithoutEdit, QStringLiteral("Update sin AddNew ni Edit."));
        return false;
    }
    if (!d->db || !d->db->IsOpen()) { RaiseNotOpen(); return false; }
    const size_t ncols = d->cols.size();
    QStringList assigned;
    std::vector<size_t> which;
    for (size_t c = 0; c < ncols; ++c)
        if (d->dirty[c]) {
            assigned << sql::QuoteIdent(d->cols[c].origin);
            which.push_back(c);
        }
    const QString table = sql::QuoteIdent(d->table);
    if (d->mode == RecordsetImpl::Editing && which.empty()) {
        d->EndEdit();
        return true;
    }
    QString text;
    if (d->mode == RecordsetImpl::Adding) {
        if (which.empty()) {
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
    const qint64 rowid = d->mode == RecordsetImpl::Editing ? d->rowids[size_t(d->pos)] : 0;
    if (d->mode == RecordsetImpl::Editing) sqlite3_bind_int64(st, int(which.size()) + 1, rowid);
    const int rc = sqlite3_step(st);
    d->db->Done(st, true);
    if (rc != SQLITE_DONE) {
        RaiseSqlite(d->db->handle, rc, text);
        return false;
    }
    std::vector<QVariant> values = d->buffer;
    if (d->mode == RecordsetImpl::Adding) {
        const qint64 newId = sqlite3_last_insert_rowid(d->db->handle);
        d->RereadRow(newId, values);
        const bool atEnd = d->pos >= d->rows;
        for (const QVariant& v : values) d->Store(d->cells.emplace_back(), v);
        d->rowids.push_back(newId);
        ++d->rows;
        if (atEnd) d->pos = d->rows;
        d->lastModified = d->rows - 1;
    } else {
        if (sqlite3_changes(d->db->handle) == 0) {
            Err::Raise(errRecordDeleted, QStringLiteral("El registro ha sido eliminado por otro usuario."));
            d->EndEdit();
            return false;
        }
        d->RereadRow(rowid, values);
        for (size_t c = 0; c < ncols; ++c) d->Store(d->cells[size_t(d->pos) * ncols + c], values[c]);
        d->lastModified = d->pos;
    }
    d->EndEdit();
    return true;
}

void Recordset::CancelUpdate() {
    if (d) d->EndEdit();
}

bool Recordset::Delete() {
    if (!d) { NotOpenRecordset(); return false; }
    if (!d->updatable) { NotUpdatable(); return false; }
    if (!d->HasCurrent()) { NoCurrent(); return false; }
    if (!d->db || !d->db->IsOpen()) { RaiseNotOpen(); return false; }
    d->EndEdit();
    const QString text = QStringLiteral("DELETE FROM ") + sql::QuoteIdent(d->table) + QStringLiteral(" WHERE rowid = ?");
    sqlite3_stmt* st = d->db->Prepare(text);
    if (!st) return false;
    sqlite3_bind_int64(st, 1, d->rowids[size_t(d->pos)]);
    const int rc = sqlite3_step(st);
    d->db->Done(st, true);
    if (rc != SQLITE_DONE) {
        RaiseSqlite(d->db->handle, rc, text);
        return false;
    }
    const qint64 ncols = qint64(d->cols.size());
    d->cells.erase(d->cells.begin() + d->pos * ncols, d->cells.begin() + (d->pos + 1) * ncols);
    d->rowids.erase(d->rowids.begin() + d->pos);
    --d->rows;
    if (d->lastModified == d->pos) d->lastModified = -1;
    else if (d->lastModified > d->pos) --d->lastModified;
    d->currentDeleted = true;
    return true;
}

void Recordset::MoveFirst() {
    if (!d) { NotOpenRecordset(); return; }
    d->EndEdit();
    if (d->rows == 0) { NoCurrent(); return; }
    d->pos = 0;
    d->currentDeleted = false;
}

void Recordset::MoveLast() {
    if (!d) { NotOpenRecordset(); return; }
    d->EndEdit();
    if (d->rows == 0) { NoCurrent(); return; }
    d->pos = d->rows - 1;
    d->currentDeleted = false;
}

void Recordset::MoveNext() {
    if (!d) { NotOpenRecordset(); return; }
    d->EndEdit();
    if (d->currentDeleted) {  // the rows after the deleted one moved up
        d->currentDeleted = false;
        return;
    }
    if (d->pos >= d->rows) { NoCurrent(); return; }
    ++d->pos;
}

void Recordset::MovePrevious() {
    if (!d) { NotOpenRecordset(); return; }
    d->EndEdit();
    if (d->currentDeleted) {
        d->currentDeleted = false;
        --d->pos;
        return;
    }
    if (d->pos < 0 || d->rows == 0) { NoCurrent(); return; }
    --d->pos;
}

void Recordset::Move(int n) {
    if (!d) { NotOpenRecordset(); return; }
    d->EndEdit();
    if (d->rows == 0) { NoCurrent(); return; }
    qint64 p = d->pos + n;
    if (d->currentDeleted && n > 0) --p;
    d->currentDeleted = false;
    d->pos = std::clamp<qint64>(p, -1, d->rows);
}

bool Recordset::Eof() const { return !d || d->rows == 0 || d->pos >= d->rows; }
bool Recordset::Bof() const { return !d || d->rows == 0 || d->pos < 0; }
long long Recordset::RecordCount() const { return d ? d->rows : 0; }

long long Recordset::AbsolutePosition() const {
    return d && d->HasCurrent() ? d->pos : -1;
}

void Recordset::SetAbsolutePosition(long long p) {
    if (!d) { NotOpenRecordset(); return; }
    d->EndEdit();
    if (p < 0 || p >= d->rows) { NoCurrent(); return; }
    d->pos = p;
    d->currentDeleted = false;
}

bool Recordset::FindFirst(const QString& criteria) {
    if (!d) { NotOpenRecordset(); return false; }
    return d->Find(criteria, 0, 1);
}

bool Recordset::FindNext(const QString& criteria) {
    if (!d) { NotOpenRecordset(); return false; }
    return d->Find(criteria, d->currentDeleted ? d->pos : d->pos + 1, 1);
}

bool Recordset::FindLast(const QString& criteria) {
    if (!d) { NotOpenRecordset(); return false; }
    return d->Find(criteria, d->rows - 1, -1);
}

bool Recordset::FindPrevious(const QString& criteria) {
    if (!d) { NotOpenRecordset(); return false; }
    return d->Find(criteria, std::min(d->pos, d->rows) - 1, -1);
}

bool Recordset::NoMatch() const { return !d || d->noMatch; }
bool Recordset::Updatable() const { return d && d->updatable; }
long long Recordset::LastModified() const { return d ? d->lastModified : -1; }

void Recordset::Requery() {
    if (!d) { NotOpenRecordset(); return; }
    d->criteria.reset();
    d->criteriaText.clear();
    if (!d->db || !d->db->IsOpen()) { RaiseNotOpen(); return; }
    if (!d->db->Attach(d->attachments)) return;
    d->Load();
    d->db->Detach(d->attachments);
}

void Recordset::Close() { d.reset(); }

}  // namespace db
