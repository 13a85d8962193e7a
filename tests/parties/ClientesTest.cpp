// The client record: showing, saving and deleting clients, the account
// check digits, and the client lookups other windows call.
#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <cstdio>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/Basico.h"
#include "common/frmCor.h"
#include "data/Instalacion.h"
#include "data/Indices.h"
#include "parties/frmClientes.h"
#include "data/NuevoAno.h"
#include "platform/ui/Grid.h"
#include "workshop/frmLocAparatos.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

namespace {

// Conf_Gral.ini with the client settings: repeat names allowed ("0") or
// not, codes asked ("1"), format and digits.
void WriteClientSettings(const QString& folder, const QString& repite, const QString& pide,
                         const QString& formato, const QString& digitos) {
    files::ItemWriter w;
    // Each record is two numbers and a text, and the three writes below must keep that order. The
    // first four carry the arguments and the last two are fixed. The writer starts empty, so each
    // call must supply all six.
    const QList<std::tuple<int, int, QString>> records = {
        {2, 1, repite}, {2, 2, pide}, {2, 3, formato}, {2, 4, digitos}, {4, 1, "1"}, {4, 2, "0"}};
    for (const auto& [s, k, v] : records) {
        w.Number(s);
        w.Number(k);
        w.Text(v);
    }
    ASSERT_TRUE(w.Save(folder + "/Conf_Gral.ini"));
}

}  // namespace

// Fixture for the client card. Every test works on the one shared frmClientes() window and on
// database files in the test folder. Open loads the card, Type, Click and Key act as the user, and
// Rows reads back through its own connection what was really stored. Hooks and timeouts outlive a
// test, so TearDown puts them back.
class Clientes : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        // What the upgrade ladder gives Clientes and FPago before the step
        // of the client types.
        Run({"ALTER TABLE Clientes ADD COLUMN CCC VARCHAR(20)", "ALTER TABLE Clientes ADD COLUMN Banco VARCHAR(50)",
             "ALTER TABLE Clientes ADD COLUMN CodProv VARCHAR(50)", "ALTER TABLE Clientes ADD COLUMN REq INT"});
        if (!Ventas().TableExists("FPago")) Run({"CREATE TABLE FPago (Nombre VARCHAR(50))"});
        // Emptied first, so that the list holds exactly these two names whether or not the table
        // existed already; a test counts them.
        Run({"DELETE FROM FPago", "INSERT INTO FPago (Nombre) VALUES ('Efectivo')",
             "INSERT INTO FPago (Nombre) VALUES ('Recibo')"});
        // Has to run after Prepara_Ventas and before AddClient, whose INSERT names the FacturarA
        // column that this step adds.
        frmClientes().Actualiza_Tipos_Clientes_Y_FacturarA();
        // The postal code table starts without rows, so any row found later was written by a save
        // in the test.
        db::Database cp = db::Database::Create(PathOf("CPostal.mdb"));
        ASSERT_TRUE(cp.Execute("Create Table CPostal(Codigo Char(15), Población VarChar(50), Provincia VarChar(50))"));
        cp.Close();
        ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "España"}));
        WriteClientSettings(Folder(), "0", "1", "Autonumérico", "3");
        // An empty profile restricts nothing, so saves and deletes pass unless a test sets a
        // profile of its own.
        frmClientes().PerfilActual = [] { return QString(); };
        called_ = 0;
        // Counts the calls instead of opening an assistant. It captures the fixture, so TearDown
        // has to drop it before the fixture is destroyed.
        frmClientes().AsistenteRecargo = [this] { ++called_; };
    }
    void TearDown() override {
        frmClientes().Close();
        frmLocAparatos().Close();
        frmClientes().AsistenteRecargo = nullptr;
        frmClientes().PerfilActual = [] { return QString(); };
        // The timeout is a static setting and one test lowers it to 100; without this the later
        // tests would run with the short wait.
        db::Database::SetBusyTimeout(5000);
        TestEnv::TearDown();
    }

    db::Database Ventas() { return db::Database::Open(PathOf("Ventas.mdb")); }
    // Opens and closes its own connection, so to an open card these changes look like those of
    // another workstation.
    void Run(const QStringList& statements) {
        db::Database d = Ventas();
        for (const QString& s : statements) ASSERT_TRUE(d.Execute(s)) << s.toStdString() << " " << db::Err::Description().toStdString();
        d.Close();
    }
    void AddClient(const QString& codigo, const QString& nombre, const QVariantList& more = {}) {
        db::Database d = Ventas();
        // The list in more must have exactly seven values, in column order from EMail to REq, to
        // fill the nine placeholders with the code and the name. When it is left out, seven empty
        // variants are bound and the columns stay Null.
        ASSERT_TRUE(d.Execute("INSERT INTO Clientes (Codigo, Nombre, EMail, FacturarA, CPostal, Población, Provincia, "
                              "CCC, REq) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                              QVariantList{codigo, nombre} + (more.isEmpty() ? QVariantList(7) : more)));
        d.Close();
    }
    // Each row of a query as "a|b|c" ("<null>" for Null).
    QStringList Rows(const QString& sql, const QString& file = "Ventas.mdb") {
        QStringList out;
        db::Database d = db::Database::Open(PathOf(file));
        // A query that cannot be opened gives an empty list, just as one without rows does.
        db::Recordset rs = d.OpenRecordset(sql);
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i)
                cells << (rs.Field(i).isNull() ? QStringLiteral("<null>") : rs.Field(i).toString());
            out << cells.join('|');
        }
        d.Close();
        return out;
    }

    FrmClientes& Open(const QString& codigo = QString()) {
        // Closing first makes Show load the card again instead of raising the one already open.
        // The code has to be set before Show: empty starts a new client, any other value shows the
        // stored one.
        frmClientes().Close();
        frmClientes().codigo = codigo;
        frmClientes().Show();
        return frmClientes();
    }
    QLineEdit* Box(const char* name) { return frmClientes().Ctl<QLineEdit>(name); }
    QString Text(const char* name) { return Box(name)->text(); }
    void Type(const char* name, const QString& text) { Box(name)->setText(text); }
    void Click(const char* name) { frmClientes().Ctl<QPushButton>(name)->click(); }
    QStringList Messages() {
        QStringList out;
        for (const ui::ShownMessage& m : ui::Dialogs::Shown()) out << m.prompt;
        return out;
    }
    void Account(const QString& a, const QString& b, const QString& c, const QString& d) {
        Type("txtEntidad", a);
        Type("txtOficina", b);
        Type("txtDC", c);
        Type("txtCta", d);
    }
    void Key(int key) {
        // The target is chosen once, so press and release reach the same widget even if the press
        // moves the focus. With no focused widget the name box receives both.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Box("txtNombre");
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }

    int called_ = 0;
};

