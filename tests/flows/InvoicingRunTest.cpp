// The invoicing run: its window reached from the menus, its options and
// stored layout choice, the pending lists with their filters, moving rows,
// and the run itself: one invoice per party to invoice in list order, the
// source documents marked by the invoice's own save, the copy variants, a
// document invoiced meanwhile by another workstation, a save that fails,
// and an invoice of the run saved again without the right to change stored
// documents.
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "data/NuevoAno.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal.h"
#include "flows/frmFactSer.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/db/Trace.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"
#include "shell/MDIPrinc.h"
#include "shell/mdDiseno.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QRegularExpression>
#include <QFile>

using ui::Dialogs;

class InvoicingRunTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        MDIPrinc().Actualiza_Mod();
        ASSERT_TRUE(monedas::Graba("Euro", "2", "2", "€"));
        MDIPrinc().Widget();
        Basico::Moneda_Activa = "1";
        Basico::Cambio_Monedas = 0;
        Basico::Perfil_Actual.clear();
        Basico::Vacia_Lineas_Obra();
        year_ = QDate::currentDate().year();
        Basico::Crea_Base_Ano(year_);
        Ventas("DELETE FROM Series");
        Ventas("INSERT INTO Series (Serie, Defecto) VALUES ('', 1)");
        hoy_ = QDate::currentDate().toString("dd/MM/yyyy");
    }
    void TearDown() override {
        frmFactSer().boAgrupando = false;
        frmFactSer().Close();
        frmUniversal().Close();
        Basico::Perfil_Actual.clear();
        Basico::Vacia_Lineas_Obra();
        TestEnv::TearDown();
    }

    static FrmFactSer& W() { return frmFactSer(); }
    template <class T = QWidget>
    static T* C(const char* name) { return W().Ctl<T>(QLatin1String(name)); }
    static ui::Grid* G1() { return W().Pendientes(); }
    static ui::Grid* G2() { return W().A_Facturar(); }

    void Exec(const QString& file, const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(file));
        ASSERT_TRUE(base.Execute(sql, params)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    QVariant Value(const QString& file, const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(file));
        const QVariant v = base.Scalar(sql, params);
        base.Close();
        db::Err::Clear();
        return v;
    }
    void Ventas(const QString& sql, const QVariantList& params = {}) { Exec("Ventas.mdb", sql, params); }
    QVariant AnoValue(const QString& sql, const QVariantList& params = {}, int year = 0) {
        return Value(yearly::FileName(year ? year : year_), sql, params);
    }

    struct Linea { const char* codigo; const char* concepto; double uds, precio, total, tasa; const char* dto = nullptr; };
    struct Doc {
        const char* tipo;     // Alb, Reps, ACompra
        long numero;
        const char* cliente;
        double total;
        QList<Linea> lineas = {};
        const char* facturarA = nullptr;
        const char* envio = nullptr;
        int diasAtras = 1;
        int year = 0;
        const char* nserie = nullptr;
        const char* dni = nullptr;
    };
    void Pon(const Doc& d) {
        const int y = d.year ? d.year : year_;
        Basico::Crea_Base_Ano(y);
        const QString f = yearly::FileName(y);
        QDate fecha = QDate::currentDate().addDays(-d.diasAtras);
        if (fecha.year() != y) fecha = QDate(y, 6, 1);
        auto txt = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        Exec(f, QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, FacturarA, TotalMon1, TotalMon2, "
                               "Importe, Iva, Pago, CCC, Envio, NSerie, Marca, Modelo, DNI) "
                               "VALUES (?, '', ?, ?, ?, ?, 0, ?, 21, '1Efectivo', '0049', ?, ?, ?, ?, ?)")
                    .arg(d.tipo),
             {qint64(d.numero), fecha, txt(d.cliente), txt(d.facturarA), d.total, d.total / 1.21, txt(d.envio),
              txt(d.nserie), txt(d.nserie ? "Seat" : nullptr), txt(d.nserie ? "Ibiza" : nullptr), txt(d.dni)});
        int orden = 0;
        for (const Linea& l : d.lineas)
            Exec(f, QStringLiteral("INSERT INTO Det%1 (Numero, Serie, iOrden, CBarras, Concepto, Cantidad, PVPMon1, "
                                   "TotalMon1, Dto, Tasa) VALUES (?, '', ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(d.tipo),
                 {qint64(d.numero), orden++, txt(l.codigo), txt(l.concepto), Basico::Numero_SQL(l.uds),
                  Basico::Numero_SQL(l.precio), Basico::Numero_SQL(l.total), txt(l.dto ? l.dto : "0"), l.tasa});
    }
    void Obra(const char* tipo, long numero, const char* nombre, double total) {
        Exec(yearly::FileName(year_),
             QStringLiteral("INSERT INTO Obra%1 (Numero, Serie, iOrden, Nombre, Horas, Precio, Dto, Total, Tasa) "
                            "VALUES (?, '', 1, ?, 1, ?, 0, ?, 21)")
                 .arg(tipo),
             {qint64(numero), nombre, total, total});
    }
    QString Envio(const char* tipo, long numero, int year = 0) {
        return AnoValue(QStringLiteral("SELECT Envio FROM Gral%1 WHERE Numero = ?").arg(tipo), {qint64(numero)}, year)
            .toString();
    }
    QStringList Conceptos(const char* kind, long numero) {
        QStringList out;
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year_)));
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT Concepto, Cantidad, TotalMon1, Tasa FROM Det%1 WHERE Numero = ? ORDER BY iOrden").arg(kind),
            {qint64(numero)});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            out << rs.FieldText(0) + "|" + (rs.FieldIsNull(1) ? QString() : Basico::Numero_SQL(rs.FieldDouble(1))) +
                       "|" + Basico::Numero_SQL(rs.FieldDouble(2)) + "|" + Basico::Numero_SQL(rs.FieldDouble(3));
        rs.Close();
        base.Close();
        return out;
    }
    // Opens the window as the menu does.
    void Abre(const char* item = "mnuPasFac") {
        QAction* a = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>(item);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        ASSERT_TRUE(W().IsVisible());
    }
    static QStringList Fila(ui::Grid* g, int r) {
        QStringList out;
        for (int c = 1; c <= 8; ++c) out << g->TextMatrix(r, c);
        return out;
    }
    static QStringList Numeros(ui::Grid* g, int col = 1) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, 2) + g->TextMatrix(r, col);
        return out;
    }
    static void Clic(const char* name) { QTest::mouseClick(C<QPushButton>(name), Qt::LeftButton); }
    static void Tecla(int key) {
        QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : W().Widget();
        QTest::keyClick(w, Qt::Key(key));
    }
    // Runs with the confirmation answered Yes.
    static void Ejecuta() {
        Dialogs::QueueAnswer(ui::vbYes);
        Clic("Command1");
    }

    int year_ = 0;
    QString hoy_;
};

