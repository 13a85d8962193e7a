// Schema steps of the document windows: the order of lines and the series
// of due dates and collections in the yearly databases.
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "documents/frmUniversal.h"
#include "documents/frmVencimientos.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"

#include <QFile>

namespace {

const QStringList kLineTables{"DetCompras",  "DetFact",  "DetPres",  "DetReps",  "DetAlb",  "DetTicket",
                              "DetACompra",  "DetPeds",  "ObraCompras", "ObraFact", "ObraPres", "ObraReps",
                              "ObraAlb",     "ObraTicket", "ObraACompra", "ObraPeds"};

class DocumentSchemaSteps : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
    }
    QString Year(int year) const { return Basico::Ruta_Fichero(yearly::FileName(year)); }
    // A yearly file whose line tables lack the order column; one line in
    // each of two tables.
    void LineFile(int year, const QStringList& skip = {}) {
        QStringList create;
        for (const QString& t : kLineTables)
            if (!skip.contains(t)) create << QStringLiteral("CREATE TABLE %1 (Numero LONG)").arg(t);
        create << "INSERT INTO DetFact (Numero) VALUES (1)" << "INSERT INTO ObraReps (Numero) VALUES (2)";
        look::Build(Year(year), create);
    }
};

TEST_F(DocumentSchemaSteps, LineOrderIsTrueWithoutYearlyFiles) {
    EXPECT_TRUE(frmUniversal().Actualiza_Ordenes_Lineas());
    EXPECT_FALSE(frmUniversal().IsLoaded());
}

TEST_F(DocumentSchemaSteps, LineOrderNumbersStoredLinesOnceAndThenReportsTheColumnsThere) {
    const int now = look::ThisYear();
    for (int year : {now - 100, now, now + 100, now + 101}) LineFile(year);

    EXPECT_TRUE(frmUniversal().Actualiza_Ordenes_Lineas());
    for (int year : {now - 100, now, now + 100}) {
        for (const QString& t : kLineTables) EXPECT_TRUE(look::HasColumn(Year(year), t, "iOrden")) << year;
        EXPECT_EQ(look::Texts(Year(year), "SELECT iOrden FROM DetFact"), QStringList{"1"});
        EXPECT_EQ(look::Texts(Year(year), "SELECT iOrden FROM ObraReps"), QStringList{"1"});
    }
    for (const QString& t : kLineTables) EXPECT_FALSE(look::HasColumn(Year(now + 101), t, "iOrden"));

    // The columns are there now: the files count as done, nothing is
    // written and the orders saved since are kept.
    look::Build(Year(now), {"UPDATE DetFact SET iOrden = 4"});
    EXPECT_TRUE(frmUniversal().Actualiza_Ordenes_Lineas());
    EXPECT_EQ(look::Texts(Year(now), "SELECT iOrden FROM DetFact"), QStringList{"4"});
}

TEST_F(DocumentSchemaSteps, AFileMissingALineTableGetsTheColumnsAndOrdersOnTheOthers) {
    const int now = look::ThisYear();
    LineFile(now, {"DetPeds"});
    LineFile(now - 1);
    // A table the file lacks has nothing to order: the file counts as done.
    EXPECT_TRUE(frmUniversal().Actualiza_Ordenes_Lineas());
    EXPECT_TRUE(look::HasColumn(Year(now), "DetFact", "iOrden"));
    EXPECT_TRUE(look::HasColumn(Year(now), "ObraPeds", "iOrden"));
    EXPECT_FALSE(look::HasTable(Year(now), "DetPeds"));
    EXPECT_EQ(look::Texts(Year(now), "SELECT iOrden FROM DetFact"), QStringList{"1"});
    // The complete file of the other year is numbered all the same.
    EXPECT_EQ(look::Texts(Year(now - 1), "SELECT iOrden FROM DetFact"), QStringList{"1"});
}

TEST_F(DocumentSchemaSteps, AYearlyFileThatDoesNotOpenMakesLineOrderFalse) {
    const int now = look::ThisYear();
    QFile junk(Year(now));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_FALSE(frmUniversal().Actualiza_Ordenes_Lineas());
}

TEST_F(DocumentSchemaSteps, SeriesGoesToBothScheduleTablesAndFillsOnlyWhereItIsNew) {
    const int now = look::ThisYear();
    const QStringList create{"CREATE TABLE Vencimientos (ID LONG, Corrector INT, Fecha VARCHAR(8), Importe SINGLE)",
                             "CREATE TABLE Cobros (ID LONG, Corrector INT, Fecha VARCHAR(8), Banco VARCHAR(50), "
                             "Importe SINGLE)",
                             "INSERT INTO Vencimientos (ID, Importe) VALUES (1, 10)",
                             "INSERT INTO Cobros (ID, Importe) VALUES (1, 10)"};
    for (int year : {now - 1, now, now + 10, now + 11}) look::Build(Year(year), create);
    // A very old file (the walk starts at year 0) whose due dates carry a series already.
    look::Build(Year(1995), create);
    look::Build(Year(1995), {"ALTER TABLE Vencimientos ADD COLUMN Serie VARCHAR(30)",
                             "UPDATE Vencimientos SET Serie = 'B'"});

    frmVencimientos().Actualiza_Serie();
    frmVencimientos().Actualiza_Serie();

    for (int year : {now - 1, now, now + 10})
        for (const char* t : {"Vencimientos", "Cobros"})
            EXPECT_EQ(look::Texts(Year(year), QStringLiteral("SELECT Serie FROM %1").arg(t)), QStringList{""})
                << year << " " << t;
    EXPECT_EQ(look::Texts(Year(1995), "SELECT Serie FROM Vencimientos"), QStringList{"B"});
    EXPECT_EQ(look::Texts(Year(1995), "SELECT Serie FROM Cobros"), QStringList{""});
    for (const char* t : {"Vencimientos", "Cobros"}) EXPECT_FALSE(look::HasColumn(Year(now + 11), t, "Serie"));
    EXPECT_FALSE(frmVencimientos().IsLoaded());
}

}  // namespace
