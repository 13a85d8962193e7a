// The general settings: Conf_Gral.ini, its getters and the window.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/frmDir.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmConfGral.h"
#include "support/TestEnv.h"

namespace {

// A file that cannot be opened comes back as the text <missing>, so it can never pass for an empty
// one. Nothing is translated on reading, so \r\n stays visible in the comparisons.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Takes the folder when it is constructed and puts it back when it is destroyed. The current
// folder belongs to the whole process, so a test that leaves it changed would move relative paths
// in the tests after it.
struct CurrentFolderGuard {
    QString saved = QDir::currentPath();
    ~CurrentFolderGuard() { QDir::setCurrent(saved); }
};

}  // namespace

class ConfGralTest : public TestEnv {
protected:
    // The form is one shared object, so a window left open by a failed test would still be loaded
    // in the next one. It is closed before the base class tears down its part.
    void TearDown() override {
        if (frmConfGral().IsLoaded()) frmConfGral().Close();
        TestEnv::TearDown();
    }
    // Conf_Gral.ini from (section, key, value) triples, as the program writes it.
    void Write(const QList<std::tuple<int, int, QString>>& records) {
        // Each record becomes three lines, and records go out in the order given, duplicates
        // included. A failed ASSERT here leaves only this helper, so the test body goes on after
        // it.
        files::ItemWriter w;
        for (const auto& [s, k, v] : records) {
            w.Number(s);
            w.Number(k);
            w.Text(v);
        }
        ASSERT_TRUE(w.Save(PathOf("Conf_Gral.ini")));
    }
    template <class T>
    T* Ctl(const char* name) { return frmConfGral().Ctl<T>(name); }
    // As a member it is destroyed after TearDown has run, so the folder is restored last.
    CurrentFolderGuard guard_;
};

TEST_F(ConfGralTest, WithoutAFileTheGettersGiveTheDefaultsAndWriteNothing) {
    FrmConfGral& c = frmConfGral();
    EXPECT_EQ(c.Formato_Codigo_Articulos(), "00000");
    EXPECT_EQ(c.Tipo_Codigo_Cliente(), "000");
    EXPECT_FALSE(c.Usa_Codigo_Cliente());
    EXPECT_TRUE(c.boRepite_Clientes());
    EXPECT_TRUE(c.boRepite_Proveedores());
    EXPECT_TRUE(c.boRepite_Conceptos_Articulos());
    EXPECT_TRUE(c.Graba_Antes_Imprimir());
    EXPECT_FALSE(c.Auna_Lineas());
    EXPECT_EQ(c.Devuelve_N_Caja(), 1);
    EXPECT_FALSE(c.Usa_Codigo_Proveedor());
    // Asking for a setting must leave no trace: the defaults live in memory until the window is
    // accepted.
    EXPECT_FALSE(QFile::exists(PathOf("Conf_Gral.ini")));
    EXPECT_FALSE(c.IsLoaded()) << "getters never build the window";
}

TEST_F(ConfGralTest, AcceptingUnchangedWritesTheThirtyDefaultLines) {
    frmConfGral().Show();
    frmConfGral().Acepta_Configuracion();
    EXPECT_FALSE(frmConfGral().IsLoaded());
    // Ten records of section, key and value make the thirty lines. Numbers stand between blanks
    // and texts stand bare, and \xE9 is the single Windows-1252 byte of é. Record (1, 2) holds 5
    // and (2, 4) holds 3, which is where the formats "00000" and "000" come from.
    const QByteArray expected =
        " 1 \r\n 1 \r\nAutonum\xE9rico\r\n 1 \r\n 2 \r\n5\r\n 1 \r\n 3 \r\n0\r\n"
        " 2 \r\n 1 \r\n0\r\n 2 \r\n 2 \r\n0\r\n 2 \r\n 3 \r\nAutonum\xE9rico\r\n 2 \r\n 4 \r\n3\r\n"
        " 3 \r\n 1 \r\n0\r\n 4 \r\n 1 \r\n1\r\n 4 \r\n 2 \r\n0\r\n";
    EXPECT_EQ(Bytes(PathOf("Conf_Gral.ini")), expected);
    // The data-folder step ran too, in the folder in force.
    EXPECT_EQ(Bytes(PathOf("Conf_Red.ini")), QDir(Folder()).path().toLatin1() + "/\r\n");
}

