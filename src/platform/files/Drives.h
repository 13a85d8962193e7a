#pragma once
// Drive letters of the old removable drives stand for folders of this
// system. The file "Unidades.ini" of the program folder names them, one pair
// of items per line:
//     A:,/media/disquete
// A drive that is not named there has no folder.

#include <QString>

namespace files {

// The folder a drive letter ("A", "a:", "A:\") stands for; "" when none is
// named or the name is not a drive letter.
QString DriveFolder(const QString& drive);

// A path on such a drive ("a:\3.par", "A:\Num_Parts") as a path of this
// system: the drive's folder joined with the rest; "" when the drive has no
// folder. Paths that do not start with a drive letter come back unchanged.
QString DrivePath(const QString& path);

}  // namespace files
