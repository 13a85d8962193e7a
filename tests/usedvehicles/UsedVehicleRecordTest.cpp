// The used-vehicle record: proposing the code, checking and saving the
// fields, showing a stored vehicle, deleting it, and its keys.
#include "data/Instalacion.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmConfGral.h"
#include "support/TestEnv.h"
#include "usedvehicles/binding/mdIDE.h"
#include "usedvehicles/frmVehiculos.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The tests drive the real record window against a sales database in the test's folder and then
// read the tables directly. What the window shows and what was stored are thus checked apart from
// each other.
class UsedVehicleRecord : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ui::Dialogs::Reset();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        frmVehiculos().Crea_Tabla_Vehiculos();
        db::Database v = Ventas();
        // The results are not checked because some statements may fail for harmless reasons: the
        // ALTER that adds Serie fails when the CREATE above it has just made that column. The list
        // brings the tables to one shape whatever was there before.
        for (const char* sql :
             {"CREATE TABLE Contadores (Nombre_Form VARCHAR(50), Serie VARCHAR(50), Contador LONG)",
              "CREATE TABLE Arts (cbarras VARCHAR(30), Concepto VARCHAR(50))",
              "CREATE TABLE Fotografias (ReferenciaV VARCHAR(30), Ruta VARCHAR(100))",
              "ALTER TABLE Contadores ADD COLUMN Serie VARCHAR(50)", "ALTER TABLE Vehiculos ADD COLUMN Ruta VARCHAR(100)", "ALTER TABLE Vehiculos ADD COLUMN Cod_radio VARCHAR(50)",
              "ALTER TABLE Vehiculos ADD COLUMN Cod_llave VARCHAR(50)",
              "ALTER TABLE Vehiculos ADD COLUMN Cod_inmovilizador VARCHAR(50)",
              "ALTER TABLE Vehiculos ADD COLUMN Filtro_aceite VARCHAR(50)", "ALTER TABLE Vehiculos ADD COLUMN Otros VARCHAR(50)"})
            v.Execute(sql);
        // Clears the error that such a statement leaves behind, before the window is set up on the
        // completed tables.
        db::Err::Clear();
        frmVehiculos().Inicializa_Controles();
    }
    void TearDown() override {
        frmVehiculos().Close();
        TestEnv::TearDown();
    }

    // A new connection is opened at each call, so the tests see what was really stored and can
    // also play the part of another workstation.
    db::Database Ventas() { return db::Database::Open(PathOf("Ventas.mdb")); }
    QVariant Value(const QString& sql, const QVariantList& params = {}) { return Ventas().Scalar(sql, params); }
    void Counter(const char* key, const char* serie, int value) {
        db::Database v = Ventas();
        // The old row is deleted first, so the key has one row however often a test sets it.
        v.Execute("DELETE FROM Contadores WHERE Nombre_Form = ?", {key});
        ASSERT_TRUE(v.Execute("INSERT INTO Contadores (Nombre_Form, Serie, Contador) VALUES (?, ?, ?)", {key, serie, value}));
    }
    qint64 CounterOf(const char* key) {
        return Value("SELECT Contador FROM Contadores WHERE Nombre_Form = ?", {key}).toLongLong();
    }
    // Vendido and Cod_radio are stored as NULL so that a test can see how the window shows missing
    // values. The purchase date is kept as year, month and day without separators.
    void Store(int id, const char* code, const char* plate) {
        ASSERT_TRUE(Ventas().Execute("INSERT INTO Vehiculos (ID, Referencia, Matricula, Precio, FechaC, Vendido, Cod_radio) "
                                     "VALUES (?, ?, ?, 9500, '20230115', NULL, NULL)",
                                     {id, code, plate}));
    }
    qint64 Rows() { return Value("SELECT COUNT(*) FROM Vehiculos").toLongLong(); }

    FrmVehiculos& F() { return frmVehiculos(); }
    QLineEdit* Box(const char* name) { return F().Ctl<QLineEdit>(name); }
    // Keys act at their release, wherever the focus is.
    void Key(QWidget* target, int key) {
        // sendEvent delivers at once and does not take ownership, so the two events can live on
        // the stack. Both are sent because the window reacts to the release.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
};

