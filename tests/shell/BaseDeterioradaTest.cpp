// A yearly database that the start found damaged and whose restore the user
// declined stays as it is, start after start, and is reported at each.
#include "ArranqueFixture.h"

#include "data/BaseAno.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "shell/frmAcceso.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>

namespace {

QByteArray Contenido(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll();
}

class BaseDeteriorada : public Arranque {
protected:
    // One start as the program makes it: the login (none: no technicians),
    // the main window's load with its checks, its first paint and what runs
    // after it; then the program ends.
    void Arranca() {
        MDIPrinc().startupChecks = true;
        MDIPrinc().startupWindows = true;
        ui::Dialogs::QueueAnswer(ui::vbNo);   // the restore is declined
        frmAcceso().Entrar();
        for (int i = 0; i < 30; ++i) {
            if (MDIPrinc().IsLoaded()) MDIPrinc().MainWindow()->repaint();
            QCoreApplication::processEvents();
        }
        if (MDIPrinc().IsLoaded()) {
            ui::Dialogs::QueueAnswer(ui::vbYes);
            MDIPrinc().Close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(BaseDeteriorada, ADeclinedRestoreLeavesTheYearFileAsItWasAndItIsReportedAtEachStart) {
    const int ano = QDate::currentDate().year();
    const QString nombre = QString("%1.mdb").arg(ano);
    // The newer copy is sound; the file itself was left empty.
    Basico::Crea_Base_Ano(ano);
    ASSERT_TRUE(QFile::rename(PathOf(nombre), PathOf(QString("%1.001").arg(ano))));
    { QFile f(PathOf(nombre)); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }
    const QByteArray copia = Contenido(PathOf(QString("%1.001").arg(ano)));

    for (int inicio = 1; inicio <= 2; ++inicio) {
        SCOPED_TRACE(inicio);
        ui::Dialogs::ClearShown();
        Arranca();
        // Nothing created, completed or written it: it is still empty, and
        // its copy is as it was (a damaged file is never copied over it).
        EXPECT_EQ(Contenido(PathOf(nombre)), QByteArray());
        EXPECT_EQ(Contenido(PathOf(QString("%1.001").arg(ano))), copia);
        EXPECT_FALSE(QFileInfo::exists(PathOf(QString("%1.002").arg(ano))));
        int ofertas = 0, avisos = 0;
        for (const ui::ShownMessage& m : ui::Dialogs::Shown()) {
            if (m.prompt.startsWith("Se ha detectado deteriorada la base de datos: " + nombre + ". Dicha base de datos "
                                    "puede ser restaurada"))
                ++ofertas;
            // Today's agenda, opened at the start, says why it shows nothing.
            if (m.prompt == "No se pueden mostrar las citas de este año. La base de datos " + nombre +
                                " está deteriorada y no se ha restaurado: no está disponible. Al iniciar de nuevo el "
                                "programa se le ofrecerá restaurarla desde su copia.")
                ++avisos;
        }
        EXPECT_EQ(ofertas, 1);
        EXPECT_EQ(avisos, 1);
    }
}

// With no safety copy there is nothing to offer: the start says it could
// not be rebuilt, and the notices of the windows that need it say there is
// no copy to restore it from, never that one will be offered.
TEST_F(BaseDeteriorada, AYearFileWithNoSafetyCopyIsNeverPromisedARestore) {
    const int ano = QDate::currentDate().year();
    const QString nombre = QString("%1.mdb").arg(ano);
    { QFile f(PathOf(nombre)); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }
    ASSERT_FALSE(QFileInfo::exists(PathOf(QString("%1.001").arg(ano))));
    ui::Dialogs::ClearShown();
    Arranca();
    EXPECT_EQ(Contenido(PathOf(nombre)), QByteArray());
    int avisos = 0;
    for (const ui::ShownMessage& m : ui::Dialogs::Shown()) {
        EXPECT_FALSE(m.prompt.contains("ofrecerá restaurarla")) << m.prompt.toStdString();
        EXPECT_FALSE(m.prompt.contains("puede restaurarse")) << m.prompt.toStdString();
        if (m.prompt == "No se pueden mostrar las citas de este año. La base de datos " + nombre +
                            " está deteriorada y no se ha restaurado: no está disponible. No tiene ninguna copia de "
                            "seguridad de la que restaurarla.")
            ++avisos;
    }
    EXPECT_EQ(avisos, 1) << ui::Dialogs::LastPrompt().toStdString();
}

}  // namespace
