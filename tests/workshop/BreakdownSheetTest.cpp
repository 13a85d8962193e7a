// The breakdown sheet of a document: when the editor opens it, what it is
// filled with, its lookups of clients, plates and postal codes, its keys and
// keyboard path, the acceptance that hands everything back and registers a
// new client, and the show-first list of Averia.ini.
#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Sesion.h"
#include "common/Basico_Vencimientos.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "documents/Banderas_Documento.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "workshop/frmAveria.h"
#include "workshop/frmLocAparatos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Each test gets fresh base files with two technicians, three repair states and a few makes, and
// Ana as the logged-in user. The usual course is that Editor() opens a document without the sheet,
// the test sets the document's fields, and Open() shows the sheet and runs a script on it. What
// came back is then read from the document. The forms are shared objects, so whatever they keep
// after closing is reset in TearDown.
class BreakdownSheet : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        Basico::Crea_Base_Ano(QDate::currentDate().year());
        Basico::ClearSchedule();
        // The logged-in user is also one of the technicians inserted below. The tests expect her
        // name wherever a document brings no technician.
        Basico::Usuario_Actual = QStringLiteral("Ana");
        Basico::Perfil_Actual.clear();
        Ventas("DELETE FROM Series");
        Ventas("DELETE FROM Vendedores");
        Ventas("INSERT INTO Vendedores (Nombre) VALUES ('Ana')");
        Ventas("INSERT INTO Vendedores (Nombre) VALUES ('Luis')");
        // Rows already in the table are removed first, so that the lists can be compared entry by
        // entry.
        Ventas("DELETE FROM Estado");
        for (const char* e : {"Recibido", "En taller", "Terminado"}) Ventas("INSERT INTO Estado (nombre) VALUES (?)", {e});
        // The makes go in out of order and with a blank one between them, so the list test can see
        // both the sorting and the blank being left out.
        Ventas("INSERT INTO MarcaV (Nombre) VALUES ('Seat')");
        Ventas("INSERT INTO MarcaV (Nombre) VALUES ('')");
        Ventas("INSERT INTO MarcaV (Nombre) VALUES ('Ford')");
        // Either of these two flags keeps the sheet from opening by itself, so both must start
        // off.
        frmFactSer().boAgrupando = false;
        frmIFacSer().boImprimiendo = false;
    }
    void TearDown() override {
        // The sheet and the picker are closed before the editor, which they belong to.
        if (frmAveria().IsLoaded()) frmAveria().Close();
        if (frmLocAparatos().IsLoaded()) frmLocAparatos().Close();
        frmUniversal().Close();
        frmUniversal().Nombre_Form.clear();
        // This flag outlives the closing of the sheet, as the acceptance test shows, so it has to
        // be cleared by hand for the next test.
        frmAveria().boRevisa_Mail = false;
        frmLocAparatos().Destino_Averia = {};
        Basico::Perfil_Actual.clear();
        TestEnv::TearDown();
    }
    // Runs one statement on Ventas.mdb and closes it again, so no connection stays open beside the
    // program's own. A failed ASSERT here marks the test as failed but returns only from this
    // helper.
    void Ventas(const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(base.Execute(sql, params)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    QVariant VentasScalar(const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        const QVariant v = base.Scalar(sql, params);
        base.Close();
        return v;
    }
    // Town, postal code, tax number and phone are the same for each client made here. The street
    // is a QVariant so that a test can store Null, and an empty code is stored as Null too.
    void Client(const QString& nombre, const QVariant& calle, const QString& tipo = "", const QString& facturarA = "",
                const QString& codigo = "") {
        Ventas("INSERT INTO Clientes (Codigo, Nombre, Calle, Población, Provincia, CPostal, Dni, Tfno1, EMail, "
               "TCliente, FacturarA) VALUES (?, ?, ?, 'Vigo', 'Pontevedra', '36201', 'B1', '986', 'c@x.es', ?, ?)",
               {codigo.isEmpty() ? QVariant() : QVariant(codigo), nombre, calle, tipo, facturarA});
    }
    // Owner, kilometres (Tipo) and engine can be passed as Null, which the lookup treats
    // differently from a value. Nothing stops the same plate being stored twice, and some tests
    // depend on that.
    void Vehicle(const QVariant& cliente, const QString& plate, const QVariant& tipo = "1000",
                 const QVariant& motor = "TDI", const QString& codcli = "") {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
        ASSERT_TRUE(d.Execute("INSERT INTO Aparatos (Cliente, CodCli, NSerie, Marca, Modelo, Color, Tipo, Motor, Chasis) "
                              "VALUES (?, ?, ?, 'Seat', 'Ibiza', 'Rojo', ?, ?, 'VIN1')",
                              {cliente, codcli, plate, tipo, motor}))
            << db::Err::Description().toStdString();
        d.Close();
    }
    // A repair order open in the editor without the sheet having opened by itself.
    FrmUniversal& Editor(const char* kind = "Reps") {
        // An empty Averia.ini lists no kind of document, so the sheet stays shut here; with no
        // file at all a repair order would open it. The file is removed again so that the test
        // meets the default, and the messages of the opening are forgotten.
        EXPECT_TRUE(files::WriteText(PathOf("Averia.ini"), ""));
        frmUniversal().Abre_Tipo(kind);
        QFile::remove(PathOf("Averia.ini"));
        ui::Dialogs::ClearShown();
        return frmUniversal();
    }
    // Counts the times the sheet was shown since the last ClearShown, going by the log of modal
    // windows.
    static int SheetOpenings() {
        int n = 0;
        for (const ui::ShownMessage& m : ui::Dialogs::Shown())
            if (m.kind == "modal" && m.prompt == "frmAveria") ++n;
        return n;
    }
    // Opens the sheet from the editor and runs `act` on it while it is shown.
    void Open(const std::function<void(FrmAveria&)>& act) {
        // The script is queued first because Ventana_Averia shows the sheet modally and returns
        // only when it is gone. A script that does not call Acepta_Datos therefore closes without
        // accepting.
        ui::Dialogs::QueueModal([act](ui::Form& f) { act(static_cast<FrmAveria&>(f)); });
        frmUniversal().Ventana_Averia(true);
    }
    // A file that cannot be opened gives "<missing>", so it is never confused with an empty one.
    // It is read without text mode, so the line ends can be compared exactly.
    static QString Ini(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return QString::fromLatin1(f.readAll());
    }
    static QString PartyText() { return frmUniversal().cmbClientes()->currentText(); }
};

// ------------------------------------------------------------------ opening

TEST_F(BreakdownSheet, TheEditorsVehicleAndPartyButtonsOpenIt) {
    Editor("Fact");
    for (const char* boton : {"Command6", "Command1"}) {
        // Forgotten before each click, so the count belongs to that button alone.
        ui::Dialogs::ClearShown();
        frmUniversal().Ctl<QPushButton>(boton)->click();
        EXPECT_EQ(SheetOpenings(), 1) << boton;
    }
}

TEST_F(BreakdownSheet, OpensByItselfOnlyForANewDocumentOfAListedKind) {
    // No Averia.ini: repair orders only; once per opening.
    frmUniversal().Abre_Tipo("Reps");
    EXPECT_EQ(SheetOpenings(), 1);
    frmUniversal().Show();
    EXPECT_EQ(SheetOpenings(), 1) << "a later activation does not open it again";
    frmUniversal().Close();
    ui::Dialogs::ClearShown();

    // Still without Averia.ini: an invoice does not open the sheet, though a repair order does.
    frmUniversal().Abre_Tipo("Fact");
    EXPECT_EQ(SheetOpenings(), 0);
    frmUniversal().Close();

    // The entry has spaces round it and a small letter, and must still match the kind "Fact".
    ASSERT_TRUE(files::WriteLines(PathOf("Averia.ini"), {" fact "}));
    frmUniversal().Abre_Tipo("Fact");
    EXPECT_EQ(SheetOpenings(), 1);
    frmUniversal().Close();
    ui::Dialogs::ClearShown();

    // A stored document, an invoicing run and a batch print never open it.
    frmUniversal().Abre_Documento("Fact", 1, "Facturas", QDate::currentDate().year(), "", 5);
    frmUniversal().Close();
    frmFactSer().boAgrupando = true;
    frmUniversal().Abre_Tipo("Fact");
    frmUniversal().Close();
    frmFactSer().boAgrupando = false;
    frmIFacSer().boImprimiendo = true;
    frmUniversal().Abre_Tipo("Fact");
    frmUniversal().Close();
    frmIFacSer().boImprimiendo = false;
    EXPECT_EQ(SheetOpenings(), 0);

    // The hand-over of an appointment opens it, filled with the appointment's vehicle.
    QString plate;
    ui::Dialogs::QueueModal([&plate](ui::Form& f) { plate = static_cast<FrmAveria&>(f).txtNSerie->currentText(); });
    // Averia.ini names only invoices at this point, so this opening comes from the hand-over and
    // not from the list.
    frmUniversal().Entrada_Taller("Marta", "X1", "Sol 1", "Vigo", "Pontevedra", "36201", "600", "0000BBB", "1.6",
                                  "Seat", "Ibiza", "120000", "VS123", "Azul");
    EXPECT_EQ(SheetOpenings(), 1);
    EXPECT_EQ(plate, "0000BBB");
}

TEST_F(BreakdownSheet, PartyBlockComesFromTheDocumentOrTheClientFile) {
    // The client on file differs from the document in street and tax number, so the values in the
    // boxes show which of the two they came from.
    Client("Talleres Ruiz", "Mayor 3", "", "Seguros Sur", "5");
    FrmUniversal& doc = Editor();
    doc.Nombre = "Talleres Ruiz";
    doc.Calle = "Calle del documento";
    doc.DNI = "DOC1";
    doc.NSerie = "1234ABC";
    doc.Aseguradora = "Mutua";
    doc.FactAseguradora = "1";
    doc.Estado = "En taller";
    // Left empty to see the sheet propose the logged-in user.
    doc.Tecnico.clear();
    doc.FEntrega = "10/03/2026";
    struct Case {
        const char* party;
        const char* street;     // expected in txtCalle
        const char* nif;
        const char* billTo;     // cmbFacturarA text
        const char* codeAfter;  // editor's client code box afterwards
    };
    // The first case matches the document's own name letter for letter and keeps the document's
    // address. In capitals it is no longer the document's party, so the client file is searched,
    // without regard to case, and gives Mayor 3 and B1. A name not found empties the block and the
    // editor's client code, while the bill-to falls back to "él mismo".
    const Case cases[] = {
        {"Talleres Ruiz", "Calle del documento", "DOC1", "Seguros Sur", "77"},  // the document's own party
        {"TALLERES RUIZ", "Mayor 3", "B1", "Seguros Sur", "77"},                // looked up, any case
        {"Nadie Conocido", "", "", "él mismo", ""},                           // not on file
        {"", "", "", "él mismo", ""},                                         // no party
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.party);
        doc.cmbClientes()->setEditText(c.party);
        // 77 is not the client's stored code, 5, so the check afterwards tells whether the box was
        // kept, cleared or overwritten.
        doc.Caja_Codigo_Cliente()->setText("77");
        QString name, street, nif, billTo, plate, insurer, state, tech, date;
        bool insurerInvoice = false, showFirst = false;
        Open([&](FrmAveria& s) {
            name = s.cmbClientes->currentText();
            street = s.txtCalle->text();
            nif = s.txtNif->text();
            billTo = s.cmbFacturarA->currentText();
            plate = s.txtNSerie->currentText();
            insurer = s.cmbAseguradora->currentText();
            insurerInvoice = s.chFactAseg->isChecked();
            state = s.cmbEstado->currentText();
            tech = s.cmbTecnico->currentText();
            date = s.txtFEntrega->text();
            showFirst = s.chMuestra->isChecked();
        });  // closed without accepting
        EXPECT_EQ(name, c.party);
        EXPECT_EQ(street, c.street);
        EXPECT_EQ(nif, c.nif);
        EXPECT_EQ(billTo, QString::fromUtf8(c.billTo));
        // Plate, insurer, state, technician and date belong to the document, so they must be the
        // same in all the cases, whatever the party.
        EXPECT_EQ(plate, "1234ABC");
        EXPECT_EQ(insurer, "Mutua");
        EXPECT_TRUE(insurerInvoice);
        EXPECT_EQ(state, "En taller");
        EXPECT_EQ(tech, "Ana");
        EXPECT_EQ(date, "10/03/2026");
        EXPECT_TRUE(showFirst);
        EXPECT_EQ(doc.Caja_Codigo_Cliente()->text(), c.codeAfter);
        EXPECT_EQ(doc.Tecnico, "Ana") << "an empty technician becomes the logged-in one";
        EXPECT_EQ(doc.Nombre, "Talleres Ruiz") << "closing hands nothing back";
    }
}

