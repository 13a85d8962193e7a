// The account balance engine of the daily closing.
#include "money/frmCierre2.h"

#include "common/Basico.h"
#include "data/YearlyFiles.h"
#include "money/CashDay.h"
#include "money/FPago.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "settings/MonedaActiva.h"

#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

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

// Amounts per account, the account's name exactly as written.
using SaldosMapa = QHash<QString, double>;

// What the three rules and the commissions bring to every account over a
// span; each aggregate runs once for all accounts.
struct SaldosSumas {
    SaldosMapa neto;        // documents, collections and movements
    SaldosMapa comisiones;  // the payment methods' commissions
};

// The methods that carry a commission: "1" + name (a Pago paid at once with
// it, compared as the database compares it) -> account and rate.
struct SaldosComision { QString pago, banco; double tasa; };

QList<SaldosComision> SaldosLeeComisiones() {
    QList<SaldosComision> out;
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT Nombre, Comision, Banco FROM FPago"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            if (!rs.FieldIsNull(0) && !rs.FieldIsNull(2) && rs.FieldDouble(1) != 0)
                out.append({QStringLiteral("1") + rs.FieldText(0), rs.FieldText(2), rs.FieldDouble(1)});
        rs.Close();
    }
    ventas.Close();
    db::Err::Clear();
    return out;
}

// What one yearly file brings to the sums, read on a thread of its own with
// a connection of its own (nothing shared is touched there), as the rows of
// its aggregates in the order the sums take them; the account of a payment
// state and the commissions are settled afterwards on the calling thread.
struct SaldosFilaDocumento {
    int clase;          // 0 invoices, 1 delivery notes, 2 tickets
    QString pago;
    bool conNeto;       // the documents without due dates summed something
    double neto;
    bool conTotal;      // invoices: every one paid at once, for the commissions
    double total;
};
struct SaldosFilaCuenta {
    QString banco;
    double importe;     // signed: what the account gains
};
struct SaldosLectura {
    std::vector<SaldosFilaDocumento> documentos;
    std::vector<SaldosFilaCuenta> movimientos;
    std::vector<SaldosFilaCuenta> cobros;
    // False when the file, or one of its statements, could not be read (a
    // file locked past the wait, damaged, or kept out by the start-up
    // check): the sums then lack what it holds.
    bool leido = true;
};

// The span summed, fixed before any thread starts.
struct SaldosTramo {
    QString desde, hasta;   // "yyyymmdd", hasta excluded
    QDate d, h;
    QString total;          // the active currency's total column
};

// Whether the statement just walked ran whole. A table or column that the
// file lacks is nothing to add (an old file), not a failure.
bool SaldosSinFallo(const db::Recordset& rs) {
    const int n = db::Err::Number();
    const bool bien = n == db::errNone ? rs.IsOpen() : n == db::errNoSuchTable || n == db::errNoSuchField;
    db::Err::Clear();
    return bien;
}

