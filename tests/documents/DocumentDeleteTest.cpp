// Deleting the stored document shown (stock, due dates, the origin's link,
// all or nothing), the clear button, and the header lookups.
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "common/Basico_Vencimientos.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "data/YearlyFiles.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

using ui::Dialogs;

namespace {

// Exercises deletion in the document window against freshly prepared databases, along with the
// button that empties a new document and the header lookups. Rows are written straight into the
// year's file with SQL, the window opens the document, and queued answers stand in for the user
// before the button is clicked. What remains is then read back with separate queries, so the
// checks rest on the stored data as well as on the screen. The window, the user profile and the
// dialog record are shared between tests, so they are reset around each one, and answers must be
// queued before the click that asks for them.
class DocumentDelete : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 2 ", " 2 ", "2", "2", "2", "2", "E", "$"}));
        MDIPrinc().Actualiza_Mod();
        // The profile, the schedule and the labour lines live outside the fixture, so whatever an
        // earlier test left there has to go before a window opens.
        Basico::Perfil_Actual.clear();
        Basico::ClearSchedule();
        Basico::Vacia_Lineas_Obra();
        year_ = QDate::currentDate().year();
        Basico::Crea_Base_Ano(year_);
        Exec("Ventas.mdb", "DELETE FROM Series");
        // A1 with 10 units is the baseline of the stock checks: a deletion that moves the line's 3
        // units shows as 13 or 7.
        Exec("Ventas.mdb", "INSERT INTO Arts (CBarras, Concepto, Existencias) VALUES ('A1', 'Filtro', 10)");
    }
    void TearDown() override {
        frmUniversal().Close();
        // The window object outlives the test, so the kind it last showed is cleared by hand after
        // closing.
        frmUniversal().Nombre_Form.clear();
        Basico::Perfil_Actual.clear();
        TestEnv::TearDown();
    }
    static FrmUniversal& W() { return frmUniversal(); }
    // ASSERT_TRUE needs a void function and returns from this one alone: a failing statement marks
    // the test as failed, but the caller carries on.
    static void Exec(const QString& file, const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(file));
        ASSERT_TRUE(base.Execute(sql, params)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    static QVariant Value(const QString& file, const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(file));
        const QVariant v = base.Scalar(sql, params);
        base.Close();
        // Forgets any error of this read, so that a later check of db::Err::Failed speaks of the
        // code under test and not of the helper.
        db::Err::Clear();
        return v;
    }
    void Ano(const QString& sql, int year = 0) {
        // Year 0 stands for the current year, whose file SetUp has made. Another year's file is
        // created the first time something is written to it; AnoValue creates none, so write
        // before reading.
        if (year && !QFile::exists(Basico::Ruta_Fichero(yearly::FileName(year)))) Basico::Crea_Base_Ano(year);
        Exec(yearly::FileName(year ? year : year_), sql);
    }
    QVariant AnoValue(const QString& sql, int year = 0) { return Value(yearly::FileName(year ? year : year_), sql); }
    static double Stock() { return Value("Ventas.mdb", "SELECT Existencias FROM Arts WHERE CBarras = 'A1'").toDouble(); }
    // A stored document: header with its link, two lines (A1 x 3 and one
    // without code), a labour row and a due date.
    void Doc(const QString& kind, int numero, const QString& envio = QString(), const QString& serie = "") {
        // A null QString is stored as NULL, meaning never passed on, while an empty one would be
        // stored as ''. The text goes unescaped into the SQL, so neither envio nor serie may hold
        // a quote here.
        const QString e = envio.isNull() ? "NULL" : "'" + envio + "'";
        Ano(QString("INSERT INTO Gral%1 (Numero, Serie, Cliente, Fecha, Envio) VALUES (%2, '%3', 'Ana', '%4-02-03', %5)")
                .arg(kind).arg(numero).arg(serie).arg(year_).arg(e));
        // Only the A1 line can alter the article's stock. The second line has a NULL code and is
        // there to be deleted with the rest.
        Ano(QString("INSERT INTO Det%1 (Numero, Serie, CBarras, Concepto, Cantidad, iOrden) VALUES "
                    "(%2, '%3', 'A1', 'Filtro', '3', 0), (%2, '%3', NULL, 'Varios', '1', 1)")
                .arg(kind).arg(numero).arg(serie));
        Ano(QString("INSERT INTO Obra%1 (Numero, Serie, Nombre, Horas, iOrden) VALUES (%2, '%3', 'Cambio', 1, 1)")
                .arg(kind).arg(numero).arg(serie));
        // The due date is written as year, month and day run together: for 2024, 2024 * 10000 +
        // 303 gives 20240303, the 3rd of March.
        Ano(QString("INSERT INTO Vencimientos (ID, Serie, Corrector, Fecha, Importe, Nombre_Form) "
                    "VALUES (%1, '%2', 1, '%3', 50, '%4')")
                .arg(numero).arg(serie).arg(year_ * 10000 + 303).arg(kind));
        Ano(QString("INSERT INTO Cobros (ID, Serie, Fecha, Importe, Nombre_Form) VALUES (%1, '%2', '%3', 20, '%4')")
                .arg(numero).arg(serie).arg(year_ * 10000 + 303).arg(kind));
    }
    // An untouched document from Doc counts 5: one header, two lines, one labour row and one due
    // date. Collections are left out because deletion keeps them, and the series is ignored, so a
    // number should be used once per kind.
    int Left(const QString& kind, int numero) {
        return AnoValue(QString("SELECT (SELECT COUNT(*) FROM Gral%1 WHERE Numero = %2) + "
                                "(SELECT COUNT(*) FROM Det%1 WHERE Numero = %2) + "
                                "(SELECT COUNT(*) FROM Obra%1 WHERE Numero = %2) + "
                                "(SELECT COUNT(*) FROM Vencimientos WHERE ID = %2 AND Nombre_Form = '%1')")
                            .arg(kind).arg(numero))
            .toInt();
    }
    // The corrector is the sign of the stock movement undone by deletion: with 1 the 3 units come
    // back (10 to 13), with -1 they are taken off (10 to 7).
    static void Open(const QString& kind, long numero, int corrector, int ano) {
        W().Abre_Documento(kind, corrector, FrmUniversal::Titulo_Documento(kind), ano, "", numero);
    }
    static QStringList Prompts() {
        QStringList out;
        for (const ui::ShownMessage& m : Dialogs::Shown())
            if (m.kind == "msgbox") out << m.prompt;
        return out;
    }
    static QPushButton* Button(const char* name) { return W().Ctl<QPushButton>(QLatin1String(name)); }
    int year_ = 0;
};

