#pragma once
// The start of a new year and the side databases of the data folder: the
// vehicle database Aparatos.mdb and the postal-code database CPostal.mdb.

#include <QStringList>

namespace Basico {

// Run once per start by the main window: when the current year's database
// is missing it is created and, when the counters are not at zero, the user
// may set every counter back to zero; then a missing CPostal.mdb and a
// missing Aparatos.mdb are created.
void Comprueba_Nuevo_Ano();

// Create the side databases with their table. Each file is built under a
// temporary name and renamed into place when complete; a file that another
// workstation placed meanwhile is kept. True when the file exists afterwards.
bool Crea_Base_CPostal();
bool Crea_Base_Aparatos();

// The statements that build each side database, in order.
QStringList CPostalStatements();
QStringList AparatosStatements();

}  // namespace Basico
