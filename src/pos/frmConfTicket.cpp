// "Configuración Impresión de Tickets".

#include "pos/frmConfTicket.h"

#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmConfTicket, frmConfTicket)

FrmConfTicket::FrmConfTicket() : ui::Form(QStringLiteral("frmConfTicket"), true) {}

void FrmConfTicket::Build(QWidget* top) {
    SetCaption(QStringLiteral("Configuración Impresión de Tickets"));
    new QVBoxLayout(top);
}
