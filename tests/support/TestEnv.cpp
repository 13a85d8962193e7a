#include "support/TestEnv.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/print/Printer.h"
#include "platform/sheet/Sheet.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmConfGral.h"
#include "shell/MDIPrinc.h"
#include "common/Basico_Sesion.h"

#include <QCoreApplication>

double Budget(double ms) {
    bool ok = false;
    const double factor = qEnvironmentVariable("GARVENDO_TEST_SLACK").toDouble(&ok);
    return ms * (ok && factor > 0 ? factor : 3.0);
}

void TestEnv::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    files::SetProgramFolder(dir_.path());
    frmConfGral().RutaDef.clear();  // the data folder starts as the program folder
    // Windows that open the main window do not run its start-up checks
    // (database copies, the new year's file) in their fixtures.
    MDIPrinc().startupChecks = false;
    MDIPrinc().startupWindows = false;
    ui::Dialogs::Reset();
    db::Err::Clear();
    // Nothing leaves the test: printouts are recorded, programs and files
    // are not opened, outputs land in the test folder.
    print::UseTestPrinters({});
    print::UseRecorder();
    print::SetPdfFolder(dir_.path());
    sheet::SetFolder(dir_.path());
    shell::ClearRequests();
}

void TestEnv::TearDown() {
    ui::Dialogs::Reset();
    db::Err::Clear();
}

void TestEnv::CierraPrincipal() {
    if (MDIPrinc().IsLoaded()) {
        ui::Dialogs::QueueAnswer(ui::vbYes);
        MDIPrinc().Close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Basico::Reinicia_Sesion();
}
