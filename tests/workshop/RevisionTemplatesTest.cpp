// Revision templates: created and edited line by line in their window from
// the fleet menu, checked, saved, found again in their locator and reopened;
// a vehicle's own copy of its template's operations.
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "workshop/frmAparato.h"
#include "workshop/frmPlantrev.h"
#include "workshop/revisions/frmPartRev.h"
#include "workshop/revisions/frmLocPlantRev.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

namespace {

// Works through the life of a revision template and of the plans derived from it. A template is
// typed line by line into a grid, checked, and saved in Revisiones.mdb as one row of Plantillas
// with its lines in Det_Plantillas, joined by ID. The locator finds it by name and hands its ID
// back to the editor. A vehicle's plan starts from the template's lines and is stored under its
// plate only while it differs from them. The tests type into the controls, queue the answers
// before the step that asks, and compare grid and tables as lists of joined strings.
class RevisionTemplates : public TestEnv {
protected:
    // The bases come first, then the template tables, and the main window last, since the tests
    // open the windows from its menu.
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        frmPlantrev().Actualiza_Plantilla_Revisiones();
        MDIPrinc().Muestra();
    }
    void TearDown() override {
        frmPlantrev().Close();
        frmLocPlantRev().Close();
        TestEnv::TearDown();
    }
    static FrmPlantrev& P() { return frmPlantrev(); }
    static QLineEdit* E(const char* name) { return P().Ctl<QLineEdit>(name); }
    static ui::Grid* G() { return P().Ctl<ui::Grid>("Grid"); }
    static void Key(QWidget* w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    // Types a line and presses Enter in the period box.
    static void Line(const QString& desc, const QString& kms) {
        E("txtDescripcion")->setText(desc);
        E("txtKms")->setText(kms);
        E("txtKms")->setFocus();
        Key(E("txtKms"), Qt::Key_Return);
    }
    // Gives number, description and kilometres of each line. This grid has no heading, so row 0 is
    // the first line, and the number in column 0 is its position counted from 1.
    static QStringList Rows() {
        QStringList out;
        for (int r = 0; r < G()->Rows(); ++r)
            out << G()->TextMatrix(r, 0) + "|" + G()->TextMatrix(r, 1) + "|" + G()->TextMatrix(r, 2);
        return out;
    }
    // Reads through a connection of its own, so it sees what was really stored and not what a
    // window holds. A query that does not open gives an empty list, like one without rows.
    QStringList Stored(const QString& sql) {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero("Revisiones.mdb"));
        QStringList out;
        db::Recordset rs = d.OpenRecordset(sql);
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int c = 0; c < rs.FieldCount(); ++c) cells << rs.FieldText(c);
            out << cells.join('|');
        }
        rs.Close();
        d.Close();
        return out;
    }
    // Finds the action by its object name and gives null if there is none; the tests use the
    // result at once, so the name has to exist.
    static QAction* Menu(const char* name) { return MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>(name); }
};

