// The start assistant: its start-up setting, the document list per profile,
// creating a document for a party, the party locators, the file buttons,
// and the start-up of the main window with the assistant, the tips, the
// program of Ejecuta.ini and the script Auto.sql.
#include "UtilidadesFixture.h"

#include "catalogue/frmLocArts.h"
#include "data/BaseAno.h"
#include "data/YearlyFiles.h"
#include "documents/frmUniversal.h"
#include "flows/search/frmLoc.h"
#include "money/LocRecibos.h"
#include "money/frmCierre2.h"
#include "money/frmLocMovs.h"
#include "money/frmMovimientos.h"
#include "money/frmRec.h"
#include "parties/frmLocClientes.h"
#include "parties/frmLocProveedores.h"
#include "parties/frmProvs.h"
#include "platform/ui/AfterPaint.h"
#include "platform/ui/Grid.h"
#include "shell/frmDiseno.h"
#include "shell/mdDiseno.h"
#include "usedvehicles/frmLocVehiculos.h"
#include "usedvehicles/frmVehiculos.h"
#include "utilities/frmAsistente.h"
#include "utilities/frmCon.h"
#include "utilities/frmSQL.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

using namespace ui;

namespace {

// Every test here starts from the same two clients and one supplier. The windows are shared
// objects reached through functions such as frmAsistente(), so what one step leaves in them is
// still there for the next. That is why the tests close a window before checking that something
// did or did not open it.
class Asistente : public Utilidades {
protected:
    void SetUp() override {
        Utilidades::SetUp();
        // Both party tables are emptied first because the tests compare whole lists, and any other
        // row would break them.
        Sql("Ventas.mdb", "DELETE FROM Clientes");
        Sql("Ventas.mdb", "DELETE FROM Proveedores");
        // The code is the first three characters of the name, so "Talleres Pérez" gets "Tal" and
        // "Ana" gets "Ana". The names go in out of alphabetical order, while the tests expect Ana
        // first, so a list left in insertion order would fail.
        for (const char* c : {"Talleres Pérez", "Ana"})
            Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre) VALUES (?, ?)", {QString(c).left(3), c});
        Sql("Ventas.mdb", "INSERT INTO Proveedores (Proveedor) VALUES ('Recambios Sur')");
        Cierra_Despues({&frmAsistente(), &frmUniversal(), &frmLocClientes(), &frmLocProveedores(), &frmLocArts(),
                        &frmProvs(), &frmCon(), &frmRec(), &frmLocRecs(), &frmLoc(), &frmMovimientos(),
                        &frmLocMovs(), &frmCierre2(), &frmVehiculos(), &frmLocVehiculos()});
    }
    // Returns the items in list order, the dashes of the separator included, so a comparison
    // checks the order as well as the contents. The selection is not touched.
    QStringList Lista(QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
    QString Fichero() { return Texto("Asistente.ini"); }
    QPushButton* Boton(const char* nombre) { return frmAsistente().Ctl<QPushButton>(nombre); }
    // isVisibleTo asks whether the control would show if the assistant did, so a control inside a
    // hidden frame counts as hidden too. A name that does not exist fails the test here and
    // returns false, so a misspelt control cannot pass as a hidden one.
    bool Oculto(const char* nombre) {
        QWidget* w = frmAsistente().Ctl<QWidget>(nombre);
        EXPECT_NE(w, nullptr) << nombre;
        return w && !w->isVisibleTo(frmAsistente().Widget());
    }
    // findText gives -1 for a document missing from the list, which clears the selection, and the
    // comparison then fails. That ASSERT only leaves this helper; the calling test goes on with
    // its next line.
    void Elige(const QString& documento) {
        QComboBox* c = frmAsistente().cmbDocumento;
        c->setCurrentIndex(c->findText(documento));
        ASSERT_EQ(c->currentText(), documento);
    }
};

TEST_F(Asistente, KindCodesOfTheDocumentNames) {
    struct Case { const char* texto; const char* codigo; };
    const Case cases[] = {
        {"Orden de reparación", "Reps"}, {"Presupuesto", "Pres"}, {"Albarán o nota de entrega", "Alb"},
        {"Factura", "Fact"}, {"Ticket", "Ticket"}, {"Recibo", "Rec"}, {"Pedido", "Peds"},
        {"Albarán de compra", "ACompra"}, {"Factura de compra", "Compras"},
        {"--------------", ""}, {"factura", ""}, {"Factura ", ""}, {"", ""},
    };
    // The match is exact: "factura" in lower case and "Factura " with a trailing blank both give
    // an empty code, as the separator does. The function is static, so no window has to be open.
    for (const Case& c : cases) EXPECT_EQ(FrmAsistente::Devuelve_Nombre_Interno(c.texto), c.codigo) << c.texto;
}

TEST_F(Asistente, OpensAtStartUntilTheBoxIsUntickedAndTheMenuOpensItAlways) {
    // The rest depends on this being a first start: with no file the box comes up ticked and the
    // file is created with 1.
    ASSERT_FALSE(QFile::exists(PathOf("Asistente.ini")));
    // With false the stored setting is obeyed: here there is none yet and the window opens, while
    // the same call further down, with 0 stored, builds nothing.
    frmAsistente().Entrar(false);
    ASSERT_TRUE(frmAsistente().IsVisible());
    EXPECT_EQ(frmAsistente().Caption(), "Asistente de Garvendo");
    EXPECT_TRUE(frmAsistente().Check1->isChecked());
    EXPECT_EQ(Fichero(), " 1 \r\n");   // the first start writes the file
    EXPECT_TRUE(Boton("Command1")->hasFocus());
    // Each click writes the file at once, without waiting for the window to close. The three
    // clicks go 1 to 0, 0 to 1 and 1 to 0, so the setting is off when the window closes.
    frmAsistente().Check1->click();
    EXPECT_EQ(Fichero(), " 0 \r\n");
    frmAsistente().Check1->click();
    EXPECT_EQ(Fichero(), " 1 \r\n");
    frmAsistente().Check1->click();
    frmAsistente().Close();

    frmAsistente().Entrar(false);   // switched off: nothing is built
    EXPECT_FALSE(frmAsistente().IsLoaded());
    // The menu opens the window although the file holds 0, and opening it that way leaves both the
    // box and the file as they were.
    MDIPrinc().MainWindow()->findChild<QAction*>("mnuAsist")->trigger();
    ASSERT_TRUE(frmAsistente().IsVisible());
    EXPECT_FALSE(frmAsistente().Check1->isChecked());
    EXPECT_EQ(Fichero(), " 0 \r\n");
    frmAsistente().Close();
    // Option 79 leads to the same window as the menu. The window was closed just before, so seeing
    // it again can only come from this call.
    mdDiseno::Ejecuta_Opcion(79);
    EXPECT_TRUE(frmAsistente().IsVisible());

    // Opened again: the lists are rebuilt, the party typed stays.
    Elige("Factura");
    frmAsistente().cmbClientes->setEditText("Escrito a mano");
    frmAsistente().Entrar(true);
    EXPECT_EQ(frmAsistente().cmbDocumento->currentText(), "Orden de reparación");
    EXPECT_EQ(frmAsistente().cmbClientes->currentText(), "Escrito a mano");
}

TEST_F(Asistente, TheProfileDecidesTheDocumentsAndHidesWhatItForbids) {
    const QStringList ventas{"Orden de reparación", "Presupuesto", "Albarán o nota de entrega", "Factura", "Ticket", "Recibo"};
    const QStringList compras{"Pedido", "Albarán de compra", "Factura de compra"};
    struct Case { const char* perfil; QStringList lista; const char* elegido; const char* etiqueta; QStringList partes; };
    // The first digit of the profile governs sales and the second purchases; a 0 forbids, and an
    // empty profile forbids nothing. So "1011111111" leaves the sales documents and "0111111111"
    // the purchase ones. The separator appears only when both groups do. With purchases alone the
    // choice starts at "Factura de compra", the last entry and not the first, and the label
    // changes to the supplier.
    const Case cases[] = {
        {"", ventas + QStringList{"--------------"} + compras, "Orden de reparación", "&Cliente:", {"Ana", "Talleres Pérez"}},
        {"1011111111", ventas, "Orden de reparación", "&Cliente:", {"Ana", "Talleres Pérez"}},
        {"0111111111", compras, "Factura de compra", "&Proveedor:", {"Recambios Sur"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perfil);
        Basico::Perfil_Actual = c.perfil;
        // The window is closed so that Entrar builds it again under the profile just set.
        frmAsistente().Close();
        frmAsistente().Entrar(true);
        EXPECT_EQ(Lista(frmAsistente().cmbDocumento), c.lista);
        EXPECT_EQ(frmAsistente().cmbDocumento->currentText(), c.elegido);
        EXPECT_EQ(frmAsistente().Ctl<QLabel>("Label2")->text(), c.etiqueta);
        // The parties are read at the first key in the box.
        QTest::keyClick(frmAsistente().cmbClientes->lineEdit(), Qt::Key_End);
        // The End key moves the cursor without typing anything, so it sets off the reading of the
        // parties and leaves the text alone.
        EXPECT_EQ(Lista(frmAsistente().cmbClientes), c.partes);
    }
    // Neither sales nor purchases: no new documents; no cash, articles,
    // clients or utilities: their buttons go.
    Basico::Perfil_Actual = "0010000001";
    frmAsistente().Close();
    frmAsistente().Entrar(true);
    for (const char* n : {"Frame1", "Frame2", "Frame3", "Command8", "Command9", "Command6", "Command11", "Command12",
                          "Command13", "command15"})
        EXPECT_TRUE(Oculto(n)) << n;
    // One frame has to survive, or a window with everything hidden would also satisfy the loop
    // above.
    EXPECT_FALSE(Oculto("Frame4"));
    EXPECT_TRUE(frmAsistente().cmbDocumento->count() == 0);
    // A click that reaches a forbidden button still does nothing.
    Boton("Command9")->click();
    // click() reaches a button even when it is hidden, which a user's mouse could not do, so
    // hiding alone would not be enough to pass this check.
    EXPECT_FALSE(frmLocArts().IsLoaded());
}

TEST_F(Asistente, CreateOpensTheDocumentOfTheKindForTheParty) {
    frmAsistente().Entrar(true);
    struct Case { const char* documento; const char* parte; const char* tipo; int corrector; };
    // The corrector does not simply separate sales from purchases: "Factura" has 1 and "Albarán de
    // compra" -1, but "Pedido", also a purchase, has 0 like "Presupuesto". The order also covers
    // an empty party, which is accepted and leaves the document's client box empty.
    const Case cases[] = {
        {"Factura", "Ana", "Fact", 1},
        {"Albarán de compra", "Recambios Sur", "ACompra", -1},
        {"Pedido", "", "Peds", 0},
        {"Presupuesto", "Talleres Pérez", "Pres", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.documento);
        frmUniversal().Close();   // the party of the one before given up
        Elige(c.documento);
        frmAsistente().cmbClientes->setEditText(c.parte);
        Boton("Command1")->click();
        ASSERT_TRUE(frmUniversal().IsVisible());
        EXPECT_EQ(frmUniversal().Nombre_Form, c.tipo);
        EXPECT_EQ(frmUniversal().Corrector, c.corrector);
        EXPECT_EQ(frmUniversal().Caption(), c.documento);
        EXPECT_EQ(frmUniversal().cmbClientes()->currentText(), c.parte);
        EXPECT_TRUE(frmAsistente().IsLoaded());   // the assistant stays
    }
    // The separator: the warning.
    frmUniversal().Close();
    Elige("--------------");
    // Earlier prompts are dropped so that the last one can only come from the click that follows.
    Dialogs::ClearShown();
    Boton("Command1")->click();
    EXPECT_EQ(Dialogs::LastPrompt(), "Seleccione el documento a crear.");
    EXPECT_FALSE(frmUniversal().IsLoaded());
    EXPECT_EQ(frmAsistente().Ctl<QLabel>("Label2")->text(), "&Cliente:");
    // A receipt: a new one, as the receipts command opens it, for the party.
    Elige("Recibo");
    frmAsistente().cmbClientes->setEditText("Ana");
    Boton("Command1")->click();
    ASSERT_TRUE(frmRec().IsVisible());
    // -1 marks a receipt that does not exist yet, the same mark a new cash movement carries in its
    // ID_Movimiento.
    EXPECT_EQ(frmRec().ID_Actual, -1);
    EXPECT_TRUE(frmRec().Actualiza);
    EXPECT_EQ(frmRec().Ctl<QComboBox>("cmbNombre")->currentText(), "Ana");
    EXPECT_FALSE(frmUniversal().IsLoaded());
    // Purchases refused: a purchase document is not created.
    Basico::Perfil_Actual = "1011111111";
    // "Pedido" can still be chosen because the list was built before the profile changed. The
    // refusal therefore has to come when the button is pressed and cannot rely on the list.
    Elige("Pedido");
    Boton("Command1")->click();
    EXPECT_FALSE(frmUniversal().IsLoaded());
}

TEST_F(Asistente, TheSmallButtonPicksThePartyInTheClientOrSupplierLocator) {
    frmAsistente().Entrar(true);
    Elige("Factura");
    Boton("Command17")->click();
    ASSERT_TRUE(frmLocClientes().IsVisible());
    // The mission tells the locator who asked for it: 6 here and 5 for suppliers make it hand the
    // choice back to the assistant, while the file button opens the supplier locator with 0.
    EXPECT_EQ(frmLocClientes().iMision, 6);
    // The grid has to be filled by a search before a row can be looked for in it.
    frmLocClientes().Localizar();
    Grid* g = frmLocClientes().Grid();
    int fila = -1;
    // Row 0 holds the headings, so the search starts at 1, and column 2 holds the name. If the
    // name is not found, fila stays at -1 and the ASSERT stops the test before a wrong row is
    // accepted.
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 2) == "Talleres Pérez") fila = r;
    ASSERT_GT(fila, 0);
    g->SetRow(fila);
    // Accepting closes the locator and puts the name of the current row in the assistant's party
    // box.
    frmLocClientes().Acepta_Cliente();
    EXPECT_FALSE(frmLocClientes().IsLoaded());
    EXPECT_EQ(frmAsistente().cmbClientes->currentText(), "Talleres Pérez");