// ------------------------------------------------------------------ account check

TEST_F(Clientes, CheckDigitsFollowThePublishedRule) {
    // Each digit is 11 less the remainder of its weighted sum by 11, with 11 written as 0 and 10
    // as 1. In the first row 231 leaves 0 and gives 0, while 280 leaves 5 and gives 6. In the
    // fourth row 22 gives 0 and 24 leaves 2, which gives 9. In the last row the lost third digit
    // takes 15 from 231: 216 leaves 7 and gives 4.
    const struct { const char* entidadOficina; const char* cuenta; const char* dc; } cases[] = {
        {"12345678", "1234567890", "06"},   // sums 231 and 280
        {"00000000", "0000000002", "01"},   // a remainder of 1 gives the digit 1
        {"00000000", "0000000000", "00"},
        {"00010002", "0000000004", "09"},
        {"12A45678", "1234567890", "46"},   // a letter counts as 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrmClientes::Calcula_Digitos_Control(c.entidadOficina, c.cuenta), c.dc) << c.entidadOficina;
}

TEST_F(Clientes, AccountBoxesArePaddedAndCheckedBeforeTheSave) {
    // Boxes are filled with zeros on the left to 4, 4, 2 and 10 places, so 1, 2, 3 and 4 become
    // 0001, 0002, 03 and 0000000004. Four empty boxes mean no account: they stay empty and nothing
    // is asked. One filled box is enough to pad and check them all.
    const struct {
        const char *a, *b, *c, *d;
        bool asked;
        const char* padded;   // the four boxes afterwards, joined
    } cases[] = {
        {"", "", "", "", false, ""},
        {"1234", "5678", "06", "1234567890", false, "12345678061234567890"},
        {"0000", "0000", "01", "0000000002", false, "00000000010000000002"},
        {"1234", "5678", "07", "1234567890", true, "12345678071234567890"},
        {"1", "2", "3", "4", true, "00010002030000000004"},
        {"", "", "", "1234567890", true, "00000000001234567890"},
        {"12A4", "5678", "06", "1234567890", true, "12A45678061234567890"},
    };
    for (const auto& c : cases) {
        FrmClientes& f = Open();
        ui::Dialogs::Reset();
        Type("txtNombre", "Cliente cuenta");
        Account(c.a, c.b, c.c, c.d);
        ui::Dialogs::QueueAnswer(ui::vbNo);
        // The queued answer is No, so a false return means that the question was asked. A correct
        // or empty account returns true and leaves the answer unused.
        const bool asked = !f.Comprueba_Cuenta_Bancaria();
        EXPECT_EQ(asked, c.asked) << c.padded;
        EXPECT_EQ(Text("txtEntidad") + Text("txtOficina") + Text("txtDC") + Text("txtCta"), QString(c.padded));
        EXPECT_EQ(f.Cuenta_Unida(), QString(c.padded));
    }
}

TEST_F(Clientes, WrongAccountStopsTheSaveOnNoAndIsStoredOnYes) {
    Open();
    Type("txtNombre", "Ana");
    Account("1234", "5678", "07", "1234567890");
    ui::Dialogs::QueueAnswer(ui::vbNo);
    Click("cmdOk");
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "La cuenta bancaria introducida no es correcta. ¿ Desea no obstante continuar ?");
    EXPECT_TRUE(Rows("SELECT Nombre FROM Clientes").isEmpty());
    EXPECT_EQ(Text("txtNombre"), "Ana");

    // The refused save kept the typed data, so a second click is enough. Yes stores the digits 07
    // as typed; they are not replaced by the computed 06.
    ui::Dialogs::QueueAnswer(ui::vbYes);
    Click("cmdOk");
    EXPECT_EQ(Rows("SELECT Codigo, Nombre, CCC FROM Clientes"), QStringList{"001|Ana|12345678071234567890"});
}