TEST_F(InvoicingRunTest, OpensFromTheMenusWithItsDefaultsAndKeepsTheLayoutChoice) {
    Ventas("INSERT INTO Clientes (Nombre) VALUES ('Ana'), ('Bea')");
    Ventas("INSERT INTO Proveedores (Proveedor) VALUES ('Recambios Sur')");
    Abre();
    EXPECT_EQ(W().Caption(), "Agrupación de documentos");
    EXPECT_EQ(C<QLabel>("Label3")->text(), "&Cliente:");
    EXPECT_EQ(C<QComboBox>("cmbClientes")->count(), 2);
    // One series: no series box.
    EXPECT_TRUE(C("cmbSerie")->isHidden());
    EXPECT_TRUE(C<QRadioButton>("opDesglose0")->isChecked());
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(C<QCheckBox>(QString("chMostrar%1").arg(i).toLatin1())->isChecked()) << i;
        EXPECT_TRUE(C(QString("chMostrar%1").arg(i).toLatin1())->isEnabled()) << i;
    }
    // "Agrupar conceptos" disables the seven boxes, keeping their ticks.
    C<QRadioButton>("opDesglose1")->click();
    EXPECT_FALSE(C("chMostrar3")->isEnabled());
    EXPECT_TRUE(C<QCheckBox>("chMostrar3")->isChecked());

    // Ticking "Mostrar matrícula" switches the lists at once; command2 keeps it.
    C<QCheckBox>("Check1")->setChecked(true);
    EXPECT_EQ(G1()->TextMatrix(0, 1), "Marca");
    EXPECT_EQ(G2()->TextMatrix(0, 6), "Número");
    Clic("command2");
    EXPECT_FALSE(W().IsLoaded());
    EXPECT_EQ(Value("Ventas.mdb", "SELECT Valor FROM Variables WHERE Variable = 'MostrarConcepto'").toInt(), 1);

    // The purchase side, through its code: suppliers, and Esc keeps nothing.
    mdDiseno::Ejecuta_Opcion(37);   // the purchase run's code, as a bar tile runs it
    EXPECT_EQ(C<QLabel>("Label3")->text(), "Proveedor: ");
    EXPECT_EQ(C<QComboBox>("cmbClientes")->itemText(0), "Recambios Sur");
    EXPECT_TRUE(C<QCheckBox>("Check1")->isChecked());
    EXPECT_EQ(G1()->TextMatrix(0, 8), "Proveedor");
    C<QCheckBox>("Check1")->setChecked(false);
    W().Widget()->setFocus();
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(W().IsLoaded());
    EXPECT_EQ(Value("Ventas.mdb", "SELECT Valor FROM Variables WHERE Variable = 'MostrarConcepto'").toInt(), 1);
    // The sales side again while the purchase side is open reloads it.
    W().Entrar(-1);
    W().Entrar(1);
    EXPECT_EQ(C<QLabel>("Label3")->text(), "&Cliente:");
}

