/*
 * Lists repair orders that have no invoice yet, totalled per client, and prints or exports the
 * table. Entrar prepares the window and starts Calcula_Informe, which goes through the base form
 * to Calcula. Calcula walks the yearly files of the period, gathers hours and amounts into clients
 * held in memory, and fills the grid once the reading is over. Printing and exporting take what
 * the grid shows and compute nothing again. Build must have run before the widget pointers are
 * used, and Unload sets them back to null.
 */
#include "reports/frmORsinFact.h"

#include "common/Basico.h"
#include "common/Basico_Informes.h"
#include "common/MonedaActiva.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

#include <QCheckBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QVector>

#include <algorithm>
#include <cmath>

GARVENDO_FORM_IMPL(FrmORsinFact, frmORsinFact)

namespace frmorsinfact_impl {

FrmInforme::Opciones Marco() {
    FrmInforme::Opciones o;
    o.enter = FrmInforme::Opciones::EnterCalcula;
    o.avisoExportacion = true;
    return o;
}

// Joins hours and orders, which come from two separate queries. The separator character keeps
// number and series apart: 1 with "23" and 12 with "3" would otherwise both give "123". The series
// is case-folded, so "a" and "A" meet under one key.
QString Clave_Orden(qint64 numero, const QString& serie) {
    return QString::number(numero) + QLatin1Char('\x1f') + serie.toCaseFolded();
}

struct Orden {
    qint64 numero = 0;
    QString serie;
    QDate fecha;
    double importe = 0;
    double horas = 0;
};

// The totals horas and coste are the sums over ordenes, kept up to date as orders are appended, so
// the client row needs no second pass.
struct Cliente {
    QString nombre;   // as the first order read writes it
    double horas = 0;
    double coste = 0;
    QVector<Orden> ordenes;
};

}  // namespace frmorsinfact_impl


FrmORsinFact::FrmORsinFact() : FrmInforme(QStringLiteral("frmORsinFact"), frmorsinfact_impl::Marco()) {}

void FrmORsinFact::Build(QWidget* top) {
    SetCaption(QStringLiteral("Órdenes de reparación sin facturar"));
    SetClientSize(8400, 7200);
    Crea_Periodo(top, QStringLiteral("Fecha &Inicial:"), 120, 120, QStringLiteral("Fecha &Final:"), 4200, 120);
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    Picture1->setToolTip(QStringLiteral("Insertar Fecha"));
    chDetallar = new QCheckBox(QStringLiteral("&Detallar reparaciones"), top);
    chDetallar->setObjectName(QStringLiteral("chDetallar"));
    ui::Place(chDetallar, 120, 600, 3000, 315);
    Command1 = new QPushButton(QStringLiteral("C&alcular"), top);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Calcular el informe (Intro)"));
    ui::Place(Command1, 4200, 560, 1500, 400);

    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    ui::Place(Grid, 120, 1080, 8160, 5280);

    Command6 = Crea_Boton(top, "Command6", "&Exportar", "Exportar el informe", 3180, 6500, 1500, 500);
    Command26 = Crea_Boton(top, "Command26", "Im&primir", "Imprimir el informe", 4980, 6500, 1500, 500);
    Command2 = Crea_Boton(top, "Command2", "Salir (Esc)", "Cerrar la ventana (Esc)", 6780, 6500, 1500, 500);

    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Calcula_Informe(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Informe(); });
    QObject::connect(Command6, &QPushButton::clicked, top, [this] { Exporta_Informe(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Close(); });
}

// The widgets are children of the window, so the pointers are dropped with it; IsLoaded and Cede
// are what callers ask before using them again.
void FrmORsinFact::Unload() {
    FrmInforme::Unload();
    chDetallar = nullptr;
    Grid = nullptr;
    Command1 = Command6 = Command26 = Command2 = nullptr;
}

// Widget comes first because the steps after it use the grid and the date boxes. Cede reports
// whether the window is still there; if it was closed, no calculation is started.
void FrmORsinFact::Entrar() {
    Widget();
    Prepara_Grid();
    Periodo_Defecto();
    CentreInMain();
    Show();
    txtFechaIni->setFocus();
    if (!Cede()) return;
    Calcula_Informe();
}

