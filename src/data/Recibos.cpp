/*
 * Reads, numbers, saves, deletes and lists the rows of table Recibos, which is spread over one
 * database file per year. The functions that take a year open its file themselves and close it
 * again, so no connection outlives a call. A number offered by Numero_Propuesto reserves nothing;
 * Graba settles it in one transaction over the year's file, Ventas.mdb with the counter and, when
 * a receipt changes year, the old year's file. A row read by Lee can go back as Datos::Original,
 * so that Graba notices a change made in between. Errors travel through the shared db::Err state,
 * hence the clearing around the work.
 */
#include "data/Recibos.h"

#include "common/Basico.h"
#include "data/BaseAno.h"
#include "data/Indices.h"
#include "data/Numeracion.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"

#include <limits>

namespace recibos {

namespace {

const QString kRecVentas = QStringLiteral("recventas");
// Schema name of the old year's file while Graba moves a receipt between years; its table is then
// addressed as recorigen.Recibos, beside the plain Recibos of the new year.
const QString kRecOrigen = QStringLiteral("recorigen");
const QString kClave = QStringLiteral("Recibos");
// Highest number Graba accepts and the point where RecLibreDesde stops searching: the largest
// signed 32-bit value.
constexpr qint64 kRecMaximo = std::numeric_limits<qint32>::max();

QString RecPathAno(int ano) { return Basico::Ruta_Fichero(yearly::FileName(ano)); }

// Turns an empty text into Null, which Graba later reads as "not given" and fills from the stored
// receipt, or leaves Null in a new row.
QVariant RecTexto(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// Raises `que` unless an error is already pending, so the first cause is kept. The constant false
// result lets a caller fail and set its flag in one statement.
bool RecFalla(const QString& que) {
    if (!db::Err::Failed()) db::Err::Raise(db::errExecute, que);
    return false;
}

// Whether the table `tabla` ("Recibos" or "recorigen.Recibos") holds the number.
bool RecUsado(db::Database& base, const QString& tabla, qint64 n) {
    return base.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Numero = ?").arg(tabla), {n}).toLongLong() > 0;
}

// Counts up from `n`, raised to 1 if lower, with one query per number tried: from 5, with 5 and 6
// stored, it gives 7. The result is free just at that moment unless the caller holds the write
// transaction.
qint64 RecLibreDesde(db::Database& base, qint64 n) {
    if (n < 1) n = 1;
    while (n < kRecMaximo && RecUsado(base, QStringLiteral("Recibos"), n)) ++n;
    return n;
}

// Last number used according to the counter. A file that does not open, a missing row, Null or a
// negative value gives 0, so callers adding one start at 1.
qint64 RecUltimoContador() {
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    qint64 ultimo = 0;
    if (ventas.IsOpen()) {
        const QVariant v =
            ventas.Scalar(QStringLiteral("SELECT Contador FROM Contadores WHERE Nombre_Form = ?"), {kClave});
        if (!v.isNull()) ultimo = qint64(v.toDouble());
    }
    ventas.Close();
    return ultimo < 0 ? 0 : ultimo;
}

// Leaves Numero alone, since both callers already know which number they asked for. A column added
// here must also go into RecIguales, or a change to it by another workstation goes unnoticed.
void RecLeeFila(db::Recordset& rs, Recibo& r) {
    r.Localidad = rs.Field(QStringLiteral("Localidad"));
    r.Importe = rs.Field(QStringLiteral("Importe"));
    r.Vencimiento = rs.Field(QStringLiteral("Vencimiento"));
    r.Expedicion = rs.Field(QStringLiteral("Expedicion"));
    r.Concepto = rs.Field(QStringLiteral("Concepto"));
    r.Cuenta = rs.Field(QStringLiteral("Cuenta"));
    r.Pagador = rs.Field(QStringLiteral("Pagador"));
    r.FPago = rs.Field(QStringLiteral("FPago"));
}

// Null matches only Null. Comparing the texts as well keeps a value that comes back under another
// variant type, such as the number 12 and the text "12", from counting as a change.
bool RecIgual(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a == b || a.toString() == b.toString();
}

bool RecIguales(const Recibo& a, const Recibo& b) {
    return RecIgual(a.Localidad, b.Localidad) && RecIgual(a.Importe, b.Importe) &&
           RecIgual(a.Vencimiento, b.Vencimiento) && RecIgual(a.Expedicion, b.Expedicion) &&
           RecIgual(a.Concepto, b.Concepto) && RecIgual(a.Cuenta, b.Cuenta) && RecIgual(a.Pagador, b.Pagador) &&
           RecIgual(a.FPago, b.FPago);
}

}  // namespace

Lectura Lee(int ano, qint64 numero, Recibo& r) {
    r = Recibo();
    r.Numero = numero;
    const QString path = RecPathAno(ano);
    if (!files::Exists(path)) return Lectura::NoEncontrado;
    db::Err::Clear();
    db::Database base = db::Database::Open(path);
    if (!base.IsOpen()) return Lectura::Error;
    db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Recibos WHERE Numero = ?"), {numero});
    Lectura result = Lectura::Error;
    // The result starts as Error and becomes NoEncontrado only once the query has worked, so an
    // unreadable table is not taken for a missing receipt.
    if (rs.IsOpen() && !db::Err::Failed()) {
        result = Lectura::NoEncontrado;
        if (!rs.Eof()) {
            result = Lectura::Encontrado;
            RecLeeFila(rs, r);
        }
    }
    rs.Close();
    base.Close();
    return result;
}

// With the counter at 41 and numbers 42 and 43 already in the year, the offer is 44; without a
// yearly file it is 42. The counter is not advanced, so two workstations may be offered the same
// number until one of them saves.
qint64 Numero_Propuesto(int ano) {
    const qint64 siguiente = RecUltimoContador() + 1;
    const QString path = RecPathAno(ano);
    qint64 n = siguiente;
    if (files::Exists(path)) {
        db::Database base = db::Database::Open(path);
        if (base.IsOpen()) n = RecLibreDesde(base, siguiente);
        base.Close();
    }
    db::Err::Clear();
    return n;
}

Resultado Graba(const Datos& datos, int anoOrigen, qint64 numeroOrigen, qint64& propuesto) {
    propuesto = 0;
    Datos d = datos;
    const bool tomar = d.Toma_Numero && numeroOrigen < 0;
    // Placeholder that passes the range check below; the real number is taken once the transaction
    // is open.
    if (tomar) d.Numero = 1;   // taken below
    db::Err::Clear();
    if (!d.Expedicion.isValid()) {
        RecFalla(QStringLiteral("La fecha de expedición no es válida."));
        return Resultado::Error;
    }
    if (d.Numero < 1 || d.Numero > kRecMaximo) {
        RecFalla(QStringLiteral("El número no es válido."));
        return Resultado::Error;
    }
    const int Y = d.Expedicion.year();
    const QString path = RecPathAno(Y);
    if (!files::Exists(path)) Basico::Crea_Base_Ano(Y);
    if (!files::Exists(path)) {
        RecFalla(QStringLiteral("No se ha podido crear la base de datos del año %1.").arg(Y));
        return Resultado::Error;
    }

    const bool guardado = numeroOrigen >= 0;
    const bool mismoAno = guardado && anoOrigen == Y;
    // True when the receipt comes from another year whose file exists. Receipt 12 of 2023 redated
    // to 2024 opens the 2024 file and attaches that of 2023.
    const bool origenAparte = guardado && !mismoAno && files::Exists(RecPathAno(anoOrigen));
    db::Database base = db::Database::Open(path);
    bool ok = base.IsOpen() && base.Attach(kRecVentas, Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (ok && origenAparte) ok = base.Attach(kRecOrigen, RecPathAno(anoOrigen));
    ok = ok && base.BeginTrans();
    // The stored receipt being changed, and the table that holds it.
    const QString tablaOrigen = origenAparte ? kRecOrigen + QStringLiteral(".Recibos") : QStringLiteral("Recibos");
    // Without the year condition, a vanished file of the old year would make tablaOrigen point at
    // the new year's table, and an unrelated receipt with the same number would pass for the one
    // being changed.
    const bool hayOrigen = ok && guardado && (mismoAno || origenAparte) && RecUsado(base, tablaOrigen, numeroOrigen);
    bool ocupado = false;
    bool cambiado = false;
    // Picks a single row by its lowest rowid, so that reading, updating and deleting hit the same
    // one when a number is stored twice.
    const QString primeraFila = QStringLiteral("(SELECT MIN(rowid) FROM %1 WHERE Numero = ?)");
    // The receipt being changed is replaced only as it was opened: another
    // workstation may have changed, deleted or stored it anew since.
    if (ok && guardado && d.Original) {
        Recibo actual;
        bool hay = false;
        if (hayOrigen) {
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT * FROM %1 WHERE rowid = ").arg(tablaOrigen) + primeraFila.arg(tablaOrigen),
                {numeroOrigen});
            hay = rs.IsOpen() && !rs.Eof();
            if (hay) RecLeeFila(rs, actual);
            rs.Close();
        }
        // A failed read is reported as Error; Cambiado is kept for a row that was read and
        // differs, or is gone.
        if (db::Err::Failed()) ok = false;
        else if (!hay || !RecIguales(actual, *d.Original)) {
            cambiado = true;
            propuesto = RecLibreDesde(base, std::max(RecUltimoContador() + 1, d.Numero));
            ok = false;
        }
    }
    if (ok && tomar) {
        // The lambda tells the numbering whether this year already holds a candidate. It runs on
        // the connection that owns the transaction, so the answer still holds when the row is
        // inserted.
        d.Numero = numeracion::Toma_Numero(base, kClave, QString(),
                                           [&base](qint64 n) { return RecUsado(base, QStringLiteral("Recibos"), n); });
        ok = d.Numero > 0;
    }
    // Same year and same number: the row is updated where it is. Otherwise the receipt is inserted
    // anew and its old row, if found, deleted.
    const bool enSuSitio = hayOrigen && mismoAno && numeroOrigen == d.Numero;

    // An update in place skips this test, as it would find its own row. Renumbering 12 to 15 when
    // 15 exists stops here, and the search for a proposal starts at 16 or just above the counter,
    // whichever is higher.
    if (ok && !enSuSitio && RecUsado(base, QStringLiteral("Recibos"), d.Numero)) {
        ocupado = true;
        propuesto = RecLibreDesde(base, std::max(RecUltimoContador() + 1, d.Numero + 1));
        ok = false;
    }
    // RecUsado answers yes or no and cannot report a failed query, so the error state is checked
    // before anything is written.
    if (ok && db::Err::Failed()) ok = false;

    // The row: the stored values under the new fields.
    const QStringList columnas{"Numero", "Localidad", "Importe", "Expedicion", "Vencimiento",
                               "Concepto", "FPago", "Cuenta", "Pagador"};
    // Same order as `columnas`: the loop below and both statements pair them by position.
    QVariantList valores{d.Numero, RecTexto(d.Localidad), d.Importe, d.Expedicion,
                         d.Vencimiento.isValid() ? QVariant(d.Vencimiento) : QVariant(),
                         d.Concepto, RecTexto(d.FPago), RecTexto(d.Cuenta), RecTexto(d.Pagador)};
    if (ok && hayOrigen) {
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT * FROM %1 WHERE rowid = ").arg(tablaOrigen) + primeraFila.arg(tablaOrigen),
            {numeroOrigen});
        if (!rs.IsOpen() || rs.Eof()) ok = RecFalla(QStringLiteral("No se puede leer el recibo grabado."));
        // Starts at 1 because the number is always the new one. Saving an empty Cuenta over a
        // stored "A1" writes "A1" back, so a stored text cannot be blanked this way.
        for (int i = 1; ok && i < columnas.size(); ++i)
            if (valores[i].isNull()) valores[i] = rs.Field(columnas[i]);
        rs.Close();
    }
    if (ok && enSuSitio) {
        QStringList sets;
        for (const QString& c : columnas) sets << c + QStringLiteral(" = ?");
        QVariantList p = valores;
        // Tenth value, after the nine columns, for the placeholder in the rowid subquery.
        p << numeroOrigen;
        ok = base.Execute(QStringLiteral("UPDATE Recibos SET %1 WHERE rowid = ").arg(sets.join(QStringLiteral(", "))) +
                              primeraFila.arg(QStringLiteral("Recibos")),
                          p);
    } else if (ok) {
        ok = base.Execute(QStringLiteral("INSERT INTO Recibos (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                              .arg(columnas.join(QStringLiteral(", "))),
                          valores);
        // The new row cannot be the one deleted: it has another number or lies in another year's
        // table.
        if (ok && hayOrigen)
            ok = base.Execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ").arg(tablaOrigen) + primeraFila.arg(tablaOrigen),
                              {numeroOrigen});
    }

