// The used-vehicle locator (search, hand-over, deletion, printed list and
// catalogue), the history of a plate and the models editor.
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "common/MonedaActiva.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/ValoresDefecto.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "support/OtroPuesto.h"
#include "usedvehicles/frmGestModelos.h"
#include "usedvehicles/frmHistorialVehiculos.h"
#include "usedvehicles/frmLocVehiculos.h"
#include "usedvehicles/frmVehiculos.h"

#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cstdio>

namespace {

// The windows come from accessor functions such as frmLocVehiculos(), so one instance outlives a
// test. The fixture therefore prepares the sales database before a test and closes the windows
// after it, so that nothing typed or loaded passes to the next one.
class UsedVehicleLocator : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ui::Dialogs::Reset();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        Basico::Perfil_Actual.clear();
        // In spite of its extension this is a plain text file of ten lines, and their order
        // matters because they carry no names.
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 1 ", " 1 ", "2", "2", "2", "2", "E", "$"}));
        Basico::Moneda_Activa = "1";
    }
    // The main window's printer choice names no installed printer, so the
    // recorder the test installs stays.
    static void KeepTestPrinter() {
        // The item is appended and then selected by its position: in a list that held three
        // entries it becomes index 3, which is count() - 1.
        auto* list = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
        list->addItem("Impresora de pruebas");
        list->setCurrentIndex(list->count() - 1);
    }
    void TearDown() override {
        // The element type is spelled out because the addresses are of different window classes,
        // and a bare brace list could not settle on the common base ui::Form*. Windows that the
        // test did not load are skipped.
        for (ui::Form* f : std::initializer_list<ui::Form*>{&frmLocVehiculos(), &frmHistorialVehiculos(),
                                                            &frmGestModelos(), &frmVehiculos(), &frmUniversal()})
            if (f->IsLoaded()) f->Close();
        // Nombre_Form is emptied by hand once the window is closed, so the next test does not
        // start with the document type of this one.
        frmUniversal().Nombre_Form.clear();
        TestEnv::TearDown();
    }
    // The ASSERT inside leaves this helper but not the calling test: a statement that fails marks
    // the test as failed, and the test still runs on. The base defaults to the sales database; the
    // history test passes a yearly one.
    void Ejecuta(const QString& sql, const QVariantList& params = {}, const QString& base = "Ventas.mdb") {
        db::Database v = db::Database::Open(PathOf(base));
        ASSERT_TRUE(v.Execute(sql, params)) << sql.toStdString() << db::Err::Description().toStdString();
    }
    // A new connection is opened for the query, so the result is what the database holds and not
    // what a window still shows.
    QVariant Valor(const QString& sql) { return db::Database::Open(PathOf("Ventas.mdb")).Scalar(sql); }
    // Fields that no test varies are fixed here. precio feeds the price filters, while totalV is
    // the amount the list shows, so the two are given different values. Leaving out ruta binds a
    // null QVariant, which stores NULL: a vehicle without a photo.
    void Vehiculo(int id, const QString& ref, const QString& placa, const QString& marca, const QString& modelo,
                  double precio, double totalV, int vendido, const QVariant& ruta = QVariant()) {
        Ejecuta("INSERT INTO Vehiculos (ID, Referencia, Matricula, Marca, Modelo, Carroceria, Combustible, Ano, Kms, "
                "Precio, TotalV, Vendido, Ruta, Tipo, Color) VALUES (?, ?, ?, ?, ?, 'Turismo', 'Diesel', '2019', 85000, "
                "?, ?, ?, ?, 'Coche', 'Rojo')",
                {id, ref, placa, marca, modelo, precio, totalV, vendido, ruta});
    }
    static FrmLocVehiculos& L() { return frmLocVehiculos(); }
    // Reading starts at row 1 because row 0 is the heading. A grid that holds just its heading
    // gives an empty list, which is how a search without results is compared.
    static QStringList Columna(ui::Grid* g, int c, int desde = 1) {
        QStringList out;
        for (int r = desde; r < g->Rows(); ++r) out << g->TextMatrix(r, c);
        return out;
    }
};

