// The vehicle locator: search, list, printing, the actions on the chosen
// vehicle, the kilometre box and the picks.
#include "common/Basico.h"
#include "common/Basico_Exporta.h"
#include "common/Basico_Perfil.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "workshop/frmAparato.h"
#include "workshop/frmLocAparatos.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QKeyEvent>

namespace {

// Sends the press and the release straight to the target, whichever widget has the focus.
// sendEvent is synchronous, so the handlers have finished on return and the caller can check
// results at once. The events carry no text, which suits Enter and the arrows but would not type
// characters.
void Key(int key, QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// Tests the locator against a real Aparatos.mdb: Add inserts vehicles, the window lists and acts
// on them, and Count and Get read the database back through a connection of their own, so they see
// what was stored and not what the window shows. The locator and the record window are shared
// instances, and the profile is a global, so state left by one test would reach the next unless it
// is reset.
class VehicleLocator : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        db::Database v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        // MarcaV and Fotografias are added by hand to the sales database prepared above. The
        // record test fills Fotografias with the pictures it expects to see.
        v.Execute("CREATE TABLE MarcaV (Nombre VARCHAR(100))");
        v.Execute("CREATE TABLE Fotografias (ReferenciaV VARCHAR(30), Ruta VARCHAR(100))");
        v.Close();
        // The empty profile is the starting point: with it the tests can save and delete vehicles.
        // Tests of a refusal set their own profile afterwards.
        Basico::Perfil_Actual.clear();
    }
    void TearDown() override {
        if (frmAparato().IsLoaded()) frmAparato().Close();
        if (frmLocAparatos().IsLoaded()) frmLocAparatos().Close();
        // The destinations hold pointers to input boxes that are local variables of the pick test.
        // Left filled, they would point at destroyed widgets when the next test used the shared
        // locator.
        frmLocAparatos().Destino_Averia = {};
        frmLocAparatos().Destino_Cita = {};
        frmLocAparatos().Destino_Certificado = {};
        Basico::Perfil_Actual.clear();
        TestEnv::TearDown();
    }
    db::Database Db() { return db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb")); }
    // A null client is stored as Null, while an empty string stays an empty string, and the delete
    // test depends on that. Tipo is the column that holds the kilometres. Engine and chassis are
    // fixed to TDI and VIN1, which the record and pick tests look for.
    void Add(const QString& cliente, const QString& plate, const QString& marca = "Seat",
             const QString& modelo = "Ibiza", const QString& color = "Rojo", const QString& tipo = "1000") {
        db::Database d = Db();
        ASSERT_TRUE(d.Execute("INSERT INTO Aparatos (Cliente, NSerie, Marca, Modelo, Color, Tipo, Motor, Chasis) "
                              "VALUES (?, ?, ?, ?, ?, ?, 'TDI', 'VIN1')",
                              {cliente.isNull() ? QVariant() : QVariant(cliente), plate, marca, modelo, color, tipo}));
        d.Close();
    }
    // The condition is pasted into the SQL as it stands, so it must be complete and already
    // quoted. The default counts the whole table.
    long long Count(const QString& where = "1 = 1") {
        db::Database d = Db();
        const long long n = d.Scalar("SELECT COUNT(*) FROM Aparatos WHERE " + where).toLongLong();
        d.Close();
        return n;
    }
    QVariant Get(const QString& sql) {
        db::Database d = Db();
        const QVariant v = d.Scalar(sql);
        d.Close();
        return v;
    }
    static QStringList Clients(FrmLocAparatos& w) {
        QStringList out;
        for (int r = 1; r < w.Grid->Rows(); ++r) out << w.Grid->TextMatrix(r, 1);
        return out;
    }
    // Runs a search with the five filters.
    QStringList Search(const QString& cli, const QString& plate, const QString& make, const QString& model,
                       const QString& colour) {
        FrmLocAparatos& w = frmLocAparatos();
        // Loads the window if needed, and the load runs a search of its own. The filters are
        // therefore set afterwards, all five each time, so that nothing remains from an earlier
        // search.
        w.Widget();
        w.cmbClientes->setEditText(cli);
        w.txtSerie->setEditText(plate);
        w.txtmarca->setEditText(make);
        w.txtModelo->setText(model);
        w.txtColor->setText(colour);
        w.Localizar();
        return Clients(w);
    }
    // Gives the first row with the plate, or -1 if there is none. Row numbers shift when the list
    // is searched again, so look the row up afresh after an action that does so.
    int RowOfPlate(const QString& plate) {
        FrmLocAparatos& w = frmLocAparatos();
        for (int r = 1; r < w.Grid->Rows(); ++r)
            if (w.Grid->TextMatrix(r, 2) == plate) return r;
        return -1;
    }
};

TEST_F(VehicleLocator, FiltersListByClientAndExportsNoKey) {
    Add("Talleres Garaje", "3333CCC", "Ford", "Focus", "Azul");
    Add("GARDEN MOTOR", "2222BBB", "Seat", "Leon", "Blanco");
    Add("Garaje Norte", "1111AAA", "Seat", "Ibiza", "Rojo");
    Add("O'Brien Motor", "4444DDD", "Opel", "Astra", "Gris");
    FrmLocAparatos& w = frmLocAparatos();
    w.Widget();   // the load lists every vehicle, ordered by client
    EXPECT_EQ(w.Caption(), "Localización y gestión de vehículos");
    // The order ignores case: comparing character codes would put GARDEN MOTOR before Garaje
    // Norte, since a capital A sorts before a small one.
    EXPECT_EQ(Clients(w), QStringList({"Garaje Norte", "GARDEN MOTOR", "O'Brien Motor", "Talleres Garaje"}));
    EXPECT_EQ(w.txtSerie->count(), 4);
    EXPECT_EQ(w.Grid->Cols(), 24);
    EXPECT_EQ(w.Grid->TextMatrix(0, 3), "Kms.");
    EXPECT_EQ(w.Grid->TextMatrix(0, 19), "Color");
    // The key column has no width but is filled. It carries the rowid, which the actions need to
    // tell one vehicle from another.
    EXPECT_EQ(w.Grid->ColWidth(FrmLocAparatos::kColClave), 0);
    EXPECT_FALSE(w.Grid->TextMatrix(1, FrmLocAparatos::kColClave).isEmpty());

    const struct { const char* cli; const char* plate; const char* make; const char* model; const char* colour;
                   QStringList expected; const char* why; } cases[] = {
        {"gar", "", "", "", "", {"Garaje Norte", "GARDEN MOTOR"}, "names that begin with the text"},
        {"*garaje", "", "", "", "", {"Garaje Norte", "Talleres Garaje"}, "a typed * is a wildcard"},
        {"", "1111", "", "", "", {}, "the plate is exact"},
        {"", "1111aaa", "", "", "", {"Garaje Norte"}, "case aside"},
        {"ga", "", "seat", "", "", {"Garaje Norte", "GARDEN MOTOR"}, "client and make together"},
        {"ga", "", "seat", "le", "", {"GARDEN MOTOR"}, "and the model"},
        {"", "", "", "", "ro", {"Garaje Norte"}, "colour"},
        {"O'B", "", "", "", "", {"O'Brien Motor"}, "an apostrophe in the filter"},
        {"Nadie", "", "", "", "", {}, "nothing found: titles only"},
    };
    // Filters combine, so each filled one narrows the result. Keep the "Nadie" case last, because
    // the row count checked after the loop is the one it leaves.
    for (const auto& c : cases)
        EXPECT_EQ(Search(c.cli, c.plate, c.make, c.model, c.colour), c.expected) << c.why;
    EXPECT_EQ(w.Grid->Rows(), 1);

    // The text export leaves the hidden columns, the key included, out.
    Search("Garaje", "", "", "", "");
    Basico::Exporta_Texto("", *w.Grid, PathOf("coches.txt"));
    QStringList lines;
    ASSERT_TRUE(files::ReadLines(PathOf("coches.txt"), lines));
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[1].contains("1111AAA"));
    // Nine commas mean ten fields, though the grid has 24 columns. Giving a hidden column a width
    // would change this number.
    EXPECT_EQ(lines[1].count(','), 9) << lines[1].toStdString();   // selector, 7 columns, colour ... no key

