// Articles created or updated from a workbook: the window's main path,
// defaults, numbering, damaged and hostile workbooks, rows that cannot be
// saved, a locked database, and the speed of a big sheet.
#include "catalogue/frmImpVen.h"
#include "common/Basico.h"
#include "common/frmRuta.h"
#include "data/Instalacion.h"
#include "data/ValoresDefecto.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/sheet/Lectura.h"
#include "platform/sheet/Sheet.h"
#include "platform/ui/Dialogs.h"
#include "settings/MonedaActiva.h"
#include "shell/MDIPrinc.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <cstring>
#include <zip.h>

namespace {

// Imports workbooks into the Arts table and compares the stored rows and the messages shown with
// what the sheet should give. Ordinary sheets are written with sheet::Workbook, while damaged or
// unusual ones are put together from XML parts by Zip. A test seeds rows with Sql, shows the
// window, clears the recorded dialogs, runs the import by key or through Importa_Articulos, and
// then reads back with V and Messages. Active currency, exchange factor and tax rates are globals
// in Basico, so the fixture sets them before each test.
class ArticleImport : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        ui::Dialogs::Reset();
        Basico::Moneda_Activa = "1";
        Basico::Cambio_Monedas = 0;
        // The 21 is the rate behind the tax-included costs below: 10 becomes 12.1, and 12.5
        // becomes 15.125, stored as 15.13.
        Basico::Tasas_Impuesto = {0, 21, 0};
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"),
                                      {"Euros", "Dolares", " 1 ", " 0 ", "2", "2", "2", "2", "E", "$"}));
    }
    void TearDown() override {
        if (frmImpVen().IsLoaded()) frmImpVen().Close();
        // These globals and the database timeout outlive a test. One test switches to currency 2
        // and another cuts the timeout to 100, so both are put back here.
        Basico::Moneda_Activa = "1";
        Basico::Cambio_Monedas = 0;
        db::Database::SetBusyTimeout(5000);
        TestEnv::TearDown();
    }
    QString Ventas() const { return Basico::Ruta_Fichero("Ventas.mdb"); }
    void Sql(const QStringList& statements) { look::Build(Ventas(), statements); }
    // Through the data layer: its text columns compare as the program compares them.
    QVariant V(const QString& sql) {
        // Opened and closed per query, so that no connection of the test's own is left on the file
        // when an import starts.
        db::Database d = db::Database::Open(Ventas());
        const QVariant v = d.Scalar(sql);
        d.Close();
        return v;
    }
    // Indexes count from 0 here but the import's messages count rows from 1, so rows[1] is "Fila
    // 2". The check is an EXPECT because a gtest ASSERT cannot be used in a function that returns
    // a value.
    QString Workbook(const QString& name, const QList<QStringList>& rows) {
        sheet::Workbook wb;
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) wb.SetTyped(r, c, rows[r][c]);
        const QString path = PathOf(name);
        EXPECT_TRUE(wb.Save(path));
        return path;
    }
    // A workbook of hand-made parts, as a hostile or damaged one may come.
    QString Zip(const QString& name, const QList<QPair<QString, QByteArray>>& parts) {
        const QString path = PathOf(name);
        int err = 0;
        // ZIP_TRUNCATE drops what a file of that name held, so the archive has just the parts
        // given.
        zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_NE(z, nullptr);
        for (const auto& p : parts) {
            // The last argument of zip_source_buffer hands the copy to libzip, which releases it
            // with free. It therefore has to come from malloc, and it must not be freed here.
            char* copy = static_cast<char*>(malloc(size_t(p.second.size())));
            memcpy(copy, p.second.constData(), size_t(p.second.size()));
            zip_source_t* src = zip_source_buffer(z, copy, zip_uint64_t(p.second.size()), 1);
            zip_file_add(z, p.first.toUtf8().constData(), src, ZIP_FL_OVERWRITE);
        }
        // libzip reads the buffers and writes the archive at this point, not when the parts are
        // added.
        EXPECT_EQ(zip_close(z), 0);
        return path;
    }
    // Joins the message boxes recorded since the last ClearShown and leaves out other dialogs.
    // Comparing the result with a single text thus also proves that no second message appeared.
    QString Messages() {
        QStringList all;
        for (const auto& m : ui::Dialogs::Shown())
            if (m.kind == "msgbox") all << m.prompt;
        return all.join(" | ");
    }
    QLineEdit* Box(const char* name) { return frmImpVen().Ctl<QLineEdit>(QString::fromLatin1(name)); }
    static void Key(QWidget* w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
    // Sends the text one key press per character, so that any key handling of the box takes part;
    // setText would go round it. The key code is 0 because the character travels in the event's
    // text.
    static void Type(QWidget* box, const QString& text) {
        box->setFocus();
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
    }
};

