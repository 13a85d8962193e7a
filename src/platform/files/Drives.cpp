/*
 * Resolves a drive letter, or a path starting with one, through the pairs in Unidades.ini. The
 * list is opened anew at each lookup, and both the asked letter and the listed names pass through
 * DriveLetter, so "a:\" matches an entry "A".
 */
#include "platform/files/Drives.h"

#include <QRegularExpression>

#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"

namespace files {

namespace {

// "a", "A:", "a:\" -> "A"; "" for anything else.
QString DriveLetter(const QString& drive) {
    static const QRegularExpression re(QStringLiteral("^([A-Za-z]):?[\\\\/]?$"));
    const auto m = re.match(drive.trimmed());
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

}  // namespace

QString DriveFolder(const QString& drive) {
    const QString key = DriveLetter(drive);
    if (key.isEmpty()) return QString();
    ItemReader r;
    if (!r.Open(FindExisting(Join(ProgramFolder(), QStringLiteral("Unidades.ini"))))) return QString();
    while (!r.AtEnd()) {
        const QString name = r.NextText();
        const QString folder = r.NextText();
        // A pair with a blank folder is passed over, so a later pair for the same letter can still
        // answer.
        if (DriveLetter(name) == key && !folder.trimmed().isEmpty()) return folder.trimmed();
    }
    return QString();
}

QString DrivePath(const QString& path) {
    // The separator is optional: "A:3.par" splits into "A" and "3.par", as "a:\3.par" does.
    static const QRegularExpression re(QStringLiteral("^([A-Za-z]):[\\\\/]?(.*)$"));
    const auto m = re.match(path);
    if (!m.hasMatch()) return path;
    const QString folder = DriveFolder(m.captured(1));
    if (folder.isEmpty()) return QString();
    return m.captured(2).isEmpty() ? folder : Join(folder, m.captured(2));
}

}  // namespace files
