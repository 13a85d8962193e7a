/*
 * Sends bytes to a port, another device or a plain file, chosen from one target text. Open
 * resolves the target and sets either the descriptor fd_ or the QSaveFile file_, never both, and
 * Write and Close follow whichever is set. A device gets its bytes during Write, while a file
 * takes its new content only when Close commits, so the result of Close counts as well. Failure
 * texts stay in error_ until the next Open clears them.
 */
#include "platform/port/Port.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"

namespace port {

namespace {

// " lpt1: " becomes "LPT1". PRN becomes LPT1 too, so both share one device and one entry in the
// settings file.
QString Normalized(const QString& name) {
    QString n = name.trimmed().toUpper();
    if (n.endsWith(u':')) n.chop(1);
    return n == QLatin1String("PRN") ? QStringLiteral("LPT1") : n;
}

QString SystemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

}  // namespace

QString PortNameOf(const QString& configured) {
    const QString t = configured.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    return blank < 0 ? t : t.left(blank);
}

bool IsPortName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^(COM[1-9]|LPT[1-3]|ESDPRT00[1-3])$"));
    return re.match(Normalized(name)).hasMatch();
}

// The settings file is read on each call, so a change to it counts from the next Open. The first
// pair with this name and a device that is not empty wins; otherwise the default applies.
QString PortDevice(const QString& portName) {
    if (!IsPortName(portName)) return QString();
    const QString key = Normalized(portName);
    files::ItemReader r;
    if (r.Open(files::FindExisting(files::Join(files::ProgramFolder(), QStringLiteral("Puertos.ini"))))) {
        while (!r.AtEnd()) {
            const QString name = r.NextText();
            const QString device = r.NextText();
            if (Normalized(name) == key && !device.isEmpty()) return device;
        }
    }
    // Each accepted name ends in its number, a single digit: COM3 gives /dev/ttyS2 and ESDPRT002
    // gives /dev/usb/lp1.
    const int n = key.right(1).toInt();
    if (key.startsWith(QLatin1String("COM"))) return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    if (key.startsWith(QLatin1String("ESDPRT"))) return QStringLiteral("/dev/usb/lp%1").arg(n - 1);
    return QStringLiteral("/dev/lp%1").arg(n - 1);
}

bool NamesDevice(const QString& target) {
    const QString t = target.trimmed();
    QString last = t;
    // Either slash may separate the path; a missing one gives -1, so the maximum is the last
    // separator there is.
    const qsizetype cut = std::max(t.lastIndexOf(u'/'), t.lastIndexOf(u'\\'));
    if (cut >= 0) last = t.mid(cut + 1);
    return IsPortName(last);
}

QString Resolve(const QString& target) {
    const QString t = target.trimmed();
    QString last = t;
    const qsizetype cut = std::max(t.lastIndexOf(u'/'), t.lastIndexOf(u'\\'));
    if (cut >= 0) last = t.mid(cut + 1);
    if (IsPortName(last)) return PortDevice(last);
    return target;
}

Port::~Port() { Close(); }

bool Port::Open(const QString& target) {
    // Ends an output still open from an earlier Open; if that was a file, it is committed here.
    Close();
    error_.clear();
    target_ = target;
    path_ = Resolve(target);
    if (path_.trimmed().isEmpty()) {
        error_ = QStringLiteral("No se ha indicado el puerto o fichero de salida.");
        return false;
    }
    const QByteArray native = QFile::encodeName(path_);
    struct stat st {};
    // The name is tested first, so a port whose device is missing fails to open instead of
    // becoming a new plain file. A path that does not exist yet fails stat and goes on as a file.
    if (NamesDevice(target) || (::stat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode))) {
        // Non-blocking, so that a serial line without carrier cannot hang the
        // open and a device that stops taking bytes cannot hang a write. A
        // device is only opened, never created or truncated.
        const int how = NamesDevice(target) ? O_WRONLY | O_APPEND : O_WRONLY;
        // O_NOCTTY keeps a serial line from becoming the program's controlling terminal, and
        // O_CLOEXEC keeps the descriptor out of programs it starts.
        fd_ = ::open(native.constData(), how | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            error_ = QStringLiteral("No se puede abrir %1 (%2): %3")
                         .arg(target.trimmed(), path_, SystemError(errno));
            return false;
        }
        return true;
    }
    // A file is written afresh beside it and takes its place once complete:
    // whoever reads the file (or a program killed while writing) sees the
    // last whole output, never a part of one.
    file_ = std::make_unique<QSaveFile>(path_);
    if (!file_->open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("No se puede abrir %1 (%2): %3").arg(target.trimmed(), path_, file_->errorString());
        file_.reset();
        return false;
    }
    return true;
}

bool Port::Write(const QByteArray& bytes) {
    if (file_) {
        if (file_->write(bytes) == bytes.size()) return true;
        error_ = QStringLiteral("No se puede escribir en %1: %2").arg(path_, file_->errorString());
        // After this the commit in Close fails, which is how a failed write leaves the old file in
        // place.
        file_->cancelWriting();
        return false;
    }
    if (fd_ < 0) {
        error_ = QStringLiteral("El puerto no está abierto.");
        return false;
    }
    // A device may take only part of the bytes, so the loop goes on from the count already taken.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            error_ = QStringLiteral("No se puede escribir en %1: %2").arg(path_, SystemError(errno));
            return false;
        }
        pollfd p{fd_, POLLOUT, 0};
        // The timeout applies to each wait, not to the whole output: a slow device that keeps
        // taking some bytes is not cut off.
        const int ready = ::poll(&p, 1, timeoutMs_);
        if (ready == 0) {
            error_ = QStringLiteral("El dispositivo %1 no responde.").arg(path_);
            return false;
        }
        if (ready < 0 && errno != EINTR) {
            error_ = QStringLiteral("No se puede escribir en %1: %2").arg(path_, SystemError(errno));
            return false;
        }
    }
    return true;
}

bool Port::Close() {
    if (file_) {
        // An output that failed leaves the file as it was.
        const bool ok = file_->commit();
        // The text of an earlier failed write is kept, since it tells the cause.
        if (!ok && error_.isEmpty())
            error_ = QStringLiteral("No se puede escribir en %1: %2").arg(path_, file_->errorString());
        file_.reset();
        return ok;
    }
    if (fd_ < 0) return true;
    const int rc = ::close(fd_);
    // Cleared before the result is looked at, so the descriptor is never closed twice.
    fd_ = -1;
    if (rc != 0 && errno != EINTR) {
        error_ = QStringLiteral("No se puede cerrar %1: %2").arg(path_, SystemError(errno));
        return false;
    }
    return true;
}

bool Send(const QString& target, const QByteArray& bytes, QString* error) {
    Port p;
    // Close is part of the result, because a file is in place only after it.
    const bool ok = p.Open(target) && p.Write(bytes) && p.Close();
    if (error) *error = ok ? QString() : p.ErrorText();
    return ok;
}

}  // namespace port
