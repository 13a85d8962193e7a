#include "workshop/frmPlantrev.h"

#include "common/Basico.h"
#include "data/Upgrade.h"
#include "platform/db/Creation.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"


GARVENDO_FORM_IMPL(FrmPlantrev, frmPlantrev)

FrmPlantrev::FrmPlantrev() : ui::Form(QStringLiteral("frmPlantrev"), true) {}

void FrmPlantrev::Build(QWidget* top) {
    Q_UNUSED(top);
    SetCaption(QStringLiteral("Plantilla de revisión"));
}

void FrmPlantrev::Actualiza_Plantilla_Revisiones() {
    const QString revisiones = Basico::Ruta_Fichero(QStringLiteral("Revisiones.mdb"));
    static const char* const tables[] = {
        "CREATE TABLE Plantillas (ID LONG, Nombre VARCHAR(100))",
        "CREATE TABLE Det_Plantillas (ID LONG, Descripcion VARCHAR(255), Kms SINGLE)",
        "CREATE TABLE Personalizacion (ID LONG, Matricula VARCHAR(50), ID_Plantilla LONG)",
        "CREATE TABLE Det_Personalizacion (ID LONG, Descripcion VARCHAR(255), Kms SINGLE)",
        "CREATE TABLE Revisiones (ID LONG, Matricula VARCHAR(50), Fecha VARCHAR(8), Kms SINGLE, "
        "TRevision VARCHAR(255))",
        "CREATE TABLE Det_Revisiones (ID LONG, Descripcion VARCHAR(255), Valor INT)",
    };
    if (!files::Exists(revisiones)) {
        // The file appears with its six tables, or not at all.
        db::CreateComplete(revisiones, [](db::Database& base) {
            for (const char* sql : tables)
                if (!upgrade::Run(base, QLatin1String(sql))) return false;
            return true;
        });
    } else {
        // An empty file, as a creation cut short by an earlier version left
        // it, gets its tables now; a file with tables is left as it is.
        db::Database base = upgrade::Open(revisiones);
        db::Err::Clear();
        if (base.IsOpen() && base.TableNames().isEmpty() && !db::Err::Failed() && base.BeginTrans()) {
            for (const char* sql : tables) upgrade::Run(base, QLatin1String(sql));
            if (!base.CommitTrans()) base.Rollback();
        }
        base.Close();
    }
    db::Err::Clear();

    static const char* const columns[] = {"TRevision VARCHAR(100)", "FITV VARCHAR(8)", "F_Puntero VARCHAR(8)",
                                          "F_Prox_Rev VARCHAR(8)", "Kms_Prox_Rev LONG"};
    db::Database aparatos = upgrade::OpenData(QStringLiteral("Aparatos.mdb"));
    for (const char* column : columns)
        upgrade::Run(aparatos, QStringLiteral("ALTER TABLE Aparatos ADD COLUMN ") + QLatin1String(column));
    aparatos.Close();
    db::Err::Clear();
}

long FrmPlantrev::Devuelve_ID(const QString& Nombre) {
    const QString path = Basico::Ruta_Fichero(QStringLiteral("Revisiones.mdb"));
    if (!files::Exists(path)) return -1;
    db::Database base = db::Database::Open(path);
    const QVariant id = base.IsOpen() ? base.Scalar(QStringLiteral("SELECT ID FROM Plantillas WHERE Nombre = ? ORDER BY rowid"), {Nombre})
                                      : QVariant();
    base.Close();
    db::Err::Clear();
    return id.isValid() && !id.isNull() ? long(id.toLongLong()) : -1;
}
