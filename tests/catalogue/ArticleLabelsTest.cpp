// Article labels: the list from the locator and from a document's lines,
// changing and removing rows, the two layouts and their editor, and the
// printed sheet with bar codes, prices and concepts.
#include "catalogue/frmConfEts.h"
#include "catalogue/frmEtiquetas.h"
#include "catalogue/frmLocArts.h"
#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "data/Instalacion.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"
#include "shell/MDIPrinc.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The 17 lines of an article layout: rows, columns, margins, width, height,
// then the bar code, price and concept settings.
QStringList EtiArtLayout(const QString& filas, const QString& columnas, const QString& ancho, const QString& alto) {
    // The position in the list is the meaning of a value. Counting from 0, the top margin is 10 at
    // index 2 and the left margin 5 at index 3, the bar code switch is at 6, and the price's
    // switch at 11 is followed by its offsets, 2 across and 20 down. The position check of the
    // printed price relies on these numbers.
    return {filas, columnas, "10", "5", ancho, alto, " 1 ", "2", "3", "0", "0", " 1 ", "2", "20", " 1 ", "2", "25"};
}

// Fixture for the label window. SetUp leaves a sales database with three articles and a currency
// file, and the helpers read the window's grid, send keys and collect printed texts. The windows
// come from accessor functions and outlive a test, so what a test opens has to be closed again in
// TearDown.
class ArticleLabels : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        ui::Dialogs::Reset();
        Basico::Moneda_Activa = "1";
        Basico::Simbolo_Moneda1 = "€";
        Basico::Simbolo_Moneda2 = "$";
        // Currency 1 prints with € and currency 2 with $, as the expected price texts require.
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 1 ", " 0 ", "2", "2", "2", "2", "€", "$"}));
        // The three rows are chosen for their edges: a concept too long for one label, a code with
        // an apostrophe that would break a carelessly quoted query, and an article whose two
        // prices are NULL.
        look::Build(Basico::Ruta_Fichero("Ventas.mdb"),
                    {"INSERT INTO Arts (CInt, CBarras, Referencia, Concepto, PVPMon1, PVPMon2, ImpVenta) VALUES "
                     "(1, 'F-01', 'R1', 'Filtro de aceite para motores diésel de furgonetas ligeras', 10, 20, '21'), "
                     "(2, 'O''K', 'R2', 'Junta', 5, 6, '10'), "
                     "(3, 'S1', 'R3', 'Sin precio', NULL, NULL, '21')"});
    }
    void TearDown() override {
        // A window left open by a failed assertion would carry its rows into the next test. The
        // IsLoaded check leaves alone those a test never opened or has already closed.
        for (ui::Form* f : std::initializer_list<ui::Form*>{&frmEtiquetas(), &frmConfEts(), &frmLocArts()})
            if (f->IsLoaded()) f->Close();
        Basico::Moneda_Activa = "1";
        TestEnv::TearDown();
    }
    ui::Grid* G() { return frmEtiquetas().Grid(); }
    // Columns 1 to 3 hold the code or reference, the concept and the number of labels, the last as
    // text.
    QStringList Row(int r) { return {G()->TextMatrix(r, 1), G()->TextMatrix(r, 2), G()->TextMatrix(r, 3)}; }
    // sendEvent delivers synchronously and takes no ownership, so the events can live on the stack
    // and their effect can be checked as soon as this returns.
    static void Key(QWidget* w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
    // A document's line grid: the lines, then the empty entry row.
    static void Lineas(ui::Grid& g, const QList<QStringList>& lineas) {
        // Column 0 stays empty and the texts start at column 1, which is where the label window
        // looks for them.
        g.SetCols(5);
        g.SetRows(int(lineas.size()) + 1);
        for (int r = 0; r < lineas.size(); ++r)
            for (int c = 0; c < 3; ++c) g.SetTextMatrix(r, c + 1, lineas[r][c]);
    }
    // The texts are trimmed so that comparisons do not depend on blanks around a printed value.
    // The tests below number the sheets from 1.
    static QStringList Texts(const print::Recorder& rec, int page = 0) {
        QStringList out;
        for (const QString& t : rec.Texts(page)) out << t.trimmed();
        return out;
    }
};

