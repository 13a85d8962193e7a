/*
 * Lists the sales and purchase invoices of a period in two tables, with base, tax and surcharge,
 * and prints or exports them. Abre builds and sizes the window, fills the lists and runs the first
 * calculation. Calcula then walks the year files, and for each one runs Pasada and Fin_Ano on the
 * sales and afterwards on the purchases. With more than one tax rate, Desglosa_Ivas_Documento
 * splits each invoice by rate into Bases_Tasas, Ivas_Tasas and Recargos_Tasas, which both sides
 * use in turn, so Fin_Ano must write and zero them between passes. The column arithmetic 3 * k + 5
 * for rate k is shared by layout, breakdown and totals, and has to change in all of them together.
 */
#include "reports/frmInfImp.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Exporta.h"
#include "common/Basico_Informes.h"
#include "common/Basico_ListadoBandas.h"
#include "common/Basico_Localizador.h"
#include "common/MonedaActiva.h"
#include "common/frmFileOpen.h"
#include "data/ValoresDefecto.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Host.h"
#include "settings/frmImpuestos.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>
#include <cstring>

GARVENDO_FORM_IMPL(FrmInfImp, frmInfImp)

namespace frminfimp_impl {

FrmInforme::Opciones Marco() {
    FrmInforme::Opciones o;
    o.manejadoresPeriodo = true;
    o.comprobacion = FrmInforme::Opciones::TresMensajes;
    o.enter = FrmInforme::Opciones::EnterCalcula;
    o.avisoExportacion = true;
    return o;
}

// Yields an empty string when the list of tax names is shorter than asked. Only the upper bound is
// checked, so the index must not be negative.
QString Nombre_Impuesto(int i) { return i < Basico::Nombres_Impuesto.size() ? Basico::Nombres_Impuesto[i] : QString(); }

// Turns a rate into a hash key through its single-precision bits, so doubles that differ only
// beyond float precision share one entry: 21.0 and 21.00000001 give the same key. The bits are
// copied with memcpy because reading a float through an integer pointer is undefined in C++.
quint32 Clave_Tasa(double tasa) {
    const float f = static_cast<float>(tasa);
    quint32 bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// The rates of the tax table, highest first, read once for a run or a layout.
void Lee_Tasas(int& n, QVector<double>& tasa) {
    // Text that is not a number becomes 0 and a negative count is raised to 0, so the vector below
    // has at least one element.
    n = std::max(0, frmImpuestos().Numero_Impuestos().toInt());
    // One element more than there are rates, so that index k is the rate's own position from 1 to
    // n; element 0 is not used.
    tasa = QVector<double>(n + 1, 0.0);
    for (int k = 1; k <= n; ++k) tasa[k] = frmImpuestos().Devuelve_Tasa(k);
}

const int kIzquierda = 120;   // left of both tables
const int kBoton = 1500;      // width of the bottom buttons

}  // namespace frminfimp_impl


FrmInfImp::FrmInfImp() : FrmInforme(QStringLiteral("frmInfImp"), frminfimp_impl::Marco()) {}

// Gives the position, from 1 to n, whose columns take a rate. The answer is kept per rate, so the
// tax table is asked once for each distinct rate and not for every invoice.
int FrmInfImp::Tasas::Posicion(double t) {
    const quint32 clave = frminfimp_impl::Clave_Tasa(t);
    auto it = posiciones.constFind(clave);
    if (it == posiciones.constEnd()) it = posiciones.insert(clave, frmImpuestos().Devuelve_Posicion_Tasa(t));
    // The result indexes vectors of n + 1 elements, so a position outside the table is brought to
    // the nearest end. The inner max keeps the upper bound from falling below 1, which std::clamp
    // does not allow.
    return std::clamp(*it, 1, std::max(1, n));
}

// ------------------------------------------------------------------ window

void FrmInfImp::Build(QWidget* top) {
    SetCaption(QStringLiteral("Impuestos Repercutidos y Soportados"));
    SetClientSize(9630, 8280);

    // Unqualified, Picture1 is this class's criteria panel. The base class has a member of the
    // same name for a calendar button, reachable only as FrmInforme::Picture1.
    Picture1 = new QWidget(top);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    ui::Place(Picture1, 0, 60, 7995, 2000);
    QObject* resalte = Basico::Filtro_Resalte(top);

    // The label sits 40 twips below the top of its box so the texts line up. The buddy makes the
    // letter after & move the focus to that box, which is why the box is created before its label.
    auto rotulo = [&](const char* texto, int x, int y, QWidget* caja) {
        auto* l = new QLabel(QString::fromUtf8(texto), Picture1);
        ui::Place(l, x, y + 40, 1200, 285);
        l->setBuddy(caja);
        return l;
    };
    // Editable, so a name can be typed as well as chosen; NoInsert keeps typed text from being
    // added to the list.
    auto combo = [&](const char* nombre, int y) {
        auto* c = new QComboBox(Picture1);
        c->setObjectName(QLatin1String(nombre));
        ui::HazEditable(c);
        c->setInsertPolicy(QComboBox::NoInsert);
        ui::Place(c, 1440, y, 6015, 360);
        c->installEventFilter(resalte);
        return c;
    };
    cmbCliente = combo("cmbCliente", 0);
    rotulo("&Cliente:", 240, 0, cmbCliente);
    cmbProveedor = combo("cmbProveedor", 480);
    rotulo("&Proveedor:", 240, 480, cmbProveedor);

    // The period boxes with their calendar buttons; the end button is
    // Picture2 here, Picture1 being the criteria panel.
    Crea_Periodo(Picture1, QStringLiteral("&Fecha Inicial:"), 240, 960, QStringLiteral("F&echa Final: "), 4320, 960,
                 1200);
    // Must come after Crea_Periodo, since the button is used here through the base class pointer.
    FrmInforme::Picture1->setObjectName(QStringLiteral("Picture2"));
    for (QPushButton* b : {Picture6, FrmInforme::Picture1}) b->setToolTip(QStringLiteral("Insertar Fecha"));

    cmbSerie = new QComboBox(Picture1);
    cmbSerie->setObjectName(QStringLiteral("cmbSerie"));
    ui::Place(cmbSerie, 1440, 1380, 2175, 360);
    Label8 = rotulo("&Serie:", 240, 1380, cmbSerie);
    Label8->setObjectName(QStringLiteral("Label8"));

    Command1 = new QPushButton(QStringLiteral("C&alcular"), Picture1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Calcular el informe (Intro)"));
    ui::Place(Command1, 5520, 1380, 1935, 400);

    Label5 = new QLabel(QStringLiteral("Ventas emitidas:"), top);
    Label5->setObjectName(QStringLiteral("Label5"));
    ui::Place(Label5, frminfimp_impl::kIzquierda, 2040, 2175, 255);
    Grid1 = new ui::Grid(top);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    ui::Place(Grid1, frminfimp_impl::kIzquierda, 2280, 9255, 2460);
    Picture3 = new QWidget(top);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    // Without its own background the panel would be transparent and the table's area would show
    // through the waiting message.
    Picture3->setAutoFillBackground(true);
    ui::Place(Picture3, frminfimp_impl::kIzquierda, 2280, 9255, 2415);
    Label7 = new QLabel(QStringLiteral("Procesando el informe, espere por favor ..."), Picture3);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setAlignment(Qt::AlignCenter);
    ui::Place(Label7, 0, 900, 9255, 400);
    Picture3->hide();

    auto total = [&](const char* nombre, int x, int y, int w) {
        auto* l = new QLabel(top);
        l->setObjectName(QLatin1String(nombre));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        ui::Place(l, x, y, w, 375);
        return l;
    };
    lblBaseFact = total("lblBaseFact", 5280, 4800, 1215);
    lblIvaFact = total("lblIvaFact", 6480, 4800, 1335);
    lblRecFact = total("lblRecFact", 7800, 4800, 1335);

    Label6 = new QLabel(QStringLiteral("Compras realizadas:"), top);
    Label6->setObjectName(QStringLiteral("Label6"));
    ui::Place(Label6, frminfimp_impl::kIzquierda, 5160, 2415, 255);
    Grid2 = new ui::Grid(top);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    ui::Place(Grid2, frminfimp_impl::kIzquierda, 5400, 9255, 1620);
    lblBaseCompras = total("lblBaseCompras", 5400, 7080, 1215);
    lblIvaCompras = total("lblIvaCompras", 6600, 7080, 1335);
    lblRecCompras = total("lblRecCompras", 7920, 7080, 1335);

    Command8 = Crea_Boton(top, "Command8", "E&xportar", "Exportar las dos tablas",
                          frminfimp_impl::kIzquierda, 7560, frminfimp_impl::kBoton, 600);
    Command3 = Crea_Boton(top, "Command3", "&Imprimir", "Imprimir el informe y el desglose por tipos",
                          6000, 7560, frminfimp_impl::kBoton, 600);
    command2 = Crea_Boton(top, "command2", "Salir (Esc)", "Cerrar la ventana (Esc)",
                          7800, 7560, frminfimp_impl::kBoton, 600);

    QWidget::setTabOrder(cmbCliente, cmbProveedor);
    QWidget::setTabOrder(cmbProveedor, txtFechaIni);
    QWidget::setTabOrder(txtFechaIni, txtFechaFin);
    QWidget::setTabOrder(txtFechaFin, cmbSerie);
    QWidget::setTabOrder(cmbSerie, Command1);

    // The window is the context object of these connections, so Qt drops them when it is destroyed
    // and no lambda runs for a window that is gone.
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Comprueba_Y_Calcula(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Imprime_Informe(); });
    QObject::connect(Command8, &QPushButton::clicked, top, [this] { Exporta_Informe(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Salir(); });
}

// The pointers are cleared and not deleted, because the widgets belong to the window's tree
// through their Qt parents. A new Build fills them again.
void FrmInfImp::Unload() {
    FrmInforme::Unload();
    Picture1 = Picture3 = nullptr;
    cmbCliente = cmbProveedor = cmbSerie = nullptr;
    Label5 = Label6 = Label7 = Label8 = nullptr;
    Grid1 = Grid2 = nullptr;
    lblBaseFact = lblIvaFact = lblRecFact = nullptr;
    lblBaseCompras = lblIvaCompras = lblRecCompras = nullptr;
    Command1 = Command3 = Command8 = command2 = nullptr;
    // The report reloads the taxes for its series; the program goes back
    // to the default series and taxes, however the window was closed.
    Basico::Carga_Valores_Defecto();
}

// Opening a window that is already loaded only brings it up, keeping its criteria and results. The
// order below matters: Prepara_Grids takes the width of the party column from the grid's width, so
// Coloca_Controles has to resize the grids first.
void FrmInfImp::Abre() {
    if (IsLoaded()) {
        Show();
        return;
    }
    ui::WaitCursor espera;
    Widget();
    Show();
    Coloca_Controles();
    Prepara_Grids();
    Periodo_Defecto();
    // The lists first, so the first listing is of the series the list shows.
    Carga_Clientes();
    Carga_Proveedores();
    Carga_Series();
    CentreInMain();
    cmbCliente->setFocus();
    // Pending events are handled here and may close the window; the calculation would then work on
    // widgets that no longer exist.
    if (!Cede()) return;
    Ejecuta_Calculo(false);
}

void FrmInfImp::Salir() {
    if (IsLoaded()) Close();
}

// Widens the window to the main window's area and spreads the controls over it. Outside an MDI
// area, or while that area has no width yet, the window keeps its size and the controls are laid
// out on its present width.
void FrmInfImp::Coloca_Controles() {
    QWidget* top = Widget();
    int ancho = ui::toTwips(top->width());
    auto* sub = qobject_cast<QMdiSubWindow*>(Frame());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (area && area->viewport()->width() > 0) {
        // The width taken by the sub-window's border, subtracted below so that ancho is the usable
        // inner width and not the outer one.
        const int marco = ui::toTwips(sub->width() - top->width());
        const int exterior = ui::toTwips(area->viewport()->width());
        // No taller than the main window's area, so no scroll bar takes
        // off the width.
        const int alto = std::max(Height(), ui::toTwips(sub->height()));
        const int altoArea = ui::toTwips(area->viewport()->height());
        SetSize(exterior, altoArea > 0 ? std::min(alto, altoArea) : alto);
        ancho = exterior - marco;
    }
    // 7995 is the panel's width from Build. With an inner width of 12000 twips it starts at (12000
    // - 7995) / 2 = 2002; in a narrower window than the panel it starts at 0.
    Picture1->move(ui::twips(std::max(0, (ancho - 7995) / 2)), Picture1->y());
    const int anchoGrid = std::max(3000, ancho - 2 * frminfimp_impl::kIzquierda);
    Grid1->resize(ui::twips(anchoGrid), Grid1->height());
    Grid2->resize(ui::twips(anchoGrid), Grid2->height());
    Picture3->setGeometry(Grid1->x(), Grid1->y(), Grid1->width(), Grid1->height());
    Label7->resize(Grid1->width(), Label7->height());
    // The totals are placed from right to left, each by its own width from Build, ending 300 twips
    // before the grid's right edge. With ancho 12000 the grid is 11760 wide, and the labels start
    // at 10245, 8910 and 7695.
    const int rec = frminfimp_impl::kIzquierda + anchoGrid - 300 - 1335;
    const int iva = rec - 1335;
    const int base = iva - 1215;
    auto coloca = [](QLabel* l, int x) { l->move(ui::twips(x), l->y()); };
    coloca(lblRecFact, rec);
    coloca(lblIvaFact, iva);
    coloca(lblBaseFact, base);
    coloca(lblRecCompras, rec);
    coloca(lblIvaCompras, iva);
    coloca(lblBaseCompras, base);
    // The exit button ends 300 twips from the right edge, but never starts before 3720, which
    // leaves room for the export and print buttons with gaps of 300. With ancho 12000 it starts at
    // 10200 and the print button at 8400.
    const int salir = std::max(frminfimp_impl::kIzquierda + frminfimp_impl::kBoton + 300 + frminfimp_impl::kBoton + 300, ancho - 300 - frminfimp_impl::kBoton);
    command2->move(ui::twips(salir), command2->y());
    Command3->move(ui::twips(salir - 300 - frminfimp_impl::kBoton), Command3->y());
}

// ------------------------------------------------------------------ lists

void FrmInfImp::Carga_Series() {
    // Fills the series list, selects the default one and loads the taxes of that series. If
    // several rows are marked as default, the last one in the order of Serie is selected.
    cmbSerie->clear();
    int elegida = -1;
    {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        // If the file did not open, an empty recordset is used and the loop ends at its IsOpen
        // check, leaving the list empty.
        db::Recordset rs = d.IsOpen()
                               ? d.OpenRecordset(QStringLiteral("SELECT Serie, Defecto FROM Series ORDER BY Serie"))
                               : db::Recordset();
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            cmbSerie->addItem(rs.FieldText(0));
            if (rs.FieldLong(1) == 1) elegida = cmbSerie->count() - 1;
        }
        rs.Close();
        d.Close();
    }
    db::Err::Clear();
    // Set even when it is -1: Qt selects the first entry by itself when items are added to an
    // empty combo, and this removes that selection if no series is the default.
    cmbSerie->setCurrentIndex(elegida);
    // With fewer than two series there is nothing to choose, so the box is hidden. Its text is
    // still read as the series filter of each calculation.
    const bool varias = cmbSerie->count() >= 2;
    cmbSerie->setVisible(varias);
    Label8->setVisible(varias);
    Basico::Carga_Impuestos(cmbSerie->currentText(), 1);
}

void FrmInfImp::Carga_Clientes() {
    Basico::Carga_Lista(cmbCliente, Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                           QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre")));
    // The error state is shared, and Pasada shows its description in a message, so a failure from
    // this list must not remain there.
    db::Err::Clear();
}

void FrmInfImp::Carga_Proveedores() {
    Basico::Carga_Lista(cmbProveedor,
                        Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                               QStringLiteral("SELECT Proveedor FROM Proveedores ORDER BY Proveedor")));
    db::Err::Clear();
}

// ------------------------------------------------------------------ tables

void FrmInfImp::Prepara_Grids() {
    // Lays out both tables with the rates now in the tax table, for callers that have no Tasas of
    // their own. Printing also uses it to give back the widths of the columns it hides.
    Tasas tasas;
    frminfimp_impl::Lee_Tasas(tasas.n, tasas.tasa);
    Prepara_Grids_Tasas(tasas);
}

// Sets columns, widths and headings of both tables. Columns 0 to 7 hold the document, and rate k
// takes the three from 3 * k + 5: base, tax and surcharge. With three rates there are 17 columns,
// the first rate in 8 to 10 and the third in 14 to 16.
void FrmInfImp::Prepara_Grids_Tasas(Tasas& tasas) {
    // A single rate would only repeat the document's own columns, so the breakdown appears from
    // two rates on.
    const int n = tasas.n > 1 ? tasas.n : 0;
    const QString nombre1 = frminfimp_impl::Nombre_Impuesto(1);
    const QString nombre2 = frminfimp_impl::Nombre_Impuesto(2);
    for (ui::Grid* g : {Grid1, Grid2}) {
        const bool ventas = g == Grid1;
        // Calcula cuts the tables to the heading row just before this; raising them to two rows
        // gives the empty last row where Pasada starts writing.
        if (g->Rows() < 2) g->SetRows(2);
        g->SetCols(8 + 3 * n);
        g->SetFixedRows(1);
        g->SetFixedCols(1);
        g->SetRow(0);
        const int anchoTabla = ui::toTwips(g->width());
        // The party column takes the width that is left: the other seven add up to 8250, and 300
        // more are kept free. A grid of 11760 gives it 3210; a narrow one gives it the minimum of
        // 1500.
        const int anchos[] = {300, 850, 1500, std::max(1500, anchoTabla - 8550), 2000, 1200, 1200, 1200};
        const QString titulos[] = {QString(),
                                   QStringLiteral("Número"),
                                   QStringLiteral("Fecha"),
                                   ventas ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"),
                                   QStringLiteral("C.I.F./N.I.F."),
                                   QStringLiteral("Base"),
                                   nombre1,
                                   ventas || n == 0 ? QStringLiteral("R.Eq.") : nombre2};
        for (int c = 0; c < 8; ++c) {
            g->SetColWidth(c, anchos[c]);
            g->SetTextMatrix(0, c, titulos[c]);
        }
        for (int k = 1; k <= n; ++k) {
            const QString r = Basico::Numero_SQL(tasas.tasa[k]);
            // The surcharge is not stored beside the rates in Tasas; it is looked up in the tax
            // table by the rate it goes with.
            const QString s = Basico::Numero_SQL(frmImpuestos().Devuelve_Recargo_Segun_Iva(tasas.tasa[k]));
            const int c = 3 * k + 5;
            for (int i = 0; i < 3; ++i) g->SetColWidth(c + i, 1200);
            g->SetTextMatrix(0, c, QStringLiteral("Base (") + r + QStringLiteral("%)"));
            g->SetTextMatrix(0, c + 1, nombre1 + QStringLiteral("(") + r + QStringLiteral("%)"));
            g->SetTextMatrix(0, c + 2,
                             (ventas ? QStringLiteral("R.Eq.") : nombre2) + QStringLiteral("(") + s + QStringLiteral("%)"));
        }
        g->SetCol(g->Cols() - 1);
    }
}

// ------------------------------------------------------------------ computation

void FrmInfImp::Comprueba_Y_Calcula() {
    // A calculation handles events between years, so the button or Enter can arrive while one is
    // running; such a request is dropped.
    if (!IsLoaded() || Calculando()) return;
    if (!Comprueba_Periodo()) return;
    Ejecuta_Calculo(false);
    // The window may have been closed during the calculation, in which case cmbCliente is already
    // null.
    if (IsLoaded()) cmbCliente->setFocus();
}

// Reads the criteria once and then goes through the year files in the period, sales before
// purchases in each. The tables, accumulators and totals start empty, so nothing of an earlier run
// remains.
void FrmInfImp::Calcula() {
    QDate inicio, fin;
    if (!Lee_Periodo(inicio, fin)) return;
    ui::WaitCursor espera;
    // The message panel has the same place and size as Grid1, which is hidden until the last year
    // is done.
    Picture3->show();
    Picture3->raise();
    Grid1->hide();

    Grid1->SetRows(1);
    Grid2->SetRows(1);
    Tasas tasas;
    frminfimp_impl::Lee_Tasas(tasas.n, tasas.tasa);
    Prepara_Grids_Tasas(tasas);

    // The totals' decimals of the active currency, read once for the run.
    const Formato_Importe fmt(Numero_Moneda(), true);
    // Indexed by rate position, like Tasas::tasa. Sales and purchases add to the same three
    // vectors.
    Bases_Tasas = QVector<double>(tasas.n + 1, 0.0);
    Ivas_Tasas = QVector<double>(tasas.n + 1, 0.0);
    Recargos_Tasas = QVector<double>(tasas.n + 1, 0.0);
    // Base, tax and surcharge of the documents. Fin_Ano decides how long they run: over the whole
    // period without a breakdown, or year by year with one.
    double ventas[3] = {0, 0, 0};
    double compras[3] = {0, 0, 0};

    const QString serie = cmbSerie->currentText();
    const QString cliente = cmbCliente->currentText();
    const QString proveedor = cmbProveedor->currentText();
    // A start year later than the end year gives no files, so the run ends with empty tables.
    const QList<yearly::File> anos =
        inicio.year() <= fin.year() ? yearly::Existing(inicio.year(), fin.year()) : QList<yearly::File>();
    for (const yearly::File& f : anos) {
        // The breakdown takes surcharges from the loaded tax table, so it is loaded for sales (1)
        // here and for purchases (-1) below, each before its own pass.
        Basico::Carga_Impuestos(serie, 1);
        db::Database base = db::Database::Open(f.path);
        Pasada(base, QStringLiteral("Fact"), *Grid1, cliente, inicio, fin, tasas, fmt, ventas);
        // Has to run before the purchases pass: with several rates it empties the shared
        // accumulators, and otherwise the sales would be added into the purchase totals.
        Fin_Ano(*Grid1, lblBaseFact, lblIvaFact, lblRecFact, ventas, tasas.n, fmt);
        Basico::Carga_Impuestos(serie, -1);
        Pasada(base, QStringLiteral("Compras"), *Grid2, proveedor, inicio, fin, tasas, fmt, compras);
        Fin_Ano(*Grid2, lblBaseCompras, lblIvaCompras, lblRecCompras, compras, tasas.n, fmt);
        base.Close();
        db::Err::Clear();
        if (!Cede()) return;   // the window was closed meanwhile
    }
    Picture3->hide();
    Grid1->show();
}

// Adds the invoices of one year file to a table and their amounts to totales. The text in tipo
// completes the table names, so Fact reads GralFact, DetFact and ObraFact. Both kinds keep the
// party in a column called Cliente, which is why one filter serves clients and suppliers. A file
// that did not open adds nothing.
void FrmInfImp::Pasada(db::Database& base, const QString& tipo, ui::Grid& grid, const QString& parte,
                       const QDate& inicio, const QDate& fin, Tasas& tasas, const Formato_Importe& fmt,
                       double totales[3]) {
    if (!base.IsOpen()) return;
    const QString serie = cmbSerie->currentText();
    // The invoices of the period through the date index, of the series and
    // of the party when one is named.
    QString filtro = QStringLiteral(" WHERE Fecha >= ? AND Fecha < ? AND Serie = ?");
    // The end is the day after the last one, compared with <, so an invoice of the last day counts
    // even if its date carries a time. For January the range is from 1 January up to, but not
    // including, 1 February. The values must follow the order of the question marks.
    QVariantList params{inicio, fin.addDays(1), serie};
    if (!parte.isEmpty()) {
        filtro += QStringLiteral(" AND Cliente = ?");
        params << parte;
    }
    const bool porTasas = tasas.n > 1;

    // With several rates, the lines of every invoice of the pass, each table
    // read once through its (number, series) index.
    QHash<qint64, QVector<Linea>> lineas;
    if (porTasas) {
        // The headers of the period through the date index, each one's lines
        // through the (number, series) index of the line table.
        const QString cabeceras = QStringLiteral(" FROM Gral") + tipo + QStringLiteral(" AS g INNER JOIN ");
        // The conditions repeat those of the header query in the same order, so one parameter list
        // serves all the queries of the pass.
        QString donde = QStringLiteral(" AS d ON d.Numero = g.Numero AND d.Serie = g.Serie "
                                       "WHERE g.Fecha >= ? AND g.Fecha < ? AND g.Serie = ?");
        if (!parte.isEmpty()) donde += QStringLiteral(" AND g.Cliente = ?");
        // The article lines have one total column per currency, chosen by adding the currency
        // number to the name; the labour lines have a single Total.
        const QString consultas[] = {
            QStringLiteral("SELECT d.Numero, d.Tasa, d.TotalMon") + Numero_Moneda() + cabeceras +
                QStringLiteral("Det") + tipo + donde,
            QStringLiteral("SELECT d.Numero, d.Tasa, d.Total") + cabeceras + QStringLiteral("Obra") + tipo + donde};
        for (int i = 0; i < 2; ++i) {
            db::Recordset rs = base.OpenRecordset(consultas[i], params);
            if (!rs.IsOpen() && i == 1) {
                // The labour lines that cannot be read are said; the
                // breakdown goes on with the article lines.
                const QString error = db::Err::Description();
                // The description is copied first, because clearing the error would lose it.
                db::Err::Clear();
                ui::MsgBox(error.isEmpty() ? QStringLiteral("No se han podido leer las líneas de mano de obra.")
                                           : error);
            }
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                Linea l;
                l.importe = i == 0 ? Basico::Val(rs.FieldText(2)) : rs.FieldDouble(2);
                l.tasa = rs.FieldDouble(1);
                // The number alone is enough as a key: the query is already limited to one series
                // in one year file. Article and labour lines of an invoice end up in the same
                // list.
                lineas[rs.FieldLong(0)].append(l);
            }
            rs.Close();
            db::Err::Clear();
        }
    }

