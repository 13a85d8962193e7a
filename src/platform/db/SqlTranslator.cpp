/*
 * Turns one statement of Access SQL into text that SQLite can run. Tokenize cuts the source into
 * tokens that remember their spacing, TranslateOne picks a path by the leading keywords, and Emit
 * joins the tokens again. Table and index statements are rebuilt piece by piece, while the rest
 * goes through TranslateExpression, whose passes edit one token vector in a fixed order. The
 * outcome is a Plan holding either an error text or the statements plus what the caller needs to
 * attach files, copy into a table or update rows. Translate keeps finished plans in a cache behind
 * a mutex, keyed by the exact source text.
 */
#include "platform/db/SqlTranslator.h"

#include "platform/db/AccessText.h"

#include <QCache>
#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>

namespace db::sql {

// ---------------------------------------------------------------------------
// Tokens

namespace {

// isLetter follows Unicode, so an accented name such as año is read as one word and needs no
// brackets.
bool IsIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Builds a token that was not in the source. The default is one space in front; passing an empty
// QString glues the token to the one before it, as for a comma or a closing parenthesis.
Token Make(Tok type, const QString& text, const QString& ws = QStringLiteral(" ")) {
    Token t;
    t.type = type;
    t.text = text;
    t.ws = ws;
    return t;
}

// The type test matters as much as the text: a String token holding "(" is data and must not count
// as a parenthesis. Raw tokens do not match either, whatever their text.
bool IsOp(const Token& t, const char* op) { return t.type == Tok::Op && t.text == QLatin1String(op); }

}  // namespace

// Matches bare words in any case. A bracketed name such as [Order] is a QIdent and is therefore
// not taken for a keyword, and neither is text that a pass has already turned into Raw.
bool IsKeyword(const Token& t, const char* word) {
    return t.type == Tok::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
QString QuoteIdent(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Same doubling for text: O'Brien becomes 'O''Brien'. Takes the plain value, which is what String
// tokens hold after Tokenize has removed the source quoting.
QString QuoteLiteral(const QString& text) {
    QString n = text;
    n.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + n + QLatin1Char('\'');
}

// Stores values in decoded form: names without brackets, texts without quotes, dates as ISO text,
// hexadecimal numbers as decimal. Emit puts the SQLite quoting back. On failure it returns false
// with error set, and out may already hold the tokens read so far. Whitespace after the last token
// is dropped.
bool Tokenize(const QString& sql, std::vector<Token>& out, QString& error) {
    out.clear();
    const qsizetype n = sql.size();
    QString ws;
    qsizetype i = 0;
    // Hands the whitespace gathered since the previous token to the new one and clears it, so
    // spacing travels with the token that follows it.
    auto push = [&](Tok type, QString text) {
        Token t;
        t.type = type;
        t.text = std::move(text);
        t.ws = ws;
        ws.clear();
        out.push_back(std::move(t));
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) { ws += c; ++i; continue; }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
            // A comment counts as one space, so the words on either side of it do not run
            // together. The line break that ends it is picked up by the whitespace branch.
            ws += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('[')) {
            // A bracketed name runs to the first "]"; there is no escape for one inside the name.
            const qsizetype close = sql.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) { error = QStringLiteral("falta el corchete de cierre de un nombre"); return false; }
            push(Tok::QIdent, sql.mid(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        // Both quote characters delimit text, so a name in double quotes comes out as a String,
        // not as a QIdent. ColumnDef accepts a String as a column name for that reason, and the
        // check at the end of TranslateOne relies on the same effect.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled delimiter stands for one character: 'O''Brien' yields O'Brien. The
                    // other quote character needs no doubling.
                    if (j + 1 < n && sql[j + 1] == c) { text += c; j += 2; continue; }
                    closed = true;
                    ++j;
                    break;
                }
                text += sql[j++];
            }
            if (!closed) { error = QStringLiteral("falta la comilla de cierre de un texto"); return false; }
            push(Tok::String, text);
            i = j;
            continue;
        }
        if (c == QLatin1Char('#')) {
            const qsizetype close = sql.indexOf(QLatin1Char('#'), i + 1);
            text::DateParts p;
            // The test for a missing "#" has to come first, because the length passed to mid would
            // be negative without a closing mark.
            if (close < 0 || !text::ParseDateLiteral(QStringView(sql).mid(i + 1, close - i - 1), p)) {
                error = QStringLiteral("fecha no válida en la expresión");
                return false;
            }
            push(Tok::Date, text::IsoText(p));
            i = close + 1;
            continue;
        }
        // A leading dot starts a number, as in "= .5", unless it touches a name in front of it. In
        // t.5 the dot stays an operator, while in "t .5" the space makes it a number.
        if (IsDigit(c) || (c == QLatin1Char('.') && i + 1 < n && IsDigit(sql[i + 1]) &&
                           (out.empty() || (out.back().type != Tok::Ident && out.back().type != Tok::QIdent) ||
                            !ws.isEmpty()))) {
            qsizetype j = i;
            while (j < n && IsDigit(sql[j])) ++j;
            if (j < n && sql[j] == QLatin1Char('.')) {
                ++j;
                while (j < n && IsDigit(sql[j])) ++j;
            }
            // The exponent is taken only when a digit follows the optional sign. 1e5 is one
            // number, whereas in "1e" the number ends at 1 and e becomes a word of its own.
            if (j < n && (sql[j] == QLatin1Char('e') || sql[j] == QLatin1Char('E'))) {
                qsizetype k = j + 1;
                if (k < n && (sql[k] == QLatin1Char('+') || sql[k] == QLatin1Char('-'))) ++k;
                if (k < n && IsDigit(sql[k])) {
                    while (k < n && IsDigit(sql[k])) ++k;
                    j = k;
                }
            }
            push(Tok::Number, sql.mid(i, j - i));
            i = j;
            continue;
        }
        // Hexadecimal constants are tried before the operators, since "&" alone means
        // concatenation. &HFF is stored as the number 255, which SQLite reads directly.
        if (c == QLatin1Char('&') && i + 2 < n && (sql[i + 1] == QLatin1Char('H') || sql[i + 1] == QLatin1Char('h')) &&
            isxdigit(sql[i + 2].toLatin1())) {
            qsizetype j = i + 2;
            while (j < n && sql[j].unicode() < 0x80 && isxdigit(sql[j].toLatin1())) ++j;
            push(Tok::Number, QString::number(sql.mid(i + 2, j - i - 2).toLongLong(nullptr, 16)));
            i = j;
            continue;
        }
        // @@IDENTITY becomes a single word so that RewriteConstants can find it. A trailing "$",
        // as in Left$, is kept here and removed in RenameFunctions.
        if (IsIdentStart(c) || (c == QLatin1Char('@') && i + 1 < n && sql[i + 1] == QLatin1Char('@'))) {
            qsizetype j = i + (c == QLatin1Char('@') ? 2 : 1);
            while (j < n && IsIdentChar(sql[j])) ++j;
            if (j < n && sql[j] == QLatin1Char('$')) ++j;
            push(Tok::Ident, sql.mid(i, j - i));
            i = j;
            continue;
        }
        if (c == QLatin1Char('?')) { push(Tok::Param, QStringLiteral("?")); ++i; continue; }
        // Pairs are tried before single characters, so "<=" is one token. For the same reason the
        // "!" of "!=" is not mistaken for the name separator that TranslateExpression looks for.
        static const char* const twoChar[] = {"<>", "<=", ">=", "!=", "||", "=="};
        bool matched = false;
        for (const char* op : twoChar) {
            if (i + 1 < n && sql[i] == QLatin1Char(op[0]) && sql[i + 1] == QLatin1Char(op[1])) {
                push(Tok::Op, QString::fromLatin1(op));
                i += 2;
                matched = true;
                break;
            }
        }
        if (matched) continue;
        // Whatever no branch recognised becomes a one-character operator. The tokenizer rejects
        // unclosed names, unclosed texts and bad dates, and leaves other syntax errors to SQLite.
        push(Tok::Op, QString(c));
        ++i;
    }
    return true;
}

