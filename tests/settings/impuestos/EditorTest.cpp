// The tax editor "Impuestos", the tax set-up assistant and the tax settings
// command that chooses between them by country.
#include "support/TestEnv.h"

#include "data/ValoresDefecto.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "settings/ConfiguraImpuestos.h"
#include "settings/frmAsistImpu.h"
#include "settings/frmImpuestos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <sqlite3.h>

namespace {

// Each test queues a script with QueueModal and then opens a window with Entrar, which runs the
// script against the open form before returning. Expectations about the window therefore sit
// inside the script, and those about saved data come after Entrar, read back from the file. A
// script, and any answer to a question, must be queued before the action that needs it.
class TaxWindows : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        // The tax defaults are global and would carry over from an earlier test; the fallback rate
        // of 16 expected below depends on this reset.
        Basico::ResetTaxDefaults();
        db::Database d = db::Database::Create(PathOf("Ventas.mdb"));
        ASSERT_TRUE(d.Execute("CREATE TABLE Nombres_Imp(Nombre VARCHAR(30), Indice INT)"));
        ASSERT_TRUE(d.Execute("CREATE TABLE Tasas_Imp(Tasa1 SINGLE, Tasa2 SINGLE, PVentas INT, PCompras INT)"));
        ASSERT_TRUE(d.Execute("CREATE TABLE Arts(Codigo VARCHAR(25))"));
        ASSERT_TRUE(d.Execute("CREATE TABLE MObra(Codigo VARCHAR(25))"));
        d.Close();
    }
    void TearDown() override {
        // The windows are reached through global accessors and outlive a test, so one left open by
        // a script is closed here before the environment is taken down.
        frmImpuestos().Close();
        frmAsistImpu().Close();
        TestEnv::TearDown();
    }
    void Sql(const QString& sql, const QVariantList& p = {}) {
        db::Database d = db::Database::Open(PathOf("Ventas.mdb"));
        ASSERT_TRUE(d.Execute(sql, p)) << sql.toStdString();
        d.Close();
    }
    // The two integers mark the row as the default rate for sales and for purchases.
    void Tasa(double t1, double t2, int v, int c) {
        Sql("INSERT INTO Tasas_Imp VALUES(?, ?, ?, ?)", {t1, t2, v, c});
    }
    // Rows in stored order, "a,b,c,d".
    QStringList Filas(const QString& sql) {
        db::Database d = db::Database::Open(PathOf("Ventas.mdb"));
        db::Recordset rs = d.OpenRecordset(sql);
        QStringList out;
        // A query that cannot be opened ends the loop at once and gives an empty list.
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            QStringList campos;
            // Fields are joined as text, so a stored 5.2 appears as "5.2", 21 as "21", and an
            // empty name leaves nothing before its comma.
            for (int i = 0; i < rs.FieldCount(); ++i) campos << rs.Field(i).toString();
            out << campos.join(',');
        }
        rs.Close();
        d.Close();
        return out;
    }
    // A trigger that makes every insert into the table fail.
    void Rechaza_Inserciones(const char* tabla) {
        // Goes to the file through SQLite directly, because the trigger is stored in the database
        // and so also meets the inserts made by the windows. ABORT undoes only the failing
        // statement; undoing the deletes and name changes made before it is up to the saving code.
        // Call this after the test's own rows are in, since they would be refused too.
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(PathOf("Ventas.mdb").toUtf8().constData(), &h), SQLITE_OK);
        // The table name is joined into the text because SQLite cannot bind an identifier as a
        // parameter.
        const QByteArray sql = QByteArray("CREATE TRIGGER no_ins BEFORE INSERT ON ") + tabla +
                               " BEGIN SELECT RAISE(ABORT, 'no'); END;";
        ASSERT_EQ(sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
        sqlite3_close(h);
    }
    static QStringList Lista(ui::Form& f) {
        QStringList out;
        auto* l = f.Ctl<QListWidget>("lstTasas");
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    // Leaving out the later arguments empties the surcharge box and unticks the sales box, so
    // nothing typed earlier leaks into the next entry. The purchases box is not touched.
    static void Teclea(ui::Form& f, const QString& t1, const QString& t2 = "", bool ventas = false) {
        f.Ctl<QLineEdit>("txtTasa(1)")->setText(t1);
        f.Ctl<QLineEdit>("txtTasa(2)")->setText(t2);
        f.Ctl<QCheckBox>("chPVentas")->setChecked(ventas);
    }
    static void Flecha(ui::Form& f) { f.Ctl<QPushButton>("pctIntroduce")->click(); }
};