TEST_F(InvoicingRunTest, ListsOnlyWhatIsPendingInThePeriodAndForTheParty) {
    Pon({"Alb", 1, "Ana", 10, {}, nullptr, nullptr, 1, 0, "1234ABC"});
    Pon({"Alb", 2, "Ana", 0});                       // nothing to invoice
    Pon({"Alb", 3, "Ana", -3.5});                    // a credit is listed
    Pon({"Alb", 4, "Ana", 20, {}, nullptr, "Fact7"});  // invoiced already
    Pon({"Alb", 5, "Bea", 30, {}, "Ana"});           // to be invoiced to Ana
    Pon({"Alb", 6, "Ana", 40, {}, "Seguros Sol"});   // to be invoiced to an insurer
    Pon({"Reps", 1, "O'Brien", 50});
    Pon({"Alb", 8, "Ana", 60, {}, nullptr, nullptr, 60});  // before the period
    Abre();
    EXPECT_EQ(Numeros(G1()), QStringList({"A1", "A3", "A5", "A6", "R1"}));
    EXPECT_EQ(Fila(G1(), 1).mid(0, 5), QStringList({"1", "A", QDate::currentDate().addDays(-1).toString("dd/MM/yyyy"), "Ana", "10.00"}));

    struct Case { QString parte; QStringList esperado; const char* what; };
    const Case cases[] = {
        {"Ana", {"A1", "A3", "A5"}, "her own notes and those invoiced to her"},
        {"O'Brien", {"R1"}, "a name with an apostrophe"},
        {"Nadie", {}, "a party without documents"},
    };
    for (const Case& c : cases) {
        C<QComboBox>("cmbClientes")->setEditText(c.parte);
        W().Refresca_Pendientes();
        EXPECT_EQ(Numeros(G1()), c.esperado) << c.what;
    }
    // The vehicle layout takes the party's own notes only, whatever the total.
    C<QComboBox>("cmbClientes")->setEditText("Ana");
    C<QCheckBox>("Check1")->setChecked(true);
    EXPECT_EQ(Numeros(G1(), 6), QStringList({"A1", "A2", "A3", "A6"}));
    EXPECT_EQ(G1()->TextMatrix(1, 1), "Seat");
    // Both layouts: every column on view has a heading, and the list fits
    // its grid without a side scroll.
    for (const bool vehiculo : {true, false}) {
        SCOPED_TRACE(vehiculo ? "vehicle layout" : "standard layout");
        C<QCheckBox>("Check1")->setChecked(vehiculo);
        for (ui::Grid* g : {G1(), W().Ctl<ui::Grid>("Grid2")}) {
            for (int c = 1; c < g->Cols(); ++c)
                if (g->ColWidth(c) > 0 && c != 2) EXPECT_FALSE(g->TextMatrix(0, c).isEmpty()) << c;
            EXPECT_FALSE(g->horizontalScrollBar()->isVisible()) << g->objectName().toStdString();
        }
        // A picture of it, for looking at it, when a folder is named.
        if (qEnvironmentVariableIsSet("GARVENDO_SCREENSHOTS"))
            W().Widget()->grab().save(QDir(qEnvironmentVariable("GARVENDO_SCREENSHOTS"))
                                          .filePath(vehiculo ? "agrupar_vehiculo.png" : "agrupar.png"));
    }
    C<QCheckBox>("Check1")->setChecked(false);

    // Inverted dates are refused, the list kept; the period is typed and Enter lists it.
    C<QComboBox>("cmbClientes")->setEditText("");
    C<QLineEdit>("txtFechaIni")->setText("01/02/2024");
    C<QLineEdit>("txtFechaFin")->setText("31/01/2024");
    Dialogs::ClearShown();
    W().Refresca_Pendientes();
    EXPECT_EQ(Dialogs::LastPrompt(), "La fecha inicial es mayor que la final.");
    EXPECT_EQ(G1()->Rows(), 6);
    C<QLineEdit>("txtFechaIni")->setText(QDate::currentDate().addDays(-70).toString("dd/MM/yyyy"));
    C<QLineEdit>("txtFechaFin")->setText(hoy_);
    C<QLineEdit>("txtFechaFin")->setFocus();
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Numeros(G1()), QStringList({"A8", "A1", "A3", "A5", "A6", "R1"}));
}

TEST_F(InvoicingRunTest, RowsMoveBetweenTheListsInOrder) {
    for (long n = 1; n <= 3; ++n) Pon({"Alb", n, "Ana", 10.0 * n});
    Abre();
    Dialogs::ClearShown();
    emit G2()->DblClick();   // nothing to move
    EXPECT_EQ(Dialogs::LastPrompt(), "Ha de seleccionar una línea a pasar.");
    G1()->SetRow(2);
    emit G1()->DblClick();
    EXPECT_EQ(Numeros(G2()), QStringList({"A2"}));
    EXPECT_EQ(Numeros(G1()), QStringList({"A1", "A3"}));
    Clic("Command4");   // every row down, after the one already there
    EXPECT_EQ(Numeros(G2()), QStringList({"A2", "A1", "A3"}));
    EXPECT_EQ(G1()->Rows(), 1);
    G2()->SetRow(1);
    Clic("Picture1");
    EXPECT_EQ(Numeros(G1()), QStringList({"A2"}));
    Clic("Command3");
    EXPECT_EQ(Numeros(G1()), QStringList({"A2", "A1", "A3"}));
    Clic("Command3");   // an empty lower list: nothing happens
    EXPECT_EQ(G1()->Rows(), 4);
    // Enter on a button presses it (and refreshes nothing).
    auto* abajo = C<QPushButton>("Command4");
    abajo->setFocus();
    QTest::keyClick(abajo, Qt::Key_Return);
    EXPECT_EQ(G1()->Rows(), 1);
    EXPECT_EQ(Numeros(G2()), QStringList({"A2", "A1", "A3"}));
}

