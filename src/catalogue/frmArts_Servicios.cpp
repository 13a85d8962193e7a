// The article services other windows call without showing the card: one
// look at Arts by code, internal number or supplier reference (each through
// an index), the stock change of document saves, the schema step and the
// lookup indexes.
#include "catalogue/frmArts.h"

#include "common/Basico.h"
#include "data/Esquema_Articulos.h"
#include "data/Upgrade.h"
#include "platform/db/Database.h"
#include "common/MonedaActiva.h"
#include "settings/frmImpuestos.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

QString ArtsServiciosVentas() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// The first row's `columna` of the article whose `clave` equals `valor`.
// `hallado`: a row was found; `fallo`: the file could not be read.
QVariant ArtsBusca(const QString& columna, const QString& clave, const QVariant& valor, bool& hallado, bool& fallo) {
    hallado = false;
    fallo = false;
    QVariant result;
    db::Err::Clear();
    db::Database ventas = db::Database::Open(ArtsServiciosVentas());
    if (!ventas.IsOpen()) {
        fallo = true;
    } else {
        db::Recordset rs =
            ventas.OpenRecordset(QStringLiteral("SELECT TOP 1 %1 FROM Arts WHERE %2 = ?").arg(columna, clave), {valor});
        if (!rs.IsOpen() || db::Err::Failed()) {
            fallo = true;
        } else if (!rs.Eof()) {
            hallado = true;
            result = rs.Field(0);
        }
        rs.Close();
    }
    ventas.Close();
    db::Err::Clear();
    return result;
}

QVariant ArtsPorCodigo(const QString& columna, const QString& codigo) {
    bool hallado = false, fallo = false;
    return ArtsBusca(columna, QStringLiteral("CBarras"), codigo, hallado, fallo);
}

QString ArtsTextoDe(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A tax text that is a plain number ("21", "21,5"), read by its leading number.
bool ArtsTasaNumerica(const QVariant& v, double& tasa) {
    if (v.isNull()) return false;
    const QString t = v.toString().trimmed();
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    if (t.isEmpty() || !number.match(t).hasMatch()) return false;
    tasa = Basico::Val(t);
    return true;
}

}  // namespace

long FrmArts::Devuelve_Codigo_Interno(const QString& codigo) {
    bool hallado = false, fallo = false;
    const QVariant v = ArtsBusca(QStringLiteral("CInt"), QStringLiteral("CBarras"), codigo, hallado, fallo);
    if (fallo) return 0;
    if (!hallado) return -1;
    return v.isNull() ? 0 : long(v.toLongLong());
}

QString FrmArts::Devuelve_Codigo_Segun_CInt(long CodInt) {
    bool hallado = false, fallo = false;
    return ArtsTextoDe(ArtsBusca(QStringLiteral("CBarras"), QStringLiteral("CInt"), qint64(CodInt), hallado, fallo));
}

bool FrmArts::Existe_Codigo(const QString& codigo) {
    bool hallado = false, fallo = false;
    ArtsBusca(QStringLiteral("CInt"), QStringLiteral("CBarras"), codigo, hallado, fallo);
    return hallado;
}

bool FrmArts::Existe_Codigo_En_Articulos(const QString& C) { return Existe_Codigo(C); }

double FrmArts::Devuelve_Precio_Compra(const QString& codigo) {
    const QString m = Basico::Moneda_Activa == QStringLiteral("2") ? QStringLiteral("2") : QStringLiteral("1");
    return ArtsPorCodigo(QStringLiteral("PUCMon") + m, codigo).toDouble();
}

namespace {

// One pass over the article file, read at once (a recordset would read the
// row ids first): the columns of the first article of each key, of the keys
// in `buscados` (taken out as they are found; the pass ends when none is
// left) or of every key when there is none. False when the file cannot be read.
bool ArtsPasadaEntera(db::Database& ventas, const QString& clave, const QStringList& columnas,
                      QSet<QString>* buscados, QHash<QString, QVariantList>& out) {
    db::Recordset rs =
        ventas.OpenSnapshot(QStringLiteral("SELECT %1, %2 FROM Arts").arg(clave, columnas.join(QStringLiteral(", "))));
    if (!rs.IsOpen() || db::Err::Failed()) return false;
    out.reserve(buscados ? buscados->size() : 1024);
    for (; !rs.Eof() && !(buscados && buscados->isEmpty()); rs.MoveNext()) {
        const QString k = FrmArts::Clave_Articulo(rs.FieldText(0));
        if (buscados ? !buscados->remove(k) : out.contains(k)) continue;
        QVariantList fila;
        fila.reserve(columnas.size());
        for (int c = 0; c < columnas.size(); ++c) fila << rs.Field(c + 1);
        out.insert(k, fila);
    }
    rs.Close();
    return true;
}

}  // namespace

