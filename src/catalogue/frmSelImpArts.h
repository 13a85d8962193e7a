#pragma once
// "Impresión Artículos": the user ticks which article fields to print (the
// choice is kept in SelImpArts.Ini) and the articles of the article
// locator's grid are printed, in its order, as a paged list in bands of
// columns with the locator's filters under the title of the first sheet.
// Prices are those of the active currency, read again from the table.

#include "parties/frmSelImp.h"

class FrmSelImpArts : public FrmSelImpBase {
public:
    FrmSelImpArts();

protected:
    QString Tabla_Listado() const override { return QStringLiteral("Arts"); }
    QString Clave_Listado() const override { return QStringLiteral("CInt"); }
    QList<Basico::Columna_Listado> Columnas_Listado() const override;
};

GARVENDO_FORM(FrmSelImpArts, frmSelImpArts)
