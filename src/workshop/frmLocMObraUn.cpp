/*
 * Carries the labour type chosen in the modal list into the entry row of the labour-line window.
 * Entrar shows a fresh picker; Devuelve_Mano_Obra reads the current grid row, writes name and
 * price into that window's controls by object name, works out the line total, selects the tax rate
 * and closes the picker.
 */
#include "workshop/frmLocMObraUn.h"

#include "common/Basico.h"
#include "platform/ui/Grid.h"
#include "common/MonedaActiva.h"
#include "settings/frmMonedas.h"
#include "workshop/frmInsObra.h"
#include "workshop/frmObra.h"

#include <QComboBox>
#include <QLineEdit>

GARVENDO_FORM_IMPL(FrmLocMObraUn, frmLocMObraUn)

FrmLocMObraUn::FrmLocMObraUn() : FrmLocMObraBase(QStringLiteral("frmLocMObraUn"), false, true) {}

void FrmLocMObraUn::Entrar() {
    // Built afresh at each opening: an empty name box, every type listed.
    if (IsLoaded()) Close();
    ShowModal();
}

void FrmLocMObraUn::Devuelve_Mano_Obra() {
    if (!Fila_Elegida()) return;
    const int fila = Grid->Row();
    const QString nombre = Grid->TextMatrix(fila, 1);
    QString precio = Grid->TextMatrix(fila, 2);
    // A price listed as "12,50" goes on as "12.50", both to the price box and to Val below.
    precio.replace(QLatin1Char(','), QLatin1Char('.'));
    FrmInsObra& obra = frmInsObra();
    if (obra.IsLoaded()) {
        // The name first: a long one opens the long-text window there.
        if (auto* c = obra.Ctl<QComboBox>(QStringLiteral("cmbNombre"))) c->setEditText(nombre);
        if (auto* p = obra.Ctl<QLineEdit>(QStringLiteral("txtPrecio"))) p->setText(precio);
        const auto* uds = obra.Ctl<QLineEdit>(QStringLiteral("txtUds"));
        // Hours the line will refuse give no total.
        double horas = 0;
        const Basico::Lectura_Importe l =
            uds ? Basico::Lee_Importe(uds->text(), horas) : Basico::Lectura_Importe::Vacio;
        // Empty hours count as 0 and still give a total, while any other failed reading blanks it.
        const bool calculable = l == Basico::Lectura_Importe::Valido || l == Basico::Lectura_Importe::Vacio;
        if (auto* t = obra.Ctl<QLineEdit>(QStringLiteral("txtTotal_Linea")))
            t->setText(calculable ? frmMonedas().Formato_Moneda_Articulo(Basico::Moneda_Activa, Basico::Val(precio) * horas)
                                  : QString());
        auto* c = obra.Ctl<QComboBox>(QStringLiteral("cmbNombre"));
        auto* tasas = obra.Ctl<QComboBox>(QStringLiteral("cmbTasa"));
        if (c && tasas) {
            // Rates are matched as numbers ("5,2" stored is the item "5.2").
            const double tasa = Basico::ParseAmount(frmObra().Devuelve_Tasa_MObra(c->currentText()));
            // There is no early exit: with two equal rates the last one wins, and without a match
            // the selection stays.
            for (int i = 0; i < tasas->count(); ++i)
                if (Basico::ParseAmount(tasas->itemText(i)) == tasa) tasas->setCurrentIndex(i);
        }
    }
    Close();
}
