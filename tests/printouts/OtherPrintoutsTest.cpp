// The printouts that are no grid and no document: a receipt and a range of
// receipts, the article and client labels, the used vehicles' certificate,
// contracts and data sheet, and the locators' lists through their column
// pickers; each with long data in every field, read back for texts over
// texts or off the page.
#include "printouts/PrintoutsFixture.h"

#include "catalogue/frmEtiquetas.h"
#include "common/Basico_Informes.h"
#include "catalogue/frmLocArts.h"
#include "data/NuevoAno.h"
#include "money/LocRecibos.h"
#include "data/Recibos.h"
#include "money/frmIRecSer.h"
#include "money/frmRec.h"
#include "parties/frmEtiquetasClientes.h"
#include "parties/frmLocClientes.h"
#include "parties/frmLocProveedores.h"
#include "shell/frmLocVendedores.h"
#include "usedvehicles/frmCertificado.h"
#include "usedvehicles/frmContrato.h"
#include "usedvehicles/frmContrato2.h"
#include "usedvehicles/frmImpVehiculo.h"
#include "usedvehicles/frmSelImpresion.h"
#include "usedvehicles/frmVehiculos.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <map>

namespace {

// The longest value a column of that name and declared type holds.
QVariant LongValue(const QString& name, const QString& type, int row) {
    // The tests on the declared type run in order and the first that fits wins: dates, then whole
    // numbers and flags, then decimals. What is left is taken as text, where the column's name
    // decides the shape of the value. The comparisons ignore case, since the type is raised and
    // the name lowered first.
    const QString t = type.toUpper();
    const QString n = name.toLower();
    if (t.contains("DATE")) return QDate(2026, 12, 31).toString(Qt::ISODate);
    // Nine digits for a whole number, but 1 for a type holding BIT or BOOL, which share this
    // branch and would otherwise get a number no flag holds.
    if (t.contains("INT") || t.contains("LONG") || t.contains("COUNTER") || t.contains("BIT") ||
        t.contains("BYTE") || t.contains("BOOL"))
        return t.contains("BIT") || t.contains("BOOL") ? QVariant(1) : QVariant(123456789);
    // Negative on purpose of width: the sign takes a place too, so the value is 13 characters long
    // before any thousands separators.
    if (t.contains("DOUBLE") || t.contains("REAL") || t.contains("FLOAT") || t.contains("CURRENCY") ||
        t.contains("NUMERIC") || t.contains("DECIMAL") || t.contains("SINGLE") || t.contains("MONEY"))
        return -123456789.01;
    // The width comes from the parentheses of the declared type, capped at 100: TEXT(50) gives 50,
    // VARCHAR(255) gives 100, and a type without a width gives 100 as well.
    static const QRegularExpression len(QStringLiteral("\\((\\d+)\\)"));
    const auto m = len.match(t);
    const int ancho = m.hasMatch() ? std::min(100, m.captured(1).toInt()) : 100;
    // A column whose name contains one of these pieces gets one unbroken code instead of words,
    // which a printout cannot wrap at a blank. The row number goes on before the cut to the
    // column's width, so in a column narrower than the code the rows share one value; a column
    // that must differ by row needs an entry in Fill's `fixed`.
    for (const char* w : {"dni", "cif", "tfno", "telef", "movil", "móvil", "fax", "cpostal", "cbarras", "referencia",
                          "matr", "bastidor", "chasis", "codigo", "código", "cuenta", "ccc"})
        if (n.contains(QString::fromUtf8(w))) return (largo::Codigo() + QString::number(row)).left(ancho);
    // An address is another text without blanks. The row number stands in its middle, so it
    // survives a moderate cut: row 3 gives "hermanos3@".
    if (n.contains("mail")) return QStringLiteral("administracion.talleres.hermanos%1@fernandezdelavega-recambios.es")
                                   .arg(row).left(ancho);
    return largo::Nombre(ancho);
}

}  // namespace

