#pragma once
// "Selección de concepto": lists several articles that share one concept and
// lets the user choose one; the choice (concept and price) goes into the
// document editor's entry row and the focus to its units box.
//
// Contract: a caller adds each candidate with Anade, then opens the dialog
// with Entrar, while the document editor is open. The dialog closes itself
// on accept and on cancel, so the next use starts from an empty list.
//
// The entry row is reached by its controls' names in the document editor
// (cmbConcepto, txtPrecio, txtUds); a box the editor does not have is
// passed over.

#include "platform/ui/Form.h"

#include <QString>

class QLabel;
namespace ui { class Grid; }

class FrmVariosArts : public ui::Form {
public:
    FrmVariosArts();

    // Adds a candidate at the end of the list and makes it the current row.
    // Tipo: the kind of article, shown as given; Precio: shown as an article
    // amount of currency 1.
    void Anade(const QString& Tipo, const QString& concepto, double Precio);
    // Shows the heading and the dialog modally; returns when it has closed.
    void Entrar(const QString& Cabecera);
    // Accept (Aceptar, F6, Enter, double-click): the current row to the
    // editor's entry row; nothing while the header row is current.
    void Acepta_Articulo();
    // Five columns, the header row alone.
    void Prepara_Grid();

    ui::Grid* Grid() { Widget(); return grid_; }

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    ui::Grid* grid_ = nullptr;
    QLabel* Label2 = nullptr;
};

GARVENDO_FORM(FrmVariosArts, frmVariosArts)
