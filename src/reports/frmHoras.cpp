/*
 * Builds a report window over the labour lines of repair orders, invoices and delivery notes, read
 * from the yearly database files of a period. It shows either a table with one row per technician,
 * client or labour type and one column per month, in hours or amounts, or a plain list of labour
 * lines with two totals. Entrar lays out the window, fills the boxes and runs the first
 * computation; later ones go through Calcula_Informe to Calcula, which prepares the grid and hands
 * over to one of two fillers. The report type is the text of its box, compared with the constants
 * below. Printing and exporting work from what the grid holds. The fillers let events run between
 * files, so the window can close in mid-computation, and what follows such a pause has to check
 * for it.
 */
#include "reports/frmHoras.h"

#include "common/Basico.h"
#include "common/Basico_Informes.h"
#include "common/Basico_Localizador.h"
#include "common/MonedaActiva.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVector>

#include <algorithm>

GARVENDO_FORM_IMPL(FrmHoras, frmHoras)

namespace frmhoras_impl {

FrmInforme::Opciones Marco() {
    FrmInforme::Opciones o;
    o.enter = FrmInforme::Opciones::EnterNada;
    o.f6Calcula = true;
    o.fechaEnTitulo = false;
    o.avisoExportacion = true;
    o.colocacion = FrmInforme::Opciones::LlenaArea;
    return o;
}

// These texts are both the entries of the type box and the identifiers of the reports: Elige_Tipo,
// Prepara_Rejilla and Calcula compare the box's current text with them. A new type needs an entry
// in Entrar, a heading in Prepara_Rejilla and a branch in Calcula.
const char* const kTecnico = "Horas mensuales por técnico";
const char* const kCliente = "Horas mensuales por cliente";
const char* const kTipo = "Horas mensuales por tipo de mano de obra";
const char* const kDetalle = "Horas detalladas";
const char* const kFactTecnico = "Facturación mensual por técnico";
const char* const kFactCliente = "Facturación mensual por cliente";
const char* const kFactActividad = "Facturación mensual por actividad";

// The constants are UTF-8 bytes with accented letters, so they are decoded as UTF-8 both when the
// box is filled and when its text is compared.
QString T(const char* s) { return QString::fromUtf8(s); }

// The document kind of the document box: "" names none.
QString Tipo_Documento(const QString& texto) {
    // The result completes the table names of the queries: "Facturas" gives Fact, hence GralFact
    // and ObraFact. The box is editable, so other text can arrive here; the match is exact, and an
    // empty result makes both fillers skip the query. Only these three fixed words therefore reach
    // the SQL text.
    if (texto == QLatin1String("Facturas")) return QStringLiteral("Fact");
    if (texto == QLatin1String("Albaranes")) return QStringLiteral("Alb");
    if (texto == QString::fromUtf8("O. Reparación")) return QStringLiteral("Reps");
    return QString();
}

}  // namespace frmhoras_impl


FrmHoras::FrmHoras() : FrmInforme(QStringLiteral("frmHoras"), frmhoras_impl::Marco()) {}

