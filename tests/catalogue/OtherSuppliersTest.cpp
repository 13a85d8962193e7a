// "Otros precios y proveedores": the entry with its two prices, the list of
// the article's other suppliers, accepting and cancelling, and the list
// stored with the article.
#include "catalogue/frmArts.h"
#include "catalogue/frmOtrosProv.h"
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "data/ValoresDefecto.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"
#include "shell/MDIPrinc.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <functional>

namespace {

// Works the suppliers window over an article card and follows the list through three places: the
// grid, the card's Otros_Proveedores and the OtrosPC table. Entrar does not return until the
// window is left, so what a test does inside it is queued first as a callback that runs while it
// is open. Guarda_Proveedores hands the grid to the card, and only Acepta_Articulo then writes it
// to the file. The expected prices come from a 21 percent tax with no surcharge.
class OtherSuppliers : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        ui::Dialogs::Reset();
        Basico::Moneda_Activa = "1";
        Basico::Cambio_Monedas = 0;
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"),
                                      {"Euros", "Dolares", " 1 ", " 0 ", "2", "3", "2", "2", "E", "$"}));
        ASSERT_TRUE(files::WriteLines(PathOf("Conf_Gral.ini"), {"1,1,Manual", "1,3,0"}));
        // Article 5 has prices that agree at 21 percent: 40 gives 48.40 and 38 gives 45.98, while
        // 39.5 gives 47.795, kept as 47.8. The row under ID 9 belongs to another article and shows
        // whether a save touches more than its own rows.
        Sql({"DELETE FROM Tasas_Imp", "INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (21, 0, 1, 1)",
             "INSERT INTO Proveedores (Proveedor) VALUES ('Recambios Sur')",
             "INSERT INTO Proveedores (Proveedor) VALUES ('Frenos Norte')",
             "INSERT INTO Arts (CInt, CBarras, Concepto, PUCMon1, PUCMon1Iva, Iva) VALUES (5, 'P5', 'Pastillas', 40, "
             "48.4, '21')",
             "INSERT INTO OtrosPC (ID, Proveedor, Base, BaseImp) VALUES (5, 'Recambios Sur', 38, 45.98)",
             "INSERT INTO OtrosPC (ID, Proveedor, Base, BaseImp) VALUES (5, 'Frenos Norte', 39.5, 47.8)",
             "INSERT INTO OtrosPC (ID, Proveedor, Base, BaseImp) VALUES (9, 'Otro articulo', 1, 1.21)"});
        // The default surcharge is shared by the whole program, so it is kept here and put back in
        // TearDown. At zero, only the article's own 21 percent counts in the expected prices.
        recargo_ = Basico::Tasas_Impuesto.value(2);
        Basico::Tasas_Impuesto[2] = 0;
    }
    void TearDown() override {
        // The suppliers window is closed before the card it works on.
        if (frmOtrosProv().IsLoaded()) frmOtrosProv().Close();
        if (frmArts().IsLoaded()) frmArts().Close();
        Basico::Tasas_Impuesto[2] = recargo_;
        TestEnv::TearDown();
    }
    QString Ventas() const { return Basico::Ruta_Fichero("Ventas.mdb"); }
    void Sql(const QStringList& statements) { look::Build(Ventas(), statements); }
    template <class T = QLineEdit>
    static T* W(const char* name) { return frmOtrosProv().Ctl<T>(QString::fromLatin1(name)); }
    static ui::Grid* G() { return W<ui::Grid>("Grid"); }
    // Gives each row as supplier, price without taxes and price with taxes, from columns 1 to 3.
    // The texts are as shown, so a loaded 38 reads "38.00" while a typed 37 stays "37".
    static QStringList Rows() {
        QStringList all;
        for (int r = 0; r < G()->Rows(); ++r)
            all << G()->TextMatrix(r, 1) + "|" + G()->TextMatrix(r, 2) + "|" + G()->TextMatrix(r, 3);
        return all;
    }
    // Sets only the price without taxes; the window works out the other one. The entry becomes a
    // new row, unless Click_Fila has loaded a row for editing, which it then replaces.
    static void Entry(const QString& supplier, const QString& base) {
        W<QComboBox>("cmbProveedor")->setEditText(supplier);
        W("txtBase")->setText(base);
        frmOtrosProv().Introduce_Entrada();
    }
    // Opens the window over the card, lets `act` work on it, then accepts or leaves it.
    void Visit(const std::function<void()>& act, bool accept) {
        // Has to be queued before Entrar, which runs it. Holding act by reference is fine because
        // the callback has finished by the time Visit returns.
        ui::Dialogs::QueueModal([&](ui::Form&) {
            act();
            if (accept) frmOtrosProv().Guarda_Proveedores();
        });
        frmOtrosProv().Entrar();
        // The window must be unloaded on both paths, whether the list was accepted or left.
        EXPECT_FALSE(frmOtrosProv().IsLoaded());
    }
    // The bar after the number is part of the comparison, so 5 does not match 50. The ID is then
    // cut off, and the numbers appear as the database prints them: 41 reads "41.0".
    QStringList Stored(long id) {
        QStringList all;
        for (const QString& row : look::Texts(Ventas(), "SELECT ID || '|' || Proveedor || '|' || Base || '|' || BaseImp "
                                                         "FROM OtrosPC ORDER BY rowid"))
            if (row.startsWith(QString::number(id) + "|")) all << row.mid(row.indexOf('|') + 1);
        return all;
    }
    double recargo_ = 0;
};

