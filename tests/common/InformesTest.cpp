#include <algorithm>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <cstring>
#include <functional>

#include "common/Basico_Informes.h"
#include "common/Basico_Texto.h"
#include "platform/print/Printer.h"
#include "platform/ui/Grid.h"
#include "support/PrintCheck.h"
#include "support/TestEnv.h"

using namespace Basico;
using Drawn = print::Drawn;

namespace {

print::PrinterObject& P() { return print::Printer(); }

std::vector<Drawn> Boxes(const print::Recorder& rec, int page = 0) {
    std::vector<Drawn> out;
    for (const Drawn& d : rec.Items())
        if (d.kind == Drawn::Kind::Box && !d.filled && (page == 0 || d.page == page)) out.push_back(d);
    return out;
}

const Drawn* Text(const print::Recorder& rec, const QString& text) { return rec.FindText(text); }

// A grid of `rows` data rows: column 0 (never printed), then the columns
// with the given widths, titled "T1", "T2" ...
void Fill(ui::Grid& g, int rows, const QList<int>& widths) {
    g.SetCols(int(widths.size()) + 1);
    g.SetRows(rows + 1);
    g.SetColWidth(0, 300);
    for (int c = 1; c <= widths.size(); ++c) {
        g.SetColWidth(c, widths[c - 1]);
        g.SetTextMatrix(0, c, QStringLiteral("T%1").arg(c));
    }
}

}  // namespace

class InformesTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        rec_ = &print::UseRecorder();
        print::Font f;
        f.Name = "DejaVu Sans";
        f.Size = 9;
        P().SetFont(f);
    }
    print::Recorder* rec_ = nullptr;
    QString titulo_ = "Garvendo - Clientes - " + QDate::currentDate().toString("dd/MM/yyyy") + " - Pág. ";
};

TEST_F(InformesTest, ATitleOnlyGridPrintsTheTitleLineAndTheTitleRow) {
    ui::Grid g;
    Fill(g, 0, {1000, 2000});
    int pagina = 1;
    Imprime_Grid(pagina, g, titulo_);
    EXPECT_EQ(pagina, 1);
    EXPECT_EQ(rec_->Texts(), (QStringList{titulo_ + "1", "T1", "T2"}));
    // Right-aligned 500 from the page's right edge, with a rule under it.
    const Drawn* title = Text(*rec_, titulo_ + "1");
    EXPECT_NEAR(title->x2, P().ScaleWidth() - 500, 1);
    bool rule = false;
    for (const Drawn& d : rec_->Items())
        rule |= d.kind == Drawn::Kind::Line && d.x1 == 300 && std::abs(d.x2 - (P().ScaleWidth() - 300)) < 1;
    EXPECT_TRUE(rule);
    EXPECT_TRUE(rec_->InDocument()) << "the caller ends the document";
}

TEST_F(InformesTest, NumberColumnsTakeTheirWidestTextAndTextColumnsShareTheRest) {
    ui::Grid g;
    // On screen the text column is wide and the amount narrow; printed, the
    // amount keeps its widest text and its head, the text takes the rest.
    Fill(g, 3, {6000, 0, 300, 900});
    g.SetTextMatrix(0, 2, "Oculta");
    g.SetTextMatrix(0, 3, "Importe total");
    g.SetTextMatrix(0, 4, "Fecha");
    const QString largo = QString("Juego de pastillas de freno delanteras ").repeated(4).trimmed();
    const QStringList textos{largo, "Filtro", "Aceite 5W30 sintético"};
    // An amount with its currency symbol is a number too: whole, on one line.
    const QStringList importes{"123456789.01", "123.456.789,01 €", "7"};
    for (int r = 1; r <= 3; ++r) {
        g.SetTextMatrix(r, 0, "nunca");
        g.SetTextMatrix(r, 1, textos[r - 1]);
        g.SetTextMatrix(r, 2, "escondido");
        g.SetTextMatrix(r, 3, importes[r - 1]);
        g.SetTextMatrix(r, 4, "31/12/2026");
    }
    int pagina = 1;
    Imprime_Grid(pagina, g, titulo_);
    const QStringList texts = rec_->Texts();
    for (const char* t : {"nunca", "Oculta", "escondido"}) EXPECT_FALSE(texts.contains(t)) << t;
    const double printable = P().ScaleWidth() - 800;
    const std::vector<Drawn> boxes = Boxes(*rec_);
    ASSERT_EQ(boxes.size(), 12u);   // three title boxes, three per row
    EXPECT_NEAR(boxes[0].x1, 400, 0.01);
    EXPECT_NEAR(boxes[2].x2, 400 + printable, 1) << "the table spans the printable width";
    // Every amount and date on one line, inside its box, a number 75 from its right.
    for (const QString& t : importes + QStringList{"31/12/2026", "Importe total"}) {
        const Drawn* d = Text(*rec_, t);
        ASSERT_NE(d, nullptr) << t.toStdString();
        const Drawn& box = t == "31/12/2026" ? boxes[2] : boxes[1];
        EXPECT_GE(d->x1, box.x1 + 74) << t.toStdString();
        EXPECT_LE(d->x2, box.x2 - 74) << t.toStdString();
    }
    EXPECT_NEAR(Text(*rec_, "7")->x2, boxes[1].x2 - 75, 1);
    // The long text wraps inside its box, its lines from 75 inside.
    int lineas = 0;
    for (const Drawn& d : rec_->Items())
        if (d.kind == Drawn::Kind::Text && (d.text.startsWith("Juego") || d.text.startsWith("delanteras"))) {
            ++lineas;
            EXPECT_GE(d.x1, boxes[0].x1 + 74);
            EXPECT_LE(d.x2, boxes[0].x2 - 74) << d.text.toStdString();
        }
    EXPECT_GE(lineas, 1);
    EXPECT_EQ(PrintCheck::Defects(*rec_, "rejilla").join("\n").toStdString(), "");
}

