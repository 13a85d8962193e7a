// The listing of operations with third parties: per client or supplier and
// year, the invoiced total with tax between the bounds, with the party's code.
#include "ReportsFixture.h"

#include "platform/print/Printer.h"
#include "platform/ui/Estilo.h"
#include "platform/ui/Grid.h"
#include "reports/frmDec347.h"
#include "shell/mdDiseno.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace {

class Listado347 : public Informes {
protected:
    void SetUp() override {
        Informes::SetUp();
        Cierra_Despues({&frmDec347()});
    }
    void Factura(const QString& tipo, const QDate& fecha, const QString& parte, double importe, double iva,
                 double recargo = 0) {
        Sql(Ano(fecha), "INSERT INTO Gral" + tipo + " (Numero, Serie, Fecha, Cliente, Importe, Iva, RecEq) VALUES (1, '', ?, ?, ?, ?, ?)",
            {fecha, parte, importe, iva, recargo});
    }
    static QStringList Filas(FrmDec347& w) {
        QStringList out;
        for (int r = 1; r < w.Grid->Rows(); ++r)
            out << w.Grid->TextMatrix(r, 1) + "|" + w.Grid->TextMatrix(r, 2) + "|" + w.Grid->TextMatrix(r, 3);
        return out;
    }
};

TEST_F(Listado347, OpensFromTheMenuOnThisYearAndListsTotalsWithTaxAboveTheMinimum) {
    const int ano = QDate::currentDate().year();
    Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre) VALUES ('C1', 'Talleres O''Donnell'), ('C2', 'Ana'), "
                      "('C3', 'ana'), ('C4', 'Pequeño'), ('C5', NULL)");
    Sql("Ventas.mdb", "INSERT INTO Proveedores (Codigo, Proveedor) VALUES ('P1', 'Recambios Sur')");
    Factura("Fact", QDate(ano, 1, 1), "Talleres O'Donnell", 2000.0, 21.0, 5.2);   // 2000 + 420 + 104
    Factura("Fact", QDate(ano, 12, 31), "Talleres O'Donnell", 1000.0, 21.0);      // + 1210
    Factura("Fact", QDate(ano, 3, 3), "ANA", 5000.0, 0.0);                        // same name, other case
    Factura("Fact", QDate(ano, 3, 3), "Pequeño", 2484.35, 21.0);                  // 3006.06 with tax
    Factura("Compras", QDate(ano, 4, 4), "Recambios Sur", 4000.0, 21.0);

    Item("mnudecla")->trigger();
    FrmDec347& w = frmDec347();
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.Caption(), "Declaración de operaciones con terceros");
    EXPECT_EQ(w.txtFechaIni->text(), QString("01/01/%1").arg(ano));
    EXPECT_EQ(w.txtFechaFin->text(), QString("31/12/%1").arg(ano));
    EXPECT_EQ(w.txtImpMin->text(), "3005.06");
    EXPECT_EQ(w.cmbTipo->currentText(), "Ventas");
    EXPECT_EQ(w.Grid->TextMatrix(0, 2), "Cliente");
    EXPECT_EQ(Filas(w), QStringList({"C2|Ana|5000.00", "C4|Pequeño|3006.06", "C1|Talleres O'Donnell|3734.00"}))
        << "a name shared by two records is listed once, with the first code";

    // Bounds: the minimum is exclusive, the maximum inclusive; a comma reads as decimals.
    struct Caso {
        const char* que;
        QString min, max;
        QStringList filas;
    };
    const Caso casos[] = {
        {"minimum equal to a total leaves it out", "3006,06", "", {"C2|Ana|5000.00", "C1|Talleres O'Donnell|3734.00"}},
        {"maximum equal to a total keeps it", "", "3734", {"C4|Pequeño|3006.06", "C1|Talleres O'Donnell|3734.00"}},
        {"no bounds: every total but zero", "", "", {"C2|Ana|5000.00", "C4|Pequeño|3006.06", "C1|Talleres O'Donnell|3734.00"}},
    };
    for (const Caso& c : casos) {
        w.txtImpMin->setText(c.min);
        w.txtImpMax->setText(c.max);
        w.Picture2->click();
        EXPECT_EQ(Filas(w), c.filas) << c.que;
    }

    // Suppliers, by Enter.
    w.cmbTipo->setCurrentIndex(1);
    w.txtImpMin->setText("3005,06");
    Tecla(w.txtImpMin, Qt::Key_Return);
    EXPECT_EQ(w.Grid->TextMatrix(0, 2), "Proveedor");
    EXPECT_EQ(Filas(w), QStringList({"P1|Recambios Sur|4840.00"}));

    // The bar code opens it again with the defaults.
    mdDiseno::Ejecuta_Opcion(64);
    EXPECT_EQ(w.cmbTipo->currentText(), "Ventas");
    EXPECT_EQ(Filas(w).size(), 3);
}