TEST_F(DocumentDelete, PassedOnDeliveryNoteGoesAfterBothQuestionsKeepingTheStock) {
    Doc("Alb", 7, "Fact20");
    // The destination is really stored, so the test can show that deleting the note leaves the
    // invoice it became intact.
    Doc("Fact", 20);
    Open("Alb", 7, 1, year_);
    ASSERT_EQ(W().ID_Actual, 7);
    ASSERT_FALSE(Button("butEliminar")->isHidden());
    Dialogs::ClearShown();
    // The answers are used in the order queued: the first goes to the warning that the note was
    // passed on, the second to the ordinary confirmation.
    Dialogs::QueueAnswer(ui::vbYes);
    Dialogs::QueueAnswer(ui::vbYes);
    Button("butEliminar")->click();
    const QStringList asked = Prompts();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], "Este documento ha sido pasado a Fact.20 ¿Desea no obstante eliminarlo (no se eliminará el "
                        "documento al que ha sido pasado)?");
    EXPECT_EQ(asked[1], "¿ Desea eliminar el documento actual ?");
    EXPECT_EQ(Left("Alb", 7), 0) << "header, lines, labour and due dates gone";
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM Cobros WHERE ID = 7 AND Nombre_Form = 'Alb'").toInt(), 1) << "collections stay";
    EXPECT_EQ(Stock(), 10) << "the invoice carries the stock";
    EXPECT_EQ(Left("Fact", 20), 5) << "the destination stays";
    // The window returns to a new document of the same kind: -1 means nothing stored is shown, so
    // the delete button gives way to the clear button.
    EXPECT_EQ(W().ID_Actual, -1);
    EXPECT_EQ(W().Nombre_Form, "Alb");
    EXPECT_TRUE(Button("butEliminar")->isHidden());
    EXPECT_FALSE(Button("butRestaurar")->isHidden());
}