// The steps build on each other: the grid filled by the table of cases is then edited, saved and
// used as the rival for a second template.
TEST_F(RevisionTemplates, ATemplateIsBuiltLineByLineCheckedAndSaved) {
    ASSERT_TRUE(Menu("mnuPlanRev")->isEnabled());
    Menu("mnuPlanRev")->trigger();
    ASSERT_TRUE(P().IsVisible());
    EXPECT_EQ(P().Caption(), "Plantilla de revisión");
    EXPECT_EQ(G()->Rows(), 0);
    // -1 stands for a template that has no ID yet; it gets one when it is saved.
    EXPECT_EQ(P().ID_Plantilla_Actual, -1);

    // Nothing to save yet.
    P().Ctl<QPushButton>("cmdOk")->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El nombre de la plantilla de revisiones es obligatorio.");
    E("txtNombre")->setText("Flota ligera");
    P().Ctl<QPushButton>("cmdOk")->click();
    // With the name given, the next refusal is about the lines: a template needs at least one.
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Se ha de introducir alguna operación o punto a revisar.");

    // A null message means that the line must be accepted without any dialog.
    struct Case { const char* desc; const char* kms; const char* message; };
    // The cases share one grid and their order counts: the second "Aceite" is refused only because
    // the first is already there. Zero is refused but -500 is accepted, and "60.000" is read as
    // 60000 while "12,5" is not a valid period.
    const Case cases[] = {
        {"Aceite", "10000", nullptr},
        {"", "5000", "La descripción no puede dejarse en blanco."},
        {"Filtro", "0", "Los kilómetros introducidos no son válidos."},
        {"Filtro", "abc", "Los kilómetros introducidos no son válidos."},
        {"Filtro", "", "Los kilómetros introducidos no son válidos."},
        {"Filtro", "12x", "Los kilómetros introducidos no son válidos."},
        {"Filtro", "12,5", "Los kilómetros introducidos no son válidos."},
        {"Aceite", "20000", "Dicha operación ya fue dada de alta."},
        {"aceite", "20000", nullptr},   // letter case makes another operation
        {"Frenos", "-500", nullptr},
        {"Correa", "60.000", nullptr},   // a thousands point
    };
    for (const Case& c : cases) {
        // Without this, the prompt of an earlier case could pass for the answer to the present
        // one.
        ui::Dialogs::ClearShown();
        Line(c.desc, c.kms);
        if (c.message) EXPECT_EQ(ui::Dialogs::LastPrompt(), QString::fromUtf8(c.message)) << c.desc << c.kms;
        else EXPECT_TRUE(ui::Dialogs::Shown().isEmpty()) << c.desc << c.kms;
    }
    E("txtDescripcion")->clear();
    E("txtKms")->clear();
    // Four of the eleven lines were accepted, and they are numbered without gaps.
    EXPECT_EQ(Rows(), QStringList({"1|Aceite|10000", "2|aceite|20000", "3|Frenos|-500", "4|Correa|60000"}));

    // A row taken back with No is changed in place; Yes deletes it.
    ui::Dialogs::QueueAnswer(ui::vbNo);
    P().Pulsa_Fila(0);
    EXPECT_EQ(E("txtDescripcion")->text(), "Aceite");
    // The row being changed is not compared with itself, so its own description is not refused as
    // a repeat.
    Line("Aceite", "15000");
    ui::Dialogs::QueueAnswer(ui::vbYes);
    // Row 1 is the lower-case "aceite". The lines below it move up and are numbered again: Frenos
    // goes from 3 to 2.
    P().Pulsa_Fila(1);
    EXPECT_EQ(Rows(), QStringList({"1|Aceite|15000", "2|Frenos|-500", "3|Correa|60000"}));

    // A pending line is offered before saving.
    E("txtDescripcion")->setText("Neumáticos");
    E("txtKms")->setText("40000");
    // Yes takes the pending line into the grid before the save, so Neumáticos is stored as the
    // fourth line.
    ui::Dialogs::QueueAnswer(ui::vbYes);
    Key(E("txtNombre"), Qt::Key_F6);
    EXPECT_EQ(Stored("SELECT ID, Nombre FROM Plantillas"), QStringList({"1|Flota ligera"}));
    // Ordering by rowid gives the order of insertion, which must be that of the grid.
    EXPECT_EQ(Stored("SELECT ID, Descripcion, Kms FROM Det_Plantillas ORDER BY rowid"),
              QStringList({"1|Aceite|15000", "1|Frenos|-500", "1|Correa|60000", "1|Neumáticos|40000"}));
    EXPECT_TRUE(P().IsLoaded());   // emptied for a new template
    EXPECT_EQ(E("txtNombre")->text(), "");
    EXPECT_EQ(G()->Rows(), 0);

    // Another template cannot take that name, whatever its letter case.
    E("txtNombre")->setText("FLOTA LIGERA");
    // With a line in the grid, the name is the only thing left that can be refused.
    Line("Correa", "60000");
    P().Ctl<QPushButton>("cmdOk")->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ya existe dicho nombre en otra plantilla de revisiones.");
    // The refused save kept the line, so a new name is enough for the second template to go in
    // with ID 2.
    E("txtNombre")->setText("Flota pesada");
    P().Ctl<QPushButton>("cmdOk")->click();
    EXPECT_EQ(Stored("SELECT ID, Nombre FROM Plantillas ORDER BY ID"), QStringList({"1|Flota ligera", "2|Flota pesada"}));

    // Esc closes without saving.
    E("txtNombre")->setText("Sin guardar");
    Key(E("txtNombre"), Qt::Key_Escape);
    EXPECT_FALSE(P().IsLoaded());
    EXPECT_EQ(Stored("SELECT Count(*) FROM Plantillas"), QStringList({"2"}));
}

