#pragma once
// The spare parts fitted to one vehicle ("Historial de repuestos"): every
// article line of the plate's repair orders, delivery notes or invoices, in
// the yearly databases from this year back while they run unbroken.

#include "platform/ui/Form.h"

#include <QString>

class QComboBox;
class QPushButton;
namespace ui { class Grid; }

class FrmHistorialRepu : public ui::Form {
public:
    FrmHistorialRepu();

    // Lists the parts of the plate in txtSerie for the kind chosen in cmbDoc.
    // The caller makes sure the plate is not empty.
    void Localizar();
    // Opens the window on a plate and lists its repair-order parts.
    void Muestra_Matricula(const QString& matricula);

    QComboBox* txtSerie = nullptr;
    QComboBox* cmbDoc = nullptr;
    ui::Grid* Grid = nullptr;
    QPushButton *Command1 = nullptr, *Command26 = nullptr, *Command2 = nullptr, *Command3 = nullptr,
                *Command4 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Busca_Historial();
    void Rellena_Matriculas();
    void Prepara_Grid();
    void Imprime_Historial();
    void Historial_Reparaciones();
};

GARVENDO_FORM(FrmHistorialRepu, frmHistorialRepu)