// The tests share one pattern: Fill loads tables with long values, a lambda drives the forms up to
// their print button, and Check or Check_Listado runs it and gathers the complaints in all_. Where
// a rule needs exact places or counts, the same steps run again on a recorder and its drawn items
// are read one by one.
class OtherPrintoutsTest : public Impresos {
protected:
    // `rows` rows of `table` with every column at its longest; `fixed` holds
    // the values a row needs as they stand (keys: "%1" is the row number).
    void Fill(const QString& fichero, const QString& table, int rows, const QMap<QString, QString>& fixed = {}) {
        // The ASSERT macros in here return from Fill alone. After a failure the test is marked
        // failed but its body goes on, so later messages may only be consequences of the first
        // one.
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(fichero));
        ASSERT_TRUE(d.IsOpen());
        QStringList names, types;
        // The columns are read from the table itself, so a column added to the schema gets a long
        // value without a change here. names and types are filled together and stay parallel: the
        // loop below uses one index for both.
        for (db::Recordset r = d.OpenRecordset("PRAGMA table_info([" + table + "])"); !r.Eof(); r.MoveNext()) {
            names << r.FieldText(QStringLiteral("name"));
            types << r.FieldText(QStringLiteral("type"));
        }
        ASSERT_FALSE(names.isEmpty()) << table.toStdString();
        QStringList cols, marks;
        // Names go in brackets because some of the program's columns carry accents, and the values
        // are bound through one mark for each column, so quotes in a text need no escaping.
        for (const QString& n : names) {
            cols << "[" + n + "]";
            marks << "?";
        }
        const QString sql = "INSERT INTO [" + table + "] (" + cols.join(", ") + ") VALUES (" + marks.join(", ") + ")";
        // The rows go in as one transaction. A failing insert leaves the function before
        // CommitTrans, so a table is not committed half filled.
        ASSERT_TRUE(d.BeginTrans());
        for (int r = 1; r <= rows; ++r) {
            QVariantList values;
            for (int c = 0; c < names.size(); ++c) {
                // A column named in `fixed`, matched with its exact capitals, takes that value;
                // the others go to LongValue. arg() is called only where "%1" is present, because
                // Qt warns when there is no mark to replace. In row 3, "840000001727%1" becomes
                // 8400000017273.
                auto f = fixed.find(names[c]);
                values << (f != fixed.end() ? QVariant(f.value().contains("%1") ? f.value().arg(r) : f.value()) : LongValue(names[c], types[c], r));
            }
            ASSERT_TRUE(d.Execute(sql, values)) << sql.toStdString() << db::Err::Description().toStdString();
        }
        ASSERT_TRUE(d.CommitTrans());
        d.Close();
    }
    // The texts of words that `table` holds, each once.
    QStringList Texts(const QString& fichero, const QString& table) {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(fichero));
        QSet<QString> seen;
        QStringList out;
        // IsOpen is asked before Eof, so a table that cannot be read gives an empty list instead
        // of a loop over a closed recordset.
        for (db::Recordset r = d.OpenRecordset("SELECT * FROM [" + table + "]"); r.IsOpen() && !r.Eof(); r.MoveNext())
            for (int c = 0; c < r.FieldCount(); ++c) {
                const QString t = r.FieldText(c);
                // Numbers are left out because the list serves to find broken words. The set
                // answers whether a text was seen, while `out` keeps the order in which the texts
                // first appear.
                if (!t.isEmpty() && !Basico::EsNumero(t) && !seen.contains(t)) {
                    seen.insert(t);
                    out << t;
                }
            }
        d.Close();
        return out;
    }
    // Complaints are added to all_ and not asserted here, so one bad printout does not hide the
    // next: the test shows the whole list at its end.
    void Check(const QString& nombre, const std::function<void()>& imprime) { all_ << Imprime(nombre, imprime); }
    void Check_Listado(const QString& nombre, const std::function<void()>& imprime, const QStringList& textos = {}) {
        all_ << Imprime_Listado(nombre, imprime, textos);
    }
    // A test that stops at an ASSERT inside a printing step leaves its forms open, and each form
    // is one shared instance that would carry its fields into the next test. They are closed
    // before the base class takes down what they stand on. The list names its type because the
    // addresses are of different form classes.
    void TearDown() override {
        for (ui::Form* f : std::initializer_list<ui::Form*>{
                 &frmRec(), &frmIRecSer(), &frmEtiquetas(), &frmEtiquetasClientes(), &frmCertificado(),
                 &frmContrato(), &frmContrato2(), &frmImpVehiculo(), &frmSelImpresion(), &frmVehiculos(),
                 &frmLocClientes(), &frmLocProveedores(), &frmLocArts(), &frmLocVendedores()})
            if (f->IsLoaded()) f->Close();
        Impresos::TearDown();
    }
    QStringList all_;
};

