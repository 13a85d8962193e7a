// A database damaged inside (its middle pages overwritten, its first page
// and its size whole): the start-up check finds it, offers its copy and
// never copies it over one; a read that meets it later names the file once.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include "common/Basico.h"
#include "data/BaseAno.h"
#include "data/Bases.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "flows/search/frmLoc.h"
#include "money/frmArqueo.h"
#include "platform/print/Printer.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"
#include "platform/db/Database.h"
#include "platform/db/Maintenance.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

namespace {

QByteArray Hash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// Statements run straight through SQLite: the fixture is built quickly.
void Raw(const QString& path, const char* sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr),
              SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(h, sql, nullptr, nullptr, &error);
    sqlite3_close(h);
    ASSERT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
}

// A table of `rows` rows of some 300 bytes each: some 70 pages.
void Fill(const QString& path, const char* table, int rows) {
    const QByteArray sql = QByteArray("CREATE TABLE ") + table +
                           " (Numero INTEGER, Texto TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                           "FROM n WHERE i < " + QByteArray::number(rows) + ") INSERT INTO " + table +
                           " SELECT i, printf('%0300d', i) FROM n;";
    Raw(path, sql.constData());
}

// 8 KB of garbage written over the middle of the file: its size and its
// first page stay as they were.
void DamageMiddle(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(f.size() / 2));
    QByteArray garbage;
    while (garbage.size() < 8192) garbage += "basura ";
    garbage.truncate(8192);
    ASSERT_EQ(f.write(garbage), 8192);
}

// The rows of a table, read through the data layer (a restored yearly file
// has had its yearly steps, with the program's own collation); -1 when
// unreadable.
int Rows(const QString& path, const char* table) {
    db::Database d = db::Database::Open(path);
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Count(*) FROM ") + table);
    const int rows = d.IsOpen() && !rs.Eof() ? int(rs.FieldLong(0)) : -1;
    db::Err::Clear();
    return rows;
}

int Count(const QString& fragment) {
    int n = 0;
    for (const ui::ShownMessage& m : ui::Dialogs::Shown())
        if (m.prompt.contains(fragment)) ++n;
    return n;
}

}  // namespace

class BaseDeterioradaTest : public TestEnv {
protected:
    void TearDown() override {
        db::SetDamageReporter(nullptr);
        frmLoc().Close();
        frmArqueo().Close();
        const int ano = QDate::currentDate().year();
        for (const QString& f : {QString("Ventas.mdb"), QString("2026.mdb"), yearly::FileName(ano), yearly::FileName(ano - 1)}) {
            db::SetUnavailable(PathOf(f), false);
            db::ForgetDamaged(PathOf(f));
        }
        TestEnv::TearDown();
    }
};

