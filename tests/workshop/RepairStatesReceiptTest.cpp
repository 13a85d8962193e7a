// Repair-order states with their e-mail settings, the drop-off receipt's
// lines and their printing, and the choice of repair-order prints.
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "data/Instalacion.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "shell/MDIPrinc.h"
#include "shell/mdDiseno.h"
#include "support/TestEnv.h"
#include "workshop/frmConfResguardo.h"
#include "workshop/frmGestEstados.h"
#include "workshop/frmSelImp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Drives three workshop windows through their real controls: the editor of repair-order states,
// the editor of the receipt's lines and the choice of prints. A test fills tables, opens a window,
// presses its buttons or keys, and then reads Ventas.mdb or the choice file to see what was kept.
// Questions are answered from a queue, so an answer is queued before the step that asks for it.
// Each window is one shared object reached through its function, which is why it is closed after a
// test. The printing tests further down build on the same fixture and look at what was drawn.
class RepairStates : public TestEnv {
protected:
    // The base has to be prepared before Estado can be emptied. With the table empty, a test knows
    // the position of each state it inserts, since the list shows nothing else. Perfil_Actual is
    // shared by the whole program, so it is cleared to keep an earlier value out of the test.
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        Basico::Perfil_Actual.clear();
        Sql("DELETE FROM Estado");
    }
    // A failed ASSERT can leave a test with a window still open, so closing is done here and not
    // at the end of the tests. The windows go first, then the main window if it was loaded, and
    // the environment last.
    void TearDown() override {
        frmGestEstados().Close();
        frmConfResguardo().Close();
        frmSelImp().Close();
        frmUniversal().Close();
        if (MDIPrinc().IsLoaded()) MDIPrinc().Close();
        TestEnv::TearDown();
    }
    // Each call opens and closes its own connection, so none of the test's stays open while a
    // window works on the base. Values passed in p are bound as parameters and need no quoting, as
    // with the apostrophe in "Listo d'entrega". A failed ASSERT leaves only this helper: the test
    // is marked as failed but runs on.
    void Sql(const QString& sql, const QVariantList& p = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(base.Execute(sql, p)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    // Each row becomes one string with its fields joined by a bar, so a whole result compares with
    // a single QStringList. An empty field leaves two bars together. A query that does not open
    // gives the same empty list as one without rows.
    QStringList Filas(const QString& sql) {
        QStringList out;
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        db::Recordset rs = base.OpenRecordset(sql);
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            QStringList f;
            for (int i = 0; i < rs.FieldCount(); ++i) f << rs.FieldText(i);
            out << f.join("|");
        }
        rs.Close();
        base.Close();
        return out;
    }
    // The events go straight to the widget, which therefore needs no focus, and are handled before
    // the call returns. Press and release are both sent, so handling tied to either one runs.
    static void Tecla(QWidget* w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
    // Controls are looked up by name at each call, so the lookup still works after the window has
    // been closed and entered again.
    template <class T = QWidget>
    static T* G(const char* n) { return frmGestEstados().Ctl<T>(QLatin1String(n)); }
    template <class T = QWidget>
    static T* R(const char* n) { return frmConfResguardo().Ctl<T>(QLatin1String(n)); }
};

// ------------------------------------------------------------------ states

TEST_F(RepairStates, LookupsAnswerFalseOrEmptyForNoRowNullOrAnotherValue) {
    // Both flags are 1, the value that counts as yes, and the name carries an apostrophe that the
    // lookups below have to cope with.
    Sql("INSERT INTO Estado (nombre, Manda_EMail, Confirma_EMail, Asunto_EMail, Plantilla_EMail) VALUES (?, 1, 1, ?, ?)",
        {"Listo d'entrega", "Su [MARCA]", "Hola [MATRICULA]"});
    // Neither flag is zero, yet both must answer false: only 1 means yes, not every value other
    // than zero.
    Sql("INSERT INTO Estado (nombre, Manda_EMail, Confirma_EMail) VALUES ('Dos', 2, -1)");
    Sql("INSERT INTO Estado (nombre) VALUES ('Nulo')");
    auto& g = frmGestEstados();
    EXPECT_TRUE(g.Envia_EMail("listo d'entrega")) << "found whatever the case";
    EXPECT_TRUE(g.Confirma_EMail("Listo d'entrega"));
    EXPECT_EQ(g.Asunto_EMail("Listo d'entrega"), "Su [MARCA]");
    EXPECT_EQ(g.Texto_EMail("Listo d'entrega"), "Hola [MATRICULA]");
    // Four ways of having no answer: Dos has flags other than 1 and no texts, Nulo was stored with
    // its name alone, and the empty name and Otro have no row at all.
    for (const char* e : {"Dos", "Nulo", "", "Otro"}) {
        EXPECT_FALSE(g.Envia_EMail(e)) << e;
        EXPECT_FALSE(g.Confirma_EMail(e)) << e;
        EXPECT_EQ(g.Asunto_EMail(e), "") << e;
        EXPECT_EQ(g.Texto_EMail(e), "") << e;
    }
    EXPECT_FALSE(g.IsLoaded()) << "the lookups build no window";
}

// Follows one session in the window: a state is edited, one is added, one is deleted, and F6 saves
// the lot. The changes stay in the list until that save, so the table is read both before and
// after it.
TEST_F(RepairStates, EditorAddsChangesAndDeletesStatesAndSavesThem) {
    Sql("INSERT INTO Estado (nombre) VALUES ('Recibido')");
    Sql("INSERT INTO Estado (nombre, Manda_EMail, Asunto_EMail, Plantilla_EMail) VALUES ('En taller', 1, 'Asunto', 'Texto')");
    MDIPrinc().Muestra();
    mdDiseno::Ejecuta_Opcion(18);
    ASSERT_TRUE(frmGestEstados().IsLoaded()) << "code 18 opens the states";
    EXPECT_EQ(frmGestEstados().Caption(), "Gestión de Estados");
    auto* lista = G<QListWidget>("lstEstados");
    ASSERT_EQ(lista->count(), 2);
    EXPECT_EQ(lista->item(0)->text(), "En taller") << "name order";
    // isHidden reads the control's own flag. isVisible would also depend on the windows around it
    // being on screen.
    EXPECT_TRUE(G("txtEMail")->isHidden());
    EXPECT_EQ(G<QLineEdit>("txtEstado")->maxLength(), 50);
    EXPECT_FALSE(G("Label6")->isHidden()) << "no e-mail account yet: the hint shows";

    // A click asks first; No opens it for editing with its settings.
    ui::Dialogs::QueueAnswer(ui::vbNo);
    // The question is asked and answered inside this call, so the answer had to be in the queue
    // already.
    frmGestEstados().Elige_Estado(0);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Desea eliminar el estado seleccionado");
    EXPECT_EQ(G<QLineEdit>("txtEstado")->text(), "En taller");
    EXPECT_TRUE(G<QCheckBox>("chEmail")->isChecked());
    EXPECT_FALSE(G("txtEMail")->isHidden());
    EXPECT_EQ(G<QPlainTextEdit>("txtEMail")->toPlainText(), "Texto");
    // This tick is the only change made to En taller. It turns up after the save as the second 1
    // in "En taller|1|1|Asunto|0|".
    G<QCheckBox>("chConfirmaEMail")->setChecked(true);
    G<QPushButton>("cmdIntroducir")->click();
    // Storing the entry empties the name box, which leaves the editor ready for another state.
    EXPECT_EQ(G<QLineEdit>("txtEstado")->text(), "");
    ui::Dialogs::ClearShown();

    // Moved to with the arrow keys, a state asks the same.
    lista->setCurrentRow(0);   // the window's own change asks nothing
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "");
    ui::Dialogs::ClearShown();
    ui::Dialogs::QueueAnswer(ui::vbNo);
    // A real key press passes through the list's own handling and moves from row 0 to row 1,
    // Recibido. That counts as the user's move and asks, where setCurrentRow above did not.
    QTest::keyClick(lista, Qt::Key_Down);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Desea eliminar el estado seleccionado");
    EXPECT_EQ(G<QLineEdit>("txtEstado")->text(), "Recibido");
    G<QLineEdit>("txtEstado")->clear();
    // With -1 no entry counts as being edited, so the state typed next is added as a new one and
    // the list grows to three instead of Recibido being changed.
    frmGestEstados().Indice_Actual = -1;   // left without storing it
    lista->clearSelection();
    lista->setCurrentRow(-1);
    ui::Dialogs::ClearShown();

    // A new state: ticking e-mail offers the default template, subject empty.
    G<QLineEdit>("txtEstado")->setText("Terminado");
    G<QCheckBox>("chEmail")->setChecked(true);
    EXPECT_EQ(G<QPlainTextEdit>("txtEMail")->toPlainText(),
              "Estimado cliente, \n su vehículo [MARCA] [MODELO] con matrícula [MATRICULA] ...");
    EXPECT_EQ(G<QLineEdit>("txtAsunto")->text(), "");
    // A line typed after the template's own.
    G<QPlainTextEdit>("txtEMail")->moveCursor(QTextCursor::End);
    // insertPlainText writes at the cursor, hence the move to the end first. The template has two
    // lines and this makes a third, which the block count confirms after reopening.
    G<QPlainTextEdit>("txtEMail")->insertPlainText("\nUn saludo.");
    G<QCheckBox>("chSMS")->setChecked(true);
    G<QPlainTextEdit>("txtSMS")->setPlainText("SMS [MATRICULA]");
    // Unticking only turns Manda_SMS to 0. The text stays with the state, as "0|SMS [MATRICULA]"
    // shows after the save.
    G<QCheckBox>("chSMS")->setChecked(false);   // hidden, still stored
    // Enter in the name box does the work of the button: the state goes into the list, not yet
    // into the table.
    Tecla(G("txtEstado"), Qt::Key_Return);
    ASSERT_EQ(lista->count(), 3);
    EXPECT_EQ(lista->item(2)->text(), "Terminado");

    // Refusals: an empty name, a name another entry has.
    G<QPushButton>("Picture3")->click();
    // The name box was emptied when Terminado went in, so this click meets an empty name.
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Es necesario introducir el nombre de estado.");
    G<QLineEdit>("txtEstado")->setText("Recibido");
    G<QPushButton>("Picture3")->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ya existe dicho estado.");
    // A name left in the box would be taken at the save as typed and not stored, and would bring
    // up a question that has no queued answer.
    G<QLineEdit>("txtEstado")->clear();

    // Yes deletes from the list only.
    ui::Dialogs::QueueAnswer(ui::vbYes);
    // Row 1 is Recibido, between En taller and Terminado.
    frmGestEstados().Elige_Estado(1);
    EXPECT_EQ(lista->count(), 2);
    // The table still holds what it had on opening: Recibido is there although the list has lost
    // it, and Terminado is not there yet.
    EXPECT_EQ(Filas("SELECT nombre FROM Estado ORDER BY nombre"), QStringList({"En taller", "Recibido"}));

    Tecla(G("txtEstado"), Qt::Key_F6);
    EXPECT_FALSE(frmGestEstados().IsLoaded());
    // One save carries everything over: Recibido is gone, En taller has its confirmation flag and
    // Terminado is new. The two bars together in its row are the subject that was left empty.
    EXPECT_EQ(Filas("SELECT nombre, Manda_EMail, Confirma_EMail, Asunto_EMail, Manda_SMS, Plantilla_SMS FROM Estado "
                    "ORDER BY nombre"),
              QStringList({"En taller|1|1|Asunto|0|", "Terminado|1|0||0|SMS [MATRICULA]"}));
    EXPECT_TRUE(frmGestEstados().Confirma_EMail("En taller"));
    // The template is stored with CR LF line ends, typed lines and all; the
    // one stored before keeps its text.
    EXPECT_EQ(frmGestEstados().Texto_EMail("Terminado"),
              "Estimado cliente, \r\n su vehículo [MARCA] [MODELO] con matrícula [MATRICULA] ...\r\nUn saludo.");
    EXPECT_EQ(frmGestEstados().Texto_EMail("En taller"), "Texto");
    // Read back into the box, it shows the same lines.
    frmGestEstados().Entrar();
    ui::Dialogs::QueueAnswer(ui::vbNo);
    // With Recibido deleted, Terminado has moved up to row 1.
    frmGestEstados().Elige_Estado(1);
    EXPECT_EQ(G<QLineEdit>("txtEstado")->text(), "Terminado");
    // Two line ends must give three lines. Taking CR and LF as separate breaks would give five.
    EXPECT_EQ(G<QPlainTextEdit>("txtEMail")->document()->blockCount(), 3);
    EXPECT_EQ(G<QPlainTextEdit>("txtEMail")->toPlainText(),
              "Estimado cliente, \n su vehículo [MARCA] [MODELO] con matrícula [MATRICULA] ...\nUn saludo.");
    frmGestEstados().Close();
}

