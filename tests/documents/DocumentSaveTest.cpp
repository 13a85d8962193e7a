// Finishing and saving a document: the checks in order, the free number,
// header, due dates, labour, lines and stock, vehicle and counter stored
// together or not at all, the links to the origin and the destination, two
// workstations saving at once and a program killed mid-save.
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "common/Basico_Vencimientos.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "platform/files/TextFile.h"
#include "data/YearlyFiles.h"
#include "documents/Banderas_Documento.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"
#include "settings/frmConfGral.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QThread>

using ui::Dialogs;

namespace {

// Fills and saves documents in a data folder another process also uses.
// Run by the tests below as a child process; skipped otherwise.
const char* const kWorkerDir = "GARVENDO_SAVE_WORKER_DIR";
const char* const kWorkerName = "GARVENDO_SAVE_WORKER_NAME";
const char* const kWorkerLines = "GARVENDO_SAVE_WORKER_LINES";
// Read with qEnvironmentVariableIntValue, so an unset or zero count gives 0, and the worker then
// saves without end until it is killed.
const char* const kWorkerCount = "GARVENDO_SAVE_WORKER_COUNT";
const char* const kWorkerBatch = "GARVENDO_SAVE_WORKER_BATCH";   // saves per batch; 0: none

}  // namespace

// Fixture of these tests. Its helpers all act on the single FrmUniversal window and on the
// database files of the test folder. A test fills the window through Put and Lines, saves it, and
// then reads the stored rows back through Value on a separate connection, so what it checks is
// what reached the files and not what the window remembers.
class DocumentSaveTest : public TestEnv {
protected:
    // Builds the databases first and only then sets the session globals. Those Basico globals
    // outlive a single test in the process, so each value a save depends on is given again here. A
    // failed ASSERT in SetUp makes GoogleTest skip the test body.
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 2 ", " 2 ", "2", "2", "2", "2", "E", "$"}));
        MDIPrinc().Actualiza_Mod();
        Basico::Usuario_Actual = QStringLiteral("Ana");
        Basico::Perfil_Actual.clear();
        Basico::ClearSchedule();
        Basico::Vacia_Lineas_Obra();
        Basico::Moneda_Activa = QStringLiteral("1");
        // With a factor of 0 no amount is converted to the second currency: the header total is
        // stored as 0 and the line amounts as empty text. Tests that need both currencies set
        // their own factor.
        Basico::Cambio_Monedas = 0;
        // A new document is dated today unless a test types another date, so the yearly file the
        // tests look into has to be the one of the current year.
        year_ = QDate::currentDate().year();
        Basico::Crea_Base_Ano(year_);
        // Starts without series. Tests that depend on them insert their own rows, as the free
        // number and origin tests do.
        Ventas("DELETE FROM Series");
    }
    // Both windows are shared by all the tests in the process, so they are closed and the kind,
    // the rights and the labour lines emptied before the base class ends the test. Otherwise the
    // next test would start with what this one left.
    void TearDown() override {
        frmTicket().Close();
        frmUniversal().Close();
        frmUniversal().Nombre_Form.clear();
        Basico::Perfil_Actual.clear();
        Basico::Vacia_Lineas_Obra();
        TestEnv::TearDown();
    }

    static FrmUniversal& W() { return frmUniversal(); }
    // Finds a control of the window by name and type. Put and Text try one type after another and
    // take a null result to mean that the control is of another type.
    template <class T = QWidget>
    static T* C(const char* name) {
        return W().Ctl<T>(QLatin1String(name));
    }
    // Line edits are tried before combo boxes. For a combo box only the typed text changes and no
    // list entry is chosen, which is how a party not in the list gets entered.
    static void Put(const char* name, const QString& text) {
        if (auto* e = C<QLineEdit>(name)) e->setText(text);
        else if (auto* c = C<QComboBox>(name)) c->setEditText(text);
    }
    static QString Text(const char* name) {
        if (auto* e = C<QLineEdit>(name)) return e->text();
        if (auto* c = C<QComboBox>(name)) return c->currentText();
        if (auto* b = C<QAbstractButton>(name)) return b->text();
        return "<none>";
    }
    // Uses isHidden rather than the visible state, because a control inside a window that is not
    // on screen is never visible, even when the program has not hidden it. The control has to
    // exist.
    static bool Hidden(const char* name) { return C(name)->isHidden(); }
    // Saves as the finishing command does: after a successful save the window moves on to a new
    // document of the same kind. Tests that need the saved document to stay on screen call
    // Aceptar(false).
    static bool Finaliza() { return W().Aceptar(true); }

    // Opens and closes its own connection, so no lock is left for the save under test. The ASSERT
    // leaves only this helper: the failure is recorded, but the calling test goes on.
    static void Exec(const QString& file, const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(file));
        ASSERT_TRUE(base.Execute(sql, params)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    // Clears the error state after reading, so a query that fails here, for instance while a
    // worker process holds the file, is not taken later for an error of the code under test.
    static QVariant Value(const QString& file, const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(file));
        const QVariant v = base.Scalar(sql, params);
        base.Close();
        db::Err::Clear();
        return v;
    }
    void Ventas(const QString& sql, const QVariantList& params = {}) { Exec("Ventas.mdb", sql, params); }
    // Year 0 stands for the current year; the tests on other years pass theirs.
    void Ano(const QString& sql, const QVariantList& params = {}, int year = 0) {
        Exec(yearly::FileName(year ? year : year_), sql, params);
    }
    QVariant AnoValue(const QString& sql, const QVariantList& params = {}, int year = 0) {
        return Value(yearly::FileName(year ? year : year_), sql, params);
    }
    static double Stock(const QString& code) {
        return Value("Ventas.mdb", "SELECT Existencias FROM Arts WHERE CBarras = ?", {code}).toDouble();
    }
    static long long Contador(const QString& kind, const QString& serie = "") {
        return Value("Ventas.mdb", "SELECT Contador FROM Contadores WHERE Nombre_Form = ? AND Serie = ?", {kind, serie})
            .toLongLong();
    }
    void Article(const QString& code, double stock) {
        Ventas("INSERT INTO Arts (CBarras, Concepto, Existencias) VALUES (?, ?, ?)", {code, "Art " + code, stock});
    }
    // Deletes before inserting, so it works whether or not the kind already has a counter. The
    // value is the last number used: with 4 stored, the window proposes 5. QVariant has no
    // constructor for long, hence the cast to qint64.
    void Counter(const QString& kind, const QString& serie, long value) {
        Ventas("DELETE FROM Contadores WHERE Nombre_Form = ? AND Serie = ?", {kind, serie});
        Ventas("INSERT INTO Contadores (Nombre_Form, Serie, Contador) VALUES (?, ?, ?)", {kind, serie, qint64(value)});
    }
    // Lines of the grid: code, units, price, total.
    struct L {
        // Kept as text because the grid holds text, and a blank quantity has to stay different
        // from a zero.
        QString code, qty, price, total;
    };
    // Writes the cells directly, without the line entry. No total is worked out on the way, so a
    // test that needs the totals calls Actualiza_Final afterwards or types txtTotal itself. Column
    // 8 is the tax rate of the line.
    static void Lines(const QList<L>& lines) {
        ui::Grid* g = W().Grid();
        // One row more than the lines, because the grid of a document ends in an empty row: a new
        // document has 1 row, and one with three lines has 4.
        g->SetRows(1 + int(lines.size()));
        for (int r = 0; r < lines.size(); ++r) {
            g->SetTextMatrix(r, 0, QString::number(r + 1));
            g->SetTextMatrix(r, 1, lines[r].code);
            g->SetTextMatrix(r, 2, "Concepto " + lines[r].code);
            g->SetTextMatrix(r, 3, lines[r].qty);
            g->SetTextMatrix(r, 4, lines[r].price);
            g->SetTextMatrix(r, 5, "");
            g->SetTextMatrix(r, 6, lines[r].total);
            g->SetTextMatrix(r, 7, "");
            g->SetTextMatrix(r, 8, "21");
        }
        // The grid may have had more rows before, in which case the row that is now the last could
        // still show an old line and be saved with the rest.
        for (int c = 0; c < 9; ++c) g->SetTextMatrix(g->Rows() - 1, c, "");
    }
    // Opens a stored document with the sign its kind needs: -1 for Compras and ACompra, whose
    // goods come in, and 1 for the others. The sign decides which way the save moves the stock.
    static void Open(const QString& kind, long numero, int ano) {
        W().Close();   // whatever the document on screen held
        W().Abre_Documento(kind, kind == "Compras" || kind == "ACompra" ? -1 : 1, FrmUniversal::Titulo_Documento(kind),
                           ano, "", numero);
    }
    int year_ = 0;
};

