// The technicians' record: new and change modes, the save's checks, the
// code taken at the save, hashed passwords that are never shown, profiles,
// deletion, the administration right, the next code and the postal codes.
#include "ArranqueFixture.h"

#include "common/Basico_Perfil.h"
#include "common/Basico_Sesion.h"
#include "common/PasswordHash.h"
#include "data/NuevoAno.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/frmVendedores.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

using namespace ui;

namespace {

// The tests drive the technicians' window through its calls and named controls, then read the
// Vendedores table to see what was stored. Nuevo or Abre puts the window in a mode, Pon_Texto and
// the password and permission boxes fill it, and Aceptar returns whether it saved, a refusal
// leaving its reason in Dialogs::LastPrompt(). V() reaches one shared window, so mode and texts
// last from call to call until it is closed. Basico::Perfil_Actual and Basico::Conf_General are
// shared as well, and the tests that change them set them back at their end.
class Tecnicos : public Arranque {
protected:
    void TearDown() override {
        // The window closes before the base fixture is taken down, so no mode or text left in it
        // reaches the next test.
        if (frmVendedores().IsLoaded()) frmVendedores().Close();
        Arranque::TearDown();
    }
    static FrmVendedores& V() { return frmVendedores(); }
    // Conf_General.ini: repeated client names allowed ("0") or not ("1").
    void Repetidos(const char* valor) {
        files::ItemWriter w;
        w.Number(2);
        w.Number(1);
        w.Text(valor);
        // A failed ASSERT in a helper returns from the helper only: the test is marked as failed,
        // but its caller goes on.
        ASSERT_TRUE(w.Save(PathOf("Conf_Gral.ini")));
    }
    // Writes the row straight to the table, past the window's checks, so a test can set up states
    // such as a missing code or a short profile. An argument left out is stored as Null. The fixed
    // date is the one the change-mode test reads back in box 17.
    void Fila(const QVariant& codigo, const QString& nombre, const QVariant& perfil = QVariant(),
              const QVariant& password = QVariant()) {
        Ejecuta("INSERT INTO Vendedores (Codigo, Nombre, Perfil, [Password], UCPtas, UCFecha) "
                "VALUES (?, ?, ?, ?, '12', '3/4/2020')",
                {codigo, nombre, perfil, password});
    }
    int Filas() { return Valor("SELECT Count(*) FROM Vendedores").toInt(); }
    static bool Todos_Marcados() {
        // Profile positions count from 1 to 10, not from 0.
        for (int p = 1; p <= 10; ++p)
            if (!V().Permiso(p)->isChecked()) return false;
        return true;
    }
    static bool Restaurar_Visible() {
        // isHidden() reads the button's own hidden state, so the answer does not depend on the
        // window being on screen. Both halves must hold: Command6 offered and Command3 not.
        return !V().Ctl<QPushButton>("Command6")->isHidden() && V().Ctl<QPushButton>("Command3")->isHidden();
    }
};

TEST_F(Tecnicos, ANewTechnicianIsStoredWithItsDataProfileAndHashedPassword) {
    V().Nuevo();
    EXPECT_TRUE(V().IsVisible());
    EXPECT_FALSE(V().Modo_Modificar());
    EXPECT_TRUE(Todos_Marcados());
    EXPECT_TRUE(Restaurar_Visible());
    EXPECT_EQ(V().Texto(0), "001");
    EXPECT_EQ(V().Password()->echoMode(), QLineEdit::Password);

    EXPECT_FALSE(V().Aceptar());
    EXPECT_EQ(Dialogs::LastPrompt(), "Debe escribir algún nombre.");

    V().Pon_Texto(2, "Luis Pérez");
    V().Pon_Texto(12, "Turno de mañana\nlínea 2");
    V().Pon_Texto(7, "600111222");
    // Clearing boxes 3 and 8 must put zeros at the third and eighth characters of the stored
    // profile: 1101111011.
    V().Permiso(3)->setChecked(false);
    V().Permiso(8)->setChecked(false);
    V().Password()->setText("Clave 'x'");
    V().RePassword()->setText("");
    EXPECT_FALSE(V().Aceptar());
    EXPECT_EQ(Dialogs::LastPrompt(), "El password no coincide con su re-introducción.");
    // Counted after both refusals, the missing name and the password that differs from its
    // repetition, so neither may have written a row.
    EXPECT_EQ(Filas(), 0);

    V().RePassword()->setText("Clave 'x'");
    ASSERT_TRUE(V().Aceptar());
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(Valor("SELECT Codigo FROM Vendedores").toString(), "001");
    EXPECT_EQ(Valor("SELECT Perfil FROM Vendedores").toString(), "1101111011");
    EXPECT_EQ(Valor("SELECT [Datos Bancarios] FROM Vendedores").toString(), "Turno de mañana\nlínea 2");
    EXPECT_EQ(Valor("SELECT Tfno1 FROM Vendedores").toString(), "600111222");
    EXPECT_EQ(Valor("SELECT UCPtas FROM Vendedores").toString(), "0");   // an empty amount goes in as 0
    // The stored text is tested by verifying it, not by comparing it with a fixed string. The
    // window's own PasswordMatches must agree with passwords::Verify, and a lower-case first
    // letter is enough to be refused.
    const QString guardado = Valor("SELECT [Password] FROM Vendedores").toString();
    EXPECT_TRUE(passwords::Verify(guardado, "Clave 'x'"));
    EXPECT_TRUE(V().PasswordMatches(guardado, "Clave 'x'"));
    EXPECT_FALSE(V().PasswordMatches(guardado, "clave 'x'"));

    // Back to a clean new mode: nothing of the technician just saved stays.
    EXPECT_FALSE(V().Modo_Modificar());
    EXPECT_EQ(V().Texto(2), "");
    EXPECT_EQ(V().Texto(12), "");
    EXPECT_EQ(V().Password()->text(), "");
    EXPECT_EQ(V().RePassword()->text(), "");
    EXPECT_TRUE(Todos_Marcados());
    EXPECT_EQ(V().Texto(0), "002");
}

TEST_F(Tecnicos, RepeatedNamesFollowTheClientSetting) {
    Fila("001", "Ana");
    struct Case { const char* repite; const char* nombre; bool guarda; };
    const Case cases[] = {
        {"1", "Ana", false},   // same name, same case: refused
        {"1", "ANA", true},    // another case is another name
        {"0", "Ana", true},    // repeated names allowed
    };
    // The cases share one table, so their order matters: the first adds nothing, the second adds
    // ANA and the third a second Ana. With the seeded row that makes the three counted at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.repite) + " " + c.nombre);
        Repetidos(c.repite);
        V().Nuevo();
        V().Pon_Texto(2, c.nombre);
        // Forgets the prompts of earlier rounds, so the text read below can only come from this
        // save.
        Dialogs::ClearShown();
        EXPECT_EQ(V().Aceptar(), c.guarda);
        if (!c.guarda) EXPECT_EQ(Dialogs::LastPrompt(), "Ya existe un dependiente con dicho nombre.");
    }
    EXPECT_EQ(Filas(), 3);
}

