// The technician locator: the search and its order, opening a technician,
// the picker missions, deletion and the filter lines of the printout.
#include "ArranqueFixture.h"

#include "common/Basico_Informes.h"
#include "common/Basico_Sesion.h"
#include "platform/ui/Dialogs.h"
#include "parties/frmSelImpClis.h"
#include "platform/ui/Grid.h"
#include "shell/frmLocVendedores.h"
#include "shell/frmVendedores.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

using namespace ui;

namespace {

// Seeds three technicians and drives the one shared locator window over them. A test opens it with
// Entrar, giving an order and a mission (0 from the menus, 1 to 4 as a picker), fills the filter
// boxes, searches with Localizar or Busca_Tecnicos and reads the result back from the grid. The
// boxes keep their text from one search to the next, so Limpia comes before a search that must
// start afresh. Answers to questions are queued in Dialogs before the call that asks them.
class LocTecnicos : public Arranque {
protected:
    void SetUp() override {
        Arranque::SetUp();
        // The provinces run against the names: Avila, Burgos, Zamora gives Pedro, Luis, Ana, the
        // reverse of the order by name, so the two sorts cannot be confused.
        const char* const filas[][6] = {
            {"001", "Luis Pérez", "Calle Sol 1", "Burgos", "Burgos", "947000001"},
            {"002", "Ana O'Neil", "Calle Luna 2", "Aranda", "Zamora", "947000002"},
            {"003", "Pedro Ruiz", "Avenida 3", "Toro", "Avila", "600000003"},
        };
        // Each row gets the same mobile, 699, so a search for it must find all three, while each
        // first phone belongs to one technician.
        for (const auto& f : filas)
            Ejecuta("INSERT INTO Vendedores (Codigo, Nombre, Calle, Población, Provincia, Tfno1, Movil) "
                    "VALUES (?, ?, ?, ?, ?, ?, '699')",
                    {f[0], f[1], f[2], f[3], f[4], f[5]});
    }
    // The profile is a global that some tests restrict, so it is emptied here even when a test
    // stops halfway; the windows are closed before the base fixture is taken down.
    void TearDown() override {
        if (frmLocVendedores().IsLoaded()) frmLocVendedores().Close();
        if (frmVendedores().IsLoaded()) frmVendedores().Close();
        Basico::Perfil_Actual.clear();
        Arranque::TearDown();
    }
    static FrmLocVendedores& L() { return frmLocVendedores(); }
    // Row 0 is skipped and column 2 holds the name. With Rows() at 1 the list is empty; a blank
    // row would count as one empty name.
    static QStringList Nombres() {
        QStringList out;
        for (int r = 1; r < L().Grid()->Rows(); ++r) out << L().Grid()->TextMatrix(r, 2);
        return out;
    }
    // The combos lose only their typed text, since clear() on a QComboBox would also drop its
    // list. Orden is left as it was and no search is run.
    static void Limpia() {
        L().Nombre()->setEditText("");
        L().Calle()->clear();
        L().Poblacion()->setEditText("");
        L().Provincia()->setEditText("");
        L().Telefono()->clear();
        L().Cif()->clear();
    }
};

TEST_F(LocTecnicos, TheSearchFiltersAndSortsAsAsked) {
    // No search is called before the grid is read: Entrar has to run the first one itself.
    L().Entrar("Nombre", 0);
    EXPECT_EQ(Nombres(), (QStringList{"Ana O'Neil", "Luis Pérez", "Pedro Ruiz"}));
    EXPECT_EQ(L().Grid()->TextMatrix(1, 1), "002");
    EXPECT_EQ(L().Grid()->ColWidth(1), 0);   // the code is never shown
    EXPECT_EQ(L().Nombre()->count(), 3);
    EXPECT_EQ(L().Provincia()->count(), 3);

    struct Case { const char* orden; std::function<void()> filtro; QStringList nombres; const char* what; };
    // "ui" is found inside both Luis and Ruiz, so names match by part. Phones match whole: 947
    // finds nothing although two numbers begin with it. An order that is not recognised is
    // expected to fall back to the order by name.
    const Case cases[] = {
        {"Provincia", [] {}, {"Pedro Ruiz", "Luis Pérez", "Ana O'Neil"}, "sorted by a column not shown"},
        {"Población", [] {}, {"Ana O'Neil", "Luis Pérez", "Pedro Ruiz"}, "sorted by town"},
        {"Nombre", [] { L().Nombre()->setEditText("ui"); }, {"Luis Pérez", "Pedro Ruiz"}, "part of a name"},
        {"Nombre", [] { L().Nombre()->setEditText("O'N"); }, {"Ana O'Neil"}, "a quote is searched as typed"},
        {"Nombre", [] { L().Calle()->setText("Luna"); }, {"Ana O'Neil"}, "street"},
        {"Nombre", [] { L().Telefono()->setText("947000001"); }, {"Luis Pérez"}, "a whole phone"},
        {"Nombre", [] { L().Telefono()->setText("699"); }, {"Ana O'Neil", "Luis Pérez", "Pedro Ruiz"}, "the mobile"},
        {"Nombre", [] { L().Telefono()->setText("947"); }, {}, "part of a phone finds nothing"},
        {"Nombre; Drop Table Vendedores", [] {}, {"Ana O'Neil", "Luis Pérez", "Pedro Ruiz"}, "an unknown order"},
    };
    // The boxes are emptied first, so each case searches with its own filter alone; order and
    // filter must both be set before Localizar.
    for (const Case& c : cases) {
        Limpia();
        L().Orden = c.orden;
        c.filtro();
        L().Localizar();
        EXPECT_EQ(Nombres(), c.nombres) << c.what;
    }
    // The three rows must still be there after the order text that carried a Drop Table.
    EXPECT_EQ(Valor("SELECT Count(*) FROM Vendedores").toInt(), 3);
}

TEST_F(LocTecnicos, FromTheMenusConsultingOpensTheRecordInChangeMode) {
    L().Entrar("Nombre", 0);
    // isHidden looks at the button's own state, so it does not depend on whether the window is on
    // screen.
    EXPECT_TRUE(L().Ctl<QPushButton>("Command4")->isHidden());
    EXPECT_FALSE(L().Ctl<QPushButton>("Command3")->isHidden());
    // By name, row 1 is Ana, row 2 Luis and row 3 Pedro.
    L().Grid()->SetRow(2);
    L().Ctl<QPushButton>("Command3")->click();
    ASSERT_TRUE(frmVendedores().IsLoaded());
    EXPECT_TRUE(frmVendedores().Modo_Modificar());
    EXPECT_EQ(frmVendedores().Texto(2), "Luis Pérez");
    EXPECT_TRUE(L().IsLoaded());   // the locator stays open

    // Without administration the record is not opened.
    frmVendedores().Close();
    // The eighth digit is 0, as in the other restricted profile of these tests, 1111111011.
    Basico::Perfil_Actual = "1111111000";
    L().Consulta_Tecnico();
    EXPECT_FALSE(frmVendedores().IsLoaded());
    EXPECT_TRUE(Dialogs::LastPrompt().contains("no tiene permiso"));
}

TEST_F(LocTecnicos, AsAPickerTheNameGoesToTheCallersFieldAndTheLocatorCloses) {
    struct Case { int mision; const char* ventana; const char* combo; };
    const Case cases[] = {{1, "frmVehiculos", "cmbVendedor"}, {2, "frmVehiculos", "cmbResponsable"},
                          {3, "frmAgenda", "cmbTecnico"}, {4, "frmCitas", "cmbTecnico"}};
    // A bare widget with only the object names of the real window and combo is enough to receive
    // the name. It is destroyed at the end of each pass, so mission 2 does not meet the
    // frmVehiculos left by mission 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mision);
        auto ventana = std::make_unique<QWidget>();
        ventana->setObjectName(c.ventana);
        auto* combo = new QComboBox(ventana.get());
        combo->setObjectName(c.combo);
        // The combo has no items, so only an editable one can take a name as its text.
        combo->setEditable(true);
        L().Entrar("Nombre", c.mision);
        EXPECT_TRUE(L().Ctl<QPushButton>("Command3")->isHidden());
        L().Grid()->SetRow(3);
        L().Ctl<QPushButton>("Command4")->click();
        EXPECT_EQ(combo->currentText(), "Pedro Ruiz");
        EXPECT_FALSE(L().IsLoaded());
    }
    // A locator open from the menus turns into the picker, and back.
    L().Entrar("Nombre", 0);
    // The window is not closed in between: the second Entrar has to swap the buttons of a loaded
    // locator.
    L().Entrar("Nombre", 2);
    EXPECT_FALSE(L().Ctl<QPushButton>("Command4")->isHidden());
    EXPECT_TRUE(L().Ctl<QPushButton>("Command3")->isHidden());
    L().Entrar("Nombre", 0);
    EXPECT_TRUE(L().Ctl<QPushButton>("Command4")->isHidden());
    EXPECT_FALSE(L().Ctl<QPushButton>("Command3")->isHidden());
    L().Close();
    // An empty row is no choice: the locator stays.
    L().Entrar("Nombre", 1);
    L().Telefono()->setText("000");
    L().Busca_Tecnicos();
    // Nothing matches 000, and this search leaves one blank row under row 0, which is the row
    // accepted next.
    ASSERT_EQ(L().Grid()->Rows(), 2);
    L().Acepta_Tecnico();
    EXPECT_TRUE(L().IsLoaded());
}

