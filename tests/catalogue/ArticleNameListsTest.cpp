// The article card's name lists (brands, families, subfamilies, suppliers,
// locations), the names it adds when an article is stored, and the keys of
// its boxes that are not prices.
#include "catalogue/frmArts.h"
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "settings/MonedaActiva.h"
#include "shell/MDIPrinc.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the article card through its controls against a sales database seeded before each test.
// SetUp fills the name tables with ordinary, empty and Null rows; the tests then fill the boxes,
// store or open an article, and read both the lists and the tables back. frmArts() gives the same
// card on each call, so the helpers look their controls up at the moment of use and TearDown
// closes a card left loaded. Rows have to be in place before Show or Abre_Articulo, which fill the
// lists.
class ArticleNames : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        ui::Dialogs::Reset();
        Basico::Moneda_Activa = "1";
        Basico::Cambio_Monedas = 0;
        ASSERT_TRUE(files::WriteLines(PathOf("Conf_Gral.ini"), {"1,1,Manual", "1,3,0"}));
        Sql({"INSERT INTO Marca (Nombre) VALUES ('BOSCH')", "INSERT INTO Marca (Nombre) VALUES ('')",
             "INSERT INTO Marca (Nombre) VALUES (NULL)", "INSERT INTO Marca (Nombre) VALUES ('ATE')",
             "INSERT INTO Familia (Nombre) VALUES ('FRENOS')", "INSERT INTO Familia (Nombre) VALUES ('MOTOR')",
             "INSERT INTO SubFamilias (Familia, Subfamilia) VALUES ('FRENOS', 'Pastillas')",
             "INSERT INTO SubFamilias (Familia, Subfamilia) VALUES ('FRENOS', 'Discos')",
             "INSERT INTO SubFamilias (Familia, Subfamilia) VALUES ('MOTOR', 'Filtros')",
             "INSERT INTO Proveedores (Proveedor) VALUES ('Recambios Sur')",
             "INSERT INTO Proveedores (Proveedor) VALUES ('')", "INSERT INTO Proveedores (Proveedor) VALUES (NULL)",
             "INSERT INTO Ubicacion (Nombre) VALUES ('Estante 1')"});
    }
    void TearDown() override {
        if (frmArts().IsLoaded()) frmArts().Close();
        TestEnv::TearDown();
    }
    QString Ventas() const { return Basico::Ruta_Fichero("Ventas.mdb"); }
    void Sql(const QStringList& statements) { look::Build(Ventas(), statements); }
    QComboBox* List(const char* name) { return frmArts().Ctl<QComboBox>(QString::fromLatin1(name)); }
    QLineEdit* Box(const char* name) { return frmArts().Ctl<QLineEdit>(QString::fromLatin1(name)); }
    static QStringList Items(QComboBox* c) {
        QStringList all;
        for (int i = 0; i < c->count(); ++i) all << c->itemText(i);
        return all;
    }
    // sendEvent delivers the key before it returns, so the event can live on the stack and its
    // effect can be checked on the next line.
    void Key(QWidget* to, int key, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(to, &press);
    }
    // Sends one press per character with key code 0, so the card's key handling sees each
    // character on its own, as it would not with setText.
    void Type(QWidget* to, const QString& keys) {
        for (const QChar ch : keys) Key(to, 0, QString(ch));
    }
};

TEST_F(ArticleNames, TheCardOffersTheNamesOfEachTable) {
    frmArts().Show();
    // Stored in the opposite order, so the match also shows that the list is sorted by name.
    EXPECT_EQ(Items(List("marca")), QStringList({"ATE", "BOSCH"})) << "empty and unnamed rows are left out";
    EXPECT_EQ(Items(List("familia")), QStringList({"FRENOS", "MOTOR"}));
    EXPECT_EQ(Items(List("proveedor")), QStringList({"", "Recambios Sur"})) << "an empty supplier name is an entry";
    EXPECT_EQ(Items(List("ubicacion")), QStringList({"Estante 1"}));
    EXPECT_EQ(List("subfamilia")->count(), 0);

    // Picking a family offers its subfamilies (as stored) and empties the box;
    // typing one does not.
    List("subfamilia")->setEditText("algo");
    List("familia")->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so the
    // signal is raised by hand to stand for the pick.
    emit List("familia")->activated(0);
    EXPECT_EQ(Items(List("subfamilia")), QStringList({"Pastillas", "Discos"}));
    EXPECT_TRUE(List("subfamilia")->currentText().isEmpty());
    // setEditText raises no activated signal, so the list still holds the two names of FRENOS
    // although the box now reads MOTOR.
    List("familia")->setEditText("MOTOR");
    EXPECT_EQ(Items(List("subfamilia")), QStringList({"Pastillas", "Discos"}));
}