void FrmHoras::Build(QWidget* top) {
    SetCaption(QStringLiteral("Estadística de horas de mano de obra"));
    SetSize(11600, 7600);

    pctFrame1 = new QWidget(top);
    pctFrame1->setObjectName(QStringLiteral("pctFrame1"));
    // The frames and the grid where Ajusta_Ventana puts them in the window's
    // first size.
    ui::Place(pctFrame1, 1540, 60, 8400, 1700);
    Crea_Periodo(pctFrame1, QStringLiteral("Fecha Inicial:"), 60, 60, QStringLiteral("Fecha Final:"), 4000, 60);

    auto* l2 = new QLabel(QStringLiteral("T&ipo:"), pctFrame1);
    ui::Place(l2, 60, 480, 1300, 285);
    cmbTipo = new QComboBox(pctFrame1);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    ui::Place(cmbTipo, 1360, 440, 4500, 330);
    l2->setBuddy(cmbTipo);

    lblTecnico = new QLabel(QString::fromUtf8("Técnico:"), pctFrame1);
    lblTecnico->setObjectName(QStringLiteral("lblTecnico"));
    ui::Place(lblTecnico, 60, 860, 1300, 285);
    cmbTecnico = new QComboBox(pctFrame1);
    cmbTecnico->setObjectName(QStringLiteral("cmbTecnico"));
    ui::HazEditable(cmbTecnico);
    // Text typed in the box is not added to its list. It still counts as a filter, since the
    // fillers read the box's current text and not the selected entry.
    cmbTecnico->setInsertPolicy(QComboBox::NoInsert);
    ui::Place(cmbTecnico, 1360, 820, 4500, 330);
    lblTecnico->setBuddy(cmbTecnico);

    auto* l5 = new QLabel(QStringLiteral("&Documento:"), pctFrame1);
    ui::Place(l5, 60, 1240, 1300, 285);
    cmbDocumento = new QComboBox(pctFrame1);
    cmbDocumento->setObjectName(QStringLiteral("cmbDocumento"));
    ui::HazEditable(cmbDocumento);
    cmbDocumento->setInsertPolicy(QComboBox::NoInsert);
    cmbDocumento->addItems({QString::fromUtf8("O. Reparación"), QStringLiteral("Facturas"), QStringLiteral("Albaranes")});
    ui::Place(cmbDocumento, 1360, 1200, 3000, 330);
    // The buddy link is what lets the letter marked with & in the label move the focus to the box.
    l5->setBuddy(cmbDocumento);
    command1 = new QPushButton(QStringLiteral("&Calcular"), pctFrame1);
    command1->setObjectName(QStringLiteral("command1"));
    command1->setToolTip(QStringLiteral("Calcular el informe (F6)"));
    ui::Place(command1, 6400, 900, 1500, 700);

    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    ui::Place(Grid, 120, 1900, 11240, 3880);
    // The cover has the grid's rectangle and takes its place with a waiting message while Calcula
    // works; outside a computation it stays hidden.
    pctTapadera = new QWidget(top);
    pctTapadera->setObjectName(QStringLiteral("pctTapadera"));
    pctTapadera->setAutoFillBackground(true);
    ui::Place(pctTapadera, 120, 1900, 11240, 3880);
    Label1 = new QLabel(QStringLiteral("Procesando la información, espere por favor ..."), pctTapadera);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    ui::Place(Label1, 100, 1800, 11160, 400);
    pctTapadera->hide();

    pctFrame2 = new QWidget(top);
    pctFrame2->setObjectName(QStringLiteral("pctFrame2"));
    ui::Place(pctFrame2, 5480, 5980, 6000, 1200);
    Label12 = new QLabel(QStringLiteral("Total horas:"), pctFrame2);
    Label12->setObjectName(QStringLiteral("Label12"));
    ui::Place(Label12, 0, 60, 1200, 285);
    Label11 = new QLabel(pctFrame2);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::Place(Label11, 1200, 60, 1000, 285);
    Label10 = new QLabel(QStringLiteral("Total base:"), pctFrame2);
    Label10->setObjectName(QStringLiteral("Label10"));
    ui::Place(Label10, 2800, 60, 1200, 285);
    Label8 = new QLabel(pctFrame2);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::Place(Label8, 4000, 60, 1500, 285);
    Command6 = new QPushButton(QStringLiteral("E&xportar"), pctFrame2);
    Command6->setObjectName(QStringLiteral("Command6"));
    Command6->setToolTip(QStringLiteral("Exportar el informe"));
    ui::Place(Command6, 1300, 420, 1500, 700);
    Command26 = new QPushButton(QStringLiteral("&Imprimir"), pctFrame2);
    Command26->setObjectName(QStringLiteral("Command26"));
    Command26->setToolTip(QStringLiteral("Imprimir el informe"));
    ui::Place(Command26, 2900, 420, 1500, 700);
    command2 = new QPushButton(QStringLiteral("Salir (Esc)"), pctFrame2);
    command2->setObjectName(QStringLiteral("command2"));
    command2->setToolTip(QStringLiteral("Cerrar la ventana (Esc)"));
    ui::Place(command2, 4500, 420, 1500, 700);
    Muestra_Totales(false);

    // The window is the context object of these connections, so they end with it and no lambda
    // runs on this form's cleared pointers afterwards. The activated signal comes only from a
    // choice by the user, not from setCurrentIndex.
    QObject::connect(cmbTipo, &QComboBox::activated, top, [this] { Elige_Tipo(); });
    QObject::connect(command1, &QPushButton::clicked, top, [this] { Calcula_Informe(); });
    QObject::connect(Command6, &QPushButton::clicked, top, [this] { Exporta_Informe(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Informe(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Close(); });
}

// The widgets are children of the window, or of frames inside it, so the pointers are only cleared
// here and not deleted. Code that may run after a closing has to check before it uses them.
void FrmHoras::Unload() {
    FrmInforme::Unload();
    cmbTipo = cmbTecnico = cmbDocumento = nullptr;
    lblTecnico = Label1 = Label12 = Label11 = Label10 = Label8 = nullptr;
    Grid = nullptr;
    pctTapadera = pctFrame1 = pctFrame2 = nullptr;
    command1 = Command6 = Command26 = command2 = nullptr;
}

// Opens the window in one of two modes: with boFacturacion the type box offers the three amount
// reports, otherwise the three hour tables and the detailed list. The first report of the mode is
// computed at once for the default period.
void FrmHoras::Entrar(bool boFacturacion) {
    Ajusta_Ventana();
    cmbTipo->clear();
    if (boFacturacion)
        cmbTipo->addItems({frmhoras_impl::T(frmhoras_impl::kFactTecnico), frmhoras_impl::T(frmhoras_impl::kFactCliente), frmhoras_impl::T(frmhoras_impl::kFactActividad)});
    else
        cmbTipo->addItems({frmhoras_impl::T(frmhoras_impl::kTecnico), frmhoras_impl::T(frmhoras_impl::kCliente), frmhoras_impl::T(frmhoras_impl::kTipo), frmhoras_impl::T(frmhoras_impl::kDetalle)});
    // In the amount mode the technician box is hidden but still read as a filter. Rellena_Tecnicos
    // leaves it empty further down, so that no technician narrows those reports.
    cmbTecnico->setVisible(!boFacturacion);
    lblTecnico->setVisible(!boFacturacion);
    cmbDocumento->setEditText(QString::fromUtf8("O. Reparación"));
    cmbDocumento->setCurrentIndex(0);
    Periodo_Defecto();
    txtFechaIni->setFocus();
    Show();
    // Events have run, and the user may have closed the window; the widget pointers would then be
    // null, so nothing below may be touched.
    if (!Cede()) return;
    cmbTipo->setCurrentIndex(0);
    // Selecting the entry from code does not emit activated, so the technician box has to be
    // brought into line by hand.
    Elige_Tipo();
    Grid->SetRows(0);
    // This has to come before the computation, which takes the text of the technician box as its
    // filter.
    Rellena_Tecnicos();
    Calcula_Informe();
}

// Centres the upper frame, puts the lower one in the bottom right corner and gives the grid the
// space between, reckoning in twips. A window area of 11480 by 7180 puts the upper frame at (11480
// - 8400) / 2 = 1540, the lower one at 5480, 5980, and makes the grid 11240 wide and 5980 - 1900 -
// 200 = 3880 high, the figures Build starts with.
void FrmHoras::Ajusta_Ventana() {
    Widget();
    Llena_Area();
    QWidget* top = Widget();
    const int ancho = ui::toTwips(top->width());
    const int alto = ui::toTwips(top->height());
    pctFrame1->move(ui::twips(std::max(0, (ancho - ui::toTwips(pctFrame1->width())) / 2)), ui::twips(60));
    // The lower limits keep a small window usable: with the lower frame at 2600 and the grid
    // starting at 1900, the grid gets its minimum height of 600 and ends at 2500, still above the
    // buttons.
    const int topP2 = std::max(2600, alto - ui::toTwips(pctFrame2->height()));
    pctFrame2->move(ui::twips(std::max(0, ancho - ui::toTwips(pctFrame2->width()))), ui::twips(topP2));
    const int izq = ui::toTwips(Grid->x());
    const int alto_g = std::max(600, topP2 - ui::toTwips(Grid->y()) - 200);
    const int ancho_g = std::max(2000, ancho - 2 * izq);
    Grid->resize(ui::twips(ancho_g), ui::twips(alto_g));
    pctTapadera->setGeometry(Grid->geometry());
    // The label lives inside the cover, so its position depends on the grid's size and not on
    // where the grid stands. Being 400 high, it is centred by starting 200 above the middle.
    Label1->setGeometry(ui::twips(100), std::max(0, Grid->height() / 2 - ui::twips(200)),
                        std::max(ui::twips(200), Grid->width() - ui::twips(200)), ui::twips(400));
}

// Only the detailed list lets the technician be changed. Disabling the box keeps its text, and the
// monthly tables go on filtering by it.
void FrmHoras::Elige_Tipo() {
    const bool detalle = cmbTipo->currentText() == frmhoras_impl::T(frmhoras_impl::kDetalle);
    cmbTecnico->setEnabled(detalle);
    lblTecnico->setEnabled(detalle);
}

void FrmHoras::Rellena_Tecnicos() {
    cmbTecnico->clear();
    cmbTecnico->addItems(Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                QStringLiteral("SELECT Nombre FROM Vendedores ORDER BY Nombre"), true));
    // Filling an empty combo box selects its first entry, which would filter by that technician.
    // Clearing the selection and the text makes the starting state "all technicians".
    cmbTecnico->setCurrentIndex(-1);
    cmbTecnico->setEditText(QString());
    db::Err::Clear();
}

void FrmHoras::Muestra_Totales(bool visibles) {
    Label12->setVisible(visibles);
    Label11->setVisible(visibles);
    Label10->setVisible(visibles);
    Label8->setVisible(visibles);
}

// Sets up the header for the chosen report. The detailed list gets its six final columns here; the
// monthly tables get only the name column, and Calcula_Tabla_Mensual adds the months and TOTAL
// once it knows the period.
void FrmHoras::Prepara_Rejilla() {
    const QString tipo = cmbTipo->currentText();
    Grid->Clear();
    Grid->SetFixedCols(0);
    if (tipo == frmhoras_impl::T(frmhoras_impl::kDetalle)) {
        Grid->SetCols(6);
        Grid->SetRows(1);
        Grid->SetFixedRows(1);
        const int anchos[] = {300, 800, 800, 2900, 2800, 1500};
        // The first title has to stay empty: Imprime_Informe recognises the detailed list by the
        // blank top left cell, and prints grids with a heading there in another way.
        const char* const titulos[] = {"", "Horas", "Nº Rep.", "Concepto", "Técnico", "Base Imponible"};
        for (int c = 0; c < 6; ++c) {
            Grid->SetColWidth(c, anchos[c]);
            Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
        }
        return;
    }
    QString cabecera;
    if (tipo == frmhoras_impl::T(frmhoras_impl::kTecnico) || tipo == frmhoras_impl::T(frmhoras_impl::kFactTecnico))
        cabecera = QString::fromUtf8("Técnico");
    else if (tipo == frmhoras_impl::T(frmhoras_impl::kCliente) || tipo == frmhoras_impl::T(frmhoras_impl::kFactCliente))
        cabecera = QStringLiteral("Cliente");
    else if (tipo == frmhoras_impl::T(frmhoras_impl::kTipo) || tipo == frmhoras_impl::T(frmhoras_impl::kFactActividad))
        cabecera = QStringLiteral("Tipo M.O.");
    Grid->SetCols(1);
    Grid->SetRows(1);
    Grid->SetFixedRows(1);
    Grid->SetColWidth(0, 1500);
    Grid->SetTextMatrix(0, 0, cabecera);
}

void FrmHoras::Calcula_Informe() { Ejecuta_Calculo(false); }

void FrmHoras::Calcula() {
    QDate inicio, fin;
    // An unusable period ends the run before the grid, the cursor or the totals are touched, so
    // the previous result stays on screen.
    if (!Lee_Periodo(inicio, fin)) {
        Exige_Periodo_Valido();
        return;
    }
    // Override cursors are stacked, so this one needs its restore at the end whatever happens in
    // between. The fillers return here even when the window has closed, and the restore stands
    // outside the checks.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Grid->hide();
    pctTapadera->show();
    pctTapadera->raise();
    Prepara_Rejilla();
    Muestra_Totales(false);
    // The fillers let events run, so the window may be closed and even opened again before they
    // return. Comparing this value afterwards tells whether the widgets still belong to the
    // opening that started the run.
    const quint64 apertura = Apertura();
    const QString tipo = cmbTipo->currentText();
    // The first three arguments choose the grouping, one of them true in each call, and the last
    // chooses amounts instead of hours. The billing per client, for instance, passes true, false,
    // false, true: rows by client, summing the lines' Total.
    if (tipo == frmhoras_impl::T(frmhoras_impl::kTecnico))
        Calcula_Tabla_Mensual(false, true, false, false);
    else if (tipo == frmhoras_impl::T(frmhoras_impl::kCliente))
        Calcula_Tabla_Mensual(true, false, false, false);
    else if (tipo == frmhoras_impl::T(frmhoras_impl::kTipo))
        Calcula_Tabla_Mensual(false, false, true, false);
    else if (tipo == frmhoras_impl::T(frmhoras_impl::kFactTecnico))
        Calcula_Tabla_Mensual(false, true, false, true);
    else if (tipo == frmhoras_impl::T(frmhoras_impl::kFactCliente))
        Calcula_Tabla_Mensual(true, false, false, true);
    else if (tipo == frmhoras_impl::T(frmhoras_impl::kFactActividad))
        Calcula_Tabla_Mensual(false, false, true, true);
    else if (tipo == frmhoras_impl::T(frmhoras_impl::kDetalle)) {
        Lista_Horas_Detalladas();
        // The monthly tables carry their own TOTAL row, so the labels under the grid appear only
        // for the detailed list.
        if (IsLoaded() && Apertura() == apertura) Muestra_Totales(true);
    }
    if (IsLoaded() && Apertura() == apertura) {
        pctTapadera->hide();
        Grid->show();
    }
    QApplication::restoreOverrideCursor();
}

void FrmHoras::Calcula_Tabla_Mensual(bool boPorCliente, bool boPorTecnico, bool boPorTipo, bool boImportes) {
    QDate inicio, fin;
    if (!Lee_Periodo(inicio, fin)) return;
    // The months of the period, in calendar order, then TOTAL.
    QVector<QDate> meses;
    // Both ends are taken to the first of their month, so partly covered months get a column:
    // 15/11/2023 to 10/02/2024 gives 11/2023, 12/2023, 01/2024 and 02/2024. Stepping from day 1
    // also avoids the shorter months cutting the day.
    for (QDate m(inicio.year(), inicio.month(), 1); m <= QDate(fin.year(), fin.month(), 1); m = m.addMonths(1))
        meses.append(m);
    const int nMeses = int(meses.size());
    Grid->SetCols(1 + nMeses + 1);
    for (int i = 0; i < nMeses; ++i) {
        Grid->SetColWidth(1 + i, 1200);
        Grid->SetTextMatrix(0, 1 + i, meses[i].toString(QStringLiteral("MM/yyyy")));
    }
    Grid->SetColWidth(1 + nMeses, 1300);
    Grid->SetTextMatrix(0, 1 + nMeses, QStringLiteral("TOTAL"));
    // The names take the width the figures leave, so that TOTAL stands next
    // to the months it adds up rather than across the grid from them.
    const int libre = ui::toTwips(Grid->width()) - 1200 * nMeses - 1300 - 400;
    // With a grid 11240 wide and four months, 11240 - 4800 - 1300 - 400 leaves 4740 for the names.
    // With twelve months the result is negative and the minimum of 1500 applies.
    Grid->SetColWidth(0, std::max(1500, libre));

    // The table is gathered in memory, private to this run: one row per key
    // (keys that differ only in letter case share the row of the first met).
    struct Fila {
        QString nombre;
        QVector<double> valores;   // one per month
        double total = 0;
    };
    QVector<Fila> filas;
    // Maps the case-folded key to its index in filas. An index stays valid when the vector grows,
    // where a pointer to a row might not.
    QHash<QString, int> posiciones;
    const QString tecnicoFiltro = cmbTecnico->currentText();
    const QString tipo = frmhoras_impl::Tipo_Documento(cmbDocumento->currentText());

    // Without a known document kind the table is still drawn, with just the header and a TOTAL row
    // of zeros. In the join a null series is turned into an empty one on both sides, because in
    // SQL null does not equal null and those documents would lose their lines.
    if (!tipo.isEmpty() && nMeses > 0) {
        // The documents of the period through the date index, joined to their
        // labour lines by number and series through the lines' index.
        const QString sql =
            QStringLiteral("SELECT g.Fecha, g.Cliente, l.Horas, l.Nombre, l.Tecnico, l.Total FROM Gral%1 AS g "
                           "INNER JOIN Obra%1 AS l ON l.Numero = g.Numero AND IIf(l.Serie Is Null, '', l.Serie) = "
                           "IIf(g.Serie Is Null, '', g.Serie) WHERE g.Fecha >= ? AND g.Fecha < ?")
                .arg(tipo);
        // The upper bound is the day after the final date and is excluded, so a document of the
        // last day counts even if its date carries a time.
        const QVariantList params{inicio, fin.addDays(1)};
        for (const yearly::File& f : yearly::Existing(inicio.year(), fin.year())) {
            db::Database base = db::Database::Open(f.path);
            if (base.IsOpen()) {
                db::Recordset rs = base.OpenRecordset(sql, params);
                if (rs.IsOpen()) {
                    for (; !rs.Eof(); rs.MoveNext()) {
                        const QString tecnico = rs.FieldText(4);
                        if (!tecnicoFiltro.isEmpty() && tecnico != tecnicoFiltro) continue;
                        const QDate fecha = Fecha_Campo(rs.Field(0));
                        // The column index counts months from the start of the period: with a
                        // start in 11/2023, a document of 05/02/2024 gives 12 + 2 - 11 = 3, the
                        // fourth column. The check below keeps an index outside the table, such as
                        // the negative one of an invalid date, from reaching valores.
                        const int mes = (fecha.year() - inicio.year()) * 12 + fecha.month() - inicio.month();
                        if (mes < 0 || mes >= nMeses) continue;
                        const QString clave = boPorCliente   ? rs.FieldText(1)
                                              : boPorTecnico ? tecnico
                                              : boPorTipo    ? rs.FieldText(3)
                                                             : QString();
                        // Field 5 of the query is the line's Total and field 2 its Horas.
                        const double valor = rs.FieldDouble(boImportes ? 5 : 2);
                        const QString plegada = clave.toCaseFolded();
                        auto it = posiciones.constFind(plegada);
                        int pos;
                        if (it == posiciones.constEnd()) {
                            pos = int(filas.size());
                            posiciones.insert(plegada, pos);
                            filas.append(Fila{clave, QVector<double>(nMeses, 0.0), 0.0});
                        } else {
                            pos = *it;
                        }
                        filas[pos].valores[mes] += valor;
                        filas[pos].total += valor;
                    }
                }
                rs.Close();
            }
            base.Close();
            db::Err::Clear();
            // Events run only once the file is closed, so leaving here keeps no database open.
            if (!Cede()) return;   // the window was closed meanwhile
        }
    }

    // By TOTAL descending; equal totals keep the order first met.
    std::stable_sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) { return a.total > b.total; });
    const Formato_Importe importe(QStringLiteral("1"), false);
    // Lines without a technician, client or labour name make a row too, and
    // it says so.
    const QString sinClave = boPorCliente   ? QStringLiteral("(sin cliente)")
                             : boPorTecnico ? QString::fromUtf8("(sin técnico)")
                                            : QStringLiteral("(sin tipo)");
    QVector<double> sumas(nMeses, 0.0);
    double sumaTotal = 0;
    Grid->SetRedraw(false);
    // One row for the header, one per key and one for TOTAL: three keys make five rows.
    Grid->SetRows(1 + int(filas.size()) + 1);
    for (int i = 0; i < filas.size(); ++i) {
        const Fila& f = filas[i];
        const int r = i + 1;
        // An empty key and one made of blanks are different keys, so they can give two rows with
        // this same text.
        Grid->SetTextMatrix(r, 0, f.nombre.trimmed().isEmpty() ? sinClave : f.nombre);
        for (int m = 0; m < nMeses; ++m) {
            Grid->SetTextMatrix(r, 1 + m, importe(f.valores[m]));
            sumas[m] += f.valores[m];
        }
        Grid->SetTextMatrix(r, 1 + nMeses, importe(f.total));
        sumaTotal += f.total;
    }
    const int r = Grid->Rows() - 1;
    Grid->SetTextMatrix(r, 0, QStringLiteral("TOTAL"));
    for (int m = 0; m < nMeses; ++m) Grid->SetTextMatrix(r, 1 + m, importe(sumas[m]));
    Grid->SetTextMatrix(r, 1 + nMeses, importe(sumaTotal));
    Grid->SetRedraw(true);
}

