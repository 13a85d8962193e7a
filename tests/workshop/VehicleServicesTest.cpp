// Kilometre estimate, stored figures, next-revision date and vehicle save.
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "support/TestEnv.h"
#include "workshop/AparatoServicios.h"
#include "workshop/revisions/ProxRevs.h"
#include "printlayout/frmConfImp.h"

#include <QDate>
#include <chrono>
#include <limits>
#include <thread>

namespace {

// Checks the workshop's vehicle functions against databases that SetUp builds for each test. Tests
// of stored vehicles insert rows with Add, call a function by plate and read the result back with
// Get, so the data passes through the file itself. Tipo holds the kilometres as text, KmsMes the
// monthly rate and F_Puntero the yyyyMMdd day up to which the kilometres are counted. An estimate
// adds the days since F_Puntero and moves it on, so both columns have to change together.
class VehicleServices : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
    }
    db::Database Db() { return db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb")); }
    void Add(const QString& plate, const QVariant& tipo, const QVariant& kmsMes, const QVariant& puntero,
             const QString& cliente = "Ana") {
        db::Database d = Db();
        ASSERT_TRUE(d.Execute("INSERT INTO Aparatos (NSerie, Cliente, Tipo, KmsMes, F_Puntero) VALUES (?, ?, ?, ?, ?)",
                              {plate, cliente, tipo, kmsMes, puntero}));
        d.Close();
    }
    // The column name is joined into the SQL because a name cannot be bound as a parameter. Get
    // opens its own connection and so sees only what others have committed, which the transaction
    // tests rely on.
    QVariant Get(const QString& plate, const QString& col) {
        db::Database d = Db();
        QVariant v = d.Scalar("SELECT " + col + " FROM Aparatos WHERE NSerie = ?", {plate});
        d.Close();
        return v;
    }
    static QString Ymd(const QDate& d) { return d.toString("yyyyMMdd"); }
    const QDate hoy{2025, 6, 10};
};

TEST_F(VehicleServices, AdvanceCountsDaysAtTheRoundedRate) {
    // The daily rate is KmsMes / 30 rounded to a whole number: 1000 gives 33, and 40 days add
    // 1320. Halves go to the even number, so 45 (1.5) and 75 (2.5) both give 2. The stored text is
    // read with a decimal point: 125.000 is 125, and 12345.6 is written back as 12346 even at a
    // rate of 0.
    const struct { const char* plate; const char* tipo; double mes; int back; const char* kms; } cases[] = {
        {"A1", "10000", 1000, 40, "11320"},   // rate 33
        {"A2", "10000", 1000, 0, "10000"},
        {"A3", "100", 45, 10, "120"},         // 1.5 -> 2
        {"A4", "100", 75, 10, "120"},         // 2.5 -> 2
        {"A5", "12345.6", 0, 5, "12346"},
        {"A6", "125.000", 1000, 0, "125"},
    };
    for (const auto& c : cases) Add(c.plate, c.tipo, c.mes, Ymd(hoy.addDays(-c.back)));
    for (const auto& c : cases) {
        aparatos::Actualiza_Kms_Auto(c.plate, hoy);
        EXPECT_EQ(Get(c.plate, "Tipo").toString(), c.kms) << c.plate;
        EXPECT_EQ(Get(c.plate, "F_Puntero").toString(), Ymd(hoy)) << c.plate;
    }
    // A pointer ahead of the given day is left alone. Moving it back to hoy would make the next
    // estimate count the same day twice.
    Add("F1", "10000", 1000, Ymd(hoy.addDays(1)));
    aparatos::Actualiza_Kms_Auto("F1", hoy);
    EXPECT_EQ(Get("F1", "F_Puntero").toString(), Ymd(hoy.addDays(1)));
    EXPECT_EQ(Get("F1", "Tipo").toString(), "10000");
}

