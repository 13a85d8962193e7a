// The counter's cash in the day's cash: a ticket finished in "Finalización
// de Venta" is stored paid with its payment method (cash when it has none),
// and the closing of its day, the next day's opening and the opening-balance
// service count it once, also once it has been passed on to an invoice.
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "common/Basico_Vencimientos.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "documents/Banderas_Documento.h"
#include "documents/frmUniversal.h"
#include "flows/frmPasar.h"
#include "money/frmCierre2.h"
#include "money/frmFPago.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

using ui::Dialogs;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '"' << l.join("|").toStdString() << '"'; }

namespace {

class CounterCash : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        Basico::Reinicia_Sesion();
        ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "España"}));
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 1 ", " 1 ", "2", "2", "2", "2", "€", "$"}));
        MDIPrinc().Actualiza_Mod();
        Basico::Usuario_Actual = "Ana";
        Basico::Perfil_Actual.clear();
        Basico::Moneda_Activa = "1";
        Basico::Cambio_Monedas = 0;
        Basico::ClearSchedule();
        Basico::Vacia_Lineas_Obra();
        FrmUniversal::Segundos_Corte = -1;
        Basico::Crea_Base_Ano(ano);
        Ventas("DELETE FROM Series");
        Ventas("DELETE FROM Bancos");
        Ventas("INSERT INTO Bancos (Nombre) VALUES ('Caja'), ('Banco Norte')");
        Ventas("DELETE FROM FPago");
        Ventas("INSERT INTO FPago (Nombre, Banco, Comision) VALUES ('Efectivo', 'Caja', 0), ('Tarjeta', 'Banco Norte', 0)");
        Ventas("INSERT INTO Arts (CInt, CBarras, Concepto, PVPMon1, ImpVenta, Existencias) "
               "VALUES (1, '00001', 'Escobillas', 18.4, '21', 10)");
        Ventas("INSERT INTO Clientes (Codigo, Nombre, [Datos Bancarios]) VALUES ('000001', 'Talleres Ruiz', 'Tarjeta')");
        MDIPrinc().Muestra();
        MDIPrinc().MainWindow()->activateWindow();
        QApplication::processEvents();
        Dialogs::ClearShown();
    }
    void TearDown() override {
        FrmUniversal::Segundos_Corte = 3;
        frmTicket().Close();
        frmPasar().Close();
        frmCierre2().Close();
        frmUniversal().Close();
        frmUniversal().Nombre_Form.clear();
        CierraPrincipal();
        TestEnv::TearDown();
    }
    static void Ventas(const QString& sql) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(base.Execute(sql)) << sql.toStdString();
        base.Close();
    }
    void Anual(const QString& sql, const QVariantList& p = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(ano)));
        ASSERT_TRUE(base.Execute(sql, p)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    QString Valor(const QString& sql) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(ano)));
        const QVariant v = base.Scalar(sql);
        base.Close();
        db::Err::Clear();
        return v.toString();
    }
    static QWidget* Focused() { return QApplication::focusWidget(); }
    // A key pressed and released on a control of a modal window.
    static void Tecla(QWidget* w, int key, QChar c = QChar()) {
        const QString text = c.isNull() ? QString() : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &release);
    }
    static void Press(Qt::Key key) { QTest::keyClick(Focused(), key); }

    // A ticket sold at the counter as the cashier does: F8 from the main
    // window, the client when one is given, the article's code and Enter
    // through the line, F6, and in "Finalización de Venta" the cash handed
    // over and F6. The window's total and change are returned.
    QStringList Venta(const QString& cliente, const QString& entregado) {
        QStringList visto;
        MDIPrinc().MainWindow()->activateWindow();
        QApplication::processEvents();
        QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F8);
        FrmUniversal& w = frmUniversal();
        if (!w.IsLoaded() || w.Nombre_Form != "Ticket") return {"no ticket"};
        if (!cliente.isEmpty()) {
            w.Ctl<QComboBox>("cmbClientes")->setFocus();
            QTest::keyClicks(Focused(), cliente);
            Press(Qt::Key_Return);
        }
        w.Ctl<QComboBox>("cmbCodigo")->setFocus();
        QTest::keyClicks(Focused(), "00001");
        for (int i = 0; i < 5; ++i) Press(Qt::Key_Return);
        Dialogs::QueueModal([&](ui::Form& f) {
            f.Ctl<QCheckBox>("chImprimir")->setChecked(false);   // no ticket printer here
            auto* caja = f.Ctl<QLineEdit>("txtEntregado");
            caja->setFocus();
            for (const QChar c : entregado) Tecla(caja, 0, c);
            visto << f.Ctl<QLabel>("lblTotal")->text() << f.Ctl<QLabel>("lblCambio")->text();

            Tecla(caja, Qt::Key_F6);
        });
        Press(Qt::Key_F6);
        return visto;
    }
    // The "Saldos al cierre" row of an account: opening, day, closing.
    static QStringList Saldos(const QString& banco) {
        ui::Grid& g = *frmCierre2().Grid3;
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 1) == banco) return {g.TextMatrix(r, 2), g.TextMatrix(r, 3), g.TextMatrix(r, 5)};
        return {"no row"};
    }
    // The closing of a day typed into its date box, as the user does.
    static void Cierre_Del_Dia(const QDate& dia) {
        QLineEdit* fecha = frmCierre2().txtFecha;
        fecha->setFocus();
        fecha->selectAll();
        QTest::keyClicks(fecha, dia.toString("dd/MM/yyyy"));
        QTest::keyClick(fecha, Qt::Key_Return);
    }
    const int ano = QDate::currentDate().year();
    const QDate hoy = QDate::currentDate();
};