// The list in the window is a working copy: Esc drops it, and a save brings the table into line
// with it. A list that could not be read must therefore never be saved, or the stored states would
// be lost.
TEST_F(RepairStates, EscapeKeepsTheTableAndAFailedReadIsNeverSaved) {
    Sql("INSERT INTO Estado (nombre) VALUES ('Recibido')");
    frmGestEstados().Entrar();
    ui::Dialogs::QueueAnswer(ui::vbYes);
    frmGestEstados().Elige_Estado(0);
    // Recibido has already left the list at this point, so finding it in the table afterwards
    // shows that deleting touched only the window.
    Tecla(G("txtEstado"), Qt::Key_Escape);
    EXPECT_FALSE(frmGestEstados().IsLoaded());
    EXPECT_EQ(Filas("SELECT nombre FROM Estado"), QStringList({"Recibido"}));

    // The name typed and not stored: Yes stores it at the save.
    frmGestEstados().Entrar();
    G<QLineEdit>("txtEstado")->setText("Avisado");
    // This Yes answers a question that the save itself asks on finding a name in the box that was
    // never entered in the list.
    ui::Dialogs::QueueAnswer(ui::vbYes);
    G<QPushButton>("cmdOk")->click();
    EXPECT_EQ(Filas("SELECT nombre FROM Estado ORDER BY nombre"), QStringList({"Avisado", "Recibido"}));

    // A table that cannot be read: said, and the save refused.
    Sql("ALTER TABLE Estado RENAME TO Estado_Aparte");
    // Renaming the table makes the read fail while its rows stay intact, so they can be counted
    // once the old name is back.
    frmGestEstados().Entrar();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "No se han podido leer los estados de reparación.");
    G<QPushButton>("cmdOk")->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Los estados no se pudieron leer al abrir la ventana: no se graba.");
    // A refused save also leaves the window open. The two rows counted below are Avisado and
    // Recibido.
    EXPECT_TRUE(frmGestEstados().IsLoaded());
    Sql("ALTER TABLE Estado_Aparte RENAME TO Estado");
    EXPECT_EQ(Filas("SELECT nombre FROM Estado").size(), 2);
}

