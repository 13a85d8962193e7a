#pragma once
// Old-style database files for the upgrade tests, and a plain look at the
// files afterwards: tables, columns, declared types and whole contents are
// read straight from SQLite, so schema checks do not lean on the program's
// own catalogue queries.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace fixtures {

// Runs Access statements through the data layer on a new or existing file;
// every statement must succeed.
void Build(const QString& path, const QStringList& statements);

// Runs SQLite statements on the file directly (what the program's own SQL
// cannot say, such as triggers).
void RawExec(const QString& path, const QString& sql);

// A yearly file as the oldest supported version left it: the document
// tables of six kinds without the columns the upgrades add, narrow texts
// for the breakdown, repair and labour descriptions, no purchase-delivery,
// purchase-order, certificate or appointment tables. With `rows`, a few
// documents, lines and due dates to carry through.
void OldYearlyFile(const QString& path, bool rows = true);

// Aparatos.mdb with the seven columns of its first version and one vehicle
// without a client.
void OldVehicleFile(const QString& path);

QStringList Tables(const QString& path);
QStringList Columns(const QString& path, const QString& table);
QString DeclaredType(const QString& path, const QString& table, const QString& column);
// First column of the first row of a query (run through the data layer,
// whose collation the text columns use); invalid when Null, none or on error.
QVariant Value(const QString& path, const QString& sql);
// Every table of the file with its columns (in name order, with types) and
// its rows (each as column=value in name order, rows sorted): equal dumps
// mean equal contents whatever the column order.
QString Dump(const QString& path, const QStringList& skipTables = {});

}  // namespace fixtures
