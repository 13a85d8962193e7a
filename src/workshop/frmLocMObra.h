#pragma once
// "Localización de Mano de Obra": labour types found by part of their name,
// listed with their hourly prices without and with tax in the active
// currency, printed, deleted and opened in their record window (frmObra).
// Two windows share this design: the locator frmLocMObra, a child window of
// the main window, and the picker frmLocMObraUn (frmLocMObraUn.h), modal over
// the labour-line window, whose pick fills that window's entry row.

#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

class QComboBox;
class QPushButton;
namespace ui { class Grid; }

class FrmLocMObraBase : public ui::Form {
public:
    FrmLocMObraBase(const QString& name, bool mdiChild, bool picker);

    // The search: the labour types whose name holds the name box's text
    // (every one when it is empty), in name order; the last listed row ends
    // current. A list that cannot be read is said and left as it was.
    void Localizar();
    // The current row in the labour-type record window.
    void Abre_Mano_Obra();
    // Deletes the current row's labour type (administration right, question).
    void Elimina_Mano_Obra();
    // The list on the chosen printer, under its title and filter.
    void Imprime_Lista();

    ui::Grid* Lista() const;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;
    // The picker's accept (F6, its OK button); nothing in the locator.
    virtual void Acepta() {}

    // True when a data row is current; otherwise says so and puts the focus
    // in the name box.
    bool Fila_Elegida();
    void Formatea_Grid();
    void Carga_Nombres();
    void Imprime_Filtro();

    const bool picker_;
    bool activado_ = false;
    QPointer<ui::Grid> Grid;
    QPointer<QComboBox> cmbNombre;
    QPointer<QPushButton> Command1;
};

class FrmLocMObra : public FrmLocMObraBase {
public:
    FrmLocMObra();
    // Shows the locator (only brings it forward when it is open) and gives
    // its name box the focus.
    void Entrar();
};

GARVENDO_FORM(FrmLocMObra, frmLocMObra)
