/*
 * Answers questions about the tax rates and names stored in Ventas.mdb, without building a window
 * of its own. Each lookup opens the database, reads one query and closes it again, falling back to
 * a fixed answer or an invalid QVariant when nothing can be read. Positions count the rows of
 * Tasas_Imp from 1, highest rate first, so Devuelve_Tasa and Devuelve_Posicion_Tasa must keep the
 * same sort order. The last three methods just pass the call on to esquema.
 */
#include "settings/frmImpuestos.h"

#include "common/Basico.h"
#include "data/Esquema_Impuestos.h"
#include "data/Upgrade.h"
#include "data/ValoresDefecto.h"
#include "platform/db/Database.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr double kTasaPorDefecto = 16;

// The lookups suppress their own errors: the caller finds the error state
// as it left it.
using upgrade::ConservaError;

db::Database Abre_Ventas() {
    return db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
}

bool Igual_Sencillo(double a, double b) { return static_cast<float>(a) == static_cast<float>(b); }

}  // namespace

double FrmImpuestos::Devuelve_Recargo_Segun_Iva(double Tasa) {
    const float t = static_cast<float>(Tasa);
    if (t == 16.0f || t == 18.0f) return 4;
    if (t == 21.0f) return 5.2;
    if (t == 7.0f || t == 8.0f) return 1;
    if (t == 10.0f) return 1.4;
    if (t == 4.0f) return 0.5;
    // Any rate not listed above gets no surcharge, and neither does 0.
    return 0;
}

double FrmImpuestos::Devuelve_Tasa_Defecto() {
    ConservaError guarda;
    db::Database d = Abre_Ventas();
    if (!d.IsOpen()) return kTasaPorDefecto;
    double tasa = kTasaPorDefecto;
    db::Recordset rs = d.OpenSnapshot(QStringLiteral("SELECT Tasa1 FROM Tasas_Imp WHERE PVentas=1"));
    if (rs.IsOpen() && !rs.Eof()) {
        const QVariant v = rs.Field(QStringLiteral("Tasa1"));
        // A Null rate keeps the default, the same as a missing row.
        if (!v.isNull()) tasa = v.toDouble();
    }
    rs.Close();
    d.Close();
    return tasa;
}

double FrmImpuestos::Devuelve_Tasa(int iIndex) {
    ConservaError guarda;
    db::Database d = Abre_Ventas();
    if (!d.IsOpen()) return kTasaPorDefecto;
    double tasa = kTasaPorDefecto;
    db::Recordset rs =
        d.OpenSnapshot(QStringLiteral("SELECT Tasa1 FROM Tasas_Imp ORDER BY Tasa1 DESC"));
    if (rs.IsOpen()) {
        // With rates 21, 10 and 4, index 2 moves once and gives 10. An index of 1 or less gives
        // the highest rate, and one past the end gives the default 16.
        for (int i = 1; i < iIndex && !rs.Eof(); ++i) rs.MoveNext();
        if (!rs.Eof()) {
            const QVariant v = rs.Field(QStringLiteral("Tasa1"));
            if (!v.isNull()) tasa = v.toDouble();
        }
    }
    rs.Close();
    d.Close();
    return tasa;
}

int FrmImpuestos::Devuelve_Posicion_Tasa(double Tasa) {
    const double defecto = Devuelve_Tasa_Defecto();
    ConservaError guarda;
    db::Database d = Abre_Ventas();
    if (!d.IsOpen()) return 1;
    int posicion = 0;
    int posicionDefecto = 0;
    db::Recordset rs =
        d.OpenSnapshot(QStringLiteral("SELECT Tasa1 FROM Tasas_Imp ORDER BY Tasa1 DESC"));
    if (rs.IsOpen()) {
        for (int n = 1; !rs.Eof(); ++n, rs.MoveNext()) {
            const QVariant v = rs.Field(QStringLiteral("Tasa1"));
            // A Null row is skipped but still counted in n, so positions stay in step with
            // Devuelve_Tasa.
            if (v.isNull()) continue;
            // The loop does not stop at a match, so among equal rates the last position wins.
            if (Igual_Sencillo(v.toDouble(), Tasa)) posicion = n;
            if (Igual_Sencillo(v.toDouble(), defecto)) posicionDefecto = n;
        }
    }
    rs.Close();
    d.Close();
    if (posicion > 0) return posicion;
    // With rates 21, 10 and 4 and a default of 10, asking for 7 finds no match and gives 2, the
    // default's position.
    return posicionDefecto > 0 ? posicionDefecto : 1;
}

QString FrmImpuestos::Devuelve_Nombre_Impuesto1() {
    const QString porDefecto = QStringLiteral("I.V.A.");
    ConservaError guarda;
    db::Database d = Abre_Ventas();
    if (!d.IsOpen()) return porDefecto;
    QString nombre;
    db::Recordset rs =
        d.OpenSnapshot(QStringLiteral("SELECT Nombre FROM Nombres_Imp WHERE Indice=1"));
    if (rs.IsOpen() && !rs.Eof()) nombre = rs.Field(QStringLiteral("Nombre")).toString();
    rs.Close();
    d.Close();
    // A name made only of spaces counts as missing; any other is returned untrimmed.
    return nombre.trimmed().isEmpty() ? porDefecto : nombre;
}

QVariant FrmImpuestos::Numero_Impuestos() {
    ConservaError guarda;
    db::Database d = Abre_Ventas();
    if (!d.IsOpen()) return QVariant();
    QVariant numero;
    db::Recordset rs =
        d.OpenSnapshot(QStringLiteral("SELECT COUNT(Tasa1) AS Numero FROM Tasas_Imp"));
    if (rs.IsOpen() && !rs.Eof()) {
        const QVariant v = rs.Field(QStringLiteral("Numero"));
        // COUNT(Tasa1) leaves out rows whose rate is Null. The result stays invalid if the table
        // cannot be read, which callers can tell apart from a count of 0.
        numero = v.isNull() ? QVariant(1) : QVariant(v.toInt());
    }
    rs.Close();
    d.Close();
    return numero;
}

void FrmImpuestos::Actualiza_Varios_Ivas() { esquema::Actualiza_Varios_Ivas(); }

void FrmImpuestos::Actualiza_Documentos_Varios_Ivas() { esquema::Actualiza_Documentos_Varios_Ivas(); }

void FrmImpuestos::Documentos_Varios_Ivas_Ano(db::Database& base) { esquema::Documentos_Varios_Ivas_Ano(base); }

GARVENDO_FORM_IMPL(FrmImpuestos, frmImpuestos)