TEST_F(ArticleNames, AStoredArticleShowsItsSubfamilyAmongItsFamilysOnes) {
    Sql({"INSERT INTO Arts (CInt, CBarras, Concepto, Familia, Subfamilia) VALUES (4, 'A4', 'Filtro', 'MOTOR', "
         "'Filtros')"});
    // Opened straight on the article, with no pick from the family list: the subfamilies have to
    // come from the stored family, so just one of the three seeded is offered.
    frmArts().Abre_Articulo(4);
    EXPECT_EQ(List("familia")->currentText(), "MOTOR");
    EXPECT_EQ(List("subfamilia")->currentText(), "Filtros");
    EXPECT_EQ(Items(List("subfamilia")), QStringList({"Filtros"}));
}

TEST_F(ArticleNames, StoringAddsOnlyTheNewNamesAndTheListsFollow) {
    frmArts().Show();
    Box("codigo")->setText("A1");
    Box("concepto")->setText("Pastilla delantera");
    List("marca")->setEditText("bosch");                  // there in capitals
    List("familia")->setEditText("Embrague");             // new
    List("subfamilia")->setEditText("Kits d'embrague");   // new, with an apostrophe
    List("proveedor")->setEditText("Talleres O'Neill");   // new supplier
    List("ubicacion")->setEditText("Estante 2");          // new
    frmArts().Acepta_Articulo();
    ASSERT_EQ(look::Count(Ventas(), "Arts"), 1) << ui::Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(look::Texts(Ventas(), "SELECT Marca FROM Arts"), QStringList({"bosch"})) << "the article keeps it as typed";
    // The query drops the NULL row and the other three stand in the order they were inserted: the
    // name typed in small letters matched the stored brand, so no row was added.
    EXPECT_EQ(look::Texts(Ventas(), "SELECT Nombre FROM Marca WHERE Nombre IS NOT NULL ORDER BY rowid"),
              QStringList({"BOSCH", "", "ATE"}));
    EXPECT_EQ(look::Texts(Ventas(), "SELECT Nombre FROM Familia ORDER BY rowid"),
              QStringList({"FRENOS", "MOTOR", "Embrague"}));
    EXPECT_TRUE(look::Texts(Ventas(), "SELECT Familia || '/' || Subfamilia FROM SubFamilias")
                    .contains("Embrague/Kits d'embrague"));
    // A NULL operand makes the whole || text NULL, hence the IFNULL; nothing after the bar then
    // means that Cif and Calle are both empty.
    EXPECT_TRUE(look::Texts(Ventas(), "SELECT Proveedor || '|' || IFNULL(Cif, '') || IFNULL(Calle, '') FROM Proveedores")
                    .contains("Talleres O'Neill|")) << "a supplier row holding its name alone";
    EXPECT_EQ(look::Texts(Ventas(), "SELECT Nombre FROM Ubicacion ORDER BY rowid"), QStringList({"Estante 1", "Estante 2"}));
    // The lists are read again after the store.
    EXPECT_TRUE(Items(List("ubicacion")).contains("Estante 2"));
    EXPECT_TRUE(Items(List("familia")).contains("Embrague"));
    EXPECT_TRUE(Items(List("proveedor")).contains("Talleres O'Neill"));

    // Storing it again adds nothing twice.
    frmArts().Abre_Articulo(1);
    // The names are all in the tables by now, so this pass finds each one. Locations stay at 2 and
    // subfamilies at 4, three seeded plus the one added.
    frmArts().Acepta_Articulo();
    EXPECT_EQ(look::Count(Ventas(), "Ubicacion"), 2);
    EXPECT_EQ(look::Count(Ventas(), "SubFamilias"), 4);
}

TEST_F(ArticleNames, ASubfamilyWithoutFamilyIsKeptUnderAnEmptyFamily) {
    frmArts().Show();
    Box("codigo")->setText("A2");
    Box("concepto")->setText("Tornillo");
    List("subfamilia")->setEditText("Tornilleria");
    frmArts().Acepta_Articulo();
    // The brackets tell '' from NULL: a NULL family would turn the whole text into NULL, so []
    // proves that an empty string was stored.
    EXPECT_TRUE(look::Texts(Ventas(), "SELECT '[' || Familia || ']' || Subfamilia FROM SubFamilias").contains("[]Tornilleria"));
}

