// The client locator (filters, plate owner, columns, missions, delete,
// opening from the client record) and the client list printer.
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QCheckBox>
#include <QApplication>
#include <QImage>

#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "data/Indices.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "parties/frmClientes.h"
#include "parties/frmLocClientes.h"
#include "parties/frmSelImpClis.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/sheet/Sheet.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"

#include <QFontMetrics>
#include <QMdiArea>
#include "support/TestEnv.h"

namespace {

// Conf_Gral.ini asking for client codes ("1") or not ("0").
void WriteCodeSetting(const QString& folder, const QString& pide) {
    // The code setting is the third item, behind two numbers, so the order of these writes
    // matters. The ASSERT inside returns only from this helper; the calling test carries on after
    // a failed save.
    files::ItemWriter w;
    w.Number(2);
    w.Number(2);
    w.Text(pide);
    ASSERT_TRUE(w.Save(folder + "/Conf_Gral.ini"));
}

// One row for Add, filled by position: the fields stand in the same order as the columns of its
// INSERT. A nullptr field is stored as no value, while "" is stored as an empty text, and the
// samples use both.
struct Cli {
    const char* codigo;
    const char* nombre;
    const char* calle;
    const char* poblacion;
    const char* provincia;
    const char* tfno1;
    const char* movil;
    const char* dni;
    const char* tipo;
    const char* email;
};

}  // namespace

// Shared set-up for the tests of the locator and of its printed list. The forms are reached
// through accessors that return the same object each time, so whatever a test leaves open,
// registered or set would carry over to the next one; SetUp and TearDown reset it.
class LocClientes : public TestEnv {
protected:
    // The base set-up goes first because the later steps write into the test folder. The code
    // setting starts at "1" and the profile empty; tests that need another setting or a restricted
    // profile change it themselves. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        frmClientes().Actualiza_Tipos_Clientes_Y_FacturarA(false);
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "España"}));
        WriteCodeSetting(Folder(), "1");
        Basico::Perfil_Actual.clear();
        frmClientes().PerfilActual = [] { return QString(); };
    }
    // The forms are closed while the test's folder and databases still stand, so the base
    // tear-down comes last. Handlers registered by a test capture its local variables by
    // reference, and those are gone by now, so missions 1, 2 and 13 are set back to nullptr.
    void TearDown() override {
        frmLocClientes().Close();
        frmClientes().Close();
        for (int m : {1, 2, 13}) frmLocClientes().Registra_Mision(m, nullptr);
        Basico::Perfil_Actual.clear();
        TestEnv::TearDown();
    }

    // Runs one statement on Ventas.mdb over its own connection, apart from the locator's work.
    // Tests use it to change the table behind an open list, as another workstation would. Values
    // go in params for the ? marks; a failure shows the statement and the database's message.
    void Run(const QString& sql, const QVariantList& params = {}) {
        db::Database d = db::Database::Open(PathOf("Ventas.mdb"));
        ASSERT_TRUE(d.Execute(sql, params)) << sql.toStdString() << " " << db::Err::Description().toStdString();
        d.Close();
    }
    void Add(const Cli& c) {
        // Keeps nullptr and "" apart: the first gives an empty QVariant, the second an empty
        // string. The text is read as UTF-8, which the accented names need.
        auto v = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        Run("INSERT INTO Clientes (Codigo, Nombre, Calle, Población, Provincia, Tfno1, Movil, DNI, TCliente, EMail) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {v(c.codigo), v(c.nombre), v(c.calle), v(c.poblacion), v(c.provincia), v(c.tfno1), v(c.movil), v(c.dni),
             v(c.tipo), v(c.email)});
    }
    // The owner is stored as the client's name, not the code, which is why a plate search can end
    // up as a name filter. An empty QVariant makes a vehicle without owner.
    void AddVehicle(const QString& plate, const QVariant& owner) {
        db::Database d = db::Database::Open(PathOf("Aparatos.mdb"));
        ASSERT_TRUE(d.Execute("INSERT INTO Aparatos (NSerie, Cliente) VALUES (?, ?)", {plate, owner}));
        d.Close();
    }
    // The rows overlap on purpose: 986222 is Tfno1 of client 2 and Movil of client 3, "Mayor" is
    // in two streets, two clients share the province Zamora and two the type Aseguradora. Name
    // order (2, 4, 3, 1) differs from code order, so a wrong sort shows. Changing a row changes
    // the results expected in many tests.
    void AddSample() {
        Add({"1", "Talleres Pérez", "Calle Mayor 5", "Zamora", "Zamora", "980111", "600111", "11111111H", "", "p@ej.es"});
        Add({"2", "Ana López", "Avenida del Puerto 1", "Vigo", "Pontevedra", "986222", nullptr, "B2", "Aseguradora",
             "ana@ej.es"});
        Add({"3", "Seguros Norte", "Plaza Mayor 2", "León", "León", nullptr, "986222", "C3", "Aseguradora", "n@ej.es"});
        Add({"4", "Juan Pereira", "Calle Real 9", "Benavente", "Zamora", "980444", nullptr, "D4", nullptr, nullptr});
    }
    // The names listed, in grid order.
    QStringList Listed() {
        // Row 0 holds the headings, so the data starts at row 1; column 2 is the name.
        QStringList out;
        ui::Grid* g = frmLocClientes().Grid();
        for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, 2);
        return out;
    }
    // Only empties the boxes. The grid keeps its old rows until the caller runs Localizar.
    void ClearFilters() {
        FrmLocClientes& l = frmLocClientes();
        for (QComboBox* c : {l.Nombre(), l.Poblacion(), l.Provincia(), l.Tipo()}) c->setEditText("");
        for (QLineEdit* e : {l.Calle(), l.Telefono(), l.Cif(), l.Serie()}) e->clear();
    }
    // Chooses the first row with that name and returns false, leaving the selection alone, when
    // there is none. With namesakes it can't reach the second one; a test that needs it has to
    // look for the code in column 1.
    bool SelectRow(const QString& nombre) {
        ui::Grid* g = frmLocClientes().Grid();
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 2) == nombre) {
                g->SetRow(r);
                return true;
            }
        return false;
    }
    // Gives the prompts recorded so far, in order. Call ClearShown first when the number of
    // messages matters.
    QStringList Prompts() {
        QStringList out;
        for (const ui::ShownMessage& m : ui::Dialogs::Shown()) out << m.prompt;
        return out;
    }
    // Counts on a fresh connection, so the result is what is stored and not what the grid shows.
    // The condition is joined to the statement as text, so pass only literal SQL written in the
    // test.
    int Count(const QString& where = "1=1") {
        db::Database d = db::Database::Open(PathOf("Ventas.mdb"));
        const int n = d.Scalar("SELECT Count(*) FROM Clientes WHERE " + where).toInt();
        d.Close();
        return n;
    }
};

