// The document window: every kind opens with its banner, captions and
// controls; a stored document shows its header, lines, labour and link; a
// new one starts with the next number; the layout follows the width; the
// series and the number box renumber and open documents.
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "common/Basico_Vencimientos.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "documents/Banderas_Documento.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal.h"
#include "documents/frmUniversal_Geometria.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "printlayout/frmConfImp.h"
#include "settings/frmConfGral.h"
#include "shell/MDIPrinc.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Drives the one shared document window through its public calls and real Qt controls, against
// databases prepared for each test. The SQL helpers store series, counters and rates in
// Ventas.mdb, and headers, lines, labour and collections in a year's file. A test then opens a
// kind or a document, or sets ID_Actual and calls Muestra, and reads back the controls, the grid
// and the globals in Basico. Rows have to be stored before the step that reads them. The window's
// public variables and those globals outlive a test, so SetUp and TearDown put them back to a
// known state.
class FrmUniversalTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        // A new document takes its Tecnico from this user, which the test of the kinds checks.
        Basico::Usuario_Actual = QStringLiteral("Ana");
        Basico::ClearSchedule();
        year_ = QDate::currentDate().year();
        Basico::Crea_Base_Ano(year_);
        // With no series rows a kind opens under the empty series; tests that need others insert
        // their own.
        Ventas("DELETE FROM Series");
    }
    void TearDown() override {
        frmUniversal().Close();
        // Closing the window does not reset its public variables, so the kind is cleared by hand
        // for the next test.
        frmUniversal().Nombre_Form.clear();
        TestEnv::TearDown();
    }

    static FrmUniversal& W() { return frmUniversal(); }
    template <class T = QWidget>
    static T* C(const char* name) {
        return W().Ctl<T>(QLatin1String(name));
    }
    static QString Text(const char* name) {
        // The chain relies on Ctl giving null when the named control is of another type, and goes
        // on to the next type until one fits.
        if (auto* e = C<QLineEdit>(name)) return e->text();
        if (auto* c = C<QComboBox>(name)) return c->currentText();
        if (auto* l = C<QLabel>(name)) return l->text();
        if (auto* b = C<QAbstractButton>(name)) return b->text();
        // A name that fits no type gives this text, so the comparison fails with a readable value
        // instead of a crash.
        return "<none>";
    }
    // Looks at the control's own hidden state, not at whether its window is on screen.
    static bool Hidden(const char* name) { return C(name)->isHidden(); }
    static long NumeroAnterior() { return W().iNumero_Anterior; }

    void Ventas(const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        // A failed ASSERT leaves only this helper and the test goes on, so the message carries the
        // statement and the database error to explain the failures that follow.
        ASSERT_TRUE(base.Execute(sql, params)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    void Ano(const QString& sql, const QVariantList& params = {}, int year = 0) {
        // Year 0 stands for the current year's file.
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year ? year : year_)));
        ASSERT_TRUE(base.Execute(sql, params)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    void Counter(const QString& kind, const QString& serie, long value) {
        // The old row goes first so that one counter remains for the kind and series. The counter
        // is the last number used: 41 makes the next document 42.
        Ventas("DELETE FROM Contadores WHERE Nombre_Form = ? AND Serie = ?", {kind, serie});
        Ventas("INSERT INTO Contadores (Nombre_Form, Serie, Contador) VALUES (?, ?, ?)", {kind, serie, qint64(value)});
    }
    // A stored document header with a client, a vehicle and a link.
    void Header(const QString& kind, long numero, const QString& serie, const QVariant& envio,
                const QString& cliente = "Talleres Ruiz") {
        // Some columns are stored in another form than the window shows: Pago "1Efectivo" appears
        // as "Efectivo", and FEntrega "20260310" as "10/03/2026". The link goes in as given, so a
        // null QVariant stores NULL, which the link test needs.
        Ano(QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, CodCli, Calle, DNI, Pago, CCC, "
                           "Observaciones, NSerie, Marca, Averia, Tecnico, Estado, FEntrega, Color, Iva, RecEq, "
                           "Retencion, Envio, FactAseguradora, CProv) VALUES (?, ?, '2026-03-05', ?, '000012', "
                           "'Mayor 3', 'B123', '1Efectivo', 'ES12', 'Frenos', '1234ABC', 'Ford', 'Ruido', "
                           "'Luis', 'En taller', '20260310', 'Rojo', 21, 5.2, 0, ?, 3, 'P-77')")
                .arg(kind),
            {qint64(numero), serie, cliente, envio});
    }
    void Line(const QString& kind, long numero, const QString& serie, const QString& code, const QString& qty,
              const QString& price, const QString& dto, const QString& total, const QVariant& orden) {
        // Quantity, price, discount and total are passed as text, which lets a test store "2,5"
        // with a comma. The total is not worked out here: the caller keeps it in step, as with 2.5
        // at 10 less 10 %, which is 22.5.
        Ano(QStringLiteral("INSERT INTO Det%1 (Numero, Serie, CBarras, Concepto, Cantidad, PVPMon1, Dto, TotalMon1, "
                           "NSerie, Tasa, iOrden) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', 21, ?)")
                .arg(kind),
            {qint64(numero), serie, code, "Concepto " + code, qty, price, dto, total, orden});
    }
    int year_ = 0;
};

// ------------------------------------------------------------------ kinds

