// The counter's cash in the day's cash: a ticket finished in "Finalización
// de Venta" is stored paid with its payment method (cash when it has none),
// and the closing of its day, the next day's opening and the opening-balance
// service count it once, also once it has been passed on to an invoice: a
// paid ticket or delivery note keeps its cash on its own day, and the
// invoice made from it counts none.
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
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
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

#include <functional>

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
    void Anual(const QString& sql, const QVariantList& p = {}) { Anual(ano, sql, p); }
    // In the file of another year, made when missing.
    static void Anual(int year, const QString& sql, const QVariantList& p = {}) {
        if (!files::Exists(Basico::Ruta_Fichero(yearly::FileName(year)))) Basico::Crea_Base_Ano(year);
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year)));
        ASSERT_TRUE(base.Execute(sql, p)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    QString Valor(const QString& sql) { return Valor(ano, sql); }
    static QString Valor(int year, const QString& sql) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year)));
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
    // A stored sale of a past day: its header and one line of the article.
    static void Venta_Guardada(int year, const QString& tipo, int n, const QDate& dia, double total,
                               const QString& pago) {
        Anual(year, QString("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Pago) "
                            "VALUES (?, '', ?, 'Talleres Ruiz', ?, ?, ?)").arg(tipo),
              {n, dia, total, total, pago});
        Anual(year, QString("INSERT INTO Det%1 (Numero, Serie, iOrden, CBarras, Concepto, Cantidad, PVPMon1, TotalMon1, "
                            "Dto, Tasa) VALUES (?, '', 0, '00001', 'Escobillas', '1', ?, ?, '0', 21)").arg(tipo),
              {n, total, total});
    }
    // "Pasar a" -> "Factura" and F6 on the stored document shown.
    static void Pasa_A_Factura(const QString& tipo, long n, int year) {
        frmUniversal().Abre_Documento(tipo, 1, FrmUniversal::Titulo_Documento(tipo), year, "", n);
        ASSERT_EQ(frmUniversal().ID_Actual, n);
        Dialogs::QueueModal([](ui::Form& f) {
            auto* combo = f.Ctl<QComboBox>("cmbPasar");
            combo->setCurrentText("Factura");
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_F6);
        });
        QTest::mouseClick(frmUniversal().Ctl<QPushButton>("command2"), Qt::LeftButton);
    }
    // The delete button of the stored document, answered Yes to each question.
    static void Borra(const QString& tipo, long n, int year, int preguntas) {
        frmUniversal().Abre_Documento(tipo, 1, FrmUniversal::Titulo_Documento(tipo), year, "", n);
        ASSERT_EQ(frmUniversal().ID_Actual, n);
        Dialogs::ClearShown();
        for (int i = 0; i < preguntas; ++i) Dialogs::QueueAnswer(ui::vbYes);
        QTest::mouseClick(frmUniversal().Ctl<QPushButton>("butEliminar"), Qt::LeftButton);
        EXPECT_EQ(frmUniversal().ID_Actual, -1) << Dialogs::LastPrompt().toStdString();
    }
    // A day's closing as shown: its collections (concept, method, amount),
    // their total and the cash account's row.
    static QStringList Cierre_Visto(const QDate& dia) {
        frmCierre2().Close();
        frmCierre2().Entrar();
        Cierre_Del_Dia(dia);
        QStringList out;
        ui::Grid& g = *frmCierre2().Grid1;
        for (int r = 1; r < g.Rows(); ++r) out << g.TextMatrix(r, 1) + "|" + g.TextMatrix(r, 3) + "|" + g.TextMatrix(r, 4);
        out << "Total " + frmCierre2().lblTotFact->text() << "Caja " + Saldos("Caja").join(" ");
        return out;
    }
    static double Stock() {
        db::Database v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        const double e = v.Scalar("SELECT Existencias FROM Arts WHERE CBarras = '00001'").toDouble();
        v.Close();
        return e;
    }
    const int ano = QDate::currentDate().year();
    const QDate hoy = QDate::currentDate();
};

