// The supplier record (save, checks, delete, lookups, keys) and the
// supplier locator (filters, order, delete, opening on the record).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/Basico_Perfil.h"
#include "data/Indices.h"
#include "data/Instalacion.h"
#include "documents/frmUniversal.h"
#include "parties/frmLocProveedores.h"
#include "parties/frmProvs.h"
#include "parties/frmSelImpProvs.h"
#include "shell/MDIPrinc.h"
#include "platform/print/Printer.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/sheet/Sheet.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "support/TestEnv.h"

namespace {

// Conf_Gral.ini with repeated supplier names allowed ("0") or not ("1").
void WriteSupplierSetting(const QString& folder, const QString& repite) {
    // The flag is the third item, after two numbers, and goes in as text. A failed save only ends
    // this helper, since ASSERT_TRUE returns from the function it stands in; the calling test goes
    // on with the failure recorded.
    files::ItemWriter w;
    w.Number(3);
    w.Number(1);
    w.Text(repite);
    ASSERT_TRUE(w.Save(folder + "/Conf_Gral.ini"));
}

}  // namespace

// Fixture for the record and the locator. SetUp builds the databases and settings in the test's
// folder; the tests then drive the forms through frmProvs() and frmLocProveedores(), which give
// the same form at each call. What one test leaves in a form, the profile or the hook would reach
// the next, so TearDown puts them back. Results are read from the table with Rows and from the
// dialogs with LastMessage, not from the forms alone.
class Proveedores : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        db::Database d = Ventas();
        // Adding a column that is already there would fail, so it is added only when missing. Add
        // and several queries name REq and need it in place.
        if (!d.FieldExists("Proveedores", "REq")) ASSERT_TRUE(d.Execute("ALTER TABLE Proveedores ADD COLUMN REq INT"));
        if (!d.TableExists("Clientes")) FAIL();
        d.Close();
        // The postal code table is made without rows. A town found by code in these tests
        // therefore has to come from somewhere else, such as the Clientes row the postal code test
        // inserts.
        db::Database cp = db::Database::Create(PathOf("CPostal.mdb"));
        ASSERT_TRUE(cp.Execute("Create Table CPostal(Codigo Char(15), Población VarChar(50), Provincia VarChar(50))"));
        cp.Close();
        // The second line is the country. The test for Mexico rewrites this file before it opens
        // the card.
        ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "España"}));
        // Repeated names are refused unless a test writes "0" itself.
        WriteSupplierSetting(Folder(), "1");
        asistente_ = 0;
        // The hook counts the calls instead of opening an assistant. It holds a pointer to this
        // fixture, which is gone after the test, so TearDown has to take it away.
        frmProvs().AsistenteRecargo = [this](int) { ++asistente_; };
        // With an empty profile the tests can save and delete; those about rights set a profile
        // string of their own.
        Basico::Perfil_Actual.clear();
    }
    // The forms are closed and the hook removed before the base class clears up, while the
    // databases and the fixture that they may still use exist.
    void TearDown() override {
        frmProvs().Close();
        frmLocProveedores().Close();
        frmProvs().AsistenteRecargo = nullptr;
        Basico::Perfil_Actual.clear();
        TestEnv::TearDown();
    }

    db::Database Ventas() { return db::Database::Open(PathOf("Ventas.mdb")); }
    // Values are bound to the question marks in order, so a name such as Pinturas O'Neill needs no
    // doubled quote. On failure the statement and the engine's description are printed.
    void Run(const QString& sql, const QVariantList& params = {}) {
        db::Database d = Ventas();
        ASSERT_TRUE(d.Execute(sql, params)) << sql.toStdString() << " " << db::Err::Description().toStdString();
        d.Close();
    }
    // Empty texts are stored as Null, not as empty strings, and Rows shows them as <null>. The
    // surcharge is 0 unless given; passing QVariant() stores Null there too.
    void Add(const QString& nombre, const QString& cif = QString(), const QString& poblacion = QString(),
             const QString& tfno = QString(), const QString& email = QString(), const QVariant& req = 0) {
        Run("INSERT INTO Proveedores (Proveedor, Cif, Población, Tfno1, EMail, REq) VALUES (?, ?, ?, ?, ?, ?)",
            {nombre, cif.isEmpty() ? QVariant() : cif, poblacion.isEmpty() ? QVariant() : poblacion,
             tfno.isEmpty() ? QVariant() : tfno, email.isEmpty() ? QVariant() : email, req});
    }
    // Gives one string per record, the fields joined by a bar, for example "Otro|<null>". Null is
    // spelled out so that it differs from an empty text. A query that does not open gives an empty
    // list, the same as one without records.
    QStringList Rows(const QString& sql) {
        QStringList out;
        db::Database d = Ventas();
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
    // The text of the latest dialog, or empty when none was shown. The list keeps growing until
    // ClearShown, so a test that expects no message must clear it first.
    QString LastMessage() { return ui::Dialogs::Shown().isEmpty() ? QString() : ui::Dialogs::Shown().back().prompt; }
    QWidget* Box(int i) { return frmProvs().Ctl(QStringLiteral("txtFields_%1").arg(i)); }
    // The events go straight to the widget and are handled before sendEvent returns, whichever
    // window is active. Only the apostrophe carries text, because an edit box inserts the text of
    // the event and not its key code.
    void Key(int key, QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == '\'' ? "'" : QString());
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }

    int asistente_ = 0;
};

// ------------------------------------------------------------------ record: save

