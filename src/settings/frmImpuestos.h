#pragma once
// Taxes: the lookups every window makes (default rate, rates in order, the
// main tax's name, the surcharge of a rate) and the schema steps that made
// the tax tables and the per-line rate columns. The lookups read Ventas.mdb
// at every call and never show the window.
//
// Tables of Ventas.mdb:
//   Nombres_Imp(Nombre VARCHAR(30), Indice INT)   1 main tax, 2 surcharge
//   Tasas_Imp(Tasa1 SINGLE, Tasa2 SINGLE, PVentas INT, PCompras INT)

#include "platform/ui/Form.h"

#include <QString>
#include <QVariant>

namespace db { class Database; }

class FrmImpuestos : public ui::Form {
public:
    FrmImpuestos();

    // The equivalence surcharge of a tax rate, from the fixed table
    // (16/18 -> 4, 21 -> 5.2, 7/8 -> 1, 10 -> 1.4, 4 -> 0.5, else 0),
    // compared as single-precision numbers.
    double Devuelve_Recargo_Segun_Iva(double Tasa);
    // Tasa1 of the default sales row; 16 when there is none or it is Null.
    double Devuelve_Tasa_Defecto();
    // The rate at 1-based position iIndex in descending rate order (1 or
    // less: the highest); 16 beyond the last row or for a Null rate.
    double Devuelve_Tasa(int iIndex);
    // The 1-based position of a rate in the order of Devuelve_Tasa (the
    // last of equal rates); else the default rate's position; else 1.
    int Devuelve_Posicion_Tasa(double Tasa);
    // Schema step on every existing yearly database from 1900 to this year:
    // adds Tasa SINGLE to the eight article-line and the eight labour-line
    // tables, filling a newly added column with the default sales rate.
    void Actualiza_Documentos_Varios_Ivas();
    // The same on one yearly file; the default sales rate is loaded (as the
    // start-up loads it) only when a column is added.
    static void Documentos_Varios_Ivas_Ano(db::Database& base);
    // Name of the main tax; "I.V.A." when there is none or it is blank.
    QString Devuelve_Nombre_Impuesto1();
    // How many rates exist (rows with a rate); an invalid QVariant (0 as a
    // number) when the table cannot be read.
    QVariant Numero_Impuestos();
    // Schema step on Ventas.mdb: reloads the tax defaults, creates and seeds
    // Nombres_Imp and Tasas_Imp when missing, adds the rate columns of Arts
    // and MObra and gives the default rate to every row without one.
    void Actualiza_Varios_Ivas();

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmImpuestos, frmImpuestos)
