// The data layer against raw SQLite prepared statements doing the same work:
// inserting 10,000 rows in a transaction, reading them all, and 1,000
// lookups by code on a table without index. Prints the ratio of each pair.
//
//   cmake -DGARVENDO_BENCH=ON ... && ./garvendo_bench

#include "platform/db/AccessText.h"
#include "platform/db/Database.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

namespace {

// IDs run from 0 to kRows - 1, so the reading benchmarks expect an ID sum of 10000 * 9999 / 2 =
// 49,995,000.
constexpr int kRows = 10000;
constexpr int kLookups = 1000;
const char* const kCreate =
    "CREATE TABLE Bench (ID LONG, Codigo VARCHAR(20), Nombre VARCHAR(100), Importe DOUBLE, Fecha DATETIME)";

// Zero-padded to five digits, so row 42 gives "C00042". With kRows at 10000 each row has its own
// code, which the lookups rely on.
QString CodeOf(int i) { return QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')); }
QString NameOf(int i) { return QStringLiteral("Cliente número %1 Ñandú").arg(i); }
// The dates repeat every 1500 rows: row 1500 falls on 2020-01-01 again, like row 0.
QDate DateOf(int i) { return QDate(2020, 1, 1).addDays(i % 1500); }
// Scatters the lookups over the table: k = 1 gives row 7919, k = 2 gives 15838 % 10000 = 5838. As
// 7919 shares no factor with 10000, the 1,000 lookups hit 1,000 different rows.
int LookupRow(int k) { return (k * 7919) % kRows; }

// Created on the first call and kept until the program ends, when QTemporaryDir deletes the folder
// with the files left in it, such as the one Filled writes.
QTemporaryDir& Dir() {
    static QTemporaryDir dir;
    return dir;
}

// The counter gives each call its own file name, so an insert iteration starts on a file that no
// earlier one has used.
QString NewPath() {
    static int n = 0;
    return Dir().path() + QStringLiteral("/bench%1.mdb").arg(++n);
}

// The table that the reading and finding benchmarks share, written once.
const QString& Filled() {
    // The lambda runs on the first call only. The callers ask for the path before their measuring
    // loop, so filling the table is not timed.
    static const QString path = [] {
        const QString p = NewPath();
        db::Database d = db::Database::Create(p);
        d.Execute(QString::fromLatin1(kCreate));
        d.BeginTrans();
        // Column values follow from the row number alone, and ID is the row number itself; both
        // the ID total and ExpectedLookupSum depend on that.
        for (int i = 0; i < kRows; ++i)
            d.Execute(QStringLiteral("INSERT INTO Bench VALUES (?, ?, ?, ?, ?)"),
                      {i, CodeOf(i), NameOf(i), i * 1.25, DateOf(i)});
        d.CommitTrans();
        return p;
    }();
    return path;
}

// Raw access to the program's files needs their text collation.
int Collate(void*, int na, const void* a, int nb, const void* b) {
    // The lengths are in bytes and the text need not end in a zero, so both lengths must be passed
    // on. The text arrives as UTF-8 because RawOpen registers the function with SQLITE_UTF8.
    return db::text::Compare(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// The caller owns the handle and closes it, after finalizing its statements. NOMUTEX leaves out
// the connection's lock, so a handle must not be used by two threads at once.
sqlite3* RawOpen(const QString& path) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_busy_timeout(h, 5000);
    // Collations belong to a connection and are not stored in the file. This has to come before
    // preparing any statement that compares text under ACCESS, or the prepare fails.
    sqlite3_create_collation_v2(h, "ACCESS", SQLITE_UTF8, nullptr, Collate, nullptr);
    return h;
}

// "yyyy-MM-dd HH:mm:ss" as a hand-written reader would take it apart.
QDateTime RawDate(const unsigned char* s, int n) {
    // A NULL column has a length of 0 and leaves here, before the pointer is touched.
    if (n < 19) return QDateTime();
    // Reads len digits from position at: in "2021-03-05 00:00:00", num(0, 4) is 2021 and num(5, 2)
    // is 3. The separators are skipped by position and not checked.
    auto num = [s](int at, int len) {
        int v = 0;
        for (int i = 0; i < len; ++i) v = v * 10 + (s[at + i] - '0');
        return v;
    };
    return QDateTime(QDate(num(0, 4), num(5, 2), num(8, 2)), QTime(num(11, 2), num(14, 2), num(17, 2)));
}

// ---- insert ------------------------------------------------------------------

void Layer_Insert10000(benchmark::State& state) {
    for (auto _ : state) {
        // Creating the file and its table is kept out of the measured time; the clock runs from
        // BeginTrans to CommitTrans.
        state.PauseTiming();
        const QString path = NewPath();
        db::Database d = db::Database::Create(path);
        d.Execute(QString::fromLatin1(kCreate));
        state.ResumeTiming();
        d.BeginTrans();
        for (int i = 0; i < kRows; ++i)
            d.Execute(QStringLiteral("INSERT INTO Bench VALUES (?, ?, ?, ?, ?)"),
                      {i, CodeOf(i), NameOf(i), i * 1.25, DateOf(i)});
        d.CommitTrans();
        state.PauseTiming();
        // SkipWithError marks the run as failed but does not leave the function, so the file below
        // is still closed and removed.
        if (db::Err::Failed()) state.SkipWithError(db::Err::Description().toStdString().c_str());
        d.Close();
        QFile::remove(path);
        state.ResumeTiming();
    }
}

void Raw_Insert10000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = NewPath();
        // The table is made through the layer here too, so both sides insert into the same schema.
        // The temporary Database is destroyed at the end of this statement, before the raw handle
        // opens the file.
        db::Database::Create(path).Execute(QString::fromLatin1(kCreate));
        state.ResumeTiming();
        sqlite3* h = RawOpen(path);
        // One transaction around all the rows, as on the layer's side; without it SQLite would
        // commit after each insert.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO Bench VALUES (?, ?, ?, ?, ?)", -1, &st, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const QString code = CodeOf(i), name = NameOf(i);
            const QDate date = DateOf(i);
            char iso[32];
            std::snprintf(iso, sizeof iso, "%04d-%02d-%02d 00:00:00", date.year(), date.month(), date.day());
            sqlite3_bind_int64(st, 1, i);
            // The length is in bytes, two for each UTF-16 unit: "C00042" takes 12. SQLITE_STATIC
            // makes no copy, so code and name must stay alive until the step below has run.
            sqlite3_bind_text16(st, 2, code.utf16(), int(code.size() * 2), SQLITE_STATIC);
            sqlite3_bind_text16(st, 3, name.utf16(), int(name.size() * 2), SQLITE_STATIC);
            sqlite3_bind_double(st, 4, i * 1.25);
            sqlite3_bind_text(st, 5, iso, -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(st);
        }
        // Statements are finalized before the close, because sqlite3_close refuses a connection
        // that still has some.
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
}

// ---- read every row --------------------------------------------------------------

struct Totals {
    // Sums that take in a value from each column, so both readers have to fetch and convert whole
    // rows.
    qint64 ids = 0, chars = 0, days = 0;
    double amount = 0;
};

void Layer_ReadAll10000(benchmark::State& state) {
    const QString path = Filled();
    for (auto _ : state) {
        Totals t;
        db::Database d = db::Database::Open(path);
        db::Recordset rs = d.OpenRecordset(QStringLiteral("Bench"));
        while (!rs.Eof()) {
            t.ids += rs.Field(QStringLiteral("ID")).toLongLong();
            t.chars += rs.Field(QStringLiteral("Codigo")).toString().size();
            t.chars += rs.Field(QStringLiteral("Nombre")).toString().size();
            t.amount += rs.Field(QStringLiteral("Importe")).toDouble();
            t.days += rs.Field(QStringLiteral("Fecha")).toDateTime().date().day();
            rs.MoveNext();
        }
        rs.Close();
        d.Close();
        // Counts the totals as used, so the compiler cannot drop the reads that produced them.
        benchmark::DoNotOptimize(t);
        if (t.ids != qint64(kRows) * (kRows - 1) / 2) state.SkipWithError("wrong rows");
    }
}

void Raw_ReadAll10000(benchmark::State& state) {
    const QString path = Filled();
    for (auto _ : state) {
        Totals t;
        sqlite3* h = RawOpen(path);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT * FROM Bench", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            t.ids += sqlite3_column_int64(st, 0);
            // The pointers SQLite returns are valid only until the next step; fromUtf8 copies the
            // text into a QString, as a caller of the layer would get it.
            const QString code = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                                   sqlite3_column_bytes(st, 1));
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                                   sqlite3_column_bytes(st, 2));
            t.chars += code.size() + name.size();
            t.amount += sqlite3_column_double(st, 3);
            t.days += RawDate(sqlite3_column_text(st, 4), sqlite3_column_bytes(st, 4)).date().day();
        }
        sqlite3_finalize(st);
        sqlite3_close(h);
        benchmark::DoNotOptimize(t);
        if (t.ids != qint64(kRows) * (kRows - 1) / 2) state.SkipWithError("wrong rows");
    }
}

