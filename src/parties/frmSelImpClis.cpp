// The printed client (or technician) list: its columns and layout on the
// shared selector, and the table the codes belong to.

#include "parties/frmSelImpClis.h"

// Supplies the shared selector with a fixed design of eleven columns and, through Imprime, with
// the data of one run. Imprime stores the grid, table, title and filter count, then shows the
// window modally; the base prints from those fields while it is open, asking Tabla_Listado for the
// table.
GARVENDO_FORM_IMPL(FrmSelImpClis, frmSelImpClis)

namespace {

// Order matters: the position is the box index, and the e-mail must stay at 10, the box that
// emailCadaVez unticks.
const QList<Basico::Columna_Listado> kSelImpClisColumnas = {
    {"Nombre", "Nombre", 3500, "Nombre", true},
    {"N.i.F. / C.I.F.", "Dni", 1500, "Dni", false},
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

FrmSelImpBase::Diseno SelImpClisDiseno() {
    FrmSelImpBase::Diseno d;
    d.caption = QStringLiteral("Impresión de Clientes");
    d.ini = QStringLiteral("SelImpClis.Ini");
    d.columnas = kSelImpClisColumnas;
    d.ancho = 4815;
    d.alto = 5190;
    d.fondo = 0xFFC0C0;
    d.etiqueta = QRect(120, 60, 4455, 495);
    d.etiquetaPartida = true;
    // One column of boxes, 360 twips apart: box 10 starts at 600 + 3600 = 4200 and ends at 4455,
    // just above the buttons at 4560.
    d.casilla = [](int i) { return QPoint(480, 600 + i * 360); };
    d.anchoCasilla = 4455;
    d.altoCasilla = 255;
    d.imprimir = QPoint(120, 4560);
    d.salir = QPoint(1800, 4560);
    d.emailCadaVez = true;   // the e-mail column is asked for each time
    return d;
}

}  // namespace

FrmSelImpClis::FrmSelImpClis() : FrmSelImpBase(QStringLiteral("frmSelImpClis"), SelImpClisDiseno()) {}

void FrmSelImpClis::Imprime(ui::Grid& grid, const QString& tabla, const QString& cabecera, int numParametros) {
    oGrid = &grid;
    Tabla = tabla;
    Cabecera = cabecera;
    Num_Parametros = numParametros;
    ShowModal();
    // The grid belongs to the caller, so the pointer is dropped once the window closes.
    oGrid = nullptr;
}

// Case is ignored, and any other text, even an empty one, gives Clientes.
QString FrmSelImpClis::Tabla_Listado() const {
    // Only the two tables the openers name.
    return Tabla.compare(QStringLiteral("Vendedores"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Vendedores")
                                                                                : QStringLiteral("Clientes");
}