// Two columns that wrap share the room by what their texts need, whatever
// their widths on screen: texts alike long take alike many lines, and the
// row is no higher than it must be.
TEST_F(InformesTest, WrappingColumnsShareTheRoomByWhatTheirTextsNeed) {
    ui::Grid g;
    Fill(g, 2, {1500, 4500, 1200});
    const QString concepto = QString("Cobro de la factura de reparación del vehículo ").repeated(6).trimmed();
    const QString cliente = QString("Talleres y Recambios Hermanos Fernández de la Vega ").repeated(5).trimmed();
    for (int r = 1; r <= 2; ++r) {
        g.SetTextMatrix(r, 1, r == 1 ? concepto : "Cobro");
        g.SetTextMatrix(r, 2, r == 1 ? cliente : "Ana");
        g.SetTextMatrix(r, 3, "123456789.01");
    }
    int pagina = 1;
    Imprime_Grid(pagina, g, titulo_);
    auto lineas = [&](const QString& texto) {
        int n = 0;
        for (const Drawn& d : rec_->Items())
            if (d.kind == Drawn::Kind::Text && d.text.size() > 5 && texto.contains(d.text)) ++n;
        return n;
    };
    const int nConcepto = lineas(concepto), nCliente = lineas(cliente);
    EXPECT_GE(nConcepto, 2);
    EXPECT_LE(std::abs(nConcepto - nCliente), 1) << nConcepto << " lines of concept, " << nCliente << " of client";
    EXPECT_EQ(PrintCheck::Defects(*rec_, "rejilla").join("\n").toStdString(), "");
}

