/*
 * Checks how text passes between QString and files in code page 1252: the conversion itself, the
 * whole-file and line helpers, and the reader and writer of items parted by commas or line ends.
 * File tests compare raw bytes through RawOf, or plant them with WriteRaw, so that matching errors
 * in a reader and a writer cannot cancel out. ItemReader is fed mostly from memory with OpenText,
 * and from disk where the file itself matters. The final test sends items through ItemWriter, a
 * file and ItemReader in turn.
 */
#include <QDir>
#include <QFile>

#include "platform/files/TextFile.h"
#include "support/TestEnv.h"

using namespace files;

namespace {
QByteArray RawOf(const QString& path) {
    QFile f(path);
    // A file that does not open gives "<missing>", so that it cannot pass for an empty one in a
    // comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
void WriteRaw(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed ASSERT leaves only this helper, which must return void for that; the calling test
    // is marked as failed but goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

TEST(Cp1252, EncodesSpanishAndWindowsPunctuation) {
    EXPECT_EQ(ToCp1252(QStringLiteral("€")), QByteArray("\x80"));
    EXPECT_EQ(ToCp1252(QStringLiteral("Nº ñÑáÉü")), QByteArray("N\xBA \xF1\xD1\xE1\xC9\xFC"));
    // These are the characters where the code page parts from Latin-1: bytes 0x80 to 0x9F hold
    // printable signs, such as 0x97 for the long dash.
    EXPECT_EQ(ToCp1252(QStringLiteral("“—”…Ÿ™")), QByteArray("\x93\x97\x94\x85\x9F\x99"));
}

TEST(Cp1252, UnmappableCharactersBecomeOneQuestionMarkEach) {
    EXPECT_EQ(ToCp1252(QStringLiteral("a中b")), QByteArray("a?b"));
    EXPECT_EQ(ToCp1252(QString::fromUtf8("x\xF0\x9F\x98\x80y")), QByteArray("x?y"));  // emoji: surrogate pair
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    QByteArray all;
    // All 256 values, also the few the code page leaves undefined, such as 0x81: each must decode
    // to a character that encodes back to the same byte.
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const QString text = FromCp1252(all);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0xA0), QChar(0xA0));
    EXPECT_EQ(ToCp1252(text), all);
}

TEST(Cp1252, ComoCp1252IsTheTextOneCharacterPerByteWritten) {
    struct Case { QString texto, como; const char* why; };
    // The result is the text as it would read after being written, so its length can be counted in
    // bytes. "Jose" plus a separate accent is five characters and becomes "José", four characters
    // and four bytes.
    const Case cases[] = {
        {QString::fromUtf8("Talleres \xF0\x9F\x98\x80 Pe\xC3\xB1\xC3\xADscola"), QString::fromUtf8("Talleres ? Pe\xC3\xB1\xC3\xADscola"),
         "an emoji (two UTF-16 units) is one \"?\""},
        {QString::fromUtf8("Jose\xCC\x81"), QString::fromUtf8("Jos\xC3\xA9"), "e and a separate accent are one letter"},
        {QString::fromUtf8("\xC5\x82 \xD0\x96 \xE4\xB8\xAD"), "? ? ?", "letters the code page lacks"},
        {QString("a") + QChar(0xD800) + "b", "a?b", "a lone half of a pair"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComoCp1252(c.texto), c.como) << c.why;
        EXPECT_EQ(ToCp1252(ComoCp1252(c.texto)).size(), ComoCp1252(c.texto).size()) << c.why;
    }
    // Text all in the code page, controls and every byte included, stays as it is.
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    EXPECT_EQ(ComoCp1252(FromCp1252(all)), FromCp1252(all));
    EXPECT_EQ(ComoCp1252(QStringLiteral("Nº ñÑáÉü “—”…Ÿ™ € \r\n\t?")), QStringLiteral("Nº ñÑáÉü “—”…Ÿ™ € \r\n\t?"));
}

class TextFileTest : public TestEnv {};

TEST_F(TextFileTest, WritesCrLfAndReadsBothLineEnds) {
    const QString path = PathOf("a.ini");
    ASSERT_TRUE(WriteLines(path, {QStringLiteral("Año 2€"), QString(), QStringLiteral("fin")}));
    // Every line gets its line end, the last one too, and an empty string is a bare CR LF.
    EXPECT_EQ(RawOf(path), QByteArray("A\xF1o 2\x80\r\n\r\nfin\r\n"));

    QStringList lines;
    ASSERT_TRUE(ReadLines(path, lines));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Año 2€"), QString(), QStringLiteral("fin")}));

    // Mixed ends in one file: a lone LF, a CR LF and a last line without any. That is three lines,
    // with no empty one added.
    WriteRaw(path, "uno\ndos\r\ntres");
    ASSERT_TRUE(ReadLines(path, lines));
    EXPECT_EQ(lines, (QStringList{"uno", "dos", "tres"}));
}

TEST_F(TextFileTest, MissingFileIsReportedAndFailedWriteKeepsNothingHalfDone) {
    QStringList lines{"keep"};
    QString text;
    EXPECT_FALSE(ReadLines(PathOf("nada.ini"), lines));
    EXPECT_FALSE(ReadText(PathOf("nada.ini"), text));
    // A missing folder is an error; it is not created on the way.
    EXPECT_FALSE(WriteText(PathOf("no/such/folder/x.ini"), "x"));

    // Rewriting replaces the whole file; no temporary file is left behind.
    ASSERT_TRUE(WriteText(PathOf("b.ini"), "largo largo largo\r\n"));
    // The second text is shorter than the first, so any rest of the old contents would show in the
    // bytes.
    ASSERT_TRUE(WriteText(PathOf("b.ini"), "corto\r\n"));
    EXPECT_EQ(RawOf(PathOf("b.ini")), QByteArray("corto\r\n"));
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{"b.ini"});
}

