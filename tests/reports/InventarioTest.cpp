// The stock valuation: opened from the menus with its question and order,
// filters, stock and cost rules, currency 2, the printout and a big
// catalogue.
#include "ReportsFixture.h"

#include "common/Basico_Controles.h"
#include "platform/print/Printer.h"
#include "platform/ui/Grid.h"
#include "reports/frmInv.h"
#include "shell/mdDiseno.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Feeds five fixed articles into Ventas.mdb and checks what the valuation form makes of them on
// screen and on paper. A test queues the answer to the empty-stock question first, because the
// question comes up while a menu entry or option code is opening the form. The form then fills its
// grid and total labels, which the helpers read back as text. Filters go into the combo boxes and
// take effect on Enter or through Actualiza_Inventario. Expected codes, units and totals all
// derive from the seeded rows, so changing one article shifts several tests.
class Inventario : public Informes {
protected:
    void SetUp() override {
        Informes::SetUp();
        Cierra_Despues({&frmInv()});
        // The stocks cover the cases apart: positive, fractional, zero, negative and NULL. The
        // cost 1.004 shows whether a line is valued before or after rounding, and the two
        // currencies sort the stocked articles in opposite orders. The doubled quote is SQL
        // escaping, so the stored text is d'agua.
        Sql("Ventas.mdb",
            "INSERT INTO Arts (CInt, CBarras, Concepto, Marca, Familia, Proveedor, Existencias, PUCMon1, PUCMon2, "
            "PVPMon1, PVPMon2) VALUES "
            "(1, '123', 'Aceite 5W30', 'Bosch', 'Aceites', 'Sur', 10, 1.004, 3, 5, 50), "
            "(2, '1234', 'Filtro de aceite', 'Mann', 'Filtros', 'Norte', 2.5, 4, 8, 9, 10), "
            "(3, '77', 'Escobilla d''agua', 'Bosch', 'Varios', 'Sur', 0, 2, 2, 20, 1), "
            "(4, '78', 'Tapón', 'Bosch', 'Varios', 'Sur', -3, 2, 2, 1, 1), "
            "(5, '79', 'Junta', 'Bosch', 'Varios', 'Sur', NULL, NULL, NULL, 1, 1)");
    }
    ui::Grid* G() { return frmInv().Grid(); }
    QComboBox* Box(const char* name) { return frmInv().Ctl<QComboBox>(QString::fromLatin1(name)); }
    QString Lbl(const char* name) { return frmInv().Ctl<QLabel>(QString::fromLatin1(name))->text(); }
    // Reads columns 1 to 5: code, concept, stock, cost and line value. Column 0 is left out.
    QStringList Row(int r) {
        QStringList out;
        for (int c = 1; c <= 5; ++c) out << G()->TextMatrix(r, c);
        return out;
    }
    // Starts after the title row and stops before the last one, because the grid keeps an empty
    // row at its end.
    QStringList Codes() {
        QStringList out;
        for (int r = 1; r < G()->Rows() - 1; ++r) out << G()->TextMatrix(r, 1);
        return out;
    }
};