// The room of the wrapping columns: each first takes its least (its widest
// word and its head), a column whose texts fit in an equal share of what is
// left takes them whole, the long ones share the rest by what they need.
TEST_F(InformesTest, TheRoomGoesFirstToWholeShortTextsThenToTheLongOnes) {
    struct Case {
        const char* what;
        double sitio;
        QList<double> menos, quiere, anchos;
        double queda;
    };
    const Case cases[] = {
        {"a short column beside a long one takes its texts whole", 10000, {1000, 1000}, {1500, 30000},
         {1500, 8500}, 0},
        {"columns that all fit take what they want, the rest comes back", 10000, {1000, 1000}, {2000, 3000},
         {2000, 3000}, 5000},
        {"two long columns share in proportion", 9000, {1000, 1000}, {20000, 10000}, {6000, 3000}, 0},
        {"a long word is kept beside a longer text", 6000, {2500, 1000}, {2600, 40000}, {2600, 3400}, 0},
        {"the short fits only once another short took less than its share", 9000, {1000, 1000, 1000},
         {1200, 3300, 40000}, {1200, 3300, 4500}, 0},
        {"too little room: each keeps its least", 1500, {1000, 1000}, {5000, 5000}, {1000, 1000}, -500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double sitio = c.sitio;
        const QList<double> anchos = Reparte_Ancho(sitio, c.menos, c.quiere);
        ASSERT_EQ(anchos.size(), c.anchos.size());
        for (qsizetype i = 0; i < anchos.size(); ++i) EXPECT_NEAR(anchos[i], c.anchos[i], 0.5) << i;
        EXPECT_NEAR(sitio, c.queda, 0.5);
    }
}

// A column of short texts beside one of long texts prints them whole, on
// one line, and no word of either is broken: the report takes the pages its
// long texts need, not twice as many.
TEST_F(InformesTest, AShortTextColumnBesideALongOnePrintsItsTextsWhole) {
    P().SetFontName("Courier New");
    P().SetFontBold(true);
    P().SetFontSize(10);
    ui::Grid g;
    Fill(g, 225, {4000, 1500});
    g.SetTextMatrix(0, 1, "Valor");
    g.SetTextMatrix(0, 2, "Descripción");
    const QString valor = QString("Talleres y Recambios Hermanos Fernández de la Vega ").repeated(2).trimmed();
    QStringList textos{valor};
    for (int r = 1; r <= 225; ++r) {
        g.SetTextMatrix(r, 1, valor);
        g.SetTextMatrix(r, 2, QStringLiteral("Fila %1 ñandú €").arg(r));
        textos << g.TextMatrix(r, 2);
    }
    int pagina = 1;
    Imprime_Grid(pagina, g, titulo_);
    const QStringList texts = rec_->Texts();
    for (int r : {1, 9, 10, 99, 100, 225}) {
        const QString t = QStringLiteral("Fila %1 ñandú €").arg(r);
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    }
    EXPECT_FALSE(texts.contains("ñandú €"));
    EXPECT_EQ(PrintCheck::BrokenWords(*rec_, "rejilla", textos).join("\n").toStdString(), "");
    // Every row as high as the long text's lines.
    int lineasValor = 0;
    for (const Drawn& d : rec_->Items())
        if (d.kind == Drawn::Kind::Text && d.page == 1 && valor.contains(d.text.trimmed()) && d.text.size() > 4)
            ++lineasValor;
    int filas = 0;
    for (const Drawn& d : rec_->Items())
        if (d.kind == Drawn::Kind::Text && d.page == 1 && d.text.startsWith("Fila ")) ++filas;
    ASSERT_GT(filas, 0);
    const double lineasFila = double(lineasValor) / filas;
    const std::vector<Drawn> cajas = Boxes(*rec_, 1);
    double cabecera = 1e9;
    for (const Drawn& b : cajas) cabecera = std::min(cabecera, b.y1);
    const Drawn* primera = nullptr;
    for (const Drawn& b : cajas) {
        if (b.y1 <= cabecera + 1) continue;   // the head
        if (!primera) primera = &b;
        EXPECT_NEAR(b.y2 - b.y1, primera->y2 - primera->y1, 1) << "rows of " << lineasFila << " lines";
    }
    EXPECT_EQ(PrintCheck::Defects(*rec_, "rejilla").join("\n").toStdString(), "");
}

// A row too wide for the page stands on several lines of boxes; the room
// its line of amounts leaves goes to the name, not to wider amount boxes,
// so the name takes few lines.
TEST_F(InformesTest, ARowOnSeveralLinesOfBoxesGivesItsNameTheRoomItsLineLeaves) {
    ui::Grid g;
    Fill(g, 1, QList<int>(17, 900));
    const QString nombre = QString("Talleres y Recambios Hermanos Fernández de la Vega ").repeated(2).trimmed();
    g.SetTextMatrix(1, 1, nombre);
    for (int c = 2; c <= 17; ++c) g.SetTextMatrix(1, c, "-123456789.01");
    int pagina = 1;
    Imprime_Grid(pagina, g, titulo_);
    int lineasNombre = 0;
    for (const Drawn& d : rec_->Items())
        if (d.kind == Drawn::Kind::Text && d.text.size() > 5 && nombre.contains(d.text)) ++lineasNombre;
    double arriba = 1e9, abajo = 0;   // the rows of boxes: more than one line of them
    for (const Drawn& b : Boxes(*rec_)) {
        arriba = std::min(arriba, b.y1);
        abajo = std::max(abajo, b.y1);
    }
    ASSERT_GT(abajo, arriba) << "the row does not wrap: the case is void";
    EXPECT_GE(lineasNombre, 1);
    EXPECT_LE(lineasNombre, 3) << "the name wraps to " << lineasNombre << " lines";
    EXPECT_EQ(PrintCheck::Defects(*rec_, "rejilla").join("\n").toStdString(), "");
}

TEST_F(InformesTest, ATableTooWideTurnsLandscapeOrPrintsSmallerDownToSevenPoints) {
    struct Case {
        const char* what;
        int columns;
        bool blankPage;        // nothing printed before the table
        int orientation;       // expected for the table's page
        double minSize, maxSize;
        const char* defect = "";   // what the checker rightly says of the page
    };
    const Case cases[] = {
        {"fits as it stands", 4, true, print::vbPRORPortrait, 9, 9},
        {"turns landscape when the page is empty", 8, true, print::vbPRORLandscape, 9, 9},
        {"prints smaller under lines already printed", 7, false, print::vbPRORPortrait, 7, 8.5},
        {"never below 7 points, numbers never cut", 20, true, print::vbPRORLandscape, 7, 7},
        // Callers that print lines first turn the page before them
        // (Orienta_Para_Grid); without it their lines stand alone.
        {"a landscape page of its own when even 7 points cannot fit under lines printed", 10, false,
         print::vbPRORLandscape, 7, 9, "página con su título y ninguna tabla"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec_ = &print::UseRecorder();
        print::Font f;
        f.Name = "DejaVu Sans";
        f.Size = 9;
        P().SetFont(f);
        ui::Grid g;
        Fill(g, 2, QList<int>(c.columns, 1000));
        for (int col = 1; col <= c.columns; ++col) {
            g.SetTextMatrix(0, col, QStringLiteral("Importe %1").arg(col));
            g.SetTextMatrix(1, col, "-123456789.01");
            g.SetTextMatrix(2, col, "8400000017273");
        }
        if (!c.blankPage) {
            Imprime_Titulo(titulo_ + "1");
            P().Print("Criterios del listado");
        }
        PrintCheck::SetWholeNumbers({"-123456789.01", "8400000017273"});
        int pagina = 1;
        Imprime_Grid(pagina, g, titulo_);
        PrintCheck::SetWholeNumbers({});
        const Drawn* d = nullptr;
        for (const Drawn& x : rec_->Items())
            if (!d && x.kind == Drawn::Kind::Text && x.text.startsWith("Imp")) d = &x;
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->orientation, c.orientation);
        EXPECT_EQ(d->page, c.blankPage || c.orientation == print::vbPRORPortrait ? 1 : 2);
        EXPECT_GE(d->font.Size, c.minSize);
        EXPECT_LE(d->font.Size, c.maxSize);
        EXPECT_EQ(P().FontSize(), 9) << "the caller's size comes back";
        const QStringList defects = PrintCheck::Defects(*rec_, c.what);
        if (*c.defect)
            EXPECT_TRUE(defects.size() == 1 && defects[0].contains(QString::fromUtf8(c.defect)))
                << defects.join("\n").toStdString();
        else
            EXPECT_EQ(defects.join("\n").toStdString(), "");
        P().EndDoc();
        EXPECT_EQ(P().Orientation(), print::vbPRORPortrait) << "landscape for that document only";
    }
}

TEST_F(InformesTest, TheCheckerNamesTextsOverTextsAndTextsOffThePage) {
    P().SetCurrentX(400);
    P().SetCurrentY(400);
    P().PrintInline("11606.51");
    P().SetCurrentX(600);
    P().Print("-11606.51");
    P().SetCurrentX(400);
    P().Print("Línea de abajo");   // touches the line above: no defect
    P().SetCurrentX(P().ScaleWidth() - 100);
    P().Print("Fuera");
    const QStringList d = PrintCheck::Defects(*rec_, "prueba");
    ASSERT_EQ(d.size(), 2) << d.join("\n").toStdString();
    EXPECT_TRUE(d[0].contains("\"11606.51\"") && d[0].contains("\"-11606.51\"") && d[0].contains("página 1"))
        << d[0].toStdString();
    EXPECT_TRUE(d[1].contains("fuera del área imprimible") && d[1].contains("\"Fuera\"")) << d[1].toStdString();
}

TEST_F(InformesTest, ARowIsAsHighAsItsTallestCell) {
    ui::Grid g;
    Fill(g, 1, {1500, 1500});
    const QString longText = QString("palabra ").repeated(60).trimmed();
    g.SetTextMatrix(1, 1, "corto dos");
    g.SetTextMatrix(1, 2, longText);
    int pagina = 1;
    Imprime_Grid(pagina, g, titulo_);
    P().SetFontBold(true);
    const double h = P().TextHeight("A");
    int n = 0;
    double ultima = 0;   // the foot of the last line of the wrapped text
    for (const Drawn& d : rec_->Items())
        if (d.kind == Drawn::Kind::Text && d.text.startsWith("palabra")) {
            ++n;
            ultima = std::max(ultima, d.y2);
        }
    ASSERT_GE(n, 3);
    const std::vector<Drawn> boxes = Boxes(*rec_);
    ASSERT_EQ(boxes.size(), 4u);
    // Both boxes as high as the wrapped text and its margins, and no blank
    // line under its last line.
    EXPECT_NEAR(boxes[2].y2 - boxes[2].y1, h * (n + 0.4), 1);
    EXPECT_NEAR(boxes[3].y2 - boxes[3].y1, h * (n + 0.4), 1);
    EXPECT_LT(boxes[2].y2 - ultima, 0.5 * h);
    EXPECT_NEAR(P().CurrentY(), boxes[2].y2, 1);
}

TEST_F(InformesTest, LongReportsRepeatTitleAndTitleRowOnEveryPage) {
    ui::Grid g;
    Fill(g, 200, {2000, 2000});
    for (int r = 1; r <= 200; ++r) {
        g.SetTextMatrix(r, 1, QStringLiteral("Cliente %1").arg(r));
        g.SetTextMatrix(r, 2, QString::number(r * 10));
    }
    int pagina = 1;
    Imprime_Grid(pagina, g, titulo_);
    ASSERT_GE(pagina, 3);
    EXPECT_EQ(rec_->Pages(), pagina);
    for (int p = 1; p <= pagina; ++p) {
        const QStringList texts = rec_->Texts(p);
        ASSERT_GE(texts.size(), 3);
        EXPECT_EQ(texts[0], titulo_ + QString::number(p));
        EXPECT_EQ(texts[1], "T1");
    }
    // Every row printed once, none split, none below the page limit's start.
    int rows = 0;
    for (const Drawn& d : rec_->Items())
        if (d.kind == Drawn::Kind::Text && d.text.startsWith("Cliente ")) ++rows;
    EXPECT_EQ(rows, 200);
    // Later pages start their table two lines lower than the first.
    auto headerY = [&](int page) {
        for (const Drawn& d : rec_->Items())
            if (d.page == page && d.text == "T1") return d.y1;
        return -1.0;
    };
    P().SetFontBold(true);
    EXPECT_NEAR(headerY(2) - headerY(1), 2 * P().TextHeight("A"), 1);
    EXPECT_EQ(g.Row(), 200);
    EXPECT_EQ(g.Col(), 2);
}

TEST_F(InformesTest, WideListsPrintInBandsOfColumns) {
    const double printable = P().ScaleWidth() - 800;
    Titulos_Listado = QList<QString>(16);
    Anchos_Listado = QList<double>(16, 0.0);
    const double a = printable * 0.34, b = printable * 0.2;
    const double widths[] = {a, a, a, b};
    for (int c = 1; c <= 4; ++c) {
        Titulos_Listado[c] = QStringLiteral("C%1").arg(c);
        Anchos_Listado[c] = widths[c - 1];
    }
    Filas_Listado = QList<Fila_Listado>(3);
    Num_Filas_Listado = 2;
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 4; ++c) Filas_Listado[r].Celdas[c] = QStringLiteral("f%1c%2").arg(r).arg(c);
    Filas_Listado[2].Celdas[4] = "125,50";
    Filas_Listado[2].Lineas = 2;
    P().SetCurrentY(1500);
    QString titulo = "Garvendo - Artículos - 01/02/2026 - Pág. 1";
    Imprime_Listado_Ancho(titulo);
    EXPECT_EQ(titulo, "Garvendo - Artículos - 01/02/2026 - Pág. 1");
    const QStringList p1 = rec_->Texts(1), p2 = rec_->Texts(2);
    EXPECT_TRUE(p1.contains("C1") && p1.contains("C2") && !p1.contains("C3"));
    EXPECT_TRUE(p1.contains("Garvendo - Artículos - 01/02/2026 - Pág. 1.A"));
    // The first column, which names the row, heads the later band too.
    EXPECT_TRUE(p2.contains("C1") && p2.contains("C3") && p2.contains("C4") && !p2.contains("C2"));
    EXPECT_EQ(p2.count("f1c1"), 1) << p2.join("|").toStdString();
    EXPECT_TRUE(p2.contains("Garvendo - Artículos - 01/02/2026 - Pág. 1.B"));
    EXPECT_DOUBLE_EQ(Text(*rec_, "C1")->y1, Text(*rec_, "C3")->y1) << "every band starts at the same Y";
    EXPECT_NEAR(Text(*rec_, "125,50")->x2, 400 + a + a + b - 75, 1);
    EXPECT_DOUBLE_EQ(P().CurrentY(), 1500);
    EXPECT_TRUE(rec_->Texts(3).isEmpty()) << "the last band ends with a new page";

    // A column wider than the page gets a band of its own and heads no
    // other band, and printing ends.
    rec_ = &print::UseRecorder();
    Anchos_Listado[1] = printable * 2;
    Imprime_Listado_Ancho(titulo);
    EXPECT_TRUE(rec_->Texts(1).contains("C1") && !rec_->Texts(1).contains("C2"));
    EXPECT_TRUE(rec_->Texts(2).contains("C2") && rec_->Texts(2).contains("C4") && !rec_->Texts(2).contains("C1"));
    EXPECT_TRUE(rec_->Texts(3).isEmpty());
}