TEST_F(Proveedores, NewSupplierIsStoredAndTheCardStaysOpenForTheNext) {
    FrmProvs& f = frmProvs();
    f.Nuevo();
    // The boxes go by number, and the query below shows where each lands: 1 is Proveedor, 4 Cif, 5
    // Calle, 12 Datos Bancarios and 16 UCFecha.
    f.Pon_Texto(1, "Recambios Norte");
    f.Pon_Texto(4, "B11111111");
    f.Pon_Texto(5, "C/ Mayor 1");
    f.Pon_Texto(12, "ES00 1234\nSucursal 2");
    f.Pon_Texto(16, "15/03/2024");
    f.Recargo()->setChecked(true);
    ASSERT_TRUE(f.Graba_Proveedor()) << LastMessage().toStdString();
    // The two amounts left blank are stored as 0, while the blank fax is stored as Null. The line
    // break in the bank details must survive.
    EXPECT_EQ(Rows("SELECT Proveedor, Cif, Calle, [Datos Bancarios], UCPtas, UCEuros, UCFecha, Fax, REq FROM Proveedores"),
              QStringList({"Recambios Norte|B11111111|C/ Mayor 1|ES00 1234\nSucursal 2|0|0|15/03/2024|<null>|1"}));
    EXPECT_TRUE(f.IsVisible());
    // Saving a new supplier empties every box but leaves the card open, unlike saving a changed
    // one, which unloads it.
    for (int i = 0; i < FrmProvs::kCampos; ++i) EXPECT_EQ(f.Texto(i), "") << i;
    EXPECT_FALSE(f.Recargo()->isChecked());
    // setChecked does not emit clicked, and neither it nor the save may run the assistant here.
    EXPECT_EQ(asistente_, 0);
}

// Each case tries one new supplier against a table holding only Talleres Pérez with tax id B123.
// An empty message in the case means that the save must succeed.
TEST_F(Proveedores, SaveChecksRefuseInTheirOrderAndWriteNothing) {
    struct Case { const char* repite; const char* nombre; const char* cif; const char* euros; const char* fecha;
                  const char* message; };
    // Amounts use a decimal comma and may have a thousands point, as in 1.234,50. In the
    // 31/02/2024 case the amount 12,50 is valid, so it is the date that stops the save; 29/02/2024
    // passes because 2024 is a leap year.
    const Case cases[] = {
        {"1", "Talleres Pérez", "", "", "", "Ya existe un proveedor con dicho nombre."},
        {"1", "talleres pérez", "", "", "", ""},                       // case differs: accepted
        {"0", "Talleres Pérez", "", "", "", ""},                       // repeats allowed
        {"0", "Otro", "B123", "", "", "Ya existe un proveedor con dicho Cif."},
        {"1", "", "B123", "", "", "Ya existe un proveedor con dicho Cif."},   // tax id comes first
        {"1", "", "", "", "", "Debe escribir algún nombre."},
        {"1", "Nuevo", "", "abc", "", "Alguna compra no es válida."},
        {"1", "Nuevo", "", "12,50", "31/02/2024", "Alguna fecha no es válida."},
        {"1", "Nuevo", "", "1.234,50", "29/02/2024", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nombre) + "/" + c.cif + "/" + c.euros + "/" + c.fecha);
        // Starting again from one row makes the count below tell the result: two rows after an
        // accepted save, one after a refused save.
        Run("DELETE FROM Proveedores");
        Add("Talleres Pérez", "B123");
        WriteSupplierSetting(Folder(), c.repite);
        // Without this an accepted case would still see the message of the refused case before it.
        ui::Dialogs::ClearShown();
        frmProvs().Nuevo();
        // All four boxes are written in every case, even with empty text, so that nothing typed in
        // a refused case is carried into the next.
        frmProvs().Pon_Texto(1, c.nombre);
        frmProvs().Pon_Texto(4, c.cif);
        frmProvs().Pon_Texto(15, c.euros);
        frmProvs().Pon_Texto(16, c.fecha);
        const bool ok = frmProvs().Graba_Proveedor();
        EXPECT_EQ(ok, QString(c.message).isEmpty());
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(Rows("SELECT Proveedor FROM Proveedores").size(), ok ? 2 : 1);
        if (!ok) EXPECT_EQ(frmProvs().Texto(1), c.nombre);   // what was typed stays
        EXPECT_TRUE(frmProvs().IsVisible());
    }
}

// Follows one stored supplier through showing, a refused save and an accepted save, with the same
// card open until the end.
TEST_F(Proveedores, StoredSupplierIsShownChangedAndClosed) {
    Add("Pinturas O'Neill", "B9", "Soria", "975111", "", QVariant());   // REq Null, as the article card adds it
    FrmProvs& f = frmProvs();
    f.Abre("Pinturas O'Neill", true);
    EXPECT_EQ(f.Texto(1), "Pinturas O'Neill");
    // Box 0 is the town. The street was stored as Null and must show as an empty box, and a Null
    // surcharge as an unticked one.
    EXPECT_EQ(f.Texto(0), "Soria");
    EXPECT_EQ(f.Texto(5), "");
    EXPECT_FALSE(f.Recargo()->isChecked());
    // The name cannot be edited on a stored supplier, while a new card leaves it open.
    EXPECT_FALSE(Box(1)->isEnabled());
    EXPECT_TRUE(f.Modo_Modificar());

    // Ticking the surcharge on a shown supplier runs the assistant.
    f.Recargo()->click();
    // click() emits clicked as a user's press does, which setChecked would not.
    EXPECT_EQ(asistente_, 1);

    // A failed check keeps the card and the edits; nothing is written.
    f.Pon_Texto(0, "Burgos");
    // The town is changed before the bad date goes in, so a save that wrote field by field before
    // checking would leave Burgos in the table.
    f.Pon_Texto(16, "no es fecha");
    EXPECT_FALSE(f.Graba_Proveedor());
    EXPECT_TRUE(f.IsVisible());
    EXPECT_EQ(f.Texto(0), "Burgos");
    EXPECT_EQ(Rows("SELECT Población FROM Proveedores"), QStringList({"Soria"}));

    f.Pon_Texto(16, "");
    // Box 7 is the first telephone, which held 975111. Emptying it must store Null over the old
    // number, and the emptied date must become Null too.
    f.Pon_Texto(7, "");
    ASSERT_TRUE(f.Graba_Proveedor()) << LastMessage().toStdString();
    // Once a changed supplier is saved, the card unloads.
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(Rows("SELECT Proveedor, Población, Tfno1, UCFecha, UCEuros, REq FROM Proveedores"),
              QStringList({"Pinturas O'Neill|Burgos|<null>|<null>|0|1"}));
}