TEST_F(LocClientes, FiltersFindClientsAnywhereInTheTextAndWholeValuesExactly) {
    AddSample();
    // Three plate situations are covered with two vehicles: one with an owner, one with an empty
    // owner, and 0000-ZZZ below, which is never stored.
    AddVehicle("1234-ABC", "Ana López");
    AddVehicle("5555-XYZ", QVariant());
    FrmLocClientes& l = frmLocClientes();
    // The first argument is the sort column, the second the mission. Mission 0 is plain browsing,
    // with no form waiting for a client.
    l.Entrar("Nombre", 0);
    EXPECT_EQ(Listed(), QStringList({"Ana López", "Juan Pereira", "Seguros Norte", "Talleres Pérez"}))
        << "every client, by name";
    EXPECT_EQ(l.Caption(), "Localización de Clientes");

    const struct {
        const char* what;
        std::function<void()> set;
        QStringList want;
    } cases[] = {
        {"name at the start, any case", [&] { l.Nombre()->setEditText("TALL"); }, {"Talleres Pérez"}},
        {"name in the middle; accents count", [&] { l.Nombre()->setEditText("per"); }, {"Juan Pereira"}},
        {"name at the end", [&] { l.Nombre()->setEditText("norte"); }, {"Seguros Norte"}},
        {"address", [&] { l.Calle()->setText("mayor"); }, {"Seguros Norte", "Talleres Pérez"}},
        {"town", [&] { l.Poblacion()->setEditText("bena"); }, {"Juan Pereira"}},
        {"province", [&] { l.Provincia()->setEditText("zamo"); }, {"Juan Pereira", "Talleres Pérez"}},
        {"telephone in Tfno1 or Movil, whole value", [&] { l.Telefono()->setText("986222"); },
         {"Ana López", "Seguros Norte"}},
        {"telephone part does not match", [&] { l.Telefono()->setText("9862"); }, {}},
        {"tax id whole value", [&] { l.Cif()->setText("b2"); }, {"Ana López"}},
        {"client type", [&] { l.Tipo()->setEditText("Aseguradora"); }, {"Ana López", "Seguros Norte"}},
        {"type and town together", [&] { l.Tipo()->setEditText("Aseguradora"); l.Poblacion()->setEditText("León"); },
         {"Seguros Norte"}},
        {"known plate gives its owner", [&] { l.Serie()->setText("1234-ABC"); }, {"Ana López"}},
        {"unknown plate lists nothing though others match",
         [&] { l.Serie()->setText("0000-ZZZ"); l.Provincia()->setEditText("Zamora"); }, {}},
        {"plate without owner lists nothing", [&] { l.Serie()->setText("5555-XYZ"); }, {}},
        {"quote in a filter is plain text", [&] { l.Nombre()->setEditText("O'Brien' Or 'a'='a"); }, {}},
    };
    // The filters are emptied before each case, so conditions don't pile up from one to the next.
    // The set function only fills boxes; Localizar does the search. Expected names are in name
    // order, the sort given to Entrar. For example "per" finds Juan Pereira but not Talleres
    // Pérez, since é is not e.
    for (const auto& c : cases) {
        ClearFilters();
        c.set();
        l.Localizar();
        EXPECT_EQ(Listed(), c.want) << c.what;
    }
    // The owner replaces the name typed and stays as the name filter.
    ClearFilters();
    // "Talleres" alone would find client 1, but the plate belongs to client 2. The plate is typed
    // in lower case and still matches 1234-ABC, so the name box ends as "Ana López".
    l.Nombre()->setEditText("Talleres");
    l.Serie()->setText("1234-abc");
    l.Localizar();
    EXPECT_EQ(l.Nombre()->currentText(), "Ana López");

    // The lists of the filter boxes.
    EXPECT_EQ(l.Nombre()->count(), 4);
    // findText gives -1 for a missing text, so zero or more means the province is in the list.
    EXPECT_EQ(l.Provincia()->findText("Pontevedra") >= 0, true);
    EXPECT_EQ(l.Tipo()->itemText(0), "") << "an empty first type";
    // Index 0 is the empty type, so a real type must be found from 1 on.
    EXPECT_GE(l.Tipo()->findText("Aseguradora"), 1);
}