TEST_F(OtherPrintoutsTest, AReceiptAndARangeOfReceiptsKeepTheirTextsInsideTheirCells) {
    const QString nombre = largo::Nombre();
    Fill("Ventas.mdb", "Clientes", 1, {{"Codigo", "7"}, {"Nombre", nombre}});
    const QString correo = "administracion.talleres.hermanos@fernandezdelavega-recambios.es";
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpRec.ini"), {largo::Nombre(60), largo::Nombre(), largo::Nombre(),
                                                             "B42000001 " + largo::Nombre(80), "Correo: " + correo}));
    // The concept as long as its column holds, in three lines.
    const QString concepto = largo::Nombre() + "\n" + largo::Nombre() + "\n" + largo::Nombre(53);
    // Consecutive numbers, 123456781 to 123456784, so the range typed in the series form below
    // takes in these four receipts and its count can be checked exactly.
    for (int n = 1; n <= 4; ++n) {
        recibos::Datos d;
        d.Numero = 123456780 + n;
        d.Concepto = concepto;
        d.Importe = 123456789.01;
        d.Expedicion = QDate(year_, 12, 31);
        d.Vencimiento = QDate(year_, 12, 31);
        d.Cuenta = "ES91 2100 0418 4502 0005 1332";
        d.Pagador = nombre;
        d.Localidad = largo::Nombre(50);
        qint64 p = 0;
        ASSERT_EQ(recibos::Graba(d, 0, -1, p), recibos::Resultado::Grabado) << db::Err::Description().toStdString();
    }

    // The year and number are set before Muestra, which shows the receipt they name. The payment
    // text is typed afterwards, straight into the field, so that it is long on paper without being
    // part of the saved receipt.
    Check("Recibo", [&] {
        frmRec().Ano_Actual = year_;
        frmRec().ID_Actual = 123456781;
        frmRec().Muestra();
        frmRec().Ctl<QLineEdit>("txtFPago")->setText(largo::Nombre(40));
        frmRec().Ctl<QPushButton>("Command26")->click();
        frmRec().Close();
    });
    numeradas_ = false;   // a receipt a sheet
    // Kept as a lambda because it runs twice: under Check for the general defects, and then on a
    // recorder whose items the rest of the test measures. It leaves the form open; TearDown closes
    // it.
    auto serie = [&] {
        frmIRecSer().Show();
        frmIRecSer().Ctl<QLineEdit>("Text1")->setText("123456781");
        frmIRecSer().Ctl<QLineEdit>("Text2")->setText("123456784");
        frmIRecSer().Ctl<QLineEdit>("Text3")->setText(QString::number(year_));
        frmIRecSer().Ctl<QPushButton>("Command1")->click();
    };
    Check("Recibos en serie", serie);
    EXPECT_TRUE(all_.isEmpty()) << all_.join("\n").toStdString();

    // Read back: the amount as money, the e-mail inside the issuer's box and
    // a cut line between the receipts of a sheet.
    rec_ = &print::UseRecorder();
    serie();
    // count() compares whole texts, so each amount must be drawn in one piece, with its separators
    // and the euro sign, once for each of the four receipts.
    EXPECT_EQ(rec_->Texts().count("123.456.789,01 €"), 4) << rec_->Texts().filter("123").join(" | ").toStdString();
    std::vector<const print::Drawn*> cortes;
    // A cut line is told from other dashes by its length: on the first page, dashed and longer
    // than half the printable width.
    for (const print::Drawn& d : rec_->Items())
        if (d.kind == print::Drawn::Kind::Line && d.page == 1 && d.drawStyle == print::vbDash &&
            d.x2 - d.x1 > print::Printer().ScaleWidth() / 2)
            cortes.push_back(&d);
    // Three a sheet when they fit in its thirds; these long ones take more.
    const qsizetype enHoja = rec_->Texts(1).count("123.456.789,01 €");
    // This also protects the reads of cortes[0] below: with at least two receipts on the sheet,
    // and one cut line fewer than receipts, there is at least one cut line.
    ASSERT_GE(enHoja, 2);
    ASSERT_EQ(qsizetype(cortes.size()), enHoja - 1) << "a cut line between each two receipts of a sheet";
    QString leido;
    for (const print::Drawn& d : rec_->Items()) {
        if (d.kind != print::Drawn::Kind::Text || d.page != 1 || d.text.trimmed().isEmpty()) continue;
        // No text crosses a cut line.
        for (const print::Drawn* c : cortes) EXPECT_FALSE(d.y1 < c->y1 && d.y2 > c->y1) << d.text.toStdString();
        // Only what starts above the first cut line is read on, so the address is put together
        // from one receipt and not from several.
        if (d.y1 > cortes[0]->y1) continue;   // the first receipt
        const QString t = d.text.trimmed();
        // The address may be printed in pieces, the first behind its "Correo:" label, so the last
        // word of each text is tried as a part of it. Texts under four characters are passed over:
        // a word such as "la" also occurs inside the address and would spoil the joined result.
        if (!correo.contains(t.section(' ', -1)) || t.size() < 4) continue;
        leido += t.section(' ', -1);
        // Inside the issuer's box: the narrowest box around the start of the text.
        double derecha = -1;
        // Boxes may lie one within another, so the smallest right edge among those holding the
        // start of the text counts: with edges at 9000 and 5000, it is 5000. With no box around
        // the text, derecha stays at -1 and the comparison after the loop fails.
        for (const print::Drawn& b : rec_->Items())
            if (b.kind == print::Drawn::Kind::Box && b.page == 1 && b.y1 <= d.y1 && b.y2 >= d.y2 && b.x1 <= d.x1 &&
                b.x2 > d.x1)
                derecha = derecha < 0 ? b.x2 : std::min(derecha, b.x2);
        EXPECT_LE(PrintCheck::InkBox(d).right(), derecha) << d.text.toStdString();
    }
    // The pieces, joined in drawing order, must give the whole address. endsWith and not equality,
    // because an earlier word of the receipt may happen to be part of the address too.
    EXPECT_TRUE(leido.endsWith(correo)) << leido.toStdString();
}

