// The card's price boxes with and without taxes, its tax lists, the price
// calculator's options on the card and the review of stored prices.
#include "catalogue/frmArts.h"
#include "catalogue/frmCPrecios.h"
#include "catalogue/frmPrecios.h"
#include "common/Basico.h"
#include "data/Indices.h"
#include "data/Instalacion.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "settings/MonedaActiva.h"
#include "shell/MDIPrinc.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QMainWindow>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Checks that the card's price boxes stay in step with their partners through typing, leaving,
// storing and outside calculations. Tests that depend on a tax rate write it with Tasas before
// Show, because the card fills its tax lists as it loads, and then set or type a price and read
// the other boxes. Setting the text is enough to move the partner, but the comma change and the
// currency's decimals need key events and a change of focus. The decimals that SetUp writes decide
// the rounding expected throughout. A derived fixture further down works the mass update window
// over the same database.
class ArticlePrices : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        ui::Dialogs::Reset();
        Basico::Moneda_Activa = "1";
        Basico::Cambio_Monedas = 0;
        // Two article decimals for currency 1, three for currency 2.
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"),
                                      {"Euros", "Dolares", " 1 ", " 0 ", "2", "3", "2", "2", "E", "$"}));
    }
    void TearDown() override {
        if (frmArts().IsLoaded()) frmArts().Close();
        TestEnv::TearDown();
    }
    QString Ventas() const { return Basico::Ruta_Fichero("Ventas.mdb"); }
    void Sql(const QStringList& statements) { look::Build(Ventas(), statements); }
    // Replaces the whole tax table. Each row is spliced into VALUES as it stands, so it must hold
    // its four values in the order of the column list. The row ending in 1, 1 is the one the card
    // opens on in these tests.
    void Tasas(const QStringList& rows) {
        QStringList sql = {"DELETE FROM Tasas_Imp"};
        for (const QString& r : rows) sql << "INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (" + r + ")";
        Sql(sql);
    }
    QLineEdit* Box(const char* name) { return frmArts().Ctl<QLineEdit>(QString::fromLatin1(name)); }
    QComboBox* List(const char* name) { return frmArts().Ctl<QComboBox>(QString::fromLatin1(name)); }
    // Takes the focus first, so that leaving the box later is a real change of focus. It does not
    // empty the box; a test that may find a price there clears it beforehand.
    void Type(QWidget* to, const QString& keys) {
        to->setFocus();
        for (const QChar ch : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(to, &press);
        }
    }
};

TEST_F(ArticlePrices, EachBoxKeepsItsPartnerAtTheChosenRate) {
    Tasas({"21, 5.2, 1, 1", "10, 0, 0, 0", "4, 0, 0, 0"});
    frmArts().Show();
    EXPECT_EQ(List("cmbImpVenta")->currentText(), "21 + 5.2");
    EXPECT_EQ(List("cmbImpCompra")->currentText(), "21 + 5.2");
    EXPECT_FALSE(List("cmbImpVenta")->isHidden());
    EXPECT_EQ(frmArts().Ctl<QLabel>("Label5")->text(), "Pulse aquí para configurar los impuestos.");

    struct Case { const char* box; const char* text; const char* partner; const char* expected; };
    // The two rates add up, so the factor is 1.262: 100 gives 126.20, and 63.1 / 1.262 gives
    // 50.00. An empty box counts as zero, while a text that is no usable figure blanks the
    // partner. The last row repeats the first to show that a blanked partner fills again.
    const Case cases[] = {
        {"PVP", "100", "pvpImp", "126.20"},
        {"pvpImp", "126.2", "PVP", "100.00"},
        {"puc", "50", "pucimp", "63.10"},
        {"pucimp", "63,1", "puc", "50.00"},
        {"puc", "", "pucimp", "0.00"},
        // A text the save refuses gives its partner no figure.
        {"PVP", "14520.0012.000,00", "pvpImp", ""},
        {"pucimp", "12,5,3", "puc", ""},
        {"pvpImp", "1e308", "PVP", ""},
        {"PVP", "100", "pvpImp", "126.20"},
    };
    for (const Case& c : cases) {
        Box(c.box)->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(Box(c.partner)->text(), c.expected) << c.box << " " << c.text;
        // Even the comma of 63,1 stays: it is read as a decimal mark without being rewritten, and
        // updating the partner does not write back into the box it came from.
        EXPECT_EQ(Box(c.box)->text(), c.text) << "the typed box keeps its text";
    }

    // Another sales rate: the purchase list follows and both prices with taxes follow their bases.
    Box("PVP")->setText("100");
    Box("puc")->setText("50");
    // At 10 % the bases of 100 and 50 stay and the boxes with taxes are worked out again, as
    // 110.00 and 55.00. The purchase list has to move along for pucimp to change.
    List("cmbImpVenta")->setCurrentIndex(1);
    EXPECT_EQ(List("cmbImpCompra")->currentText(), "10");
    EXPECT_EQ(Box("pvpImp")->text(), "110.00");
    EXPECT_EQ(Box("pucimp")->text(), "55.00");
}

