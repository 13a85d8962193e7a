#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/files/Paths.h"
#include "shell/MDIPrinc.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Garvendo"));

    // Qt's own dialogs (file choosers, colour and font pickers) in Spanish
    // when the translation is installed.
    QTranslator qtSpanish;
    if (qtSpanish.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtSpanish);

    // Files opened by bare name are found in the program folder.
    QDir::setCurrent(files::ProgramFolder());

    MDIPrinc().Show();
    return app.exec();
}
