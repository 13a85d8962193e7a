// The mail account settings: the five lines of ConfMail.ini read and
// written whole, the three required boxes, the keys, a file that cannot be
// written, the password kept from other users, and the composer's link
// while the settings are incomplete.
#include "support/TestEnv.h"

#include "common/Basico.h"
#include "data/Instalacion.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "utilities/frmConfiguraMail.h"
#include "utilities/frmEmail.h"
#include "parties/frmLocClientes.h"
#include "platform/db/Database.h"
#include "platform/ui/Grid.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using ui::Dialogs;

namespace {

class ConfiguraMail : public TestEnv {
protected:
    void TearDown() override {
        frmConfiguraMail().Close();
        frmEmail().Close();
        frmLocClientes().Close();
        if (MDIPrinc().IsLoaded()) {
            Dialogs::QueueAnswer(ui::vbYes);
            MDIPrinc().Close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestEnv::TearDown();
    }
    QString Fichero() const { return Basico::Ruta_Fichero("ConfMail.ini"); }
    QByteArray Contenido() const {
        QFile f(Fichero());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ninguno>");
    }
    static FrmConfiguraMail& W() { return frmConfiguraMail(); }
    static void Rellena(const QStringList& valores) {
        QLineEdit* cajas[] = {W().txtServidor, W().txtUsuario, W().txtClave, W().txtEMail, W().txtRemitente};
        for (int i = 0; i < 5; ++i) cajas[i]->setText(valores.value(i));
    }
};

TEST_F(ConfiguraMail, ReadsTheFiveLinesAndSavesThemWholeForTheOwnerOnly) {
    ASSERT_EQ(Fichero(), PathOf("ConfMail.ini"));
    // No file: five empty boxes; Esc creates none.
    W().Entrar();
    ASSERT_TRUE(W().IsLoaded());
    for (QLineEdit* c : {W().txtServidor, W().txtUsuario, W().txtClave, W().txtEMail, W().txtRemitente})
        EXPECT_TRUE(c->text().isEmpty());
    EXPECT_EQ(W().txtClave->echoMode(), QLineEdit::Password) << "the password box is masked";
    QTest::keyClick(W().txtServidor, Qt::Key_Escape);
    EXPECT_FALSE(W().IsLoaded());
    EXPECT_FALSE(QFile::exists(Fichero()));

    // A shorter file leaves the boxes of its missing lines empty.
    ASSERT_TRUE(files::WriteLines(Fichero(), {"smtp.taller.es:587", "taller"}));
    W().Entrar();
    EXPECT_EQ(W().txtServidor->text(), "smtp.taller.es:587");
    EXPECT_EQ(W().txtUsuario->text(), "taller");
    EXPECT_EQ(W().txtClave->text(), "");

    // Enter in any box accepts: five lines, the fifth empty; only the owner reads it.
    Rellena({"smtp.taller.es:587", "taller", "clave;con,comas", "", ""});
    QTest::keyClick(W().txtEMail, Qt::Key_Return);
    EXPECT_FALSE(W().IsLoaded());
    EXPECT_EQ(Contenido(), QByteArray("smtp.taller.es:587\r\ntaller\r\nclave;con,comas\r\n\r\n\r\n"));
    const QFileDevice::Permissions p = QFileInfo(Fichero()).permissions();
    EXPECT_TRUE(p & QFileDevice::ReadOwner);
    EXPECT_FALSE(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                      QFileDevice::WriteOther));
    W().Entrar();
    EXPECT_EQ(W().txtClave->text(), "clave;con,comas");
    // F6 accepts too.
    W().txtRemitente->setText("Talleres Ruiz");
    QTest::keyClick(W().txtRemitente, Qt::Key_F6);
    EXPECT_FALSE(W().IsLoaded());
    EXPECT_TRUE(Contenido().endsWith("\r\nTalleres Ruiz\r\n"));
}

TEST_F(ConfiguraMail, TheFirstMissingRequiredBoxIsSaidAndGetsTheFocus) {
    struct Case {
        QStringList valores;
        const char* aviso;
        const char* caja;
    } cases[] = {
        {{"", "taller", "", "yo@taller.es", ""}, "Es necesario el servidor SMTP.", "txtServidor"},
        {{"smtp", "", "", "", ""}, "Es necesario el usuario.", "txtUsuario"},
        {{"smtp", "taller", "", "", ""}, "Es necesario la contraseña del servidor.", "txtClave"},
    };
    W().Entrar();
    W().Frame()->activateWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aviso);
        Rellena(c.valores);
        Dialogs::ClearShown();
        W().cmdOK->click();
        ASSERT_EQ(Dialogs::Shown().size(), 1);
        EXPECT_EQ(Dialogs::Shown()[0].prompt, QString::fromUtf8(c.aviso));
        EXPECT_EQ(Dialogs::Shown()[0].title, "Atención");
        EXPECT_TRUE(W().IsLoaded());
        EXPECT_EQ(W().Widget()->focusWidget(), W().Ctl(c.caja));
    }
    EXPECT_FALSE(QFile::exists(Fichero()));
}

