/*
 * Compares what was invoiced to customers with what was bought in a date range, and shows, prints
 * and exports both lists with their difference. Build creates the widgets, and Load lays out the
 * tables and sets the default period. Runs are started through the frame's Ejecuta_Calculo, and
 * Calcula does the work: it walks the yearly files, fills the two grids and leaves the totals as
 * text in the labels. Printing and exporting read those grids and labels instead of querying
 * again, so they give the figures of the last run. Calcula yields between files, so code that
 * follows a run must check that the window still exists.
 */
#include "reports/frmBen.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Exporta.h"
#include "common/Basico_Informes.h"
#include "common/frmFileOpen.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Host.h"
#include "settings/MonedaActiva.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

GARVENDO_FORM_IMPL(FrmBen, frmBen)

namespace frmben_impl {

FrmInforme::Opciones Marco() {
    FrmInforme::Opciones o;
    o.manejadoresPeriodo = true;
    o.comprobacion = FrmInforme::Opciones::TresMensajes;
    o.enter = FrmInforme::Opciones::EnterCalculaFocoInicio;
    o.avisoExportacion = true;
    return o;
}

}  // namespace frmben_impl

FrmBen::FrmBen() : FrmInforme(QStringLiteral("frmBen"), frmben_impl::Marco()) {}

void FrmBen::Entrar() {
    // Taken before Show, which loads the window: asked afterwards, a first opening could not be
    // told from a later one. A window already open keeps its dates and figures.
    const bool nueva = !IsLoaded();
    Show();
    if (nueva && IsLoaded()) Ejecuta_Calculo(false);
}

void FrmBen::Build(QWidget* top) {
    SetCaption(QStringLiteral("Informe de Beneficios"));
    // The width of the main window's area, as the client locator takes it:
    // each table takes half the spare width, its party column all of it
    // (Prepara_Tablas), and the buttons keep to the right edge. The right
    // table keeps the margin the left one has, so that the window never
    // grows past its area to hold it.
    const int mas = std::max(0, int(ui::ScaleWidth()) - 240 - 10200);
    const int medio = mas / 2;
    SetSize(10200 + mas, 7800);
    Crea_Periodo(top, QStringLiteral("&Fecha Inicial:"), 120, 120, QStringLiteral("F&echa Final: "), 4200, 120);
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    Picture1->setToolTip(QStringLiteral("Insertar Fecha"));
    Command1 = new QPushButton(QStringLiteral("Calcular"), top);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Calcular el beneficio del periodo (Intro)"));
    ui::Place(Command1, 8400 + mas, 60, 1600, 480);

    auto* l1 = new QLabel(QStringLiteral("Facturas emitidas:"), top);
    ui::Place(l1, 120, 660, 4000, 240);
    Grid1 = new ui::Grid(top);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    ui::Place(Grid1, 120, 900, 4900 + medio, 5400);
    auto* l2 = new QLabel(QStringLiteral("Compras realizadas:"), top);
    ui::Place(l2, 5160 + medio, 660, 4000, 240);
    Grid2 = new ui::Grid(top);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    // Takes mas - medio rather than medio, so that the twip lost in halving an odd spare width
    // goes to this grid.
    ui::Place(Grid2, 5160 + medio, 900, 4900 + mas - medio, 5400);

    auto par = [top](const char* rotulo, const char* nombre, int x, int y) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), top);
        ui::Place(l, x, y, 1900, 285);
        auto* v = new QLabel(top);
        v->setObjectName(QString::fromUtf8(nombre));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::Place(v, x + 1900, y, 1500, 285);
        return std::make_pair(l, v);
    };
    lblBaseFact = par("Ventas emitidas:", "lblBaseFact", 120, 6420).second;
    lblBaseCompras = par("Compras realizadas:", "lblBaseCompras", 5160 + medio, 6420).second;
    auto ben = par("Beneficio:", "lblBeneficio", 120, 6780);
    Label3 = ben.first;
    Label3->setObjectName(QStringLiteral("Label3"));
    // Wider than par makes it, because Calcula writes both totals into this caption; the value
    // label moves right to make room.
    ui::Place(Label3, 120, 6780, 4800, 285);
    lblBeneficio = ben.second;
    ui::Place(lblBeneficio, 4920, 6780, 1500, 285);

    Command8 = Crea_Boton(top, "Command8", "E&xportar", "Exportar las dos tablas", 5040 + mas, 7200, 1600, 480);
    Command26 = Crea_Boton(top, "Command26", "&Imprimir", "Imprimir el informe", 6720 + mas, 7200, 1600, 480);
    command2 = Crea_Boton(top, "command2", "Salir (Esc)", "Cerrar la ventana (Esc)", 8400 + mas, 7200, 1600, 480);

    QObject::connect(Command1, &QPushButton::clicked, top, [this] {
        if (!Comprueba_Periodo()) return;
        Ejecuta_Calculo(false);
        // The run may have ended because the window was closed, so the focus moves only if it is
        // still there.
        if (IsLoaded()) txtFechaIni->setFocus();
    });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Informe(); });
    QObject::connect(Command8, &QPushButton::clicked, top, [this] { Exporta_Tablas(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Close(); });
}

