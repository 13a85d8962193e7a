#pragma once
// Lookup indexes of the yearly files that the cash and bank balances need:
// the movements by day and the balance checkpoints by account and day. A
// yearly step of its own, so the files of earlier versions catch up.

namespace db { class Database; }

namespace Basico {

// Movimientos (Fecha) and Saldo (Banco, Fecha). Creates only the missing
// indexes; a table the file lacks is skipped.
void Indices_Caja_Ano(db::Database& base);

// Cita (ID) and Cita (Fecha): an appointment is shown and saved by its
// number, and a day's appointments are read by their date.
void Indices_Cita_Ano(db::Database& base);

}  // namespace Basico