// Writes the tokens with the spacing they carry. Numbers, operators, words and Raw text go out
// unchanged, so a pass that creates Raw tokens must supply finished SQLite text with its quoting
// already in place.
QString Emit(const std::vector<Token>& toks) {
    QString out;
    out.reserve(toks.size() * 8);
    for (const Token& t : toks) {
        out += t.ws;
        switch (t.type) {
        case Tok::QIdent: out += QuoteIdent(t.text); break;
        case Tok::String: out += QuoteLiteral(t.text); break;
        case Tok::Date: out += QLatin1Char('\'') + t.text + QLatin1Char('\''); break;
        default: out += t.text; break;
        }
    }
    return out.trimmed();
}

// ---------------------------------------------------------------------------
// Expression rewrites

namespace {

using Toks = std::vector<Token>;

// The token at open must be the opening parenthesis itself, because counting starts with it.
// Returns the index of its partner, or -1 when the tokens run out first.
int MatchParen(const Toks& t, int open) {
    int depth = 0;
    for (int i = open; i < int(t.size()); ++i) {
        if (IsOp(t[i], "(")) ++depth;
        else if (IsOp(t[i], ")") && --depth == 0) return i;
    }
    return -1;
}

// Splits t[from, to) at the commas outside parentheses.
std::vector<std::pair<int, int>> SplitArgs(const Toks& t, int from, int to) {
    // Ranges are half open, pairs of first index and one past the last. A comma inside a nested
    // call raises no split, so for "a, f(b, c)" the result is two ranges.
    std::vector<std::pair<int, int>> args;
    int depth = 0, start = from;
    for (int i = from; i < to; ++i) {
        if (IsOp(t[i], "(")) ++depth;
        else if (IsOp(t[i], ")")) --depth;
        else if (depth == 0 && IsOp(t[i], ",")) { args.push_back({start, i}); start = i + 1; }
    }
    // Nothing between the parentheses gives no arguments at all, while "a," gives two, the second
    // one empty. Callers that need a value have to check for an empty range.
    if (to > from || !args.empty()) args.push_back({start, to});
    return args;
}

bool FollowedByParen(const Toks& t, int i) { return i + 1 < int(t.size()) && IsOp(t[i + 1], "("); }
// Tells a column from a function or constant of the same name: in t.Date the word follows a dot
// and must stay as written.
bool AfterDot(const Toks& t, int i) { return i > 0 && IsOp(t[i - 1], "."); }

// Words that end an operand of "&" (everything binding less tightly).
bool IsConcatStopper(const Toks& t, int i) {
    const Token& k = t[i];
    if (k.type == Tok::Op) {
        // Arithmetic operators are missing on purpose: in Access they bind more tightly than "&".
        // So 'a' & 1 + 2 becomes acc_cat('a', 1 + 2), with the sum inside one operand.
        static const QSet<QString> ops = {",", "=", "<>", "<", ">", "<=", ">=", "!=", "==", ";"};
        return ops.contains(k.text);
    }
    if (k.type != Tok::Ident) return false;
    static const QSet<QString> words = {
        "AND", "OR", "NOT", "XOR", "EQV", "IMP", "LIKE", "IS", "BETWEEN", "IN", "SELECT", "FROM", "WHERE", "AS",
        "ON", "ORDER", "BY", "GROUP", "HAVING", "SET", "VALUES", "INTO", "THEN", "ELSE", "WHEN", "END", "CASE",
        "DISTINCT", "ALL", "UNION", "TOP", "ASC", "DESC", "ESCAPE", "JOIN", "INNER", "OUTER", "LIMIT"};
    const QString u = k.text.toUpper();
    // LEFT and RIGHT are both join words and functions. Followed by a parenthesis, as in Left(x,
    // 3), they belong to the operand; otherwise they end it.
    if (u == QLatin1String("LEFT") || u == QLatin1String("RIGHT")) return !FollowedByParen(t, i);
    return words.contains(u);
}

// Replaces a chain of "&" with one call: a & b & c becomes acc_cat(a, b, c). Each round takes the
// leftmost "&" and removes its whole chain; any "&" nested in parentheses is copied along and
// handled in a later round, until none is left.
void RewriteConcat(Toks& t) {
    for (;;) {
        int amp = -1;
        for (int i = 0; i < int(t.size()); ++i)
            if (IsOp(t[i], "&")) { amp = i; break; }
        if (amp < 0) return;
        // Walks backwards, so a closing parenthesis goes one level in and an opening one comes
        // out. In "WHERE x = a & b" the walk stops at "=", and the first operand is a.
        int depth = 0, left = amp - 1;
        for (; left >= 0; --left) {
            if (IsOp(t[left], ")")) ++depth;
            else if (IsOp(t[left], "(")) { if (depth == 0) break; --depth; }
            else if (depth == 0 && IsConcatStopper(t, left)) break;
        }
        const int start = left + 1;
        std::vector<std::pair<int, int>> operands{{start, amp}};
        int pos = amp + 1;
        for (;;) {
            const int opStart = pos;
            depth = 0;
            for (; pos < int(t.size()); ++pos) {
                if (IsOp(t[pos], "(")) ++depth;
                else if (IsOp(t[pos], ")")) { if (depth == 0) break; --depth; }
                else if (depth == 0 && (IsConcatStopper(t, pos) || IsOp(t[pos], "&"))) break;
            }
            // The operand ends before pos. Another "&" there extends the same call with one more
            // operand; anything else closes the chain and stays in the statement.
            operands.push_back({opStart, pos});
            if (pos < int(t.size()) && IsOp(t[pos], "&")) { ++pos; continue; }
            break;
        }
        Toks rep;
        // Takes over the spacing of the first operand, so the call stands where that operand
        // stood.
        rep.push_back(Make(Tok::Raw, QStringLiteral("acc_cat("), start < int(t.size()) ? t[start].ws : QString()));
        for (size_t k = 0; k < operands.size(); ++k) {
            if (k) rep.push_back(Make(Tok::Op, QStringLiteral(","), QString()));
            for (int j = operands[k].first; j < operands[k].second; ++j) {
                Token copy = t[j];
                if (j == operands[k].first) copy.ws = k ? QStringLiteral(" ") : QString();
                rep.push_back(copy);
            }
        }
        rep.push_back(Make(Tok::Op, QStringLiteral(")"), QString()));
        // Erase and insert both work at start. The range ends at pos, so the word or parenthesis
        // that stopped the scan is kept.
        t.erase(t.begin() + start, t.begin() + pos);
        t.insert(t.begin() + start, rep.begin(), rep.end());
    }
}

void AppendRange(Toks& out, const Toks& t, std::pair<int, int> r) {
    for (int j = r.first; j < r.second; ++j) out.push_back(t[j]);
}

// Handles the leftmost call first and copies its arguments as they are. A nested IIf or Nz is then
// found by the next scan, so the loop also works through calls within calls.
bool RewriteIIfNz(Toks& t, QString& error) {
    for (;;) {
        int at = -1;
        for (int i = 0; i < int(t.size()); ++i)
            if ((IsKeyword(t[i], "IIf") || IsKeyword(t[i], "Nz")) && FollowedByParen(t, i) && !AfterDot(t, i)) {
                at = i;
                break;
            }
        if (at < 0) return true;
        const int close = MatchParen(t, at + 1);
        if (close < 0) { error = QStringLiteral("falta un paréntesis de cierre"); return false; }
        const auto args = SplitArgs(t, at + 2, close);
        Toks rep;
        if (IsKeyword(t[at], "IIf")) {
            if (args.size() != 3) { error = QStringLiteral("IIf necesita tres argumentos"); return false; }
            // IIf(a > 0, 1, 2) becomes (CASE WHEN (a > 0) THEN (1) ELSE (2) END). The parentheses
            // around the parts and the whole keep the precedence of the surrounding expression
            // from changing the result.
            rep.push_back(Make(Tok::Raw, QStringLiteral("(CASE WHEN ("), t[at].ws));
            AppendRange(rep, t, args[0]);
            rep.push_back(Make(Tok::Raw, QStringLiteral(") THEN ("), QString()));
            AppendRange(rep, t, args[1]);
            rep.push_back(Make(Tok::Raw, QStringLiteral(") ELSE ("), QString()));
            AppendRange(rep, t, args[2]);
            rep.push_back(Make(Tok::Raw, QStringLiteral(") END)"), QString()));
        } else {
            if (args.empty() || args.size() > 2) { error = QStringLiteral("Nz necesita uno o dos argumentos"); return false; }
            // Nz(Total, 0) becomes COALESCE(Total, 0), which gives 0 for a null Total and
            // otherwise Total itself.
            rep.push_back(Make(Tok::Raw, QStringLiteral("COALESCE("), t[at].ws));
            AppendRange(rep, t, args[0]);
            rep.push_back(Make(Tok::Op, QStringLiteral(","), QString()));
            if (args.size() == 2) AppendRange(rep, t, args[1]);
            else rep.push_back(Make(Tok::Raw, QStringLiteral("''")));
            rep.push_back(Make(Tok::Op, QStringLiteral(")"), QString()));
        }
        t.erase(t.begin() + at, t.begin() + close + 1);
        t.insert(t.begin() + at, rep.begin(), rep.end());
    }
}

// Keys are lower case, so a name must be lowered before the lookup. A function that is not listed,
// such as Count or Sum, passes through unchanged. A name added here needs a matching acc_ function
// registered on the connection, or the translated statement fails.
const QHash<QString, QString>& FunctionMap() {
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        const char* const acc[] = {
            "val", "mid", "left", "right", "len", "trim", "ltrim", "rtrim", "ucase", "lcase", "instr",
            "format", "year", "month", "day", "hour", "minute", "second", "weekday", "date", "now", "time",
            "cint", "clng", "cdbl", "csng", "ccur", "cstr", "cdate", "cbool", "cbyte", "cvar", "str", "int", "fix",
            "round", "sgn", "space", "string", "strcomp", "asc", "chr", "isnull", "isnumeric", "isdate",
            "dateserial", "datevalue", "timeserial", "timevalue", "dateadd", "datediff", "datepart",
            "monthname", "weekdayname", "first", "last", "strreverse"};
        for (const char* f : acc) m.insert(QString::fromLatin1(f), QStringLiteral("acc_") + QString::fromLatin1(f));
        m.insert(QStringLiteral("sqr"), QStringLiteral("sqrt"));
        // Access Log is the natural logarithm, while log in SQLite is base 10, so the name has to
        // change to ln.
        m.insert(QStringLiteral("log"), QStringLiteral("ln"));
        return m;
    }();
    return map;
}

