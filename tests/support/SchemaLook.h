#pragma once
// A plain look into database files for the schema tests, read straight from
// SQLite (not through the program's data layer), and small builders of
// fixture files through the data layer. Text columns made by the data
// layer carry its own collation, which a plain connection lacks: compare
// texts in the test, not in a WHERE clause.
#include "platform/db/Database.h"

#include <QDate>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace look {

inline QVariant Value(const QString& path, const QString& sql) {
    sqlite3* h = nullptr;
    QVariant result;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER: result = qlonglong(sqlite3_column_int64(st, 0)); break;
            case SQLITE_FLOAT: result = sqlite3_column_double(st, 0); break;
            case SQLITE_NULL: result = QVariant(QMetaType::fromType<QString>()); break;
            default:
                result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return result;
}

// Every row of a one-column query, as text ("<null>" for Null).
inline QStringList Texts(const QString& path, const QString& sql) {
    sqlite3* h = nullptr;
    QStringList out;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                out << (sqlite3_column_type(st, 0) == SQLITE_NULL
                            ? QStringLiteral("<null>")
                            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return out;
}

inline QStringList Columns(const QString& path, const QString& table) {
    return Texts(path, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
}

inline bool HasColumn(const QString& path, const QString& table, const QString& column) {
    return Columns(path, table).contains(column, Qt::CaseInsensitive);
}

inline QStringList Tables(const QString& path) {
    return Texts(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
}

inline bool HasTable(const QString& path, const QString& table) {
    return Tables(path).contains(table, Qt::CaseInsensitive);
}

inline long long Count(const QString& path, const QString& table) {
    return Value(path, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

// A new database file built with Access statements through the data layer;
// every statement must work.
inline void Build(const QString& path, const QStringList& statements) {
    db::Database base = QFileInfo::exists(path) ? db::Database::Open(path) : db::Database::Create(path);
    ASSERT_TRUE(base.IsOpen()) << path.toStdString() << ": " << db::Err::Description().toStdString();
    for (const QString& sql : statements)
        ASSERT_TRUE(base.Execute(sql)) << sql.toStdString() << ": " << db::Err::Description().toStdString();
    base.Close();
    db::Err::Clear();
}

inline int ThisYear() { return QDate::currentDate().year(); }

}  // namespace look