TEST_F(ArticleImport, TheWindowImportsTheSheetWithItsDefaults) {
    // B2 is on file as number 7, with a brand and a stock that the import will replace. The other
    // inserts give the family, brand and supplier lists something to offer.
    Sql({"INSERT INTO Arts (CInt, CBarras, Concepto, Marca, Existencias, PVPMon1, PVPMon2) "
         "VALUES (7, 'B2', 'Viejo', 'Bosch', 9, 3, 3)",
         "INSERT INTO Familia (Nombre) VALUES ('Filtros')", "INSERT INTO Marca (Nombre) VALUES ('Mann')",
         "INSERT INTO Proveedores (Proveedor) VALUES ('Recambios Sur')"});
    // There is no heading row, so the first line is already an article. A1 comes twice, and the
    // empty code in the fourth row ends the reading, which keeps Z9 out.
    const QString path = Workbook("arts.xlsx", {{"A1", "Filtro de aceite", "8"},
                                                {"B2", "Bujía", "12,5"},
                                                {"A1", "Filtro de aceite largo", "10"},
                                                {"", "no code: the walk ends here", "1"},
                                                {"Z9", "never read", "1"}});
    frmImpVen().Show();
    EXPECT_EQ(frmImpVen().Caption(), "Importación de Artículos desde fichero");
    auto* familia = frmImpVen().Ctl<QComboBox>("cmbFamilia");
    // The list is filled from the table, yet nothing is chosen until the user does so.
    EXPECT_EQ(familia->findText("Filtros"), 0);
    EXPECT_EQ(familia->currentText(), "");
    EXPECT_TRUE(frmImpVen().Ctl<QLabel>("Label8")->isHidden());
    familia->setEditText("Filtros");
    frmImpVen().Ctl<QComboBox>("cmbProveedor")->setEditText("Recambios Sur");
    // The default margin, in per cent: a cost of 12.5 gives a sale price of 12.5 * 1.25 = 15.625.
    Type(Box("Text2"), "25");
    Type(Box("txtExistencias"), "5");
    Type(Box("txtMinimas"), "1,5");
    Box("Text1")->setText(path);
    // Forgets what was shown so far, so that the next check sees the import's own messages alone.
    ui::Dialogs::ClearShown();
    Key(Box("Text1"), Qt::Key_F6);

    EXPECT_EQ(Messages(), "La importación fue realizada con éxito");
    EXPECT_FALSE(frmImpVen().IsLoaded()) << "the window closes after the import";
    // B2 and A1: the repeated code adds no row and Z9 was not reached.
    EXPECT_EQ(V("SELECT COUNT(*) FROM Arts").toInt(), 2);
    EXPECT_EQ(V("SELECT CInt FROM Arts WHERE CBarras = 'A1'").toInt(), 8) << "new articles follow the largest number";
    EXPECT_EQ(V("SELECT Concepto FROM Arts WHERE CBarras = 'A1'").toString(), "Filtro de aceite largo")
        << "a code twice: the second row updates the first";
    // The price follows the second A1 row: 10 * 1.25 = 12.5. The first row's cost of 8 would have
    // given 10.
    EXPECT_DOUBLE_EQ(V("SELECT PVPMon1 FROM Arts WHERE CBarras = 'A1'").toDouble(), 12.5);
    // The existing article keeps its number, takes the sheet's data and the defaults.
    EXPECT_EQ(V("SELECT CInt FROM Arts WHERE CBarras = 'B2'").toInt(), 7);
    EXPECT_EQ(V("SELECT Concepto FROM Arts WHERE CBarras = 'B2'").toString(), "Bujía");
    EXPECT_DOUBLE_EQ(V("SELECT PUCMon1 FROM Arts WHERE CBarras = 'B2'").toDouble(), 12.5) << "decimal comma";
    // 12.5 * 1.21 = 15.125, rounded to the currency's two decimals.
    EXPECT_DOUBLE_EQ(V("SELECT PUCMon1Iva FROM Arts WHERE CBarras = 'B2'").toDouble(), 15.13);
    // Unlike the cost with tax, the sale price keeps its third decimal.
    EXPECT_DOUBLE_EQ(V("SELECT PVPMon1 FROM Arts WHERE CBarras = 'B2'").toDouble(), 15.625);
    EXPECT_DOUBLE_EQ(V("SELECT Existencias FROM Arts WHERE CBarras = 'B2'").toDouble(), 5);
    EXPECT_DOUBLE_EQ(V("SELECT E_Minimas FROM Arts WHERE CBarras = 'B2'").toDouble(), 1.5);
    EXPECT_TRUE(V("SELECT E_Maximas FROM Arts WHERE CBarras = 'B2'").isNull()) << "no maximum given";
    // B2 had 'Bosch' on file. A default left empty clears the column instead of keeping the old
    // value.
    EXPECT_TRUE(V("SELECT Marca FROM Arts WHERE CBarras = 'B2'").isNull()) << "no brand chosen";
    EXPECT_EQ(V("SELECT Familia FROM Arts WHERE CBarras = 'B2'").toString(), "Filtros");
    EXPECT_EQ(V("SELECT Proveedor FROM Arts WHERE CBarras = 'B2'").toString(), "Recambios Sur");
    EXPECT_EQ(V("SELECT CAlmacen FROM Arts WHERE CBarras = 'B2'").toInt(), 1);
}

