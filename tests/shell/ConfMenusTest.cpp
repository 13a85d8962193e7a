// The settings, utilities and help menus: what each item opens or starts,
// backup and restore through the copier, the background picture, the about
// box and the printer dialog of label printing.
#include "ArranqueFixture.h"

#include "common/Basico_Perfil.h"
#include "common/frmRuta.h"
#include "data/frmDir.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "shell/MDIPrinc_Utilidades.h"
#include "shell/frmAcercaDe.h"
#include "shell/frmImpresora.h"
#include "shell/frmLogo.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QApplication>

namespace {

// The tests trigger items by object name, answer dialogs with handlers queued beforehand, and read
// what was started from shell::Requests(). The queueing has to come before the trigger, because
// the dialog is answered while trigger() is still running.
class ConfMenus : public Arranque {
protected:
    void TearDown() override {
        // The profile, the chosen picture path and the two forms are reached through global
        // accessors and outlast a test. A path left in Ruta, for one, would make a cancelled
        // picture dialog store it again in the next test.
        Basico::Perfil_Actual.clear();
        frmRuta2().Ruta.clear();
        frmAcercaDe().Close();
        frmImpresora().Close();
        Arranque::TearDown();
    }
    // The lookup covers the whole main window, so the menu need not be known. EXPECT does not end
    // the test, so a wrong name still hands a null pointer to the caller.
    QAction* Item(const QString& name) {
        auto* item = MDIPrinc().MainWindow()->findChild<QAction*>(name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item;
    }
    // "name:enabled" of the items of a menu, separators as "-".
    QStringList Items(const QString& menu) {
        // An enabled item gives its bare object name and a disabled one gets "(off)" appended, so
        // an expected list without that suffix also requires the items to be enabled. An unknown
        // menu gives an empty list, which fails the comparison without a crash.
        QStringList out;
        auto* m = MDIPrinc().MainWindow()->findChild<QMenu*>(menu);
        if (!m) return out;
        for (QAction* a : m->actions())
            out << (a->isSeparator() ? QString("-") : a->objectName() + (a->isEnabled() ? "" : "(off)"));
        return out;
    }
    // A program of the program folder.
    void Programa(const QString& rel) {
        const QString path = PathOf(rel);
        // The path may include a subfolder, as in "palvetro/Trunsel", which has to exist before
        // the file can be written.
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(files::WriteText(path, "#!/bin/sh\n"));
        // The execute bit is added to the permissions the file already has, as a freshly written
        // text file normally lacks it.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    }
    // The folder picker answers with `carpeta`, or is cancelled when it is empty.
    static void Elige_Carpeta(const QString& carpeta) {
        // The folder is captured by value because the handler runs later, when the dialog opens,
        // after this function has returned. It works on frmDir() directly and ignores the form it
        // is given.
        ui::Dialogs::QueueModal([carpeta](ui::Form&) {
            if (carpeta.isEmpty()) return frmDir().Cancel();
            frmDir().SetCurrentFolder(carpeta);
            frmDir().Accept();
        });
    }
    QStringList Lineas(const QString& path) {
        QStringList l;
        files::ReadLines(path, l);
        return l;
    }
};

TEST_F(ConfMenus, MenusHoldTheirItemsInOrderWithTheWindowsNotYetBuiltDisabled) {
    EXPECT_EQ(Items("mnuConfiguraciones"),
              QStringList({"mnuConfGral", "mnuIvas", "mnuEuro", "mnuserie", "mnuContadores", "-", "mnuconfimpvent",
                           "mnuGuiConfAlbCom", "mnuPantalla", "mnuPersMenus", "mnuPregsAlerts", "mnuPass"}));
    // This name belongs both to an entry of the settings menu and to a QMenu; findChild tells them
    // apart by type. Separators count towards the size.
    EXPECT_EQ(Items("mnuconfimpvent").size(), 7);
    EXPECT_EQ(Items("mnuGuiConfAlbCom").size(), 3);
    EXPECT_EQ(Items("mnuUtilidades"),
              QStringList({"mnuCopSeg", "mnuEmails", "mnuPRemotos", "mnuImporta", "mnuRestaura", "mnuCompacta",
                           "mnuProgSql", "mnuAsist", "mnuEjecuta", "-", "mnuListTel",
                           "mnuNotas", "mnuBloc", "mnuCalc"}));
    EXPECT_EQ(Items("mnuAyuda"), QStringList({"mnuCont", "mnuContenido", "mnuAcercaDe"}));
    // The position is the character of the profile that guards the item: 8 for these settings, 9
    // for these utilities, and 0 for the about box, which no profile can deny.
    const struct { const char* name; const char* caption; int posicion; } items[] = {
        {"mnuIvas", "&Configurar Impuestos", 8},       {"mnuPantalla", "&Fondo de pantalla", 8},
        {"mnuPass", "Pass&word", 8},                   {"mnuCompacta", "Compactación de &bases de datos", 9},
        {"mnuRestaura", "&Restaurar Copia de Seguridad", 9}, {"mnuAcercaDe", "A&cerca De", 0},
        {"mnuConfImpCom", "Configurar impresiones de facturas de &compra", 8},
    };
    for (const auto& i : items) {
        QAction* a = Item(i.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption));
        EXPECT_EQ(a->property("posicion").toInt(), i.posicion) << i.name;
    }
}

TEST_F(ConfMenus, TaxItemOpensTheAssistantAndTheProfileGuardsIt) {
    QString abierta;
    // The handler only notes which form was opened, so the name stays empty if the item opens
    // nothing.
    ui::Dialogs::QueueModal([&](ui::Form& f) { abierta = f.Name(); });
    Item("mnuIvas")->trigger();
    EXPECT_EQ(abierta, "frmAsistImpu");   // the data folder is set up for Spain

    // The eighth character is 0 and mnuIvas has position 8, so this trigger must do nothing. The
    // shown messages are cleared next so that the check concerns this trigger alone.
    Basico::Perfil_Actual = "1111111011";   // administration refused
    ui::Dialogs::ClearShown();
    Item("mnuIvas")->trigger();
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
}

TEST_F(ConfMenus, BackupWritesTheInstructionsAndStartsTheCopier) {
    const QString copias = PathOf("copias");
    QDir().mkpath(copias);
    // Cancelled: nothing written or started.
    Elige_Carpeta("");
    Item("mnuCopSeg")->trigger();
    EXPECT_FALSE(QFile::exists(PathOf("CopSec.ini")));
    EXPECT_TRUE(shell::Requests().isEmpty());
    // The copier missing: named, nothing written.
    Elige_Carpeta(copias);
    Item("mnuCopSeg")->trigger();
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se encuentra el programa Bastrolo"));
    EXPECT_FALSE(QFile::exists(PathOf("CopSec.ini")));

    Programa("Bastrolo");
    // The trailing slash must not end up doubled: the expected destination has a single separator
    // before "Garvendo".
    Elige_Carpeta(copias + "/");
    Item("mnuCopSeg")->trigger();
    // The first line is the source and the second the destination. A backup goes from the program
    // folder to the "Garvendo" folder inside the one chosen.
    EXPECT_EQ(Lineas(PathOf("CopSec.ini")),
              QStringList({QDir::toNativeSeparators(files::ProgramFolder()),
                           QDir::toNativeSeparators(copias + "/Garvendo")}));
    ASSERT_EQ(shell::Requests().size(), 1);
    EXPECT_TRUE(shell::Requests().first().startsWith("start ") &&
                shell::Requests().first().endsWith("/Bastrolo"));

    // A backup that would land on the program folder itself is refused.
    QDir().mkpath(PathOf("Garvendo"));
    // With the program folder moved to "Garvendo" under Folder(), choosing Folder() gives a
    // destination equal to the source. The setting is put back right after the trigger, before the
    // checks.
    files::SetProgramFolder(PathOf("Garvendo"));
    Elige_Carpeta(Folder());
    Item("mnuCopSeg")->trigger();
    files::SetProgramFolder(Folder());
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("La copia de seguridad iría a parar a la propia carpeta"));
    EXPECT_EQ(shell::Requests().size(), 1);
}

TEST_F(ConfMenus, RestoreNeedsACopyOfTheProgram) {
    Programa("Bastrolo");
    const QString copia = PathOf("copias/Garvendo");
    QDir().mkpath(copia);
    // Two known lines are written beforehand so that a refused restore which still touched the
    // file would show.
    ASSERT_TRUE(files::WriteLines(PathOf("CopSec.ini"), {"antes", "igual"}));
    Elige_Carpeta(copia);
    Item("mnuRestaura")->trigger();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El directorio de destino no es una copia de seguridad válida.");
    EXPECT_EQ(Lineas(PathOf("CopSec.ini")), QStringList({"antes", "igual"}));
    EXPECT_TRUE(shell::Requests().isEmpty());

    // A file with the executable's name is enough to make the folder a valid copy; its content,
    // here a single "x", does not matter.
    ASSERT_TRUE(files::WriteText(copia + "/" + mdUtilidades::Ejecutable_Programa(), "x"));
    Elige_Carpeta(copia);
    Item("mnuRestaura")->trigger();
    // The order is the reverse of a backup: the copy is now the source and the program folder the
    // destination.
    EXPECT_EQ(Lineas(PathOf("CopSec.ini")),
              QStringList({QDir::toNativeSeparators(copia), QDir::toNativeSeparators(files::ProgramFolder())}));
    EXPECT_EQ(shell::Requests().size(), 1);

    // The folder chosen for the backup, which holds it in its "Garvendo"
    // folder, restores that copy.
    Elige_Carpeta(PathOf("copias"));
    Item("mnuRestaura")->trigger();
    EXPECT_EQ(Lineas(PathOf("CopSec.ini")),
              QStringList({QDir::toNativeSeparators(copia), QDir::toNativeSeparators(files::ProgramFolder())}));
    // The file already held these same two lines from the restore before, so the second request is
    // what shows that this one went ahead.
    EXPECT_EQ(shell::Requests().size(), 2);
    // A folder with neither is still refused.
    QDir().mkpath(PathOf("vacia/Otra"));
    // The same refusal was already shown earlier in this test, so the old message is cleared to
    // keep it from passing for the new one.
    ui::Dialogs::ClearShown();
    Elige_Carpeta(PathOf("vacia"));
    Item("mnuRestaura")->trigger();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El directorio de destino no es una copia de seguridad válida.");
    EXPECT_EQ(shell::Requests().size(), 2);
}

TEST_F(ConfMenus, OutsideProgramsStartFromTheProgramFolderOrAreNamed) {
    Item("mnuPRemotos")->trigger();
    EXPECT_TRUE(ui::Dialogs::LastPrompt().contains("consulta de tiendas desde puestos remotos."));
    Programa("palvetro/Trunsel");
    Item("mnuPRemotos")->trigger();
    // Now both programs are present and the second request is for Osmarte, so it takes precedence
    // over palvetro/Trunsel.
    Programa("Osmarte");
    Item("mnuPRemotos")->trigger();
    ASSERT_EQ(shell::Requests().size(), 2);
    EXPECT_TRUE(shell::Requests().at(0).endsWith("/palvetro/Trunsel"));
    EXPECT_TRUE(shell::Requests().at(1).endsWith("/Osmarte"));

    shell::ClearRequests();
    Item("mnuImporta")->trigger();
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se encuentra el programa Dimeral"));
    Programa("Dimeral");
    Item("mnuImporta")->trigger();
    EXPECT_EQ(shell::Requests().size(), 1);

    // The manual: opened when it is there, nothing said when it is not.
    shell::ClearRequests();
    ui::Dialogs::ClearShown();
    Item("mnuCont")->trigger();
    EXPECT_TRUE(shell::Requests().isEmpty());
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
    ASSERT_TRUE(files::WriteText(PathOf("Manual.pdf"), "%PDF"));
    Item("mnuCont")->trigger();
    ASSERT_EQ(shell::Requests().size(), 1);
    EXPECT_TRUE(shell::Requests().first().endsWith("/Manual.pdf"));
}

TEST_F(ConfMenus, BackgroundIsStoredPaintedAndForgotten) {
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(PathOf("fondo.bmp"), "BMP"));
    QMdiArea* area = MDIPrinc().MdiArea();
    // The area is made far larger than the 40 by 20 picture, so matching sizes below can only come
    // from stretching it.
    area->resize(300, 200);