// ------------------------------------------------------------------ showing

TEST_F(Clientes, NewClientProposesTheNextCodeAsTheSettingsSay) {
    // Codes are compared as numbers: 41 is the highest, the next is 42, and three digits make it
    // 042.
    AddClient("41", "Cuarenta y uno");
    AddClient("007", "Siete");
    Open();
    EXPECT_EQ(Text("txtCodigo"), "042");
    EXPECT_FALSE(Box("txtCodigo")->isHidden());
    // The two buttons take turns: delete is offered only for a stored client and reset only for a
    // new one.
    EXPECT_TRUE(frmClientes().Ctl<QPushButton>("command3")->isHidden());
    EXPECT_FALSE(frmClientes().Ctl<QPushButton>("command6")->isHidden());
    EXPECT_EQ(frmClientes().Ctl<QComboBox>("txtFPago")->currentText(), "");
    EXPECT_EQ(frmClientes().Ctl<QComboBox>("txtFPago")->count(), 2);
    EXPECT_EQ(frmClientes().Ctl<QComboBox>("cmbTipo")->itemText(0), "");
    EXPECT_EQ(frmClientes().Ctl<QComboBox>("cmbTipo")->itemText(1), "Aseguradora");

    // With free codes nothing is proposed and the user has to type one.
    WriteClientSettings(Folder(), "0", "1", "Libre", "3");
    Open();
    EXPECT_EQ(Text("txtCodigo"), "");

    // Codes not asked for: the name box takes the code box's place, twice alike.
    WriteClientSettings(Folder(), "0", "0", "Autonumérico", "3");
    Open();
    EXPECT_TRUE(Box("txtCodigo")->isHidden());
    EXPECT_TRUE(frmClientes().Ctl<QLabel>("lblCodigo")->isHidden());
    EXPECT_EQ(Text("txtCodigo"), "042");
    // The reset places the boxes a second time. A name box moved relative to where it already
    // stands would end up somewhere else.
    Click("command6");
    EXPECT_EQ(Box("txtNombre")->geometry().left(), ui::twips(120));
    EXPECT_EQ(Box("txtNombre")->geometry().width(), ui::twips(6645));
}

TEST_F(Clientes, HighestCodeReadsTheLeadingNumber) {
    EXPECT_EQ(frmClientes().Max_Codigo_Cliente(), 0);
    AddClient("007", "A");
    AddClient("12B", "B");
    AddClient("X9", "C");
    AddClient("-50", "D");
    Run({"INSERT INTO Clientes (Nombre) VALUES ('Sin código')"});
    // 007 counts as 7 and 12B as 12, while X9 has no leading number, -50 is below zero and the
    // client without a code adds nothing, which leaves 12.
    EXPECT_EQ(frmClientes().Max_Codigo_Cliente(), 12);
    AddClient("99999999999", "E");   // beyond a 32-bit number
    // One code out of range turns the whole answer into 0; it does not fall back to the 12 of the
    // other clients.
    EXPECT_EQ(frmClientes().Max_Codigo_Cliente(), 0);
    // The zeros of the format are a minimum width, not a limit, so a longer number keeps all its
    // digits. An empty format adds none.
    EXPECT_EQ(FrmClientes::Formatea_Codigo(1000, "000"), "1000");
    EXPECT_EQ(FrmClientes::Formatea_Codigo(1, ""), "1");
}

TEST_F(Clientes, StoredClientShowsItsFieldsAndSplitAccount) {
    AddClient("C1", "Talleres Norte", {"norte@x.es", "Aseguradora Sur", "28001", "Madrid", "Madrid",
                                       "12345678061234567890", 1});
    // This account has nineteen digits, one short of 4 + 4 + 2 + 10, so it cannot be split and the
    // four boxes are expected to stay empty.
    AddClient("C2", "Corta", {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), "1234567806123456789", 0});
    Open("C1");
    EXPECT_EQ(Text("txtCodigo"), "C1");
    EXPECT_EQ(Text("txtNombre"), "Talleres Norte");
    EXPECT_EQ(Text("txtFacturarA"), "Aseguradora Sur");
    EXPECT_EQ(QStringList({Text("txtEntidad"), Text("txtOficina"), Text("txtDC"), Text("txtCta")}),
              QStringList({"1234", "5678", "06", "1234567890"}));
    auto* recargo = frmClientes().Ctl<QCheckBox>("chRecargo");
    EXPECT_TRUE(recargo->isChecked());
    EXPECT_EQ(called_, 0);   // showing a ticked client starts no assistant
    EXPECT_FALSE(frmClientes().Ctl<QPushButton>("command3")->isHidden());
    EXPECT_TRUE(frmClientes().Ctl<QPushButton>("command6")->isHidden());
    // click() changes the box as a user would, unlike the loading of a client, which ticks it
    // without calling the assistant.
    recargo->click();   // unticks: nothing
    EXPECT_EQ(called_, 0);
    recargo->click();   // ticks: the assistant
    EXPECT_EQ(called_, 1);

    Open("C2");
    EXPECT_EQ(Text("txtEntidad") + Text("txtOficina") + Text("txtDC") + Text("txtCta"), "");
    EXPECT_FALSE(frmClientes().Ctl<QCheckBox>("chRecargo")->isChecked());
}