TEST_F(ArticleImport, CurrenciesMarginsAndStocksFollowTheirRules) {
    // Sale prices and stock start with values of their own, so it shows whether the import touched
    // them.
    Sql({"INSERT INTO Arts (CInt, CBarras, PVPMon1, PVPMon2, Existencias) VALUES (1, 'X', 3, 4, 9)"});
    const QString path = Workbook("arts.xlsx", {{"X", "Existente", "10"}, {"N", "Nuevo", "8"}});
    // Currency 2 active at a factor of 2: the cost is in currency 2, currency 1 holds it times 2.
    Basico::Moneda_Activa = "2";
    Basico::Cambio_Monedas = 2;
    frmImpVen().Show();
    // Called directly, with margin and stock left as the window opens, which the checks below
    // treat as 0.
    ASSERT_TRUE(frmImpVen().Importa_Articulos(path));
    EXPECT_DOUBLE_EQ(V("SELECT PUCMon2 FROM Arts WHERE CBarras = 'X'").toDouble(), 10);
    // 10 in currency 2 times the factor of 2.
    EXPECT_DOUBLE_EQ(V("SELECT PUCMon1 FROM Arts WHERE CBarras = 'X'").toDouble(), 20);
    // The tax goes on the cost in the active currency: 10 * 1.21.
    EXPECT_DOUBLE_EQ(V("SELECT PUCMon2Iva FROM Arts WHERE CBarras = 'X'").toDouble(), 12.1);
    EXPECT_DOUBLE_EQ(V("SELECT PVPMon1 FROM Arts WHERE CBarras = 'X'").toDouble(), 3) << "margin 0 keeps sale prices";
    EXPECT_DOUBLE_EQ(V("SELECT Existencias FROM Arts WHERE CBarras = 'X'").toDouble(), 9) << "stock 0 keeps stock";
    // With no margin there is nothing to work a sale price out from, and a new article has no
    // earlier one to keep, so the column stays null.
    EXPECT_TRUE(V("SELECT PVPMon1 FROM Arts WHERE CBarras = 'N'").isNull());
    EXPECT_EQ(V("SELECT CInt FROM Arts WHERE CBarras = 'N'").toInt(), 2);
}