TEST_F(UsedVehicleRecord, ANewVehicleIsProposedOneMoreThanTheGreaterCounter) {
    struct Case { int vehiculos, arts; const char* code; };
    // Article codes are automatic, five digits long, in a new data folder.
    ASSERT_EQ(frmConfGral().Formato_Codigo_Articulos(), "00000");
    // The greater counter plus one, padded to five digits: for 7 and 120 that is 121, written
    // "00121". The second case has the greater value on the other side, and two zeros give the
    // first code.
    const Case cases[] = {{7, 120, "00121"}, {130, 120, "00131"}, {0, 0, "00001"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Counter("Vehiculos", "Referencia", c.vehiculos);
        Counter("Arts", "", c.arts);
        F().Entrar(-1);
        EXPECT_EQ(Box("txtReferencia")->text(), c.code);
        // An ID of -1 stands for a vehicle that has not been stored yet.
        EXPECT_EQ(F().ID_Vehiculo(), -1);
        EXPECT_FALSE(F().Ctl<QPushButton>("command11")->isHidden());
        EXPECT_EQ(F().Ctl<QComboBox>("cmbVendido")->currentText(), "En stock");
        // The window is closed so that the next round proposes its code from the counters just
        // set.
        F().Close();
    }
}

TEST_F(UsedVehicleRecord, F6SavesTheRowExtrasCodesAndCountersThenShowsTheNextNewVehicle) {
    Counter("Vehiculos", "Referencia", 7);
    Counter("Arts", "", 120);
    F().Entrar(-1);
    Box("txtMatricula")->setText("1234-BCD");
    // Quotes of both kinds are typed because they are replaced on the way to the table: a single
    // one becomes an acute accent and a double one becomes two backticks.
    Box("txtObservaciones")->setText("Dueño 'único' \"ITV\"");
    Box("txtPrecio")->setText("1000,50");
    Box("txtKms")->setText("12500");
    Box("txtFechaC")->setText("05/03/2024");
    Box("txtFEntregaPrev")->setText("1/4/2024");
    F().Ctl<QComboBox>("cmbMarca")->setEditText("Seat");
    Box("Text12")->setText("R-1");
    F().Ctl<QComboBox>("cmbVendido")->setCurrentIndex(2);
    F().Extras_Vehiculo = QStringList{"Climatizador", "Llantas"};
    Box("txtChasis")->setFocus();
    Key(Box("txtChasis"), Qt::Key_F6);

    EXPECT_EQ(ui::Dialogs::LastPrompt(), "");
    db::Database v = Ventas();
    db::Recordset r = v.OpenRecordset("SELECT * FROM Vehiculos");
    ASSERT_FALSE(r.Eof());
    // The table was empty, so numbering starts at 1.
    EXPECT_EQ(r.FieldLong("ID"), 1);
    EXPECT_EQ(r.FieldText("Referencia"), "00121");
    EXPECT_EQ(r.FieldText("Matricula"), "1234-BCD");
    EXPECT_EQ(r.FieldText("Marca"), "Seat");
    EXPECT_EQ(r.FieldText("Observaciones"), QString::fromUtf8("Dueño ´único´ ``ITV``"));
    EXPECT_DOUBLE_EQ(r.FieldDouble("Precio"), 1000.5);
    EXPECT_DOUBLE_EQ(r.FieldDouble("Kms"), 12500);
    EXPECT_EQ(r.FieldText("FechaC"), "20240305");
    // Day and month typed with one digit are padded: 1/4/2024 is the first of April and is stored
    // as 20240401.
    EXPECT_EQ(r.FieldText("FEntregaPrev"), "20240401");
    // A date left blank is stored as NULL and not as an empty text.
    EXPECT_TRUE(r.FieldIsNull("FGestoria"));
    EXPECT_EQ(r.FieldLong("Vendido"), 2);
    EXPECT_EQ(r.FieldText("Cod_radio"), "R-1");
    EXPECT_DOUBLE_EQ(r.FieldDouble("PorcIvaC"), r.FieldDouble("PorcIvaV"));
    // The inner query sorts by rowid so that the names are joined in the order they were inserted,
    // which has to be the order of Extras_Vehiculo.
    EXPECT_EQ(Value("SELECT group_concat(nombre, '|') FROM (SELECT nombre FROM Extras WHERE ID = 1 ORDER BY rowid)")
                  .toString(),
              "Climatizador|Llantas");
    // Both counters move to the number of the saved code, 121, although they started at 7 and 120.
    EXPECT_EQ(CounterOf("Vehiculos"), 121);
    EXPECT_EQ(CounterOf("Arts"), 121);

    // The window goes on with an empty new vehicle and the next code.
    EXPECT_EQ(F().ID_Vehiculo(), -1);
    EXPECT_EQ(Box("txtReferencia")->text(), "00122");
    EXPECT_EQ(Box("txtMatricula")->text(), "");
    EXPECT_EQ(F().Ctl<QComboBox>("cmbVendido")->currentIndex(), 0);

    // A second vehicle takes the next ID; a lower code leaves the counters
    // where they are.
    Box("txtReferencia")->setText("000005");
    Box("txtMatricula")->setText("9999-ZZZ");
    F().Ctl<QPushButton>("cmdOk")->click();
    EXPECT_EQ(Value("SELECT ID FROM Vehiculos WHERE Matricula = '9999-ZZZ'").toLongLong(), 2);
    EXPECT_EQ(CounterOf("Arts"), 121);
    EXPECT_EQ(CounterOf("Vehiculos"), 121);
}

// The save has to compare its code with the counters as they stand at that moment, not with the
// values read when the code was proposed.
TEST_F(UsedVehicleRecord, CountersMovedOnByAnotherWorkstationMeanwhileAreNotTakenBack) {
    Counter("Vehiculos", "Referencia", 7);
    Counter("Arts", "", 120);
    F().Entrar(-1);
    ASSERT_EQ(Box("txtReferencia")->text(), "00121");
    // Both counters move to 130 after 00121 was proposed. Writing 121 over them would offer codes
    // already given out elsewhere.
    ASSERT_TRUE(Ventas().Execute("UPDATE Contadores SET Contador = 130"));
    Box("txtMatricula")->setText("1234-BCD");
    Key(Box("txtMatricula"), Qt::Key_F6);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "");
    EXPECT_EQ(Value("SELECT Referencia FROM Vehiculos").toString(), "00121");
    EXPECT_EQ(CounterOf("Arts"), 130);
    EXPECT_EQ(CounterOf("Vehiculos"), 130);
    // The next proposal starts from the counters as the other workstation left them: 130 + 1.
    EXPECT_EQ(Box("txtReferencia")->text(), "00131");
}

