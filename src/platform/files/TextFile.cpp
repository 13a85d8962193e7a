/*
 * Converts text to Windows-1252 bytes and back, and builds whole-file, line and item reading and
 * writing on top of that. Reading goes from bytes to one QString and then to lines or items;
 * writing joins and encodes everything in memory before the file is touched. The whole-file
 * writers go through QSaveFile, so the target changes only at commit, while AppendLine adds to the
 * file in place. ItemReader keeps the full text and one position that each read moves forward, so
 * items must be asked for in the order they were written.
 */
#include "platform/files/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>

namespace files {

namespace {

// Bytes 0x80-0x9F of Windows-1252. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of
// the same value, as Windows itself reads them, so they survive a round trip.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Below 0x80 and from 0xA0 to 0xFF the code point is the byte itself. The rest is looked up in
// kHigh, where the index plus 0x80 is the byte: the euro sign 0x20AC is entry 0 and gives 0x80.
char EncodeChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

bool IsLineEnd(QChar c) { return c == u'\n' || c == u'\r'; }
bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

// Gives one byte per UTF-16 unit, and one "?" for a surrogate pair. The text is not composed here:
// a letter followed by a separate accent comes out as the letter and a "?".
QByteArray ToCp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append('?');  // one character outside the code page
            ++i;
            continue;
        }
        out.append(EncodeChar(c.unicode()));
    }
    return out;
}

QString ComoCp1252(const QString& text) {
    const QString nfc = text.normalized(QString::NormalizationForm_C);
    QString out;
    out.reserve(nfc.size());
    for (qsizetype i = 0; i < nfc.size(); ++i) {
        const QChar c = nfc.at(i);
        if (c.isHighSurrogate() && i + 1 < nfc.size() && nfc.at(i + 1).isLowSurrogate()) {
            out.append(u'?');
            ++i;
            continue;
        }
        // A real question mark also encodes to "?", and the result is the same character either
        // way, so one test serves both cases.
        out.append(EncodeChar(c.unicode()) == '?' ? QChar(u'?') : c);
    }
    return out;
}

QString FromCp1252(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        // Only 0x80 to 0x9F need the table; any other byte is its own code point.
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

bool ReadText(const QString& path, QString& out) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    // readAll gives back what it got even when the read broke off, so the error is asked for
    // apart. On failure the caller's text stays untouched.
    if (f.error() != QFileDevice::NoError) return false;
    // A file saved by a modern editor as UTF-8 says so with its mark.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        out = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    else
        out = FromCp1252(bytes);
    return true;
}

bool ReadLines(const QString& path, QStringList& out) {
    QString text;
    if (!ReadText(path, text)) return false;
    // Cleared only after the read succeeded, so a failed read leaves the caller's list as it was.
    out.clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (!IsLineEnd(c)) continue;
        out.append(text.mid(start, i - start));
        // CR LF counts as one line end, and so does a CR or LF alone: "a", CR LF, CR LF, "b" gives
        // "a", "" and "b".
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    // A line end at the very end of the text adds no empty line after it.
    if (start < n) out.append(text.mid(start));
    return true;
}

bool WriteText(const QString& path, const QString& text) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = ToCp1252(text);
    // A short write counts as a failure: the scratch file is dropped and the old file stays.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool WriteLines(const QString& path, const QStringList& lines) {
    QString text;
    for (const QString& l : lines) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    return WriteText(path, text);
}

// Does its own saving instead of calling WriteText, because the permissions must be set between
// the open and the first byte.
bool WritePrivateLines(const QString& path, const QStringList& lines) {
    QString text;
    for (const QString& l : lines) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // The scratch file is restricted before the secret goes in; the rename
    // keeps its permissions.
    if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        f.cancelWriting();
        return false;
    }
    const QByteArray bytes = ToCp1252(text);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool AppendLine(const QString& path, const QString& line) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray bytes = ToCp1252(line) + "\r\n";
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    // Bytes may wait in the file's buffer until close, so the error is asked for after it.
    return ok && f.error() == QFileDevice::NoError;
}

QString NumberItem(double value) {
    if (value == 0 || !std::isfinite(value)) value = 0;  // no "-0"
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as " 0.3 ".
    const QString digits = QString::number(value, 'g', 15);
    // As the classic writer does: the sign slot of a positive number is a blank.
    return value < 0 ? digits + u' ' : u' ' + digits + u' ';
}

// ---------------------------------------------------------------- ItemReader

