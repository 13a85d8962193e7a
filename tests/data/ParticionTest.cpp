/*
 * Cuts files into numbered volumes and joins them again, first by direct calls and then through
 * the backup windows. In the window tests a plain folder plays drive A:, mapped in Unidades.ini,
 * and a generated database just big enough for three volumes is what gets copied. The answers to
 * the dialogs are queued before each call, in the order they will be asked, and the prompts and
 * files are checked afterwards. The failure cases share one rule: a restore that cannot finish
 * must leave the old database byte for byte.
 */
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QDate>

#include "data/Particion.h"
#include "data/frmCopia.h"
#include "data/frmDir.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#if defined(__unix__)
#include "support/DiscoLleno.h"
#endif

using namespace Particion;

namespace {

// Repeatable noise: the same seed gives the same bytes, so a failure can be reproduced, and
// different seeds keep old and new contents apart. The array may start uninitialized because the
// loop fills every byte; n = 0 gives an empty array.
QByteArray Bytes(qint64 n, quint32 seed) {
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (qint64 i = 0; i < n; ++i) b[i] = char(gen.generate() & 0xFF);
    return b;
}

// Opening with WriteOnly truncates, so a shorter content leaves no tail of the old file.
// ASSERT_TRUE needs a void function, and its failure ends this helper, not the calling test.
void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A missing or unreadable file gives an empty array, so matching non-empty bytes also proves that
// the file is there.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class ParticionTest : public TestEnv {};

TEST_F(ParticionTest, FilesSplitIntoMillionByteVolumesAndJoinBack) {
    // The count is size / 1000000 + 1 and the last volume holds the remainder: 2500000 gives two
    // full volumes and 500000 bytes, while 2000000 gives two full ones and an empty third.
    struct Case { qint64 size; long volumes; qint64 last; };
    const Case cases[] = {
        {2500000, 3, 500000},
        {2000000, 3, 0},     // the last volume is there even when empty
        {0, 1, 0},
        {999999, 1, 999999},
    };
    for (const Case& c : cases) {
        const QByteArray data = Bytes(c.size, quint32(c.size));
        Write(PathOf("2023.mdb"), data);
        QString error;
        EXPECT_EQ(Divide_Fichero("2023.mdb", kTamanoVolumen, &error), c.volumes) << c.size << error.toStdString();
        for (long n = 1; n < c.volumes; ++n) EXPECT_EQ(QFile(PathOf(Nombre_Volumen(n))).size(), kTamanoVolumen);
        EXPECT_EQ(QFile(PathOf(Nombre_Volumen(c.volumes))).size(), c.last);

        // Joined back byte for byte, over a longer file of that name.
        Write(PathOf("2023.mdb"), Bytes(3100000, 7));
        ASSERT_TRUE(Une_Fichero("2023.mdb", c.volumes, kTamanoVolumen, &error)) << error.toStdString();
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print the whole contents on a
        // failure.
        EXPECT_TRUE(Read(PathOf("2023.mdb")) == data) << c.size;
    }
}

TEST_F(ParticionTest, AFailedJoinKeepsTheOldFile) {
    const QByteArray data = Bytes(2500000, 3);
    Write(PathOf("Ventas.mdb"), data);
    ASSERT_EQ(Divide_Fichero("Ventas.mdb", kTamanoVolumen), 3);
    const QByteArray old = Bytes(1234, 9);
    Write(PathOf("Ventas.mdb"), old);

    // A middle volume has to hold the full 1000000 bytes; only the last one may be shorter, so
    // 400000 here must be refused.
    QFile::resize(PathOf("2.par"), 400000);   // a volume cut short
    QString error;
    EXPECT_FALSE(Une_Fichero("Ventas.mdb", 3, kTamanoVolumen, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Read(PathOf("Ventas.mdb")), old);

    QFile::remove(PathOf("3.par"));           // a volume missing
    EXPECT_FALSE(Une_Fichero("Ventas.mdb", 3, kTamanoVolumen, &error));
    EXPECT_EQ(Read(PathOf("Ventas.mdb")), old);
    EXPECT_FALSE(QDir(Folder()).entryList({"Ventas.mdb.*", "*.tmp"}, QDir::Files).size() > 0) << "no temporary left";
    // Zero stands for failure here; an empty file that exists still makes one volume.
    EXPECT_EQ(Divide_Fichero("no_existe.mdb", kTamanoVolumen), 0);
}

#if defined(__unix__)
TEST_F(ParticionTest, AVolumeThatDoesNotFitSaysSoInSpanish) {
    Write(PathOf("Ventas.mdb"), Bytes(300 * 1024, 4));
    QString error;
    long volumenes = 0;
    {
        // At 400 KiB per volume the 300 KiB file needs a single volume, so the 100 KiB limit is
        // met while 1.par is being written. The block ends the object's life right after the
        // split, before the results are checked.
        DiscoLleno lleno(100 * 1024);
        volumenes = Divide_Fichero("Ventas.mdb", 400 * 1024, &error);
    }
    EXPECT_EQ(volumenes, 0);
    EXPECT_TRUE(error.startsWith("No se pudo escribir el volumen 1.par: ")) << error.toStdString();
    EXPECT_TRUE(error.contains("espacio en el disco")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(PathOf("1.par")));
}
#endif

class CopiaTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        disquete_ = Folder() + "/disquete";
        ASSERT_TRUE(QDir().mkpath(disquete_));
        ASSERT_TRUE(files::WriteLines(PathOf("Unidades.ini"), {"A:," + disquete_}));
        // A real database of a little over two volumes.
        db::Database base = db::Database::Create(PathOf("2023.mdb"));
        base.Execute("CREATE TABLE Notas (ID LONG, Texto MEMO)");
        base.BeginTrans();
        const QString text = QString::fromLatin1(Bytes(3000, 5).toBase64());
        // 3000 bytes become 4000 base64 characters, so 700 rows carry 2800000 characters: past two
        // volumes, with room left before a fourth would be needed. Base64 keeps the noise valid
        // text, and the single transaction spares a commit for each row.
        for (int i = 0; i < 700; ++i) base.Execute("INSERT INTO Notas VALUES (?, ?)", {i, text});
        base.CommitTrans();
        base.Close();
        // Read after Close(), so that these are the bytes at rest with which the restored files
        // are compared.
        original_ = Read(PathOf("2023.mdb"));
        ASSERT_GT(original_.size(), 2000000);
    }
    QString disquete_;
    QByteArray original_;
};

