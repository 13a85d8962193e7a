#include "platform/db/Connection.h"

#include "platform/db/AccessText.h"
#include "platform/db/Maintenance.h"
#include "platform/db/SqlFunctions.h"
#include "platform/db/Trace.h"
#include "platform/files/Paths.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <thread>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

namespace db {

namespace {
constexpr int kStatementCacheSize = 64;
// Marks the files this program creates ("GVDO").
constexpr int kApplicationId = 0x4756444F;

QString After(const QString& msg, const QString& prefix) {
    const qsizetype at = msg.indexOf(prefix);
    if (at < 0) return QString();
    QString rest = msg.mid(at + prefix.size()).trimmed();
    if (rest.startsWith(QLatin1Char('"')) && rest.endsWith(QLatin1Char('"'))) rest = rest.mid(1, rest.size() - 2);
    return rest;
}
}  // namespace

namespace {
// The kind a declared type names, from its text in capitals.
Kind KindOfUpper(std::string_view u, int* maxLen) {
    const auto has = [&](std::string_view w) { return u.find(w) != std::string_view::npos; };
    if (has("CHAR") || has("TEXT") || has("MEMO") || has("CLOB") || has("STRING")) {
        if (maxLen && !has("LONG")) {
            // The length between the brackets: a whole number alone, or none.
            const size_t open = u.find('('), close = u.find(')');
            if (open != std::string_view::npos && open > 0 && close != std::string_view::npos && close > open) {
                std::string_view inner = u.substr(open + 1, close - open - 1);
                const auto blank = [](char c) {
                    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
                };
                while (!inner.empty() && blank(inner.front())) inner.remove_prefix(1);
                while (!inner.empty() && blank(inner.back())) inner.remove_suffix(1);
                *maxLen = QByteArrayView(inner.data(), qsizetype(inner.size())).toInt();
            }
        }
        return Kind::Text;
    }
    if (has("DATE") || has("TIME")) return Kind::Date;
    if (has("YESNO") || has("BOOL") || u == "BIT" || has("LOGICAL")) return Kind::Bool;
    if (has("BLOB") || has("BINARY") || has("OLE") || has("IMAGE")) return Kind::Blob;
    if (has("INT") || has("COUNTER") || has("LONG") || has("SHORT") || has("BYTE")) return Kind::Int;
    if (has("REAL") || has("FLOA") || has("DOUB") || has("CURRENCY") || has("MONEY") || has("NUMERIC") ||
        has("DECIMAL") || has("NUMBER") || has("SINGLE"))
        return Kind::Real;
    return Kind::Any;
}
}  // namespace

// Asked for every column of every statement read: the usual short types are
// put in capitals on the stack.
Kind KindOfDecl(const char* decl, int* maxLen) {
    if (maxLen) *maxLen = 0;
    if (!decl || !*decl) return Kind::Any;
    char buffer[64];
    size_t n = 0;
    for (; decl[n] && n < sizeof buffer; ++n) {
        const char c = decl[n];
        buffer[n] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    if (!decl[n]) return KindOfUpper(std::string_view(buffer, n), maxLen);
    const QByteArray u = QByteArray(decl).toUpper();
    return KindOfUpper(std::string_view(u.constData(), size_t(u.size())), maxLen);
}

// ---------------------------------------------------------------------------
// Errors

void RaiseNotOpen() { Err::Raise(errNotOpen, QStringLiteral("La base de datos no está abierta.")); }

// "table T has no column named C": a damaged or older file.
static const QRegularExpression& SinCampo() {
    static const QRegularExpression re(QStringLiteral("^table (\\S+) has no column named (\\S+)$"));
    return re;
}

// The database's own words for a syntax fault, said in Spanish.
static QString DetalleSintaxis(const QString& detail) {
    static const QRegularExpression cerca(QStringLiteral("^near \"(.*)\": syntax error$"));
    if (const auto m = cerca.match(detail); m.hasMatch())
        return QStringLiteral("cerca de \"%1\"").arg(m.captured(1));
    const struct { const char* en; const char* es; } prefijos[] = {
        {"incomplete input", "la instrucción está incompleta"},
        {"unrecognized token:", "símbolo no reconocido:"},
        {"no such function:", "función desconocida:"},
        {"wrong number of arguments to function", "número de argumentos incorrecto en la función"},
        {"misuse of aggregate function", "uso indebido de la función de agregado"},
        {"misuse of aggregate:", "uso indebido de la función de agregado"},
        {"syntax error", "error de sintaxis"},
    };
    for (const auto& p : prefijos)
        if (detail.startsWith(QLatin1String(p.en)))
            return QString::fromUtf8(p.es) + detail.mid(qsizetype(strlen(p.en)));
    return detail;
}

void RaiseSyntax(const QString& detail, const QString& sql) {
    QString d = QStringLiteral("Error de sintaxis en la instrucción SQL");
    if (!detail.isEmpty()) d += QStringLiteral(": ") + DetalleSintaxis(detail);
    d += QLatin1Char('.');
    if (!sql.isEmpty()) d += QStringLiteral(" (") + sql.left(200) + QLatin1Char(')');
    Err::Raise(errSyntax, d);
}

namespace {

// A damaged page or a file that is no database met through a connection:
// the files it has open, its own first, go to the damage report.
void NoteDamagedConnection(sqlite3* h) {
    if (!h || DamageReportsQuiet()) return;
    QStringList files;
    QList<QByteArray> schemas;
    for (int i = 0;; ++i) {
        const char* schema = sqlite3_db_name(h, i);
        if (!schema) break;
        const char* file = sqlite3_db_filename(h, schema);
        if (!file || !*file) continue;   // temporary or in memory
        files << QFile::decodeName(file);
        schemas << QByteArray(schema);
    }
    ReportDamage(files, [h, &schemas](int index) {
        const QByteArray sql = "PRAGMA \"" + QByteArray(schemas.at(index)).replace('"', "\"\"") + "\".quick_check(1)";
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        const bool sound =
            rc == SQLITE_ROW && qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
        const int primary = rc & 0xff;
        sqlite3_finalize(st);
        return !sound && primary != SQLITE_BUSY && primary != SQLITE_LOCKED;
    });
}

}  // namespace

void RaiseSqlite(sqlite3* h, int rc, const QString& sql) {
    const int primary = rc & 0xff;
    const int ext = h ? sqlite3_extended_errcode(h) : rc;
    const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) NoteDamagedConnection(h);
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        Err::Raise(errLocked, QStringLiteral("La base de datos está bloqueada por otro usuario o puesto; "
                                             "inténtelo de nuevo más tarde."));
        return;
    case SQLITE_NOTADB:
        Err::Raise(errNotDatabase, QStringLiteral("El archivo no es una base de datos o su formato no se reconoce."));
        return;
    case SQLITE_CORRUPT:
        Err::Raise(errDamaged, QStringLiteral("La base de datos está dañada."));
        return;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        Err::Raise(errCannotOpen, QStringLiteral("No se puede abrir la base de datos (%1).").arg(msg));
        return;
    case SQLITE_READONLY:
        Err::Raise(errNotUpdatable, QStringLiteral("No se puede actualizar: la base de datos es de sólo lectura."));
        return;
    case SQLITE_RANGE:
        Err::Raise(errTooFewParams, QStringLiteral("El número de parámetros no coincide con la instrucción."));
        return;
    case SQLITE_MISMATCH:
        Err::Raise(errTypeMismatch, QStringLiteral("No coinciden los tipos de datos en la expresión."));
        return;
    case SQLITE_CONSTRAINT: {
        if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY || ext == SQLITE_CONSTRAINT_ROWID) {
            Err::Raise(errDuplicate, QStringLiteral("No se realizaron los cambios porque crearían valores duplicados "
                                                    "en el índice o la clave principal."));
            return;
        }
        const QString prefix = QLatin1String(sql::kLengthCheckPrefix);
        if (ext == SQLITE_CONSTRAINT_CHECK && msg.contains(prefix)) {
            const QString field = msg.mid(msg.indexOf(prefix) + prefix.size());
            Err::Raise(errFieldTooLong, QStringLiteral("El campo '%1' es demasiado pequeño para aceptar la cantidad "
                                                       "de datos que intentó agregar.").arg(field));
            return;
        }
        if (ext == SQLITE_CONSTRAINT_NOTNULL) {
            QString field = After(msg, QStringLiteral("failed:"));
            field = field.mid(field.lastIndexOf(QLatin1Char('.')) + 1);
            Err::Raise(errRequired, QStringLiteral("El campo '%1' no puede contener un valor nulo.").arg(field));
            return;
        }
        Err::Raise(errExecute, QStringLiteral("No se cumple una restricción de la tabla (%1).").arg(msg));
        return;
    }
    default: break;
    }
    if (msg.startsWith(QLatin1String("no such table"))) {
        Err::Raise(errNoSuchTable, QStringLiteral("No se encuentra la tabla o consulta '%1'.")
                                       .arg(After(msg, QStringLiteral("no such table:"))));
    } else if (const auto m = SinCampo().match(msg); m.hasMatch()) {
        Err::Raise(errNoSuchField, QStringLiteral("No se encuentra el campo '%1' en la tabla '%2'.")
                                       .arg(m.captured(2), m.captured(1)));
    } else if (msg.startsWith(QLatin1String("no such column"))) {
        Err::Raise(errNoSuchField, QStringLiteral("No se encuentra el campo '%1'.")
                                       .arg(After(msg, QStringLiteral("no such column:"))));
    } else if (msg.startsWith(QLatin1String("table ")) && msg.endsWith(QLatin1String("already exists"))) {
        QString name = msg.mid(6, msg.size() - 6 - int(strlen(" already exists"))).trimmed();
        if (name.startsWith(QLatin1Char('"'))) name = name.mid(1, name.size() - 2);
        Err::Raise(errTableExists, QStringLiteral("La tabla '%1' ya existe.").arg(name));
    } else if (msg.startsWith(QLatin1String("duplicate column name"))) {
        Err::Raise(errFieldExists, QStringLiteral("El campo '%1' ya existe en la tabla.")
                                       .arg(After(msg, QStringLiteral("duplicate column name:"))));
    } else if (msg.startsWith(QLatin1String("index ")) && msg.endsWith(QLatin1String("already exists"))) {
        QString name = msg.mid(6, msg.size() - 6 - int(strlen(" already exists"))).trimmed();
        const qsizetype sep = name.indexOf(QLatin1String("__"));
        if (sep >= 0) name = name.mid(sep + 2);
        Err::Raise(errIndexExists, QStringLiteral("El índice '%1' ya existe en la tabla.").arg(name));
    } else if (msg.contains(QLatin1String("syntax error")) || msg.startsWith(QLatin1String("incomplete input")) ||
               msg.startsWith(QLatin1String("unrecognized token")) || msg.startsWith(QLatin1String("no such function")) ||
               msg.startsWith(QLatin1String("wrong number of arguments")) ||
               msg.contains(QLatin1String("misuse of aggregate"))) {
        RaiseSyntax(msg, sql);
    } else {
        Err::Raise(errExecute, QStringLiteral("No se pudo ejecutar la instrucción: %1.").arg(msg));
    }
}