TEST_F(Clientes, CountryMexicoChangesTheTaxIdCaptionAndKeepsTheSurchargeHidden) {
    ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "México"}));
    AddClient("C1", "Ana", {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 1});
    Open("C1");
    EXPECT_EQ(frmClientes().Ctl<QLabel>("lblNif")->text(), "&DNI / RFC:");
    EXPECT_TRUE(frmClientes().Ctl<QCheckBox>("chRecargo")->isHidden());
    // The surcharge box is hidden for this country, yet the save has to write back the 1 that was
    // loaded. Otherwise saving any such client would erase it.
    Click("cmdOk");
    EXPECT_EQ(Rows("SELECT REq FROM Clientes"), QStringList{"1"});
}

TEST_F(Clientes, EntrarOpensByNameOrStartsANewClientWithTheNameTyped) {
    AddClient("005", "Luis");
    // The name is found in spite of the small letter, and codigo takes the code of the client
    // found, so the card shows a stored client.
    frmClientes().Entrar(1, "luis");
    EXPECT_EQ(frmClientes().codigo, "005");
    EXPECT_EQ(Text("txtCodigo"), "005");
    frmClientes().Close();
    // No client has this name, so codigo is emptied and the card proposes 006, one past 005, with
    // the name already filled in.
    frmClientes().Entrar(1, "Nadie");
    EXPECT_EQ(frmClientes().codigo, "");
    EXPECT_EQ(Text("txtCodigo"), "006");
    EXPECT_EQ(Text("txtNombre"), "Nadie");
}

TEST_F(Clientes, LeavingThePostalCodeFillsOnlyEmptyTownAndProvince) {
    // The town and province come from this stored client with the same postal code; CPostal.mdb
    // has no rows in this test.
    AddClient("C1", "Ana", {QVariant(), QVariant(), "41001", "Sevilla", "Sevilla", QVariant(), 0});
    Open();
    Type("txtCPostal", "41001");
    Type("txtPoblacion", "Dos Hermanas");
    // The focus event is sent by hand, so the test does not rely on the window really gaining or
    // losing the focus. The same event object serves for both sends.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(Box("txtCPostal"), &out);
    EXPECT_EQ(Text("txtPoblacion"), "Dos Hermanas");
    EXPECT_EQ(Text("txtProvincia"), "Sevilla");
    // A postal code no client has changes nothing.
    Type("txtCPostal", "99999");
    // Emptied on purpose: an empty box is the one that could be filled, so a wrong match would
    // show here.
    Type("txtProvincia", "");
    QApplication::sendEvent(Box("txtCPostal"), &out);
    EXPECT_EQ(Text("txtProvincia"), "");
}

// ------------------------------------------------------------------ saving

TEST_F(Clientes, NewClientsAreEnteredOneAfterAnother) {
    Open();
    Type("txtNombre", "Ana");
    Type("txtCPostal", "28001");
    Type("txtPoblacion", "Madrid");
    frmClientes().Ctl<QComboBox>("txtFPago")->setEditText("Recibo");
    frmClientes().Ctl<QComboBox>("cmbTipo")->setEditText("Aseguradora");
    frmClientes().Ctl<QCheckBox>("chRecargo")->click();
    EXPECT_EQ(called_, 1);
    Click("cmdOk");
    EXPECT_TRUE(frmClientes().IsLoaded());
    // Saving a new client keeps the window open, empties the card and proposes the next code,
    // ready for another entry.
    EXPECT_EQ(Text("txtCodigo"), "002");
    EXPECT_EQ(Text("txtNombre"), "");
    // Boxes left empty are stored as Null and not as an empty text. The form of payment goes to
    // the Datos Bancarios column.
    EXPECT_EQ(Rows("SELECT Codigo, Nombre, Dni, CPostal, [Datos Bancarios], TCliente, REq, CCC FROM Clientes"),
              QStringList{"001|Ana|<null>|28001|Recibo|Aseguradora|1|<null>"});
    // The save also records the postal code with its town in CPostal.mdb, and the province not
    // typed stays Null until a later client supplies it.
    EXPECT_EQ(Rows("SELECT Codigo, Población, Provincia FROM CPostal", "CPostal.mdb"),
              QStringList{"28001|Madrid|<null>"});

    // The same postal code: a typed province is added, the stored town kept.
    Type("txtNombre", "Berta");
    Type("txtCPostal", "28001");
    Type("txtProvincia", "Madrid");
    // F6 saves like the accept button. It works on release, so Key sends both halves.
    Key(Qt::Key_F6);
    EXPECT_EQ(Rows("SELECT Codigo, Nombre FROM Clientes ORDER BY Codigo"), QStringList({"001|Ana", "002|Berta"}));
    EXPECT_EQ(Rows("SELECT Codigo, Población, Provincia FROM CPostal", "CPostal.mdb"),
              QStringList{"28001|Madrid|Madrid"});

    // No postal code: CPostal.mdb untouched.
    Type("txtNombre", "Carlos");
    Click("cmdOk");
    EXPECT_EQ(Rows("SELECT Count(*) FROM CPostal", "CPostal.mdb"), QStringList{"1"});
    EXPECT_EQ(Rows("SELECT Count(*) FROM Clientes"), QStringList{"3"});
}

