#pragma once
// The next revision of a vehicle: of one operation of its plan, and of the
// whole vehicle (its plan and its ITV date, or its simple limits), stored in
// Aparatos.F_Prox_Rev / Kms_Prox_Rev for the revision alerts. These are the
// services of the next-revisions window that work without it.

#include <QDate>
#include <QString>

namespace db {
class Database;
}

namespace proxrevs {

// Date ("yyyymmdd", "" when none) and kilometres (0 when none) of the
// vehicle's latest recorded revision (highest ID).
void Ultima_Revision(const QString& Matricula, QString& Fecha, long& Kms);
// The same read on an open connection to the revisions.
void Ultima_Revision(db::Database& revisiones, const QString& Matricula, QString& Fecha, long& Kms);

// Next revision of one operation of `Periodo` kilometres (above 0), from the
// kilometres of the last revision (0 when none), the current ones and the
// kilometres a month: its kilometres and the date ("yyyymmdd") they are
// reached. A reading below the last revision's is due today.
void Prox_Rev(long Periodo, long Kms_Ant, long KMS_Act, long KMS_Mes, QString& Fecha_Fut, long& KMS_Fut,
              const QDate& hoy = QDate::currentDate());

// Computes and stores the vehicle's next revision date and kilometres. An
// operation whose period, as a whole number, is not above 0 yields nothing.
// Everything it depends on is read inside the write transaction.
void Actualiza_Revision_Proxima(const QString& Matricula, const QDate& hoy = QDate::currentDate());
// The same inside the caller's write transaction on `ap` (it reaches the
// Aparatos table); `revisiones` reaches the revisions and plans (it may be
// `ap` itself when that file is joined to it, and then sees what the
// transaction wrote). False when the vehicle could not be written.
bool Actualiza_Revision_Proxima(db::Database& ap, db::Database& revisiones, const QString& Matricula, const QDate& hoy);

}  // namespace proxrevs