TEST_F(UsedVehicleRecord, AFieldThatFailsItsCheckStopsTheSaveWithItsMessageAndFocus) {
    // This vehicle supplies the code and the plate that the duplicate cases run into, and the
    // article below supplies the clash with an article code.
    Store(1, "50", "1111-AAA");
    ASSERT_TRUE(Ventas().Execute("INSERT INTO Arts (cbarras) VALUES ('777')"));
    struct Case { const char* field; const char* text; const char* message; };
    const Case cases[] = {
        {"txtReferencia", "", "Referencia es obligatorio"},
        {"txtReferencia", "50", "El valor de Referencia ya existe."},
        {"txtReferencia", "777", "El código introducido ya existe en un artículo."},
        {"txtMatricula", "", "Matrícula es obligatorio"},
        {"txtMatricula", "1111-AAA", "El valor de Matrícula ya existe."},
        {"txtFechaC", "40/13/2024", "Fecha de Compra no es una fecha válida."},
        {"txtPrecio", "abc", "Precio ha de ser un valor numérico."},
        {"txtPrecio", "12abc", "Precio ha de ser un valor numérico."},
        {"txtTotalV", "1e308", "Total Venta: \"1e308\" es demasiado grande para guardarse."},
        {"txtKms", "12 mil", "Kilómetros ha de ser un valor numérico."},
        {"txtRealizaT", "VF1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "Realiza Transferencia admite como máximo 100 caracteres."},
        {"Text12", "R123456789012345678901234567890123456789012345678901", "Cód. radio admite como máximo 50 caracteres."},
        // A double quotation mark is kept as two characters.
        {"txtMatricula", "12345678901234567890123456789\"", "Matrícula admite como máximo 30 caracteres."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        F().Entrar(-1);
        // A valid plate goes in first so that the field of the case is the one that fails; the
        // plate cases then overwrite it.
        Box("txtMatricula")->setText("2222-BBB");
        Box(c.field)->setText(QString::fromUtf8(c.text));
        // An extra is set so that the empty Extras table further down proves that nothing was
        // written before the checks stopped the save.
        F().Extras_Vehiculo = QStringList{"Techo"};
        Key(Box("txtColor"), Qt::Key_F6);
        EXPECT_EQ(ui::Dialogs::LastPrompt(), QString::fromUtf8(c.message));
        EXPECT_EQ(Rows(), 1);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM Extras").toLongLong(), 0);
        // The box holds the text with its quotes already replaced. That is why the last case is
        // too long: 29 digits and one double quote are 30 characters as typed, but 31 once the
        // quote becomes two.
        EXPECT_EQ(Box(c.field)->text(), mdIDE::Limpia_Comillas(QString::fromUtf8(c.text))) << "the form keeps its content";
        // The window is asked for its focus widget because the application-wide one is null while
        // no window is active, as can happen in a test run.
        EXPECT_EQ(F().Widget()->window()->focusWidget(), Box(c.field));
        F().Close();
        ui::Dialogs::Reset();
    }
}

TEST_F(UsedVehicleRecord, AStoredVehicleShowsByItsIdAndSavesOverItsOwnRowOnly) {
    Store(3, "40", "3333-CCC");
    Store(4, "41", "4444-DDD");
    // Vehicle 4 is stored as well, so that a record loaded or saved by anything but its ID would
    // show up.
    F().Entrar(3);
    EXPECT_EQ(Box("txtReferencia")->text(), "40");
    EXPECT_EQ(Box("txtPrecio")->text(), "9500.00");
    EXPECT_EQ(Box("txtFechaC")->text(), "15/01/2023");
    // A NULL Vendido shows as the first choice, and the NULL radio code below shows as an empty
    // box.
    EXPECT_EQ(F().Ctl<QComboBox>("cmbVendido")->currentText(), "En stock");
    EXPECT_EQ(Box("Text12")->text(), "");
    EXPECT_TRUE(F().Ctl<QPushButton>("command11")->isHidden());

    // Its own plate passes; another's does not.
    Box("txtColor")->setText("Rojo");
    Key(Box("txtColor"), Qt::Key_F6);
    EXPECT_EQ(Value("SELECT Color FROM Vehiculos WHERE ID = 3").toString(), "Rojo");
    EXPECT_EQ(Rows(), 2);

    // Deleted on another workstation while shown: nothing is written.
    F().Entrar(4);
    // The row goes while the window still shows it, so the save finds nothing to update. It must
    // neither insert the vehicle again nor touch row 3.
    ASSERT_TRUE(Ventas().Execute("DELETE FROM Vehiculos WHERE ID = 4"));
    Box("txtColor")->setText("Verde");
    Key(Box("txtColor"), Qt::Key_F6);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El vehículo ya no existe.");
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Value("SELECT Color FROM Vehiculos WHERE ID = 3").toString(), "Rojo");
    // The typed text stays in the window after the refusal.
    EXPECT_EQ(Box("txtColor")->text(), "Verde");
}

TEST_F(UsedVehicleRecord, ThePhotoPathIsStoredWhileItsFileExistsAndItsPhotoRowOnce) {
    Store(7, "70", "7777-GGG");
    QFile foto(PathOf("coche.jpg"));
    // An empty file is enough, since what counts for the path is that the file exists.
    ASSERT_TRUE(foto.open(QIODevice::WriteOnly));
    foto.close();
    struct Case { const char* ruta; const char* stored; };
    // The same path is saved twice to see whether the second save repeats its photo row; then
    // comes a path without a file, which leaves Ruta empty.
    const Case cases[] = {{"coche.jpg", "coche.jpg"}, {"coche.jpg", "coche.jpg"}, {"falta.jpg", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ruta);
        F().Entrar(7);
        F().Ctl<QLabel>("lblRuta")->setText(c.ruta);
        F().Ctl<QPushButton>("cmdOk")->click();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "");
        EXPECT_EQ(Value("SELECT Ruta FROM Vehiculos WHERE ID = 7").toString(), c.stored);
    }
    // Three saves leave two rows for code 70, and the label below shows that same number when the
    // record is opened again.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Fotografias WHERE ReferenciaV = '70'").toLongLong(), 2);
    F().Entrar(7);
    EXPECT_EQ(F().Ctl<QLabel>("Label45")->text(), QString::fromUtf8("Total fotografías:2"));
}

