// The desk tools: notes, the program run at start, the tips of the day and
// the phone book, as the menus and the modern bar open them.
#include "UtilidadesFixture.h"

#include "platform/ui/Grid.h"
#include "shell/mdDiseno.h"
#include "utilities/frmCon.h"
#include "utilities/frmEjecuta.h"
#include "utilities/frmEmail.h"
#include "utilities/frmLibreta.h"
#include "utilities/frmTelefonos.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace ui;

namespace {

// Adds to the base fixture what the desk tool tests share: the windows handed over for closing, a
// lookup of main window actions by object name, and a mouse click for labels, which have no
// click() of their own.
class Herramientas : public Utilidades {
protected:
    // The base SetUp runs first. The mail composer is not in this list, so the one test that opens
    // it adds it itself.
    void SetUp() override {
        Utilidades::SetUp();
        Cierra_Despues({&frmLibreta(), &frmEjecuta(), &frmCon(), &frmTelefonos()});
    }
    // EXPECT is used because gtest's ASSERT macros need a function returning void. A missing
    // action is recorded as a failure under its name, and the null pointer still goes back to the
    // caller.
    QAction* Item(const char* name) {
        auto* a = MDIPrinc().MainWindow()->findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Both events are sent straight to the widget and handled before sendEvent returns, so a test
    // can check the outcome on its next line. The point (3, 3) is local to the widget, which must
    // be large enough to contain it.
    static void Clic(QWidget* w) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // The buttons still held are NoButton here, since the left one has just been let go; the
        // button that caused the event is still the left.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
};

// ---- Notes ----

TEST_F(Herramientas, NotesComeBackExactlyAsSavedWithF6AndEscLeavesTheFileAlone) {
    Item("mnuNotas")->trigger();
    ASSERT_TRUE(frmLibreta().IsVisible());
    EXPECT_EQ(frmLibreta().Caption(), "Anotaciones");
    auto* texto = frmLibreta().Ctl<QPlainTextEdit>("Text1");
    EXPECT_TRUE(texto->toPlainText().isEmpty());   // no libreta.txt yet
    EXPECT_TRUE(texto->hasFocus());
    // Each oddity here is something a careless reader would lose: spaces at the end of a line and
    // of the whole text, a blank line, leading spaces, commas and inner quotes.
    const QString notas = "Llamar a Pérez, lunes  \nPedir \"filtro\" de aceite, 2 uds.\n\n  fin, ";
    texto->setPlainText(notas);
    Tecla(frmLibreta(), Qt::Key_F6);
    EXPECT_FALSE(frmLibreta().IsLoaded());
    // One quoted item, the quote typed stored doubled.
    EXPECT_EQ(Texto("libreta.txt"),
              "\"Llamar a Pérez, lunes  \r\nPedir \"\"filtro\"\" de aceite, 2 uds.\r\n\r\n  fin, \"\r\n");
    // Reading undoes the storing: doubled quotes become single, CRLF becomes a plain line feed,
    // and the line end after the closing quote is not part of the notes.
    EXPECT_EQ(FrmLibreta::Lee_Anotaciones(), notas);

    // Through the modern bar; Esc drops the edits.
    mdDiseno::Ejecuta_Opcion(81);
    // F6 unloaded the window, so the box is looked up again instead of trusting the earlier
    // pointer.
    texto = frmLibreta().Ctl<QPlainTextEdit>("Text1");
    EXPECT_EQ(texto->toPlainText(), notas);
    texto->setPlainText("otra cosa");
    Tecla(frmLibreta(), Qt::Key_Escape);
    EXPECT_FALSE(frmLibreta().IsLoaded());
    EXPECT_EQ(FrmLibreta::Lee_Anotaciones(), notas);

    // Empty notes: two quotes; a file in the old form (no quote inside) reads as before.
    frmLibreta().Entrar();
    frmLibreta().Ctl<QPlainTextEdit>("Text1")->clear();
    frmLibreta().Ctl<QPushButton>("cmdOk")->click();
    EXPECT_EQ(Texto("libreta.txt"), "\"\"\r\n");
    ASSERT_TRUE(files::WriteText(PathOf("libreta.txt"), "\"linea 1\r\nlinea, 2\"\r\n"));
    EXPECT_EQ(FrmLibreta::Lee_Anotaciones(), "linea 1\nlinea, 2");
}

// Tab walks each window in its order, out of the multi-line boxes too
// (which take no tab character).
TEST_F(Herramientas, TabWalksTheNotesThePhoneBookAndTheComposerInTheirOrder) {
    Cierra_Despues({&frmEmail()});
    // The test itself gives the focus to the first name in orden; each later name must be reached
    // with exactly one Tab from the one before.
    struct Case { ui::Form* ventana; std::function<void()> abre; QStringList orden; };
    const Case cases[] = {
        {&frmLibreta(), [] { frmLibreta().Entrar(); }, {"Text1", "cmdOk", "Command7"}},
        {&frmTelefonos(), [] { mdDiseno::Ejecuta_Opcion(82); }, {"txtNombre", "txtTelefono", "Grid", "Command1", "Command5"}},
        {&frmEmail(), [] { frmEmail().Entrar("ana@correo.es", "Asunto", "Texto", ""); },
         {"txtDestinatario", "txtAsunto", "txtTexto", "txtAttach", "Command1", "Command4", "Command7", "command2"}},
    };
    for (const Case& c : cases) {
        c.abre();
        ASSERT_TRUE(c.ventana->IsVisible()) << c.orden.first().toStdString();
        QWidget* w = c.ventana->Ctl<QWidget>(c.orden.first());
        ASSERT_NE(w, nullptr);
        w->setFocus();
        for (qsizetype i = 1; i < c.orden.size(); ++i) {
            // The key goes to whatever has the focus now, not to the expected control, so the walk
            // follows the window's real order.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* foco = QApplication::focusWidget();
            // Must stop the test: a null focus would be dereferenced by the next check and by the
            // next key press.
            ASSERT_NE(foco, nullptr);
            EXPECT_EQ(foco->objectName(), c.orden[i]) << "after " << c.orden[i - 1].toStdString();
        }
        // QPlainTextEdit by default inserts a tab character on Tab, so a box left with that
        // setting would show it in its text. In a window without such boxes the loop checks
        // nothing.
        for (auto* texto : c.ventana->Widget()->findChildren<QPlainTextEdit*>())
            EXPECT_FALSE(texto->toPlainText().contains(u'\t')) << texto->objectName().toStdString();
        c.ventana->Close();
    }
}

// ---- Program run at start ----

TEST_F(Herramientas, TheProgramRunAtStartIsEditedAndStartedAsTyped) {
    frmEjecuta().Ejecuta();   // no Ejecuta.ini: nothing
    EXPECT_TRUE(shell::Requests().isEmpty());
    ASSERT_TRUE(files::WriteText(PathOf("visor"), "#!/bin/sh\n"));
    // setPermissions replaces the whole set, so the current bits are read and the owner's execute
    // bit added to them; passing ExeOwner alone would take away reading and writing.
    QFile::setPermissions(PathOf("visor"), QFile::permissions(PathOf("visor")) | QFile::ExeOwner);

    Item("mnuEjecuta")->trigger();
    ASSERT_TRUE(frmEjecuta().IsVisible());
    EXPECT_EQ(frmEjecuta().Caption(), "Ejecución al inicio");
    auto* caja = frmEjecuta().Ctl<QLineEdit>("Text1");
    EXPECT_TRUE(caja->text().isEmpty());
    // Unlike the notes, this line is stored raw: its quotes are neither doubled nor wrapped in
    // others, and the comma does not split it.
    const QString linea = PathOf("visor") + " \"informe de hoy.txt\" -x,1";
    caja->setText(linea);
    Tecla(frmEjecuta(), Qt::Key_Return);   // Enter saves and closes
    EXPECT_FALSE(frmEjecuta().IsLoaded());
    EXPECT_EQ(Texto("Ejecuta.ini"), linea + "\r\n");
    EXPECT_TRUE(shell::Requests().isEmpty());   // nothing starts on saving

    frmEjecuta().Ejecuta();
    // ASSERT, because the next line indexes the first request.
    ASSERT_EQ(shell::Requests().size(), 1);
    // The quotes only delimit the argument with spaces: they stay in Ejecuta.ini but are gone from
    // the request.
    EXPECT_EQ(shell::Requests()[0], "start " + PathOf("visor") + " informe de hoy.txt -x,1");

    // Esc after editing: the file stays; an empty line runs nothing.
    frmEjecuta().Entrar();
    EXPECT_EQ(frmEjecuta().Ctl<QLineEdit>("Text1")->text(), linea);
    frmEjecuta().Ctl<QLineEdit>("Text1")->setText("otro");
    Tecla(frmEjecuta(), Qt::Key_Escape);
    EXPECT_EQ(FrmEjecuta::Lee_Ejecucion(), linea);
    frmEjecuta().Entrar();
    frmEjecuta().Ctl<QLineEdit>("Text1")->clear();
    Tecla(frmEjecuta(), Qt::Key_F6);
    // The file now exists but holds only a line end, a different case from the missing file at the
    // start of the test.
    EXPECT_EQ(Texto("Ejecuta.ini"), "\r\n");
    // The request from the earlier start is still listed; without clearing it the next check would
    // fail even if nothing new ran.
    shell::ClearRequests();
    frmEjecuta().Ejecuta();
    EXPECT_TRUE(shell::Requests().isEmpty());
}

// ---- Tips ----

TEST_F(Herramientas, TheTipsCheckBoxStandsOnTheNotesOwnYellow) {
    FrmCon::Instala_Consejos();
    Item("mnuContenido")->trigger();
    ASSERT_TRUE(frmCon().IsVisible());
    auto* casilla = frmCon().Ctl<QCheckBox>("Check1");
    auto* texto = frmCon().Ctl<QLabel>("Label2");
    // Lets pending layout and paint events finish before the positions are taken and the window is
    // grabbed.
    QApplication::processEvents();
    // The strip the box takes, past the end of its caption, and the note
    // around it are one colour.
    const QImage nota = frmCon().Frame()->grab().toImage();
    // Both points are mapped to the frame, because the image covers the whole frame while the
    // offsets are local to each control.
    const QPoint fin = casilla->mapTo(frmCon().Frame(), QPoint(casilla->width() - 3, casilla->height() / 2));
    const QPoint fondo = texto->mapTo(frmCon().Frame(), QPoint(texto->width() - 3, texto->height() - 3));
    EXPECT_EQ(QColor(nota.pixel(fin)), QColor(nota.pixel(fondo)));
    frmCon().Close();
}

TEST_F(Herramientas, TipsStepWithSiguienteAndAceptarStoresTheNextOne) {
    FrmCon::Instala_Consejos();
    // The installation's files: tips on, tip 1, the count of the tips supplied.
    files::ItemReader conf;
    ASSERT_TRUE(conf.Open(PathOf("confcon.txt")));
    EXPECT_EQ(conf.NextInt(), 1);
    EXPECT_EQ(conf.NextInt(), 1);
    const int total = conf.NextInt();
    EXPECT_GE(total, 5);
    EXPECT_TRUE(QFile::exists(PathOf("Mano.ico")));
    EXPECT_TRUE(FrmCon::Muestra_Al_Inicio());

    // Title and text pairs in the forms the reader must accept: a comma inside quotes, a line
    // break inside quotes, and a pair with no quotes at all.
    ASSERT_TRUE(files::WriteText(PathOf("consejos.txt"),
                                 "\"Uno\",\"Texto, uno\"\r\n\"Dos\",\"Texto\r\ndos\"\r\nTres,Texto tres\r\n"
                                 "\"Cuatro\",\"4\"\r\n\"Cinco\",\"5\"\r\n"));
    // The three numbers are the show at start flag, the tip to show and the total. The flag has no
    // spaces round it and the other two have one on each side, the same form expected back after
    // saving.
    ASSERT_TRUE(files::WriteText(PathOf("confcon.txt"), "1\r\n 3 \r\n 5 \r\n"));
    Item("mnuContenido")->trigger();
    ASSERT_TRUE(frmCon().IsVisible());
    auto* titulo = frmCon().Ctl<QLabel>("Label1");
    auto* texto = frmCon().Ctl<QLabel>("Label2");
    EXPECT_EQ(titulo->text(), "Tres");
    EXPECT_EQ(texto->text(), "Texto tres");
    // The box is the inverse of the stored flag: 1 leaves it clear, 0 ticks it.
    EXPECT_FALSE(frmCon().Ctl<QCheckBox>("Check1")->isChecked());
    Clic(frmCon().Ctl<QLabel>("Label3"));   // Siguiente
    EXPECT_EQ(titulo->text(), "Cuatro");
    Clic(frmCon().Ctl<QLabel>("Label3"));
    // From tip 4 the first of these two clicks reaches 5, the total; the second would be 6 and
    // wraps to 1.
    Clic(frmCon().Ctl<QLabel>("Label3"));   // past the last: the first
    EXPECT_EQ(titulo->text(), "Uno");
    EXPECT_EQ(texto->text(), "Texto, uno");
    Clic(frmCon().Ctl<QLabel>("Label4"));   // Aceptar: the tip after the one shown
    EXPECT_FALSE(frmCon().IsLoaded());
    // Tip 1 was showing, so 2 is stored; flag and total are unchanged.
    EXPECT_EQ(Texto("confcon.txt"), "1\r\n 2 \r\n 5 \r\n");

    // Through the modern bar: the box ticked stops them at start; Esc writes nothing.
    mdDiseno::Ejecuta_Opcion(85);
    // Tips keep the CRLF of the file, whereas the notes come back with plain line feeds.
    EXPECT_EQ(frmCon().Ctl<QLabel>("Label2")->text(), "Texto\r\ndos");
    frmCon().Ctl<QCheckBox>("Check1")->setChecked(true);
    Clic(frmCon().Ctl<QLabel>("Label3"));
    Tecla(frmCon(), Qt::Key_Escape);
    EXPECT_FALSE(frmCon().IsLoaded());
    // Both the tick and the step to tip 3 are dropped, so the next opening starts again from tip
    // 2.
    EXPECT_EQ(Texto("confcon.txt"), "1\r\n 2 \r\n 5 \r\n");
    frmCon().Show();
    frmCon().Ctl<QCheckBox>("Check1")->setChecked(true);
    Clic(frmCon().Ctl<QLabel>("Label4"));
    // The tick stores 0 as the flag, and tip 2 on show gives 3 as the next.
    EXPECT_EQ(Texto("confcon.txt"), "0\r\n 3 \r\n 5 \r\n");
    EXPECT_FALSE(FrmCon::Muestra_Al_Inicio());

    // A stored tip past the file: the last tip; the installation leaves existing files alone.
    ASSERT_TRUE(files::WriteText(PathOf("confcon.txt"), "0\r\n 9 \r\n 9 \r\n"));
    FrmCon::Instala_Consejos();
    frmCon().Show();
    // Both the stored tip and the total say 9, but the file has five entries, so the fifth is
    // shown.
    EXPECT_EQ(frmCon().Ctl<QLabel>("Label1")->text(), "Cinco");
    EXPECT_TRUE(frmCon().Ctl<QCheckBox>("Check1")->isChecked());
    // Neither the installation nor opening the window corrects the out of range numbers.
    EXPECT_EQ(Texto("confcon.txt"), "0\r\n 9 \r\n 9 \r\n");
}

TEST_F(Herramientas, WithoutConfconTheTipsOpenEmptyAndStepToTheFirst) {
    QFile::remove(PathOf("confcon.txt"));   // written by the start as the installation's
    // The window object outlives each test and keeps its counters, so both must be zeroed by hand
    // to get the unread state.
    frmCon().Consejo_Actual = frmCon().Total_Consejos = 0;   // as in a program that has not read them yet
    ASSERT_TRUE(files::WriteText(PathOf("consejos.txt"), "\"Uno\",\"1\"\r\n\"Dos\",\"2\"\r\n"));
    EXPECT_FALSE(FrmCon::Muestra_Al_Inicio());
    frmCon().Show();
    EXPECT_TRUE(frmCon().Ctl<QLabel>("Label1")->text().isEmpty());
    EXPECT_TRUE(frmCon().Ctl<QCheckBox>("Check1")->isChecked());
    // With a total of zero any step is past the last tip and wraps to the first, so the second
    // click shows Uno again although the file also has Dos.
    for (int i = 0; i < 2; ++i) {
        Clic(frmCon().Ctl<QLabel>("Label3"));
        EXPECT_EQ(frmCon().Ctl<QLabel>("Label1")->text(), "Uno");
    }
}

// ---- Phone book ----

class Listin : public Herramientas {
protected:
    // The rows overlap on purpose: García appears in both tables, and 600111222 is a client's
    // Tfno1 and a supplier's Movil. The expected lists in the tests depend on these exact rows.
    void SetUp() override {
        Herramientas::SetUp();
        Sql("Ventas.mdb", "DELETE FROM Clientes");
        Sql("Ventas.mdb", "DELETE FROM Proveedores");
        // Values are bound to placeholders, so the apostrophe in O'Donnell needs no escaping, and
        // QVariant keeps null, empty and blank numbers distinct.
        auto cliente = [this](const char* codigo, const QVariant& nombre, const QVariant& t1, const QVariant& t2,
                              const QVariant& movil, const QVariant& fax) {
            Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre, Tfno1, Tfno2, Movil, Fax) VALUES (?, ?, ?, ?, ?, ?)",
                {codigo, nombre, t1, t2, movil, fax});
        };
        auto proveedor = [this](const QVariant& nombre, const QVariant& t1, const QVariant& t2, const QVariant& movil,
                                const QVariant& fax) {
            Sql("Ventas.mdb", "INSERT INTO Proveedores (Proveedor, Tfno1, Tfno2, Movil, Fax) VALUES (?, ?, ?, ?, ?)",
                {nombre, t1, t2, movil, fax});
        };
        // A default QVariant is bound as SQL NULL.
        const QVariant nulo;
        cliente("1", "TALLERES GARCÍA", "912345678", nulo, "  ", "913000000");
        cliente("2", "O'Donnell Motor", "600111222", nulo, nulo, nulo);
        cliente("3", "Ana López", "91 234 56 78", nulo, nulo, nulo);
        proveedor("Recambios García", "933000000", "", nulo, nulo);
        proveedor("Neumáticos Sur", nulo, nulo, "600111222", nulo);
    }
    // Row 0 holds the headings, so results start at 1. Each becomes name|number|kind, which lets a
    // whole grid be compared as one list, order included.
    QStringList Filas() {
        QStringList out;
        Grid* g = frmTelefonos().Grid;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, 1) + "|" + g->TextMatrix(r, 2) + "|" + g->TextMatrix(r, 3);
        return out;
    }
    // Sets both boxes every time, so nothing typed for an earlier search narrows the next one.
    void Busca(const QString& nombre, const QString& telefono) {
        frmTelefonos().txtNombre->setText(nombre);
        frmTelefonos().txtTelefono->setText(telefono);
        frmTelefonos().Ctl<QPushButton>("Command1")->click();
    }
};

