// The families and subfamilies editor: adding and deleting on the window's
// own copy, storing on Aceptar, discarding on Salir, and what other
// workstations stored meanwhile.
#include "catalogue/frmSubFam.h"
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "data/Instalacion.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Calls the window's own methods and looks at its named widgets, then compares what the lists show
// with the rows found in Ventas.mdb. Each test begins from the same seeded tables and opens the
// window with Entrar, which loads them; later edits show in the lists at once but reach the file
// only through Graba_Familias. A question is answered from a queue, so the answer has to be queued
// before the call that asks it. The window and the current profile outlive a single test, which is
// why both are reset around each one.
class FamiliesEditor : public TestEnv {
protected:
    // The seed comes last because its statements need the tables in place. Besides three ordinary
    // subfamilies it plants two odd rows: a family whose name is NULL, and a subfamily under
    // HUERFANA, which has no row in Familia. Later tests rely on both to tell a save from an
    // untouched file.
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        ui::Dialogs::Reset();
        // With an empty profile the save is allowed; the profile test sets its own value.
        Basico::Perfil_Actual.clear();
        Sql({"DELETE FROM Familia", "DELETE FROM SubFamilias",
             "INSERT INTO Familia (Nombre) VALUES ('FRENOS')", "INSERT INTO Familia (Nombre) VALUES ('MOTOR')",
             "INSERT INTO Familia (Nombre) VALUES (NULL)",
             "INSERT INTO SubFamilias (Familia, Subfamilia) VALUES ('FRENOS', 'Pastillas')",
             "INSERT INTO SubFamilias (Familia, Subfamilia) VALUES ('FRENOS', 'Discos')",
             "INSERT INTO SubFamilias (Familia, Subfamilia) VALUES ('MOTOR', 'Filtros')",
             "INSERT INTO SubFamilias (Familia, Subfamilia) VALUES ('HUERFANA', 'Suelta')"});
    }
    // Several tests end with the window still open, so it is closed here, before the base class
    // takes its environment down. Clearing the profile stops a restricted one from leaking into
    // the next test.
    void TearDown() override {
        if (frmSubFam().IsLoaded()) frmSubFam().Close();
        Basico::Perfil_Actual.clear();
        TestEnv::TearDown();
    }
    QString Ventas() const { return Basico::Ruta_Fichero("Ventas.mdb"); }
    void Sql(const QStringList& statements) { look::Build(Ventas(), statements); }
    QLineEdit* Box(const char* name) { return frmSubFam().Ctl<QLineEdit>(QString::fromLatin1(name)); }
    QListWidget* List(const char* name) { return frmSubFam().Ctl<QListWidget>(QString::fromLatin1(name)); }
    QStringList Items(const char* name) {
        QStringList all;
        for (int i = 0; i < List(name)->count(); ++i) all << List(name)->item(i)->text();
        return all;
    }
    QString Selected() {
        const auto sel = List("lstFamilia")->selectedItems();
        return sel.isEmpty() ? QString("<none>") : sel.first()->text();
    }
    void AddFamily(const QString& name) {
        Box("txtFamilia")->setText(name);
        frmSubFam().Anade_Familia();
    }
    // The match is exact, so the name must be written as listed. A failed assertion leaves only
    // this helper, and the calling test carries on with the earlier selection.
    void Pick(const QString& family) {
        const auto found = List("lstFamilia")->findItems(family, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << family.toStdString();
        List("lstFamilia")->setCurrentItem(found.first());
    }
    // Reads in rowid order, so the expected lists also check the order in which the save wrote the
    // rows. A NULL name comes back as "<null>".
    QStringList StoredFamilies() { return look::Texts(Ventas(), "SELECT Nombre FROM Familia ORDER BY rowid"); }
    // Sorted by the joined text, so the expected pairs are alphabetical whatever order they were
    // inserted in.
    QStringList StoredPairs() {
        return look::Texts(Ventas(), "SELECT Familia || '/' || Subfamilia FROM SubFamilias ORDER BY 1");
    }
};

