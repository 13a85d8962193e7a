// The article locator: filters, options, prices with taxes, striping, the
// chosen article to the card or to the window that asked, delete, export.
#include "catalogue/frmArts.h"
#include "catalogue/frmLocArts.h"
#include "catalogue/frmSelImpArts.h"
#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Perfil.h"
#include "data/Indices.h"
#include "data/Instalacion.h"
#include "data/ValoresDefecto.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/sheet/Sheet.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "common/MonedaActiva.h"
#include "settings/MonedaActiva.h"
#include "shell/MDIPrinc.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Fixture for the article locator. SetUp prepares the sales database and neutral currency and
// profile settings; a test then calls Tienda or inserts its own articles before it opens the
// locator. The short helpers reach the locator's controls by name, and Pick stands in for the user
// choosing a row.
class ArticleLocator : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        ui::Dialogs::Reset();
        Basico::Moneda_Activa = "1";
        Basico::Cambio_Monedas = 0;
        // An empty profile restricts nothing. The delete test sets one on purpose and has to start
        // from this state.
        Basico::Perfil_Actual.clear();
    }
    void TearDown() override {
        if (frmLocArts().IsLoaded()) frmLocArts().Close();
        if (frmArts().IsLoaded()) frmArts().Close();
        if (frmUniversal().IsLoaded()) frmUniversal().Close();
        // The locator object survives its closing, and with it the mission and order a test gave
        // it. They go back to their defaults so that the order in which tests run does not matter.
        frmLocArts().iMision = 0;
        frmLocArts().Orden = "Concepto";
        Basico::Perfil_Actual.clear();
        Basico::Moneda_Activa = "1";
        TestEnv::TearDown();
    }
    QString Ventas() const { return Basico::Ruta_Fichero("Ventas.mdb"); }
    void Sql(const QStringList& statements) { look::Build(Ventas(), statements); }
    // A small shop: concept, code, reference, brand, family, supplier, location, price, tax, stock.
    void Tienda() {
        Sql({"INSERT INTO Arts (CInt, CBarras, Referencia, Concepto, Marca, Familia, Proveedor, Ubicacion, PVPMon1, "
             "PVPMon2, ImpVenta, Existencias) VALUES "
             "(1, 'F01', 'BOS-77', 'Filtro de aceite', 'Bosch', 'Filtros', 'Recambios Sur', 'Estante A', 9.99, 5, "
             "'21', 4)",
             "INSERT INTO Arts (CInt, CBarras, Referencia, Concepto, Marca, Familia, Proveedor, Ubicacion, PVPMon1, "
             "PVPMon2, ImpVenta, Existencias) VALUES "
             "(2, 'P02', 'MAN-12', 'Pastillas de freno', 'Mann', 'Frenos', 'Norte S.L.', 'Estante B', 4.35, 2, '0', "
             "2.5)",
             "INSERT INTO Arts (CInt, CBarras, Referencia, Concepto, Marca, Familia, Proveedor, Ubicacion, PVPMon1, "
             "ImpVenta, Existencias) VALUES "
             "(3, 'A03', 'X1', 'Aceite 5W30 d''origen', 'Bosch', 'Aceites', 'Recambios Sur', 'Almacén', 1000.35, "
             "'0', 10)",
             "INSERT INTO Marca (Nombre) VALUES ('Bosch')", "INSERT INTO Marca (Nombre) VALUES ('Mann')",
             "INSERT INTO Ubicacion (Nombre) VALUES ('Estante A')",
             "INSERT INTO Proveedores (Proveedor) VALUES ('Recambios Sur')"});
        // The name lists in the locator's boxes are filled from caches, so these are loaded after
        // the rows are in and before the locator opens.
        Basico::Carga_Articulos();
    }
    FrmLocArts& L() { return frmLocArts(); }
    ui::Grid* G() { return L().Grid(); }
    QComboBox* Box(const char* name) { return L().Ctl<QComboBox>(QString::fromLatin1(name)); }
    QCheckBox* Check(const char* name) { return L().Ctl<QCheckBox>(QString::fromLatin1(name)); }
    QPushButton* Button(const char* name) { return L().Ctl<QPushButton>(QString::fromLatin1(name)); }
    // The listed texts of one column, rows 1 on.
    QStringList Column(int c) {
        QStringList out;
        for (int r = 1; r < G()->Rows(); ++r) out << G()->TextMatrix(r, c);
        return out;
    }
    // This empties the boxes without searching: the grid keeps its rows until Busca_Articulos is
    // called.
    void ClearFilters() {
        for (const char* n : {"cmbConcepto", "cmbCodigo", "cmbMarca", "cmbFamilia", "cmbProveedor", "cmbUbicacion"})
            Box(n)->setEditText(QString());
    }
    // A search that finds articles leaves the heading row current, so a test has to pick a row
    // before accepting, opening or deleting. Row 1 is the first article.
    void Pick(int row) {
        G()->SetRow(row);
        G()->SetCol(6);
    }
    // Joins the prompts in the order they were shown, so one comparison checks both their texts
    // and their order. ClearShown starts the record afresh.
    QString Messages() {
        QStringList all;
        for (const auto& m : ui::Dialogs::Shown()) all << m.prompt;
        return all.join(" | ");
    }
};

