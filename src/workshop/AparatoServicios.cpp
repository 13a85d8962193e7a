#include "workshop/AparatoServicios.h"
#include "workshop/revisions/ProxRevs.h"

#include "common/Basico.h"
#include "common/Basico_Localizador.h"
#include "common/frmCor.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace aparatos {

namespace {

const QString kAparatosFile = QStringLiteral("Aparatos.mdb");

db::Database AparatosOpen() {
    const QString path = Basico::Ruta_Fichero(kAparatosFile);
    if (!files::Exists(path)) {
        db::Err::Raise(db::errFileNotFound, QStringLiteral("No se encuentra el fichero de vehículos."));
        return db::Database();
    }
    return db::Database::Open(path);
}

double AparatosRound(double v) { return std::nearbyint(v); }   // halves to even (default rounding mode)

// A stored kilometre figure that the whole-number columns can hold; one that
// does not (written by hand, or by an older version) is not worked with.
bool AparatosCabe(double v) { return std::isfinite(v) && std::fabs(AparatosRound(v)) <= double(kKmsMaximos); }

const QString kAparatosMuyLejos =
    QStringLiteral("Los kms límite para revisión quedan demasiado lejos: la revisión pasaría del año 9999.");

// The date on which `kmsFut` are reached, from `kmsAct` on `hoy` at `kmsMes`
// a month: whole months first, then days at the exact daily rate, then whole
// days at the whole daily rate. False when it falls after 31/12/9999 (`d` is
// then that day) or before year 1 (`d` is 01/01/0001); nothing overflows.
bool AparatosFechaKms(long kmsAct, long kmsFut, long kmsMes, const QDate& hoy, QDate& d) {
    const QDate primero(1, 1, 1), ultimo(9999, 12, 31);
    d = hoy;
    if (kmsMes <= 0) return true;
    double k = kmsAct;
    const double meses = std::floor((double(kmsFut) - double(kmsAct)) / double(kmsMes));
    if (meses > double(ultimo.year() - hoy.year() + 1) * 12) { d = ultimo; return false; }
    if (meses < -double(hoy.year()) * 12) { d = primero; return false; }
    const long long m = (long long)meses;
    k += double(m) * double(kmsMes);
    d = d.addMonths(int(m));
    const double exacta = double(kmsMes) / 30.0;
    const long long n = (long long)std::floor((double(kmsFut) - k) / exacta);
    const double entera = std::floor(exacta);
    k += entera * double(n);
    d = d.addDays(n);
    // Ends: each turn adds at least one kilometre towards the target.
    if (entera >= 1)
        while (k < double(kmsFut)) {
            k += entera;
            d = d.addDays(1);
        }
    if (!d.isValid() || d > ultimo) { d = ultimo; return false; }
    if (d < primero) { d = primero; return false; }
    return true;
}

QString AparatosYmd(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

QDate AparatosFromYmd(const QString& s) {
    if (s.size() != 8) return {};
    return QDate::fromString(s, QStringLiteral("yyyyMMdd"));
}

double AparatosNum(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return 0;
    if (v.typeId() == QMetaType::QString) return Basico::Val(v.toString());
    return v.toDouble();
}

struct AparatosFila {
    long long id = 0;
    double kms = 0;
    double kmsMes = 0;
    QString puntero;
};

// The new kilometres and pointer of one row brought up to `hoy`; false when
// the row is left alone (its pointer lies in the future).
bool AparatosAvanza(const AparatosFila& f, const QDate& hoy, long long& kms, QString& puntero) {
    const QString today = AparatosYmd(hoy);
    if (f.puntero > today) return false;
    // Kilometres no column holds are left as they are, not made up.
    if (!AparatosCabe(f.kms)) return false;
    const double kmsMes = AparatosCabe(f.kmsMes) ? f.kmsMes : 0;
    const QDate desde = AparatosFromYmd(f.puntero);
    const long long dias = desde.isValid() ? std::llabs(desde.daysTo(hoy)) : 0;
    const long rate = TasaDiaria(kmsMes);
    double nuevos = f.kms;
    puntero = today;
    if (rate != 0) {
        nuevos += double(rate) * double(dias);
    } else if (AparatosRound(kmsMes) > 0 && dias > 0) {
        // Slow vehicles: whole cycles of days that run a whole number of
        // kilometres at the exact rate; the pointer moves only over those
        // cycles, so advances made day after day still add up.
        const long long mes = (long long)AparatosRound(kmsMes);
        const long long g = std::gcd(mes, 30LL);
        const long long ciclo = 30 / g;
        const long long ciclos = dias / ciclo;
        nuevos += double(ciclos * (mes / g));
        puntero = AparatosYmd(desde.addDays(ciclos * ciclo));
    }
    kms = (long long)AparatosRound(nuevos);
    return true;
}

QVector<AparatosFila> AparatosLee(db::Database& base, const QString& where, const QVariantList& params) {
    QVector<AparatosFila> filas;
    db::Recordset rs = base.OpenRecordset(
        QStringLiteral("SELECT rowid AS Fila, Tipo, KmsMes, F_Puntero FROM Aparatos WHERE ") + where, params);
    if (!rs.IsOpen()) return filas;
    while (!rs.Eof()) {
        AparatosFila f;
        f.id = rs.Field(QStringLiteral("Fila")).toLongLong();
        f.kms = Basico::Val(rs.Field(QStringLiteral("Tipo")).toString());
        f.kmsMes = AparatosNum(rs.Field(QStringLiteral("KmsMes")));
        f.puntero = rs.Field(QStringLiteral("F_Puntero")).toString();
        filas.append(f);
        rs.MoveNext();
    }
    rs.Close();
    return filas;
}

void AparatosEscribe(db::Database& base, const QVector<AparatosFila>& filas, const QDate& hoy) {
    for (const AparatosFila& f : filas) {
        long long kms = 0;
        QString puntero;
        if (!AparatosAvanza(f, hoy, kms, puntero)) continue;
        base.Execute(QStringLiteral("UPDATE Aparatos SET Tipo = ?, F_Puntero = ? WHERE rowid = ?"),
                     {QString::number(kms), puntero, f.id});
    }
}

// The rows of `where` brought up to `hoy`, read again inside the write
// transaction: the first reading only tells whether any is there, and the
// kilometres another workstation wrote in between are the ones advanced.
void AparatosAdelanta(db::Database& base, const QString& where, const QVariantList& params, const QDate& hoy) {
    db::Err::Clear();
    if (AparatosLee(base, where, params).isEmpty() || db::Err::Failed() || !base.BeginTrans()) return;
    const QVector<AparatosFila> filas = AparatosLee(base, where, params);
    if (!db::Err::Failed()) AparatosEscribe(base, filas, hoy);
    if (db::Err::Failed() || !base.CommitTrans()) base.Rollback();
}

// The kilometres estimated at `fecha` from the stored reading of the plate
// (0 when there is none or it runs no kilometres a month).
long AparatosKmsEnFecha(db::Database& base, const QString& matricula, const QString& fecha, const QDate& hoy) {
    db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT KmsMes, Tipo FROM Aparatos WHERE NSerie = ?"), {matricula});
    long resultado = 0;
    if (rs.IsOpen() && !rs.Eof()) {
        const QVariant mes = rs.Field(QStringLiteral("KmsMes"));
        const QVariant tipo = rs.Field(QStringLiteral("Tipo"));
        const double kmsMes = AparatosNum(mes);
        const double kms = Basico::Val(tipo.toString());
        if (!mes.isNull() && !tipo.isNull() && kmsMes > 0 && kms > 0 && AparatosCabe(kmsMes) && AparatosCabe(kms)) {
            const QDate d = AparatosFromYmd(fecha);
            const long long dias = d.isValid() ? hoy.daysTo(d) : 0;   // with its sign
            const long rate = TasaDiaria(kmsMes);
            const double anadidos = rate != 0 ? double(rate) * double(dias) : AparatosRound(kmsMes / 30.0 * double(dias));
            resultado = (long)std::clamp(AparatosRound(kms + anadidos), 0.0, double(kKmsMaximos));
        }
    }
    rs.Close();
    return resultado;
}

QVariant AparatosScalar(const QString& column, const QString& matricula) {
    db::Database base = AparatosOpen();
    if (!base.IsOpen()) return {};
    const QVariant v = base.Scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Aparatos WHERE NSerie = ?"),
                                   {matricula});
    base.Close();
    return v;
}

}  // namespace

