// The document window's article lines: the entry row's computations, the
// article lookup by code and concept, entering lines (first-line rates,
// edit mode, the creation offer, purchase price checks), the merging of
// equal lines and labour lines, the totals with one and several rates, the
// labour total of a stored document, and the speed of the lists.
#include "catalogue/frmArts.h"
#include "catalogue/frmEtiquetas.h"
#include "catalogue/frmLocArts.h"
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "common/Basico_Vencimientos.h"
#include "common/frmYesNoMem.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "documents/Banderas_Documento.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QPixmap>

// Shared ground for the tests below. Documents are opened with Abre, lines typed with Linea or
// Obra, and the results read back as text through Text, Row and Lista. The window is a single
// shared object and the labour lines are globals, so SetUp and TearDown must both clear what one
// test could leave to the next.
class FrmUniversalLineasTest : public TestEnv {
protected:
    // The sales tables must exist before the rows below are changed, and the year's own database
    // is created here because the stored labour test writes into it. The user, profile, currency
    // and schedule are globals, so they are set again for each test.
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        Basico::Usuario_Actual = QStringLiteral("Ana");
        Basico::Perfil_Actual.clear();
        Basico::Moneda_Activa = QStringLiteral("1");
        Basico::ClearSchedule();
        Basico::Vacia_Lineas_Obra();
        year_ = QDate::currentDate().year();
        Basico::Crea_Base_Ano(year_);
        // Series and rates are emptied first, so the three rates inserted next are the whole
        // table. 21 is the one marked with PVentas 1, and the tests expect it as the default: it
        // returns after an unknown code and after each entered line.
        Ventas("DELETE FROM Series");
        Ventas("DELETE FROM Tasas_Imp");
        for (double t : {21.0, 10.0, 4.0})
            Ventas("INSERT INTO Tasas_Imp (Tasa1, PVentas) VALUES (?, ?)", {t, t == 21.0 ? 1 : 0});
        // Many expected figures rest on these two articles: F100 sells at 10, costs 6 and is taxed
        // at 21; B200 sells at 4 and is taxed at 10. The article number 1 also links F100 to the
        // supplier prices added in the purchase test.
        Articulo(1, "F100", "Filtro de aceite", 10, 6, "21");
        Articulo(2, "B200", "Bujía", 4, 2.5, "10");
        // The REq flag decides the surcharge: for client 1 a line at 21 brings 5.2 as well, for
        // client 2 the surcharge stays 0.
        Ventas("INSERT INTO Clientes (Codigo, Nombre, REq) VALUES ('1', 'Recargo SL', 1)");
        Ventas("INSERT INTO Clientes (Codigo, Nombre, REq) VALUES ('2', 'Normal SL', 0)");
        // Lines of articles that are not on file: the creation offer is declined.
        frmYesNoMem().Graba_Respuesta(kAlta, QString::fromUtf8("Atención"), 2);
    }
    // The stored answer is found by this exact text together with the caption. SetUp records it
    // and the unknown article test removes it, so both must use the same string.
    const QString kAlta = QString::fromUtf8("Dicho Artículo no fue dado de alta. ¿ Desea darlo de alta ahora ?");
    // The forms are closed while the test's data still exists, and the base class takes the
    // environment down last. The window's form name is cleared by hand since the same window
    // object serves the next test.
    void TearDown() override {
        frmArts().Close();
        frmLocArts().Close();
        frmUniversal().Close();
        frmUniversal().Nombre_Form.clear();
        Basico::Vacia_Lineas_Obra();
        TestEnv::TearDown();
    }

    // Opens and closes the database around a single statement, so no connection is held while the
    // window uses the same file. A failed ASSERT leaves only this helper: the failure is recorded
    // and the calling test goes on.
    void Ventas(const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(base.Execute(sql, params)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    // The supplier left by default, Recambios Sur, is the article's usual supplier, whose name the
    // purchase order warning must show.
    void Articulo(long cint, const char* codigo, const char* concepto, double pvp, double puc, const char* tasa,
                  const char* proveedor = "Recambios Sur") {
        Ventas("INSERT INTO Arts (CInt, CBarras, Concepto, PVPMon1, PUCMon1, ImpVenta, Proveedor) "
               "VALUES (?, ?, ?, ?, ?, ?, ?)",
               {qint64(cint), QString::fromUtf8(codigo), QString::fromUtf8(concepto), pvp, puc,
                QString::fromUtf8(tasa), QString::fromUtf8(proveedor)});
    }
    // Writes the settings file that switches the merging of equal lines. Only the last item
    // depends on the argument. The merging test calls it before opening the document.
    void Agrupar(bool on) {
        files::ItemWriter w;
        w.Number(4);
        w.Number(1);
        w.Text("1");
        w.Number(4);
        w.Number(2);
        w.Text(on ? "1" : "0");
        ASSERT_TRUE(w.Save(PathOf("Conf_Gral.ini")));
    }
    static FrmUniversal& W() { return frmUniversal(); }
    // Finds a control by name and type. Text and Set try one type after another and count on a
    // null result when the control is of another type.
    template <class T = QWidget>
    static T* C(const char* name) { return W().Ctl<T>(QLatin1String(name)); }
    // A name that matches none of the three types gives a marker text, so a wrong name shows up as
    // a failed comparison instead of a null pointer.
    static QString Text(const char* name) {
        if (auto* e = C<QLineEdit>(name)) return e->text();
        if (auto* c = C<QComboBox>(name)) return c->currentText();
        if (auto* l = C<QLabel>(name)) return l->text();
        return "<none>";
    }
    // Setting the text emits Qt's change signals, so the window recalculates as it would for
    // typing. A name that is neither a line edit nor a combo box is passed over silently.
    static void Set(const char* name, const QString& text) {
        if (auto* e = C<QLineEdit>(name)) e->setText(text);
        else if (auto* c = C<QComboBox>(name)) c->setEditText(text);
    }
    static ui::Grid& G() { return *W().Grid(); }
    // The window's own routines and state.
    static void Por_Concepto() { W().Localiza_Articulo_Concepto(); }
    static void Sin_Impuestos() { W().Quita_Impuestos_Precio(); }
    static void Limpia() { W().Limpia_Linea(); }
    // Returned by reference so that a test can put the window in edit mode. The value is the grid
    // row being rewritten, and -1 means that the next entry is a new line.
    static int& Fila_Editada() { return W().iFila_Editada; }
    static int& Origen() { return W().iOrigen_Linea; }
    // The nine columns in order are line number, code, concept, units, price, discount, total, one
    // column that stays empty in these tests, and the tax rate. Expected rows are written in this
    // order.
    static QStringList Row(int r) {
        QStringList l;
        for (int c = 0; c < 9; ++c) l << G().TextMatrix(r, c);
        return l;
    }
    static QStringList Lista() {
        QStringList l;
        auto* lst = C<QListWidget>("lstBase");
        for (int i = 0; i < lst->count(); ++i) l << lst->item(i)->text();
        return l;
    }
    // Closing before opening gives each call an empty document, which lets the tests call it
    // inside loops. The party is typed after opening, and an empty one leaves the box as the
    // window set it.
    void Abre(const char* kind, const QString& party = QString()) {
        frmTicket().boImprimir = false;
        W().Close();   // whatever the document on screen held
        ASSERT_TRUE(W().Abre_Tipo(kind));
        if (!party.isEmpty()) Set("cmbClientes", party);
    }
    // Types a line into the entry row and enters it.
    void Linea(const QString& codigo, const QString& concepto, const QString& uds, const QString& precio,
               const QString& dto, const QString& tasa) {
        // Setting the code does not look the article up, so the concept and price given here are
        // the ones that count: F100 can be entered at 12.50 although its card says 10. The total
        // is not typed either; it comes from units, price and discount.
        Set("cmbCodigo", codigo);
        Set("cmbConcepto", concepto);
        Set("txtUds", uds);
        Set("txtPrecio", precio);
        Set("txtDto", dto);
        Set("cmbTasa", tasa);
        W().Introduce_Linea();
    }
    // Adds a labour line straight to the global list. The lines count from 1: the merging test
    // reads the first one added at index 1. Num_Lineas_Obra is kept separately and has to grow
    // with the list.
    void Obra(const QString& nombre, const QString& tecnico, double horas, double precio, double dto, double total,
              const QString& tasa) {
        Basico::Linea_Obra l;
        l.Nombre = nombre;
        l.Tecnico = tecnico;
        l.Horas = horas;
        l.Precio = precio;
        l.Dto = dto;
        l.Total = total;
        l.Tasa = tasa;
        Basico::Lineas_Obra.append(l);
        ++Basico::Num_Lineas_Obra;
    }
    // Queues the answer for the next modal form, where 2 stands for No. The cast is not checked,
    // so it must be called just before the action that asks the yes or no question.
    static void Responde_No() {
        ui::Dialogs::QueueModal([](ui::Form& f) { static_cast<FrmYesNoMem&>(f).iRetorno = 2; });
    }
    int year_ = 0;
};

// ------------------------------------------------------------------ entry row

TEST_F(FrmUniversalLineasTest, EntryRowKeepsTotalAndPriceInStep) {
    Abre("Fact");
    // Units times price less the discount: 3 x 12.50 x 0.9 = 33.75. The price is rounded before
    // multiplying: 3,335 becomes 3.34, and 3 x 3.34 x 0.9 = 9.018 shows as 9.02.
    struct Case {
        const char *uds, *precio, *dto, *total;
    } totals[] = {
        {"3", "12.50", "10", "33.75"},
        {"2", "10", "", "20.00"},
        {"2", "12,5", "", "25.00"},   // a decimal comma reads as the decimal point
        // The total comes from the price as the line keeps it, to the cent.
        {"3", "3,335", "10", "9.02"},          // 3.34, not 3.335 (9.00)
        {"3", "1000,125", "5", "2850.37"},     // 1000.13, not 1000.125 (2850.36)
        // Units, price or discount that entering the line refuses give no total.
        {"3", "12,5,3", "", ""},
        {"3", "14520.0012.000,00", "", ""},
        {"abc", "12.50", "", ""},
        {"3", "12.50", "diez", ""},
        {"3", "1e308", "", ""},
    };
    for (const Case& c : totals) {
        SCOPED_TRACE(c.total);
        // The old total is emptied first and the price goes in last, when units and discount are
        // already those of the case.
        Set("txtTotal_Linea", "");
        Set("txtUds", c.uds);
        Set("txtDto", c.dto);
        Set("txtPrecio", c.precio);
        EXPECT_EQ(Text("txtTotal_Linea"), c.total);
    }
    // The opposite direction, where typing a total gives the price: 45 / 2 / 0.9 = 25.00. Zero
    // units or a discount of 100 would mean dividing by zero and give 0.00. A total that is no
    // number empties the price, and the last case shows that a good one fills it again.
    struct Back {
        const char *uds, *dto, *total, *precio;
    } prices[] = {{"2", "10", "45", "25.00"}, {"2", "100", "45", "0.00"}, {"0", "", "45", "0.00"},
                  {"2", "", "12,5,3", ""}, {"2", "", "45", "22.50"}};
    for (const Back& c : prices) {
        SCOPED_TRACE(c.precio);
        Set("txtUds", c.uds);
        Set("txtDto", c.dto);
        Set("txtTotal_Linea", c.total);
        EXPECT_EQ(Text("txtPrecio"), c.precio);
    }
}

TEST_F(FrmUniversalLineasTest, TheLabelsButtonListsTheLinesWithTheirUnits) {
    Abre("Alb", "Normal SL");
    Linea("F100", "Filtro de aceite", "2,5", "10", "0", "21");
    Linea("B200", "Bujía", "4", "4", "0", "10");
    // Two lines and the blank entry row, which is always the last one in the grid of an open
    // document here. The labels grid must come out one row shorter.
    ASSERT_EQ(G().Rows(), 3);
    auto* boton = C<QPushButton>("Command12");
    ASSERT_TRUE(boton->isEnabled());
    boton->click();
    ASSERT_TRUE(frmEtiquetas().IsVisible());
    ui::Grid& e = *frmEtiquetas().Grid();
    ASSERT_EQ(e.Rows(), 2) << "the entry row gives no label";
    EXPECT_EQ(e.TextMatrix(0, 1), "F100");
    EXPECT_EQ(e.TextMatrix(0, 3), G().TextMatrix(0, 3)) << "the units as the line shows them";
    EXPECT_EQ(e.TextMatrix(1, 2), "Bujía");
    frmEtiquetas().Close();
}

TEST_F(FrmUniversalLineasTest, CodeLookupFillsConceptRateAndPriceByKind) {
    struct Case {
        const char* kind;
        const char* precio;
    } cases[] = {{"Fact", "10.00"}, {"Alb", "10.00"}, {"Ticket", "12.10"}, {"Compras", "6.00"}};
    // One article gives four prices by kind of document. Invoices and delivery notes take the sale
    // price 10, tickets add the tax (10 x 1.21 = 12.10), and purchases take the cost 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Abre(c.kind);
        // A rate other than the article's is set first, so the 21 read afterwards must have come
        // from the lookup.
        Set("cmbTasa", "4");
        Set("cmbCodigo", "F100");
        W().Localiza_Articulo_Codigo();
        EXPECT_EQ(Text("cmbConcepto"), QString::fromUtf8("Filtro de aceite"));
        EXPECT_EQ(Text("cmbTasa"), "21");
        EXPECT_EQ(Text("txtPrecio"), c.precio);
        // With one unit and no discount the total equals the price, so this also shows that the
        // lookup recalculates the line.
        EXPECT_EQ(Text("txtTotal_Linea"), c.precio);
    }
    // An unknown code leaves concept and price; the rate is the default one.
    Abre("Fact");
    Set("cmbConcepto", "Lo que escribí");
    Set("txtPrecio", "3");
    // Neither the default nor empty, so finding 21 afterwards proves that an unknown code resets
    // the rate.
    Set("cmbTasa", "10");
    Set("cmbCodigo", "NOEXISTE");
    W().Localiza_Articulo_Codigo();
    EXPECT_EQ(Text("cmbConcepto"), QString::fromUtf8("Lo que escribí"));
    EXPECT_EQ(Text("txtPrecio"), "3");
    EXPECT_EQ(Text("cmbTasa"), "21");
}