TEST_F(Clientes, RefusedSavesWriteNothing) {
    AddClient("001", "Ana");
    // For repite, 0 allows repeated names and 1 refuses them. The last row types ANA against the
    // stored Ana, so names that differ only in case count as equal.
    const struct {
        const char* repite;
        const char* codigo;
        const char* nombre;
        const char* message;
        const char* focus;
    } cases[] = {
        {"0", "", "Berta", "No se puede dejar el código en blanco.", "txtCodigo"},
        {"0", "005", "", "No se puede dejar el nombre en blanco.", "txtNombre"},
        {"0", "001", "Berta", "Ya existe otro cliente con dicho código.", "txtCodigo"},
        {"1", "005", "ANA", "Ya existe otro cliente con dicho nombre.", "txtNombre"},
    };
    for (const auto& c : cases) {
        WriteClientSettings(Folder(), c.repite, "1", "Libre", "3");
        Open();
        // Drops the messages of the previous row, so that the comparison below sees exactly one.
        ui::Dialogs::Reset();
        Type("txtCodigo", c.codigo);
        Type("txtNombre", c.nombre);
        // Gives a refused save something to leave behind: the checks have to come before the write
        // to CPostal.mdb as well as the one to Clientes.
        Type("txtCPostal", "08001");
        Click("cmdOk");
        EXPECT_EQ(Messages(), QStringList{c.message});
        EXPECT_EQ(Text("txtNombre"), c.nombre);
        EXPECT_EQ(Rows("SELECT Codigo, Nombre FROM Clientes"), QStringList{"001|Ana"});
        EXPECT_TRUE(Rows("SELECT Codigo FROM CPostal", "CPostal.mdb").isEmpty());
    }
    // Repeated names allowed: a second "Ana" is stored.
    WriteClientSettings(Folder(), "0", "1", "Libre", "3");
    Open();
    Type("txtCodigo", "002");
    Type("txtNombre", "Ana");
    Click("cmdOk");
    EXPECT_EQ(Rows("SELECT Count(*) FROM Clientes WHERE Nombre = 'Ana'"), QStringList{"2"});
}

TEST_F(Clientes, StoredClientIsRewrittenUnderItsOpeningCodeAndTheWindowCloses) {
    AddClient("001", "Ana", {"ana@x.es", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 0});
    AddClient("002", "Berta");
    Run({"UPDATE Clientes SET Dto = '5' WHERE Codigo = '001'"});
    Open("001");
    Click("cmdOk");   // unchanged code and name pass their checks
    EXPECT_FALSE(frmClientes().IsLoaded());

    Open("001");
    // Code 002 belongs to Berta, so this save is refused and the window stays open. The card still
    // remembers 001 as its opening code, and the next click finds that row and renames it to 010.
    Type("txtCodigo", "002");
    Click("cmdOk");
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ya existe otro cliente con dicho código.");
    Type("txtCodigo", "010");
    Type("txtEMail", "");
    Click("cmdOk");
    EXPECT_FALSE(frmClientes().IsLoaded());
    // Dto was set directly in the table, and its 5 has to survive the change of code. The e-mail
    // emptied on the card becomes Null.
    EXPECT_EQ(Rows("SELECT Codigo, Nombre, EMail, Dto FROM Clientes ORDER BY Codigo"),
              QStringList({"002|Berta|<null>|<null>", "010|Ana|<null>|5"}));
}

TEST_F(Clientes, ClientGoneAtSaveTimeIsReportedAndNothingIsWritten) {
    AddClient("001", "Ana");
    Open("001");
    Run({"DELETE FROM Clientes"});   // another workstation
    Type("txtCPostal", "08001");
    Click("cmdOk");
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("El cliente ya no existe"));
    EXPECT_TRUE(frmClientes().IsLoaded());
    EXPECT_EQ(Text("txtNombre"), "Ana");
    // A save that finds no row to rewrite must not add one, or a client deleted elsewhere would
    // come back.
    EXPECT_TRUE(Rows("SELECT Codigo FROM Clientes").isEmpty());
    EXPECT_TRUE(Rows("SELECT Codigo FROM CPostal", "CPostal.mdb").isEmpty());
}