    db::Recordset rs = base.OpenRecordset(
        QStringLiteral("SELECT Numero, Fecha, Cliente, DNI, Importe, Iva, RecEq FROM Gral") + tipo + filtro +
            QStringLiteral(" ORDER BY Fecha, Numero"),
        params);
    // The rows are gathered first and written to the grid in one step.
    QVector<QStringList> filas;
    // Read after the layout is set, so each row has cells for all the rate columns.
    const int columnas = grid.Cols();
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        QStringList fila(columnas);
        const QVariant numero = rs.Field(0);
        if (!numero.isNull()) fila[1] = rs.FieldText(0);
        const QDate fecha = Fecha_Campo(rs.Field(1));
        if (fecha.isValid()) fila[2] = fecha.toString(QStringLiteral("dd/MM/yyyy"));
        fila[3] = rs.FieldText(2);
        fila[4] = rs.FieldText(3);
        const QVariant importe = rs.Field(4);
        const QVariant iva = rs.Field(5);
        const QVariant recargo = rs.Field(6);
        // A null base leaves the three amounts blank, and a null percentage only its own cell. The
        // taxes are stored as percentages: a base of 200 at 21 shows a tax of 42, and a surcharge
        // of 5.2 shows 10.4.
        if (!importe.isNull()) {
            // Sales and purchases alike: the base as stored, in the currency
            // the document was saved in.
            const double b = importe.toDouble();
            fila[5] = fmt(b);
            if (!iva.isNull()) fila[6] = fmt(b * iva.toDouble() * 0.01);
            if (!recargo.isNull()) fila[7] = fmt(b * recargo.toDouble() * 0.01);
        }
        // Runs after the amounts above are filled in, because the breakdown replaces them with
        // sums of the lines wherever it has a text to show. The taxes are split only if the header
        // has a percentage above zero.
        if (porTasas && !numero.isNull())
            Desglosa_Ivas_Documento(lineas.value(numero.toLongLong()), !iva.isNull() && iva.toDouble() > 0,
                                    !recargo.isNull() && recargo.toDouble() > 0, fila, tasas, fmt);
        // The totals add the amounts the rows show.
        for (int i = 0; i < 3; ++i) totales[i] += Basico::Val(fila[5 + i]);
        filas.append(fila);
    }
    rs.Close();
    db::Err::Clear();
    // With no invoices the table keeps its empty last row, ready for the next pass.
    if (filas.isEmpty()) return;
    // Each invoice goes into the grid's last (empty) row, and an empty row
    // follows it.
    const int primera = grid.Rows() - 1;
    // Drawing is held back while the rows are written. A fresh table has 2 rows, so three invoices
    // make it 5: they go into rows 1 to 3, and row 4 stays empty.
    grid.SetRedraw(false);
    grid.SetRows(grid.Rows() + int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) grid.SetRowTexts(primera + i, filas[i]);
    grid.SetRedraw(true);
}