// Rule A: the sales documents of one yearly file dated from `desde` to
// before `hasta` that count their own cash on their own day (money/CashDay.h
// says which), per payment state, so the method lookup runs once per
// distinct state. The invoices' pass gives the commissions' base too: every
// invoice paid at once whose cash is its own, due dates or not.
void SaldosDocumentos(db::Database& base, const SaldosTramo& t, bool todoElAno, SaldosLectura& out) {
    // A span over the whole year of the file reads every row: straight
    // through the table, not row by row through the date index.
    const QString fecha = todoElAno ? QStringLiteral("+g.Fecha") : QStringLiteral("g.Fecha");
    for (int k = 0; k < 3; ++k) {
        const cashday::Kind& c = cashday::Kinds()[k];
        const bool facturas = !c.source;
        // Each invoice is looked for among the due dates and collections of
        // its number (the kind that has most of them: gathering them all
        // would build a table of them for every statement). Over a whole
        // year those of delivery notes and tickets, seldom any, are gathered
        // once per statement and joined; over a shorter span each document
        // is looked for.
        const bool reunidos = todoElAno && !facturas;
        const QString junta = reunidos ? cashday::UnscheduledJoin() : QString();
        const QString sinVencimientos = reunidos ? cashday::UnscheduledJoined() : cashday::Unscheduled();
        QString sql = facturas ? QStringLiteral("SELECT g.Pago, SUM(CASE WHEN %1 THEN g.%2 END), SUM(g.%2) "
                                                "FROM GralFact AS g%3 WHERE %4 >= ? AND %4 < ? AND %5")
                                     .arg(sinVencimientos, t.total, junta, fecha, cashday::Paid())
                               : QStringLiteral("SELECT g.Pago, SUM(g.%1) FROM %2 AS g%3 WHERE %4 >= ? AND %4 < ? "
                                                "AND %6 AND %5")
                                     .arg(t.total, QLatin1String(c.table), junta, fecha, sinVencimientos,
                                          cashday::Paid());
        const QString propia = cashday::OwnCash(base, c);
        if (!propia.isEmpty()) sql += QStringLiteral(" AND ") + propia;
        // Grouped exactly (the method lookup folds the case itself): a sort
        // that needs no case-folding comparison per pair of rows.
        sql += QStringLiteral(" GROUP BY g.Pago COLLATE BINARY");
        db::Err::Clear();
        // The kind's codes come where their marks stand: in the join or the
        // invoices' sum before the dates, after them otherwise.
        const QVariantList fechas{t.d, t.h};
        const QVariantList p = reunidos || facturas ? cashday::UnscheduledParams(c) + fechas
                                                    : fechas + cashday::UnscheduledParams(c);
        db::Recordset rs = base.OpenRecordset(sql, p);
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            if (rs.FieldIsNull(0)) continue;
            SaldosFilaDocumento f{k, rs.FieldText(0), !rs.FieldIsNull(1), 0.0, facturas && !rs.FieldIsNull(2), 0.0};
            if (f.conNeto) f.neto = rs.FieldDouble(1);
            if (f.conTotal) f.total = rs.FieldDouble(2);
            if (f.conNeto || f.conTotal) out.documentos.push_back(std::move(f));
        }
        out.leido = SaldosSinFallo(rs) && out.leido;
        rs.Close();
    }
}

// Rule B: collections (Corrector 1) and payments (-1) of one yearly file.
// Over a span that holds the file's year and the next (where nearly all
// its collections lie), straight through the table.
void SaldosCobros(db::Database& base, const SaldosTramo& t, bool todoElAno, SaldosLectura& out) {
    db::Err::Clear();
    const QString fecha = todoElAno ? QStringLiteral("+Fecha") : QStringLiteral("Fecha");
    db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Banco, SUM(Importe * Corrector) FROM Cobros "
                                                         "WHERE %1 >= ? AND %1 < ? AND Banco IS NOT NULL "
                                                         "GROUP BY Banco COLLATE BINARY")
                                              .arg(fecha),
                                          {t.desde, t.hasta});
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
        if (!rs.FieldIsNull(1)) out.cobros.push_back({rs.FieldText(0), rs.FieldDouble(1)});
    out.leido = SaldosSinFallo(rs) && out.leido;
    rs.Close();
}

// Rule C: the movements of one yearly file, in added, out subtracted.
void SaldosMovimientos(db::Database& base, const SaldosTramo& t, SaldosLectura& out) {
    db::Err::Clear();
    db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Banco, Entrada, SUM(Cantidad) FROM Movimientos "
                                                         "WHERE Fecha >= ? AND Fecha < ? AND Banco IS NOT NULL "
                                                         "GROUP BY Banco COLLATE BINARY, Entrada"),
                                          {t.desde, t.hasta});
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        if (rs.FieldIsNull(1) || rs.FieldIsNull(2)) continue;
        const qint64 entrada = rs.FieldLong(1);
        if (entrada == 0) out.movimientos.push_back({rs.FieldText(0), rs.FieldDouble(2)});
        else if (entrada == 1) out.movimientos.push_back({rs.FieldText(0), -rs.FieldDouble(2)});
    }
    out.leido = SaldosSinFallo(rs) && out.leido;
    rs.Close();
}

// One yearly file to read: its documents and movements (a year of the
// span), its collections (a year from five before one of the span to one
// after it), or both.
struct SaldosFichero {
    int ano;
    QString ruta;
    bool documentos = false, cobros = false;
    bool todoElAno = false;
    SaldosLectura lectura;
};

void SaldosLeeFichero(SaldosFichero& f, const SaldosTramo& t) {
    db::Err::Clear();
    db::Database base = db::Database::Open(f.ruta);
    if (!base.IsOpen()) {
        f.lectura.leido = false;
    } else {
        if (f.documentos) {
            SaldosDocumentos(base, t, f.todoElAno, f.lectura);
            SaldosMovimientos(base, t, f.lectura);
        }
        if (f.cobros)
            SaldosCobros(base, t, t.d <= QDate(f.ano, 1, 1) && t.h > QDate(f.ano + 1, 12, 31), f.lectura);
    }
    base.Close();
    db::Err::Clear();
}

