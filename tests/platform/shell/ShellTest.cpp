/*
 * Checks what the shell layer agrees to open or start, through the list of requests it records.
 * Accepted calls add one line, "open ..." or "start ...", and refused ones return false and add
 * none, so comparing the whole list also proves the refusals.
 */
#include <QDir>
#include <QFile>

#include "platform/files/TextFile.h"
#include "platform/shell/Shell.h"
#include "support/TestEnv.h"

class ShellTest : public TestEnv {
protected:
    // The list is shared by the whole process, so it is emptied before each test.
    void SetUp() override {
        TestEnv::SetUp();
        shell::ClearRequests();
    }
    // Creates the parent folders first and adds the owner's execute right to the file.
    void MakeProgram(const QString& relative) {
        const QString path = PathOf(relative);
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(files::WriteText(path, "#!/bin/sh\n"));
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    }
};

TEST_F(ShellTest, OpensExistingFilesAndAddresses) {
    ASSERT_TRUE(files::WriteText(PathOf("Manual.pdf"), "%PDF"));
    EXPECT_TRUE(shell::Open(PathOf("manual.PDF")));   // whatever the case
    EXPECT_TRUE(shell::Open("www.ejemplo.es/impresora"));
    EXPECT_FALSE(shell::Open(PathOf("Falta.pdf")));
    EXPECT_FALSE(shell::Open(Folder()));               // a folder is no document
    EXPECT_FALSE(shell::Open(""));
    EXPECT_EQ(shell::Requests(),
              (QStringList{"open " + PathOf("Manual.pdf"), "open http://www.ejemplo.es/impresora"}));
}

TEST_F(ShellTest, StartsProgramsOnlyFromTheProgramFolder) {
    MakeProgram("Corvinel.exe");
    MakeProgram("palvetro/Trunsel");
    EXPECT_EQ(shell::ProgramPath("corvinel.EXE"), PathOf("Corvinel.exe"));
    EXPECT_EQ(shell::ProgramPath("palvetro\\Trunsel.exe"), PathOf("palvetro/Trunsel"));  // no ".exe" here
    EXPECT_EQ(shell::ProgramPath("Dimeral.exe"), "");
    // The last one climbs two folders from palvetro, so it ends above the program folder.
    for (const char* outside : {"../Corvinel.exe", "/bin/sh", "C:\\Corvinel.exe", "palvetro\\..\\..\\x"})
        EXPECT_EQ(shell::ProgramPath(outside), "") << outside;

    EXPECT_TRUE(shell::StartProgram("Corvinel.exe", {"uno dos", "a;b"}));
    EXPECT_FALSE(shell::StartProgram("Bastrolo.exe"));
    // Arguments are recorded joined by spaces, without quotes.
    EXPECT_EQ(shell::Requests(), QStringList{"start " + PathOf("Corvinel.exe") + " uno dos a;b"});
}

TEST_F(ShellTest, CommandLinesSplitWithoutAShell) {
    MakeProgram("Osmarte.exe");
    // Quotes keep two words in one argument, and ";" is an ordinary character.
    EXPECT_TRUE(shell::StartCommandLine("Osmarte.exe \"dos palabras\" x;rm"));
    EXPECT_TRUE(shell::StartCommandLine("sh -c true"));          // from the search path
    EXPECT_FALSE(shell::StartCommandLine("NoExiste.exe"));
    EXPECT_FALSE(shell::StartCommandLine("   "));
    const QStringList r = shell::Requests();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0], "start " + PathOf("Osmarte.exe") + " dos palabras x;rm");
    // Only the ending is compared, as the folder of sh depends on the system.
    EXPECT_TRUE(r[1].endsWith("/sh -c true"));
}