TEST_F(FamiliesEditor, OpensWithTheStoredFamiliesAndTheSubfamiliesOfThePickedOne) {
    frmSubFam().Entrar();
    EXPECT_EQ(frmSubFam().Caption(), "Familias y subfamilias");
    EXPECT_EQ(Items("lstFamilia"), QStringList({"FRENOS", "MOTOR"})) << "a family without name is not listed";
    EXPECT_EQ(Selected(), "<none>");
    // isHidden tells whether the list itself was hidden, and does not depend on its window being
    // on screen.
    EXPECT_TRUE(List("lstSubFamilia")->isHidden()) << "the subfamily side shows only with a family picked";

    Pick("FRENOS");
    EXPECT_FALSE(List("lstSubFamilia")->isHidden());
    // The seed inserts Pastillas before Discos, so this order cannot come from the table.
    EXPECT_EQ(Items("lstSubFamilia"), QStringList({"Discos", "Pastillas"})) << "sorted by name";
    EXPECT_EQ(Box("txtFamilia")->maxLength(), 50);
    EXPECT_EQ(Box("txtSubFamilia")->maxLength(), 50);
}

TEST_F(FamiliesEditor, AddingFamiliesKeepsTheListInOrderAndRefusesBlanksAndRepeats) {
    frmSubFam().Entrar();
    struct Case {
        const char* typed;
        const char* message;      // "" for none
        const char* selected;     // the family picked afterwards
        const char* list;
    };
    // The cases run one after another on the same open window, so each expected list includes the
    // names accepted before it. "frenos" counts as a repeat of FRENOS: the comparison ignores
    // case.
    const Case cases[] = {
        {"", "El nombre de la familia no puede dejarse en blanco.", "<none>", "FRENOS|MOTOR"},
        {"frenos", "Ya existe dicha familia.", "<none>", "FRENOS|MOTOR"},
        {"ZAPATAS", "", "<none>", "FRENOS|MOTOR|ZAPATAS"},         // at the end: nothing picked
        {"Aceites", "", "Aceites", "Aceites|FRENOS|MOTOR|ZAPATAS"}, // before another: picked
        {"   ", "", "Aceites", "   |Aceites|FRENOS|MOTOR|ZAPATAS"},  // blanks are a name
    };
    for (const Case& c : cases) {
        // Forgets the previous case's message, so that an empty LastPrompt means this case gave
        // none.
        ui::Dialogs::ClearShown();
        AddFamily(QString::fromUtf8(c.typed));
        EXPECT_EQ(ui::Dialogs::LastPrompt(), QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(Items("lstFamilia").join("|"), QString::fromUtf8(c.list)) << c.typed;
        if (QString::fromUtf8(c.typed) != "   ") EXPECT_EQ(Selected(), QString::fromUtf8(c.selected)) << c.typed;
        // The family box is emptied even when the name is refused, unlike the subfamily box, which
        // keeps a repeated name.
        EXPECT_TRUE(Box("txtFamilia")->text().isEmpty()) << c.typed;
    }
    // A new family before another shows its (empty) subfamilies.
    Pick("Aceites");
    EXPECT_TRUE(Items("lstSubFamilia").isEmpty());
    // An empty list is still shown; it is hidden only while no family is picked.
    EXPECT_FALSE(List("lstSubFamilia")->isHidden());
}

TEST_F(FamiliesEditor, SubfamiliesAreAddedOnceAndDeletedAfterTheQuestion) {
    frmSubFam().Entrar();
    Pick("FRENOS");
    Box("txtSubFamilia")->setText("");
    frmSubFam().Anade_Subfamilia();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El nombre de la subfamilia no puede dejarse en blanco.");

    Box("txtSubFamilia")->setText("discos");
    frmSubFam().Anade_Subfamilia();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ya existe dicha subfamilia.");
    EXPECT_EQ(Box("txtSubFamilia")->text(), "discos") << "the typed name stays";

    Box("txtSubFamilia")->setText("Bombines");
    frmSubFam().Anade_Subfamilia();
    EXPECT_EQ(Items("lstSubFamilia"), QStringList({"Bombines", "Discos", "Pastillas"}));
    EXPECT_TRUE(Box("txtSubFamilia")->text().isEmpty());

    // No keeps it; yes deletes it.
    ui::Dialogs::QueueAnswer(ui::vbNo);
    // The argument is a row of the sorted list: Bombines went in at 0, so row 1 is Discos.
    frmSubFam().Borra_Subfamilia(1);
    EXPECT_EQ(Items("lstSubFamilia").size(), 3);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    frmSubFam().Borra_Subfamilia(1);
    EXPECT_EQ(Items("lstSubFamilia"), QStringList({"Bombines", "Pastillas"}));
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "¿Desea eliminar la subfamilia seleccionada?");

    // Nothing reached the file yet.
    EXPECT_EQ(StoredPairs(), QStringList({"FRENOS/Discos", "FRENOS/Pastillas", "HUERFANA/Suelta", "MOTOR/Filtros"}));
    EXPECT_FALSE(look::HasTable(Ventas(), "Prov_SubFamilias")) << "the copy is the window's own";
}

