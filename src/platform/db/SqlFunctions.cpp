/*
 * Implements a set of Access-style SQL functions on top of SQLite: text, conversion, date and
 * "first/last row" functions, plus a replacement for LIKE. Register installs them on a connection,
 * and everything else is internal to this unit. A call reads its arguments through Text, Number,
 * Date, Variant or Int, does its work on Qt types or DateParts, and answers through one of the
 * Result helpers. Dates are accepted as serial numbers or as text and handed back as ISO text.
 * State outlives a single call in two places, the compiled LIKE pattern and the value held by the
 * first/last aggregates, and SQLite owns the storage slot in both.
 */
#include "platform/db/SqlFunctions.h"

#include "platform/db/AccessText.h"
#include "platform/db/Collation.h"
#include "platform/db/SqlTranslator.h"

#include <sqlite3.h>

#include <QDateTime>
#include <cmath>
#include <limits>

namespace db::functions {

namespace {

using text::DateParts;

// ---- argument and result helpers -------------------------------------------

bool IsNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// SQL NULL becomes a null QString, which ResultText turns back into NULL, so the difference
// between NULL and '' can survive a round trip. Numbers are spelled out, which lets the text
// functions accept them: Left(1234, 2) works on "1234".
QString Text(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return QString();
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return text::NumberText(sqlite3_value_double(v));
    default: {
        // sqlite3_value_text has to run before sqlite3_value_bytes, because it may convert the
        // value and the byte count must describe the converted UTF-8.
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QString::fromUtf8(p, sqlite3_value_bytes(v));
    }
    }
}

// Returns false for NULL, for blobs and for text that ParseNumber rejects; callers must not read
// out in that case. Most of them answer NULL when it fails.
bool Number(sqlite3_value* v, double& out) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: out = double(sqlite3_value_int64(v)); return true;
    case SQLITE_FLOAT: out = sqlite3_value_double(v); return true;
    case SQLITE_TEXT: return text::ParseNumber(Text(v), out);
    default: return false;
    }
}

// A number is taken as a date serial. Text is tried as ISO first, the form ResultDate writes, and
// only then handed to the looser parser. NULL and blobs give false.
bool Date(sqlite3_value* v, DateParts& out) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: out = DateParts::FromSerial(sqlite3_value_double(v)); return out.valid();
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        if (text::ParseIso(p, n, out)) return true;
        return text::ParseDateLoose(QString::fromUtf8(p, n), out);
    }
    default: return false;
    }
}

// Keeps the storage class, so text::Format can tell an integer, a real and a string apart.
QVariant Variant(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    default: return QVariant(Text(v));
    }
}

// A null QString means SQL NULL, while an empty but non-null one means ''. Functions that want an
// empty result must therefore not pass QString().
void ResultText(sqlite3_context* ctx, const QString& s) {
    if (s.isNull()) { sqlite3_result_null(ctx); return; }
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy; the buffer in u dies when this function
    // returns.
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void ResultNumber(sqlite3_context* ctx, double v) {
    if (v == std::floor(v) && std::fabs(v) < 9.0e15) sqlite3_result_int64(ctx, sqlite3_int64(v));
    else sqlite3_result_double(ctx, v);
}

void ResultDate(sqlite3_context* ctx, const DateParts& p) {
    if (!p.valid()) { sqlite3_result_null(ctx); return; }
    ResultText(ctx, text::IsoText(p));
}

// True is -1, as in Access, not SQLite's 1. Like is the exception and answers 1 or 0.
void ResultBool(sqlite3_context* ctx, bool b) { sqlite3_result_int(ctx, b ? -1 : 0); }

// Cuts toward zero, so 2.7 gives 2. The fallback covers NULL and unreadable values; Space, String
// and Chr pass -1 so that such input lands in their check for negative counts and yields NULL.
int Int(sqlite3_value* v, int fallback = 0) {
    double d;
    return Number(v, d) ? int(d) : fallback;
}

// ---- collation and LIKE --------------------------------------------------------

void AuxDelete(void* p) { delete static_cast<text::LikePattern*>(p); }

// The pattern is argument 0 and the tested value argument 1, the order in which SQLite calls
// like() for "value LIKE pattern". The compiled pattern is stored as auxiliary data of argument 0,
// so a constant pattern is compiled once for many rows.
void Like(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) { sqlite3_result_null(ctx); return; }
    auto* pattern = static_cast<text::LikePattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {
        const QString p = Text(argv[0]);
        pattern = new text::LikePattern(p);
        sqlite3_set_auxdata(ctx, 0, pattern, AuxDelete);
        // SQLite may run AuxDelete already inside sqlite3_set_auxdata, which would leave the local
        // pointer dangling. Only the pointer read back here may be used.
        pattern = static_cast<text::LikePattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) {  // not kept (pattern not constant): match with a temporary
            const text::LikePattern once(p);
            const QString value = Text(argv[1]);
            sqlite3_result_int(ctx, once.Matches(value) ? 1 : 0);
            return;
        }
    }
    // Stored text is matched directly on its UTF-8 bytes, which spares a QString for each row;
    // other types are spelled out first.
    if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        const auto* s = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        sqlite3_result_int(ctx, pattern->Matches(s, sqlite3_value_bytes(argv[1])) ? 1 : 0);
    } else {
        sqlite3_result_int(ctx, pattern->Matches(Text(argv[1])) ? 1 : 0);
    }
    (void)argc;
}