TEST_F(ArticleImport, UnreadableWorkbooksSaySoAndWriteNothing) {
    // The sheets below carry the same code A1 with the description "Nuevo", so even a partly
    // applied import would show up as a changed row.
    Sql({"INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (1, 'A1', 'Antes')"});
    // The smallest workbook part that names one sheet. Its r:id is looked up in the rels part
    // below, which gives the path of the sheet's XML.
    const QByteArray wb =
        R"(<workbook xmlns:r="x"><sheets><sheet name="H" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const QByteArray rels = R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)";
    auto hoja = [](const QByteArray& cells) { return "<worksheet><sheetData>" + cells + "</sheetData></worksheet>"; };
    const QByteArray a1 = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>A1</t></is></c><c r="B1" t="inlineStr"><is><t>Nuevo</t></is></c></row>)";
    QFile bad(PathOf("texto.xlsx"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("Código;Concepto\nA1;Nuevo\n");
    bad.close();
    QFile ole(PathOf("viejo.xls"));
    ASSERT_TRUE(ole.open(QIODevice::WriteOnly));
    // Not a zip archive either, so it is refused with the same reason as the plain text file.
    ole.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, '\x07'));
    ole.close();
    struct Case { QString path; const char* reason; };
    // Several of these have a sound first row, so the fault must be found before anything is
    // saved. In order after the two non-archives: the sheet's parts are absent; A2 points at
    // shared string 5 with no string table; a DOCTYPE declares entities; row 99999999 lies past
    // the 1,048,576 rows of a sheet; and the XML is cut after 60 bytes, inside the first cell.
    const Case cases[] = {
        {PathOf("texto.xlsx"), "no es un libro"},
        {PathOf("viejo.xls"), "no es un libro"},
        {Zip("sinhoja.xlsx", {{"xl/workbook.xml", wb}}), "dañado"},
        {Zip("cadena.xlsx", {{"xl/workbook.xml", wb}, {"xl/_rels/workbook.xml.rels", rels},
                             {"xl/worksheets/sheet1.xml",
                              hoja(a1 + R"(<row r="2"><c r="A2" t="s"><v>5</v></c></row>)")}}),
         "dañado"},
        {Zip("dtd.xlsx", {{"xl/workbook.xml", wb}, {"xl/_rels/workbook.xml.rels", rels},
                          {"xl/worksheets/sheet1.xml",
                           "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>" +
                               hoja(a1)}}),
         "no admitidas"},
        {Zip("fila.xlsx", {{"xl/workbook.xml", wb}, {"xl/_rels/workbook.xml.rels", rels},
                           {"xl/worksheets/sheet1.xml",
                            hoja(a1 + R"(<row r="99999999"><c r="A99999999"><v>1</v></c></row>)")}}),
         "fuera de la hoja"},
        {Zip("roto.xlsx", {{"xl/workbook.xml", wb}, {"xl/_rels/workbook.xml.rels", rels},
                           {"xl/worksheets/sheet1.xml", hoja(a1).left(60)}}),
         "dañado"},
    };
    for (const Case& c : cases) {
        // Shown anew in each round, and the messages are cleared after it so that they belong to
        // this case.
        frmImpVen().Show();
        ui::Dialogs::ClearShown();
        EXPECT_FALSE(frmImpVen().Importa_Articulos(c.path)) << c.path.toStdString();
        EXPECT_TRUE(Messages().contains("No se importó ningún artículo")) << Messages().toStdString();
        EXPECT_TRUE(Messages().contains(QString::fromUtf8(c.reason))) << Messages().toStdString();
        EXPECT_TRUE(frmImpVen().IsLoaded()) << "the window stays for another choice";
    }
    // Checked once after the whole run: had any of the refused files written something, the count
    // or the description would differ.
    EXPECT_EQ(V("SELECT COUNT(*) FROM Arts").toInt(), 1);
    EXPECT_EQ(V("SELECT Concepto FROM Arts").toString(), "Antes");

    // A sound hand-made workbook reads: shared and inline strings, numbers.
    const QString bien = Zip("bien.xlsx", {{"xl/workbook.xml", wb}, {"xl/_rels/workbook.xml.rels", rels},
                                           {"xl/sharedStrings.xml", "<sst><si><t>Bujía</t></si></sst>"},
                                           {"xl/worksheets/sheet1.xml",
                                            hoja(a1 + R"(<row r="2"><c r="A2"><v>125</v></c><c r="B2" t="s"><v>0</v></c><c r="C2"><v>3.5</v></c></row>)")}});
    // Built from the same parts as the refused files, which shows that those failed for their
    // damage and not for being made by hand. The reader is called directly, without window or
    // database.
    QList<QStringList> rows;
    QString error;
    ASSERT_TRUE(sheet::LeeFilasPrimeraHoja(bien, 3, rows, error)) << error.toStdString();
    // The 3 passed above is the number of columns: row 1 has no C cell and is filled up with an
    // empty text. Shared string 0 becomes "Bujía", and the number 125 comes back as text, as a
    // code needs.
    EXPECT_EQ(rows, (QList<QStringList>{{"A1", "Nuevo", ""}, {"125", "Bujía", "3.5"}}));
}