TEST_F(FamiliesEditor, DeletingAFamilyTakesItsSubfamiliesAndAddingItBackStartsEmpty) {
    frmSubFam().Entrar();
    Pick("FRENOS");
    ui::Dialogs::QueueAnswer(ui::vbNo);
    // Works on the picked family. Answering No leaves it picked, which is why the second call
    // needs no new Pick.
    frmSubFam().Borra_Familia();
    EXPECT_EQ(Items("lstFamilia"), QStringList({"FRENOS", "MOTOR"}));
    ui::Dialogs::QueueAnswer(ui::vbYes);
    frmSubFam().Borra_Familia();
    EXPECT_EQ(ui::Dialogs::LastPrompt(),
              "¿Desea eliminar la familia seleccionada?\n(Se eliminarán también las subfamilias correspondientes a "
              "dicha familia)");
    EXPECT_EQ(Items("lstFamilia"), QStringList({"MOTOR"}));
    EXPECT_EQ(Selected(), "<none>");
    EXPECT_TRUE(List("lstSubFamilia")->isHidden());

    AddFamily("FRENOS");
    EXPECT_EQ(Selected(), "FRENOS");
    // Adding the name again does not bring back Pastillas and Discos, which were deleted along
    // with it.
    EXPECT_TRUE(Items("lstSubFamilia").isEmpty());
    ASSERT_TRUE(frmSubFam().Graba_Familias());
    // A successful save closes the window; a refused or failed one leaves it open.
    EXPECT_FALSE(frmSubFam().IsLoaded());
    EXPECT_EQ(StoredFamilies(), QStringList({"FRENOS", "MOTOR"})) << "list order, no unnamed row";
    // The save removes the pairs of FRENOS, which is listed again but empty. HUERFANA was not
    // listed in the window, so its pair is left alone.
    EXPECT_EQ(StoredPairs(), QStringList({"HUERFANA/Suelta", "MOTOR/Filtros"}))
        << "a subfamily of an unlisted family survives";
}

TEST_F(FamiliesEditor, SalirAndEscLeaveTheTablesAsTheyWere) {
    const QStringList families = StoredFamilies(), pairs = StoredPairs();
    // The first pass closes the window directly, the second presses Esc; both carry the same
    // unsaved deletion and addition.
    for (int way = 0; way < 2; ++way) {
        frmSubFam().Entrar();
        Pick("MOTOR");
        ui::Dialogs::QueueAnswer(ui::vbYes);
        frmSubFam().Borra_Familia();
        AddFamily("NUEVA");
        if (way == 0) {
            frmSubFam().Close();
        } else {
            QWidget* w = frmSubFam().Widget();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            // sendEvent delivers at once and needs no keyboard focus, so the result can be checked
            // on the next line. Press and release are both sent, as a real keystroke would.
            QApplication::sendEvent(w, &press);
            QApplication::sendEvent(w, &release);
        }
        EXPECT_FALSE(frmSubFam().IsLoaded()) << way;
        EXPECT_EQ(StoredFamilies(), families) << way;
        EXPECT_EQ(StoredPairs(), pairs) << way;
    }
    // Opening again starts from the stored tables.
    frmSubFam().Entrar();
    EXPECT_EQ(Items("lstFamilia"), QStringList({"FRENOS", "MOTOR"}));
}

