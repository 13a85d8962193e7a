// The one rule for what is kept of a settings file or a folder: its copy is
// used while the file's stamp stays the same.
#include <QDir>
#include <QFile>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/files/Stamp.h"
#include "platform/files/TextFile.h"
#include "support/TestEnv.h"

using namespace files;

namespace {

namespace fs = std::filesystem;

fs::path Native(const QString& path) { return fs::path(QFile::encodeName(path).constData()); }

// A copy read, then read again once a step has passed: kept from then on.
void ReadAndSettle(KeptStamp& kept, const QString& path) {
    const Stamp stamp = kept.Take(path);
    std::this_thread::sleep_for(stamp.Step() + std::chrono::milliseconds(10));
    kept.Take(path);
}

}  // namespace

class StampTest : public TestEnv {};

// Each change another workstation may make shows at the next look, also
// those that leave the size and the time as they read before.
TEST_F(StampTest, EveryChangeShowsAtTheNextLook) {
    struct Case {
        const char* what;
        bool folder;
        std::function<void(const QString&)> change;
        bool holds;
    };
    const auto timeBack = [](const QString& path, const std::function<void()>& change) {
        const auto before = fs::last_write_time(Native(path));
        change();
        fs::last_write_time(Native(path), before);
    };
    const Case cases[] = {
        {"nothing changed", false, [](const QString&) {}, true},
        {"read only", false, [](const QString& p) { QString t; ReadText(p, t); }, true},
        {"written whole and renamed into place, same size, time put back", false,
         [&](const QString& p) { timeBack(p, [&] { ASSERT_TRUE(WriteText(p, "B=2\r\n")); }); }, false},
        {"written in place, same size, time put back", false,
         [&](const QString& p) {
             timeBack(p, [&] {
                 QFile f(p);
                 ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                 f.write("B");
             });
         },
         false},
        {"removed", false, [](const QString& p) { QFile::remove(p); }, false},
        {"a folder gains an entry, its time put back", true,
         [&](const QString& p) { timeBack(p, [&] { ASSERT_TRUE(WriteText(p + "/nuevo.ini", "x")); }); }, false},
        {"a folder's entry is read", true, [](const QString& p) { QString t; ReadText(p + "/a.ini", t); }, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = PathOf(QString("caso%1").arg(++n) + (c.folder ? "" : ".ini"));
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(path));
            ASSERT_TRUE(WriteText(path + "/a.ini", "A=1\r\n"));
        } else {
            ASSERT_TRUE(WriteText(path, "A=1\r\n"));
        }
        // Times of long ago: nothing depends on the moment of the write.
        fs::last_write_time(Native(path), fs::last_write_time(Native(path)) - std::chrono::hours(5));
        KeptStamp kept;
        ReadAndSettle(kept, path);
        ASSERT_TRUE(kept.Holds(path));
        c.change(path);
        EXPECT_EQ(kept.Holds(path), c.holds);
    }
}

// Two changes within one step of a coarse clock may leave one stamp: until
// a copy was read a step after its stamp was first seen, every use reads
// the file again; then the copy is kept while the stamp stays.
TEST_F(StampTest, AStampIsTrustedOnlyForACopyReadAStepAfterItWasFirstSeen) {
    const QString path = PathOf("Conf.ini");
    ASSERT_TRUE(WriteText(path, "A=1\r\n"));
    KeptStamp kept;
    const Stamp stamp = kept.Take(path);
    EXPECT_FALSE(kept.Holds(path)) << "just seen: read again";
    kept.Take(path);
    EXPECT_FALSE(kept.Holds(path));
    std::this_thread::sleep_for(stamp.Step() + std::chrono::milliseconds(10));
    EXPECT_FALSE(kept.Holds(path)) << "the copy was read within the step";
    kept.Take(path);
    EXPECT_TRUE(kept.Holds(path));
    ASSERT_TRUE(WriteText(path, "A=2\r\n"));
    EXPECT_FALSE(kept.Holds(path));
    kept.Take(path);
    EXPECT_FALSE(kept.Holds(path)) << "a new stamp starts its own step";
    kept.Forget();
    EXPECT_FALSE(kept.Holds(path));
}
