#pragma once
// The tax defaults kept in the module Basico: the name of the main tax, its
// default rate with the rate of the second tax that goes with it, and the
// withholding percentage. Loaded from the tax tables of Ventas.mdb, falling
// back on the default-taxes file asat.ini when no rate is marked as the
// default for sales.

#include <QString>
#include <QVector>

namespace Basico {

// Element 0 is never used. Element 1: name of tax 1; element 2: name of tax 2.
extern QVector<QString> Nombres_Impuesto;
// Element 1: default rate of tax 1 (percent); element 2: the rate of tax 2
// (equivalence surcharge) that goes with it.
extern QVector<double> Tasas_Impuesto;
// Withholding percentage on invoices; 0 for none.
extern double Retencion;

// Loads the tax defaults (main window load, tax reports, the upgrade step
// that creates the tax tables). Never fails and shows nothing.
void Carga_Valores_Defecto();
// The same load for a document's series; the series and its sign do not
// change the values.
void Carga_Impuestos(const QString& Serie, double Corrector);

// Name of the default-taxes file in the data folder.
inline const char* const TaxFileName = "asat.ini";

// Reads the five items of asat.ini (tax 1 name, tax 1 rate, tax 2 name,
// tax 2 rate, withholding) into the state above, in that order. An item the
// file does not hold, and a rate that does not read as a number, leave their
// variable as it was (the latter is named in a message, once per start).
// Returns the number of items read in a row from the first (so >= 2 when
// the rate of tax 1 came from the file); 0 when the file is missing.
int LoadTaxFile();

// Puts the state back as it is when the program starts (tests, new session).
void ResetTaxDefaults();

}  // namespace Basico
