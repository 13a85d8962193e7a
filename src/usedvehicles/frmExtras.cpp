/*
 * Lets the user move extras between an upper list of predefined ones and a lower list of those
 * chosen for the vehicle. Entrar refills both lists from the vehicle form and the database each
 * time, so moves that were not accepted are forgotten. The grids are the working copy: Anade_Extra
 * and Quita_Extra change nothing else, and Acepta_Extras alone writes the lower list back to
 * frmVehiculos.
 */
#include "usedvehicles/frmExtras.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "usedvehicles/frmVehiculos.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmExtras, frmExtras)

FrmExtras::FrmExtras() : ui::Form(QStringLiteral("frmExtras"), false) {}

void FrmExtras::Build(QWidget* top) {
    SetCaption(QStringLiteral("Extras"));
    SetClientSize(5190, 5505);
    // A child widget does not paint its palette's Window colour unless this is on, so the
    // background set below would not show.
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);
    QFont rotulo(QStringLiteral("Tahoma"));
    rotulo.setPointSizeF(9);
    rotulo.setBold(true);
    QFont lista(QStringLiteral("Verdana"));
    lista.setPointSizeF(9.75);

    auto* label1 = new QLabel(QStringLiteral("Todos los extras:"), top);
    label1->setFont(rotulo);
    ui::Place(label1, 120, 0, 2560, 225);
    Grid1 = new ui::Grid(top);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setFont(lista);
    ui::Place(Grid1, 120, 240, 4965, 2175);
    auto* baja = new QPushButton(QStringLiteral("▼"), top);
    baja->setObjectName(QStringLiteral("Picture2"));
    baja->setToolTip(QStringLiteral("Añadir el extra al vehículo"));
    ui::Place(baja, 2040, 2520, 480, 480);
    auto* sube = new QPushButton(QStringLiteral("▲"), top);
    sube->setObjectName(QStringLiteral("Picture1"));
    sube->setToolTip(QStringLiteral("Quitar el extra del vehículo"));
    ui::Place(sube, 2760, 2520, 480, 480);
    auto* label2 = new QLabel(QStringLiteral("Extras seleccionados:"), top);
    label2->setFont(rotulo);
    ui::Place(label2, 120, 3000, 2560, 225);
    Grid2 = new ui::Grid(top);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    Grid2->setFont(lista);
    ui::Place(Grid2, 120, 3240, 4965, 1575);
    auto* ok = new QPushButton(QStringLiteral("Aceptar (F6)"), top);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ui::Place(ok, 1800, 4920, 1590, 510);
    auto* salir = new QPushButton(QStringLiteral("Salir (Esc)"), top);
    salir->setObjectName(QStringLiteral("Command7"));
    ui::Place(salir, 3465, 4920, 1590, 510);
    // Clicking a button leaves the keyboard focus in the list, and Enter is not taken by a focused
    // button.
    for (QPushButton* b : {baja, sube, ok, salir}) b->setFocusPolicy(Qt::NoFocus);

    // Buttons and double clicks share the same methods, which work on the grid's current row and
    // check it themselves.
    QObject::connect(baja, &QPushButton::clicked, top, [this] { Anade_Extra(); });
    QObject::connect(Grid1, &ui::Grid::DblClick, top, [this] { Anade_Extra(); });
    QObject::connect(sube, &QPushButton::clicked, top, [this] { Quita_Extra(); });
    QObject::connect(Grid2, &ui::Grid::DblClick, top, [this] { Quita_Extra(); });
    QObject::connect(ok, &QPushButton::clicked, top, [this] { Acepta_Extras(); });
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Close(); });
}

void FrmExtras::Entrar() {
    Prepara_Rejillas();
    Rellena_Rejillas();
    Basico::Centra_Formulario(*this);
    ShowModal();
}

// With no fixed rows, row 0 is already the first extra. The names are in column 0; column 1 has
// zero width and stays out of sight.
void FrmExtras::Prepara_Rejillas() {
    Widget();
    for (ui::Grid* g : {Grid1, Grid2}) {
        g->SetFixedRows(0);
        g->SetFixedCols(0);
        g->SetRows(0);
        g->SetCols(2);
        g->SetColWidth(0, 4665);
        g->SetColWidth(1, 0);
    }
}

