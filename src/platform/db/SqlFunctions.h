#pragma once
// The collation, LIKE and Access functions that every connection of the
// data layer registers, so that translated statements run on it.
//
// Internal to src/platform/db.

struct sqlite3;

namespace db::functions {

// Registers the ACCESS collation, LIKE with Access patterns and the acc_*
// functions the translator calls. Returns an SQLite result code.
int Register(sqlite3* db);

}  // namespace db::functions