    // The list holds just Garaje Norte at this point, so finding the client of 4444DDD shows that
    // the lookup does not depend on what is listed. An unknown plate gives an empty string.
    EXPECT_EQ(w.Devuelve_Cliente_Segun_Serie("4444DDD"), "O'Brien Motor");
    EXPECT_EQ(w.Devuelve_Cliente_Segun_Serie("9999ZZZ"), "");
}

TEST_F(VehicleLocator, EnterMovesThroughTheFiltersAndTheModelSearches) {
    Add("Ana", "1111AAA");
    Add("Luis", "2222BBB");
    FrmLocAparatos& w = frmLocAparatos();
    w.Show();
    w.cmbClientes->setFocus();
    w.cmbClientes->setEditText("Luis");
    // The key goes to the line edit inside the combo box, which is the part that receives typing
    // in an editable one.
    Key(Qt::Key_Return, w.cmbClientes->lineEdit());
    EXPECT_EQ(w.Widget()->focusWidget(), w.txtSerie);
    // The title row and both vehicles are still there although the client filter already says
    // Luis, so moving on with Enter does not search.
    EXPECT_EQ(w.Grid->Rows(), 3);   // not searched yet
    w.txtModelo->setFocus();
    Key(Qt::Key_Return, w.txtModelo);
    EXPECT_EQ(Clients(w), QStringList({"Luis"}));
    w.txtColor->setFocus();
    // With the client emptied, a search would list Ana as well. The unchanged list is what shows
    // that no search ran.
    w.cmbClientes->setEditText("");
    Key(Qt::Key_Return, w.txtColor);
    EXPECT_EQ(Clients(w), QStringList({"Luis"}));   // Enter in the colour does nothing
}

