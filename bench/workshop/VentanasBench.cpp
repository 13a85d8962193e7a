// The windows over the big workshop written by garvendo_gentaller, as a
// clerk meets them: each step from the key or call to the window painted
// and idle, beside the same SQL run through raw SQLite (recorded from the
// step itself and played back) and, for the start, a minimal Qt Widgets
// window. Medians of several rounds; prints each ratio and its target, and
// the memory held after the steps and over repeated passes.
//
//   garvendo_ventanasbench [folder [rounds]]   (default: <build>/bench-taller, 11 rounds)

#include "Taller.h"

#include "catalogue/frmLocArts.h"
#include "common/Basico.h"
#include "data/BaseAno.h"
#include "data/YearlyFiles.h"
#include "documents/frmUniversal.h"
#include "flows/frmFactSer.h"
#include "money/frmCierre2.h"
#include "money/frmDeudas.h"
#include "money/frmDiasCobro.h"
#include "parties/frmLocClientes.h"
#include "platform/db/Database.h"
#include "platform/db/SqlFunctions.h"
#include "platform/db/Trace.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Estilo.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Memoria.h"
#include "reports/frmBenCoste.h"
#include "reports/frmDec347.h"
#include "reports/frmEstArts.h"
#include "reports/frmInfImp.h"
#include "reports/frmInv.h"
#include "settings/frmConfGral.h"
#include "shell/MDIPrinc.h"
#include "shell/frmAcceso.h"
#include "workshop/frmHistorialAp.h"

#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace taller {
QString DefaultFolder() { return QStringLiteral(GARVENDO_BENCH_FOLDER) + QStringLiteral("/bench-taller"); }
}  // namespace taller

namespace {

using namespace taller;

constexpr int kYear = kFirstYear + kYears - 1;
constexpr long kLongOrder = 999999;   // the stored order of a hundred lines
QString g_folder;
int g_rounds = 11;
int g_failures = 0;

void UseFolder(const QString& folder) {
    files::SetProgramFolder(folder);
    frmConfGral().RutaDef.clear();
    QDir::setCurrent(folder);
}

// ---- the SQL of a step, recorded through the data layer and played back raw ----

// Memory of the bench's own, mapped apart from the heap the program
// allocates from and handed back whole when let go: a step's recording (the
// invoicing run's is megabytes) neither stays in the program's heap once
// dropped nor counts as the program's memory at rest.
class Mapped final : public std::pmr::memory_resource {
    void* do_allocate(size_t bytes, size_t) override {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return p;
    }
    void do_deallocate(void* p, size_t bytes, size_t) override { munmap(p, bytes); }
    bool do_is_equal(const std::pmr::memory_resource& o) const noexcept override { return this == &o; }
};

Mapped& MappedMemory() {
    static Mapped mapped;
    return mapped;
}

struct Event {
    const void* connection;
    std::pmr::string path;   // an open (the file's name in UTF-8)
    std::pmr::string sql;    // a statement; both empty: a close
};

// The events of a step, in memory of their own.
class Recording {
public:
    Recording()
        : arena_(std::make_unique<std::pmr::monotonic_buffer_resource>(size_t(1) << 20, &MappedMemory())),
          events_(arena_.get()) {}
    void Add(const void* connection, std::string_view path, std::string_view sql) {
        // The texts made in the arena (an event moved keeps where its texts are).
        events_.push_back(
            Event{connection, std::pmr::string(path, arena_.get()), std::pmr::string(sql, arena_.get())});
    }
    auto begin() const { return events_.begin(); }
    auto end() const { return events_.end(); }

private:
    std::unique_ptr<std::pmr::monotonic_buffer_resource> arena_;
    std::pmr::vector<Event> events_;
};

Recording* g_recording = nullptr;
std::mutex g_eventsMutex;   // the program reads on threads of its own too

void Record(const void* connection, const QString& path, const char* sql) {
    const std::lock_guard<std::mutex> lock(g_eventsMutex);
    if (!g_recording) return;
    const QByteArray file = path.toUtf8();
    g_recording->Add(connection, std::string_view(file.constData(), size_t(file.size())),
                     sql ? std::string_view(sql) : std::string_view());
}

Recording Recorded(const std::function<void()>& step) {
    Recording events;
    {
        const std::lock_guard<std::mutex> lock(g_eventsMutex);
        g_recording = &events;
    }
    db::SetTrace(&Record);
    step();
    db::SetTrace(nullptr);
    {
        const std::lock_guard<std::mutex> lock(g_eventsMutex);
        g_recording = nullptr;
    }
    return events;
}

void SaveEvents(const Recording& events, const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return;
    QDataStream out(&f);
    for (const Event& e : events)
        out << quint64(reinterpret_cast<quintptr>(e.connection)) << QByteArray(e.path.data(), qsizetype(e.path.size()))
            << QByteArray(e.sql.data(), qsizetype(e.sql.size()));
}

Recording LoadEvents(const QString& file) {
    Recording events;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return events;
    QDataStream in(&f);
    while (!in.atEnd()) {
        quint64 c = 0;
        QByteArray path, sql;
        in >> c >> path >> sql;
        events.Add(reinterpret_cast<const void*>(quintptr(c)), std::string_view(path.constData(), size_t(path.size())),
                   std::string_view(sql.constData(), size_t(sql.size())));
    }
    return events;
}

// Every open, statement (each row read, every column as the windows read
// them) and close, in the order the program ran them. With `oncePerFile`
// each file is opened at its first open and kept to the end, as a program
// written straight on SQLite would keep it (a figure for the note, beside
// the reference: the windows' own work with no open at all counted).
void PlayRaw(const Recording& events, bool oncePerFile = false) {
    std::map<const void*, sqlite3*> open;
    std::map<std::string_view, sqlite3*> byFile;
    for (const Event& e : events) {
        if (!e.path.empty()) {
            if (oncePerFile) {
                auto kept = byFile.find(e.path);
                if (kept != byFile.end()) {
                    open[e.connection] = kept->second;
                    continue;
                }
            }
            sqlite3* h = nullptr;
            sqlite3_open_v2(e.path.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr);
            sqlite3_busy_timeout(h, 5000);
            db::functions::Register(h);
            open[e.connection] = h;
            if (oncePerFile) byFile[e.path] = h;
        } else if (e.sql.empty()) {
            auto it = open.find(e.connection);
            if (it != open.end()) {
                if (!oncePerFile) sqlite3_close_v2(it->second);
                open.erase(it);
            }
        } else {
            auto it = open.find(e.connection);
            if (it == open.end()) continue;
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(it->second, e.sql.data(), int(e.sql.size()), &st, nullptr) != SQLITE_OK)
                continue;
            qint64 n = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                const int cols = sqlite3_column_count(st);
                for (int c = 0; c < cols; ++c)
                    n += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                           sqlite3_column_bytes(st, c))
                             .size();
            }
            sqlite3_finalize(st);
            (void)n;
        }
    }
    if (oncePerFile) {
        for (auto& [f, h] : byFile) sqlite3_close_v2(h);
        return;
    }
    for (auto& [c, h] : open) sqlite3_close_v2(h);
}

