/*
 * Takes a snapshot of a path's metadata and judges by it whether something read earlier can be
 * reused. Take belongs before the reading: a change made meanwhile then shows as a different stamp
 * at the next Holds.
 */
#include "platform/files/Stamp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

namespace files {

namespace {

#if defined(Q_OS_UNIX)
qint64 StampNanoseconds(const struct timespec& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}
#else
qint64 StampNanoseconds(const QDateTime& t) {
    return t.isValid() ? t.toMSecsSinceEpoch() * 1000000 : 0;
}
#endif

}  // namespace

Stamp Stamp::Of(const QString& path) {
    Stamp s;
    if (path.isEmpty()) return s;
#if defined(Q_OS_UNIX)
    struct stat st;
    // stat follows symbolic links, so the stamp describes the target; a failure of whatever cause
    // returns the untouched default.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
    s.exists = true;
    s.isFile = S_ISREG(st.st_mode);
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
#if defined(Q_OS_MACOS)
    s.modified = StampNanoseconds(st.st_mtimespec);
    s.changed = StampNanoseconds(st.st_ctimespec);
#else
    s.modified = StampNanoseconds(st.st_mtim);
    s.changed = StampNanoseconds(st.st_ctim);
#endif
#else
    // No inode here: a file renamed over another is told by its creation
    // time, which the rename brings along.
    const QFileInfo fi(path);
    if (!fi.exists()) return s;
    s.exists = true;
    s.isFile = fi.isFile();
    s.size = fi.isFile() ? fi.size() : 0;
    s.modified = StampNanoseconds(fi.lastModified());
    s.changed = StampNanoseconds(fi.metadataChangeTime());
    s.born = StampNanoseconds(fi.birthTime());
#endif
    return s;
}

std::chrono::milliseconds Stamp::Step() const {
    constexpr qint64 second = 1000000000;
    // Two whole-second times suggest a file system with coarse times, hence the longer wait; one
    // time with a fraction is enough for 50 ms.
    if (modified % second == 0 && changed % second == 0) return std::chrono::milliseconds(2000);
    return std::chrono::milliseconds(50);
}

Stamp KeptStamp::Take(const QString& path) {
    const Stamp now = Stamp::Of(path);
    const auto when = std::chrono::steady_clock::now();
    if (!kept_ || now != stamp_) firstSeen_ = when;   // a stamp not seen before
    readAt_ = when;
    stamp_ = now;
    kept_ = true;
    return now;
}

bool KeptStamp::Holds(const QString& path) const {
    if (!kept_) return false;
    return Holds(Stamp::Of(path));
}

bool KeptStamp::Holds(const Stamp& now) const {
    // The age runs up to the last Take, not to the present, since a second change within one step
    // could leave the stamp equal. With a 50 ms step, equal Takes at 0 and 30 ms do not hold;
    // another at 60 ms does.
    return kept_ && now == stamp_ && readAt_ - firstSeen_ >= stamp_.Step();
}

}  // namespace files
