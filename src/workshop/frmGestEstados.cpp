#include "workshop/frmGestEstados.h"

#include "common/Basico.h"
#include "data/Esquema_Estados.h"
#include "platform/db/Database.h"

GARVENDO_FORM_IMPL(FrmGestEstados, frmGestEstados)

FrmGestEstados::FrmGestEstados() : ui::Form(QStringLiteral("frmGestEstados"), true) {}

void FrmGestEstados::Build(QWidget* top) {
    Q_UNUSED(top);
    SetCaption(QStringLiteral("Gestión de Estados"));
}

void FrmGestEstados::Amplia_Estados() { esquema::Amplia_Estados(); }

QVariant FrmGestEstados::Lee_Estado(const QString& columna, const QString& Estado) {
    QVariant v;
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(
            QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM Estado WHERE Nombre = ?"), {Estado});
        if (rs.IsOpen() && !rs.Eof()) v = rs.Field(0);
        rs.Close();
        ventas.Close();
    }
    db::Err::Clear();
    return v;
}

bool FrmGestEstados::Envia_EMail(const QString& Estado) {
    const QVariant v = Lee_Estado(QStringLiteral("Manda_EMail"), Estado);
    return !v.isNull() && v.isValid() && v.toInt() == 1;
}

bool FrmGestEstados::Confirma_EMail(const QString& Estado) {
    const QVariant v = Lee_Estado(QStringLiteral("Confirma_EMail"), Estado);
    return !v.isNull() && v.isValid() && v.toInt() == 1;
}

QString FrmGestEstados::Asunto_EMail(const QString& Estado) {
    const QVariant v = Lee_Estado(QStringLiteral("Asunto_EMail"), Estado);
    return v.isNull() ? QString() : v.toString();
}

QString FrmGestEstados::Texto_EMail(const QString& Estado) {
    const QVariant v = Lee_Estado(QStringLiteral("Plantilla_EMail"), Estado);
    return v.isNull() ? QString() : v.toString();
}