TEST_F(LocClientes, ReportEntriesSortByTownOrProvinceAndHideDeleteAndConsult) {
    AddSample();
    FrmLocClientes& l = frmLocClientes();
    // The third argument marks the entry from a report. By town the sample runs Benavente, León,
    // Vigo, Zamora, that is clients 4, 3, 2 and 1.
    l.Entrar("Población", 0, true);
    EXPECT_EQ(Listed(), QStringList({"Juan Pereira", "Seguros Norte", "Ana López", "Talleres Pérez"}));
    for (const char* hidden : {"Command2", "Command3", "Command4"})
        EXPECT_TRUE(l.Ctl<QPushButton>(hidden)->isHidden()) << hidden;
    // A double-click still opens the chosen client's record.
    ASSERT_TRUE(SelectRow("Seguros Norte"));
    // The signal is emitted directly, so no mouse position has to be worked out; the row chosen
    // just before decides which record opens.
    emit l.Grid()->DblClick();
    ASSERT_TRUE(frmClientes().IsLoaded());
    EXPECT_EQ(frmClientes().codigo, "3");
    EXPECT_EQ(frmClientes().Ctl<QLineEdit>("txtNombre")->text(), "Seguros Norte");
    l.Close();

    // A sort that is not one of the three columns never reaches the statement.
    l.Entrar("Provincia; DROP TABLE Clientes", 0, true);
    EXPECT_EQ(Listed().size(), 4);
    EXPECT_EQ(Count(), 4);
    l.Close();
    l.Entrar("Provincia", 0, true);
    EXPECT_EQ(Listed().first(), "Seguros Norte") << "León first";
    // Clients 1 and 4 share Zamora and the sort says nothing about ties, so either may come last.
    EXPECT_TRUE(Listed().last() == "Talleres Pérez" || Listed().last() == "Juan Pereira");
}

TEST_F(LocClientes, ColumnsFollowTheCodeSettingAndMissionThirteen) {
    AddSample();
    FrmLocClientes& l = frmLocClientes();
    l.Entrar("Nombre", 0);
    ui::Grid* g = l.Grid();
    // Widths come back through whole screen pixels of 15 twips.
    EXPECT_NEAR(g->ColWidth(1), 1000, 15);
    // The tolerance of 15 in these checks is one pixel, the most that rounding to whole pixels can
    // shift a width.
    EXPECT_NEAR(g->ColWidth(2), 3100, 15);
    EXPECT_NEAR(g->ColWidth(3), 3000, 15);
    EXPECT_EQ(g->ColWidth(9), 0);
    int total = 0;
    // Columns 1 to 3 take 1000 + 3100 + 3000 = 7100 of the 10400, which leaves 3300 for columns 0,
    // 4 and 5. Six widths are added, each up to one pixel off, hence the slack of 6 * 15.
    for (int c = 0; c <= 5; ++c) total += g->ColWidth(c);
    EXPECT_NEAR(total, 10400, 6 * 15);
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(g->TextMatrix(0, c), QStringList({"Código", "Nombre", "Dirección", "Población", "Teléfono"})[c - 1]);
    // Striped rows and the first row chosen.
    g->SetRow(1);
    // CellBackColor reads the current cell, so row and column are set before each reading. Row 1
    // is white and row 2 grey.
    g->SetCol(3);
    EXPECT_EQ(g->CellBackColor(), 0xFFFFFF);
    g->SetRow(2);
    EXPECT_EQ(g->CellBackColor(), 0xE0E0E0);
    l.Close();

    // The locator is closed before the setting changes and opened again after, so that the columns
    // are laid out anew. Without the code, its 1000 twips are split between the next two columns:
    // 3100 + 500 = 3600 for the name and 3000 + 500 = 3500 for the address.
    WriteCodeSetting(Folder(), "0");
    l.Entrar("Nombre", 0);
    EXPECT_EQ(g = l.Grid(), l.Grid());
    EXPECT_EQ(l.Grid()->ColWidth(1), 0);
    EXPECT_NEAR(l.Grid()->ColWidth(2), 3600, 15);
    EXPECT_NEAR(l.Grid()->ColWidth(3), 3500, 15);
    EXPECT_EQ(l.Grid()->Row(), 1);
    l.Close();

    l.Entrar("Nombre", 13);
    g = l.Grid();
    // For mission 13 only name and e-mail matter: columns 3 to 8 shrink to zero and the two that
    // remain share the width equally. The code column is hidden already by the "0" setting above.
    for (int c = 3; c <= 8; ++c) EXPECT_EQ(g->ColWidth(c), 0) << c;
    EXPECT_GT(g->ColWidth(9), 3000);
    EXPECT_EQ(g->ColWidth(2), g->ColWidth(9));
    // The reverse of plain browsing, where Command3 is shown and Command4 hidden.
    EXPECT_TRUE(l.Ctl<QPushButton>("Command3")->isHidden());
    EXPECT_FALSE(l.Ctl<QPushButton>("Command4")->isHidden());
}