    // The counter: the proposed number is taken; a number above it raises it.
    if (ok && !tomar) {
        qint64 ultimo = 0;
        ok = numeracion::Lee_Contador(base, kClave, QString(), true, ultimo);
        // With the counter at 41, a new receipt 42 takes the number the regular way, and getting
        // any other number back fails the save. Other numbers, and changed receipts, go through
        // Eleva_Contador.
        if (ok && !guardado && d.Numero == ultimo + 1) {
            ok = numeracion::Toma_Numero(base, kClave, QString(), {}) == d.Numero;
        } else if (ok) {
            ok = numeracion::Eleva_Contador(base, d.Numero, kClave, QString());
        }
    }
    ok = ok && base.CommitTrans();
    if (!ok) {
        // Number and text are saved before the rollback and the clearing, then raised again for
        // the caller. NumeroOcupado and Cambiado are ordinary outcomes and return with no error
        // pending.
        const int numero = db::Err::Number();
        const QString motivo = db::Err::Description();
        if (base.InTransaction()) base.Rollback();
        base.Close();
        db::Err::Clear();
        if (ocupado) return Resultado::NumeroOcupado;
        if (cambiado) return Resultado::Cambiado;
        db::Err::Raise(numero ? numero : int(db::errExecute), motivo);
        return Resultado::Error;
    }
    base.Close();
    db::Err::Clear();
    propuesto = d.Numero;
    return Resultado::Grabado;
}

// When no row has the number, MIN gives Null and the comparison matches nothing, so the statement
// succeeds without deleting.
bool Elimina(int ano, qint64 numero) {
    const QString path = RecPathAno(ano);
    if (!files::Exists(path)) return true;
    db::Err::Clear();
    db::Database base = db::Database::Open(path);
    const bool ok = base.IsOpen() &&
                    base.Execute(QStringLiteral("DELETE FROM Recibos WHERE rowid = (SELECT MIN(rowid) FROM Recibos "
                                                "WHERE Numero = ?)"),
                                 {numero});
    base.Close();
    return ok;
}

QList<qint64> Numeros(int ano, qint64 primero, qint64 ultimo) {
    QList<qint64> out;
    const QString path = RecPathAno(ano);
    if (!files::Exists(path) || primero > ultimo) return out;
    db::Database base = db::Database::Open(path);
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT DISTINCT Numero FROM Recibos WHERE Numero >= ? AND Numero <= ? ORDER BY Numero"),
            {primero, ultimo});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) out << rs.FieldLong(0);
        rs.Close();
    }
    base.Close();
    return out;
}

