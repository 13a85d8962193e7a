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
#include "utilities/frmLocEMails.h"
#include "workshop/frmGestEstados.h"
#include "shell/mdDiseno.h"
#include <QDate>
#include <QComboBox>
#include "platform/shell/Shell.h"
#include <QElapsedTimer>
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
#include <sqlite3.h>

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

TEST_F(ConfiguraMail, AServerThatCannotBeAHostOrPortIsRefused) {
    const struct { const char* servidor; bool vale; } cases[] = {
        {"smtp.taller.es", true}, {"smtp.taller.es:587", true}, {" smtp.taller.es:465 ", true},
        {"192.168.1.10:25", true}, {"[::1]:2525", true}, {"localhost", true}, {"correo-1.taller.es", true},
        {"smtp x", false}, {":abc", false}, {":587", false}, {"smtp.taller.es:", false},
        {"smtp.taller.es:abc", false}, {"smtp.taller.es:0", false}, {"smtp.taller.es:65536", false},
        {"smtp..taller.es", false}, {"-smtp.es", false}, {"smtp.es:58 7", false}, {"smtp/es", false},
        {"[::1", false},
        // A bare IPv6 address is the address itself, as the sender takes it.
        {"::1", true}, {"2001:db8::25", true}, {"[::ffff:192.168.1.10]:25", true}, {"::g1", false},
        {"1:2:3", false}, {"[smtp.taller.es]:25", false}, {"[::1]x", false},
    };
    W().Entrar();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.servidor);
        EXPECT_EQ(FrmConfiguraMail::Servidor_Valido(c.servidor), c.vale);
    }
    // Typed and accepted with F6: refused, said, the focus on the server and nothing written.
    Rellena({"", "taller", "clave", "", ""});
    W().txtServidor->setFocus();
    QTest::keyClicks(W().txtServidor, "smtp x");
    Dialogs::ClearShown();
    QTest::keyClick(W().txtServidor, Qt::Key_F6);
    ASSERT_EQ(Dialogs::Shown().size(), 1);
    EXPECT_TRUE(Dialogs::Shown()[0].prompt.startsWith("El servidor SMTP \"smtp x\" no es válido"));
    EXPECT_TRUE(Dialogs::Shown()[0].prompt.contains("IPv6 con su puerto va entre corchetes ([::1]:587)"));
    EXPECT_TRUE(W().IsLoaded());
    EXPECT_EQ(W().Widget()->focusWidget(), W().txtServidor.data());
    EXPECT_FALSE(QFile::exists(Fichero()));
    W().txtServidor->setText("smtp.taller.es:587");
    QTest::keyClick(W().txtServidor, Qt::Key_F6);
    EXPECT_FALSE(W().IsLoaded());
    EXPECT_TRUE(Contenido().startsWith("smtp.taller.es:587\r\n"));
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

// The queue takes the subject cut to its column's 100 characters without
// breaking a character in two (an emoji's surrogate pair, a letter and its
// accent), so the stored text is valid UTF-8; a recipient too long for its
// column is refused saying why, and nothing is queued.
// A recipients' text the composer cannot split into addresses is refused,
// naming the part it cannot read; nothing is queued and the box has the
// focus again. One it can split goes.
TEST_F(ConfiguraMail, TheComposerRefusesARecipientsTextItCannotSplit) {
    ASSERT_TRUE(files::WriteLines(Basico::Ruta_Fichero("ConfMail.ini"),
                                  {"smtp.correo.es:587", "taller", "clave", "yo@taller.es", "Taller"}));
    const struct {
        const char* destinatario;
        const char* parte;   // "" when it goes
    } casos[] = {
        {"Ana Perez <ana@x.es> luis@x.es", "luis@x.es"},
        {"ana@x.es luis", "luis"},
        {"Ana Perez <ana@x.es>; luis@x.es", ""},
        {"ana@x.es luis@x.es", ""},
    };
    int encolados = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.destinatario);
        frmEmail().Entrar("", "Presupuesto", "Adjunto", "");
        FrmEmail& m = frmEmail();
        ASSERT_TRUE(m.IsLoaded());
        m.txtDestinatario->setFocus();
        QTest::keyClicks(m.txtDestinatario, QString::fromUtf8(c.destinatario));
        m.txtAsunto->setFocus();
        Dialogs::ClearShown();
        QTest::mouseClick(m.Ctl<QPushButton>("command2"), Qt::LeftButton);
        db::Database d = db::Database::Open(Basico::Ruta_Fichero("EMails.mdb"));
        const int n = d.IsOpen() ? d.Scalar("SELECT COUNT(*) FROM EMails").toInt() : 0;
        d.Close();
        db::Err::Clear();
        if (*c.parte) {
            EXPECT_TRUE(Dialogs::LastPrompt().startsWith(QString("No se entiende \"%1\" en el destinatario.").arg(QString::fromUtf8(c.parte))))
                << Dialogs::LastPrompt().toStdString();
            EXPECT_EQ(n, encolados);
            ASSERT_TRUE(m.IsLoaded());
            EXPECT_EQ(m.Widget()->focusWidget(), m.txtDestinatario);
            m.Close();
        } else {
            EXPECT_EQ(n, ++encolados) << Dialogs::LastPrompt().toStdString();
            EXPECT_FALSE(m.IsLoaded());
        }
    }
}

