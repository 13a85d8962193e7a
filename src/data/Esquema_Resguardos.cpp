/*
 * Stores the default lines of the receipt's configuration table. The lines are first gathered in a
 * list in memory, then turned into parameterized inserts that go to the database together with the
 * CREATE TABLE. The same list is handed to the caller when the table was created, so the caller
 * can use the lines without reading them back.
 */
#include "data/Esquema_Resguardos.h"

#include "data/Siembra.h"
#include "data/Upgrade.h"
#include "platform/db/Database.h"

namespace esquema {

// `creadas` may be null and is written only when the table was created; otherwise the caller's
// list keeps what it had. The error state is cleared on the way out, so a false result comes
// without a reason.
bool Actualiza_Resguardos(QList<Linea_Resguardo>* creadas) {
    db::Err::Clear();
    // The table has no column for the order, so the order of the calls below is the only one the
    // lines are given.
    QList<Linea_Resguardo> lineas;
    const auto Anade_Dato = [&lineas](const QString& datos, const QString& resenas, const QString& resguardos) {
        lineas.append({datos, resenas, resguardos});
    };
    // 39 dashes, stored as a line of its own. It is added twice, so Datos alone does not identify
    // a row.
    const QString rule(39, QChar('-'));
    const QString none = QStringLiteral("");   // an empty caption, stored as ''
    // The third value holds one digit for each copy of the receipt, in the order workshop,
    // vehicle, customer: "100" marks this title for the workshop's copy alone, and "111" marks a
    // line for all three.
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
    // The texts travel as parameters, in the order of the columns named in the statement, so they
    // need no quoting.
    for (const Linea_Resguardo& l : lineas)
        filas.append({QStringLiteral("INSERT INTO Conf_Resguardos (Datos, Resenas, Resguardos) VALUES (?, ?, ?)"),
                      {l.datos, l.resenas, l.resguardos}});
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    const bool created = upgrade::Crea_Con_Filas(ventas,
                                                 QStringLiteral("CREATE TABLE Conf_Resguardos(Datos VARCHAR(100), "
                                                                "Resenas VARCHAR(100), Resguardos VARCHAR(3))"),
                                                 filas);
    ventas.Close();
    if (created && creadas) *creadas = lineas;
    db::Err::Clear();
    return created;
}

}  // namespace esquema
