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

namespace {

const QStringList& Creacion_Cita() {
    static const QStringList sql = {QStringLiteral(
        "CREATE TABLE Cita (ID LONG, NSerie VARCHAR(50), Tipo VARCHAR(50), Marca VARCHAR(50), "
        "Modelo VARCHAR(50), Chasis VARCHAR(50), Color VARCHAR(20), Motivo MEMO, "
        "Nombre VARCHAR(150), CIF VARCHAR(50), Direccion VARCHAR(150), Poblacion VARCHAR(50), "
        "Provincia VARCHAR(50), CPostal VARCHAR(10), "
        "Telefono VARCHAR(50), EMail VARCHAR(50), Tecnico VARCHAR(100), Fecha VARCHAR(8), "
        "Hora VARCHAR(4), Duracion LONG)")};
    return sql;
}

const QStringList& Columnas_Cita() {
    static const QStringList sql = {QStringLiteral("ALTER TABLE Cita ADD COLUMN Motivo MEMO"),
                                    QStringLiteral("ALTER TABLE Cita ADD COLUMN Nota MEMO")};
    return sql;
}

}  // namespace

void FrmAgenda::Actualiza_Agenda() {
    Recorre_Anos(Creacion_Cita());
}

void FrmAgenda::Subsana_Actualizacion_Agenda() {
    Recorre_Anos(Columnas_Cita());
}

void FrmAgenda::Agenda_Ano(db::Database& base) {
    for (const QString& sql : Creacion_Cita()) upgrade::Run(base, sql);
}

void FrmAgenda::Subsana_Agenda_Ano(db::Database& base) {
    for (const QString& sql : Columnas_Cita()) upgrade::Run(base, sql);
}
