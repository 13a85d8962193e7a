#pragma once
// "Impresión de Proveedores": the user ticks the supplier fields to print
// (the choice is kept in SelImpProvs.Ini) and the suppliers of the locator's
// grid are printed, in its order, as a paged list in bands of columns with
// the filters under the title of the first sheet.

#include "platform/ui/Form.h"

#include <QList>
#include <QString>

class QCheckBox;
namespace ui { class Grid; }

class FrmSelImpProvs : public ui::Form {
public:
    FrmSelImpProvs();

    // Set by the caller before showing the window.
    ui::Grid* oGrid = nullptr;          // its column 1 holds the supplier names
    QString Cabecera;                   // title of the list
    int Num_Parametros = 0;             // filter lines in Basico::Etiquetas_Filtro/Valores_Filtro

    // The box of column i (0 to 10).
    QCheckBox* Ch(int i) { Widget(); return (i >= 0 && i < ch.size()) ? ch[i] : nullptr; }

    // Prints the grid's suppliers with the ticked columns.
    void Imprime_Listado();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Graba_Seleccion();

    QList<QCheckBox*> ch;
};

GARVENDO_FORM(FrmSelImpProvs, frmSelImpProvs)