TEST_F(CounterCash, ADayOfTicketsCountsOnceInTheClosingTheNextOpeningAndTheOpeningBalance) {
    const QDate manana = hoy.addDays(1);
    // On the last day of a year the next day's file is there already.
    if (manana.year() != ano) Basico::Crea_Base_Ano(manana.year());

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

    // The next day opens with it, and the opening-balance service counts
    // what the closing counted.
    Cierre_Del_Dia(manana);
    EXPECT_EQ(Saldos("Caja"), QStringList({"159.86", "0.00", "159.86"}));
    EXPECT_EQ(Saldos("Banco Norte"), QStringList({"22.26", "0.00", "22.26"}));
    const QString m8 = manana.toString("yyyyMMdd");
    EXPECT_NEAR(frmFPago().Devuelve_Saldo_Inicio(m8, "Caja"), 159.86, 0.005);
    EXPECT_NEAR(frmFPago().Devuelve_Saldo_Inicio(m8, "Banco Norte"), 22.26, 0.005);
    EXPECT_EQ(Valor(manana.year(), QString("SELECT COUNT(*) FROM Saldo WHERE Fecha = '%1'").arg(m8)), "2")
        << "the checkpoints kept";
}

// A paid ticket passed on to an invoice counts once, on the day it was sold,
// whether it was sold today or on an earlier day already closed (in the
// year before on 1 January).
TEST_F(CounterCash, ATicketPassedOnToAnInvoiceStillCountsOnce) {
    const QDate ayer = hoy.addDays(-1);
    EXPECT_EQ(Venta("", "30"), QStringList({"22.26", "7.74"}));
    Anual(ayer.year(), "INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Pago) "
                       "VALUES (7, '', ?, 'Luis', 10, 10, '1Efectivo')",
          {ayer});
    Anual(ayer.year(), "INSERT INTO DetTicket (Numero, Serie, iOrden, CBarras, Concepto, Cantidad, PVPMon1, TotalMon1, "
                       "Dto, Tasa) VALUES (7, '', 0, '00001', 'Escobillas', '1', 10, 10, '0', 0)");
    frmCierre2().Entrar();
    ASSERT_EQ(Saldos("Caja"), QStringList({"10.00", "22.26", "32.26"}));

    struct Caso { long numero; int year; const char* porFactura; };
    const Caso casos[] = {{1, ano, "22.26"}, {7, ayer.year(), "10.00"}};
    long factura = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        frmUniversal().Abre_Documento("Ticket", 1, "Ticket", c.year, "", c.numero);
        ASSERT_EQ(frmUniversal().ID_Actual, c.numero);
        Dialogs::QueueModal([](ui::Form& f) {
            f.Ctl<QComboBox>("cmbPasar")->setCurrentText("Factura");
            static_cast<FrmPasar&>(f).Acepta_Paso();
        });
        QTest::mouseClick(frmUniversal().Ctl<QPushButton>("command2"), Qt::LeftButton);
        ++factura;
        EXPECT_EQ(Valor(c.year, QString("SELECT Envio FROM GralTicket WHERE Numero = %1").arg(c.numero)),
                  "Fact" + QString::number(factura));
        EXPECT_EQ(Valor(QString("SELECT Pago FROM GralFact WHERE Numero = %1").arg(factura)), "1Efectivo");
        EXPECT_EQ(QString::number(Valor(QString("SELECT TotalMon1 FROM GralFact WHERE Numero = %1").arg(factura)).toDouble(), 'f', 2),
                  c.porFactura);
        frmCierre2().Cierre();
        EXPECT_EQ(Saldos("Caja").value(2), "32.26") << "counted once";
    }
    // Yesterday's ticket still counts yesterday; today's invoices count nothing.
    EXPECT_EQ(Saldos("Caja"), QStringList({"10.00", "22.26", "32.26"}));
}

