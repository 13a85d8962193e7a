/*
 * Hands out consecutive numbers from the rows of Contadores and raises a counter that lags behind.
 * Toma_Numero turns its yes/no check into a search and passes it to Toma_Numero_Libre, which reads
 * the row through Lee_Contador, settles the number and stores it through Graba_Contador.
 * InWriteTransaction keeps that read and store together, joining the caller's transaction when one
 * is open. Failures travel through the shared db::Err state, which is why it is cleared at set
 * points and tested after the callbacks.
 */
#include "data/Numeracion.h"

#include "common/Basico.h"

#include <cmath>
#include <limits>

namespace numeracion {

namespace {

// Highest number that may be handed out, 2147483647. It is kept as qint64 so that the last number
// plus one can be compared with it without overflowing.
constexpr qint64 kMaximo = std::numeric_limits<qint32>::max();

// "" is the default series: stored as an empty text, never as Null.
QVariant NameValue(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

// With porClave the Serie column is not looked at, so a row matches whatever series it carries.
bool Matches(const db::Recordset& rs, const QString& clave, const QString& serie, bool porClave) {
    return rs.Field(QStringLiteral("Nombre_Form")).toString() == clave &&
           (porClave || rs.Field(QStringLiteral("Serie")).toString() == serie);
}

// The rows of the key (and series); texts compare without regard to case
// in SQL, so the exact match is made here.
db::Recordset Rows(db::Database& ventas, const QString& clave, const QString& serie, bool porClave) {
    return porClave ? ventas.OpenRecordset(QStringLiteral("SELECT * FROM Contadores WHERE Nombre_Form = ?"), {clave})
                    : ventas.OpenRecordset(
                          QStringLiteral("SELECT * FROM Contadores WHERE Nombre_Form = ? AND Serie = ?"),
                          {clave, NameValue(serie)});
}

// Null, text that is no number, and infinite or NaN values count as 0, so numbering then starts at
// 1. Fractions are rounded: 41.6 gives 42.
qint64 StoredValue(const QVariant& v) {
    if (v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return 0;
    return static_cast<qint64>(std::llround(d));
}

// Runs `work` in the caller's transaction, or in one of its own.
bool InWriteTransaction(db::Database& ventas, const std::function<bool()>& work) {
    if (!ventas.IsOpen()) {
        if (!db::Err::Failed())
            db::Err::Raise(db::errNotOpen, QStringLiteral("La base de datos no está abierta."));
        return false;
    }
    // The caller's transaction is neither committed nor undone here; when work fails the caller
    // has to roll back.
    if (ventas.InTransaction()) return work();
    db::Err::Clear();
    if (!ventas.BeginTrans()) return false;
    bool ok = work();
    if (ok) ok = ventas.CommitTrans();
    // Reached when work failed and also when the commit did. The error is saved before Rollback
    // and raised again after it, so the caller sees the first cause and not whatever the rollback
    // leaves.
    if (!ok && ventas.InTransaction()) {
        const int number = db::Err::Number();
        const QString description = db::Err::Description();
        ventas.Rollback();
        db::Err::Raise(number, description);
    }
    return ok;
}

}  // namespace

bool PorClave(const QString& clave) {
    return clave == QLatin1String("Recibos") || clave == QLatin1String("Movs") || clave == QLatin1String("Vales");
}

bool Lee_Contador(db::Database& ventas, const QString& clave, const QString& serie, bool porClave,
                  qint64& ultimo) {
    ultimo = 0;
    db::Err::Clear();
    db::Recordset rs = Rows(ventas, clave, serie, porClave);
    if (!rs.IsOpen() || db::Err::Failed()) return false;
    for (; !rs.Eof(); rs.MoveNext()) {
        // Rows that differ only in case may come back from the query; they are passed over, and
        // the first exact match gives the value.
        if (!Matches(rs, clave, serie, porClave)) continue;
        ultimo = StoredValue(rs.Field(QStringLiteral("Contador")));
        rs.Close();
        return !db::Err::Failed();
    }
    rs.Close();
    if (db::Err::Failed()) return false;
    // No exact row exists, so one is added with 0, which is also what ultimo still holds.
    return ventas.Execute(QStringLiteral("INSERT INTO Contadores (Nombre_Form, Serie, Contador) VALUES (?, ?, 0)"),
                          {clave, porClave ? QVariant() : NameValue(serie)});
}

bool Graba_Contador(db::Database& ventas, qint64 valor, const QString& clave, const QString& serie,
                    bool porClave) {
    db::Err::Clear();
    db::Recordset rs = Rows(ventas, clave, serie, porClave);
    if (!rs.IsOpen() || db::Err::Failed()) return false;
    bool found = false;
    bool ok = true;
    // Goes on after a match, so duplicate rows of a counter end with the same value. A failed
    // Update stops the loop, and the insert below is then not tried.
    for (; ok && !rs.Eof(); rs.MoveNext()) {
        if (!Matches(rs, clave, serie, porClave)) continue;
        found = true;
        rs.Edit();
        rs.SetField(QStringLiteral("Contador"), valor);
        ok = rs.Update();
    }
    rs.Close();
    if (!ok) return false;
    if (found) return true;
    return ventas.Execute(QStringLiteral("INSERT INTO Contadores (Nombre_Form, Serie, Contador) VALUES (?, ?, ?)"),
                          {clave, NameValue(serie), valor});
}

qint64 Toma_Numero_Libre(db::Database& ventas, const QString& clave, const QString& serie,
                         const std::function<qint64(qint64)>& libre) {
    const bool porClave = PorClave(clave);
    qint64 numero = 0;
    const bool ok = InWriteTransaction(ventas, [&] {
        qint64 ultimo = 0;
        if (!Lee_Contador(ventas, clave, serie, porClave, ultimo)) return false;
        // A negative stored value is treated as 0, so -3 gives 1 and 41 gives 42.
        numero = std::max<qint64>(ultimo, 0) + 1;
        // The search is skipped once the counter is exhausted: 2147483647 stored gives 2147483648,
        // which falls through to the error for the highest number.
        if (numero <= kMaximo && libre) numero = libre(numero);
        // The callback may report failure by returning 0 or just by leaving an error in db::Err.
        // Either one ends the work before anything is stored, and a bare 0 gets an error of its
        // own.
        if (numero <= 0 || db::Err::Failed()) {   // the check itself failed
            if (!db::Err::Failed()) db::Err::Raise(db::errExecute, QStringLiteral("No se puede leer la numeración."));
            return false;
        }
        if (numero > kMaximo) {
            db::Err::Raise(db::errExecute, QStringLiteral("El contador '%1' ha llegado a su número más alto.").arg(clave));
            return false;
        }
        return Graba_Contador(ventas, numero, clave, serie, porClave);
    });
    return ok ? numero : 0;
}

// With 41 stored and 42 and 43 in use, the search stops at 44, and 44 becomes the stored last
// number.
qint64 Toma_Numero(db::Database& ventas, const QString& clave, const QString& serie,
                   const std::function<bool(qint64)>& usado) {
    // The first number the check leaves free, one at a time.
    return Toma_Numero_Libre(ventas, clave, serie, [&](qint64 numero) {
        while (numero <= kMaximo && usado && usado(numero)) ++numero;
        return numero;
    });
}

// The database opened here has no transaction yet, so the number is committed before the call
// returns and a later failure of the caller does not give it back.
qint64 Toma_Numero(const QString& clave, const QString& serie, const std::function<bool(qint64)>& usado) {
    db::Err::Clear();
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    const qint64 numero = ventas.IsOpen() ? Toma_Numero(ventas, clave, serie, usado) : 0;
    ventas.Close();
    return numero;
}

// With 7 stored, a valor of 12 stores 12 and a valor of 5 leaves 7. A missing row is first added
// with 0 by Lee_Contador and then compared in the same way.
bool Eleva_Contador(db::Database& ventas, qint64 valor, const QString& clave, const QString& serie) {
    const bool porClave = PorClave(clave);
    return InWriteTransaction(ventas, [&] {
        qint64 ultimo = 0;
        if (!Lee_Contador(ventas, clave, serie, porClave, ultimo)) return false;
        return ultimo >= valor || Graba_Contador(ventas, valor, clave, serie, porClave);
    });
}

}  // namespace numeracion