TEST_F(FrmUniversalTest, EachKindOpensWithItsBannerCaptionAndControls) {
    struct Case {
        const char* kind;
        const char* caption;
        const char* banner;
        const char* party;
        bool vehicle;     // Command1 and Command6 shown
        bool labour;      // Command3, lblMObra
        bool paid;        // chCobro and Command11 shown
        const char* paidCaption;
        bool supplierDoc; // lblCProv, txtCProv
    };
    // The first five kinds deal with a customer and the last three with a supplier. Vehicle and
    // labour controls appear together, for four of the customer kinds. Quotes, tickets and orders
    // have no paid box, and only the two purchase documents carry the supplier's own number.
    const Case cases[] = {
        {"Pres", "Presupuestos", "Presupuesto", "C&liente:", true, true, false, "", false},
        {"Reps", "Orden de reparación", "Reparación", "C&liente:", true, true, true, "Cobrado", false},
        {"Alb", "Albaranes", "Albarán venta", "C&liente:", true, true, true, "Cobrado", false},
        {"Fact", "Facturas", "Factura venta", "C&liente:", true, true, true, "Cobrado", false},
        {"Ticket", "Tickets o Facturas Simplificadas", "Ticket", "C&liente:", false, false, false, "", false},
        {"Peds", "Pedidos", "Pedido", "&Proveedor:", false, false, false, "", false},
        {"ACompra", "Albaranes de Compra", "Albarán compra", "&Proveedor:", false, false, true, "Pagado", true},
        {"Compras", "Facturas de compra", "Factura compra", "&Proveedor:", false, false, true, "Pagado", true},
    };
    // Only Fact has a counter row, so it opens at 42 while the kinds without one open at 1.
    Counter("Fact", "", 41);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Set to false before each opening, so that the check at the end of the loop proves this
        // load turned it on again.
        frmTicket().boImprimir = false;
        ASSERT_TRUE(W().Abre_Tipo(c.kind));
        EXPECT_EQ(W().Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(Text("Label28"), QString::fromUtf8(c.banner));
        EXPECT_EQ(Text("Label3"), QString::fromUtf8(c.party));
        EXPECT_EQ(Hidden("Command6"), !c.vehicle);
        EXPECT_EQ(Text("Command6"), "Datos avería Cliente");
        EXPECT_EQ(Text("Command11"), "Pagos y Vencimientos");
        EXPECT_EQ(Hidden("Command3"), !c.labour);
        EXPECT_EQ(Hidden("lblMObra"), !c.labour);
        EXPECT_EQ(Hidden("chCobro"), !c.paid);
        EXPECT_EQ(Hidden("Command11"), !c.paid);
        if (c.paid) {
            EXPECT_EQ(Text("chCobro"), c.paidCaption);
            // The due dates open from every kind that has them, titled by the side.
            EXPECT_TRUE(C("Command11")->isEnabled());
            QString title;
            // The reply must be queued before the click, because the click opens a modal form. The
            // handler only notes the caption, through a reference to a variable that outlives the
            // click.
            ui::Dialogs::QueueModal([&title](ui::Form& f) { title = f.Caption(); });
            C<QPushButton>("Command11")->click();
            EXPECT_TRUE(title.startsWith(c.supplierDoc ? "Pagos" : "Cobros")) << title.toStdString();
        }
        EXPECT_EQ(Hidden("lblCProv"), !c.supplierDoc);
        EXPECT_EQ(Hidden("txtCProv"), !c.supplierDoc);
        EXPECT_FALSE(Hidden("Picture7"));
        // A new document: the next number, today, one empty grid row.
        EXPECT_EQ(Text("txtNumero"), QString(c.kind) == "Fact" ? "42" : "1");
        EXPECT_EQ(Text("txtFecha"), QDate::currentDate().toString("dd/MM/yyyy"));
        EXPECT_EQ(W().Grid()->Rows(), 1);
        EXPECT_EQ(W().Grid()->Cols(), 9);
        EXPECT_EQ(W().Grid()->FixedRows(), 0);
        // -1 marks a document that is not stored yet. That is why restore is offered and delete is
        // not.
        EXPECT_EQ(W().ID_Actual, -1);
        EXPECT_FALSE(Hidden("cmdOK"));
        EXPECT_FALSE(Hidden("butRestaurar"));
        EXPECT_TRUE(Hidden("butEliminar"));
        EXPECT_EQ(W().Tecnico, "Ana");
        EXPECT_TRUE(frmTicket().boImprimir) << "every load ticks the ticket's print box";
    }
    // A ticket's buttons sit at the height of the remarks box.
    W().Abre_Tipo("Ticket");
    auto* ok = C("cmdOK");
    auto* obs = C("txtObservaciones");
    // The remarks box is hidden on a ticket but still keeps its geometry, so it can serve as the
    // reference for the height of the buttons.
    EXPECT_EQ(ok->y(), obs->y());
    EXPECT_EQ(C("butEliminar")->y(), obs->y());
    EXPECT_TRUE(Hidden("txtObservaciones"));
    // An unknown kind is refused with false.
    EXPECT_FALSE(W().Abre_Tipo("Otro"));
}

TEST_F(FrmUniversalTest, KindTestsAndCaptions) {
    for (const char* k : {"Alb", "Pres", "Reps", "Fact", "Ticket"}) EXPECT_FALSE(W().EsCompra(k)) << k;
    // Whatever is not exactly one of the five sales names counts as a purchase, including the
    // empty name and, since case matters, "fact" and "ALB".
    for (const char* k : {"ACompra", "Compras", "Peds", "", "fact", "ALB"}) EXPECT_TRUE(W().EsCompra(k)) << k;
    // These titles are not the window captions: a ticket's caption reads "Tickets o Facturas
    // Simplificadas". An unknown kind gives an empty title.
    EXPECT_EQ(FrmUniversal::Titulo_Documento("Ticket"), "Tickets o F. Simpl.");
    EXPECT_EQ(FrmUniversal::Titulo_Documento("Compras"), "Facturas de Compra");
    EXPECT_EQ(FrmUniversal::Titulo_Documento("Xyz"), "");
    EXPECT_FALSE(W().IsLoaded()) << "the kind test builds no window";
}

TEST_F(FrmUniversalTest, SeriesListSelectsTheLastDefaultAndHidesWithOneSeries) {
    // The only series is not marked as default, so the window keeps the empty series and hides the
    // list.
    Ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('B', 0, 0)");
    W().Abre_Tipo("Fact");
    EXPECT_TRUE(Hidden("cmbSerie"));
    EXPECT_EQ(W().Serie(), "") << "a single series is used only when it is the default";

    Ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('A', 1, 0)");
    // A and C are now both defaults, and the one read last wins. C's counter stands at 7, so the
    // number box must show 8.
    Ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('C', 1, 0)");
    Counter("Fact", "C", 7);
    // The series are read when a kind is opened, so it has to be opened again to see the new rows.
    W().Abre_Tipo("Fact");
    EXPECT_FALSE(Hidden("cmbSerie"));
    EXPECT_EQ(W().Serie(), "C");
    EXPECT_EQ(Text("txtNumero"), "8") << "the default series' next number";
}

// ------------------------------------------------------------------ stored documents

