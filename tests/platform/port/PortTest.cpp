/*
 * Checks that output for a port, a device or a plain file reaches its target byte for byte. A
 * target name is first resolved: port names become Unix devices, taken from the settings file of
 * the program folder when it lists them, and other names stay as they are. A Port is then opened,
 * written and closed; port::Send covers that in one call. The two kinds of target differ, and the
 * tests hold them apart: a device must exist and is added to, while a file is replaced as a whole
 * at Close.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include "platform/files/TextFile.h"
#include "platform/port/Port.h"
#include "support/TestEnv.h"

class PortTest : public TestEnv {};

TEST_F(PortTest, PortNamesMapToDevices) {
    EXPECT_EQ(port::PortNameOf("LPT1 (Paralelo 1)"), "LPT1");
    EXPECT_EQ(port::PortNameOf("  COM3 (Serie 3)"), "COM3");
    EXPECT_EQ(port::PortNameOf("Impresora"), "Impresora");

    struct Case { const char* target; const char* device; };
    // Ports count from 1 and devices from 0, so COM6 is ttyS5 and LPT3 is lp2. Letter case, a
    // closing colon and a folder in front make no difference.
    const Case cases[] = {
        {"COM1", "/dev/ttyS0"}, {"com6:", "/dev/ttyS5"}, {"LPT1", "/dev/lp0"}, {"lpt3", "/dev/lp2"},
        {"PRN", "/dev/lp0"}, {"/datos/COM2", "/dev/ttyS1"}, {"C:\\Garvendo\\LPT2", "/dev/lp1"},
    };
    for (const Case& c : cases) EXPECT_EQ(port::Resolve(c.target), c.device) << c.target;
    // Numbers outside the known range, such as COM0 or LPT4, are not ports and come back unchanged
    // like any file name.
    for (const char* other : {"COM0", "COM10", "LPT4", "COMX", "/datos/ticket.txt", "Visor"})
        EXPECT_EQ(port::Resolve(other), other) << other;

    // The settings file of the program folder names other devices.
    ASSERT_TRUE(files::WriteText(PathOf("puertos.ini"), "COM3,/dev/ttyUSB0\r\n\"LPT1\",\"/dev/usb/lp0\"\r\n"));
    // The settings file was written after the look-ups above and must count at once. Its fields
    // may be quoted or not.
    EXPECT_EQ(port::Resolve("COM3"), "/dev/ttyUSB0");
    EXPECT_EQ(port::Resolve("lpt1"), "/dev/usb/lp0");
    // A port the file does not list keeps its usual device.
    EXPECT_EQ(port::Resolve("COM4"), "/dev/ttyS3");
}

TEST_F(PortTest, BytesReachTheFileUnchanged) {
    const QString path = PathOf("cajon.bin");
    // The length is given because the third byte is zero and would end the text: 5 command bytes,
    // 12 of "Total 12,50 ", the 0x80 and the line end make 20.
    const QByteArray bytes("\x1B\x70\x00\x19\xFA" "Total 12,50 \x80\r\n", 20);
    port::Port p;
    ASSERT_TRUE(p.Open(path)) << p.ErrorText().toStdString();
    ASSERT_TRUE(p.Write(bytes));
    ASSERT_TRUE(p.Write("fin"));
    ASSERT_TRUE(p.Close());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes + "fin");

    // A new opening writes from the start.
    QString error;
    ASSERT_TRUE(port::Send(path, "x", &error));
    EXPECT_EQ(QFileInfo(path).size(), 1);
}

TEST_F(PortTest, FailuresAreReported) {
    port::Port p;
    EXPECT_FALSE(p.Write("x"));
    EXPECT_FALSE(p.ErrorText().isEmpty());
    EXPECT_FALSE(p.Open(""));
    EXPECT_FALSE(p.Open(PathOf("no/hay/carpeta/ticket.txt")));
    EXPECT_TRUE(p.ErrorText().contains("No se puede abrir"));
    EXPECT_FALSE(p.IsOpen());

    // A device nobody reads: the open fails at once instead of hanging.
    const QString fifo = PathOf("visor");
    // A FIFO without a reader makes a plain open for writing wait on POSIX systems, so it stands
    // well for a dead device.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString error;
    EXPECT_FALSE(port::Send(fifo, "hola", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(PortTest, ADeviceIsOpenedNeverCreatedNorTruncated) {
    const QString device = PathOf("lp_ticket");
    // Both names lead to one path. ESDPRT001 is no port name by itself; being listed here is what
    // makes it a device.
    ASSERT_TRUE(files::WriteText(PathOf("Puertos.ini"), "LPT2," + device + "\r\nESDPRT001," + device + "\r\n"));
    EXPECT_TRUE(port::NamesDevice("LPT2"));
    EXPECT_TRUE(port::NamesDevice("/datos/ESDPRT001"));
    EXPECT_FALSE(port::NamesDevice("/datos/ticket.txt"));

    // A device that is not there is an error; no file takes its place.
    QString error;
    EXPECT_FALSE(port::Send("LPT2", "x", &error));
    EXPECT_TRUE(error.contains("No se puede abrir")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(device));

    // A device keeps what it already took: each sending goes after it.
    QFile f(device);
    // An empty plain file plays the device, so what was sent can be read back.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(port::Send("LPT2", "abc", &error)) << error.toStdString();
    ASSERT_TRUE(port::Send("esdprt001", "de", &error)) << error.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "abcde");
}

TEST_F(PortTest, AFileTakesTheNewOutputOnlyWhenItIsWhole) {
    const QString path = PathOf("ticket.txt");
    ASSERT_TRUE(port::Send(path, "ticket 1\r\n"));
    // Narrow permissions, so that the check below tells whether the replaced file keeps them or
    // falls back to the usual ones.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    auto read = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no se abre)");
    };
    // Anything in the folder other than the ticket would be a working file left behind.
    auto others = [&] {
        QStringList names = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files);
        names.removeAll(QStringLiteral("ticket.txt"));
        return names;
    };

    port::Port p;
    ASSERT_TRUE(p.Open(path)) << p.ErrorText().toStdString();
    ASSERT_TRUE(p.Write("ticket 2, primera parte\r\n"));
    // While it is being written (or if the program ends here), the file
    // holds the last whole output.
    EXPECT_EQ(read(), "ticket 1\r\n");
    ASSERT_TRUE(p.Write("segunda parte\r\n"));
    ASSERT_TRUE(p.Close()) << p.ErrorText().toStdString();
    EXPECT_EQ(read(), "ticket 2, primera parte\r\nsegunda parte\r\n");
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    EXPECT_TRUE(others().isEmpty()) << others().join(' ').toStdString();

    // An output that cannot be put in place is reported, and leaves nothing.
    const QString folder = PathOf("carpeta");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(p.Open(folder + "/t.txt"));
    // The folder goes away between Open and Close, so the failure comes at the last step; Close's
    // result must be checked even when all writes succeeded.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_FALSE(p.Close());
    EXPECT_FALSE(p.ErrorText().isEmpty());
}
