#include "support/TestEnv.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmConfGral.h"

void TestEnv::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    files::SetProgramFolder(dir_.path());
    frmConfGral().RutaDef.clear();  // the data folder starts as the program folder
    ui::Dialogs::Reset();
}

void TestEnv::TearDown() {
    ui::Dialogs::Reset();
}
