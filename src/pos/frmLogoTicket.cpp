#include "pos/frmLogoTicket.h"

#include <QLabel>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmLogoTicket, frmLogoTicket)

FrmLogoTicket::FrmLogoTicket() : ui::Form(QStringLiteral("frmLogoTicket"), true) {}

void FrmLogoTicket::Build(QWidget* top) {
    SetCaption(QStringLiteral("Logotipo del ticket"));
    auto* layout = new QVBoxLayout(top);
    auto* lblRuta = new QLabel(top);
    lblRuta->setObjectName(QStringLiteral("lblRuta"));
    layout->addWidget(lblRuta);
}