TEST_F(OtherSuppliers, TheLinkOpensTheArticlesListWithTheEntryAtItsPurchasePrice) {
    frmArts().Abre_Articulo(5);
    ui::Dialogs::QueueModal([&](ui::Form&) {
        EXPECT_EQ(frmOtrosProv().Caption(), "Otros precios y proveedores");
        EXPECT_EQ(W<QLabel>("lblConcepto")->text(), "Pastillas");
        EXPECT_EQ(Rows(), QStringList({"Recambios Sur|38.00|45.98", "Frenos Norte|39.50|47.80"}));
        EXPECT_EQ(W("txtBaseImp")->text(), "48.40");
        // Worked back from the price with taxes: 48.40 / 1.21 = 40.00.
        EXPECT_EQ(W("txtBase")->text(), "40.00") << "the base follows the price with taxes";
        EXPECT_EQ(W<QComboBox>("cmbProveedor")->count(), 2);
        EXPECT_EQ(W<QComboBox>("cmbProveedor")->lineEdit()->maxLength(), 50);
        // Each price keeps its partner at the article's rate plus the default surcharge.
        W("txtBase")->setText("100");
        EXPECT_EQ(W("txtBaseImp")->text(), "121.00");
        // The pair also works in this direction, and with a decimal comma: 60.5 / 1.21 = 50.00.
        W("txtBaseImp")->setText("60,5");
        EXPECT_EQ(W("txtBase")->text(), "50.00");
    });
    QLabel* link = frmArts().Ctl<QLabel>("Label3");
    ASSERT_TRUE(link->isEnabled());
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Puts the focus on another box first, so that finding it in pucimp afterwards proves that the
    // click moved it.
    frmArts().Ctl<QWidget>("concepto")->setFocus();
    QApplication::sendEvent(link, &click);
    // The checks on the window sit inside the queued callback. If the click opened nothing they
    // would not run, and the test would pass without them.
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed()) << "the window was opened";
    // Asks the window for its focus widget, which it remembers even when it is not the active
    // window.
    EXPECT_EQ(frmArts().Widget()->window()->focusWidget(), frmArts().Ctl<QWidget>("pucimp"))
        << "the focus moved to the purchase price with taxes first";
}

TEST_F(OtherSuppliers, AnEntryNeedsASupplierAndAPriceAboveZero) {
    frmArts().Abre_Articulo(5);
    Visit([&] {
        struct Case { const char* supplier; const char* base; const char* message; };
        // Each case breaks one rule only: the blank supplier comes with a good price, and the bad
        // prices come with a supplier.
        const Case cases[] = {{"", "10", "El proveedor no puede dejarse en blanco"},
                              {"Taller X", "0", "El precio ha de ser mayor de cero."},
                              {"Taller X", "-3", "El precio ha de ser mayor de cero."},
                              {"Taller X", "abc", "El precio: \"abc\" no es una cifra válida. Escriba solo la cifra, "
                                                  "con coma o punto para los decimales (por ejemplo 40,50)."},
                              {"Taller X", "1e308", "El precio: \"1e308\" es demasiado grande para guardarse."}};
        for (const Case& c : cases) {
            ui::Dialogs::ClearShown();
            Entry(QString::fromUtf8(c.supplier), QString::fromUtf8(c.base));
            EXPECT_EQ(ui::Dialogs::LastPrompt(), QString::fromUtf8(c.message)) << c.supplier << " " << c.base;
            // A refused entry adds no row to the two that were loaded.
            EXPECT_EQ(G()->Rows(), 2);
        }
        // The same supplier twice is two rows.
        Entry("Recambios Sur", "37");
        // The price with taxes is 37 x 1.21 = 44.77.
        EXPECT_EQ(Rows().last(), "Recambios Sur|37|44.77");
        EXPECT_TRUE(W<QComboBox>("cmbProveedor")->currentText().isEmpty());
        EXPECT_EQ(W("txtBaseImp")->text(), "48.40") << "the entry starts again from the article's price";
    }, true);
    // Two loaded rows plus the new one. It is an assertion because the next lines read index 2.
    ASSERT_EQ(frmArts().Otros_Proveedores().size(), 3);
    EXPECT_EQ(frmArts().Otros_Proveedores()[2].Proveedor, "Recambios Sur");
    EXPECT_DOUBLE_EQ(frmArts().Otros_Proveedores()[2].BaseImp, 44.77);
}

