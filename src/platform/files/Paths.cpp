#include "platform/files/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace files {

namespace {
QString& FolderOverride() {
    static QString folder;
    return folder;
}
}  // namespace

QString ProgramFolder() {
    if (!FolderOverride().isEmpty()) return FolderOverride();
    const QString env = qEnvironmentVariable("GARVENDO_HOME");
    if (!env.isEmpty()) return QDir::cleanPath(env);
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void SetProgramFolder(const QString& folder) {
    FolderOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

bool IsAbsolute(const QString& name) {
    return name.contains(QStringLiteral(":\\")) || name.contains(QStringLiteral(":/")) ||
           name.startsWith(u'/') || name.startsWith(QStringLiteral("\\\\"));
}

QString Join(const QString& folder, const QString& name) {
    if (IsAbsolute(name)) return name;
    QString n = name;
    if (n.startsWith(u'\\')) n.remove(0, 1);
    n.replace(u'\\', u'/');
    if (folder.isEmpty()) return n;
    QString f = folder;
    if (f.endsWith(u'/') || f.endsWith(u'\\')) f.chop(1);
    if (f.isEmpty()) f = QStringLiteral("/");  // the root itself
    return f.endsWith(u'/') ? f + n : f + u'/' + n;
}

QString FindExisting(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    QString p = path;
    if (!p.contains(QStringLiteral(":\\"))) p.replace(u'\\', u'/');
    const bool rooted = p.startsWith(u'/');
    const QStringList parts = p.split(u'/', Qt::SkipEmptyParts);
    QString current = rooted ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        const QString exact = current.isEmpty() ? part
                              : current.endsWith(u'/') ? current + part
                                                       : current + u'/' + part;
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString found;
        for (const QString& e : entries) {
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        }
        if (found.isEmpty()) return path;
        current = current.isEmpty() ? found
                  : current.endsWith(u'/') ? current + found
                                           : current + u'/' + found;
    }
    return current;
}

bool Exists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(FindExisting(path));
}

bool IsSafeFileNamePart(const QString& name) {
    if (name.startsWith(u'.')) return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20) return false;
        switch (c.unicode()) {
        case u'\\': case u'/': case u':': case u'*': case u'?':
        case u'"': case u'<': case u'>': case u'|':
            return false;
        default:
            break;
        }
    }
    return true;
}

}  // namespace files