TEST_F(OtherPrintoutsTest, TheArticleAndClientLabelsKeepTheirTextsInsideTheLabel) {
    // Three labels across an A4 sheet, eight down.
    ASSERT_TRUE(files::WriteLines(Basico::Ruta_Fichero("confet1.dll"),
                                  {"8", "3", "10", "5", "66", "35", " 1 ", "2", "3", "0", "0", " 1 ", "2", "20", " 1 ",
                                   "2", "25"}));
    // The first six values are rows, columns, top margin, side margin, label width and label
    // height in millimetres. They fit an A4 sheet: 5 + 3 x 66 = 203 of 210 across and 10 + 8 x 35
    // = 290 of 297 down. The measurements further down repeat these figures and must change with
    // them.
    ASSERT_TRUE(files::WriteLines(Basico::Ruta_Fichero("confetclis1.dll"),
                                  {"8", "3", "10", "5", "66", "35", " 1 ", "2", "3", "40", "12", " 0 ", "5", "6", " 1 ",
                                   "7", "8"}));
    // The bar codes end in the row number, 1 to 6, and the grid below writes the same six codes,
    // so its lines refer to articles that exist.
    Fill("Ventas.mdb", "Arts", 6, {{"CInt", "%1"}, {"CBarras", "840000001727%1"}, {"PVPMon1", "123456789.01"}});
    Fill("Ventas.mdb", "Clientes", 6, {{"Codigo", "%1"}, {"CPostal", "42001"}});
    ui::Grid lineas;
    lineas.SetCols(5);
    lineas.SetRows(7);
    // This grid is filled from row 0 and its seventh row stays empty, whereas the clients' grid
    // further down starts at row 1 and leaves row 0 empty.
    for (int r = 0; r < 6; ++r) {
        lineas.SetTextMatrix(r, 1, QStringLiteral("840000001727%1").arg(r + 1));
        // Catalogues write their concepts in capitals too, wider than the
        // characters a label counts.
        lineas.SetTextMatrix(r, 2, r % 2 ? largo::Nombre().toUpper() : largo::Nombre());
        lineas.SetTextMatrix(r, 3, "4");
    }
    numeradas_ = false;
    auto articulos = [&] {
        frmEtiquetas().Entrar_Compras(lineas);
        // The answer is queued before the click because the dialog is modal: the click does not
        // return until the dialog is closed.
        ui::Dialogs::QueueModal([](ui::Form& f) { f.Ctl<QPushButton>("cmdOk")->click(); });
        frmEtiquetas().Ctl<QPushButton>("Command26")->click();
        frmEtiquetas().Close();
    };
    Check("Etiquetas de artículos", articulos);
    // The concepts break at blanks: every line is whole words of a concept.
    {
        rec_ = &print::UseRecorder();
        articulos();
        // Blanks around both spellings and around the printed text turn a substring search into
        // one for whole words: a line ending in "recam" does not match "recambios", since no blank
        // follows it there.
        const QString nombres = " " + largo::Nombre() + " " + largo::Nombre().toUpper() + " ";
        int conceptos = 0;
        for (const print::Drawn& d : rec_->Items()) {
            // Prices, blank texts and bar codes are set aside, which leaves the lines of the
            // concepts.
            if (d.kind != print::Drawn::Kind::Text || d.text.contains(u'€') || d.text.trimmed().isEmpty() ||
                d.text.startsWith(largo::Codigo().left(12)))
                continue;
            ++conceptos;
            EXPECT_TRUE(nombres.contains(" " + d.text.trimmed() + " ")) << "cortado dentro de una palabra: "
                                                                        << d.text.toStdString();
        }
        // Without this, a sheet with no concept on it would pass, as the loop would have had
        // nothing to check.
        EXPECT_GT(conceptos, 0);
    }
    ui::Grid clientes;
    clientes.SetCols(3);
    clientes.SetRows(7);
    for (int r = 1; r <= 6; ++r) {
        clientes.SetTextMatrix(r, 1, QString::number(r));
        clientes.SetTextMatrix(r, 2, largo::Nombre());
    }
    // The quantity in column 2 is written after Entrar, into the form's own grid, which Entrar
    // loads from the clients handed to it.
    auto clientesA4 = [&] {
        frmEtiquetasClientes().Entrar(clientes);
        for (int r = 0; r < frmEtiquetasClientes().Grid()->Rows(); ++r)
            frmEtiquetasClientes().Grid()->SetTextMatrix(r, 2, "4");
        frmEtiquetasClientes().Imprimir();
        frmEtiquetasClientes().Close();
    };
    Check("Etiquetas de clientes", clientesA4);
    // Placed from the paper's edge, every text stays a millimetre inside its
    // label: neighbouring labels' texts stand well apart.
    {
        rec_ = &print::UseRecorder();
        clientesA4();
        const double mm = 55.8;
        const QSizeF papel = rec_->PaperTwips(print::vbPRORPortrait);
        const QSizeF area = rec_->PrintableTwips(print::vbPRORPortrait);
        // Recorded places count from the printable area, the label measures from the paper's edge.
        // Half the difference between the two sizes is added to each side, which takes the
        // unprintable margins as equal: a paper 400 twips wider than its area moves the texts by
        // 200.
        const double ox = (papel.width() - area.width()) / 2, oy = (papel.height() - area.height()) / 2;
        int textos = 0;
        for (const print::Drawn& d : rec_->Items()) {
            if (d.kind != print::Drawn::Kind::Text || d.text.trimmed().isEmpty()) continue;
            ++textos;
            const QRectF r = PrintCheck::InkBox(d).translated(ox, oy);
            // Side margin 5, top margin 10, labels of 66 by 35.
            const int col = int((r.left() / mm - 5) / 66), fila = int((r.top() / mm - 10) / 35);
            // The label is found from the text's top left corner, so a text running over its edge
            // is still held to the label it began in. In column 1 the label starts at 5 + 66 = 71
            // mm and the text must lie between 72 and 136; in row 2 it starts at 80 mm and the
            // text must lie between 81 and 114.
            const double izq = (5 + 66.0 * col) * mm, arriba = (10 + 35.0 * fila) * mm;
            EXPECT_GE(r.left(), izq + mm) << d.text.toStdString();
            EXPECT_LE(r.right(), izq + 65 * mm) << d.text.toStdString() << " en la columna " << col;
            EXPECT_GE(r.top(), arriba + mm) << d.text.toStdString();
            EXPECT_LE(r.bottom(), arriba + 34 * mm) << d.text.toStdString() << " en la fila " << fila;
        }
        EXPECT_GT(textos, 0);
    }
    // Small labels, five across and thirteen down: the texts shrink or are
    // cut rather than run into the label below.
    ASSERT_TRUE(files::WriteLines(Basico::Ruta_Fichero("confetclis1.dll"),
                                  {"13", "5", "10", "5", "38", "21", " 1 ", "2", "3", "40", "12", " 0 ", "5", "6", " 1 ",
                                   "7", "8"}));
    // The layout file has just been rewritten, so this comes after the measurements for labels of
    // 66 by 35. The small ones fit the sheet as well: 5 + 5 x 38 = 195 mm across and 10 + 13 x 21
    // = 283 mm down.
    Check("Etiquetas de clientes pequeñas", [&] {
        frmEtiquetasClientes().Entrar(clientes);
        for (int r = 0; r < frmEtiquetasClientes().Grid()->Rows(); ++r)
            frmEtiquetasClientes().Grid()->SetTextMatrix(r, 2, "12");
        frmEtiquetasClientes().Imprimir();
        frmEtiquetasClientes().Close();
    });
    EXPECT_TRUE(all_.isEmpty()) << all_.join("\n").toStdString();
}