// The bounds as the clerk keys them: amount boxes with their figures to the
// right, lit while focused as the period boxes are; what is typed over the
// selected minimum is shown as an amount once the box is left, and a bound
// that spells no amount is said and lists nothing new.
TEST_F(Listado347, TheBoundsAreAmountBoxesKeyedAndLitLikeEveryOther) {
    const int ano = QDate::currentDate().year();
    Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre) VALUES ('C2', 'Ana')");
    Factura("Fact", QDate(ano, 3, 3), "Ana", 5000.0, 0.0);
    Item("mnudecla")->trigger();
    FrmDec347& w = frmDec347();
    ASSERT_TRUE(w.IsVisible());
    QApplication::setActiveWindow(MDIPrinc().MainWindow());
    QCoreApplication::processEvents();
    const auto lit = [](QWidget* box) { return box->palette().color(QPalette::Base) == ui::Color_Foco(); };
    for (QLineEdit* box : {w.txtImpMin, w.txtImpMax}) EXPECT_TRUE(box->alignment() & Qt::AlignRight);
    ASSERT_EQ(QApplication::focusWidget(), w.txtImpMin);
    EXPECT_TRUE(lit(w.txtImpMin));
    w.txtImpMin->selectAll();
    QTest::keyClicks(w.txtImpMin, "4.000,5");
    QTest::keyClick(w.txtImpMin, Qt::Key_Tab);
    EXPECT_EQ(w.txtImpMin->text(), "4000.50");
    EXPECT_FALSE(lit(w.txtImpMin));
    ASSERT_EQ(QApplication::focusWidget(), w.txtImpMax);
    EXPECT_TRUE(lit(w.txtImpMax));
    QTest::keyClick(w.txtImpMax, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.txtFechaIni);
    EXPECT_TRUE(lit(w.txtFechaIni)) << "the period boxes light too";
    EXPECT_FALSE(lit(w.txtImpMax));
    QTest::keyClick(w.txtFechaIni, Qt::Key_Return);
    EXPECT_EQ(Filas(w), QStringList({"C2|Ana|5000.00"}));

    w.txtImpMax->setFocus();
    QTest::keyClicks(w.txtImpMax, "12,5,3");
    ui::Dialogs::ClearShown();
    QTest::keyClick(w.txtImpMax, Qt::Key_Return);
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("El importe máximo")) << ui::Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(w.txtImpMax->text(), "12,5,3") << "a text that spells no amount stays as typed";
    EXPECT_EQ(Filas(w), QStringList({"C2|Ana|5000.00"}));
}