TEST_F(ArticleLocator, OpensListingEveryArticleInTheOpenersOrderAndFillsTheNameLists) {
    Tienda();
    L().Entrar("Concepto", 0);
    EXPECT_EQ(L().Caption(), "Localización de Artículos");
    EXPECT_EQ(Column(3), QStringList({"Aceite 5W30 d'origen", "Filtro de aceite", "Pastillas de freno"}));
    EXPECT_EQ(Column(1), QStringList({"3", "1", "2"}));
    EXPECT_EQ(Column(4), QStringList({"Recambios Sur", "Recambios Sur", "Norte S.L."}));
    EXPECT_EQ(Column(6), QStringList({"10", "4", "2.5"}));
    EXPECT_EQ(G()->TextMatrix(0, 2), "Código");
    EXPECT_EQ(G()->TextMatrix(0, 5), "Base");
    EXPECT_EQ(G()->TextMatrix(0, 6), "Existencias");
    // Columns 1 and 7 are hidden by a width of 0 but keep their texts. That is why Column(1) can
    // identify the rows by their internal number throughout these tests.
    EXPECT_EQ(G()->ColWidth(1), 0);
    EXPECT_EQ(G()->ColWidth(7), 0);
    EXPECT_EQ(G()->Row(), 0) << "no data row is current after a search";
    // With mission 0 the locator works by itself, with buttons to open and delete. The accept
    // button, Command4, belongs to the missions that hand the article to another window.
    EXPECT_TRUE(Button("Command4")->isHidden());
    EXPECT_FALSE(Button("Command3")->isHidden());
    EXPECT_FALSE(Button("command2")->isHidden());
    EXPECT_TRUE(Button("Command6")->isEnabled()) << "the list printer opens";
    EXPECT_EQ(Box("cmbCodigo")->count(), 3);
    EXPECT_EQ(Box("cmbCodigo")->itemText(0), "A03") << "codes without their padding";
    EXPECT_EQ(Box("cmbConcepto")->itemText(2), "Pastillas de freno");
    EXPECT_EQ(Box("cmbMarca")->count(), 2);
    EXPECT_EQ(Box("cmbUbicacion")->itemText(0), "Estante A");
    EXPECT_EQ(Box("cmbProveedor")->itemText(0), "Recambios Sur");

    // The list by codes, from a reports menu: no delete and no open button.
    L().Close();
    // The third argument marks the call from a reports menu and takes away the two buttons that
    // mission 0 showed above.
    L().Entrar("CBarras", 0, true);
    EXPECT_EQ(Column(2), QStringList({"A03", "F01", "P02"}));
    EXPECT_TRUE(Button("command2")->isHidden());
    EXPECT_TRUE(Button("Command3")->isHidden());
    // The double click and F6 then open the card.
    Pick(2);
    emit G()->DblClick();
    ASSERT_TRUE(frmArts().IsLoaded());
    EXPECT_EQ(frmArts().Ctl<QLineEdit>("concepto")->text(), "Filtro de aceite");
    // The caption shows that the card holds a stored article to be changed, not a new one.
    EXPECT_EQ(frmArts().Ctl<QPushButton>("cmdAdd")->text(), "&Modificar");
}

