#include "settings/frmImpuestos.h"

#include "common/Basico.h"
#include "data/Upgrade.h"
#include "data/ValoresDefecto.h"
#include "platform/db/Database.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr double kTasaPorDefecto = 16;

// The lookups and steps suppress their own errors: the caller finds the
// error state as it left it.
class ConservaError {
public:
    ConservaError() : numero_(db::Err::Number()), texto_(db::Err::Description()) {}
    ~ConservaError() {
        if (numero_ != 0)
            db::Err::Raise(numero_, texto_);
        else
            db::Err::Clear();
    }

private:
    int numero_;
    QString texto_;
};

db::Database Abre_Ventas() {
    return db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
}

bool Igual_Sencillo(double a, double b) { return static_cast<float>(a) == static_cast<float>(b); }

struct Sentencia {
    QString sql;
    QVariantList valores;
};

// Creates a table and gives it its first rows, all or nothing: a table that
// exists already is left alone, and a failed seed leaves no empty table.
void Crea_Y_Siembra(db::Database& d, const QString& crea, const std::vector<Sentencia>& filas) {
    if (!d.IsOpen() || !d.BeginTrans()) return;
    bool ok = upgrade::Run(d, crea);
    for (const Sentencia& s : filas) ok = ok && upgrade::Run(d, s.sql, s.valores);
    if (ok)
        d.CommitTrans();
    else
        d.Rollback();
}

const char* const kTiposDocumento[] = {"Pres", "Alb", "Fact", "Reps", "Peds", "ACompra", "Compras",
                                        "Ticket"};

}  // namespace


double FrmImpuestos::Devuelve_Recargo_Segun_Iva(double Tasa) {
    const float t = static_cast<float>(Tasa);
    if (t == 16.0f || t == 18.0f) return 4;
    if (t == 21.0f) return 5.2;
    if (t == 7.0f || t == 8.0f) return 1;
    if (t == 10.0f) return 1.4;
    if (t == 4.0f) return 0.5;
    return 0;
}