// Fills the rate columns of one row, replaces its document amounts and adds what is shown to the
// yearly accumulators. Lines of 100 and 50 at 21 and one of 40 at 10 give bases 150 and 40, taxes
// 31.5 and 4, and for the document a base of 190 and a tax of 35.5.
void FrmInfImp::Desglosa_Ivas_Documento(const QVector<Linea>& lineas, bool conIva, bool conRecargo, QStringList& fila,
                                        Tasas& tasas, const Formato_Importe& fmt) {
    // The lines by their own rate, as the invoice groups them (rates compared
    // in single precision): each rate's base is the sum of its lines, and its
    // tax and surcharge are rounded from that base as the invoice prints them.
    struct Grupo { double tasa, base; };
    QVector<Grupo> grupos;
    for (const Linea& l : lineas) {
        auto it = std::find_if(grupos.begin(), grupos.end(), [&l](const Grupo& g) { return float(g.tasa) == float(l.tasa); });
        if (it == grupos.end()) grupos.append({l.tasa, l.importe});
        else it->base += l.importe;
    }
    // Rounds by formatting and reading the text back, so the number used in sums is the one the
    // reader sees, with the decimals of the active currency.
    auto redondea = [&fmt](double v) { return Basico::Val(fmt(v)); };
    const int n = tasas.n;
    QVector<double> base(n + 1, 0.0), iva(n + 1, 0.0), recargo(n + 1, 0.0);
    double sumaBases = 0;
    for (const Grupo& g : grupos) {
        // Two different rates can fall on the same position, as Posicion clamps to the table, so
        // the amounts are added and not assigned.
        const int p = tasas.Posicion(g.tasa);
        base[p] += redondea(g.base);
        // Adds the unrounded bases; the document's base is rounded once, when it is formatted at
        // the end.
        sumaBases += g.base;
        if (conIva) iva[p] += redondea(g.base * g.tasa * 0.01);
        if (conRecargo) recargo[p] += redondea(g.base * frmImpuestos().Devuelve_Recargo_Segun_Iva(g.tasa) * 0.01);
    }
    double sumas[3] = {sumaBases, 0, 0};
    QVector<double>* acumulados[3] = {&Bases_Tasas, &Ivas_Tasas, &Recargos_Tasas};
    const QVector<double>* valores[3] = {&base, &iva, &recargo};
    for (int k = 1; k <= n; ++k) {
        for (int i = 0; i < 3; ++i) {
            // A null text from the formatter leaves the cell as it was. The sums read the cell
            // back and not the value, so they agree with the row in that case too.
            const QString t = fmt((*valores[i])[k]);
            if (!t.isNull()) fila[3 * k + 5 + i] = t;
            const double mostrado = Basico::Val(fila[3 * k + 5 + i]);
            (*acumulados[i])[k] += mostrado;
            // The document's tax and surcharge are the sums of its rates'
            // as shown; its base is that of its lines.
            if (i > 0) sumas[i] += mostrado;
        }
    }
    // The same rule applies to the document's columns: a null text keeps the amount already worked
    // out from the header.
    for (int i = 0; i < 3; ++i) {
        const QString t = fmt(sumas[i]);
        if (!t.isNull()) fila[5 + i] = t;
    }
}