// ------------------------------------------------------------------ editor

TEST_F(TaxWindows, EditorLoadsNamesAndRatesAndListsSurcharges) {
    Sql("INSERT INTO Nombres_Imp VALUES('IVA', 1)");
    Sql("INSERT INTO Nombres_Imp VALUES('R. Eq.', 2)");
    Tasa(21, 5.2, 1, 1);
    Tasa(10, 0, 0, 0);
    ui::Dialogs::QueueModal([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Impuestos");
        EXPECT_EQ(f.Ctl<QLineEdit>("txtNombre(1)")->text(), "IVA");
        EXPECT_EQ(f.Ctl<QLineEdit>("txtNombre(2)")->text(), "R. Eq.");
        // A surcharge of 0 is left out of the entry, so 10 with 0 reads "10" and not "10 + 0".
        EXPECT_EQ(Lista(f), QStringList({"21 + 5.2", "10"}));
        // Minus one means that no list entry is loaded for change, so the next rate entered is
        // added rather than replacing one.
        EXPECT_EQ(frmImpuestos().Tasa_Editada, -1);
        f.Ctl<QPushButton>("Command7")->click();
    });
    frmImpuestos().Entrar();
    // Shows that the script really ran. If the window never opened, the expectations inside the
    // script would be skipped without a failure.
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
    EXPECT_FALSE(frmImpuestos().IsLoaded());
}