// Cash counts on the day it was taken. A day of sales at the counter (cash
// and card tickets, a delivery note paid in cash, an unpaid one, an invoice
// and 12.40 taken out of the box) is closed and printed; the next day (today)
// the tickets and notes are passed on to invoices, and both days' closings,
// printed again, show what they showed before: the sales stay listed and
// counted on their own day, the invoices made from them list and count
// nothing. The opening-balance service agrees with the closings before and after.
TEST_F(CounterCash, ADaysSalesPassedOnTheNextDayKeepTheirCashOnTheirOwnDay) {
    const QDate ayer = hoy.addDays(-1);   // in last year's file on 1 January
    const int ya = ayer.year();
    auto cabecera = [&](const QString& tipo, int n, double total, const QString& pago) {
        Anual(ya, QString("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Pago) "
                          "VALUES (?, '', ?, 'Talleres Ruiz', ?, ?, ?)").arg(tipo),
              {n, ayer, total, total, pago});
        Anual(ya, QString("INSERT INTO Det%1 (Numero, Serie, iOrden, CBarras, Concepto, Cantidad, PVPMon1, TotalMon1, "
                          "Dto, Tasa) VALUES (?, '', 0, '00001', 'Escobillas', '1', ?, ?, '0', 21)").arg(tipo),
              {n, total, total});
    };
    cabecera("Ticket", 1, 22.26, "1Efectivo");
    cabecera("Ticket", 2, 22.26, "1Tarjeta");
    cabecera("Alb", 1, 35, "1Efectivo");
    cabecera("Alb", 2, 40, "0Efectivo");
    cabecera("Fact", 1, 150, "1Efectivo");
    Anual(ya, "INSERT INTO Movimientos (ID, Numero, Fecha, Concepto, Cantidad, Entrada, Banco) "
              "VALUES (1, 1, ?, 'Gasoil', 12.4, 1, 'Caja')",
          {ayer.toString("yyyyMMdd")});
    auto* impresoras = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
    impresoras->addItem("Impresora de pruebas");
    impresoras->setCurrentIndex(impresoras->count() - 1);

    // Each day's closing as the user prints it: the closing opened, its day
    // typed, "Imprimir".
    auto impreso = [&](const QDate& dia) {
        frmCierre2().Close();
        frmCierre2().Entrar();
        Cierre_Del_Dia(dia);
        print::Recorder& rec = print::UseRecorder();
        QTest::mouseClick(frmCierre2().Command26, Qt::LeftButton);
        return rec.Texts();
    };
    const QStringList ayerAntes = impreso(ayer);
    const QStringList hoyAntes = impreso(hoy);
    EXPECT_EQ(frmCierre2().Grid1->Rows(), 1) << "nothing taken today";
    EXPECT_EQ(Saldos("Caja"), QStringList({"194.86", "0.00", "194.86"}));
    Cierre_Del_Dia(ayer);
    ui::Grid& cobros = *frmCierre2().Grid1;
    QStringList listados;
    for (int r = 1; r < cobros.Rows(); ++r) listados << cobros.TextMatrix(r, 1) + "|" + cobros.TextMatrix(r, 4);
    const QStringList delDia{"Factura nº: 1|150.00", "Albarán nº: 1|35.00", "Ticket nº: 1|22.26", "Ticket nº: 2|22.26"};
    EXPECT_EQ(listados, delDia);
    EXPECT_EQ(frmCierre2().lblTotFact->text(), "229.52");
    EXPECT_EQ(Saldos("Caja"), QStringList({"0.00", "194.86", "194.86"})) << "229.52 taken, 22.26 by card, 12.40 out";
    EXPECT_EQ(Saldos("Banco Norte"), QStringList({"0.00", "22.26", "22.26"}));
    EXPECT_TRUE(ayerAntes.contains("Total.....: 229.52")) << ayerAntes.join("|").toStdString();
    const QString h8 = hoy.toString("yyyyMMdd");
    const double inicioCaja = frmFPago().Devuelve_Saldo_Inicio(h8, "Caja");
    EXPECT_NEAR(inicioCaja, 194.86, 0.005) << "as the closing counted yesterday";

    // Today every sale of yesterday is passed on to an invoice, with F6
    // (numbered after yesterday's invoice, or from 1 in a new year's file).
    struct Paso { const char* tipo; long numero; const char* pago; };
    const Paso pasos[] = {{"Ticket", 1, "1Efectivo"}, {"Ticket", 2, "1Tarjeta"}, {"Alb", 1, "1Efectivo"},
                          {"Alb", 2, "0Efectivo"}};
    long factura = ya == ano ? 1 : 0;
    for (const Paso& p : pasos) {
        ++factura;
        SCOPED_TRACE(QString("%1 %2").arg(p.tipo).arg(p.numero).toStdString());
        Pasa_A_Factura(p.tipo, p.numero, ya);
        EXPECT_EQ(Valor(ya, QString("SELECT Envio FROM Gral%1 WHERE Numero = %2").arg(p.tipo).arg(p.numero)),
                  "Fact" + QString::number(factura));
        // A paid sale stays paid and its invoice is stored paid; an unpaid
        // one stays unpaid, and so is its invoice.
        EXPECT_EQ(Valor(ya, QString("SELECT Pago FROM Gral%1 WHERE Numero = %2").arg(p.tipo).arg(p.numero)), p.pago);
        EXPECT_EQ(Valor(QString("SELECT Pago FROM GralFact WHERE Numero = %1").arg(factura)), p.pago);
        EXPECT_EQ(Valor(QString("SELECT Fecha FROM GralFact WHERE Numero = %1").arg(factura)).left(10),
                  hoy.toString("yyyy-MM-dd"));
    }

    // Printed again, both closings show what they showed.
    EXPECT_EQ(impreso(ayer), ayerAntes);
    EXPECT_EQ(impreso(hoy), hoyAntes);
    EXPECT_EQ(frmCierre2().Grid1->Rows(), 1) << "the invoices took no cash";
    EXPECT_EQ(Saldos("Caja"), QStringList({"194.86", "0.00", "194.86"}));
    EXPECT_EQ(Valor(QString("SELECT Saldo FROM Saldo WHERE Fecha = '%1' AND Banco = 'Caja'").arg(h8)).toDouble(), 194.86)
        << "today's checkpoint";
    EXPECT_NEAR(frmFPago().Devuelve_Saldo_Inicio(h8, "Caja"), inicioCaja, 0.005);
    EXPECT_NEAR(frmFPago().Devuelve_Saldo_Inicio(hoy.addDays(1).toString("yyyyMMdd"), "Caja"), inicioCaja, 0.005);
}

