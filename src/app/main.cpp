#include <QApplication>
#include <QDateTime>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

#include "common/Basico_Sesion.h"
#include "platform/ui/Estilo.h"
#include "platform/ui/Memoria.h"
#include "shell/frmAcceso.h"

int main(int argc, char** argv) {
#ifdef Q_OS_LINUX
    // Local time read once from the system zone file instead of at every date.
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
#endif
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Garvendo"));
    ui::Ajusta_Memoria();
    ui::Instala_Estilo();

    // Qt's own dialogs (file choosers, colour and font pickers) in Spanish
    // when the translation is installed.
    QTranslator qtSpanish;
    if (qtSpanish.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtSpanish);

    // The program ends when it says so (the main window's exit question, the
    // login closed, the program password refused), not when a message box
    // shown before the first window closes.
    app.setQuitOnLastWindowClosed(false);

    // The start: program folder, schema upgrades, then the technicians'
    // login (or the main window at once when there are no technicians).
    frmAcceso().Entrar();
    // Start-up timing (bench/arranque.sh): the moment the login is up, then out.
    if (qEnvironmentVariableIsSet("GARVENDO_MIDE_ARRANQUE")) {
        fprintf(stdout, "%lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        return 0;
    }
    if (Basico::Fin_Programa) return 0;
    return app.exec();
}
