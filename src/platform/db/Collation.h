#pragma once
// How texts compare and sort in every database of the program: case
// ignored, accents kept apart only when nothing else differs, Spanish
// alphabetical order (ñ after n). Text columns are created "COLLATE ACCESS",
// so every program that opens the files (the program's data layer, the mail
// sender) registers this one collation on its connections.
//
// Needs only Qt Core and SQLite, so a program of its own beside garvendo can
// compile it without the library.

#include <QChar>
#include <QStringView>
#include <cstdint>

struct sqlite3;

namespace db::collation {

// The collation's name, as text columns declare it.
inline constexpr const char* kName = "ACCESS";

// Registers the collation on a connection. Returns an SQLite result code.
int Register(sqlite3* db);

// Sort weight of one character: `primary` orders letters alphabetically
// (ñ after n, accented letters with their plain letter, case ignored);
// `secondary` tells an accented letter from its plain one.
struct Weight {
    uint32_t primary = 0;
    uint32_t secondary = 0;
    bool operator==(const Weight& o) const { return primary == o.primary && secondary == o.secondary; }
};

Weight ComputeWeight(char32_t c);
// Latin-1 and Latin Extended-A/B are looked up in a table.
inline constexpr int kTableSize = 0x250;
const Weight* WeightTable();
inline Weight WeightOf(char32_t c) {
    return c < char32_t(kTableSize) ? WeightTable()[c] : ComputeWeight(c);
}

// <0, 0, >0. Texts that differ only in case are equal.
int Compare(const char* a, int na, const char* b, int nb);   // UTF-8
int Compare(QStringView a, QStringView b);

// The next code point of UTF-8 / UTF-16 text (invalid bytes give U+FFFD).
inline char32_t NextUtf8(const unsigned char*& p, const unsigned char* e) {
    unsigned c = *p++;
    if (c < 0x80) return c;
    if (c < 0xC0) return 0xFFFD;
    int n;
    char32_t cp;
    if (c < 0xE0) { n = 1; cp = c & 0x1F; }
    else if (c < 0xF0) { n = 2; cp = c & 0x0F; }
    else { n = 3; cp = c & 0x07; }
    for (int i = 0; i < n; ++i) {
        if (p >= e || (*p & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    return cp;
}

inline char32_t NextUtf16(const QChar*& p, const QChar* e) {
    char16_t c = (p++)->unicode();
    if (QChar::isHighSurrogate(c) && p < e && p->isLowSurrogate())
        return QChar::surrogateToUcs4(c, (p++)->unicode());
    return c;
}

}  // namespace db::collation