// Each case fills one box, searches and compares the internal numbers in concept order. The
// results are fixed by the articles in Tienda, so a new article there can change several of them.
TEST_F(ArticleLocator, FiltersMatchPartsIgnoringCaseAndTheCodeOnlyWhole) {
    Tienda();
    L().Entrar("Concepto", 0);
    struct Case { const char* box; const char* text; QStringList found; const char* why; };
    const Case cases[] = {
        {"cmbConcepto", "ACEITE", {"3", "1"}, "part of the concept, any case"},
        {"cmbConcepto", "d'orig", {"3"}, "an apostrophe is just a character"},
        {"cmbConcepto", "Fil*ace", {"1"}, "the pattern characters keep their meaning"},
        {"cmbCodigo", "f01", {"1"}, "the whole code"},
        {"cmbCodigo", "F0", {}, "a part of a code matches nothing"},
        {"cmbCodigo", "MAN-12", {"2"}, "the whole supplier reference"},
        {"cmbMarca", "bos", {"3", "1"}, "part of the brand"},
        {"cmbFamilia", "fren", {"2"}, "part of the family"},
        {"cmbProveedor", "sur", {"3", "1"}, "part of the supplier"},
        {"cmbUbicacion", "estante", {"1", "2"}, "part of the location"},
        {"cmbUbicacion", "zzz", {""}, "nothing: one empty selected row"},
    };
    for (const Case& c : cases) {
        // Filters add up, so the text of the previous case would narrow this one if it stayed.
        ClearFilters();
        Box(c.box)->setEditText(QString::fromUtf8(c.text));
        L().Busca_Articulos();
        // A fruitless search leaves one empty row, which Column reads as a single empty text. An
        // empty expectation is turned into that form here.
        EXPECT_EQ(Column(1), c.found.isEmpty() ? QStringList({""}) : c.found) << c.why;
    }
    // The empty row after a fruitless search is selected, yet it is no article.
    EXPECT_EQ(G()->Row(), 1);
    L().Acepta_Articulo();
    L().Abre_Articulo();
    L().Borra_Articulo();
    EXPECT_EQ(Messages(), "Ha de seleccionar algún artículo. | Ha de seleccionar algún artículo. | "
                          "Ha de seleccionar el artículo a eliminar.");
    // Two filters at once.
    ClearFilters();
    // Bosch alone gives articles 3 and 1; the family leaves just 1.
    Box("cmbMarca")->setEditText("Bosch");
    Box("cmbFamilia")->setEditText("Filtros");
    L().Busca_Articulos();
    EXPECT_EQ(Column(1), QStringList({"1"}));
    // Right after a search that found articles nothing is chosen yet.
    ui::Dialogs::ClearShown();
    L().Acepta_Articulo();
    EXPECT_EQ(Messages(), "Ha de seleccionar algún artículo.");
    EXPECT_FALSE(frmArts().IsLoaded());
}

TEST_F(ArticleLocator, OptionsShowReferencesAndPricesWithTaxAndAreKeptInTheirFile) {
    Tienda();
    Sql({"UPDATE Arts SET ImpVenta = '21 + 5.2' WHERE CInt = 3", "UPDATE Arts SET PVPMon1 = 100 WHERE CInt = 3"});
    L().Entrar("CBarras", 0);
    EXPECT_EQ(Column(5), QStringList({"100", "9.99", "4.35"}));
    // The click lists the prices again at once, with no search in between.
    Check("Check2")->click();
    EXPECT_EQ(G()->TextMatrix(0, 5), "PVP");
    // 9.99 at 21 is 12.0879: rounded down; 4.35 at 0 stays 4.35 although
    // its binary form is a hair below; "21 + 5.2" counts its leading 21.
    EXPECT_EQ(Column(5), QStringList({"121", "12.08", "4.35"}));
    Sql({"UPDATE Arts SET PVPMon1 = 1000.35, ImpVenta = 'exento' WHERE CInt = 3"});
    // Reads the table again, so a change made after the list was filled shows up.
    L().Localizar();
    EXPECT_EQ(Column(5)[0], "1000.35") << "a tax text without a number counts 0";

    Check("Check1")->click();
    EXPECT_EQ(G()->TextMatrix(0, 2), "Referencia");
    EXPECT_EQ(Column(2), QStringList({"X1", "BOS-77", "MAN-12"}));
    // P02 is a code while the column shows references: the option changes what is displayed, not
    // what the box searches.
    Box("cmbCodigo")->setEditText("P02");
    L().Busca_Articulos();
    EXPECT_EQ(Column(2), QStringList({"MAN-12"})) << "the code filter still matches the code";

    Check("Check2")->click();
    L().Close();
    QStringList lines;
    ASSERT_TRUE(files::ReadLines(PathOf("frmLocArts.ini"), lines));
    // The first line is the option for references, left on, and the second the option for tax,
    // switched off just before closing.
    EXPECT_EQ(lines, QStringList({"1", "0"}));
    // Closing writes this file and opening reads it, so it can be replaced only between the two.
    // The blanks around the digits have to be ignored in reading.
    ASSERT_TRUE(files::WriteLines(PathOf("frmLocArts.ini"), {" 0 ", " 1"}));
    Basico::Moneda_Activa = "2";
    L().Entrar("CBarras", 0);
    EXPECT_FALSE(Check("Check1")->isChecked());
    EXPECT_TRUE(Check("Check2")->isChecked());
    // Article 3 has no second price and stays empty instead of showing 0. 5 with 21 % is 6.05, and
    // 2 with no tax stays 2.
    EXPECT_EQ(Column(5), QStringList({"", "6.05", "2"})) << "the second currency's prices";
    L().Close();
    // Removed after Close, which has just written it again. With no file both options start clear.
    QFile::remove(PathOf("frmLocArts.ini"));
    L().Entrar("CBarras", 0);
    EXPECT_FALSE(Check("Check1")->isChecked());
    EXPECT_FALSE(Check("Check2")->isChecked());
}

