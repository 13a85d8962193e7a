// The folder picker.
#include <QComboBox>
#include <QDir>
#include <QListWidget>

#include "data/frmDir.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "support/TestEnv.h"

// Drives the folder picker through scripts queued before it opens: each script receives the form
// while it is modal, acts on it and accepts or cancels. The picker is reached through frmDir() on
// every use and its Ruta outlives a single opening, so the set-up clears it and creates
// Datos/Taller to move through.
class FrmDirTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        frmDir().Ruta.clear();
        QDir(Folder()).mkpath("Datos/Taller");
    }
    QString Clean(const QString& path) { return QDir::cleanPath(path); }
};

TEST_F(FrmDirTest, SeleccionaRutaReturnsTheChosenFolderOrTheProgramFolder) {
    // Cancelled with Esc: the program folder, and the caller is told.
    ui::Dialogs::QueueModal([](ui::Form& f) { static_cast<FrmDir&>(f).Cancel(); });
    // Starts as true so that the false expected after the cancel can only have been written by the
    // call.
    bool aceptado = true;
    EXPECT_EQ(frmDir().Selecciona_Ruta(&aceptado), Clean(files::ProgramFolder()));
    EXPECT_FALSE(aceptado);

    // Moving into a folder by double click and accepting gives that folder.
    const QString datos = Clean(PathOf("Datos"));
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto* list = f.Ctl<QListWidget>("Dir1");
        const QList<QListWidgetItem*> items = list->findItems("Datos", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // Emitting the signal stands in for the user's double click, and Accept then returns the
        // folder just entered.
        emit list->itemDoubleClicked(items[0]);
        static_cast<FrmDir&>(f).Accept();
    });
    EXPECT_EQ(frmDir().Selecciona_Ruta(&aceptado), datos);
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(frmDir().Ruta, datos);
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
}

TEST_F(FrmDirTest, TheDisketteDriveHidesTheListWhichKeepsItsFolder) {
    const QString taller = Clean(PathOf("Datos/Taller"));
    ui::Dialogs::QueueModal([taller](ui::Form& f) {
        auto& dir = static_cast<FrmDir&>(f);
        dir.SetCurrentFolder(taller);
        // Choosing the drive after the folder shows that hiding the list does not lose the folder:
        // Accept still gives Datos/Taller.
        dir.SetDrive("a:");
        EXPECT_FALSE(f.Ctl<QListWidget>("Dir1")->isVisible());
        dir.Accept();
    });
    EXPECT_EQ(frmDir().Selecciona_Ruta(), taller);
}

TEST_F(FrmDirTest, OpenedDirectlyACancelLeavesRutaAsItWas) {
    frmDir().ShowModal();   // closed as cancelled
    EXPECT_EQ(frmDir().Ruta, "") << "no folder given yet in this run";
    EXPECT_FALSE(frmDir().Aceptado);
    frmDir().Ruta = "/srv/datos";
    frmDir().ShowModal();
    EXPECT_EQ(frmDir().Ruta, "/srv/datos");
}
