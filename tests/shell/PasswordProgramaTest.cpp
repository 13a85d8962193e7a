// The program password: set, changed and removed (the current one asked
// first), stored as a hash, the old scramble accepted once and replaced,
// and the gate of the main window's load.
#include "ArranqueFixture.h"

#include "common/Basico_Sesion.h"
#include "common/PasswordHash.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "shell/frmPassword.h"
#include "shell/frmPidePassword.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace ui;

namespace {

// Exercises the program password through its one store, the file pass.bru in the test's folder.
// Graba fills the window that sets, changes or removes it, Pide answers the gate, and Linea reads
// back what was stored; Comprueba checks an answer without showing a window. The tests compare the
// file before and after each attempt, since a refusal must leave it untouched.
class PasswordPrograma : public Arranque {
protected:
    void TearDown() override {
        if (frmPassword().IsLoaded()) frmPassword().Close();
        Basico::Perfil_Actual.clear();
        Arranque::TearDown();
    }
    // A missing file and an empty one both give an empty string; tests that need to tell them
    // apart ask QFile::exists.
    QString Linea() {
        QStringList lineas;
        if (!files::ReadLines(PathOf("pass.bru"), lineas) || lineas.isEmpty()) return QString();
        return lineas.first();
    }
    // Fills the window's boxes and accepts; true when the file changed.
    static bool Graba(const QString& actual, const QString& uno, const QString& dos) {
        // Entered on each call, because an accepted password closes the window while a refused one
        // leaves it to be filled again.
        frmPassword().Entrar();
        frmPassword().Ctl<QLineEdit>("Text0")->setText(actual);
        frmPassword().Ctl<QLineEdit>("Text1")->setText(uno);
        frmPassword().Ctl<QLineEdit>("Text2")->setText(dos);
        // True means accepted: it is also true when there was no password and none is set, with no
        // file written.
        return frmPassword().Graba_Password();
    }
    // Answers the gate with `texto` (nullptr: closes it without answering).
    static bool Pide(const char* texto) {
        // Queued before Pide, which shows the gate and waits for it to end.
        Dialogs::QueueModal([texto](Form& f) {
            if (!texto) return;
            f.Ctl<QLineEdit>("Text1")->setText(texto);
            f.Ctl<QPushButton>("Command1")->click();
        });
        return frmPidePassword().Pide();
    }
};

TEST_F(PasswordPrograma, OldScrambleShiftsAndReverses) {
    const QString abc = FrmPassword::Codifica("abc");
    const int k = FrmPidePassword::kDesplazamiento;
    // The last character comes first and each code goes up by kDesplazamiento, so abc becomes c,
    // b, a, each moved up by that amount.
    EXPECT_EQ(abc, QString() + QChar('c' + k) + QChar('b' + k) + QChar('a' + k));
    EXPECT_EQ(FrmPidePassword::DeCodifica(abc), "abc");
    EXPECT_EQ(FrmPassword::Codifica(""), "");
    EXPECT_EQ(FrmPidePassword::DeCodifica(FrmPassword::Codifica("Año, 'x' \"y\"")), "Año, 'x' \"y\"");
    // Starts true so that the false checked below can only come from the call.
    bool valido = true;
    FrmPidePassword::DeCodifica(QString(QChar(3)), &valido);
    EXPECT_FALSE(valido);   // a code below the offset
}

TEST_F(PasswordPrograma, SettingChangingAndRemovingAskTheCurrentPassword) {
    // Two different entries are refused, the boxes are emptied and no file appears.
    EXPECT_FALSE(Graba("", "abc", "abd"));
    EXPECT_EQ(Dialogs::LastPrompt(), "Los password no coinciden. Introdúzcalos de nuevo.");
    EXPECT_EQ(frmPassword().Ctl<QLineEdit>("Text1")->text(), "");
    EXPECT_FALSE(QFile::exists(PathOf("pass.bru")));

    // With no password stored, the current one is left empty. Quotes, a comma and an accent must
    // survive the hashing, and capitals count.
    EXPECT_TRUE(Graba("", "Mi clave, 'sí'", "Mi clave, 'sí'"));
    EXPECT_FALSE(frmPassword().IsLoaded());
    EXPECT_TRUE(passwords::Verify(Linea(), "Mi clave, 'sí'"));
    EXPECT_TRUE(FrmPidePassword::Comprueba("Mi clave, 'sí'"));
    EXPECT_FALSE(FrmPidePassword::Comprueba("mi clave, 'sí'"));

    const QString antes = Linea();
    EXPECT_FALSE(Graba("otra", "nueva", "nueva"));   // the current one is wrong
    EXPECT_EQ(Dialogs::LastPrompt(), "El password actual no es correcto.");
    EXPECT_EQ(Linea(), antes);
    // Two empty new boxes mean removal, which deletes the file instead of storing an empty
    // password.
    EXPECT_TRUE(Graba("Mi clave, 'sí'", "", ""));    // removing, with the current one
    EXPECT_FALSE(QFile::exists(PathOf("pass.bru")));
    EXPECT_TRUE(Graba("", "", ""));   // removing when there is none changes nothing
    EXPECT_FALSE(QFile::exists(PathOf("pass.bru")));

    // There is no password to ask for at this point, so the refusal comes from the profile, whose
    // eighth digit is 0.
    Basico::Perfil_Actual = "1111111011";
    EXPECT_FALSE(Graba("", "x", "x"));
    EXPECT_FALSE(QFile::exists(PathOf("pass.bru")));
}

TEST_F(PasswordPrograma, TheOldScrambleIsAcceptedOnceAndReplacedByAHash) {
    // Written straight to the file, since the window itself now stores hashes.
    ASSERT_TRUE(files::WriteLines(PathOf("pass.bru"), {FrmPassword::Codifica("vieja")}));
    EXPECT_FALSE(FrmPidePassword::Comprueba("otra"));
    // A wrong answer must not convert the line; only the right one replaces it, and the next check
    // then runs against the hash.
    EXPECT_FALSE(passwords::IsHash(Linea()));
    EXPECT_TRUE(FrmPidePassword::Comprueba("vieja"));
    EXPECT_TRUE(passwords::IsHash(Linea()));
    EXPECT_TRUE(FrmPidePassword::Comprueba("vieja"));

    // The last two lines must fail even for the empty answer: a line that cannot be read is not
    // the same as having no password.
    struct Case { QByteArray contenido; const char* escrito; bool pasa; const char* what; };
    const Case cases[] = {
        {"", "", true, "an empty file: the empty answer"},
        {"", "x", false, "an empty file: any other answer"},
        {"\x01\x02\r\n", "", false, "a line that cannot be unscrambled"},
        {"pbkdf2-sha256$1$xx$yy\r\n", "", false, "a damaged hash"},
    };
    for (const Case& c : cases) {
        QFile f(PathOf("pass.bru"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.contenido);
        // Closed before the check so that the bytes are in the file when Comprueba opens it.
        f.close();
        EXPECT_EQ(FrmPidePassword::Comprueba(c.escrito), c.pasa) << c.what;
    }
}

TEST_F(PasswordPrograma, TheGateLetsOnlyTheRightAnswerThrough) {
    ASSERT_TRUE(FrmPidePassword::Graba("taller"));
    EXPECT_TRUE(Pide("taller"));
    EXPECT_TRUE(Basico::Acceso_Permitido);
    // Clears the earlier prompts, so the one checked next belongs to the wrong answer.
    Dialogs::ClearShown();
    EXPECT_FALSE(Pide("Taller"));
    EXPECT_EQ(Dialogs::LastPrompt(), "Password Incorrecto");
    EXPECT_FALSE(Pide(nullptr));   // closed without an answer
    // The flag was true after the right answer, so a refusal has to reset it.
    EXPECT_FALSE(Basico::Acceso_Permitido);

    // At the main window's load: a wrong answer ends the program.
    Dialogs::QueueModal([](Form& f) {
        f.Ctl<QLineEdit>("Text1")->setText("mal");
        f.Ctl<QPushButton>("Command1")->click();
    });
    // The password is still stored, so loading the main window runs the gate, which takes the
    // answer queued above.
    MDIPrinc().Muestra();
    EXPECT_TRUE(Basico::Fin_Programa);
    EXPECT_FALSE(MDIPrinc().IsVisible());
}

}  // namespace