// The check and the save are separate steps, and another program can write in between. The save
// therefore has to look at the name again by itself and, on finding it taken, write nothing.
TEST_F(RevisionTemplates, ANameAnotherWorkstationTakesAfterTheCheckIsRefusedOnSaving) {
    P().Entrar(-1);
    E("txtNombre")->setText("Flota ligera");
    Line("Aceite", "10000");
    ASSERT_TRUE(P().Valida_Plantilla());
    // Between the check and the save another workstation stores a template of that name.
    db::Database d = db::Database::Open(Basico::Ruta_Fichero("Revisiones.mdb"));
    // The letter case differs on purpose, and the ID leaves a gap below it that shows how the next
    // one is chosen.
    ASSERT_TRUE(d.Execute("INSERT INTO Plantillas (ID, Nombre) VALUES (4, 'FLOTA LIGERA')"));
    d.Close();
    ui::Dialogs::ClearShown();
    EXPECT_FALSE(P().Graba_Plantilla());
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ya existe dicho nombre en otra plantilla de revisiones.");
    // Exactly one message: the refusal must not be followed by a second one about a failed save.
    EXPECT_EQ(ui::Dialogs::Shown().size(), 1);
    EXPECT_EQ(Stored("SELECT ID, Nombre FROM Plantillas"), QStringList({"4|FLOTA LIGERA"}));
    // A refused save leaves no lines behind without their template.
    EXPECT_TRUE(Stored("SELECT * FROM Det_Plantillas").isEmpty());
    // The window keeps what was typed, to be saved under another name.
    EXPECT_EQ(E("txtNombre")->text(), "Flota ligera");
    EXPECT_EQ(Rows(), QStringList({"1|Aceite|10000"}));
    E("txtNombre")->setText("Flota media");
    EXPECT_TRUE(P().Graba_Plantilla());
    // The new ID is one above the highest stored: 5 after 4, although only one template existed.
    EXPECT_EQ(Stored("SELECT ID, Nombre FROM Plantillas ORDER BY ID"), QStringList({"4|FLOTA LIGERA", "5|Flota media"}));
}

TEST_F(RevisionTemplates, TheLocatorFindsTemplatesByPartOfTheNameAndReopensThem) {
    db::Database d = db::Database::Open(Basico::Ruta_Fichero("Revisiones.mdb"));
    // The IDs follow another order than the names, so the list below shows sorting by name.
    // "REPARTO" in capitals serves the search by "reparto".
    ASSERT_TRUE(d.Execute("INSERT INTO Plantillas (ID, Nombre) VALUES (1, 'Taxis'), (2, 'Furgonetas de reparto'), (3, 'REPARTO urbano')"));
    ASSERT_TRUE(d.Execute("INSERT INTO Det_Plantillas (ID, Descripcion, Kms) VALUES (2, 'Aceite', 10000), (2, 'Frenos', 30000)"));
    d.Close();
    ASSERT_TRUE(Menu("mnuLocPlantRev")->isEnabled());
    Menu("mnuLocPlantRev")->trigger();
    FrmLocPlantRev& l = frmLocPlantRev();
    ASSERT_TRUE(l.IsVisible());
    EXPECT_EQ(l.Caption(), "Localización de plantilla de revision");
    ui::Grid* g = l.Ctl<ui::Grid>("Grid");
    auto names = [g] {
        QStringList out;
        // Unlike the editor's grid, this one has a heading in row 0, so the templates start at row
        // 1. Their name is in column 1.
        for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, 1);
        return out;
    };
    EXPECT_EQ(names(), QStringList({"Furgonetas de reparto", "REPARTO urbano", "Taxis"}));

    // Choosing before a row was clicked asks for one.
    l.Ctl<QPushButton>("Command3")->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Se ha de seleccionar alguna línea.");

    auto* nombre = l.Ctl<QLineEdit>("txtNombre");
    nombre->setText("reparto");
    Key(nombre, Qt::Key_Return);
    // The text is found anywhere in the name and in any letter case: at the end of one, at the
    // start of the other.
    EXPECT_EQ(names(), QStringList({"Furgonetas de reparto", "REPARTO urbano"}));
    nombre->setText("nada");
    l.Busca_Plantillas();
    EXPECT_TRUE(names().isEmpty());
    // A name of spaces alone counts as no filter and brings all three back.
    nombre->setText("  ");
    l.Busca_Plantillas();
    ASSERT_EQ(names().size(), 3);

    // Row 1 is the first below the heading, "Furgonetas de reparto", whose ID is 2.
    g->SetRow(1);
    l.Ctl<QPushButton>("Command3")->click();
    ASSERT_TRUE(P().IsVisible());
    EXPECT_EQ(P().ID_Plantilla_Actual, 2);
    EXPECT_EQ(E("txtNombre")->text(), "Furgonetas de reparto");
    EXPECT_EQ(Rows(), QStringList({"1|Aceite|10000", "2|Frenos|30000"}));
    // Saved again under its own name.
    P().Ctl<QPushButton>("cmdOk")->click();
    // A template does not clash with its own stored name, so saving it unchanged goes through.
    EXPECT_EQ(Stored("SELECT Nombre FROM Plantillas WHERE ID = 2"), QStringList({"Furgonetas de reparto"}));
    // An ID that is not stored opens a new template.
    P().Entrar(99);
    // The editor falls back to -1 instead of keeping 99, so a save would create a template and not
    // write to an ID that does not exist.
    EXPECT_EQ(P().ID_Plantilla_Actual, -1);
    EXPECT_EQ(E("txtNombre")->text(), "");
}

}  // namespace

