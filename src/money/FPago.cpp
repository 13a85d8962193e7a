#include "money/FPago.h"

#include "common/Basico.h"
#include "common/MonedaActiva.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"

#include <QDate>

namespace fpago {

namespace {

QString FPagoVentas() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// The method's name of a Pago value: a leading digit is the paid flag.
QString FPagoSinMarca(const QString& pago) {
    return !pago.isEmpty() && pago.at(0).isDigit() ? pago.mid(1) : pago;
}

// First column of the first row of a query on Ventas.mdb; "" for no row,
// Null or any failure.
QString FPagoPrimero(const QString& sql, const QString& valor) {
    QString result;
    db::Database base = db::Database::Open(FPagoVentas());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(sql, {valor});
        if (rs.IsOpen() && !rs.Eof() && !rs.FieldIsNull(0)) result = rs.FieldText(0);
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    return result;
}

}  // namespace

QString Devuelve_Banco(QString& FPago) {
    FPago = FPagoSinMarca(FPago);
    return FPagoPrimero(QStringLiteral("SELECT Banco FROM FPago WHERE Nombre = ?"), FPago);
}

QString Devuelve_FPago(const QString& Banco) {
    return FPagoPrimero(QStringLiteral("SELECT Nombre FROM FPago WHERE Banco = ?"), Banco);
}

double Devuelve_Saldo_Inicio(const QString& Fecha, const QString& Banco) {
    const QString dia = Fecha.left(8);
    // The start row.
    double saldo = 0;
    QString inicio;
    {
        db::Database ventas = db::Database::Open(FPagoVentas());
        if (ventas.IsOpen()) {
            db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT Fecha, Saldo FROM Saldo WHERE Banco = ? COLLATE BINARY"),
                                                    {Banco});
            if (rs.IsOpen() && !rs.Eof() && !rs.FieldIsNull(1)) {
                saldo = rs.FieldDouble(1);
                inicio = rs.FieldText(0).left(8);
            }
            rs.Close();
        }
        ventas.Close();
        db::Err::Clear();
    }
    if (inicio.isEmpty()) inicio = QStringLiteral("%1").arg(Basico::Devuelve_Primer_Ano(), 4, 10, QLatin1Char('0')) +
                                   QStringLiteral("0101");
    if (inicio == dia) return saldo;
    // Forward from the start row to the day, or back from it.
    const bool adelante = inicio < dia;
    const double signo = adelante ? 1.0 : -1.0;
    const QString desde = adelante ? inicio : dia;
    const QString hasta = adelante ? dia : inicio;
    const QDate desdeDia = QDate::fromString(desde, QStringLiteral("yyyyMMdd"));
    const QDate hastaDia = QDate::fromString(hasta, QStringLiteral("yyyyMMdd"));
    // Every method that pays into the account: a card sale at the counter
    // counts in the bank its method pays into, whichever of its methods it is.
    QVariantList pagos;
    {
        db::Database ventas = db::Database::Open(FPagoVentas());
        if (ventas.IsOpen()) {
            db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT Nombre FROM FPago WHERE Banco = ?"), {Banco});
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
                if (!rs.FieldIsNull(0)) pagos << QVariant(QStringLiteral("1") + rs.FieldText(0));
            rs.Close();
        }
        ventas.Close();
        db::Err::Clear();
    }
    QString marcas;
    for (qsizetype i = 0; i < pagos.size(); ++i) marcas += i ? QStringLiteral(", ?") : QStringLiteral("?");
    const QString total = QStringLiteral("TotalMon") +
                          (Basico::Moneda_Activa.trimmed() == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"));
    for (const yearly::File& f : yearly::Existing(desde.left(4).toInt(), hasta.left(4).toInt())) {
        db::Database base = db::Database::Open(f.path);
        if (!base.IsOpen()) {
            db::Err::Clear();
            continue;
        }
        // Movements: money in (Entrada 0) and money out (Entrada 1). Accounts
        // differ by the letter case of their names, as the closing counts them.
        const QVariant entra = base.Scalar(QStringLiteral("SELECT SUM(Cantidad) FROM Movimientos WHERE Banco = ? COLLATE BINARY "
                                                          "AND Fecha >= ? AND Fecha < ? AND Entrada = 0"),
                                           {Banco, desde, hasta});
        if (!db::Err::Failed() && !entra.isNull()) saldo += signo * entra.toDouble();
        db::Err::Clear();
        const QVariant sale = base.Scalar(QStringLiteral("SELECT SUM(Cantidad) FROM Movimientos WHERE Banco = ? COLLATE BINARY "
                                                         "AND Fecha >= ? AND Fecha < ? AND Entrada = 1"),
                                          {Banco, desde, hasta});
        if (!db::Err::Failed() && !sale.isNull()) saldo -= signo * sale.toDouble();
        db::Err::Clear();
        // Tickets paid with one of the account's methods (the paid flag "1" before its name).
        if (!pagos.isEmpty() && desdeDia.isValid() && hastaDia.isValid()) {
            const QVariant ventas = base.Scalar(QStringLiteral("SELECT SUM(%1) FROM GralTicket WHERE Fecha >= ? "
                                                               "AND Fecha < ? AND Pago IN (%2)").arg(total, marcas),
                                                QVariantList{desdeDia, hastaDia} + pagos);
            if (!db::Err::Failed() && !ventas.isNull()) saldo += signo * ventas.toDouble();
            db::Err::Clear();
        }
        base.Close();
    }
    db::Err::Clear();
    return saldo;
}

Cuentas::Cuentas() {
    db::Database base = db::Database::Open(FPagoVentas());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre, Banco FROM FPago"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            if (rs.FieldIsNull(0)) continue;
            const QString clave = rs.FieldText(0).toCaseFolded();
            if (bancos_.contains(clave)) continue;
            bancos_.insert(clave, rs.FieldIsNull(1) ? QString() : rs.FieldText(1));
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
}

QString Cuentas::Banco(const QString& pago) const {
    return bancos_.value(FPagoSinMarca(pago).toCaseFolded());
}

}  // namespace fpago