bool Lee_Kms(const QString& texto, long& kms) {
    kms = 0;
    const double v = AparatosRound(Basico::Val(texto));
    if (!(v >= 0) || v > double(kKmsMaximos)) return false;
    kms = long(v);
    return true;
}

const QString kKmsNoValidos = QStringLiteral(
    "Los kms. no son válidos: escriba solo los kilómetros del vehículo, un número entero sin letras ni decimales "
    "(por ejemplo 125.000).");

bool Lee_Kms_Vehiculo(const QString& texto, long& kms) {
    kms = 0;
    if (texto.trimmed().isEmpty()) return true;
    qint64 v = 0;
    if (!Basico::Lee_Kilometros(texto, v) || v < 0 || v > kKmsMaximos) return false;
    kms = long(v);
    return true;
}

long TasaDiaria(double kmsMes) {
    const double tasa = AparatosRound(double(float(kmsMes)) / 30.0);
    return std::isfinite(tasa) && std::fabs(tasa) <= double(kKmsMaximos) ? long(tasa) : 0;
}

void Actualiza_Kms_Auto(const QString& matricula, const QDate& hoy) {
    db::Database base = AparatosOpen();
    if (base.IsOpen()) {
        AparatosAdelanta(base, QStringLiteral("NSerie = ?"), {matricula}, hoy);
        base.Close();
    }
    db::Err::Clear();
    QCoreApplication::processEvents();
}

