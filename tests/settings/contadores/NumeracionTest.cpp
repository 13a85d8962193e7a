// Taking numbers: one write transaction reads the counter and stores the
// next number, so workstations sharing a data folder never get one number
// twice; a counter that cannot be read or stored is said so, never 0.
#include "support/TestEnv.h"

#include "data/Numeracion.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmConfGral.h"
#include "settings/frmContadores.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTextStream>

namespace {

// The child's loop and the parent's checks both use this count, so the two sides agree on the
// total: two processes times 500 gives 1000 numbers.
constexpr int kPorProceso = 500;

// Neither table has a unique index, so the database would accept a repeated invoice number or
// counter row, and finding one is left to the tests. The ASSERT macros return only from this
// function, which is why it is void; after a failure here the caller goes on.
void CreaVentas(const QString& path) {
    db::Database base = db::Database::Create(path);
    ASSERT_TRUE(base.IsOpen());
    ASSERT_TRUE(base.Execute("CREATE TABLE Contadores (Nombre_Form VARCHAR(50), Contador LONG, Serie VARCHAR(30))"));
    ASSERT_TRUE(base.Execute("CREATE TABLE Facturas (Numero LONG)"));
    base.Close();
}

// Tests change the sales file through short-lived connections and then call the numbering code,
// which finds the same file through the program folder. Closing before the next call matters,
// because a connection left open in a transaction would lock the others out.
class Numeracion : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        CreaVentas(PathOf("Ventas.mdb"));
    }
    void TearDown() override {
        // The busy timeout is static and outlives a test. Putting it back here, and not at the end
        // of the test that lowers it, also covers a test that an ASSERT ends early.
        db::Database::SetBusyTimeout(5000);
        TestEnv::TearDown();
    }
    // Opens a separate connection per call, which lets the lock test hold a transaction in one
    // while the code under test works through another.
    db::Database Ventas() { return db::Database::Open(PathOf("Ventas.mdb")); }
    void Exec(const QString& sql, const QVariantList& params = {}) {
        db::Database base = Ventas();
        ASSERT_TRUE(base.Execute(sql, params)) << sql.toStdString();
        base.Close();
    }
    QVariant Scalar(const QString& sql) {
        db::Database base = Ventas();
        const QVariant v = base.Scalar(sql);
        base.Close();
        return v;
    }
    // Prompts come in the order shown and accumulate over the test, so the lock test expects sizes
    // 1, 2 and 3 and looks at the newest index each time.
    QStringList Messages() {
        QStringList out;
        for (const auto& m : ui::Dialogs::Shown()) out << m.prompt;
        return out;
    }
};

// Run in a child process by TwoWorkstationsNeverShareANumber: takes numbers
// from the folder it is given, as a workstation saving invoices does.
TEST(NumeracionPuesto, DISABLED_TomaNumeros) {
    const QString folder = qEnvironmentVariable("GARVENDO_PUESTO_CARPETA");
    const QString out = qEnvironmentVariable("GARVENDO_PUESTO_SALIDA");
    // The DISABLED_ prefix keeps this test out of a normal run. If disabled tests are switched on
    // by hand, the variables are unset and it skips before touching a folder.
    if (folder.isEmpty() || out.isEmpty()) GTEST_SKIP() << "only as a child process";
    files::SetProgramFolder(folder);
    frmConfGral().RutaDef.clear();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream stream(&file);
    for (int i = 0; i < kPorProceso; ++i) {
        // The document is stored in the same transaction as its number.
        db::Database base = db::Database::Open(folder + "/Ventas.mdb");
        ASSERT_TRUE(base.BeginTrans()) << db::Err::Description().toStdString();
        const qint64 n = numeracion::Toma_Numero(base, "Fact", "");
        // Zero is the failure answer, so the check comes before the insert; otherwise a document
        // numbered 0 would be stored. The cause is still in db::Err at this point.
        ASSERT_GT(n, 0) << db::Err::Description().toStdString();
        ASSERT_TRUE(base.Execute("INSERT INTO Facturas (Numero) VALUES (?)", {n}));
        ASSERT_TRUE(base.CommitTrans()) << db::Err::Description().toStdString();
        base.Close();
        // Written only after the commit, so the output lists numbers whose document is really
        // stored.
        stream << n << '\n';
    }
}