TEST_F(CopiaTest, AYearGoesToDiskettesAndComesBack) {
    frmDir().iAno = 2023;
    ui::Dialogs::QueueAnswer(ui::vbYes);
    for (int i = 0; i < 3; ++i) ui::Dialogs::QueueAnswer(ui::vbOK);
    frmDir().Copiar();
    EXPECT_EQ(ui::Dialogs::Shown()[0].prompt, "Asegúrese de disponer de 3 diskette(s) vacíos. ¿Continuar?");
    EXPECT_EQ(ui::Dialogs::Shown()[1].prompt, "Introduzca el diskette 1");
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El año seleccionado, fue copiado correctamente.");
    QStringList index;
    ASSERT_TRUE(files::ReadLines(disquete_ + "/Num_Parts", index));
    // The index holds the volume count, with a space on each side, and then the tag that tells
    // whose backup this is.
    EXPECT_EQ(index, (QStringList{" 3 ", "2023"}));
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(QFile::exists(disquete_ + QStringLiteral("/%1.par").arg(n)));

    // Restored over a changed database and volumes of the data folder.
    Write(PathOf("2023.mdb"), Bytes(10000, 1));
    for (int n = 1; n <= 3; ++n) QFile::remove(PathOf(Nombre_Volumen(n)));
    ui::Dialogs::ClearShown();
    // One OK is enough, because 2.par and 3.par lie in the same folder as 1.par.
    ui::Dialogs::QueueAnswer(ui::vbOK);
    frmDir().RestauraAno();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El año seleccionado, fue restaurado correctamente.");
    EXPECT_TRUE(Read(PathOf("2023.mdb")) == original_);
    db::Database base = db::Database::Open(PathOf("2023.mdb"));
    EXPECT_EQ(base.Scalar("SELECT COUNT(*) FROM Notas").toInt(), 700);
    base.Close();
}

TEST_F(CopiaTest, ADisketteOfAnotherBackupIsNotTaken) {
    frmDir().iAno = 2023;
    ui::Dialogs::QueueAnswer(ui::vbYes);
    for (int i = 0; i < 3; ++i) ui::Dialogs::QueueAnswer(ui::vbOK);
    frmDir().Copiar();
    const QByteArray changed = Bytes(5000, 2);
    Write(PathOf("Ventas.mdb"), changed);

    // The master database wants "Gral": the year's diskette 1 is asked for
    // again until the user gives up; the database stays as it was.
    ui::Dialogs::ClearShown();
    // Both times OK leads back to the same prompt, as the index says "2023" and not "Gral"; Cancel
    // ends the third.
    ui::Dialogs::QueueAnswer(ui::vbOK);
    ui::Dialogs::QueueAnswer(ui::vbOK);
    ui::Dialogs::QueueAnswer(ui::vbCancel);
    frmDir().RestauraBase();
    int asked = 0;
    for (const ui::ShownMessage& m : ui::Dialogs::Shown()) asked += m.prompt == "Introduzca el diskette nº 1";
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "No se restauró correctamente la base.");
    EXPECT_EQ(Read(PathOf("Ventas.mdb")), changed);
}