TEST_F(LocClientes, AceptarHandsTheClientToItsMission) {
    AddSample();
    // A client with an empty code, for the refusal further down: with no code there is nothing to
    // look the row up by.
    Add({"", "Sin Código", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    FrmLocClientes& l = frmLocClientes();
    // Both handlers add to this one list, so its size counts hand-offs across the whole test: 1,
    // 2, 3, and still 3 after the refused ones.
    QList<FrmLocClientes::Elegido> got;
    l.Registra_Mision(1, [&](const FrmLocClientes::Elegido& e) { got << e; });
    l.Registra_Mision(13, [&](const FrmLocClientes::Elegido& e) { got << e; });

    // Mission 1: code, name and the party's fields from the stored row.
    l.Entrar("Nombre", 1);
    ASSERT_TRUE(SelectRow("Talleres Pérez"));
    l.Acepta_Cliente();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].codigo, "1");
    EXPECT_EQ(got[0].nombre, "Talleres Pérez");
    EXPECT_TRUE(got[0].enFichero);
    EXPECT_EQ(got[0].calle, "Calle Mayor 5");
    EXPECT_EQ(got[0].dni, "11111111H");
    EXPECT_EQ(got[0].poblacion, "Zamora");
    EXPECT_EQ(got[0].tfno, "980111");
    EXPECT_FALSE(l.IsLoaded()) << "the locator closes after the hand-off";

    // A client deleted meanwhile: code and name only.
    l.Entrar("Nombre", 1);
    ASSERT_TRUE(SelectRow("Juan Pereira"));
    // Deleted behind the open list, so the grid still shows the row. The code handed over can then
    // come only from the grid, and enFichero tells the receiver that the other fields were not
    // filled from the table.
    Run("DELETE FROM Clientes WHERE Codigo = '4'");
    l.Acepta_Cliente();
    ASSERT_EQ(got.size(), 2);
    EXPECT_FALSE(got[1].enFichero);
    EXPECT_EQ(got[1].codigo, "4");

    // Mission 13: the e-mail address.
    l.Entrar("Nombre", 13);
    // The locator closes after each hand-off, so it is entered again before every new choice; here
    // the mission changes too.
    ASSERT_TRUE(SelectRow("Ana López"));
    l.Acepta_Cliente();
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[2].email, "ana@ej.es");

    // A row with no code, the blank row and a mission nobody picks with do
    // nothing and leave the locator open.
    l.Entrar("Nombre", 1);
    ASSERT_TRUE(SelectRow("Sin Código"));
    l.Acepta_Cliente();
    EXPECT_TRUE(l.IsLoaded());
    l.Nombre()->setEditText("nadie");
    l.Busca_Clientes();
    ASSERT_EQ(l.Grid()->Rows(), 2) << "one blank row after a search that finds nothing";
    l.Acepta_Cliente();
    l.Consulta_Cliente();
    EXPECT_TRUE(l.IsLoaded());
    // "nadie" is still in the name box and would keep the list empty, so the filters are cleared
    // and searched again before choosing a row.
    ClearFilters();
    l.Localizar();
    // Set directly on the open form: 7 has no handler registered in this test, so Acepta_Cliente
    // finds nobody to hand the client to.
    l.iMision = 7;
    ASSERT_TRUE(SelectRow("Ana López"));
    l.Acepta_Cliente();
    EXPECT_TRUE(l.IsLoaded());
    EXPECT_EQ(got.size(), 3);
}

TEST_F(LocClientes, ClientRecordButtonsPickThroughTheLocator) {
    AddSample();
    // The code is set before Show, so the record opens on client 4. It must still be "4" after the
    // search below: that choice fills the "Facturar a:" box and does not change record.
    frmClientes().codigo = "4";
    frmClientes().Show();
    // "Facturar a:" search: the chosen name goes into the box, the locator closes.
    frmClientes().Ctl<QPushButton>("Command1")->click();
    FrmLocClientes& l = frmLocClientes();
    ASSERT_TRUE(l.IsLoaded());
    EXPECT_EQ(l.iMision, 11);
    ASSERT_TRUE(SelectRow("Seguros Norte"));
    // Both halves of the key stroke are sent, so the test doesn't depend on whether the form acts
    // on the press or on the release. They go straight to the grid and need no keyboard focus.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F6, Qt::NoModifier);
    QApplication::sendEvent(l.Grid(), &press);
    QApplication::sendEvent(l.Grid(), &release);
    EXPECT_FALSE(l.IsLoaded());
    EXPECT_EQ(frmClientes().Ctl<QLineEdit>("txtFacturarA")->text(), "Seguros Norte");
    EXPECT_EQ(frmClientes().codigo, "4");

    // Localizar: browsing; F6 reloads the record on the chosen client.
    frmClientes().Ctl<QPushButton>("Command4")->click();
    ASSERT_TRUE(l.IsLoaded());
    EXPECT_EQ(l.iMision, 0);
    EXPECT_TRUE(l.Ctl<QPushButton>("Command4")->isHidden());
    EXPECT_FALSE(l.Ctl<QPushButton>("Command3")->isHidden());
    ASSERT_TRUE(SelectRow("Ana López"));
    l.Acepta_Cliente();
    EXPECT_EQ(frmClientes().Ctl<QLineEdit>("txtNombre")->text(), "Ana López");
    EXPECT_TRUE(l.IsLoaded()) << "browsing keeps the locator open";

    // Without position 6 the record is not opened from the locator.
    frmClientes().Close();
    // The sixth character, counted from 1, is the 0. The record was closed just before, so finding
    // it not loaded afterwards proves the refusal; the locator is still open from the browsing
    // above.
    Basico::Perfil_Actual = "1111101111";
    ASSERT_TRUE(SelectRow("Juan Pereira"));
    l.Consulta_Cliente();
    EXPECT_FALSE(frmClientes().IsLoaded());
    EXPECT_TRUE(ui::Dialogs::LastPrompt().contains("permiso")) << ui::Dialogs::LastPrompt().toStdString();
}

TEST_F(LocClientes, EnterInAnyBoxSearchesAndReturnsToTheName) {
    AddSample();
    FrmLocClientes& l = frmLocClientes();
    l.Entrar("Nombre", 0);
    // Setting the text does not search by itself. The list comes down to client 4, the only one in
    // Calle Real, through the Enter key sent below.
    l.Calle()->setText("Real");
    l.Calle()->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(l.Calle(), &press);
    QApplication::sendEvent(l.Calle(), &release);
    EXPECT_EQ(Listed(), QStringList({"Juan Pereira"}));
    // Esc closes.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent escUp(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(l.Grid(), &esc);
    QApplication::sendEvent(l.Grid(), &escUp);
    EXPECT_FALSE(l.IsLoaded());
}