TEST_F(InvoicingRunTest, GroupsTheDocumentsIntoOneInvoicePerPartyInListOrder) {
    Ventas("INSERT INTO Clientes (Nombre, Codigo) VALUES ('Ana', 7)");
    Ventas("INSERT INTO Arts (CBarras, Concepto, Existencias) VALUES ('F1', 'Filtro', 10)");
    Pon({"Alb", 1, "Ana", 12.1, {{"F1", "Filtro", 1, 10, 10, 21}}, nullptr, nullptr, 4, 0, "1234ABC"});
    Pon({"Reps", 1, "Bea", 24.2, {{nullptr, "Revisión", 1, 20, 20, 21}}, nullptr, nullptr, 3});
    Pon({"Alb", 2, "Ana", 12.1, {{nullptr, "Aceite", 2, 5, 10, 21, "5"}}, nullptr, nullptr, 2});
    Pon({"Alb", 3, "Ana", 12.1, {{nullptr, "Grasa", 1, 10, 10, 10}}, nullptr, nullptr, 1});
    Obra("Reps", 1, "Cambio de aceite", 30);
    Abre();
    // The order the user sets: A1, R1, A2, A3.
    ASSERT_EQ(Numeros(G1()), QStringList({"A1", "A2", "A3", "R1"}));
    G1()->SetRow(1);
    Clic("Picture2");
    G1()->SetRow(3);
    Clic("Picture2");
    Clic("Command4");
    ASSERT_EQ(Numeros(G2()), QStringList({"A1", "R1", "A2", "A3"}));

    Dialogs::ClearShown();
    Ejecuta();
    EXPECT_FALSE(W().IsLoaded());
    EXPECT_FALSE(W().boAgrupando);
    EXPECT_EQ(Dialogs::LastPrompt(), "Los datos ya han sido pasados. Se generaron las facturas: 1 a 2");
    // Two invoices, Ana's first, each with its documents' blocks.
    EXPECT_EQ(AnoValue("SELECT Cliente FROM GralFact WHERE Numero = 1").toString(), "Ana");
    EXPECT_EQ(AnoValue("SELECT CodCli FROM GralFact WHERE Numero = 1").toString(), "7");
    EXPECT_EQ(AnoValue("SELECT Cliente FROM GralFact WHERE Numero = 2").toString(), "Bea");
    const QString f1 = QDate::currentDate().addDays(-4).toString("dd/MM/yyyy");
    const QString f2 = QDate::currentDate().addDays(-2).toString("dd/MM/yyyy");
    const QString f3 = QDate::currentDate().addDays(-1).toString("dd/MM/yyyy");
    const QStringList c1 = Conceptos("Fact", 1);
    ASSERT_EQ(c1.size(), 9);
    EXPECT_EQ(c1[0], "     Albarán Nº: 1 - Fecha: " + f1 + "||0|0");
    EXPECT_TRUE(c1[1].startsWith("     ") && c1[1].contains(QRegularExpression("1234ABC - .*Seat - .*Ibiza")))
        << c1[1].toStdString();
    EXPECT_EQ(c1.mid(2), QStringList({"Filtro|1|10|21", "||0|0", "     Albarán Nº: 2 - Fecha: " + f2 + "||0|0",
                                      "Aceite|2|10|21", "||0|0", "     Albarán Nº: 3 - Fecha: " + f3 + "||0|0",
                                      "Grasa|1|10|10"}));
    EXPECT_EQ(AnoValue("SELECT Dto FROM DetFact WHERE Numero = 1 AND Concepto = 'Aceite'").toString(), "5");
    // The labour of the repair order follows its captions.
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM ObraFact WHERE Numero = 2").toInt(), 2);
    EXPECT_TRUE(AnoValue("SELECT Nombre FROM ObraFact WHERE Numero = 2 AND iOrden = 1").toString().startsWith("     Reparación Nº: 1"));
    EXPECT_EQ(AnoValue("SELECT Nombre FROM ObraFact WHERE Numero = 2 AND iOrden = 2").toString(), "Cambio de aceite");
    EXPECT_EQ(AnoValue("SELECT Pago FROM GralFact WHERE Numero = 2").toString(), "0Efectivo");
    // Each source marked with its invoice; no stock moved.
    EXPECT_EQ(Envio("Alb", 1), "Fact1");
    EXPECT_EQ(Envio("Alb", 2), "Fact1");
    EXPECT_EQ(Envio("Alb", 3), "Fact1");
    EXPECT_EQ(Envio("Reps", 1), "Fact2");
    EXPECT_EQ(Value("Ventas.mdb", "SELECT Existencias FROM Arts WHERE CBarras = 'F1'").toDouble(), 10);
    // The editor ends on the first invoice; the options are stored.
    EXPECT_EQ(frmUniversal().ID_Actual, 1);
    EXPECT_EQ(frmUniversal().Nombre_Form, "Fact");
    QStringList opciones;
    ASSERT_TRUE(files::ReadLines(PathOf("frmFactSer.ini"), opciones));
    EXPECT_EQ(opciones, QStringList({"1", "1", "1", "1", "1", "1", "1", "1"}));

    // Nothing is left to invoice.
    Abre();
    EXPECT_EQ(G1()->Rows(), 1);
}

