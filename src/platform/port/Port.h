#pragma once
// Raw output to a ticket printer, cash drawer or customer display: bytes
// written unchanged to a device or a file.
//
// A port name (COM1 to COM9, LPT1 to LPT3, PRN, the Epson ports ESDPRT001 to
// ESDPRT003; any case, a trailing ":" allowed) stands for a device of this
// system: by default COMn is /dev/ttyS<n-1>, LPTn /dev/lp<n-1> and ESDPRT00n
// /dev/usb/lp<n-1>; the file "Puertos.ini" of the
// program folder may name others, one pair of items per line:
//     COM3,/dev/ttyUSB0
//     LPT1,/dev/usb/lp0
// A path whose last component is a port name ("<data folder>/COM1") is that
// port as well, as the system has always treated such names. A device is
// opened for writing only: it is never created (a missing device is an
// error) nor truncated, and bytes go after what it holds. An existing path
// that is no plain file (a device, a pipe) is opened as it is. Any other
// text is a file, written whole beside it and put in its place by Close; an
// output that fails leaves the file as it was.
//
// Serial line settings (speed, parity) are those the system gives the
// device (stty).

#include <QByteArray>
#include <QString>
#include <QSaveFile>
#include <memory>

namespace port {

// "LPT1 (Paralelo 1)" -> "LPT1": the text before the first blank.
QString PortNameOf(const QString& configured);
// True for COM1..COM9, LPT1..LPT3, PRN and ESDPRT001..003 (any case, optional ":").
bool IsPortName(const QString& name);
// True when the target is a port name, or a path ending in one.
bool NamesDevice(const QString& target);
// The device of a port name (after the settings file); "" for other names.
QString PortDevice(const QString& portName);
// Where bytes for `target` go: the device of a port name (also as the last
// component of a path), else the target itself.
QString Resolve(const QString& target);

class Port {
public:
    Port() = default;
    ~Port();
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    // Opens for output; false with ErrorText when it cannot be opened.
    bool Open(const QString& target);
    // Writes every byte; false with ErrorText when the device refuses or
    // does not take the bytes within a few seconds.
    bool Write(const QByteArray& bytes);
    // Ends the output; for a file, puts what was written in its place (false,
    // and the file left as it was, when a write failed).
    bool Close();
    bool IsOpen() const { return fd_ >= 0 || file_; }
    QString Path() const { return path_; }
    QString ErrorText() const { return error_; }

    // How long a write waits for a device that does not take bytes.
    void SetTimeoutMs(int ms) { timeoutMs_ = ms; }

private:
    int fd_ = -1;                       // a device
    std::unique_ptr<QSaveFile> file_;   // a file, put in place by Close
    QString target_;
    QString path_;
    QString error_;
    int timeoutMs_ = 5000;
};

// Opens, writes and closes in one go; false with the error text in `error`.
bool Send(const QString& target, const QByteArray& bytes, QString* error = nullptr);

}  // namespace port