// Deleting one of two linked documents never drops a day's cash. A paid
// delivery note (35.00) and a paid ticket (20.00) taken on a past day are
// passed on to invoices today; then the delivery note is deleted (its cash
// becomes its invoice's collection on that day), the ticket's invoice is
// deleted (the ticket gets its link back, and its stock stays taken), the
// ticket is passed on again, and the ticket itself is deleted. After every
// step that day holds 55.00 in cash and today none: in both closings, in
// today's checkpoint and in the opening-balance service.
class LinkedCash : public CounterCash {
protected:
    void Dia_De_Caja(const QDate& ayer);
};

TEST_F(LinkedCash, DeletingEitherOfTwoPassedOnDocumentsLeavesYesterdaysCashWhereItWasTaken) {
    Dia_De_Caja(hoy.addDays(-1));   // in last year's file on 1 January
}

// The invoices of today are in this year's file, the sales and their cash
// in last year's.
TEST_F(LinkedCash, TheSameAcrossTheYearEnd) { Dia_De_Caja(QDate(ano - 1, 12, 30)); }

void LinkedCash::Dia_De_Caja(const QDate& ayer) {
    const int ya = ayer.year();
    Venta_Guardada(ya, "Alb", 1, ayer, 35, "1Efectivo");
    Venta_Guardada(ya, "Ticket", 1, ayer, 20, "1Efectivo");
    const QString h8 = hoy.toString("yyyyMMdd");
    const QString hoyVacio = "Total 0.00|Caja 55.00 0.00 55.00";
    struct Paso {
        const char* que;
        std::function<void()> hazlo;
        QStringList ayer;   // yesterday's closing
    };
    const QStringList ambos{"Albarán nº: 1|Efectivo|35.00", "Ticket nº: 1|Efectivo|20.00", "Total 55.00",
                            "Caja 0.00 55.00 55.00"};
    const QStringList sinAlbaran{"Ticket nº: 1|Efectivo|20.00", "Cobro parcial fact.1|Efectivo|35.00", "Total 55.00",
                                 "Caja 0.00 55.00 55.00"};
    QString deNuevo;   // the invoice the ticket is passed on to again
    const QList<Paso> pasos = {
        {"as taken", [] {}, ambos},
        {"both passed on to invoices 1 and 2",
         [&] {
             Pasa_A_Factura("Alb", 1, ya);
             Pasa_A_Factura("Ticket", 1, ya);
             EXPECT_EQ(Valor(ya, "SELECT Envio FROM GralTicket WHERE Numero = 1"), "Fact2");
         },
         ambos},
        {"the delivery note deleted, its invoice stays paid", [&] { Borra("Alb", 1, ya, 2); }, sinAlbaran},
        {"the ticket's invoice deleted: the ticket's link comes back",
         [&] {
             const double stock = Stock();
             Borra("Fact", 2, ano, 1);
             EXPECT_EQ(Valor(ya, "SELECT Nz(Envio, '') || '/' || Nz(FCobro, '') FROM GralTicket WHERE Numero = 1"), "/");
             EXPECT_EQ(Stock(), stock) << "the ticket took the stock, the invoice gives none back";
         },
         sinAlbaran},
        {"the ticket passed on again",
         [&] {
             Pasa_A_Factura("Ticket", 1, ya);
             deNuevo = Valor(ya, "SELECT Envio FROM GralTicket WHERE Numero = 1");
             EXPECT_TRUE(deNuevo.startsWith("Fact")) << deNuevo.toStdString();
             EXPECT_EQ(Valor(QString("SELECT Pago || FCobro FROM GralFact WHERE Numero = %1").arg(deNuevo.mid(4))),
                       "1Efectivo" + ayer.toString("yyyyMMdd"));
         },
         sinAlbaran},
        {"the ticket deleted", [&] { Borra("Ticket", 1, ya, 2); },
         {"Cobro parcial fact.1|Efectivo|35.00", "Cobro parcial fact.<de nuevo>|Efectivo|20.00", "Total 55.00",
          "Caja 0.00 55.00 55.00"}},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.que);
        p.hazlo();
        EXPECT_EQ(Cierre_Visto(ayer), QStringList(p.ayer).replaceInStrings("<de nuevo>", deNuevo.mid(4)));
        EXPECT_EQ(Cierre_Visto(hoy).join("|"), hoyVacio) << "the invoices took no cash";
        EXPECT_EQ(Valor(QString("SELECT Saldo FROM Saldo WHERE Fecha = '%1' AND Banco = 'Caja'").arg(h8)).toDouble(), 55)
            << "today's checkpoint";
        EXPECT_NEAR(frmFPago().Devuelve_Saldo_Inicio(h8, "Caja"), 55, 0.005);
        EXPECT_NEAR(frmFPago().Devuelve_Saldo_Inicio(hoy.addDays(1).toString("yyyyMMdd"), "Caja"), 55, 0.005);
    }
    // The invoices stay paid, the cash day on them.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM GralFact WHERE Pago = '1Efectivo' AND FCobro = '" +
                    ayer.toString("yyyyMMdd") + "'"),
              "2");
}