TEST_F(CopiaTest, CancellingOrNoDriveReportsTheFailure) {
    frmDir().iAno = 2023;
    ui::Dialogs::QueueAnswer(ui::vbNo);
    frmDir().Copiar();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "No se copió correctamente el año seleccionado.");
    EXPECT_EQ(ui::Dialogs::Shown().last().style, ui::vbCritical);

    // Yes starts the copy, OK accepts diskette 1 and Cancel refuses diskette 2, so 1.par is
    // written and 2.par is not.
    ui::Dialogs::QueueAnswer(ui::vbYes);
    ui::Dialogs::QueueAnswer(ui::vbOK);
    ui::Dialogs::QueueAnswer(ui::vbCancel);
    frmDir().Copiar();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "No se copió correctamente el año seleccionado.");
    EXPECT_TRUE(QFile::exists(disquete_ + "/1.par")) << "what was written stays";
    EXPECT_FALSE(QFile::exists(disquete_ + "/2.par"));

    // Drive A: not named in the settings, or its folder missing.
    for (const QStringList& unidades : {QStringList{}, QStringList{"A:," + Folder() + "/no_hay"}}) {
        ASSERT_TRUE(files::WriteLines(PathOf("Unidades.ini"), unidades));
        ui::Dialogs::ClearShown();
        ui::Dialogs::QueueAnswer(ui::vbYes);
        ui::Dialogs::QueueAnswer(ui::vbOK);
        frmDir().Copiar();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "No se copió correctamente el año seleccionado.");
        ui::Dialogs::QueueAnswer(ui::vbOK);
        frmDir().RestauraAno();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "No se restauró correctamente el año seleccionado.");
    }
    EXPECT_EQ(Read(PathOf("2023.mdb")), original_);
}

TEST_F(CopiaTest, TheMasterDatabaseBacksUpUnderItsTagSilentlyFromTheMainWindow) {
    // QFile::copy does not overwrite, so Ventas.mdb must not exist before this.
    QFile::copy(PathOf("2023.mdb"), PathOf("Ventas.mdb"));
    ui::Dialogs::QueueAnswer(ui::vbYes);
    for (int i = 0; i < 3; ++i) ui::Dialogs::QueueAnswer(ui::vbOK);
    MDIPrinc().GrabaBase();
    QStringList index;
    ASSERT_TRUE(files::ReadLines(disquete_ + "/Num_Parts", index));
    EXPECT_EQ(index.value(1), "Gral");
    EXPECT_EQ(ui::Dialogs::Shown().size(), 4) << "one question and three diskette prompts, no result message";
    EXPECT_EQ(ui::Dialogs::Shown()[1].title, "Garvendo") << "diskette prompts carry no title of their own";

    Write(PathOf("Ventas.mdb"), "x");
    ui::Dialogs::ClearShown();
    ui::Dialogs::QueueAnswer(ui::vbOK);
    MDIPrinc().RestauraBase();
    EXPECT_TRUE(Read(PathOf("Ventas.mdb")) == original_);
    EXPECT_EQ(ui::Dialogs::Shown().size(), 1);

    // The folder picker's member says how it went.
    ui::Dialogs::QueueAnswer(ui::vbYes);
    for (int i = 0; i < 3; ++i) ui::Dialogs::QueueAnswer(ui::vbOK);
    frmDir().GrabaBase();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "La Base de Datos Actual, fue copiada correctamente.");
}

TEST_F(CopiaTest, ADatabaseInUseIsNotReplaced) {
    frmDir().iAno = 2023;
    ui::Dialogs::QueueAnswer(ui::vbYes);
    for (int i = 0; i < 3; ++i) ui::Dialogs::QueueAnswer(ui::vbOK);
    frmDir().Copiar();
    // A much shorter wait than the 5000 ms put back below, so the refusal comes quickly.
    db::Database::SetBusyTimeout(200);
    db::Database other = db::Database::Open(PathOf("2023.mdb"));
    ASSERT_TRUE(other.BeginTrans());   // another workstation writing
    other.Execute("DELETE FROM Notas WHERE ID = 1");
    QString error;
    EXPECT_FALSE(Une_Fichero("2023.mdb", 3, kTamanoVolumen, &error));
    EXPECT_TRUE(error.contains("en uso")) << error.toStdString();
    // Rolling back discards the delete, so the file has to match original_ again byte for byte.
    other.Rollback();
    other.Close();
    db::Database::SetBusyTimeout(5000);
    EXPECT_TRUE(Read(PathOf("2023.mdb")) == original_);
}

TEST_F(CopiaTest, FrontEndsHandTheYearToTheFolderPicker) {
    frmDir().iModo = 0;
    // Queued before Acepta(), because the picker opens modally inside that call and has to find
    // its handler waiting.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        EXPECT_EQ(f.Name(), "frmDir");   // the picker, shown by the accept
    });
    frmCopia().Widget();
    EXPECT_EQ(frmCopia().Ctl<QWidget>("Text2")->property("text").toString(),
              QString::number(QDate::currentDate().year()));
    // A year other than the preset one, so that iAno = 2021 shows the text box was read.
    frmCopia().Ctl<QWidget>("Text2")->setProperty("text", "2021");
    frmCopia().Acepta();
    EXPECT_EQ(frmDir().iModo, 1);
    EXPECT_EQ(frmDir().iFase, 2);
    EXPECT_EQ(frmDir().iAno, 2021);
    EXPECT_FALSE(frmCopia().IsLoaded());
}
