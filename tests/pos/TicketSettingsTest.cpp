// "Configuración Impresión de Tickets" and "Configuración Impresora Ticket":
// loading a series' files, saving the four files, the printer, drawer and
// display dialog, and the customer display output.
#include "support/TestEnv.h"

#include "common/Basico_Texto.h"
#include "data/Instalacion.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "pos/TicketTexto.h"
#include "pos/frmConfImpTicket.h"
#include "pos/frmConfTicket.h"
#include "pos/frmLogoTicket.h"
#include "shell/MDIPrinc.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using ui::Dialogs;

// GoogleTest finds this overload by argument-dependent lookup. QString lives in the global
// namespace, so the function must stand there too and not inside the unnamed namespace below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Sends the press and the release straight to w, whatever holds the focus. Both calls return only
// after the event is handled, so a caller can check the result on its next line. The release goes
// out even when the press closed the window, so w must outlive the closing.
void Pulsa(QWidget* w, int key) {
    // A text box inserts the text of the event, not its key code, so Return needs "\r" to start a
    // new line in the message box. Esc and F6 carry no text.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

}  // namespace

class TicketSettingsTest : public TestEnv {
protected:
    // The base set-up comes first because the later steps work on the environment it prepares. If
    // the ASSERT fails, GoogleTest skips the test body but still runs TearDown.
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
    }
    // The windows are reached through global accessors, so one left open by a failed check could
    // still be there for the next test. They are closed while the test environment is still up,
    // before the base class takes it down.
    void TearDown() override {
        frmConfImpTicket().Close();
        frmConfTicket().Close();
        frmLogoTicket().Close();
        TestEnv::TearDown();
    }
    // The ASSERT leaves only this helper when the write fails. The test is marked as failed but
    // goes on to its next line.
    void Write(const QString& name, const QStringList& lines) { ASSERT_TRUE(files::WriteLines(PathOf(name), lines)); }
    QStringList Lines(const QString& name) {
        QStringList l;
        files::ReadLines(PathOf(name), l);
        return l;
    }
    // Lists the settings files by name order, so callers can compare the whole list and notice a
    // file too many as well as one missing. The first pattern covers the CarTicket, ConfImpTicket,
    // Fuentes_Ticket and LogoTicket files; Puertos.ini matches none of them.
    QStringList IniFiles() {
        return QDir(Folder()).entryList({"*Ticket*.ini", "ConfConc*.ini", "Cliente_Def*.ini"}, QDir::Files,
                                        QDir::Name);
    }
    // Looks a control up by name in the settings window, not in the printer dialog; the dialog
    // handlers use f.Ctl instead. An unknown name gives nullptr, so a misspelt one crashes at the
    // first arrow.
    template <class T = QWidget>
    T* C(const char* name) { return frmConfTicket().Ctl<T>(QLatin1String(name)); }
    // The same object that frmConfTicket() returns throughout. SerieT selects the suffix of the
    // file names ("B" gives ConfImpTicketB.ini, empty gives ConfImpTicket.ini), so the tests set
    // it before Show().
    FrmConfTicket& t = frmConfTicket();
};

TEST_F(TicketSettingsTest, TheMenuOpensTheTemplateAndCancellingWritesNothingElse) {
    // One series only: the window edits ConfImpTicket.ini.
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuConfImpTickets");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_TRUE(t.IsVisible());
    EXPECT_EQ(t.Caption(), "Configuración Impresión de Tickets");
    EXPECT_EQ(t.SerieT, "");
    EXPECT_EQ(C<QLineEdit>("txtResNumero")->text(), "N. Ticket: ");
    EXPECT_EQ(C<QPlainTextEdit>("txtMensaje")->toPlainText(), "IVA INCLUIDO\nGRACIAS POR SU VISITA");
    EXPECT_EQ(C<QLineEdit>("txtDependiente")->text(), "");
    EXPECT_TRUE(C<QRadioButton>("opTipo_0")->isChecked());
    EXPECT_TRUE(C<QCheckBox>("chMoneda2")->isChecked());
    EXPECT_EQ(t.Margen, 3);
    EXPECT_EQ(Basico::Fuentes_Ticket[7].Nombre, "Courier New");
    Pulsa(C<QLineEdit>("txtNombre"), Qt::Key_Escape);
    EXPECT_FALSE(t.IsLoaded());
    // Loading alone creates these two files. The fonts are at their defaults in memory, yet no
    // Fuentes_Ticket.ini appears, nor a ConfConc or Cliente_Def file: reading those must not
    // create them.
    EXPECT_EQ(IniFiles(), (QStringList{"CarTicket.ini", "ConfImpTicket.ini"}));

    // A series with no files: its configuration and margin only.
    t.SerieT = "B";
    t.Show();
    Pulsa(C<QLineEdit>("txtNombre"), Qt::Key_Escape);
    EXPECT_EQ(IniFiles(), (QStringList{"CarTicket.ini", "CarTicketB.ini", "ConfImpTicket.ini", "ConfImpTicketB.ini"}));
}