TEST_F(InformesTest, SingleTextsArePlacedAsAsked) {
    P().SetCurrentY(1000);
    Imprime_Centrado("Contrato de compraventa");
    const Drawn* c = Text(*rec_, "Contrato de compraventa");
    EXPECT_NEAR((c->x1 + c->x2) / 2, P().ScaleWidth() / 2, 1);
    EXPECT_DOUBLE_EQ(c->y1, 1000);

    Imprime_Etiqueta_Valor("Matrícula: ", "1234-BCD", 600, 2000);
    const Drawn* label = Text(*rec_, "Matrícula: ");
    const Drawn* value = Text(*rec_, "1234-BCD");
    EXPECT_TRUE(label->font.Bold);
    EXPECT_FALSE(value->font.Bold);
    EXPECT_DOUBLE_EQ(value->y1, 2000);
    EXPECT_NEAR(value->x1, label->x2, 1);

    rec_->Clear();
    Imprime_Lineas(700, 3000, "Calle Mayor 1\r\n28001 Madrid");
    EXPECT_EQ(rec_->Texts(), (QStringList{"Calle Mayor 1", "28001 Madrid"}));
    EXPECT_DOUBLE_EQ(rec_->Items()[0].x1, 700);
    EXPECT_DOUBLE_EQ(rec_->Items()[1].x1, 700);
    rec_->Clear();
    Imprime_Lineas(700, 3000, "Calle Mayor 1\n28001 Madrid");
    EXPECT_EQ(rec_->Texts(), QStringList{"Calle Mayor 128001 Madrid"});
}

