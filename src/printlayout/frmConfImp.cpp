#include "printlayout/frmConfImp.h"

#include <QLabel>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmConfImp, frmConfImp)

FrmConfImp::FrmConfImp() : ui::Form(QStringLiteral("frmConfImp"), true) {}

void FrmConfImp::Build(QWidget* top) {
    SetCaption(QStringLiteral("Configuración de impresión"));
    auto* layout = new QVBoxLayout(top);
    auto* lblRuta = new QLabel(top);
    lblRuta->setObjectName(QStringLiteral("lblRuta"));
    layout->addWidget(lblRuta);
}

void FrmConfImp::Nuevo_Dibuja() {
    // The preview is drawn by the layout editor, which is not part of the
    // program yet: there is nothing to redraw.
}
