// The printed supplier list: its columns and layout on the shared selector.

#include "parties/frmSelImpProvs.h"

GARVENDO_FORM_IMPL(FrmSelImpProvs, frmSelImpProvs)

namespace {

// The order matters: casilla places a tick box by its column's index, so moving an entry moves its
// box in the window. The eleven entries fill six places on the left and five on the right.
const QList<Basico::Columna_Listado> kSelImpProvsColumnas = {
    {"Nombre", "Nombre", 3500, "Proveedor", true},
    {"N.i.F. / C.I.F.", "Dni", 2000, "Cif", false},
    {"Calle", "Calle", 3500, "Calle", true},
    {"Población", "Población", 2000, "Población", false},
    {"Provincia", "Provincia", 2000, "Provincia", false},
    {"C. Postal", "CPostal", 1500, "CPostal", false},
    {"Tfno. 1", "Tfno1", 2000, "Tfno1", false},
    {"Tfno. 2", "Tfno2", 2000, "Tfno2", false},
    {"Móvil", "Movil", 2000, "Movil", false},
    {"Fax", "Fax", 2000, "Fax", false},
    {"E. mail", "EMail", 2000, "EMail", false},
};

FrmSelImpBase::Diseno SelImpProvsDiseno() {
    FrmSelImpBase::Diseno d;
    d.caption = QStringLiteral("Impresión de Proveedores");
    d.ini = QStringLiteral("SelImpProvs.Ini");
    d.columnas = kSelImpProvsColumnas;
    d.ancho = 5880;
    d.alto = 3600;
    d.etiqueta = QRect(240, 120, 5400, 300);
    // Two columns of six boxes: index 7 lands at x 3120, y 540 + 1 * 360 = 900. Twelve fit; index
    // 12 would give 3120, 540 again, on top of index 6.
    d.casilla = [](int i) { return QPoint(i < 6 ? 480 : 3120, 540 + (i % 6) * 360); };
    d.anchoCasilla = 2400;
    d.altoCasilla = 300;
    d.imprimir = QPoint(1200, 2820);
    d.salir = QPoint(3000, 2820);
    return d;
}

}  // namespace

FrmSelImpProvs::FrmSelImpProvs() : FrmSelImpBase(QStringLiteral("frmSelImpProvs"), SelImpProvsDiseno()) {}
