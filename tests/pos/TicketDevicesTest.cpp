// Ticket settings files and device services: control sequences to bytes,
// the files of a series and their defaults, the cash drawer, the paper cut
// and the customer display.
#include "support/TestEnv.h"

#include "common/Basico_Texto.h"
#include "data/Instalacion.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "pos/frmConfTicket.h"
#include "shell/MDIPrinc.h"
#include "shell/mdDiseno.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QFile>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toHex(' ').toStdString() << '"'; }

namespace {

QByteArray Bytes(std::initializer_list<int> codes) {
    QByteArray b;
    for (int c : codes) b += static_cast<char>(c);
    return b;
}

// A ticket configuration with the head of a new file and the trailer given.
QStringList Conf(const QStringList& trailer) {
    QStringList l{"Taller Pérez", "1", "C/ Mayor 1", "N. Ticket: ", "Fecha: ", "Descripción", "Cantidad",
                  "Importe", "TOTAL TICKET: ", "Entregado:", "Devolución:", "1", "1", "Le atendió: ^Gracias"};
    return l + trailer;
}

}  // namespace

class TicketDevicesTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        // Two stand-in devices: COM2 for the drawer, LPT1 for the printer.
        ASSERT_TRUE(files::WriteText(PathOf("Puertos.ini"),
                                     "COM2," + PathOf("com2") + "\r\nLPT1," + PathOf("lpt1") + "\r\n"));
        for (const char* d : {"com2", "lpt1"}) ASSERT_TRUE(files::WriteText(PathOf(d), ""));
    }
    void Write(const QString& name, const QStringList& lines) { ASSERT_TRUE(files::WriteLines(PathOf(name), lines)); }
    QStringList Lines(const QString& name) {
        QStringList l;
        files::ReadLines(PathOf(name), l);
        return l;
    }
    QByteArray Device(const char* name) {
        QFile f(PathOf(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    FrmConfTicket& t = frmConfTicket();
};

TEST_F(TicketDevicesTest, ControlSequencesBecomeTheirBytes) {
    struct Case { const char* texto; QByteArray bytes; const char* why; };
    const Case cases[] = {
        {"chr(27) + chr(112) + chr(0) + chr(60) + chr(240); (generica)", Bytes({27, 112, 0, 60, 240}), "bytes, comment"},
        {"chr(27) + \"p\" + chr(0) + chr(25) + chr(250); (Epson TM)", Bytes({27, 'p', 0, 25, 250}), "quoted letter"},
        {"chr(27) + \"p\" + chr(1) + chr(25) + chr(250); (Epson TM)", Bytes({27, 'p', 1, 25, 250}), "second preset"},
        {"chr(27) + \"m\"; (Epson 1)", Bytes({27, 'm'}), "cut preset"},
        {"chr(29) + chr(86) + chr(1) + chr(0); (Impresora estándar 2)", Bytes({29, 86, 1, 0}), "four bytes"},
        {"chr(27) + chr(112) + chr(0) + chr(60) + chr(240)        // generica", Bytes({27, 112, 0, 60, 240}),
         "no ';': words after the last ')' ignored"},
        {"chr(27) + chr(24) ; (Impresora estándar)", Bytes({27, 24}), "blank before ';'"},
        {"", QByteArray(), "empty"},
        {"chr(256) + chr(27)", Bytes({27}), "a code above 255 gives nothing"},
        {"abc + chr(27)", Bytes({27}), "neither parentheses nor quote"},
        {"\"p + chr(27)", Bytes({27}), "a lone quote gives nothing"},
        {"chr(27) ++ chr(64)", Bytes({27, 64}), "two '+' give no piece"},
        {"chr) 27 (", QByteArray(), "')' before '('"},
        {"chr( 2 7 )", Bytes({27}), "blanks inside the number"},
        {"chr(x)", Bytes({0}), "no number is 0"},
        {"\"€ñ\"", QByteArray("\x80\xF1"), "quoted text in Windows-1252"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrmConfTicket::Convierte_Secuencia(QString::fromUtf8(c.texto)), c.bytes) << c.why;
}

TEST_F(TicketDevicesTest, ASeriesStartsFromTheTemplateOrTheBuiltInContent) {
    // No template: the series file gets the built-in content, T1 to T7.
    t.Comprueba_Fichero_Ticket("B");
    const QStringList b = Lines("ConfImpTicketB.ini");
    ASSERT_EQ(b.size(), 24);
    EXPECT_EQ(b.at(17), "2");                        // no printer installed: a port
    EXPECT_EQ(b.at(18), "LPT1 (Paralelo)");
    EXPECT_EQ(b.at(19), "30");
    EXPECT_EQ(b.at(20), QString::fromUtf8("chr(27) + chr(24) ; (Impresora estándar)"));
    EXPECT_EQ(b.at(21), "Sin corte de papel");
    EXPECT_EQ(b.at(23), "");
    EXPECT_EQ(t.Devuelve_Caracteres_Ticket("B"), 30);
    EXPECT_EQ(t.Devuelve_Inicializa_Impresora("B"), Bytes({27, 24}));
    EXPECT_EQ(t.Devuelve_Corte_Papel("B"), QByteArray());

    // The template, created with the first installed printer, is copied
    // unchanged; later changes to it do not reach the series.
    print::UseTestPrinters({"Ticketera", "Oficina"});
    t.Crea_Plantilla();
    const QStringList plantilla = Lines("ConfImpTicket.ini");
    ASSERT_EQ(plantilla.size(), 20);
    EXPECT_EQ(plantilla.at(17), "1");
    EXPECT_EQ(plantilla.at(18), "Ticketera");
    t.Comprueba_Fichero_Ticket("C");
    EXPECT_EQ(Lines("ConfImpTicketC.ini"), plantilla);
    EXPECT_EQ(t.Devuelve_Impresora("C"), "Ticketera");
    EXPECT_EQ(t.Devuelve_Inicializa_Impresora("C"), QByteArray());   // T4 absent: nothing
    EXPECT_EQ(t.Devuelve_Puerto_Cajon("C"), "Impresora");            // T8 absent: on the printer
    EXPECT_EQ(t.Puerto_Visor("C"), "");
    EXPECT_EQ(t.Caracteres_Visor("C"), 20);
    EXPECT_EQ(t.SerieT, "C");
    Write("ConfImpTicket.ini", Conf({"2", "COM1 (Serie 1)", "40"}));
    EXPECT_EQ(t.Devuelve_Impresora("C"), "Ticketera");
    EXPECT_EQ(t.Impresora_Tickets(), "");
    EXPECT_EQ(t.Devuelve_Puerto_Impresora(), "COM1");
    EXPECT_TRUE(t.Puerto_LPT1());
    // A file that is not there gives 0 characters and is not created.
    EXPECT_EQ(t.Devuelve_Caracteres_Ticket("Z"), 0);
    EXPECT_FALSE(QFile::exists(PathOf("ConfImpTicketZ.ini")));
}

TEST_F(TicketDevicesTest, TrailerLinesAreReadByPosition) {
    // Company and message counts move the trailer; counts that are not
    // above 0 are followed by no lines.
    Write("ConfImpTicketA.ini",
          {"Nombre", "2", "L1", "L2", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "0", "x", "1", "COM2 (Serie 2)",
           "33", "", "chr(27) + chr(105); (Epson 3)", "Sin apertura de cajón", "COM1 (Serie 1)^40",
           "COM2 (Serie 2)", "1", "4"});
    // "x" is M: no message lines, so T1 is "1" and T3 "33".
    EXPECT_EQ(t.Devuelve_Impresora("A"), "COM2 (Serie 2)");
    EXPECT_EQ(t.Devuelve_Caracteres_Ticket("A"), 33);
    Write("ConfImpTicketA.ini",
          {"Nombre", "2", "L1", "L2", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "0", "1", "x^y", "2",
           "COM2 (Serie 2)", "33", "", "chr(27) + chr(105); (Epson 3)", "Sin apertura de cajón", "COM1 (Serie 1)^40",
           "COM2 (Serie 2)", "1", "4"});
    EXPECT_EQ(t.Devuelve_Caracteres_Ticket("A"), 33);
    EXPECT_EQ(t.Devuelve_Impresora("A"), "");
    EXPECT_EQ(t.Devuelve_Inicializa_Impresora("A"), QByteArray());
    EXPECT_EQ(t.Devuelve_Corte_Papel("A"), Bytes({27, 105}));
    EXPECT_EQ(t.Puerto_Visor("A"), "COM1");
    EXPECT_EQ(t.Caracteres_Visor("A"), 40);
    EXPECT_EQ(t.Devuelve_Puerto_Cajon("A"), "COM2");

    struct Visor { const char* t7; const char* puerto; int caracteres; };
    for (const Visor& v : {Visor{"COM1 (Serie 1)^20", "COM1", 20}, Visor{"Sin Visor^40", "", 40},
                           Visor{"", "", 20}, Visor{"COM3^24", "COM3", 24}}) {
        Write("ConfImpTicketV.ini", Conf({"1", "X", "30", "", "Sin corte de papel", "", v.t7}));
        EXPECT_EQ(t.Puerto_Visor("V"), v.puerto) << v.t7;
        EXPECT_EQ(t.Caracteres_Visor("V"), v.caracteres) << v.t7;
    }

    EXPECT_EQ(t.Devuelve_Mensaje("sin circunflejo"), "sin circunflejo");
    EXPECT_EQ(t.Devuelve_Resena_Dependiente("sin circunflejo"), "");
    EXPECT_EQ(t.Devuelve_Resena_Dependiente("Le atendió: ^Gracias^x"), QString::fromUtf8("Le atendió: "));
    EXPECT_EQ(t.Devuelve_Mensaje("Le atendió: ^Gracias^x"), "Gracias^x");

    // The company block is the default series' (the empty series here).
    Write("ConfImpTicket.ini", Conf({"1", "X", "30"}));
    EXPECT_EQ(t.Devuelve_Nombre_Empresa(), QString::fromUtf8("Taller Pérez"));
    EXPECT_EQ(t.Devuelve_Datos_Empresa(), "C/ Mayor 1\r\n");
}

TEST_F(TicketDevicesTest, SideFilesAndTheirDefaults) {
    // Margin: created with 25 and 3; a one-line file gets 3 added.
    EXPECT_EQ(t.Devuelve_Margen_Ticket("B"), 3);
    EXPECT_EQ(Lines("CarTicketB.ini"), (QStringList{"25", "3"}));
    Write("CarTicketB.ini", {"25"});
    EXPECT_EQ(t.Devuelve_Margen_Ticket("B"), 3);
    EXPECT_EQ(Lines("CarTicketB.ini"), (QStringList{"25", "3"}));
    Write("CarTicketB.ini", {"25", " 5 "});
    EXPECT_EQ(t.Devuelve_Margen_Ticket("B"), 5);

    // Concept type of SerieT.
    t.SerieT = "B";
    EXPECT_FALSE(t.Ticket_Ampliado());
    Write("ConfConcB.ini", {"1"});
    EXPECT_TRUE(t.Ticket_Ampliado());
    EXPECT_FALSE(t.Imprime_Codigo());
    Write("ConfConcB.ini", {"2"});
    EXPECT_TRUE(t.Ticket_Ampliado());
    EXPECT_TRUE(t.Imprime_Codigo());

    // Client data switch: line 2.
    EXPECT_FALSE(t.Imprime_Datos_Cliente("B"));
    Write("Cliente_DefB.ini", {"1"});
    EXPECT_FALSE(t.Imprime_Datos_Cliente("B"));
    Write("Cliente_DefB.ini", {"x", "1"});
    EXPECT_TRUE(t.Imprime_Datos_Cliente("B"));

    // Fonts: missing file, Courier New 10 and the switch unchanged.
    t.Impresora_Grafica = 7;
    EXPECT_FALSE(t.Es_Impresion_Grafica("B"));
    t.Lee_Fuentes_Ticket("B");
    EXPECT_EQ(t.Impresora_Grafica, 7);
    for (int e = 1; e <= 13; ++e) {
        EXPECT_EQ(Basico::Fuentes_Ticket[e].Nombre, "Courier New");
        EXPECT_EQ(Basico::Fuentes_Ticket[e].Tamano, 10);
    }
    QStringList fuentes{"1"};
    for (int e = 1; e <= 13; ++e) fuentes << (e == 2 ? "1" : "0") << "0" << QString("Arial %1").arg(e)
                                          << (e == 3 ? "8,25" : "8.25") << (e == 13 ? "1" : "0");
    Write("Fuentes_TicketB.ini", fuentes);
    EXPECT_TRUE(t.Es_Impresion_Grafica("B"));
    t.Lee_Fuentes_Ticket("B");
    EXPECT_EQ(t.Impresora_Grafica, 1);
    EXPECT_TRUE(Basico::Fuentes_Ticket[2].Negrita);
    EXPECT_FALSE(Basico::Fuentes_Ticket[1].Negrita);
    EXPECT_EQ(Basico::Fuentes_Ticket[5].Nombre, "Arial 5");
    EXPECT_EQ(Basico::Fuentes_Ticket[3].Tamano, 8);      // an older "8,25" reads 8
    EXPECT_EQ(Basico::Fuentes_Ticket[4].Tamano, 8.25);
    EXPECT_TRUE(Basico::Fuentes_Ticket[13].Subrayada);
}

TEST_F(TicketDevicesTest, TheDrawerOpensThroughItsPort) {
    // The drawer sequence is the one of the configuration without series.
    Write("ConfImpTicket.ini", Conf({"2", "LPT1 (Paralelo 1)", "30", "", "chr(27) + chr(109); (x)",
                                     "chr(27) + chr(112) + chr(0) + chr(60) + chr(240); (generica)", "",
                                     "COM2 (Serie 2)"}));
    Write("ConfImpTicketB.ini", Conf({"2", "LPT1 (Paralelo 1)", "30", "", "chr(27) + \"m\"; (Epson 1)",
                                      "Sin apertura de cajón", "", "COM2 (Serie 2)"}));
    t.Abre_Cajon("B");
    EXPECT_EQ(Device("com2"), Bytes({27, 112, 0, 60, 240, 13, 10}));
    t.Corta_Papel("B");
    EXPECT_EQ(Device("com2"), Bytes({27, 112, 0, 60, 240, 13, 10, 27, 'm', 13, 10}));
    EXPECT_EQ(Device("lpt1"), QByteArray());

    // "Sin apertura de cajón" in the configuration without series: nothing.
    Write("ConfImpTicket.ini", Conf({"2", "LPT1", "30", "", "", "Sin apertura de cajón", "", "COM2"}));
    ASSERT_TRUE(files::WriteText(PathOf("com2"), ""));
    t.Abre_Cajon("B");
    EXPECT_EQ(Device("com2"), QByteArray());

    // A drawer port whose device is missing: nothing sent, no file made in
    // its place, no message.
    QFile::remove(PathOf("com2"));
    Write("ConfImpTicket.ini", Conf({"2", "LPT1", "30", "", "", "chr(7)", "", "COM2"}));
    t.Abre_Cajon("B");
    EXPECT_FALSE(QFile::exists(PathOf("com2")));
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
}

TEST_F(TicketDevicesTest, ADrawerOnTheTicketPrinterGetsARawJob) {
    print::UseTestPrinters({"Oficina", "Ticketera"});
    Write("ConfImpTicket.ini", Conf({"1", "Oficina", "30", "", "", "chr(27) + chr(112) + chr(0)", "", "x"}));
    // Installed ticket printer: the bytes go to it raw, nothing is drawn and
    // the page printer stays.
    Write("ConfImpTicketB.ini", Conf({"1", "Ticketera", "30", "", "chr(29) + chr(86) + chr(1) + chr(0)", "", "",
                                      "Conectado a la impresora"}));
    const QString antes = print::Printer().DeviceName();
    t.Abre_Cajon("B");
    EXPECT_EQ(print::RawJobs("Ticketera"), QList<QByteArray>{Bytes({27, 112, 0, 13, 10})});
    EXPECT_TRUE(print::TestPrinter("Ticketera").Items().empty());
    EXPECT_EQ(print::Printer().DeviceName(), antes);
    // The paper cut never travels through the ticket printer.
    t.Corta_Papel("B");
    EXPECT_EQ(print::RawJobs("Ticketera").size(), 1);

    // Ticket printer on a port, drawer hanging on it: the bytes go to that port.
    Write("ConfImpTicketC.ini", Conf({"2", "LPT1 (Paralelo 1)", "30"}));
    t.Abre_Cajon("C");
    EXPECT_EQ(Device("lpt1"), Bytes({27, 112, 0, 13, 10}));
    EXPECT_TRUE(print::RawJobs("Oficina").isEmpty());
}

TEST_F(TicketDevicesTest, DrawerCommandsOfTheMenuAndTheBars) {
    // The default series is the empty one; its drawer is on COM2.
    Write("ConfImpTicket.ini", Conf({"2", "LPT1", "30", "", "", "chr(27) + chr(112)", "", "COM2 (Serie 2)"}));
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuAbrCajon");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F2));
    item->trigger();
    EXPECT_EQ(Device("com2"), Bytes({27, 112, 13, 10}));
    for (int codigo : {14, 53}) {
        EXPECT_TRUE(mdDiseno::Opcion_Disponible(codigo));
        mdDiseno::Ejecuta_Opcion(codigo);
    }
    EXPECT_EQ(Device("com2"), Bytes({27, 112, 13, 10}).repeated(3));
    MDIPrinc().Close();
}
