/*
 * Checks how the data folder is first resolved, then changed and stored, without ever building the
 * settings window. Ruta_Servidor fixes the folder on its first call, and Basico::Ruta_Fichero
 * joins file names to it. ApplyDataFolder records the new folder in Conf_Red.ini inside the folder
 * in force until then, and only afterwards switches, so the order of calls decides where that file
 * is found. The process's current folder is shared by all tests, so the fixture puts it back.
 */
#include <QDir>
#include <QFile>

#include "common/Basico.h"
#include "platform/files/Paths.h"
#include "settings/frmConfGral.h"
#include "support/TestEnv.h"

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Keeps the process's current folder across a test.
struct CurrentFolderGuard {
    QString saved = QDir::currentPath();
    ~CurrentFolderGuard() { QDir::setCurrent(saved); }
};

}  // namespace

class DataFolderTest : public TestEnv {
protected:
    CurrentFolderGuard guard_;
};

TEST_F(DataFolderTest, FirstCallFixesTheProgramFolderAndMakesItCurrent) {
    // Starting somewhere else proves that the first call itself moves the current folder.
    QDir::setCurrent(QDir::tempPath());
    const QString expected = Folder() + "/";
    EXPECT_EQ(frmConfGral().Ruta_Servidor(), expected);
    EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(Folder()).canonicalPath());
    EXPECT_EQ(frmConfGral().RutaDef, expected);

    // Later calls only return the stored folder.
    QDir::setCurrent(QDir::tempPath());
    EXPECT_EQ(frmConfGral().Ruta_Servidor(), expected);
    EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
    EXPECT_FALSE(frmConfGral().IsLoaded()) << "the window is not built for the service";
}

TEST_F(DataFolderTest, ProgramFolderAtTheRootGetsNoSecondSeparator) {
    // The root already ends in a separator, so adding another would give "//Ventas.mdb".
    files::SetProgramFolder("/");
    EXPECT_EQ(frmConfGral().Ruta_Servidor(), "/");
    EXPECT_EQ(Basico::Ruta_Fichero("Ventas.mdb"), "/Ventas.mdb");
}

TEST_F(DataFolderTest, AcceptingAnotherFolderWritesConfRedInThePreviousOne) {
    QDir(Folder()).mkdir("Datos");
    const QString datos = Folder() + "/Datos";

    frmConfGral().ApplyDataFolder(datos);
    EXPECT_EQ(Bytes(PathOf("Conf_Red.ini")), datos.toLatin1() + "\r\n");
    EXPECT_EQ(frmConfGral().Ruta_Servidor(), datos) << "kept as typed, no separator added";
    EXPECT_EQ(Basico::Ruta_Fichero("Ventas.mdb"), datos + "/Ventas.mdb");
    EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(Folder()).canonicalPath());

    // Accepting again without a change rewrites the file in the folder now in force.
    frmConfGral().ApplyDataFolder(datos);
    EXPECT_EQ(Bytes(datos + "/Conf_Red.ini"), datos.toLatin1() + "\r\n");

    // An empty folder box returns to the program folder at the next resolution.
    frmConfGral().ApplyDataFolder("");
    // An empty folder is stored as a bare line end, still in the folder being left.
    EXPECT_EQ(Bytes(datos + "/Conf_Red.ini"), QByteArray("\r\n"));
    EXPECT_EQ(Basico::Ruta_Fichero("Ventas.mdb"), PathOf("Ventas.mdb"));
}

TEST_F(DataFolderTest, ConfRedIsWindows1252AndAnUnwritableFolderIsSkipped) {
    const QString folder = QString::fromUtf8("/srv/Año Taller");
    frmConfGral().ApplyDataFolder(folder);
    // The ñ must be the single byte F1; UTF-8 would write two bytes.
    EXPECT_EQ(Bytes(PathOf("Conf_Red.ini")), QByteArray("/srv/A\xF1o Taller\r\n"));

    // The previous folder does not exist: no file, but the change still happens.
    frmConfGral().ApplyDataFolder(Folder());
    EXPECT_FALSE(QFile::exists(folder + "/Conf_Red.ini"));
    EXPECT_EQ(Basico::Ruta_Fichero("x.ini"), PathOf("x.ini"));
}

TEST_F(DataFolderTest, ANewRunStartsInTheProgramFolderWhateverConfRedHolds) {
    QFile f(PathOf("Conf_Red.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // This path must have no effect: a new run resolves to the program folder and does not read
    // the file back.
    f.write("/srv/otra\r\n");
    f.close();
    EXPECT_EQ(Basico::Ruta_Fichero("Ventas.mdb"), PathOf("Ventas.mdb"));
}