void FrmBen::Load() {
    ui::WaitCursor espera;
    Prepara_Tablas();
    Periodo_Defecto();
    Basico::Centra_Formulario(*this);
}

void FrmBen::Unload() {
    FrmInforme::Unload();
    // The widgets are children of the window and go with it; null pointers keep later code from
    // reaching destroyed ones.
    Grid1 = Grid2 = nullptr;
    lblBaseFact = lblBaseCompras = lblBeneficio = Label3 = nullptr;
    Command1 = Command26 = Command8 = command2 = nullptr;
}

// Brings both grids back to a header and one blank row. Calcula relies on that blank row: it is
// where the first invoice is written.
void FrmBen::Prepara_Tablas() {
    for (ui::Grid* g : {Grid1, Grid2}) {
        g->SetRows(2);
        g->SetCols(5);
        g->SetFixedRows(1);
        g->SetFixedCols(1);
        g->Clear();
        g->SetRow(0);
        // Column widths are in twips, so the pixel width is converted first. The other four
        // columns add up to 3550, and taking off 3850 leaves 300 for the scroll bar: a grid of
        // 4900 gives the party 1050.
        const int ancho = ui::toTwips(g->width());
        const bool ventas = g == Grid1;
        const char* const titulos[] = {"", "Número", "Fecha", ventas ? "Cliente" : "Proveedor", ventas ? "Base" : "Total"};
        // Both tables fit their grids, the amount in sight without a side
        // scroll: the date column takes what a date needs, the party the
        // rest, and the amount what the scroll bar leaves.
        const int anchos[] = {300, 850, 1200, std::max(300, ancho - 3850), 1200};
        for (int c = 0; c < 5; ++c) {
            g->SetColWidth(c, anchos[c]);
            g->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
        }
    }
}

void FrmBen::Calcula_Beneficio() { Ejecuta_Calculo(false); }

void FrmBen::Calcula() {
    QDate inicio, fin;
    if (!Lee_Periodo(inicio, fin)) {
        Exige_Periodo_Valido();
        return;
    }
    ui::WaitCursor espera;
    Prepara_Tablas();
    // The same currency number picks the TotalMon column and the format, so the amounts read and
    // the way they are shown belong together.
    const QString n = Numero_Moneda();
    const Formato_Importe importe(n, true);
    // Every run starts from zero, so a period without yearly files never
    // shows an earlier run's figures.
    const QString cero = importe(0);
    lblBaseFact->setText(cero);
    lblBaseCompras->setText(cero);
    lblBeneficio->setText(cero);

    // The invoices of the period through the date index, by date and number.
    auto sql = [&n](const char* tabla) {
        // Column and table names cannot be bound as parameters, so they are put into the text; the
        // dates are bound. Purchases keep their supplier in the column Cliente too, which lets one
        // query serve both tables.
        return QStringLiteral("SELECT Numero, Fecha, Cliente, TotalMon%1 FROM %2 WHERE Fecha >= ? AND Fecha < ? "
                              "ORDER BY Fecha, Numero")
            .arg(n, QString::fromUtf8(tabla));
    };
    // The upper bound is the day after the last one, and excluded, so that an invoice with a time
    // of day on the last date still counts: 01/03 to 31/03 asks for dates before 01/04.
    const QVariantList params{inicio, fin.addDays(1)};
    double totalVentas = 0, totalCompras = 0;
    // Appends the invoices of one table to its grid and adds to the running total. It is called
    // once per file, so each year continues below the previous one.
    auto pasada = [&](db::Database& base, const QString& consulta, ui::Grid* g, bool ventas) {
        db::Recordset rs = base.OpenRecordset(consulta, params);
        if (rs.IsOpen()) {
            for (; !rs.Eof(); rs.MoveNext()) {
                // The last row is always the blank one. The first invoice goes to row 1 and the
                // grid grows to 3 rows, the next goes to row 2, and so on; one blank row remains
                // at the end.
                const int r = g->Rows() - 1;
                g->SetTextMatrix(r, 1, rs.FieldText(0));
                const QVariant f = rs.Field(1);
                QDate d = f.toDate();
                // A date stored as text with a time may not convert directly; its first ten
                // characters, as in 2024-03-05, are then read as an ISO date. If that fails too,
                // the cell stays blank.
                if (!d.isValid()) d = QDate::fromString(f.toString().left(10), Qt::ISODate);
                if (d.isValid()) g->SetTextMatrix(r, 2, d.toString(QStringLiteral("dd/MM/yyyy")));
                g->SetTextMatrix(r, 3, rs.FieldText(2));
                // An invoice without a total is still listed, with a blank amount, and adds
                // nothing.
                if (!rs.FieldText(3).isEmpty()) {
                    const double v = rs.FieldDouble(3);
                    const QString t = importe(v);
                    g->SetTextMatrix(r, 4, t);
                    // Sales add the amounts as shown; purchases as stored.
                    if (ventas) totalVentas += Basico::Val(t);
                    else totalCompras += v;
                }
                g->SetRows(r + 2);
            }
        }
        rs.Close();
        // A query that fails adds no rows, and its error is cleared so that it does not carry over
        // to the next table.
        db::Err::Clear();
    };
    Grid1->SetRedraw(false);
    Grid2->SetRedraw(false);
    // A period whose first year is after its last gives an empty list: no file is opened and the
    // zeros stay.
    const QList<yearly::File> anos =
        inicio.year() <= fin.year() ? yearly::Existing(inicio.year(), fin.year()) : QList<yearly::File>();
    for (const yearly::File& f : anos) {
        db::Database base = db::Database::Open(f.path);
        if (base.IsOpen()) {
            pasada(base, sql("GralFact"), Grid1, true);
            pasada(base, sql("GralCompras"), Grid2, false);
        }
        base.Close();
        db::Err::Clear();
        // Closing runs Unload, which sets the grids and labels to null, so nothing below may run
        // after that.
        if (!Cede()) return;   // the window was closed meanwhile
    }
    Grid1->SetRedraw(true);
    Grid2->SetRedraw(true);
    const QString ventas = importe(totalVentas);
    const QString compras = importe(totalCompras);
    if (!ventas.isNull()) lblBaseFact->setText(ventas);
    if (!compras.isNull()) lblBaseCompras->setText(compras);
    // Subtracts the totals as the labels show them, not the exact sums, so that the caption's
    // subtraction agrees with its result: 100.01 and 40.02 on screen give 59.99.
    const QString beneficio = importe(Basico::Val(lblBaseFact->text()) - Basico::Val(lblBaseCompras->text()));
    if (!beneficio.isNull()) lblBeneficio->setText(beneficio);
    Label3->setText(QStringLiteral("Beneficio(") + lblBaseFact->text() + QStringLiteral(" - ") +
                    lblBaseCompras->text() + QStringLiteral("):"));
}