TEST_F(Clientes, ProposedCodeTakenElsewhereGivesTheNextFreeOne) {
    AddClient("001", "Ana");
    Open();
    EXPECT_EQ(Text("txtCodigo"), "002");
    AddClient("002", "Berta");   // stored meanwhile at another workstation
    Type("txtNombre", "Carlos");
    // By now 002 is taken. It was proposed and not typed by the user, so the save moves on to 003
    // instead of refusing a repeated code.
    Click("cmdOk");
    EXPECT_EQ(Rows("SELECT Codigo, Nombre FROM Clientes ORDER BY Codigo"),
              QStringList({"001|Ana", "002|Berta", "003|Carlos"}));
    // The next proposal follows the code really stored, 003, and not the 002 first shown.
    EXPECT_EQ(Text("txtCodigo"), "004");
}

// A code typed by hand that reads as a number past the counter is stored as
// typed; the highest code is then 0 (it does not fit a 32-bit number), so the
// card proposes 001, which is taken: the client gets the next code of the
// others, not a number made from the huge one.
TEST_F(Clientes, CodePastTheCounterDoesNotStopTheNumbering) {
    // Three sizes of trouble: 1e308 is close to the largest double, the twenty nines do not fit 64
    // bits, and 5e9 is only past 32 bits.
    for (const char* codigo : {"1e308", "99999999999999999999", "5e9"}) {
        SCOPED_TRACE(codigo);
        Run({"DELETE FROM Clientes"});
        AddClient("001", "Ana");
        // Free codes are needed for this first save, because the odd code is typed by hand.
        WriteClientSettings(Folder(), "0", "1", "Libre", "3");
        Open();
        Type("txtCodigo", codigo);
        Type("txtNombre", "Raro");
        Click("cmdOk");
        EXPECT_EQ(Rows("SELECT Codigo FROM Clientes WHERE Nombre = 'Raro'"), QStringList{codigo});

        WriteClientSettings(Folder(), "0", "1", "Autonumérico", "3");
        Open();
        EXPECT_EQ(Text("txtCodigo"), "001");
        // Clears the list, so that the prompt read below can only come from this save.
        ui::Dialogs::ClearShown();
        Type("txtNombre", "Carlos");
        Click("cmdOk");
        EXPECT_EQ(Rows("SELECT Codigo FROM Clientes WHERE Nombre = 'Carlos'"), QStringList{"002"});
        EXPECT_TRUE(ui::Dialogs::LastPrompt().endsWith("el cliente se ha grabado con el código 002."))
            << ui::Dialogs::LastPrompt().toStdString();
    }
}

TEST_F(Clientes, SaveWaitingOnAnotherWorkstationsLockReportsAndKeepsTheData) {
    // A short wait lets the blocked save give up quickly instead of holding the test for the usual
    // 5000 ms.
    db::Database::SetBusyTimeout(100);
    db::Database other = Ventas();
    // Held open during the save, this transaction is the lock of the other workstation. The card
    // itself must still open while it lasts.
    ASSERT_TRUE(other.BeginTrans());
    Open();
    Type("txtNombre", "Ana");
    Type("txtCPostal", "08001");
    Click("cmdOk");
    // Released before the tables are read back, so the checks below see the files without a lock
    // in the way.
    other.Rollback();
    other.Close();
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se ha podido leer la tabla de clientes"));
    EXPECT_EQ(Text("txtNombre"), "Ana");
    EXPECT_TRUE(Rows("SELECT Codigo FROM Clientes").isEmpty());
    // The postal code must not be stored on its own when the client could not be saved.
    EXPECT_TRUE(Rows("SELECT Codigo FROM CPostal", "CPostal.mdb").isEmpty());
}

TEST_F(Clientes, ProfileWithoutClientsRefusesSaveAndDelete) {
    AddClient("001", "Ana");
    // The sixth character, counted from 1, is the 0 that refuses clients; the other positions do
    // not matter here.
    frmClientes().PerfilActual = [] { return QStringLiteral("1111101111"); };
    Open("001");
    Type("txtNombre", "Otra");
    Click("cmdOk");
    Click("command3");
    EXPECT_EQ(Messages(), QStringList({"El técnico actual no tiene permiso para grabar clientes.",
                                       "El técnico actual no tiene permiso para eliminar clientes."}));
    EXPECT_EQ(Rows("SELECT Nombre FROM Clientes"), QStringList{"Ana"});
    // The refusals left the card open with Otra typed, so this click tries the same save again. A
    // profile too short to have a sixth position refuses nothing.
    frmClientes().PerfilActual = [] { return QStringLiteral("11111"); };   // ends before position 6
    Click("cmdOk");
    EXPECT_EQ(Rows("SELECT Nombre FROM Clientes"), QStringList{"Otra"});
}