// Lists the labour lines one by one and sums their hours and amounts on the way. Everything is
// gathered in memory first, so the grid and the total labels are filled only when all the files
// have been read.
void FrmHoras::Lista_Horas_Detalladas() {
    Grid->SetRows(1);
    double horas = 0;
    double total = 0;
    QDate inicio, fin;
    const QString tipo = frmhoras_impl::Tipo_Documento(cmbDocumento->currentText());
    const QString tecnicoFiltro = cmbTecnico->currentText();
    struct Linea { QString horas, numero, nombre, tecnico, importe; };
    QVector<Linea> lineas;
    const Formato_Importe importe(QStringLiteral("1"), false);
    if (Lee_Periodo(inicio, fin) && !tipo.isEmpty() && inicio.year() <= fin.year()) {
        // The documents of the period through the date index, highest number
        // first, each with its own labour lines (by number and series).
        const QString sql =
            QStringLiteral("SELECT g.Numero, l.Nombre, l.Horas, l.Total, l.Tecnico FROM Gral%1 AS g "
                           "INNER JOIN Obra%1 AS l ON l.Numero = g.Numero AND IIf(l.Serie Is Null, '', l.Serie) = "
                           "IIf(g.Serie Is Null, '', g.Serie) WHERE g.Fecha >= ? AND g.Fecha < ? "
                           "ORDER BY g.Numero DESC, g.Serie")
                .arg(tipo);
        const QVariantList params{inicio, fin.addDays(1)};
        // The query's order holds within one file; the lines of the following file are appended
        // after it, so numbers are not in descending order across the whole list.
        for (const yearly::File& f : yearly::Existing(inicio.year(), fin.year())) {
            db::Database base = db::Database::Open(f.path);
            if (base.IsOpen()) {
                db::Recordset rs = base.OpenRecordset(sql, params);
                if (rs.IsOpen()) {
                    for (; !rs.Eof(); rs.MoveNext()) {
                        const QString tecnico = rs.FieldText(4);
                        if (!tecnicoFiltro.isEmpty() && tecnico != tecnicoFiltro) continue;
                        Linea l;
                        l.numero = Basico::Numero_SQL(rs.FieldDouble(0));
                        l.nombre = rs.FieldText(1);
                        l.tecnico = tecnico;
                        // A null figure leaves its cell blank and adds nothing, which keeps it
                        // distinct on screen from a recorded zero.
                        if (!rs.FieldIsNull(2)) {
                            l.horas = Basico::Numero_SQL(rs.FieldDouble(2));
                            horas += rs.FieldDouble(2);
                        }
                        if (!rs.FieldIsNull(3)) {
                            l.importe = importe(rs.FieldDouble(3));
                            total += rs.FieldDouble(3);
                        }
                        lineas.append(l);
                    }
                }
                rs.Close();
            }
            base.Close();
            db::Err::Clear();
            if (!Cede()) return;   // the window was closed meanwhile
        }
    }
    Grid->SetRedraw(false);
    Grid->SetRows(1 + int(lineas.size()));
    for (int i = 0; i < lineas.size(); ++i) {
        const Linea& l = lineas[i];
        // The five texts start at column 1, since column 0 is the blank one of this layout.
        Grid->SetRowTexts(i + 1, {l.horas, l.numero, l.nombre, l.tecnico, l.importe}, 1);
    }
    Grid->SetRedraw(true);
    Label11->setText(Basico::Numero_SQL(horas));
    Label8->setText(importe(total));
}