TEST_F(VehicleLocator, PrintsTitleFilterLinesAndTable) {
    Add("Ana", "1111AAA", "Seat");
    Add("Luis", "2222BBB", "Opel");
    FrmLocAparatos& w = frmLocAparatos();
    // Leaves one of the two vehicles listed, so the absence of 1111AAA from the printout shows
    // that printing follows the list and not the table.
    Search("", "", "Opel", "", "");
    if (MDIPrinc().IsLoaded()) {   // a printer that is not installed keeps the recorder
        auto* list = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
        list->addItem("Impresora de pruebas");
        list->setCurrentIndex(list->count() - 1);
    }
    print::Recorder& rec = print::UseRecorder();
    w.Imprime_Vehiculos();
    const QStringList texts = rec.Texts();
    const QString title = "Garvendo - Localización y gestión de vehículos - " +
                          QDate::currentDate().toString("dd/MM/yyyy") + " - Pág. 1";
    EXPECT_EQ(texts.count(title), 1);   // above the filter lines, and none above the table
    // A filter is printed as its label followed by its value in the next text. The client filter
    // is empty, so its label must be missing altogether.
    const int marca = texts.indexOf("Marca: ");
    ASSERT_GE(marca, 0);
    EXPECT_EQ(texts.value(marca + 1), "Opel");
    EXPECT_EQ(texts.indexOf("Cliente: "), -1);
    EXPECT_TRUE(texts.contains("2222BBB"));
    EXPECT_FALSE(texts.contains("1111AAA"));
    EXPECT_FALSE(texts.contains(w.Grid->TextMatrix(1, FrmLocAparatos::kColClave)));
    EXPECT_EQ(rec.EndedDocuments(), 1);
}

