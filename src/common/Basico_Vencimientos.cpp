/*
 * Saves, loads, clears and totals the due dates and collections that the module-level lists hold
 * for one document. Saving turns the lists into checked rows, then replaces the document's rows in
 * both tables by deleting the old ones and inserting the new. One save overload works inside a
 * transaction its caller already has; the other opens the yearly database, wraps the first in its
 * own transaction and reports failures to the user. Loading clears the lists before reading, so
 * entries of a previously shown document never mix with the new ones.
 */
#include "common/Basico_Vencimientos.h"

#include "common/Basico.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "common/MonedaActiva.h"

#include <QVariantList>

namespace Basico {

namespace {

// The year is padded to four digits: 2024 gives "2024.mdb", 987 gives "0987.mdb".
QString YearFile(int ano) {
    return QStringLiteral("%1.mdb").arg(ano, 4, 10, QLatin1Char('0'));
}

// One row to insert: stored date and rounded amount.
struct Row {
    QString fecha;   // yyyymmdd
    // Stays null for due dates, since CollectRows gets no bank list for them.
    QString banco;
    double importe = 0;
};

// "dd/mm/yyyy" -> "yyyymmdd"; "" when it is no valid date.
QString StoredDate(const QString& shown) {
    // Zero padding gives every date the same length, so sorting the stored text also sorts by
    // date: "05/03/2024" becomes "20240305", which precedes "20241101".
    int y = 0, m = 0, d = 0;
    if (!ParseDate(shown, y, m, d)) return QString();
    return QStringLiteral("%1%2%3")
        .arg(y, 4, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(d, 2, 10, QLatin1Char('0'));
}

// The amount rounded as article amounts of currency 1 are; false when the
// currency settings cannot give the format.
bool RoundedAmount(double amount, double& out) {
    const QString text = Formato_Moneda(amount);
    if (text.isNull()) return false;
    bool ok = false;
    out = text.trimmed().toDouble(&ok);
    return ok;
}

// Collects the rows of one list; false when an amount cannot be formatted.
bool CollectRows(long count, const QList<QString>& fechas, const QList<double>& importes,
                 const QList<QString>* bancos, QList<Row>& rows) {
    // Starts at 1 because element 0 is unused. A list shorter than the count does not fail: a
    // missing date drops the entry, a missing amount counts as 0 and a missing bank as empty.
    // Dropped entries leave no gap, so three entries with a bad second date give two rows.
    for (long i = 1; i <= count; ++i) {
        Row row;
        row.fecha = StoredDate(i < fechas.size() ? fechas[i] : QString());
        if (row.fecha.isEmpty()) continue;  // an entry without a valid date is not stored
        if (bancos) row.banco = i < bancos->size() ? (*bancos)[i] : QString();
        if (!RoundedAmount(i < importes.size() ? importes[i] : 0.0, row.importe)) return false;
        rows << row;
    }
    return true;
}

// The text promises that the stored schedule is kept, so call this only before anything was
// changed or after the rollback.
void ReportFailure(const QString& reason) {
    QString prompt = QStringLiteral(
        "No se han podido grabar los vencimientos y cobros del documento. "
        "Se conservan los que estaban grabados.");
    if (!reason.isEmpty()) prompt += QStringLiteral("\n\n") + reason;
    ui::MsgBox(prompt, ui::vbExclamation);
}

// A null text would bind as SQL Null, which equals nothing.
QString NonNull(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

QString TextOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
// Null or non-numeric values become 0, so a loaded row still adds an amount and the lists stay the
// same length.
double NumberOf(const QVariant& v) {
    if (v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

}  // namespace

// The sign is stored in Corrector but is not part of the key that finds a document's rows; a kind
// with sign 0 is saved all the same.
int ScheduleSign(const QString& nombreForm) {
    if (nombreForm == u"Fact" || nombreForm == u"Alb") return 1;
    if (nombreForm == u"ACompra" || nombreForm == u"Compras") return -1;
    return 0;
}

// Each list keeps its unused element 0, so the first value appended afterwards lands at index 1.
void ClearSchedule() {
    Fechas_Vencimientos = {QString()};
    Importes_Vencimientos = {0.0};
    Num_Vencimientos = 0;
    Fechas_Cobros = {QString()};
    Bancos_Cobros = {QString()};
    Importes_Cobros = {0.0};
    Num_Cobros = 0;
}

// Adds up the collections only, not the due dates, and without rounding: amounts 10 and 5.5 give
// 15.5. With no collections the total is 0.
double Suma_Importes() {
    double total = 0;
    for (long i = 1; i <= Num_Cobros && i < Importes_Cobros.size(); ++i) total += Importes_Cobros[i];
    return total;
}

bool Graba_Vencimientos(db::Database& base, long numero, const QString& serie, const QString& nombreForm) {
    const int signo = ScheduleSign(nombreForm);
    const QString serieTexto = NonNull(serie), kind = NonNull(nombreForm);
    QList<Row> vencimientos, cobros;
    // Both lists are converted before the first DELETE, so an amount that cannot be formatted
    // leaves the tables untouched.
    if (!CollectRows(Num_Vencimientos, Fechas_Vencimientos, Importes_Vencimientos, nullptr, vencimientos) ||
        !CollectRows(Num_Cobros, Fechas_Cobros, Importes_Cobros, &Bancos_Cobros, cobros)) {
        db::Err::Raise(db::errExecute, QStringLiteral("No se puede leer el formato de los importes (money.jpg)."));
        return false;
    }
    const QVariantList key{qint64(numero), serieTexto, kind};
    // Deleting first makes the save a replacement; with empty lists it simply removes the stored
    // schedule.
    bool ok = base.Execute(QStringLiteral("DELETE FROM Vencimientos WHERE ID = ? AND Serie = ? AND Nombre_Form = ?"), key);
    for (const Row& r : vencimientos) {
        if (!ok) break;
        ok = base.Execute(QStringLiteral("INSERT INTO Vencimientos (ID, Serie, Corrector, Fecha, Importe, Nombre_Form) "
                                         "VALUES (?, ?, ?, ?, ?, ?)"),
                          {qint64(numero), serieTexto, signo, r.fecha, r.importe, kind});
    }
    // Once a statement fails, ok keeps all later ones from running, and the caller must roll back
    // what was already done.
    ok = ok && base.Execute(QStringLiteral("DELETE FROM Cobros WHERE ID = ? AND Serie = ? AND Nombre_Form = ?"), key);
    for (const Row& r : cobros) {
        if (!ok) break;
        ok = base.Execute(QStringLiteral("INSERT INTO Cobros (ID, Serie, Corrector, Fecha, Banco, Importe, Nombre_Form) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {qint64(numero), serieTexto, signo, r.fecha, NonNull(r.banco), r.importe, kind});
    }
    return ok;
}

bool Graba_Vencimientos(long numero, const QString& serie, int ano, const QString& nombreForm) {
    // Everything that can fail before touching the database is worked out first.
    {
        // These rows are only a trial and are discarded; the overload called below collects them
        // again. An unusable amount format is thus reported without opening the database.
        QList<Row> vencimientos, cobros;
        if (!CollectRows(Num_Vencimientos, Fechas_Vencimientos, Importes_Vencimientos, nullptr, vencimientos) ||
            !CollectRows(Num_Cobros, Fechas_Cobros, Importes_Cobros, &Bancos_Cobros, cobros)) {
            ReportFailure(QStringLiteral("No se puede leer el formato de los importes (money.jpg)."));
            return false;
        }
    }

    db::Database base = db::Database::Open(Ruta_Fichero(YearFile(ano)));
    if (!base.IsOpen()) {
        ReportFailure(QStringLiteral("No se puede abrir la base de datos del año %1.").arg(ano));
        return false;
    }

    bool ok = base.BeginTrans();
    ok = ok && Graba_Vencimientos(base, numero, serie, nombreForm);
    ok = ok && base.CommitTrans();
    if (!ok) {
        // The reason is taken before Rollback and Close, so nothing they do can replace it.
        const QString reason = db::Err::Description();
        // The check covers a BeginTrans that itself failed, where there is nothing to roll back.
        if (base.InTransaction()) base.Rollback();
        base.Close();
        ReportFailure(reason);
        return false;
    }
    base.Close();
    return true;
}

void Lee_Vencimientos(long numero, const QString& serie, int ano, const QString& nombreForm) {
    ClearSchedule();
    db::Database base = db::Database::Open(Ruta_Fichero(YearFile(ano)));
    if (!base.IsOpen()) return;
    const QVariantList key{qint64(numero), NonNull(serie), NonNull(nombreForm)};

    db::Recordset rs = base.OpenSnapshot(
        QStringLiteral("SELECT Fecha, Importe FROM Vencimientos WHERE ID = ? AND Serie = ? AND Nombre_Form = ? "
                       "ORDER BY Fecha"),
        key);
    if (rs.IsOpen()) {
        for (; !rs.Eof(); rs.MoveNext()) {
            // The count and both lists grow together, which keeps entry i at index i in each of
            // them.
            ++Num_Vencimientos;
            Fechas_Vencimientos << Formatea_Fecha(TextOf(rs.Field(QStringLiteral("Fecha"))));
            Importes_Vencimientos << NumberOf(rs.Field(QStringLiteral("Importe")));
        }
        rs.Close();
    }

    // Runs even when the due dates could not be read, so one unreadable table does not empty the
    // other list.
    rs = base.OpenSnapshot(
        QStringLiteral("SELECT Fecha, Banco, Importe FROM Cobros WHERE ID = ? AND Serie = ? AND Nombre_Form = ? "
                       "ORDER BY Fecha"),
        key);
    if (rs.IsOpen()) {
        for (; !rs.Eof(); rs.MoveNext()) {
            ++Num_Cobros;
            Fechas_Cobros << Formatea_Fecha(TextOf(rs.Field(QStringLiteral("Fecha"))));
            Bancos_Cobros << TextOf(rs.Field(QStringLiteral("Banco")));
            Importes_Cobros << NumberOf(rs.Field(QStringLiteral("Importe")));
        }
        rs.Close();
    }
    base.Close();
}

}  // namespace Basico