TEST_F(LocClientes, DeleteRemovesOnlyTheListedClientAfterTheQuestion) {
    AddSample();
    // A namesake of client 1 with another code: a delete that went by name would take both.
    Add({"5", "Talleres Pérez", "Otra calle", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    FrmLocClientes& l = frmLocClientes();
    l.Entrar("Nombre", 0);
    // No row chosen: the warning only.
    l.Nombre()->setEditText("nadie");
    // After this search there is no client to delete, so Borra_Cliente must stop at the warning
    // and never reach the question.
    l.Busca_Clientes();
    l.Borra_Cliente();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ha de seleccionar el cliente a eliminar.");
    ClearFilters();
    l.Localizar();

    // "No" keeps it; "Yes" removes the row of the listed code only.
    ui::Grid* g = l.Grid();
    // SelectRow would stop at the first "Talleres Pérez", so the row is found by its code. Row 0
    // is the heading, which makes 0 a usable "not found" value for the ASSERT below.
    int fila = 0;
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 1) == "5") fila = r;
    ASSERT_GT(fila, 0);
    g->SetRow(fila);
    // The answer is queued before the call because the question is asked, and waited for, inside
    // Borra_Cliente.
    ui::Dialogs::QueueAnswer(ui::vbNo);
    l.Borra_Cliente();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "¿ Está seguro de eliminar el cliente Talleres Pérez ?");
    EXPECT_EQ(Count(), 5);
    // The row is chosen again so that the second round doesn't rely on the selection left by the
    // first.
    g->SetRow(fila);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    l.Borra_Cliente();
    EXPECT_EQ(Count("Codigo = '5'"), 0);
    EXPECT_EQ(Count("Codigo = '1'"), 1) << "the namesake stays";
    EXPECT_EQ(Listed().size(), 4) << "the list shows what is stored";

    // Deleted at another workstation meanwhile: nothing else is deleted.
    ASSERT_TRUE(SelectRow("Juan Pereira"));
    Run("DELETE FROM Clientes WHERE Codigo = '4'");
    ui::Dialogs::QueueAnswer(ui::vbYes);
    l.Borra_Cliente();
    // Five at the start, less client 5 deleted through the form and client 4 deleted by Run, makes
    // 3. A lower count would mean that Borra_Cliente had removed some other row.
    EXPECT_EQ(Count(), 3);
    EXPECT_TRUE(ui::Dialogs::LastPrompt().contains("ya no existe"));

    // Without position 6: refused before the question.
    Basico::Perfil_Actual = "11111011";
    ASSERT_TRUE(SelectRow("Ana López"));
    // With the record of messages empty, exactly one prompt afterwards means that the refusal came
    // and the question was not asked. No answer is queued for it.
    ui::Dialogs::ClearShown();
    l.Borra_Cliente();
    EXPECT_EQ(Count(), 3);
    ASSERT_EQ(Prompts().size(), 1);
    EXPECT_TRUE(Prompts()[0].contains("permiso"));
}

// ------------------------------------------------------------------ list printing

namespace {

// Installs the recorder and returns it, so that a test can read what was drawn. When the main
// window is loaded, its printer list also gets an entry, which is made the current one. Call it
// before printing.
print::Recorder& LocClisRecorder() {
    if (MDIPrinc().IsLoaded()) {
        auto* list = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
        list->addItem("Impresora de pruebas");
        list->setCurrentIndex(list->count() - 1);
    }
    return print::UseRecorder();
}

// Trimmed so that whole texts can be compared whatever blanks surround them. On the resulting
// list, contains matches an entire entry and not a part of one.
QStringList LocClisTexts(const print::Recorder& rec) {
    QStringList out;
    for (const QString& t : rec.Texts()) out << t.trimmed();
    return out;
}

}  // namespace