TEST_F(TicketSettingsTest, AcceptingWritesTheFourFilesAndTheNextTicketUsesThem) {
    t.SerieT = "B";
    t.Show();
    C<QLineEdit>("txtNombre")->setText("Talleres Gómez");
    // The company data typed line by line: Enter there starts a new line,
    // the window neither saves nor closes, and the typing stays in the box.
    auto* datos = C<QPlainTextEdit>("txtDatos");
    datos->clear();
    datos->setFocus();
    for (const char* linea : {"C.I.F.: B1", "Mayor, 3"}) {
        QTest::keyClicks(datos, QString::fromUtf8(linea));
        QTest::keyClick(datos, Qt::Key_Return);
        ASSERT_TRUE(t.IsLoaded()) << "Enter in the company data closed the window";
    }
    EXPECT_EQ(datos->toPlainText(), "C.I.F.: B1\nMayor, 3\n");   // ends with a line break
    C<QLineEdit>("txtResNumero")->setText("Ticket nº ");
    C<QLineEdit>("txtDependiente")->setText("Le atendió: ");
    C<QPlainTextEdit>("txtMensaje")->setPlainText("Gracias");
    C<QCheckBox>("chMoneda2")->setChecked(false);
    C<QRadioButton>("opTipo_2")->setChecked(true);
    auto* mensaje = C<QPlainTextEdit>("txtMensaje");
    mensaje->setFocus();
    mensaje->moveCursor(QTextCursor::End);
    Pulsa(mensaje, Qt::Key_Return);   // Enter in the message: a new line there
    ASSERT_TRUE(t.IsLoaded());
    EXPECT_EQ(mensaje->toPlainText(), "Gracias\n");
    mensaje->setPlainText("Gracias");
    Pulsa(C<QLineEdit>("txtResNumero"), Qt::Key_Return);   // Enter elsewhere saves and closes
    EXPECT_FALSE(t.IsLoaded());
    const QStringList conf = Lines("ConfImpTicketB.ini");
    // The "2" counts the company lines that follow. The box held "C.I.F.: B1\nMayor, 3\n", and its
    // final line break does not count as a third, empty line. The first caption therefore sits at
    // index 4.
    EXPECT_EQ(conf.mid(0, 5), (QStringList{"Talleres Gómez", "2", "C.I.F.: B1", "Mayor, 3", "Ticket nº "}));
    // With two company lines the eight captions take indexes 4 to 11. Index 12 is the chMoneda2
    // switch, 13 the number of message lines and 14 the caption and first message line joined by
    // "^".
    EXPECT_EQ(conf.mid(12, 3), (QStringList{"0", "1", "Le atendió: ^Gracias"}));
    // The device trailer of a copy of the template, with its defaults.
    EXPECT_EQ(conf.mid(15), (QStringList{"2", "LPT1 (Paralelo)", "30", "", "Sin corte de papel",
                                         "Sin apertura de cajón", "", "LPT1 (Paralelo 1)", "0", "5"}));
    EXPECT_EQ(Lines("CarTicketB.ini"), (QStringList{"25", "3"}));
    // The file holds the number of the chosen option, here opTipo_2. Ticket_Ampliado and
    // Imprime_Codigo read it back from there.
    EXPECT_EQ(Lines("ConfConcB.ini"), QStringList{"2"});
    const QStringList fuentes = Lines("Fuentes_TicketB.ini");
    // One line for the graphic switch plus 13 elements of five lines each: 1 + 13 * 5 = 66.
    ASSERT_EQ(fuentes.size(), 66);
    EXPECT_EQ(fuentes.mid(1, 5), (QStringList{"0", "0", "Courier New", "10", "0"}));

    // The next ticket reads them.
    t.SerieT = "B";
    ticket::Documento d;
    d.Serie = "B";
    d.Numero = "9";
    const QStringList texto = ticket::Compone(d, 0, false, true).Cadena.split("\r\n");
    EXPECT_EQ(texto.mid(0, 4), (QStringList{"Talleres Gómez", "C.I.F.: B1", "Mayor, 3", "Ticket nº  9"}));
    EXPECT_TRUE(texto.contains("Gracias"));

    // Empty caption and message: M = 1 and "^".
    t.Show();
    // The line break typed at the end was not stored, so it does not come back on loading.
    EXPECT_EQ(C<QPlainTextEdit>("txtDatos")->toPlainText(), "C.I.F.: B1\nMayor, 3");
    EXPECT_TRUE(C<QRadioButton>("opTipo_2")->isChecked());
    C<QLineEdit>("txtDependiente")->clear();
    C<QPlainTextEdit>("txtMensaje")->clear();
    C<QPushButton>("cmdOk")->click();
    EXPECT_EQ(Lines("ConfImpTicketB.ini").mid(13, 2), (QStringList{"1", "^"}));
}