TEST_F(ArticlePrices, TypedCommaBecomesAPointAndEnterWalksThePriceBoxes) {
    Tasas({"21, 0, 1, 1"});
    frmArts().Show();
    frmArts().Widget()->activateWindow();
    Type(Box("puc"), "12,5");
    EXPECT_EQ(Box("puc")->text(), "12.5");
    // 12.5 * 1.21 is 15.125, and the half goes up.
    EXPECT_EQ(Box("pucimp")->text(), "15.13");
    struct Step { const char* from; const char* to; };
    // Purchase leads to sale within the same kind, without taxes or with them, and both sale boxes
    // end at actuales.
    for (const Step& s : {Step{"puc", "PVP"}, Step{"pucimp", "pvpImp"}, Step{"PVP", "actuales"}, Step{"pvpImp", "actuales"}}) {
        Box(s.from)->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(Box(s.from), &enter);
        EXPECT_EQ(frmArts().Widget()->focusWidget(), Box(s.to)) << s.from;
    }
}

// A price typed whole shows the currency's decimals once the box is left;
// its partner keeps what the typed value gave. Amounts read from the right.
TEST_F(ArticlePrices, APriceTypedShowsItsDecimalsOnLeavingAndAmountsStandRight) {
    Tasas({"21, 0, 1, 1"});
    frmArts().Show();
    frmArts().Widget()->activateWindow();
    struct Case {
        const char* box;
        const char* keys;
        const char* typed;   // what the box holds while the focus is in it
        const char* shown;
        const char* partner;
        const char* partnerText;
    };
    // The 7.456 row shows which value feeds the partner: 7.456 * 1.21 gives 9.02, while the 7.46
    // shown on leaving would give 9.03. The pucimp row works the other way, 12.1 / 1.21 = 10.00.
    const Case cases[] = {
        {"PVP", "45", "45", "45.00", "pvpImp", "54.45"},
        {"pucimp", "12,1", "12.1", "12.10", "puc", "10.00"},
        {"puc", "7.456", "7.456", "7.46", "pucimp", "9.02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        Box(c.box)->clear();
        Type(Box(c.box), QString::fromLatin1(c.keys));
        EXPECT_EQ(Box(c.box)->text().toStdString(), c.typed);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(Box(c.box), &enter);
        EXPECT_EQ(Box(c.box)->text().toStdString(), c.shown);
        EXPECT_EQ(Box(c.partner)->text().toStdString(), c.partnerText);
    }
    for (const char* box : {"PVP", "pvpImp", "puc", "pucimp", "actuales", "minimas", "maximas"})
        EXPECT_TRUE(Box(box)->alignment() & Qt::AlignRight) << box;
}

// F6 pressed in a price box stores the card as leaving that box shows it:
// the price with the currency's decimals, its partner as the typed value
// gave it.
TEST_F(ArticlePrices, F6InAPriceBoxStoresWhatLeavingTheBoxShows) {
    Tasas({"21, 0, 1, 1"});
    // For 12.345 with taxes the base is 12.345 / 1.21 = 10.2025, stored as 10.20, and the typed
    // price itself is stored as 12.35. For 7.456 the stored price with taxes is again 9.02, from
    // the typed value and not from 7.46.
    const struct {
        const char* box;
        const char* keys;
        double pvp, puc, pucIva;   // stored (-1: not looked at)
    } cases[] = {
        {"PVP", "45,555", 45.56, -1, -1},
        {"puc", "7.456", -1, 7.46, 9.02},
        {"pucimp", "12,345", -1, 10.20, 12.35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // Emptying the table on each round lets the read further down expect exactly one row.
        Sql({"DELETE FROM Arts"});
        ui::Dialogs::ClearShown();
        // Set before Show and put back to 0 after Close, because the card object and this field
        // outlast the round.
        frmArts().iMision = 1;
        frmArts().Show();
        Box("concepto")->setText("Filtro de aceite");
        Box(c.box)->clear();
        Type(Box(c.box), QString::fromLatin1(c.keys));
        // The focus must still be in the box: had it left, the price would already be formatted
        // and the key would have nothing to prove.
        ASSERT_EQ(frmArts().Widget()->window()->focusWidget(), Box(c.box));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F6, Qt::NoModifier);
        QApplication::sendEvent(Box(c.box), &press);
        QApplication::sendEvent(Box(c.box), &release);
        // Without ifnull one missing price would turn the whole joined text into NULL and hide the
        // other two.
        const QStringList stored = look::Texts(
            Ventas(), "SELECT ifnull(PVPMon1, -1) || '/' || ifnull(PUCMon1, -1) || '/' || ifnull(PUCMon1Iva, -1) FROM Arts");
        ASSERT_EQ(stored.size(), 1) << "stored; " << ui::Dialogs::LastPrompt().toStdString();
        const QStringList v = stored[0].split('/');
        ASSERT_EQ(v.size(), 3);
        const double esperados[] = {c.pvp, c.puc, c.pucIva};
        // A negative expectation skips its column; it is not compared with the -1 that the query
        // puts in place of NULL.
        for (int i = 0; i < 3; ++i)
            if (esperados[i] >= 0) EXPECT_DOUBLE_EQ(v[i].toDouble(), esperados[i]) << i;
        frmArts().Close();
        frmArts().iMision = 0;
    }
}

TEST_F(ArticlePrices, OneRateHidesTheListAndTheTaxLinkRefillsTheLists) {
    Tasas({"16, 0, 1, 1"});
    frmArts().Show();
    // isHidden tells whether the list itself was hidden, whatever the state of the window around
    // it. The single rate stays in the list, so the prices still have one to work with.
    EXPECT_TRUE(List("cmbImpVenta")->isHidden());
    EXPECT_EQ(List("cmbImpVenta")->count(), 1);
    EXPECT_EQ(List("cmbImpCompra")->currentText(), "16");
    auto* label5 = frmArts().Ctl<QLabel>("Label5");
    EXPECT_EQ(label5->text(), "Pulse aquí para configurar distintos impuestos según artículo.");
    EXPECT_TRUE(frmArts().Ctl<QPushButton>("Command3")->isEnabled()) << "the calculator opens";
    EXPECT_TRUE(frmArts().Ctl<QLabel>("Label3")->isEnabled()) << "the other suppliers' link works";

    // The tax settings change meanwhile; clicking the link lists the new rates.
    Tasas({"21, 0, 1, 1", "10, 0, 0, 0"});
    // The release alone, inside the label and with no press before it, works the link. The lists
    // were filled when the card loaded, so this click is what has to bring in the rates written
    // above.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(label5, &click);
    EXPECT_EQ(List("cmbImpVenta")->count(), 2);
    EXPECT_FALSE(List("cmbImpVenta")->isHidden());
    EXPECT_EQ(List("cmbImpVenta")->currentText(), "21");
}

TEST_F(ArticlePrices, CalculatorOptionsActOnTheBoxesOfTheCard) {
    Tasas({"21, 0, 1, 1"});
    frmArts().Show();
    struct Case {
        int corrector, opcion;
        double porcentaje;
        const char *pvp, *pvpImp, *puc, *pucimp;   // after
        const char* why;
    };
    // Each row starts from 100 and 50. The corrector picks the side: 1 sale, -1 purchase, 0 both.
    // For sale prices option 1 raises the price itself, 100 * 1.10, and option 0 starts from the
    // purchase price, 50 * 1.30 = 65.00. The form of the text counts too: a box worked out again
    // has two decimals, so a plain "100" or "50" shows that it was left alone.
    const Case cases[] = {
        {1, 1, 10, "110.00", "133.10", "50", "60.50", "sale prices up 10%"},
        {1, 0, 30, "65.00", "78.65", "50", "60.50", "sale prices 30% over purchase"},
        {-1, 1, 10, "100", "121.00", "55.00", "66.55", "purchase prices up 10%"},
        {0, 7, 10, "110.00", "133.10", "55.00", "66.55", "both pairs"},
        {-1, 0, 10, "100", "121.00", "50", "60.50", "no such option: nothing changes"},
    };
    for (const Case& c : cases) {
        Box("PVP")->setText("100");
        Box("puc")->setText("50");
        // Confirms the starting point, since the boxes held the previous case's results until the
        // two lines above.
        ASSERT_EQ(Box("pvpImp")->text(), "121.00");
        ASSERT_EQ(Box("pucimp")->text(), "60.50");
        frmArts().ActualizaPrecios(c.corrector, c.opcion, c.porcentaje);
        EXPECT_EQ(Box("PVP")->text(), c.pvp) << c.why;
        EXPECT_EQ(Box("pvpImp")->text(), c.pvpImp) << c.why;
        EXPECT_EQ(Box("puc")->text(), c.puc) << c.why;
        EXPECT_EQ(Box("pucimp")->text(), c.pucimp) << c.why;
    }
    // A price the save will refuse gives no new prices.
    Box("PVP")->setText("14520.0012.000,00");
    Box("puc")->setText("50");
    // Option 0 works from the purchase price, so the unreadable sale price is simply replaced by
    // 50 * 1.10.
    frmArts().ActualizaPrecios(1, 0, 10);
    EXPECT_EQ(Box("PVP")->text(), "55.00") << "worked out from the purchase price";
    Box("PVP")->setText("14520.0012.000,00");
    // Option 1 starts from the unreadable price itself, so there is no figure to raise and the
    // partner stays blank.
    frmArts().ActualizaPrecios(1, 1, 10);
    EXPECT_EQ(Box("PVP")->text(), "14520.0012.000,00") << "the box keeps what was typed";
    EXPECT_EQ(Box("pvpImp")->text(), "");
}

TEST_F(ArticlePrices, CalculatorButtonAppliesTheChosenRuleAndRemembersIt) {
    Tasas({"21, 0, 1, 1"});
    frmArts().Show();
    const QString ini = PathOf("CPrecios.ini");
    // Sends both halves of the keystroke, so the test does not depend on which of them the window
    // answers.
    auto key = [](QWidget* w, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    };
    // Setting the two bases also refreshes the boxes with taxes, so each part that calls this
    // starts from a matching set of four.
    auto prices = [&](const char* pvp, const char* puc) {
        Box("PVP")->setText(QString::fromLatin1(pvp));
        Box("puc")->setText(QString::fromLatin1(puc));
    };
    QStringList lines;

    // First use: the margin rule with an empty box; accepting copies the purchase prices.
    prices("100", "50");
    // Queued before the click on Command3, because the click does not come back until the window
    // has been answered. The checks that follow it therefore read the card and the file in their
    // final state.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Calcula Precios");
        EXPECT_TRUE(f.Ctl<QRadioButton>("opMargen")->isChecked());
        EXPECT_EQ(f.Ctl<QLineEdit>("txtMargen")->text(), "");
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    frmArts().Ctl<QPushButton>("Command3")->click();
    EXPECT_EQ(Box("PVP")->text(), "50.00");
    EXPECT_EQ(Box("pvpImp")->text(), "60.50");
    ASSERT_TRUE(files::ReadLines(ini, lines));
    // The first line is the rule's code between spaces, here 4 for the margin, and the second its
    // percentage with two decimals. The empty box was taken as 0 %, which is why the sale price
    // became 50.00.
    EXPECT_EQ(lines, QStringList({" 4 ", "0.00"}));

    // A stored rule opens chosen with its percentage; a typed 12,5 raises the sale prices 12.5 % on F6.
    ASSERT_TRUE(files::WriteLines(ini, {" 3 ", "10.00"}));
    prices("100", "50");
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        // Code 3 in the file answers to this option, and the stored 10.00 appears in its box as
        // 10.
        EXPECT_TRUE(f.Ctl<QRadioButton>("opPVPCompra")->isChecked());
        EXPECT_EQ(f.Ctl<QLineEdit>("txtPVPCompra")->text(), "10");
        auto* box = f.Ctl<QLineEdit>("txtPVP");
        box->setFocus();
        for (const QChar ch : QString("12,5")) {
            // Key events and not setText, because it is the typing that has to move the choice
            // from opPVPCompra to opPVP.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
        EXPECT_TRUE(f.Ctl<QRadioButton>("opPVP")->isChecked()) << "typing a percentage picks its rule";
        key(box, Qt::Key_F6);
        EXPECT_FALSE(f.IsLoaded());
    });
    frmArts().Ctl<QPushButton>("Command3")->click();
    // 100 * 1.125 = 112.50, and 112.5 * 1.21 = 136.125 goes up to 136.13. The 10 % of the rule
    // that was chosen on opening plays no part.
    EXPECT_EQ(Box("PVP")->text(), "112.50");
    EXPECT_EQ(Box("pvpImp")->text(), "136.13");
    EXPECT_EQ(Box("puc")->text(), "50") << "the purchase price stays";
    ASSERT_TRUE(files::ReadLines(ini, lines));
    EXPECT_EQ(lines, QStringList({" 1 ", "12.50"}));

    // A percentage that is no number is said, with the focus back in its box;
    // no price changes and the rule kept stays.
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        auto* box = f.Ctl<QLineEdit>("txtPVP");
        box->setText("12,5,3");
        // Cleared just before the key, so the prompt read next can only come from this attempt.
        ui::Dialogs::ClearShown();
        key(box, Qt::Key_F6);
        EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("El porcentaje: \"12,5,3\" no es una cifra válida."))
            << ui::Dialogs::LastPrompt().toStdString();
        EXPECT_TRUE(f.IsLoaded()) << "the window stays";
        EXPECT_EQ(f.Widget()->window()->focusWidget(), box) << "the focus back in the box";
        // Closes the window that the refusal kept open, so that the click below can return.
        key(box, Qt::Key_Escape);
    });
    frmArts().Ctl<QPushButton>("Command3")->click();
    EXPECT_EQ(Box("PVP")->text(), "112.50");
    ASSERT_TRUE(files::ReadLines(ini, lines));
    EXPECT_EQ(lines, QStringList({" 1 ", "12.50"}));

    // Esc leaves the card and the file; a code that is no rule opens the design state.
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        f.Ctl<QLineEdit>("txtPVP")->setText("50");
        key(f.Ctl<QLineEdit>("txtPVP"), Qt::Key_Escape);
    });
    frmArts().Ctl<QPushButton>("Command3")->click();
    EXPECT_EQ(Box("PVP")->text(), "112.50");
    ASSERT_TRUE(files::ReadLines(ini, lines));
    EXPECT_EQ(lines, QStringList({" 1 ", "12.50"}));
    ASSERT_TRUE(files::WriteLines(ini, {" 7 ", "10.00"}));
    ui::Dialogs::QueueModal([](ui::Form& f) {
        // Codes 1, 3 and 4 were seen above as rules. With 7 the percentage beside it is dropped as
        // well: the 10.00 appears in none of the four boxes.
        EXPECT_TRUE(f.Ctl<QRadioButton>("opMargen")->isChecked());
        for (const char* b : {"txtPVP", "txtCompra", "txtPVPCompra", "txtMargen"})
            EXPECT_EQ(f.Ctl<QLineEdit>(b)->text(), "") << b;
    });
    frmArts().Ctl<QPushButton>("Command3")->click();
}