TEST_F(FrmUniversalTest, StoredDocumentShowsHeaderLinesLabourAndSchedule) {
    Header("Fact", 153, "", "Reps12");
    // Lines stored out of order; two old lines share order 1 and keep their
    // stored order.
    Line("Fact", 153, "", "C3", "1", "5", "0", "5", 3);
    // Stored with a decimal comma on purpose; the grid must show 2.5.
    Line("Fact", 153, "", "A1", "2,5", "10", "10", "22.5", 1);
    Line("Fact", 153, "", "B2", "1", "0", "0", "0", 1);
    Line("Fact", 153, "", "Z9", "1", "99", "0", "99", 1);
    // Same number, other series: a document is found by both together, so this line must not
    // appear in the grid.
    Line("Fact", 153, "B", "OTHER", "1", "1", "0", "1", 0);   // another series
    // The third decimals tell two ways of adding apart: rounded one by one, 10.004 and 5.004 give
    // 10.00 + 5.00 = 15.00, while their plain sum of 15.008 would show as 15.01.
    Ano("INSERT INTO ObraFact (Numero, Serie, Nombre, Horas, Precio, Dto, Total, Tecnico, Tasa, iOrden) "
        "VALUES (153, '', 'Chapa', 1, 10.004, 0, 10.004, 'Luis', 21, 1)");
    Ano("INSERT INTO ObraFact (Numero, Serie, Nombre, Horas, Precio, Dto, Total, Tecnico, Tasa, iOrden) "
        "VALUES (153, '', 'Pintura', 1, 5.004, 0, 5.004, 'Luis', 10.5, 2)");
    // One collection against this invoice is enough to tick the paid box and lock it.
    Ano("INSERT INTO Cobros (ID, Serie, Corrector, Fecha, Banco, Importe, Nombre_Form) "
        "VALUES (153, '', 1, '20260305', 'Caja', 1000, 'Fact')");

    W().Abre_Documento("Fact", 1, "Facturas", year_, "", 153);
    EXPECT_EQ(W().ID_Actual, 153);
    EXPECT_TRUE(W().boImpreso);
    EXPECT_EQ(Text("txtNumero"), "153");
    EXPECT_EQ(Text("txtFecha"), "05/03/2026");
    EXPECT_EQ(Text("cmbClientes"), "Talleres Ruiz");
    EXPECT_EQ(W().Nombre, "Talleres Ruiz");
    EXPECT_EQ(W().Calle, "Mayor 3");
    EXPECT_EQ(W().DNI, "B123");
    EXPECT_EQ(Text("txtFPago"), "Efectivo");
    EXPECT_EQ(Text("txtCCC"), "ES12");
    EXPECT_EQ(Text("txtObservaciones"), "Frenos");
    EXPECT_EQ(Text("txtCProv"), "P-77");
    EXPECT_EQ(W().NSerie, "1234ABC");
    EXPECT_EQ(W().marca, "Ford");
    EXPECT_EQ(W().Descripcion, "Ruido");
    EXPECT_EQ(W().Tecnico, "Luis");
    EXPECT_EQ(W().FEntrega, "10/03/2026");
    EXPECT_EQ(W().FactAseguradora, "3");
    EXPECT_EQ(W().Color, "Rojo") << "the kind banner never touches the vehicle colour";
    // Lines at 21 and labour at 10.5: the boxes show the effective rates of
    // the totals (29.20 of tax on 141.51; a party without the surcharge).
    EXPECT_EQ(Text("txtBase"), "141.51");
    // The lines add up to 126.50 and the labour to 15.008, so the base is 141.508, shown as
    // 141.51. A tax of 29.20 on 141.51 gives the 20.63458 % expected in the rate box.
    EXPECT_EQ(Text("txtImpIva"), "29.20");
    EXPECT_EQ(Text("txtPorcIva"), "20.63458");
    EXPECT_EQ(Text("txtPorcRec"), "0");

    ui::Grid* g = W().Grid();
    // Four stored lines plus the empty row kept at the end for the next entry.
    ASSERT_EQ(g->Rows(), 5);
    // Column 1 holds the code. C3 was stored first but has order 3, so it comes last; the lines of
    // order 1 keep the order in which they were inserted.
    const QStringList codes = {g->TextMatrix(0, 1), g->TextMatrix(1, 1), g->TextMatrix(2, 1), g->TextMatrix(3, 1)};
    EXPECT_EQ(codes, QStringList({"A1", "B2", "Z9", "C3"}));
    EXPECT_EQ(g->TextMatrix(0, 0), "1");
    EXPECT_EQ(g->TextMatrix(3, 0), "4");
    EXPECT_EQ(g->TextMatrix(0, 3), "2.5") << "a stored comma shows as a point";
    EXPECT_EQ(g->TextMatrix(0, 4), "10.00");
    EXPECT_EQ(g->TextMatrix(0, 5), "10");
    EXPECT_EQ(g->TextMatrix(0, 8), "21");
    EXPECT_EQ(g->TextMatrix(1, 4), "") << "price 0 shows blank";
    EXPECT_EQ(g->TextMatrix(1, 5), "");
    EXPECT_EQ(g->TextMatrix(1, 6), "");
    EXPECT_EQ(g->TextMatrix(4, 1), "") << "the last row stays empty";
    EXPECT_EQ(g->Row(), 4);
    // CellBackColor reads the current cell, so the row and column have to be set first. Row 1 must
    // be grey and row 2 white.
    g->SetRow(1);
    g->SetCol(2);
    EXPECT_EQ(g->CellBackColor(), 0xE0E0E0);
    g->SetRow(2);
    EXPECT_EQ(g->CellBackColor(), 0xFFFFFF);

    // Labour lines are read from index 1 up to Num_Lineas_Obra, here 1 and 2.
    ASSERT_EQ(Basico::Num_Lineas_Obra, 2);
    EXPECT_EQ(Basico::Lineas_Obra[1].Nombre, "Chapa");
    EXPECT_EQ(Basico::Lineas_Obra[2].Tasa, "10.5");
    EXPECT_EQ(Text("lblMObra"), "15.00") << "each labour line is rounded before it is added";

    EXPECT_EQ(Text("cmdDestino"), "Pasado a Rep.12");
    EXPECT_EQ(C("cmdDestino")->toolTip(), "Ver Reparación 12");
    EXPECT_TRUE(Hidden("command2"));
    EXPECT_FALSE(Hidden("butEliminar"));
    EXPECT_TRUE(Hidden("butRestaurar"));
    EXPECT_EQ(Basico::Num_Cobros, 1);
    EXPECT_TRUE(C<QCheckBox>("chCobro")->isChecked());
    EXPECT_FALSE(C<QCheckBox>("chCobro")->isEnabled()) << "collections decide the paid box";
    EXPECT_EQ(NumeroAnterior(), 153);
    EXPECT_FALSE(Hidden("cmdOK"));
    EXPECT_FALSE(W().Mostrando);
}