TEST_F(Clientes, DeleteAsksAndLeavesTheWindowOnTheClient) {
    AddClient("001", "Ana");
    AddClient("002", "Berta");
    Open("001");
    ui::Dialogs::QueueAnswer(ui::vbNo);
    Click("command3");
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "¿ Está seguro de eliminar el presente cliente ?");
    EXPECT_EQ(Rows("SELECT Count(*) FROM Clientes"), QStringList{"2"});
    ui::Dialogs::QueueAnswer(ui::vbYes);
    Click("command3");
    EXPECT_EQ(Rows("SELECT Codigo FROM Clientes"), QStringList{"002"});
    // After the delete the card keeps the client's data and code on screen; only the row is gone.
    EXPECT_TRUE(frmClientes().IsLoaded());
    EXPECT_EQ(Text("txtNombre"), "Ana");
    EXPECT_EQ(frmClientes().codigo, "001");
}

TEST_F(Clientes, EscClosesWithoutSavingAndRestaurarEmptiesTheNewClient) {
    AddClient("001", "Ana");
    Open();
    Type("txtNombre", "Berta");
    Type("txtEntidad", "1234");
    // Reset empties the typed boxes and proposes the code again: 001 is stored, so 002.
    Click("command6");
    EXPECT_EQ(Text("txtNombre"), "");
    EXPECT_EQ(Text("txtEntidad"), "");
    EXPECT_EQ(Text("txtCodigo"), "002");
    Type("txtNombre", "Berta");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(frmClientes().IsLoaded());
    EXPECT_EQ(Rows("SELECT Count(*) FROM Clientes"), QStringList{"1"});
}

TEST_F(Clientes, VehiclesButtonOpensTheLocatorOnTheClientsVehicles) {
    // The vehicles live in a separate file, which has to be created before rows can be added. One
    // row belongs to another client, so a locator without the filter would show two plates.
    ASSERT_TRUE(Basico::Crea_Base_Aparatos());
    db::Database a = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
    ASSERT_TRUE(a.Execute("INSERT INTO Aparatos (Cliente, NSerie) VALUES ('Ana', '1111AAA'), ('Luis', '2222BBB')"));
    a.Close();
    AddClient("001", "Ana");
    Open();
    auto* boton = frmClientes().Ctl<QPushButton>("Command2");
    ASSERT_NE(boton, nullptr);
    EXPECT_TRUE(boton->isEnabled());
    // Without a name it asks for one.
    Type("txtNombre", "");
    ui::Dialogs::ClearShown();
    boton->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ha de seleccionar un cliente.");
    // With one, the locator shows that client's vehicles.
    Type("txtNombre", "Ana");
    QStringList placas;
    // The callback runs while the locator is open inside the click below, so placas is filled by
    // the time click returns.
    ui::Dialogs::QueueModal([&placas](ui::Form& f) {
        auto& w = static_cast<FrmLocAparatos&>(f);
        // Row 0 is passed over, and rows with nothing in column 2 are not counted as vehicles.
        for (int r = 1; r < w.Grid->Rows(); ++r)
            if (!w.Grid->TextMatrix(r, 2).isEmpty()) placas << w.Grid->TextMatrix(r, 2);
    });
    boton->click();
    EXPECT_EQ(placas, QStringList{"1111AAA"});
}

TEST_F(Clientes, MenuItemOpensANewClient) {
    AddClient("001", "Ana");
    // Leaves a stored client's code behind, as after showing that client. The menu item has to
    // empty it, or the card would open on 001 instead of on a new client.
    frmClientes().codigo = "001";
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuAltCli");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "&Alta de Clientes");
    item->trigger();
    EXPECT_TRUE(frmClientes().IsLoaded());
    EXPECT_EQ(frmClientes().codigo, "");
    EXPECT_EQ(Text("txtCodigo"), "002");
    // TearDown does not close the main window, so the test that asked for it does.
    MDIPrinc().Close();
}

// ------------------------------------------------------------------ lookups

