// The next revision of one plan operation and of a whole vehicle (template,
// own plan, ITV, simple limits), stored for the alerts, and refreshed when a
// vehicle's kilometres are forced; the next-revisions window of a vehicle.
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "support/TestEnv.h"
#include "workshop/AparatoServicios.h"
#include "workshop/frmAparato.h"
#include "workshop/frmPlantrev.h"
#include "workshop/revisions/ProxRevs.h"
#include "workshop/revisions/frmLocRevision.h"
#include "workshop/revisions/frmProxRevs.h"
#include "workshop/revisions/frmRevision.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace {

// The helpers split the work: Ap and Rev write to the vehicles' and the revisions' file, Vehicle
// and Template build whole rows through them, and Stored and Rev_ read back what the code under
// test left there. Each helper opens and closes its own connection, so none of them keeps a handle
// on a file while the code under test opens it.
class NextRevision : public TestEnv {
protected:
    // The base environment comes first because the database files are created inside it. When an
    // ASSERT fails in SetUp, GoogleTest skips the test body, so no test runs on a half-made set of
    // files.
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        frmPlantrev().Actualiza_Plantilla_Revisiones();
    }
    // A failing ASSERT leaves only the function it stands in, and only a void function may hold
    // one. After a refused statement the test therefore goes on, with the SQL and the database's
    // error text in the report.
    void Ap(const QString& sql, const QVariantList& p = {}) {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
        ASSERT_TRUE(d.Execute(sql, p)) << sql.toStdString() << db::Err::Description().toStdString();
        d.Close();
    }
    void Rev(const QString& sql, const QVariantList& p = {}) {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero("Revisiones.mdb"));
        ASSERT_TRUE(d.Execute(sql, p)) << sql.toStdString() << db::Err::Description().toStdString();
        d.Close();
    }
    // The kilometres go into Tipo as text. A default QVariant is stored as Null, which is how a
    // test says "no plan", "no ITV" or "no limit". F_Puntero is set to the fixed day the tests
    // also pass to the calculation, so reading and calculation share one date.
    void Vehicle(const QString& plate, const QString& kms, const QVariant& mes, const QVariant& plan,
                 const QVariant& itv = QVariant(), const QVariant& limKms = QVariant(), const QVariant& limFecha = QVariant()) {
        Ap("INSERT INTO Aparatos (NSerie, Tipo, KmsMes, TRevision, FITV, LimiteKms, LimiteFecha, F_Puntero) "
           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
           {plate, kms, mes, plan, itv, limKms, limFecha, Ymd(hoy)});
    }
    // The operations are tied to their template by sharing its ID, so each test has to pick a
    // different one per template. The period is also part of the operation's name ("Op 10000"),
    // which lets the window tests tell from a row which period produced it.
    void Template(long id, const QString& name, const QList<double>& periods) {
        Rev("INSERT INTO Plantillas (ID, Nombre) VALUES (?, ?)", {qint64(id), name});
        for (double p : periods)
            Rev("INSERT INTO Det_Plantillas (ID, Descripcion, Kms) VALUES (?, ?, ?)", {qint64(id), QString("Op %1").arg(p), p});
    }
    std::pair<QString, long> Stored(const QString& plate) {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
        db::Recordset rs = d.OpenRecordset("SELECT F_Prox_Rev, Kms_Prox_Rev FROM Aparatos WHERE NSerie = ?", {plate});
        std::pair<QString, long> out{"<none>", -1};
        if (rs.IsOpen() && !rs.Eof()) out = {rs.FieldText(0), long(rs.FieldLong(1))};
        rs.Close();
        d.Close();
        return out;
    }
    // Each row becomes one string with its cells joined by a bar, so a whole result compares with
    // a QStringList. A query that cannot be opened gives an empty list, which differs from the
    // single "0" of a Count(*) over an empty table.
    QStringList Rev_(const QString& sql) {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero("Revisiones.mdb"));
        QStringList out;
        db::Recordset rs = d.OpenRecordset(sql);
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int c = 0; c < rs.FieldCount(); ++c) cells << rs.FieldText(c);
            out << cells.join('|');
        }
        rs.Close();
        d.Close();
        return out;
    }
    // The vehicles' file refuses to store any next revision (a failure halfway through a save).
    void RefuseNextRevision() {
        // The trigger is made through SQLite directly and stays in the file, so every later
        // connection meets it. It fires only for an UPDATE that sets F_Prox_Rev: inserting
        // vehicles or changing Tipo alone still works. ABORT undoes just the failing statement and
        // leaves the transaction open, so the earlier writes go away only if the caller rolls
        // back. A second call on the same file would fail, as the trigger already exists.
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(Basico::Ruta_Fichero("Aparatos.mdb").toUtf8().constData(), &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, "CREATE TRIGGER refuse BEFORE UPDATE OF F_Prox_Rev ON Aparatos "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(h);
        sqlite3_close(h);
    }
    static QString Ymd(const QDate& d) { return d.toString("yyyyMMdd"); }
    // A fixed day keeps the month arithmetic the same on whatever date the tests run. It only
    // serves calls that take the day as an argument; the window tests use the current date
    // instead.
    const QDate hoy{2025, 6, 10};
};

