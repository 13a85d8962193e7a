/*
 * Checks the shared helpers that lay out, fill and colour the program's controls, working on real
 * grids, combos, lists and edit boxes. Tests that need stored data first build a small Ventas.mdb
 * in the test folder, close it, and then call the helper, which opens the file by itself. The
 * article tests also go through global caches that outlive a single call, so the order of loading,
 * waiting and comparing matters there. Failure cases are checked by what stays unchanged: a
 * missing row, table or file must leave the control or cache as it was.
 */
#include <QComboBox>
#include <QTest>
#include <QLineEdit>
#include <QListWidget>

#include "common/Basico_Controles.h"
#include "platform/db/Database.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "support/TestEnv.h"

using namespace Basico;

namespace {

// A grid whose cells read "r<row>c<col>".
void Fill(ui::Grid& grid, int rows, int cols) {
    // The size is set before the texts so that each cell exists when it is written. Row 0, the
    // header, gets its text too, which lets a test see whether the header was moved.
    grid.SetRows(rows);
    grid.SetCols(cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) grid.SetTextMatrix(r, c, QString("r%1c%2").arg(r).arg(c));
}

// Column 1 of every row, to compare whole grids at a glance.
QStringList Column1(const ui::Grid& grid) {
    QStringList out;
    for (int r = 0; r < grid.Rows(); ++r) out << grid.TextMatrix(r, 1);
    return out;
}

// Texts in index order, so a comparison checks the sorting as well as the contents.
QStringList Items(const QComboBox& combo) {
    QStringList out;
    for (int i = 0; i < combo.count(); ++i) out << combo.itemText(i);
    return out;
}

}  // namespace

class ControlesTest : public TestEnv {
protected:
    // The first call in a test creates the file and later calls open the same one, so a test can
    // close it, run the code and come back to add rows. The flag starts false in every test
    // because googletest builds a new fixture object for each.
    db::Database Ventas() {
        db::Database base = files_created_ ? db::Database::Open(PathOf("Ventas.mdb"))
                                           : db::Database::Create(PathOf("Ventas.mdb"));
        files_created_ = true;
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile
        // in a function that returns one.
        EXPECT_TRUE(base.IsOpen());
        return base;
    }
    // A failed ASSERT here leaves only this helper. The test itself goes on, so one bad statement
    // may be followed by further failures that it caused.
    void Exec(db::Database& base, const QString& sql) {
        ASSERT_TRUE(base.Execute(sql)) << sql.toStdString() << ": " << db::Err::Description().toStdString();
    }
private:
    bool files_created_ = false;
};

TEST_F(ControlesTest, CentredPositionKeepsClearOfThePanelAndNeverGoesNegative) {
    struct Case { double sw, sh, panel, w, h; int left, top; };
    // The panel is taken from the height only. First case: left is (12000 - 6000) / 2 = 3000 and
    // top is (9000 - 615 - 4000) / 2 = 2192.5, cut to 2192. In the last case the height left over
    // is 4000 - 615 - 3500 = -115, so top is held at 0 while left is still centred at 500.
    const Case cases[] = {
        {12000, 9000, 615, 6000, 4000, 3000, 2192},   // floor of 2192.5
        {12000, 9000, 0, 6001, 4001, 2999, 2499},
        {5000, 4000, 615, 9000, 6000, 0, 0},           // larger than the client area
        {5000, 4000, 615, 4000, 3500, 500, 0},         // only the height overflows
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CentredPosition(c.sw, c.sh, c.panel, c.w, c.h), QPoint(c.left, c.top))
            << c.w << "x" << c.h << " in " << c.sw << "x" << c.sh;
    }
}

