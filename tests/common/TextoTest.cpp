#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "common/Basico_Texto.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "printlayout/frmFuente.h"
#include "support/TestEnv.h"

using namespace Basico;

namespace {

print::PrinterObject& P() { return print::Printer(); }
double W(const QString& text) { return P().TextWidth(text); }

// The texts printed so far, in order.
QStringList Printed(print::Recorder& rec) { return rec.Texts(); }

}  // namespace

class TextoTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        rec_ = &print::UseRecorder();
        P().SetScaleMode(print::vbTwips);
        print::Font f;
        f.Name = "DejaVu Sans";
        f.Size = 10;
        P().SetFont(f);
    }
    print::Recorder* rec_ = nullptr;
};

TEST_F(TextoTest, ThreeWordsWrapAfterTheSecondJustifiedAndCountTheSame) {
    const double width = W("uno dos ") + W(" ") * 0.9;
    int lineas = 0;
    Imprime_Memo_Justificado("uno dos tres", width, 500, lineas);
    EXPECT_EQ(lineas, 2);
    const QStringList texts = Printed(*rec_);
    ASSERT_EQ(texts.size(), 2);
    // The first line is spread towards the width, short of it by less than
    // one blank: never past it, into what stands beside it.
    EXPECT_TRUE(texts[0].startsWith("uno ") && texts[0].endsWith(" dos")) << texts[0].toStdString();
    EXPECT_LE(W(texts[0]), width);
    EXPECT_GT(W(texts[0]), width - W(" "));
    EXPECT_EQ(texts[1], "tres");   // the last line stays plain
    EXPECT_DOUBLE_EQ(rec_->Items()[0].x1, 500);
    EXPECT_DOUBLE_EQ(rec_->Items()[1].x1, 500);
    EXPECT_GT(rec_->Items()[1].y1, rec_->Items()[0].y1);
    EXPECT_EQ(Cuenta_Lineas_Memo("uno dos tres", width, 500), 2);
    EXPECT_DOUBLE_EQ(P().CurrentX(), 500);

    rec_->Clear();
    Imprime_Memo("uno dos tres", width, 500, lineas);
    EXPECT_EQ(lineas, 2);
    EXPECT_EQ(Printed(*rec_), (QStringList{"uno dos", "tres"}));
}

TEST_F(TextoTest, ParagraphsEndPlainAndCarriageReturnsNeverPrint) {
    int lineas = 0;
    Imprime_Memo_Justificado("uno dos\r\ntres", 100000, 0, lineas);
    EXPECT_EQ(lineas, 2);
    EXPECT_EQ(Printed(*rec_), (QStringList{"uno dos", "tres"}));
    EXPECT_EQ(Cuenta_Lineas_Memo("uno dos\r\ntres", 100000, 0), 2);
    EXPECT_EQ(Cuenta_Lineas_Memo("", 1000, 0), 1);
}

TEST_F(TextoTest, WordsWiderThanTheWidthStandAlone) {
    int lineas = 0;
    // Two words that do not fit together: each alone, the first unchanged.
    const double together = W("palabra ") + W("otra") / 2;
    Imprime_Memo_Justificado("palabra otra", together, 0, lineas);
    EXPECT_EQ(lineas, 2);
    EXPECT_EQ(Printed(*rec_), (QStringList{"palabra", "otra"}));

    // A first word as wide as the width fits its line: no empty line before it.
    rec_->Clear();
    Imprime_Memo_Justificado("palabra otra", W("palabra"), 0, lineas);
    EXPECT_EQ(lineas, 2);
    EXPECT_EQ(Printed(*rec_), (QStringList{"palabra", "otra"}));
    EXPECT_EQ(Cuenta_Lineas_Memo("palabra otra", W("palabra"), 0), 2);
}