// Every cell is read as its column needs: a price that is no amount, a
// date, a true/false, an error or a formula saved without its result keeps
// its row out (an article on file keeps what it had), and the closing
// message lists each such row with its column.
TEST_F(ArticleImport, RowsWithCellsThatAreNoValueAreRefusedAndListed) {
    // A2 is on file with a cost of 3, and its row in the sheet has "abc" as the price, so the
    // refusal must leave this record untouched.
    Sql({"INSERT INTO Arts (CInt, CBarras, Concepto, PUCMon1) VALUES (1, 'A2', 'Antes', 3)"});
    const QByteArray wb =
        R"(<workbook xmlns:r="x"><sheets><sheet name="H" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const QByteArray rels = R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)";
    // Styles: 0 general, 1 a built-in date, 2 a date of its own, 3 a number
    // format whose letters are quoted or in brackets (no date).
    const QByteArray styles = R"(<styleSheet><numFmts count="2"><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/>)"
                              R"(<numFmt numFmtId="165" formatCode="[Red]#,##0.00&quot; m&quot;"/></numFmts>)"
                              R"(<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/>)"
                              R"(<xf numFmtId="165"/></cellXfs></styleSheet>)";
    // The price is the rest of the C cell after its reference: either attributes and content, or
    // content alone.
    struct Case { const char* code; QByteArray price; const char* listed; };   // listed: "" when imported
    // The position in this table is the row number in the expected message. A4 refers to another
    // cell and has no saved result, whereas A8 has its 8 saved and is imported. A11 looks like a
    // date format only by the letters in its quoted and bracketed parts. "12,50" and "1.234,56"
    // are amounts in Spanish notation, while "12abc" must not pass as 12.
    const Case cases[] = {
        {"A1", "<v>8</v>", ""},
        {"A2", R"(t="inlineStr"><is><t>abc</t></is>)", "Fila 2, columna C (precio de compra): \"abc\" no es un importe."},
        {"A3", R"(s="1"><v>46037</v>)", "Fila 3, columna C (precio de compra): una fecha no es un importe."},
        {"A4", "<f>B4*2</f>", "Fila 4, columna C (precio de compra): la fórmula no tiene su resultado guardado."},
        {"A5", R"(t="e"><v>#DIV/0!</v>)", "Fila 5, columna C (precio de compra): la celda tiene un error."},
        {"A6", R"(s="2"><v>46037</v>)", "Fila 6, columna C (precio de compra): una fecha no es un importe."},
        {"A7", R"(t="inlineStr"><is><t>12,50</t></is>)", ""},
        {"A8", "<f>4*2</f><v>8</v>", ""},
        {"A9", R"(t="inlineStr"><is><t>12abc</t></is>)", "Fila 9, columna C (precio de compra): \"12abc\" no es un importe."},
        {"A10", R"(t="b"><v>1</v>)", "Fila 10, columna C (precio de compra): un valor lógico no es un importe."},
        {"A11", R"(s="3"><v>5</v>)", ""},
        {"A12", R"(t="d"><v>2026-01-15</v>)", "Fila 12, columna C (precio de compra): una fecha no es un importe."},
        // A figure no price column keeps to the cent, as a number or as a text.
        {"G1", "<v>1e308</v>",
         "Fila 13, columna C (precio de compra): \"1e+308\" no es un importe: es demasiado grande para guardarse."},
        {"G2", R"(t="inlineStr"><is><t>1e999</t></is>)",
         "Fila 14, columna C (precio de compra): \"1e999\" no es un importe: es demasiado grande para guardarse."},
        {"G3", R"(t="inlineStr"><is><t>1.234,56</t></is>)", ""},
    };
    QByteArray filas;
    QStringList esperado;
    int r = 0;
    for (const Case& c : cases) {
        ++r;
        QByteArray price = c.price;
        // Attributes first ("s=..." / "t=...") or none.
        const QByteArray open = price.startsWith("<") ? QByteArray(">") : QByteArray(" ");
        filas += QString(R"(<row r="%1"><c r="A%1" t="inlineStr"><is><t>%2</t></is></c>)"
                         R"(<c r="B%1" t="inlineStr"><is><t>Artículo %2</t></is></c><c r="C%1")")
                     .arg(r).arg(c.code).toUtf8() + open + price + "</c></row>";
        if (*c.listed) esperado << QString::fromUtf8(c.listed);
    }
    // A code that is a formula without its result: listed, and the walk goes on.
    ++r;
    // Row 16. A code that cannot be known is not the same as an empty one: if it were taken as
    // empty, the walk would end here and A14 in the next row would be lost.
    filas += QString(R"(<row r="%1"><c r="A%1"><f>X1</f></c><c r="C%1"><v>1</v></c></row>)").arg(r).toUtf8();
    esperado << QString("Fila %1, columna A (código): la fórmula no tiene su resultado guardado.").arg(r);
    ++r;
    filas += QString(R"(<row r="%1"><c r="A%1" t="inlineStr"><is><t>A14</t></is></c><c r="C%1"><v>2</v></c></row>)")
                 .arg(r).toUtf8();
    const QString path = Zip("celdas.xlsx", {{"xl/workbook.xml", wb}, {"xl/_rels/workbook.xml.rels", rels},
                                            {"xl/styles.xml", styles},
                                            {"xl/worksheets/sheet1.xml",
                                             "<worksheet><sheetData>" + filas + "</sheetData></worksheet>"}});
    frmImpVen().Show();
    ui::Dialogs::ClearShown();
    ASSERT_TRUE(frmImpVen().Importa_Articulos(path));
    // r is 17 by now, the 15 cases and the two rows added after them. Six are imported and 11 are
    // listed, in sheet order.
    EXPECT_EQ(Messages(), QString("Se importaron 6 de %1 artículos: %2 filas no se importaron.\n").arg(r).arg(r - 6) +
                              esperado.join("\n"));
    // The six imported articles and A2, which was there before.
    EXPECT_EQ(V("SELECT COUNT(*) FROM Arts").toInt(), 7);
    EXPECT_EQ(V("SELECT COUNT(*) FROM Arts WHERE CBarras IN ('G1', 'G2')").toInt(), 0);
    struct Stored { const char* code; double cost; };
    // G3 shows the dot read as thousands and the comma as decimals: "1.234,56" is stored as
    // 1234.56.
    for (const Stored& s : {Stored{"A1", 8}, Stored{"A7", 12.5}, Stored{"A8", 8}, Stored{"A11", 5}, Stored{"A14", 2},
                            Stored{"G3", 1234.56}})
        EXPECT_DOUBLE_EQ(V(QString("SELECT PUCMon1 FROM Arts WHERE CBarras = '%1'").arg(s.code)).toDouble(), s.cost)
            << s.code;
    EXPECT_DOUBLE_EQ(V("SELECT PUCMon1 FROM Arts WHERE CBarras = 'A2'").toDouble(), 3) << "kept as it was";
    EXPECT_EQ(V("SELECT Concepto FROM Arts WHERE CBarras = 'A2'").toString(), "Antes");

    // A default typed that is no number stops the import before anything is written.
    const QString otro = Workbook("otro.xlsx", {{"N1", "Nuevo", "1"}});
    frmImpVen().Show();
    // Set straight into the box, without key presses, so the text reaches the import's own check
    // of the defaults.
    Box("Text2")->setText("2x");
    ui::Dialogs::ClearShown();
    EXPECT_FALSE(frmImpVen().Importa_Articulos(otro));
    EXPECT_EQ(Messages(), "El margen de precios por defecto no es un número: \"2x\". No se importó ningún artículo.");
    EXPECT_EQ(V("SELECT COUNT(*) FROM Arts WHERE CBarras = 'N1'").toInt(), 0);
}

