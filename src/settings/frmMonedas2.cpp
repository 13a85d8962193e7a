/*
 * Runs the first currency set-up on top of the shared currency form and guards the file behind it.
 * Accepting goes through the decimals check, the write, the reload by frmMonedas() and the close,
 * in that order, and a refusal at either of the first two steps leaves the window open. Actualiza
 * takes the other path: it only has the file's layout checked, and an old layout rewritten.
 */
#include "settings/frmMonedas2.h"

#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmPais.h"

#include <QCoreApplication>

FrmMonedas2::FrmMonedas2()
    : FrmMonedasBase(QStringLiteral("frmMonedas2"), false,
                     Controles{QStringLiteral("Text1"), QStringLiteral("Text4"),
                               QStringLiteral("Text2"), QStringLiteral("Text5"),
                               QStringLiteral("decimales en totales de la factura"), true}) {}

void FrmMonedas2::Establece_Valores() {
    if (!files::Exists(monedas::Fichero())) {
        db::Err::Raise(53, QStringLiteral("No se encuentra el fichero money.jpg."));
        return;
    }
    frmMonedas().Establece_Valores();
}

bool FrmMonedas2::Revisa_Fichero() {
    const QString path = monedas::Fichero();
    files::ItemReader r;
    if (!r.Open(path)) {
        db::Err::Raise(53, QStringLiteral("No se encuentra el fichero money.jpg."));
        return false;
    }
    // The layout is told by the number of items alone, so the whole file is read before anything
    // is judged.
    QStringList items;
    while (!r.AtEnd()) items.append(r.NextText());
    if (items.size() < 4) {
        db::Err::Raise(62, QStringLiteral("El fichero money.jpg no tiene todos sus valores."));
        return false;
    }
    // Items 0, 4 and 6 are carried over. Counts of 4 to 7, or above 8, pass without a rewrite.
    if (items.size() == 8) {
        // The older layout has no symbols: the country's own one stands in.
        const QString simbolo = frmPais().Pais_Guardado() == QStringLiteral("México")
                                    ? QStringLiteral("$")
                                    : QStringLiteral("€");
        monedas::Graba(items.at(0), items.at(4), items.at(6), simbolo);
    }
    return true;
}

void FrmMonedas2::Actualiza() {
    Revisa_Fichero();
    QCoreApplication::processEvents();
}

void FrmMonedas2::Acepta_Monedas() {
    if (!Comprueba_Decimales()) return;
    if (!Graba_Monedas()) {
        ui::MsgBox(QStringLiteral("No se ha podido grabar la configuración de monedas en ") +
                       monedas::Fichero() + QStringLiteral("."),
                   ui::vbExclamation);
        return;
    }
    frmMonedas().Establece_Valores();
    Close();
}

GARVENDO_FORM_IMPL(FrmMonedas2, frmMonedas2)
