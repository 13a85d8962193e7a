// Country choice at the first run: ConfIni.ini, the first money.jpg and the
// Mexican taxes.
#include "support/TestEnv.h"
#include "support/OtroPuesto.h"

#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmPais.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>


namespace {

// Checks how the form answers Devuelve_Pais, either from a stored ConfIni.ini or from a choice
// made in its modal window, and what an accepted choice leaves in money.jpg and in the tax tables
// of Ventas.mdb. A test prepares the files, queues with Elige or QueueModal what the user will do,
// and only then calls Devuelve_Pais, because that call shows the window and runs the queued
// handler before it returns. The form is one shared object reached through frmPais(), so its
// chosen country is cleared before each test. Lineas and Filas turn the resulting files and rows
// into text that can be compared whole.
class Pais : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        frmPais().Pais_Elegido.clear();
    }
    void TearDown() override {
        // The form is closed before the base class takes down the environment it works in.
        frmPais().Close();
        TestEnv::TearDown();
    }
    QStringList Lineas(const QString& name) {
        QStringList l;
        files::ReadLines(PathOf(name), l);
        return l;
    }
    // The user picks a country (or leaves the first one) and clicks OK.
    static void Elige(const QString& pais) {
        // The handler runs later, when the form is shown, so pais is captured by value: the
        // caller's argument may be gone by then.
        ui::Dialogs::QueueModal([pais](ui::Form& f) {
            auto* lista = f.Ctl<QComboBox>("List1");
            EXPECT_EQ(lista->currentText(), "España");
            // An empty pais keeps the entry the list opened on, so the same helper also covers a
            // plain click on OK.
            if (!pais.isEmpty()) lista->setCurrentText(pais);
            f.Ctl<QPushButton>("cmdOk")->click();
        });
    }
    // Ventas.mdb with tax tables holding other rows than Mexico's.
    void Ventas_Con_Impuestos() {
        db::Database d = db::Database::Create(PathOf("Ventas.mdb"));
        // An ASSERT that fails in a helper leaves only the helper; the test that called it goes on
        // with whatever tables exist by then.
        ASSERT_TRUE(d.Execute("CREATE TABLE Nombres_Imp(Nombre VARCHAR(30), Indice INT)"));
        ASSERT_TRUE(d.Execute("CREATE TABLE Tasas_Imp(Tasa1 SINGLE, Tasa2 SINGLE, PVentas INT, PCompras INT)"));
        ASSERT_TRUE(d.Execute("INSERT INTO Nombres_Imp VALUES('I.V.A.', 1)"));
        ASSERT_TRUE(d.Execute("INSERT INTO Tasas_Imp VALUES(21, 5.2, 1, 1)"));
        ASSERT_TRUE(d.Execute("INSERT INTO Tasas_Imp VALUES(10, 1.4, 0, 0)"));
        d.Close();
    }
    // Joins fields with commas and rows with semicolons, so two rows of one field read "10;21". A
    // query that cannot be opened gives an empty string, since the loop does not start on a closed
    // recordset.
    QString Filas(const QString& sql) {
        db::Database d = db::Database::Open(PathOf("Ventas.mdb"));
        db::Recordset rs = d.OpenRecordset(sql);
        QStringList out;
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            QStringList campos;
            for (int i = 0; i < rs.FieldCount(); ++i) campos << rs.Field(i).toString();
            out << campos.join(',');
        }
        rs.Close();
        d.Close();
        return out.join(';');
    }
    // The tests ask only whether the file exists, so two bytes are enough. QFile closes and
    // flushes itself at the end of the function.
    static void Crea(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BM");
    }
};

TEST_F(Pais, FirstRunWithOkStoresSpainAndTheEuroSettings) {
    Ventas_Con_Impuestos();
    Crea(PathOf("Fact.bmp"));
    Elige(QString());
    EXPECT_EQ(frmPais().Devuelve_Pais(), "España");
    // The country is the second line, index 1; the first line holds "0".
    EXPECT_EQ(Lineas("ConfIni.ini"), QStringList({"0", "España"}));
    EXPECT_EQ(Lineas("money.jpg"),
              QStringList({"Euros", "Euros", " 2 ", " 1 ", "2", "2", "2", "2", "€", "€"}));
    // Both rates written by Ventas_Con_Impuestos come back, where Mexico would have left a single
    // 16.
    EXPECT_EQ(Filas("SELECT Tasa1 FROM Tasas_Imp ORDER BY Tasa1"), "10;21");
    EXPECT_TRUE(QFile::exists(PathOf("Fact.bmp")));
    EXPECT_FALSE(frmPais().IsLoaded());

    // From now on the file answers and no window is shown.
    ui::Dialogs::ClearShown();
    EXPECT_EQ(frmPais().Devuelve_Pais(), "España");
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
}