bool ItemReader::Open(const QString& path) {
    QString text;
    if (!ReadText(path, text)) {
        // A failed open leaves an empty text, so items of a file read earlier cannot turn up and
        // AtEnd is true at once.
        OpenText(QString());
        return false;
    }
    OpenText(text);
    return true;
}

void ItemReader::OpenText(const QString& text) {
    text_ = text;
    pos_ = 0;
}

bool ItemReader::AtEnd() const { return pos_ >= text_.size(); }

// An empty item and the end of the text both give "", so a caller that must tell them apart asks
// AtEnd first.
QString ItemReader::NextText() {
    const int n = static_cast<int>(text_.size());
    if (pos_ >= n) return QString();
    while (pos_ < n && IsBlank(text_.at(pos_))) ++pos_;
    QString item;
    if (pos_ < n && text_.at(pos_) == u'"') {
        ++pos_;
        // Commas and line ends inside the quotes belong to the item. Without a closing quote the
        // item runs to the end of the text.
        while (pos_ < n) {
            const QChar c = text_.at(pos_++);
            if (c == u'"') {
                if (pos_ < n && text_.at(pos_) == u'"') {  // "" inside: one quote
                    item += u'"';
                    ++pos_;
                    continue;
                }
                break;
            }
            item += c;
        }
        // Whatever follows the closing quote up to the delimiter is dropped.
        while (pos_ < n && text_.at(pos_) != u',' && !IsLineEnd(text_.at(pos_))) ++pos_;
    } else {
        const int start = pos_;
        while (pos_ < n && text_.at(pos_) != u',' && !IsLineEnd(text_.at(pos_))) ++pos_;
        item = text_.mid(start, pos_ - start).trimmed();
    }
    // Consume the delimiter; a comma that ends its line takes the line end with it.
    if (pos_ < n && text_.at(pos_) == u',') {
        ++pos_;
        // Looks ahead with a copy of the position, which is kept only if a line end follows. Thus
        // "1," at the end of a line and "2" on the next give two items, with no empty one between
        // them.
        int p = pos_;
        while (p < n && IsBlank(text_.at(p))) ++p;
        if (p < n && IsLineEnd(text_.at(p))) {
            pos_ = p;
        } else {
            return item;
        }
    }
    if (pos_ < n && text_.at(pos_) == u'\r') ++pos_;
    if (pos_ < n && text_.at(pos_) == u'\n') ++pos_;
    return item;
}

double ItemReader::NextNumber() {
    const QString item = NextText();
    bool ok = false;
    const double v = item.toDouble(&ok);
    // The conversion also accepts texts such as "inf" and "nan", which become 0 here.
    if (ok) return std::isfinite(v) ? v : 0;
    // Leading number of a text such as "12 kg"; 0 when there is none.
    int i = 0;
    const int n = static_cast<int>(item.size());
    if (i < n && (item[i] == u'-' || item[i] == u'+')) ++i;
    while (i < n && (item[i].isDigit() || item[i] == u'.')) ++i;
    // The whole prefix must convert: "12 kg" gives 12, but "1.2.3" gives 0.
    const double lead = item.left(i).toDouble(&ok);
    return ok ? lead : 0;
}

int ItemReader::NextInt() {
    const double v = NextNumber();
    // The limits are tested before the cast, since casting a double outside the range of int is
    // undefined.
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

// Starts at the current position and keeps blanks, commas and quotes as they are.
QString ItemReader::NextLine() {
    const int n = static_cast<int>(text_.size());
    if (pos_ >= n) return QString();
    const int start = pos_;
    while (pos_ < n && !IsLineEnd(text_.at(pos_))) ++pos_;
    const QString line = text_.mid(start, pos_ - start);
    if (pos_ < n && text_.at(pos_) == u'\r') ++pos_;
    if (pos_ < n && text_.at(pos_) == u'\n') ++pos_;
    return line;
}

// ---------------------------------------------------------------- ItemWriter

void ItemWriter::Number(double value) { lines_.append(NumberItem(value)); }

void ItemWriter::Text(const QString& value) {
    if (value.contains(u',') || value.contains(u'"'))
        Quoted(value);
    else
        lines_.append(value);
}

void ItemWriter::Quoted(const QString& value) {
    QString v = value;
    // The value a"b is stored as "a""b", and NextText turns the doubled quote back into one.
    v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    lines_.append(u'"' + v + u'"');
}

void ItemWriter::Line(const QString& raw) { lines_.append(raw); }

QString ItemWriter::Content() const {
    QString text;
    for (const QString& l : lines_) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    return text;
}

bool ItemWriter::Save(const QString& path) const { return WriteText(path, Content()); }

}  // namespace files
