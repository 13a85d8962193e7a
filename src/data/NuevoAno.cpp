#include "data/NuevoAno.h"

#include "common/Basico.h"
#include "data/BaseAno.h"
#include "data/YearlyFiles.h"
#include "platform/db/Creation.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QDate>

namespace Basico {

namespace {

// Creates the database complete under a scratch name and renames it into
// place (never over a file another workstation made meanwhile). True when
// the file is there afterwards, whoever made it.
bool BuildSideDatabase(const QString& name, const QStringList& statements) {
    const QString target = Ruta_Fichero(name);
    if (files::Exists(target)) return true;
    db::CreateComplete(target, [&statements](db::Database& base) {
        for (const QString& sql : statements)
            if (!base.Execute(sql)) return false;
        return true;
    });
    return files::Exists(target);
}

// Offers to set the counters back to zero when the first one is not at zero.
void Ofrece_Inicializar_Contadores() {
    db::Database ventas = db::Database::Open(Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (!ventas.IsOpen()) return;
    db::Err::Clear();
    // The first row the table yields, as it was stored.
    const QVariant primero = ventas.Scalar(QStringLiteral("SELECT TOP 1 Contador FROM Contadores"));
    if (db::Err::Failed() || !primero.isValid() || primero.isNull() || primero.toDouble() == 0) {
        ventas.Close();
        return;
    }
    const int respuesta =
        ui::AskBeforeDestroying(QStringLiteral("Se ha detectado el comienzo de un nuevo año. ¿Desea inicializar los contadores a cero?"),
                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención"));
    if (respuesta == ui::vbYes) {
        // One statement: every counter or none.
        if (!ventas.Execute(QStringLiteral("UPDATE Contadores SET Contador = 0")))
            ui::MsgBox(QStringLiteral("No se han podido inicializar los contadores: ") + db::Err::Description() +
                           QStringLiteral(" Podrá hacerlo más tarde desde 'Configuración>Contadores'."),
                       ui::vbExclamation, QStringLiteral("Atención"));
    } else {
        ui::MsgBox(QStringLiteral("Podrá inicializar más tarde los contadores desde 'Configuración>Contadores'."),
                   ui::vbOKOnly, QStringLiteral("Garvendo"));
    }
    ventas.Close();
}

}  // namespace

QStringList CPostalStatements() {
    return {QStringLiteral("Create Table CPostal(Codigo Char(15), Población VarChar(50), Provincia VarChar(50))"),
            QStringLiteral("CREATE INDEX CPostal_Codigo ON CPostal(Codigo)")};
}

QStringList AparatosStatements() {
    // The created columns followed by every column the schema steps and the
    // revision alerts add to older files, in the order they add them.
    return {QStringLiteral(
                "Create Table Aparatos(NSerie VarChar(50), Marca VarChar(50), Modelo VarChar(50), Tipo VarChar(50), "
                "Cliente VarChar(150), Chasis VARCHAR(50), Motor VARCHAR(50), CodCli VARCHAR(50), "
                "LimiteKms SINGLE, LimiteFecha VARCHAR(8), KmsMes SINGLE, Revision VARCHAR(8), "
                "CodRadio VARCHAR(50), CodLlave VARCHAR(50), CodInmov VARCHAR(50), Filtro VARCHAR(50), "
                "Otros VARCHAR(255), TRevision VARCHAR(100), FITV VARCHAR(8), F_Puntero VARCHAR(8), "
                "F_Prox_Rev VARCHAR(8), Kms_Prox_Rev LONG, Color VARCHAR(20), Fabricacion VARCHAR(50), "
                "Potencia VARCHAR(50), Matriculacion VARCHAR(50), Kms_Numerico LONG)"),
            QStringLiteral("CREATE INDEX Aparatos_NSerie ON Aparatos(NSerie)"),
            QStringLiteral("CREATE INDEX Aparatos_Cliente ON Aparatos(Cliente)")};
}

bool Crea_Base_CPostal() {
    return BuildSideDatabase(QStringLiteral("CPostal.mdb"), CPostalStatements());
}

bool Crea_Base_Aparatos() {
    return BuildSideDatabase(QStringLiteral("Aparatos.mdb"), AparatosStatements());
}

void Comprueba_Nuevo_Ano() {
    const QString ano = Ruta_Fichero(yearly::FileName(QDate::currentDate().year()));
    if (!files::Exists(ano)) {
        Crea_Base_Ano_Actual();
        Ofrece_Inicializar_Contadores();
    }
    if (!files::Exists(Ruta_Fichero(QStringLiteral("CPostal.mdb")))) Crea_Base_CPostal();
    if (!files::Exists(Ruta_Fichero(QStringLiteral("Aparatos.mdb")))) Crea_Base_Aparatos();
    db::Err::Clear();
}

}  // namespace Basico