TEST_F(TaxWindows, EnteringRatesRefusesRepeatedPairsAndMovesTheDefault) {
    Tasa(21, 0, 1, 1);
    ui::Dialogs::QueueModal([](ui::Form& f) {
        Teclea(f, "21");                        // 21 with no surcharge exists
        Flecha(f);
        // Repetition is judged on the pair: 21 with an empty surcharge equals the stored 21 and 0,
        // while 21 with 5.2 is accepted next.
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ya existe dicha tasa.");
        EXPECT_EQ(f.Ctl<QLineEdit>("txtTasa(1)")->text(), "21");   // kept as typed
        Teclea(f, "21", "5,2");                 // the same rate with a surcharge is new
        Flecha(f);
        Teclea(f, "5,5", "", true);             // decimal comma; the new sales default
        f.Ctl<QLineEdit>("txtTasa(2)")->setFocus();
        // The signal is emitted directly, so the test does not depend on a key event reaching a
        // focused widget.
        f.Ctl<QLineEdit>("txtTasa(2)")->returnPressed();   // Enter in a rate box enters too
        EXPECT_EQ(Lista(f), QStringList({"21", "21 + 5.2", "5.5"}));
        // Slot 0 is unused and slot n belongs to the nth entry. Ticking sales for 5.5 moves that
        // mark from slot 1 to slot 3, while the purchases mark stays on the first rate because its
        // box was left alone.
        EXPECT_EQ(frmImpuestos().Defecto_Ventas, QVector<double>({0, 0, 0, 1}));
        EXPECT_EQ(frmImpuestos().Defecto_Compras, QVector<double>({0, 1, 0, 0}));
        Teclea(f, "");                          // the empty arrow: a rate of 0, once
        Flecha(f);
        // The first click added the pair 0 and 0, so the second is a repeat and is refused,
        // leaving four rates.
        Flecha(f);
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ya existe dicha tasa.");
        EXPECT_EQ(frmImpuestos().Num_Tasas, 4);
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    frmImpuestos().Entrar();
    // Rows are saved in list order. The first has lost its sales mark to 5.5 but keeps the one for
    // purchases.
    EXPECT_EQ(Filas("SELECT Tasa1, Tasa2, PVentas, PCompras FROM Tasas_Imp"),
              QStringList({"21,0,0,1", "21,5.2,0,0", "5.5,0,1,0", "0,0,0,0"}));
}

TEST_F(TaxWindows, ClickingAnEntryDeletesItOrLoadsItForChange) {
    Tasa(16, 4, 1, 0);
    Tasa(18, 4, 0, 1);
    Tasa(7, 1, 0, 0);
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto* lista = f.Ctl<QListWidget>("lstTasas");
        // Clicking an entry asks a question: No loads it into the boxes and Yes deletes it. The
        // answer is queued first because the click does not return until the question is answered.
        ui::Dialogs::QueueAnswer(ui::vbNo);     // 16 + 4 loaded for change
        lista->itemClicked(lista->item(0));
        EXPECT_EQ(f.Ctl<QLineEdit>("txtTasa(1)")->text(), "16");
        EXPECT_EQ(f.Ctl<QLineEdit>("txtTasa(2)")->text(), "4");
        EXPECT_TRUE(f.Ctl<QCheckBox>("chPVentas")->isChecked());
        // While entry 0 is being changed, a pair belonging to entry 1 still counts as repeated.
        // The refusal leaves the change pending, so the next pair typed goes to entry 0.
        Teclea(f, "18", "4", true);             // into the pair of another entry: refused
        Flecha(f);
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ya existe dicha tasa.");
        Teclea(f, "21", "5.2", true);           // an unrelated pair replaces the entry
        Flecha(f);
        // The new pair takes the place of 16 + 4 at the top instead of being added at the end.
        EXPECT_EQ(Lista(f), QStringList({"21 + 5.2", "18 + 4", "7 + 1"}));
        EXPECT_EQ(frmImpuestos().Tasa_Editada, -1);
        ui::Dialogs::QueueAnswer(ui::vbYes);    // 7 + 1 deleted
        lista->itemClicked(lista->item(2));
        EXPECT_EQ(Lista(f), QStringList({"21 + 5.2", "18 + 4"}));
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    frmImpuestos().Entrar();
    // The replaced row keeps the sales default because its box was ticked again, and the purchases
    // default stays with 18 + 4.
    EXPECT_EQ(Filas("SELECT Tasa1, Tasa2, PVentas, PCompras FROM Tasas_Imp"),
              QStringList({"21,5.2,1,0", "18,4,0,1"}));
}

TEST_F(TaxWindows, OkOffersToEnterATypedRateAndSavesBothTables) {
    Sql("INSERT INTO Nombres_Imp VALUES('IVA', 1)");
    Tasa(16, 0, 1, 1);
    const struct { int answer; QStringList rates; } casos[] = {
        {ui::vbYes, {"16", "12"}},
        {ui::vbNo, {"16"}},
    };
    for (const auto& c : casos) {
        // The Yes round leaves both 16 and 12 stored, so each round starts again from the single
        // rate of 16.
        Sql("DELETE FROM Tasas_Imp");
        Tasa(16, 0, 1, 1);
        ui::Dialogs::QueueModal([&](ui::Form& f) {
            // The apostrophe would end a quoted SQL string early, so this name also checks that
            // the text reaches the table whole.
            f.Ctl<QLineEdit>("txtNombre(1)")->setText("I.V.A. d'Andorra");
            f.Ctl<QLineEdit>("txtNombre(2)")->clear();
            Teclea(f, "12");
            // OK finds 12 typed but not entered and asks about it. Yes adds it to the list before
            // saving; No saves the list without it.
            ui::Dialogs::QueueAnswer(c.answer);
            f.Ctl<QPushButton>("cmdOk")->click();
            EXPECT_EQ(ui::Dialogs::LastPrompt(),
                      "No se terminó de introducir la tasa. ¿Desea introducirla antes de salir?");
        });
        frmImpuestos().Entrar();
        EXPECT_EQ(Filas("SELECT Tasa1 FROM Tasas_Imp"), c.rates) << c.answer;
        // Both name rows are written, the second even when empty.
        EXPECT_EQ(Filas("SELECT Nombre, Indice FROM Nombres_Imp ORDER BY Indice"),
                  QStringList({"I.V.A. d'Andorra,1", ",2"}));
    }
}

// A typed rate that is no amount, offered on OK and entered, is said: the
// window stays open on it and nothing is saved.
TEST_F(TaxWindows, OkWithARateThatIsNoAmountKeepsTheWindowAndSavesNothing) {
    Tasa(16, 0, 1, 1);
    ui::Dialogs::QueueModal([](ui::Form& f) {
        Teclea(f, "12", "abc");
        ui::Dialogs::QueueAnswer(ui::vbYes);
        f.Ctl<QPushButton>("cmdOk")->click();
        EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("La tasa del impuesto 2: \"abc\" no es una cifra válida"))
            << ui::Dialogs::LastPrompt().toStdString();
        EXPECT_TRUE(frmImpuestos().IsVisible());
        EXPECT_EQ(Lista(f), QStringList({"16"}));
        EXPECT_EQ(f.Ctl<QLineEdit>("txtTasa(2)")->text(), "abc");
        // The refusal leaves the window open, so the script closes it itself, by the way that does
        // not save.
        frmImpuestos().Cierra_Sin_Grabar();
    });
    frmImpuestos().Entrar();
    EXPECT_EQ(Filas("SELECT Tasa1, Tasa2 FROM Tasas_Imp"), QStringList({"16,0"}));
}

TEST_F(TaxWindows, F6SavesAtOnceAndEscDiscards) {
    Tasa(16, 0, 1, 1);
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto* lista = f.Ctl<QListWidget>("lstTasas");
        // Deletes the only rate, so the save that follows writes an empty list; having no rates is
        // accepted.
        ui::Dialogs::QueueAnswer(ui::vbYes);
        lista->itemClicked(lista->item(0));
        Teclea(f, "8");                         // typed, not entered: lost on F6
        EXPECT_TRUE(frmImpuestos().Graba_Impuestos());
    });
    frmImpuestos().Entrar();
    EXPECT_TRUE(Filas("SELECT * FROM Tasas_Imp").isEmpty());
    // The table was just seen to be empty, so this 16 cannot come from the deleted row, which held
    // the same rate.
    EXPECT_EQ(frmImpuestos().Devuelve_Tasa_Defecto(), 16);   // the lookups' fallback

    ui::Dialogs::QueueModal([](ui::Form& f) {
        Teclea(f, "4");
        // Here the rate does reach the list before the window is closed, so the discard covers
        // entered rates as well as typed text.
        Flecha(f);
        frmImpuestos().Cierra_Sin_Grabar();
    });
    frmImpuestos().Entrar();
    EXPECT_TRUE(Filas("SELECT * FROM Tasas_Imp").isEmpty());
}

