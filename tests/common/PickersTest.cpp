/*
 * Drives the windows that choose files and pictures through their own controls, and checks what
 * they return or write into the window that uses the choice. A modal window would hold the test,
 * so QueueModal takes the user's actions beforehand and they run once the window opens.
 * PickersTest prepares a folder with one file; FotoTest adds a database, the photo table and a
 * picture. The windows are reached through functions that give the same object again, so values
 * stay between calls and tests clear or close what they used.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "catalogue/frmImpVen.h"
#include "common/PickerLists.h"
#include "common/frmFileOpen.h"
#include "common/frmFoto.h"
#include <QPointer>
#include "common/frmRuta.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "pos/frmLogoTicket.h"
#include "printlayout/frmConfImp.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "usedvehicles/frmVehiculos.h"
#include "workshop/frmAparato.h"

namespace {

void Click(ui::Form& f, const char* button) { f.Ctl<QPushButton>(button)->click(); }

// The events go to the file list, as if it had the focus. sendEvent returns after the key has been
// handled, so a test can check the prompt right after it.
void Key(ui::Form& f, int key) {
    // Keys act at their release, as in every window.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(f.Ctl<QListWidget>("File1"), &press);
    QApplication::sendEvent(f.Ctl<QListWidget>("File1"), &release);
}

// Selecting an item from code does not emit itemClicked, so the signal is sent by hand to act as a
// real click. A name not found ends only this helper, not the test that called it.
void PickFile(ui::Form& f, const QString& name) {
    auto* list = f.Ctl<QListWidget>("File1");
    const auto found = list->findItems(name, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    list->setCurrentItem(found.first());
    emit list->itemClicked(found.first());
}

// The windows that receive a picture all show its path in a label of this name, so one reader
// serves them.
QString Caption(ui::Form& f) { return f.Ctl<QLabel>("lblRuta")->text(); }

// Writes a real JPEG of the given size; the previews depend on its proportions, not on its
// content.
void Picture(const QString& path, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    ASSERT_TRUE(img.save(path, "JPG")) << path.toStdString();
}

}  // namespace

class PickersTest : public TestEnv {
protected:
    // The file stays empty, since only its name matters. It is closed as f goes out of scope.
    void SetUp() override {
        TestEnv::SetUp();
        QDir(Folder()).mkdir("Datos");
        datos_ = Folder() + "/Datos";
        QFile f(datos_ + "/clientes.csv");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString datos_;
};

TEST_F(PickersTest, ExportFileIsTheFolderAndTheTypedName) {
    // Queued before the call, because Devuelve_Fichero does not return until its window has
    // closed.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QLineEdit>("txtFile")->setText("export.csv");
        Click(f, "Command1");
    });
    EXPECT_EQ(frmFileOpen().Devuelve_Fichero(datos_), datos_ + "/export.csv");

    // A file picked in the list gives its full path once.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        PickFile(f, "clientes.csv");
        EXPECT_EQ(f.Ctl<QLineEdit>("txtFile")->text(), "clientes.csv");
        Key(f, Qt::Key_F6);
    });
    EXPECT_EQ(frmFileOpen().Devuelve_Fichero(datos_), datos_ + "/clientes.csv");

    // In the root the separator is not doubled.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        // The folder passed in is only where the window starts; the result follows the folder
        // shown when accepting.
        ASSERT_TRUE(static_cast<FrmFileOpen&>(f).SetFolder("/"));
        f.Ctl<QLineEdit>("txtFile")->setText("export.csv");
        Click(f, "Command1");
    });
    EXPECT_EQ(frmFileOpen().Devuelve_Fichero(datos_), "/export.csv");
}

TEST_F(PickersTest, ExportFileNeedsANameAndClosingGivesNothing) {
    ui::Dialogs::QueueModal([](ui::Form& f) {
        Click(f, "Command1");   // empty name: warned, the window stays
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "El nombre del fichero es obligatorio.");
        EXPECT_TRUE(f.IsLoaded());
        Click(f, "Command2");
    });
    EXPECT_EQ(frmFileOpen().Devuelve_Fichero(datos_), "");

    ui::Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QLineEdit>("txtFile")->setText("x.csv");
        // Escape discards a name already typed, so the result is empty although the box was not.
        Key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(frmFileOpen().Devuelve_Fichero(datos_), "");

    // A starting folder that does not exist starts in the program folder.
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        // The window gives its folder with native separators, while the returned path is compared
        // with "/".
        EXPECT_EQ(static_cast<FrmFileOpen&>(f).Folder(), QDir::toNativeSeparators(Folder()));
        f.Ctl<QLineEdit>("txtFile")->setText("x.csv");
        Click(f, "Command1");
    });
    EXPECT_EQ(frmFileOpen().Devuelve_Fichero(Folder() + "/no_existe"), Folder() + "/x.csv");
}

TEST_F(PickersTest, BackgroundPictureKeepsTheLastAcceptedPath) {
    Picture(datos_ + "/fondo.jpg", 40, 30);
    // Ruta stays in the window object from one use to the next, so it is emptied to keep an
    // earlier path from passing as this result.
    frmRuta2().Ruta.clear();
    ui::Dialogs::QueueModal([](ui::Form&) {});   // closed at once
    frmRuta2().ShowModal();
    EXPECT_EQ(frmRuta2().Ruta, "");

    ui::Dialogs::QueueModal([&](ui::Form& f) {
        auto& w = static_cast<FrmRuta2&>(f);
        ASSERT_TRUE(w.SetFolder(datos_));
        w.SetPattern("*.bmp;*.jpg;*.jpeg;");
        // The folder holds clientes.csv and fondo.jpg, and only the second matches. The pattern
        // ends in ";", and the empty piece after it must not let other files in.
        EXPECT_EQ(f.Ctl<QListWidget>("File1")->count(), 1) << "only pictures are listed";
        Click(f, "cmdOK");   // nothing selected: refused, the window stays
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ha de seleccionar un archivo.");
        PickFile(f, "fondo.jpg");
        Click(f, "cmdOK");
    });
    frmRuta2().ShowModal();
    // The path is still readable after the window has unloaded, which is how the caller gets it.
    EXPECT_EQ(frmRuta2().Ruta, datos_ + "/fondo.jpg");
    EXPECT_FALSE(frmRuta2().IsLoaded());

    ui::Dialogs::QueueModal([](ui::Form& f) { Key(f, Qt::Key_Escape); });
    frmRuta2().ShowModal();
    EXPECT_EQ(frmRuta2().Ruta, datos_ + "/fondo.jpg") << "cancelling keeps the earlier path";

    // F6 and Enter accept, as the OK picture does.
    Picture(datos_ + "/otro.jpg", 40, 30);
    for (int tecla : {Qt::Key_F6, Qt::Key_Return}) {
        // Emptied on each pass, so that the path left by the first key cannot make the second one
        // pass.
        frmRuta2().Ruta.clear();
        ui::Dialogs::QueueModal([&](ui::Form& f) {
            auto& w = static_cast<FrmRuta2&>(f);
            ASSERT_TRUE(w.SetFolder(datos_));
            w.SetPattern("*.bmp;*.jpg;*.jpeg;");
            PickFile(f, "otro.jpg");
            Key(f, tecla);
        });
        frmRuta2().ShowModal();
        EXPECT_EQ(frmRuta2().Ruta, datos_ + "/otro.jpg") << tecla;
        EXPECT_FALSE(frmRuta2().IsLoaded()) << tecla;
    }
}

TEST_F(PickersTest, ImportFileGoesToTheImportWindow) {
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        ASSERT_TRUE(static_cast<FrmRuta&>(f).SetFolder(datos_));
        // The name is found whatever its case, and the path handed over carries the file's real
        // name, clientes.csv.
        ASSERT_TRUE(static_cast<FrmRuta&>(f).SelectFile("CLIENTES.CSV"));
        Key(f, Qt::Key_Return);
    });
    frmRuta().ShowModal();
    // The test never fills this box: accepting in the chooser does.
    EXPECT_EQ(frmImpVen().Ctl<QLineEdit>("Text1")->text(), datos_ + "/clientes.csv");
    frmImpVen().Close();
}

class FotoTest : public PickersTest {
protected:
    // The base fixture goes first, as it sets datos_. The database file has to exist before the
    // table is created in it. The picture is 400 by 100, four times as wide as high, which the
    // preview test relies on.
    void SetUp() override {
        PickersTest::SetUp();
        db::Database::Create(PathOf("Ventas.mdb")).Close();
        MDIPrinc().Crea_Tabla_Fotografias();
        Picture(datos_ + "/coche.jpg", 400, 100);
    }
    // Opens the database anew for each count and closes it again, so the file is not held while a
    // window writes to it.
    long Rows(const QString& ref) {
        db::Database base = db::Database::Open(PathOf("Ventas.mdb"));
        const long n = base.Scalar("SELECT COUNT(*) FROM Fotografias WHERE ReferenciaV = ?", {ref}).toLongLong();
        base.Close();
        return n;
    }
    // Opens the chooser as the vehicle windows do.
    void Open(unsigned char tipo, const QString& file, std::function<void(ui::Form&)> act) {
        // The type decides which window receives the picture: in these tests 0 is frmConfImp, 2
        // frmVehiculos, 3 frmAparato and 4 frmLogoTicket. Folder and pattern come before
        // SelectFile, because they decide which files are listed.
        frmFoto().Tipo = tipo;
        frmFoto().SetFolder(datos_);
        frmFoto().SetPattern("*.bmp;*.jpg;*.jpeg");
        if (!file.isEmpty()) frmFoto().SelectFile(file);
        frmFoto().BuscaFoto();
        // The caller swaps the accept buttons itself: Command3 takes the place of Command1, which
        // serves type 0.
        frmFoto().Ctl<QWidget>("Command1")->hide();
        frmFoto().Ctl<QWidget>("Command3")->show();
        ui::Dialogs::QueueModal(std::move(act));
        frmFoto().ShowModal();
    }
};

TEST_F(FotoTest, AWorkshopVehiclePhotoIsShownAndRecordedOnce) {
    // The serial number is the reference under which the photo is recorded, so it has to be there
    // before the chooser accepts.
    frmAparato().Ctl<QLineEdit>("txtNSerie")->setText("1234-BCD");
    for (int time = 0; time < 2; ++time)
        Open(3, "coche.jpg", [](ui::Form& f) { Click(f, "Command3"); });
    EXPECT_EQ(Caption(frmAparato()), datos_ + "/coche.jpg");
    // isVisibleTo tells whether the photo would show with its window, so it works without that
    // window being on screen.
    EXPECT_TRUE(frmAparato().Ctl<QLabel>("Image1")->isVisibleTo(frmAparato().Widget()));
    EXPECT_EQ(Rows("1234-BCD"), 1) << "the same picture twice adds no second row";

    // No picture: the path empties and the photo hides; the row stays.
    Open(3, "", [](ui::Form& f) { Click(f, "Command4"); });
    EXPECT_EQ(Caption(frmAparato()), "");
    EXPECT_FALSE(frmAparato().Ctl<QLabel>("Image1")->isVisibleTo(frmAparato().Widget()));
    // Taking the picture away changes only what the window shows; the recorded row is not deleted.
    EXPECT_EQ(Rows("1234-BCD"), 1);
    frmAparato().Close();
}

// The chooser lets its lists go as it closes, before its widgets are
// deleted: a folder chosen in that moment reaches nothing.
TEST_F(FotoTest, ItsListsAnswerNothingOnceTheChooserHasClosed) {
    QDir().mkpath(datos_ + "/sub");
    // Becomes null by itself if the list is deleted, so the test can tell whether there is still a
    // list to try.
    QPointer<QListWidget> carpetas;
    QStringList antes;
    Open(3, "", [&](ui::Form& f) {
        carpetas = f.Ctl<QListWidget>("Dir1");
        // The folders as listed while the chooser was open, to compare with the list after it has
        // closed.
        for (int i = 0; i < carpetas->count(); ++i) antes << carpetas->item(i)->text();
        f.Close();
    });
    if (!carpetas) GTEST_SKIP() << "the widgets went with the window";
    ASSERT_FALSE(antes.isEmpty());
    QListWidgetItem* sub = nullptr;
    for (int i = 0; i < carpetas->count(); ++i)
        if (carpetas->item(i)->text() == "sub") sub = carpetas->item(i);
    ASSERT_NE(sub, nullptr);
    // Stands for a double click on "sub". If the list were still connected, the chooser would
    // enter that folder and fill the list anew, and the two listings would differ.
    emit carpetas->itemActivated(sub);
    QStringList despues;
    for (int i = 0; i < carpetas->count(); ++i) despues << carpetas->item(i)->text();
    EXPECT_EQ(despues, antes);
    frmAparato().Close();
}

TEST_F(FotoTest, AcceptingNeedsAFileAndAPathTheTableHolds) {
    frmVehiculos().Ctl<QLineEdit>("txtReferencia")->setText("V-0007");
    // With no file selected, accepting warns and leaves the window open, and neither the label nor
    // the table changes.
    Open(2, "", [](ui::Form& f) {
        Click(f, "Command3");
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ha de seleccionar un archivo.");
        EXPECT_TRUE(f.IsLoaded());
    });
    EXPECT_EQ(Caption(frmVehiculos()), "");
    EXPECT_EQ(Rows("V-0007"), 0);

    // The folder name with its separator takes 91 characters and "/foto.jpg" another 9. That makes
    // 100 before counting datos_, so the path passes the limit wherever the test folder lies.
    const QString deep = datos_ + "/" + QString(90, u'c');
    ASSERT_TRUE(QDir().mkpath(deep));
    Picture(deep + "/foto.jpg", 10, 10);
    Open(2, "", [&](ui::Form& f) {
        ASSERT_TRUE(static_cast<FrmFoto&>(f).SetFolder(deep));
        ASSERT_TRUE(static_cast<FrmFoto&>(f).SelectFile("foto.jpg"));
        Key(f, Qt::Key_F6);
        EXPECT_TRUE(ui::Dialogs::LastPrompt().contains("100 caracteres"));
    });
    EXPECT_EQ(Caption(frmVehiculos()), "") << "the vehicle never shows a photo that was not stored";
    EXPECT_EQ(Rows("V-0007"), 0);

    // The same vehicle then accepts a shorter path, so the refusal came from the length and left
    // nothing behind that blocks a later choice.
    Open(2, "coche.jpg", [](ui::Form& f) { Key(f, Qt::Key_Return); });
    EXPECT_EQ(Caption(frmVehiculos()), datos_ + "/coche.jpg");
    EXPECT_EQ(Rows("V-0007"), 1);
    frmVehiculos().Close();
}

TEST_F(FotoTest, LogosGoToTheTicketAndLayoutWindows) {
    Open(4, "coche.jpg", [](ui::Form& f) { Click(f, "Command3"); });
    EXPECT_EQ(Caption(frmLogoTicket()), datos_ + "/coche.jpg");
    Open(4, "", [](ui::Form& f) { Click(f, "Command4"); });
    EXPECT_EQ(Caption(frmLogoTicket()), "");

    // Done without Open, which would swap the buttons: type 0 has to show Command1 and hide
    // Command3 by itself, even after the earlier uses swapped them.
    frmFoto().Tipo = 0;
    frmFoto().SetFolder(datos_);
    frmFoto().SelectFile("coche.jpg");
    EXPECT_TRUE(frmFoto().Ctl<QWidget>("Command1")->isVisibleTo(frmFoto().Widget()));
    EXPECT_FALSE(frmFoto().Ctl<QWidget>("Command3")->isVisibleTo(frmFoto().Widget()));
    ui::Dialogs::QueueModal([](ui::Form& f) { Click(f, "Command1"); });
    frmFoto().ShowModal();
    EXPECT_EQ(Caption(frmConfImp()), datos_ + "/coche.jpg");
    frmLogoTicket().Close();
    frmConfImp().Close();
}

TEST_F(FotoTest, ThePreviewFitsTheFrameKeepingProportions) {
    struct Case { QSize picture; QSize frame; QSize shown; };
    // The side that fills first sets the scale. For 1200 by 345 it is the width, 593/1200, and the
    // height becomes 170.5 less a trace, so 170. For 100 by 100 it is the height, 3.45 times,
    // which gives 345 by 345.
    const Case cases[] = {
        {{1200, 345}, {593, 345}, {593, 170}},   // twice as wide as the frame: half size
        {{100, 100}, {593, 345}, {345, 345}},    // small: enlarged until one side fills
        {{593, 345}, {593, 345}, {593, 345}},
    };
    for (const Case& c : cases) EXPECT_EQ(FitPicture(c.picture, c.frame), c.shown);

    frmFoto().Tipo = 2;
    frmFoto().SetFolder(datos_);
    frmFoto().SelectFile("coche.jpg");
    frmFoto().BuscaFoto();
    auto* image = frmFoto().Ctl<QLabel>("Image1");
    auto* frame = frmFoto().Ctl<QWidget>("Picture1");
    EXPECT_TRUE(image->isVisibleTo(frmFoto().Widget()));
    EXPECT_EQ(image->width(), frame->width());
    // A quarter of the frame's width, rounded to the nearest whole: a frame 593 wide would give
    // 595 / 4 = 148 for 148.25.
    EXPECT_EQ(image->height(), (frame->width() + 2) / 4);

    // A file that is not a picture leaves the preview as it was.
    QFile bad(datos_ + "/roto.jpg");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no es una imagen");
    bad.close();
    // The folder is set again because roto.jpg was written after it was last read.
    frmFoto().SetFolder(datos_);
    frmFoto().SelectFile("roto.jpg");
    frmFoto().BuscaFoto();
    EXPECT_TRUE(image->isVisibleTo(frmFoto().Widget()));
    // Still the width of the earlier picture: the failed load neither hid the preview nor resized
    // it.
    EXPECT_EQ(image->width(), frame->width());
    frmFoto().Close();
}