TEST_F(InvoicingRunTest, ThePartyToInvoiceGetsTheInvoiceWithTheClientsCaption) {
    Pon({"Alb", 1, "Carlos", 12.1, {{nullptr, "Luna", 1, 10, 10, 21}}, "Seguros Sol", nullptr, 2, 0, nullptr, "123X"});
    Pon({"Reps", 4, "Seguros Sol", 12.1, {{nullptr, "Faro", 1, 10, 10, 21}}});
    Abre();
    Clic("Command4");
    Ejecuta();
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), 1);
    EXPECT_EQ(AnoValue("SELECT Cliente FROM GralFact WHERE Numero = 1").toString(), "Seguros Sol");
    EXPECT_EQ(Conceptos("Fact", 1).first(), "     Cliente: Carlos - NIF: 123X||0|0");
    EXPECT_EQ(Envio("Alb", 1), "Fact1");
    EXPECT_EQ(Envio("Reps", 4), "Fact1");
}

TEST_F(InvoicingRunTest, OneLineModeCarriesTheBaseAndLeavesTheLabourOut) {
    ASSERT_TRUE(files::WriteLines(PathOf("frmFactSer.ini"), {"1", "1", "0", "0", "0", "0", "0", "0"}));
    Pon({"Reps", 1, "Ana", 60.5, {{nullptr, "Pieza", 1, 20, 20, 21}}});
    Obra("Reps", 1, "Mano", 30);
    Pon({"Alb", 2, "Ana", 12.1});   // no lines, no caption box but the number
    Abre();
    EXPECT_FALSE(C<QCheckBox>("chMostrar6")->isChecked());
    Clic("Command4");
    Ejecuta();
    EXPECT_EQ(Conceptos("Fact", 1), QStringList({"     Albarán Nº: 2|1|10|21", "     Reparación Nº: 1|1|50|21"}));
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM ObraFact").toInt(), 0);
    EXPECT_EQ(Envio("Alb", 2), "Fact1");
}

TEST_F(InvoicingRunTest, VehicleLayoutSumsEachDocumentPerRateWithoutBlankRows) {
    ASSERT_TRUE(files::WriteLines(PathOf("frmFactSer.ini"), {"0", "1", "1", "1", "1", "1", "1", "0"}));
    Ventas("UPDATE Variables SET Valor = 1 WHERE Variable = 'MostrarConcepto'");
    Pon({"Alb", 1, "Ana", 0, {{nullptr, "A", 1, 10, 10, 21}, {nullptr, "B", 1, 5, 5, 10}, {nullptr, "C", 1, 2.5, 2.5, 21}}});
    Pon({"Alb", 2, "Ana", 0, {{nullptr, "D", 1, 4, 4, 21}}});
    Abre();
    EXPECT_TRUE(C<QCheckBox>("Check1")->isChecked());
    EXPECT_EQ(Numeros(G1(), 6), QStringList({"A1", "A2"}));   // totals of 0 listed in this layout
    Clic("Command4");
    Ejecuta();
    // One row per rate and document; the blank row between documents is gone.
    EXPECT_EQ(Conceptos("Fact", 1), QStringList({"|1|12.5|21", "|1|5|10", "|1|4|21"}));
    EXPECT_EQ(Envio("Alb", 1), "Fact1");
    EXPECT_EQ(Envio("Alb", 2), "Fact1");
}

TEST_F(InvoicingRunTest, APurchaseRunMakesPurchaseInvoices) {
    Ventas("INSERT INTO Proveedores (Proveedor) VALUES ('Recambios Sur')");
    Ventas("INSERT INTO Arts (CBarras, Concepto, Existencias) VALUES ('P1', 'Pastilla', 4)");
    Pon({"ACompra", 9, "Recambios Sur", 12.1, {{"P1", "Pastilla", 2, 5, 10, 21}}});
    Abre("mnuAgFacCom");
    EXPECT_EQ(Numeros(G1()), QStringList({"A9"}));
    Clic("Command4");
    Ejecuta();
    EXPECT_EQ(AnoValue("SELECT Cliente FROM GralCompras WHERE Numero = 1").toString(), "Recambios Sur");
    EXPECT_EQ(Envio("ACompra", 9), "Compras1");
    EXPECT_EQ(frmUniversal().Nombre_Form, "Compras");
    EXPECT_EQ(Value("Ventas.mdb", "SELECT Existencias FROM Arts WHERE CBarras = 'P1'").toDouble(), 4);
}