TEST_F(DocumentDelete, StockAndOriginLinkFollowTheKindAndTheOrigin) {
    struct Case {
        const char* what;
        QString kind;
        int numero, corrector;
        QString envio;                        // of the deleted document
        QList<QStringList> others;            // kind, number, Envio of other headers
        double stock;                         // A1 after the deletion (10 before)
        // An empty right side means the link must be gone; NULL and '' both read as empty text.
        // "Alb 8=Fact30" expects the link to be kept.
        QStringList links;                    // "kind number" -> Envio expected after
    };
    // The stock depends on the origin as well as on the kind. An invoice from a delivery note or
    // ticket leaves 10, since the origin moved the units, whereas one from a quote moved them
    // itself and gives 13. A purchase note from the invoicing run carries "Fact30" although its
    // invoice is of kind Compras, while a conversion writes "Compras31"; both forms must be
    // recognised, without touching the sales note that also says "Fact30".
    const QList<Case> cases = {
        {"invoice made from a delivery note: no stock, the note's link cleared", "Fact", 21, 1, {},
         {{"Alb", "5", "Fact21"}}, 10, {"Alb 5="}},
        {"invoice made from a ticket: no stock (the ticket took it), the ticket's link cleared", "Fact", 23, 1, {},
         {{"Ticket", "4", "Fact23"}}, 10, {"Ticket 4="}},
        {"invoice made from a quote: stock given back, the quote's link cleared", "Fact", 22, 1, {},
         {{"Pres", "6", "Fact22"}}, 13, {"Pres 6="}},
        {"a quote moves no stock whatever its sign", "Pres", 9, 1, {}, {}, 10, {}},
        {"a purchase order moves no stock whatever its sign", "Peds", 9, -1, {}, {}, 10, {}},
        {"purchase delivery note never passed on: its quantity comes off again", "ACompra", 4, -1, {}, {}, 7, {}},
        {"passed on to a receipt, no origin: stock given back", "Alb", 11, 1, "Rec3", {}, 13, {}},
        {"several notes invoiced together all lose the link", "Fact", 40, 1, {},
         {{"Alb", "1", "Fact40"}, {"Alb", "2", "Fact40"}, {"Reps", "3", "Fact40"}}, 10,
         {"Alb 1=", "Alb 2=", "Reps 3=Fact40"}},
        {"a sales invoice never takes a purchase document's link", "Fact", 30, 1, {},
         {{"ACompra", "8", "Fact30"}}, 13, {"ACompra 8=Fact30"}},
        {"a purchase invoice of the invoicing run: its note's link cleared, the sales note's kept", "Compras", 30, -1,
         {}, {{"Alb", "8", "Fact30"}, {"ACompra", "8", "Fact30"}}, 10, {"Alb 8=Fact30", "ACompra 8="}},
        {"a purchase invoice made by conversion", "Compras", 31, -1, {}, {{"Peds", "2", "Compras31"}}, 7,
         {"Peds 2="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one article, so the stock returns to 10 before each or the previous
        // case's movement would be carried over.
        Exec("Ventas.mdb", "UPDATE Arts SET Existencias = 10");
        Doc(c.kind, c.numero, c.envio);
        for (const QStringList& o : c.others)
            Ano(QString("INSERT INTO Gral%1 (Numero, Serie, Envio) VALUES (%2, '', '%3')").arg(o[0], o[1], o[2]));
        Open(c.kind, c.numero, c.corrector, year_);
        ASSERT_EQ(W().ID_Actual, c.numero);
        // A document already passed on asks two questions and the others one. Both answers are
        // yes, so the same script serves every case.
        Dialogs::QueueAnswer(ui::vbYes);
        Dialogs::QueueAnswer(ui::vbYes);
        Button("butEliminar")->click();
        EXPECT_EQ(Left(c.kind, c.numero), 0);
        EXPECT_EQ(Stock(), c.stock);
        for (const QString& l : c.links) {
            // "Alb 8=Fact30" is cut at the equals sign: "Alb 8" gives the table GralAlb and the
            // number 8, and "Fact30" is the link expected.
            const QStringList kn = l.section('=', 0, 0).split(' ');
            EXPECT_EQ(AnoValue(QString("SELECT Envio FROM Gral%1 WHERE Numero = %2").arg(kn[0], kn[1])).toString(),
                      l.section('=', 1))
                << l.toStdString();
        }
        // Origin numbers repeat between cases, such as ACompra 8, so the headers are removed;
        // otherwise the next read by number could find the earlier row.
        for (const QStringList& o : c.others) Ano(QString("DELETE FROM Gral%1").arg(o[0]));
        W().Close();
    }
}

TEST_F(DocumentDelete, OriginLinksAreClearedInTheYearBeforeOnly) {
    Doc("Fact", 50);
    // Three notes name the same invoice, and only this one, a year back and in the same blank
    // series, is its origin. The others differ by one more year or by the series and must keep
    // their link.
    Ano("INSERT INTO GralAlb (Numero, Serie, Envio) VALUES (1, '', 'Fact50')", year_ - 1);
    Ano("INSERT INTO GralAlb (Numero, Serie, Envio) VALUES (2, '', 'Fact50')", year_ - 2);
    Ano("INSERT INTO GralAlb (Numero, Serie, Envio) VALUES (3, 'B', 'Fact50')");   // another series
    Open("Fact", 50, 1, year_);
    Dialogs::QueueAnswer(ui::vbYes);
    Button("butEliminar")->click();
    EXPECT_EQ(Left("Fact", 50), 0);
    EXPECT_EQ(AnoValue("SELECT Envio FROM GralAlb WHERE Numero = 1", year_ - 1).toString(), "");
    EXPECT_EQ(AnoValue("SELECT Envio FROM GralAlb WHERE Numero = 2", year_ - 2).toString(), "Fact50");
    EXPECT_EQ(AnoValue("SELECT Envio FROM GralAlb WHERE Numero = 3").toString(), "Fact50");
    EXPECT_EQ(Stock(), 10) << "the delivery note a year back moved the stock";
}

TEST_F(DocumentDelete, NoPermissionOrANoChangesNothing) {
    Doc("Alb", 7, "Fact20");
    Open("Alb", 7, 1, year_);
    // The profile is set after opening, so the refusal comes from the click itself. The empty
    // profile restored below lets the deletion reach its questions.
    Basico::Perfil_Actual = "1111111110";
    Dialogs::ClearShown();
    Button("butEliminar")->click();
    EXPECT_EQ(Dialogs::LastPrompt(), "No tiene permiso para variar o eliminar el presente documento.");
    Basico::Perfil_Actual.clear();
    // The first pass says no to the passed-on warning, so one question is seen; the second says
    // yes and then no, so two are seen. Either refusal must leave all 5 rows.
    for (int noAt = 0; noAt < 2; ++noAt) {
        Dialogs::ClearShown();
        if (noAt == 1) Dialogs::QueueAnswer(ui::vbYes);
        Dialogs::QueueAnswer(ui::vbNo);
        Button("butEliminar")->click();
        EXPECT_EQ(Prompts().size(), noAt + 1);
    }
    EXPECT_EQ(Left("Alb", 7), 5);
    EXPECT_EQ(W().ID_Actual, 7);
}

TEST_F(DocumentDelete, AFailureLeavesDocumentStockAndLinksAsTheyWere) {
    Doc("Fact", 60);
    // A quote as origin makes the deletion both give back stock and clear a link, so the test can
    // tell that each is undone.
    Ano("INSERT INTO GralPres (Numero, Serie, Envio) VALUES (1, '', 'Fact60')");
    Open("Fact", 60, 1, year_);
    // The labour table breaks after the lines and the stock were handled.
    Ano("DROP TABLE ObraFact");
    Dialogs::ClearShown();
    Dialogs::QueueAnswer(ui::vbYes);
    Button("butEliminar")->click();
    EXPECT_TRUE(Dialogs::LastPrompt().startsWith("No se ha podido eliminar el documento.")) << Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact WHERE Numero = 60").toInt(), 1);
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM DetFact WHERE Numero = 60").toInt(), 2);
    // The stock is in Ventas.mdb and the document in the year's file, so undoing has to cover
    // both; a stock left moved would read 13.
    EXPECT_EQ(Stock(), 10);
    EXPECT_EQ(AnoValue("SELECT Envio FROM GralPres WHERE Numero = 1").toString(), "Fact60");
    EXPECT_EQ(W().ID_Actual, 60) << "the document stays on screen";
}

TEST_F(DocumentDelete, ClearButtonStartsTheNewDocumentAfresh) {
    W().Abre_Tipo("Alb");
    ASSERT_EQ(W().ID_Actual, -1);
    EXPECT_TRUE(Button("butEliminar")->isHidden());
    auto* cliente = W().Ctl<QComboBox>(QLatin1String("cmbClientes"));
    cliente->setEditText("Alguien");
    // Row 0 of this grid is a line of the document, not a heading, so text placed there is content
    // the button has to remove.
    W().Grid()->SetTextMatrix(0, 2, "Algo");
    Dialogs::ClearShown();
    Button("butRestaurar")->click();
    EXPECT_TRUE(Prompts().isEmpty()) << "no question";
    EXPECT_EQ(cliente->currentText(), "");
    EXPECT_EQ(W().Grid()->TextMatrix(0, 2), "");
}

TEST_F(DocumentDelete, HeaderLookupsReadOneColumnOfTheSeriesAsked) {
    // Two rows share number 5 and differ by series, so a lookup that ignored the series would be
    // caught. The doubled quote in SQL stores the series O'B, and number 6 supplies the empty and
    // NULL values.
    Ano("INSERT INTO GralFact (Numero, Serie, Cliente, FacturarA, DNI, Poliza, RefSiniestro, Fecha) VALUES "
        "(5, 'A', 'Ana', NULL, '111A', 'P-1', 'S-1', '2020-01-02'), "
        "(5, 'O''B', 'Luis', 'Seguros Sur', '222B', NULL, 'S-2', '2020-05-06'), "
        "(6, 'A', NULL, '', NULL, NULL, NULL, NULL)");
    const int y = year_;
    using F = FrmUniversal;
    EXPECT_EQ(F::Devuelve_Cliente("Fact", 5, "A", y), "Ana");
    EXPECT_EQ(F::Devuelve_Cliente("Fact", 5, "O'B", y), "Luis") << "a series with a quote";
    EXPECT_EQ(F::Devuelve_DNI("Fact", 5, "O'B", y), "222B");
    EXPECT_EQ(F::Devuelve_Poliza("Fact", 5, "A", y), "P-1");
    EXPECT_EQ(F::Devuelve_Poliza("Fact", 5, "O'B", y), "") << "Null";
    EXPECT_EQ(F::Devuelve_Siniestro("Fact", 5, "O'B", y), "S-2");
    EXPECT_EQ(F::Devuelve_Cliente("Fact", 99, "A", y), "");
    // FacturarA is NULL in this row, so the client is returned instead. Number 6 has neither a
    // party to invoice nor a client and yields empty text.
    EXPECT_EQ(F::Devuelve_FacturarA("Fact", 5, "A", y), "Ana") << "no party to invoice: the client";
    EXPECT_EQ(F::Devuelve_FacturarA("Fact", 5, "O'B", y), "Seguros Sur");
    EXPECT_EQ(F::Devuelve_FacturarA("Fact", 6, "A", y), "");
    EXPECT_EQ(F::Devuelve_FacturarA("Fact", 5, "A", y - 30), "") << "no such year";
    EXPECT_FALSE(db::Err::Failed());
    // Without a series the date comes from the first row with the number, here series A; giving
    // O'B selects the other row.
    EXPECT_EQ(F::Devuelve_Fecha("Fact", 5, y), QDate(2020, 1, 2)) << "first row of that number";
    EXPECT_EQ(F::Devuelve_Fecha("Fact", 5, y, QString("O'B")), QDate(2020, 5, 6));
    EXPECT_EQ(F::Devuelve_Fecha("Fact", 6, y), QDate::currentDate()) << "Null date";
    EXPECT_EQ(F::Devuelve_Fecha("Fact", 99, y), QDate::currentDate());
    EXPECT_FALSE(W().IsLoaded()) << "the lookups never load the window";
    db::Err::Clear();
    // Unlike Devuelve_FacturarA above, which leaves no error for a missing year, this lookup
    // returns empty text and leaves the error set for its caller.
    EXPECT_EQ(F::Devuelve_Cliente("Fact", 5, "A", y - 30), "");
    EXPECT_TRUE(db::Err::Failed()) << "a missing year is the caller's error";
    db::Err::Clear();
}

TEST_F(DocumentDelete, DeletingAmongManyDocumentsIsQuick) {
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year_)));
    // One transaction holds the 80,000 inserts (4 kinds of 20,000), since committing each by
    // itself would make the preparation far slower.
    ASSERT_TRUE(base.BeginTrans());
    for (const char* k : {"Pres", "Alb", "Reps", "Fact"})
        for (int i = 1; i <= 20000; ++i)
            ASSERT_TRUE(base.Execute(QString("INSERT INTO Gral%1 (Numero, Serie, Envio) VALUES (?, '', ?)").arg(k),
                                     {i + 1000, QString("Alb%1").arg(i)}));
    ASSERT_TRUE(base.CommitTrans());
    base.Close();
    Doc("Fact", 70);
    Open("Fact", 70, 1, year_);
    Dialogs::QueueAnswer(ui::vbYes);
    QElapsedTimer t;
    t.start();
    // Calls the deletion directly, so the time covers its work and the scripted answer but not the
    // filling of the tables or the opening of the window.
    ASSERT_TRUE(W().Elimina_Documento());
    const qint64 ms = t.elapsed();
    std::printf("[ figures ] deletion among 80,000 headers, origin search and link clearing: %lld ms\n", (long long)ms);
    EXPECT_LT(ms, Budget(500));   // well under 100 ms on an idle machine; room for a busy one
    EXPECT_EQ(Left("Fact", 70), 0);
}

}  // namespace