TEST_F(Listin, FindsNumbersByNameAndNamesByNumber) {
    Item("mnuListTel")->trigger();
    ASSERT_TRUE(frmTelefonos().IsVisible());
    EXPECT_EQ(frmTelefonos().Caption(), "Listín Telefónico");
    EXPECT_TRUE(frmTelefonos().txtNombre->hasFocus());
    Grid* g = frmTelefonos().Grid;
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_EQ(g->TextMatrix(0, 1), "Nombre");
    EXPECT_EQ(g->TextMatrix(0, 2), "Teléfono");

    struct Case { const char* nombre; const char* telefono; QStringList filas; const char* what; };
    const Case cases[] = {
        {"garcía", "", {"TALLERES GARCÍA|912345678|Tfno1", "TALLERES GARCÍA|913000000|Fax",
                        "Recambios García|933000000|Tfno1", "Recambios García||Tfno2"},
         "lower case inside the name; a client's blank number gives no row, a supplier's empty one does"},
        {"", "600111222", {"O'Donnell Motor|600111222|Tfno1", "Neumáticos Sur|600111222|Móvil"},
         "a number: clients first, then suppliers"},
        {"o'donnell", "", {"O'Donnell Motor|600111222|Tfno1"}, "an apostrophe in the name"},
        {"", "912345678", {"TALLERES GARCÍA|912345678|Tfno1", "TALLERES GARCÍA|913000000|Fax"},
         "a record found by one number lists all of them"},
        {"", "91 234 56 78", {"Ana López|91 234 56 78|Tfno1"}, "compared as typed"},
        {"", "912 345 678", {}, "a number written otherwise is not found"},
        {"garcía", "600111222", {}, "name and number must both hold"},
    };
    // The searches share one open window, so each case also proves that the previous rows were
    // cleared, above all those expecting no rows.
    for (const Case& c : cases) {
        Busca(c.nombre, c.telefono);
        EXPECT_EQ(Filas(), c.filas) << c.what;
    }
    // Both empty: the warning, the results stay, the focus to the name.
    Busca("garcía", "");
    // The last case left the grid empty, so García is searched again to have rows that could be
    // lost.
    const QStringList antes = Filas();
    Dialogs::ClearShown();
    Busca("", "");
    EXPECT_EQ(Dialogs::LastPrompt(), "Ha de introducir algún dato antes de localizar.");
    EXPECT_EQ(Filas(), antes);
    EXPECT_TRUE(frmTelefonos().txtNombre->hasFocus());
}

