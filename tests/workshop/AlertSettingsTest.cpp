// The revision and ITV alert settings: their readers with and without
// Avs_Revs.ini, and their window from the fleet menu.
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "workshop/AparatoServicios.h"
#include "workshop/revisions/frmConfAvsRevs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

namespace {

class AlertSettings : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
    }
    void TearDown() override {
        frmConfAvsRevs().Close();
        TestEnv::TearDown();
    }
    QString Ini() { return PathOf("Avs_Revs.ini"); }
    static QLineEdit* E(const char* n) { return frmConfAvsRevs().Ctl<QLineEdit>(n); }
};

TEST_F(AlertSettings, ReadersTakeTheDefaultsWithoutTheFileAndRoundItsValues) {
    FrmConfAvsRevs& c = frmConfAvsRevs();
    EXPECT_EQ(c.Periodo_Revision(), 30);
    EXPECT_EQ(c.Kms_Revision(), 1000);
    EXPECT_TRUE(c.Muestra_Alerta());
    EXPECT_TRUE(c.Graba_Muestra_Alerta(0));
    EXPECT_FALSE(QFile::exists(Ini())) << "no file is created";
    EXPECT_FALSE(c.IsLoaded());

    struct Case { QStringList lines; long dias, kms; bool alerta; };
    const Case cases[] = {
        {{"45", "2000", "0"}, 45, 2000, false},
        {{"7.5", "1000.5", " 1 "}, 8, 1000, true},
        {{"6.5", "1001.5", "2"}, 6, 1002, false},
        {{" 12 ", "abc", ""}, 12, 0, false},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(files::WriteLines(Ini(), k.lines));
        EXPECT_EQ(c.Periodo_Revision(), k.dias) << k.lines.join('|').toStdString();
        EXPECT_EQ(aparatos::Periodo_Revision(), k.dias);
        EXPECT_EQ(c.Kms_Revision(), k.kms) << k.lines.join('|').toStdString();
        EXPECT_EQ(c.Muestra_Alerta(), k.alerta) << k.lines.join('|').toStdString();
    }
    // Line 3 rewritten, lines 1 and 2 kept character for character.
    ASSERT_TRUE(files::WriteLines(Ini(), {" 15 días", "abc", " 1 "}));
    EXPECT_TRUE(c.Graba_Muestra_Alerta(0));
    QStringList lines;
    ASSERT_TRUE(files::ReadLines(Ini(), lines));
    EXPECT_EQ(lines, QStringList({" 15 días", "abc", " 0 "}));
    EXPECT_FALSE(QFile::exists(PathOf("Avs_Revs2.ini")));
}

TEST_F(AlertSettings, TheWindowChecksAndSavesTheThreeSettings) {
    MDIPrinc().Muestra();
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuConfAvsRevs");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    FrmConfAvsRevs& c = frmConfAvsRevs();
    ASSERT_TRUE(c.IsVisible());
    EXPECT_EQ(E("txtDias")->text(), "30");
    EXPECT_EQ(E("txtKms")->text(), "1000");
    EXPECT_TRUE(c.Ctl<QCheckBox>("chAviso")->isChecked());

    struct Case { const char* dias; const char* kms; const char* message; const char* focus; };
    const Case cases[] = {
        {"", "1000", "Los días introducidos no son válidos.", "txtDias"},
        {"0", "1000", "Los días introducidos no son válidos.", "txtDias"},
        {"abc", "1000", "Los días introducidos no son válidos.", "txtDias"},
        {"15", "12x", "Los kilómetros introducidos no son válidos.", "txtKms"},
        {"15", "0.5", "Los kilómetros introducidos no son válidos.", "txtKms"},
    };
    for (const Case& k : cases) {
        E("txtDias")->setText(k.dias);
        E("txtKms")->setText(k.kms);
        c.Ctl<QPushButton>("cmdOk")->click();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), QString::fromUtf8(k.message)) << k.dias << " " << k.kms;
        EXPECT_EQ(c.Widget()->focusWidget(), E(k.focus)) << k.dias << " " << k.kms;
        EXPECT_FALSE(QFile::exists(Ini()));
    }
    E("txtDias")->setText("45");
    E("txtKms")->setText("2000");
    c.Ctl<QCheckBox>("chAviso")->setChecked(false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    QApplication::sendEvent(E("txtKms"), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F6, Qt::NoModifier);
    QApplication::sendEvent(E("txtKms"), &release);
    EXPECT_FALSE(c.IsLoaded());
    QStringList lines;
    ASSERT_TRUE(files::ReadLines(Ini(), lines));
    EXPECT_EQ(lines, QStringList({"45", "2000", " 0 "}));
    EXPECT_FALSE(c.Muestra_Alerta());

    // Reopened, it shows the file's values; a file that cannot be written keeps the window open.
    ASSERT_TRUE(files::WriteLines(Ini(), {"030", "x", "1"}));
    c.Entrar();
    EXPECT_EQ(E("txtDias")->text(), "30");
    EXPECT_EQ(E("txtKms")->text(), "0");
    EXPECT_TRUE(c.Ctl<QCheckBox>("chAviso")->isChecked());
    E("txtKms")->setText("500");
    QFile::remove(Ini());
    ASSERT_TRUE(QDir().mkdir(Ini()));   // a folder where the file should be
    c.Ctl<QPushButton>("cmdOk")->click();
    EXPECT_TRUE(c.IsLoaded());
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se ha podido grabar la configuración"));
}

}  // namespace