TEST_F(TextFileTest, AppendLineAddsToTheEnd) {
    const QString path = PathOf("pregs.ini");
    // The first call has to create the file, the second adds to it.
    ASSERT_TRUE(AppendLine(path, "uno"));
    ASSERT_TRUE(AppendLine(path, "dós"));
    EXPECT_EQ(RawOf(path), QByteArray("uno\r\nd\xF3s\r\n"));
}

TEST_F(TextFileTest, Utf8FileWithMarkIsReadAsUtf8) {
    // The literal is split because "E" and "a" are hexadecimal digits: joined on, they would be
    // taken into the escape before them.
    WriteRaw(PathOf("u.txt"), "\xEF\xBB\xBF" "Espa\xC3\xB1" "a\r\n");
    QStringList lines;
    ASSERT_TRUE(ReadLines(PathOf("u.txt"), lines));
    // The exact comparison also shows that the mark itself is not handed on as a first character.
    EXPECT_EQ(lines, QStringList{QStringLiteral("España")});
}

TEST(ItemReaderTest, SplitsFreeFormatItems) {
    struct Case { const char* text; QStringList items; };
    // Blanks around an item are dropped unless it is quoted. Quotes also protect commas and line
    // ends, a doubled quote stands for one, and a quote never closed runs to the end of the text.
    const Case cases[] = {
        {"uno\r\ndos\r\n", {"uno", "dos"}},
        {"  a ,b  ,  c\r\n", {"a", "b", "c"}},
        {"\"Ruiz, Juan\",x\r\n", {"Ruiz, Juan", "x"}},
        {"\"dice \"\"hola\"\"\"\r\n", {"dice \"hola\""}},
        {"  \" con blancos \"  \r\nsig", {" con blancos ", "sig"}},
        {"a\r\n\r\nb", {"a", "", "b"}},            // an empty line is an empty item
        {"a,\r\nb\n", {"a", "b"}},                 // a comma ending the line takes the line end
        {"\"dos\r\nlineas\"\r\nz", {"dos\r\nlineas", "z"}},
        {"\"sin cierre", {"sin cierre"}},
        {"lf\nsolo\n", {"lf", "solo"}},
    };
    for (const Case& c : cases) {
        ItemReader r;
        r.OpenText(QString::fromLatin1(c.text));
        QStringList got;
        while (!r.AtEnd()) got.append(r.NextText());
        EXPECT_EQ(got, c.items) << c.text;
        // Reading past the end gives an empty text, just as an empty item does; only AtEnd tells
        // the two apart.
        EXPECT_EQ(r.NextText(), QString()) << "past the end: " << c.text;
    }
}

