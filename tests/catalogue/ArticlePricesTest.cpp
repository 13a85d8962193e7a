// The card's price boxes with and without taxes, its tax lists, the price
// calculator's options on the card and the review of stored prices.
#include "catalogue/frmArts.h"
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

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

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
    void Tasas(const QStringList& rows) {
        QStringList sql = {"DELETE FROM Tasas_Imp"};
        for (const QString& r : rows) sql << "INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (" + r + ")";
        Sql(sql);
    }
    QLineEdit* Box(const char* name) { return frmArts().Ctl<QLineEdit>(QString::fromLatin1(name)); }
    QComboBox* List(const char* name) { return frmArts().Ctl<QComboBox>(QString::fromLatin1(name)); }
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
    const Case cases[] = {
        {"PVP", "100", "pvpImp", "126.20"},
        {"pvpImp", "126.2", "PVP", "100.00"},
        {"puc", "50", "pucimp", "63.10"},
        {"pucimp", "63,1", "puc", "50.00"},
        {"puc", "", "pucimp", "0.00"},
    };
    for (const Case& c : cases) {
        Box(c.box)->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(Box(c.partner)->text(), c.expected) << c.box << " " << c.text;
        EXPECT_EQ(Box(c.box)->text(), c.text) << "the typed box keeps its text";
    }

    // Another sales rate: the purchase list follows and both prices with taxes follow their bases.
    Box("PVP")->setText("100");
    Box("puc")->setText("50");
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
    EXPECT_EQ(Box("pucimp")->text(), "15.13");
    struct Step { const char* from; const char* to; };
    for (const Step& s : {Step{"puc", "PVP"}, Step{"pucimp", "pvpImp"}, Step{"PVP", "actuales"}, Step{"pvpImp", "actuales"}}) {
        Box(s.from)->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(Box(s.from), &enter);
        EXPECT_EQ(frmArts().Widget()->focusWidget(), Box(s.to)) << s.from;
    }
}

TEST_F(ArticlePrices, OneRateHidesTheListAndTheTaxLinkRefillsTheLists) {
    Tasas({"16, 0, 1, 1"});
    frmArts().Show();
    EXPECT_TRUE(List("cmbImpVenta")->isHidden());
    EXPECT_EQ(List("cmbImpVenta")->count(), 1);
    EXPECT_EQ(List("cmbImpCompra")->currentText(), "16");
    auto* label5 = frmArts().Ctl<QLabel>("Label5");
    EXPECT_EQ(label5->text(), "Pulse aquí para configurar distintos impuestos según artículo.");
    EXPECT_FALSE(frmArts().Ctl<QPushButton>("Command3")->isEnabled()) << "the calculator is not there yet";
    EXPECT_TRUE(frmArts().Ctl<QLabel>("Label3")->isEnabled()) << "the other suppliers' link works";

    // The tax settings change meanwhile; clicking the link lists the new rates.
    Tasas({"21, 0, 1, 1", "10, 0, 0, 0"});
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
        ASSERT_EQ(Box("pvpImp")->text(), "121.00");
        ASSERT_EQ(Box("pucimp")->text(), "60.50");
        frmArts().ActualizaPrecios(c.corrector, c.opcion, c.porcentaje);
        EXPECT_EQ(Box("PVP")->text(), c.pvp) << c.why;
        EXPECT_EQ(Box("pvpImp")->text(), c.pvpImp) << c.why;
        EXPECT_EQ(Box("puc")->text(), c.puc) << c.why;
        EXPECT_EQ(Box("pucimp")->text(), c.pucimp) << c.why;
    }
}

TEST_F(ArticlePrices, ReviewBringsEveryStoredPriceToItsCurrencysDecimals) {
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
    Sql({"UPDATE Arts SET PVPMon1 = 1.999 WHERE CInt = 2"});
    EXPECT_FALSE(frmArts().Revisa_Precios());
    EXPECT_DOUBLE_EQ(v("PVPMon1", 2).toDouble(), 1.999);
}

TEST_F(ArticlePrices, ReviewOfFiftyThousandArticlesTakesSeconds) {
    {
        db::Database d = db::Database::Open(Ventas());
        ASSERT_TRUE(d.BeginTrans());
        for (int i = 1; i <= 50000; ++i)
            ASSERT_TRUE(d.Execute("INSERT INTO Arts (CInt, CBarras, PVPMon1, PVPMon2, PUCMon1, PUCMon2) "
                                  "VALUES (?, ?, ?, ?, ?, ?)",
                                  {i, QString("C%1").arg(i), i + 0.1234, i / 3.0, i + 0.5, i}));
        ASSERT_TRUE(d.CommitTrans());
        d.Close();
    }
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(frmArts().Revisa_Precios());
    const qint64 ms = t.elapsed();
    EXPECT_LT(ms, Budget(8000));
    std::printf("[ figures ] price review of 50000 articles: %lld ms\n", (long long)ms);
    EXPECT_DOUBLE_EQ(look::Value(Ventas(), "SELECT PVPMon1 FROM Arts WHERE CInt = 49999").toDouble(), 49999.12);
    EXPECT_DOUBLE_EQ(look::Value(Ventas(), "SELECT PVPMon2 FROM Arts WHERE CInt = 2").toDouble(), 0.667);
}

}  // namespace
