#pragma once
// Receipts: rows of table Recibos of the yearly database of their issue
// date. A receipt is found by its number within its year; the receipt
// counter ("Recibos" of Contadores, Ventas.mdb, no series) holds the last
// number used.
//
// Storing a receipt takes and checks its number in the same write
// transaction as the row (the yearly file with Ventas.mdb joined to it), so
// two workstations never store one number twice in a year, and a receipt
// whose issue year changes moves: written in the new year and removed from
// the old one together.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace db { class Database; }

namespace recibos {

// The receipt as stored: every column may be Null (an invalid QVariant).
struct Recibo {
    qint64 Numero = 0;
    QVariant Localidad, Importe, Vencimiento, Expedicion, Concepto, Cuenta, Pagador, FPago;
};

enum class Lectura { Encontrado, NoEncontrado, Error };

// The first row of that number in the year's database. A missing yearly
// file is NoEncontrado; a file that cannot be read is Error (db::Err holds
// why).
Lectura Lee(int ano, qint64 numero, Recibo& recibo);

// The number a new receipt of that year is offered: the counter's last
// number plus one, moved on past numbers the year already holds. 1 when the
// counter is missing or unreadable.
qint64 Numero_Propuesto(int ano);

// What a save writes. Texts left empty keep what a stored receipt holds
// (Null in a new row); the number, the amount and the concept are always
// written. The issue date is required and names the year.
struct Datos {
    qint64 Numero = 0;
    QString Localidad;
    double Importe = 0;
    QDate Expedicion;
    QDate Vencimiento;   // invalid: left as stored
    QString Concepto;
    QString FPago;
    QString Cuenta;
    QString Pagador;
    // A new receipt whose number was only proposed: the number is taken from
    // the counter in the save (the next number free in the year), whatever
    // `Numero` holds.
    bool Toma_Numero = false;
    // A stored receipt being changed: the row as it was read when it was
    // opened. The save replaces it only when it is still so.
    const Recibo* Original = nullptr;
};

enum class Resultado {
    Grabado,
    NumeroOcupado,   // another receipt of that year has the number: nothing stored
    Cambiado,        // the stored receipt changed or went since it was opened: nothing stored
    Error,           // nothing stored; db::Err holds why
};

// Stores the receipt in the database of its issue year (created when
// missing). `anoOrigen`/`numeroOrigen` name the stored receipt being changed
// (numeroOrigen -1 for a new one); when the year or the number differ, the
// receipt moves and its old row is removed. The counter is raised to the
// number when below it. On NumeroOcupado and Cambiado, `propuesto` is the
// next free number of that year; on Grabado, the number stored.
Resultado Graba(const Datos& datos, int anoOrigen, qint64 numeroOrigen, qint64& propuesto);

// Removes the first row of that number from the year's database. False
// (db::Err) when the file cannot be written; true when there was no such
// receipt.
bool Elimina(int ano, qint64 numero);

// The numbers stored in a year from `primero` to `ultimo`, ascending, each
// once. Empty when the year has no database.
QList<qint64> Numeros(int ano, qint64 primero, qint64 ultimo);

// The largest number stored in a year; 0 when none or no database.
qint64 Mayor_Numero(int ano);

// Lookup indexes of Recibos (number, issue date, payer) on a yearly
// database: the yearly schema step that the upgrade pass runs.
void Indices_Recibos_Ano(db::Database& base);

}  // namespace recibos

namespace recibos {

// One receipt of a list, with the year of the database it was read from.
struct Fila {
    int Ano = 0;
    bool ConNumero = false;
    qint64 Numero = 0;
    QDate Expedicion;        // invalid when missing
    QString Pagador;         // "" when missing
    bool ConImporte = false;
    double Importe = 0;
};

// The receipts of the yearly databases of the years from `desde` to `hasta`
// whose issue date lies in that period (both days included) or is missing,
// of one payer when `pagador` is not empty; year after year, each year in
// number order. Years without database add nothing.
QList<Fila> Lista(const QDate& desde, const QDate& hasta, const QString& pagador);

// Removes every receipt of that number from the year's database.
bool Elimina_Todos(int ano, qint64 numero);

}  // namespace recibos