TEST(ItemReaderTest, ReadsNumbersAndLines) {
    ItemReader r;
    // Each call uses up one whole item, even when only its start is a number: "12 kg" gives 12 and
    // the next call begins at " 2.5 ". Text that is no number gives 0.
    r.OpenText(" 2 \r\n 1.5 \r\n-3 \r\nabc\r\n12 kg\r\n 2.5 \r\n 3.5 \r\nlinea, con coma\r\nfin");
    EXPECT_EQ(r.NextNumber(), 2);
    EXPECT_EQ(r.NextNumber(), 1.5);
    EXPECT_EQ(r.NextNumber(), -3);
    EXPECT_EQ(r.NextNumber(), 0);
    EXPECT_EQ(r.NextNumber(), 12);
    EXPECT_EQ(r.NextInt(), 2);  // halves go to the even neighbour
    EXPECT_EQ(r.NextInt(), 4);
    // NextLine ignores commas, where NextText would stop after "linea".
    EXPECT_EQ(r.NextLine(), "linea, con coma");
    EXPECT_EQ(r.NextLine(), "fin");
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(r.NextNumber(), 0);
}

TEST_F(TextFileTest, ItemReaderOpenReportsAMissingFile) {
    ItemReader r;
    EXPECT_FALSE(r.Open(PathOf("falta.ini")));
    // After a failed Open the reader is at its end, so a loop over AtEnd stops at once.
    EXPECT_TRUE(r.AtEnd());
    ASSERT_TRUE(WriteText(PathOf("money.jpg"), "Euros\r\n 2 \r\n€\r\n"));
    ASSERT_TRUE(r.Open(PathOf("money.jpg")));
    EXPECT_EQ(r.NextText(), "Euros");
    EXPECT_EQ(r.NextInt(), 2);
    EXPECT_EQ(r.NextText(), QStringLiteral("€"));
}

TEST(ItemWriterTest, WritesNumbersAndQuotesOnlyWhenNeeded) {
    // A number of zero or more has a blank where the sign would go, and all have one after.
    // Negative zero prints as plain 0, and 0.1 + 0.2, not exactly 0.3 in binary, is rounded to the
    // digits expected.
    EXPECT_EQ(NumberItem(2), " 2 ");
    EXPECT_EQ(NumberItem(1.5), " 1.5 ");
    EXPECT_EQ(NumberItem(-3), "-3 ");
    EXPECT_EQ(NumberItem(-0.0), " 0 ");
    EXPECT_EQ(NumberItem(0.1 + 0.2), " 0.3 ");
    EXPECT_EQ(NumberItem(1234567.25), " 1234567.25 ");

    ItemWriter w;
    w.Number(21);
    w.Text("IVA");
    // Text adds quotes only for a comma or a quote inside, doubling the inner ones; Quoted adds
    // them regardless, and Line writes its text as given.
    w.Text("Ruiz, Juan");
    w.Text("5\" pulgadas");
    w.Quoted("2");
    w.Line("tal cual");
    EXPECT_EQ(w.Content(),
              " 21 \r\nIVA\r\n\"Ruiz, Juan\"\r\n\"5\"\" pulgadas\"\r\n\"2\"\r\ntal cual\r\n");
    EXPECT_EQ(ItemWriter().Content(), "");
}

TEST_F(TextFileTest, WrittenItemsReadBackUnchanged) {
    // The empty text comes last on purpose: if it were lost in writing or reading, the number
    // after it would be read one item too early.
    const QStringList texts{"simple", "a, b", "\"", "x \"y\", z", QStringLiteral("€ ñ Nº"), ""};
    ItemWriter w;
    for (const QString& t : texts) w.Text(t);
    w.Number(-12.75);
    ASSERT_TRUE(w.Save(PathOf("r.ini")));

    ItemReader r;
    ASSERT_TRUE(r.Open(PathOf("r.ini")));
    for (const QString& t : texts) EXPECT_EQ(r.NextText(), t);
    EXPECT_EQ(r.NextNumber(), -12.75);
    EXPECT_TRUE(r.AtEnd());
}