// Compares the text of the SELECT itself, so the spacing counts as well as the conditions. No
// vehicle is stored, since nothing is listed here.
TEST_F(UsedVehicleLocator, TheFiltersMakeTheStatementWithQuotesDoubled) {
    L().Entrar(1);
    struct Caso { const char* control; const char* texto; const char* where; };
    // In a price the dot groups thousands and the comma marks decimals, so "1.000,50" has to reach
    // the statement as 1000.5. The first case, with no control, expects the statement without a
    // WHERE.
    const Caso casos[] = {
        {"", "", ""},
        {"cmbModelo", "D'Arc", " WHERE Modelo = 'D''Arc'"},
        {"txtPrecioIni", "1000", " WHERE Precio>=1000"},
        {"txtPrecioIni", "1.000,50", " WHERE Precio>=1000.5"},
        {"txtPrecioFin", "5000,5", " WHERE Precio<=5000.5"},
    };
    const QString base = "SELECT ID, Referencia, Matricula, Marca, Modelo, Combustible, Ano, Kms, TotalV FROM Vehiculos";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.control);
        // Closing and entering again empties the filters; otherwise the price of one case would
        // still be in the WHERE of the next.
        L().Close();
        L().Entrar(1);
        // The first letter of the control name picks the widget type: "cmb..." is a combo box,
        // "txt..." a line edit, and an empty name leaves the filters untouched.
        if (*c.control == 'c') L().Ctl<QComboBox>(c.control)->setEditText(c.texto);
        else if (*c.control) L().Ctl<QLineEdit>(c.control)->setText(c.texto);
        EXPECT_EQ(L().Construye_Consulta(), base + c.where);
    }
    L().Ctl<QComboBox>("cmbMarca")->setEditText("Seat");
    L().Ctl<QComboBox>("cmbEstado")->setCurrentIndex(1);
    // The final price was typed by the last case of the loop and is still in its box, hence
    // Precio<=5000.5 between the two filters set here. State 1 takes in the Vendido values 0 and
    // 1.
    EXPECT_EQ(L().Construye_Consulta(), base + " WHERE Marca = 'Seat' AND Precio<=5000.5 AND  ( Vendido=0 OR  Vendido=1 )");
    // A price that is no number finds nothing.
    for (const char* malo : {"abc", "12abc", "1e308"}) {
        // The whole statement comes back empty, not just the price condition, although the make
        // and the state are still set. "1e308" is refused too, even though it could be read as a
        // double.
        L().Ctl<QLineEdit>("txtPrecioIni")->setText(malo);
        EXPECT_EQ(L().Construye_Consulta(), "") << malo;
    }
}

