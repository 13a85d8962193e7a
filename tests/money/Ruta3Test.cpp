/*
 * Drives the file-name window behind Basico::Pide_Carpeta through its own widgets, signals and key
 * events. Each test first queues a callback with ui::Dialogs::QueueModal and then calls
 * Pide_Carpeta; the callback acts as the user while the window is open, and the returned path is
 * checked afterwards. The order matters, because the call does not return until the window has
 * ended. The window object is shared between calls, so results left in it are part of what is
 * tested. The fixture supplies a folder Remesas that holds only Enero.txt, which makes that one
 * name an existing file and other names new.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common/Basico_Controles.h"
#include "money/frmRuta3.h"
#include "platform/ui/Dialogs.h"
#include "support/TestEnv.h"

namespace {

// The cast is not checked at run time, so it holds only while the queued callback is handed the
// FrmRuta3 window.
FrmRuta3& Window(ui::Form& f) { return static_cast<FrmRuta3&>(f); }

void Type(ui::Form& f, const QString& name) { f.Ctl<QLineEdit>("Text1")->setText(name); }
void Click(ui::Form& f, const char* button) { f.Ctl<QPushButton>(button)->click(); }

// The event goes straight to Text1, so the test does not depend on which widget has the focus.
// sendEvent delivers before it returns and takes no ownership, which is why an event on the stack
// is enough.
void Press(ui::Form& f, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(f.Ctl<QLineEdit>("Text1"), &press);
}

void Release(ui::Form& f, int key) {
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(f.Ctl<QLineEdit>("Text1"), &release);
}

void Key(ui::Form& f, int key) {
    Press(f, key);
    Release(f, key);
}

// Gives null when no entry has exactly this text. The item belongs to the list, so look it up
// again after a folder change refills the list.
QListWidgetItem* Item(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

}  // namespace

class Ruta3Test : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        QDir(Folder()).mkdir("Remesas");
        remesas_ = Folder() + "/Remesas";
        // Opening for writing creates the file, and it stays empty: the tests need only that it
        // exists.
        QFile f(remesas_ + "/Enero.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString remesas_;
};

TEST_F(Ruta3Test, NamingANewFileGivesItsFullPath) {
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        Window(f).SetCurrentFolder(remesas_);
        Type(f, "Febrero.txt");
        Click(f, "cmdOk");
    });
    EXPECT_EQ(Basico::Pide_Carpeta(), remesas_ + "/Febrero.txt");
    // Entries of other kinds are tolerated here; only a message box would mean that the user was
    // asked something.
    for (const ui::ShownMessage& m : ui::Dialogs::Shown())
        EXPECT_NE(m.kind, "msgbox") << "no question for a new file: " << m.prompt.toStdString();
    EXPECT_FALSE(frmRuta3().IsLoaded()) << "the window closed";
}

TEST_F(Ruta3Test, AnEmptyNameOrACancelGivesNothing) {
    ui::Dialogs::QueueModal([&](ui::Form& f) { Click(f, "cmdOk"); });
    EXPECT_EQ(Basico::Pide_Carpeta(), "");

    // A name is typed before leaving, so the empty result must come from the cancel and not from
    // an empty box.
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        Type(f, "x.txt");
        Click(f, "Command7");
    });
    EXPECT_EQ(Basico::Pide_Carpeta(), "");

    ui::Dialogs::QueueModal([&](ui::Form& f) {
        Type(f, "x.txt");
        Key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(Basico::Pide_Carpeta(), "");
    EXPECT_FALSE(frmRuta3().IsLoaded());
}

TEST_F(Ruta3Test, LoadingClearsTheLastResult) {
    // Plants a path from an earlier use. The callback below does nothing, so only the loading of
    // the window can have emptied it.
    frmRuta3().Private_Ruta = "/tmp/viejo.txt";
    ui::Dialogs::QueueModal([](ui::Form&) {});  // the user closes the window
    EXPECT_EQ(Basico::Pide_Carpeta(), "");
}

TEST_F(Ruta3Test, AnExistingFileIsOverwrittenOnlyWhenTheUserSaysSo) {
    // Both start with the value the test does not expect, so a callback that never ran would fail
    // the checks below.
    bool stillOpenAfterNo = false;
    QString resultAfterNo = "?";
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        Window(f).SetCurrentFolder(remesas_);
        auto* files = f.Ctl<QListWidget>("File1");
        QListWidgetItem* enero = Item(files, "Enero.txt");
        ASSERT_NE(enero, nullptr);
        emit files->itemClicked(enero);
        EXPECT_EQ(f.Ctl<QLineEdit>("Text1")->text(), "Enero.txt");

        // The answer has to be queued before the key is sent, because the question is asked while
        // the release is still being handled.
        ui::Dialogs::QueueAnswer(ui::vbNo);
        Key(f, Qt::Key_F6);
        stillOpenAfterNo = f.IsLoaded() && f.IsVisible();
        resultAfterNo = Window(f).Private_Ruta;

        // Text1 still holds Enero.txt after the No, so Return asks the same question again: one No
        // and one Yes make the two questions counted below.
        ui::Dialogs::QueueAnswer(ui::vbYes);
        Key(f, Qt::Key_Return);
    });
    EXPECT_EQ(Basico::Pide_Carpeta(), remesas_ + "/Enero.txt");
    EXPECT_TRUE(stillOpenAfterNo);
    EXPECT_EQ(resultAfterNo, "");

    const auto& shown = ui::Dialogs::Shown();
    int questions = 0;
    for (const ui::ShownMessage& m : shown) {
        if (m.kind != "msgbox") continue;
        ++questions;
        EXPECT_EQ(m.prompt, QString::fromUtf8("Ya existe dicho Fichero. ¿ Desea Sobreescribirlo ?"));
        // With Yes and No as the buttons, the second one is No, so pressing Enter without reading
        // does not overwrite the file.
        EXPECT_EQ(m.style, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2);
        EXPECT_EQ(m.title, QString::fromUtf8("Atención"));
    }
    EXPECT_EQ(questions, 2);
}

TEST_F(Ruta3Test, DoubleClickingAFileAcceptsIt) {
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        Window(f).SetCurrentFolder(remesas_);
        auto* files = f.Ctl<QListWidget>("File1");
        ui::Dialogs::QueueAnswer(ui::vbYes);
        emit files->itemDoubleClicked(Item(files, "Enero.txt"));
    });
    EXPECT_EQ(Basico::Pide_Carpeta(), remesas_ + "/Enero.txt");
}

TEST_F(Ruta3Test, TheFolderListMovesThroughFolders) {
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        FrmRuta3& w = Window(f);
        // canonicalPath resolves symbolic links, so a test folder reached through a link still
        // compares equal.
        EXPECT_EQ(QDir(w.CurrentFolder()).canonicalPath(), QDir(Folder()).canonicalPath())
            << "starts in the program folder";
        auto* dirs = f.Ctl<QListWidget>("Dir1");
        auto* files = f.Ctl<QListWidget>("File1");
        // A failed ASSERT leaves only this callback, not the test. It keeps a null item from being
        // sent with the signal below.
        ASSERT_NE(Item(dirs, "Remesas"), nullptr);
        EXPECT_EQ(Item(files, "Enero.txt"), nullptr);

        emit dirs->itemDoubleClicked(Item(dirs, "Remesas"));
        EXPECT_EQ(w.CurrentFolder(), QDir::cleanPath(remesas_));
        EXPECT_NE(Item(files, "Enero.txt"), nullptr);

        emit dirs->itemDoubleClicked(Item(dirs, ".."));
        EXPECT_EQ(QDir(w.CurrentFolder()).canonicalPath(), QDir(Folder()).canonicalPath());
        Type(f, "Marzo.txt");
        Click(f, "cmdOk");
    });
    // Only the name is compared, since the folder reached through the parent entry may be spelled
    // differently from Folder().
    EXPECT_EQ(QFileInfo(Basico::Pide_Carpeta()).fileName(), "Marzo.txt");
}

TEST_F(Ruta3Test, CaptionsAndTheEmptyNameMessage) {
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        EXPECT_EQ(f.Ctl<QLabel>("Label1")->text(), "&Nombre Fichero:");
        // The & in the caption moves the focus to Text1 only because that box is the label's
        // buddy.
        EXPECT_EQ(f.Ctl<QLabel>("Label1")->buddy(), f.Ctl<QLineEdit>("Text1"));
        EXPECT_EQ(f.Ctl<QPushButton>("cmdOk")->text(), "Aceptar (F6)");
        EXPECT_EQ(f.Ctl<QPushButton>("Command7")->text(), "Salir (Esc)");
        // The check of the name refuses an empty one and keeps the window.
        Window(f).Comprueba_Fichero();
        EXPECT_TRUE(f.IsLoaded());
        Type(f, "Abril.txt");
        Click(f, "Command7");
    });
    EXPECT_EQ(Basico::Pide_Carpeta(), "");
    QList<ui::ShownMessage> messages;
    for (const ui::ShownMessage& m : ui::Dialogs::Shown())
        if (m.kind == "msgbox") messages << m;
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].prompt, "Se ha de escribir el nombre del fichero");
    EXPECT_EQ(messages[0].style, ui::vbExclamation);
    EXPECT_EQ(messages[0].title, QString::fromUtf8("Atención"));
}

TEST_F(Ruta3Test, KeysActWhenReleased) {
    bool openAfterPress = false;
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        Window(f).SetCurrentFolder(remesas_);
        Type(f, "Mayo.txt");
        // A press alone does nothing; nor does the release of a key whose
        // press this window did not see (the one that opened it).
        Press(f, Qt::Key_F6);
        Release(f, Qt::Key_Escape);
        // Sampled between the two releases. Had the lone Escape release acted, the window would be
        // closed here and the result empty instead of Mayo.txt.
        openAfterPress = f.IsLoaded();
        Release(f, Qt::Key_F6);
    });
    EXPECT_EQ(Basico::Pide_Carpeta(), remesas_ + "/Mayo.txt");
    EXPECT_TRUE(openAfterPress);
}