// Each invoice's amount with tax is rounded to the cent before it is added,
// and the sum is exact: no binary half cent is lost.
TEST_F(Listado347, EachInvoiceCountsWithItsOwnCentsAndTheSumIsExact) {
    const int ano = QDate::currentDate().year();
    Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre) VALUES ('M', 'Mitad'), ('T', 'Tres')");
    Factura("Fact", QDate(ano, 2, 1), "Mitad", 2480.50, 21.0);   // exactly 3001.405: 3001.41
    Factura("Fact", QDate(ano, 2, 1), "Tres", 3005.00, 0.0);
    for (int i = 0; i < 4; ++i) Factura("Fact", QDate(ano, 2, 2 + i), "Tres", 0.50, 21.0);   // 0.605: 0.61 each
    Factura("Fact", QDate(ano, 2, 9), "Tres", -0.50, 21.0);                                  // -0.61
    Factura("Fact", QDate(ano, 2, 9), "Tres", 10.00, 21.0, 5.2);                             // 12.62
    Item("mnudecla")->trigger();
    FrmDec347& w = frmDec347();
    w.txtImpMin->setText("3000");
    w.Picture2->click();
    EXPECT_EQ(Filas(w), QStringList({"M|Mitad|3001.41", "T|Tres|3019.45"}));
    // The bound compares cents: a minimum of the exact total leaves it out.
    w.txtImpMin->setText("3001.41");
    w.Picture2->click();
    EXPECT_EQ(Filas(w), QStringList({"T|Tres|3019.45"}));
}

// An invoice with lines at two rates, or with a surcharge, stores a total
// that its header's average rate does not give back: the listing adds the
// totals the invoices store, to the cent, in the active currency.
TEST_F(Listado347, InvoicesWithSeveralRatesCountWithTheTotalTheyStore) {
    const int ano = QDate::currentDate().year();
    Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre) VALUES ('D', 'Dos tipos'), ('R', 'Recargo'), "
                      "('S', 'Sin total')");
    auto factura = [&](const QString& parte, double base, double iva, double recargo, const QVariant& total1,
                       const QVariant& total2) {
        Sql(Ano(QDate(ano, 5, 5)),
            "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, Importe, Iva, RecEq, TotalMon1, TotalMon2) "
            "VALUES (1, '', ?, ?, ?, ?, ?, ?, ?)",
            {QDate(ano, 5, 5), parte, base, iva, recargo, total1, total2});
    };
    // 1234.56 at 21 % and 987.65 at 10 %: 2580.24, where the average rate
    // 16.11144 would give 2580.21.
    factura("Dos tipos", 2222.21, 16.11144, 0.0, 2580.24f, 1290.12f);
    factura("Dos tipos", 4000.00, 21.0, 0.0, 4840.00f, 2420.00f);
    // With surcharge: 3105.47 stored, 3105.54 from the average rates.
    factura("Recargo", 2500.00, 19.2, 5.02, 3105.47f, 1552.74f);
    // An invoice that stores no total counts with its base and rates.
    factura("Sin total", 2480.50, 21.0, 0.0, QVariant(), QVariant());
    Item("mnudecla")->trigger();
    FrmDec347& w = frmDec347();
    w.txtImpMin->setText("1000");
    w.Picture2->click();
    EXPECT_EQ(Filas(w), QStringList({"D|Dos tipos|7420.24", "R|Recargo|3105.47", "S|Sin total|3001.41"}));

    Basico::Moneda_Activa = "2";
    w.Picture2->click();
    Basico::Moneda_Activa = "1";
    EXPECT_EQ(Filas(w), QStringList({"D|Dos tipos|3710.12", "R|Recargo|1552.74", "S|Sin total|3001.41"}))
        << "the second currency's stored totals";

    // A bound that is no amount is said and computes nothing.
    struct Caso { const char* min; const char* max; const char* aviso; };
    const Caso malos[] = {
        {"abc", "", "El importe mínimo: \"abc\" no es una cifra válida."},
        {"", "1e308", "El importe máximo: \"1e308\" es demasiado grande para guardarse."},
    };
    for (const Caso& c : malos) {
        ui::Dialogs::ClearShown();
        w.txtImpMin->setText(c.min);
        w.txtImpMax->setText(c.max);
        w.Picture2->click();
        EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith(c.aviso)) << ui::Dialogs::LastPrompt().toStdString();
        EXPECT_EQ(Filas(w).size(), 3) << "the listing stays";
    }
    w.txtImpMin->setText("3.001,41");
    w.txtImpMax->setText("");
    w.Picture2->click();
    EXPECT_EQ(Filas(w), QStringList({"D|Dos tipos|7420.24", "R|Recargo|3105.47"})) << "the Spanish form of a bound";
}