TEST_F(TaxWindows, AFailedSaveKeepsTheTablesAndTheWindow) {
    Sql("INSERT INTO Nombres_Imp VALUES('IVA', 1)");
    Tasa(21, 0, 1, 1);
    // Set only after the old rate is stored, since the trigger would refuse that insert too.
    Rechaza_Inserciones("Tasas_Imp");
    ui::Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QLineEdit>("txtNombre(1)")->setText("IGIC");
        Teclea(f, "7");
        Flecha(f);
        f.Ctl<QPushButton>("cmdOk")->click();
        EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se han podido grabar los impuestos"));
        EXPECT_TRUE(frmImpuestos().IsVisible());
        // The list keeps the entered 7 after the failure, so the user can try again without typing
        // it anew.
        EXPECT_EQ(Lista(f), QStringList({"21", "7"}));
    });
    frmImpuestos().Entrar();
    EXPECT_EQ(Filas("SELECT Tasa1, PVentas FROM Tasas_Imp"), QStringList({"21,1"}));
    // Only inserts into the rates table fail, yet the name is still IVA and not IGIC. The two
    // tables are saved as one unit, and a failure in one undoes both.
    EXPECT_EQ(Filas("SELECT Nombre FROM Nombres_Imp"), QStringList({"IVA"}));
}

// --------------------------------------------------------------- assistant