// ------------------------------------------------------------------ receipt lines

TEST_F(RepairStates, ReceiptEditorStoresOnlyWhenAccepted) {
    MDIPrinc().Muestra();
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuConfImpReg");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    ASSERT_TRUE(frmConfResguardo().IsLoaded());
    auto* lista = R<QListWidget>("lstDatos");
    // One entry for each row of Conf_Resguardos. The same number is counted after an accept and
    // after a refused one, so neither adds nor loses rows.
    ASSERT_EQ(lista->count(), 26);
    // Opening shows the first row at once. It is the title of the workshop copy, ticked for that
    // copy alone, which the table stores as 100.
    EXPECT_EQ(R<QPlainTextEdit>("txtResena")->toPlainText(), "(Resguardo para el taller)");
    EXPECT_TRUE(R<QCheckBox>("chTaller")->isChecked());
    EXPECT_FALSE(R<QCheckBox>("chVehiculo")->isChecked());

    // Changes on two rows, then Esc: nothing stored.
    R<QPlainTextEdit>("txtResena")->setPlainText("Copia del taller");
    // Moving to another row has to keep the text typed for row 0 while the boxes change over to
    // row 4, Nombre cliente.
    lista->setCurrentRow(4);
    R<QPlainTextEdit>("txtResena")->setPlainText("Cliente d'honor:");
    R<QCheckBox>("chVehiculo")->setChecked(false);
    Tecla(lista, Qt::Key_Escape);
    EXPECT_EQ(Filas("SELECT Resenas FROM Conf_Resguardos WHERE Datos = 'Nombre cliente'"), QStringList({"Cliente:"}));

    // The same and Enter: both rows stored, the apostrophe too.
    frmConfResguardo().Entrar();
    // The list fetched earlier belonged to the window that Esc closed, so it is looked up again.
    lista = R<QListWidget>("lstDatos");
    R<QPlainTextEdit>("txtResena")->setPlainText("Copia del taller");
    lista->setCurrentRow(4);
    R<QPlainTextEdit>("txtResena")->setPlainText("Cliente d'honor:");
    // Resguardos has one digit for each copy, in the order workshop, vehicle, customer. Without
    // the vehicle copy this row is stored as 101.
    R<QCheckBox>("chVehiculo")->setChecked(false);
    // Enter accepts the window even from the box of several lines, where it would normally start a
    // new line. The stored text has no line break added.
    Tecla(R("txtResena"), Qt::Key_Return);
    EXPECT_FALSE(frmConfResguardo().IsLoaded());
    EXPECT_EQ(Filas("SELECT Datos, Resenas, Resguardos FROM Conf_Resguardos WHERE Datos IN "
                    "('Resguardo para el taller', 'Nombre cliente')"),
              QStringList({"Resguardo para el taller|Copia del taller|100", "Nombre cliente|Cliente d'honor:|101"}));
    EXPECT_EQ(Filas("SELECT Datos FROM Conf_Resguardos").size(), 26);

    // A table that cannot be read: said, and never emptied by an accept.
    Sql("ALTER TABLE Conf_Resguardos RENAME TO Conf_Aparte");
    frmConfResguardo().Entrar();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "No se ha podido leer la configuración de los resguardos.");
    // No rows were read, so there is nothing valid to write back: the accept is refused and the
    // window stays open.
    R<QPushButton>("cmdOK")->click();
    EXPECT_TRUE(frmConfResguardo().IsLoaded());
    Sql("ALTER TABLE Conf_Aparte RENAME TO Conf_Resguardos");
    EXPECT_EQ(Filas("SELECT Datos FROM Conf_Resguardos").size(), 26);
}

