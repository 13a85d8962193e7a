// The appointment window: its time lists, the check against the technician's
// other appointments, saving into the yearly file of the date, moving and
// deleting, and the client and vehicle lookups.
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "data/BaseAno.h"
#include "data/NuevoAno.h"
#include "data/PuestaAlDia.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "support/TestEnv.h"
#include "shell/MDIPrinc.h"
#include "documents/frmUniversal.h"
#include "workshop/frmAveria.h"
#include "workshop/frmCitas.h"
#include "workshop/frmLocAparatos.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

namespace {

// Sends the press and release straight to the given widget with sendEvent, so its handlers have
// finished when this returns. The target needs neither the focus nor an active window.
void Tecla(int key, QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// Each test starts with one client, Ana O'Neil, and her only vehicle, 1234ABC, and with no yearly
// file made here. The tests drive the shared frmCitas() window, mostly through the object names of
// its boxes, and then read the yearly file back to see what was really stored.
class AppointmentWindow : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        // Both base files must be there before the inserts below. A failed ASSERT in SetUp also
        // keeps the test body from running on a half-made base.
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        db::Database v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        v.Execute("CREATE TABLE MarcaV (Nombre VARCHAR(100))");
        // The doubled quote stores the name as Ana O'Neil, so lookups and saves with this client
        // have to cope with an apostrophe. The two phones differ so that the phone test can tell
        // which column matched.
        v.Execute("INSERT INTO Clientes (Codigo, Nombre, Dni, Calle, Población, Provincia, CPostal, Tfno1, Tfno2) "
                  "VALUES ('1', 'Ana O''Neil', 'B1', 'Mayor 1', 'Soria', 'Soria', '42001', '975111', '600222')");
        v.Close();
        db::Database a = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
        // The vehicle is tied to its owner by name: Cliente holds the same text as Nombre in the
        // client row above.
        a.Execute("INSERT INTO Aparatos (Cliente, NSerie, Tipo, Marca, Modelo, Motor, Chasis, Color) "
                  "VALUES ('Ana O''Neil', '1234ABC', '90000', 'Seat', 'Ibiza', 'TDI', 'VIN1', 'Rojo')");
        a.Close();
    }
    void TearDown() override {
        // The window is one shared object, and refused saves leave it open. It is closed before
        // the base class tears its own part down, so that nothing open reaches the next test.
        if (frmCitas().IsLoaded()) frmCitas().Close();
        TestEnv::TearDown();
    }
    // Finds the box by its object name, and the callers use the result at once, so the names in
    // the tests must match those set in the window.
    static QComboBox* Combo(const char* n) { return frmCitas().Widget()->findChild<QComboBox*>(n); }
    static QLineEdit* Linea(const char* n) { return frmCitas().Widget()->findChild<QLineEdit*>(n); }
    // Picks the entry whose text matches exactly, as a user would from the list. A text not in the
    // list gives index -1, which leaves no entry chosen, and picking the entry already current
    // raises no change signal.
    static void Elige(const char* n, const QString& t) {
        QComboBox* c = Combo(n);
        c->setCurrentIndex(c->findText(t));
    }
    // Opens the file of that year, reads one value and closes it again, so a check sees what is
    // stored and not what the window still holds.
    QVariant Valor(int ano, const QString& sql) {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(QString::number(ano) + ".mdb"));
        const QVariant v = d.Scalar(sql);
        d.Close();
        return v;
    }
    // A new appointment on that day, technician, client, start and duration.
    void Nueva(const QString& fecha, const QString& tecnico, const QString& cliente, const QString& ini,
               const QString& dur) {
        // An ID of -1 stands for a new appointment; a stored one is opened with its number and
        // year. Entrar4 takes no duration, so it is chosen from the list afterwards and the end
        // time follows from it.
        frmCitas().Entrar4(-1, 0, fecha, tecnico, cliente, ini, false);
        Elige("cmbDuracion", dur);
    }
};

