// Revision templates: created and edited line by line in their window from
// the fleet menu, checked, saved, found again in their locator and reopened.
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "workshop/frmPlantrev.h"
#include "workshop/revisions/frmLocPlantRev.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

namespace {

class RevisionTemplates : public TestEnv {
protected:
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
    static QStringList Rows() {
        QStringList out;
        for (int r = 0; r < G()->Rows(); ++r)
            out << G()->TextMatrix(r, 0) + "|" + G()->TextMatrix(r, 1) + "|" + G()->TextMatrix(r, 2);
        return out;
    }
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
    static QAction* Menu(const char* name) { return MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>(name); }
};

TEST_F(RevisionTemplates, ATemplateIsBuiltLineByLineCheckedAndSaved) {
    ASSERT_TRUE(Menu("mnuPlanRev")->isEnabled());
    Menu("mnuPlanRev")->trigger();
    ASSERT_TRUE(P().IsVisible());
    EXPECT_EQ(P().Caption(), "Plantilla de revisión");
    EXPECT_EQ(G()->Rows(), 0);
    EXPECT_EQ(P().ID_Plantilla_Actual, -1);

    // Nothing to save yet.
    P().Ctl<QPushButton>("cmdOk")->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El nombre de la plantilla de revisiones es obligatorio.");
    E("txtNombre")->setText("Flota ligera");
    P().Ctl<QPushButton>("cmdOk")->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Se ha de introducir alguna operación o punto a revisar.");

    struct Case { const char* desc; const char* kms; const char* message; };
    const Case cases[] = {
        {"Aceite", "10000", nullptr},
        {"", "5000", "La descripción no puede dejarse en blanco."},
        {"Filtro", "0", "Los kilómetros introducidos no son válidos."},
        {"Filtro", "abc", "Los kilómetros introducidos no son válidos."},
        {"Filtro", "", "Los kilómetros introducidos no son válidos."},
        {"Aceite", "20000", "Dicha operación ya fue dada de alta."},
        {"aceite", "20000", nullptr},   // letter case makes another operation
        {"Frenos", "-500", nullptr},
    };
    for (const Case& c : cases) {
        ui::Dialogs::ClearShown();
        Line(c.desc, c.kms);
        if (c.message) EXPECT_EQ(ui::Dialogs::LastPrompt(), QString::fromUtf8(c.message)) << c.desc << c.kms;
        else EXPECT_TRUE(ui::Dialogs::Shown().isEmpty()) << c.desc << c.kms;
    }
    E("txtDescripcion")->clear();
    E("txtKms")->clear();
    EXPECT_EQ(Rows(), QStringList({"1|Aceite|10000", "2|aceite|20000", "3|Frenos|-500"}));

    // A row taken back with No is changed in place; Yes deletes it.
    ui::Dialogs::QueueAnswer(ui::vbNo);
    P().Pulsa_Fila(0);
    EXPECT_EQ(E("txtDescripcion")->text(), "Aceite");
    Line("Aceite", "15000");
    ui::Dialogs::QueueAnswer(ui::vbYes);
    P().Pulsa_Fila(1);
    EXPECT_EQ(Rows(), QStringList({"1|Aceite|15000", "2|Frenos|-500"}));

    // A pending line is offered before saving.
    E("txtDescripcion")->setText("Neumáticos");
    E("txtKms")->setText("40000");
    ui::Dialogs::QueueAnswer(ui::vbYes);
    Key(E("txtNombre"), Qt::Key_F6);
    EXPECT_EQ(Stored("SELECT ID, Nombre FROM Plantillas"), QStringList({"1|Flota ligera"}));
    EXPECT_EQ(Stored("SELECT ID, Descripcion, Kms FROM Det_Plantillas ORDER BY rowid"),
              QStringList({"1|Aceite|15000", "1|Frenos|-500", "1|Neumáticos|40000"}));
    EXPECT_TRUE(P().IsLoaded());   // emptied for a new template
    EXPECT_EQ(E("txtNombre")->text(), "");
    EXPECT_EQ(G()->Rows(), 0);

    // Another template cannot take that name, whatever its letter case.
    E("txtNombre")->setText("FLOTA LIGERA");
    Line("Correa", "60000");
    P().Ctl<QPushButton>("cmdOk")->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ya existe dicho nombre en otra plantilla de revisiones.");
    E("txtNombre")->setText("Flota pesada");
    P().Ctl<QPushButton>("cmdOk")->click();
    EXPECT_EQ(Stored("SELECT ID, Nombre FROM Plantillas ORDER BY ID"), QStringList({"1|Flota ligera", "2|Flota pesada"}));

    // Esc closes without saving.
    E("txtNombre")->setText("Sin guardar");
    Key(E("txtNombre"), Qt::Key_Escape);
    EXPECT_FALSE(P().IsLoaded());
    EXPECT_EQ(Stored("SELECT Count(*) FROM Plantillas"), QStringList({"2"}));
}

TEST_F(RevisionTemplates, TheLocatorFindsTemplatesByPartOfTheNameAndReopensThem) {
    db::Database d = db::Database::Open(Basico::Ruta_Fichero("Revisiones.mdb"));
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
    EXPECT_EQ(names(), QStringList({"Furgonetas de reparto", "REPARTO urbano"}));
    nombre->setText("nada");
    l.Busca_Plantillas();
    EXPECT_TRUE(names().isEmpty());
    nombre->setText("  ");
    l.Busca_Plantillas();
    ASSERT_EQ(names().size(), 3);

    g->SetRow(1);
    l.Ctl<QPushButton>("Command3")->click();
    ASSERT_TRUE(P().IsVisible());
    EXPECT_EQ(P().ID_Plantilla_Actual, 2);
    EXPECT_EQ(E("txtNombre")->text(), "Furgonetas de reparto");
    EXPECT_EQ(Rows(), QStringList({"1|Aceite|10000", "2|Frenos|30000"}));
    // Saved again under its own name.
    P().Ctl<QPushButton>("cmdOk")->click();
    EXPECT_EQ(Stored("SELECT Nombre FROM Plantillas WHERE ID = 2"), QStringList({"Furgonetas de reparto"}));
    // An ID that is not stored opens a new template.
    P().Entrar(99);
    EXPECT_EQ(P().ID_Plantilla_Actual, -1);
    EXPECT_EQ(E("txtNombre")->text(), "");
}

}  // namespace