    // The folder is set first because the file is then selected by its bare name.
    ui::Dialogs::QueueModal([this](ui::Form&) {
        frmRuta2().SetFolder(Folder());
        frmRuta2().SelectFile("fondo.bmp");
        frmRuta2().Acepta_Archivo();
    });
    Item("mnuPantalla")->trigger();
    const QString elegido = frmRuta2().Ruta;
    EXPECT_TRUE(elegido.endsWith("fondo.bmp"));
    EXPECT_EQ(Lineas(PathOf("Fondo.ini")), QStringList({elegido}));
    // The picture is held as the texture of the area's background brush, so its size and colours
    // can be read without painting a window.
    const QImage pintado = area->background().textureImage();
    EXPECT_EQ(pintado.size(), area->viewport()->size());   // stretched over the inner area
    EXPECT_EQ(QColor(pintado.pixel(5, 5)), QColor(Qt::red));

    // Cancelled after a choice in this run: the same picture stored again.
    QFile::remove(PathOf("Fondo.ini"));
    // No handler is queued here, so the dialog counts as cancelled. Ruta still holds the earlier
    // choice, and that is what gets written again.
    Item("mnuPantalla")->trigger();
    EXPECT_EQ(Lineas(PathOf("Fondo.ini")), QStringList({elegido}));
    // Cancelled with nothing chosen in the run: no background from the next start.
    frmRuta2().Ruta.clear();
    Item("mnuPantalla")->trigger();
    // The step before left a Fondo.ini in place, so its absence shows that cancelling removed it,
    // not merely that nothing was written.
    EXPECT_FALSE(QFile::exists(PathOf("Fondo.ini")));