TEST_F(ConfGralTest, GettersFollowTheStoredValues) {
    // Both getters are checked in every case. A case that has only article records therefore also
    // shows that the client format falls back to its default "000".
    struct Case {
        const char* what;
        QList<std::tuple<int, int, QString>> records;
        const char* articulos;
        const char* clientes;
    };
    // The two digit counts are converted differently. Article digits are rounded with halves going
    // to the even number, so 4.5 gives four zeros and 5.5 gives six, while client digits are cut,
    // so 3.5 gives three.
    const Case cases[] = {
        {"free article codes", {{1, 1, "Libre"}, {1, 2, "5"}}, "", "000"},
        {"another capitalisation is not automatic", {{1, 1, "autonumérico"}, {1, 2, "5"}}, "", "000"},
        {"article digits round to the even whole", {{1, 1, "Autonumérico"}, {1, 2, "4.5"}}, "0000", "000"},
        {"and up", {{1, 1, "Autonumérico"}, {1, 2, "5.5"}}, "000000", "000"},
        {"client digits keep the whole part", {{1, 1, "Libre"}, {2, 2, "1"}, {2, 3, "Autonumérico"}, {2, 4, "3.5"}},
         "", "000"},
        {"empty or text digits give no zeros", {{1, 1, "Autonumérico"}, {1, 2, ""}, {2, 2, "1"}, {2, 3, "Autonumérico"},
                                               {2, 4, "tres"}}, "", ""},
        {"free client codes", {{2, 2, "1"}, {2, 3, "Libre"}, {2, 4, "6"}}, "", ""},
    };
    // The same file is rewritten for each case with no reset in between, so every round also needs
    // the getters to notice the new content.
    for (const Case& c : cases) {
        Write(c.records);
        EXPECT_EQ(frmConfGral().Formato_Codigo_Articulos(), QString(c.articulos)) << c.what;
        EXPECT_EQ(frmConfGral().Tipo_Codigo_Cliente(), QString(c.clientes)) << c.what;
    }
}

// The file is read once while it stays as it was; another workstation's
// change is seen at the next question, also one of the same size whose time
// reads as before (a clock of whole seconds, or put back).
TEST_F(ConfGralTest, GettersFollowAChangeMadeElsewhereToAFileTheyHadRead) {
    const QString path = PathOf("Conf_Gral.ini");
    // One fixed time is used for both versions of the file, so the modification time cannot give
    // the change away.
    const QDateTime hace = QDateTime::currentDateTime().addSecs(-3600);
    // Qt sets a file time only on an open file, hence the open before setFileTime. ReadWrite keeps
    // the content, where WriteOnly would truncate it.
    const auto aged = [&] {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(hace, QFileDevice::FileModificationTime));
    };
    Write({{2, 2, "0"}, {2, 3, "Libre"}});
    aged();
    EXPECT_FALSE(frmConfGral().Usa_Codigo_Cliente());
    EXPECT_FALSE(frmConfGral().Usa_Codigo_Cliente());
    // Only one character differs, "0" against "1", so the size is the same as well and only the
    // content tells the two files apart.
    Write({{2, 2, "1"}, {2, 3, "Libre"}});
    aged();
    EXPECT_TRUE(frmConfGral().Usa_Codigo_Cliente());
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(frmConfGral().Usa_Codigo_Cliente()) << "no file: the defaults again";
}

