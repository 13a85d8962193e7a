#pragma once
// Other suppliers and purchase prices of an article ("Otros precios y
// proveedores"): a modal window over the article card that edits the card's
// working list of other suppliers (frmArts().Otros_Proveedores()). Accepting
// replaces that list; it reaches OtrosPC only when the article is stored.
// Purchase documents read OtrosPC by the article's internal number (ID) and
// the supplier's name (Proveedor), Base being the price without taxes.

#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
namespace ui { class Grid; }

class FrmOtrosProv : public ui::Form {
public:
    FrmOtrosProv();

    // Schema step: the table of other suppliers and prices (OtrosPC).
    // Runs without building the window; any number of times.
    void Actualiza_Otros_Proveedores();

    // Opens the window modally for the article on the card; returns when it closes.
    void Entrar();

    // The grid row loaded into the entry for replacement; -1 when the next
    // entry is a new row.
    int iFila_Editada = -1;
    // True while a price box may recompute its partner.
    bool boRecalcula = false;

    // "Introducir la línea": the entry into the list when it is valid.
    void Introduce_Entrada();
    // A click on a grid row: delete it, or load it into the entry.
    void Click_Fila(int fila);
    // Accept (cmdOK, F6): the grid becomes the card's list; the window closes.
    void Guarda_Proveedores();

protected:
    void Build(QWidget* top) override;
    void Activate() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Prepara_Grid();
    void Rellena_Proveedores();
    void Muestra_Proveedores();
    bool Valida_Linea();
    void Introduce_Linea();
    void Entrada_Del_Articulo();
    void Resalta_Fila(int fila);
    double Tasa() const;
    void Recalcula(QLineEdit* desde, QLineEdit* hacia, bool conImpuestos);

    QLabel* lblConcepto = nullptr;
    QComboBox* cmbProveedor = nullptr;
    QLineEdit* txtBase = nullptr;
    QLineEdit* txtBaseImp = nullptr;
    ui::Grid* Grid = nullptr;
};

GARVENDO_FORM(FrmOtrosProv, frmOtrosProv)
