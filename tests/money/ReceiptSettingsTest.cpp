// "Configuración de Recibos.": the window reached from its menu item, the
// defaults without files, the required place of issue, both files written
// and read back (a place with a comma kept whole for new receipts), and the
// keys (Enter in any box is OK, Esc leaves without writing).
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "money/frmConfRec.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

using ui::Dialogs;

class ReceiptSettings : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        MDIPrinc().Widget();
    }
    void TearDown() override {
        frmConfRec().Close();
        TestEnv::TearDown();
    }
    static FrmConfRec& W() { return frmConfRec(); }
    template <class T = QLineEdit>
    static T* C(const char* name) { return W().Ctl<T>(QLatin1String(name)); }
    void Abre() {
        QAction* a = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuConfImpRecs");
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        ASSERT_TRUE(W().IsVisible());
    }
    QStringList Lineas(const char* f) {
        QStringList l;
        files::ReadLines(PathOf(f), l);
        return l;
    }
};

TEST_F(ReceiptSettings, DefaultsThenARequiredPlaceThenBothFilesWritten) {
    Abre();
    EXPECT_EQ(W().Caption(), "Configuración de Recibos.");
    EXPECT_TRUE(C<QPlainTextEdit>("Text1")->toPlainText().isEmpty());
    EXPECT_EQ(C("txtRConc")->text(), "C O N C E P T O");
    EXPECT_EQ(C("txtRExpedidor")->text(), "Nombre, Domicilio y N.I.F. del Expedidor");

    // OK without a place: said, nothing written, the window stays.
    Dialogs::ClearShown();
    QTest::mouseClick(C<QWidget>("command2"), Qt::LeftButton);
    EXPECT_EQ(Dialogs::LastPrompt(), "Es necesaria la localidad.");
    EXPECT_TRUE(W().IsLoaded());
    EXPECT_FALSE(QFile::exists(PathOf("ConfImpRec.ini")));

    // A place with a comma, three issuer lines typed in their box (Enter
    // there starts a new line) and an emptied caption; Enter in the place
    // accepts.
    C("Text2")->setText("Soria, España");
    C<QPlainTextEdit>("Text1")->clear();
    C<QPlainTextEdit>("Text1")->setFocus();
    for (const char* linea : {"Talleres Duero", "Calle Mayor 1"}) {
        QTest::keyClicks(C<QPlainTextEdit>("Text1"), linea);
        QTest::keyClick(C<QPlainTextEdit>("Text1"), Qt::Key_Return);
        ASSERT_TRUE(W().IsLoaded());
    }
    QTest::keyClicks(C<QPlainTextEdit>("Text1"), "B12345678");
    EXPECT_EQ(C<QPlainTextEdit>("Text1")->toPlainText(), "Talleres Duero\nCalle Mayor 1\nB12345678");
    C("txtRCta")->clear();
    C("Text2")->setFocus();
    QTest::keyClick(C("Text2"), Qt::Key_Return);
    EXPECT_FALSE(W().IsLoaded());
    EXPECT_EQ(Lineas("ConfImpRec.ini"),
              QStringList({"\"Soria, España\"", "Talleres Duero", "Calle Mayor 1", "B12345678"}));
    EXPECT_EQ(Lineas("ConfImpRecR.ini").size(), 9);
    EXPECT_EQ(Lineas("ConfImpRecR.ini")[6], "");
    // New receipts get the whole place; the printout its issuer lines and captions.
    EXPECT_EQ(FrmConfRec::Localidad_Defecto(), "Soria, España");
    EXPECT_EQ(FrmConfRec::Lineas_Expedidor(), QStringList({"Talleres Duero", "Calle Mayor 1", "B12345678"}));
    W().Carga_Configuraciones();
    EXPECT_EQ(W().RCta, "");
    EXPECT_EQ(W().RNumero, "Número");

    // Read back as saved; Esc leaves the files as they were.
    Abre();
    EXPECT_EQ(C("Text2")->text(), "Soria, España");
    EXPECT_EQ(C<QPlainTextEdit>("Text1")->toPlainText(), "Talleres Duero\nCalle Mayor 1\nB12345678");
    C("Text2")->setText("Otra");
    QTest::keyClick(C("Text2"), Qt::Key_Escape);
    EXPECT_FALSE(W().IsLoaded());
    EXPECT_EQ(FrmConfRec::Localidad_Defecto(), "Soria, España");
}

TEST_F(ReceiptSettings, EmptyLeadingIssuerLinesAreDroppedAndAnUnwritableFileIsSaid) {
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpRec.ini"), {"Soria", "", "", "Taller", "", "Calle"}));
    Abre();
    EXPECT_EQ(C<QPlainTextEdit>("Text1")->toPlainText(), "Taller\n\nCalle");
    // A folder in the place of the captions file cannot be replaced by a file.
    ASSERT_TRUE(QDir(Folder()).mkdir("ConfImpRecR.ini"));
    Dialogs::ClearShown();
    EXPECT_FALSE(W().Acepta_Configuraciones());
    EXPECT_TRUE(Dialogs::LastPrompt().startsWith("No se ha podido grabar")) << Dialogs::LastPrompt().toStdString();
    EXPECT_TRUE(W().IsLoaded());
}
