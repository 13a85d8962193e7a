#pragma once
// What a sales document counts as cash taken, and on which day: the one rule
// that the daily closing lists by, the balance engine sums by and the
// opening balance of an account rolls by.
//
// An invoice, delivery note or ticket counts its total on its own date, into
// the account of its payment method, when
//   - it was paid at once (its payment state begins with "1");
//   - it has neither due dates nor collections of its own (the money of one
//     that has them counts through its collections in Cobros, each on its
//     own day: cash and card on one invoice are two collections);
//   - its cash is its own. A delivery note or ticket paid at once and passed
//     on to an invoice by "Pasar a" keeps its cash on its own day (its FCobro
//     holds that day), and the invoice made from it, which holds the same
//     FCobro, took no new cash and counts nothing. A delivery note or ticket
//     passed on without FCobro (by the invoicing run, or by versions that
//     did not store it) leaves its cash to the invoice, which counts on its
//     own date.
// When such a source is deleted while its invoice stays, the deletion turns
// its cash into a collection of the invoice dated on the source's day, so
// that day keeps it; when the invoice is deleted the source gets its link
// back and counts as any document not passed on.
//
// The fragments below are written on the header alias `g`.

#include <QString>
#include <QVariantList>

namespace db { class Database; }

namespace cashday {

struct Kind {
    const char* table;   // "GralFact"
    const char* code;    // "Fact", as Vencimientos and Cobros name the kind
    const char* text;    // the closing's caption before the number
    bool source;         // passed on to invoices: delivery notes and tickets
};

// Invoices, delivery notes and tickets, in the order the closing lists them.
const Kind (&Kinds())[3];

// Paid at once, compared byte by byte (a digit has no other case).
QString Paid();
// Neither due dates nor collections of the document, looked up per
// document; its parameters are UnscheduledParams().
QString Unscheduled();
// The same over many documents of a kind: their due dates and collections
// gathered once per statement (numbers and series, each once) and joined;
// the join's parameters are UnscheduledParams(), and UnscheduledJoined() is
// the condition.
QString UnscheduledJoin();
QString UnscheduledJoined();
// The parameters of either form: the kind's code, twice.
QVariantList UnscheduledParams(const Kind& kind);
// The cash of the document is its own (see above); "" when every document
// of the kind in this file has it (a file that has not had FCobro yet).
QString OwnCash(db::Database& base, const Kind& kind);
// The whole rule, the due dates and collections looked up per document; its
// parameters are UnscheduledParams().
QString Counts(db::Database& base, const Kind& kind);

}  // namespace cashday