TEST_F(TaxWindows, AssistantShowsTheStoredRatesAndRewritesThemInItsOrder) {
    Sql("INSERT INTO Nombres_Imp VALUES('IVA', 1)");
    Sql("INSERT INTO Nombres_Imp VALUES('R. Eq.', 2)");
    Tasa(21, 5.2, 1, 1);
    Tasa(10, 0, 0, 0);
    ui::Dialogs::QueueModal([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Asistente para la configuración de impuestos");
        const bool marcadas[] = {false, false, false, true, true};   // 4, 5, 0, 10, 21
        // Boxes are numbered 2 to 6, so box i is compared with slot i - 2: boxes 5 and 6 are
        // ticked for the stored 10 and 21.
        for (int i = 2; i <= 6; ++i) EXPECT_EQ(f.Ctl<QCheckBox>(QString("Check1(%1)").arg(i))->isChecked(), marcadas[i - 2]);
        EXPECT_EQ(f.Ctl<QComboBox>("Combo2")->currentText(), "21 % (Normal)");
        EXPECT_EQ(f.Ctl<QLineEdit>("txtImpuesto")->text(), "IVA");
        f.Ctl<QPushButton>("CmdOk")->click();
    });
    frmAsistImpu().Entrar();
    // The stored order 21, 10 becomes 10, 21, and the surcharge of 5.2 is written as 0. The
    // default marks stay with 21, the rate selected in the list.
    EXPECT_EQ(Filas("SELECT Tasa1, Tasa2, PVentas, PCompras FROM Tasas_Imp"),
              QStringList({"10,0,0,0", "21,0,1,1"}));
    EXPECT_EQ(Filas("SELECT Nombre, Indice FROM Nombres_Imp ORDER BY Indice"),
              QStringList({"IVA,1", "R. Eq.,2"}));
}

TEST_F(TaxWindows, AssistantDefaultListFollowsTheBoxes) {
    // No box stands for 16 or 7, so the assistant starts with no box ticked and an empty list.
    Tasa(16, 0, 1, 1);   // old rates: nothing ticked
    Tasa(7, 0, 0, 0);
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto* lista = f.Ctl<QComboBox>("Combo2");
        auto caja = [&](int i) { return f.Ctl<QCheckBox>(QString("Check1(%1)").arg(i)); };
        EXPECT_EQ(lista->count(), 0);
        caja(6)->click();                       // one rate: the list and its label hidden
        EXPECT_EQ(lista->count(), 1);
        // isHidden asks whether the widget itself was hidden, whatever the state of the window
        // around it.
        EXPECT_TRUE(lista->isHidden());
        EXPECT_TRUE(f.Ctl<QWidget>("Label3")->isHidden());
        caja(4)->click();
        caja(2)->click();
        EXPECT_FALSE(lista->isHidden());
        // Boxes 6, 4 and 2 are ticked, so the list offers 21, 0 and 4. Choosing 0 and then ticking
        // box 3 adds 5 without moving the choice; unticking box 4 removes the chosen 0, so the
        // selection falls to the first entry.
        lista->setCurrentText("0 % (Exento)");
        caja(3)->click();                       // the choice survives another box
        EXPECT_EQ(lista->currentText(), "0 % (Exento)");
        caja(4)->click();                       // the chosen rate unticked: the first entry
        EXPECT_EQ(lista->currentText(), "4 % (Superreducido)");
        f.Ctl<QLineEdit>("txtImpuesto")->setText("IVA 'general' con un nombre muy largo de más de treinta");
        f.Ctl<QPushButton>("CmdOk")->click();
    });
    frmAsistImpu().Entrar();
    // The rate of 4 carries both default marks, as it was the one selected on OK, and the old 16
    // and 7 are gone.
    EXPECT_EQ(Filas("SELECT Tasa1, PVentas, PCompras FROM Tasas_Imp"),
              QStringList({"21,0,0", "4,1,1", "5,0,0"}));
    // The name is cut to 30 characters, ending at "nombre mu". SQLite does not enforce the length
    // of a VARCHAR, so the cut has to be made before storing.
    EXPECT_EQ(Filas("SELECT Nombre FROM Nombres_Imp WHERE Indice = 1"),
              QStringList({QString("IVA 'general' con un nombre muy largo de más de treinta").left(30)}));
}

TEST_F(TaxWindows, AssistantRefusesABlankNameOrNoRateAndWritesNothing) {
    Tasa(21, 0, 1, 1);
    ui::Dialogs::QueueModal([](ui::Form& f) {
        // Three spaces count as blank, so the name is judged after trimming.
        f.Ctl<QLineEdit>("txtImpuesto")->setText("   ");
        f.Ctl<QPushButton>("CmdOk")->click();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "El nombre del impuesto no se puede dejar en blanco.");
        f.Ctl<QLineEdit>("txtImpuesto")->setText("IVA");
        // The stored 21 opened with this box ticked, so the click unticks it and leaves no rate
        // chosen.
        f.Ctl<QCheckBox>("Check1(6)")->click();
        f.Ctl<QPushButton>("CmdOk")->click();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "Se ha de seleccionar alguna tasa.");
        EXPECT_TRUE(frmAsistImpu().IsVisible());
    });
    frmAsistImpu().Entrar();
    EXPECT_EQ(Filas("SELECT Tasa1, PVentas FROM Tasas_Imp"), QStringList({"21,1"}));
    EXPECT_TRUE(Filas("SELECT * FROM Nombres_Imp WHERE Indice = 1").size() <= 1);
}