TEST_F(FrmUniversalLineasTest, ConceptLookupTakesTheCodeOrHandsTheChoiceToTheLocator) {
    Abre("Fact");
    Set("cmbConcepto", QString::fromUtf8("Bujía"));
    Por_Concepto();
    EXPECT_EQ(Text("cmbCodigo"), "B200");
    EXPECT_EQ(Text("cmbTasa"), "10");
    EXPECT_EQ(Text("txtPrecio"), "4.00");

    // Two articles with one concept and no code: the locator lists them.
    Articulo(3, "B201", "Bujía", 5, 3, "21");
    // The row still holds the code found above. It has to be emptied so that the second lookup has
    // only the concept to go by.
    Limpia();
    Set("cmbConcepto", QString::fromUtf8("Bujía"));
    Por_Concepto();
    EXPECT_TRUE(frmLocArts().IsLoaded());
    EXPECT_EQ(frmLocArts().iMision, 1);
    EXPECT_FALSE(frmLocArts().Ctl<QLabel>("Label2")->isHidden());
    // With two candidates nothing is chosen for the user: code and price stay empty until the
    // locator supplies one.
    EXPECT_EQ(Text("cmbCodigo"), "");
    EXPECT_EQ(Text("txtPrecio"), "");
}

// ------------------------------------------------------------------ entering lines

