// Schema steps of the documents of the yearly databases: the order of the
// lines, the series of due dates and collections, and the insurer, e-mail
// and cash-day columns of the headers.

#include "data/Esquema_Documentos.h"

#include "data/Upgrade.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"

namespace esquema {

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

const QStringList kAseguradoras = {QStringLiteral("Aseguradora VARCHAR(100)"), QStringLiteral("Poliza VARCHAR(100)"),
                                   QStringLiteral("RefSiniestro VARCHAR(100)"), QStringLiteral("FactAseguradora INT")};
const QStringList kEMail = {QStringLiteral("EMail VARCHAR(100)")};
const QStringList kCobro = {QStringLiteral("FCobro VARCHAR(8)")};

// Adds each column to the header table of every kind of one yearly file; a
// column that exists or a missing table changes nothing.
void DocumentosColumnasCabecera(db::Database& base, const QStringList& columns) {
    static const char* const kinds[] = {"Pres", "Alb", "Reps", "Fact", "Peds", "ACompra", "Compras", "Ticket"};
    for (const char* kind : kinds)
        for (const QString& column : columns)
            upgrade::Run(base, QStringLiteral("ALTER TABLE Gral%1 ADD COLUMN %2").arg(QLatin1String(kind), column));
}

}  // namespace

bool Ordenes_Lineas_Ano(db::Database& base) {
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

bool Actualiza_Ordenes_Lineas() {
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

void Serie_Vencimientos_Ano(db::Database& base) {
    // Each table is judged apart: the fill runs only where the column is new,
    // so series already stored are kept.
    for (const char* table : {"Vencimientos", "Cobros"}) {
        db::Err::Clear();
        const QString name = QLatin1String(table);
        if (upgrade::Run(base, QStringLiteral("ALTER TABLE %1 ADD COLUMN Serie VARCHAR(30)").arg(name)) &&
            !db::Err::Failed())
            upgrade::Run(base, QStringLiteral("UPDATE %1 SET Serie=''").arg(name));
    }
}

void Aseguradoras_Ano(db::Database& base) { DocumentosColumnasCabecera(base, kAseguradoras); }

void EMail_Documentos_Ano(db::Database& base) { DocumentosColumnasCabecera(base, kEMail); }

void Cobro_Documentos_Ano(db::Database& base) { DocumentosColumnasCabecera(base, kCobro); }

}  // namespace esquema
