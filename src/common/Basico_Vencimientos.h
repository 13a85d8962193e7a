#pragma once
// Payment schedule of the open document: its due dates and its collections
// (payments, for purchase documents), kept as module state while the
// document editor shows the document, and their store in the yearly
// database (tables Vencimientos and Cobros, one row per entry, keyed by
// document number, series and kind code).
//
// The lists are 1-based: element 0 is unused, elements 1..Num_* hold the
// entries, and each list always holds at least Num_* + 1 elements.

#include <QList>
#include <QString>

namespace db { class Database; }

namespace Basico {

// Due dates: date "dd/mm/yyyy" and amount.
inline QList<QString> Fechas_Vencimientos{QString()};
inline QList<double> Importes_Vencimientos{0.0};
inline long Num_Vencimientos = 0;

// Collections: date "dd/mm/yyyy", account ("Caja" or a bank's Nombre), amount.
inline QList<QString> Fechas_Cobros{QString()};
inline QList<QString> Bancos_Cobros{QString()};
inline QList<double> Importes_Cobros{0.0};
inline long Num_Cobros = 0;

// The stored sign of a kind: 1 for "Fact" and "Alb", -1 for "ACompra" and
// "Compras", 0 for any other kind (exact comparison).
int ScheduleSign(const QString& nombreForm);

// Replaces the stored schedule of the document (number, series, year of its
// database <yyyy>.mdb, kind code) with the two lists, which stay as they are.
// Dates are stored "yyyymmdd"; amounts rounded to the article decimals of
// currency 1. An entry whose date is not a valid date is not stored.
// Everything runs in one transaction: on any failure (database missing or
// locked, amount format unavailable, a statement failing) the stored
// schedule is kept, a message says so, and the result is false; callers
// must not report the save as done then (the message is already shown).
bool Graba_Vencimientos(long numero, const QString& serie, int ano, const QString& nombreForm);
// The same on the caller's open yearly database, inside the caller's
// transaction: no transaction of its own and no message; false with the
// error recorded when a statement failed (the caller rolls back).
bool Graba_Vencimientos(db::Database& base, long numero, const QString& serie, const QString& nombreForm);

// Replaces the two lists with the stored schedule of the document, each in
// ascending date order. A database or table that cannot be read leaves its
// list empty. Nothing is shown.
void Lee_Vencimientos(long numero, const QString& serie, int ano, const QString& nombreForm);

// Empties both lists (counts 0, only element 0 left).
void ClearSchedule();

}  // namespace Basico