TEST_F(Tecnicos, TheCodeIsTakenAtTheSaveSoTwoWorkstationsNeverShareOne) {
    Fila("001", "Ana");
    V().Nuevo();
    EXPECT_EQ(V().Texto(0), "002");   // the proposal
    Fila("002", "Otro puesto");       // stored meanwhile on another workstation
    V().Pon_Texto(2, "Benito");
    // The box still proposes 002, which is now taken. The save has to work the code out again from
    // the table: the highest is 002, so Benito gets 003 and the next proposal is 004.
    ASSERT_TRUE(V().Aceptar());
    EXPECT_EQ(Valor("SELECT Codigo FROM Vendedores WHERE Nombre = 'Benito'").toString(), "003");
    EXPECT_EQ(Valor("SELECT Count(*) FROM Vendedores WHERE Codigo = '002'").toInt(), 1);
    EXPECT_EQ(V().Texto(0), "004");
}

TEST_F(Tecnicos, ChangeModeNeverShowsThePasswordAndKeepsItWhenTheBoxesAreEmpty) {
    // The same function that makes the window's stored form makes this one, so the row looks like
    // one saved with a password.
    const QString hash = FrmVendedores::StoredPassword("secreto");
    Fila("005", "Carmen", "111111110", hash);   // nine flags: position 10 allowed
    V().Abre("005", true);
    EXPECT_TRUE(V().Modo_Modificar());
    EXPECT_EQ(V().Texto(2), "Carmen");
    EXPECT_EQ(V().Texto(17), "3/4/2020");
    // The name box is locked in change mode; the changes below go through other boxes.
    EXPECT_FALSE(V().Ctl<QWidget>("txtFields_2")->isEnabled());
    EXPECT_FALSE(Restaurar_Visible());
    // Both boxes open empty although a password is stored. Empty therefore has to mean "unchanged"
    // at the save, or changing an address would wipe the password.
    EXPECT_EQ(V().Password()->text(), "");
    EXPECT_EQ(V().RePassword()->text(), "");
    EXPECT_FALSE(V().Permiso(9)->isChecked());
    EXPECT_TRUE(V().Permiso(10)->isChecked());

    V().Pon_Texto(3, "Calle Mayor 1");
    ASSERT_TRUE(V().Aceptar());
    // The profile read had nine flags with a 0 in the ninth. The missing tenth counted as allowed
    // and its box was ticked, so the save writes all ten: 1111111101.
    EXPECT_EQ(Valor("SELECT Perfil FROM Vendedores").toString(), "1111111101");
    EXPECT_EQ(Valor("SELECT Calle FROM Vendedores").toString(), "Calle Mayor 1");
    EXPECT_EQ(Valor("SELECT [Password] FROM Vendedores").toString(), hash);   // kept
    EXPECT_EQ(Filas(), 1);
    // Clean new mode: the changed technician's rights are not kept.
    EXPECT_FALSE(V().Modo_Modificar());
    EXPECT_TRUE(Todos_Marcados());
    EXPECT_TRUE(Restaurar_Visible());
    EXPECT_EQ(V().Texto(0), "006");

    // The save above left the window in new mode, so the technician is opened again. This time
    // both boxes are filled alike and the stored hash is replaced.
    V().Abre("005", true);
    V().Password()->setText("nuevo");
    V().RePassword()->setText("nuevo");
    ASSERT_TRUE(V().Aceptar());
    EXPECT_TRUE(passwords::Verify(Valor("SELECT [Password] FROM Vendedores").toString(), "nuevo"));
}

