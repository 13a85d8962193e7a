#pragma once
// Shared pieces of the schema upgrades: opening a file for an upgrade
// routine, running its statements with statement-level suppression, walking
// the yearly databases, checking beforehand that the files of a step can be
// used, and rebuilding a text column as a long-text column without ever
// losing a value.
//
// While the upgrade ladder runs a step it opens a Session. Inside it, a file
// that exists but does not open, or a statement refused because the file is
// locked or unreadable, is noted as the step's trouble; the ladder then does
// not count the step as done. After the first trouble the remaining
// statements of the step are skipped (each would only wait for the same
// lock). Outside a session nothing is noted and nothing is skipped.

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace upgrade {

// A file that an upgrade could not use, and why (Spanish, for the message).
struct Trouble {
    QString path;
    QString reason;
    int number = 0;   // the error that showed it, when one did
    bool IsEmpty() const { return path.isEmpty(); }
};

class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    // The first trouble noted since the session began (empty when none).
    static Trouble Noted();
    static bool Active();

private:
    Trouble outer_;
};

// Keeps the error state across a lookup or step that suppresses its own
// errors: the caller finds it as it left it.
class ConservaError {
public:
    ConservaError() : numero_(db::Err::Number()), texto_(db::Err::Description()) {}
    ~ConservaError() {
        if (numero_ != 0)
            db::Err::Raise(numero_, texto_);
        else
            db::Err::Clear();
    }
    ConservaError(const ConservaError&) = delete;
    ConservaError& operator=(const ConservaError&) = delete;

private:
    int numero_;
    QString texto_;
};

void Note(const QString& path, const QString& reason);
// Notes the file of `base` when the last error says it is locked or unreadable.
void NoteFailure(const db::Database& base);

// The calendar year of today's date.
int CurrentYear();

// Opens a database for an upgrade routine. A missing file gives a closed
// database, whose statements simply fail; an existing file that does not
// open is noted.
db::Database Open(const QString& path);
// The same for a file of the data folder, named as the windows name it.
db::Database OpenData(const QString& name);

// Runs one statement; a failure is skipped (the result says whether it
// worked). A refusal because the file is locked or unreadable is noted.
bool Run(db::Database& base, const QString& sql, const QVariantList& params = {});

// Every existing yearly database from `first` to `last` (downwards when
// first > last), each opened, handed to `work` and closed. With
// `oneTransaction` the work on a file is committed at once at its end
// (statements that fail are still only skipped).
void ForEachYear(int first, int last, const std::function<void(db::Database&)>& work,
                 bool oneTransaction = true);

// Checks that each file opens, reads and accepts a write. A missing file
// passes unless it is `required`. Returns the first file that fails.
Trouble CheckFiles(const QStringList& paths, const QStringList& required = {});

// Rebuilds each of `columns` of `table` as a MEMO column at the end of the
// table, going through the scratch column `bridge`: copy, check, drop and
// add back, all in one transaction, so a failure leaves the table exactly as
// it was. A column the table lacks is added; a column that is a long text
// already is left where it is. A scratch column left behind
// gives its text back to the column it was holding when that column is gone.
// True when the table is rebuilt (or missing); false when it was left as it was.
bool RebuildAsMemo(db::Database& base, const QString& table, const QStringList& columns,
                   const QString& bridge);

// Lets the window repaint inside the long upgrade loops, only while a
// YieldScope is open (the upgrade pass, guarded against a second run):
// elsewhere (a yearly file created while a document is saved) it does nothing.
void Yield();
class YieldScope {
public:
    YieldScope();
    ~YieldScope();
    YieldScope(const YieldScope&) = delete;
    YieldScope& operator=(const YieldScope&) = delete;
};

// True when `column` of `table` is a long-text (MEMO) column.
bool IsLongText(db::Database& base, const QString& table, const QString& column);

}  // namespace upgrade
