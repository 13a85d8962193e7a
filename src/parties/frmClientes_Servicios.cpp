// Services of the client record that other windows call without showing it:
// lookups by name or e-mail, the party to invoice, the highest code and the
// schema step.

#include "parties/frmClientes.h"

#include "common/Basico.h"
#include "common/frmCor.h"
#include "data/Esquema_Clientes.h"
#include "data/Siembra.h"
#include "data/Upgrade.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"

#include <QVector>
#include <cfenv>
#include <cmath>
#include <limits>

GARVENDO_FORM_IMPL(FrmClientes, frmClientes)

FrmClientes::FrmClientes() : ui::Form(QStringLiteral("frmClientes"), true) {
    // The client types are kept with the one editor of the small name tables.
    EditorTiposClientes = [] {
        frmCor().Entrar(QStringLiteral("Tipos_Clientes"), QStringLiteral("Gestión de Tipos de Clientes"));
    };
}

// ------------------------------------------------------------------ highest code

double FrmClientes::Max_Codigo_En(db::Database& base) {
    // The leading numeric value of each code, as Val reads it; the running
    // maximum starts at 0, so negative codes never count.
    const QVariant v = base.Scalar(QStringLiteral("SELECT Max(Val(Codigo)) FROM Clientes WHERE Codigo IS NOT NULL"));
    const double d = v.isNull() ? 0 : v.toDouble();
    return d > 0 && std::isfinite(d) ? d : 0;
}

long FrmClientes::Siguiente_Codigo_En(db::Database& base) {
    // 2147483646.5 is the greatest value that rounds (halves to even) below
    // the greatest 32-bit number, so the next code always fits one.
    const QVariant v = base.Scalar(
        QStringLiteral("SELECT Max(Val(Codigo)) FROM Clientes WHERE Codigo IS NOT NULL AND Val(Codigo) <= ?"),
        {2147483646.5});
    const double d = v.isNull() ? 0 : v.toDouble();
    return long(d > 0 && std::isfinite(d) ? std::nearbyint(d) : 0) + 1;
}

// ------------------------------------------------------------------ lookups

namespace {

QString ClientesVentasPath() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// First column of the first row of a one-value query on Ventas.mdb; ""
// when there is no row, the value is Null or the base cannot be read.
QString ClientesScalarText(const QString& sql, const QString& value, bool keepError) {
    const int before = db::Err::Number();
    QString result;
    db::Database base = db::Database::Open(ClientesVentasPath());
    if (base.IsOpen()) {
        const QVariant v = base.Scalar(sql, {value});
        if (!v.isNull()) result = v.toString();
        base.Close();
    }
    if (!keepError || db::Err::Number() == before) db::Err::Clear();
    return result;
}

}  // namespace

QString FrmClientes::LookupByName(const QString& column, const QString& name, bool keepError) {
    return ClientesScalarText(QStringLiteral("SELECT [%1] FROM Clientes WHERE Nombre = ?").arg(column), name,
                              keepError);
}

QString FrmClientes::Devuelve_Codigo(const QString& Nombre) { return LookupByName(QStringLiteral("Codigo"), Nombre); }
QString FrmClientes::Devuelve_Codigo_Cliente(const QString& Nombre_Cliente) {
    return LookupByName(QStringLiteral("Codigo"), Nombre_Cliente);
}
QString FrmClientes::DevuelveCodigo(const QString& Cliente) { return LookupByName(QStringLiteral("Codigo"), Cliente); }
QString FrmClientes::CodProv(const QString& Cliente) { return LookupByName(QStringLiteral("CodProv"), Cliente); }
QString FrmClientes::Devuelve_Nif(const QString& Nombre) { return LookupByName(QStringLiteral("Dni"), Nombre, true); }
QString FrmClientes::Devuelve_Ciudad(const QString& Nombre_Cliente) {
    return LookupByName(QStringLiteral("Población"), Nombre_Cliente);
}
QString FrmClientes::Devuelve_Direccion(const QString& Nombre_Cliente) {
    return LookupByName(QStringLiteral("Calle"), Nombre_Cliente);
}
QString FrmClientes::Devuelve_EMail(const QString& Nombre_Cliente) {
    return LookupByName(QStringLiteral("EMail"), Nombre_Cliente);
}

QString FrmClientes::Devuelve_Nombre_Segun_EMail(const QString& EMail) {
    return ClientesScalarText(QStringLiteral("SELECT Nombre FROM Clientes WHERE EMail = ?"), EMail, false);
}

QString FrmClientes::FacturarA(const QString& Cliente) {
    const QString party = LookupByName(QStringLiteral("FacturarA"), Cliente);
    return party.isEmpty() ? Cliente : party;
}

bool FrmClientes::Existe_Cliente(const QString& Nombre_Cliente) {
    return !Devuelve_Codigo_Cliente(Nombre_Cliente).isEmpty();
}

long FrmClientes::Max_Codigo_Cliente() {
    Puntero_Maximo_Codigo = 0;
    double maximo = 0;
    db::Database base = db::Database::Open(ClientesVentasPath());
    if (base.IsOpen()) {
        maximo = Max_Codigo_En(base);
        base.Close();
    }
    db::Err::Clear();
    Puntero_Maximo_Codigo = 0;
    // The nearest whole number, halves to the even one.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double whole = std::nearbyint(maximo);
    std::fesetround(mode);
    if (!std::isfinite(whole) || whole > double(std::numeric_limits<qint32>::max())) return 0;
    return long(whole);
}

QString FrmClientes::Formatea_Codigo(long numero, const QString& mascara) {
    QString text = QString::number(numero);
    if (numero >= 0) Basico::Rellena_Texto(text, QStringLiteral("0"), int(mascara.size()), 1);
    return text;
}

// ------------------------------------------------------------------ schema step

void FrmClientes::Actualiza_Tipos_Clientes_Y_FacturarA(bool Con_Anos) { esquema::Actualiza_Tipos_Clientes_Y_FacturarA(Con_Anos); }

void FrmClientes::FacturarA_Ano(db::Database& base) { esquema::FacturarA_Ano(base); }
