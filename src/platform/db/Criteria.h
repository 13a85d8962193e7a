#pragma once
// FindFirst/FindNext criteria ("Codigo = 'A1' And Fecha >= #1/5/2024#")
// tested against the rows a recordset holds. Simple criteria (comparisons,
// Like, Is Null, Between, In, And/Or/Not over fields and constants) are
// compiled into a predicate; anything else is handed to SQLite once per row.
//
// Internal to src/platform/db.

#include <QString>
#include <memory>

namespace db {

class RecordsetImpl;

class Criteria {
public:
    virtual ~Criteria() = default;
    // Null records an error and returns nullptr.
    static std::unique_ptr<Criteria> Compile(const QString& text, const RecordsetImpl& rs);
    // Whether the row satisfies the criteria; false on an error (recorded).
    virtual bool Matches(long long row) = 0;
};

}  // namespace db