// ------------------------------------------------------------------ saving

TEST_F(DocumentSaveTest, SaleStoresEverythingAndTheStockFollowsTheLinesOnScreen) {
    Article("A1", 10);
    Article("B2", 5);
    // The last delivery note used number 4, so the window has to propose 5, the number that the
    // queries below look for.
    Counter("Alb", "", 4);
    Ventas("INSERT INTO Clientes (Codigo, Nombre, Calle, Población, DNI, FacturarA) VALUES "
           "('000007', 'Talleres Ruiz', 'Mayor 3', 'Soria', 'B123', NULL)");
    W().Abre_Tipo("Alb");
    Basico::Moneda_Activa = "1";
    Basico::Cambio_Monedas = 0;
    ASSERT_EQ(Text("txtNumero"), "5");
    Put("cmbClientes", "Talleres Ruiz");
    Put("txtCodCli", "000007");
    // An outdated address in the window. The save has to replace it with the Mayor 3 of the
    // client's record.
    W().Calle = "vieja";
    W().FEntrega = "09/03/2026";
    // A field of blanks only, which is to reach the header as NULL and not as spaces.
    W().Color = "   ";
    C<QCheckBox>("chCobro")->setChecked(true);
    Put("txtFPago", "Efectivo");
    Put("txtTotal", "100");
    // Three kinds of line at once: one with code and units, one without a code, and one with a
    // code but blank units. All three are stored, but only the first moves stock.
    Lines({{"A1", "3", "10", "30"}, {"", "1", "5", "5"}, {"B2", "", "1", "0"}});
    // The labour lines count from 1: element 0 is a filler and Num_Lineas_Obra gives the last
    // index used. The stored iOrden therefore runs 1,2, whereas the grid lines run from 0.
    Basico::Lineas_Obra = {Basico::Linea_Obra{}, {"Cambio aceite", "Luis", 1, 30, 0, 30, "21"},
                           {"", "", 0.5, 30, 0, 15, "21"}};
    Basico::Num_Lineas_Obra = 2;
    // The due dates and their amounts count from 1 too, so both lists start with a filler and
    // Num_Vencimientos is 1 for a single due date.
    Basico::Fechas_Vencimientos = {QString(), QDate::currentDate().toString("dd/MM/yyyy")};
    Basico::Importes_Vencimientos = {0.0, 100.0};
    Basico::Num_Vencimientos = 1;

    ASSERT_TRUE(Finaliza()) << Dialogs::LastPrompt().toStdString();
    // 10 in stock less the 3 units of the line.
    EXPECT_EQ(Stock("A1"), 7);
    EXPECT_EQ(Stock("B2"), 5) << "a line without units moves no stock";
    EXPECT_EQ(Contador("Alb"), 5);
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralAlb WHERE Numero = 5").toInt(), 1);
    EXPECT_EQ(AnoValue("SELECT Calle FROM GralAlb WHERE Numero = 5").toString(), "Mayor 3") << "party refreshed";
    EXPECT_EQ(AnoValue("SELECT DNI FROM GralAlb WHERE Numero = 5").toString(), "B123");
    // The ticked chCobro is stored as a leading 1 in front of the payment text, both in the one
    // column.
    EXPECT_EQ(AnoValue("SELECT Pago FROM GralAlb WHERE Numero = 5").toString(), "1Efectivo");
    // Typed as day/month/year, stored as year, month and day without separators: 09/03/2026
    // becomes 20260309.
    EXPECT_EQ(AnoValue("SELECT FEntrega FROM GralAlb WHERE Numero = 5").toString(), "20260309");
    EXPECT_TRUE(AnoValue("SELECT Color FROM GralAlb WHERE Numero = 5").isNull());
    EXPECT_EQ(AnoValue("SELECT TotalMon2 FROM GralAlb WHERE Numero = 5").toDouble(), 0) << "factor 0";
    // In SQL, joining with NULL gives NULL. The result "10|" therefore shows that the second price
    // is stored as empty text and not as NULL.
    EXPECT_EQ(AnoValue("SELECT PVPMon1 || '|' || PVPMon2 FROM DetAlb WHERE Numero = 5 AND iOrden = 0").toString(), "10|");
    // The inner query sorts the rows because group_concat promises no order of its own.
    EXPECT_EQ(AnoValue("SELECT group_concat(iOrden) FROM (SELECT iOrden FROM DetAlb WHERE Numero = 5 ORDER BY iOrden)")
                  .toString(),
              "0,1,2");
    // Blank units become NULL, not 0 or empty text.
    EXPECT_TRUE(AnoValue("SELECT Cantidad FROM DetAlb WHERE Numero = 5 AND iOrden = 2").isNull());
    EXPECT_EQ(AnoValue("SELECT group_concat(iOrden) FROM (SELECT iOrden FROM ObraAlb WHERE Numero = 5 ORDER BY iOrden)")
                  .toString(),
              "1,2");
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM Vencimientos WHERE ID = 5 AND Nombre_Form = 'Alb'").toInt(), 1);
    // A new document of the same kind follows.
    EXPECT_EQ(W().ID_Actual, -1);
    EXPECT_EQ(Text("txtNumero"), "6");
    EXPECT_EQ(W().Grid()->Rows(), 1);
    EXPECT_EQ(W().Corrector, 1);

    // Saved again unchanged: 3 given back, 3 taken. Then 3 -> 5 units.
    Open("Alb", 5, year_);
    // The three stored lines and the empty last row.
    ASSERT_EQ(W().Grid()->Rows(), 4);
    ASSERT_TRUE(Finaliza());
    EXPECT_EQ(Stock("A1"), 7);
    Open("Alb", 5, year_);
    W().Grid()->SetTextMatrix(0, 3, "5");
    // Without labour lines the save has to remove the two rows stored earlier, not just leave them
    // unwritten.
    Basico::Num_Lineas_Obra = 0;
    ASSERT_TRUE(Finaliza());
    // The stored 3 units are given back before the 5 on screen are taken: 7 + 3 - 5 = 5. Taking
    // the 5 without giving back would leave 2.
    EXPECT_EQ(Stock("A1"), 5);
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralAlb").toInt(), 1) << "stored in place";
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM ObraAlb WHERE Numero = 5").toInt(), 0) << "labour rows replaced";
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM DetAlb WHERE Numero = 5").toInt(), 3);
}