TEST_F(ControlesTest, DeletingARowMovesTheRowsBelowUp) {
    using Delete = void (*)(ui::Grid&, long);
    // The three functions must behave alike, so one body tests them all. The lambda only adapts
    // the one that is called with an int row; having no captures, it converts to the plain
    // function pointer type.
    const Delete deletes[] = {
        &Borra_Fila, &Borra_Fila_Grid, [](ui::Grid& g, long r) { Elimina_Fila_Grid(g, int(r)); }};
    for (Delete erase : deletes) {
        ui::Grid grid;
        Fill(grid, 5, 3);
        // Of rows 0 to 4, row 2 goes: r3 moves to row 2 and r4 to row 3. The last cell written is
        // therefore row 3, column 2, which is where the current cell is expected.
        erase(grid, 2);
        EXPECT_EQ(Column1(grid), QStringList({"r0c1", "r1c1", "r3c1", "r4c1"}));
        EXPECT_EQ(grid.TextMatrix(3, 2), "r4c2");
        EXPECT_EQ(grid.Row(), 3);
        EXPECT_EQ(grid.Col(), 2) << "the current cell ends on the last cell written";

        erase(grid, 3);  // the last row: only shortens
        EXPECT_EQ(Column1(grid), QStringList({"r0c1", "r1c1", "r3c1"}));

        erase(grid, 7);  // no such row: nothing changes
        erase(grid, -1);
        EXPECT_EQ(Column1(grid), QStringList({"r0c1", "r1c1", "r3c1"}));
    }
}

TEST_F(ControlesTest, DeletingNeverRemovesTheHeaderRow) {
    ui::Grid grid;
    Fill(grid, 2, 2);  // header and one row
    Borra_Fila(grid, 1);
    EXPECT_EQ(grid.Rows(), 1);
    // Only the fixed header row is left, and asking to delete it must leave the row count at 1.
    Borra_Fila(grid, 0);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.FixedRows(), 1);
}

TEST_F(ControlesTest, InsertingARowMovesTheRowsFromItDown) {
    using Insert = void (*)(ui::Grid&, long);
    // Both functions put the empty row at the index given, not after it: with 2, the old row 2
    // moves to 3 and the old row 3 to 4.
    for (Insert insert : {&Inserta_Fila, &Inserta_Fila_Debajo}) {
        ui::Grid grid;
        Fill(grid, 4, 3);
        insert(grid, 2);
        EXPECT_EQ(Column1(grid), QStringList({"r0c1", "r1c1", "", "r2c1", "r3c1"}));
        for (int c = 0; c < 3; ++c) EXPECT_EQ(grid.TextMatrix(2, c), "");
        EXPECT_EQ(grid.TextMatrix(4, 2), "r3c2");
        EXPECT_EQ(grid.Row(), 2);

        insert(grid, 5);  // the row count: appends an empty row
        EXPECT_EQ(Column1(grid), QStringList({"r0c1", "r1c1", "", "r2c1", "r3c1", ""}));
        EXPECT_EQ(grid.Row(), 5);

        insert(grid, 9);  // past the end: nothing changes
        EXPECT_EQ(grid.Rows(), 6);
    }
}

TEST_F(ControlesTest, NumberingRows) {
    ui::Grid grid;
    Fill(grid, 4, 2);
    // Puts the current column somewhere other than 0, so that the later check on Col shows that
    // numbering itself moves it to the first column.
    grid.SetCol(1);
    Numera_Filas(grid, 1);
    EXPECT_EQ(grid.TextMatrix(0, 0), "r0c0");
    EXPECT_EQ(grid.TextMatrix(1, 0), "1");
    EXPECT_EQ(grid.TextMatrix(3, 0), "3");
    EXPECT_EQ(grid.Col(), 0);

    // The second argument is the first row to number, and counting starts at 1 from there. With 1,
    // row 3 reads 3 and the header is untouched; with 0 the header is numbered too and row 3 reads
    // 4.
    Numera_Filas(grid, 0);
    EXPECT_EQ(grid.TextMatrix(0, 0), "1");
    EXPECT_EQ(grid.TextMatrix(3, 0), "4");
}

TEST_F(ControlesTest, AligningColumnsLeftAndTop) {
    ui::Grid grid;
    Fill(grid, 2, 4);
    // One column starts with another alignment, so the loop also proves that an existing setting
    // is replaced.
    grid.SetColAlignment(2, ui::flexAlignRightCenter);
    Alinea_Columnas(grid);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(grid.ColAlignment(c), ui::flexAlignLeftTop) << c;
}

