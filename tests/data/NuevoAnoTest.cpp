// The start of a new year and the vehicle and postal-code databases.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "data/YearlyFiles.h"
#include "settings/frmConfGral.h"
#include "platform/ui/Dialogs.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"

namespace {

// Serves as the expected first prompt in both cases, and as the last one after "yes", where
// nothing more may be shown.
const char* const kResetQuestion =
    "Se ha detectado el comienzo de un nuevo año. ¿Desea inicializar los contadores a cero?";

// Fingerprints a file so that two moments can be compared byte for byte. The nine-character marker
// cannot equal a 20-byte SHA-1 digest, so a file that vanishes in between shows as a change.
QByteArray Hash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

}  // namespace

class NuevoAnoTest : public TestEnv {
protected:
    // The master database has to be in place before any test runs, because Counters() deletes and
    // inserts in Contadores without creating it. A failure here keeps the test body from running.
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
    }
    // Replaces all rows rather than adding to them. {57, 3, 0} becomes K0 = 57, K1 = 3 and K2 = 0,
    // inserted in that order, which CounterValues() reads back through rowid.
    void Counters(std::initializer_list<int> values) {
        QStringList sql{"DELETE FROM Contadores"};
        int i = 0;
        for (int v : values) sql << QString("INSERT INTO Contadores (Nombre_Form, Contador) VALUES ('K%1', %2)").arg(i++).arg(v);
        look::Build(PathOf("Ventas.mdb"), sql);
    }
    QStringList CounterValues() {
        return look::Texts(PathOf("Ventas.mdb"), "SELECT Contador FROM Contadores ORDER BY rowid");
    }
    QString YearFile() { return PathOf(yearly::FileName(look::ThisYear())); }
};

TEST_F(NuevoAnoTest, FirstStartOfAYearCreatesItsDatabaseAndOffersToResetTheCounters) {
    struct Case { const char* what; int answer; QStringList counters; const char* lastMessage; };
    const Case cases[] = {
        {"yes resets every counter", ui::vbYes, {"0", "0", "0"}, kResetQuestion},
        {"no keeps them and says where to do it later", ui::vbNo, {"57", "3", "0"},
         "Podrá inicializar más tarde los contadores desde 'Configuración>Contadores'."},
    };
    // Each round has to look like the first start of a year again: the file made by the round
    // before is removed, or the second case would ask nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::Dialogs::Reset();
        QFile::remove(YearFile());
        Counters({57, 3, 0});
        ui::Dialogs::QueueAnswer(c.answer);
        Basico::Comprueba_Nuevo_Ano();
        EXPECT_TRUE(look::HasTable(YearFile(), "GralFact"));
        EXPECT_EQ(ui::Dialogs::Shown().value(0).prompt, QString(kResetQuestion));
        // The second button, No, is the default, so pressing Enter keeps the counters.
        EXPECT_EQ(ui::Dialogs::Shown().value(0).style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
        EXPECT_EQ(ui::Dialogs::LastPrompt(), QString(c.lastMessage));
        if (c.answer == ui::vbNo) {
            EXPECT_EQ(ui::Dialogs::Shown().last().title, "Garvendo");
        }
        EXPECT_EQ(CounterValues(), c.counters);
    }
}

TEST_F(NuevoAnoTest, NothingIsAskedWhenTheFirstCounterIsZeroOrTheYearExists) {
    // A 0 in front is enough: 12 and 5 are in use too, yet the year's file is made without a
    // question.
    Counters({0, 12, 5});
    Basico::Comprueba_Nuevo_Ano();
    EXPECT_TRUE(QFileInfo::exists(YearFile()));
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
    EXPECT_EQ(CounterValues(), QStringList({"0", "12", "5"}));

    // The year's file exists: no question, whatever the counters hold.
    Counters({40});
    // A first counter of 40 would bring up the question on a first start; the file made by the
    // call above is what prevents it.
    Basico::Comprueba_Nuevo_Ano();
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
    EXPECT_EQ(CounterValues(), QStringList({"40"}));
}

TEST_F(NuevoAnoTest, MissingSideDatabasesAreCreatedWithTheirWholeTable) {
    // With the year's file already in place there is no year to start and no question to ask, yet
    // the call still has to create the side databases.
    look::Build(YearFile(), {"CREATE TABLE GralFact (Numero LONG)"});
    Basico::Comprueba_Nuevo_Ano();

    EXPECT_EQ(look::Columns(PathOf("CPostal.mdb"), "CPostal"), QStringList({"Codigo", "Población", "Provincia"}));
    // A new vehicle database has every column that the vehicle windows use.
    EXPECT_EQ(look::Columns(PathOf("Aparatos.mdb"), "Aparatos"),
              QStringList({"NSerie", "Marca", "Modelo", "Tipo", "Cliente", "Chasis", "Motor", "CodCli", "LimiteKms",
                           "LimiteFecha", "KmsMes", "Revision", "CodRadio", "CodLlave", "CodInmov", "Filtro", "Otros",
                           "TRevision", "FITV", "F_Puntero", "F_Prox_Rev", "Kms_Prox_Rev", "Color", "Fabricacion",
                           "Potencia", "Matriculacion", "Kms_Numerico"}));
    // Written and read back through the program's own layer.
    {
        db::Database base = db::Database::Open(PathOf("CPostal.mdb"));
        ASSERT_TRUE(base.Execute("INSERT INTO CPostal (Codigo, Población, Provincia) VALUES ('28001', 'Madrid', 'Madrid')"));
        EXPECT_EQ(base.Scalar("SELECT Población FROM CPostal WHERE Codigo = '28001'").toString(), "Madrid");
    }
    const QStringList left = QDir(Folder()).entryList(QDir::Files);
    for (const QString& name : left) EXPECT_FALSE(name.endsWith(".tmp")) << name.toStdString();

    // Existing side databases are left exactly as they are.
    const QByteArray vehicles = Hash(PathOf("Aparatos.mdb")), codes = Hash(PathOf("CPostal.mdb"));
    Basico::Comprueba_Nuevo_Ano();
    EXPECT_EQ(Hash(PathOf("Aparatos.mdb")), vehicles);
    // The Madrid row stored above makes this telling: a postal-code file rebuilt empty would have
    // the same columns but another hash.
    EXPECT_EQ(Hash(PathOf("CPostal.mdb")), codes);
    EXPECT_TRUE(Basico::Crea_Base_Aparatos()) << "a file already there counts as made";
    EXPECT_EQ(Hash(PathOf("Aparatos.mdb")), vehicles);
}

TEST_F(NuevoAnoTest, ACreationThatCannotWriteLeavesNoFile) {
    // The data folder does not exist: nothing is created, nothing is left half-made.
    QDir(Folder()).mkdir("Otra");
    // Only the last folder is missing. Its parent exists, so the listing below would show a file
    // that landed one level too high.
    frmConfGral().RutaDef = PathOf("Otra/NoExiste");
    EXPECT_FALSE(Basico::Crea_Base_CPostal());
    EXPECT_FALSE(Basico::Crea_Base_Aparatos());
    EXPECT_TRUE(QDir(PathOf("Otra")).entryList(QDir::Files).isEmpty());
}