// With the currency settings, prices show the active currency's decimals
// for articles, to the right.
TEST_F(ArticleLocator, PricesShowTheActiveCurrencysDecimalsToTheRight) {
    Tienda();
    // The sixth line is 3 where the other currency files here have 2; it gives the second currency
    // three decimals in this list.
    ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 1 ", " 1 ", "2", "3", "2", "2", "E", "$"}));
    monedas::Olvida();
    Sql({"UPDATE Arts SET PVPMon1 = 100 WHERE CInt = 3", "UPDATE Arts SET PVPMon1 = 34.9 WHERE CInt = 1"});
    L().Entrar("CBarras", 0);
    EXPECT_EQ(Column(5), QStringList({"100.00", "34.90", "4.35"}));
    // The alignment is a set of flags that may also hold a vertical part, so the bit is tested
    // instead of comparing the whole value.
    EXPECT_TRUE(G()->DisplayAlignment(1, 5) & Qt::AlignRight);
    // A picture of it, for looking at it, when a folder is named.
    if (qEnvironmentVariableIsSet("GARVENDO_SCREENSHOTS"))
        L().Widget()->grab().save(QDir(qEnvironmentVariable("GARVENDO_SCREENSHOTS")).filePath("localizador_articulos.png"));
    Check("Check2")->click();
    // 34.9 with 21 % is 42.229 and shows as 42.22: the locator cuts the price with tax down to the
    // decimals, it does not round to the nearest.
    EXPECT_EQ(Column(5), QStringList({"100.00", "42.22", "4.35"}));
    Check("Check2")->click();
    L().Close();
    Basico::Moneda_Activa = "2";
    L().Entrar("CBarras", 0);
    const QRegularExpression tres("^-?\\d+\\.\\d{3}$");
    for (const QString& t : Column(5))
        if (!t.isEmpty()) EXPECT_TRUE(tres.match(t).hasMatch()) << t.toStdString();
    L().Close();
    QFile::remove(PathOf("frmLocArts.ini"));
    QFile::remove(PathOf("money.jpg"));
    monedas::Olvida();
}

TEST_F(ArticleLocator, StripesTheFirst201RowsOnly) {
    {
        db::Database d = db::Database::Open(Ventas());
        // One transaction for the 300 rows spares a commit for each insert.
        ASSERT_TRUE(d.BeginTrans());
        // The numbers are filled with zeros to three digits, so that sorting the concepts as text
        // gives the numeric order and row i shows article i.
        for (int i = 1; i <= 300; ++i)
            ASSERT_TRUE(d.Execute("INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (?, ?, ?)",
                                  {i, QString("C%1").arg(i, 3, 10, QChar('0')), QString("Art %1").arg(i, 3, 10, QChar('0'))}));
        ASSERT_TRUE(d.CommitTrans());
        d.Close();
    }
    L().Entrar("Concepto", 0);
    ASSERT_EQ(G()->Rows(), 301);
    auto colour = [&](int r, int c) {
        // CellBackColor answers for the current cell, so the row and column have to be set first.
        G()->SetRow(r);
        G()->SetCol(c);
        return G()->CellBackColor();
    };
    // Odd rows are white and even rows grey. Row 201 is the last one coloured: 202 would be grey
    // if the striping went on, but reports 0, the value of a cell with no colour of its own.
    EXPECT_EQ(colour(1, 1), 0xFFFFFF);
    EXPECT_EQ(colour(2, 6), 0xE0E0E0);
    EXPECT_EQ(colour(200, 3), 0xE0E0E0);
    EXPECT_EQ(colour(201, 3), 0xFFFFFF);
    EXPECT_EQ(colour(202, 3), 0) << "past row 201 the grid's plain background";
    EXPECT_EQ(colour(300, 1), 0);
}