void Actualiza_Kilometrajes(const QDate& hoy) {
    db::Err::Clear();
    const QString limite = AparatosYmd(hoy.addDays(-Periodo_Revision()));
    db::Database base = AparatosOpen();
    if (base.IsOpen()) {
        AparatosAdelanta(base, QStringLiteral("F_Puntero <= ? AND NSerie IS NOT NULL"), {limite}, hoy);
        base.Close();
    }
    db::Err::Clear();
}

long Kms_A_Fecha_Dada(const QString& matricula, const QString& fecha, const QDate& hoy) {
    Actualiza_Kms_Auto(matricula, hoy);
    db::Database base = AparatosOpen();
    if (!base.IsOpen()) { db::Err::Clear(); return 0; }
    const long resultado = AparatosKmsEnFecha(base, matricula, fecha, hoy);
    base.Close();
    db::Err::Clear();
    return resultado;
}

long Kms_A_Fecha_Dada(db::Database& base, const QString& matricula, const QString& fecha, const QDate& hoy) {
    AparatosAdelanta(base, QStringLiteral("NSerie = ?"), {matricula}, hoy);
    db::Err::Clear();
    const long resultado = AparatosKmsEnFecha(base, matricula, fecha, hoy);
    db::Err::Clear();
    return resultado;
}

QDate Fecha_A_Kms_Dados(long kmsAct, long kmsFut, long kmsMes, const QDate& hoy) {
    QDate d;
    AparatosFechaKms(kmsAct, kmsFut, kmsMes, hoy, d);
    return d;
}

