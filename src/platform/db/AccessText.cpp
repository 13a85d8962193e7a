/*
 * Turns database values into text and back, and tests text against LIKE patterns. A pattern is
 * compiled once into items, which Match then runs over the collation weights and raw code points
 * of a value. Dates travel as DateParts: the parsers fill a local one and hand it over only after
 * valid() accepts it, while the writers and FormatDate read from one. ValueText and Format are the
 * entry points for a QVariant and choose between the date and number routines by its type and, in
 * Format, by the look of the pattern. The only changing state kept between calls is a per-thread
 * pair of matching buffers.
 */
#include "platform/db/AccessText.h"

#include <QTimeZone>
#include <array>
#include <charconv>
#include <cmath>

namespace db::text {

// ---------------------------------------------------------------------------
// Weights: the collation's (platform/db/Collation.h)

namespace {

inline Weight W(char32_t c) { return collation::WeightOf(c); }
using collation::NextUtf16;
using collation::NextUtf8;

}  // namespace

// Works in code points, not bytes, so that one "?" in a pattern takes a whole character such as
// "ñ", which is two bytes long in UTF-8. The vector is cleared rather than replaced, so its
// capacity serves the next value.
void Decode(const char* utf8, int n, std::vector<char32_t>& out) {
    out.clear();
    auto p = reinterpret_cast<const unsigned char*>(utf8), e = p + n;
    while (p < e) out.push_back(NextUtf8(p, e));
}

void Decode(QStringView s, std::vector<char32_t>& out) {
    out.clear();
    const QChar *p = s.data(), *e = p + s.size();
    while (p < e) out.push_back(NextUtf16(p, e));
}

// ---------------------------------------------------------------------------
// LIKE

LikePattern::LikePattern(QStringView pattern) {
    std::vector<char32_t> cps;
    Decode(pattern, cps);
    Compile(cps);
}

LikePattern::LikePattern(const char* utf8, int n) {
    std::vector<char32_t> cps;
    Decode(utf8, n, cps);
    Compile(cps);
}

// Translates the pattern in one pass into items_, one per character to match plus one per run of
// "*". The sets keep their members in the shared ranges_ and refer to them by index, because that
// vector may move its storage while it grows. Literals are stored as weights, so they compare the
// way the collation does.
void LikePattern::Compile(const std::vector<char32_t>& cps) {
    const size_t n = cps.size();
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = cps[i];
        if (c == '*') {
            // A run of "*" means the same as a single one, so "a**b" compiles to three items and
            // Match has fewer restarts to make.
            if (items_.empty() || items_.back().kind != AnyRun) items_.push_back(Item{AnyRun, false, {}, 0, 0});
        } else if (c == '?') {
            items_.push_back(Item{AnyOne, false, {}, 0, 0});
        } else if (c == '#') {
            items_.push_back(Item{Digit, false, {}, 0, 0});
        } else if (c == '[') {
            size_t j = i + 1;
            bool negate = false;
            // "!" negates only when something other than "]" follows it. In "[!]" it is therefore
            // an ordinary member, and the set matches an exclamation mark.
            if (j < n && cps[j] == '!' && j + 1 < n && cps[j + 1] != ']') { negate = true; ++j; }
            size_t close = j;
            while (close < n && cps[close] != ']') ++close;
            if (close >= n) {  // no closing bracket: a plain "["
                Item it{Lit, false, {}, 0, 0};
                it.w = W(c);
                items_.push_back(it);
                // i still points at the bracket, so the text after it is read as ordinary pattern:
                // "[a" becomes the literals "[" and "a".
                continue;
            }
            Item it{Set, false, {}, 0, 0};
            it.negate = negate;
            it.setBegin = int(ranges_.size());
            for (size_t k = j; k < close; ++k) {
                // A "-" makes a range only with a member on each side inside the brackets.
                // "[a-cx]" gives the range a to c and the single x, while in "[a-]" the "-" is a
                // member itself.
                if (k + 2 < close && cps[k + 1] == '-') {
                    ranges_.push_back({W(cps[k]), W(cps[k + 2]), false});
                    k += 2;
                } else {
                    ranges_.push_back({W(cps[k]), W(cps[k]), true});
                }
            }
            it.setEnd = int(ranges_.size());
            if (it.setEnd > it.setBegin) items_.push_back(it);  // "[]" matches nothing extra
            i = close;
        } else {
            Item it{Lit, false, {}, 0, 0};
            it.w = W(c);
            items_.push_back(it);
        }
    }
}

// Tells whether the whole value fits the whole pattern. It walks both at once and, on a mismatch,
// returns to the latest "*" and lets it take one more character. Going back to earlier stars is
// not needed, since the latest one can absorb whatever they could. v and raw must describe the
// same n characters.
bool LikePattern::Match(const Weight* v, size_t n, const char32_t* raw) const {
    const size_t np = items_.size();
    size_t pi = 0, vi = 0, starPi = size_t(-1), starVi = 0;
    auto one = [&](const Item& it, size_t k) {
        switch (it.kind) {
        case Lit: return v[k] == it.w;
        case AnyOne: return true;
        // Digits are tested on the raw code point, so "#" takes just the ASCII digits 0 to 9,
        // whatever the collation holds equal to them.
        case Digit: return raw[k] >= '0' && raw[k] <= '9';
        case Set: {
            bool in = false;
            // Single members need an equal weight, whereas a range compares the primary part
            // alone, bounds included. A negated set still has to consume one character, so "[!a]"
            // does not match an empty value.
            for (int r = it.setBegin; r < it.setEnd && !in; ++r) {
                const Range& rg = ranges_[r];
                in = rg.single ? v[k] == rg.lo
                               : (v[k].primary >= rg.lo.primary && v[k].primary <= rg.hi.primary);
            }
            return in != it.negate;
        }
        // Match deals with runs before it calls this, so the case is here to complete the switch.
        case AnyRun: return false;
        }
        return false;
    };
    while (vi < n) {
        if (pi < np) {
            const Item& it = items_[pi];
            // The run first takes nothing; starPi and starVi remember where to resume if that
            // proves too short.
            if (it.kind == AnyRun) { starPi = pi++; starVi = vi; continue; }
            if (one(it, vi)) { ++pi; ++vi; continue; }
        }
        // Also reached when the pattern is used up but the value is not. With "*ab" on "aab", the
        // first "a" fits, the second is not "b", so the run swallows one character and the match
        // resumes at index 1, where "ab" fits.
        if (starPi != size_t(-1)) { pi = starPi + 1; vi = ++starVi; continue; }
        return false;
    }
    while (pi < np && items_[pi].kind == AnyRun) ++pi;
    // The value is used up here, so the items left over may only be runs, which accept nothing at
    // all. That is why "a*" matches "a" but "a?" does not.
    return pi == np;
}

