#pragma once
// The article import window. So far only the box holding the workbook to
// import (Text1), which the file chooser frmRuta writes; the import itself
// comes with the window.

#include "platform/ui/Form.h"

class FrmImpVen : public ui::Form {
public:
    FrmImpVen();
protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmImpVen, frmImpVen)