TEST_F(AppointmentWindow, DurationTextsAndMinutesConvertBothWays) {
    // Under an hour only minutes are written, a full hour drops them, and the rest joins both with
    // "y": 955 is 15 * 60 + 55, so "15h y 55 mins". Each text must read back as the same minutes.
    const struct { int minutos; const char* texto; } casos[] = {
        {0, "0 mins"}, {5, "5 mins"}, {55, "55 mins"}, {60, "1h"}, {65, "1h y 5 mins"}, {90, "1h y 30 mins"},
        {955, "15h y 55 mins"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(FrmCitas::Formatea_Duracion(c.minutos), QString::fromUtf8(c.texto)) << c.minutos;
        EXPECT_EQ(FrmCitas::Desformatea_Duracion(QString::fromUtf8(c.texto)), c.minutos) << c.texto;
    }
    // An empty box counts as no time, although 0 itself is written as "0 mins".
    EXPECT_EQ(FrmCitas::Desformatea_Duracion(""), 0);
}

TEST_F(AppointmentWindow, TabRunsTheTimesThePageShownTheTechnicianTheDateAndThePassButton) {
    Nueva("10/05/2031", "Luis", "Ana", "10:00", "1h");
    // Puts the focus on the first name and sends one Tab for each further name, comparing where
    // the focus lands. A failed ASSERT leaves only this lambda, so the second run below still
    // takes place.
    const auto recorre = [](const QStringList& orden) {
        frmCitas().Widget()->findChild<QWidget*>(orden.first())->setFocus();
        for (qsizetype i = 1; i < orden.size(); ++i) {
            ASSERT_NE(frmCitas().Widget()->focusWidget(), nullptr);
            // The key goes to the focus widget of the window itself, not of the application, so
            // the walk does not depend on the window being active.
            QTest::keyClick(frmCitas().Widget()->focusWidget(), Qt::Key_Tab);
            QWidget* foco = frmCitas().Widget()->focusWidget();
            ASSERT_NE(foco, nullptr);
            // An editable box's line edit stands for its combo.
            if (auto* combo = qobject_cast<QComboBox*>(foco->parentWidget())) foco = combo;
            EXPECT_EQ(foco->objectName(), orden[i]) << "after " << orden[i - 1].toStdString();
        }
    };
    recorre({"cmbHoraIni", "cmbDuracion", "cmbHoraFin", "cmbMatriculaB", "cmbClientesB", "txtTelefonoB", "txtMotivo",
             "cmbTecnico", "txtFecha", "Command1"});
    // Only the middle stretch changes with the page: the times lead into the boxes of the page
    // shown, and its last box leads out to the technician. Boxes of the hidden page must not take
    // a Tab.
    frmCitas().Selecciona_Pestana(2);
    recorre({"cmbHoraFin", "cmbClientes", "txtNif", "txtCalle", "txtPoblacion", "txtProvincia", "txtCPostal", "txtTfno",
             "cmbTecnico"});
}

// The three boxes keep to the rule that the end is the start plus the duration. What gives way
// depends on the box changed, and on whether a chosen end lies after the start.
TEST_F(AppointmentWindow, StartDurationAndEndStayInStep) {
    frmCitas().Entrar(-1, 0, false);
    // A day in steps of five minutes has 24 * 12 = 288 start times. The durations run from 0 to
    // 955 minutes in the same steps, which is 955 / 5 + 1 = 192 entries.
    EXPECT_EQ(Combo("cmbHoraIni")->count(), 288);
    EXPECT_EQ(Combo("cmbDuracion")->count(), 192);
    // A new appointment does not show Command2; the saving test below finds it once a stored one
    // is open.
    EXPECT_FALSE(frmCitas().Widget()->findChild<QWidget*>("Command2")->isVisible());

    Elige("cmbHoraIni", "10:00");
    Elige("cmbDuracion", "1h");
    EXPECT_EQ(Combo("cmbHoraFin")->currentText(), "11:00");
    Elige("cmbHoraFin", "11:30");   // after the start: the duration follows
    EXPECT_EQ(Combo("cmbDuracion")->currentText(), "1h y 30 mins");
    EXPECT_EQ(Combo("cmbHoraIni")->currentText(), "10:00");
    // Back to 10:00 to 11:00 first. The end chosen next, 09:30, lies before the start, so the hour
    // is kept and the start becomes 09:30 less 1h, 08:30.
    Elige("cmbDuracion", "1h");
    Elige("cmbHoraFin", "09:30");   // at or before the start: the start moves back
    EXPECT_EQ(Combo("cmbHoraIni")->currentText(), "08:30");
    EXPECT_EQ(Combo("cmbDuracion")->currentText(), "1h");

    Elige("cmbHoraIni", "23:00");
    // 23:00 plus two hours wraps round to 01:00. That end reads as earlier than the start, and the
    // checks make sure that it disturbs neither the start nor the duration.
    Elige("cmbDuracion", "2h");     // past midnight: the end on the next day
    EXPECT_EQ(Combo("cmbHoraFin")->currentText(), "01:00");
    EXPECT_EQ(Combo("cmbHoraIni")->currentText(), "23:00");
    EXPECT_EQ(Combo("cmbDuracion")->currentText(), "2h");
}

TEST_F(AppointmentWindow, SavesIntoANewYearlyFileAndShowsItAgain) {
    const QString ruta = Basico::Ruta_Fichero("2031.mdb");
    // The file must be missing beforehand, or finding it after the save would prove nothing.
    ASSERT_FALSE(QFileInfo::exists(ruta));
    Nueva("14/03/2031", "Luis", "Ana O'Neil", "09:00", "1h y 30 mins");
    Linea("txtColor")->setText("Azul");
    Linea("txtMotor")->setText("Diesel");
    Linea("txtMotivo")->setText("Ruido en frenos");
    frmCitas().Graba_Cita();
    EXPECT_FALSE(frmCitas().IsVisible());
    ASSERT_TRUE(QFileInfo::exists(ruta));
    EXPECT_EQ(Valor(2031, "SELECT ID FROM Cita WHERE Nombre = 'Ana O''Neil'").toInt(), 1);
    // The date is stored as year, month, day and the time as four digits, both without separators,
    // and the duration in minutes: 14/03/2031 at 09:00 for 1h y 30 mins gives 20310314, 0900 and
    // 90.
    EXPECT_EQ(Valor(2031, "SELECT Fecha || Hora || '/' || Duracion FROM Cita").toString(), "203103140900/90");

    // The year goes with the number because numbering starts again in each yearly file, so number
    // 1 alone would not say which appointment is meant.
    frmCitas().Entrar(1, 2031, false);
    EXPECT_EQ(Linea("txtFecha")->text(), "14/03/2031");
    EXPECT_EQ(Combo("cmbHoraFin")->currentText(), "10:30");
    EXPECT_EQ(Combo("cmbTecnico")->currentText(), "Luis");
    EXPECT_EQ(Combo("cmbClientes")->currentText(), "Ana O'Neil");   // the twin
    EXPECT_EQ(Linea("txtColor")->text(), "Azul");
    // The colour typed before saving comes back, while the engine box is expected to be empty.
    EXPECT_EQ(Linea("txtMotor")->text(), "");
    // isVisibleTo asks whether the button is shown within its window, whatever the state of the
    // window on the screen.
    EXPECT_TRUE(frmCitas().Widget()->findChild<QWidget*>("Command2")->isVisibleTo(frmCitas().Widget()));

    // Saved again unchanged: the same row, no second one.
    frmCitas().Graba_Cita();
    EXPECT_EQ(Valor(2031, "SELECT COUNT(*) FROM Cita").toInt(), 1);
    EXPECT_EQ(Valor(2031, "SELECT Tecnico FROM Cita WHERE ID = 1").toString(), "Luis");
}

TEST_F(AppointmentWindow, RefusesAnEmptyClientOrABadDate) {
    // Each case breaks a single rule. 31/02/2031 has the right shape but no such day exists, so it
    // gets a message of its own, apart from the one for a missing date.
    const struct { const char* cliente; const char* fecha; const char* mensaje; } casos[] = {
        {"", "01/02/2031", "No se ha especificado el cliente."},
        {"Ana", "", "No se ha indicado la fecha."},
        {"Ana", "31/02/2031", "La fecha no es válida."},
    };
    for (const auto& c : casos) {
        Nueva(QString::fromUtf8(c.fecha), "", QString::fromUtf8(c.cliente), "10:00", "1h");
        frmCitas().Graba_Cita();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), QString::fromUtf8(c.mensaje));
        EXPECT_TRUE(frmCitas().IsVisible());
    }
    // Two of the cases carry a date in 2031, so this also shows that the checks come before the
    // yearly file is created.
    EXPECT_FALSE(QFileInfo::exists(Basico::Ruta_Fichero("2031.mdb")));
}