TEST_F(NextRevision, OneOperationFallsDueByKilometres) {
    struct Case { long ant, act, fut; QDate fecha; };
    // Without an earlier revision the target is the next multiple of the period: 30000 from 25300,
    // and exactly 30000 when already there. With one, it is that reading plus the period. The
    // distance becomes whole months, then days at 1500 / 30 = 50 km: 4700 km is 3 months and 200
    // km, so 4 days. For the overdue case, -3300 km is rounded down to -3 months (-4500) and the
    // remaining 1200 km add 24 days.
    const Case cases[] = {
        {0, 25300, 30000, hoy.addMonths(3).addDays(4)},
        {0, 30000, 30000, hoy},
        {22000, 25300, 32000, hoy.addMonths(4).addDays(14)},
        {12000, 25300, 22000, hoy.addMonths(-3).addDays(24)},   // overdue: in the past
        {26000, 25300, 25300, hoy},                             // below the last revision: due now
    };
    for (const Case& c : cases) {
        QString fecha;
        long kms = 0;
        proxrevs::Prox_Rev(10000, c.ant, c.act, 1500, fecha, kms, hoy);
        EXPECT_EQ(kms, c.fut) << c.ant << " " << c.act;
        EXPECT_EQ(fecha, Ymd(c.fecha)) << c.ant << " " << c.act;
    }
}

TEST_F(NextRevision, AVehicleTakesTheEarliestOfItsPlanAndItsItv) {
    Template(1, "Flota", {10000, 15000});
    // The 0.4 is above zero as stored but is expected to count as no period, like 0 and -5000.
    // "Mixta" then checks that one such operation does not spoil the valid one next to it.
    Template(2, "Rara", {0, -5000, 0.4});   // periods that never fall due
    Template(3, "Mixta", {0, 10000});
    Vehicle("T1", "25300", 1500, "Flota");
    Vehicle("T2", "25300", 1500, "Flota", Ymd(hoy.addDays(10)));
    Vehicle("T3", "25300", 1500, "Borrada");
    Vehicle("T4", "25300", 1500, "Rara");
    Vehicle("T5", "25300", 1500, "Mixta");
    Vehicle("T6", "25300", QVariant(), "Flota", Ymd(hoy.addDays(20)));
    Vehicle("T7", "25300", 1500, "Flota");
    // Two revisions are needed to show that the later one counts. From 20000 the 10000 operation
    // falls at 30000 and the 15000 one at 35000; from 15000 the earlier of the two would be 25000.
    Rev("INSERT INTO Revisiones (ID, Matricula, Fecha, Kms, TRevision) VALUES (1, 'T7', '20240101', 15000, 'Flota')");
    Rev("INSERT INTO Revisiones (ID, Matricula, Fecha, Kms, TRevision) VALUES (2, 'T7', '20250101', 20000, 'Flota')");
    Vehicle("T8", "25300", 1500, "Flota");
    // T8 keeps "Flota" as its template but also has its own plan, which must win. Multiples of
    // 7000 give 28000 as the first above 25300, whereas the template would give 30000.
    Rev("INSERT INTO Personalizacion (ID, Matricula, ID_Plantilla) VALUES (1, 'T8', 1)");
    Rev("INSERT INTO Det_Personalizacion (ID, Descripcion, Kms) VALUES (1, 'Aceite', 7000)");

    struct Case { const char* plate; QString fecha; long kms; const char* what; };
    // The ITV has a date but no kilometres, so its reading is estimated at 50 km a day: 10 days
    // from 25300 give 25800. Without a monthly figure no such estimate is possible, and T6 keeps
    // the ITV's date with 0 kilometres.
    const Case cases[] = {
        {"T1", Ymd(hoy.addMonths(3).addDays(4)), 30000, "both operations at 30000"},
        {"T2", Ymd(hoy.addDays(10)), 25800, "the ITV comes first, with its kilometre estimate"},
        {"T3", "", 0, "a template that no longer exists"},
        {"T4", "", 0, "operations without a period above 0 yield nothing"},
        {"T5", Ymd(hoy.addMonths(3).addDays(4)), 30000, "the valid operation only"},
        {"T6", Ymd(hoy.addDays(20)), 0, "no kilometres a month: the ITV alone"},
        {"T7", Ymd(hoy.addMonths(3).addDays(4)), 30000, "from the latest revision, at 20000"},
        {"T8", Ymd(aparatos::Fecha_A_Kms_Dados(25300, 28000, 1500, hoy)), 28000, "its own plan"},
    };
    for (const Case& c : cases) {
        proxrevs::Actualiza_Revision_Proxima(c.plate, hoy);
        EXPECT_EQ(Stored(c.plate), std::make_pair(c.fecha, c.kms)) << c.what;
    }
    // A name that is not in the templates gives -1, which cannot be mistaken for an ID such as the
    // 3 of "Mixta".
    EXPECT_EQ(frmPlantrev().Devuelve_ID("Mixta"), 3);
    EXPECT_EQ(frmPlantrev().Devuelve_ID("Borrada"), -1);
}