    // At a start: a bare name is looked for in the data folder; a missing picture paints nothing.
    QMdiArea otra;
    // A separate area starts with no background, so the picture painted on the main window cannot
    // be mistaken for the result here.
    otra.resize(120, 90);
    ASSERT_TRUE(files::WriteLines(PathOf("Fondo.ini"), {"no-existe.bmp"}));
    frmLogo().Muestra_Fondo_Guardado(&otra);
    EXPECT_TRUE(otra.background().textureImage().isNull());
    ASSERT_TRUE(files::WriteLines(PathOf("Fondo.ini"), {"fondo.bmp"}));
    frmLogo().Muestra_Fondo_Guardado(&otra);
    EXPECT_EQ(otra.background().textureImage().size(), otra.viewport()->size());
    otra.resize(200, 150);                    // it keeps filling the area
    // Events still queued after the resize are delivered now, without running an event loop, so
    // that the sizes are compared once they have been handled.
    QApplication::sendPostedEvents();
    EXPECT_EQ(otra.background().textureImage().size(), otra.viewport()->size());
}

TEST_F(ConfMenus, AboutBoxShowsTheInstallationTextsAndOpensTheWeb) {
    // The place of a line decides where it goes: the first titles Frame1, the third fills Label5
    // and the sixth Label7. Empty lines therefore have to stay, or the later texts would move up.
    ASSERT_TRUE(files::WriteLines(PathOf("AcercaDe.ini"), {"Talleres Soft", "", "C/ Mayor 1", "", "", "www.ejemplo.es"}));
    ui::Dialogs::QueueModal([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Bienvenida");
        EXPECT_EQ(f.Ctl<QGroupBox>("Frame1")->title(), "Talleres Soft");
        EXPECT_EQ(f.Ctl<QLabel>("Label5")->text(), "C/ Mayor 1");
        EXPECT_FALSE(f.Ctl<QLabel>("Label4")->text().isEmpty());   // default kept for an empty line
        EXPECT_TRUE(f.Ctl<QLabel>("lblVersion")->text().startsWith("Garvendo versión "));
        QLabel* web = f.Ctl<QLabel>("Label7");
        EXPECT_EQ(web->text(), "www.ejemplo.es");
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), web->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // On a release Qt reports the button in button() but no longer in buttons(), hence
        // Qt::NoButton as the second value.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), web->mapToGlobal(QPointF(1, 1)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once, while the box is still open, and leaves ownership with the
        // caller, so events on the stack can be used.
        QApplication::sendEvent(web, &press);
        QApplication::sendEvent(web, &release);
    });
    Item("mnuAcercaDe")->trigger();
    // The checks inside the handler run only if the box opens; this one fails if the handler was
    // never used.
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
    ASSERT_EQ(shell::Requests().size(), 1);
    EXPECT_TRUE(shell::Requests().first().contains("www.ejemplo.es"));
}