// ------------------------------------------------------------------ choice of prints

TEST_F(RepairStates, ChoiceOfPrintsStartsFromTheLastAcceptedOne) {
    bool doc = false, taller = false, vehiculo = false, cliente = false;
    // The window never gives "x" as an answer, so finding "Sí" afterwards proves that the call
    // wrote it.
    QString renuncia = "x";
    // Devuelve_Impresiones returns only when its window closes. The function queued here runs
    // while the window is open and has to close it, or the call would not come back.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Selección de impresiones");
        // No choice has been accepted yet in this test, and all four boxes start ticked.
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(f.Ctl<QCheckBox>(QString("chImp%1").arg(i))->isChecked()) << i;
        // The boxes chImp0 to chImp3 come back as doc, taller, vehiculo and cliente in that order,
        // so this one turns vehiculo to false.
        f.Ctl<QCheckBox>("chImp2")->setChecked(false);
        Tecla(f.Ctl<QCheckBox>("chImp0"), Qt::Key_F6);   // no answer: refused
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "Se ha de indicar si el cliente solicita presupuesto");
        EXPECT_TRUE(f.IsLoaded());
        f.Ctl<QComboBox>("cmbRenuncia")->setCurrentIndex(0);
        Tecla(f.Ctl<QCheckBox>("chImp0"), Qt::Key_Return);
    });
    frmSelImp().Devuelve_Impresiones(doc, taller, vehiculo, cliente, renuncia);
    EXPECT_TRUE(doc && taller && !vehiculo && cliente);
    EXPECT_EQ(renuncia, "Sí");
    QStringList l;
    ASSERT_TRUE(files::ReadLines(PathOf("ConfSelImpReps.ini"), l));
    // One line for each box, in the same order. The digit stands between two spaces, which are
    // part of the line.
    EXPECT_EQ(l, QStringList({" 1 ", " 1 ", " 0 ", " 1 "}));

    // Esc cancels: four false, the last answer, the file as it was.
    bool abierta = false;
    ui::Dialogs::QueueModal([&abierta](ui::Form& f) {
        EXPECT_FALSE(f.Ctl<QCheckBox>("chImp2")->isChecked());
        // The ticks come back from the file but the answer does not: it starts unchosen each time
        // the window opens.
        EXPECT_EQ(f.Ctl<QComboBox>("cmbRenuncia")->currentIndex(), -1);
        f.Ctl<QCheckBox>("chImp2")->setChecked(true);
        Tecla(f.Ctl<QCheckBox>("chImp0"), Qt::Key_Escape);
        // Read right after the key and inside the modal run, so it tells whether Esc itself closed
        // the window.
        abierta = f.IsLoaded();
    });
    frmSelImp().Devuelve_Impresiones(doc, taller, vehiculo, cliente, renuncia);
    EXPECT_FALSE(abierta) << "Esc closes the choice";
    EXPECT_FALSE(doc || taller || vehiculo || cliente);
    EXPECT_EQ(renuncia, "Sí");
    ASSERT_TRUE(files::ReadLines(PathOf("ConfSelImpReps.ini"), l));
    EXPECT_EQ(l, QStringList({" 1 ", " 1 ", " 0 ", " 1 "}));

    // The document alone needs no answer.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        // Only the boxes of the copies are cleared. The document's box is still ticked from the
        // last accepted choice, which the cancelled run did not change.
        for (int i = 1; i < 4; ++i) f.Ctl<QCheckBox>(QString("chImp%1").arg(i))->setChecked(false);
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    frmSelImp().Devuelve_Impresiones(doc, taller, vehiculo, cliente, renuncia);
    EXPECT_TRUE(doc);
    // Accepting without an answer returns an empty text, while the cancel above left the earlier
    // "Sí" in place.
    EXPECT_EQ(renuncia, "");
}

