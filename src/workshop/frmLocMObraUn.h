#pragma once
// The labour-type picker of the labour-line window: the labour-type locator
// (frmLocMObra.h), modal, whose pick writes the chosen type's name, hourly
// price, line total and tax rate into the labour-line window's entry row.

#include "workshop/frmLocMObra.h"

class FrmLocMObraUn : public FrmLocMObraBase {
public:
    FrmLocMObraUn();
    // Shows the picker modally, every labour type listed.
    void Entrar();
    // The pick: only with a data row current; the picker then closes.
    void Devuelve_Mano_Obra();

protected:
    void Acepta() override { Devuelve_Mano_Obra(); }
};

GARVENDO_FORM(FrmLocMObraUn, frmLocMObraUn)
