/*
 * Lists the repair orders of a period from the yearly data files, with their count and the sum of
 * their amounts, and prints that list. Entrar places and shows the window, prepares the grid and
 * the technicians, then starts a first listing; the button wired in Build starts later ones.
 * Calcula collects the rows before it touches the grid and the two labels, and Imprime_Informe
 * prints those as they stand. Build sets the widget pointers and Unload clears them, so code that
 * lets events run must check that the window is still there before using them.
 */
#include "reports/frmReps.h"

#include "common/Basico.h"
#include "common/Basico_Informes.h"
#include "common/Basico_Localizador.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVector>

#include <algorithm>
#include <cmath>

GARVENDO_FORM_IMPL(FrmReps, frmReps)

namespace frmreps_impl {

// A free function because its result is an argument of the base constructor, when no member of
// FrmReps may be used yet.
FrmInforme::Opciones Marco() {
    FrmInforme::Opciones o;
    o.enter = FrmInforme::Opciones::EnterCalcula;
    o.colocacion = FrmInforme::Opciones::LlenaArea;
    return o;
}

}  // namespace frmreps_impl

FrmReps::FrmReps() : FrmInforme(QStringLiteral("frmReps"), frmreps_impl::Marco()) {}

// The positions are in twips and give a starting layout; Ajusta_Ventana later moves both panels
// and resizes the grid. The widgets have top or a panel inside it as parent, so Qt deletes them
// with it.
void FrmReps::Build(QWidget* top) {
    SetCaption(QStringLiteral("Listado de reparaciones efectuadas"));
    SetSize(11600, 7600);

    Picture23 = new QWidget(top);
    Picture23->setObjectName(QStringLiteral("Picture23"));
    Picture23->resize(ui::twips(10400), ui::twips(900));
    Crea_Periodo(Picture23, QStringLiteral("Fecha &Inicial:"), 60, 60, QStringLiteral("F&echa Final:"), 3400, 60);
    auto* l4 = new QLabel(QStringLiteral("&Responsable:"), Picture23);
    ui::Place(l4, 60, 500, 1300, 285);
    cmbTecnico = new QComboBox(Picture23);
    cmbTecnico->setObjectName(QStringLiteral("cmbTecnico"));
    ui::HazEditable(cmbTecnico);
    // Without NoInsert, Enter on a typed name would add that name to the list.
    cmbTecnico->setInsertPolicy(QComboBox::NoInsert);
    ui::Place(cmbTecnico, 1360, 460, 3800, 330);
    l4->setBuddy(cmbTecnico);
    Command1 = new QPushButton(QStringLiteral("&Listar"), Picture23);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Listar las reparaciones del periodo (Intro)"));
    ui::Place(Command1, 7000, 60, 1500, 700);

    auto* l6 = new QLabel(QStringLiteral("Reparaciones efectuadas:"), top);
    ui::Place(l6, 120, 1000, 4000, 285);
    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    ui::Place(Grid, 120, 1300, 11360, 5000);

    Picture2 = new QWidget(top);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->resize(ui::twips(9000), ui::twips(900));
    auto* l12 = new QLabel(QStringLiteral("Total reparaciones:"), Picture2);
    ui::Place(l12, 0, 60, 1900, 285);
    Label11 = new QLabel(Picture2);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::Place(Label11, 1900, 60, 900, 285);
    auto* l10 = new QLabel(QStringLiteral("Total base:"), Picture2);
    ui::Place(l10, 0, 420, 1900, 285);
    Label8 = new QLabel(Picture2);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::Place(Label8, 1900, 420, 1500, 285);
    Command26 = new QPushButton(QStringLiteral("&Imprimir"), Picture2);
    Command26->setObjectName(QStringLiteral("Command26"));
    Command26->setToolTip(QStringLiteral("Imprimir el listado"));
    ui::Place(Command26, 5700, 60, 1500, 700);
    command2 = new QPushButton(QStringLiteral("Salir (Esc)"), Picture2);
    command2->setObjectName(QStringLiteral("command2"));
    command2->setToolTip(QStringLiteral("Cerrar la ventana (Esc)"));
    ui::Place(command2, 7400, 60, 1500, 700);

    // With top as context object the connections end when it is destroyed, so no lambda runs for
    // widgets that are gone.
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Lista_Reparaciones(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Informe(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Close(); });
}