// ---- lookups by code (no index) ------------------------------------------------------

qint64 ExpectedLookupSum() {
    // Each row's ID equals its row number, so the sum of the rows looked up is the sum of the IDs
    // to be found: 0 + 7919 + 5838 and so on.
    qint64 sum = 0;
    for (int k = 0; k < kLookups; ++k) sum += LookupRow(k);
    return sum;
}

void Layer_FindFirst1000(benchmark::State& state) {
    const QString path = Filled();
    for (auto _ : state) {
        qint64 sum = 0;
        db::Database d = db::Database::Open(path);
        db::Recordset rs = d.OpenRecordset(QStringLiteral("Bench"));
        for (int k = 0; k < kLookups; ++k) {
            // Builds a criterion such as Codigo = 'C07919'. The codes hold no quotes, so the text
            // can be put between them as it is.
            rs.FindFirst(QStringLiteral("Codigo = '") + CodeOf(LookupRow(k)) + QLatin1Char('\''));
            if (!rs.NoMatch()) sum += rs.Field(QStringLiteral("ID")).toLongLong();
        }
        rs.Close();
        d.Close();
        if (sum != ExpectedLookupSum()) state.SkipWithError("wrong rows found");
    }
}

void Raw_FindFirst1000(benchmark::State& state) {
    const QString path = Filled();
    for (auto _ : state) {
        qint64 sum = 0;
        sqlite3* h = RawOpen(path);
        sqlite3_stmt* st = nullptr;
        // LIMIT 1 stops at the first match, as FindFirst does. Without an index SQLite reads the
        // rows before it too.
        sqlite3_prepare_v2(h, "SELECT ID FROM Bench WHERE Codigo = ? LIMIT 1", -1, &st, nullptr);
        for (int k = 0; k < kLookups; ++k) {
            const QString code = CodeOf(LookupRow(k));
            sqlite3_bind_text16(st, 1, code.utf16(), int(code.size() * 2), SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) sum += sqlite3_column_int64(st, 0);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_close(h);
        if (sum != ExpectedLookupSum()) state.SkipWithError("wrong rows found");
    }
}

// The machine may be busy: each pair runs several times, interleaved,
// and the medians are compared.
#define GARVENDO_DB_BENCH(fn) \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly(true)
// The names are a contract with main: Layer_ or Raw_ followed by the same operation. A new pair
// must also be added to the list there, or its ratio is not printed.
GARVENDO_DB_BENCH(Layer_Insert10000);
GARVENDO_DB_BENCH(Raw_Insert10000);
GARVENDO_DB_BENCH(Layer_ReadAll10000);
GARVENDO_DB_BENCH(Raw_ReadAll10000);
GARVENDO_DB_BENCH(Layer_FindFirst1000);
GARVENDO_DB_BENCH(Raw_FindFirst1000);

// Keeps the median of each benchmark so the pairs can be compared at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // A failed run leaves no entry, and main then prints no ratio for its pair.
            if (r.error_occurred) continue;
            std::string name = r.benchmark_name();
            // Cuts the suffixes the library adds, such as "/repeats:5/real_time_median", which
            // leaves "Layer_Insert10000", the key that main looks up.
            name = name.substr(0, name.find('/'));
            // Means and deviations are passed over. A plain run is accepted too, and a later value
            // replaces an earlier one under the same name.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            times[name] = r.GetAdjustedRealTime();
        }
        // The base class prints the usual table; without this call only the ratios would appear.
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own options out of argv, so what remains for the next check is unknown
    // to it.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nLayer / raw SQLite (target: at most 1.30)\n");
    for (const char* op : {"Insert10000", "ReadAll10000", "FindFirst1000"}) {
        const auto layer = reporter.times.find(std::string("Layer_") + op);
        const auto raw = reporter.times.find(std::string("Raw_") + op);
        // A pair is left out when a filter or an error removed one side, or when there is no time
        // to divide by.
        if (layer == reporter.times.end() || raw == reporter.times.end() || raw->second <= 0) continue;
        std::printf("  %-14s %6.2f\n", op, layer->second / raw->second);
    }
    benchmark::Shutdown();
    return 0;
}
