#include "catalogue/frmImpVen.h"

#include "common/frmRuta.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

GARVENDO_FORM_IMPL(FrmImpVen, frmImpVen)

namespace {
// The file chooser hands the workbook to import back here.
const bool kImpVenRecibeRuta = [] {
    FrmRuta::Destino() = [](const QString& path) {
        if (auto* box = frmImpVen().Ctl<QLineEdit>(QStringLiteral("Text1"))) box->setText(path);
    };
    return true;
}();
}  // namespace

FrmImpVen::FrmImpVen() : ui::Form(QStringLiteral("frmImpVen"), true) {}

void FrmImpVen::Build(QWidget* top) {
    SetCaption(QStringLiteral("Importación de artículos"));
    auto* row = new QHBoxLayout(top);
    auto* label = new QLabel(QStringLiteral("Fichero:"), top);
    auto* Text1 = new QLineEdit(top);
    Text1->setObjectName(QStringLiteral("Text1"));
    label->setBuddy(Text1);
    row->addWidget(label);
    row->addWidget(Text1, 1);
}