TEST_F(VehicleServices, SlowVehiclesStillAdvanceDayAfterDay) {
    // 14 a month is 0.47 a day, which rounds to 0, so the rounded rate alone would never move this
    // vehicle. Sixty days are two months and must add 28.
    Add("S1", "1000", 14, Ymd(hoy.addDays(-60)));
    aparatos::Actualiza_Kms_Auto("S1", hoy);
    EXPECT_EQ(Get("S1", "Tipo").toString(), "1028");
    Add("S2", "1000", 14, Ymd(hoy));
    // Sixty daily calls must reach the same figure as one call after sixty days. If each call
    // dropped its fraction and still moved the date on, S2 would stay at 1000.
    for (int i = 1; i <= 60; ++i) aparatos::Actualiza_Kms_Auto("S2", hoy.addDays(i));
    EXPECT_EQ(Get("S2", "Tipo").toString(), "1028");
}

TEST_F(VehicleServices, StartUpRefreshTouchesOnlyStaleVehicles) {
    // The refresh without arguments works from the real current date, so these pointers are
    // relative to it and not to hoy. Before Avs_Revs.ini is written, forty days count as stale and
    // ten do not.
    Add("OLD", "10000", 1000, Ymd(QDate::currentDate().addDays(-40)));
    Add("NEW", "10000", 1000, Ymd(QDate::currentDate().addDays(-10)));
    Add("NUL", "10000", 1000, QVariant());
    aparatos::Actualiza_Kilometrajes();
    EXPECT_EQ(Get("OLD", "Tipo").toString(), "11320");
    EXPECT_EQ(Get("NEW", "Tipo").toString(), "10000");
    EXPECT_TRUE(Get("NUL", "F_Puntero").isNull());
    // With a period of 5, NEW's ten days become stale and add 10 x 33 = 330.
    ASSERT_TRUE(files::WriteLines(Basico::Ruta_Fichero("Avs_Revs.ini"), {"5"}));
    EXPECT_EQ(aparatos::Periodo_Revision(), 5);
    aparatos::Actualiza_Kilometrajes();
    EXPECT_EQ(Get("NEW", "Tipo").toString(), "10330");
}

TEST_F(VehicleServices, KilometresAnotherWorkstationWritesMeanwhileAreTheOnesAdvanced) {
    Add("W1", "10000", 1000, Ymd(hoy.addDays(-40)));
    // Another workstation is writing the vehicle's real reading as the
    // estimate begins: the estimate waits for it and advances what it wrote.
    db::Database otra = Db();
    ASSERT_TRUE(otra.BeginTrans());
    // Only Tipo changes here, so F_Puntero still leaves 40 x 33 = 1320 to add. From 20000 that
    // gives 21320; an estimate that had read the old figure would write 11320 over the new
    // reading.
    ASSERT_TRUE(otra.Execute("UPDATE Aparatos SET Tipo = '20000' WHERE NSerie = 'W1'"));
    std::thread estimacion([this] { aparatos::Actualiza_Kilometrajes(hoy); });
    // Gives the thread time to reach the file while the transaction is open. After an immediate
    // commit the estimate might never have to wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(otra.CommitTrans());
    estimacion.join();
    otra.Close();
    EXPECT_EQ(Get("W1", "Tipo").toString(), "21320");
    EXPECT_EQ(Get("W1", "F_Puntero").toString(), Ymd(hoy));
}

TEST_F(VehicleServices, KilometresAtADateCountDaysWithTheirSign) {
    Add("K1", "10000", 1000, Ymd(hoy));
    // F_Puntero is already hoy, so ten days at 33 simply move the figure by 330 either way. A
    // thousand days back would give 10000 - 33000, and a negative figure becomes 0.
    EXPECT_EQ(aparatos::Kms_A_Fecha_Dada("K1", Ymd(hoy.addDays(10)), hoy), 10330);
    EXPECT_EQ(aparatos::Kms_A_Fecha_Dada("K1", Ymd(hoy.addDays(-10)), hoy), 9670);
    EXPECT_EQ(aparatos::Kms_A_Fecha_Dada("K1", Ymd(hoy.addDays(-1000)), hoy), 0);
    Add("K0", "10000", 0, Ymd(hoy));
    EXPECT_EQ(aparatos::Kms_A_Fecha_Dada("K0", Ymd(hoy.addDays(10)), hoy), 0);
    EXPECT_EQ(aparatos::Kms_A_Fecha_Dada("NONE", Ymd(hoy), hoy), 0);
}