TEST_F(Proveedores, ChangingASupplierDeletedElsewhereWritesNothing) {
    Add("Frenos Sur", "B1");
    Add("Otro", "B2");
    frmProvs().Abre("Frenos Sur", true);
    // The record goes through a separate connection while the card still shows it, as another
    // workstation would do it.
    Run("DELETE FROM Proveedores WHERE Proveedor = 'Frenos Sur'");
    frmProvs().Pon_Texto(0, "Cádiz");
    EXPECT_FALSE(frmProvs().Graba_Proveedor());
    EXPECT_EQ(LastMessage(), "El proveedor ya no existe.");
    // The remaining supplier keeps its Null town, so the change neither fell on another record nor
    // added Frenos Sur again.
    EXPECT_EQ(Rows("SELECT Proveedor, Población FROM Proveedores"), QStringList({"Otro|<null>"}));
}

TEST_F(Proveedores, DeleteAsksThenTurnsTheCardToANewSupplier) {
    Add("Frenos Sur", "B1");
    // This name begins with the name to be deleted, so a delete that matched on the beginning
    // would take both.
    Add("Frenos Sur Bis", "B2");
    FrmProvs& f = frmProvs();
    f.Abre("Frenos Sur", true);
    // Answers are queued before the click, because the click does not return until the question
    // has been answered.
    ui::Dialogs::QueueAnswer(ui::vbNo);
    f.Ctl<QPushButton>("Command3")->click();
    EXPECT_EQ(Rows("SELECT Proveedor FROM Proveedores ORDER BY Proveedor").size(), 2);

    // Without the supplier right (position 5) nothing is deleted.
    Basico::Perfil_Actual = "1111011111";
    // Yes is queued here so that a row left in place is due to the missing right and not to a
    // refusal of the question.
    ui::Dialogs::QueueAnswer(ui::vbYes);
    f.Ctl<QPushButton>("Command3")->click();
    EXPECT_EQ(Rows("SELECT Proveedor FROM Proveedores").size(), 2);
    Basico::Perfil_Actual.clear();

    ui::Dialogs::QueueAnswer(ui::vbYes);
    f.Ctl<QPushButton>("Command3")->click();
    EXPECT_EQ(ui::Dialogs::Shown().back().prompt, "¿ Está seguro de eliminar el presente proveedor ?");
    EXPECT_EQ(Rows("SELECT Proveedor FROM Proveedores"), QStringList({"Frenos Sur Bis"}));
    // After the delete the card must work for a new supplier: no longer in modify mode, with an
    // empty name box that accepts typing again.
    EXPECT_FALSE(f.Modo_Modificar());
    EXPECT_TRUE(Box(1)->isEnabled());
    EXPECT_EQ(f.Texto(1), "");
    EXPECT_EQ(f.Ctl<QPushButton>("Command1")->text(), "&Restaurar");
    // isHidden tells whether the button itself was hidden, whatever the state of the windows
    // around it.
    EXPECT_FALSE(f.Ctl<QPushButton>("Command6")->isHidden());

    // Restaurar now only empties the boxes.
    f.Pon_Texto(1, "algo");
    f.Recargo()->setChecked(true);
    f.Ctl<QPushButton>("Command6")->click();
    EXPECT_EQ(f.Texto(1), "");
    // Only the texts are emptied; the surcharge tick stays as it was. The count below shows that
    // no record was written or removed either.
    EXPECT_TRUE(f.Recargo()->isChecked());
    EXPECT_EQ(Rows("SELECT Proveedor FROM Proveedores").size(), 1);
}

TEST_F(Proveedores, SaveWithoutTheSupplierRightIsRefused) {
    // The fifth character is 0 and the others are 1, the same profile that stops the delete.
    Basico::Perfil_Actual = "1111011111";
    frmProvs().Nuevo();
    frmProvs().Pon_Texto(1, "Nadie");
    EXPECT_FALSE(frmProvs().Graba_Proveedor());
    EXPECT_TRUE(Rows("SELECT Proveedor FROM Proveedores").isEmpty());
}

// ------------------------------------------------------------------ record: keys and labels