namespace {
struct MatchBuffers {
    std::vector<char32_t> raw;
    std::vector<Weight> w;
};
// One pair of buffers per thread, so that testing many rows does not allocate for each of them and
// threads do not disturb each other. The contents last until the next Matches on the same thread.
MatchBuffers& Buffers() {
    thread_local MatchBuffers b;
    return b;
}
}  // namespace

bool LikePattern::Matches(QStringView value) const {
    MatchBuffers& b = Buffers();
    Decode(value, b.raw);
    b.w.resize(b.raw.size());
    // The weights run parallel to the raw code points, index by index, as Match expects.
    for (size_t i = 0; i < b.raw.size(); ++i) b.w[i] = W(b.raw[i]);
    return Match(b.w.data(), b.w.size(), b.raw.data());
}

bool LikePattern::Matches(const char* utf8, int n) const {
    MatchBuffers& b = Buffers();
    Decode(utf8, n, b.raw);
    b.w.resize(b.raw.size());
    for (size_t i = 0; i < b.raw.size(); ++i) b.w[i] = W(b.raw[i]);
    return Match(b.w.data(), b.w.size(), b.raw.data());
}

// ---------------------------------------------------------------------------
// Numbers

QString NumberText(qint64 v) { return QString::number(v); }

// Writes up to 15 significant digits, which hides binary noise: 0.1 + 0.2 comes out as 0.3. NaN
// and the infinities become "0".
QString NumberText(double v) {
    if (std::isnan(v) || std::isinf(v)) return QStringLiteral("0");
    // Whole amounts below 1e15 go through an integer, so they carry no exponent and -0 comes out
    // as "0". From 1e15 on the general form takes over and gives "1E+15".
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    QString s = QString::number(v, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) s[e] = QLatin1Char('E');
    return s;
}

namespace {

// The decimal digits of `x` written into `to`, most significant first; how
// many they are.
int Digits(unsigned long long x, char* to) {
    char reversed[24];
    int t = 0;
    // The body runs at least once, so zero yields the digit "0" and not an empty text.
    do {
        reversed[t++] = char('0' + x % 10);
        x /= 10;
    } while (x);
    for (int i = 0; i < t; ++i) to[i] = reversed[t - 1 - i];
    return t;
}

// `n` Latin-1 characters into `out`, keeping its room.
void SetLatin1(QString& out, const char* text, int n) {
    out.resize(n);
    QChar* d = out.data();
    for (int i = 0; i < n; ++i) d[i] = QLatin1Char(text[i]);
}

}  // namespace

// Writes the shortest decimal text that reads back as exactly v. It collects the significant
// digits and the position of the decimal point, drops trailing zeros, then picks the fixed or the
// exponent form by length. The result goes into the caller's string so that its storage can be
// reused from value to value.
void SetShortestText(QString& out, double v) {
    if (std::isnan(v)) {
        out = QStringLiteral("nan");
        return;
    }
    if (std::isinf(v)) {
        out = v < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
        return;
    }
    if (v == 0) {   // -0 as well
        out = QStringLiteral("0");
        return;
    }
    // The shortest digits and where the decimal point goes among them.
    char digits[24];
    int n = 0;
    int point = 0;
    const bool negative = v < 0;
    const double a = negative ? -v : v;
    // An amount has at most 15 digits, so no other text of as many digits
    // reads as the same value.
    qint64 m = 0;
    int k = 0;
    // The quick path for ordinary amounts. For 12.5, ShortAmount gives m = 125 and k = 1, so there
    // are 3 digits and the point goes after the second. For 0.05 it gives 5 and 2, so point is 1 -
    // 2 = -1, meaning one zero between the decimal point and the 5.
    if (ShortAmount(a, m, k)) {
        n = Digits((unsigned long long)m, digits);
        point = n - k;
    } else {
        char buf[40];
        // Without a precision, to_chars produces the fewest digits that read back as the same
        // value. The scientific form has one digit before its point, hence point = exponent + 1
        // below.
        const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
        const char* e = buf;
        for (; e < r.ptr && *e != 'e'; ++e)
            if (*e != '.') digits[n++] = *e;
        int exponent = 0;
        // from_chars does not accept a leading "+", so it has to be stepped over; a "-" is read as
        // part of the number.
        std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), r.ptr, exponent);
        point = exponent + 1;
    }
    while (n > 1 && digits[n - 1] == '0') --n;
    // Fixed or with an exponent ("e+XX", two digits at least), whichever is
    // shorter; fixed when both are as long.
    int bias = 4;
    if (n <= point && n > 1) ++bias;
    else if (n == 1 && point <= 0) --bias;
    const bool fixed = point <= 0 ? 1 - point <= bias : point <= n ? 0 <= bias : point <= n + bias;
    char text[48];
    int o = 0;
    if (negative) text[o++] = '-';
    if (fixed) {
        if (point <= 0) {
            text[o++] = '0';
            text[o++] = '.';
            for (int i = 0; i < -point; ++i) text[o++] = '0';
            for (int i = 0; i < n; ++i) text[o++] = digits[i];
        } else {
            // Puts back the zeros dropped from the end of a whole number: digits "12" with point 4
            // print as "1200".
            for (int i = 0; i < point; ++i) text[o++] = i < n ? digits[i] : '0';
            if (n > point) {
                text[o++] = '.';
                for (int i = point; i < n; ++i) text[o++] = digits[i];
            }
        }
    } else {
        text[o++] = digits[0];
        if (n > 1) {
            text[o++] = '.';
            for (int i = 1; i < n; ++i) text[o++] = digits[i];
        }
        text[o++] = 'e';
        // The exponent counts from the first digit, one place before point. A single-figure
        // exponent is padded to two, as in "1e-05".
        const int x = point - 1;
        text[o++] = x < 0 ? '-' : '+';
        if (x > -10 && x < 10) text[o++] = '0';
        o += Digits((unsigned long long)(x < 0 ? -x : x), text + o);
    }
    SetLatin1(out, text, o);
}