qint64 Mayor_Numero(int ano) {
    const QString path = RecPathAno(ano);
    if (!files::Exists(path)) return 0;
    db::Database base = db::Database::Open(path);
    qint64 n = 0;
    // MAX over an empty table is Null, which converts to 0.
    if (base.IsOpen()) n = base.Scalar(QStringLiteral("SELECT MAX(Numero) FROM Recibos")).toLongLong();
    base.Close();
    db::Err::Clear();
    return n < 0 ? 0 : n;
}

// Runs as the step "Indices_Recibos" of YearlySteps(). Files that have counted that step do not
// run it again, so a further index needs a step of its own at the end of that list.
void Indices_Recibos_Ano(db::Database& base) {
    static const QList<Indices::Indice> list = {
        {QStringLiteral("Recibos"), QStringLiteral("Numero")},
        {QStringLiteral("Recibos"), QStringLiteral("Expedicion")},
        {QStringLiteral("Recibos"), QStringLiteral("Pagador")},
    };
    Indices::Crea(base, list);
}

}  // namespace recibos

namespace recibos {

QList<Fila> Lista(const QDate& desde, const QDate& hasta, const QString& pagador) {
    QList<Fila> out;
    if (!desde.isValid() || !hasta.isValid() || desde > hasta) return out;
    // The issue date comes as its stored text (yyyy-mm-dd ...): read as text
    // it costs nothing per row.
    QString sql = QStringLiteral("SELECT Numero, Mid(Expedicion, 1, 10) AS Fex, Pagador, Importe FROM Recibos "
                                 "WHERE (Expedicion IS NULL OR (Expedicion >= ? AND Expedicion < ?))");
    // The upper limit is the day after `hasta`, excluded: for a period ending on 31 March it is 1
    // April, so a date stored with a time on the 31st still counts.
    QVariantList p{desde, hasta.addDays(1)};
    if (!pagador.isEmpty()) {
        sql += QStringLiteral(" AND Pagador = ?");
        p << pagador;
    }
    sql += QStringLiteral(" ORDER BY Numero");
    for (const yearly::File& f : yearly::Existing(desde.year(), hasta.year())) {
        db::Database base = db::Database::Open(f.path);
        if (base.IsOpen()) {
            db::Recordset rs = base.OpenRecordset(sql, p);
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                Fila r;
                // Taken from the file, not from the issue date, which may be missing; it is the
                // year to pass to Lee or Elimina for this row.
                r.Ano = f.year;
                r.ConNumero = !rs.FieldIsNull(0);
                r.Numero = rs.FieldLong(0);
                // Dates are stored as ISO text.
                if (!rs.FieldIsNull(1)) {
                    const QString t = rs.FieldText(1);
                    // Cuts by position: "2024-03-05" gives 2024, 3 and 5. Text that is not a date
                    // yields zeros and so an invalid QDate.
                    r.Expedicion = QDate(t.left(4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
                }
                r.Pagador = rs.FieldText(2);
                r.ConImporte = !rs.FieldIsNull(3);
                r.Importe = rs.FieldDouble(3);
                out << r;
            }
            rs.Close();
        }
        base.Close();
    }
    // A year that could not be read adds no rows and leaves no error behind, so the caller cannot
    // tell it from an empty one.
    db::Err::Clear();
    return out;
}

// Unlike Elimina, which takes one row per call, this also removes duplicates of the number.
bool Elimina_Todos(int ano, qint64 numero) {
    const QString path = RecPathAno(ano);
    if (!files::Exists(path)) return true;
    db::Err::Clear();
    db::Database base = db::Database::Open(path);
    const bool ok = base.IsOpen() && base.Execute(QStringLiteral("DELETE FROM Recibos WHERE Numero = ?"), {numero});
    base.Close();
    return ok;
}

}  // namespace recibos
