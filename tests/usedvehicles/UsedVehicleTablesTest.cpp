// Schema step of the used-vehicle record: its table, extras and name lists.
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"
#include "usedvehicles/frmVehiculos.h"

namespace {

// The order counts here, because the tests compare whole lists: a column that is present but out
// of place fails too. The first three names are the ones the partial-table test creates itself, so
// it takes the rest with mid(3).
const QStringList kVehicleColumns{
    "ID",         "Referencia",  "Matricula",  "Chasis",        "Marca",        "Modelo",      "Tipo",
    "Estado",     "Carroceria",  "Cilindrada", "Potencia",      "Combustible",  "Ano",         "Color",
    "Kms",        "Precio",      "Proveedor",  "BaseC",         "PorcIvaC",     "IvaC",        "TotalC",
    "FechaC",     "Inspeccion",  "Ficha",      "PCFirmado",     "ImpCirc",      "Transferencia", "Informe",
    "Documentacion", "Observaciones", "Responsable", "Cliente", "RealizaT",     "ImporteDoc",  "FPagoT",
    "FGestoria",  "FEntregaPrev", "FEntregaDef", "Expediente",  "Factura",      "Contrato",    "BaseV",
    "PorcIvaV",   "IvaV",        "TotalV",     "Vendedor",      "Vendido"};

class UsedVehicleTables : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // half-prepared Ventas.mdb.
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
    }
    QString Ventas() const { return Basico::Ruta_Fichero("Ventas.mdb"); }
};

TEST_F(UsedVehicleTables, CreatesTheVehicleTableExtrasAndNameLists) {
    // The repair-order states exist already, with their wider name.
    look::Build(Ventas(), {"CREATE TABLE Estado (nombre VARCHAR(50))", "INSERT INTO Estado (nombre) VALUES ('Listo')"});
    frmVehiculos().Crea_Tabla_Vehiculos();
    // The second call must leave everything as the first did: no column twice and no row lost.
    frmVehiculos().Crea_Tabla_Vehiculos();

    EXPECT_EQ(look::Columns(Ventas(), "Vehiculos"), kVehicleColumns);
    EXPECT_EQ(look::Columns(Ventas(), "Extras_Pred"), QStringList{"nombre"});
    EXPECT_EQ(look::Columns(Ventas(), "Extras"), (QStringList{"ID", "nombre"}));
    for (const char* list : {"Tipo", "Carroceria", "Cilindrada", "Potencia", "Combustible"})
        EXPECT_EQ(look::Columns(Ventas(), list), QStringList{"nombre"}) << list;
    EXPECT_EQ(look::Texts(Ventas(), "SELECT nombre FROM Estado"), QStringList{"Listo"});
    // sqlite_master keeps the text of the CREATE statement, so finding 50 in it shows that the
    // wider table made above was neither dropped nor rebuilt.
    EXPECT_TRUE(look::Value(Ventas(), "SELECT sql FROM sqlite_master WHERE name='Estado'")
                    .toString()
                    .contains("50"));
    // Creating the tables must not load the form as a side effect.
    EXPECT_FALSE(frmVehiculos().IsLoaded());
}

TEST_F(UsedVehicleTables, APartialVehicleTableGetsOnlyTheMissingColumnsAndKeepsItsRows) {
    look::Build(Ventas(), {"CREATE TABLE Vehiculos (ID LONG, Referencia VARCHAR(30), Matricula VARCHAR(30), "
                           "Ruta VARCHAR(100))",
                           "INSERT INTO Vehiculos (ID, Referencia, Matricula, Ruta) VALUES (1, 'V1', '1234ABC', 'a.jpg')"});
    frmVehiculos().Crea_Tabla_Vehiculos();
    // Ruta is not in kVehicleColumns and must survive in its place. The missing columns can only
    // follow it, from the fourth name, Chasis, onwards.
    QStringList expected{"ID", "Referencia", "Matricula", "Ruta"};
    expected << kVehicleColumns.mid(3);
    EXPECT_EQ(look::Columns(Ventas(), "Vehiculos"), expected);
    // In SQL a NULL operand makes the whole || result NULL, so this one text proves that all three
    // old values survived.
    EXPECT_EQ(look::Texts(Ventas(), "SELECT Referencia || Matricula || Ruta FROM Vehiculos"),
              QStringList{"V11234ABCa.jpg"});
    // Without the repair-order states the list is made here.
    EXPECT_EQ(look::Columns(Ventas(), "Estado"), QStringList{"nombre"});
}

}  // namespace