// The damaged file is copied over neither copy, at this start or at the next
// (after one more write); it is offered its newer copy, and a restore brings
// that copy back.
TEST_F(BaseDeterioradaTest, ADatabaseDamagedInsideIsOfferedItsCopyAndNeverCopiedOverOne) {
    struct Case {
        const char* name;
        const char* table;
    };
    const Case cases[] = {{"2026.mdb", "GralFact"}, {"Ventas.mdb", "Arts"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Dialogs::Reset();
        const QString base = PathOf(c.name);
        const QString nueva = PathOf(QString(c.name).replace("mdb", "001"));
        const QString antigua = PathOf(QString(c.name).replace("mdb", "002"));
        Fill(base, c.table, 800);
        MDIPrinc().Comprueba_Bases();
        Raw(base, (QByteArray("INSERT INTO ") + c.table + " VALUES (801, 'otra')").constData());
        MDIPrinc().Comprueba_Bases();
        ASSERT_TRUE(QFileInfo::exists(antigua));
        const QByteArray sanaNueva = Hash(nueva), sanaAntigua = Hash(antigua);

        // One more write, then the damage: the start finds it.
        Raw(base, (QByteArray("INSERT INTO ") + c.table + " VALUES (802, 'otra más')").constData());
        DamageMiddle(base);
        ASSERT_EQ(db::OpensCleanly(base), db::Health::Sound) << "the damage lies past what an open reads";
        const QByteArray danada = Hash(base);
        ui::Dialogs::QueueAnswer(ui::vbNo);
        MDIPrinc().Comprueba_Bases();
        const QString oferta = QStringLiteral("Se ha detectado deteriorada la base de datos: ") + c.name +
                               ". Dicha base de datos puede ser restaurada a una copia de la misma que se guarda "
                               "con fecha: " +
                               QFileInfo(nueva).lastModified().toString("dd/MM/yyyy HH:mm:ss");
        EXPECT_EQ(Count(oferta), 1);
        EXPECT_EQ(Count("El programa puede funcionar indebidamente."), 1);
        EXPECT_EQ(Hash(nueva), sanaNueva);
        EXPECT_EQ(Hash(antigua), sanaAntigua);
        EXPECT_EQ(Hash(base), danada) << "declined: the damaged file stays for the next offer";

        // The next start (another run of the program) offers it again; yes
        // puts the newer copy back and leaves both copies as they were.
        db::SetUnavailable(base, false);
        ui::Dialogs::Reset();
        ui::Dialogs::QueueAnswer(ui::vbYes);
        MDIPrinc().Comprueba_Bases();
        EXPECT_EQ(Count(oferta), 1);
        EXPECT_EQ(db::CheckDatabase(base), db::Health::Sound);
        EXPECT_EQ(Rows(base, c.table), 801) << "as it was at the start before the damage";
        EXPECT_EQ(Hash(nueva), sanaNueva);
        EXPECT_EQ(Hash(antigua), sanaAntigua);
        EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
    }
}

// A read that meets the damage (a list filled from it) tells the user which
// file it is, once, however often it is read; the checks of the start say
// nothing of their own.
TEST_F(BaseDeterioradaTest, AReadThatMeetsADamagedPageNamesTheFileOnce) {
    const QString base = PathOf("2026.mdb");
    Fill(base, "GralFact", 800);
    DamageMiddle(base);
    bases::Vigila_Bases_Deterioradas();
    ui::Dialogs::Reset();

    auto lee = [&] {
        db::Database d = db::Database::Open(base);
        db::Recordset rs = d.OpenRecordset("SELECT Numero, Texto FROM GralFact ORDER BY Numero");
        int filas = 0;
        while (!rs.Eof() && !db::Err::Failed()) {
            ++filas;
            rs.MoveNext();
        }
        const int error = db::Err::Number();
        db::Err::Clear();
        QCoreApplication::processEvents();   // the message waits for the step to end
        return std::make_pair(filas, error);
    };
    const auto [filas, error] = lee();
    EXPECT_LT(filas, 800);
    EXPECT_EQ(error, db::errDamaged);
    const QString aviso = bases::Aviso_Base_Deteriorada("2026.mdb");
    EXPECT_TRUE(aviso.startsWith("La base de datos 2026.mdb está deteriorada")) << aviso.toStdString();
    EXPECT_EQ(Count(aviso), 1);
    lee();
    EXPECT_EQ(db::CheckDatabase(base), db::Health::Damaged);
    QCoreApplication::processEvents();
    EXPECT_EQ(ui::Dialogs::Shown().size(), 1) << "once per file, and nothing from the check";
}

// A yearly file declined at the start is out of use: the invoice locator and
// the current balances say so and show "No disponible" where a total or a
// balance lacks what it holds, the readable year's invoices still listed.
TEST_F(BaseDeterioradaTest, AYearFileDeclinedAtStartIsSaidAndItsTotalsAreNotShown) {
    ASSERT_TRUE(Instalacion::Prepara_Ventas());
    MDIPrinc().Actualiza_Mod();
    MDIPrinc().Widget();
    Basico::Moneda_Activa = "1";
    const int ano = QDate::currentDate().year();
    const QString anterior = PathOf(yearly::FileName(ano - 1));
    for (const int a : {ano - 1, ano}) {
        Basico::Crea_Base_Ano(a);
        db::Database d = db::Database::Open(PathOf(yearly::FileName(a)));
        ASSERT_TRUE(d.Execute("INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, Importe, TotalMon1, TotalMon2, Pago) "
                              "VALUES (?, '', ?, 'Luis', 100, 121, 121, '1Efectivo')",
                              {a == ano ? 2 : 1, QDate(a, 6, 1)}));
        d.Close();
    }
    Fill(anterior, "Relleno", 3000);
    MDIPrinc().Comprueba_Bases();
    Raw(anterior, "INSERT INTO Relleno VALUES (3001, 'otra')");
    MDIPrinc().Comprueba_Bases();
    Raw(anterior, "INSERT INTO Relleno VALUES (3002, 'otra más')");
    DamageMiddle(anterior);
    ui::Dialogs::Reset();
    ui::Dialogs::QueueAnswer(ui::vbNo);
    MDIPrinc().Comprueba_Bases();
    ASSERT_TRUE(ui::Dialogs::ScriptConsumed());
    ASSERT_TRUE(db::IsUnavailable(anterior)) << "declined";
    const QString aviso = QString("El fichero del año %1 (%1.mdb) no está disponible").arg(ano - 1);

    ui::Dialogs::ClearShown();
    frmLoc().Abre("Fact", 1, "Facturas", "Localización de Facturas");
    FrmLoc& loc = frmLoc();
    loc.Ctl<QLineEdit>("txtFechaIni")->setText(QString("01/01/%1").arg(ano - 1));
    loc.Ctl<QLineEdit>("txtFechaFin")->setText(QString("31/12/%1").arg(ano));
    loc.Localizar();
    EXPECT_EQ(Count(aviso), 1) << ui::Dialogs::LastPrompt().toStdString();
    ui::Grid& g = *loc.Ctl<ui::Grid>("Grid");
    ASSERT_EQ(g.Rows(), 3) << "the readable year's invoice and the empty row";
    EXPECT_EQ(g.TextMatrix(1, 1), "2");
    for (const char* total : {"lblTotal", "lblTotBase", "lblTotImp"})
        EXPECT_EQ(loc.Ctl<QLabel>(total)->text(), "No disponible") << total;

    ui::Dialogs::ClearShown();
    frmArqueo().Entrar();
    EXPECT_EQ(Count(aviso), 1) << ui::Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(frmArqueo().Grid->TextMatrix(1, 1), "Caja");
    EXPECT_EQ(frmArqueo().Grid->TextMatrix(1, 2), "No disponible");
    // Printed so too, whole in its column.
    auto* impresoras = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
    impresoras->addItem("Impresora de pruebas");
    impresoras->setCurrentIndex(impresoras->count() - 1);
    print::Recorder& rec = print::UseRecorder();
    frmArqueo().Command26->click();
    ASSERT_EQ(rec.EndedDocuments(), 1);
    QStringList impresos;
    for (const QString& t : rec.Texts(1)) impresos << t.trimmed();
    EXPECT_TRUE(impresos.contains("No disponible")) << impresos.join("|").toStdString();
    EXPECT_FALSE(impresos.contains("0.00")) << impresos.join("|").toStdString();
}