// The lower list keeps the record's own order and also shows extras that are not in Extras_Pred.
// If the database does not open, the upper list stays empty and the lower one still works.
void FrmExtras::Rellena_Rejillas() {
    Widget();
    const QStringList& propios = frmVehiculos().Extras_Vehiculo;
    Grid2->SetRows(0);
    for (const QString& extra : propios) {
        Grid2->SetRows(Grid2->Rows() + 1);
        Grid2->SetTextMatrix(Grid2->Rows() - 1, 0, extra);
    }
    Grid1->SetRows(0);
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT nombre FROM Extras_Pred ORDER BY nombre"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            if (rs.FieldIsNull(0)) continue;
            const QString nombre = rs.FieldText(0);
            // Exact comparison: letter case counts.
            if (propios.contains(nombre, Qt::CaseSensitive)) continue;
            Grid1->SetRows(Grid1->Rows() + 1);
            Grid1->SetTextMatrix(Grid1->Rows() - 1, 0, nombre);
        }
    }
    // Drops an error left by opening or reading the database, so that later code does not take it
    // for its own.
    db::Err::Clear();
    // Each row added became the current one: both lists stand on their last.
    for (ui::Grid* g : {Grid1, Grid2}) {
        // An empty list has no last row to select.
        if (g->Rows() > 0) g->SetRow(g->Rows() - 1);
        g->SetCol(0);
    }
}

// The extra goes to the end of the lower list, so that list keeps the order of choosing, and
// Acepta_Extras hands it over in that order.
void FrmExtras::Anade_Extra() {
    Widget();
    if (Grid1->Rows() == 0 || Grid1->Row() < 0 || Grid1->Row() >= Grid1->Rows()) {
        ui::MsgBox(QStringLiteral("Es preciso seleccionar el extra a pasar."), ui::vbOKOnly | ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    const int fila = Grid1->Row();
    Grid2->SetRows(Grid2->Rows() + 1);
    Grid2->SetTextMatrix(Grid2->Rows() - 1, 0, Grid1->TextMatrix(fila, 0));
    Grid2->SetRow(Grid2->Rows() - 1);
    // The row is deleted after its name has been copied, because the index would otherwise point
    // at the next extra.
    Basico::Borra_Fila_Grid(*Grid1, fila);
    // The selection stays at the same position, now the following extra, or steps back at the end:
    // deleting row 4 of 5 leaves 4 rows and selects row 3.
    if (Grid1->Rows() > 0) Grid1->SetRow(qMin(fila, Grid1->Rows() - 1));
}

// Any chosen extra can go up, including one that did not come from Extras_Pred.
void FrmExtras::Quita_Extra() {
    Widget();
    if (Grid2->Rows() == 0 || Grid2->Row() < 0 || Grid2->Row() >= Grid2->Rows()) {
        ui::MsgBox(QStringLiteral("Es preciso seleccionar el extra a pasar."), ui::vbOKOnly | ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    const int fila = Grid2->Row();
    const QString nombre = Grid2->TextMatrix(fila, 0);
    // Back in its place by character code (letter case counts).
    int posicion = Grid1->Rows();
    // Stops at the first name greater than the one moved, so an equal name stays above it. If none
    // is greater, posicion keeps the row count and the extra goes last.
    for (int i = 0; i < Grid1->Rows(); ++i) {
        if (QString::compare(Grid1->TextMatrix(i, 0), nombre, Qt::CaseSensitive) > 0) {
            posicion = i;
            break;
        }
    }
    Grid1->SetRows(Grid1->Rows() + 1);
    // Rows are shifted from the bottom up so that none is overwritten before it is copied. Putting
    // B into A, C gives posicion 1: C moves from row 1 to row 2, then B is written in row 1.
    for (int i = Grid1->Rows() - 1; i > posicion; --i) Grid1->SetTextMatrix(i, 0, Grid1->TextMatrix(i - 1, 0));
    Grid1->SetTextMatrix(posicion, 0, nombre);
    Grid1->SetRow(posicion);
    Basico::Borra_Fila_Grid(*Grid2, fila);
    if (Grid2->Rows() > 0) Grid2->SetRow(qMin(fila, Grid2->Rows() - 1));
}

// Replaces the whole list, so an empty selection removes all the vehicle's extras. The list is
// assigned before Rellena_Extras is called, so that the vehicle form refreshes with the new one.
void FrmExtras::Acepta_Extras() {
    Widget();
    QStringList extras;
    for (int i = 0; i < Grid2->Rows(); ++i) extras << Grid2->TextMatrix(i, 0);
    frmVehiculos().Extras_Vehiculo = extras;
    frmVehiculos().Rellena_Extras();
    Close();
}

// The press is just passed to ArmKey; accepting or leaving waits for the release in KeyUp.
bool FrmExtras::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return false;
}

bool FrmExtras::KeyUp(int key, Qt::KeyboardModifiers) {
    // Enter and F6 accept, Esc leaves without change.
    return AcceptCancelOnRelease(key, [this] { Acepta_Extras(); }, true);
}