TEST_F(ArticlePrices, ReviewBringsEveryStoredPriceToItsCurrencysDecimals) {
    // The values sit where rounding can go wrong. 3.005 is held in binary slightly below the half,
    // so rounding the raw value would give 3.00, yet 3.01 is expected; and the NULL must not come
    // back as 0.
    Sql({"INSERT INTO Arts (CInt, CBarras, PVPMon1, PVPMon2, PUCMon1, PUCMon2, PUCMon1Iva) "
         "VALUES (1, 'A', 10.456, 1.23456, 3.005, NULL, 4.12345)",
         "INSERT INTO Arts (CInt, CBarras, PVPMon1) VALUES (2, 'B', 7)"});
    ASSERT_TRUE(frmArts().Revisa_Precios());
    EXPECT_FALSE(frmArts().IsLoaded()) << "a service: the window is not loaded";
    auto v = [&](const char* col, int cint) {
        return look::Value(Ventas(), QString("SELECT %1 FROM Arts WHERE CInt = %2").arg(col).arg(cint));
    };
    EXPECT_DOUBLE_EQ(v("PVPMon1", 1).toDouble(), 10.46);
    EXPECT_DOUBLE_EQ(v("PVPMon2", 1).toDouble(), 1.235) << "currency 2 with its own three decimals";
    EXPECT_DOUBLE_EQ(v("PUCMon1", 1).toDouble(), 3.01);
    EXPECT_TRUE(v("PUCMon2", 1).isNull()) << "Null stays Null";
    EXPECT_DOUBLE_EQ(v("PUCMon1Iva", 1).toDouble(), 4.12345) << "prices with taxes are not touched";
    EXPECT_DOUBLE_EQ(v("PVPMon1", 2).toDouble(), 7);

    // Without the currency settings nothing changes.
    QFile::remove(PathOf("money.jpg"));
    // With two decimals 1.999 would become 2.00, so finding it unchanged shows that the review
    // wrote nothing.
    Sql({"UPDATE Arts SET PVPMon1 = 1.999 WHERE CInt = 2"});
    EXPECT_FALSE(frmArts().Revisa_Precios());
    EXPECT_DOUBLE_EQ(v("PVPMon1", 2).toDouble(), 1.999);
}

