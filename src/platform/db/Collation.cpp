/*
 * Gives each character a two-part sort weight and compares texts by those weights, both for SQLite
 * and for Qt callers. SQLite reaches it through the callback that Register installs, and both
 * Compare overloads end in CompareUnits. Weights come from a table filled once by ComputeWeight,
 * or from ComputeWeight directly for characters beyond it. Indexes on columns with this collation
 * are stored in this order, so changing a weight means rebuilding them.
 */
#include "platform/db/Collation.h"

#include <QString>
#include <array>
#include <sqlite3.h>

namespace db::collation {

namespace {

constexpr uint32_t kSymbolBase = 0x100;       // non-ASCII symbols, after ASCII ones
// The highest symbol weight is 0x100 + 0xFFFF = 0x100FF, so symbols cannot run into the digits.
constexpr uint32_t kDigitBase = 0x20000;      // digits after every symbol
constexpr uint32_t kLetterBase = 0x20100;     // a..z (ñ between n and o)
constexpr uint32_t kOtherLetterBase = 0x30000;

// Steps of 4 leave gaps between letters: n is 0x20134 and o is 0x20138, so ñ fits at 0x20136.
constexpr uint32_t LetterPrimary(char32_t lowerAscii) { return kLetterBase + (lowerAscii - 'a') * 4; }
constexpr uint32_t kEnye = LetterPrimary('n') + 2;

int CollationCompare(void*, int na, const void* a, int nb, const void* b) {
    return Compare(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

}  // namespace

Weight ComputeWeight(char32_t c) {
    if (c < 0x80) {
        if (c >= 'A' && c <= 'Z') return {LetterPrimary(c + 32), 0};
        if (c >= 'a' && c <= 'z') return {LetterPrimary(c), 0};
        if (c >= '0' && c <= '9') return {kDigitBase + (c - '0'), 0};
        return {uint32_t(c), 0};
    }
    if (c == 0xF1 || c == 0xD1) return {kEnye, 0};
    if (c > 0xFFFF) return {kOtherLetterBase + uint32_t(c), 0};
    const QChar q{char16_t(c)};
    if (q.isLetter()) {
        QChar lower = q.toLower();
        // Strip accents: follow canonical decompositions down to a plain letter.
        QChar base = lower;
        uint32_t mark = 0;
        for (int guard = 0; guard < 4 && base.decompositionTag() == QChar::Canonical; ++guard) {
            const QString dec = base.decomposition();
            if (dec.isEmpty()) break;
            // Only the outermost mark is kept: é gives the weight of e with 0x301 as secondary.
            if (dec.size() > 1 && mark == 0) mark = dec.at(1).unicode();
            base = dec.at(0);
        }
        const char16_t b = base.toLower().unicode();
        if (b >= 'a' && b <= 'z') {
            if (b == 'n' && mark == 0x303) return {kEnye, 0};  // ñ written decomposed
            return {LetterPrimary(b), mark};
        }
        // The accent stays in the primary here, so accented letters of other alphabets differ from
        // their plain ones outright.
        return {kOtherLetterBase + lower.unicode(), 0};
    }
    return {kSymbolBase + uint32_t(c), 0};
}

const Weight* WeightTable() {
    static const std::array<Weight, kTableSize> table = [] {
        std::array<Weight, kTableSize> t{};
        // WeightOf would call back into this table while it is still being built.
        for (int i = 0; i < kTableSize; ++i) t[i] = ComputeWeight(char32_t(i));
        return t;
    }();
    return table.data();
}

namespace {

inline unsigned UnitOf(const unsigned char* p) { return *p; }
inline unsigned UnitOf(const QChar* p) { return p->unicode(); }
inline char32_t NextOf(const unsigned char*& p, const unsigned char* e) { return NextUtf8(p, e); }
inline char32_t NextOf(const QChar*& p, const QChar* e) { return NextUtf16(p, e); }

// Both encodings compare alike: plain ASCII runs byte for byte, the rest by
// weight, accents deciding only between texts otherwise equal.
template <class P>
int CompareUnits(P pa, P ea, P pb, P eb) {
    int secondary = 0;
    while (pa < ea && pb < eb) {
        // A unit below 0x80 is a whole character in both encodings, so skipping it never splits
        // one.
        if (UnitOf(pa) == UnitOf(pb) && UnitOf(pa) < 0x80) { ++pa; ++pb; continue; }
        const Weight wa = WeightOf(NextOf(pa, ea));
        const Weight wb = WeightOf(NextOf(pb, eb));
        if (wa.primary != wb.primary) return wa.primary < wb.primary ? -1 : 1;
        if (secondary == 0 && wa.secondary != wb.secondary)
            secondary = wa.secondary < wb.secondary ? -1 : 1;
    }
    // Length outranks accents: "té" sorts before "tea" although é weighs more than e.
    if (pa < ea) return 1;
    if (pb < eb) return -1;
    return secondary;
}

}  // namespace

int Compare(const char* a, int na, const char* b, int nb) {
    auto pa = reinterpret_cast<const unsigned char*>(a);
    auto pb = reinterpret_cast<const unsigned char*>(b);
    return CompareUnits(pa, pa + na, pb, pb + nb);
}

int Compare(QStringView a, QStringView b) {
    return CompareUnits(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

int Register(sqlite3* db) {
    return sqlite3_create_collation_v2(db, kName, SQLITE_UTF8, nullptr, CollationCompare, nullptr);
}

}  // namespace db::collation
