#pragma once
// Vehicle services that work on Aparatos.mdb without the record window:
// the kilometre estimate, the stored figures, the next-revision date of a
// "Simple" plan and the vehicle save.

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace aparatos {

// The most kilometres a vehicle can have: what the whole-number kilometre
// columns (Kms_Prox_Rev, Kms_Numerico, the revisions' Kms) hold.
constexpr long kKmsMaximos = 2147483647;
// The numeric value of a kilometre text as a whole number (halves to the even
// neighbour) in `kms`; false, with `kms` 0, when it is negative or beyond
// kKmsMaximos. An empty text or one without a number reads 0.
bool Lee_Kms(const QString& texto, long& kms);
// A vehicle's kilometres as typed in its "Kms." box, read as the revisions
// read them (Basico::Lee_Kilometros: "12.500" and "12500" are twelve
// thousand five hundred): true with the figure in `kms`, or 0 for a blank
// text; false, with `kms` 0, for anything else ("Seat", "12,5", "-5") or a
// figure beyond kKmsMaximos.
bool Lee_Kms_Vehiculo(const QString& texto, long& kms);
// The message of a "Kms." box that holds no such figure.
extern const QString kKmsNoValidos;

// Rounded daily rate: kilometres per month / 30, halves to the even neighbour
// (0 for a figure beyond kKmsMaximos).
long TasaDiaria(double kmsMes);

// Advances the estimate of every row of the plate to `hoy`.
void Actualiza_Kms_Auto(const QString& matricula, const QDate& hoy = QDate::currentDate());
// Brings up to date every vehicle whose reading is at least `periodo` days
// old, in one transaction.
void Actualiza_Kilometrajes(const QDate& hoy = QDate::currentDate());
long Kms_A_Fecha_Dada(const QString& matricula, const QString& fecha, const QDate& hoy = QDate::currentDate());
// The same on `base`, a connection that reaches the Aparatos table, inside
// the caller's write transaction (the reading is advanced and read there).
long Kms_A_Fecha_Dada(db::Database& base, const QString& matricula, const QString& fecha, const QDate& hoy);
// The date on which `kmsFut` are reached; a figure reached after 31/12/9999
// gives that day, one reached before year 1 gives 01/01/0001.
QDate Fecha_A_Kms_Dados(long kmsAct, long kmsFut, long kmsMes, const QDate& hoy = QDate::currentDate());
// Stores the real reading and the next revision that follows it, in one transaction.
void Fuerza_Kms(const QString& matricula, long kms, const QDate& hoy = QDate::currentDate());
// The same inside the caller's write transaction on `base` (it reaches the
// Aparatos table); `revisiones` reaches the revision plans (it may be `base`
// itself when that file is joined to it). False when a write failed: the
// caller rolls back.
bool Fuerza_Kms(db::Database& base, db::Database& revisiones, const QString& matricula, long kms, const QDate& hoy);
long Devuelve_Kms(const QString& matricula);
long Devuelve_Kms_Mes(const QString& matricula);
QString Devuelve_Tipo_Revision(const QString& matricula);
// The same read on `base`, a connection that reaches the Aparatos table.
QString Devuelve_Tipo_Revision(db::Database& base, const QString& matricula);
// Every plate recorded, in order (the plate boxes' list).
QStringList Matriculas();
// The owner (Cliente) of the first vehicle with that plate; "" when none
// matches, the owner is null or the file cannot be read.
QString Cliente_Segun_Serie(const QString& serie);

// Next revision date of the "Simple" plan as dd/mm/yyyy. On a refusal the
// result is empty and `mensaje` holds the message and `foco` the field
// (1 limit, 2 real kilometres, 3 kilometres a month). Kilometres that are
// negative or beyond kKmsMaximos, or a date after the year 9999, are refused.
QString Calcula_Revision_Kms(const QString& limiteKms, const QString& kmsReales, const QString& kmsMes,
                             const QDate& hoy, QString& mensaje, int& foco);

// The vehicle's fields as typed in the record window.
struct Ficha {
    QString cliente, nserie, tipo, marca, modelo, motor, chasis, color, fabricacion, matriculacion, potencia;
    QString limiteKms, limiteFecha, kmsMes, revision;
    QString codRadio, codLlave, codInmov, filtro, otros, tRevision, fitv;
};

// Saves the vehicle: a new row when `fila` is 0 or less, else the row with
// that row id. Returns "" when stored, else the message to show; `foco` then
// tells the field to go back to (0 the client, 1 the kilometre limit, 2 the
// kilometres, 3 the kilometres a month). Kilometres that Lee_Kms_Vehiculo
// refuses (they are stored as the whole number read, "12500" for "12.500"),
// a limit or kilometres a month that Lee_Kms refuses, and
// a "Simple" plan whose limit would be reached after the year 9999, are
// refused on new and stored vehicles alike.
QString Guarda_Vehiculo(const Ficha& f, long long fila, const QDate& hoy = QDate::currentDate(), int* foco = nullptr);

// Revision warning period: line 1 of Avs_Revs.ini, 30 when missing.
int Periodo_Revision();
// True when the plate has its own copy of a revision template.
bool Es_Particular(const QString& matricula);
// The same read on an open connection to the revision plans.
bool Es_Particular(db::Database& revisiones, const QString& matricula);

}  // namespace aparatos