TEST_F(LocClientes, ListPrinterRemembersColumnsAndPrintsFiltersAndTitle) {
    AddSample();
    // Far too long for its column, so it has to wrap. It is in Zamora to pass the filter below,
    // and by name it falls between Juan Pereira and Talleres Pérez, which the height check at the
    // end relies on.
    Add({"9", "Lubricantes y Recambios Fernández de la Vega Hermanos Sociedad Limitada Unipersonal", "Calle 1",
         "Zamora", "Zamora", nullptr, nullptr, nullptr, nullptr, nullptr});
    FrmLocClientes& l = frmLocClientes();
    l.Entrar("Nombre", 0);
    l.Provincia()->setEditText("Zamora");
    l.Localizar();
    ASSERT_EQ(Listed().size(), 3);
    // A client deleted elsewhere after the search is left out.
    l.Grid()->SetRows(5);
    l.Grid()->SetTextMatrix(4, 1, "77");
    l.Grid()->SetTextMatrix(4, 2, "Borrado");
    print::Recorder& rec = LocClisRecorder();
    const QString ini = PathOf("SelImpClis.Ini");
    QFile::remove(ini);

    // Missing file: made with eleven 1s; every box but the e-mail ticked.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& w = static_cast<FrmSelImpClis&>(f);
        EXPECT_EQ(f.Caption(), "Impresión de Clientes");
        if (qEnvironmentVariableIsSet("LOCCLIS_SHOTS"))
            (f.Frame() ? f.Frame() : f.Widget())->grab().save(qEnvironmentVariable("LOCCLIS_SHOTS") + "/selimpclis.png");
        for (int i = 0; i < 11; ++i) EXPECT_EQ(w.Ch(i)->isChecked(), i != 10) << i;
        for (int i = 0; i < 11; ++i) w.Ch(i)->setChecked(i == 0 || i == 1 || i == 5 || i == 10);
        f.Ctl<QPushButton>("Command6")->click();
    });
    l.Ctl<QPushButton>("Command6")->click();
    QStringList lines;
    files::ReadLines(ini, lines);
    // One line for each box, in box order, with a blank on each side of the digit. The ones stand
    // at positions 0, 1, 5 and 10, the boxes ticked above.
    EXPECT_EQ(lines, QStringList({" 1 ", " 1 ", " 0 ", " 0 ", " 0 ", " 1 ", " 0 ", " 0 ", " 0 ", " 0 ", " 1 "}));

    const QStringList texts = LocClisTexts(rec);
    const QString titulo = "Garvendo - Localización de Clientes - " + QDate::currentDate().toString("dd/MM/yyyy") +
                           " - Pág. 1.A";
    EXPECT_TRUE(texts.contains(titulo)) << texts.join(" | ").toStdString();
    for (const char* t : {"Nombre", "Dni", "CPostal", "EMail", "Talleres Pérez", "11111111H", "p@ej.es", "Provincia:",
                          "Zamora", "Juan Pereira"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // Each text is missing for its own reason: Ana López fails the province filter, Borrado has no
    // stored row, the street column is unticked, and "Nombre:" would head a name filter that is
    // empty. The heading "Nombre", without colon, is a different entry and is printed.
    for (const char* t : {"Ana López", "Borrado", "Calle Mayor 5", "Nombre:"})
        EXPECT_FALSE(texts.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(rec.EndedDocuments(), 1);

    // The long name wraps: its row is two lines high, the next one line.
    auto top = [&](const QString& starts) {
        // Returns the top of the first text that starts this way. The beginning is enough, as a
        // wrapped name need not be drawn as one piece. Nothing found gives -1, which the ASSERTs
        // below catch.
        for (const print::Drawn& d : rec.Items())
            if (d.kind == print::Drawn::Kind::Text && d.text.startsWith(starts)) return d.y1;
        return -1.0;
    };
    const double juan = top("Juan Pereira"), largo = top("Lubricantes y Recambios"), perez = top("Talleres Pérez");
    ASSERT_GT(juan, 0);
    ASSERT_GT(largo, juan);
    ASSERT_GT(perez, largo);
    // The rows follow one another in name order, so the distance between two tops is the height of
    // the upper row: this one is Juan Pereira's, a single line.
    const double unaLinea = largo - juan;
    double alto = 0;   // one printed text line
    for (const print::Drawn& d : rec.Items())
        if (d.kind == print::Drawn::Kind::Text && d.text.startsWith("Juan Pereira")) alto = d.y2 - d.y1;
    // A row is a text line plus its margins, so a second line adds only the text height. If a
    // single row took 5 and its text 4, the wrapped row should take 9, give or take 1 (a fifth of
    // 5).
    EXPECT_NEAR(perez - largo, unaLinea + alto, unaLinea * 0.2) << "the wrapped row takes one more line of text";

    // Opened again: the choice is remembered, the e-mail box unticked.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& w = static_cast<FrmSelImpClis&>(f);
        // The file holds a 1 for the e-mail too, yet its box opens unticked: that column has to be
        // chosen anew each time. The other ten follow the file.
        for (int i = 0; i < 11; ++i) EXPECT_EQ(w.Ch(i)->isChecked(), i == 0 || i == 1 || i == 5) << i;
        f.Ctl<QPushButton>("Command5")->click();
    });
    l.Ctl<QPushButton>("Command6")->click();
    files::ReadLines(ini, lines);
    // The window showed the e-mail box unticked; had leaving it saved the boxes, this line would
    // now be " 0 ".
    EXPECT_EQ(lines.value(10), " 1 ") << "Salir writes nothing";
    EXPECT_EQ(l.Grid()->Row(), 1) << "the locator's first row is chosen again";
}

TEST_F(LocClientes, TechnicianListLooksCodesUpInTheTechnicians) {
    AddSample();
    // Uses code 1, which client 1 also has, so a lookup in the wrong table would print Talleres
    // Pérez.
    Run("INSERT INTO Vendedores (Codigo, Nombre, Calle, Tfno1) VALUES ('1', 'Técnico Uno', 'Taller', '900')");
    // A bare grid in place of the locator's, with only the codes in column 1 filled. The names and
    // streets on paper must therefore come from the table, not from the grid.
    ui::Grid grid;
    grid.SetCols(3);
    grid.SetRows(3);
    grid.SetTextMatrix(1, 1, "1");
    grid.SetTextMatrix(2, 1, "2");
    print::Recorder& rec = LocClisRecorder();
    ui::Dialogs::QueueModal([](ui::Form& f) { f.Ctl<QPushButton>("Command6")->click(); });
    frmSelImpClis().Imprime(grid, "Vendedores", "Localización de Técnicos", 0);
    // The form outlives this test's local grid, so it must not keep a pointer to it after
    // printing.
    EXPECT_EQ(frmSelImpClis().oGrid, nullptr);
    const QStringList texts = LocClisTexts(rec);
    EXPECT_TRUE(texts.contains("Técnico Uno"));
    EXPECT_TRUE(texts.contains("Taller"));
    EXPECT_FALSE(texts.contains("Talleres Pérez")) << "client 1 is not the technician 1";
    EXPECT_FALSE(texts.contains("Ana López")) << "code 2 is no technician";
    EXPECT_TRUE(texts.join("|").contains("Localización de Técnicos"));
}