TEST_F(InformesTest, TenThousandRowsPrintToPdfInSeconds) {
    const QString pdf = PathOf("listado.pdf");
    print::UsePdf(pdf);
    ui::Grid g;
    Fill(g, 10000, {1200, 3500, 1500, 1500});
    for (int r = 1; r <= 10000; ++r) {
        g.SetTextMatrix(r, 1, QString::number(r));
        g.SetTextMatrix(r, 2, QStringLiteral("Pastillas de freno delanteras %1").arg(r));
        g.SetTextMatrix(r, 3, QStringLiteral("%1,50").arg(r % 500));
        g.SetTextMatrix(r, 4, "15/03/2026");
    }
    QElapsedTimer t;
    t.start();
    int pagina = 1;
    Imprime_Grid(pagina, g, titulo_);
    ASSERT_TRUE(P().EndDoc()) << P().ErrorText().toStdString();
    const qint64 ms = t.elapsed();
    EXPECT_LT(ms, Budget(15000)) << ms << " ms";
    EXPECT_GT(pagina, 100);
    EXPECT_GT(QFileInfo(pdf).size(), 10000);
    std::printf("10000 rows, %d pages, to PDF in %lld ms\n", pagina, static_cast<long long>(ms));
}

TEST_F(InformesTest, ASecondPrintWhileOneRunsDoesNothingAndAClosedGridStopsIt) {
    ui::Grid g;
    Fill(g, 50, {2000, 2000});
    for (int r = 1; r <= 50; ++r) g.SetTextMatrix(r, 1, QStringLiteral("Fila %1").arg(r));
    ui::Grid other;
    Fill(other, 3, {1000});
    other.SetTextMatrix(0, 1, "OTRA");
    // Events that run while the report yields: a second print and, later,
    // the grid's window going away.
    auto* owner = new QObject;
    int pagina2 = 1;
    QTimer::singleShot(0, owner, [&] { Imprime_Grid(pagina2, other, "Segundo - Pág. "); });
    int pagina = 1;
    Imprime_Grid(pagina, g, titulo_);
    EXPECT_FALSE(rec_->Texts().contains("OTRA"));
    EXPECT_FALSE(rec_->Texts().contains("Segundo - Pág. 1"));
    EXPECT_TRUE(rec_->Texts().contains("Fila 50"));
    delete owner;

    rec_ = &print::UseRecorder();
    auto* doomed = new ui::Grid;
    Fill(*doomed, 50, {2000, 2000});
    for (int r = 1; r <= 50; ++r) doomed->SetTextMatrix(r, 1, QStringLiteral("Fila %1").arg(r));
    QTimer::singleShot(0, [doomed] { delete doomed; });
    pagina = 1;
    Imprime_Grid(pagina, *doomed, titulo_);
    EXPECT_TRUE(rec_->Texts().contains("Fila 1"));
    EXPECT_FALSE(rec_->Texts().contains("Fila 50"));

    // Once done, the next print runs as usual.
    rec_ = &print::UseRecorder();
    Imprime_Grid(pagina2, other, "Segundo - Pág. ");
    EXPECT_TRUE(rec_->Texts().contains("OTRA"));
}

