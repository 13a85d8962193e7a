// The SQL console and the start-up script Auto.sql.
#include "UtilidadesFixture.h"

#include "utilities/frmSQL.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace ui;

namespace {

// Drives the SQL console and the start-up script against real databases in a data folder of the
// test's own. Every test starts with a table Prueba in Ventas.mdb holding one row, ('a', 1), so
// the sum of Valor tells what ran. The console tests queue what happens inside the modal window,
// then trigger the menu action that opens it. The script tests lay down Auto.sql and call
// Auto_Actualiza directly. Both then compare the stored values with the messages recorded by
// Dialogs.
class Consola : public Utilidades {
protected:
    void SetUp() override {
        Utilidades::SetUp();
        Sql("Ventas.mdb", "CREATE TABLE Prueba (Nombre TEXT(50), Valor LONG)");
        Sql("Ventas.mdb", "INSERT INTO Prueba (Nombre, Valor) VALUES ('a', 1)");
        // Closed in TearDown if still loaded, so a test that stops halfway does not leave the
        // console open.
        Cierra_Despues({&frmSQL()});
    }
    // A sum over the whole table moves with an update, an insert or a delete; on an emptied table
    // it is null, which toInt() turns into 0.
    int Valores(const QString& fichero = "Ventas.mdb") {
        return Valor(fichero, "SELECT Sum(Valor) FROM Prueba").toInt();
    }
    // The console as the menu item opens it; `accion` runs inside it.
    void Consola_Con(const std::function<void(Form&)>& accion) {
        // Queued before the trigger below, because the menu action opens the window modally and
        // the callback has to be waiting for it.
        Dialogs::QueueModal([accion](Form& f) {
            EXPECT_EQ(f.Caption(), "Programación SQL");
            accion(f);
        });
        MDIPrinc().MainWindow()->findChild<QAction*>("mnuProgSql")->trigger();
    }
    static void Escribe(Form& f, const QString& nombre, const QString& sql) {
        f.Ctl<QLineEdit>("txtNombre")->setText(nombre);
        f.Ctl<QPlainTextEdit>("txtSQL")->setPlainText(sql);
    }
    void Auto(const QByteArray& contenido) {
        // The file is closed as `f` goes out of scope, so the script is fully written before
        // Auto_Actualiza looks for it.
        QFile f(PathOf("Auto.sql"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
};

TEST_F(Consola, AConfirmedStatementRunsAndSaysSoWithTheNameAsGiven) {
    // The pattern needs * to work as a wildcard: it then matches 'a' and 1 becomes 11, otherwise
    // the sum stays 1.
    const QString sql = "UPDATE Prueba SET Valor = Valor + 10 WHERE Nombre Like 'a*'";
    Consola_Con([&](Form& f) {
        EXPECT_TRUE(f.Ctl<QLineEdit>("txtNombre")->text().isEmpty());
        EXPECT_TRUE(f.Ctl<QPlainTextEdit>("txtSQL")->toPlainText().isEmpty());
        Escribe(f, "\\Ventas.mdb", sql);
        // The answer must be queued before the click, which raises the question while it is still
        // being handled.
        Dialogs::QueueAnswer(vbYes);
        f.Ctl<QPushButton>("Command1")->click();
        EXPECT_TRUE(f.IsVisible());   // ready for another run, texts unchanged
        EXPECT_EQ(f.Ctl<QPlainTextEdit>("txtSQL")->toPlainText(), sql);
    });
    EXPECT_EQ(Valores(), 11);
    const QList<ShownMessage>& m = Dialogs::Shown();
    ASSERT_GE(m.size(), 3) << Mensajes().join(" | ").toStdString();
    // The question repeats the name as typed, leading backslash included, while the success
    // message shows it without. The second button, No, is the default.
    EXPECT_EQ(m[1].prompt, "¿Está seguro de ejecutar \r\n" + sql + " en \\Ventas.mdb");
    EXPECT_EQ(m[1].style, vbYesNo | vbQuestion | vbDefaultButton2);
    EXPECT_EQ(m[2].prompt, sql + " en Ventas.mdb fue ejecutado con éxito.");
    EXPECT_EQ(m[2].style, vbInformation);
}

TEST_F(Consola, NoRunsNothingAndAFailingStatementChangesNothing) {
    Consola_Con([&](Form& f) {
        Escribe(f, "Ventas.mdb", "DELETE FROM Prueba");
        Dialogs::QueueAnswer(vbNo);
        Tecla(f, Qt::Key_F6, f.Ctl<QPlainTextEdit>("txtSQL"));   // F6 from the statement box
        EXPECT_EQ(Valores(), 1);

        struct Case { const char* nombre; const char* sql; const char* what; };
        // In the first case the update alone is valid and would make the sum 5; finding 1
        // afterwards shows both parts are undone together.
        const Case cases[] = {
            {"Ventas.mdb", "UPDATE Prueba SET Valor = 5; DELETE FROM Nada", "the second part fails"},
            {"Ventas.mdb", "UPDATE Prueba SET Valores = 5", "no such column"},
            {"Ventas.mdb", "SELECT * FROM Prueba", "a select has nothing to run"},
            {"NoExiste.mdb", "DELETE FROM Prueba", "no such database"},
            {"", "DELETE FROM Prueba", "no name"},
            {"Ventas.mdb", "", "no statement"},
        };
        for (const Case& c : cases) {
            // Emptied for each case, so exactly two entries are expected and the failure is the
            // one at index 1.
            Dialogs::ClearShown();
            Escribe(f, c.nombre, c.sql);
            Dialogs::QueueAnswer(vbYes);
            Tecla(f, Qt::Key_F6);
            const QList<ShownMessage>& m = Dialogs::Shown();
            ASSERT_EQ(m.size(), 2) << c.what;
            EXPECT_EQ(m[1].style, vbExclamation) << c.what;
            EXPECT_FALSE(m[1].prompt.contains("con éxito")) << c.what;
            EXPECT_FALSE(m[1].prompt.isEmpty()) << c.what;
            EXPECT_EQ(Valores(), 1) << c.what;
        }
        Tecla(f, Qt::Key_Escape);
        EXPECT_FALSE(f.IsLoaded());
    });
    // Opened again: both boxes empty.
    Consola_Con([](Form& f) { EXPECT_TRUE(f.Ctl<QLineEdit>("txtNombre")->text().isEmpty()); });
    // Utilities refused: the menu item does nothing.
    Basico::Perfil_Actual = "1111111100";
    // The consoles opened above have left entries; without this the empty list below would prove
    // nothing.
    Dialogs::ClearShown();
    MDIPrinc().MainWindow()->findChild<QAction*>("mnuProgSql")->trigger();
    EXPECT_TRUE(Dialogs::Shown().isEmpty());
}

TEST_F(Consola, AStartUpScriptThatCannotBeReadStaysToBeRunLater) {
    // A folder with the script's name exists but cannot be opened as a file, whatever the user's
    // permissions.
    ASSERT_TRUE(QDir().mkpath(PathOf("Auto.sql")));   // no file that reads
    Dialogs::ClearShown();
    frmSQL().Auto_Actualiza();
    EXPECT_EQ(Dialogs::LastPrompt(), "No se ha podido leer el fichero Auto.sql; no se ha ejecutado ninguna de sus "
                                     "sentencias.");
    EXPECT_TRUE(QFileInfo(PathOf("Auto.sql")).isDir());
    EXPECT_EQ(QDir(Folder()).entryList({"Auto.sql*"}), QStringList({"Auto.sql"})) << "nothing left under another name";
}

TEST_F(Consola, TheStartUpScriptRunsEachDatabaseInOneTransactionAndIsDeleted) {
    frmSQL().Auto_Actualiza();   // no Auto.sql: nothing at all
    EXPECT_TRUE(Dialogs::Shown().isEmpty());

    Sql("Ventas.mdb", "CREATE TABLE Otra (Valor LONG)");
    // Copied while the sum is still 1, which is the value Copia.mdb must come back to.
    QFile::copy(PathOf("Ventas.mdb"), PathOf("Copia.mdb"));
    // Lines go in pairs, database then statement. The databases are interleaved: pairs 0 and 3 are
    // for Ventas.mdb, 1, 4 and 5 for Copia.mdb. Pairs 6 and 7 name a path instead of a plain file,
    // and pair 8 has no statement.
    Auto("Ventas.mdb\r\nUPDATE Prueba SET Valor = 2\r\n"
         "Copia.mdb\r\nINSERT INTO Prueba (Nombre, Valor) VALUES ('b', 100)\r\n"
         "NoExiste.mdb\r\nDELETE FROM Prueba\r\n"
         "Ventas.mdb\r\nINSERT INTO Otra (Valor) VALUES (7)\r\n"
         "Copia.mdb\r\nUPDATE Nada SET x = 1\r\n"
         "Copia.mdb\r\nDELETE FROM Prueba\r\n"
         "../Ventas.mdb\r\nDELETE FROM Prueba\r\n"
         "/tmp/Ventas.mdb\r\nDELETE FROM Prueba\r\n"
         "Ventas.mdb\r\n");
    frmSQL().Auto_Actualiza();
    EXPECT_FALSE(QFile::exists(PathOf("Auto.sql")));
    EXPECT_TRUE(QDir(Folder()).entryList({"Auto.sql*"}).isEmpty());
    // Ventas.mdb ran both; Copia.mdb rolled back its insert and skipped its delete.
    EXPECT_EQ(Valores(), 2);
    EXPECT_EQ(Valor("Ventas.mdb", "SELECT Valor FROM Otra").toInt(), 7);
    // 101 would mean the insert of pair 1 was kept after pair 4 failed, and 0 that the delete of
    // pair 5 ran.
    EXPECT_EQ(Valores("Copia.mdb"), 1);
    const QStringList r = frmSQL().Resultado_Auto;
    ASSERT_EQ(r.size(), 9);
    // Results stand in script order, one for each pair, though the work is grouped by database.
    EXPECT_TRUE(r[0].endsWith("ejecutada")) << r[0].toStdString();
    EXPECT_TRUE(r[1].contains("deshecha")) << r[1].toStdString();
    EXPECT_TRUE(r[2].contains("error: ")) << r[2].toStdString();
    EXPECT_TRUE(r[3].endsWith("ejecutada")) << r[3].toStdString();
    EXPECT_TRUE(r[4].contains("error: ") && r[4].contains("Nada")) << r[4].toStdString();
    EXPECT_TRUE(r[5].contains("no ejecutada")) << r[5].toStdString();
    EXPECT_TRUE(r[6].contains("rechazada")) << r[6].toStdString();
    EXPECT_TRUE(r[7].contains("rechazada")) << r[7].toStdString();
    EXPECT_TRUE(r[8].contains("rechazada")) << r[8].toStdString();
    // One window with every pair.
    ASSERT_EQ(Dialogs::Shown().size(), 1);
    EXPECT_EQ(Dialogs::Shown()[0].style, vbExclamation);
    EXPECT_TRUE(Dialogs::Shown()[0].prompt.contains(r[4]));

    // An empty script: nothing runs, nothing is said, the file goes.
    Dialogs::ClearShown();
    Auto("");
    frmSQL().Auto_Actualiza();
    EXPECT_FALSE(QFile::exists(PathOf("Auto.sql")));
    EXPECT_TRUE(Dialogs::Shown().isEmpty());
}

TEST_F(Consola, AScriptClaimedByAnotherWorkstationIsNotRunAgain) {
    Auto("Ventas.mdb\r\nUPDATE Prueba SET Valor = Valor + 1\r\n");
    // The other workstation has renamed it first: this one finds nothing.
    ASSERT_TRUE(QFile::rename(PathOf("Auto.sql"), PathOf("Auto.sql.otro.run")));
    frmSQL().Auto_Actualiza();
    // A second run of the claimed script would give 2.
    EXPECT_EQ(Valores(), 1);
    EXPECT_TRUE(Dialogs::Shown().isEmpty());
    EXPECT_TRUE(QFile::exists(PathOf("Auto.sql.otro.run")));
}

}  // namespace