QString FrmArts::Clave_Articulo(const QString& codigo) {
    // Codes are mostly plain letters and digits, whose folding is their
    // lower case: written at once, and not copied when already folded.
    const qsizetype n = codigo.size();
    const char16_t* d = reinterpret_cast<const char16_t*>(codigo.constData());
    bool mayusculas = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] >= 0x80) return codigo.toCaseFolded();
        mayusculas = mayusculas || (d[i] >= u'A' && d[i] <= u'Z');
    }
    if (!mayusculas) return codigo;
    QString clave(n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(clave.data());
    for (qsizetype i = 0; i < n; ++i) out[i] = d[i] >= u'A' && d[i] <= u'Z' ? char16_t(d[i] + 32) : d[i];
    return clave;
}

QHash<QString, QVariantList> FrmArts::Lee_Articulos(const QString& clave, const QStringList& columnas, bool* fallo) {
    QHash<QString, QVariantList> out;
    if (fallo) *fallo = false;
    if (columnas.isEmpty()) return out;
    const int errNumber = db::Err::Number();
    const QString errText = db::Err::Description();
    db::Err::Clear();
    db::Database ventas = db::Database::Open(ArtsServiciosVentas());
    const bool leido = ventas.IsOpen() && ArtsPasadaEntera(ventas, clave, columnas, nullptr, out);
    ventas.Close();
    if (!leido) {
        out.clear();
        if (fallo) *fallo = true;
    }
    // Nothing here is the caller's error.
    if (errNumber != 0) db::Err::Raise(errNumber, errText);
    else db::Err::Clear();
    return out;
}

QHash<QString, QVariantList> FrmArts::Busca_Articulos(const QString& clave, const QStringList& columnas,
                                                      const QStringList& valores, bool* fallo) {
    QHash<QString, QVariantList> out;
    if (fallo) *fallo = false;
    if (valores.isEmpty() || columnas.isEmpty()) return out;
    // Each value once, whatever its case.
    QStringList unicos;
    {
        QSet<QString> vistos;
        vistos.reserve(valores.size());
        for (const QString& v : valores) {
            const qsizetype antes = vistos.size();
            vistos.insert(Clave_Articulo(v));
            if (vistos.size() != antes) unicos << v;
        }
    }
    const int errNumber = db::Err::Number();
    const QString errText = db::Err::Description();
    db::Err::Clear();
    db::Database ventas = db::Database::Open(ArtsServiciosVentas());
    bool roto = !ventas.IsOpen();
    constexpr int kPorConsulta = 400;
    // Thousands of codes (a year's sales touch most articles): one pass over
    // the article file costs less than as many searches through the index.
    constexpr int kPasadaEntera = kMuchosArticulos;
    if (!roto && unicos.size() > kPasadaEntera) {
        QSet<QString> buscados;
        buscados.reserve(unicos.size());
        for (const QString& v : unicos) buscados.insert(Clave_Articulo(v));
        roto = !ArtsPasadaEntera(ventas, clave, columnas, &buscados, out);
        unicos.clear();
    }
    for (int i = 0; !roto && i < unicos.size(); i += kPorConsulta) {
        const int n = std::min<int>(kPorConsulta, int(unicos.size()) - i);
        QVariantList params;
        const QString marcas = Basico::Marcas_Lote(unicos, i, n, params);
        // Read once as they come (DISTINCT keeps the rows read-only: no row
        // ids read first); equal rows of one code are one row anyway.
        db::Recordset rs = ventas.OpenRecordset(
            QStringLiteral("SELECT DISTINCT %1, %2 FROM Arts WHERE %1 IN (%3)").arg(clave, columnas.join(QStringLiteral(", ")), marcas),
            params);
        if (!rs.IsOpen() || db::Err::Failed()) {
            roto = true;
        } else {
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString k = Clave_Articulo(rs.FieldText(0));
                if (out.contains(k)) continue;   // the first article of a code counts
                QVariantList fila;
                fila.reserve(columnas.size());
                for (int c = 0; c < columnas.size(); ++c) fila << rs.Field(c + 1);
                out.insert(k, fila);
            }
        }
        rs.Close();
    }
    ventas.Close();
    if (roto) {
        out.clear();
        if (fallo) *fallo = true;
    }
    // Nothing here is the caller's error.
    if (errNumber != 0) db::Err::Raise(errNumber, errText);
    else db::Err::Clear();
    return out;
}

