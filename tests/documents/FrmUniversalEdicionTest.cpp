// Editing a document on screen: the actions on a clicked grid line, the
// party lookups by code and by name (payment method, bank account, party to
// invoice, shared names, missing clients, suppliers), the Enter chain of the
// entry row and the number buttons.
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "common/frmCalendar.h"
#include "common/frmYesNoMem.h"
#include "data/BaseAno.h"
#include "settings/MonedaActiva.h"
#include "data/Instalacion.h"
#include "documents/frmUniversal.h"
#include "parties/frmLocClientes.h"
#include "parties/frmLocProveedores.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class FrmUniversalEdicionTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        Basico::Usuario_Actual = QStringLiteral("Ana");
        Basico::Perfil_Actual.clear();
        Basico::Moneda_Activa = QStringLiteral("1");
        Basico::Crea_Base_Ano(QDate::currentDate().year());
        Ventas("DELETE FROM Series");
        Ventas("INSERT INTO Arts (CInt, CBarras, Concepto, PVPMon1, ImpVenta) VALUES (1, 'F100', 'Filtro', 10, '21')");
        // Lines of articles that are not on file: the creation offer is declined.
        frmYesNoMem().Graba_Respuesta(
            QString::fromUtf8("Dicho Artículo no fue dado de alta. ¿ Desea darlo de alta ahora ?"),
            QString::fromUtf8("Atención"), 2);
        ui::Dialogs::Reset();
    }
    void TearDown() override {
        FrmUniversal::Elige_Accion_Linea = [](bool, bool) { return -1; };
        frmLocClientes().Close();
        frmLocProveedores().Close();
        frmUniversal().Close();
        frmUniversal().Nombre_Form.clear();
        Basico::Perfil_Actual.clear();
        TestEnv::TearDown();
    }
    void Ventas(const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(base.Execute(sql, params)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    void Cliente(const QString& codigo, const QString& nombre, const QVariant& fpago, const QVariant& ccc,
                 const QVariant& banco, const QVariant& facturar) {
        Ventas("INSERT INTO Clientes (Codigo, Nombre, [Datos Bancarios], CCC, Banco, FacturarA) "
               "VALUES (?, ?, ?, ?, ?, ?)",
               {codigo, nombre, fpago, ccc, banco, facturar});
    }
    // Names may repeat (the default) or not.
    void Repite(bool on) {
        files::ItemWriter w;
        w.Number(2);
        w.Number(1);
        w.Text(on ? "0" : "1");
        ASSERT_TRUE(w.Save(PathOf("Conf_Gral.ini")));
    }
    static FrmUniversal& W() { return frmUniversal(); }
    template <class T = QWidget>
    static T* C(const char* name) { return W().Ctl<T>(QLatin1String(name)); }
    static QString Text(const char* name) {
        if (auto* e = C<QLineEdit>(name)) return e->text();
        if (auto* c = C<QComboBox>(name)) return c->currentText();
        return "<none>";
    }
    static void Set(const char* name, const QString& text) {
        if (auto* e = C<QLineEdit>(name)) e->setText(text);
        else if (auto* c = C<QComboBox>(name)) c->setEditText(text);
    }
    static ui::Grid& G() { return *W().Grid(); }
    static QStringList Row(int r) {
        QStringList l;
        for (int c = 0; c < 9; ++c) l << G().TextMatrix(r, c);
        return l;
    }
    // The concepts of the grid's rows, "" for blank ones, and the numbers.
    static QString Conceptos() {
        QStringList l;
        for (int r = 0; r < G().Rows(); ++r) l << G().TextMatrix(r, 0) + ":" + G().TextMatrix(r, 2);
        return l.join(' ');
    }
    void Abre(const char* kind) {
        W().Close();   // whatever the document on screen held
        ASSERT_TRUE(W().Abre_Tipo(kind));
    }
    void Lineas(int n) {
        for (int i = 1; i <= n; ++i) {
            Set("cmbCodigo", "");
            Set("cmbConcepto", QStringLiteral("L%1").arg(i));
            Set("txtUds", "1");
            Set("txtPrecio", QString::number(i * 10));
            Set("txtDto", "");
            Set("cmbTasa", "21");
            W().Introduce_Linea();
        }
    }
    // The program moving the grid's cursor and selection.
    static void Selecciona(int fila) {
        G().SetRow(fila);
        G().SetColSel(G().Col());
    }
    // A click of the clerk's on a cell of line `fila`.
    static void Pulsa(int fila) {
        QApplication::processEvents();
        const QRect celda = G().visualRect(G().model()->index(fila, 2));
        QTest::mouseClick(G().viewport(), Qt::LeftButton, {}, celda.center());
    }
    static int& Fila_Editada() { return W().iFila_Editada; }
    static bool& Click() { return W().boClick_Grid; }
    static bool& Mostrando() { return W().Mostrando; }
    static QString Facturar() { return W().FacturarA; }
};

// ------------------------------------------------------------------ line actions

TEST_F(FrmUniversalEdicionTest, LineActionsRearrangeTheGridAndTotals) {
    struct Case {
        int lineas, codigo, fila;
        const char* despues;
        const char* base;
        int actual;
    } cases[] = {
        {3, 1, 1, "1:L1 2:L3 :", "40.00", 1},             // delete a middle line
        {3, 1, 2, "1:L1 2:L2 :", "30.00", 2},             // delete the last: the blank row is current
        {1, 1, 0, ":", "0.00", 0},                        // the only line
        {3, 3, 1, "1:L2 2:L1 3:L3 :", "60.00", 3},        // up
        {3, 4, 1, "1:L1 2:L3 3:L2 :", "60.00", 3},        // down
        {3, 3, 0, "1:L1 2:L2 3:L3 :", "60.00", 3},        // up on the first line does nothing
        {5, 5, 2, "1:L1 2:L2 3: 4:L3 5:L4 6:L5 :", "150.00", 6},   // blank line above
        {3, 6, 1, "1:L1 2:L2 3: 4:L3 :", "60.00", 4},     // blank line below
        {3, 7, 1, "1:L1 2:L2 3:L2 4:L3 :", "80.00", 4},   // duplicate counts twice at once
        {3, -1, 1, "1:L1 2:L2 3:L3 :", "60.00", 3},       // closed without a choice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codigo << " on " << c.fila);
        Abre("Fact");
        Lineas(c.lineas);
        W().Accion_Linea(c.codigo, c.fila);
        EXPECT_EQ(Conceptos(), QString::fromUtf8(c.despues));
        EXPECT_EQ(Text("txtBase"), QString::fromUtf8(c.base));
        EXPECT_EQ(G().Row(), c.actual);
        EXPECT_EQ(Fila_Editada(), -1);
    }
}

TEST_F(FrmUniversalEdicionTest, ModifyTakesTheLineBackAndEnteringReplacesIt) {
    Abre("Fact");
    Lineas(3);
    G().SetTextMatrix(1, 5, "10");
    G().SetTextMatrix(1, 6, "18.00");
    W().Accion_Linea(2, 1);
    EXPECT_EQ(Text("cmbConcepto"), "L2");
    EXPECT_EQ(Text("txtPrecio"), "20.00");
    EXPECT_EQ(Text("txtDto"), "10");
    EXPECT_EQ(Text("txtTotal_Linea"), "18.00");   // copied as it was, not recomputed
    EXPECT_EQ(Fila_Editada(), 1);
    Set("txtUds", "2");   // typing recomputes again
    EXPECT_EQ(Text("txtTotal_Linea"), "36.00");
    W().Introduce_Linea();
    EXPECT_EQ(G().Rows(), 4);
    EXPECT_EQ(Row(1)[3], "2");
    EXPECT_EQ(Fila_Editada(), -1);
}

TEST_F(FrmUniversalEdicionTest, OnlyAMousePressOnALineAsksForAnAction) {
    Abre("Fact");
    Lineas(2);
    W().Widget()->window()->activateWindow();
    QApplication::processEvents();
    int preguntas = 0;
    bool primera = false, ultima = false;
    int respuesta = 1;
    FrmUniversal::Elige_Accion_Linea = [&](bool p, bool u) {
        ++preguntas;
        primera = p;
        ultima = u;
        return respuesta;
    };
    Selecciona(0);   // the program moving: nothing asked
    EXPECT_EQ(preguntas, 0);
    Click() = true;   // not even right after a press
    Selecciona(1);
    EXPECT_EQ(preguntas, 0);
    EXPECT_EQ(Conceptos(), "1:L1 2:L2 :");

    Pulsa(2);   // the blank last row: nothing asked, the focus on the code box
    EXPECT_EQ(preguntas, 0);
    EXPECT_FALSE(Click());
    EXPECT_EQ(G().window()->focusWidget(), C("cmbCodigo"));
    Pulsa(1);
    EXPECT_EQ(preguntas, 1);
    EXPECT_FALSE(primera);
    EXPECT_TRUE(ultima);
    EXPECT_EQ(Conceptos(), "1:L1 :");
    EXPECT_FALSE(Click());
    EXPECT_EQ(G().window()->focusWidget(), C("cmbCodigo"));

    // Closed without a choice: the cursor on the blank row. Two clicks on
    // one cell (the second changes no selection) leave nothing armed, and
    // the keys that move in the grid ask nothing.
    Lineas(1);
    respuesta = -1;
    Pulsa(0);
    EXPECT_EQ(preguntas, 2);
    EXPECT_TRUE(primera);
    EXPECT_EQ(Conceptos(), "1:L1 2:L1 :");
    Pulsa(2);
    Pulsa(2);
    EXPECT_FALSE(Click());
    G().setFocus();
    QTest::keyClick(&G(), Qt::Key_Up);
    EXPECT_EQ(G().Row(), 1);
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(G().window()->focusWidget(), C("cmbCodigo"));
}

// ------------------------------------------------------------------ party

TEST_F(FrmUniversalEdicionTest, NameLookupTakesPaymentAccountAndPartyToInvoice) {
    Cliente("C7", "Talleres O'Brien", "Recibo", "12345678901234567890", "Banco Norte", "Flotas SA");
    Cliente("C8", "Sin Forma", QVariant(), "11112222334444444444", "Banco Sur", QVariant());
    Cliente("C9", "Sin Cuenta", "Contado", QVariant(), "Banco Este", QVariant());
    for (bool repite : {true, false}) {
        SCOPED_TRACE(repite);
        Repite(repite);
        Abre("Fact");
        Set("cmbClientes", "talleres o'brien");   // case ignored, quotes matched
        Set("txtCCC", "antigua");
        W().Busca_Cliente_Nombre();
        EXPECT_EQ(Text("txtCodCli"), "C7");
        EXPECT_EQ(Text("txtFPago"), "Recibo");
        EXPECT_EQ(Text("txtCCC"), "1234 5678 90 1234567890 (Banco Norte)");
        EXPECT_EQ(Facturar(), "Flotas SA");
        W().Busca_Cliente_Nombre();   // the bank is never appended twice
        EXPECT_EQ(Text("txtCCC"), "1234 5678 90 1234567890 (Banco Norte)");
    }
    // No payment method on file and none on screen: the account is not shown.
    Abre("Fact");
    Set("txtFPago", "");
    Set("txtCCC", "previa");
    Set("cmbClientes", "Sin Forma");
    W().Busca_Cliente_Nombre();
    EXPECT_EQ(Text("txtCodCli"), "C8");
    EXPECT_EQ(Text("txtCCC"), "previa");
    EXPECT_EQ(Facturar(), "");
    // No account code but a bank: the earlier account does not stay.
    Set("cmbClientes", "Sin Cuenta");
    W().Busca_Cliente_Nombre();
    EXPECT_EQ(Text("txtFPago"), "Contado");
    EXPECT_EQ(Text("txtCCC"), " (Banco Este)");
}

TEST_F(FrmUniversalEdicionTest, SharedNameOpensTheLocatorWhenNamesMayRepeat) {
    Cliente("A1", "Garcia", "Recibo", "12345678901234567890", "Banco Uno", "Primero");
    Cliente("A2", "Garcia", "Contado", "99998888776666666666", "Banco Dos", "Segundo");
    Repite(false);
    Abre("Fact");
    Set("cmbClientes", "Garcia");
    W().Busca_Cliente_Nombre();
    EXPECT_EQ(Text("txtCodCli"), "A1");   // the first, without asking
    EXPECT_EQ(Facturar(), "Primero");
    EXPECT_FALSE(frmLocClientes().IsLoaded());

    Repite(true);
    Abre("Fact");
    Set("txtCodCli", "");
    Set("txtFPago", "");
    Set("cmbClientes", "Garcia");
    W().Busca_Cliente_Nombre();
    ASSERT_TRUE(frmLocClientes().IsLoaded());
    EXPECT_EQ(frmLocClientes().iMision, 1);
    EXPECT_FALSE(frmLocClientes().Aviso_Repetido()->isHidden());
    EXPECT_EQ(frmLocClientes().Nombre()->currentText(), "Garcia");
    // The locator has the focus in its name box, where the typing goes on.
    QApplication::processEvents();
    EXPECT_EQ(frmLocClientes().Widget()->window()->focusWidget(), frmLocClientes().Nombre());
    EXPECT_EQ(Text("txtCodCli"), "");   // left for the choice in the locator
    EXPECT_EQ(Text("txtFPago"), "");
    // The choice writes code, name and party to invoice back.
    frmLocClientes().iMision = 1;
    ui::Grid* g = frmLocClientes().Grid();
    int fila = -1;
    for (int r = 0; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c)
            if (g->TextMatrix(r, c) == "A2") fila = r;
    ASSERT_GE(fila, 0);
    g->SetRow(fila);
    frmLocClientes().Acepta_Cliente();
    EXPECT_EQ(Text("txtCodCli"), "A2");
    EXPECT_EQ(Text("cmbClientes"), "Garcia");
    EXPECT_EQ(Facturar(), "Segundo");
}

TEST_F(FrmUniversalEdicionTest, MissingClientIsOfferedOnlyWithTheRight) {
    Abre("Fact");
    Set("txtCodCli", "X");
    Set("cmbClientes", "Nadie");
    ui::Dialogs::QueueModal([](ui::Form& f) { static_cast<FrmYesNoMem&>(f).iRetorno = 2; });
    W().Busca_Cliente_Nombre();
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed());   // asked
    EXPECT_EQ(Text("txtCodCli"), "X");
    EXPECT_EQ(Text("cmbClientes"), "Nadie");

    Basico::Perfil_Actual = QStringLiteral("1111101111");   // no right to create clients
    ui::Dialogs::Reset();
    ui::Dialogs::QueueModal([](ui::Form& f) { static_cast<FrmYesNoMem&>(f).iRetorno = 1; });
    W().Busca_Cliente_Nombre();
    EXPECT_FALSE(ui::Dialogs::ScriptConsumed());   // not asked
    ui::Dialogs::Reset();
}