TEST_F(ArticlePrices, ReviewOfFiftyThousandArticlesTakesSeconds) {
    {
        db::Database d = db::Database::Open(Ventas());
        ASSERT_TRUE(d.BeginTrans());
        // One transaction holds all the inserts, since committing each by itself would make the
        // preparation far slower. Adding 0.1234 gives each row at least one price that needs
        // rounding.
        for (int i = 1; i <= 50000; ++i)
            ASSERT_TRUE(d.Execute("INSERT INTO Arts (CInt, CBarras, PVPMon1, PVPMon2, PUCMon1, PUCMon2) "
                                  "VALUES (?, ?, ?, ?, ?, ?)",
                                  {i, QString("C%1").arg(i), i + 0.1234, i / 3.0, i + 0.5, i}));
        ASSERT_TRUE(d.CommitTrans());
        d.Close();
    }
    QElapsedTimer t;
    t.start();
    // The clock covers the review alone: the rows are committed and the filling connection is
    // closed before it starts.
    ASSERT_TRUE(frmArts().Revisa_Precios());
    const qint64 ms = t.elapsed();
    EXPECT_LT(ms, Budget(8000));
    std::printf("[ figures ] price review of 50000 articles: %lld ms\n", (long long)ms);
    // 49999 + 0.1234 keeps two decimals, and 2 / 3 in the second currency keeps three, 0.667.
    EXPECT_DOUBLE_EQ(look::Value(Ventas(), "SELECT PVPMon1 FROM Arts WHERE CInt = 49999").toDouble(), 49999.12);
    EXPECT_DOUBLE_EQ(look::Value(Ventas(), "SELECT PVPMon2 FROM Arts WHERE CInt = 2").toDouble(), 0.667);
}