TEST_F(Inventario, TheMenuAsksAboutEmptyStockAndListsInItsOrder) {
    ui::Dialogs::QueueAnswer(ui::vbNo);
    Item("mnuInvPrecio")->trigger();
    ASSERT_TRUE(frmInv().IsVisible());
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "¿ Desea inventariar también los artículos con existencias nulas ?");
    EXPECT_EQ(frmInv().Orden, "PVPMon1 Desc");
    EXPECT_FALSE(frmInv().boTodos);
    EXPECT_EQ(G()->TextMatrix(0, 4), "P. Coste");
    // Article 77 has the highest price, 20, but zero stock, so answering No drops it and 9 comes
    // before 5.
    EXPECT_EQ(Codes(), QStringList({"1234", "123"})) << "by sale price, only articles with stock";
    EXPECT_EQ(G()->Rows(), 4) << "titles, two articles and the empty row";
    EXPECT_EQ(Row(1), QStringList({"1234", "Filtro de aceite", "2.5", "4.00", "10.00"}));
    // The cost 1.004 is shown as 1.00 and then multiplied: 10 x 1.00 = 10.00, where the unrounded
    // cost would give 10.04.
    EXPECT_EQ(Row(2), QStringList({"123", "Aceite 5W30", "10", "1.00", "10.00"})) << "valued at the cost as shown";
    EXPECT_EQ(Lbl("lblUnidades"), "12.5");
    EXPECT_EQ(Lbl("lblTotal"), "20.00");

    // Filters, typed as a user does, run on Enter: contains for the concept, whole for the code.
    struct Case { const char* box; const char* text; QStringList codes; };
    // The code 123 must not bring 1234, while ACEITE matches inside both concepts whatever the
    // case. The supplier that matches nothing has to stay last, since the zero totals checked
    // after the loop are its result.
    const Case cases[] = {
        {"cmbConcepto", "ACEITE", {"1234", "123"}},
        {"cmbCodigo", "123", {"123"}},
        {"cmbMarca", "mann", {"1234"}},
        {"cmbProveedor", "Nadie", {}},
    };
    for (const Case& c : cases) {
        // Filters combine, so each case empties all five boxes first; otherwise the previous text
        // would go on narrowing the list.
        for (const char* b : {"cmbConcepto", "cmbCodigo", "cmbMarca", "cmbFamilia", "cmbProveedor"}) Box(b)->setEditText("");
        Box(c.box)->setFocus();
        QTest::keyClicks(Box(c.box)->lineEdit(), QString::fromUtf8(c.text));
        Tecla(Box(c.box)->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(Codes(), c.codes) << c.box << " " << c.text;
        // After a search the focus must be back on the concept box. Either the combo or its inner
        // line edit is accepted, as an editable combo can hand focus to its editor.
        QWidget* foco = frmInv().Widget()->focusWidget();
        EXPECT_TRUE(foco == Box("cmbConcepto") || foco == Box("cmbConcepto")->lineEdit());
    }
    EXPECT_EQ(Lbl("lblUnidades"), "0");
    EXPECT_EQ(Lbl("lblTotal"), "0.00");
    // Only the titles and the empty row are left.
    EXPECT_EQ(G()->Rows(), 2);

    Tecla(Box("cmbConcepto")->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(frmInv().IsLoaded());
}

TEST_F(Inventario, EveryArticleWithTheSubmenuCodeAndCurrencyTwo) {
    ui::Dialogs::QueueAnswer(ui::vbYes);
    ASSERT_TRUE(mdDiseno::Opcion_Disponible(1091));
    mdDiseno::Ejecuta_Opcion(1091);
    ASSERT_TRUE(frmInv().IsVisible());
    EXPECT_TRUE(frmInv().boTodos);
    // Codes sort as text, not as numbers, which puts 1234 before 77.
    EXPECT_EQ(Codes(), QStringList({"123", "1234", "77", "78", "79"}));
    EXPECT_EQ(Row(3), QStringList({"77", "Escobilla d'agua", "0", "2.00", "0.00"}));
    // The stored stock is -3, yet it is listed as 0 and takes nothing off the units, which stay at
    // 10 + 2.5 = 12.5.
    EXPECT_EQ(Row(4), QStringList({"78", "Tapón", "0", "2.00", "0.00"}));
    // NULL stock and cost stay blank in their cells, but the line value is still written as 0.00.
    EXPECT_EQ(Row(5), QStringList({"79", "Junta", "", "", "0.00"}));
    EXPECT_EQ(Lbl("lblUnidades"), "12.5");
    Box("cmbConcepto")->setEditText("d'agua");
    frmInv().Actualiza_Inventario();
    EXPECT_EQ(Codes(), QStringList({"77"})) << "an apostrophe is searched as typed";
    frmInv().Close();

    // Currency 2: sorted by its sale price, valued at its costs.
    Basico::Moneda_Activa = "2";
    ui::Dialogs::QueueAnswer(ui::vbNo);
    mdDiseno::Ejecuta_Opcion(1057);
    EXPECT_EQ(frmInv().Orden, "PVPMon2 Desc");
    // Currency 2 prices are 50 and 10, so the order is the reverse of the one for currency 1.
    EXPECT_EQ(Codes(), QStringList({"123", "1234"}));
    EXPECT_EQ(Row(1), QStringList({"123", "Aceite 5W30", "10", "3.00", "30.00"}));
    // 10 x 3 + 2.5 x 8 = 30 + 20.
    EXPECT_EQ(Lbl("lblTotal"), "50.00");
}

TEST_F(Inventario, ThePrintoutCarriesFiltersRowsAndTheTotalsLine) {
    Impresora_De_Pruebas();
    // The recorder has to be in place before the print button is clicked, as the checks read the
    // texts it captured.
    print::Recorder& rec = print::UseRecorder();
    ui::Dialogs::QueueAnswer(ui::vbNo);
    Item("mnuInvCods")->trigger();
    Box("cmbMarca")->setEditText("Bosch");
    frmInv().Actualiza_Inventario();
    frmInv().Ctl<QPushButton>("Command26")->click();
    EXPECT_EQ(rec.EndedDocuments(), 1);
    QStringList texts;
    for (const QString& t : rec.Texts()) texts << t.trimmed();
    const QString titulo = "Garvendo - Inventario - " + QDate::currentDate().toString("dd/MM/yyyy") + " - Pág. 1";
    EXPECT_EQ(texts.count(titulo), 1) << texts.join(" | ").toStdString();
    for (const char* t : {"Marca:", "Bosch", "Aceite 5W30", "10.00"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // The Mann article is filtered out, and a filter left empty prints no label of its own.
    EXPECT_FALSE(texts.contains("Filtro de aceite"));
    EXPECT_FALSE(texts.contains("Concepto:"));
    // Of the four Bosch articles only 123 has stock above zero, hence 10 units at 1.00.
    const QString totales = "Unidades: 10        Total: 10.00";
    const print::Drawn* linea = rec.FindText(totales);
    ASSERT_NE(linea, nullptr) << texts.join(" | ").toStdString();
    EXPECT_NEAR(linea->x2, print::Printer().ScaleWidth() - 400, 30) << "ends 400 twips from the right";
}

TEST_F(Inventario, FiftyThousandArticlesListInAboutASecond) {
    {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(d.BeginTrans());
        // Numbers start at 10 to stay clear of the five seeded articles. One transaction around
        // the loop spares a commit per row, and the block ends the handle's life before the form
        // opens.
        for (int i = 10; i < 50010; ++i)
            ASSERT_TRUE(d.Execute("INSERT INTO Arts (CInt, CBarras, Concepto, Existencias, PUCMon1, PVPMon1) "
                                  "VALUES (?, ?, ?, ?, ?, ?)",
                                  {i, QString("C%1").arg(i), QString("Artículo %1").arg(i), i % 7, 1.5 + i % 10, i % 90}));
        ASSERT_TRUE(d.CommitTrans());
    }
    // Yes is needed for the row count: i % 7 gives every seventh article zero stock, and No would
    // leave those out.
    ui::Dialogs::QueueAnswer(ui::vbYes);
    QElapsedTimer t;
    t.start();
    Item("mnuOrdVal")->trigger();
    const qint64 ms = t.elapsed();
    std::printf("[ figures ] stock valuation of 50000 articles: %lld ms\n", (long long)ms);
    // 50000 new articles plus the 5 seeded ones, then the title row and the empty last row.
    EXPECT_EQ(G()->Rows(), 50005 + 2);
    EXPECT_LT(ms, Budget(1500));
}

}  // namespace
