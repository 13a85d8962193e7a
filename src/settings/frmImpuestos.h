#pragma once
// Taxes: the lookups every window makes (default rate, rates in order, the
// main tax's name, the surcharge of a rate) and the schema steps that made
// the tax tables and the per-line rate columns. The lookups read Ventas.mdb
// at every call and never show the window.
//
// The same window is the "Impuestos" editor (frmImpuestos_Editor.cpp): the
// names of the two taxes and the list of rates, each with its surcharge and
// its default flags for sales and purchases, edited in memory and written
// back to both tables in one transaction on OK.
//
// Tables of Ventas.mdb:
//   Nombres_Imp(Nombre VARCHAR(30), Indice INT)   1 main tax, 2 surcharge
//   Tasas_Imp(Tasa1 SINGLE, Tasa2 SINGLE, PVentas INT, PCompras INT)

#include "platform/ui/Form.h"

#include <QString>
#include <QVariant>
#include <QVector>

class QCheckBox;
class QLineEdit;
class QListWidget;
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

    // ---- The editor ----
    // Reads both tables, fills the list and shows the window modally;
    // returns when it has closed.
    void Entrar();

    // The entries being edited, 1-based (element 0 unused), in the order
    // they were read; saved in this order. Line n of lstTasas shows entry n.
    int Num_Tasas = 0;
    QVector<double> Tasas1{0};
    QVector<double> Tasas2{0};
    QVector<double> Defecto_Ventas{0};
    QVector<double> Defecto_Compras{0};
    // The entry loaded into the fields for change; -1 while they hold a new one.
    int Tasa_Editada = -1;

    // The arrow (and Enter in a rate box): the typed pair becomes the entry
    // under edit or a new entry at the end; a pair that another entry has
    // already is refused ("Ya existe dicha tasa.").
    // False, with a message and nothing entered, when a typed rate is no
    // amount; true otherwise (entered, or refused as a repeated rate).
    bool Introduce_Tasa();
    // A click on line `fila` (0-based) of the list: asks whether to delete the
    // entry; No loads it into the fields for change.
    void Pulsa_Tasa(int fila);
    // OK: offers to enter a rate typed and not entered, then saves.
    void Acepta_Impuestos();
    // Writes names and rates in one transaction and closes; a failure says
    // so and keeps the window open with what it holds. True when saved.
    bool Graba_Impuestos();
    void Cierra_Sin_Grabar();

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Lee_Impuestos();
    void Rellena_Lista_Tasas();
    void Limpia_Tasa();
    void Quita_Defecto_Ventas();
    void Quita_Defecto_Compras();

    QLineEdit* txtNombre1 = nullptr;
    QLineEdit* txtNombre2 = nullptr;
    QLineEdit* txtTasa1 = nullptr;
    QLineEdit* txtTasa2 = nullptr;
    QCheckBox* chPVentas = nullptr;
    QCheckBox* chPCompras = nullptr;
    QListWidget* lstTasas = nullptr;
};

GARVENDO_FORM(FrmImpuestos, frmImpuestos)