TEST_F(Proveedores, EnterWalksTheBoxesAndQuotesBecomeGraveAccents) {
    FrmProvs& f = frmProvs();
    f.Nuevo();
    // The activation is handled by processEvents before the focus is set, so that it cannot move
    // the focus afterwards.
    f.Widget()->window()->activateWindow();
    QApplication::processEvents();
    Box(1)->setFocus();
    Key('\'', Box(1));
    EXPECT_EQ(f.Texto(1), "`");
    f.Pon_Texto(1, "Por Enter");
    // Enter follows this order and not the box numbers: from the name to the tax id, the street,
    // and later to the town in box 0. The loop presses Enter in each box but the last, so 12 is
    // reached from 11 and is not left.
    const int order[] = {1, 4, 5, 3, 6, 0, 2, 7, 8, 9, 10, 11, 12};
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        // The form's focusWidget gives the child that last took the focus, even if the window is
        // not active. ASSERT stops at the first wrong step, since the later ones would fail for
        // the same reason.
        ASSERT_EQ(f.Widget()->focusWidget(), Box(order[i])) << i;
        Key(Qt::Key_Return, Box(order[i]));
    }
    // The bank details and the remarks hold several lines: Enter starts a
    // new line there and neither walks on nor saves; F6 saves from them.
    EXPECT_EQ(f.Widget()->focusWidget(), Box(12));
    for (int caja : {12, 13}) {
        Box(caja)->setFocus();
        Key(Qt::Key_Return, Box(caja));
        EXPECT_EQ(f.Widget()->focusWidget(), Box(caja));
        // Both boxes were empty, so one Enter leaves exactly one line break.
        EXPECT_EQ(f.Texto(caja), "\n") << caja;
    }
    // The name was already filled in, so a save by Enter would have left a row here.
    EXPECT_TRUE(Rows("SELECT Proveedor FROM Proveedores").isEmpty());
    Key(Qt::Key_F6, Box(13));
    EXPECT_EQ(Rows("SELECT Proveedor FROM Proveedores"), QStringList({"Por Enter"}));
}

TEST_F(Proveedores, PostalCodeFillsOnlyEmptyTownAndProvince) {
    // The town for 42001 is known only from this customer, since the postal code table is empty.
    Run("INSERT INTO Clientes (Codigo, Nombre, CPostal, Población, Provincia) VALUES ('1', 'C', '42001', 'Soria', 'Soria')");
    FrmProvs& f = frmProvs();
    f.Nuevo();
    // The province is filled before the code is looked up and must stay, although the customer's
    // record offers Soria.
    f.Pon_Texto(2, "Mi provincia");
    f.Pon_Texto(6, "42001");
    // Leaving any box looks the code up.
    QFocusEvent out(QEvent::FocusOut);
    // The event goes to box 9, not to the postal code in box 6, and needs no real change of focus.
    QApplication::sendEvent(Box(9), &out);
    EXPECT_EQ(f.Texto(0), "Soria");
    EXPECT_EQ(f.Texto(2), "Mi provincia");
}

TEST_F(Proveedores, MexicoShowsItsTaxIdLabelAndNoSurcharge) {
    // The country has to be in the file before Nuevo opens the card, whose labels are checked
    // right after.
    ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "México"}));
    frmProvs().Nuevo();
    EXPECT_EQ(frmProvs().Ctl<QLabel>("lblCif")->text(), "&DNI/RFC:");
    EXPECT_TRUE(frmProvs().Recargo()->isHidden());
}

// ------------------------------------------------------------------ lookups

TEST_F(Proveedores, LookupsByNameAndEMail) {
    Add("Aceites Río", "B5", "Lugo", "", "ventas@rio.es");
    Add("Sin Correo");
    // Two suppliers share this address. The lookup by e-mail below must give Aceites Río, the one
    // added first.
    Add("Segundo Río", "", "", "", "ventas@rio.es");
    // Add does not write these two columns, so they are set afterwards.
    Run("UPDATE Proveedores SET Provincia = 'Lugo', Codigo = '430001' WHERE Proveedor = 'Aceites Río'");
    FrmProvs& f = frmProvs();
    EXPECT_EQ(f.Devuelve_EMail("Aceites Río"), "ventas@rio.es");
    EXPECT_EQ(f.Devuelve_EMail("Sin Correo"), "");
    // An unknown supplier gives the same empty text as one without an address, so a caller cannot
    // tell them apart by this result.
    EXPECT_EQ(f.Devuelve_EMail("Nadie"), "");
    EXPECT_EQ(f.Devuelve_Cif("aceites río"), "B5");   // the engine ignores case
    EXPECT_EQ(f.Devuelve_Poblacion("Aceites Río"), "Lugo");
    EXPECT_EQ(f.Devuelve_Provincia("Aceites Río"), "Lugo");
    EXPECT_EQ(f.Devuelve_Codigo("Aceites Río"), "430001");
    EXPECT_EQ(f.Devuelve_Nombre_Segun_EMail("ventas@rio.es"), "Aceites Río");
    EXPECT_TRUE(f.Existe_Proveedor("Sin Correo"));
    // The apostrophe must not break the search; the name is simply not found.
    EXPECT_FALSE(f.Existe_Proveedor("O'Nadie"));
    // The lookups answer from the table without loading the card.
    EXPECT_FALSE(f.IsLoaded());
}

// ------------------------------------------------------------------ locator