TEST_F(FrmUniversalEdicionTest, ShowingSupplierAndEmptyNameTakeNothing) {
    Cliente("C1", "Uno", "Recibo", "12345678901234567890", "Banco", "Otro");
    Ventas("INSERT INTO Proveedores (Proveedor, [Datos Bancarios]) VALUES ('Recambios Sur', 'Transferencia')");
    Abre("Fact");
    Set("cmbClientes", "Uno");
    Mostrando() = true;
    W().Busca_Cliente_Nombre();
    Mostrando() = false;
    EXPECT_EQ(Text("txtCodCli"), "");
    EXPECT_EQ(Text("txtCCC"), "");

    Abre("Compras");   // over the invoice changed above, which the editor asked about first
    ui::Dialogs::ClearShown();
    Set("txtCCC", "queda");
    Set("txtCodCli", "");
    Set("cmbClientes", "recambios sur");
    W().Busca_Cliente_Nombre();
    EXPECT_EQ(Text("txtFPago"), "Transferencia");
    EXPECT_EQ(Text("txtCCC"), "queda");
    EXPECT_EQ(Text("txtCodCli"), "");
    EXPECT_EQ(Facturar(), "");
    Set("cmbClientes", "Uno");   // a client's name is no supplier: nothing asked
    W().Busca_Cliente_Nombre();
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
}