// A ticket passed on by an earlier version (no cash day stored) left its
// cash to its invoice: the closing lists what it counts, the invoice, not
// both; once the invoice is deleted the ticket lists and counts again.
TEST_F(CounterCash, APassStoredWithoutItsCashDayIsListedAsItIsCounted) {
    const QDate ayer = hoy.addDays(-1);
    const int ya = ayer.year();
    Venta_Guardada(ya, "Ticket", 2, ayer, 10, "1Efectivo");
    Venta_Guardada(ya, "Fact", 9, ayer, 10, "1Efectivo");
    Anual(ya, "UPDATE GralTicket SET Envio = 'Fact9' WHERE Numero = 2");
    const QString a8 = ayer.toString("yyyyMMdd"), h8 = hoy.toString("yyyyMMdd");
    EXPECT_EQ(Cierre_Visto(ayer), QStringList({"Factura nº: 9|Efectivo|10.00", "Total 10.00", "Caja 0.00 10.00 10.00"}));
    EXPECT_NEAR(frmFPago().Devuelve_Saldo_Inicio(h8, "Caja"), 10, 0.005);

    Borra("Fact", 9, ya, 1);
    EXPECT_EQ(Valor(ya, "SELECT Envio FROM GralTicket WHERE Numero = 2"), "");
    EXPECT_EQ(Cierre_Visto(ayer), QStringList({"Ticket nº: 2|Efectivo|10.00", "Total 10.00", "Caja 0.00 10.00 10.00"}));
    EXPECT_NEAR(frmFPago().Devuelve_Saldo_Inicio(h8, "Caja"), 10, 0.005);
    EXPECT_NEAR(frmFPago().Devuelve_Saldo_Inicio(a8, "Caja"), 0, 0.005);
}

