#include "pos/frmLogoTicket.h"

#include "common/frmFoto.h"

#include <QLabel>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmLogoTicket, frmLogoTicket)

namespace {
// The picture chooser hands the ticket logo back here.
const bool kLogoTicketRecibeFoto = [] {
    FrmFoto::Destino destino;
    destino.muestra = [](const QString& path) {
        if (auto* label = frmLogoTicket().Ctl<QLabel>(QStringLiteral("lblRuta"))) label->setText(path);
    };
    FrmFoto::Pon_Destino(4, std::move(destino));
    return true;
}();
}  // namespace

FrmLogoTicket::FrmLogoTicket() : ui::Form(QStringLiteral("frmLogoTicket"), true) {}

void FrmLogoTicket::Build(QWidget* top) {
    SetCaption(QStringLiteral("Logotipo del ticket"));
    auto* layout = new QVBoxLayout(top);
    auto* lblRuta = new QLabel(top);
    lblRuta->setObjectName(QStringLiteral("lblRuta"));
    layout->addWidget(lblRuta);
}
