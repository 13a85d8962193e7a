// The supplier locator: filters, the search that fills the grid, opening a
// supplier on its record, deleting one, the hand-off to the window that asked
// for a supplier, and the export of the list.

#include "parties/frmLocProveedores.h"

#include "flows/search/frmLoc.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Exporta.h"
#include "common/Basico_Informes.h"
#include "common/Basico_Localizador.h"
#include "common/Basico_Perfil.h"
#include "common/frmFileOpen.h"
#include "flows/search/frmLoc.h"
#include "parties/frmProvs.h"
#include "parties/frmSelImpProvs.h"
#include "platform/print/Printer.h"
#include "platform/files/Paths.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPalette>
#include <QPushButton>

// Finds suppliers by five filters, shows them in a grid and acts on the current row. Entrar stores
// the sort order and the mission before showing the window; Load fills the filter combos from the
// table and runs a first search through Localizar. Orden feeds the search, while iMision decides
// which button is shown and whether the chosen supplier opens on its record or goes, through
// Entrega, into another window's combo. Deleting works on the table itself and then searches
// again.
GARVENDO_FORM_IMPL(FrmLocProveedores, frmLocProveedores)

namespace {


}  // namespace

FrmLocProveedores::FrmLocProveedores() : Localizador(QStringLiteral("frmLocProveedores"), true) {
    Acepta_Con_F6(false);
}

// ------------------------------------------------------------------ building

