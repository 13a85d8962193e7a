// The account balance engine of the daily closing.
#include "money/frmCierre2.h"

#include "common/Basico.h"
#include "data/YearlyFiles.h"
#include "money/FPago.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "settings/MonedaActiva.h"

#include <QSet>

namespace {

QString SaldosRuta(int ano) { return Basico::Ruta_Fichero(yearly::FileName(ano)); }
bool SaldosExiste(int ano) { return ano > 0 && ano < 10000 && files::Exists(SaldosRuta(ano)); }

// "yyyymmdd" -> the date; invalid when it is none.
QDate SaldosDia(const QString& f) { return QDate::fromString(f.left(8), QStringLiteral("yyyyMMdd")); }
int SaldosAno(const QString& f) { return f.left(4).toInt(); }

QString SaldosTotal() {
    const QString m = Basico::Moneda_Activa.trimmed();
    return QStringLiteral("TotalMon") + (m == QLatin1String("2") ? m : QStringLiteral("1"));
}

// Rule A: the sales documents of one yearly file dated from `desde` to
// before `hasta`, paid at once, without due dates, not passed on to an
// invoice (delivery notes and tickets), whose method pays into the account.
// Summed per payment state in the database, so the due-date test runs
// through its index and the method lookup once per distinct method.
double SaldosDocumentos(db::Database& base, const QDate& desde, const QDate& hasta, const QString& banco,
                        const fpago::Cuentas& cuentas) {
    struct Clase { const char* tabla; const char* clave; bool enviado; };
    static const Clase clases[] = {{"GralFact", "Fact", false}, {"GralAlb", "Alb", true},
                                   {"GralTicket", "Ticket", true}};
    double total = 0;
    for (const Clase& c : clases) {
        QString sql = QStringLiteral(
                          "SELECT g.Pago, SUM(g.%1) FROM %2 AS g WHERE g.Fecha >= ? AND g.Fecha < ? "
                          "AND Left(g.Pago, 1) = '1' AND NOT EXISTS (SELECT v.ID FROM Vencimientos AS v "
                          "WHERE v.ID = g.Numero AND v.Nombre_Form = ? AND v.Serie = Nz(g.Serie, ''))")
                          .arg(SaldosTotal(), QLatin1String(c.tabla));
        if (c.enviado)
            sql += QStringLiteral(" AND (g.Envio IS NULL OR Len(g.Envio) < 4 OR Left(g.Envio, 4) <> 'Fact')");
        sql += QStringLiteral(" GROUP BY g.Pago");
        db::Err::Clear();
        db::Recordset rs = base.OpenRecordset(sql, {desde, hasta, QLatin1String(c.clave)});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            if (rs.FieldIsNull(0) || rs.FieldIsNull(1)) continue;
            if (cuentas.Banco(rs.FieldText(0)) == banco) total += rs.FieldDouble(1);
        }
        rs.Close();
    }
    db::Err::Clear();
    return total;
}

// Rule B: collections (Corrector 1) and payments (-1) of one yearly file.
double SaldosCobros(db::Database& base, const QString& desde, const QString& hasta, const QString& banco) {
    db::Err::Clear();
    const QVariant v = base.Scalar(QStringLiteral("SELECT SUM(Importe * Corrector) FROM Cobros WHERE Fecha >= ? "
                                                  "AND Fecha < ? AND Banco = ? COLLATE BINARY"),
                                   {desde, hasta, banco});
    const bool fallo = db::Err::Failed();
    db::Err::Clear();
    return fallo || v.isNull() ? 0.0 : v.toDouble();
}

