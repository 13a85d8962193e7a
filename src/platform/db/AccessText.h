#pragma once
// Text rules of the data layer: how texts compare and sort (case ignored,
// accents kept, Spanish alphabetical order), the LIKE patterns of the
// windows' SQL (* ? # [..]), numbers written as text with "." decimals,
// and dates kept as "yyyy-MM-dd HH:mm:ss" text.
//
// Internal to src/platform/db.

#include "platform/db/Collation.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace db::text {

// ---- Comparison ----------------------------------------------------------

// Sort weights and comparison: the one collation of every program that
// opens the databases.
using collation::Compare;
using collation::Weight;
using collation::WeightOf;

// ---- LIKE patterns -------------------------------------------------------

// A compiled pattern: * any run, ? any character, # a digit, [abc] [a-z]
// [!abc] a set; letters match ignoring case but not accents.
class LikePattern {
public:
    explicit LikePattern(QStringView pattern);
    LikePattern(const char* utf8, int n);
    bool Matches(QStringView value) const;
    bool Matches(const char* utf8, int n) const;

private:
    enum Kind : uint8_t { Lit, AnyRun, AnyOne, Digit, Set };
    struct Item {
        Kind kind;
        bool negate = false;
        Weight w;              // Lit
        int setBegin = 0, setEnd = 0;  // Set: range into ranges_
    };
    struct Range { Weight lo, hi; bool single; };
    void Compile(const std::vector<char32_t>& cps);
    bool Match(const Weight* v, size_t n, const char32_t* raw) const;
    std::vector<Item> items_;
    std::vector<Range> ranges_;
};

// Decodes UTF-8 / UTF-16 into code points (invalid bytes become U+FFFD).
void Decode(const char* utf8, int n, std::vector<char32_t>& out);
void Decode(QStringView s, std::vector<char32_t>& out);

// ---- Numbers -------------------------------------------------------------

// A number as the program writes it: "." decimals, no grouping, up to 15
// significant digits, integral values without decimals.
QString NumberText(double v);
QString NumberText(qint64 v);
// The text a stored number reads as (what QVariant(v).toString() gives: the
// shortest digits that read back as v, fixed or with an exponent, whichever
// is shorter), written into `out` without the cost of the general
// conversion; a list of thousands of prices is read this way.
void SetShortestText(QString& out, double v);
QString ShortestText(double v);
// QString::number(v) written into `out`, keeping its room.
void SetIntegerText(QString& out, qint64 v);
// An amount of up to four decimals below 1e11 (prices, quantities, stock):
// true with `a` (0 or more) as the decimal m / 10^k that reads back as it,
// with the fewest decimals k. Such a decimal has at most 15 digits, so it is
// also what `a` rounds to at 15 significant digits.
bool ShortAmount(double a, qint64& m, int& k);
// m / 10^k (m >= 0, k <= 18) with `decimals` decimals (k at most; zeros
// added), "-" before it when `negative`.
QString DecimalText(qint64 m, int k, int decimals, bool negative);
// Reads a whole text as a number ("." or a lone "," as decimal point,
// surrounding blanks allowed). False when the text is not a number.
bool ParseNumber(QStringView s, double& out);
// The leading number of a text, as the Val function reads it.
double Val(QStringView s);
// Round half to even (the rounding of CInt, CLng, Round).
double RoundHalfEven(double v, int decimals = 0);

// ---- Dates ---------------------------------------------------------------

struct DateParts {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    bool valid() const;
    QDateTime toDateTime() const;
    QDate toDate() const { return QDate(y, mo, d); }
    static DateParts From(const QDateTime& dt);
    static DateParts From(const QDate& d);
    // Days since 1899-12-30 plus the fraction of the day (a date serial).
    double Serial() const;
    static DateParts FromSerial(double serial);
};

// "yyyy-MM-dd HH:mm:ss": the stored form of every date. WriteIso fills
// exactly 19 characters (no terminating nul).
void WriteIso(const DateParts& p, char* out);
QString IsoText(const DateParts& p);
QString IsoText(const QDateTime& dt);
QString IsoText(const QDate& d);
// Reads "yyyy-MM-dd[ HH:mm[:ss]]" (also with "T"); nothing else.
bool ParseIso(const char* s, int n, DateParts& out);
bool ParseIso(QStringView s, DateParts& out);
// Reads a date as the program's users and settings write it: the stored
// form, or "dd/mm/yyyy" (also "-" or "." separated, 2-digit years) with an
// optional time, or a time alone ("HH:mm[:ss]", on 1899-12-30).
bool ParseDateLoose(QStringView s, DateParts& out);
// Reads the inside of an Access date literal #m/d/yyyy [h:mm[:ss] [AM|PM]]#
// (also #yyyy-mm-dd#). A first number above 12 is taken as the day.
bool ParseDateLiteral(QStringView s, DateParts& out);

// ---- Conversions to text -------------------------------------------------

// A value written as text the way the Access string functions do (numbers
// with "." decimals, booleans as -1/0). Null gives a null QString.
QString ValueText(const QVariant& v);

// The VB Format function on a number, a date or a text.
QString Format(const QVariant& value, const QString& format);

}  // namespace db::text
