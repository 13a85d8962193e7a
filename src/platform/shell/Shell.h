#pragma once
// Opening files and addresses with their associated programs, and starting
// programs. Arguments always travel as a list: nothing goes through a
// command interpreter.
//
// With no screen (the offscreen platform of the tests) nothing is actually
// opened or started: the checks run as usual and each request that would
// have gone out is kept in Requests().

#include <QString>
#include <QStringList>

namespace shell {

// Opens a file or an address ("http://...", "www....", "mailto:...") with the
// program the desktop associates with it. False when the file does not
// exist or the desktop cannot open it.
bool Open(const QString& fileOrAddress);

// True when the desktop names a program that shows this kind of file (a
// PDF viewer for a PDF). Checked also while headless, so a test decides it
// with a stand-in on its search path.
bool CanShow(const QString& file);

// Path of a program of the program folder ("Corvinel.exe",
// "palvetro\\Trunsel.exe"), found whatever the case of its name, also
// without its ".exe"; "" when it is not there. Names that would leave the
// program folder (absolute, "..") are refused.
QString ProgramPath(const QString& name);

// Starts a program of the program folder, detached, in the program folder,
// with the arguments as given. False when it is not there or cannot start.
bool StartProgram(const QString& name, const QStringList& args = {});

// Starts one of the desktop's own programs: "Notepad.Exe" becomes a text
// editor and "Calc.Exe" a calculator of this system; any other name is
// looked up in the search path.
bool StartSystemProgram(const QString& name, const QStringList& args = {});

// Starts a command line kept in a settings file: split into the program and
// its arguments (quotes group words; no shell). A bare program name is
// looked for in the program folder, then in the search path.
bool StartCommandLine(const QString& commandLine);

// What would have been opened or started while headless: "open <target>" or
// "start <program> <arg> ...". Cleared by ClearRequests.
QStringList Requests();
void ClearRequests();
// Forces the headless behaviour on (tests) or back to automatic.
void SetRecordOnly(bool on);

}  // namespace shell
