#include "usedvehicles/frmVehiculos.h"

#include "common/frmFoto.h"
#include "data/Esquema_Vehiculos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/PickerLists.h"
#include "platform/ui/Dialogs.h"

GARVENDO_FORM_IMPL(FrmVehiculos, frmVehiculos)

namespace {
// The picture chooser hands the vehicle's photo back here.
const bool kVehiculosRecibeFoto = [] {
    FrmFoto::Destino destino;
    destino.muestra = [](const QString& path) {
        if (auto* label = frmVehiculos().Ctl<QLabel>(QStringLiteral("lblRuta"))) label->setText(path);
        frmVehiculos().Dibuja_Imagen();
    };
    destino.referencia = [] {
        auto* box = frmVehiculos().Ctl<QLineEdit>(QStringLiteral("txtReferencia"));
        return box ? box->text() : QString();
    };
    FrmFoto::Pon_Destino(2, std::move(destino));
    return true;
}();
}  // namespace

namespace {

// The photo frame, in twips.
constexpr int kVehiculoFotoAncho = 4800;
constexpr int kVehiculoFotoAlto = 3600;

}  // namespace

FrmVehiculos::FrmVehiculos() : ui::Form(QStringLiteral("frmVehiculos"), true) {}

void FrmVehiculos::Build(QWidget* top) {
    SetCaption(QStringLiteral("Vehículos"));
    // The photo of the vehicle: its path (lblRuta) and its frame.
    auto* layout = new QVBoxLayout(top);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Referencia:"), top);
    auto* key = new QLineEdit(top);
    key->setObjectName(QStringLiteral("txtReferencia"));
    label->setBuddy(key);
    row->addWidget(label);
    row->addWidget(key, 1);
    layout->addLayout(row);
    auto* lblRuta = new QLabel(top);
    lblRuta->setObjectName(QStringLiteral("lblRuta"));
    layout->addWidget(lblRuta);
    auto* frame = new QFrame(top);
    frame->setObjectName(QStringLiteral("Picture1"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFixedSize(ui::twips(kVehiculoFotoAncho), ui::twips(kVehiculoFotoAlto));
    auto* image = new QLabel(frame);
    image->setObjectName(QStringLiteral("Image1"));
    image->hide();
    layout->addWidget(frame);
    layout->addStretch();
}

void FrmVehiculos::Dibuja_Imagen() {
    auto* frame = Ctl<QFrame>(QStringLiteral("Picture1"));
    auto* lblRuta = Ctl<QLabel>(QStringLiteral("lblRuta"));
    if (!frame || !lblRuta) return;
    ShowFittedPicture(frame->findChild<QLabel*>(QStringLiteral("Image1")), frame->size(), lblRuta->text());
}

void FrmVehiculos::Crea_Tabla_Vehiculos() { esquema::Crea_Tabla_Vehiculos(); }
