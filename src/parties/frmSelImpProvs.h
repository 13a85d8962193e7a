#pragma once
// "Impresión de Proveedores": the user ticks the supplier fields to print
// (the choice is kept in SelImpProvs.Ini) and the suppliers of the locator's
// grid are printed, in its order, as a paged list in bands of columns with
// the filters under the title of the first sheet.

#include "parties/frmSelImp.h"

// The grid's column 1 holds the supplier names.
class FrmSelImpProvs : public FrmSelImpBase {
public:
    FrmSelImpProvs();

protected:
    QString Tabla_Listado() const override { return QStringLiteral("Proveedores"); }
    QString Clave_Listado() const override { return QStringLiteral("Proveedor"); }
};

GARVENDO_FORM(FrmSelImpProvs, frmSelImpProvs)