// Reads the files side by side: a few threads (as many as the machine runs
// at once, this one among them) each take the next file not yet taken.
void SaldosLeeFicheros(std::vector<SaldosFichero>& ficheros, const SaldosTramo& t) {
    std::atomic<size_t> siguiente{0};
    auto trabajo = [&] {
        for (size_t i; (i = siguiente++) < ficheros.size();) SaldosLeeFichero(ficheros[i], t);
    };
    const int n = std::min<int>(std::max(1, QThread::idealThreadCount()), int(ficheros.size()));
    std::vector<std::thread> hilos;
    for (int k = 1; k < n; ++k) {
        try {
            hilos.emplace_back(trabajo);
        } catch (const std::system_error&) {
            break;   // no more threads to be had: fewer do the work
        }
    }
    trabajo();
    for (std::thread& h : hilos) h.join();
}

// The three rules and the commissions over [desde, hasta), for every
// account: documents, movements and commissions of the yearly files of the
// years from `primero` to `ultimo` that exist, and the collections of the
// files from five years before each of them to the year after, each file
// searched once.
// `leido`, when given, tells whether every file that exists was read whole.
// `noDisponibles`, when given, gets the years of the files among them that
// are out of use for the run.
SaldosSumas SaldosSuma(const QString& desde, const QString& hasta, int primero, int ultimo, bool* leido = nullptr,
                       QSet<int>* noDisponibles = nullptr) {
    SaldosSumas out;
    if (leido) *leido = true;
    SaldosTramo t{desde, hasta, SaldosDia(desde), SaldosDia(hasta), SaldosTotal()};
    if (!t.d.isValid() || !t.h.isValid() || primero > ultimo) return out;
    const fpago::Cuentas cuentas;
    const QList<SaldosComision> metodos = SaldosLeeComisiones();

    // The files to read, and the order in which what each gives is added:
    // year by year, the year's documents and movements, then the
    // collections of the files from five years before it to the year after
    // it (a collection moved with its document into an invoice of the next
    // year) not yet searched.
    std::vector<SaldosFichero> ficheros;
    QHash<int, size_t> deAno;
    auto fichero = [&](int ano, const QString& ruta) -> size_t {
        auto it = deAno.constFind(ano);
        if (it != deAno.constEnd()) return *it;
        SaldosFichero f;
        f.ano = ano;
        f.ruta = ruta;
        ficheros.push_back(std::move(f));
        deAno.insert(ano, ficheros.size() - 1);
        return ficheros.size() - 1;
    };
    struct Paso { size_t fichero; bool documentos; };
    std::vector<Paso> orden;
    QSet<int> buscados;
    for (int ano = primero; ano <= ultimo; ++ano) {
        if (SaldosExiste(ano)) {
            const size_t i = fichero(ano, SaldosRuta(ano));
            ficheros[i].documentos = true;
            ficheros[i].todoElAno = t.d <= QDate(ano, 1, 1) && t.h > QDate(ano, 12, 31);
            orden.push_back({i, true});
        }
        for (const yearly::File& f : yearly::Existing(ano - 5, ano + 1)) {
            if (buscados.contains(f.year)) continue;
            buscados.insert(f.year);
            const size_t i = fichero(f.year, f.path);
            ficheros[i].cobros = true;
            orden.push_back({i, false});
        }
    }
    SaldosLeeFicheros(ficheros, t);

    for (const Paso& paso : orden) {
        const SaldosLectura& l = ficheros[paso.fichero].lectura;
        if (!paso.documentos) {
            for (const SaldosFilaCuenta& c : l.cobros) out.neto[c.banco] += c.importe;
            continue;
        }
        for (const SaldosFilaDocumento& f : l.documentos) {
            if (f.conNeto) {
                const QString banco = cuentas.Banco(f.pago);
                if (!banco.isEmpty()) out.neto[banco] += f.neto;
            }
            if (!f.conTotal) continue;
            for (const SaldosComision& m : metodos)
                if (f.pago.compare(m.pago, Qt::CaseInsensitive) == 0)
                    out.comisiones[m.banco] += f.total * m.tasa * 0.01;
        }
        for (const SaldosFilaCuenta& c : l.movimientos) out.neto[c.banco] += c.importe;
    }
    if (leido)
        for (const SaldosFichero& f : ficheros) *leido = *leido && f.lectura.leido;
    if (noDisponibles)
        for (const SaldosFichero& f : ficheros)
            if (!f.lectura.leido && db::IsUnavailable(f.ruta)) noDisponibles->insert(f.ano);
    db::Err::Clear();
    return out;
}