// ---------------------------------------------------------------------------
// Values

namespace {

bool TieneSurrogadoSuelto(const QString& s) {
    const char16_t* d = reinterpret_cast<const char16_t*>(s.utf16());
    const qsizetype n = s.size();
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = d[k];
        if (c < 0xD800 || c > 0xDFFF) continue;
        if (c <= 0xDBFF && k + 1 < n && d[k + 1] >= 0xDC00 && d[k + 1] <= 0xDFFF) {
            ++k;
            continue;
        }
        return true;
    }
    return false;
}

QString SinSurrogadosSueltos(const QString& s) {
    QString out = s;
    QChar* d = out.data();
    const qsizetype n = out.size();
    for (qsizetype k = 0; k < n; ++k) {
        if (!d[k].isSurrogate()) continue;
        if (d[k].isHighSurrogate() && k + 1 < n && d[k + 1].isLowSurrogate()) {
            ++k;
            continue;
        }
        d[k] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

}  // namespace

int BindValue(sqlite3_stmt* st, int i, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString* s = static_cast<const QString*>(v.constData());
        // Half a surrogate pair would be joined by the database with the
        // character after it, which it then eats: it goes in as U+FFFD.
        if (TieneSurrogadoSuelto(*s)) {
            const QString limpio = SinSurrogadosSueltos(*s);
            return sqlite3_bind_text16(st, i, limpio.utf16(), int(limpio.size() * 2), SQLITE_TRANSIENT);
        }
        return sqlite3_bind_text16(st, i, s->utf16(), int(s->size() * 2), SQLITE_STATIC);
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::Bool:
        return sqlite3_bind_int(st, i, v.toBool() ? -1 : 0);
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: {
        text::DateParts p;
        if (v.typeId() == QMetaType::QDate) p = text::DateParts::From(*static_cast<const QDate*>(v.constData()));
        else if (v.typeId() == QMetaType::QDateTime) p = text::DateParts::From(v.toDateTime());
        else {
            const QTime t = v.toTime();
            p.y = 1899; p.mo = 12; p.d = 30;
            p.h = t.hour(); p.mi = t.minute(); p.s = t.second();
        }
        char buf[19];
        text::WriteIso(p, buf);
        return sqlite3_bind_text(st, i, buf, 19, SQLITE_TRANSIENT);
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray u = v.toString().toUtf8();
        return sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    }
}

bool BindParams(sqlite3_stmt* st, const QVariantList& params, int offset, bool last, int& used) {
    const int count = sqlite3_bind_parameter_count(st);
    used = count;
    const int available = int(params.size()) - offset;
    if (count > available || (last && count != available)) {
        Err::Raise(errTooFewParams, count > available
                                        ? QStringLiteral("Pocos parámetros. Se esperaba %1.").arg(count + offset)
                                        : QStringLiteral("Demasiados parámetros. Se esperaba %1.").arg(count + offset));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const int rc = BindValue(st, i + 1, params[offset + i]);
        if (rc != SQLITE_OK) {
            RaiseSqlite(sqlite3_db_handle(st), rc);
            return false;
        }
    }
    return true;
}

QVariant ReadRaw(sqlite3_stmt* st, int c) {
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, c));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(st, c)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, c));
        return QVariant(QByteArray(p, sqlite3_column_bytes(st, c)));
    }
    default: return QVariant();
    }
}