TEST_F(VehicleLocator, ModifyOpensTheRowWithItsKilometresBroughtUpToDate) {
    Add("Ana", "1111AAA");
    {
        db::Database d = Db();
        // The pointer date is set 40 days before today, so the estimate does not depend on the day
        // of the run. The other fields hold raw stored forms: dates as yyyyMMdd, a date of zeros
        // and an empty revision type, each with its own expected display below.
        ASSERT_TRUE(d.Execute("UPDATE Aparatos SET Tipo = '10000', KmsMes = 1000, F_Puntero = ?, TRevision = '', "
                              "LimiteFecha = '00000000', Revision = '20260315', FITV = '20270101', CodRadio = '1234'",
                              {QDate::currentDate().addDays(-40).toString("yyyyMMdd")}));
        d.Close();
        db::Database v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        // Two pictures for the same plate, so that the record has to choose. It is expected to
        // show the one inserted first.
        v.Execute("INSERT INTO Fotografias VALUES ('1111AAA', 'primera.jpg')");
        v.Execute("INSERT INTO Fotografias VALUES ('1111AAA', 'segunda.jpg')");
        v.Close();
    }
    FrmLocAparatos& w = frmLocAparatos();
    w.Widget();
    const long long key = w.Grid->TextMatrix(1, FrmLocAparatos::kColClave).toLongLong();
    bool shown = false;
    // The record opens as a modal window during the click, so the checks are queued beforehand and
    // run while it is open. The shown flag matters because expectations in a callback that did not
    // run would pass unnoticed.
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        auto& a = static_cast<FrmAparato&>(f);
        shown = true;
        EXPECT_EQ(a.cmbClientes->currentText(), "Ana");
        // From 10000 with 1000 a month, the 1320 added over 40 days is 33 a day, a whole number.
        // An unrounded 1000 / 30 would add 1333 instead.
        EXPECT_EQ(a.txtTipo->text(), "11320");
        EXPECT_EQ(a.txtKmsReales->text(), "11320");
        // Fila carries the key of the row being edited. A new vehicle has 0 there.
        EXPECT_EQ(a.Fila, key);
        EXPECT_EQ(a.cmbTRevision->currentText(), "Simple");
        EXPECT_EQ(a.txtLimiteFecha->text(), "");
        EXPECT_EQ(a.lblRevision->text(), "15/03/2026");
        EXPECT_EQ(a.txtFITV->text(), "01/01/2027");
        EXPECT_EQ(a.txtCodRadio->text(), "1234");
        EXPECT_EQ(a.txtChasis->text(), "VIN1");
        EXPECT_EQ(a.lblRuta->text(), "primera.jpg");
    });
    w.Command5->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(w.Grid->TextMatrix(1, 3), "10000");   // the list keeps what it showed

    // With no vehicle listed: the message, and no record window.
    Search("Nadie", "", "", "", "");
    ui::Dialogs::ClearShown();
    w.Modifica_Vehiculo();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ha de seleccionarse el vehículo a modificar.");
    EXPECT_FALSE(frmAparato().IsLoaded());
}

TEST_F(VehicleLocator, SavingFromTheRecordRefreshesTheListAndNeedsThePermission) {
    Add("Ana", "1111AAA", "Seat", "Ibiza");
    FrmLocAparatos& w = frmLocAparatos();
    w.Widget();
    // Saves from inside the open record, so the list can be checked once Modifica_Vehiculo
    // returns. One vehicle still in the table means the save updated it and did not insert
    // another.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& a = static_cast<FrmAparato&>(f);
        a.txtModelo->setText("Leon");
        EXPECT_TRUE(a.Guarda_Vehiculo());
    });
    w.Modifica_Vehiculo();
    EXPECT_EQ(w.Grid->TextMatrix(1, 5), "Leon");
    EXPECT_EQ(Count(), 1);

    // A profile without position 6: the record refuses to store.
    Basico::Perfil_Actual = "11111011111";
    FrmAparato& a = frmAparato();
    a.Restaura();
    a.cmbClientes->setEditText("Otro");
    a.txtNSerie->setText("9999ZZZ");
    // Zero marks a new vehicle, so a save that went through would add a row and the count below
    // would be 2.
    a.Fila = 0;
    EXPECT_FALSE(a.Guarda_Vehiculo());
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El técnico actual no tiene permiso para grabar vehículos.");
    EXPECT_EQ(Count(), 1);
    ui::Dialogs::ClearShown();
    w.Modifica_Vehiculo();
    w.Nuevo_Vehiculo();
    // No modal window is queued for either call. One message each, for modifying and for adding,
    // is expected in place of the record.
    EXPECT_EQ(ui::Dialogs::Shown().size(), 2);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El técnico actual no tiene permiso para dar de alta vehículos.");
}