TEST_F(NextRevision, ASimpleVehicleTakesTheLimitThatComesFirst) {
    const QString lejos = Ymd(hoy.addYears(2));
    const QString cerca = Ymd(hoy.addDays(30));
    // S1 has an ITV for the very next day, which would win if simple vehicles looked at it. Its
    // 14700 km to the limit take 9 months and 24 days, well before the date limit two years away.
    Vehicle("S1", "25300", 1500, "Simple", Ymd(hoy.addDays(1)), 40000, lejos);
    // A Null plan is treated like "Simple". The 40000 km limit lies more than nine months off, so
    // the date 30 days ahead comes first and its reading is estimated as 25300 + 30 * 50 = 26800.
    Vehicle("S2", "25300", 1500, QVariant(), QVariant(), 40000, cerca);
    Vehicle("S3", "25300", 1500, "Simple", QVariant(), QVariant(), cerca);
    Vehicle("S4", "25300", 1500, "Simple");
    // Without kilometres a month a simple vehicle gets nothing, not even its date limit. This
    // differs from a vehicle on a template, which still takes its ITV date in the same situation.
    Vehicle("S5", "25300", QVariant(), "Simple", QVariant(), 40000, cerca);
    struct Case { const char* plate; QString fecha; long kms; const char* what; };
    const Case cases[] = {
        {"S1", Ymd(aparatos::Fecha_A_Kms_Dados(25300, 40000, 1500, hoy)), 40000, "the kilometres first; no ITV"},
        {"S2", cerca, 25300 + 50 * 30, "the date first, with its estimate"},
        {"S3", cerca, 25300 + 50 * 30, "only a date limit"},
        {"S4", "", 0, "no limits"},
        {"S5", "", 0, "no kilometres a month"},
    };
    for (const Case& c : cases) {
        proxrevs::Actualiza_Revision_Proxima(c.plate, hoy);
        EXPECT_EQ(Stored(c.plate), std::make_pair(c.fecha, c.kms)) << c.what;
    }
}

TEST_F(NextRevision, ForcingTheKilometresRecomputesTheNextRevision) {
    Template(1, "Flota", {10000});
    Vehicle("F1", "25300", 1500, "Flota");
    proxrevs::Actualiza_Revision_Proxima("F1", hoy);
    // The starting value has to be pinned down first, or the later 40000 would not prove a change.
    // Fuerza_Kms alone must bring it about, since the test does not call the calculation again.
    ASSERT_EQ(Stored("F1").second, 30000);
    aparatos::Fuerza_Kms("F1", 31000, hoy);
    EXPECT_EQ(Stored("F1"), std::make_pair(Ymd(hoy.addMonths(6)), 40000L));   // 9000 km at 1500 a month
}