// The choice worked with the keys alone, pressed where the focus is: Space
// ticks, the arrows move from choice to choice and from answer to answer,
// Tab moves on; none of them closes it. Only Enter and F6 accept, and Esc,
// "Salir" and the close box cancel.
TEST_F(RepairStates, TheChoiceOfPrintsIsWorkedWithTheKeysAndClosesOnlyOnEscOrAnAccept) {
    // Gives an empty name when nothing has the focus, so a lost focus shows up as a failed
    // comparison and not as a crash.
    auto foco = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    // The key goes to whatever has the focus, as on a real keyboard, and not to a control picked
    // by the test. A focus in the wrong place therefore changes the outcome.
    auto pulsa = [](Qt::Key k) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, k);
    };
    // The focus given as a click gives it, the window in front.
    auto enfoca = [](QWidget* w) {
        // A widget has the focus only while its window is the active one, and activation arrives
        // through events. Hence the order: activate, set the focus, process events, and only then
        // check.
        w->window()->activateWindow();
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(w->hasFocus()) << w->objectName().toStdString();
    };
    // Each value starts as the opposite of the expected result, so all four prove that the accept
    // wrote them.
    bool doc = true, taller = true, vehiculo = false, cliente = false;
    QString renuncia;
    QStringList recorrido;   // where the focus stood after each key
    bool abierta = true;
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        auto* respuesta = f.Ctl<QComboBox>("cmbRenuncia");
        enfoca(f.Ctl<QCheckBox>("chImp0"));
        // Space unticks chImp0 and then chImp1, with one Up among the Downs to show that the
        // arrows go both ways. The eighth key enters the answer box with nothing chosen. The next
        // three stay inside it and change the answer, and Tab leaves it for cmdOk.
        const struct {
            Qt::Key tecla;
            const char* foco;   // after the key
        } pasos[] = {{Qt::Key_Space, "chImp0"}, {Qt::Key_Down, "chImp1"}, {Qt::Key_Space, "chImp1"},
                     {Qt::Key_Down, "chImp2"},  {Qt::Key_Up, "chImp1"},   {Qt::Key_Down, "chImp2"},
                     {Qt::Key_Down, "chImp3"},  {Qt::Key_Down, "cmbRenuncia"}, {Qt::Key_Down, "cmbRenuncia"},
                     {Qt::Key_Down, "cmbRenuncia"}, {Qt::Key_Up, "cmbRenuncia"}, {Qt::Key_Tab, "cmdOk"}};
        QStringList respuestas;
        for (const auto& p : pasos) {
            pulsa(p.tecla);
            // A key that closed the window ends the run before its controls are touched again.
            // recorrido then holds the keys that worked, and its size of less than 12 is reported
            // after the call.
            if (!f.IsLoaded()) {
                abierta = false;
                return;
            }
            EXPECT_EQ(foco(), p.foco) << QKeySequence(p.tecla).toString().toStdString();
            recorrido << foco();
            if (foco() == "cmbRenuncia") respuestas << respuesta->currentText();
        }
        // Down chose the first answer, then the second; Up came back.
        EXPECT_EQ(respuestas, QStringList({"", "Sí", "No", "Sí"}));
        EXPECT_FALSE(f.Ctl<QCheckBox>("chImp0")->isChecked());
        EXPECT_FALSE(f.Ctl<QCheckBox>("chImp1")->isChecked());
        // The Tab left the focus on cmdOk, so Enter is pressed there.
        pulsa(Qt::Key_Return);
        abierta = f.IsLoaded();
    });
    frmSelImp().Devuelve_Impresiones(doc, taller, vehiculo, cliente, renuncia);
    EXPECT_FALSE(abierta) << "Enter accepts";
    EXPECT_EQ(recorrido.size(), 12) << "a key closed the choice after " << recorrido.join(", ").toStdString();
    EXPECT_TRUE(!doc && !taller && vehiculo && cliente);
    EXPECT_EQ(renuncia, "Sí");
    QStringList l;
    ASSERT_TRUE(files::ReadLines(PathOf("ConfSelImpReps.ini"), l));
    EXPECT_EQ(l, QStringList({" 0 ", " 0 ", " 1 ", " 1 "}));

    // F6 with a copy ticked and no answer: refused, the choice stays; the
    // answer chosen with the keys lets it through.
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        enfoca(f.Ctl<QCheckBox>("chImp2"));
        // Clears the prompts of earlier runs, so that the one read below can only come from this
        // F6.
        ui::Dialogs::ClearShown();
        pulsa(Qt::Key_F6);
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "Se ha de indicar si el cliente solicita presupuesto");
        ASSERT_TRUE(f.IsLoaded());
        enfoca(f.Ctl<QComboBox>("cmbRenuncia"));
        // Opened with no answer, the box goes to "Sí" with the first Down and to "No" with the
        // second, the value returned below.
        pulsa(Qt::Key_Down);
        pulsa(Qt::Key_Down);
        pulsa(Qt::Key_F6);
        abierta = f.IsLoaded();
    });
    frmSelImp().Devuelve_Impresiones(doc, taller, vehiculo, cliente, renuncia);
    EXPECT_FALSE(abierta);
    EXPECT_TRUE(!doc && !taller && vehiculo && cliente);
    EXPECT_EQ(renuncia, "No");

    // The ways that cancel: four false, the file as it was.
    const struct {
        const char* que;
        // Receives the open form, because the controls it presses can be looked up only while the
        // window is loaded.
        std::function<void(ui::Form&)> cierra;
    } cancelaciones[] = {
        {"Esc on a choice", [&](ui::Form& f) {
             enfoca(f.Ctl<QCheckBox>("chImp1"));
             pulsa(Qt::Key_Escape);
         }},
        {"Space on Salir", [&](ui::Form& f) {
             enfoca(f.Ctl<QPushButton>("Command7"));
             pulsa(Qt::Key_Space);
         }},
        {"the close box", [](ui::Form& f) { f.Frame()->close(); }},
    };
    for (const auto& c : cancelaciones) {
        SCOPED_TRACE(c.que);
        // All start true, so the four false values below must have been written by the cancel.
        doc = taller = vehiculo = cliente = true;
        ui::Dialogs::QueueModal([&](ui::Form& f) {
            // The file has this box as 0. The tick makes a real change that would show up in the
            // file if a cancel stored it.
            f.Ctl<QCheckBox>("chImp0")->setChecked(true);   // changed, then dropped
            c.cierra(f);
            abierta = f.IsLoaded();
        });
        frmSelImp().Devuelve_Impresiones(doc, taller, vehiculo, cliente, renuncia);
        EXPECT_FALSE(abierta);
        EXPECT_FALSE(doc || taller || vehiculo || cliente);
        // "No" is the answer accepted in the F6 run above. A cancel leaves the caller's text
        // alone.
        EXPECT_EQ(renuncia, "No");
        ASSERT_TRUE(files::ReadLines(PathOf("ConfSelImpReps.ini"), l));
        EXPECT_EQ(l, QStringList({" 0 ", " 0 ", " 1 ", " 1 "}));
    }
}

