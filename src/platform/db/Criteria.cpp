#include "platform/db/Criteria.h"

#include "platform/db/AccessText.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlTranslator.h"

#include <sqlite3.h>

#include <QSet>

namespace db {

namespace {

using sql::Tok;
using sql::Token;

enum class Tri { False, True, Null };

Tri Not(Tri v) { return v == Tri::Null ? Tri::Null : v == Tri::True ? Tri::False : Tri::True; }

struct Node {
    enum Type { Or, And, NotOp, Truthy, Cmp, Like, IsNull, Between, In, Field, Const };
    Type type = Const;
    int op = 0;  // Cmp: 0 =, 1 <>, 2 <, 3 <=, 4 >, 5 >=
    bool negate = false;
    std::vector<std::unique_ptr<Node>> kids;
    int field = -1;
    Kind kind = Kind::Any;
    QVariant value;
    std::unique_ptr<text::LikePattern> pattern;
};

const QSet<QString>& Keywords() {
    static const QSet<QString> k = {"AND", "OR", "NOT", "LIKE", "IS", "NULL", "BETWEEN", "IN", "TRUE", "FALSE",
                                    "MOD", "CASE", "WHEN", "THEN", "ELSE", "END", "ESCAPE", "XOR"};
    return k;
}

bool IsNumeric(const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::Bool || t == QMetaType::Int;
}

const QString& Str(const QVariant& v) { return *static_cast<const QString*>(v.constData()); }

// Compares two values as the database would; false when either is Null.
bool CompareValues(const QVariant& a, Kind ka, const QVariant& b, Kind kb, int& r) {
    if (!a.isValid() || !b.isValid() || a.isNull() || b.isNull()) return false;
    const int ta = a.typeId(), tb = b.typeId();
    if (ta == QMetaType::QString && tb == QMetaType::QString) {
        if (ka == Kind::Date || kb == Kind::Date) r = QString::compare(Str(a), Str(b));
        else r = text::Compare(Str(a), Str(b));
        return true;
    }
    if (ta == QMetaType::LongLong && tb == QMetaType::LongLong) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        r = x < y ? -1 : x > y ? 1 : 0;
        return true;
    }
    const bool na = IsNumeric(a), nb = IsNumeric(b);
    if (na && nb) {
        const double x = a.toDouble(), y = b.toDouble();
        r = x < y ? -1 : x > y ? 1 : 0;
        return true;
    }
    if (na != nb) {
        const QVariant& num = na ? a : b;
        const QVariant& other = na ? b : a;
        double d;
        if (other.typeId() == QMetaType::QString && text::ParseNumber(Str(other), d)) {
            const double x = na ? num.toDouble() : d, y = na ? d : num.toDouble();
            r = x < y ? -1 : x > y ? 1 : 0;
            return true;
        }
        const QString ns = text::ValueText(num);
        r = na ? text::Compare(ns, other.toString()) : text::Compare(other.toString(), ns);
        return true;
    }
    r = text::Compare(a.toString(), b.toString());
    return true;
}

class Parser {
public:
    Parser(const std::vector<Token>& t, const RecordsetImpl& rs) : t_(t), rs_(rs) {}