TEST_F(NextRevision, TheEstimateFollowsTheReadingAnotherWorkstationStoresMeanwhile) {
    Template(1, "Flota", {10000});
    Vehicle("C1", "25300", 1500, "Flota");
    Vehicle("C2", "25300", 1500, "Flota", Ymd(hoy.addDays(10)));   // through the ITV's estimate too
    for (const char* plate : {"C1", "C2"}) {
        // Another workstation is storing a new reading as the estimate begins:
        // the estimate waits for it and is built from what it stored.
        db::Database otra = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
        // The open transaction with its uncommitted update keeps other writers out of the file.
        // The estimate must take its turn before it reads the kilometres: reading first and
        // waiting only to write would build the result on the old 25300.
        ASSERT_TRUE(otra.BeginTrans());
        ASSERT_TRUE(otra.Execute("UPDATE Aparatos SET Tipo = '31000' WHERE NSerie = ?", {QString(plate)}));
        // The estimate runs in its own thread because it has to block while this one still holds
        // the file. The pause gives it time to get there before the commit, and the join makes
        // sure its result is stored before the next vehicle starts or the checks read it.
        std::thread estimacion([this, plate] { proxrevs::Actualiza_Revision_Proxima(plate, hoy); });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(otra.CommitTrans());
        estimacion.join();
        otra.Close();
    }
    // The old reading would have left 30000 for C1 and 25800 for C2. From 31000 the next multiple
    // is 40000, and the ITV's ten days add 500 km to give 31500.
    EXPECT_EQ(Stored("C1"), std::make_pair(Ymd(aparatos::Fecha_A_Kms_Dados(31000, 40000, 1500, hoy)), 40000L));
    EXPECT_EQ(Stored("C2"), std::make_pair(Ymd(hoy.addDays(10)), 31500L));
}

TEST_F(NextRevision, AForcedReadingWhoseNextRevisionCannotBeStoredIsNotStoredEither) {
    Template(1, "Flota", {10000});
    Vehicle("F2", "25300", 1500, "Flota");
    // The vehicle must receive no next revision before this point, so the empty date and the 0
    // checked at the end are its untouched starting values. The new reading and the next revision
    // have to share one transaction: when the second is refused, the first is undone with it.
    RefuseNextRevision();
    aparatos::Fuerza_Kms("F2", 31000, hoy);
    db::Database d = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
    EXPECT_EQ(d.Scalar("SELECT Tipo FROM Aparatos WHERE NSerie = 'F2'").toString(), "25300");
    d.Close();
    EXPECT_EQ(Stored("F2"), std::make_pair(QString(), 0L));
}

}  // namespace

// ------------------------------------------------------------------ the next-revisions window