TEST_F(LocClientes, ListPrintedToPdfReadsBack) {
    AddSample();
    FrmLocClientes& l = frmLocClientes();
    l.Entrar("Nombre", 0);
    // All four sample names contain an e, so the list stays complete while the filter is not empty
    // and "Nombre:" gets printed.
    l.Nombre()->setEditText("e");
    l.Localizar();
    LocClisRecorder();
    const QString pdf = qEnvironmentVariableIsSet("LOCCLIS_PDF") ? qEnvironmentVariable("LOCCLIS_PDF")
                                                                   : PathOf("clientes.pdf");
    // Set after the recorder, so that this print goes to the file.
    print::UsePdf(pdf);
    // Even with eleven ones the e-mail box opens unticked, which leaves ten columns. They don't
    // fit across one sheet, so page 1 is split into 1.A and 1.B.
    ASSERT_TRUE(files::WriteLines(PathOf("SelImpClis.Ini"), QStringList(11, " 1 ")));
    ui::Dialogs::QueueModal([](ui::Form& f) { f.Ctl<QPushButton>("Command6")->click(); });
    l.Ctl<QPushButton>("Command6")->click();
    ASSERT_GT(QFileInfo(pdf).size(), 0);
    // The tool is optional. The check that a file was written stands before the skip, so it holds
    // on machines without it.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no pdftotext to read the file back";
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(10000));
    // pdftotext puts a form feed after each page; skipping empty parts drops the one left after
    // the last.
    const QStringList sheets = QString::fromUtf8(text.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(sheets.size(), 2);
    EXPECT_TRUE(sheets[0].contains("Localización de Clientes") && sheets[0].contains("Pág. 1.A"));
    EXPECT_TRUE(sheets[0].contains("Nombre:") && sheets[0].contains("Talleres Pérez"));
    EXPECT_TRUE(sheets[1].contains("Pág. 1.B"));
}

TEST_F(LocClientes, ThirtyThousandClientsOpenSearchAndPrintQuickly) {
    {
        db::Database d = db::Database::Open(PathOf("Ventas.mdb"));
        // One transaction for the 30000 inserts; committing each one separately would make the
        // preparation far slower.
        ASSERT_TRUE(d.BeginTrans());
        for (int i = 0; i < 30000; ++i)
            ASSERT_TRUE(d.Execute("INSERT INTO Clientes (Codigo, Nombre, Calle, Población, Provincia, Tfno1) "
                                  "VALUES (?, ?, ?, ?, ?, ?)",
                                  {QString::number(i), QStringLiteral("Cliente %1").arg(i, 5, 10, QChar('0')),
                                   "Calle", QStringLiteral("Pueblo %1").arg(i % 300), "Provincia", "900"}));
        ASSERT_TRUE(d.CommitTrans());
        d.Close();
    }
    // Done before the clock starts, so its time doesn't count against the opening.
    Indices::Indices_Maestros();
    QElapsedTimer t;
    t.start();
    FrmLocClientes& l = frmLocClientes();
    l.Entrar("Nombre", 0);
    const qint64 abrir = t.elapsed();
    // 30000 clients plus the heading row.
    EXPECT_EQ(l.Grid()->Rows(), 30001);
    EXPECT_LT(abrir, Budget(3000)) << "opening on every client took " << abrir << " ms";
    t.restart();
    l.Nombre()->setEditText("29999");
    l.Localizar();
    const qint64 buscar = t.elapsed();
    // The names carry five digits, so "29999" is found in just one: heading plus one row. The
    // padding also makes name order equal number order, which puts Cliente 29999 last in the
    // print.
    EXPECT_EQ(l.Grid()->Rows(), 2);
    EXPECT_LT(buscar, Budget(700)) << "a filtered search took " << buscar << " ms";
    std::printf("open %lld ms, search %lld ms\n", (long long)abrir, (long long)buscar);

    ClearFilters();
    l.Localizar();
    print::Recorder& rec = LocClisRecorder();
    // Written beforehand so the window opens with only two boxes ticked; the queued function then
    // just presses print.
    ASSERT_TRUE(files::WriteLines(PathOf("SelImpClis.Ini"),
                                  {" 1 ", " 0 ", " 1 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "}));
    t.restart();
    ui::Dialogs::QueueModal([](ui::Form& f) { f.Ctl<QPushButton>("Command6")->click(); });
    // The click returns once the modal window has closed, so the time measured covers the window
    // and the whole print.
    l.Ctl<QPushButton>("Command6")->click();
    const qint64 imprimir = t.elapsed();
    std::printf("print %lld ms, %d pages\n", (long long)imprimir, rec.Pages());
    EXPECT_LT(imprimir, Budget(60000));
    EXPECT_TRUE(rec.Texts().join(" ").contains("Cliente 29999")) << "the last client is printed";
}

// The window as the user sees it (saved where LOCCLIS_SHOTS points).
TEST_F(LocClientes, LocatorWindowShowsFiltersGridAndBar) {
    AddSample();
    FrmLocClientes& l = frmLocClientes();
    l.Entrar("Nombre", 0);
    QWidget* w = l.Widget();
    // The frame, where there is one, includes the window's border and title; otherwise the bare
    // form is taken.
    const QImage shot = (l.Frame() ? l.Frame() : w)->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    if (qEnvironmentVariableIsSet("LOCCLIS_SHOTS"))
        shot.save(qEnvironmentVariable("LOCCLIS_SHOTS") + "/locclientes.png");
    QWidget* bar = l.Ctl<QWidget>("Picture1");
    ASSERT_TRUE(bar);
    // In Qt a rectangle's bottom() is top + height - 1, so a bar flush with the edge gives height
    // - 1. The 2 leaves one pixel of slack.
    EXPECT_GE(bar->geometry().bottom(), w->height() - 2) << "the bar sits at the bottom";
    EXPECT_LE(l.Grid()->geometry().bottom(), bar->geometry().top());
    // isVisibleTo asks whether the button would show along with the window, so it doesn't depend
    // on the window being on screen. Command4 is not listed because browsing hides it.
    for (const char* b : {"Command2", "Command7", "Command8", "Command6", "Command3", "Command5"})
        EXPECT_TRUE(l.Ctl<QPushButton>(b)->isVisibleTo(w)) << b;
}

