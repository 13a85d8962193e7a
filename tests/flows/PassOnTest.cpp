// "Pasar a": the targets of each kind, a stored delivery note passed on to an
// invoice (new number, no stock moved, the source marked and its schedule
// moved, all with the invoice's save), a source changed on screen or never
// saved stored first as itself (a failed save passes nothing), an invoice
// made out to the party to
// invoice, a ticket's prices made net by each line's own rate, a quote's
// stock taken out, a refused save leaving the source as it was, a source
// passed on or deleted meanwhile from another workstation refusing the pass,
// and a receipt filled from an order.
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "common/Basico_Vencimientos.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "data/YearlyFiles.h"
#include "platform/files/TextFile.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal.h"
#include "flows/frmPasar.h"
#include "money/frmRec.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"
#include "shell/MDIPrinc.h"
#include "support/BoxKeys.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

using ui::Dialogs;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '"' << l.join("|").toStdString() << '"'; }

class PassOn : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        MDIPrinc().Actualiza_Mod();
        ASSERT_TRUE(monedas::Graba("Euro", "2", "2", "€"));
        MDIPrinc().Widget();
        Basico::Moneda_Activa = "1";
        Basico::Perfil_Actual.clear();
        Basico::Vacia_Lineas_Obra();
        year_ = QDate::currentDate().year();
        Basico::Crea_Base_Ano(year_);
        Ventas("DELETE FROM Series");
        Ventas("INSERT INTO Series (Serie, Defecto) VALUES ('', 1)");
        Ventas("INSERT INTO Arts (CBarras, Concepto, Existencias) VALUES ('F1', 'Filtro', 10)");
        Ventas("INSERT INTO Arts (CInt, CBarras, Concepto, PVPMon1, ImpVenta, Existencias) VALUES "
               "(2, 'AC1', 'Aceite 5W30', 35, '21', 63), (3, 'PS1', 'Pastillas de freno', 27, '21', 10)");
    }
    void TearDown() override {
        frmPasar().Close();
        frmRec().Close();
        frmUniversal().Close();
        frmUniversal().Nombre_Form.clear();
        Basico::Perfil_Actual.clear();
        if (MDIPrinc().IsLoaded() && MDIPrinc().MainWindow()->isVisible()) CierraPrincipal();
        TestEnv::TearDown();
    }
    // The main window on screen, as the clerk works in the editor.
    static void Pantalla() {
        MDIPrinc().Muestra();
        MDIPrinc().MainWindow()->activateWindow();
        QApplication::processEvents();
    }
    static QWidget* Focused() { return QApplication::focusWidget(); }
    // A line typed into the editor's entry row: the code, Enter, the units,
    // and Enter through price, discount and total.
    static void Teclea_Linea(const QString& codigo, const QString& uds) {
        Pantalla();
        frmUniversal().Ctl<QComboBox>("cmbCodigo")->setFocus();
        QTest::keyClicks(Focused(), codigo);
        QTest::keyClick(Focused(), Qt::Key_Return);
        QTest::keyClicks(Focused(), uds);
        for (int i = 0; i < 4; ++i) QTest::keyClick(Focused(), Qt::Key_Return);
    }
    // The pass window opened by its button, the target chosen and F6 pressed.
    static void Pasa_Con_Teclas(const QString& destino) {
        Dialogs::QueueModal([destino](ui::Form& f) {
            auto* combo = f.Ctl<QComboBox>("cmbPasar");
            combo->setCurrentText(destino);
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_F6);
        });
        QTest::mouseClick(frmUniversal().Ctl<QPushButton>("command2"), Qt::LeftButton);
    }
    double Existencias(const QString& codigo) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        const double v = base.Scalar("SELECT Existencias FROM Arts WHERE CBarras = ?", {codigo}).toDouble();
        base.Close();
        return v;
    }
    // The lines of a stored document: "concept x units = total".
    QStringList Lineas(const QString& tipo, long numero) {
        QStringList l;
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year_)));
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT Concepto, Cantidad, TotalMon1 FROM Det%1 WHERE Numero = ? ORDER BY iOrden").arg(tipo),
            {qint64(numero)});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            l << rs.FieldText(0) + " x " + rs.FieldText(1) + " = " + rs.FieldText(2);
        rs.Close();
        base.Close();
        return l;
    }
    QString Total(const QString& tipo, long numero) {
        return QString::number(
            Ano(QStringLiteral("SELECT TotalMon1 FROM Gral%1 WHERE Numero = %2").arg(tipo).arg(numero)).toDouble(), 'f', 2);
    }
    void Exec(const QString& file, const QString& sql, const QVariantList& p = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(file));
        ASSERT_TRUE(base.Execute(sql, p)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    QVariant Ano(const QString& sql) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year_)));
        const QVariant v = base.Scalar(sql);
        base.Close();
        db::Err::Clear();
        return v;
    }
    void Ventas(const QString& sql) { Exec("Ventas.mdb", sql); }
    double Stock() {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        const double v = base.Scalar("SELECT Existencias FROM Arts WHERE CBarras = 'F1'").toDouble();
        base.Close();
        return v;
    }
    // A stored document with one line of F1 (2 units at 10, rate 21), shown in the editor.
    void Abre(const char* tipo, long n, int corrector, const char* cliente = "Ana", const char* facturarA = nullptr,
              const char* tasa = "21", double precio = 10) {
        const QString f = yearly::FileName(year_);
        Exec(f, QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, FacturarA, TotalMon1, Pago, DNI) "
                               "VALUES (?, '', ?, ?, ?, 24.2, '0Efectivo', '123X')").arg(tipo),
             {qint64(n), QDate::currentDate(), cliente, facturarA ? QVariant(facturarA) : QVariant()});
        Exec(f, QStringLiteral("INSERT INTO Det%1 (Numero, Serie, iOrden, CBarras, Concepto, Cantidad, PVPMon1, TotalMon1, "
                               "Dto, Tasa) VALUES (?, '', 0, 'F1', 'Filtro', '2', ?, ?, '0', ?)").arg(tipo),
             {qint64(n), precio, 2 * precio, QString(tasa).isEmpty() ? QVariant() : QVariant(QString(tasa).toDouble())});
        Exec(f, "INSERT INTO Vencimientos (ID, Corrector, Fecha, Importe, Nombre_Form, Serie) VALUES (?, 1, '20300101', 24.2, ?, '')",
             {qint64(n), tipo});
        frmUniversal().Abre_Documento(tipo, corrector, "Doc", year_, "", n);
    }
    // `mientras` runs once the pass window is open, before its OK.
    void Pasa(const QString& destino, std::function<void()> mientras = {}) {
        QPushButton* b = frmUniversal().Ctl<QPushButton>("command2");
        ASSERT_TRUE(b->isEnabled());
        Dialogs::QueueModal([destino, mientras](ui::Form& f) {
            if (mientras) mientras();
            f.Ctl<QComboBox>("cmbPasar")->setCurrentText(destino);
            static_cast<FrmPasar&>(f).Acepta_Paso();
        });
        QTest::mouseClick(b, Qt::LeftButton);
    }
    int year_ = 0;
};

