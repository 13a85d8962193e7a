/*
 * Looks for one matching row in the year's database, closing it again on both the found and the
 * not-found path.
 */
#include "money/Deudas.h"

#include "common/Basico.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"

namespace deudas {

bool Tiene_Vencimientos(int iAno, const QString& Nombre_Form, long long Numero, const QString& Serie) {
    const QString ruta = Basico::Ruta_Fichero(yearly::FileName(iAno));
    if (!files::Exists(ruta)) return false;
    bool result = false;
    db::Database base = db::Database::Open(ruta);
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT ID FROM Vencimientos WHERE ID = ? AND Nombre_Form = ? AND Serie = ?"),
            {Numero, Nombre_Form, Serie});
        result = rs.IsOpen() && !rs.Eof();
        rs.Close();
    }
    base.Close();
    // Failures end as False, so the error they may have left is dropped before the caller tests
    // its own.
    db::Err::Clear();
    return result;
}

}  // namespace deudas