TEST_F(ConfiguraMail, QueueCutsTheSubjectWholeCharactersAndRefusesALongRecipient) {
    const QString a99(99, u'a');
    const QString emoji = QString::fromUtf8("😀");
    const QString acento = QStringLiteral("e\u0301");
    const struct {
        QString asunto, guardado;
    } casos[] = {
        {a99 + emoji + "fin", a99},
        {a99.left(98) + emoji + "fin", a99.left(98) + emoji},
        {a99 + acento + "fin", a99},
        {a99.left(98) + acento + "fin", a99.left(98) + acento},
        {a99 + "bc", a99 + "b"},
        {"Presupuesto " + emoji, "Presupuesto " + emoji},
    };
    for (const auto& c : casos) ASSERT_TRUE(frmEmail().Manda_Mail("ana@correo.es", c.asunto, "x", ""));
    Dialogs::ClearShown();
    EXPECT_FALSE(frmEmail().Manda_Mail(QString(120, u'd') + "@correo.es", "Largo", "x", ""));
    EXPECT_EQ(Dialogs::LastPrompt().toStdString(),
              "No se puede enviar el e-mail: la dirección del destinatario es demasiado larga (máximo 100 caracteres).");

    // The bytes as stored, read straight from the file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(Basico::Ruta_Fichero("EMails.mdb")).constData(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT Destinatario, Asunto FROM EMails ORDER BY ID", -1, &st, nullptr), SQLITE_OK);
    QList<QByteArray> guardados;
    while (sqlite3_step(st) == SQLITE_ROW) {
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ana@correo.es");
        guardados << QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    ASSERT_EQ(guardados.size(), std::size(casos)) << "the long recipient is not queued";
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(guardados[i].toHex(' ').toStdString(), casos[i].guardado.toUtf8().toHex(' ').toStdString());
    }
}

}  // namespace

// ---- The history of the mails sent ----

namespace {

class HistorialMails : public ConfiguraMail {
protected:
    void SetUp() override {
        ConfiguraMail::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        frmEmail().Revisa_BD_EMails();
        Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre, EMail) VALUES ('1', 'Ana Ruiz', 'ana@correo.es')");
        Sql("Ventas.mdb", "INSERT INTO Proveedores (Codigo, Proveedor, EMail) VALUES ('1', 'Recambios Sur', 'sur@prov.es')");
    }
    void TearDown() override {
        frmLocEMails().Close();
        ConfiguraMail::TearDown();
    }
    void Sql(const QString& fichero, const QString& sql, const QVariantList& p = {}) {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(fichero));
        ASSERT_TRUE(d.Execute(sql, p)) << sql.toStdString();
        d.Close();
    }
    void Mail(const QString& para, const QString& asunto, const QString& envio, const QString& adjunto = "") {
        Sql("EMails.mdb", "INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES (?, ?, ?, ?, ?)",
            {para, asunto, "Texto de " + asunto, adjunto, envio});
    }
};

