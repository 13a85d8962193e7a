#pragma once
// The ticket-logo window. So far only the label holding the logo picture's
// full path (lblRuta, empty: no logo), which the picture chooser writes; the
// window stores it with the ticket settings.

#include "platform/ui/Form.h"

class FrmLogoTicket : public ui::Form {
public:
    FrmLogoTicket();
protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmLogoTicket, frmLogoTicket)
