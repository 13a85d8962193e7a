#pragma once
// Payment methods (table FPago of Ventas.mdb: Nombre, Banco, Comision).
// The two lookups here are what other windows ask of the payment methods
// without showing any window: the account a method pays into and the first
// method of an account.

#include <QHash>
#include <QString>

namespace fpago {

// The account of a payment method: `FPago` may be a document's whole Pago
// value, whose leading digit (the paid flag) is dropped first (and dropped
// from the argument too). "" when the method is not in the table, has no
// account, or the table cannot be read.
QString Devuelve_Banco(QString& FPago);
// The first payment method, in the table's own order, that pays into the
// account; "" when there is none or the table cannot be read.
QString Devuelve_FPago(const QString& Banco);

// The balance of an account at the start of the day Fecha ("yyyymmdd"),
// what happened that day left out: the account's start row in Saldo of
// Ventas.mdb (0 from 1 January of the oldest yearly database when it has
// none), moved forward or back to the day by what the daily closing counts
// for the account between the two days (the documents that count their own
// cash on their day, collections and payments, movements, commissions), so
// it agrees with the closing's opening. Reads what it can; never fails and
// writes nothing.
double Devuelve_Saldo_Inicio(const QString& Fecha, const QString& Banco);

// The same lookup over many documents: the table read once. Names are
// matched as the database compares them (letter case aside), the first row
// of a name wins.
class Cuentas {
public:
    Cuentas();
    // As Devuelve_Banco, for a Pago value or a method's name.
    QString Banco(const QString& pago) const;

private:
    QHash<QString, QString> bancos_;
};

}  // namespace fpago