// Rule C: the movements of one yearly file, in added, out subtracted.
double SaldosMovimientos(db::Database& base, const QString& desde, const QString& hasta, const QString& banco) {
    double total = 0;
    db::Err::Clear();
    db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Entrada, SUM(Cantidad) FROM Movimientos "
                                                         "WHERE Fecha >= ? AND Fecha < ? AND Banco = ? COLLATE BINARY "
                                                         "GROUP BY Entrada"),
                                          {desde, hasta, banco});
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        if (rs.FieldIsNull(0) || rs.FieldIsNull(1)) continue;
        const qint64 entrada = rs.FieldLong(0);
        if (entrada == 0) total += rs.FieldDouble(1);
        else if (entrada == 1) total -= rs.FieldDouble(1);
    }
    rs.Close();
    db::Err::Clear();
    return total;
}

// The three rules over [desde, hasta): documents and movements of the
// yearly files of the years from `primero` to `ultimo` that exist, and the
// collections of the files from five years before each of them, each file
// searched once.
double SaldosSuma(const QString& desde, const QString& hasta, int primero, int ultimo, const QString& banco) {
    const QDate d = SaldosDia(desde), h = SaldosDia(hasta);
    if (!d.isValid() || !h.isValid() || primero > ultimo) return 0;
    const fpago::Cuentas cuentas;
    double total = 0;
    QSet<int> buscados;
    for (int ano = primero; ano <= ultimo; ++ano) {
        if (!SaldosExiste(ano)) continue;
        db::Database base = db::Database::Open(SaldosRuta(ano));
        if (base.IsOpen()) total += SaldosDocumentos(base, d, h, banco, cuentas);
        base.Close();
        for (const yearly::File& f : yearly::Existing(ano - 5, ano)) {
            if (buscados.contains(f.year)) continue;
            buscados.insert(f.year);
            db::Database cobros = db::Database::Open(f.path);
            if (cobros.IsOpen()) total += SaldosCobros(cobros, desde, hasta, banco);
            cobros.Close();
        }
        base = db::Database::Open(SaldosRuta(ano));
        if (base.IsOpen()) total += SaldosMovimientos(base, desde, hasta, banco);
        base.Close();
    }
    db::Err::Clear();
    return total;
}

}  // namespace

double FrmCierre2::Suma_Movimientos(const QString& FIni, const QString& FFin, const QString& Banco) {
    return SaldosSuma(FIni, FFin, SaldosAno(FIni), SaldosAno(FFin), Banco);
}

double FrmCierre2::Suma_Movimientos_Dia(const QString& FDia, const QString& Banco) {
    const QDate dia = SaldosDia(FDia);
    if (!dia.isValid()) return 0;
    const int ano = SaldosAno(FDia);
    return SaldosSuma(FDia, dia.addDays(1).toString(QStringLiteral("yyyyMMdd")), ano, ano, Banco);
}

double FrmCierre2::Saldo_Inicial(const QString& Fecha, const QString& Banco) {
    const QDate dia = SaldosDia(Fecha);
    if (!dia.isValid()) return 0;
    const int anoFecha = SaldosAno(Fecha);
    // The checkpoint goes into the yearly file of its day, and the write lock
    // of that file is taken before the latest checkpoint and the sums are
    // read: whatever dated earlier another workstation stores meanwhile is
    // either read here, or its clean-up (which deletes in this file too)
    // waits for the checkpoint and deletes it. Without the lock the balance
    // is computed all the same and no checkpoint is stored.
    db::Database propia;
    if (SaldosExiste(anoFecha)) {
        propia = db::Database::Open(SaldosRuta(anoFecha));
        if (propia.IsOpen() && !propia.BeginTrans()) propia.Close();
        db::Err::Clear();
    }
    auto termina = [&propia] {
        if (propia.InTransaction()) propia.Rollback();
        propia.Close();
        db::Err::Clear();
    };
    QString inicio;
    double saldo = 0;
    for (int ano = anoFecha; inicio.isEmpty(); --ano) {
        if (!SaldosExiste(ano)) {
            inicio = QStringLiteral("%1").arg(ano + 1, 4, 10, QLatin1Char('0')) + QStringLiteral("0101");
            break;
        }
        db::Database base = ano == anoFecha && propia.IsOpen() ? propia : db::Database::Open(SaldosRuta(ano));
        if (base.IsOpen()) {
            db::Err::Clear();
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT Fecha, Saldo FROM Saldo WHERE Banco = ? COLLATE BINARY AND Fecha <= ? "
                               "ORDER BY Banco, Fecha DESC"),
                {Banco, Fecha.left(8)});
            if (rs.IsOpen() && !rs.Eof()) {
                inicio = rs.FieldText(0);
                saldo = rs.FieldDouble(1);
            }
            rs.Close();
        }
        if (ano != anoFecha || !propia.IsOpen()) base.Close();
        db::Err::Clear();
    }
    if (inicio == Fecha.left(8)) {
        termina();
        return saldo;
    }
    const double result = saldo + Suma_Movimientos(inicio, Fecha.left(8), Banco);
    // The checkpoint is the balance as shown, rounded to the amount decimals.
    const QString texto = Basico::Formato_Moneda(result);
    db::Err::Clear();
    if (propia.InTransaction() && !texto.isEmpty() &&
        propia.Execute(QStringLiteral("INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES (?, ?, ?)"),
                       {Fecha.left(8), texto.toDouble(), Banco}))
        propia.CommitTrans();
    termina();
    return result;
}