TEST_F(InformesTest, ATextFitsItsRoomSmallerDownToSevenPointsAndANumberIsNeverCut) {
    struct Case {
        const char* what;
        const char* text;
        double room;            // in widths of the text at 9 points
        const char* printed;    // "" for a cut start of the text
        double minSize, maxSize;
    };
    const Case cases[] = {
        {"fits as it stands", "-123456789.01", 1.0, "-123456789.01", 9, 9},
        {"a little smaller", "-123456789.01", 0.9, "-123456789.01", 7, 8.5},
        {"at the floor, a number prints as ###", "-123456789.01", 0.5, "###", 7, 7},
        {"a price with its sign is a number too", "123.456.789,01 €", 0.5, "###", 7, 7},
        {"a code of digits is never cut either", "8400000017273", 0.5, "###", 7, 7},
        {"a text is cut at the floor", "Pastillas de freno delanteras", 0.5, "", 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        P().SetFontSize(9);
        const double room = P().TextWidth(c.text) * c.room;
        const QString t = Ajusta_A_Ancho(c.text, room);
        if (*c.printed)
            EXPECT_EQ(t, QString::fromUtf8(c.printed));
        else
            EXPECT_TRUE(QString::fromUtf8(c.text).startsWith(t) && t.size() < int(strlen(c.text)) && !t.isEmpty())
                << t.toStdString();
        if (t != kSinSitio) EXPECT_LE(P().TextWidth(t), room);
        EXPECT_GE(P().FontSize(), c.minSize);
        EXPECT_LE(P().FontSize(), c.maxSize);
    }
    // Imprime_Ajustado prints it so and puts the size back.
    P().SetFontSize(9);
    P().SetCurrentX(400);
    Imprime_Ajustado("-123456789.01", 300);
    EXPECT_EQ(rec_->Texts(), QStringList{"###"});
    EXPECT_EQ(P().FontSize(), 9);
}

TEST_F(InformesTest, APageHasOneHeadingHoweverManyTablesPrintOnIt) {
    ui::Grid a, b;
    Fill(a, 3, {2000, 2000});
    Fill(b, 60, {2000, 2000});
    for (int r = 1; r <= 3; ++r) a.SetTextMatrix(r, 1, QStringLiteral("Cobro %1").arg(r));
    for (int r = 1; r <= 60; ++r) b.SetTextMatrix(r, 1, QStringLiteral("Saldo %1").arg(r));
    int pagina = 1;
    // As the daily closing prints: its own heading, then several tables.
    Imprime_Titulo(titulo_ + "1");
    P().SetCurrentX(1000);
    P().Print("Cobros de facturas");
    Imprime_Grid(pagina, a, titulo_);
    P().SetCurrentX(1000);
    P().Print("Saldos al cierre");
    Imprime_Grid(pagina, b, titulo_);
    ASSERT_GE(pagina, 2);
    for (int p = 1; p <= pagina; ++p) {
        const QStringList texts = rec_->Texts(p);
        EXPECT_EQ(texts.count(titulo_ + QString::number(p)), 1) << "page " << p;
        EXPECT_EQ(texts.filter("Garvendo - ").size(), 1) << "page " << p;
    }
    EXPECT_EQ(PrintCheck::Defects(*rec_, "cierre").join("\n").toStdString(), "");
    // A new document's first table prints its heading again.
    P().EndDoc();
    rec_ = &print::UseRecorder();
    pagina = 1;
    P().Print("Criterios");
    Imprime_Grid(pagina, a, titulo_);
    EXPECT_EQ(rec_->Texts(1).count(titulo_ + "1"), 1);
}

TEST_F(InformesTest, ATableHeadNeverStandsAloneAtAPageFootAndNoEmptyRowEndsATable) {
    ui::Grid g;
    Fill(g, 4, {2500, 2500});
    const QString tall = QString("palabra ").repeated(150).trimmed() + "\r\n";
    g.SetTextMatrix(1, 1, tall);
    g.SetTextMatrix(2, 1, "Corta");
    // Rows 3 and 4 stay empty.
    // Lines down to just above the page's foot leave room for the head and
    // a one-line row, not for the tall first row.
    P().SetFontBold(true);
    const double h = P().TextHeight("A");
    Imprime_Titulo(titulo_ + "1");
    P().Box(400, 1000, 4000, 1300);   // an earlier table of the page
    P().SetCurrentY(P().ScaleHeight() - 2250 - 3 * h);
    P().Print("Criterios del listado");
    int pagina = 1;
    Imprime_Grid(pagina, g, titulo_);
    EXPECT_EQ(pagina, 2);
    EXPECT_FALSE(rec_->Texts(1).contains("T1")) << "the head goes with its first row";
    EXPECT_TRUE(rec_->Texts(2).contains("T1"));
    EXPECT_EQ(rec_->Texts(2).filter("Garvendo - ").size(), 1);
    // Two body rows only, the first as high as its lines: no blank line
    // from the text's line end, no box for the empty rows.
    const std::vector<Drawn> boxes = Boxes(*rec_, 2);
    ASSERT_EQ(boxes.size(), 6u);
    int lines = 0;
    for (const Drawn& d : rec_->Items())
        if (d.kind == Drawn::Kind::Text && d.text.startsWith("palabra")) ++lines;
    EXPECT_NEAR(boxes[2].y2 - boxes[2].y1, h * (lines + 0.4), 1);
    EXPECT_EQ(PrintCheck::Defects(*rec_, "pie").join("\n").toStdString(), "");
}

TEST_F(InformesTest, AWordOfAnyRowThatHasRoomIsNotBroken) {
    ui::Grid g;
    // Narrow on screen beside two wide columns: the first gets its least.
    Fill(g, 2, {1000, 9000, 9000});
    // Its widest text is of short words; another row holds a long one.
    g.SetTextMatrix(1, 1, QString("de la a ").repeated(12).trimmed());
    g.SetTextMatrix(2, 1, "Electroválvulas");
    g.SetTextMatrix(1, 2, QString("Juego de pastillas ").repeated(5).trimmed());
    g.SetTextMatrix(1, 3, QString("Filtro ").repeated(6).trimmed());
    int pagina = 1;
    Imprime_Grid(pagina, g, titulo_);
    EXPECT_TRUE(rec_->Texts().contains("Electroválvulas")) << rec_->Texts().join("|").toStdString();
}

TEST_F(InformesTest, TheCheckerFindsCutNumbersHeadingsHeadsAloneAndSmallType) {
    struct Case {
        const char* what;
        std::function<void()> print;
        const char* defect;     // "" for none
    };
    auto at = [](double y, const QString& t) {
        P().SetCurrentX(400);
        P().SetCurrentY(y);
        P().Print(t);
    };
    const Case cases[] = {
        {"a number cut at its end", [&] { at(400, "-123456789.0"); }, "número cortado"},
        {"a number whole, in its printed forms", [&] {
             at(400, "-123456789.01");
             at(800, "-123.456.789,01 €");
             at(1200, "###");
             at(1600, "12");   // a page number, no cut amount
         }, ""},
        {"two headings on a page", [&] {
             at(400, "Garvendo - Deudas - Pág. 1");
             at(1400, "Garvendo - Deudas - Pág. 1");
             P().Box(400, 2000, 800, 2300);
         }, "2 títulos de página"},
        {"a heading and the period alone on a page", [&] {
             at(400, "Garvendo - Horas - Pág. 1");
             at(800, "Fecha inicial: 01/01/2026");
         }, "ninguna tabla"},
        {"a page without the heading the others have", [&] {
             at(400, "Garvendo - Deudas - Pág. 1");
             P().Box(400, 2000, 800, 2300);
             P().NewPage();
             at(400, "Fila");
         }, "página sin título"},
        {"a head with no row under it", [&] {
             at(400, "Fila de arriba");
             P().BoxFilled(400, 9000, 2400, 9300, Qt::lightGray);
             P().BoxFilled(2400, 9000, 4400, 9300, Qt::lightGray);
         }, "cabecera de tabla sin filas"},
        {"a head with its row", [&] {
             P().BoxFilled(400, 9000, 2400, 9300, Qt::lightGray);
             P().BoxFilled(2400, 9000, 4400, 9300, Qt::lightGray);
             at(9320, "Fila");
         }, ""},
        {"type under 7 points", [&] {
             P().SetFontSize(6);
             at(400, "Letra pequeña");
         }, "letra de 6 puntos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec_ = &print::UseRecorder();
        P().SetFontSize(9);
        PrintCheck::SetWholeNumbers({"-123456789.01"});
        c.print();
        const QStringList d = PrintCheck::Defects(*rec_, "prueba");
        PrintCheck::SetWholeNumbers({});
        if (!*c.defect) {
            EXPECT_EQ(d, QStringList());
        } else {
            ASSERT_EQ(d.size(), 1) << d.join("\n").toStdString();
            EXPECT_TRUE(d[0].contains(QString::fromUtf8(c.defect))) << d[0].toStdString();
        }
        P().EndDoc();
    }
    // Page numbers: every page of a document of several pages shows its own.
    rec_ = &print::UseRecorder();
    at(400, "Factura 1 - Pág. 1");
    P().NewPage();
    at(400, "Factura 1");
    P().NewPage();
    at(400, "3 de 3");
    const QStringList d = PrintCheck::PageNumberDefects(*rec_, "factura");
    ASSERT_EQ(d.size(), 1) << d.join("\n").toStdString();
    EXPECT_TRUE(d[0].contains("página 2 de 3")) << d[0].toStdString();
}