TEST_F(CounterCash, ADayOfTicketsCountsOnceInTheClosingTheNextOpeningAndTheOpeningBalance) {
    const QDate manana = hoy.addDays(1);
    if (manana.year() != ano) GTEST_SKIP() << "the last day of a year";

    // A cash sale with no method chosen, and one to a client who pays by card.
    EXPECT_EQ(Venta("", "30"), QStringList({"22.26", "7.74"}));
    EXPECT_EQ(Venta("Talleres Ruiz", "22,26"), QStringList({"22.26", "0.00"}));
    ASSERT_EQ(Valor("SELECT COUNT(*) FROM GralTicket"), "2") << Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(Valor("SELECT Pago FROM GralTicket WHERE Numero = 1"), "1Efectivo");
    EXPECT_EQ(Valor("SELECT Pago FROM GralTicket WHERE Numero = 2"), "1Tarjeta");
    // An invoice collected in cash and 12.40 taken out of the box.
    Anual("INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Pago) "
          "VALUES (1, '', ?, 'Luis', 150, 150, '1Efectivo')",
          {hoy});
    Anual("INSERT INTO Movimientos (ID, Numero, Fecha, Concepto, Cantidad, Entrada, Banco) "
          "VALUES (1, 1, ?, 'Gasoil', 12.4, 1, 'Caja')",
          {hoy.toString("yyyyMMdd")});

    frmCierre2().Entrar();
    ui::Grid& cobros = *frmCierre2().Grid1;
    QStringList listados;
    for (int r = 1; r < cobros.Rows(); ++r)
        listados << cobros.TextMatrix(r, 1) + "|" + cobros.TextMatrix(r, 3) + "|" + cobros.TextMatrix(r, 4);
    EXPECT_EQ(listados, QStringList({"Factura nº: 1|Efectivo|150.00", "Ticket nº: 1|Efectivo|22.26",
                                     "Ticket nº: 2|Tarjeta|22.26"}));
    EXPECT_EQ(Saldos("Caja"), QStringList({"0.00", "159.86", "159.86"})) << "what the drawer holds";
    EXPECT_EQ(Saldos("Banco Norte"), QStringList({"0.00", "22.26", "22.26"}));

    // The next day opens with it, and the opening-balance service (tickets
    // and movements) counts the ticket too.
    Cierre_Del_Dia(manana);
    EXPECT_EQ(Saldos("Caja"), QStringList({"159.86", "0.00", "159.86"}));
    EXPECT_EQ(Saldos("Banco Norte"), QStringList({"22.26", "0.00", "22.26"}));
    const QString m8 = manana.toString("yyyyMMdd");
    EXPECT_NEAR(frmFPago().Devuelve_Saldo_Inicio(m8, "Caja"), 22.26 - 12.40, 0.005);
    EXPECT_NEAR(frmFPago().Devuelve_Saldo_Inicio(m8, "Banco Norte"), 22.26, 0.005);
    EXPECT_EQ(Valor(QString("SELECT COUNT(*) FROM Saldo WHERE Fecha = '%1'").arg(m8)), "2") << "the checkpoints kept";
}

// A paid ticket passed on to an invoice counts through the invoice alone,
// whether it was sold today or on an earlier day already closed.
TEST_F(CounterCash, ATicketPassedOnToAnInvoiceStillCountsOnce) {
    const QDate ayer = hoy.addDays(-1);
    if (ayer.year() != ano) GTEST_SKIP() << "the first day of a year";
    EXPECT_EQ(Venta("", "30"), QStringList({"22.26", "7.74"}));
    Anual("INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Pago) "
          "VALUES (7, '', ?, 'Luis', 10, 10, '1Efectivo')",
          {ayer});
    Anual("INSERT INTO DetTicket (Numero, Serie, iOrden, CBarras, Concepto, Cantidad, PVPMon1, TotalMon1, Dto, Tasa) "
          "VALUES (7, '', 0, '00001', 'Escobillas', '1', 10, 10, '0', 0)");
    frmCierre2().Entrar();
    ASSERT_EQ(Saldos("Caja"), QStringList({"10.00", "22.26", "32.26"}));

    struct Caso { long numero; const char* porFactura; };
    const Caso casos[] = {{1, "22.26"}, {7, "10.00"}};
    long factura = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        frmUniversal().Abre_Documento("Ticket", 1, "Ticket", ano, "", c.numero);
        ASSERT_EQ(frmUniversal().ID_Actual, c.numero);
        Dialogs::QueueModal([](ui::Form& f) {
            f.Ctl<QComboBox>("cmbPasar")->setCurrentText("Factura");
            static_cast<FrmPasar&>(f).Acepta_Paso();
        });
        QTest::mouseClick(frmUniversal().Ctl<QPushButton>("command2"), Qt::LeftButton);
        ++factura;
        EXPECT_EQ(Valor(QString("SELECT Envio FROM GralTicket WHERE Numero = %1").arg(c.numero)),
                  "Fact" + QString::number(factura));
        EXPECT_EQ(Valor(QString("SELECT Pago FROM GralFact WHERE Numero = %1").arg(factura)), "1Efectivo");
        EXPECT_EQ(QString::number(Valor(QString("SELECT TotalMon1 FROM GralFact WHERE Numero = %1").arg(factura)).toDouble(), 'f', 2),
                  c.porFactura);
        frmCierre2().Cierre();
        EXPECT_EQ(Saldos("Caja").value(2), "32.26") << "counted once";
    }
    // Yesterday's ticket now counts today, through its invoice.
    EXPECT_EQ(Saldos("Caja"), QStringList({"0.00", "32.26", "32.26"}));
}

}  // namespace
