#pragma once
// What the program keeps of a settings file or a folder after reading it:
// the file's stamp, looked at (one look at the system, nothing read) each
// time the copy is about to be used. Every settings file and folder read
// once keeps its copy under this one rule, so another workstation's change
// is seen at the next use, wherever the copy is kept.

#include <QString>
#include <QtGlobal>

#include <chrono>

namespace files {

// A file's or folder's identity and change marks, from one look.
struct Stamp {
    bool exists = false;
    bool isFile = false;
    quint64 device = 0, inode = 0;   // 0 where the system gives none
    qint64 size = -1;
    qint64 modified = 0;   // nanoseconds since the epoch (as fine as the system keeps them)
    qint64 changed = 0;    // the status change (a rename over the file, a new entry...)
    qint64 born = 0;       // creation, where the system keeps it apart (0 elsewhere)

    static Stamp Of(const QString& path);

    // The same file: a file renamed over it or made anew is another one.
    bool SameFile(const Stamp& o) const {
        return exists && o.exists && device == o.device && inode == o.inode && born == o.born;
    }
    // The same file, not written since.
    bool operator==(const Stamp& o) const {
        return exists == o.exists && isFile == o.isFile && device == o.device && inode == o.inode &&
               size == o.size && modified == o.modified && changed == o.changed && born == o.born;
    }
    bool operator!=(const Stamp& o) const { return !(*this == o); }

    // How far apart two changes may lie and still leave the same times: two
    // seconds where the times are whole seconds (FAT volumes, some shares),
    // a few hundredths where they are finer (the system's clock tick).
    std::chrono::milliseconds Step() const;
};

// The stamp a copy was read under. A copy may be used while its file's stamp
// stays the same. Two changes within one step of the file's clock may leave
// the same stamp, so a stamp is trusted only for a copy read at least a step
// after the stamp was first seen: until then every use reads the file again
// (a change then is read with it), and from then on the copy is used for as
// long as the stamp stays. Only the program's own steady clock is asked,
// never the file's times against it (another computer's clock may differ).
class KeptStamp {
public:
    // Before reading the file: looks at it and returns its stamp, which
    // the copy then read is kept under (a change during the read shows at
    // the next use).
    Stamp Take(const QString& path);
    // Whether the copy read after Take(path) may be used now.
    bool Holds(const QString& path) const;
    // Whether the copy may be used, for a stamp the caller has just looked at.
    bool Holds(const Stamp& now) const;
    void Forget() { kept_ = false; }

private:
    bool kept_ = false;
    Stamp stamp_;
    std::chrono::steady_clock::time_point firstSeen_, readAt_;
};

}  // namespace files