TEST_F(FrmUniversalLineasTest, FirstLineSetsTheRatesAndTheRowIsClearedAfterEachEntry) {
    // The client decides whether the line's rate brings a surcharge: 21 goes with 5.2 and 4 with
    // 0.5 for the client that has it, while the other client gets 0.
    struct Case {
        const char* party;
        const char* tasa;
        const char* iva;
        const char* rec;
    } cases[] = {{"Recargo SL", "21", "21", "5.2"}, {"Normal SL", "10", "10", "0"}, {"Recargo SL", "4", "4", "0.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.party);
        Abre("Fact", QString::fromUtf8(c.party));
        ASSERT_EQ(G().Rows(), 1);
        Linea("F100", "Filtro de aceite", "3", "12.50", "10", c.tasa);
        EXPECT_EQ(G().Rows(), 2);
        EXPECT_EQ(Row(0), QStringList({"1", "F100", "Filtro de aceite", "3", "12.50", "10", "33.75", "", c.tasa}));
        EXPECT_EQ(Text("txtPorcIva"), c.iva);
        EXPECT_EQ(Text("txtPorcRec"), c.rec);
        // The row is ready for the next line.
        EXPECT_EQ(Text("cmbCodigo"), "");
        EXPECT_EQ(Text("txtUds"), "1");
        EXPECT_EQ(Text("txtPrecio"), "");
        // The rate returns to the default even when the line just entered used 10 or 4.
        EXPECT_EQ(Text("cmbTasa"), "21");
        EXPECT_TRUE(C("txtSerie")->isHidden());
        EXPECT_EQ(Fila_Editada(), -1);
        // The current row is the blank one after the new line, where the next entry goes.
        EXPECT_EQ(G().Row(), 1);
        // A second line at another rate changes neither percentage box by itself.
        Linea("B200", QString::fromUtf8("Bujía"), "1", "0", "", "10");
        // The price of 0 is deliberate. Without an amount the line adds no second rate, so the
        // percentage box keeps the first one; two rates with amounts would turn it into an
        // effective percentage.
        EXPECT_EQ(Row(1).at(8), "");   // a line of total 0 carries no rate
        EXPECT_EQ(Text("txtPorcIva"), c.iva);
    }
}

// A line is stored as it shows: units, price or discount that are no number
// are said, the line is not entered and the row keeps what was typed.
TEST_F(FrmUniversalLineasTest, AnEntryThatIsNoNumberIsSaidAndNotEntered) {
    Abre("Fact", "Normal SL");
    const struct {
        const char* uds;
        const char* precio;
        const char* dto;
        const char* caja;
        const char* aviso;
    } casos[] = {
        {"abc", "12.50", "", "txtUds", "Las unidades: \"abc\" no es una cifra válida."},
        {"3", "12,50 €", "", "txtPrecio", "El precio: \"12,50 €\" no es una cifra válida."},
        {"3", "12.50", "diez", "txtDto", "El descuento: \"diez\" no es una cifra válida."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja);
        // Old messages are dropped so that the prompt read below can only belong to this case.
        ui::Dialogs::ClearShown();
        Linea("F100", "Filtro de aceite", c.uds, c.precio, c.dto, "21");
        EXPECT_EQ(G().Rows(), 1) << "nothing entered";
        EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith(QString::fromUtf8(c.aviso)))
            << ui::Dialogs::LastPrompt().toStdString();
        EXPECT_EQ(Text("cmbCodigo"), "F100");
    }
    // The point groups thousands and the comma marks the decimals, so 1.000,5 is stored as 1000.5,
    // and 1000.5 x 12.50 = 12506.25.
    Linea("F100", "Filtro de aceite", "1.000,5", "12,50", "", "21");
    ASSERT_EQ(G().Rows(), 2);
    EXPECT_EQ(Row(0).mid(3, 4), QStringList({"1000.5", "12.50", "", "12506.25"}));
    // A price with more decimals than the line keeps: the line shows the
    // price it keeps and the total that price gives.
    Linea("F100", "Filtro de aceite", "3", "3,335", "10", "21");
    ASSERT_EQ(G().Rows(), 3);
    EXPECT_EQ(Row(1).mid(3, 4), QStringList({"3", "3.34", "10", "9.02"}));
}

