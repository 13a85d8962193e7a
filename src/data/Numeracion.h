#pragma once
// Taking numbers. Every document, receipt, cash movement and voucher takes
// its number from a counter row of Contadores (Ventas.mdb) that holds the
// LAST number used for a key and series. Reading the counter and storing
// the next number happen in one write transaction, so two workstations
// sharing the data folder never get the same number and the counter never
// ends below a number that was handed out.
//
//   db::Database ventas = db::Database::Open(...Ventas.mdb...);
//   ventas.BeginTrans();                       // the caller's save
//   qint64 n = numeracion::Toma_Numero(ventas, "Fact", serie, yaUsado);
//   ... store the document with number n ...
//   ventas.CommitTrans();                      // the number counts only now
//
// Inside a caller's transaction the number is the caller's: a rollback
// gives it back. Without one the service commits its own.

#include "platform/db/Database.h"

#include <QString>
#include <functional>

namespace numeracion {

// Keys whose counter is looked up by key alone, whatever series is given.
bool PorClave(const QString& clave);

// Takes the next number of counter (clave, serie): the stored last number
// plus one, moved on while `usado` says that number is already taken (a
// document stored under it meanwhile), and stores it as the last number. A
// missing counter row is added. Returns the number, or 0 with the error
// recorded in db::Err (a lock that outlasted the wait, a damaged table ...),
// in which case nothing is stored.
qint64 Toma_Numero(db::Database& ventas, const QString& clave, const QString& serie,
                   const std::function<bool(qint64)>& usado = {});

// The same, where `libre` gives at once the first number from the one it is
// handed on that no stored document holds (0 when it could not tell, the
// error recorded): for a counter left far behind its documents.
qint64 Toma_Numero_Libre(db::Database& ventas, const QString& clave, const QString& serie,
                         const std::function<qint64(qint64)>& libre);

// The same, opening Ventas.mdb of the data folder for the one call.
qint64 Toma_Numero(const QString& clave, const QString& serie, const std::function<bool(qint64)>& usado = {});

// Raises counter (clave, serie) to `valor` when it is below it (a number the
// user typed above the counter); a counter at or above it is left as it is.
// Read and store in one write transaction, as above. False (error recorded)
// when it could not be done.
bool Eleva_Contador(db::Database& ventas, qint64 valor, const QString& clave, const QString& serie);

// The pieces the services above and the counters services are made of;
// they run inside the caller's write transaction. `porClave`: the row is
// found by key alone. Keys and series compare exactly (case counts).
//
// The stored last number (0 for a Null one), adding the row with 0 (and the
// series, or none when found by key alone) when it is missing; false (error
// recorded) when the table cannot be read or written.
bool Lee_Contador(db::Database& ventas, const QString& clave, const QString& serie, bool porClave,
                  qint64& ultimo);
// Stores `valor` in every row of the counter, adding the row (with the
// series given) when there is none.
bool Graba_Contador(db::Database& ventas, qint64 valor, const QString& clave, const QString& serie,
                    bool porClave);

}  // namespace numeracion