TEST_F(Proveedores, LocatorFiltersAndOrders) {
    Add("Zeta Motor", "B1", "Ávila", "920000");
    Add("Alfa Recambios", "B2", "Zamora", "980000");
    Add("Beta O'Brien", "B3", "Burgos", "947000");
    FrmLocProveedores& l = frmLocProveedores();
    // The first argument is the order column. The second is 0 to manage suppliers and 1 to pick
    // one for a document; a third argument of true opens it for the reports.
    l.Entrar("Proveedor", 0);
    // Row 0 holds the headings, so reading starts at 1. Column 2 is the visible name; column 1
    // holds it too, hidden.
    auto names = [&] {
        QStringList out;
        for (int r = 1; r < l.Grid()->Rows(); ++r) out << l.Grid()->TextMatrix(r, 2);
        return out;
    };
    EXPECT_EQ(names(), QStringList({"Alfa Recambios", "Beta O'Brien", "Zeta Motor"}));
    EXPECT_EQ(l.Grid()->Row(), 1);
    EXPECT_EQ(l.Nombre()->count(), 3);

    struct Case { const char* nombre; const char* poblacion; const char* tfno; const char* cif; QStringList want; };
    // Name and town match any part without regard to case: "gos" finds Burgos and "zam" finds
    // Zamora. Telephone and tax id must match whole. Filters that are filled in together must all
    // hold.
    const Case cases[] = {
        {"o'b", "", "", "", {"Beta O'Brien"}},
        {"", "gos", "", "", {"Beta O'Brien"}},
        {"", "", "947000", "", {"Beta O'Brien"}},
        {"", "", "947", "", {}},          // part of a number finds nothing
        {"", "", "", "B", {}},            // part of a tax id finds nothing
        {"", "", "", "B1", {"Zeta Motor"}},
        {"re", "zam", "", "", {"Alfa Recambios"}},
        {"nadie", "", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nombre) + c.poblacion + c.tfno + c.cif);
        // All four filters are set each time, so none stays from the case before.
        l.Nombre()->setEditText(c.nombre);
        l.Poblacion()->setEditText(c.poblacion);
        l.Telefono()->setText(c.tfno);
        l.Cif()->setText(c.cif);
        l.Busca_Proveedores();
        QStringList got = names();
        if (c.want.isEmpty()) {
            // With no match the grid keeps one blank row under the headings, so its row count is 2
            // and not 1.
            EXPECT_EQ(got, QStringList({""}));   // one empty selected row
        } else {
            EXPECT_EQ(got, c.want);
        }
    }
    // Nothing found: delete asks for a selection.
    l.Borra_Proveedor();
    EXPECT_EQ(LastMessage(), "Ha de seleccionar el Proveedor a eliminar.");

    l.Nombre()->setEditText("");
    l.Poblacion()->setEditText("");
    l.Telefono()->clear();
    l.Cif()->clear();
    l.Orden = "Población";
    l.Localizar();
    // By town the order is Ávila, Burgos, Zamora, the reverse of the order by name, so a sort by
    // the wrong column would show. The accented Á must sort with A and not after Z.
    EXPECT_EQ(names(), QStringList({"Zeta Motor", "Beta O'Brien", "Alfa Recambios"}));
    // An order that names no known column sorts by name.
    l.Orden = "Proveedor; DROP TABLE Proveedores";
    l.Localizar();
    // That the three suppliers are still listed also shows that the text after the semicolon was
    // not run.
    EXPECT_EQ(names(), QStringList({"Alfa Recambios", "Beta O'Brien", "Zeta Motor"}));
}

// The two namesakes differ in tax id and town, so a delete by name alone would remove both.
TEST_F(Proveedores, LocatorOpensTheRecordAndDeletesOneOfTwoNamesakes) {
    Add("Gemelos", "B1", "Uno");
    Add("Gemelos", "B2", "Dos");
    Add("Hermes", "B3");
    FrmLocProveedores& l = frmLocProveedores();
    l.Entrar("Proveedor", 0);
    EXPECT_TRUE(l.Ctl<QPushButton>("Command4")->isHidden());
    // Three suppliers and the heading row.
    ASSERT_EQ(l.Grid()->Rows(), 4);
    l.Abre_Proveedor();   // the first row, selected by the search
    EXPECT_TRUE(frmProvs().IsVisible());
    EXPECT_TRUE(frmProvs().Modo_Modificar());
    EXPECT_EQ(frmProvs().Texto(1), "Gemelos");
    // Opening the card leaves the locator loaded, and the delete below goes on from the same
    // selected row.
    EXPECT_TRUE(l.IsLoaded());

    ui::Dialogs::QueueAnswer(ui::vbYes);
    l.Borra_Proveedor();
    EXPECT_EQ(ui::Dialogs::Shown().back().prompt, "¿ Está seguro de eliminar el Proveedor Gemelos ?");
    EXPECT_EQ(Rows("SELECT Proveedor FROM Proveedores ORDER BY Proveedor"), QStringList({"Gemelos", "Hermes"}));
    // The grid was filled again after the delete: two suppliers and the heading row.
    EXPECT_EQ(l.Grid()->Rows(), 3);
}

TEST_F(Proveedores, LocatorFromTheReportsListsHasNoDeleteOrOpen) {
    Add("Uno");
    frmLocProveedores().Entrar("Provincia", 0, true);
    EXPECT_TRUE(frmLocProveedores().Ctl<QPushButton>("command2")->isHidden());
    EXPECT_TRUE(frmLocProveedores().Ctl<QPushButton>("Command3")->isHidden());
    EXPECT_EQ(frmLocProveedores().Caption(), "Localización de Proveedores");
}

