// The graphic ticket with long data: every text inside the ticket's width
// (its characters in the rows' font, after the margin) and none over another.
#include "printouts/PrintoutsFixture.h"

#include "pos/TicketGrafico.h"
#include "pos/frmConfTicket.h"

namespace {

// The printing test relies on two places in this list: the sixth to eighth entries are the column
// captions it later checks for broken words, and the seventeenth, "30", is the ticket's width in
// characters, so a change there must be made in the width computed below too.
QStringList ConfTicket() {
    return {"Taller Pérez", "1", "C/ Mayor 1", "N. Ticket: ", "Fecha: ", "Descripción", "Cantidad", "Importe",
            "TOTAL TICKET: ", "Entregado:", "Devolución:", "1", "1", "Le atendió: ^GRACIAS", "1", "Ticketera", "30",
            "", "chr(27) + chr(105); (Epson 3)", "chr(27) + chr(112) + chr(0); (generica)", "", "COM2 (Serie 2)",
            "0", "0"};
}

}  // namespace

class TicketPrintoutTest : public Impresos {};

TEST_F(TicketPrintoutTest, TheGraphicTicketKeepsItsAmountsInsideItsWidth) {
    print::UseTestPrinters({"Oficina", "Ticketera"});
    ASSERT_TRUE(print::SelectPrinter("Oficina"));
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpTicket.ini"), ConfTicket()));
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpTicketB.ini"), ConfTicket()));
    // One leading entry and thirteen groups of five, 66 lines in all. Each group names Courier New
    // at 10, the font measured below; another font here would make the computed width wrong.
    QStringList fuentes{"1"};
    for (int e = 1; e <= 13; ++e) fuentes << "0" << "0" << "Courier New" << "10" << "0";
    ASSERT_TRUE(files::WriteLines(PathOf("Fuentes_TicketB.ini"), fuentes));

    ticket::Documento d;
    d.Serie = "B";
    d.Numero = "123456789";
    d.Fecha = largo::Fecha();
    d.Nombre_Form = "Ticket";
    d.Cliente = largo::Nombre();
    d.Total = "123456789.01";
    // Odd lines sell two units with 10 off: 2 x 123456789.01 = 246913578.02, less 24691357.80,
    // leaves 222222220.22. The search further down looks for that gross amount and that discount,
    // neither of which is given in the document, so the ticket has to work them out.
    for (int i = 0; i < 5; ++i)
        d.Lineas.append({largo::Codigo(), largo::Nombre(), i % 2 ? "2" : "1", "123456789.01", i % 2 ? "10" : "",
                         i % 2 ? "222222220.22" : "123456789.01", i == 2 ? "SN-77" : "", "21"});
    frmConfTicket().SerieT = "B";
    const print::Recorder& r = print::TestPrinter("Ticketera");
    ASSERT_TRUE(ticket::Imprime_Grafico(d, 0, "Ticketera", false, true));
    ASSERT_FALSE(r.Items().empty());

    print::Font seis;
    seis.Name = "Courier New";
    seis.Size = 10;
    const QFontMetricsF fm(print::ToQFont(seis));
    // The ticket's characters after its margin.
    const int margen = std::max(0, frmConfTicket().Devuelve_Margen_Ticket("B"));
    // One character's advance stands for them all because the font is monospaced.
    const double ancho = fm.horizontalAdvance("A") * (30 + margen);
    QStringList fuera;
    for (const char* importe : {"246913578.02", "-24691357.80", "123456789.01"}) {
        bool visto = false;
        // Equality, not containment: an amount cut short or split over two texts counts as
        // missing.
        for (const QString& t : r.Texts()) visto |= t.trimmed() == importe;
        if (!visto) fuera << QStringLiteral("falta el importe entero %1").arg(importe);
    }
    for (const print::Drawn& t : r.Items())
        if (t.kind == print::Drawn::Kind::Text && PrintCheck::InkBox(t).right() > ancho + 1)
            fuera << QStringLiteral("\"%1\" hasta %2 de %3").arg(t.text).arg(PrintCheck::InkBox(t).right()).arg(ancho);
    EXPECT_TRUE(fuera.isEmpty()) << fuera.join("\n").toStdString();
    QStringList defects = PrintCheck::Defects(r, "Ticket gráfico");
    // The client's name, the concepts and the column captions wrap at
    // blanks, however wide the amounts leave their columns; the date stands
    // alone.
    defects << PrintCheck::BrokenWords(r, "Ticket gráfico", QStringList{d.Cliente, largo::Nombre()} + ConfTicket().mid(5, 3));
    // A text holding the date may carry the series after it, "31/12/2026 B", and nothing else.
    for (const QString& t : r.Texts())
        if (t.contains(largo::Fecha()) && t.trimmed() != largo::Fecha() && t.trimmed() != largo::Fecha() + " B")
            defects << QStringLiteral("la fecha con algo más: \"%1\"").arg(t);
    EXPECT_TRUE(defects.isEmpty()) << defects.join("\n").toStdString();
}