TEST_F(Tecnicos, AChangeOfATechnicianDeletedElsewhereSaysSoAndKeepsTheWindow) {
    Fila("003", "Dario");
    V().Abre("003", true);
    V().Pon_Texto(3, "Calle Nueva");
    // The row goes while the window is still editing it. The save must notice that there is
    // nothing to change, return false and not insert the technician again, leaving the typed text
    // in place.
    Ejecuta("DELETE FROM Vendedores");
    EXPECT_FALSE(V().Aceptar());
    EXPECT_TRUE(Dialogs::LastPrompt().contains("ya no existe"));
    EXPECT_TRUE(V().Modo_Modificar());
    EXPECT_EQ(V().Texto(3), "Calle Nueva");
    EXPECT_EQ(V().Texto(0), "003");
    EXPECT_EQ(Filas(), 0);
}

TEST_F(Tecnicos, DeletingAsksAndReturnsToNewModeRestaurarKeepsTheCode) {
    Fila("001", "Elena");
    Fila("002", "Fermín");
    V().Abre("002", true);
    // The answer is queued before the click because the question is asked and answered inside it.
    Dialogs::QueueAnswer(vbNo);
    V().Ctl<QPushButton>("Command3")->click();
    EXPECT_EQ(Filas(), 2);
    EXPECT_EQ(Dialogs::LastPrompt(), "¿ Está seguro de eliminar el presente dependiente ?");
    Dialogs::QueueAnswer(vbYes);
    V().Ctl<QPushButton>("Command3")->click();
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(Valor("SELECT Nombre FROM Vendedores").toString(), "Elena");
    EXPECT_FALSE(V().Modo_Modificar());
    EXPECT_TRUE(Restaurar_Visible());
    // With 002 deleted the highest code left is 001, so 002 is proposed again.
    EXPECT_EQ(V().Texto(0), "002");

    V().Pon_Texto(2, "Gema");
    V().Pon_Texto(5, "Soria");
    V().Password()->setText("x");
    // Restaurar empties the text boxes but leaves the proposed code and the password box as they
    // were, and it does not touch the table.
    V().Ctl<QPushButton>("Command6")->click();   // Restaurar
    EXPECT_EQ(V().Texto(2), "");
    EXPECT_EQ(V().Texto(5), "");
    EXPECT_EQ(V().Texto(0), "002");
    EXPECT_EQ(V().Password()->text(), "x");
    EXPECT_EQ(Filas(), 1);
}

