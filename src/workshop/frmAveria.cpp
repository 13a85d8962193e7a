#include "workshop/frmAveria.h"

#include "common/Basico.h"
#include "data/Upgrade.h"

#include <QStringList>

GARVENDO_FORM_IMPL(FrmAveria, frmAveria)

namespace {

const QStringList kAseguradoras = {QStringLiteral("Aseguradora VARCHAR(100)"), QStringLiteral("Poliza VARCHAR(100)"),
                                   QStringLiteral("RefSiniestro VARCHAR(100)"), QStringLiteral("FactAseguradora INT")};
const QStringList kEMail = {QStringLiteral("EMail VARCHAR(100)")};

// Adds each column to the header table of every kind of one yearly file; a
// column that exists or a missing table changes nothing.
void AddHeaderColumns(db::Database& base, const QStringList& columns) {
    static const char* const kinds[] = {"Pres", "Alb", "Reps", "Fact", "Peds", "ACompra", "Compras", "Ticket"};
    for (const char* kind : kinds)
        for (const QString& column : columns)
            upgrade::Run(base, QStringLiteral("ALTER TABLE Gral%1 ADD COLUMN %2").arg(QLatin1String(kind), column));
}

// The same in every yearly database of the walk.
void AddHeaderColumns(const QStringList& columns) {
    const int last = upgrade::CurrentYear() + 10;
    upgrade::ForEachYear(Basico::Devuelve_Primer_Ano(), last,
                         [&columns](db::Database& base) { AddHeaderColumns(base, columns); });
    db::Err::Clear();
}

}  // namespace

FrmAveria::FrmAveria() : ui::Form(QStringLiteral("frmAveria"), false) {}

void FrmAveria::Build(QWidget* top) {
    Q_UNUSED(top);
    SetCaption(QStringLiteral("Datos Avería"));
}

void FrmAveria::Actualiza_Aseguradoras() {
    AddHeaderColumns(kAseguradoras);
}

void FrmAveria::Actualiza_EMail_Documentos() {
    AddHeaderColumns(kEMail);
}

void FrmAveria::Aseguradoras_Ano(db::Database& base) {
    AddHeaderColumns(base, kAseguradoras);
}

void FrmAveria::EMail_Documentos_Ano(db::Database& base) {
    AddHeaderColumns(base, kEMail);
}