TEST_F(DocumentSaveTest, SignsQuotesAndPurchases) {
    struct Case {
        const char* kind;
        // Written to Corrector after the window has opened, in place of the sign that Abre_Tipo
        // set.
        int openerSign;
        // For the kinds that move stock this is 10 less the sign times the 4 units: ACompra with
        // -1 gives 14, Compras with 1 gives 6 and Fact with 0 leaves 10. Pres and Peds stay at 10
        // whatever the sign.
        double stockAfter;
        int signAfter;
    };
    const Case cases[] = {
        {"Pres", 1, 10, 1},       // a quote never moves stock, whatever the opener left
        {"Peds", -1, 10, -1},     // nor does a purchase order
        {"ACompra", -1, 14, -1},  // a purchase delivery note raises it
        {"Compras", 1, 6, -1},    // the opener's sign counts; the sign is then reset
        {"Fact", 0, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case starts again from 10 units; otherwise the movements of the earlier kinds would
        // add up.
        Ventas("DELETE FROM Arts");
        Article("A1", 10);
        W().Abre_Tipo(c.kind);
        W().Corrector = c.openerSign;
        Put("cmbClientes", "Proveedor Uno");
        Lines({{"A1", "4", "1", "4"}});
        ASSERT_TRUE(Finaliza()) << Dialogs::LastPrompt().toStdString();
        EXPECT_EQ(Stock("A1"), c.stockAfter);
        // After the save the sign is that of the kind, not the one written above: Compras was
        // saved with 1 and Fact with 0, and they end at -1 and 1.
        EXPECT_EQ(W().Corrector, c.signAfter);
    }
}

TEST_F(DocumentSaveTest, FreeNumberOfTheSeriesAndTheCounter) {
    Ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('', 1, 0)");
    Ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('B', 0, 0)");
    // The counter is behind the stored invoices: it says 9, so the window proposes 10, but 10 and
    // 11 already exist. The save has to look for the next free number and not trust the proposed
    // one.
    Counter("Fact", "", 9);
    Ano("INSERT INTO GralFact (Numero, Serie, Cliente) VALUES (10, '', 'X'), (11, '', 'Y'), (12, 'B', 'Z')");
    W().Abre_Tipo("Fact");
    ASSERT_EQ(Text("txtNumero"), "10");
    Put("cmbClientes", "Cliente");
    ASSERT_TRUE(W().Aceptar(false));
    EXPECT_EQ(Text("txtNumero"), "12") << "10 and 11 are taken in the series; 12 of series B does not count";
    EXPECT_EQ(Contador("Fact"), 12);
    // Kept on screen without ID_Actual: a second save is a second document.
    ASSERT_TRUE(W().Aceptar(false));
    EXPECT_EQ(Text("txtNumero"), "13");
    // 10 and 11 were inserted above, and 12 and 13 were saved by the two calls.
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact WHERE Serie = ''").toInt(), 4);

    // A number typed below the counter fills a gap and leaves the counter.
    W().Abre_Tipo("Fact");
    Put("txtNumero", "3");
    Put("cmbClientes", "Otro");
    ASSERT_TRUE(Finaliza());
    EXPECT_EQ(AnoValue("SELECT Cliente FROM GralFact WHERE Numero = 3").toString(), "Otro");
    // The counter only ever rises: storing number 3 must not take it back from 13, or later
    // documents would be proposed numbers already used.
    EXPECT_EQ(Contador("Fact"), 13);
}

TEST_F(DocumentSaveTest, OtherYearsAndRefusals) {
    // A new document dated in a year without a database creates it there;
    // the counter rises because the window works on the current year.
    W().Abre_Tipo("Reps");
    Put("cmbClientes", "Cliente");
    Put("txtFecha", QString("15/06/%1").arg(year_ + 1));
    ASSERT_TRUE(Finaliza());
    // The yearly file that was missing now exists and holds the order under number 1.
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralReps WHERE Numero = 1", {}, year_ + 1).toInt(), 1);
    EXPECT_EQ(Contador("Reps"), 1);

    // A stored document is saved only into its own year.
    Ano("INSERT INTO GralReps (Numero, Serie, Cliente, Fecha) VALUES (7, '', 'Pepe', ?)",
        {QDate(year_, 2, 1)});
    Open("Reps", 7, year_);
    Put("txtFecha", QString("01/02/%1").arg(year_ - 1));
    // Forgets the earlier prompts, so LastPrompt below can only be the one from this refusal.
    Dialogs::ClearShown();
    EXPECT_FALSE(W().Aceptar(false));
    EXPECT_TRUE(Dialogs::LastPrompt().contains("otro año")) << Dialogs::LastPrompt().toStdString();
    // The year is checked before a yearly file is opened or created, so a refused save leaves no
    // empty database behind.
    EXPECT_FALSE(QFile::exists(Basico::Ruta_Fichero(yearly::FileName(year_ - 1))));

    // No valid date: refused, also for the print command's save.
    Put("txtFecha", "31/02/2026");
    EXPECT_FALSE(W().Aceptar(false));
    EXPECT_EQ(Dialogs::LastPrompt(), "La fecha introducida no es correcta.");

    // Rights: 1 sales, 2 purchases, 10 changing a stored document.
    struct Case {
        // One character per right, counted from 1, and a 0 takes the right away. "0111111111"
        // lacks right 1, so it cannot save Reps but can save Compras; "1111111110" lacks right 10,
        // so it saves a new Reps but not the stored number 7.
        const char* perfil;
        const char* kind;
        long stored;   // 0: new document
        bool saves;
    };
    Ano("INSERT INTO GralCompras (Numero, Serie, Cliente, Fecha) VALUES (4, '', 'Prov', ?)", {QDate(year_, 2, 1)});
    const Case cases[] = {
        {"0111111111", "Reps", 0, false}, {"1011111111", "Reps", 0, true},   {"1011111111", "Compras", 0, false},
        {"0111111111", "Compras", 0, true}, {"1111111110", "Reps", 7, false}, {"1111111110", "Reps", 0, true},
        {"1111111111", "Compras", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.perfil) + " " + c.kind + " " + std::to_string(c.stored));
        // An empty profile restricts nothing. It is used while the document is opened, and the
        // profile of the case is set just before the save, so the result depends on the rights
        // checked by the save alone.
        Basico::Perfil_Actual.clear();
        if (c.stored) Open(c.kind, c.stored, year_);
        else {
            W().Close();   // whatever the document on screen held
            W().Abre_Tipo(c.kind);
        }
        Put("cmbClientes", c.stored ? Text("cmbClientes") : QString("Nuevo"));
        Basico::Perfil_Actual = c.perfil;
        // Count and highest number together show whether a refused save added a row, and the same
        // query runs before and after the save.
        const QString before = AnoValue(QString("SELECT COUNT(*) || '-' || MAX(Numero) FROM Gral%1").arg(c.kind)).toString();
        EXPECT_EQ(W().Aceptar(false), c.saves);
        const QString after = AnoValue(QString("SELECT COUNT(*) || '-' || MAX(Numero) FROM Gral%1").arg(c.kind)).toString();
        if (!c.saves) {
            EXPECT_EQ(before, after);
        }
    }
}