    // The same small button now opens the other locator, because the kind of the chosen document
    // decides which one it is.
    Elige("Factura de compra");
    Boton("Command17")->click();
    ASSERT_TRUE(frmLocProveedores().IsVisible());
    EXPECT_EQ(frmLocProveedores().iMision, 5);
    frmLocProveedores().Localizar();
    // The fixture inserts a single supplier, so the first row under the headings is that one.
    frmLocProveedores().Grid()->SetRow(1);
    frmLocProveedores().Acepta_Proveedor();
    EXPECT_EQ(frmAsistente().cmbClientes->currentText(), "Recambios Sur");
}

TEST_F(Asistente, FileButtonsOpenTheirWindows) {
    frmAsistente().Entrar(true);
    Boton("Command9")->click();
    ASSERT_TRUE(frmLocArts().IsVisible());
    EXPECT_EQ(frmLocArts().Orden, "Concepto");
    EXPECT_EQ(frmLocArts().iMision, 0);
    Boton("Command13")->click();
    EXPECT_TRUE(frmLocProveedores().IsVisible());
    EXPECT_EQ(frmLocProveedores().iMision, 0);
    Boton("Command12")->click();
    EXPECT_TRUE(frmProvs().IsVisible());
    Dialogs::ClearShown();
    Boton("command15")->click();   // the vehicle locator, modal
    // A modal window is recorded among the dialogs shown under its own name, so it is checked
    // there and not through IsVisible. value(0) gives an empty entry when nothing was shown, which
    // fails the comparison instead of reading past the end.
    EXPECT_EQ(Dialogs::Shown().value(0).prompt, "frmLocAparatos");
}

