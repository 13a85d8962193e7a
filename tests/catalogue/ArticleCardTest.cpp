// The article card and the article services.
#include "catalogue/frmArts.h"
#include <QFile>
#include "common/Basico_Sesion.h"
#include "data/Indices.h"
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "data/Instalacion.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"
#include "shell/MDIPrinc.h"
#include "support/SchemaLook.h"
#include "support/OtroPuesto.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <random>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>


namespace {

// Each test starts from a newly prepared Ventas.mdb, fills the card through its controls or calls
// its services, and then reads the rows back from the file, so what is checked is what was stored
// and not what the form holds. The card, the profile and the settings in Basico are shared by the
// whole program, which is why SetUp and TearDown put them back. A test that needs other settings
// calls Ajustes again, before or after showing the card.
class ArticleCard : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        ui::Dialogs::ClearShown();
        Basico::Moneda_Activa = "1";
        Basico::Cambio_Monedas = 0;
        // With an empty profile the card can store and change articles; the tests about rights set
        // a profile of their own.
        Basico::Perfil_Actual.clear();
        // Five digits make counter 41 propose "00042". Repeated concepts are refused, so tests
        // that store several articles must vary the concept or call Ajustes with "0".
        Ajustes("5", "1");
    }
    // The forms are closed before the base TearDown runs, and just when loaded.
    void TearDown() override {
        if (frmArts().IsLoaded()) frmArts().Close();
        if (frmUniversal().IsLoaded()) frmUniversal().Close();
        // iMision outlives the closing of the card (the document line test reads it after the card
        // has closed), so a value left here would reach the next test.
        frmArts().iMision = 0;
        Basico::Perfil_Actual.clear();
        TestEnv::TearDown();
    }
    // Code mask digits ("" = codes typed freely) and "no repeated concepts".
    void Ajustes(const QString& digitos, const QString& impideRepetidos) {
        // Ajustes("5", "1") gives the lines "1,1,Autonumérico", "1,2,5" and "1,3,1"; Ajustes("",
        // "0") gives "1,1,Manual" and "1,3,0", with no line for the digits.
        QStringList lines;
        if (!digitos.isEmpty()) lines << "1,1,Autonumérico" << "1,2," + digitos;
        else lines << "1,1,Manual";
        lines << "1,3," + impideRepetidos;
        ASSERT_TRUE(files::WriteLines(PathOf("Conf_Gral.ini"), lines));
    }
    QString Ventas() const { return Basico::Ruta_Fichero("Ventas.mdb"); }
    void Sql(const QStringList& statements) { look::Build(Ventas(), statements); }
    // The type defaults to the text box; combos, buttons, labels and check boxes have to name
    // theirs.
    template <class T = QLineEdit>
    T* C(const char* name) { return frmArts().Ctl<T>(QString::fromLatin1(name)); }
    // setText does not emit textEdited, so filling the card this way does not count as typing. The
    // price has a valid default because Valida refuses a bad one before it looks for a repeated
    // concept.
    void Rellena(const QString& code, const QString& concepto, const QString& pvp = "10") {
        C("codigo")->setText(code);
        C("concepto")->setText(concepto);
        C("PVP")->setText(pvp);
    }
    // Joins the prompts shown since the last ClearShown; reading them does not clear them. An
    // empty result means that no dialog appeared, and a message from an earlier step still shows
    // up in later checks.
    QString Messages() {
        QStringList all;
        for (const auto& m : ui::Dialogs::Shown()) all << m.prompt;
        return all.join(" | ");
    }
};