TEST_F(ControlesTest, NameListsSkipNullsAndSurviveAMissingTable) {
    db::Database base = Ventas();
    Exec(base, "CREATE TABLE Combustible (nombre VARCHAR(30))");
    for (const char* v : {"'Gasolina'", "NULL", "'Diésel'", "'Eléctrico'"})
        Exec(base, QString("INSERT INTO Combustible (nombre) VALUES (%1)").arg(v));
    base.Close();

    QComboBox combo;
    // An old entry that must be gone afterwards: a successful load replaces the contents instead
    // of adding to them.
    combo.addItem("viejo");
    Rellena_Lista_Nombres("Ventas.mdb", "Combustible", &combo);
    // The rows went in as Gasolina, NULL, Diésel, Eléctrico. The result comes back sorted and
    // without an empty entry for the NULL.
    EXPECT_EQ(Items(combo), QStringList({QString::fromUtf8("Diésel"), QString::fromUtf8("Eléctrico"), "Gasolina"}));

    QListWidget list;
    // A leading backslash in the file name must still lead to the same database.
    Rellena_Lista_Nombres("\\Ventas.mdb", "Combustible", &list);
    EXPECT_EQ(list.count(), 3);

    // When the table or the file is missing the combo keeps its three names, so it must not be
    // emptied before the read has succeeded.
    Rellena_Lista_Nombres("Ventas.mdb", "NoExiste", &combo);
    EXPECT_EQ(combo.count(), 3);
    Rellena_Lista_Nombres("Otra.mdb", "Combustible", &combo);
    EXPECT_EQ(combo.count(), 3);
}

TEST_F(ControlesTest, SelectingAnItemNeedsTheExactText) {
    QComboBox combo;
    // Furgoneta appears twice, at 1 and 3, to show which match wins; Turismo and turismo differ
    // only in case, so a comparison that ignored case would stop at 0 instead of 2.
    combo.addItems({"Turismo", "Furgoneta", "turismo", "Furgoneta"});
    combo.setCurrentIndex(0);
    Selecciona_Elemento(&combo, "Furgoneta");
    EXPECT_EQ(combo.currentIndex(), 1) << "the first match";
    Selecciona_Elemento(&combo, "FURGONETA");
    EXPECT_EQ(combo.currentIndex(), 1) << "a different case selects nothing new";
    Selecciona_Elemento(&combo, "turismo");
    EXPECT_EQ(combo.currentIndex(), 2);

    QListWidget list;
    list.addItems({"a", "b"});
    Selecciona_Elemento(&list, "b");
    EXPECT_EQ(list.currentRow(), 1);
}

TEST_F(ControlesTest, FocusColours) {
    QLineEdit edit("Texto escrito");
    // With the cursor in the middle and nothing selected, the full selection checked below can
    // only come from the call.
    edit.setCursorPosition(3);
    Resalta_Control(&edit);
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x80));
    EXPECT_EQ(edit.selectedText(), "Texto escrito");
    Quita_Resalte(&edit);
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(Qt::white));

    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText("abc");
    Resalta_Control(&combo);
    EXPECT_EQ(combo.palette().color(QPalette::Base), ui::VbColor(kColorResalte));
    EXPECT_EQ(combo.lineEdit()->selectedText(), "abc");

    Resalta_Control(nullptr);  // no control: nothing happens
}