TEST_F(TicketSettingsTest, AFontButtonChangesItsElementOnly) {
    QStringList fuentes{"1"};
    for (int e = 1; e <= 13; ++e) fuentes << "0" << "0" << QString("DejaVu Sans") << "8.25" << "0";
    Write("Fuentes_Ticket.ini", fuentes);
    t.SerieT = "";
    t.Show();
    EXPECT_EQ(t.Impresora_Grafica, 1);
    EXPECT_EQ(t.Ctl<QPushButton>("cmdFuentes_6"), nullptr);   // elements 7 and 8 have no button
    // The click on the font button opens a modal dialog and returns only when it closes. The
    // handler that fills it in must therefore be queued before the click.
    Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QLineEdit>("txtTamano")->setText("12");
        f.Ctl<QCheckBox>("chNegrita")->setChecked(true);
        f.Ctl<QPushButton>("cmdAceptar")->click();
    });
    // Buttons count from 0 and elements from 1, so cmdFuentes_4 edits element 5.
    C<QPushButton>("cmdFuentes_4")->click();
    C<QPushButton>("cmdOk")->click();
    const QStringList l = Lines("Fuentes_Ticket.ini");
    ASSERT_EQ(l.size(), 66);
    for (int e = 1; e <= 13; ++e) {
        const QStringList r = l.mid(1 + (e - 1) * 5, 5);
        if (e == 5)
            EXPECT_EQ(r, (QStringList{"1", "0", "DejaVu Sans", "12", "0"}));
        else
            EXPECT_EQ(r, (QStringList{"0", "0", "DejaVu Sans", "8.25", "0"})) << e;   // the fraction kept
    }
}