// ------------------------------------------------------------------ receipt printing

class ReceiptPrinting : public RepairStates {
protected:
    // The receipt takes its values from the fields of the order window, so they are set directly
    // without opening it. TearDown closes that window too.
    void Orden(const QString& averia) {
        auto& u = frmUniversal();
        u.Calle = "Calle Mayor, 5";
        u.CPostal = "28001";
        u.Poblacion = "Madrid";
        u.Provincia = "Madrid";
        u.Tfno = "600 000 000";
        u.NSerie = "1234BCD";
        // The receipt prints this field as the kilometres, under the label "Kms:".
        u.Tipo = "120000";
        u.marca = "Seat";
        u.Modelo = "Ibiza";
        u.Chasis = "VSS123";
        u.Color = "Rojo";
        u.Descripcion = averia;
        u.Reparacion = "Cambiar pastillas y discos.";
        u.FEntrega = "20/12/2026";
    }
    // Three copies in thirds of the page, as the print command lays them out.
    double Tres_Copias(const QString& renuncia) {
        // ScaleHeight answers in the unit in force, so centimetres are set before it is read. The
        // band limits passed on are in the same unit: on a page 29.7 high, h is 9.9 and copy 2
        // runs from 9.9 to 19.8.
        print::Printer().SetScaleMode(print::vbCentimeters);
        const double h = print::Printer().ScaleHeight() / 3;
        // The number picks the copy's title and its digit in Resguardos: 1 for the workshop, 2 for
        // the vehicle, 3 for the customer.
        for (int copia = 1; copia <= 3; ++copia)
            frmConfResguardo().Imprime_Resguardo(renuncia, (copia - 1) * h, copia * h, copia);
        // The page is ended once, after the last copy, so the three share a single page.
        print::Printer().EndDoc();
        return h;
    }
};