TEST_F(LocClientes, ExportWritesTheVisibleColumnsAsTextWhenNoWorkbook) {
    AddSample();
    WriteCodeSetting(Folder(), "0");
    FrmLocClientes& l = frmLocClientes();
    l.Entrar("Nombre", 0);
    // Empties the record of requests so that the one counted below is this export's.
    shell::ClearRequests();
    l.Ctl<QPushButton>("Command8")->click();
    ASSERT_EQ(shell::Requests().size(), 1);
    EXPECT_TRUE(shell::Requests()[0].endsWith(".xlsx"));

    // No workbook can be written: comma-separated text, without the hidden
    // code and e-mail columns.
    QFile blocker(PathOf("bloqueo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    sheet::SetFolder(PathOf("bloqueo"));
    // The fallback asks for a file name in a modal window, so the answer is queued before the
    // click. The name has no folder and the file is then looked for in the program folder.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QLineEdit>("txtFile")->setText("clientes.csv");
        f.Ctl<QPushButton>("Command1")->click();
    });
    l.Ctl<QPushButton>("Command8")->click();
    QFile in(files::ProgramFolder() + "/clientes.csv");
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // Read as Latin-1, and the check stops at "Ana L", just before the accented letter.
    const QString text = QString::fromLatin1(in.readAll());
    EXPECT_TRUE(text.contains("Ana L")) << text.toStdString();
    EXPECT_TRUE(text.contains("Avenida del Puerto 1"));
    EXPECT_FALSE(text.contains("ana@ej.es"));
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "La exportación concluyó con éxito.");

    // Closing the file window writes nothing and reports nothing.
    ui::Dialogs::ClearShown();
    ui::Dialogs::QueueModal([](ui::Form& f) { f.Ctl<QPushButton>("Command2")->click(); });
    l.Ctl<QPushButton>("Command8")->click();
    // Opened windows are recorded next to messages, so "modal" is the one kind allowed here; a
    // message box would have another.
    for (const ui::ShownMessage& m : ui::Dialogs::Shown()) EXPECT_EQ(m.kind, "modal") << m.prompt.toStdString();
    // The folder is shared by the whole program, so it is set back for the tests that follow.
    sheet::SetFolder(QString());
}

// Opened in the main window at 1024x768, the locator takes the width of the
// main window's area: a long name and street read whole in their columns,
// and the code, the telephone and the postcode stand at the left, under
// their headings, as the texts beside them.
TEST_F(LocClientes, TheLocatorTakesTheAreasWidthAndAlignsEveryColumnAsItsHeading) {
    const QString nombre = "Transportes Hermanos Fernández";
    const QString calle = "Avenida de la Constitución 125";
    {
        // Inserted directly because Add has no postcode field, and column 8 is checked below.
        db::Database v = db::Database::Open(PathOf("Ventas.mdb"));
        ASSERT_TRUE(v.Execute("INSERT INTO Clientes (Codigo, Nombre, Calle, Población, Tfno1, CPostal) "
                              "VALUES ('7', ?, ?, 'Leganés', '916543210', '28700')",
                              {nombre, calle}));
    }
    // The main window is shown first so that the locator opens inside its area and takes its width
    // from there.
    MDIPrinc().Muestra();
    frmLocClientes().Entrar("Nombre", 0);
    ASSERT_TRUE(frmLocClientes().IsVisible());
    // Lets pending resize and layout events run before any width is measured.
    QCoreApplication::processEvents();
    const int area = MDIPrinc().MdiArea()->viewport()->width();
    EXPECT_GE(frmLocClientes().Frame()->width(), area * 95 / 100);
    EXPECT_LE(frmLocClientes().Frame()->width(), area);
    auto* grid = frmLocClientes().Ctl<ui::Grid>("Grid");
    ASSERT_TRUE(grid && grid->Rows() > 1);
    // On a screen of 1024 points across (the suite's window sweep size) the
    // name and the street read whole.
    const QFontMetrics letra(grid->font());
    // In a narrower area these texts needn't fit, so the widths are checked only from 1000 pixels
    // up. The measure uses the grid's own font.
    if (area >= 1000) {
        EXPECT_GE(grid->columnWidth(2), letra.horizontalAdvance(nombre)) << "the name whole";
        EXPECT_GE(grid->columnWidth(3), letra.horizontalAdvance(calle)) << "the street whole";
    }
    // Code, telephone and postcode. The mask compares just the horizontal part, row 1 against the
    // heading in row 0, so vertical alignment may differ.
    for (int c : {1, 5, 8}) {
        SCOPED_TRACE(grid->TextMatrix(0, c).toStdString());
        EXPECT_TRUE(grid->DisplayAlignment(1, c) & Qt::AlignLeft);
        EXPECT_EQ(grid->DisplayAlignment(1, c) & Qt::AlignHorizontal_Mask,
                  grid->DisplayAlignment(0, c) & Qt::AlignHorizontal_Mask);
    }
    // The locator lives inside the main window, so it is closed before it.
    frmLocClientes().Close();
    CierraPrincipal();
}