TEST_F(InvoicingRunTest, NoAnswerChangesNothingButTheOptions) {
    Pon({"Alb", 1, "Ana", 12.1, {{nullptr, "X", 1, 10, 10, 21}}});
    Abre();
    Clic("Command4");
    Dialogs::QueueAnswer(ui::vbNo);
    Clic("Command1");
    EXPECT_TRUE(W().IsLoaded());
    EXPECT_TRUE(Envio("Alb", 1).isEmpty());
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), 0);
    EXPECT_TRUE(QFile::exists(PathOf("frmFactSer.ini")));
}

// A note invoiced by another workstation after the list was made is not
// invoiced again; the rest of the run goes on, and the message says so.
TEST_F(InvoicingRunTest, ADocumentInvoicedMeanwhileIsNotInvoicedTwice) {
    Pon({"Alb", 1, "Ana", 12.1, {{nullptr, "X", 1, 10, 10, 21}}});
    Pon({"Alb", 2, "Bea", 12.1, {{nullptr, "Y", 1, 10, 10, 21}}});
    Abre();
    Clic("Command4");
    Exec(yearly::FileName(year_), "UPDATE GralAlb SET Envio = 'Fact99' WHERE Numero = 1");
    Dialogs::ClearShown();
    Ejecuta();
    EXPECT_EQ(Envio("Alb", 1), "Fact99");
    EXPECT_EQ(Envio("Alb", 2), "Fact1");
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), 1);
    EXPECT_EQ(AnoValue("SELECT Cliente FROM GralFact").toString(), "Bea");
    EXPECT_TRUE(Dialogs::LastPrompt().contains("Quedan pendientes de facturar: Albarán nº 1")) << Dialogs::LastPrompt().toStdString();
}

// With the counter left unset, each invoice takes the first number that no
// stored invoice holds; and another workstation's changes made while the run
// keeps its files open are seen by the run.
TEST_F(InvoicingRunTest, WithoutACounterTheFirstFreeNumbersAreTakenAndOtherWorkstationsAreSeen) {
    Ventas("DELETE FROM Contadores WHERE Nombre_Form = 'Fact'");
    for (long n : {1, 2, 3, 5})
        Exec(yearly::FileName(year_), "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente) VALUES (?, '', ?, 'Otro')",
             {qint64(n), QDate::currentDate()});
    Pon({"Alb", 1, "Ana", 12.1, {{nullptr, "X", 1, 10, 10, 21}}});
    Pon({"Alb", 2, "Bea", 12.1, {{nullptr, "Y", 1, 10, 10, 21}}});
    Pon({"Alb", 3, "Cris", 12.1, {{nullptr, "Z", 1, 10, 10, 21}}});
    Pon({"Alb", 4, "Dani", 12.1, {{nullptr, "W", 1, 10, 10, 21}}});
    Abre();
    Clic("Command4");
    // Once the run is under way, another workstation stores invoice 7 and
    // invoices Cris's note itself.
    bool hecho = false;
    QTimer::singleShot(0, [&] {
        if (!W().boAgrupando) return;
        Exec(yearly::FileName(year_), "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente) VALUES (7, '', ?, 'Otro')",
             {QDate::currentDate()});
        Exec(yearly::FileName(year_), "UPDATE GralAlb SET Envio = 'Fact99' WHERE Numero = 3");
        hecho = true;
    });
    Dialogs::ClearShown();
    Ejecuta();
    ASSERT_TRUE(hecho);
    EXPECT_EQ(AnoValue("SELECT Cliente FROM GralFact WHERE Numero = 4").toString(), "Ana");
    EXPECT_EQ(AnoValue("SELECT Cliente FROM GralFact WHERE Numero = 6").toString(), "Bea");
    EXPECT_EQ(AnoValue("SELECT Cliente FROM GralFact WHERE Numero = 8").toString(), "Dani");
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact WHERE Cliente = 'Cris'").toInt(), 0);
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), 8);
    EXPECT_EQ(Envio("Alb", 1), "Fact4");
    EXPECT_EQ(Envio("Alb", 2), "Fact6");
    EXPECT_EQ(Envio("Alb", 3), "Fact99");
    EXPECT_EQ(Envio("Alb", 4), "Fact8");
    EXPECT_EQ(Value("Ventas.mdb", "SELECT Contador FROM Contadores WHERE Nombre_Form = 'Fact' AND Serie = ''").toInt(), 8);
    // Each note's line went into its own invoice, and nothing else was stored.
    EXPECT_EQ(AnoValue("SELECT Numero FROM DetFact WHERE Concepto = 'Y'").toInt(), 6);
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM DetFact WHERE Numero NOT IN (4, 6, 8) OR Concepto = 'Z'").toInt(), 0);
}

