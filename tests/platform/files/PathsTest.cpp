#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "platform/files/Paths.h"
#include "support/TestEnv.h"

using namespace files;

TEST(PathsTest, AbsoluteNames) {
    struct Case { const char* name; bool absolute; };
    const Case cases[] = {
        {"C:\\Datos\\Ventas.mdb", true}, {"a:\\1.par", true}, {"/srv/datos", true},
        {"\\\\servidor\\datos", true}, {"Ventas.mdb", false}, {"sub\\x.ini", false},
        {"\\Ventas.mdb", false}, {"*.mdb", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAbsolute(c.name), c.absolute) << c.name;
}

TEST(PathsTest, JoinUsesOneSeparator) {
    struct Case { const char* folder; const char* name; const char* joined; };
    const Case cases[] = {
        {"/d", "Ventas.mdb", "/d/Ventas.mdb"},
        {"/d/", "Ventas.mdb", "/d/Ventas.mdb"},
        {"/d\\", "\\Ventas.mdb", "/d/Ventas.mdb"},
        {"/d", "palvetro\\Trunsel.exe", "/d/palvetro/Trunsel.exe"},
        {"/d", "/otra/x.ini", "/otra/x.ini"},
        {"/d", "C:\\x.ini", "C:\\x.ini"},
        {"/", "x.ini", "/x.ini"},
        {"", "x.ini", "x.ini"},
        {"/d", "", "/d/"},
    };
    for (const Case& c : cases) EXPECT_EQ(Join(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

TEST(PathsTest, SafeFileNameParts) {
    for (const char* ok : {"", "A", "Serie 2026", "Fact-B_1", "año"})
        EXPECT_TRUE(IsSafeFileNamePart(QString::fromUtf8(ok))) << ok;
    for (const char* bad : {"..", ".oculto", "a/b", "a\\b", "c:", "a*", "a?", "\"a\"", "<", ">", "a|b", "a\tb"})
        EXPECT_FALSE(IsSafeFileNamePart(bad)) << bad;
}

class PathsFolderTest : public TestEnv {};

TEST_F(PathsFolderTest, FindsFilesWhateverTheCaseOfEachComponent) {
    ASSERT_TRUE(QDir(Folder()).mkpath("Logos/Tickets"));
    QFile f(PathOf("Logos/Tickets/Fondo.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    const QString real = PathOf("Logos/Tickets/Fondo.ini");
    EXPECT_EQ(FindExisting(PathOf("logos/TICKETS/fondo.ini")), real);
    EXPECT_EQ(FindExisting(real), real);
    EXPECT_TRUE(Exists(PathOf("LOGOS/tickets/FONDO.INI")));

    const QString missing = PathOf("logos/otro/fondo.ini");
    EXPECT_EQ(FindExisting(missing), missing);
    EXPECT_FALSE(Exists(missing));
    EXPECT_FALSE(Exists(""));
}

TEST_F(PathsFolderTest, ProgramFolderFollowsTheSettingThenTheEnvironment) {
    EXPECT_EQ(ProgramFolder(), QDir::cleanPath(Folder()));
    SetProgramFolder(QString());
    qputenv("GARVENDO_HOME", "/tmp/garvendo-home/");
    EXPECT_EQ(ProgramFolder(), "/tmp/garvendo-home");
    qunsetenv("GARVENDO_HOME");
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath());
    SetProgramFolder(Folder());
}