TEST_F(Proveedores, LocatorExportsAWorkbookOrElseCommaSeparatedText) {
    Add("Alfa Recambios", "B2", "Zamora", "980000");
    Add("Beta Frenos", "B3", "Burgos", "947000");
    FrmLocProveedores& l = frmLocProveedores();
    l.Entrar("Proveedor", 0);
    // Requests made earlier are dropped, so that the one counted below comes from this click.
    shell::ClearRequests();
    l.Ctl<QPushButton>("Command8")->click();
    ASSERT_EQ(shell::Requests().size(), 1);
    EXPECT_TRUE(shell::Requests()[0].endsWith(".xlsx"));
    // The request has five characters before the path; mid(5) drops them so that the file itself
    // can be measured.
    EXPECT_GT(QFileInfo(shell::Requests()[0].mid(5)).size(), 0);
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());

    // The workbook cannot be written: the user names a text file instead.
    QFile blocker(PathOf("bloqueo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The workbook folder now points at a plain file, and nothing can be created inside a file, so
    // writing the workbook fails.
    sheet::SetFolder(PathOf("bloqueo"));
    shell::ClearRequests();
    // The handler is queued before the click because the window is modal: the click returns only
    // after the handler has closed it.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QLineEdit>("txtFile")->setText("proveedores.csv");
        f.Ctl<QPushButton>("Command1")->click();
    });
    l.Ctl<QPushButton>("Command8")->click();
    EXPECT_TRUE(shell::Requests().isEmpty());
    // The name was given without a folder, and the text file is looked for in the program folder.
    // The path stays empty if it is not there, which the next check reports.
    const QString csv = QFileInfo(files::ProgramFolder() + "/proveedores.csv").exists()
                            ? files::ProgramFolder() + "/proveedores.csv" : QString();
    ASSERT_FALSE(csv.isEmpty());
    QFile in(csv);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = in.readAll().split('\n');
    // At least the heading and the two suppliers.
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains("Nombre") && lines[0].contains("Tel"));
    EXPECT_TRUE(lines[1].contains("Alfa Recambios") && lines[1].contains("Zamora") && lines[1].contains("980000"));
    // The grid holds the name in two columns, so exporting the hidden one as well would give a
    // count of 2.
    EXPECT_EQ(lines[1].count("Alfa Recambios"), 1) << "the hidden name column is left out";
    EXPECT_TRUE(lines[2].contains("Beta Frenos"));
    EXPECT_EQ(LastMessage(), "La exportación concluyó con éxito.");

    // Closing the file window writes nothing and reports nothing.
    ui::Dialogs::ClearShown();
    ui::Dialogs::QueueModal([](ui::Form& f) { f.Ctl<QPushButton>("Command2")->click(); });
    l.Ctl<QPushButton>("Command8")->click();
    // Modal windows are recorded among the dialogs under their form name, so the file window
    // itself is the one entry expected.
    ASSERT_EQ(ui::Dialogs::Shown().size(), 1) << LastMessage().toStdString();
    EXPECT_EQ(LastMessage(), "frmFileOpen") << "only the file window was shown";
}

TEST_F(Proveedores, LocatorListsAndSearchesFiveThousandSuppliersQuickly) {
    {
        db::Database d = Ventas();
        // One transaction covers the 5000 inserts, so the engine does not have to commit each row
        // by itself.
        ASSERT_TRUE(d.BeginTrans());
        // Names are padded to four digits, from Proveedor 0000 to Proveedor 4999; tax ids run
        // unpadded from B0 to B4999.
        for (int i = 0; i < 5000; ++i)
            ASSERT_TRUE(d.Execute("INSERT INTO Proveedores (Proveedor, Población, Tfno1, Cif) VALUES (?, ?, ?, ?)",
                                  {QString("Proveedor %1").arg(i, 4, 10, QChar('0')), QString("Pueblo %1").arg(i % 50),
                                   QString::number(900000000 + i), QString("B%1").arg(i)}));
        ASSERT_TRUE(d.CommitTrans());
        d.Close();
    }
    // Called after the rows are in and before the clock starts, so its time does not count in the
    // limits.
    Indices::Indices_Maestros();
    QElapsedTimer t;
    t.start();
    FrmLocProveedores& l = frmLocProveedores();
    l.Entrar("Proveedor", 0);
    // 5000 suppliers and the heading row: the list is not cut short.
    EXPECT_EQ(l.Grid()->Rows(), 5001);
    EXPECT_LT(t.elapsed(), Budget(3000));   // generous: test programs run side by side
    t.restart();
    l.Cif()->setText("B4321");
    l.Busca_Proveedores();
    // The tax id is compared whole, so B4321 finds one supplier, which with the headings makes two
    // rows.
    EXPECT_EQ(l.Grid()->Rows(), 2);
    EXPECT_LT(t.elapsed(), Budget(3000));
    t.restart();
    // The last name added, so a search that read the table from the start would have to pass all
    // the others.
    EXPECT_TRUE(frmProvs().Existe_Proveedor("Proveedor 4999"));
    EXPECT_LT(t.elapsed(), Budget(600));
}

TEST_F(Proveedores, PickerHandsTheNameToTheDocumentEditorAndCloses) {
    Add("Elegido S.L.");
    // The document editor must be open before the picker hands it a name.
    frmUniversal().Show();
    FrmLocProveedores& l = frmLocProveedores();
    l.Entrar("Proveedor", 1);
    EXPECT_TRUE(l.Ctl<QPushButton>("Command3")->isHidden());
    // Command4 is shown only here; when managing suppliers it is hidden and Command3 takes its
    // turn.
    EXPECT_FALSE(l.Ctl<QPushButton>("Command4")->isHidden());
    // No row is chosen by hand: the search on entering has already selected the first one.
    l.Acepta_Proveedor();
    EXPECT_EQ(frmUniversal().cmbClientes()->currentText(), "Elegido S.L.");
    EXPECT_FALSE(l.IsLoaded());
    // TearDown closes the two supplier forms but not the editor, so it is closed here.
    frmUniversal().Close();
}

// ------------------------------------------------------------------ printed list

namespace {

QStringList IniLines(const QString& path) {
    QStringList lines;
    files::ReadLines(path, lines);
    return lines;
}

// The main window's printer list names a printer that is not installed, so
// the printout stays on the recorder installed after this.
print::Recorder& Recorder() {
    // If the main window is not loaded there is no printer list to change, and the recorder alone
    // is enough.
    if (MDIPrinc().IsLoaded()) {
        auto* list = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
        list->addItem("Impresora de pruebas");
        list->setCurrentIndex(list->count() - 1);
    }
    return print::UseRecorder();
}

// Compares the end because the page label closes a title that also holds the date. A label such as
// "Pág. 2.B" is the page number followed by the letter of the band.
bool AnyTextEndsWith(const print::Recorder& rec, const QString& end) {
    for (const QString& t : rec.Texts())
        if (t.endsWith(end)) return true;
    return false;
}

}  // namespace

