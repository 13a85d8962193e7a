/*
 * Turns the text of a search criterion into a test on the rows a recordset holds in memory.
 * Criteria::Compile hands the tokens to Parser, whose tree of Nodes CompiledCriteria evaluates
 * directly on the window's cells or, through ToSql, rewrites as a condition with bound values.
 * What Parser does not support, such as arithmetic or function calls, goes to CompileSql, which
 * lets SQLite evaluate it row by row. Both ways treat an unknown (Null) result as no match. The
 * compiled objects keep a reference to the recordset and column positions in it, so they must not
 * outlive it or a change of its columns.
 */
#include "platform/db/Criteria.h"

#include "platform/db/AccessText.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlTranslator.h"

#include <sqlite3.h>

#include <QSet>
#include <cstring>

namespace db {

namespace {

using sql::Tok;
using sql::Token;

// The three results of an SQL condition. Null means unknown, as after a comparison with a Null
// value.
enum class Tri { False, True, Null };

// Unknown stays unknown under NOT, so a row whose field is Null matches neither a comparison nor
// its negation.
Tri Not(Tri v) { return v == Tri::Null ? Tri::Null : v == Tri::True ? Tri::False : Tri::True; }

// A value to compare: a row's cell or a constant of the criteria.
struct View {
    // A View left as constructed is a Null value; Operand and the Null literal rely on that.
    Cell::Type type = Cell::Null;
    qint64 i = 0;
    double d = 0;
    const char* s = nullptr;  // UTF-8 text
    int n = 0;
    Kind kind = Kind::Any;
    bool IsNull() const { return type == Cell::Null; }
    bool IsNumber() const { return type == Cell::Int || type == Cell::Real; }
    double Number() const { return type == Cell::Int ? double(i) : d; }
    QString Text() const { return IsNumber() ? (type == Cell::Int ? QString::number(i) : text::NumberText(d))
                                             : QString::fromUtf8(s, n); }
};

// One node of the parsed criterion. Kids hold the operands in a fixed order: both sides for Or,
// And and Cmp; value and pattern for Like; value, low and high for Between; value and then the
// list items for In. A new node is a Null constant until it is given something else.
struct Node {
    enum Type { Or, And, NotOp, Truthy, Cmp, Like, IsNull, Between, In, Field, Const };
    Type type = Const;
    int op = 0;  // Cmp: 0 =, 1 <>, 2 <, 3 <=, 4 >, 5 >=
    bool negate = false;
    std::vector<std::unique_ptr<Node>> kids;
    int field = -1;
    Kind kind = Kind::Any;
    QByteArray utf8;  // a text constant
    View value;       // a constant
    // Built while parsing when the pattern is a non-Null constant, so it is not compiled again for
    // each row; otherwise it stays empty.
    std::unique_ptr<text::LikePattern> pattern;

