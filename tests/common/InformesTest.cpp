#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include "common/Basico_Informes.h"
#include "common/Basico_Texto.h"
#include "platform/print/Printer.h"
#include "platform/ui/Grid.h"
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

TEST_F(InformesTest, VisibleColumnsShareThePrintableWidthInProportion) {
    ui::Grid g;
    Fill(g, 1, {1500, 0, 4500});   // whole pixels: the grid keeps them exactly
    g.SetTextMatrix(0, 2, "Oculta");
    g.SetTextMatrix(1, 0, "nunca");
    g.SetTextMatrix(1, 1, "17");
    g.SetTextMatrix(1, 2, "escondido");
    g.SetTextMatrix(1, 3, "17 a");
    int pagina = 1;
    Imprime_Grid(pagina, g, titulo_);
    const QStringList texts = rec_->Texts();
    EXPECT_FALSE(texts.contains("nunca"));
    EXPECT_FALSE(texts.contains("Oculta"));
    EXPECT_FALSE(texts.contains("escondido"));
    const double printable = P().ScaleWidth() - 800;
    const std::vector<Drawn> boxes = Boxes(*rec_);
    ASSERT_EQ(boxes.size(), 4u);   // two title boxes, two row boxes
    EXPECT_NEAR(boxes[0].x1, 400, 0.01);
    EXPECT_NEAR(boxes[0].x2 - boxes[0].x1, printable / 4, 0.01);
    EXPECT_NEAR(boxes[1].x2 - boxes[1].x1, printable * 3 / 4, 0.01);
    // A number ends 75 inside its box; other text starts 75 inside.
    EXPECT_NEAR(Text(*rec_, "17")->x2, 400 + printable / 4 - 75, 1);
    ASSERT_NE(Text(*rec_, "17 a "), nullptr) << "17 a is wrapped as text";
    EXPECT_NEAR(Text(*rec_, "17 a ")->x1, 400 + printable / 4 + 75, 1);
}

TEST_F(InformesTest, ARowIsAsHighAsItsTallestCell) {
    ui::Grid g;
    Fill(g, 1, {1500, 1500});
    const QString longText = QString("palabra ").repeated(30).trimmed();
    g.SetTextMatrix(1, 1, "corto");
    g.SetTextMatrix(1, 2, longText);
    int pagina = 1;
    Imprime_Grid(pagina, g, titulo_);
    P().SetFontBold(true);
    const double h = P().TextHeight("A");
    const double printable = P().ScaleWidth() - 800;
    const int n = Cuenta_Lineas_Memo(longText, printable / 2, 0);
    ASSERT_GE(n, 3);
    const std::vector<Drawn> boxes = Boxes(*rec_);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_NEAR(boxes[2].y2 - boxes[2].y1, 1.4 * h * n, 1);
    EXPECT_NEAR(boxes[3].y2 - boxes[3].y1, 1.4 * h * n, 1);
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
    EXPECT_TRUE(p2.contains("C3") && p2.contains("C4") && !p2.contains("C1"));
    EXPECT_TRUE(p2.contains("Garvendo - Artículos - 01/02/2026 - Pág. 1.B"));
    EXPECT_DOUBLE_EQ(Text(*rec_, "C1")->y1, Text(*rec_, "C3")->y1) << "every band starts at the same Y";
    EXPECT_NEAR(Text(*rec_, "125,50")->x2, 400 + a + b - 75, 1);
    EXPECT_DOUBLE_EQ(P().CurrentY(), 1500);
    EXPECT_TRUE(rec_->Texts(3).isEmpty()) << "the last band ends with a new page";

    // A column wider than the page gets a band of its own, and printing ends.
    rec_ = &print::UseRecorder();
    Anchos_Listado[1] = printable * 2;
    Imprime_Listado_Ancho(titulo);
    EXPECT_TRUE(rec_->Texts(1).contains("C1") && !rec_->Texts(1).contains("C2"));
    EXPECT_TRUE(rec_->Texts(2).contains("C2") && rec_->Texts(2).contains("C4"));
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
    EXPECT_TRUE(rec_->Texts().contains("Fila 50 "));
    delete owner;

    rec_ = &print::UseRecorder();
    auto* doomed = new ui::Grid;
    Fill(*doomed, 50, {2000, 2000});
    for (int r = 1; r <= 50; ++r) doomed->SetTextMatrix(r, 1, QStringLiteral("Fila %1").arg(r));
    QTimer::singleShot(0, [doomed] { delete doomed; });
    pagina = 1;
    Imprime_Grid(pagina, *doomed, titulo_);
    EXPECT_TRUE(rec_->Texts().contains("Fila 1 "));
    EXPECT_FALSE(rec_->Texts().contains("Fila 50 "));

    // Once done, the next print runs as usual.
    rec_ = &print::UseRecorder();
    Imprime_Grid(pagina2, other, "Segundo - Pág. ");
    EXPECT_TRUE(rec_->Texts().contains("OTRA"));
}
