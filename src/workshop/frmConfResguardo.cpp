#include "workshop/frmConfResguardo.h"

#include "common/Basico.h"
#include "data/Siembra.h"
#include "data/Upgrade.h"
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
    db::Err::Clear();
    // The row list changes only when the default lines are stored.
    const int numAntes = Num_Datos;
    const QVector<QString> datosAntes = Datos, resenasAntes = Resenas, resguardosAntes = Resguardos;
    const QString rule(39, QChar('-'));
    const QString none = QStringLiteral("");   // an empty caption, stored as ''
    Num_Datos = 0;
    Datos = {QString()};
    Resenas = {QString()};
    Resguardos = {QString()};
    Anade_Dato(QStringLiteral("Resguardo para el taller"), QStringLiteral("(Resguardo para el taller)"),
               QStringLiteral("100"));
    Anade_Dato(QStringLiteral("Resguardo para el vehículo"),
               QStringLiteral("(Resguardo para adjuntar al vehículo)"), QStringLiteral("010"));
    Anade_Dato(QStringLiteral("Resguardo para el cliente"), QStringLiteral("(Resguardo para el cliente)"),
               QStringLiteral("001"));
    const QString all = QStringLiteral("111");
    Anade_Dato(QStringLiteral("Datos cliente"), QStringLiteral("Datos cliente:"), all);
    Anade_Dato(QStringLiteral("Nombre cliente"), QStringLiteral("Cliente:"), all);
    Anade_Dato(QStringLiteral("Dirección cliente"), QStringLiteral("Dirección:"), all);
    Anade_Dato(QStringLiteral("Población cliente"), QStringLiteral("Población:"), all);
    Anade_Dato(QStringLiteral("Provincia cliente"), QStringLiteral("Provincia:"), all);
    Anade_Dato(QStringLiteral("Teléfono cliente"), QStringLiteral("Teléfono:"), all);
    Anade_Dato(rule, none, all);
    Anade_Dato(QStringLiteral("Datos vehículo"), QStringLiteral("Datos vehículo:"), all);
    Anade_Dato(QStringLiteral("Matrícula"), QStringLiteral("Matrícula:"), all);
    Anade_Dato(QStringLiteral("Kms"), QStringLiteral("Kms:"), all);
    Anade_Dato(QStringLiteral("Marca"), QStringLiteral("Marca:"), all);
    Anade_Dato(QStringLiteral("Modelo"), QStringLiteral("Modelo:"), all);
    Anade_Dato(QStringLiteral("Chasis"), QStringLiteral("Chasis:"), all);
    Anade_Dato(QStringLiteral("Color"), QStringLiteral("Color:"), all);
    Anade_Dato(rule, none, all);
    Anade_Dato(QStringLiteral("Número reparación"), QStringLiteral("Número reparación:"), all);
    Anade_Dato(QStringLiteral("Fecha entrada"), QStringLiteral("Fecha entrada:"), all);
    Anade_Dato(QStringLiteral("Fecha salida"), QStringLiteral("Fecha salida prevista:"), all);
    Anade_Dato(QStringLiteral("Descripción avería"), QStringLiteral("Descripción avería:"), all);
    Anade_Dato(QStringLiteral("Reparación a efectuar"), QStringLiteral("Reparación a efectuar:"), all);
    Anade_Dato(QStringLiteral("Solicita presupuesto"), QStringLiteral("Solicita presupuesto:"), all);
    Anade_Dato(QStringLiteral("Firma cliente"), QStringLiteral("Firma cliente:"), all);
    Anade_Dato(QStringLiteral("Texto pie"), none, all);
    // The table and its lines go in together: a run cut short leaves no
    // empty table behind, and the next run creates and fills it again. A
    // table that is there already keeps its rows.
    QList<upgrade::Fila_Semilla> filas;
    for (int i = 1; i <= Num_Datos; ++i)
        filas.append({QStringLiteral("INSERT INTO Conf_Resguardos (Datos, Resenas, Resguardos) VALUES (?, ?, ?)"),
                      {Datos[i], Resenas[i], Resguardos[i]}});
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    const bool created = upgrade::Crea_Con_Filas(ventas,
                                                 QStringLiteral("CREATE TABLE Conf_Resguardos(Datos VARCHAR(100), "
                                                                "Resenas VARCHAR(100), Resguardos VARCHAR(3))"),
                                                 filas);
    ventas.Close();
    if (!created) {
        Num_Datos = numAntes;
        Datos = datosAntes;
        Resenas = resenasAntes;
        Resguardos = resguardosAntes;
    }
    db::Err::Clear();
}