double FrmCierre2::Suma_Comisiones(const QDate& Dia, const QString& Banco) {
    double total = 0;
    if (!Dia.isValid()) return 0;
    struct Metodo { QString nombre; double comision; };
    QList<Metodo> metodos;
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(
            QStringLiteral("SELECT Nombre, Comision FROM FPago WHERE Banco = ? COLLATE BINARY"), {Banco});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            if (!rs.FieldIsNull(0) && rs.FieldDouble(1) != 0) metodos.append({rs.FieldText(0), rs.FieldDouble(1)});
        rs.Close();
    }
    ventas.Close();
    db::Err::Clear();
    if (metodos.isEmpty() || !SaldosExiste(Dia.year())) return 0;
    db::Database base = db::Database::Open(SaldosRuta(Dia.year()));
    for (const Metodo& m : metodos) {
        if (!base.IsOpen()) break;
        db::Err::Clear();
        const QVariant suma = base.Scalar(
            QStringLiteral("SELECT SUM(%1) FROM GralFact WHERE Fecha >= ? AND Fecha < ? AND Pago = ?").arg(SaldosTotal()),
            {Dia, Dia.addDays(1), QStringLiteral("1") + m.nombre});
        if (!db::Err::Failed() && !suma.isNull()) total += suma.toDouble() * m.comision * 0.01;
    }
    base.Close();
    db::Err::Clear();
    return total;
}