TEST_F(ArticleLabels, TheLocatorButtonListsItsArticlesAndRowsAreChangedOrTakenOut) {
    frmLocArts().Entrar("Concepto", 0);
    // A heading and three articles. The label list has no heading row, so the same articles make 3
    // rows there and the first one is row 0.
    ASSERT_EQ(frmLocArts().Grid()->Rows(), 4);
    auto* boton = frmLocArts().Ctl<QPushButton>("Command12");
    ASSERT_TRUE(boton->isEnabled());
    boton->click();
    ASSERT_TRUE(frmEtiquetas().IsVisible());
    EXPECT_EQ(frmEtiquetas().Caption(), "Impresión de etiquetas");
    EXPECT_EQ(G()->Rows(), 3);
    EXPECT_EQ(Row(0), QStringList({"F-01", "Filtro de aceite para motores diésel de furgonetas ligeras", "1"}));
    EXPECT_EQ(G()->Col(), 4) << "the hidden column is current";
    EXPECT_FALSE(frmEtiquetas().boReferencia);
    EXPECT_TRUE(frmEtiquetas().Ctl<QRadioButton>("Option2_0")->isChecked());

    // A click and No: the row's number of labels is changed in the box, Enter applies it.
    G()->SetRow(1);
    // The question is asked while the Click signal is being handled, so its answer has to be
    // waiting before the signal is emitted.
    ui::Dialogs::QueueAnswer(ui::vbNo);
    emit G()->Click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "¿Desea no imprimir la etiqueta seleccionada?");
    auto* cantidad = frmEtiquetas().Ctl<QLineEdit>("txtCantidad");
    EXPECT_EQ(frmEtiquetas().Ctl<QLabel>("txtCodigo")->text(), "O'K");
    EXPECT_EQ(cantidad->text(), "1");
    cantidad->setText("x");
    Key(cantidad, Qt::Key_Return);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "La cantidad introducida no es válida.");
    // A decimal comma is accepted. 3.5 gives 4 whether halves go up or to even; the line with 2,5
    // in the next test, which prints two labels, is the one that tells the two rules apart.
    cantidad->setText("3,5");
    Key(cantidad, Qt::Key_Return);
    EXPECT_EQ(Row(1)[2], "4") << "rounded, halves to even";
    // -1 stands for no row being edited, so Enter has ended the edit as well as stored the number.
    EXPECT_EQ(frmEtiquetas().iFila_Edicion, -1);
    EXPECT_EQ(cantidad->text(), "");

    // A click and Yes: the row goes and the rows below move up.
    G()->SetRow(0);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    emit G()->Click();
    EXPECT_EQ(G()->Rows(), 2);
    EXPECT_EQ(Row(0)[0], "O'K");

    // One number for every row.
    frmEtiquetas().Ctl<QLineEdit>("txtDefecto")->setText("2");
    frmEtiquetas().Ctl<QPushButton>("Command4")->click();
    EXPECT_EQ(Row(0)[2], "2");
    EXPECT_EQ(Row(1)[2], "2");
    Key(frmEtiquetas().Ctl<QLineEdit>("txtDefecto"), Qt::Key_Escape);
    EXPECT_FALSE(frmEtiquetas().IsLoaded());
}