TEST_F(VehicleServices, KilometresAtADateInsideASaveThatJoinsTheVehiclesFile) {
    // As the revision save reaches the vehicles: the reading is advanced and read
    // on the save's own connection, and stays with its transaction.
    Add("J1", "10000", 1000, Ymd(hoy.addDays(-40)));
    db::Database::Create(PathOf("Otra.mdb")).Close();
    // The rollback goes first: it must leave the row as it was, so that the committing pass starts
    // from the same figures.
    for (bool confirma : {false, true}) {
        db::Database base = db::Database::Open(PathOf("Otra.mdb"));
        ASSERT_TRUE(base.Attach("vehiculos", Basico::Ruta_Fichero("Aparatos.mdb")));
        ASSERT_TRUE(base.BeginTrans());
        // Forty overdue days first bring the reading to 11320, and ten days ahead then add 330.
        // Only 11320 is written to the row; 11650 is just returned.
        EXPECT_EQ(aparatos::Kms_A_Fecha_Dada(base, "J1", Ymd(hoy.addDays(10)), hoy), 11650);
        EXPECT_EQ(base.Scalar("SELECT Tipo FROM Aparatos WHERE NSerie = 'J1'").toString(), "11320");
        ASSERT_TRUE(confirma ? base.CommitTrans() : base.Rollback());
        base.Close();
        EXPECT_EQ(Get("J1", "Tipo").toString(), confirma ? "11320" : "10000");
    }
}

TEST_F(VehicleServices, DateForAMileage) {
    const QDate t(2025, 1, 15);
    // The difference is split into whole months, and the rest into days at a thirtieth of the
    // monthly rate, a part of a day counting as one. 2000 at 900 is two months with 200 left; at
    // 30 a day that is 6.67, so 7 days.
    EXPECT_EQ(aparatos::Fecha_A_Kms_Dados(10000, 15000, 1000, t), t.addMonths(5));
    EXPECT_EQ(aparatos::Fecha_A_Kms_Dados(10000, 12000, 900, t), t.addMonths(2).addDays(7));
    EXPECT_EQ(aparatos::Fecha_A_Kms_Dados(10000, 12500, 1000, t), t.addMonths(2).addDays(16));
    // The daily rate is cut here, not rounded as in the estimate: 1010 / 30 becomes 33 and gives
    // 31 days, where 34 would give 30.
    EXPECT_EQ(aparatos::Fecha_A_Kms_Dados(10000, 11000, 1010, t), t.addDays(31));
    // For a limit already passed the months round down: -100 becomes one month back with 900 left,
    // and 900 / 33 gives 28 days forward.
    EXPECT_EQ(aparatos::Fecha_A_Kms_Dados(15000, 14900, 1000, t), t.addMonths(-1).addDays(28));
    EXPECT_EQ(aparatos::Fecha_A_Kms_Dados(10000, 12000, 0, t), t);
    EXPECT_EQ(aparatos::Fecha_A_Kms_Dados(10000, 10100, 20, t), t.addMonths(5).addDays(0)); // whole rate 0: ends
}

TEST_F(VehicleServices, DateForAMileageStaysInTheCalendar) {
    const QDate t(2025, 1, 15);
    const long mayor = std::numeric_limits<long>::max(), menor = std::numeric_limits<long>::min();
    // Results beyond the calendar stop at its first or last day. The difference mayor - menor does
    // not even fit in a long. The last case stays inside: 71582 months with 23647 left, which at
    // 1000 a day is 24 days.
    const struct { long act, fut, mes; QDate fecha; } casos[] = {
        {0, 2147483647, 1, {9999, 12, 31}},
        {0, mayor, 1, {9999, 12, 31}},
        {menor, mayor, 1, {9999, 12, 31}},
        {2147483647, 0, 1, {1, 1, 1}},
        {mayor, menor, 1, {1, 1, 1}},
        {0, 2147483647, 30000, t.addMonths(71582).addDays(24)},   // 5965 years on: still a date
    };
    for (const auto& c : casos)
        EXPECT_EQ(aparatos::Fecha_A_Kms_Dados(c.act, c.fut, c.mes, t), c.fecha) << c.act << " " << c.fut << " " << c.mes;
}