// ------------------------------------------------------------------ a vehicle's own plan

namespace {

// Adds one template with two lines, "Flota", from which the plans of these tests start.
class OwnPlan : public RevisionTemplates {
protected:
    // The base class creates the tables, so its SetUp has to run before the rows are inserted.
    void SetUp() override {
        RevisionTemplates::SetUp();
        db::Database d = db::Database::Open(Basico::Ruta_Fichero("Revisiones.mdb"));
        ASSERT_TRUE(d.Execute("INSERT INTO Plantillas (ID, Nombre) VALUES (1, 'Flota')"));
        ASSERT_TRUE(d.Execute("INSERT INTO Det_Plantillas (ID, Descripcion, Kms) VALUES (1, 'Aceite', 10000), (1, 'Frenos', 30000)"));
        d.Close();
    }
    // The plan and the vehicle record are closed before the base class takes down what they work
    // on.
    void TearDown() override {
        frmPartRev().Close();
        if (frmAparato().IsLoaded()) frmAparato().Close();
        RevisionTemplates::TearDown();
    }
    // Opens the plan of the plate as the vehicle record does and lets `act` work on it.
    void Plan(const QString& plate, const std::function<void(FrmPartRev&)>& act) {
        // The plan's window is modal: act runs inside Entrar and has to close it, or Entrar would
        // not return. act is copied into the queued function, and the cast holds because the next
        // window to open is the plan's.
        ui::Dialogs::QueueModal([act](ui::Form& f) { act(static_cast<FrmPartRev&>(f)); });
        frmPartRev().Entrar(plate, frmPlantrev().Devuelve_ID("Flota"));
    }
    // Leaves the line number out, so only descriptions and periods are compared.
    static QStringList PlanRows(FrmPartRev& f) {
        ui::Grid* g = f.Ctl<ui::Grid>("Grid");
        QStringList out;
        for (int r = 0; r < g->Rows(); ++r) out << g->TextMatrix(r, 1) + "|" + g->TextMatrix(r, 2);
        return out;
    }
    // Answering No brings the row back into the boxes instead of deleting it, and Enter then
    // stores the new period in the same row.
    static void SetPeriod(FrmPartRev& f, int row, const QString& kms) {
        ui::Dialogs::QueueAnswer(ui::vbNo);
        f.Pulsa_Fila(row);
        f.Ctl<QLineEdit>("txtKms")->setText(kms);
        f.Ctl<QLineEdit>("txtKms")->setFocus();
        Key(f.Ctl<QLineEdit>("txtKms"), Qt::Key_Return);
    }
};

TEST_F(OwnPlan, TheVehicleRecordOpensItsPlanKeptOnlyWhileItDiffersFromTheTemplate) {
    // From the vehicle record's button.
    FrmAparato& w = frmAparato();
    w.Restaura();
    w.txtNSerie->setText("1111AAA");
    w.cmbTRevision->setCurrentText("Flota");
    // The button is expected to be enabled once the record has a plate and a template.
    ASSERT_TRUE(w.Command2->isEnabled());
    // Filled while the plan is open and compared after the click has returned, when the window is
    // already closed.
    QStringList shown;
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        auto& p = static_cast<FrmPartRev&>(f);
        EXPECT_EQ(p.Ctl<QLabel>("lblMatricula")->text(), "1111AAA");
        shown = PlanRows(p);
        p.Ctl<QPushButton>("cmdOk")->click();   // unchanged: nothing stored
    });
    w.Command2->click();
    EXPECT_EQ(shown, QStringList({"Aceite|10000", "Frenos|30000"}));
    EXPECT_FALSE(frmPartRev().Es_Particular("1111AAA"));

    // A changed period makes an own plan.
    Plan("1111AAA", [](FrmPartRev& p) {
        SetPeriod(p, 0, "15000");
        Key(p.Ctl<QLineEdit>("txtKms"), Qt::Key_F6);
    });
    EXPECT_TRUE(frmPartRev().Es_Particular("1111AAA"));
    EXPECT_EQ(Stored("SELECT ID, Matricula, ID_Plantilla FROM Personalizacion"), QStringList({"1|1111AAA|1"}));
    // The own plan is a full copy of the lines and not just the changed one: Frenos is stored too,
    // with its period untouched.
    EXPECT_EQ(Stored("SELECT Descripcion, Kms FROM Det_Personalizacion WHERE ID = 1 ORDER BY rowid"),
              QStringList({"Aceite|15000", "Frenos|30000"}));

    // Reopened it shows the own plan; Esc keeps it as it is.
    Plan("1111AAA", [](FrmPartRev& p) {
        EXPECT_EQ(PlanRows(p), QStringList({"Aceite|15000", "Frenos|30000"}));
        // Enter has already put 99 into the grid when Esc is pressed, so the stored 15000 shows
        // that Esc drops accepted lines as well.
        SetPeriod(p, 0, "99");
        Key(p.Ctl<QLineEdit>("txtKms"), Qt::Key_Escape);
    });
    EXPECT_EQ(Stored("SELECT Kms FROM Det_Personalizacion ORDER BY rowid"), QStringList({"15000", "30000"}));

    // The template's periods back, in another order: the own plan goes.
    Plan("1111AAA", [](FrmPartRev& p) {
        ui::Dialogs::QueueAnswer(ui::vbYes);
        p.Pulsa_Fila(0);
        // The row was deleted and comes back at the end in lower case. Neither matters when the
        // plan is compared with its template, although the template editor treats "Aceite" and
        // "aceite" as two operations.
        p.Ctl<QLineEdit>("txtDescripcion")->setText("aceite");
        p.Ctl<QLineEdit>("txtKms")->setText("10000");
        p.Ctl<QPushButton>("Picture3")->click();
        EXPECT_EQ(PlanRows(p), QStringList({"Frenos|30000", "aceite|10000"}));
        p.Ctl<QPushButton>("cmdOk")->click();
    });
    EXPECT_FALSE(frmPartRev().Es_Particular("1111AAA"));
    // Dropping an own plan takes its lines along and leaves none behind.
    EXPECT_TRUE(Stored("SELECT * FROM Det_Personalizacion").isEmpty());
}

