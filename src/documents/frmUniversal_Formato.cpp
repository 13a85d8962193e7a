/*
 * Turns amounts into text with decimals fixed in advance: the constructor asks the currency
 * settings to format 0 and counts the decimals, and the three methods only apply those counts.
 */
#include "documents/frmUniversal_Formato.h"

#include "platform/db/Database.h"
#include "common/MonedaActiva.h"
#include "settings/frmMonedas.h"

namespace frmu {

namespace {
// The decimals a formatter gives: those of its text for 0 ("0.00" -> 2);
// 2 when the currency settings cannot be read.
int FormatoDecimales(const QString& cero) {
    if (cero.isNull()) return 2;
    // "0.000" has 5 characters with the point at 1, so 5 - 1 - 1 = 3; a text without a point gives
    // 0.
    const int punto = cero.indexOf(QLatin1Char('.'));
    return punto < 0 ? 0 : int(cero.size()) - punto - 1;
}
}  // namespace

Formato::Formato() {
    const QString activa = Basico::Moneda_Activa.isEmpty() ? QStringLiteral("1") : Basico::Moneda_Activa;
    articulo1_ = FormatoDecimales(frmMonedas().Formato_Moneda_Articulo(QStringLiteral("1"), 0));
    articulo_ = FormatoDecimales(frmMonedas().Formato_Moneda_Articulo(activa, 0));
    final_ = FormatoDecimales(frmMonedas().Formato_Moneda_Final(activa, 0));
    // The error state is cleared whatever was in it, an error pending before the construction
    // included.
    db::Err::Clear();
}

QString Formato::Articulo1(double v) const { return monedas::Formatea(v, articulo1_); }
QString Formato::Articulo(double v) const { return monedas::Formatea(v, articulo_); }
QString Formato::Final(double v) const { return monedas::Formatea(v, final_); }

}  // namespace frmu