namespace {

// The first day ("yyyymmdd") whose checkpoints a change dated `Fecha`
// ("yyyymmdd" or "dd/mm/yyyy") makes wrong; "" when there is nothing to
// forget (no date, or today: today's own checkpoints stay).
QString DepuraDesde(const QString& Fecha) {
    QDate dia = SaldosDia(Fecha);
    int y = 0, m = 0, d = 0;
    if (Fecha.contains(QLatin1Char('/'))) dia = Basico::ParseDate(Fecha, y, m, d) ? QDate(y, m, d) : QDate();
    if (!dia.isValid() || dia == QDate::currentDate()) return {};
    return dia.toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace

bool FrmCierre2::Depura_Cierres(const QString& Fecha) {
    const QString desde = DepuraDesde(Fecha);
    if (desde.isEmpty()) return true;
    QStringList fallos;
    // Checkpoints may lie ahead of today (a closing computed for a later day).
    for (const yearly::File& f : yearly::Existing(SaldosAno(desde), QDate::currentDate().year() + 20)) {
        db::Err::Clear();
        db::Database base = db::Database::Open(f.path);
        if (!base.IsOpen() || !base.Execute(QStringLiteral("DELETE FROM Saldo WHERE Fecha >= ?"), {desde}))
            fallos << yearly::FileName(f.year) + QStringLiteral(": ") + db::Err::Description();
        base.Close();
    }
    db::Err::Clear();
    if (fallos.isEmpty()) return true;
    ui::MsgBox(QStringLiteral("No se han podido borrar los saldos guardados a partir del %1, que ya no son "
                              "correctos:\n%2\nLos cierres de caja desde ese día pueden mostrar saldos "
                              "equivocados.")
                   .arg(SaldosDia(desde).toString(QStringLiteral("dd/MM/yyyy")), fallos.join(QLatin1Char('\n'))),
               ui::vbExclamation, QStringLiteral("Atención"));
    return false;
}

bool FrmCierre2::Depura_Cierres(db::Database& base, const QString& Fecha, const QString& alias) {
    const QString desde = DepuraDesde(Fecha);
    if (desde.isEmpty()) return true;
    const QString tabla = alias.isEmpty() ? QStringLiteral("Saldo") : alias + QStringLiteral(".Saldo");
    return base.Execute(QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE Fecha >= ?"), {desde});
}

QString FrmCierre2::Primera_Fecha_Documento(const QString& Nombre_Form, long Numero, const QString& Serie, int Ano) {
    if (!SaldosExiste(Ano)) return {};
    db::Database base = db::Database::Open(SaldosRuta(Ano));
    const QString primera = base.IsOpen() ? Primera_Fecha_Documento(base, Nombre_Form, Numero, Serie) : QString();
    base.Close();
    db::Err::Clear();
    return primera;
}

QString FrmCierre2::Primera_Fecha_Documento(db::Database& base, const QString& Nombre_Form, long Numero,
                                            const QString& Serie) {
    for (const char* nunca : {"Pres", "Reps", "Peds"})
        if (Nombre_Form == QLatin1String(nunca)) return {};
    if (Numero < 0) return {};
    QString primera;
    db::Err::Clear();
    const QVariantList clave{qint64(Numero), Serie};
    const QVariant fecha = base.Scalar(
        QStringLiteral("SELECT Fecha FROM Gral%1 WHERE Numero = ? AND Serie = ?").arg(Nombre_Form), clave);
    if (!db::Err::Failed() && !fecha.isNull()) {
        const QDate d = fecha.typeId() == QMetaType::QDate       ? fecha.toDate()
                        : fecha.typeId() == QMetaType::QDateTime ? fecha.toDateTime().date()
                                                                 : QDate::fromString(fecha.toString().left(10), Qt::ISODate);
        if (d.isValid()) primera = d.toString(QStringLiteral("yyyyMMdd"));
    }
    db::Err::Clear();
    const QVariant cobro = base.Scalar(
        QStringLiteral("SELECT MIN(Fecha) FROM Cobros WHERE ID = ? AND Nombre_Form = ? AND Serie = ?"),
        {qint64(Numero), Nombre_Form, Serie});
    if (!db::Err::Failed() && !cobro.isNull() && SaldosDia(cobro.toString()).isValid() &&
        (primera.isEmpty() || cobro.toString() < primera))
        primera = cobro.toString().left(8);
    db::Err::Clear();
    return primera;
}

namespace {

QString DepuraDocumentoDesde(const QString& antes, const QString& despues) {
    QString desde = antes;
    if (desde.isEmpty() || (!despues.isEmpty() && despues < desde)) desde = despues;
    return !desde.isEmpty() && desde < QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) ? desde : QString();
}

}  // namespace

bool FrmCierre2::Depura_Documento(const QString& antes, const QString& despues) {
    const QString desde = DepuraDocumentoDesde(antes, despues);
    return desde.isEmpty() || Depura_Cierres(desde);
}

bool FrmCierre2::Depura_Documento(db::Database& base, const QString& antes, const QString& despues) {
    const QString desde = DepuraDocumentoDesde(antes, despues);
    return desde.isEmpty() || Depura_Cierres(base, desde);
}