TEST_F(TaxWindows, AssistantFailedSaveStaysOpenWithItsData) {
    Tasa(21, 0, 1, 1);
    Rechaza_Inserciones("Tasas_Imp");
    ui::Dialogs::QueueModal([](ui::Form& f) {
        // Adds 10 to the stored 21, so the refused save had a real change to write.
        f.Ctl<QCheckBox>("Check1(5)")->click();
        f.Ctl<QPushButton>("CmdOk")->click();
        EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se han podido grabar los impuestos"));
        EXPECT_TRUE(frmAsistImpu().IsVisible());
        EXPECT_TRUE(f.Ctl<QCheckBox>("Check1(5)")->isChecked());
    });
    frmAsistImpu().Entrar();
    // The old row is still there, so whatever the save removed before its insert failed was put
    // back.
    EXPECT_EQ(Filas("SELECT Tasa1, PVentas FROM Tasas_Imp"), QStringList({"21,1"}));
}

TEST_F(TaxWindows, AssistantMovesOnToTheEditorOrTheRateChangeProgram) {
    Tasa(21, 0, 1, 1);
    // "Configurar otros tipos ...": changes dropped, the editor opens on the stored data.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QCheckBox>("Check1(2)")->click();
        f.Ctl<QPushButton>("Command1")->click();
    });
    // Scripts are used in the order queued: the first drives the assistant, and this one the
    // editor that it opens.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        EXPECT_EQ(f.Name(), "frmImpuestos");
        // Box 2 had been ticked for 4, but the editor lists only 21, because the assistant left
        // without saving.
        EXPECT_EQ(Lista(f), QStringList({"21"}));
    });
    frmAsistImpu().Entrar();
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
    EXPECT_EQ(Filas("SELECT Tasa1 FROM Tasas_Imp"), QStringList({"21"}));

    // Quesmora missing: named, the assistant stays; present: started, closed.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QPushButton>("Command2")->click();
        EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se encuentra el programa Quesmora"));
        EXPECT_TRUE(frmAsistImpu().IsVisible());
    });
    frmAsistImpu().Entrar();
    ASSERT_TRUE(files::WriteText(PathOf("Quesmora"), "#!/bin/sh\n"));
    // Writing text creates an ordinary file, so the owner's execute permission is added to those
    // it already has, making it a program that can be started.
    QFile::setPermissions(PathOf("Quesmora"), QFile::permissions(PathOf("Quesmora")) | QFile::ExeOwner);
    ui::Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QPushButton>("Command2")->click();
        EXPECT_FALSE(frmAsistImpu().IsVisible());
    });
    frmAsistImpu().Entrar();
    // Only one start is recorded, so the earlier attempt with the program missing asked for
    // nothing to be run.
    ASSERT_EQ(shell::Requests().size(), 1);
    EXPECT_TRUE(shell::Requests().first().endsWith("/Quesmora"));
    EXPECT_EQ(Filas("SELECT Tasa1 FROM Tasas_Imp"), QStringList({"21"}));
}

TEST_F(TaxWindows, TaxSettingsOpenTheEditorForMexicoAndTheAssistantElsewhere) {
    const struct { const char* pais; const char* ventana; } casos[] = {
        {"México", "frmImpuestos"}, {"España", "frmAsistImpu"}, {"Otros", "frmAsistImpu"},
    };
    for (const auto& c : casos) {
        // The country is the second line of the settings file. The name is converted from UTF-8 so
        // that the accented letters of México and España compare correctly.
        ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", QString::fromUtf8(c.pais)}));
        QString abierta;
        // Capturing by reference is sound because Configura_Impuestos runs the script before it
        // returns. The variable is new in each round, so a window that fails to open leaves it
        // empty instead of keeping the previous name.
        ui::Dialogs::QueueModal([&](ui::Form& f) { abierta = f.Name(); });
        Configura_Impuestos();
        EXPECT_EQ(abierta, c.ventana) << c.pais;
    }
}

}  // namespace
