#include "workshop/frmConfResguardo.h"

#include "common/Basico.h"
#include "data/Esquema_Resguardos.h"
#include "platform/db/Database.h"

GARVENDO_FORM_IMPL(FrmConfResguardo, frmConfResguardo)

FrmConfResguardo::FrmConfResguardo() : ui::Form(QStringLiteral("frmConfResguardo"), true) {}

void FrmConfResguardo::Build(QWidget* top) {
    Q_UNUSED(top);
    SetCaption(QStringLiteral("Configuración de resguardos"));
}

void FrmConfResguardo::Anade_Dato(const QString& datos, const QString& resenas, const QString& resguardos) {
    ++Num_Datos;
    Datos.resize(Num_Datos + 1);
    Resenas.resize(Num_Datos + 1);
    Resguardos.resize(Num_Datos + 1);
    Datos[Num_Datos] = datos;
    Resenas[Num_Datos] = resenas;
    Resguardos[Num_Datos] = resguardos;
}

bool FrmConfResguardo::Graba_Datos() {
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (!ventas.IsOpen()) return false;
    // Delete and rewrite together, so a failure never leaves the table half written.
    bool ok = ventas.BeginTrans();
    ok = ok && ventas.Execute(QStringLiteral("DELETE FROM Conf_Resguardos"));
    for (int i = 1; ok && i <= Num_Datos; ++i)
        ok = ventas.Execute(
            QStringLiteral("INSERT INTO Conf_Resguardos (Datos, Resenas, Resguardos) VALUES (?, ?, ?)"),
            {Datos[i], Resenas[i], Resguardos[i]});
    if (ok) ok = ventas.CommitTrans();
    if (!ok && ventas.InTransaction()) ventas.Rollback();
    ventas.Close();
    return ok;
}

void FrmConfResguardo::Actualiza_Resguardos() {
    // A table created now: its default lines become the row list.
    QList<esquema::Linea_Resguardo> lineas;
    if (!esquema::Actualiza_Resguardos(&lineas)) return;
    Num_Datos = 0;
    Datos = {QString()};
    Resenas = {QString()};
    Resguardos = {QString()};
    for (const esquema::Linea_Resguardo& l : lineas) Anade_Dato(l.datos, l.resenas, l.resguardos);
}