void FrmHoras::Imprime_Informe() {
    if (!IsLoaded()) return;
    Imprime_Con_Marco([this](int& pagina, const QString& titulo) {
        Imprime_Filtros();
        // The grid printer leaves column 0 out; the monthly tables name their
        // rows there, so they print from a copy that has the names as its
        // first printed column.
        if (Grid->TextMatrix(0, 0).isEmpty()) {
            Basico::Imprime_Grid(pagina, *Grid, titulo);
        } else {
            // The copy has one column more, with an empty column 0 of no width for the grid
            // printer to leave out. Each original column c moves to c + 1 with its width and
            // texts, header row included.
            ui::Grid copia;
            copia.SetCols(Grid->Cols() + 1);
            copia.SetRows(Grid->Rows());
            copia.SetColWidth(0, 0);
            for (int c = 0; c < Grid->Cols(); ++c) {
                copia.SetColWidth(c + 1, Grid->ColWidth(c));
                for (int r = 0; r < Grid->Rows(); ++r) copia.SetTextMatrix(r, c + 1, Grid->TextMatrix(r, c));
            }
            Basico::Imprime_Grid(pagina, copia, titulo);
        }
        // isVisibleTo asks whether the label would show if the window did, so the answer follows
        // Muestra_Totales and not the window's own state. The totals line is printed for the
        // detailed list only.
        if (Label11->isVisibleTo(Widget()))
            Imprime_Derecha(QStringLiteral("Total horas: ") + Label11->text() + QStringLiteral("     Total base: ") +
                            Label8->text());
    });
}

