#pragma once
// The next revision of a vehicle: of one operation of its plan, and of the
// whole vehicle (its plan and its ITV date, or its simple limits), stored in
// Aparatos.F_Prox_Rev / Kms_Prox_Rev for the revision alerts. These are the
// services of the next-revisions window that work without it.

#include <QDate>
#include <QString>

namespace proxrevs {

// Date ("yyyymmdd", "" when none) and kilometres (0 when none) of the
// vehicle's latest recorded revision (highest ID).
void Ultima_Revision(const QString& Matricula, QString& Fecha, long& Kms);

// Next revision of one operation of `Periodo` kilometres (above 0), from the
// kilometres of the last revision (0 when none), the current ones and the
// kilometres a month: its kilometres and the date ("yyyymmdd") they are
// reached. A reading below the last revision's is due today.
void Prox_Rev(long Periodo, long Kms_Ant, long KMS_Act, long KMS_Mes, QString& Fecha_Fut, long& KMS_Fut,
              const QDate& hoy = QDate::currentDate());

// Computes and stores the vehicle's next revision date and kilometres. An
// operation whose period, as a whole number, is not above 0 yields nothing.
void Actualiza_Revision_Proxima(const QString& Matricula, const QDate& hoy = QDate::currentDate());

}  // namespace proxrevs