// The boxes the sheet fills show their texts from the first letter: the
// party brought from the client file, and the vehicle and its owner found
// when the clerk types a plate and leaves its box.
TEST_F(BreakdownSheet, FilledBoxesShowTheStartOfTheirTexts) {
    // Longer than its box. Setting a text leaves the cursor at its end, and the box would then
    // scroll to the last letters, so a cursor at 0 is what shows the beginning.
    const QString largo = "Transportes Hermanos Fernández de la Vega Sociedad Limitada";
    Client(largo, "Avenida de la Constitución 125, 3º izquierda, portal B");
    Vehicle(largo, "1234BCD");
    FrmUniversal& doc = Editor();
    doc.cmbClientes()->setEditText(largo);
    QStringList alFinal, tecleado;
    Open([&](FrmAveria& s) {
        // Makes the sheet's window the active one, so that the keys below find a focus widget to
        // go to.
        QApplication::setActiveWindow(s.Frame());
        for (QLineEdit* e : {s.cmbClientes->lineEdit(), s.txtCalle.data()})
            if (e->cursorPosition() != 0) alFinal << e->objectName() + ":" + e->text();
        s.txtNSerie->setFocus(Qt::OtherFocusReason);
        // The client has a single vehicle, so its plate is already proposed when the sheet opens.
        // It is cleared to be typed by hand.
        s.txtNSerie->setEditText(QString());
        QTest::keyClicks(QApplication::focusWidget(), "1234BCD");
        // Seven letters typed put the cursor at 7. Moving the cursor to the start is meant for the
        // boxes the sheet fills, not for the one being typed in.
        tecleado << QString::number(s.txtNSerie->lineEdit()->cursorPosition());
        // Tab leaves the plate box, which runs the vehicle lookup.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        for (QLineEdit* e : {s.txtModelo.data(), s.txtChasis.data(), s.txtTipo.data()})
            if (!e->text().isEmpty() && e->cursorPosition() != 0) alFinal << e->objectName() + ":" + e->text();
        tecleado << s.txtModelo->text();
    });
    EXPECT_TRUE(alFinal.isEmpty()) << alFinal.join(", ").toStdString();
    EXPECT_EQ(tecleado, QStringList({"7", "Ibiza"})) << "the plate typed keeps its cursor, and its vehicle is found";
}


