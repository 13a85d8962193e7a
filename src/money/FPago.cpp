#include "money/FPago.h"

#include "common/Basico.h"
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