TEST_F(Pais, OtherCountriesGetTheEuroSettingsAndKeepTheirName) {
    for (const QString pais : {"Argentina", "Perú", "Otros"}) {
        // With the file of the round before still there, Devuelve_Pais would answer from it
        // without a window, and the handler queued by Elige would not run.
        QFile::remove(PathOf("ConfIni.ini"));
        Elige(pais);
        EXPECT_EQ(frmPais().Devuelve_Pais(), pais);
        // value() gives an empty string for a line that is not there, so a file that is too short
        // fails the comparison instead of reading past the end of the list.
        EXPECT_EQ(Lineas("ConfIni.ini").value(1), pais);
        EXPECT_EQ(Lineas("money.jpg").value(0), "Euros");
        EXPECT_EQ(Lineas("money.jpg").value(9), "€");
    }
}

TEST_F(Pais, MexicoSetsPesosResetsTheTaxesAndDropsTheBackgrounds) {
    Ventas_Con_Impuestos();
    Crea(PathOf("FACT.BMP"));
    Crea(PathOf("reps.bmp"));
    Crea(PathOf("Pres.bmp"));
    Elige("México");
    EXPECT_EQ(frmPais().Devuelve_Pais(), "México");
    EXPECT_EQ(Lineas("ConfIni.ini"), QStringList({"0", "México"}));
    EXPECT_EQ(Lineas("money.jpg"),
              QStringList({"Pesos", "Pesos", " 2 ", " 1 ", "2", "2", "2", "2", "$", "$"}));
    // These two rows are the whole table: the fixture's "I.V.A." row was replaced, not added to.
    EXPECT_EQ(Filas("SELECT Nombre, Indice FROM Nombres_Imp ORDER BY Indice"), "IVA,1;R.EQ,2");
    EXPECT_EQ(Filas("SELECT Tasa1, Tasa2, PVentas, PCompras FROM Tasas_Imp"), "16,0,1,1");
    EXPECT_FALSE(QFile::exists(PathOf("FACT.BMP")));
    EXPECT_FALSE(QFile::exists(PathOf("reps.bmp")));
    // Pres.bmp stays while the two others go, so the files are removed by name and not by their
    // extension.
    EXPECT_TRUE(QFile::exists(PathOf("Pres.bmp")));
}

TEST_F(Pais, MexicoWithoutTaxTablesStillWritesItsSettings) {
    // The database has no tables at all, so the tax step finds nothing to change. The answer and
    // money.jpg must not depend on it.
    ASSERT_TRUE(db::Database::Create(PathOf("Ventas.mdb")).IsOpen());
    Elige("México");
    EXPECT_EQ(frmPais().Devuelve_Pais(), "México");
    EXPECT_EQ(Lineas("money.jpg").value(0), "Pesos");
}

TEST_F(Pais, MexicoWithoutTheWriteLockLeavesTheTaxTablesAsTheyWere) {
    Ventas_Con_Impuestos();
    // Another workstation is writing a rate as the country is accepted: the
    // tax tables wait past the busy timeout and give up whole, even when the
    // lock frees soon after.
    OtroPuesto otro(PathOf("Ventas.mdb"));
    ASSERT_TRUE(otro.Escribe("INSERT INTO Tasas_Imp VALUES(4, 0, 0, 0)"));
    // The window reaches the taxes well within the first second; the wait
    // gives up at 1.5 s and the lock frees at 2.5 s.
    db::Database::SetBusyTimeout(1500);
    // Set going before Devuelve_Pais, which does not return until the form has given up on the
    // taxes.
    otro.ConfirmaEn(2500);
    Elige("México");
    const QString pais = frmPais().Devuelve_Pais();
    // The other write must have gone through before the rates are read below, or its row would be
    // missing from them.
    EXPECT_TRUE(otro.Confirmado());
    // The timeout is set on the class, not on one connection, so the short value would carry over
    // to the tests that follow.
    db::Database::SetBusyTimeout(5000);
    EXPECT_EQ(pais, "México");
    EXPECT_EQ(Lineas("money.jpg").value(0), "Pesos");
    EXPECT_EQ(Filas("SELECT Nombre, Indice FROM Nombres_Imp ORDER BY Indice"), "I.V.A.,1");
    // Sorted by Tasa1, the other workstation's 4 comes before the fixture's 10 and 21: its row was
    // confirmed and none of the form's changes were.
    EXPECT_EQ(Filas("SELECT Tasa1, Tasa2, PVentas, PCompras FROM Tasas_Imp ORDER BY Tasa1"),
              "4,0,0,0;10,1.4,0,0;21,5.2,1,1");
}