// Only the box with the focus is yellow: a box the window's code lights
// while the focus is elsewhere goes white when the focus moves on, lighting
// one puts the one lit before back to white, and a list is never lit whole
// (its current row shows where the focus is).
TEST_F(ControlesTest, OnlyTheFocusedBoxIsYellow) {
    QWidget ventana;
    auto* a = new QLineEdit(&ventana);
    auto* b = new QLineEdit(&ventana);
    auto* c = new QLineEdit(&ventana);
    auto* lista = new QListWidget(&ventana);
    lista->addItems({"Pendiente", "Terminada"});
    QObject* filtro = Filtro_Resalte(&ventana);
    // The box b gets no filter on purpose: it can turn yellow only through a direct call, and
    // turning it white again depends on what the helper remembers about the last box lit.
    for (QWidget* w : std::initializer_list<QWidget*>{a, c, lista}) w->installEventFilter(filtro);
    ventana.show();
    ventana.activateWindow();
    // Qt gives the focus to a widget only while its window is active, so without this wait the
    // setFocus calls below might have no effect yet.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    const auto amarillo = [](const QWidget* w) { return w->palette().color(QPalette::Base) == ui::VbColor(kColorResalte); };

    a->setFocus();
    EXPECT_TRUE(amarillo(a));
    Resalta_Control(b);   // lit by the code, the focus stays on a
    EXPECT_TRUE(amarillo(b));
    EXPECT_FALSE(amarillo(a)) << "two yellow boxes";
    c->setFocus();
    EXPECT_FALSE(amarillo(b)) << "the box lit by the code stays yellow as the focus moves on";
    EXPECT_TRUE(amarillo(c));
    lista->setFocus();
    EXPECT_FALSE(amarillo(c));
    EXPECT_FALSE(amarillo(lista)) << "a focused list turns into one yellow square";
    // The focus coming to the box the code lit keeps it lit.
    Resalta_Control(b);
    // The focus leaves the list, whose filter sees it go. That must not clear b, which has no
    // filter of its own to light it again.
    b->setFocus();
    EXPECT_TRUE(amarillo(b));
}

TEST_F(ControlesTest, ArticleCachesAreSortedIndependently) {
    db::Database base = Ventas();
    Exec(base, "CREATE TABLE Arts (CInt LONG, CBarras VARCHAR(50), Concepto VARCHAR(100), "
               "PVPMon1 SINGLE, PVPMon2 SINGLE)");
    Exec(base, "INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (1, 'B2', 'Zapata freno')");
    Exec(base, "INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (2, 'A1', NULL)");
    Exec(base, "INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (3, '123456789012345678901234567890', 'Aceite')");
    base.Close();

    Carga_Articulos();
    ASSERT_EQ(Num_Articulos, 3);
    // Position 0 is an unused empty entry, so three articles make four elements. The second empty
    // text is the NULL Concepto, stored as an empty string and sorted first.
    EXPECT_EQ(Conceptos_Articulos, QList<QString>({"", "", "Aceite", "Zapata freno"}));
    ASSERT_EQ(Codigos_Barras.size(), 4);
    // Codes cut to 25 characters, kept without the blanks that filled them.
    EXPECT_EQ(Codigos_Barras[1], "1234567890123456789012345");
    // Each list has its own order, so an index does not join them: A1 is the article with no
    // Concepto, while Conceptos_Articulos[2] is Aceite, which belongs to another article.
    EXPECT_EQ(Codigos_Barras[2], "A1");
    EXPECT_EQ(Codigos_Barras[3], "B2");
    EXPECT_EQ(Codigo_Cache("X9   "), "X9");
    EXPECT_EQ(Codigo_Cache(" X9"), " X9");
    EXPECT_EQ(Codigo_Cache(QString()), "");
    // The cut to 25 comes first and the blanks are removed after it. Here the cut leaves 24 digits
    // and a blank, and the blank then goes; in the other order it would stay at the end.
    EXPECT_EQ(Codigo_Cache("123456789012345678901234 6789"), "123456789012345678901234");

    // Without Ventas.mdb the caches keep what they held.
    QFile::remove(PathOf("Ventas.mdb"));
    Carga_Articulos();
    EXPECT_EQ(Num_Articulos, 3);
    EXPECT_EQ(Conceptos_Articulos.size(), 4);
}