TEST_F(OtherPrintoutsTest, TheUsedVehiclesCertificateContractsAndDataSheetKeepTheirTextsApart) {
    // The database and its vehicles table are made first, because the data sheet's form below
    // works on them.
    ASSERT_TRUE(Basico::Crea_Base_Aparatos());
    frmVehiculos().Crea_Tabla_Vehiculos();
    Fill("Ventas.mdb", "Vendedores", 1, {{"Codigo", "001"}, {"Nombre", largo::Nombre()}});
    const QString vehiculo = "MARCA: " + largo::Nombre(30) + "\nMODELO: " + largo::Nombre(40) +
                             "\nNº DE BASTIDOR: VF1AB000012345678\nMATRICULA: 1234-BCD";

    Check("Certificado", [&] {
        FrmCertificado& c = frmCertificado();
        c.Show();
        c.txtmarca->setText(largo::Nombre(30));
        c.txtmatricula->setText("1234-BCD");
        // Only empty fields are filled, which keeps the make and the plate set above. A line edit
        // without a limit of its own reports 32767 characters, hence the cap of 100.
        for (QLineEdit* e : c.Widget()->findChildren<QLineEdit*>())
            if (e->text().isEmpty()) e->setText(largo::Nombre(e->maxLength() < 100 ? e->maxLength() : 100));
        c.txtFijoM[1]->setPlainText(largo::Nombre() + "\n" + largo::Nombre());
        c.Command26->click();
        c.Close();
    });
    Check("Contrato de compraventa", [&] {
        frmContrato().Entrar(largo::Fecha(), largo::Nombre(), "B42000001", largo::Nombre(), "B42000002",
                             largo::Nombre(), largo::Nombre(), vehiculo, "123456789.01");
        frmContrato().txtFijo[4]->setText("1");
        frmContrato().Command26->click();
        frmContrato().Close();
    });
    Check("Préstamo del vehículo", [&] {
        frmContrato2().Entrar(largo::Fecha(), vehiculo);
        FrmContrato2& p = frmContrato2();
        for (QLineEdit* e : p.Widget()->findChildren<QLineEdit*>())
            if (e->text().isEmpty()) e->setText(largo::Nombre(e->maxLength() < 100 ? e->maxLength() : 100));
        // Set after the loop, which fills the empty fields with words; this one has to hold a
        // number.
        p.txtFijo[13]->setText("1");
        p.chImpresion[0]->setChecked(true);
        p.chImpresion[1]->setChecked(true);
        p.Command26->click();
        p.Close();
    });
    Check("Ficha del vehículo", [&] {
        frmVehiculos().Entrar(-1);
        // Unlike the forms above, fields that already hold something are overwritten too, but only
        // those a user could type in. The kilometres are put back to a number afterwards.
        for (QLineEdit* e : frmVehiculos().Widget()->findChildren<QLineEdit*>())
            if (e->isEnabled() && !e->isReadOnly()) e->setText(largo::Nombre(e->maxLength() < 100 ? e->maxLength() : 100));
        for (QComboBox* b : frmVehiculos().Widget()->findChildren<QComboBox*>())
            if (b->isEditable()) b->setEditText(largo::Nombre(40));
        frmVehiculos().Ctl<QLineEdit>("txtKms")->setText("123456789");
        frmVehiculos().Extras_Vehiculo = QStringList{largo::Nombre(), largo::Nombre(50), largo::Nombre(80)};
        frmVehiculos().Rellena_Extras();
        // The choice of printout is a modal dialog, so its answer is queued before the button that
        // opens it is clicked.
        ui::Dialogs::QueueModal([](ui::Form& f) {
            auto& c = static_cast<FrmSelImpresion&>(f);
            QTest::mouseClick(c.OptionSel[0], Qt::LeftButton);
            c.cmdOk->click();
        });
        frmVehiculos().Ctl<QPushButton>("Command26")->click();
        // The chosen option may leave a further form open; it then prints from its own button,
        // with its boxes ticked so that the sheet carries as much as it can.
        if (frmImpVehiculo().IsLoaded()) {
            for (QCheckBox* b : frmImpVehiculo().Widget()->findChildren<QCheckBox*>()) b->setChecked(true);
            frmImpVehiculo().Command26->click();
        }
        frmVehiculos().Close();
    });
    EXPECT_TRUE(all_.isEmpty()) << all_.join("\n").toStdString();
}