// Figures no column holds, stored by hand or by an older version: the
// estimate leaves them as they are and the readings take them as none.
TEST_F(VehicleServices, StoredKilometresNoColumnHoldsAreLeftAsTheyAre) {
    const QString antes = Ymd(hoy.addDays(-40));
    // An unusable reading and an unusable rate are each read as 0 on their own, so J4 keeps its
    // valid 10000. J5 is an ordinary vehicle that must still advance by 1320.
    const struct { const char* plate; const char* tipo; double mes; const char* tipoDespues; long kms; long mesLeido; } casos[] = {
        {"J1", "1e308", 1000, "1e308", 0, 1000},
        {"J2", "99999999999999999999", 1000, "99999999999999999999", 0, 1000},
        {"J3", "-1e300", 1000, "-1e300", 0, 1000},
        {"J4", "10000", 1e30, "10000", 10000, 0},   // no rate: the kilometres stay
        {"J5", "10000", 1000, "11320", 11320, 1000},
    };
    for (const auto& c : casos) Add(c.plate, c.tipo, c.mes, antes);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.plate);
        aparatos::Actualiza_Kms_Auto(c.plate, hoy);
        EXPECT_EQ(Get(c.plate, "Tipo").toString(), c.tipoDespues);
        EXPECT_EQ(aparatos::Devuelve_Kms(c.plate), c.kms);
        EXPECT_EQ(aparatos::Devuelve_Kms_Mes(c.plate), c.mesLeido);
        // The next revision of a vehicle with an ITV date and no plan (the
        // template branch): sane kilometres and a date of eight digits.
        { db::Database d = Db(); ASSERT_TRUE(d.Execute("UPDATE Aparatos SET FITV = ?, TRevision = '' WHERE NSerie = ?",
                                                       {Ymd(hoy.addDays(100)), c.plate})); d.Close(); }
        proxrevs::Actualiza_Revision_Proxima(c.plate, hoy);
        const long long proximos = Get(c.plate, "Kms_Prox_Rev").toLongLong();
        EXPECT_GE(proximos, 0);
        EXPECT_LE(proximos, 2147483647LL);
        EXPECT_EQ(Get(c.plate, "F_Prox_Rev").toString(), Ymd(hoy.addDays(100)));
    }
}

TEST_F(VehicleServices, StoredFiguresAndForcedReading) {
    Add("R1", "5000", 1000, "20200101");
    // Forcing a reading also moves F_Puntero to that day. With the date of 2020 left in place, the
    // next estimate would add over five years of kilometres to a figure just read.
    aparatos::Fuerza_Kms("R1", 98000, hoy);
    EXPECT_EQ(Get("R1", "Tipo").toString(), "98000");
    EXPECT_EQ(Get("R1", "F_Puntero").toString(), Ymd(hoy));
    EXPECT_EQ(aparatos::Devuelve_Kms("R1"), 98000);
    EXPECT_EQ(aparatos::Devuelve_Kms_Mes("R1"), 1000);
    EXPECT_EQ(aparatos::Devuelve_Kms("NONE"), 0);
    EXPECT_EQ(aparatos::Devuelve_Kms_Mes("NONE"), 0);
    EXPECT_EQ(aparatos::Devuelve_Tipo_Revision("NONE"), "Simple");
}

TEST_F(VehicleServices, OwnerOfAPlate) {
    Add("OWN1", "0", 0, "20200101", "Talleres Pérez");
    // The apostrophe would end the SQL string if the plate were pasted into the statement as it
    // is.
    Add("O'2", "0", 0, "20200101", "Quote Owner");
    Add("NULLOWN", "0", 0, "20200101");
    { db::Database d = Db(); ASSERT_TRUE(d.Execute("UPDATE Aparatos SET Cliente = NULL WHERE NSerie = 'NULLOWN'")); d.Close(); }
    EXPECT_EQ(aparatos::Cliente_Segun_Serie("OWN1"), "Talleres Pérez");
    EXPECT_EQ(aparatos::Cliente_Segun_Serie("O'2"), "Quote Owner");
    EXPECT_EQ(aparatos::Cliente_Segun_Serie("NULLOWN"), "");
    EXPECT_EQ(aparatos::Cliente_Segun_Serie("NOPE"), "");
    QFile::remove(Basico::Ruta_Fichero("Aparatos.mdb"));
    EXPECT_EQ(aparatos::Cliente_Segun_Serie("OWN1"), "");
}

