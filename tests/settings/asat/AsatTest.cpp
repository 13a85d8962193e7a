// The default-taxes file asat.ini and its window.
#include "support/TestEnv.h"

#include "data/ValoresDefecto.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmImpu.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Checks asat.ini from both ends: the window writes it and the bytes are compared, or the bytes
// are written by hand and read back by the window or by the tax loader. The names, rates and
// withholding live in Basico as shared state, so they are reset around each test. The loader tests
// first create a master database without a default rate, because otherwise the file would not be
// consulted.
class AsatTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        Basico::ResetTaxDefaults();
    }
    void TearDown() override {
        // Some tests read the boxes without going through Entrar, so the window is closed here,
        // before the environment is torn down.
        frmImpu().Close();
        Basico::ResetTaxDefaults();
        TestEnv::TearDown();
    }
    QByteArray FileBytes() {
        QFile f(PathOf("asat.ini"));
        // The marker tells an absent file from an empty one when a comparison fails.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void WriteFile(const QByteArray& bytes) {
        QFile f(PathOf("asat.ini"));
        // A fatal assertion in a void helper leaves the helper, not the test that called it. The
        // file is closed when f goes out of scope, so the bytes are written before the caller goes
        // on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A master database whose rate table marks no default sales rate, so
    // the tax loader falls back on the file.
    void MasterWithoutDefaultRate() {
        db::Database base = db::Database::Create(PathOf("Ventas.mdb"));
        ASSERT_TRUE(base.Execute("CREATE TABLE Nombres_Imp(Nombre VARCHAR(30), Indice INT)"));
        ASSERT_TRUE(base.Execute("CREATE TABLE Tasas_Imp(Tasa1 SINGLE, Tasa2 SINGLE, PVentas INT, PCompras INT)"));
        // The rates 10 and 1.4 differ from those the tests expect, so a 21 or a 5.2 can't have
        // come from this table.
        ASSERT_TRUE(base.Execute("INSERT INTO Tasas_Imp VALUES (10, 1.4, 0, 0)"));
        base.Close();
    }
    // Opens the window, types the five boxes and accepts with `key`
    // (0 = the accept button).
    void TypeAndAccept(const QStringList& values, int key = 0) {
        // Queued before Entrar, which opens the window and lets the handler act on it. The values
        // and the key are captured by copy.
        ui::Dialogs::QueueModal([values, key](ui::Form& f) {
            const char* boxes[] = {"txtNombreImp1", "txtTasaImp1", "txtNombreImp2", "txtTasaImp2", "txtRet"};
            for (int i = 0; i < 5; ++i) f.Ctl<QLineEdit>(boxes[i])->setText(values[i]);
            if (key == 0) {
                f.Ctl<QPushButton>("Command1")->click();
            } else {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(f.Ctl<QLineEdit>("txtRet"), &press);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
                // The key press may already have closed the window, as Escape does, so the release
                // is sent only while it is loaded.
                if (f.IsLoaded()) QApplication::sendEvent(f.Ctl<QLineEdit>("txtRet"), &release);
            }
        });
        frmImpu().Entrar();
    }
};

TEST_F(AsatTest, AcceptWritesFiveLinesThatTheTaxLoaderReadsBack) {
    TypeAndAccept({"IVA", "21", "R. Eq.", "5.2", "0"});
    EXPECT_EQ(FileBytes(), QByteArray("IVA\r\n21\r\nR. Eq.\r\n5.2\r\n0\r\n"));

    MasterWithoutDefaultRate();
    // Clears what accepting left in memory, so the values checked below come from the file.
    Basico::ResetTaxDefaults();
    Basico::Carga_Valores_Defecto();
    EXPECT_EQ(Basico::Nombres_Impuesto[1], "IVA");
    EXPECT_EQ(Basico::Nombres_Impuesto[2], "R. Eq.");
    EXPECT_DOUBLE_EQ(Basico::Tasas_Impuesto[1], 21);
    EXPECT_DOUBLE_EQ(Basico::Tasas_Impuesto[2], 5.2);
    EXPECT_DOUBLE_EQ(Basico::Retencion, 0);
}

TEST_F(AsatTest, ADecimalCommaTypedIsWrittenWithAPoint) {
    TypeAndAccept({"IVA", "21", "R. Eq.", "5,2", "15"}, Qt::Key_F6);
    EXPECT_EQ(FileBytes(), QByteArray("IVA\r\n21\r\nR. Eq.\r\n5.2\r\n15\r\n"));
    MasterWithoutDefaultRate();
    Basico::Carga_Valores_Defecto();
    EXPECT_DOUBLE_EQ(Basico::Tasas_Impuesto[2], 5.2);
    EXPECT_DOUBLE_EQ(Basico::Retencion, 15);
}

TEST_F(AsatTest, AFileWithADecimalCommaIsReadAsTwoItems) {
    WriteFile("IVA\r\n21\r\nR. Eq.\r\n5,2\r\n");
    MasterWithoutDefaultRate();
    Basico::Carga_Valores_Defecto();
    // The comma separates items: "5,2" gives 5 as the second rate and pushes 2 into the next
    // place, the withholding. This is why the window must write a point.
    EXPECT_DOUBLE_EQ(Basico::Tasas_Impuesto[2], 5);
    EXPECT_DOUBLE_EQ(Basico::Retencion, 2);
}