TEST_F(FrmUniversalTest, OlderYearWithoutLineOrderShowsLinesInStoredOrder) {
    const int old = year_ - 20;
    // These tables lack iOrden and Tasa, and many of the header fields as well. Opening the
    // document must cope with the missing columns instead of failing.
    look::Build(Basico::Ruta_Fichero(yearly::FileName(old)),
                {"CREATE TABLE GralAlb (Numero LONG, Fecha DATETIME, Cliente TEXT(100), Serie TEXT(30))",
                 "CREATE TABLE DetAlb (Numero LONG, CBarras TEXT(50), Concepto MEMO, Cantidad TEXT(15), "
                 "PVPMon1 TEXT(15), Dto TEXT(10), TotalMon1 TEXT(15), Serie TEXT(30))",
                 "CREATE TABLE ObraAlb (Numero LONG, Nombre MEMO, Horas SINGLE, Total SINGLE, Serie TEXT(30))",
                 "INSERT INTO GralAlb VALUES (4, '2006-05-01', 'Antiguo', '')",
                 "INSERT INTO DetAlb VALUES (4, 'B', 'b', '1', '2', '0', '2', '')",
                 "INSERT INTO DetAlb VALUES (4, 'A', 'a', '1', '3', '0', '3', '')",
                 "INSERT INTO ObraAlb VALUES (4, 'Chapa', 1, 8, '')"});
    W().Abre_Documento("Alb", 1, "Albaranes", old, "", 4);
    EXPECT_EQ(W().ID_Actual, 4);
    EXPECT_EQ(Text("cmbClientes"), "Antiguo");
    EXPECT_EQ(Text("txtFecha"), "01/05/2006");
    ASSERT_EQ(W().Grid()->Rows(), 3);
    // B was inserted before A, so this order shows that the lines are not sorted by code.
    EXPECT_EQ(W().Grid()->TextMatrix(0, 1), "B");
    EXPECT_EQ(W().Grid()->TextMatrix(1, 1), "A");
    EXPECT_EQ(Basico::Num_Lineas_Obra, 1);
    // Lines of 2 and 3 plus labour of 8 make 13.00; at the default 21 % the total below is 13.00 x
    // 1.21 = 15.73.
    EXPECT_EQ(Text("txtBase"), "13.00");
    EXPECT_EQ(Text("txtTotal"), "15.73") << "without a stored rate the default rate stays";
}

TEST_F(FrmUniversalTest, LinkOfTheDestinationDocument) {
    struct Case {
        const char* kind;
        QVariant envio;
        const char* caption;   // "" when cmdDestino is hidden
        const char* tip;
        bool passOn;           // command2 shown
    };
    // A link is a kind followed by a number, and the prefix selects the caption and tip. "0", an
    // empty text and NULL all mean not passed on, so command2 is offered instead. "Rec" counts as
    // a link for an invoice but not for a delivery note, and a "Ticket" link shows neither button.
    // A null tip means that the tooltip is not checked.
    const Case cases[] = {
        {"Fact", "Fact153", "Pasado a Fact.153", "Ver Factura 153", false},
        {"Alb", "Reps12", "Pasado a Rep.12", "Ver Reparación 12", false},
        {"Peds", "ACompra5", "Pasado a Alb.5", "Ver Albarán 5", false},
        {"Pres", "Compras8", "Pasado a FCompra.8", "Ver Factura compra 8", false},
        {"Reps", "Pres4", "Pasado a Pres.4", "Ver Presupuesto 4", false},
        {"Fact", "Rec7", "Pasado a Rec.7", nullptr, false},
        {"Alb", "Rec7", "", nullptr, true},
        {"Fact", "0", "", nullptr, true},
        {"Fact", "", "", nullptr, true},
        {"Fact", QVariant(), "", nullptr, true},
        {"Alb", "Ticket9", "", nullptr, false},
    };
    long n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.envio.toString().toStdString());
        // Each case has its own number, so cases of the same kind do not meet in the year's file;
        // the linked companion document sits 1000 higher.
        Header(c.kind, n, "", c.envio);
        // A document passed on is shown first, so nothing of it may stay.
        Header(c.kind, 1000 + n, "", "Fact99");
        W().Abre_Documento(c.kind, 1, "x", year_, "", 1000 + n);
        ASSERT_FALSE(Hidden("cmdDestino"));
        // Setting the number and calling Muestra shows the document in the window already open,
        // without the fresh start that opening a kind would give.
        W().ID_Actual = n;
        W().Muestra();
        EXPECT_EQ(Hidden("cmdDestino"), QString(c.caption).isEmpty());
        if (!QString(c.caption).isEmpty()) EXPECT_EQ(Text("cmdDestino"), c.caption);
        if (c.tip) EXPECT_EQ(C("cmdDestino")->toolTip(), c.tip);
        EXPECT_EQ(Hidden("command2"), !c.passOn);
        EXPECT_TRUE(Hidden("lblPaso"));
        ++n;
    }
}

TEST_F(FrmUniversalTest, NewNumberKeepsTheContentAndUnstoredNumberStartsNew) {
    Header("Alb", 5, "", QVariant());
    Line("Alb", 5, "", "A1", "1", "10", "0", "10", 0);
    // The two counters differ so that the number shows which kind was used: 10 would come from
    // Alb, 31 from Fact.
    Counter("Alb", "", 9);
    Counter("Fact", "", 30);
    W().Abre_Documento("Alb", 1, "Albaranes", year_, "", 5);
    // Conversion: the kind switches and the document takes the next number.
    W().Nombre_Form = "Fact";
    // -2 asks for a new number while the content on screen is kept. Once shown, the document is an
    // unsaved one and ID_Actual becomes -1.
    W().ID_Actual = -2;
    W().Muestra();
    EXPECT_EQ(Text("txtNumero"), "31");
    EXPECT_EQ(W().ID_Actual, -1);
    EXPECT_EQ(Text("cmbClientes"), "Talleres Ruiz");
    EXPECT_EQ(W().Grid()->TextMatrix(0, 1), "A1");
    EXPECT_FALSE(W().boImpreso);
    EXPECT_TRUE(Hidden("butEliminar"));

    // A number the year does not hold: a new document, free to number afresh.
    W().Nombre_Form = "Alb";
    // Unlike -2, a number that is not found clears the content: client and lines go, and the
    // number is the next one for Alb, 9 + 1.
    W().ID_Actual = 77;
    W().Muestra();
    EXPECT_EQ(W().ID_Actual, -1);
    EXPECT_EQ(Text("txtNumero"), "10");
    EXPECT_EQ(Text("cmbClientes"), "");
    EXPECT_EQ(W().Grid()->Rows(), 1);
    EXPECT_TRUE(Hidden("butEliminar"));
}