QHash<QString, double> FrmArts::Devuelve_Precios_Compra(const QStringList& codigos) {
    const QString m = Basico::Moneda_Activa == QStringLiteral("2") ? QStringLiteral("2") : QStringLiteral("1");
    QHash<QString, double> precios;
    const QHash<QString, QVariantList> filas =
        Busca_Articulos(QStringLiteral("CBarras"), {QStringLiteral("PUCMon") + m}, codigos);
    precios.reserve(filas.size());
    for (auto it = filas.constBegin(); it != filas.constEnd(); ++it) precios.insert(it.key(), it.value().value(0).toDouble());
    return precios;
}

double FrmArts::Devuelve_Coste(const QString& C) { return ArtsPorCodigo(QStringLiteral("PUCMon2"), C).toDouble(); }

QString FrmArts::Devuelve_Proveedor(const QString& C) {
    const QString p = ArtsTextoDe(ArtsPorCodigo(QStringLiteral("Proveedor"), C));
    return p.isEmpty() ? QStringLiteral("Varios") : p;
}

QString FrmArts::Devuelve_Concepto(const QString& C) { return ArtsTextoDe(ArtsPorCodigo(QStringLiteral("Concepto"), C)); }

QString FrmArts::Devuelve_Referencia(const QString& C) {
    return ArtsTextoDe(ArtsPorCodigo(QStringLiteral("Referencia"), C));
}

QString FrmArts::Devuelve_Marca(const QString& codigo) {
    return ArtsTextoDe(ArtsPorCodigo(QStringLiteral("Marca"), codigo));
}

QString FrmArts::Devuelve_Segun_Referencia(const QString& Referencia) {
    if (Referencia.trimmed().isEmpty()) return QString();
    bool hallado = false, fallo = false;
    return ArtsTextoDe(ArtsBusca(QStringLiteral("CBarras"), QStringLiteral("Referencia"), Referencia, hallado, fallo));
}

double FrmArts::Devuelve_Tasa(const QString& C) {
    if (C.trimmed().isEmpty()) return frmImpuestos().Devuelve_Tasa_Defecto();
    bool hallado = false, fallo = false;
    QVariant v = ArtsBusca(QStringLiteral("ImpVenta"), QStringLiteral("CBarras"), C, hallado, fallo);
    if (!hallado && !fallo) v = ArtsBusca(QStringLiteral("ImpVenta"), QStringLiteral("Referencia"), C, hallado, fallo);
    double tasa = 0;
    if (hallado && ArtsTasaNumerica(v, tasa)) return tasa;
    return frmImpuestos().Devuelve_Tasa_Defecto();
}

bool FrmArts::NecesitaEspecificar(const QString& codigo, bool* fallo) {
    bool hallado = false, falla = false;
    const QVariant v = ArtsBusca(QStringLiteral("Especifica"), QStringLiteral("CBarras"), codigo, hallado, falla);
    if (fallo) *fallo = falla;
    return hallado && !v.isNull() && v.toDouble() == 1;
}

bool FrmArts::Varia_Existencias(db::Database& ventas, const QString& codigo, double Variacion) {
    if (codigo.isEmpty()) return true;   // a line without code moves no stock
    // One relative change of the first article with that code (else that
    // reference): another workstation's change in between is never lost.
    static const QString porCodigo = QStringLiteral(
        "UPDATE Arts SET Existencias = Existencias + ? WHERE rowid = (SELECT rowid FROM Arts WHERE CBarras = ? LIMIT 1)");
    static const QString porReferencia = QStringLiteral(
        "UPDATE Arts SET Existencias = Existencias + ? WHERE rowid = "
        "(SELECT rowid FROM Arts WHERE Referencia = ? LIMIT 1)");
    if (!ventas.Execute(porCodigo, {Variacion, codigo})) return false;
    // A row found by code counts even when its stock is empty (and stays so).
    if (ventas.RecordsAffected() > 0) return true;
    return ventas.Execute(porReferencia, {Variacion, codigo});
}

bool FrmArts::Varia_Existencias(const QString& codigo, double Variacion) {
    db::Err::Clear();
    db::Database ventas = db::Database::Open(ArtsServiciosVentas());
    bool ok = ventas.IsOpen() && ventas.BeginTrans();
    ok = ok && Varia_Existencias(ventas, codigo, Variacion);
    ok = ok && ventas.CommitTrans();
    if (!ok && ventas.InTransaction()) ventas.Rollback();
    ventas.Close();
    db::Err::Clear();
    return ok;
}

void FrmArts::Actualiza_NSerie(bool Con_Anos) { esquema::Actualiza_NSerie(Con_Anos); }

void FrmArts::NSerie_Ano(db::Database& base) { esquema::NSerie_Ano(base); }

