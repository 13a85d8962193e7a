#pragma once
// FindFirst/FindNext criteria ("Codigo = 'A1' And Fecha >= #1/5/2024#")
// tested against the rows a recordset holds. Simple criteria (comparisons,
// Like, Is Null, Between, In, And/Or/Not over fields and constants) are
// compiled into a predicate; anything else is handed to SQLite once per row.
// A compiled criterion over one table's columns can also be written as SQL,
// so that a recordset finds its rows through the table's indexes.
//
// Internal to src/platform/db.

#include <QString>
#include <QVariantList>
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
    // The same test as a WHERE condition over the recordset's table, with
    // its values in `binds`; false when SQL would not compare as Matches
    // does (the rows are then tested one by one).
    virtual bool ToSql(QString& where, QVariantList& binds) const {
        (void)where;
        (void)binds;
        return false;
    }
};

}  // namespace db