// Adds the years not yet in the list, keeping it in order.
void SaldosAnade(QList<int>& lista, const QSet<int>& anos) {
    for (const int a : anos)
        if (!lista.contains(a)) lista.append(a);
    std::sort(lista.begin(), lista.end());
}

QString SaldosSiguiente(const QString& dia) {
    return SaldosDia(dia).addDays(1).toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace

double FrmCierre2::Suma_Movimientos(const QString& FIni, const QString& FFin, const QString& Banco) {
    const SaldosSumas s = SaldosSuma(FIni, FFin, SaldosAno(FIni), SaldosAno(FFin));
    return s.neto.value(Banco) - s.comisiones.value(Banco);
}

double FrmCierre2::Suma_Movimientos_Dia(const QString& FDia, const QString& Banco) {
    QList<double> movido, comisiones;
    Sumas_Dia(FDia, {Banco}, movido, comisiones);
    return movido.value(0);
}

double FrmCierre2::Suma_Comisiones(const QDate& Dia, const QString& Banco) {
    QList<double> movido, comisiones;
    Sumas_Dia(Dia.toString(QStringLiteral("yyyyMMdd")), {Banco}, movido, comisiones);
    return comisiones.value(0);
}

void FrmCierre2::Sumas_Dia(const QString& FDia, const QStringList& Bancos, QList<double>& movido,
                           QList<double>& comisiones, QList<int>* noDisponibles) {
    movido = QList<double>(Bancos.size(), 0.0);
    comisiones = movido;
    if (!SaldosDia(FDia).isValid()) return;
    const int ano = SaldosAno(FDia);
    QSet<int> fuera;
    const SaldosSumas s = SaldosSuma(FDia.left(8), SaldosSiguiente(FDia), ano, ano, nullptr, &fuera);
    if (noDisponibles) SaldosAnade(*noDisponibles, fuera);
    for (int i = 0; i < Bancos.size(); ++i) {
        movido[i] = s.neto.value(Bancos[i]);
        comisiones[i] = s.comisiones.value(Bancos[i]);
    }
}

double FrmCierre2::Saldo_Inicial(const QString& Fecha, const QString& Banco) {
    return Saldos_Iniciales(Fecha, {Banco}).value(0);
}

QList<double> FrmCierre2::Saldos_Iniciales(const QString& Fecha, const QStringList& Bancos, QList<int>* noDisponibles) {
    QSet<int> fuera;
    struct Anota {
        QSet<int>& fuera;
        QList<int>* destino;
        ~Anota() { if (destino) SaldosAnade(*destino, fuera); }
    } anota{fuera, noDisponibles};
    QList<double> saldos(Bancos.size(), 0.0);
    const QDate dia = SaldosDia(Fecha);
    if (!dia.isValid() || Bancos.isEmpty()) return saldos;
    const QString D8 = Fecha.left(8);
    const int anoFecha = SaldosAno(Fecha);
    // The checkpoints go into the yearly file of their day, and the write
    // lock of that file is taken before the latest checkpoints and the sums
    // are read: whatever dated earlier another workstation stores meanwhile
    // is either read here, or its clean-up (which deletes in this file too)
    // waits for the checkpoints and deletes them. Without the lock the
    // balances are computed all the same and no checkpoint is stored.
    db::Database propia;
    if (SaldosExiste(anoFecha)) {
        propia = db::Database::Open(SaldosRuta(anoFecha));
        if (propia.IsOpen() && !propia.BeginTrans()) propia.Close();
        db::Err::Clear();
    }
    // The latest checkpoint of each account at or before the day, year by
    // year back while the yearly files run unbroken.
    QStringList inicio(Bancos.size());
    int pendientes = int(Bancos.size());
    for (int ano = anoFecha; pendientes > 0; --ano) {
        if (!SaldosExiste(ano)) {
            const QString primero = QStringLiteral("%1").arg(ano + 1, 4, 10, QLatin1Char('0')) + QStringLiteral("0101");
            for (QString& i : inicio)
                if (i.isEmpty()) i = primero;
            break;
        }
        // A file kept out of use hides its checkpoints: the search goes on
        // in the year before, and the balance is one that lacks it.
        if (db::IsUnavailable(SaldosRuta(ano))) fuera.insert(ano);
        db::Database otra;
        const bool esPropia = ano == anoFecha && propia.IsOpen();
        if (!esPropia) otra = db::Database::Open(SaldosRuta(ano));
        db::Database& base = esPropia ? propia : otra;
        for (int i = 0; base.IsOpen() && i < Bancos.size(); ++i) {
            if (!inicio[i].isEmpty()) continue;
            db::Err::Clear();
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT Fecha, Saldo FROM Saldo WHERE Banco = ? COLLATE BINARY AND Fecha <= ? "
                               "ORDER BY Banco, Fecha DESC"),
                {Bancos[i], D8});
            if (rs.IsOpen() && !rs.Eof()) {
                inicio[i] = rs.FieldText(0);
                saldos[i] = rs.FieldDouble(1);
                --pendientes;
            }
            rs.Close();
        }
        if (!esPropia) otra.Close();
        db::Err::Clear();
    }
    // What moved since, summed once for the accounts that start on the same day.
    // A yearly file that could not be read (busy past the wait, damaged,
    // kept out by the start-up check) leaves its sums out: the balances are
    // shown as read, and no checkpoint keeps them for the days after.
    QHash<QString, SaldosSumas> sumas;
    bool ok = propia.InTransaction();
    for (int i = 0; i < Bancos.size(); ++i) {
        if (inicio[i] == D8) continue;
        if (!sumas.contains(inicio[i])) {
            bool leido = true;
            sumas.insert(inicio[i], SaldosSuma(inicio[i], D8, SaldosAno(inicio[i]), anoFecha, &leido, &fuera));
            ok = ok && leido;
        }
        const SaldosSumas& s = sumas[inicio[i]];
        saldos[i] += s.neto.value(Bancos[i]) - s.comisiones.value(Bancos[i]);
        // The checkpoint is the balance as shown, rounded to the amount decimals.
        const QString texto = Basico::Formato_Moneda(saldos[i]);
        db::Err::Clear();
        ok = ok && !texto.isEmpty() &&
             propia.Execute(QStringLiteral("INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES (?, ?, ?)"),
                            {D8, texto.toDouble(), Bancos[i]});
    }
    if (ok) propia.CommitTrans();
    if (propia.InTransaction()) propia.Rollback();
    propia.Close();
    db::Err::Clear();
    return saldos;
}