// 100.00 in cash and the rest by card on an invoice of 171.00, the same day:
// the clerk opens "Cobros y Vencimientos" from the invoice, types the cash,
// then the card's account and the rest, without any question, and saves.
// The closing lists both collections, the cash in the box and 71.00 in the
// bank, and the next day opens with them.
TEST_F(CounterCash, CashAndCardOnOneInvoiceCountInTheirOwnAccounts) {
    Venta_Guardada(ano, "Fact", 5, hoy, 171, "0Efectivo");
    Anual("UPDATE DetFact SET PVPMon1 = 141.32, TotalMon1 = 141.32");   // 171.00 with its tax
    frmUniversal().Abre_Documento("Fact", 1, FrmUniversal::Titulo_Documento("Fact"), ano, "", 5);
    ASSERT_EQ(frmUniversal().ID_Actual, 5);
    ASSERT_EQ(frmUniversal().Ctl<QLineEdit>("txtTotal")->text(), "171.00");
    bool abierta = false;
    Dialogs::ClearShown();
    Dialogs::QueueModal([&](ui::Form& f) {
        abierta = true;
        auto* importe = f.Ctl<QLineEdit>("txtImpCobro");
        auto* cuenta = f.Ctl<QComboBox>("cmbBanco");
        EXPECT_EQ(f.Ctl<QLineEdit>("txtFCobro")->text(), hoy.toString("dd/MM/yyyy"));
        EXPECT_EQ(cuenta->currentText(), "Caja");
        importe->setFocus();
        QTest::keyClicks(importe, "100");
        QTest::keyClick(importe, Qt::Key_Return);
        cuenta->lineEdit()->setFocus();
        cuenta->lineEdit()->selectAll();
        QTest::keyClicks(cuenta->lineEdit(), "Banco Norte");
        importe->setFocus();
        QTest::keyClicks(importe, "71");
        QTest::keyClick(importe, Qt::Key_Return);
        EXPECT_EQ(f.Ctl<ui::Grid>("Grid2")->Rows(), 2) << "added beside the cash";
        EXPECT_EQ(f.Ctl<QLabel>("lblPendiente")->text(), "0.00");
        QTest::keyClick(importe, Qt::Key_F6);
    });
    QTest::mouseClick(frmUniversal().Ctl<QPushButton>("Command11"), Qt::LeftButton);
    ASSERT_TRUE(abierta);
    EXPECT_EQ(Dialogs::LastPrompt(), "") << "no question to replace";
    frmUniversal().boImpreso = true;   // no offer to print first
    frmUniversal().Ctl<QLineEdit>("txtTotal")->setFocus();
    Press(Qt::Key_F6);
    ASSERT_EQ(Valor("SELECT COUNT(*) FROM Cobros WHERE ID = 5 AND Nombre_Form = 'Fact'"), "2")
        << Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(Valor("SELECT Pago FROM GralFact WHERE Numero = 5"), "1Efectivo") << "collected whole";

    EXPECT_EQ(Cierre_Visto(hoy), QStringList({"Cobro parcial fact.5|Efectivo|100.00", "Cobro parcial fact.5|Tarjeta|71.00",
                                              "Total 171.00", "Caja 0.00 100.00 100.00"}));
    EXPECT_EQ(Saldos("Banco Norte"), QStringList({"0.00", "71.00", "71.00"}));
    const QString m8 = hoy.addDays(1).toString("yyyyMMdd");
    if (hoy.addDays(1).year() != ano) Basico::Crea_Base_Ano(ano + 1);
    EXPECT_NEAR(frmFPago().Devuelve_Saldo_Inicio(m8, "Caja"), 100, 0.005);
    EXPECT_NEAR(frmFPago().Devuelve_Saldo_Inicio(m8, "Banco Norte"), 71, 0.005);
}

}  // namespace