TEST_F(TicketSettingsTest, ThePrinterDialogHandsItsValuesBack) {
    print::UseTestPrinters({"Ticketera"});
    // No company lines and no message lines, so the eight empty captions take indexes 2 to 9 and
    // the device trailer starts at 12. Saving adds a message line, which moves the trailer to 13.
    Write("ConfImpTicket.ini", {"N", "0", "", "", "", "", "", "", "", "", "0", "0", "1", "Oficina de otro puesto",
                                "32", "chr(27) + chr(64)", "Sin corte de papel", "Sin apertura de cajón",
                                "COM1 (Serie 1)^abc", "Conectado a la impresora", "1", "4"});
    t.SerieT = "";
    t.Show();
    QStringList visor, impresoras;
    QString elegida, anchoVisor, entradaVisor;
    Dialogs::QueueModal([&](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Configuración Impresora Ticket");
        auto* printer = f.Ctl<QComboBox>("cmbPrinter");
        for (int i = 0; i < printer->count(); ++i) impresoras << printer->itemText(i);
        elegida = printer->currentText();
        auto* cmbVisor = f.Ctl<QComboBox>("cmbVisor");
        for (int i = 0; i < cmbVisor->count(); ++i) visor << cmbVisor->itemText(i);
        entradaVisor = cmbVisor->currentText();
        anchoVisor = f.Ctl<QLineEdit>("txtCarVisor")->text();
        EXPECT_TRUE(f.Ctl<QRadioButton>("Option1")->isChecked());
        EXPECT_EQ(f.Ctl<QComboBox>("cmbInicio")->currentText(), "chr(27) + chr(64)");
        EXPECT_EQ(f.Ctl<QLineEdit>("txtLin")->text(), "4");
        // Characters refused: the dialog stays and nothing changes.
        for (const char* malo : {"", "abc", "0"}) {
            f.Ctl<QLineEdit>("txtCaracteres")->setText(malo);
            // Emptied before each press, so that the message at position 0 belongs to this attempt
            // and not to an earlier one.
            Dialogs::ClearShown();
            f.Ctl<QPushButton>("cmdOk")->click();
            EXPECT_EQ(Dialogs::Shown().value(0).prompt, "Número de Caracteres no Válido") << malo;
            EXPECT_TRUE(frmConfImpTicket().IsVisible());
        }
        EXPECT_EQ(frmConfTicket().Caracteres, 32);
        // The leading number is enough: "40 caracteres" is accepted as 40. The next press then
        // gets past this check and stops at the margin.
        f.Ctl<QLineEdit>("txtCaracteres")->setText("40 caracteres");
        f.Ctl<QLineEdit>("txtMargen")->setText("x");
        Dialogs::ClearShown();
        f.Ctl<QPushButton>("cmdOk")->click();
        EXPECT_EQ(Dialogs::Shown().value(0).prompt, "Número de caracteres de margen no válido");
        f.Ctl<QLineEdit>("txtMargen")->setText("2");
        f.Ctl<QComboBox>("cmbPuertoCajon")->setEditText("COM4");
        f.Ctl<QComboBox>("cmbCorte")->setCurrentIndex(3);
        f.Ctl<QCheckBox>("chGrafica")->setChecked(true);
        Pulsa(f.Ctl<QLineEdit>("txtMargen"), Qt::Key_F6);
    });
    C<QPushButton>("Command2")->click();
    // The accepted values are already in the settings window here, before its own cmdOk writes
    // them to the files.
    EXPECT_EQ(t.Caracteres, 40);
    // A printer this workstation lacks stays chosen; the display without a
    // width shows 20; installed printers close the display list.
    EXPECT_EQ(impresoras, (QStringList{"Ticketera", "Oficina de otro puesto"}));
    EXPECT_EQ(elegida, "Oficina de otro puesto");
    EXPECT_EQ(entradaVisor, "COM1 (Serie 1)");
    EXPECT_EQ(anchoVisor, "20");
    EXPECT_EQ(visor.size(), 8);
    EXPECT_EQ(visor.last(), "Ticketera (Ticketera)");
    C<QPushButton>("cmdOk")->click();
    // M was 0: the save writes the empty caption and message as M = 1 and "^".
    EXPECT_EQ(Lines("ConfImpTicket.ini").mid(11),
              (QStringList{"1", "^", "1", "Oficina de otro puesto", "40", "chr(27) + chr(64)", "chr(27) + \"m\"; (Epson 1)",
                           "Sin apertura de cajón", "COM1 (Serie 1)^20", "COM4", "1", "4"}));
    EXPECT_EQ(Lines("CarTicket.ini"), (QStringList{"25", "2"}));
    // The chGrafica box of the printer dialog ends up as the first line of the fonts file, not in
    // the configuration file.
    EXPECT_EQ(Lines("Fuentes_Ticket.ini").value(0), "1");

    // A port typed by hand, with the port option.
    t.Show();
    Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QRadioButton>("Option2")->setChecked(true);
        f.Ctl<QComboBox>("cmbPuerto")->setEditText("/tmp/ticket.txt");
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    C<QPushButton>("Command2")->click();
    EXPECT_EQ(t.Opcion, 2);
    // Impresora holds the printer name with option 1 and the port text with option 2, so it has to
    // be read together with Opcion.
    EXPECT_EQ(t.Impresora, "/tmp/ticket.txt");
    // Esc in the dialog changes nothing.
    Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QLineEdit>("txtCaracteres")->setText("99");
        Pulsa(f.Ctl<QLineEdit>("txtCaracteres"), Qt::Key_Escape);
    });
    C<QPushButton>("Command2")->click();
    EXPECT_EQ(t.Caracteres, 40);
}

TEST_F(TicketSettingsTest, EnterInThePrinterDialogAcceptsWhereverTheFocusIs) {
    print::UseTestPrinters({"Ticketera"});
    t.SerieT = "";
    t.Show();
    Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QLineEdit>("txtCaracteres")->setText("48");
        auto* cancelar = f.Ctl<QPushButton>("Command7");
        // The focus is put on the cancelling button on purpose. If Return pressed that button, the
        // 48 would be lost and the check after the click would fail.
        cancelar->setFocus();
        Pulsa(cancelar, Qt::Key_Return);   // not the focused button's press
    });
    C<QPushButton>("Command2")->click();
    EXPECT_EQ(t.Caracteres, 48);
}

