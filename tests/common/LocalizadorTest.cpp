// The search conditions every locator builds: typed text stays a value, the
// order is one of the allowed columns, and the grid fills striped with its
// first row chosen.
#include "support/TestEnv.h"

#include "common/Basico.h"
#include "common/Localizador.h"
#include "platform/db/Database.h"
#include "platform/ui/Grid.h"

namespace {

using LocalizadorTest = TestEnv;

// A locator with two boxes over a small client file.
class LocPrueba : public Localizador {
public:
    LocPrueba() : Localizador(QStringLiteral("frmLocPrueba"), false) {}
    QString nombre, dni, orden = QStringLiteral("Nombre");
    int busquedas = 0;
    // The typed texts travel apart from the statement, through Valores(). A column name cannot be
    // bound as a value, so the order goes into the text itself and has to pass Orden_Valido first.
    // An empty box sets no limit: the cases with both boxes empty list all three clients.
    void Localizar() override {
        ++busquedas;
        Condiciones_Busqueda w;
        w.Contiene(QStringLiteral("Nombre"), nombre);
        w.Igual(QStringLiteral("DNI"), dni);
        Llena(QStringLiteral("Select Nombre, DNI From Clientes") + w.Where() + QStringLiteral(" Order by [%1]")
                  .arg(Condiciones_Busqueda::Orden_Valido(orden, {QStringLiteral("Nombre"), QStringLiteral("DNI")})),
              w.Valores(), 2);
    }
    // Asks for the widget first, so that the window is built before its grid is handed out.
    ui::Grid* G() { Widget(); return grid_; }
protected:
    void Build(QWidget* top) override {
        Empieza(top, QStringLiteral("Prueba"));
        Crea_Grid(0, 0, 4000, 3000);
        // Column 0 has no heading; the names stand in column 1, which the tests read.
        Columnas({300, 2000, 1500}, {QString(), QStringLiteral("Nombre"), QStringLiteral("DNI")});
        // Selects columns 1 to 2, checked below as Col and ColSel.
        Seleccion(1, 2);
    }
};

TEST_F(LocalizadorTest, TypedTextIsAValueAndTheOrderOneOfTheColumns) {
    db::Database base = db::Database::Create(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(base.IsOpen());
    ASSERT_TRUE(base.Execute("CREATE TABLE Clientes (Nombre VARCHAR(50), DNI VARCHAR(20))"));
    ASSERT_TRUE(base.Execute("INSERT INTO Clientes VALUES ('Talleres Sur', 'B1')"));
    ASSERT_TRUE(base.Execute("INSERT INTO Clientes VALUES ('Ana Gil', 'A2')"));
    ASSERT_TRUE(base.Execute("INSERT INTO Clientes VALUES ('Ana Sol', 'C3')"));
    // Llena receives only a statement and its values, no open database, so the test lets go of its
    // own before searching.
    base.Close();

    LocPrueba loc;
    struct Caso { QString nombre, dni, orden; QStringList nombres; };
    // The rows go in unsorted, so each order shows: by DNI, A2, B1, C3 give Ana Gil, Talleres Sur,
    // Ana Sol.
    const QList<Caso> casos = {
        {"", "", "Nombre", {"Ana Gil", "Ana Sol", "Talleres Sur"}},
        {"Ana", "", "Nombre", {"Ana Gil", "Ana Sol"}},
        {"", "A2", "Nombre", {"Ana Gil"}},
        {"", "", "DNI", {"Ana Gil", "Talleres Sur", "Ana Sol"}},
        // Hostile text finds nothing and changes nothing; a foreign order
        // sorts by the first allowed column.
        {"x' Or '1'='1", "", "Nombre", {}},
        {"", "' Or ''='", "Nombre", {}},
        {"", "", "Nombre]; DROP TABLE Clientes; --", {"Ana Gil", "Ana Sol", "Talleres Sur"}},
    };
    for (const Caso& c : casos) {
        loc.nombre = c.nombre;
        loc.dni = c.dni;
        loc.orden = c.orden;
        loc.Localizar();
        ui::Grid* g = loc.G();
        QStringList nombres;
        // Row 0 holds the headings, so the clients start at row 1.
        for (int r = 1; r < g->Rows(); ++r) nombres << g->TextMatrix(r, 1);
        EXPECT_EQ(nombres, c.nombres) << c.nombre.toStdString() << " / " << c.orden.toStdString();
        // A search that finds nothing leaves no client row, and so no selection to check.
        if (g->Rows() > 1) {
            EXPECT_EQ(g->Row(), 1) << "the first row is chosen";
            EXPECT_EQ(g->Col(), 1);
            EXPECT_EQ(g->ColSel(), 2);
        }
    }
    loc.Close();
}

TEST_F(LocalizadorTest, AFailedSearchKeepsTheListOnScreen) {
    db::Database base = db::Database::Create(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(base.Execute("CREATE TABLE Clientes (Nombre VARCHAR(50), DNI VARCHAR(20))"));
    ASSERT_TRUE(base.Execute("INSERT INTO Clientes VALUES ('Ana Gil', 'A2')"));
    base.Close();

    LocPrueba loc;
    loc.Localizar();
    // The heading and one client: the state that the failed search must leave alone.
    ASSERT_EQ(loc.G()->Rows(), 2);

    // The table gone: the list on screen stays as it was.
    base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    // Without its table the same Select fails, which differs from a search that finds nothing and
    // empties the list.
    ASSERT_TRUE(base.Execute("DROP TABLE Clientes"));
    base.Close();
    loc.Localizar();
    EXPECT_EQ(loc.G()->Rows(), 2);
    EXPECT_EQ(loc.G()->TextMatrix(1, 1), "Ana Gil");
    loc.Close();
}

}  // namespace