// ---- text functions --------------------------------------------------------------

void Cat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // NULL arguments are skipped instead of making the whole result NULL: 'a', NULL, 'b' gives
    // 'ab'. The result is NULL only when no argument has a value, which any records separately
    // from out because joined empty strings are still a value.
    QString out;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        if (IsNull(argv[i])) continue;
        any = true;
        out += Text(argv[i]);
    }
    if (!any) { sqlite3_result_null(ctx); return; }
    ResultText(ctx, out);
}

// Numbers pass through with value and type unchanged; text::Val parses the rest.
void Val(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: sqlite3_result_value(ctx, argv[0]); return;
    default: ResultNumber(ctx, text::Val(Text(argv[0])));
    }
}

// Positions count from 1 as in Access, while QString counts from 0: Mid('abcdef', 3, 2) becomes
// mid(2, 2) and gives 'cd'. A NULL or unreadable start counts as 1.
void Mid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (IsNull(argv[0])) { sqlite3_result_null(ctx); return; }
    const QString s = Text(argv[0]);
    const int start = Int(argv[1], 1);
    if (start < 1) { sqlite3_result_null(ctx); return; }
    const int len = argc > 2 && !IsNull(argv[2]) ? Int(argv[2], -1) : -1;
    // To QString::mid a length of -1 means "up to the end", which is right only when the length
    // was omitted. A length that was given but is NULL, unreadable or negative has to stop here,
    // or it would return the rest of the string.
    if (argc > 2 && len < 0) { sqlite3_result_null(ctx); return; }
    // A start past the end gives '' explicitly, since QString::mid can return a null string there
    // and ResultText would make that NULL.
    ResultText(ctx, start > s.size() ? QString(QLatin1String("")) : s.mid(start - 1, len));
}

void Left(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) { sqlite3_result_null(ctx); return; }
    // A NULL or unreadable count becomes 0 through Int and asks for no characters; a negative
    // count gives NULL. Right follows the same rule.
    const int n = Int(argv[1]);
    if (n < 0) { sqlite3_result_null(ctx); return; }
    ResultText(ctx, Text(argv[0]).left(n));
}

void Right(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) { sqlite3_result_null(ctx); return; }
    const int n = Int(argv[1]);
    if (n < 0) { sqlite3_result_null(ctx); return; }
    ResultText(ctx, Text(argv[0]).right(n));
}

void Len(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) { sqlite3_result_null(ctx); return; }
    // Counts UTF-16 units, so a character outside the basic plane counts as two. A number is
    // measured by its spelling: -12 has length 3.
    sqlite3_result_int64(ctx, Text(argv[0]).size());
}

// Only the plain space is removed; tabs and line breaks stay. The two indexes close in on each
// other and never cross, so a string of blanks ends with a equal to b and gives an empty slice.
template <int Mode>  // 0 both, 1 left, 2 right
void Trim(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) { sqlite3_result_null(ctx); return; }
    const QString s = Text(argv[0]);
    qsizetype a = 0, b = s.size();
    if (Mode != 2) while (a < b && s[a] == QLatin1Char(' ')) ++a;
    if (Mode != 1) while (b > a && s[b - 1] == QLatin1Char(' ')) --b;
    ResultText(ctx, s.mid(a, b - a));
}

void UCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) { sqlite3_result_null(ctx); return; }
    ResultText(ctx, Text(argv[0]).toUpper());
}

void LCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) { sqlite3_result_null(ctx); return; }
    ResultText(ctx, Text(argv[0]).toLower());
}

void InStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // InStr([start,] s1, s2[, compare]); compare 0 = binary, otherwise text.
    int start = 1, i = 0, compare = 1;
    // With three arguments the call may mean (start, s1, s2) or (s1, s2, compare). The type of the
    // first one decides: text or NULL is read as s1, anything else as start. With four arguments
    // there is no doubt. From here on, i is the index of s1.
    const bool startGiven = argc == 4 || (argc == 3 && sqlite3_value_type(argv[0]) != SQLITE_TEXT &&
                                          sqlite3_value_type(argv[0]) != SQLITE_NULL);
    if (startGiven) {
        if (IsNull(argv[0])) { sqlite3_result_null(ctx); return; }
        start = Int(argv[0], 1);
        i = 1;
    }
    if (argc - i >= 3) compare = Int(argv[i + 2], 1);
    if (start < 1 || IsNull(argv[i]) || IsNull(argv[i + 1])) { sqlite3_result_null(ctx); return; }
    const QString s1 = Text(argv[i]), s2 = Text(argv[i + 1]);
    // This test comes before the one for an empty s2, so searching an empty s1 gives 0 even when
    // s2 is empty too. With a start inside s1, an empty s2 is found at start itself.
    if (start > s1.size()) { sqlite3_result_int(ctx, 0); return; }
    if (s2.isEmpty()) { sqlite3_result_int(ctx, start); return; }
    // The search starts at the 0-based position and the result goes back to 1-based: InStr(3,
    // 'banana', 'a') searches from index 2, hits index 3 and returns 4. A miss is -1 and so
    // becomes 0.
    const qsizetype at = s1.indexOf(s2, start - 1, compare == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at + 1);
}

void Format(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (IsNull(argv[0])) { sqlite3_result_null(ctx); return; }
    // A NULL format and an omitted one both arrive as a null QString, so they behave alike.
    const QString fmt = argc > 1 ? Text(argv[1]) : QString();
    ResultText(ctx, text::Format(Variant(argv[0]), fmt));
}

void Str(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) { sqlite3_result_null(ctx); return; }
    double d;
    if (!Number(argv[0], d)) { sqlite3_result_null(ctx); return; }
    const QString s = text::NumberText(d);
    // Numbers that are not negative get a leading blank in the place of the sign: 5 gives ' 5' and
    // -5 gives '-5'. CStr leaves the blank out.
    ResultText(ctx, d >= 0 ? QLatin1Char(' ') + s : s);
}

void CStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) { sqlite3_result_null(ctx); return; }
    ResultText(ctx, Text(argv[0]));
}

void Space(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int n = Int(argv[0], -1);
    if (n < 0) { sqlite3_result_null(ctx); return; }
    ResultText(ctx, QString(n, QLatin1Char(' ')));
}

void String(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int n = Int(argv[0], -1);
    if (n < 0 || IsNull(argv[1])) { sqlite3_result_null(ctx); return; }
    QChar c;
    // Text supplies its first character; a number is taken as a character code, so String(3, 65)
    // gives 'AAA'.
    if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        const QString s = Text(argv[1]);
        if (s.isEmpty()) { sqlite3_result_null(ctx); return; }
        c = s[0];
    } else {
        c = QChar(char16_t(Int(argv[1])));
    }
    ResultText(ctx, QString(n, c));
}

void StrComp(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) { sqlite3_result_null(ctx); return; }
    const QString a = Text(argv[0]), b = Text(argv[1]);
    const int compare = argc > 2 ? Int(argv[2], 1) : 1;
    // Mode 0 compares by character code, any other mode uses text::Compare. Both may return any
    // magnitude, so only the sign is passed on.
    const int r = compare == 0 ? QString::compare(a, b, Qt::CaseSensitive) : text::Compare(a, b);
    sqlite3_result_int(ctx, r < 0 ? -1 : r > 0 ? 1 : 0);
}

void Asc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Text turns NULL into an empty string, so this one test covers both NULL and ''.
    const QString s = Text(argv[0]);
    if (s.isEmpty()) { sqlite3_result_null(ctx); return; }
    sqlite3_result_int(ctx, s[0].unicode());
}

void Chr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int n = Int(argv[0], -1);
    if (n < 0 || n > 0xFFFF) { sqlite3_result_null(ctx); return; }
    // Codes 128..255 are Windows-1252 in the program's files.
    if (n >= 0x80 && n <= 0x9F) {
        // Only 0x80 to 0x9F need a table: from 0xA0 to 0xFF Windows-1252 and Unicode agree, and
        // those codes take the direct path below. Code 128 reads entry 0, U+20AC. The five
        // positions without a Windows-1252 character map to themselves, which keeps the index a
        // plain subtraction.
        static const char16_t cp1252[32] = {0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F,
                                            0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
        ResultText(ctx, QString(QChar(cp1252[n - 0x80])));
        return;
    }
    ResultText(ctx, QString(QChar(char16_t(n))));
}

void StrReverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) { sqlite3_result_null(ctx); return; }
    QString s = Text(argv[0]);
    std::reverse(s.begin(), s.end());
    ResultText(ctx, s);
}

// ---- conversions -----------------------------------------------------------------

template <int Bits>  // 8 byte, 16 integer, 32 long
void CInteger(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d;
    if (IsNull(argv[0]) || !Number(argv[0], d)) { sqlite3_result_null(ctx); return; }
    // The range is checked after rounding, so for a 16-bit target 32767.4 is accepted as 32767
    // while 32768 overflows.
    const double r = text::RoundHalfEven(d);
    const double lo = Bits == 8 ? 0 : Bits == 16 ? -32768.0 : -2147483648.0;
    const double hi = Bits == 8 ? 255 : Bits == 16 ? 32767.0 : 2147483647.0;
    // Overflow raises an SQL error and ends the statement, whereas NULL or unreadable input only
    // gives NULL.
    if (r < lo || r > hi) { sqlite3_result_error(ctx, "Desbordamiento", -1); return; }
    sqlite3_result_int64(ctx, sqlite3_int64(r));
}

void CDbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d;
    if (IsNull(argv[0]) || !Number(argv[0], d)) { sqlite3_result_null(ctx); return; }
    sqlite3_result_double(ctx, d);
}

void CCur(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d;
    if (IsNull(argv[0]) || !Number(argv[0], d)) { sqlite3_result_null(ctx); return; }
    // Currency carries four decimals. The result is still a REAL, so later sums use binary
    // floating point.
    sqlite3_result_double(ctx, text::RoundHalfEven(d, 4));
}

void CBool(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d;
    if (IsNull(argv[0])) { sqlite3_result_null(ctx); return; }
    // Numeric text is settled here, so '0' is false and '-1' is true. Only what is not a number
    // reaches the English and Spanish words below, and other text gives NULL.
    if (Number(argv[0], d)) { ResultBool(ctx, d != 0); return; }
    const QString s = Text(argv[0]).trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("verdadero")) ResultBool(ctx, true);
    else if (s == QLatin1String("false") || s == QLatin1String("falso")) ResultBool(ctx, false);
    else sqlite3_result_null(ctx);
}

void CVar(sqlite3_context* ctx, int, sqlite3_value** argv) { sqlite3_result_value(ctx, argv[0]); }

void IntFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d;
    if (IsNull(argv[0]) || !Number(argv[0], d)) { sqlite3_result_null(ctx); return; }
    // Rounds down, so -2.5 gives -3; Fix cuts toward zero and gives -2.
    ResultNumber(ctx, std::floor(d));
}

void Fix(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d;
    if (IsNull(argv[0]) || !Number(argv[0], d)) { sqlite3_result_null(ctx); return; }
    ResultNumber(ctx, std::trunc(d));
}

void Round(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    double d;
    if (IsNull(argv[0]) || !Number(argv[0], d)) { sqlite3_result_null(ctx); return; }
    const int dec = argc > 1 ? Int(argv[1]) : 0;
    const double r = text::RoundHalfEven(d, dec);
    // Without decimals a whole result goes out as INTEGER. When decimals were asked for it stays
    // REAL even if it happens to be whole.
    if (dec == 0) ResultNumber(ctx, r);
    else sqlite3_result_double(ctx, r);
}

void Sgn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d;
    if (IsNull(argv[0]) || !Number(argv[0], d)) { sqlite3_result_null(ctx); return; }
    sqlite3_result_int(ctx, d > 0 ? 1 : d < 0 ? -1 : 0);
}

void IsNullFn(sqlite3_context* ctx, int, sqlite3_value** argv) { ResultBool(ctx, IsNull(argv[0])); }

void IsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d;
    ResultBool(ctx, !IsNull(argv[0]) && Number(argv[0], d));
}

void IsDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateParts p;
    // Only text can qualify. Date would also accept a number as a serial, so without the type test
    // numeric values would pass as dates.
    ResultBool(ctx, sqlite3_value_type(argv[0]) == SQLITE_TEXT && Date(argv[0], p));
}

// ---- dates -------------------------------------------------------------------