TEST_F(ConfGralTest, MissingGroupsAreAddedAndTheLastOfTwoEqualRecordsCounts) {
    // Only the article records: the client and document groups come in memory.
    Write({{1, 1, "Autonumérico"}, {1, 2, "5"}, {1, 3, "0"}});
    // A group with no record at all takes its defaults even though the file exists.
    EXPECT_EQ(frmConfGral().Tipo_Codigo_Cliente(), "000");
    EXPECT_TRUE(frmConfGral().Graba_Antes_Imprimir());
    // These two differ from the case with no file, where both getters answer true: here the file
    // exists and lacks the record, and the answer is false.
    EXPECT_FALSE(frmConfGral().boRepite_Clientes()) << "no record (2, 1)";
    EXPECT_FALSE(frmConfGral().boRepite_Proveedores()) << "no record (3, 1)";

    // Accepting saves what the window shows, the settings the file lacked included.
    frmConfGral().Show();
    // Saving writes records (2, 1) and (3, 1) from the unticked boxes, so the same two getters now
    // answer true.
    frmConfGral().Acepta_Configuracion();
    EXPECT_TRUE(frmConfGral().boRepite_Clientes());
    EXPECT_TRUE(frmConfGral().boRepite_Proveedores());

    // (4, 1) twice: the second is read, shown and updated.
    Write({{4, 1, "1"}, {4, 2, "0"}, {4, 1, "0"}});
    EXPECT_FALSE(frmConfGral().Graba_Antes_Imprimir());
    frmConfGral().Show();
    EXPECT_FALSE(Ctl<QCheckBox>("Check6")->isChecked());
    Ctl<QCheckBox>("Check6")->setChecked(true);
    frmConfGral().Acepta_Configuracion();
    EXPECT_TRUE(frmConfGral().Graba_Antes_Imprimir());
    // The first (4, 1) already held 1 and stays in place, and the third record goes from 0 to 1.
    // Only the start is compared, because the groups missing from this file are saved too.
    EXPECT_TRUE(Bytes(PathOf("Conf_Gral.ini")).startsWith(" 4 \r\n 1 \r\n1\r\n 4 \r\n 2 \r\n0\r\n 4 \r\n 1 \r\n1\r\n"));
}

TEST_F(ConfGralTest, TheWindowShowsAndSavesEverySetting) {
    Write({{1, 1, "Libre"}, {1, 2, "7"}, {1, 3, "1"}, {2, 1, "0"}, {2, 2, "0"}, {2, 3, "Autonumérico"},
           {2, 4, "4"}, {3, 1, "1"}, {4, 1, "0"}, {4, 2, "1"}});
    frmConfGral().Show();
    EXPECT_EQ(Ctl<QComboBox>("Combo1")->currentText(), "Libre");
    EXPECT_FALSE(Ctl<QLineEdit>("Text1")->isVisibleTo(frmConfGral().Widget())) << "free codes have no digits";
    EXPECT_TRUE(Ctl<QCheckBox>("Check1")->isChecked());
    EXPECT_FALSE(Ctl<QComboBox>("Combo2")->isEnabled()) << "client codes are not asked for";
    EXPECT_EQ(Ctl<QLineEdit>("Text2")->text(), "4");
    EXPECT_TRUE(Ctl<QCheckBox>("Check3")->isChecked());
    EXPECT_FALSE(Ctl<QCheckBox>("Check6")->isChecked());
    EXPECT_TRUE(Ctl<QCheckBox>("Check7")->isChecked());
    EXPECT_EQ(Ctl<QLineEdit>("label2")->text(), frmConfGral().Ruta_Servidor());

    // Ticking "Pedir Códigos de Clientes:" enables the client code format.
    Ctl<QCheckBox>("Check4")->click();
    EXPECT_TRUE(Ctl<QComboBox>("Combo2")->isEnabled());
    // The box has the opposite sense of its getter: ticked means that clients may not be repeated,
    // so boRepite_Clientes turns false below.
    Ctl<QCheckBox>("Check2")->setChecked(true);
    Ctl<QComboBox>("Combo1")->setCurrentText("Autonumérico");
    Ctl<QLineEdit>("Text2")->setText("2,5");   // a comma is kept whole
    frmConfGral().Acepta_Configuracion();

    FrmConfGral& c = frmConfGral();
    EXPECT_TRUE(c.Usa_Codigo_Cliente());
    EXPECT_FALSE(c.boRepite_Clientes());
    // The digits box was hidden while the codes were free but kept the 7 read from the file, so
    // switching to automatic codes gives seven zeros.
    EXPECT_EQ(c.Formato_Codigo_Articulos(), "0000000");
    EXPECT_EQ(c.Tipo_Codigo_Cliente(), "00") << "\"2,5\" reads its leading number";
    // The quotes keep the comma inside one value. They belong to the file format only, and the box
    // shows 2,5 again when the window is reopened.
    EXPECT_TRUE(Bytes(PathOf("Conf_Gral.ini")).contains(" 2 \r\n 4 \r\n\"2,5\"\r\n"));
    c.Show();
    EXPECT_EQ(Ctl<QLineEdit>("Text2")->text(), "2,5");
    EXPECT_FALSE(c.boRepite_Proveedores());
    EXPECT_TRUE(c.Auna_Lineas());
}