TEST_F(OtherSuppliers, ClickingARowDeletesItOrLoadsItForReplacement) {
    frmArts().Abre_Articulo(5);
    Visit([&] {
        Entry("Tercero", "20");
        ASSERT_EQ(G()->Rows(), 3);
        // No: the row goes into the entry and the next entry replaces it.
        ui::Dialogs::QueueAnswer(ui::vbNo);
        // Rows count from 0, so this is Frenos Norte. Its number stays in iFila_Editada until the
        // entry is made, and -1 means that no row is being edited.
        frmOtrosProv().Click_Fila(1);
        EXPECT_EQ(W<QComboBox>("cmbProveedor")->currentText(), "Frenos Norte");
        EXPECT_EQ(frmOtrosProv().iFila_Editada, 1);
        W("txtBase")->setText("41");
        frmOtrosProv().Introduce_Entrada();
        // The edited row keeps its place between the other two. Only the price was typed again: 41
        // x 1.21 = 49.61, with the supplier as loaded.
        EXPECT_EQ(Rows(), QStringList({"Recambios Sur|38.00|45.98", "Frenos Norte|41|49.61", "Tercero|20|24.20"}));
        EXPECT_EQ(frmOtrosProv().iFila_Editada, -1);
        // Yes on the first of three: the others keep their order.
        ui::Dialogs::QueueAnswer(ui::vbYes);
        frmOtrosProv().Click_Fila(0);
        EXPECT_EQ(Rows(), QStringList({"Frenos Norte|41|49.61", "Tercero|20|24.20"}));
        ui::Dialogs::QueueAnswer(ui::vbYes);
        // With the first row gone the others have moved up, so row 1 is now Tercero.
        frmOtrosProv().Click_Fila(1);
        EXPECT_EQ(Rows(), QStringList({"Frenos Norte|41|49.61"}));
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "¿Desea eliminar la línea seleccionada?");
    }, true);
    ASSERT_EQ(frmArts().Otros_Proveedores().size(), 1);

    // Stored with the article; another article's rows are untouched.
    frmArts().Acepta_Articulo();
    EXPECT_EQ(Stored(5), QStringList({"Frenos Norte|41.0|49.61"}));
    EXPECT_EQ(Stored(9), QStringList({"Otro articulo|1.0|1.21"}));
}

TEST_F(OtherSuppliers, CancellingKeepsTheListAndAnEmptyListRemovesTheRows) {
    frmArts().Abre_Articulo(5);
    Visit([&] {
        ui::Dialogs::QueueAnswer(ui::vbYes);
        // One row deleted and one added leave the grid at two again. The size alone would not show
        // a leaked change, so the first supplier's name is checked as well.
        frmOtrosProv().Click_Fila(0);
        Entry("Nuevo", "5");
    }, false);
    EXPECT_EQ(frmArts().Otros_Proveedores().size(), 2) << "Salir leaves the card's list as it was";
    EXPECT_EQ(frmArts().Otros_Proveedores()[0].Proveedor, "Recambios Sur");

    Visit([&] {
        EXPECT_EQ(G()->Rows(), 2) << "each visit starts from the card's list";
        for (int i = 0; i < 2; ++i) {
            ui::Dialogs::QueueAnswer(ui::vbYes);
            // Row 0 both times, because the second supplier moves up once the first is deleted.
            frmOtrosProv().Click_Fila(0);
        }
    }, true);
    EXPECT_TRUE(frmArts().Otros_Proveedores().isEmpty());
    // Nothing reaches the file until the article is stored.
    EXPECT_EQ(Stored(5).size(), 2);
    frmArts().Acepta_Articulo();
    // Storing the article with an empty list deletes its old rows instead of leaving them as they
    // were.
    EXPECT_TRUE(Stored(5).isEmpty());
    EXPECT_EQ(Stored(9).size(), 1);
}

TEST_F(OtherSuppliers, ANewArticleIsStoredWithItsOtherSuppliers) {
    // Shown without Abre_Articulo, the card holds a new article, which has no number until it is
    // stored.
    frmArts().Show();
    frmArts().Ctl<QLineEdit>("codigo")->setText("N1");
    frmArts().Ctl<QLineEdit>("concepto")->setText("Disco");
    frmArts().Ctl<QLineEdit>("puc")->setText("10");
    Visit([&] { Entry("Frenos Norte", "9,5"); }, true);
    frmArts().Acepta_Articulo();
    // The new article gets 6, the number after the highest one in Arts; the ID 9 found in OtrosPC
    // does not count.
    EXPECT_TRUE(look::Texts(Ventas(), "SELECT CBarras || '|' || CInt FROM Arts").contains("N1|6"));
    // The supplier was entered before the article had a number, yet its row is stored under 6. The
    // price with taxes is 9.5 x 1.21 = 11.495, rounded to 11.50.
    EXPECT_EQ(Stored(6), QStringList({"Frenos Norte|9.5|11.5"}));
}

}  // namespace