template <int Part>  // 0 y, 1 m, 2 d, 3 h, 4 n, 5 s
void DatePartFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateParts p;
    if (IsNull(argv[0]) || !Date(argv[0], p)) { sqlite3_result_null(ctx); return; }
    // The order is fixed by the Part numbers in the template, which the acc_year to acc_second
    // entries in Register rely on.
    const int v[] = {p.y, p.mo, p.d, p.h, p.mi, p.s};
    sqlite3_result_int(ctx, v[Part]);
}

// Qt numbers Monday 1 to Sunday 7; the first step turns this into Sunday 1 to Saturday 7. The
// second shifts to firstDay, with 7 added so that the remainder cannot be negative: a Sunday with
// firstDay 2 gives (1 - 2 + 7) % 7 + 1 = 7.
int Weekday(const DateParts& p, int firstDay) {  // 1 = firstDay (1 Sunday .. 7 Saturday)
    const int sunday1 = p.toDate().dayOfWeek() % 7 + 1;
    return (sunday1 - firstDay + 7) % 7 + 1;
}

void WeekdayFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    DateParts p;
    if (IsNull(argv[0]) || !Date(argv[0], p)) { sqlite3_result_null(ctx); return; }
    int first = argc > 1 ? Int(argv[1], 1) : 1;
    // Any first day outside 1 to 7, including 0, falls back to Sunday.
    if (first < 1 || first > 7) first = 1;
    sqlite3_result_int(ctx, Weekday(p, first));
}

void Today(sqlite3_context* ctx, int, sqlite3_value**) { ResultDate(ctx, DateParts::From(QDate::currentDate())); }

void Now(sqlite3_context* ctx, int, sqlite3_value**) { ResultDate(ctx, DateParts::From(QDateTime::currentDateTime())); }

void TimeFn(sqlite3_context* ctx, int, sqlite3_value**) {
    DateParts p = DateParts::From(QDateTime::currentDateTime());
    // A time without a date sits on 1899-12-30, day zero of Access serials. TimeValue does the
    // same, so results of the two can be compared.
    p.y = 1899; p.mo = 12; p.d = 30;
    ResultDate(ctx, p);
}

void CDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateParts p;
    if (IsNull(argv[0]) || !Date(argv[0], p)) { sqlite3_result_null(ctx); return; }
    // Whatever form came in, serial or loosely written text, leaves as the same ISO text.
    ResultDate(ctx, p);
}

void DateValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateParts p;
    if (IsNull(argv[0]) || !Date(argv[0], p)) { sqlite3_result_null(ctx); return; }
    p.h = p.mi = p.s = 0;
    ResultDate(ctx, p);
}

void TimeValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateParts p;
    if (IsNull(argv[0]) || !Date(argv[0], p)) { sqlite3_result_null(ctx); return; }
    p.y = 1899; p.mo = 12; p.d = 30;
    ResultDate(ctx, p);
}

void DateSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double y, m, d;
    // Number rejects NULL, so no separate test is needed.
    if (!Number(argv[0], y) || !Number(argv[1], m) || !Number(argv[2], d)) { sqlite3_result_null(ctx); return; }
    int year = int(y);
    // Short years are split at 30: 0 to 29 become 2000 to 2029, and 30 to 99 become 1930 to 1999.
    if (year >= 0 && year < 30) year += 2000;
    else if (year >= 30 && year < 100) year += 1900;
    // Counting from 1 January lets parts outside their usual range roll over: (2024, 13, 1) gives
    // 2025-01-01, and (2024, 3, 0) goes to 1 March, then back one day to 2024-02-29. Building the
    // QDate straight from the parts would make it invalid.
    const QDate date = QDate(year, 1, 1).addMonths(int(m) - 1).addDays(qint64(d) - 1);
    if (!date.isValid()) { sqlite3_result_null(ctx); return; }
    ResultDate(ctx, DateParts::From(date));
}

void TimeSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double h, m, s;
    if (!Number(argv[0], h) || !Number(argv[1], m) || !Number(argv[2], s)) { sqlite3_result_null(ctx); return; }
    // The parts are summed in seconds and turned into a fraction of a day, so they may exceed
    // their usual range: (1, 90, 0) is 9000 seconds, or 2:30.
    ResultDate(ctx, DateParts::FromSerial((h * 3600 + m * 60 + s) / 86400.0));
}

// Makes interval codes independent of case and outer blanks. NULL becomes an empty string, which
// matches no code and ends in the callers' invalid interval error.
QString Interval(sqlite3_value* v) { return Text(v).trimmed().toLower(); }

void DateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateParts p;
    double n;
    if (IsNull(argv[2]) || !Date(argv[2], p) || !Number(argv[1], n)) { sqlite3_result_null(ctx); return; }
    const QString iv = Interval(argv[0]);
    // Fractions of an interval are dropped: 1.9 adds 1 and -1.9 subtracts 1.
    const qint64 k = qint64(std::trunc(n));
    const bool clock = iv == QLatin1String("h") || iv == QLatin1String("n") || iv == QLatin1String("s");
    if (clock) {
        const qint64 seconds = k * (iv == QLatin1String("h") ? 3600 : iv == QLatin1String("n") ? 60 : 1);
        // Wall-clock arithmetic on the day and the seconds of the day.
        const qint64 total = (p.h * 3600 + p.mi * 60 + p.s) + seconds;
        // C++ division cuts toward zero, so a negative total needs the correction below. Taking
        // one hour from 00:30 gives -1800, first split into day 0 and rest -1800, then into day -1
        // and rest 84600, which is 23:30 of the day before.
        qint64 days = total / 86400, rest = total % 86400;
        if (rest < 0) { rest += 86400; --days; }
        DateParts r = DateParts::From(p.toDate().addDays(days));
        r.h = int(rest / 3600); r.mi = int(rest / 60 % 60); r.s = int(rest % 60);
        ResultDate(ctx, r);
        return;
    }
    // Calendar units move only the date. When the target month is shorter, Qt uses its last day,
    // so 31 January plus one month is the end of February. The codes d, y and w all add single
    // days.
    QDate d = p.toDate();
    if (iv == QLatin1String("yyyy")) d = d.addYears(int(k));
    else if (iv == QLatin1String("q")) d = d.addMonths(int(k * 3));
    else if (iv == QLatin1String("m")) d = d.addMonths(int(k));
    else if (iv == QLatin1String("d") || iv == QLatin1String("y") || iv == QLatin1String("w")) d = d.addDays(k);
    else if (iv == QLatin1String("ww")) d = d.addDays(k * 7);
    else { sqlite3_result_error(ctx, "Intervalo no válido", -1); return; }
    DateParts r = DateParts::From(d);
    // The QDate carried no time, so the original time of day is put back.
    r.h = p.h; r.mi = p.mi; r.s = p.s;
    ResultDate(ctx, r);
}

// Apart from w, units are counted by the boundaries crossed, not by elapsed time: 2023-12-31 to
// 2024-01-01 is one year, and 10:59 to 11:00 is one hour. The result is negative when b is earlier
// than a. An unknown code clears ok.
qint64 DiffIn(const QString& iv, const DateParts& a, const DateParts& b, bool& ok) {
    ok = true;
    const QDate da = a.toDate(), db = b.toDate();
    if (iv == QLatin1String("yyyy")) return b.y - a.y;
    // November 2023 to February 2024 gives 1 * 4 + (0 - 3) = 1 quarter.
    if (iv == QLatin1String("q")) return (b.y - a.y) * 4 + ((b.mo - 1) / 3 - (a.mo - 1) / 3);
    if (iv == QLatin1String("m")) return (b.y - a.y) * 12 + (b.mo - a.mo);
    if (iv == QLatin1String("d") || iv == QLatin1String("y")) return da.daysTo(db);
    // Counts full spans of seven days, so ten days give 1, whichever weekdays they cover.
    if (iv == QLatin1String("w")) return da.daysTo(db) / 7;
    if (iv == QLatin1String("ww")) {
        // Sundays crossed
        auto weekStart = [](const QDate& d) { return d.addDays(-(d.dayOfWeek() % 7)); };
        // Both dates are moved back to their Sunday, so the gap is a multiple of seven. Saturday
        // 2024-01-06 and Sunday 2024-01-07 go to 2023-12-31 and 2024-01-07, which makes 1.
        return weekStart(da).daysTo(weekStart(db)) / 7;
    }
    const qint64 days = da.daysTo(db);
    if (iv == QLatin1String("h")) return days * 24 + (b.h - a.h);
    if (iv == QLatin1String("n")) return (days * 24 + (b.h - a.h)) * 60 + (b.mi - a.mi);
    if (iv == QLatin1String("s")) return ((days * 24 + (b.h - a.h)) * 60 + (b.mi - a.mi)) * 60 + (b.s - a.s);
    ok = false;
    return 0;
}

void DateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateParts a, b;
    // Missing or unreadable dates give NULL before the interval is looked at, so a bad code raises
    // its error only when both dates can be read.
    if (IsNull(argv[1]) || IsNull(argv[2]) || !Date(argv[1], a) || !Date(argv[2], b)) { sqlite3_result_null(ctx); return; }
    bool ok;
    const qint64 r = DiffIn(Interval(argv[0]), a, b, ok);
    if (!ok) { sqlite3_result_error(ctx, "Intervalo no válido", -1); return; }
    sqlite3_result_int64(ctx, r);
}

void DatePartGeneric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateParts p;
    if (IsNull(argv[1]) || !Date(argv[1], p)) { sqlite3_result_null(ctx); return; }
    const QString iv = Interval(argv[0]);
    int r;
    if (iv == QLatin1String("yyyy")) r = p.y;
    else if (iv == QLatin1String("q")) r = (p.mo - 1) / 3 + 1;
    else if (iv == QLatin1String("m")) r = p.mo;
    else if (iv == QLatin1String("y")) r = p.toDate().dayOfYear();
    else if (iv == QLatin1String("d")) r = p.d;
    else if (iv == QLatin1String("w")) r = Weekday(p, 1);
    else if (iv == QLatin1String("ww")) r = p.toDate().addDays(-(p.toDate().dayOfWeek() % 7)).dayOfYear() / 7 + 1;
    else if (iv == QLatin1String("h")) r = p.h;
    else if (iv == QLatin1String("n")) r = p.mi;
    else if (iv == QLatin1String("s")) r = p.s;
    else { sqlite3_result_error(ctx, "Intervalo no válido", -1); return; }
    sqlite3_result_int(ctx, r);
}

void MonthName(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const int m = Int(argv[0]);
    if (m < 1 || m > 12) { sqlite3_result_null(ctx); return; }
    // The year and day are arbitrary; the date exists only so that text::Format can supply the
    // month name, as it does for acc_format.
    DateParts p;
    p.y = 2000; p.mo = m; p.d = 1;
    const bool abbrev = argc > 1 && Int(argv[1]) != 0;
    ResultText(ctx, text::Format(QVariant(text::IsoText(p)), abbrev ? QStringLiteral("mmm") : QStringLiteral("mmmm")));
}

void WeekdayName(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const int n = Int(argv[0]);
    if (n < 1 || n > 7) { sqlite3_result_null(ctx); return; }
    const bool abbrev = argc > 1 && Int(argv[1]) != 0;
    int first = argc > 2 ? Int(argv[2], 1) : 1;
    if (first < 1 || first > 7) first = 1;
    // 2000-01-02 was a Sunday.
    const QDate d = QDate(2000, 1, 2).addDays((n - 1 + first - 1) % 7);
    ResultText(ctx, text::Format(QVariant(text::IsoText(d)), abbrev ? QStringLiteral("ddd") : QStringLiteral("dddd")));
}

// ---- aggregates ----------------------------------------------------------------

template <bool Last>
void EdgeStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // SQLite hands out one zeroed slot per group, so a null pointer in it means that no row has
    // been stored yet. The call itself returns null when memory runs out.
    auto** slot = static_cast<sqlite3_value**>(sqlite3_aggregate_context(ctx, sizeof(sqlite3_value*)));
    if (!slot) return;
    // The first-row variant keeps what it has, while the last-row variant frees it and stores the
    // new value. A copy is required because argv is valid only during this call. A NULL in the row
    // is stored like any value, so it can be the answer. Which row counts as first depends on the
    // order in which SQLite delivers them.
    if (*slot && !Last) return;
    if (*slot) sqlite3_value_free(*slot);
    *slot = sqlite3_value_dup(argv[0]);
}

void EdgeFinal(sqlite3_context* ctx) {
    // Size 0 asks for the existing slot without creating one, so a group without rows ends here
    // with NULL.
    auto** slot = static_cast<sqlite3_value**>(sqlite3_aggregate_context(ctx, 0));
    if (!slot || !*slot) { sqlite3_result_null(ctx); return; }
    // SQLite copies the value into the result, so the stored duplicate can be freed right after.
    sqlite3_result_value(ctx, *slot);
    sqlite3_value_free(*slot);
    *slot = nullptr;
}

struct Fn {
    const char* name;
    int args;  // -1 any
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    // Must be false for functions that read the clock, since SQLite may reuse the result of a
    // deterministic call.
    bool deterministic;
};

}  // namespace