TEST_F(PassOn, EachKindOffersItsTargets) {
    struct Case { const char* tipo; QStringList lista; const char* pre; };
    const Case cases[] = {
        {"Reps", {"Presupuesto", "Albarán", "Factura", "Recibo"}, "Factura"},
        {"Pres", {"Albarán", "Parte de Reparación", "Factura", "Recibo"}, "Factura"},
        {"Ticket", {"Factura"}, "Factura"},
        {"Fact", {"Recibo"}, "Recibo"},
        {"Peds", {"Albarán de Compra", "Factura de Compra"}, "Factura de Compra"},
        {"Compras", {}, ""},
    };
    for (const Case& c : cases) {
        QString pre;
        EXPECT_EQ(FrmPasar::Destinos(c.tipo, pre), c.lista) << c.tipo;
        EXPECT_EQ(pre, QString::fromUtf8(c.pre)) << c.tipo;
    }
}

TEST_F(PassOn, ADeliveryNoteBecomesAnInvoiceAndTheSourceIsMarkedWithIt) {
    Abre("Alb", 7, 1);
    EXPECT_EQ(Stock(), 10);   // as stored: the note's stock moved when it was saved
    Dialogs::ClearShown();
    Pasa("Factura");
    EXPECT_TRUE(Dialogs::LastPrompt().startsWith("Los datos ya han sido pasados.")) << Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(Ano("SELECT Cliente FROM GralFact WHERE Numero = 1").toString(), "Ana");
    EXPECT_EQ(Ano("SELECT Concepto FROM DetFact WHERE Numero = 1").toString(), "Filtro");
    EXPECT_EQ(Ano("SELECT Envio FROM GralAlb WHERE Numero = 7").toString(), "Fact1");
    // Unpaid, it stays unpaid: what it owes goes with the invoice.
    EXPECT_EQ(Ano("SELECT Pago FROM GralAlb WHERE Numero = 7").toString(), "0Efectivo");
    EXPECT_EQ(Ano("SELECT COUNT(*) FROM Vencimientos WHERE Nombre_Form = 'Alb'").toInt(), 0);
    EXPECT_EQ(Ano("SELECT COUNT(*) FROM Vencimientos WHERE Nombre_Form = 'Fact' AND ID = 1").toInt(), 1);
    EXPECT_EQ(Stock(), 10);
    EXPECT_EQ(frmUniversal().Nombre_Form, "Fact");
    EXPECT_EQ(frmUniversal().ID_Actual, 1);
}