namespace {

class NextRevisionsWindow : public NextRevision {
protected:
    // The record window is a shared instance that would carry its state into the next test. It is
    // closed before the base environment is taken down, while the files it works on are still
    // there.
    void TearDown() override {
        if (frmAparato().IsLoaded()) frmAparato().Close();
        NextRevision::TearDown();
    }
    struct Shown {
        QStringList rows;
        QList<int> colours;
    };
    // Opens the window as the vehicle record's button does and reads it.
    Shown Open(const QString& plate, const QString& kms, const QString& mes, const QString& plan) {
        FrmAparato& w = frmAparato();
        w.Restaura();
        w.txtNSerie->setText(plate);
        w.txtTipo->setText(kms);
        w.txtKmsMes->setText(mes);
        // The plan is added to the list when it is not there. That is how a vehicle can still
        // carry the name of a template that has been deleted.
        if (w.cmbTRevision->findText(plan) < 0) w.cmbTRevision->addItem(plan);
        w.cmbTRevision->setCurrentText(plan);
        Shown out;
        ui::Dialogs::QueueModal([&out](ui::Form& f) {
            EXPECT_EQ(f.Caption(), "Próximas revisiones");
            ui::Grid* g = f.Ctl<ui::Grid>("Grid");
            for (int r = 1; r < g->Rows(); ++r) {
                QStringList cells;
                for (int c = 1; c <= 5; ++c) cells << g->TextMatrix(r, c);
                out.rows << cells.join('|');
                // The background colour is read from the current cell, so row and column have to
                // be set first. Row 0 holds the headers and is left out.
                g->SetRow(r);
                g->SetCol(1);
                out.colours << g->CellBackColor();
            }
        });
        w.Command3->click();
        w.Close();
        return out;
    }
    static QString Dmy(const QDate& d) { return d.toString("dd/MM/yyyy"); }
};

TEST_F(NextRevisionsWindow, EachOperationAndTheItvSortedByKilometresAndColouredByUrgency) {
    const QDate today = QDate::currentDate();
    Template(1, "Flota", {40000, 10000, 15000, 0});
    // The row is written directly rather than through Vehicle, which would stamp the fixed day.
    // The window takes no date from the test, so the reading has to be dated today for the
    // estimates to match.
    Ap("INSERT INTO Aparatos (NSerie, Tipo, KmsMes, TRevision, FITV, F_Puntero) VALUES ('W1', '25300', 1500, 'Flota', ?, ?)",
       {Ymd(today.addDays(20)), Ymd(today)});
    const Shown s = Open("W1", "25300", "1500", "Flota");
    const QString d30 = Dmy(aparatos::Fecha_A_Kms_Dados(25300, 30000, 1500, today));
    // The cells are operation, last kilometres, last date, next kilometres and next date, with "?"
    // where nothing is known. The operation without a period sorts first and takes the same colour
    // as an overdue one. The ITV in 20 days is estimated at 25300 + 1000 = 26300, and the two
    // operations at 30000 keep the order in which they were inserted.
    EXPECT_EQ(s.rows, QStringList({"Op 0|?|?|?|?", "ITV|?|?|26300|" + Dmy(today.addDays(20)), "Op 10000|?|?|30000|" + d30,
                                   "Op 15000|?|?|30000|" + d30,
                                   "Op 40000|?|?|40000|" + Dmy(aparatos::Fecha_A_Kms_Dados(25300, 40000, 1500, today))}));
    EXPECT_EQ(s.colours, QList<int>({0x8080FF, 0x80C0FF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}));

    // After a revision at 12000 the 10000 operation is overdue; one 800 km ahead is within the margin.
    Rev("INSERT INTO Revisiones (ID, Matricula, Fecha, Kms, TRevision) VALUES (1, 'W1', '20240105', 12000, 'Flota')");
    // The plan is replaced under the same template ID, so the vehicle's "Flota" now means these
    // two operations. Counted from 12000 they fall at 22000, already 3300 km past, and at 26100.
    Rev("DELETE FROM Det_Plantillas");
    Rev("INSERT INTO Det_Plantillas (ID, Descripcion, Kms) VALUES (1, 'Aceite', 10000), (1, 'Correa', 14100)");
    const Shown t = Open("W1", "25300", "1500", "Flota");
    // The third row is the ITV, still at 26300 and therefore last.
    ASSERT_EQ(t.rows.size(), 3);
    EXPECT_TRUE(t.rows[0].startsWith("Aceite|12000|05/01/2024|22000|"));
    EXPECT_EQ(t.colours[0], 0x8080FF);
    EXPECT_TRUE(t.rows[1].startsWith("Correa|12000|05/01/2024|26100|"));
    EXPECT_EQ(t.colours[1], 0x80C0FF);
}

TEST_F(NextRevisionsWindow, AMissingTemplateIsToldAndASimpleVehicleShowsItsStoredRevision) {
    const QDate today = QDate::currentDate();
    Ap("INSERT INTO Aparatos (NSerie, Tipo, KmsMes, TRevision, FITV, F_Puntero) VALUES ('W2', '25300', 1500, 'Borrada', ?, ?)",
       {Ymd(today.addDays(90)), Ymd(today)});
    ui::Dialogs::ClearShown();
    const Shown s = Open("W2", "25300", "1500", "Borrada");
    // value(0) gives an empty entry when no message was shown, so the check fails cleanly instead
    // of reading past the end. The missing template costs only the operations: the ITV row is
    // still listed.
    EXPECT_EQ(ui::Dialogs::Shown().value(0).prompt, "La plantilla de revisiones de dicho vehículo ya no existe, asígnele otra");
    ASSERT_EQ(s.rows.size(), 1);
    EXPECT_TRUE(s.rows[0].startsWith("ITV|?|?|"));

    // W3 has stored figures but no limits, so the row can come only from what was stored; working
    // it out again would give nothing. W4, with an empty stored date, must show no row at all.
    Ap("INSERT INTO Aparatos (NSerie, Tipo, KmsMes, TRevision, F_Prox_Rev, Kms_Prox_Rev, F_Puntero) "
       "VALUES ('W3', '25300', 1500, 'Simple', ?, 40000, ?)", {Ymd(today.addYears(1)), Ymd(today)});
    Ap("INSERT INTO Aparatos (NSerie, Tipo, KmsMes, TRevision, F_Prox_Rev, F_Puntero) VALUES ('W4', '25300', 1500, 'Simple', '', ?)",
       {Ymd(today)});
    EXPECT_EQ(Open("W3", "25300", "1500", "Simple").rows,
              QStringList({"Revisión simple|?|?|40000|" + Dmy(today.addYears(1))}));
    EXPECT_TRUE(Open("W4", "25300", "1500", "Simple").rows.isEmpty());
}

}  // namespace