TEST_F(HistorialMails, ListsTheMailsSentInThePeriodNewestFirstWithTheirPartyName) {
    const QDate hoy = QDate::currentDate();
    auto dia = [&](int atras) { return hoy.addDays(-atras).toString("yyyyMMdd"); };
    Mail("ana@correo.es", "Presupuesto", dia(3));
    Mail("sur@prov.es", "Pedido", dia(1));
    Mail("otro@correo.es", "Hoy", dia(0), "/tmp/a.pdf;/tmp/b.pdf");
    Mail("ana@correo.es", "En cola", "0");
    Mail("ana@correo.es", "Antiguo", dia(60));

    MDIPrinc().Muestra();
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuEmailsEnv");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_TRUE(frmLocEMails().IsVisible());
    EXPECT_EQ(frmLocEMails().Caption(), "Historial de e-mails enviados");
    // The date boxes in the dialog font, as their captions and buttons.
    for (const char* n : {"txtFechaIni", "txtFechaFin"})
        EXPECT_EQ(frmLocEMails().Ctl(n)->font(), QApplication::font()) << n;
    ui::Grid* g = frmLocEMails().Grid();
    // Laid out as the other locators: the grid across the window and down to
    // the button bar, the bar across the foot with its buttons from its left
    // end to "Salir" at its right end, no empty band of the background beside
    // them.
    {
        QWidget* ventana = frmLocEMails().Widget();
        const int ancho = ventana->width(), alto = ventana->height();
        const QRect rejilla(g->mapTo(ventana, QPoint()), g->size());
        EXPECT_LE(rejilla.left(), 10);
        EXPECT_GE(rejilla.right(), ancho - 11);
        int izquierda = ancho, derecha = 0, arriba = alto, abajo = 0;
        for (QPushButton* b : frmLocEMails().Ctl("Picture1")->findChildren<QPushButton*>()) {
            const QRect r(b->mapTo(ventana, QPoint()), b->size());
            EXPECT_TRUE(ventana->rect().contains(r)) << b->objectName().toStdString();
            izquierda = std::min(izquierda, r.left());
            derecha = std::max(derecha, r.right());
            arriba = std::min(arriba, r.top());
            abajo = std::max(abajo, r.bottom());
        }
        EXPECT_LE(izquierda, 10) << "no band left of the buttons";
        EXPECT_GE(derecha, ancho - 11) << "no band right of the buttons";
        EXPECT_GE(arriba, rejilla.bottom()) << "the buttons below the grid";
        EXPECT_LE(arriba - rejilla.bottom(), 12) << "no band between the grid and the buttons";
        EXPECT_LE(abajo, alto - 2) << "the buttons whole";
        EXPECT_GE(abajo, alto - 12) << "the bar at the foot";
        EXPECT_EQ(frmLocEMails().Ctl("Command3")->font(), frmLocEMails().Ctl("Label2")->font())
            << "the buttons in the captions' font, as in the other locators";
    }
    ASSERT_EQ(g->Rows(), 5);   // the one before last month is not listed
    // The one still queued comes first, then those sent, newest first.
    EXPECT_EQ(g->TextMatrix(1, 1), "Ana Ruiz");
    EXPECT_EQ(g->TextMatrix(1, 2), "En cola");
    EXPECT_EQ(g->TextMatrix(1, 3), "No enviado");
    const struct { const char* para; const char* asunto; int atras; } filas[] = {
        {"otro@correo.es", "Hoy", 0}, {"Recambios Sur", "Pedido", 1}, {"Ana Ruiz", "Presupuesto", 3}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g->TextMatrix(i + 2, 1), filas[i].para) << i;
        EXPECT_EQ(g->TextMatrix(i + 2, 2), filas[i].asunto) << i;
        EXPECT_EQ(g->TextMatrix(i + 2, 3), hoy.addDays(-filas[i].atras).toString("dd/MM/yyyy")) << i;
    }
    g->SetRow(1);
    g->SetCol(1);
    EXPECT_EQ(g->CellBackColor(), 0xFFFFFF);
    g->SetRow(2);
    EXPECT_EQ(g->CellBackColor(), 0xE0E0E0);

    // "Consultar" shows it in the composer, which cannot send it again.
    g->SetRow(2);
    frmLocEMails().Ctl<QPushButton>("command2")->click();
    ASSERT_TRUE(frmEmail().IsVisible());
    EXPECT_EQ(frmEmail().txtDestinatario->text(), "otro@correo.es");
    EXPECT_EQ(frmEmail().txtAsunto->text(), "Hoy");
    EXPECT_EQ(frmEmail().txtAttach->text(), "/tmp/a.pdf;/tmp/b.pdf");
    EXPECT_FALSE(frmEmail().command2->isVisible());
    // With it still open, "Enviar e-mail" takes the same window to write a
    // new message, which can be sent.
    QAction* nuevo = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuEnviaMail");
    ASSERT_NE(nuevo, nullptr);
    nuevo->trigger();
    ASSERT_TRUE(frmEmail().IsVisible());
    EXPECT_EQ(frmEmail().txtDestinatario->text(), "");
    EXPECT_TRUE(frmEmail().command2->isVisible());
    g->SetRow(2);
    frmLocEMails().Ctl<QPushButton>("command2")->click();
    EXPECT_FALSE(frmEmail().command2->isVisible());
    // A document sent by e-mail meanwhile, too.
    frmEmail().Entrar("ana@correo.es", "Factura", "", "");
    EXPECT_TRUE(frmEmail().command2->isVisible());

    // Bad dates say so and keep the list; Enter searches.
    auto* ini = frmLocEMails().Ctl<QLineEdit>("txtFechaIni");
    auto* fin = frmLocEMails().Ctl<QLineEdit>("txtFechaFin");
    const struct { const char* ini; const char* fin; const char* aviso; } malas[] = {
        {"", "01/01/2030", "Es necesaria la fecha inicial."},
        {"32/01/2026", "01/01/2030", "La fecha inicial no es válida."},
        {"01/01/2026", "", "La fecha final no es válida."},
    };
    for (const auto& m : malas) {
        ini->setText(m.ini);
        fin->setText(m.fin);
        Dialogs::ClearShown();
        QTest::keyClick(ini, Qt::Key_Return);
        EXPECT_EQ(Dialogs::LastPrompt(), QString::fromUtf8(m.aviso));
        EXPECT_EQ(g->Rows(), 5);
    }
    ini->setText(hoy.addDays(-90).toString("dd/MM/yyyy"));
    fin->setText(hoy.toString("dd/MM/yyyy"));
    QTest::keyClick(ini, Qt::Key_Return);
    EXPECT_EQ(g->Rows(), 6);
    EXPECT_EQ(g->TextMatrix(5, 2), "Antiguo");
}