    // value.s points into this node's own utf8, so those bytes must not change afterwards. Nodes
    // are passed on by unique_ptr and keep their address.
    void SetText(const QString& t, Kind k = Kind::Any) {
        utf8 = t.toUtf8();
        value.type = Cell::Text;
        value.s = utf8.constData();
        value.n = int(utf8.size());
        value.kind = k;
        kind = k;
    }
    void SetInt(qint64 v) { value.type = Cell::Int; value.i = v; }
    void SetReal(double v) { value.type = Cell::Real; value.d = v; }
};

// Unquoted words that neither Parser nor CompileSql takes for field names. A field with such a
// name has to be written as a quoted identifier.
const QSet<QString>& Keywords() {
    static const QSet<QString> k = {"AND", "OR", "NOT", "LIKE", "IS", "NULL", "BETWEEN", "IN", "TRUE", "FALSE",
                                    "MOD", "CASE", "WHEN", "THEN", "ELSE", "END", "ESCAPE", "XOR"};
    return k;
}

// Compares two values as the database would; false when either is Null.
bool CompareViews(const View& a, const View& b, int& r) {
    // r is not written here, so it may be read only after a true result.
    if (a.IsNull() || b.IsNull()) return false;
    const bool ta = a.type == Cell::Text || a.type == Cell::Blob;
    const bool tb = b.type == Cell::Text || b.type == Cell::Blob;
    if (ta && tb) {
        if (a.kind == Kind::Date || b.kind == Kind::Date) {  // stored dates: plain byte order
            // Only the common length is compared; when that part is equal, the shorter text sorts
            // first.
            const int c = std::memcmp(a.s, b.s, size_t(std::min(a.n, b.n)));
            r = c != 0 ? c : (a.n < b.n ? -1 : a.n > b.n ? 1 : 0);
        } else {
            r = text::Compare(a.s, a.n, b.s, b.n);
        }
        return true;
    }
    // Whole numbers are compared as such because doubles are not exact beyond 2^53:
    // 9007199254740993 would equal 9007199254740992.
    if (a.type == Cell::Int && b.type == Cell::Int) {
        r = a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
        return true;
    }
    if (a.IsNumber() && b.IsNumber()) {
        const double x = a.Number(), y = b.Number();
        r = x < y ? -1 : x > y ? 1 : 0;
        return true;
    }
    // A number and a text: the text read as a number when it is one.
    const View& num = a.IsNumber() ? a : b;
    const View& other = a.IsNumber() ? b : a;
    double d;
    if (text::ParseNumber(other.Text(), d)) {
        // The converted number goes back to the side it came from, so the sign of r still means a
        // against b: text '10' against 9 gives x = 10, y = 9 and r = 1.
        const double x = a.IsNumber() ? num.Number() : d, y = a.IsNumber() ? d : num.Number();
        r = x < y ? -1 : x > y ? 1 : 0;
        return true;
    }
    // A text that is no number turns this into a comparison of texts: 5 against 'abc' compares "5"
    // with "abc".
    r = text::Compare(a.Text(), b.Text());
    return true;
}

// Recursive descent over the tokens, one method per precedence level: OR is loosest, then AND,
// then NOT, then a single predicate. A null result leaves its reason behind: trailing for text
// after a complete criterion, missingField for an unknown name, unsupported for what this grammar
// lacks. Compile chooses from these between an error and CompileSql.
class Parser {
public:
    Parser(const std::vector<Token>& t, const RecordsetImpl& rs) : t_(t), rs_(rs) {}

    std::unique_ptr<Node> Parse() {
        auto n = ParseOr();
        if (n && i_ != t_.size()) {
            // A complete criterion followed by text that cannot carry the
            // expression on (a value, a name, a ";") is a mistake, never
            // something to run with its tail ignored. Operators go on to
            // the general translation.
            static const char* const carryOn[] = {"AND", "OR", "XOR", "EQV", "IMP", "MOD", "LIKE",
                                                  "IS", "IN", "BETWEEN", "NOT"};
            const Token& k = t_[i_];
            // "Total > 5 7" stops at 7 and is refused, while "(Total) > 5" stops at > and goes on
            // to CompileSql.
            bool carries = k.type == Tok::Op && k.text != QLatin1String(";");
            for (const char* w : carryOn) carries = carries || sql::IsKeyword(k, w);
            if (!carries) trailing = k.text.isEmpty() ? QStringLiteral("?") : k.text;
            return Fail();
        }
        return n;
    }
    bool unsupported = false;
    QString trailing;
    QString missingField;

private:
    std::unique_ptr<Node> Fail() {
        unsupported = true;
        return nullptr;
    }
    bool AtKeyword(const char* w) const { return i_ < t_.size() && sql::IsKeyword(t_[i_], w); }
    bool AtOp(const char* op) const {
        return i_ < t_.size() && t_[i_].type == Tok::Op && t_[i_].text == QLatin1String(op);
    }