// The steps build on each other: the search cases leave their filters behind, the deletion acts on
// the row opened before it, and the later row numbers count on that vehicle being gone.
TEST_F(UsedVehicleLocator, SearchesListOpenDeleteAndHandTheVehicleOver) {
    Vehiculo(1, "100", "1111-AAA", "Seat", "Ibiza", 9000, 1210, 0);
    Vehiculo(2, "101", "2222-BBB", "Seat", "Leon", 12000, 14520, 1);
    Vehiculo(3, "102", "3333-CCC", "Audi", "A3", 20000, 24200, 2);
    // Entering the window already lists the vehicles: the grid is read next without a search
    // having been asked for.
    L().Entrar(1);
    ui::Grid* g = L().Grid();
    EXPECT_EQ(Columna(g, 2), QStringList({"100", "101", "102"}));
    EXPECT_EQ(g->TextMatrix(0, 2), "Código");
    EXPECT_EQ(g->ColWidth(1), 0);
    // The last column gets what the others leave: 10815 - 9800 = 1015, with 15 units of tolerance
    // for rounding.
    EXPECT_NEAR(g->ColWidth(9), 10815 - 9800, 15);
    EXPECT_EQ(g->TextMatrix(1, 8), "85000");
    EXPECT_EQ(g->TextMatrix(1, 9), "1210.00");
    // Every column of numbers and its heading stand on one side, the right.
    for (int c : {2, 7, 8, 9}) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(g->DisplayAlignment(0, c) & Qt::AlignRight);
        EXPECT_TRUE(g->DisplayAlignment(1, c) & Qt::AlignRight);
    }
    EXPECT_TRUE(L().Ctl<QPushButton>("cmdOK")->isHidden());
    EXPECT_FALSE(L().Ctl<QPushButton>("Command3")->isHidden());   // the query in the place they share

    struct Caso { const char* marca; int estado; const char* desde; const char* hasta; QStringList codigos; };
    // The stored vehicles have Vendido 0, 1 and 2 in that order. State 0 does not filter, 1 lists
    // 100 and 101, 2 lists just 100, and 4 lists 102. The last case shows that an unreadable price
    // empties the list instead of being ignored.
    const Caso casos[] = {
        {"Seat", 0, "", "", {"100", "101"}},
        {"", 2, "", "", {"100"}},
        {"", 1, "", "", {"100", "101"}},
        {"", 4, "", "", {"102"}},
        {"", 0, "10000", "25000", {"101", "102"}},
        {"Seat", 0, "abc", "", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigos.join(",").toStdString());
        // The four criteria are written in each round, blanks included, so no case inherits a
        // filter from the one before.
        L().Ctl<QComboBox>("cmbMarca")->setEditText(c.marca);
        L().Ctl<QComboBox>("cmbEstado")->setCurrentIndex(c.estado);
        L().Ctl<QLineEdit>("txtPrecioIni")->setText(c.desde);
        L().Ctl<QLineEdit>("txtPrecioFin")->setText(c.hasta);
        // Return in the plate box starts the search, so this goes through the window's key
        // handling and not through Localiza_Vehiculos directly.
        QTest::keyClick(L().Ctl<QLineEdit>("txtMatricula"), Qt::Key_Return);
        EXPECT_EQ(Columna(g, 2), c.codigos);
    }

    // Mode 1: a double click opens the record; F6 with no document open writes nothing and closes.
    L().Ctl<QComboBox>("cmbEstado")->setCurrentIndex(0);
    // The last case left "Seat" and the price "abc" behind. Both have to go, or the list would
    // stay empty and row 2 would not exist.
    L().Ctl<QComboBox>("cmbMarca")->setEditText("");
    L().Ctl<QLineEdit>("txtPrecioIni")->clear();
    L().Localiza_Vehiculos();
    // Row 0 is the heading, so row 2 is the second vehicle, ID 2.
    g->SetRow(2);
    emit g->DblClick();
    ASSERT_TRUE(frmVehiculos().IsVisible());
    EXPECT_EQ(frmVehiculos().ID_Vehiculo(), 2);
    EXPECT_EQ(frmVehiculos().Ctl<QLineEdit>("txtMatricula")->text(), "2222-BBB");

    // Deletion: No keeps it, Yes removes it and lists again.
    ui::Dialogs::QueueAnswer(ui::vbNo);
    // The answer is queued before the click because the question is asked and answered while
    // click() runs. Row 2 is still selected, so the question concerns vehicle 2.
    L().Ctl<QPushButton>("Command2")->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "¿Está seguro de eliminar el presente registro?");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Vehiculos").toInt(), 3);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    L().Ctl<QPushButton>("Command2")->click();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Vehiculos WHERE ID = 2").toInt(), 0);
    // No search is called here: the deletion itself has to refresh the grid.
    EXPECT_EQ(Columna(g, 2), QStringList({"100", "102"}));

    // Mode 3 hands the plate to the history window, which does not search yet.
    frmHistorialVehiculos().Show();
    L().Entrar(3);
    // With vehicle 2 deleted, row 2 now holds code 102, whose plate is 3333-CCC.
    g->SetRow(2);
    QTest::keyClick(L().Ctl<QLineEdit>("txtMatricula"), Qt::Key_F6);
    EXPECT_FALSE(L().IsLoaded());
    EXPECT_EQ(frmHistorialVehiculos().Matricula()->text(), "3333-CCC");
    ui::Grid* lista = frmHistorialVehiculos().Grid();
    // The cell is read only if the grid has it; a history grid with no rows counts as empty too.
    // Either way its heading must not have been filled in, as a search would do.
    EXPECT_EQ(lista->Rows() > 0 && lista->Cols() > 1 ? lista->TextMatrix(0, 1) : QString(), "");

    // The heading row hands nothing over and the locator stays.
    L().Entrar(1);
    // No vehicle has this make, so the grid keeps just its heading and F6 finds no vehicle row to
    // hand over.
    L().Ctl<QComboBox>("cmbMarca")->setEditText("Nada");
    L().Localiza_Vehiculos();
    QTest::keyClick(L().Ctl<QLineEdit>("txtMatricula"), Qt::Key_F6);
    EXPECT_TRUE(L().IsVisible());
}

