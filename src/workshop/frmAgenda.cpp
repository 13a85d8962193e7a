#include "workshop/frmAgenda.h"

#include "common/Basico.h"
#include "data/Esquema_Agenda.h"
#include "data/Upgrade.h"

#include <QStringList>

GARVENDO_FORM_IMPL(FrmAgenda, frmAgenda)

FrmAgenda::FrmAgenda() : ui::Form(QStringLiteral("frmAgenda"), true) {}

void FrmAgenda::Build(QWidget* top) {
    Q_UNUSED(top);
    SetCaption(QStringLiteral("Agenda"));
}

void FrmAgenda::Recorre_Anos(const QStringList& statements) {
    // The walk yields, so a second walk could start from an event meanwhile.
    if (boActualizando) return;
    boActualizando = true;
    upgrade::YieldScope yielding;   // guarded above against a second walk
    const int last = upgrade::CurrentYear() + 20;
    upgrade::ForEachYear(
        Basico::Devuelve_Primer_Ano(), last,
        [&statements](db::Database& base) {
            for (const QString& sql : statements) upgrade::Run(base, sql);
            upgrade::Yield();
        },
        false);
    db::Err::Clear();
    boActualizando = false;
}

void FrmAgenda::Actualiza_Agenda() {
    Recorre_Anos(esquema::Creacion_Cita());
}

void FrmAgenda::Subsana_Actualizacion_Agenda() {
    Recorre_Anos(esquema::Columnas_Cita());
}

void FrmAgenda::Agenda_Ano(db::Database& base) { esquema::Agenda_Ano(base); }

void FrmAgenda::Subsana_Agenda_Ano(db::Database& base) { esquema::Subsana_Agenda_Ano(base); }
