#include "data/Esquema_Impuestos.h"

#include "common/Basico.h"
#include "data/Upgrade.h"
#include "data/ValoresDefecto.h"
#include "platform/db/Database.h"

#include <functional>
#include <vector>

namespace esquema {

namespace {

using upgrade::ConservaError;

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

void Actualiza_Varios_Ivas() {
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

void Actualiza_Documentos_Varios_Ivas() {
    ConservaError guarda;
    const double tasa = Basico::Tasas_Impuesto.value(1);
    upgrade::ForEachYear(1900, upgrade::CurrentYear(),
                         [tasa](db::Database& d) { Tasa_Lineas(d, [tasa] { return tasa; }); });
}

void Documentos_Varios_Ivas_Ano(db::Database& base) {
    ConservaError guarda;
    bool cargada = false;
    Tasa_Lineas(base, [&cargada] {
        if (!cargada) Basico::Carga_Valores_Defecto();
        cargada = true;
        return Basico::Tasas_Impuesto.value(1);
    });
}

}  // namespace esquema