TEST_F(UsedVehicleLocator, TheEditorAsksAndReceivesTheVehicleInItsLineEntry) {
    // The document editor works on the database of the current year, so that has to exist before
    // the window opens.
    Basico::Crea_Base_Ano(QDate::currentDate().year());
    ASSERT_TRUE(files::WriteText(PathOf("Averia.ini"), ""));
    Vehiculo(1, "100", "1111-AAA", "Seat", "Ibiza", 9000, 1210, 0);
    frmUniversal().Abre_Tipo("Fact");
    ASSERT_TRUE(frmUniversal().IsVisible());
    // The tax rates are global state shared with other tests, so they are kept here and put back
    // at the end.
    const QVector<double> tasas = Basico::Tasas_Impuesto;
    Basico::Tasas_Impuesto = {0, 21, 0};

    // No: the article locator, as before.
    ui::Dialogs::QueueAnswer(ui::vbNo);
    frmUniversal().Ctl<QPushButton>("Command5")->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "¿Desea localizar un vehículo de venta?");
    EXPECT_FALSE(L().IsLoaded());

    ui::Dialogs::QueueAnswer(ui::vbYes);
    frmUniversal().Ctl<QPushButton>("Command5")->click();
    ASSERT_TRUE(L().IsVisible());
    // Mode 4 is the locator opened from a document. It offers cmdOK, whereas mode 1 hides that
    // button and shows Command3.
    EXPECT_EQ(L().Mision, 4);
    EXPECT_TRUE(L().Ctl<QPushButton>("Command3")->isHidden());   // the OK button alone in their place
    L().Grid()->SetRow(1);
    L().Ctl<QPushButton>("cmdOK")->click();
    EXPECT_FALSE(L().IsLoaded());
    EXPECT_EQ(frmUniversal().Ctl<QComboBox>("cmbCodigo")->currentText(), "100");
    EXPECT_EQ(frmUniversal().Ctl<QComboBox>("cmbConcepto")->currentText(), "Seat Ibiza");
    // The line receives the price before tax, worked out from TotalV: 1210 / 1.21 = 1000 with the
    // 21 set above. The vehicle's Precio, 9000, is not what is handed over.
    EXPECT_DOUBLE_EQ(frmUniversal().Ctl<QLineEdit>("txtPrecio")->text().toDouble(), 1000);
    Basico::Tasas_Impuesto = tasas;
}

