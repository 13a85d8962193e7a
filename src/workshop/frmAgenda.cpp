#include "workshop/frmAgenda.h"

#include "common/Basico.h"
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
    Recorre_Anos({QStringLiteral(
        "CREATE TABLE Cita (ID LONG, NSerie VARCHAR(50), Tipo VARCHAR(50), Marca VARCHAR(50), "
        "Modelo VARCHAR(50), Chasis VARCHAR(50), Color VARCHAR(20), Motivo MEMO, "
        "Nombre VARCHAR(150), CIF VARCHAR(50), Direccion VARCHAR(150), Poblacion VARCHAR(50), "
        "Provincia VARCHAR(50), CPostal VARCHAR(10), "
        "Telefono VARCHAR(50), EMail VARCHAR(50), Tecnico VARCHAR(100), Fecha VARCHAR(8), "
        "Hora VARCHAR(4), Duracion LONG)")});
}

void FrmAgenda::Subsana_Actualizacion_Agenda() {
    Recorre_Anos({QStringLiteral("ALTER TABLE Cita ADD COLUMN Motivo MEMO"),
                  QStringLiteral("ALTER TABLE Cita ADD COLUMN Nota MEMO")});
}