QVariant Present(const QVariant& raw, Kind kind) {
    if (raw.typeId() == QMetaType::QString && MayBeDate(kind, static_cast<const QString*>(raw.constData())->size())) {
        text::DateParts p;
        if (text::ParseIso(*static_cast<const QString*>(raw.constData()), p)) return QVariant(p.toDateTime());
        return raw;
    }
    if (kind == Kind::Bool) {
        if (raw.typeId() == QMetaType::LongLong) return QVariant(raw.toLongLong() != 0);
        if (raw.typeId() == QMetaType::Double) return QVariant(raw.toDouble() != 0);
    }
    return raw;
}

namespace {
void Mismatch(const QString& field) {
    Err::Raise(errTypeMismatch, QStringLiteral("El valor no es válido para el campo '%1' "
                                               "(no coinciden los tipos de datos).").arg(field));
}
bool IsNumberType(int t) {
    switch (t) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Char: case QMetaType::UChar:
    case QMetaType::SChar:
        return true;
    default: return false;
    }
}
}  // namespace

bool ToStored(const QVariant& in, Kind kind, int maxLen, const QString& field, QVariant& out) {
    if (!in.isValid() || in.isNull()) { out = QVariant(); return true; }
    const int t = in.typeId();
    switch (kind) {
    case Kind::Text: {
        const QString s = t == QMetaType::QString ? in.toString() : text::ValueText(in);
        if (maxLen > 0 && s.size() > maxLen) {
            Err::Raise(errFieldTooLong, QStringLiteral("El campo '%1' es demasiado pequeño para aceptar la cantidad "
                                                       "de datos que intentó agregar.").arg(field));
            return false;
        }
        out = s;
        return true;
    }
    case Kind::Date: {
        text::DateParts p;
        if (t == QMetaType::QDateTime) p = text::DateParts::From(in.toDateTime());
        else if (t == QMetaType::QDate) p = text::DateParts::From(in.toDate());
        else if (t == QMetaType::QTime) {
            const QTime tm = in.toTime();
            p.y = 1899; p.mo = 12; p.d = 30;
            p.h = tm.hour(); p.mi = tm.minute(); p.s = tm.second();
        } else if (IsNumberType(t)) p = text::DateParts::FromSerial(in.toDouble());
        else if (!text::ParseDateLoose(in.toString(), p)) { Mismatch(field); return false; }
        if (!p.valid()) { Mismatch(field); return false; }
        out = text::IsoText(p);
        return true;
    }
    case Kind::Bool: {
        if (t == QMetaType::Bool) { out = qint64(in.toBool() ? -1 : 0); return true; }
        if (IsNumberType(t)) { out = qint64(in.toDouble() != 0 ? -1 : 0); return true; }
        const QString s = in.toString().trimmed().toLower();
        double d;
        if (text::ParseNumber(s, d)) out = qint64(d != 0 ? -1 : 0);
        else if (s == QLatin1String("true") || s == QLatin1String("verdadero") || s == QLatin1String("sí") ||
                 s == QLatin1String("si") || s == QLatin1String("yes")) out = qint64(-1);
        else if (s == QLatin1String("false") || s == QLatin1String("falso") || s == QLatin1String("no")) out = qint64(0);
        else { Mismatch(field); return false; }
        return true;
    }
    case Kind::Int:
    case Kind::Real: {
        double d;
        if (t == QMetaType::Bool) d = in.toBool() ? -1 : 0;
        else if (t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::UInt || t == QMetaType::Long ||
                 t == QMetaType::Short) {
            out = in.toLongLong();
            if (kind == Kind::Real) out = double(in.toLongLong());
            return true;
        } else if (IsNumberType(t)) d = in.toDouble();
        else if (t == QMetaType::QString) {
            if (!text::ParseNumber(in.toString(), d)) { Mismatch(field); return false; }
        } else { Mismatch(field); return false; }
        if (kind == Kind::Int) {
            const double r = text::RoundHalfEven(d);
            if (std::fabs(r) > 9.0e18) { Mismatch(field); return false; }
            out = qint64(r);
        } else {
            out = d;
        }
        return true;
    }
    default:
        if (t == QMetaType::Bool) out = qint64(in.toBool() ? -1 : 0);
        else if (t == QMetaType::QDate || t == QMetaType::QDateTime) {
            ToStored(in, Kind::Date, 0, field, out);
        } else out = in;
        return true;
    }
}