void FrmORsinFact::Prepara_Grid() {
    Grid->SetRows(1);
    Grid->SetCols(3);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(0);
    // The name column takes half the grid and the two figures share the other half less 300 twips.
    // With a grid 8160 wide that gives 4080, 1890 and 1890, leaving 300 free at the right.
    const int mitad = int(std::lround(ui::toTwips(Grid->width()) / 2.0));
    const int resto = int(std::lround((mitad - 300) / 2.0));
    const int anchos[] = {mitad, resto, resto};
    const char* const titulos[] = {"Cliente/Reparaciones", "Horas", "Coste"};
    for (int c = 0; c < 3; ++c) {
        Grid->SetColWidth(c, anchos[c]);
        Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
}

void FrmORsinFact::Calcula_Informe() { Ejecuta_Calculo(false); }

void FrmORsinFact::Calcula() {
    QDate inicio, fin;
    if (!Lee_Periodo(inicio, fin)) {
        Exige_Periodo_Valido();
        return;
    }
    ui::WaitCursor espera;
    // The orders of the period through the date index, and the hours of
    // their labour lines summed per order in one pass.
    const QVariantList params{inicio, fin.addDays(1)};
    // The upper bound is the day after the final date, exclusive, so an order stamped with a time
    // on the last day still counts: up to 31/01 is asked as before 01/02.
    const QString periodo = QStringLiteral(" WHERE Fecha >= ? AND Fecha < ?");
    QVector<frmorsinfact_impl::Cliente> clientes;
    QHash<QString, int> indice;
    // With the dates the wrong way round no file is read, and the table ends up with its heading
    // alone.
    const QList<yearly::File> anos =
        inicio.year() <= fin.year() ? yearly::Existing(inicio.year(), fin.year()) : QList<yearly::File>();
    for (const yearly::File& f : anos) {
        db::Database base = db::Database::Open(f.path);
        if (base.IsOpen()) {
            // Filled anew for each file, so an equal number and series in another year does not
            // add its hours here. The query below picks lines by number alone and may bring in
            // other series; those sums lie under their own key and are not looked up.
            QHash<QString, double> horas;
            db::Recordset rh = base.OpenRecordset(
                QStringLiteral("SELECT Numero, Serie, SUM(Horas) FROM ObraReps WHERE Numero IN (SELECT Numero FROM GralReps") +
                    periodo + QStringLiteral(") GROUP BY Numero, Serie"),
                params);
            // Added rather than assigned, because series that differ just in case can arrive as
            // separate groups and share one key.
            for (; rh.IsOpen() && !rh.Eof(); rh.MoveNext())
                horas[frmorsinfact_impl::Clave_Orden(rh.FieldLong(0), rh.FieldText(1))] += rh.FieldDouble(2);
            rh.Close();
            db::Err::Clear();
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT Numero, Serie, Cliente, Importe, Envio, Fecha FROM GralReps") + periodo, params);
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                // Passed on to an invoice: its link begins with a capital F.
                if (rs.FieldText(4).startsWith(QLatin1Char('F'))) continue;
                frmorsinfact_impl::Orden o;
                o.numero = rs.FieldLong(0);
                o.serie = rs.FieldText(1);
                o.importe = rs.FieldDouble(3);
                // An order without labour lines has no entry and counts 0 hours; it is still
                // listed with its amount.
                o.horas = horas.value(frmorsinfact_impl::Clave_Orden(o.numero, o.serie), 0.0);
                const QVariant fv = rs.Field(5);
                // The field may arrive as a date or as a date with time; both end up as the plain
                // day.
                o.fecha = fv.toDate().isValid() ? fv.toDate() : fv.toDateTime().date();
                const QString nombre = rs.FieldText(2);
                const QString clave = nombre.toCaseFolded();
                // Clients are told apart by name without regard to case. The index holds positions
                // in the vector, not pointers, since appending may move the elements; the
                // reference below is therefore taken after the append.
                auto it = indice.constFind(clave);
                if (it == indice.constEnd()) {
                    it = indice.insert(clave, int(clientes.size()));
                    clientes.append(frmorsinfact_impl::Cliente{nombre, 0, 0, {}});
                }
                frmorsinfact_impl::Cliente& c = clientes[*it];
                c.horas += o.horas;
                c.coste += o.importe;
                c.ordenes.append(o);
            }
            rs.Close();
        }
        base.Close();
        db::Err::Clear();
        if (!Cede()) return;   // the window was closed meanwhile
    }
    // From here on the positions in the index no longer fit the vector. Clients with equal amounts
    // stay in the order they were first read.
    std::stable_sort(clientes.begin(), clientes.end(),
                     [](const frmorsinfact_impl::Cliente& a, const frmorsinfact_impl::Cliente& b) { return a.coste > b.coste; });

    // Amounts and hours with the decimals of article prices, read once.
    const Formato_Importe fmt(QStringLiteral("1"), false);

    const bool detalle = chDetallar->isChecked();
    Grid->SetRedraw(false);
    Grid->SetRows(1);
    for (frmorsinfact_impl::Cliente& c : clientes) {
        // The row count before growing is the index of the new row.
        const int fila = Grid->Rows();
        Grid->SetRows(fila + 1);
        Grid->SetRowTexts(fila, {c.nombre, fmt(c.horas), fmt(c.coste)});
        // Bold applies to the current cell, so the row and each column are made current in turn.
        Grid->SetRow(fila);
        for (int col = 0; col < 3; ++col) {
            Grid->SetCol(col);
            Grid->SetCellFontBold(true);
        }
        if (!detalle) continue;
        // Equal numbers from different years or series keep their reading order.
        std::stable_sort(c.ordenes.begin(), c.ordenes.end(),
                         [](const frmorsinfact_impl::Orden& a, const frmorsinfact_impl::Orden& b) { return a.numero < b.numero; });
        const int desde = Grid->Rows();
        Grid->SetRows(desde + int(c.ordenes.size()));
        for (int i = 0; i < c.ordenes.size(); ++i) {
            const frmorsinfact_impl::Orden& o = c.ordenes[i];
            Grid->SetRowTexts(desde + i, {QStringLiteral(" ") + QString::number(o.numero) + QStringLiteral(" ") + o.serie +
                                              QStringLiteral(" - ") + o.fecha.toString(QStringLiteral("dd/MM/yyyy")),
                                          fmt(o.horas), fmt(o.importe)});
        }
    }
    Grid->SetRedraw(true);
}