TEST_F(DocumentSaveTest, VehicleAndMakes) {
    W().Abre_Tipo("Reps");
    Put("cmbClientes", "Ana Gil");
    Put("txtCodCli", "000003");
    W().NSerie = "1234ABC";
    W().marca = "Seat";
    W().Modelo = "Ibiza";
    // Tipo is written with other values by the next two saves, which makes it the field that shows
    // whether a save updated the vehicle.
    W().Tipo = "120000";
    ASSERT_TRUE(Finaliza());
    // Reads one column of the row for this vehicle. The vehicles are in Aparatos.mdb and the makes
    // in Ventas.mdb, so one save writes to both besides the yearly file.
    auto ap = [](const char* col) {
        return Value("Aparatos.mdb", QString("SELECT %1 FROM Aparatos WHERE NSerie = '1234ABC'").arg(col));
    };
    EXPECT_EQ(ap("Cliente").toString(), "Ana Gil");
    EXPECT_EQ(ap("CodCli").toString(), "000003");
    EXPECT_EQ(ap("Modelo").toString(), "Ibiza");
    EXPECT_EQ(Value("Ventas.mdb", "SELECT COUNT(*) FROM MarcaV WHERE Nombre = 'Seat'").toInt(), 1);

    // A later delivery note of another client; an empty model keeps the stored one.
    W().Abre_Tipo("Alb");
    Put("cmbClientes", "");
    W().NSerie = "1234ABC";
    W().marca = "Seat";
    W().Tipo = "121000";
    ASSERT_TRUE(Finaliza());
    // An empty client name is stored as a single space, replacing the earlier client. The empty
    // model, by contrast, leaves the stored one as it was.
    EXPECT_EQ(ap("Cliente").toString(), " ");
    EXPECT_EQ(ap("Modelo").toString(), "Ibiza");
    EXPECT_EQ(ap("Tipo").toString(), "121000");
    EXPECT_EQ(Value("Ventas.mdb", "SELECT COUNT(*) FROM MarcaV WHERE Nombre = 'Seat'").toInt(), 1) << "added once";
    // The second save updated the row it found under the same NSerie and added no other.
    EXPECT_EQ(Value("Aparatos.mdb", "SELECT COUNT(*) FROM Aparatos WHERE NSerie = '1234ABC'").toInt(), 1);

    // An invoice to an insurer leaves the stored vehicle as it is.
    W().Abre_Tipo("Fact");
    Put("cmbClientes", "Aseguradora S.A.");
    // FacturarA being filled is what marks the invoice as going to another payer. The invoice
    // itself is saved, but the vehicle keeps the 121000 of the delivery note.
    W().FacturarA = "Seguros Norte";
    W().NSerie = "1234ABC";
    W().Tipo = "999";
    ASSERT_TRUE(Finaliza());
    EXPECT_EQ(ap("Tipo").toString(), "121000");
}

