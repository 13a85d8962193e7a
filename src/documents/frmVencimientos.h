#pragma once
// Due dates and collections or payments of the open document
// ("Cobros y Vencimientos"). So far only its schema step.

#include "platform/ui/Form.h"

namespace db { class Database; }

class FrmVencimientos : public ui::Form {
public:
    FrmVencimientos();

    // Schema step: the series of due dates and collections in every yearly
    // database up to ten years ahead; rows that had none get the default
    // series (''). Runs without building the window; any number of times.
    void Actualiza_Serie();
    // The same on one yearly file.
    static void Serie_Ano(db::Database& base);

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmVencimientos, frmVencimientos)
