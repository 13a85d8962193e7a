/*
 * Checks the path helpers of the files namespace: telling absolute names, joining a folder and a
 * name, vetting parts of file names, finding a file whatever the case asked for, and choosing the
 * program folder. The pure string checks are plain tests over tables of cases. The ones that need
 * a disk use PathsFolderTest and build real entries under the folder that TestEnv gives through
 * Folder() and PathOf(). The look-ups expect the name as the disk spells it, or the asked name
 * back when nothing matches.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <chrono>
#include <filesystem>

#include "platform/files/Paths.h"
#include "support/TestEnv.h"

using namespace files;

TEST(PathsTest, AbsoluteNames) {
    struct Case { const char* name; bool absolute; };
    // Windows and Unix forms both count, whatever system runs the test: a drive with its
    // backslash, a share, a leading slash. One leading backslash alone does not make a name
    // absolute.
    const Case cases[] = {
        {"C:\\Datos\\Ventas.mdb", true}, {"a:\\1.par", true}, {"/srv/datos", true},
        {"\\\\servidor\\datos", true}, {"Ventas.mdb", false}, {"sub\\x.ini", false},
        {"\\Ventas.mdb", false}, {"*.mdb", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAbsolute(c.name), c.absolute) << c.name;
}

TEST(PathsTest, JoinUsesOneSeparator) {
    struct Case { const char* folder; const char* name; const char* joined; };
    // Separators on both sides of the joint collapse into one slash, and backslashes inside a
    // relative name turn into slashes. An absolute second name replaces the folder and keeps its
    // own spelling.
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
    // Besides separators, wildcards and control characters, a leading dot is refused. An empty
    // part passes above, so a caller that needs some text must check for that itself.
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

    // Names read from the folder as the system gives them: accents and
    // hidden names too.
    for (const char* name : {"Logos/Año.ini", "Logos/.Oculto.ini"}) {
        QFile g(PathOf(QString::fromUtf8(name)));
        // Creates an empty file; the destructor of g closes it at the end of each turn, before the
        // look-ups.
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(FindExisting(PathOf(QString::fromUtf8("logos/AÑO.INI"))), PathOf(QString::fromUtf8("Logos/Año.ini")));
    EXPECT_EQ(FindExisting(PathOf("LOGOS/.oculto.INI")), PathOf("Logos/.Oculto.ini"));

    // The middle folder does not exist. The path comes back as asked, so the result of
    // FindExisting alone does not tell whether the file is there.
    const QString missing = PathOf("logos/otro/fondo.ini");
    EXPECT_EQ(FindExisting(missing), missing);
    EXPECT_FALSE(Exists(missing));
    EXPECT_FALSE(Exists(""));
}

// A folder's names are kept while the folder is unchanged: a name added,
// renamed or removed later is seen at the next look-up, whatever its case.
TEST_F(PathsFolderTest, NamesInAnotherCaseFollowTheFolderAsItChanges) {
    namespace fs = std::filesystem;
    const QString dir = PathOf("Datos");
    ASSERT_TRUE(QDir().mkpath(dir));
    const fs::path native = fs::path(QFile::encodeName(dir).constData());
    // Folder times are set by hand, one hour back plus some minutes, so each step has its own past
    // time and nothing depends on how fast the test runs.
    const auto old = fs::last_write_time(native) - std::chrono::hours(1);
    auto touchOld = [&](int minutes) { fs::last_write_time(native, old + std::chrono::minutes(minutes)); };
    auto create = [&](const char* name) {
        QFile f(dir + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    const QString asked = dir + "/conf_gral.ini";

    touchOld(0);
    EXPECT_EQ(FindExisting(asked), asked);   // missing; the folder's names kept
    EXPECT_EQ(FindExisting(asked), asked);
    create("CONF_GRAL.INI");                  // the folder changes now
    EXPECT_EQ(FindExisting(asked), dir + "/CONF_GRAL.INI");

    touchOld(1);
    EXPECT_EQ(FindExisting(asked), dir + "/CONF_GRAL.INI");
    ASSERT_TRUE(QFile::rename(dir + "/CONF_GRAL.INI", dir + "/Conf_Gral.Ini"));
    touchOld(2);                              // changed, then its time put back
    EXPECT_EQ(FindExisting(asked), dir + "/Conf_Gral.Ini");

    ASSERT_TRUE(QFile::remove(dir + "/Conf_Gral.Ini"));
    touchOld(3);
    EXPECT_EQ(FindExisting(asked), asked);

    // Two names that differ only in case: always the same one.
    create("CONF_GRAL.ini");
    create("Conf_gral.INI");
    touchOld(4);
    const QString first = FindExisting(asked);
    // The expected name is the first in character order ("O" sorts before "o"), which does not
    // depend on the order the folder lists its entries.
    EXPECT_EQ(first, dir + "/CONF_GRAL.ini");
    EXPECT_EQ(FindExisting(asked), first);
}

TEST_F(PathsFolderTest, ProgramFolderFollowsTheSettingThenTheEnvironment) {
    EXPECT_EQ(ProgramFolder(), QDir::cleanPath(Folder()));
    SetProgramFolder(QString());
    qputenv("GARVENDO_HOME", "/tmp/garvendo-home/");
    EXPECT_EQ(ProgramFolder(), "/tmp/garvendo-home");
    qunsetenv("GARVENDO_HOME");
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath());
    // The setting is shared by the whole process, so it goes back to the test folder.
    SetProgramFolder(Folder());
}