    std::unique_ptr<Node> ParseOr() {
        auto left = ParseAnd();
        if (!left) return nullptr;
        // Each turn wraps what was read so far, so a OR b OR c becomes ((a OR b) OR c).
        while (AtKeyword("OR")) {
            ++i_;
            auto right = ParseAnd();
            if (!right) return nullptr;
            auto n = std::make_unique<Node>();
            n->type = Node::Or;
            n->kids.push_back(std::move(left));
            n->kids.push_back(std::move(right));
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Node> ParseAnd() {
        auto left = ParseNot();
        if (!left) return nullptr;
        while (AtKeyword("AND")) {
            ++i_;
            auto right = ParseNot();
            if (!right) return nullptr;
            auto n = std::make_unique<Node>();
            n->type = Node::And;
            n->kids.push_back(std::move(left));
            n->kids.push_back(std::move(right));
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Node> ParseNot() {
        // NOT takes the whole predicate after it: NOT a = 1 means NOT (a = 1). The recursion
        // allows NOT NOT.
        if (AtKeyword("NOT")) {
            ++i_;
            auto inner = ParseNot();
            if (!inner) return nullptr;
            auto n = std::make_unique<Node>();
            n->type = Node::NotOp;
            n->kids.push_back(std::move(inner));
            return n;
        }
        return ParsePredicate();
    }

    std::unique_ptr<Node> ParsePredicate() {
        if (AtOp("(")) {
            // A parenthesised condition (an operand in parentheses is not supported here).
            ++i_;
            auto inner = ParseOr();
            // Any failure inside the parentheses counts as unsupported, even an unknown field.
            // "(Total + 1) > 5" fails at the + and is left to SQLite.
            if (!inner || !AtOp(")")) return Fail();
            ++i_;
            return inner;
        }
        auto lhs = ParseOperand();
        if (!lhs) return nullptr;
        static const char* const ops[] = {"=", "<>", "<", "<=", ">", ">="};
        // The position in ops becomes Node::op. Compare and the ops and flipped tables in Emit use
        // the same numbering, so they must change together.
        for (int k = 0; k < 6; ++k) {
            if (AtOp(ops[k]) || (k == 1 && AtOp("!="))) {
                ++i_;
                auto rhs = ParseOperand();
                if (!rhs) return nullptr;
                auto n = std::make_unique<Node>();
                n->type = Node::Cmp;
                n->op = k;
                n->kids.push_back(std::move(lhs));
                n->kids.push_back(std::move(rhs));
                return n;
            }
        }
        bool negate = false;
        if (AtKeyword("NOT")) { negate = true; ++i_; }
        if (AtKeyword("LIKE")) {
            ++i_;
            auto rhs = ParseOperand();
            if (!rhs) return nullptr;
            auto n = std::make_unique<Node>();
            n->type = Node::Like;
            n->negate = negate;
            if (rhs->type == Node::Const && !rhs->value.IsNull())
                n->pattern = std::make_unique<text::LikePattern>(rhs->value.Text());
            n->kids.push_back(std::move(lhs));
            n->kids.push_back(std::move(rhs));
            return n;
        }
        if (AtKeyword("BETWEEN")) {
            ++i_;
            auto lo = ParseOperand();
            // This AND belongs to BETWEEN and is consumed here, before ParseAnd can see it: "a
            // BETWEEN 1 AND 5 AND b = 2" gives And(Between, Cmp).
            if (!lo || !AtKeyword("AND")) return Fail();
            ++i_;
            auto hi = ParseOperand();
            if (!hi) return nullptr;
            auto n = std::make_unique<Node>();
            n->type = Node::Between;
            n->negate = negate;
            n->kids.push_back(std::move(lhs));
            n->kids.push_back(std::move(lo));
            n->kids.push_back(std::move(hi));
            return n;
        }
        if (AtKeyword("IN")) {
            ++i_;
            if (!AtOp("(")) return Fail();
            ++i_;
            auto n = std::make_unique<Node>();
            n->type = Node::In;
            n->negate = negate;
            n->kids.push_back(std::move(lhs));
            for (;;) {
                // An empty list fails here at the closing parenthesis, so an In node has at least
                // one item and Emit gets its column name from it.
                auto item = ParseOperand();
                if (!item) return nullptr;
                n->kids.push_back(std::move(item));
                if (AtOp(",")) { ++i_; continue; }
                if (AtOp(")")) { ++i_; break; }
                return Fail();
            }
            return n;
        }
        // NOT after an operand is understood only before LIKE, BETWEEN and IN.
        if (negate) return Fail();
        if (AtKeyword("IS")) {
            ++i_;
            auto n = std::make_unique<Node>();
            n->type = Node::IsNull;
            if (AtKeyword("NOT")) { n->negate = true; ++i_; }
            if (!AtKeyword("NULL")) return Fail();
            ++i_;
            n->kids.push_back(std::move(lhs));
            return n;
        }
        // A lone operand is a condition by its truth (yes/no fields).
        if (i_ == t_.size() || AtKeyword("AND") || AtKeyword("OR") || AtOp(")")) {
            auto n = std::make_unique<Node>();
            n->type = Node::Truthy;
            n->kids.push_back(std::move(lhs));
            return n;
        }
        return Fail();
    }

    std::unique_ptr<Node> ParseOperand() {
        if (i_ >= t_.size()) return Fail();
        const Token& k = t_[i_];
        auto n = std::make_unique<Node>();
        n->type = Node::Const;
        switch (k.type) {
        case Tok::String: n->SetText(k.text); ++i_; return n;
        case Tok::Date: n->SetText(k.text, Kind::Date); ++i_; return n;
        case Tok::Number: {
            ++i_;
            bool ok = false;
            // Digits that fit 64 bits stay whole; 2.5 or a longer number becomes a double.
            const qint64 v = k.text.toLongLong(&ok);
            if (ok) n->SetInt(v);
            else n->SetReal(k.text.toDouble());
            return n;
        }
        case Tok::Op:
            // A minus is taken only as the sign of a number literal; before a field or a
            // parenthesis it is unsupported here.
            if (k.text == QLatin1String("-") && i_ + 1 < t_.size() && t_[i_ + 1].type == Tok::Number) {
                i_ += 2;
                bool ok = false;
                const qint64 v = t_[i_ - 1].text.toLongLong(&ok);
                if (ok) n->SetInt(-v);
                else n->SetReal(-t_[i_ - 1].text.toDouble());
                return n;
            }
            return Fail();
        case Tok::Ident:
        case Tok::QIdent: {
            if (k.type == Tok::Ident) {
                // Yes is -1, the form BindValue gives a bool, so comparing a yes/no field with
                // True finds the stored value.
                if (sql::IsKeyword(k, "True")) { n->SetInt(-1); ++i_; return n; }
                if (sql::IsKeyword(k, "False")) { n->SetInt(0); ++i_; return n; }
                if (sql::IsKeyword(k, "Null")) { ++i_; return n; }
                if (Keywords().contains(k.text.toUpper())) return Fail();
            }
            // A name before an opening parenthesis is a function call, which is left to
            // CompileSql.
            if (i_ + 1 < t_.size() && t_[i_ + 1].type == Tok::Op && t_[i_ + 1].text == QLatin1String("(")) return Fail();
            QString name = k.text;
            ++i_;
            if (i_ + 1 < t_.size() && t_[i_].type == Tok::Op &&
                (t_[i_].text == QLatin1String(".") || t_[i_].text == QLatin1String("!")) &&
                (t_[i_ + 1].type == Tok::Ident || t_[i_ + 1].type == Tok::QIdent)) {
                const QString qualified = name + QLatin1Char('.') + t_[i_ + 1].text;
                // The qualified name is tried first because two tables may share a column name;
                // failing that, the part after the dot or ! is looked up alone.
                name = rs_.Index(qualified) >= 0 ? qualified : t_[i_ + 1].text;
                i_ += 2;
            }
            const int idx = rs_.Index(name);
            if (idx < 0) {
                // unsupported is not set here, which is how Compile knows to report the unknown
                // field instead of trying SQLite.
                missingField = name;
                return nullptr;
            }
            n->type = Node::Field;
            n->field = idx;
            n->kind = rs_.cols[size_t(idx)].kind;
            return n;
        }
        default: return Fail();
        }
    }

    const std::vector<Token>& t_;
    const RecordsetImpl& rs_;
    size_t i_ = 0;
};

// A parsed criterion evaluated without SQLite. Rows are window rows, and the fields the criterion
// uses must have been read before: Operand does not fetch Unread cells.
class CompiledCriteria : public Criteria {
public:
    CompiledCriteria(std::unique_ptr<Node> root, const RecordsetImpl& rs) : root_(std::move(root)), rs_(rs) {}
    bool Matches(long long row) override { return Eval(*root_, row) == Tri::True; }

    // The outputs are written only on success. Emit may already have added binds when it meets a
    // node it cannot express, hence the local copies.
    bool ToSql(QString& where, QVariantList& binds) const override {
        QString out;
        QVariantList values;
        if (!Emit(*root_, out, values)) return false;
        where = out;
        binds = values;
        return true;
    }

private:
    // Texts are viewed in place in the recordset's arena, not copied, so a View must not be kept
    // while the window is refilled. A node that is neither constant nor field yields Null.
    View Operand(const Node& n, qint64 row) const {
        if (n.type == Node::Const) return n.value;
        View v;
        if (n.type != Node::Field) return v;
        const Cell& c = rs_.At(row, n.field);
        v.type = c.type;
        v.kind = n.kind;
        switch (c.type) {
        case Cell::Int: v.i = c.i; break;
        case Cell::Real: v.d = c.d; break;
        case Cell::Text:
        case Cell::Blob: v.s = rs_.Bytes(c); v.n = int(c.len); break;
        default: break;
        }
        return v;
    }

    Tri Compare(const Node& a, const Node& b, int op, qint64 row) const {
        int r;
        if (!CompareViews(Operand(a, row), Operand(b, row), r)) return Tri::Null;
        bool res = false;
        switch (op) {
        case 0: res = r == 0; break;
        case 1: res = r != 0; break;
        case 2: res = r < 0; break;
        case 3: res = r <= 0; break;
        case 4: res = r > 0; break;
        case 5: res = r >= 0; break;
        }
        return res ? Tri::True : Tri::False;
    }

    Tri Eval(const Node& n, qint64 row) const {
        switch (n.type) {
        case Node::Or: {
            const Tri a = Eval(*n.kids[0], row);
            // True decides OR whatever the other side is; False and Null give Null.
            if (a == Tri::True) return Tri::True;
            const Tri b = Eval(*n.kids[1], row);
            if (b == Tri::True) return Tri::True;
            return a == Tri::Null || b == Tri::Null ? Tri::Null : Tri::False;
        }
        case Node::And: {
            const Tri a = Eval(*n.kids[0], row);
            // False decides AND even beside Null; True and Null give Null.
            if (a == Tri::False) return Tri::False;
            const Tri b = Eval(*n.kids[1], row);
            if (b == Tri::False) return Tri::False;
            return a == Tri::Null || b == Tri::Null ? Tri::Null : Tri::True;
        }
        case Node::NotOp: return Not(Eval(*n.kids[0], row));
        case Node::Cmp: return Compare(*n.kids[0], *n.kids[1], n.op, row);
        case Node::Like: {
            const View v = Operand(*n.kids[0], row);
            const View p = Operand(*n.kids[1], row);
            if (v.IsNull() || p.IsNull()) return Tri::Null;
            bool m;
            // A text is matched on its stored UTF-8 bytes, while a number has to be written out as
            // text first. The last branch, for a pattern that comes from a field, compiles it anew
            // for each row.
            if (n.pattern && !v.IsNumber()) m = n.pattern->Matches(v.s, v.n);
            else if (n.pattern) m = n.pattern->Matches(v.Text());
            else m = text::LikePattern(p.Text()).Matches(v.Text());
            return m != n.negate ? Tri::True : Tri::False;
        }
        case Node::IsNull: {
            const bool isNull = Operand(*n.kids[0], row).IsNull();
            return isNull != n.negate ? Tri::True : Tri::False;
        }
        case Node::Between: {
            const Tri lo = Compare(*n.kids[0], *n.kids[1], 5, row);
            const Tri hi = Compare(*n.kids[0], *n.kids[2], 3, row);
            Tri r;
            // The two halves combine as AND does: 5 BETWEEN 7 AND Null is False because 5 >= 7
            // already fails, so its negation is True.
            if (lo == Tri::False || hi == Tri::False) r = Tri::False;
            else if (lo == Tri::Null || hi == Tri::Null) r = Tri::Null;
            else r = Tri::True;
            return n.negate ? Not(r) : r;
        }
        case Node::In: {
            bool sawNull = false;
            for (size_t k = 1; k < n.kids.size(); ++k) {
                const Tri e = Compare(*n.kids[0], *n.kids[k], 0, row);
                if (e == Tri::True) return n.negate ? Tri::False : Tri::True;
                if (e == Tri::Null) sawNull = true;
            }
            // A Null item leaves it open whether the value is in the list: 2 NOT IN (1, Null) is
            // Null and the row does not match.
            if (sawNull) return Tri::Null;
            return n.negate ? Tri::True : Tri::False;
        }
        case Node::Truthy: {
            const View v = Operand(*n.kids[0], row);
            if (v.IsNull()) return Tri::Null;
            double d = 0;
            if (v.IsNumber()) d = v.Number();
            else if (!text::ParseNumber(v.Text(), d)) return Tri::False;
            return d != 0 ? Tri::True : Tri::False;
        }
        default: return Tri::Null;
        }
    }

    // SQL compares a column with a constant as Matches does only for these
    // pairs: texts under the program's collation, stored dates byte by byte
    // against date literals, numbers against numbers (or texts that read as
    // numbers). Anything else is left to the row-by-row test.
    bool Operand(const Node& field, const Node& value, QString& column, QVariant& bind) const {
        // Only a field first and a constant second are accepted; for a comparison, Emit calls
        // again with the sides exchanged.
        if (field.type != Node::Field || value.type != Node::Const) return false;
        const RecordsetImpl::Column& col = rs_.cols[size_t(field.field)];
        // The condition names a column of the table itself, and an expression has no origin to
        // name.
        if (!col.editable || col.origin.isEmpty()) return false;
        column = sql::QuoteIdent(col.origin);
        const View& v = value.value;
        // Comparing with a bound Null is Null in SQL too, so the kind of the column does not
        // matter.
        if (v.IsNull()) {
            bind = QVariant();
            return true;
        }
        switch (col.kind) {
        case Kind::Text:
            // CompareViews goes by bytes when a date literal takes part, which the collation of a
            // text column would not do.
            if (v.type != Cell::Text || v.kind == Kind::Date) return false;
            if (rs_.CollationOf(field.field).compare(QLatin1String(sql::kCollation), Qt::CaseInsensitive) != 0) return false;
            bind = QString::fromUtf8(v.s, v.n);
            return true;
        case Kind::Date: {
            if (v.type != Cell::Text || v.kind != Kind::Date) return false;
            const QString& collation = rs_.CollationOf(field.field);
            // Without a declared collation SQLite compares with BINARY, which is the byte order
            // needed.
            if (!collation.isEmpty() && collation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0)
                return false;
            bind = QString::fromUtf8(v.s, v.n);
            return true;
        }
        case Kind::Int:
        case Kind::Real:
        case Kind::Bool: {
            if (v.type == Cell::Int) { bind = v.i; return true; }
            if (v.type == Cell::Real) { bind = v.d; return true; }
            double d;
            if (v.type == Cell::Text && v.kind != Kind::Date && text::ParseNumber(v.Text(), d)) {
                // Bound as the number it reads as, the same value CompareViews would use.
                bind = d;
                return true;
            }
            return false;
        }
        default: return false;
        }
    }

    // Writes the SQL of a subtree, or returns false when a part cannot be expressed. Binds are
    // added in the order of the ? marks in the text, so the left kid must be emitted before the
    // right one. Each piece is wrapped in parentheses, which keeps the grouping of the tree
    // whatever the precedence in SQL.
    bool Emit(const Node& n, QString& out, QVariantList& binds) const {
        static const char* const ops[] = {"=", "<>", "<", "<=", ">", ">="};
        // The operator with its sides exchanged: 5 < Total is op 2, and flipped[2] is 4, giving
        // Total > 5.
        static const int flipped[] = {0, 1, 4, 5, 2, 3};
        switch (n.type) {
        case Node::Or:
        case Node::And: {
            QString a, b;
            if (!Emit(*n.kids[0], a, binds) || !Emit(*n.kids[1], b, binds)) return false;
            out = QLatin1Char('(') + a + (n.type == Node::Or ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + b +
                  QLatin1Char(')');
            return true;
        }
        case Node::NotOp: {
            QString a;
            if (!Emit(*n.kids[0], a, binds)) return false;
            out = QStringLiteral("(NOT ") + a + QLatin1Char(')');
            return true;
        }
        case Node::Truthy: {
            const Node& f = *n.kids[0];
            if (f.type != Node::Field) return false;
            const RecordsetImpl::Column& col = rs_.cols[size_t(f.field)];
            // Eval also accepts texts that read as numbers; here only numeric and yes/no columns
            // become SQL.
            if (!col.editable || col.origin.isEmpty() ||
                (col.kind != Kind::Int && col.kind != Kind::Real && col.kind != Kind::Bool))
                return false;
            out = QLatin1Char('(') + sql::QuoteIdent(col.origin) + QStringLiteral(" <> 0)");
            return true;
        }
        case Node::IsNull: {
            const Node& f = *n.kids[0];
            if (f.type != Node::Field) return false;
            const RecordsetImpl::Column& col = rs_.cols[size_t(f.field)];
            if (!col.editable || col.origin.isEmpty()) return false;
            out = QLatin1Char('(') + sql::QuoteIdent(col.origin) +
                  (n.negate ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)"));
            return true;
        }
        case Node::Cmp: {
            QString column;
            QVariant v;
            int op = n.op;
            if (!Operand(*n.kids[0], *n.kids[1], column, v)) {
                if (!Operand(*n.kids[1], *n.kids[0], column, v)) return false;
                op = flipped[op];
            }
            out = QLatin1Char('(') + column + QLatin1Char(' ') + QLatin1String(ops[op]) + QStringLiteral(" ?)");
            binds << v;
            return true;
        }
        case Node::Between: {
            QString column, c2;
            QVariant lo, hi;
            if (!Operand(*n.kids[0], *n.kids[1], column, lo) || !Operand(*n.kids[0], *n.kids[2], c2, hi)) return false;
            // Both texts go into one arg call, so a %1 or %2 inside the column name is not
            // replaced in turn.
            out = QStringLiteral("(%1(%2 >= ? AND %2 <= ?))").arg(n.negate ? QStringLiteral("NOT ") : QString(), column);
            binds << lo << hi;
            return true;
        }
        case Node::In: {
            QString column;
            QStringList marks;
            QVariantList values;
            for (size_t k = 1; k < n.kids.size(); ++k) {
                QVariant v;
                // One item that cannot be bound rejects the whole list, and with it the whole
                // criterion.
                if (!Operand(*n.kids[0], *n.kids[k], column, v)) return false;
                values << v;
                marks << QStringLiteral("?");
            }
            out = QLatin1Char('(') + column + (n.negate ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) +
                  marks.join(QLatin1Char(',')) + QStringLiteral("))");
            binds << values;
            return true;
        }
        case Node::Like: {
            const Node& f = *n.kids[0];
            const Node& p = *n.kids[1];
            if (f.type != Node::Field || p.type != Node::Const || p.value.type != Cell::Text) return false;
            const RecordsetImpl::Column& col = rs_.cols[size_t(f.field)];
            if (!col.editable || col.origin.isEmpty() || col.kind != Kind::Text) return false;
            out = QLatin1Char('(') + sql::QuoteIdent(col.origin) +
                  (n.negate ? QStringLiteral(" NOT LIKE ?)") : QStringLiteral(" LIKE ?)"));
            // The pattern is bound as written; for SQL and Matches to agree, LIKE on the
            // connection has to read patterns as LikePattern does.
            binds << QString::fromUtf8(p.value.s, p.value.n);
            return true;
        }
        default: return false;
        }
    }

    std::unique_ptr<Node> root_;
    const RecordsetImpl& rs_;
};

// Any other criteria: SQLite evaluates the translated expression with the
// row's fields bound as parameters.
class SqlCriteria : public Criteria {
public:
    SqlCriteria(sqlite3_stmt* st, std::vector<int> cols, const RecordsetImpl& rs)
        : st_(st), cols_(std::move(cols)), rs_(rs) {}
    // The statement belongs to this object alone; it is not in the connection's cache.
    ~SqlCriteria() override { sqlite3_finalize(st_); }
    bool Matches(long long row) override {
        if (!rs_.db || !rs_.db->IsOpen()) {
            RaiseNotOpen();
            return false;
        }
        // Parameter k + 1 is the field cols_[k], the numbering CompileSql gave, so each row
        // overwrites all the binds of the one before.
        for (size_t k = 0; k < cols_.size(); ++k) rs_.Bind(st_, int(k) + 1, rs_.At(row, cols_[k]));
        const int rc = sqlite3_step(st_);
        bool match = false;
        // The SELECT has no FROM and yields one row, so any other result is an error.
        if (rc == SQLITE_ROW) match = sqlite3_column_int(st_, 0) != 0;
        else RaiseSqlite(sqlite3_db_handle(st_), rc);
        // SQLite refuses new binds on a statement that was stepped and not reset, so this must
        // happen before the next row.
        sqlite3_reset(st_);
        return match;
    }

private:
    sqlite3_stmt* st_;
    std::vector<int> cols_;
    const RecordsetImpl& rs_;
};

// Replaces the fields among the tokens by numbered parameters and prepares the result as a SELECT
// without a table. The tokens come by value because they are rewritten here; text serves only for
// error messages.
std::unique_ptr<Criteria> CompileSql(std::vector<Token> t, const RecordsetImpl& rs, const QString& text) {
    if (!rs.db || !rs.db->IsOpen()) {
        RaiseNotOpen();
        return nullptr;
    }
    std::vector<int> cols;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].type != Tok::Ident && t[i].type != Tok::QIdent) continue;
        if (t[i].type == Tok::Ident && Keywords().contains(t[i].text.toUpper())) continue;
        // A function name stays as it is, even when a field is called the same.
        if (i + 1 < t.size() && t[i + 1].type == Tok::Op && t[i + 1].text == QLatin1String("(")) continue;
        QString name = t[i].text;
        size_t last = i;
        if (i + 2 < t.size() && t[i + 1].type == Tok::Op &&
            (t[i + 1].text == QLatin1String(".") || t[i + 1].text == QLatin1String("!")) &&
            (t[i + 2].type == Tok::Ident || t[i + 2].type == Tok::QIdent)) {
            const QString qualified = name + QLatin1Char('.') + t[i + 2].text;
            name = rs.Index(qualified) >= 0 ? qualified : t[i + 2].text;
            last = i + 2;
        }
        const int idx = rs.Index(name);
        if (idx < 0) continue;  // SQLite will name what it does not know
        auto at = std::find(cols.begin(), cols.end(), idx);
        // A repeated field keeps its first number: in "Total * 2 > 10 AND Total < 50" both become
        // ?1 and the value is bound once.
        const int number = at == cols.end() ? int(cols.size()) + 1 : int(at - cols.begin()) + 1;
        if (at == cols.end()) cols.push_back(idx);
        // The row's value compares as the column would: texts with the
        // program's collation, numbers with numeric affinity.
        const Kind kind = rs.cols[size_t(idx)].kind;
        QString param = QStringLiteral("?%1").arg(number);
        if (kind == Kind::Text) param = QStringLiteral("(CAST(%1 AS TEXT) COLLATE %2)").arg(param, QLatin1String(sql::kCollation));
        else if (kind == Kind::Int || kind == Kind::Real || kind == Kind::Bool) param = QStringLiteral("CAST(%1 AS NUMERIC)").arg(param);
        t[i].type = Tok::Raw;
        t[i].text = param;
        // A dotted name took three tokens and is now one; for a plain name last equals i and the
        // range is empty.
        t.erase(t.begin() + long(i) + 1, t.begin() + long(last) + 1);
    }
    QString error;
    if (!sql::TranslateExpression(t, error)) {
        RaiseSyntax(error, text);
        return nullptr;
    }
    // CASE sends Null to ELSE, so an unknown result gives 0, as Matches in CompiledCriteria gives
    // false.
    const QString sqlText = QStringLiteral("SELECT CASE WHEN (") + sql::Emit(t) + QStringLiteral(") THEN 1 ELSE 0 END");
    const QByteArray u = sqlText.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(rs.db->handle, u.constData(), int(u.size()), &st, &tail);
    if (rc != SQLITE_OK) {
        RaiseSqlite(rs.db->handle, rc, text);
        sqlite3_finalize(st);
        return nullptr;
    }
    // sqlite3_prepare_v2 compiles only the first statement; what is left in tail would otherwise
    // be ignored silently.
    if (!st || (tail && QByteArray(tail).trimmed().size() > 0)) {
        sqlite3_finalize(st);
        RaiseSyntax(QStringLiteral("sobra texto tras el criterio"), text);
        return nullptr;
    }
    // From here on SqlCriteria finalizes the statement; the error paths above do it themselves.
    return std::make_unique<SqlCriteria>(st, std::move(cols), rs);
}

}  // namespace

// Null means failure, with the error recorded. The order of the tests on parser matters: trailing
// is set together with unsupported, so it has to be looked at before falling back to SQLite.
std::unique_ptr<Criteria> Criteria::Compile(const QString& text, const RecordsetImpl& rs) {
    std::vector<Token> t;
    QString error;
    if (!sql::Tokenize(text, t, error)) {
        RaiseSyntax(error, text);
        return nullptr;
    }
    if (t.empty()) {
        RaiseSyntax(QStringLiteral("criterio vacío"), text);
        return nullptr;
    }
    Parser parser(t, rs);
    auto root = parser.Parse();
    if (root) return std::make_unique<CompiledCriteria>(std::move(root), rs);
    if (!parser.trailing.isNull()) {
        RaiseSyntax(QStringLiteral("sobra el texto a partir de '%1'").arg(parser.trailing), text);
        return nullptr;
    }
    if (!parser.missingField.isEmpty() && !parser.unsupported) {
        Err::Raise(errNoSuchField, QStringLiteral("No se encuentra el campo '%1'.").arg(parser.missingField));
        return nullptr;
    }
    // Parser refers to t without changing it, so the tokens may be moved out only now that parsing
    // is over.
    return CompileSql(std::move(t), rs, text);
}

}  // namespace db