// The code and the internal number come from different places: the code from the counter (41 + 1,
// padded to "00042"), the number from the highest CInt in the file (7 + 1 = 8).
TEST_F(ArticleCard, NewCardProposesTheNextCodeAndStoresWithAFreshNumberAndCounter) {
    Sql({"INSERT INTO Contadores (Nombre_Form, Serie, Contador) VALUES ('Arts', '', 41)",
         "INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (7, 'X', 'Otro')"});
    frmArts().iMision = 1;
    frmArts().Show();
    EXPECT_EQ(C("codigo")->text(), "00042");
    EXPECT_EQ(frmArts().CInt_Actual(), 8);
    EXPECT_EQ(C<QPushButton>("cmdAdd")->text(), "&Aceptar");

    C("concepto")->setText("Filtro de aceite");
    // One price with a decimal comma and one stock with a point: both must reach the file as
    // numbers, 12.5 and 2.5.
    C("PVP")->setText("12,5");
    C("actuales")->setText("2.5");
    C<QComboBox>("marca")->setEditText("Bosch");
    frmArts().Acepta_Articulo();
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(look::Texts(Ventas(), "SELECT CInt || '/' || CBarras || '/' || PVPMon1 || '/' || Existencias FROM Arts "
                                    "WHERE CInt = 8"),
              QStringList{"8/00042/12.5/2.5"});
    // (the check tool has no text collation of its own: no text comparisons here)
    EXPECT_TRUE(look::Texts(Ventas(), "SELECT Nombre_Form || '=' || Contador FROM Contadores").contains("Arts=42"));
    // The brand was typed into the combo and not picked from it; storing the article also adds it
    // to the brand table.
    EXPECT_EQ(look::Texts(Ventas(), "SELECT Nombre FROM Marca"), QStringList{"Bosch"});
    // The card is clear for the next article.
    EXPECT_EQ(C("codigo")->text(), "00043");
    EXPECT_EQ(C("concepto")->text(), "");
    // Number 8 is now in the file, so the cleared card reserves 9.
    EXPECT_EQ(frmArts().CInt_Actual(), 9);

    // A second article by the other accept control gets another number.
    Rellena("00043", "Bujía");
    C<QPushButton>("cmdAdd")->click();
    EXPECT_EQ(look::Texts(Ventas(), "SELECT CInt FROM Arts ORDER BY CInt"), (QStringList{"7", "8", "9"}));
}

TEST_F(ArticleCard, ValidationRefusesInOrderAndAnUnreadableFileIsSaidSo) {
    // The doubled quote is SQL escaping: the stored code is A'1.
    Sql({"INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (1, 'A''1', 'Pastillas')"});
    Ajustes("", "1");
    frmArts().Show();
    // An empty message stands for a card that passes validation.
    struct Case { const char* code; const char* concepto; const char* pvp; const char* message; };
    const Case cases[] = {
        {"", "Nuevo", "1", "El código es obligatorio."},
        {"a'1", "Nuevo", "1", "Ya existe un artículo con dicho código."},   // case ignored, quote safe
        {"B", "", "1", "El concepto es obligatorio."},
        {"B", "PASTILLAS", "1", "Ya existe un artículo con dicho concepto."},
        {"B", "PASTILLAS", "1x", "Alguno de los precios no es válido."},
        {"B", "Nuevo", "1.2.3", "Alguno de los precios no es válido."},    // spells no number
        {"B", "Nuevo", "12,5,3", "Alguno de los precios no es válido."},
        {"B", "Nuevo", "12,50", ""},
    };
    // The fifth case has two faults, a repeated concept and the price "1x", and expects the price
    // message: prices are checked before the search for a repeated concept. The last case shows
    // that "12,50" is a number while "12,5,3" is not.
    for (const Case& c : cases) {
        Rellena(c.code, c.concepto, c.pvp);
        EXPECT_EQ(frmArts().Valida(), QString::fromUtf8(c.message)) << c.code << " " << c.concepto;
    }
    Ajustes("", "0");   // repeated concepts allowed
    Rellena("B", "Pastillas", "1");
    // The card was not reopened after the setting changed, so Valida must read the setting when it
    // is called and not keep the value from loading.
    EXPECT_EQ(frmArts().Valida(), "");

    // The boxes hold what passed a moment ago. With the file gone, the search for the code must
    // report the failed read and not take it for "no such code".
    QFile::remove(Ventas());
    EXPECT_EQ(frmArts().Valida(), "No se ha podido leer el fichero de artículos.");
}

// Valida and alta are separate steps, and another workstation can write between them. A passed
// validation is therefore no guarantee, and alta has to look for the code again itself.
TEST_F(ArticleCard, CodeTakenMeanwhileIsRefusedAtStoreAndTheCardKeepsItsContent) {
    Ajustes("", "0");
    frmArts().Show();
    Rellena("Z9", "Correa");
    ASSERT_EQ(frmArts().Valida(), "");
    // Another workstation stores the same code between validation and store.
    Sql({"INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (1, 'Z9', 'Correa')"});
    EXPECT_FALSE(frmArts().alta());
    // Drops whatever the direct call to alta showed, so that the message checked below comes from
    // Acepta_Articulo.
    ui::Dialogs::ClearShown();
    Sql({"DELETE FROM Arts"});
    // The code differs in case and the concept is another one, so just a comparison that ignores
    // case can refuse this card.
    Sql({"INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (1, 'z9', 'x')"});
    frmArts().Acepta_Articulo();
    EXPECT_TRUE(Messages().startsWith("Ya existe un artículo con dicho código.")) << Messages().toStdString();
    EXPECT_EQ(C("codigo")->text(), "Z9");
    EXPECT_EQ(C("concepto")->text(), "Correa");
}

