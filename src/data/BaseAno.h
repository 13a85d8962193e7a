#pragma once
// The yearly database <yyyy>.mdb: every document of a calendar year, its
// lines, due dates and collections, the receipts, cash movements and
// balances, certificates and appointments. Created on demand with the whole
// current schema; files of earlier versions are brought to it by the
// upgrade ladder.

#include <QString>
#include <QStringList>

namespace Basico {

// Creates the yearly database of `ano` in the data folder ("2024.mdb",
// "0999.mdb") and its tables. Statement by statement: on an existing file
// only the tables it lacks are created. Reports nothing.
void Crea_Base_Ano(int ano);
// Crea_Base_Ano for the year of today's date.
void Crea_Base_Ano_Actual();

// The statements that create the tables of a new yearly database, in the
// order they run (the certificates index right after its table).
QStringList YearlyDatabaseStatements();

}  // namespace Basico
