#pragma once
// "Impresora": the printer and orientation of one printout (article
// labels). The caller prints only when Selecciona_Impresora answers true,
// and calls Restaura_Impresora afterwards in every case, which gives back
// the printer and orientation current when the dialog was shown.

#include "platform/ui/Form.h"

#include <QString>

class FrmImpresora : public ui::Form {
public:
    FrmImpresora();

    // Shows the dialog modally; true when it was accepted (the chosen
    // printer, with the chosen orientation, is then current).
    bool Selecciona_Impresora();
    // The printer and orientation of the last showing, current again.
    void Restaura_Impresora();

    bool Aceptado = false;
    QString Impresora_Anterior;
    int Orientacion_Anterior = 1;

    // "Aceptar", F6 and Enter.
    void Aplica_Seleccion();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;
};

GARVENDO_FORM(FrmImpresora, frmImpresora)