TEST_F(ArticleCard, ConceptTakenMeanwhileIsRefusedAtStoreUnlessConceptsMayRepeat) {
    Ajustes("", "1");
    frmArts().Show();
    Rellena("C1", "Correa");
    ASSERT_EQ(frmArts().Valida(), "");
    // Another workstation is storing the same concept (other case) as this
    // card stores: the store waits for it and then refuses.
    OtroPuesto otro(Ventas());
    ASSERT_TRUE(otro.Escribe("INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (1, 'C2', 'CORREA')"));
    // The commit is arranged before alta is called, because alta keeps this thread busy while it
    // waits for the other writer.
    otro.ConfirmaEn(300);
    const bool guardado = frmArts().alta();
    // Without a committed row from the other workstation, the refusal checked next would prove
    // nothing about repeated concepts.
    ASSERT_TRUE(otro.Confirmado());
    EXPECT_FALSE(guardado);
    EXPECT_EQ(look::Texts(Ventas(), "SELECT CBarras FROM Arts"), QStringList{"C2"});
    // The refusal leaves the boxes as they were, which lets the second alta below store the same
    // card without filling it again.
    EXPECT_EQ(C("concepto")->text(), "Correa");

    // With repeated concepts allowed it is stored.
    Ajustes("", "0");
    EXPECT_TRUE(frmArts().alta());
    // C2 holds number 1, so C1 is numbered after it.
    EXPECT_EQ(look::Texts(Ventas(), "SELECT CBarras FROM Arts ORDER BY CInt"), (QStringList{"C2", "C1"}));
}

// The counter after a store is the larger of its present value and the number in the stored code.
// Lowering it would propose codes that are already in use.
TEST_F(ArticleCard, CounterIsRaisedToTheStoredCodeAndNeverLowered) {
    Sql({"INSERT INTO Contadores (Nombre_Form, Serie, Contador) VALUES ('Arts', '', 41)"});
    // Opens the file anew on each call, so it reads the counter as stored and not a value kept by
    // the card.
    auto contador = [this] {
        db::Database base = db::Database::Open(Ventas());
        return base.Scalar("SELECT Contador FROM Contadores WHERE Nombre_Form = 'Arts'").toLongLong();
    };
    frmArts().Show();
    ASSERT_EQ(C("codigo")->text(), "00042");
    // Another workstation takes codes up to 50 while the card is open.
    Sql({"UPDATE Contadores SET Contador = 50"});
    // The cases build on each other, so their order matters: 42 is below 50 and leaves it, 60
    // raises it, SIN has no number to compare, and 55 comes too late to change 60.
    const struct { const char* code; qint64 counter; } cases[] = {
        {"00042", 50},   // proposed before the other workstation moved on
        {"00060", 60},
        {"SIN", 60},     // a code with no number
        {"00055", 60},
    };
    for (const auto& c : cases) {
        // The code goes into the concept because repeated concepts are refused under the settings
        // of SetUp.
        Rellena(c.code, QString("Artículo %1").arg(c.code));
        frmArts().Acepta_Articulo();
        EXPECT_EQ(Messages(), "") << c.code;
        EXPECT_EQ(contador(), c.counter) << c.code;
    }
    EXPECT_EQ(look::Texts(Ventas(), "SELECT COUNT(*) FROM Arts"), QStringList{"4"});
}

// CInt_Actual is a proposal made when the card opens. The number that counts is worked out while
// storing, otherwise two workstations that opened their cards together would both write article 1.
TEST_F(ArticleCard, InternalNumberIsTakenInsideTheStoreNotFromTheReservation) {
    Ajustes("", "0");
    frmArts().Show();
    ASSERT_EQ(frmArts().CInt_Actual(), 1);
    // Another workstation stored article 1 after this card reserved 1.
    Sql({"INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (1, 'OTRA', 'Otra')"});
    Rellena("MIA", "Mía");
    frmArts().Acepta_Articulo();
    // The card had reserved 1, found it taken and stored with 2.
    EXPECT_EQ(look::Texts(Ventas(), "SELECT CInt || '=' || CBarras FROM Arts ORDER BY CInt"),
              (QStringList{"1=OTRA", "2=MIA"}));
}