// Functions whose text results compare as stored texts do (case ignored).
const QSet<QString>& TextFunctions() {
    // The names are those after renaming. SQLite gives a function result no collation of its own,
    // so without an explicit COLLATE a comparison between two such results would be made byte by
    // byte and respect case.
    static const QSet<QString> f = {"acc_cat", "acc_mid", "acc_left", "acc_right", "acc_trim", "acc_ltrim",
                                    "acc_rtrim", "acc_ucase", "acc_lcase", "acc_format", "acc_cstr", "acc_str",
                                    "acc_space", "acc_string", "acc_chr", "acc_strreverse", "acc_monthname",
                                    "acc_weekdayname"};
    return f;
}

// Left$(Nombre, 3) turns into acc_left(Nombre, 3) followed by COLLATE with the name in kCollation.
// Runs after RewriteConcat because the acc_cat( tokens made there need the same collation.
void RenameFunctions(Toks& t) {
    static const QSet<QString> tablePrefix = {"INTO", "TABLE", "UPDATE", "FROM", "JOIN", "INDEX", "REFERENCES", "ON"};
    const auto& map = FunctionMap();
    for (int i = 0; i < int(t.size()); ++i) {
        const bool raw = t[i].type == Tok::Raw && t[i].text == QLatin1String("acc_cat(");
        if (!raw && (t[i].type != Tok::Ident || !FollowedByParen(t, i) || AfterDot(t, i))) continue;
        // A word after INTO or TABLE is a table name followed by its columns, not a call: in
        // INSERT INTO Format (a, b) the name Format must survive.
        if (i > 0 && t[i - 1].type == Tok::Ident && tablePrefix.contains(t[i - 1].text.toUpper())) continue;
        QString name;
        if (raw) {
            name = QStringLiteral("acc_cat");
        } else {
            name = t[i].text.toLower();
            // Left$ and Left share one map entry, so the "$" is cut off before the lookup.
            if (name.endsWith(QLatin1Char('$'))) name.chop(1);
            const auto it = map.constFind(name);
            if (it == map.constEnd()) continue;
            t[i].text = it.value();
            name = it.value();
        }
        if (!TextFunctions().contains(name)) continue;
        // The call's closing parenthesis: acc_cat( opens inside its own token.
        int depth = raw ? 1 : 0, close = -1;
        for (int k = raw ? i + 1 : i + 1; k < int(t.size()); ++k) {
            if (IsOp(t[k], "(")) ++depth;
            else if (IsOp(t[k], ")") && --depth == 0) { close = k; break; }
        }
        if (close > 0)
            t.insert(t.begin() + close + 1,
                     Make(Tok::Raw, QStringLiteral("COLLATE ") + QLatin1String(kCollation)));
    }
}