void FrmReps::Unload() {
    FrmInforme::Unload();
    cmbTecnico = nullptr;
    Grid = nullptr;
    Label11 = Label8 = nullptr;
    Command1 = Command26 = command2 = nullptr;
    Picture23 = Picture2 = nullptr;
}

// The order matters: the window gets its size first because Prepara_Rejilla derives the column
// widths from the grid's width, and the technicians are reset before the listing, which therefore
// starts without that filter.
void FrmReps::Entrar() {
    Ajusta_Ventana();
    Periodo_Defecto();
    txtFechaIni->setFocus();
    Show();
    // The window can be closed while events run; the grid and combo pointers would then be null.
    if (!Cede()) return;
    Prepara_Rejilla();
    Rellena_Tecnicos();
    Lista_Reparaciones();
}

// Works in twips and converts at each pixel boundary. In an area of 11600 by 7600 the filter panel
// goes to x = (11600 - 10400) / 2 = 600, the totals panel to x = 2500, y = 6600, and the grid gets
// about 11360 by 5300. The lower limits keep sizes and positions from turning negative in a small
// area.
void FrmReps::Ajusta_Ventana() {
    Widget();
    Llena_Area();
    QWidget* top = Widget();
    const int ancho = ui::toTwips(top->width());
    const int alto = ui::toTwips(top->height());
    Picture23->move(ui::twips(std::max(0, (ancho - ui::toTwips(Picture23->width())) / 2)), ui::twips(60));
    const int topP2 = std::max(1400, alto - ui::toTwips(Picture2->height()) - 100);
    Picture2->move(ui::twips(std::max(0, ancho - ui::toTwips(Picture2->width()) - 100)), ui::twips(topP2));
    const int izq = ui::toTwips(Grid->x());
    Grid->resize(ui::twips(std::max(2000, ancho - 2 * izq)), ui::twips(std::max(600, topP2 - ui::toTwips(Grid->y()))));
}

void FrmReps::Prepara_Rejilla() {
    Grid->SetRows(2);
    Grid->SetCols(6);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->Clear();
    Grid->SetRow(0);
    // The two text columns share what the fixed widths leave, less 300 twips kept spare: for a
    // grid of 11360 that is 5660 / 2 = 2830 each, and never below 300.
    const int w = int(std::lround((ui::toTwips(Grid->width()) - 300 - 300 - 800 - 2800 - 1500) / 2.0));
    const int anchos[] = {300, 800, 2800, std::max(300, w), std::max(300, w), 1500};
    const char* const titulos[] = {"", "Nº Rep.", "Técnico", "Avería", "Reparación", "Base Imponible"};
    for (int c = 0; c < 6; ++c) {
        Grid->SetColWidth(c, anchos[c]);
        Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
}

void FrmReps::Rellena_Tecnicos() {
    cmbTecnico->clear();
    cmbTecnico->addItems(Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                QStringLiteral("SELECT Nombre FROM Vendedores ORDER BY Nombre"), true));
    // No selection and an empty text mean no technician filter in Calcula.
    cmbTecnico->setCurrentIndex(-1);
    cmbTecnico->setEditText(QString());
}

void FrmReps::Lista_Reparaciones() { Ejecuta_Calculo(false); }

