#pragma once
// "Impresión de etiquetas" for articles: the articles a locator found (one
// label each) or the lines of a document (as many labels as each line's
// units), one row each with the number of labels to print, printed on
// sheets of labels in article layout 1 or 2 with the bar code, the price with
// tax and currency symbol, and the concept in two lines.

#include "catalogue/Barcode39.h"
#include "parties/ConfEtiquetas.h"
#include "platform/ui/Form.h"

#include <QHash>
#include <QString>

class QLabel;
class QLineEdit;
class QRadioButton;
namespace ui { class Grid; }

class FrmEtiquetas : public ui::Form {
public:
    FrmEtiquetas();

    // From the article locator's grid (row 0 its titles, column 2 the code
    // or, with `referencia`, the supplier reference, column 3 the concept):
    // one label each.
    void Entrar(ui::Grid& oGrid, bool referencia = false);
    // From a document's line grid (no titles, the last row the entry row;
    // column 1 the code, 2 the concept, 3 the units as typed).
    void Entrar_Compras(ui::Grid& oGrid);
    // Prints every row's labels in the chosen layout on the current printer.
    void Imprimir();
    // The label of the list's current row at column X, row Y of the sheet.
    void ImprimeEtiqueta(int X, int Y);
    // Reads layout 1 or 2 for printing; "" when it can be printed, else the
    // message that names it.
    QString LeeEtiqueta(int tipoEtiqueta);
    const etiquetas::Config_Etiqueta& Config() const { return config_; }

    int iFila_Edicion = -1;
    bool boReferencia = false;

    ui::Grid* Grid() { Widget(); return grid_; }

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    struct Precio {
        bool conPrecio = false;
        double precio = 0;   // with its tax
    };
    void Prepara_Grid();
    void Llena(const QList<QStringList>& filas);
    void Elige_Fila();
    void Borra_Linea();
    void Asigna_Cantidad();
    void Asigna_Defecto();
    void Imprime_Con_Impresora();
    // The prices of the listed codes, read in a few statements per printout.
    void Carga_Precios();

    etiquetas::Config_Etiqueta config_;
    QHash<QString, Precio> precios_;
    // The bar code of each code printed so far in this printout.
    QHash<QString, barcode::Surface> barras_;

    ui::Grid* grid_ = nullptr;
    QLabel* txtCodigo = nullptr;
    QLabel* txtConcepto = nullptr;
    QLineEdit* txtCantidad = nullptr;
    QLineEdit* txtDefecto = nullptr;
    QRadioButton* option0 = nullptr;
    QRadioButton* option1 = nullptr;
};

GARVENDO_FORM(FrmEtiquetas, frmEtiquetas)