TEST_F(Asistente, CashAndUsedVehicleButtonsOpenTheirWindowsAsTheMenusDo) {
    MDIPrinc().MainWindow()->findChild<QAction*>("mnuAsist")->trigger();
    ASSERT_TRUE(frmAsistente().IsVisible());
    // "Compra-Venta:" and "Utilidades:" both in sight, one above the other.
    QWidget* compraVenta = frmAsistente().Ctl<QWidget>("Frame5");
    QWidget* utilidades = frmAsistente().Ctl<QWidget>("Frame3");
    ASSERT_TRUE(compraVenta && utilidades);
    for (QWidget* marco : {compraVenta, utilidades}) {
        EXPECT_TRUE(marco->isVisibleTo(frmAsistente().Widget()));
        // childAt gives the topmost visible control at the centre of the frame. It must be the
        // frame itself or something inside it; anything else means that another control covers it.
        QWidget* arriba = frmAsistente().Widget()->childAt(marco->geometry().center());
        EXPECT_TRUE(arriba == marco || marco->isAncestorOf(arriba));
    }
    EXPECT_FALSE(compraVenta->geometry().intersects(utilidades->geometry()));
    EXPECT_TRUE(Boton("Command5")->isEnabled());

    struct Case { const char* boton; ui::Form* ventana; };
    const Case cases[] = {
        {"command2", &frmMovimientos()}, {"Command3", &frmLocMovs()}, {"Command4", &frmCierre2()},
        {"Command14", &frmVehiculos()},  {"Command16", &frmLocVehiculos()},
    };
    for (const Case& c : cases) {
        QPushButton* b = Boton(c.boton);
        ASSERT_NE(b, nullptr) << c.boton;
        EXPECT_TRUE(b->isEnabled()) << c.boton;
        // The click is sent as mouse events to the button and not through click(), so it follows
        // the path a user's click takes.
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_TRUE(c.ventana->IsVisible()) << c.boton;
        EXPECT_TRUE(frmAsistente().IsLoaded()) << c.boton;   // the assistant stays
    }
    // The windows opened in the loop are still open here, so their state can be read after all the
    // buttons have been pressed.
    EXPECT_EQ(frmMovimientos().ID_Movimiento(), -1);   // a new movement
    EXPECT_EQ(frmMovimientos().Ano_Movimiento(), QDate::currentDate().year());
    EXPECT_EQ(frmLocVehiculos().Mision, 1);

    // Without the cash position the cash frame is hidden and its buttons do nothing.
    for (ui::Form* f : {static_cast<ui::Form*>(&frmMovimientos()), static_cast<ui::Form*>(&frmLocMovs()),
                        static_cast<ui::Form*>(&frmCierre2())})
        f->Close();
    // The closing window was opened by the loop above and has just been closed, so finding it
    // unloaded at the end shows that Command4 did nothing. The assistant is closed too, because
    // its frames are worked out again when it opens under the new profile, whose fourth digit, the
    // cash one, is 0.
    frmAsistente().Close();
    Basico::Perfil_Actual = "1110111111";
    frmAsistente().Entrar(true);
    EXPECT_TRUE(Oculto("Frame2"));
    Boton("Command4")->click();
    EXPECT_FALSE(frmCierre2().IsLoaded());
}