// The marks go with the invoice's save: when they cannot be written, the
// invoice is not stored either and its number is given back.
TEST_F(InvoicingRunTest, AMarkThatFailsTakesTheWholeSaveBack) {
    FrmUniversal& ed = frmUniversal();
    ed.Abre_Nuevo("Fact", 0, "Facturas");
    ed.cmbClientes()->setEditText("Ana");
    ed.Grid()->SetRows(2);
    ed.Grid()->SetRowTexts(0, {"", "Pieza", "1", "10", "", "10", "", "21"}, 1);
    ed.Anexo.Paso = [](db::Database& base, long numero) {
        EXPECT_EQ(numero, 1);
        db::Err::Raise(db::errExecute, "marca imposible");
        return false;
    };
    Dialogs::ClearShown();
    EXPECT_FALSE(ed.Aceptar(false));
    EXPECT_TRUE(Dialogs::LastPrompt().contains("marca imposible")) << Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), 0);
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM DetFact").toInt(), 0);
    EXPECT_EQ(ed.Numero_Grabado, 0);
    EXPECT_FALSE(bool(ed.Anexo.Paso));   // a save uses its work once
    // The next save takes the same number and stores it.
    EXPECT_TRUE(ed.Aceptar(false));
    EXPECT_EQ(ed.Numero_Grabado, 1);
}

// A save the editor refuses stops the run there: the documents not invoiced
// are named, and nothing is marked.
TEST_F(InvoicingRunTest, ARefusedSaveStopsTheRunAndSaysWhatIsLeft) {
    Pon({"Alb", 1, "Ana", 12.1, {{nullptr, "X", 1, 10, 10, 21}}});
    Pon({"Alb", 2, "Bea", 12.1, {{nullptr, "Y", 1, 10, 10, 21}}});
    Abre();
    Clic("Command4");
    Basico::Perfil_Actual = "0111111111111111";   // no right to store sales documents
    Dialogs::ClearShown();
    Ejecuta();
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), 0);
    EXPECT_TRUE(Envio("Alb", 1).isEmpty());
    EXPECT_TRUE(Envio("Alb", 2).isEmpty());
    const QString fin = Dialogs::LastPrompt();
    EXPECT_TRUE(fin.startsWith("La agrupación se ha detenido: no se pudo grabar la factura de Ana")) << fin.toStdString();
    EXPECT_TRUE(fin.contains("No se generó ninguna factura")) << fin.toStdString();
    EXPECT_TRUE(fin.contains("Albarán nº 1") && fin.contains("Albarán nº 2")) << fin.toStdString();
    EXPECT_FALSE(W().IsLoaded());
    EXPECT_FALSE(W().boAgrupando);
}

// The invoices are stored in batches: a batch that cannot be committed (a
// workstation keeps reading the file past the wait) stores none of its
// invoices and marks none of its notes, and the message says which are left.
TEST_F(InvoicingRunTest, ABatchThatCannotBeStoredLeavesItsNotesPendingAndSaysSo) {
    Pon({"Alb", 1, "Ana", 12.1, {{nullptr, "X", 1, 10, 10, 21}}});
    Pon({"Alb", 2, "Bea", 12.1, {{nullptr, "Y", 1, 10, 10, 21}}});
    Pon({"Alb", 3, "Cris", 12.1, {{nullptr, "Z", 1, 10, 10, 21}}});
    const int timeout = db::Database::BusyTimeout();
    db::Database::SetBusyTimeout(300);
    Abre();
    Clic("Command4");
    db::Database otro = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year_)));
    ASSERT_TRUE(otro.Execute("BEGIN"));
    ASSERT_EQ(otro.Scalar("SELECT COUNT(*) FROM GralAlb").toInt(), 3);
    Dialogs::ClearShown();
    Ejecuta();
    otro.Execute("COMMIT");
    otro.Close();
    db::Database::SetBusyTimeout(timeout);
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), 0);
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM DetFact").toInt(), 0);
    for (int n : {1, 2, 3}) EXPECT_TRUE(Envio("Alb", n).isEmpty()) << n;
    EXPECT_EQ(Value("Ventas.mdb", "SELECT Contador FROM Contadores WHERE Nombre_Form = 'Fact' AND Serie = ''").toInt(), 0);
    const QString fin = Dialogs::LastPrompt();
    EXPECT_TRUE(fin.startsWith("La agrupación se ha detenido: no se pudieron grabar las últimas facturas")) << fin.toStdString();
    EXPECT_TRUE(fin.contains("No se generó ninguna factura")) << fin.toStdString();
    EXPECT_TRUE(fin.contains("Albarán nº 1") && fin.contains("Albarán nº 2") && fin.contains("Albarán nº 3"))
        << fin.toStdString();
    EXPECT_FALSE(W().boAgrupando);
    // Once the other workstation is done, the same run stores them all.
    Abre();
    Clic("Command4");
    Dialogs::ClearShown();
    Ejecuta();
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), 3);
    for (int n : {1, 2, 3}) EXPECT_FALSE(Envio("Alb", n).isEmpty()) << n;
}