TEST_F(ArticleLocator, OpenLoadsTheCardAfreshAndDeleteTakesOtherSuppliersWithTheRight) {
    Tienda();
    // ID holds the article's internal number, so this supplier price belongs to article 2, the one
    // deleted below.
    Sql({"INSERT INTO OtrosPC (ID, Proveedor, Base, BaseImp) VALUES (2, 'Norte S.L.', 3, 3.63)"});
    L().Entrar("Concepto", 0);
    // The card is already open with text half typed. Opening an article from the locator has to
    // replace that text, not keep it or mix it with the stored one.
    frmArts().Show();
    frmArts().Ctl<QLineEdit>("concepto")->setText("a medio escribir");
    // Row 2 in concept order is article 1, with the code F01.
    Pick(2);
    Button("Command3")->click();
    ASSERT_TRUE(frmArts().IsLoaded());
    EXPECT_EQ(frmArts().Ctl<QLineEdit>("codigo")->text(), "F01");
    EXPECT_EQ(frmArts().Ctl<QLabel>("codOculto")->text(), "1");
    EXPECT_EQ(frmArts().iMision, 1);
    EXPECT_TRUE(frmArts().Ctl<QPushButton>("Command6")->isHidden());
    EXPECT_TRUE(L().IsLoaded()) << "the locator stays open";

    // Delete: the question names the concept; No keeps it.
    Pick(3);
    ui::Dialogs::QueueAnswer(ui::vbNo);
    Button("command2")->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "¿ Está seguro de eliminar Pastillas de freno ?");
    EXPECT_EQ(look::Count(Ventas(), "Arts"), 3);
    // A profile without the articles' position cannot delete.
    Basico::Perfil_Actual = "1111011111";
    Pick(3);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    Button("command2")->click();
    EXPECT_EQ(look::Count(Ventas(), "Arts"), 3);
    EXPECT_TRUE(Messages().contains("no le permite borrar")) << Messages().toStdString();
    Basico::Perfil_Actual.clear();
    // Now with no profile set, the same steps delete the article, and its row in OtrosPC goes with
    // it.
    Pick(3);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    Button("command2")->click();
    EXPECT_EQ(look::Count(Ventas(), "Arts"), 2);
    EXPECT_EQ(look::Count(Ventas(), "OtrosPC"), 0);
    EXPECT_EQ(Column(1), QStringList({"3", "1"})) << "gone from the list";
    // The deleted concept is still found at index 2: the box shows the cached names, not the
    // table, so a deletion does not shorten it by itself.
    EXPECT_EQ(Box("cmbConcepto")->findText("Pastillas de freno"), 2) << "the lists follow the caches";

    // Deleted meanwhile at another workstation: nothing happens, the list is searched again.
    Sql({"DELETE FROM Arts WHERE CInt = 1"});
    // The list still shows articles 3 and 1, so row 2 is the one that has just gone from the
    // table. The Yes is queued because the locator cannot know this before it tries.
    Pick(2);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    ui::Dialogs::ClearShown();
    Button("command2")->click();
    EXPECT_EQ(Column(1), QStringList({"3"}));
    EXPECT_EQ(look::Count(Ventas(), "Arts"), 1);
}

TEST_F(ArticleLocator, PickersHandTheArticleToTheWindowThatAskedAndClose) {
    Tienda();
    // Mission 1: the document editor's entry row gets the code, even with references shown.
    frmUniversal().Show();
    // Old text in the entry row, so that the check below proves it was replaced.
    frmUniversal().Ctl<QComboBox>("cmbConcepto")->setEditText("lo que había");
    L().Entrar("Concepto", 1);
    EXPECT_TRUE(Button("Command3")->isHidden());
    EXPECT_FALSE(Button("Command4")->isHidden());
    Check("Check1")->click();
    Pick(3);
    EXPECT_EQ(G()->TextMatrix(3, 2), "MAN-12");
    Button("Command4")->click();
    // The grid shows the reference MAN-12, yet the code P02 is handed over, because the entry row
    // looks articles up by code.
    EXPECT_EQ(frmUniversal().cmbCodigo()->currentText(), "P02");
    // The editor looks the chosen code up: the concept is the article's.
    EXPECT_EQ(frmUniversal().Ctl<QComboBox>("cmbConcepto")->currentText(), "Pastillas de freno");
    EXPECT_FALSE(frmUniversal().Mostrando);
    EXPECT_FALSE(L().IsLoaded());

    // The editor's shared concept: the notice, the list of that concept.
    L().Elige_Concepto("aceite");
    EXPECT_EQ(L().iMision, 1);
    EXPECT_FALSE(L().Ctl<QLabel>("Label2")->isHidden());
    EXPECT_EQ(L().Ctl<QLabel>("Label2")->text(),
              "Existe más de un artículo con dicho concepto. Seleccione el adecuado.");
    EXPECT_EQ(Column(1), QStringList({"3", "1"}));
    L().Close();

    // Missions 2 to 4: the concept into the target's box, found by names.
    struct Case { int mision; const char* window; const char* box; bool combo; };
    const Case cases[] = {{2, "frmHistVentas", "cmbConcepto", true},
                          {3, "frmMovArt", "cmbConcepto", true},
                          {4, "frmEstArts", "concepto", false}};
    for (const Case& c : cases) {
        // A bare widget with the right object names is enough, since the target is found by names.
        // It dies at the end of each turn and takes its box with it, so a later search cannot meet
        // an earlier target.
        QWidget target;
        target.setObjectName(c.window);
        QWidget* box = c.combo ? static_cast<QWidget*>(new QComboBox(&target)) : new QLineEdit(&target);
        // An ordinary combo box cannot show a text that is missing from its list; an editable one
        // can, and this one has no entries.
        if (auto* combo = qobject_cast<QComboBox*>(box)) combo->setEditable(true);
        box->setObjectName(c.box);
        L().Entrar("Concepto", c.mision);
        // The option for references was switched on in the first part and is remembered in the
        // locator's file, so it is cleared here.
        Check("Check1")->setChecked(false);
        Pick(2);
        ui::Dialogs::ClearShown();
        L().Acepta_Articulo();
        const QString got = c.combo ? static_cast<QComboBox*>(box)->currentText() : static_cast<QLineEdit*>(box)->text();
        EXPECT_EQ(got, "Filtro de aceite") << c.window;
        EXPECT_FALSE(L().IsLoaded()) << c.window;
    }
}

