#pragma once
// Paths and folders: joins with the platform separator, absolute names,
// case-insensitive lookup of existing files, the program folder.

#include <QString>
#include <QStringList>

namespace files {

// The folder the program runs from (writable; settings live there).
// Defaults to the executable's folder; GARVENDO_HOME overrides it.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// True for "X:\..." names, names holding ":\", and names starting "/" or "\\".
bool IsAbsolute(const QString& name);
// Joins folder and name with one separator; an absolute name is returned as is.
// "\" inside the name becomes the platform separator.
QString Join(const QString& folder, const QString& name);
// The existing file whose name matches `path` ignoring case (each component
// looked up in its folder); when none exists, `path` itself.
QString FindExisting(const QString& path);
// The names of the entries of a folder (files and folders), read from the
// disk again only once the folder has changed.
QStringList NamesIn(const QString& folder);
bool Exists(const QString& path);          // case-insensitive
// Refuses names that would leave their folder: \ / : * ? " < > | or a leading ".".
bool IsSafeFileNamePart(const QString& name);

}  // namespace files
