#pragma once
// The spare parts fitted to one vehicle ("Historial de repuestos"): every
// article line of the plate's repair orders, delivery notes or invoices, in
// the yearly databases from this year back while they run unbroken.

#include "workshop/frmHistorial.h"

#include <QString>

class QComboBox;

class FrmHistorialRepu : public FrmHistorialBase {
public:
    FrmHistorialRepu();

    // Lists the parts of the plate in txtSerie for the kind chosen in cmbDoc.
    // The caller makes sure the plate is not empty.
    void Localizar() override;
    // Opens the window on a plate and lists its repair-order parts.
    void Muestra_Matricula(const QString& matricula) override;

    QComboBox* cmbDoc = nullptr;

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Busca_Historial();
    void Prepara_Grid() override;
    void Historial_Reparaciones();
};

GARVENDO_FORM(FrmHistorialRepu, frmHistorialRepu)