// The order is passed on as stored: lines added on screen are saved into the
// order first, taking their stock as an order does, and the invoice made
// from it, which moves no stock, holds what the order holds.
TEST_F(PassOn, AChangedOrderIsSavedAsAnOrderBeforeItIsPassedOn) {
    Pantalla();
    Abre("Reps", 12, 1);
    ASSERT_EQ(Total("Reps", 12), "24.20");
    Teclea_Linea("AC1", "4");
    Teclea_Linea("PS1", "1");
    ASSERT_EQ(frmUniversal().Grid()->Rows(), 4) << "three lines and the entry row";
    const QString enPantalla = frmUniversal().Ctl<QLineEdit>("txtTotal")->text();
    ASSERT_NE(enPantalla, "24.20");
    Dialogs::ClearShown();
    Pasa_Con_Teclas("Factura");
    EXPECT_TRUE(Dialogs::LastPrompt().startsWith("Los datos ya han sido pasados.")) << Dialogs::LastPrompt().toStdString();

    const QStringList lineas{"Filtro x 2 = 20.00", "Aceite 5W30 x 4 = 140.00", "Pastillas de freno x 1 = 27.00"};
    EXPECT_EQ(Lineas("Reps", 12), lineas);
    EXPECT_EQ(Lineas("Fact", 1), lineas);
    EXPECT_EQ(Total("Reps", 12), enPantalla);
    EXPECT_EQ(Total("Fact", 1), enPantalla);
    EXPECT_EQ(Ano("SELECT Envio FROM GralReps WHERE Numero = 12").toString(), "Fact1");
    // The order took the stock of the lines added; the invoice took none.
    EXPECT_EQ(Existencias("AC1"), 59);
    EXPECT_EQ(Existencias("PS1"), 9);
    EXPECT_EQ(Existencias("F1"), 10);
    EXPECT_EQ(frmUniversal().Nombre_Form, "Fact");
    EXPECT_EQ(frmUniversal().ID_Actual, 1);
    EXPECT_EQ(frmUniversal().Grid()->Rows(), 4);
}

