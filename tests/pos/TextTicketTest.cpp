// The text ticket: composed as fixed-width lines from the series'
// configuration, then written to a port or file (initialisation sequence,
// margin, CR LF, Windows-1252) or printed on an installed printer.
#include "support/TestEnv.h"

#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "data/Instalacion.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Grid.h"
#include "pos/TicketTexto.h"
#include "pos/frmConfTicket.h"
#include "settings/MonedaActiva.h"
#include "settings/frmImpuestos.h"
#include "shell/MDIPrinc.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Hex rather than text, so that control bytes (ESC, CR, LF) and the single Windows-1252 bytes can
// be told apart in a failure.
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toHex(' ').toStdString() << '"'; }

namespace {

// The position of a line is its meaning. The "2" after the shop's name announces two head lines
// and the "2" before "IVA INCLUIDO" two trailer lines, so a count must change with its texts.
// "caracteres" is the 19th line, which is why mid(0, 19) below ends the file there. "ultima" is
// the number of blank lines fed at the end.
QStringList Conf(int caracteres, const QString& ultima = "2") {
    return {"Taller Pérez", "2", "C.I.F.: B123", "C/ Mayor 1 - 28001 Madrid, muy larga", "N. Ticket: ", "Fecha: ",
            "Descripción", "Cantidad", "Importe", "TOTAL TICKET: ", "Entregado:", "Devolución:", "1", "2",
            "IVA INCLUIDO", "GRACIAS POR SU VISITA", "2", "LPT1 (Paralelo 1)", QString::number(caracteres), "", "",
            "", "", "", "0", ultima};
}

// A sale whose figures agree: 2 x 10.00 is 20.00, 1 x 4.00 less 10 % is 3.60, together 23.60. The
// total is a text of its own and has to be changed by hand along with the lines.
ticket::Documento Venta() {
    ticket::Documento d;
    d.Serie = "B";
    d.Numero = "15";
    d.Fecha = "17/12/2026";
    d.Nombre_Form = "Ticket";
    d.Total = "23.60";
    // Cells by position: code, concept, quantity, price, discount in per cent, amount, serial
    // number, tax rate. The amount already has the discount taken off.
    d.Lineas = {{"F100", "Filtro de aceite largo nombre", "2", "10.00", "", "20.00", "", "21"},
                {"B200", "Bujía", "1", "4.00", "10", "3.60", "SN-77", "21"}};
    return d;
}

// A text ending in CR LF gives one last empty entry, so two blank lines at the end of a ticket
// show up here as three empty strings.
QStringList LinesOf(const QString& text) { return text.split("\r\n"); }

}  // namespace