// Moves the row count from the front to the end: SELECT TOP 5 a FROM t ORDER BY a becomes SELECT a
// FROM t ORDER BY a LIMIT 5. Subqueries are treated too, because the loop looks at each SELECT it
// meets. A TOP that is not followed by a number token is left as it is.
bool RewriteTop(Toks& t, QString& error) {
    for (int i = 0; i < int(t.size()); ++i) {
        if (!IsKeyword(t[i], "SELECT")) continue;
        int j = i + 1;
        if (j < int(t.size()) && (IsKeyword(t[j], "DISTINCT") || IsKeyword(t[j], "ALL"))) ++j;
        if (j + 1 >= int(t.size()) || !IsKeyword(t[j], "TOP") || t[j + 1].type != Tok::Number) continue;
        const QString count = t[j + 1].text;
        if (j + 2 < int(t.size()) && IsKeyword(t[j + 2], "PERCENT")) {
            // LIMIT takes a number of rows, not a share of them, so the statement is refused
            // instead of returning the wrong amount.
            error = QStringLiteral("TOP ... PERCENT no está admitido");
            return false;
        }
        t.erase(t.begin() + j, t.begin() + j + 2);
        // Finds the end of this SELECT: an unmatched closing parenthesis when it is a subquery, a
        // UNION or ";" at its own level, or the end of the tokens.
        int depth = 0, p = i + 1;
        for (; p < int(t.size()); ++p) {
            if (IsOp(t[p], "(")) ++depth;
            else if (IsOp(t[p], ")")) { if (depth == 0) break; --depth; }
            else if (depth == 0 && (IsKeyword(t[p], "UNION") || IsOp(t[p], ";"))) break;
        }
        if (p < int(t.size()) && IsKeyword(t[p], "UNION")) {
            // LIMIT applies to one member of a compound only inside a subquery.
            t.insert(t.begin() + p, Make(Tok::Raw, QStringLiteral("LIMIT ") + count + QStringLiteral(")")));
            // Inserted after the LIMIT token because an insertion at i shifts p. The original
            // SELECT now sits at i + 1 and is visited again, but its TOP is gone, so it is not
            // wrapped twice.
            t.insert(t.begin() + i, Make(Tok::Raw, QStringLiteral("SELECT * FROM ("), t[i].ws));
            t[i + 1].ws = QString();
        } else {
            t.insert(t.begin() + p, Make(Tok::Raw, QStringLiteral("LIMIT ") + count));
        }
    }
    return true;
}

// True becomes -1, the number Access uses for it, so comparisons with stored Yes values hold.
// Replaced words turn into Raw or Op tokens, which later passes do not read as names. A word after
// a dot is a column, as in t.True, and stays.
void RewriteConstants(Toks& t) {
    for (int i = 0; i < int(t.size()); ++i) {
        Token& k = t[i];
        if (k.type != Tok::Ident || FollowedByParen(t, i) || AfterDot(t, i)) continue;
        if (IsKeyword(k, "True")) { k.type = Tok::Raw; k.text = QStringLiteral("-1"); }
        else if (IsKeyword(k, "False")) { k.type = Tok::Raw; k.text = QStringLiteral("0"); }
        else if (IsKeyword(k, "Mod")) { k.type = Tok::Op; k.text = QStringLiteral("%"); }
        else if (IsKeyword(k, "@@IDENTITY")) { k.type = Tok::Raw; k.text = QStringLiteral("last_insert_rowid()"); }
    }
}

}  // namespace

// Edits t in place, and the order of the passes matters. On failure t may be partly rewritten and
// must not be emitted.
bool TranslateExpression(Toks& t, QString& error) {
    for (int i = 0; i < int(t.size()); ++i) {
        // Has to go before RewriteTop, which expects TOP right after SELECT, DISTINCT or ALL.
        // SQLite has no such word.
        if (IsKeyword(t[i], "DISTINCTROW")) {
            const QString ws = t[i].ws;
            t.erase(t.begin() + i);
            // The following token inherits the spacing, with one space as a minimum, so the words
            // around the removed one stay apart.
            if (i < int(t.size())) t[i].ws = ws.isEmpty() ? QStringLiteral(" ") : ws;
            // The next token has moved into this slot; stepping back lets the loop examine it.
            --i;
        } else if (IsOp(t[i], "!") && i > 0 && i + 1 < int(t.size()) &&
                   (t[i - 1].type == Tok::Ident || t[i - 1].type == Tok::QIdent) &&
                   (t[i + 1].type == Tok::Ident || t[i + 1].type == Tok::QIdent)) {
            // Access writes Tabla!Campo where SQL writes Tabla.Campo. It is changed before the
            // other passes because AfterDot looks for a dot.
            t[i].text = QStringLiteral(".");
        }
    }
    if (!RewriteTop(t, error)) return false;
    RewriteConstants(t);
    RewriteConcat(t);
    if (!RewriteIIfNz(t, error)) return false;
    RenameFunctions(t);
    return true;
}

// ---------------------------------------------------------------------------
// Column types

