#pragma once
// The page-layout editor. So far only what the picture chooser uses: the
// label holding the layout's logo path (lblRuta) and the redraw of the
// preview (Nuevo_Dibuja); the editor and its preview come with the window.

#include "platform/ui/Form.h"

class FrmConfImp : public ui::Form {
public:
    FrmConfImp();
    // Redraws the layout preview from the current layout values.
    void Nuevo_Dibuja();
protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmConfImp, frmConfImp)
