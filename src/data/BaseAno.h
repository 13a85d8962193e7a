#pragma once
// The yearly database <yyyy>.mdb: every document of a calendar year, its
// lines, due dates and collections, the receipts, cash movements and
// balances, certificates and appointments. Created on demand with the whole
// current schema; files of earlier versions are brought to it by the
// upgrade ladder.

#include <QString>
#include <QStringList>

namespace db { class Database; }

namespace Basico {

// Creates the yearly database of `ano` in the data folder ("2024.mdb",
// "0999.mdb") and its tables. Statement by statement: on an existing file
// only the tables it lacks are created. Reports nothing.
void Crea_Base_Ano(int ano);
// Crea_Base_Ano for the year of today's date.
void Crea_Base_Ano_Actual();

// The lookup indexes of a yearly database (documents by number and series,
// client, plate, date and shipment; lines, labour, due dates and
// collections by their document). Creates only those missing, so running it
// again costs one look at the schema; a table or column the file lacks is
// skipped. Adds no number to the schema version.
void Indices_Base_Ano(db::Database& base);

// The statements that create the tables of a new yearly database, in the
// order they run (the certificates index right after its table).
QStringList YearlyDatabaseStatements();

}  // namespace Basico