// The article list with a few columns and short brands: the concept takes
// the width the others leave, so it wraps less, and every sheet but the
// last fills down to its foot.
TEST_F(OtherPrintoutsTest, TheArticleListGivesItsConceptTheWidthLeftAndFillsItsSheets) {
    Fill("Ventas.mdb", "Arts", 90, {{"CInt", "%1"}, {"CBarras", largo::Codigo() + "%1"}, {"Marca", "Bosch"},
                                    {"Existencias", "12"}});
    // Código, Concepto, Marca, PVP and Existencias.
    // One brand longer than the others: it prints whole.
    Sql("Ventas.mdb", "UPDATE Arts SET Marca = 'Mann-Filter' WHERE CInt = '7'");
    // One flag for each column in the picker's order, the order of the headings listed in the
    // locators' test below. The ones stand at places 1, 2, 3, 6 and 10: Código, Concepto, Marca,
    // PVP and Exist.
    ASSERT_TRUE(files::WriteLines(PathOf("SelImpArts.Ini"),
                                  {" 1 ", " 1 ", " 1 ", " 0 ", " 0 ", " 1 ", " 0 ", " 0 ", " 0 ", " 1 ", " 0 "}));
    rec_ = &print::UseRecorder();
    frmLocArts().Entrar("CBarras", 0);
    frmLocArts().Localizar();
    ui::Dialogs::QueueModal([](ui::Form& f) { f.Ctl<QPushButton>("Command6")->click(); });
    frmLocArts().Ctl<QPushButton>("Command6")->click();
    frmLocArts().Close();
    // The last sheet may end short, so at least two sheets before it are wanted for the check that
    // they fill to the foot.
    ASSERT_GE(rec_->Pages(), 3);
    // The joined complaints are compared with an empty string, so a failure shows their text.
    EXPECT_EQ(PrintCheck::ShortPages(*rec_, "Artículos").join("\n").toStdString(), "");
    EXPECT_EQ(PrintCheck::Defects(*rec_, "Artículos").join("\n").toStdString(), "");
    EXPECT_NE(rec_->FindText("Mann-Filter"), nullptr) << "the long brand prints whole";
    EXPECT_EQ(PrintCheck::BrokenWords(*rec_, "Artículos", Texts("Ventas.mdb", "Arts")).join("\n").toStdString(), "");
    // The table spans the printable width.
    const double derecha = print::Printer().ScaleWidth() - 400;
    // The table's right edge is the farthest one among the first page's boxes. With a printable
    // width of 11500 twips it must fall between 11070 and 11130.
    double mas = 0;
    for (const print::Drawn& d : rec_->Items())
        if (d.kind == print::Drawn::Kind::Box && d.page == 1) mas = std::max(mas, d.x2);
    EXPECT_NEAR(mas, derecha, 30);
    const QString concepto = largo::Nombre();
    std::map<long, int> lineas;   // the concept's lines of the first page, by the row they start in
    int enPagina = 0;
    // Counts the printed lines of concepts on the first page. Pieces of ten characters or fewer
    // are not counted, as they could be a stray word of another column.
    for (const print::Drawn& d : rec_->Items())
        if (d.kind == print::Drawn::Kind::Text && d.page == 1 && concepto.contains(d.text.trimmed()) &&
            d.text.trimmed().size() > 10)
            ++enPagina;
    int filas = 0;
    // Each row prints one bar code beginning with this text, so the codes give the number of rows.
    // Twenty rows allow at most sixty lines of concept.
    for (const print::Drawn& d : rec_->Items())
        if (d.kind == print::Drawn::Kind::Text && d.page == 1 && d.text.startsWith(largo::Codigo())) ++filas;
    ASSERT_GT(filas, 0);
    // At 10 points 100 characters need three lines of what the other columns
    // leave (four at the concept's own width); the brand keeps to "Bosch".
    EXPECT_LE(enPagina, 3 * filas) << enPagina << " lines of concept for " << filas << " rows";
    const print::Drawn* marca = rec_->FindText("Marca");
    ASSERT_NE(marca, nullptr);
    // The filled box that spans the Marca heading from side to side is the heading's cell, and its
    // width is the column's. The limit comes to 1720 twips.
    for (const print::Drawn& d : rec_->Items())
        if (d.kind == print::Drawn::Kind::Box && d.filled && d.page == 1 && d.x1 <= marca->x1 && d.x2 >= marca->x2)
            // "Mann-Filter": 11 characters of Courier New 10, 120 twips each, and its margins.
            EXPECT_LT(d.x2 - d.x1, 11 * 120 + 400) << "the brand column takes what its texts need";
}

