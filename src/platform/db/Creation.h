#pragma once
// New database files appear complete or not at all. A file is built under a
// scratch name beside its final place ("Ventas.mdb.1a2b3c4d5e6f.tmp"), filled
// in one transaction, and only then renamed to its own name; the rename
// never replaces a file that another workstation placed meanwhile. A program
// killed halfway leaves at most the scratch file, which the next start
// removes.

#include "platform/db/Database.h"

#include <QString>
#include <functional>

namespace db {

// Creates the database `path`, calling `fill` on the new file inside one open
// transaction (fill returns false to give up). The file shows under `path`
// only when fill succeeded and the transaction is committed. False, with the
// error recorded, when the file exists already, the folder cannot be written
// or fill fails; nothing is left behind then.
bool CreateComplete(const QString& path, const std::function<bool(Database&)>& fill);

// True for the names CreateComplete gives its scratch files (and their
// journals).
bool IsScratchName(const QString& fileName);

// Removes the scratch files of creations that were cut short in `folder`;
// a scratch file that another running program is still filling is left.
// Returns how many files were removed.
int RemoveStaleScratch(const QString& folder);

}  // namespace db