TEST_F(Tecnicos, WithoutAdministrationNothingIsOpenedSavedOrDeleted) {
    Fila("001", "Hugo", "1111111111");
    V().Nuevo();
    V().Pon_Texto(2, "Irene");
    // The only zero is at position 8, so that flag alone decides the refusals here. The window was
    // opened while the profile was still empty, so it is the save itself that refuses.
    Basico::Perfil_Actual = "1111111011";
    EXPECT_FALSE(V().Aceptar());
    EXPECT_TRUE(Dialogs::LastPrompt().contains("no tiene permiso"));
    EXPECT_EQ(Filas(), 1);
    V().Close();
    V().Abre("001", true);
    EXPECT_FALSE(V().IsLoaded());
    // The right is given back just long enough to open the record, then withdrawn to reach the
    // delete button without it. The queued yes shows that the row is not kept because of the
    // answer.
    Basico::Perfil_Actual.clear();
    V().Abre("001", true);
    Basico::Perfil_Actual = "1111111011";
    Dialogs::QueueAnswer(vbYes);
    V().Ctl<QPushButton>("Command3")->click();
    EXPECT_EQ(Filas(), 1);
    Basico::Perfil_Actual.clear();
}

TEST_F(Tecnicos, QuotesAreNotTypedInTheBoxesButPasswordsTakeThem) {
    V().Nuevo();
    // Sends real key presses, since setText would go past the filtering of typed characters. The
    // key code is 0 and the character travels as the event's text, which is what a line edit
    // inserts.
    auto type = [](QWidget* w, const QString& text) {
        w->setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
        }
    };
    type(V().Ctl<QWidget>("txtFields_2"), "O'Ne\"il");
    EXPECT_EQ(V().Texto(2), "ONeil");
    type(V().Password(), "a'b\"");
    EXPECT_EQ(V().Password()->text(), "a'b\"");
}

TEST_F(Tecnicos, F6SavesAndEnterMovesThroughTheBoxes) {
    V().Nuevo();
    // Sends press and release, so the test holds whichever of the two the window acts on.
    auto tecla = [](QWidget* w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    };
    QWidget* nombre = V().Ctl<QWidget>("txtFields_2");
    nombre->setFocus();
    tecla(nombre, Qt::Key_Return);
    // Enter goes from box 2 to box 1: the order of the boxes does not follow their numbers. The
    // focus is asked of the window's own widget, so it need not be the active window.
    EXPECT_EQ(V().Widget()->focusWidget(), V().Ctl<QWidget>("txtFields_1"));
    V().Pon_Texto(2, "Kike");
    tecla(nombre, Qt::Key_F6);
    EXPECT_EQ(Filas(), 1);
    tecla(V().Ctl<QWidget>("txtFields_3"), Qt::Key_Escape);
    EXPECT_FALSE(V().IsLoaded());
}

TEST_F(Tecnicos, MaximoProposesOneAboveTheHighestCode) {
    // Codes compare as numbers and are padded to at least three digits: 1 and 012 give 013, and
    // 999 grows to 1000. A code that is not a number, such as ABC, is passed over.
    struct Case { QStringList codigos; const char* siguiente; };
    const Case cases[] = {
        {{}, "001"},
        {{"001", "002", "007"}, "008"},
        {{"1", "012"}, "013"},
        {{"ABC", "004"}, "005"},
        {{"999"}, "1000"},
    };
    for (const Case& c : cases) {
        Ejecuta("DELETE FROM Vendedores");
        for (const QString& codigo : c.codigos) Fila(codigo, "T" + codigo);
        V().Maximo();
        EXPECT_EQ(V().Texto(0), c.siguiente) << c.codigos.join(",").toStdString();
    }
}

