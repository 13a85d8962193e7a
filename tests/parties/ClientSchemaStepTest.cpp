// Schema step of the client record: client types and the party to invoice.
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "parties/frmClientes.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"

namespace {

// Prepares Ventas.mdb only; a test that needs yearly files builds them itself through Year(),
// before it runs the step.
class ClientSchemaStep : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
    }
    QString Ventas() const { return Basico::Ruta_Fichero("Ventas.mdb"); }
    QString Year(int year) const { return Basico::Ruta_Fichero(yearly::FileName(year)); }
    // The eight header tables that have to gain the FacturarA column in each yearly file.
    const QStringList headers{"GralCompras", "GralFact", "GralPres", "GralReps",
                              "GralAlb", "GralTicket", "GralACompra", "GralPeds"};
};

TEST_F(ClientSchemaStep, SeedsTheInsurerTypeOnlyWhenItCreatesTheTable) {
    // A client is stored before the step runs, so the test also shows that adding the columns
    // keeps existing rows.
    look::Build(Ventas(), {"INSERT INTO Clientes (Codigo, Nombre) VALUES ('001', 'Ana')"});
    frmClientes().Actualiza_Tipos_Clientes_Y_FacturarA();
    EXPECT_EQ(look::Texts(Ventas(), "SELECT Nombre FROM Tipos_Clientes"), QStringList{"Aseguradora"});
    EXPECT_TRUE(look::HasColumn(Ventas(), "Clientes", "TCliente"));
    EXPECT_TRUE(look::HasColumn(Ventas(), "Clientes", "FacturarA"));
    EXPECT_EQ(look::Texts(Ventas(), "SELECT Nombre FROM Clientes"), QStringList{"Ana"});

    // A second run adds no second seed; a list the user emptied stays empty.
    frmClientes().Actualiza_Tipos_Clientes_Y_FacturarA();
    EXPECT_EQ(look::Count(Ventas(), "Tipos_Clientes"), 1);
    // Deleting the rows leaves the table in place. The seed depends on creating the table, not on
    // finding it empty.
    look::Build(Ventas(), {"DELETE FROM Tipos_Clientes"});
    frmClientes().Actualiza_Tipos_Clientes_Y_FacturarA();
    EXPECT_EQ(look::Count(Ventas(), "Tipos_Clientes"), 0);
    EXPECT_FALSE(frmClientes().IsLoaded());
}

TEST_F(ClientSchemaStep, PartyToInvoiceReachesTheHeadersOfExistingYearsInRange) {
    const int now = look::ThisYear();
    QStringList create;
    for (const QString& t : headers) create << QStringLiteral("CREATE TABLE %1 (Numero LONG)").arg(t);
    // The four files get the same tables, so the year is the only difference. The upper limit lies
    // between now + 10 and now + 11: if this year were 2030, 2040 would get the column and 2041
    // would not.
    for (int year : {now + 10, now, now - 5, now + 11}) look::Build(Year(year), create);
    // An old file with only some of the header tables.
    look::Build(Year(now - 20), {"CREATE TABLE GralFact (Numero LONG)", "CREATE TABLE GralAlb (Numero LONG)"});

    frmClientes().Actualiza_Tipos_Clientes_Y_FacturarA();
    // The second run meets files that already have the column and must leave them usable.
    frmClientes().Actualiza_Tipos_Clientes_Y_FacturarA();

    for (int year : {now + 10, now, now - 5})
        for (const QString& t : headers)
            EXPECT_TRUE(look::HasColumn(Year(year), t, "FacturarA")) << year << " " << t.toStdString();
    EXPECT_TRUE(look::HasColumn(Year(now - 20), "GralFact", "FacturarA"));
    EXPECT_TRUE(look::HasColumn(Year(now - 20), "GralAlb", "FacturarA"));
    // Missing header tables are passed over, not created, and do not stop the tables that exist
    // from getting the column.
    EXPECT_FALSE(look::HasTable(Year(now - 20), "GralPres"));
    for (const QString& t : headers) EXPECT_FALSE(look::HasColumn(Year(now + 11), t, "FacturarA"));
}

}  // namespace