TEST_F(AsatTest, NamesWithACommaOrAQuoteComeBackWhole) {
    TypeAndAccept({"IVA, general", "21", "Recargo \"RE\"", "5.2", "0"});
    MasterWithoutDefaultRate();
    Basico::Carga_Valores_Defecto();
    EXPECT_EQ(Basico::Nombres_Impuesto[1], "IVA, general");
    EXPECT_EQ(Basico::Nombres_Impuesto[2], "Recargo \"RE\"");
    // The rate and the withholding show that the comma in the first name did not shift the items
    // after it.
    EXPECT_DOUBLE_EQ(Basico::Tasas_Impuesto[2], 5.2);
    EXPECT_DOUBLE_EQ(Basico::Retencion, 0);
}

TEST_F(AsatTest, RatesThatAreNotPercentagesAreRefusedAndTheFileKept) {
    WriteFile("IVA\r\n21\r\nR. Eq.\r\n5.2\r\n0\r\n");
    // The number is an index into the five values: 1 and 3 are the rates, 4 the withholding. Each
    // case spoils one box and leaves the rest valid, so the refusal can come from that box alone.
    const struct { int box; const char* text; } cases[] = {
        {1, "abc"}, {1, ""}, {3, "5,2,1"}, {4, "-1"}, {4, "150"}, {1, "21%"},
    };
    for (const auto& c : cases) {
        ui::Dialogs::ClearShown();
        QStringList values = {"IVA", "21", "R. Eq.", "5.2", "0"};
        values[c.box] = c.text;
        bool stillOpen = false;
        ui::Dialogs::QueueModal([&](ui::Form& f) {
            const char* boxes[] = {"txtNombreImp1", "txtTasaImp1", "txtNombreImp2", "txtTasaImp2", "txtRet"};
            for (int i = 0; i < 5; ++i) f.Ctl<QLineEdit>(boxes[i])->setText(values[i]);
            f.Ctl<QPushButton>("Command1")->click();
            // Read inside the handler, straight after the click, while the window's state still
            // reflects the refusal. The captures by reference hold because Entrar runs the handler
            // before the loop's variables go out of scope.
            stillOpen = f.IsLoaded();
        });
        frmImpu().Entrar();
        EXPECT_TRUE(stillOpen) << c.text;
        EXPECT_EQ(ui::Dialogs::Shown().size(), 2) << c.text;   // the window and the message
        EXPECT_EQ(FileBytes(), QByteArray("IVA\r\n21\r\nR. Eq.\r\n5.2\r\n0\r\n")) << c.text;
    }
}

TEST_F(AsatTest, LoadingFillsTheBoxesAndTheModuleState) {
    WriteFile("ISR\r\n16\r\nIEPS\r\n8\r\n10.5\r\n");
    // Asking for a box is enough to load the window, which reads the file; Entrar is not needed.
    // The load also changes the values in Basico, as checked below.
    EXPECT_EQ(frmImpu().Ctl<QLineEdit>("txtNombreImp1")->text(), "ISR");
    EXPECT_EQ(frmImpu().Ctl<QLineEdit>("txtTasaImp1")->text(), "16");
    EXPECT_EQ(frmImpu().Ctl<QLineEdit>("txtNombreImp2")->text(), "IEPS");
    EXPECT_EQ(frmImpu().Ctl<QLineEdit>("txtTasaImp2")->text(), "8");
    EXPECT_EQ(frmImpu().Ctl<QLineEdit>("txtRet")->text(), "10.5");
    EXPECT_EQ(Basico::Nombres_Impuesto[2], "IEPS");
    EXPECT_DOUBLE_EQ(Basico::Retencion, 10.5);
    EXPECT_EQ(frmImpu().Caption(), "Impuestos");
}

TEST_F(AsatTest, WithoutTheFileTheBoxesShowTheValuesInForce) {
    Basico::Nombres_Impuesto[1] = "IVA";
    Basico::Tasas_Impuesto[1] = 21;
    EXPECT_EQ(frmImpu().Ctl<QLineEdit>("txtNombreImp1")->text(), "IVA");
    EXPECT_EQ(frmImpu().Ctl<QLineEdit>("txtTasaImp1")->text(), "21");
    // The second rate was not set after the reset, so its box shows 0 and not an empty text.
    EXPECT_EQ(frmImpu().Ctl<QLineEdit>("txtTasaImp2")->text(), "0");
}

TEST_F(AsatTest, EscClosesWithoutWriting) {
    // Two lines on purpose: accepting writes five, so even a rewrite with the same name and rate
    // would show.
    WriteFile("IVA\r\n21\r\n");
    TypeAndAccept({"X", "1", "Y", "2", "3"}, Qt::Key_Escape);
    EXPECT_FALSE(frmImpu().IsLoaded());
    EXPECT_EQ(FileBytes(), QByteArray("IVA\r\n21\r\n"));
}

}  // namespace