// Keeps the port, the configuration files and the databases inside the test's own folder. Tests
// rewrite the files between two calls and expect the next ticket to follow them.
class TextTicketTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();   // the master tables (Series, Clientes ...)
        ASSERT_TRUE(monedas::Graba("Euro", "2", "2", "€"));
        Basico::Moneda_Activa = "1";
        // LPT1 becomes a plain file, which Device reads back as the bytes the printer would have
        // got.
        ASSERT_TRUE(files::WriteText(PathOf("Puertos.ini"), "LPT1," + PathOf("lpt1") + "\r\n"));
        // Created empty, so that a port nothing was sent to reads as "" and not as "<missing>".
        ASSERT_TRUE(files::WriteText(PathOf("lpt1"), ""));
        Write("ConfImpTicketB.ini", Conf(30));
    }
    void TearDown() override {
        frmUniversal().Close();
        TestEnv::TearDown();
    }
    // ASSERT_TRUE needs a function returning void. When it fails it leaves this helper only, and
    // the calling test goes on.
    void Write(const QString& name, const QStringList& lines) { ASSERT_TRUE(files::WriteLines(PathOf(name), lines)); }
    void Ventas(const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(PathOf("Ventas.mdb"));
        ASSERT_TRUE(base.Execute(sql, params)) << sql.toStdString();
        base.Close();
    }
    QByteArray Device(const QString& name) {
        QFile f(PathOf(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The series is set on the shared configuration form as well as in the document, and it has to
    // be there before composing. With the defaults this is a reprint: nothing handed over, totals
    // shown.
    QString Compose(const ticket::Documento& d, double entregado = 0, bool factura = false, bool totales = true) {
        frmConfTicket().SerieT = d.Serie;
        return ticket::Compone(d, entregado, factura, totales).Cadena;
    }
};

TEST_F(TextTicketTest, ATicketOfOneLinePerArticle) {
    // A row splits its 30 columns into 14 for the concept, 8 for the quantity and 8 for the
    // amount, the last two set to the right. The 14 are the padded caption (13) and its bar. A
    // discounted article shows its full price, 4.00, and the 0.40 taken off goes on a line of its
    // own.
    const QStringList expected{
        "Taller Pérez",
        "C.I.F.: B123",
        "C/ Mayor 1 - 28001 Madrid, muy",     // cut to 30
        "N. Ticket:  15",                     // series B prints no series
        "Fecha:  17/12/2026; ",
        "",
        "Descripción  |Cantidad|Importe",     // exactly 30 wide
        "Filtro de acei       2   20.00",
        "Bujía                1    4.00",
        "Dto. 10%:                -0.40",
        "Nº: SN-77",
        "",
        "TOTAL TICKET:            23.60",
        "",
        "Entregado:               50.00",
        "Devolución:               0.00",      // the sale window is not on screen
        "",
        "IVA INCLUIDO",
        "GRACIAS POR SU VISITA",
        "", "", "",                           // two blank lines and the closing one
    };
    EXPECT_EQ(LinesOf(Compose(Venta(), 50)), expected);

    // A reprint: no handed-over lines and no empty line before them; a
    // series that prints its code shows it after the number.
    Ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('B', 0, 1)");
    // Same document with 0 handed over: "TOTAL TICKET" stays at index 12, and the trailer follows
    // after one empty line.
    const QStringList reprint = LinesOf(Compose(Venta(), 0));
    EXPECT_EQ(reprint.at(3), "N. Ticket:  15 B");
    EXPECT_EQ(reprint.mid(12, 3), (QStringList{"TOTAL TICKET:            23.60", "", "IVA INCLUIDO"}));

    // Without totals: no amount column, prices, discounts or totals.
    const QStringList sinTotales = LinesOf(Compose(Venta(), 50, false, false));
    // The 50 handed over is passed here too, yet its lines go away with the totals. The discount
    // line is also gone, so the serial number moves up to index 9.
    EXPECT_EQ(sinTotales.mid(6, 6), (QStringList{"Descripción  |Cantidad|", "Filtro de acei       2",
                                                 "Bujía                1", "Nº: SN-77", "", ""}));
    EXPECT_EQ(sinTotales.at(12), "IVA INCLUIDO");
}

// ConfConcB.ini chooses the layout of a row: "2" prints code and concept on the first line, "1"
// the concept alone. Without the file, as in the test above, an article takes a single line.
TEST_F(TextTicketTest, TwoLineRowsWithAndWithoutTheCode) {
    Write("ConfConcB.ini", {"2"});
    QStringList l = LinesOf(Compose(Venta()));
    // The code counts towards the width: "F100 " takes 5 columns and leaves 25 for the concept. On
    // the second line the price ends at column 12, the x stands at 14, and quantity and amount
    // keep the columns they have in one-line rows.
    EXPECT_EQ(l.mid(7, 5), (QStringList{"F100 Filtro de aceite largo no", "       10.00 x       2   20.00",
                                        "B200 Bujía", "        4.00 x       1    4.00", "Dto. 10%:                -0.40"}));
    Write("ConfConcB.ini", {"1"});
    l = LinesOf(Compose(Venta(), 0, false, false));
    // Without totals the price turns into blanks but the x stays at column 14, so the quantity
    // does not move.
    EXPECT_EQ(l.mid(7, 2), (QStringList{"Filtro de aceite largo nombre", "             x       2"}));
}

TEST_F(TextTicketTest, ColumnCaptionsFitTheWidth) {
    struct Case { int ancho; const char* cabecera; const char* why; };
    // The two bars, "Cantidad" and "Importe" take 17 columns. At 28 the 11 letters of
    // "Descripción" just fit. At 24 the concept gets 24 - 1 - 17 = 6 letters and the header is 23
    // wide. At 10 that sum is negative, so one letter is kept and the header comes to 18.
    const Case cases[] = {
        {28, "Descripción|Cantidad|Importe", "the captions and bars fill the width exactly: nothing added"},
        {24, "Descri|Cantidad|Importe", "too wide: the concept caption shrinks to one below the width"},
        {10, "D|Cantidad|Importe", "much too wide: one character left, the header stays wider"},
    };
    for (const Case& c : cases) {
        Write("ConfImpTicketB.ini", Conf(c.ancho));
        ticket::Documento d = Venta();
        d.Lineas.clear();
        const QStringList l = LinesOf(Compose(d));
        // Index 6 holds at any of these widths because the head lines are cut, not wrapped: name,
        // two head lines, number, date and an empty line come first.
        EXPECT_EQ(l.at(6), QString::fromUtf8(c.cabecera)) << c.why;
        // A document without lines: the header, then straight to the totals.
        EXPECT_EQ(l.at(7), "") << c.why;
        EXPECT_TRUE(l.at(8).startsWith("TOTAL TICKET: ")) << c.why;
    }
}

TEST_F(TextTicketTest, TextsOutsideTheCodePageKeepTheColumnsInBytes) {
    // Lines as the printer gets them: one byte a column.
    auto bytes = [this](const ticket::Documento& d) {
        // Converted before splitting, because widths are counted in printed bytes. An emoji is two
        // QChars but prints as one "?", so padding by QString length would shift the columns after
        // it.
        QList<QByteArray> out = files::ToCp1252(Compose(d)).split('\n');
        for (QByteArray& l : out) l.chop(l.endsWith('\r') ? 1 : 0);
        return out;
    };
    ticket::Documento d = Venta();
    d.Cliente = QString::fromUtf8("Nadie \xF0\x9F\x98\x80\xF0\x9F\x98\x80 de nombre largo que no cabe");
    d.Lineas[0].Concepto = QString::fromUtf8("Filtro \xF0\x9F\x98\x80\xF0\x9F\x98\x80 aceite largo nombre");
    // The literal is split after \x81 because a hex escape would take the following "a" as one
    // more digit. The i and its separate accent must come out as the single byte \xED.
    d.Lineas[1].Concepto = QString::fromUtf8("Buji\xCC\x81""a \xF0\x9F\x98\x80");   // the accent typed apart
    QList<QByteArray> l = bytes(d);
    // The client's name is wrapped by bytes as well: the first 30 on one line, the rest on the
    // next. These two lines and the empty one after them move the header from index 6 to 9.
    EXPECT_EQ(l.mid(6, 2), (QList<QByteArray>{"Nadie ?? de nombre largo que n", "o cabe"}));
    EXPECT_EQ(l.mid(9, 3), (QList<QByteArray>{"Descripci\xF3n  |Cantidad|Importe", "Filtro ?? acei       2   20.00",
                                              "Buj\xED""a ?              1    4.00"}));
    for (int i = 9; i < 12; ++i) EXPECT_EQ(l.at(i).size(), 30) << i;

    // Two lines a row: the concept is cut at the full width.
    Write("ConfConcB.ini", {"1"});
    l = bytes(d);
    EXPECT_EQ(l.mid(10, 4), (QList<QByteArray>{"Filtro ?? aceite largo nombre", "       10.00 x       2   20.00",
                                               "Buj\xED""a ?", "        4.00 x       1    4.00"}));
    // 32 emoji are 64 QChars but 32 printed bytes. Cut at 30 bytes they give 30 question marks,
    // where a cut at 30 QChars would leave 15.
    d.Lineas[0].Concepto = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(32);
    EXPECT_EQ(bytes(d).at(10), QByteArray(30, '?'));
}

TEST_F(TextTicketTest, AnInvoiceShowsBaseAndTaxPerRate) {
    ticket::Documento d = Venta();
    d.Nombre_Form = "Fact";
    d.Total = "57.70";
    // Amounts include the tax, and lines of the same rate are added up first. At 21 % it is 12.10
    // + 24.20 = 36.30, which is 30.00 plus 6.30; 11.00 at 10 % is 10.00 plus 1.00; 10.40 at 4 % is
    // 10.00 plus 0.40.
    d.Lineas = {{"A", "Uno", "1", "12.10", "", "12.10", "", "21"}, {"B", "Dos", "1", "11.00", "", "11.00", "", "10"},
                {"C", "Tres", "2", "12.10", "", "24.20", "", "21"}, {"D", "Cuatro", "1", "10.40", "", "10.40", "", "4"}};
    // The tax's name comes from the settings, so the expected captions are built from it and not
    // written out.
    const QString iva = frmImpuestos().Devuelve_Nombre_Impuesto1();
    auto linea = [](const QString& rotulo, const QString& importe) {
        return rotulo + QString(30 - rotulo.size() - importe.size(), ' ') + importe;
    };
    const QStringList l = LinesOf(Compose(d, 0, true));
    EXPECT_EQ(l.at(3), " 15");   // an invoice has no number caption
    const int total = l.indexOf(linea("TOTAL TICKET: ", "57.70"));
    // indexOf gives -1 when the total line is missing, and the lines compared below would then be
    // the wrong ones.
    ASSERT_GT(total, 0);
    EXPECT_EQ(l.mid(total + 1, 6),
              (QStringList{linea("BASE (21%): ", "30.00"), linea("BASE (10%): ", "10.00"), linea("BASE (4%): ", "10.00"),
                           linea(iva + "(21 %):", "6.30"), linea(iva + "(10 %):", "1.00"), linea(iva + "(4 %):", "0.40")}));

    // Only the two 21 % lines remain. The total still prints 57.70, since it is taken from the
    // document and not added up from its lines. With a single rate the base caption no longer
    // names it.
    d.Lineas = {d.Lineas.at(0), d.Lineas.at(2)};
    const QStringList una = LinesOf(Compose(d, 0, true));
    const int t1 = una.indexOf(linea("TOTAL TICKET: ", "57.70"));
    EXPECT_EQ(una.mid(t1 + 1, 2), (QStringList{linea("BASE:", "30.00"), linea(iva + "(21 %):", "6.30")}));
}

TEST_F(TextTicketTest, ClientBlockAndLastLineRules) {
    // The name is bound as a parameter because its apostrophe would end an SQL literal.
    Ventas("INSERT INTO Clientes (Codigo, Nombre, DNI, Calle, CPostal, [Población], Provincia) VALUES "
           "('1', ?, 'B99', 'Avenida de la Constitución 123', '41001', 'Dos Hermanas', 'Sevilla')",
           {QString("Talleres Martínez Hermanos S.L. de O'Donnell")});
    ticket::Documento d = Venta();
    d.Cliente = "Talleres Martínez Hermanos S.L. de O'Donnell";
    // A ticket prints only the name, wrapped at the width with nothing lost.
    QStringList l = LinesOf(Compose(d));
    EXPECT_EQ(l.mid(6, 3), (QStringList{"Talleres Martínez Hermanos S.L", ". de O'Donnell", ""}));
    EXPECT_EQ(l.at(9), "Descripción  |Cantidad|Importe");
    // The default series says the client's data go on tickets too.
    Write("Cliente_Def.ini", {"", "1"});
    l = LinesOf(Compose(d));
    EXPECT_EQ(l.mid(6, 8), (QStringList{"Talleres Martínez Hermanos S.L", ". de O'Donnell", "B99",
                                        "Avenida de la Constitución 123", "41001 Dos Hermanas", "Sevilla", "",
                                        "Descripción  |Cantidad|Importe"}));
    // A client that is not on file: only the name.
    d.Cliente = "Nadie";
    EXPECT_EQ(LinesOf(Compose(d)).mid(6, 3), (QStringList{"Nadie", "", "Descripción  |Cantidad|Importe"}));

    // The blank lines are the value of the file's last line: a copy of a new
    // template (ending at the characters per line) feeds 30; a count of 0
    // still ends the text with one line end.
    Write("ConfImpTicketB.ini", Conf(30).mid(0, 19));
    // One line end closes the last text and 30 more make the blank lines, hence 31. The 30 is the
    // characters per line, which is now the last line of the file.
    EXPECT_TRUE(Compose(Venta()).endsWith("GRACIAS POR SU VISITA" + QString("\r\n").repeated(31)));
    Write("ConfImpTicketB.ini", Conf(30, "0"));
    EXPECT_TRUE(Compose(Venta()).endsWith("GRACIAS POR SU VISITA\r\n"));
}

TEST_F(TextTicketTest, ThePortGetsTheMarginTheInitialisationAndWindows1252) {
    // The default series (the empty one) holds the initialisation sequence.
    Write("ConfImpTicket.ini", QStringList(Conf(30).mid(0, 19)) << "chr(27) + chr(64) ; (x)");
    Write("CarTicketB.ini", {"25", "3"});
    ASSERT_TRUE(ticket::Imprime_LPT1("Año ñ º 12,50 €\r\nB\r\n", "LPT1 (Paralelo 1)", "B"));
    // The margin comes before the initialisation sequence, which is sent once, ahead of the first
    // text. The empty piece after the last CR LF is written as a line too, with its margin and its
    // own line end.
    EXPECT_EQ(Device("lpt1"), QByteArray("   \x1b@A\xF1o \xF1 \xBA 12,50 \x80\r\n   B\r\n   \r\n"));

    // A margin of 0 writes the lines unchanged; a path names a file, whose
    // content is replaced.
    Write("CarTicketB.ini", {"25", "0"});
    ASSERT_TRUE(files::WriteText(PathOf("ticket.txt"), "lo que hubiera antes, más largo que el ticket"));
    ASSERT_TRUE(ticket::Imprime_LPT1("Uno\r\n", PathOf("ticket.txt"), "B"));
    EXPECT_EQ(Device("ticket.txt"), QByteArray("\x1b@Uno\r\n\r\n"));

    // A port that is not there: nothing written, no file made, failure said.
    EXPECT_FALSE(ticket::Imprime_LPT1("Uno\r\n", "COM5 (Serie 5)", "B"));
    EXPECT_FALSE(QFile::exists(PathOf("COM5")));

    // The whole ticket reaches the port of its series.
    frmConfTicket().SerieT = "B";
    ticket::Imprime(Venta(), 0, false, true);
    const QByteArray sent = Device("lpt1");
    // The row follows the line end directly because the margin was set to 0 above. Only parts are
    // looked for, so it does not matter what the port received earlier.
    EXPECT_TRUE(sent.contains("\r\nFiltro de acei       2   20.00\r\n")) << sent.toStdString();
    EXPECT_TRUE(sent.contains("N\xBA: SN-77"));
}

TEST_F(TextTicketTest, AnInstalledPrinterPrintsInCourierAndTheCurrentPrinterComesBack) {
    print::UseTestPrinters({"Oficina", "Ticketera"});
    ASSERT_TRUE(print::SelectPrinter("Oficina"));
    Write("CarTicketB.ini", {"25", "2"});
    ASSERT_TRUE(ticket::Imprime_Printer_Windows("Uno\r\nDos ñ\r\n", "Ticketera", "B"));
    const print::Recorder& r = print::TestPrinter("Ticketera");
    // The margin of 2 is drawn as blanks in the text, and the empty piece after the last line end
    // is printed as a line here as well.
    EXPECT_EQ(r.Texts(), (QStringList{"  Uno", "  Dos ñ", "  "}));
    ASSERT_FALSE(r.Items().empty());
    EXPECT_EQ(r.Items().front().font.Name, "Courier New");
    EXPECT_EQ(r.Items().front().font.Size, 10);
    EXPECT_EQ(r.EndedDocuments(), 1);
    EXPECT_EQ(print::Printer().DeviceName(), "Oficina");
    EXPECT_TRUE(print::TestPrinter("Oficina").Items().empty());

    // A printer that is not installed: the current printer prints and stays.
    ASSERT_TRUE(ticket::Imprime_Printer_Windows("Tres\r\n", "No existe", "B"));
    EXPECT_EQ(print::TestPrinter("Oficina").Texts(), (QStringList{"  Tres", "  "}));
    EXPECT_EQ(print::Printer().DeviceName(), "Oficina");
}

TEST_F(TextTicketTest, TheEditorHandsItsTicketOver) {
    Basico::Usuario_Actual = "Ana";
    Ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('B', 0, 0)");
    ASSERT_TRUE(frmUniversal().Abre_Tipo("Ticket"));
    frmUniversal().Impon_Serie("B");
    ui::Grid* g = frmUniversal().Grid();
    // One row for the article and an empty one after it; an editor with no articles has a single
    // row.
    g->SetRows(2);
    const QStringList celdas{"1", "F100", "Filtro", "3", "5.00", "", "15.00", "", "21"};
    for (int c = 0; c < celdas.size(); ++c) g->SetTextMatrix(0, c, celdas.at(c));
    frmUniversal().Ctl<QLineEdit>("txtTotal")->setText("15.00");
    frmUniversal().Ctl<QLineEdit>("txtNumero")->setText("7");
    frmConfTicket().SerieT = frmUniversal().Serie();
    frmUniversal().Imprimir_Ticket_No_Grafico(0, false, true);
    const QByteArray sent = Device("lpt1");
    // No CarTicketB.ini is written in this test, so the three blanks are the margin used without
    // one. Series B is stored with Imprimir at 0, and its letter is not expected after the number.
    EXPECT_TRUE(sent.contains("   N. Ticket:  7")) << sent.toStdString();
    EXPECT_TRUE(sent.contains("   Filtro               3   15.00\r\n"));
    EXPECT_TRUE(sent.contains("   TOTAL TICKET:            15.00\r\n"));
}

TEST_F(TextTicketTest, ComposingFiftyLinesIsQuick) {
    ticket::Documento d = Venta();
    // The 5 % discount makes an article take two lines, its row and its "Dto." line. Fifty of them
    // give 100 lines, and the head and totals bring the text above the 100 asked for below.
    for (int i = 0; i < 50; ++i) d.Lineas.append({"X", QString("Artículo %1").arg(i), "1", "2.00", "5", "1.90", "", "21"});
    QElapsedTimer timer;
    timer.start();
    const QString text = Compose(d, 10);
    // Read before the checks, so that splitting the text is not counted in the time.
    const qint64 ms = timer.elapsed();
    EXPECT_GT(LinesOf(text).size(), 100);
    EXPECT_LT(ms, Budget(100)) << ms << " ms";
    RecordProperty("compose_50_lines_ms", static_cast<int>(ms));
}