TEST_F(Clientes, LookupsFindTheFirstClientOfThatNameWhateverItsCase) {
    AddClient("001", "Ana Pérez", {"ana@x.es", "Seguros Sol", QVariant(), "Cádiz", QVariant(), QVariant(), 0});
    // Same name but for its case, with different data in each column looked up, so an answer taken
    // from the second client would be noticed.
    AddClient("002", "ana pérez", {"otra@x.es", QVariant(), QVariant(), "Jaén", QVariant(), QVariant(), 0});
    AddClient("003", "Luis", {QVariant(), "", QVariant(), QVariant(), QVariant(), QVariant(), 0});
    Run({"UPDATE Clientes SET Dni = 'B1', Calle = 'Mayor 1', CodProv = 'P7' WHERE Codigo = '001'"});
    FrmClientes& f = frmClientes();
    EXPECT_EQ(f.Devuelve_Codigo("ANA PÉREZ"), "001");
    EXPECT_EQ(f.Devuelve_Codigo_Cliente("ana pérez"), "001");
    EXPECT_EQ(f.DevuelveCodigo("Ana Pérez"), "001");
    EXPECT_EQ(f.CodProv("Ana Pérez"), "P7");
    EXPECT_EQ(f.Devuelve_Nif("Ana Pérez"), "B1");
    EXPECT_EQ(f.Devuelve_Ciudad("Ana Pérez"), "Cádiz");
    EXPECT_EQ(f.Devuelve_Direccion("Ana Pérez"), "Mayor 1");
    EXPECT_EQ(f.Devuelve_EMail("Ana Pérez"), "ana@x.es");
    // This lookup goes the other way and returns the name as stored, which is the second client's
    // small-letter spelling.
    EXPECT_EQ(f.Devuelve_Nombre_Segun_EMail("OTRA@X.ES"), "ana pérez");
    EXPECT_EQ(f.FacturarA("Ana Pérez"), "Seguros Sol");
    EXPECT_EQ(f.FacturarA("Luis"), "Luis");   // empty party
    EXPECT_EQ(f.FacturarA("Nadie"), "Nadie");
    EXPECT_EQ(f.Devuelve_Codigo("Nadie"), "");
    EXPECT_EQ(f.Devuelve_Nombre_Segun_EMail("nadie@x.es"), "");
    EXPECT_TRUE(f.Existe_Cliente("luis"));
    EXPECT_FALSE(f.Existe_Cliente("Nadie"));
    Run({"INSERT INTO Clientes (Nombre) VALUES ('Sin código')"});
    // The row is there, but a client without a code does not count as existing.
    EXPECT_FALSE(f.Existe_Cliente("Sin código"));
    // Quotes in a name are only text.
    EXPECT_EQ(f.Devuelve_Codigo("x' OR '1'='1"), "");
    // The lookups serve other windows and must not load the card as a side effect.
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(Clientes, LookupsAreServedByIndexes) {
    Indices::Indices_Maestros();   // as every start does
    for (const char* column : {"Codigo", "Nombre", "EMail", "CPostal"}) {
        // The query plan names the index that SQLite would use. If a column lost its index, the
        // plan would show a scan of the table and the check below would fail.
        const QStringList plan = Rows(QStringLiteral("EXPLAIN QUERY PLAN SELECT Nombre FROM Clientes WHERE %1 = 'x'")
                                          .arg(QLatin1String(column)));
        ASSERT_FALSE(plan.isEmpty()) << column;
        EXPECT_TRUE(plan.join(' ').contains("INDEX Clientes__ix_")) << column << ": " << plan.join(' ').toStdString();
    }
}

TEST_F(Clientes, ThirtyThousandClientsAnswerQuickly) {
    {
        db::Database d = Ventas();
        // A single transaction for all the rows; a commit for each of the 30000 inserts would make
        // the preparation far slower than what is measured.
        ASSERT_TRUE(d.BeginTrans());
        for (int i = 1; i <= 30000; ++i)
            d.Execute("INSERT INTO Clientes (Codigo, Nombre, EMail) VALUES (?, ?, ?)",
                      {QString::number(i).rightJustified(5, '0'), QStringLiteral("Cliente %1").arg(i),
                       QStringLiteral("c%1@taller.es").arg(i)});
        ASSERT_TRUE(d.CommitTrans());
        d.Close();
    }
    Indices::Indices_Maestros();   // as every start does
    QElapsedTimer t;
    t.start();
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        // The step of 150 spreads the 200 names from client 1 to client 29851, so the lookups do
        // not all find their row near the start. The small c, and the capitals in the e-mail
        // below, make them depend on ignoring case.
        EXPECT_EQ(frmClientes().Devuelve_Codigo_Cliente(QStringLiteral("cliente %1").arg(i * 150 + 1)),
                  QString::number(i * 150 + 1).rightJustified(5, '0'));
        EXPECT_FALSE(frmClientes().Devuelve_Nombre_Segun_EMail(QStringLiteral("C%1@TALLER.ES").arg(i + 7)).isEmpty());
    }
    // Nanoseconds divided by 1e6 are milliseconds. Each turn of the loop makes two lookups, so the
    // total is shared among 400.
    const double perLookup = double(t.nsecsElapsed()) / 1e6 / (2 * n);
    t.restart();
    EXPECT_EQ(frmClientes().Max_Codigo_Cliente(), 30000);
    const double maxMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("lookup %.3f ms, highest code %.1f ms\n", perLookup, maxMs);
    EXPECT_LT(perLookup, Budget(10.0));
    EXPECT_LT(maxMs, Budget(500.0));
}

TEST_F(Clientes, ClientTypesLinkOpensTheNameEditorOnTheirTable) {
    Open();
    auto* link = frmClientes().Ctl<QLabel>("Label5");
    ASSERT_TRUE(link->isEnabled());
    // A label has no click() to call, so the test builds a left press and release at a point just
    // inside it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(link, &press);
    QApplication::sendEvent(link, &release);
    // The editor does not block: it is already open when the release has been handled, and it has
    // to be closed here because TearDown does not do it.
    ASSERT_TRUE(frmCor().IsLoaded());
    EXPECT_EQ(frmCor().Nom_Field, "Tipos_Clientes");
    EXPECT_EQ(frmCor().Caption(), "Gestión de Tipos de Clientes");
    EXPECT_EQ(frmCor().Tabla_Mostrada(), "Tipos_Clientes");
    frmCor().Close();
}