void Fuerza_Kms(const QString& matricula, long kms, const QDate& hoy) {
    db::Database base = AparatosOpen();
    if (base.IsOpen()) {
        // The revision plans are only read: the write lock is on the vehicles alone.
        const QString rutaRevisiones = Basico::Ruta_Fichero(QStringLiteral("Revisiones.mdb"));
        db::Database revisiones = files::Exists(rutaRevisiones) ? db::Database::Open(rutaRevisiones) : db::Database();
        db::Err::Clear();
        // The reading and the next revision that follows it, together or not at all.
        if (base.BeginTrans()) {
            if (!Fuerza_Kms(base, revisiones, matricula, kms, hoy) || !base.CommitTrans()) base.Rollback();
        }
        revisiones.Close();
        base.Close();
    }
    db::Err::Clear();
    QCoreApplication::processEvents();
}

bool Fuerza_Kms(db::Database& base, db::Database& revisiones, const QString& matricula, long kms, const QDate& hoy) {
    if (!base.Execute(QStringLiteral("UPDATE Aparatos SET Tipo = ?, F_Puntero = ? WHERE NSerie = ?"),
                      {QString::number(kms), AparatosYmd(hoy), matricula}))
        return false;
    // The next revision follows the new reading.
    return proxrevs::Actualiza_Revision_Proxima(base, revisiones, matricula, hoy);
}

long Devuelve_Kms(const QString& matricula) {
    const QVariant v = AparatosScalar(QStringLiteral("Tipo"), matricula);
    db::Err::Clear();
    const double kms = v.isNull() ? 0 : Basico::Val(v.toString());
    return AparatosCabe(kms) ? (long)AparatosRound(kms) : 0;
}

long Devuelve_Kms_Mes(const QString& matricula) {
    const QVariant v = AparatosScalar(QStringLiteral("KmsMes"), matricula);
    db::Err::Clear();
    const double mes = v.isNull() ? 0 : AparatosNum(v);
    return AparatosCabe(mes) ? (long)AparatosRound(mes) : 0;
}

QStringList Matriculas() {
    return Basico::Lista_Consulta(QStringLiteral("Aparatos.mdb"), QStringLiteral("SELECT NSerie FROM Aparatos ORDER BY NSerie"));
}

QString Cliente_Segun_Serie(const QString& serie) {
    // Never fails towards its caller: a missing file, a null owner or any
    // error is simply "no owner".
    const QVariant v = AparatosScalar(QStringLiteral("Cliente"), serie);
    db::Err::Clear();
    return v.isNull() ? QString() : v.toString();
}

QString Devuelve_Tipo_Revision(const QString& matricula) {
    const QVariant v = AparatosScalar(QStringLiteral("TRevision"), matricula);
    return v.isNull() ? QStringLiteral("Simple") : v.toString();
}

QString Devuelve_Tipo_Revision(db::Database& base, const QString& matricula) {
    const QVariant v = base.Scalar(QStringLiteral("SELECT TRevision FROM Aparatos WHERE NSerie = ?"), {matricula});
    db::Err::Clear();
    return v.isNull() ? QStringLiteral("Simple") : v.toString();
}