// ---- timing ----

double Ms(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// A round of the program's own, timed. GARVENDO_BENCH_PERF=<fifo> profiles
// only these rounds of the back office and the invoicing run: the fifo is
// perf's control (perf record -D -1 --control fifo:<fifo>).
double ProgramMs(const std::function<void()>& work) {
    static FILE* perf = qEnvironmentVariableIsSet("GARVENDO_BENCH_PERF")
                            ? std::fopen(qgetenv("GARVENDO_BENCH_PERF").constData(), "w")
                            : nullptr;
    if (perf) std::fputs("enable\n", perf), std::fflush(perf);
    const double ms = Ms(work);
    if (perf) std::fputs("disable\n", perf), std::fflush(perf);
    return ms;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The event loop back at rest: what was posted is handled, and what was
// closed is deleted (as the program's own loop does when it goes idle).
void Idle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The step's windows painted, then the events that follow handled: what
// showing and changing widgets asked to repaint is painted as the event loop
// paints it (the requests gathered, only what changed painted once).
void PaintedAndIdle() {
    QCoreApplication::sendPostedEvents();
    Idle();
}

void Report(const char* what, double program, double reference, const char* refName, double target,
            double oncePerFile = -1) {
    const double ratio = reference > 0 ? program / reference : 0;
    const bool ok = ratio <= target;
    if (!ok) ++g_failures;
    std::printf("  %-46s programa %9.1f ms  %-14s %8.1f ms  %6.2fx (objetivo <= %.1fx)%s\n", what, program, refName,
                reference, ratio, target, ok ? "" : "  SUPERA");
    if (oncePerFile >= 0)
        std::printf("  %-46s (el mismo SQL abriendo cada fichero una sola vez: %.1f ms, %.2fx)\n", "", oncePerFile,
                    oncePerFile > 0 ? program / oncePerFile : 0);
    std::fflush(stdout);
}

// One step: its SQL recorded once, then rounds of the step and of its SQL
// played raw, interleaved. `before` and `after` set up and clear away, untimed.
void Step(const char* what, const std::function<void()>& before, const std::function<void()>& step,
          const std::function<void()>& after, double target = 1.5) {
    // GARVENDO_BENCH_PASO=<part of a name> runs only those steps (for profiling).
    const QString only = qEnvironmentVariable("GARVENDO_BENCH_PASO");
    if (!only.isEmpty() && !QString::fromUtf8(what).contains(only)) return;
    before();
    db::Database::ReleaseIdle();
    const Recording sql = Recorded(step);
    after();
    // GARVENDO_BENCH_SQL=1 lists the step's statements (what its reference runs).
    if (qEnvironmentVariableIsSet("GARVENDO_BENCH_SQL"))
        for (const Event& e : sql)
            if (!e.sql.empty()) std::fprintf(stderr, "SQL %.160s\n", e.sql.c_str());
    std::vector<double> a, b, c;
    for (int i = 0; i < g_rounds; ++i) {
        before();
        // Each round as a step taken a while after the last: nothing kept
        // from the round before (what a step keeps serves its own later opens).
        db::Database::ReleaseIdle();
        a.push_back(Ms(step));
        after();
        b.push_back(Ms([&] { PlayRaw(sql); }));
        c.push_back(Ms([&] { PlayRaw(sql, true); }));
    }
    Report(what, Median(a), Median(b), "SQL", target, Median(c));
}

// Bytes the allocator has handed out and not had back (what the program
// holds, apart from the pages a fragmented heap keeps).
double HeapInUseMb() { return double(mallinfo2().uordblks) / 1048576.0; }

double ResidentMb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * 4096 / 1048576.0 : 0;
}

// ---- the workshop made ready ----

void Prepare() {
    UseFolder(g_folder);
    // The yearly walk needs an unbroken run of files up to this year.
    for (int y = kYear + 1; y <= QDate::currentDate().year(); ++y)
        if (!QFile::exists(Basico::Ruta_Fichero(yearly::FileName(y)))) Basico::Crea_Base_Ano(y);
    // A stored repair order of a hundred lines in the last generated year.
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(kYear)));
    db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Numero FROM GralReps WHERE Numero = ? AND Serie = ''"),
                                          {qint64(kLongOrder)});
    const bool there = !rs.Eof();
    rs.Close();
    if (!there) {
        base.BeginTrans();
        base.Execute(QStringLiteral("INSERT INTO GralReps (Numero, Serie, Fecha, Cliente, CodCli, NSerie, Pago) "
                                    "VALUES (?, '', ?, ?, ?, ?, '0')"),
                     {qint64(kLongOrder), QDate(kYear, 6, 3), QStringLiteral("Cliente 77 Núñez"), ClientCode(77),
                      Plate(77)});
        for (int i = 0; i < 100; ++i)
            base.Execute(QStringLiteral("INSERT INTO DetReps (Numero, Serie, CBarras, Concepto, Cantidad, PVPMon1, "
                                        "TotalMon1, Tasa, iOrden) VALUES (?, '', ?, ?, '2', '3.5', '7', 21, ?)"),
                         {qint64(kLongOrder), ArticleCode(i * 37), QStringLiteral("Artículo de taller nº %1").arg(i * 37 + 1),
                          i + 1});
        base.CommitTrans();
    }
    base.Close();
}

// ---- the start, in a process of its own ----