// ------------------------------------------------------------------ mass update

class MassPriceUpdate : public ArticlePrices {
protected:
    // The busy timeout is set on the class and not on one connection, so a test that shortens it
    // would leave it short for the next ones. Restoring it here works even when an ASSERT leaves a
    // test early.
    void TearDown() override {
        if (frmPrecios().IsLoaded()) frmPrecios().Close();
        db::Database::SetBusyTimeout(5000);
        ArticlePrices::TearDown();
    }
    QCheckBox* Ch(const char* name) { return frmPrecios().Ctl<QCheckBox>(QString::fromLatin1(name)); }
    QComboBox* Cmb(const char* name) { return frmPrecios().Ctl<QComboBox>(QString::fromLatin1(name)); }
    QLineEdit* Txt(const char* name) { return frmPrecios().Ctl<QLineEdit>(QString::fromLatin1(name)); }
    QRadioButton* Op(const char* name) { return frmPrecios().Ctl<QRadioButton>(QString::fromLatin1(name)); }
    // A NULL column reads as 0 here, so this helper cannot tell a missing price from a zero one.
    double V(const char* col, int cint) {
        return look::Value(Ventas(), QString("SELECT %1 FROM Arts WHERE CInt = %2").arg(col).arg(cint)).toDouble();
    }
    // Joining all the prompts lets a single comparison also catch one message too many.
    QString Messages() {
        QStringList all;
        for (const auto& m : ui::Dialogs::Shown()) all << m.prompt;
        return all.join(" | ");
    }
    // Each article has its part: 1 has a price, 2 has a price of 0, 3 has NULL, and 4 has a third
    // decimal so that rounding shows. The purchase price with taxes is 21 % over the plain one, 10
    // and 12.1. The doubled apostrophe is how SQL writes a single one inside a text.
    void Shop() {
        Sql({"INSERT INTO Marca (Nombre) VALUES ('L''Oréal')", "INSERT INTO Marca (Nombre) VALUES ('Mann')",
             "INSERT INTO Arts (CInt, CBarras, Marca, Familia, PVPMon1, PVPMon2, PUCMon1, PUCMon2, PUCMon1Iva) VALUES "
             "(1, 'A', 'L''Oréal', 'Aceites', 100, 50, 10, 5, 12.1), "
             "(2, 'B', 'L''Oréal', 'Filtros', 0, 0, 20, 10, 24.2), "
             "(3, 'C', 'Mann', 'Aceites', NULL, NULL, 8, 4, 9.68), "
             "(4, 'D', 'Mann', 'Aceites', 7.777, 3, 1, 1, 1.21)"});
    }
    static void Key(QWidget* w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
};

TEST_F(MassPriceUpdate, TheMenuItemOpensItAndAMarginPricesTheArticlesWithoutAPrice) {
    Shop();
    MDIPrinc().Muestra();
    ui::Dialogs::ClearShown();   // what the first start asks is not this window's
    QAction* item = MDIPrinc().MainWindow()->findChild<QAction*>("mnuActPrecs");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    ASSERT_TRUE(frmPrecios().IsVisible());
    EXPECT_EQ(frmPrecios().Caption(), "Actualización masiva de precios");
    EXPECT_TRUE(Ch("chTodos")->isChecked());
    EXPECT_TRUE(Op("opPVP")->isChecked());
    EXPECT_FALSE(Ch("chNo")->isEnabled());
    EXPECT_EQ(Cmb("cmbMarca")->findText("L'Oréal"), 0);

    Op("opMargen")->click();
    // Disabled under the rule the window opens with, this mark becomes available once the margin
    // rule is chosen, so the option has to be clicked first.
    ASSERT_TRUE(Ch("chNo")->isEnabled());
    Ch("chNo")->click();
    Type(Txt("txtMargen"), "30");
    // Enter in the percentage box runs the update and closes the window; no button is pressed.
    Key(Txt("txtMargen"), Qt::Key_Return);
    EXPECT_EQ(Messages(), "Los precios fueron actualizados con éxito.");
    EXPECT_FALSE(frmPrecios().IsLoaded());
    // The margin goes over the purchase price of each currency: 20 * 1.30 = 26 and 10 * 1.30 = 13.
    // Article 3 gets 8 * 1.30 = 10.4 in the same way.
    EXPECT_DOUBLE_EQ(V("PVPMon1", 2), 26) << "no sale price: cost plus 30 %";
    EXPECT_DOUBLE_EQ(V("PVPMon2", 2), 13);
    EXPECT_DOUBLE_EQ(V("PVPMon1", 3), 10.4) << "a price never entered counts as none";
    EXPECT_DOUBLE_EQ(V("PVPMon1", 1), 100) << "a priced article keeps its price";
    // This article has a price, so the margin passes it by. Its 7.777 changes only through the
    // rounding, which does not follow the conditions of the update.
    EXPECT_DOUBLE_EQ(V("PVPMon1", 4), 7.78) << "every article's prices are rounded afterwards";
}

TEST_F(MassPriceUpdate, ConditionsRulesAndValidation) {
    Shop();
    frmPrecios().Entrar();
    // The window has the focus in its first control, where typing goes.
    QWidget* primero = frmPrecios().Widget()->window()->focusWidget();
    ASSERT_NE(primero, nullptr);
    EXPECT_NE(primero, frmPrecios().Widget());
    EXPECT_TRUE(frmPrecios().Widget()->isAncestorOf(primero)) << primero->objectName().toStdString();
    // Validation, first failure first.
    Ch("chTodos")->click();
    ASSERT_FALSE(Ch("chTodos")->isChecked());
    Op("opMargen")->click();
    // The mark for articles without a price is not a condition by itself: with chTodos off and
    // nothing else chosen the update is refused.
    Ch("chNo")->click();
    EXPECT_FALSE(frmPrecios().Ejecuta_Actualizacion());
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ha de seleccionar alguna condición de actualización");
    Ch("chNo")->click();
    Ch("chMarca")->click();
    EXPECT_FALSE(frmPrecios().Ejecuta_Actualizacion());
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ha de elegir una marca.");
    QWidget* foco = frmPrecios().Widget()->focusWidget();
    // In an editable combo box the focus may rest on the box or on its inner line edit, so either
    // is accepted.
    EXPECT_TRUE(foco == Cmb("cmbMarca") || foco == Cmb("cmbMarca")->lineEdit());
    Cmb("cmbMarca")->setEditText("L'Oréal");
    Op("opPVP")->click();
    // Text set from code does not pick its rule, so opPVP stays chosen with its own box empty, and
    // this 10 must not be used in its place.
    Txt("txtMargen")->setText("10");
    EXPECT_FALSE(frmPrecios().Ejecuta_Actualizacion()) << "only the chosen rule's box counts";
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "No es correcto el precio a actualizar.");
    Txt("txtPVP")->setText("diez");
    EXPECT_FALSE(frmPrecios().Ejecuta_Actualizacion());
    // After the four refusals above, the price is still the seeded one.
    EXPECT_DOUBLE_EQ(V("PVPMon1", 1), 100);