TEST_F(DocumentSaveTest, AmountsInBothCurrencies) {
    struct Case {
        const char* activa;
        // How many units of currency 1 make one of currency 2. With currency 1 active, 100 becomes
        // 100 / 2 = 50 in the second; with currency 2 active, 100 becomes 100 * 2 = 200 in the
        // first. Factor 0 means no conversion.
        double factor;
        const char* header;   // TotalMon1|TotalMon2
        // The amount typed in the active currency is stored as typed (10, 30), while the converted
        // one gets two decimals (5.00, 15.00). With factor 0 the converted amounts are empty text.
        const char* line;     // PVPMon1|PVPMon2|TotalMon1|TotalMon2
    };
    const Case cases[] = {
        {"1", 2, "100.0|50.0", "10|5.00|30|15.00"},
        {"1", 0, "100.0|0.0", "10||30|"},
        {"2", 2, "200.0|100.0", "20.00|10|60.00|30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.activa) + " " + std::to_string(c.factor));
        W().Abre_Tipo("Pres");
        Basico::Moneda_Activa = c.activa;
        Basico::Cambio_Monedas = c.factor;
        Put("cmbClientes", "Cliente");
        Put("txtTotal", "100");
        Lines({{"", "3", "10", "30"}});
        ASSERT_TRUE(W().Aceptar(false));
        // Aceptar(false) leaves the saved document on screen, so its number box tells which row to
        // read.
        const QVariantList n{Text("txtNumero").toLongLong()};
        EXPECT_EQ(AnoValue("SELECT printf('%.1f|%.1f', TotalMon1, TotalMon2) FROM GralPres WHERE Numero = ?", n).toString(),
                  c.header);
        EXPECT_EQ(AnoValue("SELECT PVPMon1 || '|' || PVPMon2 || '|' || TotalMon1 || '|' || TotalMon2 FROM DetPres "
                           "WHERE Numero = ?",
                           n)
                      .toString(),
                  c.line);
    }
}

TEST_F(DocumentSaveTest, PartyDataBroughtUpToDate) {
    Ventas("INSERT INTO Clientes (Codigo, Nombre, Calle, Tfno1, EMail, DNI, FacturarA) VALUES "
           "('000001', 'Luisa Paz', 'Sol 1', '975', NULL, '111A', 'Seguros Norte')");
    // Purchases look the party up in this table. Its Cif goes into the header's DNI, and as no
    // FacturarA is given here the purchase case expects the window's value to stay.
    Ventas("INSERT INTO Proveedores (Proveedor, Calle, Cif) VALUES ('Recambios Soria', 'Polígono 4', 'B999')");
    struct Case {
        const char* kind;
        const char* party;
        const char* nombre;    // the party the window holds
        const char* calle, *dni, *email, *facturarA;
    };
    const Case cases[] = {
        {"Fact", "Luisa Paz", "", "Sol 1", "111A", "viejo@x.es", "Seguros Norte"},
        {"Compras", "Recambios Soria", "", "Polígono 4", "B999", "viejo@x.es", "antes"},
        {"Fact", "Luisa Paz", "Luisa Paz", "antes", "antes", "viejo@x.es", "antes"},   // same party: nothing read
        {"Fact", "Nadie", "", "antes", "antes", "viejo@x.es", "antes"},                // not found: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.party + "/" + c.nombre);
        W().Abre_Tipo(c.kind);
        Put("cmbClientes", c.party);
        // The party whose details the window already holds. The record is read only when this
        // differs from the name in cmbClientes, so details changed by hand for the same party are
        // kept.
        W().Nombre = c.nombre;
        // A marker: wherever "antes" is found in the stored row, the save did not touch that
        // field.
        W().Calle = W().DNI = W().FacturarA = "antes";
        W().EMail = "viejo@x.es";
        ASSERT_TRUE(W().Aceptar(false));
        const QString row = AnoValue(QString("SELECT Calle || '|' || DNI || '|' || EMail || '|' || FacturarA FROM Gral%1 "
                                             "WHERE Numero = ?")
                                         .arg(c.kind),
                                     {Text("txtNumero").toLongLong()})
                                .toString();
        EXPECT_EQ(row, QString("%1|%2|%3|%4").arg(c.calle, c.dni, c.email, c.facturarA));
    }
}

// A failure after some rows were written: nothing of the save stays, the
// window keeps the document, no new document follows.
TEST_F(DocumentSaveTest, AFailureMidSaveLeavesNothingWritten) {
    Article("A1", 10);
    Counter("Alb", "", 4);
    // The second line cannot be stored.
    Ano("DROP TABLE DetAlb");
    // The CHECK refuses only the concept that the Lines helper builds for the code BOOM. The
    // header and the line for A1 can be written before the failure, so there is something to undo.
    Ano("CREATE TABLE DetAlb (iOrden LONG, CBarras VARCHAR(50), Concepto VARCHAR(255) CHECK (Concepto <> 'Concepto BOOM'), "
        "Cantidad VARCHAR(50), PVPMon1 VARCHAR(50), PVPMon2 VARCHAR(50), TotalMon1 VARCHAR(50), TotalMon2 VARCHAR(50), "
        "Numero LONG, Serie VARCHAR(50), Dto VARCHAR(50), NSerie VARCHAR(50), Tasa SINGLE)");
    W().Abre_Tipo("Alb");
    Put("cmbClientes", "Cliente");
    // A vehicle and a make not stored before, so the failing save also has work to undo in
    // Aparatos.mdb and Ventas.mdb, not just in the yearly file.
    W().NSerie = "9999ZZZ";
    W().marca = "Marca Nueva";
    Basico::Fechas_Vencimientos = {QString(), QDate::currentDate().toString("dd/MM/yyyy")};
    Basico::Importes_Vencimientos = {0.0, 10.0};
    Basico::Num_Vencimientos = 1;
    Lines({{"A1", "3", "1", "3"}, {"BOOM", "1", "1", "1"}});
    Dialogs::ClearShown();
    EXPECT_FALSE(Finaliza());
    EXPECT_TRUE(Dialogs::LastPrompt().startsWith("No se ha podido grabar el documento.")) << Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(Stock("A1"), 10);
    EXPECT_EQ(Contador("Alb"), 4);
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralAlb").toInt(), 0);
    // The line for A1 could be stored by itself, yet it must not remain either.
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM DetAlb").toInt(), 0);
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM Vencimientos").toInt(), 0);
    EXPECT_EQ(Value("Aparatos.mdb", "SELECT COUNT(*) FROM Aparatos WHERE NSerie = '9999ZZZ'").toInt(), 0);
    EXPECT_EQ(Value("Ventas.mdb", "SELECT COUNT(*) FROM MarcaV WHERE Nombre = 'Marca Nueva'").toInt(), 0);
    // Still the proposed number, since the counter stayed at 4.
    EXPECT_EQ(Text("txtNumero"), "5");
    EXPECT_EQ(W().Grid()->Rows(), 3) << "the document stays on screen";
    EXPECT_EQ(Text("cmbClientes"), "Cliente");
}

// ------------------------------------------------------------------ finishing

TEST_F(DocumentSaveTest, FinishingChecksInOrder) {
    Counter("Fact", "", 0);
    W().Abre_Tipo("Fact");
    // Clicks OK and returns the first prompt shown, or an empty text if there was none. Each check
    // below corrects just the field refused before, so the prompts also show the order of the
    // checks.
    auto finish = [] {
        Dialogs::ClearShown();
        C<QPushButton>("cmdOK")->click();
        return Dialogs::Shown().isEmpty() ? QString() : Dialogs::Shown().first().prompt;
    };
    EXPECT_EQ(finish(), "Ha de introducirse algún dato antes de Aceptar.");
    Put("cmbClientes", "Cliente");
    Put("txtNumero", "12a");
    EXPECT_EQ(finish(), "El número introducido no es válido.");
    Put("txtNumero", "1");
    Put("txtFecha", "");
    EXPECT_EQ(finish(), "La fecha es necesaria.");
    Put("txtFecha", "31/02/2026");
    EXPECT_EQ(finish(), "La fecha introducida no es correcta.");
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), 0);
    // The program hides cmdOK while a document is being finished. A refusal has to show it again,
    // or the user could not retry.
    EXPECT_FALSE(Hidden("cmdOK")) << "idle again after a refusal";

    // A pending line: No saves without it, Yes enters it first.
    Put("txtFecha", QDate::currentDate().toString("dd/MM/yyyy"));
    // A code typed in the entry box but not yet passed to the grid is what the program treats as a
    // pending line.
    Put("cmbCodigo", "X1");
    // Answers have to be queued before the click, because the dialog takes its answer from the
    // queue while the click is still being handled.
    Dialogs::QueueAnswer(ui::vbNo);
    EXPECT_EQ(finish(), "Existe un concepto no introducido. ¿Desea introducirlo antes de continuar?");
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM DetFact WHERE Numero = 1").toInt(), 0);
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact WHERE Numero = 1").toInt(), 1);
    // The invoice saved before is number 1 and a new document followed it, so the party and the
    // code are entered again and this save gets number 2.
    Put("cmbClientes", "Cliente");
    Put("cmbCodigo", "X1");
    Dialogs::QueueAnswer(ui::vbYes);
    finish();
    EXPECT_EQ(AnoValue("SELECT CBarras FROM DetFact WHERE Numero = 2").toString(), "X1");

    // A technician without right 10 saves new documents, not stored ones.
    Basico::Perfil_Actual = "1111111110";
    // Opening is allowed without right 10; only the save is refused.
    Open("Fact", 2, year_);
    Put("cmbClientes", "Otro nombre");
    EXPECT_EQ(finish(), "No tiene permiso para variar o eliminar el presente documento.");
    EXPECT_EQ(AnoValue("SELECT Cliente FROM GralFact WHERE Numero = 2").toString(), "Cliente");
    Basico::Perfil_Actual.clear();

    // Another party on a stored, passed-on invoice: both questions are asked
    // whatever the first answer; No to the party saves nothing.
    Ano("UPDATE GralFact SET Envio = 'Rec5' WHERE Numero = 2");
    Open("Fact", 2, year_);
    ASSERT_EQ(Text("cmdDestino"), "Pasado a Rec.5");
    Put("cmbClientes", "Otro nombre");
    // The answers are taken in the order of the questions: No to the changed party, Yes to the
    // document already passed on.
    Dialogs::QueueAnswer(ui::vbNo);
    Dialogs::QueueAnswer(ui::vbYes);
    finish();
    ASSERT_EQ(Dialogs::Shown().size(), 2);
    EXPECT_EQ(Dialogs::Shown()[0].prompt,
              "El cliente actual: Otro nombre no coincide con el introducido anteriormente: Cliente. ¿ Es esto "
              "correcto y desea por tanto proseguir ?");
    EXPECT_EQ(Dialogs::Shown()[1].prompt,
              "Este documento ha sido pasado a Rec.5¿Desea no obstante grabar los posibles cambios del documento actual?");
    EXPECT_EQ(AnoValue("SELECT Cliente FROM GralFact WHERE Numero = 2").toString(), "Cliente");
    EXPECT_EQ(W().ID_Actual, 2) << "the document stays on screen";
    // Yes to both saves, keeping the link.
    Dialogs::QueueAnswer(ui::vbYes);
    Dialogs::QueueAnswer(ui::vbYes);
    finish();
    EXPECT_EQ(AnoValue("SELECT Cliente || Envio FROM GralFact WHERE Numero = 2").toString(), "Otro nombreRec5");

    // F6 while a document is being finished does nothing.
    C<QPushButton>("cmdOK")->hide();
    Put("cmbClientes", "Tercero");
    Dialogs::ClearShown();
    W().Finalizar();
    EXPECT_TRUE(Dialogs::Shown().isEmpty());
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), 2);
}