TEST_F(AppointmentWindow, AsksOncePerCollidingAppointmentOfTheTechnician) {
    Nueva("10/05/2031", "Luis", "Primero", "10:00", "1h");
    frmCitas().Graba_Cita();
    // The two bookings of Luis do not touch, and Eva's has the same hour as Primero but another
    // technician, so these saves go through with no answer queued.
    Nueva("10/05/2031", "Luis", "Tarde", "23:00", "2h");   // ends after midnight
    frmCitas().Graba_Cita();
    Nueva("10/05/2031", "Eva", "Otro", "10:00", "1h");     // another technician
    frmCitas().Graba_Cita();
    ASSERT_EQ(Valor(2031, "SELECT COUNT(*) FROM Cita").toInt(), 3);

    // Two bookings collide when each starts before the other ends. 10:30 to 11:30 meets 10:00 to
    // 11:00, since 10:30 is before 11:00. Starting at 11:00 does not, as touching ends are
    // allowed. The last case needs the end of the late booking counted on the next day: its 01:00
    // read as plain clock time would lie before 23:30.
    const struct { const char* ini; const char* dur; bool pregunta; } casos[] = {
        {"10:00", "1h", true},        // same start and end
        {"10:15", "15 mins", true},   // inside
        {"09:00", "3h", true},        // around
        {"09:30", "1h", true},        // over its start
        {"10:30", "1h", true},        // over its end
        {"11:00", "1h", false},       // touching
        {"09:00", "1h", false},       // touching before
        {"23:30", "15 mins", true},   // inside the one running past midnight
    };
    for (const auto& c : casos) {
        ui::Dialogs::Reset();
        // The No is queued before saving because the question comes up inside Graba_Cita. The
        // cases without a question leave it unused.
        ui::Dialogs::QueueAnswer(ui::vbNo);
        Nueva("10/05/2031", "Luis", "Nuevo", QString::fromUtf8(c.ini), QString::fromUtf8(c.dur));
        frmCitas().Graba_Cita();
        if (c.pregunta) {
            EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("La cita a dar de alta se solapa con otra cita dada a: "))
                << c.ini << " " << c.dur;
            EXPECT_TRUE(frmCitas().IsVisible()) << c.ini;
        } else {
            EXPECT_FALSE(frmCitas().IsVisible()) << c.ini << " " << c.dur;
            db::Database d = db::Database::Open(Basico::Ruta_Fichero("2031.mdb"));
            // A case without a question has really saved its row. It is taken out again so that
            // the later cases and the count below still meet only the first three.
            d.Execute("DELETE FROM Cita WHERE Nombre = 'Nuevo'");
            d.Close();
        }
    }
    EXPECT_EQ(Valor(2031, "SELECT COUNT(*) FROM Cita").toInt(), 3);

    // Yes books it all the same.
    ui::Dialogs::Reset();
    ui::Dialogs::QueueAnswer(ui::vbYes);
    Nueva("10/05/2031", "Luis", "Nuevo", "10:00", "1h");
    frmCitas().Graba_Cita();
    // The first three hold 1 to 3, and the rows deleted in the loop leave no gap: the next number
    // comes from the rows present.
    EXPECT_EQ(Valor(2031, "SELECT ID FROM Cita WHERE Nombre = 'Nuevo'").toInt(), 4);
    EXPECT_EQ(ui::Dialogs::LastPrompt(),
              "La cita a dar de alta se solapa con otra cita dada a: Primero el 10/05/2031 en el horario 10:00 a "
              "11:00\r\n¿Desea no obstante darla de alta?");
}

