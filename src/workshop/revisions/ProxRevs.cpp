#include "workshop/revisions/ProxRevs.h"

#include "common/Basico.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "workshop/AparatoServicios.h"

#include <QList>
#include <QVariant>
#include <cmath>
#include <utility>

namespace proxrevs {

namespace {

// A stored number as a whole number: to the nearest, halves to the even
// neighbour; 0 for one that is not finite or that no kilometre column holds
// (so the dates worked out from it stay within the calendar).
long ProxRevsEntero(double v) {
    const double entero = std::isfinite(v) ? std::nearbyint(v) : 0;
    return std::fabs(entero) <= double(aparatos::kKmsMaximos) ? long(entero) : 0;
}

QString ProxRevsYmd(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

db::Database ProxRevsAbre(const QString& nombre) {
    const QString path = Basico::Ruta_Fichero(nombre);
    if (!files::Exists(path)) return db::Database();
    return db::Database::Open(path);
}

// The operations (period of each) of the vehicle's own plan, or of the
// template of that name; in the order they were written.
QList<double> ProxRevsOperaciones(db::Database& base, const QString& matricula, const QString& plan) {
    QList<double> out;
    if (!base.IsOpen()) return out;
    const bool propio = aparatos::Es_Particular(base, matricula);
    const QVariant id = propio
                            ? base.Scalar(QStringLiteral("SELECT ID FROM Personalizacion WHERE Matricula = ?"), {matricula})
                            : base.Scalar(QStringLiteral("SELECT ID FROM Plantillas WHERE Nombre = ?"), {plan});
    if (!id.isNull() && id.isValid()) {
        db::Recordset rs = base.OpenRecordset(
            propio ? QStringLiteral("SELECT Kms FROM Det_Personalizacion WHERE ID = ? ORDER BY rowid")
                   : QStringLiteral("SELECT Kms FROM Det_Plantillas WHERE ID = ? ORDER BY rowid"),
            {id});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) out << rs.FieldDouble(0);
        rs.Close();
    }
    db::Err::Clear();
    return out;
}

}  // namespace

void Ultima_Revision(const QString& Matricula, QString& Fecha, long& Kms) {
    Fecha.clear();
    Kms = 0;
    db::Database base = ProxRevsAbre(QStringLiteral("Revisiones.mdb"));
    if (base.IsOpen()) {
        Ultima_Revision(base, Matricula, Fecha, Kms);
        base.Close();
    }
    db::Err::Clear();
}

void Ultima_Revision(db::Database& revisiones, const QString& Matricula, QString& Fecha, long& Kms) {
    Fecha.clear();
    Kms = 0;
    if (!revisiones.IsOpen()) return;
    db::Recordset rs =
        revisiones.OpenRecordset(QStringLiteral("SELECT Fecha, Kms FROM Revisiones WHERE Matricula = ? ORDER BY ID Desc"),
                                 {Matricula});
    if (rs.IsOpen() && !rs.Eof()) {
        Fecha = rs.FieldText(0);
        Kms = ProxRevsEntero(rs.FieldDouble(1));
    }
    rs.Close();
    db::Err::Clear();
}

void Prox_Rev(long Periodo, long Kms_Ant, long KMS_Act, long KMS_Mes, QString& Fecha_Fut, long& KMS_Fut,
              const QDate& hoy) {
    if (KMS_Act < Kms_Ant) {
        KMS_Fut = KMS_Act;
        Fecha_Fut = ProxRevsYmd(hoy);
        return;
    }
    long long n = 0;
    if (Kms_Ant != 0) {
        n = (long long)Kms_Ant + Periodo;
    } else if (Periodo > 0) {
        // The first multiple of the period that is not below the reading.
        n = (long long)Periodo * (long long)std::floor(double(KMS_Act) / double(Periodo));
        while (n < KMS_Act) n += Periodo;
    } else {
        n = KMS_Act;
    }
    KMS_Fut = long(n);
    Fecha_Fut = ProxRevsYmd(aparatos::Fecha_A_Kms_Dados(KMS_Act, KMS_Fut, KMS_Mes, hoy));
}

void Actualiza_Revision_Proxima(const QString& Matricula, const QDate& hoy) {
    db::Database ap = ProxRevsAbre(QStringLiteral("Aparatos.mdb"));
    // Without the vehicles there is nothing to store.
    if (!ap.IsOpen()) { db::Err::Clear(); return; }
    // The plans are only read: the write lock is on the vehicles alone.
    db::Database revisiones = ProxRevsAbre(QStringLiteral("Revisiones.mdb"));
    db::Err::Clear();
    // What the estimate is built from is read under the lock it is stored
    // with: a reading another workstation stores meanwhile is not lost.
    if (ap.BeginTrans()) {
        if (!Actualiza_Revision_Proxima(ap, revisiones, Matricula, hoy) || !ap.CommitTrans()) ap.Rollback();
    }
    revisiones.Close();
    ap.Close();
    db::Err::Clear();
}

bool Actualiza_Revision_Proxima(db::Database& ap, db::Database& revisiones, const QString& Matricula, const QDate& hoy) {
    QString fecha;
    long kms = 0;
    db::Err::Clear();
    const QString plan = aparatos::Devuelve_Tipo_Revision(ap, Matricula);
    bool hayFila = false;
    if (plan != QLatin1String("Simple")) {
        // The ITV first: its estimate brings the stored kilometres up to the day.
        const QVariant itv = ap.Scalar(QStringLiteral("SELECT FITV FROM Aparatos WHERE NSerie = ?"), {Matricula});
        db::Err::Clear();
        if (itv.isValid() && !itv.isNull()) {
            fecha = itv.toString();
            kms = aparatos::Kms_A_Fecha_Dada(ap, Matricula, fecha, hoy);
        }
        long mes = 0, actuales = 0;
        {
            db::Recordset rs =
                ap.OpenRecordset(QStringLiteral("SELECT KmsMes, Tipo FROM Aparatos WHERE NSerie = ?"), {Matricula});
            if (rs.IsOpen() && !rs.Eof()) {
                hayFila = true;
                mes = ProxRevsEntero(rs.FieldDouble(0));
                actuales = ProxRevsEntero(Basico::Val(rs.FieldText(1)));
            }
            rs.Close();
            db::Err::Clear();
        }
        if (hayFila && mes > 0) {
            QString ultimaFecha;
            long ultimosKms = 0;
            Ultima_Revision(revisiones, Matricula, ultimaFecha, ultimosKms);
            for (double periodo : ProxRevsOperaciones(revisiones, Matricula, plan)) {
                const long p = ProxRevsEntero(periodo);
                if (p <= 0) continue;   // such an operation never falls due
                QString f;
                long k = 0;
                Prox_Rev(p, ultimosKms, actuales, mes, f, k, hoy);
                if (fecha.isEmpty() || f < fecha) fecha = f;
                if (kms == 0 || k < kms) kms = k;
            }
        }
    } else {
        db::Recordset rs = ap.OpenRecordset(
            QStringLiteral("SELECT Tipo, KmsMes, LimiteKms, LimiteFecha FROM Aparatos WHERE NSerie = ?"), {Matricula});
        if (rs.IsOpen() && !rs.Eof() && !rs.FieldIsNull(1) && rs.FieldDouble(1) > 0) {
            const long k = ProxRevsEntero(Basico::Val(rs.FieldText(0)));
            const long m = ProxRevsEntero(rs.FieldDouble(1));
            const long lk = ProxRevsEntero(rs.FieldDouble(2));
            const QString lf = rs.FieldText(3);
            rs.Close();
            if (lk != 0) {
                fecha = ProxRevsYmd(aparatos::Fecha_A_Kms_Dados(k, lk, m, hoy));
                kms = lk;
            }
            if (!lf.isEmpty() && (fecha.isEmpty() || lf < fecha)) {
                fecha = lf;
                kms = aparatos::Kms_A_Fecha_Dada(ap, Matricula, lf, hoy);
            }
        }
        rs.Close();
        db::Err::Clear();
    }
    // Store (a vehicle that is not there changes nothing).
    return ap.Execute(QStringLiteral("UPDATE Aparatos SET F_Prox_Rev = ?, Kms_Prox_Rev = ? WHERE NSerie = ?"),
                      {fecha.isNull() ? QString(QLatin1String("")) : fecha, qint64(kms), Matricula});
}

}  // namespace proxrevs