TEST_F(FrmUniversalEdicionTest, CodeLookupWritesTheNameOrEmpties) {
    Cliente("K'1", "Con Comilla", QVariant(), QVariant(), QVariant(), QVariant());
    Abre("Fact");
    Set("txtCodCli", "K'1");
    W().Nombre_Cliente_Codigo();
    EXPECT_EQ(Text("cmbClientes"), "Con Comilla");
    Set("txtCodCli", "nada");
    W().Nombre_Cliente_Codigo();
    EXPECT_EQ(Text("cmbClientes"), "");
}

TEST_F(FrmUniversalEdicionTest, LookupsStayFastWithManyClients) {
    {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(base.BeginTrans());
        for (int i = 0; i < 20000; ++i)
            base.Execute("INSERT INTO Clientes (Codigo, Nombre) VALUES (?, ?)",
                         {QString::number(i), QStringLiteral("Cliente %1").arg(i)});
        ASSERT_TRUE(base.CommitTrans());
        base.Close();
    }
    Abre("Fact");
    QElapsedTimer t;
    t.start();
    Set("txtCodCli", "19999");
    W().Nombre_Cliente_Codigo();
    W().Busca_Cliente_Nombre();
    EXPECT_EQ(Text("cmbClientes"), "Cliente 19999");
    EXPECT_LT(t.elapsed(), Budget(100));   // both lookups together
}