// A workbook as some libraries write it: formulas saved with an empty result
// and dates kept as serial numbers with a date format.
TEST_F(ArticleImport, FormulasWithoutTheirResultAndDatesInTextColumns) {
    const QByteArray wb = R"(<workbook xmlns:r="x"><workbookPr/><sheets><sheet name="H" sheetId="1" r:id="rId1"/>)"
                          R"(</sheets></workbook>)";
    const QByteArray wb1904 = R"(<workbook xmlns:r="x"><workbookPr date1904="1"/><sheets>)"
                              R"(<sheet name="H" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const QByteArray rels = R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)";
    // A cell's s attribute is an index into cellXfs: 1 is the built-in date format 14, and 2 is
    // the date and time format declared here.
    const QByteArray styles = R"(<styleSheet><numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy-mm-dd h:mm:ss"/>)"
                              R"(</numFmts><cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/>)"
                              R"(</cellXfs></styleSheet>)";
    // Starts with a space because the result is pasted right after the cell's reference, inside
    // the tag; a piece without attributes starts with ">" instead.
    auto txt = [](const char* t) { return QByteArray(R"( t="inlineStr"><is><t>)") + t + "</t></is>"; };
    // Code cell, description cell, price cell (each after "<c r=..").
    struct Case { QByteArray code, desc, price; const char* codigo; const char* concepto; double coste; const char* listed; };
    // Plain arithmetic is worked out when no result was saved: (10+2)/4-1.5*-2 is 3+3 = 6, 200*10%
    // is 20, and --2+-(-3) is 2+3 = 5. A cell reference, a function or a division by zero stays
    // without a result and refuses the row. In text columns serial 46054 becomes 01/02/2026, the
    // half day in 46054.5 adds 12:00, and 0.75, which has no day, is just 18:00. An even run of
    // minus signs leaves 4 positive; brackets that never close are refused.
    const Case cases[] = {
        {txt("P1"), txt("Precio calculado"), "><f>2*3</f><v></v>", "P1", "Precio calculado", 6, ""},
        {txt("P2"), txt("Con signos"), "><f>(10+2)/4-1.5*-2</f><v/>", "P2", "Con signos", 6, ""},
        {txt("P3"), txt("Porcentaje"), "><f>=200*10%</f><v></v>", "P3", "Porcentaje", 20, ""},
        {txt("P4"), txt("Una celda"), "><f>B4*2</f><v></v>", "", "", 0,
         "columna C (precio de compra): la fórmula no tiene su resultado guardado."},
        {txt("P5"), R"(><f>CONCATENATE("a","b")</f><v></v>)", "><v>4</v>", "", "", 0,
         "columna B (descripción): la fórmula no tiene su resultado guardado."},
        {txt("P6"), txt("Entre cero"), "><f>1/0</f><v></v>", "", "", 0,
         "columna C (precio de compra): la fórmula no tiene su resultado guardado."},
        {txt("P7"), R"( t="str"><f>""</f><v></v>)", "><v>1</v>", "P7", "", 1, ""},   // an empty text result
        {R"( s="1"><v>46054</v>)", txt("Fecha por código"), "><v>2</v>", "01/02/2026", "Fecha por código", 2, ""},
        {txt("P9"), R"( s="2"><v>46054.5</v>)", "><v>3</v>", "P9", "01/02/2026 12:00", 3, ""},
        {txt("P10"), R"( t="d"><v>2026-03-15T08:30:15</v>)", "><v>5</v>", "P10", "15/03/2026 08:30:15", 5, ""},
        {txt("P11"), R"( s="1"><v>0.75</v>)", "><v>1</v>", "P11", "18:00", 1, ""},
        {txt("P12"), txt("Signos"), "><f>--2+-(-3)</f><v></v>", "P12", "Signos", 5, ""},
        // A hostile run of signs is read without running out of stack.
        {txt("P13"), txt("Muchos signos"), "><f>" + QByteArray(200000, '-') + "4</f><v></v>", "P13", "Muchos signos", 4, ""},
        {txt("P14"), txt("Paréntesis sin fin"), "><f>" + QByteArray(200000, '(') + "4</f><v></v>", "", "", 0,
         "columna C (precio de compra): la fórmula no tiene su resultado guardado."},
    };
    QByteArray filas;
    QStringList esperado;
    int r = 0;
    for (const Case& c : cases) {
        ++r;
        filas += QString(R"(<row r="%1"><c r="A%1")").arg(r).toUtf8() + c.code + QString(R"(</c><c r="B%1")").arg(r).toUtf8() +
                 c.desc + QString(R"(</c><c r="C%1")").arg(r).toUtf8() + c.price + "</c></row>";
        // The row number is put in front here, so cases can be added or moved without rewriting
        // their texts.
        if (*c.listed) esperado << QString("Fila %1, ").arg(r) + QString::fromUtf8(c.listed);
    }
    const QByteArray hoja = "<worksheet><sheetData>" + filas + "</sheetData></worksheet>";
    const QString path = Zip("openpyxl.xlsx", {{"xl/workbook.xml", wb}, {"xl/_rels/workbook.xml.rels", rels},
                                              {"xl/styles.xml", styles}, {"xl/worksheets/sheet1.xml", hoja}});
    frmImpVen().Show();
    ui::Dialogs::ClearShown();
    ASSERT_TRUE(frmImpVen().Importa_Articulos(path));
    // The figures come from the table itself: 14 rows with 4 refused give 10 imported.
    EXPECT_EQ(Messages(), QString("Se importaron %1 de %2 artículos: %3 filas no se importaron.\n")
                              .arg(r - esperado.size()).arg(r).arg(esperado.size()) +
                              esperado.join("\n"));
    for (const Case& c : cases) {
        if (*c.listed) continue;
        // Adds the article's code to a failure message, as the checks in this loop look alike.
        SCOPED_TRACE(c.codigo);
        const QString where = QString(" FROM Arts WHERE CBarras = '%1'").arg(QString::fromUtf8(c.codigo));
        EXPECT_EQ(V("SELECT Concepto" + where).toString(), QString::fromUtf8(c.concepto));
        EXPECT_DOUBLE_EQ(V("SELECT PUCMon1" + where).toDouble(), c.coste);
    }
    EXPECT_EQ(V("SELECT COUNT(*) FROM Arts WHERE CBarras = '46054'").toInt(), 0) << "never the serial number";

    // A workbook counting its dates from 1904 shows the same day from its own base.
    const QByteArray una = R"(<worksheet><sheetData><row r="1"><c r="A1" s="1"><v>44592</v></c>)"
                           R"(<c r="B1" t="inlineStr"><is><t>Desde 1904</t></is></c><c r="C1"><v>1</v></c></row>)"
                           R"(</sheetData></worksheet>)";
    const QString otro = Zip("fechas1904.xlsx", {{"xl/workbook.xml", wb1904}, {"xl/_rels/workbook.xml.rels", rels},
                                                 {"xl/styles.xml", styles}, {"xl/worksheets/sheet1.xml", una}});
    frmImpVen().Show();
    ASSERT_TRUE(frmImpVen().Importa_Articulos(otro));
    // The earlier import already stored this code, so one row means that it was updated, not added
    // again.
    EXPECT_EQ(V("SELECT COUNT(*) FROM Arts WHERE CBarras = '01/02/2026'").toInt(), 1);
    EXPECT_EQ(V("SELECT Concepto FROM Arts WHERE CBarras = '01/02/2026'").toString(), "Desde 1904")
        << "the 1904 serial of that day names the article the 1900 one did";
}