TEST_F(DocumentSaveTest, RatesAndTotalsTheHeaderCannotHoldAreRefusedWhoeverSaves) {
    Counter("Fact", "", 0);
    W().Abre_Tipo("Fact");
    Put("cmbClientes", "Cliente");
    Lines({{"A1", "1", "12.50", "12.50"}});
    // Lines wrote the cells directly, so the totals have to be worked out here before the save
    // checks them.
    W().Actualiza_Final();
    auto nothingStored = [this] {
        EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), 0);
        EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM DetFact").toInt(), 0);
        EXPECT_EQ(Contador("Fact"), 0);
    };

    // The save other windows call (ticket window, conversion, printing).
    Put("txtPorcRet", "1e300");
    Dialogs::ClearShown();
    EXPECT_FALSE(W().Aceptar(true));
    EXPECT_EQ(Dialogs::LastPrompt(), "El porcentaje de retención no es válido: ha de estar entre 0 y 100.");
    nothingStored();
    Put("txtPorcRet", "0");

    // Lines each within the line entry's bound whose totals are not: the
    // header's single-precision total would lose the cents.
    Lines({{"A1", "1", "900000000000", "900000000000.00"}, {"B2", "1", "900000000000", "900000000000.00"}});
    W().Actualiza_Final();
    Dialogs::ClearShown();
    C<QPushButton>("cmdOK")->click();
    ASSERT_EQ(Dialogs::Shown().size(), 1);
    EXPECT_EQ(Dialogs::LastPrompt(),
              "Los totales del documento son demasiado grandes para guardarse. Revise las líneas y los porcentajes.");
    nothingStored();

    // Several rates: the tax box holds the effective percentage, which a
    // line given back at another rate takes past 100; that document saves.
    Lines({{"A1", "1", "100", "100.00"}, {"B2", "-1", "99.99", "-99.99"}});
    W().Grid()->SetTextMatrix(1, 8, "10");
    W().Actualiza_Final();
    ASSERT_GT(Basico::Val(Text("txtPorcIva")), 100);
    ASSERT_TRUE(Finaliza()) << Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), 1);
}

TEST_F(DocumentSaveTest, TicketGoesToTheSaleFinishingWindow) {
    // The ticket printer and drawer of a new configuration are on LPT1: a
    // device of the test's own, missing, so nothing leaves the test.
    ASSERT_TRUE(files::WriteText(PathOf("Puertos.ini"), "LPT1," + PathOf("lpt1") + "\r\n"));
    W().Abre_Tipo("Ticket");
    Put("cmbClientes", "Contado");
    Put("txtTotal", "12.50");
    // Escape: nothing stored.
    Dialogs::QueueModal([](ui::Form&) {});
    W().Finalizar();
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralTicket").toInt(), 0);
    EXPECT_FALSE(frmTicket().boGrabado);
    // OK: stored, a new ticket follows.
    QString shown;
    // The total is read inside the function, while the finishing window is open, and kept in a
    // variable of the test so it can be compared after the window has closed.
    Dialogs::QueueModal([&shown](ui::Form& f) {
        shown = f.Ctl<QLabel>("lblTotal")->text();
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    W().Finalizar();
    EXPECT_EQ(shown, "12.50");
    EXPECT_TRUE(frmTicket().boGrabado);
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralTicket").toInt(), 1);
    EXPECT_EQ(Text("cmbClientes"), "");
}

// ------------------------------------------------------------------ links

TEST_F(DocumentSaveTest, OriginIsFoundInTheYearOrTheThreeBeforeAndBothButtonsOpen) {
    Ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('', 1, 0)");
    Ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('B', 0, 0)");
    Ano("INSERT INTO GralFact (Numero, Serie, Cliente, Fecha) VALUES (20, '', 'C', ?), (21, '', 'C', ?), (22, 'B', 'C', ?)",
        {QDate(year_, 1, 2), QDate(year_, 1, 2), QDate(year_, 1, 2)});
    // Delivery note 8 is of series A and names number 22, but invoice 22 is of series B. The link
    // text carries no series, so the number alone must not make the note an origin: the button
    // stays hidden.
    Ano("INSERT INTO GralAlb (Numero, Serie, Cliente, Envio) VALUES (7, '', 'C', 'Fact20'), (8, 'A', 'C', 'Fact22')");
    // The invoicing run gives one link to several kinds: the later kind wins.
    Ano("INSERT INTO GralReps (Numero, Serie, Cliente, Envio) VALUES (3, '', 'C', 'Fact20')");
    // Two quotes name invoice 21: number 43 three years back and 44 four years back. Only 43 lies
    // within the years searched, so 44 must never appear as the origin.
    for (int back : {3, 4}) {
        Basico::Crea_Base_Ano(year_ - back);
        Ano(QString("INSERT INTO GralPres (Numero, Serie, Cliente, Envio) VALUES (%1, '', 'C', 'Fact21')").arg(40 + back),
            {}, year_ - back);
    }
    struct Case {
        long numero;
        QString serie;
        QString origen;   // "" hidden
    };
    const QList<Case> cases{{20, "", "Origen: Reps.3"}, {21, "", "Origen: Pres.43"}, {22, "B", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numero);
        W().Abre_Documento("Fact", 1, "Facturas", year_, c.serie, c.numero);
        EXPECT_EQ(Hidden("cmdOrigen"), c.origen.isEmpty());
        if (!c.origen.isEmpty()) EXPECT_EQ(Text("cmdOrigen"), c.origen);
    }
    W().Abre_Tipo("Fact");
    EXPECT_TRUE(Hidden("cmdOrigen")) << "a new document has no origin";

    // The origin opens in the year it was found in; its destination button
    // leads back.
    W().Abre_Documento("Fact", 1, "Facturas", year_, "", 21);
    C<QPushButton>("cmdOrigen")->click();
    // Lets anything the click left in the event queue run before the window is checked.
    QApplication::processEvents();
    EXPECT_EQ(W().Nombre_Form, "Pres");
    // The window has moved to the year of the origin; number 43 would not be found in the current
    // year's file.
    EXPECT_EQ(W().Ano_Actual, year_ - 3);
    EXPECT_EQ(W().ID_Actual, 43);
    EXPECT_EQ(Text("cmdDestino"), "Pasado a Fact.21");

    W().Abre_Documento("Alb", 1, "Albaranes", year_, "", 7);
    EXPECT_EQ(Text("cmdDestino"), "Pasado a Fact.20");
    C<QPushButton>("cmdDestino")->click();
    QApplication::processEvents();
    EXPECT_EQ(W().Nombre_Form, "Fact");
    EXPECT_EQ(W().ID_Actual, 20);
    EXPECT_EQ(Text("cmdOrigen"), "Origen: Reps.3");

    // A purchase order passed on to a purchase delivery note opens ACompra.
    Ano("INSERT INTO GralPeds (Numero, Serie, Cliente, Envio) VALUES (2, '', 'P', 'ACompra9')");
    Ano("INSERT INTO GralACompra (Numero, Serie, Cliente) VALUES (9, '', 'P')");
    W().Abre_Documento("Peds", 0, "Pedidos", year_, "", 2);
    // The button shows a purchase delivery note as Alb, like a sales one. The kind to open
    // therefore has to come from the stored link, as the ACompra expected below shows.
    ASSERT_EQ(Text("cmdDestino"), "Pasado a Alb.9");
    C<QPushButton>("cmdDestino")->click();
    QApplication::processEvents();
    EXPECT_EQ(W().Nombre_Form, "ACompra");
    EXPECT_EQ(W().ID_Actual, 9);
    EXPECT_EQ(Text("cmdOrigen"), "Origen: Peds.2");
}

// ------------------------------------------------------------------ workstations

// The child process: saves documents in the folder the parent names.
TEST_F(DocumentSaveTest, Worker) {
    // In a normal run of the tests this variable is missing and the test is skipped.
    const QString dir = qEnvironmentVariable(kWorkerDir);
    if (dir.isEmpty()) GTEST_SKIP() << "run by the workstation tests";
    // SetUp has already prepared a folder of the child's own; from here on the child works in the
    // parent's. The window is opened after this change, so that the number it proposes comes from
    // the shared data.
    files::SetProgramFolder(dir);
    frmConfGral().RutaDef.clear();
    // Waits up to 20 seconds for a lock held by the other process, which would otherwise make a
    // save fail just because both write at once.
    db::Database::SetBusyTimeout(20000);
    const QString name = qEnvironmentVariable(kWorkerName);
    const int lines = qEnvironmentVariableIntValue(kWorkerLines);
    const int count = qEnvironmentVariableIntValue(kWorkerCount);
    const int batch = qEnvironmentVariableIntValue(kWorkerBatch);
    W().Abre_Tipo("Alb");
    if (batch > 0) {
        W().Conserva_Grabacion(true);
        W().Graba_En_Lote(true);
    }
    for (int i = 0; count == 0 || i < count; ++i) {
        Put("cmbClientes", name);
        QList<L> l;
        // Each line takes one unit of A1, so a document lowers the stock by exactly its number of
        // lines. The parent tests rely on this to compare stock with documents.
        for (int k = 0; k < lines; ++k) l.append({"A1", "1", "1", "1"});
        Lines(l);
        ASSERT_TRUE(Finaliza()) << Dialogs::LastPrompt().toStdString();
        // Commits after every full batch: with a batch of 4, after the saves with i = 3, 7, 11 and
        // so on.
        if (batch > 0 && (i + 1) % batch == 0) ASSERT_TRUE(W().Confirma_Lote()) << db::Err::Description().toStdString();
    }
    W().Conserva_Grabacion(false);
}

namespace {

// Starts this same test program again with only the Worker test selected and passes the settings
// through the environment. It returns without waiting for the child to start, and the caller has
// to delete the process object.
QProcess* StartWorker(const QString& dir, const QString& name, int lines, int count, int batch = 0) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kWorkerBatch, QString::number(batch));
    env.insert(kWorkerDir, dir);
    env.insert(kWorkerName, name);
    env.insert(kWorkerLines, QString::number(lines));
    env.insert(kWorkerCount, QString::number(count));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p->setProcessEnvironment(env);
    // Puts the child's errors in with its normal output, so readAll gives the parent the whole
    // report when the child fails.
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DocumentSaveTest.Worker"});
    return p;
}

}  // namespace