// ------------------------------------------------------------------ recording revisions

namespace {

class RecordingRevisions : public NextRevisionsWindow {
protected:
    // The revision windows are opened from the vehicle record, so they are closed first; the
    // inherited TearDown then closes the record and clears the environment.
    void TearDown() override {
        frmRevision().Close();
        frmLocRevision().Close();
        NextRevisionsWindow::TearDown();
    }
    // The vehicle record on a vehicle following "Flota", as the user has it on screen.
    FrmAparato& Record(const QString& plate, const QString& kms) {
        FrmAparato& w = frmAparato();
        w.Restaura();
        w.txtNSerie->setText(plate);
        w.txtTipo->setText(kms);
        w.txtKmsReales->setText(kms);
        w.txtKmsMes->setText("1500");
        if (w.cmbTRevision->findText("Flota") < 0) w.cmbTRevision->addItem("Flota");
        w.cmbTRevision->setCurrentText("Flota");
        return w;
    }
    // The number is the line on screen, not the operation: which operation a line shows depends on
    // the scroll bar.
    static QCheckBox* Box(FrmRevision& r, int i) { return r.Ctl<QCheckBox>(QString("chRevisado_%1").arg(i)); }
    static QString Op(FrmRevision& r, int i) { return r.Ctl<QLineEdit>(QString("txtOperacion_%1").arg(i))->text(); }
    // A new revision at 26,000 km accepted from the record: whether its window
    // stayed open (the save refused).
    static bool AcceptNewRevision(FrmAparato& w) {
        bool abierta = false;
        ui::Dialogs::QueueModal([&](ui::Form& f) {
            f.Ctl<QLineEdit>("txtKms")->setText("26000");
            f.Ctl<QPushButton>("cmdOk")->click();
            // Whether the window is still loaded is noted inside the handler, straight after the
            // button. Once the outer click returns the modal run is over and the answer could no
            // longer be tied to the save.
            abierta = f.IsLoaded();
        });
        w.Command5->click();
        return abierta;
    }
};

TEST_F(RecordingRevisions, ANewRevisionIsStoredThenSetsTheKilometresAndTheNextRevision) {
    QList<double> periods;
    // Twenty operations are more than the window has lines for. A scroll maximum of 8 means 12
    // lines, so at position 8 the top line shows the ninth operation, 5000 * 9 = 45000.
    for (int i = 1; i <= 20; ++i) periods << 5000.0 * i;
    Template(1, "Flota", periods);
    Vehicle("R1", "25300", 1500, "Flota");
    FrmAparato& w = Record("R1", "25300");
    ASSERT_TRUE(w.Command5->isEnabled());
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& r = static_cast<FrmRevision&>(f);
        EXPECT_EQ(r.Ctl<QLabel>("txtRevision")->text(), "Flota");
        auto* scroll = r.Ctl<QScrollBar>("VScroll1");
        EXPECT_FALSE(scroll->isHidden());
        EXPECT_EQ(scroll->maximum(), 8);
        scroll->setValue(8);
        EXPECT_EQ(Op(r, 0), "Op 45000");
        Box(r, 0)->setChecked(true);   // operation 9
        scroll->setValue(0);
        // Scrolling reuses the same check boxes, so each tick has to be kept per operation and put
        // back when its line returns. Otherwise the tick would appear on "Op 5000" or be lost.
        EXPECT_FALSE(Box(r, 0)->isChecked());
        scroll->setValue(8);
        EXPECT_TRUE(Box(r, 0)->isChecked());
        // Refused: a date that does not exist, kilometres that read as 0.
        r.Ctl<QLineEdit>("txtFecha")->setText("31/02/2025");
        r.Ctl<QPushButton>("cmdOk")->click();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "La fecha no es válida.");
        r.Ctl<QLineEdit>("txtFecha")->setText("03/05/2025");
        // Each text must be refused as a whole: letters after the digits, decimals, and a number
        // far too large for a kilometre count. The window stays open each time so the entry can be
        // corrected.
        for (const char* kms : {"abc", "26000x", "26,5", "1e308"}) {
            r.Ctl<QLineEdit>("txtKms")->setText(kms);
            r.Ctl<QPushButton>("cmdOk")->click();
            EXPECT_EQ(ui::Dialogs::LastPrompt(), "Los kilómetros introducidos no son válidos.") << kms;
            EXPECT_TRUE(r.IsLoaded());
        }
        r.Ctl<QLineEdit>("txtKms")->setText("26.000");   // its thousands point
        r.Ctl<QPushButton>("cmdOk")->click();
    });
    w.Command5->click();
    EXPECT_EQ(Stored("R1").second, 31000);   // from the revision at 26000, the 5000 operation
    EXPECT_EQ(Rev_("SELECT ID, Matricula, Fecha, Kms, TRevision FROM Revisiones"), QStringList({"1|R1|20250503|26000|Flota"}));
    const QStringList det = Rev_("SELECT Descripcion, Valor FROM Det_Revisiones WHERE ID = 1 ORDER BY rowid");
    ASSERT_EQ(det.size(), 20);
    // Rows are stored in plan order, so index 8 is the ninth operation. All twenty are stored,
    // with 0 for those not ticked and not just the ticked ones.
    EXPECT_EQ(det[8], "Op 45000|1");
    EXPECT_EQ(det[0], "Op 5000|0");
    EXPECT_EQ(w.txtKmsReales->text(), "26000");
    db::Database d = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
    EXPECT_EQ(d.Scalar("SELECT Tipo FROM Aparatos WHERE NSerie = 'R1'").toString(), "26000");
    d.Close();

    // The previous revisions list reopens it; a changed tick and date rewrite it under the same ID.
    Rev("INSERT INTO Revisiones (ID, Matricula, Fecha, Kms, TRevision) VALUES (7, 'R1', '20240101', 15000, 'Flota')");
    ui::Dialogs::QueueModal([](ui::Form& f) {
        ui::Grid* g = f.Ctl<ui::Grid>("Grid");
        EXPECT_EQ(g->TextMatrix(1, 1), "03/05/2025");
        EXPECT_EQ(g->TextMatrix(2, 1), "01/01/2024");
        // No handler is queued for this click, because selecting the header must not open a
        // revision window. The one for the real opening is queued just before the second click.
        g->SetRow(0);
        f.Ctl<QPushButton>("Command2")->click();   // the header row opens nothing
        g->SetRow(1);
        ui::Dialogs::QueueModal([](ui::Form& rf) {
            auto& r = static_cast<FrmRevision&>(rf);
            EXPECT_EQ(r.Ctl<QLabel>("lblVehiculo")->text(), "R1");
            EXPECT_EQ(r.Ctl<QLineEdit>("txtFecha")->text(), "03/05/2025");
            EXPECT_EQ(r.Ctl<QLineEdit>("txtKms")->text(), "26000");
            EXPECT_FALSE(Box(r, 0)->isChecked());
            Box(r, 0)->setChecked(true);
            r.Ctl<QLineEdit>("txtFecha")->setText("04/05/2025");
            r.Ctl<QPushButton>("cmdOk")->click();
        });
        f.Ctl<QPushButton>("Command2")->click();
    });
    w.Command4->click();
    EXPECT_EQ(Rev_("SELECT Fecha FROM Revisiones WHERE ID = 1"), QStringList({"20250504"}));
    EXPECT_EQ(Rev_("SELECT Valor FROM Det_Revisiones WHERE ID = 1 ORDER BY rowid").mid(0, 1), QStringList({"1"}));
    // Still twenty rows: saving again replaces the operations of that ID instead of adding another
    // twenty.
    EXPECT_EQ(Rev_("SELECT Count(*) FROM Det_Revisiones WHERE ID = 1"), QStringList({"20"}));
}