TEST_F(VehicleLocator, NewTakesTheTypedClientAndSearchesAgain) {
    FrmLocAparatos& w = frmLocAparatos();
    w.Widget();
    w.cmbClientes->setEditText("Marta");
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& a = static_cast<FrmAparato&>(f);
        EXPECT_EQ(a.cmbClientes->currentText(), "Marta");
        EXPECT_EQ(a.Fila, 0);
        a.txtNSerie->setText("5555EEE");
        EXPECT_TRUE(a.Guarda_Vehiculo());
    });
    w.Command4->click();
    // The client filter still says Marta when the search runs again, so the new vehicle is the
    // whole list.
    EXPECT_EQ(Clients(w), QStringList({"Marta"}));
}

TEST_F(VehicleLocator, DeleteRemovesTheChosenRowOnly) {
    Add("Ana", "1111AAA");
    // The two rows differ in their rowid alone. A delete by plate or by client would remove both.
    Add("Ana", "1111AAA");   // an identical twin
    Add(QString(), "2222BBB");
    FrmLocAparatos& w = frmLocAparatos();
    w.Widget();
    ASSERT_EQ(w.Grid->Rows(), 4);
    const int twin = RowOfPlate("1111AAA");
    const QString key = w.Grid->TextMatrix(twin, FrmLocAparatos::kColClave);

    w.Grid->SetRow(twin);
    // The answer is queued before the click because the question is asked, and must be answered,
    // while the click is being handled.
    ui::Dialogs::QueueAnswer(ui::vbNo);
    w.butEliminar->click();
    EXPECT_EQ(Count(), 3) << "No keeps it";

    w.Grid->SetRow(RowOfPlate("1111AAA"));
    ui::Dialogs::QueueAnswer(ui::vbYes);
    w.butEliminar->click();
    EXPECT_EQ(Count("NSerie = '1111AAA'"), 1) << "the twin stays";
    // Checks that the row removed is the one whose key was read from the grid, and not its twin.
    EXPECT_EQ(Count("rowid = " + key), 0);
    // The title row, the remaining twin and the vehicle without a client.
    EXPECT_EQ(w.Grid->Rows(), 3) << "searched again";

    w.Grid->SetRow(RowOfPlate("2222BBB"));
    ui::Dialogs::QueueAnswer(ui::vbYes);
    // Cleared after queuing the answer and before the click, so the count below covers this
    // attempt alone.
    ui::Dialogs::ClearShown();
    w.butEliminar->click();
    EXPECT_EQ(Count(), 2) << "no client: nothing deleted";
    EXPECT_EQ(ui::Dialogs::Shown().size(), 1);   // the question alone

    Basico::Perfil_Actual = "11111011111";
    w.Grid->SetRow(RowOfPlate("1111AAA"));
    ui::Dialogs::QueueAnswer(ui::vbYes);
    w.butEliminar->click();
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El técnico actual no tiene permiso para eliminar vehículos.");

    // The restricted profile is still set here, yet with an empty list the last message is the one
    // about choosing a vehicle.
    Search("Nadie", "", "", "", "");
    w.butEliminar->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ha de seleccionarse el vehículo a eliminar.");
}

TEST_F(VehicleLocator, TypedKilometresReadTheLeadingNumber) {
    // The dot is a decimal point, so "12.500" is twelve and a half and not twelve thousand. Halves
    // go to the even neighbour: 12.5 gives 12, 12345.5 gives 12346 and 12344.5 gives 12344.
    // Leading blanks and trailing letters are ignored, text without a number counts as 0, and
    // 99999999999, beyond a 32-bit integer, is refused.
    const struct { const char* typed; bool stored; long kms; } cases[] = {
        {"12.500", true, 12}, {"abc", true, 0}, {"12345.5", true, 12346}, {"12344.5", true, 12344},
        {"  800km", true, 800}, {"99999999999", false, 0},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that an expected 0, as for "abc", must have been written by the
        // function. After a refusal the value is not looked at.
        long kms = -1;
        EXPECT_EQ(FrmLocAparatos::Kms_Tecleados(c.typed, kms), c.stored) << c.typed;
        if (c.stored) EXPECT_EQ(kms, c.kms) << c.typed;
    }
}