TEST_F(FrmUniversalTest, UnreadableYearShowsTheErrorThenANewDocument) {
    // The counter is kept in Ventas.mdb, not in the year's file, so a new document can still be
    // numbered 4 when the year cannot be read.
    Counter("Reps", "", 3);
    // No file was prepared for this year, so the document cannot be looked up.
    W().Abre_Documento("Reps", 1, "Orden de reparación", year_ - 5, "", 12);
    ASSERT_FALSE(ui::Dialogs::Shown().isEmpty());
    EXPECT_EQ(ui::Dialogs::Shown().last().kind, "msgbox");
    EXPECT_EQ(W().ID_Actual, -1);
    EXPECT_EQ(Text("txtNumero"), "4");
    EXPECT_FALSE(W().boImpreso);
    EXPECT_TRUE(Hidden("butEliminar"));
}

TEST_F(FrmUniversalTest, GuardedShowingLoadsNothingButEndsItsClosingSteps) {
    W().Abre_Tipo("Fact");
    C<QLineEdit>("txtNumero")->setText("555");
    // While this flag is set Muestra skips the loading, so the typed 555 stays where a new
    // document would have put its own number. The closing steps still run: the number is noted and
    // Mostrando ends false.
    W().boEntra_Muestra = true;
    W().ID_Actual = -1;
    W().Muestra();
    EXPECT_EQ(Text("txtNumero"), "555");
    EXPECT_EQ(NumeroAnterior(), 555);
    EXPECT_FALSE(W().Mostrando);
    EXPECT_TRUE(W().boEntra_Muestra);
    EXPECT_FALSE(Hidden("cmdOK"));
    // Muestra leaves the flag as it found it, so whoever sets it must clear it; left on, it would
    // stop later loads in the shared window.
    W().boEntra_Muestra = false;
}

// ------------------------------------------------------------------ numbering

TEST_F(FrmUniversalTest, NumberBoxOpensTheStoredDocumentOrStartsANewOne) {
    Header("Fact", 40000, "", QVariant(), "Grande S.A.");
    Header("Fact", 12, "", QVariant(), "Pequeño S.L.");
    Counter("Fact", "", 50000);
    W().Abre_Tipo("Fact");
    // Focus changes need an active window, so the frame is made the active one before the box is
    // used.
    QApplication::setActiveWindow(W().Frame());
    auto* numero = C<QLineEdit>("txtNumero");
    // Plays one visit to the number box: the focus arrives while the old text is still there, the
    // text changes, then the focus leaves. The focus events are sent directly, so the handling
    // runs even when setFocus changes nothing.
    auto leave = [&](const QString& text) {
        numero->setFocus();
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(numero, &in);
        numero->setText(text);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(numero, &out);
    };
    leave("40000");
    EXPECT_EQ(W().ID_Actual, 40000);
    EXPECT_EQ(Text("cmbClientes"), "Grande S.A.");

    // Leaving it unchanged shows nothing new: edits stay.
    C<QComboBox>("cmbClientes")->setEditText("Cambiado");
    // The number is the one already on screen, so the document is not loaded again and the edited
    // client name survives.
    leave("40000");
    EXPECT_EQ(Text("cmbClientes"), "Cambiado");

    // Another number over the edits asks once the focus has moved on; Sí
    // shows that document.
    ui::Dialogs::ClearShown();
    // Queued before the focus moves, since the question needs an answer as soon as it appears.
    ui::Dialogs::QueueAnswer(ui::vbYes);
    numero->setFocus();
    numero->setText("12");
    C<QLineEdit>("txtFecha")->setFocus();
    // The question comes after the focus change has ended, so pending events have to run before
    // the prompt and the document can be checked.
    QApplication::processEvents();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El documento en pantalla no se ha grabado. ¿Desea abandonarlo?");
    EXPECT_EQ(Text("cmbClientes"), "Pequeño S.L.");
    // A number not stored: the lines go, a new document with the next number.
    leave("777");
    // Document 12 has just been loaded and not edited, so this step expects no question and queues
    // no answer.
    EXPECT_EQ(W().ID_Actual, -1);
    EXPECT_EQ(Text("txtNumero"), "50001");
    EXPECT_EQ(Text("cmbClientes"), "");
    // Text that is no number looks nothing up: it stays for the check.
    leave("abc");
    EXPECT_EQ(Text("txtNumero"), "abc");
    EXPECT_EQ(W().ID_Actual, -1);
}

// A number the Numero column (Long) cannot hold is taken as a text that is no
// number: Enter starts a new document (or refuses what is not digits alone),
// the arrows step from 0. The box never
// shows a huge number born of an overflow.
TEST_F(FrmUniversalTest, NumberBoxTakesANumberTheColumnCannotHoldAsNoNumber) {
    Header("Fact", 1, "", QVariant(), "Primero S.L.");
    Header("Fact", 12, "", QVariant(), "Pequeño S.L.");
    Counter("Fact", "", 50000);
    W().Abre_Tipo("Fact");
    QWidget* w = W().Widget()->window();
    // Real key presses and focus changes are used here, so the window has to be shown and active
    // first.
    w->show();
    w->activateWindow();
    QApplication::processEvents();
    auto* numero = C<QLineEdit>("txtNumero");
    auto* fecha = C<QLineEdit>("txtFecha");
    // Types into the box showing document 12, as a user does.
    auto teclea = [&](const QString& texto) {
        // Moving the focus away first makes the next call a real entry into the number box, even
        // if it already had the focus.
        fecha->setFocus();
        numero->setFocus();
        numero->selectAll();
        QTest::keyClicks(numero, "12");
        QTest::keyClick(numero, Qt::Key_Return);
        QApplication::processEvents();
        // Each round must start from document 12, or a document left by the previous round could
        // pass for the result of this one.
        ASSERT_EQ(Text("cmbClientes"), "Pequeño S.L.");
        numero->setFocus();
        numero->selectAll();
        QTest::keyClicks(numero, texto);
        // Makes sure the box took every character as typed; a shortened text would no longer test
        // a number out of range.
        ASSERT_EQ(numero->text(), texto);
    };
    auto flecha = [&](const char* boton) {
        C<QPushButton>(boton)->click();
        QApplication::processEvents();
    };
    // The values lie outside the 32-bit range -2147483648 to 2147483647, two of them by exactly
    // one. Others reach or pass the 64-bit limits, and 1e308 fits only a floating-point number, so
    // each width of conversion is tried.
    for (const char* t : {"1e308", "-1e308", "99999999999999999999", "9223372036854775807", "-9223372036854775809",
                          "2147483648", "-2147483649"}) {
        const QString texto = QString::fromLatin1(t);
        SCOPED_TRACE(t);
        ui::Dialogs::ClearShown();
        // Enter: digits alone start a new document with the next number;
        // anything else is said, with the focus back in the box and
        // document 12 still shown.
        teclea(texto);
        QTest::keyClick(numero, Qt::Key_Return);
        QApplication::processEvents();
        // Three of the seven texts are digits alone and start a new document; a sign or an
        // exponent sends the other four to the message.
        if (Basico::Son_Digitos(texto)) {
            EXPECT_EQ(Text("txtNumero"), "50001");
            EXPECT_EQ(W().ID_Actual, -1);
            EXPECT_EQ(Text("cmbClientes"), "");
            EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
        } else {
            EXPECT_EQ(ui::Dialogs::LastPrompt(), "El número introducido no es válido.");
            EXPECT_EQ(QApplication::focusWidget(), numero);
            EXPECT_EQ(Text("txtNumero"), texto);
            // The refused text changes nothing: document 12 is still the one loaded, although the
            // box shows something else.
            EXPECT_EQ(W().ID_Actual, 12);
        }
        // Emptied so that the last check of the round sees only what the arrows caused.
        ui::Dialogs::ClearShown();

        // Typed, then an arrow: ">" goes from 0 to document 1, "<" to -1,
        // which is not stored: a new document.
        teclea(texto);
        // The unusable text counts as 0, so one step forward looks for 0 + 1, which is stored.
        flecha("Picture5");
        EXPECT_EQ(Text("txtNumero"), "1");
        EXPECT_EQ(Text("cmbClientes"), "Primero S.L.");
        teclea(texto);
        // One step back from 0 looks for -1, which is not stored, so the next number from the
        // counter appears, 50000 + 1.
        flecha("Picture4");
        EXPECT_EQ(Text("txtNumero"), "50001");
        EXPECT_EQ(W().ID_Actual, -1);

        // The number put in the box while the focus is elsewhere, then an
        // arrow: the box takes the focus with that text in it.
        for (const char* boton : {"Picture5", "Picture4"}) {
            SCOPED_TRACE(boton);
            fecha->setFocus();
            // setText puts the text in without the box having the focus, a different path from
            // typing it.
            numero->setText(texto);
            flecha(boton);
            EXPECT_EQ(Text("txtNumero"), QString(boton) == "Picture5" ? "1" : "50001");
            EXPECT_FALSE(Text("txtNumero").startsWith("-")) << Text("txtNumero").toStdString();
        }
        EXPECT_TRUE(ui::Dialogs::Shown().isEmpty()) << "the arrows write digits: nothing to say";
    }
}

