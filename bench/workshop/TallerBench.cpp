// Benchmarks over the big workshop written by garvendo_gentaller, each
// against raw SQLite doing the same work in the same run; prints the ratio
// of each pair and its target.
//
//   garvendo_tallerbench [folder [benchmark]]   (default folder: <build>/bench-taller)
//   GARVENDO_BENCH_CPU=1 garvendo_tallerbench ...  (processor time, for a busy machine)

#include "Taller.h"

#include "common/Basico.h"
#include "data/BaseAno.h"
#include "data/YearlyFiles.h"
#include "platform/db/AccessText.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "settings/frmConfGral.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <time.h>
#include <vector>

namespace taller {
// Must give the same folder as the generator's function of the same name, since that is where the
// default data is written.
QString DefaultFolder() { return QStringLiteral(GARVENDO_BENCH_FOLDER) + QStringLiteral("/bench-taller"); }
}  // namespace taller

namespace {

using namespace taller;

// The last year generated, 2024, is the one most benchmarks work on.
constexpr int kYear = kFirstYear + kYears - 1;
// Set in main before any benchmark or child run starts; YearPath builds each path from it.
QString g_folder;

QString YearPath(int year = kYear) { return g_folder + QLatin1Char('/') + yearly::FileName(year); }

int Collate(void*, int na, const void* a, int nb, const void* b) {
    // SQLite passes lengths in bytes and text without a closing zero, so the comparison must go by
    // the lengths.
    return db::text::Compare(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// Without the CREATE flag a missing file is not made anew. The caller closes the handle.
sqlite3* RawOpen(const QString& path) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_busy_timeout(h, 5000);
    // Has to be registered on each connection before statements are prepared, because the
    // collation's code is not part of the file.
    sqlite3_create_collation_v2(h, "ACCESS", SQLITE_UTF8, nullptr, Collate, nullptr);
    return h;
}

// Seconds of processor time used by the calling thread. The starting point has no meaning, so only
// the difference of two calls does, and work on other threads is not counted.
double CpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// GARVENDO_BENCH_CPU=1 times the work by the processor time of this thread
// instead of the clock: on a machine that other jobs keep busy, the time
// spent waiting for a processor is left out of both sides.
bool g_cpuTime = false;

// Runs the work once. Opening, closing and checking inside it are part of the time, so callers do
// their preparation outside.
double Seconds(const std::function<void()>& work) {
    if (g_cpuTime) {
        const double t0 = CpuNow();
        work();
        return CpuNow() - t0;
    }
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

// Runs the pair several times, interleaved, and keeps the median of each.
std::pair<double, double> Pair(const std::function<void()>& layer, const std::function<void()>& raw, int times = 5) {
    std::vector<double> a, b;
    for (int i = 0; i < times; ++i) {
        // One run of each side per round, so a slow spell of the machine tends to touch both
        // instead of only one.
        a.push_back(Seconds(layer));
        b.push_back(Seconds(raw));
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    // The middle one after sorting: index 2 of 5 runs, index 3 of 7. One very slow run does not
    // move it, as it would an average.
    return {a[a.size() / 2], b[b.size() / 2]};
}

// Counts missed targets and wrong or missing results alike; main turns any count above zero into
// exit code 1.
int g_failures = 0;
void Report(const char* what, std::pair<double, double> t, double target) {
    // 4.2 ms against 3.0 ms is a ratio of 1.40, which misses a target of 1.3 and counts as a
    // failure. With no raw time to divide by, the ratio is 0.
    const double ratio = t.second > 0 ? t.first / t.second : 0;
    const bool ok = ratio <= target;
    if (!ok) ++g_failures;
    std::printf("  %-52s capa %9.3f ms  SQLite %9.3f ms  %6.2fx (objetivo <= %.1fx)%s\n", what, t.first * 1e3,
                t.second * 1e3, ratio, target, ok ? "" : "  SUPERA");
    std::fflush(stdout);
}

// Resident memory in MB (returned pages count out).
double ResidentMb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    // The second field of statm is the resident size in pages, taken as 4096 bytes: 25,600 pages
    // are 100 MB.
    return parts.size() > 1 ? parts[1].toDouble() * 4096 / 1048576.0 : 0;
}

// The documents whose lines are changed: invoices of the default series spread over the year.
std::vector<int> Documents(int count) {
    std::vector<int> out;
    // Gives 1, 7920, 839 and so on, without repeats up to 15,000 documents because 7919 shares no
    // factor with 15000. The generator writes about 15,750 invoices a year in the default series,
    // so these numbers exist.
    for (int i = 0; i < count; ++i) out.push_back(1 + (i * 7919) % 15000);
    return out;
}

// ---- a document's save: its line table opened whole, FindFirst, one field changed ----

void LayerSave(db::Database& d, int numero, int qty) {
    db::Recordset rs = d.OpenRecordset(QStringLiteral("DetFact"));
    // The default series is the empty string. A document has several lines, and the first one
    // found is the one changed.
    if (!rs.FindFirst(QStringLiteral("Numero = %1 And Serie = ''").arg(numero))) {
        std::fprintf(stderr, "documento %d no encontrado\n", numero);
        ++g_failures;
        return;
    }
    // The change needs this order: Edit opens the record for changes, SetField sets the value,
    // Update writes it.
    rs.Edit();
    rs.SetField(QStringLiteral("Cantidad"), QString::number(qty));
    if (!rs.Update()) ++g_failures;
    rs.Close();
}

// The caller prepares the two statements and finalizes them; both are left reset here, so they
// serve for the next document.
void RawSave(sqlite3* h, sqlite3_stmt* find, sqlite3_stmt* upd, int numero, int qty) {
    sqlite3_bind_int(find, 1, numero);
    sqlite3_bind_text(find, 2, "", 0, SQLITE_STATIC);
    if (sqlite3_step(find) != SQLITE_ROW) ++g_failures;
    // Must be read before the reset, which takes the current row away.
    const sqlite3_int64 rowid = sqlite3_column_int64(find, 0);
    // Ends the read before the same table is updated.
    sqlite3_reset(find);
    const QByteArray q = QByteArray::number(qty);
    // Cantidad is bound as text, the way the generator and LayerSave store it.
    sqlite3_bind_text(upd, 1, q.constData(), int(q.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(upd, 2, rowid);
    if (sqlite3_step(upd) != SQLITE_DONE) ++g_failures;
    sqlite3_reset(upd);
    (void)h;
}

// The order by rowid picks the earliest stored line of the document, so the raw side changes one
// line for each document, like the layer.
constexpr const char* kRawFind = "SELECT rowid FROM DetFact WHERE Numero = ? AND Serie = ? ORDER BY rowid LIMIT 1";
constexpr const char* kRawUpdate = "UPDATE DetFact SET Cantidad = ? WHERE rowid = ?";

void Saves() {
    // Both sides save the same 200 documents, one line in each.
    const std::vector<int> docs = Documents(200);
    // Each run, on either side, writes a value that differs from the one on
    // disk (the other side's last), so both really write and journal.
    int written = 0;
    // Gives 2, 3, 4, 5, 6, 7, 1 and round again. Both sides draw from the same counter, so a run
    // never gets the value of the run just before it.
    auto next = [&written] { return 1 + (++written % 7); };
    Report("guardar documento: tabla de líneas + FindFirst + Update",
           Pair(
               [&] {
                   const int qty = next();
                   db::Database d = db::Database::Open(YearPath());
                   // The 200 saves share one transaction, as on the raw side, so the cost measured
                   // is finding and changing, with a single commit.
                   d.BeginTrans();
                   for (int n : docs) LayerSave(d, n, qty);
                   d.CommitTrans();
                   d.Close();
               },
               [&] {
                   const int qty = next();
                   sqlite3* h = RawOpen(YearPath());
                   sqlite3_stmt *find = nullptr, *upd = nullptr;
                   // Prepared once for the 200 documents, and inside the timed work, so the raw
                   // side pays for it too.
                   sqlite3_prepare_v2(h, kRawFind, -1, &find, nullptr);
                   sqlite3_prepare_v2(h, kRawUpdate, -1, &upd, nullptr);
                   sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
                   for (int n : docs) RawSave(h, find, upd, n, qty);
                   sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
                   // Both statements must be gone before the close, which SQLite refuses while any
                   // remain.
                   sqlite3_finalize(find);
                   sqlite3_finalize(upd);
                   sqlite3_close(h);
               }),
           3.0);
}

// The first save in a fresh process (file opened, nothing prepared yet):
// each in a child process of its own, timed inside it.
int FirstChild(const QString& mode, int qty) {
    const int numero = 4321;
    // Times from opening the file to closing it, inside the child, so starting the process and Qt
    // is left out.
    const double s = Seconds([&] {
        if (mode == QLatin1String("capa")) {
            db::Database d = db::Database::Open(YearPath());
            LayerSave(d, numero, qty);
            d.Close();
        } else {
            sqlite3* h = RawOpen(YearPath());
            sqlite3_stmt *find = nullptr, *upd = nullptr;
            sqlite3_prepare_v2(h, kRawFind, -1, &find, nullptr);
            sqlite3_prepare_v2(h, kRawUpdate, -1, &upd, nullptr);
            // There is no BEGIN on this side, so the update commits by itself.
            RawSave(h, find, upd, numero, qty);
            sqlite3_finalize(find);
            sqlite3_finalize(upd);
            sqlite3_close(h);
        }
    });
    // The parent reads the whole standard output as one number, so a child must print nothing else
    // there; messages go to stderr.
    std::printf("%.9f\n", s);
    return g_failures;
}

void FirstSave() {
    // Each child writes a value other than the one on disk, as Saves does.
    int written = 0;
    auto child = [&written](const char* mode) {
        QProcess p;
        // The order of these arguments is the one main expects: --primera, side, folder, quantity.
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--primera"), QLatin1String(mode), g_folder,
                                                          QString::number(1 + (++written % 7))});
        // Waits without a time limit, so two children never run at once and disturb each other's
        // time.
        p.waitForFinished(-1);
        return p.readAllStandardOutput().trimmed().toDouble();
    };
    // Eleven pairs: a process's start varies more than a loop does.
    std::vector<double> a, b;
    for (int i = 0; i < 11; ++i) {
        a.push_back(child("capa"));
        b.push_back(child("sqlite"));
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    // Index 5 is the middle of the eleven sorted times.
    Report("primer guardado del proceso (abrir + buscar + Update)", {a[5], b[5]}, 1.5);
}

void Memory() {
    // What the process sets up once (libraries, the translator's caches) is
    // not the recordset's: a first recordset is opened and closed before.
    {
        db::Database w = db::Database::Open(YearPath());
        db::Recordset rs = w.OpenRecordset(QStringLiteral("DetFact"));
        rs.FindFirst(QStringLiteral("Numero = 778 And Serie = 'A'"));
        rs.Close();
        w.Close();
    }
    // Hands freed heap memory back to the system. Without it, memory already released would still
    // count as resident and blur the differences.
    malloc_trim(0);
    const double before = ResidentMb();
    db::Database d = db::Database::Open(YearPath());
    double open = 0;
    {
        db::Recordset rs = d.OpenRecordset(QStringLiteral("DetFact"));
        rs.FindFirst(QStringLiteral("Numero = 777 And Serie = 'A'"));
        rs.Edit();
        rs.SetField(QStringLiteral("Cantidad"), QStringLiteral("2"));
        rs.Update();
        for (int i = 0; i < 10 && !rs.Eof(); ++i) rs.MoveNext();
        // Taken while the recordset is still open, which makes it the figure for the 16 MB limit.
        open = ResidentMb();
        rs.Close();
    }
    malloc_trim(0);
    // The recordset is closed but the database is not, so what remains here is the connection's
    // memory plus anything the recordset kept.
    const double closed = ResidentMb();
    // The pages that the open file keeps cached (SQLite's own, up to its
    // cache size), its schema and its prepared statements belong to the
    // database, not to the recordset: they are shown apart, and go when the
    // database closes.
    int cacheBytes = 0, stmtBytes = 0, schemaBytes = 0, high = 0;
    sqlite3* h = static_cast<sqlite3*>(d.RawHandle());
    // Each call puts the bytes in use now into its third argument. The peak goes to high, which is
    // not used, and the final 0 leaves the peak as it is.
    sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_USED, &cacheBytes, &high, 0);
    sqlite3_db_status(h, SQLITE_DBSTATUS_STMT_USED, &stmtBytes, &high, 0);
    sqlite3_db_status(h, SQLITE_DBSTATUS_SCHEMA_USED, &schemaBytes, &high, 0);
    const double connection = (cacheBytes + stmtBytes + schemaBytes) / 1048576.0;
    d.Close();
    malloc_trim(0);
    // Not allowed below the starting figure, so a process that ends smaller than it began shows
    // +0.0 and not a negative growth.
    const double dbClosed = std::max(before, ResidentMb());
    // What is left once the connection's own memory is taken off: 5.00 MB after the close with
    // 4.95 MB of connection leaves 0.05, within the limit of 0.1.
    const double held = std::max(0.0, closed - before - connection);
    const bool ok = open - before <= 16 && held <= 0.1 && dbClosed - before <= 0.25;
    if (!ok) ++g_failures;
    std::printf("  %-52s abierto +%.1f MB (objetivo <= 16), tras Close +%.1f MB (la base abierta: caché, esquema e "
                "instrucciones %.2f MB; retenido por el recordset %.2f MB), tras cerrar la base +%.1f MB%s\n",
                "memoria del recordset de líneas", open - before, closed - before, connection, held,
                dbClosed - before, ok ? "" : "  SUPERA");
}

// ---- every row of the line table ----

struct Totals {
    // Sums of one pass over the table; comparing them shows that both sides read the same rows and
    // values.
    qint64 ids = 0;
    qint64 chars = 0;
    double amount = 0;
};

// The loop as the windows write it (a QVariant per field) and with the
// typed readers (the stored values read as they are).
void ReadAll() {
    auto raw = [](Totals& t) {
        sqlite3* h = RawOpen(YearPath());
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT * FROM DetFact", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            t.ids += sqlite3_column_int64(st, 0);
            // Columns are taken by position: 0, 1, 2, 9 and 11 must be Numero, CBarras, Concepto,
            // Serie and Tasa, the ones the layer reads by name. A change in the table's column
            // order has to be followed here.
            for (int c : {1, 2, 9})
                t.chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                             sqlite3_column_bytes(st, c))
                               .size();
            t.amount += sqlite3_column_double(st, 11);
        }
        sqlite3_finalize(st);
        sqlite3_close(h);
    };
    // One loop for both variants, so they differ only in how a field is read. The database is
    // opened and closed inside, as on the raw side.
    auto layer = [](Totals& t, bool typed) {
        db::Database d = db::Database::Open(YearPath());
        db::Recordset rs = d.OpenRecordset(QStringLiteral("DetFact"));
        while (!rs.Eof()) {
            if (typed) {
                t.ids += rs.FieldLong(QStringLiteral("Numero"));
                t.chars += rs.FieldText(QStringLiteral("CBarras")).size();
                t.chars += rs.FieldText(QStringLiteral("Concepto")).size();
                t.chars += rs.FieldText(QStringLiteral("Serie")).size();
                t.amount += rs.FieldDouble(QStringLiteral("Tasa"));
            } else {
                t.ids += rs.Field(QStringLiteral("Numero")).toLongLong();
                t.chars += rs.Field(QStringLiteral("CBarras")).toString().size();
                t.chars += rs.Field(QStringLiteral("Concepto")).toString().size();
                t.chars += rs.Field(QStringLiteral("Serie")).toString().size();
                t.amount += rs.Field(QStringLiteral("Tasa")).toDouble();
            }
            rs.MoveNext();
        }
        rs.Close();
        d.Close();
    };
    // Every run must read the same rows and values as raw SQLite.
    Totals expected;
    // An untimed pass for the reference values, which also reads the file once before the first
    // measured run.
    raw(expected);
    auto check = [&](const Totals& t) {
        // The amounts can be compared exactly: the generator's rate is 21.0 on each line, and sums
        // of whole numbers this small have no rounding in a double.
        if (t.ids != expected.ids || t.chars != expected.chars || t.amount != expected.amount) {
            std::fprintf(stderr, "la lectura no coincide con SQLite\n");
            ++g_failures;
        }
    };
    for (const bool typed : {true, false})
        Report(typed ? "leer todas las filas de DetFact (lectores tipados)" : "leer todas las filas de DetFact (Field)",
               Pair(
                   [&] {
                       Totals t;
                       layer(t, typed);
                       check(t);
                   },
                   [&] {
                       Totals t;
                       raw(t);
                       check(t);
                   },
                   7),
               1.3);
}

// ---- lookups with WHERE ----

void Lookup(const char* what, const QString& layerSql, const char* rawSql, const std::vector<QVariantList>& keys) {
    // Runs the same query with the same keys on both sides, once for each key. The two texts are
    // passed apart and must select the same two columns: a number, then a text.
    Report(what,
           Pair(
               [&] {
                   qint64 n = 0;
                   db::Database d = db::Database::Open(YearPath());
                   for (const QVariantList& k : keys) {
                       // A new recordset for each key, as the program would open one per question,
                       // while the raw side reuses one prepared statement.
                       db::Recordset rs = d.OpenRecordset(layerSql, k);
                       for (; !rs.Eof(); rs.MoveNext()) n += rs.Field(0).toLongLong() + rs.Field(1).toString().size();
                   }
                   d.Close();
                   // Adding up numbers and text lengths uses the results; a total of zero means
                   // that no key found anything, which counts as a failure.
                   if (n == 0) ++g_failures;
               },
               [&] {
                   qint64 n = 0;
                   sqlite3* h = RawOpen(YearPath());
                   sqlite3_stmt* st = nullptr;
                   sqlite3_prepare_v2(h, rawSql, -1, &st, nullptr);
                   for (const QVariantList& k : keys) {
                       for (int i = 0; i < int(k.size()); ++i) {
                           // Whole numbers are bound as such and everything else as text. A key of
                           // another type, a double for example, would need its own branch.
                           // Parameters count from 1 and the list from 0.
                           if (k[i].typeId() == QMetaType::Int) sqlite3_bind_int(st, i + 1, k[i].toInt());
                           else {
                               const QByteArray u = k[i].toString().toUtf8();
                               // The byte array ends with this block, before the step, so SQLite
                               // must take a copy.
                               sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
                           }
                       }
                       while (sqlite3_step(st) == SQLITE_ROW)
                           n += sqlite3_column_int64(st, 0) +
                                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                                  sqlite3_column_bytes(st, 1))
                                    .size();
                       // Needed before the next key can be bound.
                       sqlite3_reset(st);
                   }
                   sqlite3_finalize(st);
                   sqlite3_close(h);
                   if (n == 0) ++g_failures;
               }),
           1.5);
}