TEST_F(ConfiguraMail, AFileThatCannotBeWrittenIsSaidAndTheWindowStays) {
    ASSERT_TRUE(files::WriteLines(Fichero(), {"viejo", "u", "c", "", ""}));
    const QByteArray antes = Contenido();
    W().Entrar();
    // The data folder refuses the write: a folder stands where the scratch
    // file must go.
    QFile::remove(Fichero());
    ASSERT_TRUE(QDir().mkpath(Fichero()));
    Rellena({"nuevo", "u", "c", "", ""});
    Dialogs::ClearShown();
    W().cmdOK->click();
    EXPECT_TRUE(W().IsLoaded());
    EXPECT_TRUE(Dialogs::LastPrompt().startsWith("No se ha podido guardar la configuración de e-mail"));
    EXPECT_EQ(W().txtServidor->text(), "nuevo");
    ASSERT_TRUE(QDir().rmdir(Fichero()));
    EXPECT_NE(antes, QByteArray());
}

TEST_F(ConfiguraMail, MenuItemOpensItAndTheComposerLinksToIt) {
    ASSERT_TRUE(Instalacion::Prepara_Ventas());
    MDIPrinc().Actualiza_Mod();
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuConfEMails");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_TRUE(W().IsLoaded());
    EXPECT_EQ(W().Caption(), "Configuración de E-Mail");
    W().Close();

    // Without settings the composer shows its link and sends nothing.
    frmEmail().Entrar("ana@correo.es", "Asunto", "Texto", "");
    QLabel* enlace = frmEmail().Label6;
    ASSERT_NE(enlace, nullptr);
    EXPECT_TRUE(enlace->isHidden());
    Dialogs::ClearShown();
    frmEmail().command2->click();
    EXPECT_FALSE(enlace->isHidden());
    EXPECT_EQ(Dialogs::LastPrompt(), "No se puede enviar el e-mail. Aún no se configuró");
    EXPECT_TRUE(frmEmail().IsLoaded());
    // The link opens the settings.
    QTest::mouseClick(enlace, Qt::LeftButton);
    EXPECT_TRUE(W().IsLoaded());
}

// The composer: files from the open dialog join the attachment list (a name
// holding ";" is refused), the client locator gives the recipient, and the
// menu item opens it empty.
TEST_F(ConfiguraMail, ComposerTakesAttachmentsAndARecipientFromTheLocator) {
    ASSERT_TRUE(Instalacion::Prepara_Ventas());
    MDIPrinc().Actualiza_Mod();
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuEnviaMail");
    ASSERT_NE(item, nullptr);
    item->trigger();
    FrmEmail& m = frmEmail();
    ASSERT_TRUE(m.IsLoaded());
    EXPECT_EQ(m.txtDestinatario->text(), "");

    m.txtAttach->setText("/tmp/previo.pdf");
    Dialogs::QueueFiles({"/datos/presupuesto 7.pdf", "/datos/uno;dos.pdf", "/datos/foto.jpg"});
    Dialogs::ClearShown();
    m.Ctl<QPushButton>("Command1")->click();
    EXPECT_EQ(m.txtAttach->text(), QDir::toNativeSeparators("/tmp/previo.pdf") + ";" +
                                       QDir::toNativeSeparators("/datos/presupuesto 7.pdf") + ";" +
                                       QDir::toNativeSeparators("/datos/foto.jpg"));
    EXPECT_TRUE(Dialogs::LastPrompt().startsWith("No se puede adjuntar")) << Dialogs::LastPrompt().toStdString();
    // A cancelled dialog changes nothing.
    const QString antes = m.txtAttach->text();
    Dialogs::QueueFiles({});
    m.Ctl<QPushButton>("Command1")->click();
    EXPECT_EQ(m.txtAttach->text(), antes);

    // The locator's pick writes the client's address.
    {
        db::Database v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(v.Execute("INSERT INTO Clientes (Codigo, Nombre, EMail) VALUES ('1', 'Ana Ruiz', 'ana@correo.es')"));
        v.Close();
    }
    m.Ctl<QPushButton>("Command4")->click();
    FrmLocClientes& l = frmLocClientes();
    ASSERT_TRUE(l.IsLoaded());
    EXPECT_EQ(l.iMision, 13);
    ui::Grid* g = l.Grid();
    bool fila = false;
    for (int r = 1; r < g->Rows() && !fila; ++r)
        for (int c = 0; c < g->Cols() && !fila; ++c)
            if (g->TextMatrix(r, c) == "Ana Ruiz") {
                g->SetRow(r);
                fila = true;
            }
    ASSERT_TRUE(fila);
    l.Acepta_Cliente();
    EXPECT_EQ(m.txtDestinatario->text(), "ana@correo.es");
    EXPECT_FALSE(l.IsLoaded());
}

}  // namespace
