#pragma once
// Amounts in Spanish words, lower case and without the currency's name:
// 1234.5 with two decimals gives "mil doscientos treinta y cuatro con
// cincuenta". The decimals are those of the article amounts of currency 1.

#include <QString>

namespace Basico {

QString Importe_En_Letra(double importe);

// Words of a digit text: one digit, two digits, three digits. A text that
// does not read as a number counts as 0, which has no words.
QString Letra_Unidad(const QString& cifra);
QString Letra_Decena(const QString& cifras);
QString Letra_Centena(const QString& cifras);

}  // namespace Basico