TEST_F(Proveedores, ListPrinterRemembersTheChosenColumns) {
    Add("Uno");
    frmLocProveedores().Entrar("Proveedor", 0);
    Recorder();
    const QString ini = PathOf("SelImpProvs.Ini");
    // First opening: every box ticked and the file made; Salir keeps it.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& w = static_cast<FrmSelImpProvs&>(f);
        for (int i = 0; i < 11; ++i) EXPECT_TRUE(w.Ch(i)->isChecked()) << i;
        // Box 1 is unticked and the window left with Command5, so the file below must still hold
        // eleven ticks.
        w.Ch(1)->setChecked(false);
        f.Ctl<QPushButton>("Command5")->click();
    });
    frmLocProveedores().Ctl<QPushButton>("Command6")->click();
    // One line per box, the flag with a blank on each side.
    EXPECT_EQ(IniLines(ini), QStringList(11, " 1 "));

    // Imprimir writes the choice; the next opening shows it.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& w = static_cast<FrmSelImpProvs&>(f);
        // Ticks 0, 3 and 10, which include the first and the last box, so a list shifted by one
        // line would show.
        for (int i = 0; i < 11; ++i) w.Ch(i)->setChecked(i == 0 || i == 3 || i == 10);
        f.Ctl<QPushButton>("Command6")->click();
    });
    frmLocProveedores().Ctl<QPushButton>("Command6")->click();
    QStringList want(11, " 0 ");
    want[0] = want[3] = want[10] = " 1 ";
    EXPECT_EQ(IniLines(ini), want);
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& w = static_cast<FrmSelImpProvs&>(f);
        for (int i = 0; i < 11; ++i) EXPECT_EQ(w.Ch(i)->isChecked(), i == 0 || i == 3 || i == 10) << i;
        f.Ctl<QPushButton>("Command5")->click();
    });
    frmLocProveedores().Ctl<QPushButton>("Command6")->click();
    // Leaving without printing must not change the stored choice.
    EXPECT_EQ(IniLines(ini), want);

    // A short or damaged file: an unreadable line takes the value before it.
    ASSERT_TRUE(files::WriteLines(ini, {" 0 ", " 1 ", "x"}));
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& w = static_cast<FrmSelImpProvs&>(f);
        EXPECT_FALSE(w.Ch(0)->isChecked());
        EXPECT_TRUE(w.Ch(1)->isChecked());
        EXPECT_TRUE(w.Ch(2)->isChecked());
        EXPECT_TRUE(w.Ch(3)->isChecked()) << "missing lines keep the value before";
    });
    frmLocProveedores().Ctl<QPushButton>("Command6")->click();
}