void FrmORsinFact::Imprime_Informe() {
    if (!IsLoaded()) return;
    Imprime_Con_Marco([this](int& pagina, const QString& titulo) {
        Imprime_Criterios();
        // The printed table begins at its second column; the names go into
        // a copy whose first column is left out.
        ui::Grid copia;
        copia.SetCols(Grid->Cols() + 1);
        copia.SetRows(Grid->Rows());
        copia.SetFixedRows(1);
        copia.SetColWidth(0, 300);
        for (int c = 0; c < Grid->Cols(); ++c) copia.SetColWidth(c + 1, Grid->ColWidth(c));
        for (int r = 0; r < Grid->Rows(); ++r) {
            QStringList textos;
            for (int c = 0; c < Grid->Cols(); ++c) textos << Grid->TextMatrix(r, c);
            copia.SetRowTexts(r, textos, 1);
        }
        // The current row is noted before printing and selected again afterwards, from the last
        // column back to the second. The window may be gone by then, so IsLoaded is asked before
        // the grid is touched.
        const int fila = Grid->Row();
        Basico::Imprime_Grid(pagina, copia, titulo);
        if (IsLoaded() && fila < Grid->Rows()) {
            Grid->SetRow(fila);
            Grid->SetCol(Grid->Cols() - 1);
            Grid->SetColSel(1);
        }
    });
}

void FrmORsinFact::Imprime_Criterios() {
    print::PrinterObject& p = print::Printer();
    // Read once so that both labels stand on the same line.
    const double y = p.CurrentY();
    if (!txtFechaIni->text().isEmpty())
        Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha inicial: "), txtFechaIni->text(), 1000, y);
    if (!txtFechaFin->text().isEmpty())
        Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha final: "), txtFechaFin->text(), 6000, y);
    p.Print();
}

void FrmORsinFact::Exporta_Informe() {
    // Nothing is exported while a calculation is still under way.
    if (!IsLoaded() || Calculando()) return;
    Exporta_Rejilla(*Grid);
}