// The program's start as main() runs it, to the main window painted and idle.
int StartChild(const QString& traceFile) {
    UseFolder(g_folder);
    Recording events;
    if (!traceFile.isEmpty()) {
        g_recording = &events;
        db::SetTrace(&Record);
    }
    QElapsedTimer t;
    t.start();
    frmAcceso().Entrar();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->repaint();
    const double firstPaint = t.nsecsElapsed() / 1e6;
    Idle();
    if (!traceFile.isEmpty()) {
        db::SetTrace(nullptr);
        g_recording = nullptr;
        SaveEvents(events, traceFile);
    }
    std::printf("%.3f %.3f\n", firstPaint, t.nsecsElapsed() / 1e6);
    std::fflush(stdout);
    return 0;
}

// A minimal Qt Widgets main window: a menu bar and an MDI area.
int MinimalChild() {
    QMainWindow w;
    w.menuBar()->addMenu(QStringLiteral("&Ventas"))->addAction(QStringLiteral("&Facturas"));
    w.setCentralWidget(new QMdiArea(&w));
    w.resize(1280, 960);
    w.show();
    PaintedAndIdle();
    std::printf("listo\n");
    std::fflush(stdout);
    return 0;
}

// Wall time from starting the process to its line on the output.
double ChildMs(const QStringList& args, QByteArray* output = nullptr) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForReadyRead(-1);
    const double ms = t.nsecsElapsed() / 1e6;
    p.waitForFinished(-1);
    if (output) *output = p.readAllStandardOutput();
    return ms;
}

void Start() {
    const QString trace = QDir::temp().filePath(QStringLiteral("garvendo_arranque_%1.sql").arg(QCoreApplication::applicationPid()));
    // A first start settles what a start leaves behind (copies, this year's file).
    ChildMs({QStringLiteral("--arranque"), g_folder});
    ChildMs({QStringLiteral("--arranque"), g_folder, trace});
    const Recording sql = LoadEvents(trace);
    QFile::remove(trace);
    std::vector<double> program, paint, minimal, raw;
    for (int i = 0; i < g_rounds; ++i) {
        QByteArray out;
        program.push_back(ChildMs({QStringLiteral("--arranque"), g_folder}, &out));
        const QList<QByteArray> inner = out.trimmed().split(' ');
        if (inner.size() == 2) paint.push_back(inner[0].toDouble());
        minimal.push_back(ChildMs({QStringLiteral("--minimo")}));
        raw.push_back(Ms([&] { PlayRaw(sql); }));
    }
    std::printf("  arranque: ventana principal pintada a los %.1f ms de main() (lo demás, tras ella); SQL del arranque %.1f ms\n",
                Median(paint), Median(raw));
    Report("arranque sin cambios desde el anterior", Median(program), Median(minimal) + Median(raw),
           "Qt mínimo+SQL", 1.5);
}

// ---- the steps inside one running program ----

QAction* MenuKey(int key) {
    for (QAction* a : MDIPrinc().MainWindow()->findChildren<QAction*>())
        if (a->shortcut() == QKeySequence(key) && a->isEnabled()) return a;
    return nullptr;
}

void Nothing() {}

void CloseEditor() {
    ui::Dialogs::Reset();
    frmUniversal().Close();
    Idle();
}

void NewOrder() {
    ui::Dialogs::Reset();
    // The breakdown sheet opens modally over the new order: the step ends
    // with it painted, then it is left as a clerk who goes back would.
    ui::Dialogs::QueueModal([](ui::Form&) { PaintedAndIdle(); });
    if (QAction* f6 = MenuKey(Qt::Key_F6)) f6->trigger();
    else ++g_failures;
}

void OpenStored() {
    frmUniversal().Abre_Documento(QStringLiteral("Reps"), 1, QStringLiteral("Orden de reparación"), kYear, QString(),
                                  kLongOrder);
    PaintedAndIdle();
    if (frmUniversal().Grid()->Rows() < 101) {
        std::fprintf(stderr, "la orden de cien líneas no se muestra entera (%d filas)\n", frmUniversal().Grid()->Rows());
        ++g_failures;
    }
}

void SaveStored() {
    ui::Dialogs::Reset();
    if (!frmUniversal().Aceptar(false)) {
        std::fprintf(stderr, "no se guardó: %s\n", qPrintable(ui::Dialogs::LastPrompt()));
        ++g_failures;
    }
    PaintedAndIdle();
}

void ArticleLocator() {
    frmLocArts().Entrar(QStringLiteral("Concepto"), 0);
    PaintedAndIdle();
}

void ClientLocator() {
    frmLocClientes().Entrar(QStringLiteral("Nombre"), 0);
    PaintedAndIdle();
}