TEST_F(FrmUniversalLineasTest, EditingALineRewritesOnlyThatRow) {
    Abre("Fact", "Normal SL");
    // Totals of 1 to 5 make each line recognisable in the sum. These lines have no code, which
    // would bring up the creation offer; the No stored in SetUp keeps it from opening the card.
    for (int i = 1; i <= 5; ++i) Linea("", QStringLiteral("Trabajo %1").arg(i), "1", QString::number(i), "", "21");
    ASSERT_EQ(G().Rows(), 6);
    // Rows count from 0, so this is the third line, numbered 3. After the entry the row count is
    // unchanged and the current row is the blank one again.
    Fila_Editada() = 2;
    G().SetRow(2);
    Linea("", "Cambiado", "2", "7", "", "21");
    EXPECT_EQ(G().Rows(), 6);
    EXPECT_EQ(Row(2), QStringList({"3", "", "Cambiado", "2", "7.00", "", "14.00", "", "21"}));
    EXPECT_EQ(Row(1).at(2), "Trabajo 2");
    EXPECT_EQ(Row(3).at(2), "Trabajo 4");
    EXPECT_EQ(G().Row(), 5);
    EXPECT_EQ(Text("txtBase"), "26.00");   // 1 + 2 + 14 + 4 + 5

    // Empty units keep the total as typed and leave the price empty.
    Set("cmbConcepto", "Suplido");
    // The units must be emptied before the total is typed, since with units present the total
    // would work out a price. The total is stored as typed, 7.5 and not 7.50.
    Set("txtUds", "");
    Set("txtTotal_Linea", "7.5");
    W().Introduce_Linea();
    EXPECT_EQ(Row(5), QStringList({"6", "", "Suplido", "", "", "", "7.5", "", "21"}));
}