TEST_F(LocTecnicos, DeletingAsksThenRemovesOnlyThatTechnician) {
    L().Entrar("Nombre", 0);
    // The blank row left by a search without results must not count as a selected technician.
    L().Telefono()->setText("000");
    L().Busca_Tecnicos();
    L().Borra_Tecnico();
    EXPECT_EQ(Dialogs::LastPrompt(), "Ha de seleccionar el Técnico a eliminar.");

    Limpia();
    L().Localizar();
    L().Grid()->SetRow(1);
    Dialogs::QueueAnswer(vbNo);
    L().Borra_Tecnico();
    EXPECT_EQ(Dialogs::LastPrompt(), "¿ Está seguro de eliminar el Técnico Ana O'Neil ?");
    EXPECT_EQ(Valor("SELECT Count(*) FROM Vendedores").toInt(), 3);

    // No answer is queued here: the profile alone must stop the deletion.
    Basico::Perfil_Actual = "1111111011";
    L().Borra_Tecnico();
    EXPECT_EQ(Valor("SELECT Count(*) FROM Vendedores").toInt(), 3);
    Basico::Perfil_Actual.clear();

    // Row 1 is still Ana, code 002, and the grid must be refreshed without another search call.
    Dialogs::QueueAnswer(vbYes);
    L().Borra_Tecnico();
    EXPECT_EQ(Valor("SELECT Count(*) FROM Vendedores WHERE Codigo = '002'").toInt(), 0);
    EXPECT_EQ(Nombres(), (QStringList{"Luis Pérez", "Pedro Ruiz"}));

    // The last search again: deleting the only technician found empties the grid.
    L().Nombre()->setEditText("Pedro");
    L().Localizar();
    Dialogs::QueueAnswer(vbYes);
    L().Borra_Tecnico();
    EXPECT_EQ(L().Grid()->Rows(), 1);
    EXPECT_EQ(Valor("SELECT Count(*) FROM Vendedores").toInt(), 1);
}

