// "Datos del Cliente" from the document window: a client typed in the
// document but not on file is registered with the next code and handed to
// the document; a known client is never changed; without the right to
// create clients nothing is stored.
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "common/Basico_Sesion.h"
#include "common/Basico_Vencimientos.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "documents/frmDatosClis.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <iostream>

// Drives the client dialog from an open invoice and checks two results: what lands in the Clientes
// table and what comes back in the document's fields. Each test starts from the same two clients,
// 0041 and 0007. Accept queues a callback that fills in the dialog, then opens it; the test
// afterwards reads the table through One and the outcome through frmUniversal(). That window is
// shared, so values handed back by one call stay there until another call replaces them.
class FrmDatosClisTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        Basico::Usuario_Actual = QStringLiteral("Ana");
        Basico::Perfil_Actual.clear();
        Basico::ClearSchedule();
        Basico::Crea_Base_Ano(QDate::currentDate().year());
        Sql("DELETE FROM Series");
        // Leaves the two clients inserted below as the only ones, which the row counts of 2 and
        // 20002 depend on.
        Sql("DELETE FROM Clientes");
        // Automatic client codes of four digits.
        files::ItemWriter w;
        // Each record is written as two numbers and a text, in that order. The pair 2, 1 with "0"
        // lets client names repeat, in keeping with the test that ends up with two Talleres Ruiz.
        const QList<std::tuple<int, int, QString>> records = {
            {2, 1, "0"}, {2, 2, "1"}, {2, 3, "Autonumérico"}, {2, 4, "4"}, {4, 1, "1"}, {4, 2, "0"}};
        for (const auto& [s, k, v] : records) {
            w.Number(s);
            w.Number(k);
            w.Text(v);
        }
        ASSERT_TRUE(w.Save(PathOf("Conf_Gral.ini")));
        ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "España"}));
        // 0041 is the highest code stored, so the first client a test registers is expected to get
        // 0042.
        Sql("INSERT INTO Clientes (Codigo, Nombre, Calle, Dni) VALUES ('0041', 'Talleres Ruiz', 'Mayor 3', 'B1')");
        Sql("INSERT INTO Clientes (Codigo, Nombre, Calle) VALUES ('0007', 'Sin Calle', NULL)");
        frmUniversal().Abre_Tipo("Fact");
    }
    // Also clears the profile, because one test sets a restricted one and may stop before
    // restoring it.
    void TearDown() override {
        frmUniversal().Close();
        frmUniversal().Nombre_Form.clear();
        Basico::Perfil_Actual.clear();
        TestEnv::TearDown();
    }
    // Values in p fill the ? marks in order. A failed assertion returns from this helper only, so
    // the calling test carries on with the failure recorded.
    void Sql(const QString& sql, const QVariantList& p = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(base.Execute(sql, p)) << sql.toStdString();
        base.Close();
    }
    // A Null column comes back as a null QVariant, which lets callers tell it from an empty text
    // with isNull().
    QVariant One(const QString& sql) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        const QVariant v = base.Scalar(sql);
        base.Close();
        return v;
    }
    // Types `name` in the document's client combo and accepts the dialog
    // with the given street, town and bill-to.
    static void Accept(const QString& name, const QString& calle, const QString& poblacion = "Soria",
                       const QString& facturar = QString(), bool confirmar = false) {
        frmUniversal().Ctl<QComboBox>("cmbClientes")->setEditText(name);
        // Must be queued before the dialog opens, since the opening call below runs it. Capturing
        // by reference works because the parameters are still alive during that call.
        ui::Dialogs::QueueModal([&](ui::Form& f) {
            // Stops the callback if some other form came up, so the cast to FrmDatosClis below is
            // reached only with the expected dialog.
            ASSERT_EQ(f.Caption(), "Datos del Cliente");
            f.Ctl<QLineEdit>("txtCalle")->setText(calle);
            f.Ctl<QLineEdit>("txtPoblacion")->setText(poblacion);
            if (!facturar.isEmpty()) f.Ctl<QComboBox>("cmbFacturarA")->setEditText(facturar);
            static_cast<FrmDatosClis&>(f).Acepta_Datos();
        });
        frmUniversal().Ventana_Datos_Cliente(confirmar);
    }
};