// Five vehicles are the smallest number that fills one catalogue page of four and starts a second.
// The second vehicle gets a NULL photo path.
TEST_F(UsedVehicleLocator, TheListPrintsItsCriteriaAndTheCatalogueFourSheetsAPage) {
    QImage foto(200, 100, QImage::Format_RGB32);
    foto.fill(Qt::blue);
    ASSERT_TRUE(foto.save(PathOf("f.jpg"), "JPG"));
    for (int i = 1; i <= 5; ++i)
        Vehiculo(i, QString::number(100 + i), QString("P%1").arg(i), "Seat", "Ibiza", 9000, 1210, 0,
                 i == 2 ? QVariant() : QVariant(PathOf("f.jpg")));
    L().Entrar(1);
    KeepTestPrinter();
    // The recorder takes the place of a printer and keeps what is drawn, with its text, position
    // and page, so the checks need no paper.
    print::Recorder& rec = print::UseRecorder();

    // The five vehicles cost 9000, so this filter removes none of them; it is there to give the
    // printout a criterion to show.
    L().Ctl<QLineEdit>("txtPrecioFin")->setText("20000");
    L().Localiza_Vehiculos();
    L().Ctl<QPushButton>("Command6")->click();
    EXPECT_EQ(rec.EndedDocuments(), 1);
    const print::Drawn* etiqueta = rec.FindText("Precio final: ");
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_DOUBLE_EQ(etiqueta->x1, 6000);
    const print::Drawn* valor = rec.FindText("20000");
    ASSERT_NE(valor, nullptr);
    // Equal y1 values mean that the label and its value stand on the same printed line.
    EXPECT_DOUBLE_EQ(valor->y1, etiqueta->y1);
    // A criterion left blank is not printed at all, not even its label.
    EXPECT_EQ(rec.FindText("Código: "), nullptr);
    const QString titulo = "Garvendo - Localización de vehículos - " +
                           QDate::currentDate().toString("dd/MM/yyyy") + " - Pág. 1";
    EXPECT_EQ(rec.Texts().count(titulo), 1);

    // Without this, the pages and texts of the printed list would be counted as part of the
    // catalogue.
    rec.Clear();
    L().Ctl<QPushButton>("Command4")->click();
    EXPECT_EQ(rec.Pages(), 2);
    EXPECT_TRUE(rec.Texts(1).contains(" - Catálogo 1"));
    EXPECT_TRUE(rec.Texts(2).contains(" - Catálogo 2"));
    // Four bands on the first page; the second vehicle has no photo: its band is blank.
    EXPECT_EQ(rec.Texts(1).count("Seat  Ibiza"), 3);
    EXPECT_EQ(rec.Texts(2).count("Seat  Ibiza"), 1);
    EXPECT_TRUE(rec.Texts(1).contains(" 85000"));
    EXPECT_TRUE(rec.Texts(1).contains("Turismo"));
    int fotos = 0;
    // Three photos on the first page and one on the second make four; vehicle 2 adds no picture.
    for (const print::Drawn& d : rec.Items())
        if (d.kind == print::Drawn::Kind::Picture) ++fotos;
    EXPECT_EQ(fotos, 4);
}

TEST_F(UsedVehicleLocator, ACatalogueOfAHundredVehiclesPrintsInAFewSeconds) {
    QImage foto(800, 600, QImage::Format_RGB32);
    foto.fill(Qt::green);
    ASSERT_TRUE(foto.save(PathOf("g.jpg"), "JPG"));
    for (int i = 1; i <= 100; ++i)
        Vehiculo(i, QString::number(i), QString("P%1").arg(i), "Seat", "Ibiza", 9000, 1210, 0, PathOf("g.jpg"));
    L().Entrar(1);
    KeepTestPrinter();
    print::Recorder& rec = print::UseRecorder();
    // The clock starts once the vehicles are stored and the list is loaded, so the printing of the
    // catalogue is what gets measured.
    QElapsedTimer t;
    t.start();
    L().Imprime_Catalogo();
    std::printf("Catalogue of 100 vehicles: %lld ms\n", static_cast<long long>(t.elapsed()));
    EXPECT_LT(t.elapsed(), Budget(3000));
    EXPECT_EQ(rec.Pages(), 26);   // 25 full pages and the header-only page after the last fourth band
}