TEST_F(UsedVehicleRecord, DeletionAsksAndKeepsTheVehicleOnScreen) {
    Store(5, "60", "5555-EEE");
    ASSERT_TRUE(Ventas().Execute("INSERT INTO Extras (ID, nombre) VALUES (5, 'Radio')"));
    F().Entrar(5);
    ui::Dialogs::QueueAnswer(ui::vbNo);
    F().Ctl<QPushButton>("Command10")->click();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "¿Está seguro de eliminar el presente vehículo?");
    EXPECT_EQ(Rows(), 1);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    F().Ctl<QPushButton>("Command10")->click();
    EXPECT_EQ(Rows(), 0);
    // The deletion takes the vehicle's own row; the row in Extras with the same ID stays.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Extras WHERE ID = 5").toLongLong(), 1);
    // The window keeps the code and the ID of the deleted vehicle instead of moving on to a new
    // one as a save does.
    EXPECT_EQ(Box("txtReferencia")->text(), "60");
    EXPECT_EQ(F().ID_Vehiculo(), 5);
}

TEST_F(UsedVehicleRecord, EscClosesWithoutSavingFromAnyField) {
    F().Entrar(-1);
    F().Muestra_Pestana(2);
    Box("txtMatricula")->setText("6666-FFF");
    // The key goes to a combo box on another page, not to the plate box that was filled in, to
    // show that Esc works wherever the focus is.
    Key(F().Ctl<QComboBox>("cmbCliente"), Qt::Key_Escape);
    EXPECT_FALSE(F().IsLoaded());
    EXPECT_EQ(Rows(), 0);
}

