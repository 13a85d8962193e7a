// The e-mail of a repair state: the templates filled with the vehicle, the
// address of the document or its client, shown in the composer or queued.
#include "common/Basico.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "utilities/frmEmail.h"
#include "workshop/frmAveria.h"
#include "workshop/frmGestEstados.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Tests set Estado on the shared document form, call Revisa_Mail and then look at one of two
// outcomes: the composer loaded with filled boxes, or rows in EMails.mdb read back by Queue. SetUp
// loads a Reps document for a Seat Ibiza with plate 1234BCD and a client who has an address. The
// forms outlive a single test, so TearDown closes them before the base class cleans up.
class RepairStateMail : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 2 ", " 2 ", "2", "2", "2", "2", "E", "$"}));
        MDIPrinc().Actualiza_Mod();
        Basico::Crea_Base_Ano(QDate::currentDate().year());
        frmGestEstados().Amplia_Estados();
        Exec("Ventas.mdb", "DELETE FROM Estado");
        // The three states cover the branches: 'Terminado' sends after confirmation, 'Avisar'
        // sends without it and has a Null template, and 'Callado' has the confirmation flag and
        // texts but does not send. The subject of 'Avisar' is 38 characters repeated five times,
        // 190 in all, so it is still too long after the plate is filled in.
        Exec("Ventas.mdb",
             "INSERT INTO Estado (Nombre, Manda_EMail, Confirma_EMail, Asunto_EMail, Plantilla_EMail) VALUES "
             "('Terminado', 1, 1, 'Su [MARCA] [MODELO] está listo', 'Matrícula [MATRICULA]; [marca] y [MARCA]'), "
             "('Avisar', 1, 0, ?, NULL), ('Callado', 0, 1, 'x', 'y')",
             {QString("Aviso del taller sobre el [MATRICULA] ").repeated(5)});
        Exec("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre, EMail) VALUES ('000001', 'Ana Ruiz', 'ana@correo.es')");
        QFile::remove(PathOf("Averia.ini"));
        frmUniversal().Abre_Tipo("Reps");
        FrmUniversal& w = frmUniversal();
        w.marca = "Seat";
        w.Modelo = "Ibiza";
        w.NSerie = "1234BCD";
        // With no address on the document, Revisa_Mail has to fall back on the client named in the
        // list below.
        w.EMail.clear();
        w.cmbClientes()->setEditText("Ana Ruiz");
    }
    void TearDown() override {
        if (frmEmail().IsLoaded()) frmEmail().Close();
        frmUniversal().Close();
        frmUniversal().Nombre_Form.clear();
        TestEnv::TearDown();
    }
    // A failed ASSERT_TRUE returns from Exec alone: the failure is recorded, but the calling SetUp
    // or test carries on.
    static void Exec(const QString& file, const QString& sql, const QVariantList& p = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(file));
        ASSERT_TRUE(base.Execute(sql, p)) << db::Err::Description().toStdString();
        base.Close();
    }
    // Gives one string per message in ID order, its five fields joined by bars, with a Null read
    // as empty text. If the recordset does not open, the loop is skipped and the list is empty,
    // and the error is cleared so that it does not reach later checks.
    static QStringList Queue() {
        QStringList out;
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("EMails.mdb"));
        db::Recordset rs = base.OpenRecordset("SELECT Destinatario, Asunto, Texto, Adjunto, FEnvio FROM EMails ORDER BY ID");
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            for (int i = 0; i < 5; ++i) c << rs.Field(i).toString();
            out << c.join('|');
        }
        rs.Close();
        base.Close();
        db::Err::Clear();
        return out;
    }
};

TEST_F(RepairStateMail, PlaceholdersAreFilledInOrderAndOnlyInUpperCase) {
    FrmUniversal& w = frmUniversal();
    struct Case { QString marca, modelo, plantilla, esperado; };
    // The third case fixes the order of replacement: [MARCA] first becomes "Marca [MODELO]", and
    // the later pass for the model turns that into "Marca Ibiza".
    const Case cases[] = {
        {"Seat", "Ibiza", "[MARCA] y [MARCA]", "Seat y Seat"},
        {"Seat", "Ibiza", "[marca] [Modelo] [MATRICULA]", "[marca] [Modelo] 1234BCD"},
        {"Marca [MODELO]", "Ibiza", "[MARCA]", "Marca Ibiza"},   // a later placeholder in the make is filled too
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        w.marca = c.marca;
        w.Modelo = c.modelo;
        EXPECT_EQ(w.Rellena_Plantilla(c.plantilla), c.esperado) << c.plantilla.toStdString();
    }
}