TEST_F(FrmUniversalLineasTest, UnknownArticleIsOfferedAndTheCardCompletesItsLine) {
    // SetUp stored a No for this question. Without removing it the question would be answered
    // silently and the card could not open.
    frmYesNoMem().Elimina_Grabacion_Respuesta(kAlta, QString::fromUtf8("Atención"));
    Abre("Fact", "Normal SL");
    // Answer No: the line goes in all the same.
    Responde_No();
    Linea("N1", "Pieza nueva", "3", "5", "", "21");
    EXPECT_EQ(Row(0).mid(1, 6), QStringList({"N1", "Pieza nueva", "3", "5.00", "", "15.00"}));
    EXPECT_FALSE(frmArts().IsLoaded());

    // Answer Yes: the card opens on a new article with the line's data.
    Linea("", "Pieza sin código", "2", "8", "10", "21");
    // No answer was queued this time, and the question comes out as Yes. A line without a code is
    // offered just like one with an unknown code.
    ASSERT_TRUE(frmArts().IsLoaded());
    EXPECT_EQ(frmArts().iMision, 2);
    // The grid row the card belongs to. Saving writes into that row, which is why row 1 is checked
    // below and the line in row 0 keeps its values.
    EXPECT_EQ(frmArts().iPos, 1);
    EXPECT_EQ(frmArts().Ctl<QLineEdit>("concepto")->text(), QString::fromUtf8("Pieza sin código"));
    EXPECT_EQ(frmArts().Ctl<QLineEdit>("PVP")->text(), "8");
    // The card has the focus in the make, where the new article goes on.
    QApplication::processEvents();
    EXPECT_EQ(frmArts().Widget()->window()->focusWidget(), frmArts().Ctl<QWidget>("marca"));
    // Saving the article writes its code, price and total into that line.
    frmArts().Ctl<QLineEdit>("codigo")->setText("NUEVO9");
    frmArts().Ctl<QLineEdit>("PVP")->setText("9");
    frmArts().Acepta_Articulo();
    EXPECT_EQ(G().TextMatrix(1, 1), "NUEVO9");
    EXPECT_EQ(G().TextMatrix(1, 4), "9.00");
    // The discount of the line still applies to the new price: 2 x 9 x 0.9 = 16.20. With the first
    // line's 15.00 the base becomes 31.20.
    EXPECT_EQ(G().TextMatrix(1, 6), "16.20");
    EXPECT_EQ(Text("txtBase"), "31.20");
    EXPECT_FALSE(frmArts().IsLoaded());

    // A line from the used-vehicle locator is never offered; the next is.
    Origen() = 1;
    Linea("V1", "Furgoneta", "1", "1000", "", "21");
    EXPECT_FALSE(frmArts().IsLoaded());
    // The origin holds for one line only. Entering the line sets it back to 0, so later lines are
    // offered again.
    EXPECT_EQ(Origen(), 0);
}

TEST_F(FrmUniversalLineasTest, PurchasePricesAreCheckedAgainstTheCardAndOtherSuppliers) {
    // A purchase invoice: a changed purchase price offers the card.
    Abre("Compras", "Recambios Sur");
    ui::Dialogs::ClearShown();
    Linea("F100", "Filtro de aceite", "1", "6.004", "", "21");   // rounds to the stored 6.00
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());                // nothing was asked
    EXPECT_FALSE(frmArts().IsLoaded());
    // 6.50 differs from the stored cost of 6.00 even after rounding, so the card opens with the
    // new cost already in its box.
    Linea("F100", "Filtro de aceite", "1", "6.50", "", "21");
    EXPECT_TRUE(frmArts().IsLoaded());
    EXPECT_EQ(frmArts().Ctl<QLineEdit>("puc")->text(), "6.50");
    QApplication::processEvents();
    EXPECT_EQ(frmArts().Widget()->window()->focusWidget(), frmArts().Ctl<QWidget>("codigo"));
    frmArts().Close();

    // A purchase order: the supplier's own price, and the warnings.
    db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
    base.Execute("CREATE TABLE OtrosPC (ID LONG, Proveedor VARCHAR(50), Base FLOAT, BaseImp FLOAT)");
    // Creating the table is not checked and its error is cleared, so the test goes on whether or
    // not the table was already there. The inserts that follow are checked.
    db::Err::Clear();
    for (const auto& [prov, precio] : {std::pair{"Caro SA", 7.5}, std::pair{"Barato SL", 5.25}, std::pair{"Medio SL", 5.9}})
        ASSERT_TRUE(base.Execute("INSERT INTO OtrosPC (ID, Proveedor, Base) VALUES (1, ?, ?)", {QString(prov), precio}));
    base.Close();
    // A supplier with its own price gets it, and an unknown one gets the cost on the card, 6.00.
    // The warning names the cheapest of the others: Barato SL at 5.25, not Medio SL at 5.90.
    struct Case {
        const char* proveedor;
        const char* precio;
        const char* mensaje;
    } cases[] = {
        {"Caro SA", "7.50", "Este artículo lo sirve también el proveedor: Barato SL a un precio menor: 5.25 "},
        {"Barato SL", "5.25", ""},
        {"Ninguno", "6.00", "Este artículo lo sirve también el proveedor: Barato SL a un precio menor: 5.25 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proveedor);
        Abre("Peds", QString::fromUtf8(c.proveedor));
        ui::Dialogs::ClearShown();
        Set("cmbCodigo", "F100");
        W().Localiza_Articulo_Codigo();
        EXPECT_EQ(Text("txtPrecio"), c.precio);
        const QString shown = ui::Dialogs::Shown().isEmpty() ? QString() : ui::Dialogs::Shown().last().prompt;
        const QString esperado = QString::fromUtf8(c.mensaje);
        EXPECT_EQ(shown.left(esperado.size()), esperado);
    }
    // Without another supplier cheaper, a price above the usual one names the usual supplier.
    base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
    // Only the supplier of the order itself is left in the table, so the comparison falls back on
    // the usual supplier's 6.00 from the card, which is below the 7.50 of Caro SA.
    base.Execute("DELETE FROM OtrosPC WHERE Proveedor <> 'Caro SA'");
    base.Close();
    Abre("Peds", "Caro SA");
    ui::Dialogs::ClearShown();
    Set("cmbCodigo", "F100");
    W().Localiza_Articulo_Codigo();
    ASSERT_FALSE(ui::Dialogs::Shown().isEmpty());
    EXPECT_TRUE(ui::Dialogs::Shown().last().prompt.startsWith(
        QString::fromUtf8("Este artículo lo sirve también el proveedor habitual: Recambios Sur a un precio menor: 6.00")));
}

// ------------------------------------------------------------------ merging

