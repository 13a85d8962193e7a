#include "platform/files/Paths.h"
#include "platform/files/Stamp.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <deque>

#if defined(Q_OS_UNIX)
#include <dirent.h>
#endif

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

// The names in a folder. A folder is read once and read again only when it
// changes (adding, removing or renaming an entry changes its stamp, see
// KeptStamp), so that looking up a missing file, or one named in another
// case, costs a look at the folder.
QStringList NamesIn(const QString& dir) {
    struct Listado {
        QString dir;
        KeptStamp sello;
        QStringList names;
    };
    static QMutex mutex;
    static std::deque<Listado> kept;   // the most recent first
    const bool absolute = QDir::isAbsolutePath(dir);
    const Stamp now = absolute ? Stamp::Of(dir) : Stamp();
    KeptStamp sello;
    if (now.exists) {
        QMutexLocker lock(&mutex);
        for (const Listado& l : kept)
            if (l.dir == dir) {
                if (l.sello.Holds(now)) return l.names;
                sello = l.sello;
                break;
            }
    }
    if (now.exists) sello.Take(dir);
    QStringList names;
#if defined(Q_OS_UNIX)
    // Every entry but the two dots, straight from the system (a busy data
    // folder is listed again and again while its journals come and go).
    if (DIR* d = ::opendir(QFile::encodeName(dir).constData())) {
        while (const dirent* e = ::readdir(d)) {
            const char* n = e->d_name;
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
            names << QFile::decodeName(n);
        }
        ::closedir(d);
    }
#else
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        names << it.fileName();
    }
#endif
    if (now.exists) {
        QMutexLocker lock(&mutex);
        for (auto i = kept.begin(); i != kept.end(); ++i)
            if (i->dir == dir) {
                kept.erase(i);
                break;
            }
        kept.push_front({dir, sello, names});
        if (kept.size() > 8) kept.pop_back();
    }
    return names;
}

QString FindExisting(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    QString p = path;
    if (!p.contains(QStringLiteral(":\\"))) p.replace(u'\\', u'/');
    // The usual case: the folder is there as written, only the name is
    // missing or in another case.
    if (const qsizetype cut = p.lastIndexOf(u'/'); cut > 0 && cut + 1 < p.size()) {
        const QString folder = p.left(cut);
        if (QFileInfo(folder).isDir()) {
            const QString part = p.mid(cut + 1);
            QString found;
            for (const QString& e : NamesIn(folder))
                if (e.compare(part, Qt::CaseInsensitive) == 0 && (found.isEmpty() || e < found)) found = e;
            return found.isEmpty() ? path : folder + u'/' + found;
        }
    }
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
        // Of several names that differ only in case, always the same one.
        QString found;
        for (const QString& e : NamesIn(current.isEmpty() ? QStringLiteral(".") : current))
            if (e.compare(part, Qt::CaseInsensitive) == 0 && (found.isEmpty() || e < found)) found = e;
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