TEST_F(FrmUniversalTest, SeriesChangeRenumbersAndReadsThatSeriesLayout) {
    Ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('', 1, 0)");
    Ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('B', 0, 0)");
    Counter("Fact", "B", 41);
    // Values are counted from the first line after the heading, so v1 is value 1. The six headings
    // matter for the section count checked further down.
    QStringList layout = {"[*1*]", "v1", "v2", "[*2*]", "w1", "[*3*]", "[*4*]", "[*5*]", "[*6*]", "x"};
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpFact.ini"), layout));
    // The ticket reads this model instead of a file of its own kind; the distinct text "modelo"
    // shows which one was loaded.
    ASSERT_TRUE(files::WriteLines(PathOf("ModeloConfImp.ini"), {"[*1*]", "modelo"}));

    W().Abre_Tipo("Fact");
    EXPECT_TRUE(QFile::exists(PathOf("ConfImpFact.ini")));
    EXPECT_EQ(Basico::Valores_Impresion.value(1).Valor, "v1") << "the first activation reads the kind's layout";
    Header("Fact", 9, "", QVariant());
    Line("Fact", 9, "", "A1", "1", "1", "0", "1", 0);
    // An unsaved draft, there to show that changing the series discards what is on screen.
    C<QLineEdit>("txtObservaciones")->setText("borrador");

    // Besides taking the next number of series B, 41 + 1, the change switches to ConfImpFactB.ini.
    // That file does not exist yet and is made from the kind's own layout, which is why value 1 is
    // still v1.
    W().Impon_Serie("B");
    EXPECT_EQ(W().Serie(), "B");
    EXPECT_EQ(Text("txtNumero"), "42");
    EXPECT_EQ(W().ID_Actual, -1);
    EXPECT_EQ(Text("txtObservaciones"), "") << "the document on screen is dropped";
    ASSERT_TRUE(QFile::exists(PathOf("ConfImpFactB.ini")));
    EXPECT_EQ(frmConfImp().Fichero, "ConfImpFactB.ini");
    EXPECT_EQ(Basico::Num_Secciones_Impresion, 7) << "six sections gain the labour captions";
    EXPECT_EQ(Basico::Valores_Impresion.value(1).Valor, "v1");

    // A ticket never reads or makes a layout under its settings' name.
    W().Abre_Tipo("Ticket");
    W().Impon_Serie("B");
    EXPECT_EQ(Basico::Valores_Impresion.value(1).Valor, "modelo");
    EXPECT_FALSE(QFile::exists(PathOf("ConfImpTicket.ini")));
    EXPECT_FALSE(QFile::exists(PathOf("ConfImpTicketB.ini")));

    // The locator's own selection does not renumber.
    W().Close();   // whatever the document on screen held
    // Opening a stored document also sets the series in the list. If that counted as a change by
    // the user, the document would be replaced by a new one instead of showing number 9.
    W().Abre_Documento("Fact", 1, "Facturas", year_, "", 9);
    EXPECT_EQ(Text("txtNumero"), "9");
    EXPECT_EQ(W().ID_Actual, 9);
}

TEST_F(FrmUniversalTest, SeriesNameWithPathCharactersMakesNoFileOutsideTheFolder) {
    // A series name that could lead to another folder is not added to the file name; the kind's
    // plain name is used. An ordinary one goes in before the extension.
    frmConfImp().Fichero_Serie("ConfImpFact.ini", "../x");
    EXPECT_EQ(frmConfImp().Fichero, "ConfImpFact.ini");
    frmConfImp().Fichero_Serie("ConfImpFact.ini", "B");
    EXPECT_EQ(frmConfImp().Fichero, "ConfImpFactB.ini");
    EXPECT_FALSE(QFile::exists(PathOf("ConfImpFactB.ini"))) << "no base file, no copy";
}

// ------------------------------------------------------------------ layout

