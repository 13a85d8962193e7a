// The backup and restore copier: the copy of a folder tree, its
// instruction file, and the program Bastrolo run as Garvendo starts it.
#include "support/TestEnv.h"

#include "platform/files/TextFile.h"
#include "utilities/CopiaCarpeta.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sqlite3.h>

namespace {

// Builds small source and destination trees under the paths PathOf gives, runs the copier over
// them and compares what lands on disk. Escribe lays files down, Arbol lists the result so that a
// missing file and an extra one both fail, and Lee and Cuenta check content by bytes or by rows.
// The database tests keep a SQLite connection open across the copy, so their order of opening,
// copying and closing matters. The last test drives the separate program through the instruction
// file instead of calling the copy function.
class Copia : public TestEnv {
protected:
    void Escribe(const QString& rel, const QByteArray& bytes) {
        const QString path = PathOf(rel);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // A fatal assertion returns only from this helper, which must therefore return void; the
        // calling test goes on with the failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Lee(const QString& rel) {
        QFile f(PathOf(rel));
        // The marker keeps a file that cannot be opened apart from an empty one, which reads as no
        // bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Every file under a folder, relative, sorted.
    QStringList Arbol(const QString& rel) {
        QStringList out;
        const QDir raiz(PathOf(rel));
        // Without Hidden, dot files such as ".oculto" would drop out of the list. Folders are not
        // listed, so an empty one goes unnoticed.
        QDirIterator it(raiz.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) out << raiz.relativeFilePath(it.next());
        // The iterator promises no order. Sorting is by character code, so expected lists put "."
        // before capitals and capitals before small letters.
        out.sort();
        return out;
    }
    static void Sql(sqlite3* h, const char* sql) {
        ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    }
    // Gives -1 when the database or its table t cannot be read, so a broken copy is not taken for
    // one with 0 rows.
    static int Cuenta(const QString& path) {
        sqlite3* h = nullptr;
        // Read-only mode does not create a missing file, as plain sqlite3_open would.
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        int n = -1;
        if (sqlite3_prepare_v2(h, "SELECT COUNT(*) FROM t", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        // The statement goes first: sqlite3_close refuses a connection that still has one.
        sqlite3_finalize(st);
        sqlite3_close(h);
        return n;
    }
};

TEST_F(Copia, CopiesTheTreeReplacingFilesAndKeepingOthers) {
    Escribe("prog/garvendo", "programa");
    QFile::setPermissions(PathOf("prog/garvendo"), QFile::permissions(PathOf("prog/garvendo")) | QFile::ExeOwner);
    Escribe("prog/Fondo.ini", "nuevo");
    Escribe("prog/sub/dir/Años 2024.txt", "ñ");
    Escribe("prog/.oculto", "o");
    Escribe("copia/Fondo.ini", "viejo");
    Escribe("copia/solo-en-copia.txt", "queda");

    const copsec::Resultado r = copsec::Copia_Arbol(PathOf("prog"), PathOf("copia"));
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.error.isEmpty());
    // The four files of the source, with the replaced Fondo.ini counted and solo-en-copia.txt not.
    EXPECT_EQ(r.copiados, 4);
    EXPECT_EQ(Arbol("copia"), QStringList({".oculto", "Fondo.ini", "garvendo", "solo-en-copia.txt",
                                           "sub/dir/Años 2024.txt"}));
    EXPECT_EQ(Lee("copia/Fondo.ini"), "nuevo");
    EXPECT_EQ(Lee("copia/sub/dir/Años 2024.txt"), "ñ");
    EXPECT_TRUE(QFileInfo(PathOf("copia/garvendo")).isExecutable());   // the program still runs
}

TEST_F(Copia, ABackupInsideTheSourceDoesNotCopyItselfAndTheSameFolderIsRefused) {
    Escribe("prog/a.txt", "a");
    Escribe("prog/copias/Garvendo/old.txt", "vieja");
    const copsec::Resultado r = copsec::Copia_Arbol(PathOf("prog"), PathOf("prog/copias/Garvendo"));
    EXPECT_TRUE(r.ok);
    // Had the walk entered its own destination, a nested copias/Garvendo would show up here.
    EXPECT_EQ(Arbol("prog/copias/Garvendo"), QStringList({"a.txt", "old.txt"}));

    // The trailing slash spells the same folder differently, so comparing the two texts as given
    // would not detect it.
    const copsec::Resultado misma = copsec::Copia_Arbol(PathOf("prog"), PathOf("prog/"));
    EXPECT_FALSE(misma.ok);
    EXPECT_FALSE(misma.error.isEmpty());
    const copsec::Resultado falta = copsec::Copia_Arbol(PathOf("no-existe"), PathOf("x"));
    EXPECT_FALSE(falta.ok);
    EXPECT_TRUE(falta.error.startsWith("No existe la carpeta de origen"));
    // A missing source must fail before the destination folder is created.
    EXPECT_FALSE(QFile::exists(PathOf("x")));
}

TEST_F(Copia, DatabasesAreCopiedThroughTheEngineWithoutTheirJournals) {
    QDir().mkpath(PathOf("prog"));
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(PathOf("prog/Ventas.mdb").toUtf8().constData(), &h), SQLITE_OK);
    // Outside a transaction each statement commits by itself, so two rows are settled before the
    // open transaction adds the third.
    Sql(h, "CREATE TABLE t(x); INSERT INTO t VALUES(1); INSERT INTO t VALUES(2);");
    // A write under way on another workstation: its rows are not in the copy,
    // and its journal is not copied beside it.
    Sql(h, "BEGIN; INSERT INTO t VALUES(3);");
    // A leftover journal with no database beside it must be skipped too.
    Escribe("prog/Otra.mdb-journal", "stale");
    const copsec::Resultado r = copsec::Copia_Arbol(PathOf("prog"), PathOf("copia"));
    // Committing only after the copy is what makes 2 the right count; done earlier, the copy would
    // hold 3 rows.
    Sql(h, "COMMIT;");
    sqlite3_close(h);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(Arbol("copia"), QStringList({"Ventas.mdb"}));
    EXPECT_EQ(Cuenta(PathOf("copia/Ventas.mdb")), 2);
}

TEST_F(Copia, ADatabaseOpenAtTheDestinationIsReplacedThroughTheEngine) {
    QDir().mkpath(PathOf("copia"));
    QDir().mkpath(PathOf("dest"));
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(PathOf("copia/Ventas.mdb").toUtf8().constData(), &h), SQLITE_OK);
    Sql(h, "CREATE TABLE t(x); INSERT INTO t VALUES(1); INSERT INTO t VALUES(2);");
    sqlite3_close(h);
    // The program still has the database to be restored open.
    sqlite3* abierta = nullptr;
    ASSERT_EQ(sqlite3_open(PathOf("dest/Ventas.mdb").toUtf8().constData(), &abierta), SQLITE_OK);
    // One row and an extra table differ from the source's two rows, so old, merged and restored
    // content give counts of 1, 3 and 2.
    Sql(abierta, "CREATE TABLE t(x); INSERT INTO t VALUES(7); CREATE TABLE otra(y);");
    // A damaged database beside it is replaced whole.
    Escribe("copia/2024.mdb", Lee("copia/Ventas.mdb"));
    // The length is given because the 15 characters of the header end in a zero byte that belongs
    // to it. The header is valid and the rest is not a database.
    Escribe("dest/2024.mdb", QByteArray("SQLite format 3\0", 16) + QByteArray(5000, 'x'));