TEST_F(Asistente, FindOpensTheLocatorOfTheKindSearchingForTheParty) {
    const int ano = QDate::currentDate().year();
    const QString hoy = QDate::currentDate().toString("yyyy-MM-dd");
    // Invoices are kept in a database for each year, so the one for the current year must exist
    // before the rows below can be inserted.
    if (!QFile::exists(PathOf(yearly::FileName(ano)))) Basico::Crea_Base_Ano(ano);
    ASSERT_TRUE(QFile::exists(PathOf(yearly::FileName(ano))));
    // Invoice 1 goes to Talleres Pérez and invoice 2 to Ana, both dated today. Writing std::pair
    // in full gives both elements the same type, which the braced list needs to be looped over.
    for (const auto& [numero, cliente] : {std::pair{1, "Talleres Pérez"}, std::pair{2, "Ana"}})
        Sql(yearly::FileName(ano), "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, TotalMon1) VALUES (?, '', ?, ?, 10)",
            {numero, hoy, cliente});
    // Collects the two known names from whatever column they are in, one entry per match, and
    // sorts them, so the checks depend on neither the column layout nor the row order. A client
    // listed twice would appear twice and fail.
    const auto clientes = [] {
        QStringList out;
        Grid* g = frmLoc().Ctl<Grid>("Grid");
        for (int r = 1; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                if (g->TextMatrix(r, c) == "Ana" || g->TextMatrix(r, c) == "Talleres Pérez") out << g->TextMatrix(r, c);
        out.sort();
        return out;
    };

    frmAsistente().Entrar(true);
    Elige("Factura");
    frmAsistente().cmbClientes->setEditText("Talleres Pérez");
    QTest::mouseClick(Boton("command10"), Qt::LeftButton);
    ASSERT_TRUE(frmLoc().IsVisible());
    EXPECT_EQ(frmLoc().Nombre_Form, "Fact");
    EXPECT_EQ(frmLoc().Corrector, 1);
    EXPECT_EQ(frmLoc().Futuro_Caption, "Factura");
    EXPECT_EQ(frmLoc().Caption(), "Localización de Factura");
    EXPECT_EQ(frmLoc().Ctl<QComboBox>("cmbClientes")->currentText(), "Talleres Pérez");
    // The grid is already filtered although the test never starts a search: with a party given,
    // the button opens the locator and searches as well. Ana's invoice must be left out.
    EXPECT_EQ(clientes(), QStringList({"Talleres Pérez"}));
    EXPECT_TRUE(frmAsistente().IsLoaded());

    // No party: the locator as its own opening leaves it, every client listed.
    frmAsistente().cmbClientes->setEditText(QString());
    Boton("command10")->click();
    ASSERT_TRUE(frmLoc().IsVisible());
    EXPECT_EQ(clientes(), QStringList({"Ana", "Talleres Pérez"}));

    // Another kind builds it afresh for that kind.
    Elige("Albarán de compra");
    // The locator is still open for invoices at this point, so the button has to replace its kind,
    // corrector and caption and not merely bring it to the front.
    Boton("command10")->click();
    EXPECT_EQ(frmLoc().Nombre_Form, "ACompra");
    EXPECT_EQ(frmLoc().Corrector, -1);
    EXPECT_EQ(frmLoc().Caption(), "Localización de Albarán de compra");

    // Receipts have their own locator; the separator warns.
    Elige("Recibo");
    Boton("command10")->click();
    EXPECT_TRUE(frmLocRecs().IsVisible());
    Elige("--------------");
    Dialogs::ClearShown();
    Boton("command10")->click();
    EXPECT_EQ(Dialogs::LastPrompt(), "Seleccione el documento a localizar.");
}

// ---- The start-up of the main window ----

class Arranque : public Asistente {
protected:
    // A picture of a window for looking at it, when a folder is named.
    static void Foto(Form& f, const char* nombre) {
        // The window's frame is taken when it has one, otherwise its widget. The picture is taken
        // and checked on every run; only saving it depends on the environment variable.
        const QImage imagen = (f.Frame() ? f.Frame() : f.Widget())->grab().toImage();
        EXPECT_FALSE(imagen.isNull());
        if (qEnvironmentVariableIsSet("GARVENDO_SCREENSHOTS"))
            imagen.save(QDir(qEnvironmentVariable("GARVENDO_SCREENSHOTS")).filePath(nombre));
    }
    // The order matters. The answer is queued before Close, which would otherwise find none for
    // its question. Deferred deletions are carried out at once, so the old widgets are gone before
    // the new window is built. The start-up flag stays on until the step after the first paint has
    // run, because the start-up windows come only then, and it is switched off so that later
    // openings do without them.
    void Reinicia() {
        Dialogs::QueueAnswer(vbYes);
        MDIPrinc().Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MDIPrinc().startupWindows = true;
        MDIPrinc().Muestra();
        // The start-up windows come once the main window has painted.
        ui::RunAfterFirstPaint(MDIPrinc().MainWindow());
        MDIPrinc().startupWindows = false;
    }
};

TEST_F(Arranque, TheStartRunsTheProgramTheAssistantTheTipsAndTheScriptLast) {
    // Without these files the start behaves as a first one: the assistant writes its setting again
    // and consejos.txt has to be put back, which is checked below.
    for (const char* f : {"Asistente.ini", "confcon.txt", "consejos.txt", "Mano.ico"}) QFile::remove(PathOf(f));
    ASSERT_TRUE(files::WriteText(PathOf("visor"), "#!/bin/sh\n"));
    QFile::setPermissions(PathOf("visor"), QFile::permissions(PathOf("visor")) | QFile::ExeOwner);
    // The quotes keep "uno dos" together as one argument and are removed on the way, so the
    // request recorded below ends in uno dos without them.
    ASSERT_TRUE(files::WriteLines(PathOf("Ejecuta.ini"), {PathOf("visor") + " \"uno dos\""}));
    Sql("Ventas.mdb", "CREATE TABLE Prueba (Valor LONG)");
    // The first line of the script names the database and the next one is the statement to run on
    // it. The table must already exist, hence the CREATE TABLE before it.
    ASSERT_TRUE(files::WriteLines(PathOf("Auto.sql"), {"Ventas.mdb", "INSERT INTO Prueba (Valor) VALUES (3)"}));
    // Requests and dialogs are cleared just before the restart, so what is read afterwards belongs
    // to this start alone.
    shell::ClearRequests();
    Dialogs::ClearShown();
    Reinicia();
    EXPECT_EQ(shell::Requests(), QStringList({"start " + PathOf("visor") + " uno dos"}));
    EXPECT_TRUE(frmAsistente().IsVisible());
    EXPECT_EQ(Fichero(), " 1 \r\n");
    // The tips come with the installation, on at start.
    EXPECT_TRUE(frmCon().IsVisible());
    EXPECT_FALSE(frmCon().Ctl<QLabel>("Label1")->text().isEmpty());
    EXPECT_TRUE(QFile::exists(PathOf("consejos.txt")));
    Foto(frmAsistente(), "asistente.png");
    Foto(frmCon(), "consejos.png");
    // The script ran, said so last, and is gone.
    EXPECT_EQ(Valor("Ventas.mdb", "SELECT Valor FROM Prueba").toInt(), 3);
    EXPECT_FALSE(QFile::exists(PathOf("Auto.sql")));
    // last() must not be called on an empty list, so this check stops the test first. The script's
    // message being the last dialog is what shows that it ran after the rest.
    ASSERT_FALSE(Dialogs::Shown().isEmpty());
    EXPECT_TRUE(Dialogs::Shown().last().prompt.startsWith("Sentencias del fichero Auto.sql"));

    // Switched off, both stay shut at the next start.
    frmAsistente().Check1->setChecked(false);
    frmCon().Ctl<QCheckBox>("Check1")->setChecked(true);
    frmCon().Aceptar();
    frmAsistente().Close();
    Reinicia();
    EXPECT_FALSE(frmAsistente().IsLoaded());
    EXPECT_FALSE(frmCon().IsLoaded());
}

// The assistant the start opened closes on Esc from whichever of its
// controls holds the focus, in both menu designs, as every window does; the
// main window stays.
TEST_F(Arranque, EscClosesTheAssistantTheStartOpenedInBothDesigns) {
    // The screen width is fixed so that the design does not depend on the machine running the
    // test; the 0 at the end gives the fixed value up again.
    FrmDiseno::Fija_Ancho_Pantalla(16000);
    for (bool moderno : {false, true}) {
        // The empty name leaves the focus where SetFocus puts it; the other two move it to the
        // party box and the start-up box. With both designs that makes six restarts.
        for (const char* foco : {"", "cmbClientes", "Check1"}) {
            SCOPED_TRACE(std::string(moderno ? "modern " : "classic ") + foco);
            // The setting is removed so that the assistant opens at this start, and the design
            // file is written before the restart because the new main window takes its design from
            // it.
            QFile::remove(PathOf("Asistente.ini"));
            ASSERT_TRUE(files::WriteLines(PathOf("conf_diseno.ini"), {moderno ? " 1 " : " 0 "}));
            Reinicia();
            ASSERT_EQ(MDIPrinc().Diseno_Moderno(), moderno);
            ASSERT_TRUE(frmAsistente().IsVisible());
            // The tips also open at the start and could hold the focus in place of the assistant.
            if (frmCon().IsLoaded()) frmCon().Close();
            frmAsistente().SetFocus();
            if (*foco) frmAsistente().Ctl(foco)->setFocus();
            // Esc is sent to the control that really has the focus, not to the window, so the test
            // covers the key's way up from that control. If the focus were elsewhere the result
            // would say nothing about the assistant, hence the two ASSERTs.
            QWidget* w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(frmAsistente().Widget()->isAncestorOf(w)) << "the focus is not in the assistant";
            QTest::keyClick(w, Qt::Key_Escape);
            EXPECT_FALSE(frmAsistente().IsLoaded()) << "Esc left the assistant open";
            EXPECT_TRUE(MDIPrinc().IsLoaded() && MDIPrinc().IsVisible());
        }
    }
    FrmDiseno::Fija_Ancho_Pantalla(0);
}

}  // namespace