double FrmImpuestos::Devuelve_Tasa_Defecto() {
    ConservaError guarda;
    db::Database d = Abre_Ventas();
    if (!d.IsOpen()) return kTasaPorDefecto;
    double tasa = kTasaPorDefecto;
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Tasa1 FROM Tasas_Imp WHERE PVentas=1"));
    if (rs.IsOpen() && !rs.Eof()) {
        const QVariant v = rs.Field(QStringLiteral("Tasa1"));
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
        d.OpenRecordset(QStringLiteral("SELECT Tasa1 FROM Tasas_Imp ORDER BY Tasa1 DESC"));
    if (rs.IsOpen()) {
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
        d.OpenRecordset(QStringLiteral("SELECT Tasa1 FROM Tasas_Imp ORDER BY Tasa1 DESC"));
    if (rs.IsOpen()) {
        for (int n = 1; !rs.Eof(); ++n, rs.MoveNext()) {
            const QVariant v = rs.Field(QStringLiteral("Tasa1"));
            if (v.isNull()) continue;
            if (Igual_Sencillo(v.toDouble(), Tasa)) posicion = n;
            if (Igual_Sencillo(v.toDouble(), defecto)) posicionDefecto = n;
        }
    }
    rs.Close();
    d.Close();
    if (posicion > 0) return posicion;
    return posicionDefecto > 0 ? posicionDefecto : 1;
}

QString FrmImpuestos::Devuelve_Nombre_Impuesto1() {
    const QString porDefecto = QStringLiteral("I.V.A.");
    ConservaError guarda;
    db::Database d = Abre_Ventas();
    if (!d.IsOpen()) return porDefecto;
    QString nombre;
    db::Recordset rs =
        d.OpenRecordset(QStringLiteral("SELECT Nombre FROM Nombres_Imp WHERE Indice=1"));
    if (rs.IsOpen() && !rs.Eof()) nombre = rs.Field(QStringLiteral("Nombre")).toString();
    rs.Close();
    d.Close();
    return nombre.trimmed().isEmpty() ? porDefecto : nombre;
}

QVariant FrmImpuestos::Numero_Impuestos() {
    ConservaError guarda;
    db::Database d = Abre_Ventas();
    if (!d.IsOpen()) return QVariant();
    QVariant numero;
    db::Recordset rs =
        d.OpenRecordset(QStringLiteral("SELECT COUNT(Tasa1) AS Numero FROM Tasas_Imp"));
    if (rs.IsOpen() && !rs.Eof()) {
        const QVariant v = rs.Field(QStringLiteral("Numero"));
        numero = v.isNull() ? QVariant(1) : QVariant(v.toInt());
    }
    rs.Close();
    d.Close();
    return numero;
}

void FrmImpuestos::Actualiza_Varios_Ivas() {
    ConservaError guarda;
    Basico::Carga_Valores_Defecto();
    const double tasa = Basico::Tasas_Impuesto.value(1);
    // The column holds 30 characters: a longer name is cut rather than lost.
    const QString nombre = Basico::Nombres_Impuesto.value(1).left(30);

    db::Database d = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    Crea_Y_Siembra(d, QStringLiteral("CREATE TABLE Nombres_Imp(Nombre VARCHAR(30), Indice INT)"),
                   {{QStringLiteral("INSERT INTO Nombres_Imp(Nombre, Indice) VALUES(?, 1)"), {nombre}},
                    {QStringLiteral("INSERT INTO Nombres_Imp(Nombre, Indice) VALUES('R. Eq.', 2)"), {}}});
    Crea_Y_Siembra(
        d, QStringLiteral("CREATE TABLE Tasas_Imp(Tasa1 SINGLE, Tasa2 SINGLE, PVentas INT, PCompras INT)"),
        {{QStringLiteral("INSERT INTO Tasas_Imp(Tasa1, Tasa2, PVentas, PCompras) VALUES(?, 0, 1, 1)"),
          {tasa}}});

    // Every article and labour type without a rate takes the default one.
    const QString texto = Basico::Numero_SQL(tasa);
    const std::pair<const char*, const char*> columnas[] = {
        {"Arts", "ImpVenta"}, {"Arts", "ImpCompra"}, {"MObra", "ImpVenta"}};
    for (const auto& [tabla, columna] : columnas) {
        const QString t = QString::fromLatin1(tabla);
        const QString c = QString::fromLatin1(columna);
        upgrade::Run(d, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 VARCHAR(25)").arg(t, c));
        upgrade::Run(d, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 IS NULL OR %2 = ''").arg(t, c),
                     {texto});
    }
    d.Close();
}

namespace {

// The rate column of the line tables of one yearly file; `tasa` gives the
// rate that a column added now takes.
void Tasa_Lineas(db::Database& d, const std::function<double()>& tasa) {
    for (const char* prefijo : {"Det", "Obra"}) {
        for (const char* tipo : kTiposDocumento) {
            // Only a column added now is filled, so rates already stored
            // on lines are never overwritten; a missing table is skipped
            // without holding back the others.
            const QString tabla = QString::fromLatin1(prefijo) + QString::fromLatin1(tipo);
            if (upgrade::Run(d, QStringLiteral("ALTER TABLE %1 ADD COLUMN Tasa SINGLE").arg(tabla)))
                upgrade::Run(d, QStringLiteral("UPDATE %1 SET Tasa = ?").arg(tabla), {tasa()});
        }
    }
}

}  // namespace

void FrmImpuestos::Actualiza_Documentos_Varios_Ivas() {
    ConservaError guarda;
    const double tasa = Basico::Tasas_Impuesto.value(1);
    upgrade::ForEachYear(1900, upgrade::CurrentYear(),
                         [tasa](db::Database& d) { Tasa_Lineas(d, [tasa] { return tasa; }); });
}

void FrmImpuestos::Documentos_Varios_Ivas_Ano(db::Database& base) {
    ConservaError guarda;
    bool cargada = false;
    Tasa_Lineas(base, [&cargada] {
        if (!cargada) Basico::Carga_Valores_Defecto();
        cargada = true;
        return Basico::Tasas_Impuesto.value(1);
    });
}

GARVENDO_FORM_IMPL(FrmImpuestos, frmImpuestos)
