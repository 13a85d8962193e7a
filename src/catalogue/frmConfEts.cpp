/*
 * Supplies the shared label layout editor with the file and title of article layout 1 or 2, and
 * redraws the scaled preview whenever the editor asks for it.
 */
#include "catalogue/frmConfEts.h"

#include "parties/ConfEtiquetas.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>
#include <cmath>

GARVENDO_FORM_IMPL(FrmConfEts, frmConfEts)

FrmConfEts::FrmConfEts() : FrmConfEtsBase(QStringLiteral("frmConfEts")) {}

QString FrmConfEts::Fichero(int tipo) const { return etiquetas::Fichero_Articulos(tipo); }

QString FrmConfEts::Titulo(int tipo) const { return QStringLiteral("Configuración de Etiquetas %1").arg(tipo); }

void FrmConfEts::Redibuja_Etiqueta() {
    if (!picture1) return;
    cbarras->setVisible(check1->isChecked());
    pvp->setVisible(check2->isChecked());
    concepto->setVisible(check3->isChecked());
    const double a = Milimetros(4), b = Milimetros(5);
    // The scale that keeps the label's proportions in the preview area;
    // none when neither size is given.
    double s = 0;
    // The smaller ratio wins, so neither side leaves the area. A 50 by 25 label gives min(74.7,
    // 120.6) = 74.7, hence 3735 by about 1868 twips.
    if (a > 0 && b > 0) s = std::min(3735.0 / a, 3015.0 / b);
    else if (a > 0) s = 3735.0 / a;
    else if (b > 0) s = 3015.0 / b;
    // An extremely small size can make the division overflow to infinity; the preview then keeps
    // its previous geometry.
    if (!(s > 0) || !std::isfinite(s)) return;
    const double v = s * 3015.0 / 3735.0;
    auto px = [](double t) { return ui::twips(int(std::lround(t))); };
    picture1->setGeometry(0, 0, px(a * s), px(b * s));
    cbarras->setGeometry(px(Milimetros(7) * s), px(Milimetros(8) * v), px(Milimetros(9) * s), px(Milimetros(10) * v));
    pvp->move(px(Milimetros(12) * s), px(Milimetros(13) * v));
    concepto->move(px(Milimetros(15) * s), px(Milimetros(16) * v));
}