TEST_F(ArticleNames, ANameThatCannotBeAddedStoresNothing) {
    // With the table gone, adding the location is bound to fail while the brand typed beside it
    // could still be added, which is what makes the rollback visible.
    Sql({"DROP TABLE Ubicacion"});
    frmArts().Show();
    Box("codigo")->setText("A3");
    Box("concepto")->setText("Bujía");
    List("marca")->setEditText("NGK");
    List("ubicacion")->setEditText("Cajón 3");
    frmArts().Acepta_Articulo();
    EXPECT_EQ(look::Count(Ventas(), "Arts"), 0);
    EXPECT_EQ(look::Count(Ventas(), "Marca"), 4) << "the brand went back with the article";
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se ha podido guardar el artículo."));
    EXPECT_EQ(Box("concepto")->text(), "Bujía") << "the card keeps what was typed";

    // The public adders alone, as other windows may call them.
    frmArts().IntroduceMarca("ngk");
    // Differs from the row just added only in case, so it counts as present: 4 seeded plus 1 gives
    // 5. The subfamily below matches a seeded one the same way.
    frmArts().IntroduceMarca("NGK");
    frmArts().IntroduceSubfamilia("FRENOS", "discos");
    EXPECT_EQ(look::Count(Ventas(), "Marca"), 5);
    EXPECT_EQ(look::Count(Ventas(), "SubFamilias"), 3);
}

TEST_F(ArticleNames, EnterWalksTheBoxesAndTheLimitsHold) {
    frmArts().Show();
    frmArts().Widget()->activateWindow();
    // Each pair is a box and the one Enter must move to. The stock boxes form a chain of their
    // own: no pair leads from observaciones to actuales.
    const char* chain[][2] = {{"codigo", "txtReferencia"}, {"txtReferencia", "concepto"}, {"concepto", "marca"},
                              {"marca", "familia"},        {"familia", "ubicacion"},    {"ubicacion", "proveedor"},
                              {"proveedor", "observaciones"}, {"actuales", "minimas"},  {"minimas", "maximas"}};
    for (const auto& step : chain) {
        QWidget* from = frmArts().Ctl<QWidget>(QString::fromLatin1(step[0]));
        from->setFocus();
        Key(from, Qt::Key_Return);
        EXPECT_EQ(frmArts().Widget()->focusWidget(), frmArts().Ctl<QWidget>(QString::fromLatin1(step[1])))
            << step[0] << " -> " << step[1];
    }
    // The subfamily is out of the chain: Enter leaves the focus there.
    List("subfamilia")->setFocus();
    Key(List("subfamilia"), Qt::Key_Return);
    EXPECT_EQ(frmArts().Widget()->focusWidget(), List("subfamilia"));

    struct Limit { const char* box; int max; };
    for (const Limit& l : {Limit{"marca", 29}, Limit{"familia", 29}, Limit{"subfamilia", 50}, Limit{"ubicacion", 100},
                           Limit{"proveedor", 100}}) {
        QComboBox* c = List(l.box);
        c->setEditText(QString());
        c->setFocus();
        // Three keys beyond the limit: for marca 32 are sent and 29 must remain. The full box is
        // also where a filter that refused further keys could block Backspace.
        Type(c, QString(l.max + 3, u'x'));
        EXPECT_EQ(c->currentText().size(), l.max) << l.box;
        Key(c, Qt::Key_Backspace);
        EXPECT_EQ(c->currentText().size(), l.max - 1) << l.box << ": deleting still works";
    }
    // Pasted text stops at the width of the article's column.
    for (const Limit& l : {Limit{"marca", 100}, Limit{"familia", 50}, Limit{"subfamilia", 50}}) {
        List(l.box)->lineEdit()->clear();
        // insert() keeps to the field's maximum length, as a paste does, and involves no key
        // press, so the limits differ from the typed ones: marca takes 100 here and 29 there.
        List(l.box)->lineEdit()->insert(QString(120, u'y'));
        EXPECT_EQ(List(l.box)->currentText().size(), l.max) << l.box;
    }
    Box("concepto")->setFocus();
    Box("concepto")->clear();
    Type(Box("concepto"), "Aceite \"5W30\" 'largo'");
    EXPECT_EQ(Box("concepto")->text(), "Aceite 5W30 largo");
}

}  // namespace