// Enter in a filter box searches, F6 accepts and Esc closes. In mission 0 accepting opens the card
// and leaves the locator loaded, which is why there is still a window for Esc to close.
TEST_F(ArticleLocator, KeysSearchAcceptAndClose) {
    Tienda();
    L().Entrar("Concepto", 0);
    QWidget* top = L().Widget();
    auto key = [&](QWidget* to, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
        QApplication::sendEvent(to, &release);
    };
    Box("cmbMarca")->setEditText("mann");
    // The key goes to the line edit inside the combo box, the widget that has the focus when a
    // user types there.
    key(Box("cmbMarca")->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Column(1), QStringList({"2"})) << "Enter searches";
    Pick(1);
    key(G(), Qt::Key_F6);
    ASSERT_TRUE(frmArts().IsLoaded()) << "F6 accepts: mission 0 opens the card";
    EXPECT_EQ(frmArts().Ctl<QLineEdit>("codigo")->text(), "P02");
    key(top, Qt::Key_Escape);
    EXPECT_FALSE(L().IsLoaded());
}

TEST_F(ArticleLocator, ExportsTheListWithoutTheHiddenColumns) {
    Tienda();
    L().Entrar("CBarras", 0);
    // A plain file stands where a folder is expected. Writing a workbook into it has to fail
    // whatever the rights of the user running the tests, and that leads to the text export.
    QFile blocker(PathOf("bloqueo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    sheet::SetFolder(PathOf("bloqueo"));   // no workbook can be written: comma-separated text
    // The export asks for a file name in a modal window, so the handler that fills it in and
    // confirms is queued before the button is clicked.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QLineEdit>("txtFile")->setText("articulos.csv");
        f.Ctl<QPushButton>("Command1")->click();
    });
    Button("Command8")->click();
    // The folder is a global setting, so it is put back before any assertion can end the test
    // early.
    sheet::SetFolder(QString());
    // The name was given without a folder, and the file then lands in the program's folder.
    QFile in(files::ProgramFolder() + "/articulos.csv");
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = in.readAll().split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(",Código,Concepto,Proveedor,Base,Existencias,") ||
                lines[0].contains("Concepto")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("A03") && lines[1].contains("1000.35")) << lines[1].toStdString();
    // Article 1 is the second in code order. If the hidden internal number were written, its line
    // would begin with "1,".
    EXPECT_FALSE(lines[2].startsWith("1,")) << "the internal number is not exported";
}

TEST_F(ArticleLocator, CardButtonOpensTheLocatorOnConcepts) {
    Tienda();
    // The order and mission are set to other values first, so the test shows that the card's
    // button sets both itself and does not rely on what the last opener left.
    L().Orden = "CBarras";
    L().iMision = 3;
    frmArts().Show();
    frmArts().Ctl<QPushButton>("Command4")->click();
    ASSERT_TRUE(L().IsLoaded());
    EXPECT_EQ(L().Orden, "Concepto");
    EXPECT_EQ(L().iMision, 0);
    EXPECT_EQ(Column(3)[0], "Aceite 5W30 d'origen");
}

