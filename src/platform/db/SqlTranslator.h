#pragma once
// Translation of the windows' SQL (the Access dialect) into SQLite.
//
// The text is split into tokens, rewritten (date literals, TOP, True/False,
// "&" joins, IIf/Nz, the Access functions, column types of CREATE and ALTER
// TABLE, "IN 'file'" of another database, SELECT ... INTO) and written out
// again. Translations are cached by their text.
//
// Internal to src/platform/db.

#include "platform/db/Collation.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db::sql {

// ---- Tokens --------------------------------------------------------------

enum class Tok {
    Ident,   // a name or keyword as written
    QIdent,  // a [bracketed] name (text without the brackets)
    String,  // a text literal ('..' or ".."), text unescaped
    Number,
    Date,    // #..# literal; text is the stored form "yyyy-MM-dd HH:mm:ss"
    Param,   // ?
    Op,      // punctuation and operators
    Raw,     // already SQLite, written as is
};

struct Token {
    Tok type = Tok::Op;
    QString text;
    QString ws;  // blanks before the token
};

bool Tokenize(const QString& sql, std::vector<Token>& out, QString& error);
bool IsKeyword(const Token& t, const char* word);
// Applies the expression rewrites (TOP, True/False, &, IIf, Nz, functions,
// Mod, DISTINCTROW) to a token list. False with `error` set on a bad call.
bool TranslateExpression(std::vector<Token>& toks, QString& error);
QString Emit(const std::vector<Token>& toks);

QString QuoteIdent(const QString& name);
QString QuoteLiteral(const QString& text);

// ---- Statements ----------------------------------------------------------

struct Attachment {
    QString alias;  // schema name used in the translated text
    QString file;
};

struct Plan {
    enum Kind { Statements, SelectInto };
    Kind kind = Statements;
    QStringList statements;  // run in order
    std::vector<Attachment> attachments;

    // SELECT ... INTO: the SELECT without its INTO clause and the new table.
    QString selectSql;
    QString intoSchema;  // empty for the open database, else an alias
    QString intoTable;

    // A plain SELECT: when its rows come from one table, the same SELECT with
    // that table's row id as an extra last column, so rows can be edited.
    bool isSelect = false;
    QString updatableSql;
    QString baseTable;
    // That SELECT reads its whole table, with no condition, order or limit.
    bool wholeTable = false;

    QString error;  // translation failure (bad literal, unsupported form)
};

// Cached translation of one Access statement (or a few separated by ";").
std::shared_ptr<const Plan> Translate(const QString& accessSql);
Plan TranslateUncached(const QString& accessSql);
// The plan of "SELECT * FROM [table]", written directly: opening a whole
// table by its name needs no tokens (the same plan as Translate gives).
std::shared_ptr<const Plan> TablePlan(const QString& table);

// Column type of a CREATE/ALTER TABLE written in the declared type SQLite
// keeps; exposed for SELECT ... INTO, which re-creates source columns.
QString ColumnDefinition(const QString& name, const QString& accessType);

// Prefix of the name of the CHECK constraint that enforces a text size.
inline constexpr const char* kLengthCheckPrefix = "acc_len_";
// Name of the collation of every text column.
inline constexpr const char* kCollation = collation::kName;

}  // namespace db::sql