TEST_F(LocTecnicos, ThePrintoutListsTheFilledFiltersButTheStreet) {
    L().Entrar("Nombre", 0);
    // The street is filled but not counted, hence 0; it stays filled, and town and C.I.F. then
    // make 2. The lines are stored from index 1.
    L().Calle()->setText("Calle");
    EXPECT_EQ(L().Prepara_Filtros(), 0);
    L().Poblacion()->setEditText("Burgos");
    L().Cif()->setText("X1");
    ASSERT_EQ(L().Prepara_Filtros(), 2);
    EXPECT_EQ(Basico::Etiquetas_Filtro[1], "Población: ");
    EXPECT_EQ(Basico::Valores_Filtro[1], "Burgos");
    EXPECT_EQ(Basico::Etiquetas_Filtro[2], "C.I.F./N.I.F.: ");

    // The list printer gets the grid, the technicians' table, the caption
    // and the filter lines, and lets the grid go when it closes.
    QString tabla, cabecera;
    // Starts at -1 so that the check fails if the queued handler never runs.
    int lineas = -1;
    ui::Grid* grid = nullptr;
    // Queued before the click that opens the printer window. The values are copied while it is
    // open, because oGrid is null again once it closes.
    Dialogs::QueueModal([&](Form&) {
        grid = frmSelImpClis().oGrid;
        tabla = frmSelImpClis().Tabla;
        cabecera = frmSelImpClis().Cabecera;
        lineas = frmSelImpClis().Num_Parametros;
    });
    // Only the name counts now, giving 1 line, although the street still holds its text.
    L().Nombre()->setEditText("Ana");
    L().Poblacion()->setEditText("");
    L().Cif()->clear();
    L().Ctl<QPushButton>("Command6")->click();
    EXPECT_EQ(grid, L().Grid());
    EXPECT_EQ(tabla, "Vendedores");
    EXPECT_EQ(cabecera, "Localización de Técnicos");
    EXPECT_EQ(lineas, 1);
    EXPECT_EQ(frmSelImpClis().oGrid, nullptr);
}

}  // namespace