TEST_F(FrmDatosClisTest, MissingClientGetsTheNextCodeAndGoesToTheDocument) {
    // The empty town replaces the default "Soria", giving the Null check below an empty box to
    // work on.
    Accept("Garaje Sol", "Real 1", "", "Flotas Norte");
    EXPECT_EQ(One("SELECT Codigo FROM Clientes WHERE Nombre = 'Garaje Sol'").toString(), "0042");
    EXPECT_EQ(One("SELECT Calle FROM Clientes WHERE Nombre = 'Garaje Sol'").toString(), "Real 1");
    EXPECT_TRUE(One("SELECT Población FROM Clientes WHERE Nombre = 'Garaje Sol'").isNull()) << "empty box stores Null";
    FrmUniversal& w = frmUniversal();
    EXPECT_EQ(w.Nombre, "Garaje Sol");
    EXPECT_EQ(w.Calle, "Real 1");
    EXPECT_EQ(w.FacturarA, "Flotas Norte");
    EXPECT_EQ(w.Ctl<QComboBox>("cmbClientes")->currentText(), "Garaje Sol");

    // "él mismo" reaches the document as an empty bill-to.
    Accept("Garaje Luna", "Luna 2");
    // The previous call left "Flotas Norte" here, so an empty value shows that it was overwritten.
    EXPECT_EQ(w.FacturarA, "");
    EXPECT_EQ(One("SELECT Codigo FROM Clientes WHERE Nombre = 'Garaje Luna'").toString(), "0043");
}

// Codes typed by hand that read as numbers past the counter (the client card
// stores them as typed) take no part in the numbering.
TEST_F(FrmDatosClisTest, CodesPastTheCounterDoNotStopTheNumbering) {
    // The rows build on each other: every odd code stays stored while the later ones run, so their
    // order matters. The first four are passed over and the numbering goes 0042 to 0045;
    // 2147483646 does count, and its successor 2147483647 is the largest 32-bit int.
    const struct { const char* codigo; const char* siguiente; } casos[] = {
        {"1e308", "0042"},
        {"99999999999999999999", "0043"},
        {"-1e308", "0044"},
        {"2147483647", "0045"},   // its next one would not fit the counter
        {"2147483646", "2147483647"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        // n is advanced here, before the next line uses it, so Raro 1 pairs with Garaje 1.
        Sql("INSERT INTO Clientes (Codigo, Nombre) VALUES (?, ?)", {c.codigo, QString("Raro %1").arg(++n)});
        const QString nombre = QString("Garaje %1").arg(n);
        Accept(nombre, "Real 1");
        EXPECT_EQ(One(QString("SELECT Codigo FROM Clientes WHERE Nombre = '%1'").arg(nombre)).toString(), c.siguiente);
        EXPECT_EQ(frmUniversal().Nombre, nombre);
    }
}

TEST_F(FrmDatosClisTest, KnownClientIsKeptUnlessTheStreetDiffers) {
    struct Case {
        const char* name;
        const char* street;
        int rows;   // clients of that name afterwards
    };
    // The street comparison is case-sensitive, so "MAYOR 3" differs from "Mayor 3". That case goes
    // last because it adds a row, and the first one expects a single Talleres Ruiz.
    const Case cases[] = {
        {"Talleres Ruiz", "Mayor 3", 1},
        {"Sin Calle", "Nueva 9", 1},         // a stored Null street never differs
        {"Talleres Ruiz", "MAYOR 3", 2},     // another street: a second client
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.street);
        Accept(c.name, c.street, "Teruel");
        EXPECT_EQ(One(QString("SELECT COUNT(*) FROM Clientes WHERE Nombre = '%1'").arg(c.name)).toInt(), c.rows);
        EXPECT_EQ(frmUniversal().Poblacion, "Teruel") << "edited values still reach the document";
    }
    // "Teruel" was accepted for this client, yet the stored town stays Null as seeded: the edits
    // went to the document alone.
    EXPECT_TRUE(One("SELECT Población FROM Clientes WHERE Codigo = '0041'").isNull());
}