TEST_F(FrmUniversalLineasTest, EqualLinesMergeAfterEachEntryWhenTheSettingIsOn) {
    Agrupar(false);
    Abre("Fact", "Normal SL");
    Linea("F100", "Filtro de aceite", "2", "5", "10", "21");
    Linea("F100", "Filtro de aceite", "1", "5", "10", "21");
    EXPECT_EQ(G().Rows(), 3);

    // With the setting on, the third entry joins the first although another line stands between
    // them: 2 + 1 units give 3 x 5 x 0.9 = 13.50. Two lines and the blank row remain.
    Agrupar(true);
    Abre("Fact", "Normal SL");
    Linea("F100", "Filtro de aceite", "2", "5", "10", "21");
    Linea("B200", QString::fromUtf8("Bujía"), "1", "4", "", "10");
    Linea("F100", "Filtro de aceite", "1", "5", "10", "21");
    ASSERT_EQ(G().Rows(), 3);
    EXPECT_EQ(Row(0), QStringList({"1", "F100", "Filtro de aceite", "3", "5.00", "10", "13.50", "", "21"}));
    EXPECT_EQ(G().Row(), 2);
    // Another discount stays apart.
    Linea("F100", "Filtro de aceite", "1", "5", "5", "21");
    EXPECT_EQ(G().Rows(), 4);
    EXPECT_EQ(Row(2).at(0), "3");
}

TEST_F(FrmUniversalLineasTest, InvoicingRunAndLabourMerges) {
    Abre("Fact");
    ui::Grid& g = G();
    // The cells are filled directly, without the entry row, to call the merge alone. Six rows are
    // three lines, two empty ones and the blank last row. One merge of F100 and one of the empty
    // lines leave four.
    g.SetRows(6);
    const QStringList a = {"1", "F100", "Filtro", "1", "10.00", "", "10.00", "", "21"};
    const QStringList b = {"2", "B200", "Bujía", "1", "4.00", "", "4.00", "", "10"};
    const QStringList a2 = {"3", "F100", "Filtro", "1", "10.00", "", "10.00", "", "21"};
    const QList<QStringList> rows = {a, b, a2};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 9; ++c) g.SetTextMatrix(r, c, rows[r][c]);
    W().Agrupa_Conceptos();
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(Row(0), QStringList({"1", "F100", "Filtro", "2", "10.00", "", "20.00", "", "21"}));
    EXPECT_EQ(Row(1).at(0), "2");
    EXPECT_EQ(Row(2), QStringList({"", "", "", "0", "", "", "0.00", "", ""}));   // two empty lines merged into one

    Obra("Mecánica", "Luis", 1.5, 12, 0, 18, "21");
    Obra("Mecánica", "Luis", 2, 12, 0, 24, "21");
    Obra("Mecánica", "Luis", 1, 12, 0, 12, "10");   // another rate never merges
    Obra("Mecánica", "Eva", 1, 12, 0, 12, "21");
    Obra("  ", "Luis", 1, 12, 0, 12, "21");
    Obra("  ", "Luis", 1, 12, 0, 12, "21");
    W().Agrupa_Mano_Obra();
    // Six lines less one merge. Only the first two agree in name, technician and rate, giving 1.5
    // + 2 = 3.5 hours and 18 + 24 = 42. The two with a blank name stay apart although they are
    // equal.
    ASSERT_EQ(Basico::Num_Lineas_Obra, 5);
    EXPECT_EQ(Basico::Lineas_Obra[1].Horas, 3.5);
    EXPECT_EQ(Basico::Lineas_Obra[1].Total, 42);
    EXPECT_EQ(Basico::Lineas_Obra[2].Tasa, "10");
    W().Actualiza_Total_MObra();
    // Merging must not change the money: 42 and four lines of 12 make 90.
    EXPECT_EQ(Text("lblMObra"), "90.00");
}

// ------------------------------------------------------------------ totals

TEST_F(FrmUniversalLineasTest, TotalsWithSeveralRatesFollowTheWorkedExample) {
    Abre("Fact", "Normal SL");
    Linea("", "Pieza A", "1", "100", "", "21");
    Linea("", "Pieza B", "1", "50", "", "10");
    Obra("Mecánica", "Luis", 1, 30, 0, 30, "21");
    W().Actualiza_Final();
    // Labour counts in the base with the lines of its rate: 100 + 30 at 21 give 27.30, and 50 at
    // 10 give 5.00. The percentage shown is the effective one, 32.30 / 180 = 17.94444.
    EXPECT_EQ(Text("txtBase"), "180.00");
    EXPECT_EQ(Text("txtImpIva"), "32.30");
    EXPECT_EQ(Text("txtPorcIva"), "17.94444");
    EXPECT_EQ(Text("txtImpRec"), "0.00");
    EXPECT_EQ(Text("txtPorcRec"), "0");
    EXPECT_EQ(Text("txtTotal"), "212.30");
    // Only the units of the grid lines are added up; the hour of labour is not.
    EXPECT_EQ(Text("lblUds"), "2");
    EXPECT_FALSE(C("lstBase")->isHidden());
    EXPECT_EQ(Lista(), QStringList({"21| 130.00|21|   27.30", "10|  50.00|10|    5.00"}));
    // Typing a rate returns to the effective one.
    Set("txtPorcIva", "3");
    EXPECT_EQ(Text("txtPorcIva"), "17.94444");

    // A party with the surcharge: one more part per row, and it is charged.
    Basico::Vacia_Lineas_Obra();
    Set("cmbClientes", "Recargo SL");
    W().Actualiza_Final();
    EXPECT_EQ(Lista(), QStringList({"21| 100.00|21|   21.00  |5.2|    5.20  ", "10|  50.00|10|    5.00  |1.4|    0.70  "}));
    // 5.2 per cent of 100 and 1.4 per cent of 50 make 5.90. With the labour gone the total is 150
    // + 26 + 5.90 = 181.90.
    EXPECT_EQ(Text("txtImpRec"), "5.90");
    EXPECT_EQ(Text("txtTotal"), "181.90");

    // A hidden tax box shapes the rows only: the tax stays in the total.
    C("txtImpIva")->hide();
    C("txtBase")->hide();
    Set("cmbClientes", "Normal SL");
    W().Actualiza_Final();
    EXPECT_EQ(Lista(), QStringList({"", ""}));
    EXPECT_EQ(Text("txtTotal"), "176.00");
}