// Closes one side of a year. Without a breakdown it shows the totals in the labels; with one it
// hides them and writes a TOTALES row into the table, then starts the sums again from zero.
void FrmInfImp::Fin_Ano(ui::Grid& grid, QLabel* base, QLabel* iva, QLabel* rec, double totales[3], int n,
                        const Formato_Importe& fmt) {
    QLabel* etiquetas[3] = {base, iva, rec};
    // The totals are not zeroed here, so over several years the labels show the sum up to the last
    // year read.
    if (n <= 1) {
        for (int i = 0; i < 3; ++i) {
            etiquetas[i]->setText(fmt(totales[i]));
            etiquetas[i]->show();
        }
        return;
    }
    for (QLabel* l : etiquetas) l->hide();
    // Two more rows: one for the totals and one left empty, where the next year's Pasada begins. A
    // table of 5 rows with invoices in 1 to 3 grows to 7, with TOTALES in row 5, blank row 4 above
    // it and blank row 6 below.
    grid.SetRows(grid.Rows() + 2);
    QStringList fila(grid.Cols());
    // Each total is the sum of the year's rows above it: the documents'
    // columns of theirs, each rate's columns of its cells.
    QVector<double>* acumulados[3] = {&Bases_Tasas, &Ivas_Tasas, &Recargos_Tasas};
    for (int k = 1; k <= n; ++k) {
        for (int i = 0; i < 3; ++i) {
            double& a = (*acumulados[i])[k];
            fila[3 * k + 5 + i] = fmt(a);
            // Zeroed once written, because the next pass, of the other table or the next year,
            // adds to the same element.
            a = 0;
        }
    }
    fila[3] = QStringLiteral("TOTALES");
    for (int i = 0; i < 3; ++i) {
        fila[5 + i] = fmt(totales[i]);
        totales[i] = 0;
    }
    grid.SetRowTexts(grid.Rows() - 2, fila);
}