TEST_F(Listin, EnterWalksFromTheNameToTheNumberAndSearchesThere) {
    mdDiseno::Ejecuta_Opcion(82);
    ASSERT_TRUE(frmTelefonos().IsVisible());
    frmTelefonos().txtNombre->setText("sur");
    Tecla(frmTelefonos(), Qt::Key_Return, frmTelefonos().txtNombre);
    EXPECT_TRUE(frmTelefonos().txtTelefono->hasFocus());
    EXPECT_EQ(frmTelefonos().Grid->Rows(), 1);   // no search yet
    Tecla(frmTelefonos(), Qt::Key_Return, frmTelefonos().txtTelefono);
    // "sur" matches the end of the name in another case. The supplier's null numbers give no rows,
    // leaving only the mobile.
    EXPECT_EQ(Filas(), QStringList({"Neumáticos Sur|600111222|Móvil"}));
    Tecla(frmTelefonos(), Qt::Key_Escape);
    EXPECT_FALSE(frmTelefonos().IsLoaded());
    // Utilities refused: neither the menu item nor the code opens it.
    Basico::Perfil_Actual = "1111111100";
    mdDiseno::Ejecuta_Opcion(82);
    Item("mnuListTel")->trigger();
    // Esc had unloaded the window before, so this one check covers both attempts to open it.
    EXPECT_FALSE(frmTelefonos().IsLoaded());
}

}  // namespace