TEST_F(AppointmentWindow, AMoveToAnotherYearLeavesTheOtherAppointmentsAlone) {
    // Numbers repeat between years: these saves give 1 and 2 in 2030 and 1 in 2031. A move that
    // kept its number, or removed the row in the wrong file, would hit somebody else's
    // appointment.
    Nueva("10/05/2030", "Luis", "Se muda", "10:00", "1h");
    frmCitas().Graba_Cita();
    Nueva("10/05/2030", "Luis", "Queda 2030", "12:00", "1h");
    frmCitas().Graba_Cita();
    Nueva("10/05/2031", "Luis", "Queda 2031", "12:00", "1h");
    frmCitas().Graba_Cita();

    frmCitas().Entrar(1, 2030, false);
    ASSERT_EQ(Combo("cmbClientesB")->currentText(), "Se muda");
    // The year of the new date chooses the file to write to, while the old row has to go from
    // 2030, the year the window was opened with.
    Linea("txtFecha")->setText("11/05/2031");
    frmCitas().Graba_Cita();
    EXPECT_EQ(Valor(2030, "SELECT COUNT(*) FROM Cita WHERE Nombre = 'Se muda'").toInt(), 0);
    EXPECT_EQ(Valor(2030, "SELECT Nombre FROM Cita WHERE ID = 2").toString(), "Queda 2030");
    EXPECT_EQ(Valor(2031, "SELECT Nombre FROM Cita WHERE ID = 1").toString(), "Queda 2031");
    // The moved appointment takes the next free number of its new file, 2, because 1 belongs to
    // Queda 2031.
    EXPECT_EQ(Valor(2031, "SELECT ID FROM Cita WHERE Nombre = 'Se muda'").toInt(), 2);
}