TEST_F(ConfGralTest, CancelWritesNothing) {
    frmConfGral().Show();
    // One setting and the folder are both changed, so that each of the two files would have a
    // reason to be written.
    Ctl<QCheckBox>("Check2")->setChecked(true);
    Ctl<QLineEdit>("label2")->setText("/srv/otra");
    Ctl<QPushButton>("Command2")->click();
    EXPECT_FALSE(QFile::exists(PathOf("Conf_Gral.ini")));
    EXPECT_FALSE(QFile::exists(PathOf("Conf_Red.ini")));
    EXPECT_EQ(frmConfGral().Ruta_Servidor(), Folder() + "/");
}

TEST_F(ConfGralTest, TabsShowOnePanelAtATime) {
    frmConfGral().Show();
    QWidget* top = frmConfGral().Widget();
    for (int tab = 1; tab <= 5; ++tab) {
        frmConfGral().Elige_Pestana(tab);
        EXPECT_EQ(frmConfGral().Pestana_Actual, tab);
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(Ctl<QWidget>(qPrintable(QString("Panel(%1)").arg(i)))->isVisibleTo(top), i == tab);
            // The name made by qPrintable lives until the end of the full expression, which covers
            // the lookup. Keeping that pointer in a variable would leave it dangling.
            const QColor back = Ctl<QLabel>(qPrintable(QString("Pestana(%1)").arg(i)))->palette().color(QPalette::Window);
            EXPECT_EQ(back, i == tab ? QColor(0xC0, 0xC0, 0xC0) : QColor(0x80, 0x80, 0x80));
        }
    }
}

TEST_F(ConfGralTest, TheFolderBoxAndItsButton) {
    frmConfGral().Show();
    auto* digits = Ctl<QLineEdit>("Text2");
    struct Case { const char* text; bool visible; };
    // Hidden and visible values alternate, so each text has to change the state left by the one
    // before. isHidden() looks at the control's own flag and does not depend on which tab is in
    // front.
    for (const Case& c : {Case{"1", false}, Case{"4", true}, Case{"", false}, Case{"3", true}}) {
        digits->setText(c.text);
        EXPECT_EQ(!Ctl<QPushButton>("Command3")->isHidden(), c.visible) << c.text;
        EXPECT_EQ(!Ctl<QLineEdit>("label2")->isHidden(), c.visible) << c.text;
    }

    // A cancelled pick leaves the box as it was; an accepted one fills it.
    auto* box = Ctl<QLineEdit>("label2");
    box->setText("/srv/datos");
    // An old path left in the shared folder form could be taken for a new pick, so it is emptied
    // before the cancelled round.
    frmDir().Ruta.clear();
    Ctl<QPushButton>("Command3")->click();
    EXPECT_EQ(box->text(), "/srv/datos");
    EXPECT_EQ(frmDir().iModo, 3);

    QDir(Folder()).mkdir("Datos");
    const QString datos = QDir::cleanPath(PathOf("Datos"));
    // The answer has to be queued before the click, because the click returns only after the modal
    // form has ended. It then acts on that form in the user's place, choosing the folder and
    // accepting.
    ui::Dialogs::QueueModal([datos](ui::Form& f) {
        static_cast<FrmDir&>(f).SetCurrentFolder(datos);
        static_cast<FrmDir&>(f).Accept();
    });
    Ctl<QPushButton>("Command3")->click();
    EXPECT_EQ(box->text(), datos);

    // Accepting moves the data folder there: Conf_Red.ini in the old one, the settings in the new.
    frmConfGral().Acepta_Configuracion();
    EXPECT_EQ(Bytes(PathOf("Conf_Red.ini")), datos.toLatin1() + "\r\n");
    EXPECT_TRUE(QFile::exists(datos + "/Conf_Gral.ini"));
    EXPECT_FALSE(QFile::exists(PathOf("Conf_Gral.ini")));
    EXPECT_EQ(frmConfGral().Ruta_Servidor(), datos);
}

TEST_F(ConfGralTest, AnUnwritableSettingsFileIsReportedAndTheWindowStays) {
    frmConfGral().Show();
    // The folder does not exist, so the settings cannot be saved there. The window must stay
    // loaded so that what was typed is not lost.
    Ctl<QLineEdit>("label2")->setText(PathOf("NoExiste"));
    frmConfGral().Acepta_Configuracion();
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se ha podido grabar la configuración"));
    EXPECT_TRUE(frmConfGral().IsLoaded());
}