// Driven by the keyboard alone: Esc and Enter on the list do nothing, the
// arrows choose, Tab reaches "Aceptar" and Enter presses it, as the space
// bar does.
TEST_F(Pais, TheKeyboardChoosesAndEnterOnAceptarPressesIt) {
    for (int tecla : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(tecla);
        QFile::remove(PathOf("ConfIni.ini"));
        // SetUp clears the choice once per test, but this loop opens the window three times, so
        // each round clears it again.
        frmPais().Pais_Elegido.clear();
        // Becomes true only when every step up to the last key has passed. A failed ASSERT inside
        // the lambda leaves just the lambda, so the check after the call shows whether the whole
        // path was walked.
        bool abierta = false;
        ui::Dialogs::QueueModal([&](ui::Form& f) {
            auto* lista = f.Ctl<QComboBox>("List1");
            lista->setFocus();
            for (int k : {Qt::Key_Escape, Qt::Key_Return}) {
                QTest::keyClick(lista, Qt::Key(k));
                ASSERT_TRUE(f.IsLoaded() && f.IsVisible()) << "a key on the list closed the window";
            }
            // The list opens on its first entry, so two steps down reach the third, "Argentina".
            QTest::keyClick(lista, Qt::Key_Down);
            QTest::keyClick(lista, Qt::Key_Down);
            ASSERT_EQ(lista->currentText(), "Argentina");
            QTest::keyClick(lista, Qt::Key_Tab);
            QWidget* ok = f.Widget()->focusWidget();
            ASSERT_EQ(ok, f.Ctl("cmdOk")) << "Tab does not reach Aceptar";
            abierta = true;
            QTest::keyClick(ok, Qt::Key(tecla));
            EXPECT_FALSE(f.IsLoaded()) << "the key on Aceptar did not press it";
        });
        EXPECT_EQ(frmPais().Devuelve_Pais(), "Argentina");
        EXPECT_TRUE(abierta);
        EXPECT_EQ(Lineas("ConfIni.ini"), QStringList({"0", "Argentina"}));
    }
}

TEST_F(Pais, WindowClosedWithoutOkWritesAnEmptyCountryAndNoSettings) {
    ui::Dialogs::QueueModal([](ui::Form& f) {
        // A country is picked before closing, so the empty answer can come only from the missing
        // OK and not from an untouched list.
        f.Ctl<QComboBox>("List1")->setCurrentText("México");
        f.Close();
    });
    EXPECT_EQ(frmPais().Devuelve_Pais(), "");
    EXPECT_EQ(Lineas("ConfIni.ini"), QStringList({"0", ""}));
    EXPECT_FALSE(QFile::exists(PathOf("money.jpg")));
}

TEST_F(Pais, StoredCountryIsReadVerbatimAtEveryCall) {
    // contenido is the file byte for byte, so line ends, a missing last line end and the
    // single-byte é (E9) reach the reader as they are. The x after \xE9 is no hex digit, so the
    // escape ends there.
    struct Caso {
        QByteArray contenido;
        QString pais;
    };
    const Caso casos[] = {
        {"0\r\nM\xE9xico \r\n", "México "},  // a trailing blank is kept: not Mexico
        {"0\r\nChile\r\n", "Chile"},
        {"0\nColombia", "Colombia"},
        {"0\r\n", "0"},  // a single line is all there is to read
        {"", ""},
    };
    for (const Caso& c : casos) {
        QFile f(PathOf("ConfIni.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.contenido);
        // Closing writes out QFile's buffer; the form would otherwise read a file that is still
        // empty.
        f.close();
        // Pais_Elegido is not cleared between the cases, so an answer remembered from the case
        // before would fail here.
        EXPECT_EQ(frmPais().Devuelve_Pais(), c.pais) << c.contenido.toStdString();
    }
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
}

}  // namespace