TEST_F(AppointmentWindow, DeleteAsksAndRemovesOnlyThatRow) {
    Nueva("10/05/2031", "Luis", "Uno", "10:00", "1h");
    frmCitas().Graba_Cita();
    Nueva("10/05/2031", "Luis", "Dos", "12:00", "1h");
    frmCitas().Graba_Cita();

    frmCitas().Entrar(1, 2031, false);
    ui::Dialogs::QueueAnswer(ui::vbNo);
    frmCitas().Elimina_Cita();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "¿Está seguro de eliminar la cita con Uno?");
    // No also closes the window; only the row is spared.
    EXPECT_FALSE(frmCitas().IsVisible());
    EXPECT_EQ(Valor(2031, "SELECT COUNT(*) FROM Cita").toInt(), 2);

    frmCitas().Entrar(1, 2031, false);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    frmCitas().Elimina_Cita();
    EXPECT_EQ(Valor(2031, "SELECT COUNT(*) FROM Cita").toInt(), 1);
    EXPECT_EQ(Valor(2031, "SELECT Nombre FROM Cita").toString(), "Dos");

    // A stored appointment that is gone opens as a new one.
    frmCitas().Entrar(1, 2031, false);
    // The number falls back to -1, the same mark that Nueva passes for a new appointment.
    EXPECT_EQ(frmCitas().ID_Cita, -1);
    EXPECT_EQ(Combo("cmbClientesB")->currentText(), "");
}

