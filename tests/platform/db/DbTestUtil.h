/*
 * Puts each data-layer test in a known state and turns query results into strings that a single
 * comparison can check. The fixture clears the recorded error and sets the busy timeout before and
 * after a test, because neither belongs to one Database object. Tests take a database from Fresh
 * or WithClients and hand it to Rows, which formats every field through Show. Rows clears the
 * recorded error before it reads, so an earlier error must be checked first.
 */
#pragma once
// Helpers shared by the data-layer tests: a fresh database in the test's
// folder with a small clients table, and rows written out as text.

#include "platform/db/Database.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QStringList>

namespace dbtest {

inline QString Show(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Fifteen significant digits hide binary rounding, so 1234.56 * 2 prints as 2469.12.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    default: return v.toString();
    }
}

// Every row of a query as "f1|f2;f1|f2", or "ERROR <number>".
inline QString Rows(db::Database& d, const QString& sql, const QVariantList& params = {}) {
    db::Err::Clear();
    db::Recordset rs = d.OpenRecordset(sql, params);
    if (!rs.IsOpen()) return QStringLiteral("ERROR %1 %2").arg(db::Err::Number()).arg(db::Err::Description());
    QStringList rows;
    while (!rs.Eof()) {
        QStringList f;
        for (int i = 0; i < rs.FieldCount(); ++i) f << Show(rs.Field(i));
        rows << f.join(QLatin1Char('|'));
        rs.MoveNext();
    }
    return rows.join(QLatin1Char(';'));
}

class DbTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        db::Err::Clear();
        db::Database::SetBusyTimeout(5000);
    }
    void TearDown() override {
        db::Database::SetBusyTimeout(5000);
        db::Err::Clear();
        TestEnv::TearDown();
    }

    // The name must be new in the test's folder, since Create refuses an existing file.
    db::Database Fresh(const QString& name = QStringLiteral("Prueba.mdb")) {
        db::Database d = db::Database::Create(PathOf(name));
        EXPECT_TRUE(d.IsOpen()) << db::Err::Description().toStdString();
        return d;
    }

    // Clients with accents, nulls, dates and yes/no values.
    db::Database WithClients() {
        db::Database d = Fresh();
        // Tests rely on these values: the balances add up to 111.75 and only C1 has 3 visits. Date
        // literals are month first, so #3/5/2024# is 5 March.
        const char* const statements[] = {
            "CREATE TABLE Clientes (Codigo VARCHAR(10), Nombre TEXT(50), Notas MEMO, Saldo DOUBLE, "
            "Visitas LONG, Alta DATETIME, Activo YESNO)",
            "INSERT INTO Clientes VALUES ('C1', 'Álvarez', '00123', 10.5, 3, #3/5/2024#, True)",
            "INSERT INTO Clientes VALUES ('C2', 'alvarez', Null, -2, 0, #12/31/2023 10:30:00#, False)",
            "INSERT INTO Clientes VALUES ('C3', 'Núñez', 'x', 0, 7, #1/15/2024#, True)",
            "INSERT INTO Clientes VALUES ('C4', 'Nuño', 'y', 100, 1, Null, False)",
            "INSERT INTO Clientes VALUES ('C10', 'Ñandú', 'z', 3.25, 2, #2/29/2024#, True)",
        };
        for (const char* s : statements)
            EXPECT_TRUE(d.Execute(QString::fromUtf8(s))) << s << " " << db::Err::Description().toStdString();
        return d;
    }
};

}  // namespace dbtest