// ------------------------------------------------------------------ acceptance

TEST_F(BreakdownSheet, AcceptanceHandsEveryValueBack) {
    Client("Aseguradora Sur", "Paz 1", "Compañía de Seguros");
    FrmUniversal& doc = Editor();
    // With no client in the box, acceptance has nothing to check against the client file, so no
    // question about a new client interrupts these cases.
    doc.cmbClientes()->setEditText("");
    doc.Estado = "Recibido";
    struct Case {
        const char* billTo;
        bool insurerInvoice;
        const char* insurer;
        const char* state;
        const char* wantBillTo;
        bool stateChanged;
    };
    // "él mismo" goes back as an empty bill-to. With the insurer's invoice ticked the insurer
    // takes its place, even an empty one, so the last case loses "Otro Cliente". The mail flag
    // compares with the state left by the case before: Recibido to Terminado sets it, Terminado
    // again clears it, and emptying the state sets it once more. The order of the rows therefore
    // matters.
    const Case cases[] = {
        {"él mismo", false, "Aseguradora Sur", "Recibido", "", false},
        {"Otro Cliente", false, "", "Terminado", "Otro Cliente", true},
        {"Otro Cliente", true, "Aseguradora Sur", "Terminado", "Aseguradora Sur", false},
        {"Otro Cliente", true, "", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wantBillTo);
        Open([&c](FrmAveria& s) {
            s.cmbFacturarA->setEditText(QString::fromUtf8(c.billTo));
            s.chFactAseg->setChecked(c.insurerInvoice);
            s.cmbAseguradora->setEditText(c.insurer);
            // The list has no blank entry, so the empty state gives -1 and leaves nothing
            // selected; it goes back as an empty text.
            s.cmbEstado->setCurrentIndex(s.cmbEstado->findText(c.state));
            s.txtNSerie->setEditText("9999ZZZ");
            s.txtMarca->setEditText("Ford");
            s.txtModelo->setText("Focus");
            s.txtTipo->setText("150000");
            s.txtMotor->setText("1.8");
            s.txtChasis->setText("CH9");
            s.txtColor->setText("Verde");
            s.txtDescripcion->setPlainText("Ruido\nal frenar");
            s.txtReparacion->setPlainText("Pastillas");
            s.txtPoliza->setText("P-1");
            s.txtRefSiniestro->setText("S-2");
            s.cmbTecnico->setEditText("Luis");
            s.txtFEntrega->setText("01/04/2026");
            s.Acepta_Datos();
        });
        EXPECT_EQ(doc.FacturarA, c.wantBillTo);
        EXPECT_EQ(doc.FactAseguradora, c.insurerInvoice ? "1" : "0");
        EXPECT_EQ(doc.Aseguradora, c.insurer);
        EXPECT_EQ(doc.Estado, c.state);
        EXPECT_EQ(frmAveria().boRevisa_Mail, c.stateChanged);
        EXPECT_EQ(doc.NSerie, "9999ZZZ");
        EXPECT_EQ(doc.marca, "Ford");
        EXPECT_EQ(doc.Modelo, "Focus");
        EXPECT_EQ(doc.Tipo, "150000");
        EXPECT_EQ(doc.Motor, "1.8");
        EXPECT_EQ(doc.Chasis, "CH9");
        EXPECT_EQ(doc.Color, "Verde");
        EXPECT_EQ(doc.Descripcion, "Ruido\nal frenar");
        EXPECT_EQ(doc.Reparacion, "Pastillas");
        EXPECT_EQ(doc.Poliza, "P-1");
        EXPECT_EQ(doc.RefSiniestro, "S-2");
        EXPECT_EQ(doc.Tecnico, "Luis");
        EXPECT_EQ(doc.FEntrega, "01/04/2026");
        EXPECT_EQ(doc.Nombre, "") << "an empty client box skips the check";
        EXPECT_FALSE(frmAveria().IsLoaded());
    }
    // Closing without accepting keeps the last acceptance's flag.
    Open([](FrmAveria& s) { s.cmbEstado->setCurrentIndex(0); });
    EXPECT_TRUE(frmAveria().boRevisa_Mail);
    EXPECT_EQ(doc.Estado, "");
}