// SQLite keeps functions per connection, so each connection that uses these names needs its own
// call. Collations come first, and the first failing code is returned at once, with earlier
// registrations left in place.
int Register(sqlite3* db) {
    int rc = collation::Register(db);
    if (rc != SQLITE_OK) return rc;
    // SQLite selects by name and argument count, so a function with optional arguments needs an
    // entry for each count it accepts. The like entries replace the built-in function behind the
    // LIKE operator on this connection.
    static const Fn fns[] = {
        {"like", 2, Like, true}, {"like", 3, Like, true},
        {"acc_cat", -1, Cat, true}, {"acc_val", 1, Val, true},
        {"acc_mid", 2, Mid, true}, {"acc_mid", 3, Mid, true},
        {"acc_left", 2, Left, true}, {"acc_right", 2, Right, true}, {"acc_len", 1, Len, true},
        {"acc_trim", 1, Trim<0>, true}, {"acc_ltrim", 1, Trim<1>, true}, {"acc_rtrim", 1, Trim<2>, true},
        {"acc_ucase", 1, UCase, true}, {"acc_lcase", 1, LCase, true},
        {"acc_instr", 2, InStr, true}, {"acc_instr", 3, InStr, true}, {"acc_instr", 4, InStr, true},
        {"acc_format", 1, Format, true}, {"acc_format", 2, Format, true},
        {"acc_str", 1, Str, true}, {"acc_cstr", 1, CStr, true}, {"acc_space", 1, Space, true},
        {"acc_string", 2, String, true}, {"acc_strcomp", 2, StrComp, true}, {"acc_strcomp", 3, StrComp, true},
        {"acc_asc", 1, Asc, true}, {"acc_chr", 1, Chr, true}, {"acc_strreverse", 1, StrReverse, true},
        {"acc_cint", 1, CInteger<16>, true}, {"acc_clng", 1, CInteger<32>, true}, {"acc_cbyte", 1, CInteger<8>, true},
        {"acc_cdbl", 1, CDbl, true}, {"acc_csng", 1, CDbl, true}, {"acc_ccur", 1, CCur, true},
        {"acc_cbool", 1, CBool, true}, {"acc_cvar", 1, CVar, true},
        {"acc_int", 1, IntFn, true}, {"acc_fix", 1, Fix, true},
        {"acc_round", 1, Round, true}, {"acc_round", 2, Round, true}, {"acc_sgn", 1, Sgn, true},
        {"acc_isnull", 1, IsNullFn, true}, {"acc_isnumeric", 1, IsNumeric, true}, {"acc_isdate", 1, IsDate, true},
        {"acc_year", 1, DatePartFn<0>, true}, {"acc_month", 1, DatePartFn<1>, true}, {"acc_day", 1, DatePartFn<2>, true},
        {"acc_hour", 1, DatePartFn<3>, true}, {"acc_minute", 1, DatePartFn<4>, true}, {"acc_second", 1, DatePartFn<5>, true},
        {"acc_weekday", 1, WeekdayFn, true}, {"acc_weekday", 2, WeekdayFn, true},
        {"acc_date", 0, Today, false}, {"acc_now", 0, Now, false}, {"acc_time", 0, TimeFn, false},
        {"acc_cdate", 1, CDate, true}, {"acc_datevalue", 1, DateValue, true}, {"acc_timevalue", 1, TimeValue, true},
        {"acc_dateserial", 3, DateSerial, true}, {"acc_timeserial", 3, TimeSerial, true},
        {"acc_dateadd", 3, DateAdd, true}, {"acc_datediff", 3, DateDiff, true}, {"acc_datediff", 4, DateDiff, true},
        {"acc_datepart", 2, DatePartGeneric, true}, {"acc_datepart", 3, DatePartGeneric, true},
        {"acc_monthname", 1, MonthName, true}, {"acc_monthname", 2, MonthName, true},
        {"acc_weekdayname", 1, WeekdayName, true}, {"acc_weekdayname", 2, WeekdayName, true},
        {"acc_weekdayname", 3, WeekdayName, true},
    };
    for (const Fn& f : fns) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0);
        rc = sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    // Aggregates pass step and final callbacks in place of the scalar one, so they cannot go
    // through the table.
    rc = sqlite3_create_function_v2(db, "acc_first", 1, SQLITE_UTF8, nullptr, nullptr, EdgeStep<false>, EdgeFinal, nullptr);
    if (rc != SQLITE_OK) return rc;
    return sqlite3_create_function_v2(db, "acc_last", 1, SQLITE_UTF8, nullptr, nullptr, EdgeStep<true>, EdgeFinal, nullptr);
}

}  // namespace db::functions
