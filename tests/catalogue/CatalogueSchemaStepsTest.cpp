// Schema steps of the article windows.
#include "catalogue/frmArts.h"
#include "catalogue/frmOtrosProv.h"
#include "catalogue/frmSubFam.h"
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"

namespace {

// Runs the schema steps that the article forms offer and looks at the database files afterwards.
// The pattern is to run a step, check the tables or columns it adds, and run it again to see that
// stored rows survive. The steps are called on the form objects without opening a window, which
// the tests confirm at their end. Ventas.mdb is prepared beforehand because the steps extend it.
class CatalogueSchemaSteps : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
    }
    QString Ventas() const { return Basico::Ruta_Fichero("Ventas.mdb"); }
    QString Year(int year) const { return Basico::Ruta_Fichero(yearly::FileName(year)); }
};

TEST_F(CatalogueSchemaSteps, SubfamiliesTableAndArticleColumnKeepTheirDataOnASecondRun) {
    frmSubFam().Actualiza_Subfamilias();
    ASSERT_EQ(look::Columns(Ventas(), "SubFamilias"), (QStringList{"Familia", "Subfamilia"}));
    ASSERT_TRUE(look::HasColumn(Ventas(), "Arts", "Subfamilia"));

    look::Build(Ventas(), {"INSERT INTO SubFamilias (Familia, Subfamilia) VALUES ('Frenos', 'Pastillas')",
                           "INSERT INTO Arts (CInt, CBarras, Subfamilia) VALUES (1, 'A1', 'Pastillas')"});
    // The second run meets a table and a column that already hold data. Creating either of them
    // afresh would lose the rows read back below.
    frmSubFam().Actualiza_Subfamilias();
    EXPECT_EQ(look::Texts(Ventas(), "SELECT Familia || '/' || Subfamilia FROM SubFamilias"),
              QStringList{"Frenos/Pastillas"});
    EXPECT_EQ(look::Texts(Ventas(), "SELECT Subfamilia FROM Arts"), QStringList{"Pastillas"});
    EXPECT_FALSE(frmSubFam().IsLoaded());
}

TEST_F(CatalogueSchemaSteps, OtherSuppliersTableIsCreatedOnceAndKeepsItsRows) {
    frmOtrosProv().Actualiza_Otros_Proveedores();
    ASSERT_EQ(look::Columns(Ventas(), "OtrosPC"), (QStringList{"ID", "Proveedor", "Base", "BaseImp"}));
    look::Build(Ventas(), {"INSERT INTO OtrosPC (ID, Proveedor, Base, BaseImp) VALUES (3, 'Sur', 10.5, 12.71)"});
    // One row with its Base of 10.5 intact shows that the second run neither emptied the table nor
    // added to it.
    frmOtrosProv().Actualiza_Otros_Proveedores();
    EXPECT_EQ(look::Count(Ventas(), "OtrosPC"), 1);
    EXPECT_DOUBLE_EQ(look::Value(Ventas(), "SELECT Base FROM OtrosPC").toDouble(), 10.5);
    EXPECT_FALSE(frmOtrosProv().IsLoaded());
}

// The step covers this year and the hundred before it, both ends included. The files at now - 100
// and now - 101 stand on either side of that limit, and now + 1 lies beyond the other end.
TEST_F(CatalogueSchemaSteps, SerialNumberReachesTheYearlyFilesOfTheLastHundredYearsOnly) {
    const int now = look::ThisYear();
    const QStringList lineTables{"DetPres", "DetAlb", "DetReps", "DetFact", "DetPeds",
                                 "DetACompra", "DetCompras", "DetTicket"};
    QStringList create;
    for (const QString& t : lineTables) create << QStringLiteral("CREATE TABLE %1 (Numero LONG)").arg(t);
    // This year and three years back, with the years between missing; one
    // file ahead and one too old, which the walk back never reaches.
    for (int year : {now, now - 3, now + 1, now - 101}) look::Build(Year(year), create);
    // An old file without ticket or purchase-order tables.
    look::Build(Year(now - 100), {"CREATE TABLE DetFact (Numero LONG)"});
    look::Build(Year(now), {"INSERT INTO DetFact (Numero) VALUES (5)"});

    frmArts().Actualiza_NSerie();
    frmArts().Actualiza_NSerie();   // a second run changes nothing

    EXPECT_TRUE(look::HasColumn(Ventas(), "Arts", "Especifica"));
    // The file three years back is reached although the two years between have none, so a gap must
    // not end the walk.
    for (int year : {now, now - 3})
        for (const QString& t : lineTables)
            EXPECT_TRUE(look::HasColumn(Year(year), t, "NSerie")) << year << " " << t.toStdString();
    // This file has DetFact alone, so the step must pass over the absent tables and still add the
    // column here.
    EXPECT_TRUE(look::HasColumn(Year(now - 100), "DetFact", "NSerie"));
    for (int year : {now + 1, now - 101})
        for (const QString& t : lineTables)
            EXPECT_FALSE(look::HasColumn(Year(year), t, "NSerie")) << year << " " << t.toStdString();
    EXPECT_EQ(look::Texts(Year(now), "SELECT Numero FROM DetFact"), QStringList{"5"});
    // Missing years stay missing.
    EXPECT_FALSE(QFileInfo::exists(Year(now - 1)));
    EXPECT_FALSE(frmArts().IsLoaded());
}

}  // namespace