// Follows one list through two printings: the columns ticked at the first are stored, used again
// at the second, and left as they were when the window is closed with Esc.
TEST_F(ArticleLocator, PrintButtonPrintsTheListedArticlesWithTheTickedColumns) {
    Tienda();
    ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 1 ", " 0 ", "2", "2", "2", "2", "E", "$"}));
    Basico::Tasas_Impuesto = {0, 21, 0};
    Sql({"UPDATE Arts SET PUCMon1 = 12.5, PUCMon2 = 7, Concepto = 'Filtro de aceite para motores diésel de "
         "turismos y furgonetas ligeras de reparto urbano' WHERE CInt = 1"});
    MDIPrinc().Muestra();
    auto* impresoras = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
    impresoras->addItem("Impresora de pruebas");
    // Selects the entry just added at the end, so the result does not depend on the printers
    // installed on the machine.
    impresoras->setCurrentIndex(impresoras->count() - 1);
    print::Recorder& rec = print::UseRecorder();
    L().Entrar("Concepto", 0);
    Box("cmbMarca")->setEditText("Bosch");
    L().Busca_Articulos();
    ASSERT_EQ(Column(1), QStringList({"3", "1"}));
    // An article deleted at another workstation after the search prints nothing.
    Sql({"DELETE FROM Arts WHERE CInt = 3"});
    const QString ini = PathOf("SelImpArts.Ini");
    ASSERT_FALSE(QFile::exists(ini));

    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& w = static_cast<FrmSelImpArts&>(f);
        EXPECT_EQ(f.Caption(), "Impresión Artículos");
        for (int i = 0; i < 11; ++i) EXPECT_TRUE(w.Ch(i)->isChecked()) << "first use: every box ticked " << i;
        // Keeps four of the eleven columns. The file below holds one line for each box in the same
        // order, so the 1s are at 0, 1, 6 and 7.
        for (int i = 0; i < 11; ++i) w.Ch(i)->setChecked(i == 0 || i == 1 || i == 6 || i == 7);
        f.Ctl<QPushButton>("Command6")->click();
    });
    Button("Command6")->click();
    QStringList lines;
    files::ReadLines(ini, lines);
    EXPECT_EQ(lines, QStringList({" 1 ", " 1 ", " 0 ", " 0 ", " 0 ", " 0 ", " 1 ", " 1 ", " 0 ", " 0 ", " 0 "}));
    QStringList texts;
    for (const QString& t : rec.Texts()) texts << t.trimmed();
    const QString titulo = "Garvendo - Localización de Artículos - " + QDate::currentDate().toString("dd/MM/yyyy") +
                           " - Pág. 1";
    EXPECT_TRUE(texts.join("|").contains(titulo)) << texts.join(" | ").toStdString();
    // 9.99 with 21 % is 12.0879 and prints as 12.09, to the nearest, while the locator's own
    // column cuts it to 12.08. The two must not be made to share one rounding by accident.
    for (const char* t : {"Marca:", "Bosch", "Código", "PVP+Imp.", "P.Coste", "F01", "12.09", "12.50"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // A03 was deleted and P02 is of another brand. "Concepto:" is missing because that filter was
    // empty, while the brand in use is named; the last two belong to columns that were not ticked.
    for (const char* t : {"A03", "P02", "Concepto:", "Exist.", "9.99"})
        EXPECT_FALSE(texts.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(rec.EndedDocuments(), 1);
    // The long concept wraps in its 3500 twips.
    int partes = 0;
    // Counts the pieces that hold the beginning of the concept or a word near its end. At least
    // two such pieces mean that the text was broken into lines.
    for (const QString& t : texts) partes += t.startsWith("Filtro de aceite") || t.contains("furgonetas") ? 1 : 0;
    EXPECT_GE(partes, 2);
    EXPECT_EQ(G()->Row(), 1) << "the locator's first row is chosen again";
    EXPECT_EQ(L().Widget()->focusWidget(), Box("cmbConcepto"));

    // With currency 2 active the money columns read its columns; Esc leaves the file alone.
    Basico::Moneda_Activa = "2";
    // Texts of the first printing must not be able to satisfy the checks on the second.
    rec.Clear();
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& w = static_cast<FrmSelImpArts&>(f);
        EXPECT_TRUE(w.Ch(7)->isChecked()) << "the ticks are remembered";
        f.Ctl<QPushButton>("Command6")->click();
    });
    Button("Command6")->click();
    texts.clear();
    for (const QString& t : rec.Texts()) texts << t.trimmed();
    EXPECT_TRUE(texts.contains("6.05")) << "PVPMon2 5 with its tax";
    EXPECT_TRUE(texts.contains("7.00")) << "PUCMon2, with the price decimals";
    ui::Dialogs::QueueModal([](ui::Form& f) {
        static_cast<FrmSelImpArts&>(f).Ch(0)->setChecked(false);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(f.Widget(), &press);
        QApplication::sendEvent(f.Widget(), &release);
        EXPECT_FALSE(f.IsLoaded()) << "Esc closes";
    });
    Button("Command6")->click();
    // The box was unticked before Esc, so a first line that is still 1 proves that closing this
    // way does not store the ticks.
    files::ReadLines(ini, lines);
    EXPECT_EQ(lines.value(0), " 1 ");
}