TEST_F(VehicleLocator, KilometreBoxStoresForItsOwnRow) {
    Add("Ana", "1111AAA", "Seat", "Ibiza", "Rojo", "100");
    Add("Bea", "2222BBB", "Seat", "Ibiza", "Rojo", "200");
    Add("Carlos", "3333CCC", "Seat", "Ibiza", "Rojo", "300");
    FrmLocAparatos& w = frmLocAparatos();
    w.Show();
    QApplication::processEvents();
    // Does what a click on a cell needs, in this order: choose the row, then place the box over
    // it. Changing the row closes an open box, so the reverse order would lose it.
    auto click = [&](int row) {
        w.Grid->SetRow(row);
        w.Situa_Caja_Kms(true);
    };
    click(1);
    ASSERT_TRUE(w.Editando_Kms());
    EXPECT_TRUE(w.txtKms->isVisible());
    EXPECT_EQ(w.txtKms->text(), "100");
    w.txtKms->setText("12.500");
    Key(Qt::Key_Return, w.txtKms);
    EXPECT_FALSE(w.Editando_Kms());
    // The table receives the parsed number, 12, while the grid cell keeps the text as typed.
    EXPECT_EQ(Get("SELECT Tipo FROM Aparatos WHERE NSerie = '1111AAA'").toString(), "12");
    EXPECT_EQ(w.Grid->TextMatrix(1, 3), "12.500");

    // Down stores and moves the box to the next row with that row's figure.
    click(2);
    w.txtKms->setText("2500");
    Key(Qt::Key_Down, w.txtKms);
    EXPECT_EQ(Get("SELECT Tipo FROM Aparatos WHERE NSerie = '2222BBB'").toString(), "2500");
    EXPECT_EQ(w.Grid->Row(), 3);
    EXPECT_TRUE(w.Editando_Kms());
    // The box now belongs to Carlos and must show his 300, not the 2500 just typed for Bea.
    EXPECT_EQ(w.txtKms->text(), "300");
    // Down on the last row: stored, the box stays over it.
    w.txtKms->setText("3500");
    Key(Qt::Key_Down, w.txtKms);
    EXPECT_EQ(w.Grid->Row(), 3);
    EXPECT_TRUE(w.Editando_Kms());
    EXPECT_EQ(Get("SELECT Tipo FROM Aparatos WHERE NSerie = '3333CCC'").toString(), "3500");

    // Another way of changing the row closes the box without storing.
    w.txtKms->setText("7777");
    w.Grid->SetRow(1);
    EXPECT_FALSE(w.Editando_Kms());
    EXPECT_FALSE(w.txtKms->isVisible());
    // Still the 3500 stored by the Down key above, so the 7777 was dropped when the row changed.
    EXPECT_EQ(Get("SELECT Tipo FROM Aparatos WHERE NSerie = '3333CCC'").toString(), "3500");

    // Up on the first vehicle stores and hides the box.
    click(1);
    w.txtKms->setText("150");
    Key(Qt::Key_Up, w.txtKms);
    EXPECT_FALSE(w.Editando_Kms());
    EXPECT_EQ(Get("SELECT Tipo FROM Aparatos WHERE NSerie = '1111AAA'").toString(), "150");

    // Without position 6 nothing is stored.
    Basico::Perfil_Actual = "11111011111";
    click(2);
    w.txtKms->setText("9");
    Key(Qt::Key_Return, w.txtKms);
    // Compared with the 2500 stored earlier in this test by the Down key, not with the 200 the
    // vehicle started with.
    EXPECT_EQ(Get("SELECT Tipo FROM Aparatos WHERE NSerie = '2222BBB'").toString(), "2500");
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El técnico actual no tiene permiso para modificar vehículos.");
}

