// A read that meets a damaged page names the damaged file to the program's
// reporter, once per file; the checks of whole files report nothing.
#include <QFile>
#include <QFileInfo>

#include "platform/db/Database.h"
#include "platform/db/Maintenance.h"
#include "support/TestEnv.h"

namespace {

// A small table on the first pages, then one of 800 rows of some 300 bytes
// (some 70 pages), through the layer.
void Fill(const QString& path) {
    db::Database d = db::Database::Create(path);
    ASSERT_TRUE(d.IsOpen());
    ASSERT_TRUE(d.Execute("CREATE TABLE Series (Serie TEXT(5))"));
    ASSERT_TRUE(d.Execute("INSERT INTO Series VALUES ('A')"));
    ASSERT_TRUE(d.Execute("CREATE TABLE GralFact (Numero LONG, Cliente MEMO)"));
    d.BeginTrans();
    for (int i = 1; i <= 800; ++i)
        d.Execute("INSERT INTO GralFact VALUES (?, ?)", {i, QString(300, QChar(u'a' + i % 26))});
    ASSERT_TRUE(d.CommitTrans());
}

// 8 KB of garbage over the middle of the file.
void DamageMiddle(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(f.size() / 2));
    ASSERT_EQ(f.write(QByteArray(8192, '\xA5')), 8192);
}

// Every row read as a list reads them; the error met, if any.
int ReadAll(db::Database& d, const QString& sql) {
    db::Err::Clear();
    db::Recordset rs = d.OpenRecordset(sql);
    while (rs.IsOpen() && !rs.Eof() && !db::Err::Failed()) rs.MoveNext();
    const int error = db::Err::Number();
    db::Err::Clear();
    return error;
}

}  // namespace

class DamagedReadTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        db::SetDamageReporter([this](const QString& path) { reported_ << QFileInfo(path).fileName(); });
    }
    void TearDown() override {
        db::SetDamageReporter(nullptr);
        for (const char* f : {"Ventas.mdb", "2026.mdb"}) db::ForgetDamaged(PathOf(f));
        TestEnv::TearDown();
    }
    QStringList reported_;
};

// The file named is the damaged one, whether the list reads it as its own
// database or joined to a sound one; it is named once however often it is
// read, and again once it was restored.
TEST_F(DamagedReadTest, TheDamagedFileIsNamedOnce) {
    Fill(PathOf("Ventas.mdb"));
    Fill(PathOf("2026.mdb"));
    // The damage comes later, from outside (a crash, a disk): nothing of this
    // run is still open on the file.
    db::Database::ReleaseIdle(PathOf("2026.mdb"));
    DamageMiddle(PathOf("2026.mdb"));
    struct Case {
        const char* what;
        const char* opened;
        QString sql;
    };
    const Case cases[] = {
        {"its own database", "2026.mdb", "SELECT Numero, Cliente FROM GralFact"},
        {"joined to a sound one", "Ventas.mdb",
         QString("SELECT Numero, Cliente FROM GralFact IN '%1'").arg(PathOf("2026.mdb"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reported_.clear();
        db::ForgetDamaged(PathOf("2026.mdb"));
        db::Database d = db::Database::Open(PathOf(c.opened));
        ASSERT_TRUE(d.IsOpen());
        EXPECT_EQ(ReadAll(d, c.sql), db::errDamaged);
        EXPECT_EQ(ReadAll(d, c.sql), db::errDamaged);
        EXPECT_EQ(reported_, QStringList{"2026.mdb"});
        EXPECT_EQ(ReadAll(d, "SELECT Serie FROM Series"), 0) << "a sound read says nothing";
        EXPECT_EQ(reported_.size(), 1);
    }
    // The checks say what they find themselves.
    reported_.clear();
    db::ForgetDamaged(PathOf("2026.mdb"));
    EXPECT_EQ(db::CheckDatabase(PathOf("2026.mdb")), db::Health::Damaged);
    EXPECT_FALSE(db::BackupDatabase(PathOf("2026.mdb"), PathOf("2026.001")) &&
                 db::CheckDatabase(PathOf("2026.001")) == db::Health::Sound);
    EXPECT_TRUE(reported_.isEmpty());
}