// A new order is saved as order 1 (no question about passing it unsaved),
// then passed on and marked; a save that fails says why and passes nothing.
TEST_F(PassOn, ANewOrderIsSavedFirstAndAFailedSavePassesNothing) {
    Pantalla();
    ASSERT_TRUE(frmUniversal().Abre_Tipo("Reps"));
    frmUniversal().cmbClientes()->setEditText("Ana");
    Teclea_Linea("AC1", "2");
    Dialogs::ClearShown();
    Pasa_Con_Teclas("Factura");
    for (const ui::ShownMessage& m : Dialogs::Shown())
        EXPECT_FALSE(m.prompt.contains("sin haberlo guardado")) << m.prompt.toStdString();
    EXPECT_EQ(Lineas("Reps", 1), QStringList({"Aceite 5W30 x 2 = 70.00"}));
    EXPECT_EQ(Lineas("Fact", 1), QStringList({"Aceite 5W30 x 2 = 70.00"}));
    EXPECT_EQ(Ano("SELECT Envio FROM GralReps WHERE Numero = 1").toString(), "Fact1");
    EXPECT_EQ(Existencias("AC1"), 61);
    EXPECT_EQ(frmUniversal().Nombre_Form, "Fact");

    // A stored order changed on screen to a date of another year cannot be
    // saved: the pass stores nothing and the order stays on screen as typed.
    Abre("Reps", 12, 1);
    const QStringList guardadas = Lineas("Reps", 12);
    Teclea_Linea("PS1", "1");
    ASSERT_EQ(frmUniversal().Grid()->Rows(), 3);
    QLineEdit* fecha = frmUniversal().Ctl<QLineEdit>("txtFecha");
    fecha->setText(QDate(year_ - 1, 6, 1).toString("dd/MM/yyyy"));
    Dialogs::ClearShown();
    Pasa_Con_Teclas("Factura");
    EXPECT_TRUE(Dialogs::LastPrompt().startsWith("Un documento ya grabado no puede pasar a otro año"))
        << Dialogs::LastPrompt().toStdString();
    EXPECT_FALSE(frmPasar().IsLoaded());
    EXPECT_EQ(Lineas("Reps", 12), guardadas);
    EXPECT_TRUE(Ano("SELECT Envio FROM GralReps WHERE Numero = 12").toString().isEmpty());
    EXPECT_EQ(Ano("SELECT COUNT(*) FROM GralFact").toInt(), 1) << "no second invoice";
    EXPECT_EQ(Existencias("PS1"), 10);
    EXPECT_EQ(frmUniversal().Nombre_Form, "Reps");
    EXPECT_EQ(frmUniversal().ID_Actual, 12);
    EXPECT_EQ(frmUniversal().Grid()->Rows(), 3);
}

TEST_F(PassOn, TheInvoiceGoesToThePartyToInvoiceWithTheClientsCaption) {
    Abre("Alb", 3, 1, "Carlos", "Seguros Sol");
    Pasa("Factura");
    EXPECT_EQ(Ano("SELECT Cliente FROM GralFact WHERE Numero = 1").toString(), "Seguros Sol");
    EXPECT_EQ(Ano("SELECT Concepto FROM DetFact WHERE Numero = 1 AND iOrden = 0").toString(), "Cliente: Carlos - NIF: 123X");
    EXPECT_EQ(Ano("SELECT Concepto FROM DetFact WHERE Numero = 1 AND iOrden = 1").toString(), "Filtro");
}

TEST_F(PassOn, ATicketsPricesBecomeNetByEachLinesRateAndAQuoteTakesItsStock) {
    Abre("Ticket", 2, 1, "Ana", nullptr, "10", 110);
    ASSERT_EQ(frmUniversal().Ctl<QLabel>("Label28")->text(), "Ticket");
    Pasa("Factura");
    // The banner names the kind on screen: the invoice it now is.
    EXPECT_EQ(frmUniversal().Nombre_Form, "Fact");
    EXPECT_EQ(frmUniversal().Ctl<QLabel>("Label28")->text(), "Factura venta");
    EXPECT_DOUBLE_EQ(Ano("SELECT PVPMon1 FROM DetFact WHERE Numero = 1").toDouble(), 100);
    EXPECT_DOUBLE_EQ(Ano("SELECT TotalMon1 FROM DetFact WHERE Numero = 1").toDouble(), 200);

    const double antes = Stock();
    Abre("Pres", 4, 0);
    Pasa("Albarán");
    EXPECT_EQ(Ano("SELECT Envio FROM GralPres WHERE Numero = 4").toString(), "Alb1");
    EXPECT_DOUBLE_EQ(Stock(), antes - 2);
}

TEST_F(PassOn, ARefusedSaveLeavesTheSourceAsItWas) {
    Abre("Alb", 5, 1);
    Basico::Perfil_Actual = "0111111111111111";   // no right to store sales documents
    Dialogs::ClearShown();
    Pasa("Factura");
    EXPECT_EQ(Dialogs::LastPrompt(), "No tiene permiso para grabar documentos de venta.");
    EXPECT_TRUE(Ano("SELECT Envio FROM GralAlb WHERE Numero = 5").toString().isEmpty());
    EXPECT_EQ(Ano("SELECT Pago FROM GralAlb WHERE Numero = 5").toString(), "0Efectivo");
    EXPECT_EQ(Ano("SELECT COUNT(*) FROM Vencimientos WHERE Nombre_Form = 'Alb'").toInt(), 1);
    EXPECT_EQ(Ano("SELECT COUNT(*) FROM GralFact").toInt(), 0);
}