QString ShortestText(double v) {
    QString s;
    SetShortestText(s, v);
    return s;
}

bool ShortAmount(double a, qint64& m, int& k) {
    if (a == 0) {
        m = 0;
        k = 0;
        return true;
    }
    // Under 1e11 with four decimals, m stays within 15 digits, which a double holds exactly.
    // Written as a negated test so that NaN is refused too.
    if (!(a >= 1e-4 && a < 1e11)) return false;
    static constexpr double kTens[] = {1, 10, 100, 1000, 10000};
    for (k = 0; k <= 4; ++k) {
        m = std::llround(a * kTens[k]);
        // The division is the proof: rounding always finds some m, but only one that divides back
        // to a stands for the same value.
        if (m != 0 && double(m) / kTens[k] == a) return true;
    }
    return false;
}

// Writes m / 10^k with the decimal places filled up with zeros to the number asked for. It pads
// but does not round, so the caller passes an m already scaled to the wanted precision. With m =
// 5, k = 2 and decimals = 4 the text is "0.0500".
QString DecimalText(qint64 m, int k, int decimals, bool negative) {
    char text[48];
    int o = 0;
    if (negative) text[o++] = '-';
    char digits[24];
    const int n = Digits((unsigned long long)m, digits);
    // The whole part (at least one digit), then the decimals.
    for (int i = 0; i < n - k; ++i) text[o++] = digits[i];
    if (n <= k) text[o++] = '0';
    if (decimals > 0) {
        text[o++] = '.';
        // When m has fewer digits than k, the gap after the point needs zeros: m = 5 with k = 2
        // has n = 1, so one zero goes in before the 5.
        for (int i = n; i < k; ++i) text[o++] = '0';
        for (int i = std::max(0, n - k); i < n; ++i) text[o++] = digits[i];
        for (int i = k; i < decimals; ++i) text[o++] = '0';
    }
    QString out;
    SetLatin1(out, text, o);
    return out;
}

void SetIntegerText(QString& out, qint64 v) {
    char text[24];
    int o = 0;
    if (v < 0) text[o++] = '-';
    // The magnitude without overflow, the smallest value included.
    const unsigned long long magnitude = v < 0 ? 0ULL - (unsigned long long)v : (unsigned long long)v;
    o += Digits(magnitude, text + o);
    SetLatin1(out, text, o);
}

bool ParseNumber(QStringView s, double& out) {
    s = s.trimmed();
    if (s.isEmpty()) return false;
    QString t;
    t.reserve(s.size());
    int seps = 0;
    for (QChar c : s) {
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            ++seps;
            t += QLatin1Char('.');
        } else {
            t += c;
        }
    }
    if (seps > 1) return false;
    bool ok = false;
    out = t.toDouble(&ok);
    return ok && std::isfinite(out);
}

