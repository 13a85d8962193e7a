#pragma once
// Families and subfamilies of articles. So far only its schema step; the
// editor itself comes with the article windows.

#include "platform/ui/Form.h"

class FrmSubFam : public ui::Form {
public:
    FrmSubFam();

    // Schema step: the subfamily table and the article's subfamily column.
    // Runs without building the window; any number of times.
    void Actualiza_Subfamilias();

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmSubFam, frmSubFam)