    // Brand with an apostrophe and family together; a decimal comma raises by 10.5 %.
    Ch("chFamilia")->click();
    Cmb("cmbFamilia")->setEditText("Aceites");
    Txt("txtPVP")->setText("10,5");
    // 10,5 becomes the factor 1 + 10.5 / 100 = 1.105, written with a point as SQL needs, and the
    // apostrophe of the brand is doubled. The comparison is exact, spaces included.
    EXPECT_EQ(frmPrecios().Compone_SQL(),
              "UPDATE Arts SET PVPMon1=PVPMon1*1.105, PVPMon2=PVPMon2*1.105   WHERE  Marca = 'L''Oréal'  AND  "
              "Familia = 'Aceites' ");
    ASSERT_TRUE(frmPrecios().Ejecuta_Actualizacion());
    // Article 1 alone has both the brand and the family: 100 * 1.105 = 110.5 and 50 * 1.105 =
    // 55.25. Article 4 has another brand and is merely rounded.
    EXPECT_DOUBLE_EQ(V("PVPMon1", 1), 110.5);
    EXPECT_DOUBLE_EQ(V("PVPMon2", 1), 55.25);
    EXPECT_DOUBLE_EQ(V("PVPMon1", 4), 7.78);

    // The zero-price mark stays, greyed, under another rule and still restricts it.
    frmPrecios().Entrar();
    // The mark can be set while the margin rule is chosen, hence this detour before moving on to
    // opCompra. The window had to be entered again because a successful update closes it.
    Op("opMargen")->click();
    Ch("chNo")->click();
    Op("opCompra")->click();
    EXPECT_FALSE(Ch("chNo")->isEnabled());
    EXPECT_TRUE(Ch("chNo")->isChecked());
    // A negative percentage lowers the price: -50 gives the factor 0.5, so 20 becomes 10 and 24.2
    // with taxes becomes 12.1. The greyed mark limits this to articles 2 and 3.
    Txt("txtCompra")->setText("-50");
    ASSERT_TRUE(frmPrecios().Ejecuta_Actualizacion());
    EXPECT_DOUBLE_EQ(V("PUCMon1", 2), 10);
    EXPECT_DOUBLE_EQ(V("PUCMon1Iva", 2), 12.1);
    EXPECT_DOUBLE_EQ(V("PUCMon1", 3), 4);
    EXPECT_DOUBLE_EQ(V("PUCMon1", 1), 10) << "a priced article keeps its cost";
}