TEST_F(DocumentSaveTest, TwoWorkstationsNeverStoreOneNumberTwice) {
    Article("A1", 1000);
    const int each = 15;
    QProcess* a = StartWorker(Folder(), "Puesto A", 3, each);
    // Both are started before either is waited for, so their saves overlap.
    QProcess* b = StartWorker(Folder(), "Puesto B", 3, each);
    for (QProcess* p : {a, b}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
        delete p;
    }
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralAlb").toInt(), 2 * each);
    EXPECT_EQ(AnoValue("SELECT COUNT(DISTINCT Numero) FROM GralAlb").toInt(), 2 * each);
    // 30 documents, 30 different numbers and a highest number of 30 mean that no number was used
    // twice and none was left out.
    EXPECT_EQ(AnoValue("SELECT MAX(Numero) FROM GralAlb").toInt(), 2 * each);
    EXPECT_EQ(Contador("Alb"), 2 * each);
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM DetAlb").toInt(), 3 * 2 * each);
    // 30 documents of 3 lines leave 1000 - 90 = 910. A lost update between the two processes would
    // leave more.
    EXPECT_EQ(Stock("A1"), 1000 - 3 * 2 * each);
}

TEST_F(DocumentSaveTest, AKillMidSaveLeavesWholeDocumentsOnly) {
    Article("A1", 100000);
    const int lines = 60;
    // A count of 0 keeps the child saving until it is killed. With 60 lines a document, each save
    // takes longer, and the kill is more likely to fall inside one.
    QProcess* p = StartWorker(Folder(), "Puesto", lines, 0);
    ASSERT_TRUE(p->waitForStarted());
    // Let it store a few documents, then kill it wherever it is.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000 && AnoValue("SELECT COUNT(*) FROM GralAlb").toInt() < 3) QThread::msleep(20);
    // A short pause, so the kill does not come just after the commit that ended the wait.
    QThread::msleep(37);
    // Ends the process at once, so none of its own cleanup code runs.
    p->kill();
    p->waitForFinished();
    delete p;
    const int docs = AnoValue("SELECT COUNT(*) FROM GralAlb").toInt();
    ASSERT_GE(docs, 3);
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM DetAlb").toInt(), docs * lines);
    // Checks each document as well, because in the overall count a document short of lines could
    // be made up for by another with too many.
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralAlb g WHERE (SELECT COUNT(*) FROM DetAlb d WHERE d.Numero = g.Numero) <> ?",
                       {lines})
                  .toInt(),
              0);
    EXPECT_EQ(Stock("A1"), 100000 - docs * lines);
    // The counter is in Ventas.mdb and the documents in the yearly file, so this also shows that
    // the two files agree after the kill.
    EXPECT_EQ(Contador("Alb"), AnoValue("SELECT MAX(Numero) FROM GralAlb").toLongLong());
}

// Saves gathered in a batch (the invoicing run): killed in the middle, the
// program leaves whole batches only.
TEST_F(DocumentSaveTest, AKillMidBatchLeavesWholeBatchesOnly) {
    Article("A1", 100000);
    const int lines = 20, batch = 4;
    QProcess* p = StartWorker(Folder(), "Puesto", lines, 0, batch);
    ASSERT_TRUE(p->waitForStarted());
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000 && AnoValue("SELECT COUNT(*) FROM GralAlb").toInt() < batch) QThread::msleep(20);
    QThread::msleep(53);
    p->kill();
    p->waitForFinished();
    delete p;
    const int docs = AnoValue("SELECT COUNT(*) FROM GralAlb").toInt();
    ASSERT_GE(docs, batch);
    // With batches of 4 only 4, 8, 12 and so on are possible; any other count would mean that part
    // of a batch was stored.
    EXPECT_EQ(docs % batch, 0) << docs << " documents stored";
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM DetAlb").toInt(), docs * lines);
    EXPECT_EQ(Stock("A1"), 100000 - docs * lines);
    // The numbers start at 1 without gaps, so count, counter and highest number are all the same.
    EXPECT_EQ(Contador("Alb"), docs);
    EXPECT_EQ(AnoValue("SELECT MAX(Numero) FROM GralAlb").toInt(), docs);
}