TEST_F(FrmUniversalLineasTest, TotalsWithOneRateAndTickets) {
    Abre("Fact", "Normal SL");
    W().Actualiza_Final();
    EXPECT_EQ(Text("txtBase"), "0.00");
    EXPECT_EQ(Text("txtTotal"), "0.00");
    EXPECT_EQ(Text("lblUds"), "0");
    EXPECT_TRUE(C("lstBase")->isHidden());
    Linea("", "Pieza", "2", "50", "", "21");
    C("txtImpIva")->hide();   // a hidden box never drops the tax
    Set("txtPorcRet", "15");
    // The withholding is taken on the base and subtracted: 100 + 21 - 15 = 106. Typing its
    // percentage is enough to recalculate the footer.
    EXPECT_EQ(Text("txtImpIva"), "21.00");
    EXPECT_EQ(Text("txtImpRet"), "15.00");
    EXPECT_EQ(Text("txtTotal"), "106.00");
    // The grid keeps its current cell through a recomputation.
    G().SetRow(0);
    G().SetCol(2);
    W().Actualiza_Final();
    EXPECT_EQ(G().Row(), 0);
    EXPECT_EQ(G().Col(), 2);

    // Tickets: prices carry the tax, the base is taken out of them.
    Abre("Ticket");
    // For a ticket the sum of the prices is the total and each rate is taken out separately: 121 /
    // 1.21 and 110 / 1.10 give 100 each. The tax is 31 on a base of 200, so the effective rate is
    // 15.5.
    Linea("", "Uno", "1", "121", "", "21");
    EXPECT_EQ(Text("txtBase"), "100.00");
    EXPECT_EQ(Text("txtImpIva"), "21.00");
    EXPECT_EQ(Text("txtTotal"), "121.00");
    Linea("", "Dos", "1", "110", "", "10");
    EXPECT_EQ(Text("txtBase"), "200.00");
    EXPECT_EQ(Text("txtImpIva"), "31.00");
    EXPECT_EQ(Text("txtPorcIva"), "15.5");
    EXPECT_EQ(Text("txtTotal"), "231.00");
}

// A ticket's base is the exact amount without tax, rounded half up to the cent.
TEST_F(FrmUniversalLineasTest, TicketBaseIsExactToTheCent) {
    struct Case {
        const char *total, *tasa, *base, *tax;
    } cases[] = {
        {"4471.67", "21", "3695.60", "776.07"},   // 3695.595... in single precision lost the cent
        {"121", "21", "100.00", "21.00"},
        {"0.06", "21", "0.05", "0.01"},
        {"1331.01", "10", "1210.01", "121.00"},
        {"99999.99", "4", "96153.84", "3846.15"},
    };
    // Base and tax must add up to the total that was typed. For 0.06 at 21 the exact base is
    // 0.0496, shown as 0.05, which leaves 0.01 as tax.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        Abre("Ticket");
        Linea("", "Pieza", "1", c.total, "", c.tasa);
        EXPECT_EQ(Text("txtBase"), c.base);
        EXPECT_EQ(Text("txtImpIva"), c.tax);
        EXPECT_EQ(Text("txtTotal"), QString(c.total).contains('.') ? QString(c.total) : QString(c.total) + ".00");
    }
    // Many amounts against the exact rounding in cents.
    Abre("Ticket");
    for (long cents = 100; cents < 1000000; cents += 7919) {
        // Cutting the grid down to the entry row drops the previous amount, so the base belongs to
        // one line only.
        W().Grid()->SetRows(1);
        Linea("", "Pieza", "1", QString::number(cents / 100.0, 'f', 2), "", "21");
        // Rounding half up in whole numbers: x / y becomes (2x + y) / 2y, with x = cents x 100 and
        // y = 121. For 100 cents it is 20121 / 242 = 83, that is 0.83. The largest amount stays
        // below 200 million, within a 32-bit long.
        const long exact = (cents * 100 * 2 + 121) / (121 * 2);   // half up of cents / 1.21
        ASSERT_EQ(Text("txtBase"), QString::number(exact / 100.0, 'f', 2)) << cents;
    }
}

// Units added up show as a person writes them, not as binary digits.
TEST_F(FrmUniversalLineasTest, UnitsTotalShowsNoBinaryDigits) {
    Abre("Fact", "Normal SL");
    // 0.1 and 0.2 add up to 0.30000000000000004 in double precision, so the label has to round
    // before showing it.
    Linea("", "Aceite", "0.1", "10", "", "21");
    Linea("", "Aceite a granel", "0.2", "10", "", "21");
    EXPECT_EQ(Text("lblUds"), "0.3");
}

TEST_F(FrmUniversalLineasTest, PriceWithoutTaxesUsesTheFooterRates) {
    Abre("Fact", "Normal SL");
    // No line has been entered, so the footer rates are typed by hand. The price is divided by one
    // plus both of them: 121 / 1.21 = 100.00.
    Set("txtPorcIva", "21");
    Set("txtPorcRec", "0");
    Set("txtPrecio", "121");
    Sin_Impuestos();
    EXPECT_EQ(Text("txtPrecio"), "100.00");
    // A price entering the line refuses stays as typed.
    Set("txtPrecio", "12,5,3");
    Sin_Impuestos();
    EXPECT_EQ(Text("txtPrecio"), "12,5,3");
}

// ------------------------------------------------------------------ stored labour, rights, speed

