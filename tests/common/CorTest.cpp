// The one-column name-table editor.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common/frmCor.h"
#include "data/Instalacion.h"
#include "platform/ui/Dialogs.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"

class CorTest : public TestEnv {
protected:
    // The base set-up runs first because the database is prepared in the test folder. Marca is
    // then emptied so that the lists compared below hold only what each test adds.
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        look::Build(PathOf("Ventas.mdb"), {"DELETE FROM Marca"});
    }
    // frmCor() gives the same window to every test, so one left open would carry its table and
    // list into the next. It is closed before the base class clears up.
    void TearDown() override {
        if (frmCor().IsLoaded()) frmCor().Close();
        TestEnv::TearDown();
    }
    QStringList Listed() {
        QStringList out;
        auto* list = frmCor().Ctl<QListWidget>("List");
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    // Reads the table itself, not the window, and sorts the names so that the order of the rows
    // does not matter. The table name is joined to the SQL as it is.
    QStringList Stored(const QString& table = "Marca") {
        QStringList names = look::Texts(PathOf("Ventas.mdb"), "SELECT Nombre FROM " + table);
        names.sort();
        return names;
    }
    // Goes the way a user would, through the box and the button. click() runs the handler before
    // it returns, so the result can be checked on the next line.
    void Add(const QString& name) {
        frmCor().Ctl<QLineEdit>("Text1")->setText(name);
        frmCor().Ctl<QPushButton>("Command1")->click();
    }
};

TEST_F(CorTest, AddingNames) {
    frmCor().Entrar("Marca", "Gestión de Marcas");
    EXPECT_EQ(frmCor().Caption(), "Gestión de Marcas");
    EXPECT_TRUE(Listed().isEmpty());

    Add("SEAT");
    Add("Audi");
    Add("O'Brien");
    EXPECT_EQ(Listed(), QStringList({"Audi", "O'Brien", "SEAT"}));
    EXPECT_EQ(frmCor().Ctl<QLineEdit>("Text1")->text(), "");
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());

    struct Case { const char* name; const char* message; };
    // Names that differ only in case count as the same: seat is refused because SEAT is there.
    const Case refused[] = {
        {"seat", "Ya existe el elemento a insertar."},
        {"o'brien", "Ya existe el elemento a insertar."},
        {"", "Ha de escribir el elemento a insertar."},
    };
    for (const Case& c : refused) {
        Add(c.name);
        EXPECT_EQ(ui::Dialogs::LastPrompt(), QString(c.message)) << c.name;
        EXPECT_EQ(frmCor().Ctl<QLineEdit>("Text1")->text(), QString(c.name)) << "the typed text stays";
    }
    Add(" SEAT");   // a leading space makes another name
    EXPECT_EQ(Stored(), QStringList({" SEAT", "Audi", "O'Brien", "SEAT"}));
}

TEST_F(CorTest, DeletingNames) {
    look::Build(PathOf("Ventas.mdb"), {"INSERT INTO Marca (Nombre) VALUES ('Fiat')",
                                       "INSERT INTO Marca (Nombre) VALUES ('O''Brien')"});
    frmCor().Entrar("Marca", "Gestión de Marcas");
    auto* list = frmCor().Ctl<QListWidget>("List");
    auto* del = frmCor().Ctl<QPushButton>("butEliminar");

    del->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ha de seleccionar el elemento a eliminar.");

    // The list is sorted, so row 1 is O'Brien, after Fiat.
    list->setCurrentRow(1);
    // The answer is queued before the click because the question is asked and answered while the
    // click is still running.
    ui::Dialogs::QueueAnswer(ui::vbNo);
    del->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "¿Está seguro de eliminar O'Brien?");
    EXPECT_EQ(Stored(), QStringList({"Fiat", "O'Brien"}));

    list->setCurrentRow(1);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    del->click();
    EXPECT_EQ(Stored(), QStringList({"Fiat"}));
    EXPECT_EQ(Listed(), QStringList({"Fiat"}));
}

TEST_F(CorTest, AnotherTableNamedWhileOpenIsListedAtOnce) {
    look::Build(PathOf("Ventas.mdb"), {"INSERT INTO Marca (Nombre) VALUES ('Fiat')"});
    frmCor().Entrar("Marca", "Gestión de Marcas");
    frmCor().Entrar("Familia", "Gestión de Familias");
    EXPECT_EQ(frmCor().Tabla_Mostrada(), "Familia");
    EXPECT_TRUE(Listed().isEmpty());
    // The new name must go to the table named last; the checks on both tables would catch one
    // still written to Marca.
    Add("Filtros");
    EXPECT_EQ(Stored("Familia"), QStringList({"Filtros"}));
    EXPECT_EQ(Stored(), QStringList({"Fiat"}));
}

TEST_F(CorTest, AnadeNombreAddsOnlyWhatIsMissing) {
    frmCor().AnadeNombre("Marca", "Renault");
    frmCor().AnadeNombre("Marca", "RENAULT");
    frmCor().AnadeNombre("Marca", "D'Artagnan");
    frmCor().AnadeNombre("NoExiste", "Renault");
    // Neither a missing table nor a text that is not a table name may change anything or show a
    // message; Marca keeps its two names.
    frmCor().AnadeNombre("Marca; DROP TABLE Marca", "x");
    EXPECT_EQ(Stored(), QStringList({"D'Artagnan", "Renault"}));
    EXPECT_FALSE(frmCor().IsLoaded()) << "nothing is shown";
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
}