TEST_F(UsedVehicleLocator, TheHistoryListsThePlatesDocumentsFromThisYearBack) {
    const int ano = QDate::currentDate().year();
    // The year ano - 2 is left out on purpose: the search walks back year by year and stops at the
    // first missing database, so the document of ano - 3 stays out of the list.
    for (int a : {ano, ano - 1, ano - 3}) Basico::Crea_Base_Ano(a);
    // The table name goes into the text because SQL cannot bind a name; the values are bound. The
    // plate is stored in NSerie, and the date is 5 March of the given year.
    auto doc = [&](int a, const char* tabla, int numero, const QVariant& averia, const QString& placa = "1234 ABC") {
        Ejecuta(QString("INSERT INTO %1 (Numero, Fecha, Averia, Reparacion, NSerie) VALUES (?, ?, ?, 'Cambio', ?)")
                    .arg(tabla),
                {numero, QString("%1-03-05").arg(a), averia, placa}, QString("%1.mdb").arg(a));
    };
    doc(ano, "GralPres", 7, "Ruido");
    doc(ano, "GralFact", 3, QVariant());
    doc(ano, "GralFact", 4, "Otro", "9999 ZZZ");
    doc(ano - 1, "GralReps", 9, "Frenos");
    doc(ano - 3, "GralAlb", 1, "Antiguo");   // beyond the missing year: never reached

    FrmHistorialVehiculos& h = frmHistorialVehiculos();
    h.Show();
    h.Matricula()->setText("1234 ABC");
    QTest::keyClick(h.Matricula(), Qt::Key_Return);
    ui::Grid* g = h.Grid();
    // The heading, three documents and one blank closing row make 5. The invoice of the other
    // plate is left out.
    ASSERT_EQ(g->Rows(), 5);
    // Within a year the order is by kind of document and not by entry: the invoice comes before
    // the estimate that was stored first.
    EXPECT_EQ(Columna(g, 5), QStringList({"Fact", "Pres", "Rep", ""}));
    EXPECT_EQ(Columna(g, 4), QStringList({"3", "7", "9", ""}));
    // Row 1 is invoice 3, whose Averia is NULL; it shows as an empty cell.
    EXPECT_EQ(g->TextMatrix(1, 2), "");
    EXPECT_EQ(g->TextMatrix(3, 1), QString("05/03/%1").arg(ano - 1));
    // A second search does not add up; a plate with a quote is searched literally.
    h.Matricula()->setText("12' OR '1'='1");
    h.Localizar();
    // Just the heading and the blank closing row. Had the quote ended the SQL text, the OR would
    // have matched stored documents and listed them.
    EXPECT_EQ(g->Rows(), 2);

    h.Matricula()->setText("1234 ABC");
    h.Localizar();
    KeepTestPrinter();
    print::Recorder& rec = print::UseRecorder();
    h.Ctl<QPushButton>("Command26")->click();
    EXPECT_EQ(rec.EndedDocuments(), 1);
    EXPECT_TRUE(rec.Texts().contains("Matricula: 1234 ABC"));
    EXPECT_TRUE(rec.Texts().contains("Frenos"));

    // The small button opens the locator in mode 3; Esc closes.
    h.Ctl<QPushButton>("Command4")->click();
    EXPECT_EQ(L().Mision, 3);
    EXPECT_TRUE(L().IsVisible());
    QTest::keyClick(h.Matricula(), Qt::Key_Escape);
    EXPECT_FALSE(h.IsLoaded());
}

TEST_F(UsedVehicleLocator, TheHistoryOfAPlateAnswersQuicklyOverManyDocuments) {
    const int ano = QDate::currentDate().year();
    // Ten years without a gap, from ano down to ano - 9, so the search does not stop early and has
    // to read all the databases.
    for (int a = ano; a > ano - 10; --a) {
        Basico::Crea_Base_Ano(a);
        db::Database d = db::Database::Open(PathOf(QString("%1.mdb").arg(a)));
        // One transaction holds the 5000 inserts of a year; committing them one by one would make
        // the preparation far slower.
        ASSERT_TRUE(d.BeginTrans());
        for (int i = 0; i < 5000; ++i)
            d.Execute("INSERT INTO GralFact (Numero, Fecha, NSerie) VALUES (?, '2020-01-01', ?)",
                      {i, QString("P%1").arg(i)});
        d.CommitTrans();
    }
    FrmHistorialVehiculos& h = frmHistorialVehiculos();
    h.Show();
    h.Matricula()->setText("P77");
    QElapsedTimer t;
    t.start();
    h.Localizar();
    std::printf("Plate history over 10 yearly files: %lld ms\n", static_cast<long long>(t.elapsed()));
    EXPECT_LT(t.elapsed(), Budget(300));
    // The heading, one document from each of the ten years and the blank closing row make 12. The
    // plate has to match in full: P770 to P779 are stored as well and would add rows if a prefix
    // were enough.
    EXPECT_EQ(h.Grid()->Rows(), 12);
}