// ------------------------------------------------------------------ keys

bool FrmInfImp::KeyPress(int key, Qt::KeyboardModifiers mods) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return FrmInforme::KeyPress(key, mods);
    // Records that the key went down here; KeyUp computes only for a key recorded in this way, so
    // the release of an Enter pressed elsewhere does not start a calculation.
    ArmKey(key);
    QWidget* foco = QApplication::focusWidget();
    // The focus inside an editable combo belongs to its inner text box, so descendants are tested
    // as well as the control itself.
    auto en = [foco](QWidget* w) { return w && foco && (foco == w || w->isAncestorOf(foco)); };
    // Enter walks client, supplier, start and end; its release computes.
    if (en(cmbCliente)) cmbProveedor->setFocus();
    else if (en(cmbProveedor)) txtFechaIni->setFocus();
    else if (en(txtFechaIni)) txtFechaFin->setFocus();
    return true;
}

bool FrmInfImp::KeyUp(int key, Qt::KeyboardModifiers mods) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return FrmInforme::KeyUp(key, mods);
    if (!ReleaseArmedKey(key)) return false;
    Comprueba_Y_Calcula();
    return true;
}

// ------------------------------------------------------------------ export

void FrmInfImp::Exporta_Informe() {
    // Exports each table separately. A false result for the first one is taken as Excel not being
    // available, and both tables are then offered as text files.
    if (!IsLoaded() || Calculando()) return;
    if (Basico::Exporta_Excel(*Grid1)) {
        QCoreApplication::processEvents();
        // The events handled just before may have closed the window, and Grid2 would then be null.
        if (IsLoaded()) Basico::Exporta_Excel(*Grid2);
        return;
    }
    ui::MsgBox(QStringLiteral("No se detecta instalado Excel, por lo que se procede a exportar en formato de "
                              "texto separado por comas."),
               ui::vbExclamation, QStringLiteral("Atención"));
    for (int tabla = 1; tabla <= 2; ++tabla) {
        if (!IsLoaded()) return;
        ui::MsgBox(QStringLiteral("Indique a continuación la ruta donde se grabará la exportación de la TABLA ") +
                       QString::number(tabla),
                   ui::vbInformation, QStringLiteral("Atención"));
        const QString fichero = frmFileOpen().Devuelve_Fichero(files::ProgramFolder());
        // A cancelled choice writes nothing and goes on to the next table.
        if (fichero.isEmpty() || !IsLoaded()) continue;
        Basico::Exporta_Texto(QString(), tabla == 1 ? *Grid1 : *Grid2, fichero);
    }
}