TEST_F(FrmDatosClisTest, NoRightOrNoAnswerStoresNothingButHandsTheValuesBack) {
    Basico::Perfil_Actual = "1111100000";   // no clients and vehicles
    Accept("Garaje Sol", "Real 1");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Clientes").toInt(), 2);
    EXPECT_EQ(frmUniversal().Nombre, "Garaje Sol");
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty() ||
                ui::Dialogs::LastPrompt() != "El cliente introducido no existe, ¿desea darlo de alta?");

    // An empty profile carries the right to create clients again, so from here only the answer No
    // prevents the insert.
    Basico::Perfil_Actual.clear();
    ui::Dialogs::QueueAnswer(ui::vbNo);
    Accept("Garaje Mar", "Mar 4", "Vigo", QString(), true);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El cliente introducido no existe, ¿desea darlo de alta?");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Clientes").toInt(), 2);
    EXPECT_EQ(frmUniversal().Poblacion, "Vigo");

    // Leaving with Salir hands nothing back.
    frmUniversal().Ctl<QComboBox>("cmbClientes")->setEditText("Otro");
    // No callback is queued, so the dialog closes without accepting, and the name from the
    // previous Accept remains instead of "Otro".
    frmUniversal().Ventana_Datos_Cliente(false);
    EXPECT_EQ(frmUniversal().Nombre, "Garaje Mar");
}

TEST_F(FrmDatosClisTest, LeavingTheNameLooksTheClientUp) {
    frmUniversal().Ctl<QComboBox>("cmbClientes")->setEditText(QString());
    QString calle, dni, vacia;
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        auto* nombre = f.Ctl<QComboBox>("cmbClientes");
        // Sends the focus-out event straight to the combo, so the lookup runs without the window
        // needing real keyboard focus.
        const auto sale = [nombre] {
            QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(nombre, &salida);
        };
        nombre->setEditText("Talleres Ruiz");
        sale();
        calle = f.Ctl<QLineEdit>("txtCalle")->text();
        dni = f.Ctl<QLineEdit>("txtNif")->text();
        // Follows the known client on purpose: the street box still holds "Mayor 3", and the
        // lookup has to empty it.
        nombre->setEditText("Nadie Conocido");
        sale();
        vacia = f.Ctl<QLineEdit>("txtCalle")->text();
    });
    frmUniversal().Ventana_Datos_Cliente(false);
    EXPECT_EQ(calle, "Mayor 3");
    EXPECT_EQ(dni, "B1");
    EXPECT_EQ(vacia, "");
}

TEST_F(FrmDatosClisTest, OpensFastWithTwentyThousandClients) {
    db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
    // A single transaction spares a commit for each of the 20000 inserts.
    ASSERT_TRUE(base.BeginTrans());
    for (int i = 0; i < 20000; ++i)
        ASSERT_TRUE(base.Execute("INSERT INTO Clientes (Codigo, Nombre) VALUES (?, ?)",
                                 {QString::number(100000 + i), QString("Cliente %1").arg(i, 5, 10, QChar('0'))}));
    ASSERT_TRUE(base.CommitTrans());
    base.Close();
    frmUniversal().Ctl<QComboBox>("cmbClientes")->setEditText("Nuevo");
    qint64 ms = -1;
    int items = 0;
    QElapsedTimer t;
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        // Read before counting the items, so that only the opening is timed.
        ms = t.elapsed();
        items = f.Ctl<QComboBox>("cmbClientes")->count();
    });
    t.start();
    frmUniversal().Ventana_Datos_Cliente(false);
    // The 20000 inserted plus the two from SetUp. It also proves the callback ran, as items would
    // otherwise still be 0.
    EXPECT_EQ(items, 20002);
    EXPECT_LT(ms, Budget(1000));
    std::cout << "[ figure ] Datos del Cliente opened with 20,002 clients in " << ms << " ms\n";
}