TEST_F(UsedVehicleRecord, TheTabLabelsBringTheirPageToTheFront) {
    F().Entrar(-1);
    F().Muestra_Pestana(3);
    // The others stay shown but take no room, so their fields still take the
    // focus and nothing of them shows in the window.
    QWidget* ventana = F().Widget();
    // The page in front must lie wholly inside the window, while page 0 is shrunk to an empty size
    // without being hidden.
    EXPECT_TRUE(ventana->rect().contains(F().Ctl<QWidget>("pctFrame(3)")->geometry()));
    EXPECT_TRUE(F().Ctl<QWidget>("pctFrame(0)")->size().isEmpty());
    EXPECT_FALSE(F().Ctl<QWidget>("pctFrame(0)")->isHidden());
    EXPECT_TRUE(F().Ctl<QWidget>("txtMatricula")->isVisibleTo(ventana));
    EXPECT_TRUE(F().Ctl<QLabel>("lblPestana(3)")->font().bold());
    EXPECT_FALSE(F().Ctl<QLabel>("lblPestana(0)")->font().bold());
}

// A plain TEST without the fixture: these functions turn text into values and need neither a
// window nor a database.
TEST(UsedVehicleNumbers, ACodeReadsItsLeadingNumberAndDatesAreDayMonthYear) {
    // Blanks are skipped and reading stops at the first letter, so "12 3.5abc" gives 123.5. A text
    // without a leading number gives 0.
    EXPECT_DOUBLE_EQ(mdIDE::Numero_Inicial("12 3.5abc"), 123.5);
    EXPECT_DOUBLE_EQ(mdIDE::Numero_Inicial("ABC"), 0);
    EXPECT_EQ(mdIDE::Fecha_Guardada("5/3/2024"), "20240305");
    // 2023 is not a leap year, so the day does not exist, and the result is an empty text rather
    // than the nearest valid date.
    EXPECT_EQ(mdIDE::Fecha_Guardada("29/02/2023"), "");
    EXPECT_EQ(mdIDE::Fecha_Guardada("40/13/2024"), "");
}

}  // namespace