TEST_F(VehicleLocator, KilometreBoxFollowsItsRowWhileScrolling) {
    // The client number is padded to two digits so that ordering by text matches the numbers:
    // Cliente 02 comes before Cliente 10. Row r therefore holds vehicle r - 1, and row 2 is plate
    // 1001AAA.
    for (int i = 0; i < 40; ++i) Add(QString("Cliente %1").arg(i, 2, 10, QChar('0')), QString("%1AAA").arg(1000 + i));
    FrmLocAparatos& w = frmLocAparatos();
    w.Show();
    QApplication::processEvents();
    w.Grid->SetRow(2);
    w.Situa_Caja_Kms(true);
    ASSERT_TRUE(w.txtKms->isVisible());
    w.txtKms->setText("4321");
    w.Grid->SetTopRow(10);   // the row scrolls above the first visible one
    EXPECT_FALSE(w.txtKms->isVisible());
    // Editing and visibility are separate states. Scrolling hides the box but keeps the edit and
    // its text, whereas changing the row ends it.
    EXPECT_TRUE(w.Editando_Kms());
    w.Grid->SetTopRow(1);    // and back: the box returns with what was typed
    EXPECT_TRUE(w.txtKms->isVisible());
    EXPECT_EQ(w.txtKms->text(), "4321");
    Key(Qt::Key_Return, w.txtKms);
    EXPECT_EQ(Get("SELECT Tipo FROM Aparatos WHERE NSerie = '1001AAA'").toString(), "4321");

    // The kilometre column scrolled off to the left: a click opens no box.
    w.Grid->resize(200, w.Grid->height());   // narrower than its columns fit
    // The scroll bar's range follows the new width once pending events have run, so this has to
    // come before maximum() is read. The second call lets the scrolling take effect before the box
    // is asked for.
    QApplication::processEvents();
    w.Grid->horizontalScrollBar()->setValue(w.Grid->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    w.Grid->SetRow(3);
    w.Situa_Caja_Kms(true);
    EXPECT_FALSE(w.Editando_Kms());
    EXPECT_FALSE(w.txtKms->isVisible());
}

TEST_F(VehicleLocator, PicksHandTheVehicleToTheirWindow) {
    Add("Ana", "1111AAA", "Seat", "Ibiza", "Rojo", "1500");
    // These boxes stand in for the fields of the window that asks for a vehicle. The locator
    // receives pointers to them, so they must outlive each pick.
    QLineEdit cliente, matricula, kms, modelo, motor, chasis;
    QComboBox marca;
    marca.setEditable(true);
    // Filled by position: client, plate, kilometres, make, model, engine, chassis. Five members
    // are line edits, so swapping two of them would still compile.
    FrmLocAparatos::Campos_Vehiculo campos{&cliente, &matricula, &kms, &marca, &modelo, &motor, &chasis};
    // The mission selects the destination: empty or 3 the first, 2 the second, 1 the third. "01"
    // behaves like "1", so the text is compared by its number. The third destination receives the
    // client but not the kilometres or the engine, and the other two the reverse.
    const struct { const char* mision; int destino; bool client; bool kmsEngine; } cases[] = {
        {"", 0, false, true}, {"3", 0, false, true}, {"2", 1, false, true}, {"1", 2, true, false}, {"01", 2, true, false},
    };
    for (const auto& c : cases) {
        // The x marks a field as untouched, which tells a value deliberately not handed over from
        // one that was written.
        for (QLineEdit* e : {&cliente, &matricula, &kms, &modelo, &motor, &chasis}) e->setText("x");
        marca.setEditText("x");
        FrmLocAparatos& w = frmLocAparatos();
        // All three are emptied first and one is filled, so a pick sent to the wrong destination
        // would leave the x marks in place.
        w.Destino_Averia = w.Destino_Cita = w.Destino_Certificado = {};
        (c.destino == 0 ? w.Destino_Averia : c.destino == 1 ? w.Destino_Cita : w.Destino_Certificado) = campos;
        w.iMision = c.mision;
        // Accepting closed the window in the previous round, so it has to be loaded again to have
        // a list to choose from.
        w.Widget();
        w.Acepta_Vehiculo();
        EXPECT_FALSE(w.IsLoaded()) << c.mision;
        EXPECT_EQ(w.iMision, "") << "closing empties the mission";
        EXPECT_EQ(matricula.text(), "1111AAA") << c.mision;
        EXPECT_EQ(marca.currentText(), "Seat") << c.mision;
        EXPECT_EQ(modelo.text(), "Ibiza") << c.mision;
        EXPECT_EQ(chasis.text(), "VIN1") << c.mision;
        EXPECT_EQ(cliente.text(), c.client ? "Ana" : "x") << c.mision;
        EXPECT_EQ(kms.text(), c.kmsEngine ? "1500" : "x") << c.mision;
        EXPECT_EQ(motor.text(), c.kmsEngine ? "TDI" : "x") << c.mision;
    }

    // Aceptar with nothing listed: the message, the locator closes, nothing written.
    matricula.setText("antes");
    FrmLocAparatos& w = frmLocAparatos();
    // The mission is empty after the last close, so this is the destination a pick would write to.
    // The plate keeping "antes" shows that it was not used.
    w.Destino_Averia = campos;
    w.Widget();
    w.cmbClientes->setEditText("Nadie");
    w.Localizar();
    w.Acepta_Vehiculo();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ha de seleccionarse el vehículo.");
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(matricula.text(), "antes");
}

TEST_F(VehicleLocator, PickerSetUpsShowTheirButtons) {
    Add("Ana", "1111AAA");
    Add("Ana", "2222BBB");
    Add("Luis", "3333CCC");
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& w = static_cast<FrmLocAparatos&>(f);
        EXPECT_EQ(w.Grid->Rows(), 3);   // that client's vehicles
        // isHidden reports whether the widget itself was hidden, whatever its parents' state, so
        // the check does not need the window on screen.
        EXPECT_FALSE(w.Picture1->isHidden());
        EXPECT_FALSE(w.cmdOK->isHidden());
        EXPECT_FALSE(w.Command26->isHidden());
        for (QWidget* b : {(QWidget*)w.Command1, (QWidget*)w.command2, (QWidget*)w.Command3, (QWidget*)w.Command4,
                           (QWidget*)w.Command5, (QWidget*)w.Command8, (QWidget*)w.butEliminar})
            EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
        // The accept button is moved onto the place of command2, which this set-up hides.
        EXPECT_EQ(w.cmdOK->pos(), w.command2->pos());
        EXPECT_EQ(w.iMision, "2");
    });
    // Opens the window modally and returns after it has closed, which is why the mission set to 2
    // is already empty on the next line.
    frmLocAparatos().Selecciona_Cliente("Ana", "2");
    EXPECT_EQ(frmLocAparatos().iMision, "");

    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& w = static_cast<FrmLocAparatos&>(f);
        EXPECT_EQ(w.Grid->Rows(), 4);   // every vehicle
        EXPECT_FALSE(w.cmdOK->isHidden());
        // This set-up hides Command8 but leaves the delete button, while the pick for one client
        // hides both.
        EXPECT_TRUE(w.Command8->isHidden());
        EXPECT_FALSE(w.butEliminar->isHidden());
        EXPECT_TRUE(w.Picture1->isHidden());
        EXPECT_EQ(w.iMision, "1");
    });
    frmLocAparatos().Selecciona_Certificado();

    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& w = static_cast<FrmLocAparatos&>(f);
        EXPECT_EQ(Clients(w), QStringList({"Luis"}));
        // Showing a client's vehicles is not a pick: there is no mission, and no button to accept.
        EXPECT_TRUE(w.cmdOK->isHidden());
        EXPECT_EQ(w.iMision, "");
    });
    frmLocAparatos().Vehiculos_Cliente("Luis");
    // Confirms that the three queued callbacks were used. Without it, a set-up that opened no
    // window would skip its expectations and still pass.
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
}

}  // namespace