TEST_F(BreakdownSheet, AcceptanceRegistersAClientNotOnFile) {
    // The highest code in use is 9, written as 0009, so the first client registered here must get
    // 10.
    Client("Pepe O'Hara", "Sol 1", "", "", "7");
    Client("Ruiz", QVariant(), "", "", "0009");
    FrmUniversal& doc = Editor();
    struct Case {
        const char* name;
        const char* street;
        const char* profile;   // "" allows everything
        int answer;            // 0: no question expected
        long long rowsAfter;   // rows of that name afterwards
        const char* newCode;   // code of the row added
    };
    // The question comes only when no stored client has both this name and this street, and the
    // street is compared letter for letter: "SOL 1" is not "Sol 1". The codes build on each other,
    // 9 + 1 written as 010 and then 011, so the rows must stay in this order.
    const Case cases[] = {
        {"Pepe O'Hara", "Sol 1", "", 0, 1, ""},                 // same name and street: nothing asked
        {"Ruiz", "Otra 5", "", 0, 1, ""},                       // stored street Null never differs
        {"Pepe O'Hara", "SOL 1", "", ui::vbNo, 1, ""},          // other street: asked, No adds nothing
        {"Pepe O'Hara", "SOL 1", "", ui::vbYes, 2, "010"},      // Yes adds a second one: next code, in the code mask
        {"Nuevo Cliente", "Luna 2", "11111011111", 0, 0, ""},   // not allowed: no question, no row
        {"Nuevo Cliente", "Luna 2", "", ui::vbYes, 1, "011"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.street);
        Basico::Perfil_Actual = c.profile;
        ui::Dialogs::ClearShown();
        // An answer is queued only where a question is expected. ScriptConsumed below then fails
        // if the question never came.
        if (c.answer) ui::Dialogs::QueueAnswer(c.answer);
        // The editor's box is emptied before the sheet opens, and the name is typed in the sheet
        // itself, so the opening lookup plays no part.
        doc.cmbClientes()->setEditText("");
        Open([&c](FrmAveria& s) {
            s.cmbClientes->setEditText(c.name);
            s.txtCalle->setText(c.street);
            s.txtPostal->setText("");
            s.txtNif->setText("N-1");
            s.Acepta_Datos();
        });
        int asked = 0;
        // Counted by its text, so other messages shown during the acceptance do not matter.
        for (const ui::ShownMessage& m : ui::Dialogs::Shown())
            if (m.prompt == QString::fromUtf8("El cliente introducido no existe, ¿desea darlo de alta?")) ++asked;
        EXPECT_EQ(asked, c.answer ? 1 : 0);
        EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
        EXPECT_EQ(VentasScalar("SELECT COUNT(*) FROM Clientes WHERE Nombre = ?", {c.name}).toLongLong(), c.rowsAfter);
        // An empty string means that the case adds no row, so there is nothing to look up by code.
        if (*c.newCode) {
            EXPECT_EQ(VentasScalar("SELECT Dni FROM Clientes WHERE Codigo = ?", {c.newCode}).toString(), "N-1");
            EXPECT_TRUE(VentasScalar("SELECT CPostal FROM Clientes WHERE Codigo = ?", {c.newCode}).isNull())
                << "an empty box is stored as Null";
        }
        // Every value goes back whatever the answer.
        EXPECT_EQ(doc.Nombre, c.name);
        EXPECT_EQ(PartyText(), c.name);
        EXPECT_EQ(doc.Calle, c.street);
    }
}

// A code typed by hand past the counter takes no part in the numbering.
TEST_F(BreakdownSheet, AClientRegisteredHereIsNumberedPastTheOthersNotPastAHugeCode) {
    Client("Pepe", "Sol 1", "", "", "7");
    // Read as a number this code is enormous. Counting on from it would give no usable code, so
    // the next one has to follow 7.
    Client("Raro", "Luna 1", "", "", "1e308");
    FrmUniversal& doc = Editor();
    int n = 0;
    // The second round shows that the client just registered as 008 does count: the next one is
    // 009.
    for (const char* siguiente : {"008", "009"}) {
        SCOPED_TRACE(siguiente);
        const QString nombre = QString("Nuevo %1").arg(++n);
        ui::Dialogs::QueueAnswer(ui::vbYes);
        doc.cmbClientes()->setEditText("");
        Open([&](FrmAveria& s) {
            s.cmbClientes->setEditText(nombre);
            s.txtCalle->setText("Mar 2");
            s.Acepta_Datos();
        });
        EXPECT_EQ(VentasScalar("SELECT Codigo FROM Clientes WHERE Nombre = ?", {nombre}).toString(), siguiente);
    }
}

// ------------------------------------------------------------------ vehicles

TEST_F(BreakdownSheet, PlateLookupFillsTheVehicleAndHandsTheOwnerOnlyAtAcceptance) {
    Client("Marta Gil", "Sol 1", "", "", "12");
    // Kilometres and engine are Null on purpose, and the owner's code is stored with the vehicle,
    // since acceptance must hand it to the editor.
    Vehicle("Marta Gil", "1111AAA", QVariant(), QVariant(), "12");
    Client("Cliente Viejo", QVariant());
    Vehicle(QVariant(), "2222BBB");
    // The same plate under two owners: the lookup cannot tell which is meant.
    Vehicle("A", "3333CCC");
    Vehicle("B", "3333CCC");
    FrmUniversal& doc = Editor();
    doc.cmbClientes()->setEditText("Cliente Viejo");
    doc.Caja_Codigo_Cliente()->setText("99");
    struct Case {
        const char* plate;
        const char* start;  // the sheet's client box before the lookup
        const char* kms;    // after the lookup (the box held "5")
        const char* motor;  // the box held "OLD"
        const char* client; // the sheet's client box afterwards
        const char* nif;
        bool accept;
        const char* party;  // editor's party afterwards
        const char* code;
    };
    // "5" and "OLD" are in the boxes before each lookup, so the results show what was touched. One
    // match fills the boxes, two matches leave them as they were, and no match empties them. The
    // owner only reaches the editor's party and code on acceptance.
    const Case cases[] = {
        // Null kms keeps the box, a Null engine empties it; the owner fills the empty client box.
        {"1111AAA", "", "5", "", "Marta Gil", "B1", true, "Marta Gil", "12"},
        {"1111AAA", "", "5", "", "Marta Gil", "B1", false, "Cliente Viejo", "99"},  // Escape: the party stays
        // A vehicle without owner never blanks the party.
        {"2222BBB", "Cliente Viejo", "1000", "TDI", "Cliente Viejo", "", true, "Cliente Viejo", "99"},
        {"3333CCC", "Cliente Viejo", "5", "OLD", "Cliente Viejo", "", true, "Cliente Viejo", "99"},  // stored twice
        {"0000XXX", "Cliente Viejo", "", "", "Cliente Viejo", "", true, "Cliente Viejo", "99"},      // not stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plate) + (c.accept ? " accepted" : " closed"));
        // An accepted case changes the document, so party, tax number and plate are put back
        // before each round.
        doc.cmbClientes()->setEditText("Cliente Viejo");
        doc.Nombre = "Cliente Viejo";
        doc.DNI.clear();
        doc.NSerie.clear();
        QString kms, motor, client, nif, plate;
        Open([&](FrmAveria& s) {
            s.cmbClientes->setEditText(c.start);
            s.txtTipo->setText("5");
            s.txtMotor->setText("OLD");
            // The remembered plate is emptied so that the one typed next counts as a change.
            s.Matricula_Anterior = "";
            s.txtNSerie->setEditText(c.plate);
            // Called directly instead of moving the focus, so the lookup runs whether or not the
            // window is active.
            s.NSerie_LostFocus();
            kms = s.txtTipo->text();
            motor = s.txtMotor->text();
            client = s.cmbClientes->currentText();
            nif = s.txtNif->text();
            plate = s.txtNSerie->currentText();
            EXPECT_EQ(PartyText(), "Cliente Viejo") << "nothing reaches the document while the sheet is open";
            if (c.accept) s.Acepta_Datos();
        });
        EXPECT_EQ(plate, c.plate);
        EXPECT_EQ(kms, c.kms);
        EXPECT_EQ(motor, c.motor);
        EXPECT_EQ(client, c.client);
        EXPECT_EQ(nif, c.nif);
        EXPECT_EQ(PartyText(), c.party);
        EXPECT_EQ(doc.Caja_Codigo_Cliente()->text(), c.code);
        // The first case leaves code 12 in the editor's box; the others expect to start from 99.
        doc.Caja_Codigo_Cliente()->setText("99");
    }
}