TEST_F(UsedVehicleLocator, ASearchOverFiveThousandVehiclesListsAtOnce) {
    {
        db::Database v = db::Database::Open(PathOf("Ventas.mdb"));
        ASSERT_TRUE(v.BeginTrans());
        for (int i = 1; i <= 5000; ++i)
            v.Execute("INSERT INTO Vehiculos (ID, Referencia, Matricula, Marca, Modelo, TotalV, Vendido) "
                      "VALUES (?, ?, ?, 'Seat', 'Ibiza', 1000, 0)",
                      {i, QString::number(i), QString("M%1").arg(i)});
        ASSERT_TRUE(v.CommitTrans());
    }
    L().Entrar(1);
    QElapsedTimer t;
    t.start();
    L().Localiza_Vehiculos();
    std::printf("Locator search over 5000 vehicles: %lld ms\n", static_cast<long long>(t.elapsed()));
    EXPECT_LT(t.elapsed(), Budget(500));
    // 5000 vehicles plus the heading, so the last one stands in row 5000.
    ASSERT_EQ(L().Grid()->Rows(), 5001);
    EXPECT_EQ(L().Grid()->TextMatrix(5000, 9), "1000.00");
}

// One window stays open throughout, so the counts are cumulative: Seat begins with Ibiza alone,
// since Leon belongs to Audi, and ends with three models.
TEST_F(UsedVehicleLocator, TheModelsEditorAddsAndDeletesTheModelsOfAMake) {
    Ejecuta("INSERT INTO MarcaV (Nombre) VALUES ('Seat')");
    Ejecuta("INSERT INTO MarcaV (Nombre) VALUES ('O''Neil')");
    Ejecuta("INSERT INTO Modelos (nombre, Marca) VALUES ('Ibiza', 'Seat')");
    Ejecuta("INSERT INTO Modelos (nombre, Marca) VALUES ('Leon', 'Audi')");
    FrmGestModelos& m = frmGestModelos();
    m.Entrar();
    QLineEdit* modelo = m.Ctl<QLineEdit>("txtModelo");
    QListWidget* lista = m.Ctl<QListWidget>("List");
    EXPECT_FALSE(modelo->isEnabled());
    QComboBox* marca = m.Ctl<QComboBox>("cmbMarca");
    EXPECT_EQ(marca->currentText(), "");
    m.Introduce_Modelo();   // no make chosen: nothing
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Modelos").toInt(), 2);

    marca->setCurrentIndex(marca->findText("Seat"));
    // Qt emits activated when the user picks an entry, not when code calls setCurrentIndex, so the
    // signal is sent by hand to make the window load the models of the make.
    emit marca->activated(marca->currentIndex());
    ASSERT_TRUE(modelo->isEnabled());
    ASSERT_EQ(lista->count(), 1);
    struct Caso { const char* texto; const char* mensaje; int filas; };
    // filas is the length of the list after the case, carried over from the one before: two
    // refusals leave it at 1, then two additions make it 2 and 3. "IBIZA" is refused because upper
    // and lower case count as the same name.
    const Caso casos[] = {
        {"", "No se puede dejar el modelo en blanco.", 1},
        {"IBIZA", "El modelo que desea introducir ya existe.", 1},
        {"Leon", "", 2},        // listed under another make only
        {"Ibiza ", "", 3},      // a trailing blank is another name
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // The last message is cleared so that an expected "" proves that this case showed none.
        ui::Dialogs::ClearShown();
        modelo->setFocus();
        modelo->setText(c.texto);
        QTest::keyClick(modelo, Qt::Key_Return);
        EXPECT_EQ(ui::Dialogs::LastPrompt(), c.mensaje);
        EXPECT_EQ(lista->count(), c.filas);
        // The box is emptied only after a model is added; after a refusal the text stays for
        // correction.
        if (!*c.mensaje) EXPECT_EQ(modelo->text(), "");
    }
    EXPECT_EQ(modelo->maxLength(), 30);

    // A make with a quote; delete asks and removes the model of that make only.
    marca->setCurrentIndex(marca->findText("O'Neil"));
    emit marca->activated(marca->currentIndex());
    modelo->setText("Leon");
    QTest::keyClick(modelo, Qt::Key_Return);
    ASSERT_EQ(lista->count(), 1);
    lista->setCurrentRow(0);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    m.Ctl<QPushButton>("butEliminar")->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "¿Está seguro de eliminar la marca Leon?");
    EXPECT_EQ(lista->count(), 0);
    // Leon was stored under Audi, Seat and O'Neil. Two must remain, which shows that the deletion
    // looked at the make as well as the name.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Modelos WHERE nombre = 'Leon'").toInt(), 2);

    // The record offers the new models of the make.
    frmVehiculos().Entrar(-1);
    QComboBox* vm = frmVehiculos().Ctl<QComboBox>("cmbMarca");
    vm->setCurrentIndex(vm->findText("Seat"));
    emit vm->activated(vm->currentIndex());
    // Ibiza, Leon and "Ibiza " with its trailing blank.
    EXPECT_EQ(frmVehiculos().Ctl<QComboBox>("cmbModelo")->count(), 3);

    QTest::keyClick(modelo, Qt::Key_Escape);
    EXPECT_FALSE(m.IsLoaded());
}

