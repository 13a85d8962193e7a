#include "support/TestEnv.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"

void TestEnv::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    files::SetProgramFolder(dir_.path());
    ui::Dialogs::Reset();
}

void TestEnv::TearDown() {
    ui::Dialogs::Reset();
}