void FrmBen::Imprime_Informe() {
    if (!IsLoaded()) return;
    Imprime_Con_Marco([this](int& pagina, const QString& titulo) {
        print::PrinterObject& p = print::Printer();
        const int fila = Grid1->Row();
        Imprime_Periodo();
        p.SetFontBold(true);
        p.SetCurrentX(1000);
        p.Print(QStringLiteral("Facturas emitidas"));
        p.Print();
        Basico::Imprime_Grid(pagina, *Grid1, titulo);
        Imprime_Derecha(QStringLiteral("Base: ") + lblBaseFact->text());
        // Puts back the row selected before printing, from the last column to column 1, which
        // leaves out the fixed column.
        Grid1->SetRow(fila);
        Grid1->SetCol(Grid1->Cols() - 1);
        Grid1->SetColSel(1);
        p.Print();
        p.SetFontBold(true);
        p.SetCurrentX(1000);
        p.Print(QStringLiteral("Compras realizadas"));
        p.Print();
        Basico::Imprime_Grid(pagina, *Grid2, titulo);
        p.Print();
        p.Print();
        Imprime_Derecha(Label3->text() + lblBeneficio->text());
    });
}

// Prints only the dates that are filled in, and leaves the printer in bold, two lines further
// down.
void FrmBen::Imprime_Periodo() {
    print::PrinterObject& p = print::Printer();
    if (!txtFechaIni->text().isEmpty())
        Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha Inicio: "), txtFechaIni->text(), 1000, p.CurrentY());
    if (!txtFechaFin->text().isEmpty())
        Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha Fin: "), txtFechaFin->text(), 1000, p.CurrentY());
    p.SetFontBold(true);
    p.Print();
    p.Print();
}

void FrmBen::Exporta_Tablas() {
    // During a run the grids are only partly filled, so nothing is exported then.
    if (!IsLoaded() || Calculando()) return;
    if (Basico::Exporta_Excel(*Grid1)) {
        // The window may be closed between the two exports, and Grid2 would then be null.
        if (!Cede()) return;
        Basico::Exporta_Excel(*Grid2);
        return;
    }
    ui::MsgBox(QStringLiteral("No se detecta instalado Excel, por lo que se procede a exportar en formato de texto "
                              "separado por comas."),
               ui::vbExclamation, QStringLiteral("Atención"));
    for (int t = 1; t <= 2; ++t) {
        // The message and file dialogs let the window be closed meanwhile, so it is checked again
        // before a grid is used. Cancelling the file of table 1 still goes on to table 2.
        if (!IsLoaded()) return;
        ui::MsgBox(QStringLiteral("Indique a continuación la ruta donde se grabará la exportación de la TABLA %1").arg(t),
                   ui::vbInformation, QStringLiteral("Atención"));
        const QString fichero = frmFileOpen().Devuelve_Fichero(files::ProgramFolder());
        if (fichero.isEmpty() || !IsLoaded()) continue;   // a cancelled choice writes nothing
        Basico::Exporta_Texto(QString(), t == 1 ? *Grid1 : *Grid2, fichero);
    }
}