TEST_F(Proveedores, ListPrintsTheChosenColumnsWithTheFiltersUnderTheTitle) {
    Add("Alfa Recambios", "B2", "Zamora", "980000", "alfa@ej.es");
    Add("Beta O'Brien", "B3", "Zamora", "947000", "beta@ej.es");
    // A namesake of the supplier above, in another town. If the list fetched its records by name
    // alone, this one's address could be printed although the filter leaves it out.
    Add("Beta O'Brien", "B4", "Otro", "111", "segundo@ej.es");
    Add("Gamma", "B5", "Ávila");
    FrmLocProveedores& l = frmLocProveedores();
    l.Entrar("Proveedor", 0);
    l.Poblacion()->setEditText("Zam");
    l.Localizar();
    // "Zam" keeps the two suppliers of Zamora, plus the heading row.
    ASSERT_EQ(l.Grid()->Rows(), 3);
    // A supplier deleted at another workstation meanwhile is left out.
    l.Grid()->SetRows(4);
    // The added row has a name in both name columns but no record in the table, which is how a
    // supplier deleted meanwhile looks to the list.
    l.Grid()->SetTextMatrix(3, 1, "Borrado");
    l.Grid()->SetTextMatrix(3, 2, "Borrado");
    print::Recorder& rec = Recorder();
    ASSERT_TRUE(files::WriteLines(PathOf("SelImpProvs.Ini"),
                                  {" 1 ", " 0 ", " 0 ", " 1 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 1 "}));
    ui::Dialogs::QueueModal([](ui::Form& f) { f.Ctl<QPushButton>("Command6")->click(); });
    l.Ctl<QPushButton>("Command6")->click();

    QStringList texts;   // cells come with the printer's trailing blank
    for (const QString& t : rec.Texts()) texts << t.trimmed();
    const QString titulo = "Garvendo - Localización de Proveedores - " +
                           QDate::currentDate().toString("dd/MM/yyyy") + " - Pág. 1.A";
    EXPECT_TRUE(texts.contains(titulo)) << texts.join(" | ").toStdString();
    EXPECT_FALSE(AnyTextEndsWith(rec, "1.B")) << "three columns fit one band";
    for (const char* t : {"Nombre", "Población", "EMail", "Alfa Recambios", "alfa@ej.es", "Beta O'Brien",
                          "beta@ej.es", "Población:", "Zam"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t << " in " << texts.join(" | ").toStdString();
    for (const char* t : {"Dni", "Calle", "B2", "980000", "segundo@ej.es", "Gamma", "Borrado"})
        EXPECT_FALSE(texts.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(texts.contains("Nombre: ")) << "only the filters in force";
    // The filter line sits under the title, label and value on one line.
    const print::Drawn* etiqueta = rec.FindText("Población: ");
    const print::Drawn* valor = rec.FindText("Zam");
    const print::Drawn* fila = rec.FindText("Alfa Recambios");
    ASSERT_TRUE(etiqueta && valor);
    // Positions grow downwards: label and value share a height, which must be greater than the
    // title's and less than the first supplier's.
    EXPECT_EQ(etiqueta->y1, valor->y1);
    EXPECT_GT(etiqueta->y1, rec.FindText(titulo)->y1);
    // If the supplier was not drawn, 0 stands in and the check fails instead of reading a null
    // pointer.
    EXPECT_LT(etiqueta->y1, fila ? fila->y1 : 0);
    EXPECT_EQ(rec.EndedDocuments(), 1);
    EXPECT_EQ(l.Grid()->Row(), 1) << "the locator's selection is put back";
}

TEST_F(Proveedores, ListOfAllColumnsNeedsTwoBandsAndPagesGoOn) {
    // Eighty names, each too long for one line, fill more than a page. No choice of columns is
    // stored yet, so the window opens with every box ticked and all columns are printed.
    for (int i = 0; i < 80; ++i)
        Run("INSERT INTO Proveedores (Proveedor, Calle, EMail) VALUES (?, ?, ?)",
            {QStringLiteral("Proveedor %1 con un nombre bastante largo que no cabe en una línea").arg(i, 3, 10, QChar('0')),
             "Calle", QStringLiteral("p%1@ej.es").arg(i)});
    FrmLocProveedores& l = frmLocProveedores();
    l.Entrar("Proveedor", 0);
    print::Recorder& rec = Recorder();
    ui::Dialogs::QueueModal([](ui::Form& f) { f.Ctl<QPushButton>("Command6")->click(); });
    l.Ctl<QPushButton>("Command6")->click();
    // Each page is split into bands A and B, and the second page must repeat both.
    for (const char* end : {"Pág. 1.A", "Pág. 1.B", "Pág. 2.A", "Pág. 2.B"})
        EXPECT_TRUE(AnyTextEndsWith(rec, QString::fromUtf8(end))) << end;
    // A long name may be drawn in several pieces, so the texts are joined before searching. The
    // numbers run from 000 to 079.
    EXPECT_TRUE(rec.Texts().join(" ").contains("Proveedor 079")) << "the last supplier is on the last page";
    EXPECT_TRUE(rec.Texts().join(" ").contains("p79@ej.es"));
    // All pages and bands belong to a single print job.
    EXPECT_EQ(rec.EndedDocuments(), 1);
}

TEST_F(Proveedores, ListPrintedToPdfCarriesBothBandsOfTheFirstPage) {
    // The long name, street and address make the columns wide, so that they cannot all fit in one
    // band.
    Run("INSERT INTO Proveedores (Proveedor, Calle, Población, Cif, EMail) VALUES (?, ?, ?, ?, ?)",
        {"Recambios y Accesorios del Automóvil Hermanos Fernández de la Vega", "Avenida de la Constitución Española número 123, nave 4",
         "Zamora", "B12345678", "pedidos@hermanosfernandez.es"});
    Add("Frenos Zamora", "B87654321", "Zamora", "980111", "frenos@ej.es");
    FrmLocProveedores& l = frmLocProveedores();
    l.Entrar("Proveedor", 0);
    l.Poblacion()->setEditText("Zamora");
    l.Localizar();
    Recorder();
    // Setting LISTA_PDF keeps the printed list at a path of one's choice; otherwise it goes into
    // the test's folder.
    const QString pdf = qEnvironmentVariableIsSet("LISTA_PDF") ? qEnvironmentVariable("LISTA_PDF") : PathOf("lista.pdf");
    // Must follow Recorder(), which would otherwise take the output back from the PDF.
    print::UsePdf(pdf);
    ui::Dialogs::QueueModal([](ui::Form& f) { f.Ctl<QPushButton>("Command6")->click(); });
    l.Ctl<QPushButton>("Command6")->click();
    ASSERT_GT(QFileInfo(pdf).size(), 0);
    // The file's size has been checked by now; only the reading of its text is skipped where the
    // tool is not installed.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no pdftotext to read the file back";
    QProcess text;
    // -layout keeps the text of a row together as on the page, and the final dash sends it to
    // standard output.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so each part is one sheet; the empty part after
    // the last is dropped.
    const QStringList sheets = out.split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(sheets.size(), 2);
    EXPECT_TRUE(sheets[0].contains("Pág. 1.A") && sheets[0].contains("Zamora") && sheets[0].contains("Población:"));
    EXPECT_TRUE(sheets[1].contains("Pág. 1.B"));
    // The telephone's band, later on the first page, with its number; the
    // e-mail whole in a later band.
    qsizetype telefono = -1;
    // Sheet 0 is left out, so a heading found there would leave -1 and fail the check below.
    for (qsizetype i = 1; i < sheets.size(); ++i)
        if (sheets[i].contains("Tfno1")) telefono = i;
    ASSERT_GT(telefono, 0);
    // "Pág. 1." without a letter accepts whichever band the column falls in, as long as it is
    // still the first page.
    EXPECT_TRUE(sheets[telefono].contains("980111") && sheets[telefono].contains("Pág. 1."));
    EXPECT_TRUE(out.contains("frenos@ej.es")) << "the e-mail column is in a later band";
    EXPECT_TRUE(out.contains("pedidos@hermanosfernandez.es")) << "a long address prints whole";
    for (qsizetype i = 1; i < sheets.size(); ++i)
        EXPECT_FALSE(sheets[i].contains("Población:")) << "the filters only on the first sheet";
}