TEST_F(MassPriceUpdate, AFailureChangesNothingAndShowsTheStatement) {
    Shop();
    frmPrecios().Entrar();
    Txt("txtPVP")->setText("10");
    // Shortened so that the update gives up on the locked database quickly instead of waiting out
    // the usual time.
    db::Database::SetBusyTimeout(100);
    db::Database otro = db::Database::Open(Ventas());   // another workstation saving
    ASSERT_TRUE(otro.BeginTrans());
    // This write, left uncommitted, is what keeps the window's own update from getting through. It
    // is rolled back before the prices are read.
    ASSERT_TRUE(otro.Execute("UPDATE Arts SET Concepto = 'x' WHERE CInt = 1"));
    ui::Dialogs::ClearShown();
    EXPECT_FALSE(frmPrecios().Ejecuta_Actualizacion());
    otro.Rollback();
    otro.Close();
    const auto& shown = ui::Dialogs::Shown();
    ASSERT_EQ(shown.size(), 2) << Messages().toStdString();
    EXPECT_EQ(shown[0].title, "Aceptar");
    // The window kept its choices, so composing the statement again gives the same text that the
    // second message showed.
    EXPECT_EQ(shown[1].prompt, frmPrecios().Compone_SQL());
    EXPECT_TRUE(frmPrecios().IsLoaded()) << "the window stays with its choices";
    EXPECT_DOUBLE_EQ(V("PVPMon1", 1), 100);
    EXPECT_DOUBLE_EQ(V("PVPMon1", 4), 7.777) << "no rounding either";
}

