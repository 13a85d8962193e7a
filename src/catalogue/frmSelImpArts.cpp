// The printed article list: its columns and layout on the shared selector.

#include "catalogue/frmSelImpArts.h"

#include "common/Basico.h"
#include "common/MonedaActiva.h"
#include "data/ValoresDefecto.h"

// Supplies the article printout with its column table, its window layout and the functions that
// turn stored values into printed text. The constructor hands the layout to the shared selector,
// and Columnas_Listado answers with the columns of the active currency. That call also refreshes
// the file-level tax factor and decimals, which the price formatters read, so it has to come
// before any price is formatted.
GARVENDO_FORM_IMPL(FrmSelImpArts, frmSelImpArts)

namespace {

// Read once per printout: the default rate of tax 1 and the article decimals.
double gSelImpArtsFactor = 1;
QString gSelImpArtsDecimales;
bool gSelImpArtsConDecimales = false;

QString SelImpArtsNumero(const QVariant& v) {
    return Basico::Numero_Texto(v.toDouble()).replace(u',', u'.');
}

// Prices with the decimals of the article prices, every one alike.
QString SelImpArtsPrecio(double precio) {
    // Without article decimals of their own, prices fall back to the general currency format.
    if (!gSelImpArtsConDecimales) return Basico::Formato_Moneda(precio);
    return monedas::Formatea(precio, monedas::Decimales(gSelImpArtsDecimales));
}

QString SelImpArtsImporte(const QVariant& v) { return SelImpArtsPrecio(v.toDouble()); }

QString SelImpArtsConImpuesto(const QVariant& v) { return SelImpArtsPrecio(v.toDouble() * gSelImpArtsFactor); }

// The cost with tax is read from a column of its own, while the sale price with tax is worked out
// from PVPMon1 or PVPMon2 by the formatter.
QList<Basico::Columna_Listado> SelImpArtsColumnas(bool moneda1) {
    return {
        {"Código", "Código", 2000, "CBarras", false},
        {"Concepto", "Concepto", 3500, "Concepto", true},
        {"Marca", "Marca", 2000, "Marca", true},
        {"Familia", "Familia", 2000, "Familia", true},
        {"Proveedor", "Proveedor", 3000, "Proveedor", true},
        {"Base PVP", "PVP", 1500, moneda1 ? "PVPMon1" : "PVPMon2", false, SelImpArtsImporte},
        {"Base PVP + Imp. ", "PVP+Imp.", 1500, moneda1 ? "PVPMon1" : "PVPMon2", false, SelImpArtsConImpuesto},
        {"Base Precio Coste", "P.Coste", 1500, moneda1 ? "PUCMon1" : "PUCMon2", false, SelImpArtsImporte},
        {"Base Precio Coste + Imp. ", "P.Coste+Imp", 1500, moneda1 ? "PUCMon1Iva" : "PUCMon2Iva", false,
         SelImpArtsImporte},
        {"Existencias", "Exist.", 1000, "Existencias", false, SelImpArtsNumero},
        {"Existencias Mínimas", "Mín.", 1000, "E_Minimas", false, SelImpArtsNumero},
    };
}

FrmSelImpBase::Diseno SelImpArtsDiseno() {
    FrmSelImpBase::Diseno d;
    d.caption = QStringLiteral("Impresión Artículos");
    d.ini = QStringLiteral("SelImpArts.Ini");
    d.columnas = SelImpArtsColumnas(true);
    d.ancho = 4815;
    d.alto = 5400;
    d.fondo = 0xFFC0C0;
    d.etiqueta = QRect(120, 60, 4455, 495);
    d.etiquetaPartida = true;
    // Box 10, the last of the eleven, starts at 600 + 3600 = 4200 and ends at 4455, above the
    // buttons at 4680; a twelfth would run into them.
    d.casilla = [](int i) { return QPoint(480, 600 + i * 360); };
    d.anchoCasilla = 4095;
    d.altoCasilla = 255;
    d.imprimir = QPoint(120, 4680);
    d.salir = QPoint(1800, 4680);
    d.fuenteCasillas = QStringLiteral("Verdana");
    return d;
}

}  // namespace

FrmSelImpArts::FrmSelImpArts() : FrmSelImpBase(QStringLiteral("frmSelImpArts"), SelImpArtsDiseno()) {}

QList<Basico::Columna_Listado> FrmSelImpArts::Columnas_Listado() const {
    const QVector<double>& tasas = Basico::Tasas_Impuesto;
    // A rate of 21 gives 1.21; with fewer than two rates loaded the factor is 1 and both sale
    // price columns print alike.
    gSelImpArtsFactor = 1 + (tasas.size() > 1 ? tasas[1] : 0.0) * 0.01;
    gSelImpArtsConDecimales = monedas::Lee_Decimales(QStringLiteral("1"), false, gSelImpArtsDecimales);
    return SelImpArtsColumnas(Basico::Moneda_Activa == QLatin1String("1"));
}