// ---------------------------------------------------------------------------
// Connection

namespace {

// Waits for another workstation's lock in short, uneven steps until the busy
// timeout has passed. Short steps matter: a workstation that writes again
// and again leaves the file free only for moments between its
// transactions, and a waiter that slept long each time would miss them all.
int WaitForLock(void* arg, int count) {
    auto* d = static_cast<DatabaseImpl*>(arg);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) d->busySince = now;
    if (now - d->busySince >= std::chrono::milliseconds(d->busyTimeout)) return 0;
    const int micros = count < 10 ? 100 + 100 * count : 200 + QRandomGenerator::global()->bounded(1800);
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
    return 1;
}

}  // namespace

namespace {

// SQLite keeps no count of the memory it uses (nothing here reads it): with
// the count, every allocation of every connection takes one lock of the whole
// process, and connections working on several threads at once (the start's
// readings, the reports' yearly files) queue for it at every step. Set as the
// library loads, before SQLite starts and before any thread.
[[maybe_unused]] const int kSinCuentaDeMemoria = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

Trace g_connectionTrace = nullptr;

int ConnectionTraceStatement(unsigned, void* ctx, void* p, void*) {
    if (!g_connectionTrace) return 0;
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
    if (sql && sql[0] != '-') g_connectionTrace(ctx, QString(), sql);
    sqlite3_free(sql);
    return 0;
}

}  // namespace

void SetTrace(Trace trace) { g_connectionTrace = trace; }

DatabaseImpl::~DatabaseImpl() { Close(); }

// ---------------------------------------------------------------------------
// Connections kept a moment after their close
//
// Opening a file costs a read of its header and schema (on a shared folder,
// as many round trips); a window opening the master file once for each of
// its lists paid it a dozen times. A connection closed with nothing pending
// (no transaction, no statement, nothing attached, no setting or temporary
// table of its own) is kept for a short while, and the next open of the
// same name takes it when the file is the very one it holds and has not
// changed since: same device and inode (a file renamed over it or made anew
// is another file), same size and times (any write, another workstation's
// included, or a damaged file, opens afresh, so everything an open checks is
// checked again). Only a file opened again within a short while is kept, and
// only for the step of the user's that opened it: once the event loop is
// idle, or after a short while without one, the kept connections close. A
// kept connection holds no lock: other workstations write and compact as
// before. The program lets them go before it renames, replaces or removes a
// file (ReleaseIdle).

namespace {

using Stamp = DatabaseImpl::FileStamp;

// The database file's stamp (one look at it, see files::Stamp); none for
// anything but a plain file. Elsewhere than on Unix an open database file
// cannot be renamed over or removed (the engine does not share it for
// deletion), so its size and times tell enough.
Stamp StampOf(const QString& path) {
    const Stamp s = Stamp::Of(path);
    return s.isFile ? s : Stamp();
}

// Pragmas that take an argument without changing the connection: they look
// at a table or check the file, or they set what the file itself keeps.
bool LeavesConnectionAsItWas(const char* pragma) {
    static const char* const names[] = {"table_info", "table_xinfo", "table_list", "index_list", "index_info",
                                        "index_xinfo", "foreign_key_list", "foreign_key_check", "quick_check",
                                        "integrity_check", "user_version", "application_id"};
    if (!pragma) return false;
    for (const char* n : names)
        if (qstricmp(pragma, n) == 0) return true;
    return false;
}

// Told of every statement as it is prepared: records what would outlive the
// close in the connection itself. Refuses nothing.
int WatchState(void* arg, int action, const char* a1, const char* a2, const char*, const char*) {
    auto* state = static_cast<DatabaseImpl::HandleState*>(arg);
    switch (action) {
    case SQLITE_PRAGMA:
        if (a2 && !LeavesConnectionAsItWas(a1)) state->altered = true;
        break;
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
        state->altered = true;
        break;
    default:
        break;
    }
    return SQLITE_OK;
}

class IdleConnections {
public:
    static IdleConnections& Get() {
        static auto* pool = new IdleConnections;   // kept to the end: closes may come from static objects
        return *pool;
    }

    std::atomic<int> keepMs{2000};
    std::atomic<int> holds{0};   // runs holding their files open (HoldOpen)

    void Hold() { ++holds; }
    void Unhold() {
        if (--holds > 0) return;
        // What the run's connections kept of their files goes now, before
        // the memory is handed back; the connections themselves at the sweep.
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (Entry& e : entries_) sqlite3_db_release_memory(e.handle);
            devuelveTrasBarrer_ = true;
        }
        ScheduleSweep();
    }

    void SetKeep(int milliseconds) {
        keepMs = std::max(0, milliseconds);
        if (milliseconds <= 0) Release(QString());
    }

    struct Entry {
        sqlite3* handle;
        QString path;
        bool utf8;
        std::unique_ptr<DatabaseImpl::HandleState> state;
        Stamp stamp;
        std::chrono::steady_clock::time_point since;
    };

