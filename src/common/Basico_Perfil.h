#pragma once
// The permission profile of the technician using the program: one "0"/"1"
// flag per position (1 sales, 2 purchases, 3 cash drawer, 4 cash and banks,
// 5 articles, 6 clients and vehicles, 7 reports, 8 administration,
// 9 utilities, 10 changing or deleting a stored document). An empty profile
// or a position beyond its end allows; any character but "1" refuses.

#include <QString>

namespace Basico {

// Set once by the login; "" (everything allowed) until then.
inline QString Perfil_Actual;

// The test of one position of a profile.
inline bool Perfil_Permite(const QString& perfil, int posicion) {
    if (posicion < 1 || perfil.size() < posicion) return true;
    return perfil.at(posicion - 1) == QLatin1Char('1');
}

// The rights check of the windows: true when the logged-in technician's
// profile allows the position (0 always does).
inline bool Tiene_Permiso(int posicion) {
    return posicion <= 0 || Perfil_Permite(Perfil_Actual, posicion);
}

}  // namespace Basico