// A withholding is an advance of the issuer's income tax, not a reduction of
// the operation: the invoice stores its total less the withholding, and the
// listing adds the withholding back, to the cent, as the invoice printed it.
TEST_F(Listado347, InvoicesWithAWithholdingCountWhatTheyWereWorth) {
    const int ano = QDate::currentDate().year();
    Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre) VALUES ('A', 'Abono'), ('D', 'Dos tipos'), "
                      "('Q', 'Quince'), ('S', 'Sin total'), ('U', 'Uno')");
    struct Fila {
        const char* parte;
        double base, iva, retencion;
        QVariant total1, total2;   // as the editor stores them: base + taxes - withholding
    };
    const Fila filas[] = {
        // 2500 at 21 % with 15 % withheld: 3025.00 stored as 2650.00, over the minimum.
        {"Quince", 2500.00, 21.0, 15.0, 2650.00f, 1325.00f},
        // 1234.56 at 21 % and 987.65 at 10 % (2580.24) with 15 % withheld (333.33),
        // beside 400 at 21 % with 1 % withheld (4.00): 3064.24, listed only with them.
        {"Dos tipos", 2222.21, 16.11144, 15.0, 2246.91f, 1123.46f},
        {"Dos tipos", 400.00, 21.0, 1.0, 480.00f, 240.00f},
        // 1 % of 2480.50 is 24.805: the invoice printed 24.81, so 3001.41 in all,
        // and a small invoice beside it takes the party over the minimum by a cent.
        {"Uno", 2480.50, 21.0, 1.0, 2976.60f, 1488.30f},
        {"Uno", 4.00, 21.0, 0.0, 4.84f, 2.42f},
        // A credit note with a withholding takes its whole amount off: 3340.00
        // less 363.00 leaves the party under the minimum (3022.00 net of it).
        {"Abono", 3340.00, 0.0, 0.0, 3340.00f, 1670.00f},
        {"Abono", -300.00, 21.0, 15.0, -318.00f, -159.00f},
        // No stored total: the base and its rates, which never took the withholding off.
        {"Sin total", 2500.00, 21.0, 15.0, QVariant(), QVariant()},
    };
    for (const Fila& f : filas)
        Sql(Ano(QDate(ano, 6, 1)),
            "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, Importe, Iva, RecEq, Retencion, TotalMon1, TotalMon2) "
            "VALUES (1, '', ?, ?, ?, ?, 0, ?, ?, ?)",
            {QDate(ano, 6, 1), f.parte, f.base, f.iva, f.retencion, f.total1, f.total2});
    Item("mnudecla")->trigger();
    FrmDec347& w = frmDec347();
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.txtImpMin->text(), "3005.06");
    EXPECT_EQ(Filas(w), QStringList({"D|Dos tipos|3064.24", "Q|Quince|3025.00", "S|Sin total|3025.00", "U|Uno|3006.25"}));

    w.txtImpMin->clear();
    w.Picture2->click();
    EXPECT_EQ(Filas(w), QStringList({"A|Abono|2977.00", "D|Dos tipos|3064.24", "Q|Quince|3025.00",
                                     "S|Sin total|3025.00", "U|Uno|3006.25"}));

    // In the second currency the withholding follows the invoice's own two totals.
    Basico::Moneda_Activa = "2";
    w.Picture2->click();
    Basico::Moneda_Activa = "1";
    EXPECT_EQ(Filas(w), QStringList({"A|Abono|1488.50", "D|Dos tipos|1532.13", "Q|Quince|1512.50",
                                     "S|Sin total|3025.00", "U|Uno|1503.13"}));
}