// A source of last year is marked in its own file, in the invoice's transaction.
TEST_F(InvoicingRunTest, ASourceOfAnotherYearIsMarkedInItsOwnFile) {
    const int antes = year_ - 1;
    Pon({"Alb", 5, "Ana", 12.1, {{nullptr, "Viejo", 1, 10, 10, 21}}, nullptr, nullptr, 1, antes});
    Abre();
    C<QLineEdit>("txtFechaIni")->setText(QDate(antes, 1, 1).toString("dd/MM/yyyy"));
    W().Refresca_Pendientes();
    ASSERT_EQ(Numeros(G1()), QStringList({"A5"}));
    Clic("Command4");
    Ejecuta();
    EXPECT_EQ(Envio("Alb", 5, antes), "Fact1");
    EXPECT_EQ(Conceptos("Fact", 1).last(), "Viejo|1|10|21");
}

// Notes of two years in one run: each invoice marks its note in the note's
// own file, and the save joins its files once for the notes of a year, not
// once per invoice.
int g_attaches = 0;
void CountAttaches(const void*, const QString&, const char* sql) {
    if (sql && qstrncmp(sql, "ATTACH", 6) == 0) ++g_attaches;
}

TEST_F(InvoicingRunTest, NotesOfTwoYearsAreMarkedInTheirOwnFilesThroughOneJoinPerYear) {
    const int antes = year_ - 1;
    Pon({"Alb", 5, "Ana", 12.1, {{nullptr, "Viejo", 1, 10, 10, 21}}, nullptr, nullptr, 1, antes});
    Pon({"Alb", 6, "Bea", 12.1, {{nullptr, "Nuevo", 1, 10, 10, 21}}});
    Pon({"Alb", 7, "Carla", 12.1, {{nullptr, "Viejo 2", 1, 10, 10, 21}}, nullptr, nullptr, 1, antes});
    Pon({"Alb", 8, "Dora", 12.1, {{nullptr, "Viejo 3", 1, 10, 10, 21}}, nullptr, nullptr, 1, antes});
    Abre();
    C<QLineEdit>("txtFechaIni")->setText(QDate(antes, 1, 1).toString("dd/MM/yyyy"));
    W().Refresca_Pendientes();
    ASSERT_EQ(Numeros(G1()), QStringList({"A5", "A7", "A8", "A6"}));
    Clic("Command4");
    g_attaches = 0;
    db::SetTrace(&CountAttaches);
    Ejecuta();
    db::SetTrace(nullptr);
    EXPECT_EQ(Dialogs::LastPrompt(), "Los datos ya han sido pasados. Se generaron las facturas: 1 a 4");
    EXPECT_EQ(Envio("Alb", 5, antes), "Fact1");
    EXPECT_EQ(Envio("Alb", 7, antes), "Fact2");
    EXPECT_EQ(Envio("Alb", 8, antes), "Fact3");
    EXPECT_EQ(Envio("Alb", 6), "Fact4");
    EXPECT_EQ(Conceptos("Fact", 3).last(), "Viejo 3|1|10|21");
    EXPECT_EQ(Conceptos("Fact", 4).last(), "Nuevo|1|10|21");
    // Ventas.mdb and last year's file for the first three, Ventas.mdb for the last.
    EXPECT_EQ(g_attaches, 3);
}

// Without the right to change stored documents, the run still adds a
// party's second note to the invoice it made; other stored invoices stay shut.
TEST_F(InvoicingRunTest, TheRunReopensItsOwnInvoicesWithoutTheRightToChangeStoredOnes) {
    Basico::Perfil_Actual = QString(20, '1');
    Basico::Perfil_Actual[9] = '0';
    Pon({"Alb", 1, "Ana", 12.1, {{nullptr, "X", 1, 10, 10, 21}}});
    Pon({"Alb", 2, "Ana", 12.1, {{nullptr, "Y", 1, 10, 10, 21}}});
    Abre();
    Clic("Command4");
    Ejecuta();
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), 1);
    EXPECT_EQ(Envio("Alb", 2), "Fact1");
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM DetFact WHERE Numero = 1").toInt(), 5);
    EXPECT_FALSE(frmFactSer().Factura_Del_Lote("Fact", "", year_, 1));
    // Now the invoice is like any stored one.
    Dialogs::ClearShown();
    EXPECT_FALSE(frmUniversal().Aceptar(false));
    EXPECT_EQ(Dialogs::LastPrompt(), "No tiene permiso para variar o eliminar el presente documento.");
}

TEST_F(InvoicingRunTest, AMonthOfABigYearListsAtOnce) {
    // Ten thousand notes over the year; the month shown holds a few hundred.
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year_)));
    ASSERT_TRUE(base.BeginTrans());
    const QDate ini(year_, 1, 1);
    for (int i = 1; i <= 10000; ++i)
        base.Execute("INSERT INTO GralAlb (Numero, Serie, Fecha, Cliente, TotalMon1, Envio) VALUES (?, '', ?, 'Ana', 10, ?)",
                     {i, ini.addDays(i % 365), i % 3 ? QVariant("Fact1") : QVariant()});
    ASSERT_TRUE(base.CommitTrans());
    base.Close();
    Abre();
    QElapsedTimer t;
    t.start();
    W().Refresca_Pendientes();
    EXPECT_LT(t.elapsed(), Budget(300));
    EXPECT_GT(G1()->Rows(), 1);
}