TEST_F(MassPriceUpdate, FiftyThousandArticlesUpdateAndRoundInSeconds) {
    {
        db::Database d = db::Database::Open(Ventas());
        ASSERT_TRUE(d.BeginTrans());
        // The remainders keep the expected figures easy to work out: article 7 gets sale prices of
        // 10 + 7 = 17 and 5 + 7 = 12.
        for (int i = 1; i <= 50000; ++i)
            ASSERT_TRUE(d.Execute("INSERT INTO Arts (CInt, CBarras, PVPMon1, PVPMon2, PUCMon1, PUCMon2) "
                                  "VALUES (?, ?, ?, ?, ?, ?)",
                                  {i, QString("C%1").arg(i), 10 + i % 50, 5 + i % 20, 3 + i % 7, 1 + i % 3}));
        ASSERT_TRUE(d.CommitTrans());
    }
    frmPrecios().Entrar();
    Txt("txtPVPCompra")->setText("3,3");
    // The percentage was set from code, which does not choose the rule, so the option is clicked
    // as well.
    Op("opPVPCompra")->click();
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(frmPrecios().Ejecuta_Actualizacion());
    const qint64 ms = t.elapsed();
    std::printf("[ figures ] mass update with rounding of 50000 articles: %lld ms\n", (long long)ms);
    EXPECT_LT(ms, Budget(4000));
    // 17 * 1.033 = 17.561 loses its third decimal, while 12 * 1.033 = 12.396 keeps it.
    EXPECT_DOUBLE_EQ(V("PVPMon1", 7), 17.56);
    EXPECT_DOUBLE_EQ(V("PVPMon2", 7), 12.396) << "currency 2 with its three decimals";
}

}  // namespace