void Lookups() {
    std::vector<QVariantList> byNumber, byClient, byPlate, byDay;
    // The multipliers spread the keys over the tables instead of taking neighbours: the clients go
    // 0, 4729, 9458. Each shares no factor with its range, so none of the 500 keys repeats within
    // a list.
    for (int i = 0; i < 500; ++i) {
        byNumber.push_back({1 + (i * 7919) % 15000, QStringLiteral("")});
        byClient.push_back({ClientCode((i * 104729) % kClients)});
        byPlate.push_back({Plate((i * 3571) % kVehicles)});
    }
    for (int i = 0; i < 50; ++i) {
        // One day a week: the last is 49 * 7 = 343 days after 1 January, still inside the year.
        const QDate day = QDate(kYear, 1, 1).addDays(i * 7);
        // A range from midnight to the next midnight, the end left out, for example from
        // 2024-01-08 00:00:00 up to 2024-01-09 00:00:00. A document dated exactly at the next
        // midnight belongs to the next day.
        byDay.push_back({day.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"),
                         day.addDays(1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00")});
    }
    Lookup("500 documentos por número y serie", QStringLiteral("SELECT Numero, Cliente FROM GralFact WHERE Numero = ? AND Serie = ?"),
           "SELECT Numero, Cliente FROM GralFact WHERE Numero = ? AND Serie = ?", byNumber);
    Lookup("500 clientes: sus facturas", QStringLiteral("SELECT Numero, Cliente FROM GralFact WHERE CodCli = ?"),
           "SELECT Numero, Cliente FROM GralFact WHERE CodCli = ?", byClient);
    Lookup("500 matrículas: sus reparaciones", QStringLiteral("SELECT Numero, NSerie FROM GralReps WHERE NSerie = ?"),
           "SELECT Numero, NSerie FROM GralReps WHERE NSerie = ?", byPlate);
    Lookup("50 días: las facturas del día", QStringLiteral("SELECT Numero, Cliente FROM GralFact WHERE Fecha >= ? AND Fecha < ?"),
           "SELECT Numero, Cliente FROM GralFact WHERE Fecha >= ? AND Fecha < ?", byDay);
}

// ---- bulk insert of a year's lines into the indexed schema ----

void BulkInsert() {
    const int lines = 100000;
    int round = 0;
    auto fresh = [&](const char* who) {
        // Years from 2090 on are outside the workshop's 2015 to 2024, so creating these files does
        // not touch its data. Six calls give 2090 to 2094 and then 2090 again.
        const int year = 2090 + (round++ % 5);
        const QString path = g_folder + QStringLiteral("/carga_%1_%2.mdb").arg(QLatin1String(who)).arg(year);
        // QFile::rename does not overwrite, so a file left by an interrupted run has to go first.
        QFile::remove(path);
        // The schema as the program creates it, indexes included.
        Basico::Crea_Base_Ano(year);
        // Moves the file out of the yearly name, so the same year can be created again later. Main
        // points the program folder at g_folder, which is why the new file is found here.
        QFile::rename(g_folder + QLatin1Char('/') + yearly::FileName(year), path);
        return path;
    };
    std::vector<double> a, b;
    for (int r = 0; r < 3; ++r) {
        // The empty file is made before the clock starts, so only open, insert, commit and close
        // are measured.
        const QString lp = fresh("capa");
        a.push_back(Seconds([&] {
            db::Database d = db::Database::Open(lp);
            d.BeginTrans();
            for (int i = 0; i < lines; ++i)
                d.Execute(QStringLiteral("INSERT INTO DetFact (Numero, CBarras, Concepto, Cantidad, PVPMon1, Serie, Tasa, "
                                         "iOrden) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {i / 10, ArticleCode(i % kArticles), QStringLiteral("Artículo de taller"), QStringLiteral("1"),
                           QStringLiteral("12.5"), QStringLiteral(""), 21.0, i % 10});
            d.CommitTrans();
            d.Close();
        }));
        const QString rp = fresh("sqlite");
        b.push_back(Seconds([&] {
            sqlite3* h = RawOpen(rp);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h,
                               "INSERT INTO DetFact (Numero, CBarras, Concepto, Cantidad, PVPMon1, Serie, Tasa, iOrden) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                               -1, &st, nullptr);
            // A single transaction, as on the layer's side, so the indexes are kept up row by row
            // but written with one commit.
            sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
            for (int i = 0; i < lines; ++i) {
                const QByteArray code = ArticleCode(i % kArticles).toUtf8();
                const QByteArray text = QStringLiteral("Artículo de taller").toUtf8();
                sqlite3_bind_int(st, 1, i / 10);
                // The arrays live for one turn of the loop, so they are bound with a copy; the
                // literals below last for the whole program and need none.
                sqlite3_bind_text(st, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 3, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 4, "1", 1, SQLITE_STATIC);
                sqlite3_bind_text(st, 5, "12.5", 4, SQLITE_STATIC);
                sqlite3_bind_text(st, 6, "", 0, SQLITE_STATIC);
                sqlite3_bind_double(st, 7, 21.0);
                sqlite3_bind_int(st, 8, i % 10);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_finalize(st);
            sqlite3_close(h);
        }));
        // Both files go after each round, so the workshop folder does not grow and the next round
        // starts on empty tables.
        QFile::remove(lp);
        QFile::remove(rp);
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    // Index 1 is the middle of the three sorted times.
    Report("insertar 100.000 líneas con los índices", {a[1], b[1]}, 1.3);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Read before the child branch below: a child inherits the environment, so it measures with
    // the same clock as its parent.
    g_cpuTime = qEnvironmentVariableIntValue("GARVENDO_BENCH_CPU") == 1;
    QApplication app(argc, argv);
    // GARVENDO_BENCH_SIN_CONSERVAR=1: every close closes its file (to compare).
    if (qEnvironmentVariableIsSet("GARVENDO_BENCH_SIN_CONSERVAR")) db::Database::SetKeepIdle(0);
    const QStringList args = app.arguments();
    // A child started by FirstSave. It leaves before the checks and messages below, because its
    // standard output must hold the time alone.
    if (args.size() >= 4 && args[1] == QLatin1String("--primera")) {
        g_folder = args[3];
        return FirstChild(args[2], args.size() > 4 ? args[4].toInt() : 3);
    }
    g_folder = QDir(args.size() > 1 ? args[1] : DefaultFolder()).absolutePath();
    // Exit code 2 sets missing data apart from 1, which means that some target was missed or a
    // result was wrong.
    if (!QFile::exists(YearPath())) {
        std::fprintf(stderr, "No existe %s: ejecute antes garvendo_gentaller.\n", qPrintable(YearPath()));
        return 2;
    }
    // Must be the same folder as g_folder: BulkInsert has the program create its yearly files
    // there and then renames them through g_folder.
    files::SetProgramFolder(g_folder);
    frmConfGral().RutaDef.clear();
    std::printf("Taller grande en %s (año %d), capa de datos / SQLite directo:\n", qPrintable(g_folder), kYear);
    // A second argument runs one benchmark only (for profiling): guardar,
    // primera, memoria, leer, buscar or insertar.
    const QString only = args.size() > 2 ? args[2] : QString();
    const auto run = [&](const char* name, void (*work)()) {
        // The names are matched exactly; without a second argument each benchmark runs, in the
        // order below.
        if (only.isEmpty() || only == QLatin1String(name)) work();
    };
    run("guardar", Saves);
    run("primera", FirstSave);
    run("memoria", Memory);
    run("leer", ReadAll);
    run("buscar", Lookups);
    run("insertar", BulkInsert);
    std::printf("%s\n", g_failures == 0 ? "Todos los objetivos cumplidos." : "Algún objetivo no se cumple.");
    return g_failures == 0 ? 0 : 1;
}