TEST_F(ArticleImport, PathChecksAndRowsThatCannotBeSaved) {
    frmImpVen().Show();
    // With no path given, the button reports it and also opens the path form. The lambda only
    // checks which form that is.
    ui::Dialogs::QueueModal([](ui::Form& f) { EXPECT_EQ(f.Name(), "frmRuta"); });
    frmImpVen().Ctl<QPushButton>("cmdOk")->click();
    EXPECT_EQ(Messages(), "Ha de seleccionar el archivo a importar");
    ui::Dialogs::ClearShown();
    // A path that leads nowhere is reported in words of its own, apart from the missing choice
    // above.
    Box("Text1")->setText(PathOf("no-existe.xlsx"));
    frmImpVen().Ctl<QPushButton>("cmdOk")->click();
    EXPECT_EQ(Messages(), "No se encontró el archivo a importar");

    // A code longer than its column is counted, the others are saved.
    const QString path = Workbook("arts.xlsx", {{"A1", "Uno", "1"}, {QString(60, 'C'), "Largo", "2"}, {"A3", "Tres", "3"}});
    ui::Dialogs::ClearShown();
    ASSERT_TRUE(frmImpVen().Importa_Articulos(path));
    EXPECT_EQ(Messages(), "Se importaron 2 de 3 artículos: 1 filas no se importaron.\n"
                          "Fila 2: no se pudo grabar (código o descripción demasiado largos o no válidos).");
    EXPECT_EQ(V("SELECT COUNT(*) FROM Arts").toInt(), 2);
    // A1 takes 1 and A3 takes 2: a number counts as used only once its row is saved.
    EXPECT_EQ(V("SELECT MAX(CInt) FROM Arts").toInt(), 2) << "no number is lost on the failed row";
}