TEST_F(FrmUniversalTest, LayoutStretchesTheRowsAndColumnsToTheWidth) {
    struct Case {
        bool codes;
        int rates;
        int corrector;
        bool codeBox;
        int clientesLeft, clientesWidth, concepto, command4, picture3;
        int col2, col8;
    };
    // Sizes are in twips. With or without the code box the client box ends at 8295: 2655 + 5640 or
    // 1215 + 7080. With a single rate the concept box gains 795, from 4320 to 5115: the 645 of the
    // unused rate column plus the 150 by which Picture3 moves right. A corrector of -1 hides the
    // code box even when codes are switched on.
    const Case cases[] = {
        {true, 2, 1, true, 2655, 5640, 4320, 8295, 11310, 4695, 645},
        {true, 1, 1, true, 2655, 5640, 5115, 8295, 11460, 5490, 0},
        {false, 2, 1, false, 1215, 7080, 4320, 8295, 11310, 4695, 645},
        {true, 2, -1, false, 1215, 7080, 4320, 8295, 11310, 4695, 645},
        {true, 2, 0, true, 2655, 5640, 4320, 8295, 11310, 4695, 645},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codes << " " << c.rates << " " << c.corrector);
        Ventas("DELETE FROM Tasas_Imp");
        // The first rate is 21 - 0 = 21 and is the default for sales; the second is 21 - 11 = 10.
        for (int i = 0; i < c.rates; ++i)
            Ventas("INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (?, 0, ?, 0)",
                   {21.0 - 11 * i, i == 0 ? 1 : 0});
        QStringList conf;
        files::ReadLines(PathOf("Conf_Gral.ini"), conf);
        // The option is changed through the settings form and accepted before the document window
        // opens, so that the window starts with the new value.
        frmConfGral().Show();
        frmConfGral().Ctl<QCheckBox>("Check4")->setChecked(c.codes);
        frmConfGral().Acepta_Configuracion();
        frmConfGral().Close();

        W().Abre_Nuevo("Fact", c.corrector, "Facturas");
        W().Widget()->resize(800, W().Widget()->height());   // 12000 twips
        // Called directly because Qt holds back the resize event of a hidden widget until it is
        // shown.
        W().Ajusta_Controles();
        auto tw = [](const char* n) { return frmu::Rect(C(n)); };
        EXPECT_EQ(tw("Grid").width(), 11820);
        EXPECT_EQ(tw("Command6").left(), 8970);
        EXPECT_EQ(Hidden("txtCodCli"), !c.codeBox);
        EXPECT_EQ(tw("cmbClientes").left(), c.clientesLeft);
        EXPECT_EQ(tw("cmbClientes").width(), c.clientesWidth);
        EXPECT_EQ(tw("Command4").left(), c.command4);
        EXPECT_EQ(tw("cmbConcepto").width(), c.concepto);
        EXPECT_EQ(tw("Picture3").left(), c.picture3);
        EXPECT_EQ(Hidden("cmbTasa"), c.rates < 2);
        ui::Grid* g = W().Grid();
        EXPECT_EQ(g->ColWidth(1), 1755);
        EXPECT_EQ(g->ColWidth(2), c.col2);
        EXPECT_EQ(g->ColWidth(4), 1425);
        // Column 7 is kept at width 0, so its content is never seen.
        EXPECT_EQ(g->ColWidth(7), 0);
        EXPECT_EQ(g->ColWidth(8), c.col8);
        // Each column sits under the box that feeds it (the code box overlaps
        // the concept box by one pixel in the design).
        auto upTo = [g](int col) {
            // Adds the widths of the columns before the given one, which is its left edge inside
            // the grid: for column 3, columns 0, 1 and 2.
            int x = 0;
            for (int i = 0; i < col; ++i) x += g->ColWidth(i);
            return x;
        };
        // The tolerance of 15 twips is one pixel, as 800 pixels make 12000 twips.
        EXPECT_NEAR(tw("Grid").left() + upTo(3), tw("txtUds").left(), 15);
        EXPECT_NEAR(tw("Grid").left() + upTo(6), tw("txtTotal_Linea").left(), 15);
        // With a single rate both the column and its box are hidden, so there is nothing to line
        // up.
        if (c.rates > 1) EXPECT_NEAR(tw("Grid").left() + upTo(8), tw("cmbTasa").left(), 15);
    }
}

// ------------------------------------------------------------------ appointment

TEST_F(FrmUniversalTest, AppointmentOpensARepairOrderWithItsData) {
    // The appointment call passes no e-mail address, so the one expected at the end can only come
    // from this client's row, found by name.
    Ventas("INSERT INTO Clientes (Codigo, Nombre, EMail) VALUES ('1', 'Marta Gil', 'marta@correo.es')");
    Counter("Reps", "", 20);
    W().Entrada_Taller("Marta Gil", "X1", "Sol 1", "Vigo", "Pontevedra", "36201", "600", "0000BBB", "1.6",
                       "Seat", "Ibiza", "120000", "VS123", "Azul");
    EXPECT_EQ(W().Nombre_Form, "Reps");
    EXPECT_EQ(W().Caption(), "Orden de reparación");
    EXPECT_EQ(Text("txtNumero"), "21");
    EXPECT_EQ(Text("cmbClientes"), "Marta Gil");
    EXPECT_EQ(W().NSerie, "0000BBB");
    EXPECT_EQ(W().Tipo, "120000");
    EXPECT_EQ(W().Color, "Azul");
    EXPECT_EQ(W().EMail, "marta@correo.es");
    EXPECT_FALSE(W().ImpideMostrarAveria);
}

TEST_F(FrmUniversalTest, BreakdownSheetListComesFromAveriaIni) {
    // The list is consulted by kind alone, so setting the name is enough and no window has to be
    // opened.
    W().Nombre_Form = "Reps";
    EXPECT_TRUE(W().Muestra_Datos_Averia_Primero());
    W().Nombre_Form = "Fact";
    EXPECT_FALSE(W().Muestra_Datos_Averia_Primero());
    // Without the file only the repair order of the two kinds tried says yes. Once it exists its
    // lines replace that default: " fact " matches Fact without regard to case or outer spaces,
    // and Reps, not being listed, now says no.
    ASSERT_TRUE(files::WriteLines(PathOf("Averia.ini"), {" fact ", "Alb"}));
    EXPECT_TRUE(W().Muestra_Datos_Averia_Primero());
    W().Nombre_Form = "Reps";
    EXPECT_FALSE(W().Muestra_Datos_Averia_Primero());
}

TEST_F(FrmUniversalTest, EscapeClosesWithoutSaving) {
    W().Abre_Tipo("Pres");
    ASSERT_TRUE(W().IsLoaded());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    // The keys go to the number box and not to the form, so Escape has to work while a control has
    // the focus. Both the press and the release are sent, as a real keyboard would.
    QApplication::sendEvent(C("txtNumero"), &press);
    QApplication::sendEvent(C("txtNumero"), &release);
    EXPECT_FALSE(W().IsLoaded());
    W().Nombre_Form = "Pres";
    EXPECT_EQ(W().Nombre_Form, "Pres") << "public variables outlive the window";
}