    std::unique_ptr<Node> Parse() {
        auto n = ParseOr();
        if (n && i_ != t_.size()) return Fail();
        return n;
    }
    bool unsupported = false;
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
            if (!inner || !AtOp(")")) return Fail();
            ++i_;
            return inner;
        }
        auto lhs = ParseOperand();
        if (!lhs) return nullptr;
        static const char* const ops[] = {"=", "<>", "<", "<=", ">", ">="};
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
            if (rhs->type == Node::Const && rhs->value.isValid())
                n->pattern = std::make_unique<text::LikePattern>(text::ValueText(rhs->value));
            n->kids.push_back(std::move(lhs));
            n->kids.push_back(std::move(rhs));
            return n;
        }
        if (AtKeyword("BETWEEN")) {
            ++i_;
            auto lo = ParseOperand();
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
                auto item = ParseOperand();
                if (!item) return nullptr;
                n->kids.push_back(std::move(item));
                if (AtOp(",")) { ++i_; continue; }
                if (AtOp(")")) { ++i_; break; }
                return Fail();
            }
            return n;
        }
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
        case Tok::String: n->value = k.text; ++i_; return n;
        case Tok::Date: n->value = k.text; n->kind = Kind::Date; ++i_; return n;
        case Tok::Number: {
            ++i_;
            bool ok = false;
            const qint64 v = k.text.toLongLong(&ok);
            if (ok) n->value = v;
            else n->value = k.text.toDouble();
            return n;
        }
        case Tok::Op:
            if (k.text == QLatin1String("-") && i_ + 1 < t_.size() && t_[i_ + 1].type == Tok::Number) {
                i_ += 2;
                bool ok = false;
                const qint64 v = t_[i_ - 1].text.toLongLong(&ok);
                if (ok) n->value = -v;
                else n->value = -t_[i_ - 1].text.toDouble();
                return n;
            }
            return Fail();
        case Tok::Ident:
        case Tok::QIdent: {
            if (k.type == Tok::Ident) {
                if (sql::IsKeyword(k, "True")) { n->value = qint64(-1); ++i_; return n; }
                if (sql::IsKeyword(k, "False")) { n->value = qint64(0); ++i_; return n; }
                if (sql::IsKeyword(k, "Null")) { n->value = QVariant(); ++i_; return n; }
                if (Keywords().contains(k.text.toUpper())) return Fail();
            }
            if (i_ + 1 < t_.size() && t_[i_ + 1].type == Tok::Op && t_[i_ + 1].text == QLatin1String("(")) return Fail();
            QString name = k.text;
            ++i_;
            if (i_ + 1 < t_.size() && t_[i_].type == Tok::Op &&
                (t_[i_].text == QLatin1String(".") || t_[i_].text == QLatin1String("!")) &&
                (t_[i_ + 1].type == Tok::Ident || t_[i_ + 1].type == Tok::QIdent)) {
                const QString qualified = name + QLatin1Char('.') + t_[i_ + 1].text;
                name = rs_.Index(qualified) >= 0 ? qualified : t_[i_ + 1].text;
                i_ += 2;
            }
            const int idx = rs_.Index(name);
            if (idx < 0) {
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

class CompiledCriteria : public Criteria {
public:
    CompiledCriteria(std::unique_ptr<Node> root, const RecordsetImpl& rs) : root_(std::move(root)), rs_(rs) {}
    bool Matches(long long row) override { return Eval(*root_, row) == Tri::True; }

private:
    static const QVariant& Null() {
        static const QVariant n;
        return n;
    }
    const QVariant& Value(const Node& n, qint64 row) const {
        if (n.type == Node::Field) return rs_.Cell(row, n.field);
        if (n.type == Node::Const) return n.value;
        return Null();
    }

    Tri Compare(const Node& a, const Node& b, int op, qint64 row) const {
        const QVariant& va = Value(a, row);
        const QVariant& vb = Value(b, row);
        // Equality of texts of different lengths is settled without comparing.
        if (op <= 1 && va.typeId() == QMetaType::QString && vb.typeId() == QMetaType::QString &&
            Str(va).size() != Str(vb).size())
            return op == 0 ? Tri::False : Tri::True;
        int r;
        if (!CompareValues(va, a.kind, vb, b.kind, r)) return Tri::Null;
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
            if (a == Tri::True) return Tri::True;
            const Tri b = Eval(*n.kids[1], row);
            if (b == Tri::True) return Tri::True;
            return a == Tri::Null || b == Tri::Null ? Tri::Null : Tri::False;
        }
        case Node::And: {
            const Tri a = Eval(*n.kids[0], row);
            if (a == Tri::False) return Tri::False;
            const Tri b = Eval(*n.kids[1], row);
            if (b == Tri::False) return Tri::False;
            return a == Tri::Null || b == Tri::Null ? Tri::Null : Tri::True;
        }
        case Node::NotOp: return Not(Eval(*n.kids[0], row));
        case Node::Cmp: return Compare(*n.kids[0], *n.kids[1], n.op, row);
        case Node::Like: {
            const QVariant& v = Value(*n.kids[0], row);
            const QVariant& p = Value(*n.kids[1], row);
            if (v.isNull() || p.isNull() || !v.isValid() || !p.isValid()) return Tri::Null;
            bool m;
            const QString vs = v.typeId() == QMetaType::QString ? Str(v) : text::ValueText(v);
            if (n.pattern) m = n.pattern->Matches(vs);
            else m = text::LikePattern(text::ValueText(p)).Matches(vs);
            return m != n.negate ? Tri::True : Tri::False;
        }
        case Node::IsNull: {
            const QVariant& v = Value(*n.kids[0], row);
            const bool isNull = !v.isValid() || v.isNull();
            return isNull != n.negate ? Tri::True : Tri::False;
        }
        case Node::Between: {
            const Tri lo = Compare(*n.kids[0], *n.kids[1], 5, row);
            const Tri hi = Compare(*n.kids[0], *n.kids[2], 3, row);
            Tri r;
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
            if (sawNull) return Tri::Null;
            return n.negate ? Tri::True : Tri::False;
        }
        case Node::Truthy: {
            const QVariant& v = Value(*n.kids[0], row);
            if (!v.isValid() || v.isNull()) return Tri::Null;
            double d = 0;
            if (IsNumeric(v)) d = v.toDouble();
            else if (!text::ParseNumber(v.toString(), d)) return Tri::False;
            return d != 0 ? Tri::True : Tri::False;
        }
        default: return Tri::Null;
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
    ~SqlCriteria() override { sqlite3_finalize(st_); }
    bool Matches(long long row) override {
        for (size_t k = 0; k < cols_.size(); ++k) BindValue(st_, int(k) + 1, rs_.Cell(row, cols_[k]));
        const int rc = sqlite3_step(st_);
        bool match = false;
        if (rc == SQLITE_ROW) match = sqlite3_column_int(st_, 0) != 0;
        else RaiseSqlite(sqlite3_db_handle(st_), rc);
        sqlite3_reset(st_);
        return match;
    }

private:
    sqlite3_stmt* st_;
    std::vector<int> cols_;
    const RecordsetImpl& rs_;
};

std::unique_ptr<Criteria> CompileSql(std::vector<Token> t, const RecordsetImpl& rs, const QString& text) {
    if (!rs.db || !rs.db->IsOpen()) {
        RaiseNotOpen();
        return nullptr;
    }
    std::vector<int> cols;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].type != Tok::Ident && t[i].type != Tok::QIdent) continue;
        if (t[i].type == Tok::Ident && Keywords().contains(t[i].text.toUpper())) continue;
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
        const int number = at == cols.end() ? int(cols.size()) + 1 : int(at - cols.begin()) + 1;
        if (at == cols.end()) cols.push_back(idx);
        t[i].type = Tok::Raw;
        t[i].text = QStringLiteral("?%1").arg(number);
        t.erase(t.begin() + long(i) + 1, t.begin() + long(last) + 1);
    }
    QString error;
    if (!sql::TranslateExpression(t, error)) {
        RaiseSyntax(error, text);
        return nullptr;
    }
    const QString sqlText = QStringLiteral("SELECT CASE WHEN (") + sql::Emit(t) + QStringLiteral(") THEN 1 ELSE 0 END");
    const QByteArray u = sqlText.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(rs.db->handle, u.constData(), int(u.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        RaiseSqlite(rs.db->handle, rc, text);
        sqlite3_finalize(st);
        return nullptr;
    }
    return std::make_unique<SqlCriteria>(st, std::move(cols), rs);
}

}  // namespace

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
    if (!parser.missingField.isEmpty() && !parser.unsupported) {
        Err::Raise(errNoSuchField, QStringLiteral("No se encuentra el campo '%1'.").arg(parser.missingField));
        return nullptr;
    }
    return CompileSql(std::move(t), rs, text);
}

}  // namespace db