TEST_F(ArticleImport, ALockedDatabaseImportsNothingAndSaysSo) {
    const QString path = Workbook("arts.xlsx", {{"A1", "Uno", "1"}, {"A2", "Dos", "2"}});
    // Shortens the wait for the lock, so that the import gives up after 100 ms and not after the
    // usual 5000. TearDown restores it.
    db::Database::SetBusyTimeout(100);
    db::Database otro = db::Database::Open(Ventas());   // another workstation saving
    ASSERT_TRUE(otro.BeginTrans());
    // The insert makes the open transaction hold the write lock, and it is left uncommitted while
    // the import tries to save.
    ASSERT_TRUE(otro.Execute("INSERT INTO Arts (CInt, CBarras) VALUES (50, 'Z')"));
    frmImpVen().Show();
    EXPECT_FALSE(frmImpVen().Importa_Articulos(path));
    EXPECT_TRUE(Messages().contains("no se ha cambiado ningún artículo")) << Messages().toStdString();
    // Undoes 'Z' before counting, so that the 0 below speaks for the import alone.
    otro.Rollback();
    otro.Close();
    EXPECT_EQ(V("SELECT COUNT(*) FROM Arts").toInt(), 0);
}

TEST_F(ArticleImport, TenThousandRowsImportWithinSeconds) {
    // Filled through typed setters, so the prices are real numbers, running from 1 to 100 and
    // starting over.
    sheet::Workbook wb;
    for (int r = 0; r < 10000; ++r) {
        wb.SetText(r, 0, QString("COD%1").arg(r));
        wb.SetText(r, 1, QString("Artículo %1").arg(r));
        wb.SetNumber(r, 2, 1 + r % 100);
    }
    ASSERT_TRUE(wb.Save(PathOf("grande.xlsx")));
    frmImpVen().Show();
    // Started after the workbook is saved and the window is up, so only the reading and saving of
    // the rows is timed.
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(frmImpVen().Importa_Articulos(PathOf("grande.xlsx")));
    const qint64 ms = t.elapsed();
    std::printf("[ figures ] import of 10000 workbook rows: %lld ms\n", (long long)ms);
    EXPECT_LT(ms, Budget(10000));
    EXPECT_EQ(V("SELECT COUNT(*) FROM Arts").toInt(), 10000);
    // COD9999 is the last row, so its number 10000 shows that numbering starts at 1 and follows
    // the sheet without gaps.
    EXPECT_EQ(V("SELECT CInt FROM Arts WHERE CBarras = 'COD9999'").toInt(), 10000);
}

}  // namespace