TEST_F(PassOn, ASourcePassedOnOrDeletedFromAnotherWorkstationMeanwhileIsRefusedAndNothingIsStored) {
    struct Case {
        const char* tipo; long numero; int corrector; const char* destino; const char* tabla;
        const char* otroPuesto;   // what another workstation did to the source once the pass window was open
        const char* envio;        // the source's link it left ("" and no row: deleted)
        const char* mensaje;
    };
    const Case cases[] = {
        {"Alb", 7, 1, "Factura", "Fact", "UPDATE GralAlb SET Envio = 'Fact5', Pago = '1Efectivo' WHERE Numero = 7",
         "Fact5", "Albarán nº 7 ya no está pendiente de pasar"},
        {"Pres", 4, 0, "Albarán", "Alb", "UPDATE GralPres SET Envio = 'Reps2' WHERE Numero = 4", "Reps2",
         "Presupuesto nº 4 ya no está pendiente de pasar"},
        {"Reps", 9, 1, "Presupuesto", "Pres", "DELETE FROM GralReps WHERE Numero = 9", "",
         "Parte de Reparación nº 9 ya no está pendiente de pasar"},
    };
    const QString f = yearly::FileName(year_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipo);
        Abre(c.tipo, c.numero, c.corrector);   // shown with no link: the pass is offered
        const QString origen = QStringLiteral("FROM Gral%1 WHERE Numero = %2").arg(c.tipo).arg(c.numero);
        const bool borrado = QString(c.envio).isEmpty();
        auto nuevos = [&] {   // what the target kind holds: header, lines, due dates
            return QList<int>{Ano(QStringLiteral("SELECT COUNT(*) FROM Gral%1").arg(c.tabla)).toInt(),
                              Ano(QStringLiteral("SELECT COUNT(*) FROM Det%1").arg(c.tabla)).toInt(),
                              Ano(QStringLiteral("SELECT COUNT(*) FROM Vencimientos WHERE Nombre_Form = '%1'").arg(c.tabla))
                                  .toInt()};
        };
        const QList<int> antes = nuevos();
        const double stock = Stock();
        Dialogs::ClearShown();
        Pasa(c.destino, [&] { Exec(f, c.otroPuesto); });
        EXPECT_TRUE(Dialogs::LastPrompt().startsWith(QStringLiteral("No se ha podido grabar el documento. ") +
                                                     QString::fromUtf8(c.mensaje)))
            << Dialogs::LastPrompt().toStdString();
        // The other workstation's work stays; the new document, its lines,
        // due dates and stock are not stored; the source's schedule stays.
        EXPECT_EQ(Ano("SELECT COUNT(*) " + origen).toInt(), borrado ? 0 : 1);
        EXPECT_EQ(Ano("SELECT Envio " + origen).toString(), c.envio);
        EXPECT_EQ(nuevos(), antes);
        EXPECT_EQ(Ano(QStringLiteral("SELECT COUNT(*) FROM Vencimientos WHERE Nombre_Form = '%1' AND ID = %2")
                          .arg(c.tipo)
                          .arg(c.numero))
                      .toInt(),
                  1);
        EXPECT_EQ(Stock(), stock);
    }
}