void FrmLocProveedores::Build(QWidget* top) {
    Empieza(top, QStringLiteral("Localización de Proveedores"));
    cmbNombre = Combo_Filtro(QStringLiteral("cmbNombre"), 1200, 120, 8415);
    Rotulo(QStringLiteral("&Nombre:"), cmbNombre, 240, 120, 960);
    cmbPoblacion = Combo_Filtro(QStringLiteral("cmbPoblacion"), 1200, 550, 3135);
    Rotulo(QStringLiteral("&Población:"), cmbPoblacion, 120, 550, 1080);
    cmbProvincia = Combo_Filtro(QStringLiteral("cmbProvincia"), 6480, 550, 3135);
    Rotulo(QStringLiteral("P&rovincia:"), cmbProvincia, 5280, 550, 1200);
    txtTelefono = Casilla_Filtro(QStringLiteral("txtTelefono"), 2520, 1035, 1815);
    Rotulo(QStringLiteral("&Teléfono, Fax ó móvil:"), txtTelefono, 120, 1035, 2400);
    txtCif = Casilla_Filtro(QStringLiteral("txtCif"), 6480, 1035, 3135);
    Rotulo(QStringLiteral("C.I.F./N.I.F.:"), txtCif, 5280, 1035, 1200);

    auto* command1 = Boton(QStringLiteral("Command1"), QStringLiteral("Localizar"), 4320, 1480);
    Crea_Grid(105, 2160, 9495, 2655);
    Seleccion(5, 1);

    command2 = Boton(QStringLiteral("command2"), QStringLiteral("Borrar"), 840, 4920);
    command8 = Boton(QStringLiteral("Command8"), QStringLiteral("Exportar"), 2640, 4920);
    command6 = Boton(QStringLiteral("Command6"), QStringLiteral("Imprimir"), 4440, 4920);
    // Consultar and Aceptar share one place on the window; Activate hides one of them according to
    // iMision.
    command3 = Boton(QStringLiteral("Command3"), QStringLiteral("Consultar"), 6240, 4920);
    command4 = Boton(QStringLiteral("Command4"), QStringLiteral("Aceptar"), 6240, 4920);
    auto* command5 = Boton(QStringLiteral("Command5"), QStringLiteral("Salir\nEsc"), 8040, 4920);

    label2 = new QLabel(QStringLiteral("Existe más de un proveedor con dicho nombre. Seleccione el adecuado."), top);
    label2->setObjectName(QStringLiteral("Label2"));
    QPalette red = label2->palette();
    // Visual Basic colours carry red in the lowest byte, so 0x000080 is a dark red and not a navy
    // blue.
    red.setColor(QPalette::WindowText, ui::VbColor(0x000080));
    label2->setPalette(red);
    ui::Place(label2, 120, 1800, 9495, 300);
    label2->setVisible(false);

    QObject::connect(command1, &QPushButton::clicked, top, [this] { Busca_Proveedores(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Borra_Proveedor(); });
    QObject::connect(command3, &QPushButton::clicked, top, [this] { Abre_Proveedor(); });
    QObject::connect(command4, &QPushButton::clicked, top, [this] { Acepta_Proveedor(); });
    QObject::connect(command5, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(command8, &QPushButton::clicked, top, [this] { Exporta_Proveedores(); });
    QObject::connect(command6, &QPushButton::clicked, top, [this] { Imprime_Proveedores(); });
    // isHidden() tells whether the button itself was hidden, whatever the state of the window
    // around it. When the reports open the locator with mission 0 both buttons are hidden, and a
    // double click still opens the row through Abre_Proveedor.
    QObject::connect(grid_, &ui::Grid::DblClick, top, [this] {
        if (command4->isHidden()) Abre_Proveedor();
        else Acepta_Proveedor();
    });

    Cadena({cmbNombre, cmbPoblacion, cmbProvincia, txtTelefono, txtCif});
    SetSize(9840, 6030);
}

// Column 1 has width 0: it keeps the name that the open and accept actions read, while column 2
// shows the same name. The five fields that Localizar selects go to columns 1 to 5 in the order of
// these headings, so the two lists must change together.
void FrmLocProveedores::Prepara_Grid_Proveedores() {
    Columnas({300, 0, 3000, 2900, 1500, 1500},
             {QString(), QString(), QStringLiteral("Nombre"), QStringLiteral("Dirección"), QStringLiteral("Población"),
              QStringLiteral("Teléfono")});
}

void FrmLocProveedores::Load() {
    ui::WaitCursor wait;
    Prepara_Grid_Proveedores();
    Basico::Rellena_Combo_Consulta(cmbNombre, QStringLiteral("Select Proveedor From Proveedores Order by Proveedor"));
    Basico::Rellena_Combo_Consulta(cmbPoblacion, QStringLiteral("Select Distinct Población From Proveedores Order by Población"));
    Basico::Rellena_Combo_Consulta(cmbProvincia, QStringLiteral("Select Distinct Provincia From Proveedores Order by Provincia"));
    Localizar();
    Basico::Centra_Formulario(*this);
}

void FrmLocProveedores::Activate() {
    if (iMision == 0) command4->setVisible(false);
    else command3->setVisible(false);
}

void FrmLocProveedores::Unload() {
    if (label2) label2->setVisible(false);
}

void FrmLocProveedores::Entrar(const QString& orden, int mision, bool desdeInformes) {
    // Order and mission are stored before Widget() so that a search run while the window loads
    // already uses this order.
    Orden = orden;
    iMision = mision;
    Widget();
    if (desdeInformes) {
        command2->setVisible(false);
        command3->setVisible(false);
    }
    Show();
    Activate();
}

// ------------------------------------------------------------------ search

void FrmLocProveedores::Localizar() {
    Widget();
    Condiciones_Busqueda w;
    w.Contiene(QStringLiteral("Proveedor"), cmbNombre->currentText());
    w.Contiene(QStringLiteral("Población"), cmbPoblacion->currentText());
    w.Contiene(QStringLiteral("Provincia"), cmbProvincia->currentText());
    w.Telefono(txtTelefono->text());
    w.Igual(QStringLiteral("Cif"), txtCif->text());
    // A column name can't travel as a query parameter, so the order becomes part of the
    // statement's text; Orden_Valido gets it together with the three columns accepted. The filter
    // values stay out of the text and go apart in w.Valores(). With "Población" accepted, the
    // statement ends in Order by [Población].
    const QString orden = Condiciones_Busqueda::Orden_Valido(
        Orden, {QStringLiteral("Proveedor"), QStringLiteral("Población"), QStringLiteral("Provincia")});
    // Proveedor is selected twice, for the hidden column 1 and the visible column 2. Dropping one
    // would shift address, town and telephone a column to the left.
    const QString sql = QStringLiteral("Select Proveedor, Proveedor, Calle, Población, Tfno1 From Proveedores") +
                        w.Where() + QStringLiteral(" Order by [%1]").arg(orden);
    if (!Llena(sql, w.Valores(), 5)) return;
    // Lets the events waiting in the queue run, repainting included, before the caller goes on.
    QCoreApplication::processEvents();
}

void FrmLocProveedores::Busca_Proveedores() { Busca(); }

// ------------------------------------------------------------------ open, accept, delete

void FrmLocProveedores::Abre_Proveedor() {
    Widget();
    const QString nombre = grid_->Row() >= 1 ? grid_->TextMatrix(grid_->Row(), 1) : QString();
    if (nombre.isEmpty()) return;
    // With true, a record window already loaded is closed first and starts afresh;
    // Acepta_Proveedor passes false, which refills the loaded one.
    if (iMision == 0) frmProvs().Abre(nombre, true);
    else Entrega(grid_->TextMatrix(grid_->Row(), 2));
}

void FrmLocProveedores::Acepta_Proveedor() {
    Widget();
    const QString nombre = grid_->Row() >= 1 ? grid_->TextMatrix(grid_->Row(), 1) : QString();
    if (nombre.isEmpty()) return;
    if (iMision == 0) frmProvs().Abre(nombre, false);
    else if (iMision >= 1 && iMision <= 6) Entrega(grid_->TextMatrix(grid_->Row(), 2));
}

void FrmLocProveedores::Entrega(const QString& nombre) {
    // The mission is the index in both tables, and position 0 is filler because the range check
    // below stops mission 0. Mission 6, for instance, gives frmVehiculos and its cmbProveedor. A
    // new mission needs an entry in both tables and a wider range here and in Acepta_Proveedor.
    static const char* const ventanas[] = {"",           "frmUniversal", "frmLoc",      "frmHistVentas",
                                           "frmDiasCobro", "frmAsistente", "frmVehiculos"};
    static const char* const combos[] = {"", "cmbClientes", "cmbClientes", "cmbCliente", "cmbCliente", "cmbClientes",
                                         "cmbProveedor"};
    if (iMision < 1 || iMision > 6) return;
    if (QWidget* caja = Entrega_A(QString::fromUtf8(ventanas[iMision]), QString::fromUtf8(combos[iMision]), nombre,
                                  iMision == 1 || iMision == 2 || iMision == 6))
        caja->setFocus();
    // The document locator lists the documents of the chosen supplier.
    if (iMision == 2 && frmLoc().IsLoaded()) frmLoc().Localizar();
    // The locator closes whether or not Entrega_A gave back a control to focus.
    Close();
}

void FrmLocProveedores::Borra_Proveedor() {
    Widget();
    const QString nombre = grid_->Row() >= 1 ? grid_->TextMatrix(grid_->Row(), 2) : QString();
    if (nombre.isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar el Proveedor a eliminar."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    if (ui::AskBeforeDestroying(QStringLiteral("¿ Está seguro de eliminar el Proveedor ") + nombre + QStringLiteral(" ?"),
                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención")) != ui::vbYes)
        return;
    // The same permission number, 5, is asked for by the supplier record before it saves or
    // deletes.
    if (!Basico::Perfil_Permite(Basico::Perfil_Actual, 5)) {
        ui::MsgBox(QStringLiteral("El técnico actual no tiene permiso para eliminar proveedores."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    // One row of that name, the exact one when the engine finds several.
    db::Err::Clear();
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    bool ok = base.IsOpen() && base.BeginTrans();
    if (ok) {
        db::Recordset rs =
            base.OpenRecordset(QStringLiteral("SELECT * FROM Proveedores WHERE Proveedor = ?"), {nombre});
        ok = rs.IsOpen();
        if (ok && !rs.Eof()) {
            // A search for "Talleres Sur" may also bring "TALLERES SUR". The loop stops on the
            // exact spelling; without one it has run past the end, and MoveFirst goes back so that
            // Delete has a current row.
            bool exacto = false;
            for (; !rs.Eof(); rs.MoveNext())
                if (rs.Field(QStringLiteral("Proveedor")).toString() == nombre) { exacto = true; break; }
            if (!exacto) rs.MoveFirst();
            ok = rs.Delete();
        }
        rs.Close();
    }
    // No commit is made here: the transaction goes with its outcome to Termina_Borrado. If the
    // supplier was already gone, ok stays true although no row was deleted.
    Basico::Termina_Borrado(base, ok, QStringLiteral("el proveedor"));
    Localizar();
}

// ------------------------------------------------------------------ export

// The workbook when the spreadsheet program can take it; otherwise a
// comma-separated file the user names.
void FrmLocProveedores::Exporta_Proveedores() { Exporta(); }

// ------------------------------------------------------------------ print

// Hands the grid, the caption and the filters in force to the list printer.
void FrmLocProveedores::Imprime_Proveedores() {
    Widget();
    print::Printer().SetScaleMode(print::vbTwips);
    FrmSelImpProvs& impresion = frmSelImpProvs();
    // The print window only borrows the grid. ShowModal returns once that window is done, and the
    // pointer is then cleared so that it keeps no hold on this form's grid.
    impresion.oGrid = grid_;
    const int n = Basico::Fija_Filtros_Listado({
        {QStringLiteral("Nombre: "), cmbNombre->currentText()},
        {QStringLiteral("Población: "), cmbPoblacion->currentText()},
        {QStringLiteral("Provincia: "), cmbProvincia->currentText()},
        {QStringLiteral("Teléfono: "), txtTelefono->text()},
        {QStringLiteral("C.I.F./N.I.F.: "), txtCif->text()}});
    impresion.Num_Parametros = n;
    impresion.Cabecera = Caption();
    impresion.ShowModal();
    impresion.oGrid = nullptr;
    // A grid reduced to its heading gets a blank row, so that there is a row 1 to select.
    if (grid_->Rows() < 2) grid_->SetRows(2);
    Selecciona_Primera();
    cmbNombre->setFocus();
}
