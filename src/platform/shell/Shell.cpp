/*
 * Finds the file or program a request names, then hands it to the desktop or, in record-only mode,
 * adds a line to a process-wide list. Open goes through QDesktopServices; the Start functions end
 * in Launch and differ in where they look: the program folder, the search path, or one after the
 * other. The lookups come before the record-only test, so a request for something absent fails
 * alike in both modes and leaves no record.
 */
#include "platform/shell/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/files/Paths.h"

namespace shell {

namespace {

QStringList& RequestList() {
    static QStringList list;
    return list;
}
bool& ForcedRecordOnly() {
    static bool on = false;
    return on;
}

// The forced flag can turn recording on but not off: after SetRecordOnly(false) the platform name
// decides again.
bool RecordOnly() {
    if (ForcedRecordOnly()) return true;
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

bool IsAddress(const QString& s) {
    static const QStringList prefixes{"http://", "https://", "ftp://", "mailto:", "www."};
    for (const QString& p : prefixes)
        if (s.startsWith(p, Qt::CaseInsensitive)) return true;
    return false;
}

// True means the program was started, not that it ended well. The program folder becomes its
// working directory.
bool Launch(const QString& program, const QStringList& args) {
    if (RecordOnly()) {
        RequestList().append((QStringList{QStringLiteral("start"), program} + args).join(u' '));
        return true;
    }
    return QProcess::startDetached(program, args, files::ProgramFolder());
}

// For "Tool.exe" the tries are "Tool.exe", "Tool" and "tool.exe", in that order.
QString InSearchPath(const QString& name) {
    QString p = QStandardPaths::findExecutable(name);
    if (p.isEmpty() && name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        p = QStandardPaths::findExecutable(name.chopped(4));
    if (p.isEmpty()) p = QStandardPaths::findExecutable(name.toLower());
    return p;
}

}  // namespace

bool Open(const QString& fileOrAddress) {
    const QString target = fileOrAddress.trimmed();
    if (target.isEmpty()) return false;
    QUrl url;
    if (IsAddress(target)) {
        url = QUrl::fromUserInput(target);
    } else {
        const QString path = files::FindExisting(target);
        // Refuses folders as well as missing files.
        if (!QFileInfo(path).isFile()) return false;
        url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    }
    if (!url.isValid()) return false;
    if (RecordOnly()) {
        RequestList().append(QStringLiteral("open ") +
                             (url.isLocalFile() ? url.toLocalFile() : url.toString()));
        return true;
    }
    return QDesktopServices::openUrl(url);
}

bool CanShow(const QString& file) {
#ifdef Q_OS_WIN
    return QFileInfo(file).isFile();
#else
    if (!QFileInfo(file).isFile()) return false;
    // The desktop's own record of which program opens a kind of file.
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty()) return false;
    const QString kind = QMimeDatabase().mimeTypeForFile(file).name();
    QProcess p;
    p.start(query, {QStringLiteral("query"), QStringLiteral("default"), kind});
    // Also false when the query could not start. After the kill, the second wait lets the process
    // end before its QProcess is destroyed.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    // An empty answer means no program is set for this kind of file, so a clean exit alone is not
    // enough.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
           !p.readAllStandardOutput().trimmed().isEmpty();
#endif
}

QString ProgramPath(const QString& name) {
    QString n = name.trimmed();
    n.replace(u'\\', u'/');
    // Backslashes are already slashes here, so "a\\..\\b" is caught as well. Just a whole ".."
    // component is refused; a name such as "a..b" passes.
    if (n.isEmpty() || files::IsAbsolute(name) || n.split(u'/').contains(QStringLiteral("..")))
        return QString();
    QStringList candidates{n};
    if (n.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) candidates.append(n.chopped(4));
    for (const QString& c : candidates) {
        const QString path = files::FindExisting(files::Join(files::ProgramFolder(), c));
        const QFileInfo info(path);
        if (info.isFile()) return info.absoluteFilePath();
    }
    return QString();
}

bool StartProgram(const QString& name, const QStringList& args) {
    const QString path = ProgramPath(name);
    if (path.isEmpty()) return false;
    return Launch(path, args);
}

bool StartSystemProgram(const QString& name, const QStringList& args) {
    QStringList choices;
    const QString lower = name.trimmed().toLower();
    if (lower == QLatin1String("notepad.exe") || lower == QLatin1String("notepad"))
        choices = {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed", "leafpad", "xedit"};
    else if (lower == QLatin1String("calc.exe") || lower == QLatin1String("calc"))
        choices = {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"};
    else
        choices = {name.trimmed()};
    // The first choice installed is used and its start result is final: a failed start does not
    // move on to the next.
    for (const QString& c : choices) {
        const QString path = InSearchPath(c);
        if (!path.isEmpty()) return Launch(path, args);
    }
    return false;
}

bool StartCommandLine(const QString& commandLine) {
    QStringList words = QProcess::splitCommand(commandLine.trimmed());
    if (words.isEmpty()) return false;
    const QString program = words.takeFirst();
    QString path;
    if (files::IsAbsolute(program)) {
        const QFileInfo info(files::FindExisting(program));
        if (info.isFile()) path = info.absoluteFilePath();
    } else {
        path = ProgramPath(program);
        // The search path is tried for bare names alone. One with a folder, such as "tools/x.exe",
        // must be in the program folder.
        if (path.isEmpty() && !program.contains(u'/') && !program.contains(u'\\'))
            path = InSearchPath(program);
    }
    if (path.isEmpty()) return false;
    return Launch(path, words);
}

// Returns a copy, so a list already taken survives ClearRequests.
QStringList Requests() { return RequestList(); }
void ClearRequests() { RequestList().clear(); }
void SetRecordOnly(bool on) { ForcedRecordOnly() = on; }

}  // namespace shell