    // A kept connection of `path` whose file is unchanged, or nullptr.
    sqlite3* Take(const QString& path, bool& utf8, std::unique_ptr<DatabaseImpl::HandleState>& state,
                  Stamp& openedAs) {
        std::vector<sqlite3*> stale;
        sqlite3* found = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            NoteOpen(path);
            if (entries_.empty()) return nullptr;
        }
        const Stamp now = StampOf(path);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            DropExpired(stale);
            // The most recently kept first.
            for (auto it = entries_.end(); it != entries_.begin();) {
                --it;
                if (it->path != path) continue;
                if (holds > 0 ? !now.SameFile(it->stamp) : now != it->stamp) {
                    stale.push_back(it->handle);   // the file changed since
                } else if (!found) {
                    found = it->handle;
                    utf8 = it->utf8;
                    state = std::move(it->state);
                    openedAs = it->stamp;
                } else {
                    continue;
                }
                it = entries_.erase(it);
            }
        }
        for (sqlite3* h : stale) sqlite3_close_v2(h);
        return found;
    }

    // Keeps a connection; false when it cannot be kept (the caller closes it).
    bool Give(sqlite3* handle, const QString& path, bool utf8, std::unique_ptr<DatabaseImpl::HandleState>& state,
              const Stamp& openedAs) {
        if (keepMs <= 0) return false;
        const Stamp now = StampOf(path);
        if (!now.SameFile(openedAs)) return false;
        std::vector<sqlite3*> dropped;
        const bool room = [&] {
            std::lock_guard<std::mutex> lock(mutex_);
            DropExpired(dropped);
            return (holds > 0 || Repeating(path)) && HasRoomFor(path);
        }();
        for (sqlite3* h : dropped) sqlite3_close_v2(h);
        if (!room) return false;
        // What it cached of the file is read again anyway if the file changes;
        // only the schema is worth keeping, but in a run that holds its files
        // open, where the same pages are read again at once.
        if (holds == 0) sqlite3_db_release_memory(handle);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!HasRoomFor(path)) return false;
            entries_.push_back(Entry{handle, path, utf8, std::move(state), now, std::chrono::steady_clock::now()});
        }
        ScheduleSweep();
        return true;
    }

    void Release(const QString& path) {
        std::vector<sqlite3*> closing;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (path.isEmpty()) recent_.clear();
            for (auto it = entries_.begin(); it != entries_.end();) {
                if (path.isEmpty() || SamePath(it->path, path)) {
                    closing.push_back(it->handle);
                    it = entries_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (sqlite3* h : closing) sqlite3_close_v2(h);
    }

    // Closes every kept connection (the files opened again within the step
    // are still known as such for the next one).
    void Sweep() {
        std::vector<sqlite3*> closing;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            sweepPending_ = false;
            if (holds > 0) return;   // swept when the run ends
            for (Entry& e : entries_) closing.push_back(e.handle);
            entries_.clear();
        }
        for (sqlite3* h : closing) sqlite3_close_v2(h);
        // A run that held its files open dropped much meanwhile: the free
        // room goes back to the system once its connections are closed.
        bool devuelve = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            devuelve = std::exchange(devuelveTrasBarrer_, false);
        }
#if defined(__GLIBC__)
        if (devuelve) malloc_trim(0);
#endif
    }

private:
    static constexpr int kPerFile = 2;
    static constexpr size_t kMost = 4;
    static constexpr size_t kMostHolding = 8;

    // Files opened again within the keeping time are worth keeping: a file
    // opened once (a yearly file read for a history) would only hold on to
    // memory scattered through the heap.
    struct Recent {
        QString path;
        std::chrono::steady_clock::time_point last;
        int opens;
    };
    std::vector<Recent> recent_;

    void NoteOpen(const QString& path) {
        const auto now = std::chrono::steady_clock::now();
        const auto limit = now - std::chrono::milliseconds(keepMs.load());
        for (auto it = recent_.begin(); it != recent_.end();) {
            if (it->path == path) {
                it->opens = it->last >= limit ? it->opens + 1 : 1;
                it->last = now;
                return;
            }
            if (it->last < limit) it = recent_.erase(it);
            else ++it;
        }
        if (recent_.size() >= 32) recent_.erase(recent_.begin());
        recent_.push_back(Recent{path, now, 1});
    }

    bool Repeating(const QString& path) const {
        for (const Recent& r : recent_)
            if (r.path == path) return r.opens >= 2;
        return false;
    }

    // Two of a file serve a window that opens it while it has it open. When
    // the pool is full the newcomer is closed, not the oldest: closing a
    // connection whose memory has gone cold costs more than closing the one
    // just used, and the others go when the step ends.
    bool HasRoomFor(const QString& path) const {
        if (entries_.size() >= (holds > 0 ? kMostHolding : kMost)) return false;
        int ofPath = 0;
        for (const Entry& e : entries_) ofPath += e.path == path;
        return ofPath < kPerFile;
    }

    static bool SamePath(const QString& a, const QString& b) {
        if (a.compare(b, Qt::CaseInsensitive) == 0) return true;
        const QFileInfo fa(a), fb(b);
        return fa.absoluteFilePath().compare(fb.absoluteFilePath(), Qt::CaseInsensitive) == 0;
    }

    void DropExpired(std::vector<sqlite3*>& out) {
        if (holds > 0) return;
        const auto limit = std::chrono::steady_clock::now() - std::chrono::milliseconds(keepMs.load());
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->since <= limit) {
                out.push_back(it->handle);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // What a step of the user's keeps serves that step: once the event loop
    // has nothing left to do (the window is shown and waits for the user),
    // the kept connections are closed. Only the application's thread keeps
    // connections.
    void ScheduleSweep() {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (sweepPending_) return;
            sweepPending_ = true;
        }
        QTimer::singleShot(0, app, [this] { Sweep(); });
    }

    std::mutex mutex_;
    std::vector<Entry> entries_;   // the oldest first
    bool sweepPending_ = false;
    bool devuelveTrasBarrer_ = false;
};

}  // namespace

void Database::SetKeepIdle(int milliseconds) {
    IdleConnections::Get().SetKeep(milliseconds);
}