QString Calcula_Revision_Kms(const QString& limiteKms, const QString& kmsReales, const QString& kmsMes,
                             const QDate& hoy, QString& mensaje, int& foco) {
    mensaje.clear();
    foco = 0;
    const auto rechaza = [&](const QString& texto, int campo) {
        mensaje = texto;
        foco = campo;
        return QString();
    };
    long entero = 0;
    const float limite = float(Basico::Val(limiteKms));
    const float mes = float(Basico::Val(kmsMes));
    if (!(limite > 0) || !Lee_Kms(limiteKms, entero))
        return rechaza(QStringLiteral("Los kms límite para revisión, no son válidos."), 1);
    // The real kilometres are the vehicle's own, read as its "Kms." box.
    long kmsLeidos = 0;
    if (!Lee_Kms_Vehiculo(kmsReales, kmsLeidos)) return rechaza(QStringLiteral("Los kms reales no son válidos."), 2);
    const float reales = float(kmsLeidos);
    if (reales > limite) return rechaza(QStringLiteral("Los kms límite para revisión, son inferiores a los actuales."), 2);
    if (!(mes > 0) || !Lee_Kms(kmsMes, entero)) return rechaza(QStringLiteral("Los kms/mes nos son válidos."), 3);
    const float resto = limite - reales;
    float diaria = mes / 30.0f;
    if (diaria < 1) diaria = 1;
    long long n = (long long)std::floor(resto / diaria) + 1;
    long long y = hoy.year() + n / 365;
    n -= (n / 365) * 365;
    long long m = hoy.month() + n / 30;
    while (m > 12) { ++y; m -= 12; }
    n -= (n / 30) * 30;
    long long d = hoy.day();
    // At most 29 steps.
    for (long long i = 0; i < n; ++i) {
        ++d;
        if (!QDate::isValid(int(y), int(m), int(d))) {
            ++m; d = 1;
            if (m > 12) { m = 1; ++y; }
        }
    }
    // A day the month lacks (no day left to walk) moves to the 1st of the next month.
    if (!QDate::isValid(int(y), int(m), int(d))) {
        ++m; d = 1;
        if (m > 12) { m = 1; ++y; }
    }
    if (y > 9999) return rechaza(kAparatosMuyLejos, 1);
    return QStringLiteral("%1/%2/%3").arg(d, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'))
        .arg(y, 4, 10, QLatin1Char('0'));
}

namespace {

bool AparatosEsNumero(const QString& t) {
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d{1,3}([.,]\\d{3})*|\\d+)?([.,]\\d+)?\\s*$"));
    return re.match(t).hasMatch() && t.contains(QRegularExpression(QStringLiteral("\\d")));
}

QVariant AparatosTexto(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// dd/mm/yyyy -> yyyymmdd; invalid when no date.
QVariant AparatosFecha(const QString& t) {
    int y = 0, m = 0, d = 0;
    if (!Basico::ParseDate(t, y, m, d)) return {};
    return AparatosYmd(QDate(y, m, d));
}

}  // namespace

QString Guarda_Vehiculo(const Ficha& f, long long fila, const QDate& hoy, int* foco) {
    const QString noAbre = QStringLiteral("No se ha podido abrir el fichero de vehículos.");
    const bool nuevo = fila <= 0;
    if (foco) *foco = 0;
    // A refused kilometre figure sends the focus back to its box.
    const auto rechaza = [foco](const QString& mensaje, int campo) {
        if (foco) *foco = campo;
        return mensaje;
    };
    // The kilometres are kept as the whole number they read ("12.500" is
    // stored 12500), the form the kilometre readers take back.
    long kms = 0;
    const bool kmsValidos = Lee_Kms_Vehiculo(f.tipo, kms);
    const QString tipo = kmsValidos && !f.tipo.trimmed().isEmpty() ? QString::number(kms) : f.tipo;
    QStringList condiciones;
    QVariantList valores;
    if (nuevo) {
        const QList<QPair<QString, QString>> campos = {
            {QStringLiteral("NSerie"), f.nserie}, {QStringLiteral("Tipo"), tipo}, {QStringLiteral("Marca"), f.marca},
            {QStringLiteral("Chasis"), f.chasis}, {QStringLiteral("Color"), f.color},
            {QStringLiteral("Fabricacion"), f.fabricacion}, {QStringLiteral("Matriculacion"), f.matriculacion},
            {QStringLiteral("Potencia"), f.potencia}, {QStringLiteral("Motor"), f.motor},
            {QStringLiteral("Modelo"), f.modelo}, {QStringLiteral("CodRadio"), f.codRadio},
            {QStringLiteral("CodLlave"), f.codLlave}, {QStringLiteral("CodInmov"), f.codInmov},
            {QStringLiteral("Filtro"), f.filtro}, {QStringLiteral("Otros"), f.otros}};
        for (const auto& c : campos) {
            if (c.second.isEmpty()) continue;
            condiciones << QStringLiteral("UPPER(") + c.first + QStringLiteral(") = UPPER(?)");
            valores << c.second;
        }
        if (condiciones.isEmpty()) return QStringLiteral("Hay que rellenar algún campo.");
        if (f.cliente.isEmpty()) return QStringLiteral("El campo del cliente es obligatorio.");
        if (!f.limiteKms.isEmpty() && !AparatosEsNumero(f.limiteKms))
            return rechaza(QStringLiteral("Los límites de kms no son válidos."), 1);
        if (!f.limiteFecha.isEmpty() && !AparatosFecha(f.limiteFecha).isValid())
            return QStringLiteral("La fecha límite de revisión no es válida.");
        if (!f.kmsMes.isEmpty() && !AparatosEsNumero(f.kmsMes)) return rechaza(QStringLiteral("Los kms/mes no son válidos."), 3);
        condiciones << QStringLiteral("UPPER(Cliente) = UPPER(?)");
        valores << f.cliente;
    } else {
        if (f.cliente.isEmpty()) return QStringLiteral("El campo del cliente es obligatorio.");
        if (f.nserie.isEmpty() && f.tipo.isEmpty() && f.modelo.isEmpty())
            return QStringLiteral("Es preciso rellenar alguna característica del vehículo.");
    }
    // The kilometres, the limit and the kilometres a month are whole numbers
    // the columns hold, and the limit of a "Simple" plan is reached on a date
    // (the next revision is worked out from them right after the save).
    long limite = 0, mes = 0;
    if (!kmsValidos) return rechaza(kKmsNoValidos, 2);
    if (!Lee_Kms(f.limiteKms, limite)) return rechaza(QStringLiteral("Los límites de kms no son válidos."), 1);
    if (!Lee_Kms(f.kmsMes, mes)) return rechaza(QStringLiteral("Los kms/mes no son válidos."), 3);
    QDate proxima;
    if (f.tRevision == QLatin1String("Simple") && limite != 0 && mes > 0 && !AparatosFechaKms(kms, limite, mes, hoy, proxima))
        return rechaza(kAparatosMuyLejos, 1);

    db::Err::Clear();
    db::Database base = AparatosOpen();
    if (!base.IsOpen()) { db::Err::Clear(); return noAbre; }
    if (!base.BeginTrans()) { base.Close(); db::Err::Clear(); return noAbre; }
    auto falla = [&](const QString& msg) {
        base.Rollback();
        base.Close();
        db::Err::Clear();
        return msg;
    };

    if (nuevo) {
        db::Err::Clear();
        const QVariant hay = base.Scalar(QStringLiteral("SELECT COUNT(*) FROM Aparatos WHERE ") + condiciones.join(QStringLiteral(" AND ")), valores);
        if (db::Err::Failed() || hay.isNull()) return falla(noAbre);
        if (hay.toLongLong() > 0) return falla(QStringLiteral("Ya está dado de alta dicho vehículo."));
    }

    QList<QPair<QString, QVariant>> cols = {
        {QStringLiteral("Cliente"), f.cliente},
        {QStringLiteral("Tipo"), AparatosTexto(tipo)},
        {QStringLiteral("F_Puntero"), AparatosYmd(hoy)},
        {QStringLiteral("Marca"), AparatosTexto(f.marca)},
        {QStringLiteral("Motor"), AparatosTexto(f.motor)},
        {QStringLiteral("Chasis"), AparatosTexto(f.chasis)},
        {QStringLiteral("Color"), AparatosTexto(f.color)},
        {QStringLiteral("Fabricacion"), AparatosTexto(f.fabricacion)},
        {QStringLiteral("Matriculacion"), AparatosTexto(f.matriculacion)},
        {QStringLiteral("Potencia"), AparatosTexto(f.potencia)},
        {QStringLiteral("Modelo"), AparatosTexto(f.modelo)},
        {QStringLiteral("NSerie"), AparatosTexto(f.nserie)},
        {QStringLiteral("LimiteKms"), f.limiteKms.isEmpty() ? QVariant() : QVariant(Basico::Val(f.limiteKms))},
    };
    // A limit date or revision caption that is no date leaves the column as it was.
    if (f.limiteFecha.isEmpty()) cols.append({QStringLiteral("LimiteFecha"), QVariant()});
    else if (AparatosFecha(f.limiteFecha).isValid()) cols.append({QStringLiteral("LimiteFecha"), AparatosFecha(f.limiteFecha)});
    cols.append({QStringLiteral("KmsMes"), f.kmsMes.isEmpty() ? QVariant() : QVariant(Basico::Val(f.kmsMes))});
    if (f.revision.isEmpty()) cols.append({QStringLiteral("Revision"), QVariant()});
    else if (AparatosFecha(f.revision).isValid()) cols.append({QStringLiteral("Revision"), AparatosFecha(f.revision)});
    cols.append({QStringLiteral("CodRadio"), AparatosTexto(f.codRadio)});
    cols.append({QStringLiteral("CodLlave"), AparatosTexto(f.codLlave)});
    cols.append({QStringLiteral("CodInmov"), AparatosTexto(f.codInmov)});
    cols.append({QStringLiteral("Filtro"), AparatosTexto(f.filtro)});
    cols.append({QStringLiteral("Otros"), AparatosTexto(f.otros)});
    cols.append({QStringLiteral("TRevision"), f.tRevision});
    cols.append({QStringLiteral("FITV"), AparatosFecha(f.fitv)});

    QStringList nombres, marcas;
    QVariantList params;
    for (const auto& c : cols) {
        nombres << c.first;
        marcas << QStringLiteral("?");
        params << c.second;
    }
    bool ok = false;
    if (nuevo) {
        ok = base.Execute(QStringLiteral("INSERT INTO Aparatos (") + nombres.join(QStringLiteral(", ")) +
                              QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")"),
                          params);
    } else {
        QStringList sets;
        for (const QString& n : nombres) sets << n + QStringLiteral(" = ?");
        params << fila;
        ok = base.Execute(QStringLiteral("UPDATE Aparatos SET ") + sets.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE rowid = ?"),
                          params);
        if (ok && base.RecordsAffected() == 0)
            return falla(QStringLiteral("El vehículo ya no existe: otro puesto lo ha borrado o cambiado. No se ha guardado."));
    }
    if (!ok || !base.CommitTrans())
        return falla(QStringLiteral("No se ha podido guardar el vehículo. Compruebe que ningún campo es demasiado largo."));
    base.Close();
    db::Err::Clear();
    if (!f.marca.isEmpty()) frmCor().AnadeNombre(QStringLiteral("MarcaV"), f.marca);
    db::Err::Clear();
    return {};
}

