#pragma once
// "Impresión de Clientes": the user ticks the fields to print (the choice is
// kept in SelImpClis.Ini) and the clients, or technicians, of a locator's
// grid are printed, in its order, as a paged list in bands of columns with
// the filters under the title of the first sheet.

#include "platform/ui/Form.h"

#include <QList>
#include <QString>

class QCheckBox;
namespace ui { class Grid; }

class FrmSelImpClis : public ui::Form {
public:
    FrmSelImpClis();

    // Set by the caller before showing the window.
    ui::Grid* oGrid = nullptr;          // its column 1 holds the codes
    // Where the codes are looked up: "Clientes" (the client locator) or
    // "Vendedores" (the technician locator).
    QString Tabla = QStringLiteral("Clientes");
    QString Cabecera;                   // title of the list
    int Num_Parametros = 0;             // filter lines in Basico::Etiquetas_Filtro/Valores_Filtro

    // The box of column i (0 to 10).
    QCheckBox* Ch(int i) { Widget(); return (i >= 0 && i < ch.size()) ? ch[i] : nullptr; }

    // The opening contract in one call: the grid whose column 1 holds the
    // codes, the table they belong to ("Clientes" or "Vendedores"), the
    // title's middle part (the locator's caption) and the number of filter
    // lines the caller put in Basico::Etiquetas_Filtro / Valores_Filtro.
    // Shows the window modally and forgets the grid when it closes.
    void Imprime(ui::Grid& grid, const QString& tabla, const QString& cabecera, int numParametros);

    // Prints the grid's clients (or technicians) with the ticked columns.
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

GARVENDO_FORM(FrmSelImpClis, frmSelImpClis)
