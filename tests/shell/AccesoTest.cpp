// The start and the technicians' login: the list, the password check (old
// stored forms replaced by hashes), the profile and the full-rights check,
// and a login that fails closed.
#include "ArranqueFixture.h"

#include "common/Basico_Sesion.h"
#include "common/PasswordHash.h"
#include "platform/ui/Dialogs.h"
#include "parties/frmClientes.h"
#include "shell/MDIPrinc.h"
#include "shell/frmAcceso.h"
#include "shell/frmVendedores.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace ui;

namespace {

// Tests the technicians' login, from the rows of Vendedores to the open main window. A test adds
// rows with Tecnico, then calls frmAcceso().Entrar(), which opens MDIPrinc at once, shows the
// login window, or sets Fin_Programa; Entra then tries a password for one row of the list. The
// outcome is read from the session values in Basico, which outlast a login, so a test that starts
// another one resets or sets them first. MDIPrinc asks before closing, hence the vbYes queued
// ahead of each Close.
class Acceso : public Arranque {
protected:
    static QStringList Lista() {
        QStringList out;
        auto* lista = frmAcceso().Ctl<QListWidget>("List1");
        for (int i = 0; i < lista->count(); ++i) out << lista->item(i)->text();
        return out;
    }
    // sendEvent delivers at once, so a login started by the key has already run when this returns.
    static void Tecla(QWidget* w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
};

TEST_F(Acceso, WithoutNamedTechniciansTheMainWindowOpensWithEveryRight) {
    for (bool conFilaSinNombre : {false, true}) {
        SCOPED_TRACE(conFilaSinNombre ? "a row without a name" : "no rows");
        // A row with a null name counts as no technician, so its profile of zeros must not be
        // applied to the session.
        if (conFilaSinNombre) Tecnico(QVariant(), "5000", "0000000000");
        // Leftovers of an earlier session: Entrar has to empty both values, or the restricted
        // profile "0" would stay in force.
        Basico::Usuario_Actual = "antes";
        Basico::Perfil_Actual = "0";
        frmAcceso().Entrar();
        EXPECT_FALSE(frmAcceso().IsLoaded());
        EXPECT_TRUE(MDIPrinc().IsVisible());
        EXPECT_EQ(Basico::Usuario_Actual, "");
        EXPECT_EQ(Basico::Perfil_Actual, "");
        EXPECT_FALSE(Basico::Fin_Programa);
        Dialogs::QueueAnswer(vbYes);
        MDIPrinc().Close();
    }
}

TEST_F(Acceso, TheListShowsEveryNamedTechnicianInTableOrder) {
    Tecnico("Luis", QVariant(), QVariant());
    Tecnico(QVariant(), QVariant(), QVariant());
    Tecnico("Ana", QVariant(), QVariant());
    Tecnico("Luis", QVariant(), QVariant());
    frmAcceso().Entrar();
    ASSERT_TRUE(frmAcceso().IsVisible());
    // The two rows named Luis are not merged; only the null name is left out. So list rows and
    // table rows differ: Ana is row 1 here but the third row of the table.
    EXPECT_EQ(Lista(), QStringList({"Luis", "Ana", "Luis"}));
    EXPECT_EQ(frmAcceso().Ctl<QListWidget>("List1")->currentRow(), 0);
    EXPECT_EQ(frmAcceso().Caption(), "Acceso a Garvendo");
    EXPECT_EQ(frmAcceso().Ctl<QLineEdit>("txtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(MDIPrinc().IsLoaded());   // nobody is in yet
}

TEST_F(Acceso, AWrongPasswordLeavesTheWindowForAnotherTry) {
    Tecnico("Ana", FrmVendedores::StoredPassword("Secreto"), "1111111111");
    frmAcceso().Entrar();
    // Only the case of the first letter differs from the stored password, which is enough for a
    // refusal.
    Entra(0, "secreto");
    ASSERT_EQ(Dialogs::Shown().size(), 1);
    EXPECT_EQ(Dialogs::Shown()[0].prompt, "El password no es válido.");
    EXPECT_EQ(Dialogs::Shown()[0].style, vbExclamation);
    EXPECT_EQ(Dialogs::Shown()[0].title, "Atención");
    EXPECT_TRUE(frmAcceso().IsVisible());
    // The refused text stays in the box, so a slip can be corrected without typing everything
    // again.
    EXPECT_EQ(frmAcceso().Ctl<QLineEdit>("txtPassword")->text(), "secreto");
    EXPECT_EQ(Basico::Usuario_Actual, "");
    EXPECT_FALSE(MDIPrinc().IsLoaded());

    Entra(0, "Secreto");
    EXPECT_EQ(Basico::Usuario_Actual, "Ana");
    EXPECT_EQ(Basico::Perfil_Actual, "1111111111");
    EXPECT_TRUE(MDIPrinc().IsVisible());
    EXPECT_FALSE(frmAcceso().IsLoaded());
    EXPECT_FALSE(Basico::Fin_Programa);
    EXPECT_EQ(Dialogs::Shown().size(), 1);   // no other message on the way in
    // Windows that check a position read the logged-in profile.
    EXPECT_EQ(frmClientes().PerfilActual(), "1111111111");
}

TEST_F(Acceso, StoredFormsAreCheckedAndOldOnesBecomeHashes) {
    const QString viejo = frmVendedores().Encripta_ASCII("abc");
    // stored is the column's value before the login, entra tells whether the login succeeds, and
    // rehash whether a hash must have replaced the stored value afterwards.
    struct Case { const char* nombre; QVariant stored; const char* typed; bool entra; bool rehash; };
    // A null password accepts whatever is typed and stays null. An empty string is a password like
    // any other: "x" does not match it, and a matching empty entry turns it into a hash. The old
    // form is case-sensitive, as "ABC" against "abc" shows.
    const Case cases[] = {
        {"Sin clave", QVariant(), "lo que sea", true, false},
        {"Sin clave 2", QVariant(), "", true, false},
        {"Vacia", QString(""), "", true, true},
        {"Vacia 2", QString(""), "x", false, false},
        {"Antigua", viejo, "abc", true, true},
        {"Antigua 2", viejo, "ABC", false, false},
        {"Hash", FrmVendedores::StoredPassword("abc"), "abc", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        // One row at a time, so that list row 0 and the single value read back below both belong
        // to this case.
        Ejecuta("DELETE FROM Vendedores");
        Tecnico(c.nombre, c.stored, "1111111111");
        Basico::Reinicia_Sesion();
        frmAcceso().Entrar();
        Entra(0, c.typed);
        EXPECT_EQ(Basico::Usuario_Actual, c.entra ? QString(c.nombre) : QString());
        const QVariant ahora = Valor("SELECT [Password] FROM Vendedores");
        if (c.rehash) {
            // The new value is judged by verifying the typed password against it, not by its text.
            EXPECT_TRUE(passwords::Verify(ahora.toString(), c.typed)) << ahora.toString().toStdString();
        } else {
            // A refused login, a null password and a value that is already a hash leave the column
            // as it was.
            EXPECT_EQ(ahora, c.stored);
        }
        // A refusal leaves the login window open and a success leaves the main one, so whichever
        // is there is closed before the next case.
        if (frmAcceso().IsLoaded()) frmAcceso().Close();
        if (MDIPrinc().IsLoaded()) {
            Dialogs::QueueAnswer(vbYes);
            MDIPrinc().Close();
        }
    }
    // The replaced password still lets its technician in.
    Ejecuta("DELETE FROM Vendedores");
    Tecnico("Antigua", viejo, "1111111111");
    Basico::Reinicia_Sesion();
    frmAcceso().Entrar();
    Entra(0, "abc");
    frmAcceso().Close();
    Dialogs::QueueAnswer(vbYes);
    MDIPrinc().Close();
    Basico::Reinicia_Sesion();
    frmAcceso().Entrar();
    Entra(0, "abc");
    EXPECT_EQ(Basico::Usuario_Actual, "Antigua");
}

TEST_F(Acceso, TwoTechniciansWithOneNameShareTheFirstRow) {
    Tecnico("Luis", FrmVendedores::StoredPassword("uno"), "1111111111");
    Tecnico("Luis", FrmVendedores::StoredPassword("dos"), "0000000000");
    frmAcceso().Entrar();
    // Row 1 is the second Luis, yet "dos" is refused: the login goes by the name and takes the
    // first row that has it, with the password "uno". The profile comes from that row as well.
    Entra(1, "dos");
    EXPECT_EQ(Basico::Usuario_Actual, "");
    Entra(1, "uno");
    EXPECT_EQ(Basico::Usuario_Actual, "Luis");
    EXPECT_EQ(Basico::Perfil_Actual, "1111111111");
}

TEST_F(Acceso, ANameWithQuotesIsFoundLikeAnyOther) {
    // The apostrophe would end an SQL string early if the name were pasted into a query as it
    // stands, and the row would not be found.
    Tecnico("O'Brien", FrmVendedores::StoredPassword("x"), QVariant());
    Tecnico("' OR ''='", QVariant(), "1111111111");
    frmAcceso().Entrar();
    Entra(0, "y");
    EXPECT_EQ(Basico::Usuario_Actual, "");
    Entra(0, "x");
    EXPECT_EQ(Basico::Usuario_Actual, "O'Brien");
    EXPECT_EQ(Basico::Perfil_Actual, "");   // a Null profile allows everything
}

TEST_F(Acceso, WithoutAFullProfileWhoeverLogsInGetsEveryRight) {
    // otro is the second technician's profile, aviso tells whether the message is expected, and
    // perfil is what Ana ends up with in the session.
    struct Case { QVariant otro; bool aviso; const char* perfil; const char* what; };
    // Ana's own 1010000000 is not full, so the other row decides. In 1111111101 a single 0 is
    // enough to count as restricted; then nobody is full and Ana gets ten ones. A null, an empty
    // text and "111" contain no 0 and count as full, so Ana keeps her own profile.
    const Case cases[] = {
        {"1111111101", true, "1111111111", "every profile restricted"},
        {"1111111111", false, "1010000000", "another has a full profile"},
        {QVariant(), false, "1010000000", "another has no profile"},
        {QString(""), false, "1010000000", "another has an empty profile"},
        {"111", false, "1010000000", "a short profile of ones is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ejecuta("DELETE FROM Vendedores");
        Tecnico("Ana", QVariant(), "1010000000");
        Tecnico("Otro", QVariant(), c.otro);
        Basico::Reinicia_Sesion();
        Dialogs::ClearShown();
        frmAcceso().Entrar();
        Entra(0, "");
        EXPECT_EQ(Basico::Perfil_Actual, c.perfil);
        const QString aviso =
            "El técnico actual entró con permisos totales, al no existir ningún técnico con permisos "
            "totales.\r\nCree un técnico con permisos totales para que funcionen correctamente los perfiles.";
        // Checked both ways: the message must appear in the one case that raises the rights and be
        // absent in the others.
        EXPECT_EQ(Mensajes().contains("msgbox:" + aviso), c.aviso) << Mensajes().join(" | ").toStdString();
        // The table itself never changes.
        EXPECT_EQ(Valor("SELECT Perfil FROM Vendedores WHERE Nombre = 'Ana'").toString(), "1010000000");
        if (MDIPrinc().IsLoaded()) {
            Dialogs::QueueAnswer(vbYes);
            MDIPrinc().Close();
        }
    }
}

TEST_F(Acceso, UnreadableTechniciansEndTheProgramWithAMessage) {
    // dana is a function, so the damage is done when the loop reaches its case and not while the
    // table of cases is built.
    struct Case { const char* what; std::function<void()> dana; };
    const Case cases[] = {
        {"no technicians' table", [this] { Ejecuta("DROP TABLE Vendedores"); }},
        {"no Nombre column", [this] {
             // This works only because the case before has dropped the table, so the order of the
             // cases matters.
             Ejecuta("CREATE TABLE Vendedores (Codigo VARCHAR(50))");
         }},
        {"a damaged master database awaiting its restore", [this] {
             // The copy is taken while the file is still whole; the lines below then overwrite the
             // original.
             ASSERT_TRUE(QFile::copy(PathOf("Ventas.mdb"), PathOf("Ventas.001")));
             QFile f(PathOf("Ventas.mdb"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // A block of x has no SQLite header, so the file cannot be read as a database. QFile
             // writes it out when it is destroyed at the end of the lambda.
             f.write(QByteArray(4096, 'x'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.dana();
        Basico::Reinicia_Sesion();
        Dialogs::ClearShown();
        // No vbYes is queued here, so in the last case the offered copy is not restored and the
        // technicians stay unreadable.
        frmAcceso().Entrar();
        EXPECT_TRUE(Basico::Fin_Programa);
        EXPECT_FALSE(frmAcceso().IsLoaded());
        EXPECT_FALSE(MDIPrinc().IsLoaded());
        EXPECT_EQ(Basico::Usuario_Actual, "");
        // Only the start is compared, which leaves the rest of the message free to vary.
        EXPECT_TRUE(Dialogs::LastPrompt().startsWith("No se puede leer la tabla de técnicos"))
            << Mensajes().join(" | ").toStdString();
    }
}

TEST_F(Acceso, ADamagedMasterDatabaseIsOfferedItsCopyBeforeTheLogin) {
    Tecnico("Ana", "0", "0000000000");
    ASSERT_TRUE(QFile::copy(PathOf("Ventas.mdb"), PathOf("Ventas.001")));
    {
        // The inner block ends the life of this QFile, so the bytes are on disk and the file is
        // closed before Entrar opens it.
        QFile f(PathOf("Ventas.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    Basico::Reinicia_Sesion();
    Dialogs::ClearShown();
    Dialogs::QueueAnswer(vbYes);   // restore it
    frmAcceso().Entrar();
    EXPECT_FALSE(Basico::Fin_Programa) << Mensajes().join(" | ").toStdString();
    ASSERT_TRUE(frmAcceso().IsLoaded());
    // The name can only have come from Ventas.001, since the master file held nothing but x before
    // the restore.
    EXPECT_EQ(Lista(), QStringList({"Ana"}));
    frmAcceso().Close();
}

TEST_F(Acceso, LeavingTheLoginWindowEndsTheProgram) {
    Tecnico("Ana", FrmVendedores::StoredPassword("x"), QVariant());
    frmAcceso().Entrar();
    // Command7 is the button that leaves the login window without logging in.
    frmAcceso().Ctl<QPushButton>("Command7")->click();
    EXPECT_TRUE(Basico::Fin_Programa);
    EXPECT_FALSE(frmAcceso().IsLoaded());
    EXPECT_FALSE(MDIPrinc().IsLoaded());

    // Fin_Programa is still true from the first way out; without this reset the check after Esc
    // would pass whatever Esc did.
    Basico::Reinicia_Sesion();
    frmAcceso().Entrar();
    Tecla(frmAcceso().Ctl<QLineEdit>("txtPassword"), Qt::Key_Escape);
    EXPECT_TRUE(Basico::Fin_Programa);
    EXPECT_FALSE(frmAcceso().IsLoaded());
}

TEST_F(Acceso, EnterAndF6LogInAtTheirRelease) {
    Tecnico("Ana", FrmVendedores::StoredPassword("x"), QVariant());
    for (int key : {int(Qt::Key_Return), int(Qt::Key_F6)}) {
        Basico::Reinicia_Sesion();
        Dialogs::ClearShown();
        frmAcceso().Entrar();
        auto* box = frmAcceso().Ctl<QLineEdit>("txtPassword");
        // A wrong password comes first because its messages count the attempts: acting at both the
        // press and the release would show two.
        box->setText("mal");
        Tecla(box, key);
        EXPECT_EQ(Dialogs::Shown().size(), 1) << "one attempt per key";
        // The refusal left the window open, so the same box serves for the second try.
        box->setText("x");
        Tecla(box, key);
        EXPECT_EQ(Basico::Usuario_Actual, "Ana");
        EXPECT_FALSE(frmAcceso().IsLoaded());
        Dialogs::QueueAnswer(vbYes);
        MDIPrinc().Close();
    }
}

}  // namespace