TEST_F(AppointmentWindow, LeavingPlateNameOrPhoneFillsTheRest) {
    QMainWindow* main = MDIPrinc().MainWindow();
    main->show();
    main->activateWindow();
    // The lookups run when a box loses the focus, and those events need an active window, so the
    // test stops here if the window cannot get it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    frmCitas().Entrar(-1, 0, false);
    QComboBox* matricula = Combo("cmbMatriculaB");
    // The box takes the focus before the text is set, so that moving on to txtMotivo really leaves
    // it and starts the lookup.
    matricula->setFocus();
    matricula->setEditText("1234ABC");
    Linea("txtMotivo")->setFocus();
    // What is typed on one page also shows in its twin on the other. The plate finds the vehicle,
    // the vehicle's Cliente finds the owner, and the owner gives the town and the first phone.
    EXPECT_EQ(Combo("cmbMatricula")->currentText(), "1234ABC");
    EXPECT_EQ(Combo("cmbMarca")->currentText(), "Seat");
    EXPECT_EQ(Linea("txtTipo")->text(), "90000");
    EXPECT_EQ(Combo("cmbClientesB")->currentText(), "Ana O'Neil");
    EXPECT_EQ(Linea("txtPoblacion")->text(), "Soria");
    EXPECT_EQ(Linea("txtTelefonoB")->text(), "975111");

    // A typed client name fills the client's data and its only vehicle.
    frmCitas().Entrar(-1, 0, false);
    QComboBox* cliente = Combo("cmbClientesB");
    cliente->setFocus();
    cliente->setEditText("Ana O'Neil");
    Linea("txtMotivo")->setFocus();
    EXPECT_EQ(Linea("txtNif")->text(), "B1");
    EXPECT_EQ(Combo("cmbMatriculaB")->currentText(), "1234ABC");
    EXPECT_EQ(Linea("txtColor")->text(), "Rojo");

    // The second phone finds the client.
    frmCitas().Entrar(-1, 0, false);
    QLineEdit* tfno = Linea("txtTelefonoB");
    tfno->setFocus();
    tfno->setText("600222");
    Linea("txtMotivo")->setFocus();
    EXPECT_EQ(Combo("cmbClientes")->currentText(), "Ana O'Neil");
    // The number typed stays in the box, although the client's first phone is 975111.
    EXPECT_EQ(Linea("txtTfno")->text(), "600222");
}

TEST_F(AppointmentWindow, EnterInTheReasonAndF6SaveEscClosesWithoutSaving) {
    Nueva("10/05/2031", "Luis", "Uno", "10:00", "1h");
    Linea("txtMotivo")->setFocus();
    Tecla(Qt::Key_Return, Linea("txtMotivo"));
    EXPECT_FALSE(frmCitas().IsVisible());
    EXPECT_EQ(Valor(2031, "SELECT COUNT(*) FROM Cita").toInt(), 1);

    Nueva("10/05/2031", "Luis", "Dos", "12:00", "1h");
    Tecla(Qt::Key_Escape, Linea("txtMotivo"));
    EXPECT_FALSE(frmCitas().IsVisible());
    // Escape has thrown Dos away, so the count stays at one. The three bookings lie two hours
    // apart so that no collision question gets in the way.
    EXPECT_EQ(Valor(2031, "SELECT COUNT(*) FROM Cita").toInt(), 1);

    Nueva("10/05/2031", "Luis", "Tres", "14:00", "1h");
    Tecla(Qt::Key_F6, Combo("cmbClientesB"));
    EXPECT_FALSE(frmCitas().IsVisible());
    EXPECT_EQ(Valor(2031, "SELECT COUNT(*) FROM Cita").toInt(), 2);
}

TEST_F(AppointmentWindow, AClientWithTwoVehiclesGetsThePicker) {
    db::Database a = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
    a.Execute("INSERT INTO Aparatos (Cliente, NSerie, Tipo, Marca, Modelo, Motor, Chasis, Color) "
              "VALUES ('Ana O''Neil', '9999ZZZ', '5000', 'Opel', 'Corsa', 'GDI', 'VIN2', 'Verde')");
    a.Close();
    QMainWindow* main = MDIPrinc().MainWindow();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    frmCitas().Entrar(-1, 0, false);
    Linea("txtColor")->setText("Blanco");
    bool picker = false;
    // The picker opens while the client box is losing the focus, so its script must be queued
    // before that happens.
    ui::Dialogs::QueueModal([&picker](ui::Form& f) {
        auto& loc = static_cast<FrmLocAparatos&>(f);
        picker = loc.iMision == "2";
        loc.Acepta_Vehiculo();   // the first row of the list
    });
    QComboBox* cliente = Combo("cmbClientesB");
    cliente->setFocus();
    cliente->setEditText("Ana O'Neil");
    Linea("txtMotivo")->setFocus();
    EXPECT_TRUE(picker);
    const QString plate = Combo("cmbMatriculaB")->currentText();
    // The order of the picker's rows is not relied on, so either plate will do, as long as both
    // plate boxes show the same one.
    EXPECT_TRUE(plate == "1234ABC" || plate == "9999ZZZ") << plate.toStdString();
    EXPECT_EQ(Combo("cmbMatricula")->currentText(), plate);
    EXPECT_FALSE(Combo("cmbMarca")->currentText().isEmpty());
    EXPECT_EQ(Linea("txtColor")->text(), "Blanco");   // the pick leaves the colour
}

