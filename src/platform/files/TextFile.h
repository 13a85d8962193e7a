#pragma once
// Settings and export files: Windows-1252 text with CR LF line ends (LF is
// also read). Files are written whole to a temporary file and renamed into
// place, so a failed write keeps the old file.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace files {

// Whole-file text in Windows-1252. Read returns false when the file is
// missing or unreadable.
bool ReadText(const QString& path, QString& out);
bool ReadLines(const QString& path, QStringList& out);   // CR LF or LF
bool WriteText(const QString& path, const QString& text); // atomic
bool WriteLines(const QString& path, const QStringList& lines); // each + CR LF
// WriteLines for a file that holds a secret: readable by its owner only,
// also while it is being written.
bool WritePrivateLines(const QString& path, const QStringList& lines);
bool AppendLine(const QString& path, const QString& line);

QByteArray ToCp1252(const QString& text);
QString FromCp1252(const QByteArray& bytes);
// The text as ToCp1252 will write it, one character a byte: composed (NFC,
// so a letter typed with a separate accent is one letter) and each character
// the code page lacks (an emoji included) as one "?". Fixed-width fields are
// cut and padded on this text, so that its length is the bytes written.
QString ComoCp1252(const QString& text);

// Free-format reader: an item ends at a comma or at the end of a line,
// blanks around it are dropped, an item that begins with a double quote
// runs to the closing quote.
class ItemReader {
public:
    bool Open(const QString& path);        // false when missing/unreadable
    void OpenText(const QString& text);
    bool AtEnd() const;                    // no item left
    QString NextText();                    // "" past the end
    double NextNumber();                   // "." decimals; 0 when not a number
    int NextInt();
    // The rest of the current line as one item (line-oriented readers).
    QString NextLine();
private:
    QString text_;
    int pos_ = 0;
};

// Writes items the way the readers above take them back: numbers with a
// blank before and after their digits (" 2 "), texts as they are, or
// quoted (with doubled quotes) when they hold a comma or a quote or when
// asked to.
class ItemWriter {
public:
    void Number(double value);             // one line " 2 " / " 1.5 "
    void Text(const QString& value);       // one line, quoted only when needed
    void Quoted(const QString& value);     // one line, always quoted
    void Line(const QString& raw);         // one line as it is
    QString Content() const;               // CR LF separated, final CR LF
    bool Save(const QString& path) const;  // atomic write
    QStringList& Lines() { return lines_; }
private:
    QStringList lines_;
};

// Number text as written by the settings writers: " 2 ", " 1.5 ", and "-3 "
// for a negative number, whose sign takes the leading blank's place.
QString NumberItem(double value);

}  // namespace files