TEST_F(ConfMenus, PrinterDialogChoosesForOnePrintoutAndRestores) {
    ASSERT_TRUE(print::SelectPrinter(print::kPdfPrinterName));
    // Landscape differs from the portrait the dialog proposes, so both the change and the later
    // restore can be seen.
    print::Printer().SetOrientation(print::vbPRORLandscape);
    // Accepted unchanged: the printer stays, in portrait, until restored.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Impresora");
        EXPECT_EQ(f.Ctl<QComboBox>("cmbImpresora")->currentText(), print::kPdfPrinterName);
        EXPECT_EQ(f.Ctl<QComboBox>("cmbOrientacion")->currentText(), "Vertical");
        frmImpresora().Aplica_Seleccion();
    });
    EXPECT_TRUE(frmImpresora().Selecciona_Impresora());
    EXPECT_EQ(print::Printer().DeviceName(), print::kPdfPrinterName);
    EXPECT_EQ(print::Printer().Orientation(), print::vbPRORPortrait);
    frmImpresora().Restaura_Impresora();
    EXPECT_EQ(print::Printer().Orientation(), print::vbPRORLandscape);

    // Left: nothing changes, and restoring gives the recorded orientation back.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        // The choice differs from the printer's landscape, so it would show if closing the form
        // applied it.
        f.Ctl<QComboBox>("cmbOrientacion")->setCurrentText("Vertical");
        f.Close();
    });
    EXPECT_FALSE(frmImpresora().Selecciona_Impresora());
    EXPECT_EQ(print::Printer().Orientation(), print::vbPRORLandscape);
    // Leaving the dialog kept landscape, so the orientation is changed by hand to give the restore
    // something to undo.
    print::Printer().SetOrientation(print::vbPRORPortrait);
    frmImpresora().Restaura_Impresora();
    EXPECT_EQ(print::Printer().Orientation(), print::vbPRORLandscape);
}

}  // namespace