void TypeAndEnter(QComboBox* box, const QString& text) {
    box->setFocus();
    box->setEditText(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QWidget* to = box->lineEdit() ? static_cast<QWidget*>(box->lineEdit()) : box;
    QApplication::sendEvent(to, &press);
    QApplication::sendEvent(to, &release);
    PaintedAndIdle();
}

void ArticleSearch() {
    TypeAndEnter(frmLocArts().Ctl<QComboBox>(QStringLiteral("cmbConcepto")), QStringLiteral("nº 4711"));
}

void ClientSearch() { TypeAndEnter(frmLocClientes().Nombre(), QStringLiteral("Cliente 1234 ")); }

void History() {
    frmHistorialAp().Muestra_Matricula(Plate(77));
    PaintedAndIdle();
}

// ---- reports and debts: time against a target in milliseconds ----

// Rounds of a step after one round to warm the caches; the median against
// the target set for it.
void Timed(const char* what, const std::function<void()>& before, const std::function<void()>& step,
           const std::function<void()>& after, double targetMs, int rounds) {
    const QString only = qEnvironmentVariable("GARVENDO_BENCH_PASO");
    if (!only.isEmpty() && !QString::fromUtf8(what).contains(only)) return;
    std::vector<double> a;
    for (int i = 0; i <= rounds; ++i) {
        before();
        const double ms = Ms(step);
        after();
        if (i > 0) a.push_back(ms);
    }
    const double m = Median(a);
    const bool ok = m <= targetMs;
    if (!ok) ++g_failures;
    std::printf("  %-58s %9.1f ms (objetivo <= %.0f ms)%s\n", what, m, targetMs, ok ? "" : "  SUPERA");
    std::fflush(stdout);
}

void SetPeriod(QLineEdit* ini, QLineEdit* fin, int year) {
    ini->setText(QStringLiteral("01/01/%1").arg(year));
    fin->setText(QStringLiteral("31/12/%1").arg(year));
}

void ReportSteps() {
    const int rounds = std::max(1, std::min(g_rounds, 5));
    Timed("beneficios según coste de un año", [] { frmBenCoste().Entrar(); SetPeriod(frmBenCoste().txtFechaIni, frmBenCoste().txtFechaFin, kYear); },
          [] { frmBenCoste().Command1->click(); PaintedAndIdle(); },
          [] { frmBenCoste().Close(); Idle(); }, 1000, rounds);
    const auto openSales = [] {
        frmEstArts().Abre();
        SetPeriod(frmEstArts().txtFechaIni, frmEstArts().txtFechaFin, kYear);
    };
    Timed("artículos vendidos de un año, sin filtros", openSales,
          [] { frmEstArts().Command1->click(); PaintedAndIdle(); }, [] { frmEstArts().Close(); Idle(); }, 2000, rounds);
    Timed("artículos vendidos de un año, con todos los filtros",
          [&] {
              openSales();
              FrmEstArts& w = frmEstArts();
              w.cmbClientes->setEditText(QStringLiteral("Cliente 77 Núñez"));
              w.cmbDependiente->setCurrentIndex(-1);
              w.concepto->setText(QStringLiteral("taller"));
              w.marca->setEditText(QStringLiteral("Marca 1"));
              w.familia->setEditText(QStringLiteral("Filtros"));
              w.proveedor->setEditText(QString());
          },
          [] { frmEstArts().Command1->click(); PaintedAndIdle(); }, [] { frmEstArts().Close(); Idle(); }, 2000, rounds);
    Timed("deudas de todos los clientes", Nothing, [] { frmDeudas().Entrar(1); PaintedAndIdle(); },
          [] { frmDeudas().Close(); Idle(); }, 2000, rounds);
    Timed("calendario de cobros de un año", [] {
              frmDiasCobro().Entrar(1);
              SetPeriod(frmDiasCobro().txtFechaIni, frmDiasCobro().txtFechaFin, kYear);
          },
          [] { frmDiasCobro().Rellena_Calendario(); PaintedAndIdle(); }, [] { frmDiasCobro().Close(); Idle(); }, 1000,
          rounds);
}

// ---- the back office: against the same SQL and the one aggregate query ----

// One query that answers a step, run straight on SQLite on `file` (with the
// master file attached as `v`), every row read and every column as text.
void RunAggregate(const QString& file, const QStringList& sqls) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    db::functions::Register(h);
    const QByteArray attach = "ATTACH DATABASE '" + QFile::encodeName(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb"))) +
                              "' AS v";
    sqlite3_exec(h, attach.constData(), nullptr, nullptr, nullptr);
    for (const QString& sql : sqls) {
        const QByteArray q = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, q.constData(), int(q.size()), &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "consulta de referencia: %s\n", sqlite3_errmsg(h));
            ++g_failures;
            continue;
        }
        qint64 n = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                n += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                       sqlite3_column_bytes(st, c))
                         .size();
        sqlite3_finalize(st);
        (void)n;
    }
    sqlite3_close_v2(h);
}

// A step beside the SQL it ran (played raw) and the aggregate query that
// answers it: the target is a ratio to the aggregate, or (targetMs > 0) a
// time.
void Against(const char* what, const std::function<void()>& before, const std::function<void()>& step,
             const std::function<void()>& after, const QString& file, const QStringList& aggregate,
             double targetRatio, double targetMs = 0) {
    const QString only = qEnvironmentVariable("GARVENDO_BENCH_PASO");
    if (!only.isEmpty() && !QString::fromUtf8(what).contains(only)) return;
    const int rounds = std::max(3, std::min(g_rounds, 7));
    before();
    db::Database::ReleaseIdle();
    const Recording sql = Recorded(step);
    after();
    if (qEnvironmentVariableIsSet("GARVENDO_BENCH_SQL"))
        for (const Event& e : sql)
            if (!e.sql.empty()) std::fprintf(stderr, "SQL %.200s\n", e.sql.c_str());
    std::vector<double> a, b, c;
    for (int i = 0; i < rounds; ++i) {
        before();
        db::Database::ReleaseIdle();
        a.push_back(ProgramMs(step));
        after();
        b.push_back(Ms([&] { PlayRaw(sql); }));
        c.push_back(Ms([&] { RunAggregate(file, aggregate); }));
    }
    const double program = Median(a), raw = Median(b), agg = Median(c);
    const double ratio = agg > 0 ? program / agg : 0;
    const bool ok = targetMs > 0 ? program <= targetMs : ratio <= targetRatio;
    if (!ok) ++g_failures;
    char target[64];
    if (targetMs > 0) std::snprintf(target, sizeof target, "objetivo <= %.0f ms", targetMs);
    else std::snprintf(target, sizeof target, "objetivo <= %.1fx la agregada", targetRatio);
    std::printf("  %-46s programa %8.1f ms  SQL %7.1f ms (%.2fx)  agregada %7.1f ms (%.2fx) (%s)%s\n", what, program,
                raw, raw > 0 ? program / raw : 0, agg, ratio, target, ok ? "" : "  SUPERA");
    std::fflush(stdout);
}