namespace {

// The first day ("yyyymmdd") whose checkpoints a change dated `Fecha`
// ("yyyymmdd" or "dd/mm/yyyy") makes wrong, whether the day is past, today
// or ahead (a closing may have been computed for a later day); "" when it is
// no date. Today's own checkpoints stay: a checkpoint is the balance at the
// start of its day, before anything dated that day.
QString DepuraDesde(const QString& Fecha) {
    QDate dia = SaldosDia(Fecha);
    int y = 0, m = 0, d = 0;
    if (Fecha.contains(QLatin1Char('/'))) dia = Basico::ParseDate(Fecha, y, m, d) ? QDate(y, m, d) : QDate();
    if (!dia.isValid()) return {};
    if (dia == QDate::currentDate()) dia = dia.addDays(1);
    return dia.toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace

bool FrmCierre2::Depura_Cierres(const QString& Fecha, int excepto) {
    const QString desde = DepuraDesde(Fecha);
    if (desde.isEmpty()) return true;
    QStringList fallos;
    // Checkpoints may lie ahead of today (a closing computed for a later day).
    for (const yearly::File& f : yearly::Existing(SaldosAno(desde), QDate::currentDate().year() + 20)) {
        if (f.year == excepto) continue;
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
    return desde;
}

}  // namespace

bool FrmCierre2::Depura_Documento(const QString& antes, const QString& despues, int excepto) {
    const QString desde = DepuraDocumentoDesde(antes, despues);
    return desde.isEmpty() || Depura_Cierres(desde, excepto);
}

bool FrmCierre2::Depura_Documento(db::Database& base, const QString& antes, const QString& despues) {
    const QString desde = DepuraDocumentoDesde(antes, despues);
    return desde.isEmpty() || Depura_Cierres(base, desde);
}
