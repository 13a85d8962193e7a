// The real start in both menu designs: the login, the main window shown, and
// then, with nothing but the event loop running, the first activation's
// start-up windows where their settings ask for them (today's agenda, the
// start assistant, the revision and ITV alerts, the tips), the program run at
// start and the start-up script.
#include "ArranqueFixture.h"

#include "common/Basico.h"
#include "data/NuevoAno.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "shell/frmAcceso.h"
#include "shell/frmDiseno.h"
#include "shell/frmLogo.h"
#include "shell/frmVendedores.h"
#include "utilities/frmAsistente.h"
#include "utilities/frmCon.h"
#include "workshop/frmAgenda.h"
#include "workshop/revisions/frmAlertas.h"
#include "workshop/frmPlantrev.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QMainWindow>
#include <QApplication>
#include <QMdiArea>
#include <QStyle>
#include <QScreen>
#include <QTest>

using namespace ui;

namespace {

class ArranqueVentanas : public Arranque {
protected:
    void TearDown() override {
        for (Form* f : {static_cast<Form*>(&frmAsistente()), static_cast<Form*>(&frmCon()),
                        static_cast<Form*>(&frmAgenda()), static_cast<Form*>(&frmAlertas())})
            if (f->IsLoaded()) f->Close();
        frmAlertas().Entro = false;
        MDIPrinc().startupWindows = false;
        FrmDiseno::Fija_Ancho_Pantalla(0);
        Arranque::TearDown();
    }
};

TEST_F(ArranqueVentanas, TheStartUpWindowsComeUpInBothDesigns) {
    ASSERT_TRUE(Basico::Crea_Base_Aparatos());
    frmPlantrev().Actualiza_Plantilla_Revisiones();
    {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb"));
        ASSERT_TRUE(d.Execute("INSERT INTO Aparatos (NSerie, Tipo, FITV) VALUES ('1234ABC', '1000', ?)",
                              {QDate::currentDate().toString("yyyyMMdd")}))
            << db::Err::Description().toStdString();
        d.Close();
    }
    Tecnico("Ana", FrmVendedores::StoredPassword("clave"), "1111111111");
    Ejecuta("CREATE TABLE Prueba (Valor LONG)");
    // A wide screen, where the stored design decides.
    FrmDiseno::Fija_Ancho_Pantalla(1280 * 15);
    for (const bool moderno : {true, false}) {
        SCOPED_TRACE(moderno ? "modern design" : "classic design");
        ASSERT_TRUE(files::WriteLines(PathOf("conf_diseno.ini"), {moderno ? " 1 " : " 0 "}));
        for (const char* f : {"Asistente.ini", "confcon.txt", "frmAgenda.ini"}) QFile::remove(PathOf(f));
        ASSERT_TRUE(files::WriteLines(PathOf("Auto.sql"), {"Ventas.mdb", "INSERT INTO Prueba (Valor) VALUES (7)"}));
        Ejecuta("DELETE FROM Prueba");
        frmAlertas().Entro = false;
        bool alertas = false;
        Dialogs::QueueModal([&](Form& f) {
            alertas = f.Caption() == "Avisos de revisiones e ITV's";
            f.Close();
        });
        Dialogs::ClearShown();
        ASSERT_TRUE(files::WriteText(PathOf("visor"), "#!/bin/sh\n"));
        QFile::setPermissions(PathOf("visor"), QFile::permissions(PathOf("visor")) | QFile::ExeOwner);
        ASSERT_TRUE(files::WriteLines(PathOf("Ejecuta.ini"), {PathOf("visor")}));
        shell::ClearRequests();
        MDIPrinc().startupWindows = true;

        frmAcceso().Entrar();
        Entra(0, "clave");
        ASSERT_TRUE(MDIPrinc().IsVisible());
        EXPECT_EQ(MDIPrinc().Diseno_Moderno(), moderno);
        // Nothing but the event loop: the first activation runs once the
        // window is on screen and the loop is idle.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QFile::exists(Basico::Ruta_Fichero("Auto.sql")); }, 10000));
        EXPECT_TRUE(frmAgenda().IsVisible());
        EXPECT_TRUE(frmAsistente().IsVisible());
        EXPECT_TRUE(frmCon().IsVisible());
        EXPECT_TRUE(alertas) << "the revision and ITV alerts";
        EXPECT_TRUE(QFile::exists(PathOf("Asistente.ini")));
        EXPECT_TRUE(QFile::exists(PathOf("consejos.txt")));
        EXPECT_EQ(Valor("SELECT Valor FROM Prueba").toInt(), 7) << "the start-up script ran";
        EXPECT_EQ(shell::Requests(), QStringList{"start " + PathOf("visor")}) << "the program run at start";

        // Switched off, they stay shut at the next start.
        frmAsistente().Check1->setChecked(false);
        frmAgenda().Close();   // writes its state: shown at start
        QStringList agenda;
        ASSERT_TRUE(files::ReadLines(PathOf("frmAgenda.ini"), agenda));
        ASSERT_EQ(agenda.size(), 6);
        agenda[5] = "0";
        ASSERT_TRUE(files::WriteLines(PathOf("frmAgenda.ini"), agenda));
        ASSERT_TRUE(files::WriteLines(PathOf("confcon.txt"), {"0", " 1 ", " 2 "}));
        frmAsistente().Close();
        frmCon().Close();
        Dialogs::QueueAnswer(vbYes);
        MDIPrinc().Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmAlertas().Entro = false;
        Dialogs::QueueModal([&](Form& f) { f.Close(); });
        frmAcceso().Entrar();
        Entra(0, "clave");
        ASSERT_TRUE(MDIPrinc().IsVisible());
        QTest::qWait(300);
        EXPECT_FALSE(frmAgenda().IsLoaded());
        EXPECT_FALSE(frmAsistente().IsLoaded());
        EXPECT_FALSE(frmCon().IsLoaded());
        Dialogs::Reset();
        Dialogs::QueueAnswer(vbYes);
        MDIPrinc().Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MDIPrinc().startupWindows = false;
    }
}

// The design chooser of the first start (asked while the main window is
// still loading, not on screen) and the background picker (a dialog its code
// never places) open centred like the others: on the screen, and over the
// main window's inside.
TEST_F(ArranqueVentanas, TheFirstStartsChooserAndTheBackgroundPickerOpenCentred) {
    Tecnico("Ana", FrmVendedores::StoredPassword("clave"), "1111111111");
    FrmDiseno::Fija_Ancho_Pantalla(1280 * 15);
    QFile::remove(PathOf("conf_diseno.ini"));
    // How far the window's centre lies from the centre of the room it opens in.
    const auto desvio = [](Form& f, const QRect& sala) {
        const QRect marco = f.Frame()->frameGeometry();
        const QPoint d = marco.center() - sala.center();
        return std::max(std::abs(d.x()), std::abs(d.y()));
    };
    // A title bar not yet drawn when it was placed may put it off by half of one.
    const int holgura = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    int disenoDesvio = -1;
    QString disenoNombre;
    Dialogs::QueueModal([&](Form& f) {
        disenoNombre = f.Name();
        disenoDesvio = desvio(f, QGuiApplication::primaryScreen()->availableGeometry());
        f.Close();
    });
    frmAcceso().Entrar();
    Entra(0, "clave");
    ASSERT_TRUE(MDIPrinc().IsVisible());
    EXPECT_EQ(disenoNombre, "frmDiseno");
    EXPECT_GE(disenoDesvio, 0);
    EXPECT_LE(disenoDesvio, holgura) << "the design chooser";

    int fondoDesvio = -1;
    Dialogs::QueueModal([&](Form& f) {
        QWidget* client = MDIPrinc().MdiArea()->viewport();
        fondoDesvio = desvio(f, QRect(client->mapToGlobal(QPoint(0, 0)), client->size()));
        f.Close();
    });
    frmLogo().Elige_Fondo();
    EXPECT_GE(fondoDesvio, 0);
    EXPECT_LE(fondoDesvio, holgura) << "the background picker";
    Dialogs::Reset();
    Dialogs::QueueAnswer(vbYes);
    MDIPrinc().Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