TEST_F(Listado347, APeriodOverTwoYearsListsEachYearAndBadDatesComputeNothing) {
    Sql("Ventas.mdb", "INSERT INTO Clientes (Codigo, Nombre) VALUES ('C1', 'Ana')");
    Factura("Fact", QDate(2023, 6, 30), "Ana", 4000.0, 0.0);
    Factura("Fact", QDate(2023, 6, 29), "Ana", 9000.0, 0.0);   // before the period
    Factura("Fact", QDate(2024, 2, 1), "Ana", 3500.0, 0.0);
    frmDec347().Entrar();
    FrmDec347& w = frmDec347();
    w.txtFechaIni->setText("30/06/2023");
    w.txtFechaFin->setText("01/02/2024");
    w.Picture2->click();
    EXPECT_EQ(Filas(w), QStringList({"C1|Ana|4000.00", "C1|Ana|3500.00"}));

    ui::Dialogs::ClearShown();
    w.txtFechaFin->setText("31/02/2024");
    w.Picture2->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Alguna de las fechas no es válida.");
    EXPECT_EQ(Filas(w).size(), 2) << "the listing stays";

    // Printed bare: no title line of its own, the grid with its page title.
    w.txtFechaFin->setText("01/02/2024");
    Impresora_De_Pruebas();
    print::Recorder& rec = print::UseRecorder();
    w.Command26->click();
    ASSERT_EQ(rec.EndedDocuments(), 1);
    const QStringList t = rec.Texts(1);
    const QString titulo = "Garvendo - Declaración de operaciones con terceros - " +
                           QDate::currentDate().toString("dd/MM/yyyy") + " - Pág. 1";
    EXPECT_EQ(t.count(titulo), 1);
    EXPECT_TRUE(t.contains("4000.00"));

    Tecla(w.txtFechaIni, Qt::Key_Escape);
    EXPECT_FALSE(w.IsLoaded());
}

}  // namespace

namespace {

TEST_F(Listado347, FiveThousandClientsAndTenThousandInvoicesOfAYearInAboutASecond) {
    {
        db::Database v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(v.BeginTrans());
        for (int i = 1; i <= 5000; ++i)
            v.Execute("INSERT INTO Clientes (Codigo, Nombre) VALUES (?, ?)", {QString::number(i), QString("Cliente %1").arg(i)});
        ASSERT_TRUE(v.CommitTrans());
        v.Close();
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(Ano(QDate(2023, 1, 1))));
        ASSERT_TRUE(d.BeginTrans());
        for (int i = 1; i <= 10000; ++i)
            d.Execute("INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, Importe, Iva, RecEq) VALUES (?, '', ?, ?, 2000, 21, 0)",
                      {i, QDate(2023, 1, 1).addDays(i % 365), QString("Cliente %1").arg(i % 5000 + 1)});
        ASSERT_TRUE(d.CommitTrans());
        d.Close();
    }
    frmDec347().Entrar();
    FrmDec347& w = frmDec347();
    w.txtFechaIni->setText("01/01/2023");
    w.txtFechaFin->setText("31/12/2023");
    QElapsedTimer t;
    t.start();
    w.Picture2->click();
    const qint64 ms = t.elapsed();
    EXPECT_EQ(w.Grid->Rows(), 5001) << "each client with two invoices of 2420";
    EXPECT_EQ(w.Grid->TextMatrix(1, 3), "4840.00");
    EXPECT_LT(ms, Budget(1500)) << ms << " ms";
    std::printf("[ listado 347: 5000 clientes, 10000 facturas en %lld ms ]\n", static_cast<long long>(ms));
}

}  // namespace
