// The start-up check copies only what changed: an unchanged database keeps
// its copies as they are, a changed one rotates them, and a file cut short
// is still found damaged and offered its copy.
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/ComprobacionBases.h"
#include "data/UpgradeFixtures.h"
#include "platform/db/Database.h"
#include "platform/db/Maintenance.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/SchemaLook.h"
#include "support/TestEnv.h"

namespace {

QByteArray HashOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

void SetTime(const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

class CopiasCambiadasTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        savedTimeout_ = db::Database::BusyTimeout();
        db::Database::SetBusyTimeout(150);
    }
    void TearDown() override {
        db::Database::SetBusyTimeout(savedTimeout_);
        TestEnv::TearDown();
    }
    int savedTimeout_ = 0;
    void MakeYear(const QString& name, int rows) {
        QStringList sql{"CREATE TABLE GralFact (Numero LONG, Cliente VARCHAR(100))"};
        for (int i = 1; i <= rows; ++i) sql << QString("INSERT INTO GralFact VALUES (%1, 'Ana')").arg(i);
        look::Build(PathOf(name), sql);
    }
};

TEST_F(CopiasCambiadasTest, OnlyAChangedDatabaseRotatesItsCopies) {
    MakeYear("2019.mdb", 3);
    MakeYear("2025.mdb", 3);
    MDIPrinc().Comprueba_Bases();
    ASSERT_TRUE(QFileInfo::exists(PathOf("2019.001")));
    EXPECT_EQ(QFileInfo(PathOf("2019.001")).lastModified(), QFileInfo(PathOf("2019.mdb")).lastModified())
        << "the copy carries the time of the database it holds";
    EXPECT_TRUE(comprobacion::Sin_Cambios_Desde_Copia(PathOf("2019.mdb"), PathOf("2019.001")));

    // Second start: a past year left alone keeps its copies as they are;
    // the year written since rotates.
    look::Build(PathOf("2025.mdb"), {"INSERT INTO GralFact VALUES (4, 'Luis')"});
    SetTime(PathOf("2025.mdb"), QDateTime::currentDateTime().addSecs(5));
    const QByteArray copy2019 = HashOf(PathOf("2019.001"));
    const QByteArray older2019 = HashOf(PathOf("2019.002"));
    const QByteArray copy2025 = HashOf(PathOf("2025.001"));
    MDIPrinc().Comprueba_Bases();
    EXPECT_EQ(HashOf(PathOf("2019.002")), older2019);
    EXPECT_EQ(HashOf(PathOf("2019.001")), copy2019);
    EXPECT_EQ(HashOf(PathOf("2025.002")), copy2025);
    EXPECT_EQ(look::Count(PathOf("2025.001"), "GralFact"), 4);
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
}

// A start killed between the copies (or an older copy removed) leaves a
// database unchanged since its newer copy without its older one: the next
// start makes it, and the one after finds both and copies nothing.
TEST_F(CopiasCambiadasTest, AStartMakesTheCopiesADatabaseLacks) {
    MakeYear("2018.mdb", 2);
    ASSERT_EQ(comprobacion::Rota_Copias(PathOf("2018.mdb"), PathOf("2018.001"), PathOf("2018.002")),
              comprobacion::Rotacion::Hecha);
    ASSERT_TRUE(QFile::remove(PathOf("2018.002")));
    const QByteArray base = HashOf(PathOf("2018.mdb"));
    const QByteArray newer = HashOf(PathOf("2018.001"));
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        MDIPrinc().Comprueba_Bases();
        EXPECT_EQ(look::Count(PathOf("2018.002"), "GralFact"), 2);
        EXPECT_EQ(QFileInfo(PathOf("2018.002")).lastModified(), QFileInfo(PathOf("2018.mdb")).lastModified());
        EXPECT_EQ(HashOf(PathOf("2018.001")), newer);
        EXPECT_EQ(HashOf(PathOf("2018.mdb")), base);
    }
    // Only the newer copy missing: the database is copied and the older
    // copy kept.
    const QByteArray older = HashOf(PathOf("2018.002"));
    ASSERT_TRUE(QFile::remove(PathOf("2018.001")));
    MDIPrinc().Comprueba_Bases();
    EXPECT_EQ(look::Count(PathOf("2018.001"), "GralFact"), 2);
    EXPECT_EQ(HashOf(PathOf("2018.002")), older);
    for (const QString& name : QDir(Folder()).entryList(QDir::Files))
        EXPECT_FALSE(name.contains(".nueva")) << name.toStdString();
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
}

TEST_F(CopiasCambiadasTest, WhatCountsAsChangedSinceTheCopy) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool unchanged;
    };
    const Case cases[] = {
        {"nothing done", [] {}, true},
        {"an older file put back in its place",
         [this] { SetTime(PathOf("2020.mdb"), QDateTime::currentDateTime().addDays(-30)); }, false},
        {"rows written", [this] { look::Build(PathOf("2020.mdb"), {"INSERT INTO GralFact VALUES (9, 'Eva')"}); }, false},
        {"a crash journal beside it",
         [this] {
             QFile j(PathOf("2020.mdb-journal"));
             ASSERT_TRUE(j.open(QIODevice::WriteOnly));
             j.write(QByteArray(512, '\0'));
         },
         false},
        {"no copy yet", [this] { QFile::remove(PathOf("2020.001")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* f : {"2020.mdb", "2020.001", "2020.mdb-journal"}) QFile::remove(PathOf(f));
        MakeYear("2020.mdb", 2);
        ASSERT_EQ(comprobacion::Rota_Copias(PathOf("2020.mdb"), PathOf("2020.001"), PathOf("2020.002")),
                  comprobacion::Rotacion::Hecha);
        c.change();
        EXPECT_EQ(comprobacion::Sin_Cambios_Desde_Copia(PathOf("2020.mdb"), PathOf("2020.001")), c.unchanged);
    }
}

TEST_F(CopiasCambiadasTest, AFileCutShortIsDamagedAndOfferedItsCopy) {
    MakeYear("2021.mdb", 400);
    MDIPrinc().Comprueba_Bases();
    ASSERT_TRUE(QFileInfo::exists(PathOf("2021.001")));
    {
        QFile f(PathOf("2021.mdb"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 8192);
        ASSERT_TRUE(f.resize(f.size() / 2));
    }
    EXPECT_EQ(db::OpensCleanly(PathOf("2021.mdb")), db::Health::Damaged);
    EXPECT_FALSE(MDIPrinc().Prueba_Base("2021.mdb"));

    ui::Dialogs::QueueAnswer(ui::vbYes);
    MDIPrinc().Comprueba_Bases();
    ASSERT_EQ(ui::Dialogs::Shown().size(), 1);
    EXPECT_TRUE(ui::Dialogs::Shown()[0].prompt.startsWith(
        "Se ha detectado deteriorada la base de datos: 2021.mdb. Dicha base de datos puede ser restaurada"));
    // Restored and brought up to date: counted through the data layer, whose
    // collation the yearly indexes use.
    EXPECT_EQ(fixtures::Value(PathOf("2021.mdb"), "SELECT COUNT(*) FROM GralFact").toInt(), 400);
}

}  // namespace