TEST_F(VehicleServices, NextRevisionDateOfTheSimplePlan) {
    QString msg; int foco = 0;
    // 5000 at 1000 a month are five months, to 15/08/2024, and the result is the day after. A
    // limit equal to the reading likewise gives the next day, not the same one.
    const struct { QDate d; const char *lim, *real, *mes, *out; } cases[] = {
        {{2024, 3, 15}, "20000", "15000", "1000", "16/08/2024"},
        {{2025, 1, 31}, "1000", "0", "1000", "01/03/2025"},
        {{2025, 1, 31}, "29", "0", "30", "01/03/2025"},
        {{2024, 3, 15}, "15000", "15000", "1000", "16/03/2024"},
        {{2024, 3, 1}, "10", "0", "20", "12/03/2024"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(aparatos::Calcula_Revision_Kms(c.lim, c.real, c.mes, c.d, msg, foco), c.out) << c.lim;
        EXPECT_TRUE(msg.isEmpty());
    }
    // On a refusal msg carries the text and foco a number for the cause: 1 for the limit, 2 for a
    // limit below the reading, 3 for the monthly rate.
    EXPECT_EQ(aparatos::Calcula_Revision_Kms("", "0", "100", hoy, msg, foco), "");
    EXPECT_EQ(msg, "Los kms límite para revisión, no son válidos."); EXPECT_EQ(foco, 1);
    aparatos::Calcula_Revision_Kms("100", "200", "100", hoy, msg, foco);
    EXPECT_EQ(msg, "Los kms límite para revisión, son inferiores a los actuales."); EXPECT_EQ(foco, 2);
    aparatos::Calcula_Revision_Kms("100", "0", "abc", hoy, msg, foco);
    EXPECT_EQ(msg, "Los kms/mes nos son válidos."); EXPECT_EQ(foco, 3);
}

TEST_F(VehicleServices, SaveChecksNewVehicles) {
    db::Database v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
    ASSERT_TRUE(v.Execute("CREATE TABLE MarcaV (Nombre VARCHAR(100))"));
    v.Close();
    aparatos::Ficha f;
    f.cliente = "Ana";
    EXPECT_EQ(aparatos::Guarda_Vehiculo(f, 0), "Hay que rellenar algún campo.");
    f = {}; f.nserie = "1234ABC";
    EXPECT_EQ(aparatos::Guarda_Vehiculo(f, 0), "El campo del cliente es obligatorio.");
    f.cliente = "Ana";
    // Each fault is put right before the next is tried, because a save reports a single message.
    // 1.000,5 passes as a limit, with a point for thousands and a comma for decimals.
    f.limiteKms = "12a";
    EXPECT_EQ(aparatos::Guarda_Vehiculo(f, 0), "Los límites de kms no son válidos.");
    f.limiteKms = "1.000,5"; f.limiteFecha = "31/02/2025";
    EXPECT_EQ(aparatos::Guarda_Vehiculo(f, 0), "La fecha límite de revisión no es válida.");
    f.limiteFecha = "01/02/2025"; f.kmsMes = "x";
    EXPECT_EQ(aparatos::Guarda_Vehiculo(f, 0), "Los kms/mes no son válidos.");
    f.kmsMes = "1000"; f.tipo = "15000"; f.marca = "Seat"; f.fitv = "01/02/2025"; f.revision = "31/02/2025";
    EXPECT_EQ(aparatos::Guarda_Vehiculo(f, 0, hoy), "");
    EXPECT_EQ(Get("1234ABC", "FITV").toString(), "20250201");
    EXPECT_EQ(Get("1234ABC", "LimiteFecha").toString(), "20250201");
    EXPECT_EQ(Get("1234ABC", "F_Puntero").toString(), Ymd(hoy));
    EXPECT_TRUE(Get("1234ABC", "Revision").isNull());
    EXPECT_EQ(Get("1234ABC", "TRevision").toString(), "");
    f.marca = "SEAT";
    EXPECT_EQ(aparatos::Guarda_Vehiculo(f, 0), "Ya está dado de alta dicho vehículo.");
    f.tipo = "16000";   // same plate and client, other kilometres: a second row
    EXPECT_EQ(aparatos::Guarda_Vehiculo(f, 0), "");
    v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
    EXPECT_EQ(v.Scalar("SELECT COUNT(*) FROM MarcaV WHERE UPPER(nombre) = 'SEAT'").toInt(), 1);
    v.Close();
    db::Database d = Db();
    EXPECT_EQ(d.Scalar("SELECT COUNT(*) FROM Aparatos WHERE NSerie = '1234ABC'").toInt(), 2);
    d.Close();
}

TEST_F(VehicleServices, SaveRewritesExactlyTheEditedRow) {
    // Rows equal in every column differ only in rowid. An edit that selected by plate would change
    // both.
    Add("TWIN", "100", 0, "20200101");
    Add("TWIN", "100", 0, "20200101");
    db::Database d = Db();
    const qint64 first = d.Scalar("SELECT MIN(rowid) FROM Aparatos").toLongLong();
    d.Close();
    aparatos::Ficha f;
    // An edit accepts the limit 12a, which a new vehicle is refused for, and stores its leading
    // number, 12.
    f.cliente = "Ana"; f.nserie = "TWIN"; f.tipo = "200"; f.limiteKms = "12a"; f.color = "Rojo";
    EXPECT_EQ(aparatos::Guarda_Vehiculo(f, first, hoy), "");
    d = Db();
    EXPECT_EQ(d.Scalar("SELECT Tipo FROM Aparatos WHERE rowid = ?", {first}).toString(), "200");
    EXPECT_EQ(d.Scalar("SELECT LimiteKms FROM Aparatos WHERE rowid = ?", {first}).toDouble(), 12);
    EXPECT_EQ(d.Scalar("SELECT COUNT(*) FROM Aparatos WHERE Tipo = '100'").toInt(), 1);
    d.Close();
    f.nserie.clear(); f.tipo.clear();
    EXPECT_EQ(aparatos::Guarda_Vehiculo(f, first), "Es preciso rellenar alguna característica del vehículo.");
    f.nserie = "TWIN";
    EXPECT_NE(aparatos::Guarda_Vehiculo(f, 999999), "");   // the row is gone
    f.color = QString(21, 'x');   // too long: nothing half-written
    EXPECT_NE(aparatos::Guarda_Vehiculo(f, first), "");
    EXPECT_EQ(Get("TWIN", "Color").toString(), "Rojo");
    QFile::remove(Basico::Ruta_Fichero("Aparatos.mdb"));
    // A new vehicle has its fields checked first, so the 12a limit and the overlong colour are
    // cleared to let the call get as far as the missing file.
    f.tipo = "777"; f.limiteKms.clear(); f.color.clear();
    EXPECT_EQ(aparatos::Guarda_Vehiculo(f, 0), "No se ha podido abrir el fichero de vehículos.");
}

TEST_F(VehicleServices, PathPieces) {
    // Both kinds of separator are accepted, and the directory comes without its final one. A bare
    // name with no separator gives empty text for both parts.
    EXPECT_EQ(FrmConfImp::SoloArchivo("C:\\fotos\\coche.jpg"), "coche.jpg");
    EXPECT_EQ(FrmConfImp::SoloDirectorio("C:\\fotos\\coche.jpg"), "C:\\fotos");
    EXPECT_EQ(FrmConfImp::SoloArchivo("/home/a/b.png"), "b.png");
    EXPECT_EQ(FrmConfImp::SoloDirectorio("/home/a/b.png"), "/home/a");
    EXPECT_EQ(FrmConfImp::SoloArchivo("C:\\fotos\\"), "");
    EXPECT_EQ(FrmConfImp::SoloArchivo("coche.jpg"), "");
    EXPECT_EQ(FrmConfImp::SoloDirectorio("coche.jpg"), "");
}

}  // namespace