TEST_F(ControlesTest, ArticleCachesReadApartChangeOnlyWhenTaken) {
    db::Database base = Ventas();
    Exec(base, "CREATE TABLE Arts (CInt LONG, CBarras VARCHAR(50), Concepto VARCHAR(100))");
    Exec(base, "INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (1, 'B2', 'Zapata')");
    Exec(base, "INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (2, 'A1', 'Aceite')");
    base.Close();
    // The caches are global and may still hold another test's articles, so they are put back to
    // their empty form: the unused entry alone and a count of 0.
    Conceptos_Articulos = {QString()};
    Codigos_Barras = {QString()};
    Num_Articulos = 0;

    Carga_Articulos_Aparte();
    EXPECT_EQ(Num_Articulos, 0) << "nothing changes before it is taken";
    Espera_Articulos();
    EXPECT_EQ(Num_Articulos, 2);
    EXPECT_EQ(Conceptos_Articulos, QList<QString>({"", "Aceite", "Zapata"}));
    EXPECT_EQ(Codigos_Barras, QList<QString>({"", "A1", "B2"}));
    Espera_Articulos();   // nothing pending: nothing changes
    EXPECT_EQ(Num_Articulos, 2);

    // A reload begun while another is pending takes its place, whichever way
    // it reads: the older one is never taken afterwards.
    Carga_Articulos_Aparte();
    base = Ventas();
    Exec(base, "INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (3, 'C3', 'Bujía')");
    base.Close();
    // This direct load sees all three articles. The pending read may have seen only two, so taking
    // it in the wait below could bring the count back down to 2.
    Carga_Articulos();
    EXPECT_EQ(Num_Articulos, 3);
    Espera_Articulos();
    EXPECT_EQ(Num_Articulos, 3);
    EXPECT_EQ(Conceptos_Articulos.value(2), "Bujía");

    // Without Ventas.mdb a reload read apart keeps what the caches held.
    QFile::remove(PathOf("Ventas.mdb"));
    Carga_Articulos_Aparte();
    Espera_Articulos();
    EXPECT_EQ(Num_Articulos, 3);
    EXPECT_EQ(Codigos_Barras.size(), 4);
}

TEST_F(ControlesTest, PostalCodeFillsOnlyEmptyBoxes) {
    db::Database base = Ventas();
    Exec(base, QString::fromUtf8("CREATE TABLE Clientes (Nombre VARCHAR(100), CPostal VARCHAR(10), "
                                 "Población VARCHAR(50), Provincia VARCHAR(50))"));
    Exec(base, QString::fromUtf8("INSERT INTO Clientes (Nombre, CPostal, Población, Provincia) "
                                 "VALUES ('Ana', '28001', 'Madrid', 'Madrid')"));
    // A second client with the same code but another town: the lookup is expected to settle on
    // Madrid, the row inserted first.
    Exec(base, QString::fromUtf8("INSERT INTO Clientes (Nombre, CPostal, Población, Provincia) "
                                 "VALUES ('Luis', '28001', 'Otra', 'Otra')"));
    Exec(base, QString::fromUtf8("INSERT INTO Clientes (Nombre, CPostal, Población, Provincia) "
                                 "VALUES ('Eva', '08''01', NULL, 'Barcelona')"));
    base.Close();

    QLineEdit town, province;
    Busca_Codigo_Postal("28001", &town, &province);
    EXPECT_EQ(town.text(), "Madrid");
    EXPECT_EQ(province.text(), "Madrid");

    // The two boxes are decided separately: the town already has text and stays, while the empty
    // province is still filled.
    town.setText("Alcobendas");
    province.clear();
    Busca_Codigo_Postal("28001", &town, &province);
    EXPECT_EQ(town.text(), "Alcobendas") << "a box with text is never overwritten";
    EXPECT_EQ(province.text(), "Madrid");

    town.clear();
    province.clear();
    // The quote in the code must reach the query as plain text. The matching row has a NULL town,
    // which leaves that box empty but does not stop the province from being filled.
    Busca_Codigo_Postal("08'01", &town, &province);
    EXPECT_EQ(town.text(), "");
    EXPECT_EQ(province.text(), "Barcelona");

    town.clear();
    province.clear();
    Busca_Codigo_Postal("99999", &town, &province);
    // Pasted unescaped between quotes, this text would make the condition true for every row and
    // fill the boxes; taken as a code it matches nothing.
    Busca_Codigo_Postal("' OR ''='", &town, &province);
    EXPECT_EQ(town.text(), "");
    EXPECT_EQ(province.text(), "");
}
