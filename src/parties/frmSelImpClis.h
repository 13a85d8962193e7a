#pragma once
// "Impresión de Clientes": the user ticks the fields to print (the choice is
// kept in SelImpClis.Ini) and the clients, or technicians, of a locator's
// grid are printed, in its order, as a paged list in bands of columns with
// the filters under the title of the first sheet.

#include "parties/frmSelImp.h"

#include <QString>

class FrmSelImpClis : public FrmSelImpBase {
public:
    FrmSelImpClis();

    // Set by the caller before showing the window, with the grid, the title
    // and the filter lines of the base: where the codes are looked up,
    // "Clientes" (the client locator) or "Vendedores" (the technician locator).
    QString Tabla = QStringLiteral("Clientes");

    // The opening contract in one call: the grid whose column 1 holds the
    // codes, the table they belong to ("Clientes" or "Vendedores"), the
    // title's middle part (the locator's caption) and the number of filter
    // lines the caller put in Basico::Etiquetas_Filtro / Valores_Filtro.
    // Shows the window modally and forgets the grid when it closes.
    void Imprime(ui::Grid& grid, const QString& tabla, const QString& cabecera, int numParametros);

protected:
    QString Tabla_Listado() const override;
    QString Clave_Listado() const override { return QStringLiteral("Codigo"); }
};

GARVENDO_FORM(FrmSelImpClis, frmSelImpClis)