// ------------------------------------------------------------------ printing

void FrmInfImp::Imprime_Informe() {
    // Prints two jobs from the same tables by hiding columns: first the documents, then the
    // breakdown by rate. Column widths and paper orientation are put back at the end.
    if (!IsLoaded() || Calculando()) return;
    print::PrinterObject& p = print::Printer();
    const int n = std::max(0, frmImpuestos().Numero_Impuestos().toInt());
    // A width of 0 hides a column on screen as well as in the print. The check against Cols covers
    // tables laid out with fewer rates than the count just read.
    auto oculta = [this](int desde, int hasta) {
        for (ui::Grid* g : {Grid1, Grid2})
            for (int c = desde; c <= hasta && c < g->Cols(); ++c) g->SetColWidth(c, 0);
    };
    // The report: the document columns only.
    if (n > 1) oculta(8, 8 + 3 * n - 1);
    print::Fija_Impresora();
    p.SetScaleMode(print::vbTwips);
    // Kept to restore it at the end, since both jobs are printed in landscape.
    const int orientacion = p.Orientation();
    const QString fecha = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    int pagina = 1;
    bool impreso = true;
    p.SetOrientation(print::vbPRORLandscape);
    Imprime_Trabajo(QStringLiteral("Garvendo - ") + Caption() + QStringLiteral(" - ") + fecha +
                        QStringLiteral(" - Pág. "),
                    pagina);
    if (!p.EndDoc()) impreso = false;

    // The breakdown by rate: the number and the per-rate columns. It counts
    // its pages from 1 again.
    if (impreso && IsLoaded()) {
        p.SetScaleMode(print::vbTwips);
        p.SetOrientation(print::vbPRORLandscape);
        // Brings back the rate columns hidden for the first job, before columns 2 to 7 are hidden
        // for this one.
        Prepara_Grids();
        oculta(2, 7);
        pagina = 1;
        Imprime_Trabajo(QStringLiteral("Garvendo - Desglose de Ivas - ") + fecha + QStringLiteral(" - Pág. "), pagina);
        if (!p.EndDoc()) impreso = false;
    }
    if (!impreso) {
        const QString error = p.ErrorText();
        ui::MsgBox(error.isEmpty() ? QStringLiteral("No se ha podido imprimir el informe.")
                                   : QStringLiteral("No se ha podido imprimir el informe: ") + error,
                   ui::vbExclamation, QStringLiteral("Atención"));
    }
    p.SetOrientation(orientacion);
    // Laying the tables out again returns the hidden columns to their widths, even when the
    // printing failed.
    if (IsLoaded()) Prepara_Grids();
}