TEST_F(OtherPrintoutsTest, TheLocatorsListsThroughTheirPickersKeepTheirTextsApart) {
    Fill("Ventas.mdb", "Clientes", 40, {{"Codigo", "%1"}});
    Fill("Ventas.mdb", "Proveedores", 40, {{"Codigo", "%1"}});
    Fill("Ventas.mdb", "Arts", 40, {{"CInt", "%1"}, {"CBarras", largo::Codigo() + "%1"}, {"Existencias", "123456789"}});
    Fill("Ventas.mdb", "Vendedores", 40, {{"Codigo", "%1"}});
    // Eleven ticks choose the full set of columns, more than one sheet's width holds for the
    // articles, so their list is split into bands over several sheets.
    for (const char* ini : {"SelImpClis.Ini", "SelImpProvs.Ini", "SelImpArts.Ini"})
        ASSERT_TRUE(files::WriteLines(PathOf(ini), QStringList(11, " 1 ")));
    // Called right before each click on the list's print button, since a queued answer serves the
    // next modal dialog that opens.
    auto picker = [] { ui::Dialogs::QueueModal([](ui::Form& f) { f.Ctl<QPushButton>("Command6")->click(); }); };
    Check_Listado("Localizador de clientes", [&] {
        frmLocClientes().Entrar("Nombre", 0);
        frmLocClientes().Localizar();
        picker();
        frmLocClientes().Ctl<QPushButton>("Command6")->click();
        frmLocClientes().Close();
    }, Texts("Ventas.mdb", "Clientes"));
    Check_Listado("Localizador de proveedores", [&] {
        frmLocProveedores().Entrar("Proveedor", 0);
        frmLocProveedores().Localizar();
        picker();
        frmLocProveedores().Ctl<QPushButton>("Command6")->click();
        frmLocProveedores().Close();
    }, Texts("Ventas.mdb", "Proveedores"));
    auto articulos = [&] {
        frmLocArts().Entrar("CBarras", 0);
        frmLocArts().Localizar();
        picker();
        frmLocArts().Ctl<QPushButton>("Command6")->click();
        frmLocArts().Close();
    };
    Check_Listado("Localizador de artículos", articulos, Texts("Ventas.mdb", "Arts"));
    // Every sheet names its rows by their code, and no sheet holds a band of
    // one column: a narrow last band folds into the others.
    {
        rec_ = &print::UseRecorder();
        articulos();
        const QStringList cabeceras{"Código", "Concepto", "Marca", "Familia", "Proveedor", "PVP", "PVP+Imp.",
                                    "P.Coste", "P.Coste+Imp", "Exist.", "Mín."};
        // Headings are gathered by sheet through an exact match, so a cell that merely contains
        // such a word does not count as a heading.
        std::map<int, QStringList> porHoja;
        for (const print::Drawn& d : rec_->Items())
            if (d.kind == print::Drawn::Kind::Text && cabeceras.contains(d.text)) porHoja[d.page] << d.text;
        ASSERT_FALSE(porHoja.empty());
        for (const auto& [hoja, heads] : porHoja) {
            EXPECT_TRUE(heads.contains("Código")) << "hoja " << hoja << ": " << heads.join(", ").toStdString();
            // The code and at least two more columns: a sheet with only Código and Mín. has two
            // headings and fails.
            EXPECT_GE(heads.size(), 3) << "hoja " << hoja << ": " << heads.join(", ").toStdString();
        }
    }
    Check_Listado("Localizador de técnicos", [&] {
        frmLocVendedores().Entrar("Nombre", 0);
        frmLocVendedores().Localizar();
        picker();
        frmLocVendedores().Ctl<QPushButton>("Command6")->click();
        frmLocVendedores().Close();
    }, Texts("Ventas.mdb", "Vendedores"));
    EXPECT_TRUE(all_.isEmpty()) << all_.join("\n").toStdString();
}