TEST_F(Tecnicos, InstallationFlag3NumbersTheTechniciansWithoutACode) {
    for (unsigned char flag : {0, 1}) {
        SCOPED_TRACE(flag);
        Ejecuta("DELETE FROM Vendedores");
        Fila("007", "A");
        Fila(QVariant(), "B");
        Fila("", "C");
        // With the flag at 1, Maximo also writes to the table: after 007, B (Null) becomes 008 and
        // C (empty text) 009, so 010 is proposed. With 0, B stays Null and the proposal is 008.
        Basico::Conf_General[3] = flag;
        V().Maximo();
        if (flag == 1) {
            EXPECT_EQ(Valor("SELECT Codigo FROM Vendedores WHERE Nombre = 'B'").toString(), "008");
            EXPECT_EQ(Valor("SELECT Codigo FROM Vendedores WHERE Nombre = 'C'").toString(), "009");
            EXPECT_EQ(V().Texto(0), "010");
        } else {
            EXPECT_TRUE(Valor("SELECT Codigo FROM Vendedores WHERE Nombre = 'B'").isNull());
            EXPECT_EQ(V().Texto(0), "008");
        }
    }
    Basico::Conf_General[3] = 0;
}

TEST_F(Tecnicos, PostalCodesFillTownAndProvinceAndTheSaveTeachesThem) {
    ASSERT_TRUE(Basico::Crea_Base_CPostal());
    {
        db::Database d = db::Database::Open(PathOf("CPostal.mdb"));
        ASSERT_TRUE(d.Execute("INSERT INTO CPostal VALUES ('28001', 'Madrid', 'Madrid')"));
        ASSERT_TRUE(d.Execute("INSERT INTO CPostal VALUES ('42001', NULL, 'Soria')"));
        d.Close();
    }
    V().Nuevo();
    struct Case { const char* cp; const char* town; const char* prov; };
    const Case cases[] = {
        {"28001", "Madrid", "Madrid"},
        {"42001", "antes", "Soria"},      // a Null town leaves its box
        {"99999", "", ""},                // unknown: both cleared
        {"2800", "antes", "antes"},       // four digits: no lookup
        {"280011", "antes", "antes"},
        {"2800A", "antes", "antes"},
    };
    // Both boxes start with "antes", so a box left alone, one cleared and one filled can be told
    // apart. Only a code of exactly five digits is looked up.
    for (const Case& c : cases) {
        V().Pon_Texto(4, c.cp);
        V().Pon_Texto(5, "antes");
        V().Pon_Texto(6, "antes");
        V().Localiza_Codigo();
        EXPECT_EQ(V().Texto(5), c.town) << c.cp;
        EXPECT_EQ(V().Texto(6), c.prov) << c.cp;
    }

    // Opens the postal database afresh at each call, after the window's save, and closes it again
    // so the next save finds it free.
    auto cpostal = [&](const char* col) {
        db::Database d = db::Database::Open(PathOf("CPostal.mdb"));
        const QVariant v = d.Scalar(QString("SELECT [%1] FROM CPostal WHERE Codigo = '09001'").arg(col));
        d.Close();
        return v;
    };
    V().Nuevo();
    V().Pon_Texto(2, "Juan");
    V().Pon_Texto(4, "09001");
    V().Pon_Texto(5, "Burgos");
    ASSERT_TRUE(V().Aceptar());
    EXPECT_EQ(cpostal("Población").toString(), "Burgos");
    EXPECT_TRUE(cpostal("Provincia").toString().isEmpty());
    // The second save brings the province for a code already learnt with its town. It must
    // complete that row and keep Burgos as the town.
    V().Pon_Texto(2, "Juana");
    V().Pon_Texto(4, "09001");
    V().Pon_Texto(6, "Burgos prov");
    ASSERT_TRUE(V().Aceptar());
    EXPECT_EQ(cpostal("Población").toString(), "Burgos");
    EXPECT_EQ(cpostal("Provincia").toString(), "Burgos prov");
}

}  // namespace
