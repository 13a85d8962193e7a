#pragma once
// Debts of clients and suppliers: what other windows ask of the due dates
// without showing any window.

#include <QString>

namespace deudas {

// True when the yearly file of iAno exists and its Vencimientos table holds
// a due date of the document (ID = Numero, Nombre_Form, Serie); False when
// the file is missing, there is no such row, or anything fails.
bool Tiene_Vencimientos(int iAno, const QString& Nombre_Form, long long Numero, const QString& Serie);

}  // namespace deudas