// The timing covers the whole click, from the column window to the last sheet. The articles go in
// within one transaction before the clock starts, so the database inserts are not measured.
TEST_F(ArticleLocator, TwentyThousandArticlesPrintAsAWideListQuickly) {
    {
        db::Database d = db::Database::Open(Ventas());
        ASSERT_TRUE(d.BeginTrans());
        for (int i = 1; i <= 20000; ++i)
            ASSERT_TRUE(d.Execute("INSERT INTO Arts (CInt, CBarras, Concepto, Marca, PVPMon1, PUCMon1, Existencias) "
                                  "VALUES (?, ?, ?, 'Bosch', ?, 2.5, 3)",
                                  {i, QString("C%1").arg(i), QString("Artículo número %1").arg(i), 1.5 + i % 100}));
        ASSERT_TRUE(d.CommitTrans());
    }
    ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 1 ", " 0 ", "2", "2", "2", "2", "E", "$"}));
    // All eleven columns ticked make the list wider than a sheet, so it is printed in bands and
    // one stretch of articles takes more than one page.
    ASSERT_TRUE(files::WriteLines(PathOf("SelImpArts.Ini"), QStringList(11, " 1 ")));
    L().Entrar("CBarras", 0);
    ASSERT_EQ(G()->Rows(), 20001);
    print::Recorder& rec = print::UseRecorder();
    ui::Dialogs::QueueModal([](ui::Form& f) { f.Ctl<QPushButton>("Command6")->click(); });
    QElapsedTimer t;
    t.start();
    Button("Command6")->click();
    const qint64 ms = t.elapsed();
    std::printf("[ figures ] wide list of 20000 articles, %d sheets: %lld ms\n", rec.Pages(), (long long)ms);
    EXPECT_EQ(rec.EndedDocuments(), 1);
    EXPECT_GT(rec.Pages(), 400) << "every article on its page, in bands";
    EXPECT_LT(ms, Budget(15000));
}

// Times the opening, a search by reference and a search by part of a concept over 50000 articles.
// The limits pass through Budget, and the figures are printed so that a slow drift can be seen
// before a limit is reached.
TEST_F(ArticleLocator, FiftyThousandArticlesListAndSearchWithinASecondOrSo) {
    {
        db::Database d = db::Database::Open(Ventas());
        ASSERT_TRUE(d.BeginTrans());
        for (int i = 1; i <= 50000; ++i)
            ASSERT_TRUE(d.Execute("INSERT INTO Arts (CInt, CBarras, Referencia, Concepto, Marca, Proveedor, PVPMon1, "
                                  "ImpVenta, Existencias) VALUES (?, ?, ?, ?, ?, ?, ?, '21', 3)",
                                  {i, QString("C%1").arg(i, 5, 10, QChar('0')), QString("R%1").arg(i),
                                   QString("Articulo %1").arg(i), QString("Marca %1").arg(i % 40),
                                   QString("Proveedor %1").arg(i % 300), 1.5 + i % 100}));
        ASSERT_TRUE(d.CommitTrans());
        d.Close();
    }
    // The indexes and the caches are made after the inserts and before the clock starts, as both
    // have to cover the new rows and neither is part of the time measured.
    Indices::Indices_Maestros();
    Basico::Carga_Articulos();
    // The second option is on, so the opening time includes working out the tax for each row.
    ASSERT_TRUE(files::WriteLines(PathOf("frmLocArts.ini"), {"0", "1"}));
    QElapsedTimer t;
    t.start();
    L().Entrar("Concepto", 0);
    const qint64 abrir = t.elapsed();
    EXPECT_EQ(G()->Rows(), 50001);
    EXPECT_LT(abrir, Budget(4000));   // generous: test programs run side by side
    t.restart();
    // This is a reference, not a code, so the search has to look in both columns; the grid shows
    // the code C04321 of the article it finds.
    Box("cmbCodigo")->setEditText("R4321");
    L().Busca_Articulos();
    const qint64 codigo = t.elapsed();
    EXPECT_EQ(Column(2), QStringList({"C04321"}));
    t.restart();
    ClearFilters();
    // The blank in "lo 4999" ties the digits to the start of the number, so 14999 is not found.
    // That leaves 4999 and the ten numbers from 49990 to 49999, eleven rows in text order.
    Box("cmbConcepto")->setEditText("lo 4999");
    L().Busca_Articulos();
    const qint64 concepto = t.elapsed();
    EXPECT_EQ(Column(2), QStringList({"C04999", "C49990", "C49991", "C49992", "C49993", "C49994", "C49995", "C49996",
                                      "C49997", "C49998", "C49999"}));
    EXPECT_LT(codigo, Budget(1500));
    EXPECT_LT(concepto, Budget(1500));
    std::printf("[ figures ] open 50000: %lld ms; code search: %lld ms; concept search: %lld ms\n", (long long)abrir,
                (long long)codigo, (long long)concepto);
}

}  // namespace