TEST_F(ArticleLabels, ADocumentsLinesGiveTheirUnitsOfLabelsAndPrintOnSheets) {
    // 8 rows by 3 columns make 24 labels a sheet, so the 25 labels asked for below spill over by
    // exactly one.
    ASSERT_TRUE(files::WriteLines(Basico::Ruta_Fichero("confet1.dll"), EtiArtLayout("8", "3", "35", "30")));
    ui::Grid lineas;
    Lineas(lineas, {{"F-01", "Filtro de aceite para motores diésel de furgonetas ligeras", "2,5"},
                    {"O'K", "Junta", "3.5"},
                    {"S1", "Sin precio", "-1"},
                    {"NADA", "No está en el fichero", "19"}});
    frmEtiquetas().Entrar_Compras(lineas);
    // Four lines were given in a grid of five rows: the empty entry row at the end is not taken
    // over.
    ASSERT_EQ(G()->Rows(), 4);
    // The units are kept as they were written. They are turned into whole labels at printing: 2,5
    // becomes 2, 3.5 becomes 4, and -1 gives none.
    EXPECT_EQ(Row(1), QStringList({"O'K", "Junta", "3.5"}));

    MDIPrinc().Muestra();
    print::Recorder& rec = print::UseRecorder();
    // The button opens the printer chooser as a modal window, so the handler that accepts it is
    // queued before the click.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        EXPECT_EQ(f.Name(), "frmImpresora");
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    QElapsedTimer t;
    t.start();
    frmEtiquetas().Ctl<QPushButton>("Command26")->click();
    const qint64 ms = t.elapsed();
    std::printf("[ figures ] 25 labels on two sheets: %lld ms\n", (long long)ms);
    EXPECT_LT(ms, Budget(1000));
    EXPECT_EQ(rec.EndedDocuments(), 1);
    // 2 + 4 + 19 = 25 labels: a sheet of 24 and one more at the top left of the next.
    EXPECT_EQ(rec.Pages(), 2);
    // The order of printing is 2 labels of F-01, 4 of O'K and 18 of NADA on the first sheet, which
    // leaves the nineteenth NADA for the second. An article that is not in the table still gets
    // its labels.
    const QStringList hoja2 = Texts(rec, 2);
    EXPECT_TRUE(hoja2.contains("NADA")) << hoja2.join(" | ").toStdString();
    EXPECT_FALSE(hoja2.contains("F-01"));

    const QStringList hoja1 = Texts(rec, 1);
    // 10 with 21 % tax is 12.10, once for each of the two F-01 labels; 5 with 10 % is 5.50, once
    // for each of the four O'K labels.
    EXPECT_EQ(hoja1.count("12.10 €"), 2) << "price with its tax and the symbol";
    EXPECT_EQ(hoja1.count("5.50 €"), 4);
    EXPECT_FALSE(hoja1.join("|").contains("Sin precio")) << "a negative number prints no label";
    // The concept in two lines broken at blanks, each inside the label; what
    // does not fit them is left out, whole words.
    const QString concepto = "Filtro de aceite para motores diésel de furgonetas ligeras";
    QStringList partes;
    for (const print::Drawn& d : rec.Items())
        if (d.page == 1 && d.kind == print::Drawn::Kind::Text && concepto.contains(d.text.trimmed()) &&
            d.text.trimmed().contains(u' '))
            partes << d.text.trimmed();
    // Two labels of F-01 with two concept lines each. The pieces come in drawing order, so 0 and 1
    // belong to the first label and 2 starts the second.
    ASSERT_EQ(partes.size(), 4) << partes.join(" | ").toStdString();
    EXPECT_TRUE(partes[0].startsWith("Filtro de aceite"));
    EXPECT_TRUE(concepto.startsWith(partes[0] + " " + partes[1])) << "two lines of whole words";
    EXPECT_EQ(partes[2], partes[0]);
    // Labels step 35 mm across and 30 mm down from the margins, 55.8 twips a
    // millimetre, measured from the paper's edge (the printable area begins
    // 240 twips in).
    const print::Drawn* primera = rec.FindText("5.50 €");
    ASSERT_NE(primera, nullptr);
    // The two F-01 labels take the first two places, so the first 5.50 € is in the third. Across:
    // 5 + 70 + 2 = 77 mm, 4296.6 twips, less 240 is 4056.6. Down: 10 + 20 = 30 mm, 1674 twips,
    // less 240 is 1434.
    EXPECT_NEAR(primera->x1, (5 + 2 * 35 + 2) * 55.8 - 240, 1) << "the third label of the first row";
    EXPECT_NEAR(primera->y1, (10 + 20) * 55.8 - 240, 1);
    // Whatever is not text is counted as part of a bar code. The bound of 500 is 20 items a label,
    // a floor and not an exact figure, so it holds for codes of different lengths.
    int barras = 0;
    for (const print::Drawn& d : rec.Items()) barras += d.kind != print::Drawn::Kind::Text ? 1 : 0;
    EXPECT_GT(barras, 25 * 20) << "every label carries its bar code";
    EXPECT_TRUE(hoja1.contains("F-01") && hoja1.contains("O'K")) << "the code under its bars";
}