// Four rows of the configuration are changed first, each for one of the checks: a line for one
// copy only, a title carried by none, a row that is not there and a footer text.
TEST_F(ReceiptPrinting, ThreeCopiesInTheirBandsWithTitlesValuesAndDashedCutLines) {
    Orden("No frena bien.\nRuido al frenar.");
    Sql("UPDATE Conf_Resguardos SET Resguardos = '100' WHERE Datos = 'Kms'");
    // The title is still expected on the third copy below: titles are printed whatever their
    // digits say.
    Sql("UPDATE Conf_Resguardos SET Resguardos = '000' WHERE Datos = 'Resguardo para el cliente'");
    Sql("DELETE FROM Conf_Resguardos WHERE Datos = 'Chasis'");
    Sql("UPDATE Conf_Resguardos SET Resenas = 'Gracias por su confianza.' WHERE Datos = 'Texto pie'");
    // The recorder takes the printer's place, so it is set before Tres_Copias makes its first
    // printer call.
    auto& rec = print::UseRecorder();
    const double h = Tres_Copias("No");
    // Recorded positions are in twips, 1440 to the inch and so about 566.9 to the centimetre.
    const double twipsCm = 1440 / 2.54;
    ASSERT_EQ(rec.Pages(), 1);
    // Each copy's title, grey, in its own band.
    const char* titulos[] = {"(Resguardo para el taller)", "(Resguardo para adjuntar al vehículo)",
                             "(Resguardo para el cliente)"};
    for (int c = 0; c < 3; ++c) {
        const print::Drawn* t = nullptr;
        for (const auto& d : rec.Items())
            if (d.kind == print::Drawn::Kind::Text && d.text == QString::fromUtf8(titulos[c])) t = &d;
        ASSERT_NE(t, nullptr) << titulos[c];
        // The title stands half a centimetre below the top of its band, about 283 twips for the
        // first copy. The margin of 2 allows for rounding.
        EXPECT_NEAR(t->y1, (c * h + 0.5) * twipsCm, 2) << titulos[c];
        EXPECT_EQ(t->color, ui::VbColor(0xC0C0C0));
    }
    const QStringList textos = rec.Texts();
    EXPECT_EQ(textos.count("28001 Madrid"), 3) << textos.join("|").toStdString();
    EXPECT_EQ(textos.count("120000"), 1) << "only the workshop copy carries the kilometres";
    EXPECT_EQ(textos.count("Kms:"), 1);
    EXPECT_EQ(textos.count("VSS123"), 0) << "a missing row prints as not carried";
    // count compares whole texts, so the breakdown's "No frena bien." is not taken for the answer.
    EXPECT_EQ(textos.count("No"), 3);
    // filter looks for a part of the text, so the footer is found once in each copy even if it is
    // broken into several lines.
    EXPECT_EQ(textos.filter("Gracias").size(), 3) << textos.filter("confianza").join("|").toStdString();
    // Dashed grey cut lines at the bottom of each band; nothing below them.
    int cortes = 0;
    for (const auto& d : rec.Items()) {
        if (d.kind == print::Drawn::Kind::Line && d.drawStyle == print::vbDash) {
            ++cortes;
            // The counter has already gone up, so the first line is expected at h, the second at
            // 2h and the third at 3h, the foot of the page. The lines must also come in the order
            // of the copies.
            EXPECT_NEAR(d.y1, cortes * h * twipsCm, 2);
        }
    }
    EXPECT_EQ(cortes, 3);
    EXPECT_EQ(print::Printer().DrawStyle(), print::vbSolid) << "the line style is restored";
}

