#include "documents/frmUniversal.h"

#include "data/Upgrade.h"
#include "data/YearlyFiles.h"

GARVENDO_FORM_IMPL(FrmUniversal, frmUniversal)

FrmUniversal::FrmUniversal() : ui::Form(QStringLiteral("frmUniversal"), true) {
    // The openers give the caption of the document kind.
}

void FrmUniversal::Build(QWidget* top) {
    Q_UNUSED(top);
}

bool FrmUniversal::Actualiza_Ordenes_Lineas() {
    static const char* const lineTables[] = {
        "DetCompras",  "DetFact",  "DetPres",  "DetReps",  "DetAlb",  "DetTicket",  "DetACompra",  "DetPeds",
        "ObraCompras", "ObraFact", "ObraPres", "ObraReps", "ObraAlb", "ObraTicket", "ObraACompra", "ObraPeds",
    };
    bool result = true;
    const int year = upgrade::CurrentYear();
    // A yearly file that exists but cannot be opened counts as a failure.
    for (const yearly::File& file : yearly::Existing(year - 100, year + 100)) {
        db::Database base = upgrade::Open(file.path);
        db::Err::Clear();
        bool failed = !base.IsOpen();
        for (const char* table : lineTables)
            if (!upgrade::Run(base, QStringLiteral("ALTER TABLE %1 ADD COLUMN iOrden INT").arg(QLatin1String(table))))
                failed = true;
        // Only when every table took the column now: orders already stored
        // are never overwritten.
        if (!failed) {
            for (const char* table : lineTables)
                if (!upgrade::Run(base, QStringLiteral("UPDATE %1 SET iOrden=1").arg(QLatin1String(table))))
                    failed = true;
        }
        if (failed) result = false;
        base.Close();
    }
    db::Err::Clear();
    return result;
}