TEST_F(BreakdownSheet, ClientsOneVehicleIsProposedAndSeveralOpenThePicker) {
    Client("Uno", "Sol 1");
    Client("Dos", "Sol 2");
    Vehicle("Uno", "1111AAA");
    Vehicle("Dos", "2222BBB", "500");
    Vehicle("Dos", "3333CCC", "700");
    // The document has no plate yet, which is what allows a vehicle of the client to be proposed.
    FrmUniversal& doc = Editor();

    doc.cmbClientes()->setEditText("Uno");
    QString plate, colour, make;
    Open([&](FrmAveria& s) {
        plate = s.txtNSerie->currentText();
        colour = s.txtColor->text();
        make = s.txtMarca->currentText();
    });
    EXPECT_EQ(plate, "1111AAA");
    EXPECT_EQ(colour, "Rojo");
    EXPECT_EQ(make, "Seat");

    // Two vehicles: the picker lists them; the chosen one fills six boxes, not the colour.
    doc.cmbClientes()->setEditText("Dos");
    QStringList listed;
    // Queued ahead of the script for the sheet, because the picker comes up while the sheet is
    // still being filled, before it is shown.
    ui::Dialogs::QueueModal([&listed](ui::Form& f) {
        auto& loc = static_cast<FrmLocAparatos&>(f);
        // Row 0 holds the headings and column 2 the plate. The row is found by its plate and the
        // list is sorted before comparing, so the order of the picker does not matter.
        for (int r = 1; r < loc.Grid->Rows(); ++r) listed << loc.Grid->TextMatrix(r, 2);
        for (int r = 1; r < loc.Grid->Rows(); ++r)
            if (loc.Grid->TextMatrix(r, 2) == "3333CCC") loc.Grid->SetRow(r);
        loc.cmdOK->click();
    });
    QString kms;
    Open([&](FrmAveria& s) {
        plate = s.txtNSerie->currentText();
        kms = s.txtTipo->text();
        colour = s.txtColor->text();
    });
    listed.sort();
    EXPECT_EQ(listed, QStringList({"2222BBB", "3333CCC"}));
    EXPECT_EQ(plate, "3333CCC");
    EXPECT_EQ(kms, "700");
    // With one vehicle the colour was filled in; after a pick it stays empty.
    EXPECT_EQ(colour, "");

    // A document with a plate is left as the opener filled it.
    doc.NSerie = "7777GGG";
    Open([&](FrmAveria& s) { plate = s.txtNSerie->currentText(); kms = s.txtTipo->text(); });
    EXPECT_EQ(plate, "7777GGG");
}

// ------------------------------------------------------------------ lists and events

TEST_F(BreakdownSheet, ListsCaptionsAndBillToCombo) {
    // Insurers are told by their client type, in more than one spelling: "Aseguradora" and
    // "compañía segur." both count, while "Particular" and an empty type do not.
    Client("Zeta Seguros", "Sol 1", "Aseguradora");
    Client("Mutua", "Sol 2", "compañía segur.");
    Client("Taller", "Sol 3", "Particular", "Zeta Seguros");
    Client("Sin Tipo", "Sol 4");
    Vehicle("X", "1111AAA");
    Vehicle("Y", "1111AAA");
    FrmUniversal& doc = Editor();
    // A list as the user finds it: the long ones are read at the first key
    // in their box.
    const auto items = [](QComboBox* c) {
        // Shift types nothing but is still a key press, so it makes the box read its list without
        // changing its text.
        QTest::keyClick(c, Qt::Key_Shift);
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    };
    doc.cmbClientes()->setEditText("Taller");
    Open([&](FrmAveria& s) {
        EXPECT_EQ(items(s.cmbAseguradora), QStringList({"Mutua", "Zeta Seguros"}));
        EXPECT_EQ(items(s.cmbClientes), QStringList({"Mutua", "Sin Tipo", "Taller", "Zeta Seguros"}));
        EXPECT_EQ(items(s.txtMarca), QStringList({"Ford", "Seat"})) << "empty makes left out";
        EXPECT_EQ(items(s.txtNSerie), QStringList({"1111AAA", "1111AAA"})) << "a plate stored twice stays";
        // The states keep the order in which they were stored, unlike the sorted clients, insurers
        // and makes.
        EXPECT_EQ(items(s.cmbEstado), QStringList({"Recibido", "En taller", "Terminado"}));
        EXPECT_EQ(items(s.cmbTecnico), QStringList({"Ana", "Luis"}));
        EXPECT_EQ(s.lblNif->text(), "NIF/CIF:");
        EXPECT_FALSE(s.cmbFacturarA->isHidden());
        // Only the client himself and the one stored as his FacturarA are offered, not the whole
        // client file, and the stored one comes already chosen.
        EXPECT_EQ(items(s.cmbFacturarA), QStringList({QString::fromUtf8("él mismo"), "Zeta Seguros"}));
        EXPECT_EQ(s.cmbFacturarA->currentText(), "Zeta Seguros");
        EXPECT_FALSE(s.pctFrame[0]->isHidden());
        EXPECT_TRUE(s.pctFrame[1]->isHidden());
        EXPECT_EQ(s.Widget()->findChild<QCheckBox*>("chMuestra")->text(),
                  "Mostrar este formulario al iniciar un documento de este tipo");
    });
    // With México on its second line, ConfIni.ini changes the caption of the tax number. The
    // bill-to box is hidden here but still holds "él mismo", which acceptance hands back as an
    // empty bill-to.
    ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", QString::fromUtf8("México")}));
    doc.cmbClientes()->setEditText("Sin Tipo");
    Open([&](FrmAveria& s) {
        EXPECT_EQ(s.lblNif->text(), "DNI/RFC:");
        EXPECT_TRUE(s.cmbFacturarA->isHidden());
        EXPECT_EQ(s.cmbFacturarA->currentText(), QString::fromUtf8("él mismo"));
    });
}

