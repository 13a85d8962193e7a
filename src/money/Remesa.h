#pragma once
// The banks' direct-debit file of a remittance: one presenter header (5180),
// one ordering-party header (5380), one individual debit per receipt (5680),
// the ordering-party totals (5880) and the general totals (5980). Every
// record is 162 characters; the file is Windows-1252 text, each record
// ended by CR LF. The presenter and the ordering party are the workshop.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace remesa {

struct Ordenante {
    QString Nombre;
    QString Cif;        // letters and digits are kept
    QString Cuenta;     // 20 digits
    QDate Emision;      // the date the file is made
    QDate Vencimiento;  // the debit date
};

struct Adeudo {
    QString Numero;     // the receipt number as listed
    QString Pagador;    // the debtor's name
    QString Nif;        // the debtor's tax id
    QString Cuenta;     // 20 digits
    QString Concepto;
    qint64 Centimos = 0;
};

// The widest amount the ten-digit amount fields take (99999999.99), for a
// receipt and for the totals. Amounts are never negative in the file.
constexpr qint64 Centimos_Maximos = 9999999999LL;

// The records of the file, in order.
QStringList Registros(const Ordenante& o, const QList<Adeudo>& adeudos);

// Field helpers (exposed for the tests of the layout).
QString Campo_Nif(const QString& nif);          // 9: letters and digits, cut or blank-filled
QString Campo_Nombre(const QString& texto);     // 40 bytes: cut or blank-filled; line breaks become blanks
QString Centimos_Texto(qint64 centimos);        // 1250 for 12.50, 000 for 0
QString Importe_Texto(qint64 centimos);         // 12.50

}  // namespace remesa