// ------------------------------------------------------------------ speed

TEST_F(FrmUniversalTest, StoredRepairOrderOfAHundredLinesShowsFastInABigYear) {
    {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year_)));
        // One transaction covers all 100,099 inserts, so the setup does not commit each row by
        // itself.
        ASSERT_TRUE(base.BeginTrans());
        for (int n = 1; n <= 50000; ++n) {
            base.Execute("INSERT INTO GralReps (Numero, Serie, Fecha, Cliente) VALUES (?, '', '2026-01-02', ?)",
                         {n, QStringLiteral("Cliente %1").arg(n % 900)});
            base.Execute("INSERT INTO DetReps (Numero, Serie, CBarras, Cantidad, PVPMon1, TotalMon1, Tasa, iOrden) "
                         "VALUES (?, '', 'X', '1', '1', '1', 21, 0)",
                         {n});
        }
        // Document 25000 already has line X with order 0. These 99 take orders 1 to 99, which
        // makes 100 lines; with the empty row the grid has 101, and L98 stands in row 99.
        for (int i = 0; i < 99; ++i)
            base.Execute("INSERT INTO DetReps (Numero, Serie, CBarras, Cantidad, PVPMon1, TotalMon1, Tasa, iOrden) "
                         "VALUES (25000, '', ?, '2', '3.5', '7', 21, ?)",
                         {QStringLiteral("L%1").arg(i), i + 1});
        ASSERT_TRUE(base.CommitTrans());
        Basico::Indices_Base_Ano(base);
        base.Close();
    }
    // Opened before the clock starts, so only the loading of the document is measured and not the
    // building of the window.
    W().Abre_Tipo("Reps");
    QElapsedTimer t;
    t.start();
    W().ID_Actual = 25000;
    W().Muestra();
    const qint64 ms = t.elapsed();
    EXPECT_EQ(W().Grid()->Rows(), 101);
    EXPECT_EQ(W().Grid()->TextMatrix(99, 1), "L98");
    EXPECT_LT(ms, Budget(150)) << "well under 50 ms on a quiet machine";
    std::cout << "[ figure ] stored 100-line repair order shown in " << ms << " ms\n";
}

// ------------------------------------------------------------------ totals panel

TEST_F(FrmUniversalTest, TotalsPanelFollowsTheLayoutFlagsAndTheFranchiseSwitch) {
    // Value 7 (company lines) and value 52 (conformity lines) are 0, so the
    // "do not show" flags stand at 73, 76, 79, 82 and 85: tax 1 hidden.
    QStringList layout = {"[*1*]"};
    // The heading is at index 0, so the "1" for position 76 is value 76, the flag that hides tax
    // 1.
    for (int pos = 1; pos <= 90; ++pos) layout << (pos == 76 ? "1" : "0");
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpFact.ini"), layout));
    W().Abre_Tipo("Fact");
    EXPECT_TRUE(Hidden("txtPorcIva"));
    EXPECT_TRUE(Hidden("Label18"));
    EXPECT_FALSE(Hidden("txtBase"));
    EXPECT_EQ(Text("txtPorcIva"), "0") << "a hidden tax box gives a new document no tax";
    EXPECT_TRUE(Hidden("txtFranquicia"));
    // The row is right-aligned: the total ends the width of the entry button
    // short of the panel's edge.
    auto tw = [](const char* n) { return frmu::Rect(C(n)); };
    EXPECT_EQ(tw("txtTotal").left() + tw("Label22").width(), tw("Picture2").width() - tw("Picture3").width());

    // The leading space is deliberate: the switch must be read trimmed. The file carries the name
    // of the Reps kind, so invoices are not affected.
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpReps.fran"), {" 1"}));
    W().Abre_Tipo("Reps");
    // The tax box is back because the flag was set in the invoice layout only.
    EXPECT_FALSE(Hidden("txtPorcIva"));
    EXPECT_FALSE(Hidden("txtFranquicia"));
    EXPECT_FALSE(Hidden("txtTotPagar"));
    EXPECT_GT(tw("txtTotPagar").left(), tw("txtTotal").left());
}

TEST_F(FrmUniversalTest, TotalsOfTheLinesAndLabour) {
    struct Case {
        const char* kind;
        const char* iva;
        const char* ret;
        const char* base;
        const char* impIva;
        const char* impRet;
        const char* total;
    };
    // Fact: lines of 60 + 40 plus labour of 10 make a base of 110; 21 % adds 23.10 and the 15 %
    // retention takes off 16.50, leaving 116.60. Ticket: the lines add up to 110 with tax
    // included, so the base is 110 / 1.10 = 100.
    const Case cases[] = {
        {"Fact", "21", "15", "110.00", "23.10", "16.50", "116.60"},
        {"Ticket", "10", "0", "100.00", "10.00", "0.00", "110.00"},   // prices carry the tax
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        W().Close();   // whatever the document on screen held
        W().Abre_Tipo(c.kind);
        ui::Grid* g = W().Grid();
        // Two rows for the lines and a last one left empty, as the window itself keeps it.
        g->SetRows(3);
        g->SetTextMatrix(0, 3, "2");
        g->SetTextMatrix(0, 6, QString(c.kind) == "Ticket" ? "66" : "60");
        g->SetTextMatrix(0, 8, c.iva);
        g->SetTextMatrix(1, 3, "1.5");
        g->SetTextMatrix(1, 6, QString(c.kind) == "Ticket" ? "44" : "40");
        g->SetTextMatrix(1, 8, c.iva);
        // Labour lines are global, so the previous case's line must go or the ticket would add it
        // to its own total.
        Basico::Vacia_Lineas_Obra();
        if (QString(c.kind) == "Fact") {
            Basico::Linea_Obra l;
            l.Nombre = "Chapa";
            l.Total = 10;
            l.Tasa = "21";
            Basico::Lineas_Obra.append(l);
            // The count is separate from the list and has to be set by hand after the append.
            Basico::Num_Lineas_Obra = 1;
        }
        C<QLineEdit>("txtPorcIva")->setText(c.iva);
        C<QLineEdit>("txtPorcRet")->setText(c.ret);
        // Writing to the grid and the rate boxes is only preparation; this call works out the
        // totals from them and from the labour lines.
        W().Actualiza_Final();
        EXPECT_EQ(Text("txtBase"), c.base);
        EXPECT_EQ(Text("txtImpIva"), c.impIva);
        EXPECT_EQ(Text("txtImpRet"), c.impRet);
        EXPECT_EQ(Text("txtTotal"), c.total);
        EXPECT_EQ(Text("lblUds"), "3.5");
    }
}