void Database::ReleaseIdle(const QString& path) { IdleConnections::Get().Release(path); }

Database::HoldOpen::HoldOpen() { IdleConnections::Get().Hold(); }
Database::HoldOpen::~HoldOpen() { IdleConnections::Get().Unhold(); }

// What each open of a connection sets for the object holding it.
void DatabaseImpl::TakeHandle() {
    busyTimeout = Database::BusyTimeout();
    sqlite3_busy_handler(handle, &WaitForLock, this);
    if (g_connectionTrace) {
        g_connectionTrace(this, path, nullptr);
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &ConnectionTraceStatement, this);
    } else {
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    }
}

bool DatabaseImpl::OpenFile(const QString& file, bool create) {
    path = file;
    keepable_ = false;
    if (!create) {
        handle = IdleConnections::Get().Take(file, utf8, state_, openedAs_);
        if (handle) {
            // The statements it had prepared come back with it.
            if (state_) {
                cache_.Swap(state_->statements);
                accessCache_.Swap(state_->accessStatements);
            }
            TakeHandle();
            keepable_ = true;
            return true;
        }
    }
    // The name must still name this file once the engine has it open.
    const Stamp before = create ? Stamp() : StampOf(file);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        if (handle) {
            Err::Raise(errCannotOpen, QStringLiteral("No se puede abrir la base de datos '%1' (%2).")
                                          .arg(file, QString::fromUtf8(sqlite3_errmsg(handle))));
            sqlite3_close_v2(handle);
        } else {
            Err::Raise(errCannotOpen, QStringLiteral("No se puede abrir la base de datos '%1'.").arg(file));
        }
        handle = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(handle, 1);
    TakeHandle();
    rc = functions::Register(handle);
    if (rc != SQLITE_OK) {
        RaiseSqlite(handle, rc);
        Close();
        return false;
    }
    // Reading the schema tells a database from any other file; the
    // rollback journal (not WAL) works on shared network folders.
    bool ok = Exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    if (ok) {
        sqlite3_stmt* st = Prepare(QStringLiteral("PRAGMA encoding"), false);
        ok = st != nullptr;
        if (st) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) utf8 = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "UTF-8") == 0;
            else { RaiseSqlite(handle, rc); ok = false; }
            Done(st, false);
        }
    }
    if (ok) {
        sqlite3_stmt* st = Prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"), false);
        ok = st != nullptr;
        if (st) {
            rc = sqlite3_step(st);
            if (rc != SQLITE_ROW) { RaiseSqlite(handle, rc); ok = false; }
            Done(st, false);
        }
    }
    if (ok && create) ok = Exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId));
    if (!ok) {
        if (Err::Number() == errNotDatabase || Err::Number() == errDamaged)
            Err::Raise(Err::Number(), Err::Description() + QStringLiteral(" (%1)").arg(file));
        Close();
        return false;
    }
    // Files made here are renamed into place and not kept.
    if (!create) {
        state_ = std::make_unique<HandleState>();
        sqlite3_set_authorizer(handle, &WatchState, state_.get());
        openedAs_ = StampOf(file);
        keepable_ = before.SameFile(openedAs_);
    }
    return true;
}

sqlite3_stmt* DatabaseImpl::Cache::Find(const QString& key) {
    auto it = map_.find(key);
    if (it == map_.end()) return nullptr;
    if (it->lru != lru_.begin()) lru_.splice(lru_.begin(), lru_, it->lru);
    return it->stmt;
}

void DatabaseImpl::Cache::Insert(const QString& key, sqlite3_stmt* st) {
    lru_.push_front(key);
    map_.insert(key, Entry{st, lru_.begin()});
    while (int(lru_.size()) > kStatementCacheSize) {
        auto old = map_.find(lru_.back());
        sqlite3_finalize(old->stmt);
        map_.erase(old);
        lru_.pop_back();
    }
}

void DatabaseImpl::Cache::Clear() {
    for (auto it = map_.begin(); it != map_.end(); ++it) sqlite3_finalize(it->stmt);
    map_.clear();
    lru_.clear();
}

void DatabaseImpl::Close() {
    if (!handle) return;
    if (g_connectionTrace) g_connectionTrace(this, QString(), nullptr);
    lastStmt_ = nullptr;
    lastSql_.clear();
    // Only the windows' thread keeps what it closes: a reading on a thread of
    // its own opens each file once, and what it kept would hold on to that
    // thread's memory.
    const QCoreApplication* app = QCoreApplication::instance();
    bool keep = app && QThread::currentThread() == app->thread() && keepable_ && state_ && !state_->altered &&
                transDepth == 0 && sqlite3_get_autocommit(handle) && attached_.isEmpty() &&
                pendingDetach_.isEmpty() && !sqlite3_db_name(handle, 2);
    // Kept with its prepared statements, provided no other statement lives
    // and none is running.
    if (keep) {
        int statements = 0;
        for (sqlite3_stmt* st = sqlite3_next_stmt(handle, nullptr); keep && st; st = sqlite3_next_stmt(handle, st)) {
            ++statements;
            keep = !sqlite3_stmt_busy(st);
        }
        keep = keep && statements == cache_.Size() + accessCache_.Size();
    }
    if (keep) {
        sqlite3_busy_handler(handle, nullptr, nullptr);
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        state_->statements.Swap(cache_);
        state_->accessStatements.Swap(accessCache_);
    }
    cache_.Clear();
    accessCache_.Clear();
    if (!keep || !IdleConnections::Get().Give(handle, path, utf8, state_, openedAs_)) {
        if (state_) {
            state_->statements.Clear();
            state_->accessStatements.Clear();
        }
        sqlite3_close_v2(handle);
    }
    state_.reset();
    keepable_ = false;
    handle = nullptr;
    transDepth = 0;
    attached_.clear();
    attachedFiles_.clear();
    pendingDetach_.clear();
}