TEST_F(FrmUniversalLineasTest, LabourTotalOfAStoredDocument) {
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year_)));
    // The other series and the other number are there to be left out: only the two rows of number
    // 7 in series A count, 10.5 + 4.5 = 15.
    ASSERT_TRUE(base.Execute("INSERT INTO ObraReps (Numero, Serie, Nombre, Total) VALUES (7, 'A', 'x', 10.5), "
                             "(7, 'A', 'y', 4.5), (7, 'B', 'z', 100), (8, 'A', 'w', 1)"));
    base.Close();
    EXPECT_DOUBLE_EQ(W().Devuelve_Mobra(year_, "Reps", 7, "A"), 15);
    EXPECT_DOUBLE_EQ(W().Devuelve_Mobra(year_, "Reps", 9, "A"), 0);
    EXPECT_DOUBLE_EQ(W().Devuelve_Mobra(year_, "Reps; DROP TABLE x", 7, "A"), 0);
    EXPECT_DOUBLE_EQ(W().Devuelve_Mobra(1990, "Reps", 7, "A"), 0);
    // Asking about a year without data must answer 0 and must not create an empty database for
    // that year.
    EXPECT_FALSE(QFile::exists(PathOf("1990.mdb")));

    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 200; ++i) W().Devuelve_Mobra(year_, "Reps", 7, "A");
    RecordProperty("devuelve_mobra_us", int(t.nsecsElapsed() / 200 / 1000));
    std::printf("Devuelve_Mobra: %.3f ms per call\n", t.nsecsElapsed() / 200.0 / 1e6);
    // The limit covers all 200 calls together, while the recorded and printed figures are per
    // call.
    EXPECT_LT(t.elapsed(), Budget(2000));

    // The two profiles differ only in the sixth character, which is the one that decides whether
    // clients may be added.
    Basico::Perfil_Actual = "111110111";
    EXPECT_FALSE(W().Permite_Alta_Clientes());
    Basico::Perfil_Actual = "111111111";
    EXPECT_TRUE(W().Permite_Alta_Clientes());
}

TEST_F(FrmUniversalLineasTest, ListsFillFastWithManyArticlesAndClients) {
    {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        // One transaction for the 70000 inserts, because committing each one separately would take
        // far longer than what the test measures.
        ASSERT_TRUE(base.BeginTrans());
        for (int i = 0; i < 50000; ++i)
            base.Execute("INSERT INTO Arts (CInt, CBarras, Concepto, PVPMon1) VALUES (?, ?, ?, 1)",
                         {i + 10, QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Concepto %1").arg(i % 40000)});
        for (int i = 0; i < 20000; ++i)
            base.Execute("INSERT INTO Clientes (Codigo, Nombre) VALUES (?, ?)",
                         {QString::number(i + 10), QStringLiteral("Cliente %1").arg(i)});
        ASSERT_TRUE(base.CommitTrans());
        base.Close();
    }
    Abre("Fact");
    QElapsedTimer t;
    t.start();
    W().Rellena_Articulos();
    W().Rellena_Clientes();
    const qint64 ms = t.elapsed();
    std::printf("Code, concept and party lists: %lld ms\n", static_cast<long long>(ms));
    EXPECT_LT(ms, Budget(1000));
    // The lists are read when their boxes are first used.
    EXPECT_EQ(C<QComboBox>("cmbCodigo")->count(), 0);
    t.restart();
    // Shift counts as a first use of the box but types nothing, so the lists are read and the text
    // stays empty.
    for (const char* box : {"cmbCodigo", "cmbConcepto", "cmbClientes"}) QTest::keyClick(C<QComboBox>(box), Qt::Key_Shift);
    std::printf("Read at the first key: %lld ms\n", static_cast<long long>(t.elapsed()));
    EXPECT_LT(t.elapsed(), Budget(1000));
    EXPECT_EQ(C<QComboBox>("cmbCodigo")->count(), 50002);
    // The 50000 articles share 40000 concepts, and each concept is listed once. The other counts
    // are the inserted rows plus the two from SetUp.
    EXPECT_EQ(C<QComboBox>("cmbConcepto")->count(), 40002);
    EXPECT_EQ(C<QComboBox>("cmbClientes")->count(), 20002);
    EXPECT_EQ(C<QComboBox>("cmbConcepto")->itemText(0), QString::fromUtf8("Bujía"));
    EXPECT_EQ(Text("cmbCodigo"), "");
}

// ------------------------------------------------------------------ a look at the window

TEST_F(FrmUniversalLineasTest, InvoiceWithSeveralRatesLooksRight) {
    Abre("Fact", "Recargo SL");
    Linea("F100", "Filtro de aceite", "3", "12.50", "10", "21");
    Linea("B200", QString::fromUtf8("Bujía"), "4", "4", "", "10");
    Linea("", "Pastillas de freno", "1", "48.90", "", "21");
    Linea("", "Libro de mantenimiento", "1", "12", "", "4");
    Obra("Mecánica", "Luis", 2, 35, 0, 70, "21");
    W().Actualiza_Total_MObra();
    W().Actualiza_Final();
    QWidget* w = W().Widget();
    w->resize(1100, 650);
    // Lets the new size and layout take effect before the picture is taken.
    QApplication::processEvents();
    const QString out = qEnvironmentVariable("GARVENDO_SHOT");
    QPixmap shot = w->grab();
    EXPECT_FALSE(shot.isNull());
    // The picture is written only when the environment variable gives a path; an ordinary run
    // checks just that it is not empty.
    if (!out.isEmpty()) shot.save(out);
    EXPECT_EQ(Lista().size(), 3);
    // The base is 152.65 at 21 (labour included), 16 at 10 and 12 at 4, in all 180.65. Rounded
    // rate by rate, the tax is 32.06 + 1.60 + 0.48 and the surcharge 7.94 + 0.22 + 0.06, which
    // makes 223.01.
    EXPECT_EQ(Text("txtTotal"), "223.01");
}