TEST_F(PassOn, AReceiptIsFilledFromAnOrderThatStaysAsItWas) {
    Abre("Reps", 15, 1);
    Pasa("Recibo");
    ASSERT_TRUE(frmRec().IsLoaded());
    EXPECT_EQ(frmRec().Ctl<QPlainTextEdit>("txtConcepto")->toPlainText(), "Parte de Reparación Nº: 15");
    EXPECT_EQ(frmRec().Ctl<QComboBox>("cmbNombre")->currentText(), "Ana");
    EXPECT_EQ(frmRec().Ctl<QLineEdit>("txtExpedicion")->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_TRUE(Ano("SELECT Envio FROM GralReps WHERE Numero = 15").toString().isEmpty());
}

// An invoice of 232.86 passed on to a receipt proposes what is still owed on
// it: the total less its collections, never below nothing.
TEST_F(PassOn, AReceiptProposesWhatIsStillOwed) {
    struct Caso {
        const char* what;
        QList<double> cobros;
        const char* importe;
    };
    const Caso casos[] = {
        {"nothing collected", {}, "232.86"},
        {"100.00 collected in cash", {100}, "132.86"},
        {"collected in two parts", {100, 32.86}, "100.00"},
        {"more collected than owed", {250}, "0.00"},
    };
    long n = 20;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        frmRec().Close();
        frmUniversal().Close();
        ++n;
        const QString f = yearly::FileName(year_);
        Exec(f, "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, TotalMon1, Pago) VALUES (?, '', ?, 'Ana', 232.86, '0Efectivo')",
             {qint64(n), QDate::currentDate()});
        Exec(f, "INSERT INTO DetFact (Numero, Serie, iOrden, CBarras, Concepto, Cantidad, PVPMon1, TotalMon1, Dto, Tasa) "
                "VALUES (?, '', 0, 'F1', 'Filtro', '1', 192.45, 192.45, '0', 21)",
             {qint64(n)});
        for (double cobro : c.cobros)
            Exec(f, "INSERT INTO Cobros (ID, Corrector, Fecha, Banco, Importe, Nombre_Form, Serie) "
                    "VALUES (?, 1, ?, 'Caja', ?, 'Fact', '')",
                 {qint64(n), QDate::currentDate().toString("yyyyMMdd"), cobro});
        Pantalla();
        frmUniversal().Abre_Documento("Fact", 1, "Facturas", year_, "", n);
        ASSERT_EQ(frmUniversal().Ctl<QLineEdit>("txtTotal")->text(), "232.86");
        Pasa_Con_Teclas("Recibo");
        ASSERT_TRUE(frmRec().IsLoaded());
        EXPECT_EQ(frmRec().Ctl<QLineEdit>("txtImporte")->text(), c.importe);
        EXPECT_EQ(frmRec().Ctl<QPlainTextEdit>("txtConcepto")->toPlainText(), QStringLiteral("Factura Nº: %1").arg(n));
        // The invoice keeps its collections.
        EXPECT_EQ(Ano(QStringLiteral("SELECT COUNT(*) FROM Cobros WHERE ID = %1").arg(n)).toInt(), c.cobros.size());
    }
    // The clerk may still change it, and the receipt stores what was typed.
    auto* importe = frmRec().Ctl<QLineEdit>("txtImporte");
    importe->setFocus();
    importe->selectAll();
    QTest::keyClicks(Focused(), "12,50");
    EXPECT_EQ(importe->text(), "12,50");
}