TEST_F(RepairStateMail, AConfirmedStateOpensTheComposerWithTheClientsAddress) {
    FrmUniversal& w = frmUniversal();
    w.Estado = "Terminado";
    w.Revisa_Mail();
    ASSERT_TRUE(frmEmail().IsLoaded());
    FrmEmail& m = frmEmail();
    EXPECT_EQ(m.txtDestinatario->text(), "ana@correo.es") << "the document has none: its client's";
    EXPECT_EQ(m.txtAsunto->text(), "Su Seat Ibiza está listo");
    EXPECT_EQ(m.txtTexto->toPlainText(), "Matrícula 1234BCD; [marca] y Seat");
    EXPECT_EQ(m.txtAttach->text(), "");
    EXPECT_TRUE(Queue().isEmpty()) << "nothing queued before the user sends it";

    // The document's own address comes first.
    w.EMail = "taller@cliente.es";
    // The composer is still open here, so this second call must refill the same form that m refers
    // to.
    w.Revisa_Mail();
    EXPECT_EQ(m.txtDestinatario->text(), "taller@cliente.es");

    // Sending needs the mail settings; with them it queues the boxes as they are.
    m.command2->click();
    EXPECT_TRUE(m.IsLoaded());
    EXPECT_TRUE(Queue().isEmpty());
    // The missing settings file was what held the first click back; once it exists, the same
    // button queues the message and closes the composer.
    ASSERT_TRUE(files::WriteLines(Basico::Ruta_Fichero("ConfMail.ini"), {"smtp", "user", "pw", "yo@taller.es", ""}));
    m.command2->click();
    EXPECT_FALSE(m.IsLoaded());
    EXPECT_EQ(Queue(), QStringList({"taller@cliente.es|Su Seat Ibiza está listo|Matrícula 1234BCD; [marca] y Seat||0"}));
}

// A queue that cannot take the message: the composer says so and keeps what
// was written.
TEST_F(RepairStateMail, AQueueThatCannotTakeTheMessageKeepsTheComposerOpen) {
    ASSERT_TRUE(files::WriteLines(Basico::Ruta_Fichero("ConfMail.ini"), {"smtp", "user", "pw", "yo@taller.es", ""}));
    const QString cola = Basico::Ruta_Fichero("EMails.mdb");
    // (A read-only file fails the same way; the test machine's superuser
    // writes through permissions, so it is not built here.)
    struct Case {
        const char* what;
        QByteArray content;
    } cases[] = {{"zero length", QByteArray()}, {"garbage", QByteArray(5000, 'x')}};
    // To SQLite a zero-length file is a database without tables, while 5000 bytes of 'x' are no
    // database at all, so the two cases fail at different points.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(cola);
        {
            // The inner block destroys the QFile, which flushes and closes it before the mail code
            // opens the same path.
            QFile f(cola);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        frmUniversal().Estado = "Terminado";
        frmUniversal().Revisa_Mail();
        FrmEmail& m = frmEmail();
        ASSERT_TRUE(m.IsLoaded());
        // This text differs from the filled template, so finding it afterwards proves that the box
        // was kept and not filled again.
        m.txtTexto->setPlainText("Texto escrito");
        ui::Dialogs::ClearShown();
        m.command2->click();
        EXPECT_TRUE(m.IsLoaded()) << "the composer stays open";
        EXPECT_EQ(m.txtTexto->toPlainText(), "Texto escrito");
        EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se ha podido dejar el mensaje en la cola de correo"))
            << ui::Dialogs::LastPrompt().toStdString();
        m.Close();
    }
}

TEST_F(RepairStateMail, AnUnconfirmedStateQueuesAtOnceWithTheSubjectCut) {
    FrmUniversal& w = frmUniversal();
    w.Estado = "Avisar";
    w.Revisa_Mail();
    EXPECT_FALSE(frmEmail().IsLoaded()) << "nothing shown";
    const QStringList q = Queue();
    ASSERT_EQ(q.size(), 1);
    // Splitting is possible because none of the queued values contains a bar.
    const QStringList c = q[0].split('|');
    EXPECT_EQ(c[0], "ana@correo.es");
    // Filled in, the phrase has 34 characters and five of them make 170, of which the first 100
    // are kept.
    EXPECT_EQ(c[1], QString("Aviso del taller sobre el 1234BCD ").repeated(5).left(100)) << "cut, not dropped";
    EXPECT_EQ(c[2], "") << "a Null template gives an empty body";
    EXPECT_EQ(c[4], "0");

    // No address anywhere: nothing queued. A state that sends nothing, or an
    // unknown state, does nothing at all.
    w.cmbClientes()->setEditText("Sin Correo");
    w.Revisa_Mail();
    // The client with an address is put back first, so that a missing address cannot be the reason
    // why the next two states queue nothing.
    w.cmbClientes()->setEditText("Ana Ruiz");
    for (const char* estado : {"Callado", "Inexistente"}) {
        w.Estado = estado;
        w.Revisa_Mail();
    }
    EXPECT_EQ(Queue().size(), 1);
    EXPECT_FALSE(frmEmail().IsLoaded());
}

TEST_F(RepairStateMail, TheBreakdownSheetPreparesItOnlyWhenTheStateChanges) {
    FrmUniversal& w = frmUniversal();
    w.Estado = "Avisar";
    for (int paso = 0; paso < 2; ++paso) {
        // The handler stands in for the user inside the modal sheet, so it must be queued before
        // Ventana_Averia opens it. Pass 0 goes from "Avisar" to "Terminado"; pass 1 accepts
        // "Terminado" again, which is no change.
        ui::Dialogs::QueueModal([](ui::Form& f) {
            auto& s = static_cast<FrmAveria&>(f);
            s.cmbEstado->setCurrentText("Terminado");
            s.Acepta_Datos();
        });
        w.Ventana_Averia(false);
        EXPECT_EQ(w.Estado, "Terminado");
        EXPECT_EQ(frmEmail().IsLoaded(), paso == 0) << "only the acceptance that changed the state prepares it";
        if (paso == 0) EXPECT_EQ(frmEmail().txtAsunto->text(), "Su Seat Ibiza está listo");
        // Without this close, the composer of pass 0 would still be loaded and pass 1 could not
        // show that none was prepared.
        if (frmEmail().IsLoaded()) frmEmail().Close();
    }
    EXPECT_TRUE(Queue().isEmpty());
}

}  // namespace
