#include "money/FPago.h"

#include "common/Basico.h"
#include "money/frmCierre2.h"
#include "platform/db/Database.h"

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
    // Forward from the start row to the day, or back from it, by what the
    // closing counts for the account over the span: the documents that count
    // their own cash on their day, the collections and payments, the
    // movements, and the commissions taken off.
    const bool adelante = inicio < dia;
    const QString desde = adelante ? inicio : dia;
    const QString hasta = adelante ? dia : inicio;
    const double movido = frmCierre2().Suma_Movimientos(desde, hasta, Banco);
    db::Err::Clear();
    return adelante ? saldo + movido : saldo - movido;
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