sqlite3_stmt* DatabaseImpl::PrepareRaw(const QString& sql, bool persistent) {
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(handle, u.constData(), int(u.size()), persistent ? SQLITE_PREPARE_PERSISTENT : 0,
                                      &st, &tail);
    if (rc != SQLITE_OK) {
        RaiseSqlite(handle, rc, sql);
        sqlite3_finalize(st);
        return nullptr;
    }
    if (!st) {
        RaiseSyntax(QStringLiteral("instrucción vacía"), sql);
        return nullptr;
    }
    if (tail && QByteArray(tail).trimmed().size() > 0) {
        sqlite3_finalize(st);
        RaiseSyntax(QStringLiteral("se esperaba una sola instrucción"), sql);
        return nullptr;
    }
    return st;
}

sqlite3_stmt* DatabaseImpl::Prepare(const QString& sql, bool cache) {
    if (!handle) { RaiseNotOpen(); return nullptr; }
    if (cache) {
        if (sqlite3_stmt* st = cache_.Find(sql)) return st;
    }
    sqlite3_stmt* st = PrepareRaw(sql, cache);
    if (st && cache) cache_.Insert(sql, st);
    return st;
}

bool DatabaseImpl::RunOne(sqlite3_stmt* st, const QVariantList& params, const QString& text) {
    int used = 0;
    if (!BindParams(st, params, 0, true, used)) {
        sqlite3_reset(st);
        return false;
    }
    const sqlite3_int64 before = sqlite3_total_changes64(handle);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    bool ok = rc == SQLITE_DONE;
    if (ok) affected = sqlite3_total_changes64(handle) - before;
    else RaiseSqlite(handle, rc, text);
    sqlite3_reset(st);
    return ok;
}

bool DatabaseImpl::Execute(const QString& accessSql, const QVariantList& params) {
    if (!handle) { RaiseNotOpen(); return false; }
    if (lastStmt_ && accessSql.constData() == lastSql_.constData() && accessSql.size() == lastSql_.size())
        return RunOne(lastStmt_, params, accessSql);
    if (sqlite3_stmt* st = accessCache_.Find(accessSql)) {
        lastSql_ = accessSql;
        lastStmt_ = st;
        return RunOne(st, params, accessSql);
    }
    const auto plan = sql::Translate(accessSql);
    if (!plan->error.isEmpty()) {
        RaiseSyntax(plan->error, accessSql);
        return false;
    }
    if (plan->kind == sql::Plan::Statements && plan->statements.size() == 1 && plan->attachments.empty()) {
        sqlite3_stmt* st = PrepareRaw(plan->statements.first(), true);
        if (!st) return false;
        accessCache_.Insert(accessSql, st);  // may drop the last statement
        lastSql_ = accessSql;
        lastStmt_ = st;
        return RunOne(st, params, accessSql);
    }
    return Run(*plan, params);
}

void DatabaseImpl::Done(sqlite3_stmt* st, bool cached) {
    if (!st) return;
    if (cached) sqlite3_reset(st);
    else sqlite3_finalize(st);
}

bool DatabaseImpl::Exec(const QString& sql) {
    sqlite3_stmt* st = Prepare(sql, false);
    if (!st) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) {
        RaiseSqlite(handle, rc, sql);
        Done(st, false);
        return false;
    }
    Done(st, false);
    return true;
}

bool DatabaseImpl::Attach(const std::vector<sql::Attachment>& list) {
    std::vector<sql::Attachment> done;
    for (const auto& a : list) {
        const QString file = files::FindExisting(a.file);
        if (attached_.contains(a.alias)) {
            // An alias already joined to another file is joined anew (never
            // inside a transaction: its writes would go to the other file).
            const auto joined = attachedFiles_.constFind(a.alias);
            if (joined == attachedFiles_.constEnd() || a.file.isEmpty() || joined->first == file) {
                pendingDetach_.remove(a.alias);
                continue;
            }
            if (transDepth > 0 || pendingDetach_.contains(a.alias)) {
                Detach(done);
                Err::Raise(errExecute, QStringLiteral("El nombre '%1' ya une otro archivo a la base de datos.").arg(a.alias));
                return false;
            }
            Detach({a});
            if (attached_.contains(a.alias)) {
                Detach(done);
                Err::Raise(errExecute, QStringLiteral("No se puede separar el archivo unido como '%1'.").arg(a.alias));
                return false;
            }
        }
        if (!QFileInfo::exists(file) || QFileInfo(file).isDir()) {
            Detach(done);
            Err::Raise(errFileNotFound, QStringLiteral("No se encuentra el archivo '%1'.").arg(a.file));
            return false;
        }
        if (RefuseUnavailable(file)) {
            Detach(done);
            return false;
        }
        sqlite3_stmt* st = Prepare(QStringLiteral("ATTACH DATABASE ? AS ") + a.alias, false);
        bool ok = st != nullptr;
        if (st) {
            const QByteArray u = file.toUtf8();
            sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_DONE) { RaiseSqlite(handle, rc); ok = false; }
            Done(st, false);
        }
        if (!ok) {
            Detach(done);
            return false;
        }
        attached_.insert(a.alias);
        attachedFiles_.insert(a.alias, {file, StampOf(file)});
        done.push_back(a);
    }
    return true;
}

void DatabaseImpl::Detach(const std::vector<sql::Attachment>& list) {
    for (const auto& a : list) {
        if (!attached_.contains(a.alias)) continue;
        sqlite3_stmt* st = nullptr;
        const QByteArray u = (QStringLiteral("DETACH DATABASE ") + a.alias).toUtf8();
        bool ok = false;
        if (sqlite3_prepare_v2(handle, u.constData(), -1, &st, nullptr) == SQLITE_OK)
            ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
        // Inside a transaction that wrote to it, the file must stay until the end.
        if (ok) {
            attached_.remove(a.alias);
            attachedFiles_.remove(a.alias);
        } else {
            pendingDetach_.insert(a.alias);
        }
    }
}

bool DatabaseImpl::SameFiles() const {
    if (!handle || !StampOf(path).SameFile(openedAs_)) return false;
    for (auto it = attachedFiles_.constBegin(); it != attachedFiles_.constEnd(); ++it)
        if (!StampOf(it->first).SameFile(it->second)) return false;
    return true;
}