// The printers, the counter and the routine that breaks lines follow one
// rule: a line that is exactly as wide as the width still fits it, one a
// hair wider does not. The counter and the printers never disagree.
TEST_F(TextoTest, OneLineBreakingRuleForPrintersCounterAndLines) {
    const QString texto = "uno dos tres cuatro\ncinco seis  siete";
    struct Case { double ancho; QStringList lineas; };
    const Case cases[] = {
        {W("uno dos"), {"uno dos", "tres", "cuatro", "cinco", "seis", "siete"}},           // exactly "uno dos"
        {W("uno dos") - 1, {"uno", "dos", "tres", "cuatro", "cinco", "seis", "siete"}},    // a hair narrower
        {W("uno dos tres cuatro"), {"uno dos tres cuatro", "cinco seis  siete"}},          // a fitting line keeps its blanks
        {100000, {"uno dos tres cuatro", "cinco seis  siete"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parte_En_Lineas(texto, c.ancho), c.lineas) << c.ancho;
        EXPECT_EQ(Cuenta_Lineas_Memo(texto, c.ancho, 0), c.lineas.size()) << c.ancho;
        for (bool justificado : {false, true}) {
            rec_->Clear();
            int lineas = 0;
            if (justificado)
                Imprime_Memo_Justificado(texto, c.ancho, 0, lineas);
            else
                Imprime_Memo(texto, c.ancho, 0, lineas);
            EXPECT_EQ(lineas, c.lineas.size()) << c.ancho;
            QStringList plain;
            for (const QString& t : Printed(*rec_)) plain << (justificado ? t.simplified() : t);
            QStringList esperadas = c.lineas;
            if (justificado)
                for (QString& l : esperadas) l = l.simplified();
            EXPECT_EQ(plain, esperadas) << c.ancho << (justificado ? " justificado" : "");
            for (const QString& t : Printed(*rec_)) EXPECT_LE(W(t), std::max(c.ancho, W("cuatro"))) << t.toStdString();
        }
    }
    // A line feed at the end is a last empty line for the printers (as typed),
    // never for the lines of a box.
    EXPECT_EQ(Cuenta_Lineas_Memo("uno\n", 100000, 0), 2);
    EXPECT_EQ(Parte_En_Lineas("uno\n", 100000), QStringList{"uno"});
}

// A box of so many lines: the lines past them are left out, and a word
// wider than the box breaks at its edge instead of standing out of it.
TEST_F(TextoTest, AJustifiedTextInABoxOfSoManyLinesBreaksOnlyAWordWiderThanTheBox) {
    const double ancho = W("uno dos");
    struct Case { QString texto; int maximo; QStringList lineas; };
    const Case cases[] = {
        {"uno dos tres cuatro", 2, {"uno dos", "tres"}},
        {"uno dos tres cuatro", 0, {"uno dos", "tres", "cuatro"}},
        {"uno\r\ndos tres", 2, {"uno", "dos"}},
        {"uno larguísimapalabra", 9, {"uno"}},   // then the long word's pieces
    };
    for (const Case& c : cases) {
        rec_->Clear();
        int lineas = 0;
        Imprime_Memo_Justificado(c.texto, ancho, 300, lineas, c.maximo);
        QStringList plain;
        for (const QString& t : Printed(*rec_)) plain << t.simplified();
        EXPECT_EQ(plain.mid(0, c.lineas.size()), c.lineas) << c.texto.toStdString();
        EXPECT_EQ(lineas, plain.size());
        if (c.maximo > 0) EXPECT_LE(lineas, c.maximo);
        for (const QString& t : Printed(*rec_)) EXPECT_LE(W(t), ancho) << t.toStdString();
        // What is printed is a start of the text, no letter of it lost.
        EXPECT_TRUE(QString(c.texto).remove(' ').remove("\r\n").startsWith(plain.join("").remove(u' '))) << c.texto.toStdString();
    }
}

// The longest start printed in n lines: what a box of n lines holds.
TEST_F(TextoTest, TheLongestStartThatFitsInSoManyLines) {
    const QString texto = "uno dos tres cuatro cinco";
    const double ancho = W("uno dos");
    struct Case { int lineas; QString inicio; };
    const Case cases[] = {
        {0, ""},
        {1, "uno dos "},           // "tres" would need a second line
        {2, "uno dos tres "},      // "tres cu" would fit, but a word is not cut
        {3, "uno dos tres cuatro "},
        {4, texto},
        {9, texto},
    };
    for (const Case& c : cases) {
        const QString inicio = Inicio_En_Lineas(texto, ancho, c.lineas);
        EXPECT_EQ(inicio, c.inicio) << c.lineas;
        if (c.lineas > 0) EXPECT_LE(Cuenta_Lineas_Memo(inicio, ancho, 0), c.lineas);
    }
}

TEST_F(TextoTest, JustifiedGapsWidenFromTheLeft) {
    struct Case { const char* line; const char* target; const char* printed; };
    const Case cases[] = {
        {"ab cd ", "ab   cd", "ab   cd"},                    // two extra blanks in one gap
        {"ab cd ", "ab    cd", "ab cd"},                     // a gap of more than three blanks: not spread
        {"aa bb cc dd ", "aa  bb  cc dd", "aa  bb  cc dd"},  // two extra: first and second gaps
        {"aa bb cc dd ", "aa   bb  cc  dd", "aa   bb  cc  dd"},  // every gap wide, then again from the left
        {"solo ", "solo    ", "solo"},                        // one word is never spread
    };
    for (const Case& c : cases) {
        rec_->Clear();
        P().SetCurrentX(0);
        Imprime_Linea_Justificada(c.line, W(c.target));
        EXPECT_EQ(Printed(*rec_), QStringList{c.printed}) << c.line;
    }
    // A width no gap can reach ends at once; an empty line prints nothing visible.
    rec_->Clear();
    Imprime_Linea_Justificada("a b ", 0);
    EXPECT_EQ(Printed(*rec_), QStringList{"a b"});
    rec_->Clear();
    const double y = P().CurrentY();
    Imprime_Linea_Justificada("   ", 1000);
    EXPECT_TRUE(Printed(*rec_).isEmpty());
    EXPECT_GT(P().CurrentY(), y);
}

TEST_F(TextoTest, AFittedLineShrinksDownToSevenPointsThenIsCutAndKeepsTheLinePitch) {
    const QString t = "Talleres Fernández de la Vega";
    const double ancho10 = W(t);
    struct Case { const char* what; double ancho; double size; bool whole; };
    const Case cases[] = {
        {"fits: as it stands", ancho10, 10, true},
        {"a little too wide: smaller", ancho10 * 0.85, -1, true},
        {"far too wide: 7 points and cut", ancho10 * 0.3, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec_->Clear();
        P().SetCurrentX(300);
        P().SetCurrentY(1000);
        const double linea = P().TextHeight();
        Imprime_Ajustado(t, c.ancho);
        ASSERT_EQ(rec_->Items().size(), 1u);
        const print::Drawn& d = rec_->Items()[0];
        EXPECT_EQ(d.text == t, c.whole) << d.text.toStdString();
        if (c.size > 0) EXPECT_DOUBLE_EQ(d.font.Size, c.size);
        else EXPECT_TRUE(d.font.Size < 10 && d.font.Size >= 7) << d.font.Size;
        EXPECT_LE(d.x2 - d.x1, c.ancho + 0.5);
        EXPECT_DOUBLE_EQ(d.x1, 300);
        EXPECT_DOUBLE_EQ(P().GetFont().Size, 10) << "the font is put back";
        EXPECT_NEAR(P().CurrentY(), 1000 + linea, 0.5) << "the next line where a 10-point line puts it";
    }
}

TEST_F(TextoTest, TextsAreCutOrFilledToAPrintedWidth) {
    const double width = W("12,50") + 5 * W(" ");
    QString amount = "12,50";
    const QString right = Ajusta_Texto(amount, width, 1);
    EXPECT_EQ(amount, right);
    EXPECT_TRUE(right.startsWith(" ") && right.endsWith("12,50"));
    EXPECT_GE(W(right), width);
    EXPECT_LT(W(right), width + W(" "));

    QString left = "12,50";
    Ajusta_Texto(left, width, 0);
    EXPECT_TRUE(left.startsWith("12,50 ")) << left.toStdString();

    QString exact = "12,50";
    EXPECT_EQ(Ajusta_Texto(exact, W("12,50"), 1), "12,50");

    QString wide = "Tornillería variada";
    Ajusta_Texto(wide, W("Tornill"), 1);
    EXPECT_EQ(wide, "Tornill");

    QString any = "Abc";
    EXPECT_EQ(Recorta_Texto(any, 1), "");
    EXPECT_EQ(any, "");
    QString fits = "Abc";
    EXPECT_EQ(Recorta_Texto(fits, W("Abc")), "Abc");
}

TEST_F(TextoTest, PrinterFontComesFromTheRecord) {
    Fuente f;
    f.Nombre = "DejaVu Serif";
    f.Tamano = 14.5;
    f.Negrita = true;
    f.Subrayada = true;
    Fija_Fuente_Impresora(f);
    EXPECT_EQ(P().FontName(), "DejaVu Serif");
    EXPECT_DOUBLE_EQ(P().FontSize(), 14.5);
    EXPECT_TRUE(P().FontBold());
    EXPECT_FALSE(P().FontItalic());
    EXPECT_TRUE(P().FontUnderline());
}

TEST_F(TextoTest, SelectingAFaceIsExactAndKeepsTheLastMatch) {
    QComboBox list;
    list.addItems({"Arial", "arial", "Courier", "Arial"});
    list.setCurrentIndex(2);
    Selecciona_Fuente(&list, Fuente{"ARIAL"});
    EXPECT_EQ(list.currentIndex(), 2) << "a name differing in case selects nothing";
    Selecciona_Fuente(&list, Fuente{"Arial"});
    EXPECT_EQ(list.currentIndex(), 3);
    EXPECT_EQ(Agrega_Fuente_Enumerada(&list, "Zeta"), 1);
    EXPECT_EQ(list.itemText(4), "Zeta");
}

class FuenteTest : public TestEnv {};

TEST_F(FuenteTest, CancellingGivesBackTheFontPassedIn) {
    Fuente f{"DejaVu Sans", false, true, false, 11, "0"};
    for (int how = 0; how < 2; ++how) {
        ui::Dialogs::QueueModal([how](ui::Form& w) {
            w.Ctl<QLineEdit>("txtTamano")->setText("20");
            w.Ctl<QCheckBox>("chNegrita")->setChecked(true);
            if (how == 0) {
                w.Ctl<QPushButton>("cmdCancelar")->click();
            } else {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(w.Ctl<QLineEdit>("txtTamano"), &press);
                QApplication::sendEvent(w.Ctl<QLineEdit>("txtTamano"), &release);
            }
        });
        EXPECT_EQ(Elige_Fuente(f), f) << how;
        EXPECT_FALSE(frmFuente().boAceptado);
        EXPECT_FALSE(frmFuente().IsLoaded());
    }
}

TEST_F(FuenteTest, AcceptingGivesWhatTheWindowShows) {
    // Untouched: the face as selected, the size read back, the flags as passed.
    ui::Dialogs::QueueModal([](ui::Form& w) {
        auto* list = w.Ctl<QComboBox>("cmbTipo");
        EXPECT_GT(list->count(), 0) << "the installed faces are listed";
        for (int i = 1; i < list->count(); ++i)
            EXPECT_LE(QString::compare(list->itemText(i - 1), list->itemText(i), Qt::CaseSensitive), 0);
        w.Ctl<QPushButton>("cmdAceptar")->click();
    });
    const QString face = [] {
        frmFuente().Widget();
        const QString first = frmFuente().Ctl<QComboBox>("cmbTipo")->itemText(0);
        frmFuente().Close();
        return first;
    }();
    Fuente f{face, true, false, true, 12.5, "255"};
    Fuente got = Elige_Fuente(f);
    EXPECT_TRUE(frmFuente().boAceptado);
    EXPECT_EQ(got.Nombre, face);
    EXPECT_DOUBLE_EQ(got.Tamano, 12.5);
    EXPECT_TRUE(got.Negrita);
    EXPECT_FALSE(got.Cursiva);
    EXPECT_TRUE(got.Subrayada);

    // Sizes: "." decimals only; no number gives 0. A face not installed
    // selects nothing, and accepting then gives an empty face.
    struct Case { const char* typed; double size; };
    for (const Case c : {Case{"12.5", 12.5}, Case{"12,5", 12}, Case{"grande", 0}}) {
        ui::Dialogs::QueueModal([c](ui::Form& w) {
            w.Ctl<QLineEdit>("txtTamano")->setText(c.typed);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_F6, Qt::NoModifier);
            QApplication::sendEvent(w.Ctl<QLineEdit>("txtTamano"), &press);
            QApplication::sendEvent(w.Ctl<QLineEdit>("txtTamano"), &release);
        });
        got = Elige_Fuente(Fuente{"No Instalada Jamás", false, false, false, 10, ""});
        EXPECT_TRUE(frmFuente().boAceptado) << c.typed;
        EXPECT_DOUBLE_EQ(got.Tamano, c.size) << c.typed;
        EXPECT_EQ(got.Nombre, "") << c.typed;
    }
}

TEST_F(FuenteTest, EveryControlUpdatesTheFontBeingChosen) {
    Fuente_Elegida = Fuente{};
    frmFuente().Widget();
    auto* list = frmFuente().Ctl<QComboBox>("cmbTipo");
    ASSERT_GT(list->count(), 0);
    list->setCurrentIndex(list->count() - 1);
    EXPECT_EQ(Fuente_Elegida.Nombre, list->itemText(list->count() - 1));
    frmFuente().Ctl<QLineEdit>("txtTamano")->setText("16");
    EXPECT_DOUBLE_EQ(Fuente_Elegida.Tamano, 16);
    frmFuente().Ctl<QCheckBox>("chCursiva")->setChecked(true);
    EXPECT_TRUE(Fuente_Elegida.Cursiva);
    frmFuente().Close();
}