TEST_F(ArticleLabels, CurrencyTwoReferencesAndRefusedLayouts) {
    Basico::Moneda_Activa = "2";
    ASSERT_TRUE(files::WriteLines(Basico::Ruta_Fichero("confet2.dll"), EtiArtLayout("8", "3", "35", "30")));
    // A grid shaped like the locator's with references shown: a heading row, then the reference in
    // column 2 and the concept in column 3. The second argument of Entrar says that column 2 holds
    // references, so the price has to be looked up by R1.
    ui::Grid locator;
    locator.SetCols(7);
    locator.SetRows(2);
    locator.SetTextMatrix(1, 2, "R1");
    locator.SetTextMatrix(1, 3, "Filtro");
    frmEtiquetas().Entrar(locator, true);
    EXPECT_TRUE(frmEtiquetas().boReferencia);
    print::Recorder& rec = print::UseRecorder();

    // Layout 1 is missing: a message that names it, nothing printed.
    frmEtiquetas().Imprimir();
    EXPECT_TRUE(ui::Dialogs::LastPrompt().contains("confet1.dll")) << ui::Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(rec.Documents(), 0);

    // The second radio button selects confet2.dll, the layout this test did write.
    frmEtiquetas().Ctl<QRadioButton>("Option2_1")->setChecked(true);
    frmEtiquetas().Imprimir();
    // 20 with 21 % tax is 24.20.
    EXPECT_TRUE(Texts(rec).contains("24.20 $")) << "PVPMon2 with its tax and the second symbol, found by reference";
    EXPECT_TRUE(Texts(rec).contains("R1"));

    // The chooser cancelled: nothing is printed.
    rec.Clear();
    MDIPrinc().Muestra();
    ui::Dialogs::QueueModal([](ui::Form& f) { f.Ctl<QPushButton>("Command2")->click(); });
    frmEtiquetas().Ctl<QPushButton>("Command26")->click();
    EXPECT_EQ(rec.Documents(), 0);
}

TEST_F(ArticleLabels, TheLayoutEditorReadsSavesAndPreviews) {
    QStringList lines = EtiArtLayout("8", "3", "70", "35");
    ASSERT_TRUE(files::WriteLines(Basico::Ruta_Fichero("confet1.dll"), lines));
    ui::Grid vacia;
    // One row is just the empty entry row: the window opens without articles, and its layout
    // buttons work all the same.
    vacia.SetRows(1);
    frmEtiquetas().Entrar_Compras(vacia);
    ui::Dialogs::QueueModal([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Configuración de Etiquetas 1");
        auto& e = static_cast<FrmConfEts&>(f);
        // Valor and Marca take the index of a line in the layout file, so Valor(4) is the label's
        // width.
        EXPECT_EQ(e.Valor(4)->text(), "70");
        EXPECT_TRUE(e.Marca(etiquetas::kLineaCBarras)->isChecked());
        // 70 x 35 mm: s = min(3735 / 70, 3015 / 35) = 53.36 twips a millimetre.
        EXPECT_NEAR(ui::toTwips(e.Vista()->width()), 3735, 15);
        EXPECT_NEAR(ui::toTwips(e.Vista()->height()), 1868, 15);
        e.Marca(etiquetas::kLineaCBarras)->click();
        EXPECT_TRUE(f.Ctl<QLabel>("cbarras")->isHidden()) << "the preview follows the switch at once";
        e.Valor(7)->setText("2,5");
        Key(e.Valor(7), Qt::Key_Return);   // Enter neither saves nor closes here
        EXPECT_TRUE(f.IsLoaded());
        // F6 is what stores the layout; the file is read again below to prove it.
        Key(e.Valor(7), Qt::Key_F6);
    });
    frmEtiquetas().Ctl<QPushButton>("Command1")->click();
    QStringList stored;
    ASSERT_TRUE(files::ReadLines(Basico::Ruta_Fichero("confet1.dll"), stored));
    EXPECT_EQ(stored.value(7), "2,5") << "the value as typed";
    // Index 6 is the bar code switch, cleared by the click above and stored with a blank on either
    // side. The width at index 4 was not touched and must come back unchanged.
    EXPECT_EQ(stored.value(6), " 0 ");
    EXPECT_EQ(stored.value(4), "70");
    // Layout 2 opens on its own file, missing: zeros and every switch clear.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& e = static_cast<FrmConfEts&>(f);
        EXPECT_EQ(f.Caption(), "Configuración de Etiquetas 2");
        EXPECT_EQ(e.Valor(0)->text(), "0");
        EXPECT_FALSE(e.Marca(etiquetas::kLineaPVP)->isChecked());
    });
    frmEtiquetas().Ctl<QPushButton>("Command2")->click();
    EXPECT_FALSE(QFile::exists(Basico::Ruta_Fichero("confet2.dll"))) << "Esc saves nothing";
}

}  // namespace