void FrmHoras::Imprime_Filtros() {
    print::PrinterObject& p = print::Printer();
    const QString ini = txtFechaIni->text();
    const QString fin = txtFechaFin->text();
    // The height is read once so that both dates stand on the same line, the final one further
    // right.
    const double y = p.CurrentY();
    bool linea = false;
    if (!ini.isEmpty()) {
        Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha inicial: "), ini, 1000, y);
        linea = true;
    }
    if (!fin.isEmpty()) {
        Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha final: "), fin, 6000, y);
        linea = true;
    }
    // The technician filters every report type, the monthly tables too while
    // its box is disabled: the paper says so whenever it does.
    const QString tecnico = cmbTecnico->currentText();
    if (!tecnico.isEmpty()) {
        // The technician goes below the dates when at least one was printed, and otherwise takes
        // their line.
        const double yt = linea ? p.CurrentY() : y;
        Basico::Imprime_Etiqueta_Valor(QString::fromUtf8("Técnico: "), tecnico, 1000, yt);
    }
    p.SetFontBold(true);
    p.Print();
}

void FrmHoras::Exporta_Informe() {
    // During a computation the export button can still be pressed when events run, and the grid
    // would hold only its header or part of the result.
    if (!IsLoaded() || Calculando()) return;
    Exporta_Rejilla(*Grid);
}