TEST_F(FamiliesEditor, NamesStoredElsewhereMeanwhileAreKeptByTheSave) {
    frmSubFam().Entrar();
    Pick("FRENOS");
    ui::Dialogs::QueueAnswer(ui::vbYes);
    frmSubFam().Borra_Familia();
    AddFamily("CARROCERIA");
    // Another workstation (or the article card) stores names meanwhile,
    // one of them under the family deleted here.
    Sql({"INSERT INTO Familia (Nombre) VALUES ('ELECTRICIDAD')",
         "INSERT INTO SubFamilias (Familia, Subfamilia) VALUES ('ELECTRICIDAD', 'Baterias')",
         "INSERT INTO SubFamilias (Familia, Subfamilia) VALUES ('FRENOS', 'Latiguillos')"});
    ASSERT_TRUE(frmSubFam().Graba_Familias());
    // Read by rowid, the window's families come first in list order, so CARROCERIA precedes MOTOR
    // although MOTOR was stored earlier. ELECTRICIDAD, which the window had not seen, follows
    // them.
    EXPECT_EQ(StoredFamilies(), QStringList({"CARROCERIA", "MOTOR", "ELECTRICIDAD"}));
    // FRENOS/Latiguillos is gone although it was stored after the deletion: deleting a family here
    // also takes subfamilies added to it elsewhere. Baterias stays because its family was not
    // deleted.
    EXPECT_EQ(StoredPairs(), QStringList({"ELECTRICIDAD/Baterias", "HUERFANA/Suelta", "MOTOR/Filtros"}));
}

TEST_F(FamiliesEditor, TheSaveNeedsTheArticlesPositionAndAFailedSaveKeepsEverything) {
    // The single 0, in fifth place, is what refuses the save. Opening the window and adding to its
    // list still work.
    Basico::Perfil_Actual = "1111011111";
    frmSubFam().Entrar();
    AddFamily("NUEVA");
    EXPECT_FALSE(frmSubFam().Graba_Familias());
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Su perfil no le permite modificar las familias de artículos.");
    EXPECT_TRUE(frmSubFam().IsLoaded());
    // The "<null>" row is the proof that nothing was written, since a successful save drops it.
    EXPECT_EQ(StoredFamilies(), QStringList({"FRENOS", "MOTOR", "<null>"}));

    // A file that cannot be written: the message, the window and its copy stay.
    Basico::Perfil_Actual.clear();
    // The window is still the one opened under the restricted profile, so the different message
    // below shows that the profile is read at each save. Without this table the save cannot
    // finish.
    Sql({"DROP TABLE SubFamilias"});
    EXPECT_FALSE(frmSubFam().Graba_Familias());
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "No se han podido grabar las familias; quedan como estaban.");
    EXPECT_TRUE(frmSubFam().IsLoaded());
    EXPECT_EQ(Items("lstFamilia"), QStringList({"FRENOS", "MOTOR", "NUEVA"}));
    // Familia could still have been written, yet it keeps its old rows: the save changes both
    // tables or neither.
    EXPECT_EQ(StoredFamilies(), QStringList({"FRENOS", "MOTOR", "<null>"}));
}

TEST_F(FamiliesEditor, ACopyTableLeftByAnOldVersionIsDropped) {
    Sql({"CREATE TABLE Prov_SubFamilias (Familia VARCHAR(50), SubFamilia VARCHAR(50))",
         "INSERT INTO Prov_SubFamilias VALUES ('VIEJA', 'Resto')"});
    frmSubFam().Entrar();
    // Opening the window is enough to drop the table, and its VIEJA row is not taken into the
    // lists.
    EXPECT_FALSE(look::HasTable(Ventas(), "Prov_SubFamilias"));
    Pick("MOTOR");
    EXPECT_EQ(Items("lstSubFamilia"), QStringList({"Filtros"}));
}

TEST_F(FamiliesEditor, OpeningAgainDropsUnsavedChanges) {
    frmSubFam().Entrar();
    AddFamily("NUEVA");
    // Entrar on a window that is already open loads the stored tables again, so NUEVA is lost
    // without a question.
    frmSubFam().Entrar();
    EXPECT_EQ(Items("lstFamilia"), QStringList({"FRENOS", "MOTOR"}));
}

}  // namespace