TEST_F(ReceiptPrinting, ALongBreakdownIsCutSoTheCopyEndsAboveItsCutLine) {
    QString largo;
    // 120 times a sentence of 77 characters, over 9000 in all, is far more than a third of a page
    // can hold.
    for (int i = 0; i < 120; ++i) largo += "El vehículo presenta una avería en el sistema de frenos que hay que revisar. ";
    Orden(largo);
    auto& rec = print::UseRecorder();
    const double h = Tres_Copias("Sí");
    const double twipsCm = 1440 / 2.54;
    QList<const print::Drawn*> pies;
    bool corte = false;
    for (const auto& d : rec.Items()) {
        if (d.kind != print::Drawn::Kind::Text) continue;
        if (d.text.trimmed().endsWith("...")) corte = true;
        // The signature label marks how far down a copy reaches. If it stays above the cut line,
        // the breakdown was shortened enough to leave it room.
        if (d.text == "Firma cliente:") pies << &d;
    }
    EXPECT_TRUE(corte) << "the last kept line ends in ...";
    ASSERT_EQ(pies.size(), 3);
    // Texts are recorded in the order they are printed, so entry c belongs to copy c + 1.
    for (int c = 0; c < 3; ++c) {
        EXPECT_GT(pies[c]->y1, c * h * twipsCm);
        EXPECT_LT(pies[c]->y2, (c + 1) * h * twipsCm) << "copy " << c + 1 << " stays in its band";
    }
    // Every text of a copy lies inside its band.
    for (const auto& d : rec.Items())
        if (d.kind == print::Drawn::Kind::Text) EXPECT_LE(d.y2, 3 * h * twipsCm + 1) << d.text.toStdString();

    // The page as a person would see it.
    print::UsePdf(PathOf("resguardos.pdf"));
    // The output now goes to a PDF in place of the recorder, so the same order has to be printed a
    // second time.
    Tres_Copias("Sí");
    EXPECT_GT(QFileInfo(PathOf("resguardos.pdf")).size(), 1000);
    // Only when this variable names a path is the page kept for looking at. QFile::copy does not
    // overwrite, so a file already at that path stays as it was.
    const QString copia = qEnvironmentVariable("GARVENDO_RESGUARDO_PDF");
    if (!copia.isEmpty()) QFile::copy(PathOf("resguardos.pdf"), copia);
}

}  // namespace
