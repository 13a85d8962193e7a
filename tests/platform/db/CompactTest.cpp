// Compaction: a complete copy or none, and the source never touched.
#include "DbTestUtil.h"

#include <QCryptographicHash>
#include <QFile>

using dbtest::Rows;

namespace {

// Works on real files in the test's folder and compares hashes of the source to show that
// compaction leaves it alone.
class Compaction : public dbtest::DbTest {
protected:
    // SHA-256 over the whole file, so a change of one byte shows even if the size stays the same.
    // A file that cannot be opened gives an empty result.
    static QByteArray Hash(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

TEST_F(Compaction, CopiesEverythingIntoANewFile) {
    db::Database d = WithClients();
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE Unique INDEX indice ON Clientes(Codigo)")));
    ASSERT_TRUE(d.Execute(QStringLiteral("CREATE TABLE Relleno (Texto MEMO)")));
    ASSERT_TRUE(d.BeginTrans());
    // 200 rows of 2000 characters, 400,000 in all, are committed and then deleted. The space they
    // leave in the source is what makes the compacted copy smaller.
    for (int i = 0; i < 200; ++i)
        d.Execute(QStringLiteral("INSERT INTO Relleno VALUES (?)"), {QString(2000, QLatin1Char('x'))});
    ASSERT_TRUE(d.CommitTrans());
    d.Execute(QStringLiteral("DELETE FROM Relleno"));
    const QString source = d.Path();
    // Closed before hashing, so that the connection cannot write to the file between the two
    // hashes.
    d.Close();
    const QByteArray before = Hash(source);
    const QString target = PathOf(QStringLiteral("Puente.mdb"));

    ASSERT_TRUE(db::CompactDatabase(source, target)) << db::Err::Description().toStdString();
    EXPECT_EQ(Hash(source), before);
    EXPECT_LT(QFileInfo(target).size(), QFileInfo(source).size());
    db::Database c = db::Database::Open(target);
    // The copy must sort as Spanish does, with Ñandú after all the names in N.
    EXPECT_EQ(Rows(c, QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre")),
              QStringLiteral("alvarez;Álvarez;Núñez;Nuño;Ñandú"));
    // The code is already taken, so the refusal shows that the unique index came across with the
    // rows.
    EXPECT_FALSE(c.Execute(QStringLiteral("INSERT INTO Clientes (Codigo) VALUES ('c1')")));
    EXPECT_EQ(db::Err::Number(), db::errDuplicate);
}

TEST_F(Compaction, RefusesAndLeavesFilesAsTheyWere) {
    db::Database d = WithClients();
    const QString source = d.Path();
    d.Close();
    const QByteArray before = Hash(source);

    // An existing target is not overwritten.
    const QString target = PathOf(QStringLiteral("Puente.mdb"));
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("ocupado");
    t.close();
    EXPECT_FALSE(db::CompactDatabase(source, target));
    EXPECT_EQ(db::Err::Number(), db::errDatabaseExists);
    // Still the seven bytes of "ocupado".
    EXPECT_EQ(QFileInfo(target).size(), 7);

    // A missing or damaged source gives no target.
    db::Err::Clear();
    // The same target name serves both failures below, so a file left by the first would be
    // noticed.
    const QString other = PathOf(QStringLiteral("Otro.mdb"));
    EXPECT_FALSE(db::CompactDatabase(PathOf(QStringLiteral("NoEsta.mdb")), other));
    EXPECT_EQ(db::Err::Number(), db::errFileNotFound);
    EXPECT_FALSE(QFile::exists(other));

    const QString damaged = PathOf(QStringLiteral("Roto.mdb"));
    QFile::copy(source, damaged);
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(4096);
    // Overwrites bytes 4096 to 8191 and leaves the start of the file as it was.
    f.write(QByteArray(4096, '\xAB'));  // the first table page
    f.close();
    db::Err::Clear();
    EXPECT_FALSE(db::CompactDatabase(damaged, other));
    // Either error will do, as long as the copy is refused and no target is left.
    EXPECT_TRUE(db::Err::Number() == db::errDamaged || db::Err::Number() == db::errNotDatabase)
        << db::Err::Number() << " " << db::Err::Description().toStdString();
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_EQ(Hash(source), before);
}

}  // namespace
