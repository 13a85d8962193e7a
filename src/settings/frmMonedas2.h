#pragma once
// The first-run currency window: the same fields as the currency window,
// shown modally once the country has been chosen. It also answers the
// amount formatters for the tax reports, checking money.jpg's layout first.

#include "settings/frmMonedas.h"

class FrmMonedas2 : public FrmMonedasBase {
public:
    FrmMonedas2();

    // Loads the currency state like frmMonedas().Establece_Valores(), but a
    // missing file is a failure recorded in db::Err.
    void Establece_Valores();
    // Checks money.jpg's layout (see Revisa_Fichero) and lets the event
    // loop handle the pending window events.
    void Actualiza();
    // Writes the file, reloads the currency state (so the first session
    // works with the currency just set up) and closes the window. When the
    // file cannot be written it says so and stays open.
    void Acepta_Monedas() override;

protected:
    // Counts money.jpg's items: a missing file or one of fewer than four
    // items fails; a file of exactly eight (the older layout, without the
    // two symbol lines) is rewritten in the ten-line layout.
    bool Revisa_Fichero() override;
};

GARVENDO_FORM(FrmMonedas2, frmMonedas2)