TEST_F(TicketSettingsTest, AFileThatCannotBeWrittenIsNamedAndTheWindowStays) {
    t.SerieT = "B";
    // The window is loaded before the folder is made, so the obstacle affects only the save.
    t.Show();
    C<QLineEdit>("txtNombre")->setText("Lo tecleado");
    // The fonts file cannot be replaced: a folder stands where it goes.
    ASSERT_TRUE(QDir().mkdir(PathOf("Fuentes_TicketB.ini")));
    Dialogs::ClearShown();
    C<QPushButton>("cmdOk")->click();
    ASSERT_EQ(Dialogs::Shown().size(), 1);
    EXPECT_TRUE(Dialogs::Shown().value(0).prompt.contains("Fuentes_TicketB.ini"));
    EXPECT_TRUE(t.IsVisible());
    EXPECT_EQ(C<QLineEdit>("txtNombre")->text(), "Lo tecleado");
}

TEST_F(TicketSettingsTest, TheLogoButtonOpensTheLogoWindowForTheSeries) {
    t.SerieT = "B";
    t.Show();
    Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QLineEdit>("txtAlto")->setText("2,5");
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    C<QPushButton>("Command16")->click();
    // The height is typed with a comma and stored with a point, as the fourth line. The three
    // lines before it keep their defaults.
    EXPECT_EQ(Lines("LogoTicketB.ini"), (QStringList{"", "0", "0", "2.5"}));
}

TEST_F(TicketSettingsTest, TheCustomerDisplayGetsTheFittedText) {
    ASSERT_TRUE(files::WriteText(PathOf("Puertos.ini"), "COM1," + PathOf("visor") + "\r\n"));
    ASSERT_TRUE(files::WriteText(PathOf("visor"), ""));
    Write("ConfImpTicket.ini", {"N", "0", "", "", "", "", "", "", "", "", "0", "0", "2", "LPT1", "30", "", "", "",
                                "COM1 (Serie 1)^20"});
    QString texto = "Hola mundo!";
    // The text is passed by reference and comes back fitted to the display. Mode 0 fills on the
    // right and mode 1 on the left: 11 characters on a display of 20 get 9 blanks.
    frmConfImpTicket().Imprime_Visor(texto, 0);
    EXPECT_EQ(texto, "Hola mundo!         ");
    texto = "Hola mundo!";
    frmConfImpTicket().Imprime_Visor(texto, 1);
    texto = "Veinticinco caracteres..";
    frmConfImpTicket().Imprime_Visor(texto, 0);
    QFile f(PathOf("visor"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each call sends a line break, exactly 20 characters and another line break. The 24
    // characters of the third text are cut after "caracter".
    EXPECT_EQ(f.readAll(), QByteArray("\r\nHola mundo!         \r\n\r\n         Hola mundo!\r\n\r\nVeinticinco caracter\r\n"));
    EXPECT_EQ(frmConfImpTicket().Caracteres_Visor(""), 20);

    // Filled and cut by the characters the display shows: an emoji is one
    // "?", a letter typed with a separate accent one letter.
    ASSERT_TRUE(files::WriteText(PathOf("visor"), ""));
    // The literal is split before "andu" because a hexadecimal escape takes every hex digit that
    // follows, and "a" is one. The text shows 12 characters but takes 14 UTF-16 units, so filling
    // by QString length would give 6 blanks instead of 8.
    texto = QString::fromUtf8("Caf\xC3\xA9 \xF0\x9F\x98\x80 \xC3\x91""andu\xCC\x81");
    frmConfImpTicket().Imprime_Visor(texto, 1);
    // The separate accent makes the string one unit longer than what is shown. Cutting by units
    // would stop at "bo"; cutting by shown characters reaches "bol".
    texto = QString::fromUtf8("Cafe\xCC\x81 con leche y boller\xC3\xAD""a");
    frmConfImpTicket().Imprime_Visor(texto, 0);
    QFile g(PathOf("visor"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), QByteArray("\r\n        Caf\xE9 ? \xD1""and\xFA\r\n\r\nCaf\xE9 con leche y bol\r\n"));
    // A series with no file gets the default width of 20, and asking for it must not create the
    // file.
    EXPECT_EQ(frmConfImpTicket().Caracteres_Visor("Z"), 20);
    EXPECT_FALSE(QFile::exists(PathOf("ConfImpTicketZ.ini")));
}