TEST_F(BreakdownSheet, LeavingBoxesLooksUpAndEnterFollowsThePath) {
    Client("Marta Gil", "Sol 1");
    // Client() gives each row the same town, so this one is moved to 28001 Madrid for the postal
    // code check further down.
    Ventas("UPDATE Clientes SET CPostal = '28001', Población = 'Madrid', Provincia = 'Madrid' WHERE Nombre = 'Marta Gil'");
    FrmUniversal& doc = Editor();
    doc.cmbClientes()->setEditText("Documento");
    doc.Nombre = "Documento";
    doc.Calle = "Calle Doc";
    Open([&](FrmAveria& s) {
        // Leaving the client box unchanged, or with the document's own party, changes nothing.
        s.Cliente_Anterior = "Documento";
        s.Cliente_LostFocus();
        EXPECT_EQ(s.txtCalle->text(), "Calle Doc");
        // Now the remembered name differs, but the box still holds the document's own party, so
        // the document's street is used and no lookup in the client file blanks it.
        s.Cliente_Anterior = "x";
        s.Cliente_LostFocus();
        EXPECT_EQ(s.txtCalle->text(), "Calle Doc");
        // A known client in other letters fills in and keeps the typed letters; an unknown one empties.
        s.cmbClientes->setEditText("MARTA GIL");
        s.Cliente_LostFocus();
        EXPECT_EQ(s.txtCalle->text(), "Sol 1");
        EXPECT_EQ(s.txtNif->text(), "B1");
        EXPECT_EQ(s.cmbClientes->currentText(), "MARTA GIL");
        s.cmbClientes->setEditText("Nadie");
        s.Cliente_LostFocus();
        EXPECT_EQ(s.txtCalle->text(), "");
        EXPECT_EQ(s.txtEMail->text(), "");
        // A stored postal code fills an empty town and keeps a typed province.
        s.txtPostal->setText("28001");
        s.txtProvincia->setText("Mía");
        // Each box is decided on its own: the empty town is filled from the postal code, while the
        // province already has a text and keeps it.
        s.Postal_LostFocus();
        EXPECT_EQ(s.txtPoblacion->text(), "Madrid");
        EXPECT_EQ(s.txtProvincia->text(), QString::fromUtf8("Mía"));
        // On an invoice with the insurer ticked the plate is not looked up.
        s.chFactAseg->setChecked(true);
        s.txtTipo->setText("5");
        s.txtNSerie->setEditText("0000XXX");
        doc.Nombre_Form = "Fact";
        s.NSerie_LostFocus();
        EXPECT_EQ(s.txtTipo->text(), "5");
        // The tick is still there, but a repair order does look the plate up. It is not stored, so
        // the kilometres are emptied.
        doc.Nombre_Form = "Reps";
        s.NSerie_LostFocus();
        EXPECT_EQ(s.txtTipo->text(), "");

        // Enter: plate -> make; the repair takes lines and keeps the focus,
        // on either page.
        s.Widget()->window()->show();
        QWidget* focus = nullptr;
        s.Caja_Enter(s.txtNSerie);
        focus = s.Widget()->window()->focusWidget();
        // An editable combo may hand the focus on to its line edit, so either widget counts as the
        // make box.
        EXPECT_TRUE(focus == s.txtMarca || focus == s.txtMarca->lineEdit());
        s.Pestana_Click(1);
        EXPECT_TRUE(s.pctFrame[0]->isHidden());
        s.txtReparacion->setFocus();
        // Enter belongs to the text in a box of several lines, so here it must not move on along
        // the path.
        s.Caja_Enter(s.txtReparacion);
        EXPECT_EQ(s.Widget()->window()->focusWidget(), s.txtReparacion);
        s.Pestana_Click(0);
        s.Caja_Enter(s.txtReparacion);
        EXPECT_EQ(s.Widget()->window()->focusWidget(), s.txtReparacion);

        // Clearing keeps the engine, the date, the client and the insurer.
        s.txtMotor->setText("TDI");
        s.txtFEntrega->setText("01/01/2027");
        s.txtDescripcion->setPlainText("x");
        s.cmbEstado->setCurrentIndex(1);
        s.cmbTecnico->setEditText("Luis");
        s.Limpia_Datos();
        EXPECT_EQ(s.txtNSerie->currentText(), "");
        EXPECT_EQ(s.txtDescripcion->toPlainText(), "");
        EXPECT_EQ(s.txtMotor->text(), "TDI");
        EXPECT_EQ(s.txtFEntrega->text(), "01/01/2027");
        // The technician goes back to the logged-in user and not to blank, the same default as at
        // opening.
        EXPECT_EQ(s.cmbTecnico->currentText(), "Ana");
        EXPECT_EQ(s.cmbEstado->currentText(), "");
        // Ticked further up for the invoice check; clearing the vehicle and the repair leaves it
        // alone.
        EXPECT_TRUE(s.chFactAseg->isChecked());
    });
}

