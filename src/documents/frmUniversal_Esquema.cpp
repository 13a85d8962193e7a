// The line-order schema step of the yearly databases.

#include "documents/frmUniversal.h"

#include "data/Upgrade.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"

namespace {

// The line tables of the file that lack the order column.
QStringList EsquemaSinOrden(db::Database& base) {
    static const char* const lineTables[] = {
        "DetCompras",  "DetFact",  "DetPres",  "DetReps",  "DetAlb",  "DetTicket",  "DetACompra",  "DetPeds",
        "ObraCompras", "ObraFact", "ObraPres", "ObraReps", "ObraAlb", "ObraTicket", "ObraACompra", "ObraPeds",
    };
    QStringList missing;
    for (const char* name : lineTables) {
        const QString table = QLatin1String(name);
        // A table that holds the column already is done: orders stored are
        // never overwritten, and nothing is written.
        if (base.TableExists(table) && !base.FieldExists(table, QStringLiteral("iOrden"))) missing << table;
    }
    db::Err::Clear();
    return missing;
}

}  // namespace

bool FrmUniversal::Ordenes_Lineas_Ano(db::Database& base) {
    if (!base.IsOpen()) return false;
    bool ok = true;
    for (const QString& table : EsquemaSinOrden(base)) {
        if (upgrade::Run(base, QStringLiteral("ALTER TABLE %1 ADD COLUMN iOrden INT").arg(table)))
            ok = upgrade::Run(base, QStringLiteral("UPDATE %1 SET iOrden=1").arg(table)) && ok;
        else
            ok = false;
    }
    db::Err::Clear();
    return ok;
}

bool FrmUniversal::Actualiza_Ordenes_Lineas() {
    bool result = true;
    const int year = upgrade::CurrentYear();
    for (const yearly::File& file : yearly::Existing(year - 100, year + 100)) {
        db::Database base = upgrade::Open(file.path);
        if (!base.IsOpen()) {
            result = false;   // a yearly file that does not open
            continue;
        }
        if (EsquemaSinOrden(base).isEmpty()) {
            base.Close();
            continue;
        }
        // The column and the first orders of a table go in together.
        const bool inTransaction = base.BeginTrans();
        bool ok = inTransaction && Ordenes_Lineas_Ano(base);
        if (inTransaction) ok = (ok && base.CommitTrans()) || (base.Rollback() && false);
        if (!ok) result = false;
        base.Close();
    }
    db::Err::Clear();
    return result;
}