// Prints criteria, sales, purchases and their totals as one job, without ending the document,
// which is left to the caller. The same page counter goes to both tables.
void FrmInfImp::Imprime_Trabajo(const QString& primerTitulo, int& pagina) {
    print::PrinterObject& p = print::Printer();
    // The sales table's current row is kept and selected again after printing, provided the table
    // still has that many rows.
    const int fila = Grid1->Row();
    const QString titulo =
        Titulo_Pagina(Caption(), true);   // "Garvendo - <caption> - <date> - Pág. "
    Basico::Empieza_Listado({Grid1, Grid2}, primerTitulo + QString::number(pagina));
    Imprime_Criterios();
    p.SetFontBold(true);
    p.SetCurrentX(1000);
    p.Print(QStringLiteral("Facturas emitidas"));
    p.Print();
    Basico::Imprime_Grid(pagina, *Grid1, titulo);
    // The window can be closed while a table prints; the labels and grids must not be touched
    // after that.
    if (!IsLoaded()) return;
    Linea_Totales(lblBaseFact, lblIvaFact, lblRecFact);
    if (fila < Grid1->Rows()) Grid1->SetRow(fila);
    Grid1->SetCol(Grid1->Cols() - 1);
    Grid1->SetColSel(1);
    p.Print();
    p.SetCurrentX(1000);
    p.SetFontBold(true);
    p.Print(QStringLiteral("Compras realizadas"));
    p.Print();
    Basico::Imprime_Grid(pagina, *Grid2, titulo);
    if (!IsLoaded()) return;
    Linea_Totales(lblBaseCompras, lblIvaCompras, lblRecCompras);
}