// ------------------------------------------------------------------ Enter chain and buttons

TEST_F(FrmUniversalEdicionTest, EnterChainAndNumberButtons) {
    Abre("Fact");
    QWidget* w = W().Widget();
    w->show();
    w->activateWindow();
    QApplication::processEvents();
    struct Case {
        const char *codigo, *concepto;
        bool enCodigo;
        const char* destino;
    } cases[] = {
        {"", "", true, "cmbConcepto"},
        {"NOEXISTE", "", true, "cmbConcepto"},
        {"F100", "", true, "txtUds"},
        {"", "", false, "txtObservaciones"},
        {"", "Algo", false, "txtUds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destino);
        Set("cmbCodigo", c.codigo);
        Set("cmbConcepto", c.concepto);
        if (c.enCodigo)
            W().Codigo_Enter();
        else
            W().Concepto_Enter();
        QApplication::processEvents();
        QWidget* f = w->window()->focusWidget();
        ASSERT_NE(f, nullptr);
        QWidget* esperado = C(c.destino);
        EXPECT_TRUE(f == esperado || esperado->isAncestorOf(f)) << f->objectName().toStdString();
    }
    EXPECT_TRUE(C<QPushButton>("Command3")->isEnabled()) << "the labour window is there";
    EXPECT_TRUE(C<QPushButton>("Command26")->isEnabled()) << "every kind prints";
    EXPECT_TRUE(C<QPushButton>("Command4")->isEnabled());
    // The franchise takes a decimal comma.
    auto* franquicia = C<QLineEdit>("txtFranquicia");
    franquicia->clear();
    QKeyEvent coma(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, ",");
    QKeyEvent cinco(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(franquicia, &cinco);
    QApplication::sendEvent(franquicia, &coma);
    QApplication::sendEvent(franquicia, &cinco);
    EXPECT_EQ(franquicia->text(), "5.5");
    // The number steps down and up (the entry row emptied: a line typed in
    // it would be asked about first).
    Set("cmbCodigo", "");
    Set("cmbConcepto", "");
    Set("txtNumero", "7");
    W().Cambia_Numero(-1);
    EXPECT_EQ(Text("txtNumero"), "6");
    Set("txtNumero", "");
    W().Cambia_Numero(1);
    EXPECT_EQ(Text("txtNumero"), "1");
}

TEST_F(FrmUniversalEdicionTest, EmptyConceptOfATicketAndEnterInThePaymentFinish) {
    Abre("Ticket");
    Set("cmbClientes", "Contado");
    Set("cmbCodigo", "");
    Set("cmbConcepto", "");
    QString abierta;
    ui::Dialogs::QueueModal([&abierta](ui::Form& f) { abierta = f.Name(); });   // closed with Escape
    W().Concepto_Enter();
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
    EXPECT_EQ(abierta, "frmTicket");
    abierta.clear();
    ui::Dialogs::QueueModal([&abierta](ui::Form& f) { abierta = f.Name(); });
    emit C<QComboBox>("txtFPago")->lineEdit()->returnPressed();
    EXPECT_EQ(abierta, "frmTicket");
    // Enter in the date leads to the party; in the observations to the payment.
    Abre("Fact");
    QWidget* w = W().Widget();
    emit C<QLineEdit>("txtFecha")->returnPressed();
    QWidget* f = w->window()->focusWidget();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f == C("cmbClientes") || f == C("txtCodCli") || C("cmbClientes")->isAncestorOf(f));
    emit C<QLineEdit>("txtObservaciones")->returnPressed();
    f = w->window()->focusWidget();
    EXPECT_TRUE(f == C("txtFPago") || C("txtFPago")->isAncestorOf(f));
}

TEST_F(FrmUniversalEdicionTest, DateAndPartyLocatorButtons) {
    Abre("Fact");
    // The date picker starts on the box's date, or on today for a text that is no date.
    struct Case {
        const char* antes;
        QString inicio;
    } cases[] = {{"03/02/2025", "03/02/2025"}, {"no es fecha", QDate::currentDate().toString("dd/MM/yyyy")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.antes);
        Set("txtFecha", c.antes);
        QString inicio;
        ui::Dialogs::QueueModal([&inicio](ui::Form& f) {
            auto& cal = static_cast<FrmCalendar&>(f);
            inicio = cal.Fecha_Mostrada();
            cal.Pulsa_Flecha(1);   // a year on
            cal.Pulsa_OK();
        });
        C<QPushButton>("Picture6")->click();
        EXPECT_EQ(inicio, c.inicio);
        EXPECT_EQ(Text("txtFecha"), QDate::fromString(c.inicio, "dd/MM/yyyy").addYears(1).toString("dd/MM/yyyy"));
    }
    // The party locator: clients for sales, suppliers for purchases, both handing their choice back.
    C<QPushButton>("Command4")->click();
    ASSERT_TRUE(frmLocClientes().IsLoaded());
    EXPECT_EQ(frmLocClientes().iMision, 1);
    EXPECT_EQ(frmLocClientes().Orden, "Nombre");
    frmLocClientes().Close();
    Abre("Compras");
    C<QPushButton>("Command4")->click();
    ASSERT_TRUE(frmLocProveedores().IsLoaded());
    EXPECT_EQ(frmLocProveedores().iMision, 1);
    EXPECT_EQ(frmLocProveedores().Orden, "Proveedor");
}

TEST_F(FrmUniversalEdicionTest, ALongConceptOpensTheLongConceptEditorAndComesBack) {
    auto editorShown = [] {
        int n = 0;
        for (const ui::ShownMessage& m : ui::Dialogs::Shown())
            if (m.kind == "modal" && m.prompt == "frmLCon") ++n;
        return n;
    };
    W().Abre_Tipo("Fact");
    auto* concepto = C<QComboBox>("cmbConcepto");
    ASSERT_NE(concepto, nullptr);
    ui::Dialogs::ClearShown();
    concepto->setEditText(QString(50, QChar('x')));
    EXPECT_EQ(editorShown(), 0) << "fifty characters fit the box";
    const QString largo = QString(51, QChar('x'));
    ui::Dialogs::QueueModal([](ui::Form& f) { f.Ctl<QPushButton>("cmdOk")->click(); });
    concepto->setEditText(largo);
    EXPECT_EQ(editorShown(), 1);
    EXPECT_EQ(concepto->currentText(), largo);
}