namespace {

// What MapType found out about a type. ColumnDef and TypeSuffix build the SQLite column from it.
struct ColumnType {
    // Stays empty for a column given without a type, which SQLite allows; ColumnDef then writes no
    // type.
    QString decl;
    // Asks TypeSuffix for the collation that makes stored text compare as in Access.
    bool text = false;
    // In characters; 0 means no length check, as for memo columns.
    int maxLen = 0;
    // The declaration already contains PRIMARY KEY, so ColumnDef must drop the same clause from
    // the source.
    bool counter = false;
};

// Looks the type name up without regard to case. The declared name also decides the SQLite
// affinity, by the words it contains, so a change to one of these strings can change how values
// are stored. A type found in no set keeps its own name and its numeric arguments.
ColumnType MapType(const QString& name, const QList<int>& args, const QString& argText) {
    const QString u = name.toUpper();
    ColumnType c;
    static const QSet<QString> texts = {"TEXT", "VARCHAR", "CHAR", "CHARACTER", "NVARCHAR", "NCHAR", "STRING",
                                        "ALPHANUMERIC", "VARCHAR2", "NATIONAL"};
    // Text without a limit: these types get the collation but no length check.
    static const QSet<QString> memos = {"MEMO", "LONGTEXT", "LONGCHAR", "NOTE", "NTEXT", "CLOB", "HYPERLINK"};
    static const QSet<QString> longs = {"LONG", "INT", "INTEGER", "INTEGER4", "BIGINT"};
    static const QSet<QString> shorts = {"SHORT", "SMALLINT", "INTEGER2"};
    static const QSet<QString> bytes = {"BYTE", "TINYINT", "INTEGER1"};
    static const QSet<QString> singles = {"SINGLE", "REAL", "FLOAT4", "IEEESINGLE"};
    // Precision and scale are not carried over: DECIMAL(10,2) is declared as plain DOUBLE.
    static const QSet<QString> doubles = {"DOUBLE", "FLOAT", "FLOAT8", "IEEEDOUBLE", "NUMBER", "NUMERIC", "DECIMAL", "DEC"};
    // Declared as CURRENCY REAL, since the word REAL gives the column floating-point affinity;
    // CURRENCY alone would give numeric affinity. ColumnDef reads the two words back as one type.
    static const QSet<QString> money = {"CURRENCY", "MONEY"};
    static const QSet<QString> dates = {"DATETIME", "DATE", "TIME", "TIMESTAMP"};
    static const QSet<QString> bools = {"YESNO", "BIT", "BOOLEAN", "LOGICAL", "LOGICAL1"};
    // SQLite accepts AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY, which is
    // why key and type form one string here.
    static const QSet<QString> counters = {"COUNTER", "AUTOINCREMENT", "IDENTITY"};
    static const QSet<QString> blobs = {"LONGBINARY", "OLEOBJECT", "GENERAL", "IMAGE", "BINARY", "VARBINARY", "BLOB"};
    if (texts.contains(u)) {
        // TEXT without a size gets 255, the longest short text in Access; TEXT(50) gets 50.
        c.maxLen = args.isEmpty() ? 255 : args[0];
        c.decl = QStringLiteral("VARCHAR(%1)").arg(c.maxLen);
        c.text = true;
    } else if (memos.contains(u)) {
        c.decl = QStringLiteral("LONGTEXT");
        c.text = true;
    } else if (longs.contains(u)) c.decl = QStringLiteral("INTEGER");
    else if (shorts.contains(u)) c.decl = QStringLiteral("SMALLINT");
    else if (bytes.contains(u)) c.decl = QStringLiteral("TINYINT");
    else if (singles.contains(u)) c.decl = QStringLiteral("REAL");
    else if (doubles.contains(u)) c.decl = QStringLiteral("DOUBLE");
    else if (money.contains(u)) c.decl = QStringLiteral("CURRENCY REAL");
    else if (dates.contains(u)) c.decl = QStringLiteral("DATETIME");
    else if (bools.contains(u)) c.decl = QStringLiteral("YESNO");
    else if (counters.contains(u)) { c.decl = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"); c.counter = true; }
    else if (u == QLatin1String("GUID") || u == QLatin1String("UNIQUEIDENTIFIER")) {
        c.decl = QStringLiteral("VARCHAR(38)");
        c.text = true;
        c.maxLen = 38;
    } else if (blobs.contains(u)) c.decl = QStringLiteral("BLOB");
    else c.decl = name + argText;  // unknown: kept as written
    return c;
}

// Comes after the other constraints of a column. For Nombre TEXT(50) it adds the collation and a
// named check that length("Nombre") is at most 50.
QString TypeSuffix(const QString& column, const ColumnType& type) {
    if (!type.text) return QString();
    QString s = QStringLiteral(" COLLATE ") + QLatin1String(kCollation);
    // SQLite stores the 50 of VARCHAR(50) but does not enforce it, so the check has to. A null
    // passes, because the comparison then yields null and a check fails only on false.
    if (type.maxLen > 0)
        s += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)")
                 .arg(QuoteIdent(QLatin1String(kLengthCheckPrefix) + column), QuoteIdent(column))
                 .arg(type.maxLen);
    return s;
}

// One column definition "name type(args) constraints" -> SQLite text.
bool ColumnDef(const Toks& t, int from, int to, QString& out, QString& error) {
    // Works on the range [from, to) and writes the name, the type, the remaining constraints and
    // the text suffix, in that order.
    if (from >= to || (t[from].type != Tok::Ident && t[from].type != Tok::QIdent && t[from].type != Tok::String)) {
        error = QStringLiteral("definición de campo no válida");
        return false;
    }
    const QString name = t[from].text;
    int i = from + 1;
    ColumnType type;
    // The type may be missing. A constraint word in its place must not be swallowed as a type
    // name, so type then keeps its defaults.
    if (i < to && t[i].type == Tok::Ident && !IsKeyword(t[i], "NOT") && !IsKeyword(t[i], "CONSTRAINT") &&
        !IsKeyword(t[i], "PRIMARY") && !IsKeyword(t[i], "UNIQUE") && !IsKeyword(t[i], "DEFAULT")) {
        QString typeName = t[i].text;
        ++i;
        // Two-word types.
        if (i < to && t[i].type == Tok::Ident &&
            ((typeName.compare(QLatin1String("DOUBLE"), Qt::CaseInsensitive) == 0 && IsKeyword(t[i], "PRECISION")) ||
             (typeName.compare(QLatin1String("CHARACTER"), Qt::CaseInsensitive) == 0 && IsKeyword(t[i], "VARYING")) ||
             (typeName.compare(QLatin1String("CURRENCY"), Qt::CaseInsensitive) == 0 && IsKeyword(t[i], "REAL")) ||
             (typeName.compare(QLatin1String("NATIONAL"), Qt::CaseInsensitive) == 0 &&
              (IsKeyword(t[i], "CHAR") || IsKeyword(t[i], "CHARACTER"))) ||
             (typeName.compare(QLatin1String("LONG"), Qt::CaseInsensitive) == 0 &&
              (IsKeyword(t[i], "INTEGER") || IsKeyword(t[i], "TEXT") || IsKeyword(t[i], "BINARY"))))) {
            // Only LONG TEXT and LONG BINARY change meaning with the second word. For the other
            // pairs the first word is enough: DOUBLE PRECISION maps as DOUBLE and LONG INTEGER as
            // LONG.
            const QString second = t[i].text.toUpper();
            if (second == QLatin1String("TEXT")) typeName = QStringLiteral("MEMO");
            else if (second == QLatin1String("BINARY")) typeName = QStringLiteral("LONGBINARY");
            ++i;
        }
        QList<int> args;
        QString argText;
        if (i < to && IsOp(t[i], "(")) {
            const int close = MatchParen(t, i);
            if (close < 0 || close >= to) { error = QStringLiteral("falta un paréntesis de cierre"); return false; }
            // Only numbers are kept as arguments. They are written out again as argText for types
            // that MapType does not know.
            for (int k = i + 1; k < close; ++k) {
                if (t[k].type == Tok::Number) args << t[k].text.toInt();
            }
            QStringList parts;
            for (int a : args) parts << QString::number(a);
            argText = QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
            i = close + 1;
        }
        type = MapType(typeName, args, argText);
    }
    // Remaining constraints; a counter column is the key itself.
    Toks rest;
    // Collects what follows the type. WITH COMPRESSION and WITH COMP concern Access storage and
    // are left out.
    for (int k = i; k < to; ++k) {
        if (IsKeyword(t[k], "WITH") && k + 1 < to && (IsKeyword(t[k + 1], "COMPRESSION") || IsKeyword(t[k + 1], "COMP"))) {
            ++k;
            continue;
        }
        if (type.counter) {
            // In "Id COUNTER CONSTRAINT pk PRIMARY KEY" the clause is four tokens long: k moves by
            // three here and by one in the loop. Left in, it would declare the primary key a
            // second time, which SQLite rejects.
            if (IsKeyword(t[k], "CONSTRAINT") && k + 3 < to && IsKeyword(t[k + 2], "PRIMARY") && IsKeyword(t[k + 3], "KEY")) {
                k += 3;
                continue;
            }
            if (IsKeyword(t[k], "PRIMARY") && k + 1 < to && IsKeyword(t[k + 1], "KEY")) { ++k; continue; }
        }
        rest.push_back(t[k]);
    }
    // Default values and checks are expressions as well: DEFAULT True has to come out as DEFAULT
    // -1.
    if (!TranslateExpression(rest, error)) return false;
    out = QuoteIdent(name);
    if (!type.decl.isEmpty()) out += QLatin1Char(' ') + type.decl;
    const QString restText = Emit(rest);
    if (!restText.isEmpty()) out += QLatin1Char(' ') + restText;
    out += TypeSuffix(name, type);
    return true;
}

// Tells a table constraint from a column by its first word. A column with such a name must be
// written in brackets, as in [Check], because a QIdent does not match a keyword.
bool IsTableConstraint(const Token& t) {
    return IsKeyword(t, "CONSTRAINT") || IsKeyword(t, "PRIMARY") || IsKeyword(t, "UNIQUE") ||
           IsKeyword(t, "FOREIGN") || IsKeyword(t, "CHECK");
}

// Access keeps index names per table, while SQLite has one set per database, so two tables may not
// both own an index "Nombre". The table is put in front: Clientes and Nombre give
// "Clientes__Nombre". Creating and dropping share this function; a change to the pattern would
// leave indexes in existing databases that DROP no longer finds.
QString IndexName(const QString& table, const QString& index) { return QuoteIdent(table + QStringLiteral("__") + index); }

bool IsName(const Token& t) { return t.type == Tok::Ident || t.type == Tok::QIdent; }

// "CONSTRAINT name PRIMARY KEY|UNIQUE (cols)" at i of a table -> CREATE UNIQUE INDEX.
bool ConstraintAsIndex(const Toks& t, int i, int to, const QString& table, QString& out, QString& error) {
    // SQLite cannot add a key or unique constraint to an existing table, so a unique index
    // enforces it. Foreign keys and checks have no such substitute and are refused, as is a
    // constraint without a name, since the index needs one.
    if (!IsKeyword(t[i], "CONSTRAINT") || i + 2 >= to || !IsName(t[i + 1])) {
        error = QStringLiteral("restricción no admitida");
        return false;
    }
    int k = i + 2;
    if (IsKeyword(t[k], "PRIMARY") && k + 1 < to && IsKeyword(t[k + 1], "KEY")) k += 2;
    else if (IsKeyword(t[k], "UNIQUE")) k += 1;
    else { error = QStringLiteral("restricción no admitida"); return false; }
    if (k >= to || !IsOp(t[k], "(")) { error = QStringLiteral("restricción no admitida"); return false; }
    const int close = MatchParen(t, k);
    if (close < 0) { error = QStringLiteral("falta un paréntesis de cierre"); return false; }
    // The copy includes both parentheses, so Emit yields the finished column list.
    Toks cols(t.begin() + k, t.begin() + close + 1);
    out = QStringLiteral("CREATE UNIQUE INDEX ") + IndexName(table, t[i + 1].text) + QStringLiteral(" ON ") +
          QuoteIdent(table) + Emit(cols);
    return true;
}

// ---------------------------------------------------------------------------
// Statements

bool CreateTable(Toks& t, QStringList& out, QString& error) {
    // CREATE TABLE name ( defs )
    if (t.size() < 4 || !IsName(t[2])) { error = QStringLiteral("falta el nombre de la tabla"); return false; }
    const QString table = t[2].text;
    if (!IsOp(t[3], "(")) { error = QStringLiteral("faltan los campos de la tabla"); return false; }
    const int close = MatchParen(t, 3);
    if (close < 0) { error = QStringLiteral("falta un paréntesis de cierre"); return false; }
    QStringList defs;
    // Starts at 4, just behind the opening parenthesis. Each range is either a table constraint,
    // translated as an expression, or a column for ColumnDef.
    for (const auto& r : SplitArgs(t, 4, close)) {
        // An empty range comes from a doubled or trailing comma, as in (a LONG, ).
        if (r.first >= r.second) { error = QStringLiteral("definición de campo vacía"); return false; }
        if (IsTableConstraint(t[r.first])) {
            Toks c(t.begin() + r.first, t.begin() + r.second);
            if (!TranslateExpression(c, error)) return false;
            defs << Emit(c);
            continue;
        }
        QString def;
        if (!ColumnDef(t, r.first, r.second, def, error)) return false;
        defs << def;
    }
    QString text = QStringLiteral("CREATE TABLE ") + QuoteIdent(table) + QStringLiteral(" (") +
                   defs.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (close + 1 < int(t.size())) {
        // What follows the closing parenthesis is passed on untranslated, which leaves room for
        // SQLite table options such as WITHOUT ROWID.
        Toks tail(t.begin() + close + 1, t.end());
        text += QLatin1Char(' ') + Emit(tail);
    }
    out << text;
    return true;
}

bool CreateIndex(Toks& t, QStringList& out, QString& error) {
    // CREATE [UNIQUE] INDEX name ON table (cols) [WITH ...]
    int i = 1;
    // Reading t[1] needs the caller's check that the statement has more than two tokens.
    const bool unique = IsKeyword(t[i], "UNIQUE");
    if (unique) ++i;
    if (i + 3 >= int(t.size()) || !IsKeyword(t[i], "INDEX") || !IsName(t[i + 1]) || !IsKeyword(t[i + 2], "ON") ||
        !IsName(t[i + 3])) {
        error = QStringLiteral("instrucción CREATE INDEX no válida");
        return false;
    }
    const QString index = t[i + 1].text, table = t[i + 3].text;
    const int open = i + 4;
    if (open >= int(t.size()) || !IsOp(t[open], "(")) { error = QStringLiteral("faltan los campos del índice"); return false; }
    const int close = MatchParen(t, open);
    if (close < 0) { error = QStringLiteral("falta un paréntesis de cierre"); return false; }
    Toks cols(t.begin() + open, t.begin() + close + 1);
    QString text = QStringLiteral("CREATE ") + (unique ? QStringLiteral("UNIQUE ") : QString()) +
                   QStringLiteral("INDEX ") + IndexName(table, index) + QStringLiteral(" ON ") + QuoteIdent(table) +
                   Emit(cols);
    // "WITH PRIMARY | DISALLOW NULL | IGNORE NULL" have no counterpart; dropped.
    out << text;
    return true;
}

bool AlterTable(Toks& t, QStringList& out, QString& error) {
    // At least five tokens must be present, which also covers the reads of t[i] after the action
    // word below.
    if (t.size() < 5 || !IsName(t[2])) { error = QStringLiteral("falta el nombre de la tabla"); return false; }
    const QString table = t[2].text;
    const QString head = QStringLiteral("ALTER TABLE ") + QuoteIdent(table);
    int i = 3;
    const int end = int(t.size());
    if (IsKeyword(t[i], "ADD")) {
        ++i;
        if (IsKeyword(t[i], "CONSTRAINT")) {
            QString text;
            if (!ConstraintAsIndex(t, i, end, table, text, error)) return false;
            out << text;
            return true;
        }
        if (IsKeyword(t[i], "COLUMN")) ++i;
        // SQLite adds one column per statement, so ADD COLUMN a LONG, b TEXT(10) yields two.
        // COLUMN may be repeated before each name. If a later definition fails, the statements for
        // the earlier ones are already in out, so the error must be checked before running them.
        for (const auto& r : SplitArgs(t, i, end)) {
            int from = r.first;
            if (from < r.second && IsKeyword(t[from], "COLUMN")) ++from;
            QString def;
            if (!ColumnDef(t, from, r.second, def, error)) return false;
            out << head + QStringLiteral(" ADD COLUMN ") + def;
        }
        return true;
    }
    if (IsKeyword(t[i], "DROP")) {
        ++i;
        if (IsKeyword(t[i], "CONSTRAINT")) {
            if (i + 1 >= end || !IsName(t[i + 1])) { error = QStringLiteral("falta el nombre de la restricción"); return false; }
            // A constraint added by ALTER TABLE exists as an index under this name, see
            // ConstraintAsIndex, so dropping it means dropping the index.
            out << QStringLiteral("DROP INDEX ") + IndexName(table, t[i + 1].text);
            return true;
        }
        if (IsKeyword(t[i], "COLUMN")) ++i;
        // As with ADD, a list of columns becomes one statement per column.
        for (const auto& r : SplitArgs(t, i, end)) {
            int from = r.first;
            if (from < r.second && IsKeyword(t[from], "COLUMN")) ++from;
            if (from >= r.second || !IsName(t[from])) { error = QStringLiteral("falta el nombre del campo"); return false; }
            out << head + QStringLiteral(" DROP COLUMN ") + QuoteIdent(t[from].text);
        }
        return true;
    }
    if (IsKeyword(t[i], "ALTER")) {
        // SQLite has no statement that changes the type of an existing column, so this ends in an
        // error instead of a partial change.
        error = QStringLiteral("ALTER TABLE ... ALTER COLUMN no está admitido");
        return false;
    }
    // Anything else (RENAME ...) is SQLite already.
    if (!TranslateExpression(t, error)) return false;
    out << Emit(t);
    return true;
}

// The schema name of another file: the same for the same file, so a file
// attached once (and kept until a transaction ends) is found again.
QString AliasFor(const QString& file) {
    // Sixteen hex digits after a letter prefix form a plain identifier that needs no quoting,
    // whatever characters the path contains. The hash is taken over the path as written, so two
    // spellings of one file give two names.
    return QStringLiteral("ext_") +
           QString::fromLatin1(QCryptographicHash::hash(file.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// "name IN 'file'" anywhere: the table lives in another database file.
void ExternalTables(Toks& t, std::vector<Attachment>& attachments) {
    for (int i = 1; i + 1 < int(t.size()); ++i) {
        // The text must follow IN directly. An ordinary list such as x IN ('a', 'b') has a
        // parenthesis there and is not touched.
        if (!IsKeyword(t[i], "IN") || t[i + 1].type != Tok::String || !IsName(t[i - 1])) continue;
        const QString alias = AliasFor(t[i + 1].text);
        attachments.push_back({alias, t[i + 1].text});
        Token& name = t[i - 1];
        // The schema and the quoted table form one Raw token, so later passes neither rename the
        // table nor split the pair. The loop then removes IN and the file name. A file named twice
        // adds two attachments with the same alias.
        name.text = alias + QLatin1Char('.') + QuoteIdent(name.text);
        name.type = Tok::Raw;
        t.erase(t.begin() + i, t.begin() + i + 2);
    }
}

// For a SELECT on one table: where the row id column goes, or -1.
int UpdatableInsertPoint(const Toks& t, QString& table) {
    // Returns the index of FROM, in front of which another column can be added. Accepts one plain
    // table with an optional alias, and gives up as soon as a result row might not stand for
    // exactly one table row.
    if (t.empty() || !IsKeyword(t[0], "SELECT")) return -1;
    int p = 1;
    if (p < int(t.size()) && IsKeyword(t[p], "DISTINCT")) return -1;
    if (p < int(t.size()) && IsKeyword(t[p], "ALL")) ++p;
    // Runs on translated tokens, hence acc_first and acc_last in place of the Access names. The
    // scan before FROM refuses these calls at any depth, even inside a subquery of the select
    // list.
    static const QSet<QString> aggregates = {"count", "sum", "avg", "min", "max", "total", "group_concat",
                                             "acc_first", "acc_last"};
    int depth = 0, from = -1;
    for (int q = p; q < int(t.size()); ++q) {
        if (IsOp(t[q], "(")) ++depth;
        else if (IsOp(t[q], ")")) --depth;
        else if (depth == 0 && IsKeyword(t[q], "FROM")) { from = q; break; }
        else if ((t[q].type == Tok::Ident || t[q].type == Tok::Raw) && FollowedByParen(t, q) &&
                 aggregates.contains(t[q].text.toLower()))
            return -1;
    }
    if (from < 0 || from + 1 >= int(t.size())) return -1;
    int q = from + 1;
    if (!IsName(t[q])) return -1;
    table = t[q].text;
    ++q;
    // A dot here means the table is named with a schema, which this form does not cover.
    if (q < int(t.size()) && IsOp(t[q], ".")) return -1;
    // These words may follow the table directly and must not be taken for its alias.
    static const QSet<QString> clause = {"WHERE", "ORDER", "GROUP", "HAVING", "LIMIT", "UNION", "INNER", "LEFT",
                                         "RIGHT", "JOIN", "CROSS", "NATURAL", "FULL", "OUTER", "ON", "EXCEPT",
                                         "INTERSECT", "WINDOW"};
    if (q < int(t.size()) && IsKeyword(t[q], "AS")) q += 2;
    else if (q < int(t.size()) && IsName(t[q]) && !clause.contains(t[q].text.toUpper())) ++q;
    // Behind the table and alias only these clauses may follow. A comma, which brings in a second
    // table, and the join words end here with -1.
    if (q < int(t.size()) && !(IsKeyword(t[q], "WHERE") || IsKeyword(t[q], "ORDER") || IsKeyword(t[q], "LIMIT")))
        return -1;
    depth = 0;
    for (; q < int(t.size()); ++q) {
        if (IsOp(t[q], "(")) ++depth;
        else if (IsOp(t[q], ")")) --depth;
        else if (depth == 0 && (IsKeyword(t[q], "GROUP") || IsKeyword(t[q], "HAVING") || IsKeyword(t[q], "UNION") ||
                                IsKeyword(t[q], "EXCEPT") || IsKeyword(t[q], "INTERSECT")))
            return -1;
    }
    return from;
}

// Works on its own copy of the tokens and fills plan. Statements with a special form return early;
// the rest run on to the general translation at the end.
bool TranslateOne(Toks t, Plan& plan) {
    QString& error = plan.error;
    if (t.empty()) { error = QStringLiteral("instrucción vacía"); return false; }
    // PARAMETERS declarations carry nothing for SQLite.
    if (IsKeyword(t[0], "PARAMETERS")) {
        error = QStringLiteral("PARAMETERS no está admitido; use parámetros ?");
        return false;
    }
    // A reference into t. It holds because the erasures below start at index 1 or later; after the
    // passes that may insert tokens, t[0] is read anew.
    const Token& first = t[0];
    if (IsKeyword(first, "CREATE") && t.size() > 2) {
        if (IsKeyword(t[1], "TABLE")) return CreateTable(t, plan.statements, error);
        if (IsKeyword(t[1], "INDEX") || (IsKeyword(t[1], "UNIQUE") && IsKeyword(t[2], "INDEX")))
            return CreateIndex(t, plan.statements, error);
    }
    if (IsKeyword(first, "ALTER") && t.size() > 1 && IsKeyword(t[1], "TABLE")) return AlterTable(t, plan.statements, error);
    // DROP INDEX idx ON t names the table, which is needed to rebuild the prefixed name: the
    // result is DROP INDEX "t__idx".
    if (IsKeyword(first, "DROP") && t.size() == 5 && IsKeyword(t[1], "INDEX") && IsKeyword(t[3], "ON")) {
        plan.statements << QStringLiteral("DROP INDEX ") + IndexName(t[4].text, t[2].text);
        return true;
    }
    if (IsKeyword(first, "DELETE")) {
        int depth = 0;
        for (int i = 1; i < int(t.size()); ++i) {
            if (IsOp(t[i], "(")) ++depth;
            else if (IsOp(t[i], ")")) --depth;
            else if (depth == 0 && IsKeyword(t[i], "FROM")) {
                // Access allows DELETE * FROM t and DELETE t.* FROM t. Removing the tokens between
                // the two words leaves DELETE FROM t; with nothing between them the range is
                // empty.
                t.erase(t.begin() + 1, t.begin() + i);
                break;
            }
        }
    }
    if (IsKeyword(first, "SELECT")) {
        // SELECT ... INTO target [IN 'file'] FROM ...
        int depth = 0;
        // The search ends at the FROM of the outer SELECT, so an INTO is accepted only within the
        // select list.
        for (int i = 1; i < int(t.size()); ++i) {
            if (IsOp(t[i], "(")) ++depth;
            else if (IsOp(t[i], ")")) --depth;
            else if (depth == 0 && IsKeyword(t[i], "FROM")) break;
            else if (depth == 0 && IsKeyword(t[i], "INTO")) {
                if (i + 1 >= int(t.size()) || !IsName(t[i + 1])) { error = QStringLiteral("falta la tabla de destino"); return false; }
                plan.kind = Plan::SelectInto;
                plan.intoTable = t[i + 1].text;
                int end = i + 2;
                if (end + 1 < int(t.size()) && IsKeyword(t[end], "IN") && t[end + 1].type == Tok::String) {
                    // The IN clause of the target is taken here, before ExternalTables, which
                    // would otherwise turn the target itself into a schema-qualified table.
                    plan.intoSchema = AliasFor(t[end + 1].text);
                    plan.attachments.push_back({plan.intoSchema, t[end + 1].text});
                    end += 2;
                }
                // Without INTO and its target the remaining tokens are a plain SELECT, which is
                // translated like others and stored in selectSql.
                t.erase(t.begin() + i, t.begin() + end);
                break;
            }
        }
    }
    ExternalTables(t, plan.attachments);
    if (!TranslateExpression(t, error)) return false;
    if (plan.kind == Plan::SelectInto) {
        // This kind of plan leaves statements empty; kind, intoTable and selectSql describe the
        // work.
        plan.selectSql = Emit(t);
        return true;
    }
    if (IsKeyword(t[0], "SELECT")) {
        plan.isSelect = true;
        // A query that reads from another file gets no updatable form.
        if (plan.attachments.empty()) {
            QString table;
            const int at = UpdatableInsertPoint(t, table);
            if (at > 0) {
                // The alias (if any) is what the select list can name.
                QString qualifier = table;
                // at is FROM and at + 1 the table, so the alias, with or without AS, begins here.
                // Once a table has an alias, SQLite no longer knows it by its own name, so the row
                // id must be qualified with the alias.
                const int q = at + 2;
                if (q < int(t.size()) && IsKeyword(t[q], "AS") && q + 1 < int(t.size())) qualifier = t[q + 1].text;
                else if (q < int(t.size()) && IsName(t[q]) && !IsKeyword(t[q], "WHERE") && !IsKeyword(t[q], "ORDER") &&
                         !IsKeyword(t[q], "LIMIT"))
                    qualifier = t[q].text;
                // The addition goes into a copy, so statements keeps the columns the query asked
                // for. SELECT Nombre FROM Clientes c gives SELECT Nombre, "c".rowid FROM Clientes
                // c, with the row id as the last column.
                Toks u = t;
                u.insert(u.begin() + at, Make(Tok::Raw, QStringLiteral(", ") + QuoteIdent(qualifier) +
                                                            QStringLiteral(".rowid"), QString()));
                plan.updatableSql = Emit(u);
                plan.baseTable = table;
            }
        }
    }
    plan.statements << Emit(t);
    if (!plan.updatableSql.isEmpty()) {
        // Read from the text as it will run, decided once per statement.
        std::vector<Token> ran;
        QString error;
        // The emitted text is read again because a LIMIT made from TOP is hidden inside a Raw
        // token until then. Quoted names come back as String tokens, so a column called "Order" is
        // not mistaken for the ORDER clause.
        if (Tokenize(plan.statements.first(), ran, error)) {
            plan.wholeTable = true;
            int depth = 0;
            for (const Token& k : ran) {
                // Only clauses of the outer query count; a WHERE inside a subquery of the select
                // list does not restrict the table.
                if (IsOp(k, "(")) ++depth;
                else if (IsOp(k, ")")) --depth;
                else if (depth == 0 && (IsKeyword(k, "WHERE") || IsKeyword(k, "ORDER") || IsKeyword(k, "LIMIT") ||
                                        IsKeyword(k, "OFFSET")))
                    plan.wholeTable = false;
            }
        }
    }
    return true;
}

}  // namespace

// For callers that have a name and an Access type but no full statement. If the type cannot be
// read, the result is the quoted name alone, a column without a type.
QString ColumnDefinition(const QString& name, const QString& accessType) {
    std::vector<Token> t;
    QString error;
    if (!Tokenize(accessType, t, error)) return QuoteIdent(name);
    Token n;
    // Inserted as a QIdent, so a name with spaces or equal to a keyword is still taken as a name.
    n.type = Tok::QIdent;
    n.text = name;
    t.insert(t.begin(), n);
    QString out;
    if (!ColumnDef(t, 0, int(t.size()), out, error)) return QuoteIdent(name);
    return out;
}

// Reports failure through error in the returned plan. A ";" within a text is part of its String
// token and does not end the statement.
Plan TranslateUncached(const QString& accessSql) {
    Plan plan;
    std::vector<Token> toks;
    if (!Tokenize(accessSql, toks, plan.error)) return plan;
    // One statement only: a ";" may end it, but nothing may follow, so a
    // text pieced together from a value can never run a second statement.
    int depth = 0;
    size_t end = toks.size();
    for (size_t i = 0; i < toks.size(); ++i) {
        if (IsOp(toks[i], "(")) ++depth;
        else if (IsOp(toks[i], ")")) --depth;
        if (depth == 0 && IsOp(toks[i], ";")) {
            end = i;
            break;
        }
    }
    // Further semicolons are tolerated: "SELECT 1;;" passes, while "SELECT 1; SELECT 2" is
    // refused.
    for (size_t i = end; i < toks.size(); ++i) {
        if (IsOp(toks[i], ";")) continue;
        plan.error = QStringLiteral("se esperaba una sola instrucción; sobra el texto tras el punto y coma");
        return plan;
    }
    toks.resize(end);
    if (toks.empty()) { plan.error = QStringLiteral("instrucción vacía"); return plan; }
    TranslateOne(std::move(toks), plan);
    return plan;
}

namespace {
// QCache owns its entries and deletes them on eviction. The holder is what gets deleted; the plan
// itself lives on while a caller still has a shared pointer to it.
struct PlanHolder {
    std::shared_ptr<const Plan> plan;
};
// Guards lookups as well as insertions, because QCache::object also changes the order of recent
// use.
QMutex& CacheMutex() {
    static QMutex m;
    return m;
}
QCache<QString, PlanHolder>& Cache() {
    // Entries are inserted at the default cost of 1, so the limit is 512 statements, and the least
    // recently used go first.
    static QCache<QString, PlanHolder> cache(512);
    return cache;
}
}  // namespace

// Builds the plan for reading a whole table directly, without tokenizing or caching. The fields
// must match what TranslateOne would set for such a query, with the row id as the last column of
// updatableSql.
std::shared_ptr<const Plan> TablePlan(const QString& table) {
    auto plan = std::make_shared<Plan>();
    const QString quoted = QuoteIdent(table);
    plan->isSelect = true;
    plan->statements << QStringLiteral("SELECT * FROM ") + quoted;
    plan->updatableSql = QStringLiteral("SELECT *, ") + quoted + QStringLiteral(".rowid FROM ") + quoted;
    plan->baseTable = table;
    plan->wholeTable = true;
    return plan;
}

std::shared_ptr<const Plan> Translate(const QString& accessSql) {
    {
        QMutexLocker lock(&CacheMutex());
        // The shared pointer is copied while the lock is still held, so an eviction by another
        // thread cannot take the plan away.
        if (PlanHolder* h = Cache().object(accessSql)) return h->plan;
    }
    // Translation runs without the lock, so a long statement does not hold up other threads. Two
    // threads may translate the same text at once; the later insertion replaces the earlier entry,
    // and both plans remain usable. Plans with an error are cached too.
    auto plan = std::make_shared<const Plan>(TranslateUncached(accessSql));
    QMutexLocker lock(&CacheMutex());
    Cache().insert(accessSql, new PlanHolder{plan});
    return plan;
}

}  // namespace db::sql