// Prints only the criteria that have a value. The height is read again for each one, so every line
// starts where the previous one left the printer.
void FrmInfImp::Imprime_Criterios() {
    print::PrinterObject& p = print::Printer();
    const std::pair<const char*, QString> criterios[] = {{"Cliente: ", cmbCliente->currentText()},
                                                         {"Proveedor: ", cmbProveedor->currentText()},
                                                         {"Fecha Inicio: ", txtFechaIni->text()},
                                                         {"Fecha Fin: ", txtFechaFin->text()}};
    for (const auto& [etiqueta, valor] : criterios)
        if (!valor.isEmpty()) Basico::Imprime_Etiqueta_Valor(QString::fromUtf8(etiqueta), valor, 1000, p.CurrentY());
    p.Print();
    p.Print();
}

void FrmInfImp::Linea_Totales(QLabel* base, QLabel* iva, QLabel* rec) {
    // Fin_Ano hides the labels when the totals are already rows of the table, and then only a
    // blank line is printed. isHidden tells whether the label itself was hidden, whereas isVisible
    // would also depend on its window being shown.
    if (base->isHidden()) {
        print::Printer().Print();
        return;
    }
    Imprime_Derecha(QStringLiteral("Base: ") + base->text() + QStringLiteral("     ") + frminfimp_impl::Nombre_Impuesto(1) +
                    QStringLiteral(": ") + iva->text() + QStringLiteral("     ") + frminfimp_impl::Nombre_Impuesto(2) +
                    QStringLiteral(": ") + rec->text());
}