TEST_F(Numeracion, TwoWorkstationsNeverShareANumber) {
    // The counter starts at 0, so the first number handed out is 1 and the expected range is 1 to
    // 1000.
    Exec("INSERT INTO Contadores (Nombre_Form, Serie, Contador) VALUES ('Fact', '', 0)");
    QList<QProcess*> puestos;
    for (int p = 0; p < 2; ++p) {
        auto* proc = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("GARVENDO_PUESTO_CARPETA", Folder());
        env.insert("GARVENDO_PUESTO_SALIDA", PathOf(QString("puesto%1.txt").arg(p)));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        proc->setProcessEnvironment(env);
        proc->setWorkingDirectory(Folder());
        proc->setProcessChannelMode(QProcess::MergedChannels);
        // Runs this same test program again, limited to the one disabled test. Both processes are
        // started before either is waited for, so that they compete for the counter; waiting
        // inside this loop would run them one after the other.
        proc->start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=NumeracionPuesto.DISABLED_TomaNumeros"});
        puestos << proc;
    }
    QList<qint64> todos;
    for (int p = 0; p < 2; ++p) {
        QProcess* proc = puestos[p];
        // The limit is five minutes for each process. On a bad exit code the merged output printed
        // below carries the child's own failure messages.
        ASSERT_TRUE(proc->waitForFinished(300000));
        EXPECT_EQ(proc->exitCode(), 0) << proc->readAll().toStdString();
        QFile f(PathOf(QString("puesto%1.txt").arg(p)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The last number is followed by a newline, so the split gives an empty final piece, which
        // the loop skips.
        const QList<QByteArray> lines = f.readAll().split('\n');
        int taken = 0;
        for (const QByteArray& l : lines)
            if (!l.trimmed().isEmpty()) { todos << l.trimmed().toLongLong(); ++taken; }
        EXPECT_EQ(taken, kPorProceso);
        delete proc;
    }
    // Every number from 1 to 1000 once: none twice, none lost, and the
    // counter holds the highest.
    const QSet<qint64> distintos(todos.begin(), todos.end());
    // The set drops repeats, so equal sizes mean no number came twice. With 1000 distinct values
    // and each of 1 to 1000 present, there is no room for a stray one.
    EXPECT_EQ(distintos.size(), todos.size());
    EXPECT_EQ(todos.size(), 2 * kPorProceso);
    for (qint64 n = 1; n <= 2 * kPorProceso; ++n) EXPECT_TRUE(distintos.contains(n)) << n;
    EXPECT_EQ(Scalar("SELECT Contador FROM Contadores WHERE Nombre_Form = 'Fact'").toLongLong(), 2 * kPorProceso);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Facturas").toLongLong(), 2 * kPorProceso);
}

TEST_F(Numeracion, TakesTheNextNumberPassingOverUsedOnesAndAddsMissingRows) {
    Exec("INSERT INTO Contadores (Nombre_Form, Serie, Contador) VALUES ('Fact', 'A', 7)");
    Exec("INSERT INTO Contadores (Nombre_Form, Serie, Contador) VALUES ('fact', 'B', 50)");
    Exec("INSERT INTO Contadores (Nombre_Form, Serie, Contador) VALUES ('Recibos', 'X', 12)");
    const QSet<qint64> usados = {8, 9};
    // The counter stands at 7. Numbers 8 and 9 are reported as used, so 10 is given and stored,
    // and the next call without a filter continues at 11.
    EXPECT_EQ(numeracion::Toma_Numero("Fact", "A", [&](qint64 n) { return usados.contains(n); }), 10);
    EXPECT_EQ(numeracion::Toma_Numero("Fact", "A"), 11);
    // Key and series compare exactly: ("Fact", "B") is a counter of its own.
    EXPECT_EQ(numeracion::Toma_Numero("Fact", "B"), 1);
    // Receipts and movements go by key alone, whatever the series.
    EXPECT_EQ(numeracion::Toma_Numero("Recibos", "Z"), 13);
    // No row exists for this key, so one is added with series "Z". The next call asks for another
    // series and still continues the same row, giving 2.
    EXPECT_EQ(numeracion::Toma_Numero("Movs", "Z"), 1);
    EXPECT_EQ(numeracion::Toma_Numero("Movs", ""), 2);
    EXPECT_EQ(Scalar("SELECT Contador FROM Contadores WHERE Nombre_Form = 'Fact' AND Serie = 'A'").toInt(), 11);
    // Three rows were inserted above, and two were added on demand: ("Fact", "B") and "Movs".
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Contadores").toInt(), 5);
}

TEST_F(Numeracion, InsideTheCallersTransactionARollbackGivesTheNumberBack) {
    db::Database base = Ventas();
    ASSERT_TRUE(base.BeginTrans());
    EXPECT_EQ(numeracion::Toma_Numero(base, "Pres", ""), 1);
    EXPECT_TRUE(base.InTransaction());   // still the caller's to end
    ASSERT_TRUE(base.Rollback());
    ASSERT_TRUE(base.BeginTrans());
    // The counter row did not exist before the first transaction, so the rollback removes the row
    // as well as its value, and counting starts again at 1.
    EXPECT_EQ(numeracion::Toma_Numero(base, "Pres", ""), 1);
    ASSERT_TRUE(base.CommitTrans());
    EXPECT_EQ(numeracion::Toma_Numero(base, "Pres", ""), 2);
    base.Close();

    // Raising only raises.
    base = Ventas();
    EXPECT_TRUE(numeracion::Eleva_Contador(base, 40, "Pres", ""));
    // Asking for 10 when the counter holds 40 succeeds but changes nothing, so the next number is
    // 41 and not 11.
    EXPECT_TRUE(numeracion::Eleva_Contador(base, 10, "Pres", ""));
    base.Close();
    EXPECT_EQ(numeracion::Toma_Numero("Pres", ""), 41);
}

TEST_F(Numeracion, ALockThatOutlastsTheWaitIsSaidNeverAnsweredWithZero) {
    Exec("INSERT INTO Contadores (Nombre_Form, Serie, Contador) VALUES ('Fact', '', 912)");
    // A wait of 300 ms lets the blocked calls below give up quickly.
    db::Database::SetBusyTimeout(300);
    db::Database otro = Ventas();   // another workstation saving
    ASSERT_TRUE(otro.BeginTrans());

    bool ok = true;
    // The answer is -1 because 0 is a legitimate value for an unused counter. The flag starts as
    // true, so finding it false proves the call set it.
    EXPECT_EQ(frmContadores().Devuelve_Ultimo("Fact", "", &ok), -1);
    EXPECT_FALSE(ok);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].contains("No se ha podido leer el contador de Fact")) << Messages()[0].toStdString();
    EXPECT_TRUE(Messages()[0].contains("bloqueada")) << Messages()[0].toStdString();

    // A counter store that fails is reported too.
    EXPECT_FALSE(frmContadores().Actualiza_Contador(950, "Fact", ""));
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_TRUE(Messages()[1].contains("No se ha podido guardar el contador de Fact (950)"));
    // So is a number that cannot be taken; nothing is stored.
    EXPECT_EQ(numeracion::Toma_Numero("Fact", ""), 0);
    // Read straight after the failed call, before the form's call below can replace the error.
    EXPECT_EQ(db::Err::Number(), db::errLocked);
    EXPECT_EQ(frmContadores().Toma_Numero("Fact", ""), 0);
    // The two failed attempts add one message between them: the plain function reports through its
    // result and db::Err, while the form's method tells the user.
    ASSERT_EQ(Messages().size(), 3);
    EXPECT_TRUE(Messages()[2].startsWith("No se ha podido tomar un número del contador de Fact"));

    ASSERT_TRUE(otro.Rollback());
    otro.Close();
    // Still 912, so the refused store of 950 left no trace. The function then takes 913 and the
    // form 914, which shows that both work on the same counter row.
    EXPECT_EQ(frmContadores().Devuelve_Ultimo("Fact", "", &ok), 912);
    EXPECT_TRUE(ok);
    EXPECT_EQ(numeracion::Toma_Numero("Fact", ""), 913);
    EXPECT_EQ(frmContadores().Toma_Numero("Fact", ""), 914);
}

}  // namespace
