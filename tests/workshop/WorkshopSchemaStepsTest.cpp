// Schema steps of the workshop windows: vehicles, drop-off receipt,
// breakdown sheet, repair states, revision templates and the agenda.
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"
#include "workshop/frmAgenda.h"
#include "workshop/frmAparato.h"
#include "workshop/frmAveria.h"
#include "workshop/frmConfResguardo.h"
#include "workshop/frmGestEstados.h"
#include "workshop/frmPlantrev.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTimer>
#include <functional>

namespace {

// Each test builds the .mdb files it needs through look::Build, calls a form's upgrade step
// directly and reads columns and rows back from disk. Most steps run twice, because a second run
// must change nothing. Most tests end by checking that the form is still not loaded: a step has to
// work without its window.
class WorkshopSchemaSteps : public TestEnv {
protected:
    // The base environment comes first, then Ventas.mdb. A failed assertion here makes GoogleTest
    // skip the test body.
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
    }
    QString Data(const QString& name) const { return Basico::Ruta_Fichero(name); }
    QString Ventas() const { return Data("Ventas.mdb"); }
    QString Aparatos() const { return Data("Aparatos.mdb"); }
    QString Year(int year) const { return Data(yearly::FileName(year)); }
    // Only tests that call this have a vehicle file, and others rely on its absence. The three
    // columns are the starting layout to which the expected lists add.
    void MakeAparatos() {
        look::Build(Aparatos(), {"CREATE TABLE Aparatos (NSerie VARCHAR(50), Cliente VARCHAR(100), Tipo VARCHAR(50))",
                                 "INSERT INTO Aparatos (NSerie, Cliente, Tipo) VALUES ('1234ABC', 'Ana', '15000')"});
    }
    // Digests the raw bytes, so even a rewrite that leaves the same rows shows up. A file that
    // can't be opened gives an empty array, so a comparison only means something for files that
    // exist.
    static QByteArray Hash(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

TEST_F(WorkshopSchemaSteps, VehicleStepsAddTheirColumnsAndKeepTheVehicles) {
    // Each entry pairs a step with the columns it must append, in order. The entries build on one
    // another, so changing their order changes the expected layout.
    const struct {
        const char* name;
        std::function<void()> step;
        QStringList columns;
    } steps[] = {
        {"Actualiza_Fabricacion_Y_Potencia", [] { frmAparato().Actualiza_Fabricacion_Y_Potencia(); },
         {"Fabricacion", "Potencia"}},
        {"Actualiza_Fecha_Matriculacion", [] { frmAparato().Actualiza_Fecha_Matriculacion(); }, {"Matriculacion"}},
        {"Fallo_BD_Aparatos", [] { frmAparato().Fallo_BD_Aparatos(); }, {"Motor", "Chasis"}},
    };
    MakeAparatos();
    // Starts from the layout on disk and grows with each step: 3 columns, then 5, 6 and finally 8.
    QStringList expected = look::Columns(Aparatos(), "Aparatos");
    for (const auto& s : steps) {
        s.step();
        s.step();   // twice: the second run changes nothing
        // Added once although the step ran twice, so a column added again by the second run would
        // fail the comparison.
        expected << s.columns;
        EXPECT_EQ(look::Columns(Aparatos(), "Aparatos"), expected) << s.name;
    }
    EXPECT_EQ(look::Texts(Aparatos(), "SELECT NSerie || '/' || Cliente || '/' || Tipo FROM Aparatos"),
              QStringList{"1234ABC/Ana/15000"});
    EXPECT_FALSE(frmAparato().IsLoaded());
}

// MakeAparatos is deliberately not called: with no vehicle file each step must do nothing, rather
// than create one by opening it.
TEST_F(WorkshopSchemaSteps, VehicleStepsDoNotCreateAMissingVehicleDatabase) {
    frmAparato().Actualiza_Fabricacion_Y_Potencia();
    frmAparato().Actualiza_Fecha_Matriculacion();
    frmAparato().Fallo_BD_Aparatos();
    EXPECT_FALSE(QFileInfo::exists(Aparatos()));
}

TEST_F(WorkshopSchemaSteps, DropOffReceiptGetsItsDefaultLinesOnlyWhenTheTableIsNew) {
    frmConfResguardo().Actualiza_Resguardos();
    ASSERT_EQ(look::Columns(Ventas(), "Conf_Resguardos"), (QStringList{"Datos", "Resenas", "Resguardos"}));
    // The rowid order stands for the order of insertion, which the fixed row indexes below depend
    // on.
    const QStringList rows = look::Texts(
        Ventas(), "SELECT Datos || '|' || Resenas || '|' || Resguardos FROM Conf_Resguardos ORDER BY rowid");
    // Fatal on purpose, since the checks below index as far as row 25.
    ASSERT_EQ(rows.size(), 26);
    const QString hyphens(39, '-');
    // The last field holds one digit per receipt, in the order workshop, vehicle, customer. The
    // three titles each belong to one receipt (100, 010, 001), while the lines after them appear
    // on all three (111).
    EXPECT_EQ(rows[0], "Resguardo para el taller|(Resguardo para el taller)|100");
    EXPECT_EQ(rows[1], "Resguardo para el vehículo|(Resguardo para adjuntar al vehículo)|010");
    EXPECT_EQ(rows[2], "Resguardo para el cliente|(Resguardo para el cliente)|001");
    EXPECT_EQ(rows[5], "Dirección cliente|Dirección:|111");
    EXPECT_EQ(rows[9], hyphens + "||111");     // empty caption, not Null
    EXPECT_EQ(rows[17], hyphens + "||111");
    EXPECT_EQ(rows[20], "Fecha salida|Fecha salida prevista:|111");
    EXPECT_EQ(rows[25], "Texto pie||111");
    for (int i = 3; i < 26; ++i) EXPECT_TRUE(rows[i].endsWith("|111")) << i;

    // The user's layout survives a later run.
    look::Build(Ventas(), {"UPDATE Conf_Resguardos SET Resenas = 'Gracias', Resguardos = '001' "
                           "WHERE Datos = 'Texto pie'",
                           "DELETE FROM Conf_Resguardos WHERE Datos = 'Kms'"});
    frmConfResguardo().Actualiza_Resguardos();
    // 26 default lines less the deleted 'Kms' line: the second run must not put it back.
    EXPECT_EQ(look::Count(Ventas(), "Conf_Resguardos"), 25);
    // (Filtered here: the columns carry the program's own collation.)
    EXPECT_TRUE(look::Texts(Ventas(), "SELECT Datos || '|' || Resenas || '|' || Resguardos FROM Conf_Resguardos")
                    .contains("Texto pie|Gracias|001"));
    EXPECT_FALSE(frmConfResguardo().IsLoaded());
}

TEST_F(WorkshopSchemaSteps, InsurerAndEMailColumnsReachTheUnbrokenRunAndTenYearsAhead) {
    // With 2030 as the present year, 2030 and 2029 form the run, the missing 2028 ends it before
    // 2027, 2040 is the last year ahead and 2041 lies just beyond.
    const int now = look::ThisYear();
    const QStringList kinds{"Pres", "Alb", "Reps", "Fact", "Peds", "ACompra", "Compras", "Ticket"};
    QStringList create;
    for (const QString& k : kinds) create << QStringLiteral("CREATE TABLE Gral%1 (Numero LONG)").arg(k);
    // now-1 and now form the unbroken run; now-3 lies before its gap.
    for (int year : {now, now - 1, now - 3, now + 10, now + 11}) look::Build(Year(year), create);
    // The seven absent tables must not stop the step from reaching GralFact. The year before this
    // one has no file either, so a gap ends the run backwards but not the search ahead.
    look::Build(Year(now + 2), {"CREATE TABLE GralFact (Numero LONG)"});   // a file missing seven tables

    frmAveria().Actualiza_Aseguradoras();
    frmAveria().Actualiza_Aseguradoras();
    // Runs after the insurer step, which is why EMail comes last in the expected columns.
    frmAveria().Actualiza_EMail_Documentos();

    const QStringList added{"Aseguradora", "Poliza", "RefSiniestro", "FactAseguradora", "EMail"};
    for (int year : {now, now - 1, now + 10})
        for (const QString& k : kinds)
            EXPECT_EQ(look::Columns(Year(year), "Gral" + k), QStringList{"Numero"} + added)
                << year << " " << k.toStdString();
    EXPECT_EQ(look::Columns(Year(now + 2), "GralFact"), QStringList{"Numero"} + added);
    // One year behind the gap and one past the limit: both keep their single original column.
    for (int year : {now - 3, now + 11})
        for (const QString& k : kinds)
            EXPECT_EQ(look::Columns(Year(year), "Gral" + k), QStringList{"Numero"}) << year;
    EXPECT_FALSE(frmAveria().IsLoaded());
}

// The backward run starts at the present year, so without that file last year's is not reached,
// though it exists. The years ahead don't depend on it.
TEST_F(WorkshopSchemaSteps, WithoutThisYearsFileOnlyTheComingYearsAreUpgraded) {
    const int now = look::ThisYear();
    for (int year : {now - 1, now + 1}) look::Build(Year(year), {"CREATE TABLE GralReps (Numero LONG)"});
    frmAveria().Actualiza_EMail_Documentos();
    EXPECT_FALSE(look::HasColumn(Year(now - 1), "GralReps", "EMail"));
    EXPECT_TRUE(look::HasColumn(Year(now + 1), "GralReps", "EMail"));
    EXPECT_FALSE(QFileInfo::exists(Year(now)));
}

TEST_F(WorkshopSchemaSteps, RepairStatesGetTheirNotificationColumns) {
    look::Build(Ventas(), {"CREATE TABLE Estado (nombre VARCHAR(50))",
                           "INSERT INTO Estado (nombre) VALUES ('Terminado')"});
    frmGestEstados().Amplia_Estados();
    frmGestEstados().Amplia_Estados();
    EXPECT_EQ(look::Columns(Ventas(), "Estado"),
              (QStringList{"nombre", "Manda_EMail", "Confirma_EMail", "Asunto_EMail", "Plantilla_EMail", "Manda_SMS",
                           "Confirma_SMS", "Plantilla_SMS"}));
    EXPECT_EQ(look::Texts(Ventas(), "SELECT nombre FROM Estado"), QStringList{"Terminado"});
    // The new columns carry no default: a state that existed before reads as Null, which
    // look::Texts shows as "<null>".
    EXPECT_EQ(look::Texts(Ventas(), "SELECT Manda_EMail FROM Estado"), QStringList{"<null>"});
    EXPECT_FALSE(frmGestEstados().IsLoaded());
}

TEST_F(WorkshopSchemaSteps, RevisionDatabaseIsCreatedWhenMissingAndVehiclesGetTheirColumns) {
    MakeAparatos();
    frmPlantrev().Actualiza_Plantilla_Revisiones();

    const QString revisiones = Data("Revisiones.mdb");
    ASSERT_TRUE(QFileInfo::exists(revisiones));
    const struct {
        const char* table;
        QStringList columns;
    } tables[] = {
        {"Plantillas", {"ID", "Nombre"}},
        {"Det_Plantillas", {"ID", "Descripcion", "Kms"}},
        {"Personalizacion", {"ID", "Matricula", "ID_Plantilla"}},
        {"Det_Personalizacion", {"ID", "Descripcion", "Kms"}},
        {"Revisiones", {"ID", "Matricula", "Fecha", "Kms", "TRevision"}},
        {"Det_Revisiones", {"ID", "Descripcion", "Valor"}},
    };
    for (const auto& t : tables) EXPECT_EQ(look::Columns(revisiones, t.table), t.columns) << t.table;
    // The same call also extends the vehicle file, appending five columns after the original
    // three.
    EXPECT_EQ(look::Columns(Aparatos(), "Aparatos"),
              (QStringList{"NSerie", "Cliente", "Tipo", "TRevision", "FITV", "F_Puntero", "F_Prox_Rev",
                           "Kms_Prox_Rev"}));

    // A second run leaves both files as they are, rows included.
    look::Build(revisiones, {"INSERT INTO Plantillas (ID, Nombre) VALUES (1, 'Básica')"});
    // Taken after the row is inserted and before the second run, so that only the step itself
    // could alter the digests.
    const QByteArray before = Hash(revisiones), vehiclesBefore = Hash(Aparatos());
    frmPlantrev().Actualiza_Plantilla_Revisiones();
    EXPECT_EQ(Hash(revisiones), before);
    EXPECT_EQ(Hash(Aparatos()), vehiclesBefore);
    EXPECT_FALSE(frmPlantrev().IsLoaded());
}

// The file's presence alone decides: with one of the six tables in it, the step adds none of the
// other five.
TEST_F(WorkshopSchemaSteps, AnExistingRevisionDatabaseIsNotRepairedAndNoVehicleFileIsMade) {
    const QString revisiones = Data("Revisiones.mdb");
    look::Build(revisiones, {"CREATE TABLE Plantillas (ID LONG, Nombre VARCHAR(100))"});
    frmPlantrev().Actualiza_Plantilla_Revisiones();
    EXPECT_EQ(look::Tables(revisiones), QStringList{"Plantillas"});
    EXPECT_FALSE(QFileInfo::exists(Aparatos()));
}

TEST_F(WorkshopSchemaSteps, AppointmentTableReachesTheRunAndTwentyYearsAhead) {
    const int now = look::ThisYear();
    // The files exist but hold no tables. The years now + 20 and now + 21 stand on either side of
    // the limit ahead.
    for (int year : {now, now - 1, now - 3, now + 20, now + 21}) look::Build(Year(year), {});
    // A file made with the current layout, holding an appointment.
    const QString full =
        "CREATE TABLE Cita (ID LONG, NSerie VARCHAR(50), Tipo VARCHAR(50), Marca VARCHAR(50), Modelo VARCHAR(50), "
        "Chasis VARCHAR(50), Color VARCHAR(20), Motivo MEMO, Reparacion MEMO, Nombre VARCHAR(150), CIF VARCHAR(50), "
        "Direccion VARCHAR(150), Poblacion VARCHAR(50), Provincia VARCHAR(50), CPostal VARCHAR(10), "
        "Telefono VARCHAR(50), EMail VARCHAR(50), Tecnico VARCHAR(100), Nota MEMO, Fecha VARCHAR(8), "
        "Hora VARCHAR(4), Duracion LONG)";
    look::Build(Year(now - 1), {full, "INSERT INTO Cita (ID, Nombre, Fecha, Hora) VALUES (1, 'Ana', '20240105', '0930')"});
    // Read back before any step runs, as the layout this file must still have at the end.
    const QStringList fullColumns = look::Columns(Year(now - 1), "Cita");

    frmAgenda().Actualiza_Agenda();
    // A table created by the step has 20 columns, without the Reparacion and Nota of the full
    // layout above.
    const QStringList created{"ID", "NSerie", "Tipo", "Marca", "Modelo", "Chasis", "Color", "Motivo", "Nombre",
                              "CIF", "Direccion", "Poblacion", "Provincia", "CPostal", "Telefono", "EMail",
                              "Tecnico", "Fecha", "Hora", "Duracion"};
    for (int year : {now, now + 20}) EXPECT_EQ(look::Columns(Year(year), "Cita"), created) << year;
    for (int year : {now - 3, now + 21}) EXPECT_FALSE(look::HasTable(Year(year), "Cita")) << year;

    // Works on the tables made by the previous step, so it must follow it. It appends Nota once,
    // and leaves alone the table that already has it.
    frmAgenda().Subsana_Actualizacion_Agenda();
    frmAgenda().Subsana_Actualizacion_Agenda();
    for (int year : {now, now + 20}) EXPECT_EQ(look::Columns(Year(year), "Cita"), created + QStringList{"Nota"});
    EXPECT_EQ(look::Columns(Year(now - 1), "Cita"), fullColumns);
    // Name, date and time joined without separators: 'Ana', '20240105' and '0930'.
    EXPECT_EQ(look::Texts(Year(now - 1), "SELECT Nombre || Fecha || Hora FROM Cita"), QStringList{"Ana202401050930"});
    EXPECT_FALSE(frmAgenda().IsLoaded());
}

TEST_F(WorkshopSchemaSteps, AppointmentStepsLetPendingEventsRun) {
    look::Build(Year(look::ThisYear()), {});
    bool ran = false;
    // A zero-delay timer fires only when events are processed. The test body never does that
    // itself, so the flag can only be set from within the step.
    QTimer::singleShot(0, [&ran] { ran = true; });
    frmAgenda().Actualiza_Agenda();
    EXPECT_TRUE(ran);
}

}  // namespace