void DatabaseImpl::FinishTransaction() {
    if (transDepth > 0 || pendingDetach_.isEmpty()) return;
    std::vector<sql::Attachment> list;
    for (const QString& alias : std::as_const(pendingDetach_)) list.push_back({alias, QString()});
    pendingDetach_.clear();
    Detach(list);
    pendingDetach_.clear();
}

bool DatabaseImpl::Run(const sql::Plan& plan, const QVariantList& params) {
    if (!Attach(plan.attachments)) return false;
    const bool cacheable = plan.attachments.empty();
    bool ok = true;
    if (plan.kind == sql::Plan::SelectInto) {
        ok = RunSelectInto(plan, params);
    } else {
        affected = 0;
        int offset = 0;
        for (qsizetype k = 0; k < plan.statements.size() && ok; ++k) {
            const QString& text = plan.statements[k];
            sqlite3_stmt* st = Prepare(text, cacheable);
            if (!st) { ok = false; break; }
            int used = 0;
            if (!BindParams(st, params, offset, k + 1 == plan.statements.size(), used)) {
                Done(st, cacheable);
                ok = false;
                break;
            }
            offset += used;
            const sqlite3_int64 before = sqlite3_total_changes64(handle);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
            if (rc != SQLITE_DONE) {
                RaiseSqlite(handle, rc, text);
                ok = false;
            } else {
                affected += sqlite3_total_changes64(handle) - before;
            }
            Done(st, cacheable);
        }
    }
    Detach(plan.attachments);
    return ok;
}

bool DatabaseImpl::RunSelectInto(const sql::Plan& plan, const QVariantList& params) {
    const QString schema = plan.intoSchema.isEmpty() ? QStringLiteral("main") : plan.intoSchema;
    const QString target = schema + QLatin1Char('.') + sql::QuoteIdent(plan.intoTable);
    // The target must not exist.
    if (sqlite3_stmt* chk = Prepare(QStringLiteral("SELECT 1 FROM ") + schema +
                                        QStringLiteral(".sqlite_master WHERE type IN ('table','view') AND name = ? "
                                                       "COLLATE ") + QLatin1String(sql::kCollation), false)) {
        const QByteArray u = plan.intoTable.toUtf8();
        sqlite3_bind_text(chk, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(chk);
        Done(chk, false);
        if (rc == SQLITE_ROW) {
            Err::Raise(errTableExists, QStringLiteral("La tabla '%1' ya existe.").arg(plan.intoTable));
            return false;
        }
        if (rc != SQLITE_DONE) { RaiseSqlite(handle, rc); return false; }
    } else {
        return false;
    }

    sqlite3_stmt* sel = Prepare(plan.selectSql, false);
    if (!sel) return false;
    int used = 0;
    if (!BindParams(sel, params, 0, true, used)) { Done(sel, false); return false; }
    const int n = sqlite3_column_count(sel);
    QStringList names, types;
    std::vector<bool> unknown(size_t(n), false);
    int pending = 0;
    QSet<QString> seen;
    static const QRegularExpression plainName(QStringLiteral("^[\\w ]+$"));
    for (int i = 0; i < n; ++i) {
        QString name = QString::fromUtf8(sqlite3_column_name(sel, i));
        if (name.isEmpty() || !plainName.match(name).hasMatch()) name = QStringLiteral("Expr%1").arg(1000 + i);
        while (seen.contains(name.toLower())) name += QStringLiteral("_%1").arg(i);
        seen.insert(name.toLower());
        names << name;
        const char* decl = sqlite3_column_decltype(sel, i);
        types << (decl ? QString::fromUtf8(decl) : QString());
        if (!decl) { unknown[size_t(i)] = true; ++pending; }
    }
    // Columns computed by expressions take the type of their first value.
    int rc = SQLITE_ROW;
    while (pending > 0 && (rc = sqlite3_step(sel)) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            if (!unknown[size_t(i)]) continue;
            const int t = sqlite3_column_type(sel, i);
            if (t == SQLITE_NULL) continue;
            types[i] = t == SQLITE_INTEGER ? QStringLiteral("INTEGER")
                     : t == SQLITE_FLOAT   ? QStringLiteral("DOUBLE")
                     : t == SQLITE_BLOB    ? QStringLiteral("LONGBINARY")
                                           : QStringLiteral("MEMO");
            unknown[size_t(i)] = false;
            --pending;
        }
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        RaiseSqlite(handle, rc, plan.selectSql);
        Done(sel, false);
        return false;
    }
    Done(sel, false);
    QStringList defs;
    for (int i = 0; i < n; ++i)
        defs << sql::ColumnDefinition(names[i], types[i].isEmpty() ? QStringLiteral("MEMO") : types[i]);

    if (!Exec(QStringLiteral("SAVEPOINT acc_into"))) return false;
    bool ok = Exec(QStringLiteral("CREATE TABLE ") + target + QStringLiteral(" (") + defs.join(QStringLiteral(", ")) +
                   QLatin1Char(')'));
    if (ok) {
        const QString insert = QStringLiteral("INSERT INTO ") + target + QLatin1Char(' ') + plan.selectSql;
        sqlite3_stmt* ins = Prepare(insert, false);
        ok = ins && BindParams(ins, params, 0, true, used);
        if (ok) {
            rc = sqlite3_step(ins);
            if (rc != SQLITE_DONE) { RaiseSqlite(handle, rc, insert); ok = false; }
            else affected = sqlite3_changes64(handle);
        }
        Done(ins, false);
    }
    if (ok) {
        ok = Exec(QStringLiteral("RELEASE acc_into"));
    } else {
        // Keep the first error; undoing must not replace it.
        const int num = Err::Number();
        const QString desc = Err::Description();
        Exec(QStringLiteral("ROLLBACK TO acc_into"));
        Exec(QStringLiteral("RELEASE acc_into"));
        Err::Raise(num, desc);
    }
    return ok;
}

}  // namespace db
