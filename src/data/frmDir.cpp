#include "data/frmDir.h"

GARVENDO_FORM_IMPL(FrmDir, frmDir)

FrmDir::FrmDir() : ui::Form(QStringLiteral("frmDir"), false) {}

void FrmDir::Build(QWidget* top) {
    Q_UNUSED(top);
    SetCaption(QStringLiteral("Selección de Directorio"));
}