// A batch is seen by no one until it is committed, the window proposes the
// number after the batch's, and a batch that cannot be committed stores
// none of its documents (nor their stock or counter).
TEST_F(DocumentSaveTest, ABatchOfSavesIsStoredTogetherOrNotAtAll) {
    Article("A1", 100);
    // Short waits for the other workstation's lock below.
    const int timeout = db::Database::BusyTimeout();
    // The commit refused below waits this long before it gives up. The earlier value is put back
    // at the end, as the setting outlasts the test.
    db::Database::SetBusyTimeout(300);
    W().Abre_Tipo("Alb");
    W().Conserva_Grabacion(true);
    W().Graba_En_Lote(true);
    const auto save = [&](const QString& party) {
        Put("cmbClientes", party);
        Lines({{"A1", "2", "1", "2"}});
        return Finaliza();
    };
    ASSERT_TRUE(save("Uno"));
    ASSERT_TRUE(save("Dos"));
    EXPECT_TRUE(W().Lote_Abierto());
    EXPECT_EQ(Text("txtNumero"), "3") << "the next number counts the batch";
    // AnoValue reads through a connection of its own, so it sees only what has been committed.
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralAlb").toInt(), 0) << "nothing seen before the commit";
    ASSERT_TRUE(W().Confirma_Lote());
    EXPECT_FALSE(W().Lote_Abierto());
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralAlb").toInt(), 2);
    // Two documents of 2 units each: 100 - 4 = 96.
    EXPECT_EQ(Stock("A1"), 96);
    EXPECT_EQ(Contador("Alb"), 2);

    // Another workstation reads the file while the next batch is committed.
    ASSERT_TRUE(save("Tres"));
    ASSERT_TRUE(save("Cuatro"));
    db::Database otro = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year_)));
    // In SQLite a plain BEGIN takes no lock yet; the SELECT that follows does, and it holds it
    // until the COMMIT. That read lock is what keeps the batch from being committed.
    ASSERT_TRUE(otro.Execute("BEGIN"));
    ASSERT_EQ(otro.Scalar("SELECT COUNT(*) FROM GralAlb").toInt(), 2);
    EXPECT_FALSE(W().Confirma_Lote());
    EXPECT_TRUE(db::Err::Failed());
    db::Err::Clear();
    otro.Execute("COMMIT");
    otro.Close();
    // A failed commit also ends the batch. Its two documents are dropped and not kept for another
    // try, so stock and counter stay at 96 and 2.
    EXPECT_FALSE(W().Lote_Abierto());
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralAlb").toInt(), 2);
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM DetAlb").toInt(), 2);
    EXPECT_EQ(Stock("A1"), 96);
    EXPECT_EQ(Contador("Alb"), 2);

    // The window goes on: the next save takes the number after the stored ones.
    W().ID_Actual = -1;
    W().Muestra();
    ASSERT_TRUE(save("Cinco"));
    // Leaving batch mode commits what is pending: the row for Cinco is found below without a call
    // to Confirma_Lote.
    W().Graba_En_Lote(false);
    EXPECT_FALSE(W().Toma_Lote_Perdido());
    EXPECT_EQ(AnoValue("SELECT Cliente FROM GralAlb WHERE Numero = 3").toString(), "Cinco");
    EXPECT_EQ(Contador("Alb"), 3);
    W().Conserva_Grabacion(false);
    db::Database::SetBusyTimeout(timeout);
}

// ------------------------------------------------------------------ speed

TEST_F(DocumentSaveTest, SavingAndShowingWithOriginOnABigYearAreFast) {
    // Four years of 50,000 repair orders, three lines each in this year.
    for (int back = 0; back < 4; ++back) {
        Basico::Crea_Base_Ano(year_ - back);
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year_ - back)));
        // One transaction for all the rows, since committing each of them separately would take
        // far longer.
        ASSERT_TRUE(base.BeginTrans());
        // The recursive query counts from 1 to 50000 and gives each order a link to the invoice of
        // the same number.
        ASSERT_TRUE(base.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                                 "INSERT INTO GralReps (Numero, Serie, Cliente, Envio) SELECT i, '', 'Cliente ' || i, "
                                 "'Fact' || i FROM n"))
            << db::Err::Description().toStdString();
        if (back == 0)
            ASSERT_TRUE(base.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150000) "
                                     "INSERT INTO DetReps (Numero, Serie, CBarras, Cantidad, iOrden) "
                                     "SELECT (i + 2) / 3, '', 'R' || (i % 2000), '1', i % 3 FROM n"));
        ASSERT_TRUE(base.CommitTrans());
        base.Close();
    }
    // Codes R0 to R1999, the same range that i % 2000 gives the order lines above.
    Ventas("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
           "INSERT INTO Arts (CBarras, Existencias) SELECT 'R' || i, 1000 FROM n");
    Counter("Reps", "", 50000);
    Basico::Crea_Base_Ano(year_);
    { db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year_))); Basico::Indices_Base_Ano(base); base.Close(); }

    W().Abre_Tipo("Reps");
    ASSERT_EQ(Text("txtNumero"), "50001");
    Put("cmbClientes", "Cliente grande");
    QList<L> l;
    // Codes R0, R7 and so on up to R693: a hundred different articles, all in stock, so each line
    // updates a row of its own.
    for (int k = 0; k < 100; ++k) l.append({QString("R%1").arg(k * 7), "2", "3", "6"});
    Lines(l);
    // The best of three runs, so a busy machine does not decide the figure.
    QElapsedTimer t;
    // Starts above any time the loop can reach, so the first run always replaces it.
    qint64 save = 1 << 30;
    for (int run = 0; run < 3; ++run) {
        // Without this the later runs might store the same document again in place. With it each
        // run saves a new one, numbered 50001 to 50003.
        W().ID_Actual = -1;
        t.restart();
        ASSERT_TRUE(W().Aceptar(false));
        save = std::min(save, t.elapsed());
        EXPECT_EQ(Text("txtNumero"), QString::number(50001 + run));
    }
    EXPECT_LT(save, Budget(50)) << "saving a 100-line repair order";
    // Three runs of 2 units: 1000 - 6.
    EXPECT_EQ(Stock("R0"), 994);
    EXPECT_EQ(Contador("Reps"), 50003);

    // Shown again: the origin looked up over four years (none found, the
    // worst case).
    qint64 show = 1 << 30;
    for (int run = 0; run < 3; ++run) {
        // The stored links all name invoices, so none leads to repair order 50001 and the search
        // has to go through all four years before it gives up.
        W().ID_Actual = 50001;
        t.restart();
        W().Muestra();
        show = std::min(show, t.elapsed());
    }
    EXPECT_EQ(W().Grid()->Rows(), 101);
    EXPECT_TRUE(Hidden("cmdOrigen"));
    EXPECT_LT(show, Budget(50)) << "showing with the origin lookup";
    std::printf("[ figures ] save %lld ms, show with origin %lld ms\n", save, show);
}
