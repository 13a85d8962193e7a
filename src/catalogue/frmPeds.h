#pragma once
// Articles below their minimum stock ("Pedidos"): the articles whose stock
// is under their minimum, by supplier, as they stood when the window was
// opened; printed on request. Whether the list opens by itself at start is
// kept in Minimos.ini in the program folder (1 show, 0 do not; no file:
// show).

#include "platform/ui/Form.h"

#include <QString>

class QCheckBox;
class QWidget;
namespace ui { class Grid; }

class FrmPeds : public ui::Form {
public:
    FrmPeds();

    // Forced (menus, bar): the list is always shown, even empty. Not forced
    // (the start of the program): only when Minimos.ini asks for it and some
    // article is below its minimum.
    void Entrar(bool boFuerzaEntrada);
    // True when Minimos.ini is missing or its first line reads 1; then the
    // check box is ticked (which builds the window and reads the list).
    bool Muestra_Al_Inicio();
    // Writes the check box's value into Minimos.ini (1 ticked, 0 not).
    // False when the file could not be written (it stays as it was).
    bool Graba_Muestra_Al_Inicio();
    // Prints the list; a printout that cannot be made says so.
    void Imprime_Lista();
    // Column widths and the header font.
    void Prepara_Grid();

    // Full path of Minimos.ini (the existing file whatever the case of its name).
    static QString Fichero_Minimos();
    // The list read ahead on a thread of its own when Minimos.ini says it
    // shows at start (the start begins it as the main window paints): the
    // start's Entrar takes it as it loads the window instead of reading the
    // list again.
    static void Adelanta_Lista();

    ui::Grid* Grid() { Widget(); return Grid1; }

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Carga_Lista();

    bool boFuerzaEntrada_ = false;
    ui::Grid* Grid1 = nullptr;
    QWidget* Picture1 = nullptr;
    QCheckBox* Check1 = nullptr;
};

GARVENDO_FORM(FrmPeds, frmPeds)