// A report window's computation to its end (it yields to the event loop).
void WaitComputed(const FrmInforme& w) {
    while (w.Calculando()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    PaintedAndIdle();
}

QString YearFile() { return Basico::Ruta_Fichero(yearly::FileName(kYear)); }

// The bounds of the year as the yearly file stores dates.
QString YearBounds(const QString& column) {
    return QStringLiteral("%1 >= '%2-01-01' AND %1 < '%3-01-01'").arg(column).arg(kYear).arg(kYear + 1);
}

void BackOfficeSteps() {
    std::printf("  trastienda (medianas; programa, el mismo SQL en crudo, la consulta agregada):\n");
    std::fflush(stdout);
    // Form 347: every client's invoiced total with tax of the year above
    // the minimum, with its code.
    Against("declaración 347 de un año", [] {
                frmDec347().Entrar();
                WaitComputed(frmDec347());
                SetPeriod(frmDec347().txtFechaIni, frmDec347().txtFechaFin, kYear);
            },
            [] { frmDec347().Calcula_Informe(); WaitComputed(frmDec347()); },
            [] { frmDec347().Close(); Idle(); }, YearFile(),
            {QStringLiteral("SELECT c.Codigo, g.Cliente, SUM(g.Importe * (1 + IFNULL(g.Iva, 0) / 100 + "
                            "IFNULL(g.RecEq, 0) / 100)) AS t FROM GralFact g JOIN (SELECT Nombre, MIN(Codigo) AS Codigo "
                            "FROM v.Clientes GROUP BY Nombre) c ON c.Nombre = g.Cliente WHERE ") +
             YearBounds(QStringLiteral("g.Fecha")) + QStringLiteral(" GROUP BY g.Cliente HAVING t > 3006 ORDER BY g.Cliente")},
            2.0);
    // Stock valuation: every article with its stock, cost and value, and the
    // totals.
    Against("valoración de existencias, 50.000 artículos",
            [] { ui::Dialogs::Reset(); ui::Dialogs::QueueAnswer(ui::vbYes); },
            [] { frmInv().Abre(QStringLiteral("Códigos")); PaintedAndIdle(); },
            [] { frmInv().Close(); Idle(); }, Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")),
            {QStringLiteral("SELECT CBarras, Concepto, Existencias, PUCMon2, Existencias * PUCMon2, "
                            "SUM(Existencias) OVER (), SUM(Existencias * PUCMon2) OVER () FROM Arts ORDER BY CBarras")},
            2.0);
    // The tax report of a year: the sales and purchase invoices with their
    // bases and taxes, and each invoice's lines summed by rate.
    QStringList tax;
    for (const char* t : {"Fact", "Compras"}) {
        const QString k = QLatin1String(t);
        tax << QStringLiteral("SELECT Numero, Fecha, Cliente, DNI, Importe, Iva, RecEq FROM Gral%1 WHERE %2 AND Serie = '' "
                              "ORDER BY Fecha, Numero").arg(k, YearBounds(QStringLiteral("Fecha")))
            << QStringLiteral("SELECT d.Numero, d.Tasa, SUM(d.TotalMon2) FROM Gral%1 g JOIN Det%1 d ON d.Numero = g.Numero "
                              "AND d.Serie = g.Serie WHERE %2 AND g.Serie = '' GROUP BY d.Numero, d.Tasa")
                   .arg(k, YearBounds(QStringLiteral("g.Fecha")));
    }
    Against("informe de impuestos de un año", [] {
                frmInfImp().Abre();
                WaitComputed(frmInfImp());
                SetPeriod(frmInfImp().txtFechaIni, frmInfImp().txtFechaFin, kYear);
            },
            [] { frmInfImp().Comprueba_Y_Calcula(); WaitComputed(frmInfImp()); },
            [] { frmInfImp().Close(); Idle(); }, YearFile(), tax, 2.0);
    // Article-sales statistics of a year: the article lines of tickets,
    // delivery notes, invoices and repair orders summed by code and concept,
    // the labour by name.
    QStringList sales;
    {
        QStringList det, obra;
        for (const char* t : {"Ticket", "Alb", "Fact", "Reps"}) {
            det << QStringLiteral("SELECT d.CBarras, d.Concepto, d.Cantidad, d.TotalMon2 FROM Gral%1 g JOIN Det%1 d ON "
                                  "d.Numero = g.Numero AND d.Serie = g.Serie WHERE %2")
                       .arg(QLatin1String(t), YearBounds(QStringLiteral("g.Fecha")));
            obra << QStringLiteral("SELECT o.Nombre, o.Horas, o.Total FROM Gral%1 g JOIN Obra%1 o ON o.Numero = g.Numero "
                                   "AND o.Serie = g.Serie WHERE %2")
                        .arg(QLatin1String(t), YearBounds(QStringLiteral("g.Fecha")));
        }
        sales << QStringLiteral("SELECT l.CBarras, l.Concepto, SUM(l.Cantidad), SUM(l.TotalMon2), a.Marca, a.Familia FROM (") +
                     det.join(QStringLiteral(" UNION ALL ")) +
                     QStringLiteral(") l LEFT JOIN v.Arts a ON a.CBarras = l.CBarras GROUP BY l.CBarras, l.Concepto")
              << QStringLiteral("SELECT Nombre, SUM(Horas), SUM(Total) FROM (") + obra.join(QStringLiteral(" UNION ALL ")) +
                     QStringLiteral(") GROUP BY Nombre");
    }
    Against("estadística de artículos vendidos de un año", [] {
                frmEstArts().Abre();
                SetPeriod(frmEstArts().txtFechaIni, frmEstArts().txtFechaFin, kYear);
            },
            [] { frmEstArts().Command1->click(); PaintedAndIdle(); }, [] { frmEstArts().Close(); Idle(); }, YearFile(),
            sales, 0, 250);
}

// ---- the invoicing run: a thousand pending delivery notes ----

// The files the run writes, kept aside and put back before each round.
QStringList RunFiles() {
    return {Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")), YearFile(),
            Basico::Ruta_Fichero(yearly::FileName(QDate::currentDate().year()))};
}

void KeepAside() {
    db::Database::ReleaseIdle();
    for (const QString& f : RunFiles()) {
        QFile::remove(f + QStringLiteral(".banco"));
        QFile::copy(f, f + QStringLiteral(".banco"));
    }
}

// The copies are written through to the disk, as a workshop's files lie
// there: the round's first commit would otherwise write the whole file out.
void PutBack() {
    db::Database::ReleaseIdle();
    for (const QString& f : RunFiles()) {
        QFile::remove(f);
        QFile::copy(f + QStringLiteral(".banco"), f);
        QFile::remove(f + QStringLiteral("-journal"));
        QFile copy(f);
        if (copy.open(QIODevice::ReadWrite)) ::fsync(copy.handle());
    }
}

void DropAside() {
    for (const QString& f : RunFiles()) QFile::remove(f + QStringLiteral(".banco"));
}

// GARVENDO_BENCH_ALBARANES=<n> runs it on fewer (for profiling).
const int kNotes = qEnvironmentVariableIsSet("GARVENDO_BENCH_ALBARANES")
                       ? std::max(1, qEnvironmentVariableIntValue("GARVENDO_BENCH_ALBARANES"))
                       : 1000;

// The window open on the sales side with the year's pending delivery notes,
// the first thousand of them in the lower list.
void OpenRun() {
    ui::Dialogs::Reset();
    frmFactSer().Entrar(1);
    frmFactSer().Ctl<QLineEdit>(QStringLiteral("txtFechaIni"))->setText(QStringLiteral("01/01/%1").arg(kYear));
    frmFactSer().Ctl<QLineEdit>(QStringLiteral("txtFechaFin"))->setText(QStringLiteral("31/12/%1").arg(kYear));
    frmFactSer().Refresca_Pendientes();
    frmFactSer().Todos_Abajo();
    ui::Grid* g = frmFactSer().A_Facturar();
    if (g->Rows() > kNotes + 1) g->SetRows(kNotes + 1);
    if (g->Rows() < kNotes + 1) {
        std::fprintf(stderr, "sólo hay %d albaranes pendientes\n", g->Rows() - 1);
        ++g_failures;
    }
    PaintedAndIdle();
}

void RunInvoicing() {
    ui::Dialogs::QueueAnswer(ui::vbYes);
    frmFactSer().Agrupa();
    PaintedAndIdle();
}

void CloseRun() {
    frmFactSer().Close();
    frmUniversal().Close();
    Idle();
}

void InvoicingRun() {
    const QString only = qEnvironmentVariable("GARVENDO_BENCH_PASO");
    const char* what = "facturación de albaranes pendientes";
    if (!only.isEmpty() && !QString::fromUtf8(what).contains(only)) return;
    const int rounds = std::max(1, std::min(g_rounds, 3));
    KeepAside();
    OpenRun();
    const Recording sql = Recorded(RunInvoicing);
    const int invoices = int(frmFactSer().Num_Agrupadas);
    CloseRun();
    int statements = 0, opens = 0, commits = 0;
    for (const Event& e : sql) {
        statements += !e.sql.empty(), opens += !e.path.empty();
        commits += QByteArray::fromRawData(e.sql.data(), qsizetype(e.sql.size())).trimmed().toUpper() == "COMMIT";
    }
    // GARVENDO_BENCH_TRAZA=<file> writes the run's statements there.
    if (const QString traza = qEnvironmentVariable("GARVENDO_BENCH_TRAZA"); !traza.isEmpty()) {
        QFile out(traza);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            for (const Event& e : sql) {
                const std::string line =
                    (e.sql.empty() ? (e.path.empty() ? std::string("-- cierra") : "-- abre " + std::string(e.path))
                                   : std::string(e.sql)) + '\n';
                out.write(line.data(), qint64(line.size()));
            }
    }
    std::vector<double> a, b, c, d;
    // The bench's own replays first in each round and the program's run last,
    // so that what the program holds afterwards is its own (the replays' page
    // caches, freed after the program's last round, would stay in the heap).
    for (int i = 0; i < rounds; ++i) {
        PutBack();
        b.push_back(Ms([&] { PlayRaw(sql); }));
        PutBack();
        c.push_back(Ms([&] { PlayRaw(sql, true); }));
        PutBack();
        // The one query that answers it: the pending notes grouped by party.
        d.push_back(Ms([] {
            RunAggregate(YearFile(), {QStringLiteral("SELECT g.Cliente, COUNT(*), SUM(g.TotalMon2), SUM(g.Importe), "
                                                     "COUNT(d.Numero) FROM GralAlb g LEFT JOIN DetAlb d ON d.Numero = "
                                                     "g.Numero AND d.Serie = g.Serie WHERE (g.Envio IS NULL OR g.Envio = '') "
                                                     "GROUP BY g.Cliente")});
        }));
        PutBack();
        OpenRun();
        a.push_back(ProgramMs(RunInvoicing));
        CloseRun();
    }
    PutBack();
    DropAside();
    const double program = Median(a);
    // The target is for a thousand notes; fewer (profiling) count in proportion.
    const bool ok = program <= 3000.0 * kNotes / 1000 && invoices > 0;
    if (!ok) ++g_failures;
    const QByteArray label = QStringLiteral("facturación de %1 albaranes pendientes").arg(kNotes).toUtf8();
    std::printf("  %-46s programa %8.1f ms  SQL %7.1f ms  (abriendo cada fichero una vez %.1f ms)  agregada %.1f ms; "
                "%d facturas, %d sentencias, %d transacciones, %d aperturas (objetivo <= 3000 ms)%s\n",
                label.constData(), program, Median(b), Median(c), Median(d), invoices, statements, commits, opens, ok ? "" : "  SUPERA");
    std::fflush(stdout);
}

// ---- the first daily closing of the day ----

// The accounts a workshop closes: the cash box and two banks, each with a
// payment method (one with a commission). Added when the workshop lacks them.
void ClosingAccounts() {
    db::Database v = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    const struct { const char* banco; const char* metodo; double comision; } cuentas[] = {
        {"Caja", "Efectivo", 0}, {"Banco Norte", "Tarjeta", 1.5}, {"Caja Rural", "Transferencia", 0}};
    for (const auto& c : cuentas) {
        const QString banco = QString::fromUtf8(c.banco), metodo = QString::fromUtf8(c.metodo);
        if (v.Scalar(QStringLiteral("SELECT COUNT(*) FROM Bancos WHERE Nombre = ?"), {banco}).toInt() == 0)
            v.Execute(QStringLiteral("INSERT INTO Bancos (Nombre) VALUES (?)"), {banco});
        if (v.Scalar(QStringLiteral("SELECT COUNT(*) FROM FPago WHERE Nombre = ?"), {metodo}).toInt() == 0)
            v.Execute(QStringLiteral("INSERT INTO FPago (Nombre, Banco, Comision) VALUES (?, ?, ?)"),
                      {metodo, banco, c.comision});
    }
    v.Close();
    db::Err::Clear();
}

// No checkpoint stored yet: the closing sums every yearly file from the first.
void ForgetCheckpoints() {
    for (const yearly::File& f : yearly::Existing(kFirstYear, QDate::currentDate().year())) {
        db::Database base = db::Database::Open(f.path);
        base.Execute(QStringLiteral("DELETE FROM Saldo"));
        base.Close();
    }
    db::Err::Clear();
    db::Database::ReleaseIdle();
}

// The one aggregate query that answers the closing: per yearly file, the
// paid documents without due dates per payment state, the commissions'
// invoices per payment state, the collections and the movements per
// account, from the first day to today, in one compound statement.
void ClosingAggregate() {
    const QByteArray hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    const QByteArray hoy8 = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toUtf8();
    const QByteArray sql =
        "SELECT 'F', g.Pago, SUM(g.TotalMon1) FROM GralFact g WHERE g.Fecha < ?1 AND substr(g.Pago, 1, 1) = '1' "
        "AND NOT EXISTS (SELECT 1 FROM Vencimientos v WHERE v.ID = g.Numero AND v.Nombre_Form = 'Fact' "
        "AND v.Serie = ifnull(g.Serie, '')) GROUP BY g.Pago COLLATE BINARY "
        "UNION ALL SELECT 'A', g.Pago, SUM(g.TotalMon1) FROM GralAlb g WHERE g.Fecha < ?1 AND substr(g.Pago, 1, 1) = '1' "
        "AND NOT EXISTS (SELECT 1 FROM Vencimientos v WHERE v.ID = g.Numero AND v.Nombre_Form = 'Alb' "
        "AND v.Serie = ifnull(g.Serie, '')) AND (g.Envio IS NULL OR substr(g.Envio, 1, 4) <> 'Fact') GROUP BY g.Pago COLLATE BINARY "
        "UNION ALL SELECT 'T', g.Pago, SUM(g.TotalMon1) FROM GralTicket g WHERE g.Fecha < ?1 "
        "AND substr(g.Pago, 1, 1) = '1' AND NOT EXISTS (SELECT 1 FROM Vencimientos v WHERE v.ID = g.Numero "
        "AND v.Nombre_Form = 'Ticket' AND v.Serie = ifnull(g.Serie, '')) "
        "AND (g.Envio IS NULL OR substr(g.Envio, 1, 4) <> 'Fact') GROUP BY g.Pago COLLATE BINARY "
        "UNION ALL SELECT 'K', Pago, SUM(TotalMon1) FROM GralFact WHERE Fecha < ?1 AND substr(Pago, 1, 1) = '1' "
        "GROUP BY Pago COLLATE BINARY "
        "UNION ALL SELECT 'C', Banco, SUM(Importe * Corrector) FROM Cobros WHERE Fecha < ?2 GROUP BY Banco COLLATE BINARY "
        "UNION ALL SELECT 'M' || Entrada, Banco, SUM(Cantidad) FROM Movimientos WHERE Fecha < ?2 "
        "GROUP BY Banco COLLATE BINARY, Entrada";
    double total = 0;
    for (const yearly::File& f : yearly::Existing(kFirstYear, QDate::currentDate().year())) {
        sqlite3* h = nullptr;
        sqlite3_open_v2(QFile::encodeName(f.path).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        db::functions::Register(h);   // the columns' collation
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "consulta agregada: %s\n", sqlite3_errmsg(h));
        } else {
            sqlite3_bind_text(st, 1, hoy.constData(), int(hoy.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, hoy8.constData(), int(hoy8.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW) total += sqlite3_column_double(st, 2);
        }
        sqlite3_finalize(st);
        sqlite3_close_v2(h);
    }
    (void)total;
}

// The closing opened on today with no checkpoint stored: the program, the
// same statements played raw, and the one aggregate query; medians.
void FirstClosingStep() {
    const char* what = "primer cierre de caja del día (3 cuentas)";
    const QString only = qEnvironmentVariable("GARVENDO_BENCH_PASO");
    if (!only.isEmpty() && !QString::fromUtf8(what).contains(only)) return;
    ClosingAccounts();
    const auto step = [] {
        frmCierre2().Entrar();
        PaintedAndIdle();
    };
    const auto after = [] {
        frmCierre2().Close();
        Idle();
    };
    ForgetCheckpoints();
    const Recording sql = Recorded(step);
    after();
    if (qEnvironmentVariableIsSet("GARVENDO_BENCH_SQL"))
        for (const Event& e : sql)
            if (!e.sql.empty()) std::fprintf(stderr, "SQL %.160s\n", e.sql.c_str());
    std::vector<double> a, b, c;
    for (int i = 0; i < g_rounds; ++i) {
        ForgetCheckpoints();
        a.push_back(Ms(step));
        after();
        ForgetCheckpoints();
        b.push_back(Ms([&] { PlayRaw(sql); }));
        c.push_back(Ms(ClosingAggregate));
    }
    ForgetCheckpoints();
    const double m = Median(a);
    const bool ok = m <= 400;
    if (!ok) ++g_failures;
    std::printf("  %-46s programa %9.1f ms  SQL %8.1f ms  consulta agregada %8.1f ms  (objetivo <= 400 ms)%s\n",
                what, m, Median(b), Median(c), ok ? "" : "  SUPERA");
    std::fflush(stdout);
}

// One pass of every step, untimed (for the memory); what each window holds

// One pass of every step, untimed (for the memory); what each window holds
// after it is closed is added to `held`, by window.
void Pass(std::map<QString, double>& held) {
    auto step = [&](const char* name, const std::function<void()>& work) {
        malloc_trim(0);
        const double before = ResidentMb();
        work();
        Idle();
        malloc_trim(0);
        held[QString::fromUtf8(name)] += ResidentMb() - before;
    };
    step("orden nueva", [] {
        NewOrder();
        CloseEditor();
    });
    step("orden guardada", [] {
        OpenStored();
        SaveStored();
        CloseEditor();
    });
    step("localizador de artículos", [] {
        ArticleLocator();
        ArticleSearch();
        frmLocArts().Close();
    });
    step("localizador de clientes", [] {
        ClientLocator();
        ClientSearch();
        frmLocClientes().Close();
    });
    step("historial", [] {
        History();
        frmHistorialAp().Close();
    });
    // The back office, each window opened once over a year.
    step("declaración 347", [] {
        frmDec347().Entrar();
        WaitComputed(frmDec347());
        SetPeriod(frmDec347().txtFechaIni, frmDec347().txtFechaFin, kYear);
        frmDec347().Calcula_Informe();
        WaitComputed(frmDec347());
        frmDec347().Close();
    });
    step("inventario", [] {
        ui::Dialogs::Reset();
        ui::Dialogs::QueueAnswer(ui::vbYes);
        frmInv().Abre(QStringLiteral("Códigos"));
        PaintedAndIdle();
        frmInv().Close();
    });
    step("informe de impuestos", [] {
        frmInfImp().Abre();
        WaitComputed(frmInfImp());
        SetPeriod(frmInfImp().txtFechaIni, frmInfImp().txtFechaFin, kYear);
        frmInfImp().Comprueba_Y_Calcula();
        WaitComputed(frmInfImp());
        frmInfImp().Close();
    });
    step("artículos vendidos", [] {
        frmEstArts().Abre();
        SetPeriod(frmEstArts().txtFechaIni, frmEstArts().txtFechaFin, kYear);
        frmEstArts().Command1->click();
        PaintedAndIdle();
        frmEstArts().Close();
    });
    step("deudas", [] {
        frmDeudas().Entrar(1);
        PaintedAndIdle();
        frmDeudas().Close();
    });
}

int Steps() {
    UseFolder(g_folder);
    // GARVENDO_BENCH_SIN_CONSERVAR=1: every close closes its file (to compare).
    if (qEnvironmentVariableIsSet("GARVENDO_BENCH_SIN_CONSERVAR")) db::Database::SetKeepIdle(0);
    const double atLaunch = ResidentMb();
    frmAcceso().Entrar();
    PaintedAndIdle();
    const double atStart = ResidentMb();
    if (!MDIPrinc().IsVisible()) {
        std::fprintf(stderr, "la ventana principal no se ha abierto\n");
        return 2;
    }

    Step("orden de reparación nueva (F6 a la hoja de avería)", Nothing, NewOrder, CloseEditor);
    Step("abrir una orden guardada de 100 líneas", Nothing, OpenStored, CloseEditor);
    Step("guardarla", OpenStored, SaveStored, CloseEditor);
    const auto closeArticles = [] { frmLocArts().Close(); Idle(); };
    const auto closeClients = [] { frmLocClientes().Close(); Idle(); };
    Step("localizador de artículos, los 50.000", Nothing, ArticleLocator, closeArticles);
    Step("localizador de clientes, los 20.000", Nothing, ClientLocator, closeClients);
    Step("un nombre buscado entre los artículos", ArticleLocator, ArticleSearch, closeArticles);
    Step("un nombre buscado entre los clientes", ClientLocator, ClientSearch, closeClients);
    Step("historial de reparaciones de una matrícula", Nothing, History, [] { frmHistorialAp().Close(); Idle(); });
    std::printf("  informes y deudas (medianas, tiempo absoluto):\n");
    ReportSteps();
    FirstClosingStep();
    BackOfficeSteps();
    InvoicingRun();

    if (!qEnvironmentVariableIsEmpty("GARVENDO_BENCH_PASO")) return g_failures == 0 ? 0 : 1;
    // At rest as the program leaves itself (what it gives back on its own),
    // then with the allocator's free room handed back by force.
    Idle();
    const double atRest = ResidentMb();
    malloc_trim(0);
    const double afterSteps = ResidentMb();
    std::printf("  memoria en reposo tras abrir cada ventana una vez: %.1f MB (%.1f MB con malloc_trim)\n", atRest,
                afterSteps);
    // Windows closed and opened again hold no more than the first time.
    std::vector<double> passes, heap;
    std::map<QString, double> held;
    for (int i = 0; i < 12; ++i) {
        if (i == 1) held.clear();   // the first pass may still settle caches
        Pass(held);
        malloc_trim(0);
        passes.push_back(ResidentMb());
        heap.push_back(HeapInUseMb());
    }
    std::printf("    montón en uso: %.1f MB tras la 2ª pasada, %.1f MB tras la 12ª: %+.3f MB por pasada\n", heap[1],
                heap.back(), (heap.back() - heap[1]) / double(heap.size() - 2));
    for (const auto& [name, mb] : held)
        std::printf("    retenido por pasada, %s: %+.2f MB\n", qPrintable(name), mb / 11.0);
    const double perPass = (passes.back() - passes[1]) / double(passes.size() - 2);
    const bool memOk = atRest < 80 && perPass < 0.1;
    if (!memOk) ++g_failures;
    std::printf("  memoria: %.1f MB al lanzar, %.1f MB tras el arranque, %.1f MB tras los pasos (objetivo < 80), "
                "%.1f MB tras 12 pasadas más: %+.2f MB por pasada (objetivo < 0,1)%s\n",
                atLaunch, atStart, afterSteps, passes.back(), perPass, memOk ? "" : "  SUPERA");
    std::printf("%s\n", g_failures == 0 ? "Todos los objetivos cumplidos." : "Algún objetivo no se cumple.");
    std::fflush(stdout);
    return g_failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Garvendo"));
    app.setQuitOnLastWindowClosed(false);
    ui::Dialogs::SetScripted(true);
    const QStringList args = app.arguments();
    if (args.size() >= 2 && args[1] == QLatin1String("--minimo")) return MinimalChild();
    // The process set up as the program's main() sets it up.
    ui::Ajusta_Memoria();
    ui::Instala_Estilo();
    if (args.size() >= 3 && args[1] == QLatin1String("--arranque")) {
        g_folder = args[2];
        return StartChild(args.size() > 3 ? args[3] : QString());
    }
    if (args.size() >= 3 && args[1] == QLatin1String("--pasos")) {
        g_folder = args[2];
        if (args.size() > 3) g_rounds = std::max(1, args[3].toInt());
        return Steps();
    }
    g_folder = QDir(args.size() > 1 ? args[1] : DefaultFolder()).absolutePath();
    if (args.size() > 2) g_rounds = std::max(1, args[2].toInt());
    if (!QFile::exists(g_folder + QLatin1Char('/') + yearly::FileName(kYear))) {
        std::fprintf(stderr, "No existe el taller en %s: ejecute antes garvendo_gentaller.\n", qPrintable(g_folder));
        return 2;
    }
    Prepare();
    std::printf("Ventanas sobre el taller grande de %s (medianas de %d rondas):\n", qPrintable(g_folder), g_rounds);
    std::fflush(stdout);
    Start();
    // The steps run in a process of their own, started as the program is.
    QProcess steps;
    steps.setProcessChannelMode(QProcess::ForwardedChannels);
    steps.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--pasos"), g_folder, QString::number(g_rounds)});
    steps.waitForFinished(-1);
    const int rc = steps.exitCode();
    if (g_failures) std::printf("El arranque no cumple su objetivo.\n");
    return g_failures == 0 && rc == 0 ? 0 : 1;
}