TEST_F(AppointmentWindow, ANumberThatCannotBeReadStoresNothingAndKeepsTheWindow) {
    // The file is made first and only its Cita table taken away, so the save finds the year's file
    // but cannot read the last number. That must not be mistaken for an empty table, which would
    // start at 1.
    Basico::Crea_Base_Ano(2031);
    db::Database d = db::Database::Open(Basico::Ruta_Fichero("2031.mdb"));
    ASSERT_TRUE(d.Execute("DROP TABLE Cita"));
    d.Close();
    Nueva("10/05/2031", "Luis", "Uno", "10:00", "1h");
    frmCitas().Graba_Cita();
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se ha podido leer la numeración de las citas"));
    EXPECT_TRUE(frmCitas().IsVisible());
    EXPECT_EQ(Combo("cmbClientesB")->currentText(), "Uno");
}

TEST_F(AppointmentWindow, PassingToRepairHandsTheScreenToANewRepairOrder) {
    MDIPrinc().Actualiza_Mod();
    Basico::Crea_Base_Ano(QDate::currentDate().year());
    Nueva("10/05/2031", "Luis", "Ana O'Neil", "10:00", "1h");
    Combo("cmbMatriculaB")->setEditText("7777KKK");   // typed, not saved
    QString plate;
    // Starts as true, so a breakdown sheet that never opens makes the check below fail instead of
    // passing unnoticed.
    bool citaAbierta = true;
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        plate = static_cast<FrmAveria&>(f).txtNSerie->currentText();
        citaAbierta = frmCitas().IsVisible();   // gone before the sheet opens
    });
    frmCitas().Widget()->findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(plate, "7777KKK");
    EXPECT_FALSE(citaAbierta);
    EXPECT_EQ(frmUniversal().Nombre_Form, "Reps");
    EXPECT_EQ(frmUniversal().Nombre, "Ana O'Neil");
    EXPECT_FALSE(frmCitas().IsVisible());
    EXPECT_FALSE(QFileInfo::exists(Basico::Ruta_Fichero("2031.mdb")));   // nothing stored
    // TearDown closes only the appointment window, so the editor opened by the hand-over is closed
    // here.
    frmUniversal().Close();
}

TEST_F(AppointmentWindow, AppointmentsAreIndexedByNumberAndDateInNewAndOlderFiles) {
    Basico::Crea_Base_Ano(2031);
    const QString indices = "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Cita'";
    EXPECT_EQ(Valor(2031, indices).toInt(), 2);

    // A file from before the step catches up at its next look.
    db::Database d = db::Database::Open(Basico::Ruta_Fichero("2031.mdb"));
    // The index names are read from the file itself. The lambda ends the recordset before the
    // drops begin, as SQLite refuses to drop an index while a query is still reading.
    const QStringList nombres = [&d] {
        QStringList n;
        db::Recordset rs = d.OpenRecordset("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Cita'");
        for (; !rs.Eof(); rs.MoveNext()) n << rs.FieldText(0);
        return n;
    }();
    for (const QString& n : nombres) ASSERT_TRUE(d.Execute("DROP INDEX [" + n + "]"));
    // Sets the file's version back to just before the index step. Otherwise the update would take
    // the file as already done and leave the indexes missing.
    ASSERT_TRUE(d.Execute(QString("PRAGMA user_version = %1").arg(YearlyVersionBefore("Indices_Cita"))));
    ASSERT_TRUE(Pone_Al_Dia_Ano(d));
    d.Close();
    EXPECT_EQ(Valor(2031, indices).toInt(), 2);
}

}  // namespace