// The flag that numbers articles without an internal number is the one the
// main window's load read, not the file as it is now.
TEST_F(ArticleCard, UnnumberedArticlesFollowTheInstallationFlagOfTheSession) {
    Ajustes("", "0");
    Sql({"INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (4, 'A', 'Uno')",
         "INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (NULL, 'B', 'Dos')"});
    QFile f(PathOf("ConfGen.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0,1,0,0,0\r\n");
    f.close();
    // The session values are all 0 while the file just written holds a 1. Article B staying
    // without a number shows that the card follows the session.
    Basico::Conf_General = QVector<unsigned char>(9, 0);
    frmArts().Show();
    EXPECT_EQ(look::Texts(Ventas(), "SELECT CBarras FROM Arts WHERE CInt IS NULL"), QStringList{"B"});
    // The currency label's "&" is its access key, not a literal sign.
    EXPECT_NE(frmArts().Ctl<QLabel>("Label4")->buddy(), nullptr);
    // Missing numbers are given out when the card is shown, so it is closed and shown again under
    // the changed flag.
    frmArts().Close();
    Basico::Conf_General[2] = 1;
    frmArts().Show();
    // B gets the number after the highest one, 4 + 1 = 5; A keeps its own.
    EXPECT_EQ(look::Texts(Ventas(), "SELECT CInt || '=' || CBarras FROM Arts ORDER BY CInt"),
              (QStringList{"4=A", "5=B"}));
    // TearDown does not reset this vector, so the test puts it back to zeros itself.
    Basico::Conf_General = QVector<unsigned char>(9, 0);
}

// A change writes the boxes of the card over the stored row, with exceptions that protect other
// data: the code, boxes left empty, and a stock that nobody typed.
TEST_F(ArticleCard, StoredArticleIsChangedWithoutOverwritingStockMovedMeanwhile) {
    Sql({"INSERT INTO Arts (CInt, CBarras, Concepto, Marca, Existencias, PVPMon1, PVPMon2, CAlmacen, Especifica) "
         "VALUES (5, 'K1', 'Disco', 'Brembo', 4, 10.456, 3, True, 1)"});
    frmArts().Abre_Articulo(5);
    EXPECT_EQ(C<QPushButton>("cmdAdd")->text(), "&Modificar");
    EXPECT_EQ(C("PVP")->text(), "10.46");
    EXPECT_EQ(C("actuales")->text(), "4");
    EXPECT_TRUE(C<QCheckBox>("chEspecifica")->isChecked());
    EXPECT_FALSE(C<QPushButton>("Command6")->isVisible());

    C("codigo")->setText("OTRO");               // a stored code is not changed
    C<QComboBox>("marca")->setEditText("");      // an empty box keeps the column
    C("concepto")->setText("Disco ventilado");
    frmArts().Varia_Existencias("K1", -3);       // a document moves stock meanwhile
    frmArts().Acepta_Articulo();
    // Stock is 4 - 3 = 1, although the box still showed 4. The price becomes 10.46 because the
    // rounded text of the box is what gets stored, and PVPMon2 keeps its 3.
    EXPECT_EQ(look::Texts(Ventas(), "SELECT CBarras || '/' || Concepto || '/' || Marca || '/' || Existencias || '/' || "
                                    "PVPMon1 || '/' || PVPMon2 FROM Arts"),
              QStringList{"K1/Disco ventilado/Brembo/1.0/10.46/3.0"});
    EXPECT_EQ(C<QPushButton>("cmdAdd")->text(), "&Aceptar");
    // After the change the card is a new one again, and -1 in the hidden label means that it holds
    // no stored article.
    EXPECT_EQ(C<QLabel>("codOculto")->text(), "-1");

    // Typing the stock replaces it.
    frmArts().Abre_Articulo(5);
    C("actuales")->setText("7");
    // setText alone emits no textEdited, so the signal of a user's typing is sent by hand. It is
    // what separates a stock that was typed from one that was merely loaded.
    emit C("actuales")->textEdited("7");
    frmArts().Acepta_Articulo();
    EXPECT_EQ(look::Value(Ventas(), "SELECT Existencias FROM Arts").toDouble(), 7.0);
}

// The list that asked for the article may be out of date. The card then says so and opens as new
// with the next number, 3 + 1 = 4, so accepting it cannot write to a missing row.
TEST_F(ArticleCard, ShowingANumberThatIsGoneLeavesANewCard) {
    Sql({"INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (3, 'Q', 'Q')"});
    frmArts().Abre_Articulo(99);
    EXPECT_EQ(Messages(), "El artículo ya no existe.");
    EXPECT_EQ(C<QPushButton>("cmdAdd")->text(), "&Aceptar");
    EXPECT_EQ(frmArts().CInt_Actual(), 4);
}

TEST_F(ArticleCard, DeletingTakesItsOtherSuppliersAndNeedsTheArticlesRight) {
    Sql({"INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (5, 'K1', 'Disco')",
         "INSERT INTO OtrosPC (ID, Proveedor, Base, BaseImp) VALUES (5, 'Sur', 1, 1.21)"});
    // The fifth digit is the sole difference from the profile used further down, so it is the one
    // that decides over deleting and changing articles.
    Basico::Perfil_Actual = "1111011111";
    frmArts().Abre_Articulo(5);
    // The answer is queued before the click because the question is asked and answered while
    // click() runs.
    ui::Dialogs::QueueAnswer(ui::vbYes);
    C<QPushButton>("Command5")->click();
    EXPECT_EQ(look::Count(Ventas(), "Arts"), 1);
    EXPECT_TRUE(Messages().contains("no le permite borrar")) << Messages().toStdString();
    // Nor may the profile change it.
    C("concepto")->setText("Cambio");
    frmArts().Acepta_Articulo();
    EXPECT_EQ(look::Value(Ventas(), "SELECT Concepto FROM Arts").toString(), "Disco");

    Basico::Perfil_Actual = "1111111111";
    ui::Dialogs::QueueAnswer(ui::vbYes);
    C<QPushButton>("Command5")->click();
    EXPECT_EQ(look::Count(Ventas(), "Arts"), 0);
    // The other supplier's row carries the article's number, 5, in ID. Left behind, it would
    // belong to whichever article got that number next.
    EXPECT_EQ(look::Count(Ventas(), "OtrosPC"), 0);
    EXPECT_EQ(C<QPushButton>("cmdAdd")->text(), "&Aceptar");
}

// With iMision 2 the card works for row iPos of the document's grid. Order matters: the article is
// stored first, and after success the line is filled in, the card closes and iMision returns to 1.
TEST_F(ArticleCard, CardForADocumentLineCompletesTheLineOnlyAfterStoring) {
    Ajustes("", "0");
    Basico::Perfil_Actual = "0000000000";   // the document's right is enough
    frmUniversal().Nombre_Form = "Fact";
    ui::Grid* grid = frmUniversal().Grid();
    // Three rows are numbered 0 to 2, so row 2 exists and is the last.
    grid->SetRows(3);
    grid->SetTextMatrix(2, 3, "2");
    grid->SetTextMatrix(2, 5, "10");
    frmArts().iMision = 2;
    frmArts().iPos = 2;
    frmArts().Show();
    Rellena("LIN", "De la línea", "10");
    frmArts().Acepta_Articulo();
    EXPECT_EQ(grid->TextMatrix(2, 1), "LIN");
    // Column 3 holds 2 units at the price of 10, which is 20; the 10 in column 5 takes off 10 per
    // cent and leaves 18.
    EXPECT_EQ(grid->TextMatrix(2, 6).toDouble(), 18.0);
    EXPECT_FALSE(frmArts().IsLoaded());
    EXPECT_EQ(frmArts().iMision, 1);
    EXPECT_EQ(look::Count(Ventas(), "Arts"), 1);

    // A store that fails keeps the card open and the line untouched.
    grid->SetTextMatrix(2, 1, "");
    // Storing set iMision back to 1, so it has to be asked for again; iPos still points at row 2.
    frmArts().iMision = 2;
    frmArts().Show();
    Rellena("LIN2", "Otra", "5");
    // The table is dropped after the card has loaded, so that it is the store that fails and not
    // the opening.
    look::Build(Ventas(), {"DROP TABLE OtrosPC"});
    frmArts().Acepta_Articulo();
    EXPECT_TRUE(Messages().contains("No se ha podido guardar el artículo.")) << Messages().toStdString();
    EXPECT_TRUE(frmArts().IsLoaded());
    EXPECT_EQ(grid->TextMatrix(2, 1), "");
    // Still the one article from before: the failed store leaves no half-written row behind.
    EXPECT_EQ(look::Count(Ventas(), "Arts"), 1);
}

// Reports price every code of a period at once: a few codes go through the
// index in batches, thousands in one pass over the file; both give the
// first article of each code, whatever the letter case, and skip the rest.
TEST_F(ArticleCard, PricesOfManyCodesAtOnce) {
    // 'Fil' and 'FIL' are the same code once case is ignored, and their prices, 6 and 9, tell
    // which of the two rows was used.
    QStringList sql{"INSERT INTO Arts (CInt, CBarras, Referencia, Marca, PUCMon1, PUCMon2) VALUES "
                    "(1, 'Fil', 'R1', 'Acme', 6, 60), (2, 'FIL', NULL, 'Otra', 9, 90), (3, 'PAS', 'R3', NULL, NULL, 5)"};
    QString filas;
    // Row i is article i + 10 with code Ci and price i, so the expected price can be read off the
    // code: C2399 costs 2399.
    for (int i = 0; i < 2500; ++i) filas += QString("%1(%2, 'C%3', %4)").arg(i ? ", " : "").arg(i + 10).arg(i).arg(i);
    sql << "INSERT INTO Arts (CInt, CBarras, PUCMon1) VALUES " + filas;
    Sql(sql);
    FrmArts& a = frmArts();
    // The first round asks for 4 codes and the second for 2404, to go through both ways of reading
    // with the same checks.
    for (int muchos = 0; muchos < 2; ++muchos) {
        QStringList codigos{"fil", "PAS", "NADA", "fil"};
        if (muchos)
            for (int i = 0; i < 2400; ++i) codigos << QString("c%1").arg(i);
        const QHash<QString, double> p = a.Devuelve_Precios_Compra(codigos);
        // The default of -1 keeps a code missing from the result apart from one whose price is 0.
        EXPECT_DOUBLE_EQ(p.value(FrmArts::Clave_Articulo("FIL"), -1), 6) << muchos;
        EXPECT_DOUBLE_EQ(p.value(FrmArts::Clave_Articulo("pas"), -1), 0) << "a Null price is 0; " << muchos;
        EXPECT_FALSE(p.contains(FrmArts::Clave_Articulo("NADA"))) << muchos;
        // "fil" counts once although it is asked for twice, and NADA is left out: 2 keys, plus the
        // 2400 generated codes in the second round.
        EXPECT_EQ(p.size(), muchos ? 2402 : 2);
        if (muchos) EXPECT_DOUBLE_EQ(p.value(FrmArts::Clave_Articulo("C2399"), -1), 2399);
    }
    // Starts as true, so the check below also proves that a successful call clears the flag.
    bool fallo = true;
    const auto marcas = a.Busca_Articulos("Referencia", {"Marca"}, {"r1", "R3", "R9"}, &fallo);
    EXPECT_FALSE(fallo);
    EXPECT_EQ(marcas.size(), 2);
    EXPECT_EQ(marcas.value(FrmArts::Clave_Articulo("R1")).value(0).toString(), "Acme");
    EXPECT_TRUE(marcas.value(FrmArts::Clave_Articulo("R3")).value(0).isNull());
    // The whole file at once: every article, the first of each code.
    const auto todos = a.Lee_Articulos("CBarras", {"Marca", "PUCMon1"}, &fallo);
    EXPECT_FALSE(fallo);
    // 2500 generated articles plus Fil and PAS; FIL shares its key with Fil and adds none.
    EXPECT_EQ(todos.size(), 2502);
    EXPECT_EQ(todos.value(FrmArts::Clave_Articulo("fil")).value(0).toString(), "Acme");
    EXPECT_TRUE(todos.value(FrmArts::Clave_Articulo("PAS")).value(0).isNull());
    EXPECT_DOUBLE_EQ(todos.value(FrmArts::Clave_Articulo("c2499")).value(1).toDouble(), 2499);
    // An empty result can mean no matches or an unreadable file; the flag is what tells the caller
    // which.
    QFile::rename(Ventas(), Ventas() + ".x");
    EXPECT_TRUE(a.Busca_Articulos("CBarras", {"Marca"}, {"FIL"}, &fallo).isEmpty());
    EXPECT_TRUE(fallo);
    fallo = false;
    EXPECT_TRUE(a.Lee_Articulos("CBarras", {"Marca"}, &fallo).isEmpty());
    EXPECT_TRUE(fallo);
}

// A code's key is its case folding, whatever its letters.
TEST_F(ArticleCard, ArticleKeysAreTheCodesFolded) {
    // Besides letters that fold in unusual ways, the last entry holds ASCII signs that lie next to
    // the letter ranges, where a shortcut that just shifts a range of characters would go wrong.
    QStringList codigos{"", "ABC-123", "abc", "Fil", "ÑANDÚ", "Straße", "ǅemal", "ΣΊΣΥΦΟΣ", "x\u0130y", "@[`{~"};
    // The fixed seed gives the same codes on every run, so a failure can be repeated.
    std::mt19937 random(19);
    for (int i = 0; i < 2000; ++i) {
        QString c;
        // Characters 32 to 126, the printable ASCII range, in codes of 0 to 11 characters.
        for (int k = int(random() % 12); k > 0; --k) c += QChar(char16_t(32 + random() % 95));
        codigos << c;
    }
    for (const QString& c : codigos) EXPECT_EQ(FrmArts::Clave_Articulo(c), c.toCaseFolded()) << c.toStdString();
}

TEST_F(ArticleCard, LookupsByCodeReferenceAndNumber) {
    Sql({"INSERT INTO Arts (CInt, CBarras, Referencia, Concepto, Marca, Proveedor, PUCMon1, PUCMon2, ImpVenta, Especifica) "
         "VALUES (4, 'O''Neil', 'REF-1', 'Tapa', 'Acme', 'Sur', 8, 5, '10', 1)",
         "INSERT INTO Arts (CInt, CBarras, ImpVenta, Especifica) VALUES (NULL, 'SIN', '21 + 5.2', 2)"});
    FrmArts& a = frmArts();
    // The rate for an empty code is the default one. It is read here and not written as a number,
    // so the check on SIN below does not depend on its value.
    const double def = a.Devuelve_Tasa("");
    EXPECT_EQ(a.Devuelve_Codigo_Interno("o'neil"), 4);
    // -1 means that no article has the code, while 0 means that the article exists without an
    // internal number. Further down 0 is also the answer when the file cannot be read, so callers
    // must not take it for a number.
    EXPECT_EQ(a.Devuelve_Codigo_Interno("NADA"), -1);
    EXPECT_EQ(a.Devuelve_Codigo_Interno("SIN"), 0);
    EXPECT_EQ(a.Devuelve_Codigo_Segun_CInt(4), "O'Neil");
    EXPECT_TRUE(a.Existe_Codigo("O'Neil"));
    EXPECT_FALSE(a.Existe_Codigo_En_Articulos("X"));
    EXPECT_DOUBLE_EQ(a.Devuelve_Precio_Compra("O'Neil"), 8);
    EXPECT_DOUBLE_EQ(a.Devuelve_Coste("O'Neil"), 5);
    EXPECT_EQ(a.Devuelve_Proveedor("O'Neil"), "Sur");
    EXPECT_EQ(a.Devuelve_Proveedor("SIN"), "Varios");
    EXPECT_EQ(a.Devuelve_Marca("O'Neil"), "Acme");
    EXPECT_EQ(a.Devuelve_Segun_Referencia("ref-1"), "O'Neil");
    // A blank reference must give no article, although SIN has no reference either.
    EXPECT_EQ(a.Devuelve_Segun_Referencia("   "), "");
    EXPECT_DOUBLE_EQ(a.Devuelve_Tasa("O'Neil"), 10);
    EXPECT_DOUBLE_EQ(a.Devuelve_Tasa("REF-1"), 10);
    EXPECT_DOUBLE_EQ(a.Devuelve_Tasa("SIN"), def);
    EXPECT_TRUE(a.NecesitaEspecificar("O'Neil"));
    EXPECT_FALSE(a.NecesitaEspecificar("SIN"));
    bool fallo = false;
    QFile::rename(Ventas(), Ventas() + ".x");
    // On an unreadable file the answer is false, the same as for an article that needs nothing
    // specified, so a caller that cares has to pass the flag.
    EXPECT_FALSE(a.NecesitaEspecificar("O'Neil", &fallo));
    EXPECT_TRUE(fallo);
    EXPECT_EQ(a.Devuelve_Codigo_Interno("O'Neil"), 0);
    // The lookups work without loading the card, so other windows can call them and no form
    // appears.
    EXPECT_FALSE(frmArts().IsLoaded());
}

// The change is added to the stored value: 5 - 2 + 1.5 = 4.5, the second step finding the article
// by its reference. An unknown code counts as success and changes nothing, and a Null stock stays
// Null.
TEST_F(ArticleCard, StockMovesRelativelyByCodeElseReferenceInsideTheCallersTransaction) {
    Sql({"INSERT INTO Arts (CInt, CBarras, Referencia, Existencias) VALUES (1, 'A', 'RA', 5)",
         "INSERT INTO Arts (CInt, CBarras, Existencias) VALUES (2, 'VACIO', NULL)"});
    FrmArts& a = frmArts();
    EXPECT_TRUE(a.Varia_Existencias("a", -2));
    EXPECT_TRUE(a.Varia_Existencias("RA", 1.5));
    EXPECT_TRUE(a.Varia_Existencias("NADIE", 3));
    EXPECT_TRUE(a.Varia_Existencias("VACIO", 3));
    EXPECT_EQ(look::Texts(Ventas(), "SELECT IFNULL(Existencias, 'nulo') FROM Arts ORDER BY CInt"),
              (QStringList{"4.5", "nulo"}));

    // A document save that rolls back takes the stock move back with it.
    db::Database base = db::Database::Open(Ventas());
    ASSERT_TRUE(base.BeginTrans());
    // This form takes the caller's open database and so belongs to its transaction; the calls
    // above pass none.
    EXPECT_TRUE(a.Varia_Existencias(base, "A", -4));
    base.Rollback();
    base.Close();
    // Still 4.5 and not 0.5, since the rollback undid the -4.
    EXPECT_DOUBLE_EQ(look::Value(Ventas(), "SELECT Existencias FROM Arts WHERE CInt = 1").toDouble(), 4.5);
}

TEST_F(ArticleCard, LookupsAndAHundredLineStockMoveStayFastOnFiftyThousandArticles) {
    {
        db::Database base = db::Database::Open(Ventas());
        // One transaction for the whole load, as 50000 separate commits would make the preparation
        // very slow.
        ASSERT_TRUE(base.BeginTrans());
        for (int i = 1; i <= 50000; ++i)
            base.Execute("INSERT INTO Arts (CInt, CBarras, Referencia, Concepto, Existencias) VALUES (?, ?, ?, ?, 100)",
                         {i, QString("C%1").arg(i), QString("R%1").arg(i), QString("Art %1").arg(i)});
        ASSERT_TRUE(base.CommitTrans());
        base.Close();
    }
    // The indexes are made before the clock starts, so the limits below cover the lookups and not
    // the building.
    Indices::Indices_Maestros();
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(frmArts().Devuelve_Codigo_Interno("C49999"), 49999);
    EXPECT_EQ(frmArts().Devuelve_Segun_Referencia("R49998"), "C49998");
    EXPECT_EQ(frmArts().Devuelve_Codigo_Segun_CInt(49997), "C49997");
    EXPECT_LT(t.elapsed(), Budget(600));

    t.restart();
    db::Database base = db::Database::Open(Ventas());
    ASSERT_TRUE(base.BeginTrans());
    // References R400 to R40000 in steps of 400 give 100 different articles, each found through
    // the reference because no code matches. Each falls from 100 to 99.
    for (int i = 1; i <= 100; ++i) ASSERT_TRUE(frmArts().Varia_Existencias(base, QString("R%1").arg(i * 400), -1));
    ASSERT_TRUE(base.CommitTrans());
    base.Close();
    EXPECT_LT(t.elapsed(), Budget(3000));
    EXPECT_DOUBLE_EQ(look::Value(Ventas(), "SELECT Existencias FROM Arts WHERE CInt = 400").toDouble(), 99);
}

TEST_F(ArticleCard, MenuItemOpensTheCardAndKeepsAStoredArticleShown) {
    Sql({"INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (5, 'K1', 'Disco')"});
    MDIPrinc().Widget();
    auto* item = MDIPrinc().Widget()->findChild<QAction*>("mnuAltaArts");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Al&ta de Artículos");
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F5));
    frmArts().Abre_Articulo(5);
    // The menu item sets iMision to 1 but must not clear a card that already shows an article, or
    // changes being typed would be lost; the button therefore still reads "&Modificar".
    item->trigger();
    EXPECT_EQ(frmArts().iMision, 1);
    EXPECT_EQ(C<QPushButton>("cmdAdd")->text(), "&Modificar");
    EXPECT_EQ(C("concepto")->text(), "Disco");
}

}  // namespace