// An invalid period returns before anything is changed, so the previous list and totals stay on
// screen.
void FrmReps::Calcula() {
    QDate inicio, fin;
    if (!Lee_Periodo(inicio, fin)) {
        Exige_Periodo_Valido();
        return;
    }
    const QString n = Numero_Moneda();
    const QString tecnico = cmbTecnico->currentText();
    // The orders of the period through the date index, the technician's
    // when one is chosen; within a year the highest number first.
    QString sql = QStringLiteral("SELECT Numero, Tecnico, Averia, Reparacion, TotalMon") + n +
                  QStringLiteral(" FROM GralReps WHERE Fecha >= ? AND Fecha < ?");
    // The upper bound is the day after the last one, exclusive, so orders with a time on the last
    // day count too: 1 to 31 March reads from 1 March to before 1 April. The values must follow
    // the order of the question marks.
    QVariantList params{inicio, fin.addDays(1)};
    if (!tecnico.isEmpty()) {
        sql += QStringLiteral(" AND Tecnico = ?");
        params << tecnico;
    }
    sql += QStringLiteral(" ORDER BY Numero DESC");

    // The totals' decimals are read once for the whole listing.
    const Formato_Importe fmt(n, true);

    struct Fila { QString numero, tecnico, averia, reparacion, importe; };
    QVector<Fila> filas;
    double total = 0;
    // With the years reversed no file is read and the list comes out empty.
    const QList<yearly::File> anos =
        inicio.year() <= fin.year() ? yearly::Existing(inicio.year(), fin.year()) : QList<yearly::File>();
    for (const yearly::File& f : anos) {
        db::Database base = db::Database::Open(f.path);
        if (base.IsOpen()) {
            db::Recordset rs = base.OpenRecordset(sql, params);
            if (rs.IsOpen()) {
                for (; !rs.Eof(); rs.MoveNext()) {
                    Fila fila;
                    fila.numero = rs.FieldText(0);
                    fila.tecnico = rs.FieldText(1);
                    fila.averia = rs.FieldText(2);
                    fila.reparacion = rs.FieldText(3);
                    // An order without an amount keeps its row, with a blank cell.
                    if (!rs.FieldText(4).isEmpty()) fila.importe = fmt(rs.FieldDouble(4));
                    // The total is the sum of the amounts as shown.
                    total += Basico::Val(fila.importe);
                    filas.append(fila);
                }
            }
            rs.Close();
        }
        base.Close();
        db::Err::Clear();
        // Checked after each year, with its file already closed. Nothing below may run once the
        // window is gone, since Unload sets Grid and the labels to null.
        if (!Cede()) return;   // the window was closed meanwhile
    }

    Grid->SetRedraw(false);
    // One row more than the orders, for the headings; data row i goes to grid row i + 1.
    Grid->SetRows(1 + int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) {
        const Fila& f = filas[i];
        const int r = i + 1;
        Grid->SetTextMatrix(r, 1, f.numero);
        Grid->SetTextMatrix(r, 2, f.tecnico);
        Grid->SetTextMatrix(r, 3, f.averia);
        Grid->SetTextMatrix(r, 4, f.reparacion);
        Grid->SetTextMatrix(r, 5, f.importe);
    }
    Grid->SetRedraw(true);
    // Makes the last order the current row; with no orders that would be the heading row.
    if (!filas.isEmpty()) Grid->SetRow(Grid->Rows() - 1);
    Label11->setText(Basico::Numero_SQL(double(filas.size())));
    const QString t = Basico::Formato_Moneda(total);
    db::Err::Clear();
    // A null text leaves the label as it was.
    if (!t.isNull()) Label8->setText(t);
}

void FrmReps::Imprime_Informe() {
    if (!IsLoaded()) return;
    Imprime_Con_Marco([this](int& pagina, const QString& titulo) {
        Imprime_Filtros();
        Basico::Imprime_Grid(pagina, *Grid, titulo);
        Imprime_Derecha(QStringLiteral("Total reparaciones: ") + Label11->text() + QStringLiteral("     Total base: ") +
                        Label8->text());
    });
}

void FrmReps::Imprime_Filtros() {
    print::PrinterObject& p = print::Printer();
    const QString ini = txtFechaIni->text();
    const QString fin = txtFechaFin->text();
    const QString tecnico = cmbTecnico->currentText();
    // Kept before printing, so both dates land on the same line, at 1000 and 6000.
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
    if (!tecnico.isEmpty()) {
        // Goes below the dates if one was printed, otherwise takes their line.
        const double yt = linea ? p.CurrentY() : y;
        Basico::Imprime_Etiqueta_Valor(QStringLiteral("Técnico: "), tecnico, 1000, yt);
    }
    p.SetFontBold(true);
    p.Print();
}