// Another workstation adds the model (in other letters) while this one adds
// it from a list that does not show it yet: the model is stored once, and the
// user is told it exists.
TEST_F(UsedVehicleLocator, AModelAnotherWorkstationAddsMeanwhileIsNotAddedTwice) {
    Ejecuta("INSERT INTO MarcaV (Nombre) VALUES ('Seat')");
    Ejecuta("INSERT INTO Modelos (nombre, Marca) VALUES ('Ibiza', 'Seat')");
    FrmGestModelos& m = frmGestModelos();
    m.Entrar();
    QComboBox* marca = m.Ctl<QComboBox>("cmbMarca");
    marca->setCurrentIndex(marca->findText("Seat"));
    emit marca->activated(marca->currentIndex());
    QListWidget* lista = m.Ctl<QListWidget>("List");
    ASSERT_EQ(lista->count(), 1);

    OtroPuesto otro(PathOf("Ventas.mdb"));
    // The other workstation writes first and confirms later, so the model is not yet in the list
    // that this window loaded above.
    ASSERT_TRUE(otro.Escribe("INSERT INTO Modelos (nombre, Marca) VALUES ('arona', 'Seat')"));
    otro.ConfirmaEn(300);
    QLineEdit* modelo = m.Ctl<QLineEdit>("txtModelo");
    modelo->setFocus();
    modelo->setText("ARONA");
    ui::Dialogs::ClearShown();
    QTest::keyClick(modelo, Qt::Key_Return);
    EXPECT_TRUE(otro.Confirmado());
    // Ibiza and arona: "ARONA" did not become a third row, since the names differ only in their
    // letters' case.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Modelos WHERE Marca = 'Seat'").toInt(), 2);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El modelo que desea introducir ya existe.");
    // The refusal also reloads the list, which goes from one model to two.
    EXPECT_EQ(lista->count(), 2) << "the list shows the model added elsewhere";
    EXPECT_EQ(modelo->text(), "ARONA");
}

}  // namespace