TEST_F(BreakdownSheet, KeysAcceptAndClose) {
    FrmUniversal& doc = Editor();
    doc.cmbClientes()->setEditText("");
    const auto key = [](QWidget* w, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    };
    struct Case { int key; bool accepted; };
    // The keys are sent to an ordinary box, the model, so the sheet itself has to catch them from
    // there. "Antes" in the document shows whether the new text was handed back.
    for (const Case c : {Case{Qt::Key_Escape, false}, Case{Qt::Key_F2, true}}) {
        doc.Modelo = "Antes";
        Open([&](FrmAveria& s) {
            s.txtModelo->setText("Despues");
            key(s.txtModelo, c.key);
            EXPECT_FALSE(s.IsLoaded());
        });
        EXPECT_EQ(doc.Modelo, c.accepted ? "Despues" : "Antes");
    }
    // Enter typed in the plate moves to the make and presses no button.
    Open([&](FrmAveria& s) {
        QWidget* win = s.Widget()->window();
        win->show();
        win->activateWindow();
        s.txtNSerie->setFocus();
        QApplication::processEvents();
        s.txtNSerie->setEditText("1234ABC");
        // A text that an accidentally pressed button could clear. Finding it whole, with the sheet
        // still loaded, shows that Enter only moved the focus.
        s.txtDescripcion->setPlainText("Sigue");
        key(s.txtNSerie->lineEdit(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(s.IsLoaded());
        EXPECT_EQ(s.txtNSerie->currentText(), "1234ABC");
        EXPECT_EQ(s.txtDescripcion->toPlainText(), "Sigue") << "no button was pressed";
        QWidget* f = QApplication::focusWidget();
        EXPECT_TRUE(f == s.txtMarca || f == s.txtMarca->lineEdit());
    });
    // The script above ended without accepting, so the model from the F2 case is still there.
    EXPECT_EQ(doc.Modelo, "Despues");
    // Enter in the technician accepts.
    Open([&](FrmAveria& s) {
        s.txtModelo->setText("Tecnico");
        // The technician is where the keyboard path ends, so Enter there accepts instead of moving
        // on.
        s.Caja_Enter(s.cmbTecnico);
    });
    EXPECT_EQ(doc.Modelo, "Tecnico");
    // Command7 hands nothing back.
    Open([&](FrmAveria& s) {
        s.txtModelo->setText("Nada");
        s.Command7->click();
    });
    EXPECT_EQ(doc.Modelo, "Tecnico");
}

TEST_F(BreakdownSheet, FocusEventsRunTheLookupsButF2TakesTheBoxesAsTheyAre) {
    Client("Marta Gil", "Sol 1");
    FrmUniversal& doc = Editor();
    doc.cmbClientes()->setEditText("");
    const auto key = [](QWidget* w, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    };
    // Both rounds type a known client in small letters and a street that is not his. Leaving the
    // box must replace the street with the stored one; F2 from inside the box must take the street
    // as typed.
    for (const bool viaF2 : {false, true}) {
        SCOPED_TRACE(viaF2 ? "F2 in the client box" : "leaving the client box");
        QString street;
        Open([&](FrmAveria& s) {
            QWidget* win = s.Widget()->window();
            win->show();
            win->activateWindow();
            s.cmbClientes->setFocus();
            QApplication::processEvents();
            s.cmbClientes->setEditText("marta gil");
            s.txtCalle->setText("Escrita");
            if (viaF2) {
                // The key goes to the widget that really has the focus, usually the line edit
                // inside the combo, or to the combo itself when nothing has it. Accepting closes
                // the sheet, and the focus lost on the way must not start the lookup after all.
                key(QApplication::focusWidget() ? QApplication::focusWidget() : s.cmbClientes.data(), Qt::Key_F2);
                return;
            }
            // Moving to the tax number leaves the client box, and the lookup writes over
            // "Escrita".
            s.txtNif->setFocus();
            QApplication::processEvents();
            street = s.txtCalle->text();
            s.Acepta_Datos();
        });
        if (viaF2) {
            EXPECT_EQ(doc.Calle, "Escrita") << "the client lookup does not run first";
        } else {
            EXPECT_EQ(street, "Sol 1");
            EXPECT_EQ(doc.Calle, "Sol 1");
        }
        // The lookup ignores case, but the name goes back as it was typed and not as it is stored.
        EXPECT_EQ(doc.Nombre, "marta gil");
    }
}

TEST_F(BreakdownSheet, PurchaseDocumentLooksTheSupplierUpAndTheDatePictureAlwaysWritesADate) {
    // Stored only as a supplier and not as a client, so the data found must come from Proveedores.
    Ventas("INSERT INTO Proveedores (Proveedor, Cif, Calle, Tfno1) VALUES ('Recambios Sur', 'A9', 'Puerto 2', '955')");
    FrmUniversal& doc = Editor("Compras");
    // In capitals, to check that suppliers too are found whatever the case.
    doc.cmbClientes()->setEditText("RECAMBIOS SUR");
    QString nif, street, phone, billTo, date;
    Open([&](FrmAveria& s) {
        nif = s.txtNif->text();
        street = s.txtCalle->text();
        phone = s.txtTfno->text();
        billTo = s.cmbFacturarA->currentText();
        // The box holds no date to start from, so the current day is written in its place.
        s.txtFEntrega->setText("no es fecha");
        s.Inserta_Fecha();
        date = s.txtFEntrega->text();
    });
    EXPECT_EQ(nif, "A9");
    EXPECT_EQ(street, "Puerto 2");
    EXPECT_EQ(phone, "955");
    EXPECT_EQ(billTo, QString::fromUtf8("él mismo"));
    EXPECT_EQ(date, QDate::currentDate().toString("dd/MM/yyyy"));
}

// ------------------------------------------------------------------ show-first list

TEST_F(BreakdownSheet, AcceptanceRecordsTheShowFirstChoice) {
    struct Case {
        const char* before;   // nullptr: no file
        const char* kind;
        bool ticked;
        const char* after;
    };
    // The kind is compared without spaces or case, so " reps " goes with "Reps". Rewriting drops
    // blank lines, and taking out the last kind leaves a single line end. The file stays even when
    // it lists nothing, because a missing one would mean repair orders again. Where an existing
    // file already agrees with the tick it is not rewritten, so its blank lines survive; a missing
    // file is written either way.
    const Case cases[] = {
        {nullptr, "Reps", false, ""},   // the file now exists: repair orders no longer listed
        {nullptr, "Reps", true, "Reps\r\n"},
        {"Reps\r\n\r\n  \r\n", "Fact", true, "Reps\r\nFact\r\n"},
        {"Reps\r\nFact\r\n reps \r\nOtro\r\n", "Reps", false, "Fact\r\nOtro\r\n"},
        {"Reps\r\n", "Reps", false, "\r\n"},
        {"Reps\r\n\r\n", "Reps", true, "Reps\r\n\r\n"},   // agrees: untouched
        {"", "Alb", false, ""},                           // agrees: untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before ? c.before : "<none>") + " " + c.kind);
        QFile::remove(PathOf("Averia.ini"));
        frmUniversal().Nombre_Form = c.kind;
        if (c.before) {
            // Opened without text mode, so the line ends reach the disk just as the case gives
            // them.
            QFile f(PathOf("Averia.ini"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.before);
        }
        FrmAveria& s = frmAveria();
        // Asking for the widget makes the form and its check box available without showing the
        // sheet, so the list can be tested by itself.
        s.Widget();
        s.chMuestra->setChecked(c.ticked);
        s.Graba_Averia_Primero();
        s.Close();
        EXPECT_EQ(Ini(PathOf("Averia.ini")), c.after);
        // The editor must read from the new file the same choice that was ticked.
        EXPECT_EQ(frmUniversal().Muestra_Datos_Averia_Primero(), c.ticked);
    }
    // Without the file only "Reps", exactly; an unreadable file lists nothing and is kept.
    QFile::remove(PathOf("Averia.ini"));
    // With no file the kind must be "Reps" to the letter, although entries in a file match in any
    // case.
    frmUniversal().Nombre_Form = "reps";
    EXPECT_FALSE(frmUniversal().Muestra_Datos_Averia_Primero());
    // A folder of the same name is there but cannot be read as a file.
    ASSERT_TRUE(QDir(Folder()).mkdir("Averia.ini"));
    frmUniversal().Nombre_Form = "Reps";
    EXPECT_FALSE(frmUniversal().Muestra_Datos_Averia_Primero());
    frmAveria().Widget();
    frmAveria().chMuestra->setChecked(true);
    // The tick differs from what the unreadable list gives, so a write would be due, but what is
    // there must be left in place.
    frmAveria().Graba_Averia_Primero();
    frmAveria().Close();
    EXPECT_TRUE(QFileInfo(PathOf("Averia.ini")).isDir());
}

// ------------------------------------------------------------------ size and look

TEST_F(BreakdownSheet, OpensQuicklyWithABigClientAndVehicleFile) {
    {
        db::Database v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        // One transaction for all the rows; otherwise each insert would be committed by itself and
        // the preparation would take far longer.
        ASSERT_TRUE(v.BeginTrans());
        // Numbers are padded to five digits so the names sort in numeric order. One client in a
        // hundred is an insurer: 20000 / 100 = 200, the count checked below.
        for (int i = 0; i < 20000; ++i)
            v.Execute("INSERT INTO Clientes (Codigo, Nombre, TCliente) VALUES (?, ?, ?)",
                      {QString::number(i + 1), QStringLiteral("Cliente %1").arg(i, 5, 10, QLatin1Char('0')),
                       i % 100 == 0 ? "Aseguradora" : "Particular"});
        ASSERT_TRUE(v.CommitTrans());
        v.Close();
        db::Database a = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
        ASSERT_TRUE(a.BeginTrans());
        // The owners start again after 20000 vehicles, so clients 0 to 9999 have two and 10000 to
        // 19999 have one. Cliente 15000 owns only 15000ABC, and that plate is proposed without a
        // picker.
        for (int i = 0; i < 30000; ++i)
            a.Execute("INSERT INTO Aparatos (Cliente, NSerie, Marca) VALUES (?, ?, 'Seat')",
                      {QStringLiteral("Cliente %1").arg(i % 20000, 5, 10, QLatin1Char('0')),
                       QStringLiteral("%1ABC").arg(i, 5, 10, QLatin1Char('0'))});
        ASSERT_TRUE(a.CommitTrans());
        a.Close();
    }
    FrmUniversal& doc = Editor();
    doc.cmbClientes()->setEditText("Cliente 15000");   // one vehicle: proposed at opening
    int clients = 0, plates = 0, insurers = 0;
    QString plate;
    QElapsedTimer t;
    t.start();
    qint64 ms = 0;
    Open([&](FrmAveria& s) {
        // Taken before anything else in the script, so it covers the opening with its vehicle
        // lookup but not the reading of the long lists.
        ms = t.elapsed();
        plate = s.txtNSerie->currentText();
        EXPECT_EQ(s.cmbClientes->count(), 0) << "read when the box is first used";
        // A key in each box gives it its list, once.
        for (QComboBox* c : {s.cmbClientes.data(), s.txtNSerie.data(), s.cmbAseguradora.data()}) {
            QTest::keyClick(c, Qt::Key_Shift);
            QTest::keyClick(c, Qt::Key_Shift);
        }
        clients = s.cmbClientes->count();
        plates = s.txtNSerie->count();
        insurers = s.cmbAseguradora->count();
        EXPECT_EQ(s.txtNSerie->currentText(), plate) << "the box keeps its text";
    });
    EXPECT_EQ(clients, 20000);
    EXPECT_EQ(plates, 30000);
    EXPECT_EQ(insurers, 200);
    EXPECT_EQ(plate, "15000ABC");
    EXPECT_LT(ms, Budget(1000));
    RecordProperty("open_ms", QString::number(ms).toStdString());
    std::printf("breakdown sheet opened in %lld ms\n", static_cast<long long>(ms));
}

// On screen: the sheet in its own colour, and the box with the focus lit as
// every box of the program is (the sheet's colour does not reach its boxes).
TEST_F(BreakdownSheet, ItsColourAndTheBoxWithTheFocusShowOnScreen) {
    Editor();
    Open([](FrmAveria& s) {
        QWidget* win = s.Widget()->window();
        win->show();
        win->activateWindow();
        s.txtNSerie->setFocus();
        QApplication::processEvents();
        // The sheet is drawn into an image and single pixels are compared, so the check sees the
        // colours as painted and not only as set.
        const QImage shown = s.Widget()->grab().toImage();
        QLineEdit* edit = s.txtNSerie->lineEdit();
        // Four pixels in from the right edge at half height, clear of the short text and the
        // cursor on the left. The point is mapped to the sheet because the image has the sheet's
        // coordinates.
        const QPoint inBox = edit->mapTo(s.Widget(), QPoint(edit->width() - 4, edit->height() / 2));
        EXPECT_EQ(QColor(shown.pixel(inBox)), ui::VbColor(Basico::kColorResalte));
        // The same spot in a box without the focus must have the normal colour, which shows that
        // the sheet's own colour does not spread to its boxes.
        const QPoint inModel = s.txtModelo->mapTo(s.Widget(), QPoint(s.txtModelo->width() - 4, s.txtModelo->height() / 2));
        EXPECT_EQ(QColor(shown.pixel(inModel)), ui::VbColor(Basico::kColorNormal));
        // The bottom right corner holds no box, so it shows the colour of the sheet itself.
        EXPECT_EQ(QColor(shown.pixel(s.Widget()->width() - 2, s.Widget()->height() - 2)), ui::VbColor(0xFFC0C0));
    });
}

TEST_F(BreakdownSheet, Screenshot) {
    Client("Talleres Ruiz", "Mayor 3", "Particular", "Seguros Sur");
    FrmUniversal& doc = Editor();
    doc.cmbClientes()->setEditText("Talleres Ruiz");
    doc.NSerie = "1234ABC";
    doc.marca = "Seat";
    doc.Modelo = "Ibiza";
    doc.Tipo = "120000";
    doc.Motor = "1.9 TDI";
    doc.Chasis = "VSSZZZ6KZ1R000001";
    doc.Color = "Rojo";
    doc.Descripcion = "Ruido al frenar";
    doc.Reparacion = "Cambiar pastillas";
    doc.Estado = "En taller";
    doc.FEntrega = "10/03/2026";
    Open([](FrmAveria& s) {
        // The picture is saved only when the environment variable names a folder. In an ordinary
        // run the test just checks that the filled sheet can be drawn.
        const QString out = qEnvironmentVariable("GARVENDO_SHOT_DIR");
        if (!out.isEmpty()) s.Widget()->grab().save(out + "/frmAveria.png");
        EXPECT_FALSE(s.Widget()->grab().isNull());
    });
}

}  // namespace