// After the notice the receipt, not the invoice, is in front with the focus
// on the first box the pass left empty (the place of issue without a
// default, else the due date), whether the pass was accepted with F6 or the
// mouse and the notice answered with Enter; what the clerk types next goes
// into the receipt and the invoice stays as it was.
TEST_F(PassOn, TheReceiptKeepsTheFrontAndTheFocusAfterTheNotice) {
    struct Caso {
        const char* what;
        bool conLocalidad;   // a default place of issue is set up
        bool raton;          // OK clicked, else F6 in the list
        const char* caja;    // where the focus lands
        const char* teclea;  // what the clerk types there
    };
    const Caso casos[] = {
        {"F6, no default place", false, false, "txtLocalidad", "Sevilla"},
        {"the mouse, a default place", true, true, "txtVencimiento", "31/12/2030"},
    };
    long n = 30;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        frmRec().Close();
        frmUniversal().Close();
        if (c.conLocalidad) ASSERT_TRUE(files::WriteLines(Basico::Ruta_Fichero("ConfImpRec.ini"), {"Sevilla,Talleres Ruiz"}));
        Pantalla();
        Abre("Fact", ++n, 1);
        ASSERT_TRUE(frmUniversal().IsLoaded());
        QWidget* codigo = frmUniversal().Ctl<QWidget>("cmbCodigo");
        codigo->setFocus();
        BoxKeys::ResetLoops();
        Dialogs::ClearShown();
        Dialogs::SetRealBoxes(true);
        BoxKeys::Press({Qt::Key_Return}, codigo);
        Dialogs::QueueModal([&c](ui::Form& f) {
            auto* combo = f.Ctl<QComboBox>("cmbPasar");
            ASSERT_EQ(combo->currentText(), "Recibo");
            combo->setFocus();
            if (c.raton)
                QTest::mouseClick(f.Ctl<QPushButton>("cmdOK"), Qt::LeftButton);
            else
                QTest::keyClick(combo, Qt::Key_F6);
        });
        QTest::mouseClick(frmUniversal().Ctl<QPushButton>("command2"), Qt::LeftButton);
        QApplication::processEvents();
        Dialogs::SetRealBoxes(false);
        EXPECT_TRUE(BoxKeys::Answered());
        EXPECT_TRUE(BoxKeys::LastText().startsWith("Los datos ya han sido pasados.")) << BoxKeys::LastText().toStdString();
        ASSERT_TRUE(frmRec().IsLoaded());
        EXPECT_EQ(MDIPrinc().MdiArea()->activeSubWindow(), frmRec().Frame()) << "the receipt is in front";
        QWidget* caja = frmRec().Ctl<QWidget>(c.caja);
        EXPECT_EQ(caja->window()->focusWidget(), caja);
        // The main window back in front, as the desktop gives it once the
        // notice is gone: the keys go to the receipt.
        MDIPrinc().MainWindow()->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(Focused(), caja) << (Focused() ? Focused()->objectName().toStdString() : "none");
        QTest::keyClicks(Focused(), c.teclea);
        EXPECT_EQ(static_cast<QLineEdit*>(caja)->text(), c.teclea);
        EXPECT_EQ(frmUniversal().cmbCodigo()->currentText(), "") << "nothing typed went into the invoice";
        EXPECT_EQ(frmUniversal().ID_Actual, n);
        EXPECT_FALSE(frmUniversal().Documento_Sin_Grabar());
    }
}

// Typed as a clerk does, with the real closing message: Enter in the list
// passes the delivery note on, Enter on "Los datos ya han sido pasados"
// answers the message, and its release, landing in the pass window, passes
// nothing again (it made a second invoice from the first one, and the next
// OK crashed). A second OK in the same opening passes nothing either.
TEST_F(PassOn, TheKeysOfTheClosingMessagePassNothingAgain) {
    Abre("Alb", 4, 1);
    BoxKeys::ResetLoops();
    Dialogs::ClearShown();
    Dialogs::SetRealBoxes(true);
    bool segundo = false;
    Dialogs::QueueModal([&](ui::Form& f) {
        auto* combo = f.Ctl<QComboBox>("cmbPasar");
        ASSERT_EQ(combo->currentText(), "Factura");
        combo->setFocus();
        BoxKeys::Press({Qt::Key_Return}, combo);
        QTest::keyClick(combo, Qt::Key_Return);
        EXPECT_TRUE(BoxKeys::Answered());
        if (f.IsLoaded()) {   // a window the message left open: its OK again
            segundo = true;
            static_cast<FrmPasar&>(f).Acepta_Paso();
        }
    });
    QTest::mouseClick(frmUniversal().Ctl<QPushButton>("command2"), Qt::LeftButton);
    Dialogs::SetRealBoxes(false);
    EXPECT_FALSE(segundo) << "the pass window stayed open after its closing message";
    EXPECT_FALSE(frmPasar().IsLoaded());
    // The OK of the window that closed (a key of before reaching it) passes
    // nothing and opens nothing.
    frmPasar().Acepta_Paso();
    EXPECT_FALSE(frmPasar().IsLoaded());
    EXPECT_EQ(Ano("SELECT COUNT(*) FROM GralFact").toInt(), 1);
    EXPECT_EQ(Ano("SELECT Envio FROM GralAlb WHERE Numero = 4").toString(), "Fact1");
    EXPECT_EQ(frmUniversal().Nombre_Form, "Fact");
    EXPECT_EQ(frmUniversal().ID_Actual, 1);
    int mensajes = 0;
    for (const ui::ShownMessage& m : Dialogs::Shown()) mensajes += m.prompt.startsWith("Los datos ya han sido pasados.");
    EXPECT_EQ(mensajes, 1);
}