TEST_F(OwnPlan, PlansWithRepeatsOrWithoutLinesAreTheirOwn) {
    // {Aceite, Aceite} is not {Aceite, Frenos}: each template line answers once.
    Plan("2222BBB", [](FrmPartRev& p) {
        // Frenos is replaced by a second Aceite. The plan still has two lines and each of them
        // exists in the template, so only a one-to-one match finds the difference.
        ui::Dialogs::QueueAnswer(ui::vbYes);
        p.Pulsa_Fila(1);
        p.Ctl<QLineEdit>("txtDescripcion")->setText("Aceite");
        p.Ctl<QLineEdit>("txtKms")->setText("10000");
        p.Ctl<QPushButton>("Picture3")->click();   // a repeated description is accepted here
        EXPECT_EQ(PlanRows(p), QStringList({"Aceite|10000", "Aceite|10000"}));
        p.Ctl<QPushButton>("cmdOk")->click();
    });
    EXPECT_TRUE(frmPartRev().Es_Particular("2222BBB"));
    // Every line removed: an own plan without operations.
    Plan("3333CCC", [](FrmPartRev& p) {
        for (int i = 0; i < 2; ++i) {
            // Each deletion asks once, so one answer is queued per turn. Row 0 is clicked both
            // times because the second line moves up.
            ui::Dialogs::QueueAnswer(ui::vbYes);
            p.Pulsa_Fila(0);
        }
        p.Ctl<QPushButton>("cmdOk")->click();
    });
    // An empty plan is not the same as having none: its row in Personalizacion, without any lines,
    // is what keeps the vehicle from following the template.
    EXPECT_TRUE(frmPartRev().Es_Particular("3333CCC"));
    // ID 1 went to the plan of 2222BBB above.
    EXPECT_EQ(Stored("SELECT ID FROM Personalizacion WHERE Matricula = '3333CCC'"), QStringList({"2"}));
    EXPECT_TRUE(Stored("SELECT * FROM Det_Personalizacion WHERE ID = 2").isEmpty());
}

}  // namespace