TEST_F(RecordingRevisions, ARevisionWhoseVehicleCannotBeUpdatedIsNotStoredEither) {
    Template(1, "Flota", {10000});
    struct Case { const char* plate; bool bloqueado; const char* what; };
    // The order matters: the trigger made for V2 stays in the file, so V1 must run first or it
    // would no longer fail through the lock alone.
    const Case cases[] = {
        {"V1", true, "another workstation holds the vehicles' file"},
        {"V2", false, "the vehicle's next revision is refused halfway through"},
    };
    for (const Case& c : cases) {
        Vehicle(c.plate, "25300", 1500, "Flota");
        FrmAparato& w = Record(c.plate, "25300");
        if (!c.bloqueado) RefuseNextRevision();
        db::Database otra = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
        // The lock is taken only after the vehicle has been inserted and the record filled in,
        // since the insert needs the same file. It is released before the checks.
        if (c.bloqueado) ASSERT_TRUE(otra.BeginTrans());
        const int antes = db::Database::BusyTimeout();
        // The short wait makes the save give up after 200 ms instead of the usual time. The
        // setting is shared by all connections, so the earlier value is put back straight after
        // the attempt.
        db::Database::SetBusyTimeout(200);
        ui::Dialogs::ClearShown();
        const bool abierta = AcceptNewRevision(w);
        db::Database::SetBusyTimeout(antes);
        if (c.bloqueado) ASSERT_TRUE(otra.Rollback());
        otra.Close();
        EXPECT_TRUE(abierta) << c.what;
        EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se ha podido grabar la revisión")) << c.what;
        // Revisions and vehicles live in two files, so a failure in the vehicles' file must also
        // undo the header and the operations already prepared in the other. The kilometres in the
        // record stay at 25300 too, as they may change only after a successful save.
        EXPECT_EQ(Rev_(QString("SELECT Count(*) FROM Revisiones WHERE Matricula = '%1'").arg(c.plate)), QStringList({"0"}))
            << c.what;
        EXPECT_EQ(Rev_("SELECT Count(*) FROM Det_Revisiones"), QStringList({"0"})) << c.what;
        db::Database d = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
        EXPECT_EQ(d.Scalar("SELECT Tipo FROM Aparatos WHERE NSerie = ?", {QString(c.plate)}).toString(), "25300") << c.what;
        d.Close();
        EXPECT_EQ(Stored(c.plate), std::make_pair(QString(), 0L)) << c.what;
        EXPECT_EQ(w.txtKmsReales->text(), "25300") << c.what;
    }
}

TEST_F(RecordingRevisions, ARevisionThatCannotBeStoredLeavesTheVehicleAlone) {
    Template(1, "Flota", {10000});
    Vehicle("R2", "25300", 1500, "Flota");
    FrmAparato& w = Record("R2", "25300");
    // This is the opposite failure: the revisions' file is removed once the record is ready, so
    // the save cannot store the revision. The vehicle must then not move to 26000, for a reading
    // without its revision would shift the next due date.
    ASSERT_TRUE(QFile::remove(Basico::Ruta_Fichero("Revisiones.mdb")));
    EXPECT_TRUE(AcceptNewRevision(w));
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se ha podido grabar la revisión"));
    db::Database d = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
    EXPECT_EQ(d.Scalar("SELECT Tipo FROM Aparatos WHERE NSerie = 'R2'").toString(), "25300");
    d.Close();
}

}  // namespace