    const copsec::Resultado r = copsec::Copia_Arbol(PathOf("copia"), PathOf("dest"));
    EXPECT_TRUE(r.ok) << r.fallidos.join(",").toStdString();
    sqlite3_stmt* st = nullptr;
    // Asked on the connection opened before the copy: had the file merely been swapped for
    // another, this connection could still read the old one.
    ASSERT_EQ(sqlite3_prepare_v2(abierta, "SELECT COUNT(*) FROM t", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 2);   // the open connection reads the restored content
    sqlite3_finalize(st);
    sqlite3_close(abierta);
    EXPECT_EQ(Cuenta(PathOf("dest/2024.mdb")), 2);
    EXPECT_EQ(Arbol("dest"), QStringList({"2024.mdb", "Ventas.mdb"}));
}

TEST_F(Copia, InstructionFileKeepsItsTwoLines) {
    ASSERT_TRUE(copsec::Escribe_Instrucciones(PathOf("CopSec.ini"), "/datos/Garvendo", "/media/copias/Garvendo"));
    // Origin first, destination second, each line ended by CR LF, the last one included.
    EXPECT_EQ(Lee("CopSec.ini"), "/datos/Garvendo\r\n/media/copias/Garvendo\r\n");
    QString o, d;
    ASSERT_TRUE(copsec::Lee_Instrucciones(PathOf("CopSec.ini"), o, d));
    EXPECT_EQ(o, "/datos/Garvendo");
    EXPECT_EQ(d, "/media/copias/Garvendo");
    // A folder the file's code page cannot hold is refused, not written mangled.
    EXPECT_FALSE(copsec::Escribe_Instrucciones(PathOf("Otro.ini"), QString::fromUtf8("/datos/車"), "/x"));
    EXPECT_FALSE(QFile::exists(PathOf("Otro.ini")));
    // One line gives an origin but no destination, so reading must fail.
    Escribe("Corto.ini", "/solo\r\n");
    EXPECT_FALSE(copsec::Lee_Instrucciones(PathOf("Corto.ini"), o, d));
}

TEST_F(Copia, BastroloCopiesAsTheInstructionFileSays) {
    const QString bastrolo = QCoreApplication::applicationDirPath() + "/Bastrolo";
    ASSERT_TRUE(QFileInfo(bastrolo).isExecutable()) << "Bastrolo is built beside garvendo";
    Escribe("prog/garvendo", "p");
    Escribe("prog/sub/x.txt", "x");
    // The instruction file lies in the folder being copied, which is why it appears in the copy's
    // list below.
    ASSERT_TRUE(copsec::Escribe_Instrucciones(PathOf("prog/CopSec.ini"), PathOf("prog"), PathOf("usb/Garvendo")));

    QProcess p;
    // The program gets no arguments; it finds CopSec.ini through this working folder.
    p.setWorkingDirectory(PathOf("prog"));
    p.start(bastrolo, {});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(Arbol("usb/Garvendo"), QStringList({"CopSec.ini", "garvendo", "sub/x.txt"}));
    // The text stops just before the accented letter, so this check needs no escape.
    EXPECT_TRUE(QString::fromLatin1(p.readAllStandardOutput()).startsWith("Copia de seguridad: La copia se realiz"));

    // A restore into the program folder is told in the words of a restore.
    ASSERT_TRUE(copsec::Escribe_Instrucciones(PathOf("prog/CopSec.ini"), PathOf("usb/Garvendo"), PathOf("prog")));
    p.start(bastrolo, {});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString dicho = QString::fromLatin1(p.readAllStandardOutput());
    // The escapes are Latin-1 bytes, matching how the output is decoded.
    EXPECT_TRUE(dicho.startsWith(QString::fromLatin1("Restauraci\xf3n de la copia de seguridad: La restauraci\xf3n se "
                                                     "realiz\xf3 con \xe9xito")))
        << dicho.toStdString();
    // The program holds what the restore replaced: the clerk is told to start it again.
    EXPECT_TRUE(dicho.contains("Cierre Garvendo y vuelva a abrirlo")) << dicho.toStdString();

    // Without instructions nothing is copied and it says so.
    QFile::remove(PathOf("prog/CopSec.ini"));
    p.start(bastrolo, {});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Failure shows in the exit code and on the error stream, where the missing file is named.
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromLatin1(p.readAllStandardError()).contains("CopSec.ini"));
}

}  // namespace
