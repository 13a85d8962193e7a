#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "data/Indices.h"
#include "data/Instalacion.h"
#include "platform/files/Paths.h"
#include "shell/MDIPrinc.h"

int main(int argc, char** argv) {
#ifdef Q_OS_LINUX
    // Local time read once from the system zone file instead of at every date.
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
#endif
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

    // Scratch files of a creation cut short go; a new installation gets its
    // master database (a damaged one is named, and built again when there is
    // no copy to restore it from); the upgrade ladder then brings every
    // database to the current schema.
    Instalacion::Limpia_Temporales();
    Instalacion::Prepara_Ventas();
    MDIPrinc().Actualiza_Mod();
    // The lookup indexes of the master files (nothing to do once made).
    Indices::Indices_Maestros();

    MDIPrinc().Show();
    return app.exec();
}