// Reads as much of the start of the text as makes a number and ignores the rest: "12abc" gives 12,
// and text without a leading number gives 0. Blanks are removed first, even between digits, so "1
// 234" is 1234. Only the point is a decimal separator, so "3,5" gives 3.
double Val(QStringView s) {
    QString t;
    t.reserve(s.size());
    for (QChar c : s)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            t += c;
    if (t.size() >= 2 && t[0] == QLatin1Char('&')) {
        const QChar k = t[1].toUpper();
        // "&H1F" is read in base 16 and gives 31, "&O17" in base 8 and gives 15. Any other letter
        // leaves base at 0 and the text goes on to the decimal reading.
        int base = k == QLatin1Char('H') ? 16 : k == QLatin1Char('O') ? 8 : 0;
        if (base) {
            qint64 v = 0;
            for (qsizetype i = 2; i < t.size(); ++i) {
                const int d = t[i].isDigit() ? t[i].digitValue()
                            : (base == 16 && t[i].toUpper() >= QLatin1Char('A') && t[i].toUpper() <= QLatin1Char('F'))
                                ? t[i].toUpper().unicode() - 'A' + 10 : -1;
                if (d < 0 || d >= base) break;
                v = v * base + d;
            }
            return double(v);
        }
    }
    // sign, digits, ".", digits, exponent (E or D)
    qsizetype i = 0;
    QString num;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) num += t[i++];
    bool digits = false, dot = false;
    while (i < t.size()) {
        if (t[i].isDigit() && t[i].unicode() < 0x80) { num += t[i++]; digits = true; }
        else if (t[i] == QLatin1Char('.') && !dot) { num += t[i++]; dot = true; }
        else break;
    }
    if (!digits) return 0.0;
    if (i < t.size() && (t[i].toUpper() == QLatin1Char('E') || t[i].toUpper() == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        QString ex = QStringLiteral("e");
        if (j < t.size() && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-'))) ex += t[j++];
        bool expDigits = false;
        while (j < t.size() && t[j].isDigit() && t[j].unicode() < 0x80) { ex += t[j++]; expDigits = true; }
        // An exponent without digits is left out instead of spoiling the number: "5E+" gives 5.
        if (expDigits) num += ex;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// Rounds to the given decimals with ties going to the even neighbour: 0.125 to two decimals is
// 0.12, and 0.375 is 0.38.
double RoundHalfEven(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double x = v * scale;
    const double f = std::floor(x);
    const double diff = x - f;
    double r;
    // Scaling can push a decimal tie slightly off one half: 1.015 * 100 is a little under 101.5.
    // The tolerance, which grows with x, still treats it as a tie; 101 is odd, so the result is
    // 1.02.
    if (std::fabs(diff - 0.5) < 1e-9 * std::max(1.0, std::fabs(x)))
        r = std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
    else
        r = std::round(x);
    return r / scale;
}

// ---------------------------------------------------------------------------
// Dates

namespace {

// Reads a run of 1..max digits starting at pos; advances pos.
bool Number(QStringView s, qsizetype& pos, int maxDigits, int& out, int* count = nullptr) {
    int v = 0, n = 0;
    while (pos < s.size() && n < maxDigits && s[pos] >= QLatin1Char('0') && s[pos] <= QLatin1Char('9')) {
        v = v * 10 + (s[pos].unicode() - '0');
        ++pos;
        ++n;
    }
    if (count) *count = n;
    out = v;
    return n > 0;
}

void SkipBlanks(QStringView s, qsizetype& pos) {
    while (pos < s.size() && s[pos].isSpace()) ++pos;
}

// "h:mm[:ss] [AM|PM]" from pos to the end of s.
bool ParseTime(QStringView s, qsizetype pos, DateParts& p) {
    int h = 0, mi = 0, sec = 0;
    if (!Number(s, pos, 2, h)) return false;
    if (pos >= s.size() || s[pos] != QLatin1Char(':')) return false;
    ++pos;
    if (!Number(s, pos, 2, mi)) return false;
    if (pos < s.size() && s[pos] == QLatin1Char(':')) {
        ++pos;
        if (!Number(s, pos, 2, sec)) return false;
        if (pos < s.size() && s[pos] == QLatin1Char('.')) {  // fractions of a second are dropped
            ++pos;
            int frac;
            // The limit of nine digits keeps the discarded number within an int.
            Number(s, pos, 9, frac);
        }
    }
    SkipBlanks(s, pos);
    if (pos < s.size()) {
        const QString ampm = s.mid(pos).toString().trimmed().toUpper();
        if (ampm == QLatin1String("AM") || ampm == QLatin1String("A")) {
            // 12 AM is midnight, hour 0, whereas 12 PM stays 12. An hour already in 24-hour form
            // is left alone by PM.
            if (h == 12) h = 0;
        } else if (ampm == QLatin1String("PM") || ampm == QLatin1String("P")) {
            if (h < 12) h += 12;
        } else {
            return false;
        }
    }
    p.h = h;
    p.mi = mi;
    p.s = sec;
    return true;
}

int FullYear(int y, int digits) {
    // Two-digit years split at 30: 29 becomes 2029 and 30 becomes 1930.
    if (digits <= 2) return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

}  // namespace

// The check that the parsers rely on, since they read digits without looking at their ranges.
// Years run from 100 to 9999, and 29 February passes in 2000 but not in 1900, which is divisible
// by 100 and not by 400.
bool DateParts::valid() const {
    if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1) return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > days[mo - 1] + (mo == 2 && leap ? 1 : 0)) return false;
    return h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60;
}

QDateTime DateParts::toDateTime() const {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

DateParts DateParts::From(const QDateTime& dt) {
    DateParts p;
    const QDate d = dt.date();
    const QTime t = dt.time();
    p.y = d.year(); p.mo = d.month(); p.d = d.day();
    p.h = t.hour(); p.mi = t.minute(); p.s = t.second();
    return p;
}

DateParts DateParts::From(const QDate& d) {
    DateParts p;
    p.y = d.year(); p.mo = d.month(); p.d = d.day();
    return p;
}

// Days counted from 30 December 1899, with the time as a fraction. Before that day the fraction is
// subtracted, so its size still means the time of day: 29 December 1899 at 06:00 is -1.25.
double DateParts::Serial() const {
    const qint64 days = QDate(1899, 12, 30).daysTo(QDate(y, mo, d));
    const double frac = (h * 3600 + mi * 60 + s) / 86400.0;
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

DateParts DateParts::FromSerial(double serial) {
    const double days = std::trunc(serial);
    // The time is the size of the fraction on both sides of day zero, the reverse of Serial: -1.25
    // gives day -1 and 0.25, which is 06:00.
    double frac = std::fabs(serial - days);
    const QDate d = QDate(1899, 12, 30).addDays(qint64(days));
    DateParts p = From(d);
    int secs = int(std::llround(frac * 86400.0));
    // A fraction just short of a whole day rounds to 86400 seconds, which would be hour 24, so it
    // is held at 23:59:59.
    if (secs >= 86400) secs = 86399;
    p.h = secs / 3600;
    p.mi = (secs / 60) % 60;
    p.s = secs % 60;
    return p;
}

// Writes exactly 19 characters, "yyyy-mm-dd hh:mm:ss", and no terminating zero; o must have room
// for them. The parts are expected to be in range, since each is written as two digits, the year
// as two pairs.
void WriteIso(const DateParts& p, char* o) {
    auto two = [](char* at, int v) {
        at[0] = char('0' + v / 10 % 10);
        at[1] = char('0' + v % 10);
    };
    two(o, p.y / 100);
    two(o + 2, p.y % 100);
    o[4] = '-';
    two(o + 5, p.mo);
    o[7] = '-';
    two(o + 8, p.d);
    o[10] = ' ';
    two(o + 11, p.h);
    o[13] = ':';
    two(o + 14, p.mi);
    o[16] = ':';
    two(o + 17, p.s);
}

QString IsoText(const DateParts& p) {
    char buf[19];
    WriteIso(p, buf);
    return QString::fromLatin1(buf, 19);
}

QString IsoText(const QDateTime& dt) { return IsoText(DateParts::From(dt)); }
QString IsoText(const QDate& d) { return IsoText(DateParts::From(d)); }

// Accepts a date alone, or one followed by a blank or "T" and a time with optional seconds and
// fraction, which is dropped. The layout is strict: fixed positions, padded figures, nothing left
// over. out is untouched unless the result is true.
bool ParseIso(const char* s, int n, DateParts& out) {
    // Dates are ASCII; avoid building a QString on this hot path.
    auto dig = [&](int pos, int count, int& v) {
        if (pos + count > n) return false;
        v = 0;
        for (int i = 0; i < count; ++i) {
            const char c = s[pos + i];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        return true;
    };
    DateParts p;
    // The length test has to come first, as it is what allows s[4] and s[7] to be read.
    if (n < 10 || s[4] != '-' || s[7] != '-') return false;
    if (!dig(0, 4, p.y) || !dig(5, 2, p.mo) || !dig(8, 2, p.d)) return false;
    if (n > 10) {
        if ((s[10] != ' ' && s[10] != 'T') || n < 16 || s[13] != ':') return false;
        if (!dig(11, 2, p.h) || !dig(14, 2, p.mi)) return false;
        int end = 16;
        if (n > 16) {
            if (s[16] != ':' || !dig(17, 2, p.s)) return false;
            end = 19;
            if (n > 19 && s[19] == '.') {
                end = 20;
                while (end < n && s[end] >= '0' && s[end] <= '9') ++end;
            }
        }
        // Rejects anything after the last part recognised, such as a zone letter.
        if (end != n) return false;
    }
    if (!p.valid()) return false;
    out = p;
    return true;
}

bool ParseIso(QStringView s, DateParts& out) {
    // The bound keeps the copy inside buf. Text outside ASCII cannot be a date in this form and is
    // refused before it is narrowed to char.
    if (s.size() > 40) return false;
    char buf[48];
    const int n = int(s.size());
    for (int i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0x80) return false;
        buf[i] = char(c);
    }
    return ParseIso(buf, n, out);
}

// Reads a date as a user types it, day first: "5/3/24" is 5 March 2024. The ISO form is tried
// before that, and a time alone is given the date 30 December 1899, day zero of Serial. Both
// separators must be the same character, and a three-digit year is refused.
bool ParseDateLoose(QStringView in, DateParts& out) {
    const QStringView s = in.trimmed();
    if (s.isEmpty()) return false;
    if (ParseIso(s, out)) return true;
    DateParts p;
    qsizetype pos = 0;
    int a, b, c, cDigits = 0;
    if (Number(s, pos, 2, a) && pos < s.size() &&
        (s[pos] == QLatin1Char('/') || s[pos] == QLatin1Char('-') || s[pos] == QLatin1Char('.'))) {
        const QChar sep = s[pos++];
        if (!Number(s, pos, 2, b) || pos >= s.size() || s[pos] != sep) return false;
        ++pos;
        if (!Number(s, pos, 4, c, &cDigits) || cDigits == 3) return false;
        p.d = a;
        p.mo = b;
        p.y = FullYear(c, cDigits);
        SkipBlanks(s, pos);
        if (pos < s.size() && !ParseTime(s, pos, p)) return false;
    } else {
        // a time alone
        p.y = 1899; p.mo = 12; p.d = 30;
        // Starts again from 0, because the attempt to read a day has already moved pos past the
        // hour.
        if (!ParseTime(s, 0, p)) return false;
    }
    if (!p.valid()) return false;
    out = p;
    return true;
}

// Reads the date inside a literal, month first, unlike ParseDateLoose: "5/3/2024" is 3 May here
// and 5 March there. Four leading digits mean year, month, day, and a colon after the first number
// means a time alone.
bool ParseDateLiteral(QStringView in, DateParts& out) {
    const QStringView s = in.trimmed();
    DateParts p;
    qsizetype pos = 0;
    int a, b, c, aDigits = 0, cDigits = 0;
    if (!Number(s, pos, 4, a, &aDigits)) return false;
    if (pos < s.size() && s[pos] == QLatin1Char(':')) {
        p.y = 1899; p.mo = 12; p.d = 30;
        if (!ParseTime(s, 0, p) || !p.valid()) return false;
        out = p;
        return true;
    }
    if (pos >= s.size() || (s[pos] != QLatin1Char('/') && s[pos] != QLatin1Char('-'))) return false;
    const QChar sep = s[pos++];
    if (!Number(s, pos, 2, b) || pos >= s.size() || s[pos] != sep) return false;
    ++pos;
    if (!Number(s, pos, 4, c, &cDigits)) return false;
    if (aDigits == 4) {            // yyyy-mm-dd
        p.y = a; p.mo = b; p.d = c;
    } else {                       // m/d/yyyy, or d/m/yyyy when m cannot be a month
        p.mo = a; p.d = b; p.y = FullYear(c, cDigits);
        // "25/3/2024" has no month 25, so the two are exchanged and it becomes 25 March. When both
        // are over 12 nothing is exchanged and valid() refuses the date.
        if (p.mo > 12 && p.d <= 12) std::swap(p.mo, p.d);
    }
    SkipBlanks(s, pos);
    if (pos < s.size() && !ParseTime(s, pos, p)) return false;
    if (!p.valid()) return false;
    out = p;
    return true;
}

// ---------------------------------------------------------------------------
// Conversions to text

namespace {

const char* const kMonths[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                               "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
const char* const kMonthsShort[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                    "jul", "ago", "sep", "oct", "nov", "dic"};
// Starts on Sunday to suit WeekdaySunday1, whose result less one is the index. The accented names
// are UTF-8, hence the fromUtf8 where they are used.
const char* const kDays[] = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
const char* const kDaysShort[] = {"dom", "lun", "mar", "mié", "jue", "vie", "sáb"};

QString Two(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

QString ShortDate(const DateParts& p) {
    return Two(p.d) + QLatin1Char('/') + Two(p.mo) + QLatin1Char('/') +
           QString::number(p.y).rightJustified(4, QLatin1Char('0'));
}
QString LongTime(const DateParts& p) {
    return QString::number(p.h) + QLatin1Char(':') + Two(p.mi) + QLatin1Char(':') + Two(p.s);
}
bool IsZeroDate(const DateParts& p) { return p.y == 1899 && p.mo == 12 && p.d == 30; }
bool IsMidnight(const DateParts& p) { return p.h == 0 && p.mi == 0 && p.s == 0; }

// Leaves out the part that says nothing: day zero with a time shows the time alone, and midnight
// shows the date alone. Day zero at midnight still shows as 30/12/1899.
QString GeneralDate(const DateParts& p) {
    if (IsZeroDate(p) && !IsMidnight(p)) return LongTime(p);
    if (IsMidnight(p)) return ShortDate(p);
    return ShortDate(p) + QLatin1Char(' ') + LongTime(p);
}

// Qt counts Monday as 1 and Sunday as 7, so 7 % 7 + 1 gives 1 for Sunday and Monday gives 2.
int WeekdaySunday1(const DateParts& p) { return p.toDate().dayOfWeek() % 7 + 1; }  // 1 = Sunday

// Named formats are answered directly or by calling itself with an explicit pattern. Any other
// pattern is scanned from left to right, where the length of a run of one letter picks the form:
// "d" the number, "dd" two figures, "ddd" and "dddd" the short and full names. Characters that are
// not codes are copied.
QString FormatDate(const DateParts& p, const QString& fmt) {
    const QString named = fmt.trimmed().toLower();
    if (named.isEmpty() || named == QLatin1String("general date")) return GeneralDate(p);
    if (named == QLatin1String("short date")) return ShortDate(p);
    if (named == QLatin1String("long date"))
        return FormatDate(p, QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy"));
    if (named == QLatin1String("medium date")) return FormatDate(p, QStringLiteral("dd-mmm-yy"));
    if (named == QLatin1String("long time")) return LongTime(p);
    if (named == QLatin1String("medium time")) return FormatDate(p, QStringLiteral("hh:nn AM/PM"));
    if (named == QLatin1String("short time")) return Two(p.h) + QLatin1Char(':') + Two(p.mi);

    const QString lower = fmt.toLower();
    // Decided before the scan, because the marker usually stands after the hour it affects.
    const bool twelve = lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p")) ||
                        lower.contains(QLatin1String("ampm"));
    QString out;
    bool lastWasHour = false;
    const qsizetype n = fmt.size();
    for (qsizetype i = 0; i < n;) {
        const QChar ch = fmt[i];
        const QChar lc = ch.toLower();
        auto run = [&](QChar c) {
            qsizetype j = i;
            while (j < n && fmt[j].toLower() == c) ++j;
            return int(j - i);
        };
        if (ch == QLatin1Char('"')) {
            const qsizetype close = fmt.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? n : close;
            out += fmt.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (ch == QLatin1Char('\\') && i + 1 < n) { out += fmt[i + 1]; i += 2; continue; }
        // The markers have to be tested before the single letters, or the "m" in them would be
        // taken for a month.
        if (lower.mid(i, 5) == QLatin1String("am/pm")) {
            const QString t = p.h < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += fmt[i].isUpper() ? t : t.toLower();
            i += 5;
            continue;
        }
        if (lower.mid(i, 3) == QLatin1String("a/p")) {
            const QString t = p.h < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += fmt[i].isUpper() ? t : t.toLower();
            i += 3;
            continue;
        }
        if (lower.mid(i, 4) == QLatin1String("ampm")) {
            out += p.h < 12 ? QStringLiteral("a. m.") : QStringLiteral("p. m.");
            i += 4;
            continue;
        }
        // Hours 0 and 12 both show as 12 on the twelve-hour clock, and 13 shows as 1.
        const int hour12 = p.h % 12 == 0 ? 12 : p.h % 12;
        const int hour = twelve ? hour12 : p.h;
        if (lc == QLatin1Char('c')) { out += GeneralDate(p); ++i; lastWasHour = false; continue; }
        if (lc == QLatin1Char('d')) {
            const int k = run(lc);
            if (k == 1) out += QString::number(p.d);
            else if (k == 2) out += Two(p.d);
            else if (k == 3) out += QString::fromUtf8(kDaysShort[WeekdaySunday1(p) - 1]);
            else if (k == 4) out += QString::fromUtf8(kDays[WeekdaySunday1(p) - 1]);
            else if (k == 5) out += ShortDate(p);
            else out += FormatDate(p, QStringLiteral("long date"));
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('w')) {
            const int k = run(lc);
            if (k == 1) out += QString::number(WeekdaySunday1(p));
            else out += QString::number(p.toDate().weekNumber());
            i += k;
            continue;
        }
        if (lc == QLatin1Char('m')) {
            const int k = run(lc);
            // "m" means minutes straight after an hour and month elsewhere, so "dd/mm hh:mm"
            // prints both. Separators such as ":" keep the flag set, and three or more letters
            // still give the month's name.
            if (lastWasHour && k <= 2) {
                out += k == 1 ? QString::number(p.mi) : Two(p.mi);
            } else if (k == 1) out += QString::number(p.mo);
            else if (k == 2) out += Two(p.mo);
            else if (k == 3) out += QString::fromUtf8(kMonthsShort[p.mo - 1]);
            else out += QString::fromUtf8(kMonths[p.mo - 1]);
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('q')) { out += QString::number((p.mo - 1) / 3 + 1); ++i; continue; }
        if (lc == QLatin1Char('y')) {
            const int k = run(lc);
            if (k == 1) out += QString::number(p.toDate().dayOfYear());
            else if (k == 2) out += Two(p.y % 100);
            else out += QString::number(p.y).rightJustified(4, QLatin1Char('0'));
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('h')) {
            const int k = run(lc);
            out += k == 1 ? QString::number(hour) : Two(hour);
            i += k;
            lastWasHour = true;
            continue;
        }
        if (lc == QLatin1Char('n')) {
            const int k = run(lc);
            out += k == 1 ? QString::number(p.mi) : Two(p.mi);
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('s')) {
            const int k = run(lc);
            out += k == 1 ? QString::number(p.s) : Two(p.s);
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('t') && run(lc) == 5) { out += LongTime(p); i += 5; continue; }
        if (ch != QLatin1Char(':')) {
            if (ch.isLetter()) lastWasHour = false;
        }
        out += ch;
        ++i;
    }
    return out;
}

// Digits of |v| rounded half away from zero to `decimals`, as decimal
// strings of the integer and fractional parts (15 significant digits, as
// the number is first written, so 2.675 rounds to 2.68).
void DecimalDigits(double v, int decimals, QString& intPart, QString& fracPart) {
    // The number becomes 15 decimal digits before rounding, so the rounding sees what a person
    // would read. For 9.995 with two decimals, keep is 3 and the digit there is a 5, so "999" is
    // rounded up.
    const QString e = QString::number(std::fabs(v), 'e', 14);  // d.dddddddddddddde±XX
    QString digits = e.left(1) + e.mid(2, 14);
    const int exp = e.mid(e.indexOf(QLatin1Char('e')) + 1).toInt();
    // value = 0.digits * 10^(exp + 1)
    int pointPos = exp + 1;  // digits before the decimal point
    if (pointPos < 0) {
        // Brings the digits level with the decimal point: 0.004 has exponent -3, so pointPos is -2
        // and two zeros go in front.
        digits = QString(-pointPos, QLatin1Char('0')) + digits;
        pointPos = 0;
    }
    int keep = pointPos + decimals;
    if (keep < digits.size()) {
        const bool up = keep >= 0 && digits[keep] >= QLatin1Char('5');
        digits.truncate(std::max(keep, 0));
        if (up) {
            int k = keep - 1;
            while (k >= 0) {
                if (digits[k] == QLatin1Char('9')) { digits[k] = QLatin1Char('0'); --k; }
                else { digits[k] = QChar(digits[k].unicode() + 1); break; }
            }
            // The carry ran off the front, so the number gains a digit: "999" turned to "000" and
            // now becomes "1000", read as 10.00. The same step turns 0.6 without decimals into 1.
            if (k < 0) { digits.prepend(QLatin1Char('1')); ++pointPos; ++keep; }
        }
    }
    while (digits.size() < pointPos + decimals) digits += QLatin1Char('0');
    intPart = digits.left(pointPos);
    fracPart = digits.mid(pointPos, decimals);
    while (intPart.size() > 1 && intPart[0] == QLatin1Char('0')) intPart.remove(0, 1);
    if (intPart.isEmpty()) intPart = QStringLiteral("0");
}

// Formats v with one section of a pattern, which is cut into the text before the digits, the digit
// places, and the text after them. With "#,##0.00", 1234.5 gives the parts "1234" and "50", then
// "1,234.50". withSign is false when the section itself is meant to show the sign.
QString FormatNumberSection(double v, const QString& sec, bool withSign) {
    // Split the section into prefix literal, number pattern and suffix literal.
    QString prefix, suffix, pattern;
    bool percent = false;
    int state = 0;  // 0 prefix, 1 pattern, 2 suffix
    for (qsizetype i = 0; i < sec.size(); ++i) {
        const QChar c = sec[i];
        QString lit;
        bool isLit = true;
        if (c == QLatin1Char('"')) {
            const qsizetype close = sec.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? sec.size() : close;
            lit = sec.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == QLatin1Char('\\') && i + 1 < sec.size()) {
            lit = sec[++i];
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') ||
                   ((c == QLatin1Char('.') || c == QLatin1Char(',')) && state <= 1)) {
            isLit = false;
        } else {
            // The sign is printed as text and also multiplies the value by 100, once however many
            // there are.
            if (c == QLatin1Char('%')) percent = true;
            lit = c;
        }
        if (isLit) {
            if (state == 0) prefix += lit;
            else { state = 2; suffix += lit; }
        } else {
            // Once the trailing text has begun, later places are copied as they stand and take no
            // digits.
            if (state == 2) { suffix += c; continue; }
            state = 1;
            pattern += c;
        }
    }
    if (percent) v *= 100.0;
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    const QString intPat = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPat = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int minInt = int(intPat.count(QLatin1Char('0')));
    const bool group = intPat.contains(QLatin1Char(','));
    const int zerosAfter = int(fracPat.count(QLatin1Char('0')));
    const int decimals = zerosAfter + int(fracPat.count(QLatin1Char('#')));

    QString ip, fp;
    DecimalDigits(v, decimals, ip, fp);
    // Without a "0" before the point the lone zero is dropped, so "#.00" shows 0.5 as ".50".
    if (ip == QLatin1String("0") && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend(QLatin1Char('0'));
    if (group && ip.size() > 3) {
        QString g;
        int cnt = 0;
        for (qsizetype i = ip.size() - 1; i >= 0; --i) {
            g.prepend(ip[i]);
            if (++cnt % 3 == 0 && i > 0) g.prepend(QLatin1Char(','));
        }
        ip = g;
    }
    while (fp.size() > zerosAfter && fp.endsWith(QLatin1Char('0'))) fp.chop(1);
    QString num = ip;
    // "#" decimals have lost their trailing zeros above, but the point itself stays: 5 with "0.##"
    // gives "5.".
    if (dot >= 0) num += QLatin1Char('.') + fp;
    bool nonZero = false;
    for (QChar c : ip + fp) nonZero = nonZero || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
    // The minus depends on the digits shown, not on v alone: -0.001 with "0.00" prints "0.00". It
    // goes in front of the prefix text.
    const bool negative = v < 0 && nonZero;
    return (withSign && negative ? QStringLiteral("-") : QString()) + prefix + num + suffix;
}

// Handles the named formats, then splits a pattern at each ";" outside quotes into sections for
// positive, negative and zero. A section that is absent or empty falls back to the first, which is
// there in all cases because the last piece is added after the loop.
QString FormatNumber(double v, const QString& fmt) {
    const QString named = fmt.trimmed().toLower();
    if (named.isEmpty() || named == QLatin1String("general number")) return NumberText(v);
    if (named == QLatin1String("fixed")) return FormatNumberSection(v, QStringLiteral("0.00"), true);
    if (named == QLatin1String("standard")) return FormatNumberSection(v, QStringLiteral("#,##0.00"), true);
    if (named == QLatin1String("percent")) return FormatNumberSection(v, QStringLiteral("0.00%"), true);
    if (named == QLatin1String("currency")) return FormatNumberSection(v, QStringLiteral("#,##0.00 €"), true);
    if (named == QLatin1String("scientific")) return QString::number(v, 'E', 2);
    if (named == QLatin1String("yes/no")) return v != 0 ? QStringLiteral("Sí") : QStringLiteral("No");
    if (named == QLatin1String("true/false")) return v != 0 ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    if (named == QLatin1String("on/off")) return v != 0 ? QStringLiteral("Activado") : QStringLiteral("Desactivado");

    // Sections: positive;negative;zero
    QStringList sections;
    QString cur;
    bool quoted = false;
    for (QChar c : fmt) {
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (c == QLatin1Char(';') && !quoted) { sections << cur; cur.clear(); continue; }
        cur += c;
    }
    sections << cur;
    if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty()) return FormatNumberSection(0, sections[2], false);
    // The negative section gets the magnitude and no automatic minus, so that -3 with
    // "0.00;(0.00)" prints "(3.00)".
    if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty()) return FormatNumberSection(-v, sections[1], false);
    return FormatNumberSection(v, sections[0], true);
}

// Decides which formatter a pattern is meant for. A "0" or "#" outside quotes settles it as a
// number pattern at once, even after date letters; otherwise one unquoted date letter is enough.
bool LooksLikeDatePattern(const QString& fmt) {
    const QString named = fmt.trimmed().toLower();
    if (named.endsWith(QLatin1String(" date")) || named.endsWith(QLatin1String(" time"))) return true;
    bool dateLetters = false;
    bool quoted = false;
    for (QChar c : fmt) {
        if (c == QLatin1Char('"')) { quoted = !quoted; continue; }
        if (quoted) continue;
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) return false;
        const QChar l = c.toLower();
        if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') || l == QLatin1Char('h') ||
            l == QLatin1Char('n') || l == QLatin1Char('s') || l == QLatin1Char('q') || l == QLatin1Char('w'))
            dateLetters = true;
    }
    return dateLetters;
}

}  // namespace

// The text of a value when no format is given; null and invalid values give an empty string. A
// QTime is put on day zero and printed as a time.
QString ValueText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short: return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return NumberText(v.toDouble());
    case QMetaType::QDate: return ShortDate(DateParts::From(v.toDate()));
    case QMetaType::QDateTime: return GeneralDate(DateParts::From(v.toDateTime()));
    case QMetaType::QTime: {
        DateParts p;
        p.y = 1899; p.mo = 12; p.d = 30;
        const QTime t = v.toTime();
        p.h = t.hour(); p.mi = t.minute(); p.s = t.second();
        return LongTime(p);
    }
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    default: return v.toString();
    }
}

// Applies a pattern to a value of any type. Dates go straight to FormatDate, the rest is turned
// into a number where possible, and the pattern then decides whether that number is shown as a
// date serial or as an amount. Null gives an empty string.
QString Format(const QVariant& value, const QString& fmt) {
    if (!value.isValid() || value.isNull()) return QString();
    DateParts p;
    double num = 0;
    switch (value.typeId()) {
    case QMetaType::QDateTime: return FormatDate(DateParts::From(value.toDateTime()), fmt);
    case QMetaType::QDate: return FormatDate(DateParts::From(value.toDate()), fmt);
    // True counts as -1, as in Access, so a pattern's negative section applies to it.
    case QMetaType::Bool: num = value.toBool() ? -1 : 0; break;
    case QMetaType::QString: {
        const QString s = value.toString();
        if (ParseIso(s, p)) return FormatDate(p, fmt);
        // Text that is neither an ISO date nor a number can still be changed to upper or lower
        // case by ">" or "<", or read as a typed date if the pattern is one for dates. Failing
        // that it is returned unchanged.
        if (!ParseNumber(s, num)) {
            const QString f = fmt.trimmed();
            if (f.contains(QLatin1Char('>'))) return s.toUpper();
            if (f.contains(QLatin1Char('<'))) return s.toLower();
            if (LooksLikeDatePattern(fmt) && ParseDateLoose(s, p)) return FormatDate(p, fmt);
            return s;
        }
        break;
    }
    default: num = value.toDouble(); break;
    }
    // Here 45000 with "dd/mm/yyyy" is taken as a day count and prints 15/03/2023.
    if (LooksLikeDatePattern(fmt)) return FormatDate(DateParts::FromSerial(num), fmt);
    return FormatNumber(num, fmt);
}

}  // namespace db::text
