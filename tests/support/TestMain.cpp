// Entry point of every test program: a QApplication on the offscreen
// platform, the program's style and scripted dialogs, so nothing waits for
// a user.
#include <QApplication>
#include <gtest/gtest.h>
#include "platform/ui/Dialogs.h"
#include "platform/ui/Estilo.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Instala_Estilo();
    ui::Dialogs::SetScripted(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