namespace {
// Days: about a thousand years either way.
constexpr double kPeriodoMaximo = 365000;
}  // namespace

int Periodo_Revision() {
    QStringList lines;
    const QString path = Basico::Ruta_Fichero(QStringLiteral("Avs_Revs.ini"));
    if (!files::Exists(path)) return 30;
    // A file that cannot be read gives 0; the value to the nearest, halves to the even neighbour.
    if (!files::ReadLines(path, lines) || lines.isEmpty()) return 0;
    // A damaged file's huge number counts as the longest period a date can take.
    const double dias = std::nearbyint(Basico::Val(lines.first().trimmed()));
    if (!std::isfinite(dias)) return 0;
    return int(std::clamp(dias, -kPeriodoMaximo, kPeriodoMaximo));
}

bool Es_Particular(const QString& matricula) {
    const QString path = Basico::Ruta_Fichero(QStringLiteral("Revisiones.mdb"));
    if (!files::Exists(path)) return false;
    db::Database base = db::Database::Open(path);
    const bool propio = Es_Particular(base, matricula);
    base.Close();
    db::Err::Clear();
    return propio;
}

bool Es_Particular(db::Database& revisiones, const QString& matricula) {
    if (!revisiones.IsOpen()) return false;
    const QVariant v = revisiones.Scalar(QStringLiteral("SELECT COUNT(*) FROM Personalizacion WHERE Matricula = ?"), {matricula});
    db::Err::Clear();
    return !v.isNull() && v.toLongLong() > 0;
}

}  // namespace aparatos