// What the sender kept of a message that did not go shows with it; one the
// server refused for good is sent again with "Reenviar", which starts the
// sender; one already sent is not.
TEST_F(HistorialMails, AMailThatDidNotGoShowsItsTriesAndReasonAndIsSentAgain) {
    Mail("ana@correo.es", "Rechazado", "0");
    Sql("EMails.mdb", "UPDATE EMails SET Intentos = 1, Motivo = ?, Retenido = True WHERE Asunto = 'Rechazado'",
        {"Rechazado por el servidor: el servidor respondió: 550 No existe."});
    Mail("luis@correo.es", "Espera", "0");
    Sql("EMails.mdb", "UPDATE EMails SET Intentos = 3, Motivo = 'el servidor respondió: 452 Buzón lleno' "
                      "WHERE Asunto = 'Espera'");
    Mail("sur@prov.es", "Enviado", QDate::currentDate().toString("yyyyMMdd"));
    {
        QFile f(Basico::Ruta_Fichero("Corvinel"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    shell::ClearRequests();
    MDIPrinc().Muestra();
    mdDiseno::Ejecuta_Opcion(1101);   // "E-mails enviados"
    ASSERT_TRUE(frmLocEMails().IsVisible());
    ui::Grid* g = frmLocEMails().Grid();
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->TextMatrix(0, 5), "Intentos");
    EXPECT_EQ(g->TextMatrix(0, 6), "Último motivo");
    const struct { const char* asunto; const char* fecha; const char* intentos; const char* motivo; } filas[] = {
        {"Espera", "No enviado", "3", "el servidor respondió: 452 Buzón lleno"},
        {"Rechazado", "Rechazado", "1", "Rechazado por el servidor: el servidor respondió: 550 No existe."},
        {"Enviado", nullptr, "", ""},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(filas[i].asunto);
        EXPECT_EQ(g->TextMatrix(i + 1, 2), filas[i].asunto);
        if (filas[i].fecha) EXPECT_EQ(g->TextMatrix(i + 1, 3), QString::fromUtf8(filas[i].fecha));
        EXPECT_EQ(g->TextMatrix(i + 1, 5), filas[i].intentos);
        EXPECT_EQ(g->TextMatrix(i + 1, 6), QString::fromUtf8(filas[i].motivo));
    }
    g->SetRow(2);
    g->SetCol(1);
    EXPECT_EQ(g->CellBackColor(), 0xC0C0FF) << "a held message stands out";
    // A picture of it, for looking at it, when a folder is named.
    if (qEnvironmentVariableIsSet("GARVENDO_SCREENSHOTS"))
        frmLocEMails().Widget()->grab().save(QDir(qEnvironmentVariable("GARVENDO_SCREENSHOTS")).filePath("emails_enviados.png"));

    // The sent one cannot go again.
    g->SetRow(3);
    Dialogs::ClearShown();
    QTest::mouseClick(frmLocEMails().Ctl<QPushButton>("cmdReenviar"), Qt::LeftButton);
    EXPECT_EQ(Dialogs::LastPrompt(), "Sólo se puede volver a enviar un e-mail que aún no se ha enviado.");
    EXPECT_TRUE(shell::Requests().isEmpty());

    g->SetRow(2);
    QTest::mouseClick(frmLocEMails().Ctl<QPushButton>("cmdReenviar"), Qt::LeftButton);
    EXPECT_EQ(shell::Requests().size(), 1);
    EXPECT_TRUE(shell::Requests().value(0).startsWith("start " + Basico::Ruta_Fichero("Corvinel")));
    db::Database d = db::Database::Open(Basico::Ruta_Fichero("EMails.mdb"));
    EXPECT_EQ(d.Scalar("SELECT Retenido FROM EMails WHERE Asunto = 'Rechazado'").toInt(), 0);
    EXPECT_EQ(d.Scalar("SELECT FEnvio FROM EMails WHERE Asunto = 'Rechazado'").toString(), "0");
    d.Close();
    EXPECT_EQ(g->TextMatrix(2, 3), "No enviado");
    EXPECT_EQ(g->TextMatrix(2, 2), "Rechazado") << "the message sent again stays current";
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->TextMatrix(2, 6), "") << "the reason of the try before is gone with it";
    EXPECT_EQ(g->TextMatrix(2, 5), "1") << "its tries are kept";
}

// A mail the server may have delivered (it did not confirm it) is listed as
// such with its reason, and goes again only when the user says so.
TEST_F(HistorialMails, AMailPossiblySentIsListedAndGoesAgainOnlyWhenConfirmed) {
    const QString motivo = "el servidor recibió el mensaje entero pero no confirmó en 10 minutos que lo aceptara, "
                           "así que puede haberlo entregado. Puede que se haya enviado: no se volverá a enviar solo; "
                           "si no llegó, envíelo de nuevo desde el historial de e-mails.";
    Mail("ana@correo.es", "Dudoso", "D" + QDate::currentDate().toString("yyyyMMdd"));
    Sql("EMails.mdb", "UPDATE EMails SET Intentos = 1, Motivo = ?, Retenido = True", {motivo});
    {
        QFile f(Basico::Ruta_Fichero("Corvinel"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    shell::ClearRequests();
    frmLocEMails().Entrar();
    ui::Grid* g = frmLocEMails().Grid();
    ASSERT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(1, 3), "¿Enviado?");
    EXPECT_EQ(g->TextMatrix(1, 6), motivo);
    auto fenvio = [] {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero("EMails.mdb"));
        const QString v = d.Scalar("SELECT FEnvio FROM EMails").toString();
        d.Close();
        return v;
    };
    g->SetRow(1);
    // No is preselected: Enter on the question (no answer queued) sends nothing.
    for (const int respuesta : {0, int(ui::vbNo), int(ui::vbYes)}) {
        SCOPED_TRACE(respuesta);
        Dialogs::ClearShown();
        if (respuesta) Dialogs::QueueAnswer(respuesta);
        QTest::mouseClick(frmLocEMails().Ctl<QPushButton>("cmdReenviar"), Qt::LeftButton);
        EXPECT_TRUE(Dialogs::LastPrompt().startsWith("Puede que este e-mail ya haya llegado")) << Dialogs::LastPrompt().toStdString();
        EXPECT_EQ(fenvio().startsWith("D"), respuesta != ui::vbYes);
        EXPECT_EQ(shell::Requests().size(), respuesta != ui::vbYes ? 0 : 1);
    }
    EXPECT_EQ(fenvio(), "0");
    // At once the list shows it waiting to go, without the reason of the try
    // before, and follows it as the sender sends it: no "Localizar" needed.
    ASSERT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(1, 3), "No enviado");
    EXPECT_EQ(g->TextMatrix(1, 6), "");
    const QDate hoy = QDate::currentDate();
    Sql("EMails.mdb", "UPDATE EMails SET FEnvio = ?", {hoy.toString("yyyyMMdd")});   // as the sender marks it
    const QString enviado = hoy.toString("dd/MM/yyyy");
    for (int i = 0; i < 40 && g->TextMatrix(1, 3) != enviado; ++i) QTest::qWait(100);
    EXPECT_EQ(g->TextMatrix(1, 3), enviado);
    EXPECT_EQ(g->Row(), 1);
}

TEST_F(HistorialMails, WithoutTheQueueTheListIsEmptyAndTheStatesLinksOpenEachOther) {
    QFile::remove(Basico::Ruta_Fichero("EMails.mdb"));
    mdDiseno::Ejecuta_Opcion(1101);
    ASSERT_TRUE(frmLocEMails().IsVisible());
    EXPECT_EQ(frmLocEMails().Grid()->Rows(), 1);
    frmLocEMails().Ctl<QPushButton>("command2")->click();   // nothing to show
    EXPECT_FALSE(frmEmail().IsLoaded());

    // The settings' link opens the repair states; their hint opens the settings.
    W().Entrar();
    QTest::mouseClick(W().Ctl<QLabel>("Label5"), Qt::LeftButton);
    EXPECT_TRUE(frmGestEstados().IsVisible());
    EXPECT_TRUE(W().IsLoaded());
    W().Close();
    auto* pista = frmGestEstados().Ctl<QLabel>("Label6");
    ASSERT_TRUE(pista->isVisibleTo(frmGestEstados().Widget()));   // no ConfMail.ini yet
    QTest::mouseClick(pista, Qt::LeftButton);
    EXPECT_TRUE(W().IsVisible());
    frmGestEstados().Close();
}

TEST_F(HistorialMails, AYearOfTenThousandMailsListsInAboutASecond) {
    {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero("EMails.mdb"));
        ASSERT_TRUE(d.BeginTrans());
        const QDate hoy = QDate::currentDate();
        for (int i = 0; i < 10000; ++i)
            d.Execute("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES (?, ?, '', '', ?)",
                      {QString("cliente%1@correo.es").arg(i % 5000), QString("Aviso %1").arg(i),
                       hoy.addDays(-(i % 360)).toString("yyyyMMdd")});
        ASSERT_TRUE(d.CommitTrans());
        d.Close();
    }
    frmLocEMails().Entrar();
    auto* ini = frmLocEMails().Ctl<QLineEdit>("txtFechaIni");
    ini->setText(QDate::currentDate().addYears(-1).toString("dd/MM/yyyy"));
    QElapsedTimer reloj;
    reloj.start();
    frmLocEMails().Localiza_EMails();
    const qint64 ms = reloj.elapsed();
    std::printf("[ figures ] history of 10,000 sent mails (5,000 addresses): %lld ms\n", static_cast<long long>(ms));
    EXPECT_EQ(frmLocEMails().Grid()->Rows(), 10001);
    EXPECT_LT(ms, Budget(1000));
}

TEST_F(HistorialMails, TheMailOutputHandsThePrintedListToTheComposer) {
    Mail("ana@correo.es", "Presupuesto", QDate::currentDate().toString("yyyyMMdd"));
    MDIPrinc().Muestra();
    auto* salida = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
    ASSERT_NE(salida, nullptr);
    ASSERT_EQ(salida->itemText(1), "Envio EMail");
    salida->setCurrentIndex(1);
    frmLocEMails().Entrar();
    shell::ClearRequests();
    frmLocEMails().Ctl<QPushButton>("Command26")->click();
    ASSERT_TRUE(frmEmail().IsVisible());
    const QString pdf = frmEmail().txtAttach->text();
    EXPECT_TRUE(pdf.endsWith(".pdf")) << pdf.toStdString();
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_TRUE(frmEmail().command2->isVisible());   // ready to be sent
    EXPECT_TRUE(shell::Requests().isEmpty());        // not opened as a preview
}

}  // namespace
