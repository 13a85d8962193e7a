#include "workshop/frmAparato.h"

#include "data/Upgrade.h"

#include <QStringList>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/PickerLists.h"
#include "platform/ui/Dialogs.h"

GARVENDO_FORM_IMPL(FrmAparato, frmAparato)

namespace {

// The photo frame, in twips.
constexpr int kAparatoFotoAncho = 4800;
constexpr int kAparatoFotoAlto = 3600;

// Adds the columns ("Name TYPE") to Aparatos, one statement each; a column
// that exists makes its statement fail and changes nothing.
void AddVehicleColumns(const QStringList& columns) {
    db::Database aparatos = upgrade::OpenData(QStringLiteral("Aparatos.mdb"));
    for (const QString& column : columns)
        upgrade::Run(aparatos, QStringLiteral("ALTER TABLE Aparatos ADD COLUMN ") + column);
    aparatos.Close();
    db::Err::Clear();
}

}  // namespace

FrmAparato::FrmAparato() : ui::Form(QStringLiteral("frmAparato"), false) {}

void FrmAparato::Build(QWidget* top) {
    SetCaption(QStringLiteral("Vehículos"));
    // The photo of the vehicle: its path (lblRuta) and its frame.
    auto* layout = new QVBoxLayout(top);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Matrícula:"), top);
    auto* key = new QLineEdit(top);
    key->setObjectName(QStringLiteral("txtNSerie"));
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
    frame->setFixedSize(ui::twips(kAparatoFotoAncho), ui::twips(kAparatoFotoAlto));
    auto* image = new QLabel(frame);
    image->setObjectName(QStringLiteral("Image1"));
    image->hide();
    layout->addWidget(frame);
    layout->addStretch();
}

void FrmAparato::Dibuja_Imagen() {
    auto* frame = Ctl<QFrame>(QStringLiteral("Picture1"));
    auto* lblRuta = Ctl<QLabel>(QStringLiteral("lblRuta"));
    if (!frame || !lblRuta) return;
    ShowFittedPicture(frame->findChild<QLabel*>(QStringLiteral("Image1")), frame->size(), lblRuta->text());
}

void FrmAparato::Actualiza_Fabricacion_Y_Potencia() {
    AddVehicleColumns({QStringLiteral("Fabricacion VARCHAR(50)"), QStringLiteral("Potencia VARCHAR(50)")});
}

void FrmAparato::Actualiza_Fecha_Matriculacion() {
    AddVehicleColumns({QStringLiteral("Matriculacion VARCHAR(50)")});
}

void FrmAparato::Fallo_BD_Aparatos() {
    // An earlier step adds these too; this one catches files that missed them.
    AddVehicleColumns({QStringLiteral("Motor VARCHAR(50)"), QStringLiteral("Chasis VARCHAR(50)")});
}
